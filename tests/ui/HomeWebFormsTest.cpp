// The home windows and the banner on a fake browser: what they load, and
// what their links do (the real browser's part is the browser smoke test).

#include "ui/HomeWebForms.h"
#include "app/App.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameTabs.h"
#include "ui/HomeButtons.h"
#include "ui/LayoutUtils.h"
#include "ui/ModuleTable.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMenu>
#include <QStackedWidget>
#include <QTcpServer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace homewebformstest_detail {

// Stands in for the browser as a widget and as the browser interface at once, so a form can both
// lay it out and drive it. It records addresses instead of loading them. No page event fires by
// itself: a test plays the browser by calling OnBeforeNavigate or OnDocumentComplete, and a true
// answer from OnBeforeNavigate means the navigation is cancelled.
class HomeFakeBrowser : public QWidget, public IWebBrowserControl {
public:
    using QWidget::QWidget;
    void Navigate(const QString& AUrl) override { Urls << AUrl; }
    bool IsBusy() const override { return false; }
    void Stop() override { }
    // Counts as having a document from the first recorded address on, since nothing is really
    // loaded.
    bool HasDocument() const override { return !Urls.isEmpty(); }
    void WriteDocument(const QString&) override { }
    void SetSilent(bool ASilent) override { Silent = ASilent; }
    // With no address yet the index is -1, and value() answers that with an empty string where
    // at() would assert.
    QString LocationURL() const override { return Urls.value(Urls.size() - 1); }

    QStringList Urls;
    bool Silent = false;
};

// Gives null for a null pointer or for another kind of widget, so a test must check the result
// before using it. The class has no Q_OBJECT macro, which rules out qobject_cast.
HomeFakeBrowser* HomeFake(QWidget* AWidget)
{
    return dynamic_cast<HomeFakeBrowser*>(AWidget);
}

// Makes several passes because an event handled in one pass may post another for the next. It does
// not wait for other threads; the tests that count rows run a QEventLoop until a signal arrives
// instead.
void HomeSettle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The tab strip over a module area, installed as the main window's.
class HomeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before any form is built, because the tests expect to find the fake in wbMain
        // or wbTop right after construction.
        TWebBrowserHelper::SetBrowserCreator([](QWidget* AParent) { return new HomeFakeBrowser(AParent); });
        m_previousOptions = OptionsSlot();
        // The forms read the fixture's own options through the global slot, so a test can set
        // values such as LaunchCount without touching the program's. The old pointer goes back in
        // TearDown.
        OptionsSlot() = &options;
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        auto* layout = new QVBoxLayout(window.get());
        tabs = new TFrameTabs(window.get(), TSoftwareType::stQa, 96);
        stack = new QStackedWidget(window.get());
        // The layout makes the window the parent of both widgets, so the raw pointers tabs and
        // stack are valid only as long as the window lives.
        layout->addWidget(tabs);
        layout->addWidget(stack);
        host = std::make_unique<TModuleStackHost>(stack);
        // Connects the module area to the program: a module opened by a link or a button lands in
        // this stack, and the tests then ask the tab strip which one is active.
        TProcedure::SetMdiChildHost(host.get());
        FrameTabsSlot() = tabs;
        window->show();
        HomeSettle();
    }
    void TearDown() override
    {
        // The global pointers are cleared before the objects behind them are destroyed, so nothing
        // running during destruction can reach a dead host or tab strip.
        TProcedure::SetMdiChildHost(nullptr);
        FrameTabsSlot() = nullptr;
        window.reset();
        host.reset();
        OptionsSlot() = m_previousOptions;
        // An empty creator removes the fake, and also the creator returning null that some tests
        // install at their end.
        TWebBrowserHelper::SetBrowserCreator({});
    }

    TOptions options;
    std::unique_ptr<QWidget> window;
    TFrameTabs* tabs = nullptr;
    QStackedWidget* stack = nullptr;
    std::unique_ptr<TModuleStackHost> host;

private:
    TOptions* m_previousOptions = nullptr;
};

// A shop file, installed as the program's database for the test.
struct HomeShopDatabase {
    // Members are destroyed in reverse order: first the database object, then the connection bound
    // to it, then the temporary file. Keep this order, or the file would go while it is still
    // open.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previous = nullptr;
    // Empty when the shop file is ready. A constructor cannot use ASSERT, so the reason for a
    // failure is kept here and each test asserts on it before using the database.
    QString error;

