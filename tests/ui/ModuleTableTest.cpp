// The module table, the tab strip over a bare module area, and opening
// modules by action name.

#include "ui/ModuleTable.h"
#include "app/App.h"
#include "app/Employee.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "support/ScriptedUi.h"
#include "ui/DmBusinessModules.h"
#include "ui/FrameTabs.h"
#include "utils/system/xClass.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>

namespace moduletabletest_detail {

// Adds nothing to the base form but its own type. Q_OBJECT gives it the meta-object that lets
// qobject_cast tell this window from the not-installed page.
class TTestSalesForm : public TBaseChildForm {
    Q_OBJECT
public:
    explicit TTestSalesForm(QWidget* AOwner = nullptr)
        : TBaseChildForm(AOwner)
    {
    }
};

// A module window with a field, as the list modules have.
class TTestFieldForm : public TBaseChildForm {
    Q_OBJECT
public:
    // The form is the parent of Field and frees it, so a test may use the pointer only while the
    // form is open.
    explicit TTestFieldForm(QWidget* AOwner = nullptr)
        : TBaseChildForm(AOwner)
        , Field(new QLineEdit(this))
    {
        Field->setObjectName(QStringLiteral("Field"));
    }
    QLineEdit* Field;
};

// Registered by name only, as a library may do with PP_REGISTER_CLASS.
class TJxcFormReturn : public TBaseChildForm {
    Q_OBJECT
public:
    // The test registers this class without a module id, which leaves the class name as the only
    // link to tmJxcReturn. Renaming the class would break that lookup.
    explicit TJxcFormReturn(QWidget* AOwner = nullptr)
        : TBaseChildForm(AOwner)
    {
    }
};

// A main window stand-in: the tab strip over a stacked module area that is
// installed as the module host, with options and the global strip set.
class TabsFixture : public ::testing::Test {
protected:
    // The window owns the strip and the stack, while the fixture owns the host. Showing the window
    // and processing events lets the layout settle, so that tabRect gives real positions for
    // DoubleClickTab. Before a second call in one test, run TearDown and SetUp so that the old
    // window and slots are gone.
    void Build(TSoftwareType AEdition)
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        auto* layout = new QVBoxLayout(window.get());
        tabs = new TFrameTabs(window.get(), AEdition, 96);
        stack = new QStackedWidget(window.get());
        layout->addWidget(tabs);
        layout->addWidget(stack);
        host = std::make_unique<TModuleStackHost>(stack);
        TProcedure::SetMdiChildHost(host.get());
        // TBusinessModules reaches the strip through this slot, so without it the openers would do
        // nothing here.
        FrameTabsSlot() = tabs;
        window->show();
        QCoreApplication::processEvents();
    }

    // Options are swapped for the fixture's own object. LastModuleID goes back to 0 because that
    // object outlives a TearDown and SetUp made within one test, and 0 lets a test see that
    // nothing was remembered.
    void SetUp() override
    {
        m_previousOptions = OptionsSlot();
        OptionsSlot() = &options;
        options.Main.LastModuleID = 0;
    }

    // The order matters: the global pointers are cleared before their targets die, the window goes
    // before the host that was built on its stack, and the options come back last, so code run by
    // the window's destruction still finds the fixture's. A second run with nothing built is
    // harmless, as resetting empty pointers does nothing.
    void TearDown() override
    {
        TProcedure::SetMdiChildHost(nullptr);
        FrameTabsSlot() = nullptr;
        window.reset();
        host.reset();
        OptionsSlot() = m_previousOptions;
    }

