/*
 * Holds the goods lines of a sales order, purchase order, quotation or sales return in a dataset
 * the editor shows, and hands them over as entities for saving. The scene chooses table, key and
 * optional columns. DefineFields comes first, then a load or an empty open, and InitCounters
 * before lines are added. Added, scanned and imported lines all pass through AppendCopy, and each
 * post runs CalcCurrentDetailRecord_BeforePost, which derives Qty and Money from QtyStr and Price.
 * Reading passes walk a clone, so the user's current line stays where it is.
 */
#include "inventory/documents/model/JxcDetailLines.h"

#include "app/Sys.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsSnapshot.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcQuotation.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcScanLikeQty.h"
#include "utils/text/TextPrimitives.h"

#include <QList>

#include <algorithm>

namespace jxcdetaillines_detail {

using Scene = TJxcFrameDetailEditor_WorkScene;

// The defaults are static so that the returned reference stays valid when there is no system
// object or no industry setting yet.
const TSettingField_JxcIndustry& Industry()
{
    static const TSettingField_JxcIndustry defaults;
    const TSys* sys = Sys();
    const TSettingField_JxcIndustry* s = sys && sys->Setting() ? sys->Setting()->JxcIndustry : nullptr;
    return s ? *s : defaults;
}

// Null for an ID below 1 or while no goods list exists, so callers have to test the result.
TJxcGoods* CachedGoods(int AGoodsID)
{
    return AGoodsID > 0 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
}

QString QtyText(double AQty)
{
    return TQtyUtils::FormatG(TJxcDecimal::Round(AQty));
}

// Ends a change made by code. A refused post is cancelled, so the dataset does not stay in edit
// state with half a line; the reason is fetched before Cancel, while it is still that of the post.
bool Post(TDataSet& ADataSet, QString* AError)
{
    if (ADataSet.Post())
        return true;
    if (AError)
        *AError = ADataSet.LastError();
    ADataSet.Cancel();
    return false;
}

// A source line's values as the import copies them.
// A line of another document with its own copy of the goods (name, number,
// specs and unit as they were when it was made).
struct SourceLine {
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    int QtyKind = 0;
    QString QtyStr;
    double Qty = 0;
    double Price = 0;
};

// Works for any list with Count and Items whose lines have these fields. GoodsID is not assigned
// here by itself: the import relies on the snapshot copy to bring it along.
template <class TList> QList<SourceLine> SourceLines(const TList& AList)
{
    QList<SourceLine> out;
    for (int i = 0; i < AList.Count(); ++i) {
        const auto& d = *AList.Items(i);
        SourceLine s;
        TJxcGoodsSnapshot::Copy(s, d);
        s.QtyKind = d.QtyKind;
        s.QtyStr = d.QtyStr;
        s.Qty = d.Qty;
        s.Price = d.Price;
        out.append(s);
    }
    return out;
}

// Reads the columns that all four scenes share; what belongs to one kind is added by the AKind
// callback of ReadLines.
template <class TRow> void ReadRow(const TDataSet& D, TRow& R)
{
    R.DetailID = D.FieldByName(QStringLiteral("DetailID")).AsInteger();
    R.RowNo = D.FieldByName(QStringLiteral("RowNo")).AsInteger();
    R.GoodsID = D.FieldByName(QStringLiteral("GoodsID")).AsInteger();
    R.GoodsNo = D.FieldByName(QStringLiteral("GoodsNo")).AsString();
    R.BarCode = D.FieldByName(QStringLiteral("BarCode")).AsString();
    R.GoodsName = D.FieldByName(QStringLiteral("GoodsName")).AsString();
    R.GoodsSpec1 = D.FieldByName(QStringLiteral("GoodsSpec1")).AsString();
    R.GoodsSpec2 = D.FieldByName(QStringLiteral("GoodsSpec2")).AsString();
    R.GoodsSpec3 = D.FieldByName(QStringLiteral("GoodsSpec3")).AsString();
    R.GoodsSpec4 = D.FieldByName(QStringLiteral("GoodsSpec4")).AsString();
    R.GoodsSpec5 = D.FieldByName(QStringLiteral("GoodsSpec5")).AsString();
    R.GoodsUnit = D.FieldByName(QStringLiteral("GoodsUnit")).AsString();
    R.QtyKind = D.FieldByName(QStringLiteral("QtyKind")).AsInteger();
    R.QtyStr = D.FieldByName(QStringLiteral("QtyStr")).AsString();
    R.Qty = D.FieldByName(QStringLiteral("Qty")).AsFloat();
    R.Price = D.FieldByName(QStringLiteral("Price")).AsFloat();
    R.Money = D.FieldByName(QStringLiteral("Money")).AsFloat();
    R.Remark = D.FieldByName(QStringLiteral("Remark")).AsString();
}

// The lines as entities in the order shown, RowNo 1..n; AKind fills the
// columns of the kind.
template <class TList, class FKind> void ReadLines(const TDataSet& ADataSet, TList& ALines, FKind AKind)
{
    // Cleared before the test, so a closed dataset gives an empty list and not the lines of an
    // earlier call.
    ALines.Clear();
    if (!ADataSet.Active())
        return;
    std::unique_ptr<TDataSet> c = ADataSet.Clone();
    int row = 0;
    for (const TBookmark& mark : TJxcDetailLines::ShownOrder(*c)) {
        c->GotoBookmark(mark);
        auto* d = ALines.Add();
        ReadRow(*c, *d);
        // The stored numbering is replaced by the position: rows numbered 1, 2 and 100001 come out
        // as 1, 2 and 3. It is set after ReadRow, which has just copied the old number.
        d->RowNo = ++row;
        AKind(*c, *d);
    }
}

} // namespace jxcdetaillines_detail

