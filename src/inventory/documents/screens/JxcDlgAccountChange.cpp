/*
 * Edits single records of other income and other expense in a dialog, and lists account changes of
 * one kind or of all kinds in grid frames. The dialog keeps one record in FRow: an Init method
 * fills it, SetupKind and ShowRow bring it to the controls, and CheckAndSave reads the controls
 * back and stores it. The grids share one base class that builds the query, toolbar and loaders
 * from FMode; the subclasses add their right-click menus once the base is built. Collections,
 * payments and the purchase window are reached through JxcAccountChangeHooks, and an empty hook
 * ends in a notice. After a saved change the grid reloads its rows and reports the change through
 * DoAction_AfterModify.
 */
#include "inventory/documents/screens/JxcDlgAccountChange.h"

#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DataSetTranslator.h"
#include "inventory/documents/model/JxcAccountChangeEdit.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcDecimal.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/screens/JxcTypedNumbers.h"
#include "ui/DmBusinessModules.h"
#include "ui/SmallDialogs.h"
#include "utils/system/UiServices.h"
#include "utils/system/xClass.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/ControlHelper.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/KeyboardHelper.h"
#include "utils/widgets/MemoHelper.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

PP_REGISTER_CLASS(TJxcFrameAccountChangeGrid0);
PP_REGISTER_CLASS(TJxcFrameAccountChangeGrid1_SalesCollection);
PP_REGISTER_CLASS(TJxcFrameAccountChangeGrid2_PurchasePayment);
PP_REGISTER_CLASS(TJxcFrameAccountChangeGrid3_OtherMoneyIn);
PP_REGISTER_CLASS(TJxcFrameAccountChangeGrid4_OtherMoneyOut);

namespace jxcdlgaccountchange_detail {

// Used twice: as the memo's limit while typing and again when CheckAndSave cuts the text, so the
// two cannot drift apart.
constexpr int RemarkMax = 200;

// One column per line: field, title, width, alignment and, for money, a number format. The Calc_
// names must match the calculated fields that Build adds and CalcFields fills.
const char* const ColumnRules = "Calc_ChangeIDString,记录编号,20,left\n"
                                "Calc_AccountChangeAction,收支类型,10,center\n"
                                "Calc_FriendNameAndReason,客户/供应商、事项,30,left\n"
                                "Calc_Money,金额,12,right,0.00\n"
                                "AccountName,账户名称,12,center\n"
                                "Calc_SalesIDString,销售单号,20,left\n"
                                "Calc_PurchaseIDString,采购单号,20,left\n"
                                "Calc_CreationDatetime,记录时间,18,left\n"
                                "CreatorEmployeeName,操作员,10,center\n"
                                "Remark,备注,25,left\n";

void NotInstalled(QWidget* AOwner)
{
    TProcedure::MsgBox(AOwner, TBusinessModules::NotInstalledText(), QStringLiteral("提示"), 64);
}

QString FriendName(int AFriendID)
{
    const TJxcFriend* f
        = AFriendID > 0 && JxcFriendList() ? JxcFriendList()->Find_ByFriendID(AFriendID) : nullptr;
    return f ? f->FriendName : QString();
}

// Gives the key of the stored record, or 0 both when the record could not be prepared and when the
// user cancelled. The key is read from the dialog's row after exec, because the row is handed to
// SaveOther while the dialog is still open.
int ShowAdd(QWidget* AOwner, int AAction, int AFriendID)
{
    TJxcDlgAccountChange dlg(AOwner);
    if (!dlg.Init_ForAdd(AAction, AFriendID))
        return 0;
    return dlg.exec() == QDialog::Accepted ? dlg.Row().ChangeID : 0;
}

} // namespace jxcdlgaccountchange_detail

namespace dlgac_d = jxcdlgaccountchange_detail;

TJxcAccountChangeHooks& JxcAccountChangeHooks()
{
    // One set for the whole program, made on first use and handed out by reference, so that what
    // one module puts in is seen by every grid. Callers test a hook before calling it, since it
    // may still be empty.
    static TJxcAccountChangeHooks hooks;
    return hooks;
}

// ---------------------------------------------------------------------------
// TJxcDlgAccountChange

