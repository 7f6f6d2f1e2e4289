/*
 * Loads, saves and evaluates sales orders with their goods lines and invoice records, and fills
 * the calculated columns of the sales data sets. Row access goes through the TJxcTable helpers or
 * the shared AnyDB() object, and many writes also ask LastExecutionFailed before they report
 * success. Sums and differences use TJxcDecimal so that binary fractions do not build up. Totals,
 * states and dates on the order row are separate updates, and no method here starts or commits a
 * transaction, so a caller that changes lines and order together has to frame the calls itself.
 */
#include "inventory/model/JxcSales.h"

#include "address/AddressRecord.h"
#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcAccountChange.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDetailLines.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcTable.h"
#include "inventory/model/NumberState.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/xString.h"

#include <QSet>

#include <cmath>

namespace jxcsales_detail {

const QString SalesTable = QStringLiteral("t_Jxc_Sales");
const QString DetailTable = QStringLiteral("t_Jxc_Sales_Detail");
const QString InvoiceTable = QStringLiteral("t_Jxc_Sales_Invoice");

QString FieldText(const TDataSet& ADataSet, const char* AName)
{
    return TDataSetHelper::GetFieldAsStringDef(ADataSet, QLatin1String(AName), QString());
}

double FieldFloat(const TDataSet& ADataSet, const char* AName)
{
    return TDataSetHelper::GetFieldAsFloatDef(ADataSet, QLatin1String(AName), 0);
}

// A data set without the named field is left alone. This lets one Calc method serve queries that
// carry different sets of calculated columns.
void SetText(TDataSet& ADataSet, const char* AName, const QString& AText)
{
    if (TField* f = ADataSet.FindField(QLatin1String(AName)))
        f->SetAsString(AText);
}

void SetFloat(TDataSet& ADataSet, const char* AName, double AValue)
{
    if (TField* f = ADataSet.FindField(QLatin1String(AName)))
        f->SetAsFloat(AValue);
}

// Reads an amount as a scaled integer without passing through a double. SetMoney is the
// counterpart and expects the same scale, so the two can be combined without conversion.
qint64 FieldScaled(const TDataSet& ADataSet, const char* AName)
{
    return TJxcDecimal::ScaledOfField(ADataSet.FindField(QLatin1String(AName)));
}

void SetMoney(TDataSet& ADataSet, const char* AName, qint64 AScaled)
{
    TJxcDecimal::SetField(ADataSet.FindField(QLatin1String(AName)), AScaled);
}

// A state text with its date ("√已收款 2026-12-14") when the date is set.
QString WithDate(const QString& AText, TDateTime ADate)
{
    return ADate > 0 ? AText + QLatin1Char(' ') + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate)
                     : AText;
}

QString Trimmed(const QString& AText, bool ATrim)
{
    return ATrim ? AText.trimmed() : AText;
}

// The latest business date of an order's records in a table, else their
// latest creation date; 0 without records.
TDateTime MaxDate(const QString& ATable, const QString& AKeyField, int AKey)
{
    // An order that is not saved yet has no records, so the query is skipped.
    if (AKey <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(
        QStringLiteral("select max(BusinessDateTime) Max1,max(CreationDateTime) Max2 from %1").arg(ATable));
    db.AddWhereParam(AKeyField, AKey);
    QVariant business, creation;
    // An aggregate select gives one row even when no record matches. Both maxima are null then,
    // and dateOf turns them into 0.
    db.DoSelect_ScalarVariant(business, creation);
    auto dateOf = [](const QVariant& v) -> TDateTime {
        if (v.metaType() == QMetaType::fromType<TVarDateTime>())
            return v.value<TVarDateTime>().Value;
        return v.isValid() && !v.isNull() ? v.toDouble() : 0;
    };
    const TDateTime b = dateOf(business);
    // The creation date counts only when no record has a business date. As soon as one record has
    // it, the latest business date wins, even if another record was created later.
    return b > 0 ? b : dateOf(creation);
}

// AOk separates a failed query from a genuine sum of 0, because both return 0. Test it before
// storing the result as a new total. A key of 0 or less is a success with sum 0, since an unsaved
// order has no records.
double SumColumn(const QString& ATable, const QString& AColumn, const QString& AKeyField, int AKey, bool& AOk)
{
    AOk = true;
    if (AKey <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select sum(%1) from %2").arg(AColumn, ATable));
    db.AddWhereParam(AKeyField, AKey);
    const QVariant v = db.DoSelect_Scalar(QString(), AOk);
    return AOk ? TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(v)) : 0;
}

// Id and reference text are set in one statement, so a row cannot end up with the id of one
// customer and the reference of another. The reference is cut to 50 characters. A key below 1 is
// refused before any statement is built.
[[nodiscard]] bool UpdateFriend(
    const QString& ATable, const QString& AKeyField, int AKey, int AFriendID, const QString& ARef)
{
    if (AKey <= 0)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("FriendID"), AFriendID);
    db.AddInParam(QStringLiteral("FriendRef"), ARef.left(50));
    return db.DoUpdate(ATable, AKeyField, AKey) && !db.LastExecutionFailed();
}

// Also used for StockOutQty, not just for money. ToVariant hands the value over in decimal form,
// and the column is overwritten with it, so callers pass the new total and not a difference.
[[nodiscard]] bool UpdateMoney(const QString& AColumn, int ASalesID, double AValue)
{
    return TJxcTable::UpdateColumn(
               SalesTable, QStringLiteral("SalesID"), ASalesID, AColumn, TJxcDecimal::ToVariant(AValue))
        && !AnyDB().LastExecutionFailed();
}

