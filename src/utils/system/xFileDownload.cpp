// TxFile::DownloadFile lives with the HTTP client it runs on.

#include "utils/system/xFile.h"

#include "utils/system/HttpExchange.h"
#include "utils/system/xPath.h"
#include "utils/text/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

namespace xfiledownload_detail {
// A download that stalls this long without data is given up.
constexpr int IdleTimeoutMs = 60000;
} // namespace xfiledownload_detail

// Redirects are followed; true when a 2xx answer arrived whole. The body
// goes to a temporary file beside the target that replaces it only then, so
// a failed download leaves no partial file (and keeps an old file that was
// not deleted first).
bool TxFile::DownloadFile(
    const QString& ARemoteURL, const QString& ALocalFile, bool ADeleteOldFileBeforeDownload)
{
    const QString local = TxPath::ToLocalPath(ALocalFile);
    if (local.isEmpty())
        return false;
    if (ADeleteOldFileBeforeDownload && QFileInfo::exists(local)) {
        DeleteFile(local);
        if (QFileInfo::exists(local))
            return false;
    }
    if (!QDir().mkpath(QFileInfo(local).absolutePath()))
        return false;

    const auto fill = [&](QFileDevice& file) {
        THttpExchangeRequest rq;
        rq.Url = QUrl(ARemoteURL);
        rq.FollowRedirects = true;
        rq.IdleTimeoutMs = xfiledownload_detail::IdleTimeoutMs;
        rq.LogCaption = QStringLiteral("DownloadFile");
        // Called on the exchange's thread while this one waits, so the file is
        // never used from two threads at once.
        rq.BodySink = [&file](const QByteArray& data) { return file.write(data) == data.size(); };
        const THttpExchangeResult r = THttpExchange::Run(rq);
        return r.Completed() && r.StatusCode >= 200 && r.StatusCode <= 299;
    };
    return TAtomicFile::Write(local, fill) == TAtomicFile::Result::Written;
}
