/*
 * Builds the select texts and parameters for stock-out records, stock-out lines, invoices and
 * sales order lines, and narrows loaded sales lines by a search text. The public loads pass their
 * conditions to a few helpers, which supply columns and tables; the order clause comes from the
 * helper too, except for sales lines, where the caller adds it. Joins are written in the where
 * clause, so a joined load must carry its key match. Building a load runs no query; FilterBySearch
 * works on a dataset that is already there.
 */
#include "inventory/documents/model/JxcSalesRecordLists.h"

#include "data/DataSet.h"

#include "utils/system/zRtti.h"

namespace jxcsalesrecordlists_detail {

// With an empty AWhere the parameter name and value are ignored and all stock-out records are
// selected. Otherwise AWhere brings the word "where" itself and must use a parameter called
// AParam.
TJxcListLoad StockOut(const QString& AWhere, const QString& AParam, int AValue)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select *");
    load.From = QStringLiteral("from t_Jxc_Stock_Out");
    if (!AWhere.isEmpty()) {
        load.Where << AWhere;
        load.AddParam(AParam, AValue);
    }
    load.Where << QStringLiteral("order by OutID");
    return load;
}

// AWhere must hold A.SalesID=B.SalesID: the tables are merely listed in the from clause, and
// without the match every order would be paired with every invoice. Further parameters in AWhere
// are left to the caller to bind.
TJxcListLoad Invoice(const QString& AWhere)
{
    TJxcListLoad load;
    // Both tables have a CreationDateTime, so the order's is renamed to SalesDateTime and the
    // invoice's keeps its name through B.*.
    load.Select = QStringLiteral("select A.CreationDateTime as SalesDateTime, B.* ");
    load.From = QStringLiteral("from t_JXC_Sales A,t_JXC_Sales_Invoice B");
    load.Where << AWhere << QStringLiteral("order by InvoiceID");
    return load;
}

TJxcListLoad StockOutDetail(const QString& ACondition, const QString& AParam, int AValue)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select B.BusinessDateTime, B.FriendID, C.*");
    load.From = QStringLiteral("from t_Jxc_Stock_Out B, t_Jxc_Stock_Change C");
    // The join already opens the where clause, so ACondition has to begin with "and". Stock
    // changes without a matching stock-out record do not appear.
    load.Where << QStringLiteral("where B.OutID=C.OutID");
    if (!ACondition.isEmpty()) {
        load.Where << ACondition;
        load.AddParam(AParam, AValue);
    }
    load.Where << QStringLiteral("order by C.ChangeID");
    return load;
}

// Keeps the lines of one order together and in row order. It goes last in Where, after any
// conditions.
const QString DetailOrder = QStringLiteral("order by A.SalesID,B.RowNo");

QVariant Date(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

// Adds neither the join nor an order of its own: AWhere must bring both, and its parameters are
// bound by the caller.
TJxcSalesDetailLoad Detail(const QStringList& AWhere)
{
    TJxcSalesDetailLoad load;
    load.Select = QStringLiteral(
        "select A.CreationDateTime,  A.FriendID,A.FriendName, A.StockOutState,A.SalesMan,  B.* ");
    load.From = QStringLiteral("from T_JXC_SALES A,T_JXC_SALES_DETAIL B");
    load.Where = AWhere;
    return load;
}

// The text must use both :SS and :EE. The loads here include the start and exclude the end, so
// neighbouring periods can share a bound without listing a line twice.
void AddRange(TJxcListLoad& ALoad, TDateTime SS, TDateTime EE)
{
    ALoad.AddParam(QStringLiteral("SS"), Date(SS));
    ALoad.AddParam(QStringLiteral("EE"), Date(EE));
}

} // namespace jxcsalesrecordlists_detail

namespace d_reclists = jxcsalesrecordlists_detail;

TJxcListLoad TJxcSalesRecordLoads::StockOut_All()
{
    return d_reclists::StockOut(QString(), QString(), 0);
}

TJxcListLoad TJxcSalesRecordLoads::StockOut_ByFriendID(int AFriendID)
{
    return d_reclists::StockOut(
        QStringLiteral("where FriendID=:FriendID"), QStringLiteral("FriendID"), AFriendID);
}

TJxcListLoad TJxcSalesRecordLoads::StockOut_BySalesID(int ASalesID)
{
    return d_reclists::StockOut(
        QStringLiteral("where SalesID=:SalesID"), QStringLiteral("SalesID"), ASalesID);
}

TJxcListLoad TJxcSalesRecordLoads::StockOutDetail_All()
{
    return d_reclists::StockOutDetail(QString(), QString(), 0);
}