// The state column and its date column travel in one call. Callers must name a matching pair, such
// as StockOutState with StockOutDateTime.
[[nodiscard]] bool UpdateState(
    int ASalesID, const char* AState, const char* ADate, TNumberState AValue, TDateTime ADateValue)
{
    return TJxcTable::UpdateState(SalesTable, QStringLiteral("SalesID"), ASalesID, QLatin1String(AState),
               AValue, QLatin1String(ADate), ADateValue)
        && !AnyDB().LastExecutionFailed();
}

// The line-by-line stock rule of sales (a negative line is reached at or
// below its quantity).
QString FormatG(double AValue)
{
    // Fifteen significant digits hide binary residue, and the 'g' format drops trailing zeros:
    // 2.50 prints as "2.5", 3 as "3", and 0.1 + 0.2 as "0.3".
    return QString::number(AValue, 'g', 15);
}

QString LineText(const TJxcSalesDetail& D)
{
    // The three texts are passed to a single arg call, which replaces the placeholders at once.
    // With chained calls, a goods name containing "%2" would be taken for a placeholder.
    return QStringLiteral("%1*%2%3").arg(
        TJxcSalesDetailProcedure::GetGoodsNameAndSpec1(D.GoodsName, D.GoodsSpec1), FormatG(D.Qty),
        D.GoodsUnit);
}

TDateTime Today()
{
    const TApp* app = App();
    return std::trunc(app ? app->CurrentDateTime() : dtv::Now());
}

// Expects a select with the customer id in its first column, a parameter :SS for the start date,
// and the newest document first. Zero ids and repeats are skipped, so each customer keeps the
// place of the latest document: ids 7, 3, 7, 0, 5 with a limit of 3 give 7, 3, 5. No connection or
// no result gives an empty list.
QList<int> RecentFriendIDs(const QString& ASql, int ARecentCount)
{
    QList<int> result;
    if (ARecentCount <= 0)
        return result;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(ASql);
    // The window opens at midnight thirty days ago, so the first day counts in full whatever the
    // time is now.
    db.AddWhereParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(Today() - 30)));
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet();
    if (!ds || !ds->Active())
        return result;
    QSet<int> seen;
    for (ds->First(); !ds->Eof() && result.size() < ARecentCount; ds->Next()) {
        const int id = ds->Fields(0)->AsInteger();
        if (id == 0 || seen.contains(id))
            continue;
        seen.insert(id);
        result.append(id);
    }
    return result;
}

} // namespace jxcsales_detail

// Short name of this file's helpers.
namespace sales_d = jxcsales_detail;

// --- TJxcSalesDetail ---

double TJxcSalesDetail::StockOutQty3() const
{
    // Negative when more went out than was ordered. The decimal subtraction keeps a fully
    // delivered line at exactly 0, which a plain difference of doubles does not guarantee.
    return TJxcDecimal::Sub(Qty, StockOutQty);
}

// The stored quantity plus what the current stock-out is about to add, matched by DetailID.
// Without a list it is the stored quantity, so the same code can judge a line before and after the
// posting. Nothing is written to the line.
double TJxcSalesDetail::StockOutQty2_WithThisQty(const TJxcThisQtyList* AThisQtyList) const
{
    if (!AThisQtyList)
        return StockOutQty;
    return TJxcDecimal::Add(StockOutQty, AThisQtyList->GetThisQty_ByDetailID(DetailID));
}

// The method is const and writes no key back, unlike TJxcSales::DB_Insert. DetailID has to be set
// beforehand, for instance from TJxcSalesDetailDB::GetNextDetailID.
bool TJxcSalesDetail::DB_Insert() const
{
    return TJxcTable::InsertRow(*this, sales_d::DetailTable) && !AnyDB().LastExecutionFailed();
}

bool TJxcSalesDetail::Load_ByDetailID(int ADetailID)
{
    return TJxcTable::LoadRow(*this, sales_d::DetailTable, QStringLiteral("DetailID"), ADetailID);
}

bool TJxcSalesDetail::DB_Update_StockOutQty() const
{
    return TJxcSalesDetailDB::Update_StockOutQty(DetailID, StockOutQty);
}

// --- TJxcSalesDetailList ---

TJxcSalesDetail* TJxcSalesDetailList::Add(std::unique_ptr<TJxcSalesDetail> ADetail)
{
    // The list takes ownership and hands back a plain pointer. It stays valid while further lines
    // are added, since a growing vector moves only the owning pointers, and it ends with Clear or
    // the next load.
    FItems.push_back(std::move(ADetail));
    return FItems.back().get();
}

TJxcSalesDetail* TJxcSalesDetailList::Add()
{
    return Add(std::make_unique<TJxcSalesDetail>());
}

// Empties the list first, so a failure never leaves old lines in place. True means the query ran,
// even with no rows; the customer and goods loaders add their own test on Count for that reason.
bool TJxcSalesDetailList::LoadBySql(const QString& ASql, const QString& AParam, int AValue)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(ASql, AParam, AValue);
    if (!ds || !ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next())
        Add()->ReadFromDataSet(*ds);
    return true;
}

// An order without lines loads as true. Sub_CalcStockOutState depends on this to tell an empty
// order from a failed query.
bool TJxcSalesDetailList::LoadFromDB_BySalesID(int ASalesID)
{
    return LoadBySql(QStringLiteral("select * from t_JXC_Sales_Detail where SalesID=:SalesID order by RowNo"),
        QStringLiteral("SalesID"), ASalesID);
}

bool TJxcSalesDetailList::LoadFromDB_ByCustomerID_OrderBySalesIDASC(int AFriendID)
{
    return LoadBySql(QStringLiteral("select * from t_JXC_Sales_Detail\r\n"
                                    "where SalesID in       (select SalesID from t_JXC_Sales where "
                                    "FriendID=:FriendID)     \r\nOrder by SalesID, RowNo"),
               QStringLiteral("FriendID"), AFriendID)
        && Count() > 0;
}

