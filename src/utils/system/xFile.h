#pragma once
// Files and folders: names, creating, renaming, copying, deleting, listing,
// sizes, times, drives and free space; whole-file contents, version
// information and dated backups; check codes and a configuration block kept
// at the end of a file.
//
// Paths follow TxPath: "/" inside the program, "\" accepted, a drive letter
// mapped to its mount point when the file system is reached. Nothing here
// throws: failures give false, -1, 0 or "" as each operation says. Files the
// program rewrites whole are written beside the target and renamed over it,
// so a crash never leaves half a file. Texts the program writes are UTF-8
// with CR LF line ends.

#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QBuffer;
class QIcon;
class TStrings;

// The texts of a program file's version information.
struct TFileVersionInfo {
    QString ProductName;
    QString ProductVersion;
    QString FileDescription;
    QString LegalCopyright;
    QString FileVersion;
    QString CompanyName;
    QString LegalTradeMarks;
    QString InternalName;
    QString OriginalFileName;
};

class TxFile {
public:
    TxFile() = delete;

    // --- name rules ---
    // APart before the extension, or at the end when there is none:
    // "/ver1.2/a.txt" -> "/ver1.2/a_1.txt", "C:/x/a" -> "C:/x/a_1".
    static QString InsertBeforeExtName(const QString& S, const QString& APart);
    // ExtName gets a leading "." when it lacks one; compared ignoring case.
    static bool FileExtNameIs(const QString& FileName, const QString& ExtName);
    // The file-name part before its first "."; "" when it has none.
    static QString GetFileCaption(const QString& sFilePath);
    // A command line or "res://" address down to the file path: quotes go,
    // everything after the first ".exe" (then ".dll") goes, "res://" goes.
    static QString RemoveRunArg(const QString& AFilePath);
    // %NAME% references replaced by the environment; unknown ones stay.
    static QString ExpandEnvironmentStrings(const QString& APath);
    // The expanded path when it is absolute; otherwise the first match in the
    // program folder, the current folder or a folder of PATH; "" when none.
    static QString GetFileFullPath(const QString& AFileName);

    // --- existence, creation, renaming ---
    static bool DirExists(const QString& DirPath);
    // Creates the folder and all missing parents; true when it exists afterwards.
    static bool TryCreateDirectories(const QString& ADir);
    static bool TryCreateDirectories_ByFilePath(const QString& AFilePath);
    // A new empty file with its missing folders; false when the file already
    // exists ("文件已经存在，无法创建!") or cannot be made.
    static bool CreateEmptyFile(const QString& AFilePath);
    static bool TryCreateEmptyFile(const QString& AFilePath);
    // AExceptionMessage is emptied, and receives the reason on failure.
    static bool TryCreateEmptyFile(const QString& AFilePath, QString& AExceptionMessage);
    // A bare new name stays in the old file's folder; never replaces an existing target.
    static bool RenameFile(const QString& AOldFilePath, const QString& ANewFileNameOrPath);
    // File attributes are not changed here: always false.
    static bool SetFileAttribute(const QString& AFilePath, bool bHidden, bool bReadOnly, bool bSystem);

    // --- copying ---
    // Creates the destination's missing folders, then copies over an existing
    // destination; false without a folder part or when the copy fails.
    static bool CopyFile(const QString& ASrcPath, const QString& ADestPath);
    // False for a missing source, an empty folder or a target that is the source.
    static bool CopyFileToDir(const QString& ASourceFilePath, const QString& ADestDir);
    static QString CopyFileToDir_ReturnNewFilePath(const QString& ASourceFilePath, const QString& ADestDir);
    // Nothing is released into system folders: always false.
    static bool CopyFileToSystem(const QString& SourceFile, const QString& DestFileName);
    static bool CopyFileToWindows(const QString& SourceFile, const QString& DestFileName);
    // Copies a file, a folder with everything below it, or the matches of a
    // wildcard name, into DestDir (a folder that exists), or as DestDir (one that
    // does not). Flag: the classic shell flags, -9999 meaning silent; they show
    // nothing here. False when anything failed or the target lies inside the source.
    static bool CopyDir2(const QString& SrcDir, const QString& DestDir, int Flag);
    // Copies the visible files of SrcDir matching Mask into DestDir (created,
    // one level); false at the first failure.
    static bool CopyDirToDir(const QString& SrcDir, const QString& DestDir, const QString& Mask);

    // --- deleting ---
    // False for "", otherwise true when no file of that path exists afterwards
    // (a missing file is a success; a symbolic link itself is removed).
    static bool DeleteFile(const QString& AFilePath);
    static bool TryDeleteFile(const QString& AFilePath);
    static bool TryDeleteEmptyDir(const QString& ADir);
    // The folder with everything below it. False for "", a root, a missing
    // folder, or when something could not be removed.
    static bool DeleteDir(const QString& ADir);
    // Flag as in CopyDir2: with "allow undo" (0x40, part of -9999) the file or
    // folder goes to the desktop's trash, else it is deleted.
    static bool DeleteDir2(const QString& DirPath, int Flag);
    // Every file below the folder; folders stay. False only for "" or a root, which are refused.
    static bool DeleteFilesInDir(const QString& Dir);
    static bool DeleteFilesAndDir(const QString& Dir);

