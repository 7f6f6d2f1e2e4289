/*
 * Runs the start-up registrations of the program's modules in one fixed sequence. main calls it
 * once, after the application object exists and before it decides between the update replacer and
 * the main window. It therefore also runs in the replacer and in a second start that ends at once,
 * so whatever is added here has to suit those short-lived processes too.
 */
#include "program/ProgramSetup.h"

#include "address/AddressModule.h"
#include "app/FileLogLines.h"
#include "bill/printing/BillRecordScreens.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/FrameBillCatalogue.h"
#include "ewb/screens/EwbSetup.h"
#include "inventory/documents/screens/JxcDlgOrderToExcel.h"
#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/screens/InventoryModelSetup.h"
#include "inventory/stock_reports/screens/FormImportExcel.h"
#include "inventory/stock_reports/screens/JxcDlgClearAllData.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcFormFriend.h"
#include "inventory/stock_reports/screens/JxcFormImportData.h"
#include "inventory/stock_reports/screens/JxcFormOrderFrx.h"
#include "inventory/stock_reports/screens/JxcFormProduction.h"
#include "inventory/stock_reports/screens/JxcStatForms.h"
#include "inventory/waybills/JxcWaybillsSetup.h"
#include "shell/FrameStatusBar.h"
#include "tools/screens/ToolsSetup.h"
#ifdef PP_WITH_BROWSER
#include "ui/ShellRegistry.h"
#include "ui/browser/WebBrowser.h"
#endif

#include <QString>

void TProgramSetup::Install()
{
    TFileLogLines::RegisterAsLogLinesClass();
    TInventoryModelSetup::Register();
    TJxcSalesScreensSetup::Register();
    TJxcOrderFrxSetup::Register();
    TJxcOrderToExcelSetup::Register();
    TJxcClearDataSetup::Register();
    TJxcImportDataSetup::Register();
    TJxcPurchaseScreensSetup::Register();
    TJxcStockScreensSetup::Register();
    TJxcImportGoodsSetup::Register();
    TJxcFriendReturnIncomeSetup::Register();
    // Assigns the print hooks of the sales, purchase and friend grids. These are plain
    // assignments, so a later registration that sets the same hooks would replace them.
    TJxcWaybillsSetup::Register();
    TJxcProductionScreensSetup::Register();
    TJxcStatScreensSetup::Register();
    TToolsSetup::Register();
#ifdef PP_WITH_BROWSER
    // Present only in builds with PP_WITH_BROWSER, the same switch that guards the browser include
    // above.
    TWebBrowserLib::Install();
#endif
    TAddressModule::Register();
    TFrameBillCatalogue::Install();
    TFrameStatusBar::Install();
    TEwbSetup::Register();
    TFormPrintExpress::RegisterModule();
    TFormPrintShippingLabel_UI::RegisterOpener();
    TFormPrintGeneralLabel_UI::RegisterOpener();
    TBillRecordScreens::Register();
    // Hands over the function's address under a text key; no import runs at this point. The key
    // has to stay the same as the one the item is looked up by.
    TShellRegistry::RegisterItemFunction(QStringLiteral("menuImport320"), &TAddressModule::ImportOldDataFile);
    TFormRecentExpressTrack_UI::Install();
    TExpressBatchScreens::Register();
}
