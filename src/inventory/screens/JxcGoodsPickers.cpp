/*
 * Lets the user pick a goods from a drop-down window, or an earlier price of one goods from a
 * modal list. The drop-down embeds the goods grid, loads it when first shown, and reports each
 * pick through a callback. It is hidden and not destroyed when the focus leaves it, which it
 * judges after a short delay. The price dialog reads the purchase or sales lines of the goods,
 * depending on the partner's kind, into a list of faces that runs parallel to the tree rows. Init
 * must succeed before that dialog is run, and the price is read from it after OK.
 */
#include "inventory/screens/JxcGoodsPickers.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "ui/BaseBasicForm.h"
#include "utils/text/DateTimeValue.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxcgoodspickers_detail {

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter; both
// must count.
bool IsEnter(const QKeyEvent* AKey)
{
    return AKey->key() == Qt::Key_Return || AKey->key() == Qt::Key_Enter;
}

// The icons are made once, at the first call, and shared from then on. A kind other than supplier
// gets the customer icon.
QIcon PartnerIcon(int AFriendKind)
{
    static const QIcon customer(QStringLiteral(":/res/JxcFriendCustomer_Bmp"));
    static const QIcon supplier(QStringLiteral(":/res/JxcFriendSupplier_Bmp"));
    return AFriendKind == fkJxcSupplier ? supplier : customer;
}

// Whether AOwner is AWidget or one of its parents, across windows too (a
// dialog's owner is its parent in another window).
bool OwnedBy(const QWidget* AWidget, const QWidget* AOwner)
{
    for (const QWidget* w = AWidget; w; w = w->parentWidget())
        if (w == AOwner)
            return true;
    return false;
}

} // namespace jxcgoodspickers_detail

// ---------------------------------------------------------------------------
// TJxcDlgSelectGoodsDropDown

