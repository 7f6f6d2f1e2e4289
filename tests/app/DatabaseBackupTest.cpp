// Database backups: names, drives, thinning and the consistent copy of a
// database in use.

#include "app/DatabaseBackup.h"
#include "app/App.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/ServerDatabase.h"
#include "support/TempFbDatabase.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

namespace databasebackuptest {

TDateTime At(int y, int mo, int d, int h, int mi, int s)
{
    TDateTime out = 0;
    dtv::TryEncodeDateTime(y, mo, d, h, mi, s, 0, out);
    return out;
}

int CountRows(const fb::ConnectParams& AParams)
{
    fb::Connection c;
    c.attach(AParams);
    fb::Transaction t(c);
    t.start();
    fb::Statement s(t, QStringLiteral("select count(*) from t_Rows"));
    s.open();
    s.fetch();
    return s.value(0).toInt();
}

class DatabaseBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TxPath::SetDriveMountPoint(QLatin1Char('E'), m_dir.filePath(QStringLiteral("e")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("e")));
        SoftwareSlot() = &m_software;
        AppSlot() = &m_app;
        SysSlot() = &m_sys;
        m_app.fdbFilePath = m_dir.filePath(QStringLiteral("data.fdb"));
        TDatabaseBackupProcedure::SetClock([] { return At(2023, 12, 27, 18, 5, 33); });
        TDatabaseBackupProcedure::SetCopier([this](const QString& ASource, const QString& ATarget) {
            m_copies << ATarget;
            return QFile::copy(ASource, ATarget);
        });
        QFile f(m_app.fdbFilePath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("db");
    }
    void TearDown() override
    {
        TDatabaseBackupProcedure::SetClock({});
        TDatabaseBackupProcedure::SetCopier({});
        TxPath::ResetDriveMountPoints();
        SoftwareSlot() = nullptr;
        AppSlot() = nullptr;
        SysSlot() = nullptr;
    }
    TSettingField_Backup& Backup() { return *m_sys.Setting()->Backup; }

    QTemporaryDir m_dir;
    TSoftware m_software;
    TApp m_app;
    TSys m_sys;
    QStringList m_copies;
};

TEST_F(DatabaseBackupTest, ExitBackupNamesTheDayAndTimeOfCopying)
{
    Backup().ExitingBackupUsed = true;
    Backup().ExitingBackupDisk1 = QStringLiteral("E:");
    Backup().ExitingBackupDisk2 = QStringLiteral("e:");
    // The time passed in does not name the file: the moment of copying does.
    EXPECT_TRUE(
        TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), At(2020, 1, 1, 0, 0, 0)));
    const QString expected = m_dir.filePath(QStringLiteral("e"))
        + QStringLiteral("/我的数据库备份/岚杉(%1)数据库备份/%2/2023年12月27日/18时05分33秒 退出备份.bak")
              .arg(m_software.GetSoftwareName_NoLanshan(), TDatabaseBackupProcedure::DatabaseIdentity());
    // The same drive twice copies once.
    ASSERT_EQ(m_copies, QStringList {expected});
    EXPECT_TRUE(QFileInfo(expected).isFile());

    // Switched off or without drives: nothing.
    m_copies.clear();
    Backup().ExitingBackupUsed = false;
    EXPECT_FALSE(TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), 0));
    Backup().TimerBackupUsed = true;
    EXPECT_FALSE(TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份"), 0));
    // A drive that names no place fails without a copy, and says why.
    Backup().TimerBackupDisk1 = QStringLiteral("Q:");
    EXPECT_FALSE(TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份"), 0));
    EXPECT_TRUE(m_copies.isEmpty());
    EXPECT_TRUE(TDatabaseBackupProcedure::LastFailure().startsWith(QStringLiteral("备份失败：Q:（该盘符")))
        << TDatabaseBackupProcedure::LastFailure().toStdString();

    EXPECT_EQ(TDatabaseBackupProcedure::DistinctDisks(QStringLiteral(""), QStringLiteral("F:")),
        QStringList {QStringLiteral("F:")});
}

// The exit backup's two folders are compared as the file system names them:
// folders that differ only in letter case are two places and each gets its
// copy; a link to the first folder, or the first folder written again, is one.
TEST_F(DatabaseBackupTest, ExitBackupGoesToEachOfTwoFoldersTheFileSystemTellsApart)
{
    const QString usb1 = m_dir.filePath(QStringLiteral("media/usb1"));
    const QString USB1 = m_dir.filePath(QStringLiteral("media/USB1"));
    const QString link = m_dir.filePath(QStringLiteral("media/link"));
    ASSERT_TRUE(QDir().mkpath(usb1));
    ASSERT_TRUE(QDir().mkpath(USB1));
    ASSERT_TRUE(QFile::link(usb1, link));
    const struct {
        QString Disk2;
        int Copies;
    } cases[] = {
        {USB1, 2},
        {link, 1},
        {usb1 + QStringLiteral("/"), 1},
        {QStringLiteral("E:"), 2},
    };
    Backup().ExitingBackupUsed = true;
    Backup().ExitingBackupDisk1 = usb1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Disk2.toStdString());
        m_copies.clear();
        Backup().ExitingBackupDisk2 = c.Disk2;
        EXPECT_TRUE(TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), 0));
        ASSERT_EQ(m_copies.size(), c.Copies) << m_copies.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_copies[0].startsWith(usb1 + QStringLiteral("/"))) << m_copies[0].toStdString();
        for (const QString& copy : std::as_const(m_copies))
            EXPECT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();
        if (c.Copies == 2) {
            EXPECT_FALSE(m_copies[1].startsWith(usb1 + QStringLiteral("/"))) << m_copies[1].toStdString();
        }
        for (const QString& copy : std::as_const(m_copies))
            QFile::remove(copy);
    }
}

