/*
 * Sends HTTP requests through THttpExchange and turns the answers into text, numbers, dates or
 * pictures. TIdHTTP::Run is where a request gets its headers and where a result becomes success or
 * an error text; Get, Post and PostMultipart only fill in the method, address and body.
 * TIdHTTPHelper works on a client the caller supplies, while the request calls of TxIdHttp use a
 * fresh client, so no headers or results pass from one to the next. Each run overwrites the
 * client's last result, so an answer must be read before the next call.
 */
#include "utils/system/xIdHttp.h"

#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xDateTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>

namespace xidhttp_detail {

const QString AcceptAll = QStringLiteral(
    "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*");
const QString FormContentType = QStringLiteral("application/x-www-form-urlencoded");
const QString AcceptLanguageZh = QStringLiteral("zh-cn");
const QString UserAgentFactory
    = QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322)");
const QString UserAgent1 = QStringLiteral("Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 "
                                          "(KHTML, like Gecko) Chrome/32.0.1667.0 Safari/537.36");
const QString UserAgent2
    = QStringLiteral("Mozilla/5.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; Maxthon; .NET CLR 1.1.4322)");
// Serves the calls that take no timeout from their caller.
constexpr int PresetTimeoutMs = 10000;
constexpr int PictureMinBytes = 100; // a body of this size or less is no picture

std::unique_ptr<TIdHTTP> MakeClient(int timeoutMs, const QString& userAgent, const QString& cacheControl)
{
    auto http = std::make_unique<TIdHTTP>();
    http->SetReadTimeout(timeoutMs);
    TIdHTTPRequestHeaders& h = http->Request();
    h.Accept = AcceptAll;
    h.AcceptLanguage = AcceptLanguageZh;
    // An empty value here means that Run sends no such header.
    h.CacheControl = cacheControl;
    // Set on every client, though Run sends it only with requests that carry a plain body.
    h.ContentType = FormContentType;
    h.UserAgent = userAgent;
    return http;
}

std::unique_ptr<TIdHTTP> Preset1(int timeoutMs, const QString& caption)
{
    auto http = MakeClient(timeoutMs, UserAgent1, QString());
    // Naming the client up front makes CaptionScope leave it alone, so the log shows the TxIdHttp
    // call and not the helper beneath it.
    http->SetLogCaption(caption);
    return http;
}

QString DecodeUtf8(const QByteArray& bytes)
{
    // The decoder drops a leading byte-order mark.
    QStringDecoder decoder(QStringConverter::Utf8);
    return decoder.decode(bytes);
}

// Gives a client a caption for the log while a helper runs, unless the
// caller named its calls already.
class CaptionScope {
public:
    // Whether to set a caption is decided once, on entry, so the destructor clears only what this
    // scope has set. The client must outlive the scope.
    CaptionScope(TIdHTTP& http, const QString& caption)
        : m_http(http)
        , m_set(http.LogCaption().isEmpty())
    {
        if (m_set)
            http.SetLogCaption(caption);
    }
    ~CaptionScope()
    {
        if (m_set)
            m_http.SetLogCaption(QString());
    }
    CaptionScope(const CaptionScope&) = delete;
    CaptionScope& operator=(const CaptionScope&) = delete;

private:
    TIdHTTP& m_http;
    bool m_set;
};

// application/x-www-form-urlencoded: UTF-8, unreserved characters kept,
// blanks as "+", everything else as %XX.
QByteArray FormEncode(const QString& s)
{
    QByteArray out;
    for (const char c : s.toUtf8()) {
        // char may be signed; without the cast, bytes from 0x80 up would give a negative index
        // into the hex digits. "a b&" becomes "a+b%26".
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '.'
            || u == '_' || u == '*') {
            out += c;
        } else if (u == ' ') {
            out += '+';
        } else {
            out += '%';
            out += "0123456789ABCDEF"[u >> 4];
            out += "0123456789ABCDEF"[u & 15];
        }
    }
    return out;
}

