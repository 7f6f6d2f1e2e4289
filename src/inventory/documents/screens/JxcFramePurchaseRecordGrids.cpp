/*
 * Shows what followed from purchase orders in three lists: stock-in records, invoices and single
 * stock-in lines. The first two share TJxcFramePurchaseRecordGrid, which selects from one table,
 * orders by its key and ends on the last row; the third builds on the sales record grid and joins
 * in the order. Derived constructors first let the base set up query, fields and columns, then add
 * their menu commands. Those commands read keys from the current row when triggered, and the ones
 * that can change data reload the list when their dialog reports a change.
 */
#include "inventory/documents/screens/JxcFramePurchaseRecordGrids.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcListLoad.h"
#include "inventory/documents/model/JxcPurchaseList.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStock.h"
#include "utils/system/xClass.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFramePurchaseStockInGrid);
PP_REGISTER_CLASS(TJxcFramePurchaseInvoiceGrid);
PP_REGISTER_CLASS(TJxcFramePurchaseStockInDetailGrid);

namespace jxcframepurchaserecordgrids_detail {

// One rule per line: field, caption, width, alignment and an optional format. The quantity format
// shows up to six decimals and no trailing zeros, so 2.5 stays 2.5.
const char* const StockInRules = "Calc_StockInIDString,入库编号,20,left\n"
                                 "Calc_FriendName,供应商名称,20,left\n"
                                 "Calc_PurchaseIDString,采购单号,20,left\n"
                                 "InGoodsText,入库摘要,25,left\n"
                                 "InGoodsQty,入库数量,10,center,0.######\n"
                                 "BusinessDateTime,入库日期,12,center,YYYY-MM-DD\n"
                                 "CreatorEmployeeName,操作员,10,center\n"
                                 "CreationDateTime,操作时间,16,center,YYYY-MM-DD hh:nn\n"
                                 "RemarkForSelf,入库备注,20,left\n";

// CalcRow of the stock-in list fills all five. A field added here stays empty until CalcRow sets
// it.
const std::vector<TJxcCalcFieldDef> StockInCalc = {
    {"Calc_StockInIDString", ftString, 30},
    {"Calc_FriendName", ftString, 50},
    {"Calc_PurchaseIDString", ftString, 30},
    {"Calc_InTimes", ftInteger, 0},
    {"Calc_CreationDateTime", ftString, 30},
};

// The amount keeps at least two decimals and shows up to five: 100.5 appears as ￥100.50.
const char* const InvoiceRules = "Calc_InvoiceIDString,采购发票序号,20,left\n"
                                 "Calc_FriendName,供应商名称,20,left\n"
                                 "Calc_PurchaseIDString,采购单号,20,left\n"
                                 "InvoiceMoney,发票金额,12,right,￥0.00###\n"
                                 "BusinessDateTime,发票日期,12,center,yyyy-mm-dd\n"
                                 "CreatorEmployeeName,操作人,10,center\n"
                                 "Calc_CreationDateTime,操作时间,18,left\n"
                                 "Remark,备注,20,left\n";

const std::vector<TJxcCalcFieldDef> InvoiceCalc = {
    {"Calc_InvoiceIDString", ftString, 30},
    {"Calc_FriendName", ftString, 50},
    {"Calc_PurchaseIDString", ftString, 30},
    {"Calc_CreationDateTime", ftString, 30},
};

// The last two columns describe the order rather than the stock change, and are derived from
// columns the select joins in.
const char* const StockInDetailRules = "Calc_CreationDateTime,入库时间,18,left\n"
                                       "GoodsNo,货号,12,left\n"
                                       "BarCode,条码,14,left\n"
                                       "GoodsName,商品名称,25,left\n"
                                       "GoodsSpec1,规格,10,left\n"
                                       "GoodsSpec2,型号,10,left\n"
                                       "GoodsSpec3,品牌,10,left\n"
                                       "GoodsSpec4,尺码,8,left\n"
                                       "GoodsSpec5,颜色,8,left\n"
                                       "InQty,入库数量,10,center,0.######\n"
                                       "GoodsUnit,单位,6,center\n"
                                       "Remark,备注,20,left\n"
                                       "Calc_FriendName,供应商,20,left\n"
                                       "Calc_PurchaseIDString,采购单号,20,left\n";

const std::vector<TJxcCalcFieldDef> StockInDetailCalc = {
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_FriendName", ftString, 100},
    {"Calc_PurchaseIDString", ftString, 30},
};

} // namespace jxcframepurchaserecordgrids_detail

