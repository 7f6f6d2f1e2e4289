/*
 * Exercises the process, service, lock and machine helpers of TxWin on a Linux host. Service calls
 * go to a scripted runner in place of the real systemctl, and the tests compare both the answers
 * and the recorded command lines. Lock tests need a second process, so they start this same test
 * binary again with settings in its environment and read the handle it prints. The runner, the
 * unit name map and the lock folder are static state, so whatever a test sets has to be undone
 * before the next one runs.
 */
#include "support/ScriptedUi.h"

#include "utils/system/xWin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace processtest_detail {

// The test binary started again runs only the probe below, which takes the
// named lock and reports the handle it got.
constexpr char kLockNameVar[] = "PP_PLATFORM_LOCK_NAME";
constexpr char kLockModeVar[] = "PP_PLATFORM_LOCK_MODE";
constexpr char kLockFolderVar[] = "PP_PLATFORM_LOCK_FOLDER";

// Starts the probe and returns without waiting for it. The caller owns the process. The folder
// travels in the environment because both sides only compete for a lock when they use the same
// folder.
QProcess* StartLockProbe(const QString& folder, const QString& name, const QString& mode)
{
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLockFolderVar), folder);
    env.insert(QString::fromLatin1(kLockNameVar), name);
    env.insert(QString::fromLatin1(kLockModeVar), mode);
    process->setProcessEnvironment(env);
    // The filter limits the child to the probe; without it the child would run the whole suite,
    // including the tests that start probes.
    process->start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=TxWinLockProbe.Run"), QStringLiteral("--gtest_brief=1")});
    return process;
}

// The handle the probe printed; -1 when it printed none in time.
long long ReadProbeHandle(QProcess& process)
{
    QByteArray out;
    // The limit covers the whole wait, while the short waits in the loop let it notice output or
    // an early exit soon.
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        process.waitForReadyRead(100);
        out += process.readAllStandardOutput();
        // The marker can follow other test output, so it is searched for in everything gathered so
        // far.
        const qsizetype at = out.indexOf("LOCKHANDLE=");
        if (at >= 0) {
            const qsizetype end = out.indexOf('\n', at);
            // Output arrives in pieces, so the number counts only once its line end is there. The
            // marker is 11 characters long: for "LOCKHANDLE=42\n" at position 0 the line end is at
            // 13, and mid(11, 2) gives "42".
            if (end > at)
                return out.mid(at + 11, end - at - 11).trimmed().toLongLong();
        }
        // Stops early once the probe has ended and nothing is left to read, as no marker can come
        // any more.
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
    }
    return -1;
}

// A fresh UUID keeps parallel or repeated runs from meeting each other's locks. The backslash and
// blanks are part of the test: a lock name need not be a valid file name.
QString UniqueLockName()
{
    return QStringLiteral("Global\\PP test lock ") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A scripted systemctl: answers from a table and records every call.
struct FakeSystemctl {
    // Each entry holds the program first and then its arguments.
    QList<QStringList> Calls;
    QHash<QString, QByteArray> ShowOutput; // per unit
    // Applies to "start" alone; "show" and "stop" succeed regardless.
    int StartExitCode = 0;

    TProcessRunResult operator()(const QString& program, const QStringList& args)
    {
        Calls << (QStringList {program} + args);
        TProcessRunResult r;
        r.Started = r.Finished = true;
        r.ExitCode = 0;
        if (args.value(0) == QLatin1String("show")) {
            // The unit name is the last argument. A unit not in the table is answered as not found
            // but with exit code 0, so callers must read the text and can't rely on the exit code.
            r.StdOut = ShowOutput.value(args.last(), "LoadState=not-found\nActiveState=inactive\n");
        } else if (args.value(0) == QLatin1String("start")) {
            r.ExitCode = StartExitCode;
        }
        return r;
    }
};

// Lock files go to a temporary folder, shared with the probes.
class MutexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The folder is static state, set before any lock is taken and cleared in TearDown so that
        // later tests do not use a deleted directory.
        TxWin::SetMutexFolder(tmp.path());
    }
    void TearDown() override { TxWin::SetMutexFolder(QString()); }
    QProcess* Probe(const QString& name, const QString& mode)
    {
        return StartLockProbe(tmp.path(), name, mode);
    }

    QTemporaryDir tmp;
};

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reaches the fixture's own fake through this. Passing the fake itself would
        // store a copy, and the calls recorded there would not be seen by the tests. Since the
        // runner points into the fixture, TearDown has to remove it before the object goes away.
        TxWin::SetServiceCommandRunner([this](const QString& p, const QStringList& a) { return fake(p, a); });
    }
    void TearDown() override { TxWin::SetServiceCommandRunner({}); }

    FakeSystemctl fake;
};

