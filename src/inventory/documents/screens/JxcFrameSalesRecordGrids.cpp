/*
 * Lists the records that hang off a sales order: stock-outs, stock-out lines, sales lines and
 * invoices, with a small dialog for the remark of one stock-out line. Each grid's constructor sets
 * an empty select, defines its fields, calls the shared Build and then adds its own buttons and
 * menu items. A loader gets a load from a builder class and passes it to LoadRecords, which opens
 * it on the one query the grid shows; CalcFields then fills the derived columns of the rows. Edits
 * run through Sub_ModifyRecord, which asks the grid's ShowForModify for a dialog and reloads when
 * it reports a change.
 */
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/model/JxcSalesRecordLists.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"

#include "app/Procedure.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace jxcframesalesrecordgrids_detail {

// One column per line: field name, caption, width, alignment and, for numbers, a display format.
// The names must match fields that the table, the joined list or the calc list below provides.
const char* const StockOutRules = "Calc_StockOutIDString,出库编号,20,left\n"
                                  "Calc_SalesIDString,销售单号,20,left\n"
                                  "Calc_FriendName,客户名称,25,left\n"
                                  "Calc_OutTimes,出库次数,8,center\n"
                                  "OutGoodsText,出库商品,30,left\n"
                                  "OutGoodsQty,出库数量,10,center,0.######\n"
                                  "RemarkForSelf,内部备注,20,left\n"
                                  "CreatorEmployeeName,操作员,10,center\n"
                                  "Calc_CreationDateTime,操作时间,18,left\n";

// Fields that no table holds. Each needs a matching assignment in the grid's CalcFields, or its
// column stays empty. Strings carry a length; the integer has 0.
const std::vector<TJxcCalcFieldDef> StockOutCalc = {
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_StockOutIDString", ftString, 30},
    {"Calc_OutTimes", ftInteger, 0},
    {"Calc_FriendName", ftString, 100},
};

// OutQty is what left with the line, Qty0 and Qty1 the stock before and after it. All three are
// stored columns, so none of them appears in the calc list.
const char* const StockOutDetailRules = "Calc_SalesIDString,销售单号,20,left\n"
                                        "Calc_FriendName,客户名称,25,left\n"
                                        "GoodsName,商品名称,25,left\n"
                                        "OutQty,出库数量,10,center,0.######\n"
                                        "Qty0,出库前库存,10,center,0.######\n"
                                        "Qty1,出库后库存,10,center,0.######\n"
                                        "Remark,出库备注,20,left\n"
                                        "Calc_BusinessDateTime,出库时间,18,left\n";

const std::vector<TJxcCalcFieldDef> StockOutDetailCalc = {
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_FriendName", ftString, 100},
    {"Calc_BusinessDateTime", ftString, 30},
};

// The customer here is FriendName, joined in from the order, while the other three lists work out
// Calc_FriendName.
const char* const SalesDetailRules = "Calc_SalesIDString,销售单号,20,left\n"
                                     "Calc_CreationDateTime,销售时间,18,left\n"
                                     "FriendName,客户名称,25,left\n"
                                     "GoodsName,商品名称,25,left\n"
                                     "QtyStr,数量,8,center\n"
                                     "Price,单价,10,right,0.00###\n"
                                     "Money,金额,12,right,0.00\n"
                                     "StockOutQty,已出库,8,center,0.######\n"
                                     "Calc_StockOutBalance,未出库,8,center,0.######\n"
                                     "Calc_StockOutStateString,出库状态,10,center\n"
                                     "Remark,备注,20,left\n";

// The three Calc_StockOutQty fields have no line in the column rules above; CalcFields fills them
// all the same.
const std::vector<TJxcCalcFieldDef> SalesDetailCalc = {
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_StockOutBalance", ftFloat, 0},
    {"Calc_StockOutStateString", ftString, 50},
    {"Calc_StockOutQty1", ftFloat, 0},
    {"Calc_StockOutQty2", ftFloat, 0},
    {"Calc_StockOutQty3", ftFloat, 0},
    {"Calc_CreationDateTime", ftString, 30},
};

// Gives date and time to the minute. Zero or a negative value counts as no date and gives an empty
// string, so the cell stays blank instead of showing a day from the start of the calendar.
QString Readable(TDateTime AValue)
{
    return AValue > 0 ? dtv::ToQDateTime(AValue).toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

// Calc_CreationDatetime is written with a small t here, in the calc list and in the invoice grid's
// CalcFields. Keep the three alike when renaming.
const char* const InvoiceRules = "Calc_InvoiceIDString,开票编号,20,left\n"
                                 "Calc_SalesIDString,销售单号,20,left\n"
                                 "Calc_FriendName,客户名称,25,left\n"
                                 "InvoiceMoney,发票金额,13,right,0.00\n"
                                 "Remark,发票备注,25,left\n"
                                 "CreatorEmployeeName,操作员,10,center\n"
                                 "Calc_CreationDatetime,操作时间,18,left\n";

const std::vector<TJxcCalcFieldDef> InvoiceCalc = {
    {"Calc_InvoiceIDString", ftString, 30},
    {"Calc_SalesIDString", ftString, 30},
    {"Calc_FriendName", ftString, 100},
    {"Calc_CreationDatetime", ftString, 30},
};

} // namespace jxcframesalesrecordgrids_detail

