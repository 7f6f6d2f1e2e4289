/*
 * Builds two database-backed grids: the list of production orders and the material lines of one
 * order. Each constructor joins a query, a model, column rules, menus and buttons, then lets the
 * base class finish through AfterConstruction. The order list's loaders all go through the private
 * LoadRecords, and its commands take the current row's id, run a dialog or a transaction, then
 * refresh or relocate the row. Beginning and finishing production share RunProductionStep, which
 * judges the stored order, not the grid row. The line grid keeps the shown order in FProductionID,
 * so that a reorder can reload the same lines.
 */
#include "inventory/stock_reports/screens/JxcFrameProductionGrid.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIndustry.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/stock_reports/model/JxcProductionEdit.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "inventory/stock_reports/screens/JxcProductionPartList.h"
#include "ui/SmallDialogs.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFrameProductionGrid);
PP_REGISTER_CLASS(TJxcFrameProductionDetailGrid);

namespace jxcframeproductiongrid_detail {

// One column per line: field, caption, width, alignment and, where needed, a display format. A
// Calc_ name must also stand in OrderCalcFields. Calc_Checked has no line here because it is only
// the picker's tick mark.
const char* const OrderColumns = "Calc_ProductionIDString,生产单编号,20,left\n"
                                 "GoodsNo,货号,15,left\n"
                                 "BarCode,条码,15,left\n"
                                 "GoodsName,产品名称,25,left\n"
                                 "GoodsSpec1,规格,15,center\n"
                                 "GoodsSpec2,型号,15,center\n"
                                 "GoodsSpec3,品牌,15,center\n"
                                 "GoodsSpec4,尺码,15,center\n"
                                 "GoodsSpec5,颜色,15,center\n"
                                 "ProductionQty,生产数量,10,center\n"
                                 "GoodsUnit,单位,4,center\n"
                                 "RequiredMaterialText,所需物料清单,30,left\n"
                                 "TotalMaterialMoney,物料成本,14,right,0.00\n"
                                 "OtherCost,其它成本,14,right,0.00\n"
                                 "Calc_TotalCost,合计成本,14,right,0.00\n"
                                 "Calc_AvgCost,平均成本,13,right,0.00\n"
                                 "Calc_ProductionStateString,生产状态,14,left\n"
                                 "CreationDateTime,生产单创建时间,18,center,YYYY-MM-DD\n"
                                 "Calc_BeginProductionDateTime,开始生产时间,12,center\n"
                                 "Calc_FinishProductionDateTime,完成生产时间,12,center\n"
                                 "ForeignOrderNo,外来订单编号,20,center\n"
                                 "Remark,备注,20,left\n"
                                 "CreatorEmployeeName,操作员,10,center\n";

// The format 0.###### drops trailing zeros, so 2.500000 reads 2.5. The format 0.00### keeps two
// decimals and allows up to five, so a price of 3.5 reads 3.50 and 3.14159 is shown in full.
const char* const DetailColumns = "GoodsNo,货号,15,left\n"
                                  "BarCode,条码,15,left\n"
                                  "GoodsName,物料名称,25,left\n"
                                  "GoodsSpec1,规格,15,center\n"
                                  "GoodsSpec2,型号,15,center\n"
                                  "GoodsSpec3,品牌,15,center\n"
                                  "GoodsSpec4,尺码,15,center\n"
                                  "GoodsSpec5,颜色,15,center\n"
                                  "GoodsUnit,单位,5,center\n"
                                  "RequiredQty,数量,10,center,0.######\n"
                                  "CostPrice,单价,10,right,0.00###\n"
                                  "Calc_RequiredMoney,金额,10,right,0.00###\n"
                                  "Remark,备注,25,left\n"
                                  "MaterialQty,物料数量,10,center,0.######\n"
                                  "Calc_MaterialMoney,物料金额,10,right,0.00\n"
                                  "Calc_CurrentGoodsBalance,当前库存,13,center,0.######\n"
                                  "Calc_CurrentGoodsState,缺货提示,25,left\n";

// Name, type and size of the fields that the table itself does not have. The size is the text
// length for strings and the decimal scale for BCD amounts. Calc_Checked holds the user's tick and
// is the only one here that OnCalcFields does not compute.
const std::vector<TJxcCalcFieldDef> OrderCalcFields = {{"Calc_Checked", ftBoolean, 0},
    {"Calc_ProductionIDString", ftString, 30}, {"Calc_ProductionStateString", ftString, 30},
    {"Calc_BeginProductionDateTime", ftString, 20}, {"Calc_FinishProductionDateTime", ftString, 20},
    {"Calc_TotalCost", ftBCD, TJxcDecimal::Scale}, {"Calc_AvgCost", ftBCD, TJxcDecimal::Scale}};

// Amounts are BCD at the common decimal scale, while the stock balance is a plain float. Each name
// must match the one used in DetailColumns, or that column finds no field.
const std::vector<TJxcCalcFieldDef> DetailCalcFields
    = {{"Calc_RequiredMoney", ftBCD, TJxcDecimal::Scale}, {"Calc_MaterialMoney", ftBCD, TJxcDecimal::Scale},
        {"Calc_CurrentGoodsBalance", ftFloat, 0}, {"Calc_CurrentGoodsState", ftString, 100}};

// Makes the column's footer show the sum of its values. A field that has no column is skipped, so
// callers need not check first. The grid must still be given a footer row and an active sum list,
// which the constructors do after these calls.
void Footer(TDBGridEh* AGrid, const char* AField, const char* AFormat)
{
    if (TColumnEh* c = AGrid->FieldColumn(QLatin1String(AField))) {
        c->Footer.ValueType = fvtSum;
        c->Footer.DisplayFormat = QLatin1String(AFormat);
    }
}

void Hint(QWidget* AOwner, const QString& AText, int AIcon = 48)
{
    Ui().ShowHintOver(AOwner, AText, AIcon, TProcedure::HintMilliseconds);
}

// A button that drops its menu down below itself.
void DropDown(QToolButton* AButton, QMenu* AMenu, TBaseFrameDataGrid* AFrame)
{
    // AFrame is the context object, so the connection ends with the frame and the lambda cannot
    // run on a destroyed one. PopupMenuRightPopup gets the menu before it opens, so what it
    // prepares is in place when the user sees it. The point (0, height) is the button's lower left
    // corner.
    QObject::connect(AButton, &QToolButton::clicked, AFrame, [AButton, AMenu, AFrame] {
        AFrame->PopupMenuRightPopup(AMenu);
        AMenu->popup(AButton->mapToGlobal(QPoint(0, AButton->height())));
    });
}

// The goods of a row changed in its dialog: the row's snapshot follows, or
// the user is told that the row still shows the goods as they were.
void FollowGoods(QWidget* AOwner, bool AMaterial, int AKey, int AGoodsID)
{
    // AMaterial says what AKey is: a DetailID when true, a ProductionID when false. The goods
    // record is already saved by now, so a failure here is reported but takes nothing back.
    QString error;
    if (!TJxcProductionEdit::StoreGoodsSnapshot(AMaterial, AKey, AGoodsID, error))
        TProcedure::MsgBox(AOwner,
            QStringLiteral("商品资料已保存，但生产单中的商品资料没有更新：\n%1").arg(error),
            QStringLiteral("保存失败"), MsgFlags::IconStop);
}

} // namespace jxcframeproductiongrid_detail

