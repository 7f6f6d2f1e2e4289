/*
 * Turns fixed operation names into opened tabs and windows, by two routes. Tab openers switch the
 * main tab control directly, while window openers look up a function that another subsystem
 * registered in one shared map and show a notice when it is absent. Some openers ask for an
 * employee permission before either step. The data module wraps openers in QAction objects and
 * also keeps their handlers by action, so the same code runs from a menu trigger or from a name
 * passed in as text. Registration has to happen before the opener is called, not before the module
 * is built.
 */
#include "ui/DmBusinessModules.h"

#include "app/Employee.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "ui/FrameTabs.h"
#include "ui/ModuleTable.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <cmath>

namespace dmbusinessmodules_detail {

// The map is a function-local static, so it is built on the first call and can already take
// registrations made while other static objects are being initialised. It has no lock, so
// registering and opening belong on the same thread.
QMap<QString, std::function<void()>>& Openers()
{
    static QMap<QString, std::function<void()>> openers;
    return openers;
}

// Guards against a dangling pointer: the application object deletes the module as its child, and
// the QPointer then reads as null by itself.
QPointer<TDmBusinessModules> g_created;
// Takes precedence over g_created when set. It is a plain pointer that owns nothing; the module's
// destructor resets it.
TDmBusinessModules* g_slot = nullptr;

// The window with the keyboard focus, else the active one (may be null).
QWidget* FocusedWindow()
{
    // Message boxes and permission checks want a top-level window as parent, so the focused
    // control is traded for the window that contains it.
    if (QWidget* focus = QApplication::focusWidget())
        return focus->window();
    return QApplication::activeWindow();
}

// Without a tab control the request is dropped silently, and the caller gets no sign of it.
void ShowTab(TTabModuleID AModuleID)
{
    if (TFrameTabs* tabs = FrameTabs())
        tabs->SetAcitveTabModuleID(AModuleID);
}

// Every name the openers below call: the program's set-up check holds each
// against what the subsystems registered.
const char* const kCalledOpeners[] = {
    "Show_SlipPrinter_ExpressTrack",
    "Show_SlipPrinter_RecentExpressTrack",
    "Show_SlipPrinter_1006_ShippingLabel",
    "Show_SlipPrinter_2001_ZhiPiao",
    "Show_SlipPrinter_2002_JinZhangDan",
    "Show_SlipPrinter_2003_TuoShou",
    "Show_SlipPrinter_2004_XJJKD",
    "Show_SlipPrinter_2021_JieSuanYeWu",
    "Show_SlipPrinter_2022_HuiKuanDan",
    "Show_SlipPrinter_3001_Receipt",
    "Show_SlipPrinter_3003_Payment",
    "Show_SlipPrinter_5001_GoodsMaterialLabel",
    "Show_Goods",
    "Show_Goods_Stock",
    "Show_JxcIndustrySetting",
    "Show_Income_All",
    "Show_Sales_BatchCollect",
    "Show_Sales_BatchStockOut",
    "Show_Sales_BatchInvoice",
    "Show_Purchase_BatchPay",
    "Show_Purchase_BatchStockIn",
    "Show_Purchase_BatchInvoice",
    "Show_Stat_SalesSummaryByYear",
    "Show_Stat_SalesSummaryByMonth",
    "Show_Stat_SalesSummaryByDay",
    "Show_Stat_PurchaseSummaryByYear",
    "Show_Stat_PurchaseSummaryByMonth",
    "Show_Stat_PurchaseSummaryByDay",
    "Show_Stat_PurchaseSummaryByFriend",
    "Show_Stat_GoodsSalesSummaryByGoods",
    "Show_Stat_GoodsPurchaseSummaryByGoods",
    "Show_Stat_GoodsLowerLimitAlarm",
    "Show_Stat_SalesSummaryByFriend",
    "Show_Stat_SalesSummaryBySalesMan",
};

// Runs the function registered under the name, or tells the user it is not installed. The lookup
// happens at call time, so a subsystem may register, replace or remove its function while the
// program runs.
void RunOpener(const QString& AName)
{
    // Holds kCalledOpeners to the calls below: an opener whose name is not in that table stops a
    // debug build here. Release builds skip the test, so add the name to the table together with
    // the opener.
    Q_ASSERT(TBusinessModules::CalledOpenerNames().contains(AName));
    const auto& openers = Openers();
    const auto it = openers.constFind(AName);
    // Calling an empty std::function throws, so an empty entry is treated like a missing one.
    if (it != openers.cend() && it.value()) {
        it.value()();
        return;
    }
    TProcedure::MsgBox(FocusedWindow(), TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
}

// Asks for the permission before the lookup, so a user who is refused does not also get the "not
// installed" notice.
void RunStat(const QString& AName)
{
    if (!TEmployeePermissionUI::Check_AllowShowStat(FocusedWindow()))
        return;
    RunOpener(AName);
}

} // namespace dmbusinessmodules_detail

// --- TBusinessModules ---

QString TBusinessModules::NotInstalledText()
{
    return QStringLiteral("本功能尚未安装。");
}

// A second registration under the same name replaces the first. Since an empty function removes
// the entry instead of being stored, a name present in the map can be called.
void TBusinessModules::RegisterOpener(const QString& AOperationName, std::function<void()> AOpener)
{
    if (AOpener)
        dmbusinessmodules_detail::Openers().insert(AOperationName, std::move(AOpener));
    else
        dmbusinessmodules_detail::Openers().remove(AOperationName);
}

// The name must match exactly, including case, unlike the action lookup further down.
bool TBusinessModules::IsOpenerRegistered(const QString& AOperationName)
{
    return dmbusinessmodules_detail::Openers().contains(AOperationName);
}

// QMap hands out its keys sorted, so the order says nothing about who registered first.
QStringList TBusinessModules::OpenerNames()
{
    return dmbusinessmodules_detail::Openers().keys();
}

// Gives the names in table order, whether or not anything is registered under them. Comparing this
// list with OpenerNames shows which openers would end in the notice.
QStringList TBusinessModules::CalledOpenerNames()
{
    QStringList names;
    for (const char* name : dmbusinessmodules_detail::kCalledOpeners)
        names << QLatin1String(name);
    return names;
}

// The tab openers from here to Show_Production bypass the registered functions, so they cannot end
// in the "not installed" notice.
void TBusinessModules::Show_SlipPrinter_Express()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmExpress);
}
void TBusinessModules::Show_SlipPrinter_Ewb()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmEwb);
}
void TBusinessModules::Show_Tab_P2()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmExpressImport);
}
void TBusinessModules::Show_Tab_GeneralBill()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmGeneralBill);
}
void TBusinessModules::Show_Tab_ChatHelper()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmAds_ChatHelper);
}
void TBusinessModules::Show_Tab_Jxc()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcHome);
}
void TBusinessModules::Show_Friend_Customer()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcCustomer);
}