TJxcDlgAccountChange::TJxcDlgAccountChange(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    setObjectName(QStringLiteral("JxcDlgAccountChange"));
    resize(480, 400);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnlBody"));
    auto* form = new QFormLayout(body);
    cboFriend = new QComboBox(body);
    cboFriend->setObjectName(QStringLiteral("cboFriend"));
    cboFriend->setMaxVisibleItems(30);
    btnSelectFriend = TJxcListFrameParts::NewToolButton(body, "btnSelectFriend", QStringLiteral("选择客户"));
    auto* friendRow = new QHBoxLayout;
    friendRow->addWidget(cboFriend, 1);
    friendRow->addWidget(btnSelectFriend);
    cboReason = new QComboBox(body);
    cboReason->setObjectName(QStringLiteral("cboReason"));
    cboReason->setEditable(true);
    // The same 100 characters to which CheckAndSave cuts the text; change both together. This also
    // holds for the account name.
    TCustomEditHelper::SetMaxLength(*cboReason->lineEdit(), 100);
    EditMoney = new QLineEdit(body);
    EditMoney->setObjectName(QStringLiteral("EditMoney"));
    cboAccountName = new QComboBox(body);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setEditable(true);
    cboAccountName->setMaxVisibleItems(30);
    TCustomEditHelper::SetMaxLength(*cboAccountName->lineEdit(), 100);
    DBDateTimePicker1 = new QDateEdit(body);
    DBDateTimePicker1->setObjectName(QStringLiteral("DBDateTimePicker1"));
    DBDateTimePicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBDateTimePicker1->setCalendarPopup(true);
    DBMemo1 = new QPlainTextEdit(body);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBEdit1 = new QLineEdit(body);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setReadOnly(true);
    lblFriend = new QLabel(QStringLiteral("客户名称"), body);
    lblReason = new QLabel(QStringLiteral("收入事项"), body);
    lblMoney = new QLabel(QStringLiteral("收入金额"), body);
    lblAccountName = new QLabel(QStringLiteral("收入账户"), body);
    lblBusinessDateTime = new QLabel(QStringLiteral("收款日期"), body);
    form->addRow(lblFriend, friendRow);
    form->addRow(lblReason, cboReason);
    form->addRow(lblMoney, EditMoney);
    form->addRow(lblAccountName, cboAccountName);
    form->addRow(lblBusinessDateTime, DBDateTimePicker1);
    form->addRow(new QLabel(QStringLiteral("备注"), body), DBMemo1);
    form->addRow(new QLabel(QStringLiteral("记录时间"), body), DBEdit1);
    TControlHelper::SetAlign(body, alClient);

    TCustomMemoHelper::SetMaxLength(*DBMemo1, dlgac_d::RemarkMax); // the column's width
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so
    // SelectFriend can set the entry without pulling the focus to the amount.
    connect(cboFriend, qOverload<int>(&QComboBox::activated), this, [this] {
        if (EditMoney->isEnabled())
            EditMoney->setFocus();
    });
    connect(btnSelectFriend, &QToolButton::clicked, this, &TJxcDlgAccountChange::PickFriend);
    // What the money is for is typed first.
    TKeyboardHelper::SetOpeningField(cboReason);
}

// Has to run before ShowRow and SelectFriend: it clears and refills the combo boxes, which would
// wipe values already shown, and it sets FAccountChangeAction, by which the other methods choose
// between income and expense.
void TJxcDlgAccountChange::SetupKind(int AAction)
{
    FAccountChangeAction = AAction;
    const bool out = AAction == acOtherExpense;
    lblFriend->setText(out ? QStringLiteral("供应商名称") : QStringLiteral("客户名称"));
    lblReason->setText(out ? QStringLiteral("支出事项") : QStringLiteral("收入事项"));
    lblMoney->setText(out ? QStringLiteral("支出金额") : QStringLiteral("收入金额"));
    lblAccountName->setText(out ? QStringLiteral("支出账户") : QStringLiteral("收入账户"));
    lblBusinessDateTime->setText(out ? QStringLiteral("支出日期") : QStringLiteral("收款日期"));
    btnSelectFriend->setText(out ? QStringLiteral("选择供应商") : QStringLiteral("选择客户"));
    if (out)
        EditMoney->setStyleSheet(QStringLiteral("color: red;"));
    // Expenses offer suppliers and income offers customers. The first entry stands for no friend;
    // SelectFriend falls back to it too.
    TJxcFriendComboBox::FillCboWithNull(cboFriend, out ? fkJxcSupplier : fkJxcCustomer);
    cboFriend->setCurrentIndex(0);
    cboAccountName->clear();
    TJxcAccountChangeComboBox::FillAccountName(cboAccountName);
    cboReason->clear();
    TJxcAccountChangeComboBox::FillReason(cboReason, AAction);
}

bool TJxcDlgAccountChange::Init_ForAdd(int AAccountChangeAction, int AFriendID)
{
    // 0 marks a new record for CheckAndSave. When NewOther refuses, the method ends before the
    // controls are filled, and ShowAdd never opens the dialog.
    FModifyingChangeID = 0;
    if (!TJxcAccountChangeEdit::NewOther(FRow, AAccountChangeAction, AFriendID))
        return false;
    SetupKind(AAccountChangeAction);
    setWindowTitle(AAccountChangeAction == acOtherExpense ? QStringLiteral("增加其它支出")
                                                          : QStringLiteral("增加其它收入"));
    ShowRow();
    return true;
}

bool TJxcDlgAccountChange::Init_ForModify(int AChangeID)
{
    TJxcAccountChange stored;
    // Only the two "other" kinds may be edited here; collections and payments are tied to their
    // orders and have their own dialogs. The record is read into a local first, so a refusal
    // leaves FRow as it was.
    if (AChangeID <= 0 || !stored.LoadFromDB_ByChangeID(AChangeID)
        || (stored.AccountChangeAction != acOtherIncome && stored.AccountChangeAction != acOtherExpense))
        return false;
    FModifyingChangeID = AChangeID;
    FRow = stored;
    SetupKind(stored.AccountChangeAction);
    setWindowTitle(stored.AccountChangeAction == acOtherExpense ? QStringLiteral("修改支出")
                                                                : QStringLiteral("修改收入"));
    ShowRow();
    // Comes after SetupKind, because the friend can only be found once the list of the right kind
    // has been filled.
    SelectFriend(stored.FriendID);
    return true;
}