QByteArray FormBody(const TStrings& values)
{
    QByteArray body;
    const QChar sep = values.NameValueSeparator();
    for (int i = 0; i < values.Count(); ++i) {
        const QString line = values.Strings(i);
        // Testing the body instead of i keeps empty leading lines from producing a stray "&".
        if (!body.isEmpty())
            body += '&';
        // Only the first separator splits a line; later ones belong to the value and are encoded,
        // so with "=" the line "a=b=c" becomes "a=b%3Dc". A line without a separator is sent as a
        // bare name.
        const qsizetype p = line.indexOf(sep);
        if (p < 0)
            body += FormEncode(line);
        else
            body += FormEncode(line.left(p)) + '=' + FormEncode(line.mid(p + 1));
    }
    return body;
}

// The HTTP date forms: "Sun, 06 Nov 1994 08:49:37 GMT",
// "Sunday, 06-Nov-94 08:49:37 GMT" and "Sun Nov  6 08:49:37 1994"; a
// numeric zone ("+0800") is honoured.
std::optional<QDateTime> ParseHttpDate(const QByteArray& value)
{
    QByteArray s = value.trimmed();
    const qsizetype comma = s.indexOf(',');
    // Of the three forms only the last has no comma, which decides the token order below.
    const bool asctime = comma < 0;
    if (!asctime)
        s = s.mid(comma + 1);
    // Breaks "06-Nov-94" into three tokens, so both comma forms yield day, month, year and time in
    // the same places.
    s.replace('-', ' ');
    const QList<QByteArray> t = s.simplified().split(' ');

    static const char* const months[]
        = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
    auto monthOf = [](const QByteArray& m) {
        // Three letters are enough to match, so full month names work as well.
        const QByteArray low = m.left(3).toLower();
        for (int i = 0; i < 12; ++i)
            if (low == months[i])
                return i + 1;
        return 0;
    };

    QByteArray dayText, monText, yearText, timeText, zoneText;
    // The weekday is still token 0 here, while in the comma forms it was cut off with the comma.
    if (asctime) {
        if (t.size() < 5)
            return std::nullopt;
        monText = t[1];
        dayText = t[2];
        timeText = t[3];
        yearText = t[4];
    } else {
        if (t.size() < 4)
            return std::nullopt;
        dayText = t[0];
        monText = t[1];
        yearText = t[2];
        timeText = t[3];
        zoneText = t.value(4);
    }
    bool okDay = false, okYear = false;
    const int day = dayText.toInt(&okDay);
    int year = yearText.toInt(&okYear);
    const int month = monthOf(monText);
    if (!okDay || !okYear || month == 0)
        return std::nullopt;
    // Two-digit years run from 1970 to 2069: 94 becomes 1994, 69 becomes 2069.
    if (yearText.size() <= 2)
        year += year < 70 ? 2000 : 1900;
    const QList<QByteArray> hms = timeText.split(':');
    if (hms.size() != 3)
        return std::nullopt;
    bool okH = false, okM = false, okS = false;
    const QTime time(hms[0].toInt(&okH), hms[1].toInt(&okM), hms[2].toInt(&okS));
    const QDate date(year, month, day);
    // Besides text that is not a number, this refuses values such as hour 25 or 31 February.
    if (!okH || !okM || !okS || !time.isValid() || !date.isValid())
        return std::nullopt;

    int offsetSecs = 0;
    if (!zoneText.isEmpty() && (zoneText.startsWith('+') || zoneText.startsWith('-'))) {
        bool okZ = false;
        // "+0530" reads as 530, which gives 5 hours and 30 minutes, or 19800 seconds. A zone in
        // letters, such as GMT, leaves the offset at 0.
        const int hhmm = zoneText.mid(1).toInt(&okZ);
        if (!okZ || zoneText.size() != 5)
            return std::nullopt;
        offsetSecs = ((hhmm / 100) * 3600 + (hhmm % 100) * 60) * (zoneText.startsWith('-') ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offsetSecs);
}

bool DateHeaderOf(const TIdHTTP& http, TDateTime& out)
{
    const std::optional<QDateTime> dt = ParseHttpDate(http.ResponseHeader("Date"));
    if (!dt)
        return false;
    // The header's time is converted to local time: 08:49:37 GMT becomes 16:49:37 on a machine at
    // +0800. out is written only on success.
    out = dtv::FromQDateTime(dt->toLocalTime());
    return true;
}

} // namespace xidhttp_detail