TJxcDlgSelectGoodsDropDown::TJxcDlgSelectGoodsDropDown(QWidget* AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("JxcDlgSelectGoodsDropDown"));
    setWindowTitle(QStringLiteral("选择商品"));
    resize(760, 420);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1); // room for the border line
    outer->setSpacing(0);

    pnlSearch = new QFrame(this);
    pnlSearch->setObjectName(QStringLiteral("pnlSearch"));
    pnlSearch->setFrameShape(QFrame::NoFrame); // no bevels
    auto* bar = new QHBoxLayout(pnlSearch);
    bar->setContentsMargins(6, 4, 4, 4);
    lblCaption = new QLabel(QStringLiteral("选择商品"), pnlSearch);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    bar->addWidget(lblCaption);
    edtKey = new QLineEdit(pnlSearch);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    edtKey->setMinimumWidth(180);
    bar->addWidget(edtKey);
    btnSearch = new QPushButton(QStringLiteral("查询"), pnlSearch);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoDefault(false);
    bar->addWidget(btnSearch);
    btnCancelSearch = new QPushButton(QStringLiteral("取消"), pnlSearch);
    btnCancelSearch->setObjectName(QStringLiteral("btnCancelSearch"));
    btnCancelSearch->setAutoDefault(false);
    bar->addWidget(btnCancelSearch);
    bar->addSpacing(12);
    btnNew = new QToolButton(pnlSearch);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnNew->setText(QStringLiteral("新建商品"));
    bar->addWidget(btnNew);
    btnModify = new QToolButton(pnlSearch);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->setText(QStringLiteral("修改"));
    bar->addWidget(btnModify);
    btnDelete = new QToolButton(pnlSearch);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setText(QStringLiteral("删除"));
    bar->addWidget(btnDelete);
    btnMore = new QPushButton(QStringLiteral("更多"), pnlSearch);
    btnMore->setObjectName(QStringLiteral("btnMore"));
    btnMore->setAutoDefault(false);
    bar->addWidget(btnMore);
    bar->addStretch(1);
    btnClose = new QToolButton(pnlSearch);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setText(QStringLiteral("×"));
    const int side = btnSearch->sizeHint().height();
    btnClose->setFixedSize(side, side); // square
    bar->addWidget(btnClose);
    outer->addWidget(pnlSearch);

    frmGoods = new TJxcFrameGoodsGrid_WithHistoryPrice(this);
    frmGoods->pnlBasicToolBar->hide();
    frmGoods->pnlToolBar2->hide();
    frmGoods->HideFooter();
    frmGoods->HideColumns_Weight();
    outer->addWidget(frmGoods, 1);

    pmMore = new QMenu(this);
    pmMore->setObjectName(QStringLiteral("pmMore"));
    // The separator takes index 3, so the stock correction is number 4. The connections below go
    // by these indexes and must follow when an entry is inserted or moved.
    QAction* more[] = {pmMore->addAction(QStringLiteral("新建商品")),
        pmMore->addAction(QStringLiteral("修改商品")), pmMore->addAction(QStringLiteral("删除商品")),
        pmMore->addSeparator(), pmMore->addAction(QStringLiteral("库存修正"))};
    connect(more[0], &QAction::triggered, frmGoods, [this] { frmGoods->Sub_AddRecord_Auto(); });
    connect(more[1], &QAction::triggered, frmGoods, [this] { frmGoods->Sub_ModifyRecord(); });
    connect(more[2], &QAction::triggered, frmGoods, [this] { frmGoods->Sub_DeleteRecord(); });
    connect(more[4], &QAction::triggered, frmGoods, [this] { frmGoods->Sub_CorrectStockQty(); });
    connect(btnMore, &QPushButton::clicked, this,
        [this] { pmMore->popup(btnMore->mapToGlobal(QPoint(0, btnMore->height()))); });
    // The tool buttons trigger the menu's actions, so button and menu entry run the same command.
    connect(btnNew, &QToolButton::clicked, more[0], &QAction::trigger);
    connect(btnModify, &QToolButton::clicked, more[1], &QAction::trigger);
    connect(btnDelete, &QToolButton::clicked, more[2], &QAction::trigger);
    connect(btnSearch, &QPushButton::clicked, this, &TJxcDlgSelectGoodsDropDown::Search);
    connect(btnCancelSearch, &QPushButton::clicked, this, &TJxcDlgSelectGoodsDropDown::CancelSearch);
    // Closing only hides the window: the loaded rows and the search text are still there when it
    // is shown again.
    connect(btnClose, &QToolButton::clicked, this, &QWidget::hide);

    // A double-click picks instead of opening the goods dialog.
    auto* pick = new QAction(QStringLiteral("选择"), this);
    pick->setObjectName(QStringLiteral("ActionPick"));
    connect(pick, &QAction::triggered, this, [this] { PickCurrent(); });
    frmGoods->FDoubleClickTarget = pick;

    // The filter gets the keys of the edit and the grid before they do, so Enter and Escape act
    // here first. Keys that other children leave unhandled arrive in keyPressEvent instead.
    edtKey->installEventFilter(this);
    frmGoods->Grid1->installEventFilter(this);
    // A click into the owner's window moves the focus there; the owner being
    // active, this window gets no activation change of its own.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
        // Focus going to a dialog opened from this window does not count as leaving. A null ANow,
        // when no widget of the program has the focus, is left to changeEvent.
        if (isVisible() && ANow && !jxcgoodspickers_detail::OwnedBy(ANow, this))
            QTimer::singleShot(10, this, &TJxcDlgSelectGoodsDropDown::HideIfFocusLeft);
    });
}

TJxcDlgSelectGoodsDropDown::~TJxcDlgSelectGoodsDropDown() = default;