namespace d_grids = jxcframesalesrecordgrids_detail;

// --- base ---

TJxcFrameSalesRecordGrid::TJxcFrameSalesRecordGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
}

// Defined here, where TFbQuery is a complete type, because unique_ptr needs that to delete the
// query.
TJxcFrameSalesRecordGrid::~TJxcFrameSalesRecordGrid() = default;

// Second stage of construction, called by each grid's constructor after it has set the SQL and
// defined the fields. It can't be folded into the base constructor, as table, key and column rules
// differ per grid.
void TJxcFrameSalesRecordGrid::Build(const char* AName, const QString& ATable, const QString& AKey,
    const char* ARules, std::initializer_list<const char*> AHolders)
{
    setObjectName(QLatin1String(AName));
    FQuery->SetName(QStringLiteral("Query1"));
    // The lambda calls the virtual CalcFields, so one handler serves all the grids. The query
    // belongs to the frame, so the captured pointer is the query's own owner.
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    // The rules are UTF-8 literals with Chinese captions; another conversion would garble the
    // headings.
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(ARules));
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("查看/修改"));
    popRefresh = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    // The separator is added only when holders follow, so a menu without them doesn't end in a
    // stray line here.
    if (AHolders.size() > 0)
        PopupMenuRight->addSeparator();
    // The list-frame base puts the related-records menus in their places.
    for (const char* holder : AHolders)
        TJxcListFrameParts::AddMenuItem(PopupMenuRight, holder, QLatin1String(holder));
    // Table, key and double-click target are set before AfterConstruction, which closes the common
    // set-up. Double-clicking a row therefore leads to the same command as popModify.
    F_TableName = ATable;
    F_KeyFieldName = AKey;
    FDoubleClickTarget = popModify;
    AfterConstruction();
}

// Sets up the query's fields once: the table's own and the calculated ones through Define, then
// those a select joins in from another table. Returns false when that can't be done, and a load
// then stops before opening anything.
bool TJxcFrameSalesRecordGrid::DefineFields(const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc,
    const std::vector<TJoinedField>& AJoined)
{
    // Fields already there mean an earlier call succeeded. This lets the constructor and every
    // later load call EnsureFields freely without adding a field twice.
    if (FQuery->DataFieldCount() > 0)
        return true;
    // Fields are not defined on an open query. The check comes first, so Define doesn't run in
    // that case.
    if (FQuery->Active() || !TJxcListFrameParts::Define(*FQuery, ATable, ACalc))
        return false;
    for (const TJoinedField& f : AJoined)
        FQuery->AddField(QLatin1String(f.Name), f.Type, f.Size);
    // Matters when the constructor's attempt failed and a later load succeeds: the grid already
    // exists by then and needs its columns made from the new fields.
    if (Grid1)
        RebuildGridColumns();
    return true;
}

// The path shared by all the loaders. It returns false if the fields can't be defined or the load
// fails to open; Open isn't tried without fields.
bool TJxcFrameSalesRecordGrid::LoadRecords(const TJxcListLoad& ALoad)
{
    // Done before the new load opens, so the previous load's condition and column colour don't
    // carry over to it.
    ClearLastWhereAndTextColor();
    if (!EnsureFields() || !ALoad.Open(AnyDB(), *FQuery))
        return false;
    // Leaves the last row of the result current, not the first.
    FQuery->Last();
    return true;
}

// Runs the grid's own dialog on the current row, from the menu or a button. The rows are reread
// only if ShowForModify returns true; with no rows, no valid key or a cancelled dialog nothing is
// reloaded.
bool TJxcFrameSalesRecordGrid::Sub_ModifyRecord()
{
    if (Check_IsNoRecords())
        return false;
    // Kept in a local because the reload replaces the rows; afterwards this id is what finds the
    // edited row again.
    const int id = CurrentKeyID();
    if (id <= 0 || !ShowForModify(id))
        return false;
    ReopenDataSet_LocateNew(id);
    return true;
}

// --- stock-outs ---

