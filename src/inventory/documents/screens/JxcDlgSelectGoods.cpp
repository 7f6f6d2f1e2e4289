/*
 * Lets the user pick goods from a group tree and a goods list, and shows one product as text. The
 * first dialog stays open and hands every pick to FCallBack_AddGoods; it can also pick from the
 * sales or purchase history of the friend set by SetFriendID, once an Init_ForHistoryPrice call
 * has chosen the scene. The second dialog returns one GoodsID when it closes, or 0. The memo frame
 * builds its text from the shared goods list and rebuilds it after an edit.
 */
#include "inventory/documents/screens/JxcDlgSelectGoods.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/KeyboardHelper.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace jxcdlgselectgoods_detail {

// Leaves a 5 pixel gap to the top and right edges of the primary screen's available area. With an
// area starting at 0,0 and 1920 wide, a dialog 900 wide goes to x = 0 + 1920 - 900 - 5 = 1015 and
// y = 5. The current width is used, so call it after the dialog has its final size.
void PlaceTopRight(QWidget* ADialog)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    ADialog->move(area.left() + area.width() - ADialog->width() - 5, area.top() + 5);
}

} // namespace jxcdlgselectgoods_detail

namespace d_select = jxcdlgselectgoods_detail;

// --- TJxcDlgSelectGoods ---