    QString Captions() const { return tabs->TabCaptions().join(QLatin1Char(',')); }
    QWidget* Front() const { return host->ActiveMdiChild(); }
    // The page's message when it is the not-installed page.
    static QString PageText(QWidget* APage)
    {
        // The cast yields null both for a null page and for a window of another class, so the text
        // is then empty. Comparing the text with a message therefore checks the class of the page
        // too.
        auto* page = qobject_cast<TFormModuleNotInstalled*>(APage);
        return page ? page->lblMessage->text() : QString();
    }
    // Sends only the double-click event, with no press before it, so the tab must already be the
    // active one if it is to close.
    void DoubleClickTab(int AIndex)
    {
        const QPoint pos = tabs->TabControl1->tabRect(AIndex).center();
        QMouseEvent event(QEvent::MouseButtonDblClick, pos, tabs->TabControl1->mapToGlobal(pos),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tabs->TabControl1, &event);
        // A window released with deleteLater is not freed by a plain processEvents call outside an
        // event loop. Sending the deferred deletes here makes the result visible to a QPointer at
        // once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TOptions options;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TModuleStackHost> host;
    TFrameTabs* tabs = nullptr;
    QStackedWidget* stack = nullptr;

private:
    TOptions* m_previousOptions = nullptr;
};

} // namespace moduletabletest_detail

using moduletabletest_detail::TabsFixture;

TEST(ModuleTable, HoldsTheFifteenModulesInOrder)
{
    // Each row becomes "id=caption", so one comparison covers count, order, ids and captions. The
    // ids have gaps: 6 is absent, and the list ends at 16.
    TTabModuleDefineList list;
    list.Init_Defines();
    QStringList rows;
    for (int i = 0; i < list.Count(); ++i)
        rows << QStringLiteral("%1=%2").arg(int(list.Items(i)->ModuleID)).arg(list.Items(i)->TabCaption);
    EXPECT_EQ(rows.join(QLatin1Char(',')),
        QStringLiteral(
            "1=首页,2=快递单,3=电子面单,4=批量打印,5=票据打印,7=聊天助手,8=进销存,9=客户,10=供应商,"
            "11=销售单,12=采购单,13=退货单,14=组装生产,15=商品,16=收入支出"));
    // An id without a definition must give null and not some default entry. This includes the end
    // markers tmNone and tmEnd.
    for (TTabModuleID id : {TTabModuleID::tmNone, TTabModuleID::tmAds_MultipleWeChat, TTabModuleID::tmVrel,
             TTabModuleID::tmMoreApps, TTabModuleID::tmEnd})
        EXPECT_EQ(list.Find_ByModuleID(id), nullptr) << int(id);
    EXPECT_EQ(
        list.Find_ByModuleID(TTabModuleID::tmJxcGoods)->ChildFormClass, QStringLiteral("TJxcFormStock"));
    // Numbers outside the enum, such as 20 and -1, become tmNone. 18 is converted although the
    // table has no row for it, so a valid id does not promise a definition.
    EXPECT_EQ(TabModuleIDOf(20), TTabModuleID::tmNone);
    EXPECT_EQ(TabModuleIDOf(-1), TTabModuleID::tmNone);
    EXPECT_EQ(TabModuleIDOf(18), TTabModuleID::tmMoreApps);
}

