/*
 * Copies the live Firebird file into one or more backup folders and thins old day folders. The
 * TryBackup methods choose the disks and hand them to BackupToDisks, which resolves each folder,
 * clears leftovers, checks the room and calls the copier, by default TFbLockedCopy::Copy through
 * DefaultCopy. Failure texts are kept in function-local statics that the next BackupToDisks run
 * clears, while the count of timed failures outlives it. These statics carry no lock, so backups
 * are to be run one at a time. Thinning is separate: ScanDir marks folders and DeleteExpiredDirs
 * removes them.
 */
#include "app/DatabaseBackup.h"

#include "app/App.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"
#include "utils/system/xWin.h"
#include "utils/text/xDateTime.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

namespace databasebackup_detail {

// An empty function here means the real time; Now() tests for that on each call, so a clock can be
// set or cleared between backups.
std::function<TDateTime()>& Clock()
{
    static std::function<TDateTime()> clock;
    return clock;
}

TDatabaseBackupProcedure::TCopier& Copier()
{
    static TDatabaseBackupProcedure::TCopier copier;
    return copier;
}

// Holds the finished status text, not just the reason. LogFailure overwrites it, so after several
// failing disks the last one's text remains.
QString& LastFailure()
{
    static QString text;
    return text;
}

QStringList& SpaceFailures()
{
    static QStringList failures;
    return failures;
}

// Changed only by TryBackup_OnTimer; forced and exit backups leave the count as it is.
int& TimedFailures()
{
    static int count = 0;
    return count;
}

TDateTime Now()
{
    return Clock() ? Clock()() : dtv::Now();
}

// Logs the failure and keeps its one-line form for the status bar. BackupToDisks relies on the
// text being set on return, as it copies it straight into SpaceFailures.
void LogFailure(const QString& ATarget, const QString& AReason)
{
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
        QStringLiteral("数据库备份失败"), QStringLiteral("%1\r\n%2").arg(ATarget, AReason), 0);
    LastFailure() = QStringLiteral("备份失败：%1（%2）").arg(QDir::toNativeSeparators(ATarget), AReason);
}

const QString kNoSuchDrive = QStringLiteral("该盘符在本系统中没有对应的文件夹，请选择一个文件夹");

// Only the connection's parameters are used: TFbLockedCopy::Copy attaches a connection of its own
// for the backup lock. Each way to fail logs its own reason, so the caller finds LastFailure
// filled.
bool DefaultCopy(const QString& ASource, const QString& ATarget)
{
    TAnyDBConnection* connection = AnyDB().Connection();
    if (!connection) {
        LogFailure(ATarget, QStringLiteral("没有数据库连接参数"));
        return false;
    }
    QString error;
    if (!TFbLockedCopy::Copy(connection->ConnectionParams(), ASource, ATarget, error)) {
        LogFailure(ATarget, error);
        return false;
    }
    return true;
}

// Megabytes with one decimal; what is needed rounds up and what is free
// rounds down, so a shortage never reads as enough.
QString Megabytes(qint64 ABytes, bool ARoundUp)
{
    // Works in whole tenths to avoid floating point. For 1048577 bytes, rounding up gives 11
    // tenths, "1.1", and rounding down gives 10 tenths, "1.0".
    const qint64 tenths = (ABytes * 10 + (ARoundUp ? 1024 * 1024 - 1 : 0)) / (1024 * 1024);
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString TwoDigits(int AValue)
{
    return QStringLiteral("%1").arg(AValue, 2, 10, QLatin1Char('0'));
}

// Runs one statement in a transaction of its own. An fb::Error passes to the caller, and the
// commit is then not reached.
void RunSql(fb::Connection& AConnection, const QString& ASql)
{
    fb::Transaction t(AConnection);
    t.start();
    fb::Statement s(t, ASql);
    s.execute();
    t.commit();
}

// Ends the backup lock when the database is in it (state 1: locked, 2:
// merging); true when it was.
bool EndLeftBackupMode(fb::Connection& AConnection)
{
    // Stays 0, the unlocked state, when the query returns no row. The inner block ends the reading
    // transaction before ALTER DATABASE runs in another one.
    int state = 0;
    {
        fb::Transaction t(AConnection);
        t.start();
        fb::Statement s(t, QStringLiteral("select mon$backup_state from mon$database"));
        s.open();
        if (s.fetch())
            state = s.value(0).toInt();
        t.commit();
    }
    if (state == 0)
        return false;
    RunSql(AConnection, QStringLiteral("ALTER DATABASE END BACKUP"));
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(QStringLiteral("数据库备份"),
        QStringLiteral("数据库仍处于上次未完成的备份状态，已结束该状态并合并其增量文件"), 0);
    return true;
}

// Null until both the system object and its settings exist, so callers test it before reading a
// field. The object stays owned by the settings.
const TSettingField_Backup* Settings()
{
    const TSys* sys = Sys();
    return sys && sys->Setting() ? sys->Setting()->Backup : nullptr;
}

} // namespace databasebackup_detail

