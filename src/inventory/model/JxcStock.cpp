/*
 * Stores shipment, receipt and ledger rows, reads them back, and reads goods balances under a row
 * lock. The helpers in jxcstock_detail take table and field names, so the stock-out and stock-in
 * classes are thin pairs over the same bodies. A ledger insert gets the balance before the
 * movement from its caller and stores it with the balance after; it does not change t_Jxc_Goods,
 * so the caller locks, reads and writes the balance around it in one transaction. Overloads
 * without a database object run on AnyDB(), so a transaction on another connection has to use the
 * TAnyDB& forms.
 */
#include "inventory/model/JxcStock.h"

#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/EntityLoader.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcTable.h"

#include <cmath>

namespace jxcstock_detail {

const QString OutTable = QStringLiteral("t_Jxc_Stock_Out");
const QString InTable = QStringLiteral("t_Jxc_Stock_In");
const QString ChangeTable = QStringLiteral("t_Jxc_Stock_Change");

// Stock-in keys are also looked for in the ledger, like stock-out keys.
const TJxcKeySource InID {"t_Jxc_Stock_In", "InID", "t_Jxc_Stock_Change"};

// A TVarDateTime is unpacked as it is, and any other valid value is read as a number of days. An
// invalid variant gives 0, which EventDate takes for "no date".
TDateTime DateOf(const QVariant& AValue)
{
    if (AValue.metaType() == QMetaType::fromType<TVarDateTime>())
        return AValue.value<TVarDateTime>().Value;
    return AValue.isValid() ? AValue.toDouble() : 0;
}

// T is deduced from the row and from the key member alike, so callers cast their row to its entity
// base to make the two agree. The new key is written into the row only when it is above 0; callers
// test the returned key the same way.
template <class T>
[[nodiscard]] int InsertNewKey(TAnyDB& ADB, T& ARow, int T::*AKey, const TJxcKeySource& ASource)
{
    ADB.ClearSqlTextAndParams();
    ADB.AddInParams_FromEntify(TRttiInstance(ARow), QStringLiteral("all"));
    const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(ADB, QLatin1String(ASource.Table),
        QLatin1String(ASource.KeyField), QLatin1String(ASource.OtherTables));
    if (key > 0)
        ARow.*AKey = key;
    return key;
}

// BusinessDateTime when above 0, else CreationDateTime; 0 when no row.
TDateTime EventDate(const QString& ATable, const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select BusinessDateTime, CreationDateTime from %1").arg(ATable));
    db.AddWhereParam(AKeyField, AKey);
    QVariant business, creation;
    if (!db.DoSelect_ScalarVariant(business, creation))
        return 0;
    // A business date of 0 counts as not entered: business 0 with creation 45000.5 gives 45000.5.
    const TDateTime b = DateOf(business);
    return b > 0 ? b : DateOf(creation);
}

// The larger of the event count and the largest sequence number, plus 1.
int NextTimes(
    TAnyDB& ADB, const QString& ATable, const QString& ATimesField, const QString& ADocKey, int ADocID)
{
    // 0 is the error value, because the first event of a document gets 1. MoveSteps refuses to
    // insert an event with it.
    if (ADocID <= 0)
        return 0;
    ADB.ClearSqlTextAndParams();
    ADB.AddSqlText(QStringLiteral("select count(*), Max(%1) from %2").arg(ATimesField, ATable));
    ADB.AddWhereParam(ADocKey, ADocID);
    QVariant counted, largest;
    // A query that ran but gave no value goes on as "no events yet". A failed one has to stop
    // here, or the numbering would start again at 1.
    if (!ADB.DoSelect_ScalarVariant(counted, largest) && ADB.LastExecutionFailed())
        return 0;
    const int count = counted.toInt();
    const int max = largest.isValid() ? largest.toInt() : 0;
    // Taking the larger of both keeps the number free when rows were deleted or numbers repeat: 3
    // events with a largest number of 5 give 6, and 3 events with a largest number of 2 give 4.
    return qMax(count, max) + 1;
}

// The document's key selects the rows, not the record's own key, so one call changes the friend on
// all stock records of that order. A key of 0 or less is refused before any statement is built,
// and the reference is cut to 50 characters.
[[nodiscard]] bool UpdateFriend(
    const QString& ATable, const QString& ADocKey, int ADocID, int AFriendID, const QString& ARef)
{
    if (ADocID <= 0)
        return false;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(QStringLiteral("FriendID"), AFriendID);
    db.AddInParam(QStringLiteral("FriendRef"), ARef.left(50));
    return db.DoUpdate(ATable, ADocKey, ADocID);
}

// AField goes into the statement as the column's name and again as the parameter's name, so it has
// to be a fixed name from the code and not typed text.
int LedgerCount(const QString& AField, int AKey)
{
    if (AKey <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_ScalarInt(
        QStringLiteral("select count(*) from t_jxc_Stock_Change where %1=:%1").arg(AField), AField, AKey);
}

// Holds what sales and purchase rows fill alike. The document keys stay with the callers, because
// DocID means SalesID for one and PurchaseID for the other.
void CopyLine(TJxcStockChange& ARow, const TJxcStockDetailLine& ALine)
{
    ARow.RowNo = ALine.RowNo;
    TJxcGoodsSnapshot::Copy(ARow, ALine);
    ARow.Remark = ALine.Remark.left(50);
}

// Writes the text AMake builds into AField1, or into AField2 when the dataset lacks the first.
// Without a target field, a key field or a current record nothing is set. The business date counts
// only above 3: a value of 2 falls back to the creation date, and with neither field present the
// date passed on is 0.
void CalcIDString(TDataSet& ADataSet, const QString& AKeyField, const QString& AField1,
    const QString& AField2, QString (*AMake)(int, TDateTime))
{
    TField* calc = ADataSet.FindField(AField1);
    if (!calc)
        calc = ADataSet.FindField(AField2);
    const TField* key = ADataSet.FindField(AKeyField);
    if (!calc || !key || !TDataSetHelper::HasRecordOrInserting(ADataSet))
        return;
    const TField* business = ADataSet.FindField(QStringLiteral("BusinessDateTime"));
    const TField* creation = ADataSet.FindField(QStringLiteral("CreationDateTime"));
    const TDateTime b = business ? business->AsDateTime() : 0;
    calc->SetAsString(AMake(key->AsInteger(), b > 3 ? b : (creation ? creation->AsDateTime() : 0)));
}

void CalcTimes(TDataSet& ADataSet, const QString& ASource, const QString& ATarget)
{
    TField* calc = ADataSet.FindField(ATarget);
    const TField* times = ADataSet.FindField(ASource);
    if (calc && times)
        calc->SetAsInteger(times->AsInteger() + 1);
}

// The next ledger key of this transaction first when one is known.
[[nodiscard]] bool InsertLedgerRow(TAnyDB& ADB, TJxcStockChange& ARow, int* ALastChangeID)
{
    // A run's first row reads the next key by the rule once; the insert
    // still falls back to the rule if another workstation took it.
    const int hint = ALastChangeID && *ALastChangeID > 0
        ? *ALastChangeID + 1
        : (ALastChangeID ? TJxcKeySources::GetNextID(ADB, TJxcKeySources::StockChangeID) : 0);
    // With *ALastChangeID at 120 the row tries key 121; at 0 the next key is read from the table
    // first. Without a pointer the hint is 0 and the plain insert finds the key itself.
    const bool ok = hint > 0 ? ARow.DB_Insert(ADB, hint) : ARow.DB_Insert(ADB);
    // The stored ChangeID is carried on rather than the hint, because the fallback may have given
    // another key. The next row then continues from the key really in use.
    if (ok && ALastChangeID)
        *ALastChangeID = ARow.ChangeID;
    return ok;
}

} // namespace jxcstock_detail

namespace d_stock = jxcstock_detail;

// --- stock-out and stock-in records ---

bool TJxcStockOut::DB_Insert()
{
    return DB_Insert(AnyDB());
}

bool TJxcStockOut::DB_Insert(TAnyDB& ADB)
{
    return d_stock::InsertNewKey(ADB, static_cast<TEntity_Jxc_StockOut&>(*this), &TEntity_Jxc_StockOut::OutID,
               TJxcKeySources::OutID)
        > 0;
}

bool TJxcStockOut::LoadFromDB_ByOutID(int AOutID)
{
    return TJxcTable::LoadRow(*this, d_stock::OutTable, QStringLiteral("OutID"), AOutID);
}

QString TJxcStockOut::OutIDString() const
{
    return TJxcStockOutUtils::MakeStockOutIDString(OutID, BusinessDateTime);
}

bool TJxcStockIn::DB_Insert()
{
    return DB_Insert(AnyDB());
}

bool TJxcStockIn::DB_Insert(TAnyDB& ADB)
{
    return d_stock::InsertNewKey(
               ADB, static_cast<TEntity_Jxc_StockIn&>(*this), &TEntity_Jxc_StockIn::InID, d_stock::InID)
        > 0;
}

bool TJxcStockIn::LoadFromDB_ByInID(int AInID)
{
    return TJxcTable::LoadRow(*this, d_stock::InTable, QStringLiteral("InID"), AInID);
}

QString TJxcStockIn::InIDString() const
{
    return TJxcStockInUtils::MakeStockInIDString(InID, BusinessDateTime);
}

int TJxcStockOutDB::GetNextOutTimes_BySalesID(int ASalesID)
{
    return GetNextOutTimes_BySalesID(AnyDB(), ASalesID);
}

// The number is read and not reserved, so two callers can get the same one unless they hold a
// common lock. MoveSteps locks the sales order's row before it asks.
int TJxcStockOutDB::GetNextOutTimes_BySalesID(TAnyDB& ADB, int ASalesID)
{
    return d_stock::NextTimes(
        ADB, d_stock::OutTable, QStringLiteral("OutTimes"), QStringLiteral("SalesID"), ASalesID);
}

TDateTime TJxcStockOutDB::GetBusinessDateTime_ByOutID(int AOutID)
{
    return d_stock::EventDate(d_stock::OutTable, QStringLiteral("OutID"), AOutID);
}

int TJxcStockOutDB::GetSalesID_ByStockOutID(int AOutID)
{
    if (AOutID <= 0)
        return 0;
    AnyDB().ClearSqlTextAndParams();
    return AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select SalesID from t_Jxc_Stock_Out"), QStringLiteral("OutID"), AOutID);
}

bool TJxcStockOutDB::UpdateFriendID_BySalesID(
    int ANewFriendID, const QString& ANewFriendRef, int AWhereSalesID)
{
    return d_stock::UpdateFriend(
        d_stock::OutTable, QStringLiteral("SalesID"), AWhereSalesID, ANewFriendID, ANewFriendRef);
}

int TJxcStockInDB::GetNextInID()
{
    return TJxcKeySources::GetNextID(d_stock::InID);
}

int TJxcStockInDB::GetNextInTimes_ByPurchaseID(int APurchaseID)
{
    return GetNextInTimes_ByPurchaseID(AnyDB(), APurchaseID);
}

int TJxcStockInDB::GetNextInTimes_ByPurchaseID(TAnyDB& ADB, int APurchaseID)
{
    return d_stock::NextTimes(
        ADB, d_stock::InTable, QStringLiteral("InTimes"), QStringLiteral("PurchaseID"), APurchaseID);
}

// The date is read from the table and falls back to the creation date, while InIDString takes the
// loaded row's BusinessDateTime as it stands.
QString TJxcStockInDB::GetStockInIDString_ByInID(int AInID)
{
    return TJxcStockInUtils::MakeStockInIDString(AInID, GetBusinessDateTime_ByInID(AInID));
}

TDateTime TJxcStockInDB::GetBusinessDateTime_ByInID(int AInID)
{
    return d_stock::EventDate(d_stock::InTable, QStringLiteral("InID"), AInID);
}

int TJxcStockInDB::GetPurchaseID_ByStockInID(int AInID)
{
    if (AInID <= 0)
        return 0;
    AnyDB().ClearSqlTextAndParams();
    return AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select PurchaseID from t_Jxc_Stock_In"), QStringLiteral("InID"), AInID);
}

bool TJxcStockInDB::UpdateFriendID_ByPurchaseID(
    int ANewFriendID, const QString& ANewFriendRef, int AWherePurchaseID)
{
    return d_stock::UpdateFriend(
        d_stock::InTable, QStringLiteral("PurchaseID"), AWherePurchaseID, ANewFriendID, ANewFriendRef);
}

void TJxcStockOutDataSet::Calc_StockOutIDString(TDataSet& ADataSet)
{
    d_stock::CalcIDString(ADataSet, QStringLiteral("OutID"), QStringLiteral("Calc_StockOutIDString"),
        QStringLiteral("Calc_OutIDString"), &TJxcStockOutUtils::MakeStockOutIDString);
}

void TJxcStockOutDataSet::Calc_OutTimes(TDataSet& ADataSet)
{
    d_stock::CalcTimes(ADataSet, QStringLiteral("OutTimes"), QStringLiteral("Calc_OutTimes"));
}

void TJxcStockInDataSet::Calc_StockInIDString(TDataSet& ADataSet)
{
    d_stock::CalcIDString(ADataSet, QStringLiteral("InID"), QStringLiteral("Calc_StockInIDString"),
        QStringLiteral("Calc_InIDString"), &TJxcStockInUtils::MakeStockInIDString);
}

void TJxcStockInDataSet::Calc_InTimes(TDataSet& ADataSet)
{
    d_stock::CalcTimes(ADataSet, QStringLiteral("InTimes"), QStringLiteral("Calc_InTimes"));
}

// --- ledger rows ---

bool TJxcStockChange::DB_Insert()
{
    return DB_Insert(AnyDB());
}

bool TJxcStockChange::DB_Insert(TAnyDB& ADB)
{
    return d_stock::InsertNewKey(ADB, static_cast<TEntity_Jxc_StockChange&>(*this),
               &TEntity_Jxc_StockChange::ChangeID, TJxcKeySources::StockChangeID)
        > 0;
}

// Spares a key lookup per row when the caller knows the likely next key. The hint is a guess and
// not a reservation, so read ChangeID after success to learn which key was stored.
bool TJxcStockChange::DB_Insert(TAnyDB& ADB, int AKeyHint)
{
    if (AKeyHint > 0) {
        // The key has to be in the row before EntityValues reads it, since the values are handed
        // over by position and matched to the columns by index.
        ChangeID = AKeyHint;
        // By position: a movement stores a ledger row per line.
        QVariantList values;
        const QStringList& columns = TDataParameters::EntityValues(
            TRttiInstance(static_cast<TEntity_Jxc_StockChange&>(*this)), QStringLiteral("all"), values);
        if (ADB.DoInsertValues(d_stock::ChangeTable, columns, values))
            return true;
        // Clearing the key keeps a row that was not stored from looking stored. A duplicate key
        // goes on to the insert that finds its own key; another error returns at once, as a new
        // key would not cure it.
        ChangeID = 0;
        if (!TAnyDBKeys::IsDuplicateKeyMessage(ADB.LastExceptionMessage))
            return false;
    }
    return DB_Insert(ADB);
}

bool TJxcStockChange::Load_ByID(int AChangeID)
{
    return TJxcTable::LoadRow(*this, d_stock::ChangeTable, QStringLiteral("ChangeID"), AChangeID);
}

// True means the query ran, even when it found no rows. Because rows are appended, loading the
// same key twice without Clear doubles what SumOutQty_BySalesDetailID returns.
bool TJxcStockChangeList::LoadWhere(const QString& AKeyField, int AKey)
{
    if (AKey <= 0)
        return false;
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(
        QStringLiteral("select * from t_Jxc_Stock_Change where %1=:%1 order by ChangeID").arg(AKeyField),
        AKeyField, AKey);
    if (!ds || !ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto row = std::make_unique<TJxcStockChange>();
        row->ReadFromDataSet(*ds);
        FItems.push_back(std::move(row));
    }
    return true;
}

bool TJxcStockChangeList::LoadRecords_BySalesID(int ASalesID)
{
    return LoadWhere(QStringLiteral("SalesID"), ASalesID);
}

bool TJxcStockChangeList::LoadRecords_ByStockOutID(int AStockOutID)
{
    return LoadWhere(QStringLiteral("OutID"), AStockOutID);
}

bool TJxcStockChangeList::LoadRecords_ByStockInID(int AStockInID)
{
    return LoadWhere(QStringLiteral("InID"), AStockInID);
}

// Gives the first match in list order, which after a single load is the one with the smallest
// ChangeID. The list keeps ownership, so the pointer is dead after Clear.
TJxcStockChange* TJxcStockChangeList::Find_BySalesDetailID(int ASalesDetailID) const
{
    for (const auto& row : FItems) {
        if (row->SalesDetailID == ASalesDetailID)
            return row.get();
    }
    return nullptr;
}

TJxcStockChange* TJxcStockChangeList::Find_ByPurchaseDetailID(int APurchaseDetailID) const
{
    for (const auto& row : FItems) {
        if (row->PurchaseDetailID == APurchaseDetailID)
            return row.get();
    }
    return nullptr;
}

// This is the quantity of one ledger row and not the line's total: with rows of 3 and 2 for the
// same sales line it gives 3, while SumOutQty_BySalesDetailID gives 5.
double TJxcStockChangeList::GetOutQty_BySalesDetailID(int ASalesDetailID) const
{
    const TJxcStockChange* row = Find_BySalesDetailID(ASalesDetailID);
    return row ? row->OutQty : 0;
}

double TJxcStockChangeList::GetInQty_ByPurchaseDetailID(int APurchaseDetailID) const
{
    const TJxcStockChange* row = Find_ByPurchaseDetailID(APurchaseDetailID);
    return row ? row->InQty : 0;
}

double TJxcStockChangeList::SumOutQty_BySalesDetailID(int ASalesDetailID) const
{
    if (ASalesDetailID <= 0)
        return 0;
    double sum = 0;
    for (const auto& row : FItems) {
        if (row->SalesDetailID == ASalesDetailID)
            sum += row->OutQty;
    }
    // Summing doubles leaves binary remainders, so 0.1 + 0.2 is brought back to 0.3 before anyone
    // compares it.
    return TJxcStockBalance::RoundQty(sum);
}

int TJxcStockChangeDB::GetRecordCount_BySalesDetailID(int ASalesDetailID)
{
    return d_stock::LedgerCount(QStringLiteral("SalesDetailID"), ASalesDetailID);
}

int TJxcStockChangeDB::GetRecordCount_ByPurchaseDetailID(int APurchaseDetailID)
{
    return d_stock::LedgerCount(QStringLiteral("PurchaseDetailID"), APurchaseDetailID);
}

int TJxcStockChangeDB::GetRecordCount_ByProductionDetailID(int AProductionDetailID)
{
    return d_stock::LedgerCount(QStringLiteral("ProductionDetailID"), AProductionDetailID);
}

bool TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(
    int AStockOutID, const TJxcStockDetailLine* ASalesDetail, double AOutQty, double AOldGoodsQty)
{
    return InsertRecord_ForSalesDetailStockOut(AnyDB(), AStockOutID, ASalesDetail, AOutQty, AOldGoodsQty);
}

bool TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(TAnyDB& ADB, int AStockOutID,
    const TJxcStockDetailLine* ASalesDetail, double AOutQty, double AOldGoodsQty, int* ALastChangeID)
{
    // A quantity of 0 is refused as an error, so the movement code skips such lines before it
    // calls. A negative one is accepted and raises the balance: 10 with an OutQty of -2 gives a
    // Qty1 of 12.
    if (AStockOutID <= 0 || !ASalesDetail || AOutQty == 0)
        return false;
    TJxcStockChange row;
    TJxcTable::Stamp(row);
    row.SetStockChangeActionT(saSalesOut);
    row.OutID = AStockOutID;
    row.SalesID = ASalesDetail->DocID;
    row.SalesDetailID = ASalesDetail->DetailID;
    d_stock::CopyLine(row, *ASalesDetail);
    row.Qty0 = AOldGoodsQty;
    row.OutQty = AOutQty;
    // A balance of 10 and an OutQty of 3 store Qty0 10 and Qty1 7. The caller has to write the
    // same 7 to the goods, or the ledger and the stock part ways.
    row.Qty1 = TJxcStockBalance::RoundQty(AOldGoodsQty - AOutQty);
    return d_stock::InsertLedgerRow(ADB, row, ALastChangeID);
}

bool TJxcStockChangeDB::InsertRecord_ForPurchaseDetailStockIn(
    int AStockInID, const TJxcStockDetailLine* APurchaseDetail, double AInQty, double AOldGoodsQty)
{
    return InsertRecord_ForPurchaseDetailStockIn(AnyDB(), AStockInID, APurchaseDetail, AInQty, AOldGoodsQty);
}

// The receipt's counterpart of the stock-out row: a balance of 7 and an AInQty of 5 store Qty0 7,
// InQty 5 and Qty1 12. AOldGoodsQty has to be the balance read under the goods' lock, before this
// line changed it.
bool TJxcStockChangeDB::InsertRecord_ForPurchaseDetailStockIn(TAnyDB& ADB, int AStockInID,
    const TJxcStockDetailLine* APurchaseDetail, double AInQty, double AOldGoodsQty, int* ALastChangeID)
{
    if (AStockInID <= 0 || !APurchaseDetail || AInQty == 0)
        return false;
    TJxcStockChange row;
    TJxcTable::Stamp(row);
    row.SetStockChangeActionT(saPurchaseIn);
    row.InID = AStockInID;
    row.PurchaseID = APurchaseDetail->DocID;
    row.PurchaseDetailID = APurchaseDetail->DetailID;
    d_stock::CopyLine(row, *APurchaseDetail);
    row.Qty0 = AOldGoodsQty;
    row.InQty = AInQty;
    row.Qty1 = TJxcStockBalance::RoundQty(AOldGoodsQty + AInQty);
    return d_stock::InsertLedgerRow(ADB, row, ALastChangeID);
}

// The quantity comes from the detail's GetUnStockOutQty and not from the caller, so BeginSteps has
// to lower the balance by that same value. No key hint is used here; each row looks up its own
// key.
bool TJxcStockChangeDB::DB_Insert_ForProduction_PartOut(
    TAnyDB& ADB, const TJxcProductionDetail& ADetail, double AOldGoodsBalance)
{
    TJxcStockChange row;
    TJxcTable::Stamp(row);
    row.SetStockChangeActionT(saProductionMaterialOut);
    row.ProductionDetailID = ADetail.DetailID;
    row.RowNo = ADetail.RowNo;
    row.ProductionID = ADetail.ProductionID;
    TJxcGoodsSnapshot::Copy(row, ADetail);
    row.Qty0 = AOldGoodsBalance;
    row.OutQty = ADetail.GetUnStockOutQty();
    row.Qty1 = TJxcStockBalance::RoundQty(AOldGoodsBalance - row.OutQty);
    return row.DB_Insert(ADB);
}

// The whole ProductionQty enters stock as one row, tied to the order by ProductionID and without a
// detail line.
bool TJxcStockChangeDB::DB_Insert_ForProduction_ProductIn(
    TAnyDB& ADB, const TJxcProduction& AProduction, double AOldGoodsBalance)
{
    TJxcStockChange row;
    TJxcTable::Stamp(row);
    row.SetStockChangeActionT(saProductionProductIn);
    row.ProductionID = AProduction.ProductionID;
    TJxcGoodsSnapshot::Copy(row, AProduction);
    row.Qty0 = AOldGoodsBalance;
    row.InQty = AProduction.ProductionQty;
    row.Qty1 = TJxcStockBalance::RoundQty(AOldGoodsBalance + AProduction.ProductionQty);
    return row.DB_Insert(ADB);
}

// --- balances ---

bool TJxcStockBalance::LockAndRead(TAnyDB& ADB, int AGoodsID, double& ABalance, bool* AExists)
{
    // Set to true up front, so a failed query is not taken for a missing goods. It turns false
    // only when the query ran and found no row.
    if (AExists)
        *AExists = true;
    ADB.ClearSqlTextAndParams();
    // Read committed and waiting: the lock waits for another workstation's
    // movement of this goods to end and then reads what it committed.
    ADB.AddSqlText(QStringLiteral("select GoodsID, cast(coalesce(StockQty, 0) as double precision) "
                                  "from t_Jxc_Goods where GoodsID=:GoodsID with lock"));
    ADB.AddWhereParam(QStringLiteral("GoodsID"), AGoodsID);
    QVariant id, qty;
    if (!ADB.DoSelect_ScalarVariant(id, qty)) {
        if (!ADB.LastExecutionFailed()) {
            // Nothing failed in the database, so the reason is put where TJxcTransContext::Fail
            // looks when it is given none.
            ADB.LastExceptionMessage = QStringLiteral("商品不存在（编号%1）").arg(AGoodsID);
            if (AExists)
                *AExists = false;
        }
        return false;
    }
    ABalance = RoundQty(qty.toDouble());
    return true;
}

// Compares in whole units of the last decimal, where the bound is 10 to the power of Precision.
// 9999999999.99999 becomes 999999999999999 and fits; 10000000000 becomes the bound itself and does
// not, on either side of zero.
bool TJxcStockBalance::Fits(double AQty)
{
    qint64 bound = 1;
    for (int i = 0; i < Precision; ++i)
        bound *= 10;
    const qint64 scaled = TJxcDecimal::ToScaled(AQty);
    return std::isfinite(AQty) && scaled > -bound && scaled < bound;
}

QString TJxcStockBalance::MaxText()
{
    return TJxcDecimal::MaxText(Precision, TJxcDecimal::Scale);
}

// Rounds half away from zero at the fifth decimal: 1.234567 gives 1.23457. A tiny negative such as
// -0.000001 rounds to minus zero, which the comparison below replaces by a plain 0.
double TJxcStockBalance::RoundQty(double AValue)
{
    const double r = std::round(AValue * 100000.0) / 100000.0;
    return r == 0 ? 0 : r; // no "-0"
}
