/*
 * Builds the select descriptions for the sales order list and hands the deletion of one order to
 * the delete code shared between order kinds. A load method puts together its where text, binds
 * values under the parameter names in that text, and may also set a remembered filter or a column
 * to paint red; no query is run while a load is built. Condition text and state parameters are
 * made in separate steps from the same flag, so the two have to stay in step. The delete path
 * reads the order first, because its number and log text come from the loaded object.
 */
#include "inventory/documents/model/JxcSalesList.h"

#include "app/BusinessLog.h"
#include "app/ManualConfig.h"
#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/RelatedRecord.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"
#include "inventory/model/NumberState.h"
#include "utils/system/xDateTimeRangeType.h"
#include "utils/system/zRtti.h"

namespace jxcsaleslist_detail {

// Binds the two states of one side of a track: nsAll and nsMore for done, nsNone and nsSome for
// not done. AAll must be the value that chose the condition text, or the query would look for the
// opposite states.
void AddStates(TJxcSalesLoad& ALoad, const QString& AName1, const QString& AName2, bool AAll)
{
    ALoad.AddParam(AName1, AAll ? int(nsAll) : int(nsNone));
    ALoad.AddParam(AName2, AAll ? int(nsMore) : int(nsSome));
}

// The state condition of one track: done (all or more) or not done (none,
// some or null).
QString StateCondition(const QString& AColumn, bool AAll)
{
    // The not-done side needs its own null test because in SQL a comparison with null is not true;
    // without it, orders whose state was never set would show on neither side. The outer brackets
    // let callers join the result to other conditions with "and".
    return AAll ? QStringLiteral("(%1=:State1 or %1=:State2 )").arg(AColumn)
                : QStringLiteral("(%1=:State1 or %1=:State2 or %1 is null)").arg(AColumn);
}

} // namespace jxcsaleslist_detail

namespace saleslist_d = jxcsaleslist_detail;

TSalesComboSelectArgs& LastSalesComboArgs()
{
    // Built at the first call and kept until the program ends. Callers get the object itself, not
    // a copy, so what one of them writes is what the next one reads.
    static TSalesComboSelectArgs args;
    return args;
}

// The end comes before the start in this signature, while ByFriendRange is given the start first.
// Both have the same type, so the compiler would not notice a mix-up.
TJxcSalesLoad TJxcSalesListLoads::ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS)
{
    return ByFriendRange(AFriendID, SS, EE);
}

// "where <Column>=:<Column>", an empty value also matching null; the
// value remembered as the filter, the column painted red.
TJxcSalesLoad TJxcSalesListLoads::ByFilterText(
    const QString& AColumn, const QString& AValue, TSalesLoadFilter AFilter)
{
    // AColumn becomes part of the SQL and also the parameter name, so it has to be a plain column
    // name fixed in code; AValue travels as a parameter.
    QString where = QStringLiteral("where %1=:%1").arg(AColumn);
    // The "or" has no brackets round it: an "and" appended later would bind to the null test
    // alone.
    if (AValue.isEmpty())
        where += QStringLiteral(" or %1 is null").arg(AColumn);
    TJxcSalesLoad load = Make({where});
    load.AddParam(AColumn, AValue);
    load.Filter = AFilter;
    load.FilterText = AValue;
    load.RedColumn = AColumn;
    return load;
}

TJxcSalesLoad TJxcSalesListLoads::ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected)
{
    TJxcSalesLoad load = Make({AIsAllCollected
            ? QStringLiteral(
                "where (FriendID=:FriendID) and (CollectionState=:State1 or CollectionState=:State2 ) "
                "order by SalesID")
            : QStringLiteral("where (FriendID=:FriendID) and (CollectionState=:StateNone or "
                             "CollectionState=:StateSome or CollectionState is null) order by SalesID")});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    // The two texts above use different names, State1 and State2 for collected, StateNone and
    // StateSome for not collected, so the binding has to branch the same way.
    if (AIsAllCollected)
        saleslist_d::AddStates(load, QStringLiteral("State1"), QStringLiteral("State2"), true);
    else
        saleslist_d::AddStates(load, QStringLiteral("StateNone"), QStringLiteral("StateSome"), false);
    load.RedColumn = QStringLiteral("Calc_CollectionStateString");
    return load;
}

TJxcSalesLoad TJxcSalesListLoads::ByFriendID_StockOutState(int AFriendID, bool AIsAllOut)
{
    // The brackets that StateCondition brings matter here: "and" binds tighter than "or", so
    // without them the customer test would cover the first state alone and other customers' orders
    // would come in.
    TJxcSalesLoad load
        = Make({QStringLiteral("where (FriendID=:FriendID) and %1 order by SalesID")
                    .arg(saleslist_d::StateCondition(QStringLiteral("StockOutState"), AIsAllOut))});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    saleslist_d::AddStates(load, QStringLiteral("State1"), QStringLiteral("State2"), AIsAllOut);
    load.RedColumn = QStringLiteral("Calc_StockOutStateString");
    return load;
}

