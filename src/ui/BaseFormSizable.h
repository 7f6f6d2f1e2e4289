#pragma once
// Sizable, maximisable dialog windows, and the same with a top toolbar and a
// close button.
//
// Design: system menu and maximise box, minimum 300 x 300, font "宋体" 9 pt,
// docking layout (AlignLayout.h). Before the first show the window is placed
// half-way across and 4/10 down the free space of its parent (the work area
// without a parent). Esc ends it with Cancel.

#include "ui/BaseBasicForm.h"

class QFrame;
class QKeyEvent;
class QToolButton;

class TBaseFormSizable : public TBaseBasicForm {
    Q_OBJECT
public:
    explicit TBaseFormSizable(QWidget* AOwner = nullptr);
    explicit TBaseFormSizable(TBySender ASender);
    ~TBaseFormSizable() override;

    // As TBaseDlgOKCancel::IsFirstActive.
    bool IsFirstActive = true;

    // left = round(0.5 * (W - width)), top = round(0.4 * (H - height)) with
    // W x H the parent's size, else the work area's (offset by its corner).
    void PlaceOnWorkArea();

    // layoutClient (when present) client-docked without bevels; pnlToolbar,
    // pnlSpace and pnlBack (when present) without bevels, 39 high, every
    // speed button on them at top 6, 28 high, hand cursor.
    void UnifyStyles_Normal();

    // The close box: Cancel.
    void reject() override;

protected:
    void FormCreate_Finish() override;
    void FormActivate() override;
    // Esc ends the window with Cancel. True when the key was used.
    virtual bool FormKeyPress(QKeyEvent* AEvent);

    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    void InitDesign();
};

class TBaseFormSizable_WithTopToolBar : public TBaseFormSizable {
    Q_OBJECT
public:
    explicit TBaseFormSizable_WithTopToolBar(QWidget* AOwner = nullptr);
    explicit TBaseFormSizable_WithTopToolBar(TBySender ASender);
    ~TBaseFormSizable_WithTopToolBar() override;

    // Top-docked, 33 high at design, styled as a master toolbar at creation.
    QFrame* pnlToolbar = nullptr;
    // "关闭返回", right-docked on pnlToolbar; closes the window.
    QToolButton* btnClose = nullptr;

    void btnCloseClick();

protected:
    // Styles pnlToolbar again, with the buttons the descendant added.
    void FormCreate_Finish() override;

private:
    void CreateControls();
};