    HomeShopDatabase()
    {
        if (!tempDb.isValid()) {
            error = tempDb.error();
            return;
        }
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        if (!db.OpenConnection(false)) {
            error = db.LastExceptionMessage;
            return;
        }
        // Installed only after the open succeeded, so the early returns above leave the program's
        // database as it was.
        previous = SetAnyDB(&db);
    }
    ~HomeShopDatabase()
    {
        if (previous)
            SetAnyDB(previous);
    }
    // One statement, committed.
    bool Exec(const QString& ASql)
    {
        const bool done = db.DoExecNonQuery(ASql);
        EXPECT_TRUE(done) << ASql.toStdString() << ": " << db.LastExceptionMessage.toStdString();
        // Firebird shows uncommitted rows to no other transaction, so without the commit a count
        // made in another transaction would miss the new row.
        db.CommitTrans();
        return done;
    }
    // The table name goes into the statement as it stands, so pass only fixed names. A failed
    // query marks the test as failed through ok but does not stop it.
    int Count(const QString& ATable)
    {
        bool ok = false;
        const int n = db.DoSelect_ScalarInt(QStringLiteral("select count(*) from ") + ATable, ok);
        EXPECT_TRUE(ok) << ATable.toStdString();
        return n;
    }
};

// The web pages' server, on this machine, as the program's root address.
struct HomePageServer : QTcpServer {
    TCopyright copyright;
    TCopyright* previous = nullptr;
    // Tells a swapped slot from an untouched one. The previous pointer may itself be null, so it
    // cannot serve as that sign.
    bool installed = false;

    HomePageServer()
    {
        // Without a port argument the system picks a free one, so test runs at the same time do
        // not collide. The server answers no request; that it listens is enough for the forms to
        // take the page as reachable.
        if (!listen(QHostAddress::LocalHost))
            return;
        // The port is known only after listen() has succeeded, so the address is built here and
        // not earlier.
        copyright.ClientRootUrl = QStringLiteral("http://127.0.0.1:%1/").arg(serverPort());
        previous = std::exchange(CopyrightSlot(), &copyright);
        installed = true;
    }
    ~HomePageServer() override
    {
        if (installed)
            CopyrightSlot() = previous;
    }
};

} // namespace homewebformstest_detail

using namespace homewebformstest_detail;

TEST_F(HomeFixture, HomeTabLoadsItsAddressAndRunsActionLinks)
{
    // Collects the messages and the links opened outside, so the checks below can read them and no
    // dialog waits for a click.
    ScriptedUi ui;
    TFormQaHomeWeb form;
    HomeFakeBrowser* browser = HomeFake(form.wbMain);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->Silent);
    form.show();
    HomeSettle();
    ASSERT_EQ(browser->Urls.size(), 1);
    EXPECT_TRUE(browser->Urls[0].endsWith(QStringLiteral("/Qa/Home_702?version=8.03")))
        << browser->Urls[0].toStdString();
    EXPECT_EQ(form.FHomeUrl, browser->Urls[0]);

    // The home page itself, in other case and with blanks, loads inside.
    EXPECT_FALSE(
        browser->OnBeforeNavigate(QStringLiteral(" ") + form.FHomeUrl.toUpper() + QStringLiteral(" ")));

    // The marker in lower case and the name in another case still run the action.
    EXPECT_TRUE(browser->OnBeforeNavigate(form.FHomeUrl + QStringLiteral("#actionname=button_EWB&Ver=8.03")));
    // Gives work that the link may have put in the event queue time to run before the active tab
    // is checked.
    HomeSettle();
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmEwb);
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Unknown actions: too old with Ver=99, not found with Ver=1; an empty name does nothing.
    EXPECT_FALSE(form.DoAction_ByActionParamsString(QStringLiteral("ActionName=Button_New&Ver=99")));
    EXPECT_FALSE(form.DoAction_ByActionParamsString(QStringLiteral("ActionName=Button_New&Ver=1")));
    EXPECT_FALSE(form.DoAction_ByActionParamsString(QStringLiteral("ActionName=&Ver=1")));
    // Three calls, two messages: all of them return false, but only the two with a name report
    // anything.
    ASSERT_EQ(ui.Messages.size(), 2);
    // Ver is the version the action needs. 99 is above the program's 8.03, so the user is told to
    // upgrade; 1 is not, so the second message says the action was not found.
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("岚杉软件版本太低，请升级岚杉软件！"));
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("错误"));
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("找不到Action：Button_New"));

    // Any other link opens in the default browser; the home page stays.
    EXPECT_TRUE(browser->OnBeforeNavigate(QStringLiteral("http://news.example/a")));
    EXPECT_EQ(ui.ShellOpened, QStringList {QStringLiteral("http://news.example/a")});
    // The callback alone adds nothing to Urls, so a second entry would mean that the form itself
    // had navigated.
    EXPECT_EQ(browser->Urls.size(), 1);
}