// When the check refuses, the current tab stays as it is. The check sits in the opener itself, so
// it also covers calls that come through Action_Friend_Supplier.
void TBusinessModules::Show_Friend_Supplier()
{
    if (!TEmployeePermissionUI::Check_AllowShowPurchase(dmbusinessmodules_detail::FocusedWindow()))
        return;
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcSupplier);
}

// No permission is asked for here, in contrast to Show_Purchase.
void TBusinessModules::Show_Sales()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcSales);
}

void TBusinessModules::Show_Purchase()
{
    if (!TEmployeePermissionUI::Check_AllowShowPurchase(dmbusinessmodules_detail::FocusedWindow()))
        return;
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcPurchase);
}

void TBusinessModules::Show_Return()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcReturn);
}
void TBusinessModules::Show_Production()
{
    dmbusinessmodules_detail::ShowTab(TTabModuleID::tmJxcProduction);
}

// From here on the literal passed to RunOpener is the key itself: it has to be spelled exactly as
// in kCalledOpeners and as in the subsystem's RegisterOpener call. Renaming an opener means
// changing all three together.
void TBusinessModules::Show_SlipPrinter_ExpressTrack()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_ExpressTrack"));
}
// The constructor below makes no action for this opener, so it is reached by a direct call and not
// by an action name.
void TBusinessModules::Show_SlipPrinter_RecentExpressTrack()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_RecentExpressTrack"));
}

