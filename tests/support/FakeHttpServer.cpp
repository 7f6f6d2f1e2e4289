/*
 * Runs a small HTTP server on its own thread, so that tests can reach it over a real socket. Each
 * accepted socket gets a connection object that buffers bytes, parses them phase by phase, records
 * the finished request, asks the registered handlers for an answer and writes it back. The server
 * thread and the test's threads share one state object, whose mutex guards the routes, the
 * fallback, the recorded requests and the connection count. Starting and stopping block until the
 * server thread has done its share, so both must be called from another thread.
 */
#include "support/FakeHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace fakehttpserver_detail {

// Limit on what may pile up while no end of a request head has been seen: 1 << 20 is 1048576
// bytes. ReadHead closes the connection beyond it, so a peer that never sends the blank line
// cannot grow the buffer without end.
constexpr qsizetype MaxHeadBytes = 1 << 20;

bool SameName(const QByteArray& a, const QByteArray& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first match wins. The result is empty for an absent header and also for one sent with an
// empty value; hasHeader tells the two apart.
QByteArray FindHeader(const FakeHttpHeaders& headers, const QByteArray& name)
{
    for (const auto& h : headers)
        if (SameName(h.first, name))
            return h.second;
    return {};
}

// Reads the value as a comma-separated list and looks through repeated headers too, so
// "Connection: Upgrade, Close" contains the token "close".
bool HeaderHasToken(const FakeHttpHeaders& headers, const QByteArray& name, const QByteArray& token)
{
    for (const auto& h : headers) {
        if (!SameName(h.first, name))
            continue;
        for (const QByteArray& t : h.second.split(','))
            if (SameName(t.trimmed(), token))
                return true;
    }
    return false;
}

QString FormDecode(QByteArray s)
{
    // Plus signs must become blanks before the percent-decoding, or a plus sent as %2B would turn
    // into a blank as well: "a%2Bb+c" gives "a+b c".
    s.replace('+', ' ');
    return QUrl::fromPercentEncoding(s);
}

// Keys are decoded before the comparison, so the name is passed in plain form. In "a=1+2&b" the
// field a gives "1 2", while b has no equals sign and gives a null string, just like an absent
// field.
QString FormField(const QByteArray& encoded, const QString& name)
{
    for (const QByteArray& pair : encoded.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        if (FormDecode(key) == name)
            return eq < 0 ? QString() : FormDecode(pair.mid(eq + 1));
    }
    return {};
}

// A parameter of a header value such as `form-data; name="a"; filename="b"`.
QByteArray HeaderParam(const QByteArray& value, const QByteArray& param)
{
    for (const QByteArray& piece : value.split(';')) {
        const QByteArray t = piece.trimmed();
        const qsizetype eq = t.indexOf('=');
        // The leading piece, such as form-data, has no equals sign and is passed over here.
        if (eq < 0 || !SameName(t.left(eq).trimmed(), param))
            continue;
        QByteArray v = t.mid(eq + 1).trimmed();
        // The size test keeps a value that is one lone quote character from being cut as if it
        // were a quoted pair.
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return {};
}

FakeHttpHeaders ParseHeaderLines(const QList<QByteArray>& lines)
{
    FakeHttpHeaders headers;
    for (const QByteArray& line : lines) {
        const qsizetype colon = line.indexOf(':');
        // Drops blank lines, lines without a colon and lines with nothing before it. Only the
        // first colon separates, so "Host: localhost:8080" keeps the port in its value.
        if (colon <= 0)
            continue;
        // The trimming also removes the carriage return that is left when ParseMultipart splits a
        // part's head at "\n".
        headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return headers;
}

// Walks from delimiter to delimiter. With boundary b, the body "--b", a head, a blank line, "1",
// "--b--" gives one part with the data "1"; the two dashes after the second delimiter then end the
// loop. A content type other than multipart, or one without a boundary, gives an empty list.
QList<FakeHttpPart> ParseMultipart(const QByteArray& contentType, const QByteArray& body)
{
    QList<FakeHttpPart> parts;
    if (!contentType.trimmed().toLower().startsWith("multipart/"))
        return parts;
    const QByteArray boundary = HeaderParam(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            break;
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        // The line break before a delimiter belongs to the delimiter, so it is searched for
        // together with it and stays out of the part's data. A last part that no delimiter follows
        // is not added.
        const qsizetype next = body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray raw = body.mid(pos, next - pos);
        const qsizetype headEnd = raw.indexOf("\r\n\r\n");
        FakeHttpPart part;
        if (headEnd >= 0) {
            part.headers = ParseHeaderLines(raw.left(headEnd).split('\n'));
            part.data = raw.mid(headEnd + 4);
        } else {
            // Without a blank line there is no head to split off: everything counts as data, and
            // the name, file name and content type stay empty.
            part.data = raw;
        }
        const QByteArray disposition = FindHeader(part.headers, "Content-Disposition");
        part.name = HeaderParam(disposition, "name");
        part.fileName = HeaderParam(disposition, "filename");
        part.contentType = FindHeader(part.headers, "Content-Type");
        parts.append(part);
        // Skips just the line break, so that pos stands on the delimiter again, which the top of
        // the loop steps over.
        pos = next + 2;
    }
    return parts;
}

// Send asks for this phrase when the response brings no reason of its own. Codes not listed get a
// neutral word, so the status line still has a phrase.
QByteArray ReasonFor(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 304:
        return "Not Modified";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace fakehttpserver_detail

// --- request and response helpers ---

QByteArray FakeHttpRequest::header(const QByteArray& name) const
{
    return fakehttpserver_detail::FindHeader(headers, name);
}

bool FakeHttpRequest::hasHeader(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (fakehttpserver_detail::SameName(h.first, name))
            return true;
    return false;
}

QString FakeHttpRequest::queryValue(const QString& name) const
{
    return fakehttpserver_detail::FormField(query.toUtf8(), name);
}

QString FakeHttpRequest::formValue(const QString& name) const
{
    return fakehttpserver_detail::FormField(body, name);
}

// The pointer leads into this request's own parts list. Keep the request in a variable while using
// it: taken from the temporary that lastRequest() returns, it would dangle after the statement.
const FakeHttpPart* FakeHttpRequest::part(const QByteArray& name) const
{
    for (const FakeHttpPart& p : parts)
        if (p.name == name)
            return &p;
    return nullptr;
}

FakeHttpResponse FakeHttpResponse::text(int status, const QString& body, const QByteArray& contentType)
{
    return bytes(status, body.toUtf8(), contentType);
}

FakeHttpResponse FakeHttpResponse::bytes(int status, const QByteArray& body, const QByteArray& contentType)
{
    FakeHttpResponse r;
    r.status = status;
    r.body = body;
    // An empty content type leaves the header out altogether, which lets a test answer without
    // one.
    if (!contentType.isEmpty())
        r.headers.append({"Content-Type", contentType});
    return r;
}

FakeHttpResponse FakeHttpResponse::json(int status, const QByteArray& body)
{
    return bytes(status, body, "application/json; charset=utf-8");
}

FakeHttpResponse& FakeHttpResponse::withHeader(const QByteArray& name, const QByteArray& value)
{
    // Appends without replacing, so using the same name twice sends the header twice.
    // Content-Length, Transfer-Encoding and Connection are the exception: Send leaves them out and
    // writes its own.
    headers.append({name, value});
    return *this;
}

FakeHttpResponse& FakeHttpResponse::withDelay(int ms)
{
    delayMs = ms;
    return *this;
}

// --- the server ---

struct FakeHttpServer::State {
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };

    // Held just for short reads and updates of the lists and the counter, not while a handler
    // runs.
    mutable std::mutex mutex;
    mutable std::condition_variable recordedChanged;
    QList<Route> routes;
    Handler fallback;
    QList<FakeHttpRequest> recorded;
    int connections = 0;

    // The members from here on are written in the course of start() and stop(), without the mutex.
    QThread thread;
    QObject* context = nullptr; // lives on the server thread
    QTcpServer* listener = nullptr;
    quint16 port = 0;
    QString host = QStringLiteral("127.0.0.1");
    bool running = false;

    void Record(const FakeHttpRequest& rq)
    {
        {
            std::lock_guard lock(mutex);
            recorded.append(rq);
        }
        // Notifies after the mutex is released, so a woken waitForRequests can take it at once.
        recordedChanged.notify_all();
    }

    FakeHttpResponse Answer(const FakeHttpRequest& rq)
    {
        // The handler is copied under the lock and called outside it. A handler may therefore call
        // on() or requests() itself without deadlocking on this mutex, which is not recursive.
        Handler h;
        {
            std::lock_guard lock(mutex);
            // Searches from the newest route to the oldest, which is what lets a later
            // registration replace an earlier one for the same method and path.
            for (qsizetype i = routes.size() - 1; i >= 0; --i) {
                const Route& r = routes[i];
                if ((r.method == "*" || r.method == rq.method) && r.path == rq.path) {
                    h = r.handler;
                    break;
                }
            }
            // Reached with an empty handler when no route matched, and also when the matching
            // route was registered with an empty function.
            if (!h)
                h = fallback;
        }
        if (!h)
            return FakeHttpResponse::text(404, QStringLiteral("no handler for ") + rq.path);
        // An exception must not travel up into Qt's event loop, which does not support that; the
        // client gets a 500 instead.
        try {
            return h(rq);
        } catch (...) {
            return FakeHttpResponse::text(500, QStringLiteral("handler failed"));
        }
    }
};

namespace fakehttpserver_detail {

// One accepted connection: reads requests one after another (also
// pipelined ones), answers each in turn, closes when asked to.
class Connection final : public QObject {
public:
    Connection(FakeHttpServer::State* state, QTcpSocket* socket, QObject* parent)
        : QObject(parent)
        , m_state(state)
        , m_socket(socket)
    {
        // Takes the socket over from the listener, so that it is destroyed together with this
        // connection.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            m_buf += m_socket->readAll();
            Process();
        });
        // Deletion is deferred because the signal can arrive while Process or Send is still
        // running on this object.
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    // What the next bytes in m_buf are. A request goes from Head either through FixedBody or
    // through ChunkSize and ChunkData in turn and then ChunkTrailer, and back to Head; one without
    // a body stays in Head.
    enum class Phase { Head, FixedBody, ChunkSize, ChunkData, ChunkTrailer };

    void Process();
    bool ReadHead();
    void Complete();
    void Send(const FakeHttpResponse& r, bool keepAlive, bool isHead);
    void Close()
    {
        // Stops Process from parsing whatever is still buffered. disconnectFromHost sends data
        // already written before it closes, so an answer passed to write just before still goes
        // out.
        m_closing = true;
        m_socket->disconnectFromHost();
    }

    FakeHttpServer::State* m_state;
    QTcpSocket* m_socket;
    QByteArray m_buf;
    FakeHttpRequest m_cur;
    Phase m_phase = Phase::Head;
    // Bytes still missing from a fixed body, or the size of the current chunk.
    qint64 m_remaining = 0;
    // True while a delayed answer is pending. Process then parses nothing, which keeps the answers
    // to pipelined requests in order.
    bool m_busy = false;
    bool m_closing = false;
};

// Parses one request head out of m_buf. False means that more bytes are needed or the connection
// is closing; true means that Process can go on, even if only blank lines were consumed.
bool Connection::ReadHead()
{
    const qsizetype end = m_buf.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buf.size() > MaxHeadBytes)
            Close();
        return false;
    }
    QList<QByteArray> lines = m_buf.left(end).split('\n');
    m_buf.remove(0, end + 4);
    for (QByteArray& l : lines)
        l = l.trimmed();
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst(); // stray blank lines between requests
    if (lines.isEmpty())
        return true;

    const QList<QByteArray> requestLine = lines.takeFirst().split(' ');
    m_cur = FakeHttpRequest();
    // value() gives an empty array for a missing word, so a short request line leaves fields empty
    // instead of reading past the list.
    m_cur.method = requestLine.value(0);
    QByteArray target = requestLine.value(1);
    m_cur.version = requestLine.value(2);
    if (target.startsWith("http://") || target.startsWith("https://")) {
        const qsizetype slash = target.indexOf('/', target.indexOf("//") + 2);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    const qsizetype q = target.indexOf('?');
    // The query is split off before the decoding, so a question mark sent as %3F stays part of the
    // path.
    m_cur.path = QUrl::fromPercentEncoding(q < 0 ? target : target.left(q));
    m_cur.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
    m_cur.headers = ParseHeaderLines(lines);

    // A client that sent this header may hold its body back until the interim answer arrives, so
    // it must be written before the body is awaited.
    if (HeaderHasToken(m_cur.headers, "Expect", "100-continue"))
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    if (HeaderHasToken(m_cur.headers, "Transfer-Encoding", "chunked")) {
        m_phase = Phase::ChunkSize;
    } else {
        // A missing or unreadable length converts to 0, so the request counts as having no body
        // and is completed right away.
        m_remaining = FindHeader(m_cur.headers, "Content-Length").trimmed().toLongLong();
        m_phase = m_remaining > 0 ? Phase::FixedBody : Phase::Head;
        if (m_remaining <= 0)
            Complete();
    }
    return true;
}

void Connection::Process()
{
    // One read may bring several requests or just a piece of one. The loop goes on until a phase
    // lacks bytes, an answer is delayed or the connection closes; the phase and m_buf carry the
    // rest over to the next call.
    while (!m_busy && !m_closing) {
        switch (m_phase) {
        case Phase::Head:
            if (!ReadHead())
                return;
            break;
        case Phase::FixedBody: {
            if (m_buf.isEmpty())
                return;
            // Takes no more than the body still needs; further bytes belong to the next request
            // and stay in the buffer.
            const qsizetype take = qMin<qint64>(m_remaining, m_buf.size());
            m_cur.body += m_buf.left(take);
            m_buf.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0)
                return;
            // The phase is reset before Complete, so that parsing resumes at a new head after a
            // delayed answer too.
            m_phase = Phase::Head;
            Complete();
            break;
        }
        case Phase::ChunkSize: {
            const qsizetype eol = m_buf.indexOf("\r\n");
            if (eol < 0)
                return;
            QByteArray sizeText = m_buf.left(eol);
            m_buf.remove(0, eol + 2);
            // Anything after a semicolon is a chunk extension and is ignored. The size is
            // hexadecimal: "1a;x=1" announces 26 bytes.
            const qsizetype ext = sizeText.indexOf(';');
            if (ext >= 0)
                sizeText.truncate(ext);
            bool ok = false;
            m_remaining = sizeText.trimmed().toLongLong(&ok, 16);
            if (!ok || m_remaining < 0) {
                Close();
                return;
            }
            m_phase = m_remaining == 0 ? Phase::ChunkTrailer : Phase::ChunkData;
            break;
        }
        case Phase::ChunkData:
            // Waits for the whole chunk and the line break after it, the 2 extra bytes, so that
            // both leave the buffer in one step.
            if (m_buf.size() < m_remaining + 2)
                return;
            m_cur.body += m_buf.left(m_remaining);
            m_buf.remove(0, m_remaining + 2);
            m_phase = Phase::ChunkSize;
            break;
        case Phase::ChunkTrailer: {
            const qsizetype eol = m_buf.indexOf("\r\n");
            if (eol < 0)
                return;
            // Trailer lines are thrown away one by one; the empty line ends the request.
            const bool last = eol == 0;
            m_buf.remove(0, eol + 2);
            if (last) {
                m_phase = Phase::Head;
                Complete();
            }
            break;
        }
        }
    }
}

void Connection::Complete()
{
    // The request is moved out and m_cur renewed, so nothing carries over into the next one. The
    // parts are filled in before recording, so the recorded copy has them as well.
    FakeHttpRequest rq = std::move(m_cur);
    m_cur = FakeHttpRequest();
    rq.parts = ParseMultipart(rq.header("Content-Type"), rq.body);
    m_state->Record(rq);

    const FakeHttpResponse r = m_state->Answer(rq);
    // HTTP/1.0 closes unless the client asks for keep-alive; other versions stay open unless it
    // asks to close. A "Connection: close" among the response's headers closes in both cases.
    bool keepAlive = rq.version == "HTTP/1.0" ? HeaderHasToken(rq.headers, "Connection", "keep-alive")
                                              : !HeaderHasToken(rq.headers, "Connection", "close");
    if (HeaderHasToken(r.headers, "Connection", "close"))
        keepAlive = false;
    const bool isHead = rq.method == "HEAD";
    if (r.delayMs <= 0) {
        Send(r, keepAlive, isHead);
        return;
    }
    m_busy = true;
    // The timer is bound to this object, so an answer still pending when the connection is
    // destroyed is not sent. Process runs again afterwards for requests that were buffered during
    // the delay.
    QTimer::singleShot(r.delayMs, this, [this, r, keepAlive, isHead] {
        m_busy = false;
        Send(r, keepAlive, isHead);
        Process();
    });
}

void Connection::Send(const FakeHttpResponse& r, bool keepAlive, bool isHead)
{
    if (r.closeWithoutAnswer) {
        Close();
        return;
    }
    // These statuses never carry a body, so neither a length nor a chunked header is announced. A
    // HEAD answer does announce them, but leaves the body out.
    const bool noBody = r.status == 204 || r.status == 304 || (r.status >= 100 && r.status < 200);
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' '
        + (r.reason.isEmpty() ? ReasonFor(r.status) : r.reason) + "\r\n";
    for (const auto& h : r.headers) {
        if (SameName(h.first, "Content-Length") || SameName(h.first, "Transfer-Encoding")
            || SameName(h.first, "Connection"))
            continue;
        out += h.first + ": " + h.second + "\r\n";
    }
    if (!noBody) {
        if (r.chunked)
            out += "Transfer-Encoding: chunked\r\n";
        else
            out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
    }
    out += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (!noBody && !isHead) {
        if (r.chunked) {
            // Two chunks, so a client has to join them.
            const qsizetype half = r.body.size() / 2;
            for (const QByteArray& piece : {r.body.left(half), r.body.mid(half)})
                if (!piece.isEmpty())
                    out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
            out += "0\r\n\r\n";
        } else {
            out += r.body;
        }
    }
    m_socket->write(out);
    if (!keepAlive)
        Close();
}

} // namespace fakehttpserver_detail

