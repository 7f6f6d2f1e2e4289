/*
 * Runs two document lists, quotations and returns, on one shared grid base. The base builds the
 * query, menu, toolbar and totals from a TKind record and handles loading, changing, deleting and
 * printing. The derived grids supply the virtual steps: which load, which dialog, which delete,
 * which print hook and how calculated fields are filled. Loads pass through LoadRecords, which
 * remembers how to repeat itself, so a later refresh shows the same selection. FLastFriendID
 * carries the customer filter between loads and is used again when a document is added.
 */
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcQuotationEdit.h"
#include "inventory/documents/model/JxcReturn.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcGoodsPicture.h"
#include "inventory/model/JxcQuotation.h"
#include "ui/DmBusinessModules.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

PP_REGISTER_CLASS(TJxcFrameQuotationGrid);
PP_REGISTER_CLASS(TJxcFrameReturnGrid);

namespace jxcframequotationreturngrid_detail {

// One column per line: field, title, width, alignment and, for the numbers, a display format. The
// Calc_ names must match the calculated fields defined in the base constructor and filled by
// CalcFields.
const char* const QuotationColumns = "Calc_QuotationIDString,报价单号,20,left\n"
                                     "FriendName,客户名称,25,left\n"
                                     "GoodsText,商品摘要,25,left\n"
                                     "GoodsQty,总数量,8,center,0.######\n"
                                     "GoodsMoney,总金额,13,right,0.00\n"
                                     "TransactionMode,交易方式,12,center\n"
                                     "LogisticsName,物流公司,10,center\n"
                                     "Calc_CreationDateTime,报价时间,18,left\n"
                                     "CreatorEmployeeName,操作员,10,center\n"
                                     "Calc_Remark,备注,25,left\n"
                                     "Address,客户地址,15,left\n"
                                     "ContactName,客户姓名,10,left\n"
                                     "PhoneNumbers,客户电话,15,left\n";

// Same line layout as QuotationColumns, with BusinessEmpName as an extra column and
// Calc_ReturnIDString as the number.
const char* const ReturnColumns = "Calc_ReturnIDString,退货单号,20,left\n"
                                  "FriendName,客户名称,25,left\n"
                                  "GoodsText,商品摘要,25,left\n"
                                  "GoodsQty,总数量,8,center,0.######\n"
                                  "GoodsMoney,退货金额,13,right,0.00\n"
                                  "TransactionMode,退货方式,12,center\n"
                                  "LogisticsName,物流公司,10,center\n"
                                  "BusinessEmpName,业务员,10,center\n"
                                  "Calc_CreationDateTime,退货日期,18,left\n"
                                  "CreatorEmployeeName,操作员,10,center\n"
                                  "Calc_Remark,备注,25,left\n"
                                  "Address,客户地址,15,left\n"
                                  "ContactName,客户姓名,10,left\n"
                                  "PhoneNumbers,客户电话,15,left\n";

// Shown by the Print methods when no print hook is set.
void NotInstalled(QWidget* AOwner)
{
    TProcedure::MsgBox(AOwner, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
}

} // namespace jxcframequotationreturngrid_detail

namespace qrgrid_d = jxcframequotationreturngrid_detail;

// AKind decides all that differs while the base is built, because virtual methods of the derived
// grid cannot be reached from here. FKind is copied first and the rest of the constructor reads
// only that copy.
TJxcFrameCustomerDocGrid::TJxcFrameCustomerDocGrid(QWidget* AParent, const TKind& AKind)
    : TBaseFrameDataGrid(AParent)
    , FKind(AKind)
    , FQuery(std::make_unique<TFbQuery>())
{
    setObjectName(QString::fromLatin1(FKind.Name));
    // The calculated number field follows the key: "ReturnID" gives Calc_ReturnIDString, and any
    // other key gives Calc_QuotationIDString. The column rules, IDString and CalcFields of the
    // derived grid use the same name, so a third kind of document would need its own case here.
    const QString idField = FKind.Key == QStringLiteral("ReturnID")
        ? QStringLiteral("Calc_ReturnIDString")
        : QStringLiteral("Calc_QuotationIDString");
    FQuery->SetName(QStringLiteral("Query") + FKind.Module);
    // The condition 1=2 matches no row, so this statement describes the table's columns without
    // bringing records. The real selections come later through LoadRecords.
    FQuery->SetSQL(QStringLiteral("select * \r\nfrom %1\r\nwhere 1=2").arg(FKind.Table));
    // CalcFields is pure virtual at this level, so no row may be calculated until the derived grid
    // has been constructed.
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    TJxcListFrameParts::Define(*FQuery, FKind.Table,
        {{"Calc_Checked", ftBoolean, 0}, {"Calc_CreationDateTime", ftString, 30},
            {idField.toLatin1().constData(), ftString, 30}, {"Calc_Remark", ftString, 700}});
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(FKind.ColumnRules));

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    // popAdd, and btnAdd further down, get no handler here. Each derived constructor connects
    // them, since the two lists choose the new document's customer differently.
    popAdd = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popAdd", FKind.AddItem);
    popModify = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popModify", QStringLiteral("修改"));
    popDelete = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popDelete", QStringLiteral("删除"));
    connect(popModify, &QAction::triggered, this, [this] { Sub_ModifyRecord(); });
    connect(popDelete, &QAction::triggered, this, [this] { Sub_DeleteRecord(); });
    // The related records of the row's customer go here.
    PopupMenuRight->addSeparator();
    TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popHolder_All", QStringLiteral("popHolder_All"));
    auto button = [this](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::AddToolButton(pnlBasicToolBar, btnBaseSearch, AName, ACaption);
    };
    btnAdd = button("btnAdd", FKind.AddButton);
    btnModify = button("btnModify", QStringLiteral("修改"));
    btnDelete = button("btnDelete", QStringLiteral("删除"));
    btnPrint = button("btnPrint", QStringLiteral("打印") + FKind.Module);
    connect(btnModify, &QToolButton::clicked, this, [this] { Sub_ModifyRecord(); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { Sub_DeleteRecord(); });
    connect(btnPrint, &QToolButton::clicked, this, [this] { Sub_PrintOrder(); });

    // popModify must exist by this point, because FDoubleClickTarget takes the pointer's present
    // value; set earlier, it would stay null.
    F_TableName = FKind.Table;
    F_KeyFieldName = FKind.Key;
    FExportXlsModuleName = FKind.Module;
    FDoubleClickTarget = popModify;
    AfterConstruction();
    // The totals row sums quantity and money, with the same number formats as the column rules. A
    // column that is not found is skipped, so a change to the rules does not break construction.
    Grid1->BeginColumnsUpdate();
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("GoodsQty"))) {
        c->Footer.ValueType = fvtSum;
        c->Footer.DisplayFormat = QStringLiteral("0.######");
    }
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("GoodsMoney"))) {
        c->Footer.ValueType = fvtSum;
        c->Footer.DisplayFormat = QStringLiteral("0.00");
    }
    Grid1->EndColumnsUpdate();
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
}