void TBusinessModules::Show_SlipPrinter_1006_ShippingLabel()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_1006_ShippingLabel"));
}
void TBusinessModules::Show_SlipPrinter_2001_ZhiPiao()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_2001_ZhiPiao"));
}
void TBusinessModules::Show_SlipPrinter_2002_JinZhangDan()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_2002_JinZhangDan"));
}
void TBusinessModules::Show_SlipPrinter_2003_TuoShou()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_2003_TuoShou"));
}
void TBusinessModules::Show_SlipPrinter_2004_XJJKD()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_2004_XJJKD"));
}
void TBusinessModules::Show_SlipPrinter_2021_JieSuanYeWu()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_2021_JieSuanYeWu"));
}
void TBusinessModules::Show_SlipPrinter_2022_HuiKuanDan()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_2022_HuiKuanDan"));
}
void TBusinessModules::Show_SlipPrinter_3001_Receipt()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_3001_Receipt"));
}
void TBusinessModules::Show_SlipPrinter_3003_Payment()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_3003_Payment"));
}
void TBusinessModules::Show_SlipPrinter_5001_GoodsMaterialLabel()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_SlipPrinter_5001_GoodsMaterialLabel"));
}

void TBusinessModules::Show_Goods()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Goods"));
}
void TBusinessModules::Show_Goods_Stock()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Goods_Stock"));
}
void TBusinessModules::Show_JxcIndustrySetting()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_JxcIndustrySetting"));
}

// The income permission is settled first; only then does it matter whether the window's function
// is registered.
void TBusinessModules::Show_Income_All()
{
    if (!TEmployeePermissionUI::Check_AllowShowIncome(dmbusinessmodules_detail::FocusedWindow()))
        return;
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Income_All"));
}

void TBusinessModules::Show_Sales_BatchCollect()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Sales_BatchCollect"));
}
void TBusinessModules::Show_Sales_BatchStockOut()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Sales_BatchStockOut"));
}
void TBusinessModules::Show_Sales_BatchInvoice()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Sales_BatchInvoice"));
}
void TBusinessModules::Show_Purchase_BatchPay()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Purchase_BatchPay"));
}
void TBusinessModules::Show_Purchase_BatchStockIn()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Purchase_BatchStockIn"));
}
void TBusinessModules::Show_Purchase_BatchInvoice()
{
    dmbusinessmodules_detail::RunOpener(QStringLiteral("Show_Purchase_BatchInvoice"));
}

// The statistics openers go through RunStat rather than RunOpener, which is what applies the
// permission check. A new statistics opener calling RunOpener directly would skip it.
void TBusinessModules::Show_Stat_SalesSummaryByYear()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_SalesSummaryByYear"));
}
void TBusinessModules::Show_Stat_SalesSummaryByMonth()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_SalesSummaryByMonth"));
}
void TBusinessModules::Show_Stat_SalesSummaryByDay()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_SalesSummaryByDay"));
}
void TBusinessModules::Show_Stat_PurchaseSummaryByYear()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_PurchaseSummaryByYear"));
}
void TBusinessModules::Show_Stat_PurchaseSummaryByMonth()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_PurchaseSummaryByMonth"));
}
void TBusinessModules::Show_Stat_PurchaseSummaryByDay()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_PurchaseSummaryByDay"));
}
void TBusinessModules::Show_Stat_PurchaseSummaryByFriend()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_PurchaseSummaryByFriend"));
}
void TBusinessModules::Show_Stat_GoodsSalesSummaryByGoods()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_GoodsSalesSummaryByGoods"));
}
void TBusinessModules::Show_Stat_GoodsPurchaseSummaryByGoods()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_GoodsPurchaseSummaryByGoods"));
}
void TBusinessModules::Show_Stat_GoodsLowerLimitAlarm()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_GoodsLowerLimitAlarm"));
}
void TBusinessModules::Show_Stat_SalesSummaryByFriend()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_SalesSummaryByFriend"));
}
void TBusinessModules::Show_Stat_SalesSummaryBySalesMan()
{
    dmbusinessmodules_detail::RunStat(QStringLiteral("Show_Stat_SalesSummaryBySalesMan"));
}

