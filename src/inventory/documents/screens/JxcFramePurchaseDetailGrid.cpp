/*
 * Shows purchase order lines together with their order's supplier, date and stock-in state, and
 * reuses that list in a dialog that hands back an earlier price or quantity. The loaders build a
 * TJxcListLoad and pass it to the private LoadRecords, which drops the old filter, makes sure the
 * fields exist, opens the query and goes to the last row. OnCalcFields then derives the display
 * columns row by row. The row commands take their keys from the current row and call the functions
 * installed in JxcPurchaseGridHooks, reloading only after a save. The picker loads the grid by
 * goods and reads the current row after OK.
 */
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcPurchaseList.h"
#include "inventory/documents/model/JxcSalesRecordLists.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/NumberState.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

PP_REGISTER_CLASS(TJxcFramePurchaseDetailGrid);

namespace jxcframepurchasedetailgrid_detail {

// One rule per line: field, caption, width, alignment and, for some numbers, a display format.
// With 0.00### a price keeps two decimals and shows up to five, so 12.5 appears as 12.50.
const char* const ColumnRules = "Calc_PurchaseIDString,采购单号,20,left\n"
                                "FriendName,供应商名称,20,left\n"
                                "GoodsNo,货号,10,left\n"
                                "BarCode,条码,14,left\n"
                                "GoodsName,商品名称,20,left\n"
                                "GoodsSpec1,规格,10,left\n"
                                "GoodsSpec2,型号,10,left\n"
                                "GoodsSpec3,品牌,10,left\n"
                                "GoodsSpec4,尺码,8,left\n"
                                "GoodsSpec5,颜色,8,left\n"
                                "QtyStr,采购数量,10,center\n"
                                "GoodsUnit,单位,6,center\n"
                                "Price,价格,10,right,0.00###\n"
                                "Money,金额,12,right,0.00\n"
                                "Remark,备注,20,left\n"
                                "Calc_CreationDateTime,采购时间,18,left\n"
                                "Calc_StockInQty2,已入库,8,center,0.######\n"
                                "Calc_StockInQty3,未入库,8,center,0.######\n";

// The last value is the text length, 0 for the numbers. The names must match those the frame's
// CalcFields writes, since it finds each one by name.
const std::vector<TJxcCalcFieldDef> CalcFields = {
    {"Calc_PurchaseIDString", ftString, 30},
    {"Calc_CreationDateTime", ftString, 30},
    {"Calc_StockInStateString", ftString, 50},
    {"Calc_StockInQty1", ftFloat, 0},
    {"Calc_StockInQty2", ftFloat, 0},
    {"Calc_StockInQty3", ftFloat, 0},
};

// The select's columns: the lines' table and the order's four.
bool Define(TDataSet& ADataSet)
{
    if (!TJxcListFrameParts::Define(ADataSet, QStringLiteral("t_Jxc_Purchase_Detail"), CalcFields))
        return false;
    // Closed first, so that the order's columns are added to a dataset that is not open.
    ADataSet.Close();
    // The names match the A columns of the select. The chain stops at the first field that cannot
    // be added, and the caller gets false.
    return ADataSet.AddField(QStringLiteral("CreationDateTime"), ftDateTime)
        && ADataSet.AddField(QStringLiteral("FriendID"), ftInteger)
        && ADataSet.AddField(QStringLiteral("FriendName"), ftString, 50)
        && ADataSet.AddField(QStringLiteral("StockInState"), ftInteger);
}

} // namespace jxcframepurchasedetailgrid_detail

namespace pdetailgrid_d = jxcframepurchasedetailgrid_detail;

