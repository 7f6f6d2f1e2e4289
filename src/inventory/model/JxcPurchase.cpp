/*
 * Reads and writes purchase orders, their lines and their invoices, and fills the calculated
 * columns the screens show. Lines load into a list that owns them, and the list works out totals,
 * the stock-in state and summary texts from memory. The order row keeps its own totals (GoodsQty,
 * StockInQty, PaidMoney, InvoicedMoney) and states, so changing a line or an invoice here does not
 * update the order; the caller writes those columns with the separate update calls. Statements are
 * built on the shared AnyDB() object, which is why parameters are cleared before new ones are
 * added.
 */
#include "inventory/model/JxcPurchase.h"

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
#include "utils/text/xString.h"

#include <QSet>

#include <cmath>

namespace jxcpurchase_detail {

const QString PurchaseTable = QStringLiteral("t_Jxc_Purchase");
const QString DetailTable = QStringLiteral("t_Jxc_Purchase_Detail");
const QString InvoiceTable = QStringLiteral("t_Jxc_Purchase_Invoice");

// The three Field readers fall back to 0, so a calculated column can be worked out from a data set
// whose query left some columns out.
double FieldFloat(const TDataSet& ADataSet, const char* AName)
{
    return TDataSetHelper::GetFieldAsFloatDef(ADataSet, QLatin1String(AName), 0);
}

int FieldInt(const TDataSet& ADataSet, const char* AName)
{
    return TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QLatin1String(AName), 0);
}

TDateTime FieldDate(const TDataSet& ADataSet, const char* AName)
{
    return TDataSetHelper::GetFieldAsDateTimeDef(ADataSet, QLatin1String(AName), 0);
}

// A data set without the named field is skipped silently. This lets the same Calc_ methods serve
// queries that define just some of the calculated columns.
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

// Gives the field as the scaled integer of TJxcDecimal, so money can be compared and subtracted
// exactly instead of as a double. Pair it with SetMoney, which takes the same scale.
qint64 FieldScaled(const TDataSet& ADataSet, const char* AName)
{
    return TJxcDecimal::ScaledOfField(ADataSet.FindField(QLatin1String(AName)));
}

void SetMoney(TDataSet& ADataSet, const char* AName, qint64 AScaled)
{
    TJxcDecimal::SetField(ADataSet.FindField(QLatin1String(AName)), AScaled);
}

// A date of 0 stands for "no date" and leaves the text as it is; otherwise the day follows after
// one space, without the time of day.
QString WithDate(const QString& AText, TDateTime ADate)
{
    return ADate > 0 ? AText + QLatin1Char(' ') + dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate)
                     : AText;
}

QString Trimmed(const QString& AText, bool ATrim)
{
    return ATrim ? AText.trimmed() : AText;
}

// Turns a scalar from a max() query into a date. The variant may hold a TVarDateTime or a plain
// number of days; null or invalid, as max() gives when no row matches, becomes 0, which callers
// read as "no date".
TDateTime DateOf(const QVariant& AValue)
{
    if (AValue.metaType() == QMetaType::fromType<TVarDateTime>())
        return AValue.value<TVarDateTime>().Value;
    return AValue.isValid() && !AValue.isNull() ? AValue.toDouble() : 0;
}

// Writes one numeric column of one order, StockInQty as well as the money columns. It succeeds
// when the update call reports success and the connection shows no failed execution; the flag must
// be read straight after the update, before another statement runs.
[[nodiscard]] bool UpdateMoney(const QString& AColumn, int APurchaseID, double AValue)
{
    return TJxcTable::UpdateColumn(PurchaseTable, QStringLiteral("PurchaseID"), APurchaseID, AColumn,
               TJxcDecimal::ToVariant(AValue))
        && !AnyDB().LastExecutionFailed();
}

// Writes a state and its date column together, so the two cannot drift apart. The names in AState
// and ADate must belong to the same pair, such as "PaymentState" with "PaymentDateTime".
[[nodiscard]] bool UpdateState(
    int APurchaseID, const char* AState, const char* ADate, TNumberState AValue, TDateTime ADateValue)
{
    if (APurchaseID <= 0)
        return false;
    return TJxcTable::UpdateState(PurchaseTable, QStringLiteral("PurchaseID"), APurchaseID,
               QLatin1String(AState), AValue, QLatin1String(ADate), ADateValue)
        && !AnyDB().LastExecutionFailed();
}

