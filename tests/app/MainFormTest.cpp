// The main window's start-up and close, in-process on a temporary program
// folder with the embedded database: the refusals, the role and database,
// the status bar, the start module, the remembered position and what closing
// records.

#include "shell/MainForm.h"
#include "app/App.h"
#include "app/AppSingletons.h"
#include "app/DatabaseCreation.h"
#include "app/FileLogLines.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "shell/FrameStatusBar.h"
#include "shell/MainFormStartup.h"
#include "shell/TerminationSignals.h"
#include "support/ScriptedUi.h"
#include "ui/FrameTabs.h"
#include "ui/ShellRegistry.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/Registry.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"
#include "utils/text/DateTimeValue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <memory>

namespace mainformtest_detail {

// One new shop database per test process, copied into each program folder.
QString PreparedDatabase()
{
    // Both statics live until the process ends, so the database is built on the first call and
    // later calls return the same path. The folder must stay alive as long as the path is used,
    // because QTemporaryDir deletes its content when destroyed.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/prepared.fdb");
        QString error;
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // creation is recorded as a non-fatal failure and the path is returned all the same. The
        // test that made the first call carries the failure.
        if (!TDatabaseCreation::CreateEmptyDatabase(p, error))
            ADD_FAILURE() << error.toStdString();
        return p;
    }();
    return path;
}