TJxcFrameSalesStockOutGrid::TJxcFrameSalesStockOutGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    // The condition 1=2 is never true, so this statement can name the columns but returns no rows.
    // The real select comes with the first load.
    FQuery->SetSQL(QStringLiteral("select * from t_Jxc_Stock_Out where 1=2"));
    // A virtual call in a constructor reaches this class's version, not that of a class derived
    // from it. It comes before Build so the columns have fields to refer to.
    EnsureFields();
    Build("JxcFrameSalesStockOutGrid", QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("OutID"),
        d_grids::StockOutRules, {"popHolder_All"});
    // The footer adds up the quantity column by name, so the name must match the one in
    // StockOutRules.
    TDBGridEhHelper::SetFooterSum_Number(Grid1, QStringLiteral("OutGoodsQty"), QStringLiteral("0.######"));
    btnPrintStockOut = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnPrintStockOut", QStringLiteral("打印出库单"));
    connect(btnPrintStockOut, &QToolButton::clicked, this, [this] { Sub_PrintStockOut(); });
    // The caption is a function rather than a fixed text because it names the order of the current
    // row. The dialog's result decides whether the list is refreshed.
    popSales = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popSales", *FQuery,
        [this] {
            return QStringLiteral("查看/修改销售单 <销售单号：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_SalesIDString"))));
        },
        [this] {
            if (TJxcDlgSales_UI::Show_ForModify(this, CurrentIntegerOf(QStringLiteral("SalesID")), 0))
                RefreshAllRecords_Silent();
        });
    // Beside the stock-out's own review.
    PopupMenuRight->removeAction(popSales);
    // removeAction takes the item off the menu without deleting it, so the same pointer can go
    // back in. Put before popRefresh, it lands directly after popModify, given the order in which
    // Build adds the two.
    PopupMenuRight->insertAction(popRefresh, popSales);
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部出库记录"));
    connect(popAllRecords, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_AllRecords_SalesStockOut(this); });
}

// Prints the current stock-out by its id. An empty list or a row without a positive id returns
// false before the print screen is reached.
bool TJxcFrameSalesStockOutGrid::Sub_PrintStockOut()
{
    if (Check_IsNoRecords() || CurrentOutID() <= 0)
        return false;
    return TJxcOrderPrint::Show(this, rkSalesStockOut, CurrentOutID());
}

bool TJxcFrameSalesStockOutGrid::EnsureFields()
{
    return DefineFields(QStringLiteral("t_Jxc_Stock_Out"), d_grids::StockOutCalc);
}

// Fills this list's derived columns for one row. The helpers of TJxcDataSet write the creation
// time and customer name; the rest is set here.
void TJxcFrameSalesStockOutGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcStockOutDataSet::Calc_StockOutIDString(ADataSet);
    TJxcDataSet::Calc_FriendName(ADataSet);
    // The stock-out row carries the order's id but not its creation date, so the number comes from
    // the lookup by id alone. The sales-line and invoice grids join the date in and build the
    // number directly.
    const int salesID = ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger();
    ADataSet.FieldByName(QStringLiteral("Calc_SalesIDString"))
        .SetAsString(TJxcCachingSalesID::MakeSalesIDString(salesID));
    // The stored count: the first stock-out of an order is 1.
    ADataSet.FieldByName(QStringLiteral("Calc_OutTimes"))
        .SetAsInteger(ADataSet.FieldByName(QStringLiteral("OutTimes")).AsInteger());
}

bool TJxcFrameSalesStockOutGrid::ShowForModify(int AKeyID)
{
    return TJxcDlgSalesStockOut_UI::Show_ForModify(this, AKeyID);
}

// This loader and the two below only choose the rows. Clearing, opening and placing the cursor are
// left to the base LoadRecords.
bool TJxcFrameSalesStockOutGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesRecordLoads::StockOut_All());
}

bool TJxcFrameSalesStockOutGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOut_ByFriendID(AFriendID));
}

bool TJxcFrameSalesStockOutGrid::LoadRecords_BySalesID(int ASalesID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOut_BySalesID(ASalesID));
}

// --- stock-out lines ---