TEST(TxWinLockProbe, Run)
{
    // In a normal run of the suite the variable is unset and the probe skips itself.
    const QString name = qEnvironmentVariable(kLockNameVar);
    if (name.isEmpty())
        GTEST_SKIP() << "started only by the named-lock tests";
    TxWin::SetMutexFolder(qEnvironmentVariable(kLockFolderVar));
    const quintptr handle = TxWin::CreateMutex(name);
    std::printf("LOCKHANDLE=%llu\n", static_cast<unsigned long long>(handle));
    // Output to a pipe is buffered, so without the flush a holding probe would sit on its line and
    // the parent would wait until its deadline.
    std::fflush(stdout);
    if (qEnvironmentVariable(kLockModeVar) == QLatin1String("hold")) {
        std::string line;
        // Also returns at end of input, so a probe does not linger when its parent goes away. The
        // lock is not released by hand; it ends with the process.
        std::getline(std::cin, line); // held until the test closes our input
    }
}

TEST(TxWinCommandLine, SplitsWithoutAnyShellMeaning)
{
    struct Case {
        QString line;
        bool ok;
        QStringList items; // program first
    };
    // Quotes group text and may start in the middle of an item, so a"b c"d is "ab cd". A doubled
    // quote inside quotes is one literal quote, while "" alone is an empty item. An unclosed quote
    // runs to the end of the line, and backslashes are ordinary characters. A line without a
    // program, blank or starting with an empty item, is refused.
    const Case cases[] = {
        {QStringLiteral("prog"), true, {QStringLiteral("prog")}},
        {QStringLiteral("  \"/opt/a b/prog\"  x   \"y z\" "), true,
            {QStringLiteral("/opt/a b/prog"), QStringLiteral("x"), QStringLiteral("y z")}},
        {QStringLiteral("p \"\" a\"b c\"d"), true, {QStringLiteral("p"), QString(), QStringLiteral("ab cd")}},
        {QStringLiteral("p \"say \"\"hi\"\"\""), true, {QStringLiteral("p"), QStringLiteral("say \"hi\"")}},
        {QStringLiteral("p $HOME;rm `x` *.txt C:\\dir\\"), true,
            {QStringLiteral("p"), QStringLiteral("$HOME;rm"), QStringLiteral("`x`"), QStringLiteral("*.txt"),
                QStringLiteral("C:\\dir\\")}},
        {QStringLiteral("p \"open"), true, {QStringLiteral("p"), QStringLiteral("open")}},
        {QStringLiteral("   "), false, {}},
        {QStringLiteral("\"\" arg"), false, {}},
    };
    for (const Case& c : cases) {
        QString program = QStringLiteral("unchanged");
        QStringList args;
        ASSERT_EQ(TxWin::SplitCommandLine(c.line, program, args), c.ok) << c.line.toStdString();
        if (!c.ok)
            continue;
        EXPECT_EQ(QStringList {program} + args, c.items) << c.line.toStdString();
        // Joining and splitting again gives the same items.
        QString again;
        QStringList againArgs;
        // Covers the quoting done by JoinCommandLine: empty items, blanks and embedded quotes all
        // have to survive the round trip.
        ASSERT_TRUE(TxWin::SplitCommandLine(TxWin::JoinCommandLine(c.items), again, againArgs));
        EXPECT_EQ(QStringList {again} + againArgs, c.items) << c.line.toStdString();
    }
}

