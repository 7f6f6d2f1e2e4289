/*
 * Builds the queries behind the sales and purchase lists from one template. The kind supplies
 * table, key field, search fields and the way an order number is read from a typed key, so both
 * lists filter by the same rules. Most filters hand their condition to Make, which sees to the
 * closing order line, and then add parameters and the hints the list uses for its filter state and
 * red column. The loads are only described here and run when the list opens them.
 */
#include "inventory/documents/model/JxcOrderListLoads.h"

#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"
#include "utils/system/zRtti.h"

int TJxcSalesListKind::PickID(const QString& AKey)
{
    return TJxcSalesUtils::PickSalesID_BySaleNo(AKey);
}

// Both kinds offer PickID with the same signature, since ByKey calls it through the template
// parameter.
int TJxcPurchaseListKind::PickID(const QString& AKey)
{
    return TJxcPurchaseUtils::PickPurchaseID_ByIDString(AKey);
}

template <class TKind> QString TJxcOrderListLoads<TKind>::OrderBy()
{
    return QStringLiteral("order by ") + QLatin1String(TKind::KeyField);
}

template <class TKind> QVariant TJxcOrderListLoads<TKind>::DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::Base()
{
    TJxcSalesLoad load;
    // Select and From are separate lines so that RecentCount can exchange the first without
    // touching the table.
    load.Select = QStringLiteral("select * ");
    load.From = QStringLiteral("from ") + QLatin1String(TKind::Table);
    return load;
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::Make(const QStringList& AWhere)
{
    TJxcSalesLoad load = Base();
    load.Where = AWhere;
    // Some callers already end their condition with the order clause, and a second one would be
    // invalid SQL. Blanks at the end and letter case do not matter in this test.
    if (load.Where.isEmpty() || !load.Where.last().trimmed().endsWith(OrderBy(), Qt::CaseInsensitive))
        load.Where.append(OrderBy());
    return load;
}

template <class TKind>
TJxcSalesLoad TJxcOrderListLoads<TKind>::ByState(const QString& AColumn, bool AAll, const QString& AExtra)
{
    // The finished states are nsAll and nsMore, the open ones nsNone and nsSome. A null state
    // counts as open, so orders whose state was never set still show up there.
    QStringList where {AAll ? QStringLiteral("where (%1=:State1 or %1=:State2 )").arg(AColumn)
                            : QStringLiteral("where (%1=:State1 or %1=:State2 or %1 is null)").arg(AColumn)};
    // AExtra follows the where line directly, so it must bring its own leading "and". It has to be
    // in place before Make adds the order clause.
    if (!AExtra.isEmpty())
        where.append(AExtra);
    TJxcSalesLoad load = Make(where);
    load.AddParam(QStringLiteral("State1"), AAll ? int(nsAll) : int(nsNone));
    load.AddParam(QStringLiteral("State2"), AAll ? int(nsMore) : int(nsSome));
    return load;
}

template <class TKind>
TJxcSalesLoad TJxcOrderListLoads<TKind>::ByFriendRange(int AFriendID, TDateTime SS, TDateTime EE)
{
    // An order made exactly at SS is included, one made exactly at EE is not.
    TJxcSalesLoad load = Make(
        {QStringLiteral("where FriendID=:FriendID and CreationDateTime>=:SS and CreationDateTime<:EE")});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    load.AddParam(QStringLiteral("SS"), DateParam(SS));
    load.AddParam(QStringLiteral("EE"), DateParam(EE));
    load.Filter = TSalesLoadFilter::Friend;
    load.FilterFriendID = AFriendID;
    if (TKind::RedOnEveryFilter)
        load.RedColumn = QStringLiteral("FriendName");
    return load;
}

template <class TKind>
TJxcSalesLoad TJxcOrderListLoads<TKind>::ByColumn(const QString& AColumn, const QString& AValue)
{
    // The column name also names the parameter: TransactionMode gives "where
    // (TransactionMode=:TransactionMode)" and then the order clause. The value must match as a
    // whole, unlike the search in ByKey.
    TJxcSalesLoad load = Make({QStringLiteral("where (%1=:%1) %2").arg(AColumn, OrderBy())});
    load.AddParam(AColumn, AValue);
    if (TKind::RedOnEveryFilter)
        load.RedColumn = AColumn;
    return load;
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::All()
{
    TJxcSalesLoad load = Make({});
    load.Filter = TSalesLoadFilter::All;
    return load;
}

template <class TKind>
TJxcSalesLoad TJxcOrderListLoads<TKind>::RecentCount(int ARecentCount, int ARecordCount)
{
    TJxcSalesLoad load = All();
    // Rows run by ascending key, so the latest are at the end: the last 100 of 250 need "first 100
    // skip 150". ARecordCount must therefore be the table's current row count. A count of zero or
    // less, or one not below the total, loads everything.
    if (ARecentCount > 0 && ARecentCount < ARecordCount)
        load.Select
            = QStringLiteral("select first %1 skip %2 * ").arg(ARecentCount).arg(ARecordCount - ARecentCount);
    return load;
}

// The end comes before the start in this parameter list, the reverse of ByFriendRange; swapped
// arguments compile and find nothing.
template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::ByDateRange(TDateTime EE, TDateTime SS)
{
    TJxcSalesLoad load = Make({QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE")});
    load.AddParam(QStringLiteral("SS"), DateParam(SS));
    load.AddParam(QStringLiteral("EE"), DateParam(EE));
    return load;
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::ByFriendID(int AFriendID)
{
    TJxcSalesLoad load = Make({QStringLiteral("where FriendID=:FriendID ") + OrderBy()});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    load.Filter = TSalesLoadFilter::Friend;
    load.FilterFriendID = AFriendID;
    return load;
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::ByInvoiceState(bool AIsAllInvoiced)
{
    // The open list leaves out orders marked as needing no invoice, with a null mark read as
    // "invoice needed". The invoiced list does not look at the mark.
    TJxcSalesLoad load = ByState(QStringLiteral("InvoiceState"), AIsAllInvoiced,
        AIsAllInvoiced ? QString()
                       : QStringLiteral("  and (IsNoInvoiceRequired=0 or IsNoInvoiceRequired is null) "));
    load.RedColumn = QStringLiteral("Calc_InvoiceStateString");
    return load;
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::ByInvoiceState_IsNoInvoiceRequired()
{
    TJxcSalesLoad load = Make({QStringLiteral("where IsNoInvoiceRequired=1 ")});
    load.RedColumn = QStringLiteral("Calc_InvoiceStateString");
    return load;
}

template <class TKind>
TJxcSalesLoad TJxcOrderListLoads<TKind>::ByTransactionMode(const QString& ATransactionMode)
{
    return ByColumn(QStringLiteral("TransactionMode"), ATransactionMode);
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::ByLogisticsName(const QString& ALogisticsName)
{
    return ByColumn(QStringLiteral("LogisticsName"), ALogisticsName);
}

template <class TKind> TJxcSalesLoad TJxcOrderListLoads<TKind>::ByKey(const QString& AKey, TAnyDB* ADB)
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return All();
    const QString keyField = QLatin1String(TKind::KeyField);
    // Starts from Base because Make would add the order clause at once, and the search group has
    // to come before it.
    TJxcSalesLoad load = Base();
    load.Where.append(QStringLiteral("where %1=:%1").arg(keyField));
    // The picked number is bound whatever PickID returns; the text search is joined with "or", so
    // it applies in either case.
    load.AddParam(keyField, TKind::PickID(key));
    TJxcLikeSql::AddGroup(load, QStringLiteral(" or"), QLatin1String(TKind::SearchFields), key, ADB);
    load.Where.append(OrderBy());
    return load;
}

// The template bodies are in this source file, so a further list kind needs its own line here, or
// its users will not link.
template class TJxcOrderListLoads<TJxcSalesListKind>;
template class TJxcOrderListLoads<TJxcPurchaseListKind>;
