/*
 * Builds the goods tab: the group tree chooses which goods frmMain lists, and AfterMainScroll
 * loads the record grids below for the current goods. The list's scroll timer triggers
 * FAfterMainScroll, and the group filters leave the details to that path; only the first
 * activation calls AfterMainScroll directly. The purchase permission is asked when the tabs are
 * built and again at each reload.
 */
#include "inventory/stock_reports/screens/JxcFormStock.h"

#include "app/Employee.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/model/Group.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

PP_REGISTER_CLASS(TJxcFormStock);

TJxcFormStock::TJxcFormStock(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormStock"));
    setWindowTitle(QStringLiteral("商品"));
    // Sets pmTree and the three actions, which are null until then, so it has to come before Init
    // and the connections below.
    TFrameGroupTreeMenu::BuildGoodsMenu(this, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    auto* splitter = new QSplitter(this);
    frmGroupTree = new TFrameGroupTreeMenu(splitter);
    frmGroupTree->setObjectName(QStringLiteral("frmGroupTree"));
    frmGroupTree->Init(gkJxcGoods, pmTree, menuGroupAll, menuGroupMod1, menuGroupMod2);
    splitter->addWidget(frmGroupTree);
    auto* right = new QSplitter(Qt::Vertical, splitter);
    frmMain = new TJxcFrameGoodsGrid(right);
    frmMain->setObjectName(QStringLiteral("frmMain"));
    right->addWidget(frmMain);
    PageControlDetails = new QTabWidget(right);
    PageControlDetails->setObjectName(QStringLiteral("PageControlDetails"));
    // Created even without the purchase permission, so the pointer is never null after
    // construction. In that case it stays a hidden child without a tab, and 销售记录 takes index 0.
    frmPurchaseDetail = new TJxcFramePurchaseDetailGrid(PageControlDetails);
    frmPurchaseDetail->setObjectName(QStringLiteral("frmPurchaseDetail"));
    frmSalesDetail = new TJxcFrameSalesDetailGrid(PageControlDetails);
    frmSalesDetail->setObjectName(QStringLiteral("frmSalesDetail"));
    frmStockChange = new TJxcFrameStockChangeGrid(PageControlDetails);
    frmStockChange->setObjectName(QStringLiteral("frmStockChange"));
    // Purchases stay out of sight of an employee who may not see them.
    if (TEmployeePermissionUI::AllowShowPurchase())
        PageControlDetails->addTab(frmPurchaseDetail, QStringLiteral("采购记录"));
    else
        frmPurchaseDetail->hide();
    PageControlDetails->addTab(frmSalesDetail, QStringLiteral("销售记录"));
    PageControlDetails->addTab(frmStockChange, QStringLiteral("库存变动"));
    PageControlDetails->setCurrentIndex(0);
    right->addWidget(PageControlDetails);
    right->setSizes({400, 250});
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 800});
    TControlHelper::SetAlign(splitter, alClient);

    FAfterMainScroll = new QAction(this);
    connect(FAfterMainScroll, &QAction::triggered, this, [this] { AfterMainScroll(); });
    frmMain->FAfterScrollTimer->FAction = FAfterMainScroll;
    connect(menuGroupAll, &QAction::triggered, this, [this] {
        frmMain->CloseDataSetAndDelay100ms();
        frmMain->LoadRecords_All();
    });
    // Both actions share one handler because the group comes from the tree's selection, not from
    // the action. With no group selected (0 or less) it returns before closing the list, which
    // keeps its goods.
    for (QAction* a : {menuGroupMod1, menuGroupMod2})
        connect(a, &QAction::triggered, this, [this] {
            const int group = frmGroupTree->SelectedGroupID();
            if (group <= 0)
                return;
            frmMain->CloseDataSetAndDelay100ms();
            frmMain->LoadRecords_ByGroupID(group);
        });
}

TJxcFormStock::~TJxcFormStock() = default;

// A negative ID becomes 0, so -1 gives 0 and 12 stays 12. The permission check spares loading
// purchases into a grid that has no tab.
void TJxcFormStock::AfterMainScroll()
{
    // No current goods: every list shows an empty result.
    const int goodsID = qMax(0, frmMain->CurrentGoodsID());
    if (TEmployeePermissionUI::AllowShowPurchase())
        frmPurchaseDetail->LoadRecords_ByGoodsID(goodsID);
    frmSalesDetail->LoadRecords_ByGoodsID(goodsID);
    frmStockChange->LoadRecords_ByGoodsID(goodsID);
}

// Showing the form also runs the activation; whichever comes first does the initial load.
void TJxcFormStock::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

// Past the flag this runs once. The goods are loaded before AfterMainScroll, which needs a current
// row to read the ID from; calling it directly fills the details without waiting for the timer.
void TJxcFormStock::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmMain->LoadRecords_All();
    frmGroupTree->BuildTree();
    AfterMainScroll();
}
