/*
 * Runs the HTTP client against a fake server on the loopback interface and checks both what the
 * server received and what the caller gets back. The tests go through three layers: the TxIdHttp
 * and TIdHTTPHelper convenience functions, the TIdHTTP object that keeps its last answer, and
 * THttpExchange, which takes a whole request and returns a result. They fix which status codes
 * count as success, what happens to output arguments on failure, and how redirects, timeouts,
 * uploads and logging behave. Output arguments usually start with a marker value so that an
 * untouched one can be told from a cleared one.
 */
#include "utils/system/xIdHttp.h"

#include "support/FakeHttpServer.h"
#include "utils/system/HttpExchange.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace httpclienttest_detail {

// The user agent expected from CreateIdHttp_1 and, on the wire, from Get_ForResponseText.
const QString Chrome
    = u"Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/32.0.1667.0 Safari/537.36"_qs;
const QString Accept
    = u"image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*"_qs;

// A loopback address where nothing listens.
QString ClosedPortUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Port 0 lets the system pick a free port. Its number has to be read before close, because a
    // server that is not listening reports 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return u"http://127.0.0.1:%1/x"_qs.arg(port);
}

// The colour changes from pixel to pixel because a plain area would compress to very few bytes,
// and the picture test needs bodies of more than 100.
QByteArray EncodedImage(const char* format, int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The Date header is in GMT but the client hands back local time. Converting the expected value
// the same way keeps the test independent of the machine's time zone.
TDateTime LocalOf(const QDateTime& utc)
{
    return dtv::FromQDateTime(utc.toLocalTime());
}

// Writes the log into one known file.
class LogLines final : public TBasicTextFileLogLines {
public:
    // The class is registered by type, so a test has no object to give the name to. It is kept in
    // a static and must be set before logging starts.
    static QString& FileName()
    {
        static QString name;
        return name;
    }
    QString GetLogFileName(int) override { return FileName(); }
};

} // namespace httpclienttest_detail

// Each test gets its own server, so routes do not leak from one test to another and request counts
// start at zero.
class HttpClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    FakeHttpServer server;
};