TEST(ModuleTable, FixedModulesByEdition)
{
    struct Case {
        TSoftwareType Edition;
        int ModuleID;
        bool Fixed;
    };
    // Fixed means that the tab can't be closed, not that the edition starts with it. Module 4 is
    // fixed for stSlipPrinter but missing from its starting tabs, while module 7 is a starting tab
    // of stQa and not fixed.
    const Case cases[] = {
        {stQa, 1, true},
        {stQa, 2, true},
        {stQa, 5, true},
        {stQa, 7, false},
        {stQa, 8, true},
        {stQa, 11, false},
        {stQa, 18, true},
        {stSlipPrinter, 4, true},
        {stSlipPrinter, 9, false},
        {stJxc, 1, true},
        {stJxc, 2, false},
        {stJxc, 8, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TTabModuleUtils::IsFixedModule(c.Edition, TabModuleIDOf(c.ModuleID)), c.Fixed)
            << c.Edition << "/" << c.ModuleID;
}

TEST(ModuleTable, TabSizesFollowTheScreen)
{
    // The size does not grow in proportion to the ppi. At 119 it is unchanged; at 120 the factor
    // is 7/6, so 70 gives 81.67, rounded to 82, and 24 gives 28. Plain 120/96 scaling would turn
    // 70 into 87.5.
    struct Case {
        int Value;
        int Ppi;
        int Expected;
    };
    // 75 at 120 ppi is 87.5: ties go to the even 88.
    const Case cases[]
        = {{70, 96, 70}, {70, 119, 70}, {70, 120, 82}, {24, 120, 28}, {75, 120, 88}, {70, 144, 99}};
    for (const Case& c : cases)
        EXPECT_EQ(TTabModuleUtils::ScaleTabSize(c.Value, c.Ppi), c.Expected) << c.Value << "@" << c.Ppi;

    // The base width depends on the edition: 75 for stJxc, scaled to 88 at 120 ppi, and 70 for
    // stQa, unscaled at 96. The parent is declared first so that the strips are destroyed before
    // it and are not deleted twice.
    QWidget parent;
    TFrameTabs jxc(&parent, stJxc, 120);
    EXPECT_EQ(jxc.TabWidth(), 88);
    EXPECT_EQ(jxc.TabHeight(), 28);
    TFrameTabs qa(&parent, stQa, 96);
    EXPECT_EQ(qa.TabWidth(), 70);
    EXPECT_EQ(qa.TabHeight(), 24);
}

TEST_F(TabsFixture, EditionsStartWithTheirTabsAndOpenNothing)
{
    struct Case {
        TSoftwareType Edition;
        const char* Captions;
    };
    const Case cases[] = {
        {stQa, "首页,快递单,电子面单,批量打印,票据打印,聊天助手,进销存"},
        {stSlipPrinter, "首页,快递单,电子面单,票据打印,聊天助手,进销存"},
        {stJxc, "首页"},
    };
    for (const Case& c : cases) {
        Build(c.Edition);
        EXPECT_EQ(Captions(), QString::fromUtf8(c.Captions)) << c.Edition;
        // QTabBar makes the first tab added current by itself. The strip must not take that for a
        // selection, or home would open and be remembered at startup.
        EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmNone);
        EXPECT_EQ(stack->count(), 0);
        EXPECT_EQ(options.Main.LastModuleID, 0);
        // Takes down this case's window and slots before the next Build. The SetUp after it leaves
        // a state that the framework's own final TearDown can undo.
        TearDown();
        SetUp();
    }
}

TEST_F(TabsFixture, SelectingATabOpensItsModuleOnceAndRemembersIt)
{
    Build(stQa);
    tabs->SetAcitveTabModuleID(TTabModuleID::tmHome);
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmHome);
    EXPECT_EQ(options.Main.LastModuleID, 1);
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(PageText(Front()), QStringLiteral("「首页」模块尚未安装。"));
    EXPECT_EQ(tabs->TabControl1->tabIcon(0).isNull(), false);

    // Sales is not among the starting tabs, so selecting it adds a tab. Its id, 11, is above all
    // those shown, which puts it last, at index 7.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    EXPECT_EQ(Captions(), QStringLiteral("首页,快递单,电子面单,批量打印,票据打印,聊天助手,进销存,销售单"));
    QWidget* sales = Front();
    EXPECT_EQ(PageText(sales), QStringLiteral("「销售单」模块尚未安装。"));
    EXPECT_EQ(options.Main.LastModuleID, 11);
    // Only the active tab carries the active picture.
    EXPECT_TRUE(tabs->TabControl1->tabIcon(0).isNull());
    EXPECT_FALSE(tabs->TabControl1->tabIcon(7).isNull());

    // Tabs are kept in id order, not in order of opening: customer is 9, so it lands between 8 and
    // 11 and moves sales from index 7 to 8.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcCustomer);
    EXPECT_EQ(
        Captions(), QStringLiteral("首页,快递单,电子面单,批量打印,票据打印,聊天助手,进销存,客户,销售单"));
    EXPECT_EQ(PageText(Front()), QStringLiteral("「客户」模块尚未安装。"));
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcCustomer);

    // Back to sales: the same window, none created.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    EXPECT_EQ(Front(), sales);
    // Three windows for home, sales and customer: the second visit to sales added none.
    EXPECT_EQ(stack->count(), 3);
    EXPECT_EQ(tabs->TabControl1->tabText(tabs->TabControl1->currentIndex()), QStringLiteral("销售单"));

    // Modules without a definition add no tab and keep the selection.
    for (TTabModuleID id :
        {TTabModuleID::tmAds_MultipleWeChat, TTabModuleID::tmMoreApps, TTabModuleID::tmNone}) {
        // The count stays at the seven starting tabs plus customer and sales. A refused id must
        // also leave LastModuleID alone, which is checked after the loop.
        tabs->SetAcitveTabModuleID(id);
        EXPECT_EQ(tabs->TabControl1->count(), 9);
        EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcSales);
    }
    EXPECT_EQ(options.Main.LastModuleID, 11);
}

