#include "ewb/model/AnnengClient.h"

#include "ewb/model/CainiaoGateway.h"

#include <QCryptographicHash>
#include <QJsonDocument>

TJsonOrderedObject TAnnengNewParams::ToJson() const
{
    TJsonOrderedObject item;
    item.Add(QStringLiteral("orderId"), orderId)
        .Add(QStringLiteral("goodsOrder"), goodsOrder)
        .Add(QStringLiteral("goodsType"), goodsType)
        .Add(QStringLiteral("goodsName"), goodsName)
        .Add(QStringLiteral("piece"), piece)
        .Add(QStringLiteral("remark"), remark);
    TJsonOrderedObject o;
    o.Add(QStringLiteral("orderNo"), orderNo)
        .Add(QStringLiteral("ewbNo"), ewbNo)
        .Add(QStringLiteral("logisticNo"), logisticNo)
        .Add(QStringLiteral("paySideId"), paySideId)
        .Add(QStringLiteral("payModeId"), payModeId)
        .Add(QStringLiteral("packageDesc"), packageDesc)
        .Add(QStringLiteral("sendCompanyName"), sendCompanyName)
        .Add(QStringLiteral("sendLinkMan"), sendLinkMan)
        .Add(QStringLiteral("sendPhoneSms"), sendPhoneSms)
        .Add(QStringLiteral("sendphone"), sendphone)
        .Add(QStringLiteral("sendAddress"), sendAddress)
        .Add(QStringLiteral("sendPostcode"), sendPostcode)
        .Add(QStringLiteral("dispatchCompanyName"), dispatchCompanyName)
        .Add(QStringLiteral("dispatchLinkMan"), dispatchLinkMan)
        .Add(QStringLiteral("dispatchPhoneSms"), dispatchPhoneSms)
        .Add(QStringLiteral("dispatchPhone"), dispatchPhone)
        .Add(QStringLiteral("dispatchAddress"), dispatchAddress)
        .Add(QStringLiteral("dispatchPostcode"), dispatchPostcode)
        .Add(QStringLiteral("dispatchProvince"), dispatchProvince)
        .Add(QStringLiteral("dispatchCity"), dispatchCity)
        .Add(QStringLiteral("dispatchCounty"), dispatchCounty)
        .Add(QStringLiteral("customerCode"), customerCode)
        .Add(QStringLiteral("orderItemList"), std::vector<TJsonOrderedObject> {item});
    return o;
}

QString TAnnengRequestUtils::MakeSign(const QString& AParams, const QString& ACode, const QString& AAppsecret)
{
    const QByteArray hex = TCourierUtils::Md5Hex(AParams + ACode + AAppsecret).toLatin1();
    return QString::fromLatin1(hex.toBase64());
}

QString TAnnengHttpClient::MaskedRequestText() const
{
    return TCourierUtils::MaskedRequest(
        FRequestText, {{TDirectCourierSettings::Current().AnnengAppSecret, QStringLiteral("AppSecret")}});
}

bool TAnnengHttpClient::Post(const QString& APath, const QString& AParamsText)
{
    const TDirectCourierSettings& settings = TDirectCourierSettings::Current();
    const QString url = TCourierUtils::JoinUrl(settings.AnnengRoot, APath);
    if (url.isEmpty()) {
        FErrorList << FClassName + QStringLiteral(" - Post输入参数不正确，ApiUrl为空");
        return false;
    }
    FParamsText = AParamsText;
    TJsonOrderedObject envelope;
    envelope.Add(QStringLiteral("params"), FParamsText)
        .Add(QStringLiteral("timestamp"), TCourierUtils::GetTimeStampLong())
        .Add(QStringLiteral("digest"),
            TAnnengRequestUtils::MakeSign(FParamsText, settings.AnnengAppCode, settings.AnnengAppSecret))
        .Add(QStringLiteral("code"), settings.AnnengAppCode);
    FRequestText = envelope.ToJsonText();

    TCourierPost post(url, "application/json", FRequestText, 10000, QStringLiteral("Anneng"));
    post.AskedOrderNo = AskedOrderNo;
    QString httpError;
    QString answer;
    if (!post.RunLogged(FClassName, {url, MaskedRequestText()}, httpError, answer)) {
        FErrorList << httpError;
        return false;
    }
    return ReadEnvelope(answer);
}