TJxcFramePurchaseDetailGrid::TJxcFramePurchaseDetailGrid(QWidget* AParent)
    : TBaseFrameDataGrid(AParent)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QStringLiteral("JxcFramePurchaseDetailGrid"));
    FQuery->SetName(QStringLiteral("QueryDetail"));
    // This calls the member function; the vector of the same name stays inside the detail
    // namespace. The query belongs to the frame, so the captured pointer serves as long as the
    // query can call back.
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    // The design select: what an emptied list opens.
    FQuery->SetSQL(QStringLiteral("select A.CreationDateTime, A.FriendID, A.FriendName, A.StockInState, "
                                  "B.* from T_JXC_PURCHASE A, T_JXC_PURCHASE_DETAIL B where 1=2"));
    // The result is not checked here: EnsureFields repeats the definition at the first load if the
    // query still has no data fields.
    pdetailgrid_d::Define(*FQuery);
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(pdetailgrid_d::ColumnRules));
    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("修改"));
    popAddPurchaseRepeat
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAddPurchaseRepeat", QStringLiteral("重复采购"));
    popAddPurchaseOne
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAddPurchaseOne", QStringLiteral("单品采购"));
    PopupMenuRight->addSeparator();
    // The related records of the row's order, goods and supplier.
    TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popHolder_PurchaseID", QStringLiteral("popHolder_PurchaseID"));
    TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popHolder_All", QStringLiteral("popHolder_All"));
    connect(popModify, &QAction::triggered, this, [this] { Sub_Modify(); });
    connect(popAddPurchaseRepeat, &QAction::triggered, this, [this] { Sub_AddPurchaseRepeat(); });
    connect(popAddPurchaseOne, &QAction::triggered, this, [this] { Sub_AddPurchaseOne(); });
    // A double click runs the same action as the menu item. The price picker below replaces this
    // target with its OK button.
    FDoubleClickTarget = popModify;
    F_TableName = QStringLiteral("t_Jxc_Purchase_Detail");
    // The key is the line's, not the order's. CurrentKeyID therefore gives a DetailID, and
    // commands that need the order read PurchaseID from the row.
    F_KeyFieldName = QStringLiteral("DetailID");
    // Runs once the query, column rules, menu, table and key names are in place; the tool button
    // and the search connection are added afterwards.
    AfterConstruction();
    btnAddPurchaseRepeat = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnAddPurchaseRepeat", QStringLiteral("重复采购"));
    connect(btnAddPurchaseRepeat, &QToolButton::clicked, this, [this] { Sub_AddPurchaseRepeat(); });
    connect(btnSearchOK, &QPushButton::clicked, this, [this] { Search(cboKey->currentText()); });
    SetColumnTextColor_Blue(QStringLiteral("Calc_StockInStateString"));
}

// Copies the whole order the current line belongs to, not just the line. A missing hook ends the
// command quietly, before the empty-list hint can appear. For a line of order 12 the hook gets 12;
// if it answers 35, the list is updated and 35 is returned, while 0 leaves the list as it was.
int TJxcFramePurchaseDetailGrid::Sub_AddPurchaseRepeat()
{
    const auto& copy = JxcPurchaseGridHooks().ShowForCopy;
    const int purchaseID = CurrentIntegerOf(QStringLiteral("PurchaseID"));
    if (!copy || TJxcListFrameParts::IsEmptyWithHint(this, *FQuery) || purchaseID <= 0)
        return 0;
    // Shown before the hook is called, because the call comes back only with the dialog's result.
    Ui().ShowHintOver(this, QStringLiteral("正在读取旧的采购单..."), 1, 800);
    const int id = copy(this, purchaseID);
    if (id > 0)
        DoAction_AfterModify();
    return id;
}

// Hands over the line's own key, as the hook looks up goods and supplier from the purchase line.
// After a save the list is reloaded and put on its last row, where a normal load ends too.
int TJxcFramePurchaseDetailGrid::Sub_AddPurchaseOne()
{
    const auto& one = JxcPurchaseGridHooks().ShowOneForLine;
    if (!one || TJxcListFrameParts::IsEmptyWithHint(this, *FQuery))
        return 0;
    const int id = one(this, CurrentKeyID());
    if (id > 0) {
        RefreshAllRecords_Silent();
        FQuery->Last();
    }
    return id;
}

bool TJxcFramePurchaseDetailGrid::Sub_Modify()
{
    const auto& open = JxcPurchaseGridHooks().ShowForModifyAtLine;
    if (!open || TJxcListFrameParts::IsEmptyWithHint(this, *FQuery))
        return false;
    // Kept before the dialog opens, because the reload below needs it to find the same line again.
    const int detailID = CurrentKeyID();
    if (!open(this, CurrentIntegerOf(QStringLiteral("PurchaseID")), detailID))
        return false;
    ReopenDataSet_LocateNew(detailID);
    return true;
}