TJxcSalesLoad TJxcSalesListLoads::ByCollectionState(bool AIsAllCollected)
{
    TJxcSalesLoad load = Make({AIsAllCollected
            ? QStringLiteral("where (CollectionState=:State1 or CollectionState=:State2 ) order by SalesID")
            : QStringLiteral(
                "where (CollectionState=:StateNone or CollectionState=:StateSome or CollectionState "
                "is null) order by SalesID")});
    if (AIsAllCollected)
        saleslist_d::AddStates(load, QStringLiteral("State1"), QStringLiteral("State2"), true);
    else
        saleslist_d::AddStates(load, QStringLiteral("StateNone"), QStringLiteral("StateSome"), false);
    load.RedColumn = QStringLiteral("Calc_CollectionStateString");
    return load;
}

TJxcSalesLoad TJxcSalesListLoads::ByStockOutState(bool AIsAllOut)
{
    TJxcSalesLoad load
        = Make({QStringLiteral("where %1 order by SalesID")
                    .arg(saleslist_d::StateCondition(QStringLiteral("StockOutState"), AIsAllOut))});
    saleslist_d::AddStates(load, QStringLiteral("State1"), QStringLiteral("State2"), AIsAllOut);
    load.RedColumn = QStringLiteral("Calc_StockOutStateString");
    return load;
}

TJxcSalesLoad TJxcSalesListLoads::BySalesKind(const QString& ASalesKind)
{
    // An empty kind is a real choice here: it lists the orders whose SalesKind is empty or null.
    return ByFilterText(QStringLiteral("SalesKind"), ASalesKind, TSalesLoadFilter::SalesKind);
}

TJxcSalesLoad TJxcSalesListLoads::BySalesMan(const QString& ASalesMan)
{
    return ByFilterText(QStringLiteral("SalesMan"), ASalesMan, TSalesLoadFilter::SalesMan);
}

TJxcSalesLoad TJxcSalesListLoads::BySalesMan_ByDateTime(const QString& ASalesMan, TDateTime EE, TDateTime SS)
{
    // For an empty name the text has no :Salesman, which is why that parameter is bound only when
    // a name is given. The period is half open: from 1 March to 1 April it takes in all of March,
    // but not an order dated 1 April 00:00.
    TJxcSalesLoad load = Make({ASalesMan.isEmpty()
            ? QStringLiteral("where ((Salesman='' or Salesman is null) and CreationDateTime>=:SS and "
                             "CreationDateTime<:EE)")
            : QStringLiteral(
                "where (Salesman=:Salesman and CreationDateTime>=:SS and CreationDateTime<:EE)")});
    if (!ASalesMan.isEmpty())
        load.AddParam(QStringLiteral("Salesman"), ASalesMan);
    load.AddParam(QStringLiteral("SS"), DateParam(SS));
    load.AddParam(QStringLiteral("EE"), DateParam(EE));
    load.Filter = TSalesLoadFilter::SalesMan;
    load.FilterText = ASalesMan;
    load.RedColumn = QStringLiteral("SalesMan");
    return load;
}

