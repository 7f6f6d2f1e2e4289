/*
 * Keeps a production order and its material lines editable in a dataset, saves them in one
 * transaction, and moves the order through begin and finish. DefineFields must set up the dataset
 * before it opens, and InitCounters must run before lines are added or copied. Every posted line
 * passes through one BeforePost hook that derives its material quantity. Save takes totals and
 * line copies from the dataset, then checks them against what the database holds at that moment.
 * Helpers report failures as a step plus a reason, so a refusal and a database error read
 * differently. Begin and finish leave the stock work to TJxcProductionStock and afterwards reload
 * the affected goods in the cache.
 */
#include "inventory/stock_reports/model/JxcProductionEdit.h"

#include "data/AnyDB.h"
#include "data/AnyDBTransaction.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/documents/model/JxcDetailLines.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "utils/system/UiServices.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace jxcproductionedit_detail {

// A key is never one that a ledger row still names.
const TJxcKeySource OrderKey {"t_Jxc_Production", "ProductionID", "t_Jxc_Stock_Change.ProductionID"};
// Gives the next DetailID for lines that Save inserts. The ledger's ProductionDetailID is named as
// well, because a reused number would tie old stock movements to a new line.
const TJxcKeySource LineKey {"t_Jxc_Production_Detail", "DetailID", "t_Jxc_Stock_Change.ProductionDetailID"};

// What a save writes of the order row: never its state or its stamps.
const char* const SavedOrderMembers
    = "all,-ProductionID,-ProductionState,-CreationDateTime,-CreatorEmployeeID,-CreatorEmployeeName,"
      "-BeginProductionDatetime,-BeginProductionEmployeeID,-BeginProductionEmployeeName,"
      "-FinishProductionDatetime,-FinishProductionEmployeeID,-FinishProductionEmployeeName";
// What a save writes of a stored line: never its issued quantity.
const char* const SavedLineMembers = "all,-DetailID,-StockOutQty";

// Meant for fields the dataset is known to define; where a field may be absent, Int and Float look
// it up with FindField instead.
TField& F(const TDataSet& D, const char* AName)
{
    return D.FieldByName(QLatin1String(AName));
}

// A missing field and a NULL both read as 0, so code that must tell NULL from zero has to ask
// IsNull first, as BeforePost does for ProductionQty.
int Int(const TDataSet& D, const char* AName)
{
    const TField* f = D.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Same rule as Int: absent or NULL counts as 0, which lets GetSums add up lines whose MaterialQty
// is empty.
double Float(const TDataSet& D, const char* AName)
{
    const TField* f = D.FindField(QLatin1String(AName));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Posts the pending record, or gives it up: after a failure the record is cancelled, so the
// dataset is not left in the middle of an edit.
bool Post(TDataSet& D, QString* AError)
{
    if (D.Post())
        return true;
    // The message is fetched before Cancel, while it still belongs to the failed post.
    if (AError)
        *AError = D.LastError();
    D.Cancel();
    return false;
}

// Fills the record being edited and does not post it; the caller must have called Append or Edit
// and must post afterwards. The cost price is taken over together with the names, so the line's
// amounts follow the goods.
void SetGoods(TDataSet& D, const TJxcGoods& G)
{
    F(D, "GoodsID").SetAsInteger(G.GoodsID);
    TJxcDetailLines::SetGoodsSnapshot(D, G);
    F(D, "CostPrice").SetAsFloat(G.CostPrice);
}

// The message comes from the shared connection, so ask for it right after the statement that
// failed. When there is none, a general text stands in, so the user never sees an empty reason.
QString Reason()
{
    const QString m = AnyDB().LastExceptionMessage;
    return m.isEmpty() ? QStringLiteral("数据库没有执行该操作") : m;
}

// Returns false in every case so that a transaction body can fail with a single return statement.
// An empty AStep marks a refusal by a business rule; an empty AReason means the database's own
// message is wanted.
bool Fail(TAnyDBTransaction::TFailure& AF, const QString& AStep, const QString& AReason = QString())
{
    AF = {AStep, AReason.isEmpty() ? Reason() : AReason};
    return false;
}

QString ErrorText(const TAnyDBTransaction::TFailure& AF)
{
    // A refusal of ours reads as it is; a database failure names the step.
    if (AF.Step.isEmpty())
        return AF.Reason;
    // With step X and reason Y the user reads "X时出错：Y".
    return QStringLiteral("%1时出错：%2").arg(AF.Step, AF.Reason);
}

// The totals the save computes, each held to its column; empty when all fit.
QString TotalsBeyondBounds(const TJxcProduction& AOrder)
{
    // Precision counts all digits and scale those after the point, so 15 and 2 leave 13 digits
    // before the point. The limits must agree with the columns of the order table.
    const struct {
        double Value;
        const char* Name;
        int Precision;
        int Scale;
    } totals[] = {
        {AOrder.RequiredMaterialQty, "物料需求数量合计", 18, 5},
        {AOrder.TotalMaterialQty, "物料数量合计", 18, 5},
        {AOrder.RequiredMaterialMoney, "物料需求金额合计", 15, 2},
        {AOrder.TotalMaterialMoney, "物料金额合计", 15, 2},
    };
    // Stops at the first total that does not fit, so the message names one total even when several
    // are too large.
    for (const auto& t : totals)
        if (!TJxcDecimal::FitsColumn(t.Value, t.Precision, t.Scale))
            return QStringLiteral("生产单的%1超出范围（最大%2），不能保存。")
                .arg(QString::fromUtf8(t.Name), TJxcDecimal::MaxText(t.Precision, t.Scale));
    return QString();
}

// AOk tells an order without lines from a query that failed; both give an empty set. Save must
// check it, or a read failure would look as if someone else had removed the lines.
QSet<int> StoredDetailIDs(int AProductionID, bool& AOk)
{
    QSet<int> out;
    TJxcListLoad load {QStringLiteral("select DetailID"), QStringLiteral("from t_Jxc_Production_Detail"),
        {QStringLiteral("where ProductionID=:ProductionID")}, {}};
    load.AddParam(QStringLiteral("ProductionID"), AProductionID);
    TDataSet rows;
    AOk = load.Open(AnyDB(), rows);
    for (rows.First(); AOk && !rows.Eof(); rows.Next())
        out.insert(Int(rows, "DetailID"));
    return out;
}

// Updates one row by its key and counts a row that is no longer there as a failure, so a save
// cannot appear to succeed without having written anything.
[[nodiscard]] bool UpdateRow(const TKestBaseEntityInfo& ARow, const char* AMembers, const QString& ATable,
    const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(ARow), QLatin1String(AMembers));
    // The key belongs in the condition and not among the values to set; this holds even if
    // AMembers lets it through.
    db.DataParameters().DeleteParam(AKeyField);
    return db.DoUpdate(ATable, AKeyField, AKey) && !db.LastExecutionFailed() && db.LastUpdateRowCount != 0;
}

// The stored lines of an order appended as they are; AAdjust marks them
// as copies.
bool AppendStored(TDataSet& D, int AProductionID, const std::function<void(TDataSet&)>& AAdjust)
{
    // Reads the lines in RowNo order through LoadDetail_ByProductionID. A failure part way leaves
    // the rows appended so far in D, so a false result means the dataset is not to be used as
    // complete.
    TDataSet rows;
    if (!TJxcProductionEdit::LoadDetail_ByProductionID(AProductionID).Open(AnyDB(), rows))
        return false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        D.Append();
        // Values are matched by field name, so the two field lists may differ. Calculated fields
        // are skipped because they are computed from the others, and a field unknown to the table
        // keeps its empty value.
        for (int i = 0; i < D.FieldCount(); ++i) {
            TField* f = D.Fields(i);
            if (f->Calculated())
                continue;
            if (const TField* src = rows.FindField(f->FieldName()))
                f->SetAsVariant(src->AsVariant());
        }
        // IsNew exists only in the dataset. It is set before AAdjust runs, so that
        // CopyRecords_ByProductionID can turn it to true for its copies.
        F(D, "IsNew").SetAsBoolean(false);
        if (AAdjust)
            AAdjust(D);
        // The post runs BeforePost, so MaterialQty is derived again here and the copied value does
        // not survive.
        if (!Post(D, nullptr))
            return false;
    }
    D.First();
    return true;
}