namespace d_pgrid = jxcframeproductiongrid_detail;

// --- the order list ---

TJxcFrameProductionGrid::TJxcFrameProductionGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameProductionGrid"));
    FQuery->SetName(QStringLiteral("QueryMain"));
    // The condition 1=2 matches no row, so this statement can only give an empty result until a
    // load puts its own query in place.
    FQuery->SetSQL(QStringLiteral("select * from T_JXC_PRODUCTION\r\nwhere 1=2"));
    // Fills the computed columns of a row. It leaves out Calc_Checked, because recomputing it here
    // would overwrite the ticks made in the picker.
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) {
        TJxcProductionDataSet::Calc_ProductionIDString(ADataSet);
        TJxcProductionDataSet::Calc_ProductionStateString(ADataSet, false);
        TJxcProductionDataSet::Calc_BeginProductionDateTime(ADataSet);
        TJxcProductionDataSet::Calc_FinishProductionDateTime(ADataSet);
        TJxcProductionDataSet::Calc_TotalCost(ADataSet);
        TJxcProductionDataSet::Calc_AvgCost(ADataSet);
    };
    // The result is dropped on purpose of continuing: without a connection the query simply stays
    // without data fields, and LoadRecords defines them at the first load.
    TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Production"), d_pgrid::OrderCalcFields);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    // The rules are narrow literals with Chinese captions, so they have to be decoded as UTF-8.
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(d_pgrid::OrderColumns));

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    auto item = [](QMenu* AMenu, const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::AddMenuItem(AMenu, AName, ACaption);
    };
    // A leading slash in a caption marks the actions that work on the current row. Adding,
    // refreshing and the merged material list need no current row and carry no slash. New items
    // should keep to this.
    popAdd = item(PopupMenuRight, "popAdd", QStringLiteral("添加生产单"));
    popDuplicate = item(PopupMenuRight, "popDuplicate", QStringLiteral("/复制生产单"));
    popModify = item(PopupMenuRight, "popModify", QStringLiteral("/修改"));
    popDelete = item(PopupMenuRight, "popDelete", QStringLiteral("/删除"));
    PopupMenuRight->addSeparator();
    popGoodsInfo = item(PopupMenuRight, "popGoodsInfo", QStringLiteral("/查看商品信息 <商品：GoodsName>"));
    popMaterialOut = item(
        PopupMenuRight, "popMaterialOut", QStringLiteral("/查看物料出库记录 <生产单：ProductionIDString>"));
    popProductIn = item(
        PopupMenuRight, "popProductIn", QStringLiteral("/查看成品入库记录 <生产单：ProductionIDString>"));
    popOrderRecords = item(
        PopupMenuRight, "popOrderRecords", QStringLiteral("/查看关联数据 <生产单：ProductionIDString>"));
    PopupMenuRight->addSeparator();
    popGoodsProduction
        = item(PopupMenuRight, "popGoodsProduction", QStringLiteral("/查看生产记录 <商品：GoodsName>"));
    popGoodsRecords
        = item(PopupMenuRight, "popGoodsRecords", QStringLiteral("/查看关联数据 <商品：GoodsName>"));
    PopupMenuRight->addSeparator();
    popRefresh = item(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));

    PopupMenuPartList = new QMenu(this);
    PopupMenuPartList->setObjectName(QStringLiteral("PopupMenuPartList"));
    popPartList
        = item(PopupMenuPartList, "popPartList", QStringLiteral("/生成物料清单 <ProductionIDString>"));
    popPartListMerged
        = item(PopupMenuPartList, "popPartListMerged", QStringLiteral("生成物料清单(多个生产单合并)"));
    PopupMenuBegin = new QMenu(this);
    PopupMenuBegin->setObjectName(QStringLiteral("PopupMenuBegin"));
    popBegin = item(PopupMenuBegin, "popBegin", QStringLiteral("/开始生产 -> 物料出库 <ProductionIDString>"));
    PopupMenuFinish = new QMenu(this);
    PopupMenuFinish->setObjectName(QStringLiteral("PopupMenuFinish"));
    popFinish
        = item(PopupMenuFinish, "popFinish", QStringLiteral("/完成生产 -> 成品入库 <ProductionIDString>"));

    auto button = [this](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::AddToolButton(pnlBasicToolBar, btnBaseSearch, AName, ACaption);
    };
    btnAdd = button("btnAdd", QStringLiteral("添加生产单"));
    btnDuplicate = button("btnDuplicate", QStringLiteral("重复生产"));
    btnModify = button("btnModify", QStringLiteral("修改"));
    btnDelete = button("btnDelete", QStringLiteral("删除"));
    btnPartList = button("btnPartList", QStringLiteral("生成物料清单"));
    btnBegin = button("btnBegin", QStringLiteral("开始生产"));
    btnFinish = button("btnFinish", QStringLiteral("完成生产"));
    // These three buttons only open their menus; the commands hang on the menu actions connected
    // below. Connecting a button's click to the command as well would run it while the menu opens.
    d_pgrid::DropDown(btnPartList, PopupMenuPartList, this);
    d_pgrid::DropDown(btnBegin, PopupMenuBegin, this);
    d_pgrid::DropDown(btnFinish, PopupMenuFinish, this);

    // Menu item and tool button call the same method, so checks and messages belong in the Sub_
    // methods and not in these connections.
    connect(popAdd, &QAction::triggered, this, [this] { Sub_AddRecord(); });
    connect(btnAdd, &QToolButton::clicked, this, [this] { Sub_AddRecord(); });
    connect(popDuplicate, &QAction::triggered, this, [this] { Sub_DuplicateRecord(); });
    connect(btnDuplicate, &QToolButton::clicked, this, [this] { Sub_DuplicateRecord(); });
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(btnModify, &QToolButton::clicked, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { (void)Sub_DeleteRecord(); }); // told inside
    connect(btnDelete, &QToolButton::clicked, this, [this] { (void)Sub_DeleteRecord(); }); // told inside
    connect(popGoodsInfo, &QAction::triggered, this, [this] { Sub_GoodsInfo(); });
    // An order still in preparation has issued no material, so a hint takes the place of an empty
    // record window.
    connect(popMaterialOut, &QAction::triggered, this, [this] {
        if (TJxcProductionDataSet::ProductionState_IsPreparing(*FQuery))
            d_pgrid::Hint(
                this, QStringLiteral("<%1> 未开始生产，物料未出库！").arg(CurrentProductionIDString()));
        else
            TJxcDlgBusinessRecords_UI::Show_ProductionID_MaterialStockOut(this, CurrentID());
    });
    // Finished goods reach the stock only at the end of production, so two states are turned away
    // here, preparing and producing, where the material records above turn away only the first.
    connect(popProductIn, &QAction::triggered, this, [this] {
        if (TJxcProductionDataSet::ProductionState_IsPreparing(*FQuery))
            d_pgrid::Hint(
                this, QStringLiteral("<%1> 未开始生产，成品未入库！").arg(CurrentProductionIDString()));
        else if (TJxcProductionDataSet::ProductionState_IsProducing(*FQuery))
            d_pgrid::Hint(
                this, QStringLiteral("<%1> 正在生产中，成品未入库！").arg(CurrentProductionIDString()));
        else
            TJxcDlgBusinessRecords_UI::Show_ProductionID_ProductStockIn(this, CurrentID());
    });
    connect(popOrderRecords, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_ProductionID_AllFrames(this, CurrentID()); });
    connect(popGoodsProduction, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_GoodsID_Production(this, CurrentGoodsID()); });
    connect(popGoodsRecords, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_GoodsID_AllFrames(this, CurrentGoodsID()); });
    connect(popRefresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    connect(popPartList, &QAction::triggered, this, [this] { Sub_PartList(); });
    connect(popPartListMerged, &QAction::triggered, this, [this] { Sub_PartListMerged(); });
    connect(popBegin, &QAction::triggered, this, [this] { Sub_BeginProduction(); });
    connect(popFinish, &QAction::triggered, this, [this] { Sub_FinishProduction(); });
    // The search word is copied before the data set is closed, so nothing the closing does to the
    // combo box can change what is searched for.
    connect(btnSearchOK, &QPushButton::clicked, this, [this] {
        const QString key = cboKey->currentText();
        CloseDataSetAndDelay100ms();
        LoadRecords_ByKey(key);
    });

    // The base class members are set before AfterConstruction, and the grid's columns are adjusted
    // only after it. F_TableName is also used later, when LoadRecords has to define the fields.
    F_TableName = QStringLiteral("t_Jxc_Production");
    F_KeyFieldName = QStringLiteral("ProductionID");
    FExportXlsModuleName = QStringLiteral("生产单");
    // A double-click triggers this action, so it takes the same path as the menu item and the
    // button.
    FDoubleClickTarget = popModify;
    AfterConstruction();
    // The tick column is of use only in the picker; Init_AsPicker brings it back.
    HideColumns(QStringLiteral("Calc_Checked"));
    Grid1->BeginColumnsUpdate();
    // Calc_AvgCost gets no total, since averages cannot be added: orders at 5.00 and 8.00 a piece
    // would give 13.00, which is the cost of nothing.
    d_pgrid::Footer(Grid1, "ProductionQty", "0.######");
    for (const char* f : {"TotalMaterialMoney", "OtherCost", "Calc_TotalCost"})
        d_pgrid::Footer(Grid1, f, "0.00");
    Grid1->EndColumnsUpdate();
    // The footer row gives the sums a place to appear and the active sum list supplies their
    // values, so the footers set above need both.
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    SetColumnTextColor_Red(QStringLiteral("ProductionQty,Calc_ProductionStateString"));
    TJxcIndustryProcedure::SetIndustryFieldsVisible(Grid1);
}

