/*
 * Builds the purchase order window and plugs the purchase dialogs into the rest of the program.
 * The window has little logic of its own: its constructor fills the filter menus, whose items lead
 * to loaders of frmMaster, and the base template does the shared part as Kind directs. Register
 * works without a window: it fills shared hooks, through which the order, supplier, goods and
 * money lists reach the purchase dialogs.
 */
#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"

#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"
#include "utils/system/xClass.h"
#include "utils/widgets/FrameGeneralMenuTree.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

PP_REGISTER_CLASS(TJxcFormPurchase);

namespace jxcformpurchase_detail {

// The base keeps a reference to this record, not a copy, so it has to outlive the windows; at
// namespace scope it lasts as long as the program.
const TJxcFormOrderKind Kind {"JxcFormPurchase", "采购单", "收款方式", "供应商", "", fkJxcSupplier,
    &TJxcFormSalesChoices::PurchaseValues, &TJxcFormSalesChoices::PurchaseFriendPopup, true};

} // namespace jxcformpurchase_detail

TJxcFormPurchase::TJxcFormPurchase(QWidget* AOwner)
    : TJxcFormOrderTreeOf(jxcformpurchase_detail::Kind, AOwner)
{
    // The base constructor has already made frmMaster, which the menu items need. BuildMenus must
    // run before FinishLayout: until it fills the action fields, menuCreationDateTime_Today is
    // still null.
    BuildMenus();
    FinishLayout(frmMaster, menuCreationDateTime_Today);
}

void TJxcFormPurchase::BuildMenus()
{
    using F = TJxcFramePurchaseGrid;
    // The date items are bare field addresses, so their position alone says which field gets which
    // range; keep the order. The state items carry their own loader, and one loader serves both
    // ends of a track: LoadRecords_ByPaymentState goes with false for "未付款" and with true for
    // "√已付款".
    AddDatesAndStates("menuCreationDateTime", QStringLiteral("采购"),
        {&menuCreationDateTime_Today, &menuCreationDateTime_Yesterday, &menuCreationDateTime_10Days,
            &menuCreationDateTime_30Days, &menuCreationDateTime_ThisMonth, &menuCreationDateTime_PreMonth,
            &menuCreationDateTime_OtherDays, &menuCreationDateTime_AllDays},
        {
            {&menuPaymentState0, "menuPaymentState0", "未付款", &F::LoadRecords_ByPaymentState, false},
            {&menuStockInState0, "menuStockInState0", "未入库", &F::LoadRecords_ByStockInState, false},
            {&menuInvoiceState0, "menuInvoiceState0", "未收票", &F::LoadRecords_ByInvoiceState, false},
            {&menuPaymentState1, "menuPaymentState1", "√已付款", &F::LoadRecords_ByPaymentState, true},
            {&menuStockInState1, "menuStockInState1", "√已入库", &F::LoadRecords_ByStockInState, true},
            {&menuInvoiceState1, "menuInvoiceState1", "√已收票", &F::LoadRecords_ByInvoiceState, true},
        });

    PopupMenuTransactionMode = new TJxcChoiceMenu(this, QStringLiteral("PopupMenuTransactionMode"),
        QStringLiteral("popTransactionMode"), QStringLiteral("popPaymentMethodAll"), QString());
    AddOtherGroup(PopupMenuTransactionMode);

    using B = TBusinessModules;
    AddStatGroup({
        {&menuStat_PurchaseSummaryByYear, "menuStat_PurchaseSummaryByYear", "采购统计(按年)",
            &B::Show_Stat_PurchaseSummaryByYear},
        {&menuStat_PurchaseSummaryByMonth, "menuStat_PurchaseSummaryByMonth", "采购统计(按月)",
            &B::Show_Stat_PurchaseSummaryByMonth},
        {&menuStat_PurchaseSummaryByDay, "menuStat_PurchaseSummaryByDay", "采购统计(按日)",
            &B::Show_Stat_PurchaseSummaryByDay},
        {&menuStat_PurchaseSummaryByFriend, "menuStat_PurchaseSummaryByFriend", "采购统计(按供应商)",
            &B::Show_Stat_PurchaseSummaryByFriend},
    });
}

QList<TJxcChoiceKind> TJxcFormPurchase::ChoiceKinds() const
{
    // The base has a menu item and a loader for each of these three. For ckSalesKind or ckSalesMan
    // it would give a null item, and its LoadList_ByText would return false.
    return {ckTransactionMode, ckLogisticsName, ckFriend};
}

// The list reads the range from the item itself.
bool TJxcFormPurchase::LoadDateItem(QAction* AItem)
{
    return frmMaster->LoadRecords_ByDateRangeMenuItem(AItem);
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
    h.ShowForModifyAtLine = [](QWidget* AOwner, int APurchaseID, int ADetailID) {
        return TJxcDlgPurchase_UI::Show_ForModify(AOwner, APurchaseID, ADetailID);
    };
    h.ShowOneForLine = &TJxcDlgPurchaseOne_UI::Show_ByPurchaseDetailID;
    h.PaySingle = &TJxcDlgPurchasePay_UI::Show_ForAdd_Manual;
    h.StockInSingle = &TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd;
    h.InvoiceSingle = &TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd;
    h.PayBatch = &TJxcDlgPurchasePayment_Batch_UI::Show_OnOrder;
    h.StockInBatch = &TJxcDlgPurchaseStockIn_Batch_UI::Show_OnOrder;
    h.InvoiceBatch = &TJxcDlgPurchaseInvoice_Batch_UI::Show_OnOrder;

    TJxcFrameDetailEditor::PurchaseOrderPicker()
        = [](QWidget* AOwner) { return TJxcDlgSelectPurchase_UI::Show(AOwner, 0); };
    JxcFriendGridHooks().AddPurchase = &TJxcDlgPurchase_UI::Show_ForAdd;
    // The hook answers yes or no, so the dialog's number is reduced to one: 57 gives true, 0 gives
    // false.
    JxcGoodsGridHooks().SinglePurchase = [](QWidget* AOwner, int AGoodsID) {
        return TJxcDlgPurchaseOne_UI::Show_ByGoodsID(AOwner, AGoodsID) > 0;
    };
    JxcGoodsGridHooks().BatchStockIn = &TJxcDlgPurchaseStockIn_Batch_UI::Show;
    TJxcAccountChangeHooks& money = JxcAccountChangeHooks();
    money.PayBatch = &TJxcDlgPurchasePayment_Batch_UI::Show;
    money.ModifyPayment = &TJxcDlgPurchasePay_UI::Show_ForModify;
    // Takes what h.ShowForModify holds at this moment, so it has to stay below that assignment.
    money.ShowPurchase = h.ShowForModify;

    // The menus' and home page's batch commands, over the active window.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchPay"),
        [] { TJxcDlgPurchasePayment_Batch_UI::Show(QApplication::activeWindow()); });
    // The active window is looked up inside the lambda, when the command runs; a window fetched at
    // registration could be gone by then.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchStockIn"),
        [] { TJxcDlgPurchaseStockIn_Batch_UI::Show(QApplication::activeWindow()); });
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Purchase_BatchInvoice"),
        [] { TJxcDlgPurchaseInvoice_Batch_UI::Show(QApplication::activeWindow()); });
}
