/*
 * Builds the query parts behind the purchase lists: select, from, where, order and bound
 * parameters. Apart from the order count, nothing here runs a query; a method returns a load
 * object for its caller to execute. Order loads rest on the base shared with the sales list, line
 * loads on Lines and stock-in loads on StockInDetail, the last two adding a condition to a fixed
 * join. In the line loads SS is included and EE excluded, so adjoining periods never show a line
 * twice.
 */
#include "inventory/documents/model/JxcPurchaseList.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"
#include "utils/system/zRtti.h"

TJxcPurchaseLoad TJxcPurchaseListLoads::ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    return ByFriendRange(AFriendID, SS, EE);
}

// The filter works on the stored PaymentState column, while RedColumn names the calculated text
// column, so the two names differ on purpose.
TJxcPurchaseLoad TJxcPurchaseListLoads::ByPaymentState(bool AIsAllPaid)
{
    TJxcPurchaseLoad load = ByState(QStringLiteral("PaymentState"), AIsAllPaid);
    load.RedColumn = QStringLiteral("Calc_PaymentStateString");
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByStockInState(bool AIsAllIn)
{
    TJxcPurchaseLoad load = ByState(QStringLiteral("StockInState"), AIsAllIn);
    load.RedColumn = QStringLiteral("Calc_StockInStateString");
    return load;
}

int TJxcPurchaseListLoads::RecordCount()
{
    // The database object keeps its statement between uses, so old text and parameters are cleared
    // before the count runs.
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Jxc_Purchase"));
}

// --- purchase lines ---

namespace jxcpurchaselist_detail {

// Wraps the value in TVarDateTime so that the variant carries a date-time type instead of a bare
// TDateTime.
QVariant DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

// ACondition has to begin with "and", because it is appended to a where clause already opened by
// the join. Only one parameter is bound here; a load with a date range adds the others itself,
// under the names used in its condition.
TJxcListLoad Lines(const QString& ACondition, const QString& AParam, const QVariant& AValue)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select A.CreationDateTime,A.FriendID, A.FriendName ,A.StockInState,B.* ");
    load.From = QStringLiteral("from T_JXC_PURCHASE A,T_JXC_PURCHASE_DETAIL B");
    load.Where = {QStringLiteral("where A.PurchaseID=B.PurchaseID ") + ACondition,
        QStringLiteral("order by B.PurchaseID,B.RowNo")};
    if (!AParam.isEmpty())
        load.AddParam(AParam, AValue);
    return load;
}

} // namespace jxcpurchaselist_detail

namespace d_plist = jxcpurchaselist_detail;

TJxcListLoad TJxcPurchaseDetailListLoads::ByFriendID(int AFriendID)
{
    return d_plist::Lines(QStringLiteral("and A.FriendID=:FriendID "), QStringLiteral("FriendID"), AFriendID);
}

TJxcListLoad TJxcPurchaseDetailListLoads::ByGoodsID(int AGoodsID)
{
    return d_plist::Lines(QStringLiteral("and B.GoodsID=:GoodsID "), QStringLiteral("GoodsID"), AGoodsID);
}

TJxcListLoad TJxcPurchaseDetailListLoads::ByPurchaseID(int APurchaseID)
{
    return d_plist::Lines(
        QStringLiteral("and A.PurchaseID=:PurchaseID "), QStringLiteral("PurchaseID"), APurchaseID);
}

// EE comes before SS here, unlike in the other range loads. Both have the same type, so a swapped
// call compiles and simply asks for an empty range.
TJxcListLoad TJxcPurchaseDetailListLoads::ByPurchaseDateTime(TDateTime EE, TDateTime SS)
{
    // With SS 1 March 00:00 and EE 1 April 00:00 the load covers all of March and leaves out an
    // order created exactly at EE.
    TJxcListLoad load
        = d_plist::Lines(QStringLiteral("and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
            QStringLiteral("SS"), d_plist::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_plist::DateParam(EE));
    return load;
}

TJxcListLoad TJxcPurchaseDetailListLoads::ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    TJxcListLoad load = d_plist::Lines(
        QStringLiteral("and A.FriendID=:FriendID and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
        QStringLiteral("FriendID"), AFriendID);
    load.AddParam(QStringLiteral("SS"), d_plist::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_plist::DateParam(EE));
    return load;
}

TJxcListLoad TJxcPurchaseDetailListLoads::ByGoodsID_ByPurchaseDateTime(
    int AGoodsID, TDateTime SS, TDateTime EE)
{
    TJxcListLoad load = d_plist::Lines(
        QStringLiteral("and B.GoodsID=:GoodsID and A.CreationDateTime>=:SS and A.CreationDateTime<:EE "),
        QStringLiteral("GoodsID"), AGoodsID);
    load.AddParam(QStringLiteral("SS"), d_plist::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_plist::DateParam(EE));
    return load;
}

namespace jxcpurchaselist_stockin_detail {

// The inner join keeps only stock changes whose PurchaseID belongs to an existing order. The
// order's creation date gets an alias so that it stays apart from the columns C.* brings.
TJxcListLoad StockInDetail(const QString& ACondition, const QString& AParam, int AValue)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select A.FriendID, A.CreationDateTime PurchaseCreationDateTime, C.*");
    load.From = QStringLiteral("from t_Jxc_Purchase A,t_Jxc_Stock_Change C");
    load.Where << QStringLiteral("where A.PurchaseID=C.PurchaseID ");
    // Without a condition neither the text nor the parameter is added, so the 0 passed by All is
    // never bound.
    if (!ACondition.isEmpty()) {
        load.Where << ACondition;
        load.AddParam(AParam, AValue);
    }
    load.Where << QStringLiteral("order by C.ChangeID");
    return load;
}

} // namespace jxcpurchaselist_stockin_detail

TJxcListLoad TJxcStockInDetailLoads::All()
{
    return jxcpurchaselist_stockin_detail::StockInDetail(QString(), QString(), 0);
}

TJxcListLoad TJxcStockInDetailLoads::ByFriendID(int AFriendID)
{
    return jxcpurchaselist_stockin_detail::StockInDetail(
        QStringLiteral("and A.FriendID=:FriendID"), QStringLiteral("FriendID"), AFriendID);
}

TJxcListLoad TJxcStockInDetailLoads::ByPurchaseID(int APurchaseID)
{
    return jxcpurchaselist_stockin_detail::StockInDetail(
        QStringLiteral("and A.PurchaseID=:PurchaseID"), QStringLiteral("PurchaseID"), APurchaseID);
}

// Filters on the goods of the stock change, not on the order, so an order with several goods
// contributes only its matching rows.
TJxcListLoad TJxcStockInDetailLoads::ByGoodsID(int AGoodsID)
{
    return jxcpurchaselist_stockin_detail::StockInDetail(
        QStringLiteral("and C.GoodsID=:GoodsID"), QStringLiteral("GoodsID"), AGoodsID);
}
