/*
 * Builds the production tab and keeps its lists in step. An action of pmTree chooses which orders
 * frmMain loads, and AfterMainScroll then fills the three detail grids from the current order's
 * ID. The list's scroll timer reaches the same method through FAfterMainScroll, so moving to
 * another order and changing the filter end in one place. The menu has to be complete before the
 * first activation, when frmTree builds its nodes from it. Register adds the tab and two page
 * builders, each of which returns a loaded grid or null.
 */
#include "inventory/stock_reports/screens/JxcFormProduction.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/stock_reports/screens/JxcFrameProductionGrid.h"
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"
#include "ui/FrameEditGrid.h"
#include "ui/ModuleTable.h"
#include "utils/system/EventDelayTimer.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>

PP_REGISTER_CLASS(TJxcFormProduction);

namespace jxcformproduction_detail {

// The menu owns the action it creates, so the menuAll_ and menuState_ pointers stay valid as long
// as pmTree lives.
QAction* Item(QMenu* AMenu, const char* AName, const QString& ACaption)
{
    QAction* a = AMenu->addAction(ACaption);
    a->setObjectName(QLatin1String(AName));
    return a;
}

// Two tabs share one grid class, so the same GoodsName column is titled per tab: materials on one,
// products on the other. A grid without that column is left as it is.
void TitleGoodsName(TJxcFrameStockChangeGrid* AFrame, const QString& ACaption)
{
    if (TColumnEh* c = AFrame->Grid1->FieldColumn(QStringLiteral("GoodsName"))) {
        c->Title.Caption = ACaption;
        c->Changed();
    }
}

} // namespace jxcformproduction_detail

namespace d_formprod = jxcformproduction_detail;

TJxcFormProduction::TJxcFormProduction(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormProduction"));
    setWindowTitle(QStringLiteral("组装生产"));
    pmTree = new QMenu(this);
    // Source of the filter tree: frmTree receives this menu through FMenu, and triggering one of
    // its actions is what runs a filter.
    pmTree->setObjectName(QStringLiteral("pmTree"));
    QMenu* all = pmTree->addMenu(QStringLiteral("全部生产单"));
    all->setObjectName(QStringLiteral("menuAll"));
    menuAll_Today = d_formprod::Item(all, "menuAll_Today", QStringLiteral("今天"));
    menuAll_Yesterday = d_formprod::Item(all, "menuAll_Yesterday", QStringLiteral("昨天"));
    menuAll_10Days = d_formprod::Item(all, "menuAll_10Days", QStringLiteral("最近10天"));
    menuAll_30Days = d_formprod::Item(all, "menuAll_30Days", QStringLiteral("最近30天"));
    menuAll_OtherDays = d_formprod::Item(all, "menuAll_OtherDays", QStringLiteral("其它时段"));
    menuAll_All = d_formprod::Item(all, "menuAll_All", QStringLiteral("全部"));
    QMenu* state = pmTree->addMenu(QStringLiteral("生产状态"));
    state->setObjectName(QStringLiteral("menuState"));
    menuState_Preparing = d_formprod::Item(state, "menuState_Preparing", QStringLiteral("未生产"));
    menuState_Producing = d_formprod::Item(state, "menuState_Producing", QStringLiteral("正在生产"));
    menuState_Finish = d_formprod::Item(state, "menuState_Finish", QStringLiteral("完成生产"));

    auto* splitter = new QSplitter(this);
    frmTree = new TFrameGeneralMenuTree(splitter);
    frmTree->setObjectName(QStringLiteral("frmTree"));
    frmTree->FMenu = pmTree;
    splitter->addWidget(frmTree);
    auto* right = new QSplitter(Qt::Vertical, splitter);
    frmMain = new TJxcFrameProductionGrid(right);
    frmMain->setObjectName(QStringLiteral("frmMain"));
    TJxcMasterDetailEditorUtils::SetMasterToolbar(frmMain->pnlBasicToolBar);
    right->addWidget(frmMain);
    PageControlDetails = new QTabWidget(right);
    PageControlDetails->setObjectName(QStringLiteral("PageControlDetails"));
    frmDetail = new TJxcFrameProductionDetailGrid(PageControlDetails);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    frmMaterialOut = new TJxcFrameStockChangeGrid(PageControlDetails);
    frmMaterialOut->setObjectName(QStringLiteral("frmMaterialOut"));
    frmProductIn = new TJxcFrameStockChangeGrid(PageControlDetails);
    frmProductIn->setObjectName(QStringLiteral("frmProductIn"));
    PageControlDetails->addTab(frmDetail, QStringLiteral("所需物料清单"));
    PageControlDetails->addTab(frmMaterialOut, QStringLiteral("物料出库记录"));
    PageControlDetails->addTab(frmProductIn, QStringLiteral("成品入库记录"));
    // Hidden by index, so 1 and 2 depend on the order of the addTab calls above. AfterMainScroll
    // still loads the grids behind both tabs.
    PageControlDetails->setTabVisible(1, false);
    PageControlDetails->setTabVisible(2, false);
    PageControlDetails->setCurrentIndex(0);
    right->addWidget(PageControlDetails);
    right->setSizes({400, 250});
    splitter->addWidget(right);
    // Extra width goes to the right side (index 1), while the tree keeps its own.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({160, 800});
    TControlHelper::SetAlign(splitter, alClient);

    // The timer takes an action rather than a callback, so the reload is wrapped in one.
    FAfterMainScroll = new QAction(this);
    connect(FAfterMainScroll, &QAction::triggered, this, [this] { AfterMainScroll(); });
    frmMain->FAfterScrollTimer->FAction = FAfterMainScroll;
    // The action itself is handed to the loader to tell the period, so each lambda captures its
    // own pointer by value. The details are reloaded directly after the list, without waiting for
    // the scroll timer.
    for (QAction* a : {menuAll_Today, menuAll_Yesterday, menuAll_10Days, menuAll_30Days, menuAll_OtherDays})
        connect(a, &QAction::triggered, this, [this, a] {
            frmMain->CloseDataSetAndDelay100ms();
            frmMain->LoadRecords_ByDateRange(a);
            AfterMainScroll();
        });
    connect(menuAll_All, &QAction::triggered, this, [this] {
        frmMain->CloseDataSetAndDelay100ms();
        frmMain->LoadRecords_All();
        AfterMainScroll();
    });
    // The numbers go to LoadRecords_ByProductState unchanged: 0 for 未生产, 1 for 正在生产, 2 for 完成生产.
    // The array is gone once the constructor ends, so each lambda keeps a copy of its number.
    const QPair<QAction*, int> states[]
        = {{menuState_Preparing, 0}, {menuState_Producing, 1}, {menuState_Finish, 2}};
    for (const auto& [a, s] : states)
        connect(a, &QAction::triggered, this, [this, s = s] {
            frmMain->CloseDataSetAndDelay100ms();
            frmMain->LoadRecords_ByProductState(s);
            AfterMainScroll();
        });
}

