// The main menu: which items show, their gates and what they run.

#include "app/App.h"
#include "app/DatabaseBackup.h"
#include "app/Employee.h"
#include "app/Software.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "shell/DlgAbout.h"
#include "shell/DmMainMenu.h"
#include "shell/FormEmployee.h"
#include "shell/FrameStatusBar.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "ui/ShellRegistry.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xWin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace mainmenutest_detail {

// Registers an item function for the scope of a test.
class ScopedItem {
public:
    ScopedItem(const QString& AName, TShellRegistry::TItemFunction AFunction)
        : m_name(AName)
    {
        TShellRegistry::RegisterItemFunction(AName, std::move(AFunction));
    }
    ~ScopedItem() { TShellRegistry::RegisterItemFunction(m_name, nullptr); }

private:
    QString m_name;
};

class MainMenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
        software.SoftwareT = stQa;
        software.SoftwareName = QStringLiteral("快递单打印");
    }
    void TearDown() override
    {
        TxWin::SetKeyStateSource({});
        TApplicationHelper::SetExeName(QString());
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    TApp app;
    TSoftware software;
    std::unique_ptr<TCopyright> copyright = std::make_unique<TCopyright>();

private:
    ScopedSlot<TApp> m_appSlot {AppSlot(), &app};
    ScopedSlot<TSoftware> m_softwareSlot {SoftwareSlot(), &software};
    ScopedSlot<TCopyright> m_copyrightSlot {CopyrightSlot(), copyright.get()};
};

// What an item function was called with.
struct Calls {
    int Count = 0;
    QWidget* Owner = nullptr;
    TShellRegistry::TItemFunction Counter(bool AResult = false)
    {
        return [this, AResult](QWidget* AOwner) {
            ++Count;
            Owner = AOwner;
            return AResult;
        };
    }
};

} // namespace mainmenutest_detail

using mainmenutest_detail::MainMenuFixture;

TEST_F(MainMenuFixture, MenusAndCaptions)
{
    TDmMainMenu dm;
    QStringList titles;
    for (QAction* top : dm.MainMenu1->actions())
        titles << top->text();
    EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(), " 系统 |进销存|工具箱| 数据 | 关于 ");
    const QString site = copyright->CompanyWebsite;
    ASSERT_FALSE(site.isEmpty());
    EXPECT_EQ(dm.N34->text(), QStringLiteral("打开岚杉网站") + site);
    EXPECT_EQ(dm.menuGotoWebsite->text(),
        QStringLiteral("官方网站") + site + QStringLiteral("（电脑系统默认浏览器）"));
    EXPECT_EQ(dm.menuCalc2->text().toStdString(), "求和计算器2 （数量 * 单价 = 金额）");
    EXPECT_EQ(dm.menuImport_Qd->text().toStdString(), "导入免费版单机版（收件人地址、客户、供应商、商品）");
}

