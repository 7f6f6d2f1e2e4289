/*
 * Fetches the token for the Sure gateway and trades one JSON request for waybill data. The token
 * sits in one string shared by the whole process behind a mutex; it is fetched when found empty
 * and stays until cleared. The client does not fetch it: the caller must set appkey, token and
 * params before posting. A fresh answer and a stored one take the same path, first parsed into the
 * client's members and then judged, so a true result means both steps passed. Failures found along
 * the way add their text to FErrorList.
 */
#include "ewb/model/SureClient.h"

#include "ewb/model/CainiaoGateway.h"
#include "utils/system/UiServices.h"
#include "utils/system/xUrl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

namespace sureclient_detail {

// Guards CachedToken. As a local static it is built on the first call, and the language makes that
// step thread-safe.
QMutex& TokenMutex()
{
    static QMutex m;
    return m;
}

// Hands out a reference to the shared string itself, not a copy, so a caller must hold TokenMutex
// for as long as it uses the reference.
QString& CachedToken()
{
    static QString token;
    return token;
}

} // namespace sureclient_detail

// Each key repeats its field name letter for letter, odd spellings included. The keys are what the
// receiver looks up, so changing one here changes the request. No field is checked or left out at
// this point.
TJsonOrderedObject TSureParams::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("expressCompany"), expressCompany)
        .Add(QStringLiteral("waybillNum"), waybillNum)
        .Add(QStringLiteral("sonBillNum"), sonBillNum)
        .Add(QStringLiteral("clientId"), clientId)
        .Add(QStringLiteral("secretKey"), secretKey)
        .Add(QStringLiteral("serverIp"), serverIp)
        .Add(QStringLiteral("clineType"), clineType)
        .Add(QStringLiteral("name"), name)
        .Add(QStringLiteral("clineOrderNum"), clineOrderNum)
        .Add(QStringLiteral("branchNum"), branchNum)
        .Add(QStringLiteral("clineNum"), clineNum)
        .Add(QStringLiteral("courierNum"), courierNum)
        .Add(QStringLiteral("sender"), sender)
        .Add(QStringLiteral("senderPhone"), senderPhone)
        .Add(QStringLiteral("senderCompany"), senderCompany)
        .Add(QStringLiteral("senderAddr"), senderAddr)
        .Add(QStringLiteral("receiver"), receiver)
        .Add(QStringLiteral("receiverPhone"), receiverPhone)
        .Add(QStringLiteral("receiverCompany"), receiverCompany)
        .Add(QStringLiteral("receiverProv"), receiverProv)
        .Add(QStringLiteral("receiverCity"), receiverCity)
        .Add(QStringLiteral("receiverAddr"), receiverAddr)
        .Add(QStringLiteral("judgeDestination"), judgeDestination)
        .Add(QStringLiteral("goodsCateogory"), goodsCateogory)
        .Add(QStringLiteral("goodsName"), goodsName)
        .Add(QStringLiteral("weight"), weight)
        .Add(QStringLiteral("casesNum"), casesNum)
        .Add(QStringLiteral("cod"), cod)
        .Add(QStringLiteral("serviceMode"), serviceMode)
        .Add(QStringLiteral("shipmentType"), shipmentType)
        .Add(QStringLiteral("paymentMethod"), paymentMethod)
        .Add(QStringLiteral("money"), money)
        .Add(QStringLiteral("signLabel"), signLabel)
        .Add(QStringLiteral("backOfOddNum"), backOfOddNum)
        .Add(QStringLiteral("supportValue"), supportValue)
        .Add(QStringLiteral("supportMoney"), supportMoney)
        .Add(QStringLiteral("fetchDate"), fetchDate)
        .Add(QStringLiteral("remark"), remark)
        .Add(QStringLiteral("type"), type);
    return o;
}

// ---------------------------------------------------------------- token

QString TSureConst::Token()
{
    // The lock covers both the test and the fetch: of two threads arriving together, the second
    // waits and then finds the token the first one stored. QMutex is not recursive by default, so
    // nothing called during the fetch may call Token or ClearToken.
    QMutexLocker lock(&sureclient_detail::TokenMutex());
    QString& token = sureclient_detail::CachedToken();
    // A failed fetch stores an empty string, which makes the next call try again.
    if (token.isEmpty())
        token = TSureTokenHttp::GetSureTokenFromVrel();
    // The return value is copied before the lock is released, so a later ClearToken does not
    // change what the caller got.
    return token;
}

