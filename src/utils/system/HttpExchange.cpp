/*
 * Carries out an HTTP exchange and follows its redirects by hand, hop by hop. Run logs the
 * request, starts a Worker, waits for it, logs the answer if asked and moves the result out.
 * Worker::run sends each hop either through Qt's network manager (RunOne) or through a small
 * HTTP/1.1 client on a socket (RunOnOwnSocket), and both fill the same result member. The worker
 * holds the request by reference, which works because Run does not return before the thread has
 * ended.
 */
#include "utils/system/HttpExchange.h"

#include "utils/system/TextFileLog.h"

#include <QEventLoop>
#include <QFile>
#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStringDecoder>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <memory>

namespace httpexchange_detail {

// Counts characters of the decoded text, whereas the note added after a cut gives the body's size
// in bytes.
constexpr qsizetype LogBodyMaxChars = 65536;

// A quoted form-data parameter value: quotes and line breaks are escaped
// the way browsers do, everything else goes as UTF-8.
QByteArray QuotedFormValue(const QString& s)
{
    QByteArray out = s.toUtf8();
    // Example: a"b goes out as "a%22b". A bare quote would end the value early, and a bare line
    // break would end the header line.
    out.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + out + '"';
}

bool IsStatusError(QNetworkReply::NetworkError e)
{
    // Errors Qt raises for an HTTP status that did arrive (4xx, 5xx).
    const int code = static_cast<int>(e);
    // A 404 arrives as error 203 and a 500 as error 401, so both count as completed exchanges with
    // a status. A 400 arrives as ProtocolInvalidOperationError, which lies outside both ranges and
    // is tested by itself.
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499)
        || e == QNetworkReply::ProtocolInvalidOperationError;
}

// Hops count from 0 and the check comes after the answer, so up to 11 requests go out: the first
// and 10 redirected ones.
constexpr int MaxRedirects = 10;