QVariant DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

// The order clause is appended last, so a caller may still add parameters but no further
// condition. Load_ByKey builds its own load for that reason.
TJxcListLoad Load(const QString& AWhere)
{
    TJxcListLoad load {QStringLiteral("select *"), QStringLiteral("from t_Jxc_Production"), {}, {}};
    if (!AWhere.isEmpty())
        load.Where << AWhere;
    load.Where << QStringLiteral("order by ProductionID");
    return load;
}

// Shared by the begin and finish questions, which differ only in their first line.
QString Question(const QString& AFirst, const TJxcProduction& AOrder)
{
    return QStringLiteral("%1\r\n\r\n生产单号：%2\r\n产品名称：%3\r\n生产数量：%4")
        .arg(AFirst, AOrder.GetProductionIDString(), AOrder.GetGoodsNameAndSpecs())
        .arg(TJxcDecimal::TextQty(AOrder.ProductionQty));
}

} // namespace jxcproductionedit_detail

namespace d_pe = jxcproductionedit_detail;

// --- lines ---

TJxcProductionLines::TJxcProductionLines(TDataSet& ADataSet)
    : FDataSet(ADataSet)
{
}

// Closes the dataset and drops its fields first, so it can run again on a dataset already in use;
// the rows it held are lost.
void TJxcProductionLines::DefineFields()
{
    TDataSet& d = FDataSet;
    d.Close();
    d.ClearFields();
    d.AddField(QStringLiteral("IsNew"), ftBoolean)->SetVisible(false);
    d.AddField(QStringLiteral("DetailID"), ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("RowNo"), ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("ProductionID"), ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("GoodsID"), ftInteger)->SetVisible(false);
    TJxcDetailLines::AddGoodsSnapshotFields(d);
    d.AddField(QStringLiteral("CostPrice"), ftFloat);
    d.AddField(QStringLiteral("RequiredQty"), ftFloat);
    // The order's quantity is repeated on every line, so that BeforePost can work from the record
    // alone. SetProductionQty keeps the copies in step.
    d.AddField(QStringLiteral("ProductionQty"), ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("MaterialQty"), ftFloat);
    d.AddField(QStringLiteral("StockOutQty"), ftFloat)->SetVisible(false);
    d.AddField(QStringLiteral("Remark"), ftString, 100);
    d.AddCalcField(QStringLiteral("Calc_RequiredMoney"), ftBCD, TJxcDecimal::Scale);
    d.AddCalcField(QStringLiteral("Calc_MaterialMoney"), ftBCD, TJxcDecimal::Scale);
    // Lines are kept sorted by RowNo, which is why InitCounters gives added lines very high
    // numbers: they stay at the end.
    d.SetIndexFieldNames(QStringLiteral("RowNo"));
    d.OnCalcFields = [](TDataSet& ADataSet) { CalcFields(ADataSet); };
    // MaterialQty is the need for the whole order: RequiredQty 2.5 with ProductionQty 4 gives 10.
    // It is overwritten at every post, so setting it directly has no lasting effect.
    d.BeforePost = [](TDataSet& ADataSet, QString&) {
        TField& material = d_pe::F(ADataSet, "MaterialQty");
        // Without a production quantity the total is left empty. Reading it through Int would turn
        // the NULL into 0 and show a need of nothing.
        if (d_pe::F(ADataSet, "ProductionQty").IsNull())
            material.Clear();
        else
            material.SetAsFloat(
                TJxcDecimal::Mul(d_pe::Float(ADataSet, "RequiredQty"), d_pe::Int(ADataSet, "ProductionQty")));
        return true;
    };
}

