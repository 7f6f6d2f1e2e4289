#include "inventory/documents/screens/JxcFormPurchase.h"

#include "app/Employee.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcFormSalesParts.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

PP_REGISTER_CLASS(TJxcFormPurchase);

TJxcFormPurchase::TJxcFormPurchase(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormPurchase"));
    setWindowTitle(QStringLiteral("采购单"));

    const TJxcFormSalesParts::TTreeListLayout parts = TJxcFormSalesParts::BuildTreeListLayout(this);
    layoutLeft = parts.Left;
    layoutRight = parts.Right;
    btnRefreshGroup = parts.RefreshButton;

    BuildMenus();
    frmTree = TFrameGeneralMenuTreeFactory::CreateAt(layoutLeft, PopupMenu_LeftTree);

    frmMaster = new TJxcFramePurchaseGrid(layoutRight);
    TControlHelper::SetAlign(frmMaster, alClient);
    frmMaster->SetFMaster(nullptr);
    frmMaster->SetBasicToolbar_AsMaster();

    TLayoutUtils::SetFormStyle_Jxc(this);
    parts.Splitter->setSizes({180, 800});

    connect(btnRefreshGroup, &QPushButton::clicked, this, [this] {
        QAction* selected = frmTree->SelectedMenuItem();
        frmTree->RebuildTree();
        DisplayChoiceNodes();
        frmTree->SetSelectedMenuItem(selected);
    });
}

TJxcFormPurchase::~TJxcFormPurchase() = default;

