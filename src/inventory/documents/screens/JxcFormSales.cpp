#include "inventory/documents/screens/JxcFormSales.h"

#include "app/Employee.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFormReturnAccountChange.h"
#include "inventory/documents/screens/JxcFormSalesParts.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcSalesListDialogs.h"
#include "inventory/model/JxcFriend.h"
#include "ui/DmBusinessModules.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FrameGeneralMenuTree.h"
#include "utils/widgets/TreeViewHelper.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>

PP_REGISTER_CLASS(TJxcFormSales);

TJxcFormSales::TJxcFormSales(QWidget* AOwner)
    : TBaseChildForm_Jxc(AOwner)
{
    setObjectName(QStringLiteral("JxcFormSales"));
    setWindowTitle(QStringLiteral("销售单"));

    const TJxcFormSalesParts::TTreeListLayout parts = TJxcFormSalesParts::BuildTreeListLayout(this);
    layoutLeft = parts.Left;
    layoutRight = parts.Right;
    btnRefreshGroup = parts.RefreshButton;

    BuildMenus();
    frmTree = TFrameGeneralMenuTreeFactory::CreateAt(layoutLeft, PopupMenu_LeftTree);

    frmMaster = new TJxcFrameSalesGrid(layoutRight);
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

TJxcFormSales::~TJxcFormSales() = default;

void TJxcFormSales::BuildMenus()
{
    const auto AddItem = [](QMenu* AMenu, const char* AName, const QString& ACaption, bool AVisible = true) {
        return TJxcFormSalesParts::AddItem(AMenu, AName, ACaption, AVisible);
    };
    PopupMenu_LeftTree = new QMenu(this);
    PopupMenu_LeftTree->setObjectName(QStringLiteral("PopupMenu_LeftTree"));

    QMenu* all = PopupMenu_LeftTree->addMenu(QStringLiteral("全部销售单"));
    menuAllDays = all->menuAction();
    menuAllDays->setObjectName(QStringLiteral("menuAllDays"));
    menuSalesDateTime_Today = AddItem(all, "menuSalesDateTime_Today", QStringLiteral("今天销售"));
    menuSalesDateTime_Yesterday = AddItem(all, "menuSalesDateTime_Yesterday", QStringLiteral("昨天销售"));
    menuSalesDateTime_10Days = AddItem(all, "menuSalesDateTime_10Days", QStringLiteral("最近10天"));
    menuSalesDateTime_30Days = AddItem(all, "menuSalesDateTime_30Days", QStringLiteral("最近30天"));
    menuSalesDateTime_ThisMonth
        = AddItem(all, "menuSalesDateTime_ThisMonth", QStringLiteral("本月销售"), false);
    menuSalesDateTime_PreMonth
        = AddItem(all, "menuSalesDateTime_PreMonth", QStringLiteral("上月销售"), false);
    menuSalesDateTime_OtherDays = AddItem(all, "menuSalesDateTime_OtherDays", QStringLiteral("其它时段"));
    menuSalesDateTime_AllDays = AddItem(all, "menuSalesDateTime_AllDays", QStringLiteral("全部"));
    connect(menuAllDays, &QAction::triggered, this, [this] {
        ResetSelectNodes();
        frmMaster->CloseDataSetAndDelay100ms();
        frmMaster->LoadRecords_All();
    });
    for (QAction* a : {menuSalesDateTime_Today, menuSalesDateTime_Yesterday, menuSalesDateTime_10Days,
             menuSalesDateTime_30Days, menuSalesDateTime_ThisMonth, menuSalesDateTime_PreMonth,
             menuSalesDateTime_OtherDays, menuSalesDateTime_AllDays})
        connect(a, &QAction::triggered, this, [this, a] { DateItemClick(a); });

    QMenu* states = PopupMenu_LeftTree->addMenu(QStringLiteral("状态"));
    menuCollectionState0 = AddItem(states, "menuCollectionState0", QStringLiteral("未收款"));
    menuStockOutState0 = AddItem(states, "menuStockOutState0", QStringLiteral("未出库"));
    menuInvoiceState0 = AddItem(states, "menuInvoiceState0", QStringLiteral("未开票"));
    menuCollectionState1 = AddItem(states, "menuCollectionState1", QStringLiteral("√已收款"));
    menuStockOutState1 = AddItem(states, "menuStockOutState1", QStringLiteral("√已出库"));
    menuInvoiceState1 = AddItem(states, "menuInvoiceState1", QStringLiteral("√已开票"));
    menuInvoiceStateNoRequire = AddItem(states, "menuInvoiceStateNoRequire", QStringLiteral("√客户不要发票"));
    using F = TJxcFrameSalesGrid;
    const struct {
        QAction* Item;
        bool (F::*Load)(bool);
        bool Value;
    } stateLoads[] = {
        {menuCollectionState0, &F::LoadRecords_ByCollectionState, false},
        {menuStockOutState0, &F::LoadRecords_ByStockOutState, false},
        {menuInvoiceState0, &F::LoadRecords_ByInvoiceState, false},
        {menuCollectionState1, &F::LoadRecords_ByCollectionState, true},
        {menuStockOutState1, &F::LoadRecords_ByStockOutState, true},
        {menuInvoiceState1, &F::LoadRecords_ByInvoiceState, true},
    };
    for (const auto& s : stateLoads)
        connect(s.Item, &QAction::triggered, this, [this, s] { StateItemClick(s.Load, s.Value); });
    connect(menuInvoiceStateNoRequire, &QAction::triggered, this, [this] {
        frmMaster->CloseDataSetAndDelay100ms();
        frmMaster->LoadRecords_ByInvoiceState_IsNoInvoiceRequired();
        ResetSelectNodes();
    });

    QMenu* other = PopupMenu_LeftTree->addMenu(QStringLiteral("其它"));
    menuSelectTransactionMode = AddItem(other, "menuSelectTransactionMode", QStringLiteral("交易方式"));
    menuSelectLogisticsName = AddItem(other, "menuSelectLogisticsName", QStringLiteral("物流公司"));
    menuSelectFriend = AddItem(other, "menuSelectFriend", QStringLiteral("客户"));
    mniSelectBySalesKind = AddItem(other, "mniSelectBySalesKind", QStringLiteral("销售类型"));
    mniSelectBySalesMan = AddItem(other, "mniSelectBySalesMan", QStringLiteral("业务员"));
    mniSelectByCombo = AddItem(other, "mniSelectByCombo", QStringLiteral("组合查询"));

    PopupMenuTransaction = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuTransaction"),
        QStringLiteral("popTransactionMode"), QStringLiteral("popTransactionAll"),
        QStringLiteral("popTransactionCancel"));
    PopupMenuLogisticsName = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuLogisticsName"),
        QStringLiteral("popLogisticsName"), QStringLiteral("popLogisticsNameAll"),
        QStringLiteral("popLogisticsNameCancel"));
    PopupMenuSalesKind
        = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuSalesKind"), QStringLiteral("mniSalesKind_Mode"),
            QStringLiteral("mniSalesKind_All"), QStringLiteral("mniSalesKind_Cancel"));
    PopupMenuSalesman
        = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuSalesman"), QStringLiteral("mniSalesMan_Mode"),
            QStringLiteral("mniSalesMan_All"), QStringLiteral("mniSalesMan_Cancel"));
    PopupMenuFriend = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuFriend"), QStringLiteral("popFriend"),
        QString(), QString(), QStringLiteral("popOtherFriend"), QStringLiteral("其它客户..."));

    for (TJxcChoiceKind kind : {ckTransactionMode, ckLogisticsName, ckSalesKind, ckSalesMan}) {
        TJxcChoiceMenu* m = MenuOf(kind);
        m->OnEntry = [this, kind](const TJxcChoiceEntry& AEntry) { ChooseText(kind, AEntry.Caption); };
        connect(m->All, &QAction::triggered, this, [this, kind] {
            ResetSelectNodes();
            FLastSelect.SetText(kind, TLastSelect::SELECT_ALL);
            DisplayChoiceNodes();
            frmMaster->CloseDataSetAndDelay100ms();
            frmMaster->LoadRecords_All();
        });
        connect(m->Cancel, &QAction::triggered, this, [this, kind] { CancelChoice(kind); });
        connect(NodeItemOf(kind), &QAction::triggered, this, [this, kind] { ShowTextPopup(kind); });
    }
    PopupMenuFriend->OnEntry = [this](const TJxcChoiceEntry& AEntry) { ChooseFriend(AEntry.FriendID); };
    connect(PopupMenuFriend->Other, &QAction::triggered, this, &TJxcFormSales::Sub_OtherFriend);
    connect(menuSelectFriend, &QAction::triggered, this, [this] {
        PopupMenuFriend->PopupAtCursor(
            TJxcFormSalesChoices::SalesFriendPopup(frmMaster->CurrentFriendID(), FLastSelect));
    });
    connect(mniSelectByCombo, &QAction::triggered, this, &TJxcFormSales::Sub_ComboSearch);

    QMenu* stat = PopupMenu_LeftTree->addMenu(QStringLiteral("统计"));
    menuStat_SalesSummaryByYear
        = AddItem(stat, "menuStat_SalesSummaryByYear", QStringLiteral("销售统计(按年)"));
    menuStat_SalesSummaryByMonth
        = AddItem(stat, "menuStat_SalesSummaryByMonth", QStringLiteral("销售统计(按月)"));
    menuStat_SalesSummaryByDay
        = AddItem(stat, "menuStat_SalesSummaryByDay", QStringLiteral("销售统计(按日)"));
    menuStat_SalesSummaryByFriend
        = AddItem(stat, "menuStat_SalesSummaryByFriend", QStringLiteral("销售统计(按客户)"));
    menuStat_SalesSummaryBySalesman
        = AddItem(stat, "menuStat_SalesSummaryBySalesman", QStringLiteral("销售统计(按业务员)"));
    using B = TBusinessModules;
    const struct {
        QAction* Item;
        void (*Opener)();
    } stats[] = {
        {menuStat_SalesSummaryByYear, &B::Show_Stat_SalesSummaryByYear},
        {menuStat_SalesSummaryByMonth, &B::Show_Stat_SalesSummaryByMonth},
        {menuStat_SalesSummaryByDay, &B::Show_Stat_SalesSummaryByDay},
        {menuStat_SalesSummaryByFriend, &B::Show_Stat_SalesSummaryByFriend},
        {menuStat_SalesSummaryBySalesman, &B::Show_Stat_SalesSummaryBySalesMan},
    };
    for (const auto& s : stats)
        connect(s.Item, &QAction::triggered, this, [this, s] { ShowStat(s.Opener); });
}