// These amounts serve the display only; GetSums multiplies price and quantity again in scaled
// integers and does not read them.
void TJxcProductionLines::CalcFields(TDataSet& ADataSet)
{
    TJxcProductionDetailDataSet::Calc_RequiredMoney(ADataSet);
    TJxcProductionDetailDataSet::Calc_MaterialMoney(ADataSet);
}

// A rule holds field, title, width, alignment and, for numbers, a format; the order of the list is
// the order of the columns. RequiredQty is the need for one product, MaterialQty the need for the
// whole order.
QStringList TJxcProductionLines::DisplayRules() const
{
    return {
        QStringLiteral("GoodsNo,货号,15,left"),
        QStringLiteral("BarCode,条码,15,left"),
        QStringLiteral("GoodsName,物料名称,25,left"),
        QStringLiteral("GoodsSpec1,规格,15,center"),
        QStringLiteral("GoodsSpec2,型号,15,center"),
        QStringLiteral("GoodsSpec3,品牌,15,center"),
        QStringLiteral("GoodsSpec4,尺码,15,center"),
        QStringLiteral("GoodsSpec5,颜色,15,center"),
        QStringLiteral("RequiredQty,数量,10,center,0.######"),
        QStringLiteral("CostPrice,单价,10,right,0.00###"),
        QStringLiteral("Calc_RequiredMoney,金额,10,right,0.00###"),
        QStringLiteral("Remark,备注,25,left"),
        QStringLiteral("MaterialQty,物料总数量,11,center,0.######"),
        QStringLiteral("Calc_MaterialMoney,物料总成本,11,right,0.00"),
    };
}

// Closing and opening again empties the dataset before the stored lines are appended. They keep
// their DetailID and IsNew stays false, so Save updates them.
bool TJxcProductionLines::LoadRecords_ByProductionID(int AProductionID)
{
    FDataSet.Close();
    return FDataSet.Open() && d_pe::AppendStored(FDataSet, AProductionID, nullptr);
}

bool TJxcProductionLines::LoadRecords_NoRecord()
{
    FDataSet.Close();
    return FDataSet.Open();
}

// Adds to whatever the dataset already holds, so call LoadRecords_NoRecord first for a plain copy.
// The copies still carry the old ProductionID; Save replaces it with the key of the order being
// saved.
bool TJxcProductionLines::CopyRecords_ByProductionID(int AOldProductionID)
{
    if (!FDataSet.Active() && !FDataSet.Open())
        return false;
    return d_pe::AppendStored(FDataSet, AOldProductionID, [this](TDataSet& D) {
        // The two counters work differently: this one holds the next free ID, the row counter the
        // last number used. After InitCounters(50) the first copy gets DetailID 50 and RowNo
        // 100001.
        d_pe::F(D, "DetailID").SetAsInteger(FCachedNextDetailID++);
        d_pe::F(D, "RowNo").SetAsInteger(++FCachedNextRowNo);
        // Marks the copy for insertion; as a stored line it would be refused by Save, because its
        // DetailID is not among those of the order.
        d_pe::F(D, "IsNew").SetAsBoolean(true);
        // Stock issued for the old order says nothing about the copy, which starts with nothing
        // issued.
        d_pe::F(D, "StockOutQty").SetAsFloat(0);
    });
}

// The IDs handed out from here only tell lines apart in the dataset; Save assigns the final ones.
// Stored lines are numbered from 1 by Save, so starting above 100000 puts new lines behind them.
void TJxcProductionLines::InitCounters(int ANextDetailID)
{
    FCachedNextDetailID = qMax(1, ANextDetailID);
    FCachedNextRowNo = 100000;
}

// Appends one line with a quantity of 1 per product. Without AProductionQty the field stays NULL
// and BeforePost leaves the material total empty until SetProductionQty supplies a value.
bool TJxcProductionLines::AddRecord_ByGoods(
    const TJxcGoods& AGoods, std::optional<int> AProductionQty, QString* AError)
{
    TDataSet& d = FDataSet;
    if (!d.Active() && !d.Open())
        return false;
    d.Append();
    d_pe::F(d, "IsNew").SetAsBoolean(true);
    d_pe::F(d, "DetailID").SetAsInteger(FCachedNextDetailID);
    d_pe::F(d, "RowNo").SetAsInteger(FCachedNextRowNo + 1);
    d_pe::SetGoods(d, AGoods);
    d_pe::F(d, "RequiredQty").SetAsFloat(1);
    if (AProductionQty)
        d_pe::F(d, "ProductionQty").SetAsInteger(*AProductionQty);
    d_pe::F(d, "StockOutQty").SetAsFloat(0);
    d_pe::F(d, "Remark").SetAsString(QString());
    if (!d_pe::Post(d, AError))
        return false;
    // The counters move on only after the post succeeded, so a refused line uses up no number.
    ++FCachedNextDetailID;
    ++FCachedNextRowNo;
    return true;
}

// Every line is edited and posted again, because that is what makes BeforePost derive MaterialQty:
// with RequiredQty 3, going from 2 to 5 products changes it from 6 to 15.
void TJxcProductionLines::SetProductionQty(std::optional<int> AQty)
{
    TDataSet& d = FDataSet;
    if (!d.Active())
        return;
    const TBookmark mark = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next()) {
        d.Edit();
        if (AQty)
            d_pe::F(d, "ProductionQty").SetAsInteger(*AQty);
        else
            d_pe::F(d, "ProductionQty").Clear();
        d_pe::Post(d, nullptr);
    }
    // The walk ends behind the last line, so the user's place is restored; an empty dataset has no
    // place to return to.
    if (!mark.IsEmpty())
        d.GotoBookmark(mark);
}