// --- TIdHTTP ---

bool TIdHTTP::Run(THttpExchangeRequest rq)
{
    const TIdHTTPRequestHeaders& h = m_request;
    auto add = [&rq](const char* name, const QString& value) {
        if (!value.isEmpty())
            rq.Headers.append({QByteArray(name), value.toUtf8()});
    };
    add("Accept", h.Accept);
    add("Accept-Language", h.AcceptLanguage);
    add("Cache-Control", h.CacheControl);
    add("User-Agent", h.UserAgent);
    // A request with parts is left out because its body is multipart, which the form type would
    // contradict.
    if (rq.Method != "GET" && rq.Method != "HEAD" && rq.Parts.isEmpty())
        add("Content-Type", h.ContentType);
    // Custom headers are added behind the standard ones without merging, so a name used in both is
    // in the list twice.
    rq.Headers += h.CustomHeaders;
    rq.IdleTimeoutMs = m_readTimeout;
    rq.FollowRedirects = m_handleRedirects;

    if (!m_logCaption.isEmpty())
        rq.LogCaption = m_logCaption;
    m_result = THttpExchange::Run(rq);

    // The first cause that applies wins: a transport error, then a missing status, then a status
    // outside 2xx. With m_noProtocolError set the last one is not an error, so a 404 returns true
    // and the caller has to look at ResponseCode.
    m_error.clear();
    if (!m_result.TransportError.isEmpty())
        m_error = m_result.TransportError;
    else if (!m_result.GotStatus)
        m_error = QStringLiteral("No answer.");
    else if (!m_noProtocolError && (m_result.StatusCode < 200 || m_result.StatusCode > 299))
        m_error = m_result.StatusLine();
    return m_error.isEmpty();
}

bool TIdHTTP::Get(const QString& AURL)
{
    THttpExchangeRequest rq;
    rq.Method = "GET";
    rq.Url = QUrl(AURL);
    return Run(std::move(rq));
}

// The body goes out as given, under the Content-Type held in the client's request headers; the
// body and that header must agree.
bool TIdHTTP::Post(const QString& AURL, const QByteArray& ABody)
{
    THttpExchangeRequest rq;
    rq.Method = "POST";
    rq.Url = QUrl(AURL);
    rq.Body = ABody;
    return Run(std::move(rq));
}

bool TIdHTTP::PostMultipart(const QString& AURL, const QList<THttpFormPart>& AParts)
{
    THttpExchangeRequest rq;
    rq.Method = "POST";
    rq.Url = QUrl(AURL);
    rq.Parts = AParts;
    return Run(std::move(rq));
}

// --- factory ---

std::unique_ptr<TIdHTTP> TIdHttpFactory::CreateOne(int ATimeoutSeconds)
{
    int ms = 0;
    // Values above 1000 are taken as milliseconds already: 30 gives 30000 ms and 1500 gives 1500
    // ms, but 1000 still counts as seconds. Zero and negative values give 0.
    if (ATimeoutSeconds > 1000)
        ms = ATimeoutSeconds;
    else if (ATimeoutSeconds > 0)
        ms = ATimeoutSeconds * 1000;
    return xidhttp_detail::MakeClient(ms, xidhttp_detail::UserAgentFactory, QStringLiteral("no-cache"));
}

// --- helper operations ---

bool TIdHTTPHelper::GetUtf8Text(TIdHTTP& http, const QString& AURL, QString& AText)
{
    xidhttp_detail::CaptionScope scope(http, QStringLiteral("GetUtf8Text"));
    if (!http.Get(AURL)) {
        // On this path AText carries the error text. A 2xx answer other than 200 also returns
        // false, but then AText holds the decoded body.
        AText = http.ErrorMessage();
        return false;
    }
    AText = xidhttp_detail::DecodeUtf8(http.ResponseBody());
    return http.ResponseCode() == 200;
}