void TJxcDlgSelectGoodsDropDown::ShowBelowControl(QWidget* AControl)
{
    if (AControl) {
        // This is a window of its own, so it is placed in global coordinates, starting at the
        // control's lower left corner.
        QPoint at = AControl->mapToGlobal(QPoint(0, AControl->height()));
        // Within the screen's work area: above the control when there is no room below.
        if (const QRect area = TScreenWorkArea::Get(AControl); !area.isEmpty()) {
            const QSize size = frameGeometry().size();
            // QRect::bottom() is the last pixel inside, hence the + 1. In a work area 1080 high, a
            // control from 776 to 800 and a window 420 high give 1220 > 1080, so the window goes
            // above at 776 - 420 = 356. If that were above the area's top too, it would sit at the
            // bottom edge, at 660.
            if (at.y() + size.height() > area.bottom() + 1) {
                const int above = AControl->mapToGlobal(QPoint(0, 0)).y() - size.height();
                at.setY(above >= area.top() ? above : qMax(area.top(), area.bottom() + 1 - size.height()));
            }
            // Keeps the right edge inside: with an area 1920 wide and a window 760 wide, x = 1500
            // becomes 1160. The left edge wins if the window is wider than the area.
            at.setX(qMax(area.left(), qMin(at.x(), area.right() + 1 - size.width())));
        }
        move(at);
    }
    // Only a list that is not open yet is loaded. Showing the window again keeps the rows it had,
    // search results included.
    if (!frmGoods->QueryGoods()->Active())
        frmGoods->LoadRecords_All();
    show();
    raise();
    activateWindow();
}

// Hands the current goods to the callback and returns false when there is nothing to pick or
// nobody to tell. The window is not hidden here, so the user can go on picking.
bool TJxcDlgSelectGoodsDropDown::PickCurrent()
{
    TDataSet* q = frmGoods->QueryGoods();
    if (!q->Active() || q->IsEmpty() || frmGoods->CurrentGoodsID() <= 0 || !FCallBack_AddGoods)
        return false;
    // The record lives on this stack frame, so the callback must copy what it needs before it
    // returns.
    TJxcSelectGoodsRecord r;
    r.Kind = gkGoods;
    r.GoodsID = frmGoods->CurrentGoodsID();
    r.Price = 0;
    FCallBack_AddGoods(&r);
    return true;
}

void TJxcDlgSelectGoodsDropDown::Search()
{
    frmGoods->LoadRecords_ByKey(edtKey->text());
    frmGoods->QueryGoods()->First();
}

// Brings back the full list; the text in the key edit stays as it was.
void TJxcDlgSelectGoodsDropDown::CancelSearch()
{
    frmGoods->LoadRecords_All();
    frmGoods->QueryGoods()->First();
}

