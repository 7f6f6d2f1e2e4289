#pragma once
// Anneng (company 10134): the order as JSON text inside a JSON envelope with
// a timestamp, the application code and a digest; the answer's resultInfo
// holds the label data as JSON text.

#include "ewb/model/CourierCommon.h"
#include "utils/system/JsonOrderedObject.h"

#include <QString>
#include <QStringList>

struct TAnnengNewParams {
    QString orderNo, ewbNo, logisticNo;
    int paySideId = 0, payModeId = 0;
    QString packageDesc, sendCompanyName, sendLinkMan, sendPhoneSms, sendphone, sendAddress, sendPostcode;
    QString dispatchCompanyName, dispatchLinkMan, dispatchPhoneSms, dispatchPhone, dispatchAddress,
        dispatchPostcode, dispatchProvince, dispatchCity, dispatchCounty, customerCode;
    int orderId = 0, goodsOrder = 0, goodsType = 0;
    QString goodsName;
    int piece = 0;
    QString remark;
    TJsonOrderedObject ToJson() const;
};

struct TAnnengResultInfo {
    QString destAllocateName, destAllocateId, destProvinceName, sendSiteName, sendSiteId, destSiteName,
        destSiteId, ewbNo, paintMarker;
};

class TAnnengRequestUtils {
public:
    TAnnengRequestUtils() = delete;
    // Base64 of the 32 lower-case hex digits of the MD5 of params + code + secret.
    static QString MakeSign(const QString& AParams, const QString& ACode, const QString& AAppsecret);
};

class TAnnengHttpClient {
public:
    explicit TAnnengHttpClient(const QString& AClassName)
        : FClassName(AClassName)
    {
    }
    virtual ~TAnnengHttpClient() = default;

    static constexpr const char* NewPath = "/aneop/express/general/new";
    static constexpr const char* CancelPath = "/aneop/express/general/cancel";

    QString ErrorText() const { return TCourierUtils::JoinLines(FErrorList); }
    QStringList FErrorList;
    QString FParamsText;
    QString FRequestText;
    QString FResponseText;
    // The order number of the asked row this request belongs to, logged with its answer.
    QString AskedOrderNo;
    // FRequestText as the log and the print record keep it.
    QString MaskedRequestText() const;
    // The answer envelope.
    bool result = false;
    QString resultcode, reason, resultInfo;

protected:
    bool Post(const QString& APath, const QString& AParamsText);
    // An answer's text into the envelope (the reasons in FErrorList).
    bool ReadEnvelope(const QString& AText);
    QString FClassName;
};

class TAnnengHttpClient_NewMaster : public TAnnengHttpClient {
public:
    TAnnengHttpClient_NewMaster()
        : TAnnengHttpClient(QStringLiteral("TAnnengHttpClient_NewMaster"))
    {
    }
    TAnnengNewParams FRequest_Params;
    TAnnengResultInfo FResponse_ResultInfo;
    bool Post_ForGetEwbNo();
    // A new-number answer stored earlier read as if it had just arrived.
    bool ReadStoredAnswer(const QString& AText);

private:
    bool ReadResultInfo();
};

class TAnnengHttpClient_CancelOrder : public TAnnengHttpClient {
public:
    TAnnengHttpClient_CancelOrder()
        : TAnnengHttpClient(QStringLiteral("TAnnengHttpClient_CancelOrder"))
    {
    }
    QString ewbNo;
    bool Post_ForCancelOrder();
};