// The settings name folders: a timed backup writes into the one chosen; one
// that cannot be written says so each time, and counts the failures in a row.
TEST_F(DatabaseBackupTest, ATimedBackupGoesToTheChosenFolderOrSaysWhyNot)
{
    const QString usb = m_dir.filePath(QStringLiteral("media/U盘"));
    ASSERT_TRUE(QDir().mkpath(usb));
    Backup().TimerBackupUsed = true;
    Backup().TimerBackupDisk1 = QDir::toNativeSeparators(usb);
    ASSERT_TRUE(TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份"), 0));
    ASSERT_EQ(m_copies.size(), 1);
    EXPECT_TRUE(m_copies[0].startsWith(usb + QStringLiteral("/我的数据库备份/")))
        << m_copies[0].toStdString();
    EXPECT_TRUE(QFileInfo(m_copies[0]).isFile());
    EXPECT_EQ(TDatabaseBackupProcedure::LastFailure(), QString());
    EXPECT_EQ(TDatabaseBackupProcedure::CheckWritable(usb), QString());

    // A folder below a file cannot be made, whoever runs the program.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString bad = m_dir.filePath(QStringLiteral("file/backups"));
    EXPECT_EQ(TDatabaseBackupProcedure::CheckWritable(bad), QStringLiteral("无法写入该文件夹"));
    Backup().TimerBackupDisk1 = bad;
    for (int i = 1; i <= 3; ++i) {
        EXPECT_FALSE(TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份"), 0));
        EXPECT_EQ(TDatabaseBackupProcedure::TimedFailuresInARow(), i);
    }
    EXPECT_TRUE(TDatabaseBackupProcedure::LastFailure().contains(QStringLiteral("无法创建备份目录")))
        << TDatabaseBackupProcedure::LastFailure().toStdString();
    EXPECT_EQ(m_copies.size(), 1);
    Backup().TimerBackupDisk1 = usb;
    TDatabaseBackupProcedure::SetClock([] { return At(2023, 12, 27, 20, 0, 0); });
    EXPECT_TRUE(TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份"), 0));
    EXPECT_EQ(TDatabaseBackupProcedure::TimedFailuresInARow(), 0);
}

// Two program folders of one user back up into one folder: each keeps its
// own copy of the day, and thinning touches only its own day folders.
TEST_F(DatabaseBackupTest, TwoProgramFoldersKeepTheirOwnExitBackups)
{
    Backup().ExitingBackupUsed = true;
    Backup().ExitingBackupDisk1 = QStringLiteral("E:");
    const QString first = m_app.fdbFilePath;
    const QString second = m_dir.filePath(QStringLiteral("另一个软件/data.fdb"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(second).absolutePath()));
    ASSERT_TRUE(QFile::copy(first, second));
    QStringList folders;
    for (const QString& program : {first, second}) {
        m_app.fdbFilePath = program;
        folders << TDatabaseBackupProcedure::BackupFolderOfDisk(QStringLiteral("E:"));
        EXPECT_TRUE(TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), 0));
    }
    ASSERT_NE(folders[0], folders[1]);
    EXPECT_TRUE(folders[1].contains(QStringLiteral("/另一个软件_"))) << folders[1].toStdString();
    for (const QString& folder : folders)
        EXPECT_EQ(QDir(folder + QStringLiteral("2023年12月27日")).entryList(QDir::Files),
            QStringList {QStringLiteral("18时05分33秒 退出备份.bak")})
            << folder.toStdString();
}

// Every close keeps its own copies under their times: two closes minutes
// apart leave both; only the thinning of whole day folders removes any.
TEST_F(DatabaseBackupTest, ClosingManyTimesADayKeepsEveryCopy)
{
    TxPath::SetDriveMountPoint(QLatin1Char('D'), m_dir.filePath(QStringLiteral("e")));
    Backup().ExitingBackupUsed = true;
    Backup().ExitingBackupDisk1 = QStringLiteral("E:");
    Backup().TimerBackupUsed = true;
    Backup().TimerBackupDisk1 = QStringLiteral("E:");
    auto closeAt = [&](int ADay, int AHour, int AMinute) {
        TDatabaseBackupProcedure::SetClock([=] { return At(2023, 12, ADay, AHour, AMinute, 0); });
        EXPECT_TRUE(TDatabaseBackupProcedure::TryBackup_D_Force(QStringLiteral("退出时强制备份"), 0));
        TDatabaseBackupProcedure::SetClock([=] { return At(2023, 12, ADay, AHour, AMinute, 1); });
        EXPECT_TRUE(TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), 0));
    };
    closeAt(26, 18, 0);
    closeAt(27, 9, 0);
    closeAt(27, 9, 4);
    TDatabaseBackupProcedure::SetClock([] { return At(2023, 12, 27, 12, 0, 0); });
    EXPECT_TRUE(TDatabaseBackupProcedure::TryBackup_OnTimer(QStringLiteral("定时备份"), 0));
    const QString folder = TDatabaseBackupProcedure::BackupFolderOfDisk(QStringLiteral("E:"));
    auto files = [&](const QString& ADay) { return QDir(folder + ADay).entryList(QDir::Files, QDir::Name); };
    EXPECT_EQ(files(QStringLiteral("2023年12月27日")),
        QStringList({QStringLiteral("09时00分00秒 退出时强制备份.bak"),
            QStringLiteral("09时00分01秒 退出备份.bak"), QStringLiteral("09时04分00秒 退出时强制备份.bak"),
            QStringLiteral("09时04分01秒 退出备份.bak"), QStringLiteral("12时00分00秒 定时备份.bak")}));
    EXPECT_EQ(files(QStringLiteral("2023年12月26日")),
        QStringList({QStringLiteral("18时00分00秒 退出时强制备份.bak"),
            QStringLiteral("18时00分01秒 退出备份.bak")}));

    // The settings page names the folder the forced copies go to.
    EXPECT_EQ(TDatabaseBackupProcedure::ForcedBackupNote(),
        QStringLiteral("软件关闭时，系统会强制创建一个备份！此功能无法关闭！\n备份目录：%1")
            .arg(QDir::toNativeSeparators(folder.chopped(1))));
}