TEST(TxWinExec, StartsTheProgramWithItsArgumentsLiterally)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A shell would split this name at the blank, run the part in $( ) and end the command at the
    // semicolon. Taken literally it is one file name.
    const QString odd = tmp.filePath(QStringLiteral("a b$(echo x);c"));
    const QString plain = tmp.filePath(QStringLiteral("plain"));
    // Quotes in the path are doubled to fit the splitter's rule; the copy is needed because
    // replace() changes its object and odd is const. Giving arg() both values at once keeps a "%2"
    // inside the first path from being filled in.
    const quint32 result
        = TxWin::WinExec(QStringLiteral("touch \"%1\" %2")
                             .arg(QString(odd).replace(QLatin1String("\""), QLatin1String("\"\"")), plain),
            1);
    // Follows the WinExec convention: values above 31 mean success, lower ones are error codes.
    EXPECT_GT(result, 31u);
    // The program runs on its own after WinExec returns, so the files are polled for instead of
    // expected at once.
    QDeadlineTimer deadline(20000);
    while (!(QFileInfo::exists(odd) && QFileInfo::exists(plain)) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(QFileInfo::exists(odd));
    EXPECT_TRUE(QFileInfo::exists(plain));
    // Nothing was run by a shell: only the two named files exist.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 2);

    EXPECT_EQ(TxWin::WinExec(QStringLiteral("/nonexistent/program arg"), 1), TxWin::ExecFileNotFound);
    // A blank command line gets the same answer as a missing program.
    EXPECT_EQ(TxWin::WinExec(QStringLiteral("   "), 1), TxWin::ExecFileNotFound);
    EXPECT_EQ(TxWin::WinExec(QString(), QStringLiteral("x"), 1), TxWin::ExecFileNotFound);
    EXPECT_EQ(TxWin::WinExec_Regsvr(QStringLiteral("x.ocx"), 1), TxWin::ExecFileNotFound);
}

TEST(TxWinExec, NotepadOpensTheFileWithTheDesktopHandler)
{
    // Records what would be opened, so no desktop program starts. The drive path must arrive as a
    // local one, with C: standing for "/".
    ScriptedUi ui;
    EXPECT_GT(TxWin::WinExec_ByNotepad(QStringLiteral("C:\\logs\\a.log")), 31u);
    EXPECT_EQ(ui.ShellOpened, QStringList {QStringLiteral("/logs/a.log")});
}

TEST(TxWinExec, RunArgumentsAreTheProgramsOwn)
{
    // This test program was started with gtest's arguments at least.
    const QStringList own = QCoreApplication::arguments().mid(1);
    QString program;
    QStringList args;
    const QString text = TxWin::GetRunArgString();
    if (own.isEmpty()) {
        EXPECT_EQ(text, QString());
        return;
    }
    // The argument text has no program in front, and the splitter always takes the first item as
    // one, so "x" fills that place.
    ASSERT_TRUE(TxWin::SplitCommandLine(QStringLiteral("x ") + text, program, args));
    EXPECT_EQ(args, own);
}

TEST_F(ServiceTest, StatesComeFromTheUnitsLoadAndActiveStates)
{
    struct Case {
        QByteArray show;
        int state;
    };
    // An active or reloading unit gives 4, the one state that counts as running; inactive and
    // failed both give 1, activating 2 and deactivating 3. A unit that is not found and an empty
    // answer both give 0.
    const Case cases[] = {
        {"LoadState=loaded\nActiveState=active\n", 4},
        {"LoadState=loaded\nActiveState=reloading\n", 4},
        {"LoadState=loaded\nActiveState=inactive\n", 1},
        {"LoadState=loaded\nActiveState=failed\n", 1},
        {"LoadState=loaded\nActiveState=activating\n", 2},
        {"LoadState=loaded\nActiveState=deactivating\n", 3},
        {"LoadState=not-found\nActiveState=inactive\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        // The same unit name gets a new answer in every round, so a state remembered from an
        // earlier query would fail here.
        fake.ShowOutput[QStringLiteral("cups")] = c.show;
        EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("cups")), c.state) << c.show.toStdString();
        EXPECT_EQ(TxWin::WinSvc_ServiceIsRunning(QStringLiteral("cups")), c.state == 4);
    }
    EXPECT_EQ(fake.Calls.last(),
        (QStringList {QStringLiteral("systemctl"), QStringLiteral("show"),
            QStringLiteral("--property=LoadState"), QStringLiteral("--property=ActiveState"),
            QStringLiteral("cups")}));

    // A name that could pass for an option never reaches systemctl.
    fake.Calls.clear();
    EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("--all")), 0);
    EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("a b")), 0);
    EXPECT_FALSE(TxWin::WinSvc_StartService(QStringLiteral("-x")));
    // Refusing the names is not enough: no command at all may have been recorded.
    EXPECT_TRUE(fake.Calls.isEmpty());
}