// Changes the state and leaves its date column as stored. Use UpdateState when the date has to
// move with the state.
[[nodiscard]] bool UpdateStateOnly(int APurchaseID, const char* AState, TNumberState AValue)
{
    if (APurchaseID <= 0)
        return false;
    return TJxcTable::UpdateColumn(
               PurchaseTable, QStringLiteral("PurchaseID"), APurchaseID, QLatin1String(AState), int(AValue))
        && !AnyDB().LastExecutionFailed();
}

// The purchase rule: a line counts as reached when received >= Qty,
// whatever its sign.
QString FormatG(double AValue)
{
    // Fifteen significant digits drop trailing zeros and binary noise: 2.50 gives "2.5" and 0.1 +
    // 0.2 gives "0.3". From 1e15 upward the text switches to exponent form.
    return QString::number(AValue, 'g', 15);
}

} // namespace jxcpurchase_detail

// Short name of this file's helpers.
namespace purchase_d = jxcpurchase_detail;

// --- TJxcPurchaseDetail ---

double TJxcPurchaseDetail::StockInQty3() const
{
    return TJxcDecimal::Sub(Qty, StockInQty);
}

// The received quantity as it would be once the quantities now being entered are booked:
// StockInQty 4 plus 3 entered gives 7. A null list means nothing is being entered. The line itself
// is not changed.
double TJxcPurchaseDetail::StockInQty2_WithThisQty(const TJxcThisQtyList* AThisInQtyList) const
{
    if (!AThisInQtyList)
        return StockInQty;
    return TJxcDecimal::Add(StockInQty, AThisInQtyList->GetThisQty_ByDetailID(DetailID));
}

// Writes the line with the DetailID it already has, so the caller must assign one first, for
// instance from TJxcPurchaseDetailDB::GetNextDetailID.
bool TJxcPurchaseDetail::DB_Insert() const
{
    return TJxcTable::InsertRow(*this, purchase_d::DetailTable) && !AnyDB().LastExecutionFailed();
}

bool TJxcPurchaseDetail::Load_ByDetailID(int ADetailID)
{
    return TJxcTable::LoadRow(*this, purchase_d::DetailTable, QStringLiteral("DetailID"), ADetailID);
}

// Stores the line's present StockInQty and no other column; the order's own StockInQty and state
// have to be updated separately.
bool TJxcPurchaseDetail::DB_Update_StockInQty() const
{
    return TJxcPurchaseDetailDB::Update_StockInQty(DetailID, StockInQty);
}

// --- TJxcPurchaseDetailList ---

TJxcPurchaseDetail* TJxcPurchaseDetailList::Add(std::unique_ptr<TJxcPurchaseDetail> ADetail)
{
    FItems.push_back(std::move(ADetail));
    // The list keeps ownership. The returned pointer survives further Add calls, because growing
    // the list moves the owning pointers and not the lines, but it dangles once the list is
    // cleared or destroyed.
    return FItems.back().get();
}

TJxcPurchaseDetail* TJxcPurchaseDetailList::Add()
{
    return Add(std::make_unique<TJxcPurchaseDetail>());
}

// Empties the list before anything can fail, so after false it holds no old lines. An order
// without lines still returns true; false means no connection or no usable result.
bool TJxcPurchaseDetailList::LoadFromDB_ByPurchaseID(int APurchaseID)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(
        QStringLiteral("select * from t_Jxc_Purchase_Detail where PurchaseID=:PurchaseID order by RowNo"),
        QStringLiteral("PurchaseID"), APurchaseID);
    if (!ds || !ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next())
        Add()->ReadFromDataSet(*ds);
    return true;
}

// Unlike the database load, this returns false for an empty data set as well as for a closed one.
// The list is emptied in both cases.
bool TJxcPurchaseDetailList::ReadAllRecords_FromDataSet(TDataSet& ADataSet)
{
    Clear();
    if (!ADataSet.Active() || ADataSet.IsEmpty())
        return false;
    // The loop moves the cursor of the caller's data set, which a grid may be showing, so the
    // current record is remembered here and restored afterwards.
    const TBookmark mark = ADataSet.GetBookmark();
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        Add()->ReadFromDataSet(ADataSet);
    ADataSet.GotoBookmark(mark);
    return true;
}