namespace precgrids_d = jxcframepurchaserecordgrids_detail;

// Takes all that differs between the tables as arguments. The right menu is created empty here and
// filled by the derived constructors, so the order of their calls is the order of the items.
TJxcFramePurchaseRecordGrid::TJxcFramePurchaseRecordGrid(const QString& ATable, const QString& AKeyField,
    const char* AColumnRules, const std::vector<TJxcCalcFieldDef>& ACalc, QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
    , FCalc(ACalc)
{
    FQuery->SetName(QStringLiteral("Query1"));
    // CalcRow is implemented by each derived list, so the shared query setup needs no knowledge of
    // their calculated columns.
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcRow(ADataSet); };
    // The design select: what an emptied list opens.
    FQuery->SetSQL(QStringLiteral("select * from %1 where 1=2").arg(ATable));
    // A failure is not reported here; EnsureFields tries again before the next load.
    TJxcListFrameParts::Define(*FQuery, ATable, FCalc);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(AColumnRules));
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    // Kept beyond the setup: EnsureFields and LoadWhere use the table name again, and the key
    // field also gives the sort order.
    F_TableName = ATable;
    F_KeyFieldName = AKeyField;
    AfterConstruction();
}

TJxcFramePurchaseRecordGrid::~TJxcFramePurchaseRecordGrid() = default;

// Adds a menu item that opens a dialog on the current row's key. AOpen has to return true when
// something was changed, as only then is the list reloaded. The item also becomes the double-click
// target, so with several calls the last one wins.
QAction* TJxcFramePurchaseRecordGrid::AddRowCommand(
    const char* AName, const QString& ACaption, std::function<bool(QWidget*, int)> AOpen)
{
    QAction* a = TJxcListFrameParts::AddMenuItem(PopupMenuRight, AName, ACaption);
    // AOpen is captured by value because the action outlives this call.
    connect(a, &QAction::triggered, this, [this, AOpen] {
        // On an empty list there is no key to pass, so the user gets a hint and the dialog stays
        // closed.
        if (TJxcListFrameParts::IsEmptyWithHint(this, *FQuery))
            return;
        if (AOpen(this, CurrentKeyID()))
            RefreshAllRecords_Silent();
    });
    FDoubleClickTarget = a;
    return a;
}

// Normally the fields are there since the constructor and nothing happens. After a failed
// definition they are defined now, and the columns are rebuilt to match them.
bool TJxcFramePurchaseRecordGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!TJxcListFrameParts::Define(*FQuery, F_TableName, FCalc))
        return false;
    RebuildGridColumns();
    return true;
}