TEST_F(ServiceTest, TheDatabaseServerMapsToTheFirstLoadedUnit)
{
    // Only this unit is known to the fake and any other is reported as not found, so the lookup
    // has to pass over candidates that are not loaded.
    fake.ShowOutput[QStringLiteral("firebird")] = "LoadState=loaded\nActiveState=active\n";
    EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("FirebirdServerDefaultInstance")), 4);
    EXPECT_TRUE(TxWin::WinSvc_IsExistService(QStringLiteral("FirebirdServerDefaultInstance")));

    fake.Calls.clear();
    EXPECT_TRUE(TxWin::WinSvc_StartService(QStringLiteral("FirebirdServerDefaultInstance")));
    // With --no-block systemctl queues the job and returns, so true means that the start was
    // accepted, not that the service is up.
    EXPECT_EQ(fake.Calls.last(),
        (QStringList {QStringLiteral("systemctl"), QStringLiteral("start"), QStringLiteral("--no-block"),
            QStringLiteral("firebird")}));
    fake.StartExitCode = 5; // unit not found
    EXPECT_FALSE(TxWin::WinSvc_StartService(QStringLiteral("FirebirdServerDefaultInstance")));

    fake.Calls.clear();
    EXPECT_TRUE(TxWin::WinSvc_StopService(QStringLiteral("FirebirdServerDefaultInstance")));
    // Skips the program name and compares only the verb and its option.
    EXPECT_EQ(
        fake.Calls.last().mid(1, 2), (QStringList {QStringLiteral("stop"), QStringLiteral("--no-block")}));

    // None loaded: the first candidate is used and the service does not exist.
    fake.ShowOutput.clear();
    EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("FirebirdServerDefaultInstance")), 0);
    EXPECT_FALSE(TxWin::WinSvc_IsExistService(QStringLiteral("FirebirdServerDefaultInstance")));

    // The name map is static and not reset by the fixture, so the entry is removed again at the
    // end with an empty list.
    TxWin::SetServiceUnitNames(QStringLiteral("MyDb"), {QStringLiteral("mydb")});
    fake.ShowOutput[QStringLiteral("mydb")] = "LoadState=loaded\nActiveState=inactive\n";
    EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("mydb")), 1); // names map ignoring case
    TxWin::SetServiceUnitNames(QStringLiteral("MyDb"), {});
}

TEST_F(ServiceTest, CommandLineAndProgramOfAService)
{
    // systemctl packs path, arguments and status into one braced record. The command line is the
    // argv[] part up to the next " ;", and the program is the first item of it.
    fake.ShowOutput[QStringLiteral("fb")]
        = "ExecStart={ path=/usr/sbin/fbguard ; argv[]=/usr/sbin/fbguard -daemon -forever ; "
          "ignore_errors=no ; start_time=[n/a] ; pid=0 ; code=(null) ; status=0/0 }\n";
    EXPECT_EQ(TxWin::WinSvc_GetServiceCommandLine(QStringLiteral("fb")),
        QStringLiteral("/usr/sbin/fbguard -daemon -forever"));
    EXPECT_EQ(TxWin::WinSvc_GetServiceExeName(QStringLiteral("fb")), QStringLiteral("/usr/sbin/fbguard"));

    // A program path with a blank: cutting at the first blank would give "/opt/a" instead of the
    // whole path.
    fake.ShowOutput[QStringLiteral("q")]
        = "ExecStart={ path=/opt/a b/x ; argv[]=\"/opt/a b/x\" -s ; ignore_errors=no }\n";
    EXPECT_EQ(TxWin::WinSvc_GetServiceExeName(QStringLiteral("q")), QStringLiteral("/opt/a b/x"));

    fake.ShowOutput[QStringLiteral("one")]
        = "ExecStart={ path=/bin/one ; argv[]=/bin/one ; ignore_errors=no }\n";
    EXPECT_EQ(TxWin::WinSvc_GetServiceExeName(QStringLiteral("one")), QStringLiteral("/bin/one"));

    // A unit without a start command gives empty strings, not an error.
    fake.ShowOutput[QStringLiteral("none")] = "ExecStart=\n";
    EXPECT_EQ(TxWin::WinSvc_GetServiceCommandLine(QStringLiteral("none")), QString());
    EXPECT_EQ(TxWin::WinSvc_GetServiceExeName(QStringLiteral("none")), QString());
}

