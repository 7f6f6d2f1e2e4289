#pragma once
// Delivering goods of one sales order ("出库") as one transaction: the
// stock-out row, a ledger row and the new balance for every line that
// moves, the lines' delivered quantities, and the order's delivered
// quantity and stock-out state recomputed from the stored lines. It runs
// on the stock runner (TJxcTransaction::Run with TJxcStockMove): the goods
// rows are locked in key order and each balance is read under its lock, so
// another workstation's sale of the same goods in between is counted; a
// run that lost against another workstation runs again. Either all of it
// is committed or nothing.
//
// The single form takes the lines and this time's quantities the user
// reviewed; the batch form delivers every line's open quantity. On
// failure FError holds the reason, in the texts of the stock-out dialogs:
//   TJxcStockOut.DB_Insert                    -> the batch form: as given
//                                                the single form: "DataSetMaster.ApplyUpdates时出错"
//   TJxcGoods.DB_Reload, a missing goods,
//   TJxcStockChangeDB.InsertRecord_...,
//   TJxcGoodsDB.Update_StockQty,
//   TJxcSalesDetailDB.Update_StockOutQty       -> "TPrivateUtils.ExecSalesDetailStockOut时出错"
//   the order's delivered quantity / state     -> "TJxcSalesDB.Update_StockOutQty时出错" /
//                                                "TJxcSalesDB.Update_StockOutState时出错"
// each followed by a line break and the reason ("找不到商品，[行号：%d，
// 商品名称：%s]" for a goods no longer in the catalogue).
//
// Two workstations may move one order at once: the run locks the order row
// first and reads the order and its lines again under that lock. The batch
// form takes each line's open quantity from that read, so an order another
// workstation delivered meanwhile moves nothing (FNothingOpen); the single
// form refuses when a line it moves no longer holds the quantities the user
// reviewed ("操作失败，销售单的出库数量已经发生了变动，请重新操作。").
//
// Afterwards (committed or rolled back) the goods cache reads the moved
// goods again, so it never keeps a balance of a rolled-back run.

#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

#include <memory>

class TDataSet;
class TJxcTransContext;
struct TJxcStockMoveRequest;
class TJxcSales;
class TJxcSalesDetailList;
class TJxcThisQtyList;
class TJxcStockOut;

class TJxcSalesStockOutTrans {
public:
    TJxcSalesStockOutTrans();
    virtual ~TJxcSalesStockOutTrans();
    TJxcSalesStockOutTrans(const TJxcSalesStockOutTrans&) = delete;
    TJxcSalesStockOutTrans& operator=(const TJxcSalesStockOutTrans&) = delete;

    int FSalesID = 0;
    std::unique_ptr<TJxcSales> FSales;
    std::unique_ptr<TJxcSalesDetailList> FDetailList;
    std::unique_ptr<TJxcThisQtyList> FThisQtyList;
    QString FError;
    // The stored stock-out row's key after a commit.
    int FOutID = 0;
    // The batch form found nothing open under the lock: nothing was stored
    // and SaveData still gives true.
    bool FNothingOpen = false;

    double GetStockOutQty() const;
    QString MakeStockOutGoodsText_500() const;
    // True when committed.
    [[nodiscard]] virtual bool SaveData() = 0;

    // The failing step of the runner as the stock-out dialogs name it.
    static QString MapStep(const QString& AStep, bool ASingle);

protected:
    bool LoadOrder();
    [[nodiscard]] bool Run(TDateTime ABusinessDateTime, const QString& ARemarkForSelf, bool ASingle);
    // Inside the transaction, the order row locked and FSales read again:
    // what the movement depends on, read or checked again.
    virtual bool ReadUnderLock(TJxcTransContext& ACtx) = 0;
    // After the movement: the order's three tracks recomputed.
    virtual bool RecomputeOrder(TJxcTransContext& ACtx, const TJxcStockOut& AOut);
};

// The caller sets FSalesID, fills FDetailList and FThisQtyList from the
// line editor (ReadAllRecords_FromDataSet, "InternalCalc_ThisQty") and
// either FDataSetMaster (the new stock-out row: BusinessDateTime and
// RemarkForSelf read from its current row) or the two fields below.
class TJxcSalesStockOutTrans_ForSingle : public TJxcSalesStockOutTrans {
public:
    TDataSet* FDataSetMaster = nullptr;
    TDateTime BusinessDateTime = 0; // 0: now
    QString RemarkForSelf;
    [[nodiscard]] bool SaveData() override;

protected:
    bool ReadUnderLock(TJxcTransContext& ACtx) override;
};

// The caller sets FSalesID only: every line moves its open quantity
// (Qty − StockOutQty; a line delivered beyond its quantity comes back to it).
class TJxcSalesStockOutTrans_ForBatch : public TJxcSalesStockOutTrans {
public:
    [[nodiscard]] bool SaveData() override;

protected:
    bool ReadUnderLock(TJxcTransContext& ACtx) override;
    [[nodiscard]] bool RecomputeOrder(TJxcTransContext& ACtx, const TJxcStockOut& AOut) override;
};

// The goods of a movement, shared by the stock-out and stock-in runs.
class TJxcStockMoveGoods {
public:
    TJxcStockMoveGoods() = delete;
    // The goods of the lines that move, each once, ascending.
    static QList<int> MovedGoods(const TJxcStockMoveRequest& ARequest);
    // Every moved goods must still be in the catalogue: locked in key order
    // (as the movement locks them), then the first line of a missing goods
    // named in line order under ALinesStep.
    static bool CheckGoods(
        TJxcTransContext& ACtx, const TJxcStockMoveRequest& ARequest, const QString& ALinesStep);
    // After a commit the cached goods take the balances the run read or
    // wrote (ABalances: they stayed locked until the commit, so they are
    // what is stored); after a rollback the cache reads the moved goods again.
    static void UpdateCache(
        const TJxcStockMoveRequest& ARequest, bool ACommitted, const QHash<int, double>& ABalances);

    // A line's ordered and done quantity.
    struct TLineQty {
        int DetailID = 0;
        double Qty = 0;
        double Done = 0;
    };
    // Every line that moves (a this-time quantity not 0) still holds in
    // AStored, read under the order's lock, the quantities of AShown.
    static bool SameMovedLines(
        const QList<TLineQty>& AShown, const QList<TLineQty>& AStored, const TJxcThisQtyList& AThisQty);
};

// The goods text of one movement: "name*qty" per line that moves, "，"
// between, at most 500 characters ("..." when cut).
class TJxcSalesPurchaseDetailStockInOutUtils {
public:
    TJxcSalesPurchaseDetailStockInOutUtils() = delete;
    static QString MakeInOutGoodsText_500(
        const TJxcSalesDetailList& ALines, const TJxcThisQtyList& AThisQtyList);
};