TJxcFrameProductionGrid::~TJxcFrameProductionGrid()
{
    // Init_AsPicker switches comfort widths off, so a picker with its extra tick column does not
    // overwrite the layout saved for the normal list.
    if (AllowComfortWidths())
        SaveColumnLayout();
}

// The common path of all loads. It returns false when the fields cannot be defined or the query
// does not open, and moves to the last row only after a successful open.
bool TJxcFrameProductionGrid::LoadRecords(const TJxcListLoad& ALoad)
{
    // ALoad is captured by value because the remembered call runs after the caller's object may be
    // gone. It is remembered before the load is tried, so a load that fails can be repeated too.
    RememberListLoad([this, ALoad] { LoadRecords(ALoad); });
    ClearLastWhereAndTextColor();
    if (FQuery->DataFieldCount() == 0) {
        // Defined at the first load when the list was made without a connection.
        if (!TJxcListFrameParts::Define(*FQuery, F_TableName, d_pgrid::OrderCalcFields))
            return false;
        // The columns were built while the query had no data fields, so they have to be built
        // again now that it has them.
        RebuildGridColumns();
    }
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameProductionGrid::LoadRecords_All()
{
    // The Load_ functions only describe what to select; nothing is read until LoadRecords opens
    // the description on the query.
    return LoadRecords(TJxcProductionEdit::Load_All());
}

bool TJxcFrameProductionGrid::LoadRecords_ByDateRange(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcProductionEdit::Load_ByDateRange(SS, EE));
}

