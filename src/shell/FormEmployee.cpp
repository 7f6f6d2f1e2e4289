/*
 * Provides a list-and-edit dialog base and the employee dialog built on it. TBaseFormEdit holds a
 * grid panel and an edit panel in one window and shows one at a time; it owns the dataset, the
 * buttons and the flow between the panels. TFormEmployee supplies the steps: loading rows, filling
 * the sheet, saving, and checking and carrying out a delete. FEditMode, set by the add and modify
 * buttons before the sheet is filled, tells those steps which case they serve. A derived
 * constructor must create its widgets first and then call FinishCreate, which loads the records
 * and opens the list.
 */
#include "shell/FormEmployee.h"

#include "app/App.h"
#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "ui/BaseBasicForm.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/EditHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace formemployee_detail {

const QSize ListSize(560, 420);
const QSize DetailSize(480, 400);

QPushButton* MakeButton(QWidget* AParent, QBoxLayout* ALayout, const QString& AName, const QString& AText)
{
    auto* button = new QPushButton(AText, AParent);
    button->setObjectName(AName);
    button->setMinimumSize(82, 28);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in the name edit
    // could press one of them.
    button->setAutoDefault(false);
    ALayout->addWidget(button);
    return button;
}

// qMax keeps the top left corner inside the work area when the form is larger than it. A 560 by
// 420 list in a 1920 by 1040 area at 0,0 lands at 680,310; in an area 500 wide the offset of -30
// becomes 0.
void CentreOnWorkArea(QWidget* AForm)
{
    const QRect area = TScreenWorkArea::Get(AForm);
    if (area.isEmpty())
        return;
    AForm->move(area.x() + qMax(0, (area.width() - AForm->width()) / 2),
        area.y() + qMax(0, (area.height() - AForm->height()) / 2));
}

} // namespace formemployee_detail

// ---------------------------------------------------------------------------
// TBaseFormEdit

TBaseFormEdit::TBaseFormEdit(QWidget* AOwner)
    : TBaseBasicForm(AOwner)
    , FQuery(std::make_unique<TDataSet>(QStringLiteral("Query1")))
{
    using namespace formemployee_detail;
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);

    layoutList = new QFrame(this);
    layoutList->setObjectName(QStringLiteral("layoutList"));
    auto* listLayout = new QVBoxLayout(layoutList);
    auto* listButtons = new QHBoxLayout;
    btnAdd = MakeButton(layoutList, listButtons, QStringLiteral("btnAdd"), QStringLiteral("增 加"));
    btnModify = MakeButton(layoutList, listButtons, QStringLiteral("btnModify"), QStringLiteral("修 改"));
    btnDelete = MakeButton(layoutList, listButtons, QStringLiteral("btnDelete"), QStringLiteral("删 除"));
    listButtons->addStretch();
    btnClose = MakeButton(layoutList, listButtons, QStringLiteral("btnClose"), QStringLiteral("关 闭"));
    listLayout->addLayout(listButtons);
    DBGridEh1 = new TDBGridEh(layoutList);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->SetRowSelect(true);
    listLayout->addWidget(DBGridEh1);
    root->addWidget(layoutList);

    layoutDetail = new QFrame(this);
    layoutDetail->setObjectName(QStringLiteral("layoutDetail"));
    auto* detailLayout = new QVBoxLayout(layoutDetail);
    PageControl1 = new QTabWidget(layoutDetail);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    SheetEdit = new QWidget(PageControl1);
    SheetEdit->setObjectName(QStringLiteral("SheetEdit"));
    PageControl1->addTab(SheetEdit, QString());
    detailLayout->addWidget(PageControl1);
    auto* detailButtons = new QHBoxLayout;
    detailButtons->addStretch();
    btnOK = MakeButton(layoutDetail, detailButtons, QStringLiteral("btnOK"), QStringLiteral("确定"));
    btnCancel = MakeButton(layoutDetail, detailButtons, QStringLiteral("btnCancel"), QStringLiteral("取消"));
    detailLayout->addLayout(detailButtons);
    root->addWidget(layoutDetail);

    layoutList->hide();
    layoutDetail->hide();
    DBGridEh1->SetDataSet(FQuery.get());

    connect(btnAdd, &QPushButton::clicked, this, &TBaseFormEdit::btnAddClick);
    connect(btnModify, &QPushButton::clicked, this, &TBaseFormEdit::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TBaseFormEdit::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TBaseFormEdit::btnCloseClick);
    connect(btnOK, &QPushButton::clicked, this, &TBaseFormEdit::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TBaseFormEdit::btnCancelClick);
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this] {
        if (!FQuery->IsEmpty())
            btnModifyClick();
    });
}

