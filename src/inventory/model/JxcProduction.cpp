/*
 * Loads, updates and queries production orders and their material lines, and fills the calculated
 * grid fields of both. The entity classes copy whole rows to and from the database, while the DB
 * classes run single queries and column updates, mostly on the program's database object. That
 * object holds one shared SQL text and parameter list, so functions that build a statement clear
 * it first. The Calc functions work on the data set's current record through small helpers that
 * treat a missing field and a null one alike. Money is reckoned in integers of five decimal places
 * and brought to cents where an amount is shown.
 */
#include "inventory/model/JxcProduction.h"

#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "data/EntityLoader.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcTable.h"
#include "utils/text/StringList.h"

namespace jxcproduction_detail {

const QString Table = QStringLiteral("t_Jxc_Production");
const QString Key = QStringLiteral("ProductionID");
const QString DetailTable = QStringLiteral("t_Jxc_Production_Detail");

// A line key is never one that a ledger row still names.
const TJxcKeySource DetailID {"t_Jxc_Production_Detail", "DetailID", "t_Jxc_Stock_Change.ProductionDetailID"};

// Gives null both for a field the query did not select and for one that holds null, so the readers
// below need a single test and fall back to 0 or an empty text.
const TField* Field(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = ADataSet.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f : nullptr;
}

// Also used for date columns, since dates are handled as plain numbers here; a null date therefore
// reads as 0.
double Float(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = Field(ADataSet, AName);
    return f ? f->AsFloat() : 0;
}

int Int(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = Field(ADataSet, AName);
    return f ? f->AsInteger() : 0;
}

QString Text(const TDataSet& ADataSet, const char* AName)
{
    const TField* f = Field(ADataSet, AName);
    return f ? f->AsString() : QString();
}

// A data set without the calculated field is left alone, so the same Calc function can serve grids
// with different columns.
void SetFloat(TDataSet& ADataSet, const char* AName, double AValue)
{
    if (TField* f = ADataSet.FindField(QLatin1String(AName)))
        f->SetAsFloat(AValue);
}

void SetText(TDataSet& ADataSet, const char* AName, const QString& AValue)
{
    if (TField* f = ADataSet.FindField(QLatin1String(AName)))
        f->SetAsString(AValue);
}

// Money worked out exactly: an amount of thirteen whole digits and its
// cents is no longer a double's.
qint64 Scaled(const TDataSet& ADataSet, const char* AName)
{
    return TJxcDecimal::ScaledOfField(Field(ADataSet, AName));
}

void SetMoney(TDataSet& ADataSet, const char* AName, qint64 AScaled)
{
    TJxcDecimal::SetField(ADataSet.FindField(QLatin1String(AName)), AScaled);
}

qint64 CentsScaled(qint64 AScaled)
{
    return TJxcDecimal::CentsOfScaled(AScaled) * 1000;
}

// A / B at 5 places, halves away from zero.
qint64 DivScaled(qint64 A, qint64 B)
{
    // Only A is scaled; B is a plain count, so the quotient keeps five places. B must not be 0,
    // which Calc_AvgCost tests beforehand.
    const qint64 q = A / B;
    const qint64 r = A % B;
    // Integer division cuts towards zero, so the remainder decides whether to move one unit
    // further out. 20.00 / 3 is 2000000 / 3 = 666666, remainder 2; 4 >= 3 rounds it to 666667, or
    // 6.66667. For a negative amount the step is -1, giving -666667.
    const bool up = 2 * (r < 0 ? -r : r) >= (B < 0 ? -B : B);
    return up ? q + ((A < 0) != (B < 0) ? -1 : 1) : q;
}

void CalcDate(TDataSet& ADataSet, const char* ASource, const char* ATarget, const QString& ANone)
{
    const TDateTime date = Float(ADataSet, ASource);
    // A date of 0 or below counts as not set and shows the caller's placeholder instead.
    SetText(ADataSet, ATarget, date > 0 ? dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), date) : ANone);
}

} // namespace jxcproduction_detail

namespace d_prod = jxcproduction_detail;

// --- the order ---