// Runs the event loop until the condition holds (or a generous guard passes).
template <class F> bool ProcessEventsUntil(F ACondition)
{
    // The guard turns a condition that never comes true into a failed expectation after 30 seconds
    // instead of a hang. A condition that already holds returns at once without handling an event.
    QDeadlineTimer guard(30000);
    while (!ACondition() && !guard.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked once more, so that a condition met during the last pass counts even when the guard has
    // expired by then.
    return ACondition();
}

// Enough free space, in bytes, to pass the start-up check, which refuses below 200 MB.
constexpr qint64 Plenty = 10LL * 1024 * 1024 * 1024;
// Below the 200 MB limit, so the start is refused.
constexpr qint64 Mb150 = 150LL * 1024 * 1024;

// Points the program's global settings (program path, registry folder, free space, clock, drive
// D:) at the test's own folder or at fixed values, and puts them back afterwards. A test first
// prepares its files and hooks and then calls Create, because the window's constructor already
// runs the start-up checks and IsRefused can be read straight after it.
class MainFormFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its own
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // The program folder follows from this path: the tests find data.fdb, the options file and
        // the Log folder beside it.
        TApplicationHelper::SetExeName(m_dir.path() + QStringLiteral("/ParcelPrinter"));
        TRegistry::SetStoreFolder(m_dir.path() + QStringLiteral("/registry"));
        TxFile::SetFreeSpaceSource([](const QString&) { return Plenty; });
        TFileLogLines::RegisterAsLogLinesClass();
        // The fixed clock makes names predictable: the log is 2026-12-14.log and an exit backup
        // starts with 09时30分00秒.
        m_now = dtv::EncodeDate(2026, 12, 14) + dtv::EncodeTime(9, 30, 0, 0);
        dtv::SetNowOverride(m_now);
        // The forced exit backup goes to drive D: - here a folder of the test.
        TxPath::SetDriveMountPoint(QLatin1Char('D'), m_dir.path() + QStringLiteral("/d"));
    }
    void TearDown() override
    {
        // The window goes first, while the overrides still hold, because its destruction still
        // works with the options file and the globals. After CloseAndDestroy the pointer is empty
        // and this does nothing.
        m_form.reset();
        TMainFormStartup::ResetHooks();
        TShellRegistry::RegisterTestEnvironmentCheck({});
        TxFile::SetFreeSpaceSource({});
        TOptions_BillControls::SetOptionsIniFileName(QString());
        TOptions_BillControls::SetGlobalIsLocked(false);
        zBasicTextFileLog::SetLogLinesClass({});
        TRegistry::SetStoreFolder(QString());
        // An empty optional ends the override, so that later tests do not inherit the fixed time.
        dtv::SetNowOverride(std::nullopt);
        TApplicationHelper::SetExeName(QString());
        TxPath::ResetDriveMountPoints();
    }

    QString FilePath(const QString& AName) const { return m_dir.path() + QLatin1Char('/') + AName; }
    // QFile::copy does not overwrite, so this fails if data.fdb is already there: call it once per
    // test and before Create. The assertion leaves this helper and not the calling test.
    void CopyDatabase()
    {
        ASSERT_TRUE(QFile::copy(PreparedDatabase(), FilePath(QStringLiteral("data.fdb"))));
    }
    void WriteOptions(const QString& AText)
    {
        // Opening for writing truncates, so each call replaces the whole options file. The QFile
        // closes at the end of the function, which puts the text on disk before a window reads it.
        QFile f(FilePath(QStringLiteral("Options_ParcelPrinter.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText.toUtf8());
    }
    QString ReadOption(const QString& ASection, const QString& AKey)
    {
        TMemIniFile ini(FilePath(QStringLiteral("Options_ParcelPrinter.ini")));
        return ini.ReadString(ASection, AKey, QStringLiteral("<none>"));
    }
    TMainForm* Create()
    {
        // The new window is built before the assignment releases an old one, so call
        // CloseAndDestroy before a second Create, or two windows exist at once and share the
        // globals. The returned pointer is owned by m_form and dangles after the reset.
        m_form = std::make_unique<TMainForm>();
        return m_form.get();
    }
    // Shows the window and waits for its first activation.
    void ShowAndActivate()
    {
        m_form->show();
        // The first activation arrives through the event loop, and the start module is opened by
        // then. A timeout is a non-fatal failure, so the test goes on.
        EXPECT_TRUE(ProcessEventsUntil([this] { return !m_form->IsFirstActive(); }));
    }
    void CloseAndDestroy()
    {
        // The close steps, such as counting the launch and the exit backup, need a living window,
        // so close comes before the destruction. Tests of a refused start use m_form.reset()
        // alone.
        m_form->close();
        m_form.reset();
    }

    // Members are destroyed in reverse order, so a window still held goes before the recorded
    // messages and the folder it uses.
    QTemporaryDir m_dir;
    ScriptedUi m_ui;
    TDateTime m_now = 0;
    std::unique_ptr<TMainForm> m_form;
};

} // namespace mainformtest_detail

using mainformtest_detail::MainFormFixture;
using mainformtest_detail::ProcessEventsUntil;

// No database is copied and no options are written here, so the start has to create both the
// database and its default settings.
TEST_F(MainFormFixture, FirstStartInAnEmptyFolderCreatesTheDatabaseAndShowsRoleAndUser)
{
    TMainForm* form = Create();
    ASSERT_FALSE(form->IsRefused()) << m_ui.LastMessage().toStdString();
    EXPECT_TRUE(m_ui.Messages.isEmpty()) << m_ui.LastMessage().toStdString();
    EXPECT_TRUE(QFile::exists(FilePath(QStringLiteral("data.fdb"))));
    ASSERT_NE(App(), nullptr);
    EXPECT_EQ(App()->FAppDeployment, TAppDeployment::adSingle);
    EXPECT_EQ(App()->CurrentEmployeeID, 1);
    EXPECT_TRUE(AnyDB().IsConnected());

    EXPECT_EQ(form->frmStatusBar->PanelText(1).toStdString(), "单机版");
    EXPECT_EQ(form->frmStatusBar->PanelText(2).toStdString(), "当前用户：操作员001");
    EXPECT_EQ(form->windowTitle(), TMainFormStartup::MakeTitle());
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("免费版 V8.0.3  岚杉网址：")));
    EXPECT_EQ(form->frmTopWeb->height(), TMainForm::TopWebHeight);
    EXPECT_EQ(form->frmStatusBar->height(), TMainForm::StatusBarHeight);
    // The global accessors lead to this window's own frames while it lives; FrameTabs is null
    // again once the window is destroyed.
    EXPECT_EQ(FrameTabs(), form->frmTabs);
    EXPECT_EQ(FrameStatusBar(), form->frmStatusBar);

    // The start lines of the run in today's log.
    QFile log(FilePath(QStringLiteral("Log/2026-12-14.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // The log block is framed by a rule of 82 dashes. The two-argument arg below fills both places
    // of %1 in a single pass, so a percent sign in the program path cannot be mistaken for a
    // marker.
    const QString rule(82, QLatin1Char('-'));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n\r\n%1\r\n软件启动\r\n%2\r\n%1\r\n\r\n")
                                  .arg(rule, TApplicationHelper::GetExeName())))
        << text.toStdString();

    ShowAndActivate();
    // A first run opens module 2, the express tab.
    EXPECT_EQ(form->frmTabs->AcitveTabModuleID(), TTabModuleID::tmExpress);
    // Rendering the whole window makes every visible child paint once, which also works without a
    // real screen.
    const QImage shot = form->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    EXPECT_TRUE(form->frmTabs->TabCaptions().contains(QStringLiteral("快递单")));

    CloseAndDestroy();
    // With no options file the count starts at 0, and the first regular close makes it 1.
    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LaunchCount")), QStringLiteral("1"));
    // The destruction must clear the globals, or the next window in this process would start with
    // pointers to dead objects.
    EXPECT_EQ(VarMan(), nullptr);
    EXPECT_EQ(App(), nullptr);
    EXPECT_EQ(FrameTabs(), nullptr);
}

