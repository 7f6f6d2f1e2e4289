/*
 * Builds a home screen of large picture buttons from a popup menu. TDmHomeButtons holds the menu
 * and its pictures; each visible submenu becomes a line, and each visible item in it a button
 * whose click triggers that item. TFormGeneralBillHome takes the shared menu, lets
 * TFrameHomeButtons pick the sizes and TMenuToButtons place the buttons, then fits the frame to
 * them and moves it on each resize. Pictures are found through an item's imageIndex property, so
 * the menu needs its image list before buttons are built.
 */
#include "ui/HomeButtons.h"

#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "utils/system/ImageList.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QToolButton>

#include <cmath>

namespace homebuttons_detail {

// The 48-pixel pictures: a coloured card with a symbol; 0 a form, 4 a
// cheque, 16 a label (the others a plain card).
QPixmap HomePicture(int AIndex)
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = AIndex == 4 ? QColor(46, 139, 87)
        : AIndex == 16                ? QColor(230, 126, 34)
                                      : QColor(52, 120, 200);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 6, 40, 36), 6, 6);
    p.setPen(QPen(Qt::white, 3));
    if (AIndex == 4) {
        p.drawLine(10, 18, 38, 18);
        p.drawLine(10, 30, 26, 30);
    } else if (AIndex == 16) {
        p.drawEllipse(QPointF(14, 16), 3, 3);
        p.drawLine(12, 30, 36, 30);
    } else {
        for (int y : {16, 24, 32})
            p.drawLine(12, y, 36, y);
    }
    return pm;
}

} // namespace homebuttons_detail

TMenuToButtons::TMenuToButtons(QWidget* AContainer)
    : FContainer(AContainer)
{
}

// Hidden top items and items without a submenu take no line number, so the lines after them move
// up and leave no gap. A submenu with no visible children still uses up its number.
void TMenuToButtons::BuildButtons(QMenu* AMenu)
{
    if (!AMenu)
        return;
    // Read once here for AddLine; if AddLine is called alone, FImages is null and the buttons have
    // no icons.
    FImages = TImageList::GetImages(AMenu);
    int line = 0;
    const QList<QAction*> items = AMenu->actions();
    for (QAction* item : items) {
        if (!item->isVisible() || !item->menu())
            continue;
        AddLine(item->menu(), line);
        ++line;
    }
}

void TMenuToButtons::AddLine(QMenu* AParentMenuItem, int ALineIndex)
{
    if (!AParentMenuItem || !FContainer)
        return;
    int column = 0;
    const QList<QAction*> items = AParentMenuItem->actions();
    for (QAction* item : items) {
        if (!item->isVisible() || item->isSeparator())
            continue;
        // Owned by the container's owner, as the buttons of a frame are.
        auto* b = new QToolButton(FContainer);
        b->setObjectName(QStringLiteral("btnHome_%1_%2").arg(ALineIndex).arg(column));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setText(item->text());
        if (FShowHint)
            b->setToolTip(item->text());
        b->setGeometry(column * (FButtonWidth + FSpaceX) + FLeftMargin,
            ALineIndex * (FButtonHeight + FSpaceY) + FTopMargin, FButtonWidth, FButtonHeight);
        // An item without the property gets -1 and a button with text only; reading it straight as
        // a number would give 0, the first picture.
        const int imageIndex
            = item->property("imageIndex").isValid() ? item->property("imageIndex").toInt() : -1;
        if (FImages && imageIndex >= 0) {
            const QPixmap pm = FImages->Get(imageIndex);
            b->setIcon(QIcon(pm));
            b->setIconSize(pm.size());
        }
        b->setProperty("menuItem", QVariant::fromValue<QObject*>(item));
        // The menu is not owned by the button and may be deleted first; the guard then turns null
        // and a click does nothing.
        QPointer<QAction> guard(item);
        QObject::connect(b, &QToolButton::clicked, b, [guard] {
            if (guard)
                guard->trigger();
        });
        b->show();
        if (FEvent_OnNewButton)
            FEvent_OnNewButton(b);
        ++column;
    }
}

TFrameHomeButtons::TFrameHomeButtons(QWidget* AParent)
    : QFrame(AParent)
{
    setObjectName(QStringLiteral("frmButtons"));
}

// The width of the first picture picks the sizes for all buttons. An empty list counts as width 0
// and gets the smallest set.
void TFrameHomeButtons::BuildButtons(QMenu* AMenu)
{
    TImageList* images = AMenu ? TImageList::GetImages(AMenu) : nullptr;
    if (!images)
        return;
    TMenuToButtons gen(this);
    gen.FShowHint = true;
    const int width = images->Count() > 0 ? images->Get(0).width() : 0;
    if (width == 32) {
        gen.FButtonWidth = 80, gen.FButtonHeight = 70, gen.FSpaceX = 25, gen.FSpaceY = 20;
    } else if (width == 48) {
        gen.FButtonWidth = 100, gen.FButtonHeight = 80, gen.FSpaceX = 30, gen.FSpaceY = 30;
    } else {
        gen.FButtonWidth = 50, gen.FButtonHeight = 40, gen.FSpaceX = 20, gen.FSpaceY = 20;
    }
    gen.BuildButtons(AMenu);
}

void TFrameHomeButtons::UnifyButtons()
{
    const QList<QToolButton*> buttons = findChildren<QToolButton*>();
    for (QToolButton* b : buttons)
        b->setCursor(Qt::PointingHandCursor);
}

