#pragma once
// Unitop (company 10031): one XML order in a form post, an XML answer; only
// master waybills.

#include "ewb/model/CourierCommon.h"

#include <QString>
#include <QStringList>

struct TUnitopParty {
    QString name, postCode, phone, prov, city, area, address, mobile;
    TCourierXmlNode ToXml(const QString& AElementName) const;
};

struct TUnitopOrder {
    QString logisticProviderID, customerId, txLogisticID, tradeNo, mailNo;
    int type = 0; // the order kind
    QString ecCompanyId;
    int flag = 0;
    QString getbarcode, getcitycode, getsubcode, getbackcode, Custcode;
    TUnitopParty sender;
    TUnitopParty receiver;
    QString sendStartTime, sendEndTime;
    double goodsValue = 0, itemsValue = 0;
    QString itemName;
    int number = 0;
    double itemValue = 0;
    double insuranceValue = 0;
    QString remark;
    int piece = 0;
    TCourierXmlNode ToXml() const;
};

struct TUnitopResponse {
    QString logisticProviderID, txLogisticID, mailNo, subcode, mcitycode, dcitycode;
    bool success = false;
    QString Urban, Outskirts, Customer, Remarks;
};

class TUnitopRequestUtils {
public:
    TUnitopRequestUtils() = delete;
    static QString MakeLogisiticOrderNo() { return TCourierUtils::GenerateTradeOrderID32(); }
};

class TUnitopHttpClient_NewMaster {
public:
    // The order server's path, doubled slash and all: it goes out as written.
    static constexpr const char* Path = "//ApexOrder/Orders.aspx";

    TUnitopOrder FRequest;
    TUnitopResponse FResponse;
    QString ErrorText() const { return TCourierUtils::JoinLines(FErrorList); }
    QStringList FErrorList;
    QString FRequestXmlData;
    QString FRequestText;
    QString FResponseText;
    // The order number of the asked row this request belongs to, logged with its answer.
    QString AskedOrderNo;
    // The order XML as the log and the print record keep it: the customer
    // ID, the account's key, shown by its name.
    QString MaskedRequestText() const;

    bool Post_ForGetEwbNo();
    // An answer stored earlier read as if it had just arrived.
    bool ReadStoredAnswer(const QString& AText);

private:
    bool Post();
    bool ReadAnswer(const QString& AText);
    bool CheckAnswer();
};
