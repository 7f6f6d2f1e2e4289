#pragma once
// The Cainiao cloud-print gateway: settings, the signed form post every
// platform API goes through, and the reading of its JSON answers.
//
// One client object serves one post. The request record becomes compact JSON
// in its declared member order (the digest covers that exact text), the form
// carries exactly msg_type, data_digest, logistic_provider_id and
// logistics_interface, and every failure ends as false with lines in
// ErrorText(); nothing here throws or shows a box. The gateway is reached
// over HTTPS with peer verification; plain HTTP only on a loopback host.

#include "utils/system/JsonOrderedObject.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Section [Cainiao] of "ManualConfig.ini" beside the program overrides these.
struct TCainiaoSettings {
    QString GatewayRoot = QStringLiteral("https://link.cainiao.com");
    QString AppKey;
    QString AppSecret;
    QString PrintComponentUrl = QStringLiteral("ws://localhost:13528");
    // Root of the standard-template addresses the template resource gives as paths.
    QString TemplateRoot = QStringLiteral("https://cloudprint.cainiao.com");

    static const TCainiaoSettings& Current();
    static void SetCurrent(const TCainiaoSettings& ASettings);
    static void ResetCurrent();
};

class TCainiaoConst {
public:
    TCainiaoConst() = delete;
    // The gateway root followed by "/gateway/link.do".
    static QString ApiUrl();
    static QString AppKey() { return TCainiaoSettings::Current().AppKey; }
    static QString AppSecret() { return TCainiaoSettings::Current().AppSecret; }
    // Adds "CS_Cainiao_ApiUrl 为测试环境" when the gateway is the sandbox.
    static void CheckConditionCompile_TestConst(QStringList& AText);
    // "" when the address may carry tokens: https, or http to a loopback host.
    static QString CheckSafeUrl(const QString& AUrl);

    // The access token of an API: the per-API token when one is stored, else
    // the main one. Installed by the application (the per-database settings);
    // unset, every token is empty.
    using TTokenSource = std::function<QString(const QString& AApiName)>;
    static void SetAccessTokenSource(TTokenSource ASource);
    static QString AccessToken_ByApiName(const QString& AApiName);
};

class TCainiaoRequestUtils {
public:
    TCainiaoRequestUtils() = delete;
    // Base64 of the MD5 of the UTF-8 bytes of the content followed by the secret.
    static QString GetDigest(const QString& AContent, const QString& AAppSecret);
};

// Reads JSON members into record fields. A member of another JSON type than
// the field's marks the whole reading failed ("字段类型声明不匹配..."); absent
// members leave the field as it is; unknown members are ignored.
class TCainiaoJsonReader {
public:
    void Str(const QJsonObject& AObject, const char* AName, QString& AValue);
    // A Boolean or a text: "true"/"false" for a Boolean, the trimmed text otherwise.
    void Flag(const QJsonObject& AObject, const char* AName, QString& AValue);
    void Int(const QJsonObject& AObject, const char* AName, int& AValue);
    void Int64(const QJsonObject& AObject, const char* AName, qint64& AValue);
    void StrList(const QJsonObject& AObject, const char* AName, QStringList& AValue);
    // An array of records; each item must be an object read by T::Read(reader, object).
    template <class T> void List(const QJsonObject& AObject, const char* AName, QList<T>& AItems)
    {
        const std::optional<QJsonArray> a = ArrayMember(AObject, AName);
        if (!a)
            return;
        AItems.clear();
        for (const QJsonValue& v : *a) {
            if (!v.isObject()) {
                Mismatch(AName, QStringLiteral("对象"));
                return;
            }
            T item;
            item.Read(*this, v.toObject());
            AItems.append(item);
        }
    }
    template <class T> void Record(const QJsonObject& AObject, const char* AName, T& ARecord)
    {
        const QJsonValue v = AObject.value(QLatin1String(AName));
        if (v.isUndefined() || v.isNull())
            return;
        if (!v.isObject()) {
            Mismatch(AName, QStringLiteral("对象"));
            return;
        }
        ARecord.Read(*this, v.toObject());
    }

    bool Ok() const { return FError.isEmpty(); }
    QString Error() const { return FError; }

