/*
 * Runs the queries behind the statements and the goods summary and writes their rows into a table
 * the caller owns. Both statement fills follow one path: Select reads the sources, DefineFields
 * shapes a table that has no fields yet, OpenEmpty clears it, and AppendLines copies the rows and
 * marks the first line of each order in IsFirst. The calculated columns come later, from the row
 * functions hung on OnCalcFields, which read that IsFirst mark. The goods summary needs no such
 * handler: it computes its values while the grouped rows arrive and stores them, in integers
 * scaled to 5 places where amounts are concerned.
 */
#include "inventory/documents/model/JxcSalesStatement.h"

#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"
#include "utils/system/zRtti.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace jxcsalesstatement_detail {

// Wraps the number in TVarDateTime so that the variant's type marks it as a date.
QVariant DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

// Runs one period query and hands the result set to the caller, who owns it. The SQL passed in is
// expected to use :SS and :EE, and the key's name too when one is given. Callers test Active() on
// the result to see whether the query worked.
std::unique_ptr<TDataSet> Select(TAnyDB& ADB, const QStringList& ALines, TDateTime SS, TDateTime EE,
    const QString& AKeyName = QString(), const QVariant& AKey = QVariant())
{
    // The ADB object is shared by successive queries, so text and parameters left by the one
    // before must go first.
    ADB.ClearSqlTextAndParams();
    for (const QString& line : ALines)
        ADB.AddSqlText(line);
    if (!AKeyName.isEmpty())
        ADB.AddWhereParam(AKeyName, AKey);
    ADB.AddWhereParam(QStringLiteral("SS"), DateParam(SS));
    ADB.AddWhereParam(QStringLiteral("EE"), DateParam(EE));
    return ADB.DoSelect_DataSet();
}

// The table's stored fields: those of each source in turn (a name once),
// then "IsFirst"; and the calculated ones.
void DefineFields(TDataSet& ATable, const QList<const TDataSet*>& ASources, const QStringList& ACalcStrings,
    const QStringList& ACalcFloats)
{
    ATable.Close();
    ATable.ClearFields();
    for (const TDataSet* source : ASources)
        for (int i = 0; i < source->FieldCount(); ++i) {
            // The first source to bring a name decides its type, size and precision; a later
            // source with the same name adds nothing. With lines before orders, SalesID is
            // therefore defined as the line table has it.
            const TField* f = source->Fields(i);
            if (!ATable.FindField(f->FieldName()))
                if (TField* n = ATable.AddField(f->FieldName(), f->DataType(), f->Size()))
                    n->SetPrecision(f->Precision());
        }
    ATable.AddField(QStringLiteral("IsFirst"), ftBoolean);
    for (const QString& name : ACalcStrings)
        ATable.AddCalcField(name, ftString, 60);
    // Amounts exact, quantities as the lines keep them.
    for (const QString& name : ACalcFloats)
        ATable.AddCalcField(name, name.contains(QLatin1String("Money")) ? ftBCD : ftFloat,
            name.contains(QLatin1String("Money")) ? TJxcDecimal::Scale : 0);
}

// Opens ATable empty (fields kept).
bool OpenEmpty(TDataSet& ATable)
{
    // A table that is already open keeps its fields and only loses its rows, which is what a
    // refresh needs.
    if (!ATable.Active() && !ATable.Open())
        return false;
    return ATable.EmptyDataSet();
}

// Matches columns by name and skips those the target lacks or calculates itself. The target row
// must be open for writing, as it is between Append and Post. Called twice on one row, the later
// source overwrites columns both have.
void CopyColumns(const TDataSet& AFrom, TDataSet& ATo)
{
    for (int i = 0; i < AFrom.FieldCount(); ++i) {
        const TField* f = AFrom.Fields(i);
        if (TField* t = ATo.FindField(f->FieldName()); t && !t->Calculated())
            t->SetAsVariant(f->AsVariant());
    }
}