TJxcFrameSalesStockOutDetailGrid::TJxcFrameSalesStockOutDetailGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    // The two tables have no join condition here, which does no harm: 1=2 rules out every pair of
    // rows. B's date and customer are named one by one because the calculated columns need them
    // beside the line's own fields.
    FQuery->SetSQL(QStringLiteral("select B.BusinessDateTime, B.FriendID, C.* from t_Jxc_Stock_Out B, "
                                  "t_Jxc_Stock_Change C where 1=2"));
    EnsureFields();
    Build("JxcFrameSalesStockOutDetailGrid", QStringLiteral("t_Jxc_Stock_Change"), QStringLiteral("ChangeID"),
        d_grids::StockOutDetailRules);
    TDBGridEhHelper::SetFooterSum_Number(Grid1, QStringLiteral("OutQty"), QStringLiteral("0.######"));
    popModify->setText(QStringLiteral("修改"));
    btnStockOutBatch = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnStockOutBatch", QStringLiteral("销售出库"));
    // The batch dialog isn't tied to the current row, so it opens on an empty list too. The list
    // is refreshed only when the dialog reports a change.
    connect(btnStockOutBatch, &QToolButton::clicked, this, [this] {
        if (TJxcDlgSalesStockOut_Batch_UI::Show(this))
            RefreshAllRecords_Silent();
    });
    using UI = TJxcDlgBusinessRecords_UI;
    // This helper and the next are locals of the constructor. The menu lambdas below capture them
    // by value, as a reference would dangle once the constructor returns.
    auto salesNo
        = [this] { return TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_SalesIDString"))); };
    auto field = [this](const char* AName) { return CurrentIntegerOf(QLatin1String(AName)); };
    popSales = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popSales", *FQuery,
        [salesNo] { return QStringLiteral("查看销售单 <销售单号：%1>").arg(salesNo()); },
        [this, field] {
            // The order is opened through the hook and lands on the line this stock-out belongs
            // to, hence both ids. The list is reread only if the screen returns true, since an
            // edited order can alter what the rows show.
            const auto& open = JxcSalesGridHooks().ShowForModifyAtLine;
            if (open && open(this, field("SalesID"), field("SalesDetailID")))
                RefreshAllRecords_Silent();
        });
    // The record items here differ in the field they read from the current row: FriendID, SalesID,
    // SalesDetailID or GoodsID. Each opens the records screen narrowed to that value, and its
    // caption shows the matching name or number.
    popFriendRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popFriendRecords", *FQuery,
        [this] {
            return QStringLiteral("查看出库记录 <客户名称：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentFriendName()));
        },
        [this, field] { UI::Show_FriendID_SalesStockOutDetail(this, field("FriendID")); });
    popSalesRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popSalesRecords", *FQuery,
        [salesNo] { return QStringLiteral("查看出库记录 <销售单号：%1>").arg(salesNo()); },
        [this, field] { UI::Show_SalesID_SalesStockOutDetail(this, field("SalesID")); });
    popLineRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popLineRecords", *FQuery,
        [this, salesNo] {
            // The two texts go into one arg call, which fills both places in a single pass. With
            // chained calls, a goods name or number containing something like %2 could itself be
            // replaced.
            return QStringLiteral("查看出库记录 <销售单号：%1，商品名称：%2>")
                .arg(salesNo(), TJxcListFrameParts::OrNone(CurrentGoodsName()));
        },
        [this, field] { UI::Show_SalesDetailID_SalesStockOutDetail(this, field("SalesDetailID")); });
    popLineRecords->setVisible(false);
    popGoodsRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popGoodsRecords", *FQuery,
        [this] {
            return QStringLiteral("查看出库记录 <商品名称：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentGoodsName()));
        },
        [this, field] { UI::Show_GoodsID_SalesStockOutDetail(this, field("GoodsID")); });
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部出库记录"));
    connect(
        popAllRecords, &QAction::triggered, this, [this] { UI::Show_AllRecords_SalesStockOutDetail(this); });
}

TJxcFrameStockOutDetail_ForSalesDetail::TJxcFrameStockOutDetail_ForSalesDetail(QWidget* AParent)
    : TJxcFrameSalesStockOutDetailGrid(AParent)
{
    // The base constructor has already named the frame through Build, so the name of its own must
    // be set after it.
    setObjectName(QStringLiteral("JxcFrameStockOutDetail_ForSalesDetail"));
    AdjustFields_Show_Hide_ReOrder();
}

void TJxcFrameStockOutDetail_ForSalesDetail::AdjustFields_Show_Hide_ReOrder()
{
    ReOrderFields_ByText(QStringLiteral("/Calc_SalesIDString,GoodsNo...GoodsSpec5"));
    ReOrderFields_ByText(QStringLiteral("Calc_FriendName,Calc_CreationDateTime"));
}

bool TJxcFrameSalesStockOutDetailGrid::EnsureFields()
{
    // The stock-out's date and customer the select joins in.
    return DefineFields(QStringLiteral("t_Jxc_Stock_Change"), d_grids::StockOutDetailCalc,
        {{"BusinessDateTime", ftDateTime, 0}, {"FriendID", ftInteger, 0}});
}

// The order number comes from the lookup by SalesID. The time shown prefers the stock-out's
// business date: with a business date of 0 the line's creation time is shown, and any value up to
// and including 3 counts as no date.
void TJxcFrameSalesStockOutDetailGrid::CalcFields(TDataSet& ADataSet)
{
    ADataSet.FieldByName(QStringLiteral("Calc_SalesIDString"))
        .SetAsString(TJxcCachingSalesID::MakeSalesIDString(
            ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger()));
    TJxcDataSet::Calc_FriendName(ADataSet);
    // The stock-out's business date, else the line's creation.
    const TDateTime business = ADataSet.FieldByName(QStringLiteral("BusinessDateTime")).AsDateTime();
    ADataSet.FieldByName(QStringLiteral("Calc_BusinessDateTime"))
        .SetAsString(d_grids::Readable(
            business > 3 ? business : ADataSet.FieldByName(QStringLiteral("CreationDateTime")).AsDateTime()));
}

// The key is ChangeID, the stock change behind the row, so the dialog opens on a single line and
// not on the whole stock-out.
bool TJxcFrameSalesStockOutDetailGrid::ShowForModify(int AKeyID)
{
    return TJxcDlgSalesStockOutDetail_UI::Show_ByChangeID(this, AKeyID);
}

bool TJxcFrameSalesStockOutDetailGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesRecordLoads::StockOutDetail_All());
}

bool TJxcFrameSalesStockOutDetailGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOutDetail_ByFriendID(AFriendID));
}

bool TJxcFrameSalesStockOutDetailGrid::LoadRecords_BySalesID(int ASalesID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOutDetail_BySalesID(ASalesID));
}

bool TJxcFrameSalesStockOutDetailGrid::LoadRecords_BySalesDetailID(int ASalesDetailID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOutDetail_BySalesDetailID(ASalesDetailID));
}

bool TJxcFrameSalesStockOutDetailGrid::LoadRecords_ByGoodsID(int AGoodsID)
{
    return LoadRecords(TJxcSalesRecordLoads::StockOutDetail_ByGoodsID(AGoodsID));
}

// --- sales lines ---

TJxcFrameSalesDetailGrid::TJxcFrameSalesDetailGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    // Order columns come from A and line columns from B, and 1=2 keeps the result empty. Each A
    // column named here must also be in the joined list of EnsureFields, as the line table's
    // definition doesn't supply it.
    FQuery->SetSQL(QStringLiteral("select A.CreationDateTime, A.FriendID, A.FriendName, A.StockOutState, "
                                  "A.SalesMan, B.* from T_JXC_SALES A, T_JXC_SALES_DETAIL B where 1=2"));
    EnsureFields();
    Build("JxcFrameSalesDetailGrid", QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("DetailID"),
        d_grids::SalesDetailRules, {"popHolder_GoodsID", "popHolder_All"});
    // The quantity column sums the real quantities behind its texts.
    TDBGridEhHelper::SetFooterSumOfField_Number(
        Grid1, QStringLiteral("QtyStr"), QStringLiteral("Qty"), QStringLiteral("0.######"));
    // Both columns are plain numbers and can be summed directly, unlike the quantity text above.
    for (const QString& f : {QStringLiteral("StockOutQty"), QStringLiteral("Calc_StockOutBalance")})
        TDBGridEhHelper::SetFooterSum_Number(Grid1, f, QStringLiteral("0.######"));
    TDBGridEhHelper::SetFooterSum_Money(Grid1, QStringLiteral("Money"), QStringLiteral("0.00"));
    SetColumnTextColor_Blue(QStringLiteral("Calc_StockOutStateString"));
    popModify->setText(QStringLiteral("修改"));
    // Searching narrows the loaded rows and works only for a list tied to one customer; see
    // Search.
    connect(btnSearchOK, &QPushButton::clicked, this, [this] { Search(cboKey->currentText()); });
    popAddRepeat
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAddRepeat", QStringLiteral("重复销售"));
    connect(popAddRepeat, &QAction::triggered, this, [this] { Sub_AddRepeat(); });
    popLineRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popLineRecords", *FQuery,
        [this] {
            return QStringLiteral("查看出库记录 <销售单：%1，商品名称：%2>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_SalesIDString"))),
                    TJxcListFrameParts::OrNone(CurrentGoodsName()));
        },
        [this] {
            // Build was given DetailID as the key, so CurrentKeyID is the sales line's id. The
            // refresh follows whatever happened in the records screen, because stock-outs may have
            // been changed there and this row shows the quantity delivered.
            TJxcDlgBusinessRecords_UI::Show_SalesDetailID_SalesStockOutDetail(this, CurrentKeyID());
            RefreshAllRecords_Silent();
        });
    popLineRecords->setVisible(false);
    SetHideDuplicates();
}

// Blanks values that repeat from one row to the next. An order with three lines in a row shows its
// number, date and customer on the first and leaves them blank on the other two.
void TJxcFrameSalesDetailGrid::SetHideDuplicates()
{
    for (const QString& f : {QStringLiteral("Calc_SalesIDString"), QStringLiteral("Calc_CreationDateTime"),
             QStringLiteral("FriendName")})
        TDBGridEhHelper::SetColumnHideDuplicates(Grid1, f, true);
}

// Starts a new order as a copy of the one the current line belongs to. Returns the id the copy
// screen gives back, or 0 when there is nothing to copy or nobody to do it.
int TJxcFrameSalesDetailGrid::Sub_AddRepeat()
{
    const auto& copy = JxcSalesGridHooks().ShowForCopy;
    // The hook is tested first, so without one the user gets no hint about an empty list. The id
    // is tested last, once it is known that there are rows.
    if (!copy || TJxcListFrameParts::IsEmptyWithHint(this, *FQuery) || CurrentSalesID() <= 0)
        return 0;
    Ui().ShowHintOver(this, QStringLiteral("正在读取旧的销售单..."), 1, 800);
    const int id = copy(this, CurrentSalesID());
    // Only a positive id means an order was made, and only then does the list react to a change.
    if (id > 0)
        DoAction_AfterModify();
    return id;
}