// DESC applies to SalesID only: the newest order comes first, while its lines keep their ascending
// RowNo.
bool TJxcSalesDetailList::LoadFromDB_ByCustomerID_OrderBySalesIDDESC(int AFriendID)
{
    return LoadBySql(QStringLiteral("select * from t_JXC_Sales_Detail\r\n"
                                    "where SalesID in       (select SalesID from t_JXC_Sales where "
                                    "FriendID=:FriendID)     \r\nOrder by SalesID DESC,RowNo"),
               QStringLiteral("FriendID"), AFriendID)
        && Count() > 0;
}

// The condition GoodsID>0 stops a request for goods 0 from returning every line that has no goods
// record.
bool TJxcSalesDetailList::LoadFromDB_ByGoodsID_OrderBySalesIDESC(int AGoodsID)
{
    return LoadBySql(
               QStringLiteral("select * from t_JXC_Sales_Detail\r\n"
                              "where (GoodsID>0 and GoodsID=:GoodsID)     \r\nOrder by SalesID DESC,RowNo"),
               QStringLiteral("GoodsID"), AGoodsID)
        && Count() > 0;
}

// Replaces the list with all records from the first one on, wherever the data set stood. This
// differs from the quotation lists, which append from the current record. An inactive or empty
// data set gives false and an empty list.
bool TJxcSalesDetailList::ReadAllRecords_FromDataSet(TDataSet& ADataSet)
{
    Clear();
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return false;
    const TBookmark mark = ADataSet.GetBookmark();
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        Add()->ReadFromDataSet(ADataSet);
    // Puts the data set back on the record it stood on, so a grid bound to it does not end up on
    // the last row.
    ADataSet.GotoBookmark(mark);
    return true;
}

// The list keeps ownership of the result. Callers must be ready for a null pointer when the id
// belongs to another order.
TJxcSalesDetail* TJxcSalesDetailList::Find_ByDetailID(int ADetailID) const
{
    for (const auto& d : FItems)
        if (d->DetailID == ADetailID)
            return d.get();
    return nullptr;
}

double TJxcSalesDetailList::GetTotal_Qty() const
{
    return jxc_detail_lines::Sum(*this, [](const TJxcSalesDetail& D) { return D.Qty; });
}

double TJxcSalesDetailList::GetTotal_StockOutQty() const
{
    return jxc_detail_lines::Sum(*this, [](const TJxcSalesDetail& D) { return D.StockOutQty; });
}

double TJxcSalesDetailList::GetGoodsMoney() const
{
    return jxc_detail_lines::SumProducts(
        *this, [](const TJxcSalesDetail& D) { return D.Price; },
        [](const TJxcSalesDetail& D) { return D.Qty; });
}

double TJxcSalesDetailList::GetNeedOutGoodsQty() const
{
    return jxc_detail_lines::SumLeft(*this, [](const TJxcSalesDetail& D) { return D.StockOutQty; });
}

// Values the open part of each line at its own price: 10 ordered, 4 out, price 2.5 gives 15. A
// line with more out than ordered has a negative open quantity and so a negative product.
double TJxcSalesDetailList::GetNeedOutGoodsMoney() const
{
    return jxc_detail_lines::SumProducts(
        *this, [](const TJxcSalesDetail& D) { return D.StockOutQty3(); },
        [](const TJxcSalesDetail& D) { return D.Price; });
}

// Uses the cost price held in the line. The data set methods further down take the current cost
// from the goods cache, so the two can differ after a cost change.
double TJxcSalesDetailList::GetCostMoney() const
{
    return jxc_detail_lines::SumProducts(
        *this, [](const TJxcSalesDetail& D) { return D.CostPrice; },
        [](const TJxcSalesDetail& D) { return D.Qty; });
}

// Judges the quantities already stored in the lines and ignores the totals on the order row. Only
// line data is read, so refresh the lines first if a stock-out has just been posted.
TNumberState TJxcSalesDetailList::GetStockOutState() const
{
    return jxc_detail_lines::Classify(
        *this, [](const TJxcSalesDetail& D) { return D.StockOutQty; }, false, true);
}

// Answers what the state would be once the entered quantities are posted. It passes a different
// third argument to Classify than GetStockOutState does, so the two calls are not interchangeable
// even with a null list.
TNumberState TJxcSalesDetailList::GetStockOutState_WithThisQtyList(const TJxcThisQtyList* AThisQtyList) const
{
    return jxc_detail_lines::Classify(
        *this, [AThisQtyList](const TJxcSalesDetail& D) { return D.StockOutQty2_WithThisQty(AThisQtyList); },
        true, true);
}