// Searches from the front and returns null when no line has the id. The list still owns the
// result.
TJxcPurchaseDetail* TJxcPurchaseDetailList::Find_ByDetailID(int ADetailID) const
{
    for (const auto& d : FItems)
        if (d->DetailID == ADetailID)
            return d.get();
    return nullptr;
}

double TJxcPurchaseDetailList::GetTotal_Qty() const
{
    return jxc_detail_lines::Sum(*this, [](const TJxcPurchaseDetail& D) { return D.Qty; });
}

double TJxcPurchaseDetailList::GetTotal_StockInQty() const
{
    return jxc_detail_lines::Sum(*this, [](const TJxcPurchaseDetail& D) { return D.StockInQty; });
}

// Sums Price times Qty over the lines in memory; the order's stored GoodsMoney is neither read nor
// changed.
double TJxcPurchaseDetailList::GetGoodsMoney() const
{
    return jxc_detail_lines::SumProducts(
        *this, [](const TJxcPurchaseDetail& D) { return D.Price; },
        [](const TJxcPurchaseDetail& D) { return D.Qty; });
}

double TJxcPurchaseDetailList::GetNeedInGoodsQty() const
{
    return jxc_detail_lines::SumLeft(*this, [](const TJxcPurchaseDetail& D) { return D.StockInQty; });
}

// Derives the state from the lines and not from the order's stored StockInState. Nothing is saved,
// so a caller that wants to keep the result must write it.
TNumberState TJxcPurchaseDetailList::GetStockInState() const
{
    return jxc_detail_lines::Classify(
        *this, [](const TJxcPurchaseDetail& D) { return D.StockInQty; }, false, false);
}

// Previews the state after the entered quantities are booked, by classifying on
// StockInQty2_WithThisQty instead of StockInQty. Call it before those quantities are added to the
// lines, otherwise they count twice.
TNumberState TJxcPurchaseDetailList::GetStockInState_WithThisQtyList(
    const TJxcThisQtyList* AThisInQtyList) const
{
    return jxc_detail_lines::Classify(
        *this,
        [AThisInQtyList](const TJxcPurchaseDetail& D) { return D.StockInQty2_WithThisQty(AThisInQtyList); },
        true, false);
}

QString TJxcPurchaseDetailList::GetNeedInGoodsText_500() const
{
    QStringList names;
    // Any nonzero difference puts a line in the text, so an over-delivered line is named as well
    // as one still waiting for goods.
    for (const auto& d : FItems)
        if (d->StockInQty3() != 0)
            names << d->GoodsName;
    QString text = names.join(QLatin1Char(',')).left(500);
    if (text.endsWith(QStringLiteral("，")))
        text.chop(1);
    return text;
}

// Builds the order's goods summary, each entry being name and spec, "*" and the quantity. Lines
// whose names mark freight, express fees or returns are left out, as they are not goods bought.
QString TJxcPurchaseDetailList::MakeGoodsText_500() const
{
    QStringList entries;
    for (const auto& d : FItems) {
        if (TxString::FindString(QStringLiteral("运费"), d->GoodsName, false)
            || TxString::FindString(QStringLiteral("快递费"), d->GoodsName, false)
            || TxString::FindString(QStringLiteral("退货"), d->GoodsName, false))
            continue;
        // Passing both values to a single arg() call fills the places in one pass, so a goods name
        // that itself contains "%2" is not mistaken for the quantity's place.
        const QString entry = QStringLiteral("%1*%2")
                                  .arg(TJxcUtils::MakeGoodsNameSpec1(d->GoodsName, d->GoodsSpec1),
                                      purchase_d::FormatG(d->Qty))
                                  .trimmed();
        if (!entry.isEmpty())
            entries << entry;
    }
    QString text = entries.join(QStringLiteral("，"));
    // Keeps the text within 500 characters, dots included: 620 characters become the first 497
    // plus "...", while a text of exactly 500 stays whole.
    if (text.size() > 500)
        text = text.left(497) + QStringLiteral("...");
    return text;
}

