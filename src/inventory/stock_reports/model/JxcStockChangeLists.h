#pragma once
// The stock ledger as a list: the rows of one goods or of one production
// order, and what each row shows in the list's calculated columns.

#include "inventory/documents/model/JxcListLoad.h"

#include <QString>

class TDataSet;

// What one ledger row puts under "入库数量", "出库数量" and "盘存修正":
// production issues count as stock-out, finished products as stock-in.
struct TJxcStockChangeColumns {
    double PurchaseIn = 0;
    double SalesOut = 0;
    double Take = 0;
};

class TJxcStockChangeLists {
public:
    TJxcStockChangeLists() = delete;
    static TJxcListLoad ByGoodsID(int AGoodsID);
    // Material issued when the order started (kind 4) / its product taken in (kind 5).
    static TJxcListLoad MaterialStockOut_ByProductionID(int AProductionID);
    static TJxcListLoad ProductStockIn_ByProductionID(int AProductionID);

    // "采购入库" .. "生产完成\成品入库"; empty for an unknown kind.
    static QString ActionText(int AStockChangeAction);
    static TJxcStockChangeColumns Columns(
        int AStockChangeAction, double AInQty, double AOutQty, double ATakeQty);
    // Fills Calc_StockChangeAction, Calc_PurchaseIn, Calc_SalesOut,
    // Calc_Take and Calc_CreationDateTime of the current row.
    static void CalcFields(TDataSet& ADataSet);
};