    // --- lists ---
    // Appends the entries of ADir + ASubDir (name order, hidden ones too). With
    // AEnumSubDir plain sub-folders are walked; hidden folders and links to
    // folders are listed like files. Full paths, or paths relative to ADir.
    static void GetFileListInDir(const QString& ADir, const QString& ASubDir, TStrings& ssList,
        bool AEnumSubDir, bool AIsOutputFullPath);
    static void GetFileListInDir(
        const QString& ADir, TStrings& ssList, bool AEnumSubDir, bool AIsOutputFullPath);
    // Clears, then adds the name of every sub-folder, in name order.
    static void GetDirListInDir(const QString& ADir, TStrings& AStrings);
    // Appends the folder part of the pattern + every matching file name ("*" and
    // "?" in the name part, "*.*" matching every name); gives the list's count.
    static int GetMatchFilePaths(const QString& AModelFilePath, TStrings& ssList);
    static QString GetMatchFilePath(const QString& AModelFilePath);

    // --- sizes and times ---
    // 0 when missing or unreadable; sizes of 2 GiB and more give 2147483647.
    static int GetFileSize_UsingStream(const QString& sFilePath);
    // -1 for "" or a missing path; 0 for a folder.
    static qint64 GetFileSize_BySearchRec(const QString& sFilePath);
    // The files below the folder, not entering folders whose name starts with ".";
    // held at 2147483647 when larger.
    static int GetDirSize(const QString& sDir);
    // Local time. The birth time where the file system keeps one, else the last write.
    static bool GetFileCreationTime(const QString& FName, TDateTime& cTime);
    static bool GetFileLastWriteTime(const QString& AFileName, TDateTime& ALastWriteDateTime);

    // --- drives and free space ---
    // Clears the list and adds every mapped drive letter (see TxPath) whose
    // mount point exists, followed by ASuffix; true when there is one.
    static bool GetDriverList(TStrings& ssList, const QString& ASuffix);
    static bool GetDriverList_AZ(TStrings& ssList, const QString& ASuffix);
    static bool GetDriverList_CZ(TStrings& ssList, const QString& ASuffix);
    // Without drives on optical media / only drives on removable devices.
    static bool GetDriverList_NoCDROM(TStrings& ssList, const QString& ASuffix);
    static bool GetDriverList_FlashDisk(TStrings& ssList, const QString& ASuffix);
    // Bytes the program may still write on the volume holding ADiskName (a drive
    // such as "C:" or any path); 0 when unknown.
    static double GetDiskFreeSpaceKB(const QString& ADiskName);
    static double GetDiskFreeSpaceMB(const QString& ADiskName);
    static double GetDiskFreeSpaceGB(const QString& ADiskName);
    // Bytes free on the volume holding a drive or path; -1 when unknown.
    static qint64 AvailableBytes(const QString& ADiskName);
    // True when fewer than ASize bytes are free; false when that is unknown.
    static bool DiskSpaceIsLess(const QString& ADiskName, quint32 ASize);
    // Where free space comes from: the available bytes of the volume holding a
    // local path, -1 when unknown. Tests install their own; {} restores the volume query.
    using TFreeSpaceSource = std::function<qint64(const QString& ALocalPath)>;
    static void SetFreeSpaceSource(TFreeSpaceSource ASource);

    // --- writing texts ---
    // Appends S as one line (an empty line when S is blank), creating the
    // folders and the file; false without a folder part or on failure.
    static bool AppendStringToFile(const QString& AFilePath, const QString& S);
    // Appends to "Log/yyyy-mm-dd.log" in the program folder.
    static bool AppendStringToFile_TodayLog(const QString& S);
    // Appends sLine as one line; never empties an existing file. False when not written.
    static bool WriteStrToFile(const QString& FileName, const QString& sLine);
    // The lines of S (split at CR LF, CR or LF), each ended by CR LF, replacing
    // the file; false when saving failed (missing folders are not created).
    [[nodiscard]] static bool SaveStringToFile(const QString& S, const QString& AFilePath);
    // The same with a UTF-8 byte-order mark first.
    [[nodiscard]] static bool SaveStringToFile_UTF8(const QString& S, const QString& AFilePath);
    // Replaces the file with ABytes, creating missing folders.
    [[nodiscard]] static bool SaveBytesToFile(const QByteArray& ABytes, const QString& AFilePath);

    // --- reading contents ---
    // False when the file is missing or cannot be read; ABytes is then left alone.
    static bool LoadFromFile_AsBytes(const QString& AFilePath, QByteArray& ABytes);
    // ASize bytes from byte offset AFrom read as UTF-16 (little-endian) up to
    // the first NUL; "" when missing or nothing can be read there.
    static QString ReadStringFromFile(const QString& AFilePath, int AFrom, int ASize);