TEST(HttpClientPresets, FactoryAndCreatorsSetTimeoutsAndHeaders)
{
    // Up to 1000 the argument is taken as seconds, above that as milliseconds: 1000 gives 1000000
    // ms but 1001 gives 1001 ms. Negative values become 0, and INT_MIN is there because
    // multiplying it by 1000 would overflow.
    struct Case {
        int seconds;
        int expectedMs;
    } cases[] = {{30, 30000}, {1000, 1000000}, {1001, 1001}, {1500, 1500}, {0, 0}, {-5, 0}, {INT_MIN, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TIdHttpFactory::CreateOne(c.seconds)->ReadTimeout(), c.expectedMs) << c.seconds;

    const auto one = TIdHttpFactory::CreateOne(5);
    EXPECT_EQ(one->Request().CacheControl, u"no-cache"_qs);
    EXPECT_EQ(one->Request().UserAgent,
        u"Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322)"_qs);
    EXPECT_FALSE(one->HandleRedirects());

    const auto c1 = TxIdHttp::CreateIdHttp_1();
    const auto c2 = TxIdHttp::CreateIdHttp_2();
    EXPECT_EQ(c1->ReadTimeout(), 10000);
    EXPECT_EQ(c2->ReadTimeout(), 10000);
    EXPECT_EQ(c1->Request().UserAgent, httpclienttest_detail::Chrome);
    EXPECT_EQ(c2->Request().UserAgent,
        u"Mozilla/5.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322)"_qs);
    for (const TIdHTTP* c : {one.get(), c1.get(), c2.get()}) {
        EXPECT_EQ(c->Request().Accept, httpclienttest_detail::Accept);
        EXPECT_EQ(c->Request().AcceptLanguage, u"zh-cn"_qs);
        EXPECT_EQ(c->Request().ContentType, u"application/x-www-form-urlencoded"_qs);
    }
    // CreateIdHttp_1 leaves this empty, and an empty preset must send no header at all, which the
    // next test checks on the wire.
    EXPECT_TRUE(c1->Request().CacheControl.isEmpty());
}

TEST_F(HttpClient, SendsThePresetHeaders)
{
    server.on("GET", "/h", FakeHttpResponse::text(200, u"ok"_qs));
    QString text;
    ASSERT_TRUE(TxIdHttp::Get_ForResponseText(server.url(u"/h?a=1"_qs), text, true));
    FakeHttpRequest rq = server.lastRequest();
    // The route is registered without the query; the server keeps the query apart, without its
    // question mark.
    EXPECT_EQ(rq.query, u"a=1"_qs);
    EXPECT_EQ(QString::fromUtf8(rq.header("User-Agent")), httpclienttest_detail::Chrome);
    EXPECT_EQ(QString::fromUtf8(rq.header("Accept")), httpclienttest_detail::Accept);
    EXPECT_EQ(rq.header("Accept-Language"), "zh-cn");
    EXPECT_FALSE(rq.hasHeader("Cache-Control"));

    const auto http = TIdHttpFactory::CreateOne(5);
    ASSERT_TRUE(TIdHTTPHelper::GetUtf8Text(*http, server.url(u"/h"_qs), text));
    EXPECT_EQ(server.lastRequest().header("Cache-Control"), "no-cache");
}

TEST_F(HttpClient, GetForResponseTextJudgesByStatus)
{
    server.on("GET", "/ok", FakeHttpResponse::text(200, u"单号123"_qs));
    // The only row read with utf8 false: the body goes out in the ANSI code page and must come
    // back as the same text.
    server.on(
        "GET", "/gbk", FakeHttpResponse::bytes(200, prim::ToAnsi(u"中文"_qs), "text/plain; charset=gbk"));
    server.on("GET", "/none", FakeHttpResponse::text(204, QString()));
    server.on("GET", "/missing", FakeHttpResponse::text(404, u"nothing here"_qs));
    server.on("GET", "/moved", FakeHttpResponse::text(302, QString()).withHeader("Location", "/ok"));
    FakeHttpResponse chunked = FakeHttpResponse::text(200, u"分块的内容"_qs);
    chunked.chunked = true;
    server.on("GET", "/chunked", chunked);

    struct Case {
        QString path;
        bool utf8;
        bool ok;
        QString text;
    } cases[] = {
        {u"/ok"_qs, true, true, u"单号123"_qs}, {u"/gbk"_qs, false, true, u"中文"_qs},
        {u"/chunked"_qs, true, true, u"分块的内容"_qs},
        {u"/none"_qs, true, false, u"before"_qs}, // 204: text left as it was
        {u"/missing"_qs, true, false, u"HTTP/1.1 404 Not Found"_qs},
        {u"/moved"_qs, true, false, u"HTTP/1.1 302 Found"_qs}, // redirects are not followed
    };
    for (const Case& c : cases) {
        // Reset for each row, since the 204 row passes only if the call leaves the text alone.
        QString text = u"before"_qs;
        EXPECT_EQ(TxIdHttp::Get_ForResponseText(server.url(c.path), text, c.utf8), c.ok)
            << c.path.toStdString();
        EXPECT_EQ(text, c.text) << c.path.toStdString();
    }
    // One request per row also proves that the 302 was not followed, for a second request to /ok
    // would raise the count.
    EXPECT_EQ(server.requestCount(), int(std::size(cases)));

    QString text = u"before"_qs;
    EXPECT_FALSE(TxIdHttp::Get_ForResponseText(httpclienttest_detail::ClosedPortUrl(), text, true));
    // Without an answer there is no status line to report. The test asks only for some message in
    // place of the old text, not for its wording.
    EXPECT_NE(text, u"before"_qs);
    EXPECT_FALSE(text.isEmpty());
}

TEST_F(HttpClient, GetUtf8TextHandsBackTheBodyOfAnyAcceptedStatus)
{
    server.on("GET", "/none", FakeHttpResponse::text(204, QString()));
    server.on("GET", "/made", FakeHttpResponse::text(201, u"made"_qs));
    server.on("GET", "/fail", FakeHttpResponse::text(500, u"boom"_qs));
    // GetUtf8Text returns true for 200 but not for 201 or 204, yet it still hands over their
    // bodies: the 204 empties the text where Get_ForResponseText leaves it alone. For the 500 the
    // text becomes the status line, not the body.
    const auto http = TxIdHttp::CreateIdHttp_1();
    QString text = u"before"_qs;
    EXPECT_FALSE(TIdHTTPHelper::GetUtf8Text(*http, server.url(u"/none"_qs), text));
    EXPECT_EQ(text, QString());
    EXPECT_FALSE(TIdHTTPHelper::GetUtf8Text(*http, server.url(u"/made"_qs), text));
    EXPECT_EQ(text, u"made"_qs);
    EXPECT_FALSE(TIdHTTPHelper::GetUtf8Text(*http, server.url(u"/fail"_qs), text));
    EXPECT_EQ(text, u"HTTP/1.1 500 Internal Server Error"_qs);
}

TEST_F(HttpClient, PostsUtf8AndReportsStatusErrors)
{
    // Echoes the body behind a non-ASCII prefix, so one exchange checks the encoding in both
    // directions.
    server.on("POST", "/p", [](const FakeHttpRequest& rq) {
        return FakeHttpResponse::text(200, u"回:"_qs + QString::fromUtf8(rq.body));
    });
    server.on("POST", "/made", FakeHttpResponse::text(201, u"made"_qs));
    server.on("POST", "/fail", FakeHttpResponse::text(500, u"boom"_qs));

    // Both start with junk: success must replace the response and also clear the error.
    QString response = u"x"_qs, error = u"y"_qs;
    EXPECT_TRUE(
        TxIdHttp::PostString_ResponseError(server.url(u"/p"_qs), u"{\"a\":\"中\"}"_qs, response, error));
    EXPECT_EQ(response, u"回:{\"a\":\"中\"}"_qs);
    EXPECT_EQ(error, QString());
    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_EQ(rq.body, QByteArray("{\"a\":\"\xE4\xB8\xAD\"}")); // UTF-8 without byte-order mark
    EXPECT_EQ(rq.header("Content-Type"), "application/x-www-form-urlencoded");

    // 201 counts as a failure here. The response still holds the text of the previous call and
    // must be emptied, and the error names the code in the client's own words, while the 500 below
    // gives the status line.
    EXPECT_FALSE(TxIdHttp::PostString_ResponseError(server.url(u"/made"_qs), u"d"_qs, response, error));
    EXPECT_EQ(response, QString());
    EXPECT_EQ(error, u"Http异常代码201"_qs);

    EXPECT_FALSE(TxIdHttp::PostString_ResponseError(server.url(u"/fail"_qs), u"d"_qs, response, error));
    EXPECT_EQ(error, u"HTTP/1.1 500 Internal Server Error"_qs);

    EXPECT_FALSE(
        TxIdHttp::PostString_ResponseError(httpclienttest_detail::ClosedPortUrl(), u"d"_qs, response, error));
    EXPECT_FALSE(error.isEmpty());

    // Without the error text, anything but 200 leaves the response as it was.
    for (const QString& url :
        {server.url(u"/made"_qs), server.url(u"/fail"_qs), httpclienttest_detail::ClosedPortUrl()}) {
        response = u"kept"_qs;
        EXPECT_FALSE(TxIdHttp::PostString_Response(url, u"d"_qs, response, false)) << url.toStdString();
        EXPECT_EQ(response, u"kept"_qs) << url.toStdString();
    }
    // Without any output the return value is all the caller learns, and again it is true for 200
    // and false for 201.
    EXPECT_TRUE(TxIdHttp::PostString_NoResult(server.url(u"/p"_qs), u"d"_qs, true));
    EXPECT_FALSE(TxIdHttp::PostString_NoResult(server.url(u"/made"_qs), u"d"_qs, true));
}

TEST_F(HttpClient, PostsFormValuesEncoded)
{
    server.on("POST", "/form", FakeHttpResponse::text(200, u"done"_qs));
    TStringList values;
    // Only the first equals sign separates name and value. In "note=a&b=c+d" the later one becomes
    // %3D, the ampersand %26 and the plus %2B, while a space is sent as a plus. An entry without
    // an equals sign goes out as the bare name.
    values.Add(u"name=张 三"_qs);
    values.Add(u"note=a&b=c+d"_qs);
    values.Add(u"flag"_qs);
    QString response;
    ASSERT_TRUE(TxIdHttp::PostValues_ReturnResponse(server.url(u"/form"_qs), values, response));
    EXPECT_EQ(response, u"done"_qs);
    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_EQ(rq.body, "name=%E5%BC%A0+%E4%B8%89&note=a%26b%3Dc%2Bd&flag");
    EXPECT_EQ(rq.formValue(u"name"_qs), u"张 三"_qs);
    EXPECT_EQ(rq.formValue(u"note"_qs), u"a&b=c+d"_qs);

    // Registering the same route again has to replace the earlier answer, so the second post gets
    // 202, which is refused and leaves the response alone.
    server.on("POST", "/form", FakeHttpResponse::text(202, u"later"_qs));
    response = u"kept"_qs;
    EXPECT_FALSE(TxIdHttp::PostValues_ReturnResponse(server.url(u"/form"_qs), values, response));
    EXPECT_EQ(response, u"kept"_qs);
}

TEST_F(HttpClient, ResponseTextAsIntegerAndDateTime)
{
    server.on("GET", "/n", FakeHttpResponse::text(200, u"123"_qs));
    server.on("GET", "/neg", FakeHttpResponse::text(200, u"-7"_qs));
    server.on("GET", "/empty", FakeHttpResponse::text(200, QString()));
    server.on("GET", "/word", FakeHttpResponse::text(200, u"12a"_qs));
    // The body is a valid number, so the 0 expected for this path shows that the status is judged
    // before the text.
    server.on("GET", "/missing", FakeHttpResponse::text(404, u"123"_qs));
    EXPECT_EQ(TxIdHttp::Get_ResponseTextAsInteger(server.url(u"/n"_qs)), 123);
    EXPECT_EQ(TxIdHttp::Get_ResponseTextAsInteger(server.url(u"/neg"_qs)), -7);
    // Failure gives 0, so a caller cannot tell it from an answer that really is 0.
    for (const QString& path : {u"/empty"_qs, u"/word"_qs, u"/missing"_qs})
        EXPECT_EQ(TxIdHttp::Get_ResponseTextAsInteger(server.url(path)), 0) << path.toStdString();
    EXPECT_EQ(TxIdHttp::Get_ResponseTextAsInteger(httpclienttest_detail::ClosedPortUrl()), 0);

    server.on("GET", "/dt", FakeHttpResponse::text(200, u"2024-01-05 13:07:09"_qs));
    // The date text must have its full 19 characters. Leaving out the seconds gives 16 and the
    // trailing blank gives 20, and both are refused.
    server.on("GET", "/short", FakeHttpResponse::text(200, u"2024-01-05 13:07"_qs));
    server.on("GET", "/long", FakeHttpResponse::text(200, u"2024-01-05 13:07:09 "_qs));
    TDateTime dt = 5;
    EXPECT_TRUE(TxIdHttp::Get_ResponseTextAsDateTime(server.url(u"/dt"_qs), dt));
    TDateTime expected = 0;
    ASSERT_TRUE(dtv::TryEncodeDateTime(2024, 1, 5, 13, 7, 9, 0, expected));
    EXPECT_DOUBLE_EQ(dt, expected);
    for (const QString& path : {u"/short"_qs, u"/long"_qs, u"/missing"_qs}) {
        // On failure the value is set to 0, unlike Get_ForDateTime below, which keeps the caller's
        // value.
        dt = 5;
        EXPECT_FALSE(TxIdHttp::Get_ResponseTextAsDateTime(server.url(path), dt)) << path.toStdString();
        EXPECT_EQ(dt, 0) << path.toStdString();
    }
}

TEST_F(HttpClient, ServerDateFromTheDateHeader)
{
    const TDateTime expected
        = httpclienttest_detail::LocalOf(QDateTime(QDate(2024, 1, 5), QTime(5, 7, 9), Qt::UTC));
    struct Case {
        const char* path;
        int status;
        QByteArray date; // empty: no Date header
        // The first function accepts a date from a 200 only. The second also takes it from the 301
        // and 307 rows, but not from 308, 201 or 404.
        bool ok1, ok2; // Get_ForDateTime, Get_ForDateTime2
    } cases[] = {
        {"/rfc1123", 200, "Fri, 05 Jan 2024 05:07:09 GMT", true, true},
        {"/rfc850", 200, "Friday, 05-Jan-24 05:07:09 GMT", true, true},
        {"/asctime", 200, "Fri Jan  5 05:07:09 2024", true, true},
        {"/offset", 200, "Fri, 05 Jan 2024 13:07:09 +0800", true, true},
        {"/moved", 301, "Fri, 05 Jan 2024 05:07:09 GMT", false, true},
        {"/temp", 307, "Fri, 05 Jan 2024 05:07:09 GMT", false, true},
        {"/perm", 308, "Fri, 05 Jan 2024 05:07:09 GMT", false, false},
        {"/made", 201, "Fri, 05 Jan 2024 05:07:09 GMT", false, false},
        {"/missing", 404, "Fri, 05 Jan 2024 05:07:09 GMT", false, false},
        {"/nodate", 200, "", false, false},
        {"/baddate", 200, "yesterday", false, false},
    };
    for (const Case& c : cases) {
        FakeHttpResponse r = FakeHttpResponse::text(c.status, u"body"_qs);
        if (!c.date.isEmpty())
            r.withHeader("Date", c.date);
        // The date is wanted from the redirect answer itself. Its target has no route of its own
        // in this test.
        if (c.status >= 300 && c.status < 400)
            r.withHeader("Location", "/elsewhere");
        server.on("GET", QString::fromLatin1(c.path), r);
    }
    for (const Case& c : cases) {
        const QString url = server.url(QString::fromLatin1(c.path));
        // Both start at 7, and a refused answer must leave that value in place.
        TDateTime d1 = 7, d2 = 7;
        EXPECT_EQ(TxIdHttp::Get_ForDateTime(url, d1, true), c.ok1) << c.path;
        EXPECT_EQ(TxIdHttp::Get_ForDateTime2(url, d2), c.ok2) << c.path;
        EXPECT_DOUBLE_EQ(d1, c.ok1 ? expected : 7) << c.path;
        EXPECT_DOUBLE_EQ(d2, c.ok2 ? expected : 7) << c.path;
    }
    TDateTime d = 7;
    EXPECT_FALSE(TxIdHttp::Get_ForDateTime2(httpclienttest_detail::ClosedPortUrl(), d));
    EXPECT_EQ(d, 7);
}

TEST_F(HttpClient, PicturesLoadOnlyFromRealPictureBodies)
{
    const QByteArray png = httpclienttest_detail::EncodedImage("PNG", 40);
    const QByteArray jpeg = httpclienttest_detail::EncodedImage("JPEG", 40);
    const QByteArray bmp = httpclienttest_detail::EncodedImage("BMP", 40);
    ASSERT_GT(png.size(), 100);
    ASSERT_GT(jpeg.size(), 100);
    server.on("GET", "/png", FakeHttpResponse::bytes(200, png, "image/png"));
    server.on("GET", "/jpeg", FakeHttpResponse::bytes(200, jpeg, "image/jpeg"));
    server.on("GET", "/bmp", FakeHttpResponse::bytes(200, bmp, "image/bmp"));
    // The two junk bodies stand on either side of the 100-byte mark: the longer one gets past a
    // size check but still does not decode as a picture.
    server.on("GET", "/junk100", FakeHttpResponse::bytes(200, QByteArray(100, 'x'), "image/png"));
    server.on("GET", "/junk101", FakeHttpResponse::bytes(200, QByteArray(101, 'x'), "image/png"));
    // A valid PNG of a single pixel, which is still refused, so being decodable is not enough.
    server.on("GET", "/small",
        FakeHttpResponse::bytes(200, httpclienttest_detail::EncodedImage("PNG", 1), "image/png"));
    // The body is a good picture, so only the status can be the reason for refusing it.
    server.on("GET", "/missing", FakeHttpResponse::bytes(404, png, "image/png"));

    struct Case {
        const char* path;
        bool picture, jpegOnly;
    } cases[] = {
        {"/png", true, false},
        {"/jpeg", true, true},
        {"/bmp", true, false},
        {"/junk100", false, false},
        {"/junk101", false, false},
        {"/small", false, false},
        {"/missing", false, false},
    };
    for (const Case& c : cases) {
        QImage picture, jpegImage;
        EXPECT_EQ(TxIdHttp::Get_ResponseStream_ToPicture(server.url(QString::fromLatin1(c.path)), picture),
            c.picture)
            << c.path;
        // A refused body must leave the image null as well as return false.
        EXPECT_EQ(!picture.isNull(), c.picture) << c.path;
        if (c.picture) {
            EXPECT_EQ(picture.size(), QSize(40, 40)) << c.path;
        }
        // The JPEG function gets the same bodies and must turn down PNG and BMP even though they
        // are good pictures.
        EXPECT_EQ(TxIdHttp::Get_ResponseStreamAsJpeg(server.url(QString::fromLatin1(c.path)), jpegImage),
            c.jpegOnly)
            << c.path;
        EXPECT_EQ(!jpegImage.isNull(), c.jpegOnly) << c.path;
    }
}

TEST_F(HttpClient, UploadFileSendsOneFilePart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"回单.txt"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the text contains a zero byte: 5 + 2 + 5 + 1 + 3 = 16. Without
    // it the array would end before the zero, and the test could not show that uploads are binary.
    const QByteArray content("line1\r\nline2\0end", 16);
    f.write(content);
    // Closing flushes the buffered bytes to disk before UploadFile opens the file by its path.
    f.close();

    server.on("POST", "/up", FakeHttpResponse::text(200, u"stored"_qs));
    QString error = u"untouched"_qs;
    ASSERT_TRUE(TxIdHttp::UploadFile(path, server.url(u"/up"_qs), error));
    // Success does not touch the error text, unlike PostString_ResponseError, which clears it.
    EXPECT_EQ(error, u"untouched"_qs);
    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_TRUE(rq.header("Content-Type").startsWith("multipart/form-data; boundary="))
        << rq.header("Content-Type").constData();
    ASSERT_EQ(rq.parts.size(), 1);
    const FakeHttpPart* part = rq.part("FileName");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(QString::fromUtf8(part->fileName), u"回单.txt"_qs);
    // The part carries the same media type as the whole request, without a boundary, and not a
    // type guessed from the file's extension.
    EXPECT_EQ(part->contentType, "multipart/form-data");
    EXPECT_EQ(part->data, content);

    // A missing file sends nothing and leaves the error text alone.
    server.clearRequests();
    EXPECT_FALSE(TxIdHttp::UploadFile(dir.filePath(u"none.txt"_qs), server.url(u"/up"_qs), error));
    EXPECT_FALSE(TxIdHttp::UploadFile(dir.path(), server.url(u"/up"_qs), error)); // a folder is no file
    EXPECT_EQ(error, u"untouched"_qs);
    EXPECT_EQ(server.requestCount(), 0);

    server.on("POST", "/broken", FakeHttpResponse::text(500, u"boom"_qs));
    EXPECT_FALSE(TxIdHttp::UploadFile(path, server.url(u"/broken"_qs), error));
    // An error status gives the status line. With no connection, as below, the text comes from the
    // transport and is only required not to be empty.
    EXPECT_EQ(error, u"HTTP/1.1 500 Internal Server Error"_qs);

    error.clear();
    EXPECT_FALSE(TxIdHttp::UploadFile(path, httpclienttest_detail::ClosedPortUrl(), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(HttpClient, UploadFileFollowsRedirects)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.bin"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("abc");
    f.close();
    // 307 asks for the same method and body again, so the whole multipart body has to be sent a
    // second time. The new route answers POST only.
    server.on("POST", "/old", FakeHttpResponse::text(307, QString()).withHeader("Location", "/new"));
    server.on("POST", "/new", FakeHttpResponse::text(200, u"ok"_qs));
    QString error;
    ASSERT_TRUE(TxIdHttp::UploadFile(path, server.url(u"/old"_qs), error)) << error.toStdString();
    const FakeHttpRequest rq = server.lastRequest();
    EXPECT_EQ(rq.path, u"/new"_qs);
    ASSERT_NE(rq.part("FileName"), nullptr);
    EXPECT_EQ(rq.part("FileName")->data, "abc");
}

TEST_F(HttpClient, ReadTimeoutGivesUpOnASilentServer)
{
    // The delays are far from the limits on both sides, 3000 ms against 300 and 50 ms against
    // 5000, so a slow test machine should not change the outcome.
    server.on("GET", "/slow", FakeHttpResponse::text(200, u"late"_qs).withDelay(3000));
    server.on("GET", "/quick", FakeHttpResponse::text(200, u"soon"_qs).withDelay(50));
    QString text = u"before"_qs;
    EXPECT_FALSE(TxIdHttp::HttpGet_GetResponseText(server.url(u"/slow"_qs), text, 300));
    EXPECT_EQ(text, u"Read timed out."_qs);
    EXPECT_TRUE(TxIdHttp::HttpGet_GetResponseText(server.url(u"/quick"_qs), text, 5000));
    EXPECT_EQ(text, u"soon"_qs);

    // An upload is bounded too.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.txt"_qs);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    server.on("POST", "/slowup", FakeHttpResponse::text(200, u"late"_qs).withDelay(3000));
    QString error;
    // The optional last argument is the read timeout in milliseconds; the uploads above leave it
    // out.
    EXPECT_FALSE(TxIdHttp::UploadFile(path, server.url(u"/slowup"_qs), error, 300));
    EXPECT_EQ(error, u"Read timed out."_qs);
}

TEST_F(HttpClient, DroppedConnectionIsAnError)
{
    FakeHttpResponse drop;
    // The server accepts the request and closes without sending a status line, so the caller's
    // text has to come from the transport error.
    drop.closeWithoutAnswer = true;
    server.on("GET", "/drop", drop);
    QString text = u"before"_qs;
    EXPECT_FALSE(TxIdHttp::Get_ForResponseText(server.url(u"/drop"_qs), text, true));
    EXPECT_NE(text, u"before"_qs);
}

TEST_F(HttpClient, WaitingDoesNotRunTheCallersEventHandlers)
{
    server.on("GET", "/slow", FakeHttpResponse::text(200, u"ok"_qs).withDelay(200));
    bool ran = false;
    // Due at once, but it fires only when events of this thread are processed. If the request
    // waited in an ordinary nested event loop, the flag would be set during the 200 ms delay.
    QTimer::singleShot(0, qApp, [&ran] { ran = true; });
    QString text;
    EXPECT_TRUE(TxIdHttp::Get_ForResponseText(server.url(u"/slow"_qs), text, true));
    EXPECT_FALSE(ran);
    // Shows that the timer was merely held back and not lost. It also has to fire before the test
    // ends, since it refers to a local variable.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST_F(HttpClient, WarmUpRequestsIgnoreTheirOutcome)
{
    server.on("GET", "/warm", FakeHttpResponse::text(500, QString()));
    TxIdHttp::GetHttpsOnce_ForInitSSLLibrary(server.url(u"/warm"_qs));
    TxIdHttp::GetHttpsOnce_ForStartupQuickly(server.url(u"/warm"_qs));
    TxIdHttp::GetHttpsOnce_ForStartupQuickly(httpclienttest_detail::ClosedPortUrl());
    // The 500 answers do not matter and the closed port must not disturb the caller. The count is
    // read right away, so both requests have to be with the server when the calls return.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(HttpClient, ClientKeepsTheLastAnswer)
{
    server.on("GET", "/a", FakeHttpResponse::text(203, u"abc"_qs).withHeader("X-Trace", "7"));
    TIdHTTP http;
    // TIdHTTP itself accepts 203, whereas the convenience functions above ask for 200 in the cases
    // they are tested with.
    ASSERT_TRUE(http.Get(server.url(u"/a"_qs)));
    EXPECT_EQ(http.ResponseCode(), 203);
    EXPECT_EQ(http.ResponseBody(), "abc");
    // Header names are matched without regard to case: the server sent "X-Trace".
    EXPECT_EQ(http.ResponseHeader("x-trace"), "7");
    EXPECT_TRUE(http.ErrorMessage().isEmpty());

    EXPECT_FALSE(http.Get(httpclienttest_detail::ClosedPortUrl()));
    // A failed call must not leave the 203 of the previous answer standing; -1 means that no
    // status arrived.
    EXPECT_EQ(http.ResponseCode(), -1);
    EXPECT_FALSE(http.ErrorMessage().isEmpty());

    // Text that does not form a usable address fails with a message, just as a failed connection
    // does.
    EXPECT_FALSE(http.Get(u"not a url"_qs));
    EXPECT_FALSE(http.ErrorMessage().isEmpty());
}

TEST_F(HttpClient, LogsRequestAndAnswerWithSecretsMasked)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The destructor takes the log class away even when an ASSERT leaves the block early, so later
    // tests do not write into a folder that is gone.
    struct LogScope {
        explicit LogScope(const QString& folder)
        {
            httpclienttest_detail::LogLines::FileName() = folder + u"/http.log"_qs;
            zBasicTextFileLog::RegisterLogLinesClass<httpclienttest_detail::LogLines>();
        }
        ~LogScope() { zBasicTextFileLog::SetLogLinesClass({}); }
    };

    // Three different marks are hidden in three places: the answer's body here, the address and
    // the request body below. A failing check therefore tells which place was not masked.
    server.on("POST", "/api", FakeHttpResponse::json(200, R"({"token":"srv-secret-1","ok":true})"));
    // Binary bodies are logged as a size and a type, here 300 bytes of image/png, instead of their
    // bytes.
    server.on("GET", "/pic", FakeHttpResponse::bytes(200, QByteArray(300, '\x01'), "image/png"));
    {
        LogScope scope(dir.path());
        QString response, error;
        ASSERT_TRUE(TxIdHttp::PostString_ResponseError(server.url(u"/api?app_key=url-secret-2&id=7"_qs),
            uR"({"password":"body-secret-3","n":1})"_qs, response, error));
        QImage picture;
        TxIdHttp::Get_ResponseStream_ToPicture(server.url(u"/pic"_qs), picture);
    }
    // Read after the scope above has ended, when the log class is no longer registered.
    QFile f(dir.filePath(u"http.log"_qs));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(f.readAll());
    // Masking must leave the rest readable, so harmless neighbours of the hidden values, such as
    // id=7 and "n":1, are looked for too.
    for (const QString& part :
        {u"PostString_ResponseError.Request"_qs, u"PostString_ResponseError.Response"_qs,
            u"POST http://127.0.0.1"_qs, u"id=7"_qs, u"\"n\":1"_qs, u"HTTP/1.1 200 OK"_qs, u"\"ok\":true"_qs,
            u"Get_ResponseStream_ToPicture.Response"_qs, u"(300 bytes of image/png)"_qs})
        EXPECT_TRUE(log.contains(part)) << part.toStdString() << "\n" << log.toStdString();
    for (const QString& secret : {u"secret-1"_qs, u"secret-2"_qs, u"secret-3"_qs})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

TEST_F(HttpClient, FollowsRedirectsOnlyWhenAsked)
{
    server.on("POST", "/keep", FakeHttpResponse::text(301, QString()).withHeader("Location", "/target"));
    server.on(
        "POST", "/see", FakeHttpResponse::text(303, QString()).withHeader("Location", "/target?from=303"));
    // Takes any method and answers with the method and body it received, so the client's own
    // result shows what was sent after the redirect.
    server.on("*", "/target", [](const FakeHttpRequest& rq) {
        return FakeHttpResponse::bytes(200, rq.method + ':' + rq.body, "text/plain");
    });
    server.on("GET", "/loop", FakeHttpResponse::text(302, QString()).withHeader("Location", "/loop"));

    TIdHTTP http;
    // Redirects are off by default, so the 301 counts as an error and its status line is the
    // message.
    EXPECT_FALSE(http.Post(server.url(u"/keep"_qs), "data"));
    EXPECT_EQ(http.ErrorMessage(), u"HTTP/1.1 301 Moved Permanently"_qs);

    http.SetHandleRedirects(true);
    ASSERT_TRUE(http.Post(server.url(u"/keep"_qs), "data")) << http.ErrorMessage().toStdString();
    EXPECT_EQ(http.ResponseBody(), "POST:data"); // method and body kept
    ASSERT_TRUE(http.Post(server.url(u"/see"_qs), "data")) << http.ErrorMessage().toStdString();
    EXPECT_EQ(http.ResponseBody(), "GET:"); // 303 asks for a GET
    EXPECT_EQ(server.lastRequest().queryValue(u"from"_qs), u"303"_qs);
    // The header described the dropped body, so it must disappear together with it.
    EXPECT_FALSE(server.lastRequest().hasHeader("Content-Type"));

    server.clearRequests();
    EXPECT_FALSE(http.Get(server.url(u"/loop"_qs)));
    EXPECT_EQ(http.ErrorMessage(), u"Too many redirects."_qs);
    // The first request plus ten followed redirects; the eleventh redirect answer ends the chain.
    EXPECT_EQ(server.requestCount(), 11);
}

// Credentials and bodies stay with the origin the caller named: a redirect
// to another host gets neither Authorization, Cookie nor the body.
TEST_F(HttpClient, RedirectsToAnotherOriginCarryNoCredentialsOrBody)
{
    FakeHttpServer other;
    // A second loopback address makes this server a different host and so a different origin from
    // the fixture's.
    ASSERT_TRUE(other.start(0, u"127.0.0.2"_qs));
    other.setFallback([](const FakeHttpRequest& rq) {
        return FakeHttpResponse::bytes(200, rq.method + ':' + rq.body, "text/plain");
    });
    server.setFallback([](const FakeHttpRequest& rq) {
        return FakeHttpResponse::bytes(200, rq.method + ':' + rq.body, "text/plain");
    });
    const QByteArray away = other.url(u"/landing"_qs).toUtf8();
    server.on("POST", "/307", FakeHttpResponse::text(307, QString()).withHeader("Location", away));
    server.on("POST", "/302", FakeHttpResponse::text(302, QString()).withHeader("Location", away));
    // A relative target is resolved against the address asked for and so stays on the same server,
    // unlike the two absolute ones above.
    server.on("POST", "/home", FakeHttpResponse::text(308, QString()).withHeader("Location", "/landing"));

    // Builds a new request for each call, so that nothing a previous redirect changed can carry
    // over.
    auto post = [&](const QString& APath) {
        THttpExchangeRequest rq;
        rq.Method = "POST";
        rq.Url = QUrl(server.url(APath));
        rq.Headers = {{"Authorization", "Basic dXNlcjpwdw=="}, {"Cookie", "sid=s3cr3t"},
            {"Proxy-Authorization", "Basic cHg="}, {"Content-Type", "application/x-www-form-urlencoded"}};
        rq.Body = "user=bob&password=hunter2";
        rq.FollowRedirects = true;
        return THttpExchange::Run(rq);
    };

    // 307 promises the body: not followed to another host at all.
    THttpExchangeResult r = post(u"/307"_qs);
    EXPECT_FALSE(r.Completed());
    // The error has to name the refused host, and the zero count shows that not even a request
    // without a body went there.
    EXPECT_TRUE(r.TransportError.contains(u"127.0.0.2"_qs)) << r.TransportError.toStdString();
    EXPECT_EQ(other.requestCount(), 0);

    // 302 goes on as a GET, without the body and the credentials.
    r = post(u"/302"_qs);
    ASSERT_TRUE(r.Completed()) << r.TransportError.toStdString();
    EXPECT_EQ(r.Body, "GET:");
    ASSERT_EQ(other.requestCount(), 1);
    const FakeHttpRequest landed = other.lastRequest();
    // Content-Type goes too: it is no credential, but it has nothing left to describe once the
    // body is dropped.
    for (const char* name : {"Authorization", "Cookie", "Proxy-Authorization", "Content-Type"})
        EXPECT_FALSE(landed.hasHeader(name)) << name;
    EXPECT_TRUE(landed.body.isEmpty());

    // The same origin keeps method, body and credentials.
    r = post(u"/home"_qs);
    ASSERT_TRUE(r.Completed()) << r.TransportError.toStdString();
    // 308 keeps the method, so the echo must show POST with the full body.
    EXPECT_EQ(r.Body, "POST:user=bob&password=hunter2");
    EXPECT_EQ(server.lastRequest().header("Authorization"), "Basic dXNlcjpwdw==");
    EXPECT_EQ(server.lastRequest().header("Cookie"), "sid=s3cr3t");
}

// A path with a doubled slash reaches the peer as written (Qt alone would
// fold it), with headers, body and query; the answer is read whether it
// comes with a length or in chunks, and a silent peer still times out.
TEST_F(HttpClient, ADoubledSlashInThePathReachesThePeerAsWritten)
{
    server.on("POST", "//Order/Orders.aspx", [](const FakeHttpRequest& rq) {
        return FakeHttpResponse::text(200, u"收到:"_qs + QString::fromUtf8(rq.body));
    });
    // 201 and chunks together: the body has to be joined from its pieces, and a status other than
    // 200 still counts as completed here.
    FakeHttpResponse chunked = FakeHttpResponse::text(201, u"分块的回答"_qs);
    chunked.chunked = true;
    server.on("GET", "//Order/List", chunked);
    server.on("GET", "//Order/Slow", FakeHttpResponse::text(200, u"late"_qs).withDelay(3000));

    THttpExchangeRequest rq;
    rq.Method = "POST";
    rq.Url = QUrl(server.url(u"//Order/Orders.aspx?k=1"_qs));
    rq.Headers = {{"Content-Type", "application/x-www-form-urlencoded;charset=UTF-8"}};
    rq.Body = u"a=中&type=online"_qs.toUtf8();
    rq.IdleTimeoutMs = 10000;
    THttpExchangeResult r = THttpExchange::Run(rq);
    ASSERT_TRUE(r.Completed()) << r.TransportError.toStdString();
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(QString::fromUtf8(r.Body), u"收到:a=中&type=online"_qs);
    const FakeHttpRequest got = server.lastRequest();
    EXPECT_EQ(got.path, u"//Order/Orders.aspx"_qs);
    EXPECT_EQ(got.query, u"k=1"_qs);
    EXPECT_EQ(got.header("Content-Type"), "application/x-www-form-urlencoded;charset=UTF-8");
    EXPECT_EQ(got.header("Host"), server.baseUrl().mid(7).toUtf8());

    rq.Method = "GET";
    rq.Url = QUrl(server.url(u"//Order/List"_qs));
    // The request object is used again, so the POST body has to be emptied by hand before the GET.
    rq.Body.clear();
    r = THttpExchange::Run(rq);
    ASSERT_TRUE(r.Completed()) << r.TransportError.toStdString();
    EXPECT_EQ(r.StatusLine(), u"HTTP/1.1 201 Created"_qs);
    EXPECT_EQ(QString::fromUtf8(r.Body), u"分块的回答"_qs);
    EXPECT_EQ(server.lastRequest().path, u"//Order/List"_qs);

    rq.Url = QUrl(server.url(u"//Order/Slow"_qs));
    // A tenth of the server's delay, so the request gives up long before the answer would come.
    rq.IdleTimeoutMs = 300;
    r = THttpExchange::Run(rq);
    EXPECT_FALSE(r.Completed());
    EXPECT_EQ(r.TransportError, u"Read timed out."_qs);

    // Doubles the slash so that the refused connection is tested with this kind of path too.
    rq.Url = QUrl(httpclienttest_detail::ClosedPortUrl().replace(u"/x"_qs, u"//x"_qs));
    // Back to a long limit, so that the short one from the previous step does not decide this
    // result.
    rq.IdleTimeoutMs = 10000;
    r = THttpExchange::Run(rq);
    // With no connection there is no status, and the reason stands in TransportError alone.
    EXPECT_FALSE(r.GotStatus);
    EXPECT_FALSE(r.TransportError.isEmpty());
}
