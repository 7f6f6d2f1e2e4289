/*
 * Lets the current employee replace its login password after proving the old one. Show builds the
 * dialog, Init_ loads the employee and keeps its ID, and CheckAndSave loads the record again,
 * checks the input and writes the new password. Init_ has to succeed before the dialog runs,
 * because the save relies on the ID it stored.
 */
#include "shell/DlgChangeEmployeePassword.h"

#include "app/App.h"
#include "app/Employee.h"
#include "app/Procedure.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/FormHelper.h"

#include <QLabel>
#include <QLineEdit>

namespace dlgchangeemployeepassword_detail {

QLabel* MakeLabel(QWidget* AParent, const QString& AName, const QString& AText, const QRect& AGeometry)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setGeometry(AGeometry);
    return label;
}

QLineEdit* MakeEdit(QWidget* AParent, const QString& AName, const QRect& AGeometry, bool APassword)
{
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    edit->setGeometry(AGeometry);
    if (APassword)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace dlgchangeemployeepassword_detail

TDlgChangeEmployeePassword::TDlgChangeEmployeePassword(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using namespace dlgchangeemployeepassword_detail;
    setWindowTitle(QStringLiteral("修改登录密码"));
    const int labelX = 16, editX = 140, labelW = 120, editW = 180;
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("用户名："), {labelX, 24, labelW, 22});
    EditEmployeeName = MakeEdit(this, QStringLiteral("EditEmployeeName"), {editX, 22, editW, 24}, false);
    EditEmployeeName->setReadOnly(true);
    // Read-only alone would still let the name box take the focus; this keeps tabbing and clicking
    // to the password boxes.
    EditEmployeeName->setFocusPolicy(Qt::NoFocus);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("旧密码："), {labelX, 58, labelW, 22});
    EditOld = MakeEdit(this, QStringLiteral("EditOld"), {editX, 56, editW, 24}, true);
    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("新密码："), {labelX, 92, labelW, 22});
    EditNew1 = MakeEdit(this, QStringLiteral("EditNew1"), {editX, 90, editW, 24}, true);
    Label4 = MakeLabel(
        this, QStringLiteral("Label4"), QStringLiteral("再输一次新密码："), {labelX, 126, labelW, 22});
    EditNew2 = MakeEdit(this, QStringLiteral("EditNew2"), {editX, 124, editW, 24}, true);
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblNote1 = MakeLabel(
        this, QStringLiteral("lblNote1"), QStringLiteral("注1：初始密码为958"), {labelX + 40, 160, 320, 20});
    lblNote2 = MakeLabel(this, QStringLiteral("lblNote2"),
        QStringLiteral("注2：密码为958时，不提示输入密码，直接打开软件"), {labelX + 40, 184, 340, 20});
    setTabOrder(EditOld, EditNew1);
    setTabOrder(EditNew1, EditNew2);
    resize(420, 280);
}

// Returns false before touching the dialog's fields, so FEmployeeID stays 0 unless a record was
// really loaded.
bool TDlgChangeEmployeePassword::Init_()
{
    const TApp* app = App();
    if (!app || app->CurrentEmployeeID <= 0)
        return false;
    TEmployee employee;
    if (!employee.DB_LoadByID(app->CurrentEmployeeID))
        return false;
    FEmployeeID = employee.EmployeeID;
    EditEmployeeName->setText(employee.EmployeeName);
    return true;
}

// The focus is set after the base class has done its own work on showing, so that the old password
// is the first thing typed.
void TDlgChangeEmployeePassword::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    EditOld->setFocus();
}

// Checks run from the database outwards: record readable, old password right, new passwords
// acceptable, update written. Each failure shows its message and returns false; true is returned
// only after the update succeeded.
bool TDlgChangeEmployeePassword::CheckAndSave()
{
    TEmployee employee;
    // Loaded afresh instead of kept from Init_, so the old password is compared with what is
    // stored now.
    const bool loaded = employee.DB_LoadByID(FEmployeeID);
    if (!loaded && AnyDB().LastExecutionFailed()) {
        // The database did not answer: the old password may be right.
        TProcedure::MsgBox(this,
            QStringLiteral("修改密码失败，请重试！提示内容如下：#13#10") + AnyDB().LastExceptionMessage,
            QString(), MsgFlags::IconStop);
        return false;
    }
    // Reached with loaded false only when the query itself worked but gave no employee; that case
    // gets the same message as a wrong password.
    if (!loaded || !employee.PasswordMatches(EditOld->text())) {
        TProcedure::MsgBox(this, QStringLiteral("旧密码不正确，请重新输入！"), QString(), MsgFlags::IconStop);
        EditOld->clear();
        EditOld->setFocus();
        return false;
    }
    QString error;
    // The length is tested only once both entries are equal, so looking at the first is enough. A
    // password of exactly EmployeeMaxPasswordLength is accepted.
    if (EditNew1->text() != EditNew2->text())
        error = QStringLiteral("两次输入的新密码不一致，请重新输入！");
    else if (EditNew1->text().size() > EmployeeMaxPasswordLength)
        error = QStringLiteral("新密码太长，请重新输入！");
    if (!error.isEmpty()) {
        TProcedure::MsgBox(this, error, QString(), MsgFlags::IconStop);
        // Only the new entries are cleared; the old password has already matched and need not be
        // typed again.
        EditNew1->clear();
        EditNew2->clear();
        EditNew1->setFocus();
        return false;
    }
    if (!TEmployeeProcedure::DB_Update_Password(FEmployeeID, EditNew1->text())) {
        TProcedure::MsgBox(this,
            QStringLiteral("保存失败，提示内容如下：#13#10") + AnyDB().LastExceptionMessage, QString(),
            MsgFlags::IconStop);
        return false;
    }
    TProcedure::MsgBox(this, QStringLiteral("密码修改成功，请牢记！"), QString(), MsgFlags::IconInformation);
    return true;
}

// False covers both a dialog that could not be opened and one that was cancelled; the caller
// cannot tell them apart.
bool TDlgChangeEmployeePassword_UI::Show(QWidget* AOwner)
{
    TDlgChangeEmployeePassword dlg(AOwner);
    if (!dlg.Init_())
        return false;
    return dlg.exec() == TFormHelper::mrOk;
}
