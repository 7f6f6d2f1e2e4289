#pragma once
// Yunda (company 10006): an XML order sent as a signed form post; the answer
// is XML whose pdf_info carries the label data as JSON.

#include "ewb/model/CourierCommon.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

struct TYundaParty {
    QString name, company, city, address, postcode, phone, mobile, branch;
    TCourierXmlNode ToXml(const QString& AElementName) const;
};

struct TYundaOrderItem {
    QString name;
    int number = 0;
    QString remark;
};

struct TYundaOrder {
    QString order_serial_no, khddh, nbckh, mailno;
    TYundaParty sender;
    TYundaParty receiver;
    int weight = 0;
    QString size;
    double value = 0;
    TYundaOrderItem item;
    QString remark, cus_area1, cus_area2;
    TCourierXmlNode ToXml() const; // the request: orders / order
};

struct TYundaResponseItem {
    QString order_serial_no, mail_no, pdf_info, status, msg;
};

// The label data inside pdf_info; the members the print uses are typed, the
// whole object is kept.
struct TYundaPdfInfo {
    QString mailno, position, position_no, package_wd, package_wdjc, bigpen_code;
    QJsonObject Object;
};

class TYundaHttpClient {
public:
    explicit TYundaHttpClient(const QString& AClassName);
    virtual ~TYundaHttpClient() = default;

    static constexpr const char* NewMasterPath
        = "/cus_order/order_interface/interface_receive_order__mailno.php";
    static constexpr const char* CancelPath = "/cus_order/order_interface/interface_cancel_order.php";

    QString ErrorText() const { return TCourierUtils::JoinLines(FErrorList); }
    QStringList FErrorList;
    QString FRequestXmlData;
    QString FRequestXmlDataBase64;
    QString FRequestXmlDataBase64Encoded;
    QString FValidation;
    QString FRequestText;
    QString FResponseText;
    // The order number of the asked row this request belongs to, logged with its answer.
    QString AskedOrderNo;
    // FRequestText as the log and the print record keep it.
    QString MaskedRequestText() const;
    // The answer's response items (the root's children, whatever their names).
    QList<TYundaResponseItem> FResponses;
    bool FHasResponse = false;

protected:
    // The signed form post of ARequest ("data" or "cancel_order").
    bool Post(
        const QString& APath, const QString& ARequestKind, const TCourierXmlNode& ARequest, int ATimeOut);
    // An answer's text into FResponses (the reasons in FErrorList).
    bool ReadAnswer(const QString& AText);
    QString FClassName;
};

class TYundaHttpClient_NewMaster : public TYundaHttpClient {
public:
    TYundaHttpClient_NewMaster()
        : TYundaHttpClient(QStringLiteral("TYundaHttpClient_NewMaster"))
    {
    }
    TYundaOrder FRequest;
    TYundaPdfInfo FPdfInfo;
    bool Post_ForGetEwbNo();
    // A new-master answer stored earlier read as if it had just arrived.
    bool ReadStoredAnswer(const QString& AText);
    // The pdf_info text reduced to its JSON object where it came wrapped.
    static QString UnwrapPdfInfo(const QString& APdfInfo);

private:
    bool CheckNewMasterAnswer();
};

class TYundaHttpClient_CancelOrder : public TYundaHttpClient {
public:
    TYundaHttpClient_CancelOrder()
        : TYundaHttpClient(QStringLiteral("TYundaHttpClient_CancelOrder"))
    {
    }
    QString order_serial_no;
    QString mailno;
    bool Post_ForCancelOrder();
};