// A 0-byte data.fdb (a crash during the very first creation) is moved
// aside and the database made anew; the log says so.
TEST_F(MainFormFixture, EmptyDatabaseFileIsMovedAsideAndMadeAnew)
{
    {
        // Opening for writing and closing without a write leaves a file of 0 bytes. The inner
        // scope closes it before the start looks at it.
        QFile empty(FilePath(QStringLiteral("data.fdb")));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    TMainForm* form = Create();
    ASSERT_FALSE(form->IsRefused()) << m_ui.LastMessage().toStdString();
    EXPECT_TRUE(AnyDB().IsConnected());
    EXPECT_GT(QFileInfo(FilePath(QStringLiteral("data.fdb"))).size(), 0);
    // The end of the new name is left open by the pattern; the exact name found here is then
    // looked for in the log.
    const QStringList aside = QDir(m_dir.path()).entryList({QStringLiteral("data.fdb.empty-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // Still 0 bytes: the old file was renamed, and the new database was made under the original
    // name.
    EXPECT_EQ(QFileInfo(FilePath(aside.first())).size(), 0);
    QFile log(FilePath(QStringLiteral("Log/2026-12-14.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(aside.first()));
    CloseAndDestroy();
}

// Any other database file that cannot be opened is left exactly as it is;
// the reason is in the daily log, not only in the message box.
TEST_F(MainFormFixture, UnreadableDatabaseIsNeverTouchedAndItsReasonIsLogged)
{
    {
        QFile bad(FilePath(QStringLiteral("data.fdb")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a database");
    }
    TMainForm* form = Create();
    EXPECT_TRUE(form->IsRefused());
    QFile check(FilePath(QStringLiteral("data.fdb")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("not a database"));
    // The pattern also matches names such as data.fdb.empty-1, so a list with the one plain name
    // shows that nothing was moved aside or added beside the file.
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("data.fdb*")}, QDir::Files),
        QStringList({QStringLiteral("data.fdb")}));
    QFile log(FilePath(QStringLiteral("Log/2026-12-14.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("数据库连接失败")));
    m_form.reset();
}

// An options file that is UTF-8 but for one stray byte, or holds NUL bytes
// (a write cut short by a power loss), keeps every Chinese text through a
// start and a close and is written clean; the original is kept beside it.
TEST_F(MainFormFixture, OptionsWithStrayOrNulBytesKeepTheirChineseTexts)
{
    CopyDatabase();
    // The split falls inside the shop's name: head ends with 岚山 and tail begins with 小店. Three NUL
    // bytes between them therefore damage the value itself, and reading 岚山小店 afterwards shows that
    // they were dropped and the halves joined.
    const QByteArray head = QStringLiteral("[Main]\r\nLaunchCount=2\r\n[店铺]\r\n名称=岚山").toUtf8();
    const QByteArray tail = QStringLiteral("小店\r\n[打印机]\r\n快递单=得力DL-888D\r\n").toUtf8();
    // The byte FF cannot occur in valid UTF-8, so the first case fails a strict decoding of the
    // file as a whole although its texts are intact. The second has NUL bytes within a value and
    // at the end.
    const struct {
        const char* Why;
        QByteArray Original;
        QString Shop; // what the damaged line reads afterwards
    } cases[] = {
        {"stray byte", head + tail + "\xFF\r\n", QStringLiteral("岚山小店")},
        {"NUL bytes", head + QByteArray(3, '\0') + tail + QByteArray(64, '\0'), QStringLiteral("岚山小店")},
    };
    const QString path = FilePath(QStringLiteral("Options_ParcelPrinter.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        // The backup of the previous case must go, or the comparison at the end could meet the
        // wrong original.
        QFile::remove(path + QStringLiteral(".bak"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.Original);
        }
        TMainForm* form = Create();
        ASSERT_FALSE(form->IsRefused()) << m_ui.LastMessage().toStdString();
        CloseAndDestroy();
        EXPECT_EQ(ReadOption(QStringLiteral("店铺"), QStringLiteral("名称")), c.Shop);
        EXPECT_EQ(
            ReadOption(QStringLiteral("打印机"), QStringLiteral("快递单")), QStringLiteral("得力DL-888D"));
        // From 2 to 3: the count was read from the damaged file and raised. A file taken as empty
        // would give 1.
        EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LaunchCount")), QStringLiteral("3"));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_FALSE(saved.readAll().contains('\0'));
        QFile backup(path + QStringLiteral(".bak"));
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), c.Original);
    }
}

// Options that cannot be stored at close are logged and the user is told.
TEST_F(MainFormFixture, FailedOptionsSaveAtCloseIsLoggedAndToldOnce)
{
    CopyDatabase();
    WriteOptions(QStringLiteral("[Main]\r\nLaunchCount=5\r\n"));
    const QString ini = FilePath(QStringLiteral("Options_ParcelPrinter.ini"));
    // Without write permission the start can still read the options, while the save at close
    // fails.
    ASSERT_TRUE(QFile::setPermissions(ini, QFile::ReadOwner | QFile::ReadUser));
    TMainForm* form = Create();
    ASSERT_FALSE(form->IsRefused()) << m_ui.LastMessage().toStdString();
    CloseAndDestroy();
    // The file becomes writable again only after the window is gone, so the save fails throughout
    // the close.
    QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner);
    // Messages are counted by caption, because the close may show others; this one must come
    // exactly once.
    int told = 0;
    for (const auto& m : m_ui.Messages)
        if (m.Caption == QStringLiteral("保存设置失败")) {
            ++told;
            EXPECT_TRUE(m.Text.contains(ini)) << m.Text.toStdString();
        }
    EXPECT_EQ(told, 1);
    // The count stays at 5 and does not become 6: the failed save left the old file whole.
    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LaunchCount")), QStringLiteral("5"));
    QFile log(FilePath(QStringLiteral("Log/2026-12-14.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("选项设置保存失败")));
}

// Two closes minutes apart each keep their forced exit backup; a close
// whose backup drive is full says so and deletes none of the earlier ones.
TEST_F(MainFormFixture, EveryCloseKeepsItsExitBackupAndAFullDriveIsTold)
{
    CopyDatabase();
    const QString drive = FilePath(QStringLiteral("d"));
    // One complete run of the program at 9:AMinute. The messages are cleared after the activation,
    // so what remains afterwards comes from the close of the latest run. The assertion leaves the
    // lambda and not the test.
    auto closeAt = [&](int AMinute) {
        dtv::SetNowOverride(dtv::EncodeDate(2026, 12, 14) + dtv::EncodeTime(9, AMinute, 0, 0));
        TMainForm* form = Create();
        ASSERT_FALSE(form->IsRefused()) << m_ui.LastMessage().toStdString();
        ShowAndActivate();
        m_ui.Messages.clear();
        CloseAndDestroy();
    };
    // Lists the backups as day folder and file name: section with -2 keeps the last two parts of
    // the path. The iterator promises no order, so the list is sorted before it is compared.
    auto backups = [&] {
        QStringList names;
        QDirIterator it(drive, {QStringLiteral("*.bak")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            names << it.next().section(u'/', -2);
        names.sort();
        return names;
    };
    closeAt(30);
    closeAt(34);
    const QStringList both {QStringLiteral("2026年12月14日/09时30分00秒 退出时强制备份.bak"),
        QStringLiteral("2026年12月14日/09时34分00秒 退出时强制备份.bak")};
    EXPECT_EQ(backups(), both);
    for (const auto& m : m_ui.Messages)
        EXPECT_NE(m.Caption, QStringLiteral("备份空间不足"));

    // The backup drive has less room than the database needs.
    TxFile::SetFreeSpaceSource([drive](const QString& APath) {
        // Only paths under the backup drive's folder report 4096 bytes. The program's volume keeps
        // plenty, or the start itself would be refused.
        return APath.startsWith(drive) ? qint64(4096) : mainformtest_detail::Plenty;
    });
    closeAt(40);
    // Still the same two files: the third close added none and removed none to make room.
    EXPECT_EQ(backups(), both);
    ASSERT_FALSE(m_ui.Messages.isEmpty());
    const ShownMessage& told = m_ui.Messages.last();
    EXPECT_EQ(told.Caption, QStringLiteral("备份空间不足"));
    EXPECT_TRUE(told.Text.startsWith(QStringLiteral("退出时的数据库备份没有完成，备份所在的磁盘空间不足：")))
        << told.Text.toStdString();
    EXPECT_TRUE(told.Text.contains(QStringLiteral("09时40分00秒 退出时强制备份.bak（磁盘空间不足：备份需要")))
        << told.Text.toStdString();
    EXPECT_TRUE(told.Text.contains(QStringLiteral("以前的备份都没有删除"))) << told.Text.toStdString();
}

// A logout (SIGTERM) whose exit backup finds the drive full must not wait
// on a box nobody answers: the shortage is logged and the program ends.
TEST_F(MainFormFixture, ALogoutWithAFullBackupDriveLogsTheShortageAndEnds)
{
    CopyDatabase();
    const QString drive = FilePath(QStringLiteral("d"));
    // Short on the backup drive alone, so that the start succeeds and the shortage first shows at
    // the close.
    TxFile::SetFreeSpaceSource([drive](const QString& APath) {
        return APath.startsWith(drive) ? qint64(4096) : mainformtest_detail::Plenty;
    });
    dtv::SetNowOverride(dtv::EncodeDate(2026, 12, 14) + dtv::EncodeTime(9, 50, 0, 0));
    TMainForm* form = Create();
    ASSERT_FALSE(form->IsRefused()) << m_ui.LastMessage().toStdString();
    ShowAndActivate();
    m_ui.Messages.clear();
    {
        // The handlers must be in place before the signal is raised, since the default action of
        // SIGTERM would end the test process; hence the fatal assertion. The scope removes them
        // while the window they were given still exists.
        TTerminationSignals handlers(form);
        ASSERT_TRUE(handlers.IsInstalled());
        std::raise(SIGTERM);
        // The signal leads to the close through the event loop, so events must be handled until
        // the window is hidden.
        EXPECT_TRUE(ProcessEventsUntil([form] { return !form->isVisible(); }));
    }
    // The signal has already closed the window, so only the destruction is left.
    m_form.reset();
    for (const auto& m : m_ui.Messages)
        EXPECT_NE(m.Caption, QStringLiteral("备份空间不足")) << m.Text.toStdString();
    QFile log(FilePath(QStringLiteral("Log/2026-12-14.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains(QStringLiteral("退出时的数据库备份没有完成，备份所在的磁盘空间不足")))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("09时50分00秒 退出时强制备份.bak（磁盘空间不足")))
        << logged.toStdString();
}

TEST_F(MainFormFixture, TooLittleDiskSpaceRefusesBeforeAnythingElseAndTheLoopNeverRuns)
{
    TxFile::SetFreeSpaceSource([](const QString&) { return mainformtest_detail::Mb150; });
    // Would run if RunMainForm entered the event loop.
    QObject guard;
    bool loopRan = false;
    // A timer of 0 ms fires as soon as a loop runs, and exit(0) then ends that loop, so an
    // unwanted loop fails the test instead of hanging it. The guard object cancels the timer at
    // the end of the test, before a later test's loop could call a lambda whose reference has
    // expired.
    QTimer::singleShot(0, &guard, [&loopRan] {
        loopRan = true;
        QCoreApplication::exit(0);
    });

    // A refused start ends with exit code 1.
    EXPECT_EQ(RunMainForm(), 1);

    EXPECT_FALSE(loopRan);
    ASSERT_EQ(m_ui.Messages.size(), 1);
    const ShownMessage& m = m_ui.Messages.first();
    EXPECT_EQ(m.Text.toStdString(),
        QStringLiteral("【%1盘】可用空间小于200MB，软件无法运行。\r\n\r\n"
                       "请联系电脑公司，让电脑公司技术员帮你删除一些无用的文件，腾出磁盘空间。")
            .arg(TApplicationHelper::GetExeDrive())
            .toStdString());
    EXPECT_EQ(m.Caption.toStdString(), "磁盘空间不足");
    EXPECT_EQ(m.Flags, 16);
    // Refused before the database step, yet the destroy steps ran.
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("data.fdb"))));
    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LastVersion")), QStringLiteral("8.0.3"));
    // A refused start is not counted: the options are saved with the count at 0.
    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LaunchCount")), QStringLiteral("0"));
    EXPECT_EQ(VarMan(), nullptr);
    EXPECT_EQ(TProcedure::MdiChildHost(), nullptr);
}

TEST_F(MainFormFixture, DiskSpaceNamesTheFirstVolumeThatIsShort)
{
    const QString a = QStringLiteral("/vol/program");
    const QString b = QStringLiteral("/vol/temp");
    TMainFormStartup::Hooks().DiskSpaceVolumes = [&] { return QStringList {a, b}; };
    // Free space in MB on the two volumes and the one to be named. The limit is 200 and exclusive:
    // 200 passes and 150 is refused. With 100 on both, one message names the first volume alone.
    struct Case {
        double A, B;
        const char* Named; // "" = no refusal
    };
    // Every ordered comparison with NaN is false, so a plain "less than 200" would let an
    // unreadable volume pass. The case expects it to be refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {150, 5000, "/vol/program"},
        {5000, 150, "/vol/temp"},
        {100, 100, "/vol/program"},
        {nan, 5000, "/vol/program"},
        {200, 200, ""},
        {5000, 5000, ""},
    };
    for (const Case& c : cases) {
        m_ui.Messages.clear();
        // The hook holds c by reference, so it is valid for this round only; the next round
        // replaces it and TearDown resets the hooks.
        TMainFormStartup::Hooks().FreeSpaceMB
            = [&](const QString& AVolume) { return AVolume == a ? c.A : c.B; };
        const bool refused = TMainFormStartup::Check_DiskSpaceIsLess500MB(nullptr);
        const std::string named = c.Named;
        EXPECT_EQ(refused, !named.empty()) << c.A << " " << c.B;
        if (named.empty()) {
            EXPECT_TRUE(m_ui.Messages.isEmpty());
        } else {
            ASSERT_EQ(m_ui.Messages.size(), 1);
            EXPECT_TRUE(m_ui.Messages.first().Text.startsWith(QStringLiteral("【%1盘】").arg(c.Named)))
                << m_ui.Messages.first().Text.toStdString();
        }
    }

    // The real list: the program's volume first; a second entry only for another volume.
    const QStringList volumes = TMainFormStartup::DefaultDiskSpaceVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first(), TApplicationHelper::GetExeDrive());
    EXPECT_LE(volumes.size(), 2);
    if (volumes.size() == 2) {
        EXPECT_NE(volumes[0], volumes[1]);
    }
}

TEST_F(MainFormFixture, MissingDatabaseClientRefusesWithOneMessageAndTheWebSite)
{
    // The real library is present, so the refusal below comes from the hook alone.
    EXPECT_TRUE(TMainFormStartup::ProbeDbClientLibrary());
    TMainFormStartup::Hooks().IsDbClientAvailable = [] { return false; };
    TMainForm* form = Create();
    EXPECT_TRUE(form->IsRefused());
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(m_ui.Messages.size(), 1);
    EXPECT_EQ(m_ui.Messages.first().Flags, 16);
    EXPECT_TRUE(m_ui.Messages.first().Text.startsWith(
        QStringLiteral("岚杉所需文件丢失，请重新下载安装岚杉软件！岚杉官网：")
        + Copyright()->CompanyWebsite));
    EXPECT_TRUE(m_ui.Messages.first().Text.contains(QStringLiteral("libfbclient.so.2")));
    ASSERT_EQ(m_ui.ShellOpened.size(), 1);
    EXPECT_EQ(m_ui.ShellOpened.first(), Copyright()->CompanyWebsite);
    // The client is checked before the database step, so no file has been made.
    EXPECT_FALSE(QFile::exists(FilePath(QStringLiteral("data.fdb"))));
}

TEST_F(MainFormFixture, RefusedLoginEndsTheStartWithoutTheCloseSteps)
{
    CopyDatabase();
    WriteOptions(QStringLiteral("[Main]\r\nLaunchCount=5\r\n"));
    int asked = 0;
    // Takes the place of the login and counts its calls; false means that the login was refused.
    TMainFormStartup::Hooks().TryLogin = [&asked](QWidget*) {
        ++asked;
        return false;
    };
    TMainForm* form = Create();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(form->IsRefused());
    // Employee 1 was the user until the login.
    EXPECT_EQ(App()->CurrentEmployeeName.toStdString(), "操作员001");
    m_form.reset();
    // The count is raised by the close steps, which a refused start skips, so it stays at 5.
    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LaunchCount")), QStringLiteral("5"));
    EXPECT_EQ(VarMan(), nullptr);
}

TEST(MainFormStartup, StartModuleRule)
{
    // The whole part of a TDateTime is the day and the fraction the time of day: 0.4 is 09:36, 0.1
    // is 02:24 and 0.9 is 21:36.
    const TDateTime today = dtv::EncodeDate(2026, 12, 14) + 0.4;
    const TDateTime todayEarlier = dtv::EncodeDate(2026, 12, 14) + 0.1;
    const TDateTime yesterday = dtv::EncodeDate(2026, 12, 13) + 0.9;
    struct Case {
        TDateTime LastExit;
        int LastModuleID;
        TTabModuleID Expected;
    };
    // The last exit decides first. None at all, or one before 2014, gives the express tab whatever
    // the module; from 2014-01-01 on, an exit on another day gives the home tab. Only an exit on
    // the same day goes by the last module: 9, 12 and 14 share tmJxcHome, and the unknown 99 gives
    // tmNone.
    const Case cases[] = {
        {0, 12, TTabModuleID::tmExpress},
        {dtv::EncodeDate(2013, 12, 31), 5, TTabModuleID::tmExpress},
        {dtv::EncodeDate(2014, 1, 1), 5, TTabModuleID::tmHome},
        {yesterday, 5, TTabModuleID::tmHome},
        {todayEarlier, 12, TTabModuleID::tmJxcHome},
        {todayEarlier, 9, TTabModuleID::tmJxcHome},
        {todayEarlier, 14, TTabModuleID::tmJxcHome},
        {todayEarlier, 15, TTabModuleID::tmJxcGoods},
        {todayEarlier, 3, TTabModuleID::tmEwb},
        {todayEarlier, 99, TTabModuleID::tmNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMainFormStartup::ChooseStartModule(c.LastExit, today, c.LastModuleID), c.Expected)
            << c.LastExit << " " << c.LastModuleID;
}

TEST_F(MainFormFixture, FirstActivationOpensTheStartModuleAndWarnsOfTestEnvironments)
{
    CopyDatabase();
    struct Case {
        QString LastExit;
        int LastModuleID;
        TTabModuleID Expected;
    };
    // Format 'f' keeps the number free of an exponent; six decimals of a day are about a tenth of
    // a second, ample for telling days apart.
    const QString earlierToday = QString::number(dtv::EncodeDate(2026, 12, 14) + 0.1, 'f', 6);
    const Case cases[] = {
        {earlierToday, 12, TTabModuleID::tmJxcHome},
        {QString::number(dtv::EncodeDate(2026, 12, 13) + 0.9, 'f', 6), 12, TTabModuleID::tmHome},
        {QString::number(dtv::EncodeDate(2013, 12, 31), 'f', 6), 12, TTabModuleID::tmExpress},
        // Module 6 has no tab: the home tab instead.
        {earlierToday, 6, TTabModuleID::tmHome},
    };
    // Two checks are registered, and the window must join their lines into one message in the
    // order of registration.
    TShellRegistry::RegisterTestEnvironmentCheck(
        [] { return QStringList {QStringLiteral("甲，ISV参数为测试环境")}; });
    TShellRegistry::RegisterTestEnvironmentCheck(
        [] { return QStringList {QStringLiteral("乙，ISV参数为测试环境")}; });
    for (const Case& c : cases) {
        m_ui.Messages.clear();
        // Written anew each round, because the previous close has stored its own exit time and
        // module.
        WriteOptions(QStringLiteral("[Main]\r\nTerminatedDateTime=%1\r\nLastModuleID=%2\r\n")
                         .arg(c.LastExit)
                         .arg(c.LastModuleID));
        TMainForm* form = Create();
        ASSERT_FALSE(form->IsRefused());
        ShowAndActivate();
        EXPECT_EQ(form->frmTabs->AcitveTabModuleID(), c.Expected)
            << c.LastExit.toStdString() << " " << c.LastModuleID;
        ASSERT_EQ(m_ui.Messages.size(), 1);
        EXPECT_EQ(m_ui.Messages.first().Caption.toStdString(), "条件编译");
        EXPECT_EQ(m_ui.Messages.first().Text.toStdString(), "甲，ISV参数为测试环境\r\n乙，ISV参数为测试环境");
        CloseAndDestroy();
    }
}

TEST_F(MainFormFixture, CloseRecordsTheRunAndTheNextStartIgnoresATooNarrowWindow)
{
    CopyDatabase();
    // The second half of the test needs a rectangle of 800 by 500 to fit the screen, so a smaller
    // screen stops the test here.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(area.width(), 800);
    ASSERT_GE(area.height(), 500);
    WriteOptions(
        QStringLiteral("[Main]\r\nLaunchCount=5\r\nUsedMinutes=7\r\n"
                       "[MainFormPosition]\r\nIsMaximized=1\r\nNormalWect_Left=0\r\nNormalWect_Top=0\r\n"
                       "NormalWect_Width=790\r\nNormalWect_Height=500\r\n"));
    TMainForm* form = Create();
    ASSERT_FALSE(form->IsRefused());
    ShowAndActivate();
    // The maximised state is taken over even though the stored rectangle, 790 wide, is ignored.
    EXPECT_TRUE(form->isMaximized());
    EXPECT_NE(form->normalGeometry().width(), 790);
    CloseAndDestroy();

    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("LaunchCount")), QStringLiteral("6"));
    // The clock stands still, so the run lasted 0 minutes and 7 stays 7.
    EXPECT_EQ(ReadOption(QStringLiteral("Main"), QStringLiteral("UsedMinutes")), QStringLiteral("7"));
    // The time went through decimal text, so it is compared within a millionth of a day.
    EXPECT_NEAR(
        ReadOption(QStringLiteral("Main"), QStringLiteral("TerminatedDateTime")).toDouble(), m_now, 1e-6);
    EXPECT_EQ(
        ReadOption(QStringLiteral("MainFormPosition"), QStringLiteral("IsMaximized")), QStringLiteral("1"));
    // The single workstation's database was backed up to drive D: on close.
    const QStringList forced
        = QDir(FilePath(QStringLiteral("d/我的数据库备份"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(forced.size(), 1);
    // In the folder of this program folder's database.
    const QString product = FilePath(QStringLiteral("d/我的数据库备份/%1/").arg(forced.first()));
    // The folder names are not fixed by the test, so each level is listed and must hold exactly
    // one folder before its name is used.
    const QStringList own = QDir(product).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(own.size(), 1);
    const QString day = product + own.first() + QStringLiteral("/2026年12月14日/");
    // QFileInfo gives size 0 for a missing file too, so this one check covers both existence and
    // content; on failure the day's folder is listed.
    EXPECT_GT(QFileInfo(day + QStringLiteral("09时30分00秒 退出时强制备份.bak")).size(), 0)
        << QDir(day).entryList().join(u',').toStdString();

    // The same rectangle 800 wide is taken.
    WriteOptions(
        QStringLiteral("[MainFormPosition]\r\nIsMaximized=0\r\nNormalWect_Left=0\r\nNormalWect_Top=0\r\n"
                       "NormalWect_Width=800\r\nNormalWect_Height=500\r\n"));
    form = Create();
    ShowAndActivate();
    EXPECT_FALSE(form->isMaximized());
    // geometry() leaves out the window frame, so it equals the stored client size.
    EXPECT_EQ(form->geometry().size(), QSize(800, 500));
    CloseAndDestroy();
}

// Started maximised (IsMaximized=1) and then made normal under a window
// manager that frames it, the window with its frame and its status bar lies
// inside the work area.
TEST_F(MainFormFixture, AWindowStartedMaximisedFitsTheWorkAreaWhenMadeNormalWindowPlace)
{
    // Headless windows have no frame, and the headless screen is narrower
    // than the window's least width with one.
    if (qEnvironmentVariableIsEmpty("PP_TEST_WINDOW_MANAGER"))
        GTEST_SKIP() << "a window manager's frame is needed";
    CopyDatabase();
    // The normal place kept fills the work area's height with the client
    // area alone: framed, it needs moving up and shrinking.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    WriteOptions(
        QStringLiteral("[MainFormPosition]\r\nIsMaximized=1\r\nNormalWect_Left=0\r\nNormalWect_Top=0\r\n"
                       "NormalWect_Width=1000\r\nNormalWect_Height=%1\r\n")
            .arg(area.height()));
    TMainForm* form = Create();
    ASSERT_FALSE(form->IsRefused());
    ShowAndActivate();
    ASSERT_TRUE(ProcessEventsUntil([form] { return form->isMaximized(); }));
    // The window manager frames it (a title bar above the client area).
    ASSERT_TRUE(ProcessEventsUntil([form] { return form->frameGeometry().top() < form->geometry().top(); }));
    // Clears the maximised bit alone and keeps the other state flags.
    form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
    // The window manager gives the kept normal place back, then the window
    // is fitted: each step comes as an event, in no fixed order.
    const QWidget* bar = form->frmStatusBar;
    // The status bar's rectangle in screen coordinates, computed anew at each call because the
    // window is still moving.
    const auto shownBar = [bar] { return QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()); };
    // The result is not used: after a timeout the separate expectations below show which condition
    // failed and with which rectangles.
    ProcessEventsUntil([form, &area, &shownBar] {
        return !form->isMaximized() && form->width() == 1000 && area.contains(form->frameGeometry())
            && area.contains(shownBar());
    });
    EXPECT_FALSE(form->isMaximized());
    const auto text = [](const QRect& R) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(R.x())
            .arg(R.y())
            .arg(R.width())
            .arg(R.height())
            .toStdString();
    };
    EXPECT_TRUE(area.contains(shownBar())) << text(shownBar()) << " outside " << text(area);
    EXPECT_TRUE(area.contains(form->frameGeometry()))
        << text(form->frameGeometry()) << " outside " << text(area);
    // The kept width stays; the fitted place is the one kept from now on.
    EXPECT_EQ(form->width(), 1000);
    // Read from the file while the window is still open, so the fitted height is saved as soon as
    // it is set and not only at close.
    EXPECT_EQ(ReadOption(QStringLiteral("MainFormPosition"), QStringLiteral("NormalWect_Height")),
        QString::number(form->height()));
    CloseAndDestroy();
}

TEST(MainFormStartup, TitleByRole)
{
    TApp app;
    TApp* previous = AppSlot();
    // AppSlot returns a reference to the global pointer. It must be put back before the local app
    // goes out of scope, so the checks in between are non-fatal ones that cannot leave the test
    // early.
    AppSlot() = &app;
    const QString site = TCopyright::DefaultCompanyWebsite();
    app.FAppDeployment = TAppDeployment::adSingle;
    const QString name = TCopyright::DefaultSoftwareName();
    EXPECT_EQ(TMainFormStartup::MakeTitle().toStdString(),
        QStringLiteral("%1免费版 V8.0.3  岚杉网址：%2 ").arg(name, site).toStdString());
    // As master the title drops 免费版 and puts <主机版> after the version.
    app.FAppDeployment = TAppDeployment::adLanMaster;
    EXPECT_EQ(TMainFormStartup::MakeTitle().toStdString(),
        QStringLiteral("%1V8.0.3 <主机版> 岚杉网址：%2 ").arg(name, site).toStdString());
    AppSlot() = previous;
}

TEST(MainFormStartup, InitialBoundsByScreenWidth)
{
    struct Case {
        int ScreenWidth;
        QRect WorkArea;
        QRect Expected;
    };
    // The screen width picks the margins, and both limits are inclusive. From 1900: left 200, top
    // 60, width less 400, height less 150, so 1920x1040 gives 1520x890. From 1440: 100 and 40,
    // less 200 and 100. Below that: 5 on each side. The offsets count from the work area's corner:
    // a top of 40 gives 45.
    const Case cases[] = {
        {1920, QRect(0, 0, 1920, 1040), QRect(200, 60, 1520, 890)},
        {1900, QRect(0, 0, 1900, 1000), QRect(200, 60, 1500, 850)},
        {1440, QRect(0, 0, 1440, 860), QRect(100, 40, 1240, 760)},
        {1439, QRect(0, 0, 1439, 860), QRect(5, 5, 1429, 850)},
        {1366, QRect(0, 40, 1366, 728), QRect(5, 45, 1356, 718)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TMainFormStartup::InitialBounds(c.WorkArea, c.ScreenWidth), c.Expected) << c.ScreenWidth;
}
