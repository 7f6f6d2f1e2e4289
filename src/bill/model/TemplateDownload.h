#pragma once
// Template files from the maker's web service: the download dialog with its
// progress, the template catalogue archive (checked, unpacked, imported, the
// caches reloaded) and single paper pictures checked against the template's
// picture check code before they replace anything.

#include "ui/BaseDlgOKCancel.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QTimer;
class TBillTemplate;

enum class TDownloadMode { dmUrlMon, dmIdHttp };

class TDlgDownloadSingleFile : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TDlgDownloadSingleFile(QWidget* AOwner = nullptr);

    void Init(TDownloadMode AMode, const QString& ARemoteUrl, const QString& ATitle,
        const QString& ALocalFilePath, qint64 AMaxBytes);

    QLabel* Label1 = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTimer* Timer1 = nullptr;

    // The answer's header of that name, once the download ran.
    QByteArray ResponseHeader(const QByteArray& AName) const { return FHeaders.value(AName.toLower()); }

private:
    void Timer1Timer();
    bool RunDownload();
    void SetProgress(qint64 APosition, qint64 AMax);

    TDownloadMode FMode = TDownloadMode::dmIdHttp;
    QString FRemoteURL;
    QString FLocalFilePath;
    qint64 FMaxBytes = 0;
    QHash<QByteArray, QByteArray> FHeaders;
};

class TDlgDownloadSingleFile_UI {
public:
    TDlgDownloadSingleFile_UI() = delete;
    // True when the file arrived at ALocalFilePath. With the random flag a
    // "rand" query item is appended first (the cache never answers).
    static bool Show_UsingUrlMon(QWidget* AOwner, const QString& ARemoteUrl, bool AAutoAppendRandom,
        const QString& ATitle, const QString& ALocalFilePath);
    static bool Show_UsingIdHttp(QWidget* AOwner, const QString& ARemoteUrl, bool AAutoAppendRandom,
        const QString& ATitle, const QString& ALocalFilePath);
    // The same with the answer's "X-Content-SHA256" header handed back and a
    // size limit (bytes; 0 for the default limit).
    static bool Show(QWidget* AOwner, TDownloadMode AMode, const QString& ARemoteUrl, const QString& ATitle,
        const QString& ALocalFilePath, qint64 AMaxBytes, QByteArray* ADigest);
};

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

    // Unpacks the archive's first entry to AOutFilePath; refuses entries
    // whose stored path leaves their folder and entries above AMaxBytes.
    static bool UnzipFirstEntry(const QString& AZipFilePath, const QString& APassword,
        const QString& AOutFilePath, qint64 AMaxBytes, QString& AError);

    static constexpr qint64 MaxZipBytes = 64LL * 1024 * 1024;
    static constexpr qint64 MaxFdbBytes = 256LL * 1024 * 1024;
    static constexpr qint64 MaxJpgBytes = 8LL * 1024 * 1024;
};