// --- TDatabaseBackupProcedure ---

void TDatabaseBackupProcedure::SetClock(std::function<TDateTime()> AClock)
{
    databasebackup_detail::Clock() = std::move(AClock);
}

void TDatabaseBackupProcedure::SetCopier(TCopier ACopier)
{
    databasebackup_detail::Copier() = std::move(ACopier);
}

QString TDatabaseBackupProcedure::ForcedBackupDisk()
{
    if (!TxPath::GetDriveMountPoint(QLatin1Char('D')).isEmpty())
        return QStringLiteral("D:");
    return QDir::homePath();
}

QString TDatabaseBackupProcedure::ForcedBackupNote()
{
    QString folder = BackupFolderOfDisk(ForcedBackupDisk());
    // The size test keeps a lone "/" from being chopped down to an empty text.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return QStringLiteral("软件关闭时，系统会强制创建一个备份！此功能无法关闭！\n备份目录：%1")
        .arg(QDir::toNativeSeparators(folder));
}

QString TDatabaseBackupProcedure::DiskRoot(const QString& ADisk)
{
    const QString disk = ADisk.trimmed();
    if (disk.isEmpty())
        return QString();
    // A bare drive such as "E:" gets a slash and is passed on as "E:/", the root of the drive;
    // longer texts go to ToLocalPath as they are.
    QString root
        = TxPath::ToLocalPath(disk.size() == 2 && disk.at(1) == u':' ? disk + QLatin1Char('/') : disk);
    while (root.size() > 1 && root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

QString TDatabaseBackupProcedure::BackupFolderOfDisk(const QString& ADisk)
{
    const QString root = DiskRoot(ADisk);
    if (root.isEmpty())
        return QString();
    const TSoftware* software = Software();
    QString sub = software ? software->GetConstString_BackupPath_NoDriver() : QString();
    // The configured part may use backslashes and lead with one. "\a\b" becomes "a/b/" here, so it
    // joins onto the root without doubled slashes.
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (sub.startsWith(QLatin1Char('/')))
        sub.remove(0, 1);
    if (!sub.isEmpty() && !sub.endsWith(QLatin1Char('/')))
        sub += QLatin1Char('/');
    // A root of "/" already ends in the separator, hence the separate case. The identity comes
    // last, so RemovePartialCopies on this folder stays within one database's backups.
    return (root == u"/" ? root : root + QLatin1Char('/')) + sub + DatabaseIdentity() + QLatin1Char('/');
}

QString TDatabaseBackupProcedure::DatabaseIdentity()
{
    const TApp* app = App();
    const QString path = app && !app->fdbFilePath.isEmpty() ? QFileInfo(app->fdbFilePath).absoluteFilePath()
                                                            : QCoreApplication::applicationDirPath();
    // The name of the folder holding the file: "/home/u/shop/data.fdb" gives "shop". It makes the
    // backup folder recognisable to people, while the hash below does the telling apart.
    QString folder = QFileInfo(QFileInfo(path).absolutePath()).fileName();
    // Only what every file system takes in a name.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s]"));
    folder.replace(unsafe, QStringLiteral("_"));
    if (folder.isEmpty())
        folder = QStringLiteral("data");
    // Hashes the whole path, so two databases in folders of the same name get different codes.
    // With the name cut to 40 characters the result has at most 49. Changing the hash, its length
    // or the cut would send new backups to another folder than the existing ones.
    const QByteArray code = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    return folder.left(40) + QLatin1Char('_') + QString::fromLatin1(code);
}

QString TDatabaseBackupProcedure::CheckWritable(const QString& ADisk)
{
    const QString folder = BackupFolderOfDisk(ADisk);
    if (folder.isEmpty())
        return databasebackup_detail::kNoSuchDrive;
    // The nearest existing folder on the way must take a new folder.
    QFileInfo existing(folder);
    // Climbs one parent at a time, as the backup folder may not have been created yet. At the root
    // a path equals its own parent, which ends the loop even when nothing on the way exists.
    while (!existing.exists() && existing.absoluteFilePath() != existing.absolutePath())
        existing = QFileInfo(existing.absolutePath());
    if (!existing.isDir() || !existing.isWritable())
        return QStringLiteral("无法写入该文件夹");
    return QString();
}

QString TDatabaseBackupProcedure::LastFailure()
{
    return databasebackup_detail::LastFailure();
}

QStringList TDatabaseBackupProcedure::SpaceFailures()
{
    return databasebackup_detail::SpaceFailures();
}

int TDatabaseBackupProcedure::TimedFailuresInARow()
{
    return databasebackup_detail::TimedFailures();
}

// Every number is zero-padded, so the names sort in time order, which ScanDir depends on. 5 March
// 2024, 14:07:09, with "x" gives "2024年03月05日/14时07分09秒 x.bak". Milliseconds are dropped, so two
// backups within one second with the same description share a path.
QString TDatabaseBackupProcedure::MakeBackupFilePath(
    const QString& ABackupFolder, TDateTime AWhen, const QString& ABackupDesc)
{
    using databasebackup_detail::TwoDigits;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    dtv::DecodeDateTime(AWhen, year, month, day, hour, minute, second, msec);
    QString folder = ABackupFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // The description goes in with the other values in one arg call, so a "%1" inside it is not
    // taken for a place to fill.
    return folder
        + QStringLiteral("%1年%2月%3日/")
              .arg(year, 4, 10, QLatin1Char('0'))
              .arg(TwoDigits(month), TwoDigits(day))
        + QStringLiteral("%1时%2分%3秒 %4.bak")
              .arg(TwoDigits(hour), TwoDigits(minute), TwoDigits(second), ABackupDesc);
}

QStringList TDatabaseBackupProcedure::DistinctDisks(const QString& ADisk1, const QString& ADisk2)
{
    QStringList disks;
    const QString d1 = ADisk1.trimmed();
    const QString d2 = ADisk2.trimmed();
    if (!d1.isEmpty())
        disks << d1;
    if (d2.isEmpty())
        return disks;
    // One place named twice is copied to once. The places are compared as the
    // file system names them: a drive letter in either case is one drive, but
    // "usb1" and "USB1" are two folders; a link and its target are one.
    const auto place = [](const QString& ADisk) {
        const QString root = DiskRoot(ADisk);
        // Returning the text itself keeps two different unmapped drives apart, so each gets its
        // own failure in BackupToDisks.
        if (root.isEmpty()) // names no place: told when its copy fails
            return ADisk;
        const QFileInfo fi(root);
        const QString canonical = fi.canonicalFilePath();
        // canonicalFilePath is empty for a path that does not exist, such as an unplugged medium.
        // The cleaned absolute path then stands in, so that two missing folders do not compare
        // equal as empty texts.
        return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
    };
    if (d1.isEmpty() || place(d1) != place(d2))
        disks << d2;
    return disks;
}

void TDatabaseBackupProcedure::RecoverInterruptedBackup()
{
    if (TAnyDBConnection* connection = AnyDB().Connection()) {
        QString error;
        // False with an empty error only means that no lock was left; a message is logged just
        // when the state could not be read or the lock could not be ended.
        if (!TFbLockedCopy::EndLeftBackupMode(connection->ConnectionParams(), error) && !error.isEmpty())
            TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
                QStringLiteral("数据库备份"), QStringLiteral("无法检查数据库的备份状态：%1").arg(error), 0);
    }
    QStringList disks {ForcedBackupDisk()};
    if (const TSettingField_Backup* b = databasebackup_detail::Settings())
        disks << b->ExitingBackupDisk1 << b->ExitingBackupDisk2 << b->TimerBackupDisk1 << b->TimerBackupDisk2;
    // Compares the texts only, so one folder written in two ways is scanned twice, and the second
    // pass finds nothing left. Empty settings give an empty folder and are skipped below.
    disks.removeDuplicates();
    for (const QString& disk : std::as_const(disks)) {
        const QString folder = BackupFolderOfDisk(disk);
        if (!folder.isEmpty())
            RemovePartialCopies(folder);
    }
}

int TDatabaseBackupProcedure::RemovePartialCopies(const QString& ABackupFolder)
{
    if (ABackupFolder.isEmpty() || !QFileInfo(ABackupFolder).isDir())
        return 0;
    int removed = 0;
    // The pattern has to match what TFbLockedCopy::Copy writes: the ".bak" target with ".part"
    // added. Subdirectories are needed because the copies lie in day folders.
    QDirIterator it(ABackupFolder, {QStringLiteral("*.bak.part")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (QFile::remove(path)) {
            ++removed;
            TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
                QStringLiteral("数据库备份"), QStringLiteral("删除了未完成的备份文件：%1").arg(path), 0);
        }
    }
    return removed;
}

// Works through the disks one after the other; a failure on one is recorded and the next is still
// tried, so a missing medium does not cost the other copy.
bool TDatabaseBackupProcedure::BackupToDisks(const QStringList& ADisks, const QString& ABackupDesc)
{
    const TApp* app = App();
    // Cleared before the early return too, so a run without an application object or disks gives
    // false with no reason text.
    databasebackup_detail::LastFailure().clear();
    databasebackup_detail::SpaceFailures().clear();
    if (!app || ADisks.isEmpty())
        return false;
    bool all = true;
    for (const QString& disk : ADisks) {
        const QString folder = BackupFolderOfDisk(disk);
        if (folder.isEmpty()) {
            databasebackup_detail::LogFailure(disk, databasebackup_detail::kNoSuchDrive);
            all = false;
            continue;
        }
        // Done before the room is measured, so the space held by an abandoned partial copy counts
        // as free again.
        RemovePartialCopies(folder);
        // The clock is read for each disk, so the copies of one run can carry different times when
        // the first takes long.
        const QString target = MakeBackupFilePath(folder, databasebackup_detail::Now(), ABackupDesc);
        // The day folder is made first, so that the free space below is asked of a folder that
        // exists.
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            databasebackup_detail::LogFailure(target, QStringLiteral("无法创建备份目录"));
            all = false;
            continue;
        }
        // A full copy needs the database's size free; old backups are the
        // shop's to remove, never ours to delete silently.
        const qint64 needed = QFileInfo(app->fdbFilePath).size();
        const qint64 available = TxFile::AvailableBytes(folder);
        // A negative value is taken as "unknown" and does not stop the backup; the copy is tried
        // and reports its own failure.
        if (available >= 0 && available < needed) {
            databasebackup_detail::LogFailure(target,
                QStringLiteral("磁盘空间不足：备份需要%1MB，只剩%2MB")
                    .arg(databasebackup_detail::Megabytes(needed, true),
                        databasebackup_detail::Megabytes(available, false)));
            databasebackup_detail::SpaceFailures() << databasebackup_detail::LastFailure();
            all = false;
            continue;
        }
        // An empty function selects the locked copy; a set one receives the same two paths and
        // decides success by its return value.
        const auto& copier = databasebackup_detail::Copier();
        const bool ok = copier ? copier(app->fdbFilePath, target)
                               : databasebackup_detail::DefaultCopy(app->fdbFilePath, target);
        if (!ok && databasebackup_detail::LastFailure().isEmpty())
            databasebackup_detail::LogFailure(target, QStringLiteral("无法写入备份文件"));
        all = all && ok;
    }
    return all;
}