// Takes over the goods' present names and cost price for the current line while its quantities
// stay. Only the dataset changes; the stored row follows with Save or StoreGoodsSnapshot.
bool TJxcProductionLines::RefreshCurrentGoods(const TJxcGoods& AGoods)
{
    TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d))
        return false;
    d.Edit();
    d_pe::SetGoods(d, AGoods);
    return d_pe::Post(d, nullptr);
}

// Walks a clone so that the cursor the user sees does not move. A closed dataset gives sums of
// zero.
TJxcProductionSums TJxcProductionLines::GetSums() const
{
    TJxcProductionSums s;
    if (!FDataSet.Active())
        return s;
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    // Sums are kept as scaled integers, since adding many decimal fractions as doubles would let
    // small binary errors pile up.
    qint64 required = 0, total = 0, requiredMoney = 0, totalMoney = 0;
    for (c->First(); !c->Eof(); c->Next()) {
        const double price = d_pe::Float(*c, "CostPrice");
        const double req = d_pe::Float(*c, "RequiredQty");
        const double mat = d_pe::Float(*c, "MaterialQty");
        ++s.KindCount;
        required = TJxcDecimal::AddScaled(required, TJxcDecimal::ToScaled(req));
        total = TJxcDecimal::AddScaled(total, TJxcDecimal::ToScaled(mat));
        requiredMoney = TJxcDecimal::AddScaled(requiredMoney, TJxcDecimal::MulScaled(req, price));
        // Need per product and need for the order are priced separately: 2 pieces at 1.25 for 10
        // products add 2.50 to the required money and 25.00 to the total.
        totalMoney = TJxcDecimal::AddScaled(totalMoney, TJxcDecimal::MulScaled(mat, price));
    }
    s.RequiredQty = TJxcDecimal::FromScaled(required);
    s.TotalQty = TJxcDecimal::FromScaled(total);
    // Rounding to cents waits until all lines are added, so the rounding differences of single
    // lines cannot gather in the total.
    s.RequiredMoney = TJxcDecimal::RoundCents(TJxcDecimal::FromScaled(requiredMoney));
    s.TotalMoney = TJxcDecimal::RoundCents(TJxcDecimal::FromScaled(totalMoney));
    return s;
}

QString TJxcProductionLines::MaterialText_500() const
{
    return FDataSet.Active() ? TJxcDataSet::MakeDetailGoodsText_500(FDataSet, QStringLiteral("RequiredQty"))
                             : QString();
}

// False with an empty message means there is no current line; false with a text means stock has
// already left for it. This is an early answer for the user, and Save checks the ledger again.
bool TJxcProductionLines::CanDeleteCurrent(int AProductionID, QString& AMessage) const
{
    AMessage.clear();
    const TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d))
        return false;
    // A new line is let go before the ledger is asked, because its DetailID is temporary and could
    // match a movement of some other line.
    if (d_pe::F(d, "IsNew").AsBoolean())
        return true;
    if (TJxcStockChangeDB::GetRecordCount_ByProductionDetailID(d_pe::Int(d, "DetailID")) < 1)
        return true;
    const QString goods = d_pe::F(d, "GoodsName").AsString();
    // The state is read from the database and only selects the wording; by this point the deletion
    // is already refused.
    switch (TJxcProductionDB::GetProductionState(AProductionID)) {
    case psProducing:
        AMessage = QStringLiteral("%1 已经开始生产，物料<%2>已经出库，不能删除物料！")
                       .arg(TJxcProductionDB::GetProductionIDString(AProductionID), goods);
        break;
    case psFinish:
        AMessage = QStringLiteral("%1 已经已经生产完成，物料<%2>已经出库，不能删除物料！")
                       .arg(TJxcProductionDB::GetProductionIDString(AProductionID), goods);
        break;
    default:
        AMessage = QStringLiteral("物料<%1>已经出库，不能删除物料！").arg(goods);
    }
    return false;
}

// Removes the line from the dataset only. The stored row goes when Save finds its DetailID no
// longer among the kept ones. The ledger is not asked here; that is the part of CanDeleteCurrent.
bool TJxcProductionLines::DeleteCurrent()
{
    return TDataSetHelper::IsActiveAndNotEmpty(FDataSet) && FDataSet.Delete();
}

// Fills two lists that run in parallel: AIsNew[i] belongs to line i, so neither may be sorted or
// filtered alone. The lines are copies, and what Save changes in them does not reach the dataset.
void TJxcProductionLines::ReadLines(TJxcProductionDetailList& ALines, QList<bool>& AIsNew) const
{
    ALines.Clear();
    AIsNew.clear();
    if (!FDataSet.Active())
        return;
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    int row = 0;
    for (const TBookmark& mark : TJxcDetailLines::ShownOrder(*c)) {
        c->GotoBookmark(mark);
        auto line = std::make_unique<TJxcProductionDetail>();
        line->ReadFromDataSet(*c);
        // Renumbers without gaps in the order of ShownOrder: lines numbered 1, 2 and 100001 become
        // 1, 2 and 3.
        line->RowNo = ++row;
        AIsNew << d_pe::F(*c, "IsNew").AsBoolean();
        ALines.Add(std::move(line));
    }
}

// Lists the quantities that differ from the stored ones, the order's own first and then those of
// the lines. With 10 stored, entering 12 adds an entry and entering 10 adds none.
QList<TJxcTypedQtyEntry> TJxcProductionLines::ChangedQtyEntries(
    int AProductionID, int AGoodsID, int AProductionQty, const QString& ATyped) const
{
    QList<TJxcTypedQtyEntry> out;
    // An order not saved yet compares against 0, so any quantity other than 0 counts as changed.
    const int stored = AProductionID > 0
        ? AnyDB().DoSelect_ScalarInt(
            QStringLiteral("select ProductionQty from t_Jxc_Production where ProductionID=:ProductionID"),
            QStringLiteral("ProductionID"), AProductionID)
        : 0;
    if (AProductionQty != stored)
        out.append({0, QStringLiteral("生产数量"), ATyped, AGoodsID, double(AProductionQty)});
    out += TJxcDetailLines::ChangedQtyEntries(FDataSet, QStringLiteral("t_Jxc_Production_Detail"),
        QStringLiteral("RequiredQty"), QString(), QStringLiteral("数量"));
    return out;
}

