#pragma once
// Path texts. Inside the program a path uses "/" only; "\" in input (stored
// settings, paths typed on Windows) is read as "/", and every path returned
// here uses "/". A drive letter ("C:") stays in the text; only when a path
// reaches the file system does ToLocalPath turn the letter into its mount
// point through a small table (C: is the root "/" until set otherwise).
//
// The folder part of a path is everything up to and including its last "/"
// or ":"; the file-name part is what follows; the extension runs from the
// last "." of the file-name part, dot included. Names compare ignoring the
// case of A to Z only.

#include <QString>

class TxPath {
public:
    TxPath() = delete;

    // --- text rules (no file-system access) ---
    static QString AddLastChar(const QString& APath); // "" -> "/"
    static QString DeleteLastSlant(const QString& APath); // one final "/"
    // ADir with a final "/", then AFileName less one leading "/".
    static QString CatDir(const QString& ADir, const QString& AFileName);
    static QString CatPath(const QString& ADir, const QString& AFileName);
    static QString CatDir3(const QString& ADir, const QString& ASubDir, const QString& AFileName);
    // The folder part without its final "/", except for a root: "C:/x" -> "C:/",
    // "/x" -> "/", "C:x" -> "C:".
    static QString ExtractDir_NoSlant(const QString& AFilePath);
    static QString ExtractDir_WithSlant(const QString& AFilePath);
    static QString ExtractFileName(const QString& AFilePath);
    // "" when the file-name part has no ".".
    static QString ExtractFileExt(const QString& AFilePath);
    static QString ExtractLastDir_FromDirPath(const QString& ADirPath);
    static QString ExtractLastDir_FromFilePath(const QString& AFilePath);
    // APart before the extension; a path without extension is returned as it is.
    static QString InsertBeforeExtName(const QString& AFilePath, const QString& APart);
    // The trimmed name ends with AExtName as passed ("exe" does not require the dot).
    static bool ExtNameIs(const QString& AFileName, const QString& AExtName);
    static bool ExtNameIsExe(const QString& AFileName);
    static bool ExtNameIsLnk(const QString& AFileName);
    // Starts at a root ("/x", "//server/share") or holds ":/" or "//" anywhere
    // ("C:\x" is full, "C:x" and "x\y" are not).
    static bool IsFullPath(const QString& AFilePath);
    static bool IsRelativePath(const QString& AFilePath);

    // The path itself when it is an existing folder, else the nearest existing
    // folder above it (as text of the same form); "" when none exists.
    static QString LoopGetParentDir_MustExists(const QString& AFilePath);

    // --- drive letters and the file system ---
    // Maps the drive letter (A to Z, either case) to a folder; "" removes the mapping.
    static void SetDriveMountPoint(QChar ADrive, const QString& AMountPoint);
    // "" for a letter without mapping.
    static QString GetDriveMountPoint(QChar ADrive);
    // The mapped letters in alphabetical order, upper case.
    static QString GetMappedDrives();
    // Back to the single mapping C: -> "/".
    static void ResetDriveMountPoints();
    // The path the file system understands: "\" read as "/", a leading drive
    // letter replaced by its mount point ("C:\a" -> "/a", "C:" -> "/"). A
    // letter without mapping names no place: the result is "".
    static QString ToLocalPath(const QString& APath);
};