bool IsRedirect(int status)
{
    // Other 3xx codes, such as 304, are handed to the caller as final answers.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Scheme, host and port: credentials and bodies go to this origin only.
bool SameOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& u) {
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

bool IsCredentialHeader(const QByteArray& name)
{
    return name.compare("Authorization", Qt::CaseInsensitive) == 0
        || name.compare("Cookie", Qt::CaseInsensitive) == 0
        || name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0;
}

// Qt writes the request line with the path's doubled slashes folded into
// one ("//a/b" goes out as "/a/b"). A peer whose address has them is sent
// the path as it is, over a socket of the exchange's own.
bool NeedsOwnSocket(const QUrl& url, const THttpExchangeRequest& request)
{
    // Requests with form parts stay with Qt, because the socket path sends only Body and cannot
    // build a multipart body.
    return request.Parts.isEmpty() && url.path(QUrl::FullyEncoded).contains(QLatin1String("//"));
}

// An HTTP/1.1 answer read from a socket of the exchange's own: complete
// once its head and the whole body (by length, chunks or the peer's close)
// are in.
struct TRawAnswer {
    // Bytes received so far. Once the head is parsed it is cut off, and only the body remains
    // here, with any chunk framing still in it.
    QByteArray Data;
    bool HeadRead = false;
    int StatusCode = 0;
    QByteArray ReasonPhrase;
    THttpHeaderList Headers;
    QByteArray Body;

    // True when the answer is complete; AClosed: the peer has closed.
    bool Complete(bool AClosed)
    {
        // Complete runs again on each arrival of data, but the head is parsed just once.
        if (!HeadRead) {
            const qsizetype end = Data.indexOf("\r\n\r\n");
            if (end < 0)
                return false;
            // Splitting at the line feed leaves a carriage return on the lines; the trimming below
            // removes it.
            QList<QByteArray> lines = Data.left(end).split('\n');
            const QByteArray status = lines.takeFirst().trimmed();
            const QList<QByteArray> parts = status.split(' ');
            StatusCode = parts.value(1).toInt();
            // Example: in "HTTP/1.1 404 Not Found" the first two parts have 8 and 3 characters,
            // and with their two spaces the phrase starts at 8 + 3 + 2 = 13.
            ReasonPhrase = status.mid(parts.value(0).size() + parts.value(1).size() + 2).trimmed();
            for (const QByteArray& l : lines) {
                const qsizetype colon = l.indexOf(':');
                // Lines without a colon, or with nothing before it, are skipped.
                if (colon > 0)
                    Headers.append({l.left(colon).trimmed(), l.mid(colon + 1).trimmed()});
            }
            Data.remove(0, end + 4);
            HeadRead = true;
        }
        // Chunked framing is tested before Content-Length: the body has to be unpacked, and a
        // length would not describe the raw bytes.
        if (HeaderOf("Transfer-Encoding").toLower().contains("chunked"))
            return Dechunk();
        bool known = false;
        const qsizetype length = HeaderOf("Content-Length").toLongLong(&known);
        // Bytes beyond the stated length are dropped.
        if (known && Data.size() >= length) {
            Body = Data.left(length);
            return true;
        }
        // Without a length the body runs until the peer closes, except that 204 and 304 carry none
        // and are complete at once. With a length, an early close falls through to false, so a
        // shortened body is not taken for a whole one.
        if (!known && (AClosed || StatusCode == 204 || StatusCode == 304)) {
            Body = Data;
            return true;
        }
        return false;
    }

private:
    QByteArray HeaderOf(const QByteArray& name) const
    {
        for (const auto& h : Headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
    // Starts again from the first chunk on each call, since Data is kept whole, and sets Body only
    // when the closing chunk of size 0 is found. Example: for "5\r\nhello\r\n0\r\n" the first size
    // is 5, its data start at 3, the next size line is at 3 + 5 + 2 = 10, and its 0 ends the body
    // as "hello".
    bool Dechunk()
    {
        QByteArray body;
        qsizetype at = 0;
        for (;;) {
            const qsizetype eol = Data.indexOf("\r\n", at);
            if (eol < 0)
                return false;
            bool ok = false;
            // Sizes are hexadecimal, and anything after ";" is a chunk extension that is ignored.
            const qsizetype size = Data.mid(at, eol - at).split(';').value(0).trimmed().toLongLong(&ok, 16);
            if (!ok)
                return false;
            at = eol + 2;
            if (size == 0) {
                Body = body;
                return true;
            }
            // The 2 extra bytes are the line break that closes a chunk; until they are in, the
            // answer waits for more data.
            if (Data.size() < at + size + 2)
                return false;
            body += Data.mid(at, size);
            at += size + 2;
        }
    }
};

// The network manager, sockets, timers and event loops are created inside run(), so they belong to
// this thread and their signals are handled in it. The caller may read result only after the
// thread has ended.
class Worker final : public QThread {
public:
    explicit Worker(const THttpExchangeRequest& request)
        : m_request(request)
    {
    }
    THttpExchangeResult result;

protected:
    void run() override;

private:
    QNetworkReply* Send(QNetworkAccessManager& nam, const QUrl& url, const QByteArray& method, bool withBody);
    void RunOne(QNetworkAccessManager& nam, const QUrl& url, const QByteArray& method, bool withBody);
    void RunOnOwnSocket(const QUrl& url, const QByteArray& method, bool withBody);
    void TakeData(QNetworkReply* reply);

    // A reference, not a copy: the request must outlive the thread.
    const THttpExchangeRequest& m_request;
    // Set while following a redirect to another origin than the request's.
    bool m_crossOrigin = false;
};

// Starts one hop and returns its reply, which the caller must delete. Returns null, with
// TransportError set, when the file of a form part cannot be opened.
QNetworkReply* Worker::Send(
    QNetworkAccessManager& nam, const QUrl& url, const QByteArray& method, bool withBody)
{
    QNetworkRequest req(url);
    // Redirects are followed here, not by Qt: its own following re-sends
    // request bodies unreliably on a kept-alive connection.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // After a redirect has dropped the body, the parts are ignored too.
    const bool multipart = withBody && !m_request.Parts.isEmpty();
    for (const auto& h : m_request.Headers) {
        // A multipart body carries its own type with the boundary; a
        // request without body carries none.
        if ((multipart || !withBody) && h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        // The caller's credentials are meant for the host it named.
        if (m_crossOrigin && IsCredentialHeader(h.first))
            continue;
        req.setRawHeader(h.first, h.second);
    }

    if (multipart) {
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const THttpFormPart& p : m_request.Parts) {
            QHttpPart part;
            QByteArray disposition = "form-data; name=" + QuotedFormValue(p.FieldName);
            if (!p.FileName.isEmpty())
                disposition += "; filename=" + QuotedFormValue(p.FileName);
            part.setRawHeader("Content-Disposition", disposition);
            if (!p.ContentType.isEmpty())
                part.setRawHeader("Content-Type", p.ContentType);
            if (!p.FilePath.isEmpty()) {
                // Owned by the multipart object, because the file must stay open while the reply
                // reads from it.
                auto* file = new QFile(p.FilePath, multi);
                if (!file->open(QIODevice::ReadOnly)) {
                    result.TransportError
                        = QStringLiteral("Cannot open %1: %2").arg(p.FilePath, file->errorString());
                    // Also closes and frees the files opened for earlier parts.
                    delete multi;
                    return nullptr;
                }
                part.setBodyDevice(file);
            } else {
                part.setBody(p.Data);
            }
            multi->append(part);
        }
        QNetworkReply* reply = nam.sendCustomRequest(req, method, multi);
        // The multipart body is read while sending, so it has to live as long as the reply and is
        // deleted with it.
        multi->setParent(reply);
        return reply;
    }
    const QByteArray body = withBody ? m_request.Body : QByteArray();
    // A GET that does have a body goes to sendCustomRequest below, since this call takes none.
    if (method == "GET" && body.isEmpty())
        return nam.get(req);
    if (method == "HEAD")
        return nam.head(req);
    if (method == "POST")
        return nam.post(req, body);
    if (method == "PUT")
        return nam.put(req, body);
    return nam.sendCustomRequest(req, method, body);
}

// Moves what has arrived to the sink or into the result. It runs on every readyRead and once more
// after the end, so it must cope with having nothing to read.
void Worker::TakeData(QNetworkReply* reply)
{
    const QByteArray data = reply->readAll();
    if (data.isEmpty())
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Bodies of redirects and error answers go into the result even when a sink is set, so the
    // sink never receives an error page as content.
    if (m_request.BodySink && status >= 200 && status <= 299) {
        // After one refusal the sink is not called again. The abort makes the reply finish, which
        // ends the loop in RunOne.
        if (!result.SinkFailed && !m_request.BodySink(data)) {
            result.SinkFailed = true;
            reply->abort();
        }
        return;
    }
    result.Body += data;
}

// Runs one hop through Qt and waits in a local event loop until the reply has finished, whether
// normally, by timeout or because the sink refused data.
void Worker::RunOne(QNetworkAccessManager& nam, const QUrl& url, const QByteArray& method, bool withBody)
{
    QNetworkReply* reply = Send(nam, url, method, withBody);
    if (!reply)
        return;

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    const bool limited = m_request.IdleTimeoutMs > 0;
    // Each sign of progress starts the timer anew, so the limit applies to silence and not to the
    // whole duration: a slow but steady download is not cut off.
    auto restart = [&] {
        if (limited)
            idle.start(m_request.IdleTimeoutMs);
    };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        result.TimedOut = true;
        // The abort emits finished, which quits the loop; no separate quit is needed.
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        restart();
        TakeData(reply);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, restart);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, restart);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    restart();
    // A reply that has already finished would not emit the signal again, and the loop would wait
    // without end.
    if (!reply->isFinished())
        loop.exec();
    idle.stop();
    // Fetches bytes still buffered at the end. After an abort there is nothing more to take.
    if (!result.TimedOut && !result.SinkFailed)
        TakeData(reply);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status is recorded even when the transfer broke off later, so GotStatus alone does not
    // mean success; Completed() also checks TransportError.
    if (status.isValid()) {
        result.GotStatus = true;
        result.StatusCode = status.toInt();
        result.ReasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
        result.Http2 = reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
        result.Headers = reply->rawHeaderPairs();
    }
    // The exchange's own reasons come first, because an abort makes the reply report a mere
    // cancellation.
    if (result.TimedOut)
        result.TransportError = QStringLiteral("Read timed out.");
    else if (result.SinkFailed)
        result.TransportError = QStringLiteral("Cannot store the received data.");
    else if (reply->error() != QNetworkReply::NoError && !(result.GotStatus && IsStatusError(reply->error())))
        result.TransportError = reply->errorString();
    delete reply;
}

// Speaks HTTP/1.1 directly on a new connection: once connected, it writes head and body together,
// then collects data until TRawAnswer finds the answer complete, the peer closes, an error occurs
// or the silence limit passes.
void Worker::RunOnOwnSocket(const QUrl& url, const QByteArray& method, bool withBody)
{
    const bool tls = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    std::unique_ptr<QTcpSocket> socket
        = tls ? std::make_unique<QSslSocket>() : std::make_unique<QTcpSocket>();
    const int defaultPort = tls ? 443 : 80;
    // NeedsOwnSocket has found "//" in this path, so the target cannot be empty.
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // The port is named only when it differs from the default: host:8080, but plain host for https
    // on 443.
    if (url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(url.port());
    const QByteArray body = withBody ? m_request.Body : QByteArray();
    QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& h : m_request.Headers) {
        if (!withBody && h.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        if (m_crossOrigin && IsCredentialHeader(h.first))
            continue;
        // These three are written by this method itself; copying the caller's would send them
        // twice or contradict the real body length.
        if (h.first.compare("Host", Qt::CaseInsensitive) == 0
            || h.first.compare("Content-Length", Qt::CaseInsensitive) == 0
            || h.first.compare("Connection", Qt::CaseInsensitive) == 0)
            continue;
        head += h.first + ": " + h.second + "\r\n";
    }
    // An empty POST or PUT still states a length of 0, so the peer does not wait for a body or
    // reject the request.
    if (!body.isEmpty() || method == "POST" || method == "PUT")
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // Asks the peer to close after answering, which is what ends a body sent with neither length
    // nor chunks.
    head += "Connection: close\r\n\r\n";

    TRawAnswer answer;
    bool complete = false;
    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    const auto restart = [&] {
        if (m_request.IdleTimeoutMs > 0)
            idle.start(m_request.IdleTimeoutMs);
    };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        result.TimedOut = true;
        loop.quit();
    });
    const auto send = [&] {
        restart();
        socket->write(head + body);
    };
    // With TLS the request must wait for the finished handshake; connected comes earlier.
    if (tls)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop, send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, send);
    QObject::connect(socket.get(), &QTcpSocket::bytesWritten, &loop, restart);
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, [&] {
        restart();
        answer.Data += socket->readAll();
        if (answer.Complete(false)) {
            complete = true;
            loop.quit();
        }
    });
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, [&] {
        // The last bytes may arrive together with the close, so they are read before the answer is
        // judged for the final time.
        answer.Data += socket->readAll();
        complete = answer.Complete(true);
        loop.quit();
    });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return; // the answer ends with the close: judged on disconnected
        result.TransportError = socket->errorString();
        loop.quit();
    });
    restart();
    if (tls)
        static_cast<QSslSocket*>(socket.get())->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    else
        socket->connectToHost(url.host(), quint16(url.port(80)));
    loop.exec();
    idle.stop();
    // abort() can emit disconnected, whose handler would judge the answer again and overwrite
    // complete. The handlers are therefore detached first.
    QObject::disconnect(socket.get(), nullptr, &loop, nullptr);
    socket->abort();

    // A head followed by a timeout leaves GotStatus false here, while a head followed by an early
    // close keeps its status beside the transport error.
    if (answer.HeadRead && (complete || !result.TimedOut)) {
        result.GotStatus = true;
        result.StatusCode = answer.StatusCode;
        result.ReasonPhrase = answer.ReasonPhrase;
        result.Headers = answer.Headers;
    }
    if (result.TimedOut) {
        result.TransportError = QStringLiteral("Read timed out.");
        return;
    }
    if (!result.TransportError.isEmpty())
        return;
    if (!complete) {
        result.TransportError = QStringLiteral("The connection closed before the answer was complete.");
        return;
    }
    // On this path the sink gets the whole body in one call, and only after the answer is
    // complete.
    if (m_request.BodySink && result.StatusCode >= 200 && result.StatusCode <= 299) {
        if (!answer.Body.isEmpty() && !m_request.BodySink(answer.Body)) {
            result.SinkFailed = true;
            result.TransportError = QStringLiteral("Cannot store the received data.");
        }
        return;
    }
    result.Body = answer.Body;
}