namespace d_lines = jxcdetaillines_detail;

// Checks this editor's own lines; the static overload does the same for any dataset with RowNo,
// IsNew, DetailID and GoodsID.
QList<TJxcTypedQtyEntry> TJxcDetailLines::ChangedQtyEntries() const
{
    return ChangedQtyEntries(
        FDataSet, FInfo.TableName, QStringLiteral("Qty"), QStringLiteral("QtyStr"), QStringLiteral("数量"));
}

// Lists the quantities that look like a slip, for a question to the user. A new line is listed
// whenever its quantity is suspicious, a stored line only when the quantity also differs from the
// database, so an amount saved earlier is not asked about again.
QList<TJxcTypedQtyEntry> TJxcDetailLines::ChangedQtyEntries(const TDataSet& ADataSet, const QString& ATable,
    const QString& AQtyField, const QString& ATextField, const QString& AFieldName)
{
    QList<TJxcTypedQtyEntry> out;
    if (!ADataSet.Active())
        return out;
    std::unique_ptr<TDataSet> c = ADataSet.Clone();
    int row = 0;
    for (const TBookmark& mark : ShownOrder(*c)) {
        c->GotoBookmark(mark);
        ++row;
        const double qty = c->FieldByName(AQtyField).AsFloat();
        // Only a quantity that could be a slip is compared with the stored one.
        if (!TJxcScanLikeQty::IsSlip(qty, 0))
            continue;
        // A new line has no stored row to compare with. Because the slip test comes first,
        // ordinary lines cost no query at all.
        if (!c->FieldByName(QStringLiteral("IsNew")).AsBoolean()) {
            const double stored = AnyDB().DoSelect_ScalarFloat(
                QStringLiteral("select %1 from %2 where DetailID=:DetailID").arg(AQtyField, ATable),
                QStringLiteral("DetailID"), c->FieldByName(QStringLiteral("DetailID")).AsInteger());
            // Compared as scaled integers, so the noise of floating point does not pass for a
            // change.
            if (TJxcDecimal::ToScaled(stored) == TJxcDecimal::ToScaled(qty))
                continue;
        }
        // The row reported is the position on screen counted from 1, not RowNo. Without a text
        // field the quantity itself is written out as the typed text.
        out.append({row, AFieldName,
            ATextField.isEmpty() ? TJxcDecimal::TextQty(qty) : c->FieldByName(ATextField).AsString(),
            c->FieldByName(QStringLiteral("GoodsID")).AsInteger(), qty});
    }
    return out;
}