bool TJxcFrameProductionGrid::LoadRecords_ByDateRange(QObject* AMenuItemSender)
{
    // When the menu item yields no range the method returns before any load, so the list stays as
    // it is and the zero dates are never used.
    TDateTime SS = 0, EE = 0;
    if (!TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(AMenuItemSender, SS, EE))
        return false;
    return LoadRecords_ByDateRange(SS, EE);
}

bool TJxcFrameProductionGrid::LoadRecords_ByGoodsID(int AGoodsID)
{
    return LoadRecords(TJxcProductionEdit::Load_ByGoodsID(AGoodsID));
}

bool TJxcFrameProductionGrid::LoadRecords_ByProductState(int AState)
{
    return LoadRecords(TJxcProductionEdit::Load_ByState(AState));
}

bool TJxcFrameProductionGrid::LoadRecords_ByKey(const QString& AKey)
{
    // AKey is captured by reference, which holds only while this call lasts. A later repeat does
    // not depend on it, because LoadRecords remembers its own copy of the finished load.
    return LoadSearchHits([this, &AKey] { return LoadRecords(TJxcProductionEdit::Load_ByKey(AKey)); });
}

int TJxcFrameProductionGrid::CurrentID() const
{
    // Zero stands for no current order, whether the query is closed or has no rows. The commands
    // test for it before they open a dialog or change anything.
    return FQuery->Active() && !FQuery->IsEmpty() ? CurrentProductionID() : 0;
}