// The layout is saved in the destructor body because the query and the child widgets still exist
// there: members are destroyed after the body, and Qt deletes the children later still. The
// derived part is already gone, so no override of a derived grid can take part.
TJxcFrameCustomerDocGrid::~TJxcFrameCustomerDocGrid()
{
    if (AllowComfortWidths())
        SaveColumnLayout();
}

// The reload is remembered before anything can fail, so a failed load can still be repeated by a
// refresh. The lambda keeps its own copy of ALoad, as the caller's object may be a temporary.
// FLastFriendID is cleared here for every load; LoadRecords_ByFriendID sets it again afterwards.
bool TJxcFrameCustomerDocGrid::LoadRecords(const TJxcListLoad& ALoad)
{
    RememberListLoad([this, ALoad] { LoadRecords(ALoad); });
    ClearLastWhereAndTextColor();
    FLastFriendID = 0;
    // Without data fields nothing is opened, but the remembered load and the customer filter have
    // already been replaced.
    if (FQuery->DataFieldCount() == 0)
        return false;
    if (!ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

// The order matters, because LoadRecords resets FLastFriendID to 0 and remembers a plain load. For
// customer 7 the field goes to 0 and then to 7, and the remembered reload becomes
// LoadRecords_ByFriendID(7), so a refresh keeps the filter too. Both are set even when the load
// fails.
bool TJxcFrameCustomerDocGrid::LoadRecords_ByFriendID(int AFriendID)
{
    const bool ok = LoadRecords(Load_ByFriendID(AFriendID));
    FLastFriendID = AFriendID;
    RememberListLoad([this, AFriendID] { LoadRecords_ByFriendID(AFriendID); });
    return ok;
}

// Gives 0 for a closed or empty list, which the callers treat as no document.
int TJxcFrameCustomerDocGrid::CurrentID() const
{
    return FQuery->Active() && !FQuery->IsEmpty() ? CurrentIntegerOf(FKind.Key) : 0;
}

// True means there is nothing to act on and the user has been told. A closed query counts as
// empty.
bool TJxcFrameCustomerDocGrid::IsEmptyWithHint()
{
    if (FQuery->Active() && !FQuery->IsEmpty())
        return false;
    Ui().ShowHintOver(this, QStringLiteral("一条记录也没有！"), 1, TProcedure::HintMilliseconds);
    return true;
}

// Takes the result of an add dialog; 0 or less means nothing was stored, and the list is left
// alone. A list that is not open is first loaded with the last customer filter, so that there is a
// data set to reopen and search for the new key.
void TJxcFrameCustomerDocGrid::AddedRecord(int AID)
{
    if (AID <= 0)
        return;
    DoAction_AfterModify();
    if (!FQuery->Active())
        LoadRecords_ByFriendID(FLastFriendID);
    ReopenDataSet_LocateNew(AID);
}

// Serves the menu, the toolbar button and the double click. The list is refreshed only when
// ShowModify reports true, and that is also the only case that returns true.
bool TJxcFrameCustomerDocGrid::Sub_ModifyRecord()
{
    if (IsEmptyWithHint())
        return false;
    if (!ShowModify(CurrentID()))
        return false;
    RefreshAllRecords_Silent();
    return true;
}

bool TJxcFrameCustomerDocGrid::Sub_DeleteRecord()
{
    if (IsEmptyWithHint())
        return false;
    // The key is taken before the question is asked, so the delete applies to the document named
    // in the message even if the current row moves meanwhile.
    const int id = CurrentID();
    if (id < 1)
        return false;
    bool deleted = false;
    // The two-argument arg() fills both places in one pass, so a percent sign inside the document
    // number is not taken for a placeholder. For quotations the text starts with "真的要删除报价单",
    // followed by the number. The preselected answer is No.
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除%1 %2 吗？").arg(FKind.Module, IDString()),
            QStringLiteral("删除确认"), MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes) {
        QString error;
        deleted = DeleteDocument(id, error);
        if (!deleted)
            TProcedure::MsgBox(this, QStringLiteral("删除%1失败！\r\n\r\n%2").arg(FKind.Module, error),
                QStringLiteral("删除"), 16);
        else
            RefreshAllRecords_Silent();
    }
    // The focus returns to the grid whether the delete was refused, failed or succeeded. Only the
    // early exits above skip this.
    Grid1->setFocus();
    return deleted;
}

// An empty list is passed over silently, without the hint that change and delete give. True says
// only that there was a document to hand to Print, which reports no result of its own.
bool TJxcFrameCustomerDocGrid::Sub_PrintOrder()
{
    const int id = CurrentID();
    if (id <= 0)
        return false;
    Print(id);
    return true;
}

// ---------------------------------------------------------------------------

TJxcFrameQuotationGrid::TJxcFrameQuotationGrid(QWidget* AParent)
    : TJxcFrameCustomerDocGrid(AParent,
        {"JxcFrameQuotationGrid", QStringLiteral("t_Jxc_Quotation"), QStringLiteral("QuotationID"),
            QStringLiteral("报价单"), QStringLiteral("添加报价"), QStringLiteral("增加报价单"),
            qrgrid_d::QuotationColumns})
{
    // The base constructor has already filled the menu and toolbar, so these entries follow the
    // shared ones in the menu.
    popCopyToSales
        = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popCopyToSales", QStringLiteral("转为销售单"));
    PopupMenuRight->addSeparator();
    popAllRecords = TJxcListFrameParts::AddMenuItem(
        PopupMenuRight, "popAllRecords", QStringLiteral("查看全部报价记录"));
    btnCopyToSales = TJxcListFrameParts::AddToolButton(
        pnlBasicToolBar, btnBaseSearch, "btnCopyToSales", QStringLiteral("转为销售单"));
    // The customer comes from the master list alone. A cancelled dialog yields 0, which
    // AddedRecord ignores. Both connections below hold their own copy of this lambda.
    auto add = [this] { AddedRecord(Sub_AddRecord(GetMasterKeyID())); };
    connect(popAdd, &QAction::triggered, this, add);
    connect(btnAdd, &QToolButton::clicked, this, add);
    connect(popCopyToSales, &QAction::triggered, this, [this] { Sub_CopyToSales(); });
    connect(btnCopyToSales, &QToolButton::clicked, this, [this] { Sub_CopyToSales(); });
    connect(popAllRecords, &QAction::triggered, this,
        [this] { TJxcDlgBusinessRecords_UI::Show_AllRecords_Quotation(this); });
}

bool TJxcFrameQuotationGrid::LoadRecords_All()
{
    return LoadRecords(TJxcQuotationEdit::Load_All());
}

bool TJxcFrameQuotationGrid::LoadRecords_ByDateRange(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcQuotationEdit::Load_ByDateRange(SS, EE));
}

