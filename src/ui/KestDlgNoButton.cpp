#include "ui/KestDlgNoButton.h"

#include "ui/BaseAppForm.h"
#include "utils/widgets/FormHelper.h"

#include <QKeyEvent>

#include <QShowEvent>

TKestDlgNoButton::TKestDlgNoButton(QWidget* AOwner)
    : QDialog(AOwner)
    , FOwner(AOwner)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
}

TKestDlgNoButton::~TKestDlgNoButton() = default;

QWidget* TKestDlgNoButton::FCallerForm() const
{
    return FOwner ? FOwner->window() : nullptr;
}

quintptr TKestDlgNoButton::FCallerHandle() const
{
    QWidget* w = FCallerForm();
    if (!w)
        w = TBaseAppForm::MainWindow();
    return w ? quintptr(w->winId()) : 0;
}

void TKestDlgNoButton::PlaceOnWorkArea()
{
    move(basebasicform_detail::DialogPosition(TScreenWorkArea::Get(this), size(), false));
}

void TKestDlgNoButton::FormActivate() { }

void TKestDlgNoButton::showEvent(QShowEvent* AEvent)
{
    if (!AEvent->spontaneous() && !m_placed) {
        m_placed = true;
        IsFirstActive = true;
        PlaceOnWorkArea();
    }
    QDialog::showEvent(AEvent);
}

void TKestDlgNoButton::changeEvent(QEvent* AEvent)
{
    QDialog::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TKestDlgNoButton::reject()
{
    done(TFormHelper::mrCancel);
}

void TKestDlgNoButton::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        AEvent->ignore();
        return;
    }
    QDialog::keyPressEvent(AEvent);
}