TEST(TxWinServiceManager, AnUnreachableManagerGivesTheNeutralAnswers)
{
    // A default-constructed result carries no successful run and no output. Queries must then give
    // 0 or an empty string, and start and stop must report failure. This test has no fixture, so
    // it removes the runner itself.
    TxWin::SetServiceCommandRunner([](const QString&, const QStringList&) { return TProcessRunResult {}; });
    EXPECT_EQ(TxWin::WinSvc_GetServiceState(QStringLiteral("FirebirdServerDefaultInstance")), 0);
    EXPECT_FALSE(TxWin::WinSvc_StartService(QStringLiteral("FirebirdServerDefaultInstance")));
    EXPECT_FALSE(TxWin::WinSvc_StopService(QStringLiteral("x")));
    EXPECT_EQ(TxWin::WinSvc_GetServiceCommandLine(QStringLiteral("x")), QString());
    TxWin::SetServiceCommandRunner({});
}

TEST_F(MutexTest, ASecondHolderInThisProcessIsRefusedUntilTheFirstLetsGo)
{
    const QString name = UniqueLockName();
    EXPECT_FALSE(TxWin::ExistsMutex(name));
    // Asking whether the lock exists must not leave it taken, or this call would fail.
    const quintptr first = TxWin::CreateMutex(name);
    ASSERT_NE(first, 0u);
    EXPECT_TRUE(TxWin::ExistsMutex(name));
    // A handle of 0 means refused. It applies within one process too, so the lock can't be taken
    // twice by the same program.
    EXPECT_EQ(TxWin::CreateMutex(name), 0u);

    EXPECT_TRUE(TxWin::DestroyMutex(first));
    // A handle is good for one release; a used one and 0 are both turned down without harm.
    EXPECT_FALSE(TxWin::DestroyMutex(first));
    EXPECT_FALSE(TxWin::DestroyMutex(0));
    EXPECT_FALSE(TxWin::ExistsMutex(name));
    const quintptr again = TxWin::CreateMutex(name);
    EXPECT_NE(again, 0u);
    EXPECT_TRUE(TxWin::DestroyMutex(again));

    // Names differing only in case are different names.
    const quintptr lower = TxWin::CreateMutex(name.toLower());
    const quintptr upper = TxWin::CreateMutex(name.toUpper());
    EXPECT_NE(lower, 0u);
    EXPECT_NE(upper, 0u);
    TxWin::DestroyMutex(lower);
    TxWin::DestroyMutex(upper);
}

TEST_F(MutexTest, AnotherProcessIsRefusedWhileWeHoldIt)
{
    const QString name = UniqueLockName();
    const quintptr held = TxWin::CreateMutex(name);
    ASSERT_NE(held, 0u);

    std::unique_ptr<QProcess> refused(Probe(name, QStringLiteral("probe")));
    // Exactly 0 is expected: the probe ran and was refused. A probe that printed nothing gives -1
    // and fails the check.
    EXPECT_EQ(ReadProbeHandle(*refused), 0);
    // Lets the child exit by itself; destroying a QProcess that is still running kills the child.
    refused->waitForFinished(30000);

    ASSERT_TRUE(TxWin::DestroyMutex(held));
    std::unique_ptr<QProcess> granted(Probe(name, QStringLiteral("probe")));
    EXPECT_GT(ReadProbeHandle(*granted), 0);
    granted->waitForFinished(30000);
}