// Only describes the selection; the base's LoadRecords_ByFriendID runs it and keeps the filter.
TJxcListLoad TJxcFrameQuotationGrid::Load_ByFriendID(int AFriendID) const
{
    return TJxcQuotationEdit::Load_ByFriendID(AFriendID);
}

// Negative dialog results become 0, so callers have one value for "not added": -1 gives 0, while
// 25 stays 25.
int TJxcFrameQuotationGrid::Sub_AddRecord(int AFriendID)
{
    return qMax(0, TJxcDlgQuotation_UI::Show_ForAdd(this, AFriendID));
}

// Returns 0 after the hint when the list is empty. The list is not refreshed afterwards, as no
// quotation has changed.
int TJxcFrameQuotationGrid::Sub_CopyToSales()
{
    if (IsEmptyWithHint())
        return 0;
    // Nothing is stored until the sales order is saved; the quotation stays as it is.
    return TJxcDlgSales_UI::Show_ForAdd_CopyFromQuotation(this, CurrentID());
}

QString TJxcFrameQuotationGrid::IDString() const
{
    return CurrentTextOf(QStringLiteral("Calc_QuotationIDString"));
}

bool TJxcFrameQuotationGrid::ShowModify(int AID)
{
    return TJxcDlgQuotation_UI::Show_ForModify(this, AID);
}