// Appends every row of ALines; AOnFirst fills the first row of an order.
void AppendLines(TDataSet& ALines, TDataSet& ATable, const std::function<void(int ASalesID)>& AOnFirst,
    const std::function<void(int ASalesID)>& AOnOther, const std::function<bool(int ASalesID)>& AKeep)
{
    // The field reference is fetched once and follows the cursor, so each AsInteger below reads
    // the current line.
    TField& salesID = ALines.FieldByName(QStringLiteral("SalesID"));
    int previous = 0;
    bool any = false;
    for (ALines.First(); !ALines.Eof(); ALines.Next()) {
        const int id = salesID.AsInteger();
        if (!AKeep(id))
            continue;
        // Only neighbouring rows are compared, so ALines must be sorted by SalesID. Orders 7, 7, 9
        // give IsFirst true, false, true; in the sequence 7, 9, 7 the last row would count as a
        // first line again. The flag "any" covers a first row whose id equals the starting value 0
        // of "previous".
        const bool first = !any || id != previous;
        any = true;
        previous = id;
        ATable.Append();
        CopyColumns(ALines, ATable);
        ATable.FieldByName(QStringLiteral("IsFirst")).SetAsBoolean(first);
        // The callbacks write into the row that is still being appended, after the line's own
        // columns are in, so what they copy wins. Post has to come after them.
        if (first)
            AOnFirst(id);
        else
            AOnOther(id);
        ATable.Post();
    }
}

const QStringList FriendCalcStrings
    = {QStringLiteral("Calc_SalesIDString"), QStringLiteral("Calc_CreationDateTime"),
        QStringLiteral("Calc_CollectionStateString"), QStringLiteral("Calc_StockOutStateString"),
        QStringLiteral("Calc_InvoiceStateString"), QStringLiteral("Calc_Remark")};
// DefineFields picks the type by name: with "Money" in it a column becomes ftBCD, otherwise
// ftFloat. A new amount column has to carry that word to stay exact.
const QStringList FriendCalcFloats = {QStringLiteral("Calc_CollectionMoney1"),
    QStringLiteral("Calc_CollectionMoney2"), QStringLiteral("Calc_CollectionMoney3"),
    QStringLiteral("Calc_StockOutQty1"), QStringLiteral("Calc_StockOutQty2"),
    QStringLiteral("Calc_StockOutQty3"), QStringLiteral("Calc_InvoiceMoney1"),
    QStringLiteral("Calc_InvoiceMoney2"), QStringLiteral("Calc_InvoiceMoney3")};

// Calculates one row of the customer statement. The order number is worked out for each line; the
// date, states and remark only for first lines, so on the others those calculated columns are left
// unset even though CreationDateTime itself is stored there.
void CalcFriendRow(TDataSet& ADataSet)
{
    TJxcSalesDataSet::Calc_SalesIDString(ADataSet);
    if (!ADataSet.FieldByName(QStringLiteral("IsFirst")).AsBoolean())
        return;
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcSalesDataSet::Calc_3StatesAndValues(ADataSet, false, true);
    TJxcRemark::Calc_Remark(ADataSet);
}

const QStringList SalesManCalcStrings
    = {QStringLiteral("Calc_SalesIDString"), QStringLiteral("Calc_FriendName"),
        QStringLiteral("Calc_CreationDateTime"), QStringLiteral("Calc_StockOutStateString")};
const QStringList SalesManCalcFloats
    = {QStringLiteral("Calc_GoodsMoney"), QStringLiteral("Calc_StockOutBalance")};

// Calculates one row of the salesman statement. Balance and stock-out state belong to the single
// line: Qty 10 with StockOutQty 4 gives a balance of 6. Customer, total and date belong to the
// order and stop at the IsFirst test.
void CalcSalesManRow(TDataSet& ADataSet)
{
    TJxcSalesDataSet::Calc_SalesIDString(ADataSet);
    const double qty = ADataSet.FieldByName(QStringLiteral("Qty")).AsFloat();
    const double out = ADataSet.FieldByName(QStringLiteral("StockOutQty")).AsFloat();
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutBalance")).SetAsFloat(TJxcDecimal::Sub(qty, out));
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutStateString"))
        .SetAsString(TNumberStateUtils::GetStockOutStateString(out, qty));
    if (!ADataSet.FieldByName(QStringLiteral("IsFirst")).AsBoolean())
        return;
    ADataSet.FieldByName(QStringLiteral("Calc_FriendName"))
        .SetAsString(ADataSet.FieldByName(QStringLiteral("FriendName")).AsString());
    // The query repeats GoodsMoney on each line of an order, so a footer must sum Calc_GoodsMoney
    // instead. An order of 100 with three lines adds 100 there, but 300 through the stored column.
    TJxcDecimal::SetField(ADataSet.FindField(QStringLiteral("Calc_GoodsMoney")),
        TJxcDecimal::ScaledOfField(ADataSet.FindField(QStringLiteral("GoodsMoney"))));
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
}

