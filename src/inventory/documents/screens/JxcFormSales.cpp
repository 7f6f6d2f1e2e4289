/*
 * Builds the sales order window and registers the sales screens at program start. The base
 * template handles dates, states, transaction mode, logistics and friend; this class adds sales
 * kind, salesman, the "no invoice wanted" state and a combined search. For the two added choices
 * it overrides the base's lookups, answers for its own kinds and hands the others down. Whatever
 * the filter, the records are loaded by frmMaster.
 */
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

namespace jxcformsales_detail {

// Held by reference in the base, so it must stay an object of program lifetime. The closing false
// is NoChoiceIsAll, which the purchase window sets to true.
const TJxcFormOrderKind Kind {"JxcFormSales", "销售单", "交易方式", "客户", "popLogisticsNameCancel",
    fkJxcCustomer, &TJxcFormSalesChoices::SalesValues, &TJxcFormSalesChoices::SalesFriendPopup, false};

} // namespace jxcformsales_detail

TJxcFormSales::TJxcFormSales(QWidget* AOwner)
    : TJxcFormOrderTreeOf(jxcformsales_detail::Kind, AOwner)
{
    // Menus come first because FinishLayout is handed menuSalesDateTime_Today, a field that is
    // null until BuildMenus has filled it.
    BuildMenus();
    FinishLayout(frmMaster, menuSalesDateTime_Today);
}

void TJxcFormSales::BuildMenus()
{
    using F = TJxcFrameSalesGrid;
    QMenu* states = AddDatesAndStates("menuSalesDateTime", QStringLiteral("销售"),
        {&menuSalesDateTime_Today, &menuSalesDateTime_Yesterday, &menuSalesDateTime_10Days,
            &menuSalesDateTime_30Days, &menuSalesDateTime_ThisMonth, &menuSalesDateTime_PreMonth,
            &menuSalesDateTime_OtherDays, &menuSalesDateTime_AllDays},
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
    // This state stands outside the table above because its loader takes no true or false to pair
    // with it. It is therefore wired by hand, with the loader wrapped in Load as in the combined
    // search.
    menuInvoiceStateNoRequire = AddItem(states, "menuInvoiceStateNoRequire", QStringLiteral("√客户不要发票"));
    connect(menuInvoiceStateNoRequire, &QAction::triggered, this,
        [this] { Load([this] { return frmMaster->LoadRecords_ByInvoiceState_IsNoInvoiceRequired(); }); });

    PopupMenuTransaction = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuTransaction"),
        QStringLiteral("popTransactionMode"), QStringLiteral("popTransactionAll"),
        QStringLiteral("popTransactionCancel"));
    // The transaction popup must exist by now, as AddOtherGroup wires the pointer it is given. The
    // returned menu is kept so that the three sales items land in the same group, after the shared
    // ones.
    QMenu* other = AddOtherGroup(PopupMenuTransaction);
    mniSelectBySalesKind = AddItem(other, "mniSelectBySalesKind", QStringLiteral("销售类型"));
    mniSelectBySalesMan = AddItem(other, "mniSelectBySalesMan", QStringLiteral("业务员"));
    mniSelectByCombo = AddItem(other, "mniSelectByCombo", QStringLiteral("组合查询"));

    PopupMenuSalesKind
        = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuSalesKind"), QStringLiteral("mniSalesKind_Mode"),
            QStringLiteral("mniSalesKind_All"), QStringLiteral("mniSalesKind_Cancel"));
    PopupMenuSalesman
        = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuSalesman"), QStringLiteral("mniSalesMan_Mode"),
            QStringLiteral("mniSalesMan_All"), QStringLiteral("mniSalesMan_Cancel"));
    // AddOtherGroup has wired only the shared choices, so these two are wired here. The loop has
    // to follow the creation of both popups, since MenuOf reads their fields and would return null
    // before.
    for (TJxcChoiceKind kind : {ckSalesKind, ckSalesMan})
        WireTextChoice(kind, MenuOf(kind), &TJxcFormSalesChoices::SalesValues);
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
    // Meant for ckSalesKind and ckSalesMan only: any other kind, ckFriend for one, would also get
    // the salesman popup.
    return AKind == ckSalesKind ? PopupMenuSalesKind : PopupMenuSalesman;
}

QAction* TJxcFormSales::NodeItemOf(TJxcChoiceKind AKind) const
{
    // The two sales kinds must be caught before the base is asked, because it returns null for
    // them.
    if (AKind == ckSalesKind)
        return mniSelectBySalesKind;
    if (AKind == ckSalesMan)
        return mniSelectBySalesMan;
    return TJxcFormOrderTreeOf::NodeItemOf(AKind);
}

QList<TJxcChoiceKind> TJxcFormSales::ChoiceKinds() const
{
    // A kind added to this list also needs an item in NodeItemOf and a branch in LoadList_ByText
    // or a loader of its own, as ckFriend has in LoadList_ByFriendID.
    return {ckTransactionMode, ckLogisticsName, ckFriend, ckSalesKind, ckSalesMan};
}

bool TJxcFormSales::LoadList_ByText(TJxcChoiceKind AKind, const QString& AValue)
{
    if (AKind == ckSalesKind)
        return frmMaster->LoadRecords_BySalesKind(AValue);
    if (AKind == ckSalesMan)
        return frmMaster->LoadRecords_BySalesMan(AValue);
    // ckLogisticsName, for example, passes both tests and reaches LoadRecords_ByLogisticsName in
    // the base. A kind unknown there as well gives false and loads nothing.
    return TJxcFormOrderTreeOf::LoadList_ByText(AKind, AValue);
}

bool TJxcFormSales::Sub_ComboSearch()
{
    TSalesComboSelectArgs args;
    // When the dialog returns false, the list keeps its present records.
    if (!TJxcDlgSalesComboSearchArgs_UI::Show(this, args))
        return false;
    // The result comes back through this variable and stays false if the loader fails or is not
    // run. The lambda holds args and loaded by reference, so it must not be kept or run after this
    // method returns.
    bool loaded = false;
    Load([this, &args, &loaded] { return loaded = frmMaster->LoadRecords_ByComboArgs(args); });
    return loaded;
}

void TJxcSalesScreensSetup::Register()
{
    // One call covers more than the sales tab: it also runs the Register of the state screens and
    // of the return and money screens.
    TModuleFormRegistry::Register<TJxcFormSales>(TTabModuleID::tmJxcSales);
    TJxcDlgSales_UI::InstallListHooks();
    TJxcDlgSalesStockOut_UI::InstallListHooks();
    TJxcSalesStateScreensSetup::Register();
    TJxcReturnMoneyScreensSetup::Register();
    TJxcFrameDetailEditor::SalesOrderPicker()
        = [](QWidget* AOwner) { return TJxcDlgSelectSales_UI::Show(AOwner, 0); };
}
