/*
 * Signs a request, posts it as a form to the gateway and turns the JSON answer into a typed record
 * or into error lines. Settings and the token source sit in function-local statics that all
 * clients share, so they are set up before a post. Post checks address, token and secret, freezes
 * the request text, signs and sends it, then hands the parsed object to the virtual
 * DecodeResponse, which a derived client fills through TCainiaoJsonReader. PostWithVerdict adds
 * the platform's own yes or no on top. Failures travel back as text and a false result, from the
 * reader and the HTTP helpers alike.
 */
#include "ewb/model/CainiaoGateway.h"

#include "ewb/model/CourierCommon.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/HttpExchange.h"
#include "utils/system/IniFile.h"
#include "utils/system/TextFileLog.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

namespace cainiaogateway_detail {

// Holds the settings in force, whether they came from SetCurrent or from the ini file. Empty means
// that the next Current() has to load them.
std::optional<TCainiaoSettings>& Override()
{
    static std::optional<TCainiaoSettings> value;
    return value;
}

TCainiaoSettings LoadFromManualConfig()
{
    TCainiaoSettings s;
    TMemIniFile ini(TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini"));
    const QString section = QStringLiteral("Cainiao");
    // The field's present value goes in as the fallback, so a key missing from the section keeps
    // the default given in the struct, and values lose blanks at both ends.
    const auto read = [&ini, &section](const char* AKey, QString& AValue) {
        AValue = ini.ReadString(section, QLatin1String(AKey), AValue).trimmed();
    };
    read("GatewayRoot", s.GatewayRoot);
    read("AppKey", s.AppKey);
    read("AppSecret", s.AppSecret);
    read("PrintComponentUrl", s.PrintComponentUrl);
    read("TemplateRoot", s.TemplateRoot);
    return s;
}

// Starts as an empty std::function, which AccessToken_ByApiName tests for before calling.
TCainiaoConst::TTokenSource& TokenSource()
{
    static TCainiaoConst::TTokenSource source;
    return source;
}

// Names the JSON type for a mismatch message. The callers have already let null and undefined
// pass, so the default branch is only a fallback.
QString TypeName(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return QStringLiteral("布尔值");
    case QJsonValue::Double:
        return QStringLiteral("数字");
    case QJsonValue::String:
        return QStringLiteral("字符串");
    case QJsonValue::Array:
        return QStringLiteral("数组");
    case QJsonValue::Object:
        return QStringLiteral("对象");
    default:
        return QStringLiteral("null");
    }
}

const QString kNetAdvice = QStringLiteral("网络不给力，请重试");

} // namespace cainiaogateway_detail

// ---------------------------------------------------------------- settings

const TCainiaoSettings& TCainiaoSettings::Current()
{
    // The file is read once, on first use, and the result stays until ResetCurrent. The returned
    // reference points into the shared optional: SetCurrent changes what it shows, and
    // ResetCurrent ends the object, so don't keep it across either call.
    auto& value = cainiaogateway_detail::Override();
    if (!value)
        value = cainiaogateway_detail::LoadFromManualConfig();
    return *value;
}

void TCainiaoSettings::SetCurrent(const TCainiaoSettings& ASettings)
{
    cainiaogateway_detail::Override() = ASettings;
}

void TCainiaoSettings::ResetCurrent()
{
    // Drops the cached values, so that the next Current() reads the ini file again.
    cainiaogateway_detail::Override().reset();
}

QString TCainiaoConst::ApiUrl()
{
    QString root = TCainiaoSettings::Current().GatewayRoot.trimmed();
    // Trailing slashes go first because the path brings its own: a root ending in "//" loses both.
    // A root that is empty or only slashes gives "", which Post reports instead of sending.
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root.isEmpty() ? QString() : root + QStringLiteral("/gateway/link.do");
}