TEST_F(HomeFixture, InventoryHomeRunsActionLinksAndCtrlOpensTheSalesPopup)
{
    ScriptedUi ui;
    TJxcFormHome form;
    HomeFakeBrowser* browser = HomeFake(form.wbMain);
    ASSERT_NE(browser, nullptr);
    form.show();
    HomeSettle();
    ASSERT_EQ(browser->Urls.size(), 1);
    // This test sets up no page server and no shop file, so the five counts stay 0.
    EXPECT_TRUE(browser->Urls[0].contains(
        QStringLiteral("/Jxc/Home_700?version=8.03&N1=0&N2=0&N3=0&N4=0&N5=0&Key=")));
    EXPECT_TRUE(browser->Urls[0].endsWith(form.FEncryptKey));

    // Without the marker, or with nothing after it, the link loads inside.
    EXPECT_FALSE(browser->OnBeforeNavigate(QStringLiteral("http://h/Jxc/more")));
    EXPECT_FALSE(browser->OnBeforeNavigate(QStringLiteral("http://h/Jxc/more#Action? ")));

    bool ctrl = true;
    // Replaces the keyboard query. The lambda holds ctrl by reference, so changing the variable
    // later changes the answer without a key press.
    form.IsCtrlDown = [&ctrl] { return ctrl; };
    EXPECT_TRUE(browser->OnBeforeNavigate(QStringLiteral("http://h/Jxc#Action?Name=Button_Sales")));
    HomeSettle();
    EXPECT_TRUE(form.PopupMenuSalesRight->isVisible());
    // With Ctrl held, the sales link shows the popup in place of the module; the same link without
    // Ctrl opens the module further down.
    EXPECT_NE(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcSales);
    // An open popup takes the program's input, so it is closed before the next link is tried.
    form.PopupMenuSalesRight->hide();

    ctrl = false;
    EXPECT_TRUE(browser->OnBeforeNavigate(QStringLiteral("http://h/Jxc#Action?Name=Button_Sales")));
    HomeSettle();
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcSales);
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Offline the page shows no links: the toolbar reaches the same modules.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmHome);
    auto* returns = form.findChild<QToolButton*>(QStringLiteral("btnHomeBasic_Return"));
    ASSERT_NE(returns, nullptr);
    EXPECT_EQ(returns->text(), QStringLiteral("退货单"));
    returns->click();
    HomeSettle();
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcReturn);

    // The page's statistics links ("Name=Stat_…") and, offline, the toolbar's
    // "统计" menu open the same windows (the single computer may see them).
    auto* stat = form.findChild<QToolButton*>(QStringLiteral("btnHomeStat"));
    ASSERT_NE(stat, nullptr);
    TApp app;
    app.FAppDeployment = TAppDeployment::adSingle;
    // From here to the restoring line use EXPECT only. A failed ASSERT would leave the test at
    // once, with the slot pointing at a local object and the openers holding a reference to a dead
    // list.
    TApp* previousApp = std::exchange(AppSlot(), &app);
    QStringList opened;
    // The openers only note their name, so the test sees which statistics window was asked for
    // without building it.
    for (const char* name : {"Show_Stat_SalesSummaryByMonth", "Show_Stat_GoodsLowerLimitAlarm"})
        TBusinessModules::RegisterOpener(
            QLatin1String(name), [&opened, name] { opened << QLatin1String(name); });
    EXPECT_TRUE(
        browser->OnBeforeNavigate(QStringLiteral("http://h/Jxc#Action?Name=Stat_SalesSummaryByMonth")));
    HomeSettle();
    EXPECT_EQ(stat->text(), QStringLiteral("统计"));
    QStringList captions;
    // Separators are actions too, so they are skipped to count just the twelve entries a user can
    // choose.
    for (QAction* a : stat->menu()->actions())
        if (!a->isSeparator())
            captions << a->text();
    EXPECT_EQ(captions.size(), 12);
    EXPECT_EQ(captions.first(), QStringLiteral("销售统计(按年汇总)"));
    EXPECT_EQ(captions.last(), QStringLiteral("商品库存不足报警"));
    stat->menu()->actions().constLast()->trigger();
    // The first name came through the page link and the second through the menu, which shows that
    // both ways end in the same registered openers.
    EXPECT_EQ(opened,
        QStringList({QStringLiteral("Show_Stat_SalesSummaryByMonth"),
            QStringLiteral("Show_Stat_GoodsLowerLimitAlarm")}));
    EXPECT_TRUE(ui.Messages.isEmpty());
    // An empty function takes the place of each test opener, because those refer to the local list
    // that is about to go.
    for (const char* name : {"Show_Stat_SalesSummaryByMonth", "Show_Stat_GoodsLowerLimitAlarm"})
        TBusinessModules::RegisterOpener(QLatin1String(name), {});
    AppSlot() = previousApp;
}