void TJxcDlgAccountChange::ShowRow()
{
    // A record has separate fields for money in and money out; the kind tells which one the single
    // edit box stands for.
    const double money = FAccountChangeAction == acOtherExpense ? FRow.OutMoney : FRow.InMoney;
    // Fifteen significant digits show an amount such as 1234567.89 in full, where Qt's default of
    // six would turn it into 1.23457e+06. The 'g' format leaves out trailing zeros, so 12.50
    // appears as 12.5.
    EditMoney->setText(
        money == 0 ? QStringLiteral("0") : QString::number(TJxcDecimal::Round(money), 'g', 15));
    cboReason->setEditText(FRow.Reason);
    cboAccountName->setEditText(FRow.AccountName);
    // A record without a business time shows the day it was created.
    DBDateTimePicker1->setDate(
        dtv::ToQDate(FRow.BusinessDateTime > 0 ? FRow.BusinessDateTime : FRow.CreationDateTime));
    DBMemo1->setPlainText(FRow.Remark);
    DBEdit1->setText(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), FRow.CreationDateTime));
}

void TJxcDlgAccountChange::SelectFriend(int AFriendID)
{
    // An ID of 0 or one that is not in the list selects the first entry, so the combo box never
    // ends up without a current entry while it has entries.
    const int i = AFriendID > 0 ? cboFriend->findData(AFriendID) : -1;
    cboFriend->setCurrentIndex(i >= 0 ? i : 0);
}

int TJxcDlgAccountChange::SelectedFriendID() const
{
    return cboFriend->currentIndex() >= 0 ? cboFriend->currentData().toInt() : 0;
}

void TJxcDlgAccountChange::FillFriendComboBox()
{
    // Remembered before the refill, which replaces the entries and with them the current index;
    // the friend is then found again by ID, not by position.
    const int selected = SelectedFriendID();
    TJxcFriendComboBox::FillCboWithNull(
        cboFriend, FAccountChangeAction == acOtherExpense ? fkJxcSupplier : fkJxcCustomer);
    SelectFriend(selected);
}

void TJxcDlgAccountChange::PickFriend()
{
    const int kind = FAccountChangeAction == acOtherExpense ? fkJxcSupplier : fkJxcCustomer;
    const int id = TJxcDlgSelectFriend_UI::Show_ByFriendID(this, kind, SelectedFriendID());
    // The picker may have added or changed friends.
    FillFriendComboBox();
    // Must follow the refill, as a friend just added in the picker is not in the old list. Without
    // a picked ID the earlier choice stays, because FillFriendComboBox has already restored it.
    if (id > 0)
        SelectFriend(id);
}