// Walks the dataset to its end and so moves its cursor; the callers here pass a clone. Bookmarks
// are taken first and then sorted by RowNo, and the stable sort keeps lines with equal numbers in
// dataset order: RowNo 2, 1, 2 gives the second row, then the first, then the third.
QList<TBookmark> TJxcDetailLines::ShownOrder(TDataSet& ADataSet)
{
    QList<QPair<int, TBookmark>> rows;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        rows.append({ADataSet.FieldByName(QStringLiteral("RowNo")).AsInteger(), ADataSet.GetBookmark()});
    std::stable_sort(
        rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TBookmark> out;
    for (const auto& r : rows)
        out << r.second;
    return out;
}

// --- scenes ---

TJxcDetailSceneInfo TJxcDetailSceneInfo::Of(TJxcFrameDetailEditor_WorkScene AScene)
{
    // Sales and quotation lines carry a cost price; sales and purchase lines carry the quantity
    // already moved. An empty name in the last place makes DefineFields leave that column out.
    TJxcDetailSceneInfo i;
    switch (AScene) {
    case d_lines::Scene::wsSales:
        i = {QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("SalesID"), QStringLiteral("销售单_%1_%2"),
            true, QStringLiteral("StockOutQty")};
        break;
    case d_lines::Scene::wsPurchase:
        i = {QStringLiteral("t_Jxc_Purchase_Detail"), QStringLiteral("PurchaseID"),
            QStringLiteral("采购单_%1_%2"), false, QStringLiteral("StockInQty")};
        break;
    case d_lines::Scene::wsQuotation:
        i = {QStringLiteral("t_Jxc_Quotation_Detail"), QStringLiteral("QuotationID"),
            QStringLiteral("报价单_%1_%2"), true, QString()};
        break;
    case d_lines::Scene::wsSalesReturn:
        i = {QStringLiteral("t_Jxc_Return_Detail"), QStringLiteral("ReturnID"),
            QStringLiteral("退货单_%1_%2"), false, QString()};
        break;
    }
    return i;
}

// Each scene's lines have keys of their own, so the counter has to come from the same scene as the
// dataset. The result is what InitCounters expects.
int TJxcDetailSceneInfo::GetNextDetailID(TJxcFrameDetailEditor_WorkScene AScene)
{
    switch (AScene) {
    case d_lines::Scene::wsSales:
        return TJxcSalesDetailDB::GetNextDetailID();
    case d_lines::Scene::wsPurchase:
        return TJxcPurchaseDetailDB::GetNextDetailID();
    case d_lines::Scene::wsQuotation:
        return TJxcQuotationDetailDB::GetNextDetailID();
    case d_lines::Scene::wsSalesReturn:
        return TJxcReturnDetailDB::GetNextDetailID();
    }
    return 1;
}

// --- prices ---

double TJxcDetailPriceUtils::GetRecentSalesPrice(const TJxcGoods& AGoods, int AFriendID)
{
    // The goods' own sales price is the fallback. Agency pricing, when switched on, decides alone
    // and the history is not asked. Without it, a sales price of 10 and a last price of 9 for this
    // customer give 9 if history prices are on, else 10.
    double price = AGoods.SalesPrice;
    if (AFriendID <= 0)
        return price;
    const TSettingField_JxcIndustry& s = d_lines::Industry();
    if (s.UseAgencyPrice)
        return TJxcGoodsUtils::GetAgencyPrice_ByFriendID(AGoods.GoodsID, AFriendID);
    double recent = 0;
    // The recent price replaces the fallback only when the look-up reports success, so a customer
    // without history does not get a price of 0.
    if (s.UseSalesHistoryPrice
        && TRecentGoodsPriceUtils::DB_GetRecentSalesPrice(AGoods.GoodsID, AFriendID, recent))
        price = recent;
    return price;
}

// Starts from the cost price and has no agency step. The supplier's last price replaces it only
// with a supplier given, the setting on and a price found.
double TJxcDetailPriceUtils::GetRecentPurchasePrice(const TJxcGoods& AGoods, int AFriendID)
{
    double price = AGoods.CostPrice;
    double recent = 0;
    if (AFriendID > 0 && d_lines::Industry().UsePurchaseHistoryPrice
        && TRecentGoodsPriceUtils::DB_GetRecentPurchasePrice(AGoods.GoodsID, AFriendID, recent))
        price = recent;
    return price;
}

// --- lines ---

TJxcDetailLines::TJxcDetailLines(TJxcFrameDetailEditor_WorkScene AScene, TDataSet& ADataSet)
    : FWorkScene(AScene)
    , FInfo(TJxcDetailSceneInfo::Of(AScene))
    , FDataSet(ADataSet)
{
}

// Field names must equal the table's column names, because LoadRecords_ByMasterID copies by name.
// IsNew is the exception: it exists only in memory and is filled by the load and by AppendCopy.
void TJxcDetailLines::DefineFields()
{
    TDataSet& d = FDataSet;
    // Closed and emptied first, so a repeated call rebuilds the fields and does not add them
    // twice.
    d.Close();
    d.ClearFields();
    d.AddField(QStringLiteral("IsNew"), ftBoolean)->SetVisible(false);
    d.AddField(QStringLiteral("DetailID"), ftInteger)->SetVisible(false);
    d.AddField(FInfo.MasterKeyName, ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("RowNo"), ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("GoodsID"), ftInteger)->SetVisible(false);
    AddGoodsSnapshotFields(d);
    if (FInfo.HasCostPrice)
        d.AddField(QStringLiteral("CostPrice"), ftFloat)->SetVisible(false);
    d.AddField(QStringLiteral("QtyKind"), ftInteger)->SetVisible(false);
    d.AddField(QStringLiteral("QtyStr"), ftString, 50);
    d.AddField(QStringLiteral("Qty"), ftFloat)->SetVisible(false);
    // ReadLines for sales and purchases reads this column by name, so it must be present in those
    // two scenes.
    if (!FInfo.DoneQtyName.isEmpty())
        d.AddField(FInfo.DoneQtyName, ftFloat)->SetVisible(false);
    // Kept and shown as the exact decimals the columns store (a double's
    // text has 15 digits: 29999999999.99997 would show as 30000000000).
    d.AddField(QStringLiteral("Price"), ftBCD, TJxcDecimal::Scale);
    d.AddField(QStringLiteral("Money"), ftBCD, TJxcDecimal::Scale);
    d.AddField(QStringLiteral("Remark"), ftString, 50);
    // New lines get row numbers from 100001 up, so this index shows them below the stored ones.
    d.SetIndexFieldNames(QStringLiteral("RowNo"));
    // The hook runs for posts from the grid and from code alike. It captures nothing and calls a
    // static method, so it does not depend on the life of this object.
    d.BeforePost = [](TDataSet& ADataSet, QString& AError) {
        return CalcCurrentDetailRecord_BeforePost(ADataSet, AError);
    };
}

// The nine goods texts of a line. SetGoodsSnapshot writes the same nine by name, so a field added
// to one belongs in the other too.
void TJxcDetailLines::AddGoodsSnapshotFields(TDataSet& ADataSet)
{
    ADataSet.AddField(QStringLiteral("GoodsNo"), ftString, 30);
    ADataSet.AddField(QStringLiteral("BarCode"), ftString, 30);
    ADataSet.AddField(QStringLiteral("GoodsName"), ftString, 200);
    ADataSet.AddField(QStringLiteral("GoodsSpec1"), ftString, 100);
    ADataSet.AddField(QStringLiteral("GoodsSpec2"), ftString, 50);
    ADataSet.AddField(QStringLiteral("GoodsSpec3"), ftString, 20);
    ADataSet.AddField(QStringLiteral("GoodsSpec4"), ftString, 20);
    ADataSet.AddField(QStringLiteral("GoodsSpec5"), ftString, 20);
    ADataSet.AddField(QStringLiteral("GoodsUnit"), ftString, 10);
}

// Expects a row already in edit or insert state and does not post. GoodsID is not written here;
// AppendCopy sets it itself.
void TJxcDetailLines::SetGoodsSnapshot(TDataSet& ADataSet, const TJxcGoods& AGoods)
{
    ADataSet.FieldByName(QStringLiteral("GoodsNo")).SetAsString(AGoods.GoodsNo);
    ADataSet.FieldByName(QStringLiteral("BarCode")).SetAsString(AGoods.BarCode);
    ADataSet.FieldByName(QStringLiteral("GoodsName")).SetAsString(AGoods.GoodsName);
    ADataSet.FieldByName(QStringLiteral("GoodsSpec1")).SetAsString(AGoods.GoodsSpec1);
    ADataSet.FieldByName(QStringLiteral("GoodsSpec2")).SetAsString(AGoods.GoodsSpec2);
    ADataSet.FieldByName(QStringLiteral("GoodsSpec3")).SetAsString(AGoods.GoodsSpec3);
    ADataSet.FieldByName(QStringLiteral("GoodsSpec4")).SetAsString(AGoods.GoodsSpec4);
    ADataSet.FieldByName(QStringLiteral("GoodsSpec5")).SetAsString(AGoods.GoodsSpec5);
    ADataSet.FieldByName(QStringLiteral("GoodsUnit")).SetAsString(AGoods.GoodsUnit);
}

// Each rule is field, caption, width, alignment and, for numbers, a format. "0.00###" shows at
// least two and at most five decimals, so 3.5 reads 3.50 and 0.12345 is shown in full.
QStringList TJxcDetailLines::DisplayRules() const
{
    return {
        QStringLiteral("GoodsNo,货号,15,left"),
        QStringLiteral("BarCode,条码,15,left"),
        QStringLiteral("GoodsName,商品名称,25,left"),
        QStringLiteral("GoodsSpec1,规格,10,center"),
        QStringLiteral("GoodsSpec2,型号,10,center"),
        QStringLiteral("GoodsSpec3,品牌,10,center"),
        QStringLiteral("GoodsSpec4,尺码,10,center"),
        QStringLiteral("GoodsSpec5,颜色,10,center"),
        QStringLiteral("QtyStr,数量,20,center"),
        QStringLiteral("GoodsUnit,单位,4,center"),
        QStringLiteral("Price,价格,15,right,0.00###"),
        QStringLiteral("Money,金额,15,right,0.00###"),
        QStringLiteral("Remark,备注,20,left"),
    };
}

// Replaces the lines shown with the stored ones of one document. False means the query failed.
bool TJxcDetailLines::LoadRecords_ByMasterID(int AMasterID)
{
    TDataSet stored;
    const QString sql = QStringLiteral("select * from %1 where %2=:%2 order by RowNo")
                            .arg(FInfo.TableName, FInfo.MasterKeyName);
    const bool ok = AnyDB().OpenDataSet(&stored, sql, FInfo.MasterKeyName, AMasterID);
    // Reopened before the result is tested, so after a failed load the editor is empty and does
    // not still show another document's lines.
    FDataSet.Close();
    FDataSet.Open();
    if (!ok)
        return false;
    QList<QList<QVariant>> rows;
    for (stored.First(); !stored.Eof(); stored.Next()) {
        QList<QVariant> row;
        // The values are collected in the order of the dataset's own fields, since LoadRecords
        // receives them by position. A stored column may therefore stand anywhere in the table.
        for (int i = 0; i < FDataSet.FieldCount(); ++i) {
            const TField* f = FDataSet.Fields(i);
            if (f->FieldName() == QLatin1String("IsNew")) {
                row << false;
                continue;
            }
            // A column that the query lacks, or that is null, becomes an empty value.
            const TField* from = stored.FindField(f->FieldName());
            QVariant v = from && !from->IsNull() ? from->AsVariant() : QVariant();
            // Whatever type the query delivers, a field of float type receives a double.
            if (v.isValid() && TField::IsFloatType(f->DataType()))
                v = from->AsFloat();
            row << v;
        }
        rows << row;
    }
    FDataSet.LoadRecords(rows);
    FDataSet.First();
    return true;
}

// Opens the editor without lines, as a new document needs it.
bool TJxcDetailLines::LoadRecords_NoRecord()
{
    FDataSet.Close();
    return FDataSet.Open();
}

// Call this before the first line is added. For a next key of 57 the counter is set to 56, and
// AppendCopy raises it to 57 before use; for 0 the first line gets 1.
void TJxcDetailLines::InitCounters(int ANextDetailID)
{
    // The counters hand out the value after the last one given.
    FCachedNextDetailID = ANextDetailID > 0 ? ANextDetailID - 1 : 0;
    // High enough to sort new lines after stored ones with ordinary numbers; ReadLines turns them
    // into 1..n.
    FCachedNextRowNo = 100000;
}

// Sales and returns share the customer's sales price, purchases take the supplier's price, and a
// quotation uses the plain sales price whatever FriendID is.
double TJxcDetailLines::DefaultPrice(const TJxcGoods& AGoods) const
{
    switch (FWorkScene) {
    case d_lines::Scene::wsSales:
    case d_lines::Scene::wsSalesReturn:
        return TJxcDetailPriceUtils::GetRecentSalesPrice(AGoods, FriendID);
    case d_lines::Scene::wsPurchase:
        return TJxcDetailPriceUtils::GetRecentPurchasePrice(AGoods, FriendID);
    case d_lines::Scene::wsQuotation:
        return AGoods.SalesPrice;
    }
    return AGoods.SalesPrice;
}

// The one place where lines are made. G supplies the goods texts and cost price, the quantity
// starts at 1, and Money is left to the post hook: a price of 12.5 gives an amount of 12.5. False
// when the append or the post is refused; AError is filled only by the post.
bool TJxcDetailLines::AppendCopy(const TJxcGoods& G, double APrice, QString* AError)
{
    TDataSet& d = FDataSet;
    if (!d.Active())
        d.Open();
    if (!d.Append())
        return false;
    // Runs before the assignments, so the columns not named below, such as Remark or the moved
    // quantity, are not left null.
    TDataSetHelper::SetNullFieldsToDefault(d);
    // Raised before the post, so a refused line leaves a gap in the keys and its number is not
    // given out again.
    ++FCachedNextDetailID;
    ++FCachedNextRowNo;
    d.FieldByName(QStringLiteral("IsNew")).SetAsBoolean(true);
    d.FieldByName(QStringLiteral("DetailID")).SetAsInteger(FCachedNextDetailID);
    d.FieldByName(QStringLiteral("RowNo")).SetAsInteger(FCachedNextRowNo);
    d.FieldByName(QStringLiteral("GoodsID")).SetAsInteger(G.GoodsID);
    SetGoodsSnapshot(d, G);
    d.FieldByName(QStringLiteral("QtyKind")).SetAsInteger(0);
    d.FieldByName(QStringLiteral("QtyStr")).SetAsString(QStringLiteral("1"));
    d.FieldByName(QStringLiteral("Qty")).SetAsFloat(1);
    if (FInfo.HasCostPrice)
        d.FieldByName(QStringLiteral("CostPrice")).SetAsFloat(G.CostPrice);
    d.FieldByName(QStringLiteral("Price")).SetAsFloat(TJxcDecimal::Round(APrice));
    return d_lines::Post(d, AError);
}

// APrice counts only when AUsePrice is true; otherwise the scene's default price is looked up.
bool TJxcDetailLines::AddRecord_ByGoods(
    const TJxcGoods& AGoods, bool AUsePrice, double APrice, QString* AError)
{
    return AppendCopy(AGoods, AUsePrice ? APrice : DefaultPrice(AGoods), AError);
}

// A pick from the goods list gets the default price, a pick from an earlier sales or purchase line
// keeps that line's price. False when the goods is not in the cached list or the kind is another
// one.
bool TJxcDetailLines::AddRecord_BySelectGoodsRecord(const TJxcSelectGoodsRecord& R, QString* AError)
{
    const TJxcGoods* g = d_lines::CachedGoods(R.GoodsID);
    if (!g)
        return false;
    switch (R.Kind) {
    case gkGoods:
        return AddRecord_ByGoods(*g, false, 0, AError);
    case gkSalesDetail:
    case gkPurchaseDetail:
        return AddRecord_ByGoods(*g, true, R.Price, AError);
    }
    return false;
}

// The text must change along with the number, because the post hook derives Qty from QtyStr and
// would bring the old quantity back. A quantity of 2 at price 4 becomes text 3, Qty 3 and Money
// 12. QtyKind returns to 0, as the new text is a plain number.
bool TJxcDetailLines::AddOneQty_Current()
{
    TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d) || !TDataSetHelper::TryEdit(d))
        return false;
    const double qty = TJxcDecimal::Add(d.FieldByName(QStringLiteral("Qty")).AsFloat(), 1);
    d.FieldByName(QStringLiteral("QtyKind")).SetAsInteger(0);
    d.FieldByName(QStringLiteral("QtyStr")).SetAsString(d_lines::QtyText(qty));
    d.FieldByName(QStringLiteral("Qty")).SetAsFloat(qty);
    return d_lines::Post(d, nullptr);
}

