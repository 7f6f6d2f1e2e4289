#pragma once
// One HTTP exchange run to its end while the caller waits.
//
// The request runs on a worker thread with its own QNetworkAccessManager and
// event loop; the calling thread only blocks on that thread. It never spins
// its own event loop, so the caller's event handlers are not re-entered
// while it waits. TLS peer verification stays on (Qt's default).
// Every exchange is written to the daily log.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

using THttpHeaderList = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data body: the content is Data, or the file
// at FilePath (read while sending) when FilePath is not empty.
struct THttpFormPart {
    QString FieldName;
    QString FileName; // empty: a plain form field without filename
    QByteArray ContentType;
    QByteArray Data;
    QString FilePath;
};

struct THttpExchangeRequest {
    QByteArray Method = "GET";
    QUrl Url;
    THttpHeaderList Headers;
    QByteArray Body;
    // Non-empty: the body is multipart/form-data built from these parts
    // (Content-Type with the boundary is set by the exchange).
    QList<THttpFormPart> Parts;
    // Longest silence in milliseconds (connecting, sending or receiving)
    // before the exchange is given up; 0 or less waits without limit.
    int IdleTimeoutMs = 0;
    // Follows 301, 302, 303, 307 and 308 (at most 10 hops): 303 turns the
    // request into a GET without body, the others keep method and body; a
    // step from https to anything else is refused. On a hop to another
    // origin (scheme, host, port) Authorization, Cookie and
    // Proxy-Authorization are left out and no body is sent there: 301 and
    // 302 become a GET, 307 and 308 are refused.
    bool FollowRedirects = false;
    // When set, the body of a 2xx answer goes here in pieces instead of into
    // the result; returning false stops the exchange with SinkError.
    // Called on the worker thread while the caller waits.
    std::function<bool(const QByteArray&)> BodySink;
    // The request and its outcome go to the daily log under
    // "<LogCaption>.Request" and "<LogCaption>.Response", secrets masked.
    QString LogCaption = QStringLiteral("Http");
    // False: the caller writes the answer to the log itself, in one entry
    // headed with its own key (a paid number's answer, which a restart must
    // find again by its request); the exchange then logs only the request.
    bool LogResponse = true;
    // Fields of a form body (name=value&...) whose values the log hides too,
    // for secrets whose names MaskSecrets cannot know.
    QStringList LogHiddenFormFields;
};

struct THttpExchangeResult {
    bool GotStatus = false; // a status line arrived (any status)
    int StatusCode = 0;
    QByteArray ReasonPhrase;
    bool Http2 = false;
    THttpHeaderList Headers; // as received, in order
    QByteArray Body;
    QString TransportError; // non-empty when the exchange did not complete
    bool TimedOut = false;
    bool SinkFailed = false;

    bool Completed() const { return GotStatus && TransportError.isEmpty(); }
    // First header of that name, compared without case; empty when absent.
    QByteArray Header(const QByteArray& name) const;
    bool HasHeader(const QByteArray& name) const;
    // "HTTP/1.1 404 Not Found" (or "HTTP/2 404 ...").
    QString StatusLine() const;
};

class THttpExchange {
public:
    THttpExchange() = delete;
    static THttpExchangeResult Run(const THttpExchangeRequest& request);
};