int TJxcProductionLines::RecordCount() const
{
    return FDataSet.Active() ? FDataSet.RecordCount() : 0;
}

// 0 means there is no current line. For a line with IsNew set the result is the temporary ID,
// which must not be used to address a stored row.
int TJxcProductionLines::GetCurrentDetailID() const
{
    return TDataSetHelper::IsActiveAndNotEmpty(FDataSet) ? d_pe::Int(FDataSet, "DetailID") : 0;
}

int TJxcProductionLines::GetCurrentGoodsID() const
{
    return TDataSetHelper::IsActiveAndNotEmpty(FDataSet) ? d_pe::Int(FDataSet, "GoodsID") : 0;
}

// --- the order ---

void TJxcProductionEdit::NewOrder(TJxcProduction& AOrder)
{
    AOrder = TJxcProduction();
    // This number is provisional: Save inserts the order under the key it receives at that time,
    // which may be another one if orders were added meanwhile.
    AOrder.ProductionID = TJxcKeySources::GetNextID(d_pe::OrderKey);
    AOrder.ProductionQty = 1;
    TJxcTable::Stamp(AOrder);
}

// Copies the order row only; its lines come through CopyRecords_ByProductionID. AOrder is not
// touched when the old order cannot be loaded.
bool TJxcProductionEdit::DuplicateOrder(int AOldProductionID, TJxcProduction& AOrder)
{
    TJxcProduction old;
    if (AOldProductionID <= 0 || !old.Load_ByProductionID(AOldProductionID))
        return false;
    AOrder = old;
    AOrder.ProductionID = TJxcKeySources::GetNextID(d_pe::OrderKey);
    // The copy begins a course of its own, so the state goes back to preparing and the begin and
    // finish data below are emptied, whatever stage the old order had reached.
    AOrder.SetProductionStateT(psPreparing);
    TJxcTable::Stamp(AOrder);
    AOrder.BeginProductionDatetime = 0;
    AOrder.BeginProductionEmployeeID = 0;
    AOrder.BeginProductionEmployeeName.clear();
    AOrder.FinishProductionDatetime = 0;
    AOrder.FinishProductionEmployeeID = 0;
    AOrder.FinishProductionEmployeeName.clear();
    return true;
}

void TJxcProductionEdit::ApplyProduct(TJxcProduction& AOrder, const TJxcGoods& AGoods)
{
    TJxcGoodsSnapshot::Copy(AOrder, AGoods);
}

// Save calls this itself with fresh sums, so totals put into the order earlier for display do not
// decide what is stored.
void TJxcProductionEdit::ApplySums(TJxcProduction& AOrder, const TJxcProductionSums& ASums)
{
    AOrder.RequiredMaterialKindCount = ASums.KindCount;
    AOrder.RequiredMaterialQty = ASums.RequiredQty;
    AOrder.RequiredMaterialMoney = ASums.RequiredMoney;
    AOrder.TotalMaterialQty = ASums.TotalQty;
    AOrder.TotalMaterialMoney = ASums.TotalMoney;
}

// Cost of one product, from material and other cost: 100 and 20 for 8 products give 15. A quantity
// of 0 returns 0 instead of dividing by it.
double TJxcProductionEdit::AvgCost(const TJxcProduction& AOrder)
{
    if (AOrder.ProductionQty == 0)
        return 0;
    const qint64 total
        = TJxcDecimal::ToScaled(AOrder.TotalMaterialMoney) + TJxcDecimal::ToScaled(AOrder.OtherCost);
    return TJxcDecimal::Round(TJxcDecimal::FromScaled(total) / AOrder.ProductionQty);
}

// The share of AvgCost that comes from other cost: 20 for 8 products gives 2.5.
double TJxcProductionEdit::AvgOtherCost(const TJxcProduction& AOrder)
{
    return AOrder.ProductionQty == 0 ? 0 : TJxcDecimal::Round(AOrder.OtherCost / AOrder.ProductionQty);
}