// One goods line per text line. Freight and return entries stay in here and in the comma-joined
// variant below; only MakeGoodsText_500 leaves them out.
QString TJxcSalesDetailList::MakeGoodsText_ForPrintExpress_001() const
{
    QStringList lines;
    for (const auto& d : FItems)
        lines << sales_d::LineText(*d);
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString TJxcSalesDetailList::MakeGoodsText_ForPrintEwb_001() const
{
    QStringList lines;
    for (const auto& d : FItems)
        lines << sales_d::LineText(*d);
    return lines.join(QLatin1Char(',')).trimmed();
}

QString TJxcSalesDetailList::MakeGoodsText_500() const
{
    QStringList entries;
    for (const auto& d : FItems) {
        // Freight, courier fee and return lines are not goods worth naming in a summary, so a line
        // whose name matches one of these words is skipped. An order made up of such lines alone
        // gets an empty summary.
        if (TxString::FindString(QStringLiteral("运费"), d->GoodsName, false)
            || TxString::FindString(QStringLiteral("快递费"), d->GoodsName, false)
            || TxString::FindString(QStringLiteral("退货"), d->GoodsName, false))
            continue;
        const QString entry
            = QStringLiteral("%1*%2")
                  .arg(TJxcUtils::MakeGoodsNameSpec1(d->GoodsName, d->GoodsSpec1), sales_d::FormatG(d->Qty))
                  .trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    QString text = entries.join(QStringLiteral("，"));
    // The three dots count toward the limit: a text of 612 characters becomes 497 plus 3, exactly
    // 500. A text of exactly 500 stays whole.
    if (text.size() > 500)
        text = text.left(497) + QStringLiteral("...");
    return text;
}

// --- TJxcSales ---

TJxcSales::TJxcSales()
    : FDetailList(std::make_unique<TJxcSalesDetailList>())
{
}

TJxcSales::~TJxcSales() = default;

QString TJxcSales::SalesIDString() const
{
    return TJxcSalesUtils::MakeSalesIDString(SalesID, CreationDateTime);
}

// Clears the record first, so nothing of an earlier address survives. The post code comes only
// from the customer cache; when the customer is not cached it stays as Clear left it.
void TJxcSales::GetAddressRecord(TAddressRecord& AAddressRecord) const
{
    AAddressRecord.Clear();
    AAddressRecord.SetName(ContactName);
    AAddressRecord.SetDetailedAddress(Address);
    AAddressRecord.SetCompanyName(FriendName);
    AAddressRecord.SetPhoneMobileNo(PhoneNumbers);
    const TJxcFriendList* friends = JxcFriendList();
    if (const TJxcFriend* f = friends ? friends->Find_ByFriendID(FriendID) : nullptr)
        AAddressRecord.SetPostCode(f->PostCode);
}

QString TJxcSales::LogisticsNameAndWaybillNo() const
{
    return TxString::CatNoEmptyStr(LogisticsName, LogisticsWayBillNo, QStringLiteral("，"));
}

// The amount already settled goes first and the order total second. InvoiceMoney3 follows the same
// order and measures against GoodsMoney too, so collection and invoicing run independently against
// one total.
double TJxcSales::CollectionMoney3() const
{
    return TNumberStateUtils::GetOpenMoney(CollectedMoney, GoodsMoney);
}

double TJxcSales::StockOutQty3() const
{
    return TJxcDecimal::Sub(GoodsQty, StockOutQty);
}

double TJxcSales::InvoiceMoney3() const
{
    return TNumberStateUtils::GetOpenMoney(InvoicedMoney, GoodsMoney);
}

bool TJxcSales::LoadFromDB_BySalesID(int ASalesID)
{
    if (ASalesID < 1)
        return false;
    return TJxcTable::LoadRow(*this, QStringLiteral("select * from t_JXC_Sales where SalesID=:SalesID"),
        QStringLiteral("SalesID"), ASalesID);
}

// Firebird's "with lock" holds the row until the transaction ends, so others cannot change it in
// between. Call it inside the transaction that goes on to update the order, and read totals from
// this load instead of from an earlier copy.
bool TJxcSales::LoadFromDB_BySalesID_WithLock(int ASalesID)
{
    if (ASalesID < 1)
        return false;
    return TJxcTable::LoadRow(*this,
        QStringLiteral("select * from t_JXC_Sales where SalesID=:SalesID with lock"),
        QStringLiteral("SalesID"), ASalesID);
}

// The key rule for orders supplies a new SalesID, and the member pointer tells the helper which
// field receives it. A returned key of 0 or less is reported as failure.
bool TJxcSales::DB_Insert()
{
    return TJxcTable::InsertRow_NewKey<TEntity_Jxc_Sales>(
               *this, &TEntity_Jxc_Sales::SalesID, TJxcKeySources::SalesID)
        > 0;
}

// Removes the order row only. The goods lines have their own DB_DeleteRecords_BySalesID, and both
// belong in one transaction.
bool TJxcSales::DB_Delete()
{
    return TJxcTable::DeleteByKey(sales_d::SalesTable, QStringLiteral("SalesID"), SalesID)
        && !AnyDB().LastExecutionFailed();
}

// Stores the value held in the member, so set CollectedMoney to the new total first. The
// collection state and its date are not touched and need Update_CollectionState.
bool TJxcSales::DB_Update_CollectedMoney() const
{
    return TJxcSalesDB::Update_CollectionMoney(SalesID, CollectedMoney);
}

bool TJxcSales::DB_Update_TotalOutQty() const
{
    return TJxcSalesDB::Update_StockOutQty(SalesID, StockOutQty);
}

// Writes the state without its date. Use TJxcSalesDB::Update_StockOutState when StockOutDateTime
// has to follow.
bool TJxcSales::DB_Update_StockState() const
{
    return TJxcTable::UpdateColumn(sales_d::SalesTable, QStringLiteral("SalesID"), SalesID,
               QStringLiteral("StockOutState"), StockOutState)
        && !AnyDB().LastExecutionFailed();
}

// --- TJxcSalesInvoice ---

QString TJxcSalesInvoice::InvoiceIDString() const
{
    return TJxcSalesInvoiceUtils::MakeInvoiceIDString(InvoiceID, CreationDateTime);
}

bool TJxcSalesInvoice::DB_Insert()
{
    return TJxcTable::InsertRow_NewKey<TEntity_Jxc_SalesInvoice>(
               *this, &TEntity_Jxc_SalesInvoice::InvoiceID, TJxcKeySources::SalesInvoiceID)
        > 0;
}

// --- TJxcSalesInvoiceDB (the rest of it) ---

bool TJxcSalesInvoiceDB::DB_UpdateFriendID_BySalesID(
    int ANewFriendID, const QString& ANewFriendRef, int AWhereSalesID)
{
    // Selects by order and not by invoice, so every invoice record of the order moves to the new
    // customer together. The order row itself is not changed here.
    return sales_d::UpdateFriend(
        sales_d::InvoiceTable, QStringLiteral("SalesID"), AWhereSalesID, ANewFriendID, ANewFriendRef);
}

// Adds up the invoice records themselves instead of trusting InvoicedMoney on the order. A caller
// that stores the result with Update_InvoiceMoney must check AOk first, or a failed query would
// reset the total to 0.
double TJxcSalesInvoiceDB::GetInvoiceMoney_BySalesID(int ASalesID, bool& AOk)
{
    return sales_d::SumColumn(
        sales_d::InvoiceTable, QStringLiteral("InvoiceMoney"), QStringLiteral("SalesID"), ASalesID, AOk);
}

TDateTime TJxcSalesInvoiceDB::GetMaxBusinessDateTime_BySalesID(int ASalesID)
{
    return sales_d::MaxDate(sales_d::InvoiceTable, QStringLiteral("SalesID"), ASalesID);
}

int TJxcSalesInvoiceDB::GetRecordCount_BySalesID(int ASalesID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.GetRecordCount_ByForeignID(sales_d::InvoiceTable, QStringLiteral("SalesID"), ASalesID);
}

// --- TJxcSalesDB (the rest of it) ---

TDateTime TJxcSalesDB::GetCreationDateTime(int ASalesID)
{
    return AnyDB().DoSelect_ScalarDateTime(
        QStringLiteral("select CreationDateTime from t_Jxc_Sales"), QStringLiteral("SalesID"), ASalesID);
}

int TJxcSalesDB::GetFriendID_BySalesID(int ASalesID)
{
    return AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select FriendID from t_Jxc_Sales"), QStringLiteral("SalesID"), ASalesID);
}

// The id comes from the database but the name from the customer cache. This is the customer's
// current cached name, which can differ from the FriendName kept on the order. It is empty when
// the order, the cache or the customer is missing.
QString TJxcSalesDB::GetFriendName_BySalesID(int ASalesID)
{
    const int id = GetFriendID_BySalesID(ASalesID);
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = id > 0 && friends ? friends->Find_ByFriendID(id) : nullptr;
    return f ? f->FriendName : QString();
}

// Replaces the stored total instead of adding to it. The state is a separate column, so a changed
// total calls for Update_CollectionState as well.
bool TJxcSalesDB::Update_CollectionMoney(int ASalesID, double ATotalMoney)
{
    return sales_d::UpdateMoney(QStringLiteral("CollectedMoney"), ASalesID, ATotalMoney);
}

bool TJxcSalesDB::Update_StockOutQty(int ASalesID, double ANewStockOutQty)
{
    return sales_d::UpdateMoney(QStringLiteral("StockOutQty"), ASalesID, ANewStockOutQty);
}

bool TJxcSalesDB::Update_InvoiceMoney(int ASalesID, double ATotalMoney)
{
    return sales_d::UpdateMoney(QStringLiteral("InvoicedMoney"), ASalesID, ATotalMoney);
}

// AMaxBusinessDateTime is stored next to the state and later shown behind the state text; a date
// of 0 makes Calc_3StatesAndValues show the state alone.
bool TJxcSalesDB::Update_CollectionState(
    int ASalesID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime)
{
    return sales_d::UpdateState(
        ASalesID, "CollectionState", "CollectionDateTime", ANumberState, AMaxBusinessDateTime);
}

bool TJxcSalesDB::Update_StockOutState(
    int ASalesID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime)
{
    return sales_d::UpdateState(
        ASalesID, "StockOutState", "StockOutDateTime", ANumberState, AMaxBusinessDateTime);
}

bool TJxcSalesDB::Update_InvoiceState(int ASalesID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime)
{
    return sales_d::UpdateState(
        ASalesID, "InvoiceState", "InvoiceDateTime", ANumberState, AMaxBusinessDateTime);
}

int TJxcSalesDB::GetRecordCount()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.GetRecordCount_ByTableName(sales_d::SalesTable, 0);
}

void TJxcSalesDB::GetTransactionModes(TStrings& AStrings)
{
    TJxcTable::GetDistinctValues(sales_d::SalesTable, QStringLiteral("TransactionMode"), AStrings);
}

void TJxcSalesDB::GetSalesMans(TStrings& AStrings)
{
    TJxcTable::GetDistinctValues(sales_d::SalesTable, QStringLiteral("SalesMan"), AStrings);
    // Compared without regard to case, so names that differ only in capitals end up next to each
    // other.
    AStrings.SortLines([](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive); });
}