// Watches the key edit and the grid. Returning true swallows the key, so the grid does not act on
// Enter as well.
bool TJxcDlgSelectGoodsDropDown::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if (jxcgoodspickers_detail::IsEnter(key)) {
            // Enter in the key edit searches; anywhere else it picks, and
            // the key goes no further.
            if (AWatched == edtKey)
                Search();
            else
                PickCurrent();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// Serves the keys that no child has used, for example while the focus is on a button that ignores
// them. Here Enter always picks; searching by Enter belongs to the key edit.
void TJxcDlgSelectGoodsDropDown::keyPressEvent(QKeyEvent* AEvent)
{
    if (AEvent->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    if (jxcgoodspickers_detail::IsEnter(AEvent)) {
        PickCurrent();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TJxcDlgSelectGoodsDropDown::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    // Hiding the window also deactivates it; the visibility test keeps that from starting another
    // timer.
    if (AEvent->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        // Later, so the click that moved the focus is handled first.
        QTimer::singleShot(10, this, &TJxcDlgSelectGoodsDropDown::HideIfFocusLeft);
}

// Runs 10 ms after the event that asked for it, so it judges the state anew: by then the window
// may be hidden already or active again. Several pending calls do no harm, as hiding happens once.
void TJxcDlgSelectGoodsDropDown::HideIfFocusLeft()
{
    // Not isActiveWindow(): a tool window counts as active while its owner
    // is, and the owner is the dialog the user clicked back into.
    if (!isVisible() || QApplication::activeWindow() == this)
        return;
    // A dialog opened over it (the goods dialog, a message box) keeps it; the
    // modal document dialog it drops down from does not: a click back there
    // closes it.
    if (QWidget* modal = QApplication::activeModalWidget();
        modal && !jxcgoodspickers_detail::OwnedBy(this, modal))
        return;
    // A null window means another program is active, and the drop-down hides. A window owned by
    // this one keeps it open, even if it is not modal.
    QWidget* active = QApplication::activeWindow();
    if (active && jxcgoodspickers_detail::OwnedBy(active, this))
        return;
    hide();
}

void TJxcDlgSelectGoodsDropDown::paintEvent(QPaintEvent* AEvent)
{
    QWidget::paintEvent(AEvent);
    QPainter p(this);
    p.setPen(QColor(0x80, 0x80, 0x80));
    // An outline drawn with a one pixel pen reaches one pixel past its rectangle on the right and
    // bottom. For 760 x 420 the rectangle is therefore 759 x 419, and the line falls into the
    // margin the layout leaves free.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---------------------------------------------------------------------------
// TJxcDlgSelectHistoryPrice

TJxcDlgSelectHistoryPrice::TJxcDlgSelectHistoryPrice(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectHistoryPrice"));
    setWindowTitle(QStringLiteral("选择最近价格"));
    resize(560, 420);
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    top->setGeometry(0, 0, 560, 370);
    auto* label = new QLabel(QStringLiteral("商品名称："), top);
    label->setGeometry(10, 12, 70, 22);
    edtGoodsName = new QLineEdit(top);
    edtGoodsName->setObjectName(QStringLiteral("edtGoodsName"));
    edtGoodsName->setReadOnly(true);
    edtGoodsName->setGeometry(80, 10, 468, 24);
    lvPrice = new QTreeWidget(top);
    lvPrice->setObjectName(QStringLiteral("lvPrice"));
    lvPrice->setGeometry(8, 42, 544, 322);
    lvPrice->setRootIsDecorated(false);
    lvPrice->setColumnCount(5);
    lvPrice->setHeaderLabels({QString(), QStringLiteral("商品记录"), QStringLiteral("价格"),
        QStringLiteral("数量"), QStringLiteral("时间")});
    const int widths[] = {20, 280, 80, 60, 90};
    for (int i = 0; i < 5; ++i)
        lvPrice->setColumnWidth(i, widths[i]);
    for (int i = 2; i < 5; ++i)
        lvPrice->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    // A double-click on a selected row acts as a click on OK, so both take the same way out.
    connect(lvPrice, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (AItem && AItem->isSelected())
            btnOK->click();
    });
}

TJxcDlgSelectHistoryPrice::~TJxcDlgSelectHistoryPrice() = default;

void TJxcDlgSelectHistoryPrice::AddRow(const TJxcHistoryPriceFace& AFace)
{
    // Faces and rows grow in step: the third face has index 2, sits in row 2, and that row stores
    // 2 in column 0. SelectedPrice relies on the stored index and Init on the equal row number, so
    // even an empty row needs its face.
    FFaces.append(AFace);
    auto* item = new QTreeWidgetItem(lvPrice);
    item->setData(0, Qt::UserRole, int(FFaces.size() - 1));
    for (int i = 2; i < 5; ++i)
        item->setTextAlignment(i, Qt::AlignCenter);
    // These rows keep their place in both lists but show no text, and SelectedPrice refuses them.
    if (AFace.Kind == TJxcHistoryPriceFace::hkSeparator || AFace.Blank)
        return;
    const TJxcGoods* g = JxcGoodsList()->Find_ByGoodsID(AFace.GoodsID);
    const QString goodsName = g ? g->GoodsNameAndSpecs() : QString();
    if (AFace.Kind == TJxcHistoryPriceFace::hkGoods) {
        // Relies on Init having set FFriendID before it adds rows; the partner's kind decides
        // whether the goods' own price is labelled as cost or as sales price.
        const TJxcFriend* me = JxcFriendList()->Find_ByFriendID(FFriendID);
        const bool supplier = me && me->FriendKind == fkJxcSupplier;
        item->setText(
            1, goodsName + (supplier ? QStringLiteral(" - 采购成本价格") : QStringLiteral(" - 销售定价")));
        item->setText(2, TJxcDecimal::Text2To5(AFace.Price));
        return;
    }
    const TJxcFriend* partner = JxcFriendList()->Find_ByFriendID(AFace.FriendID);
    item->setText(1, QStringLiteral("%1 - %2").arg(goodsName, partner ? partner->FriendName : QString()));
    item->setText(2, TJxcDecimal::Text2To5(AFace.Price));
    // Up to 15 significant digits without trailing zeros: 12.0 shows as 12 and 0.1 as 0.1.
    item->setText(3, QString::number(AFace.Qty, 'g', 15));
    item->setText(4, dtv::ToQDate(AFace.CreationDateTime).toString(QStringLiteral("yyyy-MM-dd")));
    if (AFace.ThisPartner && partner)
        item->setIcon(0, jxcgoodspickers_detail::PartnerIcon(partner->FriendKind));
}

// Fills the window for one goods and one partner. It returns false, before anything is changed,
// when either is missing from its cache. The partner's kind then decides the captions, the tables
// read and which of the goods' own prices is offered.
bool TJxcDlgSelectHistoryPrice::Init(int AGoodsID, int AFriendID, double APrice)
{
    const TJxcGoods* goods = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    const TJxcFriend* partner = JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    if (!goods || !partner)
        return false;
    FGoodsID = AGoodsID;
    FFriendID = AFriendID;
    const bool supplier = partner->FriendKind == fkJxcSupplier;
    const QString name = goods->GoodsNameAndSpecs();
    edtGoodsName->setText(name);
    setWindowTitle(
        (supplier ? QStringLiteral("选择采购价格 - %1") : QStringLiteral("选择销售价格 - %1")).arg(name));
    QTreeWidgetItem* head = lvPrice->headerItem();
    head->setText(1, supplier ? QStringLiteral("商品采购记录") : QStringLiteral("商品销售记录"));
    head->setText(2, supplier ? QStringLiteral("采购价格") : QStringLiteral("销售价格"));
    head->setText(4, supplier ? QStringLiteral("采购时间") : QStringLiteral("销售时间"));

    TAnyDB& db = AnyDB();
    // The database object is shared, so text and parameters left from an earlier statement are
    // cleared before this one is built.
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select A.FriendID,A.CreationDateTime, B.DetailID,B.Price,B.Qty"));
    if (supplier) {
        db.AddSqlText(QStringLiteral("from t_Jxc_Purchase A,t_Jxc_Purchase_Detail B"));
        db.AddSqlText(QStringLiteral("where A.PurchaseID=B.PurchaseID and B.GoodsID=:GoodsID"));
    } else {
        db.AddSqlText(QStringLiteral("from t_Jxc_Sales A,t_Jxc_Sales_Detail B"));
        db.AddSqlText(QStringLiteral("where A.SalesID=B.SalesID and B.GoodsID=:GoodsID"));
    }
    // Oldest first, so in each of the two groups below the newest line ends up lowest, near the
    // point FormActivate scrolls to.
    db.AddSqlText(QStringLiteral("Order By A.CreationDateTime "));
    db.AddInParam(QStringLiteral("GoodsID"), AGoodsID);
    QList<TJxcHistoryPriceFace> others, mine;
    // If the query yields no open data set, both lists stay empty and the window still offers the
    // goods' own price.
    if (std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(); ds && ds->Active()) {
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TJxcHistoryPriceFace f;
            f.Kind = TJxcHistoryPriceFace::hkDetail;
            f.GoodsID = AGoodsID;
            f.FriendID = ds->FieldByName(QStringLiteral("FriendID")).AsInteger();
            f.DetailID = ds->FieldByName(QStringLiteral("DetailID")).AsInteger();
            f.Price = ds->FieldByName(QStringLiteral("Price")).AsFloat();
            f.Qty = ds->FieldByName(QStringLiteral("Qty")).AsFloat();
            f.CreationDateTime = ds->FieldByName(QStringLiteral("CreationDateTime")).AsDateTime();
            f.ThisPartner = f.FriendID == AFriendID;
            // A line whose partner is not in the friend cache becomes an empty row that cannot be
            // picked. The chosen partner was found above, so this concerns only the others.
            f.Blank = !JxcFriendList()->Find_ByFriendID(f.FriendID);
            (f.ThisPartner ? mine : others).append(f);
        }
    }
    // Rows and faces must be cleared together, because each row stores an index into FFaces.
    lvPrice->clear();
    FFaces.clear();
    // From top to bottom come the other partners' lines, this partner's lines and the goods' own
    // price, so the entries closest to the current case stand at the end.
    for (const TJxcHistoryPriceFace& f : others)
        AddRow(f);
    if (!others.isEmpty())
        AddRow(TJxcHistoryPriceFace());
    for (const TJxcHistoryPriceFace& f : mine)
        AddRow(f);
    if (!mine.isEmpty())
        AddRow(TJxcHistoryPriceFace());
    TJxcHistoryPriceFace own;
    own.Kind = TJxcHistoryPriceFace::hkGoods;
    own.GoodsID = AGoodsID;
    own.Price = supplier ? goods->CostPrice : goods->SalesPrice;
    AddRow(own);
    AddRow(TJxcHistoryPriceFace());

    // Preselect: this partner's last line at that price, else the first
    // row from the top at that price.
    int chosen = -1;
    // Searching from the end finds the newest match: with this partner's prices 10, 12, 10 and
    // APrice 10, the last of the three is chosen. The prices are compared exactly, so 9.5 does not
    // match 9.50001.
    for (int i = int(FFaces.size()) - 1; i >= 0 && chosen < 0; --i) {
        const TJxcHistoryPriceFace& f = FFaces[i];
        if (f.Kind == TJxcHistoryPriceFace::hkDetail && f.ThisPartner && !f.Blank && f.Price == APrice)
            chosen = i;
    }
    // Runs only when the first search found nothing, as chosen is part of the loop condition. It
    // can settle on another partner's line or on the goods' own price.
    for (int i = 0; i < FFaces.size() && chosen < 0; ++i) {
        const TJxcHistoryPriceFace& f = FFaces[i];
        if (f.Kind != TJxcHistoryPriceFace::hkSeparator && !f.Blank && f.Price == APrice)
            chosen = i;
    }
    if (chosen >= 0)
        lvPrice->setCurrentItem(lvPrice->topLevelItem(chosen));
    else
        lvPrice->setCurrentItem(nullptr);
    return true;
}

bool TJxcDlgSelectHistoryPrice::SelectedPrice(double& APrice) const
{
    // The current row need not be selected, so both are tested. APrice is written only when the
    // function returns true.
    QTreeWidgetItem* item = lvPrice->currentItem();
    if (!item || !item->isSelected())
        return false;
    const TJxcHistoryPriceFace& f = FFaces.at(item->data(0, Qt::UserRole).toInt());
    if (f.Kind == TJxcHistoryPriceFace::hkSeparator || f.Blank)
        return false;
    // The row shows every place of the price ("0.00###"), so the price
    // taken is the one shown.
    APrice = f.Price;
    return true;
}

// Only tests that a row with a price is selected; the price is dropped here and read again by Show
// after OK.
bool TJxcDlgSelectHistoryPrice::CheckAndSave()
{
    double price = 0;
    return SelectedPrice(price);
}

void TJxcDlgSelectHistoryPrice::FormActivate()
{
    TBaseDlgOKCancel::FormActivate();
    // Scrolling and placing happen at the first activation only, so returning to the window later
    // does not undo what the user has scrolled or moved.
    if (FScrolled)
        return;
    FScrolled = true;
    lvPrice->scrollToBottom();
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Puts the window 5 pixels from the right and top edges. With right() = 1919 and a frame
        // 560 wide, x is 1919 - 560 - 5 + 1 = 1355; the window ends at 1914 and pixels 1915 to
        // 1919 stay free.
        move(area.right() - frameGeometry().width() - 5 + 1, area.top() + 5);
    }
}

// APrice goes in as the price to preselect and comes out as the one picked. It is unchanged
// whenever the result is false.
bool TJxcDlgSelectHistoryPrice_UI::Show(QWidget* AOwner, int AGoodsID, double& APrice, int AFriendID)
{
    TJxcDlgSelectHistoryPrice dlg(AOwner);
    if (!dlg.Init(AGoodsID, AFriendID, APrice))
        return false;
    if (dlg.exec() != QDialog::Accepted)
        return false;
    return dlg.SelectedPrice(APrice);
}