void TCainiaoConst::CheckConditionCompile_TestConst(QStringList& AText)
{
    // The sandbox is recognised by this piece of the address alone, in either case.
    if (ApiUrl().contains(QLatin1String("tbsandbox"), Qt::CaseInsensitive))
        AText << QStringLiteral("CS_Cainiao_ApiUrl 为测试环境");
}

// Returns a message rather than a flag, with "" meaning accepted. Post puts its own prefix before
// the text. The web socket schemes follow the same rule as their HTTP counterparts: wss with a
// host passes, ws only on the local machine.
QString TCainiaoConst::CheckSafeUrl(const QString& AUrl)
{
    const QUrl url(AUrl);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("wss")) && !url.host().isEmpty())
        return QString();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) {
        const QString host = url.host();
        const QHostAddress address(host);
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || address.isLoopback())
            return QString();
    }
    return QStringLiteral("地址必须是https地址（本机地址除外）：%1").arg(AUrl);
}

void TCainiaoConst::SetAccessTokenSource(TTokenSource ASource)
{
    cainiaogateway_detail::TokenSource() = std::move(ASource);
}

QString TCainiaoConst::AccessToken_ByApiName(const QString& AApiName)
{
    const auto& source = cainiaogateway_detail::TokenSource();
    // Calling an empty std::function throws, hence the test. The trim makes a token of blanks
    // count as empty, which Post refuses.
    return source ? source(AApiName).trimmed() : QString();
}

QString TCainiaoRequestUtils::GetDigest(const QString& AContent, const QString& AAppSecret)
{
    // The secret is appended before the conversion to UTF-8, and the 16 raw hash bytes are
    // encoded, not their hex form, which gives 24 characters ending in "==".
    const QByteArray md5
        = QCryptographicHash::hash((AContent + AAppSecret).toUtf8(), QCryptographicHash::Md5);
    return QString::fromLatin1(md5.toBase64());
}

// ---------------------------------------------------------------- reader

void TCainiaoJsonReader::Mismatch(const char* AName, const QString& AType)
{
    // Only the first mismatch is kept, since later ones would hide the member where the reading
    // began to fail.
    if (FError.isEmpty())
        FError = QStringLiteral("字段类型声明不匹配：%1应为%2").arg(QLatin1String(AName), AType);
}

void TCainiaoJsonReader::Str(const QJsonObject& AObject, const char* AName, QString& AValue)
{
    // A missing member comes back as undefined. It and an explicit null are both treated as
    // absent, so the field keeps its value and no error is set.
    const QJsonValue v = AObject.value(QLatin1String(AName));
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isString()) {
        Mismatch(AName, QStringLiteral("字符串，实为") + cainiaogateway_detail::TypeName(v));
        return;
    }
    AValue = v.toString();
}

// Brings both spellings of a verdict to one text: the Boolean false and the text " false " both
// end as "false". A number, array or object is a mismatch.
void TCainiaoJsonReader::Flag(const QJsonObject& AObject, const char* AName, QString& AValue)
{
    const QJsonValue v = AObject.value(QLatin1String(AName));
    if (v.isBool())
        AValue = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (v.isString())
        AValue = v.toString().trimmed();
    else if (!v.isUndefined() && !v.isNull())
        Mismatch(AName, QStringLiteral("字符串或布尔值，实为") + cainiaogateway_detail::TypeName(v));
}

void TCainiaoJsonReader::Int(const QJsonObject& AObject, const char* AName, int& AValue)
{
    // Starts from the present value so that an absent or mismatched member, which Int64 leaves
    // alone, writes the same number back.
    qint64 v = AValue;
    Int64(AObject, AName, v);
    AValue = int(v);
}

void TCainiaoJsonReader::Int64(const QJsonObject& AObject, const char* AName, qint64& AValue)
{
    const QJsonValue v = AObject.value(QLatin1String(AName));
    if (v.isUndefined() || v.isNull())
        return;
    if (!v.isDouble()) {
        Mismatch(AName, QStringLiteral("数字，实为") + cainiaogateway_detail::TypeName(v));
        return;
    }
    AValue = v.toInteger();
}

