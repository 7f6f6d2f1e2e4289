/*
 * Shows the goods list with its group tree as a modal dialog, either as a plain goods list or as a
 * stock view with detail pages. The constructor builds the widgets for both uses, Init then picks
 * one, and the first showing loads the tree and the list. In the stock view the list's scroll
 * timer leads to AfterMainScroll, which loads each page by the current goods ID. Edits made in the
 * pages return through AfterDetailModify, which reopens the list. When the dialog closes, the
 * shared goods cache is refreshed.
 */
#include "inventory/stock_reports/screens/JxcFormGoods.h"

#include "app/Employee.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"
#include "ui/DataFrameBase.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxcformgoods_detail {

// The production list is known here only by this name, so the screen needs no header of it. The
// same key serves the test for the tab and the creation of the list.
const QString kProductionGrid = QStringLiteral("TJxcFrameProductionGrid");

} // namespace jxcformgoods_detail

// Init must follow before the window is shown: the title, the size, the visible parts and the
// scroll action are set there.
TJxcFormGoods::TJxcFormGoods(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormGoods"));
    setWindowFlags(windowFlags() | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint);
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* btnRefreshGroup = new QPushButton(QStringLiteral("刷新分组"), left);
    btnRefreshGroup->setObjectName(QStringLiteral("btnRefreshGroup"));
    leftLayout->addWidget(btnRefreshGroup);
    // Supplies the menu and the three actions, so it has to run before the tree's Init and the
    // connections further down use them.
    TFrameGroupTreeMenu::BuildGoodsMenu(this, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    frmLeftGroup = new TFrameGroupTreeMenu(left);
    frmLeftGroup->setObjectName(QStringLiteral("frmLeftGroup"));
    frmLeftGroup->Init(gkJxcGoods, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    leftLayout->addWidget(frmLeftGroup, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    FRightSplitter = new QSplitter(Qt::Vertical, splitter);
    frmMaster = new TJxcFrameGoodsGrid(FRightSplitter);
    frmMaster->setObjectName(QStringLiteral("frmMaster"));
    FRightSplitter->addWidget(frmMaster);
    // A row dragged onto a group node moves into that group (the list
    // starts the drag; the tree takes it only from this list).
    frmLeftGroup->SetAllowDragDBGrid(frmMaster->Grid1);

    PageControlDetails = new QTabWidget(FRightSplitter);
    PageControlDetails->setObjectName(QStringLiteral("PageControlDetails"));
    frmGoodsMemo = new TJxcFrameGoodsMemo(PageControlDetails);
    frmGoodsMemo->setObjectName(QStringLiteral("frmGoodsMemo"));
    PageControlDetails->addTab(frmGoodsMemo, QStringLiteral("商品信息"));
    frmPurchaseDetail = new TJxcFramePurchaseDetailGrid(PageControlDetails);
    frmPurchaseDetail->setObjectName(QStringLiteral("frmPurchaseDetail"));
    PageControlDetails->addTab(frmPurchaseDetail, QStringLiteral("采购记录"));
    frmSalesDetail = new TJxcFrameSalesDetailGrid(PageControlDetails);
    frmSalesDetail->setObjectName(QStringLiteral("frmSalesDetail"));
    PageControlDetails->addTab(frmSalesDetail, QStringLiteral("销售记录"));
    // The tab starts as an empty widget and is filled by LoadProduction. With this page the order
    // is memo 0, purchases 1, sales 2, production 3, stock changes 4, so FProductionTab is 3.
    // Hiding a tab does not shift the indexes, but inserting a page before this one later would
    // make the stored number wrong.
    if (TJxcBusinessRecordsPages::IsRegistered(jxcformgoods_detail::kProductionGrid))
        FProductionTab
            = PageControlDetails->addTab(new QWidget(PageControlDetails), QStringLiteral("生产记录"));
    frmStockChange = new TJxcFrameStockChangeGrid(PageControlDetails);
    frmStockChange->setObjectName(QStringLiteral("frmStockChange"));
    PageControlDetails->addTab(frmStockChange, QStringLiteral("库存变动"));
    FRightSplitter->addWidget(PageControlDetails);
    FRightSplitter->setSizes({400, 250});
    splitter->addWidget(FRightSplitter);
    // Extra width goes to the right side when the window grows; the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    TControlHelper::SetAlign(splitter, alClient);

    FAfterMainScroll = new QAction(this);
    connect(FAfterMainScroll, &QAction::triggered, this, [this] { AfterMainScroll(); });
    FAfterDetailModify = new QAction(this);
    connect(FAfterDetailModify, &QAction::triggered, this, [this] { AfterDetailModify(); });
    // The memo reports through a callback and the lists through an action, but both end in
    // AfterDetailModify. The production list is missing here because it is made anew for each
    // goods and gets the action then.
    frmGoodsMemo->OnAfterModify = [this] { AfterDetailModify(); };
    frmPurchaseDetail->FAction_AfterModify = FAfterDetailModify;
    frmSalesDetail->FAction_AfterModify = FAfterDetailModify;
    frmStockChange->FAction_AfterModify = FAfterDetailModify;

    connect(btnRefreshGroup, &QPushButton::clicked, this, [this] { frmLeftGroup->BuildTree(); });
    connect(menuGroupAll, &QAction::triggered, this, [this] {
        frmMaster->CloseDataSetAndDelay100ms();
        frmMaster->LoadRecords_All();
    });
    // Both group actions share one handler, since the group comes from the tree's selection and
    // not from the action. An ID of 0 or below leaves the current rows in place.
    for (QAction* a : {menuGroupMod1, menuGroupMod2})
        connect(a, &QAction::triggered, this, [this] {
            const int group = frmLeftGroup->SelectedGroupID();
            if (group <= 0)
                return;
            frmMaster->CloseDataSetAndDelay100ms();
            frmMaster->LoadRecords_ByGroupID(group);
        });
}

TJxcFormGoods::~TJxcFormGoods() = default;

// Meant to be called once per window: it only hides parts for kdGoods and does not show them again
// for kdStock.
void TJxcFormGoods::Init(T_Kind AKind)
{
    FKind = AKind;
    frmMaster->ShowToolButton_btnBaseClose();
    if (AKind == kdGoods) {
        setWindowTitle(QStringLiteral("商品信息"));
        PageControlDetails->hide();
        frmMaster->btnStockIn->hide();
        frmMaster->btnStockOut->hide();
        frmMaster->btnCorrectStockQty->hide();
        resize(1000, 600);
    } else {
        setWindowTitle(QStringLiteral("商品库存"));
        // Purchases stay out of sight of an employee who may not see them.
        PageControlDetails->setTabVisible(
            PageControlDetails->indexOf(frmPurchaseDetail), TEmployeePermissionUI::AllowShowPurchase());
        // Selects the first tab still visible, so the window does not open on a page that was just
        // hidden.
        for (int i = 0; i < PageControlDetails->count(); ++i) {
            if (PageControlDetails->isTabVisible(i)) {
                PageControlDetails->setCurrentIndex(i);
                break;
            }
        }
        // Connected for the stock view only; in the goods view the pages are hidden and need no
        // loading.
        frmMaster->FAfterScrollTimer->FAction = FAfterMainScroll;
        resize(1200, 700);
    }
    // Must follow resize, because rect() has to hold the new size. On a free area of 1920 x 1040
    // starting at 0,0 the centre is 959,519; a 1200 x 700 window has its centre at 599,349, so it
    // moves to 360,170.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TJxcFormGoods::AfterMainScroll()
{
    // FormActivate calls this method for both kinds, so the goods view has to be turned away here.
    if (FKind != kdStock)
        return;
    // No current goods: the memo is emptied and every list shows an empty result.
    const int goodsID = qMax(0, frmMaster->CurrentGoodsID());
    frmGoodsMemo->Display_ByGoodsID(goodsID);
    // The permission is tested again because hiding the tab alone would not stop the purchase
    // records from being read.
    if (TEmployeePermissionUI::AllowShowPurchase())
        frmPurchaseDetail->LoadRecords_ByGoodsID(goodsID);
    frmSalesDetail->LoadRecords_ByGoodsID(goodsID);
    LoadProduction(goodsID);
    frmStockChange->LoadRecords_ByGoodsID(goodsID);
}

// Swaps the page for one holding the given goods while keeping its place among the tabs. A
// negative index means the constructor made no such tab.
void TJxcFormGoods::LoadProduction(int AGoodsID)
{
    if (FProductionTab < 0)
        return;
    // The production library makes its list loaded for one goods: a new
    // list replaces the page's old one.
    QWidget* made = TJxcBusinessRecordsPages::Create(
        jxcformgoods_detail::kProductionGrid, PageControlDetails, TJxcRecordsLoad::ByGoodsID, {AGoodsID, {}});
    // An empty widget stands in when no list was made, so the tab keeps its index and the previous
    // goods' records disappear.
    if (!made)
        made = new QWidget(PageControlDetails);
    // The cast gives null for the empty widget, which has neither tool buttons nor a modify
    // action.
    if (auto* frame = qobject_cast<TBaseFrameDataControl*>(made)) {
        frame->HideToolButtons_HoldToolsBox();
        frame->FAction_AfterModify = FAfterDetailModify;
    }
    // Read before the removal, as removing the current tab makes another one current. The
    // selection is put back after the insertion.
    const bool current = PageControlDetails->currentIndex() == FProductionTab;
    QWidget* old = PageControlDetails->widget(FProductionTab);
    // Taking out tab 3 moves stock changes from 4 to 3, and inserting at 3 pushes it back to 4.
    // removeTab does not delete the page, so the old widget is deleted separately below.
    PageControlDetails->removeTab(FProductionTab);
    PageControlDetails->insertTab(FProductionTab, made, QStringLiteral("生产记录"));
    if (current)
        PageControlDetails->setCurrentIndex(FProductionTab);
    frmProduction = made;
    // Deletion waits for the event loop, because the old list may itself have started the reload
    // and still be running its own code.
    if (old)
        old->deleteLater();
}

void TJxcFormGoods::AfterDetailModify()
{
    frmMaster->Sub_Reopen_SortRecord_LocateOld();
}

// Triggers the first load on showing; a later activation finds IsFirstActive cleared and loads
// nothing.
void TJxcFormGoods::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormGoods::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmLeftGroup->BuildTree();
    frmMaster->LoadRecords_All();
    // Fills the pages for the first row directly, without waiting for the scroll timer.
    AfterMainScroll();
}

namespace jxcformgoods_detail {

// exec() blocks until the dialog closes, and the inner block then destroys the form with its lists
// before the cache is refreshed. The cache is refreshed whichever way the dialog was closed, since
// edits are stored while it is open and do not depend on its result.
void ShowModal(QWidget* AOwner, TJxcFormGoods::T_Kind AKind)
{
    {
        TJxcFormGoods form(AOwner);
        // A module tab deletes itself on close; this one lives on the stack.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.Init(AKind);
        form.exec();
    }
    // Every other screen sees the goods as stored now: this window's
    // changes and those other workstations made meanwhile. A cache still
    // waiting for its first use is read fresh by that use.
    if (TJxcGoodsList* cache = JxcGoodsListSlot())
        cache->Refresh_All();
}

} // namespace jxcformgoods_detail

void TJxcFormGoods_UI::ShowForGoods(QWidget* AOwner)
{
    jxcformgoods_detail::ShowModal(AOwner, TJxcFormGoods::kdGoods);
}

void TJxcFormGoods_UI::ShowForStock(QWidget* AOwner)
{
    jxcformgoods_detail::ShowModal(AOwner, TJxcFormGoods::kdStock);
}
