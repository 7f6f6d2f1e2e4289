/*
 * Asks one of three web services for the routing mark of an address and keeps the answer in the
 * output record. The factory turns a company or template number into a request object; its
 * ReadMarkFromWeb clears the output, builds a signed or token-bearing request from the input
 * addresses and the shared settings, sends it and parses the JSON reply. True is returned only
 * with a non-empty mark, while reasons for a false result are left in the output fields. Settings
 * and the template lookup live in function-local statics, so the lookup must be installed before
 * template numbers can be resolved.
 */
#include "address/Mark.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/HttpExchange.h"
#include "utils/system/IniFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <optional>

namespace mark_detail {

// Starts as an empty function; GetCompanyID_ByTemplateID tests for that before calling it.
TTemplateCompanyLookup& TemplateCompanyLookup()
{
    static TTemplateCompanyLookup lookup;
    return lookup;
}

// Holds either settings given to SetCurrent or those loaded from the ini file. An empty optional
// means that the next call of Current has to load them.
std::optional<TMarkSettings>& Override()
{
    static std::optional<TMarkSettings> value;
    return value;
}

TMarkSettings LoadFromManualConfig()
{
    TMarkSettings s;
    // The file name is appended directly, so the path has to end with a separator.
    TMemIniFile ini(TApplicationHelper::GetExePath() + QStringLiteral("ManualConfig.ini"));
    const QString section = QStringLiteral("Mark");
    const auto read = [&ini, &section](const char* AKey, QString& AValue) {
        // The member's present value is passed as the default, so a key absent from the ini keeps
        // what the TMarkSettings constructor set.
        AValue = ini.ReadString(section, QLatin1String(AKey), AValue).trimmed();
    };
    read("ZtoRoot", s.ZtoRoot);
    read("ZtoCompanyID", s.ZtoCompanyID);
    read("ZtoKey", s.ZtoKey);
    read("GuoTongRoot", s.GuoTongRoot);
    read("GuoTongPartnerID", s.GuoTongPartnerID);
    read("GuoTongKey", s.GuoTongKey);
    read("GuoTongSellerNick", s.GuoTongSellerNick);
    read("XinFengRoot", s.XinFengRoot);
    read("XinFengToken", s.XinFengToken);
    return s;
}

// A JSON string's content, without the quotes.
QString JsonEscaped(const QString& AValue)
{
    // Wrapping the text in a one-element array lets the JSON writer do the escaping. For a"b the
    // document is ["a\"b"], 8 bytes; dropping two at each end leaves the 4 bytes a\"b.
    const QByteArray doc = QJsonDocument(QJsonArray {AValue}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(doc.mid(2, doc.size() - 4));
}

QString Encoded(const QString& AValue)
{
    // Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(AValue));
}

QString TrimRoot(const QString& ARoot)
{
    QString root = ARoot.trimmed();
    // The callers append paths that start with a slash, so every trailing one goes: "host//"
    // becomes "host".
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    return root;
}

THttpExchangeResult Get(const QString& AUrl, int ATimeoutMs, const QString& ACaption)
{
    THttpExchangeRequest request;
    // The callers have already percent-encoded the values. Strict parsing does not try to repair a
    // malformed address; the URL becomes invalid instead.
    request.Url = QUrl(AUrl, QUrl::StrictMode);
    request.IdleTimeoutMs = ATimeoutMs;
    request.LogCaption = ACaption;
    return THttpExchange::Run(request);
}

// Status 200 with a body that is a JSON object.
std::optional<QJsonObject> JsonReply(const THttpExchangeResult& AResult, TMarkOutputRecord& AOutput)
{
    // The code and text are stored before any check, so a caller that gets no object can still
    // show what came back or why the transfer failed.
    AOutput.ResponseCode = AResult.StatusCode;
    AOutput.ResponseText = AResult.Completed() ? QString::fromUtf8(AResult.Body) : AResult.TransportError;
    if (!AResult.Completed() || AResult.StatusCode != 200 || AResult.Body.isEmpty())
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(AResult.Body);
    // Unparsable text gives a null document, which is no object either, so this one test covers
    // both broken JSON and a top-level array.
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

} // namespace mark_detail

// Loads on first use and then returns the same stored object. The reference points into the
// optional, so it must not be kept across ResetCurrent.
const TMarkSettings& TMarkSettings::Current()
{
    auto& value = mark_detail::Override();
    if (!value)
        value = mark_detail::LoadFromManualConfig();
    return *value;
}

// Replaces the whole set; fields left empty in ASettings are not filled from the ini file.
void TMarkSettings::SetCurrent(const TMarkSettings& ASettings)
{
    mark_detail::Override() = ASettings;
}

// Only drops the stored value; the ini file is read again at the next call of Current.
void TMarkSettings::ResetCurrent()
{
    mark_detail::Override().reset();
}

QString TMarkOutputRecord::GetMarkOneLine() const
{
    // Works on a copy, so Mark keeps its line breaks. Only CR LF pairs are replaced: "A\r\nB"
    // gives "A B", while a lone LF stays.
    QString s = Mark;
    return s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

void TMarkOutputRecord::AddErrorText(const QString& AText)
{
    // The break is put only between two texts, so the result neither starts nor ends with an empty
    // line because of an empty AText.
    if (ErrorText.isEmpty())
        ErrorText = AText;
    else if (!AText.isEmpty())
        ErrorText += QStringLiteral("\r\n") + AText;
}

// ---- ZTO ----

QString TMark_001_zto::MakeDataText() const
{
    const TDetailedAddressRecord& s = FInput.FSenderDetailedAddress;
    const TDetailedAddressRecord& r = FInput.FReceiverDetailedAddress;
    // The sender counts as absent only when all three region parts are empty. Then the street is
    // withheld as well; with just a city given, the street is still sent.
    const bool noSender = s.Province.isEmpty() && s.City.isEmpty() && s.District.isEmpty();
    struct Line {
        const char* key;
        QString value;
        bool blankAfterColon;
    };
    // The array fixes the order of the members in the text, and its last entry is the one written
    // without a comma.
    const Line lines[] = {{"send_province", s.Province, true}, {"send_city", s.City, false},
        {"send_district", s.District, false},
        {"send_address", noSender ? QString() : s.GetTownAndStreet(), false},
        {"receive_province", r.Province, false}, {"receive_city", r.City, false},
        {"receive_district", r.District, false}, {"receive_address", r.GetTownAndStreet(), false}};
    const QString crlf = QStringLiteral("\r\n");
    QString data = QStringLiteral("{") + crlf;
    for (size_t i = 0; i < std::size(lines); ++i) {
        const bool last = i + 1 == std::size(lines);
        // The pattern with "%s" in the quotes is 31 characters; blanks fill it.
        QString pattern = QStringLiteral("  \"%1\":%2\"%s\"%3")
                              .arg(QLatin1String(lines[i].key),
                                  lines[i].blankAfterColon ? QStringLiteral(" ") : QString(),
                                  last ? QString() : QStringLiteral(","));
        // Padding is done before the value goes in, so a long value does not reduce it. The
        // send_city pattern has 19 characters and gets 12 blanks, which end up after the comma.
        pattern += QString(std::max<qsizetype>(0, 31 - pattern.size()), QLatin1Char(' '));
        // The value is put in by a plain replace after the arg calls, so a "%1" inside an address
        // is not taken as a placeholder.
        data += pattern.replace(QStringLiteral("%s"), mark_detail::JsonEscaped(lines[i].value)) + crlf;
    }
    data += QStringLiteral("}") + crlf;
    return data;
}

// Hashes the UTF-8 bytes of the data followed directly by the key. The 16 raw MD5 bytes, not their
// hex form, are encoded, which gives 24 Base64 characters.
QString TMark_001_zto::MakeDataDigest(const QString& AData, const QString& AKey)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((AData + AKey).toUtf8(), QCryptographicHash::Md5).toBase64());
}

QString TMark_001_zto::MakeRequestUrl() const
{
    const TMarkSettings& cfg = TMarkSettings::Current();
    // Made once and used for both the data parameter and the digest, since the digest covers every
    // blank and line break of it. The digest is taken before percent-encoding.
    const QString data = MakeDataText();
    using mark_detail::Encoded;
    return mark_detail::TrimRoot(cfg.ZtoRoot) + QStringLiteral("/zto/api_utf8/mark")
        + QStringLiteral("?data=") + Encoded(data) + QStringLiteral("&data_digest=")
        + Encoded(MakeDataDigest(data, cfg.ZtoKey)) + QStringLiteral("&msg_type=GETMARK&company_id=")
        + Encoded(cfg.ZtoCompanyID);
}

bool TMark_001_zto::ReadMarkFromWeb()
{
    // Removes the result of an earlier call, so a failure cannot leave an old mark behind.
    FOutput.Clear();
    const auto reply = mark_detail::JsonReply(
        mark_detail::Get(MakeRequestUrl(), ReadTimeoutMs, QStringLiteral("ZtoMark")), FOutput);
    if (!reply)
        return false;
    // A missing or mistyped level turns into an empty object and finally an empty string, so the
    // reply's structure needs no separate checks.
    FOutput.Mark
        = reply->value(QLatin1String("result")).toObject().value(QLatin1String("print_mark")).toString();
    return !FOutput.Mark.isEmpty();
}

// ---- GuoTong ----

QString TMark_002_GuoTong::Sha1UpperHex(const QString& AText)
{
    // Gives 40 hex digits in upper case.
    return QString::fromLatin1(QCryptographicHash::hash(AText.toUtf8(), QCryptographicHash::Sha1).toHex())
        .toUpper();
}

// ATimestamp goes into both the signature and the query, so the caller takes the time once and
// passes it in.
QString TMark_002_GuoTong::MakeRequestUrl(const QString& ATimestamp) const
{
    const TMarkSettings& cfg = TMarkSettings::Current();
    // The order of the four parts is part of the signature. They are joined raw, so the blank in
    // the timestamp is hashed as a blank, though the query carries it as %20.
    const QString auth
        = Sha1UpperHex(cfg.GuoTongPartnerID + cfg.GuoTongSellerNick + ATimestamp + cfg.GuoTongKey);
    using mark_detail::Encoded;
    // Each value encoded on its own, so a value holding "&" or "=" stays one value.
    return mark_detail::TrimRoot(cfg.GuoTongRoot) + QStringLiteral("/Rest/GetReachable.aspx?address=")
        + Encoded(FInput.FReceiverFullAddress) + QStringLiteral("&format=json&robot=1&timestamp=")
        + Encoded(ATimestamp) + QStringLiteral("&partner_id=") + Encoded(cfg.GuoTongPartnerID)
        + QStringLiteral("&sellernick=") + Encoded(cfg.GuoTongSellerNick) + QStringLiteral("&auth=")
        + Encoded(auth) + QStringLiteral("&mtype=qt");
}

// Each text begins with a word in 【】, which ReadMarkFromWeb cuts out for the mark; a new text
// needs the brackets too.
QString TMark_002_GuoTong::WarningText(const QString& AErrorCode)
{
    bool ok = false;
    const int code = AErrorCode.trimmed().toInt(&ok);
    // Text that is not a number becomes 0, which has no case, and so reaches the default, where
    // the code is shown as it was received. " 21 " is trimmed and matches 21.
    switch (ok ? code : 0) {
    case 1:
        return QStringLiteral("【拦截】地址未超出，网点暂停或内部暂停");
    case 2:
        return QStringLiteral("【拦截】地址超出，网点暂停或内部暂停");
    case 3:
        return QStringLiteral("【拦截】地址超出，未找到所属网点");
    case 4:
        return QStringLiteral("【拦截】盲区无网点未开通");
    case 5:
        return QStringLiteral("【超区】地址超区，网点内部调整");
    case 6:
        return QStringLiteral("【超区】地址超区， 所属网点正常， 地址中有关键字位于不派送范围内");
    case 7:
        return QStringLiteral("【超区】地址超区， 所属网点正常");
    case 21:
        return QStringLiteral("【拦截】查询地址为空或太短");
    case 22:
        return QStringLiteral("【拦截】查询所需的部分参数为空");
    case 23:
        return QStringLiteral("【拦截】不派送范围标注不规范、 不完整");
    case 24:
        return QStringLiteral("【超区】地址可达， 但网点内部调整");
    case 25:
        return QStringLiteral("【错误】非法请求");
    case 26:
        return QStringLiteral("【拦截】未找到所在地区的网点， 可能是地址定位出错");
    case 27:
        return QStringLiteral("【错误】商家未被所属国通网点授权");
    case 28:
        return QStringLiteral("【拦截】非法请求， 签名验证失败");
    case 29:
        return QStringLiteral("【拦截】查询网点/超区信息时出现异常");
    default:
        return QStringLiteral("【拦截】未知代码%1").arg(AErrorCode);
    }
}

bool TMark_002_GuoTong::ReadMarkFromWeb()
{
    FOutput.Clear();
    const QString timestamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto reply = mark_detail::JsonReply(
        mark_detail::Get(MakeRequestUrl(timestamp), ReadTimeoutMs, QStringLiteral("GuoTongMark")), FOutput);
    if (!reply)
        return false;
    const QJsonValue list = reply->value(QLatin1String("logistics_address_reachable_response"))
                                .toObject()
                                .value(QLatin1String("reachable_result_list"))
                                .toObject()
                                .value(QLatin1String("address_reachable_result"));
    // The first element is read below, so an empty list or a first element that is no object ends
    // the call here. Further elements are ignored.
    if (!list.isArray() || list.toArray().isEmpty() || !list.toArray().at(0).isObject())
        return false;
    const QJsonObject item = list.toArray().at(0).toObject();
    // Going through a variant accepts both 1 and "1". A missing member gives 0 and so takes the
    // warning branch below.
    const int reachable = item.value(QLatin1String("reachable")).toVariant().toInt();
    const QJsonValue codeValue = item.value(QLatin1String("error_code"));
    const QString codeText = codeValue.isString() ? codeValue.toString() : codeValue.toVariant().toString();
    QStringList parts;
    // The order here is the order of the lines in the mark; an empty or missing message leaves no
    // blank line.
    for (const char* key : {"dtb_msg", "fenbo_msg"}) {
        const QString text = item.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            parts << text;
    }
    const QString markText = parts.join(QStringLiteral("\r\n"));
    if (reachable == 1) {
        FOutput.Mark = markText;
        return !markText.isEmpty();
    }
    // The mark is filled here although the call returns false, so callers must look at WarningType
    // and not take false to mean that Mark is empty.
    if (reachable == 0 || reachable == 2) {
        const QString warning = WarningText(codeText);
        FOutput.WarningType = warning;
        const int open = int(warning.indexOf(QStringLiteral("【")));
        const int close = int(warning.indexOf(QStringLiteral("】")));
        // For code 5 the brackets stand at 0 and 3, so the two characters 超区 are taken, and with
        // the message "A" the mark becomes "超区！A".
        const QString word = open >= 0 && close > open ? warning.mid(open + 1, close - open - 1) : QString();
        FOutput.Mark = word + QStringLiteral("！") + markText;
    }
    return false;
}

// ---- XinFeng ----

bool TMark_003_XinFeng::ReadMarkFromWeb()
{
    FOutput.Clear();
    const TMarkSettings& cfg = TMarkSettings::Current();
    const TDetailedAddressRecord& r = FInput.FReceiverDetailedAddress;
    QStringList pairs;
    const auto add = [&pairs](const char* AName, const QString& AValue) {
        // An empty value drops the whole pair rather than sending a name with nothing after it.
        if (!AValue.isEmpty())
            pairs << QLatin1String(AName) + QLatin1Char('=') + mark_detail::Encoded(AValue);
    };
    add("token", TXinFengConst::Token());
    add("province", r.Province);
    add("city", r.City);
    add("county", r.District);
    add("address", r.GetTownAndStreet());
    THttpExchangeRequest request;
    request.Method = "POST";
    request.Url = QUrl(mark_detail::TrimRoot(cfg.XinFengRoot) + QStringLiteral("/Api/Area"));
    // The values are already percent-encoded, so the "&" and "=" left in the body are only
    // separators, as the form content type below requires.
    request.Body = pairs.join(QLatin1Char('&')).toUtf8();
    request.Headers = {{"Content-Type", "application/x-www-form-urlencoded"},
        {"Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, */*"},
        {"Accept-Language", "zh-cn"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko)"}};
    // A value below 500 is taken as seconds: 30 becomes 30000, while 500 and more is used as
    // milliseconds unchanged.
    request.IdleTimeoutMs = ReadTimeoutMs < 500 ? ReadTimeoutMs * 1000 : ReadTimeoutMs;
    request.LogCaption = QStringLiteral("XinFengMark");
    const THttpExchangeResult result = THttpExchange::Run(request);
    FOutput.ResponseCode = result.StatusCode;
    // No status can be judged without a completed exchange, so this comes before the test for 200.
    if (!result.Completed()) {
        FOutput.ResponseText = result.TransportError;
        FOutput.AddErrorText(QStringLiteral("数据发送到服务器时发生异常，") + result.TransportError);
        return false;
    }
    if (result.StatusCode != 200) {
        FOutput.AddErrorText(QStringLiteral("Http异常代码%1").arg(result.StatusCode));
        return false;
    }
    QString body = QString::fromUtf8(result.Body);
    FOutput.ResponseText = body;
    // Done on the text before parsing, so it reaches members at every depth. ResponseText was
    // stored first and keeps the body as received.
    body.replace(QStringLiteral("\"type\":"), QStringLiteral("\"_type\":"));
    const QJsonDocument doc = QJsonDocument::fromJson(body.toUtf8());
    if (!doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    const QJsonValue status = o.value(QLatin1String("status"));
    const QJsonValue data = o.value(QLatin1String("data"));
    // A member of the wrong type: the body does not fit the reply, no mark.
    if (!status.isDouble() || (!data.isUndefined() && !data.isNull() && !data.isObject()))
        return false;
    const QString msg = o.value(QLatin1String("msg")).toString();
    // Status 0 reports an error, 1 carries the mark and 2 a warning. Other numbers change nothing
    // and end as false.
    switch (status.toInt()) {
    case 0:
        FOutput.Mark.clear();
        FOutput.AddErrorText(msg);
        break;
    case 1:
        // Data may be missing or null here; it then gives an empty mark, and the call returns
        // false despite status 1.
        FOutput.Mark = data.toObject().value(QLatin1String("areaname")).toString();
        break;
    case 2:
        FOutput.Mark.clear();
        FOutput.WarningType = msg;
        break;
    default:
        break;
    }
    return status.toInt() == 1 && !FOutput.Mark.isEmpty();
}

// ---- factory and utilities ----

std::unique_ptr<TMark> TMarkFactory::Create_ByCompanyID(int ACompanyID)
{
    switch (ACompanyID) {
    case 10004:
        return std::make_unique<TMark_001_zto>();
    case 10021:
        return std::make_unique<TMark_002_GuoTong>();
    case 10028:
        return std::make_unique<TMark_003_XinFeng>();
    default:
        return nullptr;
    }
}

std::unique_ptr<TMark> TMarkFactory::Create_ByTemplateID(int ATemplateID)
{
    const int companyID = GetCompanyID_ByTemplateID(ATemplateID);
    // Zero or less means that no company is known for the template, so the result is null.
    return companyID > 0 ? Create_ByCompanyID(companyID) : nullptr;
}

void TMarkFactory::SetTemplateCompanyLookup(TTemplateCompanyLookup ALookup)
{
    // Replaces the earlier lookup; passing an empty function makes every template unknown again.
    mark_detail::TemplateCompanyLookup() = std::move(ALookup);
}

int TMarkFactory::GetCompanyID_ByTemplateID(int ATemplateID)
{
    const TTemplateCompanyLookup& lookup = mark_detail::TemplateCompanyLookup();
    // Without an installed lookup the answer is 0, which the callers here treat as no company.
    return lookup ? lookup(ATemplateID) : 0;
}

bool TMarkUtils::IsSupportMark_ByCompanyID(int ACompanyID)
{
    return ACompanyID == 10004 || ACompanyID == 10021 || ACompanyID == 10028;
}

bool TMarkUtils::IsSupportMark_ByTemplateID(int ATemplateID)
{
    const int companyID = TMarkFactory::GetCompanyID_ByTemplateID(ATemplateID);
    return companyID >= 1 && IsSupportMark_ByCompanyID(companyID);
}

bool TMarkUtils::IsNeedSender_ByCompanyID(int ACompanyID)
{
    // Of the three requests, only the one made for 10004 puts the sender's address into its data.
    return ACompanyID == 10004;
}

bool TMarkUtils::IsNeedSender_ByTemplateID(int ATemplateID)
{
    const int companyID = TMarkFactory::GetCompanyID_ByTemplateID(ATemplateID);
    return companyID >= 1 && IsNeedSender_ByCompanyID(companyID);
}

QString TMarkUtils::GetCompanyName(int ACompanyID)
{
    switch (ACompanyID) {
    case 10004:
        return QStringLiteral("中通快递");
    case 10021:
        return QStringLiteral("国通快递");
    case 10028:
        return QStringLiteral("信丰快递");
    default:
        // An unknown number gives an empty name, not an error.
        return QString();
    }
}