// Inserts when AModifyingID is 0 or less, otherwise updates that order. On failure AError is set
// and AOrder gets its old values back. The dataset keeps its IsNew flags and temporary IDs after a
// success, so reload it: saving again without that would delete the lines just inserted and insert
// them once more under new IDs.
bool TJxcProductionEdit::Save(
    TJxcProduction& AOrder, const TJxcProductionLines& ALines, int& AModifyingID, QString& AError)
{
    AError.clear();
    if (AOrder.GoodsID <= 0) {
        AError = QStringLiteral("产品名称不能为空，请选择要生产的产品！");
        return false;
    }
    if (AOrder.ProductionQty <= 0) {
        AError = QStringLiteral("请输入需要生产的产品数量！");
        return false;
    }
    // Taken before the first change to AOrder, so that each failure below can put the caller's
    // order back as it was.
    const TJxcProduction before = AOrder;
    ApplySums(AOrder, ALines.GetSums());
    if (const QString beyond = d_pe::TotalsBeyondBounds(AOrder); !beyond.isEmpty()) {
        AError = beyond;
        AOrder = before;
        return false;
    }
    AOrder.RequiredMaterialText = ALines.MaterialText_500();
    TJxcProductionDetailList lines;
    QList<bool> isNew;
    ALines.ReadLines(lines, isNew);
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AF) {
            TAnyDB& db = AnyDB();
            int key = AModifyingID;
            QSet<int> stored;
            if (key > 0) {
                // The stored order decides: gone, finished or producing.
                TJxcProduction current;
                if (!current.Load_ByProductionID(key))
                    return d_pe::Fail(AF, QString(), QStringLiteral("该生产单已经不存在，不能保存！"));
                if (current.ProductionStateT() == psFinish)
                    return d_pe::Fail(AF, QString(), QStringLiteral("本单已经完成生产，不能再修改！"));
                // Once production has begun the stored quantity replaces the edited one, and the
                // lines below are computed from it: with 10 stored, 20 entered and RequiredQty 3,
                // MaterialQty becomes 30.
                if (current.ProductionStateT() == psProducing)
                    AOrder.ProductionQty = current.ProductionQty;
                bool read = false;
                stored = d_pe::StoredDetailIDs(key, read);
                if (!read)
                    return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetailList.LoadFromDB"));
                AOrder.ProductionID = key;
            } else {
                db.ClearSqlTextAndParams();
                // Only an insert writes the state. Updates leave it out through SavedOrderMembers,
                // so saving cannot move an order back or forward.
                AOrder.SetProductionStateT(psPreparing);
                db.AddInParams_FromEntify(
                    TRttiInstance(static_cast<const TEntity_Jxc_Production&>(AOrder)), QStringLiteral("all"));
                // The key is settled by the insert itself, and the ledger column is passed along
                // so that a number still named there is not given out again.
                key = TAnyDBKeys::DoInsert_ReturnNewNextID(db, QLatin1String(d_pe::OrderKey.Table),
                    QLatin1String(d_pe::OrderKey.KeyField), QLatin1String(d_pe::OrderKey.OtherTables));
                if (key <= 0)
                    return d_pe::Fail(AF, QStringLiteral("TJxcProduction.DB_Insert"));
                AOrder.ProductionID = key;
            }
            // Stored lines no longer shown go, unless stock already left for them.
            QSet<int> kept;
            // New lines are left out because their temporary DetailID may equal a stored one and
            // would then protect a line the user removed.
            for (int i = 0; i < lines.Count(); ++i)
                if (!isNew[i])
                    kept.insert(lines.Items(i)->DetailID);
            for (int id : stored) {
                if (kept.contains(id))
                    continue;
                // Asked again inside the transaction, since stock may have been issued after
                // CanDeleteCurrent gave its answer.
                if (TJxcStockChangeDB::GetRecordCount_ByProductionDetailID(id) > 0)
                    return d_pe::Fail(AF, QString(), QStringLiteral("物料已经出库，不能删除物料！"));
                if (!TJxcTable::DeleteByKey(
                        QStringLiteral("t_Jxc_Production_Detail"), QStringLiteral("DetailID"), id))
                    return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetail.DB_Delete"));
            }
            // Read once and then counted up for each inserted line: with 200 as the next ID, three
            // new lines get 200, 201 and 202.
            int nextDetailID = TJxcKeySources::GetNextID(d_pe::LineKey);
            if (nextDetailID < 1)
                return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetailDB.GetNextDetailID"));
            for (int i = 0; i < lines.Count(); ++i) {
                TJxcProductionDetail& line = *lines.Items(i);
                line.ProductionID = key;
                line.ProductionQty = AOrder.ProductionQty;
                // Derived again from the order's quantity, which may have been replaced by the
                // stored one above; the value read from the dataset could belong to another
                // quantity.
                line.MaterialQty = TJxcDecimal::Mul(line.RequiredQty, AOrder.ProductionQty);
                // Every line is held to its column before it is written, so the user reads which
                // material is too large instead of a database error.
                if (!TJxcDecimal::FitsColumn(line.MaterialQty, 18))
                    return d_pe::Fail(AF, QString(),
                        QStringLiteral("物料“%1”的数量（%2 × %3）超出范围（最大%4），不能保存。")
                            .arg(line.GoodsName, TJxcDecimal::TextQty(line.RequiredQty))
                            .arg(AOrder.ProductionQty)
                            .arg(TJxcDecimal::MaxText(18, TJxcDecimal::Scale)));
                // Three cases follow: a known stored line is updated, a line that claims to be
                // stored but is not there any more stops the save, and a new line is inserted.
                if (!isNew[i] && stored.contains(line.DetailID)) {
                    if (!d_pe::UpdateRow(line, d_pe::SavedLineMembers,
                            QStringLiteral("t_Jxc_Production_Detail"), QStringLiteral("DetailID"),
                            line.DetailID))
                        return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetail.DB_Update"));
                    continue;
                }
                // The row was removed by someone else since it was loaded. It also stops lines
                // loaded as stored from being saved under a new order, as the set of stored IDs is
                // then empty.
                if (!isNew[i])
                    return d_pe::Fail(
                        AF, QString(), QStringLiteral("物料清单已经被其他人修改，请重新打开生产单！"));
                // Here the temporary ID from the dataset gives way to the final one.
                line.DetailID = nextDetailID++;
                line.StockOutQty = 0;
                if (!TJxcTable::InsertRow(line, QStringLiteral("t_Jxc_Production_Detail")))
                    return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetail.DB_Insert"));
            }
            // AModifyingID is tested because key is above 0 in both cases by now. A new order was
            // written by the insert above and needs no update.
            if (AModifyingID > 0
                && !d_pe::UpdateRow(AOrder, d_pe::SavedOrderMembers, QStringLiteral("t_Jxc_Production"),
                    QStringLiteral("ProductionID"), key))
                return d_pe::Fail(AF, QStringLiteral("TJxcProduction.DB_Update"));
            return true;
        },
        &failure);
    if (!ok) {
        AError = d_pe::ErrorText(failure);
        AOrder = before;
        return false;
    }
    // Set only after the transaction succeeded, so a failed insert is tried again as an insert.
    AModifyingID = AOrder.ProductionID;
    return true;
}

