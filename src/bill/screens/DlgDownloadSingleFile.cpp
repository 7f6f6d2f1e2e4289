#include "bill/screens/DlgDownloadSingleFile.h"

#include "app/Procedure.h"
#include "bill/model/TemplateDownload.h"
#include "utils/text/AtomicFile.h"
#include "utils/widgets/FormHelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace dlgdownloadsinglefile_detail {

// No answer at all (no route, refused, name unknown, timed out), as opposed
// to an answer with an error status.
bool IsUnreachable(QNetworkReply::NetworkError AError)
{
    return AError != QNetworkReply::NoError && int(AError) < 200;
}

void Pause(int AMilliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(AMilliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace dlgdownloadsinglefile_detail

using namespace dlgdownloadsinglefile_detail;

TDlgDownloadSingleFile::TDlgDownloadSingleFile(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("DlgDownloadSingleFile"));
    setWindowTitle(QStringLiteral("正在下载"));
    pnlOKCancel->setVisible(false);
    // Only the progress: no key ends the download but Esc, which cancels it.
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setDefault(false);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* client = new QWidget(this);
    client->setGeometry(0, 0, 430, 142);
    auto* v = new QVBoxLayout(client);
    v->setContentsMargins(20, 24, 20, 24);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("正在下载，请稍侯..."));
    lblPercent = new QLabel(QStringLiteral("0%"));
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(Label1);
    top->addWidget(lblPercent, 1);
    v->addLayout(top);
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0);
    ProgressBar1->setTextVisible(false);
    v->addWidget(ProgressBar1);
    v->addStretch();
    setFixedSize(430, 142);
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TDlgDownloadSingleFile::Init(TDownloadMode AMode, const QString& ARemoteUrl, const QString& ATitle,
    const QString& ALocalFilePath, qint64 AMaxBytes)
{
    FMode = AMode;
    FRemoteURL = ARemoteUrl;
    FLocalFilePath = ALocalFilePath;
    FMaxBytes = AMaxBytes;
    if (!ATitle.isEmpty())
        setWindowTitle(ATitle);
}

void TDlgDownloadSingleFile::SetProgress(qint64 APosition, qint64 AMax)
{
    if (AMax > 0) {
        // The bar counts in per mille so that large files fit an int.
        ProgressBar1->setRange(0, 1000);
        ProgressBar1->setValue(int(std::min<qint64>(APosition, AMax) * 1000 / AMax));
        lblPercent->setText(QStringLiteral("%1%").arg(std::min<qint64>(APosition, AMax) * 100 / AMax));
    }
    QCoreApplication::processEvents();
}

void TDlgDownloadSingleFile::Timer1Timer()
{
    if (!isVisible())
        return;
    Timer1->stop();
    const bool ok = RunDownload();
    hide();
    done(ok ? TFormHelper::mrOk : TFormHelper::mrCancel);
}

bool TDlgDownloadSingleFile::RunDownload()
{
    if (FRemoteURL.isEmpty() || FLocalFilePath.isEmpty())
        return false;
    const QString failed = FMode == TDownloadMode::dmUrlMon
        ? QStringLiteral("下载失败001，电脑未连接网络或者服务器繁忙，请稍后再试！")
        : QStringLiteral("下载失败003，电脑未连接网络或者服务器繁忙，请稍后再试！");
    QNetworkAccessManager manager;
    QNetworkRequest request {QUrl(FRemoteURL)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setTransferTimeout(60000);
    QNetworkReply* reply = manager.get(request);
    QString tooLarge;
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 ARecv, qint64 ATotal) {
        if (FMaxBytes > 0 && (ARecv > FMaxBytes || ATotal > FMaxBytes)) {
            tooLarge = QStringLiteral("文件超过%1字节").arg(FMaxBytes);
            reply->abort();
            return;
        }
        SetProgress(ARecv, ATotal);
    });
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray body = reply->readAll();
    const bool netOk = reply->error() == QNetworkReply::NoError && tooLarge.isEmpty();
    const bool unreachable = tooLarge.isEmpty() && IsUnreachable(reply->error());
    const QString error = tooLarge.isEmpty() ? reply->errorString() : tooLarge;
    reply->deleteLater();
    if (unreachable) {
        // Offline is normal: no box, one line in the status bar.
        TBillTemplateDownload::ReportUnreachable();
        QFile::remove(FLocalFilePath);
        return false;
    }
    TBillTemplateDownload::ReportReached();
    if (!netOk) {
        TProcedure::MsgBox(this, failed + QStringLiteral("\r\n") + error, QString(), 16);
        QFile::remove(FLocalFilePath);
        return false;
    }
    QDir().mkpath(QFileInfo(FLocalFilePath).absolutePath());
    // Written beside the old file and put in its place only when whole: a
    // full disk leaves the old one.
    QString reason;
    if (!TAtomicFile::WriteBytes(FLocalFilePath, body, false, &reason)) {
        TProcedure::MsgBox(this,
            QStringLiteral("下载失败005，无法创建本地文件，请重启电脑再试！\r\n") + reason, QString(), 16);
        return false;
    }
    SetProgress(1, 1);
    repaint();
    Pause(500);
    return true;
}

bool TDlgDownloadSingleFile_UI::Show(QWidget* AOwner, TDownloadMode AMode, const QString& ARemoteUrl,
    const QString& ATitle, const QString& ALocalFilePath, qint64 AMaxBytes)
{
    TDlgDownloadSingleFile dlg(AOwner);
    dlg.Init(AMode, ARemoteUrl, ATitle, ALocalFilePath,
        AMaxBytes > 0 ? AMaxBytes : TBillTemplateDownload::MaxZipBytes);
    return dlg.exec() == TFormHelper::mrOk;
}

bool TDlgDownloadSingleFile_UI::Show_UsingUrlMon(QWidget* AOwner, const QString& ARemoteUrl,
    bool AAutoAppendRandom, const QString& ATitle, const QString& ALocalFilePath)
{
    const QString url = AAutoAppendRandom ? TBillTemplateDownload::AddRandom(ARemoteUrl) : ARemoteUrl;
    return Show(AOwner, TDownloadMode::dmUrlMon, url, ATitle, ALocalFilePath, 0);
}

bool TDlgDownloadSingleFile_UI::Show_UsingIdHttp(
    QWidget* AOwner, const QString& ARemoteUrl, bool, const QString& ATitle, const QString& ALocalFilePath)
{
    return Show(AOwner, TDownloadMode::dmIdHttp, ARemoteUrl, ATitle, ALocalFilePath, 0);
}