// Repeats the exchange until an answer is final. The url, method, withBody and m_crossOrigin carry
// over from one hop to the next, and the checks before a hop decide what it may still send.
void Worker::run()
{
    QNetworkAccessManager nam;
    QUrl url = m_request.Url;
    QByteArray method = m_request.Method;
    bool withBody = true;
    for (int hop = 0;; ++hop) {
        // Starts every hop clean, so the caller sees the outcome of the last one only.
        result = THttpExchangeResult();
        if (NeedsOwnSocket(url, m_request))
            RunOnOwnSocket(url, method, withBody);
        else
            RunOne(nam, url, method, withBody);
        if (!m_request.FollowRedirects || !result.Completed() || !IsRedirect(result.StatusCode))
            return;
        const QByteArray location = result.Header("Location").trimmed();
        // A redirect without a target is returned as it is, as a completed answer.
        if (location.isEmpty())
            return;
        if (hop >= MaxRedirects) {
            result.TransportError = QStringLiteral("Too many redirects.");
            return;
        }
        const QUrl next = url.resolved(QUrl::fromEncoded(location));
        if (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")) {
            result.TransportError = QStringLiteral("Redirect from https to %1 refused.").arg(next.toString());
            return;
        }
        // 303 asks for the answer with GET; the other codes keep the method
        // and its body, but a body goes to the request's own origin only:
        // another host gets 301 and 302 as a GET (as browsers do), and 307
        // and 308, which promise the body, are not followed there.
        const bool crossOrigin = !SameOrigin(m_request.Url, next);
        const bool hasBody = withBody && (!m_request.Body.isEmpty() || !m_request.Parts.isEmpty());
        // HEAD stays HEAD, since a GET would fetch a body the caller did not ask for.
        if (result.StatusCode == 303 && method != "HEAD") {
            method = "GET";
            withBody = false;
        } else if (crossOrigin && hasBody) {
            if (result.StatusCode == 307 || result.StatusCode == 308) {
                result.TransportError
                    = QStringLiteral("Redirect of the request body to %1 refused.").arg(next.host());
                return;
            }
            method = "GET";
            withBody = false;
        }
        m_crossOrigin = crossOrigin;
        url = next;
    }
}