TJxcDlgSelectGoods::TJxcDlgSelectGoods(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectGoods"));
    setWindowTitle(QStringLiteral("选择商品"));
    resize(900, 560);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    SheetGoods = new QWidget;
    SheetGoods->setObjectName(QStringLiteral("SheetGoods"));
    auto* goodsLayout = new QHBoxLayout(SheetGoods);
    goodsLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(SheetGoods);
    goodsLayout->addWidget(splitter);

    pmTree = new QMenu(this);
    pmTree->setObjectName(QStringLiteral("pmTree"));
    menuAllGoods1 = pmTree->addAction(QStringLiteral("全部商品"));
    menuAllGoods1->setObjectName(QStringLiteral("menuAllGoods1"));
    auto* children = new QMenu(pmTree);
    mniOrderByGoodsID = children->addAction(QStringLiteral("最近添加商品"));
    mniHistoryByCustomer = children->addAction(QStringLiteral("客户记忆价"));
    mniHistoryBySupplier = children->addAction(QStringLiteral("供应商记忆价"));
    menuAllGoods1->setMenu(children);
    // Both remembered-price entries start hidden; the Init_ForHistoryPrice call for the scene
    // shows the one that fits it.
    mniHistoryByCustomer->setVisible(false);
    mniHistoryBySupplier->setVisible(false);
    menuGroupAll = pmTree->addAction(QStringLiteral("全部商品"));
    menuGroupAll->setObjectName(QStringLiteral("menuGroupAll"));
    menuGroupMod1 = pmTree->addAction(QStringLiteral("分组"));
    menuGroupMod1->setObjectName(QStringLiteral("menuGroupMod1"));
    menuGroupMod1->setVisible(false);
    menuGroupMod2 = pmTree->addAction(QStringLiteral("二级分组"));
    menuGroupMod2->setObjectName(QStringLiteral("menuGroupMod2"));
    menuGroupMod2->setVisible(false);

    frmTree = new TFrameGroupTreeMenu(splitter);
    frmTree->setObjectName(QStringLiteral("frmTree"));
    frmTree->setMinimumWidth(100);
    frmTree->Init(gkJxcGoods, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    frmGoodsGrid = new TJxcFrameGoodsGrid_WithHistoryPrice(splitter);
    frmGoodsGrid->setObjectName(QStringLiteral("frmGoodsGrid"));
    // This window only picks goods, so the grid's buttons that change stock are taken away.
    frmGoodsGrid->btnStockIn->hide();
    frmGoodsGrid->btnStockOut->hide();
    frmGoodsGrid->btnCorrectStockQty->hide();
    // Index 1 is the grid: it takes the extra width when the window grows, while the tree keeps
    // its size.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 700});
    PageControl1->addTab(SheetGoods, QStringLiteral("  商品库  "));

    auto* pickHistory = new QAction(QStringLiteral("选择"), this);
    pickHistory->setObjectName(QStringLiteral("ActionCallBack_History"));
    // One action serves both history grids, so the current tab decides which dataset is tested.
    // The test must come before DoubleClicked, which goes on to read fields of the current row.
    connect(pickHistory, &QAction::triggered, this, [this] {
        // An empty history hands nothing over.
        const TDataSet* history
            = PageControl1->currentWidget() == SheetSales1 ? SalesHistory() : PurchaseHistory();
        if (history && history->Active() && !history->IsEmpty())
            DoubleClicked();
    });
    // The history lists: looked at and picked from, never changed here.
    auto makeHistory = [this, pickHistory](QWidget*& ASheet, TBaseFrameDataGrid* AFrame, const QString& AName,
                           const QString& ACaption) {
        ASheet = new QWidget;
        ASheet->setObjectName(AName);
        auto* l = new QVBoxLayout(ASheet);
        l->setContentsMargins(0, 0, 0, 0);
        AFrame->setParent(ASheet);
        // Only buttons directly on the tool bar are looked at; refresh and search stay because
        // they change no data.
        for (QToolButton* b :
            AFrame->pnlBasicToolBar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            if (b != AFrame->btnBaseRefresh && b != AFrame->btnBaseSearch)
                b->hide();
        AFrame->FAllowRightMenu = false;
        AFrame->FDoubleClickTarget = pickHistory;
        l->addWidget(AFrame);
        PageControl1->addTab(ASheet, ACaption);
    };
    frmSalesDetailGrid = new TJxcFrameSalesDetailGrid;
    frmSalesDetailGrid->setObjectName(QStringLiteral("frmSalesDetailGrid"));
    makeHistory(SheetSales1, frmSalesDetailGrid, QStringLiteral("SheetSales1"), QStringLiteral(" 销售历史 "));
    frmPurchaseDetailGrid = new TJxcFramePurchaseDetailGrid;
    frmPurchaseDetailGrid->setObjectName(QStringLiteral("frmPurchaseDetailGrid"));
    makeHistory(SheetPurchase1, frmPurchaseDetailGrid, QStringLiteral("SheetPurchase1"),
        QStringLiteral(" 采购历史 "));
    TControlHelper::SetAlign(body, alClient);
    auto* note = new QLabel(QStringLiteral("注：鼠标双击，可以连续选择多个商品"), pnlOKCancel);
    note->setObjectName(QStringLiteral("lblNote"));
    // The label is in no layout, so it needs its own position, and adjustSize to become wide
    // enough for its text.
    note->move(10, 12);
    note->adjustSize();
    // Both flags are cleared so that QDialog does not pass Enter to this button and close the
    // window while the user is still picking.
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);

    auto* pick = new QAction(QStringLiteral("选择"), this);
    pick->setObjectName(QStringLiteral("ActionCallBack_Goods"));
    connect(pick, &QAction::triggered, this, [this] { DoubleClicked(); });
    frmGoodsGrid->FDoubleClickTarget = pick;

    connect(menuAllGoods1, &QAction::triggered, this, [this] { frmGoodsGrid->LoadRecords_All(); });
    connect(menuGroupAll, &QAction::triggered, this, [this] { frmGoodsGrid->LoadRecords_All(); });
    connect(mniOrderByGoodsID, &QAction::triggered, this,
        [this] { frmGoodsGrid->LoadRecords_All_OrderByGoodsID(); });
    // The lambda captures the dialog, not the number, so the friend current at the time of the
    // click is used and not the one at construction.
    connect(mniHistoryByCustomer, &QAction::triggered, this,
        [this] { frmGoodsGrid->LoadRecords_ByFriendID_Customer(FFriendID); });
    connect(mniHistoryBySupplier, &QAction::triggered, this,
        [this] { frmGoodsGrid->LoadRecords_ByFriendID_Supplier(FFriendID); });
    // Both group actions share one handler because the group comes from the tree's selection, not
    // from the action. A result of 0 or below means there is no group to load, and the list stays
    // as it is.
    for (QAction* a : {menuGroupMod1, menuGroupMod2})
        connect(a, &QAction::triggered, this, [this] {
            const int group = frmTree->SelectedGroupID();
            if (group > 0)
                frmGoodsGrid->LoadRecords_ByGroupID(group);
        });
}

TJxcDlgSelectGoods::~TJxcDlgSelectGoods() = default;

TDataSet* TJxcDlgSelectGoods::SalesHistory() const
{
    return frmSalesDetailGrid->Query();
}

TDataSet* TJxcDlgSelectGoods::PurchaseHistory() const
{
    return frmPurchaseDetailGrid->QueryDetail();
}

// Call this before SetFriendID: without a scene, SetFriendID only stores the ID and loads nothing.
// Both history pages exist in either scene and one is merely hidden, so the frame pointers stay
// valid.
void TJxcDlgSelectGoods::Init_ForHistoryPrice_Sales()
{
    FWorkScene = TJxcDlgSelectGoods_WorkScene::wsSales;
    mniHistoryByCustomer->setVisible(true);
    PageControl1->setTabVisible(PageControl1->indexOf(SheetSales1), true);
    PageControl1->setTabVisible(PageControl1->indexOf(SheetPurchase1), false);
    frmGoodsGrid->ShowColumns_HistoryPrice();
    frmGoodsGrid->HideColumns_Weight();
}

// The purchase counterpart, with the same rule of coming before SetFriendID. Each of the two calls
// sets both tabs explicitly, so the result does not depend on which tab was visible before.
void TJxcDlgSelectGoods::Init_ForHistoryPrice_Purchase()
{
    FWorkScene = TJxcDlgSelectGoods_WorkScene::wsPurchase;
    mniHistoryBySupplier->setVisible(true);
    PageControl1->setTabVisible(PageControl1->indexOf(SheetSales1), false);
    PageControl1->setTabVisible(PageControl1->indexOf(SheetPurchase1), true);
    frmGoodsGrid->ShowColumns_HistoryPrice();
    frmGoodsGrid->HideColumns_Weight();
}

// SetFriendID calls this only when a scene is set, so the else branch there means purchase.
void TJxcDlgSelectGoods::LoadHistory()
{
    // No friend: an empty history.
    const int id = FFriendID > 0 ? FFriendID : -1;
    if (FWorkScene == TJxcDlgSelectGoods_WorkScene::wsSales)
        frmSalesDetailGrid->LoadRecords_ByFriendID(id);
    else
        frmPurchaseDetailGrid->LoadRecords_ByFriendID(id);
}

void TJxcDlgSelectGoods::SetFriendID(int AFriendID)
{
    // The same friend again would only repeat the queries, so it is skipped once a first full load
    // has been done. Until then FIsFirstShow lets the call through, even if the ID equals the
    // stored one.
    if (AFriendID == FFriendID && !FIsFirstShow)
        return;
    FFriendID = AFriendID;
    // Leaves FIsFirstShow as it was, so this early return does not count as the first load.
    if (FWorkScene == TJxcDlgSelectGoods_WorkScene::wsNone)
        return;
    if (AFriendID <= 0) {
        setWindowTitle(QStringLiteral("选择商品"));
    } else {
        // The friend list can be null; the title then ends after the dash with an empty name.
        const QString name
            = JxcFriendList() ? JxcFriendList()->GetFriendName_ByFriendID(AFriendID) : QString();
        setWindowTitle(QStringLiteral("选择商品 - %1").arg(name));
    }
    frmGoodsGrid->SetFriendID(AFriendID);
    LoadHistory();
    FIsFirstShow = false;
}

// Goes through the full record, so on a history page this is the product of the current history
// line and not the goods list's row.
int TJxcDlgSelectGoods::GetCurrentGoodsID() const
{
    return GetSelectedGoodsRecord().GoodsID;
}

// The visible page decides the source. Kind tells the receiver which one it was; DetailID and
// Price are filled only from a history line and keep the record's defaults for a pick from the
// goods list.
TJxcSelectGoodsRecord TJxcDlgSelectGoods::GetSelectedGoodsRecord() const
{
    TJxcSelectGoodsRecord r;
    const QWidget* page = PageControl1->currentWidget();
    if (page == SheetGoods) {
        r.Kind = gkGoods;
        r.GoodsID = frmGoodsGrid->CurrentGoodsID();
        return r;
    }
    // A page that is neither the goods nor the sales page is taken as the purchase history, so a
    // further tab would need its own branch here.
    const bool sales = page == SheetSales1;
    const TDataSet& ds = sales ? *SalesHistory() : *PurchaseHistory();
    r.Kind = sales ? gkSalesDetail : gkPurchaseDetail;
    // Falls back to 0, which DoubleClicked rejects, so a line without a product is not handed
    // over.
    r.GoodsID = TDataSetHelper::GetFieldAsIntegerDef(ds, QStringLiteral("GoodsID"), 0);
    r.DetailID = TDataSetHelper::GetFieldAsIntegerDef(ds, QStringLiteral("DetailID"), 0);
    r.Price = TDataSetHelper::GetFieldAsFloatDef(ds, QStringLiteral("Price"), 0);
    return r;
}

void TJxcDlgSelectGoods::DoubleClicked()
{
    const TJxcSelectGoodsRecord r = GetSelectedGoodsRecord();
    if (r.GoodsID <= 0 || !FCallBack_AddGoods)
        return;
    // The pointer refers to a local record and is valid only during the call; a receiver that
    // needs the values later must copy them. The dialog stays open, so several goods can be picked
    // in a row.
    FCallBack_AddGoods(&r);
}

void TJxcDlgSelectGoods::BuildTree()
{
    frmTree->BuildTree();
    // The fixed nodes stay open: their children are the history choices.
    if (auto* tree = frmTree->findChild<QTreeWidget*>())
        tree->expandAll();
}

void TJxcDlgSelectGoods::FormActivate()
{
    // Read before the base call, so the decision does not depend on what the base does with the
    // flag.
    const bool first = IsFirstActive;
    TBaseDlgOKCancel::FormActivate();
    if (!first)
        return;
    // Cleared so that the loading below happens once. Coming back to the window later keeps the
    // user's list, tree and window position.
    IsFirstActive = false;
    frmGoodsGrid->LoadRecords_All();
    BuildTree();
    d_select::PlaceTopRight(this);
}

// --- TJxcDlgSelectGoodsSingle ---

TJxcDlgSelectGoodsSingle::TJxcDlgSelectGoodsSingle(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectGoodsSingle"));
    setWindowTitle(QStringLiteral("选择商品"));
    resize(860, 520);
    auto* body = new QWidget(this);
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(body);
    layout->addWidget(splitter);
    // Fills pmTree and the three actions, so it has to come before frmTree->Init and the connects
    // below, which use them.
    TFrameGroupTreeMenu::BuildGoodsMenu(this, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    frmTree = new TFrameGroupTreeMenu(splitter);
    frmTree->setObjectName(QStringLiteral("frmTree"));
    frmTree->Init(gkJxcGoods, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    frmGrid = new TJxcFrameGoodsGrid(splitter);
    frmGrid->setObjectName(QStringLiteral("frmGrid"));
    frmGrid->btnStockIn->hide();
    frmGrid->btnStockOut->hide();
    frmGrid->btnCorrectStockQty->hide();
    // A double click presses OK, so it passes the same check in CheckAndSave as the button.
    frmGrid->FDoubleClickTarget = btnOK;
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 660});
    TControlHelper::SetAlign(body, alClient);
    connect(menuGroupAll, &QAction::triggered, this, [this] { frmGrid->LoadRecords_All(); });
    for (QAction* a : {menuGroupMod1, menuGroupMod2})
        connect(a, &QAction::triggered, this, [this] {
            const int group = frmTree->SelectedGroupID();
            if (group > 0)
                frmGrid->LoadRecords_ByGroupID(group);
        });
    // Loaded in the constructor and not at the first activation, because
    // TJxcDlgSelectGoodsSingle_UI::Show looks up the old product before the dialog is shown.
    frmTree->BuildTree();
    frmGrid->LoadRecords_All();
    // Opens in the goods list on the product chosen before: Enter, or a
    // scan's Enter, takes the current goods as 确定 does.
    TKeyboardHelper::SetOpeningField(frmGrid->Grid1);
}

TJxcDlgSelectGoodsSingle::~TJxcDlgSelectGoodsSingle() = default;

// Nothing is stored here; the return value only keeps OK from accepting while no product is
// current, for example in an empty list.
bool TJxcDlgSelectGoodsSingle::CheckAndSave()
{
    return frmGrid->CurrentGoodsID() > 0;
}

int TJxcDlgSelectGoodsSingle::ShowModal_GetSelectedGoodsID(bool AIsTopRight)
{
    if (AIsTopRight) {
        // The first showing centres the dialog; place it after that step.
        EnsureCreateFinished();
        d_select::PlaceTopRight(this);
    }
    // The grid still exists after exec() returns, so the choice is read from its current row.
    // Cancel gives 0, which callers must treat as no choice and not as a GoodsID.
    return exec() == QDialog::Accepted ? frmGrid->CurrentGoodsID() : 0;
}

int TJxcDlgSelectGoodsSingle_UI::Show(QWidget* AOwner, int AOldGoodsID, bool AIsTopRight)
{
    TJxcDlgSelectGoodsSingle dlg(AOwner);
    // Moves to the earlier choice if the list is open. With AOldGoodsID 0 the grid stays on the
    // row it loaded with.
    if (AOldGoodsID > 0 && dlg.frmGrid->QueryGoods()->Active())
        dlg.frmGrid->QueryGoods()->Locate(QStringLiteral("GoodsID"), AOldGoodsID);
    return dlg.ShowModal_GetSelectedGoodsID(AIsTopRight);
}

// --- TJxcFrameGoodsMemo ---

TJxcFrameGoodsMemo::TJxcFrameGoodsMemo(QWidget* AParent)
    : TFrame(AParent)
{
    setObjectName(QStringLiteral("JxcFrameGoodsMemo"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    btnModify = new QToolButton(this);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->setText(QStringLiteral("修改"));
    btnModify->setAutoRaise(true);
    bar->addWidget(btnModify);
    bar->addStretch(1);
    layout->addLayout(bar);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // The text is for display only; changes go through btnModify and the goods dialog, after which
    // the text is built anew.
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    connect(btnModify, &QToolButton::clicked, this, &TJxcFrameGoodsMemo::ActionBasic_Modify);
}

// Builds the text from the goods list in memory. If that list does not exist or does not hold the
// ID, the result is an empty string and the memo shows blank.
QString TJxcFrameGoodsMemo::MakeMemoText(int AGoodsID)
{
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!g)
        return QString();
    QStringList l;
    l << QStringLiteral("商品名称：%1").arg(g->GoodsName);
    const QList<QPair<QString, QString>> specs = {{QStringLiteral("规    格"), g->GoodsSpec1},
        {QStringLiteral("型    号"), g->GoodsSpec2}, {QStringLiteral("品    牌"), g->GoodsSpec3},
        {QStringLiteral("尺    码"), g->GoodsSpec4}, {QStringLiteral("颜    色"), g->GoodsSpec5},
        {QStringLiteral("货    号"), g->GoodsNo}, {QStringLiteral("条    码"), g->BarCode}};
    for (const auto& s : specs)
        l << QStringLiteral("%1：%2").arg(QString(s.first).remove(QLatin1Char(' ')), s.second);
    l << QString();
    l << QStringLiteral("商品唯一编号：%1").arg(g->GoodsIDString());
    l << QStringLiteral("商品所属分组：%1")
             .arg(GroupList() ? GroupList()->GetGroupName_ByGroupID(g->GroupID) : QString());
    l << QStringLiteral("商品单位名称：%1").arg(g->GoodsUnit);
    l << QString();
    l << QStringLiteral("销售价：%1").arg(TJxcDecimal::Text2To5(g->SalesPrice));
    l << QStringLiteral("成本价：%1").arg(TJxcDecimal::Text2To5(g->CostPrice));
    l << QString();
    l << QStringLiteral("当前库存：%1").arg(TQtyUtils::FormatG(g->StockQty));
    l << QStringLiteral("库存下限：%1").arg(int(g->LowerLimit));
    l << QString();
    l << QStringLiteral("包装数量：%1").arg(g->PackageInfoString());
    l << QString();
    // The remark starts on its own line because it may have several. The empty last entry makes
    // join end the text with a line break.
    l << QStringLiteral("备注信息：") << g->Remark << QString();
    return l.join(QLatin1Char('\n'));
}

void TJxcFrameGoodsMemo::Display_ByGoodsID(int AGoodsID)
{
    // Kept even if the product is not found, since ActionBasic_Modify opens the dialog with this
    // ID.
    FGoodsID = AGoodsID;
    Memo1->clear();
    Memo1->setPlainText(MakeMemoText(AGoodsID));
}

void TJxcFrameGoodsMemo::ActionBasic_Modify()
{
    // Stops when no product is shown or the edit was not saved; the text then stays and
    // OnAfterModify is not called.
    if (FGoodsID <= 0 || !TJxcDlgGoods_UI::Show_ForModify(window(), FGoodsID))
        return;
    // The memo is refreshed before the callback, so the owner's handler already finds the new
    // text. OnAfterModify is optional and is tested before the call.
    Display_ByGoodsID(FGoodsID);
    if (OnAfterModify)
        OnAfterModify();
}
