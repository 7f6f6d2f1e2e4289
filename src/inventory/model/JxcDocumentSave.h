#pragma once
// Saving a sales or purchase order, and the recomputation of an order's
// three tracks from its stored records.
//
// A save is one database transaction: the order row, its lines, the three
// states recomputed from what is now stored, and (for a modified order)
// the customer or supplier rewritten into its money, stock and invoice
// records. Each step runs only while the earlier ones succeeded; the first
// failure rolls everything back and is reported as "<Class.Method>时出错："
// with the database's reason, and the order object keeps the keys it had.
// The business-log row is written in the same transaction (only stored
// orders are logged, with one commit); the text log after the commit.

#include "utils/text/DateTimeValue.h"

#include <QString>

class TJxcSales;
class TJxcSalesDetailList;
class TJxcPurchase;
class TJxcPurchaseDetailList;

// Recompute and write the collection, stock-out and invoice tracks of one
// sales order inside the caller's transaction: CollectedMoney from the
// order's collections, InvoicedMoney from its invoices, StockOutQty from
// its lines; the money states against GoodsMoney, the stock-out state line
// by line; each track's date the latest business date of its records (else
// their latest creation date). A state and date already stored are not
// written again.
class TJxcSalesThreeStates {
public:
    TJxcSalesThreeStates() = delete;
    [[nodiscard]] static bool DB_Recompute(int ASalesID, QString& AError);
    // The same from the order row and its lines as they are stored now
    // (read under the order's lock in this transaction and brought up to
    // what it wrote since), without reading them again.
    [[nodiscard]] static bool DB_Recompute(
        const TJxcSales& AStored, const TJxcSalesDetailList& ALines, QString& AError);
};

// The same for a purchase order: payment, stock-in and invoice.
class TJxcPurchaseThreeStates {
public:
    TJxcPurchaseThreeStates() = delete;
    [[nodiscard]] static bool DB_Recompute(int APurchaseID, QString& AError);
};

class TJxcSalesSave {
public:
    TJxcSalesSave() = delete;
    // A new order (SalesID <= 0) gets its key inside the insert and its
    // creator; an existing one keeps its key and creator. CreationDateTime
    // is the sales date the user picked (0: now for a new order, the stored
    // one otherwise). An order without a customer or lines is stored as it
    // is. Lines get RowNo 1 to n and Money = Price × Qty; lines of a stored order keep their
    // DetailID, new lines get new ones. The totals, weight, cost, profit
    // and goods summary are made from the lines. True after the commit.
    [[nodiscard]] static bool Save(TJxcSales& ASales, QString& AError);

    // Rewrites FriendID and FriendRef of the order's stock-out records
    // inside the save's transaction: TJxcStockOutDB::UpdateFriendID_BySalesID
    // (a test may put its own operation here).
    using TStockOutFriendUpdater = bool (*)(int ASalesID, int AFriendID, const QString& AFriendRef);
    static TStockOutFriendUpdater StockOutFriendUpdater;
};

// The date of a document picked as a day in its dialog.
class TJxcDocumentDate {
public:
    TJxcDocumentDate() = delete;
    // ADay with the time of day AStamp had; AStamp itself when the day is
    // the same.
    static TDateTime WithPickedDay(TDateTime AStamp, TDateTime ADay);
};

class TJxcPurchaseSave {
public:
    TJxcPurchaseSave() = delete;
    // As the sales save, with the lines in ALines (the purchase order owns
    // none).
    [[nodiscard]] static bool Save(TJxcPurchase& APurchase, TJxcPurchaseDetailList& ALines, QString& AError);

    using TStockInFriendUpdater = bool (*)(int APurchaseID, int AFriendID, const QString& AFriendRef);
    static TStockInFriendUpdater StockInFriendUpdater;
};
