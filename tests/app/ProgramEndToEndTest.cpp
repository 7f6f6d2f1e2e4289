// The real program, started as a process in a fresh program folder: the
// first start creates the database, shows the main window and (through the
// PP_EXIT_AFTER_SHOWN_MS hook) closes it again, cleanly.

#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "utils/system/IniFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace programendtoendtest_detail {

// The executable of the same build tree: build/src/ParcelPrinter beside
// build/tests (test programs may sit one folder deeper).
QString BuiltProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const char* relative : {"../src/ParcelPrinter", "../../src/ParcelPrinter"}) {
        const QFileInfo info(here.absoluteFilePath(QString::fromLatin1(relative)));
        if (info.isFile() && info.isExecutable())
            return info.canonicalFilePath();
    }
    return QString();
}

struct RunResult {
    bool Finished = false;
    QProcess::ExitStatus Status = QProcess::CrashExit;
    int ExitCode = -1;
    QString Output;
};

// Runs the program in AFolder with every per-user place (settings, locks,
// runtime folder) inside AFolder too. Without ASignal the program closes
// itself after it is shown; with one, the signal is sent once the first
// window (the login dialog or the main window) is shown, and the program
// must end on its own; the bound only stops a hung one (its close runs the
// exit backups, slow on a loaded machine).
// AOnTheTestsDisplay: on the display the tests run on (a window manager's,
// when tests/support/run_under_window_manager.py started them), not offscreen.
RunResult RunProgram(
    const QString& AProgram, const QString& AFolder, int ASignal = 0, bool AOnTheTestsDisplay = false)
{
    const QDir folder(AFolder);
    for (const char* sub : {"home", "config", "data", "fb-lock", "runtime"})
        folder.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!AOnTheTestsDisplay)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString shownMark = folder.filePath(QStringLiteral("shown.mark"));
    QFile::remove(shownMark);
    if (ASignal == 0)
        env.insert(QStringLiteral("PP_EXIT_AFTER_SHOWN_MS"), QStringLiteral("200"));
    else
        env.insert(QStringLiteral("PP_SHOWN_MARK_FILE"), shownMark);
    env.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("FIREBIRD_LOCK"), folder.filePath(QStringLiteral("fb-lock")));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(AFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(AProgram, {});
    RunResult r;
    // Guards against a hung program, not a speed check: a first start makes
    // and upgrades its database, minutes on a busy machine.
    constexpr int Bound = 600000;
    if (ASignal == 0) {
        r.Finished = process.waitForStarted(30000) && process.waitForFinished(Bound);
    } else if (process.waitForStarted(30000)) {
        QDeadlineTimer shown(Bound);
        while (!QFile::exists(shownMark) && !shown.hasExpired() && process.state() == QProcess::Running)
            process.waitForFinished(50);
        if (QFile::exists(shownMark) && process.state() == QProcess::Running) {
            ::kill(static_cast<pid_t>(process.processId()), ASignal);
            r.Finished = process.waitForFinished(Bound);
        }
    }
    if (!r.Finished) {
        process.kill();
        process.waitForFinished(10000);
    }
    r.Status = process.exitStatus();
    r.ExitCode = process.exitCode();
    r.Output = QString::fromLocal8Bit(process.readAll());
    return r;
}

QString ReadLogs(const QString& AFolder)
{
    QString text;
    QDirIterator it(AFolder + QStringLiteral("/Log"), {QStringLiteral("*.log")}, QDir::Files);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll());
    }
    return text;
}

// A fresh temporary folder holding a copy of the built program; Program is
// empty when there is none to copy.
struct FreshProgram {
    QTemporaryDir Dir;
    QString Program;
    FreshProgram()
    {
        const QString built = BuiltProgram();
        if (built.isEmpty() || !Dir.isValid())
            return;
        Program = Dir.filePath(QStringLiteral("ParcelPrinter"));
        if (!QFile::copy(built, Program))
            Program.clear();
    }
};

} // namespace programendtoendtest_detail

TEST(ProgramEndToEnd, FirstAndSecondStartInAFreshFolderEndCleanly)
{
    namespace d = programendtoendtest_detail;
    const d::FreshProgram fresh;
    ASSERT_FALSE(fresh.Program.isEmpty()) << "the program is not built beside the tests";
    const QTemporaryDir& dir = fresh.Dir;
    const QString& program = fresh.Program;

    const QString options = dir.filePath(QStringLiteral("Options_ParcelPrinter.ini"));
    for (int launch = 1; launch <= 2; ++launch) {
        const d::RunResult r = d::RunProgram(program, dir.path());
        ASSERT_TRUE(r.Finished) << r.Output.toStdString();
        EXPECT_EQ(r.Status, QProcess::NormalExit) << r.Output.toStdString();
        EXPECT_EQ(r.ExitCode, 0) << r.Output.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("data.fdb"))));
        TMemIniFile ini(options);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("LaunchCount"), 0), launch);
        EXPECT_EQ(d::ReadLogs(dir.path()).count(QStringLiteral("软件启动")), launch);
    }
}