// FQuery is a member and is destroyed before the base class deletes its child widgets, so an
// attached grid would outlive the dataset it points to.
TBaseFormEdit::~TBaseFormEdit()
{
    // The grid goes before the dataset it shows.
    DBGridEh1->SetDataSet(nullptr);
}

// Called from the derived constructor and not from this class's own, where virtual calls would not
// yet reach the derived overrides. After a failed load ShowList is not reached and both panels
// stay hidden.
void TBaseFormEdit::FinishCreate(const QString& AModuleName)
{
    FModuleName = AModuleName;
    PageControl1->setTabText(0, AModuleName);
    if (!Sub_LoadRecords()) {
        TProcedure::MsgBox(this,
            QStringLiteral("出现错误提示，内容如下：#13#10") + AnyDB().LastExceptionMessage,
            QStringLiteral("错误提示"), MsgFlags::IconStop);
        return;
    }
    ShowList();
}

// Asks isHidden and not isVisible: the latter is also false while the form itself is not on
// screen, even with the edit panel chosen.
bool TBaseFormEdit::IsDetailShown() const
{
    return !layoutDetail->isHidden();
}

bool TBaseFormEdit::Sub_LoadRecords()
{
    return true;
}
bool TBaseFormEdit::Sub_InitDetailPanel()
{
    return true;
}
bool TBaseFormEdit::Sub_SaveRecord()
{
    return true;
}
bool TBaseFormEdit::CanDeleteCurrent()
{
    return true;
}
bool TBaseFormEdit::DeleteCurrent()
{
    return FQuery->Delete();
}

void TBaseFormEdit::ShowList()
{
    layoutDetail->hide();
    layoutList->show();
    setSizeGripEnabled(true);
    // The size limits left by ShowDetail must be lifted before resize, which would otherwise be
    // held to 480 by 400.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(formemployee_detail::ListSize);
    formemployee_detail::CentreOnWorkArea(this);
    setWindowTitle(
        FModuleName + QStringLiteral(" [共%1条记录]").arg(FQuery->Active() ? FQuery->RecordCount() : -1));
    DBGridEh1->setFocus();
}

void TBaseFormEdit::ShowDetail()
{
    layoutList->hide();
    layoutDetail->show();
    setSizeGripEnabled(false);
    setFixedSize(formemployee_detail::DetailSize);
    formemployee_detail::CentreOnWorkArea(this);
}

// The saved record is found again by its key, because a reload does not keep the current row by
// itself. If the dataset is closed after the load, or the key is 0 or below, no search is made.
void TBaseFormEdit::ReloadAndLocate(const QString& AKeyField, int AKey)
{
    Sub_LoadRecords();
    if (FQuery->Active() && AKey > 0)
        FQuery->Locate(AKeyField, AKey);
}

void TBaseFormEdit::btnAddClick()
{
    if (TDBGridEhHelper::IsDataSetNotReady(DBGridEh1))
        return;
    // The mode has to be set before Sub_InitDetailPanel, which uses it to choose between a blank
    // sheet and the current row. The row number is kept for btnCancelClick.
    FEditMode = emAdd;
    FRememberedRecNo = FQuery->RecNo();
    ShowDetail();
    Sub_InitDetailPanel();
    setWindowTitle(QStringLiteral("%1 [增加]").arg(FModuleName));
}

void TBaseFormEdit::btnModifyClick()
{
    if (TDBGridEhHelper::IsDataSetNotReady(DBGridEh1) || TDBGridEhHelper::IsEmptyWithHint(DBGridEh1))
        return;
    FEditMode = emModify;
    FRememberedRecNo = FQuery->RecNo();
    ShowDetail();
    Sub_InitDetailPanel();
    setWindowTitle(QStringLiteral("%1 [修改]").arg(FModuleName));
}