// The time argument is unnamed and unused in all three TryBackup methods; the file is named from
// Now() at the moment of copying.
bool TDatabaseBackupProcedure::TryBackup_D_Force(const QString& ABackupDesc, TDateTime)
{
    return BackupToDisks({ForcedBackupDisk()}, ABackupDesc);
}

// When the settings are missing or this backup is switched off, it returns before BackupToDisks,
// so false then comes with whatever LastFailure held before.
bool TDatabaseBackupProcedure::TryBackup_OnExit(const QString& ABackupDesc, TDateTime)
{
    const TSettingField_Backup* b = databasebackup_detail::Settings();
    if (!b || !b->ExitingBackupUsed)
        return false;
    return BackupToDisks(DistinctDisks(b->ExitingBackupDisk1, b->ExitingBackupDisk2), ABackupDesc);
}

bool TDatabaseBackupProcedure::TryBackup_OnTimer(const QString& ABackupDesc, TDateTime)
{
    const TSettingField_Backup* b = databasebackup_detail::Settings();
    if (!b || !b->TimerBackupUsed)
        return false;
    const QStringList disks = DistinctDisks(b->TimerBackupDisk1, b->TimerBackupDisk2);
    // Switched on without a folder counts as a failed backup, so it is logged and adds to the run
    // of failures; being switched off above does neither.
    if (disks.isEmpty()) {
        databasebackup_detail::LogFailure(QStringLiteral("定时备份"), QStringLiteral("没有选择备份文件夹"));
        ++databasebackup_detail::TimedFailures();
        return false;
    }
    const bool ok = BackupToDisks(disks, ABackupDesc);
    // Two failures, a success and a failure give 1, 2, 0, 1. One failed disk out of two makes the
    // whole run a failure.
    databasebackup_detail::TimedFailures() = ok ? 0 : databasebackup_detail::TimedFailures() + 1;
    return ok;
}