TDmHomeButtons::TDmHomeButtons(QObject* AOwner)
    : QObject(AOwner)
{
    setObjectName(QStringLiteral("DmHomeButtons"));
    ImageList_Home48 = new TImageList(this);
    ImageList_Home48->setObjectName(QStringLiteral("ImageList_Home48"));
    for (int i = 0; i <= 16; ++i)
        ImageList_Home48->Add(homebuttons_detail::HomePicture(i));

    // Made without a parent, as a QMenu accepts only a widget and this module is a plain QObject;
    // the destructor deletes it instead.
    PopupMenu_GeneralBill = new QMenu();
    PopupMenu_GeneralBill->setObjectName(QStringLiteral("PopupMenu_GeneralBill"));
    TImageList::SetImages(PopupMenu_GeneralBill, ImageList_Home48);
    struct Item {
        int line;
        const char* caption;
        int image;
        void (*open)();
        bool visible;
    };
    const Item items[] = {
        {1, "支票打印", 4, &TBusinessModules::Show_SlipPrinter_2001_ZhiPiao, true},
        {1, "进账单打印", 4, &TBusinessModules::Show_SlipPrinter_2002_JinZhangDan, true},
        {1, "托收凭证", 0, &TBusinessModules::Show_SlipPrinter_2003_TuoShou, true},
        {1, "现金缴款单", 0, &TBusinessModules::Show_SlipPrinter_2004_XJJKD, true},
        {1, "结算业务", 0, &TBusinessModules::Show_SlipPrinter_2021_JieSuanYeWu, true},
        {1, "汇款单", 0, &TBusinessModules::Show_SlipPrinter_2022_HuiKuanDan, true},
        {2, "收款收据", 0, &TBusinessModules::Show_SlipPrinter_3001_Receipt, true},
        {2, "付款单", 0, &TBusinessModules::Show_SlipPrinter_3003_Payment, true},
        {3, "发货标签", 16, &TBusinessModules::Show_SlipPrinter_1006_ShippingLabel, true},
        {3, "商品物料标签", 16, &TBusinessModules::Show_SlipPrinter_5001_GoodsMaterialLabel, true},
        {3, "请假条", 0, nullptr, false},
        {3, "奖状", 0, nullptr, false},
        {3, "请帖", 0, nullptr, false},
    };
    // Slot 0 stays null: the line numbers in the table start at 1 and index this array directly.
    QMenu* lines[4] = {};
    for (int l = 1; l <= 3; ++l) {
        lines[l] = PopupMenu_GeneralBill->addMenu(QStringLiteral("第%1行").arg(l));
        lines[l]->setObjectName(QStringLiteral("menuLine%1").arg(l));
    }
    for (const Item& it : items) {
        QAction* a = lines[it.line]->addAction(QString::fromUtf8(it.caption));
        a->setProperty("imageIndex", it.image);
        a->setVisible(it.visible);
        if (it.open)
            connect(a, &QAction::triggered, this, [open = it.open] { open(); });
    }
}

TDmHomeButtons::~TDmHomeButtons()
{
    delete PopupMenu_GeneralBill;
}

TDmHomeButtons* DmHomeButtons()
{
    // Turns null when the module is deleted, so a later call makes a new one instead of returning
    // a dead pointer.
    static QPointer<TDmHomeButtons> dm;
    if (!dm)
        dm = new TDmHomeButtons();
    return dm;
}

TFormGeneralBillHome::TFormGeneralBillHome(QWidget* AOwner)
    : TBaseChildForm(AOwner)
{
    setObjectName(QStringLiteral("FormGeneralBillHome"));
    pnlToolbar = new QFrame(this);
    pnlToolbar->setObjectName(QStringLiteral("pnlToolbar"));
    TControlHelper::SetAlign(pnlToolbar, alTop);
    layoutClient = new QFrame(this);
    layoutClient->setObjectName(QStringLiteral("layoutClient"));
    TLayoutUtils::SetFormStyle_Left_Client(this);
    TControlHelper::SetAlign(layoutClient, alClient);
    layoutClient->setAutoFillBackground(true);
    QPalette pal = layoutClient->palette();
    pal.setColor(QPalette::Window, Qt::white);
    layoutClient->setPalette(pal);

    frmButtons = new TFrameHomeButtons(layoutClient);
    frmButtons->BuildButtons(DmHomeButtons()->PopupMenu_GeneralBill);
    frmButtons->UnifyButtons();
    int right = 0;
    int bottom = 0;
    const QList<QToolButton*> buttons = frmButtons->findChildren<QToolButton*>();
    for (QToolButton* b : buttons) {
        // The form is not shown yet, so isVisible() would be false for each button; isHidden() is
        // true only for those hidden on purpose.
        if (b->isHidden())
            continue;
        right = std::max(right, b->x() + b->width());
        bottom = std::max(bottom, b->y() + b->height());
    }
    // The longest line has six buttons, so right = 5 * 130 + 5 + 100 = 755; the third line ends at
    // 2 * 110 + 5 + 80 = 305. The frame becomes 765 by 315.
    frmButtons->resize(right + 10, bottom + 10);
    frmButtons->show();
}

// Centres the frame across and leaves 30% of the spare height above it. A 765 by 315 frame in a
// client area of 1165 by 715 has 400 to spare both ways: left 200, top 120. A smaller client area
// gives negative positions, which cut the frame off at the left and top.
void TFormGeneralBillHome::FormResize()
{
    TBaseChildForm::FormResize();
    if (!frmButtons || !layoutClient)
        return;
    const int left = int(std::nearbyint(0.5 * (layoutClient->width() - frmButtons->width())));
    const int top = int(std::nearbyint(0.3 * (layoutClient->height() - frmButtons->height())));
    frmButtons->move(left, top);
}
