#include "inventory/documents/model/JxcSalesEdit.h"

#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcQuotation.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcTable.h"

void TJxcSalesEdit::NewOrder(TJxcSales& AOrder, int AFriendID)
{
    static_cast<TEntity_Jxc_Sales&>(AOrder) = TEntity_Jxc_Sales();
    AOrder.DetailList().Clear();
    AOrder.SalesID = TJxcSalesDB::GetNextSalesID();
    AOrder.FriendID = AFriendID;
    TJxcTable::Stamp(AOrder);
    if (AFriendID > 0)
        ApplyFriend(AOrder, AFriendID);
}

bool TJxcSalesEdit::CopyFromQuotation(TJxcSales& AOrder, int AQuotationID)
{
    TJxcQuotation q;
    if (AQuotationID < 1 || !q.LoadFromDB_ByQuotationID(AQuotationID))
        return false;
    NewOrder(AOrder, 0);
    AOrder.FriendID = q.FriendID;
    AOrder.FriendName = q.FriendName;
    AOrder.Address = q.Address;
    AOrder.ContactName = q.ContactName;
    AOrder.PhoneNumbers = q.PhoneNumbers;
    AOrder.GoodsQty = q.GoodsQty;
    AOrder.GoodsMoney = q.GoodsMoney;
    AOrder.TransactionMode = q.TransactionMode;
    AOrder.LogisticsName = q.LogisticsName;
    AOrder.RemarkForPrint = q.RemarkForPrint;
    AOrder.RemarkForSelf = q.RemarkForSelf;
    AOrder.StockOutQty = 0;
    return true;
}

bool TJxcSalesEdit::CopyFromSales(TJxcSales& AOrder, int ASalesID)
{
    TJxcSales s;
    if (ASalesID < 1 || !s.LoadFromDB_BySalesID(ASalesID))
        return false;
    NewOrder(AOrder, 0);
    AOrder.FriendID = s.FriendID;
    AOrder.FriendName = s.FriendName;
    AOrder.Address = s.Address;
    AOrder.ContactName = s.ContactName;
    AOrder.PhoneNumbers = s.PhoneNumbers;
    AOrder.GoodsText = s.GoodsText;
    AOrder.GoodsQty = s.GoodsQty;
    AOrder.GoodsMoney = s.GoodsMoney;
    AOrder.LogisticsName = s.LogisticsName;
    AOrder.RemarkForPrint = s.RemarkForPrint;
    AOrder.RemarkForSelf = s.RemarkForSelf;
    return true;
}

bool TJxcSalesEdit::ApplyFriend(TJxcSales& AOrder, int AFriendID)
{
    const TJxcFriendList* friends = JxcFriendList();
    const TJxcFriend* f = friends && AFriendID > 0 ? friends->Find_ByFriendID(AFriendID) : nullptr;
    if (!f)
        return false;
    AOrder.FriendID = f->FriendID;
    AOrder.FriendName = f->FriendName;
    AOrder.Address = f->Address;
    AOrder.ContactName = f->ContactName;
    AOrder.PhoneNumbers = f->PhoneNumbers;
    return true;
}

double TJxcSalesEdit::Profit(const TJxcSales& AOrder)
{
    return TJxcDecimal::FromScaled(TJxcDecimal::ToScaled(AOrder.GoodsMoney)
        - TJxcDecimal::ToScaled(AOrder.GoodsCostMoney) - TJxcDecimal::ToScaled(AOrder.OtherCostMoney));
}

double TJxcSalesEdit::OtherCost_ForProfit(const TJxcSales& AOrder, double AProfit)
{
    return TJxcDecimal::FromScaled(TJxcDecimal::ToScaled(AOrder.GoodsMoney)
        - TJxcDecimal::ToScaled(AOrder.GoodsCostMoney) - TJxcDecimal::ToScaled(AProfit));
}

bool TJxcSalesEdit::Save(TJxcSales& AOrder, int& AModifyingSalesID, QString& AError)
{
    const int shownKey = AOrder.SalesID;
    // A new order's shown key may have been taken meanwhile: the insert
    // takes the next free one.
    if (AModifyingSalesID <= 0)
        AOrder.SalesID = 0;
    if (!TJxcSalesSave::Save(AOrder, AError)) {
        if (AModifyingSalesID <= 0)
            AOrder.SalesID = shownKey;
        return false;
    }
    AModifyingSalesID = AOrder.SalesID;
    return true;
}