bool TDatabaseBackupProcedure::OpenFolder_ByDisk(const QString& ADisk)
{
    if (ADisk.trimmed().isEmpty())
        return false;
    const QString folder = BackupFolderOfDisk(ADisk);
    // Before the first backup the database's folder does not exist yet, so the disk's root is
    // opened instead.
    const QString target = !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : DiskRoot(ADisk);
    // The file manager says where the folder is when the desktop has none;
    // a folder that is not there is said too, not a click that does nothing.
    if (!TxWin::Shell_OpenFolder(target, 1))
        TxWin::MsgBox(QStringLiteral("文件夹不存在：\r\n\r\n%1")
                          .arg(QDir::toNativeSeparators(target.isEmpty() ? ADisk.trimmed() : target)),
            QStringLiteral("查看目录"), MsgFlags::IconInformation);
    return true;
}

// --- TFbLockedCopy ---

bool TFbLockedCopy::MarkCopyAsNormal(const QString& AFilePath, QString& AError)
{
    // Header page: page type at 0 (1 = header), ODS version at 18, flags at
    // 42; the backup state is the flags' bits 0x0C00.
    QFile file(AFilePath);
    if (!file.open(QIODevice::ReadWrite)) {
        AError = file.errorString();
        return false;
    }
    // 64 bytes reach past the last field used, the flags at 42 and 43; a shorter file is turned
    // away before any offset is read.
    QByteArray head = file.read(64);
    if (head.size() < 64 || head.at(0) != 1) {
        AError = QStringLiteral("备份文件不是数据库文件");
        return false;
    }
    // The top bit is masked off before the comparison, so a stored 0x800C reads as version 12.
    const quint16 ods = qFromLittleEndian<quint16>(head.constData() + 18) & 0x7FFF;
    if (ods != 12) {
        AError = QStringLiteral("不支持的数据库文件版本%1").arg(ods);
        return false;
    }
    quint16 flags = qFromLittleEndian<quint16>(head.constData() + 42);
    // Clears the two state bits and keeps the others: 0x0402 becomes 0x0002.
    flags &= quint16(~0x0C00);
    qToLittleEndian<quint16>(flags, head.data() + 42);
    // Writes just the two flag bytes back, leaving the rest of the copy as it was. The flush
    // brings a write error out here, while the copy can still be refused.
    if (!file.seek(42) || file.write(head.constData() + 42, 2) != 2 || !file.flush()) {
        AError = file.errorString();
        return false;
    }
    return true;
}