// --- TDmBusinessModules ---

TDmBusinessModules::TDmBusinessModules(QObject* AOwner)
    : QObject(AOwner)
{
    setObjectName(QStringLiteral("DmBusinessModules"));
    // An action list is just a named QObject that serves as parent. Lists are children of the
    // module and actions are children of their list, so deleting the module frees the whole tree.
    auto list = [this](const char* AName) {
        auto* actionList = new QObject(this);
        actionList->setObjectName(QLatin1String(AName));
        return actionList;
    };
    // The lists have to exist before the first Add call, because each one is passed there as the
    // parent that owns the new action.
    ActionList_SlipPrinter = list("ActionList_SlipPrinter");
    ActionList_Friend = list("ActionList_Friend");
    ActionList_Stat = list("ActionList_Stat");
    ActionList_SalesPurchaseGoods = list("ActionList_SalesPurchaseGoods");
    ActionList_Income = list("ActionList_Income");
    ActionList_Production = list("ActionList_Production");
    ActionList_JxcOther = list("ActionList_JxcOther");

    using B = TBusinessModules;
    QObject* slip = ActionList_SlipPrinter;
    // The openers are static members, so their addresses are ordinary function pointers and need
    // no object to be called on.
    Add(slip, QStringLiteral("Action_SlipPrinter_Express"), &B::Show_SlipPrinter_Express);
    Add(slip, QStringLiteral("Action_SlipPrinter_Ewb"), &B::Show_SlipPrinter_Ewb);
    Add(slip, QStringLiteral("Action_SlipPrinter_ExpressTrack"), &B::Show_SlipPrinter_ExpressTrack);
    // An empty lambda still counts as a handler: running this action by name returns true and
    // shows nothing. Passing nullptr would make it report failure instead.
    Add(slip, QStringLiteral("Action_SlipPrinter_P2"), [] {});
    Add(slip, QStringLiteral("Action_SlipPrinter_1006_ShippingLabel"),
        &B::Show_SlipPrinter_1006_ShippingLabel);
    Add(slip, QStringLiteral("Action_SlipPrinter_2001_ZhiPiao"), &B::Show_SlipPrinter_2001_ZhiPiao);
    Add(slip, QStringLiteral("Action_SlipPrinter_2002_JinZhangDan"), &B::Show_SlipPrinter_2002_JinZhangDan);
    Add(slip, QStringLiteral("Action_SlipPrinter_2003_TuoShou"), &B::Show_SlipPrinter_2003_TuoShou);
    Add(slip, QStringLiteral("Action_SlipPrinter_2004_XJJKD"), &B::Show_SlipPrinter_2004_XJJKD);
    Add(slip, QStringLiteral("Action_SlipPrinter_2021_JieSuanYeWu"), &B::Show_SlipPrinter_2021_JieSuanYeWu);
    Add(slip, QStringLiteral("Action_SlipPrinter_2022_HuiKuanDan"), &B::Show_SlipPrinter_2022_HuiKuanDan);
    Add(slip, QStringLiteral("Action_SlipPrinter_3001_Receipt"), &B::Show_SlipPrinter_3001_Receipt);
    Add(slip, QStringLiteral("Action_SlipPrinter_3003_Payment"), &B::Show_SlipPrinter_3003_Payment);

    Add(ActionList_Friend, QStringLiteral("Action_Friend_Customer"), &B::Show_Friend_Customer);
    Add(ActionList_Friend, QStringLiteral("Action_Friend_Supplier"), &B::Show_Friend_Supplier);

    QObject* stat = ActionList_Stat;
    Add(stat, QStringLiteral("Action_Stat_SalesSummaryByYear"), &B::Show_Stat_SalesSummaryByYear);
    Add(stat, QStringLiteral("Action_Stat_SalesSummaryByMonth"), &B::Show_Stat_SalesSummaryByMonth);
    Add(stat, QStringLiteral("Action_Stat_SalesSummaryByDay"), &B::Show_Stat_SalesSummaryByDay);
    Add(stat, QStringLiteral("Action_Stat_SalesSummaryByFriend"), &B::Show_Stat_SalesSummaryByFriend);
    Add(stat, QStringLiteral("Action_Stat_SalesSummaryBySalesMan"), &B::Show_Stat_SalesSummaryBySalesMan);
    Add(stat, QStringLiteral("Action_Stat_PurchaseSummaryByYear"), &B::Show_Stat_PurchaseSummaryByYear);
    Add(stat, QStringLiteral("Action_Stat_PurchaseSummaryByMonth"), &B::Show_Stat_PurchaseSummaryByMonth);
    Add(stat, QStringLiteral("Action_Stat_PurchaseSummaryByDay"), &B::Show_Stat_PurchaseSummaryByDay);
    Add(stat, QStringLiteral("Action_Stat_PurchaseSummaryByFriend"), &B::Show_Stat_PurchaseSummaryByFriend);
    Add(stat, QStringLiteral("Action_Stat_GoodsSalesSummaryByGoods"), &B::Show_Stat_GoodsSalesSummaryByGoods);
    Add(stat, QStringLiteral("Action_Stat_GoodsPurchaseSummaryByGoods"),
        &B::Show_Stat_GoodsPurchaseSummaryByGoods);
    Add(stat, QStringLiteral("Action_Stat_GoodsLowerLimitAlarm"), &B::Show_Stat_GoodsLowerLimitAlarm);

    QObject* spg = ActionList_SalesPurchaseGoods;
    Add(spg, QStringLiteral("Action_Sales"), &B::Show_Sales);
    Add(spg, QStringLiteral("Action_Return"), &B::Show_Return);
    Add(spg, QStringLiteral("Action_Purchase"), &B::Show_Purchase);
    Add(spg, QStringLiteral("Action_Goods"), &B::Show_Goods);
    Add(spg, QStringLiteral("Action_Goods_Stock"), &B::Show_Goods_Stock);
    // The opener's body is empty, yet the action has a handler, so TryExecuteAction returns true
    // for it without any visible effect.
    Add(spg, QStringLiteral("Action_Sales_UnCollect"), &B::Show_Sales_UnCollect);
    Add(spg, QStringLiteral("Action_Sales_UnStockOut"), &B::Show_Sales_UnStockOut);
    Add(spg, QStringLiteral("Action_Sales_UnInvoice"), &B::Show_Sales_UnInvoice);
    Add(spg, QStringLiteral("Action_Sales_BatchCollect"), &B::Show_Sales_BatchCollect);
    Add(spg, QStringLiteral("Action_Sales_BatchStockOut"), &B::Show_Sales_BatchStockOut);
    // nullptr becomes an empty std::function, so the action is created and can be found by name,
    // but HasExecuteHandler is false and triggering it runs nothing.
    Add(spg, QStringLiteral("Action_Sales_BatchInvoice"), nullptr);
    Add(spg, QStringLiteral("Action_Sales_CollectionRecords"), &B::Show_Sales_CollectionRecords);
    Add(spg, QStringLiteral("Action_Sales_StockOutRecords"), &B::Show_Sales_StockOutRecords);
    Add(spg, QStringLiteral("Action_Sales_InvoiceRecords"), &B::Show_Sales_InvoiceRecords);
    Add(spg, QStringLiteral("Action_Purchase_UnPay"), &B::Show_Purchase_UnPay);
    Add(spg, QStringLiteral("Action_Purchase_UnStockIn"), &B::Show_Purchase_UnStockIn);
    Add(spg, QStringLiteral("Action_Purchase_UnInvoice"), &B::Show_Purchase_UnInvoice);
    Add(spg, QStringLiteral("Action_Purchase_BatchPay"), &B::Show_Purchase_BatchPay);
    Add(spg, QStringLiteral("Action_Purchase_BatchStockIn"), &B::Show_Purchase_BatchStockIn);
    Add(spg, QStringLiteral("Action_Purchase_BatchInvoice"), &B::Show_Purchase_BatchInvoice);
    Add(spg, QStringLiteral("Action_Purchase_PaymentRecords"), &B::Show_Purchase_PaymentRecords);
    Add(spg, QStringLiteral("Action_Purchase_StockInRecords"), &B::Show_Purchase_StockInRecords);
    Add(spg, QStringLiteral("Action_Purchase_InvoiceRecords"), &B::Show_Purchase_InvoiceRecords);
    Add(spg, QStringLiteral("Action_Goods_StockInRecords"), nullptr);
    Add(spg, QStringLiteral("Action_Goods_StockOutRecords"), nullptr);
    Add(spg, QStringLiteral("Action_Goods_StockChangeRecords"), nullptr);

    QObject* income = ActionList_Income;
    // The bare name "Income" reaches this action through the prefix "Action_", while the ones
    // below need "Action_Income_", as in "OtherIn".
    Add(income, QStringLiteral("Action_Income"), &B::Show_Income_All);
    Add(income, QStringLiteral("Action_Income_SalesCollection"), nullptr);
    Add(income, QStringLiteral("Action_Income_PurchasePayment"), nullptr);
    Add(income, QStringLiteral("Action_Income_OtherIn"), nullptr);
    Add(income, QStringLiteral("Action_Income_OtherOut"), nullptr);

    Add(ActionList_Production, QStringLiteral("Action_Production"), &B::Show_Production);

    Add(ActionList_JxcOther, QStringLiteral("Action_JxcOther_Quotation"), nullptr);
    Add(ActionList_JxcOther, QStringLiteral("Action_JxcOther_FriendTalk"), nullptr);
}

