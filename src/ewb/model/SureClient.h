#pragma once
// Sure (company 10023): one JSON request to the print gateway returns the
// master number, the child numbers and the sorting data at once. The gateway
// needs a token that the maker's web service hands out.

#include "ewb/model/CourierCommon.h"
#include "utils/system/JsonOrderedObject.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TSureParams {
    QString expressCompany, waybillNum, sonBillNum, clientId, secretKey, serverIp, clineType, name,
        clineOrderNum, branchNum, clineNum, courierNum, sender, senderPhone, senderCompany, senderAddr,
        receiver, receiverPhone, receiverCompany, receiverProv, receiverCity, receiverAddr, judgeDestination,
        goodsCateogory, goodsName;
    double weight = 0;
    int casesNum = 0;
    double cod = 0;
    QString serviceMode, shipmentType, paymentMethod;
    double money = 0;
    QString signLabel, backOfOddNum, supportValue;
    double supportMoney = 0;
    QString fetchDate, remark;
    QString type; // the print kind
    TJsonOrderedObject ToJson() const;
};

struct TSureData {
    QString headingCode, waybillNum, sonOfOddNum, backOfOddNum, disCenterName, destination, remark;
};

// The token of the gateway, fetched from the maker's service on first use
// and kept for the process; a failed fetch leaves it empty.
class TSureConst {
public:
    TSureConst() = delete;
    static QString Token();
    static void ClearToken();
};

class TSureTokenHttp {
public:
    TSureTokenHttp() = delete;
    static constexpr const char* Route = "/Ewb/GetSureToken";
    // The token; "" after a failure, with the reason in AError (not shown).
    static QString GetSureToken(QString& AError);
    // The same, showing a failure in a box.
    static QString GetSureTokenFromVrel();
};

class TSureHttpClient_NewMaster {
public:
    static constexpr const char* Path = "/gatewayCenter/singlePrint";

    QString appkey;
    QString token;
    TSureParams params;

    QString ErrorText() const { return TCourierUtils::JoinLines(FErrorList); }
    QStringList FErrorList;
    QString FRequestText;
    QString FResponseText;
    // The order number of the asked row this request belongs to, logged with its answer.
    QString AskedOrderNo;
    // FRequestText as the log and the print record keep it.
    QString MaskedRequestText() const;
    bool success = false;
    QString errorCode, notes, result, msg;
    QList<TSureData> data;

    bool Post_ForGetEwbNo();
    // An answer stored earlier read as if it had just arrived.
    bool ReadStoredAnswer(const QString& AText);

private:
    bool Post();
    bool ReadAnswer(const QString& AText);
    bool CheckAnswer();
};