// --- TJxcPurchase ---

QString TJxcPurchase::PurchaseIDString() const
{
    return TJxcPurchaseUtils::MakePurchaseIDString(PurchaseID, CreationDateTime);
}

// The amount already settled goes first and the order total second; InvoiceMoney3 and the data set
// versions keep the same argument order, so list and object agree.
double TJxcPurchase::PaymentMoney3() const
{
    return TNumberStateUtils::GetOpenMoney(PaidMoney, GoodsMoney);
}

double TJxcPurchase::StockInQty3() const
{
    return TJxcDecimal::Sub(GoodsQty, StockInQty);
}

double TJxcPurchase::InvoiceMoney3() const
{
    return TNumberStateUtils::GetOpenMoney(InvoicedMoney, GoodsMoney);
}

bool TJxcPurchase::LoadFromDB_ByPurchaseID(int APurchaseID)
{
    return TJxcTable::LoadRow(*this,
        QStringLiteral("select * from t_JXC_Purchase where PurchaseID=:PurchaseID"),
        QStringLiteral("PurchaseID"), APurchaseID);
}

bool TJxcPurchase::DB_Insert() const
{
    return TJxcTable::InsertRow(*this, purchase_d::PurchaseTable) && !AnyDB().LastExecutionFailed();
}

// Writes quantity and state in one update, so no reader sees the new quantity beside the old
// state. Set both members beforehand; StockInDateTime is not touched.
bool TJxcPurchase::DB_Update_StockInQtyAndState() const
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("StockInQty"), TJxcDecimal::ToVariant(StockInQty));
    db.AddInParam(QStringLiteral("StockInState"), StockInState);
    return db.DoUpdate(purchase_d::PurchaseTable, QStringLiteral("PurchaseID"), PurchaseID)
        && !db.LastExecutionFailed();
}

// --- TJxcPurchaseInvoice ---

QString TJxcPurchaseInvoice::InvoiceIDString() const
{
    return TJxcPurchaseInvoiceUtils::MakeInvoiceIDString(InvoiceID, CreationDateTime);
}

// Unlike orders and their lines, an invoice gets its InvoiceID during the insert, drawn from the
// invoice key source. That is why this method is not const; a returned key of 0 or less counts as
// failure.
bool TJxcPurchaseInvoice::DB_Insert()
{
    return TJxcTable::InsertRow_NewKey<TEntity_Jxc_PurchaseInvoice>(
               *this, &TEntity_Jxc_PurchaseInvoice::InvoiceID, TJxcKeySources::PurchaseInvoiceID)
        > 0;
}

// --- TJxcPurchaseInvoiceDB, TJxcPurchaseInvoiceUtils (the rest of them) ---