TEST_F(TabsFixture, ClickingATabOpensItsModule)
{
    Build(stQa);
    // Setting the index emits the same currentChanged signal as a click, so this goes through the
    // strip's own handler and not through SetAcitveTabModuleID. Index 2 holds module 3.
    tabs->TabControl1->setCurrentIndex(2);
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmEwb);
    EXPECT_EQ(PageText(Front()), QStringLiteral("「电子面单」模块尚未安装。"));
    EXPECT_EQ(options.Main.LastModuleID, 3);
}

TEST_F(TabsFixture, DoubleClickClosesOnlyAnActiveModuleThatIsNotFixed)
{
    Build(stQa);
    tabs->SetAcitveTabModuleID(TTabModuleID::tmExpress);
    // A QPointer turns null when its widget is deleted, so it shows whether the window was kept or
    // freed without touching freed memory.
    QPointer<QWidget> express = Front();
    // Index 1 is the active tab, but module 2 is fixed in stQa, so the double-click must change
    // nothing.
    DoubleClickTab(1);
    EXPECT_EQ(Captions(), QStringLiteral("首页,快递单,电子面单,批量打印,票据打印,聊天助手,进销存"));
    EXPECT_TRUE(express);
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmExpress);

    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    QPointer<QWidget> sales = Front();
    ASSERT_TRUE(sales);
    // A double-click beside the active tab (here: on another tab) does nothing.
    tabs->TabControl1DblClick(tabs->TabControl1->tabRect(5).center());
    EXPECT_TRUE(sales);
    EXPECT_EQ(tabs->TabControl1->count(), 8);

    DoubleClickTab(7);
    EXPECT_FALSE(sales) << "the sales window is closed and freed";
    EXPECT_EQ(Captions(), QStringLiteral("首页,快递单,电子面单,批量打印,票据打印,聊天助手,进销存"));
    // The tab to the left takes over: index 6, module 8. It had not been opened before, so closing
    // sales also creates its page and stores 8 as the last module.
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcHome);
    EXPECT_EQ(PageText(Front()), QStringLiteral("「进销存」模块尚未安装。"));
    EXPECT_EQ(options.Main.LastModuleID, 8);

    // Opened again: a new window at its sorted place.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    EXPECT_EQ(tabs->TabControl1->count(), 8);
    EXPECT_EQ(PageText(Front()), QStringLiteral("「销售单」模块尚未安装。"));
}

TEST_F(TabsFixture, TheInventoryEditionClosesEveryTabButHome)
{
    Build(stJxc);
    tabs->SetAcitveTabModuleID(TTabModuleID::tmHome);
    DoubleClickTab(0);
    EXPECT_EQ(Captions(), QStringLiteral("首页"));

    // Module 8 is fixed in stQa but not in stJxc. Here it opens at index 1, closes again and hands
    // the selection back to home.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcHome);
    DoubleClickTab(1);
    EXPECT_EQ(Captions(), QStringLiteral("首页"));
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmHome);
}