// Puts the select together from its parts. For order 12 the stock-in list runs "select * from
// t_Jxc_Stock_In where PurchaseID=:PurchaseID order by InID" with 12 bound to the parameter. An
// empty AWhere selects the whole table, and an empty AParam binds nothing. A where text with a
// parameter needs its name in AParam too.
bool TJxcFramePurchaseRecordGrid::LoadWhere(
    const QString& AWhere, const QString& AParam, const QVariant& AValue)
{
    ClearLastWhereAndTextColor();
    if (!EnsureFields())
        return false;
    TJxcListLoad load;
    load.Select = QStringLiteral("select *");
    load.From = QStringLiteral("from %1").arg(F_TableName);
    if (!AWhere.isEmpty())
        load.Where << AWhere;
    // Added after the condition, as SQL requires. Ascending keys also mean that the last row, made
    // current below, is the one with the highest key.
    load.Where << QStringLiteral("order by %1").arg(F_KeyFieldName);
    if (!AParam.isEmpty())
        load.AddParam(AParam, AValue);
    if (!load.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFramePurchaseRecordGrid::LoadRecords_All()
{
    return LoadWhere(QString(), QString(), {});
}

bool TJxcFramePurchaseRecordGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadWhere(QStringLiteral("where FriendID=:FriendID"), QStringLiteral("FriendID"), AFriendID);
}

// Works for any table of this base that has a PurchaseID column; the value is bound and not
// written into the text.
bool TJxcFramePurchaseRecordGrid::LoadRecords_ByPurchaseID(int APurchaseID)
{
    return LoadWhere(
        QStringLiteral("where PurchaseID=:PurchaseID"), QStringLiteral("PurchaseID"), APurchaseID);
}

TJxcFramePurchaseStockInGrid::TJxcFramePurchaseStockInGrid(QWidget* AParent)
    : TJxcFramePurchaseRecordGrid(QStringLiteral("t_Jxc_Stock_In"), QStringLiteral("InID"),
        precgrids_d::StockInRules, precgrids_d::StockInCalc, AParent)
{
    setObjectName(QStringLiteral("JxcFramePurchaseStockInGrid"));
    // Opening, the empty-list check and the reload come from AddRowCommand; the dialog function
    // only has to take an owner and a key and return whether to reload.
    popModify = AddRowCommand(
        "popModify", QStringLiteral("查看/修改"), &TJxcDlgPurchaseStockIn_Single_UI::Show_ForReview);
    // Caption and action are both passed as functions, so each can read the row that is current
    // when it is called. OrNone covers a row without an order number.
    popPurchase = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popPurchase", *Query(),
        [this] {
            return QStringLiteral("查看/修改采购单 <采购单号：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_PurchaseIDString"))));
        },
        [this] {
            // The order is found by the row's PurchaseID, since CurrentKeyID would give the
            // stock-in record. The list is reloaded only if the dialog returns true.
            if (TJxcDlgPurchase_UI::Show_ForModify(this, CurrentIntegerOf(QStringLiteral("PurchaseID")), 0))
                RefreshAllRecords_Silent();
        });
    // The way to the lines each receipt brought in.
    popLines = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popLines", *Query(),
        [this] {
            return QStringLiteral("查看入库明细 <采购单号：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_PurchaseIDString"))));
        },
        [this] {
            // Asks by order, so the lines of all stock-in records of that order are shown, not
            // just those of the current one.
            TJxcDlgBusinessRecords_UI::Show_PurchaseID_StockInDetail(
                this, CurrentIntegerOf(QStringLiteral("PurchaseID")));
        });
    // Needs no row, so it is a plain menu item and works on an empty list as well.
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部采购入库记录"));
    connect(popAllRecords, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_AllRecords_PurchaseStockIn(this); });
}

void TJxcFramePurchaseStockInGrid::CalcRow(TDataSet& ADataSet)
{
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    // The select reads the stock-in table alone, without the order's creation time that goes into
    // an order number. The number is therefore obtained through TJxcCachingPurchaseID and not
    // built from the row.
    TJxcCachingPurchaseID::Calc_PurchaseIDString(ADataSet);
    TJxcStockInDataSet::Calc_StockInIDString(ADataSet);
    TJxcStockInDataSet::Calc_InTimes(ADataSet);
    TJxcDataSet::Calc_FriendName(ADataSet);
}

