#pragma once
// Ky (company 10057, 跨越): HTTPS open platform. Every call needs an access
// token, fetched once and kept in memory until it expires; the API name,
// timestamp, signature and token travel as HTTP headers beside a JSON body.

#include "ewb/model/CourierCommon.h"
#include "utils/system/JsonOrderedObject.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

class TKyRequestUtils {
public:
    TKyRequestUtils() = delete;
    // Upper-case hex MD5 of secret + timestamp + body.
    static QString MakeMD5_2019(
        const QString& AAPPSecret, const QString& ATimestamp, const QString& ABodyJson);
};

// The process-wide token: memory only, refreshed when it has expired.
class TKyToken {
public:
    TKyToken() = delete;
    static bool GetAccessToken(QString& AToken, QString& AErrorText);
    static void Clear();
};

class TKyHttpClient_AccessToken {
public:
    bool Post_ForGetToken(QString& AToken, qint64& AExpireTime);
    QString ErrorText() const { return TCourierUtils::JoinLines(FErrorList); }
    QStringList FErrorList;
    QString FRequestText;
    QString FResponseText;
};

struct TKyAddress {
    QString companyName, person, phone, mobile, provinceName, cityName, countyName, address;
    TJsonOrderedObject ToJson() const;
};

struct TKyOrderInfo {
    QString waybillNumber;
    TKyAddress preWaybillDelivery; // the sender
    TKyAddress preWaybillPickup; // the receiver
    int serviceMode = 0, payMode = 0;
    QString paymentCustomer, goodsType, goodsSpec; // goodsSpec goes out under the courier's own member name
    int count = 0;
    double actualWeight = 0;
    QString orderId;
    double collectionAmount = 0, insuranceValue = 0;
    int receiptFlag = 0, receiptCount = 0;
    QString waybillRemark;
    int dismantling = 0;
    QString deliveryTime;
};

struct TKyWaybillData {
    QString waybillNumber, areaCode, network, serviceMode, threeCode, orderId;
    QStringList subpartIdentification;
    QString destinationAirport, flightsPlateNumber, urgentFlag;
};

struct TKyChildData {
    QString mailNo, mailnoFlag, childYdNo, childYdFlag, network, threeCode, areaCode;
};

class TKyHttpClient {
public:
    explicit TKyHttpClient(const QString& AClassName)
        : FClassName(AClassName)
    {
    }
    virtual ~TKyHttpClient() = default;

    static constexpr const char* TokenPath = "/security/token";
    static constexpr const char* RouterPath = "/router/rest";

    QString ErrorText() const { return TCourierUtils::JoinLines(FErrorList); }
    QStringList FErrorList;
    QString FRequestText;
    QString FResponseText;
    QJsonObject FResponse;
    // The order number of the asked row this request belongs to, logged with its answer.
    QString AskedOrderNo;
    // FRequestText as the log and the print record keep it.
    QString MaskedRequestText() const;

protected:
    // The call and the success test (success true and code 10000).
    bool Call(const QString& AApiName, const TJsonOrderedObject& ARequest);
    // An answer's text into FResponse with the success test (the reasons in FErrorList).
    bool ReadAnswer(const QString& AText);
    QString FClassName;
};

class TKyHttpClient_GetAreaStatus : public TKyHttpClient {
public:
    TKyHttpClient_GetAreaStatus()
        : TKyHttpClient(QStringLiteral("TKyHttpClient_GetAreaStatus"))
    {
    }
    QString companyNo;
    QString provinceName, cityName, countyName, address;
    // serviceType of the first item.
    QString ServiceType;
    bool Post_ForGetAreaStatus();
};

class TKyHttpClient_NewMaster : public TKyHttpClient {
public:
    TKyHttpClient_NewMaster()
        : TKyHttpClient(QStringLiteral("TKyHttpClient_NewMaster"))
    {
    }
    QString customerCode;
    QString platformFlag;
    TKyOrderInfo FOrder;
    QList<TKyWaybillData> FData;
    bool Post_ForGetEwbNo();
    // A new-waybill answer stored earlier read as if it had just arrived.
    bool ReadStoredAnswer(const QString& AText);

private:
    bool ReadData();
};

class TKyHttpClient_NewChild : public TKyHttpClient {
public:
    TKyHttpClient_NewChild()
        : TKyHttpClient(QStringLiteral("TKyHttpClient_NewChild"))
    {
    }
    QString mailNo;
    QString parcelquantity;
    QList<TKyChildData> FData;
    bool Post_ForGetChildEwbNos();
    // A child answer stored with its numbers read back.
    bool ReadStoredAnswer(const QString& AText);

private:
    bool ReadData();
};
