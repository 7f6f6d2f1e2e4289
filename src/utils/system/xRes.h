#pragma once
// The program's own resources: every file under src/resources/res is carried
// in the program as ":/res/<name>" (type "RES"; other types map to
// ":/<type in lower case>/<name>"). Names are matched ignoring case when the
// exact one is missing. Read as text, bytes, lines, pictures, or released to
// files. Nothing throws: a missing resource gives the failure result.

#include <QByteArray>
#include <QString>

class QIcon;
class QImage;
class QWidget;
class TStrings;

class TxRes {
public:
    TxRes() = delete;

    static bool ExistsRes(const QString& AResName, const QString& AResType);
    // The bytes as carried; empty when missing.
    static QByteArray ReadBytesFromRes(const QString& AResName, const QString& AResType);
    // The resource as text (by its byte-order mark, GBK without one), every
    // line followed by CR LF; "" when missing.
    static QString ReadStringsFromRes(const QString& AResName, const QString& AResType);
    // The resource read as an ini text, and the name=value lines of one
    // section, each followed by CR LF; "" when missing.
    static QString ReadStringsFromRes_InIniSection(
        const QString& AResName, const QString& AResType, const QString& ASection);
    // The resource's lines into the list (replacing it); false when missing.
    [[nodiscard]] static bool SaveToStrings(
        const QString& AResName, const QString& AResType, TStrings& AStrings);
    // A picture resource; false when missing or not a picture. The form
    // without a type reads the program's pictures under "RES".
    [[nodiscard]] static bool SaveToBmp(
        const QString& AResName, QImage& ABitmap); // not a write: copies a resource into memory
    [[nodiscard]] static bool SaveToBmp(const QString& AResName, const QString& AResType,
        QImage& ABitmap); // not a write: copies a resource into memory
    [[nodiscard]] static bool SaveToIcon(const QString& AResName, const QString& AResType,
        QIcon& AIcon); // not a write: copies a resource into memory

    // Writes the bytes to the file, creating its folders and replacing an
    // existing file; false when missing, or when the file is read-only or
    // cannot be written. The file is never left half written.
    [[nodiscard]] static bool SaveToFile(
        const QString& AResName, const QString& AResType, const QString& AOutFilePath);
    // Deletes an existing file first (false when it is read-only or cannot be
    // deleted), then SaveToFile.
    [[nodiscard]] static bool ReleaseToFile(
        const QString& AFilePath, const QString& AResName, const QString& AResType);
    // ReleaseToFile into the program's folder.
    [[nodiscard]] static bool ReleaseToCurrentDir(
        const QString& AFileName, const QString& AResName, const QString& AResType);
    [[nodiscard]] static bool ReleaseToTempDir(
        const QString& AFileName, const QString& AResName, const QString& AResType);
    // There is no Windows or system folder to write to: always false.
    static bool ReleaseToWindowsDir(
        const QString& AFileName, const QString& AResName, const QString& AResType);
    static bool ReleaseToSystemDir(
        const QString& AFileName, const QString& AResName, const QString& AResType);
    // SaveToFile into the desktop folder: the full path, or "" when saving failed.
    [[nodiscard]] static QString SaveToFile_Desktop(
        const QString& AResName, const QString& AResType, const QString& AOutputFileName);
    // Asks for the path with a save dialog starting on the desktop, saves,
    // and offers to open the file; the path saved, or "" when cancelled or
    // failed. Dialogs go through the program's UI services (AOwner unused).
    static QString Sub_SaveResToDesktop(
        QWidget* AOwner, const QString& AResName, const QString& AResType, const QString& AOutputFileName);
};
