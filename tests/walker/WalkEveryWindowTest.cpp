// Every command a user can reach from the main window, on a small shop:
// each item of the main menu, each module tab with its buttons and the
// menus of its buttons and lists, the windows of the inventory home's
// links, the status bar; inside each window a command opens, each of its
// buttons, two levels deep; each window closed by Esc and, opened again,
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

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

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
struct TMeantChange {
    const char16_t* Where;
    const char16_t* Window;
    const char16_t* Command;
    const char16_t* Why;
};
constexpr TMeantChange MeantChanges[] = {
    // Last choices and a window's place.
    {u"Options_ParcelPrinter.ini[PageControls.ActivePageIndex]*", u"*", u"*",
        u"the page a window showed last"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"选择模板*", u"确定",
        u"a template chosen is one of the kind's templates in use"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs+", u"*", u"*",
        u"a kind's starter list, written the first time one of its templates is chosen"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"*", u"*新建自定义模板",
        u"a template the shop makes is one of them from the start"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"*", u"*另存为*", u"and one saved as another"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"*", u"*删除*", u"a template deleted leaves it"},
    {u"Options_ParcelPrinter.ini[Bill_*]Last*", u"*", u"*",
        u"a kind of bill's last choices: the template, its search and the printer chosen last"},
    {u"Options_ParcelPrinter.ini[Bill_*]Batch_*", u"*", u"*", u"and the batch settings chosen last"},
    {u"Options_ParcelPrinter.ini[BillControls]*", u"*", u"*",
        u"the fonts last chosen by the bill windows' buttons"},
    {u"Options_ParcelPrinter.ini[Export]*", u"*", u"*", u"the export format chosen last"},
    {u"Options_ParcelPrinter.ini[JxcGeneral]LastFrxPrinterName*", u"*", u"*打印*",
        u"the printer an order's report was printed on, proposed for the next one"},
    {u"Options_ParcelPrinter.ini[Express]*", u"*", u"*打印*",
        u"a waybill's print options, written whole at the first print"},
    {u"data/ExpressP2.ini*", u"*", u"*", u"the batch window's ticked columns, kept for its next opening"},
    {u"data/ExpressP2_2.dat", u"*", u"删除", u"the batch's rows: 删除 takes the current one away"},
    {u"data/ExpressP2_2.dat", u"*", u"增加", u"增加 adds one (an untouched one goes again)"},
    {u"data/ExpressP2_2.dat", u"*", u"*打印*", u"a row printed is marked printed"},
    {u"data/ExpressP2_2.dat", u"*", u"批量填写快递单号", u"the waybill numbers filled in"},
    {u"T_BILL_TEMPLATE.LASTINNERVALUES", u"*", u"*",
        u"the values a template's fields showed last, proposed next time"},
    {u"T_BILL_TEMPLATE.LASTEWBCONTENT", u"*", u"*", u"the same for an electronic waybill"},
    {u"T_SYS.LASTEWBCONTENT", u"*", u"*", u"and for the electronic waybill without a template"},
    {u"Options_ParcelPrinter.ini[*]*+", u"*", u"*打印*",
        u"a print writes the options file whole, each key the first time"},
    {u"Options_ParcelPrinter.ini[*]*+", u"*", u"*重打*", u"and so does a reprint of an old waybill"},
    {u"Options_ParcelPrinter.ini[Bill_*]BestTemplateIDs", u"*", u"常用电子面单模板 › *",
        u"the starter list written when a template is taken from the favourites, also over the empty "
        u"one a print wrote"},
    {u"T_CAINIAO_TEMPLATE.LASTEWBCONTENT", u"*", u"*",
        u"the same for a courier's published electronic waybill"},
    // What a command clicked is there to write.
    {u"T_EXPRESS_TRACK+", u"*", u"*", u"a waybill the walk printed is recorded"},
    {u"T_BILL_TRACK+", u"*", u"*", u"a bill the walk printed is recorded"},
    {u"T_BILL_TEMPLATE.LASTPRINTEDDATETIME", u"*", u"*",
        u"a template the walk printed with keeps when it last printed"},
    {u"T_BILL_TEMPLATE.TOTALPRINTEDCOUNT", u"*", u"*", u"and how often"},
    {u"T_HOT_DATA*", u"*", u"*", u"the values printed, counted for the lists of frequent values"},
    {u"T_LOG+", u"*", u"*", u"the operations log names each record the walk stored"},
    {u"Log/*", u"*", u"*", u"the program's day log names what ran"},
    {u"calc*.txt", u"*", u"*", u"a calculator keeps its sheet in its own file"},
    {u"Excel模板/*", u"*", u"*", u"an order's export sheet is laid out in the folder when first needed"},
    {u"home/Desktop/*", u"*", u"创建桌面快捷方式", u"创建桌面快捷方式 makes the shortcut"},
    {u"T_JXC_FRIEND.PHONECODES", u"*", u"*",
        u"the search key of a customer's phone numbers, made again on each save"},
    {u"T_JXC_FRIEND.UPDATEDATETIME", u"*", u"确定", u"确定 in 修改 stores the customer as shown and when"},
    {u"T_SIMPLE_ARTICLE.MODIFICATIONDATETIME", u"*", u"确定",
        u"确定 in 修改 stores the entry as shown and when"},
    {u"T_JXC_FRIEND.ORDERDATETIME", u"*", u"确定",
        u"a column nothing reads: a customer's save writes its empty date as 0"},
    {u"T_JXC_GOODS+", u"*", u"确定", u"复制商品's 确定 saves the copy as new goods"},
    {u"T_JXC_FRIEND.GROUPID", u"*", u"*移动到*", u"移动到 moves a customer or supplier to a group"},
    {u"T_JXC_GOODS.GROUPID", u"*", u"*移动到*", u"移动到 moves goods to a group"},
    {u"T_JXC_*.GROUPID", u"*", u"确定",
        u"确定 in 修改 stores the group shown (the first one, where none was chosen)"},
    {u"T_JXC_*.GROUPID", u"*", u"保存", u"and so does 保存"},
    {u"T_BILL_TEMPLATE+", u"*", u"*", u"新建自定义模板 and 另存为 make a template"},
    {u"T_BILL_TEMPLATE.BLOCKSCONFIG+", u"*", u"*添加*",
        u"添加文字 and the like add a block, stored with the design"},
    {u"T_BILL_TEMPLATE.BLOCKSCONFIG-", u"*", u"*删除*", u"删除 takes one away"},
    {u"T_EXPRESS_ADDRESS+", u"*", u"*",
        u"a waybill printed from an order puts its receiver into the address book"},
    {u"T_EXPRESS_ADDRESS.PRINTEDCOUNT", u"*", u"*",
        u"a waybill or label the walk printed counts for its receiver"},
    {u"T_EXPRESS_ADDRESS.LASTPRINTEDDATETIME", u"*", u"*", u"and when it was last printed to"},
    {u"T_JXC_SALES+|T_JXC_SALES_DETAIL+", u"*", u"保存*",
        u"保存 stores the order a window proposes, with its lines: for the last customer, or a copy "
        u"(重复销售)"},
    {u"T_JXC_SALES+|T_JXC_SALES_DETAIL+", u"*", u"打印*", u"a new order printed is stored first"},
    {u"T_JXC_SALES+|T_JXC_SALES_DETAIL+", u"*销售*", u"确定", u"and so does the order window's 确定"},
    {u"T_JXC_PURCHASE+|T_JXC_PURCHASE_DETAIL+", u"*", u"保存*|打印*", u"the same for purchases"},
    {u"T_JXC_PURCHASE+|T_JXC_PURCHASE_DETAIL+", u"*采购*", u"确定", u"and their window's 确定"},
    {u"T_JXC_QUOTATION+|T_JXC_QUOTATION_DETAIL+", u"*", u"保存*|打印*", u"and for quotations (添加报价)"},
    {u"T_JXC_QUOTATION+|T_JXC_QUOTATION_DETAIL+", u"*报价*", u"确定", u"and their window's 确定"},
    {u"T_JXC_RETURN+|T_JXC_RETURN_DETAIL+", u"*", u"保存*|打印*", u"and for returns (添加退货)"},
    {u"T_JXC_RETURN+|T_JXC_RETURN_DETAIL+", u"*退货*", u"确定", u"and their window's 确定"},
    {u"T_SYS.SETTINGTEXT[*]IndustryID", u"*", u"确定",
        u"进销存设置 shows 通用行业 while none was ever chosen; its 确定 stores what it shows"},
    {u"T_LARGE_TEXT*", u"*", u"确定",
        u"进销存设置's 确定 stores its lists as shown, an empty one as an empty text"},
};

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