TJxcChoiceMenu* TJxcFormSales::MenuOf(TJxcChoiceKind AKind) const
{
    switch (AKind) {
    case ckTransactionMode:
        return PopupMenuTransaction;
    case ckLogisticsName:
        return PopupMenuLogisticsName;
    case ckFriend:
        return PopupMenuFriend;
    case ckSalesKind:
        return PopupMenuSalesKind;
    case ckSalesMan:
        return PopupMenuSalesman;
    }
    return nullptr;
}

QAction* TJxcFormSales::NodeItemOf(TJxcChoiceKind AKind) const
{
    switch (AKind) {
    case ckTransactionMode:
        return menuSelectTransactionMode;
    case ckLogisticsName:
        return menuSelectLogisticsName;
    case ckFriend:
        return menuSelectFriend;
    case ckSalesKind:
        return mniSelectBySalesKind;
    case ckSalesMan:
        return mniSelectBySalesMan;
    }
    return nullptr;
}

void TJxcFormSales::DisplayChoiceNodes()
{
    const TJxcFriendList* friends = JxcFriendList();
    const QString friendName = friends ? friends->GetFriendName_ByFriendID(FLastSelect.FriendID) : QString();
    for (TJxcChoiceKind kind : {ckTransactionMode, ckLogisticsName, ckFriend, ckSalesKind, ckSalesMan}) {
        QAction* item = NodeItemOf(kind);
        TTreeViewHelper::SetNodeTextByMenuItem(
            frmTree->tvMenu, item, FLastSelect.NodeText(kind, item->text(), friendName));
    }
}

