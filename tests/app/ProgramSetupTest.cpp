// After the program's start-up wiring (what main() runs) every command a
// screen reaches through a hook has its window installed: a hook left
// unset is a command that does nothing, or says "本功能尚未安装。".

#include "program/ProgramSetup.h"
#include "address/FriendAddressPicker.h"
#include "address/screens/DlgPasteAddress.h"
#include "app/AppSingletons.h"
#include "app/Procedure.h"
#include "bill/model/BillEngineStartup.h"
#include "bill/model/TemplateDownload.h"
#include "bill/printing/ExpressImportHooks.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/FrameBill.h"
#include "ewb/model/EwbCainiaoActions.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/screens/FrameEwb.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "shell/DmMainMenu.h"
#include "shell/MainFormMaintenance.h"
#include "ui/BaseFrameDataGrid.h"
#include "ui/DmBusinessModules.h"
#include "ui/HomeWebForms.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"
#include "ui/ShellRegistry.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xClass.h"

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
        PP_HOOK(TJxcOrderPrint::HasOpener()),
        PP_HOOK(TBaseFrameDataGrid::HasColumnsHook()),
        // The program's own seams: the log's lines, the box with a link,
        // the template catalogue's services, the download's status line and
        // the batch home page's settings.
        PP_HOOK(zBasicTextFileLog::HasLogLinesClass()),
        PP_HOOK(TProcedure::HasMsgBoxWithUrlHandler()),
        PP_HOOK(FrameBillServices().FetchPicture),
        PP_HOOK(FrameBillServices().DownloadZipAndImport),
        PP_HOOK(FrameBillServices().SelectBillTemplate),
        PP_HOOK(FrameBillServices().PaperSize_NeedJpg),
        PP_HOOK(TFormExpressImportHome::DecryptFormName()),
        PP_HOOK(TFormExpressImportHome::InitGlobals()),
        PP_HOOK(TFormExpressImportHome::FreeGlobals()),
    };
    return rows;
}

#undef PP_HOOK

// The download's status line: set when the previous one is put back.
bool HasTemplateStatusHook()
{
    TBillTemplateDownload::TStatusHook hook = TBillTemplateDownload::SetStatusHook({});
    const bool set = bool(hook);
    TBillTemplateDownload::SetStatusHook(std::move(hook));
    return set;
}

} // namespace programsetuptest_detail

// Each line of the program's set-up installs something a user reaches; with
// any one of them left out a list below names what vanished.
TEST(ProgramSetup, LeavesNoHookOfAScreenUnset)
{
    namespace d = programsetuptest_detail;
    // As root the browser installs itself only with its sandbox switched off.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TProgramSetup::Install();
    // What the main window registers itself when it is made.
    TBillEngineStartup::RegisterSingletons();
    TMainFormMaintenance::RegisterMenuFunctions();
    THomePages::RegisterModuleForms();

    for (const auto& row : d::Hooks())
        EXPECT_TRUE(row.IsSet()) << row.Name << " is not installed";
    EXPECT_TRUE(d::HasTemplateStatusHook()) << "the template download's status line";

    // Every main-menu item whose function a subsystem supplies (hidden
    // without it), but those that start Windows' own programs.
    const QStringList windowsOnly = {QStringLiteral("menuWindowsCalc"), QStringLiteral("menuWindowsNotepad"),
        QStringLiteral("menuWindowsCmd"), QStringLiteral("menuWindowsSetting"), QStringLiteral("menuOpenIE")};
    for (const QString& item : TDmMainMenu::RegistrableItemNames()) {
        if (!windowsOnly.contains(item)) {
            EXPECT_TRUE(TShellRegistry::IsItemFunctionRegistered(item)) << item.toStdString();
        }
    }

    // Every named window the openers open (otherwise "本功能尚未安装。").
    for (const QString& opener : TBusinessModules::CalledOpenerNames())
        EXPECT_TRUE(TBusinessModules::IsOpenerRegistered(opener)) << opener.toStdString();

    // Every module tab with a window (otherwise "「…」模块尚未安装。").
    TTabModuleDefineList modules;
    modules.Init_Defines();
    for (int i = 0; i < modules.Count(); ++i) {
        const TTabModuleDefine* define = modules.Items(i);
        if (define->HasChildForm()) {
            EXPECT_TRUE(TModuleFormRegistry::Find(*define).IsValid()) << define->TabCaption.toStdString();
        }
    }

    // Every place of the process-wide objects has its creator; the data
    // modules are made by the main window, the direct couriers' list is a
    // constant of the waybill model.
    using G = TGlobalSingleton;
    const QList<G> ownMade = {G::DmMain, G::DmHomeButtons, G::DmBusinessModules, G::DirectEwbCompanyList};
    for (int place = 1; place <= TAppSingletons::PlaceCount; ++place) {
        if (!ownMade.contains(G(place))) {
            EXPECT_TRUE(TAppSingletons::HasCreator(TGlobalSingleton(place)))
                << TAppSingletons::PlaceName(TGlobalSingleton(place)).toStdString();
        }
    }

    // The lists the business-records windows put on their pages.
    for (const char* frame :
        {"TJxcFrameFriendMemo", "TJxcFrameFriendTalkGrid", "TJxcFrameGoodsMemo", "TJxcFrameQuotationGrid",
            "TJxcFrameReturnGrid", "TJxcFrameSalesGrid", "TJxcFrameSalesDetailGrid",
            "TJxcFrameSalesStockOutGrid", "TJxcFrameSalesInvoiceGrid", "TJxcFramePurchaseGrid",
            "TJxcFramePurchaseDetailGrid", "TJxcFramePurchaseStockInGrid", "TJxcFramePurchaseInvoiceGrid",
            "TJxcFrameAccountChangeGrid1_SalesCollection", "TJxcFrameAccountChangeGrid2_PurchasePayment",
            "TJxcFrameAccountChangeGrid3_OtherMoneyIn", "TJxcFrameAccountChangeGrid4_OtherMoneyOut",
            "TJxcFrameStockChangeGrid", "TJxcFrameProductionGrid", "TJxcFrameProductionDetailGrid"})
        EXPECT_TRUE(TJxcBusinessRecordsPages::IsRegistered(QLatin1String(frame))) << frame;

    // The batch home page's windows, made by class name.
    for (const char* form : {"TFormExpressP1", "TFormExpressP2", "TFormExpressP202"})
        EXPECT_TRUE(TxClass::IsExistClassName(QLatin1String(form))) << form;

#ifdef PP_WITH_BROWSER
    EXPECT_TRUE(TWebBrowserHelper::IsBrowserInstalled()) << "the embedded browser";
#endif
}