TJxcListLoad TJxcSalesRecordLoads::StockOutDetail_ByFriendID(int AFriendID)
{
    // The customer is tested on the stock-out record (B), as is the order in
    // StockOutDetail_BySalesID; goods and sales line are tested on the stock change (C).
    return d_reclists::StockOutDetail(
        QStringLiteral("  and B.FriendID=:FriendID"), QStringLiteral("FriendID"), AFriendID);
}

TJxcListLoad TJxcSalesRecordLoads::StockOutDetail_BySalesID(int ASalesID)
{
    return d_reclists::StockOutDetail(
        QStringLiteral("  and B.SalesID=:SalesID"), QStringLiteral("SalesID"), ASalesID);
}

TJxcListLoad TJxcSalesRecordLoads::StockOutDetail_BySalesDetailID(int ASalesDetailID)
{
    return d_reclists::StockOutDetail(QStringLiteral("  and C.SalesDetailID=:SalesDetailID"),
        QStringLiteral("SalesDetailID"), ASalesDetailID);
}

TJxcListLoad TJxcSalesRecordLoads::StockOutDetail_ByGoodsID(int AGoodsID)
{
    return d_reclists::StockOutDetail(
        QStringLiteral("  and C.GoodsID=:GoodsID"), QStringLiteral("GoodsID"), AGoodsID);
}

TJxcListLoad TJxcSalesRecordLoads::Invoice_All()
{
    return d_reclists::Invoice(QStringLiteral("where A.SalesID=B.SalesID"));
}

TJxcListLoad TJxcSalesRecordLoads::Invoice_ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    // The period is tested on the invoice's own date, not the order's, so an invoice made in April
    // for a March order belongs to April.
    TJxcListLoad load = d_reclists::Invoice(
        QStringLiteral("where A.SalesID=B.SalesID and B.CreationDateTime>=:SS and B.CreationDateTime<:EE"));
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    return load;
}

TJxcListLoad TJxcSalesRecordLoads::Invoice_ByFriendID(int AFriendID)
{
    // The customer is taken from the order, which the invoice reaches through SalesID.
    TJxcListLoad load
        = d_reclists::Invoice(QStringLiteral("where A.SalesID=B.SalesID and A.FriendID=:FriendID "));
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    return load;
}

TJxcListLoad TJxcSalesRecordLoads::Invoice_BySalesID(int ASalesID)
{
    TJxcListLoad load
        = d_reclists::Invoice(QStringLiteral("where A.SalesID=B.SalesID and A.SalesID=:SalesID "));
    load.AddParam(QStringLiteral("SalesID"), ASalesID);
    return load;
}

// --- sales lines ---

