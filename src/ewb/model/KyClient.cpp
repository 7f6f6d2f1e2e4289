/*
 * Talks to the courier's HTTP interface: gets an access token, sends signed JSON requests and
 * turns the answers into area status, waybill and child-number records. A request class builds its
 * JSON and hands it to TKyHttpClient::Call, which takes the token from TKyToken, signs the body,
 * posts it and passes the text to ReadAnswer. The parsed object is left in FResponse, from which
 * the request class picks its fields. The two number requests can also read an answer stored
 * earlier, by the same parsing but without the network. The token is shared through one cache
 * guarded by a mutex; failures are collected as texts in FErrorList.
 */
#include "ewb/model/KyClient.h"

#include "ewb/model/CainiaoGateway.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

namespace kyclient_detail {

// One token for the whole process. Hold Mutex while reading or writing the other three members, as
// they must change together. Expiry is kept in UTC, so a change of time zone does not shift it.
struct TokenCache {
    QMutex Mutex;
    QString Token;
    qint64 LifeSeconds = 0;
    QDateTime Expiry;
};

// The local static is built on the first call, and C++ makes that construction thread-safe, so the
// mutex exists before two threads can compete for it.
TokenCache& Cache()
{
    static TokenCache cache;
    return cache;
}

// Kept as text because IsSuccess compares the code as text. The token answer does not use it:
// Post_ForGetToken expects the number 0 there.
const QString kGood = QStringLiteral("10000");

// Needs both the success flag and the code. The code may come as the number 10000 or as the text "
// 10000 "; both end as "10000". A missing code gives an empty text and so counts as failure.
bool IsSuccess(const QJsonObject& O)
{
    const QJsonValue code = O.value(QLatin1String("code"));
    const QString codeText = code.isDouble() ? QString::number(code.toInteger()) : code.toString().trimmed();
    return O.value(QLatin1String("success")).toBool() && codeText == kGood;
}

// Reads a field that may arrive as text or as a number: "7" and 7 both give "7". A missing field,
// null or a boolean gives an empty text, so callers test for emptiness rather than for presence.
QString Str(const QJsonObject& O, const char* AName)
{
    const QJsonValue v = O.value(QLatin1String(AName));
    return v.isDouble() ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest) : v.toString();
}

} // namespace kyclient_detail

// The digest covers the exact characters of the body and the timestamp. Pass the very strings that
// are sent, since a different spacing or property order gives another signature.
QString TKyRequestUtils::MakeMD5_2019(
    const QString& AAPPSecret, const QString& ATimestamp, const QString& ABodyJson)
{
    return TCourierUtils::Md5Hex(AAPPSecret + ATimestamp + ABodyJson, true);
}

// ---------------------------------------------------------------- token

bool TKyToken::GetAccessToken(QString& AToken, QString& AErrorText)
{
    // The lock is held during the network request too. Threads that find no valid token therefore
    // wait for the first one and then take its result from the cache instead of each asking for
    // their own; Clear waits as well.
    auto& c = kyclient_detail::Cache();
    QMutexLocker lock(&c.Mutex);
    AErrorText.clear();
    // A lifetime of 0 or less never counts as valid, so such a token serves the caller that
    // fetched it and the next call fetches again.
    if (!c.Token.isEmpty() && c.LifeSeconds > 0 && QDateTime::currentDateTimeUtc() < c.Expiry) {
        AToken = c.Token;
        return true;
    }
    TKyHttpClient_AccessToken client;
    QString token;
    qint64 expire = 0;
    // Fetched into locals, so a failure leaves both the cache and AToken as they were.
    if (!client.Post_ForGetToken(token, expire)) {
        AErrorText = client.ErrorText();
        return false;
    }
    c.Token = token;
    c.LifeSeconds = expire;
    // Counted from the arrival of the answer: 3600 seconds received at 10:00:00 keep the token in
    // use until just before 11:00:00.
    c.Expiry = QDateTime::currentDateTimeUtc().addSecs(expire);
    AToken = token;
    return true;
}

// Forgets the token, so the next GetAccessToken has to request a new one. A copy already handed to
// a caller is not affected.
void TKyToken::Clear()
{
    auto& c = kyclient_detail::Cache();
    QMutexLocker lock(&c.Mutex);
    c.Token.clear();
    c.LifeSeconds = 0;
    c.Expiry = QDateTime();
}