double TJxcPurchaseInvoiceDB::GetInvoiceMoney_ByPurchaseID(int APurchaseID, bool& AOk)
{
    AOk = true;
    if (APurchaseID <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select sum(InvoiceMoney) from t_Jxc_Purchase_Invoice"));
    db.AddWhereParam(QStringLiteral("PurchaseID"), APurchaseID);
    const QVariant v = db.DoSelect_Scalar(QString(), AOk);
    return AOk ? TJxcDecimal::FromScaled(TJxcDecimal::ScaledOf(v)) : 0;
}

TDateTime TJxcPurchaseInvoiceDB::GetMaxBusinessDateTime_ByPurchaseID(int APurchaseID)
{
    if (APurchaseID <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral(
        "select max(BusinessDateTime) Max1,max(CreationDateTime) Max2 from t_Jxc_Purchase_Invoice"));
    db.AddWhereParam(QStringLiteral("PurchaseID"), APurchaseID);
    QVariant business, creation;
    db.DoSelect_ScalarVariant(business, creation);
    const TDateTime b = purchase_d::DateOf(business);
    // The business date wins whenever there is one, even if the latest creation date is later.
    // Creation dates count just when none of the order's invoices has a business date; with no
    // invoices the result is 0.
    return b > 0 ? b : purchase_d::DateOf(creation);
}

// The text is returned even when the data set lacks the calculated field and nothing could be
// stored.
QString TJxcPurchaseInvoiceUtils::Calc_InvoiceIDString(TDataSet& ADataSet)
{
    const QString text = MakeInvoiceIDString(
        purchase_d::FieldInt(ADataSet, "InvoiceID"), purchase_d::FieldDate(ADataSet, "CreationDateTime"));
    purchase_d::SetText(ADataSet, "Calc_InvoiceIDString", text);
    return text;
}

// Carries a change of supplier over to the invoices of the order, all rows with that PurchaseID at
// once. The reference is cut to 50 characters before it is stored, and an id of 0 or less is
// refused.
bool TJxcPurchaseInvoiceUtils::DB_UpdateFriendID_ByPurchaseID(
    int ANewFriendID, const QString& ANewFriendRef, int AWherePurchaseID)
{
    if (AWherePurchaseID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("FriendID"), ANewFriendID);
    db.AddInParam(QStringLiteral("FriendRef"), ANewFriendRef.left(50));
    return db.DoUpdate(purchase_d::InvoiceTable, QStringLiteral("PurchaseID"), AWherePurchaseID)
        && !db.LastExecutionFailed();
}

// --- TJxcPurchaseDB (the rest of it) ---

TDateTime TJxcPurchaseDB::GetCreationDateTime(int APurchaseID)
{
    return AnyDB().DoSelect_ScalarDateTime(QStringLiteral("select CreationDateTime from t_Jxc_Purchase"),
        QStringLiteral("PurchaseID"), APurchaseID);
}

// Takes FriendID from the order and the name from the friend list in memory, so a renamed supplier
// shows the name in that list rather than the FriendName stored on the order. Empty when the order
// has no supplier or the list lacks it.
QString TJxcPurchaseDB::GetFriendName_ByPurchaseID(int APurchaseID)
{
    const int id = AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select FriendID from t_Jxc_Purchase"), QStringLiteral("PurchaseID"), APurchaseID);
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = id > 0 && friends ? friends->Find_ByFriendID(id) : nullptr;
    return f ? f->FriendName : QString();
}

bool TJxcPurchaseDB::Update_StockInQty(int APurchaseID, double AStockInQty)
{
    return purchase_d::UpdateMoney(QStringLiteral("StockInQty"), APurchaseID, AStockInQty);
}

bool TJxcPurchaseDB::Update_InvoiceMoney(int APurchaseID, double ANewInvoicedMoney)
{
    return purchase_d::UpdateMoney(QStringLiteral("InvoicedMoney"), APurchaseID, ANewInvoicedMoney);
}

bool TJxcPurchaseDB::Update_PaymentState(
    int APurchaseID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime)
{
    return purchase_d::UpdateState(
        APurchaseID, "PaymentState", "PaymentDateTime", ANumberState, AMaxBusinessDateTime);
}

bool TJxcPurchaseDB::Update_StockInState(
    int APurchaseID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime)
{
    return purchase_d::UpdateState(
        APurchaseID, "StockInState", "StockInDateTime", ANumberState, AMaxBusinessDateTime);
}

bool TJxcPurchaseDB::Update_InvoiceState(
    int APurchaseID, TNumberState ANumberState, TDateTime AMaxBusinessDateTime)
{
    return purchase_d::UpdateState(
        APurchaseID, "InvoiceState", "InvoiceDateTime", ANumberState, AMaxBusinessDateTime);
}

int TJxcPurchaseDB::GetRecordCount()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.GetRecordCount_ByTableName(purchase_d::PurchaseTable, 0);
}

void TJxcPurchaseDB::GetTransactionModes(TStrings& AStrings)
{
    TJxcTable::GetDistinctValues(purchase_d::PurchaseTable, QStringLiteral("TransactionMode"), AStrings);
}

void TJxcPurchaseDB::GetLogisticsNames(TStrings& AStrings)
{
    TJxcTable::GetDistinctValues(purchase_d::PurchaseTable, QStringLiteral("LogisticsName"), AStrings);
}

