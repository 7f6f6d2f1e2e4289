/*
 * Describes the selects behind the stock ledger lists and turns a row's action into its caption
 * and column values. The list functions share one select ordered by ChangeID and differ in
 * condition and parameters; they run no query themselves but return a load for the caller.
 * CalcFields works on the current row of an open data set: it reads the action and the stored
 * quantities, then writes what ActionText and Columns make of them, so a new action has to be
 * added to both.
 */
#include "inventory/stock_reports/model/JxcStockChangeLists.h"

#include "data/DataSet.h"
#include "inventory/model/JxcDataSet.h"
#include "utils/text/BLL_Type.h"

namespace jxcstockchangelists_detail {

// ACondition is a complete where clause with named parameters; whoever calls this adds a value for
// each name in it, as ByProduction does for its two.
TJxcListLoad Where(const QString& ACondition)
{
    TJxcListLoad load;
    load.Select = QStringLiteral("select *");
    load.From = QStringLiteral("from T_JXC_Stock_Change");
    load.Where << ACondition << QStringLiteral("Order by ChangeID ");
    return load;
}

TJxcListLoad ByProduction(int AProductionID, int AAction)
{
    TJxcListLoad load
        = Where(QStringLiteral("where ProductionID=:ProductionID and StockChangeAction=:StockChangeAction"));
    load.AddParam(QStringLiteral("ProductionID"), AProductionID);
    load.AddParam(QStringLiteral("StockChangeAction"), AAction);
    return load;
}

} // namespace jxcstockchangelists_detail

namespace d_stocklists = jxcstockchangelists_detail;

TJxcListLoad TJxcStockChangeLists::ByGoodsID(int AGoodsID)
{
    TJxcListLoad load = d_stocklists::Where(QStringLiteral("where GoodsID=:GoodsID "));
    load.AddParam(QStringLiteral("GoodsID"), AGoodsID);
    return load;
}

TJxcListLoad TJxcStockChangeLists::MaterialStockOut_ByProductionID(int AProductionID)
{
    return d_stocklists::ByProduction(AProductionID, saProductionMaterialOut);
}

TJxcListLoad TJxcStockChangeLists::ProductStockIn_ByProductionID(int AProductionID)
{
    return d_stocklists::ByProduction(AProductionID, saProductionProductIn);
}

QString TJxcStockChangeLists::ActionText(int AStockChangeAction)
{
    switch (AStockChangeAction) {
    case saPurchaseIn:
        return QStringLiteral("采购入库");
    case saSalesOut:
        return QStringLiteral("销售出库");
    case saCorrectStockQty:
        return QStringLiteral("库存修正");
    case saProductionMaterialOut:
        return QStringLiteral("开始生产\\物料出库");
    case saProductionProductIn:
        return QStringLiteral("生产完成\\成品入库");
    default:
        return {};
    }
}

// Only the quantity that belongs to the action is carried over. A material issue with AOutQty 12
// gives SalesOut 12, PurchaseIn 0 and Take 0; an unknown action leaves all three at 0.
TJxcStockChangeColumns TJxcStockChangeLists::Columns(
    int AStockChangeAction, double AInQty, double AOutQty, double ATakeQty)
{
    TJxcStockChangeColumns c;
    switch (AStockChangeAction) {
    case saPurchaseIn:
    case saProductionProductIn:
        c.PurchaseIn = AInQty;
        break;
    case saSalesOut:
    case saProductionMaterialOut:
        c.SalesOut = AOutQty;
        break;
    case saCorrectStockQty:
        c.Take = ATakeQty;
        break;
    default:
        break;
    }
    return c;
}

void TJxcStockChangeLists::CalcFields(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    const int action = ADataSet.FieldByName(QStringLiteral("StockChangeAction")).AsInteger();
    ADataSet.FieldByName(QStringLiteral("Calc_StockChangeAction")).SetAsString(ActionText(action));
    // The columns are doubles that default to 0, so each row gets all three written, zeros
    // included.
    const TJxcStockChangeColumns c = Columns(action, ADataSet.FieldByName(QStringLiteral("InQty")).AsFloat(),
        ADataSet.FieldByName(QStringLiteral("OutQty")).AsFloat(),
        ADataSet.FieldByName(QStringLiteral("TakeQty")).AsFloat());
    ADataSet.FieldByName(QStringLiteral("Calc_PurchaseIn")).SetAsFloat(c.PurchaseIn);
    ADataSet.FieldByName(QStringLiteral("Calc_SalesOut")).SetAsFloat(c.SalesOut);
    ADataSet.FieldByName(QStringLiteral("Calc_Take")).SetAsFloat(c.Take);
}