TEST_F(HomeFixture, BatchHomeOpensOnlyItsOwnForms)
{
    TFormExpressImportHome form;
    HomeFakeBrowser* browser = HomeFake(form.wbMain);
    ASSERT_NE(browser, nullptr);
    // The class name is what follows the marker, and it is returned only if it may be opened; the
    // next check gets an empty string for a class that is not registered.
    EXPECT_EQ(TFormExpressImportHome::CmdFormClass(QStringLiteral("http://h/p#cmd_TFormExpressP2")),
        QStringLiteral("TFormExpressP2"));
    EXPECT_EQ(TFormExpressImportHome::CmdFormClass(QStringLiteral("http://h/p#cmd_TFormModuleNotInstalled")),
        QString());
    // Cancelled either way; an unregistered or refused class opens nothing.
    EXPECT_TRUE(browser->OnBeforeNavigate(QStringLiteral("http://h/p#cmd_TFormModuleNotInstalled")));
    HomeSettle();
    // Without the command marker the link is an ordinary page of this home and loads inside.
    EXPECT_FALSE(browser->OnBeforeNavigate(QStringLiteral("http://h/ExpressP2/page2")));
}

TEST_F(HomeFixture, BannerLoadsOnceWithItsParametersAndAsksForAnUpdateOnce)
{
    // Set before the banner loads: the two values come back in its address as c1=12 and c2=345.
    options.Main.LaunchCount = 12;
    options.Main.UsedMinutes = 345;
    TFrameTopWeb banner;
    HomeFakeBrowser* browser = HomeFake(banner.wbTop);
    ASSERT_NE(browser, nullptr);
    // Building the banner only starts a two-second timer; no address is requested until its
    // handler runs.
    EXPECT_TRUE(banner.Timer1->isActive());
    EXPECT_EQ(banner.Timer1->interval(), 2000);
    EXPECT_TRUE(browser->Urls.isEmpty());

    int asked = 0;
    int forced = 0;
    // The update actions are replaced by counters, so no real update starts.
    banner.UpdateAsk = [&] { ++asked; };
    banner.UpdateForce = [&] { ++forced; };
    // Calls the timer's handler directly, which spares the test the two seconds.
    banner.Timer1Timer();
    ASSERT_EQ(browser->Urls.size(), 1);
    EXPECT_TRUE(browser->Urls[0].contains(QStringLiteral("/Qa/Top_700?ver=8.03&st=")));
    EXPECT_TRUE(browser->Urls[0].contains(QStringLiteral("&InstallDate=")));
    EXPECT_TRUE(browser->Urls[0].endsWith(QStringLiteral("&c1=12&c2=345&c3=0")));
    // Once: the timer is off (with an hour's interval), so it never loads again.
    EXPECT_FALSE(banner.Timer1->isActive());
    EXPECT_EQ(banner.Timer1->interval(), 60 * 60 * 1000);

    // The first finished page that carries an update action sets FUpdateIsAsked, so the "ask" page
    // after it is ignored: forced becomes 1 and asked stays 0.
    browser->OnDocumentComplete(QStringLiteral("http://h/Top?UpdateAction=force"));
    browser->OnDocumentComplete(QStringLiteral("http://h/Top?UpdateAction=ask"));
    EXPECT_EQ(forced, 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(banner.FUpdateIsAsked);

    // "UpdateNow" asks each time it is followed; other links load.
    EXPECT_TRUE(browser->OnBeforeNavigate(QStringLiteral("http://h/x#UpdateNow")));
    EXPECT_FALSE(browser->OnBeforeNavigate(QStringLiteral("http://h/other")));
    HomeSettle();
    // This one comes from the "UpdateNow" link, which pays no heed to FUpdateIsAsked.
    EXPECT_EQ(asked, 1);
}

TEST_F(HomeFixture, BannerCountsThePrintRecordsOffTheWindowsThreadOnlyWhenItsPageCanLoad)
{
    HomeShopDatabase shop;
    ASSERT_TRUE(shop.error.isEmpty()) << shop.error.toStdString();
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(shop.Exec(QStringLiteral("insert into t_Express_Track (TrackID) values (%1)").arg(id)));
    HomePageServer pageServer;
    ASSERT_TRUE(pageServer.isListening());
    // Runs one banner from construction to its loaded address. It returns a value, so ASSERT is
    // not allowed inside; a missing browser is reported and an empty address returned. It serves
    // both the online and the offline case.
    const auto loadedUrl = [] {
        TFrameTopWeb banner;
        HomeFakeBrowser* browser = HomeFake(banner.wbTop);
        EXPECT_NE(browser, nullptr);
        if (!browser)
            return QString();
        QEventLoop loaded;
        // Connected before the handler runs, so the signal cannot be missed. It is what ends
        // loaded.exec() below.
        QObject::connect(&banner, &TFrameTopWeb::TopUrlLoaded, &loaded, &QEventLoop::quit);
        banner.Timer1Timer();
        EXPECT_TRUE(browser->Urls.isEmpty()) << "the count runs on its own thread";
        loaded.exec();
        EXPECT_EQ(browser->Urls.size(), 1);
        return browser->Urls.value(0);
    };
    const QString counted = loadedUrl();
    EXPECT_TRUE(counted.endsWith(QStringLiteral("&c3=3"))) << counted.toStdString();

    // Offline the page cannot load: the records are not counted for it.
    pageServer.close();
    const QString offline = loadedUrl();
    EXPECT_TRUE(offline.endsWith(QStringLiteral("&c3=0"))) << offline.toStdString();

    // Without a browser the page is never requested: nothing is counted or loaded.
    TWebBrowserHelper::SetBrowserCreator([](QWidget*) { return nullptr; });
    TFrameTopWeb bare;
    ASSERT_EQ(bare.wbTop, nullptr);
    bool emitted = false;
    QObject::connect(&bare, &TFrameTopWeb::TopUrlLoaded, [&emitted] { emitted = true; });
    bare.Timer1Timer();
    HomeSettle();
    EXPECT_FALSE(emitted);
    // The timer is stopped even when there is no browser to load the page into.
    EXPECT_FALSE(bare.Timer1->isActive());
}

TEST_F(HomeFixture, InventoryHomeCountsItsRowsOffTheWindowsThreadOnlyWhenItsPageCanLoad)
{
    HomeShopDatabase shop;
    ASSERT_TRUE(shop.error.isEmpty()) << shop.error.toStdString();
    // A different number of rows in each table, above what a new file holds.
    const struct {
        const char* Insert;
        int Rows;
    } tables[] = {
        {"insert into t_Jxc_Friend (FriendID) values (%1)", 2},
        {"insert into t_Jxc_Goods (GoodsID) values (%1)", 3},
        {"insert into t_Jxc_Sales (SalesID) values (%1)", 4},
        {"insert into t_Jxc_Purchase (PurchaseID) values (%1)", 5},
        {"insert into t_Jxc_Account_Change (ChangeID) values (%1)", 6},
    };
    QString expected = QStringLiteral("/Jxc/Home_700?version=8.03");
    // Must keep the order of the table above, because one index serves both and also gives the
    // number in N1 to N5.
    const char* names[]
        = {"t_Jxc_Friend", "t_Jxc_Goods", "t_Jxc_Sales", "t_Jxc_Purchase", "t_Jxc_Account_Change"};
    for (int t = 0; t < 5; ++t) {
        // The IDs start at 900001 to stay clear of rows that a new file brings along; the three
        // goods, for example, get 900001 to 900003.
        for (int i = 0; i < tables[t].Rows; ++i)
            ASSERT_TRUE(shop.Exec(QString::fromLatin1(tables[t].Insert).arg(900001 + i)));
        // The expected number is read back from the table instead of taken from Rows, as a new
        // file may already hold rows of its own.
        expected += QStringLiteral("&N%1=%2").arg(t + 1).arg(shop.Count(QLatin1String(names[t])));
    }
    // Also closes the last count: without it an expected N5=6 would match N5=60 as well.
    expected += QStringLiteral("&Key=");
    HomePageServer pageServer;
    ASSERT_TRUE(pageServer.isListening());

    // The page loads when the window is first shown.
    const auto loadedUrl = [] {
        TJxcFormHome form;
        HomeFakeBrowser* browser = HomeFake(form.wbMain);
        EXPECT_NE(browser, nullptr);
        if (!browser)
            return QString();
        QEventLoop loaded;
        QObject::connect(&form, &TJxcFormHome::HomeUrlLoaded, &loaded, &QEventLoop::quit);
        form.show();
        EXPECT_TRUE(browser->Urls.isEmpty()) << "the counts run on their own thread";
        loaded.exec();
        EXPECT_EQ(browser->Urls.size(), 1);
        const QString url = browser->Urls.value(0);
        EXPECT_TRUE(url.endsWith(QStringLiteral("&Key=") + form.FEncryptKey)) << url.toStdString();
        return url;
    };
    const QString counted = loadedUrl();
    EXPECT_TRUE(counted.contains(expected)) << counted.toStdString() << " " << expected.toStdString();
    // Guards against both sides agreeing on nothing: three goods were inserted, so N2 cannot be 0.
    EXPECT_FALSE(counted.contains(QStringLiteral("&N2=0&"))) << counted.toStdString();

    // Offline the page cannot load: nothing is counted for it.
    pageServer.close();
    const QString offline = loadedUrl();
    EXPECT_TRUE(offline.contains(QStringLiteral("?version=8.03&N1=0&N2=0&N3=0&N4=0&N5=0&Key=")))
        << offline.toStdString();

    // A window closed before its counts are in lets them go.
    {
        // No event loop runs between show() and the destructor, so a result of the work begun in
        // show() can only arrive when the window is gone. There is no expectation; the test passes
        // if that does no harm.
        TJxcFormHome closed;
        closed.show();
    }

    // Without a browser the page is never requested: nothing is counted or loaded.
    TWebBrowserHelper::SetBrowserCreator([](QWidget*) { return nullptr; });
    TJxcFormHome bare;
    ASSERT_EQ(bare.wbMain, nullptr);
    bool emitted = false;
    QObject::connect(&bare, &TJxcFormHome::HomeUrlLoaded, [&emitted] { emitted = true; });
    bare.show();
    HomeSettle();
    EXPECT_FALSE(emitted);
    // The key is made whether or not there is a browser to send it to.
    EXPECT_FALSE(bare.FEncryptKey.isEmpty());
}

TEST_F(HomeFixture, BillHomeButtonsLieInThreeLinesFromTheMenu)
{
    TFormGeneralBillHome form;
    ASSERT_NE(form.frmButtons, nullptr);
    EXPECT_EQ(form.frmButtons->size(), QSize(765, 315));
    QList<int> firstLine;
    QStringList captions;
    const QList<QToolButton*> buttons = form.frmButtons->findChildren<QToolButton*>();
    for (QToolButton* b : buttons) {
        captions << b->text();
        // Picks the buttons of the first line by their top edge.
        if (b->y() == 5)
            firstLine << b->x();
    }
    // findChildren does not promise an order from left to right, so the positions are sorted
    // first.
    std::sort(firstLine.begin(), firstLine.end());
    // Six buttons at a step of 130 pixels: 5 + 5 * 130 = 655 for the last one. The other four of
    // the ten lie elsewhere.
    EXPECT_EQ(firstLine, (QList<int> {5, 135, 265, 395, 525, 655}));
    EXPECT_EQ(captions.size(), 10);
    EXPECT_FALSE(captions.contains(QStringLiteral("请帖")));
    EXPECT_TRUE(captions.contains(QStringLiteral("商品物料标签")));
}
