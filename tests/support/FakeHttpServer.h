#pragma once
// A loopback HTTP/1.1 server inside the test process, standing in for any
// remote web peer (courier APIs, the print gateway, the maker's service).
//
//   FakeHttpServer server;
//   ASSERT_TRUE(server.start());
//   server.on("GET", "/time", FakeHttpResponse::text(200, "2024-01-05 13:07:09"));
//   server.on("POST", "/api", [](const FakeHttpRequest& rq) { ... return FakeHttpResponse::json(200, ...);
//   });
//   ... call server.url("/time") ...
//   EXPECT_EQ(server.lastRequest().header("User-Agent"), ...);
//
// It listens on 127.0.0.1 on a free port and answers from its own thread,
// so a client call that blocks the test's thread gets its answer. Handlers
// therefore run on the server thread: whatever they share with the test
// must be thread-safe (or only read by the test after the call returned).
// Every request is recorded once its body is complete, before it is
// answered, so a request whose answer is delayed past a client's time-out
// is still seen. Request bodies may come with Content-Length or chunked;
// connections are kept alive unless either side asks to close.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

using FakeHttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One part of a multipart/form-data request body.
struct FakeHttpPart {
    QByteArray name; // the form field name
    QByteArray fileName; // empty when the part has no filename
    QByteArray contentType; // the part's Content-Type header, if any
    FakeHttpHeaders headers;
    QByteArray data;
};

struct FakeHttpRequest {
    QByteArray method; // as sent: "GET", "POST", ...
    QString path; // percent-decoded, without the query
    QString query; // raw text after "?" (without it)
    QByteArray version; // "HTTP/1.1"
    FakeHttpHeaders headers;
    QByteArray body; // de-chunked
    QList<FakeHttpPart> parts; // filled for multipart/form-data bodies

    // First header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // A field of the query, decoded as a form ("+" is a blank, UTF-8).
    QString queryValue(const QString& name) const;
    // A field of an application/x-www-form-urlencoded body, decoded likewise.
    QString formValue(const QString& name) const;
    // The first multipart part with that field name, or nullptr.
    const FakeHttpPart* part(const QByteArray& name) const;
};

struct FakeHttpResponse {
    int status = 200;
    QByteArray reason; // empty: the usual phrase for the status
    FakeHttpHeaders headers; // Content-Length and Connection are added
    QByteArray body;
    int delayMs = 0; // wait this long before answering
    bool chunked = false; // send the body with chunked transfer coding
    bool closeWithoutAnswer = false; // drop the connection instead of answering

    static FakeHttpResponse text(
        int status, const QString& body, const QByteArray& contentType = "text/plain; charset=utf-8");
    static FakeHttpResponse bytes(int status, const QByteArray& body, const QByteArray& contentType);
    static FakeHttpResponse json(int status, const QByteArray& body);
    FakeHttpResponse& withHeader(const QByteArray& name, const QByteArray& value);
    FakeHttpResponse& withDelay(int ms);
};

class FakeHttpServer {
public:
    using Handler = std::function<FakeHttpResponse(const FakeHttpRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer(); // stops
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Listens on 127.0.0.1, or another loopback address such as 127.0.0.2
    // (another origin for the client), port 0 = any free port; false when it cannot.
    bool start(quint16 port = 0, const QString& host = QStringLiteral("127.0.0.1"));
    // Closes every connection and the listener; pending delayed answers are dropped.
    void stop();
    bool isRunning() const;

    quint16 port() const;
    QString baseUrl() const; // "http://<host>:<port>"
    QString url(const QString& pathAndQuery) const; // baseUrl() + pathAndQuery

    // Answers requests of that method (exactly, e.g. "GET"; "*" for any) and
    // path (without query, exact). A later registration for the same pair wins.
    void on(const QByteArray& method, const QString& path, Handler handler);
    void on(const QByteArray& method, const QString& path, const FakeHttpResponse& fixed);
    // Answers what no registration matches; the default answers 404.
    void setFallback(Handler handler);

    QList<FakeHttpRequest> requests() const;
    int requestCount() const;
    FakeHttpRequest lastRequest() const; // empty when none came
    void clearRequests();
    // Waits (without spinning the caller's event loop) until at least n
    // requests were recorded; false when timeoutMs passed first.
    bool waitForRequests(int n, int timeoutMs = 5000) const;
    // Connections accepted so far (to see keep-alive at work).
    int connectionCount() const;

    struct State; // shared with the connections on the server thread

private:
    std::unique_ptr<State> d;
};