TJxcFramePurchaseInvoiceGrid::TJxcFramePurchaseInvoiceGrid(QWidget* AParent)
    : TJxcFramePurchaseRecordGrid(QStringLiteral("t_Jxc_Purchase_Invoice"), QStringLiteral("InvoiceID"),
        precgrids_d::InvoiceRules, precgrids_d::InvoiceCalc, AParent)
{
    setObjectName(QStringLiteral("JxcFramePurchaseInvoiceGrid"));
    popModify = AddRowCommand(
        "popModify", QStringLiteral("修改"), &TJxcDlgPurchaseInvoice_Single_UI::Show_ForModify);
    // Offered when there is an invoice to change.
    connect(PopupMenuRight, &QMenu::aboutToShow, popModify,
        [this] { popModify->setEnabled(Query()->Active() && !Query()->IsEmpty()); });
    btnExecInvoice = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnExecInvoice", QStringLiteral("采购发票"));
    connect(btnExecInvoice, &QToolButton::clicked, this, [this] {
        // The batch dialog works without a current row, so there is no empty-list check before it.
        if (TJxcDlgPurchaseInvoice_Batch_UI::Show(this))
            RefreshAllRecords_Silent();
    });
    btnModify = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnModify", QStringLiteral("修改"));
    // Goes through the menu action, so the button shares its empty-list hint and its reload.
    connect(btnModify, &QToolButton::clicked, popModify, &QAction::trigger);
    using UI = TJxcDlgBusinessRecords_UI;
    popPurchaseRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popPurchaseRecords", *Query(),
        [this] {
            return QStringLiteral("查看采购发票 <采购单号：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_PurchaseIDString"))));
        },
        [this] {
            UI::Show_PurchaseID_PurchaseInvoice(this, CurrentIntegerOf(QStringLiteral("PurchaseID")));
        });
    popFriendRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popFriendRecords", *Query(),
        [this] {
            // The same kind of command as the one before, but by supplier: the caption shows the
            // name and the call passes the row's FriendID.
            return QStringLiteral("查看采购发票 <供应商：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentFriendName()));
        },
        [this] { UI::Show_FriendID_PurchaseInvoice(this, CurrentIntegerOf(QStringLiteral("FriendID"))); });
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部采购发票"));
    connect(popAllRecords, &QAction::triggered, this, [this] { UI::Show_AllRecords_PurchaseInvoice(this); });
}

// Builds its own load because LoadWhere binds at most one parameter. The range includes SS and
// excludes EE: from Monday 00:00 to Tuesday 00:00 it holds all of Monday, and an invoice made
// exactly at Tuesday 00:00 belongs to the next range. Adjoining ranges thus neither overlap nor
// leave a gap.
bool TJxcFramePurchaseInvoiceGrid::LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE)
{
    ClearLastWhereAndTextColor();
    TJxcListLoad load;
    load.Select = QStringLiteral("select *");
    load.From = QStringLiteral("from T_JXC_Purchase_INVOICE");
    load.Where = {QStringLiteral("where CreationDateTime>=:SS and CreationDateTime<:EE"),
        QStringLiteral("order by InvoiceID")};
    // Wrapped in TVarDateTime so that the variant carries a date and time type of its own.
    load.AddParam(QStringLiteral("SS"), QVariant::fromValue(TVarDateTime(SS)));
    load.AddParam(QStringLiteral("EE"), QVariant::fromValue(TVarDateTime(EE)));
    if (!load.Open(AnyDB(), *Query()))
        return false;
    Query()->Last();
    return true;
}

void TJxcFramePurchaseInvoiceGrid::CalcRow(TDataSet& ADataSet)
{
    // As in the stock-in list, the order number is not derived from the invoice row, which is
    // selected without its order.
    TJxcCachingPurchaseID::Calc_PurchaseIDString(ADataSet);
    TJxcPurchaseInvoiceDataSet::Calc_InvoiceIDString(ADataSet);
    TJxcDataSet::Calc_FriendName(ADataSet);
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
}

// --- stock-in lines ---