    // --- version information ---
    // From the version resource of a Windows program file (the string table
    // "040904E4"); for the running program, which has none, from the
    // application's name, version and organization. False when neither
    // applies; AInfo then keeps its values, as do fields that are not found.
    static bool GetExeVersionInfo(const QString& AFilePath, TFileVersionInfo& AInfo);
    static QString GetExeVersionInfo_BuildVersion(const QString& AFilePath);
    static QString GetExeVersionInfo_ProductVersion(const QString& AFilePath);
    // The four numbers of the file version, "1.2.3.4"; "" when unknown.
    static QString GetExeVersionInfo_BuildVersion2(const QString& AFilePath);

    // --- download and backups ---
    // Defined with the HTTP client.
    static bool DownloadFile(
        const QString& ARemoteURL, const QString& ALocalFile, bool ADeleteOldFileBeforeDownload);
    // Copies the file to ADestRootDir/<yyyy年mm月dd日>/<hh时nn分ss秒> <ACaption>.pdf.
    static bool BackupAsDateTime_Inside_20110327(
        const QString& ASrcFullPath, const QString& ADestRootDir, const QString& ACaption, TDateTime ANow);
    // The same below every root; the result of the last root (false for none).
    static bool BackupAsDateTime_Inside_20110327(const QString& ASrcFullPath,
        const QStringList& ADestRootDirs, const QString& ACaption, TDateTime ANow);
    // Copies, says "备份失败！" on failure, else offers to open the backup's folder.
    static bool CopyFile_AsManualBackup(const QString& ASrcPath, const QString& ADestPath);

    // --- file dialogs and filter texts (bodies in xFileDialogs.cpp) ---
    // "name|mask" pairs joined by "|", taken as given (no "(mask)" added).
    static QString GetOpenFileDialogFilterText(const QString& AName, const QString& AFilter);
    static QString GetOpenFileDialogFilterText(
        const QString& AName1, const QString& AFilter1, const QString& AName2, const QString& AFilter2);
    static QString GetOpenFileDialogFilterText(const QString& AName1, const QString& AFilter1,
        const QString& AName2, const QString& AFilter2, const QString& AName3, const QString& AFilter3);
    // Dialogs go through Ui(): they start in the folder of AInitFilePath and
    // propose its file name (none when the path ends with a delimiter). The
    // chosen path as the file system knows it, or "" when cancelled.
    static QString SelectFile_OpenDialog(
        const QString& AInitFilePath, const QString& ATitle, const QString& AFilter);
    // A chosen name without extension gets the extension of AInitFilePath.
    // AHandle (a window handle, see TxWnd) is accepted; the dialog sits over
    // the active window.
    static QString SelectFile_SaveDialog(
        quintptr AHandle, const QString& AInitFilePath, const QString& ATitle, const QString& AFilter);
    // The same, starting on the desktop (TxWin::GetDesktopDir) with AFileName.
    static QString SelectFile_SaveDialog_Desktop(
        quintptr AHandle, const QString& AFileName, const QString& ATitle, const QString& AFilter);
    // --- end of file dialogs ---

    // --- shell information ---
    // There is no properties sheet to show: always false.
    static bool ShowFileProperty(const QString& AFilePath);
    // The icon the desktop shows for an existing file: IconIndex 1 small (16),
    // 0 large (32). False for a missing file.
    static bool GetFileIconByFileName(const QString& AFileName, int IconIndex, QIcon& Icon);
    static bool GetFileIconByFileName_16(const QString& AFileName, QIcon& Icon);
    static bool GetFileIconByFileName_32(const QString& AFileName, QIcon& Icon);

    // --- check codes: "length-code" texts over a whole file ---
    // A running sum over the file's text (UTF-16 units), each unit weighted by
    // ACRC; 0 for an empty or missing file. Never negative.
    static int GetFileCRCCode(const QString& AFilePath, int ACRC);
    static QString GetFileCrcCode_201208(const QString& AFilePath); // over the text
    static QString GetFileCrcCode_SlipPrint_01(const QString& AFilePath); // over the bytes
    static QString GetFileCrcCode_LanshanPrint_01(const QString& AFilePath); // over the bytes

    // --- a configuration block kept as the last bytes of a file ---
    // Appends ALen bytes at the end of the buffer (opened when closed); false
    // without a buffer, for a negative length or a buffer that cannot be written.
    static bool Config_AppendToStreamEnd(QBuffer* Stream, const void* ABuf, int ALen);
    // Appends the block to an existing file; nothing is replaced.
    static bool Config_AppendToFileEnd(const QString& AFilePath, const void* ABuf, int ALen);
    // Copies the last ALen bytes of the file into ABuf; false when the file is
    // missing or shorter than ALen (ABuf untouched).
    static bool Config_ReadFromFileEnd(const QString& AFilePath, void* ABuf, int ALen);
    // Text blocks are UTF-16 little-endian, two bytes per character.
    static bool Config_AppendToStreamEnd(QBuffer* Stream, const QString& sBuf);
    // The text of the last ALen characters (2 * ALen bytes); "" when missing or shorter.
    static QString Config_ReadFromFileEnd(const QString& AFilePath, int ALen);
};