bool TFbLockedCopy::EndLeftBackupMode(const TFirebirdConnectionParams& AParams, QString& AError)
{
    // An empty AError beside a false result tells "no lock was left" from "could not be checked",
    // which RecoverInterruptedBackup depends on.
    AError.clear();
    try {
        fb::Connection connection;
        connection.attach(AParams.ToConnectParams());
        const bool ended = databasebackup_detail::EndLeftBackupMode(connection);
        connection.detach();
        return ended;
    } catch (const fb::Error& e) {
        AError = e.message();
        return false;
    }
}

bool TFbLockedCopy::Copy(
    const TFirebirdConnectionParams& AParams, const QString& ASource, const QString& ATarget, QString& AError)
{
    // The temporary name lies beside the target, so the final rename stays within one file system
    // and needs no second copy.
    const QString part = ATarget + QStringLiteral(".part");
    // QFile::copy refuses to overwrite, so a leftover of the same name would make the copy fail.
    QFile::remove(part);
    bool copied = false;
    try {
        fb::Connection connection;
        connection.attach(AParams.ToConnectParams());
        databasebackup_detail::EndLeftBackupMode(connection);
        // From here until END BACKUP the main file stays unchanged, which is what makes a plain
        // file copy consistent. The statement is committed by RunSql before the copy begins.
        databasebackup_detail::RunSql(connection, QStringLiteral("ALTER DATABASE BEGIN BACKUP"));
        QFile source(ASource);
        copied = source.copy(part);
        // A failed copy is only noted, not returned at once: the lock must still be ended below,
        // or the database would go on writing to its side file.
        if (!copied)
            AError = source.errorString();
        try {
            databasebackup_detail::RunSql(connection, QStringLiteral("ALTER DATABASE END BACKUP"));
        } catch (const fb::Error& e) {
            // The copy is still good; the database merges its side file on the next end.
            TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
                QStringLiteral("ALTER DATABASE END BACKUP"), e.message(), 0);
        }
        connection.detach();
    } catch (const fb::Error& e) {
        AError = e.message();
        QFile::remove(part);
        return false;
    }
    // The state bits are cleared while the file still has its temporary name, so a backup under
    // its final name is already marked as a normal database.
    if (!copied || !MarkCopyAsNormal(part, AError)) {
        QFile::remove(part);
        return false;
    }
    // One rename that replaces a file of the same name: the older backup
    // stays until the new one is in its place.
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(ATarget).constData()) != 0) {
        AError = QStringLiteral("无法写入%1").arg(ATarget);
        QFile::remove(part);
        return false;
    }
    return true;
}