QString TJxcProduction::RowMembers()
{
    // Starts from all members and marks with a minus those that DB_Update_All is to leave out, so
    // saving an order does not write these from the object.
    return QStringLiteral(
        "all,-ForeignOrderNo,-TotalMaterialMoney,-OtherCost,-RequiredMaterialKindCount,"
        "-RequiredMaterialQty,-RequiredMaterialMoney,-TotalMaterialQty,-RequiredMaterialText");
}

bool TJxcProduction::DB_Update_All()
{
    return DB_Update_All(AnyDB());
}

bool TJxcProduction::DB_Update_All(TAnyDB& ADB)
{
    // An order that has no key yet has no row to update, so this ends before the shared statement
    // is touched.
    if (ProductionID <= 0)
        return false;
    ADB.ClearSqlTextAndParams();
    // The cast hands over the entity base, so the parameters come from the table's row members and
    // not from anything the derived class adds.
    ADB.AddInParams_FromEntify(TRttiInstance(static_cast<TEntity_Jxc_Production&>(*this)), RowMembers());
    // The key selects the row in DoUpdate and must not also be among the columns being set.
    ADB.DataParameters().DeleteParam(d_prod::Key);
    return ADB.DoUpdate(d_prod::Table, d_prod::Key, ProductionID);
}

bool TJxcProduction::Load_ByProductionID(int AProductionID)
{
    return Load_ByProductionID(AnyDB(), AProductionID);
}

bool TJxcProduction::Load_ByProductionID(TAnyDB& ADB, int AProductionID)
{
    // Returns before the loader runs, so the object keeps its earlier values when there is no
    // connection.
    if (!ADB.IsConnected())
        return false;
    return TEntityLoader::LoadSingleRecord_ByID(ADB, *this, d_prod::Table, d_prod::Key, AProductionID);
}

QString TJxcProduction::GetGoodsNameAndSpecs() const
{
    return TJxcGoodsUtils::MakeGoodsNameAndSpecs(
        GoodsName, GoodsSpec1, GoodsSpec2, GoodsSpec3, GoodsSpec4, GoodsSpec5);
}

QString TJxcProduction::GetProductionIDString() const
{
    return TJxcProductionProcedure::MakeProductionIDString(ProductionID, CreationDateTime);
}

QString TJxcProduction::GetProductionStateString() const
{
    return TJxcProductionProcedure::GetProductionStateString(ProductionState, true);
}

// --- table operations ---

int TJxcProductionDB::GetNextProductionID()
{
    TAnyDB& db = AnyDB();
    // Looks in the order table alone, unlike the keys taken through TJxcKeySources, which also
    // search other tables.
    return db.IsConnected() ? db.GetNextKeyID(d_prod::Table, d_prod::Key) : 0;
}

// The caller owns the returned data set and must be ready for a null pointer or an empty result,
// as GetGoodsNameSpecs_ByProductionID is.
std::unique_ptr<TDataSet> TJxcProductionDB::GetDataSet_ByProductionID(int AProductionID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_DataSet(
        QStringLiteral("select * from t_Jxc_Production where ProductionID=:ProductionID"), d_prod::Key,
        AProductionID);
}

QString TJxcProductionDB::GetGoodsNameSpecs_ByProductionID(int AProductionID)
{
    std::unique_ptr<TDataSet> ds = GetDataSet_ByProductionID(AProductionID);
    if (!ds || !TDataSetHelper::IsActiveAndNotEmpty(*ds))
        return QString();
    return TJxcGoodsUtils::MakeGoodsNameAndSpecs(d_prod::Text(*ds, "GoodsName"),
        d_prod::Text(*ds, "GoodsSpec1"), d_prod::Text(*ds, "GoodsSpec2"), d_prod::Text(*ds, "GoodsSpec3"),
        d_prod::Text(*ds, "GoodsSpec4"), d_prod::Text(*ds, "GoodsSpec5"));
}

int TJxcProductionDB::GetMaxProductionID_ByGoodsID(int AGoodsID)
{
    AnyDB().ClearSqlTextAndParams();
    // In SQL, max over no matching rows still returns one row holding null, so goods that were
    // never produced arrive at DoSelect_ScalarInt as a null value.
    return AnyDB().DoSelect_ScalarInt(QStringLiteral("select max(ProductionID) from t_Jxc_Production where "
                                                     "GoodsID=:GoodsID"),
        QStringLiteral("GoodsID"), AGoodsID);
}