void TBaseFormEdit::btnDeleteClick()
{
    if (TDBGridEhHelper::IsDataSetNotReady(DBGridEh1) || TDBGridEhHelper::IsEmptyWithHint(DBGridEh1))
        return;
    // The form's own refusal comes before the question, so the user is not asked to confirm a
    // delete that will be turned down. The question defaults to No.
    if (!CanDeleteCurrent())
        return;
    if (TProcedure::MsgBox(this, QStringLiteral("真的要删除吗？"), QString(),
            MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo)
        != MsgFlags::ResultYes)
        return;
    if (!DeleteCurrent()) {
        TProcedure::MsgBox(this, QStringLiteral("删除失败，数据库拒绝了这次删除，记录没有删除。"),
            QStringLiteral("删除失败"), MsgFlags::IconStop);
        return;
    }
    // The list stays open after a delete, so ShowList does not run and the count in the title is
    // renewed here.
    setWindowTitle(
        FModuleName + QStringLiteral(" [共%1条记录]").arg(FQuery->Active() ? FQuery->RecordCount() : -1));
}

void TBaseFormEdit::btnOKClick()
{
    // Takes the focus from the edit in use, so that anything it does on losing focus happens
    // before the values are read.
    btnOK->setFocus();
    FSaveError.clear();
    if (!Sub_SaveRecord()) {
        TProcedure::MsgBox(this, QStringLiteral("保存失败，提示内容如下：#13#10") + FSaveError,
            QStringLiteral("保存失败"), MsgFlags::IconStop);
        return;
    }
    ShowList();
}

void TBaseFormEdit::btnCancelClick()
{
    // After an abandoned add the list returns to the row that was current before. Modifying needs
    // no step back, as the sheet's plain edits do not touch the dataset. A remembered number of 0
    // or less gives no row to return to.
    if (FEditMode == emAdd && FRememberedRecNo > 0)
        FQuery->SetRecNo(FRememberedRecNo);
    ShowList();
}

void TBaseFormEdit::btnCloseClick()
{
    done(TFormHelper::mrOk);
}

void TBaseFormEdit::closeEvent(QCloseEvent* AEvent)
{
    if (IsDetailShown()) {
        // Closing while editing only leaves the edit.
        btnCancelClick();
        AEvent->ignore();
        return;
    }
    TBaseBasicForm::closeEvent(AEvent);
}

// Escape in a dialog arrives here and not in closeEvent, so the rule that leaving an edit returns
// to the list is repeated.
void TBaseFormEdit::reject()
{
    if (IsDetailShown()) {
        btnCancelClick();
        return;
    }
    TBaseBasicForm::reject();
}

// ---------------------------------------------------------------------------
// TFormEmployee

TFormEmployee::TFormEmployee(QWidget* AOwner)
    : TBaseFormEdit(AOwner)
{
    auto label = [this](const QString& AName, const QString& AText, const QRect& AGeometry) {
        auto* l = new QLabel(AText, SheetEdit);
        l->setObjectName(AName);
        l->setGeometry(AGeometry);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto edit = [this](const QString& AName, const QRect& AGeometry) {
        auto* e = new QLineEdit(SheetEdit);
        e->setObjectName(AName);
        e->setGeometry(AGeometry);
        return e;
    };
    lblUserID = label(QStringLiteral("lblUserID"), QStringLiteral("用户编号："), {16, 20, 90, 22});
    DBEditUserID = edit(QStringLiteral("DBEditUserID"), {110, 18, 120, 24});
    // The number is for display: saving takes the ID from the insert or from the current row, not
    // from this edit.
    DBEditUserID->setReadOnly(true);
    DBEditUserID->setFocusPolicy(Qt::NoFocus);
    lblUserName = label(QStringLiteral("lblUserName"), QStringLiteral("用户名称："), {16, 54, 90, 22});
    DBEditUserName = edit(QStringLiteral("DBEditUserName"), {110, 52, 200, 24});
    TCustomEditHelper::SetMaxLength(*DBEditUserName, EmployeeMaxNameLength);

    const std::pair<QCheckBox**, const char*> boxes[] = {
        {&chkAllowShowCost, "允许查看成本价、利润"},
        {&chkAllowShowPurchase, "允许查看供应商、采购记录"},
        {&chkAllowShowStat, "允许查看统计"},
        {&chkAllowShowIncome, "允许收入支出"},
        {&chkAllowExportExcel, "允许导出EXCEL"},
        {&chkAllowCorrectGoodsQty, "允许库存修正"},
        {&chkAllowDeleteOrder, "允许删除销售单、采购单、商品、客户等"},
        {&chkAllowModifyOrder, "允许修改销售单、采购单、商品、客户等"},
    };
    // Matches the table above by index, so both must keep the same order and length, and the loop
    // limit of 8 must follow them.
    const char* names[]
        = {"chkAllowShowCost", "chkAllowShowPurchase", "chkAllowShowStat", "chkAllowShowIncome",
            "chkAllowExportExcel", "chkAllowCorrectGoodsQty", "chkAllowDeleteOrder", "chkAllowModifyOrder"};
    const TApp* app = App();
    const bool lan = app && app->IsLanMasterOrClient();
    int top = 90;
    for (int i = 0; i < 8; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(boxes[i].second), SheetEdit);
        box->setObjectName(QLatin1String(names[i]));
        box->setGeometry(110, top, 320, 22);
        // Outside a LAN setup the boxes are hidden but still exist. They are filled from the
        // record and read on saving, so modifying a name there writes back the permissions that
        // were loaded.
        box->setVisible(lan);
        *boxes[i].first = box;
        // Eight steps of 26 from 90 leave top at 298, just below the last box, which ends at 294;
        // the notice then starts at 304.
        top += 26;
    }
    lblNewUserPasswordNotice = new QLabel(QStringLiteral("注：新用户的初始密码958"), SheetEdit);
    lblNewUserPasswordNotice->setObjectName(QStringLiteral("lblNewUserPasswordNotice"));
    lblNewUserPasswordNotice->setGeometry(110, top + 6, 300, 20);

    FinishCreate(QStringLiteral("用户列表"));
}

