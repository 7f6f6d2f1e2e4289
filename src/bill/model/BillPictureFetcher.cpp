#include "bill/model/BillPictureFetcher.h"
#include "bill/model/BillTemplate.h"
#include "bill/model/TemplateDownload.h"

#include "app/App.h"
#include "app/CommonProcedure.h"
#include "utils/system/HttpExchange.h"
#include "utils/text/AtomicFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace billpicturefetcher_detail {

constexpr int DefaultRetryMs = 5 * 60 * 1000;
constexpr int IdleTimeoutMs = 30000;

struct TReply {
    bool Reached = false;
    int Status = 0;
    QByteArray Body;
    bool TooLarge = false;
};

} // namespace billpicturefetcher_detail

namespace bpfd = billpicturefetcher_detail;

TBillPictureFetcher* TBillPictureFetcher::Instance()
{
    static QPointer<TBillPictureFetcher> instance;
    if (!instance)
        instance = new TBillPictureFetcher(QCoreApplication::instance());
    return instance;
}

TBillPictureFetcher::TBillPictureFetcher(QObject* AParent)
    : QObject(AParent)
{
    m_retry = new QTimer(this);
    m_retry->setSingleShot(true);
    m_retry->setInterval(bpfd::DefaultRetryMs);
    connect(m_retry, &QTimer::timeout, this, &TBillPictureFetcher::RetryNow);
}

TBillPictureFetcher::~TBillPictureFetcher()
{
    // A fetch ends by its idle timeout at the latest.
    for (QThread* t : std::as_const(m_threads)) {
        t->wait();
        delete t;
    }
}

int TBillPictureFetcher::RetryIntervalMs() const
{
    return m_retry->interval();
}

void TBillPictureFetcher::SetRetryIntervalMs(int AMs)
{
    m_retry->setInterval(AMs);
}

void TBillPictureFetcher::Forget()
{
    m_waiting.clear();
    m_refused.clear();
    m_retry->stop();
}

void TBillPictureFetcher::Request(const TBillTemplate& ATemplate)
{
    if (!TBillTemplateDownload::HasPublishedPicture(ATemplate) || (App() && App()->IsMakerDeployment()))
        return;
    const int id = ATemplate.TemplateID;
    if (id <= 0 || m_running.contains(id) || m_refused.contains(id))
        return;
    Start({id, ATemplate.JpgCrcCode, ATemplate.JpgFilePath()});
}

void TBillPictureFetcher::RetryNow()
{
    const QList<TJob> jobs = m_waiting.values();
    m_waiting.clear();
    for (const TJob& job : jobs)
        if (!m_running.contains(job.TemplateID))
            Start(job);
}

void TBillPictureFetcher::Start(const TJob& AJob)
{
    m_waiting.remove(AJob.TemplateID);
    m_running.insert(AJob.TemplateID);
    THttpExchangeRequest rq;
    rq.Url = QUrl(TBillTemplateDownload::PictureUrl(AJob.TemplateID));
    rq.IdleTimeoutMs = bpfd::IdleTimeoutMs;
    rq.FollowRedirects = true;
    rq.LogCaption = QStringLiteral("DownloadJpg");
    auto reply = std::make_shared<bpfd::TReply>();
    // The exchange's sink runs on its own thread while ours waits for it.
    rq.BodySink = [reply](const QByteArray& AChunk) {
        if (reply->Body.size() + AChunk.size() > TBillTemplateDownload::MaxJpgBytes) {
            reply->TooLarge = true;
            return false;
        }
        reply->Body += AChunk;
        return true;
    };
    QThread* thread = QThread::create([rq, reply] {
        const THttpExchangeResult r = THttpExchange::Run(rq);
        reply->Reached = r.GotStatus;
        reply->Status = r.StatusCode;
    });
    m_threads << thread;
    connect(thread, &QThread::finished, this, [this, thread, AJob, reply] {
        m_threads.removeOne(thread);
        thread->deleteLater();
        Finished(AJob, reply->Reached, reply->TooLarge ? 0 : reply->Status, reply->Body);
    });
    thread->start();
}

void TBillPictureFetcher::Finished(const TJob& AJob, bool AReached, int AStatus, const QByteArray& ABody)
{
    m_running.remove(AJob.TemplateID);
    // A busy service is as good as none: try again later.
    if (!AReached || AStatus >= 500) {
        TBillTemplateDownload::ReportUnreachable();
        m_waiting.insert(AJob.TemplateID, AJob);
        if (!m_retry->isActive())
            m_retry->start();
        emit PictureFailed(AJob.TemplateID);
        return;
    }
    TBillTemplateDownload::ReportReached();
    bool stored = false;
    if (AStatus == 200 && !ABody.isEmpty()) {
        const QString local = TBillTemplateDownload::TempDir()
            + TCommonProcedure::MakeTemplateIDString(AJob.TemplateID) + QStringLiteral(".jpg");
        if (TAtomicFile::WriteBytes(local, ABody))
            stored = TBillTemplateDownload::AcceptPicture(local, AJob.CrcCode, AJob.Target);
        QFile::remove(local);
    }
    if (!stored) {
        // Not the published picture: asking again in this run gives the same.
        m_refused.insert(AJob.TemplateID);
        emit PictureFailed(AJob.TemplateID);
        return;
    }
    emit PictureArrived(AJob.TemplateID);
}