// An empty text means the order may be deleted. Delete calls this with the state it has just
// loaded, so the rule holds even if the list shows an older state.
QString TJxcProductionEdit::DeleteRefusal(int AState, const QString& AIDString)
{
    switch (AState) {
    case psProducing:
        return QStringLiteral("%1 已经开始生产，所需配件已经出库，不允许删除！").arg(AIDString);
    case psFinish:
        return QStringLiteral("%1 已经完成生产，所需配件已经出库，成品已经入库，不允许删除！").arg(AIDString);
    default:
        return QString();
    }
}

// An ID of 0 or less returns false without a message. Otherwise order and lines go together or not
// at all.
bool TJxcProductionEdit::Delete(int AProductionID, QString& AError)
{
    AError.clear();
    if (AProductionID <= 0)
        return false;
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AF) {
            // The stored state decides: another workstation may have begun it.
            TJxcProduction order;
            if (!order.Load_ByProductionID(AProductionID))
                return d_pe::Fail(AF, QString(), QStringLiteral("该生产单已经不存在。"));
            const QString refusal = DeleteRefusal(order.ProductionState, order.GetProductionIDString());
            if (!refusal.isEmpty())
                return d_pe::Fail(AF, QString(), refusal);
            // The lines go first, while the order they belong to still exists.
            if (!TJxcTable::DeleteByKey(
                    QStringLiteral("t_Jxc_Production_Detail"), QStringLiteral("ProductionID"), AProductionID))
                return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetail.DB_Delete"));
            if (!TJxcTable::DeleteByKey(
                    QStringLiteral("t_Jxc_Production"), QStringLiteral("ProductionID"), AProductionID))
                return d_pe::Fail(AF, QStringLiteral("TJxcProduction.DB_Delete"));
            return true;
        },
        &failure);
    if (!ok)
        AError = d_pe::ErrorText(failure);
    return ok;
}

TJxcListLoad TJxcProductionEdit::Load_All()
{
    return d_pe::Load(QString());
}

// The end is excluded: midnight of one day to midnight of the next covers exactly that day, and an
// order created at EE itself belongs to the next range.
TJxcListLoad TJxcProductionEdit::Load_ByDateRange(TDateTime SS, TDateTime EE)
{
    TJxcListLoad load = d_pe::Load(QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE"));
    load.AddParam(QStringLiteral("SS"), d_pe::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_pe::DateParam(EE));
    return load;
}

TJxcListLoad TJxcProductionEdit::Load_ByGoodsID(int AGoodsID)
{
    TJxcListLoad load = d_pe::Load(QStringLiteral("where GoodsID=:GoodsID"));
    load.AddParam(QStringLiteral("GoodsID"), AGoodsID);
    return load;
}

TJxcListLoad TJxcProductionEdit::Load_ByState(int AState)
{
    TJxcListLoad load = d_pe::Load(QStringLiteral("where ProductionState=:AProductionState"));
    load.AddParam(QStringLiteral("AProductionState"), AState);
    return load;
}

// Searches the text columns, and the order number too if the key is a whole number. A key of
// blanks alone loads all orders.
TJxcListLoad TJxcProductionEdit::Load_ByKey(const QString& AKey)
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return Load_All();
    TJxcListLoad load {QStringLiteral("select *"), QStringLiteral("from t_Jxc_Production"), {}, {}};
    TJxcLikeSql::AddGroup(load, QStringLiteral("where"),
        QStringLiteral(
            "GoodsName,GoodsSpec1,GoodsSpec2,GoodsSpec3,GoodsSpec4,GoodsSpec5,ForeignOrderNo,Remark"),
        key, &AnyDB());
    bool isInt = false;
    const int id = key.toInt(&isInt);
    // The whole key must be a number: "007" also finds order 7, while "12a" is searched as text
    // only. The condition is joined with "or", so a number that is part of a goods name is still
    // found.
    if (isInt && id > 0) {
        load.Where << QStringLiteral("or (ProductionID=:ProductionID)");
        load.AddParam(QStringLiteral("ProductionID"), id);
    }
    load.Where << QStringLiteral("order by ProductionID");
    return load;
}

// DetailID settles the order of lines that share a RowNo, so loading twice gives the same
// sequence.
TJxcListLoad TJxcProductionEdit::LoadDetail_ByProductionID(int AProductionID)
{
    TJxcListLoad load {QStringLiteral("select *"), QStringLiteral("from t_Jxc_Production_Detail"),
        {QStringLiteral("where ProductionID=:ProductionID"), QStringLiteral("order by RowNo,DetailID")}, {}};
    load.AddParam(QStringLiteral("ProductionID"), AProductionID);
    return load;
}

bool TJxcProductionEdit::StoreRowNos(const QList<int>& ADetailIDs, QString& AError)
{
    AError.clear();
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AF) {
            for (int i = 0; i < ADetailIDs.size(); ++i)
                if (!TJxcTable::UpdateColumn(QStringLiteral("t_Jxc_Production_Detail"),
                        QStringLiteral("DetailID"), ADetailIDs[i], QStringLiteral("RowNo"), i + 1))
                    return d_pe::Fail(AF, QStringLiteral("TJxcProductionDetail.DB_Update"));
            return true;
        },
        &failure);
    if (!ok)
        AError = d_pe::ErrorText(failure);
    return ok;
}