// --- TExpiredBakMan ---

void TExpiredBakMan::ScanDir(const QString& ARootDir, int AKeepCount)
{
    if (ARootDir.isEmpty() || !QFileInfo(ARootDir).isDir())
        return;
    QString root = ARootDir;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    QStringList names;
    const QStringList all = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        bool ok = false;
        // A name shorter than four characters could still parse as a number, hence the size test
        // beside the range.
        const int year = name.left(4).toInt(&ok);
        if (ok && name.size() >= 4 && year >= 1900 && year <= 3000)
            names << name;
    }
    // Name order serves as date order because the year comes first and months and days have two
    // digits.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Keeping at least two makes i + 2 a valid index: with 10 folders and a count of 0, n is 8, i
    // ends at 7 and the last look is at 9.
    const int n = int(names.size()) - std::max(AKeepCount, 2);
    for (int i = 0; i < n; ++i) {
        TDateTime d0 = 0, d1 = 0, d2 = 0;
        if (!TxDateTime::ChsToDate(names.at(i), d0) || !TxDateTime::ChsToDate(names.at(i + 1), d1)
            || !TxDateTime::ChsToDate(names.at(i + 2), d2))
            continue;
        // Each folder is judged by its next two neighbours, marked or not. Days 1, 2, 3 mark day
        // 1; days 1, 8, 9 keep it, as the gap is 7, and days 1, 2, 4 keep it, as the second gap is
        // 2.
        if (d1 - d0 < 7 && d2 - d1 < 2)
            FExpiredDirections << root + names.at(i);
    }
}

// A folder that cannot be removed is passed over without a report. The list is not emptied, and
// ScanDir appends to it, so DeleteExpiredBakFiles uses a fresh object each time.
void TExpiredBakMan::DeleteExpiredDirs()
{
    for (const QString& dir : std::as_const(FExpiredDirections))
        QDir(dir).removeRecursively();
}

// AKeepDays goes to ScanDir as a number of day folders, so days without a backup do not count.
// True means that the thinning ran, not that something was deleted.
bool TxDataBackup::DeleteExpiredBakFiles(const QString& ABackupDir, int AKeepDays)
{
    if (ABackupDir.isEmpty() || !QFileInfo(ABackupDir).isDir())
        return false;
    TExpiredBakMan man;
    man.ScanDir(ABackupDir, AKeepDays);
    man.DeleteExpiredDirs();
    return true;
}