// Why the change at AWhere is meant after the commands ARan ("" it is not).
QString WhyChangeMeant(const QString& AWhere, const QList<TWalkRan>& ARan)
{
    const auto matchesOne = [](const char16_t* AChoices, const QString& AText) {
        const QStringList choices = QString::fromUtf16(AChoices).split(QLatin1Char('|'));
        return std::any_of(
            choices.begin(), choices.end(), [&](const QString& AOne) { return Matches(AOne, AText); });
    };
    for (const TMeantChange& row : MeantChanges) {
        if (!matchesOne(row.Where, AWhere))
            continue;
        const QString window = QString::fromUtf16(row.Window);
        if (window == QLatin1String("*") && QString::fromUtf16(row.Command) == QLatin1String("*"))
            return QString::fromUtf16(row.Why);
        if (std::any_of(ARan.begin(), ARan.end(), [&](const TWalkRan& AOne) {
                return Matches(window, AOne.Window) && matchesOne(row.Command, AOne.Command);
            }))
            return QString::fromUtf16(row.Why);
    }
    return QString();
}

// What the first keys typed at a window's opening (a digit, a scan) are
// meant to store, by the path of the window ("…" its last command, then
// the keys) and where: what the window is opened for, when the keys land
// there and its 确定 takes them (an amount, a quantity, a new name, a list's
// new line). Nothing else a digit or a scan typed first may become: an
// offset, a date, a mode, a shop's name.
struct TMeantTyping {
    const char16_t* Path;
    const char16_t* Where;
};
constexpr TMeantTyping MeantTyping[] = {
    // A window opened to name something new or to rename it opens in the name.
    {u"*", u"T_JXC_FRIEND.FRIENDNAME"},
    {u"*", u"T_JXC_GOODS.GOODSNAME"},
    {u"*", u"T_GROUP.GROUPNAME"},
    {u"*", u"T_SIMPLE_ARTICLE.ARTICLETITLE"},
    {u"*", u"T_REDPACKET_FRIEND.FRIENDNAME"},
    {u"*", u"T_BILL_TEMPLATE.TEMPLATENAME"},
    {u"*", u"T_EXPRESS_ADDRESS.NAME"},
    // A name typed there is copied where the records name it.
    {u"*", u"T_*.FRIENDREF"},
    {u"*", u"T_JXC_SALES.FRIENDNAME"},
    {u"*", u"T_JXC_PURCHASE.FRIENDNAME"},
    {u"*", u"T_JXC_RETURN.FRIENDNAME"},
    {u"*", u"T_JXC_QUOTATION.FRIENDNAME"},
    {u"*", u"T_JXC_FRIEND_TALK.FRIENDNAME"},
    {u"*", u"T_JXC_FRIEND_TALK.TOPIC"},
    {u"*", u"T_BILL_ACCOUNT.ACCOUNTNAME"},
    // Windows opened for a number, a remark or a list's new line.
    {u"*", u"T_EXPRESS_TRACK.EXPRESSNO"},
    {u"*", u"T_EXPRESS_TRACK.MYREMARK"},
    {u"* › 修改 ‹*", u"T_JXC_ACCOUNT_CHANGE.REMARK"},
    {u"* › 修改 ‹*", u"T_REDPACKET_INOUT.REASON"},
    // An invoice's 修改 changes only its date and remark: it opens in the remark.
    {u"* › 查看全部开票记录 › 修改 ‹*", u"T_JXC_*_INVOICE.REMARK"},
    {u"*", u"T_LARGE_TEXT.LARGETEXT"},
    {u"*淘宝违禁词检测*", u"T_SYS.FORBIDDENKEYWORDS"},
    {u"*页面边距 ‹*", u"T_BILL_TEMPLATE.OFFSET_*"},
    {u"* › 开通电子面单 › * ‹*", u"T_SYS.SETTINGTEXT[Ewb]*"},
    // Windows opened for an amount or a quantity.
    {u"* › 单笔收款*", u"T_JXC_*MONEY"},
    {u"* › 单笔付款*", u"T_JXC_*MONEY"},
    {u"* › 单笔开票*", u"T_JXC_*MONEY"},
    {u"* › 单笔收票*", u"T_JXC_*MONEY"},
    {u"* › 单品采购*", u"T_JXC_*QTY*"},
    {u"* › 单品采购*", u"T_JXC_STOCK_IN.INGOODSTEXT"},
};