// Both outputs are written before the answer is judged, so use them only when this returns true.
bool TKyHttpClient_AccessToken::Post_ForGetToken(QString& AToken, qint64& AExpireTime)
{
    const auto Log = &TCourierUtils::Log;
    const TDirectCourierSettings& s = TDirectCourierSettings::Current();
    const QString url = TCourierUtils::JoinUrl(s.KyRoot, QLatin1String(TKyHttpClient::TokenPath));
    if (url.isEmpty()) {
        FErrorList << QStringLiteral("AccessToken - Post输入参数不正确，ApiUrl为空");
        return false;
    }
    // A non-empty result is the reason for refusal. The check stands before the body is built, so
    // a refused address never gets a request with the app secret.
    if (const QString unsafe = TCourierUtils::CheckSafeUrl(url); !unsafe.isEmpty()) {
        FErrorList << QStringLiteral("跨越") + unsafe;
        return false;
    }
    TJsonOrderedObject body;
    body.Add(QStringLiteral("appkey"), s.KyAppKey).Add(QStringLiteral("appsecret"), s.KyAppSecret);
    FRequestText = body.ToJsonText();
    Log(QString());
    Log(QStringLiteral("获取跨越Token，接口地址：") + url);

    TCourierPost post(url, "application/json", FRequestText, 15000, QStringLiteral("KyToken"));
    post.ExtraHeaders = {{"X-from", "openapi_app"}};
    QString httpError;
    QString answer;
    if (!post.Run(httpError, answer))
        FErrorList << httpError;
    else
        FResponseText = answer;
    // Tests the whole list, so an error already on this object ends the call here too.
    // GetAccessToken creates a new client for each request.
    if (!FErrorList.isEmpty()) {
        Log(ErrorText());
        return false;
    }
    if (FResponseText.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("ResponseText为空");
        return false;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(FResponseText.trimmed().toUtf8());
    const QJsonObject o = doc.object();
    const QJsonValue code = o.value(QLatin1String("code"));
    // Unparsable text gives an empty object and fails here without a parse error of its own. The
    // code must be the number 0: a missing code or the text "0" is refused.
    const bool good = doc.isObject() && code.isDouble() && code.toInteger() == 0
        && o.value(QLatin1String("success")).toBool() && o.value(QLatin1String("data")).isObject();
    const QJsonObject data = o.value(QLatin1String("data")).toObject();
    // Read before the verdict because the masking below needs the token values, even when the
    // answer is refused.
    AToken = data.value(QLatin1String("token")).toString();
    // A missing or non-numeric lifetime becomes 0, which GetAccessToken treats as not reusable.
    AExpireTime = data.value(QLatin1String("expire_time")).toInteger();
    // The answer goes to the log (and to messages) without its tokens.
    const QString shown = TCourierUtils::MaskSecrets(FResponseText,
        {{AToken, QStringLiteral("Token")},
            {data.value(QLatin1String("refresh_token")).toString(), QStringLiteral("RefreshToken")}});
    Log(shown);
    if (!good || AToken.isEmpty()) {
        FErrorList << QStringLiteral("获取AccessToken失败");
        FErrorList << shown;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- API

TJsonOrderedObject TKyAddress::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("companyName"), companyName)
        .Add(QStringLiteral("person"), person)
        .Add(QStringLiteral("phone"), phone)
        .Add(QStringLiteral("mobile"), mobile)
        .Add(QStringLiteral("provinceName"), provinceName)
        .Add(QStringLiteral("cityName"), cityName)
        .Add(QStringLiteral("countyName"), countyName)
        .Add(QStringLiteral("address"), address);
    return o;
}

// FRequestText stays as it was sent; the masking is done on the returned text. The flag to hide is
// taken from the current settings.
QString TKyHttpClient::MaskedRequestText() const
{
    return TCourierUtils::MaskedRequest(
        FRequestText, {{TDirectCourierSettings::Current().KyPlatformFlag, QStringLiteral("PlatformFlag")}});
}

// Returns true only when the answer was received, parsed and reported success; FResponse then
// holds it. Settings, address and token are checked first, so those failures end before the API
// request is posted.
bool TKyHttpClient::Call(const QString& AApiName, const TJsonOrderedObject& ARequest)
{
    // The part after the first underscore names the action in error texts:
    // "TKyHttpClient_NewMaster" gives "NewMaster". A name without an underscore is used whole.
    const qsizetype u = FClassName.indexOf(QLatin1Char('_'));
    const QString actionName = u < 0 ? FClassName : FClassName.mid(u + 1);
    if (AApiName.isEmpty()) {
        FErrorList << actionName + QStringLiteral(" - Post输入参数不正确，AApiName为空");
        return false;
    }
    const TDirectCourierSettings& s = TDirectCourierSettings::Current();
    const QString url = TCourierUtils::JoinUrl(s.KyRoot, QLatin1String(RouterPath));
    if (url.isEmpty()) {
        FErrorList << actionName + QStringLiteral(" - Post输入参数不正确，ApiUrl为空");
        return false;
    }
    if (const QString unsafe = TCourierUtils::CheckSafeUrl(url); !unsafe.isEmpty()) {
        FErrorList << QStringLiteral("跨越") + unsafe;
        return false;
    }
    QString token;
    QString tokenError;
    if (!TKyToken::GetAccessToken(token, tokenError)) {
        FErrorList << tokenError.trimmed();
        return false;
    }
    // Serialized once: this same text is signed below and posted. Changing it after the signature
    // would make the two disagree.
    FRequestText = ARequest.ToJsonText();
    const QString timestamp = TCourierUtils::GetTimeStampLong();
    const QString sign = TKyRequestUtils::MakeMD5_2019(s.KyAppSecret, timestamp, FRequestText);
    TJsonOrderedObject header;
    header.Add(QStringLiteral("appkey"), s.KyAppKey)
        .Add(QStringLiteral("format"), QStringLiteral("json"))
        .Add(QStringLiteral("timestamp"), timestamp)
        .Add(QStringLiteral("method"), AApiName)
        .Add(QStringLiteral("sign"), sign)
        .Add(QStringLiteral("token"), token);

    // The token travels in a header, so it is masked separately from the request text before the
    // header is logged.
    const QList<QPair<QString, QString>> secrets = {{token, QStringLiteral("Token")}};
    TCourierPost post(url, "application/json", FRequestText, 15000, QStringLiteral("Ky"));
    post.AskedOrderNo = AskedOrderNo;
    for (int i = 0; i < header.Count(); ++i)
        post.ExtraHeaders.append({header.Name(i).toLatin1(), header.Value(i).toString().toUtf8()});
    QString httpError;
    QString answer;
    if (!post.RunLogged(FClassName,
            {AApiName, QStringLiteral("Header：") + TCourierUtils::MaskSecrets(header.ToJsonText(), secrets),
                QStringLiteral("Request：") + MaskedRequestText()},
            httpError, answer)) {
        FErrorList << httpError;
        return false;
    }
    return ReadAnswer(answer);
}

// Shared by live and stored answers. FResponse is emptied first, so text that cannot be parsed
// leaves no fields of an earlier answer behind.
bool TKyHttpClient::ReadAnswer(const QString& AText)
{
    FResponseText = AText.trimmed();
    FResponse = QJsonObject();
    if (!TCourierUtils::CheckJsonAnswer(FResponseText, FErrorList, false))
        return false;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(FResponseText.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        FErrorList << QStringLiteral("DeJson失败，解析服务器返回的ResponseText时失败，")
                + (parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                                : QStringLiteral("不是Json对象"));
        return false;
    }
    FResponse = doc.object();
    const QJsonValue data = FResponse.value(QLatin1String("data"));
    // Missing or null data passes here, so a refusal without data still reaches the success test,
    // which reports the whole answer. An object or a plain text is stopped, since the readers go
    // through data as an array.
    if (!data.isUndefined() && !data.isNull() && !data.isArray()) {
        FErrorList << QStringLiteral(
            "DeJson失败，解析服务器返回的ResponseText时失败，字段类型声明不匹配：data应为数组");
        return false;
    }
    if (!kyclient_detail::IsSuccess(FResponse)) {
        FErrorList << QStringLiteral("跨越调用失败，返回内容：") << FResponseText;
        return false;
    }
    return true;
}

// Asks about a single address, so the first record of the answer is the one that is read. An empty
// or missing array is a failure; a record without serviceType succeeds with an empty ServiceType.
bool TKyHttpClient_GetAreaStatus::Post_ForGetAreaStatus()
{
    TJsonOrderedObject area;
    area.Add(QStringLiteral("id"), QStringLiteral("1"))
        .Add(QStringLiteral("provinceName"), provinceName)
        .Add(QStringLiteral("cityName"), cityName)
        .Add(QStringLiteral("countyName"), countyName)
        .Add(QStringLiteral("address"), address);
    TJsonOrderedObject rq;
    rq.Add(QStringLiteral("companyNo"), companyNo)
        .Add(QStringLiteral("addressData"), std::vector<TJsonOrderedObject> {area});
    if (!Call(QStringLiteral("open.api.openCommon.queryOverZoneInfo"), rq))
        return false;
    const QJsonArray data = FResponse.value(QLatin1String("data")).toArray();
    if (data.isEmpty()) {
        FErrorList << QStringLiteral("跨越返回的记录个数为0") << FResponseText;
        return false;
    }
    ServiceType = kyclient_detail::Str(data.first().toObject(), "serviceType");
    return true;
}

// Sends one order per call, as an array of one element. ReadData runs only after Call succeeded,
// so FData is not refilled from a refused answer.
bool TKyHttpClient_NewMaster::Post_ForGetEwbNo()
{
    const TKyOrderInfo& i = FOrder;
    TJsonOrderedObject info;
    info.Add(QStringLiteral("waybillNumber"), i.waybillNumber)
        .Add(QStringLiteral("preWaybillDelivery"), i.preWaybillDelivery.ToJson())
        .Add(QStringLiteral("preWaybillPickup"), i.preWaybillPickup.ToJson())
        .Add(QStringLiteral("serviceMode"), i.serviceMode)
        .Add(QStringLiteral("payMode"), i.payMode)
        .Add(QStringLiteral("paymentCustomer"), i.paymentCustomer)
        .Add(QStringLiteral("goodsType"), i.goodsType)
        .Add(QStringLiteral("specification"), i.goodsSpec)
        .Add(QStringLiteral("count"), i.count)
        .Add(QStringLiteral("actualWeight"), i.actualWeight)
        .Add(QStringLiteral("orderId"), i.orderId)
        .Add(QStringLiteral("collectionAmount"), i.collectionAmount)
        .Add(QStringLiteral("insuranceValue"), i.insuranceValue)
        .Add(QStringLiteral("receiptFlag"), i.receiptFlag)
        .Add(QStringLiteral("receiptCount"), i.receiptCount)
        .Add(QStringLiteral("waybillRemark"), i.waybillRemark)
        .Add(QStringLiteral("dismantling"), i.dismantling)
        .Add(QStringLiteral("deliveryTime"), i.deliveryTime);
    TJsonOrderedObject rq;
    rq.Add(QStringLiteral("customerCode"), customerCode)
        .Add(QStringLiteral("platformFlag"), platformFlag)
        .Add(QStringLiteral("orderInfos"), std::vector<TJsonOrderedObject> {info});
    return Call(QStringLiteral("open.api.openCommon.planOrder"), rq) && ReadData();
}

// Clears the errors first, so the result speaks of this text alone. It then applies the same tests
// as a live answer, and no new number is requested.
bool TKyHttpClient_NewMaster::ReadStoredAnswer(const QString& AText)
{
    FErrorList.clear();
    return ReadAnswer(AText) && ReadData();
}

bool TKyHttpClient_NewMaster::ReadData()
{
    using kyclient_detail::Str;
    FData.clear();
    for (const QJsonValue& v : FResponse.value(QLatin1String("data")).toArray()) {
        const QJsonObject o = v.toObject();
        TKyWaybillData d;
        d.waybillNumber = Str(o, "waybillNumber");
        d.areaCode = Str(o, "areaCode");
        d.network = Str(o, "network");
        d.serviceMode = Str(o, "serviceMode");
        d.threeCode = Str(o, "threeCode");
        d.orderId = Str(o, "orderId");
        // Elements that are not text are kept as empty entries, so the list stays as long as the
        // array.
        for (const QJsonValue& p : o.value(QLatin1String("subpartIdentification")).toArray())
            d.subpartIdentification << p.toString();
        d.destinationAirport = Str(o, "destinationAirport");
        d.flightsPlateNumber = Str(o, "flightsPlateNumber");
        d.urgentFlag = Str(o, "urgentFlag");
        FData.append(d);
    }
    if (FData.isEmpty()) {
        FErrorList << QStringLiteral("跨越返回的记录个数为0");
        return false;
    }
    // Only the first record must carry a number, blanks not counting as one. FData keeps the
    // records read even when this fails, so check the result before using them.
    if (FData.first().waybillNumber.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("跨越返回的运单号码为空");
        return false;
    }
    return true;
}

bool TKyHttpClient_NewChild::Post_ForGetChildEwbNos()
{
    TJsonOrderedObject rq;
    rq.Add(QStringLiteral("mailNo"), mailNo).Add(QStringLiteral("parcelquantity"), parcelquantity);
    return Call(QStringLiteral("open.api.openCommon.createChildYdCode"), rq) && ReadData();
}

bool TKyHttpClient_NewChild::ReadStoredAnswer(const QString& AText)
{
    FErrorList.clear();
    return ReadAnswer(AText) && ReadData();
}

// Unlike the master's reader, this accepts an empty array and records without a number. True
// therefore says nothing about how many child numbers came; compare FData with the quantity asked
// for.
bool TKyHttpClient_NewChild::ReadData()
{
    using kyclient_detail::Str;
    FData.clear();
    for (const QJsonValue& v : FResponse.value(QLatin1String("data")).toArray()) {
        const QJsonObject o = v.toObject();
        TKyChildData d;
        d.mailNo = Str(o, "mailNo");
        d.mailnoFlag = Str(o, "mailnoFlag");
        d.childYdNo = Str(o, "childYdNo");
        d.childYdFlag = Str(o, "childYdFlag");
        d.network = Str(o, "network");
        d.threeCode = Str(o, "threeCode");
        d.areaCode = Str(o, "areaCode");
        FData.append(d);
    }
    return true;
}
