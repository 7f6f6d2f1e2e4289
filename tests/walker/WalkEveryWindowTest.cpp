// Every command a user can reach from the main window, on a small shop:
// each item of the main menu, each module tab with its buttons and the
// menus of its buttons and lists, the windows of the inventory home's
// links, the status bar; inside each window a command opens, each of its
// buttons, two levels deep, and below that each list's menu and double
// click, each tool button's drop-down and each tree node, down to four;
// each window closed by Esc and, opened again,
// by its close button. A crash or a hang ends the test process; a window
// that does not close, an engine's error text or a box without Chinese is
// named with the commands that led to it, all in one failure.

#include "CancelChecks.h"
#include "WalkShop.h"
#include "WindowClasses.h"
#include "WindowWalker.h"

#include "shell/FrameStatusBar.h"
#include "shell/MainForm.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameTabs.h"
#include "ui/ModuleTable.h"
#include "utils/system/xWin.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace walkeverywindowtest_detail {

// Commands the walk does not run, and why. Those that end the program,
// start it again or clear the shop's data run in tests of their own
// (LeavingCommandsTest.cpp).
struct TNotRun {
    const char16_t* Label;
    const char16_t* Why;
};
// The main window's close button, which ends the program, is no command of
// a part: its own test closes it.
constexpr TNotRun NotRunTable[] = {
    {u"清空进销存数据", u"clears every record and starts the program again (its own test)"},
};

QString WhyNotRun(const QString& ALabel)
{
    for (const TNotRun& row : NotRunTable)
        if (ALabel == QString::fromUtf16(row.Label))
            return QString::fromUtf16(row.Why);
    return QString();
}

// What a walk is meant to change in the shop's tables ("TABLE.FIELD" a
// value, "TABLE+" a row added, "TABLE-" one removed, "TABLE.BLOCKSCONFIG+"
// a block added to a design) and in the program folder ("path",
// "path[section]key", "path[section]key+" a key written the first time), and the command that may change it
// ("|" between choices of place or command):
// the window it is given in (its title; a part of the main window by its name) and its label. The change is
// meant only when that command ran since the shop was last compared (after each command of level 1, and
// around the first keys typed at each window's opening). "*" stands for any text.
// What a command must have done for its change to be meant, beyond running.
enum class TDid {
    Ran,
    // A save dialog gave a path and the file is there: an export was made.
    Exported,
};
struct TMeantChange {
    const char16_t* Where;
    const char16_t* Window;
    const char16_t* Command;
    const char16_t* Why;
    const char16_t* Except = nullptr; // a command matching Command that is not meant
    TDid Did = TDid::Ran;
};
// What the commands since the last comparison did, beyond running.
struct TDone {
    bool Exported = false;
};
// A template chosen (from a kind's list of favourites or by switching, not
// the favourites' 更多模板 that only opens 选择模板), made, saved as another
// or printed with: each writes its kind's options section whole.
#define PP_WALK_TEMPLATE_CHOSEN                                                                              \
    u"常用* › *|切换模板 › *|*的节点「*选择模板」 › "                                   \
    u"*|快速打印*|新建自定义模板|另存为*|打印当前电子面单|下一步*|"                 \
    u"*立即打印*"
// The windows a template is chosen, designed and printed in: a module page
// of bills, a bill's print window, the batch's, the print records'.
#define PP_WALK_BILL_WINDOWS                                                                                                                            \
    u"快递单|电子面单|通用单据|打印快递单|打印电子面单|查看打印记录|批量打印*|岚杉打印 - *|重打旧电子面单*|" \
    u"补打*"
// The parts of the main window (its tabs, menus, links and status bar).
#define PP_WALK_MAIN_WINDOW                                                                                                                        \
    u"首页|快递单|电子面单|票据打印|通用单据|批量打印|进销存|销售单|采购单|退货单|客户|供应商|组装生产|" \
    u"聊天助手|"                                                                                                                               \
    u"系统|数据|工具箱|关于|状态栏|链接 *"
// What a print records: the waybill or bill, its values counted for the
// lists of frequent values, its template and its receiver counted.
// The program's own options, apart from a kind of bill's section.
#define PP_WALK_OPTIONS_KEYS                                                                                 \
    u"Options_ParcelPrinter.ini[Main]*+|Options_ParcelPrinter.ini[Express]*+|"                               \
    u"Options_ParcelPrinter.ini[JxcGeneral]*+|Options_ParcelPrinter.ini[Ewb]*+|"                             \
    u"Options_ParcelPrinter.ini[EwbPrinters]*+|Options_ParcelPrinter.ini[LanMaster]*+"
#define PP_WALK_PRINT_RECORDS                                                                                \
    u"T_EXPRESS_TRACK+|T_BILL_TRACK+|T_HOT_DATA+|T_HOT_DATA.PRINTEDCOUNT|T_HOT_DATA.PRINTEDDATETIME|"        \
    u"T_BILL_TEMPLATE.LASTPRINTEDDATETIME|T_BILL_TEMPLATE.TOTALPRINTEDCOUNT|T_BILL_TEMPLATE.BLOCKSCRCCODE|"  \
    u"T_EXPRESS_ADDRESS.LASTPRINTEDDATETIME"