bool TJxcFrameProductionGrid::IsEmptyWithHint()
{
    return TJxcListFrameParts::IsEmptyWithHint(this, *FQuery);
}

void TJxcFrameProductionGrid::Reopen(int AID)
{
    // An id of zero or less means the dialog stored no order, so the list is left alone.
    if (AID <= 0)
        return;
    // A list that was never loaded is filled with all orders first, so that there is something to
    // locate the new order in.
    if (!FQuery->Active())
        LoadRecords_All();
    ReopenDataSet_LocateNew(AID);
}

int TJxcFrameProductionGrid::Sub_AddRecord()
{
    // The dialog's result goes back to the caller unchanged, so zero or less tells it that nothing
    // was added. Reopen copes with that value itself.
    const int id = TJxcDlgProduction_UI::Show_ForAdd(this);
    Reopen(id);
    return id;
}

int TJxcFrameProductionGrid::Sub_DuplicateRecord()
{
    if (IsEmptyWithHint())
        return 0;
    // This is the source order. The copy gets an id of its own, and that one becomes the current
    // row afterwards.
    const int old = CurrentID();
    if (old <= 0)
        return 0;
    // A short word that the copy is being made.
    Ui().ShowHintOver(this, QStringLiteral("正在复制生产单..."), 64, 800);
    const int id = TJxcDlgProduction_UI::Show_ForDuplicate(this, old);
    Reopen(id);
    return id;
}

bool TJxcFrameProductionGrid::Sub_ModifyRecord()
{
    const int id = CurrentID();
    // The last argument names a material line to go to. The order list has none and passes 0,
    // while the line grid passes its current DetailID.
    if (id <= 0 || !TJxcDlgProduction_UI::Show_ForModify(this, id, 0))
        return false;
    RefreshAllRecords_Silent();
    // Returns the keyboard to the list, so the user can go on from the row without clicking.
    Grid1->setFocus();
    return true;
}