void TCainiaoJsonReader::StrList(const QJsonObject& AObject, const char* AName, QStringList& AValue)
{
    const std::optional<QJsonArray> a = ArrayMember(AObject, AName);
    if (!a)
        return;
    // The old content goes only once an array is there. An item that is not a text stops the loop
    // with the earlier items already added, so callers judge the result by Ok() and not by the
    // list.
    AValue.clear();
    for (const QJsonValue& v : *a) {
        if (!v.isString()) {
            Mismatch(AName, QStringLiteral("字符串数组"));
            return;
        }
        AValue << v.toString();
    }
}

// Gives nullopt both for an absent member and for one of another type; only the second also sets
// the error.
std::optional<QJsonArray> TCainiaoJsonReader::ArrayMember(const QJsonObject& AObject, const char* AName)
{
    const QJsonValue v = AObject.value(QLatin1String(AName));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    if (!v.isArray()) {
        Mismatch(AName, QStringLiteral("数组，实为") + cainiaogateway_detail::TypeName(v));
        return std::nullopt;
    }
    return v.toArray();
}

void TCainiaoResponseBase::ReadBase(TCainiaoJsonReader& R, const QJsonObject& O)
{
    // Read as a flag because PostWithVerdict compares it with the text "false".
    R.Flag(O, "success", success);
    R.Str(O, "errorCode", errorCode);
    R.Str(O, "errorMsg", errorMsg);
}

// ---------------------------------------------------------------- HTTP

namespace cainiaogateway_detail {

THttpExchangeRequest NewRequest(const QString& AUrl, const QByteArray& AContentType, int ATimeOut)
{
    THttpExchangeRequest rq;
    rq.Method = "POST";
    rq.Url = QUrl(AUrl);
    // A caller's 30 becomes 30000 ms here, while 5000 passes unchanged.
    rq.IdleTimeoutMs = TCainiaoHttpUtils::TimeOutMs(ATimeOut);
    rq.Headers = {{"Content-Type", AContentType},
        {"Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*"},
        {"Accept-Language", "zh-cn"},
        {"User-Agent",
            "Mozilla/5.0 (Windows NT 6.2; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/32.0.1667.0 Safari/537.36"}};
    rq.LogCaption = QStringLiteral("Cainiao");
    return rq;
}

// Sorts an exchange into three ends. No completed answer, or a status from 400 up, gives the
// prefix, the reason and the retry advice; another status than 200, such as 302 or 204, gives only
// its number; 200 gives the body decoded as UTF-8. Both outputs are cleared first, so nothing from
// an earlier exchange remains in them.
bool Judge(
    const THttpExchangeResult& r, const QString& AFailurePrefix, QString& AResponseText, QString& AError)
{
    AResponseText.clear();
    AError.clear();
    if (!r.Completed() || r.StatusCode >= 400) {
        const QString why = r.Completed() ? r.StatusLine() : r.TransportError;
        AError = AFailurePrefix + why + QStringLiteral("\r\n") + kNetAdvice;
        return false;
    }
    if (r.StatusCode != 200) {
        AError = QStringLiteral("Http异常代码%1").arg(r.StatusCode);
        return false;
    }
    AResponseText = QString::fromUtf8(r.Body);
    return true;
}

} // namespace cainiaogateway_detail