// Looks at the current line only and does not search the others; ScanBarCode is the one that
// searches.
bool TJxcDetailLines::AddOneQty_ByGoodsID(int AGoodsID)
{
    if (GetCurrentGoodsID() != AGoodsID || AGoodsID <= 0)
        return false;
    return AddOneQty_Current();
}

// Raises the quantity when the goods already has a line, else adds one. The key is trimmed first,
// so a scan of blanks is srEmpty and not srNotFound.
TJxcDetailLines::TScanResult TJxcDetailLines::ScanBarCode(const QString& AText)
{
    const QString key = AText.trimmed();
    if (key.isEmpty())
        return srEmpty;
    const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsNoBarCode(key) : nullptr;
    if (!g)
        return srNotFound;
    // Locate makes the found line current, which is the line AddOneQty_Current then changes.
    if (FDataSet.Active() && FDataSet.Locate(QStringLiteral("GoodsID"), g->GoodsID))
        return AddOneQty_Current() ? srRaised : srFailed;
    return AddRecord_ByGoods(*g, false, 0) ? srAdded : srFailed;
}

// Only a raised line and an unknown code get a hint; the other results give an empty text.
QString TJxcDetailLines::ScanHint(TScanResult AResult, const QString& AText)
{
    switch (AResult) {
    case srRaised:
        return QStringLiteral("重复的商品，数量已经加1");
    case srNotFound:
        return QStringLiteral("找不到对应的商品 %1").arg(AText.trimmed());
    default:
        return QString();
    }
}