bool TJxcFrameProductionGrid::Sub_DeleteRecord()
{
    if (IsEmptyWithHint())
        return false;
    // Id and number are taken before any message box opens, so the question and the deletion mean
    // the same order even if the current row changes meanwhile.
    const int id = CurrentID();
    const QString no = CurrentProductionIDString();
    // An empty text means the state allows deletion. Any other text is the reason shown to the
    // user, and the command ends before the question is put.
    const QString refusal
        = TJxcProductionEdit::DeleteRefusal(TJxcProductionDataSet::GetProductionState(*FQuery), no);
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(this, refusal, QStringLiteral("不能删除"), MsgFlags::IconStop);
        return false;
    }
    // No is the default button, so a hasty Enter deletes nothing, and any answer other than Yes
    // counts as a refusal.
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除生产单 %1 吗？").arg(no),
            QStringLiteral("删除确认"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    QString error;
    if (!TJxcProductionEdit::Delete(id, error)) {
        TProcedure::MsgBox(this, error, QStringLiteral("删除失败"), MsgFlags::IconStop);
        // The list is refreshed after a failure as well, because the order may have been changed
        // or removed elsewhere and the row on screen may be out of date.
        RefreshAllRecords_Silent();
        return false;
    }
    RefreshAllRecords_Silent();
    Grid1->setFocus();
    return true;
}

bool TJxcFrameProductionGrid::Sub_BeginProduction()
{
    return RunProductionStep(true);
}

bool TJxcFrameProductionGrid::Sub_FinishProduction()
{
    return RunProductionStep(false);
}

// Both steps pass the same gates in the same order: load the order, look for a refusal, ask the
// user, run the transaction. Stopping at any gate returns false with no production step carried
// out.
bool TJxcFrameProductionGrid::RunProductionStep(bool ABegin)
{
    const int id = CurrentID();
    if (id < 1)
        return false;
    // The stored order decides, not a row another workstation may have moved on.
    TJxcProduction order;
    if (!order.Load_ByProductionID(id))
        return false;
    // Whether all material has left the stock is looked up once and given to whichever check
    // applies, next to the order's stored state.
    const bool allIssued = TJxcProductionDetailDB::AllMaterialIsStockOuted(id);
    const QString no = order.GetProductionIDString();
    const QString refusal = ABegin
        ? TJxcProductionChecks::BeginRefusal(order.ProductionState, allIssued, no)
        : TJxcProductionChecks::FinishRefusal(order.ProductionState, allIssued, no);
    const QString caption = ABegin ? QStringLiteral("开始生产") : QStringLiteral("完成生产");
    if (!refusal.isEmpty()) {
        TProcedure::MsgBox(this, refusal, caption, MsgFlags::IconStop);
        return false;
    }
    // The question is built from the order just loaded, so the user confirms stored figures and
    // not those on the grid row.
    const QString question
        = ABegin ? TJxcProductionChecks::BeginQuestion(order) : TJxcProductionChecks::FinishQuestion(order);
    if (TProcedure::MsgBox(
            this, question, caption, MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return false;
    const bool done = ABegin ? TJxcProduction_BeginProduction_Trans_UI::DoTrans(id)
                             : TJxcProduction_FinishProduction_Trans_UI::DoTrans(id);
    // The state has changed only if the transaction succeeded, so only then is the list reopened,
    // with the same order current again.
    if (done)
        ReopenDataSet_LocateNew(id);
    return done;
}

void TJxcFrameProductionGrid::Sub_PartList()
{
    const int id = CurrentID();
    if (id > 0)
        TJxcFormPartList_UI::Show_ByProductionID(this, id);
}

void TJxcFrameProductionGrid::Sub_PartListMerged()
{
    QList<int> ids;
    // Only orders still in preparation are offered. A cancelled dialog and a confirmed one with no
    // order chosen both end here, so the list is never asked for with no ids.
    if (TJxcDlgSelectProductions_UI::Show_ByState_Preparing(this, &ids) && !ids.isEmpty())
        TJxcFormPartList_UI::Show(this, ids);
}

void TJxcFrameProductionGrid::Sub_GoodsInfo()
{
    // Both ids are read before the dialog opens, so the snapshot is written to the order the user
    // started from.
    const int id = CurrentID();
    const int goodsID = CurrentGoodsID();
    if (id <= 0 || goodsID <= 0 || !TJxcDlgGoods_UI::Show_ForModify(this, goodsID))
        return;
    // An order keeps its own copy of the goods data, so saving the goods does not change it. The
    // false marks the order's product, not a material line. The refresh follows even when the copy
    // could not be updated.
    d_pgrid::FollowGoods(this, false, id, goodsID);
    RefreshAllRecords_Silent();
}

void TJxcFrameProductionGrid::Init_AsPicker()
{
    // Must be off for a picker, because the destructor saves the column layout whenever it is on.
    SetAllowComfortWidths(false);
    FAllowDoubleClick = false;
    FAllowRightMenu = false;
    if (pnlBasicToolBar)
        pnlBasicToolBar->hide();
    SetRecNoVisible(false);
    HideIndicator();
    // The format has a part for true and a part for false, split by the semicolon: a ticked row
    // shows the mark and others show nothing. The field is made visible before the rebuild, so
    // that the new columns can include it.
    if (TField* f = FQuery->FindField(QStringLiteral("Calc_Checked"))) {
        f->SetDisplayFormat(QStringLiteral("√;"));
        f->SetVisible(true);
    }
    RebuildGridColumns();
    // The column is looked up only after the rebuild, since a pointer taken earlier might belong
    // to a column that no longer exists.
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("Calc_Checked"))) {
        c->SetVisible(true);
        c->SetIndex(0);
        c->Title.Caption = QStringLiteral(" ");
        c->SetWidth(28);
    }
    // A click on the mark and the space key tick through the list's own rule.
}