QString TJxcProductionDB::GetProductionIDString(int AProductionID)
{
    AnyDB().ClearSqlTextAndParams();
    const TDateTime created = AnyDB().DoSelect_ScalarDateTime(
        QStringLiteral("select CreationDateTime from t_Jxc_Production where ProductionID=:ProductionID"),
        d_prod::Key, AProductionID);
    return TJxcProductionProcedure::MakeProductionIDString(AProductionID, created);
}

int TJxcProductionDB::GetProductionQty(int AProductionID)
{
    AnyDB().ClearSqlTextAndParams();
    return AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select ProductionQty from t_Jxc_Production where ProductionID=:ProductionID"),
        d_prod::Key, AProductionID);
}

int TJxcProductionDB::GetProductionState(int AProductionID)
{
    AnyDB().ClearSqlTextAndParams();
    return AnyDB().DoSelect_ScalarInt(
        QStringLiteral("select ProductionState from t_Jxc_Production where ProductionID=:ProductionID"),
        d_prod::Key, AProductionID);
}

bool TJxcProductionDB::DB_Update_State(int AProductionID, TJxcProductionState AState)
{
    return TJxcTable::UpdateColumn(
        d_prod::Table, d_prod::Key, AProductionID, QStringLiteral("ProductionState"), int(AState));
}

// --- class-level texts ---

void TJxcProductionProcedure::GetForeignOrderNoList_All(TStrings& AStrings)
{
    AnyDB().ClearSqlTextAndParams();
    // Values are taken as stored, with no trimming and no order by; GetForeignOrderNoList_Recent
    // trims them and drops blank ones.
    AnyDB().DoSelect_Strings(
        QStringLiteral("select distinct ForeignOrderNo from t_Jxc_Production"), AStrings);
}

// Walks the orders from the highest key down, keeping each number the first time it appears, then
// reverses the list. With B, A, B, C from the newest on and ACount 2, it collects B, A and returns
// A, B.
void TJxcProductionProcedure::GetForeignOrderNoList_Recent(TStrings& AStrings, int ACount)
{
    // Cleared before the query, so a failed query leaves an empty list rather than old entries.
    AStrings.Clear();
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    std::unique_ptr<TDataSet> ds = db.DoSelect_DataSet(QStringLiteral(
        "select ProductionID,ForeignOrderNo from t_Jxc_Production order by ProductionID desc"));
    if (!ds || !ds->Active())
        return;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const QString no = d_prod::Text(*ds, "ForeignOrderNo").trimmed();
        // The duplicate test needs the trimmed text, otherwise the same number with trailing
        // blanks would be listed twice.
        if (!no.isEmpty() && AStrings.IndexOf(no) < 0)
            AStrings.Add(no);
        // An ACount of 0 or less sets no limit, and the whole table is read.
        if (ACount > 0 && AStrings.Count() >= ACount)
            break;
    }
    // The oldest of the chosen first.
    for (int i = 0, j = AStrings.Count() - 1; i < j; ++i, --j)
        AStrings.Exchange(i, j);
}

QString TJxcProductionProcedure::GetProductionStateString(int AState, bool ATrim)
{
    static const QString texts[]
        = {QStringLiteral("  未生产"), QStringLiteral("  正在生产..."), QStringLiteral("√完成生产")};
    // Guards the index into the three texts; any other state gives an empty string.
    if (AState < 0 || AState > 2)
        return QString();
    // The untrimmed texts keep the leading blanks that stand in the place of the check mark of the
    // finished state.
    return ATrim ? texts[AState].trimmed() : texts[AState];
}

// --- grid fields of orders ---

void TJxcProductionDataSet::Calc_TotalCost(TDataSet& ADataSet)
{
    // The parts are added at five places and brought to cents once. 0.006 + 0.006 is 0.012 and
    // shows 0.01; taking each part to cents first could give another total.
    d_prod::SetMoney(ADataSet, "Calc_TotalCost",
        d_prod::CentsScaled(TJxcDecimal::AddScaled(
            d_prod::Scaled(ADataSet, "TotalMaterialMoney"), d_prod::Scaled(ADataSet, "OtherCost"))));
}

