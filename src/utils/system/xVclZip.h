#pragma once
// Zip archives: unpack all files or the first one, pack files, each with an
// optional password (the traditional zip encryption; the password is taken
// as its GBK bytes, as archives made on Windows expect).
//
// Entry names are stored in UTF-8; names without the UTF-8 mark are read as
// GBK. An archive with an entry whose path would leave the target folder
// (an absolute path, a drive letter or "..") is refused whole: nothing is
// unpacked. Paths may use "\" as separator; results use "/".
// Files are never left half written: a wrong password or a damaged entry
// leaves no file behind, and a failed pack leaves no archive.

#include <QString>

class TStrings;

class TxVclZip {
public:
    TxVclZip() = delete;

    // Unpacks every entry into AOutDir, folders recreated, existing files
    // replaced; true when at least one file was unpacked (an empty archive
    // gives false). AError: "" or the reason of the (last) failure.
    static bool UnZipAllFilesToDir(
        const QString& AZipFilePath, const QString& AOutDir, const QString& APassword);
    static bool UnZipAllFilesToDir(
        const QString& AZipFilePath, const QString& AOutDir, const QString& APassword, QString& AError);
    // True when an entry's path would leave the target folder (such an
    // archive is never unpacked); AName: the first such entry.
    static bool HasUnsafeEntry(const QString& AZipFilePath, QString& AName);
    // Unpacks the archive as UnZipAllFilesToDir and gives the path of its
    // first entry (AOutDir + its stored name), or "" when that entry was not
    // unpacked; an archive without entries gives the reason "zip内文件个数为0".
    static QString UnZipFirstFile_ToDir(
        const QString& AZipFilePath, const QString& AOutDir, const QString& APassword, QString& AError);
    static QString UnZipFirstFile_ToDir(
        const QString& AZipFilePath, const QString& AOutDir, const QString& APassword);
    // UnZipFirstFile_ToDir into the archive's own folder, then the first
    // entry is moved to AOutFilePath; false when that file already exists
    // (the unpacked file then stays in the archive's folder).
    static bool UnZipFirstFile_ToFile(
        const QString& AZipFilePath, const QString& AOutFilePath, const QString& APassword, QString& AError);
    static bool UnZipFirstFile_ToFile(
        const QString& AZipFilePath, const QString& AOutFilePath, const QString& APassword);
    // Packs the listed files (stored by file name only; a listed folder is
    // stored with its contents under its own name). False, and no archive
    // written, when the list is empty or any listed path does not exist. An
    // existing archive is replaced only when the new one is complete.
    static bool ZipFiles(const TStrings& AFiles, const QString& AOutZipFilePath, const QString& APassword);
    static bool ZipFiles(
        const TStrings& AFiles, const QString& AOutZipFilePath, const QString& APassword, QString& AError);
    static bool ZipSingleFile(
        const QString& ASrcFilePath, const QString& AOutZipFilePath, const QString& APassword);
};
