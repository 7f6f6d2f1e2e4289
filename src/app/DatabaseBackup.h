#pragma once
// Backups of the database file (single and LAN-master roles):
//
//   forced at exit    into the backup folder of drive "D:" (on this system
//                     the folder mapped to D:, else the user's home folder);
//   at exit / timed   into the backup folders of up to two chosen drives
//                     (section "Backup" of the per-database settings);
//   thinning          of the day folders when the program closes.
//
// A backup lies at <folder>/我的数据库备份/岚杉(<name>)数据库备份/<database>/
// <yyyy年MM月dd日>/<hh时mm分ss秒> <description>.bak, named by the time of
// copying. The folder is one the user chose (a removable medium's mount
// point works); an older setting's drive text ("E:") still reads through
// TxPath. <database> keeps the backups of two program folders of one user
// apart, so each thins only its own.
//
// The copy is consistent even while the database is in use: the database
// is put into Firebird's backup lock (ALTER DATABASE BEGIN BACKUP: the main
// file stops changing, writes go to a side file), the file is copied to a
// temporary name, the lock is ended, and the copy's header is marked as a
// normal database (what "nbackup -F" does) before it is renamed into place.
// A failed backup is logged and gives false with its reason (LastFailure);
// the main window says so in its status bar. A lock
// and a partial copy left by a crash are cleared at the next start and
// before the next copy.

#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QStringList>

#include <functional>

struct TFirebirdConnectionParams;

class TDatabaseBackupProcedure {
public:
    TDatabaseBackupProcedure() = delete;

    static bool TryBackup_D_Force(const QString& ABackupDesc, TDateTime ANow);
    static bool TryBackup_OnExit(const QString& ABackupDesc, TDateTime ANow);
    static bool TryBackup_OnTimer(const QString& ABackupDesc, TDateTime ANow);
    // Opens the drive's backup folder (or the drive) in the file manager;
    // false for an empty drive text.
    static bool OpenFolder_ByDisk(const QString& ADisk);

    // The folder of this program's database inside the product's backup
    // folder: the program folder's name and a code of the database file's
    // full path ("ParcelPrinter_1a2b3c4d").
    static QString DatabaseIdentity();
    // "D:" when that drive is mapped, else the user's home folder.
    static QString ForcedBackupDisk();
    // The settings page's line about the forced backup, naming its folder.
    static QString ForcedBackupNote();
    // The local folder of a drive text or folder path ("" when the drive
    // names no place); no final "/".
    static QString DiskRoot(const QString& ADisk);
    // DiskRoot + the product's backup folder + DatabaseIdentity, with a
    // final "/"; "" as above.
    static QString BackupFolderOfDisk(const QString& ADisk);
    // <folder>/<day folder>/<time> <desc>.bak.
    static QString MakeBackupFilePath(
        const QString& ABackupFolder, TDateTime AWhen, const QString& ABackupDesc);
    // Drive 1, then drive 2 unless it names the same place as the file system
    // sees it (a drive letter in either case, a link to the same folder);
    // empty ones skipped.
    static QStringList DistinctDisks(const QString& ADisk1, const QString& ADisk2);

    // After a crash during a backup: ends the database's backup lock left
    // behind (its side file merges back) and removes unfinished copies
    // ("*.part") from the backup folders of the forced drive and the chosen
    // drives; each is logged. Run at start-up where the database is local.
    static void RecoverInterruptedBackup();
    // Removes the unfinished copies in a backup folder and its day folders;
    // the number removed.
    static int RemovePartialCopies(const QString& ABackupFolder);

    // Copies the database file to each drive's backup folder in order;
    // true when every copy succeeded (false for no drive). Unfinished copies
    // of an earlier run are removed first. Every copy stays under its own
    // time; only the thinning of whole day folders removes old ones. A
    // drive without room for the copy is not written (and nothing on it is
    // deleted to make room): the failure says so.
    static bool BackupToDisks(const QStringList& ADisks, const QString& ABackupDesc);
    // Why the last failed backup failed ("" after a good one), for the
    // status bar: "备份失败：<folder>（<reason>）".
    static QString LastFailure();
    // The drives the last backup left out for want of free space, as
    // LastFailure says them.
    static QStringList SpaceFailures();
    // Timed backups that failed one after the other (0 after a good one);
    // the main window shows a message at every third.
    static int TimedFailuresInARow();
    // Whether a backup could be written to ADisk now: "" when it can, else
    // the reason ("该盘符在本系统中没有对应的文件夹", "无法写入该文件夹").
    static QString CheckWritable(const QString& ADisk);

    // The clock that names the files (now, unless a test sets one).
    static void SetClock(std::function<TDateTime()> AClock);
    // What copies the database file to a target path; by default the
    // consistent copy below with the database object's connection
    // parameters. An empty function restores it.
    using TCopier = std::function<bool(const QString& ASource, const QString& ATarget)>;
    static void SetCopier(TCopier ACopier);
};

// The consistent copy of a database file through the backup lock.
class TFbLockedCopy {
public:
    TFbLockedCopy() = delete;
    // AParams reach the database whose file ASource is. False with the
    // reason in AError; a target of the same name is replaced only by a
    // complete copy.
    static bool Copy(const TFirebirdConnectionParams& AParams, const QString& ASource, const QString& ATarget,
        QString& AError);
    // Ends a backup lock the database was left in (a copy killed between
    // its start and its end); true when one was ended, logged. Every copy
    // does this first, as a lock left behind makes the next start fail.
    static bool EndLeftBackupMode(const TFirebirdConnectionParams& AParams, QString& AError);
    // Clears the backup state bits of a copied file's header page; false
    // when the file is no Firebird 3 database.
    static bool MarkCopyAsNormal(const QString& AFilePath, QString& AError);
};

// Which backup day folders the thinning deletes.
class TExpiredBakMan {
public:
    // Marks, in ARootDir, the day folders the rule drops: of the folders whose
    // names start with a year from 1900 to 3000, sorted by name, the newest
    // AKeepCount stay; an older one is marked when it and the next two all
    // read as dates, the next came less than 7 days later and the one after
    // less than 2 days after that.
    void ScanDir(const QString& ARootDir, int AKeepCount);
    // Deletes the marked folders with their contents.
    void DeleteExpiredDirs();

    QStringList FExpiredDirections;
};

class TxDataBackup {
public:
    TxDataBackup() = delete;
    // False when the folder does not exist; otherwise thins it, true.
    static bool DeleteExpiredBakFiles(const QString& ABackupDir, int AKeepDays);
};
