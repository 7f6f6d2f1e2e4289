#pragma once
// Where the PDF printer's jobs go: one file per job in the folder the user
// picked once (kept in the options), named by template, receiver and time,
// never over an existing file. No widgets: the folder is asked for through
// the UI services.

#include <QDateTime>
#include <QString>

class QWidget;

class TPdfPrinterOutput {
public:
    TPdfPrinterOutput() = delete;

    // The remembered folder ("" before the user picked one).
    static QString Folder();
    // Remembers the folder in the options and writes it to the options file at once.
    static void SetFolder(const QString& AFolder);
    // True when the remembered folder exists or can be made again; otherwise
    // asks the user for one (remembered on success). False when cancelled.
    static bool EnsureFolder(QWidget* AOwner);
    // Asks for a folder, starting at the remembered one; remembers a chosen one.
    static bool ChooseFolder(QWidget* AOwner);

    // "<template> - <receiver>" as a file name part: characters a file name
    // cannot hold are dropped; an empty receiver is left out.
    static QString FileTitle(const QString& ATemplateName, const QString& AReceiverName);
    // A name part without path separators, reserved or control characters,
    // leading or trailing blanks and dots.
    static QString SafeFileNamePart(const QString& AText);
    // "<folder>/<title> - yyyyMMdd-HHmmss.pdf", with " (2)", " (3)" ... before
    // the extension when such a file exists already.
    static QString NewFilePath(const QString& AFolder, const QString& AFileTitle, const QDateTime& ATime);

    // A job is written under "<final>.part" and renamed when complete, so a
    // kill never leaves an empty or half PDF under the final name.
    static QString PartPath(const QString& AFinalPath);
    // Ends the job written to APartPath (a path from PartPath): renamed to
    // its final name when AOk, removed otherwise. The final path, or "" when
    // the job failed or the rename did.
    static QString FinishPart(const QString& APartPath, bool AOk);
};
