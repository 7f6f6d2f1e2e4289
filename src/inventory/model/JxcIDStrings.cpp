#include "inventory/model/JxcIDStrings.h"

#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "utils/system/xIDString.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

namespace jxcidstrings_detail {

int ToInt(const QString& S)
{
    return prim::StrToIntDef(S, 0);
}

const TField* FirstExisting(const TDataSet& ADataSet, std::initializer_list<const char*> ANames)
{
    for (const char* name : ANames)
        if (const TField* f = ADataSet.FindField(QLatin1String(name)))
            return f;
    return nullptr;
}

QString MakeFromDataSet(const TDataSet& ADataSet, const QString& AKeyField,
    std::initializer_list<const char*> ADateFields, QString (*AMake)(int, TDateTime))
{
    const TField* key = ADataSet.FindField(AKeyField);
    if (!key || !TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    const TField* date = FirstExisting(ADataSet, ADateFields);
    return AMake(key->AsInteger(), date ? date->AsDateTime() : 0);
}

} // namespace jxcidstrings_detail

using jxcidstrings_detail::ToInt;

// --- TOrderIDStringUtils ---

QString TOrderIDStringUtils::MakeIDString(const QString& APre, int AID, TDateTime ADateTime)
{
    return TxIDString::MakeIDString(APre, AID, ADateTime, IDLength);
}

QString TOrderIDStringUtils::MakeIDString(const QString& APre, int AID)
{
    return TxIDString::MakeIDString(APre, AID, IDLength);
}

int TOrderIDStringUtils::PickID(const QString& AIDString, const QString& APrefix)
{
    QString s = AIDString;
    if (!APrefix.isEmpty() && TxString::MatchLeft(s, APrefix)) {
        s = s.mid(APrefix.size());
        if (s.startsWith(QLatin1Char('-')))
            s = s.mid(1);
        const qsizetype dash = s.indexOf(QLatin1Char('-'));
        if (dash >= 0)
            s = s.mid(dash + 1);
    }
    return ToInt(s);
}

QString TOrderIDStringUtils::MakeIDString_ByFormat(const QString& AFormat, int AID, TDateTime ADateTime)
{
    return AFormat.arg(
        dtv::FormatDateTime(QStringLiteral("yyyymmdd"), ADateTime), TxString::IntTo0000N(AID, IDLength));
}

// --- the kinds ---

QString TJxcSalesUtils::MakeSalesIDString(int ASalesID, TDateTime ACreationDateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("XS-"), ASalesID, ACreationDateTime);
}

int TJxcSalesUtils::PickSalesID_BySaleNo(const QString& ASalesIDString)
{
    return TOrderIDStringUtils::PickID(ASalesIDString, QStringLiteral("XS-"));
}

QString TJxcStockOutUtils::MakeStockOutIDString(int AOutID, TDateTime ABusinessDateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("CK"), AOutID, ABusinessDateTime);
}

QString TJxcStockInUtils::MakeStockInIDString(int AInID, TDateTime ABusinessDateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("RK"), AInID, ABusinessDateTime);
}

QString TJxcSalesInvoiceUtils::MakeInvoiceIDString(int AInvoiceID, TDateTime ADateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("KP"), AInvoiceID, ADateTime);
}

QString TJxcPurchaseInvoiceUtils::MakeInvoiceIDString(int AInvoiceID, TDateTime ADateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("CGFP"), AInvoiceID, ADateTime);
}

QString TJxcAccountChangeProcedure::MakeChangeIDString(int AChangeID, TDateTime ADateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("SZ"), AChangeID, ADateTime);
}

QString TJxcReturnUtils::MakeReturnIDString(int AReturnID, TDateTime ACreationDateTime)
{
    return TOrderIDStringUtils::MakeIDString(QStringLiteral("TH-"), AReturnID, ACreationDateTime);
}

int TJxcReturnUtils::PickReturnID_ByReturnIDString(const QString& AReturnIDString)
{
    return TOrderIDStringUtils::PickID(AReturnIDString, QStringLiteral("TH-"));
}