// Brings a line into agreement with itself before it is written: QtyStr and Price lead, Qty and
// Money follow. Text 3 with price 1.234567 becomes price 1.23457, Qty 3 and Money 3.70371.
// Returning false with AError refuses the post.
bool TJxcDetailLines::CalcCurrentDetailRecord_BeforePost(TDataSet& D, QString& AError)
{
    TField& qtyStr = D.FieldByName(QStringLiteral("QtyStr"));
    TField& qty = D.FieldByName(QStringLiteral("Qty"));
    TField& price = D.FieldByName(QStringLiteral("Price"));
    TField& money = D.FieldByName(QStringLiteral("Money"));
    // A text that is no quantity stays in the line for the user to mend;
    // the line is not written.
    TTypedQty read;
    if (!TPackageQtyUtils::ReadTypedQty(qtyStr.AsString(), read, AError))
        return false;
    const QString newText = read.Text;
    const double newQty = read.Qty;
    // The kind is only ever raised to 1 here; a return to 0 is left to the methods that set the
    // text.
    if (read.Kind == 1 && D.FieldByName(QStringLiteral("QtyKind")).AsInteger() != 1)
        D.FieldByName(QStringLiteral("QtyKind")).SetAsInteger(1);
    // A typed price keeps the five places the column stores, no more.
    const double newPrice = TJxcDecimal::Round(price.AsFloat());
    if (!price.IsNull() && price.AsFloat() != newPrice)
        price.SetAsFloat(newPrice);
    // An amount beyond what the column keeps is refused, never shown wrong.
    double newMoney = 0;
    // Worked out before the quantity and amount are assigned, so a refusal leaves the typed text,
    // Qty and Money as they were.
    if (!TJxcDecimal::LineAmount(newPrice, newQty, newMoney, AError))
        return false;
    // Fields are assigned only when the value differs. Null is tested separately below, so that a
    // quantity or amount of 0 is still written into an empty field.
    if (qtyStr.AsString() != newText)
        qtyStr.SetAsString(newText);
    if (qty.IsNull() || qty.AsFloat() != newQty)
        qty.SetAsFloat(newQty);
    if (money.IsNull() || money.AsFloat() != newMoney)
        money.SetAsFloat(newMoney);
    return true;
}

