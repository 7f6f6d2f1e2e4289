#pragma once
// One-call HTTP requests.
//
//   TIdHTTP          a client object with a read time-out and fixed,
//                    browser-like request headers; runs one request at a time
//                    and blocks its caller until the answer or the time-out.
//   TIdHttpFactory   and TxIdHttp::CreateIdHttp_1/_2 make ready clients.
//   TIdHTTPHelper    GET / POST on a given client, bodies as UTF-8 text,
//                    the outcome as a bool plus a text.
//   TxIdHttp         makes a client for each call, runs it, frees it.
//
// Success is judged on the status number alone: 200 (Get_ForDateTime2 also
// takes 301 to 307). By default the client treats every status outside
// 2xx as a failure whose message is the status line ("HTTP/1.1 500 Internal
// Server Error"); transport failures carry their own message. Nothing here
// throws or shows a message. Redirects are not followed unless asked for.
// Every request and its answer are written to the daily log with secrets
// masked, under "<caption>.Request" and "<caption>.Response".

#include "utils/system/HttpExchange.h"
#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class TStrings;

struct TIdHTTPRequestHeaders {
    QString Accept;
    QString AcceptLanguage;
    QString CacheControl; // empty: not sent
    QString ContentType; // sent with request bodies
    QString UserAgent;
    THttpHeaderList CustomHeaders;
};

class TIdHTTP {
public:
    TIdHTTP() = default;
    TIdHTTP(const TIdHTTP&) = delete;
    TIdHTTP& operator=(const TIdHTTP&) = delete;

    // Longest silence in milliseconds while connecting, sending or receiving;
    // 0 (or less) waits without limit.
    int ReadTimeout() const { return m_readTimeout; }
    void SetReadTimeout(int ms) { m_readTimeout = ms; }
    bool HandleRedirects() const { return m_handleRedirects; }
    void SetHandleRedirects(bool on) { m_handleRedirects = on; }
    // When set, any status is an ordinary answer (its body is kept) instead
    // of a failure.
    bool NoProtocolErrorException() const { return m_noProtocolError; }
    void SetNoProtocolErrorException(bool on) { m_noProtocolError = on; }
    TIdHTTPRequestHeaders& Request() { return m_request; }
    const TIdHTTPRequestHeaders& Request() const { return m_request; }
    // Names the calls in the log ("<caption>.Request"); callers set their own.
    QString LogCaption() const { return m_logCaption; }
    void SetLogCaption(const QString& caption) { m_logCaption = caption; }

    // One request each. True when the client accepts the outcome (see the
    // top of this file); otherwise ErrorMessage() says why. The answer,
    // when one came, is kept until the next request.
    bool Get(const QString& AURL);
    bool Post(const QString& AURL, const QByteArray& ABody);
    // multipart/form-data; the client adds the boundary to the content type.
    bool PostMultipart(const QString& AURL, const QList<THttpFormPart>& AParts);

    int ResponseCode() const { return m_result.GotStatus ? m_result.StatusCode : -1; }
    const QByteArray& ResponseBody() const { return m_result.Body; }
    QByteArray ResponseHeader(const QByteArray& name) const { return m_result.Header(name); }
    const QString& ErrorMessage() const { return m_error; }
    const THttpExchangeResult& LastResult() const { return m_result; }

private:
    bool Run(THttpExchangeRequest rq);

    int m_readTimeout = 0;
    bool m_handleRedirects = false;
    bool m_noProtocolError = false;
    TIdHTTPRequestHeaders m_request;
    QString m_logCaption;
    THttpExchangeResult m_result;
    QString m_error;
};

class TIdHttpFactory {
public:
    TIdHttpFactory() = delete;
    // Read time-out: a value up to 1000 is seconds, a larger one already
    // milliseconds (30 -> 30000, 1000 -> 1000000, 1500 -> 1500); 0 and
    // negative values mean no limit.
    static std::unique_ptr<TIdHTTP> CreateOne(int ATimeoutSeconds);
};