// A desktop logout sends SIGTERM, Ctrl+C in a terminal SIGINT: both end the
// program as the user's close does, with the exit recorded and the options
// written, and the next start counts on from there.
TEST(ProgramEndToEnd, TerminationSignalsCloseTheProgramCleanly)
{
    namespace d = programendtoendtest_detail;
    const d::FreshProgram fresh;
    ASSERT_FALSE(fresh.Program.isEmpty()) << "the program is not built beside the tests";
    const QTemporaryDir& dir = fresh.Dir;
    const QString& program = fresh.Program;

    const QString options = dir.filePath(QStringLiteral("Options_ParcelPrinter.ini"));
    int launch = 0;
    for (int signal : {SIGTERM, SIGINT}) {
        ++launch;
        const d::RunResult r = d::RunProgram(program, dir.path(), signal);
        ASSERT_TRUE(r.Finished) << "signal " << signal << " did not end the program\n"
                                << r.Output.toStdString();
        EXPECT_EQ(r.Status, QProcess::NormalExit) << r.Output.toStdString();
        EXPECT_EQ(r.ExitCode, 0) << r.Output.toStdString();
        TMemIniFile ini(options);
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("Main"), QStringLiteral("LaunchCount"), 0), launch);
        EXPECT_GT(ini.ReadFloat(QStringLiteral("Main"), QStringLiteral("TerminatedDateTime"), 0), 40000.0);
        // The database was still open for the close: the exit backup worked.
        EXPECT_FALSE(d::ReadLogs(dir.path()).contains(QStringLiteral("数据库备份失败"))) << signal;
    }
}

// The same signals while the login dialog asks for a password (the engine
// has attached the database by then and installed its own handlers): the
// dialog is cancelled and the program ends.
TEST(ProgramEndToEnd, TerminationSignalsDuringTheLoginEndTheProgram)
{
    namespace d = programendtoendtest_detail;
    const d::FreshProgram fresh;
    ASSERT_FALSE(fresh.Program.isEmpty()) << "the program is not built beside the tests";
    const QTemporaryDir& dir = fresh.Dir;
    const QString& program = fresh.Program;
    const d::RunResult first = d::RunProgram(program, dir.path());
    ASSERT_TRUE(first.Finished && first.ExitCode == 0) << first.Output.toStdString();

    // A password of its own for the first employee makes the start ask for it.
    {
        fb::ConnectParams params;
        params.Database = dir.filePath(QStringLiteral("data.fdb"));
        fb::Connection c;
        c.attach(params);
        fb::Transaction t(c);
        t.start();
        fb::Statement s(t,
            QStringLiteral(
                "update t_Employee set \"PASSWORD\" = 'shop2026', PasswordMD5 = '' where EmployeeID = 1"));
        ASSERT_EQ(s.execute(), 1);
        t.commit();
    }

    for (int signal : {SIGTERM, SIGINT}) {
        const d::RunResult r = d::RunProgram(program, dir.path(), signal);
        ASSERT_TRUE(r.Finished) << "signal " << signal << " did not end the login\n"
                                << r.Output.toStdString();
        EXPECT_EQ(r.Status, QProcess::NormalExit) << r.Output.toStdString();
        EXPECT_EQ(r.ExitCode, 0) << r.Output.toStdString();
    }
}

// Started four times and closed where it opened, the main window comes back
// to the pixel, also under a window manager that frames it; put elsewhere
// (the place a user left it at, as the options file keeps it), it comes back
// there every time.
TEST(ProgramEndToEnd, TheMainWindowKeepsItsWindowPlaceOverFourStarts)
{
    namespace d = programendtoendtest_detail;
    const d::FreshProgram fresh;
    ASSERT_FALSE(fresh.Program.isEmpty()) << "the program is not built beside the tests";
    const QTemporaryDir& dir = fresh.Dir;
    const QString options = dir.filePath(QStringLiteral("Options_ParcelPrinter.ini"));
    const QString section = QStringLiteral("MainFormPosition");
    auto stored = [&] {
        TMemIniFile ini(options);
        return QRect(ini.ReadInteger(section, QStringLiteral("NormalWect_Left"), -1),
            ini.ReadInteger(section, QStringLiteral("NormalWect_Top"), -1),
            ini.ReadInteger(section, QStringLiteral("NormalWect_Width"), -1),
            ini.ReadInteger(section, QStringLiteral("NormalWect_Height"), -1));
    };
    // Started, and closed once it is on the screen.
    auto startAndClose = [&] {
        const d::RunResult r = d::RunProgram(fresh.Program, dir.path(), SIGTERM, true);
        EXPECT_TRUE(r.Finished && r.ExitCode == 0) << r.Output.toStdString();
    };
    auto text = [](const QRect& ARect) {
        return QStringLiteral("%1,%2 %3x%4")
            .arg(ARect.x())
            .arg(ARect.y())
            .arg(ARect.width())
            .arg(ARect.height());
    };

    startAndClose();
    const QRect first = stored();
    ASSERT_GE(first.width(), 800) << text(first).toStdString();
    for (int start = 2; start <= 4; ++start) {
        startAndClose();
        EXPECT_EQ(text(stored()), text(first)) << "start " << start;
    }

    // Fits the smallest screen the tests run on (offscreen: 800 x 600).
    const QRect put(0, 40, 800, 500);
    {
        TMemIniFile ini(options);
        ini.WriteInteger(section, QStringLiteral("NormalWect_Left"), put.x());
        ini.WriteInteger(section, QStringLiteral("NormalWect_Top"), put.y());
        ini.WriteInteger(section, QStringLiteral("NormalWect_Width"), put.width());
        ini.WriteInteger(section, QStringLiteral("NormalWect_Height"), put.height());
        EXPECT_TRUE(ini.UpdateFile());
    }
    for (int start = 1; start <= 4; ++start) {
        startAndClose();
        EXPECT_EQ(text(stored()), text(put)) << "start " << start << " after the move";
    }
}