void TJxcFormSales::ResetSelectNodes()
{
    FLastSelect.Reset();
    DisplayChoiceNodes();
}

void TJxcFormSales::CancelSelectSearch()
{
    ResetSelectNodes();
    frmTree->SetSelectedMenuItem(menuSalesDateTime_Today);
    frmTree->DoAction_BySelecedNode();
}

void TJxcFormSales::DateItemClick(QAction* AItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!frmTree->Get_SS_EE(AItem, SS, EE))
        return;
    ResetSelectNodes();
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByDateRange(EE, SS);
}

void TJxcFormSales::StateItemClick(bool (TJxcFrameSalesGrid::*ALoad)(bool), bool AValue)
{
    frmMaster->CloseDataSetAndDelay100ms();
    (frmMaster->*ALoad)(AValue);
    ResetSelectNodes();
}

void TJxcFormSales::ShowTextPopup(TJxcChoiceKind AKind)
{
    MenuOf(AKind)->PopupAtCursor(
        TJxcFormSalesChoices::TextPopup(TJxcFormSalesChoices::SalesValues(AKind), FLastSelect, AKind));
}

void TJxcFormSales::ChooseText(TJxcChoiceKind AKind, const QString& AValue)
{
    ResetSelectNodes();
    FLastSelect.SetText(AKind, AValue);
    DisplayChoiceNodes();
    frmMaster->CloseDataSetAndDelay100ms();
    switch (AKind) {
    case ckTransactionMode:
        frmMaster->LoadRecords_ByTransactionMode(AValue);
        break;
    case ckLogisticsName:
        frmMaster->LoadRecords_ByLogisticsName(AValue);
        break;
    case ckSalesKind:
        frmMaster->LoadRecords_BySalesKind(AValue);
        break;
    case ckSalesMan:
        frmMaster->LoadRecords_BySalesMan(AValue);
        break;
    case ckFriend:
        break;
    }
}