void TJxcFormPurchase::BuildMenus()
{
    const auto AddItem = [](QMenu* AMenu, const char* AName, const QString& ACaption, bool AVisible = true) {
        return TJxcFormSalesParts::AddItem(AMenu, AName, ACaption, AVisible);
    };
    PopupMenu_LeftTree = new QMenu(this);
    PopupMenu_LeftTree->setObjectName(QStringLiteral("PopupMenu_LeftTree"));

    QMenu* all = PopupMenu_LeftTree->addMenu(QStringLiteral("全部采购单"));
    menuAllDays = all->menuAction();
    menuAllDays->setObjectName(QStringLiteral("menuAllDays"));
    menuCreationDateTime_Today = AddItem(all, "menuCreationDateTime_Today", QStringLiteral("今天采购"));
    menuCreationDateTime_Yesterday
        = AddItem(all, "menuCreationDateTime_Yesterday", QStringLiteral("昨天采购"));
    menuCreationDateTime_10Days = AddItem(all, "menuCreationDateTime_10Days", QStringLiteral("最近10天"));
    menuCreationDateTime_30Days = AddItem(all, "menuCreationDateTime_30Days", QStringLiteral("最近30天"));
    menuCreationDateTime_ThisMonth
        = AddItem(all, "menuCreationDateTime_ThisMonth", QStringLiteral("本月采购"), false);
    menuCreationDateTime_PreMonth
        = AddItem(all, "menuCreationDateTime_PreMonth", QStringLiteral("上月采购"), false);
    menuCreationDateTime_OtherDays
        = AddItem(all, "menuCreationDateTime_OtherDays", QStringLiteral("其它时段"));
    menuCreationDateTime_AllDays = AddItem(all, "menuCreationDateTime_AllDays", QStringLiteral("全部"));
    connect(menuAllDays, &QAction::triggered, this,
        [this] { Load([this] { return frmMaster->LoadRecords_All(); }); });
    for (QAction* a : {menuCreationDateTime_Today, menuCreationDateTime_Yesterday,
             menuCreationDateTime_10Days, menuCreationDateTime_30Days, menuCreationDateTime_ThisMonth,
             menuCreationDateTime_PreMonth, menuCreationDateTime_OtherDays, menuCreationDateTime_AllDays})
        connect(a, &QAction::triggered, this, [this, a] { DateItemClick(a); });

    QMenu* states = PopupMenu_LeftTree->addMenu(QStringLiteral("状态"));
    menuPaymentState0 = AddItem(states, "menuPaymentState0", QStringLiteral("未付款"));
    menuStockInState0 = AddItem(states, "menuStockInState0", QStringLiteral("未入库"));
    menuInvoiceState0 = AddItem(states, "menuInvoiceState0", QStringLiteral("未收票"));
    menuPaymentState1 = AddItem(states, "menuPaymentState1", QStringLiteral("√已付款"));
    menuStockInState1 = AddItem(states, "menuStockInState1", QStringLiteral("√已入库"));
    menuInvoiceState1 = AddItem(states, "menuInvoiceState1", QStringLiteral("√已收票"));
    using F = TJxcFramePurchaseGrid;
    const struct {
        QAction* Item;
        bool (F::*Load)(bool);
        bool Value;
    } stateLoads[] = {
        {menuPaymentState0, &F::LoadRecords_ByPaymentState, false},
        {menuStockInState0, &F::LoadRecords_ByStockInState, false},
        {menuInvoiceState0, &F::LoadRecords_ByInvoiceState, false},
        {menuPaymentState1, &F::LoadRecords_ByPaymentState, true},
        {menuStockInState1, &F::LoadRecords_ByStockInState, true},
        {menuInvoiceState1, &F::LoadRecords_ByInvoiceState, true},
    };
    for (const auto& s : stateLoads)
        connect(s.Item, &QAction::triggered, this,
            [this, s] { Load([this, s] { return (frmMaster->*s.Load)(s.Value); }); });

    QMenu* other = PopupMenu_LeftTree->addMenu(QStringLiteral("其它"));
    menuSelectTransactionMode = AddItem(other, "menuSelectTransactionMode", QStringLiteral("收款方式"));
    menuSelectLogisticsName = AddItem(other, "menuSelectLogisticsName", QStringLiteral("物流公司"));
    menuSelectFriend = AddItem(other, "menuSelectFriend", QStringLiteral("供应商"));

    PopupMenuTransactionMode = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuTransactionMode"),
        QStringLiteral("popTransactionMode"), QStringLiteral("popPaymentMethodAll"), QString());
    PopupMenuLogisticsName = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuLogisticsName"),
        QStringLiteral("popLogisticsName"), QStringLiteral("popLogisticsNameAll"), QString());
    PopupMenuFriend = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuFriend"), QStringLiteral("popFriend"),
        QString(), QString(), QStringLiteral("popOtherFriend"), QStringLiteral("其它供应商..."));
    for (TJxcChoiceKind kind : {ckTransactionMode, ckLogisticsName}) {
        TJxcChoiceMenu* m = kind == ckTransactionMode ? PopupMenuTransactionMode : PopupMenuLogisticsName;
        m->OnEntry = [this, kind](const TJxcChoiceEntry& AEntry) { Choose(kind, AEntry); };
        connect(m->All, &QAction::triggered, this, [this, kind] {
            Load([this] { return frmMaster->LoadRecords_All(); });
            FLastSelect.SetText(kind, TLastSelect::SELECT_ALL);
            DisplayChoiceNodes();
        });
        connect(NodeItemOf(kind), &QAction::triggered, this, [this, kind, m] {
            m->PopupAtCursor(TJxcFormSalesChoices::TextPopup(
                TJxcFormSalesChoices::PurchaseValues(kind), FLastSelect, kind));
        });
    }
    PopupMenuFriend->OnEntry = [this](const TJxcChoiceEntry& AEntry) { Choose(ckFriend, AEntry); };
    connect(PopupMenuFriend->Other, &QAction::triggered, this, &TJxcFormPurchase::Sub_OtherFriend);
    connect(menuSelectFriend, &QAction::triggered, this, [this] {
        PopupMenuFriend->PopupAtCursor(
            TJxcFormSalesChoices::PurchaseFriendPopup(frmMaster->CurrentFriendID(), FLastSelect));
    });

    QMenu* stat = PopupMenu_LeftTree->addMenu(QStringLiteral("统计"));
    menuStat_PurchaseSummaryByYear
        = AddItem(stat, "menuStat_PurchaseSummaryByYear", QStringLiteral("采购统计(按年)"));
    menuStat_PurchaseSummaryByMonth
        = AddItem(stat, "menuStat_PurchaseSummaryByMonth", QStringLiteral("采购统计(按月)"));
    menuStat_PurchaseSummaryByDay
        = AddItem(stat, "menuStat_PurchaseSummaryByDay", QStringLiteral("采购统计(按日)"));
    menuStat_PurchaseSummaryByFriend
        = AddItem(stat, "menuStat_PurchaseSummaryByFriend", QStringLiteral("采购统计(按供应商)"));
    using B = TBusinessModules;
    const struct {
        QAction* Item;
        void (*Opener)();
    } stats[] = {
        {menuStat_PurchaseSummaryByYear, &B::Show_Stat_PurchaseSummaryByYear},
        {menuStat_PurchaseSummaryByMonth, &B::Show_Stat_PurchaseSummaryByMonth},
        {menuStat_PurchaseSummaryByDay, &B::Show_Stat_PurchaseSummaryByDay},
        {menuStat_PurchaseSummaryByFriend, &B::Show_Stat_PurchaseSummaryByFriend},
    };
    for (const auto& s : stats)
        connect(s.Item, &QAction::triggered, this, [this, s] {
            if (TEmployeePermissionUI::Check_AllowShowStat(this))
                s.Opener();
        });
}

