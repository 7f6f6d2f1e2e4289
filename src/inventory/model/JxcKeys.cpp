/*
 * Finds new keys for the inventory tables and builds the number strings of sales, purchase and
 * shipment documents. Each constant names an owning table, its key field and the other tables to
 * search, and GetNextID passes these on to TAnyDBKeys. The three string functions read the row's
 * date from the program's database and hand key and date to the matching utility class, which
 * forms the text.
 */
#include "inventory/model/JxcKeys.h"

#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcIDStrings.h"

namespace jxckeys_detail {

TDateTime DateOf(const QVariant& AValue)
{
    if (AValue.canConvert<TVarDateTime>() && AValue.metaType() == QMetaType::fromType<TVarDateTime>())
        return AValue.value<TVarDateTime>().Value;
    return AValue.isValid() ? AValue.toDouble() : 0;
}

} // namespace jxckeys_detail

// The cash-account changes are searched for PurchaseID but not for SalesID.
const TJxcKeySource TJxcKeySources::SalesID {
    "t_Jxc_Sales", "SalesID", "t_Jxc_Sales_Detail t_Jxc_Sales_Invoice t_Jxc_Stock_Out t_Jxc_Stock_Change"};
const TJxcKeySource TJxcKeySources::PurchaseID {"t_Jxc_Purchase", "PurchaseID",
    "t_Jxc_Purchase_Detail t_Jxc_Stock_In t_Jxc_Account_Change t_Jxc_Purchase_Invoice"};
// The ledger holds this key under another field name than DetailID, so the entry takes the
// Table.Field form.
const TJxcKeySource TJxcKeySources::SalesDetailID {
    "t_Jxc_Sales_Detail", "DetailID", "t_Jxc_Stock_Change.SalesDetailID"};
const TJxcKeySource TJxcKeySources::PurchaseDetailID {
    "t_Jxc_Purchase_Detail", "DetailID", "t_Jxc_Stock_Change.PurchaseDetailID"};
const TJxcKeySource TJxcKeySources::OutID {"t_Jxc_Stock_Out", "OutID", "t_Jxc_Stock_Change"};
const TJxcKeySource TJxcKeySources::GoodsID {"t_Jxc_Goods", "GoodsID",
    "t_Jxc_Sales_Detail t_Jxc_Purchase_Detail t_Jxc_Quotation_Detail t_Jxc_Production_Detail "
    "t_Jxc_Stock_Change"};
const TJxcKeySource TJxcKeySources::SalesInvoiceID {"t_Jxc_Sales_Invoice", "InvoiceID", ""};
const TJxcKeySource TJxcKeySources::PurchaseInvoiceID {"t_Jxc_Purchase_Invoice", "InvoiceID", ""};
const TJxcKeySource TJxcKeySources::StockChangeID {"t_Jxc_Stock_Change", "ChangeID", ""};

int TJxcKeySources::GetNextID(const TJxcKeySource& ASource)
{
    return GetNextID(AnyDB(), ASource);
}

int TJxcKeySources::GetNextID(TAnyDB& ADB, const TJxcKeySource& ASource)
{
    // Without a connection no query is tried; 0 can't be mistaken for a key because keys start at
    // 1.
    if (!ADB.IsConnected())
        return 0;
    return TAnyDBKeys::GetNextKeyID_WithOtherTables(ADB, QLatin1String(ASource.Table),
        QLatin1String(ASource.KeyField), QLatin1String(ASource.OtherTables));
}

QString TJxcSalesDB::GetSalesIDString(int ASalesID)
{
    const TDateTime created = AnyDB().DoSelect_ScalarDateTime(
        QStringLiteral("select CreationDateTime from t_Jxc_Sales"), QStringLiteral("SalesID"), ASalesID);
    return TJxcSalesUtils::MakeSalesIDString(ASalesID, created);
}

QString TJxcPurchaseDB::GetPurchaseIDString(int APurchaseID)
{
    const TDateTime created
        = AnyDB().DoSelect_ScalarDateTime(QStringLiteral("select CreationDateTime from t_Jxc_Purchase"),
            QStringLiteral("PurchaseID"), APurchaseID);
    return TJxcPurchaseUtils::MakePurchaseIDString(APurchaseID, created);
}

QString TJxcStockOutDB::GetStockOutIDString_ByOutID(int AOutID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select BusinessDateTime, CreationDateTime from t_Jxc_Stock_Out"));
    db.AddWhereParam(QStringLiteral("OutID"), AOutID);
    QVariant business, creation;
    db.DoSelect_ScalarVariant(business, creation);
    const TDateTime b = jxckeys_detail::DateOf(business);
    const TDateTime c = jxckeys_detail::DateOf(creation);
    // With a business date of 0 and a creation date of 45000.5, the string is dated 45000.5.
    return TJxcStockOutUtils::MakeStockOutIDString(AOutID, b > 0 ? b : c);
}