TEST_F(TabsFixture, RegisteredWindowClassesAreUsed)
{
    using moduletabletest_detail::TJxcFormReturn;
    using moduletabletest_detail::TTestSalesForm;
    Build(stQa);
    // Two ways to supply a window: sales is bound to its module id, the return form is known to
    // the class registry alone. Both must win over the not-installed page.
    TModuleFormRegistry::Register<TTestSalesForm>(TTabModuleID::tmJxcSales);
    TxClass::RegisterClass<TJxcFormReturn>("ModuleTableTest");

    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    auto* sales = qobject_cast<TTestSalesForm*>(Front());
    ASSERT_NE(sales, nullptr);
    EXPECT_TRUE(static_cast<TBaseChildForm*>(sales)->IsMdiChild());
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcReturn);
    EXPECT_NE(qobject_cast<TJxcFormReturn*>(Front()), nullptr);
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    EXPECT_EQ(Front(), sales);
    EXPECT_EQ(stack->count(), 2);

    // One class serving two modules gives each its own window.
    TModuleFormRegistry::Register<TTestSalesForm>(TTabModuleID::tmJxcPurchase);
    // Open windows must be told apart by module and not by class, or purchase would bring the
    // sales window to the front.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcPurchase);
    EXPECT_NE(qobject_cast<TTestSalesForm*>(Front()), nullptr);
    EXPECT_NE(Front(), sales);
    EXPECT_EQ(stack->count(), 3);

    // The registry is static and outlives the fixture. Entries left behind would replace the
    // not-installed page that other tests expect for sales.
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcPurchase);
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcSales);
    EXPECT_FALSE(TModuleFormRegistry::IsRegistered(TTabModuleID::tmJxcSales));
}

TEST_F(TabsFixture, ActionsRunByName)
{
    Build(stQa);
    // Collects the messages shown, so the test can check that none appeared.
    ScriptedUi ui;
    TDmBusinessModules dm;

    // Names match without regard to case, and the "Action_" prefix and group may be left out:
    // "sales" finds Action_Sales.
    EXPECT_TRUE(dm.TryExecuteAction(QStringLiteral("sales")));
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcSales);
    EXPECT_TRUE(dm.TryExecuteAction(QStringLiteral("Friend_Customer")));
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcCustomer);
    // True means that a handler ran, not that the tab changed: this one leaves customer active.
    EXPECT_TRUE(dm.TryExecuteAction(QStringLiteral("SlipPrinter_P2")));
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcCustomer);
    // Three ways to fail: an action without a handler, an unknown name and an empty name.
    // TryExecuteAction reports them only through its result; the messages come from
    // TryExecuteAction_WithSupportVersion.
    EXPECT_FALSE(dm.TryExecuteAction(QStringLiteral("Quotation")));
    EXPECT_FALSE(dm.TryExecuteAction(QStringLiteral("nope")));
    EXPECT_FALSE(dm.TryExecuteAction(QString()));
    EXPECT_TRUE(ui.Messages.isEmpty());

    struct Lookup {
        const char* Name;
        const char* Found;
    };
    // The sales group is tried before the purchase group.
    const Lookup lookups[] = {{"Sales", "Action_Sales"}, {"UnCollect", "Action_Sales_UnCollect"},
        {"BatchInvoice", "Action_Sales_BatchInvoice"}, {"BatchPay", "Action_Purchase_BatchPay"},
        {"ACTION_STAT_SALESSUMMARYBYDAY", "Action_Stat_SalesSummaryByDay"},
        {"GoodsLowerLimitAlarm", "Action_Stat_GoodsLowerLimitAlarm"},
        {"Express", "Action_SlipPrinter_Express"}};
    for (const Lookup& l : lookups) {
        // The short name is tried with one group prefix after another. "BatchInvoice" stops at the
        // sales group, "BatchPay" is found under purchase, and a full name in capitals still gives
        // the action with its own spelling.
        QAction* action = dm.FindAction_ByActionName(QLatin1String(l.Name));
        ASSERT_NE(action, nullptr) << l.Name;
        EXPECT_EQ(action->objectName(), QLatin1String(l.Found));
    }
    // An action can exist with no handler, which is why finding it and being able to run it are
    // checked separately.
    EXPECT_FALSE(dm.HasExecuteHandler(dm.FindAction(QStringLiteral("Action_Sales_BatchInvoice"))));
}