// Makes the next Token call fetch anew. Clients that were already given the old token keep their
// own copy.
void TSureConst::ClearToken()
{
    QMutexLocker lock(&sureclient_detail::TokenMutex());
    sureclient_detail::CachedToken().clear();
}

// Asks for the token by GET and accepts it only if the answer names it twice with the same value.
// The cache is not touched here; storing the result is up to Token.
QString TSureTokenHttp::GetSureToken(QString& AError)
{
    AError.clear();
    const QString root = TDirectCourierSettings::Current().SureTokenRoot;
    const QString url = TCourierUtils::JoinUrl(root, QLatin1String(Route));
    const QString failed = QStringLiteral("读取速尔AccessToken时失败");
    if (url.isEmpty()) {
        AError = failed + QStringLiteral("，可能网络不稳定\r\n\r\n服务地址为空");
        return QString();
    }
    // The check answers with a reason, so an empty text means that the address was accepted.
    if (const QString unsafe = TCourierUtils::CheckSafeUrl(url); !unsafe.isEmpty()) {
        AError = failed + QStringLiteral("\r\n\r\n") + unsafe;
        return QString();
    }
    TCourierPost get;
    get.Method = "GET";
    get.Url = TxUrl::AddRand(url);
    get.TimeOutMillSeconds = 15000;
    get.LogCaption = QStringLiteral("SureToken");
    QString httpError;
    QString answer;
    if (!get.Run(httpError, answer)) {
        AError = failed + QStringLiteral("，可能网络不稳定\r\n\r\n") + httpError;
        return QString();
    }
    QString token1;
    QString token2;
    for (QString line : answer.split(QLatin1Char('\n'))) {
        // Works on a copy of the line. Dropping "?" and trimming turns "?Token1=ABCDEFGHIJ" with a
        // trailing carriage return into "Token1=ABCDEFGHIJ"; otherwise the name would not match or
        // the value would keep the line end.
        line = line.remove(QLatin1Char('?')).trimmed();
        // Only the first "=" divides name from value, so "Token1=ab=cd" gives "ab=cd". Lines
        // without one are skipped, and if a name comes twice the later line wins.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq).trimmed();
        if (name.compare(QLatin1String("Token1"), Qt::CaseInsensitive) == 0)
            token1 = line.mid(eq + 1).trimmed();
        else if (name.compare(QLatin1String("Token2"), Qt::CaseInsensitive) == 0)
            token2 = line.mid(eq + 1).trimmed();
    }
    QString reason;
    // The first rule that fails gives the reason. By the last one a token of 9 characters is
    // refused and one of 10 is accepted.
    if (token1.isEmpty() || token2.isEmpty())
        reason = failed + QStringLiteral("，Token1或Token2为空");
    else if (token1 != token2)
        reason = failed + QStringLiteral("，Token1和Token2不一致");
    else if (token1.size() <= 9)
        reason = failed + QStringLiteral("，Token太短");
    if (!reason.isEmpty()) {
        // The answer's lines without the token values.
        AError = reason + QStringLiteral("\r\n\r\n")
            + TCourierUtils::MaskSecrets(
                answer.trimmed(), {{token1, QStringLiteral("Token")}, {token2, QStringLiteral("Token")}});
        return QString();
    }
    return token1;
}

QString TSureTokenHttp::GetSureTokenFromVrel()
{
    QString error;
    const QString token = GetSureToken(error);
    // GetSureToken returns an empty text only on paths that have filled error, so the box has a
    // reason to show.
    if (token.isEmpty())
        Ui().MessageBox(error, QStringLiteral("读取速尔AccessToken时失败"), 16);
    return token;
}

// ---------------------------------------------------------------- client

QString TSureHttpClient_NewMaster::MaskedRequestText() const
{
    // Looks for the values the members hold now. They must still be those FRequestText was built
    // from, or the old ones would not be found in it.
    return TCourierUtils::MaskedRequest(FRequestText,
        {{appkey, QStringLiteral("AppKey")}, {params.secretKey, QStringLiteral("SecretKey")},
            {token, QStringLiteral("Token")}});
}

