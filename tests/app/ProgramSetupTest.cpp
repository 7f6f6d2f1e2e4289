// After the program's start-up wiring (what main() runs) every command a
// screen reaches through a hook has its window installed: a hook left
// unset is a command that does nothing, or says "本功能尚未安装。".

#include "program/ProgramSetup.h"
#include "address/FriendAddressPicker.h"
#include "address/screens/DlgPasteAddress.h"
#include "bill/printing/ExpressImportHooks.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "ewb/model/EwbCainiaoActions.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/screens/FrameEwb.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"

#include <gtest/gtest.h>

#include <functional>

namespace programsetuptest_detail {

struct THookRow {
    const char* Name;
    std::function<bool()> IsSet;
};

#define PP_HOOK(expr)                                                                                        \
    {                                                                                                        \
#expr, [] { return bool(expr); }                                                                     \
    }

// Every hook a screen library declares for the program to install. A hook
// that is meant to stay unset (a fallback exists) is not listed:
// JxcGoodsGridHooks().AskRevisePriceRate (an input box asks without it).
const std::vector<THookRow>& Hooks()
{
    static const std::vector<THookRow> rows = {
        PP_HOOK(JxcPurchaseGridHooks().ShowForAdd),
        PP_HOOK(JxcPurchaseGridHooks().ShowForCopy),
        PP_HOOK(JxcPurchaseGridHooks().ShowForModify),
        PP_HOOK(JxcPurchaseGridHooks().ShowForModifyAtLine),
        PP_HOOK(JxcPurchaseGridHooks().ShowOneForLine),
        PP_HOOK(JxcPurchaseGridHooks().PaySingle),
        PP_HOOK(JxcPurchaseGridHooks().StockInSingle),
        PP_HOOK(JxcPurchaseGridHooks().InvoiceSingle),
        PP_HOOK(JxcPurchaseGridHooks().PayBatch),
        PP_HOOK(JxcPurchaseGridHooks().StockInBatch),
        PP_HOOK(JxcPurchaseGridHooks().InvoiceBatch),
        PP_HOOK(JxcPurchaseGridHooks().PrintOrder),
        PP_HOOK(JxcPurchaseGridHooks().PrintExpress),
        PP_HOOK(JxcPurchaseGridHooks().ExportOrder),
        PP_HOOK(JxcSalesGridHooks().ShowForAdd),
        PP_HOOK(JxcSalesGridHooks().ShowForCopy),
        PP_HOOK(JxcSalesGridHooks().ShowForModify),
        PP_HOOK(JxcSalesGridHooks().ShowForModifyAtLine),
        PP_HOOK(JxcSalesGridHooks().StockOutSingle),
        PP_HOOK(JxcSalesGridHooks().CollectSingle),
        PP_HOOK(JxcSalesGridHooks().InvoiceSingle),
        PP_HOOK(JxcSalesGridHooks().StockOutBatch),
        PP_HOOK(JxcSalesGridHooks().CollectBatch),
        PP_HOOK(JxcSalesGridHooks().InvoiceBatch),
        PP_HOOK(JxcSalesGridHooks().PrintOrder),
        PP_HOOK(JxcSalesGridHooks().PrintExpress),
        PP_HOOK(JxcSalesGridHooks().ExportOrder),
        PP_HOOK(JxcAccountChangeHooks().CollectBatch),
        PP_HOOK(JxcAccountChangeHooks().PayBatch),
        PP_HOOK(JxcAccountChangeHooks().ModifyCollection),
        PP_HOOK(JxcAccountChangeHooks().ModifyPayment),
        PP_HOOK(JxcAccountChangeHooks().ShowPurchase),
        PP_HOOK(JxcFriendGridHooks().PrintExpress),
        PP_HOOK(JxcFriendGridHooks().PrintEwb),
        PP_HOOK(JxcFriendGridHooks().AddPurchase),
        PP_HOOK(JxcQuotationReturnHooks().PrintQuotation),
        PP_HOOK(JxcQuotationReturnHooks().PrintReturn),
        PP_HOOK(JxcQuotationReturnHooks().ExportQuotation),
        PP_HOOK(JxcQuotationReturnHooks().ExportReturn),
        PP_HOOK(JxcGoodsGridHooks().ShowForAdd),
        PP_HOOK(JxcGoodsGridHooks().ShowForCopy),
        PP_HOOK(JxcGoodsGridHooks().ShowForModify),
        PP_HOOK(JxcGoodsGridHooks().CorrectStockQty),
        PP_HOOK(JxcGoodsGridHooks().BatchStockIn),
        PP_HOOK(JxcGoodsGridHooks().BatchStockOut),
        PP_HOOK(JxcGoodsGridHooks().SinglePurchase),
        PP_HOOK(JxcGoodsGridHooks().ImportGoods),
        PP_HOOK(FrameEwbHooks().ShowChildEwb),
        PP_HOOK(FrameEwbHooks().ShowOldEwb),
        PP_HOOK(FrameEwbHooks().ShowDesigner),
        PP_HOOK(FrameEwbHooks().ShowCainiaoWizard),
        PP_HOOK(TExpressImportHooks::ShowPrintEwbForP2()),
        PP_HOOK(TExpressImportHooks::ShowCainiaoAccount()),
        PP_HOOK(TExpressImportHooks::ShowDirectAccounts()),
        PP_HOOK(TExpressTrackHooks::HasCancelAction),
        PP_HOOK(TExpressTrackHooks::CancelEwb),
        PP_HOOK(TExpressTrackHooks::ShowEwbTrackView),
        PP_HOOK(TFrameEditGrid_ForJxcGoods::BusinessRecordsHook()),
        PP_HOOK(TJxcFrameDetailEditor::SalesOrderPicker()),
        PP_HOOK(TJxcFrameDetailEditor::PurchaseOrderPicker()),
        PP_HOOK(TJxcFrameFriendTalkGrid::ShowAllTalksHook()),
        PP_HOOK(TJxcDlgGoods::BusinessRecordsOpener()),
        PP_HOOK(TDlgPasteAddress_UI::FriendHooks().InsertFriend),
        PP_HOOK(TDlgPasteAddress_UI::FriendHooks().AttachNewFriend),
        // The models' windows, installed by their screens.
        PP_HOOK(TEwbMasterAction_Cainiao::CorrectSenderAddressDialog()),
        PP_HOOK(TPrintOldEwbAction::PrinterDialog()),
        PP_HOOK(TFriendAddressPicker::Slot()),
        PP_HOOK(TEwbCheckerFocus::Hook()),
    };
    return rows;
}

#undef PP_HOOK

} // namespace programsetuptest_detail

TEST(ProgramSetup, LeavesNoHookOfAScreenUnset)
{
    TProgramSetup::Install();
    for (const auto& row : programsetuptest_detail::Hooks())
        EXPECT_TRUE(row.IsSet()) << row.Name << " is not installed";
}
