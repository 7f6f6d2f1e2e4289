#pragma once
// What the production dialog and the production lists do with an order,
// without the windows: the material lines while they are edited, the
// order's sums, the save of order and lines in one transaction, the delete,
// the list loads, and the begin and finish commands with the checks the
// lists make before them.
//
// A saved order keeps what only the stock moves write: its state, the
// begin and finish stamps and each stored line's issued quantity. A
// finished order, or one removed meanwhile, is not saved.

#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/model/JxcProduction.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TDataSet;
class TJxcGoods;
struct TJxcTypedQtyEntry;

// Material totals over the lines, exact to the columns' decimals.
struct TJxcProductionSums {
    int KindCount = 0;
    double RequiredQty = 0; // per product
    double RequiredMoney = 0; // per product, to the cent
    double TotalQty = 0;
    double TotalMoney = 0; // to the cent
};

// The material lines of the dialog in a dataset in memory: new lines carry
// "IsNew" and temporary keys; every post recomputes MaterialQty.
class TJxcProductionLines {
public:
    explicit TJxcProductionLines(TDataSet& ADataSet);

    TDataSet& DataSet() const { return FDataSet; }
    // The columns of t_Jxc_Production_Detail, "IsNew" and the money fields.
    void DefineFields();
    QStringList DisplayRules() const;

    bool LoadRecords_ByProductionID(int AProductionID);
    bool LoadRecords_NoRecord();
    // The lines of another order as new lines, nothing issued yet.
    bool CopyRecords_ByProductionID(int AOldProductionID);

    // Temporary keys: the next free DetailID, row numbers from 100001.
    void InitCounters(int ANextDetailID);
    int FCachedNextDetailID = 0;
    int FCachedNextRowNo = 100000;

    // A new line of a material: 1 per product at the goods' cost price.
    // A product count that does not read (none) leaves the line's material
    // quantity and amount empty until one does.
    bool AddRecord_ByGoods(
        const TJxcGoods& AGoods, std::optional<int> AProductionQty, QString* AError = nullptr);
    // Every line made for AQty products (none: as above).
    void SetProductionQty(std::optional<int> AQty);
    // The current line's goods snapshot and cost price again.
    bool RefreshCurrentGoods(const TJxcGoods& AGoods);

    TJxcProductionSums GetSums() const;
    // "名称*数量" per line (per product), "，" between, at most 500 characters.
    QString MaterialText_500() const;

    // Whether the current line may go; AMessage says why not (the order's
    // stored state picks the text).
    bool CanDeleteCurrent(int AProductionID, QString& AMessage) const;
    bool DeleteCurrent();

    // The lines in the order shown, RowNo 1..n; IsNew per line alongside.
    void ReadLines(TJxcProductionDetailList& ALines, QList<bool>& AIsNew) const;
    // The product's count typed for AGoodsID (when it differs from what the
    // order AProductionID stores) and the materials' quantities per product
    // a save would store anew, for the question about a scanner's slip.
    QList<TJxcTypedQtyEntry> ChangedQtyEntries(
        int AProductionID, int AGoodsID, int AProductionQty, const QString& ATyped) const;
    int RecordCount() const;
    int GetCurrentDetailID() const;
    int GetCurrentGoodsID() const;

    static void CalcFields(TDataSet& ADataSet);

private:
    TDataSet& FDataSet;
};

class TJxcProductionEdit {
public:
    TJxcProductionEdit() = delete;

    // A new order: the next key shown, quantity 1, stamped now.
    static void NewOrder(TJxcProduction& AOrder);
    // A copy of a stored order, preparing again with fresh stamps; false
    // when it does not exist.
    static bool DuplicateOrder(int AOldProductionID, TJxcProduction& AOrder);
    static void ApplyProduct(TJxcProduction& AOrder, const TJxcGoods& AGoods);
    static void ApplySums(TJxcProduction& AOrder, const TJxcProductionSums& ASums);
    // The order's cost figures: (material + other) / quantity, 0 for no quantity.
    static double AvgCost(const TJxcProduction& AOrder);
    static double AvgOtherCost(const TJxcProduction& AOrder);

    // Order and lines in one transaction. A new order (AModifyingID 0)
    // takes its key inside the insert; on success AModifyingID is the key.
    [[nodiscard]] static bool Save(
        TJxcProduction& AOrder, const TJxcProductionLines& ALines, int& AModifyingID, QString& AError);
    // "" when the order may be deleted, else the refusal for its state.
    static QString DeleteRefusal(int AState, const QString& AIDString);
    // A preparing order's lines and row in one transaction.
    [[nodiscard]] static bool Delete(int AProductionID, QString& AError);

    static TJxcListLoad Load_All();
    static TJxcListLoad Load_ByDateRange(TDateTime SS, TDateTime EE);
    static TJxcListLoad Load_ByGoodsID(int AGoodsID);
    static TJxcListLoad Load_ByState(int AState);
    // Empty: all; else the text in the names, specs, foreign number or
    // remark, or the order whose key is typed.
    static TJxcListLoad Load_ByKey(const QString& AKey);
    static TJxcListLoad LoadDetail_ByProductionID(int AProductionID);
    // Stores RowNo 1..n of an order's lines in the order given.
    [[nodiscard]] static bool StoreRowNos(const QList<int>& ADetailIDs, QString& AError);
    // After the goods dialog saved a goods: an order's product (AMaterial
    // false, AKey a ProductionID) or a material line (AKey a DetailID)
    // takes the goods' stored number, names, specs and unit.
    [[nodiscard]] static bool StoreGoodsSnapshot(bool AMaterial, int AKey, int AGoodsID, QString& AError);
};

// Begin production: the materials not yet taken out leave stock, the order
// is producing. One transaction; the reason in LastError.
class TJxcProduction_BeginProduction_Trans {
public:
    [[nodiscard]] bool DoTrans(int AProductionID);
    TJxcProduction Production;
    QString LastError;
};

class TJxcProduction_BeginProduction_Trans_UI {
public:
    TJxcProduction_BeginProduction_Trans_UI() = delete;
    // The transaction; a refusal is told to the user here.
    [[nodiscard]] static bool DoTrans(int AProductionID);
};

// Finish production: the products enter stock, the order is finished.
class TJxcProduction_FinishProduction_Trans {
public:
    [[nodiscard]] bool DoTrans(int AProductionID);
    TJxcProduction Production;
    QString LastError;
};

class TJxcProduction_FinishProduction_Trans_UI {
public:
    TJxcProduction_FinishProduction_Trans_UI() = delete;
    // The transaction; a refusal is told to the user here.
    [[nodiscard]] static bool DoTrans(int AProductionID);
};

// What the lists say before they begin or finish an order.
class TJxcProductionChecks {
public:
    TJxcProductionChecks() = delete;
    // "" when allowed, else the refusal (order number in it).
    static QString BeginRefusal(int AState, bool AAllIssued, const QString& AIDString);
    static QString FinishRefusal(int AState, bool AAllIssued, const QString& AIDString);
    // The confirmation texts.
    static QString BeginQuestion(const TJxcProduction& AOrder);
    static QString FinishQuestion(const TJxcProduction& AOrder);
};
