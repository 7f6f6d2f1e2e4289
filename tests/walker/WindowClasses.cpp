/*
 * Two separate sources on the program's windows stand side by side here. One is a hand-kept table
 * giving each window class either the part of the walk that shows it or the reason no part does.
 * The other is a scan of the source text that works out which classes are windows by following
 * their bases. InCode never looks at the table, and Rows and OpenedBy never look at the sources,
 * so a caller can hold one against the other. No order of calls is needed: the table becomes a
 * list on first use, and each scan reads the source folder afresh.
 */
#include "WindowClasses.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <iterator>

namespace windowclasses_detail {

using windowclasses::TWindowRow;

// Filled from the walk's log (PP_WALK_LOG: "shown CLASS …", the first part of
// a process that showed it); a base's windows are its kinds.
const TWindowRow RowsTable[] = {
    {"TBaseAppForm", nullptr, u"a base: its windows are its kinds"},
    {"TBaseBasicForm", nullptr, u"a base: its windows are its kinds"},
    {"TBaseChildForm", "TabSales", nullptr},
    {"TBaseChildForm_Jxc", nullptr, u"a base: its windows are its kinds"},
    {"TBaseDlgOKCancel", nullptr,
        u"a base, and made as it is for 暂停打印 (TDlgPrintExpressPause_UI, FormExpressBatch.cpp), which a "
        u"batch print shows after each of the shop's 每次打印 rows while more rows wait to print; the walk's "
        u"batch prints start at the list's last row (the first kind's rows its 增加 added last are "
        u"current) and, met again in the second kind, its printer window is only closed, so no print goes "
        u"past a pause"},
    {"TBaseDlgOKCancel_ForAddModify", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormEdit", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormPrintExpressBatch", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormSingle", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormSingle_WithTopToolBar", nullptr,
        u"no window is built on it and nothing makes one (BaseFormSingle_WithTopToolBar.h): no user meets "
        u"it"},
    {"TBaseFormSizable", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormSizable_WithTopToolBar", nullptr, u"a base: its windows are its kinds"},
    {"TBaseWebHomeForm", nullptr, u"a base: its windows are its kinds"},
    {"TDlgAbout", "MenuAbout", nullptr},
    {"TDlgAssoVrelWin10", "TabElectronicWaybill", nullptr},
    {"TDlgAssoVrelWinXP", "TabElectronicWaybill", nullptr},
    {"TDlgBillAccount", "LinksToBills", nullptr},
    {"TDlgBillMargins", "TabSales", nullptr},
    {"TDlgBillPaperSize_NeedJpg", "LinksToBills", nullptr},
    {"TDlgBillPaperSize_NoJpg", "TabSales", nullptr},
    {"TDlgBlockStyles", "TabWaybill", nullptr},
    {"TDlgCatchAddress", nullptr,
        u"nothing opens it: its opener TFrameBillWithAddress::Sub_CatchBuyerAddress has no caller "
        u"(tools/unreachable-reviewed.txt) and no menu or button offers it; no user meets it"},
    {"TDlgChangeBlocksFont", "TabSales", nullptr},
    {"TDlgChangeEmployeePassword", "MenuInventory", nullptr},
    {"TDlgConnectFirebird", nullptr,
        u"the start before the main window (MainFormStartup.cpp) when the database cannot be reached; the "
        u"walk starts on a reachable one"},
    {"TDlgCopyAddressRecord", "TabElectronicWaybill", nullptr},
    {"TDlgCopyChildEwbNo", nullptr,
        u"电子面单 › 补打子单 after the courier answered with child numbers (EwbOldRecordDialogs.cpp); the "
        u"maker's service answers nothing in the walk"},
    {"TDlgCorrectCainiaoSenderAddress", nullptr,
        u"打印电子面单 when 菜鸟 refuses the sender's address (EwbSetup.cpp hook); needs the courier's "
        u"answer, none in the walk"},
    {"TDlgDeleteBillTemplates", "TabSales", nullptr},
    {"TDlgDownloadSingleFile", "TabSales", nullptr},
    {"TDlgDownloadUpdateZipFile", nullptr,
        u"关于 › 检查更新 after the maker's service offers an update (DlgUpdate.cpp); the fake service "
        u"offers none"},
    {"TDlgEwbBrokenContent", "TabSales", nullptr},
    {"TDlgEwbSuccess", nullptr,
        u"打印电子面单 after a label was bought (FrameEwb.cpp); no courier answers in the walk"},
    {"TDlgEwbTrackList", nullptr, u"a base: its windows are its kinds"},
    {"TDlgEwbTrackView", nullptr,
        u"电子面单记录 › 查看 of a record the courier answered (EwbOldRecordDialogs.cpp); no such record in "
        u"the walk's shop"},
    {"TDlgExcelAddressP1", "TabBatchPrint", nullptr},
    {"TDlgExcelExport", "LinksToBills", nullptr},
    {"TDlgExpressAddressInfo", "TabElectronicWaybill", nullptr},
    {"TDlgExpressAddressList", "TabSales", nullptr},
    {"TDlgExpressImportP2", nullptr,
        u"批量打印 › Excel自由格式导入 › 打开Excel文件 (or 打开Excel文件，并导入) once a sheet file is "
        u"chosen (FormExpressBatch.cpp); the walk chooses no file"},
    {"TDlgFillExpressNo", "LinksToBills", nullptr},
    {"TDlgFrxCompany", "TabCustomers", nullptr},
    {"TDlgFrxComponentVisible", "TabCustomers", nullptr},
    {"TDlgFrxGridHeight", "TabCustomers", nullptr},
    {"TDlgFrxGridWidth", "TabCustomers", nullptr},
    {"TDlgFrxPageMargins", "TabCustomers", nullptr},
    {"TDlgFrxPaperCustomSize", "TabCustomers", nullptr},
    {"TDlgGroup", "TabSales", nullptr},
    {"TDlgImageView", nullptr,
        u"商品 › 修改 › the goods picture clicked (JxcDlgGoods.cpp ShowPictureView); the walk's goods have "
        u"no picture"},
    {"TDlgImportExpressAddressFromExcel", "TabElectronicWaybill", nullptr},
    {"TDlgInputAddress", "TabSales", nullptr},
    {"TDlgInputBillAccount", "LinksToBills", nullptr},
    {"TDlgInputBillTrackMyRemark", nullptr,
        u"打印记录 › 修改备注 of a bill record (FormBillTrack.cpp): inside the bills' print records, "
        u"offered only in the 进销存 edition (see TFormBillTrack)"},
    {"TDlgInputDiscountRate", "TabInventoryHome", nullptr},
    {"TDlgInputExpressNo", "LinksToBills", nullptr},
    {"TDlgInputExpressNoP2", "TabBatchPrint", nullptr},
    {"TDlgInputExpressRemark", "LinksToBills", nullptr},
    {"TDlgInputMoney", "TabSales", nullptr},
    {"TDlgLanClientIDs", nullptr,
        u"the start of a workstation set up as a LAN client, before the main window "
        u"(TConnectByRole::TryConnect_LanClient, DatabaseConnect.cpp): asked when no master is stored yet, "
        u"or again after the connection window was cancelled; the walk starts a single workstation on its "
        u"own database, at its main window"},
    {"TDlgLanMasterStatus", nullptr,
        u"系统 › 局域网 › 主机状态 on a master workstation only (MainFormMaintenance.cpp); the walk's shop "
        u"is a single one"},
    {"TDlgLargeTextConfig", "MenuInventory", nullptr},
    {"TDlgLog", "MenuInventory", nullptr},
    {"TDlgLogin", nullptr,
        u"the start's login (MainFormStartup.cpp) when employees have passwords; the walk's shop has none"},
    {"TDlgMarkSenderAddress", "TabWaybill", nullptr},
    {"TDlgMarkTest", "TabBatchPrint", nullptr},
    {"TDlgMsgBoxWithUrl", nullptr,
        u"the box of TProcedure::MsgBoxWithHelpID: a Cainiao label the courier refused "
        u"(EwbCainiaoActions.cpp) or the Cainiao print component missing at a print (PrintComponent.cpp); "
        u"both follow a Cainiao account's answer, and no courier answers in the walk"},
    {"TDlgNewTemplate", "TabSales", nullptr},
    {"TDlgPasteAddress", "TabSales", nullptr},
    {"TDlgPendingEwb", nullptr,
        u"打印电子面单 when a label of the same receiver waits unsent (FrameEwb.cpp); needs a courier's "
        u"pending answer"},
    {"TDlgPrintBillTrack", nullptr,
        u"打印记录 › 查看/重打 of a bill record (FormBillTrack.cpp): inside the bills' print records, "
        u"offered only in the 进销存 edition (see TFormBillTrack)"},
    {"TDlgPrintChildEwb", "TabSales", nullptr},
    {"TDlgPrintExpressForTrack", "LinksToBills", nullptr},
    {"TDlgPrintOldEwb", "TabSales", nullptr},
    {"TDlgPrintPreview", "LinksToBills", nullptr},
    {"TDlgRedPacketBusinessRecords", "MenuTools", nullptr},
    {"TDlgRedPacketFriend", "MenuTools", nullptr},
    {"TDlgRedPacketInOut", "MenuTools", nullptr},
    {"TDlgRegisterCainiaoSteps", "TabSales", nullptr},
    {"TDlgReplaceMaster", nullptr,
        u"关于 › 检查更新 › replacing the program after a download (DlgUpdate.cpp); no update is offered"},
    {"TDlgSelectBatchPrinter", "TabBatchPrint", nullptr},
    {"TDlgSelectBillAccount", "LinksToBills", nullptr},
    {"TDlgSelectBillTemplate", "TabSales", nullptr},
    {"TDlgSelectBlocks", "TabSales", nullptr},
    {"TDlgSelectEwbPrinter", nullptr,
        u"a base, and made as it is for 打印电子面单's printer window (TDlgSelectEwbPrinter_UI::"
        u"Show_ForManual, FrameEwb.cpp), shown once the label's checks pass: the walk's Cainiao templates "
        u"still hold the addresses the program ships (更多模板 fetches them from Cainiao, which answers "
        u"nothing in the walk), so 打印电子面单 stops at 请先更新菜鸟标准模板; its kind for a record "
        u"(TDlgSelectEwbPrinterForRecord) is walked"},
    {"TDlgSelectEwbPrinterForRecord", "TabSales", nullptr},
    {"TDlgSelectNetworkCard", nullptr,
        u"the start of a LAN master workstation when the network card its options name is not there "
        u"(TMainFormMaintenance::StartLanMaster, MainFormMaintenance.cpp); the walk's shop is a single "
        u"workstation, not a master"},
    {"TDlgSelectSlipPrinter", "TabSales", nullptr},
    {"TDlgSimpleArticle", "MenuTools", nullptr},
    {"TDlgWaitingForDup", nullptr,
        u"nothing opens it: TDlgWaitingForDup_UI::Show has no caller (tools/unreachable-reviewed.txt; the "
        u"sales line list shows a passing hint instead); no user meets it"},
    {"TFormBillTrack", nullptr,
        u"通用单据 › the left menu's 打印记录 (FormPrintAccountBills.cpp): offered only in the 进销存 "
        u"edition (IsInventoryEdition); the walk runs the whole program, whose bill pages have no such node, "
        u"so its users cannot open it either"},
    {"TFormCalc001", "MenuTools", nullptr},
    {"TFormCalc002", "MenuTools", nullptr},
    {"TFormCalc_BigMoney", "MenuTools", nullptr},
    {"TFormEmployee", "MenuInventory", nullptr},
    {"TFormEwb", nullptr,
        u"the 电子面单 module page (ModuleTable.cpp): shown inside its tab, walked by the part "
        u"TabElectronicWaybill, not a window"},
    {"TFormEwbBillDesigner", "TabSales", nullptr},
    {"TFormEwbBillPrint", nullptr,
        u"made hidden to print each electronic label (TFormEwbBillPrint::PrintLabel, FormEwbBillPrint.cpp) "
        u"and never shown: no user sees it; a label is printed only after a courier's answer, none in the "
        u"walk"},
    {"TFormEwbSetting", "TabSales", nullptr},
    {"TFormExpressImportHome", nullptr,
        u"the 批量打印 module page: shown inside its tab (TabBatchPrint), not a window"},
    {"TFormExpressP1", "TabBatchPrint", nullptr},
    {"TFormExpressP2", "TabBatchPrint", nullptr},
    {"TFormExpressP202", nullptr,
        u"批量打印 › 第二代 batch page opened from the home page's web links (HomeWebRules.cpp); the walk "
        u"follows no web link"},
    {"TFormExpressTrack", "TabSales", nullptr},
    {"TFormForbiddenKeywords", "MenuTools", nullptr},
    {"TFormGeneralBillHome", nullptr,
        u"the 通用单据 module page: shown inside its tab (TabBills), not a window"},
    {"TFormHotData", "TabWaybill", nullptr},
    {"TFormImportExcel", "TabSales", nullptr},
    {"TFormImportFromFdbFile", nullptr, u"a base: its windows are its kinds"},
    {"TFormImportFromQc", "MenuInventory", nullptr},
    {"TFormImportSales", "MenuInventory", nullptr},
    {"TFormImportSingleVersion", "MenuInventory", nullptr},
    {"TFormLog", "MenuInventory", nullptr},
    {"TFormModuleNotInstalled", nullptr,
        u"a module page shown for a module the program lacks (FrameTabs.cpp); every module is there"},
    {"TFormMoveReceiverToCustomer", "MenuInventory", nullptr},
    {"TFormPrintAccountBillBase", nullptr, u"a base: its windows are its kinds"},
    {"TFormPrintBank", "LinksToBills", nullptr},
    {"TFormPrintEnterpriseBill", "LinksToBills", nullptr},
    {"TFormPrintEwbForP2", "TabBatchPrint", nullptr},
    {"TFormPrintExpress", nullptr,
        u"the 快递单 module page: shown inside its tab (TabWaybill), not a window"},
    {"TFormPrintExpressForP1", "TabBatchPrint", nullptr},
    {"TFormPrintExpressForP2", "TabBatchPrint", nullptr},
    {"TFormPrintGeneralLabel", "TabBills", nullptr},
    {"TFormPrintLabel", nullptr, u"a base: its windows are its kinds"},
    {"TFormPrintShippingLabel", "TabSales", nullptr},
    {"TFormQaHomeWeb", nullptr, u"the 帮助 web page of the home (ModuleTable.cpp): a tab page, not a window"},
    {"TFormRecentExpressTrack", "TabBatchPrint", nullptr},
    {"TFormRedPacket", "MenuTools", nullptr},
    {"TFormSettings", "MenuData", nullptr},
    {"TFormSimpleArticle", nullptr, u"a base: its windows are its kinds"},
    {"TFormSimpleArticleAsKnowledge", "MenuTools", nullptr},
    {"TFormSimpleArticleAsNote", "MenuTools", nullptr},
    {"TFormSimpleArticleAsTodo", "MenuTools", nullptr},
    {"TFormTabSheetAds_ChatHelper", nullptr,
        u"the 聊天助手 module page: shown inside its tab (TabChatHelper), not a window"},
    {"TJxcDlgAccountChange", "TabInventoryHome", nullptr},
    {"TJxcDlgBusinessRecords", "TabSales", nullptr},
    {"TJxcDlgClearAllData", nullptr,
        u"进销存 › 清空进销存数据 (JxcDlgClearAllData.cpp): not run by the walk, tested by LeavingCommands"},
    {"TJxcDlgCustomerDocument", nullptr, u"a base: its windows are its kinds"},
    {"TJxcDlgFriend", "TabSales", nullptr},
    {"TJxcDlgFriendTalk", "TabSales", nullptr},
    {"TJxcDlgGoods", "TabSales", nullptr},
    {"TJxcDlgIndustrySetting", "MenuInventory", nullptr},
    {"TJxcDlgInputNumberQty", nullptr,
        u"nothing opens it: TJxcDlgInputNumberQty_UI::Show has no caller (tools/unreachable-reviewed.txt); "
        u"an order line's 数量 cell's 其它数量… opens 请输入件数 (TJxcDlgInputPackageQty) instead, so no "
        u"user "
        u"meets it"},
    {"TJxcDlgInputPackageInfo", "TabSales", nullptr},
    {"TJxcDlgInputPackageQty", "TabSales", nullptr},
    {"TJxcDlgOrder", nullptr, u"a base: its windows are its kinds"},
    {"TJxcDlgOrderToExcel", "TabSales", nullptr},
    {"TJxcDlgPrintEwb", "TabSales", nullptr},
    {"TJxcDlgPrintExpress", "TabSales", nullptr},
    {"TJxcDlgProduction", "TabProduction", nullptr},
    {"TJxcDlgPurchase", "TabSales", nullptr},
    {"TJxcDlgPurchaseBatch", "TabSales", nullptr},
    {"TJxcDlgPurchaseMoney_Single", "TabSuppliers", nullptr},
    {"TJxcDlgPurchaseOne", "TabSales", nullptr},
    {"TJxcDlgPurchaseStockIn_Single", "TabSuppliers", nullptr},
    {"TJxcDlgQuotation", "TabSales", nullptr},
    {"TJxcDlgReturn", "TabReturns", nullptr},
    {"TJxcDlgRevisePriceBatch", "TabInventoryHome", nullptr},
    {"TJxcDlgRevisePriceSingle", "TabSales", nullptr},
    {"TJxcDlgSales", "TabSales", nullptr},
    {"TJxcDlgSalesComboSearchArgs", "TabSales", nullptr},
    {"TJxcDlgSalesMoney_Single", "TabSales", nullptr},
    {"TJxcDlgSalesState_Batch", "TabSales", nullptr},
    {"TJxcDlgSalesStockOut", "TabSales", nullptr},
    {"TJxcDlgSalesStockOutDetail", nullptr,
        u"查看全部出库记录 › 查看/修改 of a stock-out line (JxcFrameSalesRecordGrids.cpp): "
        u"the walk presses buttons down to level 2 and below that runs only lists' menus, double clicks, "
        u"drop-downs and tree nodes (to level 4), none of which opens it"},
    {"TJxcDlgSelectFriend", "TabSales", nullptr},
    {"TJxcDlgSelectFriendAddress", "TabSales", nullptr},
    {"TJxcDlgSelectGoods", "TabSales", nullptr},
    {"TJxcDlgSelectGoodsDropDown", "TabSales", nullptr},
    {"TJxcDlgSelectGoodsSingle", "TabProduction", nullptr},
    {"TJxcDlgSelectHistoryPrice", "TabSales", nullptr},
    {"TJxcDlgSelectProductions", "TabProduction", nullptr},
    {"TJxcDlgSelectPurchase", "TabSales", nullptr},
    {"TJxcDlgSelectPurchasePriceOrQty", nullptr,
        u"nothing opens it: its openers Show_SelectPrice and Show_SelectQty (JxcFramePurchaseDetailGrid.cpp) "
        u"have no caller (tools/unreachable-reviewed.txt), as 单品采购's 历史价格 and 历史数量 that would "
        u"call "
        u"them are hidden buttons the window does not build; no user meets it"},
    {"TJxcDlgSelectSales", "TabSales", nullptr},
    {"TJxcDlgStockChange", "TabSales", nullptr},
    {"TJxcDlgStockCorrect", "TabSales", nullptr},
    {"TJxcFormAccountChange", "TabInventoryHome", nullptr},
    {"TJxcFormFriend", nullptr, u"a base: its windows are its kinds"},
    {"TJxcFormFriendForCustomer", nullptr,
        u"the 客户 module page: shown inside its tab (TabCustomers), not a window"},
    {"TJxcFormFriendForSupplier", nullptr,
        u"the 供应商 module page: shown inside its tab (TabSuppliers), not a window"},
    {"TJxcFormGoods", "TabInventoryHome", nullptr},
    {"TJxcFormHome", nullptr, u"the 进销存 home page: shown inside its tab (TabInventoryHome), not a window"},
    {"TJxcFormOrderFrx", "TabSales", nullptr},
    {"TJxcFormOrderTree", nullptr, u"a base: its windows are its kinds"},
    {"TJxcFormOrderTreeOf", nullptr, u"a base: its windows are its kinds"},
    {"TJxcFormPartList", "TabProduction", nullptr},
    {"TJxcFormPrintSalesGoodsMaterialLabelEntrance", "TabSales", nullptr},
    {"TJxcFormProduction", nullptr,
        u"the 组装生产 module page: shown inside its tab (TabProduction), not a window"},
    {"TJxcFormPurchase", nullptr,
        u"the 采购单 module page: shown inside its tab (TabPurchases), not a window"},
    {"TJxcFormReturn", nullptr, u"the 退货单 module page: shown inside its tab (TabReturns), not a window"},
    {"TJxcFormSales", nullptr, u"the 销售单 module page: shown inside its tab (TabSales), not a window"},
    {"TJxcFormSalesSummaryByFriend", "TabInventoryHome", nullptr},
    {"TJxcFormSalesSummaryBySalesMan", "TabInventoryHome", nullptr},
    {"TJxcFormStock", nullptr, u"the 库存 module page opened by its link as a tab page, not a window"},
    {"TJxcStatForm_BaseGrid", nullptr, u"a base: its windows are its kinds"},
    {"TJxcStatForm_FriendSummary", nullptr, u"a base: its windows are its kinds"},
    {"TJxcStatForm_GoodsLowerLimitAlarm", "TabInventoryHome", nullptr},
    {"TJxcStatForm_GoodsPurchaseSummaryByGoods", "TabInventoryHome", nullptr},
    {"TJxcStatForm_GoodsSalesSummaryByGoods", "TabInventoryHome", nullptr},
    {"TJxcStatForm_GoodsSummary", nullptr, u"a base: its windows are its kinds"},
    {"TJxcStatForm_Period", nullptr, u"a base: its windows are its kinds"},
    {"TJxcStatForm_PeriodSummary", nullptr, u"a base: its windows are its kinds"},
    {"TJxcStatForm_PurchaseSummaryByDay", "TabInventoryHome", nullptr},
    {"TJxcStatForm_PurchaseSummaryByFriend", "TabInventoryHome", nullptr},
    {"TJxcStatForm_PurchaseSummaryByMonth", "TabInventoryHome", nullptr},
    {"TJxcStatForm_PurchaseSummaryByYear", "TabInventoryHome", nullptr},
    {"TJxcStatForm_RangeSummary", nullptr, u"a base: its windows are its kinds"},
    {"TJxcStatForm_SalesSummaryByDay", "TabInventoryHome", nullptr},
    {"TJxcStatForm_SalesSummaryByMonth", "TabInventoryHome", nullptr},
    {"TJxcStatForm_SalesSummaryByYear", "TabInventoryHome", nullptr},
    {"TKestDlgNoButton", nullptr, u"a base: its windows are its kinds"},
    {"TKestDlgSelectDateTimeRange", "MenuTools", nullptr},
    {"TKestDlgSelectPrinter", "TabSales", nullptr},
    {"TMainForm", nullptr, u"the main window: where the walk starts"},
    {"TRewriteWindow", nullptr,
        u"the start's rewrite of an old database (MainFormStartup.cpp); the walk's database is current"},
    {"QDialog@DlgImportingBillTemplates.cpp", nullptr,
        u"the progress of templates imported at the start of a new version (DlgImportingBillTemplates.cpp); "
        u"the walk's templates are current"},
};

} // namespace windowclasses_detail

// Works in two passes: first the declarations of all the files are gathered into a map from class
// to named bases, then each class is asked whether its bases lead to a window. The passes cannot
// be merged, since a class may be read before the file that declares its base. A class that
// something else names among its bases comes back with "*" after its name. The table's names have
// no star, so it must be taken off before the two are compared. A root without a src folder gives
// an empty list.
QStringList windowclasses::InCode(const QString& ASourceRoot)
{
    // "class TName [final] : public TBase[, …] {" over lines too.
    static const QRegularExpression declared(
        QStringLiteral("\\bclass\\s+(\\w+)\\s*(?:final\\s*)?:\\s*([^{;]*)\\{"));
    // Each name in the list of bases, template arguments too (a base given
    // as one: TJxcStatForm_Side<TJxcStatForm_GoodsSummary, …>).
    static const QRegularExpression name(QStringLiteral("[A-Za-z_]\\w*"));
    // Finds a dialog made without a class of its own: "QDialog box(this)", "QDialog box{this}" or
    // "new QDialog". The closing word boundary keeps "new QDialogButtonBox" out, and "public
    // QDialog {" does not match because a variable's name must follow the type.
    static const QRegularExpression plain(QStringLiteral("\\bQDialog\\s+\\w+\\s*[({]|\\bnew\\s+QDialog\\b"));
    QHash<QString, QStringList> bases;
    QStringList plains;
    // Only src below the root is read, so classes declared in the tests do not count as the
    // program's. Headers and sources are both needed, because a window class may be declared
    // inside a .cpp file. The iterator promises no order of files, and nothing below relies on
    // one.
    QDirIterator files(ASourceRoot + QStringLiteral("/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        // A file that cannot be opened adds no class and no plain dialog, and the scan goes on
        // with the next one.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // The text is taken whole and not line by line, because a class's list of bases may run
        // over several lines and the pattern has to see it in one piece.
        const QString text = QString::fromUtf8(file.readAll());
        // A forward declaration such as "class TMainForm;" is passed over, since the pattern wants
        // a colon and then a brace with no semicolon between them. A class without bases is passed
        // over too, which loses nothing: with no base it could not lead to a window. An "enum
        // class" with an underlying type does match, but a base like "int" leads nowhere.
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            // The entry is made on first sight and added to afterwards, so two classes of the same
            // name in different files share one list holding the bases of both. The reference is
            // taken anew for each declaration, because a later insertion into the hash may move
            // its entries.
            QStringList& of = bases[one.captured(1)];
            // For "public TJxcStatForm_Side<TJxcStatForm_GoodsSummary, …>" this yields "public",
            // "TJxcStatForm_Side" and "TJxcStatForm_GoodsSummary". The first is dropped below and
            // the other two are both kept as bases, so the class counts as a window if either of
            // them leads to one.
            for (auto n = name.globalMatch(one.captured(2)); n.hasNext();) {
                const QString base = n.next().captured();
                // Only the access words are filtered out. Another keyword in the list, such as
                // "virtual", stays as a name but does no harm, as no class is declared under it
                // and the search for a window ends there with false.
                if (base != QLatin1String("public") && base != QLatin1String("protected")
                    && base != QLatin1String("private"))
                    of << base;
            }
        }
        if (path.endsWith(QLatin1String(".cpp")) && plain.match(text).hasMatch())
            plains << QStringLiteral("QDialog@") + QFileInfo(path).fileName();
    }
    // The dialog and form bases, and a widget named as a dialog (a drop-down window).
    static const QRegularExpression dialogName(QStringLiteral("^T(Jxc)?Dlg"));
    // Answers already worked out, by class. Many classes share the same few bases, and without
    // this the chain above a common base would be climbed again for each class built on it.
    QHash<QString, bool> known;
    // Climbs from a class through its bases until one is known to be a window. It is held as a
    // std::function because the lambda calls itself, which it can do only through a variable whose
    // type is already known. ADepth counts the steps climbed from the class first asked about.
    const std::function<bool(const QString&, int)> isWindow = [&](const QString& AClass, int ADepth) {
        // The names at which the climb ends with yes. They are tested before the lookup in the map
        // because Qt's own classes are not declared under src and would otherwise be turned away
        // as unknown. TBaseAppForm counts whatever its own bases are.
        if (AClass == QLatin1String("QDialog") || AClass == QLatin1String("QMainWindow")
            || AClass == QLatin1String("TBaseAppForm"))
            return true;
        // Here QWidget must be a direct base and the name must begin with TDlg or TJxcDlg. QWidget
        // cannot join the names above, as every frame and control built on it would then pass for
        // a window. A class derived from such a widget still counts, through the climb.
        if (dialogName.match(AClass).hasMatch() && bases.value(AClass).contains(QLatin1String("QWidget")))
            return true;
        // The limit ends a climb that runs in a circle. A class written as "class TA : public
        // TB<TA>" has its own name among its bases, and its answer is stored only after the loop
        // below, so without the limit the calls would never end. With it, the call at depth 21
        // answers false. The names tested above come before the limit and still count at that
        // depth. A class missing from the map, such as one from a library, is no window.
        if (ADepth > 20 || !bases.contains(AClass))
            return false;
        if (known.contains(AClass))
            return known.value(AClass);
        bool is = false;
        // One base that leads to a window is enough. Once "is" is true the right side is no longer
        // evaluated, so the remaining bases are not climbed.
        for (const QString& base : bases.value(AClass))
            is = is || isWindow(base, ADepth + 1);
        // Stored only when the bases have been gone through, so an entry never holds a half-made
        // answer. In a circle of names the inner calls store theirs first and the outermost call,
        // which finishes last, overwrites it.
        known.insert(AClass, is);
        return is;
    };
    // Every name that stands in some class's list of bases, template arguments included. It takes
    // the whole map to fill, so it must be complete before the first name is written out with or
    // without its star.
    QSet<QString> built;
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        for (const QString& base : it.value())
            built.insert(base);
    QStringList out;
    // The star tells a class that others build on from one at the end of its line. A class used
    // only as a template argument in a base list gets it too. Only classes declared under src are
    // asked, so QDialog itself is not listed unless src declares a class of that name.
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        if (isWindow(it.key(), 0))
            out << it.key() + (built.contains(it.key()) ? QStringLiteral("*") : QString());
    // The entries carry the file's name without its folder, so files of the same name in two
    // folders would give the same entry twice; one is kept.
    plains.removeDuplicates();
    out << plains;
    // QHash gives its keys in an order that may change from run to run, and the plain dialogs were
    // added at the end. Sorting makes the result the same for the same sources, whatever order the
    // files and keys came in.
    out.sort();
    return out;
}

const QList<windowclasses::TWindowRow>& windowclasses::Rows()
{
    // Built once, at the first call, and kept until the program ends, so the reference handed out
    // stays good and callers need no copy. The length is taken from the array itself: a new row in
    // the table is enough, with no count to keep in step. The rows keep the table's order.
    static const QList<TWindowRow> rows(
        std::begin(windowclasses_detail::RowsTable), std::end(windowclasses_detail::RowsTable));
    return rows;
}

// Goes through the whole table and gives the classes whose row names this part, in the table's
// order: "MenuAbout" gives only TDlgAbout, "TabProduction" gives four classes. The name must match
// exactly, in case too. A part that no row names, such as "TabPurchases", gives an empty list. A
// window is listed under one part only, so its absence here does not mean the part never shows it.
QStringList windowclasses::OpenedBy(const QString& APart)
{
    QStringList out;
    // Part is null in the rows that give a reason instead. The test has to come first, because a
    // null pointer makes an empty QLatin1String, which would equal an empty APart and bring in all
    // the windows that no part opens.
    for (const TWindowRow& row : Rows())
        if (row.Part && APart == QLatin1String(row.Part))
            out << QLatin1String(row.Class);
    return out;
}