TDmBusinessModules::~TDmBusinessModules()
{
    // Clears the slot only if it points to this object, so destroying one module does not unset
    // another that was put there. g_created needs no such step.
    if (dmbusinessmodules_detail::g_slot == this)
        dmbusinessmodules_detail::g_slot = nullptr;
}

// Creates one action and enters it in the creation-order list and the name index. A handler is
// kept twice: in FHandlers for calls by name, and in the signal connection for menus and buttons.
QAction* TDmBusinessModules::Add(QObject* AList, const QString& AName, std::function<void()> AHandler)
{
    auto* action = new QAction(AList);
    action->setObjectName(AName);
    FActions << action;
    // The key is lower-cased to match FindAction. Names must differ by more than case; otherwise
    // the later action would replace the earlier one in this index while both stayed in FActions.
    FByLowerName.insert(AName.toLower(), action);
    if (AHandler) {
        // This copy must come before the connect call, which moves AHandler away; in the opposite
        // order the hash would store a moved-from function.
        FHandlers.insert(action, AHandler);
        // The lambda takes no parameter, so the checked flag of triggered is dropped. Having the
        // module as context object ends the connection when the module is destroyed.
        connect(action, &QAction::triggered, this, [handler = std::move(AHandler)] { handler(); });
    }
    return action;
}