void TJxcFormSales::ChooseFriend(int AFriendID)
{
    ResetSelectNodes();
    FLastSelect.FriendID = AFriendID;
    DisplayChoiceNodes();
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByFriendID(AFriendID);
}

void TJxcFormSales::CancelChoice(TJxcChoiceKind AKind)
{
    FLastSelect.SetText(AKind, TLastSelect::SELECT_NONE);
    DisplayChoiceNodes();
}

bool TJxcFormSales::Sub_OtherFriend()
{
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, fkJxcCustomer, frmMaster->CurrentFriendID());
    if (id <= 0)
        return false;
    ChooseFriend(id);
    return true;
}

bool TJxcFormSales::Sub_ComboSearch()
{
    TSalesComboSelectArgs args;
    if (!TJxcDlgSalesComboSearchArgs_UI::Show(this, args))
        return false;
    ResetSelectNodes();
    frmMaster->CloseDataSetAndDelay100ms();
    return frmMaster->LoadRecords_ByComboArgs(args);
}

void TJxcFormSales::ShowStat(void (*AOpener)())
{
    if (!TEmployeePermissionUI::Check_AllowShowStat(this))
        return;
    AOpener();
}

void TJxcFormSales::FormShow()
{
    TBaseChildForm_Jxc::FormShow();
    FormActivate();
}

void TJxcFormSales::FormActivate()
{
    TBaseChildForm_Jxc::FormActivate();
    if (!IsFirstActive)
        return;
    IsFirstActive = false;
    frmTree->BuildTree();
    frmTree->SetSelectedMenuItem(menuSalesDateTime_Today);
    menuSalesDateTime_Today->trigger();
}

void TJxcSalesScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormSales>(TTabModuleID::tmJxcSales);
    TJxcDlgSales_UI::InstallListHooks();
    TJxcDlgSalesStockOut_UI::InstallListHooks();
    TJxcSalesStateScreensSetup::Register();
    TJxcReturnMoneyScreensSetup::Register();
}