// Writes the goods' present names and specs into one stored row, a material line or the order
// itself depending on AMaterial. Cost price and quantities are not among the values, so stored
// amounts stay as they are.
bool TJxcProductionEdit::StoreGoodsSnapshot(bool AMaterial, int AKey, int AGoodsID, QString& AError)
{
    AError.clear();
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    if (!g || AKey <= 0)
        return true; // nothing to follow: the row keeps its snapshot
    const QString table
        = AMaterial ? QStringLiteral("t_Jxc_Production_Detail") : QStringLiteral("t_Jxc_Production");
    const QString keyField = AMaterial ? QStringLiteral("DetailID") : QStringLiteral("ProductionID");
    TAnyDBTransaction::TFailure failure;
    const bool ok = TAnyDBTransaction::Run(
        AnyDB(),
        [&](TAnyDBTransaction::TFailure& AF) {
            TAnyDB& db = AnyDB();
            db.ClearSqlTextAndParams();
            db.AddInParam(QStringLiteral("GoodsNo"), g->GoodsNo);
            db.AddInParam(QStringLiteral("BarCode"), g->BarCode);
            db.AddInParam(QStringLiteral("GoodsName"), g->GoodsName);
            db.AddInParam(QStringLiteral("GoodsSpec1"), g->GoodsSpec1);
            db.AddInParam(QStringLiteral("GoodsSpec2"), g->GoodsSpec2);
            db.AddInParam(QStringLiteral("GoodsSpec3"), g->GoodsSpec3);
            db.AddInParam(QStringLiteral("GoodsSpec4"), g->GoodsSpec4);
            db.AddInParam(QStringLiteral("GoodsSpec5"), g->GoodsSpec5);
            db.AddInParam(QStringLiteral("GoodsUnit"), g->GoodsUnit);
            if (!db.DoUpdate(table, keyField, AKey))
                return d_pe::Fail(AF,
                    AMaterial ? QStringLiteral("TJxcProductionDetail.DB_Update")
                              : QStringLiteral("TJxcProduction.DB_Update"));
            return true;
        },
        &failure);
    if (!ok)
        AError = d_pe::ErrorText(failure);
    return ok;
}

// --- begin and finish ---

bool TJxcProduction_BeginProduction_Trans::DoTrans(int AProductionID)
{
    // Cleared first because the UI class shows a message only when there is a text; an unusable ID
    // or an order that cannot be loaded therefore returns false silently.
    LastError.clear();
    if (AProductionID <= 0 || !Production.Load_ByProductionID(AProductionID))
        return false;
    if (!TJxcProductionStock::BeginProduction(AnyDB(), AProductionID, &LastError))
        return false;
    // The lists show the materials' balances from the cache.
    TJxcProductionDetailList lines;
    // Runs only after the stock work succeeded. If the lines cannot be loaded the result is still
    // true, since production has begun and only the cached balances remain old.
    if (JxcGoodsList() && lines.LoadFromDB_ByProductionID(AProductionID))
        for (int i = 0; i < lines.Count(); ++i)
            JxcGoodsList()->ReloadOne(lines.Items(i)->GoodsID);
    return true;
}

bool TJxcProduction_BeginProduction_Trans_UI::DoTrans(int AProductionID)
{
    TJxcProduction_BeginProduction_Trans trans;
    if (trans.DoTrans(AProductionID))
        return true;
    if (!trans.LastError.isEmpty())
        Ui().MessageBox(QStringLiteral("开始生产失败！\r\n\r\n%1").arg(trans.LastError),
            QStringLiteral("开始生产"), MsgFlags::IconStop);
    return false;
}

bool TJxcProduction_FinishProduction_Trans::DoTrans(int AProductionID)
{
    LastError.clear();
    if (AProductionID <= 0 || !Production.Load_ByProductionID(AProductionID))
        return false;
    // Nothing is written for a product no longer in the goods list.
    if (!JxcGoodsList() || !JxcGoodsList()->Find_ByGoodsID_TryReload(Production.GoodsID))
        return false;
    if (!TJxcProductionStock::FinishProduction(AnyDB(), AProductionID, &LastError))
        return false;
    // Only the product is reloaded, as finishing puts it into stock. The goods list needs no test
    // here because its absence already ended the method above.
    JxcGoodsList()->ReloadOne(Production.GoodsID);
    return true;
}

bool TJxcProduction_FinishProduction_Trans_UI::DoTrans(int AProductionID)
{
    TJxcProduction_FinishProduction_Trans trans;
    if (trans.DoTrans(AProductionID))
        return true;
    if (!trans.LastError.isEmpty())
        Ui().MessageBox(QStringLiteral("完成生产失败！\r\n\r\n%1").arg(trans.LastError),
            QStringLiteral("完成生产"), MsgFlags::IconStop);
    return false;
}

// --- checks ---

QString TJxcProductionChecks::BeginRefusal(int AState, bool AAllIssued, const QString& AIDString)
{
    if (AState == psFinish)
        return QStringLiteral("订单 <%1> 已经完成生产，成品已经入库，不能重复执行生产操作!").arg(AIDString);
    // An order in production may be begun again while some materials are not issued; it is refused
    // only when nothing is left to issue.
    if (AState == psProducing && AAllIssued)
        return QStringLiteral("订单 <%1> 已经开始生产，所有物料均已经出库，不能重复执行生产操作!")
            .arg(AIDString);
    return QString();
}

// The state is tested before the materials, so an order not yet begun is told to begin and not
// that parts are missing. An empty text means it may be finished.
QString TJxcProductionChecks::FinishRefusal(int AState, bool AAllIssued, const QString& AIDString)
{
    if (AState == psPreparing)
        return QStringLiteral("订单 <%1> 尚未开始生产，请先点击开始生产!").arg(AIDString);
    if (AState == psFinish)
        return QStringLiteral("订单 <%1> 已经完成生产，不能重复执行生产操作!").arg(AIDString);
    if (!AAllIssued)
        return QStringLiteral("订单 <%1> 还有部分配件未出库，请先出库，再完成生产!").arg(AIDString);
    return QString();
}

QString TJxcProductionChecks::BeginQuestion(const TJxcProduction& AOrder)
{
    return d_pe::Question(QStringLiteral("真的开始生产，物料出库吗？"), AOrder);
}

QString TJxcProductionChecks::FinishQuestion(const TJxcProduction& AOrder)
{
    return d_pe::Question(QStringLiteral("真的完成生产，成品入库吗？"), AOrder);
}