void TJxcProductionDataSet::Calc_AvgCost(TDataSet& ADataSet)
{
    const int qty = d_prod::Int(ADataSet, "ProductionQty");
    const qint64 total = TJxcDecimal::AddScaled(
        d_prod::Scaled(ADataSet, "TotalMaterialMoney"), d_prod::Scaled(ADataSet, "OtherCost"));
    // The average keeps five places instead of going to cents: 100.00 over 3 pieces is 10000000 /
    // 3 = 3333333, or 33.33333. A quantity of 0, also read from a null field, gives 0 and avoids
    // the division.
    d_prod::SetMoney(ADataSet, "Calc_AvgCost", qty == 0 ? 0 : d_prod::DivScaled(total, qty));
}

void TJxcProductionDataSet::Calc_AvgOtherCost(TDataSet& ADataSet)
{
    const int qty = d_prod::Int(ADataSet, "ProductionQty");
    // Divides as plain doubles and does no rounding here, unlike Calc_AvgCost.
    d_prod::SetFloat(
        ADataSet, "Calc_AvgOtherCost", qty == 0 ? 0 : d_prod::Float(ADataSet, "OtherCost") / qty);
}

void TJxcProductionDataSet::Calc_BeginProductionDateTime(TDataSet& ADataSet)
{
    d_prod::CalcDate(
        ADataSet, "BeginProductionDateTime", "Calc_BeginProductionDateTime", QStringLiteral("<未开始>"));
}

void TJxcProductionDataSet::Calc_FinishProductionDateTime(TDataSet& ADataSet)
{
    d_prod::CalcDate(
        ADataSet, "FinishProductionDateTime", "Calc_FinishProductionDateTime", QStringLiteral("<未完成>"));
}

void TJxcProductionDataSet::Calc_ProductionIDString(TDataSet& ADataSet)
{
    QString text;
    // Both source fields and a current record are needed to form the string. Otherwise the text
    // stays empty and is still written, which wipes an earlier value.
    if (ADataSet.FindField(QStringLiteral("ProductionID"))
        && ADataSet.FindField(QStringLiteral("CreationDateTime"))
        && TDataSetHelper::HasRecordOrInserting(ADataSet))
        text = TJxcProductionProcedure::MakeProductionIDString(
            d_prod::Int(ADataSet, "ProductionID"), d_prod::Float(ADataSet, "CreationDateTime"));
    d_prod::SetText(ADataSet, "Calc_ProductionIDString", text);
}

void TJxcProductionDataSet::Calc_ProductionStateString(TDataSet& ADataSet, bool ATrim)
{
    // Without a record the field is left as it is, whereas Calc_ProductionIDString writes an empty
    // text.
    if (TDataSetHelper::HasRecordOrInserting(ADataSet))
        d_prod::SetText(ADataSet, "Calc_ProductionStateString",
            TJxcProductionProcedure::GetProductionStateString(GetProductionState(ADataSet), ATrim));
}

QString TJxcProductionDataSet::GetGoodsName(const TDataSet& ADataSet)
{
    return d_prod::Text(ADataSet, "GoodsName");
}

QString TJxcProductionDataSet::GetGoodsUnit(const TDataSet& ADataSet)
{
    return d_prod::Text(ADataSet, "GoodsUnit");
}

int TJxcProductionDataSet::GetProductionID(const TDataSet& ADataSet)
{
    return d_prod::Int(ADataSet, "ProductionID");
}

int TJxcProductionDataSet::GetProductionQty(const TDataSet& ADataSet)
{
    return d_prod::Int(ADataSet, "ProductionQty");
}

int TJxcProductionDataSet::GetProductionState(const TDataSet& ADataSet)
{
    return d_prod::Int(ADataSet, "ProductionState");
}

TJxcProductionState TJxcProductionDataSet::GetProductionStateT(const TDataSet& ADataSet)
{
    // The cast checks no range, so a stored number outside the enumeration passes through
    // unchanged.
    return TJxcProductionState(GetProductionState(ADataSet));
}

bool TJxcProductionDataSet::ProductionState_IsPreparing(const TDataSet& ADataSet)
{
    // A null or missing state field reads as 0 and so counts as preparing.
    return GetProductionState(ADataSet) == 0;
}

bool TJxcProductionDataSet::ProductionState_IsProducing(const TDataSet& ADataSet)
{
    return GetProductionState(ADataSet) == 1;
}