QList<int> TJxcFrameProductionGrid::CheckedIDs() const
{
    QList<int> ids;
    // A closed list, or one without the tick field, gives an empty result and not an error.
    if (!FQuery->Active() || !FQuery->FindField(QStringLiteral("Calc_Checked")))
        return ids;
    // The walk uses a clone with its own position, so the current row in the grid stays put. With
    // rows 5, 6 and 7 and ticks on 5 and 7 the result is 5, 7.
    std::unique_ptr<TDataSet> c = FQuery->Clone();
    for (c->First(); !c->Eof(); c->Next())
        if (c->FieldByName(QStringLiteral("Calc_Checked")).AsBoolean())
            ids << TJxcProductionDataSet::GetProductionID(*c);
    return ids;
}

// --- the material lines of one order ---

TJxcFrameProductionDetailGrid::TJxcFrameProductionDetailGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFrameProductionDetailGrid"));
    FQuery->SetName(QStringLiteral("QueryMain"));
    // The last call fills two columns at once, the current stock and the shortage text beside it.
    FQuery->OnCalcFields = [](TDataSet& ADataSet) {
        TJxcProductionDetailDataSet::Calc_RequiredMoney(ADataSet);
        TJxcProductionDetailDataSet::Calc_MaterialMoney(ADataSet);
        TJxcProductionDetailDataSet::Calc_CurrentGoodsBalanceAndState(ADataSet);
    };
    // As in the order list, this may find no connection; LoadRecords_ByProductionID then defines
    // the fields at the first load.
    TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Production_Detail"), d_pgrid::DetailCalcFields);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(d_pgrid::DetailColumns));

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    auto item = [this](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::AddMenuItem(PopupMenuRight, AName, ACaption);
    };
    QAction* goodsInfo = item("popGoodsInfo", QStringLiteral("/查看物料信息 <商品名称：GoodsName>"));
    QAction* stock = item("popStockChange", QStringLiteral("/查看库存变动 <商品名称：GoodsName>"));
    QAction* records = item("popGoodsRecords", QStringLiteral("/查看关联数据 <商品名称：GoodsName>"));
    PopupMenuRight->addSeparator();
    QAction* purchase = item("popPurchaseOne", QStringLiteral("/单品采购入库"));
    QAction* correct = item("popCorrectStock", QStringLiteral("/盘存/库存修正"));
    PopupMenuRight->addSeparator();
    QAction* refresh = item("popRefresh", QStringLiteral("刷新"));
    btnMoveUp = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnMoveUp", QStringLiteral("上移"));
    btnMoveDown = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnMoveDown", QStringLiteral("下移"));
    connect(btnMoveUp, &QToolButton::clicked, this, [this] { (void)Sub_MoveRecord(true); }); // told inside
    connect(btnMoveDown, &QToolButton::clicked, this, [this] { (void)Sub_MoveRecord(false); }); // told inside
    connect(goodsInfo, &QAction::triggered, this, [this] {
        // Both ids are read before the dialog opens. The snapshot key here is the DetailID, as the
        // goods belong to a material line, hence the true passed below.
        const int detailID = CurrentDetailID();
        const int goodsID = CurrentGoodsID();
        if (goodsID <= 0 || !TJxcDlgGoods_UI::Show_ForModify(this, goodsID))
            return;
        d_pgrid::FollowGoods(this, true, detailID, goodsID);
        RefreshAllRecords_Silent();
    });
    connect(stock, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_GoodsID_StockChange(this, CurrentGoodsID()); });
    connect(records, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_GoodsID_AllFrames(this, CurrentGoodsID()); });
    // A purchase changes the stock, and with it the balance and shortage columns of these lines,
    // so they are refreshed once one was stored. The stock correction below does the same.
    connect(purchase, &QAction::triggered, this, [this] {
        if (CurrentGoodsID() > 0 && TJxcDlgPurchaseOne_UI::Show_ByGoodsID(this, CurrentGoodsID()) > 0)
            RefreshAllRecords_Silent();
    });
    connect(correct, &QAction::triggered, this, [this] {
        if (CurrentGoodsID() > 0 && TJxcDlgStockCorrect_UI::Show_ForAdd(this, CurrentGoodsID()))
            RefreshAllRecords_Silent();
    });
    connect(refresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    // This action appears in no menu. It exists because the double-click target has to be a
    // QAction.
    auto* open = new QAction(this);
    open->setObjectName(QStringLiteral("actOpenOrder"));
    connect(open, &QAction::triggered, this, [this] { Sub_OpenOrder(); });

    F_TableName = QStringLiteral("t_Jxc_Production_Detail");
    F_KeyFieldName = QStringLiteral("DetailID");
    FExportXlsModuleName = QStringLiteral("所需物料清单");
    FDoubleClickTarget = open;
    AfterConstruction();
    Grid1->BeginColumnsUpdate();
    for (const char* f : {"RequiredQty", "MaterialQty"})
        d_pgrid::Footer(Grid1, f, "0.######");
    // The totals show two decimals although the Calc_RequiredMoney cells may show five: two lines
    // of 1.234 add up to 2.468 and read 2.47.
    for (const char* f : {"Calc_RequiredMoney", "Calc_MaterialMoney"})
        d_pgrid::Footer(Grid1, f, "0.00");
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
    SetColumnTextColor_Red(QStringLiteral("MaterialQty,Calc_MaterialMoney"));
    TJxcIndustryProcedure::SetIndustryFieldsVisible(Grid1);
}

