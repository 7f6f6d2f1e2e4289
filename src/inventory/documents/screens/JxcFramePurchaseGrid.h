#pragma once
// The purchase order list: one row per order with its supplier, goods
// summary, totals and the payment, stock-in and invoice tracks. Loads are
// built by TJxcPurchaseListLoads; adding, copying, changing, the state
// dialogs and printing are reached through TJxcPurchaseGridHooks (unset,
// the command does nothing); the delete is one transaction.

#include "inventory/documents/model/JxcPurchaseList.h"
#include "inventory/documents/screens/JxcFrameOrderGrid.h"

class TJxcFramePurchaseGrid : public TJxcFrameOrderGridOf<TJxcPurchaseListKind> {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseGrid(QWidget* AParent = nullptr);

    TFbQuery* QueryPurchase() const { return FQuery.get(); }
    QAction* popPaySingle = nullptr; // "/单笔付款"
    QAction* popStockInSingle = nullptr; // "/单笔入库"
    QToolButton* btnPay = nullptr; // "付款"
    QToolButton* btnStockIn = nullptr; // "入库"

    // The range a menu item names by the end of its name ("_Today",
    // "_10Days", ...), or one asked in the range dialog ("_OtherDays");
    // nothing is loaded (false) when no range was given.
    bool LoadRecords_ByDateRangeMenuItem(QObject* AMenuItem);
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    bool LoadRecords_ByPaymentState(bool AIsAllPaid);
    bool LoadRecords_ByStockInState(bool AIsAllIn);
};