void TJxcSalesDB::GetSalesKinds(TStrings& AStrings)
{
    TJxcTable::GetDistinctValues(sales_d::SalesTable, QStringLiteral("SalesKind"), AStrings);
    AStrings.SortLines([](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive); });
}

void TJxcSalesDB::GetLogisticsNames_All(TStrings& AStrings)
{
    TJxcTable::GetDistinctValues(sales_d::SalesTable, QStringLiteral("LogisticsName"), AStrings);
}

void TJxcSalesDB::GetTransactionModes_FrequentlyUsed(TStrings& AStrings, int AResultCount)
{
    AnyDB().DoSelect_Strings_FrequentlyUsed(
        AStrings, QStringLiteral("TransactionMode"), sales_d::SalesTable, AResultCount);
}

void TJxcSalesDB::GetLogisticsNames_FrequentlyUsed(TStrings& AStrings, int AResultCount)
{
    AnyDB().DoSelect_Strings_FrequentlyUsed(
        AStrings, QStringLiteral("LogisticsName"), sales_d::SalesTable, AResultCount);
}

void TJxcSalesDB::GetRemarkForPrint_FrequentlyUsed(TStrings& AStrings, int AResultCount)
{
    AnyDB().DoSelect_Strings_FrequentlyUsed(
        AStrings, QStringLiteral("RemarkForPrint"), sales_d::SalesTable, AResultCount);
}