constexpr TMeantChange MeantChanges[] = {
    // Last choices and a window's place.
    {u"Options_ParcelPrinter.ini[PageControls.ActivePageIndex]*", u"*", u"*",
        u"the page a window showed last, written as any window with pages closes"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"选择模板*", u"确定",
        u"a template chosen is one of the kind's templates in use"},
    {u"Options_ParcelPrinter.ini[Bill_*]*+|Options_ParcelPrinter.ini[Bill_*]Last*|"
     u"Options_ParcelPrinter.ini[Bill_*]Batch_*",
        PP_WALK_BILL_WINDOWS, PP_WALK_TEMPLATE_CHOSEN,
        u"a kind of bill's last choices (the template, its search, the printer, the batch settings), "
        u"written whole when a template is chosen, made or printed with; its starter list the first time",
        u"*更多模板*"},
    {u"Options_ParcelPrinter.ini[Bill_*]*+|Options_ParcelPrinter.ini[Bill_*]Last*|"
     u"Options_ParcelPrinter.ini[Bill_*]Batch_*",
        u"选择模板*|打印 - *|批量打印*|新建自定义模板*|另存为*", u"确定|回车",
        u"and when 选择模板 or a print dialog takes one, or a template is made at its own window's 确定 or "
        u"Enter (also when that window is opened again and confirmed at once)"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", PP_WALK_BILL_WINDOWS, u"*新建自定义模板",
        u"a template the shop makes is one of them from the start"},
    {u"Options_ParcelPrinter.ini[Bill_1002]BestTemplateIDs", u"电子面单", u"切换模板 › *",
        u"a list emptied at 删除模板 (删除全部模板 asks nothing) is the starter list again once the "
        u"switch writes the kind's section"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", PP_WALK_BILL_WINDOWS, u"*另存为*",
        u"and one saved as another"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"新建自定义模板*|另存为*", u"确定|回车",
        u"also when that window is opened again and confirmed at once"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", PP_WALK_BILL_WINDOWS u"|删除*模板*", u"*删除*",
        u"a template deleted leaves it"},
    {u"Options_ParcelPrinter.ini[BillControls]*", u"修改字体*", u"确定|设置为默认字体",
        u"the fonts chosen in 修改字体"},
    {u"T_BILL_TEMPLATE.BLOCKSCONFIG[Font*]", u"修改字体*", u"确定",
        u"修改字体's 确定 gives the chosen block the font it shows (the shop's own, proposed), stored with "
        u"the design as the bill window closes"},
    {u"Options_ParcelPrinter.ini[Export]*", u"导出*", u"立即导出*|确定*",
        u"the export format and folder chosen last, kept once a file was exported", nullptr, TDid::Exported},
    {u"Options_ParcelPrinter.ini[JxcGeneral]LastFrxPrinterName*", u"打印*单*", u"*打印*",
        u"the printer an order's report was printed on, proposed for the next one"},
    {u"Options_ParcelPrinter.ini[Express]*", PP_WALK_BILL_WINDOWS u"|打印*单*", u"*打印*|下一步*",
        u"a waybill's print options, written whole at the first print"},
    {u"Options_ParcelPrinter.ini[Express]*", u"打印 - *", u"确定|回车", u"and by its print dialog's 确定"},
    {PP_WALK_OPTIONS_KEYS, PP_WALK_BILL_WINDOWS u"|打印*单*", u"立即打印|下一步*|快速打印*|打印当前*|*重打*",
        u"a print writes the program's options whole, each key the first time (not a kind of bill's "
        u"choices, nor fonts, nor a window's page)"},
    {PP_WALK_OPTIONS_KEYS, u"打印 - *", u"确定|回车", u"and so does a print dialog's 确定"},
    {u"data/ExpressP2.ini*", u"批量打印*", u"*",
        u"the batch window's ticked columns, kept for its next opening"},
    {u"data/ExpressP2_2.dat", u"批量打印*", u"删除", u"the batch's rows: 删除 takes the current one away"},
    {u"data/ExpressP2_2.dat", u"批量打印*", u"增加", u"增加 adds one (an untouched one goes again)"},
    {u"data/ExpressP2_2.dat", u"批量打印*", u"*打印*", u"a row printed is marked printed"},
    {u"data/ExpressP2_2.dat", u"批量打印*", u"批量填写快递单号", u"the waybill numbers filled in"},
    {u"Options_ParcelPrinter.ini[Bill_*]Batch_LastImportExcelFilePath", u"批量打印 - Excel*导入",
        u"选择Excel文件，并导入|打开Excel文件|打开Excel文件，并导入",
        u"the sheet a batch imported last, proposed by the next import's file dialog"},
    {u"data/ExpressP2_2.dat", u"批量打印 - Excel自由格式导入", u"打开Excel文件|打开Excel文件，并导入",
        u"an import's rows: the toolbar's 打开Excel文件, which the top panel's 打开Excel文件，并导入 "
        u"presses"},
    // Written as a bill window is left (another tab, window or template):
    // whatever command leaves it.
    // A bill window and the windows it opens over itself, or the command of
    // another window that opened it.
    {u"T_BILL_TEMPLATE.LASTINNERVALUES|T_BILL_TEMPLATE.LASTEWBCONTENT|T_SYS.LASTEWBCONTENT|"
     u"T_CAINIAO_TEMPLATE.LASTEWBCONTENT",
        PP_WALK_BILL_WINDOWS u"|另存为 - *|新建自定义模板 - *|打印 - *|下载模板|选择模板*|选择*打印机*", u"*",
        u"the values a template's fields showed last, proposed next time (an electronic waybill's too, "
        u"with a template or without, a courier's published one)"},
    {u"T_BILL_TEMPLATE.LASTINNERVALUES|T_BILL_TEMPLATE.LASTEWBCONTENT|T_SYS.LASTEWBCONTENT|"
     u"T_CAINIAO_TEMPLATE.LASTEWBCONTENT",
        u"*", u"*打印快递单*|*打印电子面单*|*发货标签*|*打印菜鸟电子面单*|*查看/重打*",
        u"and when the window is left that such a command opened"},
    {u"T_BILL_TEMPLATE.LASTINNERVALUES", PP_WALK_MAIN_WINDOW, u"*",
        u"and the 快递单 page the main window opens on, left for another tab or window"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", PP_WALK_BILL_WINDOWS, u"常用电子面单模板 › *",
        u"the starter list written when a template is taken from the favourites, also over the empty "
        u"one a print wrote",
        u"*更多模板*"},
    // What a command clicked is there to write.
    {PP_WALK_PRINT_RECORDS, PP_WALK_BILL_WINDOWS, u"快速打印*|*打印当前*|*立即打印*|下一步*",
        u"a waybill or bill printed is recorded, its values counted for the lists of frequent values, "
        u"its template and receiver counted"},
    {PP_WALK_PRINT_RECORDS, u"打印 - *", u"确定|回车|属性*", u"and so by a print dialog's 确定"},
    {u"T_EXPRESS_ADDRESS+", u"打印 - *", u"确定|回车|属性*",
        u"a waybill printed puts its receiver into the address book"},
    {u"T_EXPRESS_ADDRESS+", PP_WALK_BILL_WINDOWS, u"快速打印*", u"and so does a quick print"},
    {u"T_LOG+", u"*", u"*", u"the operations log names each record the walk stored"},
    {u"Log/*", u"*", u"*", u"the program's day log names what ran"},
    {u"calc*.txt", u"工具箱|工具", u"求和计算器*", u"a calculator keeps its sheet in its own file"},
    {u"Excel模板/*", u"*单*|导出*", u"*导出*",
        u"an order's export sheet is laid out in the folder when first needed"},
    {u"home/Desktop/*", u"系统|工具箱|工具", u"创建桌面快捷方式", u"创建桌面快捷方式 makes the shortcut"},
    {u"T_JXC_FRIEND.PHONECODES", u"修改客户 - *|修改供应商 - *", u"确定|回车",
        u"the search key of a customer's phone numbers, made again on each save"},
    {u"T_JXC_FRIEND.UPDATEDATETIME", u"修改客户 - *|修改供应商 - *", u"确定",
        u"确定 in 修改 stores the customer as shown and when"},
    {u"T_SIMPLE_ARTICLE.MODIFICATIONDATETIME", u"修改", u"确定",
        u"确定 in 修改 stores the entry as shown and when"},
    {u"T_JXC_FRIEND.ORDERDATETIME", u"修改客户 - *|修改供应商 - *", u"确定",
        u"a column nothing reads: a customer's save writes its empty date as 0"},
    {u"T_JXC_GOODS+", u"复制，保存为新商品", u"确定", u"复制商品's 确定 saves the copy as new goods"},
    {u"T_JXC_FRIEND.GROUPID", u"客户|供应商|选择/查找*", u"*移动到*",
        u"移动到 moves a customer or supplier to a group"},
    {u"T_JXC_GOODS.GROUPID", u"商品*|选择商品*", u"*移动到*", u"移动到 moves goods to a group"},
    {u"T_JXC_*.GROUPID", u"修改客户 - *|修改供应商 - *|修改 - *", u"确定",
        u"确定 in 修改 stores the group shown (the first one, where none was chosen)"},
    {u"T_JXC_*.GROUPID", u"修改客户 - *|修改供应商 - *|修改 - *", u"保存", u"and so does 保存"},
    {u"T_BILL_TEMPLATE+", u"新建自定义模板*|另存为*", u"确定|回车",
        u"新建自定义模板 and 另存为 make a template"},
    {u"T_BILL_TEMPLATE.BLOCKSCONFIG+", PP_WALK_BILL_WINDOWS, u"*添加*",
        u"添加文字 and the like add a block, stored with the design"},
    {u"T_BILL_TEMPLATE.BLOCKSCONFIG-", PP_WALK_BILL_WINDOWS, u"*删除*", u"删除 takes one away"},
    {u"T_JXC_SALES+|T_JXC_SALES_DETAIL+", u"*销售*", u"保存*",
        u"保存 stores the order a window proposes, with its lines: for the last customer, or a copy "
        u"(重复销售)"},
    {u"T_JXC_SALES+|T_JXC_SALES_DETAIL+", u"*销售*", u"打印*", u"a new order printed is stored first"},
    {u"T_JXC_SALES+|T_JXC_SALES_DETAIL+", u"*销售*", u"确定", u"and so does the order window's 确定"},
    {u"T_JXC_PURCHASE+|T_JXC_PURCHASE_DETAIL+", u"*采购*", u"保存*|打印*", u"the same for purchases"},
    {u"T_JXC_PURCHASE+|T_JXC_PURCHASE_DETAIL+", u"*采购*", u"确定", u"and their window's 确定"},
    {u"T_JXC_QUOTATION+|T_JXC_QUOTATION_DETAIL+", u"*报价*", u"保存*|打印*",
        u"and for quotations (添加报价)"},
    {u"T_JXC_QUOTATION+|T_JXC_QUOTATION_DETAIL+", u"*报价*", u"确定", u"and their window's 确定"},
    {u"T_JXC_RETURN+|T_JXC_RETURN_DETAIL+", u"*退货*", u"保存*|打印*", u"and for returns (添加退货)"},
    {u"T_JXC_RETURN+|T_JXC_RETURN_DETAIL+", u"*退货*", u"确定", u"and their window's 确定"},
    {u"T_JXC_PRODUCTION+|T_JXC_PRODUCTION_DETAIL+", u"组装生产|*生产*", u"重复生产|确定|回车",
        u"重复生产's window, confirmed, stores the copy of the production"},
    {u"T_JXC_SALES.COLLECTION*|T_JXC_SALES.INVOICE*|T_JXC_PURCHASE.PAYMENT*|T_JXC_PURCHASE.INVOICE*",
        u"单笔收款*|单笔开票*|单笔付款*|单笔收票*", u"确定|回车",
        u"an amount collected, paid or invoiced moves its order's state and last date"},
    {u"T_JXC_GOODS.STOCKQTY", u"单品采购入库", u"确定|回车", u"a quantity bought adds to the goods' stock"},
    {u"T_SYS.SETTINGTEXT[*]IndustryID", u"进销存设置", u"确定",
        u"进销存设置 shows 通用行业 while none was ever chosen; its 确定 stores what it shows"},
    {u"T_SYS.FRXCONFIG[*", u"打印*", u"「tvMenu」的节点「*」",
        u"a node of a report's menu chosen (a paper, a sub-template) stores the form's settings whole, "
        u"every key the first time"},
    {u"T_LARGE_TEXT*", u"进销存设置|*单 - *", u"确定",
        u"进销存设置's 确定 stores its lists as shown, an empty one as an empty text"},
};
#undef PP_WALK_TEMPLATE_CHOSEN
#undef PP_WALK_PRINT_RECORDS
#undef PP_WALK_BILL_WINDOWS
#undef PP_WALK_MAIN_WINDOW
#undef PP_WALK_OPTIONS_KEYS