TEST_F(TabsFixture, FailedActionsSayWhy)
{
    Build(stQa);
    ScriptedUi ui;
    TDmBusinessModules dm;
    struct Case {
        const char* Name;
        double Version;
        const char* Message;
    };
    // The version matters only when the name is not found: 99 adds the upgrade line, 1 does not,
    // and Quotation at 99 reports just its missing handler. Every ordered comparison with NAN is
    // false, so the check must be written so that this outcome leads to the upgrade text.
    const Case cases[] = {
        {"nope", 99, "岚杉软件版本太低，请升级岚杉软件！\r\n找不到Action：nope"},
        {"nope", NAN, "岚杉软件版本太低，请升级岚杉软件！\r\n找不到Action：nope"},
        {"nope", 1, "找不到Action：nope"},
        {"Quotation", 99, "未编写Action执行代码：Action_JxcOther_Quotation.OnExecute"},
    };
    for (const Case& c : cases) {
        ui.Messages.clear();
        EXPECT_FALSE(dm.TryExecuteAction_WithSupportVersion(QLatin1String(c.Name), c.Version));
        // Must be an ASSERT, because the lines below read the first message and the list could be
        // empty.
        ASSERT_EQ(ui.Messages.size(), 1) << c.Name;
        EXPECT_EQ(ui.Messages[0].Text, QString::fromUtf8(c.Message));
        EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("错误"));
        EXPECT_EQ(ui.Messages[0].Flags, 16);
    }
    ui.Messages.clear();
    // A version that is too high does not stop an action that exists and has a handler.
    EXPECT_TRUE(dm.TryExecuteAction_WithSupportVersion(QStringLiteral("Return"), 99));
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcReturn);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(TabsFixture, OpenersOfOtherSubsystemsRunWhatIsRegistered)
{
    Build(stQa);
    ScriptedUi ui;
    TDmBusinessModules dm;
    int opened = 0;
    // The opener is found by the name of the method it serves. The lambda holds a reference to a
    // local counter, so it must be removed before the test returns; registering nullptr does that.
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Goods_Stock"), [&opened] { ++opened; });
    EXPECT_TRUE(dm.TryExecuteAction(QStringLiteral("Goods_Stock")));
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(ui.Messages.isEmpty());
    TBusinessModules::RegisterOpener(QStringLiteral("Show_Goods_Stock"), nullptr);

    // The result is still true, because the action's handler ran. That no opener was there shows
    // only in the message, and the counter stays at 1.
    EXPECT_TRUE(dm.TryExecuteAction(QStringLiteral("Goods_Stock")));
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, TBusinessModules::NotInstalledText());
}

TEST_F(TabsFixture, PermissionsGuardSupplierPurchaseAndStatistics)
{
    Build(stQa);
    ScriptedUi ui;
    TApp app;
    // The slots will point at locals of this test, so the old values are kept and put back at the
    // end. The checks in between use EXPECT, since a failing ASSERT would return early and skip
    // that.
    TApp* previousApp = AppSlot();
    AppSlot() = &app;
    TEmployeeList employees;
    TEmployeeList* previousEmployees = EmployeeListSlot();
    EmployeeListSlot() = &employees;
    auto clerk = std::make_unique<TEmployee>();
    clerk->EmployeeID = 2;
    // Two flags are switched off, yet three openers are refused below: supplier, purchase and
    // statistics.
    clerk->FPermisson.AllowShowPurchase = false;
    clerk->FPermisson.AllowShowStat = false;
    employees.Add(std::move(clerk));
    app.FAppDeployment = TAppDeployment::adLanClient;
    // Must equal the clerk's EmployeeID, as this number is what ties the permissions above to the
    // current user.
    app.CurrentEmployeeID = 2;
    int statOpened = 0;
    TBusinessModules::RegisterOpener(
        QStringLiteral("Show_Stat_SalesSummaryByYear"), [&statOpened] { ++statOpened; });

    TBusinessModules::Show_Friend_Supplier();
    TBusinessModules::Show_Purchase();
    TBusinessModules::Show_Stat_SalesSummaryByYear();
    EXPECT_FALSE(tabs->IsExistModuleID(TTabModuleID::tmJxcSupplier));
    EXPECT_FALSE(tabs->IsExistModuleID(TTabModuleID::tmJxcPurchase));
    EXPECT_EQ(statOpened, 0);
    // One message for each refused call. A refusal adds no tab and doesn't reach the registered
    // opener.
    EXPECT_EQ(ui.Messages.size(), 3);

    // The single-computer role grants everything.
    app.FAppDeployment = TAppDeployment::adSingle;
    // The clerk and the flags are unchanged; only the deployment differs, so it must be what lifts
    // the refusal.
    TBusinessModules::Show_Friend_Supplier();
    TBusinessModules::Show_Stat_SalesSummaryByYear();
    EXPECT_EQ(tabs->AcitveTabModuleID(), TTabModuleID::tmJxcSupplier);
    EXPECT_EQ(statOpened, 1);

    TBusinessModules::RegisterOpener(QStringLiteral("Show_Stat_SalesSummaryByYear"), nullptr);
    EmployeeListSlot() = previousEmployees;
    AppSlot() = previousApp;
}