bool TJxcFrameQuotationGrid::DeleteDocument(int AID, QString& AError)
{
    return TJxcQuotationEdit::Delete(AID, AError);
}

// The hook is looked up at each print, so it may be installed after the grid was created.
void TJxcFrameQuotationGrid::Print(int AID)
{
    if (JxcQuotationReturnHooks().PrintQuotation)
        JxcQuotationReturnHooks().PrintQuotation(this, AID);
    else
        qrgrid_d::NotInstalled(this);
}

// Runs for a row through OnCalcFields, which the base constructor sets. Calc_Checked is defined
// there as well but gets no value here.
void TJxcFrameQuotationGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcQuotationDataSet::Calc_QuotationIDString(ADataSet);
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcRemark::Calc_Remark(ADataSet);
}

// ---------------------------------------------------------------------------

TJxcFrameReturnGrid::TJxcFrameReturnGrid(QWidget* AParent)
    : TJxcFrameCustomerDocGrid(AParent,
        {"JxcFrameReturnGrid", QStringLiteral("t_Jxc_Return"), QStringLiteral("ReturnID"),
            QStringLiteral("退货单"), QStringLiteral("添加退货"), QStringLiteral("增加退货单"),
            qrgrid_d::ReturnColumns})
{
    // The document's customer: the master list's, else the filter's, else the current row's.
    auto add = [this] {
        // With no master customer and a list filtered on customer 7, the new return is for 7.
        // After a load by date, key or all, FLastFriendID is 0 and the current row's customer is
        // used.
        int friendID = GetMasterKeyID();
        if (friendID <= 0)
            friendID = FLastFriendID > 0 ? FLastFriendID : CurrentFriendID();
        AddedRecord(Sub_AddRecord_ByFriendID(friendID));
    };
    connect(popAdd, &QAction::triggered, this, add);
    connect(btnAdd, &QToolButton::clicked, this, add);
    connect(btnSearchOK, &QPushButton::clicked, this, [this] {
        // The text is read before the list is closed, so the search uses the key as it stood at
        // the click.
        const QString key = cboKey->currentText();
        CloseDataSetAndDelay100ms();
        LoadRecords_ByKey(key);
    });
}