bool TCainiaoHttpUtils::PostValues_ResponseError(const QString& AUrl,
    const QList<QPair<QString, QString>>& AValues, QString& AResponseText, QString& AHttpErrorText,
    int ATimeOutMillSeconds, const QStringList& AHiddenFields, bool ALogResponse)
{
    THttpExchangeRequest rq
        = cainiaogateway_detail::NewRequest(AUrl, "application/x-www-form-urlencoded", ATimeOutMillSeconds);
    QByteArray body;
    for (const auto& [name, value] : AValues) {
        if (!body.isEmpty())
            body += '&';
        // Names and values are encoded separately so that the "&" and "=" between them stay the
        // only separators. The Base64 digest depends on this: an unencoded "+" in it would be read
        // as a blank by a form decoder.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    rq.Body = body;
    rq.LogHiddenFormFields = AHiddenFields;
    rq.LogResponse = ALogResponse;
    return cainiaogateway_detail::Judge(THttpExchange::Run(rq),
        QStringLiteral("数据发送到菜鸟服务器时发生异常，"), AResponseText, AHttpErrorText);
}

bool TCainiaoHttpUtils::PostString_ResponseError(const QString& AUrl, const QString& AData,
    QString& AResponseText, QString& AHttpErrorText, int ATimeOutMillSeconds)
{
    THttpExchangeRequest rq
        = cainiaogateway_detail::NewRequest(AUrl, "application/json; charset=utf-8", ATimeOutMillSeconds);
    rq.Body = AData.toUtf8();
    return cainiaogateway_detail::Judge(THttpExchange::Run(rq),
        QStringLiteral("数据发送到服务器时发生异常，"), AResponseText, AHttpErrorText);
}

// ---------------------------------------------------------------- client

TCainiaoHttpClientBase::TCainiaoHttpClientBase(const QString& AClassName)
    : FClassName(AClassName)
{
}

QString TCainiaoHttpClientBase::ErrorText() const
{
    QString s;
    for (const QString& line : FErrorList)
        s += line + QStringLiteral("\r\n");
    return s;
}

QString TCainiaoHttpClientBase::MaskedRequestDataText() const
{
    // Uses the token of the last Post and the secret now in the settings. Before a Post the token
    // is still empty.
    return TCourierUtils::MaskedRequest(FRequestDataText,
        {{FToken, QStringLiteral("Token")}, {TCainiaoConst::AppSecret(), QStringLiteral("AppSecret")}});
}

QString TCainiaoHttpClientBase::GetClassNameActionName() const
{
    const qsizetype i = FClassName.indexOf(QLatin1Char('_'));
    return i < 0 ? FClassName : FClassName.mid(i + 1);
}

void TCainiaoHttpClientBase::AddError(const QString& ALine)
{
    QString line = ALine;
    // A token never shows whole in a message: only its first four characters.
    if (FToken.size() >= 8)
        line.replace(FToken, FToken.left(4) + QStringLiteral("***"));
    FErrorList << line;
}

void TCainiaoHttpClientBase::TryAppendOperationAdvice(const QString&, const QString& AErrorMsg)
{
    // The message text decides, not the error code. The lines go straight into the list as they
    // are fixed texts without a token; the empty one sets the advice apart.
    if (AErrorMsg.contains(QStringLiteral("鉴权失败:Invoke is denied by LCP"), Qt::CaseInsensitive)) {
        FErrorList << QString();
        FErrorList << QStringLiteral("菜鸟通行证过期，请点击【菜鸟通行证续期】");
    }
}

// Checks run from the address to the secret, each ending with its own line before anything is
// sent. The error list is not cleared here, so a second call on the same object would add to the
// first one's lines.
bool TCainiaoHttpClientBase::Post(const QString& AApiName, int ATimeOutMillSeconds)
{
    const QString url = GetApiUrl();
    if (url.isEmpty()) {
        AddError(GetClassNameActionName() + QStringLiteral(" - Post输入参数不正确，ApiUrl为空"));
        return false;
    }
    if (const QString unsafe = TCainiaoConst::CheckSafeUrl(url); !unsafe.isEmpty()) {
        AddError(GetClassNameActionName() + QStringLiteral(" - 菜鸟网关") + unsafe);
        return false;
    }
    // Stored before the exchange so that AddError can mask it in whatever the server sends back.
    FToken = TCainiaoConst::AccessToken_ByApiName(AApiName);
    if (FToken.isEmpty()) {
        AddError(QStringLiteral("菜鸟电子面单Accesstoken为空，请先开通菜鸟电子面单！"));
        return false;
    }
    const QString secret = TCainiaoConst::AppSecret();
    if (AApiName.isEmpty() || secret.isEmpty()) {
        AddError(GetClassNameActionName() + QStringLiteral(" - Post输入参数不正确，一个或者多个参数为空"));
        return false;
    }
    // Built once and used for both the digest and the form field. Serialising again or
    // reformatting it between the two could make the signature fail to match the text sent.
    FRequestDataText = RequestJson().ToJsonText();
    FFormValues = {{QStringLiteral("msg_type"), AApiName},
        {QStringLiteral("data_digest"), TCainiaoRequestUtils::GetDigest(FRequestDataText, secret)},
        {QStringLiteral("logistic_provider_id"), FToken},
        {QStringLiteral("logistics_interface"), FRequestDataText}};

    const QString dashes(27, QLatin1Char('-'));
    // The request is handed to the log before the exchange, so it is there even when the post does
    // not come back.
    TBasicTextFileLogUtils::WriteToFile_Auto(dashes, 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(QStringLiteral("%1.FRequestDataText").arg(FClassName), 0);
    TBasicTextFileLogUtils::WriteToFile_Auto(FRequestDataText, 0);

    QString responseText;
    QString httpError;
    // An asked number's answer is first logged below, headed with its order
    // number: a kill in between leaves nothing a restart cannot match.
    const bool posted = TCainiaoHttpUtils::PostValues_ResponseError(url, FFormValues, responseText, httpError,
        ATimeOutMillSeconds, {QStringLiteral("logistic_provider_id")}, AskedOrderNo.isEmpty());

    // Called before the result is looked at, so a failed post is logged too: then httpError holds
    // the reason and responseText is empty.
    TCourierUtils::LogAnswer(
        QStringLiteral("%1.FResponseDataText").arg(FClassName), AskedOrderNo, httpError, responseText);

    if (!posted) {
        AddError(httpError);
        return false;
    }
    FResponseText = responseText.trimmed();
    if (FResponseText.isEmpty()) {
        AddError(QStringLiteral("菜鸟服务器返回的ResponseText为空"));
        return false;
    }
    // A cheap look at the first and last character, so that an HTML page is shown as received
    // instead of as a parser message. An array passes here but is refused below, because only an
    // object can fill a record.
    const bool looksJson
        = (FResponseText.startsWith(QLatin1Char('{')) && FResponseText.endsWith(QLatin1Char('}')))
        || (FResponseText.startsWith(QLatin1Char('[')) && FResponseText.endsWith(QLatin1Char(']')));
    if (!looksJson) {
        AddError(QStringLiteral("菜鸟服务器返回的ResponseText不是有效的Json格式"));
        AddError(FResponseText);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(FResponseText.toUtf8(), &parseError);
    QString decodeError;
    // The error text is the signal for all three branches; the result of DecodeResponse is not
    // needed, as ReadRecord leaves the text empty exactly when the record was read.
    if (parseError.error != QJsonParseError::NoError)
        decodeError = parseError.errorString();
    else if (!doc.isObject())
        decodeError = QStringLiteral("返回内容不是Json对象");
    else
        DecodeResponse(doc.object(), decodeError);
    if (!decodeError.isEmpty()) {
        AddError(QStringLiteral("DeJson失败，解析菜鸟服务器返回的ResponseText时失败，") + decodeError);
        return false;
    }
    return true;
}

bool TCainiaoHttpClientBase::PostWithVerdict(const QString& AApiName, int ATimeOutMillSeconds)
{
    if (!Post(AApiName, ATimeOutMillSeconds))
        return false;
    const TCainiaoResponseBase* r = ResponseBase();
    // Only the text "false" is a refusal; a missing success member leaves the field empty and
    // counts as accepted. After a refusal the decoded answer stays available to the caller.
    if (r && r->success == QLatin1String("false")) {
        AddError(r->errorMsg);
        TryAppendOperationAdvice(r->errorCode, r->errorMsg);
        return false;
    }
    return true;
}