// Depends on the supplier remembered by LoadRecords_ByFriendID. After LoadRecords_ByFriendID(7) a
// search filters the rows already loaded; after LoadRecords_ByGoodsID(7) no supplier is remembered
// and the call returns false.
bool TJxcFramePurchaseDetailGrid::Search(const QString& AText)
{
    if (FLastWhere.GetFriendID() < 1)
        return false;
    TJxcSalesDetailLoads::FilterBySearch(*FQuery, AText);
    return true;
}

// Defined here because the header only declares TFbQuery, and unique_ptr needs the complete type
// to delete it.
TJxcFramePurchaseDetailGrid::~TJxcFramePurchaseDetailGrid() = default;

void TJxcFramePurchaseDetailGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcPurchaseDataSet::Calc_PurchaseIDString(ADataSet);
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    // A line of 10 with 4 received gives quantities 10, 4 and 6, and its state text is made from 4
    // and 10.
    const double qty = ADataSet.FieldByName(QStringLiteral("Qty")).AsFloat();
    const double in = ADataSet.FieldByName(QStringLiteral("StockInQty")).AsFloat();
    ADataSet.FieldByName(QStringLiteral("Calc_StockInStateString"))
        .SetAsString(TNumberStateUtils::GetStockInStateString(in, qty));
    ADataSet.FieldByName(QStringLiteral("Calc_StockInQty1")).SetAsFloat(qty);
    ADataSet.FieldByName(QStringLiteral("Calc_StockInQty2")).SetAsFloat(in);
    // Goes through TJxcDecimal, as a plain minus on doubles turns 0.3 - 0.1 into
    // 0.19999999999999998.
    ADataSet.FieldByName(QStringLiteral("Calc_StockInQty3")).SetAsFloat(TJxcDecimal::Sub(qty, in));
}

// Having no data fields means the definition in the constructor failed. It is tried again, and the
// grid columns are rebuilt because they were set up without those fields.
bool TJxcFramePurchaseDetailGrid::EnsureFields()
{
    if (FQuery->DataFieldCount() > 0)
        return true;
    if (!pdetailgrid_d::Define(*FQuery))
        return false;
    RebuildGridColumns();
    return true;
}

bool TJxcFramePurchaseDetailGrid::LoadRecords(const TJxcListLoad& ALoad)
{
    // The remembered supplier goes before anything can fail, so after a failed load Search has
    // nothing to work on either.
    ClearLastWhereAndTextColor();
    // A filter left by an earlier search would hide rows of the new result.
    FQuery->SetFiltered(false);
    if (!EnsureFields() || !ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFramePurchaseDetailGrid::LoadRecords_ByFriendID(int AFriendID)
{
    const bool ok = LoadRecords(TJxcPurchaseDetailListLoads::ByFriendID(AFriendID));
    // Set only after the load, because LoadRecords clears it at the start.
    if (ok)
        FLastWhere.SetFriendID(AFriendID);
    return ok;
}

bool TJxcFramePurchaseDetailGrid::LoadRecords_ByGoodsID(int AGoodsID)
{
    return LoadRecords(TJxcPurchaseDetailListLoads::ByGoodsID(AGoodsID));
}

bool TJxcFramePurchaseDetailGrid::LoadRecords_ByPurchaseID(int APurchaseID)
{
    return LoadRecords(TJxcPurchaseDetailListLoads::ByPurchaseID(APurchaseID));
}

// EE comes first here, while the two combined loads below take SS first. Both have the same type,
// so swapped arguments still compile.
bool TJxcFramePurchaseDetailGrid::LoadRecords_ByPurchaseDateTime(TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcPurchaseDetailListLoads::ByPurchaseDateTime(EE, SS));
}

bool TJxcFramePurchaseDetailGrid::LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcPurchaseDetailListLoads::ByFriendID_ByDateTime(AFriendID, SS, EE));
}

bool TJxcFramePurchaseDetailGrid::LoadRecords_ByGoodsID_ByPurchaseDateTime(
    int AGoodsID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcPurchaseDetailListLoads::ByGoodsID_ByPurchaseDateTime(AGoodsID, SS, EE));
}