TJxcFrameProductionDetailGrid::~TJxcFrameProductionDetailGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

bool TJxcFrameProductionDetailGrid::LoadRecords_ByProductionID(int AProductionID)
{
    ClearLastWhereAndTextColor();
    // Kept for Sub_MoveRecord, which reloads the lines of this order. It is set before the load is
    // tried, so it names the order last asked for.
    FProductionID = AProductionID;
    if (FQuery->DataFieldCount() == 0) {
        if (!TJxcListFrameParts::Define(*FQuery, F_TableName, d_pgrid::DetailCalcFields))
            return false;
        RebuildGridColumns();
    }
    if (!TJxcProductionEdit::LoadDetail_ByProductionID(AProductionID).Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameProductionDetailGrid::Sub_MoveRecord(bool AUp)
{
    // With fewer than two lines there is no neighbour to change places with.
    if (!FQuery->Active() || FQuery->RecordCount() < 2)
        return false;
    QList<int> ids;
    const int current = CurrentDetailID();
    // The ids are collected in shown order through a clone, so the grid's current line does not
    // move.
    std::unique_ptr<TDataSet> c = FQuery->Clone();
    for (c->First(); !c->Eof(); c->Next())
        ids << c->FieldByName(QStringLiteral("DetailID")).AsInteger();
    const int at = ids.indexOf(current);
    const int to = AUp ? at - 1 : at + 1;
    if (at < 0 || to < 0 || to >= ids.size())
        return false;
    ids.swapItemsAt(at, to);
    QString error;
    // The whole sequence is stored, not just the two exchanged lines, so gaps or equal numbers in
    // the old RowNo values disappear. Until this succeeds the grid still shows the old order.
    if (!TJxcProductionEdit::StoreRowNos(ids, error)) {
        TProcedure::MsgBox(this, error, QStringLiteral("保存失败"), MsgFlags::IconStop);
        return false;
    }
    // The reload leaves the last line current, so the moved line has to be located again. That
    // lets the user press the button repeatedly to carry one line further.
    LoadRecords_ByProductionID(FProductionID);
    ReopenDataSet_LocateNew(current);
    return true;
}

void TJxcFrameProductionDetailGrid::Sub_OpenOrder()
{
    // The order is taken from the line itself, and the line's own id goes along so that the dialog
    // can go to it.
    const int id = CurrentIntegerOf(QStringLiteral("ProductionID"));
    if (id > 0 && TJxcDlgProduction_UI::Show_ForModify(this, id, CurrentDetailID()))
        RefreshAllRecords_Silent();
}