QAction* TDmBusinessModules::FindAction(const QString& AComponentName) const
{
    // Object names are ASCII, so Qt's lower-casing is the ASCII folding.
    return FByLowerName.value(AComponentName.toLower(), nullptr);
}

// Tries the prefixes in order and returns the first action that exists, whether or not it has a
// handler. "BatchPay" fails with the first five and is found with the sixth as
// "Action_Purchase_BatchPay". "BatchInvoice" exists for both sales and purchases and gives the
// sales action, as that prefix comes earlier; callers wanting the other must pass
// "Purchase_BatchInvoice".
QAction* TDmBusinessModules::FindAction_ByActionName(const QString& AActionName) const
{
    // The order decides which action an ambiguous short name means, so moving an entry can
    // redirect existing links. The empty first entry lets a full object name match as it stands.
    static const char* const prefixes[]
        = {"", "Action_", "Action_SlipPrinter_", "Action_Friend_", "Action_Sales_", "Action_Purchase_",
            "Action_Goods_", "Action_Income_", "Action_Production_", "Action_JxcOther_", "Action_Stat_"};
    if (AActionName.isEmpty())
        return nullptr;
    for (const char* prefix : prefixes) {
        if (QAction* action = FindAction(QLatin1String(prefix) + AActionName))
            return action;
    }
    return nullptr;
}