TFormEmployee::~TFormEmployee() = default;

QList<QCheckBox*> TFormEmployee::Boxes() const
{
    return {chkAllowShowCost, chkAllowShowPurchase, chkAllowShowStat, chkAllowShowIncome, chkAllowExportExcel,
        chkAllowCorrectGoodsQty, chkAllowDeleteOrder, chkAllowModifyOrder};
}

// Mirror of PermissionToBoxes. A permission handled in one and not in the other would not survive
// loading and saving an employee.
TEmployeePermissonRecord TFormEmployee::PermissionFromBoxes() const
{
    TEmployeePermissonRecord r;
    r.AllowShowCost = chkAllowShowCost->isChecked();
    r.AllowShowPurchase = chkAllowShowPurchase->isChecked();
    r.AllowShowStat = chkAllowShowStat->isChecked();
    r.AllowShowIncome = chkAllowShowIncome->isChecked();
    r.AllowExportExcel = chkAllowExportExcel->isChecked();
    r.AllowCorrectGoodsQty = chkAllowCorrectGoodsQty->isChecked();
    r.AllowDeleteOrder = chkAllowDeleteOrder->isChecked();
    r.AllowModifyOrder = chkAllowModifyOrder->isChecked();
    return r;
}

void TFormEmployee::PermissionToBoxes(const TEmployeePermissonRecord& ARecord)
{
    chkAllowShowCost->setChecked(ARecord.AllowShowCost);
    chkAllowShowPurchase->setChecked(ARecord.AllowShowPurchase);
    chkAllowShowStat->setChecked(ARecord.AllowShowStat);
    chkAllowShowIncome->setChecked(ARecord.AllowShowIncome);
    chkAllowExportExcel->setChecked(ARecord.AllowExportExcel);
    chkAllowCorrectGoodsQty->setChecked(ARecord.AllowCorrectGoodsQty);
    chkAllowDeleteOrder->setChecked(ARecord.AllowDeleteOrder);
    chkAllowModifyOrder->setChecked(ARecord.AllowModifyOrder);
}

int TFormEmployee::CurrentEmployeeID() const
{
    const TField* field = FQuery->FindField(QStringLiteral("EmployeeID"));
    return field && !FQuery->IsEmpty() ? field->AsInteger() : 0;
}