    // A whole answer read into a new record; null with the reason when it does not fit.
    template <class T> static std::unique_ptr<T> ReadRecord(const QJsonObject& AObject, QString& AError)
    {
        auto r = std::make_unique<T>();
        TCainiaoJsonReader reader;
        r->Read(reader, AObject);
        AError = reader.Error();
        return reader.Ok() ? std::move(r) : nullptr;
    }

private:
    std::optional<QJsonArray> ArrayMember(const QJsonObject& AObject, const char* AName);
    void Mismatch(const char* AName, const QString& AType);

    QString FError;
};

// The three members every answer begins with.
struct TCainiaoResponseBase {
    QString success;
    QString errorCode;
    QString errorMsg;
    void ReadBase(TCainiaoJsonReader& R, const QJsonObject& O);
};

class TCainiaoHttpUtils {
public:
    TCainiaoHttpUtils() = delete;
    // Form post; true with the body only for status 200, else the error text.
    // AHiddenFields are left out of the log; ALogResponse false: the caller
    // logs the answer itself (THttpExchangeRequest::LogResponse).
    static bool PostValues_ResponseError(const QString& AUrl, const QList<QPair<QString, QString>>& AValues,
        QString& AResponseText, QString& AHttpErrorText, int ATimeOutMillSeconds,
        const QStringList& AHiddenFields = {}, bool ALogResponse = true);
    // The text as a UTF-8 body.
    static bool PostString_ResponseError(const QString& AUrl, const QString& AData, QString& AResponseText,
        QString& AHttpErrorText, int ATimeOutMillSeconds);
    // A time-out below 500 is taken as seconds.
    static int TimeOutMs(int ATimeOut) { return ATimeOut < 500 ? ATimeOut * 1000 : ATimeOut; }
};

// The exchange shared by every API client; the typed part is TCainiaoHttpClient.
class TCainiaoHttpClientBase {
public:
    explicit TCainiaoHttpClientBase(const QString& AClassName);
    virtual ~TCainiaoHttpClientBase() = default;
    TCainiaoHttpClientBase(const TCainiaoHttpClientBase&) = delete;
    TCainiaoHttpClientBase& operator=(const TCainiaoHttpClientBase&) = delete;

    virtual QString GetApiUrl() const { return TCainiaoConst::ApiUrl(); }
    // Each line followed by a line break.
    QString ErrorText() const;
    const QStringList& ErrorList() const { return FErrorList; }
    QString ResponseText() const { return FResponseText; }
    QString RequestDataText() const { return FRequestDataText; }
    // The request as a print record keeps it: masked as in the log.
    QString MaskedRequestDataText() const;
    const QList<QPair<QString, QString>>& FormValues() const { return FFormValues; }
    QString ClassName() const { return FClassName; }
    // The class name after its first "_" ("TmsWaybillGet").
    QString GetClassNameActionName() const;

    // The order number of the asked row this request belongs to: the answer
    // is logged with it (TCourierUtils::LogAnswer).
    QString AskedOrderNo;

protected:
    // The exchange: true when a 200 answer was JSON and decoded.
    bool Post(const QString& AApiName, int ATimeOutMillSeconds);
    // The platform's verdict after Post: false (with errorMsg and advice) when
    // success is "false".
    bool PostWithVerdict(const QString& AApiName, int ATimeOutMillSeconds);
    void TryAppendOperationAdvice(const QString& AErrorCode, const QString& AErrorMsg);
    void AddError(const QString& ALine);

    virtual TJsonOrderedObject RequestJson() const = 0;
    virtual bool DecodeResponse(const QJsonObject& AObject, QString& AError) = 0;
    virtual const TCainiaoResponseBase* ResponseBase() const = 0;

    QStringList FErrorList;

private:
    QString FClassName;
    QString FToken; // kept only to hide it from the error lines
    QList<QPair<QString, QString>> FFormValues;
    QString FRequestDataText;
    QString FResponseText;
};

template <class TRequest, class TResponse> class TCainiaoHttpClient : public TCainiaoHttpClientBase {
public:
    using TCainiaoHttpClientBase::TCainiaoHttpClientBase;
    TRequest FRequestData;
    // Null until an answer was decoded.
    const TResponse* Response() const { return FResponse.get(); }

protected:
    TJsonOrderedObject RequestJson() const override { return FRequestData.ToJson(); }
    bool DecodeResponse(const QJsonObject& AObject, QString& AError) override
    {
        FResponse = TCainiaoJsonReader::ReadRecord<TResponse>(AObject, AError);
        return FResponse != nullptr;
    }
    const TCainiaoResponseBase* ResponseBase() const override { return FResponse.get(); }

    std::unique_ptr<TResponse> FResponse;
};
