// The login at start: who must log in, the password check with its
// conversion of old clear passwords, and what a login sets.

#include "app/Login.h"
#include "app/App.h"
#include "app/Employee.h"
#include "app/Options.h"
#include "app/PasswordHash.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbStatement.h"
#include "shell/DlgLogin.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/widgets/ComboBoxHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace logintest_detail {

class LoginDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TApplicationHelper::SetExeName(dir.path() + u"/ParcelPrinter"_qs);
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        app.CurrentEmployeeID = 1;
    }
    void TearDown() override
    {
        SetAnyDB(previousDb);
        TApplicationHelper::SetExeName(QString());
    }

    void AddEmployee(int AID, const QString& AName, const QString& AClearPassword)
    {
        TAnyDBBindValues values;
        auto bind = [&values](const char* AName, const QVariant& AValue) {
            TAnyDBBindValue v;
            v.FieldName = QLatin1String(AName);
            v.Value = AValue;
            values.Set(QLatin1String(AName), v);
        };
        bind("ID", AID);
        bind("NAME", AName);
        bind("PW", AClearPassword);
        connection.ExecSql(u"insert into t_Employee (EmployeeID, EmployeeName, \"PASSWORD\", PasswordMD5) "
                           "values (:ID, :NAME, :PW, '')"_qs,
            values);
    }
    QString Column(const QString& AColumn, int AID)
    {
        QVariant v;
        connection.OpenSql(u"select %1 from t_Employee where EmployeeID=%2"_qs.arg(AColumn).arg(AID),
            TAnyDBBindValues(), [&v](fb::Statement& st) {
                if (st.fetch())
                    v = st.value(0);
            });
        return v.toString();
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TApp app;
    TOptions options;
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
};

TEST_F(LoginDb, TheRoleAndEmployeeOnesPasswordDecideWhetherTheDialogShows)
{
    struct Case {
        TAppDeployment Role;
        const char* Password; // of employee 1
        bool Hashed;
        bool Dialog;
    };
    const Case cases[] = {
        {TAppDeployment::adSingle, "958", false, false},
        {TAppDeployment::adSingle, "", false, false},
        {TAppDeployment::adSingle, "958", true, false},
        {TAppDeployment::adSingle, "", true, false},
        {TAppDeployment::adSingle, "abc", true, true},
        {TAppDeployment::adSingle, "abc", false, true},
        {TAppDeployment::adMaker, "abc", true, false},
        {TAppDeployment::adLanMaster, "958", false, true},
        {TAppDeployment::adLanClient, "", false, true},
    };
    AddEmployee(1, u"操作员001"_qs, QString());
    for (const Case& c : cases) {
        const QString password = QString::fromUtf8(c.Password);
        connection.ExecSql(
            u"update t_Employee set \"PASSWORD\"='%1', PasswordMD5='%2' where EmployeeID=1"_qs.arg(
                c.Hashed ? QString() : password,
                c.Hashed ? TEmployeeProcedure::StoredPasswordForm(password) : QString()),
            TAnyDBBindValues());
        app.FAppDeployment = c.Role;
        SCOPED_TRACE(std::string(c.Password) + (c.Hashed ? " hashed" : " clear") + " role "
            + std::to_string(int(c.Role)));
        EXPECT_EQ(TLoginProcedure::NeedsLoginDialog(), c.Dialog);
        int shown = 0;
        auto dialog = [&shown](QWidget*) {
            ++shown;
            return false;
        };
        EXPECT_EQ(TLoginProcedure::TryLogin(nullptr, dialog), !c.Dialog);
        EXPECT_EQ(shown, c.Dialog ? 1 : 0);
    }
}

TEST_F(LoginDb, TryLoginGivesTheDialogsResult)
{
    AddEmployee(1, u"操作员001"_qs, u"abc"_qs);
    EXPECT_TRUE(TLoginProcedure::TryLogin(nullptr, [](QWidget*) { return true; }));
    EXPECT_FALSE(TLoginProcedure::TryLogin(nullptr, [](QWidget*) { return false; }));
    EXPECT_FALSE(TLoginProcedure::TryLogin(nullptr, {}));
}

TEST_F(LoginDb, PasswordsCompareExactly)
{
    AddEmployee(1, u"操作员001"_qs, QString());
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(1, u"abc"_qs));
    EXPECT_TRUE(TLoginProcedure::Check_IsValidPassword(1, u"abc"_qs));
    for (const QString& wrong : {u"ABC"_qs, u"abc "_qs, u""_qs, u"958"_qs})
        EXPECT_FALSE(TLoginProcedure::Check_IsValidPassword(1, wrong)) << wrong.toStdString();
    EXPECT_FALSE(TLoginProcedure::Check_IsValidPassword(2, u"abc"_qs));
}