bool TJxcProductionDataSet::ProductionState_IsFinished(const TDataSet& ADataSet)
{
    // Accepts every value above 1, not only 2.
    return GetProductionState(ADataSet) > 1;
}

// --- material lines ---

bool TJxcProductionDetail::DB_Insert()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(
        TRttiInstance(static_cast<TEntity_Jxc_ProductionDetail&>(*this)), QStringLiteral("all"));
    // The key is worked out as part of the insert, searching the ledger's ProductionDetailID as
    // well, so the line can't inherit ledger rows of a deleted one.
    const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, d_prod::DetailTable, QStringLiteral("DetailID"), QLatin1String(d_prod::DetailID.OtherTables));
    // The object takes the key only after a successful insert; on failure it keeps the DetailID it
    // had.
    if (key > 0)
        DetailID = key;
    return key > 0;
}

double TJxcProductionDetail::GetUnStockOutQty() const
{
    // Rounded because doubles leave traces: 0.3 less 0.1 + 0.2 is about -0.00000000000000006,
    // which must count as 0 in GetAllMaterialIsStockOuted. The result is negative when more went
    // out than was needed.
    return TJxcStockBalance::RoundQty(MaterialQty - StockOutQty);
}

bool TJxcProductionDetailList::LoadFromDB_ByProductionID(int AProductionID)
{
    return LoadFromDB_ByProductionID(AnyDB(), AProductionID);
}

bool TJxcProductionDetailList::LoadFromDB_ByProductionID(TAnyDB& ADB, int AProductionID)
{
    // This test comes before Clear, so without a connection the old lines stay. A query that fails
    // later leaves the list empty.
    if (!ADB.IsConnected())
        return false;
    Clear();
    ADB.ClearSqlTextAndParams();
    // DetailID breaks ties between equal row numbers, which keeps the order of the lines the same
    // from one load to the next.
    std::unique_ptr<TDataSet> ds = ADB.DoSelect_DataSet(
        QStringLiteral(
            "select * from t_Jxc_Production_Detail where ProductionID=:ProductionID order by RowNo,DetailID"),
        d_prod::Key, AProductionID);
    if (!ds || !ds->Active())
        return false;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto line = std::make_unique<TJxcProductionDetail>();
        line->ReadFromDataSet(*ds);
        // The list owns its lines, so pointers to them from before a reload are no longer valid.
        FItems.push_back(std::move(line));
    }
    return true;
}

// An order without lines gives true. A line with too much material out also gives false, because
// the test is for a difference of exactly 0 after rounding.
bool TJxcProductionDetailList::GetAllMaterialIsStockOuted() const
{
    for (const auto& line : FItems) {
        if (line->GetUnStockOutQty() != 0)
            return false;
    }
    return true;
}

int TJxcProductionDetailDB::GetNextDetailID()
{
    return TJxcKeySources::GetNextID(d_prod::DetailID);
}

std::unique_ptr<TDataSet> TJxcProductionDetailDB::GetDataSet_ByProductionID(int AProductionID)
{
    AnyDB().ClearSqlTextAndParams();
    return AnyDB().DoSelect_DataSet(
        QStringLiteral(
            "select * from t_Jxc_Production_Detail where ProductionID=:ProductionID order by RowNo"),
        d_prod::Key, AProductionID);
}

bool TJxcProductionDetailDB::IsExistGoodsID(int AProductionID, int AGoodsID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(
        QStringLiteral("select Count(*) from t_Jxc_Production_Detail where ProductionID=:ProductionID "
                       "and GoodsID=:GoodsID"));
    db.AddWhereParam(d_prod::Key, AProductionID);
    db.AddWhereParam(QStringLiteral("GoodsID"), AGoodsID);
    // Count(*) returns one row even when nothing matches, so the answer rests on the number and
    // not on whether a row came back.
    return db.DoSelect_ScalarInt() > 0;
}

bool TJxcProductionDetailDB::AllMaterialIsStockOuted(int AProductionID)
{
    TJxcProductionDetailList lines;
    lines.LoadFromDB_ByProductionID(AProductionID);
    return lines.GetAllMaterialIsStockOuted();
}

bool TJxcProductionDetailDB::DB_Update_StockOutQty(int ADetailID, double AStockOutQty)
{
    return DB_Update_StockOutQty(AnyDB(), ADetailID, AStockOutQty);
}

