#pragma once
// The loads of the sales record lists: stock-outs ("t_Jxc_Stock_Out") and
// invoices (joined to their order for its creation date). Each orders by
// the record's key; the list keeps the newest row current.

#include "inventory/documents/model/JxcListLoad.h"
#include "utils/text/DateTimeValue.h"

class TDataSet;

// A load of the sales line list; the friend it remembers (0: none), so
// that the search box filters only after a load by friend.
struct TJxcSalesDetailLoad : TJxcListLoad {
    int FilterFriendID = 0;
    bool KeepFilter = false; // the load by order keeps the remembered friend
    QString RedColumn;
};

class TJxcSalesDetailLoads {
public:
    TJxcSalesDetailLoads() = delete;
    static TJxcSalesDetailLoad All();
    static TJxcSalesDetailLoad ByFriendID(int AFriendID);
    static TJxcSalesDetailLoad ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    static TJxcSalesDetailLoad ByFriendID_ByGoodsID_ByDateTime(
        int AFriendID, int AGoodsID, TDateTime SS, TDateTime EE);
    // A key of blanks: as ByFriendID.
    static TJxcSalesDetailLoad ByFriendID_ByKey(int AFriendID, const QString& AKey);
    static TJxcSalesDetailLoad ByGoodsID(int AGoodsID);
    static TJxcSalesDetailLoad ByGoodsID_BySalesDateTime(int AGoodsID, TDateTime SS, TDateTime EE);
    static TJxcSalesDetailLoad BySalesDateTime(TDateTime SS, TDateTime EE);
    static TJxcSalesDetailLoad BySalesID(int ASalesID);
    static TJxcSalesDetailLoad BySalesman(const QString& ASalesman);
    static TJxcSalesDetailLoad BySalesman_ByDateTime(const QString& ASalesman, TDateTime SS, TDateTime EE);
    // The search box of the sales and purchase line lists: keeps the rows
    // whose goods name, specs or remark hold the text (case ignored; an
    // empty text keeps every row) and stands on the last one.
    static void FilterBySearch(TDataSet& AQuery, const QString& AText);
};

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
