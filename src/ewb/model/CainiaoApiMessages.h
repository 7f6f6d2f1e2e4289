/*
 * Ties each gateway API name to a pair of plain structs, one that turns itself into ordered JSON
 * through ToJson and one that fills itself from the answer through Read. A client class per API
 * hands the pair to the TCainiaoHttpClient template, and its Post_ method sends the request under
 * the API name with a timeout in milliseconds. Nested answer structs mirror the nesting of the
 * JSON and take the reader by reference, so one reader can serve a whole answer. Callers fill the
 * request first, post, and turn to the answer only after the post returned true.
 */
#pragma once
// The request and answer records of the six Cainiao gateway APIs and their
// clients. Member names are the JSON names; requests write every member, in
// declaration order, empty texts as "" and numbers as 0.

#include "ewb/model/CainiaoGateway.h"

#include <QList>
#include <QString>
#include <QStringList>

// ---------------------------------------------------------------- TMS_WAYBILL_GET

struct T_Request_AddressDto {
    // The addresses in the subscription answer have no town part, so a sender address copied from
    // there leaves town empty and it goes out as "".
    QString province, city, district, town, detail;
    TJsonOrderedObject ToJson() const;
};

// Serves both as the sender and as the recipient of TMS_WAYBILL_GET, so a change to its ToJson
// alters both sides of the request.
struct T_Request_UserInfoDto {
    T_Request_AddressDto address;
    QString name, mobile, phone;
    TJsonOrderedObject ToJson() const;
};

struct T_Request_TradeOrderInfoDto {
    QString logisticsServices;
    QString objectId;
    QString orderChannelsType;
    QString tradeOrder; // the one trade order number
    QString itemName; // the one goods line
    // Without these initialisers the numbers of a fresh record would be indeterminate; a caller
    // that leaves them alone sends 0.
    int itemCount = 0;
    int volume = 0;
    int weight = 0;
    T_Request_UserInfoDto recipient;
    QString templateUrl;
    // Goes out as 1001 unless the caller sets another value.
    int userId = 1001;
    TJsonOrderedObject ToJson() const;
};

struct T_Request_TmsWaybillGet {
    QString cpCode;
    T_Request_UserInfoDto sender;
    // One post therefore covers one order; several orders need several posts.
    T_Request_TradeOrderInfoDto tradeOrderInfoDto; // sent as an array of one
    TJsonOrderedObject ToJson() const;
};