FakeHttpServer::FakeHttpServer()
    : d(std::make_unique<State>())
{
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
}

bool FakeHttpServer::start(quint16 port, const QString& host)
{
    if (d->running)
        return true;
    d->host = host;
    d->thread.setObjectName(QStringLiteral("FakeHttpServer"));
    d->thread.start();
    d->context = new QObject;
    // The context object belongs to the server thread from here on, so the calls queued to it run
    // there. The listener is created inside such a call because a socket object must live in the
    // thread that uses it.
    d->context->moveToThread(&d->thread);
    bool ok = false;
    State* state = d.get();
    QMetaObject::invokeMethod(
        d->context,
        [state, port, host, &ok] {
            state->listener = new QTcpServer(state->context);
            QObject::connect(state->listener, &QTcpServer::newConnection, state->context, [state] {
                // One signal can stand for several waiting connections, so the queue is emptied.
                while (QTcpSocket* s = state->listener->nextPendingConnection()) {
                    {
                        std::lock_guard lock(state->mutex);
                        ++state->connections;
                    }
                    new fakehttpserver_detail::Connection(state, s, state->context);
                }
            });
            ok = state->listener->listen(QHostAddress(host), port);
            if (ok)
                state->port = state->listener->serverPort();
        },
        Qt::BlockingQueuedConnection);
    // Set even when listening failed, because stop() does nothing otherwise and the thread would
    // be left running.
    d->running = true;
    if (!ok) {
        stop();
        return false;
    }
    return true;
}

