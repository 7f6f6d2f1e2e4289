#pragma once
// The lines of one sales (purchase) order while the user enters how much
// leaves (arrives) this time: each line's ordered, done and open quantity
// and this time's quantity, the buttons that fill this time's quantities,
// and the checks before a stock-out (stock-in) is saved. The checks only
// report; they change nothing. Quantities are exact decimals.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TDataSet;
class TJxcThisQtyList;
class TJxcSalesDetailList;
class TJxcPurchaseDetailList;
struct TJxcTypedQtyEntry;

enum class TJxcStockInOutDetailEditor_WorkScene { wsSalesOut, wsPurchaseIn };

struct TJxcStockInOutSceneInfo {
    QString TableName; // "t_Jxc_Sales_Detail"
    QString MasterKeyName; // "SalesID"
    QString Title; // "销售出库明细"
    QString SetCaption; // "全部出库"
    QString ReverseCaption; // "反出库"
    QString DoneField; // "StockOutQty"
    QString OpenField; // "Calc_StockOutQty3"
    QString MasterField; // "OutGoodsQty"
    QString Word; // "出库"
    QStringList ReviewTitles; // this time, done, open
    static TJxcStockInOutSceneInfo Of(TJxcStockInOutDetailEditor_WorkScene AScene);
};

class TJxcStockInOutLines {
public:
    static constexpr const char* ThisQtyField = "InternalCalc_ThisQty";

    TJxcStockInOutLines(TJxcStockInOutDetailEditor_WorkScene AScene, TDataSet& ADataSet);
    const TJxcStockInOutSceneInfo& Info() const { return FInfo; }

    // The table's columns, the open quantity and this time's quantity.
    void DefineFields();
    QStringList DisplayRules() const;
    // The order's lines by RowNo, this time's quantity 0.
    bool LoadRecords_ByOrderID(int AOrderID);

    // "清零", "全部出库" (the open quantity) and "反出库" (minus the done one).
    void SetThisQty_Clear();
    void SetThisQty_Open();
    void SetThisQty_Reverse();
    // A stored movement under review: what it moved of each line (0 for
    // lines it did not move), by DetailID.
    void SetThisQty_ByDetailID(const QHash<int, double>& AQty);

    enum TCheck { ckNone, ckAllZero, ckMore, ckLess };
    struct TCheckResult {
        TCheck Check = ckNone;
        int DetailID = 0;
        QString Text;
        QString Caption;
    };
    // The first check that reports: nothing to move (also for no lines), a
    // line beyond its quantity, a line below zero (mirrored for negative
    // quantities). Comparisons are exact.
    TCheckResult Check_ThisQty() const;
    TCheckResult Check_ThisQty_IsAllZero() const;
    TCheckResult Check_ThisQty_IsMoreQty() const;
    TCheckResult Check_ThisQty_IsLessZero() const;
    // Every "InOut" (any case) as the scene's word.
    QString ReplaceInOutToChs(const QString& AText) const;

    // This time's quantities that move, in the order shown, for the question
    // about a scanner's slip.
    QList<TJxcTypedQtyEntry> ThisQtyEntries() const;
    double GetTotal_ThisQty() const;
    // "name*qty" of the lines that move, freight lines left out.
    QString MakeGoodsText_500() const;
    void ReadThisQty(TJxcThisQtyList& AList) const;
    bool ReadLines(TJxcSalesDetailList& ALines) const;
    bool ReadLines(TJxcPurchaseDetailList& ALines) const;

private:
    TCheckResult RowCheck(bool AMore) const;
    TJxcStockInOutDetailEditor_WorkScene FWorkScene;
    TJxcStockInOutSceneInfo FInfo;
    TDataSet& FDataSet;
};
