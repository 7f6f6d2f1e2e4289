#pragma once
// Paper pictures of downloaded templates fetched in the background: the
// user keeps working on the outline of the paper while the picture comes;
// it is checked against the template's picture check code before it is
// stored, and a service that cannot be reached is tried again later by
// itself. Nothing here shows a box.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QThread;
class QTimer;
class TBillTemplate;

class TBillPictureFetcher : public QObject {
    Q_OBJECT
public:
    // The program's fetcher (lives with the application object).
    static TBillPictureFetcher* Instance();

    explicit TBillPictureFetcher(QObject* AParent = nullptr);
    ~TBillPictureFetcher() override;

    // Starts fetching the template's published picture unless it has none,
    // it is on its way, it was refused for its check code in this run, or
    // the program is the maker's.
    void Request(const TBillTemplate& ATemplate);
    bool IsFetching(int ATemplateID) const { return m_running.contains(ATemplateID); }
    // Fetches what could not be reached now; the retry timer calls it.
    void RetryNow();
    int RetryIntervalMs() const;
    void SetRetryIntervalMs(int AMs);
    // Forgets refused pictures and waiting retries.
    void Forget();

signals:
    // The picture of that template is now in its picture path.
    void PictureArrived(int ATemplateID);
    // A fetch ended without a picture (unreachable, refused or bad answer).
    void PictureFailed(int ATemplateID);

private:
    struct TJob {
        int TemplateID = 0;
        QString CrcCode;
        QString Target;
    };
    void Start(const TJob& AJob);
    void Finished(const TJob& AJob, bool AReached, int AStatus, const QByteArray& ABody);

    QHash<int, TJob> m_waiting; // unreachable, tried again by the timer
    QSet<int> m_running;
    QSet<int> m_refused;
    QList<QThread*> m_threads;
    QTimer* m_retry = nullptr;
};