void FakeHttpServer::stop()
{
    if (!d->running)
        return;
    State* state = d.get();
    QMetaObject::invokeMethod(
        d->context,
        [state] {
            // Sockets and timers must be destroyed in their own thread, hence the queued call. The
            // list is a copy, since each deletion changes the original.
            const QObjectList children = state->context->children();
            for (QObject* c : children)
                delete c;
            state->listener = nullptr;
        },
        Qt::BlockingQueuedConnection);
    d->thread.quit();
    d->thread.wait();
    // Deleted from this thread only after wait() has returned, when nothing runs on the server
    // thread any more. Routes, recorded requests and the connection count survive for a later
    // start().
    delete d->context;
    d->context = nullptr;
    d->port = 0;
    d->running = false;
}

bool FakeHttpServer::isRunning() const
{
    return d->running;
}

quint16 FakeHttpServer::port() const
{
    return d->port;
}

QString FakeHttpServer::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(d->host).arg(d->port);
}

QString FakeHttpServer::url(const QString& pathAndQuery) const
{
    return baseUrl() + pathAndQuery;
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->routes.append({method, path, std::move(handler)});
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, const FakeHttpResponse& fixed)
{
    // Keeps a copy of the response, so later changes to the caller's object have no effect on the
    // answers.
    on(method, path, [fixed](const FakeHttpRequest&) { return fixed; });
}

void FakeHttpServer::setFallback(Handler handler)
{
    std::lock_guard lock(d->mutex);
    d->fallback = std::move(handler);
}

QList<FakeHttpRequest> FakeHttpServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded;
}

int FakeHttpServer::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return static_cast<int>(d->recorded.size());
}

FakeHttpRequest FakeHttpServer::lastRequest() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded.isEmpty() ? FakeHttpRequest() : d->recorded.last();
}

void FakeHttpServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->recorded.clear();
}

bool FakeHttpServer::waitForRequests(int n, int timeoutMs) const
{
    std::unique_lock lock(d->mutex);
    // The wait releases the mutex, so Record can add requests meanwhile. The condition is tested
    // first, so requests recorded before the call count; clearRequests() starts the count anew.
    return d->recordedChanged.wait_for(
        lock, std::chrono::milliseconds(timeoutMs), [&] { return d->recorded.size() >= n; });
}

int FakeHttpServer::connectionCount() const
{
    std::lock_guard lock(d->mutex);
    return d->connections;
}