// Lists the suppliers of the latest orders, newest order first, each once. Rows with suppliers 7,
// 7, 0, 3, 5 and a count of 2 give 7 and 3.
QList<int> TJxcPurchaseDB::GetRecentPurchaseFriendIDs(int ARecentCount)
{
    QList<int> result;
    if (ARecentCount <= 0)
        return result;
    const TApp* app = App();
    // Dates count in days with the time as the fraction, so truncating gives midnight and "today -
    // 30" starts the range at a full day: 45000.6 becomes 45000 and the limit 44970.
    const TDateTime today = std::trunc(app ? app->CurrentDateTime() : dtv::Now());
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select  FriendID,PurchaseID from t_Jxc_Purchase where "
                                 "CreationDateTime>=:SS order by PurchaseID desc"));
    db.AddWhereParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(today - 30)));
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet();
    if (!ds || !ds->Active())
        return result;
    QSet<int> seen;
    // The limit is tested against the suppliers collected, not the rows read, so repeated orders
    // from one supplier do not use it up. Fields(0) relies on FriendID being the first column of
    // the select.
    for (ds->First(); !ds->Eof() && result.size() < ARecentCount; ds->Next()) {
        const int id = ds->Fields(0)->AsInteger();
        if (id == 0 || seen.contains(id))
            continue;
        seen.insert(id);
        result.append(id);
    }
    return result;
}

// Returns true when the supplier may be changed. An order not yet saved, or one without payment
// records, passes without a question; otherwise the user must answer Yes, and No is the default
// button.
bool TJxcPurchaseDB::CheckAllowChangeFriend(int APurchaseID, QWidget* AHandle)
{
    if (APurchaseID < 1)
        return true;
    const int payments = TJxcAccountChangeDB::GetRecordCount_ByPurchaseID(APurchaseID);
    if (payments <= 0)
        return true;
    const QString text = QStringList {QStringLiteral("本单供应商已经执行过%1次付款记录。").arg(payments),
        QString(), QStringLiteral("真的要更换供应商吗？"), QString()}
                             .join(QStringLiteral("\r\n"));
    return Ui().MessageBoxFor(AHandle, text, QStringLiteral("更换供应商"),
               MsgFlags::YesNo | MsgFlags::IconWarning | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes;
}

// --- TJxcPurchaseUtils (the rest of it) ---

bool TJxcPurchaseUtils::DB_UpdatePaidMoney_Total(int APurchaseID, double ATotalPaidMoney)
{
    return purchase_d::UpdateMoney(QStringLiteral("PaidMoney"), APurchaseID, ATotalPaidMoney);
}

// Reloads the order and adds the single amount to its stored PaidMoney: 300 paid plus 50 gives
// 350, and a negative amount lowers it. Each call adds again, so call it once per payment; the
// payment state is left for the caller to update.
bool TJxcPurchaseUtils::DB_UpdatePaidMoney_AddMoney(int APurchaseID, double ASingleMoney)
{
    if (APurchaseID == 0)
        return false;
    TJxcPurchase order;
    if (!order.LoadFromDB_ByPurchaseID(APurchaseID))
        return false;
    return DB_UpdatePaidMoney_Total(APurchaseID, TJxcDecimal::Add(order.PaidMoney, ASingleMoney));
}

bool TJxcPurchaseUtils::DB_UpdatePaymentState(int APurchaseID, TNumberState ANumberState)
{
    return purchase_d::UpdateStateOnly(APurchaseID, "PaymentState", ANumberState);
}

bool TJxcPurchaseUtils::DB_UpdateStockInState(int APurchaseID, TNumberState ANumberState)
{
    return purchase_d::UpdateStateOnly(APurchaseID, "StockInState", ANumberState);
}

// --- lines on the database ---

int TJxcPurchaseDetailDB::GetNextDetailID()
{
    return TJxcKeySources::GetNextID(TJxcKeySources::PurchaseDetailID);
}

// Sets the received total of the line, it does not add to it; the caller passes the old quantity
// plus the new delivery.
bool TJxcPurchaseDetailDB::Update_StockInQty(int ADetailID, double ANewQty)
{
    return TJxcTable::UpdateColumn(purchase_d::DetailTable, QStringLiteral("DetailID"), ADetailID,
               QStringLiteral("StockInQty"), TJxcDecimal::ToVariant(ANewQty))
        && !AnyDB().LastExecutionFailed();
}

int TJxcPurchaseDetailDB::GetLastDetailID_ByGoodsID(int AGoodsID)
{
    return AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select max(DetailID) from t_jxc_Purchase_Detail where GoodsID=:GoodsID"),
        QStringLiteral("GoodsID"), AGoodsID);
}