// Leaves short lists alone: up to 50 distinct names come back unfiltered. Beyond that, it drops
// entries that look like waybill numbers or stray input: blank, a single character, a positive
// whole number, or longer than 8 characters. "自提" stays and "12345" goes; a 13-digit number does
// not fit an int but is caught by its length.
void TJxcSalesDB::GetLogisticsNames_ExcludeExpressNo(TStrings& AStrings)
{
    GetLogisticsNames_All(AStrings);
    if (AStrings.Count() <= 50)
        return;
    // Runs from the end, because deleting an entry shifts the ones behind it and a forward loop
    // would skip some.
    for (int i = AStrings.Count() - 1; i >= 0; --i) {
        const QString s = AStrings.Strings(i).trimmed();
        bool isNumber = false;
        const int n = s.toInt(&isNumber);
        if (s.isEmpty() || s.size() <= 1 || (isNumber && n > 0) || s.size() > 8)
            AStrings.Delete(i);
    }
}

QList<int> TJxcSalesDB::GetRecentSalesFriendIDs(int ARecentCount)
{
    // FriendID has to remain the first selected column, because RecentFriendIDs reads it by
    // position. The descending SalesID puts the newest orders first.
    return sales_d::RecentFriendIDs(
        QStringLiteral(
            "select FriendID,SalesID from t_Jxc_Sales where CreationDateTime>=:SS order by SalesID desc"),
        ARecentCount);
}

