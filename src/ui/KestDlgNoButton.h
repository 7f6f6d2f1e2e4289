#pragma once
// A dialog without buttons: fixed border, system menu only, placed before
// its first show like the OK/Cancel dialogs (centred across the work area,
// top at 2/5 of the free height) but without keeping it inside the work
// area: one taller than the work area starts above it.

#include "ui/BaseBasicForm.h"

class QKeyEvent;

class TKestDlgNoButton : public QDialog {
    Q_OBJECT
public:
    explicit TKestDlgNoButton(QWidget* AOwner = nullptr);
    ~TKestDlgNoButton() override;

    bool IsFirstActive = true;

    // The owner taken as a form (its window), or null.
    QWidget* FCallerForm() const;
    // The owner's native window id, or the main window's when there is no
    // owner (0 when neither exists).
    quintptr FCallerHandle() const;

    void PlaceOnWorkArea();

    // The close box ends the dialog with Cancel (TFormHelper::mrCancel).
    void reject() override;

protected:
    virtual void FormActivate();
    // Without a Cancel button Esc closes nothing.
    void keyPressEvent(QKeyEvent* AEvent) override;

    void showEvent(QShowEvent* AEvent) override;
    void changeEvent(QEvent* AEvent) override;

private:
    QPointer<QWidget> FOwner;
    bool m_placed = false;
};
