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
    {"TBaseDlgOKCancel", nullptr, u"a base: its windows are its kinds"},
    {"TBaseDlgOKCancel_ForAddModify", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormEdit", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormPrintExpressBatch", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormSingle", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormSingle_WithTopToolBar", nullptr, u"a base of forms with a tool bar; nothing opens it itself"},
    {"TBaseFormSizable", nullptr, u"a base: its windows are its kinds"},
    {"TBaseFormSizable_WithTopToolBar", nullptr, u"a base: its windows are its kinds"},
    {"TBaseWebHomeForm", nullptr, u"a base: its windows are its kinds"},
    {"TDlgAbout", "MenuAbout", nullptr},
    {"TDlgAssoVrelWin10", nullptr,
        u"菜鸟账号 › 关联 on Windows 10 only (CainiaoAccountDialogs.cpp picks the XP or 10 helper by the "
        u"system): Linux never opens it"},
    {"TDlgAssoVrelWinXP", nullptr, u"the same helper for Windows XP: Linux never opens it"},
    {"TDlgBillAccount", "LinksToBills", nullptr},
    {"TDlgBillMargins", "TabSales", nullptr},
    {"TDlgBillPaperSize_NeedJpg", "LinksToBills", nullptr},
    {"TDlgBillPaperSize_NoJpg", "TabSales", nullptr},
    {"TDlgBlockStyles", "TabWaybill", nullptr},
    {"TDlgCatchAddress", nullptr,
        u"快递单 › 抓取地址 (FrameBillWithAddress.cpp) only while the clipboard watch is on; the walk leaves "
        u"the clipboard alone"},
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
    {"TDlgExcelAddressP1", nullptr,
        u"批量打印 › an imported sheet's row double-clicked in the 第一代 batch list (FormExpressBatch.cpp); "
        u"the walk's batch opens the second kind"},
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
        u"the start's database connection window › 工作站 (DlgConnectFirebird.cpp); that window is never "
        u"shown in the walk"},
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
        u"a message with a link the maker's service sends at the start; the fake service sends none"},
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
    {"TDlgSelectEwbPrinter", nullptr, u"a base: its windows are its kinds"},
    {"TDlgSelectEwbPrinterForRecord", "TabSales", nullptr},
    {"TDlgSelectNetworkCard", nullptr,
        u"系统 › 局域网 on a machine with two network cards (MainFormMaintenance.cpp); the test machine's "
        u"loopback only"},
    {"TDlgSelectSlipPrinter", "TabSales", nullptr},
    {"TDlgSimpleArticle", "MenuTools", nullptr},
    {"TDlgWaitingForDup", nullptr,
        u"a save that waits for another workstation's lock (SmallDialogs.cpp); one workstation in the walk"},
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
        u"an electronic waybill page of the old kind; nothing in the code opens it any more"},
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
    {"TFormHotData", nullptr,
        u"快递单 › the left menu's 历史数据 › 货物内容 (FormPrintExpress.cpp): the walk clicks the node "
        u"and nothing opens there, unlike the menu's other nodes; not yet known why, so not reached"},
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
    {"TFormPrintExpressForP1", nullptr,
        u"批量打印 › 第一代 list › 打印 (FormExpressBatch.cpp); the walk's batch opens the second kind"},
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
        u"添加销售 › a goods line's 数量 button of the line editor (JxcGoodsDialogs.cpp): "
        u"the walk presses buttons down to level 2 and below that runs only lists' menus, double clicks, "
        u"drop-downs and tree nodes (to level 4), none of which opens it"},
    {"TJxcDlgInputPackageInfo", "TabSales", nullptr},
    {"TJxcDlgInputPackageQty", nullptr,
        u"添加销售 › a scanned package barcode (JxcFrameDetailEditor.cpp); the walk's goods have no package "
        u"barcode"},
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
    {"TJxcDlgSalesComboSearchArgs", nullptr,
        u"销售单 › the left tree's 其它 › 组合查询 (JxcFormSales.cpp Sub_ComboSearch): the walk clicks "
        u"the node and nothing opens there (其它时段 of that tree neither; the knowledge base's opens); not "
        u"yet known why, so not reached"},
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
        u"添加采购 › a line's 选择价格 of the purchase line editor (JxcFramePurchaseDetailGrid.cpp): "
        u"the walk presses buttons down to level 2 and below that runs only lists' menus, double clicks, "
        u"drop-downs and tree nodes (to level 4), none of which opens it"},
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

QStringList windowclasses::InCode(const QString& ASourceRoot)
{
    // "class TName [final] : public TBase[, …] {" over lines too.
    static const QRegularExpression declared(
        QStringLiteral("\\bclass\\s+(\\w+)\\s*(?:final\\s*)?:\\s*([^{;]*)\\{"));
    // Each name in the list of bases, template arguments too (a base given
    // as one: TJxcStatForm_Side<TJxcStatForm_GoodsSummary, …>).
    static const QRegularExpression name(QStringLiteral("[A-Za-z_]\\w*"));
    static const QRegularExpression plain(QStringLiteral("\\bQDialog\\s+\\w+\\s*[({]|\\bnew\\s+QDialog\\b"));
    QHash<QString, QStringList> bases;
    QStringList plains;
    QDirIterator files(ASourceRoot + QStringLiteral("/src"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
        QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = declared.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch one = m.next();
            QStringList& of = bases[one.captured(1)];
            for (auto n = name.globalMatch(one.captured(2)); n.hasNext();) {
                const QString base = n.next().captured();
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
    QHash<QString, bool> known;
    const std::function<bool(const QString&, int)> isWindow = [&](const QString& AClass, int ADepth) {
        if (AClass == QLatin1String("QDialog") || AClass == QLatin1String("QMainWindow")
            || AClass == QLatin1String("TBaseAppForm"))
            return true;
        if (dialogName.match(AClass).hasMatch() && bases.value(AClass).contains(QLatin1String("QWidget")))
            return true;
        if (ADepth > 20 || !bases.contains(AClass))
            return false;
        if (known.contains(AClass))
            return known.value(AClass);
        bool is = false;
        for (const QString& base : bases.value(AClass))
            is = is || isWindow(base, ADepth + 1);
        known.insert(AClass, is);
        return is;
    };
    QSet<QString> built;
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        for (const QString& base : it.value())
            built.insert(base);
    QStringList out;
    for (auto it = bases.cbegin(); it != bases.cend(); ++it)
        if (isWindow(it.key(), 0))
            out << it.key() + (built.contains(it.key()) ? QStringLiteral("*") : QString());
    plains.removeDuplicates();
    out << plains;
    out.sort();
    return out;
}

const QList<windowclasses::TWindowRow>& windowclasses::Rows()
{
    static const QList<TWindowRow> rows(
        std::begin(windowclasses_detail::RowsTable), std::end(windowclasses_detail::RowsTable));
    return rows;
}

QStringList windowclasses::OpenedBy(const QString& APart)
{
    QStringList out;
    for (const TWindowRow& row : Rows())
        if (row.Part && APart == QLatin1String(row.Part))
            out << QLatin1String(row.Class);
    return out;
}