// Whether a value stored at AWhere is one the first keys AKeys made: the
// number typed (in no key or state column), or the scan's digits (a year
// 6901 too). The logs, which repeat what was stored, are left out.
bool MadeByKeys(const QString& AWhere, const QString& AValue, const QString& AKeys)
{
    if (AWhere.startsWith(QLatin1String("T_LOG")) || AWhere.startsWith(QLatin1String("Log/")))
        return false;
    const QString value = AValue.trimmed();
    if (AKeys.size() > 4)
        return value.contains(AKeys.left(4));
    // Key and state columns, and a design's places and sizes, hold small numbers of their own.
    static const QRegularExpression code(
        QStringLiteral("(ID|STATE|ACTION|KIND|TYPE|ROWNO|TIMES|MM|Align|Size|Bold|Italic|Visible|Angle|Left|"
                       "Top|Width|Height)$"));
    bool number = false;
    const double v = value.toDouble(&number);
    return number && v == AKeys.toDouble() && !code.match(AWhere).hasMatch();
}

// What the walk still names and is known, each with why it stays, by the
// line the walk gives (its path, then what it found; "*" any text). A line
// known is left out of the failure (and printed with PP_WALK_LOG); an entry
// goes once what it names is mended.
constexpr const char16_t* KnownFaults[] = {
    // A customer renamed by the first keys at its own 修改 (meant there) is
    // written into its talk records and orders by later commands.
    u"* › 修改：表 T_JXC_FRIEND_TALK：* 的 FRIENDNAME 改了：*「6901234567890」*",
    u"* › 导出销售单：表 T_JXC_*：* 的 FRIEND* 改了：*6901234567890*",
    u"* › 打印销售单：表 T_JXC_*：* 的 FRIEND* 改了：*6901234567890*",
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
    const auto compare = [&](const QString& APath, const QString& AKeys) {
        TShopState now = shop.State();
        const QList<TWalkRan> ran = walker.Ran.mid(ranBefore) + walker.RunningNow;
        const auto meant = [&](const QString& AWhere) { return WhyChangeMeant(AWhere, ran); };
        // The first keys and the button pressed after them store what the
        // window is there for; only what the keys made is asked about.
        if (AKeys.isEmpty())
            for (const QString& d : now.DifferencesFrom(before, meant))
                changes << APath + QStringLiteral("：") + d;
        else
            for (const auto& [where, value] : now.ChangedValues(before)) {
                if (!MadeByKeys(where, value, AKeys)
                    || std::any_of(
                        std::begin(MeantTyping), std::end(MeantTyping), [&](const TMeantTyping& ARow) {
                            return Matches(QString::fromUtf16(ARow.Path), APath)
                                && Matches(QString::fromUtf16(ARow.Where), where);
                        }))
                    continue;
                changes << APath
                        + QStringLiteral("：存下了 %1「%2」（窗口不是为它打开的）")
                              .arg(where, value.simplified().left(60));
            }
        before = std::move(now);
        ranBefore = walker.Ran.size();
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
                  before = shop.State();
                  ranBefore = walker.Ran.size();
              } else
                  compare(APath, QString());
          };
    // PP_WALK_WHO=1: the shop compared after every command, each change
    // named with the command that made it (slow; to find a meant write's command).
    if (qEnvironmentVariableIsSet("PP_WALK_WHO"))
        walker.AfterEachCommand = [&](const QString& APath) {
            TShopState now = shop.State();
            for (const QString& d : now.DifferencesFrom(before, [](const QString&) { return QString(); }))
                std::fprintf(stderr, "who: %s ← %s\n", qPrintable(d), qPrintable(APath));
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