bool TSureHttpClient_NewMaster::Post()
{
    const QString url
        = TCourierUtils::JoinUrl(TDirectCourierSettings::Current().SureGatewayRoot, QLatin1String(Path));
    if (url.isEmpty()) {
        FErrorList << QStringLiteral("NewMaster - Post输入参数不正确，ApiUrl为空");
        return false;
    }
    if (const QString unsafe = TCourierUtils::CheckSafeUrl(url); !unsafe.isEmpty()) {
        FErrorList << QStringLiteral("速尔") + unsafe;
        return false;
    }
    TJsonOrderedObject rq;
    rq.Add(QStringLiteral("appkey"), appkey)
        .Add(QStringLiteral("token"), token)
        .Add(QStringLiteral("params"), params.ToJson());
    // Has to be set before the logged run below, because MaskedRequestText reads it.
    FRequestText = rq.ToJsonText();
    TCourierPost post(url, "application/json; charset=UTF-8", FRequestText, 15000, QStringLiteral("Sure"));
    post.AskedOrderNo = AskedOrderNo;
    QString httpError;
    QString answer;
    if (!post.RunLogged(
            QStringLiteral("TSureHttpClient_NewMaster"), {url, MaskedRequestText()}, httpError, answer)) {
        FErrorList << httpError;
        return false;
    }
    return ReadAnswer(answer);
}

// True means only that the JSON could be read; whether the gateway granted the request is decided
// in CheckAnswer.
bool TSureHttpClient_NewMaster::ReadAnswer(const QString& AText)
{
    FResponseText = AText.trimmed();
    // Reset before the first check that can fail, so a bad answer leaves no values from an earlier
    // one.
    success = false;
    errorCode.clear();
    notes.clear();
    result.clear();
    msg.clear();
    data.clear();
    if (!TCourierUtils::CheckJsonAnswer(FResponseText, FErrorList, true))
        return false;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(FResponseText.toUtf8(), &parseError);
    QString reason;
    if (parseError.error != QJsonParseError::NoError)
        reason = parseError.errorString();
    else if (!doc.isObject())
        reason = QStringLiteral("不是Json对象");
    else {
        const QJsonObject o = doc.object();
        TCainiaoJsonReader r;
        QString successText;
        r.Flag(o, "success", successText);
        // Any text other than "true", in whatever case, counts as no success.
        success = successText.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        r.Str(o, "errorCode", errorCode);
        r.Str(o, "notes", notes);
        r.Str(o, "result", result);
        r.Str(o, "msg", msg);
        // Adds to TSureData the Read method with which the list reader fills each element, so the
        // public type stays plain data.
        struct Item : TSureData {
            void Read(TCainiaoJsonReader& R, const QJsonObject& O)
            {
                R.Str(O, "headingCode", headingCode);
                R.Str(O, "waybillNum", waybillNum);
                R.Str(O, "sonOfOddNum", sonOfOddNum);
                R.Str(O, "backOfOddNum", backOfOddNum);
                R.Str(O, "disCenterName", disCenterName);
                R.Str(O, "destination", destination);
                R.Str(O, "remark", remark);
            }
        };
        QList<Item> items;
        r.List(o, "data", items);
        data.clear();
        // Copies only the TSureData part of each item. Nothing is lost, as Item adds no fields.
        for (const Item& i : items)
            data.append(i);
        // The reader's error is asked for once, after all the reads. When there is one, the call
        // fails although some members may already be filled.
        reason = r.Error();
    }
    if (!reason.isEmpty()) {
        FErrorList << QStringLiteral("DeJson失败，解析服务器返回的ResponseEng时失败，") + reason;
        return false;
    }
    return true;
}

bool TSureHttpClient_NewMaster::Post_ForGetEwbNo()
{
    return Post() && CheckAnswer();
}

bool TSureHttpClient_NewMaster::ReadStoredAnswer(const QString& AText)
{
    // Errors of an earlier call would mix with those of this answer. Post does not empty the list
    // itself.
    FErrorList.clear();
    return ReadAnswer(AText) && CheckAnswer();
}

bool TSureHttpClient_NewMaster::CheckAnswer()
{
    // Tested before success and stronger than it: result "ERROR" fails the answer even when
    // success is true.
    if (result.compare(QLatin1String("error"), Qt::CaseInsensitive) == 0) {
        FErrorList << QStringLiteral("%1(msg=%2)").arg(result, msg);
        return false;
    }
    if (success) {
        // A success without records is still a failure, so after true the caller can rely on at
        // least one entry in data.
        if (!data.isEmpty())
            return true;
        FErrorList << QStringLiteral("返回的0条数据");
        return false;
    }
    FErrorList << QStringLiteral("%1(Code=%2)").arg(notes, errorCode);
    return false;
}
