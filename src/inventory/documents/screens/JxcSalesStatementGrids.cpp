/*
 * Read-only sales statements and summaries, held in memory tables, and the windows that show them
 * beside the dated order lists. A statement's load method wraps its query in a callback and hands
 * it to Fill, which keeps it so that Refill can run it again for the refresh button or after an
 * edit. Refill then rebuilds the columns if needed and calls ApplyLook for colours and footers.
 * Register ties page keys to frames and maps each load kind to a frame method. The openers at the
 * end list pages by those keys, so Register has to run before they can show anything.
 */
#include "inventory/documents/screens/JxcSalesStatementGrids.h"

#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcBusinessRecords.h"
#include "inventory/documents/model/JxcSalesStatement.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "utils/system/xClass.h"

#include <QAction>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFrameSalesCheckWithFriendGrid);
PP_REGISTER_CLASS(TJxcFrameSalesCheckWithSalesmanGrid);
PP_REGISTER_CLASS(TJxcFrameSalesGoodsSummaryGrid);

namespace jxcsalesstatementgrids_detail {

// One line per column: field name, title, a number, alignment and, where needed, a display format.
// The field names must agree with what the fill produces and with the names ApplyLook uses for
// colours and sums; a renamed field has to change in all these places.
const char* const FriendRules = "Calc_SalesIDString,销售单号,20,left\n"
                                "Calc_CreationDateTime,销售日期,18,left\n"
                                "FriendName,客户名称,20,left\n"
                                "GoodsMoney,订单金额,12,right,0.00\n"
                                "GoodsName,商品名称,25,left\n"
                                "GoodsUnit,单位,5,center\n"
                                "QtyStr,数量,10,center\n"
                                "Price,单价,10,right,0.00###\n"
                                "Money,金额,12,right,0.00\n"
                                "Calc_CollectionStateString,收款状态,18,left\n"
                                "Calc_CollectionMoney1,应收金额,11,right,0.00\n"
                                "Calc_CollectionMoney2,已收金额,11,right,0.00\n"
                                "Calc_CollectionMoney3,未收金额,11,right,0.00\n"
                                "Calc_StockOutStateString,出库状态,18,left\n"
                                "Calc_StockOutQty1,应出数量,10,center,0.######\n"
                                "Calc_StockOutQty2,已出数量,10,center,0.######\n"
                                "Calc_StockOutQty3,未出数量,10,center,0.######\n"
                                "Calc_InvoiceStateString,开票状态,18,left\n"
                                "Calc_InvoiceMoney1,应开金额,11,right,0.00\n"
                                "Calc_InvoiceMoney2,已开金额,11,right,0.00\n"
                                "Calc_InvoiceMoney3,未开金额,11,right,0.00\n"
                                "Calc_Remark,备注,30,left\n";

// Here the order amount and the customer come from Calc_GoodsMoney and Calc_FriendName, where the
// customer statement uses GoodsMoney and FriendName, so names cannot simply be copied between the
// two rule texts.
const char* const SalesManRules = "Calc_SalesIDString,销售单号,20,left\n"
                                  "Calc_CreationDateTime,销售日期,18,left\n"
                                  "SalesMan,业务员,10,left\n"
                                  "Calc_FriendName,客户名称,20,left\n"
                                  "Calc_GoodsMoney,订单金额,12,right,0.00\n"
                                  "GoodsName,商品名称,25,left\n"
                                  "GoodsUnit,单位,5,center\n"
                                  "QtyStr,数量,10,center\n"
                                  "Price,单价,10,right,0.00###\n"
                                  "Money,金额,12,right,0.00\n"
                                  "StockOutQty,已出库,10,center,0.######\n"
                                  "Calc_StockOutBalance,未出库,10,center,0.######\n"
                                  "Calc_StockOutStateString,出库状态,16,left\n";

// The first column is for a summary of one customer; ApplyLook hides it when the summary covers
// all of them.
const char* const GoodsRules = "Calc_FriendNameAndContactName,客户名称,25,left\n"
                               "Calc_GoodsName,商品名称,40,left\n"
                               "Calc_GoodsUnit,单位,5,center\n"
                               "count_records,销售次数,10,center\n"
                               "Calc_QtyStr,销售数量,12,center\n"
                               "sum_Qty,数量合计,12,center,0.######\n"
                               "Calc_AvgPrice,平均价格,10,right,0.00####\n"
                               "min_Price,最低价格,10,right,0.00####\n"
                               "max_Price,最高价格,10,right,0.00####\n"
                               "sum_Money,销售金额,14,right,0.00###\n"
                               "Calc_CostPrice,成本价,10,right,0.00####\n"
                               "Calc_CostMoney,成本金额,12,right,0.00\n"
                               "Calc_Profit,利润,12,right,0.00\n"
                               "Calc_GoodsQty,当前库存,12,center,0.######\n";

// The line's order in the sales dialog; after a save the statement is
// filled again and the same row made current.
void ModifyLine(TJxcFrameTableGrid* AFrame)
{
    TDataSet* t = AFrame->Table();
    // The null test must stand first, since the second one dereferences the table. An empty table
    // ends here too, before a current row is asked for its keys.
    if (!t || TJxcListFrameParts::IsEmptyWithHint(AFrame, *t))
        return;
    // Taken before the dialog opens, because Refill replaces the rows and the current position
    // with them. It is a position, not a key: from row 7 the statement returns to row 7 of the new
    // rows.
    const int row = t->RecNo();
    // The order key opens the order and the detail key names the line within it. When the dialog
    // returns false the statement is left as it was, with no new query.
    if (TJxcDlgSales_UI::Show_ForModify(AFrame, AFrame->CurrentSalesID(), AFrame->CurrentDetailID())) {
        AFrame->Refill();
        t->SetRecNo(row);
    }
}

QString RangeText(TDateTime SS, TDateTime EE)
{
    // Only the days are written; a time of day in SS or EE does not show in the title. Both values
    // go into one arg call, so each lands in its own place.
    return QStringLiteral("（从%1 到%2）")
        .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), SS),
            dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), EE));
}