TJxcFramePurchaseStockInDetailGrid::TJxcFramePurchaseStockInDetailGrid(QWidget* AParent)
    : TJxcFrameSalesRecordGrid(AParent)
{
    // The order's creation time gets a name of its own, so it stays apart from the
    // CreationDateTime of the stock change. No row is wanted here, so the two tables need no join
    // condition.
    FQuery->SetSQL(QStringLiteral("select A.FriendID, A.CreationDateTime PurchaseCreationDateTime, C.* "
                                  "from t_Jxc_Purchase A,t_Jxc_Stock_Change C where 1=2"));
    // Called from this constructor because a call in the base constructor would not reach this
    // class's version. The fields exist before Build sets up the columns.
    EnsureFields();
    Build("JxcFramePurchaseStockInDetailGrid", QStringLiteral("t_Jxc_Stock_Change"),
        QStringLiteral("ChangeID"), precgrids_d::StockInDetailRules);
    // A ledger row is not changed here.
    popModify->setVisible(false);
    // Without this a double click could still run the hidden edit command.
    FDoubleClickTarget = nullptr;
    // The footer adds up the quantities of the listed rows: 5 and 2.5 give 7.5.
    TDBGridEhHelper::SetFooterSum_Number(Grid1, QStringLiteral("InQty"), QStringLiteral("0.######"));
    using UI = TJxcDlgBusinessRecords_UI;
    popFriendRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popFriendRecords", *FQuery,
        [this] {
            return QStringLiteral("查看入库记录 <供 应 商：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentFriendName()));
        },
        [this] {
            UI::Show_FriendID_PurchaseStockInDetail(this, CurrentIntegerOf(QStringLiteral("FriendID")));
        });
    popPurchaseRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popPurchaseRecords", *FQuery,
        [this] {
            return QStringLiteral("查看入库记录 <采购单号：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentTextOf(QStringLiteral("Calc_PurchaseIDString"))));
        },
        [this] { UI::Show_PurchaseID_StockInDetail(this, CurrentIntegerOf(QStringLiteral("PurchaseID"))); });
    // The three commands above and here narrow the same records by supplier, order or goods, each
    // with the matching key of the current row.
    popGoodsRecords = TJxcListFrameParts::AddRecordsItem(
        PopupMenuRight, "popGoodsRecords", *FQuery,
        [this] {
            return QStringLiteral("查看入库记录 <商品名称：%1>")
                .arg(TJxcListFrameParts::OrNone(CurrentGoodsName()));
        },
        [this] {
            UI::Show_GoodsID_PurchaseStockInDetail(this, CurrentIntegerOf(QStringLiteral("GoodsID")));
        });
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部入库记录"));
    connect(popAllRecords, &QAction::triggered, this,
        [this] { UI::Show_AllRecords_PurchaseStockInDetail(this); });
}

bool TJxcFramePurchaseStockInDetailGrid::EnsureFields()
{
    // The order's supplier and creation the select joins in.
    return DefineFields(QStringLiteral("t_Jxc_Stock_Change"), precgrids_d::StockInDetailCalc,
        {{"FriendID", ftInteger, 0}, {"PurchaseCreationDateTime", ftDateTime, 0}});
}

void TJxcFramePurchaseStockInDetailGrid::CalcFields(TDataSet& ADataSet)
{
    // Here the order number can be built from the row itself: PurchaseID comes with the stock
    // change and the creation time with the joined order. Using the row's own CreationDateTime
    // instead would put the time of the stock-in into the number.
    ADataSet.FieldByName(QStringLiteral("Calc_PurchaseIDString"))
        .SetAsString(TJxcPurchaseUtils::MakePurchaseIDString(
            ADataSet.FieldByName(QStringLiteral("PurchaseID")).AsInteger(),
            ADataSet.FieldByName(QStringLiteral("PurchaseCreationDateTime")).AsDateTime()));
    TJxcDataSet::Calc_FriendName(ADataSet);
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
}

bool TJxcFramePurchaseStockInDetailGrid::LoadRecords_All()
{
    // The selects of TJxcStockInDetailLoads must bring the order's FriendID and
    // PurchaseCreationDateTime along, because EnsureFields defines both and CalcFields reads the
    // creation time by that name.
    return LoadRecords(TJxcStockInDetailLoads::All());
}

bool TJxcFramePurchaseStockInDetailGrid::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcStockInDetailLoads::ByFriendID(AFriendID));
}

bool TJxcFramePurchaseStockInDetailGrid::LoadRecords_ByPurchaseID(int APurchaseID)
{
    // Lists the single lines received for one order, while the load of the same name in the
    // stock-in list gives one row per stock-in record.
    return LoadRecords(TJxcStockInDetailLoads::ByPurchaseID(APurchaseID));
}

bool TJxcFramePurchaseStockInDetailGrid::LoadRecords_ByGoodsID(int AGoodsID)
{
    return LoadRecords(TJxcStockInDetailLoads::ByGoodsID(AGoodsID));
}