TJxcFormProduction::~TJxcFormProduction() = default;

// Runs from the scroll timer and from every filter. A negative ID is raised to 0: -1 becomes 0,
// while 57 stays 57, and all three grids get the same value.
void TJxcFormProduction::AfterMainScroll()
{
    // No current order: every list shows an empty result.
    const int id = qMax(0, frmMain->CurrentID());
    frmDetail->LoadRecords_ByProductionID(id);
    frmMaterialOut->LoadRecords_MaterialStockOut_ByProductionID(id);
    frmProductIn->LoadRecords_ProductStockIn_ByProductionID(id);
    // Set after the loads on each pass, so the titles apply to the columns the grids have by then.
    d_formprod::TitleGoodsName(frmMaterialOut, QStringLiteral("物料名称"));
    d_formprod::TitleGoodsName(frmProductIn, QStringLiteral("产品名称"));
}

// Showing the form also runs the activation; IsFirstActive keeps the initial load from happening
// twice.
void TJxcFormProduction::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

// The base handler runs on every activation, the rest only once. The flag is cleared before the
// load, so an activation arriving during it returns early. The tree must be built before a node
// can be selected, and the trigger then loads the last 10 days with their details.
void TJxcFormProduction::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmTree->BuildTree();
    frmTree->SetSelectedMenuItem(menuAll_10Days);
    menuAll_10Days->trigger();
}

// The pages are keyed by class name as plain text, so renaming a grid class does not change its
// key.
void TJxcProductionScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormProduction>(TTabModuleID::tmJxcProduction);
    TJxcBusinessRecordsPages::Register(QStringLiteral("TJxcFrameProductionGrid"),
        [](QWidget* AParent, TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs) -> QWidget* {
            // Each builder serves a single kind of load and answers null to the others. AArgs.ID
            // is a goods ID here and a production ID in the second builder.
            if (ALoad != TJxcRecordsLoad::ByGoodsID)
                return nullptr;
            auto* f = new TJxcFrameProductionGrid(AParent);
            // The goods' orders only: the list's own tools stay out of the way.
            f->HideToolButtons_HoldToolsBox();
            if (f->LoadRecords_ByGoodsID(AArgs.ID))
                return f;
            // The grid was created as a child of AParent, so after a failed load it has to be
            // deleted or it would remain there unused.
            delete f;
            return nullptr;
        });
    TJxcBusinessRecordsPages::Register(QStringLiteral("TJxcFrameProductionDetailGrid"),
        [](QWidget* AParent, TJxcRecordsLoad ALoad, const TJxcRecordsArgs& AArgs) -> QWidget* {
            if (ALoad != TJxcRecordsLoad::ByProductionID)
                return nullptr;
            auto* f = new TJxcFrameProductionDetailGrid(AParent);
            if (f->LoadRecords_ByProductionID(AArgs.ID))
                return f;
            delete f;
            return nullptr;
        });
}
