#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"

#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFormReturnAccountChange.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcSalesListDialogs.h"
#include "inventory/model/JxcFriend.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QMenu>

PP_REGISTER_CLASS(TJxcFormSales);

TJxcFormSales::TJxcFormSales(QWidget* AOwner)
    : TJxcFormOrderTree(AOwner)
{
    setObjectName(QStringLiteral("JxcFormSales"));
    setWindowTitle(QStringLiteral("销售单"));
    frmMaster = new TJxcFrameSalesGrid(layoutRight);
    BuildMenus();
    FinishLayout(frmMaster, menuSalesDateTime_Today);
}

TJxcFormSales::~TJxcFormSales() = default;

void TJxcFormSales::BuildMenus()
{
    menuAllDays = AddDateGroup("menuSalesDateTime", QStringLiteral("销售"),
        [this] { return frmMaster->LoadRecords_All(); },
        {&menuSalesDateTime_Today, &menuSalesDateTime_Yesterday, &menuSalesDateTime_10Days,
            &menuSalesDateTime_30Days, &menuSalesDateTime_ThisMonth, &menuSalesDateTime_PreMonth,
            &menuSalesDateTime_OtherDays, &menuSalesDateTime_AllDays});

    QMenu* states = PopupMenu_LeftTree->addMenu(QStringLiteral("状态"));
    using F = TJxcFrameSalesGrid;
    AddStateItems<F>(states, frmMaster,
        {
            {&menuCollectionState0, "menuCollectionState0", "未收款", &F::LoadRecords_ByCollectionState,
                false},
            {&menuStockOutState0, "menuStockOutState0", "未出库", &F::LoadRecords_ByStockOutState, false},
            {&menuInvoiceState0, "menuInvoiceState0", "未开票", &F::LoadRecords_ByInvoiceState, false},
            {&menuCollectionState1, "menuCollectionState1", "√已收款", &F::LoadRecords_ByCollectionState,
                true},
            {&menuStockOutState1, "menuStockOutState1", "√已出库", &F::LoadRecords_ByStockOutState, true},
            {&menuInvoiceState1, "menuInvoiceState1", "√已开票", &F::LoadRecords_ByInvoiceState, true},
        });
    menuInvoiceStateNoRequire = AddItem(states, "menuInvoiceStateNoRequire", QStringLiteral("√客户不要发票"));
    connect(menuInvoiceStateNoRequire, &QAction::triggered, this,
        [this] { Load([this] { return frmMaster->LoadRecords_ByInvoiceState_IsNoInvoiceRequired(); }); });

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

    for (TJxcChoiceKind kind : {ckTransactionMode, ckLogisticsName, ckSalesKind, ckSalesMan})
        WireTextChoice(kind, MenuOf(kind), &TJxcFormSalesChoices::SalesValues);
    WireFriendChoice(PopupMenuFriend, fkJxcCustomer, &TJxcFormSalesChoices::SalesFriendPopup);
    connect(mniSelectByCombo, &QAction::triggered, this, &TJxcFormSales::Sub_ComboSearch);

    using B = TBusinessModules;
    AddStatGroup({
        {&menuStat_SalesSummaryByYear, "menuStat_SalesSummaryByYear", "销售统计(按年)",
            &B::Show_Stat_SalesSummaryByYear},
        {&menuStat_SalesSummaryByMonth, "menuStat_SalesSummaryByMonth", "销售统计(按月)",
            &B::Show_Stat_SalesSummaryByMonth},
        {&menuStat_SalesSummaryByDay, "menuStat_SalesSummaryByDay", "销售统计(按日)",
            &B::Show_Stat_SalesSummaryByDay},
        {&menuStat_SalesSummaryByFriend, "menuStat_SalesSummaryByFriend", "销售统计(按客户)",
            &B::Show_Stat_SalesSummaryByFriend},
        {&menuStat_SalesSummaryBySalesman, "menuStat_SalesSummaryBySalesman", "销售统计(按业务员)",
            &B::Show_Stat_SalesSummaryBySalesMan},
    });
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

QList<TJxcChoiceKind> TJxcFormSales::ChoiceKinds() const
{
    return {ckTransactionMode, ckLogisticsName, ckFriend, ckSalesKind, ckSalesMan};
}

void TJxcFormSales::LoadDateRange(TDateTime EE, TDateTime SS)
{
    frmMaster->CloseDataSetAndDelay100ms();
    frmMaster->LoadRecords_ByDateRange(EE, SS);
}

bool TJxcFormSales::LoadList_All()
{
    return frmMaster->LoadRecords_All();
}

bool TJxcFormSales::LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue)
{
    switch (AKind) {
    case ckTransactionMode:
        return frmMaster->LoadRecords_ByTransactionMode(AValue);
    case ckLogisticsName:
        return frmMaster->LoadRecords_ByLogisticsName(AValue);
    case ckSalesKind:
        return frmMaster->LoadRecords_BySalesKind(AValue);
    case ckSalesMan:
        return frmMaster->LoadRecords_BySalesMan(AValue);
    case ckFriend:
        break;
    }
    return false;
}

bool TJxcFormSales::LoadList_ByFriendID(int AFriendID)
{
    return frmMaster->LoadRecords_ByFriendID(AFriendID);
}

int TJxcFormSales::CurrentRowFriendID() const
{
    return frmMaster->CurrentFriendID();
}

bool TJxcFormSales::Sub_ComboSearch()
{
    TSalesComboSelectArgs args;
    if (!TJxcDlgSalesComboSearchArgs_UI::Show(this, args))
        return false;
    bool loaded = false;
    Load([this, &args, &loaded] { return loaded = frmMaster->LoadRecords_ByComboArgs(args); });
    return loaded;
}

void TJxcSalesScreensSetup::Register()
{
    TModuleFormRegistry::Register<TJxcFormSales>(TTabModuleID::tmJxcSales);
    TJxcDlgSales_UI::InstallListHooks();
    TJxcDlgSalesStockOut_UI::InstallListHooks();
    TJxcSalesStateScreensSetup::Register();
    TJxcReturnMoneyScreensSetup::Register();
    TJxcFrameDetailEditor::SalesOrderPicker()
        = [](QWidget* AOwner) { return TJxcDlgSelectSales_UI::Show(AOwner, 0); };
}
