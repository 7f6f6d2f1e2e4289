/*
 * Lists stock changes, either for one goods item or for the material issue or product receipt of
 * one production order. The loaders hand a query description to LoadRecords, which makes sure the
 * fields exist, opens FQuery and goes to the last row. Opening a row chooses a dialog by its
 * StockChangeAction, and a change made there rereads the list before DoAction_AfterModify runs.
 */
#include "inventory/stock_reports/screens/JxcFrameStockChangeGrid.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/stock_reports/model/JxcStockChangeLists.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "utils/system/xClass.h"
#include "utils/text/BLL_Type.h"

#include <QAction>
#include <QMenu>

PP_REGISTER_CLASS(TJxcFrameStockChangeGrid);

namespace jxcframestockchangegrid_detail {

// Each line holds field, caption, width, alignment and an optional format. The Calc_ names must
// agree with CalcFields below.
const char* const ColumnRules = "GoodsNo,货号,15,left\n"
                                "BarCode,条码,15,left\n"
                                "GoodsName,商品名称,25,left\n"
                                "GoodsSpec1,规格,10,center\n"
                                "GoodsSpec2,型号,10,center\n"
                                "GoodsSpec3,品牌,10,center\n"
                                "GoodsSpec4,尺码,10,center\n"
                                "GoodsSpec5,颜色,10,center\n"
                                "GoodsUnit,单位,4,center\n"
                                "Calc_StockChangeAction,变动方式,15,center\n"
                                "Qty0,原始库存,10,center,0.######\n"
                                "Calc_PurchaseIn,入库数量,10,center,0.######\n"
                                "Calc_SalesOut,出库数量,10,center,0.######\n"
                                "Calc_Take,盘存修正,10,center,0.######\n"
                                "Qty1,结余库存,10,center,0.######\n"
                                "Calc_CreationDateTime,变动时间,20,left\n"
                                "Remark,备注,30,left\n";

// TJxcStockChangeLists::CalcFields supplies the values. The three quantity fields are separate so
// that each kind of movement has its own column and its own total.
const std::vector<TJxcCalcFieldDef> CalcFields = {
    {"Calc_StockChangeAction", ftString, 30},
    {"Calc_PurchaseIn", ftFloat, 0},
    {"Calc_SalesOut", ftFloat, 0},
    {"Calc_Take", ftFloat, 0},
    {"Calc_CreationDateTime", ftString, 30},
};

// The constructor and EnsureFields both define the query through this function, so a late
// definition gives the same fields as an early one.
bool Define(TDataSet& ADataSet)
{
    return TJxcListFrameParts::Define(ADataSet, QStringLiteral("t_Jxc_Stock_Change"), CalcFields);
}

} // namespace jxcframestockchangegrid_detail

namespace d_stockgrid = jxcframestockchangegrid_detail;

TJxcFrameStockChangeGrid::TJxcFrameStockChangeGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameStockChangeGrid"));
    FQuery->SetName(QStringLiteral("QueryMain"));
    FQuery->OnCalcFields = [](TDataSet& ADataSet) { TJxcStockChangeLists::CalcFields(ADataSet); };
    // A failure is left for EnsureFields, which tries again at the first load.
    d_stockgrid::Define(*FQuery);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(d_stockgrid::ColumnRules));
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    menuOpen = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "menuOpen", QStringLiteral("查看"));
    menuRefresh = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "menuRefresh", QStringLiteral("刷新"));
    connect(menuOpen, &QAction::triggered, this, [this] { Sub_OpenRecord(); });
    connect(menuRefresh, &QAction::triggered, this, [this] { ReopenDataSet_HoldOld(); });
    // Table, key and double-click target are set before AfterConstruction; the footers need the
    // grid's columns and come after it.
    F_TableName = QStringLiteral("t_Jxc_Stock_Change");
    F_KeyFieldName = QStringLiteral("ChangeID");
    FDoubleClickTarget = menuOpen;
    AfterConstruction();
    // Only the movements are totalled. Qty0 and Qty1 are stock levels: going from 10 to 15 and
    // then to 12 gives movements of 5 and 3, but adding the levels 15 and 12 gives 27, which was
    // never in stock.
    for (const char* name : {"Calc_PurchaseIn", "Calc_SalesOut", "Calc_Take"})
        if (TColumnEh* c = Grid1->FieldColumn(QString::fromLatin1(name))) {
            c->Footer.ValueType = fvtSum;
            c->Footer.DisplayFormat = QStringLiteral("0.######");
        }
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
}

// Defined here, where TFbQuery is a complete type, as the unique_ptr needs that to delete the
// query.
TJxcFrameStockChangeGrid::~TJxcFrameStockChangeGrid() = default;

bool TJxcFrameStockChangeGrid::EnsureFields()
{
    // Costs nothing once the fields exist, so each load can call it. The columns are rebuilt only
    // when the fields have just been defined.
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!d_stockgrid::Define(*FQuery))
        return false;
    RebuildGridColumns();
    return true;
}

bool TJxcFrameStockChangeGrid::LoadRecords(const TJxcListLoad& ALoad)
{
    ClearLastWhereAndTextColor();
    // The query is not opened unless the fields are there, and a failure of either leaves the
    // position untouched.
    if (!EnsureFields() || !ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameStockChangeGrid::LoadRecords_ByGoodsID(int AGoodsID)
{
    return LoadRecords(TJxcStockChangeLists::ByGoodsID(AGoodsID));
}

bool TJxcFrameStockChangeGrid::LoadRecords_MaterialStockOut_ByProductionID(int AProductionID)
{
    return LoadRecords(TJxcStockChangeLists::MaterialStockOut_ByProductionID(AProductionID));
}

bool TJxcFrameStockChangeGrid::LoadRecords_ProductStockIn_ByProductionID(int AProductionID)
{
    return LoadRecords(TJxcStockChangeLists::ProductStockIn_ByProductionID(AProductionID));
}

void TJxcFrameStockChangeGrid::Sub_OpenRecord()
{
    // Zero or less means there is no row to open.
    const int changeID = CurrentChangeID();
    if (changeID <= 0)
        return;
    const int action = CurrentIntegerOf(QStringLiteral("StockChangeAction"));
    // Production rows have no dialog of their own.
    if (action == saProductionMaterialOut || action == saProductionProductIn)
        return;
    // A stock correction has its own dialog; the remaining kinds of change share the general one.
    const bool changed = action == saCorrectStockQty ? TJxcDlgStockCorrect_UI::Show_ForModify(this, changeID)
                                                     : TJxcDlgStockChange_UI::Show_ForModify(this, changeID);
    if (changed) {
        // The list is reread first, with the old row kept, so that whatever follows the change
        // finds the new values.
        ReopenDataSet_HoldOld();
        DoAction_AfterModify();
    }
}
