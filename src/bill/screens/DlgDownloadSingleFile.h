#pragma once
// The download dialog: one file from the maker's web service with its
// progress; offline is said in the status bar, never in a box.

#include "ui/BaseDlgOKCancel.h"

#include <QByteArray>
#include <QHash>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;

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

private:
    void Timer1Timer();
    bool RunDownload();
    void SetProgress(qint64 APosition, qint64 AMax);

    TDownloadMode FMode = TDownloadMode::dmIdHttp;
    QString FRemoteURL;
    QString FLocalFilePath;
    qint64 FMaxBytes = 0;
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
    // The same with a size limit (bytes; 0 for the default limit).
    static bool Show(QWidget* AOwner, TDownloadMode AMode, const QString& ARemoteUrl, const QString& ATitle,
        const QString& ALocalFilePath, qint64 AMaxBytes);
};
