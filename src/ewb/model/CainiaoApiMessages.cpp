#include "ewb/model/CainiaoApiMessages.h"

#include <QJsonArray>

#include <vector>

// ---------------------------------------------------------------- TMS_WAYBILL_GET

TJsonOrderedObject T_Request_AddressDto::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("province"), province)
        .Add(QStringLiteral("city"), city)
        .Add(QStringLiteral("district"), district)
        .Add(QStringLiteral("town"), town)
        .Add(QStringLiteral("detail"), detail);
    return o;
}

TJsonOrderedObject T_Request_UserInfoDto::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("address"), address.ToJson())
        .Add(QStringLiteral("name"), name)
        .Add(QStringLiteral("mobile"), mobile)
        .Add(QStringLiteral("phone"), phone);
    return o;
}

TJsonOrderedObject T_Request_TradeOrderInfoDto::ToJson() const
{
    TJsonOrderedObject orderInfo;
    orderInfo.Add(QStringLiteral("orderChannelsType"), orderChannelsType)
        .Add(QStringLiteral("tradeOrderList"), QJsonArray {tradeOrder});
    TJsonOrderedObject item;
    item.Add(QStringLiteral("name"), itemName).Add(QStringLiteral("count"), itemCount);
    TJsonOrderedObject packageInfo;
    packageInfo.Add(QStringLiteral("items"), std::vector<TJsonOrderedObject> {item})
        .Add(QStringLiteral("volume"), volume)
        .Add(QStringLiteral("weight"), weight);
    TJsonOrderedObject o;
    o.Add(QStringLiteral("logisticsServices"), logisticsServices)
        .Add(QStringLiteral("objectId"), objectId)
        .Add(QStringLiteral("orderInfo"), orderInfo)
        .Add(QStringLiteral("packageInfo"), packageInfo)
        .Add(QStringLiteral("recipient"), recipient.ToJson())
        .Add(QStringLiteral("templateUrl"), templateUrl)
        .Add(QStringLiteral("userId"), userId);
    return o;
}

TJsonOrderedObject T_Request_TmsWaybillGet::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("cpCode"), cpCode)
        .Add(QStringLiteral("sender"), sender.ToJson())
        .Add(QStringLiteral("tradeOrderInfoDtos"),
            std::vector<TJsonOrderedObject> {tradeOrderInfoDto.ToJson()});
    return o;
}

void T_Response_WaybillCloudPrint::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "waybillCode", waybillCode);
    R.Str(O, "printData", printData);
    R.Str(O, "objectId", objectId);
}

void T_Response_TmsWaybillGet::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    ReadBase(R, O);
    R.List(O, "waybillCloudPrintResponseList", waybillCloudPrintResponseList);
}

// ---------------------------------------------------------------- subscriptions

TJsonOrderedObject T_Request_TmsWaybillSubscriptionQuery::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("cpCode"), cpCode);
    return o;
}

void T_Response_xx_ShippAddressCol::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "province", province);
    R.Str(O, "city", city);
    R.Str(O, "district", district);
    R.Str(O, "detail", detail);
}

QString T_Response_xx_ShippAddressCol::DisplayText() const
{
    const auto part = [](const QString& AValue, const char* AEmpty) {
        return AValue.isEmpty() ? QString::fromUtf8(AEmpty) : AValue;
    };
    return QStringLiteral("%1 \\ %2 \\ %3 \\ %4")
        .arg(part(province, " [省] "), part(city, " [市] "), part(district, " [县] "),
            part(detail, "[门牌号]"));
}

void T_Response_xx_ServiceInfoCol::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "serviceCode", serviceCode);
    R.Str(O, "serviceName", serviceName);
}

void T_Response_x_Branchaccountcol::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "branchCode", branchCode);
    R.Str(O, "quantity", quantity);
    R.List(O, "shippAddressCols", shippAddressCols);
    R.Str(O, "allocatedQuantity", allocatedQuantity);
    R.Str(O, "branchStatus", branchStatus);
    R.Str(O, "printQuantity", printQuantity);
    R.List(O, "serviceInfoCols", serviceInfoCols);
    R.Str(O, "branchName", branchName);
    R.Str(O, "cancelQuantity", cancelQuantity);
}

