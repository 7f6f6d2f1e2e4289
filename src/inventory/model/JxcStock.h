#pragma once
// Stock movements: the shipment records of sales orders (t_Jxc_Stock_Out),
// the receipt records of purchase orders (t_Jxc_Stock_In) and the stock
// ledger (t_Jxc_Stock_Change), one row per moved goods line with the
// goods' balance before and after.
//
// The operations that write take the database object to write on (the
// program's own by default), so a movement runs on whichever connection
// runs its transaction. None of them starts or ends a transaction; the
// movement sequences that do are in JxcStockMove.h.

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class TAnyDB;
class TDataSet;
class TJxcProduction;
class TJxcProductionDetail;

// What a movement needs of one document line (a sales or purchase detail
// row): its keys, position and goods snapshot. The document classes hand
// their lines over in this form.
struct TJxcStockDetailLine {
    int DetailID = 0;
    int DocID = 0; // SalesID or PurchaseID
    int RowNo = 0;
    int GoodsID = 0;
    QString GoodsNo;
    QString BarCode;
    QString GoodsName;
    QString GoodsSpec1;
    QString GoodsSpec2;
    QString GoodsSpec3;
    QString GoodsSpec4;
    QString GoodsSpec5;
    QString GoodsUnit;
    QString Remark;
};

class TJxcStockOut : public TEntity_Jxc_StockOut {
    Q_GADGET
    PP_GADGET_META
public:
    // New OutID over t_Jxc_Stock_Out alone, taken inside the insert.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Insert(TAnyDB& ADB);
    bool LoadFromDB_ByOutID(int AOutID);
    QString OutIDString() const;
};

class TJxcStockIn : public TEntity_Jxc_StockIn {
    Q_GADGET
    PP_GADGET_META
public:
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Insert(TAnyDB& ADB);
    bool LoadFromDB_ByInID(int AInID);
    QString InIDString() const;
};

class TJxcStockChange : public TEntity_Jxc_StockChange {
    Q_GADGET
    PP_GADGET_META
public:
    TStockChangeAction StockChangeActionT() const { return TStockChangeAction(StockChangeAction); }
    void SetStockChangeActionT(TStockChangeAction AValue) { StockChangeAction = int(AValue); }

    // New ChangeID = 1 + the largest of the ledger, written back.
    [[nodiscard]] bool DB_Insert();
    [[nodiscard]] bool DB_Insert(TAnyDB& ADB);
    // Tries AKeyHint first; when another workstation holds it, a new key.
    [[nodiscard]] bool DB_Insert(TAnyDB& ADB, int AKeyHint);
    bool Load_ByID(int AChangeID);
};

class TJxcStockChangeList {
public:
    int Count() const { return int(FItems.size()); }
    TJxcStockChange* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TJxcStockChange> AItem) { FItems.push_back(std::move(AItem)); }

    // Append (the list is not emptied); nothing for a key <= 0.
    bool LoadRecords_BySalesID(int ASalesID);
    bool LoadRecords_ByStockOutID(int AStockOutID);
    bool LoadRecords_ByStockInID(int AStockInID);

    TJxcStockChange* Find_BySalesDetailID(int ASalesDetailID) const;
    TJxcStockChange* Find_ByPurchaseDetailID(int APurchaseDetailID) const;
    double GetOutQty_BySalesDetailID(int ASalesDetailID) const;
    double GetInQty_ByPurchaseDetailID(int APurchaseDetailID) const;
    double SumOutQty_BySalesDetailID(int ASalesDetailID) const;

private:
    bool LoadWhere(const QString& AKeyField, int AKey);
    std::vector<std::unique_ptr<TJxcStockChange>> FItems;
};

class TJxcStockInDB {
public:
    TJxcStockInDB() = delete;
    static int GetNextInID();
    static int GetNextInTimes_ByPurchaseID(int APurchaseID);
    static int GetNextInTimes_ByPurchaseID(TAnyDB& ADB, int APurchaseID);
    static QString GetStockInIDString_ByInID(int AInID);
    static TDateTime GetBusinessDateTime_ByInID(int AInID);
    static int GetPurchaseID_ByStockInID(int AInID);
    [[nodiscard]] static bool UpdateFriendID_ByPurchaseID(
        int ANewFriendID, const QString& ANewFriendRef, int AWherePurchaseID);
};

class TJxcStockInDataSet {
public:
    TJxcStockInDataSet() = delete;
    // "Calc_StockInIDString" (else "Calc_InIDString"), dated by
    // BusinessDateTime when above 3, else CreationDateTime.
    static void Calc_StockInIDString(TDataSet& ADataSet);
    static void Calc_InTimes(TDataSet& ADataSet);
};

// The goods' balance in the database, read under a row lock of the
// caller's transaction: another workstation's movement of the same goods
// waits until this transaction ends, then reads the balance it left.
class TJxcStockBalance {
public:
    TJxcStockBalance() = delete;
    // False when the goods does not exist (AExists false, the reason
    // "商品不存在（编号%d）" in LastExceptionMessage) or the query failed.
    static bool LockAndRead(TAnyDB& ADB, int AGoodsID, double& ABalance, bool* AExists = nullptr);
    // Balances are kept to the column's five decimals.
    static double RoundQty(double AValue);
    // t_Jxc_Goods.StockQty is NUMERIC(15,5): a balance, typed or computed,
    // lies within +-MaxText() (9999999999.99999).
    static constexpr int Precision = 15;
    static bool Fits(double AQty);
    static QString MaxText();
};