bool TIdHTTPHelper::PostUtf8Text(
    TIdHTTP& http, const QString& AURL, const QString& AData, QString& AResponseText)
{
    xidhttp_detail::CaptionScope scope(http, QStringLiteral("PostUtf8Text"));
    // AResponseText keeps its old content on failure; PostUtf8TextWithError is the variant that
    // clears it and gives a reason.
    if (!http.Post(AURL, AData.toUtf8()) || http.ResponseCode() != 200)
        return false;
    AResponseText = xidhttp_detail::DecodeUtf8(http.ResponseBody());
    return true;
}

bool TIdHTTPHelper::PostUtf8TextWithError(
    TIdHTTP& http, const QString& AURL, const QString& AData, QString& AResponseText, QString& AHttpErrorText)
{
    xidhttp_detail::CaptionScope scope(http, QStringLiteral("PostUtf8TextWithError"));
    // Both outputs are cleared first, so no text from an earlier call survives and at most one of
    // them is filled.
    AResponseText.clear();
    AHttpErrorText.clear();
    if (!http.Post(AURL, AData.toUtf8())) {
        AHttpErrorText = http.ErrorMessage();
        return false;
    }
    // Reached for other 2xx codes, and for any code when the client does not treat a status as an
    // error; ErrorMessage is empty then, so the text is made here.
    if (http.ResponseCode() != 200) {
        AHttpErrorText = QStringLiteral("Http异常代码%1").arg(http.ResponseCode());
        return false;
    }
    AResponseText = xidhttp_detail::DecodeUtf8(http.ResponseBody());
    return true;
}

bool TIdHTTPHelper::PostFormValues(
    TIdHTTP& http, const QString& AURL, const TStrings& AValues, QString& AResponseText)
{
    xidhttp_detail::CaptionScope scope(http, QStringLiteral("PostFormValues"));
    // The Content-Type is not set here: the client must already carry the form type, as those
    // built by MakeClient do.
    if (!http.Post(AURL, xidhttp_detail::FormBody(AValues)) || http.ResponseCode() != 200)
        return false;
    AResponseText = xidhttp_detail::DecodeUtf8(http.ResponseBody());
    return true;
}

// --- TxIdHttp ---

std::unique_ptr<TIdHTTP> TxIdHttp::CreateIdHttp_1()
{
    return xidhttp_detail::MakeClient(xidhttp_detail::PresetTimeoutMs, xidhttp_detail::UserAgent1, QString());
}

// Differs from CreateIdHttp_1 only in the user agent.
std::unique_ptr<TIdHTTP> TxIdHttp::CreateIdHttp_2()
{
    return xidhttp_detail::MakeClient(xidhttp_detail::PresetTimeoutMs, xidhttp_detail::UserAgent2, QString());
}

bool TxIdHttp::Get_ForResponseText(const QString& AURL, QString& AResponseTextOrError, bool AIsUTF8)
{
    const auto http
        = xidhttp_detail::Preset1(xidhttp_detail::PresetTimeoutMs, QStringLiteral("Get_ForResponseText"));
    if (!http->Get(AURL)) {
        AResponseTextOrError = http->ErrorMessage();
        return false;
    }
    // Get accepts any 2xx, so a 204 arrives here and fails without an error text; the output stays
    // unchanged.
    if (http->ResponseCode() != 200)
        return false;
    AResponseTextOrError
        = AIsUTF8 ? xidhttp_detail::DecodeUtf8(http->ResponseBody()) : prim::FromAnsi(http->ResponseBody());
    return true;
}

