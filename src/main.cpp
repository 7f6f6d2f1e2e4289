// The program's entry: the update replacer, or the single running instance
// of this program folder with its main window.
//
// The program folder is the executable's folder: the options file, the
// embedded database "data.fdb" (created on the first start), the logs and
// the marker files of the deployment roles live there.
//
// Environment (for scripts and tests only): PP_EXIT_AFTER_SHOWN_MS=<ms>
// closes the main window that long after it was shown, PP_SHOWN_MARK_FILE=<path>
// marks that it was shown (see MainForm.h).

#include "address/AddressModule.h"
#include "app/FileLogLines.h"
#include "app/FlashUpdateCommon.h"
#include "app/Procedure.h"
#include "app/SingleInstance.h"
#include "app/Software.h"
#include "app/forms/DlgMsgBoxWithUrl.h"
#include "app/forms/DlgUpdate.h"
#include "app/forms/DmMainMenu.h"
#include "app/forms/MainForm.h"
#include "bill/printing/BillRecordScreens.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintGeneralLabel.h"
#include "bill/printing/FormPrintShippingLabel.h"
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
#include "tools/screens/ToolsSetup.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/QtTranslations.h"
#include "utils/widgets/PasteGuard.h"
#ifdef PP_WITH_BROWSER
#include "ui/browser/WebBrowser.h"
#endif

#include "bill/printing/FormRecentExpressTrack.h"

#include <QApplication>

int main(int argc, char* argv[])
{
#ifdef PP_WITH_BROWSER
    // The embedded browser shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
#endif
    QApplication app(argc, argv);
    TPasteGuard::Install();
    TProcedure::WaitForRestartingProgram();
    QCoreApplication::setApplicationName(QStringLiteral("ParcelPrinter"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PP_VERSION));
    // Message boxes without a caption and window titles carry the program's
    // own title; Qt's dialogs and standard buttons speak Chinese.
    QGuiApplication::setApplicationDisplayName(TCopyright().ApplicationTitle);
    TQtTranslations::InstallChinese();
    // Start-up registrations that precede the entry proper.
    TFileLogLines::RegisterAsLogLinesClass();
    TDlgMsgBoxWithUrl_UI::InstallForProcedures();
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
    TJxcWaybillsSetup::Register();
    TJxcProductionScreensSetup::Register();
    TJxcStatScreensSetup::Register();
    TToolsSetup::Register();
#ifdef PP_WITH_BROWSER
    TWebBrowserLib::Install();
#endif
    TAddressModule::Register();
    TFrameBillCatalogue::Install();
    TEwbSetup::Register();
    TFormPrintExpress::RegisterModule();
    TFormPrintShippingLabel_UI::RegisterOpener();
    TFormPrintGeneralLabel_UI::RegisterOpener();
    TBillRecordScreens::Register();
    TDmMainMenu::RegisterItemFunction(QStringLiteral("menuImport320"), &TAddressModule::ImportOldDataFile);
    TFormRecentExpressTrack_UI::Install();
    TExpressBatchScreens::Register();

    if (TxFlashUpdateForCommon::Is_MainExe()) {
        // Without a master name the replacer has nothing to do.
        const QString masterExeName = TxFlashUpdateForMain::GetMasterFileName();
        return masterExeName.isEmpty() ? 0 : Show_DlgReplaceMaste(masterExeName);
    }

    // A second start from the same folder ends here, silently.
    if (!TSingleInstance::TryAcquire(TApplicationHelper::GetExePath()))
        return 0;

    // A refused start (its message shown) ends without the event loop.
    return RunMainForm();
}