// Whether AText is APattern, "*" in it standing for any text.
bool Matches(const QString& APattern, const QString& AText)
{
    const QStringList parts = APattern.split(QLatin1Char('*'));
    qsizetype at = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i == 0) {
            if (!AText.startsWith(part))
                return false;
            at = part.size();
        } else if (i == parts.size() - 1) {
            return AText.size() - part.size() >= at && AText.endsWith(part);
        } else {
            at = AText.indexOf(part, at);
            if (at < 0)
                return false;
            at += part.size();
        }
    }
    return at == AText.size();
}

// Whether AText is one of AChoices ("|" between them).
bool MatchesOne(const char16_t* AChoices, const QString& AText)
{
    const QStringList choices = QString::fromUtf16(AChoices).split(QLatin1Char('|'));
    return std::any_of(
        choices.begin(), choices.end(), [&](const QString& AOne) { return Matches(AOne, AText); });
}

// Why the change at AWhere is meant after the commands ARan ("" it is not).
QString WhyChangeMeant(const QString& AWhere, const QList<TWalkRan>& ARan, const TDone& ADone = {})
{
    const auto matchesOne = MatchesOne;
    for (const TMeantChange& row : MeantChanges) {
        if (!matchesOne(row.Where, AWhere))
            continue;
        if (row.Did == TDid::Exported && !ADone.Exported)
            continue;
        if (QString::fromUtf16(row.Window) == QLatin1String("*")
            && QString::fromUtf16(row.Command) == QLatin1String("*"))
            return QString::fromUtf16(row.Why);
        if (std::any_of(ARan.begin(), ARan.end(), [&](const TWalkRan& AOne) {
                return matchesOne(row.Window, AOne.Window) && matchesOne(row.Command, AOne.Command)
                    && !(row.Except && matchesOne(row.Except, AOne.Command));
            }))
            return QString::fromUtf16(row.Why);
    }
    return QString();
}

// What the first keys typed at a window's opening (a digit, a scan) are
// meant to store, by the path of the window ("…" its last command, then
// the keys) and where: what the window is opened for, when the keys land
// there and its 确定 takes them (an amount, a quantity, a new name, a list's
// new line). Each row names the windows whose own field it is, by the
// command that opens them (a window is typed into where the walk meets it
// first, which a shard's share changes). Nothing else a digit or a scan
// typed first may become: an offset, a date, a mode, a shop's name, a
// customer of a return.
struct TMeantTyping {
    const char16_t* Path;
    const char16_t* Where;
};
constexpr TMeantTyping MeantTyping[] = {
    // A window opened to name something new or to rename it opens in the name:
    // a customer or supplier (修改 in its list, in an order's window, in 选择客户)...
    {u"* › 添加客户 ‹*|* › 增加客户 ‹*|* › 新建客户 ‹*|* › 修改客户 ‹*|* › 添加供应商 ‹*|* › 增加供应商 ‹*|"
     u"* › 新建供应商 ‹*|* › 修改供应商 ‹*|* › 修改 ‹*|* › 选择客户 › 修 改 ‹*|* › 选择供应商 › 修 改 ‹*",
        u"T_JXC_FRIEND.FRIENDNAME"},
    // ...and, renamed, the name its records copy (a renamed customer's orders, returns, quotations, talks).
    {u"* › 修改客户 ‹*|* › 修改供应商 ‹*|* › 修改 ‹*|* › 选择客户 › 修 改 ‹*|* › 选择供应商 › 修 改 ‹*",
        u"T_*.FRIENDREF|T_JXC_SALES.FRIENDNAME|T_JXC_PURCHASE.FRIENDNAME|T_JXC_RETURN.FRIENDNAME|"
        u"T_JXC_QUOTATION.FRIENDNAME|T_JXC_FRIEND_TALK.FRIENDNAME"},
    {u"* › 添加商品 ‹*|* › 增加商品 ‹*|* › 复制商品 ‹*|* › 修改 ‹*", u"T_JXC_GOODS.GOODSNAME"},
    // A group named in 新建分组, or from a group tree's right-click 增加分组, 增加二级分组 or 重命名.
    {u"* › 新建分组 ‹*|* › 增加分组 ‹*|* › 增加二级分组 ‹*|* › 重命名 ‹*", u"T_GROUP.GROUPNAME"},
    {u"* › 知识库 › * ‹*|* › 笔记 › * ‹*|* › 待办事宜 › * ‹*", u"T_SIMPLE_ARTICLE.ARTICLETITLE"},
    {u"* › *红包 › 新建 ‹*|* › *红包 › 修改 ‹*|* › 添加亲友 ‹*", u"T_REDPACKET_FRIEND.FRIENDNAME"},
    {u"* › 新建自定义模板 ‹*|* › 另存为* ‹*", u"T_BILL_TEMPLATE.TEMPLATENAME"},
    {u"* › 选择发件人 › * ‹*|* › 选择收件人 › * ‹*|* › 地址簿 › * ‹*|* › *地址* › 增*加 ‹*|* › *地址* › "
     u"修*改 ‹*",
        u"T_EXPRESS_ADDRESS.NAME"},
    {u"* › 选择出票人 › * ‹*|* › 选择收款人 › * ‹*|* › *账户* › * ‹*", u"T_BILL_ACCOUNT.ACCOUNTNAME"},
    {u"* › 添加记录 ‹*|* › 查看关联数据 * › 修改 ‹*|* › 交流记录 › * ‹*", u"T_JXC_FRIEND_TALK.TOPIC"},
    // Windows opened for a number, a remark or a list's new line.
    {u"* › 填写快递单号 ‹*|* › 补填快递单号 ‹*|* › 补填单号 ‹*", u"T_EXPRESS_TRACK.EXPRESSNO"},
    {u"* › 修改备注 ‹*", u"T_EXPRESS_TRACK.MYREMARK|T_BILL_TRACK.MYREMARK"},
    {u"* › 修改 ‹*", u"T_JXC_ACCOUNT_CHANGE.REMARK"},
    {u"* › 修改 ‹*", u"T_REDPACKET_INOUT.REASON"},
    // An invoice's 修改 changes only its date and remark: it opens in the remark.
    {u"* › 查看全部开票记录 › 修改 ‹*|* › 查看全部采购发票 › 修改 ‹*", u"T_JXC_*_INVOICE.REMARK"},
    {u"* › 进销存设置 › * ‹*", u"T_LARGE_TEXT.LARGETEXT"},
    {u"*淘宝违禁词检测*", u"T_SYS.FORBIDDENKEYWORDS"},
    {u"*页面边距 ‹*|*/页面边距」 ‹*", u"T_BILL_TEMPLATE.OFFSET_*"},
    // A stock change's own window (查看 in a list of stock changes) changes only its remark.
    {u"* › 查看 ‹*|* › 查看/修改 ‹*", u"T_JXC_STOCK_CHANGE.REMARK"},
    // A money record's 修改 changes its remark: it opens there.
    {u"* › 修改收款记录 ‹*|* › 修改付款记录 ‹*", u"T_JXC_ACCOUNT_CHANGE.REMARK"},
    // The report menu's windows: the company's name, a paper's own size, the table's heights.
    {u"*/公司信息及条款」 ‹*", u"T_SYS.COMPANYNAME|T_SYS.FRXCONFIG[*]*CompanyName"},
    {u"*「纸张大小/自定义*」 ‹*", u"T_SYS.FRXCONFIG[*]PaperCustom*"},
    {u"*「表格/表格高度*」 ‹*", u"T_SYS.FRXCONFIG[*]Grid*HeightCM"},
    // The couriers' account numbers: 开通电子面单's windows, and the batch
    // window's 电子面单账号设置 › 直连电子面单账号设置 that opens the same one.
    {u"* › 开通电子面单 › * ‹*|* › 电子面单账号设置 › 直连电子面单账号设置 ‹*", u"T_SYS.SETTINGTEXT[Ewb]*"},
    // Windows opened for an amount or a quantity.
    {u"* › 单笔收款*", u"T_JXC_*MONEY"},
    {u"* › 单笔付款*", u"T_JXC_*MONEY"},
    {u"* › 单笔开票*", u"T_JXC_*MONEY"},
    {u"* › 单笔收票*", u"T_JXC_*MONEY"},
    {u"* › 单品采购*", u"T_JXC_*QTY*"},
    {u"* › 单品采购*", u"T_JXC_STOCK_IN.INGOODSTEXT"},
    // 重复生产 copies a production and opens in its quantity, made again for it.
    {u"* › 重复生产 ‹*", u"T_JXC_PRODUCTION.*QTY|T_JXC_PRODUCTION_DETAIL.*QTY"},
    // A print dialog (打印快递单, a bill's 立即打印) opens in 打印份数: the copies typed are counted on
    // the template and on the frequent values they print.
    {u"* › 打印快递单 ‹*|* › 立即打印 ‹*|* › 批量打印快递单 ‹*",
        u"T_BILL_TEMPLATE.TOTALPRINTEDCOUNT|T_HOT_DATA.PRINTEDCOUNT"},
    // 选择模板's search box: the search text last typed, proposed next time.
    {u"*更多模板* ‹*|*选择模板* ‹*", u"Options_ParcelPrinter.ini[Bill_*]LastTemplateKey"},
};