bool TJxcPurchaseDetailProcedure::DB_DeleteRecords_ByPurchaseID(int APurchaseID)
{
    return TJxcTable::DeleteByKey(purchase_d::DetailTable, QStringLiteral("PurchaseID"), APurchaseID)
        && !AnyDB().LastExecutionFailed();
}

// --- data sets ---

void TJxcPurchaseDataSet::Calc_PurchaseIDString(TDataSet& ADataSet)
{
    purchase_d::SetText(ADataSet, "Calc_PurchaseIDString", MakePurchaseIDString(ADataSet));
}

// The state text comes from the stored PaymentState, whereas the three amounts (total, paid, open)
// come from the money columns. The text is therefore not recalculated when just PaidMoney changes.
void TJxcPurchaseDataSet::Calc_PaymentState(TDataSet& ADataSet, bool ATrim)
{
    const qint64 goodsMoney = purchase_d::FieldScaled(ADataSet, "GoodsMoney");
    const qint64 paid = purchase_d::FieldScaled(ADataSet, "PaidMoney");
    purchase_d::SetText(ADataSet, "Calc_PaymentStateString",
        purchase_d::Trimmed(
            TNumberStateUtils::GetPaymentStateString(purchase_d::FieldInt(ADataSet, "PaymentState")), ATrim));
    purchase_d::SetMoney(ADataSet, "Calc_PaymentMoney1", goodsMoney);
    purchase_d::SetMoney(ADataSet, "Calc_PaymentMoney2", paid);
    purchase_d::SetMoney(
        ADataSet, "Calc_PaymentMoney3", TNumberStateUtils::GetOpenMoneyScaled(paid, goodsMoney));
}

void TJxcPurchaseDataSet::Calc_StockInState(TDataSet& ADataSet, bool ATrim)
{
    const double goodsQty = purchase_d::FieldFloat(ADataSet, "GoodsQty");
    const double stockIn = purchase_d::FieldFloat(ADataSet, "StockInQty");
    purchase_d::SetText(ADataSet, "Calc_StockInStateString",
        purchase_d::Trimmed(
            TNumberStateUtils::GetStockInStateString(purchase_d::FieldInt(ADataSet, "StockInState")), ATrim));
    purchase_d::SetFloat(ADataSet, "Calc_StockInQty1", goodsQty);
    purchase_d::SetFloat(ADataSet, "Calc_StockInQty2", stockIn);
    // Stays signed: 10 ordered and 12 received shows -2.
    purchase_d::SetFloat(ADataSet, "Calc_StockInQty3", TJxcDecimal::Sub(goodsQty, stockIn));
}

// Fills the payment, stock-in and invoice columns in one go, with the date added to each state
// text.
void TJxcPurchaseDataSet::Calc_3States(TDataSet& ADataSet, bool ATrim, bool AShowNoInvoiceRequired)
{
    // These two calls must come first, because the dates below are appended to the texts they
    // write. As they rewrite the texts each time, calling this method again does not append a date
    // twice.
    Calc_PaymentState(ADataSet, ATrim);
    Calc_StockInState(ADataSet, ATrim);
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_PaymentStateString")))
        f->SetAsString(
            purchase_d::WithDate(f->AsString(), purchase_d::FieldDate(ADataSet, "PaymentDateTime")));
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_StockInStateString")))
        f->SetAsString(
            purchase_d::WithDate(f->AsString(), purchase_d::FieldDate(ADataSet, "StockInDateTime")));
    qint64 invoice1 = purchase_d::FieldScaled(ADataSet, "GoodsMoney");
    qint64 invoice2 = purchase_d::FieldScaled(ADataSet, "InvoicedMoney");
    QString text = purchase_d::WithDate(
        purchase_d::Trimmed(
            TNumberStateUtils::GetPurchaseInvoiceStateString(purchase_d::FieldInt(ADataSet, "InvoiceState")),
            ATrim),
        purchase_d::FieldDate(ADataSet, "InvoiceDateTime"));
    // The "no invoice required" text applies just while nothing has been invoiced; as soon as
    // InvoicedMoney is not 0, the real state and amounts show in spite of the flag.
    if (AShowNoInvoiceRequired && invoice2 == 0
        && purchase_d::FieldInt(ADataSet, "IsNoInvoiceRequired") != 0) {
        text = QStringLiteral("√不需要发票");
        // Clearing both amounts before the open amount is worked out below keeps an order that
        // needs no invoice from showing its goods money as still to be invoiced.
        invoice1 = 0;
        invoice2 = 0;
    }
    purchase_d::SetText(ADataSet, "Calc_InvoiceStateString", text);
    purchase_d::SetMoney(ADataSet, "Calc_InvoiceMoney1", invoice1);
    purchase_d::SetMoney(ADataSet, "Calc_InvoiceMoney2", invoice2);
    purchase_d::SetMoney(
        ADataSet, "Calc_InvoiceMoney3", TNumberStateUtils::GetOpenMoneyScaled(invoice2, invoice1));
}