// Qty is not set here: the post hook reads it from the text, and a text it cannot read makes the
// post fail and the change is dropped. False also without a current line.
bool TJxcDetailLines::SetCurrentQtyStr(const QString& AQtyStr, int AQtyKind)
{
    TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d) || !TDataSetHelper::TryEdit(d))
        return false;
    d.FieldByName(QStringLiteral("QtyKind")).SetAsInteger(AQtyKind);
    d.FieldByName(QStringLiteral("QtyStr")).SetAsString(AQtyStr);
    return d_lines::Post(d, nullptr);
}

bool TJxcDetailLines::SetCurrentQty(double AQty)
{
    TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d) || !TDataSetHelper::TryEdit(d))
        return false;
    // The hook takes the quantity from this text, so setting Qty alone would have no lasting
    // effect.
    d.FieldByName(QStringLiteral("QtyStr")).SetAsString(d_lines::QtyText(AQty));
    d.FieldByName(QStringLiteral("Qty")).SetAsFloat(TJxcDecimal::Round(AQty));
    return d_lines::Post(d, nullptr);
}

bool TJxcDetailLines::SetCurrentPrice(double APrice)
{
    TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d) || !TDataSetHelper::TryEdit(d))
        return false;
    // Money follows in the post hook.
    d.FieldByName(QStringLiteral("Price")).SetAsFloat(TJxcDecimal::Round(APrice));
    return d_lines::Post(d, nullptr);
}

// Brings edited goods data into the current line, which must already be a line of that goods,
// since GoodsID is not written.
bool TJxcDetailLines::RefreshCurrentGoods(const TJxcGoods& G, bool ASalesPriceChanged)
{
    TDataSet& d = FDataSet;
    if (!TDataSetHelper::IsActiveAndNotEmpty(d) || !TDataSetHelper::TryEdit(d))
        return false;
    SetGoodsSnapshot(d, G);
    // Purchase lines are left out because their price comes from the cost price or the supplier's
    // history, not from the sales price.
    if (ASalesPriceChanged && FWorkScene != d_lines::Scene::wsPurchase)
        d.FieldByName(QStringLiteral("Price")).SetAsFloat(G.SalesPrice);
    return d_lines::Post(d, nullptr);
}