QAction* TJxcFormPurchase::NodeItemOf(TJxcChoiceKind AKind) const
{
    switch (AKind) {
    case ckTransactionMode:
        return menuSelectTransactionMode;
    case ckLogisticsName:
        return menuSelectLogisticsName;
    case ckFriend:
        return menuSelectFriend;
    case ckSalesKind:
    case ckSalesMan:
        break;
    }
    return nullptr;
}

void TJxcFormPurchase::DisplayChoiceNodes()
{
    const TJxcFriendList* friends = JxcFriendList();
    const QString friendName = friends ? friends->GetFriendName_ByFriendID(FLastSelect.FriendID) : QString();
    for (TJxcChoiceKind kind : {ckTransactionMode, ckLogisticsName, ckFriend}) {
        QAction* item = NodeItemOf(kind);
        TTreeViewHelper::SetNodeTextByMenuItem(
            frmTree->tvMenu, item, FLastSelect.NodeText(kind, item->text(), friendName));
    }
}

void TJxcFormPurchase::ResetSelectNodes()
{
    FLastSelect.Reset();
    DisplayChoiceNodes();
}

void TJxcFormPurchase::Load(const std::function<bool()>& ALoad)
{
    ResetSelectNodes();
    frmMaster->CloseDataSetAndDelay100ms();
    ALoad();
}

void TJxcFormPurchase::DateItemClick(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!frmTree->Get_SS_EE(AItem, SS, EE))
        return;
    Load([this, SS, EE] { return frmMaster->LoadRecords_ByDateRange(EE, SS); });
}

void TJxcFormPurchase::Choose(TJxcChoiceKind AKind, const TJxcChoiceEntry& AEntry)
{
    switch (AKind) {
    case ckTransactionMode:
        Load([this, AEntry] { return frmMaster->LoadRecords_ByTransactionMode(AEntry.Caption); });
        break;
    case ckLogisticsName:
        Load([this, AEntry] { return frmMaster->LoadRecords_ByLogisticsName(AEntry.Caption); });
        break;
    case ckFriend:
        Load([this, AEntry] { return frmMaster->LoadRecords_ByFriendID(AEntry.FriendID); });
        FLastSelect.FriendID = AEntry.FriendID;
        break;
    case ckSalesKind:
    case ckSalesMan:
        return;
    }
    if (AKind != ckFriend)
        FLastSelect.SetText(AKind, AEntry.Caption);
    DisplayChoiceNodes();
}

bool TJxcFormPurchase::Sub_OtherFriend()
{
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcSupplier, frmMaster->CurrentFriendID());
    if (id <= 0)
        return false;
    TJxcChoiceEntry e;
    e.FriendID = id;
    Choose(ckFriend, e);
    return true;
}

void TJxcFormPurchase::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormPurchase::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmTree->BuildTree();
    frmTree->SetSelectedMenuItem(menuCreationDateTime_Today);
    menuCreationDateTime_Today->trigger();
}

void TJxcPurchaseScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormPurchase>(TTabModuleID::tmJxcPurchase);

    TJxcPurchaseGridHooks& h = JxcPurchaseGridHooks();
    h.ShowForAdd = &TJxcDlgPurchase_UI::Show_ForAdd;
    h.ShowForCopy = &TJxcDlgPurchase_UI::Show_ForAdd_CopyFromPurchase;
    h.ShowForModify = [](QWidget* AOwner, int APurchaseID) {
        return TJxcDlgPurchase_UI::Show_ForModify(AOwner, APurchaseID, 0);
    };
    h.PaySingle = &TJxcDlgPurchasePay_UI::Show_ForAdd_Manual;
    h.StockInSingle = &TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd;
    h.InvoiceSingle = &TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd;
    h.PayBatch = &TJxcDlgPurchasePayment_Batch_UI::Show;
    h.StockInBatch = &TJxcDlgPurchaseStockIn_Batch_UI::Show;
    h.InvoiceBatch = &TJxcDlgPurchaseInvoice_Batch_UI::Show;

    TJxcFrameDetailEditor::PurchaseOrderPicker()
        = [](QWidget* AOwner) { return TJxcDlgSelectPurchase_UI::Show(AOwner, 0); };
    JxcFriendGridHooks().AddPurchase = &TJxcDlgPurchase_UI::Show_ForAdd;
    JxcGoodsGridHooks().SinglePurchase = [](QWidget* AOwner, int AGoodsID) {
        return TJxcDlgPurchaseOne_UI::Show_ByGoodsID(AOwner, AGoodsID) > 0;
    };
    JxcGoodsGridHooks().BatchStockIn = &TJxcDlgPurchaseStockIn_Batch_UI::Show;

    // The menus' and home page's batch commands, over the active window.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchPay"),
        [] { TJxcDlgPurchasePayment_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchStockIn"),
        [] { TJxcDlgPurchaseStockIn_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchInvoice"),
        [] { TJxcDlgPurchaseInvoice_Batch_UI::Show(QApplication::activeWindow()); });
}
