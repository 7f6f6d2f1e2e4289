#include "inventory/documents/model/JxcSalesRecordLists.h"

#include "utils/system/zRtti.h"

namespace jxcsalesrecordlists_detail {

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

TJxcListLoad Invoice(const QString& AWhere)
{
    TJxcListLoad load;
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
    load.Where << QStringLiteral("where B.OutID=C.OutID");
    if (!ACondition.isEmpty()) {
        load.Where << ACondition;
        load.AddParam(AParam, AValue);
    }
    load.Where << QStringLiteral("order by C.ChangeID");
    return load;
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
    TJxcListLoad load = d_reclists::Invoice(
        QStringLiteral("where A.SalesID=B.SalesID and B.CreationDateTime>=:SS and B.CreationDateTime<:EE"));
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    return load;
}

TJxcListLoad TJxcSalesRecordLoads::Invoice_ByFriendID(int AFriendID)
{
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