TEST_F(TabsFixture, OpenersWithoutTabStripDoNothing)
{
    Build(stQa);
    // The strip still exists and only the global slot is empty, which shows that the openers go
    // through the slot.
    FrameTabsSlot() = nullptr;
    TBusinessModules::Show_Sales();
    EXPECT_FALSE(tabs->IsExistModuleID(TTabModuleID::tmJxcSales));
    EXPECT_EQ(stack->count(), 0);
}

TEST(DmBusinessModules, TheGlobalIsCreatedOnFirstUse)
{
    // The slot is emptied to force creation, then restored. The new object has the application as
    // its parent, which frees it, so the test must not delete it.
    TDmBusinessModules* previous = DmBusinessModulesSlot();
    DmBusinessModulesSlot() = nullptr;
    TDmBusinessModules* dm = DmBusinessModules();
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(DmBusinessModules(), dm);
    EXPECT_EQ(dm->parent(), QCoreApplication::instance());
    DmBusinessModulesSlot() = previous;
}

#include "ModuleTableTest.moc"

// Closing a module hands the keys to the module now shown: they never land
// on what comes before the tabs (the banner's links, where Enter would start
// an update).
TEST_F(TabsFixture, ClosingAModuleLeavesTheKeysInTheModuleShown)
{
    using moduletabletest_detail::TTestFieldForm;
    Build(stQa);
    // Placed above the strip and before it in the tab order, the banner is where focus could land
    // if closing a module left Qt to pick the next widget.
    auto* banner = new QLineEdit(window.get());
    static_cast<QVBoxLayout*>(window->layout())->insertWidget(0, banner);
    QWidget::setTabOrder(banner, tabs);
    // QApplication::focusWidget is null while no window of the application is active, so the focus
    // checks need this.
    window->activateWindow();
    TModuleFormRegistry::Register<TTestFieldForm>(TTabModuleID::tmJxcCustomer);
    TModuleFormRegistry::Register<TTestFieldForm>(TTabModuleID::tmJxcSales);

    // Opened first so that a real module lies to the left of sales: ids 9 and 11 take indexes 7
    // and 8, and closing 8 shows customers.
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcCustomer);
    auto* customers = qobject_cast<TTestFieldForm*>(Front());
    ASSERT_NE(customers, nullptr);
    tabs->SetAcitveTabModuleID(TTabModuleID::tmJxcSales);
    auto* sales = qobject_cast<TTestFieldForm*>(Front());
    ASSERT_NE(sales, nullptr);
    sales->Field->setFocus();
    QCoreApplication::processEvents();
    // Makes sure that the focus really is inside the window about to close. Otherwise the checks
    // after closing would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), sales->Field);

    DoubleClickTab(tabs->TabControl1->currentIndex());
    QCoreApplication::processEvents();
    EXPECT_EQ(Front(), customers);
    // Focus must reach the field inside the form, not just the form or the tab strip.
    EXPECT_EQ(QApplication::focusWidget(), customers->Field);
    EXPECT_NE(QApplication::focusWidget(), banner);

    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcSales);
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcCustomer);
}
