#pragma once
// The purchase order list: every load it offers over t_Jxc_Purchase,
// ordered by PurchaseID, in the shape of the sales list's loads.

#include "inventory/documents/model/JxcSalesList.h"

using TJxcPurchaseLoad = TJxcSalesLoad;

// The loads shared with the sales list (ByKey takes a "CG-" number) come
// from TJxcOrderListLoads; these are the purchase tracks'.
class TJxcPurchaseListLoads : public TJxcOrderListLoads<TJxcPurchaseListKind> {
public:
    TJxcPurchaseListLoads() = delete;
    static TJxcPurchaseLoad ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    static TJxcPurchaseLoad ByPaymentState(bool AIsAllPaid);
    static TJxcPurchaseLoad ByStockInState(bool AIsAllIn);
    // Number of orders; 0 on error.
    static int RecordCount();
};

// The purchase-line list: lines joined with their order, by PurchaseID and
// RowNo.
class TJxcPurchaseDetailListLoads {
public:
    TJxcPurchaseDetailListLoads() = delete;
    static TJxcListLoad ByFriendID(int AFriendID);
    static TJxcListLoad ByGoodsID(int AGoodsID);
    static TJxcListLoad ByPurchaseID(int APurchaseID);
    static TJxcListLoad ByPurchaseDateTime(TDateTime EE, TDateTime SS);
    static TJxcListLoad ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    static TJxcListLoad ByGoodsID_ByPurchaseDateTime(int AGoodsID, TDateTime SS, TDateTime EE);
};

// The stock-in line list: ledger rows of purchase receipts with their
// order's supplier ("FriendID") and creation ("PurchaseCreationDateTime"),
// by ChangeID.
class TJxcStockInDetailLoads {
public:
    TJxcStockInDetailLoads() = delete;
    static TJxcListLoad All();
    static TJxcListLoad ByFriendID(int AFriendID);
    static TJxcListLoad ByPurchaseID(int APurchaseID);
    static TJxcListLoad ByGoodsID(int AGoodsID);
};