// Adds in scaled integers, so ten lines of 0.1 make exactly 1 where doubles would drift. A closed
// dataset gives the sums of an empty document.
TJxcDetailSums TJxcDetailLines::GetSums() const
{
    TJxcDetailSums s;
    if (!FDataSet.Active())
        return s;
    qint64 qty = 0, money = 0, weight = 0, cost = 0;
    std::unique_ptr<TDataSet> c = FDataSet.Clone();
    // Purchases and returns have no such column, and their CostMoney stays 0.
    const bool hasCost = c->FindField(QStringLiteral("CostPrice"));
    for (c->First(); !c->Eof(); c->Next()) {
        const double q = c->FieldByName(QStringLiteral("Qty")).AsFloat();
        // Bounded sums: a total past the columns stays past them (and is
        // refused by the save) rather than wrapping.
        qty = TJxcDecimal::AddScaled(qty, TJxcDecimal::ToScaled(q));
        money = TJxcDecimal::AddScaled(
            money, TJxcDecimal::ToScaled(c->FieldByName(QStringLiteral("Money")).AsFloat()));
        // The weight per unit is looked up by GoodsID, as the line itself stores none.
        weight = TJxcDecimal::AddScaled(weight,
            TJxcDecimal::MulScaled(q,
                TJxcGoodsUtils::GetWeight_ByGoodsID(c->FieldByName(QStringLiteral("GoodsID")).AsInteger())));
        if (hasCost)
            cost = TJxcDecimal::AddScaled(
                cost, TJxcDecimal::MulScaled(c->FieldByName(QStringLiteral("CostPrice")).AsFloat(), q));
    }
    s.Qty = TJxcDecimal::FromScaled(qty);
    s.Money = TJxcDecimal::FromScaled(money);
    s.Weight = TJxcDecimal::FromScaled(weight);
    s.CostMoney = TJxcDecimal::FromScaled(cost);
    return s;
}

QString TJxcDetailLines::WeightText(double AWeight)
{
    // 0, 1 or 2 decimals, as few as show the weight rounded to the cent.
    QString t = TJxcDecimal::Text2(AWeight);
    // 2.50 loses one zero and reads 2.5. 10.00 loses two zeros and then the point, and as no
    // further zero is cut it reads 10 and not 1. 0.05 stays as it is.
    if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return QStringLiteral("重量：%1KG").arg(t);
}

QString TJxcDetailLines::GetDetailGoodsText_500() const
{
    return FDataSet.Active() ? TJxcDataSet::MakeDetailGoodsText_500(FDataSet) : QString();
}

// A line that stock records refer to must stay, so its deletion is refused with a text that tells
// the user to set the quantity to 0. Sales lines are checked for stock-out and purchase lines for
// stock-in; quotations and returns have no check here. An empty AMessage is what means yes.
bool TJxcDetailLines::CanDeleteCurrent(QString& AMessage, QString& ACaption) const
{
    AMessage.clear();
    ACaption.clear();
    const int detailID = GetCurrentDetailID();
    const QString name = FDataSet.FieldByName(QStringLiteral("GoodsName")).AsString();
    int moves = 0;
    if (FWorkScene == d_lines::Scene::wsSales && detailID > 0) {
        moves = TJxcStockChangeDB::GetRecordCount_BySalesDetailID(detailID);
        if (moves >= 1) {
            AMessage
                = QStringLiteral("系统中存在【%1】的出库记录，不允许删除！\n\n您可以将数量改为0以示删除。")
                      .arg(name);
            ACaption = QStringLiteral("该商品有出库记录");
        }
    } else if (FWorkScene == d_lines::Scene::wsPurchase && detailID > 0) {
        moves = TJxcStockChangeDB::GetRecordCount_ByPurchaseDetailID(detailID);
        if (moves > 0) {
            AMessage
                = QStringLiteral("系统中存在【%1】的入库记录，不允许删除！\n\n您可以将数量改为0以示删除。")
                      .arg(name);
            ACaption = QStringLiteral("该商品有入库记录");
        }
    }
    return AMessage.isEmpty();
}

// Checks again by itself, so the rule holds whoever calls it. The reason is dropped here; to show
// it, ask CanDeleteCurrent first.
bool TJxcDetailLines::DeleteCurrent()
{
    if (!TDataSetHelper::IsActiveAndNotEmpty(FDataSet))
        return false;
    QString message, caption;
    if (!CanDeleteCurrent(message, caption))
        return false;
    return FDataSet.Delete();
}

