#include "inventory/documents/model/JxcPurchaseList.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"
#include "utils/system/zRtti.h"

namespace jxcpurchaselist_detail {

const QString OrderBy = QStringLiteral("order by PurchaseID");

TJxcPurchaseLoad Make(const QStringList& AWhere)
{
    TJxcPurchaseLoad load;
    load.Select = QStringLiteral("select * ");
    load.From = QStringLiteral("from T_JXC_PURCHASE");
    load.Where = AWhere;
    load.Where.append(OrderBy);
    return load;
}

// Done (all or more) or open (none, some or null) of one track.
TJxcPurchaseLoad ByState(const QString& AColumn, bool AAll, const QString& AExtra = QString())
{
    QStringList where {AAll ? QStringLiteral("where (%1=:State1 or %1=:State2 )").arg(AColumn)
                            : QStringLiteral("where (%1=:State1 or %1=:State2 or %1 is null)").arg(AColumn)};
    if (!AExtra.isEmpty())
        where.append(AExtra);
    TJxcPurchaseLoad load = Make(where);
    load.AddParam(QStringLiteral("State1"), AAll ? int(nsAll) : int(nsNone));
    load.AddParam(QStringLiteral("State2"), AAll ? int(nsMore) : int(nsSome));
    return load;
}

QVariant DateParam(TDateTime AValue)
{
    return QVariant::fromValue(TVarDateTime(AValue));
}

} // namespace jxcpurchaselist_detail

namespace d_plist = jxcpurchaselist_detail;

TJxcPurchaseLoad TJxcPurchaseListLoads::All()
{
    TJxcPurchaseLoad load = d_plist::Make({});
    load.Filter = TSalesLoadFilter::All;
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::RecentCount(int ARecentCount, int ARecordCount)
{
    TJxcPurchaseLoad load = All();
    if (ARecentCount > 0 && ARecentCount < ARecordCount)
        load.Select
            = QStringLiteral("select first %1 skip %2 * ").arg(ARecentCount).arg(ARecordCount - ARecentCount);
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByDateRange(TDateTime EE, TDateTime SS)
{
    TJxcPurchaseLoad load
        = d_plist::Make({QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE")});
    load.AddParam(QStringLiteral("SS"), d_plist::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_plist::DateParam(EE));
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByFriendID(int AFriendID)
{
    TJxcPurchaseLoad load = d_plist::Make({QStringLiteral("where FriendID=:FriendID")});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    load.Filter = TSalesLoadFilter::Friend;
    load.FilterFriendID = AFriendID;
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    TJxcPurchaseLoad load = d_plist::Make(
        {QStringLiteral("where FriendID=:FriendID and CreationDateTime>=:SS and CreationDateTime<:EE")});
    load.AddParam(QStringLiteral("FriendID"), AFriendID);
    load.AddParam(QStringLiteral("SS"), d_plist::DateParam(SS));
    load.AddParam(QStringLiteral("EE"), d_plist::DateParam(EE));
    load.Filter = TSalesLoadFilter::Friend;
    load.FilterFriendID = AFriendID;
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByPaymentState(bool AIsAllPaid)
{
    TJxcPurchaseLoad load = d_plist::ByState(QStringLiteral("PaymentState"), AIsAllPaid);
    load.RedColumn = QStringLiteral("Calc_PaymentStateString");
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByStockInState(bool AIsAllIn)
{
    TJxcPurchaseLoad load = d_plist::ByState(QStringLiteral("StockInState"), AIsAllIn);
    load.RedColumn = QStringLiteral("Calc_StockInStateString");
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByInvoiceState(bool AIsAllInvoiced)
{
    TJxcPurchaseLoad load = d_plist::ByState(QStringLiteral("InvoiceState"), AIsAllInvoiced,
        AIsAllInvoiced ? QString()
                       : QStringLiteral("  and (IsNoInvoiceRequired=0 or IsNoInvoiceRequired is null) "));
    load.RedColumn = QStringLiteral("Calc_InvoiceStateString");
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByInvoiceState_IsNoInvoiceRequired()
{
    TJxcPurchaseLoad load = d_plist::Make({QStringLiteral("where IsNoInvoiceRequired=1 ")});
    load.RedColumn = QStringLiteral("Calc_InvoiceStateString");
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByTransactionMode(const QString& AMode)
{
    TJxcPurchaseLoad load = d_plist::Make({QStringLiteral("where (TransactionMode=:TransactionMode)")});
    load.AddParam(QStringLiteral("TransactionMode"), AMode);
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByLogisticsName(const QString& AName)
{
    TJxcPurchaseLoad load = d_plist::Make({QStringLiteral("where (LogisticsName=:LogisticsName)")});
    load.AddParam(QStringLiteral("LogisticsName"), AName);
    return load;
}

TJxcPurchaseLoad TJxcPurchaseListLoads::ByKey(const QString& AKey, TAnyDB* ADB)
{
    const QString key = AKey.trimmed();
    if (key.isEmpty())
        return All();
    TJxcPurchaseLoad load = d_plist::Make({QStringLiteral("where PurchaseID=:PurchaseID")});
    load.Where.removeLast();
    load.AddParam(QStringLiteral("PurchaseID"), TJxcPurchaseUtils::PickPurchaseID_ByIDString(key));
    TJxcLikeSql::AddGroup(load, QStringLiteral(" or"),
        QStringLiteral("FriendName,Address,ContactName,PhoneNumbers,GoodsText,TransactionMode,LogisticsName,"
                       "RemarkForPrint,RemarkForSelf"),
        key, ADB);
    load.Where.append(d_plist::OrderBy);
    return load;
}

int TJxcPurchaseListLoads::RecordCount()
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Jxc_Purchase"));
}

// --- purchase lines ---

namespace jxcpurchaselist_detail {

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

TJxcListLoad TJxcPurchaseDetailListLoads::ByPurchaseDateTime(TDateTime EE, TDateTime SS)
{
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

TJxcListLoad StockInDetail(const QString& ACondition, const QString& AParam, int AValue)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select A.FriendID, A.CreationDateTime PurchaseCreationDateTime, C.*");
    load.From = QStringLiteral("from t_Jxc_Purchase A,t_Jxc_Stock_Change C");
    load.Where << QStringLiteral("where A.PurchaseID=C.PurchaseID ");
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

TJxcListLoad TJxcStockInDetailLoads::ByGoodsID(int AGoodsID)
{
    return jxcpurchaselist_stockin_detail::StockInDetail(
        QStringLiteral("and C.GoodsID=:GoodsID"), QStringLiteral("GoodsID"), AGoodsID);
}
