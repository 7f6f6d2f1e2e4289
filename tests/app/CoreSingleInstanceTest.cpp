// One running program per program folder: the folder code, the lock, and
// the real program started twice from one folder and once from another.

#include "app/SingleInstance.h"
#include "utils/system/xWin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace coresingleinstancetest {

TEST(CoreSingleInstanceTest, MutexCode)
{
    const struct {
        const char* text;
        const char* code;
    } cases[] = {
        {"", "34223"}, {"a", "110505"}, // (34223 + 97 * 777 + 913) mod 99997777
        {"A", "110505"}, {"  a\t", "110505"}, {"ab", "188477"}, // 110505 + 98 * 777 + 2 * 913
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSingleInstance::MakeMutexCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.code))
            << c.text;

    const QString code = TSingleInstance::MakeMutexCode(QStringLiteral("d:\\soft\\"));
    EXPECT_EQ(TSingleInstance::MakeMutexCode(QStringLiteral("D:\\Soft\\")), code);
    EXPECT_EQ(TSingleInstance::MakeMutexCode(QStringLiteral(" D:\\Soft\\ ")), code);
    EXPECT_NE(TSingleInstance::MakeMutexCode(QStringLiteral("D:\\Soft2\\")), code);
    EXPECT_EQ(TSingleInstance::MakeMutexName(QStringLiteral("")),
        QStringLiteral("Lanshan_ParcelPrinter_500_MainExe34223"));
}

TEST(CoreSingleInstanceTest, MutexCodeStaysInRangeForLongTexts)
{
    // Long enough that 32-bit sums would overflow.
    const QString text(3000000, QChar(0xFFEE));
    bool ok = false;
    const qint64 code = TSingleInstance::MakeMutexCode(text).toLongLong(&ok);
    ASSERT_TRUE(ok);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, 99997777);
}

class CoreSingleInstanceProcessTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString runtimeDir;
    std::vector<std::unique_ptr<QProcess>> processes;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        runtimeDir = root.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtimeDir));
        QFile::setPermissions(runtimeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TxWin::SetMutexFolder(runtimeDir);
    }
    void TearDown() override
    {
        for (auto& p : processes) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
        }
        TxWin::SetMutexFolder(QString());
    }

    static QString BuiltProgram()
    {
        return QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral("../src/ParcelPrinter"));
    }

    QString CopyProgramTo(const QString& AFolderName)
    {
        const QString folder = root.filePath(AFolderName);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString target = folder + QStringLiteral("/ParcelPrinter");
        EXPECT_TRUE(QFile::copy(BuiltProgram(), target));
        return target;
    }

    // AShownMark: the file the program writes its process id to once its
    // first window is shown.
    QProcess* Start(const QString& AProgram, const QString& AShownMark = QString())
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!AShownMark.isEmpty())
            env.insert(QStringLiteral("PP_SHOWN_MARK_FILE"), AShownMark);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        // These programs are killed, maybe while the embedded database holds
        // its process-shared lock: give them a lock folder nobody else uses.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("fb-lock")));
        p->setProcessEnvironment(env);
        p->setWorkingDirectory(QFileInfo(AProgram).path());
        p->start(AProgram, {});
        EXPECT_TRUE(p->waitForStarted(20000));
        processes.push_back(std::move(p));
        return processes.back().get();
    }

    // Waits until the process showed its first window (true) or ended.
    static bool WaitForShown(QProcess* AProcess, const QString& AShownMark)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            QFile mark(AShownMark);
            if (mark.open(QIODevice::ReadOnly) && mark.readAll().toLongLong() == AProcess->processId())
                return true;
            if (AProcess->waitForFinished(50))
                return false;
        }
        return false;
    }

    // Waits until the folder's lock is held (or the process ended).
    bool WaitForLock(QProcess* AProcess, const QString& AFolder)
    {
        const QString name = TSingleInstance::MakeMutexName(AFolder);
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (TxWin::ExistsMutex(name))
                return true;
            if (AProcess->waitForFinished(50))
                return false;
        }
        return false;
    }
};

TEST_F(CoreSingleInstanceProcessTest, InProcessSecondAcquireIsRefused)
{
    const QString folder = root.filePath(QStringLiteral("inproc")) + QLatin1Char('/');
    ASSERT_TRUE(TSingleInstance::TryAcquire(folder));
    EXPECT_NE(TSingleInstance::InstanceMutexHandle(), 0u);
    EXPECT_TRUE(TxWin::ExistsMutex(TSingleInstance::MakeMutexName(folder)));
    EXPECT_FALSE(TSingleInstance::TryAcquire(folder));
    EXPECT_TRUE(TxWin::DestroyMutex(TSingleInstance::InstanceMutexHandle()));
    EXPECT_FALSE(TxWin::ExistsMutex(TSingleInstance::MakeMutexName(folder)));
}