// Appends the lines of a stored sales order, purchase order or quotation below those already
// present. A return is not accepted as a source. False means the source could not be read; lines
// whose goods is not in the cached list are passed over and do not change the result.
bool TJxcDetailLines::ImportDetails(TJxcFrameDetailEditor_WorkScene ASourceScene, int ASourceID)
{
    QList<d_lines::SourceLine> source;
    if (ASourceScene == d_lines::Scene::wsSales) {
        TJxcSalesDetailList l;
        if (!l.LoadFromDB_BySalesID(ASourceID))
            return false;
        source = d_lines::SourceLines(l);
    } else if (ASourceScene == d_lines::Scene::wsPurchase) {
        TJxcPurchaseDetailList l;
        if (!l.LoadFromDB_ByPurchaseID(ASourceID))
            return false;
        source = d_lines::SourceLines(l);
    } else if (ASourceScene == d_lines::Scene::wsQuotation) {
        TJxcQuotationDetailList l;
        if (!l.LoadFromDB_ByQuotationID(ASourceID))
            return false;
        source = d_lines::SourceLines(l);
    } else {
        return false;
    }
    // True for every target but a purchase; it is used only to tell whether a sales source has to
    // be repriced.
    const bool toSales = FWorkScene != d_lines::Scene::wsPurchase;
    for (const d_lines::SourceLine& s : source) {
        const TJxcGoods* g = d_lines::CachedGoods(s.GoodsID);
        if (!g)
            continue;
        // Crossing between sales and purchase needs a new price, since one side's price means
        // nothing on the other. Other pairings keep the source price: a line quoted at 8.80 enters
        // a sales order at 8.80.
        double price = s.Price;
        if (ASourceScene == d_lines::Scene::wsPurchase && FWorkScene == d_lines::Scene::wsSales)
            price = TJxcDetailPriceUtils::GetRecentSalesPrice(*g, FriendID);
        else if (ASourceScene == d_lines::Scene::wsSales && !toSales)
            price = TJxcDetailPriceUtils::GetRecentPurchasePrice(*g, FriendID);
        // The line keeps the source line's copy of the goods; the cost
        // price is today's.
        TJxcGoods copy = *g;
        TJxcGoodsSnapshot::Copy(copy, s);
        if (!AppendCopy(copy, price, nullptr))
            continue;
        // AppendCopy has already posted the line with quantity 1, so it is opened again for the
        // source's quantity, and the second post recalculates Money: 5 pieces at 8 go from 8 to
        // 40.
        if (!TDataSetHelper::TryEdit(FDataSet))
            continue;
        FDataSet.FieldByName(QStringLiteral("QtyKind")).SetAsInteger(s.QtyKind);
        FDataSet.FieldByName(QStringLiteral("QtyStr")).SetAsString(s.QtyStr);
        FDataSet.FieldByName(QStringLiteral("Qty")).SetAsFloat(s.Qty);
        d_lines::Post(FDataSet, nullptr);
    }
    return true;
}

// Brings the lines' cost prices up to those in the goods list, for the scenes that have the
// column. Selling prices and amounts are not affected.
void TJxcDetailLines::RecalcGoodsCostPrice()
{
    TDataSet& d = FDataSet;
    if (!FInfo.HasCostPrice || !TDataSetHelper::IsActiveAndNotEmpty(d))
        return;
    // The loop moves the real dataset, not a clone, because it edits; the bookmark brings the user
    // back to the line he was on.
    const TBookmark mark = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next()) {
        const TJxcGoods* g = d_lines::CachedGoods(d.FieldByName(QStringLiteral("GoodsID")).AsInteger());
        // Lines with an unchanged cost price are not edited, which spares needless posts.
        if (!g || d.FieldByName(QStringLiteral("CostPrice")).AsFloat() == g->CostPrice)
            continue;
        if (TDataSetHelper::TryEdit(d)) {
            d.FieldByName(QStringLiteral("CostPrice")).SetAsFloat(g->CostPrice);
            d_lines::Post(d, nullptr);
        }
    }
    d.GotoBookmark(mark);
}

// AMasterID is written into the lines here, so the dataset's own key column need not be filled; a
// new order can pass the key it has just received.
void TJxcDetailLines::ReadLines(TJxcSalesDetailList& ALines, int AMasterID) const
{
    d_lines::ReadLines(FDataSet, ALines, [AMasterID](const TDataSet& D, TJxcSalesDetail& R) {
        R.SalesID = AMasterID;
        R.CostPrice = D.FieldByName(QStringLiteral("CostPrice")).AsFloat();
        R.StockOutQty = D.FieldByName(QStringLiteral("StockOutQty")).AsFloat();
    });
}

// Purchase lines have no cost price column, so only the quantity taken in is added to the shared
// fields.
void TJxcDetailLines::ReadLines(TJxcPurchaseDetailList& ALines, int AMasterID) const
{
    d_lines::ReadLines(FDataSet, ALines, [AMasterID](const TDataSet& D, TJxcPurchaseDetail& R) {
        R.PurchaseID = AMasterID;
        R.StockInQty = D.FieldByName(QStringLiteral("StockInQty")).AsFloat();
    });
}

// Quotations move no stock, so the cost price is their one extra column.
void TJxcDetailLines::ReadLines(TJxcQuotationDetailList& ALines, int AMasterID) const
{
    d_lines::ReadLines(FDataSet, ALines, [AMasterID](const TDataSet& D, TJxcQuotationDetail& R) {
        R.QuotationID = AMasterID;
        R.CostPrice = D.FieldByName(QStringLiteral("CostPrice")).AsFloat();
    });
}

// Returns have no extra columns to read, only the key to set.
void TJxcDetailLines::ReadLines(TJxcReturnDetailList& ALines, int AMasterID) const
{
    d_lines::ReadLines(
        FDataSet, ALines, [AMasterID](const TDataSet&, TJxcReturnDetail& R) { R.ReturnID = AMasterID; });
}

int TJxcDetailLines::RecordCount() const
{
    // A closed dataset counts as having no lines.
    return FDataSet.Active() ? FDataSet.RecordCount() : 0;
}

int TJxcDetailLines::GetCurrentDetailID() const
{
    // 0 stands for no current line, and CanDeleteCurrent asks for stock records only above it.
    return TDataSetHelper::GetFieldAsIntegerDef(FDataSet, QStringLiteral("DetailID"), 0);
}

int TJxcDetailLines::GetCurrentGoodsID() const
{
    // 0 when there is no current line, a value that AddOneQty_ByGoodsID refuses explicitly.
    return TDataSetHelper::GetFieldAsIntegerDef(FDataSet, QStringLiteral("GoodsID"), 0);
}
