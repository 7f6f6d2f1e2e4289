#pragma once
// The loads of the sales record lists: stock-outs ("t_Jxc_Stock_Out") and
// invoices (joined to their order for its creation date). Each orders by
// the record's key; the list keeps the newest row current.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/DateTimeValue.h"

class TJxcSalesRecordLoads {
public:
    TJxcSalesRecordLoads() = delete;

    static TJxcListLoad StockOut_All();
    static TJxcListLoad StockOut_ByFriendID(int AFriendID);
    static TJxcListLoad StockOut_BySalesID(int ASalesID);

    // Ledger rows of sales stock-outs with their stock-out's
    // "BusinessDateTime" and "FriendID", by ChangeID.
    static TJxcListLoad StockOutDetail_All();
    static TJxcListLoad StockOutDetail_ByFriendID(int AFriendID);
    static TJxcListLoad StockOutDetail_BySalesID(int ASalesID);
    static TJxcListLoad StockOutDetail_BySalesDetailID(int ASalesDetailID);
    static TJxcListLoad StockOutDetail_ByGoodsID(int AGoodsID);

    // Invoices with "SalesDateTime", the order's creation date.
    static TJxcListLoad Invoice_All();
    // The invoice's own creation date, half open [SS, EE).
    static TJxcListLoad Invoice_ByCreationDateTime(TDateTime SS, TDateTime EE);
    static TJxcListLoad Invoice_ByFriendID(int AFriendID);
    static TJxcListLoad Invoice_BySalesID(int ASalesID);
};