// Asks the user only when collections or invoices already exist for the order, since they were
// recorded under the old customer. An unsaved order or one without such records passes silently.
// The method changes nothing: after a yes, the caller still has to move the records.
bool TJxcSalesDB::CheckAllowChangeFriend(int ASalesID, QWidget* AHandle)
{
    if (ASalesID < 1)
        return true;
    const int collections = TJxcAccountChangeDB::GetRecordCount_BySalesID(ASalesID);
    const int invoices = TJxcSalesInvoiceDB::GetRecordCount_BySalesID(ASalesID);
    if (collections <= 0 && invoices <= 0)
        return true;
    QStringList lines;
    if (collections > 0)
        lines << QStringLiteral("本单客户已经执行过%1次收款记录。").arg(collections);
    if (invoices > 0)
        lines << QStringLiteral("本单客户已经执行过%1次开票记录。").arg(invoices);
    lines << QString() << QStringLiteral("真的要强行更换客户吗？");
    // No is the preselected button, and any answer other than Yes counts as refusal.
    return Ui().MessageBoxFor(AHandle, lines.join(QStringLiteral("\r\n")), QStringLiteral("更换客户"),
               MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes;
}

// --- TJxcSalesUtils (the rest of it) ---

bool TJxcSalesUtils::Sub_CalcStockOutState(int ASalesID, TNumberState& AState)
{
    // AState is assigned only on success. On false it keeps the caller's value, so the result has
    // to be checked before the state is stored.
    if (ASalesID <= 0)
        return false;
    TJxcSalesDetailList lines;
    if (!lines.LoadFromDB_BySalesID(ASalesID))
        return false;
    AState = lines.GetStockOutState();
    return true;
}

// --- TJxcSalesDetailDB, TJxcSalesDetailProcedure ---

int TJxcSalesDetailDB::GetNextDetailID()
{
    return TJxcKeySources::GetNextID(TJxcKeySources::SalesDetailID);
}

// Sets the line's total stock-out quantity. To add a single delivery, use DB_UpdateOutQty_ForOut,
// which works out the new total first.
bool TJxcSalesDetailDB::Update_StockOutQty(int ADetailID, double ANewStockOutQty)
{
    return TJxcTable::UpdateColumn(sales_d::DetailTable, QStringLiteral("DetailID"), ADetailID,
               QStringLiteral("StockOutQty"), TJxcDecimal::ToVariant(ANewStockOutQty))
        && !AnyDB().LastExecutionFailed();
}

QString TJxcSalesDetailProcedure::GetGoodsNameAndSpec1(const QString& AGoodsName, const QString& AGoodsSpec1)
{
    return TJxcUtils::MakeGoodsNameSpec1(AGoodsName, AGoodsSpec1);
}

QString TJxcSalesDetailProcedure::GetGoodsNameAndSpec1(const TDataSet& ADataSet)
{
    return GetGoodsNameAndSpec1(
        sales_d::FieldText(ADataSet, "GoodsName"), sales_d::FieldText(ADataSet, "GoodsSpec1"));
}

// Loads the line, adds AQty in decimal and writes the total back: 4 stored and 2.5 out make 6.5,
// and a negative AQty takes a delivery back. Reading and writing are two statements, so they
// belong in one transaction. The quantity and state on the order row are not updated here.
bool TJxcSalesDetailProcedure::DB_UpdateOutQty_ForOut(int ASalesDetailID, double AQty)
{
    if (ASalesDetailID < 1)
        return false;
    TJxcSalesDetail line;
    if (!line.Load_ByDetailID(ASalesDetailID))
        return false;
    line.StockOutQty = TJxcDecimal::Add(line.StockOutQty, AQty);
    return line.DB_Update_StockOutQty();
}

bool TJxcSalesDetailProcedure::DB_DeleteRecords_BySalesID(int ASalesID)
{
    return TJxcTable::DeleteByKey(sales_d::DetailTable, QStringLiteral("SalesID"), ASalesID)
        && !AnyDB().LastExecutionFailed();
}

TNumberState TJxcSalesDetailProcedure::DB_GetSalesStockState(int ASalesID)
{
    // The start value is also the answer when the lines cannot be loaded. Callers that must tell a
    // failure from nsZero should use Sub_CalcStockOutState directly.
    TNumberState state = nsZero;
    TJxcSalesUtils::Sub_CalcStockOutState(ASalesID, state);
    return state;
}

// --- data sets ---

void TJxcSalesDataSet::Calc_SalesIDString(TDataSet& ADataSet)
{
    sales_d::SetText(ADataSet, "Calc_SalesIDString", MakeSalesIDString(ADataSet));
}

// Fills three groups of columns for the current record, each with total, done and open, plus a
// state text with its date. States are taken as stored and not worked out from the amounts. ATrim
// acts on the state text before the date is appended.
void TJxcSalesDataSet::Calc_3StatesAndValues(TDataSet& ADataSet, bool ATrim, bool AShowNoInvoiceRequired)
{
    const int collection
        = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("CollectionState"), 0);
    const int stockOut = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("StockOutState"), 0);
    const int invoice = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("InvoiceState"), 0);
    auto date = [&ADataSet](const char* AName) {
        return TDataSetHelper::GetFieldAsDateTimeDef(ADataSet, QLatin1String(AName), 0);
    };
    // The amounts exact: a balance of thirteen whole digits and three
    // places is no longer a double's.
    const qint64 goodsMoney = sales_d::FieldScaled(ADataSet, "GoodsMoney");
    const double goodsQty = sales_d::FieldFloat(ADataSet, "GoodsQty");
    const qint64 collected = sales_d::FieldScaled(ADataSet, "CollectedMoney");
    const double stockOutQty = sales_d::FieldFloat(ADataSet, "StockOutQty");
    qint64 invoice1 = goodsMoney;
    qint64 invoice2 = sales_d::FieldScaled(ADataSet, "InvoicedMoney");
    QString invoiceText
        = sales_d::WithDate(sales_d::Trimmed(TNumberStateUtils::GetSalesInvoiceStateString(invoice), ATrim),
            date("InvoiceDateTime"));
    const bool noInvoice
        = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("IsNoInvoiceRequired"), 0) != 0;
    // A customer who wants no invoice should not show an open invoice amount, so both figures
    // become 0: goods 500 with nothing invoiced shows 0, 0 and 0. Once 100 has been invoiced the
    // flag no longer counts, and the row shows 500, 100 and 400 with its ordinary state text.
    if (AShowNoInvoiceRequired && invoice2 == 0 && noInvoice) {
        invoiceText = QStringLiteral("√客户不要发票");
        invoice1 = 0;
        invoice2 = 0;
    }
    sales_d::SetText(ADataSet, "Calc_CollectionStateString",
        sales_d::WithDate(sales_d::Trimmed(TNumberStateUtils::GetCollectionStateString(collection), ATrim),
            date("CollectionDateTime")));
    sales_d::SetText(ADataSet, "Calc_StockOutStateString",
        sales_d::WithDate(sales_d::Trimmed(TNumberStateUtils::GetStockOutStateString(stockOut), ATrim),
            date("StockOutDateTime")));
    sales_d::SetText(ADataSet, "Calc_InvoiceStateString", invoiceText);
    sales_d::SetMoney(ADataSet, "Calc_CollectionMoney1", goodsMoney);
    sales_d::SetMoney(ADataSet, "Calc_CollectionMoney2", collected);
    sales_d::SetMoney(
        ADataSet, "Calc_CollectionMoney3", TNumberStateUtils::GetOpenMoneyScaled(collected, goodsMoney));
    sales_d::SetFloat(ADataSet, "Calc_StockOutQty1", goodsQty);
    sales_d::SetFloat(ADataSet, "Calc_StockOutQty2", stockOutQty);
    sales_d::SetFloat(ADataSet, "Calc_StockOutQty3", TJxcDecimal::Sub(goodsQty, stockOutQty));
    sales_d::SetMoney(ADataSet, "Calc_InvoiceMoney1", invoice1);
    sales_d::SetMoney(ADataSet, "Calc_InvoiceMoney2", invoice2);
    sales_d::SetMoney(
        ADataSet, "Calc_InvoiceMoney3", TNumberStateUtils::GetOpenMoneyScaled(invoice2, invoice1));
}

// The light variant, with no dates and no amounts. It does not look at InvoicedMoney, so the
// no-invoice text depends on the flag alone, unlike in Calc_3StatesAndValues.
void TJxcSalesDataSet::Calc_3StateString(TDataSet& ADataSet, bool ATrim, bool AShowNoInvoiceRequired)
{
    const int collection
        = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("CollectionState"), 0);
    const int stockOut = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("StockOutState"), 0);
    const int invoice = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("InvoiceState"), 0);
    const bool noInvoice
        = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("IsNoInvoiceRequired"), 0) != 0;
    sales_d::SetText(ADataSet, "Calc_CollectionStateString",
        sales_d::Trimmed(TNumberStateUtils::GetCollectionStateString(collection), ATrim));
    sales_d::SetText(ADataSet, "Calc_StockOutStateString",
        sales_d::Trimmed(TNumberStateUtils::GetStockOutStateString(stockOut), ATrim));
    sales_d::SetText(ADataSet, "Calc_InvoiceStateString",
        AShowNoInvoiceRequired && noInvoice
            ? QStringLiteral("√客户不要发票")
            : sales_d::Trimmed(TNumberStateUtils::GetSalesInvoiceStateString(invoice), ATrim));
}