using Page = TJxcBusinessRecordsPages::TPage;

// The dated loads of the order lists, under keys of their own so the
// lists' other pages stay as their screens registered them.
const QString SalesByDate = QStringLiteral("TJxcFrameSalesGrid_ByDateTime");
const QString SalesDetailByDate = QStringLiteral("TJxcFrameSalesDetailGrid_ByDateTime");
const QString PurchaseByDate = QStringLiteral("TJxcFramePurchaseGrid_ByDateTime");
const QString PurchaseDetailByDate = QStringLiteral("TJxcFramePurchaseDetailGrid_ByDateTime");

} // namespace jxcsalesstatementgrids_detail

namespace d_stmt = jxcsalesstatementgrids_detail;

// --- TJxcFrameTableGrid ---

TJxcFrameTableGrid::TJxcFrameTableGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FTable(std::make_unique<TDataSet>(QStringLiteral("Table1")))
{
    // FTable owns the table; the model works on it through a plain pointer.
    DataSource1 = new TDataSetModel(FTable.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    AfterConstruction();
    // A memory table has no select to run again: refresh fills it anew.
    disconnect(btnBaseRefresh, nullptr, this, nullptr);
    // Connected after the disconnect above, which cuts every link from the button to this frame
    // and would take this one along. Refill does nothing until a first Fill has stored a callback.
    connect(btnBaseRefresh, &QToolButton::clicked, this, [this] { Refill(); });
    // The rows are a computed view, so the table stays closed to edits; Refill opens it just for
    // the time of a fill.
    FTable->SetReadOnly(true);
}

TJxcFrameTableGrid::~TJxcFrameTableGrid() = default;

// Stores the callback and runs it at once. It replaces an earlier one, so a later refresh repeats
// the latest load. The callback outlives this call and must therefore own whatever it needs:
// captures by value, no references to the caller's locals.
bool TJxcFrameTableGrid::Fill(std::function<bool(TDataSet&)> AFill)
{
    FFill = std::move(AFill);
    return Refill();
}

// Runs the stored callback on the same table and brings the grid in line with the result. The
// order matters: state of the former rows goes first, then the table is opened, filled and closed,
// then columns are rebuilt, and the look comes last because it addresses columns by name.
bool TJxcFrameTableGrid::Refill()
{
    // Reached when refresh is pressed before anything was loaded.
    if (!FFill)
        return false;
    ClearLastWhereAndTextColor();
    // A filter set on the former rows must not hide rows of the new fill.
    FTable->SetFiltered(false);
    // Remembered to tell whether the fill changed the layout. If a first fill takes the table from
    // 0 to 30 fields, the columns are built; a refresh that goes from 30 to 30 keeps the existing
    // ones.
    const int fields = FTable->FieldCount();
    FTable->SetReadOnly(false);
    // The result is kept rather than returned at once, so a fill that reports false still leaves
    // the table read-only and the look applied.
    const bool ok = FFill(*FTable);
    FTable->SetReadOnly(true);
    // Only the number of fields is compared. A callback used on this table must therefore not swap
    // one field for another while keeping the count, or the old columns would stay.
    if (FTable->FieldCount() != fields) {
        // The translator works on the fields just created, so it comes before the columns are
        // built from them.
        DataSetTranslator1->TranslateDataSet_ForFrameGrid();
        RebuildGridColumns();
    }
    // Needed after every fill, not just the first, since the text colours were cleared above.
    ApplyLook();
    return ok;
}

// Gives each named column a summing footer. ASumOf names another field to add up when the column
// itself shows text: QtyStr displays the quantity as text, while its footer adds the numbers in
// Qty. Names without a column in the grid are skipped.
void TJxcFrameTableGrid::SetFooterSums(
    const QStringList& AFieldNames, const QString& AFormat, const QString& ASumOf)
{
    for (const QString& name : AFieldNames)
        if (TColumnEh* c = Grid1->FieldColumn(name)) {
            c->Footer.ValueType = fvtSum;
            c->Footer.FieldName = ASumOf;
            c->Footer.DisplayFormat = AFormat;
        }
    // ApplyLook calls this method several times with different formats; each call sets the same
    // single footer row, so the calls add sums to it and not further rows.
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
}

// --- the customer statement ---

TJxcFrameSalesCheckWithFriendGrid::TJxcFrameSalesCheckWithFriendGrid(QWidget* AParent)
    : TJxcFrameTableGrid(AParent)
{
    setObjectName(QStringLiteral("JxcFrameSalesCheckWithFriendGrid"));
    Table()->SetName(QStringLiteral("TableSalesCheckWithFriend"));
    // The rules must be in place before the first Fill, because Refill translates the new fields
    // with them.
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(d_stmt::FriendRules));
    auto* modify = new QAction(QStringLiteral("修改"), this);
    connect(modify, &QAction::triggered, this, [this] { ActionModify(); });
    // The same action serves as the double-click target, so a double click on a line leads to
    // ModifyLine.
    FDoubleClickTarget = modify;
    FExportXlsModuleName = QStringLiteral("客户对账单");
}