// Gives true only after SaveOther has succeeded. FRow is not touched until the amount has been
// read and a question about it answered with yes; after a failed save it keeps the new values, and
// the next attempt reads the controls over them.
bool TJxcDlgAccountChange::CheckAndSave()
{
    double money = 0;
    if (!TJxcTypedNumbers::ReadCents(EditMoney, lblMoney->text(), money))
        return false;
    // An empty text means there is nothing to ask. Otherwise No is the default button, and any
    // answer but Yes leads back to the amount with its text selected for typing over.
    const QString zero = TJxcAccountChangeEdit::ZeroQuestion(FAccountChangeAction, money, FModifyingChangeID);
    if (!zero.isEmpty()
        && TProcedure::MsgBox(
               this, zero, QString(), MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
            != MsgFlags::ResultYes) {
        EditMoney->setFocus();
        EditMoney->selectAll();
        return false;
    }
    // Only the side of the record's own kind is written; the other keeps what NewOther or the
    // stored record gave it.
    if (FAccountChangeAction == acOtherExpense)
        FRow.OutMoney = money;
    else
        FRow.InMoney = money;
    // Trimmed before it is cut, so leading blanks do not use up any of the 100 characters. The
    // remark below is cut but not trimmed.
    FRow.Reason = cboReason->currentText().trimmed().left(100);
    FRow.AccountName = cboAccountName->currentText().trimmed().left(100);
    FRow.Remark = DBMemo1->toPlainText().left(dlgac_d::RemarkMax);
    // A changed day keeps the time of day the record had.
    const TDateTime old = FRow.BusinessDateTime;
    const TDateTime day = dtv::FromQDate(DBDateTimePicker1->date());
    // The whole part of a TDateTime is the day and the fraction the time. An old value of 45000.75
    // (18:00) with day 45002 picked becomes 45002.75. An unchanged day leaves the value alone, and
    // a record without a business time gets the shown day at midnight. A second attempt after a
    // failed save gives the same result, since the fraction has stayed the same.
    if (day != dtv::DateOf(old))
        FRow.BusinessDateTime = day + (old - std::floor(old));
    QString error;
    if (!TJxcAccountChangeEdit::SaveOther(FRow, FModifyingChangeID, SelectedFriendID(), error)) {
        TProcedure::MsgBox(this, QStringLiteral("保存失败！\r\n\r\n%1").arg(error), QString(), 16);
        return false;
    }
    return true;
}

int TJxcDlgAccountChange_UI::Show_AddIn(QWidget* AOwner)
{
    return dlgac_d::ShowAdd(AOwner, acOtherIncome, 0);
}

int TJxcDlgAccountChange_UI::Show_AddOut(QWidget* AOwner)
{
    return dlgac_d::ShowAdd(AOwner, acOtherExpense, 0);
}

int TJxcDlgAccountChange_UI::Show_AddIn_ByFriend(QWidget* AOwner, int AFriendID)
{
    return dlgac_d::ShowAdd(AOwner, acOtherIncome, AFriendID);
}

int TJxcDlgAccountChange_UI::Show_AddOut_ByFriend(QWidget* AOwner, int AFriendID)
{
    return dlgac_d::ShowAdd(AOwner, acOtherExpense, AFriendID);
}

// False covers a record that cannot be edited here as well as a cancelled dialog; in both cases
// the caller has nothing to refresh.
bool TJxcDlgAccountChange_UI::Show_Modify(QWidget* AOwner, int AChangeID)
{
    TJxcDlgAccountChange dlg(AOwner);
    if (!dlg.Init_ForModify(AChangeID))
        return false;
    return dlg.exec() == QDialog::Accepted;
}

// ---------------------------------------------------------------------------
// TJxcFrameAccountChangeGrid0

TJxcFrameAccountChangeGrid0::TJxcFrameAccountChangeGrid0(QWidget* AParent)
    : TJxcFrameAccountChangeGrid0(AParent, TJxcAccountChangeListLoads::AllKinds)
{
}

// The subclasses pass their kind as AMode. Build runs in this constructor, so when a subclass
// constructor's body begins, the query, the buttons and the empty right-click menu already exist.
TJxcFrameAccountChangeGrid0::TJxcFrameAccountChangeGrid0(QWidget* AParent, int AMode)
    : TBaseFrameDataGrid(AParent)
    , FMode(AMode)
    , FQuery(std::make_unique<TFbQuery>())
{
    Build();
}

TJxcFrameAccountChangeGrid0::~TJxcFrameAccountChangeGrid0()
{
    // Done in the destructor's body because the query and the base frame's grid are destroyed only
    // after it; later there would be no columns to read.
    if (AllowComfortWidths())
        SaveColumnLayout();
}

void TJxcFrameAccountChangeGrid0::Build()
{
    static const char* const names[] = {"JxcFrameAccountChangeGrid0",
        "JxcFrameAccountChangeGrid1_SalesCollection", "JxcFrameAccountChangeGrid2_PurchasePayment",
        "JxcFrameAccountChangeGrid3_OtherMoneyIn", "JxcFrameAccountChangeGrid4_OtherMoneyOut"};
    // FMode is the index, so the names must stand in the order of the kind numbers. Any value
    // outside 1 to 4 takes the first name.
    setObjectName(QString::fromLatin1(names[FMode >= 1 && FMode <= 4 ? FMode : 0]));
    FQuery->SetName(QStringLiteral("QueryAccountChange"));
    // The condition is never true, so this statement yields no rows; the loaders bring the real
    // selection.
    FQuery->SetSQL(QStringLiteral("select * \r\nfrom t_Jxc_Account_Change\r\nwhere 1=2"));
    FQuery->OnCalcFields = [this](TDataSet& ADataSet) { CalcFields(ADataSet); };
    // The row's columns, the dates of its orders, then the calculated fields.
    if (TJxcListFrameParts::Define(*FQuery, QStringLiteral("t_Jxc_Account_Change"), {})) {
        FQuery->AddField(QStringLiteral("SalesCreationDateTime"), ftDateTime);
        FQuery->AddField(QStringLiteral("PurchaseCreationDateTime"), ftDateTime);
        for (const char* name :
            {"Calc_ChangeIDString", "Calc_AccountChangeAction", "Calc_SalesIDString", "Calc_PurchaseIDString",
                "Calc_FriendName", "Calc_FriendNameAndReason", "Calc_CreationDatetime"})
            FQuery->AddCalcField(QString::fromLatin1(name), ftString, 200);
        // Kept as a number, unlike the text fields above, because the footer adds it up.
        FQuery->AddCalcField(QStringLiteral("Calc_Money"), ftBCD, TJxcDecimal::Scale);
    }
    DataSource1 = new TDataSetModel(FQuery.get(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSetTranslator1 = new TDataSetTranslator(this);
    DataSetTranslator1->setObjectName(QStringLiteral("DataSetTranslator1"));
    DataSetTranslator1->LangStrings1().SetText(QString::fromUtf8(dlgac_d::ColumnRules));

    PopupMenuRight = new QMenu(this);
    PopupMenuRight->setObjectName(QStringLiteral("PopupMenuRight"));
    // The all-kinds list has no menu of its own: the related records of the row.
    if (FMode == TJxcAccountChangeListLoads::AllKinds)
        TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popHolder_All", QStringLiteral("popHolder_All"));
    auto button = [this](const char* AName, const QString& ACaption) {
        return TJxcListFrameParts::AddToolButton(pnlBasicToolBar, btnBaseSearch, AName, ACaption);
    };
    btnAddSalesIn = button("btnAddSalesIn", QStringLiteral("销售收款"));
    btnAddPurchaseOut = button("btnAddPurchaseOut", QStringLiteral("采购付款"));
    btnAddOtherIn = button("btnAddOtherIn", QStringLiteral("其它收入"));
    btnAddOtherOut = button("btnAddOtherOut", QStringLiteral("其它支出"));
    btnModify = button("btnModify", QStringLiteral("修改"));
    // Only the add button of the list's kind shows.
    btnAddSalesIn->setVisible(FMode == acSalesCollection);
    btnAddPurchaseOut->setVisible(FMode == acPurchasePayment);
    btnAddOtherIn->setVisible(FMode == acOtherIncome);
    btnAddOtherOut->setVisible(FMode == acOtherExpense);
    connect(btnAddSalesIn, &QToolButton::clicked, this, [this] { Sub_AddRecord_SalesIn(); });
    connect(btnAddPurchaseOut, &QToolButton::clicked, this, [this] { Sub_AddRecord_PurchaseOut(); });
    connect(btnAddOtherIn, &QToolButton::clicked, this, [this] { Sub_AddRecord_OtherIn(); });
    connect(btnAddOtherOut, &QToolButton::clicked, this, [this] { Sub_AddRecord_OtherOut(); });
    connect(btnModify, &QToolButton::clicked, this, [this] { Sub_ModifyRecord(); });

    F_TableName = QStringLiteral("t_Jxc_Account_Change");
    F_KeyFieldName = QStringLiteral("ChangeID");
    FExportXlsModuleName = QStringLiteral("收支记录");
    FDoubleClickTarget = btnModify;
    AfterConstruction();
    // The column may be missing, and then the footer simply has no sum.
    if (TColumnEh* c = Grid1->FieldColumn(QStringLiteral("Calc_Money"))) {
        c->Footer.ValueType = fvtSum;
        c->Footer.DisplayFormat = QStringLiteral("0.00");
    }
    Grid1->SetFooterRowCount(1);
    Grid1->SetSumListActive(true);
}

// Runs for each row through OnCalcFields and fills the fields that the column rules show. It works
// on the dataset it is given and not on FQuery, so it relies on no other state of the frame.
void TJxcFrameAccountChangeGrid0::CalcFields(TDataSet& ADataSet)
{
    TJxcAccountChangeDataSet::Calc_ChangeIDString(ADataSet);
    TJxcAccountChangeDataSet::Calc_AccountChangeAction(ADataSet);
    const int salesID = ADataSet.FieldByName(QStringLiteral("SalesID")).AsInteger();
    const int purchaseID = ADataSet.FieldByName(QStringLiteral("PurchaseID")).AsInteger();
    // A record of other income or expense has no order, and its ID is then not above 0: the column
    // stays empty instead of showing a number made up from missing values. FindField is used
    // because the calculated field may not have been defined.
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_SalesIDString")))
        f->SetAsString(salesID > 0 ? TJxcSalesDataSet::MakeSalesIDString(ADataSet) : QString());
    if (TField* f = ADataSet.FindField(QStringLiteral("Calc_PurchaseIDString")))
        f->SetAsString(purchaseID > 0 ? TJxcPurchaseDataSet::MakePurchaseIDString(ADataSet) : QString());
    TJxcDataSet::Calc_FriendName(ADataSet);
    TJxcAccountChangeDataSet::Calc_FriendNameAndReason(ADataSet);
    TJxcAccountChangeDataSet::Calc_Money(ADataSet);
    TDateTimeProcedure::Calc_YYYYMMDD_Today123(
        &ADataSet, QStringLiteral("CreationDateTime"), QStringLiteral("Calc_CreationDatetime"));
}

// Every LoadRecords method ends here. The remembered condition and text colour are cleared even if
// the load then fails. A query without fields is not opened at all, and after a successful load
// the last row is current.
bool TJxcFrameAccountChangeGrid0::LoadRecords(const TJxcListLoad& ALoad)
{
    ClearLastWhereAndTextColor();
    if (FQuery->DataFieldCount() == 0 || !ALoad.Open(AnyDB(), *FQuery))
        return false;
    FQuery->Last();
    return true;
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_All()
{
    return LoadRecords(TJxcAccountChangeListLoads::All(FMode));
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_ByAccountName(const QString& AAccountName)
{
    return LoadRecords(TJxcAccountChangeListLoads::ByAccountName(FMode, AAccountName));
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_ByDateTime(TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcAccountChangeListLoads::ByDateTime(FMode, SS, EE));
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_ByFriendID(int AFriendID)
{
    return LoadRecords(TJxcAccountChangeListLoads::ByFriendID(FMode, AFriendID));
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_ByReason(const QString& AReason)
{
    return LoadRecords(TJxcAccountChangeListLoads::ByReason(FMode, AReason));
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_BySalesID(int ASalesID)
{
    // FMode is not passed on, here or for a purchase: the order alone chooses the rows. The menu
    // therefore compares a row's own kind with FMode before it names the row's values.
    return LoadRecords(TJxcAccountChangeListLoads::BySalesID(ASalesID));
}

bool TJxcFrameAccountChangeGrid0::LoadRecords_ByPurchaseID(int APurchaseID)
{
    return LoadRecords(TJxcAccountChangeListLoads::ByPurchaseID(APurchaseID));
}

bool TJxcFrameAccountChangeGrid0::IsEmpty() const
{
    // A query that was never opened counts as empty, so callers need no separate test before they
    // read the current row.
    return !FQuery->Active() || FQuery->IsEmpty();
}

int TJxcFrameAccountChangeGrid0::CurrentChangeID() const
{
    return IsEmpty() ? 0 : CurrentIntegerOf(QStringLiteral("ChangeID"));
}

bool TJxcFrameAccountChangeGrid0::Sub_AddRecord_SalesIn()
{
    const auto& run = JxcAccountChangeHooks().CollectBatch;
    if (!run) {
        dlgac_d::NotInstalled(this);
        return false;
    }
    // False means that no batch ran; the list is then left alone and nobody is told of a change.
    if (!run(this))
        return false;
    DoAction_AfterModify();
    RefreshAllRecords_Silent();
    return true;
}

bool TJxcFrameAccountChangeGrid0::Sub_AddRecord_PurchaseOut()
{
    const auto& run = JxcAccountChangeHooks().PayBatch;
    if (!run) {
        dlgac_d::NotInstalled(this);
        return false;
    }
    if (!run(this))
        return false;
    RefreshAllRecords_Silent();
    DoAction_AfterModify();
    return true;
}

int TJxcFrameAccountChangeGrid0::Sub_AddRecord_OtherIn()
{
    return ShowNew(TJxcDlgAccountChange_UI::Show_AddIn(this));
}

int TJxcFrameAccountChangeGrid0::Sub_AddRecord_OtherOut()
{
    return ShowNew(TJxcDlgAccountChange_UI::Show_AddOut(this));
}

// Takes the key from the add dialogs, where 0 means that nothing was stored. A list not yet opened
// is loaded first, so that there is an open query to reopen and search for the new record. The key
// is passed on unchanged to the caller.
int TJxcFrameAccountChangeGrid0::ShowNew(int AChangeID)
{
    if (AChangeID > 0) {
        if (!FQuery->Active())
            LoadRecords_All();
        ReopenDataSet_LocateNew(AChangeID);
        DoAction_AfterModify();
    }
    return AChangeID;
}

bool TJxcFrameAccountChangeGrid0::Sub_ModifyRecord()
{
    if (IsEmpty())
        return false;
    const int id = CurrentChangeID();
    bool saved = false;
    // The kind comes from the row and not from FMode, because the all-kinds list mixes records
    // that need different dialogs.
    switch (CurrentIntegerOf(QStringLiteral("AccountChangeAction"))) {
    case acSalesCollection:
    case acPurchasePayment: {
        // Collections and payments change with their orders' states: their own dialogs.
        const bool collection = CurrentIntegerOf(QStringLiteral("AccountChangeAction")) == acSalesCollection;
        // Both choices are members of the one shared hooks object, so the reference binds to the
        // stored hook without a copy.
        const auto& open
            = collection ? JxcAccountChangeHooks().ModifyCollection : JxcAccountChangeHooks().ModifyPayment;
        if (!open) {
            dlgac_d::NotInstalled(this);
            return false;
        }
        saved = open(this, id);
        break;
    }
    case acOtherIncome:
    case acOtherExpense:
        saved = TJxcDlgAccountChange_UI::Show_Modify(this, id);
        break;
    // A row of an unknown kind has no dialog and is left as it is.
    default:
        return false;
    }
    // A cancelled dialog stops here, which spares the reload and keeps the user's place in the
    // list.
    if (!saved)
        return false;
    DoAction_AfterModify();
    RefreshAllRecords_Silent();
    return true;
}

QAction* TJxcFrameAccountChangeGrid0::MenuItem(
    const char* AName, const QString& ACaption, const std::function<void()>& AAction)
{
    QAction* a = TJxcListFrameParts::AddMenuItem(PopupMenuRight, AName, ACaption);
    // The action is copied into the connection, so callers may pass a temporary lambda. Whether
    // there is a row is tested at the moment of the click, since the menu only updates its enabled
    // states when it is about to open.
    connect(a, &QAction::triggered, this, [this, AAction] {
        if (!IsEmpty())
            AAction();
    });
    return a;
}

// ---------------------------------------------------------------------------

TJxcFrameAccountChangeGrid1_SalesCollection::TJxcFrameAccountChangeGrid1_SalesCollection(QWidget* AParent)
    : TJxcFrameAccountChangeGrid0(AParent, acSalesCollection)
{
    // Called from here because the items go into PopupMenuRight, which the base constructor has
    // created by now.
    BuildRightMenu();
}

void TJxcFrameAccountChangeGrid1_SalesCollection::BuildRightMenu()
{
    using UI = TJxcDlgBusinessRecords_UI;
    // The arguments follow the menu from top to bottom: the edit item, the order item, the
    // filtered views, the full list. Each view has a caption with a place for the row's value, a
    // function that reads this value and one that opens the window. All functions read the current
    // row when they are called, not now.
    BuildKindMenu(QStringLiteral("修改收款记录"),
        {"popModifySales", [] { return QStringLiteral("查看销售单"); },
            [this] { TJxcDlgSales_UI::Show_ForModify(this, CurrentSalesID(), 0); }},
        {{"popShowRecordsByFriendID", QStringLiteral("查看收款记录 <客户名称：%1>"),
             [this] { return CurrentTextOf(QStringLiteral("Calc_FriendName")); },
             [this] { UI::Show_FriendID_SalesCollection(this, CurrentFriendID()); }},
            {"popShowRecordsBySalesID", QStringLiteral("查看收款记录 <销售单号：%1>"),
                [this] { return CurrentTextOf(QStringLiteral("Calc_SalesIDString")); },
                [this] { UI::Show_SalesID_SalesCollection(this, CurrentSalesID()); }},
            {"popShowRecordsByAccounName", QStringLiteral("查看收款记录 <账户名称：%1>"),
                [this] { return CurrentAccountName(); },
                [this] { UI::Show_AccountName_SalesCollection(this, CurrentAccountName()); }}},
        QStringLiteral("查看全部收款记录"), [this] { UI::Show_AllRecords_SalesCollection(this); });
}

void TJxcFrameAccountChangeGrid0::BuildKindMenu(const QString& AModify, const TOrderItem& AOrder,
    const QList<TView>& AViews, const QString& AAll, const std::function<void()>& AShowAll)
{
    QAction* modify = MenuItem("popModifyRecord", AModify, [this] { Sub_ModifyRecord(); });
    // An item without a name is left out; the menus of other income and expense pass an empty one.
    // Its caption function already runs here, usually before any rows are loaded, so it must cope
    // with an empty list.
    QAction* order = AOrder.Name ? MenuItem(AOrder.Name, AOrder.Caption(), AOrder.Open) : nullptr;
    for (const TView& v : AViews) {
        QAction* a = MenuItem(v.Name, v.Pattern.arg(QStringLiteral("无")), v.Open);
        // The pattern is kept beside the action because the caption has lost its %1 once a value
        // is filled in; each opening of the menu starts again from the pattern.
        FViews.append({a, v.Pattern, v.Value});
    }
    PopupMenuRight->addSeparator();
    // This item and the refresh item are not made with MenuItem, which ignores clicks in an empty
    // list: both must also work without rows.
    QAction* all = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popShowRecords1All", AAll);
    connect(all, &QAction::triggered, this, AShowAll);
    QAction* refresh = TJxcListFrameParts::AddMenuItem(PopupMenuRight, "popRefresh", QStringLiteral("刷新"));
    connect(refresh, &QAction::triggered, this, [this] { RefreshAllRecords_Manual(); });
    // The captions name the current row's values, "无" without rows; the
    // row's items are offered only when there is a row.
    const std::function<QString()> orderCaption = AOrder.Caption;
    // The caption function is captured as a copy, since AOrder is only a reference to the caller's
    // argument and is gone by the time the menu opens.
    connect(PopupMenuRight, &QMenu::aboutToShow, this, [this, modify, order, orderCaption] {
        const bool rows = !IsEmpty();
        // With a row of another kind the view captions show "无", while the items themselves stay
        // enabled as for any row.
        const bool ofKind = rows && CurrentIntegerOf(QStringLiteral("AccountChangeAction")) == FMode;
        modify->setEnabled(rows);
        if (order) {
            order->setEnabled(rows);
            order->setText(orderCaption());
        }
        for (const TViewItem& item : FViews) {
            item.Action->setEnabled(rows);
            item.Action->setText(
                item.Pattern.arg(TJxcListFrameParts::OrNone(ofKind ? item.Value() : QString())));
        }
    });
}

TJxcFrameAccountChangeGrid2_PurchasePayment::TJxcFrameAccountChangeGrid2_PurchasePayment(QWidget* AParent)
    : TJxcFrameAccountChangeGrid0(AParent, acPurchasePayment)
{
    BuildRightMenu();
}

void TJxcFrameAccountChangeGrid2_PurchasePayment::BuildRightMenu()
{
    using UI = TJxcDlgBusinessRecords_UI;
    BuildKindMenu(QStringLiteral("修改付款记录"),
        {"popModifyPurchase",
            [this] {
                // BuildKindMenu calls this during construction, when there is no row yet, hence
                // the test; the purchase number is added only for a payment row.
                const bool row
                    = !IsEmpty() && CurrentIntegerOf(QStringLiteral("AccountChangeAction")) == FMode;
                return row ? QStringLiteral("查看采购单 <%1>")
                                 .arg(CurrentTextOf(QStringLiteral("Calc_PurchaseIDString")))
                           : QStringLiteral("查看采购单");
            },
            [this] {
                // The purchase window is reached through a hook, so it is looked up at the click
                // and may have been put in after this menu was built.
                if (JxcAccountChangeHooks().ShowPurchase)
                    JxcAccountChangeHooks().ShowPurchase(this, CurrentPurchaseID());
                else
                    dlgac_d::NotInstalled(this);
            }},
        {{"popShowRecordsByFriendID", QStringLiteral("查看付款记录 <供 应 商：%1>"),
             [this] { return CurrentTextOf(QStringLiteral("Calc_FriendName")); },
             [this] { UI::Show_FriendID_PurchasePayment(this, CurrentFriendID()); }},
            {"popShowRecordsByPurchaseID", QStringLiteral("查看付款记录 <采购单号：%1>"),
                [this] { return CurrentTextOf(QStringLiteral("Calc_PurchaseIDString")); },
                [this] { UI::Show_PurchaseID_PurchasePayment(this, CurrentPurchaseID()); }},
            {"popShowRecordsByAccounName", QStringLiteral("查看付款记录 <账户名称：%1>"),
                [this] { return CurrentAccountName(); },
                [this] { UI::Show_AccountName_PurchasePayment(this, CurrentAccountName()); }}},
        QStringLiteral("查看全部付款记录"), [this] { UI::Show_AllRecords_PurchasePayment(this); });
}

TJxcFrameAccountChangeGrid3_OtherMoneyIn::TJxcFrameAccountChangeGrid3_OtherMoneyIn(QWidget* AParent)
    : TJxcFrameAccountChangeGrid0(AParent, acOtherIncome)
{
    BuildRightMenu();
}

void TJxcFrameAccountChangeGrid3_OtherMoneyIn::BuildRightMenu()
{
    BuildOtherMoneyMenu();
}

TJxcFrameAccountChangeGrid4_OtherMoneyOut::TJxcFrameAccountChangeGrid4_OtherMoneyOut(QWidget* AParent)
    : TJxcFrameAccountChangeGrid0(AParent, acOtherExpense)
{
    BuildRightMenu();
}

void TJxcFrameAccountChangeGrid4_OtherMoneyOut::BuildRightMenu()
{
    BuildOtherMoneyMenu();
}

// Other income and other expense differ only in their words and windows.
void TJxcFrameAccountChangeGrid0::BuildOtherMoneyMenu()
{
    using UI = TJxcDlgBusinessRecords_UI;
    const bool out = FMode == acOtherExpense;
    const QString word = out ? QStringLiteral("支出") : QStringLiteral("收入");
    // Pointers to the window functions are chosen once here, so the menu below is written a single
    // time for both kinds. The lambdas copy them, as these locals end with the method.
    auto byFriend = out ? &UI::Show_FriendID_OtherMoneyOut : &UI::Show_FriendID_OtherMoneyIn;
    auto byReason = out ? &UI::Show_Reason_OtherMoneyOut : &UI::Show_Reason_OtherMoneyIn;
    auto byAccount = out ? &UI::Show_AccountName_OtherMoneyOut : &UI::Show_AccountName_OtherMoneyIn;
    auto all = out ? &UI::Show_AllRecords_OtherMoneyOut : &UI::Show_AllRecords_OtherMoneyIn;
    // The empty second argument leaves out the order item. In the view captions a literal "%1" is
    // passed as the last value, so that the pattern keeps a place for the row's value: for
    // expenses the account caption becomes "查看支出记录" followed by "账户名称：%1". This needs the form of
    // arg that takes several strings at once; in chained calls the next one would fill the
    // reinserted %1.
    BuildKindMenu(QStringLiteral("修改%1记录").arg(word), {},
        {{"popShowRecordsByFriendID",
             QStringLiteral("查看%1记录 <%2：%3>")
                 .arg(word, out ? QStringLiteral("供 应 商") : QStringLiteral("客户名称"),
                     QStringLiteral("%1")),
             [this] { return CurrentTextOf(QStringLiteral("Calc_FriendName")); },
             [this, byFriend] { byFriend(this, CurrentFriendID()); }},
            {"popShowRecordsByReason",
                QStringLiteral("查看%1记录 <收支事项：%2>").arg(word, QStringLiteral("%1")),
                [this] { return CurrentReason(); }, [this, byReason] { byReason(this, CurrentReason()); }},
            {"popShowRecordsByAccounName",
                QStringLiteral("查看%1记录 <账户名称：%2>").arg(word, QStringLiteral("%1")),
                [this] { return CurrentAccountName(); },
                [this, byAccount] { byAccount(this, CurrentAccountName()); }}},
        QStringLiteral("查看全部%1记录").arg(word), [this, all] { all(this); });
}