void T_Response_WaybillApplySubscriptionCol::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "cpCode", cpCode);
    R.Str(O, "cpType", cpType);
    R.List(O, "branchAccountCols", branchAccountCols);
}

void T_Response_TmsWaybillSubscriptionQuery::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    ReadBase(R, O);
    R.List(O, "waybillApplySubscriptionCols", waybillApplySubscriptionCols);
}

int T_Response_TmsWaybillSubscriptionQuery::GetBranchCount() const
{
    int n = 0;
    for (const auto& s : waybillApplySubscriptionCols)
        n += int(s.branchAccountCols.size());
    return n;
}

QString T_Response_TmsWaybillSubscriptionQuery::GetCpCodes() const
{
    QStringList codes;
    for (const auto& s : waybillApplySubscriptionCols)
        if (!s.cpCode.isEmpty() && !codes.contains(s.cpCode))
            codes << s.cpCode;
    return codes.join(QLatin1Char(','));
}

// ---------------------------------------------------------------- ISV templates

TJsonOrderedObject T_Request_CloudPrintISVTemplates::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("templateType"), templateType);
    return o;
}

void T_Response_IsvTemplate::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "templateName", templateName);
    R.Str(O, "templateUrl", templateUrl);
}

void T_Response_CloudPrintISVTemplates::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    ReadBase(R, O);
    R.List(O, "isvTemplates", isvTemplates);
}

// ---------------------------------------------------------------- discard

TJsonOrderedObject T_Request_TmsWaybillDiscard::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("cpCode"), cpCode).Add(QStringLiteral("waybillCode"), waybillCode);
    return o;
}

void T_Response_TmsWaybillDiscard::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    ReadBase(R, O);
    R.Flag(O, "discardResult", discardResult);
}

bool TCainiaoHttpClient_TmsWaybillDiscard::Post_ForDiscard(int ATimeOutMillSeconds)
{
    if (!PostWithVerdict(QStringLiteral("TMS_WAYBILL_DISCARD"), ATimeOutMillSeconds))
        return false;
    if (FResponse->discardResult == QLatin1String("false")) {
        AddError(FResponse->errorMsg);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- standard templates

TJsonOrderedObject T_Request_CloudPrintStandardTemplates::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("cpCode"), cpCode);
    return o;
}

void T_Response_StandardTemplateDO::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "standardWaybillType", standardWaybillType);
    R.Str(O, "standardTemplateUrl", standardTemplateUrl);
    R.Str(O, "standardTemplateName", standardTemplateName);
}

void T_Response_StandardTemplates::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "cpCode", cpCode);
    R.List(O, "standardTemplateDOs", standardTemplateDOs);
}

void T_Response_CloudPrintStandardTemplates::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    ReadBase(R, O);
    R.List(O, "data", data);
}

// ---------------------------------------------------------------- seller custom areas

TJsonOrderedObject T_Request_CloudPrintSellerCustomAreas::ToJson() const
{
    TJsonOrderedObject o;
    o.Add(QStringLiteral("object_id"), object_id);
    return o;
}

void T_Response_CustomArea::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "standardTemplateUrl", standardTemplateUrl);
    R.Str(O, "customAreaName", customAreaName);
    R.Int64(O, "customAreaMappingId", customAreaMappingId);
}

void T_Response_SellerStandardTemplate::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "cpCode", cpCode);
    R.List(O, "customAreas", customAreas);
}

void T_Response_SellerCustomAreas::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    R.Str(O, "cpCode", cpCode);
    R.List(O, "standardTemplateDOs", standardTemplateDOs);
}

void T_Response_CloudPrintSellerCustomAreas::Read(TCainiaoJsonReader& R, const QJsonObject& O)
{
    ReadBase(R, O);
    R.List(O, "data", data);
}