bool TJxcFrameSalesCheckWithFriendGrid::LoadRecords_ByFriendID_ByDateTime(
    int AFriendID, TDateTime SS, TDateTime EE)
{
    // The customer and the period are copied into the callback, which Fill keeps. A refresh much
    // later asks for the same customer and the same SS and EE, while the database is fetched anew
    // through AnyDB on each run.
    return Fill([AFriendID, SS, EE](TDataSet& ATable) {
        return TJxcSalesStatement::Fill_ByFriendID(AnyDB(), ATable, AFriendID, SS, EE);
    });
}

void TJxcFrameSalesCheckWithFriendGrid::ActionModify()
{
    d_stmt::ModifyLine(this);
}

void TJxcFrameSalesCheckWithFriendGrid::ApplyLook()
{
    SetColumnTextColor_Red(QStringLiteral("FriendName"));
    // One string with comma-separated field names, unlike SetFooterSums, which takes a list.
    SetColumnTextColor_Blue(
        QStringLiteral("Calc_CollectionStateString,Calc_StockOutStateString,Calc_InvoiceStateString"));
    SetFooterSums({QStringLiteral("GoodsMoney"), QStringLiteral("Money")}, QStringLiteral("￥0.00"));
    // QtyStr holds text and cannot be added up, so the footer under it takes its total from Qty.
    // The fill has to supply Qty although it has no column of its own in the rules.
    SetFooterSums({QStringLiteral("QtyStr")}, QStringLiteral("0.######"), QStringLiteral("Qty"));
    SetFooterSums({QStringLiteral("Calc_CollectionMoney1"), QStringLiteral("Calc_CollectionMoney2"),
                      QStringLiteral("Calc_CollectionMoney3"), QStringLiteral("Calc_InvoiceMoney1"),
                      QStringLiteral("Calc_InvoiceMoney2"), QStringLiteral("Calc_InvoiceMoney3")},
        QStringLiteral("0.00"));
    SetFooterSums({QStringLiteral("Calc_StockOutQty1"), QStringLiteral("Calc_StockOutQty2"),
                      QStringLiteral("Calc_StockOutQty3")},
        QStringLiteral("0.######"));
}