bool TJxcFrameSalesDetailGrid::EnsureFields()
{
    // The order's columns the select joins in.
    return DefineFields(QStringLiteral("t_Jxc_Sales_Detail"), d_grids::SalesDetailCalc,
        {{"CreationDateTime", ftDateTime, 0}, {"FriendID", ftInteger, 0}, {"FriendName", ftString, 100},
            {"StockOutState", ftInteger, 0}, {"SalesMan", ftString, 50}});
}

// Works out delivered against ordered for one line. With Qty 10 and StockOutQty 4 the balance is
// 6; with 12 delivered it is -2, since nothing here cuts it off at zero.
void TJxcFrameSalesDetailGrid::CalcFields(TDataSet& ADataSet)
{
    const double qty = ADataSet.FieldByName(QStringLiteral("Qty")).AsFloat();
    const double out = ADataSet.FieldByName(QStringLiteral("StockOutQty")).AsFloat();
    // Goes through TJxcDecimal because plain doubles leave traces: 0.3 - 0.1 gives
    // 0.19999999999999998, which would then show up as an odd balance.
    const double open = TJxcDecimal::Sub(qty, out);
    // The order's number needs its id and creation date together, so the date must be the joined
    // one from the order.
    ADataSet.FieldByName(QStringLiteral("Calc_SalesIDString"))
        .SetAsString(
            TJxcSalesUtils::MakeSalesIDString(ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger(),
                ADataSet.FieldByName(QStringLiteral("CreationDateTime")).AsDateTime()));
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutBalance")).SetAsFloat(open);
    // Delivered comes first, ordered second. Both are doubles, so swapped arguments would compile
    // and give the wrong state.
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutStateString"))
        .SetAsString(TNumberStateUtils::GetStockOutStateString(out, qty));
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutQty1")).SetAsFloat(qty);
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutQty2")).SetAsFloat(out);
    ADataSet.FieldByName(QStringLiteral("Calc_StockOutQty3")).SetAsFloat(open);
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
}

bool TJxcFrameSalesDetailGrid::ShowForModify(int ADetailID)
{
    // The order opens on the row's line.
    const auto& open = JxcSalesGridHooks().ShowForModifyAtLine;
    // The order id is read from the current row, so ADetailID has to belong to that same row.
    // Sub_ModifyRecord ensures this by taking the id from it just before. With no hook installed
    // the result is false and nothing is reloaded.
    return open && open(this, CurrentSalesID(), ADetailID);
}

// Adds the customer filter and red column of a sales-line load to the base LoadRecords. The
// loaders below all come through here, so FFriendID is kept in step with the rows shown.
bool TJxcFrameSalesDetailGrid::LoadRecords(const TJxcSalesDetailLoad& ALoad)
{
    // Read before anything else, so a load with KeepFilter set ends with the customer that applied
    // before it.
    const int keep = FFriendID;
    // Switches off the filter of an earlier search; left on, it would hide rows of the new load.
    FQuery->SetFiltered(false);
    // The class name is needed: an unqualified call would pick this same method again and recurse
    // without end.
    if (!TJxcFrameSalesRecordGrid::LoadRecords(ALoad))
        return false;
    FFriendID = ALoad.KeepFilter ? keep : ALoad.FilterFriendID;
    // Follows the base load because that one begins by clearing the text colour. An empty name
    // means the load marks no column.
    if (!ALoad.RedColumn.isEmpty())
        SetColumnTextColor_Red(ALoad.RedColumn);
    return true;
}

// Filters the rows already in the query and doesn't load anew. Without a customer id of at least 1
// from the last load it refuses and returns false, leaving the rows as they are.
bool TJxcFrameSalesDetailGrid::Search(const QString& AText)
{
    if (FFriendID < 1)
        return false;
    TJxcSalesDetailLoads::FilterBySearch(*FQuery, AText);
    return true;
}

// The loaders from here on differ only in the load they ask TJxcSalesDetailLoads for, and each
// returns false if it couldn't be opened.
bool TJxcFrameSalesDetailGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesDetailLoads::All());
}

bool TJxcFrameSalesDetailGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesDetailLoads::ByFriendID(AFriendID));
}