TEST_F(LoginDb, AnOldClearPasswordBecomesAHashAtItsFirstSuccessfulLogin)
{
    AddEmployee(3, u"小王"_qs, u"Secret9"_qs);
    EXPECT_FALSE(TLoginProcedure::Check_IsValidPassword(3, u"secret9"_qs));
    EXPECT_EQ(Column(u"\"PASSWORD\""_qs, 3), u"Secret9"_qs); // a failed try changes nothing
    ASSERT_TRUE(TLoginProcedure::Check_IsValidPassword(3, u"Secret9"_qs));
    EXPECT_TRUE(Column(u"\"PASSWORD\""_qs, 3).isEmpty());
    EXPECT_TRUE(TPasswordHash::Verify(u"Secret9"_qs, Column(u"PasswordMD5"_qs, 3)));
    EXPECT_TRUE(TLoginProcedure::Check_IsValidPassword(3, u"Secret9"_qs));
}

TEST_F(LoginDb, ALoginSetsTheCurrentEmployeeAndRemembersIt)
{
    AddEmployee(1, u"操作员001"_qs, QString());
    AddEmployee(3, u"小王"_qs, QString());
    TLoginProcedure::ApplyLogin(3);
    EXPECT_EQ(app.CurrentEmployeeID, 3);
    EXPECT_EQ(app.CurrentEmployeeName, u"小王"_qs);
    EXPECT_EQ(options.Main.LastLoginEmployeeID, 3);
    TMemIniFile saved(TOptions::GetIniFileFullPath());
    EXPECT_EQ(saved.ReadInteger(u"Main"_qs, u"LastLoginEmployeeID"_qs, 0), 3);
}

TEST_F(LoginDb, EditionNameByRole)
{
    const std::pair<TAppDeployment, QString> cases[] = {
        {TAppDeployment::adSingle, u"单机版"_qs},
        {TAppDeployment::adLanMaster, u"主机版"_qs},
        {TAppDeployment::adLanClient, u"分机版"_qs},
    };
    for (const auto& [role, name] : cases) {
        app.FAppDeployment = role;
        EXPECT_EQ(TEditionProcedure::GetEditionName_ForLogin(), name);
    }
}

// --- the dialog ---

TEST_F(LoginDb, AWrongPasswordIsRefusedAndTheDialogStaysOpenForAnotherTry)
{
    AddEmployee(1, u"操作员001"_qs, QString());
    ASSERT_TRUE(TEmployeeProcedure::DB_Update_Password(1, u"abc"_qs));
    app.CurrentEmployeeName = u"操作员001"_qs;
    bool stayedOpen = false;
    QString passwordAfterRefusal = u"unchanged"_qs;
    modaldriver::WhenShown<TDlgLogin>([&](TDlgLogin* d) {
        EXPECT_EQ(d->cboEmployee->count(), 1);
        EXPECT_EQ(d->lblVersion->text(), u"<单机版>"_qs);
        d->EditPassword->setText(u"ABC"_qs);
        d->btnOK->click();
        stayedOpen = d->isVisible();
        passwordAfterRefusal = d->EditPassword->text();
        d->EditPassword->setText(u"abc"_qs);
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgLogin_UI::TryLogin(nullptr));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(passwordAfterRefusal.isEmpty());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, u"密码错误，请重新输入密码！\r\n\r\n初始密码为958"_qs);
    EXPECT_EQ(ui.Messages[0].Caption, u"登录失败"_qs);
    EXPECT_EQ(ui.Messages[0].Flags, 16);
    EXPECT_EQ(app.CurrentEmployeeID, 1);
}

TEST_F(LoginDb, CancelRefusesTheStart)
{
    AddEmployee(1, u"操作员001"_qs, u"abc"_qs);
    modaldriver::WhenShown<TDlgLogin>([](TDlgLogin* d) { d->btnCancel->click(); });
    EXPECT_FALSE(TDlgLogin_UI::TryLogin(nullptr));
}

TEST_F(LoginDb, LanRolesListEveryoneAndPreselectTheLastLogin)
{
    AddEmployee(1, u"操作员001"_qs, QString());
    AddEmployee(2, u"小张"_qs, QString());
    AddEmployee(3, u"小王"_qs, u"w"_qs);
    app.FAppDeployment = TAppDeployment::adLanClient;
    options.Main.LastLoginEmployeeID = 3;
    {
        TDlgLogin dlg;
        EXPECT_EQ(dlg.cboEmployee->count(), 3);
        EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(*dlg.cboEmployee), 3);
        EXPECT_EQ(dlg.lblVersion->text(), u"<分机版>"_qs);
    }
    options.Main.LastLoginEmployeeID = 7; // deleted meanwhile
    TDlgLogin dlg;
    EXPECT_EQ(TCustomComboBoxHelper::GetSelectedID(*dlg.cboEmployee), 1);

    options.Main.LastLoginEmployeeID = 3;
    modaldriver::WhenShown<TDlgLogin>([](TDlgLogin* d) {
        TCustomComboBoxHelper::SelectByID(*d->cboEmployee, 2);
        d->EditPassword->setText(u""_qs);
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgLogin_UI::Show(nullptr));
    EXPECT_EQ(app.CurrentEmployeeID, 2);
    EXPECT_EQ(app.CurrentEmployeeName, u"小张"_qs);
    EXPECT_EQ(options.Main.LastLoginEmployeeID, 2);
}

} // namespace logintest_detail