bool TJxcSalesDataSet::GetAddressRecord(const TDataSet& ADataSet, TAddressRecord& AAddressRecord)
{
    return TJxcDataSet::GetAddressRecord(ADataSet, AAddressRecord);
}

// The company name goes into FriendName, but FriendID stays as it is, so the order keeps its
// customer link while the printed address changes. Fields the data set lacks, such as PostCode,
// are skipped.
void TJxcSalesDataSet::SetAddressRecord(TDataSet& ADataSet, const TAddressRecord& AAddressRecord)
{
    sales_d::SetText(ADataSet, "ContactName", AAddressRecord.Name());
    sales_d::SetText(ADataSet, "Address", AAddressRecord.DetailedAddress());
    sales_d::SetText(ADataSet, "PhoneNumbers", AAddressRecord.PhoneMobileNo());
    sales_d::SetText(ADataSet, "FriendName", AAddressRecord.CompanyName());
    sales_d::SetText(ADataSet, "PostCode", AAddressRecord.PostCode());
}

void TJxcSalesDetailDataSet::Calc_StockOutQty3(TDataSet& ADataSet)
{
    sales_d::SetFloat(ADataSet, "Calc_StockOutQty3",
        TJxcDecimal::Sub(sales_d::FieldFloat(ADataSet, "Qty"), sales_d::FieldFloat(ADataSet, "StockOutQty")));
}

// Takes today's cost from the goods cache, not the cost stored with the line. If the goods item is
// not cached, the column is not written, so it is not reset to 0 either.
void TJxcSalesDetailDataSet::Calc_CostPrice(TDataSet& ADataSet)
{
    const TJxcGoodsList* goods = JxcGoodsList();
    const int id = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("GoodsID"), 0);
    if (const TJxcGoods* g = goods ? goods->Find_ByGoodsID(id) : nullptr)
        sales_d::SetFloat(ADataSet, "Calc_CostPrice", g->CostPrice);
}

// The cost is read back from the Calc_CostPrice column, so that column must be in the data set and
// filled first, which the opening call does. Money 100, quantity 4 and cost 18.5 give 100 - 74 =
// 26.
void TJxcSalesDetailDataSet::Calc_CostPrice_Profit(TDataSet& ADataSet)
{
    Calc_CostPrice(ADataSet);
    const double cost = sales_d::FieldFloat(ADataSet, "Calc_CostPrice");
    sales_d::SetFloat(ADataSet, "Calc_Profit",
        TJxcDecimal::Sub(sales_d::FieldFloat(ADataSet, "Money"),
            TJxcDecimal::Mul(sales_d::FieldFloat(ADataSet, "Qty"), cost)));
}

void TJxcSalesDetailDataSet::Calc_CostPrice_CostMoney_Profit(TDataSet& ADataSet)
{
    // Must come first, because it fills Calc_CostPrice, which the cost amount below multiplies by
    // the quantity.
    Calc_CostPrice_Profit(ADataSet);
    sales_d::SetFloat(ADataSet, "Calc_CostMoney",
        TJxcDecimal::Mul(
            sales_d::FieldFloat(ADataSet, "Qty"), sales_d::FieldFloat(ADataSet, "Calc_CostPrice")));
}

void TJxcSalesInvoiceDataSet::Calc_InvoiceIDString(TDataSet& ADataSet)
{
    sales_d::SetText(ADataSet, "Calc_InvoiceIDString",
        TJxcSalesInvoiceUtils::MakeInvoiceIDString(
            TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("InvoiceID"), 0),
            TDataSetHelper::GetFieldAsDateTimeDef(ADataSet, QStringLiteral("CreationDateTime"), 0)));
}

// --- TJxcSalesLogText ---

QString TJxcSalesLogText::GetSalesLogText_BySales(const TJxcSales& S)
{
    // The customer number is built from the cached customer and stays empty when there is none.
    // Empty entries are still joined, so each part keeps its position in the log line.
    QString friendNo;
    const TJxcFriendList* friends = JxcFriendList();
    if (const TJxcFriend* f = friends ? friends->Find_ByFriendID(S.FriendID) : nullptr)
        friendNo = TJxcFriendUtils::MakeFriendIDString(f->FriendID, f->FriendKind);
    return QStringList {S.SalesIDString(), friendNo, S.FriendName, S.ContactName, S.Address, S.PhoneNumbers,
        dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), S.CreationDateTime), sales_d::FormatG(S.GoodsQty),
        TJxcDecimal::Text2(S.GoodsMoney), QStringLiteral("商品摘要：") + S.GoodsText}
        .join(QStringLiteral("，"));
}

// Copies the current record into a temporary order, so the text has the same form as the other log
// texts. It works for a record still being inserted; without a record the result is empty.
QString TJxcSalesLogText::GetSalesLogText_FromDataSet(const TDataSet& ADataSet)
{
    if (!TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    TJxcSales s;
    s.ReadFromDataSet(ADataSet);
    return GetSalesLogText_BySales(s);
}

// Reads the stored row, so for logging a deletion it has to run before the order is removed. An
// unknown or unsaved order gives an empty text.
QString TJxcSalesLogText::GetSalesLogText_FromDB(int ASalesID)
{
    if (ASalesID <= 0)
        return QString();
    TJxcSales s;
    if (!s.LoadFromDB_BySalesID(ASalesID))
        return QString();
    return GetSalesLogText_BySales(s);
}