TEST_F(MutexTest, TheLockEndsWithTheProcessThatHeldIt)
{
    const QString name = UniqueLockName();
    std::unique_ptr<QProcess> holder(Probe(name, QStringLiteral("hold")));
    // Waiting for the printed handle guarantees that the probe has the lock before this process
    // tests it. Should the check fail, the unique_ptr still ends the waiting child.
    ASSERT_GT(ReadProbeHandle(*holder), 0);
    EXPECT_TRUE(TxWin::ExistsMutex(name));
    EXPECT_EQ(TxWin::CreateMutex(name), 0u);

    // The holder is killed: no clean-up of its own, the lock still goes.
    holder->kill();
    // kill() only sends the signal. The lock is gone once the process has really ended, so
    // checking earlier could still find it held.
    ASSERT_TRUE(holder->waitForFinished(30000));
    EXPECT_FALSE(TxWin::ExistsMutex(name));
    const quintptr mine = TxWin::CreateMutex(name);
    EXPECT_NE(mine, 0u);
    TxWin::DestroyMutex(mine);
}

// Without a runtime folder the locks go to a folder of this user that
// nobody else may enter, never to a fixed name in the shared temp folder.
TEST(TxWinLockFolder, FallbackIsAPrivateFolderOfTheUser)
{
    QTemporaryDir base;
    const QString folder = TxWin::PrivateLockFolder(base.path());
    // The name carries the effective user id, so users sharing one temp folder do not collide.
    ASSERT_EQ(folder, base.filePath(QStringLiteral("pp-locks-%1").arg(::geteuid())));
    struct stat st { };
    // lstat looks at the entry itself and does not follow a link, so a link in this place could
    // not pass for the folder.
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: full access for the owner,
    // none for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A folder left open to others is closed again; a link planted in its
    // place is not used.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    EXPECT_EQ(TxWin::PrivateLockFolder(base.path()), folder);
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    QTemporaryDir planted;
    QTemporaryDir other;
    // The link leads to a real directory owned by this user, so only a check of the entry itself
    // can tell the difference. An empty result means that there is no folder to use.
    ASSERT_TRUE(QFile::link(other.path(), planted.filePath(QStringLiteral("pp-locks-%1").arg(::geteuid()))));
    EXPECT_TRUE(TxWin::PrivateLockFolder(planted.path()).isEmpty());
    EXPECT_TRUE(TxWin::PrivateLockFolder(QString()).isEmpty());
}

TEST(TxWinMachine, FactsAndTheOperationsThatAreNotDone)
{
    // Decided by the processor the host runs on, not by how the program was built: "x86_64" and
    // "arm64" both contain "64".
    EXPECT_EQ(TxWin::IsWin64(), QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")));
    EXPECT_NE(TxWin::IsWin64(), TxWin::IsWin32());
    // A build with 8-byte pointers can't be a 32-bit program on a 64-bit system; a 32-bit build
    // passes with either answer.
    EXPECT_FALSE(TxWin::IsWOW64() && QT_POINTER_SIZE == 8);
    EXPECT_EQ(TxWin::GetComputerName(), QSysInfo::machineHostName().trimmed());

    // Starting at -1 shows that the width and height were really filled in. The refresh rate is
    // not checked.
    int w = -1, h = -1, hz = -1;
    ASSERT_TRUE(TxWin::GetDisplayPels(w, h, hz));
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    // The display mode can be read but not changed, so the request is refused.
    EXPECT_FALSE(TxWin::SetDisplayPels(800, 600, 60));

    EXPECT_FALSE(TxWin::ApplyShutdownTaken());
    // The one request in this group that is granted; the others report false, and callers have to
    // cope with that.
    EXPECT_TRUE(TxWin::ApplyKillPrivilege());
    EXPECT_FALSE(TxWin::ApplyDebugPrivilege(1));
    EXPECT_FALSE(TxWin::ExplorerIsRunning());
    EXPECT_FALSE(TxWin::DragOneFileToWnd(QStringLiteral("/etc/hostname"), 1));
    EXPECT_FALSE(TxWin::OpenDeviceMgr_LocateDeviceGroup(QStringLiteral("端口")));
}

} // namespace processtest_detail