// What the first keys AKeys made of a value stored: "" nothing; else how
// it names what they made. A scan's digits (its first four: a year 6901),
// the digit typed as the whole value or added to a text that was there, a
// value emptied. Not the keys': a value the shop held before (AHeld) where
// it is copied from (a customer's name into an order; a key or state
// column's, or a design's, number in a row the keys' button made, which
// that column held already). The logs, which repeat what was stored, are
// left out.
QString MadeByKeys(const TChangedValue& AChange, const QString& AKeys, const THeldValues& AHeld)
{
    if (AChange.Where.startsWith(QLatin1String("T_LOG")) || AChange.Where.startsWith(QLatin1String("Log/")))
        return QString();
    const QString value = AChange.Value.trimmed();
    const QString before = AChange.Before.trimmed();
    if (value.isEmpty())
        return before.isEmpty() ? QString() : QStringLiteral("清空了（原为「%1」）").arg(before.left(40));
    if (AKeys.size() > 4) {
        const auto scans = [&](const QString& AText) { return cancelchecks::ScanRuns(AText, AKeys).size(); };
        if (scans(value) <= scans(before))
            return QString();
        // A name another table held, copied into a column that names a
        // record ("id/name" too); not a remark, nor a second row of the
        // same table named so (that name was typed).
        if (AHeld.CopiesName(AChange.Where, value))
            return QString();
        // A bill's block that joins several fields (收件人公司姓名电话), or an
        // electronic waybill's content: the order's held names among them
        // are copies too.
        if (AChange.Where.startsWith(QLatin1String("T_BILL_TEMPLATE.LAST"))
            || AChange.Where.contains(QLatin1String(".LASTEWBCONTENT"))) {
            QString rest = value;
            for (const QString& name : AHeld.Names)
                if (scans(name) > 0)
                    rest.remove(name);
            if (scans(rest) <= scans(before))
                return QString();
        }
        return QStringLiteral("存下了");
    }
    if (!before.isEmpty() && (value == before + AKeys || value == AKeys + before))
        return QStringLiteral("在「%1」上添了数字，成了").arg(before.left(40));
    bool number = false;
    const double v = value.toDouble(&number);
    if (!number || v != AKeys.toDouble())
        return QString();
    // A row or key the keys' button made: a key or state column's small
    // number is its own, and a number its column held already is copied
    // (a template saved as another keeps its design).
    static const QRegularExpression code(QStringLiteral("(ID|STATE|ACTION|KIND|TYPE|ROWNO|TIMES)$"));
    if (before.isEmpty() && (code.match(AChange.Where).hasMatch() || AHeld.InColumn(AChange.Where, value)))
        return QString();
    return QStringLiteral("存下了");
}

// A scan kept only in part (its first digits, a box's length of them):
// typed text is never cut unseen, even where the window is there for it.
bool CutScan(const TChangedValue& AChange, const QString& AKeys)
{
    if (AKeys.size() <= 4 || AChange.Where.startsWith(QLatin1String("T_LOG"))
        || AChange.Where.startsWith(QLatin1String("Log/")))
        return false;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (auto m = digits.globalMatch(AChange.Value); m.hasNext();) {
        const QString run = m.next().captured(0);
        if (run.size() >= 4 && run.size() < AKeys.size() && AKeys.startsWith(run)
            && !AChange.Before.contains(run))
            return true;
    }
    return false;
}

// What the walk still names and is known, each with why it stays, by the
// line the walk gives (its path, then what it found; "*" any text). A line
// known is left out of the failure (and printed with PP_WALK_LOG); an entry
// goes once what it names is mended.
constexpr const char16_t* KnownFaults[] = {
    // 打印发货标签 fills its 件数 and 货物内容 blocks from the order; they are
    // the template's own fields, whose value is the block's fixed text, so
    // the design its 修改字体 changed (meant) is stored as the window closes
    // with the order's values as that text (Data), which the label shows next
    // time. Named by the command; goes once the window keeps an order's values
    // out of its design.
    u"* › 打印发货标签：表 T_BILL_TEMPLATE：* 的 BLOCKSCONFIG：块「*」改了 Data「*」→「*」*",
    // A material's goods renamed by the first keys at its own window
    // (meant there) is written into the production's lines when that
    // window is confirmed again.
    u"* ‹取消后再打开，马上按回车›：表 T_JXC_PRODUCTION_DETAIL：* 的 GOODSNAME 改了：*「6901234567890」*",
    // A customer renamed by the first keys at its own 修改 (meant there) is
    // written into its talk records and orders by later commands.
    u"* › 修改*：表 T_JXC_FRIEND_TALK：* 的 FRIENDNAME 改了：*「6901234567890」*",
    u"* › 导出销售单*：表 T_JXC_*：* 的 FRIEND* 改了：*6901234567890*",
    u"* › 打印销售单*：表 T_JXC_*：* 的 FRIEND* 改了：*6901234567890*",
    u"* › 保存销售单*：表 T_JXC_*：* 的 FRIEND* 改了：*6901234567890*",
    // The supplier the first keys renamed 「2」 at its own 修改 is the one the
    // supplier list's 添加采购 proposes: its name, not the keys, is copied.
    // (A digit alone cannot tell a copy from the keys: 添加退货 opening in
    // 客户名称 stores the same 「2」 while a customer of that name is held.)
    u"供应商 › 添加采购 ‹打「2」回车›：存下了 T_JXC_PURCHASE.FRIENDNAME「2」（窗口不是为它打开的）",
    // So do the customer list's 添加记录 and 转为销售单 for the customer the
    // first keys renamed 「2」 (where a shard walks that 修改 before them).
    u"客户 › 添加记录 ‹打「2」回车›：存下了 T_JXC_FRIEND_TALK.FRIENDNAME「2」（窗口不是为它打开的）",
    u"客户 › 转为销售单 ‹打「2」回车›：存下了 T_JXC_SALES.FRIENDNAME「2」（窗口不是为它打开的）",
    // A scan typed at 打印电子面单's opening and closed by Esc stays the
    // template's last receiver company (stored once the window's code
    // returned, after the first keys were compared); 另存为 copies it.
    u"* › 另存为... ‹打「6901234567890」回车›：存下了 "
    u"T_BILL_TEMPLATE.LASTEWBCONTENTReceiver.CompanyName「6901234567890」*",
};