bool TJxcPurchaseDataSet::GetAddressRecord(const TDataSet& ADataSet, TAddressRecord& AAddressRecord)
{
    return TJxcDataSet::GetAddressRecord(ADataSet, AAddressRecord);
}

// Copies a picked address into the record; the company name becomes the order's FriendName.
// FriendID is not changed, so the supplier link stays as it was.
void TJxcPurchaseDataSet::SetAddressRecord(TDataSet& ADataSet, const TAddressRecord& AAddressRecord)
{
    purchase_d::SetText(ADataSet, "ContactName", AAddressRecord.Name());
    purchase_d::SetText(ADataSet, "Address", AAddressRecord.DetailedAddress());
    purchase_d::SetText(ADataSet, "PhoneNumbers", AAddressRecord.PhoneMobileNo());
    purchase_d::SetText(ADataSet, "FriendName", AAddressRecord.CompanyName());
    purchase_d::SetText(ADataSet, "PostCode", AAddressRecord.PostCode());
}

void TJxcPurchaseDetailDataSet::Calc_StockInQty3(TDataSet& ADataSet)
{
    purchase_d::SetFloat(ADataSet, "Calc_StockInQty3",
        TJxcDecimal::Sub(
            purchase_d::FieldFloat(ADataSet, "Qty"), purchase_d::FieldFloat(ADataSet, "StockInQty")));
}

void TJxcPurchaseInvoiceDataSet::Calc_InvoiceIDString(TDataSet& ADataSet)
{
    TJxcPurchaseInvoiceUtils::Calc_InvoiceIDString(ADataSet);
}

// --- TJxcPurchaseLogText ---

QString TJxcPurchaseLogText::GetPurchaseLogText_ByPurchase(const TJxcPurchase& P)
{
    QString friendNo;
    const TJxcFriendList* friends = JxcFriendList();
    if (const TJxcFriend* f = friends ? friends->Find_ByFriendID(P.FriendID) : nullptr)
        friendNo = TJxcFriendUtils::MakeFriendIDString(f->FriendID, f->FriendKind);
    return QStringList {P.PurchaseIDString(), friendNo, P.FriendName, P.ContactName, P.Address,
        P.PhoneNumbers, dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), P.CreationDateTime),
        purchase_d::FormatG(P.GoodsQty), TJxcDecimal::Text2(P.GoodsMoney),
        QStringLiteral("商品摘要：") + P.GoodsText}
        .join(QStringLiteral("，"));
}

QString TJxcPurchaseLogText::GetPurchaseLogText_FromDataSet(const TDataSet& ADataSet)
{
    // Accepts a record that is still being inserted, so a new order can be logged before it is
    // posted; without any record the text is empty.
    if (!TDataSetHelper::HasRecordOrInserting(ADataSet))
        return QString();
    TJxcPurchase p;
    p.ReadFromDataSet(ADataSet);
    return GetPurchaseLogText_ByPurchase(p);
}

// Reads the order afresh, so the text shows what is stored and not unsaved edits. An invalid id or
// an order that cannot be loaded gives an empty text.
QString TJxcPurchaseLogText::GetPurchaseLogText_FromDB(int APurchaseID)
{
    if (APurchaseID <= 0)
        return QString();
    TJxcPurchase p;
    if (!p.LoadFromDB_ByPurchaseID(APurchaseID))
        return QString();
    return GetPurchaseLogText_ByPurchase(p);
}