// Works like Get_ForResponseText, but the caller sets the timeout in milliseconds and the body is
// read as UTF-8 in every case.
bool TxIdHttp::HttpGet_GetResponseText(const QString& AURL, QString& AResponseText, int ATimeOutMillSeconds)
{
    const auto http = xidhttp_detail::Preset1(ATimeOutMillSeconds, QStringLiteral("HttpGet_GetResponseText"));
    if (!http->Get(AURL)) {
        AResponseText = http->ErrorMessage();
        return false;
    }
    if (http->ResponseCode() != 200)
        return false;
    AResponseText = xidhttp_detail::DecodeUtf8(http->ResponseBody());
    return true;
}

// A failed request and a text that is no number both give 0, so the caller cannot tell them from a
// real 0.
int TxIdHttp::Get_ResponseTextAsInteger(const QString& AURL)
{
    QString text;
    if (!Get_ForResponseText(AURL, text, true))
        return 0;
    return prim::StrToIntDef(text, 0);
}

bool TxIdHttp::Get_ResponseTextAsDateTime(const QString& AURL, TDateTime& ADateTime)
{
    ADateTime = 0;
    QString text;
    // The format yyyy-mm-dd hh:nn:ss has exactly 19 characters, 10 + 1 + 8, so even a trailing
    // line break makes the answer fail. ADateTime is 0 after a failed request or a wrong length.
    if (!Get_ForResponseText(AURL, text, true) || text.size() != 19)
        return false;
    return TxDateTime::StringToDateTime(text, QStringLiteral("yyyy-mm-dd hh:nn:ss"), ADateTime);
}

bool TxIdHttp::Get_ForDateTime(const QString& AURL, TDateTime& ADateTime, bool AIsUTF8)
{
    Q_UNUSED(AIsUTF8); // only chose how the ignored body was read
    const auto http
        = xidhttp_detail::Preset1(xidhttp_detail::PresetTimeoutMs, QStringLiteral("Get_ForDateTime"));
    // Only the Date header of the answer counts, and ADateTime stays unchanged on failure, unlike
    // in Get_ResponseTextAsDateTime.
    if (!http->Get(AURL) || http->ResponseCode() != 200)
        return false;
    return xidhttp_detail::DateHeaderOf(*http, ADateTime);
}

bool TxIdHttp::Get_ForDateTime2(const QString& AURL, TDateTime& ADateTime)
{
    const auto http
        = xidhttp_detail::Preset1(xidhttp_detail::PresetTimeoutMs, QStringLiteral("Get_ForDateTime2"));
    // Without this, Run would report a redirect status as an error and Get would fail before the
    // code is tested below.
    http->SetNoProtocolErrorException(true);
    if (!http->Get(AURL))
        return false;
    const int code = http->ResponseCode();
    // Codes 301 to 307 are accepted along with 200, because the Date header is all that is needed
    // and a redirect answer can carry it too.
    if (code != 200 && (code < 301 || code > 307))
        return false;
    return xidhttp_detail::DateHeaderOf(*http, ADateTime);
}

bool TxIdHttp::Get_ResponseStreamAsJpeg(const QString& AURL, QImage& AJpeg)
{
    const auto http = xidhttp_detail::Preset1(
        xidhttp_detail::PresetTimeoutMs, QStringLiteral("Get_ResponseStreamAsJpeg"));
    if (!http->Get(AURL) || http->ResponseCode() != 200 || http->ResponseBody().isEmpty())
        return false;
    // Decoding into a local image leaves AJpeg unchanged when the data is no JPEG.
    QImage image;
    if (!image.loadFromData(http->ResponseBody(), "JPEG"))
        return false;
    AJpeg = image;
    return true;
}

bool TxIdHttp::Get_ResponseStream_ToPicture(
    const QString& AURL, QImage& APicture, const THttpHeaderList& AHeaders)
{
    const auto http = xidhttp_detail::Preset1(
        xidhttp_detail::PresetTimeoutMs, QStringLiteral("Get_ResponseStream_ToPicture"));
    // The headers go to this call's own client and are gone with it.
    http->Request().CustomHeaders.append(AHeaders);
    if (!http->Get(AURL) || http->ResponseCode() != 200
        || http->ResponseBody().size() <= xidhttp_detail::PictureMinBytes)
        return false;
    // Naming each format limits what is accepted to these four, whatever else the installed image
    // plugins could read. The first one that decodes wins.
    for (const char* format : {"JPEG", "PNG", "GIF", "BMP"}) {
        QImage image;
        if (image.loadFromData(http->ResponseBody(), format)) {
            APicture = image;
            return true;
        }
    }
    return false;
}