QStringList Unknown(const QStringList& ALines)
{
    QStringList out;
    for (const QString& line : ALines) {
        const bool known = std::any_of(std::begin(KnownFaults), std::end(KnownFaults),
            [&](const char16_t* APattern) { return Matches(QString::fromUtf16(APattern), line); });
        if (!known)
            out << line;
        else if (qEnvironmentVariableIsSet("PP_WALK_LOG"))
            std::fprintf(stderr, "known: %s\n", qPrintable(line));
    }
    return out;
}

// One part of the main window, walked by one test.
struct TWalkPart {
    const char* Name; // the test's name
    enum Kind { MainMenu, Tab, Links, StatusBar } Kind;
    const char* Menu = nullptr; // MainMenu: the menu's object name
    TTabModuleID Module = TTabModuleID::tmNone; // Tab
    const char* Opener = nullptr; // Tab: the link's action that opens it (none: the tab strip)
    // Links: the actions whose names start so ("" every other one).
    const char* LinkPrefix = nullptr;
};

// In an order that gives the CTest shards (each takes every other test of
// the executable) about equal shares of the walk.
const TWalkPart Parts[] = {
    {"TabInventoryHome", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcHome},
    {"TabSales", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcSales, "Action_Sales"},
    {"LinksToStatistics", TWalkPart::Links, nullptr, TTabModuleID::tmNone, nullptr, "Action_Stat_"},
    {"TabCustomers", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcCustomer, "Action_Friend_Customer"},
    {"TabPurchases", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcPurchase, "Action_Purchase"},
    {"LinksToBills", TWalkPart::Links, nullptr, TTabModuleID::tmNone, nullptr, "Action_SlipPrinter_"},
    {"LinksToInventory", TWalkPart::Links, nullptr, TTabModuleID::tmNone, nullptr, ""},
    {"TabBills", TWalkPart::Tab, nullptr, TTabModuleID::tmGeneralBill},
    {"TabElectronicWaybill", TWalkPart::Tab, nullptr, TTabModuleID::tmEwb},
    {"TabReturns", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcReturn, "Action_Return"},
    {"TabWaybill", TWalkPart::Tab, nullptr, TTabModuleID::tmExpress},
    {"TabSuppliers", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcSupplier, "Action_Friend_Supplier"},
    {"TabProduction", TWalkPart::Tab, nullptr, TTabModuleID::tmJxcProduction, "Action_Production"},
    {"TabBatchPrint", TWalkPart::Tab, nullptr, TTabModuleID::tmExpressImport},
    {"MenuSystem", TWalkPart::MainMenu, "menu1System"},
    {"MenuInventory", TWalkPart::MainMenu, "menuJxc"},
    {"TabHome", TWalkPart::Tab, nullptr, TTabModuleID::tmHome},
    {"MenuData", TWalkPart::MainMenu, "menu1Data"},
    {"MenuTools", TWalkPart::MainMenu, "menu1Tools"},
    {"TabChatHelper", TWalkPart::Tab, nullptr, TTabModuleID::tmAds_ChatHelper},
    {"MenuAbout", TWalkPart::MainMenu, "menu1About"},
    {"StatusBar", TWalkPart::StatusBar},
};

class WalkEveryWindow : public ::testing::TestWithParam<TWalkPart> {
protected:
    void SetUp() override { TWindowWalker::NoteCrashes(); }
};

} // namespace walkeverywindowtest_detail

using namespace walkeverywindowtest_detail;