// A drive without room for the copy is not written and nothing on it is
// deleted to make room: the failure names the folder and the shortage.
TEST_F(DatabaseBackupTest, ADriveWithoutRoomKeepsItsBackupsAndSaysSo)
{
    Backup().ExitingBackupUsed = true;
    Backup().ExitingBackupDisk1 = QStringLiteral("E:");
    const QString folder = TDatabaseBackupProcedure::BackupFolderOfDisk(QStringLiteral("E:"));
    TDatabaseBackupProcedure::SetClock([] { return At(2023, 12, 27, 9, 0, 0); });
    ASSERT_TRUE(TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), 0));
    EXPECT_TRUE(TDatabaseBackupProcedure::SpaceFailures().isEmpty());

    // One byte less than the database needs.
    TxFile::SetFreeSpaceSource([](const QString&) { return qint64(1); });
    TDatabaseBackupProcedure::SetClock([] { return At(2023, 12, 27, 9, 5, 0); });
    m_copies.clear();
    EXPECT_FALSE(TDatabaseBackupProcedure::TryBackup_OnExit(QStringLiteral("退出备份"), 0));
    TxFile::SetFreeSpaceSource({});
    EXPECT_TRUE(m_copies.isEmpty());
    EXPECT_EQ(QDir(folder + QStringLiteral("2023年12月27日")).entryList(QDir::Files),
        QStringList {QStringLiteral("09时00分00秒 退出备份.bak")});
    const QString expected = QStringLiteral("备份失败：%1（磁盘空间不足：备份需要0.1MB，只剩0.0MB）")
                                 .arg(QDir::toNativeSeparators(
                                     folder + QStringLiteral("2023年12月27日/09时05分00秒 退出备份.bak")));
    EXPECT_EQ(TDatabaseBackupProcedure::LastFailure(), expected);
    EXPECT_EQ(TDatabaseBackupProcedure::SpaceFailures(), QStringList {expected});
}

