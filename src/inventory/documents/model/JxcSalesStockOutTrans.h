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

    double GetStockOutQty() const;
    QString MakeStockOutGoodsText_500() const;
    // True when committed.
    virtual bool SaveData() = 0;

    // The failing step of the runner as the stock-out dialogs name it.
    static QString MapStep(const QString& AStep, bool ASingle);

protected:
    bool LoadOrder();
    bool Run(TDateTime ABusinessDateTime, const QString& ARemarkForSelf, bool ASingle);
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
    bool SaveData() override;
};

// The caller sets FSalesID only: every line moves its open quantity
// (Qty − StockOutQty; a line delivered beyond its quantity comes back to it).
class TJxcSalesStockOutTrans_ForBatch : public TJxcSalesStockOutTrans {
public:
    bool SaveData() override;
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
    // The goods cache reads the moved goods again (after a commit or a
    // rollback alike).
    static void ReloadCache(const TJxcStockMoveRequest& ARequest);
};

// The goods text of one movement: "name*qty" per line that moves, "，"
// between, at most 500 characters ("..." when cut).
class TJxcSalesPurchaseDetailStockInOutUtils {
public:
    TJxcSalesPurchaseDetailStockInOutUtils() = delete;
    static QString MakeInOutGoodsText_500(
        const TJxcSalesDetailList& ALines, const TJxcThisQtyList& AThisQtyList);
};