TJxcSalesLoad TJxcSalesListLoads::ByComboArgs(const TSalesComboSelectArgs& A, TDateTime ANow)
{
    TJxcSalesLoad load = Base();
    QStringList& w = load.Where;
    // True for every row, so the pieces added later can all start with "and", whichever filters
    // are chosen.
    w.append(QStringLiteral("where (1=1)"));
    // For rtAllDays neither the period nor its parameters are added. A custom period is taken as
    // stored, a named one is worked out from ANow.
    if (A.DateRangeType != rtAllDays) {
        TDateTime SS = 0, EE = 0;
        if (A.DateRangeType == rtCustom) {
            SS = A.S_Custom;
            EE = A.E_Custom;
        } else {
            TxDateTimeRangeType::GetDateTimeRangeVar(A.DateRangeType, SS, EE, ANow);
        }
        w.append(QStringLiteral(" and  (CreationDateTime>=:SS and CreationDateTime<:EE)"));
        load.AddParam(QStringLiteral("SS"), DateParam(SS));
        load.AddParam(QStringLiteral("EE"), DateParam(EE));
    }
    // One of a pair ticked filters; both or neither do not.
    auto pair = [&](bool ANot, bool ADone, const QString& AColumn) {
        // With only StockOut1Checked ticked, orders whose StockOutState is nsAll or nsMore remain;
        // with StockOut0Checked ticked as well, nothing is added.
        if (ANot == ADone)
            return;
        if (ADone)
            w.append(QStringLiteral(" and (%1=:StateAll or %1=:StateMore )").arg(AColumn));
        else
            w.append(QStringLiteral(" and (%1=:StateNone or %1=:StateSome  or %1 is null)").arg(AColumn));
    };
    pair(A.Collection0Checked, A.Collection1Checked, QStringLiteral("CollectionState"));
    pair(A.StockOut0Checked, A.StockOut1Checked, QStringLiteral("StockOutState"));
    // The tracks share their parameter names, so these flags collect which names the text uses and
    // each name is bound once further down. With only Collection0Checked and StockOut1Checked
    // ticked, both flags are true and four state parameters are bound. The tests must follow the
    // rule inside pair.
    bool usesNone = (A.Collection0Checked != A.Collection1Checked && A.Collection0Checked)
        || (A.StockOut0Checked != A.StockOut1Checked && A.StockOut0Checked);
    bool usesAll = (A.Collection0Checked != A.Collection1Checked && A.Collection1Checked)
        || (A.StockOut0Checked != A.StockOut1Checked && A.StockOut1Checked);
    // The first invoice choice ticked, in this order, wins and the rest are ignored. The first two
    // also leave out orders marked as needing no invoice; a null mark counts as not marked.
    if (A.Invoice0Checked) {
        w.append(
            QStringLiteral(" and (InvoiceState=:StateNone or InvoiceState=:StateSome  or InvoiceState is "
                           "null) and (IsNoInvoiceRequired=0 or IsNoInvoiceRequired is null)"));
        usesNone = true;
    } else if (A.Invoice1Checked) {
        w.append(
            QStringLiteral(" and (InvoiceState=:StateAll or InvoiceState=:StateMore )                    "
                           "      and (IsNoInvoiceRequired=0 or IsNoInvoiceRequired is null)"));
        usesAll = true;
    } else if (A.Invoice3Checked) {
        w.append(QStringLiteral(" and (InvoiceState=:StateZero)"));
        load.AddParam(QStringLiteral("StateZero"), int(nsZero));
    } else if (A.Invoice4Checked) {
        w.append(QStringLiteral(" and (IsNoInvoiceRequired=1) "));
    }
    if (usesNone) {
        load.AddParam(QStringLiteral("StateNone"), int(nsNone));
        load.AddParam(QStringLiteral("StateSome"), int(nsSome));
    }
    if (usesAll) {
        load.AddParam(QStringLiteral("StateAll"), int(nsAll));
        load.AddParam(QStringLiteral("StateMore"), int(nsMore));
    }
    // An empty value means no restriction here, unlike in ByFilterText, where it looks for empty
    // or null values.
    auto text = [&](const QString& AColumn, const QString& AValue) {
        if (AValue.isEmpty())
            return;
        w.append(QStringLiteral("and (%1=:%1)").arg(AColumn));
        load.AddParam(AColumn, AValue);
    };
    text(QStringLiteral("TransactionMode"), A.TranscationMode);
    text(QStringLiteral("LogisticsName"), A.LogisticsName);
    if (A.FriendID != 0) {
        w.append(QStringLiteral("and (FriendID=:FriendID)"));
        load.AddParam(QStringLiteral("FriendID"), A.FriendID);
    }
    text(QStringLiteral("SalesKind"), A.SalesKind);
    text(QStringLiteral("SalesMan"), A.SalesMan);
    // Has to stay the last piece, since SQL takes no further conditions after the order clause.
    w.append(OrderBy());
    return load;
}

// --- delete ---

namespace jxcsaleslist_detail {

// Describes sales orders to the shared delete code: title, table, key column, then the tables
// whose records stand in the way of a delete, with the line that reports their count. The three
// methods below use this one object, so they agree on what counts as related.
const TJxcOrderDeleteSpec& DeleteSpec()
{
    static const TJxcOrderDeleteSpec spec {QStringLiteral("销售单"), QStringLiteral("t_Jxc_Sales"),
        QStringLiteral("SalesID"),
        {{QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("销售出库记录：%d条")},
            {QStringLiteral("t_Jxc_Sales_Invoice"), QStringLiteral("销售开票记录：%d条")},
            {QStringLiteral("t_Jxc_Account_Change"), QStringLiteral("销售收款记录：%d条")}}};
    return spec;
}

} // namespace jxcsaleslist_detail

QString TJxcSalesDelete::RelatedRecordsText(int ASalesID)
{
    return TJxcOrderDelete::RelatedRecordsText(saleslist_d::DeleteSpec(), ASalesID);
}

QString TJxcSalesDelete::RefusalText(const QString& ASalesIDString, const QString& ARelatedRecords)
{
    return TJxcOrderDelete::RefusalText(saleslist_d::DeleteSpec(), ASalesIDString, ARelatedRecords);
}

bool TJxcSalesDelete::Delete(int ASalesID, QString& AError)
{
    TJxcSales order;
    // A key below 1 is not looked up at all; found is then false and order stays as constructed.
    const bool found = ASalesID >= 1 && order.LoadFromDB_BySalesID(ASalesID);
    // The number and log text are taken from the loaded order before its row is deleted. They are
    // passed even when found is false, so found tells whether they mean anything. The function
    // passed near the end removes the order's lines.
    return TJxcOrderDelete::Delete(saleslist_d::DeleteSpec(), ASalesID, found, order.SalesIDString(),
        TJxcSalesLogText::GetSalesLogText_BySales(order),
        &TJxcSalesDetailProcedure::DB_DeleteRecords_BySalesID, AError);
}