bool TAnnengHttpClient::ReadEnvelope(const QString& AText)
{
    FResponseText = AText.trimmed();
    result = false;
    resultcode.clear();
    reason.clear();
    resultInfo.clear();
    if (!TCourierUtils::CheckJsonAnswer(FResponseText, FErrorList, true))
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(FResponseText.toUtf8());
    TCainiaoJsonReader r;
    if (doc.isObject()) {
        const QJsonObject o = doc.object();
        const QJsonValue ok = o.value(QLatin1String("result"));
        if (ok.isBool())
            result = ok.toBool();
        else if (ok.isString())
            result = ok.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        else if (!ok.isUndefined() && !ok.isNull())
            r.Str(o, "result", resultcode); // a number or object: a type mismatch
        r.Str(o, "resultcode", resultcode);
        r.Str(o, "reason", reason);
        r.Str(o, "resultInfo", resultInfo);
    }
    if (!doc.isObject() || !r.Ok()) {
        FErrorList << QStringLiteral("DeJson失败，解析服务器返回的ResponseText时失败");
        return false;
    }
    if (!result) {
        FErrorList << QStringLiteral("%1,%2,%3").arg(resultcode, reason, resultInfo);
        return false;
    }
    return true;
}

bool TAnnengHttpClient_NewMaster::Post_ForGetEwbNo()
{
    return Post(QLatin1String(NewPath), FRequest_Params.ToJson().ToJsonText()) && ReadResultInfo();
}

bool TAnnengHttpClient_NewMaster::ReadStoredAnswer(const QString& AText)
{
    FErrorList.clear();
    FResponse_ResultInfo = TAnnengResultInfo();
    return ReadEnvelope(AText) && ReadResultInfo();
}

bool TAnnengHttpClient_NewMaster::ReadResultInfo()
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(resultInfo.toUtf8(), &parseError);
    QString reasonText;
    if (parseError.error != QJsonParseError::NoError)
        reasonText = parseError.errorString();
    else if (!doc.isObject())
        reasonText = QStringLiteral("不是Json对象");
    else {
        TCainiaoJsonReader r;
        const QJsonObject o = doc.object();
        TAnnengResultInfo& i = FResponse_ResultInfo;
        r.Str(o, "destAllocateName", i.destAllocateName);
        r.Str(o, "destAllocateId", i.destAllocateId);
        r.Str(o, "destProvinceName", i.destProvinceName);
        r.Str(o, "sendSiteName", i.sendSiteName);
        r.Str(o, "sendSiteId", i.sendSiteId);
        r.Str(o, "destSiteName", i.destSiteName);
        r.Str(o, "destSiteId", i.destSiteId);
        r.Str(o, "ewbNo", i.ewbNo);
        r.Str(o, "paintMarker", i.paintMarker);
        reasonText = r.Error(); // starts with "字段类型声明不匹配"
    }
    if (!reasonText.isEmpty()) {
        FErrorList << QStringLiteral("DeJson失败，解析Response.ResultInfo时失败，") + reasonText;
        return false;
    }
    if (FResponse_ResultInfo.ewbNo.trimmed().isEmpty()) {
        FErrorList << QStringLiteral("返回的运单号码为空");
        return false;
    }
    return true;
}

bool TAnnengHttpClient_CancelOrder::Post_ForCancelOrder()
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("ewbNo"), ewbNo);
    return Post(QLatin1String(CancelPath), o.ToJsonText());
}