TEST_P(WalkEveryWindow, OpensClosesAndSaysNothingItDidNotMean)
{
    const TWalkPart& part = GetParam();
    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    shop.Ui.Messages.clear();
    shop.Ui.Hints.clear();
    // A machine without a file manager, browser or printer tool.
    shop.Ui.ShellAnswer = false;

    TWindowWalker walker(shop.Ui);
    walker.NotRun = WhyNotRun;
    // A window walked by an earlier part of this process is only opened and
    // closed: each shard walks every window it reaches once.
    static TWalkMemory memory;
    walker.Memory = &memory;

    // A walk types nothing but its first keys, so it changes nothing: after
    // each command the tables' rows and the program folder's files are as
    // before it, but for what the commands that ran are meant to change.
    QStringList changes;
    TShopState before = shop.State();
    qsizetype ranBefore = 0;
    qsizetype dialogsBefore = 0;
    // The commands that wrote since the shop was last compared, each noted as
    // it ends (the engine counts the rows written): a change is named with
    // the command that made it, not with the window where it was found. A
    // window stores what its commands made as it closes (a design, the
    // fonts chosen): the commands run inside a writer count for its change.
    QStringList writers;
    qsizetype writersFrom = std::numeric_limits<qsizetype>::max();
    qint64 writes = shop.Writes();
    const auto noteWriter = [&](const QString& APath, qsizetype AFrom) {
        const qint64 n = shop.Writes();
        if (n == std::exchange(writes, n))
            return;
        if (!writers.contains(APath))
            writers << APath;
        writersFrom = std::min(writersFrom, AFrom);
    };
    const auto compare = [&](const QString& APath, const QString& AKeys) {
        // What was written since the last command ended is the command's
        // running now: the one that opened this window.
        noteWriter(APath, walker.RunningFrom.isEmpty() ? walker.Ran.size() : walker.RunningFrom.last());
        const QString by = writers.isEmpty() ? APath : writers.join(QStringLiteral("，或 "));
        const qsizetype ranFrom
            = std::min(ranBefore, std::exchange(writersFrom, std::numeric_limits<qsizetype>::max()));
        writers.clear();
        TShopState now = shop.State();
        const QList<TWalkRan> ran = walker.Ran.mid(ranFrom) + walker.RunningNow;
        // An export made: a save dialog gave a path, and the file is there.
        TDone done;
        for (const DialogRequest& d : shop.Ui.Dialogs.mid(dialogsBefore))
            done.Exported = done.Exported
                || (d.Kind == QLatin1String("save") && !d.Answer.isEmpty() && QFileInfo::exists(d.Answer));
        const auto meant = [&](const QString& AWhere) { return WhyChangeMeant(AWhere, ran, done); };
        // The first keys and the button pressed after them store what the
        // window is there for; only what the keys made is asked about.
        if (AKeys.isEmpty())
            for (const QString& d : now.DifferencesFrom(before, meant))
                changes << by + QStringLiteral("：") + d;
        else {
            const THeldValues held = before.Held();
            // Where the keys themselves landed is judged by MeantTyping below.
            QStringList typedWhere;
            for (const TChangedValue& change : now.ChangedValues(before)) {
                if (!MadeByKeys(change, AKeys, held).isEmpty() || CutScan(change, AKeys)
                    || (AKeys.size() > 4 ? !cancelchecks::ScanRuns(change.Value, AKeys).isEmpty()
                                         : change.Value.contains(AKeys)))
                    typedWhere << change.Where;
            }
            // The rest is the work of the command the keys' Enter gave (a
            // 确定 that saves, a search's Enter that only lists): meant only
            // after that command, as after a click.
            const auto meantOrTyped = [&](const QString& AWhere) {
                const QString why = meant(AWhere);
                if (!why.isEmpty())
                    return why;
                // A row of a table the keys landed in, added or taken by their
                // button, and its stamp of when and by whom; or a file's key.
                static const QRegularExpression stamp(
                    QStringLiteral("\\.[A-Z]*(DATETIME|EMPLOYEEID|EMPLOYEENAME)$"));
                const bool row = AWhere.endsWith(u'+') || AWhere.endsWith(u'-');
                const QString table = row ? AWhere.chopped(1) : AWhere.section(u'.', 0, 0);
                const bool rowOrStamp = !AWhere.contains(u'[') && (row || stamp.match(AWhere).hasMatch());
                for (const QString& typed : std::as_const(typedWhere))
                    if (typed == AWhere || (rowOrStamp && typed.startsWith(table + u'.'))
                        || typed.startsWith(AWhere + u'['))
                        return QStringLiteral("where the keys landed");
                return QString();
            };
            for (const QString& d : now.DifferencesFrom(before, meantOrTyped))
                changes << APath + QStringLiteral("：") + d;
            for (const TChangedValue& change : now.ChangedValues(before)) {
                if (CutScan(change, AKeys)) {
                    changes << APath
                            + QStringLiteral("：%1 只存下了扫码的一部分「%2」")
                                  .arg(change.Where, change.Value.simplified().left(60));
                    continue;
                }
                const QString made = MadeByKeys(change, AKeys, held);
                if (made.isEmpty()
                    || std::any_of(
                        std::begin(MeantTyping), std::end(MeantTyping), [&](const TMeantTyping& ARow) {
                            return MatchesOne(ARow.Path, APath) && MatchesOne(ARow.Where, change.Where);
                        }))
                    continue;
                changes << APath
                        + QStringLiteral("：%1 %2「%3」（窗口不是为它打开的）")
                              .arg(made, change.Where, change.Value.simplified().left(60));
            }
        }
        before = std::move(now);
        // The button pressed after the keys (确定) counts for what its window's
        // caller stores once it closed, compared next.
        if (AKeys.isEmpty()) {
            ranBefore = walker.Ran.size();
            dialogsBefore = shop.Ui.Dialogs.size();
        }
    };
    walker.AfterTopCommand = [&](const QString& APath) { compare(APath, QString()); };
    walker.TypesFirstKeys = true;
    walker.AroundFirstKeys = compare;
    // A cancel stores nothing but what its close is there to store.
    walker.CancelsTypedKeys = true;
    walker.AroundCancel
        = [&](const QString& APath, const QString& AWindow, const QStringList& AKeys, TCancelStep AStep) {
              if (AStep != TCancelStep::Before)
                  changes << cancelchecks::Stored(APath, AWindow, AKeys, AStep, shop.State(), before);
              if (AStep == TCancelStep::Cancelled) {
                  writers.clear();
                  writersFrom = std::numeric_limits<qsizetype>::max();
                  writes = shop.Writes();
                  before = shop.State();
                  ranBefore = walker.Ran.size();
                  dialogsBefore = shop.Ui.Dialogs.size();
              } else
                  compare(APath, QString());
          };
    // PP_WALK_WHO=1: the shop compared after every command, each change
    // named with the command that made it (slow; to find a meant write's command).
    TShopState whoBefore = before;
    qsizetype whoRan = 0;
    walker.AfterEachCommand = [&](const QString& APath) { noteWriter(APath, walker.EndedFrom); };
    if (qEnvironmentVariableIsSet("PP_WALK_WHO"))
        walker.AfterEachCommand = [&](const QString& APath) {
            noteWriter(APath, walker.EndedFrom);
            TShopState now = shop.State();
            QStringList ran;
            for (const TWalkRan& r : walker.Ran.mid(whoRan))
                ran << r.Window + QStringLiteral("｜") + r.Command;
            for (const QString& d : now.DifferencesFrom(whoBefore, [](const QString&) { return QString(); }))
                std::fprintf(stderr, "who: %s ← %s ［%s］\n", qPrintable(d), qPrintable(APath),
                    qPrintable(ran.join(QStringLiteral("；"))));
            whoBefore = std::move(now);
            whoRan = walker.Ran.size();
        };

    switch (part.Kind) {
    case TWalkPart::MainMenu: {
        QMenu* menu = form->menuBar()->findChild<QMenu*>(QLatin1String(part.Menu));
        ASSERT_NE(menu, nullptr) << part.Menu;
        const QString path = menu->title().trimmed();
        QMetaObject::invokeMethod(menu, "aboutToShow", Qt::DirectConnection);
        QList<TWalkCommand> items = TWindowWalker::ItemsOf(menu, QString());
        // Some items show only when the menu is opened with Ctrl held.
        TxWin::SetKeyStateSource([](int AKey) { return AKey == 17; });
        QMetaObject::invokeMethod(menu, "aboutToShow", Qt::DirectConnection);
        const QList<TWalkCommand> withCtrl = TWindowWalker::ItemsOf(menu, QStringLiteral("按住Ctrl › "));
        TxWin::SetKeyStateSource({});
        QMetaObject::invokeMethod(menu, "aboutToShow", Qt::DirectConnection);
        for (const TWalkCommand& item : withCtrl)
            if (std::none_of(items.begin(), items.end(), [&](const TWalkCommand& AOther) {
                    return AOther.Label == item.Label.section(QStringLiteral(" › "), 1);
                }))
                items << item;
        for (const TWalkCommand& item : std::as_const(items))
            walker.Visit(path + QStringLiteral(" › ") + item.Label, 1, item.Trigger);
        break;
    }
    case TWalkPart::Tab: {
        TFrameTabs* tabs = form->frmTabs;
        const auto bringBack = [&] {
            const int index = tabs->IndexOfModuleID(part.Module);
            if (index < 0) {
                if (part.Opener)
                    DmBusinessModules()->TryExecuteAction(QLatin1String(part.Opener));
                return;
            }
            if (tabs->TabControl1->currentIndex() != index)
                QTest::mouseClick(
                    tabs->TabControl1, Qt::LeftButton, {}, tabs->TabControl1->tabRect(index).center());
        };
        if (part.Opener) {
            ASSERT_TRUE(DmBusinessModules()->TryExecuteAction(QLatin1String(part.Opener))) << part.Opener;
        }
        bringBack();
        ASSERT_NE(tabs->FindModuleForm(part.Module), nullptr) << part.Name;
        const int index = tabs->IndexOfModuleID(part.Module);
        const QString path = tabs->TabControl1->tabText(index);
        walker.VisitStaying(
            path, [&] { return tabs->FindModuleForm(part.Module); }, bringBack);
        break;
    }
    case TWalkPart::Links: {
        // What the inventory home's links open that is not a module tab.
        const QStringList tabsOpened
            = {QStringLiteral("Action_Friend_Customer"), QStringLiteral("Action_Friend_Supplier"),
                QStringLiteral("Action_Sales"), QStringLiteral("Action_Purchase"),
                QStringLiteral("Action_Return"), QStringLiteral("Action_Production"),
                QStringLiteral("Action_SlipPrinter_Express"), QStringLiteral("Action_SlipPrinter_Ewb")};
        const QStringList groups = {QStringLiteral("Action_SlipPrinter_"), QStringLiteral("Action_Stat_")};
        const QString group = QLatin1String(part.LinkPrefix);
        for (QAction* action : DmBusinessModules()->Actions()) {
            const QString name = action->objectName();
            const bool inGroup = group.isEmpty() ? std::none_of(groups.begin(), groups.end(),
                                     [&](const QString& g) { return name.startsWith(g); })
                                                 : name.startsWith(group);
            if (!inGroup || !DmBusinessModules()->HasExecuteHandler(action) || tabsOpened.contains(name)) {
                continue;
            }
            walker.Visit(
                QStringLiteral("链接 ") + name, 1, [name] { DmBusinessModules()->TryExecuteAction(name); });
        }
        break;
    }
    case TWalkPart::StatusBar:
        walker.VisitStaying(
            QStringLiteral("状态栏"), [&] { return static_cast<QWidget*>(form->frmStatusBar); });
        break;
    }
    if (qEnvironmentVariableIsSet("PP_WALK_LOG"))
        std::fprintf(stderr, "opened:\n%s\nnot run:\n%s\n", qPrintable(walker.Opened.join(u'\n')),
            qPrintable(walker.NotRunSeen.join(u'\n')));
    const QStringList faults = Unknown(walker.Faults);
    const QStringList changed = Unknown(changes);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    EXPECT_TRUE(changed.isEmpty()) << "the walk changed the shop:\n" << changed.join(u'\n').toStdString();
    // Each window this part reaches was opened (here, or by a part before it in this process).
    for (const QString& window : windowclasses::OpenedBy(QLatin1String(part.Name)))
        EXPECT_TRUE(memory.OpenedClasses.contains(window)) << "window not opened: " << window.toStdString();
    shop.Stop();
}