TJxcSalesDetailLoad TJxcSalesDetailLoads::All()
{
    return d_reclists::Detail({QStringLiteral("where A.SalesID=B.SalesID"), d_reclists::DetailOrder});
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::ByFriendID(int AFriendID)
{
    TJxcSalesDetailLoad load = d_reclists::Detail(
        {QStringLiteral("where A.SalesID=B.SalesID and A.FriendID=:FriendID "), d_reclists::DetailOrder});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    // Besides being bound for the SQL, the customer is noted in the load itself;
    // ByFriendID_ByDateTime and ByFriendID_ByKey do the same.
    load.FilterFriendID = AFriendID;
    return load;
}

// The start comes before the end here, the other way round from the method of the same name in
// TJxcSalesListLoads.
TJxcSalesDetailLoad TJxcSalesDetailLoads::ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    TJxcSalesDetailLoad load = d_reclists::Detail({QStringLiteral(
                                                       "where A.SalesID=B.SalesID and A.FriendID=:FriendID "),
        QStringLiteral("and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "), d_reclists::DetailOrder});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    d_reclists::AddRange(load, SS, EE);
    load.FilterFriendID = AFriendID;
    load.RedColumn = QStringLiteral("FriendNAME");
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::ByFriendID_ByGoodsID_ByDateTime(
    int AFriendID, int AGoodsID, TDateTime SS, TDateTime EE)
{
    // Customer and period are tested on the order (A), the goods on the line (B), since a line
    // takes its date and customer from its order.
    TJxcSalesDetailLoad load = d_reclists::Detail(
        {QStringLiteral("where A.SalesID=B.SalesID and A.FriendID=:FriendID and B.GoodsID=:GoodsID "),
            QStringLiteral("  and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            d_reclists::DetailOrder});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    load.AddParam(QStringLiteral("GoodsID"), AGoodsID);
    d_reclists::AddRange(load, SS, EE);
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::ByFriendID_ByKey(int AFriendID, const QString& AKey)
{
    // A key of nothing but spaces counts as no search and gives all of the customer's lines.
    if (AKey.trimmed().isEmpty())
        return ByFriendID(AFriendID);
    TJxcSalesDetailLoad load
        = d_reclists::Detail({QStringLiteral("where (A.SalesID=B.SalesID and A.FriendID=:FriendID )")});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    // The key group has to go in between the join condition and the order clause, which is why
    // DetailOrder is appended afterwards and not passed to Detail as in the other loads.
    TJxcLikeSql::AddGroup(load, QStringLiteral(" and"),
        QStringLiteral("GoodsName,GoodsSpec1,GoodsSpec2,GoodsSpec3,GoodsSpec4,GoodsSpec5,Remark"), AKey);
    load.Where << d_reclists::DetailOrder;
    load.FilterFriendID = AFriendID;
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::ByGoodsID(int AGoodsID)
{
    TJxcSalesDetailLoad load = d_reclists::Detail(
        {QStringLiteral("where A.SalesID=B.SalesID and B.GoodsID=:GoodsID "), d_reclists::DetailOrder});
    load.AddParam(QStringLiteral("GoodsID"), AGoodsID);
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::ByGoodsID_BySalesDateTime(int AGoodsID, TDateTime SS, TDateTime EE)
{
    // The period is that of the order's creation, as the select takes CreationDateTime from the
    // order.
    TJxcSalesDetailLoad load
        = d_reclists::Detail({QStringLiteral("where A.SalesID=B.SalesID and B.GoodsID=:GoodsID "
                                             "and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            d_reclists::DetailOrder});
    load.AddParam(QStringLiteral("GoodsID"), AGoodsID);
    d_reclists::AddRange(load, SS, EE);
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::BySalesDateTime(TDateTime SS, TDateTime EE)
{
    TJxcSalesDetailLoad load = d_reclists::Detail(
        {QStringLiteral("where A.SalesID=B.SalesID and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            d_reclists::DetailOrder});
    d_reclists::AddRange(load, SS, EE);
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::BySalesID(int ASalesID)
{
    TJxcSalesDetailLoad load = d_reclists::Detail(
        {QStringLiteral("where A.SalesID=B.SalesID and A.SalesID=:SalesID "), d_reclists::DetailOrder});
    load.AddParam(QStringLiteral("SalesID"), ASalesID);
    // Among the loads built here, this one alone sets KeepFilter.
    load.KeepFilter = true;
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::BySalesman(const QString& ASalesman)
{
    // An equality test does not match null, so an empty ASalesman does not find orders whose
    // SalesMan is null; BySalesMan of the order list does include them.
    TJxcSalesDetailLoad load
        = d_reclists::Detail({QStringLiteral("where A.SalesID=B.SalesID and A.SalesMan=:SalesMan "),
            QStringLiteral("order by A.SalesMan,B.RowNo")});
    load.AddParam(QStringLiteral("SalesMan"), ASalesman);
    return load;
}

TJxcSalesDetailLoad TJxcSalesDetailLoads::BySalesman_ByDateTime(
    const QString& ASalesman, TDateTime SS, TDateTime EE)
{
    TJxcSalesDetailLoad load
        = d_reclists::Detail({QStringLiteral("where A.SalesID=B.SalesID and A.SalesMan=:SalesMan "),
            QStringLiteral("  and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            QStringLiteral("order by A.SalesMan,B.RowNo")});
    load.AddParam(QStringLiteral("SalesMan"), ASalesman);
    // Binds the :SS and :EE used in the middle piece of the text; the salesman has been bound
    // separately above.
    d_reclists::AddRange(load, SS, EE);
    return load;
}

void TJxcSalesDetailLoads::FilterBySearch(TDataSet& AQuery, const QString& AText)
{
    // The trimmed key is copied into the predicate, which is kept by the dataset and runs after
    // this method has returned. An empty key lets all rows through, so clearing the search text
    // shows the full list again.
    const QString key = AText.trimmed();
    AQuery.SetFilterPredicate([key](TDataSet& ARow) {
        if (key.isEmpty())
            return true;
        // One matching field is enough, and case does not count: the key "ab" finds a row whose
        // Remark is "xABc". These are the fields ByFriendID_ByKey searches in SQL, so a change to
        // one list usually belongs in the other; the dataset must contain all of them.
        for (const char* f :
            {"GoodsName", "GoodsSpec1", "GoodsSpec2", "GoodsSpec3", "GoodsSpec4", "GoodsSpec5", "Remark"})
            if (ARow.FieldByName(QLatin1String(f)).AsString().contains(key, Qt::CaseInsensitive))
                return true;
        return false;
    });
    // Switched off and on again so that the new predicate is applied to the rows even when a
    // filter was already active.
    AQuery.SetFiltered(false);
    AQuery.SetFiltered(true);
    // Moves to the last row that passed the filter; with rows in DetailOrder that is the last line
    // of the matching order with the highest SalesID.
    AQuery.Last();
}