QString TJxcFriendUtils::MakeFriendIDString(int AFriendID, int AFriendKind)
{
    if (AFriendID <= 0)
        return QString();
    if (AFriendKind == fkJxcCustomer)
        return TOrderIDStringUtils::MakeIDString(QStringLiteral("KH-"), AFriendID);
    if (AFriendKind == fkJxcSupplier)
        return TOrderIDStringUtils::MakeIDString(QStringLiteral("GYS-"), AFriendID);
    return QString();
}

int TJxcFriendUtils::PickFriendID_ByFriendIDString(const QString& AFriendIDString)
{
    for (const QString& prefix : {QStringLiteral("KH-"), QStringLiteral("GYS-")})
        if (TxString::MatchLeft(AFriendIDString, prefix))
            return ToInt(AFriendIDString.mid(prefix.size()));
    return AFriendIDString.size() < 6 ? 0 : ToInt(AFriendIDString);
}

QString TJxcPurchaseUtils::MakePurchaseIDString(int APurchaseID, TDateTime ACreationDateTime)
{
    return TOrderIDStringUtils::MakeIDString_ByFormat(
        QStringLiteral("CG-%1-%2"), APurchaseID, ACreationDateTime);
}

int TJxcPurchaseUtils::PickPurchaseID_ByIDString(const QString& APurchaseIDString)
{
    const int plain = ToInt(APurchaseIDString);
    if (plain > 0)
        return plain;
    if (TxString::MatchLeft(APurchaseIDString, QStringLiteral("CG-")))
        return ToInt(APurchaseIDString.mid(12)); // after "CG-", the eight date digits and their "-"
    return plain;
}

QString TJxcProductionProcedure::MakeProductionIDString(int AProductionID, TDateTime ACreationDateTime)
{
    return TOrderIDStringUtils::MakeIDString_ByFormat(
        QStringLiteral("SC-%1-%2"), AProductionID, ACreationDateTime);
}

QString TJxcQuotationProcedure::MakeQuotationIDString(int AQuotationID, TDateTime ADateTime)
{
    return TOrderIDStringUtils::MakeIDString_ByFormat(QStringLiteral("BJ-%1-%2"), AQuotationID, ADateTime);
}

QString TJxcGoodsUtils::MakeGoodsIDString(int AGoodsID)
{
    if (AGoodsID == 0)
        return QString();
    return QStringLiteral("SP-") + TxString::IntTo0000N(AGoodsID, 4);
}

// --- current records ---

QString TJxcSalesDataSet::MakeSalesIDString(const TDataSet& ADataSet)
{
    return jxcidstrings_detail::MakeFromDataSet(ADataSet, QStringLiteral("SalesID"),
        {"SalesDateTime", "SalesCreationDateTime", "CreationDateTime"}, &TJxcSalesUtils::MakeSalesIDString);
}

QString TJxcPurchaseDataSet::MakePurchaseIDString(const TDataSet& ADataSet)
{
    return jxcidstrings_detail::MakeFromDataSet(ADataSet, QStringLiteral("PurchaseID"),
        {"PurchaseDateTime", "PurchaseCreationDateTime", "CreationDateTime"},
        &TJxcPurchaseUtils::MakePurchaseIDString);
}

QString TJxcStockOutDataSet::MakeStockOutIDString(const TDataSet& ADataSet)
{
    const TField* key = ADataSet.FindField(QStringLiteral("OutID"));
    if (!key || !TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    const TField* business = ADataSet.FindField(QStringLiteral("BusinessDateTime"));
    const TField* creation = ADataSet.FindField(QStringLiteral("CreationDateTime"));
    const TDateTime b = business ? business->AsDateTime() : 0;
    const TDateTime date = b > 3 ? b : (creation ? creation->AsDateTime() : 0);
    return TJxcStockOutUtils::MakeStockOutIDString(key->AsInteger(), date);
}
