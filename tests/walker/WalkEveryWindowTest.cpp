// Every command a user can reach from the main window, on a small shop:
// each item of the main menu, each module tab with its buttons and the
// menus of its buttons and lists, the windows of the inventory home's
// links, the status bar; inside each window a command opens, each of its
// buttons, two levels deep; each window closed by Esc and, opened again,
// by its close button. A crash or a hang ends the test process; a window
// that does not close, an engine's error text or a box without Chinese is
// named with the commands that led to it, all in one failure.

#include "WalkShop.h"
#include "WindowWalker.h"

#include "shell/FrameStatusBar.h"
#include "shell/MainForm.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameTabs.h"
#include "ui/ModuleTable.h"
#include "utils/system/xWin.h"

#include <QMenu>
#include <QMenuBar>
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

// What a walk, which types nothing, is meant to change in the shop's
// tables ("TABLE" a row added or removed, "TABLE.FIELD" a value) and in the
// program folder ("path", "path[section]key"); "*" stands for any text.
struct TMeantChange {
    const char16_t* Where;
    const char16_t* Why;
};
constexpr TMeantChange MeantChanges[] = {
    // Last choices and a window's place.
    {u"Options_ParcelPrinter.ini[PageControls.ActivePageIndex]*", u"the page a window showed last"},
    {u"Options_ParcelPrinter.ini[Bill_*]*",
        u"a kind of bill's last choices: the templates in use, the template, printer and batch settings "
        u"chosen "
        u"last"},
    {u"Options_ParcelPrinter.ini[BillControls]*", u"the fonts last chosen by the bill windows' buttons"},
    {u"Options_ParcelPrinter.ini[Export]*", u"the export format chosen last"},
    {u"data/ExpressP2*", u"the batch window's columns and ticks, kept for its next opening"},
    {u"T_BILL_TEMPLATE.LASTINNERVALUES", u"the values a template's fields showed last, proposed next time"},
    {u"T_BILL_TEMPLATE.LASTEWBCONTENT", u"the same for an electronic waybill"},
    {u"T_CAINIAO_TEMPLATE.LASTEWBCONTENT", u"the same for a courier's published electronic waybill"},
    // What a command clicked is there to write.
    {u"T_EXPRESS_TRACK", u"a waybill the walk printed is recorded"},
    {u"T_BILL_TRACK", u"a bill the walk printed is recorded"},
    {u"T_BILL_TEMPLATE.LASTPRINTEDDATETIME", u"a template the walk printed with keeps when it last printed"},
    {u"T_BILL_TEMPLATE.TOTALPRINTEDCOUNT", u"and how often"},
    {u"T_HOT_DATA*", u"the values printed, counted for the lists of frequent values"},
    {u"T_LOG", u"the operations log names each record the walk stored"},
    {u"Log/*", u"the program's day log names what ran"},
    {u"calc*.txt", u"a calculator keeps its sheet in its own file"},
    {u"Excel模板/*", u"an order's export sheet is laid out in the folder when first needed"},
    {u"home/Desktop/*", u"创建桌面快捷方式 makes the shortcut"},
    {u"T_JXC_FRIEND.PHONECODES", u"the search key of a customer's phone numbers, made again on each save"},
    {u"T_JXC_FRIEND.UPDATEDATETIME", u"确定 in 修改 stores the customer as shown and when"},
    {u"T_SIMPLE_ARTICLE.MODIFICATIONDATETIME", u"确定 in 修改 stores the entry as shown and when"},
    {u"T_JXC_FRIEND.ORDERDATETIME", u"a column nothing reads: a customer's save writes its empty date as 0"},
    {u"T_JXC_GOODS", u"复制商品's 确定 saves the copy as new goods"},
    {u"T_JXC_FRIEND.GROUPID", u"移动到 moves a customer or supplier to a group"},
    {u"T_JXC_GOODS.GROUPID", u"移动到 moves goods to a group"},
    {u"T_BILL_TEMPLATE", u"新建自定义模板 and 另存为 make a template"},
    {u"T_EXPRESS_ADDRESS", u"a waybill printed from an order puts its receiver into the address book"},
    {u"T_EXPRESS_ADDRESS.PRINTEDCOUNT", u"a waybill or label the walk printed counts for its receiver"},
    {u"T_EXPRESS_ADDRESS.LASTPRINTEDDATETIME", u"and when it was last printed to"},
    {u"T_JXC_SALES", u"保存 stores the order a window proposes: for the last customer, or a copy (重复销售)"},
    {u"T_JXC_PURCHASE", u"the same for purchases"},
    {u"T_JXC_QUOTATION", u"and for quotations (添加报价's 保存)"},
    {u"T_JXC_RETURN", u"and for returns (添加退货's 保存)"},
    {u"T_SYS.SETTINGTEXT[*]IndustryID",
        u"进销存设置 shows 通用行业 while none was ever chosen; its 确定 stores what it shows"},
    {u"T_LARGE_TEXT", u"进销存设置's 确定 stores its lists as shown, an empty one as an empty text"},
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

QString WhyChangeMeant(const QString& AWhere)
{
    for (const TMeantChange& row : MeantChanges)
        if (Matches(QString::fromUtf16(row.Where), AWhere))
            return QString::fromUtf16(row.Why);
    return QString();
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

    // A walk types nothing, so it changes nothing: after each command the
    // tables' rows and the program folder's files are as before it, but
    // for what a walk is meant to change.
    QStringList changes;
    TShopState before = shop.State();
    walker.AfterTopCommand = [&](const QString& APath) {
        TShopState now = shop.State();
        for (const QString& d : now.DifferencesFrom(before, WhyChangeMeant))
            changes << APath + QStringLiteral("：") + d;
        before = std::move(now);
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
    EXPECT_TRUE(walker.Faults.isEmpty()) << walker.Faults.join(u'\n').toStdString();
    EXPECT_TRUE(changes.isEmpty()) << "a walk that typed nothing changed the shop:\n"
                                   << changes.join(u'\n').toStdString();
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