TEST_F(MainMenuFixture, ItemsWithoutTheirFunctionAreHidden)
{
    TDmMainMenu dm;
    for (const QString& name : TDmMainMenu::RegistrableItemNames()) {
        auto* item = dm.findChild<QAction*>(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        EXPECT_FALSE(item->isVisible()) << name.toStdString();
    }
    EXPECT_FALSE(dm.menuUpdate2->isVisible());
    for (QAction* builtIn :
        {dm.menuCreateShortcut, dm.menuLocateWorkFolder1, dm.N34, dm.menuHelpReinstallWindows,
            dm.menuHelpNewComputer, dm.menuLocateWorkFolder2, dm.menuGotoWebsite, dm.menuAbout})
        EXPECT_TRUE(builtIn->isVisible()) << builtIn->objectName().toStdString();
    // Nothing to show in the tool box or the import submenu.
    EXPECT_FALSE(dm.menu1Tools->menuAction()->isVisible());
    EXPECT_FALSE(dm.menuJxcImportData->menuAction()->isVisible());

    // A function registered later shows its item (and menu) when a menu opens.
    mainmenutest_detail::Calls calls;
    mainmenutest_detail::ScopedItem calc(QStringLiteral("menuCalc1"), calls.Counter());
    mainmenutest_detail::ScopedItem update(QStringLiteral("menuUpdate1"), calls.Counter());
    emit dm.menu1Tools->aboutToShow();
    EXPECT_TRUE(dm.menuCalc1->isVisible());
    EXPECT_TRUE(dm.menu1Tools->menuAction()->isVisible());
    EXPECT_FALSE(dm.menuCalc2->isVisible());
    EXPECT_TRUE(dm.menuUpdate1->isVisible());
    EXPECT_TRUE(dm.menuUpdate2->isVisible());
    dm.menuCalc1->trigger();
    EXPECT_EQ(calls.Count, 1);
}

TEST_F(MainMenuFixture, GatedItems)
{
    mainmenutest_detail::Calls calls;
    mainmenutest_detail::ScopedItem import320(QStringLiteral("menuImport320"), calls.Counter());
    mainmenutest_detail::ScopedItem lanMaster(QStringLiteral("menuLanMaster"), calls.Counter());
    {
        TDmMainMenu dm;
        EXPECT_TRUE(dm.menuImport320->isVisible());
        EXPECT_FALSE(dm.menuLanMaster->isVisible()) << "until the main window shows it";
        dm.ShowLanMasterMenu();
        EXPECT_TRUE(dm.menuLanMaster->isVisible());
    }
    software.SoftwareT = stJxc;
    TDmMainMenu dm;
    EXPECT_FALSE(dm.menuImport320->isVisible());
}

TEST_F(MainMenuFixture, DataMigrationShowsOnlyWithCtrl)
{
    mainmenutest_detail::Calls calls;
    mainmenutest_detail::ScopedItem qc(QStringLiteral("menuImport_Qc"), calls.Counter());
    TDmMainMenu dm;
    bool ctrl = true;
    TxWin::SetKeyStateSource([&ctrl](int AKey) { return ctrl && (AKey == 17 || AKey == 162); });

    emit dm.menuJxc->aboutToShow();
    EXPECT_TRUE(dm.menuJxcImport->menuAction()->isVisible());
    EXPECT_TRUE(dm.menuImport_Qc->isVisible());
    EXPECT_FALSE(dm.menuImport_Sales->isVisible());
    // Pointing at the submenu beside it in the open menu leaves it shown.
    emit dm.menuJxcImportData->aboutToShow();
    EXPECT_TRUE(dm.menuJxcImport->menuAction()->isVisible());

    ctrl = false;
    emit dm.menuJxc->aboutToShow();
    EXPECT_FALSE(dm.menuJxcImport->menuAction()->isVisible());
}

TEST_F(MainMenuFixture, UpdateDoesNothingOnTheMakersCopy)
{
    mainmenutest_detail::Calls calls;
    mainmenutest_detail::ScopedItem update(QStringLiteral("menuUpdate1"), calls.Counter());
    TDmMainMenu dm;
    dm.menuUpdate2->trigger();
    EXPECT_EQ(calls.Count, 1);

    QFile maker(dir.filePath(QStringLiteral("maker.fdb")));
    ASSERT_TRUE(maker.open(QIODevice::WriteOnly));
    maker.close();
    dm.menuUpdate1->trigger();
    dm.menuUpdate2->trigger();
    EXPECT_EQ(calls.Count, 1);
}

TEST_F(MainMenuFixture, SharedInventoryChangesAreRefusedOnALanClient)
{
    mainmenutest_detail::Calls calls;
    mainmenutest_detail::ScopedItem clear(QStringLiteral("menuClearJxcData"), calls.Counter(false));
    mainmenutest_detail::ScopedItem setting(QStringLiteral("menuJxcSetting"), calls.Counter());
    mainmenutest_detail::ScopedItem modes(QStringLiteral("menuJxcTransactionMode"), calls.Counter());
    mainmenutest_detail::ScopedItem salesmen(QStringLiteral("menuJxcSalesMan"), calls.Counter());
    QWidget mainWindow;
    TDmMainMenu dm(&mainWindow);

    app.FAppDeployment = TAppDeployment::adLanClient;
    dm.menuClearJxcData->trigger();
    dm.menuJxcSetting->trigger();
    dm.menuJxcTransactionMode->trigger();
    dm.menuJxcSalesMan->trigger();
    EXPECT_EQ(calls.Count, 0);
    ASSERT_EQ(ui.Messages.size(), 4);
    for (const ShownMessage& m : ui.Messages) {
        EXPECT_EQ(m.Text.toStdString(), "分机端不能使用本功能，请到主机端执行。");
        EXPECT_EQ(m.Flags, 16);
    }

    // A master may; a clearing that reports nothing cleared restarts nothing.
    ui.Messages.clear();
    app.FAppDeployment = TAppDeployment::adLanMaster;
    dm.menuClearJxcData->trigger();
    dm.menuJxcSetting->trigger();
    dm.menuJxcTransactionMode->trigger();
    dm.menuJxcSalesMan->trigger();
    EXPECT_EQ(calls.Count, 4);
    EXPECT_EQ(calls.Owner, &mainWindow);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(MainMenuFixture, HelpBoxes)
{
    TDmMainMenu dm;
    dm.menuHelpNewComputer->trigger();
    dm.menuHelpReinstallWindows->trigger();
    ASSERT_EQ(ui.Messages.size(), 2);
    // The folders this workstation really uses, no drive letters.
    const QString program = QDir::toNativeSeparators(QDir::cleanPath(TApplicationHelper::GetExePath()));
    const QString backup = QDir::toNativeSeparators(QDir::cleanPath(
        TDatabaseBackupProcedure::BackupFolderOfDisk(TDatabaseBackupProcedure::ForcedBackupDisk())));
    for (const ShownMessage& m : ui.Messages) {
        EXPECT_EQ(m.Flags, 64);
        const QStringList lines = m.Text.split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.contains(program)) << m.Text.toStdString();
        EXPECT_TRUE(lines.contains(backup)) << m.Text.toStdString();
        for (const char* windows : {"C盘", "D:", "D盘"})
            EXPECT_FALSE(m.Text.contains(QString::fromUtf8(windows))) << m.Text.toStdString();
    }
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(QStringLiteral("重装电脑系统前")));
}