// The dates go in as SS, EE, while the sales order list takes EE, SS. A call copied from one grid
// to the other needs its dates turned round.
bool TJxcFrameSalesDetailGrid::LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesDetailLoads::ByFriendID_ByDateTime(AFriendID, SS, EE));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_ByFriendID_ByGoodsID_ByDateTime(
    int AFriendID, int AGoodsID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesDetailLoads::ByFriendID_ByGoodsID_ByDateTime(AFriendID, AGoodsID, SS, EE));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_ByFriendID_ByKey(int AFriendID, const QString& AKey)
{
    return LoadRecords(TJxcSalesDetailLoads::ByFriendID_ByKey(AFriendID, AKey));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_ByGoodsID(int AGoodsID)
{
    return LoadRecords(TJxcSalesDetailLoads::ByGoodsID(AGoodsID));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_ByGoodsID_BySalesDateTime(int AGoodsID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesDetailLoads::ByGoodsID_BySalesDateTime(AGoodsID, SS, EE));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_BySalesDateTime(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesDetailLoads::BySalesDateTime(SS, EE));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_BySalesID(int ASalesID)
{
    return LoadRecords(TJxcSalesDetailLoads::BySalesID(ASalesID));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_BySalesman(const QString& ASalesman)
{
    return LoadRecords(TJxcSalesDetailLoads::BySalesman(ASalesman));
}

bool TJxcFrameSalesDetailGrid::LoadRecords_BySalesman_ByDateTime(
    const QString& ASalesman, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesDetailLoads::BySalesman_ByDateTime(ASalesman, SS, EE));
}

// --- one stock-out line ---

TJxcDlgSalesStockOutDetail::TJxcDlgSalesStockOutDetail(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSalesStockOutDetail"));
    setWindowTitle(QStringLiteral("销售出库"));
    resize(520, 330);
    auto* body = new QWidget(this);
    auto* form = new QFormLayout(body);
    // Makes one captioned row and returns its edit. The body widget is the parent of each edit and
    // so deletes it.
    auto edit = [body, form](const QString& ACaption, bool AReadOnly) {
        auto* e = new QLineEdit(body);
        e->setReadOnly(AReadOnly);
        form->addRow(ACaption, e);
        return e;
    };
    EditSalesID = edit(QStringLiteral("销售单号"), true);
    EditFriendName = edit(QStringLiteral("客户名称"), true);
    EditGoods = edit(QStringLiteral("销售商品"), true);
    EditSalesQty = edit(QStringLiteral("销售数量"), true);
    EditOutQty = edit(QStringLiteral("出库数量"), true);
    EditCreationDateTime = edit(QStringLiteral("出库时间"), true);
    EditRemark = edit(QStringLiteral("出库备注"), false);
    // The limit comes from the class that saves the remark, so the user can't type more than the
    // stored size takes.
    TCustomEditHelper::SetMaxLength(*EditRemark, TJxcSalesStockOutReview::LineRemarkSize);
    TControlHelper::SetAlign(body, alClient);
}

// Loads the line and fills the edits. On failure it returns false with the dialog untouched, so no
// change id is set for a line that wasn't read.
bool TJxcDlgSalesStockOutDetail::Init_ByChangeID(int AChangeID)
{
    TJxcSalesStockOutReview::TStoredLine line;
    if (!TJxcSalesStockOutReview::LoadLine(AChangeID, line))
        return false;
    // CheckAndSave writes to this id, so it is set only once the line has been loaded.
    FModifyingChangeID = AChangeID;
    // Number and goods text are filled in by one arg call, so a percent sign and digit inside a
    // goods name stays as it is.
    setWindowTitle(
        QStringLiteral("销售出库 - 销售单：%1，商品名称：%2").arg(line.SalesIDString, line.GoodsText));
    EditSalesID->setText(line.SalesIDString);
    EditFriendName->setText(line.FriendName);
    EditGoods->setText(line.GoodsText);
    EditSalesQty->setText(TJxcDecimal::TextQty(line.SalesQty));
    EditOutQty->setText(TJxcDecimal::TextQty(line.OutQty));
    EditCreationDateTime->setText(d_grids::Readable(line.CreationDateTime));
    EditRemark->setText(line.Remark);
    EditRemark->setFocus();
    return true;
}

// Writes the remark alone; the quantities and the other texts are display only. If saving fails,
// the reason from SaveLineRemark is shown and the result is false.
bool TJxcDlgSalesStockOutDetail::CheckAndSave()
{
    QString error;
    if (TJxcSalesStockOutReview::SaveLineRemark(FModifyingChangeID, EditRemark->text(), &error))
        return true;
    TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), 16);
    return false;
}