bool TFormEmployee::Sub_LoadRecords()
{
    if (!AnyDB().OpenDataSet(FQuery.get(), QStringLiteral("select * from t_Employee order by EmployeeID")))
        return false;
    // The columns are rebuilt on each load, so the hiding, captions and widths below have to be
    // applied again after it.
    DBGridEh1->RebuildColumnsFromFields();
    // Password columns never show, not even as hashes.
    TDBGridEhHelper::SetColumnsVisible(
        DBGridEh1, QStringLiteral("Password,PasswordMD5,PermissionText"), false);
    TDBGridEhHelper::SetColumnTitleCaption(
        DBGridEh1, QStringLiteral("EmployeeID"), QStringLiteral("用户编号"));
    TDBGridEhHelper::SetColumnTitleCaption(
        DBGridEh1, QStringLiteral("EmployeeName"), QStringLiteral("用户名称"));
    // The longest name the edit allows shows whole on one line, also in
    // Chinese characters; a cell never wraps into a half-hidden second line.
    if (TColumnEh* name = TDBGridEhHelper::FindColumnByFieldName(DBGridEh1, QStringLiteral("EmployeeName")))
        name->SetWidth(qMax(name->Width(),
            DBGridEh1->fontMetrics().horizontalAdvance(QString(EmployeeMaxNameLength, QChar(0x6C49))) + 16));
    DBGridEh1->setWordWrap(false);
    TDBGridEhHelper::SetAllEndEllipsis(DBGridEh1);
    return true;
}

bool TFormEmployee::Sub_InitDetailPanel()
{
    if (FEditMode == emAdd) {
        // The next key is a preview; the ID that counts is the one DB_InsertEmployee returns on
        // saving.
        DBEditUserID->setText(QString::number(
            AnyDB().GetNextKeyID(QStringLiteral("t_Employee"), QStringLiteral("EmployeeID"))));
        DBEditUserName->clear();
        TEmployeePermissonRecord all;
        // A new employee starts with the boxes ticked, and rights are taken away by clearing them.
        // Where the boxes are hidden, the new employee is saved with them ticked.
        all.SetAll(true);
        PermissionToBoxes(all);
        lblNewUserPasswordNotice->show();
    } else {
        DBEditUserID->setText(QString::number(CurrentEmployeeID()));
        DBEditUserName->setText(FQuery->FieldByName(QStringLiteral("EmployeeName")).AsString());
        TEmployeePermissonRecord r;
        r.BreakText(FQuery->FieldByName(QStringLiteral("PermissionText")).AsString());
        PermissionToBoxes(r);
        lblNewUserPasswordNotice->hide();
    }
    DBEditUserName->setFocus();
    return true;
}

bool TFormEmployee::Sub_SaveRecord()
{
    const QString permission = PermissionFromBoxes().ToText();
    const QString name = DBEditUserName->text();
    // The refusal text doubles as the result: empty means the name is accepted, anything else is
    // shown by btnOKClick and nothing is written.
    FSaveError = TEmployeeProcedure::NameRefusal(name);
    if (!FSaveError.isEmpty())
        return false;
    int id = 0;
    if (FEditMode == emAdd) {
        id = TEmployeeProcedure::DB_InsertEmployee(name, permission);
        if (id <= 0) {
            FSaveError = AnyDB().LastExceptionMessage;
            return false;
        }
    } else {
        // Must be read before the reload below, which can change the current row.
        id = CurrentEmployeeID();
        if (!TEmployeeProcedure::DB_UpdateEmployee(id, name, permission)) {
            FSaveError = AnyDB().LastExceptionMessage;
            return false;
        }
    }
    ReloadAndLocate(QStringLiteral("EmployeeID"), id);
    return true;
}

bool TFormEmployee::CanDeleteCurrent()
{
    const QString refusal = TEmployeeProcedure::GetDeleteRefusal(CurrentEmployeeID(), FQuery->RecordCount());
    if (refusal.isEmpty())
        return true;
    TProcedure::ShowHintText(DBGridEh1, refusal, MsgFlags::IconWarning, 1500);
    return false;
}

bool TFormEmployee::DeleteCurrent()
{
    // Remembered before the delete. After removing row 3 of 3 the reload leaves 2 rows and qMin
    // picks row 2; after removing row 2 of 5 the number stays 2, which is now the following
    // employee.
    const int row = FQuery->RecNo();
    if (!TEmployeeProcedure::DB_DeleteEmployee(CurrentEmployeeID()))
        return false;
    Sub_LoadRecords();
    FQuery->SetRecNo(qMin(row, FQuery->RecordCount()));
    return true;
}

void TFormEmployee_UI::Show(QWidget* AOwner)
{
    // The form lives on the stack and exec blocks until it is closed, so a caller can refresh its
    // own data as soon as Show returns.
    TFormEmployee form(AOwner);
    form.exec();
}
