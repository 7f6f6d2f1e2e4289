#include "ui/BaseDlgOKCancel.h"

#include "utils/system/CjkFontFamily.h"
#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <utility>

namespace basedlgokcancel_detail {

const QString DefaultOKCaption = QStringLiteral("确定");

} // namespace basedlgokcancel_detail

TBaseDlgOKCancel::TBaseDlgOKCancel(QWidget* AOwner)
    : TBaseBasicForm(AOwner)
{
    CreateControls();
}

TBaseDlgOKCancel::TBaseDlgOKCancel(TBySender ASender)
    : TBaseBasicForm(ASender)
{
    CreateControls();
}

TBaseDlgOKCancel::~TBaseDlgOKCancel() = default;

void TBaseDlgOKCancel::CreateControls()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(CjkFontFamily(QStringLiteral("宋体")), 9));
    resize(420, 232 + 48);

    pnlOKCancel = new QFrame(this);
    pnlOKCancel->setObjectName(QStringLiteral("pnlOKCancel"));
    pnlOKCancel->setFrameShape(QFrame::NoFrame);
    pnlOKCancel->setGeometry(0, 232, 420, 48);
    TControlHelper::SetAlign(pnlOKCancel, alBottom);

    // Right-docked buttons stack from the right edge: Cancel outermost, OK left of it.
    btnCancel = new QPushButton(QStringLiteral("取消"), pnlOKCancel);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    btnCancel->setGeometry(308, 10, 82, 28);
    TControlHelper::SetAlignWithMargins(btnCancel, true);
    TControlHelper::SetMargins(btnCancel, QMargins(0, 10, 30, 10));
    TControlHelper::SetAlign(btnCancel, alRight);

    btnOK = new QPushButton(basedlgokcancel_detail::DefaultOKCaption, pnlOKCancel);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnOK->setGeometry(206, 10, 82, 28);
    TControlHelper::SetAlignWithMargins(btnOK, true);
    TControlHelper::SetMargins(btnOK, QMargins(0, 10, 20, 10));
    TControlHelper::SetAlign(btnOK, alRight);

    connect(btnOK, &QPushButton::clicked, this, &TBaseDlgOKCancel::OnOKClicked);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(TFormHelper::mrCancel); });
}

void TBaseDlgOKCancel::PlaceOnWorkArea()
{
    const QFontMetrics fm(font());
    bool resized = false;
    if (btnOK && btnOK->text() != basedlgokcancel_detail::DefaultOKCaption) {
        btnOK->resize(fm.horizontalAdvance(btnOK->text()) + 50, btnOK->height());
        resized = true;
    }
    // A longer cancel caption ("取消，停止打印") is never cut off.
    if (btnCancel && fm.horizontalAdvance(btnCancel->text()) + 24 > btnCancel->width()) {
        btnCancel->resize(fm.horizontalAdvance(btnCancel->text()) + 50, btnCancel->height());
        resized = true;
    }
    if (TAlignLayout* layout = resized ? TAlignLayout::Of(pnlOKCancel) : nullptr)
        layout->AlignNow();
    TFormHelper::MoveFrameTo(
        this, basebasicform_detail::DialogPosition(TScreenWorkArea::Get(this), size(), true));
}

void TBaseDlgOKCancel::FormCreate_Finish()
{
    TBaseBasicForm::FormCreate_Finish();
    // Tab from the last field reaches 确定 first, then 取消, as they stand.
    // Done once the fields exist: with the two buttons alone in the chain Qt
    // takes the order as right already and changes nothing.
    if (btnOK && btnCancel)
        QWidget::setTabOrder(btnOK, btnCancel);
    IsFirstActive = true;
    PlaceOnWorkArea();
}

void TBaseDlgOKCancel::FormShow()
{
    TBaseBasicForm::FormShow();
    FBroughtForward = false;
    TFormHelper::SetDBMemoMaxLengths(
        this, [](const QPlainTextEdit& AMemo) { return AMemo.property(DataFieldSizeProperty).toInt(); });
}

void TBaseDlgOKCancel::FormActivate()
{
    TBaseBasicForm::FormActivate();
    if (!IsFirstActive)
        return;
    // A dialog under another modal dialog (one opened from it) must not pull
    // itself forward: the two would take the activation from each other
    // without end.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return;
    // Once per showing: a descendant that keeps IsFirstActive set must not
    // make every activation pull the dialog forward again.
    if (std::exchange(FBroughtForward, true))
        return;
    raise();
    activateWindow();
    if (QWidget* active = focusWidget())
        TWinControlHelper::MoveCaretToEnd(active);
}

bool TBaseDlgOKCancel::FormKeyPress(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        if (btnCancel)
            btnCancel->click();
        return true;
    }
    return false;
}

void TBaseDlgOKCancel::keyPressEvent(QKeyEvent* AEvent)
{
    if (FormKeyPress(AEvent))
        return;
    TBaseBasicForm::keyPressEvent(AEvent);
}

void TBaseDlgOKCancel::reject()
{
    done(TFormHelper::mrCancel);
}

void TBaseDlgOKCancel::btnOKClick()
{
    if (btnOK && btnOK->isVisible() && btnOK->isEnabled() && btnOK->focusPolicy() != Qt::NoFocus)
        btnOK->setFocus(Qt::OtherFocusReason);
}

bool TBaseDlgOKCancel::CheckAndSave()
{
    return true;
}

void TBaseDlgOKCancel::OnOKClicked()
{
    btnOKClick();
    if (CheckAndSave())
        done(TFormHelper::mrOk);
}

void TBaseDlgOKCancel::UnifyFormStyles_TopBar()
{
    auto* panel = findChild<QFrame*>(QStringLiteral("pnlTopToolbar"));
    if (!panel)
        return;
    TCustomPanelHelper::SetNoBevel(panel);
    panel->resize(panel->width(), 39);
    TCustomPanelHelper::SetSpeedButtonsTopHeight(panel, 4, 29);
    for (QToolButton* b : panel->findChildren<QToolButton*>())
        b->setCursor(Qt::PointingHandCursor);
}