INSTANTIATE_TEST_SUITE_P(MainWindow, WalkEveryWindow, ::testing::ValuesIn(Parts),
    [](const ::testing::TestParamInfo<TWalkPart>& AInfo) { return std::string(AInfo.param.Name); });

// What the first keys made, told from what the shop held: each case a
// table before and after the keys, and whether the walk names the change.
TEST(WalkEveryWindowKeys, NameWhatTheKeysStoredAndNotWhatTheShopHeld)
{
    const QChar sep(0x1f);
    const auto row = [&](std::initializer_list<const char*> AFields) {
        QStringList fields;
        for (const char* f : AFields)
            fields << QString::fromUtf8(f);
        return fields.join(sep);
    };
    const QString design = QStringLiteral("[Kind=Text][Name=收件人姓名][TopMM=20][FontSize=9][Angle=0]");
    const struct {
        const char* Case;
        QString Table;
        QStringList Before;
        QStringList After;
        const char* Keys;
        bool Named;
    } cases[] = {
        {"a digit in a design's place", QStringLiteral("T_BILL_TEMPLATE"),
            {row({"TEMPLATEID=7", "BLOCKSCONFIG="}) + design},
            {row({"TEMPLATEID=7", "BLOCKSCONFIG="})
                + QString(design).replace(QStringLiteral("TopMM=20"), QStringLiteral("TopMM=2"))},
            "2", true},
        {"a digit as a font's size", QStringLiteral("T_BILL_TEMPLATE"),
            {row({"TEMPLATEID=7", "BLOCKSCONFIG="}) + design},
            {row({"TEMPLATEID=7", "BLOCKSCONFIG="})
                + QString(design).replace(QStringLiteral("FontSize=9"), QStringLiteral("FontSize=2"))},
            "2", true},
        {"a copy of a design keeps its numbers", QStringLiteral("T_BILL_TEMPLATE"),
            {row({"TEMPLATEID=7", "BLOCKSCONFIG="})
                + QString(design).replace(QStringLiteral("TopMM=20"), QStringLiteral("TopMM=2"))},
            {row({"TEMPLATEID=7", "BLOCKSCONFIG="})
                    + QString(design).replace(QStringLiteral("TopMM=20"), QStringLiteral("TopMM=2")),
                row({"TEMPLATEID=8", "BLOCKSCONFIG="})
                    + QString(design).replace(QStringLiteral("TopMM=20"), QStringLiteral("TopMM=2"))},
            "2", false},
        {"a digit added to a shop's name", QStringLiteral("T_SYS"), {row({"ID=1", "SHOPNAME=示例商店"})},
            {row({"ID=1", "SHOPNAME=示例商店2"})}, "2", true},
        {"a name the keys emptied", QStringLiteral("T_SYS"), {row({"ID=1", "SHOPNAME=示例商店"})},
            {row({"ID=1", "SHOPNAME="})}, "2", true},
        {"a state the keys changed", QStringLiteral("T_JXC_SALES"), {row({"SALESID=1", "STOCKOUTSTATE=1"})},
            {row({"SALESID=1", "STOCKOUTSTATE=2"})}, "2", true},
        {"a new row's own key and state", QStringLiteral("T_JXC_SALES"),
            {row({"SALESID=1", "STOCKOUTSTATE=1"})},
            {row({"SALESID=1", "STOCKOUTSTATE=1"}), row({"SALESID=2", "STOCKOUTSTATE=2"})}, "2", false},
        {"a scan cut to the box's nine digits", QStringLiteral("T_JXC_PRODUCTION"), {},
            {row({"PRODUCTIONID=1", "PRODUCTIONQTY=690123456"})}, "6901234567890", true},
        {"a scan as a return's customer", QStringLiteral("T_JXC_RETURN"), {},
            {row({"RETURNID=1", "FRIENDNAME=6901234567890"})}, "6901234567890", true},
        // A stored time (days and their fraction) holding the scan's first digits is no scan.
        {"a time holding the scan's first digits", QStringLiteral("T_EXPRESS_TRACK"),
            {row({"TRACKID=1", "PRINTEDDATETIME=46374.51234"})},
            {row({"TRACKID=1", "PRINTEDDATETIME=46374.71690172"})}, "6901234567890", false},
        {"a number holding them inside", QStringLiteral("T_JXC_GOODS"), {row({"GOODSID=1", "PRICE=1"})},
            {row({"GOODSID=1", "PRICE=3169012"})}, "6901234567890", false},
        {"a scan as a date's year", QStringLiteral("T_JXC_STOCK_OUT"),
            {row({"STOCKOUTID=1", "BUSINESSDATETIME=2026-12-17 10:00:00"})},
            {row({"STOCKOUTID=1", "BUSINESSDATETIME=6901-02-03 04:56:00"})}, "6901234567890", true},
    };
    for (const auto& c : cases) {
        TShopState before;
        TShopState after;
        before.Tables.insert(c.Table, c.Before);
        after.Tables.insert(c.Table, c.After);
        const QString keys = QString::fromUtf8(c.Keys);
        QStringList named;
        for (const TChangedValue& change : after.ChangedValues(before))
            if (CutScan(change, keys) || !MadeByKeys(change, keys, before.Held()).isEmpty())
                named << change.Where;
        EXPECT_EQ(!named.isEmpty(), c.Named) << c.Case << ": " << named.join(u' ').toStdString();
    }
    // A customer the shop held, renamed by earlier keys, copied into a new order: not these keys'.
    TShopState before;
    before.Tables.insert(QStringLiteral("T_JXC_FRIEND"), {row({"FRIENDID=1", "FRIENDNAME=6901234567890"})});
    TShopState after = before;
    after.Tables.insert(QStringLiteral("T_JXC_SALES"), {row({"SALESID=1", "FRIENDNAME=6901234567890"})});
    for (const TChangedValue& change : after.ChangedValues(before))
        EXPECT_TRUE(MadeByKeys(change, QStringLiteral("6901234567890"), before.Held()).isEmpty())
            << change.Where.toStdString();
    // But a held name is copied only where a record is named: the scan in
    // an order's remark, or a second customer named by it, is the keys'.
    for (const auto& [table, fields] : {std::pair {"T_JXC_SALES", row({"SALESID=1", "REMARK=6901234567890"})},
             std::pair {"T_JXC_FRIEND", row({"FRIENDID=2", "FRIENDNAME=6901234567890"})}}) {
        TShopState typed = before;
        typed.Tables[QLatin1String(table)] << fields;
        bool named = false;
        for (const TChangedValue& change : typed.ChangedValues(before))
            named = named || !MadeByKeys(change, QStringLiteral("6901234567890"), before.Held()).isEmpty();
        EXPECT_TRUE(named) << table;
    }
    // A goods' barcode the shop held is no name: a return named by the scan is the keys'.
    TShopState withGoods;
    withGoods.Tables.insert(QStringLiteral("T_JXC_GOODS"), {row({"GOODSID=1", "BARCODE=6901234567890"})});
    TShopState withReturn = withGoods;
    withReturn.Tables.insert(
        QStringLiteral("T_JXC_RETURN"), {row({"RETURNID=1", "FRIENDNAME=6901234567890"})});
    const QList<TChangedValue> changes = withReturn.ChangedValues(withGoods);
    ASSERT_EQ(changes.size(), 2);
    EXPECT_FALSE(MadeByKeys(changes[1], QStringLiteral("6901234567890"), withGoods.Held()).isEmpty());
}