TEST_F(MainMenuFixture, FolderAndWebSiteGoToTheDesktop)
{
    TDmMainMenu dm;
    QDir().mkpath(dir.path());
    dm.menuLocateWorkFolder1->trigger();
    dm.menuLocateWorkFolder2->trigger();
    ASSERT_EQ(ui.ShellSelected.size(), 2);
    EXPECT_EQ(QDir(ui.ShellSelected[0]).canonicalPath(), QDir(dir.path()).canonicalPath());

    dm.N34->trigger();
    dm.menuGotoWebsite->trigger();
    ASSERT_EQ(ui.ShellOpened.size(), 2);
    EXPECT_EQ(ui.ShellOpened[0], copyright->CompanyWebsite);
    EXPECT_EQ(ui.ShellOpened[1], copyright->CompanyWebsite);
}

TEST_F(MainMenuFixture, DesktopShortcutIsADesktopEntry)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray previousHome = qgetenv("HOME");
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());

    TDmMainMenu dm;
    dm.menuCreateShortcut->trigger();

    qputenv("HOME", previousHome);
    if (previousConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previousConfig);

    const QStringList entries = QDir(home.filePath(QStringLiteral("Desktop"))).entryList(QDir::Files);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].endsWith(QStringLiteral(".desktop")));
    EXPECT_TRUE(entries[0].contains(QStringLiteral("打印")));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text.toStdString(), "桌面快捷方式创建成功！");
    EXPECT_EQ(ui.Messages[0].Flags, 64);
}

TEST_F(MainMenuFixture, AboutBoxOpensModally)
{
    TDmMainMenu dm;
    bool shown = false;
    modaldriver::WhenShown<TDlgAbout>([&shown](TDlgAbout* d) {
        shown = true;
        d->btnOK->click();
    });
    dm.menuAbout->trigger();
    EXPECT_TRUE(shown);
}

TEST_F(MainMenuFixture, EmployeeListIsForEmployeeOneOnly)
{
    TempFbDatabase tempDb(TempFbDatabase::Kind::Schema);
    ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(tempDb.path());
    ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
    TAnyDB_Firedac_Firebird* previousDb = SetAnyDB(&db);
    TEmployeeList employees;
    TEmployeeList* previousList = std::exchange(EmployeeListSlot(), &employees);
    TFrameStatusBar statusBar;
    TFrameStatusBar* previousBar = std::exchange(FrameStatusBarSlot(), &statusBar);
    connection.ExecSql(
        QStringLiteral("insert into t_Employee (EmployeeID, EmployeeName, \"PASSWORD\", PasswordMD5, "
                       "PermissionText) values (1, '店长', '', '', '')"),
        TAnyDBBindValues());

    TDmMainMenu dm;
    app.CurrentEmployeeID = 2;
    int shown = 0;
    modaldriver::WhenShown<TFormEmployee>([&shown](TFormEmployee* f) {
        ++shown;
        f->close();
    });
    dm.menuEmployeeList->trigger();
    EXPECT_EQ(ui.LastMessage().toStdString(), "您无权进入用户列表！");
    EXPECT_EQ(employees.Count(), 0);

    app.CurrentEmployeeID = 1;
    app.CurrentEmployeeName = QStringLiteral("none");
    dm.menuEmployeeList->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(app.CurrentEmployeeName.toStdString(), "店长");
    EXPECT_EQ(statusBar.PanelText(2).toStdString(), "当前用户：店长");
    EXPECT_EQ(employees.Count(), 1);

    FrameStatusBarSlot() = previousBar;
    EmployeeListSlot() = previousList;
    SetAnyDB(previousDb);
}

TEST(MainMenuGlobal, MenuBarGoesWithTheDataModuleUnlessAWindowTookIt)
{
    QPointer<QMenuBar> bar;
    {
        TDmMainMenu dm;
        bar = dm.MainMenu1;
    }
    EXPECT_FALSE(bar);

    auto window = std::make_unique<QWidget>();
    {
        TDmMainMenu dm;
        dm.MainMenu1->setParent(window.get());
        bar = dm.MainMenu1;
        DmMainMenuSlot() = &dm;
    }
    EXPECT_TRUE(bar);
    EXPECT_EQ(DmMainMenu(), nullptr);
}