bool TxIdHttp::PostString_Response(
    const QString& AURL, const QString& AData, QString& AResponseText, bool AIsUTF8)
{
    Q_UNUSED(AIsUTF8); // always UTF-8 both ways
    const auto http
        = xidhttp_detail::Preset1(xidhttp_detail::PresetTimeoutMs, QStringLiteral("PostString_Response"));
    return TIdHTTPHelper::PostUtf8Text(*http, AURL, AData, AResponseText);
}

bool TxIdHttp::PostString_ResponseError(
    const QString& AURL, const QString& AData, QString& AResponseText, QString& AHttpErrorText)
{
    const auto http = xidhttp_detail::Preset1(
        xidhttp_detail::PresetTimeoutMs, QStringLiteral("PostString_ResponseError"));
    return TIdHTTPHelper::PostUtf8TextWithError(*http, AURL, AData, AResponseText, AHttpErrorText);
}

// The response text is dropped, but success still requires a 200 answer.
bool TxIdHttp::PostString_NoResult(const QString& AURL, const QString& AData, bool AIsUTF8)
{
    QString ignored;
    return PostString_Response(AURL, AData, ignored, AIsUTF8);
}

bool TxIdHttp::PostValues_ReturnResponse(const QString& AURL, const TStrings& AValues, QString& AResponseText)
{
    const auto http = xidhttp_detail::Preset1(
        xidhttp_detail::PresetTimeoutMs, QStringLiteral("PostValues_ReturnResponse"));
    return TIdHTTPHelper::PostFormValues(*http, AURL, AValues, AResponseText);
}

bool TxIdHttp::UploadFile(const QString& AFilePath, const QString& ARemoteUrl, QString& AError,
    int ATimeOutMillSeconds, const THttpHeaderList& AHeaders)
{
    const QFileInfo info(AFilePath);
    // A missing file ends the call before anything is sent, and AError is not filled.
    if (AFilePath.isEmpty() || !info.isFile())
        return false;
    const auto http = xidhttp_detail::Preset1(ATimeOutMillSeconds, QStringLiteral("UploadFile"));
    http->Request().CustomHeaders.append(AHeaders);
    http->SetHandleRedirects(true);
    THttpFormPart part;
    part.FieldName = QStringLiteral("FileName");
    part.FileName = info.fileName();
    part.ContentType = "multipart/form-data";
    // The part names the file by path; its content is not loaded here.
    part.FilePath = AFilePath;
    // There is no further test for 200 as in the other calls, so an answer such as 201 also counts
    // as uploaded. The response body is not looked at.
    if (!http->PostMultipart(ARemoteUrl, {part})) {
        AError = http->ErrorMessage();
        return false;
    }
    return true;
}

void TxIdHttp::GetHttpsOnce_ForInitSSLLibrary(const QString& AURL)
{
    const auto http = xidhttp_detail::Preset1(
        xidhttp_detail::PresetTimeoutMs, QStringLiteral("GetHttpsOnce_ForInitSSLLibrary"));
    // The result is dropped, so the caller learns nothing of a failure; the call still waits until
    // the exchange ends.
    http->Get(AURL);
}

// Makes the same request as GetHttpsOnce_ForInitSSLLibrary; only the caption in the log differs.
void TxIdHttp::GetHttpsOnce_ForStartupQuickly(const QString& AURL)
{
    const auto http = xidhttp_detail::Preset1(
        xidhttp_detail::PresetTimeoutMs, QStringLiteral("GetHttpsOnce_ForStartupQuickly"));
    http->Get(AURL);
}