// What a command may change, by the commands that ran: a kind's choices
// after a template is chosen, made or printed with, never after a search
// or the favourites' 更多模板 alone; a print's records after a print; fonts
// after 修改字体's 确定, a first one as it closes.
TEST(WalkEveryWindowMeant, AChangeIsMeantOnlyAfterTheCommandsItsReasonNames)
{
    const struct {
        const char* Where;
        QList<TWalkRan> Ran;
        bool Meant;
    } cases[] = {
        {"Options_ParcelPrinter.ini[Bill_1001]BestTemplateIDs+",
            {{QStringLiteral("打印快递单"),
                QStringLiteral("常用快递模板 › 更多模板...（软件会自动更新模板）")}},
            false},
        {"Options_ParcelPrinter.ini[Bill_1001]BestTemplateIDs",
            {{QStringLiteral("选择模板，共 8 个模板"), QStringLiteral("查找")}}, false},
        {"Options_ParcelPrinter.ini[Bill_1001]BestTemplateIDs+",
            {{QStringLiteral("打印快递单"), QStringLiteral("常用快递模板 › 通用快递单 230×127")}}, true},
        {"Options_ParcelPrinter.ini[Bill_1001]BestTemplateIDs",
            {{QStringLiteral("选择模板，共 8 个模板"), QStringLiteral("确定")}}, true},
        {"Options_ParcelPrinter.ini[Main]InstallDateTime+",
            {{QStringLiteral("打印快递单"),
                QStringLiteral("常用快递模板 › 更多模板...（软件会自动更新模板）")}},
            false},
        {"Options_ParcelPrinter.ini[Main]InstallDateTime+",
            {{QStringLiteral("打印销售单"), QStringLiteral("立即打印")}}, true},
        {"T_EXPRESS_TRACK+", {{QStringLiteral("查看打印记录"), QStringLiteral("修改备注")}}, false},
        {"T_EXPRESS_TRACK+", {{QStringLiteral("打印 - 通用快递单"), QStringLiteral("回车")}}, true},
        {"T_BILL_TEMPLATE+", {{QStringLiteral("选择模板，共 8 个模板"), QStringLiteral("查找")}}, false},
        {"T_BILL_TEMPLATE+", {{QStringLiteral("新建自定义模板 - 快递单"), QStringLiteral("确定")}}, true},
        {"Options_ParcelPrinter.ini[BillControls]BatchFont",
            {{QStringLiteral("快递单"), QStringLiteral("模板设计 › 批量修改字体")}}, false},
        // 修改字体's close writes nothing, not even a first font.
        {"Options_ParcelPrinter.ini[BillControls]BatchFont+",
            {{QStringLiteral("快递单"), QStringLiteral("模板设计 › 批量修改字体")}}, false},
        // Each row takes only the windows its reason names.
        {"T_JXC_GOODS+", {{QStringLiteral("修改客户 - 华强五金"), QStringLiteral("确定")}}, false},
        {"T_JXC_GOODS+", {{QStringLiteral("复制，保存为新商品"), QStringLiteral("确定")}}, true},
        {"T_BILL_TEMPLATE.BLOCKSCONFIG+", {{QStringLiteral("选择商品"), QStringLiteral("添加商品")}}, false},
        {"T_BILL_TEMPLATE.BLOCKSCONFIG+",
            {{QStringLiteral("打印快递单"), QStringLiteral("模板设计 › 添加文字")}}, true},
        {"T_BILL_TEMPLATE.LASTINNERVALUES", {{QStringLiteral("修改客户 - 华强五金"), QStringLiteral("确定")}},
            false},
        {"T_BILL_TEMPLATE.LASTINNERVALUES", {{QStringLiteral("岚杉打印 - 发货标签"), QStringLiteral("回车")}},
            true},
        {"T_JXC_SALES+", {{QStringLiteral("采购单"), QStringLiteral("打印采购单")}}, false},
        {"T_JXC_FRIEND.UPDATEDATETIME", {{QStringLiteral("添加记录"), QStringLiteral("确定")}}, false},
        {"T_JXC_FRIEND.UPDATEDATETIME", {{QStringLiteral("修改客户 - 华强五金"), QStringLiteral("确定")}},
            true},
        {"Options_ParcelPrinter.ini[Express]PdfPrinterFolder",
            {{QStringLiteral("客户"), QStringLiteral("打印客户列表")}}, false},
        // A print no longer counts the receiver in the address book.
        {"T_EXPRESS_ADDRESS.PRINTEDCOUNT", {{QStringLiteral("打印 - 通用快递单"), QStringLiteral("回车")}},
            false},
        {"Options_ParcelPrinter.ini[BillControls]BatchFont",
            {{QStringLiteral("修改字体"), QStringLiteral("确定")}}, true},
        // A block's font, by 修改字体's 确定 only; never a block moved.
        {"T_BILL_TEMPLATE.BLOCKSCONFIG[FontName]", {{QStringLiteral("修改字体"), QStringLiteral("确定")}},
            true},
        {"T_BILL_TEMPLATE.BLOCKSCONFIG[FontName]",
            {{QStringLiteral("岚杉打印 - 发货标签"), QStringLiteral("模板设计 › 添加文字")}}, false},
        {"T_BILL_TEMPLATE.BLOCKSCONFIG[TopMM]", {{QStringLiteral("修改字体"), QStringLiteral("确定")}},
            false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!WhyChangeMeant(QString::fromUtf8(c.Where), c.Ran).isEmpty(), c.Meant)
            << c.Where << " after " << c.Ran.first().Window.toStdString() << "｜"
            << c.Ran.first().Command.toStdString();
    // The export's choices only once a file was exported, not at a cancelled save dialog.
    const QList<TWalkRan> export_ = {{QStringLiteral("导出销售单"), QStringLiteral("立即导出")}};
    const QString format = QStringLiteral("Options_ParcelPrinter.ini[Export]LastFormat");
    EXPECT_TRUE(WhyChangeMeant(format, export_).isEmpty());
    EXPECT_FALSE(WhyChangeMeant(format, export_, TDone {true}).isEmpty());
}

// A menu or a module tab added later is walked too: each one the running
// program shows is one of the parts above.
TEST(WalkEveryWindowParts, CoverEveryMenuAndModuleTabOfTheMainWindow)
{
    TWalkShop shop;
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    const auto walked = [](auto AKind, const auto& AMatches) {
        return std::any_of(std::begin(Parts), std::end(Parts),
            [&](const TWalkPart& APart) { return APart.Kind == AKind && AMatches(APart); });
    };
    for (QAction* item : form->menuBar()->actions()) {
        if (!item->menu() || !item->isVisible())
            continue;
        const QString name = item->menu()->objectName();
        EXPECT_TRUE(walked(
            TWalkPart::MainMenu, [&](const TWalkPart& APart) { return name == QLatin1String(APart.Menu); }))
            << "menu not walked: " << item->text().toStdString();
    }
    TFrameTabs* tabs = form->frmTabs;
    for (int i = 0; i < tabs->TabControl1->count(); ++i) {
        const TTabModuleID module = tabs->ModuleIDAt(i);
        EXPECT_TRUE(walked(TWalkPart::Tab, [&](const TWalkPart& APart) { return APart.Module == module; }))
            << "tab not walked: " << tabs->TabControl1->tabText(i).toStdString();
    }
    shop.Stop();
}