struct T_Response_WaybillCloudPrint {
    QString waybillCode, printData, objectId;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_TmsWaybillGet : TCainiaoResponseBase {
    // A list although the request carries a single order, so test for an empty list before taking
    // the first entry.
    QList<T_Response_WaybillCloudPrint> waybillCloudPrintResponseList;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

class TCainiaoHttpClient_TmsWaybillGet
    : public TCainiaoHttpClient<T_Request_TmsWaybillGet, T_Response_TmsWaybillGet> {
public:
    // The base gets the class's own name here; the API name is given only at the post.
    TCainiaoHttpClient_TmsWaybillGet()
        : TCainiaoHttpClient(QStringLiteral("TCainiaoHttpClient_TmsWaybillGet"))
    {
    }
    bool Post_ForGetEwbNo(int ATimeOutMillSeconds)
    {
        return PostWithVerdict(QStringLiteral("TMS_WAYBILL_GET"), ATimeOutMillSeconds);
    }
};

// ---------------------------------------------------------------- TMS_WAYBILL_SUBSCRIPTION_QUERY

struct T_Request_TmsWaybillSubscriptionQuery {
    QString cpCode;
    TJsonOrderedObject ToJson() const;
};

// With province "A", an empty city, district "C" and detail "D", FullText gives "ACD" and hides
// the gap, whereas DisplayText marks the missing city.
struct T_Response_xx_ShippAddressCol {
    QString province, city, district, detail;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
    // The four parts joined without separators.
    QString FullText() const { return province + city + district + detail; }
    // "%s \ %s \ %s \ %s", empty parts shown as " [省] ", " [市] ", " [县] ", "[门牌号]".
    QString DisplayText() const;
};

struct T_Response_xx_ServiceInfoCol {
    QString serviceCode, serviceName;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_x_Branchaccountcol {
    // The amounts stay text, as the subscription check only appends quantity to a line; arithmetic
    // would first need a conversion that copes with empty or non-numeric text.
    QString branchCode, quantity;
    QList<T_Response_xx_ShippAddressCol> shippAddressCols;
    QString allocatedQuantity, branchStatus, printQuantity;
    QList<T_Response_xx_ServiceInfoCol> serviceInfoCols;
    QString branchName, cancelQuantity;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_WaybillApplySubscriptionCol {
    // cpType decides what the subscription check shows for a branch: for "1" its branchName, for
    // other values the fixed word "直营".
    QString cpCode, cpType;
    QList<T_Response_x_Branchaccountcol> branchAccountCols;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

// GetCpCodes turns the codes "A", "", "B", "A" into "A,B". An empty result tells the subscription
// check to leave the codes already stored untouched.
struct T_Response_TmsWaybillSubscriptionQuery : TCainiaoResponseBase {
    QList<T_Response_WaybillApplySubscriptionCol> waybillApplySubscriptionCols;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
    int GetBranchCount() const;
    // The distinct non-empty codes in answer order, joined by ",".
    QString GetCpCodes() const;
};

class TCainiaoHttpClient_TmsWaybillSubscriptionQuery
    : public TCainiaoHttpClient<T_Request_TmsWaybillSubscriptionQuery,
          T_Response_TmsWaybillSubscriptionQuery> {
public:
    TCainiaoHttpClient_TmsWaybillSubscriptionQuery()
        : TCainiaoHttpClient(QStringLiteral("TCainiaoHttpClient_TmsWaybillSubscriptionQuery"))
    {
    }
    bool Post_ForQuerySubscription(int ATimeOutMillSeconds)
    {
        return PostWithVerdict(QStringLiteral("TMS_WAYBILL_SUBSCRIPTION_QUERY"), ATimeOutMillSeconds);
    }
};

// ---------------------------------------------------------------- CLOUDPRINT_ISV_TEMPLATES

struct T_Request_CloudPrintISVTemplates {
    // Preset, so a caller that sets nothing asks for type "6".
    QString templateType = QStringLiteral("6");
    TJsonOrderedObject ToJson() const;
};

struct T_Response_IsvTemplate {
    QString templateName, templateUrl;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_CloudPrintISVTemplates : TCainiaoResponseBase {
    QList<T_Response_IsvTemplate> isvTemplates;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

// ToConfigText takes the same two numbers as in the standard template client but returns an empty
// text, so code written for either client compiles with both.
class TCainiaoHttpClient_CloudPrintISVTemplates
    : public TCainiaoHttpClient<T_Request_CloudPrintISVTemplates, T_Response_CloudPrintISVTemplates> {
public:
    TCainiaoHttpClient_CloudPrintISVTemplates()
        : TCainiaoHttpClient(QStringLiteral("TCainiaoHttpClient_CloudPrintISVTemplates"))
    {
    }
    bool Post_GetIsvTemplates(int ATimeOutMillSeconds)
    {
        return PostWithVerdict(QStringLiteral("CLOUDPRINT_ISV_TEMPLATES"), ATimeOutMillSeconds);
    }
    // These templates go into no carried list.
    QString ToConfigText(int, int) const { return QString(); }
};

// ---------------------------------------------------------------- TMS_WAYBILL_DISCARD

struct T_Request_TmsWaybillDiscard {
    QString cpCode, waybillCode;
    TJsonOrderedObject ToJson() const;
};

struct T_Response_TmsWaybillDiscard : TCainiaoResponseBase {
    // Acts as a second verdict inside an answer that may otherwise count as a success, which is
    // why this client's post does more than forward to PostWithVerdict.
    QString discardResult;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

class TCainiaoHttpClient_TmsWaybillDiscard
    : public TCainiaoHttpClient<T_Request_TmsWaybillDiscard, T_Response_TmsWaybillDiscard> {
public:
    TCainiaoHttpClient_TmsWaybillDiscard()
        : TCainiaoHttpClient(QStringLiteral("TCainiaoHttpClient_TmsWaybillDiscard"))
    {
    }
    // Also false when the platform answers discardResult "false".
    bool Post_ForDiscard(int ATimeOutMillSeconds);
};

// ---------------------------------------------------------------- CLOUDPRINT_STANDARD_TEMPLATES

struct T_Request_CloudPrintStandardTemplates {
    QString cpCode;
    TJsonOrderedObject ToJson() const;
};

struct T_Response_StandardTemplateDO {
    QString standardWaybillType, standardTemplateUrl, standardTemplateName;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_StandardTemplates {
    QString cpCode;
    QList<T_Response_StandardTemplateDO> standardTemplateDOs;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

// Reaching a template takes two loops, over data and then over each entry's standardTemplateDOs;
// the courier code sits one level above the template, so carry it along.
struct T_Response_CloudPrintStandardTemplates : TCainiaoResponseBase {
    QList<T_Response_StandardTemplates> data;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

class TCainiaoHttpClient_CloudPrintStandardTemplates
    : public TCainiaoHttpClient<T_Request_CloudPrintStandardTemplates,
          T_Response_CloudPrintStandardTemplates> {
public:
    TCainiaoHttpClient_CloudPrintStandardTemplates()
        : TCainiaoHttpClient(QStringLiteral("TCainiaoHttpClient_CloudPrintStandardTemplates"))
    {
    }
    bool Post_GetStandardTemplates(int ATimeOutMillSeconds)
    {
        return PostWithVerdict(QStringLiteral("CLOUDPRINT_STANDARD_TEMPLATES"), ATimeOutMillSeconds);
    }
    // Listings of the answer for building the carried template list, by the
    // partner list and the stored templates of the context (the developer
    // screens show them); every line ends with "\r\n". Empty without an answer.
    QString ToConfigText(int ATemplateBaseID, int AWaybillType) const;
    QString ToConfigText_New() const;
    QString ToConfigText_NewTemplates() const;
};

// ---------------------------------------------------------------- CLOUDPRINT_SELLER_CUSTOM_AREAS

struct T_Request_CloudPrintSellerCustomAreas {
    // Spelled with an underscore, unlike objectId in the waybill request. The member names follow
    // the JSON, so the two spellings must not be unified.
    QString object_id;
    TJsonOrderedObject ToJson() const;
};

struct T_Response_CustomArea {
    QString standardTemplateUrl, customAreaName;
    // 64 bits wide, so ids above 2147483647 fit; it stays 0 until a value is read.
    qint64 customAreaMappingId = 0;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_SellerStandardTemplate {
    QString cpCode;
    QList<T_Response_CustomArea> customAreas;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

// cpCode appears on this level and again on the one below. The areas lie a further level down, and
// each carries the standardTemplateUrl it belongs to.
struct T_Response_SellerCustomAreas {
    QString cpCode;
    QList<T_Response_SellerStandardTemplate> standardTemplateDOs;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

struct T_Response_CloudPrintSellerCustomAreas : TCainiaoResponseBase {
    QList<T_Response_SellerCustomAreas> data;
    void Read(TCainiaoJsonReader& R, const QJsonObject& O);
};

class TCainiaoHttpClient_CloudPrintSellerCustomAreas
    : public TCainiaoHttpClient<T_Request_CloudPrintSellerCustomAreas,
          T_Response_CloudPrintSellerCustomAreas> {
public:
    TCainiaoHttpClient_CloudPrintSellerCustomAreas()
        : TCainiaoHttpClient(QStringLiteral("TCainiaoHttpClient_CloudPrintSellerCustomAreas"))
    {
    }
    // The ISV template client has a method of the same name; the type of the client alone decides
    // which API is asked.
    bool Post_GetIsvTemplates(int ATimeOutMillSeconds)
    {
        return PostWithVerdict(QStringLiteral("CLOUDPRINT_SELLER_CUSTOM_AREAS"), ATimeOutMillSeconds);
    }
    // These areas go into no carried list.
    QString ToConfigText(int, int) const { return QString(); }
};