// --- past-price picker ---

TJxcDlgSelectPurchasePriceOrQty::TJxcDlgSelectPurchasePriceOrQty(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgSelectPurchasePriceOrQty"));
    setWindowTitle(QStringLiteral("选择价格"));
    resize(900, 480);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(6, 6, 6, 0);
    frmDetail = new TJxcFramePurchaseDetailGrid(body);
    frmDetail->setObjectName(QStringLiteral("frmDetail"));
    frmDetail->pnlBasicToolBar->setVisible(false);
    // Replaces the edit action set by the grid's constructor, so a double click picks the row
    // instead of opening its order.
    frmDetail->FDoubleClickTarget = btnOK;
    layout->addWidget(frmDetail, 1);
    TControlHelper::SetAlign(body, alClient);
}

TJxcDlgSelectPurchasePriceOrQty::~TJxcDlgSelectPurchasePriceOrQty() = default;

// Colour and hidden columns are applied after the load, since loading clears text colours and may
// rebuild the columns.
bool TJxcDlgSelectPurchasePriceOrQty::Init_ForSelectPrice(int AGoodsID)
{
    if (!frmDetail->LoadRecords_ByGoodsID(AGoodsID))
        return false;
    frmDetail->SetColumnTextColor_Red(QStringLiteral("Price"));
    frmDetail->HideColumns(QStringLiteral("GoodsSpec1,GoodsUnit,Remark"));
    return true;
}

bool TJxcDlgSelectPurchasePriceOrQty::Init_ForSelectQty(int AGoodsID)
{
    if (!frmDetail->LoadRecords_ByGoodsID(AGoodsID))
        return false;
    // The red column is the quantity as text; the value handed back is read from the numeric Qty
    // field.
    frmDetail->SetColumnTextColor_Red(QStringLiteral("QtyStr"));
    frmDetail->HideColumns(QStringLiteral("GoodsSpec1,GoodsUnit,Remark"));
    return true;
}

// Gives 0 for a closed or empty list, which cannot be told from a real 0. CheckAndSave refuses OK
// in that case, so Pick does not take such a 0 for a choice.
double TJxcDlgSelectPurchasePriceOrQty::CurrentValue(const QString& AFieldName) const
{
    const TFbQuery* q = frmDetail->QueryDetail();
    return q->Active() && !q->IsEmpty() ? q->FieldByName(AFieldName).AsFloat() : 0;
}

bool TJxcDlgSelectPurchasePriceOrQty::CheckAndSave()
{
    // An empty list keeps the dialog open.
    return frmDetail->QueryDetail()->Active() && !frmDetail->QueryDetail()->IsEmpty();
}

namespace jxcframepurchasedetailgrid_detail {

// Shared by both pickers. AValue is written only after OK, so the caller's number survives a
// cancel or a failed load, and with a failed load the dialog is not shown. The load ends on the
// last row: with earlier prices 12.5 and then 13, pressing OK at once gives 13.
bool Pick(QWidget* AOwner, int AGoodsID, bool APrice, double& AValue)
{
    TJxcDlgSelectPurchasePriceOrQty dlg(AOwner);
    if (!(APrice ? dlg.Init_ForSelectPrice(AGoodsID) : dlg.Init_ForSelectQty(AGoodsID)))
        return false;
    if (dlg.exec() != TFormHelper::mrOk)
        return false;
    AValue = dlg.CurrentValue(APrice ? QStringLiteral("Price") : QStringLiteral("Qty"));
    return true;
}

} // namespace jxcframepurchasedetailgrid_detail

bool TJxcDlgSelectPurchasePriceOrQty_UI::Show_SelectPrice(QWidget* AOwner, int AGoodsID, double& APrice, int)
{
    return pdetailgrid_d::Pick(AOwner, AGoodsID, true, APrice);
}

bool TJxcDlgSelectPurchasePriceOrQty_UI::Show_SelectQty(QWidget* AOwner, int AGoodsID, double& AQty, int)
{
    return pdetailgrid_d::Pick(AOwner, AGoodsID, false, AQty);
}