// --- the salesman statement ---

TJxcFrameSalesCheckWithSalesmanGrid::TJxcFrameSalesCheckWithSalesmanGrid(QWidget* AParent)
    : TJxcFrameTableGrid(AParent)
{
    setObjectName(QStringLiteral("JxcFrameSalesCheckWithSalesmanGrid"));
    Table()->SetName(QStringLiteral("QuerySalesCheckWithSalesman"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(d_stmt::SalesManRules));
    auto* modify = new QAction(QStringLiteral("修改"), this);
    connect(modify, &QAction::triggered, this, [this] { ActionModify(); });
    FDoubleClickTarget = modify;
    FExportXlsModuleName = QStringLiteral("业务员对账单");
}

bool TJxcFrameSalesCheckWithSalesmanGrid::LoadRecords_BySalesMan_ByDateTime(
    const QString& ASalesMan, TDateTime SS, TDateTime EE)
{
    // ASalesMan arrives as a reference, but the capture makes a QString of its own. Captured by
    // reference, it would dangle at the next refresh.
    return Fill([ASalesMan, SS, EE](TDataSet& ATable) {
        return TJxcSalesStatement::Fill_BySalesMan(AnyDB(), ATable, ASalesMan, SS, EE);
    });
}

void TJxcFrameSalesCheckWithSalesmanGrid::ActionModify()
{
    d_stmt::ModifyLine(this);
}

void TJxcFrameSalesCheckWithSalesmanGrid::ApplyLook()
{
    SetColumnTextColor_Blue(QStringLiteral("Calc_StockOutStateString"));
    SetFooterSums({QStringLiteral("Calc_GoodsMoney"), QStringLiteral("Money")}, QStringLiteral("￥0.00"));
    // As in the customer statement, the total under the text column comes from the numeric field
    // Qty.
    SetFooterSums({QStringLiteral("QtyStr")}, QStringLiteral("0.######"), QStringLiteral("Qty"));
    SetFooterSums(
        {QStringLiteral("StockOutQty"), QStringLiteral("Calc_StockOutBalance")}, QStringLiteral("0.######"));
}

// --- the goods summary ---

TJxcFrameSalesGoodsSummaryGrid::TJxcFrameSalesGoodsSummaryGrid(QWidget* AParent)
    : TJxcFrameTableGrid(AParent)
{
    setObjectName(QStringLiteral("JxcFrameSalesGoodsSummaryGrid"));
    Table()->SetName(QStringLiteral("QuerySalesGoodsSummary"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(d_stmt::GoodsRules));
    // The tool button and the double click both go through this one action, so a change to
    // ShowDetail reaches both.
    ActionShowDetail = new QAction(QStringLiteral("查看销售明细"), this);
    ActionShowDetail->setObjectName(QStringLiteral("ActionShowDetail"));
    connect(ActionShowDetail, &QAction::triggered, this, [this] { ShowDetail(); });
    auto* button = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseTools, "btnShowDetail", QStringLiteral("查看销售明细"));
    connect(button, &QToolButton::clicked, ActionShowDetail, &QAction::trigger);
    FDoubleClickTarget = ActionShowDetail;
    FExportXlsModuleName = QStringLiteral("销售统计(按客户汇总)");
}

bool TJxcFrameSalesGoodsSummaryGrid::LoadRecords_ByDateTime(TDateTime SS, TDateTime EE)
{
    // Customer 0 stands for all customers; ApplyLook and the detail window test for a key above 0
    // in the same way.
    return LoadRecords_ByFriend_ByDateTime(0, SS, EE);
}

bool TJxcFrameSalesGoodsSummaryGrid::LoadRecords_ByFriend_ByDateTime(
    int AFriendID, TDateTime SS, TDateTime EE)
{
    // Set before Fill, because ApplyLook runs inside it and decides by FFriendID whether the
    // customer column shows. ShowDetail later reads all three, so the detail window covers the
    // period of the loaded summary.
    FFriendID = AFriendID;
    FSS = SS;
    FEE = EE;
    // A new load starts without the sort mark left from the rows before it.
    ClearSortMarker();
    return Fill([AFriendID, SS, EE](TDataSet& ATable) {
        return TJxcGoodsSummary::Fill(AnyDB(), ATable, TJxcSummarySide::Sales, AFriendID, true, SS, EE);
    });
}

void TJxcFrameSalesGoodsSummaryGrid::ShowDetail()
{
    if (!Table() || TJxcListFrameParts::IsEmptyWithHint(this, *Table()))
        return;
    // The goods come from the current row, the customer and period from the last load. With
    // FFriendID 0 the window opens with the sales of those goods to all customers.
    TJxcDlgBusinessRecords_UI::Show_SalesDetail_ByFriendID_ByGoodsID_ByDateTime(
        this, FFriendID, CurrentGoodsID(), FSS, FEE);
}

void TJxcFrameSalesGoodsSummaryGrid::ApplyLook()
{
    // For one customer the name is the same matter throughout and is marked red; over all
    // customers a row belongs to no single one, and the column is hidden.
    if (FFriendID > 0)
        SetColumnTextColor_Red(QStringLiteral("Calc_FriendNameAndContactName"));
    else
        HideColumns(QStringLiteral("Calc_FriendNameAndContactName"));
    SetFooterSums({QStringLiteral("sum_Qty")}, QStringLiteral("0.######"));
    SetFooterSums({QStringLiteral("sum_Money"), QStringLiteral("Calc_Profit")}, QStringLiteral("0.00"));
}

// --- pages ---

void TJxcSalesStatementPages::Register()
{
    namespace d = d_stmt;
    using L = TJxcRecordsLoad;
    // Every registration pairs a page key with a function that turns a load kind into a call on
    // the frame. A kind the frame has no method for gives false and loads nothing; here the &&
    // stops before the load method is reached.
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFrameSalesCheckWithFriendGrid>(
        QStringLiteral("TJxcFrameSalesCheckWithFriendGrid"),
        [](TJxcFrameSalesCheckWithFriendGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::ByFriendID_ByDateTime && F.LoadRecords_ByFriendID_ByDateTime(A.ID, A.SS, A.EE);
        });
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFrameSalesCheckWithSalesmanGrid>(
        QStringLiteral("TJxcFrameSalesCheckWithSalesmanGrid"),
        [](TJxcFrameSalesCheckWithSalesmanGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            // The salesman is identified by name, so it travels in A.Text and A.ID is not used.
            return ALoad == L::BySalesMan_ByDateTime
                && F.LoadRecords_BySalesMan_ByDateTime(A.Text, A.SS, A.EE);
        });
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFrameSalesGoodsSummaryGrid>(
        QStringLiteral("TJxcFrameSalesGoodsSummaryGrid"),
        [](TJxcFrameSalesGoodsSummaryGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            // Both kinds end in the same method of the frame: ByDateTime passes customer 0 on,
            // ByFriendID_ByDateTime passes A.ID.
            return ALoad == L::ByDateTime           ? F.LoadRecords_ByDateTime(A.SS, A.EE)
                : ALoad == L::ByFriendID_ByDateTime ? F.LoadRecords_ByFriend_ByDateTime(A.ID, A.SS, A.EE)
                                                    : false;
        });
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFrameSalesGrid>(
        d::SalesByDate, [](TJxcFrameSalesGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            // Every order of a period is looked at, not worked on: no tool buttons.
            if (ALoad == L::ByDateTime)
                F.HideToolButtons_All();
            return ALoad == L::ByDateTime           ? F.LoadRecords_ByDateRange(A.EE, A.SS)
                : ALoad == L::ByFriendID_ByDateTime ? F.LoadRecords_ByFriendID_ByDateTime(A.ID, A.EE, A.SS)
                : ALoad == L::BySalesMan_ByDateTime ? F.LoadRecords_BySalesMan_ByDateTime(A.Text, A.EE, A.SS)
                                                    : false;
        });
    // The page with the most load kinds, shared by the openers for periods, customers, salesmen
    // and goods. What A.ID means depends on the kind: a customer for the ByFriendID kinds, goods
    // for ByGoodsID_ByDateTime.
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFrameSalesDetailGrid>(
        d::SalesDetailByDate, [](TJxcFrameSalesDetailGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            switch (ALoad) {
            case L::ByDateTime:
                // Just the plain period load hides the tool buttons; pages opened for a customer,
                // a salesman or goods keep them.
                F.HideToolButtons_All();
                return F.LoadRecords_BySalesDateTime(A.SS, A.EE);
            case L::ByFriendID_ByDateTime:
                return F.LoadRecords_ByFriendID_ByDateTime(A.ID, A.SS, A.EE);
            case L::BySalesMan_ByDateTime:
                return F.LoadRecords_BySalesman_ByDateTime(A.Text, A.SS, A.EE);
            case L::ByGoodsID_ByDateTime:
                return F.LoadRecords_ByGoodsID_BySalesDateTime(A.ID, A.SS, A.EE);
            case L::ByFriendID_ByGoodsID_ByDateTime:
                // The one load that needs two keys: A.ID is the customer and A.ID2 the goods.
                // Swapped, they would still compile, since both are plain keys.
                return F.LoadRecords_ByFriendID_ByGoodsID_ByDateTime(A.ID, A.ID2, A.SS, A.EE);
            default:
                return false;
            }
        });
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFramePurchaseGrid>(
        d::PurchaseByDate, [](TJxcFramePurchaseGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            // The same rule as for the sales lists: a whole period is shown without tool buttons.
            if (ALoad == L::ByDateTime)
                F.HideToolButtons_All();
            return ALoad == L::ByDateTime           ? F.LoadRecords_ByDateRange(A.EE, A.SS)
                : ALoad == L::ByFriendID_ByDateTime ? F.LoadRecords_ByFriendID_ByDateTime(A.ID, A.SS, A.EE)
                                                    : false;
        });
    TJxcBusinessRecordsPages::RegisterFrame<TJxcFramePurchaseDetailGrid>(
        d::PurchaseDetailByDate, [](TJxcFramePurchaseDetailGrid& F, L ALoad, const TJxcRecordsArgs& A) {
            return ALoad == L::ByDateTime           ? F.LoadRecords_ByPurchaseDateTime(A.EE, A.SS)
                : ALoad == L::ByFriendID_ByDateTime ? F.LoadRecords_ByFriendID_ByDateTime(A.ID, A.SS, A.EE)
                : ALoad == L::ByGoodsID_ByDateTime
                ? F.LoadRecords_ByGoodsID_ByPurchaseDateTime(A.ID, A.SS, A.EE)
                : false;
        });
}

// --- the dated openers of the related-records window ---

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_Sales_ByDateTime(
    QWidget* AOwner, TDateTime SS, TDateTime EE, const QString& ATitle)
{
    namespace d = d_stmt;
    using L = TJxcRecordsLoad;
    // The pages share one set of arguments, given in the order ID, Text, SS, EE. A period load
    // needs neither key nor text, hence the 0 and the empty braces.
    return TJxcBusinessRecordsPages::Show(AOwner, ATitle.isEmpty() ? QStringLiteral("销售记录") : ATitle,
        {{d::SalesByDate, QStringLiteral("销售记录"), L::ByDateTime},
            {d::SalesDetailByDate, QStringLiteral("销售商品明细"), L::ByDateTime}},
        {0, {}, SS, EE});
}

bool TJxcDlgBusinessRecords_UI::Show_AllRecords_Purchase_ByDateTime(
    QWidget* AOwner, TDateTime SS, TDateTime EE, const QString& ATitle)
{
    namespace d = d_stmt;
    return TJxcBusinessRecordsPages::Show(AOwner, ATitle.isEmpty() ? QStringLiteral("采购记录") : ATitle,
        {{d::PurchaseByDate, QStringLiteral("采购记录"), TJxcRecordsLoad::ByDateTime}}, {0, {}, SS, EE});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_SalesDetail_ByDateTime(
    QWidget* AOwner, int AGoodsID, TDateTime SS, TDateTime EE)
{
    namespace d = d_stmt;
    // The list is tested before it is searched, as it may be null. Goods that are not found leave
    // the name in the title empty, but the window still opens and loads by the key.
    const TJxcGoods* g = AGoodsID > 0 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    const QString name = g ? g->GoodsNameAndSpecs() : QString();
    // Both values go into a single arg call, so a goods name that happens to contain %2 is not
    // taken for a placeholder.
    return TJxcBusinessRecordsPages::Show(AOwner,
        QStringLiteral("销售明细 - %1 %2").arg(name, d::RangeText(SS, EE)),
        {{d::SalesDetailByDate, QStringLiteral("商品明细"), TJxcRecordsLoad::ByGoodsID_ByDateTime}},
        {AGoodsID, {}, SS, EE});
}

bool TJxcDlgBusinessRecords_UI::Show_GoodsID_PurchaseDetail_ByDateTime(
    QWidget* AOwner, int AGoodsID, TDateTime SS, TDateTime EE)
{
    namespace d = d_stmt;
    // The lookup serves the title alone; the page below loads by AGoodsID whether or not the goods
    // were found.
    const TJxcGoods* g = AGoodsID > 0 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    const QString name = g ? g->GoodsNameAndSpecs() : QString();
    return TJxcBusinessRecordsPages::Show(AOwner,
        QStringLiteral("采购商品 - %1 %2").arg(name, d::RangeText(SS, EE)),
        {{d::PurchaseDetailByDate, QStringLiteral("采购商品"), TJxcRecordsLoad::ByGoodsID_ByDateTime}},
        {AGoodsID, {}, SS, EE});
}

bool TJxcDlgBusinessRecords_UI::Show_SalesSummary_ByFriendID_ByDateTime(
    QWidget* AOwner, int AFriendID, TDateTime SS, TDateTime EE)
{
    namespace d = d_stmt;
    using L = TJxcRecordsLoad;
    const TJxcFriend* f
        = AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    // A key above 0 that the customer list does not know opens no window, and the caller still
    // gets true. Key 0 passes this test with f null, so code below must not dereference f.
    if (AFriendID > 0 && !f)
        return true;
    // One customer seen through four pages with the same load kind and arguments: with AFriendID
    // 42 each page function finds 42 in A.ID. The result of Show is not passed on; the method
    // returns true in any case.
    TJxcBusinessRecordsPages::Show(AOwner, TJxcBusinessRecordsText::FriendText(f, fkJxcCustomer),
        {{d::SalesByDate, QStringLiteral("销售单"), L::ByFriendID_ByDateTime},
            {d::SalesDetailByDate, QStringLiteral("商品明细"), L::ByFriendID_ByDateTime},
            {QStringLiteral("TJxcFrameSalesGoodsSummaryGrid"), QStringLiteral("商品汇总"),
                L::ByFriendID_ByDateTime},
            {QStringLiteral("TJxcFrameSalesCheckWithFriendGrid"), QStringLiteral("客户对账单"),
                L::ByFriendID_ByDateTime}},
        {AFriendID, {}, SS, EE}, AFriendID);
    return true;
}

bool TJxcDlgBusinessRecords_UI::Show_SalesSummary_BySalesMan_ByDateTime(
    QWidget* AOwner, const QString& ASalesMan, TDateTime SS, TDateTime EE)
{
    namespace d = d_stmt;
    using L = TJxcRecordsLoad;
    // The name goes into the Text place of the arguments, where the BySalesMan functions read it,
    // and the key stays 0. All three page keys used here have that load kind registered.
    TJxcBusinessRecordsPages::Show(AOwner, QStringLiteral("业务员：%1").arg(ASalesMan),
        {{d::SalesByDate, QStringLiteral("销售单"), L::BySalesMan_ByDateTime},
            {d::SalesDetailByDate, QStringLiteral("销售商品"), L::BySalesMan_ByDateTime},
            {QStringLiteral("TJxcFrameSalesCheckWithSalesmanGrid"), QStringLiteral("业务员对账单"),
                L::BySalesMan_ByDateTime}},
        {0, ASalesMan, SS, EE});
    return true;
}

bool TJxcDlgBusinessRecords_UI::Show_PurchaseSummary_ByFriendID_ByDateTime(
    QWidget* AOwner, int AFriendID, TDateTime SS, TDateTime EE)
{
    namespace d = d_stmt;
    using L = TJxcRecordsLoad;
    const TJxcFriend* f
        = AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    // Stricter than the sales counterpart: key 0 ends here as well, because f is dereferenced
    // below.
    if (!f)
        return true;
    QList<d::Page> pages;
    // The purchase pages are added for a supplier; for another kind of friend the list handed to
    // Show stays empty.
    if (f->FriendKind == fkJxcSupplier)
        pages = {{d::PurchaseByDate, QStringLiteral("采购单"), L::ByFriendID_ByDateTime},
            {d::PurchaseDetailByDate, QStringLiteral("商品明细"), L::ByFriendID_ByDateTime}};
    TJxcBusinessRecordsPages::Show(
        AOwner, TJxcBusinessRecordsText::FriendText(f), pages, {AFriendID, {}, SS, EE}, AFriendID);
    return true;
}

bool TJxcDlgBusinessRecords_UI::Show_SalesDetail_ByFriendID_ByGoodsID_ByDateTime(
    QWidget* AOwner, int AFriendID, int AGoodsID, TDateTime SS, TDateTime EE)
{
    namespace d = d_stmt;
    // Friend and goods are looked up just for the title. Either may be null, which leaves its
    // place there blank, and the load itself goes by the keys.
    const TJxcFriend* f
        = AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    const TJxcGoods* g = AGoodsID > 0 && JxcGoodsList() ? JxcGoodsList()->Find_ByGoodsID(AGoodsID) : nullptr;
    // Without a customer the load falls back to goods and period alone, which is how the summary
    // over all customers reaches its details.
    const TJxcRecordsLoad load = AFriendID > 0 ? TJxcRecordsLoad::ByFriendID_ByGoodsID_ByDateTime
                                               : TJxcRecordsLoad::ByGoodsID_ByDateTime;
    // The first key must suit the load chosen above. Customer 5 and goods 9 give ID 5 and ID2 9
    // for the load by both; customer 0 and goods 9 give ID 9, and ID2, also 9, is not read by the
    // load by goods.
    TJxcRecordsArgs args {AFriendID > 0 ? AFriendID : AGoodsID, {}, SS, EE, AGoodsID};
    return TJxcBusinessRecordsPages::Show(AOwner,
        QStringLiteral("销售明细 - %1 %2 %3")
            .arg(f ? f->FriendName : QString(), g ? g->GoodsName : QString(), d::RangeText(SS, EE)),
        {{d::SalesDetailByDate, QStringLiteral("销售明细"), load}}, args);
}