// Operations on a given client; the response body is read as UTF-8.
namespace TIdHTTPHelper {
// GET. AText := the body whatever the status, true only for 200; on a
// failure AText := its message.
bool GetUtf8Text(TIdHTTP& http, const QString& AURL, QString& AText);
// POST of AData as UTF-8. 200: AResponseText := body, true; otherwise false
// with AResponseText unchanged.
bool PostUtf8Text(TIdHTTP& http, const QString& AURL, const QString& AData, QString& AResponseText);
// As PostUtf8Text, both texts cleared first; another accepted status gives
// AHttpErrorText = "Http异常代码<status>", a failure its message.
bool PostUtf8TextWithError(TIdHTTP& http, const QString& AURL, const QString& AData, QString& AResponseText,
    QString& AHttpErrorText);
// POST of the name=value lines as an application/x-www-form-urlencoded form
// (UTF-8). 200: body, true; otherwise false, AResponseText unchanged.
bool PostFormValues(TIdHTTP& http, const QString& AURL, const TStrings& AValues, QString& AResponseText);
} // namespace TIdHTTPHelper

class TxIdHttp {
public:
    TxIdHttp() = delete;

    // 10000 ms, Chrome-like User-Agent / MSIE-like User-Agent.
    static std::unique_ptr<TIdHTTP> CreateIdHttp_1();
    static std::unique_ptr<TIdHTTP> CreateIdHttp_2();

    // GET; the body as UTF-8 or in the ANSI code page. 200: text := body,
    // true; another status: false, text unchanged; failure: text := message.
    static bool Get_ForResponseText(const QString& AURL, QString& AResponseTextOrError, bool AIsUTF8);
    // As above with UTF-8, on a client whose read time-out is the given
    // milliseconds.
    static bool HttpGet_GetResponseText(const QString& AURL, QString& AResponseText, int ATimeOutMillSeconds);
    // The answer as an integer; 0 when the request fails or it is none.
    static int Get_ResponseTextAsInteger(const QString& AURL);
    // ADateTime := 0 first; true when the answer is exactly a
    // "yyyy-mm-dd hh:nn:ss" text.
    static bool Get_ResponseTextAsDateTime(const QString& AURL, TDateTime& ADateTime);
    // The server's Date header in local time on status 200; AIsUTF8 only
    // concerns the ignored body. False (ADateTime unchanged) otherwise, also
    // when the answer has no readable Date header.
    static bool Get_ForDateTime(const QString& AURL, TDateTime& ADateTime, bool AIsUTF8);
    // As Get_ForDateTime, also on a 301..307 answer (not followed).
    static bool Get_ForDateTime2(const QString& AURL, TDateTime& ADateTime);
    // 200 with a body that loads as JPEG: AJpeg := the picture, true.
    static bool Get_ResponseStreamAsJpeg(const QString& AURL, QImage& AJpeg);
    // 200 with more than 100 bytes that load as JPEG, PNG, GIF or BMP:
    // APicture := the picture, true; false when nothing loaded.
    static bool Get_ResponseStream_ToPicture(
        const QString& AURL, QImage& APicture, const THttpHeaderList& AHeaders = {});
    // PostUtf8Text on a fresh client; request and answer are always UTF-8.
    static bool PostString_Response(
        const QString& AURL, const QString& AData, QString& AResponseText, bool AIsUTF8);
    static bool PostString_ResponseError(
        const QString& AURL, const QString& AData, QString& AResponseText, QString& AHttpErrorText);
    static bool PostString_NoResult(const QString& AURL, const QString& AData, bool AIsUTF8);
    static bool PostValues_ReturnResponse(
        const QString& AURL, const TStrings& AValues, QString& AResponseText);
    // POSTs the file as the multipart field "FileName" (redirects followed,
    // the answer discarded). A missing file: false, AError unchanged, nothing
    // sent. True when an answer with an accepted status came; otherwise
    // AError := the message.
    static bool UploadFile(const QString& AFilePath, const QString& ARemoteUrl, QString& AError,
        int ATimeOutMillSeconds = 60000, const THttpHeaderList& AHeaders = {});
    // One GET whose result is ignored, to have the TLS library loaded before
    // the first request that matters.
    static void GetHttpsOnce_ForInitSSLLibrary(const QString& AURL);
    static void GetHttpsOnce_ForStartupQuickly(const QString& AURL);
};
