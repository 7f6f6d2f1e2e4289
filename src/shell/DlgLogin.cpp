/*
 * Builds the login dialog at fixed pixel positions and leaves the password check and the login
 * itself to TLoginProcedure. CheckAndSave tests the selected employee's ID against the typed text:
 * a match applies the login, a mismatch shows a message and keeps the dialog open for another try.
 * TryLogin passes Show on as a callback, so the dialog appears only when TLoginProcedure asks for
 * it.
 */
#include "shell/DlgLogin.h"

#include "app/App.h"
#include "app/Employee.h"
#include "app/Login.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "ui/EmployeeWidgets.h"
#include "utils/system/UiServices.h"
#include "utils/widgets/ComboBoxHelper.h"
#include "utils/widgets/FormHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace dlglogin_detail {

QLabel* MakeLabel(QWidget* AParent, const QString& AName, const QString& AText, const QRect& AGeometry)
{
    auto* label = new QLabel(AText, AParent);
    label->setObjectName(AName);
    label->setGeometry(AGeometry);
    return label;
}

// A QLabel has no clicked signal, so AFilter has to catch the mouse release itself. A label passed
// here also needs its test in that object's eventFilter, or it gets the hand cursor and does
// nothing.
void MakeLink(QLabel* ALabel, QObject* AFilter)
{
    ALabel->setCursor(Qt::PointingHandCursor);
    ALabel->installEventFilter(AFilter);
}

QString CompanyWebsite()
{
    const TCopyright* copyright = Copyright();
    return copyright ? copyright->CompanyWebsite : TCopyright::DefaultCompanyWebsite();
}

} // namespace dlglogin_detail

TDlgLogin::TDlgLogin(QWidget* AOwner)
    : TBaseDlgOKCancel(AOwner)
{
    using namespace dlglogin_detail;
    // Its own task-bar button: the main window is not up yet.
    setWindowFlag(Qt::Window, true);
    setWindowTitle(QStringLiteral("登录系统，欢迎使用岚杉软件"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 406, 61);
    Panel1->setAutoFillBackground(true);
    lblSoftwareName = MakeLabel(Panel1, QStringLiteral("lblSoftwareName"), QString(), {0, 0, 406, 61});
    lblSoftwareName->setAlignment(Qt::AlignCenter);
    QFont big = lblSoftwareName->font();
    big.setPixelSize(20);
    big.setBold(true);
    lblSoftwareName->setFont(big);
    MakeLink(lblSoftwareName, this);
    lblVersion = MakeLabel(Panel1, QStringLiteral("lblVersion"), QString(), {256, 4, 146, 18});
    lblVersion->setAlignment(Qt::AlignRight | Qt::AlignTop);

    Image1 = MakeLabel(this, QStringLiteral("Image1"), QString(), {48, 88, 32, 32});
    Image1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(32, 32));

    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("用户："), {96, 84, 50, 22});
    cboEmployee = new QComboBox(this);
    cboEmployee->setObjectName(QStringLiteral("cboEmployee"));
    cboEmployee->setGeometry(150, 82, 177, 24);
    Label4 = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("密码："), {96, 120, 50, 22});
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    EditPassword->setGeometry(150, 118, 177, 24);
    EditPassword->setEchoMode(QLineEdit::Password);
    NoSkinLabel1 = MakeLabel(
        this, QStringLiteral("NoSkinLabel1"), QStringLiteral("（初始密码958）"), {150, 148, 177, 20});
    NoSkinLabel1->setStyleSheet(QStringLiteral("color: green;"));

    Bevel1 = new TBevel(this, TBevel::bsBottomLine);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 180, 390, 2);
    lblWebsite = MakeLabel(this, QStringLiteral("lblWebsite"),
        QStringLiteral("岚杉官方网站 ") + CompanyWebsite(), {16, 192, 374, 20});
    lblWebsite->setStyleSheet(QStringLiteral("color: green;"));
    MakeLink(lblWebsite, this);

    FillEmployees();
    // The two-argument arg() fills both places in one pass, so a software name that itself
    // contains "%2" is shown as it is.
    lblSoftwareName->setText(QStringLiteral("%1 V%2").arg(
        Software() ? Software()->SoftwareName : TCopyright::DefaultSoftwareName(),
        TCopyright::VersionAsString()));
    lblVersion->setText(
        QStringLiteral("<") + TEditionProcedure::GetEditionName_ForLogin() + QStringLiteral(">"));
    resize(406, 271);
}

// Without an application object, or in a single deployment, the last employee is not restored.
// Otherwise an ID above 0 is preselected, and 0 leaves the selection as FillCbo made it.
void TDlgLogin::FillEmployees()
{
    const TApp* app = App();
    if (!app || app->IsSingleDeployment()) {
        TEmployeeComboBox::FillCbo_1(cboEmployee);
        return;
    }
    TEmployeeComboBox::FillCbo(cboEmployee);
    const TOptions* options = Options();
    if (options && options->Main.LastLoginEmployeeID > 0)
        TCustomComboBoxHelper::SelectByID(*cboEmployee, options->Main.LastLoginEmployeeID);
}

// The focus is set after the base's own FormShow, so nothing done there can take it away from the
// password edit.
void TDlgLogin::FormShow()
{
    TBaseDlgOKCancel::FormShow();
    EditPassword->setFocus();
}

bool TDlgLogin::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonRelease
        && (AWatched == lblSoftwareName || AWatched == lblWebsite)) {
        // The button is not tested, so a release of the right button opens the page too. Returning
        // true ends the event here.
        TProcedure::OpenUrl(dlglogin_detail::CompanyWebsite());
        return true;
    }
    return TBaseDlgOKCancel::eventFilter(AWatched, AEvent);
}

// The employee is identified by the ID behind the selected entry, not by the name shown.
bool TDlgLogin::Check_IsValidPassword()
{
    return TLoginProcedure::Check_IsValidPassword(
        TCustomComboBoxHelper::GetSelectedID(*cboEmployee), EditPassword->text());
}

bool TDlgLogin::CheckAndSave()
{
    if (Check_IsValidPassword()) {
        // The login is applied before true is returned, so an OK result from the dialog means it
        // is already in force.
        TLoginProcedure::ApplyLogin(TCustomComboBoxHelper::GetSelectedID(*cboEmployee));
        return true;
    }
    TProcedure::MsgBox(
        this, TLoginProcedure::WrongPasswordText(), QStringLiteral("登录失败"), MsgFlags::IconStop);
    // Runs after the message box is closed: the next try starts with an empty edit, while the
    // chosen employee stays selected.
    EditPassword->clear();
    EditPassword->setFocus();
    return false;
}

bool TDlgLogin_UI::Show(QWidget* AOwner)
{
    TDlgLogin dlg(AOwner);
    return dlg.exec() == TFormHelper::mrOk;
}

bool TDlgLogin_UI::TryLogin(QWidget* AOwner)
{
    return TLoginProcedure::TryLogin(AOwner, &TDlgLogin_UI::Show);
}