TEST_F(CoreSingleInstanceProcessTest, OneInstancePerFolder)
{
    if (!QFileInfo::exists(BuiltProgram()))
        GTEST_SKIP() << "the program is not built beside the tests: " << BuiltProgram().toStdString();
    const QString exeA = CopyProgramTo(QStringLiteral("CopyA"));
    const QString exeB = CopyProgramTo(QStringLiteral("CopyB"));
    const QString folderA = QFileInfo(exeA).path() + QLatin1Char('/');
    const QString folderB = QFileInfo(exeB).path() + QLatin1Char('/');

    QProcess* first = Start(exeA);
    ASSERT_TRUE(WaitForLock(first, folderA)) << first->readAllStandardError().toStdString();

    // A second start from the same folder ends by itself, silently.
    QProcess* second = Start(exeA);
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(first->state(), QProcess::Running);

    // A copy in another folder runs beside it.
    QProcess* other = Start(exeB);
    ASSERT_TRUE(WaitForLock(other, folderB)) << other->readAllStandardError().toStdString();
    EXPECT_EQ(first->state(), QProcess::Running);

    // The lock goes with a killed process: the folder can start again.
    first->kill();
    ASSERT_TRUE(first->waitForFinished(10000));
    EXPECT_FALSE(TxWin::ExistsMutex(TSingleInstance::MakeMutexName(folderA)));
    QProcess* again = Start(exeA);
    EXPECT_TRUE(WaitForLock(again, folderA)) << again->readAllStandardError().toStdString();
}

// Folders whose codes agree are still other folders: "kA2" and "kB1" (same
// length and character sum) and "KA2" (another case) each run their own
// program; a second start in one of them still ends silently.
TEST_F(CoreSingleInstanceProcessTest, FoldersWithTheSameCodeRunSideBySide)
{
    if (!QFileInfo::exists(BuiltProgram()))
        GTEST_SKIP() << "the program is not built beside the tests: " << BuiltProgram().toStdString();
    const QStringList names {QStringLiteral("kA2"), QStringLiteral("kB1"), QStringLiteral("KA2")};
    QStringList folders;
    for (const QString& name : names)
        folders << root.filePath(name) + QLatin1Char('/');
    ASSERT_EQ(TSingleInstance::MakeMutexCode(folders[0]), TSingleInstance::MakeMutexCode(folders[1]));
    ASSERT_EQ(TSingleInstance::MakeMutexCode(folders[0]), TSingleInstance::MakeMutexCode(folders[2]));

    QList<QProcess*> running;
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        const QString mark = root.filePath(QStringLiteral("shown-%1").arg(i));
        QProcess* p = Start(CopyProgramTo(names[i]), mark);
        ASSERT_TRUE(WaitForShown(p, mark))
            << "ended with " << p->exitCode() << ": " << p->readAllStandardError().toStdString();
        EXPECT_TRUE(TxWin::ExistsMutex(TSingleInstance::MakeMutexName(folders[i])));
        running << p;
    }
    // Each folder's lock is its own.
    EXPECT_NE(TSingleInstance::MakeMutexName(folders[0]), TSingleInstance::MakeMutexName(folders[1]));
    EXPECT_NE(TSingleInstance::MakeMutexName(folders[0]), TSingleInstance::MakeMutexName(folders[2]));
    for (QProcess* p : std::as_const(running))
        EXPECT_EQ(p->state(), QProcess::Running);

    QProcess* second = Start(folders[1] + QStringLiteral("ParcelPrinter"));
    ASSERT_TRUE(second->waitForFinished(30000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(running[1]->state(), QProcess::Running);
}

TEST_F(CoreSingleInstanceProcessTest, ReplacerWithoutWindowEnds)
{
    if (!QFileInfo::exists(BuiltProgram()))
        GTEST_SKIP() << "the program is not built beside the tests: " << BuiltProgram().toStdString();
    const QString folder = root.filePath(QStringLiteral("Soft/_TempUpdate"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString replacer = folder + QStringLiteral("/_Main");
    ASSERT_TRUE(QFile::copy(BuiltProgram(), replacer));
    // With a master name the replacer runs its window (see FlashUpdateTest);
    // without one, or with an empty one, it ends at once.
    for (const QStringList& args : {QStringList {}, QStringList {QStringLiteral("MasterExeName=")}}) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        // These programs are killed, maybe while the embedded database holds
        // its process-shared lock: give them a lock folder nobody else uses.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), root.filePath(QStringLiteral("fb-lock")));
        p->setProcessEnvironment(env);
        p->start(replacer, args);
        ASSERT_TRUE(p->waitForFinished(30000)) << args.join(u' ').toStdString();
        EXPECT_EQ(p->exitCode(), 0);
        // It never took the normal program's lock.
        EXPECT_FALSE(TxWin::ExistsMutex(TSingleInstance::MakeMutexName(folder + QLatin1Char('/'))));
        processes.push_back(std::move(p));
    }
}

} // namespace coresingleinstancetest