TEST_F(DatabaseBackupTest, ThinningKeepsTheNewestTenAndSpacedOlderDays)
{
    const QString root = m_dir.filePath(QStringLiteral("bak/"));
    auto make = [&](const QString& AName) { QDir().mkpath(root + AName); };
    auto dayName = [](QDate d) {
        return QStringLiteral("%1年%2月%3日")
            .arg(d.year())
            .arg(d.month(), 2, 10, QLatin1Char('0'))
            .arg(d.day(), 2, 10, QLatin1Char('0'));
    };

    // 20 daily backups: only the newest 10 stay.
    const QDate first(2023, 12, 1);
    for (int i = 0; i < 20; ++i)
        make(dayName(first.addDays(i)));
    make(QStringLiteral("1899年01月01日"));
    make(QStringLiteral("备份"));
    EXPECT_TRUE(TxDataBackup::DeleteExpiredBakFiles(root, 10));
    QStringList left = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(left.size(), 12);
    EXPECT_TRUE(left.contains(QStringLiteral("1899年01月01日")));
    EXPECT_TRUE(left.contains(QStringLiteral("备份")));
    EXPECT_TRUE(left.contains(dayName(first.addDays(10))));
    EXPECT_FALSE(left.contains(dayName(first.addDays(9))));

    // Weekly backups: nothing goes.
    QDir(root).removeRecursively();
    for (int i = 0; i < 20; ++i)
        make(dayName(first.addDays(7 * i)));
    EXPECT_TRUE(TxDataBackup::DeleteExpiredBakFiles(root, 10));
    EXPECT_EQ(QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 20);

    EXPECT_FALSE(TxDataBackup::DeleteExpiredBakFiles(m_dir.filePath(QStringLiteral("none")), 10));
}