// Writes the new total, not an increment, so the caller must have added up the quantity itself.
// Passing ADB lets the update share the transaction of a movement on that connection.
bool TJxcProductionDetailDB::DB_Update_StockOutQty(TAnyDB& ADB, int ADetailID, double AStockOutQty)
{
    ADB.ClearSqlTextAndParams();
    ADB.AddInParam(QStringLiteral("StockOutQty"), AStockOutQty);
    return ADB.DoUpdate(d_prod::DetailTable, QStringLiteral("DetailID"), ADetailID);
}

bool TJxcProductionDetailDB::DB_Update_ByProdcutionQty(int AProductionID, int AProductionQty)
{
    // The product in the database's own decimals: 0.333 × 3 is 0.999 exactly.
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    // RequiredQty is the need for one piece: 2.5 per piece and 4 pieces set MaterialQty to 10. The
    // new count is bound under two names because it appears twice in the statement.
    db.AddSqlText(QStringLiteral("update t_Jxc_Production_Detail set ProductionQty=:NewQty, "
                                 "MaterialQty=RequiredQty*:NewQty2 where ProductionID=:ProductionID"));
    db.AddWhereParam(QStringLiteral("NewQty"), AProductionQty);
    db.AddWhereParam(QStringLiteral("NewQty2"), AProductionQty);
    db.AddWhereParam(d_prod::Key, AProductionID);
    // An order without lines changes 0 rows and still succeeds; only a negative count is a
    // failure.
    return db.DoUpdate_ReturnAffectedRows() >= 0;
}

// --- grid fields of lines ---

void TJxcProductionDetailDataSet::Calc_RequiredMoney(TDataSet& ADataSet)
{
    // The cost of the material for one piece: 2.5 at a price of 1.20 gives 3.00. A null quantity
    // or price counts as 0 here.
    d_prod::SetMoney(ADataSet, "Calc_RequiredMoney",
        d_prod::CentsScaled(TJxcDecimal::MulScaled(
            d_prod::Float(ADataSet, "RequiredQty"), d_prod::Float(ADataSet, "CostPrice"))));
}

void TJxcProductionDetailDataSet::Calc_MaterialMoney(TDataSet& ADataSet)
{
    // No material quantity (the product count does not read): no amount.
    if (!d_prod::Field(ADataSet, "MaterialQty")) {
        // Cleared to null rather than set to 0, so the grid can tell an unknown amount from a real
        // zero.
        if (TField* f = ADataSet.FindField(QStringLiteral("Calc_MaterialMoney")))
            f->Clear();
        return;
    }
    d_prod::SetMoney(ADataSet, "Calc_MaterialMoney",
        d_prod::CentsScaled(TJxcDecimal::MulScaled(
            d_prod::Float(ADataSet, "MaterialQty"), d_prod::Float(ADataSet, "CostPrice"))));
}

void TJxcProductionDetailDataSet::Calc_CurrentGoodsBalanceAndState(TDataSet& ADataSet)
{
    // The balance comes from the goods list in memory, not from a query, so it is only as fresh as
    // that list. Without a list, or for goods not in it, the balance is 0 and the whole need
    // counts as missing.
    const TJxcGoods* goods
        = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(d_prod::Int(ADataSet, "GoodsID")) : nullptr;
    const double balance = goods ? goods->StockQty : 0;
    const double need = d_prod::Float(ADataSet, "MaterialQty");
    d_prod::SetFloat(ADataSet, "Calc_CurrentGoodsBalance", balance);
    // Rounded before the comparison, so that a tiny double remainder is not reported as a
    // shortage. A need of 5 against a balance of 3.5 leaves 1.5 short; 5 against 8 gives -3, which
    // is enough.
    const double shortage = TJxcStockBalance::RoundQty(need - balance);
    // Both values go into one arg call, which fills the places in a single pass, so a percent sign
    // in the unit's text is not taken for a place marker.
    d_prod::SetText(ADataSet, "Calc_CurrentGoodsState",
        shortage <= 0 ? QStringLiteral("库存足够")
                      : QStringLiteral("库存不足，缺少 %1 %2")
                            .arg(TJxcDecimal::TextQty(shortage), d_prod::Text(ADataSet, "GoodsUnit")));
}
