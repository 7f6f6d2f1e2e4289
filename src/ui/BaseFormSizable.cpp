/*
 * Sets up sizable dialog windows, places them before the first show and ends them with Cancel on
 * Esc or the close box. Construction sets flags, minimum size and font; FormCreate_Finish then
 * places the window, when descendants have given it its size. The toolbar variant adds a docked
 * top panel with a close button and styles it a second time at the end of creation.
 */
#include "ui/BaseFormSizable.h"

#include "ui/LayoutUtils.h"
#include "utils/system/CjkFontFamily.h"
#include "utils/widgets/AlignLayout.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QFrame>
#include <QKeyEvent>
#include <QToolButton>

TBaseFormSizable::TBaseFormSizable(QWidget* AOwner)
    : TBaseBasicForm(AOwner)
{
    InitDesign();
}

TBaseFormSizable::TBaseFormSizable(TBySender ASender)
    : TBaseBasicForm(ASender)
{
    InitDesign();
}

TBaseFormSizable::~TBaseFormSizable() = default;

void TBaseFormSizable::InitDesign()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    setMinimumSize(300, 300);
    setFont(QFont(CjkFontFamily(QStringLiteral("宋体")), 9));
}

void TBaseFormSizable::PlaceOnWorkArea()
{
    if (!isWindow() && parentWidget()) {
        // An embedded form is moved in its parent's coordinates, so no corner is added. In a
        // parent of 1000 x 800, a form of 600 x 400 lands at 200, 160.
        move(basebasicform_detail::SizablePosition(parentWidget()->size(), size()));
        return;
    }
    const QRect area = TScreenWorkArea::Get(this);
    // SizablePosition gets a bare size here, so the corner of the work area must be added; it is
    // not 0, 0 on a second screen, for instance.
    TFormHelper::MoveFrameTo(
        this, area.topLeft() + basebasicform_detail::SizablePosition(area.size(), size()));
}

void TBaseFormSizable::FormCreate_Finish()
{
    // The bevel clean-up of the basic form does not apply to sizable windows.
    IsFirstActive = true;
    PlaceOnWorkArea();
}

void TBaseFormSizable::FormActivate()
{
    TBaseBasicForm::FormActivate();
    // While the flag stays set, each activation pulls the window forward again. A descendant
    // clears it after calling this method.
    if (!IsFirstActive)
        return;
    raise();
    activateWindow();
}

bool TBaseFormSizable::FormKeyPress(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        done(TFormHelper::mrCancel);
        return true;
    }
    return false;
}

void TBaseFormSizable::keyPressEvent(QKeyEvent* AEvent)
{
    if (FormKeyPress(AEvent))
        return;
    TBaseBasicForm::keyPressEvent(AEvent);
}

void TBaseFormSizable::reject()
{
    done(TFormHelper::mrCancel);
}

void TBaseFormSizable::UnifyStyles_Normal()
{
    if (auto* client = findChild<QWidget*>(QStringLiteral("layoutClient"))) {
        // layoutClient may be any widget; the bevels are removed when it is a frame, the docking
        // applies either way.
        if (auto* frame = qobject_cast<QFrame*>(client))
            TCustomPanelHelper::SetNoBevel(frame);
        TControlHelper::SetAlign(client, alClient);
    }
    for (const char* name : {"pnlToolbar", "pnlSpace", "pnlBack"}) {
        auto* panel = findChild<QFrame*>(QLatin1String(name));
        if (!panel)
            continue;
        TCustomPanelHelper::SetNoBevel(panel);
        panel->resize(panel->width(), 39);
        // Buttons from 6 to 34 leave 5 pixels free below them in the 39 high panel.
        TCustomPanelHelper::SetSpeedButtonsTopHeight(panel, 6, 28);
        for (QToolButton* b : panel->findChildren<QToolButton*>())
            b->setCursor(Qt::PointingHandCursor);
    }
    // Comes last, because the new panel heights change the space left for the client area.
    if (TAlignLayout* layout = TAlignLayout::Of(this))
        layout->AlignNow();
}

// ---------------------------------------------------------------------------

TBaseFormSizable_WithTopToolBar::TBaseFormSizable_WithTopToolBar(QWidget* AOwner)
    : TBaseFormSizable(AOwner)
{
    CreateControls();
}

TBaseFormSizable_WithTopToolBar::TBaseFormSizable_WithTopToolBar(TBySender ASender)
    : TBaseFormSizable(ASender)
{
    CreateControls();
}

TBaseFormSizable_WithTopToolBar::~TBaseFormSizable_WithTopToolBar() = default;

void TBaseFormSizable_WithTopToolBar::CreateControls()
{
    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    pnlToolbar->setFrameShape(QFrame::NoFrame);
    pnlToolbar->setGeometry(0, 0, width(), 33);
    TControlHelper::SetAlign(pnlToolbar, alTop);

    btnClose = new QToolButton(pnlToolbar);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("关闭返回"));
    btnClose->setAutoRaise(true);
    btnClose->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setGeometry(pnlToolbar->width() - 80, 0, 80, 33);
    TControlHelper::SetAlignWithMargins(btnClose, true);
    TControlHelper::SetAlign(btnClose, alRight);
    connect(btnClose, &QToolButton::clicked, this, &TBaseFormSizable_WithTopToolBar::btnCloseClick);

    TLayoutUtils::SetToolBarAsMaster(pnlToolbar);
}

void TBaseFormSizable_WithTopToolBar::FormCreate_Finish()
{
    TBaseFormSizable::FormCreate_Finish();
    // CreateControls styled the bar while btnClose was its sole button; this pass reaches the
    // buttons added since.
    TLayoutUtils::SetToolBarAsMaster(pnlToolbar);
}

void TBaseFormSizable_WithTopToolBar::btnCloseClick()
{
    // Takes the same way as the close box, through the close event, so it ends in reject() and
    // Cancel.
    close();
}
