#pragma once
// Template files from the maker's web service: the template catalogue archive
// (checked, unpacked, imported, the caches reloaded) and single paper pictures
// checked against the template's picture check code before they replace
// anything. The download itself, with its progress, is the screens' dialog.

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;
class TBillTemplate;

class TBillTemplateDownload {
public:
    TBillTemplateDownload() = delete;

    // Appends "name=value" after "?" or "&", unless the address already
    // holds "name=".
    static QString AddQueryItem(const QString& AUrl, const QString& AName, const QString& AValue);
    static QString AddRandom(const QString& AUrl);

    // "temp/" under the program folder (created) and the two catalogue files.
    static QString TempDir();
    static QString ZipFilePath();
    static QString FdbFilePath();

    // The catalogue archive's password: key ZipPassword of section
    // [Templates] in "ManualConfig.ini", "574qmk316" when missing or empty;
    // SetArchivePassword overrides it ("" returns to the setting).
    static QString ArchivePassword();
    static void SetArchivePassword(const QString& APassword);

    // Imports the templates of a downloaded database file into the program's
    // database (the waybill side installs it). False on failure.
    using TImporter = std::function<bool(QWidget*, const QString&)>;
    static TImporter SetImporter(TImporter AImporter);
    // Downloads an address to a local file (owner, address, title, local
    // file, size limit). Unset: nothing is downloaded.
    using TDownloader = std::function<bool(QWidget*, const QString&, const QString&, const QString&, qint64)>;
    static TDownloader SetDownloader(TDownloader ADownloader);

    static bool Check_HasTemplateByBillID(QWidget* AOwner, int ABillID);
    static bool DownloadZipAndImport(QWidget* AOwner);
    static bool DownloadJpg_CopyToJpgDir(QWidget* AOwner, TBillTemplate* ATemplate);

    // A template has a published paper picture when it carries the
    // picture's check code; templates made here have none and are never
    // downloaded.
    static bool HasPublishedPicture(const TBillTemplate& ATemplate);
    // "Qa/DownloadJpg_700" with the template's ID and a random item.
    static QString PictureUrl(int ATemplateID);
    // Copies a downloaded picture to ATarget when its check code is
    // ACrcCode; the old picture stays otherwise.
    static bool AcceptPicture(const QString& ADownloaded, const QString& ACrcCode, const QString& ATarget);

    // Where "the service cannot be reached" is said (the program's status
    // bar; an empty text takes it back); unset: nowhere. The program works
    // offline, so this is never a message box.
    using TStatusHook = std::function<void(const QString&)>;
    static TStatusHook SetStatusHook(TStatusHook AHook);
    static QString UnreachableText() { return QStringLiteral("无法连接模板服务器，稍后自动重试"); }
    // Said once until the service answers again.
    static void ReportUnreachable();
    static void ReportReached();

    // Unpacks the archive's first entry, whatever its stored name, to the
    // fixed AOutFilePath (so no stored path reaches the disk); refuses an
    // entry above AMaxBytes and one that does not unpack whole.
    static bool UnzipFirstEntry(const QString& AZipFilePath, const QString& APassword,
        const QString& AOutFilePath, qint64 AMaxBytes, QString& AError);

    static constexpr qint64 MaxZipBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxFdbBytes = 256LL * 1024 * 1024;
    static constexpr qint64 MaxJpgBytes = 8LL * 1024 * 1024;
};
