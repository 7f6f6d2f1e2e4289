#pragma once
// Shipping a sales order and receiving a purchase order: the order's lines
// enter the stock movement, and the movement ends with the order's
// delivered (received) quantity, state and date recomputed from the stored
// lines, in the same transaction. A shipment either stores all of it or
// nothing.

#include "inventory/model/JxcStockMove.h"

class TJxcSales;
class TJxcSalesDetail;
class TJxcSalesDetailList;
class TJxcPurchase;
class TJxcPurchaseDetail;
class TJxcPurchaseDetailList;
class TJxcThisQtyList;

class TJxcOrderStock {
public:
    TJxcOrderStock() = delete;

    // A document line as the movement takes it.
    static TJxcStockDetailLine StockLine(const TJxcSalesDetail& ADetail);
    static TJxcStockDetailLine StockLine(const TJxcPurchaseDetail& ADetail);
    static TJxcStockMoveLine MoveLine(const TJxcSalesDetail& ADetail, double AThisQty);
    static TJxcStockMoveLine MoveLine(const TJxcPurchaseDetail& ADetail, double AThisQty);

    // The order steps of TJxcStockMove::SalesStockOut / PurchaseStockIn:
    // the three tracks of the moved order recomputed from what is stored.
    // They work on the program's database object; another connection fails.
    static bool SalesOrderOutStep(TJxcTransContext& ACtx, const TJxcStockOut& AOut);
    // The same from the order row and lines this transaction read under the
    // order's lock, brought up to what the movement stored.
    [[nodiscard]] static bool SalesOrderOutStepOf(
        TJxcTransContext& ACtx, const TJxcSales& AStored, const TJxcSalesDetailList& ALines);
    static bool PurchaseOrderInStep(TJxcTransContext& ACtx, const TJxcStockIn& AIn);

    // One shipment of a stored sales order with its loaded lines: each
    // line moves its entry of AThisQty (lines without one move nothing).
    [[nodiscard]] static bool SalesStockOut(TJxcSales& ASales, const TJxcThisQtyList& AThisQty,
        TDateTime ABusinessDateTime, const QString& ARemarkForSelf, QString* AError = nullptr,
        int* AOutID = nullptr);
    // One receipt of a stored purchase order with the lines in ALines.
    [[nodiscard]] static bool PurchaseStockIn(const TJxcPurchase& APurchase,
        const TJxcPurchaseDetailList& ALines, const TJxcThisQtyList& AThisQty, TDateTime ABusinessDateTime,
        const QString& ARemarkForSelf, QString* AError = nullptr, int* AInID = nullptr);
};