// Accepts null, so the result of a failed lookup can be passed in directly.
bool TDmBusinessModules::HasExecuteHandler(const QAction* AAction) const
{
    return AAction && FHandlers.contains(AAction);
}

bool TDmBusinessModules::TryExecuteAction(const QString& AActionName)
{
    QAction* action = FindAction_ByActionName(AActionName);
    if (!HasExecuteHandler(action))
        return false;
    // Calls the stored handler rather than trigger(), so the action runs even when disabled and no
    // triggered signal is sent. value() returns a copy, which stays valid for the whole call.
    FHandlers.value(action)();
    // True means the handler ran, not that a window opened: a refused permission or the "not
    // installed" notice also ends here.
    return true;
}

bool TDmBusinessModules::TryExecuteAction_WithSupportVersion(
    const QString& AActionName, double ASupportVersion)
{
    QAction* action = FindAction_ByActionName(AActionName);
    if (HasExecuteHandler(action)) {
        FHandlers.value(action)();
        return true;
    }
    QString text;
    // An action that exists without a handler is reported by its full object name. "OtherIn", for
    // example, is shown as "Action_Income_OtherIn.OnExecute".
    if (action) {
        text = QStringLiteral("未编写Action执行代码：%1.OnExecute").arg(action->objectName());
    } else {
        const double version = TCopyright::VersionAsFloat();
        // Comparisons with NaN are false, so the explicit tests are needed to send an unreadable
        // version to the upgrade message. With a running version of 2.0, a support version of 2.5
        // asks for an upgrade, while 2.0 gives the plain "not found" text, since equal counts as
        // new enough.
        if (std::isnan(version) || std::isnan(ASupportVersion) || version < ASupportVersion)
            text
                = QStringLiteral("岚杉软件版本太低，请升级岚杉软件！#13#10找不到Action：%1").arg(AActionName);
        else
            text = QStringLiteral("找不到Action：%1").arg(AActionName);
    }
    TProcedure::MsgBox(dmbusinessmodules_detail::FocusedWindow(), text, QStringLiteral("错误"), 16);
    return false;
}

TDmBusinessModules* DmBusinessModules()
{
    namespace d = dmbusinessmodules_detail;
    // A module placed in the slot wins, and while it is there none is created.
    if (d::g_slot)
        return d::g_slot;
    // Needs the application object as owner, so before that exists the result is null. A module
    // that has been destroyed is replaced on the next call, which is a reason to call this
    // function again rather than keep the pointer.
    if (!d::g_created && QCoreApplication::instance())
        d::g_created = new TDmBusinessModules(QCoreApplication::instance());
    return d::g_created.data();
}

// Returns a reference so that the caller can assign through it. The slot stays null when
// DmBusinessModules creates its own module, ownership remains with whoever set it, and setting it
// back to null brings the application's module into use again.
TDmBusinessModules*& DmBusinessModulesSlot()
{
    return dmbusinessmodules_detail::g_slot;
}