TEST(DatabaseLockedCopy, ACopyTakenWhileAnotherConnectionWritesOpens)
{
    TempFbDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    {
        fb::Connection c;
        c.attach(db.params());
        fb::Transaction t(c);
        t.start();
        fb::Statement(t, QStringLiteral("create table t_Rows (ID integer, Name varchar(40))")).execute();
        t.commit();
        t.start();
        fb::Statement ins(t, QStringLiteral("insert into t_Rows values (?, ?)"));
        for (int i = 0; i < 500; ++i) {
            ins.setInt(0, i);
            ins.setString(1, QStringLiteral("第%1行").arg(i));
            ins.execute();
        }
        t.commit();
    }
    std::atomic<bool> stop {false};
    std::atomic<int> written {0};
    std::thread writer([&] {
        fb::Connection c;
        c.attach(db.params());
        fb::Transaction t(c);
        while (!stop) {
            t.start();
            fb::Statement ins(t, QStringLiteral("insert into t_Rows values (1, 'w')"));
            ins.execute();
            t.commit();
            ++written;
        }
    });
    while (written < 20)
        std::this_thread::yield();

    TFirebirdConnectionParams params;
    params.FromLocal_UTF8(db.path());
    const QString target = db.folder() + QStringLiteral("/copy.bak");
    QString error;
    const bool ok = TFbLockedCopy::Copy(params, db.path(), target, error);
    stop = true;
    writer.join();
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".part")));

    fb::ConnectParams copy = db.params();
    copy.Database = target;
    const int rows = CountRows(copy);
    EXPECT_GE(rows, 520);
    EXPECT_LE(rows, 500 + written.load());
    // The database itself goes on normally (the backup lock ended).
    EXPECT_EQ(CountRows(db.params()), 500 + written.load());

    // No database file: refused, nothing left behind.
    QFile junk(db.folder() + QStringLiteral("/junk.fdb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));
    junk.close();
    EXPECT_FALSE(TFbLockedCopy::MarkCopyAsNormal(junk.fileName(), error));
}

void Exec(fb::Connection& AConnection, const QString& ASql)
{
    fb::Transaction t(AConnection);
    t.start();
    fb::Statement(t, ASql).execute();
    t.commit();
}

// The program side of the crash below, run as a child process: takes the
// backup lock, commits rows (they go to the side file), leaves a partial
// copy, says so and waits to be killed. It reaches the database through
// the private server, as a process killed inside the embedded engine could
// leave the engine's shared memory locked for every other process.
TEST(DatabaseBackupCrashChild, HoldsTheBackupLockUntilKilled)
{
    const QString database = qEnvironmentVariable("PP_BACKUP_CHILD_DB");
    if (database.isEmpty())
        GTEST_SKIP() << "started by DatabaseLockedCopy.AKillBetweenBeginAndEndBackupIsRecovered";
    fb::ConnectParams params;
    params.Database = database;
    params.Password = qEnvironmentVariable("PP_BACKUP_CHILD_PASSWORD");
    fb::Connection c;
    c.attach(params);
    Exec(c, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
    for (int i = 0; i < 100; ++i)
        Exec(c, QStringLiteral("insert into t_Rows values (%1, 'during')").arg(1000 + i));
    QFile part(qEnvironmentVariable("PP_BACKUP_CHILD_PART"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(QByteArray(4096, 'p'));
    part.close();
    std::fputs("HOLDING\n", stdout);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// kill -9 between BEGIN BACKUP and END BACKUP: the database stays locked
// with its side file, and every later backup failed ("already in the
// physical backup mode"). The lock is ended (the rows written meanwhile
// merge back), the partial copy removed, and the next backup succeeds.
TEST(DatabaseLockedCopy, AKillBetweenBeginAndEndBackupIsRecovered)
{
    ServerDatabase db;
    ASSERT_TRUE(db.start()) << db.errorString().toStdString();
    QString error;
    ASSERT_TRUE(db.execute({QStringLiteral("create table t_Rows (ID integer, Name varchar(40))")}, error))
        << error.toStdString();
    ASSERT_TRUE(db.execute({QStringLiteral("insert into t_Rows values (1, 'before')")}, error));
    QTemporaryDir dir;
    const QString backupFolder = dir.filePath(QStringLiteral("备份/"));
    const QString dayFolder = backupFolder + QStringLiteral("2026年12月14日/");
    ASSERT_TRUE(QDir().mkpath(dayFolder));
    const QString part = dayFolder + QStringLiteral("10时00分00秒 退出备份.bak.part");
    const QString earlier = dayFolder + QStringLiteral("09时00分00秒 退出备份.bak");
    QFile(earlier).open(QIODevice::WriteOnly);
    const QString delta = db.path() + QStringLiteral(".delta");

    QTemporaryDir childLocks;
    ASSERT_TRUE(childLocks.isValid());
    const auto killDuringBackup = [&] {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PP_BACKUP_CHILD_DB"), db.params().Database);
        env.insert(QStringLiteral("PP_BACKUP_CHILD_PASSWORD"), db.params().Password);
        env.insert(QStringLiteral("PP_BACKUP_CHILD_PART"), part);
        // The client library keeps process-shared locks of its own; a child
        // killed while holding one must not leave them locked for this
        // process and the other tests, so it gets a lock folder of its own.
        env.insert(QStringLiteral("FIREBIRD_LOCK"), childLocks.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DatabaseBackupCrashChild.*")});
        QByteArray out;
        while (!out.contains("HOLDING") && child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        child.kill();
        child.waitForFinished();
        ASSERT_TRUE(out.contains("HOLDING")) << out.constData() << child.readAllStandardError().constData();
        ASSERT_TRUE(QFileInfo::exists(delta));
        ASSERT_TRUE(QFileInfo::exists(part));
    };
    TFirebirdConnectionParams params;
    params.FromRemote(QStringLiteral("127.0.0.1"), db.server().port(), db.path(), db.server().user(),
        db.server().password(), QStringLiteral("UTF8"));

    killDuringBackup();
    EXPECT_TRUE(TFbLockedCopy::EndLeftBackupMode(params, error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(delta));
    EXPECT_EQ(CountRows(db.params()), 101);
    EXPECT_FALSE(TFbLockedCopy::EndLeftBackupMode(params, error));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(TDatabaseBackupProcedure::RemovePartialCopies(backupFolder), 1);
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_TRUE(QFileInfo::exists(earlier));

    // Killed again: the next copy itself ends the lock first.
    killDuringBackup();
    const QString target = dayFolder + QStringLiteral("11时00分00秒 退出备份.bak");
    ASSERT_TRUE(TFbLockedCopy::Copy(params, db.path(), target, error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(delta));
    EXPECT_EQ(CountRows(db.params()), 201);
    fb::ConnectParams copy;
    copy.Database = target;
    EXPECT_EQ(CountRows(copy), 201);
}

} // namespace databasebackuptest