// Returns true only if the dialog was accepted. A line that can't be loaded gives false without
// showing a dialog, so the grid treats it like a cancelled edit and doesn't reload.
bool TJxcDlgSalesStockOutDetail_UI::Show_ByChangeID(QWidget* AOwner, int AChangeID)
{
    TJxcDlgSalesStockOutDetail dlg(AOwner);
    if (!dlg.Init_ByChangeID(AChangeID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

// --- invoices ---

TJxcFrameSalesInvoiceGrid::TJxcFrameSalesInvoiceGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    // The order's creation date gets the name SalesDateTime because the invoice has a
    // CreationDateTime of its own, and CalcFields needs both. The joined list in EnsureFields uses
    // the same alias.
    FQuery->SetSQL(QStringLiteral("select A.CreationDateTime as SalesDateTime, B.* from t_JXC_Sales A, "
                                  "t_JXC_Sales_Invoice B where 1=2"));
    EnsureFields();
    Build("JxcFrameSalesInvoiceGrid", QStringLiteral("t_Jxc_Sales_Invoice"), QStringLiteral("InvoiceID"),
        d_grids::InvoiceRules, {"popHolder_All"});
    TDBGridEhHelper::SetFooterSum_Money(Grid1, QStringLiteral("InvoiceMoney"), QStringLiteral("0.00"));
    btnInvoiceBatch = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnInvoiceBatch", QStringLiteral("销售开票"));
    btnModify = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnModify", QStringLiteral("修改"));
    // Goes to the same method as popModify, so button, menu and double-click behave alike,
    // including the check for an empty list.
    connect(btnModify, &QToolButton::clicked, this, [this] { Sub_ModifyRecord(); });
    // An invoice is changed, not only viewed; offered when there is one.
    popModify->setText(QStringLiteral("修改"));
    // Worked out anew each time the menu opens, as rows may have come or gone since. Active is
    // tested before IsEmpty, so a query that isn't open is never asked for its rows.
    connect(PopupMenuRight, &QMenu::aboutToShow, popModify,
        [this] { popModify->setEnabled(FQuery->Active() && !FQuery->IsEmpty()); });
    connect(btnInvoiceBatch, &QToolButton::clicked, this, [this] {
        if (TJxcDlgSalesInvoice_Batch_UI::Show(this))
            RefreshAllRecords_Silent();
    });
    using UI = TJxcDlgBusinessRecords_UI;
    // The caption shows the customer's name, but the records are looked up by FriendID, so
    // customers with the same name aren't mixed.
    popFriendRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popFriendRecords", *FQuery,
        [this] {
            return QStringLiteral("查看开票记录 <客户名称：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentFriendName()));
        },
        [this] { UI::Show_FriendID_SalesInvoice(this, CurrentIntegerOf(QStringLiteral("FriendID"))); });
    popSalesRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popSalesRecords", *FQuery,
        [this] {
            return QStringLiteral("查看开票记录 <销售单号：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_SalesIDString"))));
        },
        [this] { UI::Show_SalesID_SalesInvoice(this, CurrentIntegerOf(QStringLiteral("SalesID"))); });
    popFriendRecords->setVisible(false);
    popSalesRecords->setVisible(false);
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部开票记录"));
    connect(popAllRecords, &QAction::triggered, this, [this] { UI::Show_AllRecords_SalesInvoice(this); });
}

bool TJxcFrameSalesInvoiceGrid::EnsureFields()
{
    // The order's creation date the select joins in.
    return DefineFields(
        QStringLiteral("t_Jxc_Sales_Invoice"), d_grids::InvoiceCalc, {{"SalesDateTime", ftDateTime, 0}});
}

// Two dates are in play. The invoice number is built from the invoice's id and its own creation
// date, the order number from SalesID and the joined SalesDateTime. Mixing them up would give
// numbers that match no document.
void TJxcFrameSalesInvoiceGrid::CalcFields(TDataSet& ADataSet)
{
    const int id = ADataSet.FieldByName(QStringLiteral("InvoiceID")).AsInteger();
    const TDateTime created = ADataSet.FieldByName(QStringLiteral("CreationDateTime")).AsDateTime();
    ADataSet.FieldByName(QStringLiteral("Calc_InvoiceIDString"))
        .SetAsString(TJxcSalesInvoiceUtils::MakeInvoiceIDString(id, created));
    ADataSet.FieldByName(QStringLiteral("Calc_SalesIDString"))
        .SetAsString(
            TJxcSalesUtils::MakeSalesIDString(ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger(),
                ADataSet.FieldByName(QStringLiteral("SalesDateTime")).AsDateTime()));
    TJxcDataSet::Calc_FriendName(ADataSet);
    // Set here directly, under this list's own spelling of the name. A creation value of zero or
    // less leaves the cell empty.
    ADataSet.FieldByName(QStringLiteral("Calc_CreationDatetime"))
        .SetAsString(
            created > 0 ? dtv::ToQDateTime(created).toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString());
}

// Returns false on cancel, so nothing is reread. After a saved edit DoAction_AfterModify runs here
// first, and then Sub_ModifyRecord reopens the rows and finds this invoice again.
bool TJxcFrameSalesInvoiceGrid::ShowForModify(int AKeyID)
{
    if (!TJxcDlgSalesInvoice_Single_UI::Show_ForModify(this, AKeyID))
        return false;
    DoAction_AfterModify();
    return true;
}

int TJxcFrameSalesInvoiceGrid::GetCurrentInvoiceID() const
{
    return CurrentInvoiceID();
}

// As in the other grids, these loaders only pick the load. The inherited LoadRecords clears the
// old state, opens the rows and moves to the last one.
bool TJxcFrameSalesInvoiceGrid::LoadRecords_All()
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_All());
}

// Takes the range as SS, EE, like the sales-line loaders.
bool TJxcFrameSalesInvoiceGrid::LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_ByCreationDateTime(SS, EE));
}

bool TJxcFrameSalesInvoiceGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_ByFriendID(AFriendID));
}

bool TJxcFrameSalesInvoiceGrid::LoadRecords_BySalesID(int ASalesID)
{
    return LoadRecords(TJxcSalesRecordLoads::Invoice_BySalesID(ASalesID));
}