// Division of two 5-place values, rounded half away from zero; 0 for a 0 divisor.
qint64 DivScaled(qint64 A, qint64 B)
{
    if (B == 0)
        return 0;
    // The dividend is scaled up once more so that the quotient keeps 5 places. This takes 128
    // bits: in 64 bits the product would overflow for values above roughly 922 million.
    __int128 n = __int128(A) * 100000;
    const bool negative = (n < 0) != (B < 0);
    if (n < 0)
        n = -n;
    const __int128 d = B < 0 ? -__int128(B) : __int128(B);
    __int128 q = n / d;
    // Sign is set aside until the end, so rounding works on magnitudes. For 20 / 3, A is 2000000
    // and B is 300000: the quotient is 666666 with remainder 200000, twice that reaches 300000,
    // and the result becomes 666667, or 6.66667.
    if ((n % d) * 2 >= d)
        ++q;
    return qint64(negative ? -q : q);
}

// Turns a scaled integer into a variant with the decimal type of the ftBCD columns, without
// passing through a double.
QVariant Bcd(qint64 AScaled)
{
    return QVariant::fromValue(TBcd(AScaled, TJxcDecimal::Scale));
}

} // namespace jxcsalesstatement_detail

namespace d_statement = jxcsalesstatement_detail;

bool TJxcSalesStatement::Fill_ByFriendID(
    TAnyDB& ADB, TDataSet& ATable, int AFriendID, TDateTime SS, TDateTime EE)
{
    namespace d = d_statement;
    // Two queries with the same customer and period: the orders once each, then their lines. Both
    // filters must stay alike, as the lines find their order through the first result.
    const auto orders = d::Select(ADB,
        {QStringLiteral("select A.*"), QStringLiteral("from t_Jxc_Sales A"),
            QStringLiteral("where A.FriendID=:FriendID"),
            QStringLiteral("  and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            QStringLiteral("order by SalesID")},
        SS, EE, QStringLiteral("FriendID"), AFriendID);
    const auto lines = d::Select(ADB,
        {QStringLiteral("select B.*"), QStringLiteral("from t_Jxc_Sales A, t_Jxc_Sales_Detail B"),
            QStringLiteral("where A.SalesID=B.SalesID and A.FriendID=:FriendID"),
            QStringLiteral("  and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            QStringLiteral("order by SalesID,RowNo")},
        SS, EE, QStringLiteral("FriendID"), AFriendID);
    const bool ok = orders->Active() && lines->Active();
    // Fields and handler are set up together, and only on a table without fields. A refresh keeps
    // both, and a table that arrives with its own fields gets no handler from here.
    if (ATable.DataFieldCount() == 0 && ok) {
        d::DefineFields(ATable, {lines.get(), orders.get()}, d::FriendCalcStrings, d::FriendCalcFloats);
        ATable.OnCalcFields = [](TDataSet& ADataSet) { d::CalcFriendRow(ADataSet); };
    }
    // The table is emptied before the query result is judged, so a failed refresh does not leave
    // the previous customer's rows standing.
    if (ATable.DataFieldCount() == 0 || !d::OpenEmpty(ATable))
        return false;
    if (!ok)
        return false;
    // Where each order sits in the order set.
    QHash<int, int> orderRow;
    TField& orderID = orders->FieldByName(QStringLiteral("SalesID"));
    for (orders->First(); !orders->Eof(); orders->Next())
        orderRow.insert(orderID.AsInteger(), orders->RecNo());
    // Moves the order set's cursor to the given order. It relies on the map holding the id, which
    // the keep test passed to AppendLines ensures: a line whose order is missing from the first
    // result is left out.
    auto toOrder = [&](int ASalesID) { orders->SetRecNo(orderRow.value(ASalesID)); };
    ATable.DisableControls();
    d::AppendLines(
        *lines, ATable,
        [&](int ASalesID) {
            toOrder(ASalesID);
            d::CopyColumns(*orders, ATable);
        },
        [&](int ASalesID) {
            // Later lines take only the date from the order. Copying its totals here too would
            // make footer sums count the order once per line.
            toOrder(ASalesID);
            ATable.FieldByName(QStringLiteral("CreationDateTime"))
                .SetAsVariant(orders->FieldByName(QStringLiteral("CreationDateTime")).AsVariant());
        },
        [&](int ASalesID) { return orderRow.contains(ASalesID); });
    // DisableControls must be matched by EnableControls, so a return added between the two would
    // leave bound controls without updates.
    ATable.First();
    ATable.EnableControls();
    return true;
}

bool TJxcSalesStatement::Fill_BySalesMan(
    TAnyDB& ADB, TDataSet& ATable, const QString& ASalesMan, TDateTime SS, TDateTime EE)
{
    namespace d = d_statement;
    // One joined query is enough here, since the few order columns needed come along with each
    // line. They are listed before B.*.
    const auto lines = d::Select(ADB,
        {QStringLiteral(
             "select A.CreationDateTime, A.FriendName,A.GoodsMoney,A.SalesMan,A.StockOutState, B.* "),
            QStringLiteral("from t_JXC_Sales A,t_JXC_Sales_Detail B"),
            QStringLiteral("where A.SalesID=B.SalesID and A.SalesMan=:SalesMan "),
            QStringLiteral("and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            QStringLiteral("order by SalesID,RowNo")},
        SS, EE, QStringLiteral("SalesMan"), ASalesMan);
    const bool ok = lines->Active();
    if (ATable.DataFieldCount() == 0 && ok) {
        d::DefineFields(ATable, {lines.get()}, d::SalesManCalcStrings, d::SalesManCalcFloats);
        ATable.OnCalcFields = [](TDataSet& ADataSet) { d::CalcSalesManRow(ADataSet); };
    }
    if (ATable.DataFieldCount() == 0 || !d::OpenEmpty(ATable))
        return false;
    if (!ok)
        return false;
    ATable.DisableControls();
    // The callbacks do nothing because the order's values are already in the line row, and no line
    // is left out. AppendLines still sets IsFirst, on which CalcSalesManRow depends.
    d::AppendLines(
        *lines, ATable, [](int) {}, [](int) {}, [](int) { return true; });
    ATable.First();
    ATable.EnableControls();
    return true;
}

// Lets the database group and sum, then completes each group from the goods cache as it arrives.
// The same code serves sales and purchases; only tables, key and the cost columns differ.
bool TJxcGoodsSummary::Fill(TAnyDB& ADB, TDataSet& ATable, TJxcSummarySide ASide, int AFriendID,
    bool AHasRange, TDateTime SS, TDateTime EE)
{
    namespace d = d_statement;
    const bool sales = ASide == TJxcSummarySide::Sales;
    if (ATable.DataFieldCount() == 0) {
        ATable.Close();
        ATable.ClearFields();
        // These are stored fields despite the Calc_ prefix: the row callback below writes them and
        // no OnCalcFields handler is set.
        ATable.AddField(QStringLiteral("GoodsID"), ftInteger);
        ATable.AddField(QStringLiteral("Calc_FriendNameAndContactName"), ftString, 200);
        ATable.AddField(QStringLiteral("Calc_GoodsName"), ftString, 400);
        ATable.AddField(QStringLiteral("Calc_GoodsUnit"), ftString, 20);
        ATable.AddField(QStringLiteral("count_records"), ftInteger);
        ATable.AddField(QStringLiteral("Calc_QtyStr"), ftString, 60);
        for (const char* name : {"sum_Qty", "sum_Money", "min_Price", "max_Price", "Calc_AvgPrice",
                 "Calc_CostPrice", "Calc_CostMoney", "Calc_Profit", "Calc_GoodsQty"})
            ATable.AddField(QString::fromLatin1(name), ftBCD, TJxcDecimal::Scale);
    }
    if (!d::OpenEmpty(ATable))
        return false;
    const QString order = sales ? QStringLiteral("t_Jxc_Sales A,t_Jxc_Sales_Detail B")
                                : QStringLiteral("t_Jxc_Purchase A,t_Jxc_Purchase_Detail B");
    const QString key = sales ? QStringLiteral("SalesID") : QStringLiteral("PurchaseID");
    ADB.ClearSqlTextAndParams();
    ADB.AddSqlText(QStringLiteral("select B.GoodsID,"));
    ADB.AddSqlText(QStringLiteral("   count(*) as count_records,"));
    ADB.AddSqlText(QStringLiteral("   sum(B.Qty) as sum_Qty,"));
    ADB.AddSqlText(QStringLiteral("   sum(B.money) as sum_Money,"));
    ADB.AddSqlText(QStringLiteral("   min(B.Price) as min_Price,"));
    ADB.AddSqlText(QStringLiteral("   max(B.Price) as max_Price"));
    ADB.AddSqlText(QStringLiteral("From ") + order);
    // Both places take the key, giving "where A.SalesID=B.SalesID" for sales and "where
    // A.PurchaseID=B.PurchaseID" for purchases.
    ADB.AddSqlText(QStringLiteral("where A.%1=B.%1").arg(key));
    // Each optional condition adds its text and its parameters together, so that the SQL never
    // names a parameter without a value. They continue the where clause, hence before Group By.
    if (AFriendID > 0) {
        ADB.AddSqlText(QStringLiteral(" and A.FriendID=:FriendID"));
        ADB.AddWhereParam(QStringLiteral("FriendID"), AFriendID);
    }
    if (AHasRange) {
        ADB.AddSqlText(QStringLiteral(" and  A.CreationDateTime>=:SS and A.CreationDateTime<:EE"));
        ADB.AddWhereParam(QStringLiteral("SS"), d::DateParam(SS));
        ADB.AddWhereParam(QStringLiteral("EE"), d::DateParam(EE));
    }
    ADB.AddSqlText(QStringLiteral("Group By B.GoodsID"));
    ADB.AddSqlText(QStringLiteral("Order By B.GoodsID"));
    // Looked up once, since with a customer or supplier filter the text is the same for each row.
    // Without a filter the column stays unset, as a group may then mix several of them.
    const QString friendText = AFriendID > 0 && JxcFriendList()
        ? JxcFriendList()->GetFriendNameAndContactNamec_ByFriendID(AFriendID)
        : QString();
    ATable.DisableControls();
    const bool ok = ADB.DoSelect_EachRow(QString(), [&](const TDataSet& ARow) {
        const int goodsID = ARow.FieldByName(QStringLiteral("GoodsID")).AsInteger();
        const qint64 qty = TJxcDecimal::ScaledOf(ARow.FieldByName(QStringLiteral("sum_Qty")).AsVariant());
        const qint64 money = TJxcDecimal::ScaledOf(ARow.FieldByName(QStringLiteral("sum_Money")).AsVariant());
        ATable.Append();
        ATable.FieldByName(QStringLiteral("GoodsID")).SetAsInteger(goodsID);
        ATable.FieldByName(QStringLiteral("count_records"))
            .SetAsInteger(ARow.FieldByName(QStringLiteral("count_records")).AsInteger());
        ATable.FieldByName(QStringLiteral("sum_Qty")).SetAsVariant(d::Bcd(qty));
        ATable.FieldByName(QStringLiteral("sum_Money")).SetAsVariant(d::Bcd(money));
        for (const char* name : {"min_Price", "max_Price"})
            ATable.FieldByName(QString::fromLatin1(name))
                .SetAsVariant(
                    d::Bcd(TJxcDecimal::ScaledOf(ARow.FieldByName(QString::fromLatin1(name)).AsVariant())));
        // A weighted average, not the mean of the prices: money 90 over quantity 10 gives 9,
        // whatever the number of lines.
        ATable.FieldByName(QStringLiteral("Calc_AvgPrice")).SetAsVariant(d::Bcd(d::DivScaled(money, qty)));
        if (!friendText.isEmpty())
            ATable.FieldByName(QStringLiteral("Calc_FriendNameAndContactName")).SetAsString(friendText);
        // A goods not in the cache, or no cache at all, still yields its row with the sums; only
        // the columns below stay unset.
        if (const TJxcGoods* g = JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(goodsID) : nullptr) {
            const double qtyValue = TJxcDecimal::FromScaled(qty);
            ATable.FieldByName(QStringLiteral("Calc_GoodsName")).SetAsString(g->GoodsNameAndSpecs());
            ATable.FieldByName(QStringLiteral("Calc_GoodsUnit")).SetAsString(g->GoodsUnit);
            ATable.FieldByName(QStringLiteral("Calc_QtyStr")).SetAsString(g->RealQtyToString(qtyValue));
            if (sales) {
                // Cost uses the cost price now in the cache, so the profit of a past period shifts
                // when that price changes. Quantity 10 at cost 6 is 60, and with money 90 the
                // profit is 30. For purchases these four columns remain unset.
                const qint64 cost = TJxcDecimal::MulScaled(qtyValue, g->CostPrice);
                ATable.FieldByName(QStringLiteral("Calc_CostPrice"))
                    .SetAsVariant(d::Bcd(TJxcDecimal::ToScaled(g->CostPrice)));
                ATable.FieldByName(QStringLiteral("Calc_CostMoney")).SetAsVariant(d::Bcd(cost));
                ATable.FieldByName(QStringLiteral("Calc_Profit")).SetAsVariant(d::Bcd(money - cost));
                // This is the stock the cache holds now, independent of the period and of the
                // summed quantity.
                ATable.FieldByName(QStringLiteral("Calc_GoodsQty"))
                    .SetAsVariant(d::Bcd(TJxcDecimal::ToScaled(g->StockQty)));
            }
        }
        ATable.Post();
    });
    ATable.First();
    ATable.EnableControls();
    return ok;
}