QByteArray HeaderOf(const THttpHeaderList& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

bool IsTextType(const QByteArray& contentType)
{
    const QByteArray t = contentType.toLower();
    // A body without a declared type is treated as text and logged in full up to the limit.
    return t.isEmpty() || t.startsWith("text/") || t.contains("json") || t.contains("xml")
        || t.contains("javascript") || t.contains("x-www-form-urlencoded");
}

// Text bodies as text (long ones cut), others only by size and type.
QString BodyForLog(const QByteArray& body, const QByteArray& contentType)
{
    if (body.isEmpty())
        return {};
    if (!IsTextType(contentType))
        return QStringLiteral("(%1 bytes of %2)").arg(body.size()).arg(QString::fromLatin1(contentType));
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder.decode(body);
    if (text.size() > LogBodyMaxChars)
        text = text.left(LogBodyMaxChars) + QStringLiteral(" ...(%1 bytes in all)").arg(body.size());
    return text;
}

void WriteLog(const QString& header, const QStringList& lines)
{
    // Masking works on the joined text, so it covers the address line as well as the body.
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(
        header, TBasicTextFileLogUtils::MaskSecrets(lines.join(QStringLiteral("\r\n"))), 0);
}

void LogRequest(const THttpExchangeRequest& rq)
{
    QStringList lines;
    lines << QString::fromLatin1(rq.Method) + QLatin1Char(' ') + rq.Url.toString();
    for (const THttpFormPart& p : rq.Parts)
        lines << QStringLiteral("part %1: %2 (%3)")
                     .arg(p.FieldName, p.FileName,
                         p.FilePath.isEmpty() ? QStringLiteral("%1 bytes").arg(p.Data.size()) : p.FilePath);
    if (rq.Parts.isEmpty() && !rq.Body.isEmpty()) {
        QString body = BodyForLog(rq.Body, HeaderOf(rq.Headers, "Content-Type"));
        // Example: hiding "pwd" turns "id=7&pwd=abc" into "id=7&pwd=***". The name must follow the
        // start or "&", so "oldpwd" is untouched, and escaping keeps special characters in a name
        // literal.
        for (const QString& name : rq.LogHiddenFormFields)
            body.replace(QRegularExpression(
                             QStringLiteral("(^|&)(%1)=[^&\\r\\n]*").arg(QRegularExpression::escape(name))),
                QStringLiteral("\\1\\2=***"));
        lines << body;
    }
    WriteLog(rq.LogCaption + QStringLiteral(".Request"), lines);
}

void LogResponse(const QString& caption, const THttpExchangeResult& r)
{
    QStringList lines;
    if (r.GotStatus)
        lines << r.StatusLine();
    if (!r.TransportError.isEmpty())
        lines << r.TransportError;
    // When a sink took the body of a 2xx answer, Body is empty and the entry has just the status
    // and any error.
    const QString body = BodyForLog(r.Body, r.Header("Content-Type"));
    if (!body.isEmpty())
        lines << body;
    WriteLog(caption + QStringLiteral(".Response"), lines);
}

} // namespace httpexchange_detail

QByteArray THttpExchangeResult::Header(const QByteArray& name) const
{
    for (const auto& h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// Tells a missing header from one with an empty value, which Header() returns alike.
bool THttpExchangeResult::HasHeader(const QByteArray& name) const
{
    for (const auto& h : Headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString THttpExchangeResult::StatusLine() const
{
    QString line
        = Http2 ? QStringLiteral("HTTP/2 %1").arg(StatusCode) : QStringLiteral("HTTP/1.1 %1").arg(StatusCode);
    // HTTP/2 transmits no reason phrase, so its line may end with the code.
    if (!ReasonPhrase.isEmpty())
        line += QLatin1Char(' ') + QString::fromLatin1(ReasonPhrase);
    return line;
}

THttpExchangeResult THttpExchange::Run(const THttpExchangeRequest& request)
{
    httpexchange_detail::LogRequest(request);
    httpexchange_detail::Worker worker(request);
    worker.start();
    // Once this returns, the thread no longer touches result or the request, so both can be used
    // here without a lock.
    worker.wait();
    if (request.LogResponse)
        httpexchange_detail::LogResponse(request.LogCaption, worker.result);
    // A member of a local object is not moved implicitly, so the move avoids copying the result.
    return std::move(worker.result);
}