bool TJxcFrameReturnGrid::LoadRecords_All()
{
    return LoadRecords(TJxcReturnEdit::Load_All());
}

bool TJxcFrameReturnGrid::LoadRecords_ByDateRange(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcReturnEdit::Load_ByDateRange(SS, EE));
}

// LoadSearchHits is given the load as a callback, and the result is true whatever that load
// returns. The callback refers to AKey itself, so it has to run before this method returns. The
// reload remembered inside LoadRecords holds a copied TJxcListLoad instead.
bool TJxcFrameReturnGrid::LoadRecords_ByKey(const QString& AKey)
{
    LoadSearchHits([this, &AKey] { return LoadRecords(TJxcReturnEdit::Load_ByKey(AKey)); });
    return true;
}

TJxcListLoad TJxcFrameReturnGrid::Load_ByFriendID(int AFriendID) const
{
    return TJxcReturnEdit::Load_ByFriendID(AFriendID);
}

// As with quotations, a negative dialog result becomes 0, so AddedRecord sees it as nothing
// stored.
int TJxcFrameReturnGrid::Sub_AddRecord_ByFriendID(int AFriendID)
{
    return qMax(0, TJxcDlgReturn_UI::Show_ForAdd(this, AFriendID));
}

QString TJxcFrameReturnGrid::IDString() const
{
    return CurrentTextOf(QStringLiteral("Calc_ReturnIDString"));
}

bool TJxcFrameReturnGrid::ShowModify(int AID)
{
    return TJxcDlgReturn_UI::Show_ForModify(this, AID);
}

bool TJxcFrameReturnGrid::DeleteDocument(int AID, QString& AError)
{
    return TJxcReturnEdit::Delete(AID, AError);
}

// Uses the return hook, separate from the quotation one, so either kind of printing can be present
// without the other.
void TJxcFrameReturnGrid::Print(int AID)
{
    if (JxcQuotationReturnHooks().PrintReturn)
        JxcQuotationReturnHooks().PrintReturn(this, AID);
    else
        qrgrid_d::NotInstalled(this);
}

// Calc_ReturnIDString filled here is also what IDString reads for the delete question.
void TJxcFrameReturnGrid::CalcFields(TDataSet& ADataSet)
{
    TJxcReturnDataSet::Calc_ReturnIDString(ADataSet);
    TJxcDataSet::Calc_CreationDateTime(ADataSet);
    TJxcRemark::Calc_Remark(ADataSet);
}
