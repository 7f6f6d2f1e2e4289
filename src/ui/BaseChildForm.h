#pragma once
// Module windows: shown as a tab of the main window (embedded: the form is
// no window of its own, the "MDI child" case) or, after SetFormAsSizeable,
// as an ordinary window, possibly modal. A module window deletes itself
// when closed.
//
// Design: font "宋体" 12 pixels, docking layout (AlignLayout.h).

#include "ui/BaseBasicForm.h"

class QKeyEvent;
class QTabWidget;

class TBaseChildForm : public QDialog {
    Q_OBJECT
public:
    explicit TBaseChildForm(QWidget* AOwner = nullptr);
    ~TBaseChildForm() override;

    // Set at creation; descendants load their content on first activation
    // (after calling the base FormActivate) and then clear it.
    bool IsFirstActive = true;

    // True while the form is embedded (shown as a tab), false when it is a
    // window of its own.
    bool IsMdiChild() const;

    // Turns the module window into an ordinary sizable window of the given
    // size: system menu and maximise box, left = round(0.5 * (W - width)),
    // top = round(0.4 * (H - height)) with W x H the parent's client size,
    // else the work area's.
    void SetFormAsSizeable(int AWidth, int AHeight);
    void SetFormAsSizeable_1000x600();
    void SetFormAsSizeable_1200x700();
    void SetFormAsSizeable_1300x700();

    // Nothing here; list windows close their detail dataset.
    virtual void CloseDetailsDataSet();

    // Whether the window may close now (it may ask the user, who can refuse).
    bool CloseQuery() { return FormCloseQuery(); }

    // Runs FormClose once, then ends (and frees) the window.
    void done(int AResult) override;
    // Cancel for a window of its own; nothing while embedded.
    void reject() override;

protected:
    // Nothing in this base; called on every activation.
    virtual void FormActivate();
    virtual void FormShow();
    // Asked before the window closes; false keeps it open. True in this base.
    virtual bool FormCloseQuery();
    // Runs once when the window closes, before it deletes itself.
    virtual void FormClose();
    virtual void FormResize();
    // Esc ends a window of its own with Cancel; embedded, Esc does nothing.
    virtual bool FormKeyPress(QKeyEvent* AEvent);

    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void RunFormClose();
    bool m_closeDone = false;
};

// Inventory module windows and the log window: the detail area follows the
// window's height, and PageControlDetails (a QTabWidget) comes back on the
// page last used.
class TBaseChildForm_Jxc : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TBaseChildForm_Jxc(QWidget* AOwner = nullptr);
    ~TBaseChildForm_Jxc() override;

    // The form's page control named "PageControlDetails", or null.
    QTabWidget* FindPageControlDetails() const;

protected:
    // TLayoutUtils::UpdateDetailHeight(this, 220, 0.4).
    void FormResize() override;
    // Activates the first page with a visible tab, then the remembered one
    // when it is valid and its tab visible.
    void FormShow() override;
    // Remembers the active page of PageControlDetails.
    void FormClose() override;
};
