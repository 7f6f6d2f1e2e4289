#pragma once
// Production orders ("生产单"): one product made in a quantity from
// material lines. An order is prepared, then producing (the materials left
// stock), then finished (the products entered stock). The begin and finish
// sequences that move the stock are in JxcStockMove.h.

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/TableEntities.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QString>

#include <memory>
#include <vector>

class TAnyDB;
class TDataSet;

class TJxcProduction : public TEntity_Jxc_Production {
    Q_GADGET
    PP_GADGET_META
public:
    TJxcProductionState ProductionStateT() const { return TJxcProductionState(ProductionState); }
    void SetProductionStateT(TJxcProductionState AValue) { ProductionState = int(AValue); }

    // The columns of the order itself; the costs and material totals
    // (written by the production screens through SQL) keep their values.
    [[nodiscard]] bool DB_Update_All();
    [[nodiscard]] bool DB_Update_All(TAnyDB& ADB);
    bool Load_ByProductionID(int AProductionID);
    bool Load_ByProductionID(TAnyDB& ADB, int AProductionID);
    QString GetGoodsNameAndSpecs() const;
    QString GetProductionIDString() const;
    QString GetProductionStateString() const;

    // The member expression of the order's own columns.
    static QString RowMembers();
};

class TJxcProductionDB {
public:
    TJxcProductionDB() = delete;
    static int GetNextProductionID();
    static std::unique_ptr<TDataSet> GetDataSet_ByProductionID(int AProductionID);
    static QString GetGoodsNameSpecs_ByProductionID(int AProductionID);
    static int GetMaxProductionID_ByGoodsID(int AGoodsID);
    static QString GetProductionIDString(int AProductionID);
    static int GetProductionQty(int AProductionID);
    static int GetProductionState(int AProductionID);
    [[nodiscard]] static bool DB_Update_State(int AProductionID, TJxcProductionState AState);
};

class TJxcProductionDataSet {
public:
    TJxcProductionDataSet() = delete;
    static void Calc_TotalCost(TDataSet& ADataSet);
    static void Calc_AvgCost(TDataSet& ADataSet);
    static void Calc_AvgOtherCost(TDataSet& ADataSet);
    static void Calc_BeginProductionDateTime(TDataSet& ADataSet);
    static void Calc_FinishProductionDateTime(TDataSet& ADataSet);
    static void Calc_ProductionIDString(TDataSet& ADataSet);
    static void Calc_ProductionStateString(TDataSet& ADataSet, bool ATrim);

    static QString GetGoodsName(const TDataSet& ADataSet);
    static QString GetGoodsUnit(const TDataSet& ADataSet);
    static int GetProductionID(const TDataSet& ADataSet);
    static int GetProductionQty(const TDataSet& ADataSet);
    static int GetProductionState(const TDataSet& ADataSet);
    static TJxcProductionState GetProductionStateT(const TDataSet& ADataSet);
    static bool ProductionState_IsPreparing(const TDataSet& ADataSet);
    static bool ProductionState_IsProducing(const TDataSet& ADataSet);
    static bool ProductionState_IsFinished(const TDataSet& ADataSet);
};

class TJxcProductionDetail : public TEntity_Jxc_ProductionDetail {
    Q_GADGET
    PP_GADGET_META
public:
    // New DetailID over the lines and the ledger's ProductionDetailID.
    [[nodiscard]] bool DB_Insert();
    double GetUnStockOutQty() const;
};

class TJxcProductionDetailList {
public:
    int Count() const { return int(FItems.size()); }
    TJxcProductionDetail* Items(int AIndex) const { return FItems[size_t(AIndex)].get(); }
    void Clear() { FItems.clear(); }
    void Add(std::unique_ptr<TJxcProductionDetail> AItem) { FItems.push_back(std::move(AItem)); }

    // Empties the list first; "order by RowNo,DetailID".
    bool LoadFromDB_ByProductionID(int AProductionID);
    bool LoadFromDB_ByProductionID(TAnyDB& ADB, int AProductionID);
    // Every line's un-stocked-out quantity is 0 (true for no lines).
    bool GetAllMaterialIsStockOuted() const;

private:
    std::vector<std::unique_ptr<TJxcProductionDetail>> FItems;
};

class TJxcProductionDetailDB {
public:
    TJxcProductionDetailDB() = delete;
    static int GetNextDetailID();
    static std::unique_ptr<TDataSet> GetDataSet_ByProductionID(int AProductionID);
    static bool IsExistGoodsID(int AProductionID, int AGoodsID);
    static bool AllMaterialIsStockOuted(int AProductionID);
    static bool IsExistUnStockOutMaterial(int AProductionID)
    {
        return !AllMaterialIsStockOuted(AProductionID);
    }
    [[nodiscard]] static bool DB_Update_StockOutQty(int ADetailID, double AStockOutQty);
    [[nodiscard]] static bool DB_Update_StockOutQty(TAnyDB& ADB, int ADetailID, double AStockOutQty);
    [[nodiscard]] static bool DB_Update_ByProdcutionQty(int AProductionID, int AProductionQty);
};

class TJxcProductionDetailDataSet {
public:
    TJxcProductionDetailDataSet() = delete;
    static void Calc_RequiredMoney(TDataSet& ADataSet);
    static void Calc_MaterialMoney(TDataSet& ADataSet);
    // "Calc_CurrentGoodsBalance" from the goods cache and
    // "Calc_CurrentGoodsState": "库存足够" or "库存不足，缺少 %g %s".
    static void Calc_CurrentGoodsBalanceAndState(TDataSet& ADataSet);
};
