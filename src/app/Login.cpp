/*
 * Decides at start whether a user has to log in, checks the password and records who logged in.
 * TryLogin asks NeedsLoginDialog first and runs the caller's dialog function only if that says
 * yes. Check_IsValidPassword judges an entry; ApplyLogin must follow only a passed check, since it
 * verifies nothing itself.
 */
#include "app/Login.h"

#include "app/App.h"
#include "app/Employee.h"
#include "app/Options.h"

QString TEditionProcedure::GetEditionName_ForLogin()
{
    const TApp* app = App();
    if (!app)
        return QString();
    return app->IsSingleDeployment() ? QStringLiteral("单机版") : app->EditionName();
}

bool TLoginProcedure::NeedsLoginDialog()
{
    const TApp* app = App();
    if (!app)
        return true;
    switch (app->FAppDeployment) {
    case TAppDeployment::adMaker:
        return false;
    case TAppDeployment::adLanMaster:
    case TAppDeployment::adLanClient:
        return true;
    case TAppDeployment::adSingle:
        break;
    }
    return !(TEmployeeDB::PasswordIsDefault(1) || TEmployeeDB::PasswordIsEmpty(1));
}

bool TLoginProcedure::TryLogin(QWidget* AOwner, const std::function<bool(QWidget*)>& AShowLoginDialog)
{
    if (!NeedsLoginDialog())
        return true;
    return AShowLoginDialog && AShowLoginDialog(AOwner);
}

bool TLoginProcedure::Check_IsValidPassword(int AEmployeeID, const QString& APassword)
{
    TEmployee employee;
    // The load comes first because PasswordMatches compares against the loaded record; an unknown
    // ID stops here.
    if (!employee.DB_LoadByID(AEmployeeID) || !employee.PasswordMatches(APassword))
        return false;
    // An old form left as it is still matches; the next login converts it.
    (void)TEmployeeProcedure::DB_ConvertClearPassword(employee, APassword); // left old, it still matches
    return true;
}

void TLoginProcedure::ApplyLogin(int AEmployeeID)
{
    if (TApp* app = App()) {
        app->CurrentEmployeeID = AEmployeeID;
        app->CurrentEmployeeName = TEmployeeDB::GetEmployeeName_ByEmployeeID(AEmployeeID);
    }
    if (TOptions* options = Options()) {
        options->Main.LastLoginEmployeeID = AEmployeeID;
        // Saves the whole options file, not just this key; a failed save is reported there and
        // leaves the login in place.
        options->SaveToIniOrReport();
    }
}

QString TLoginProcedure::WrongPasswordText()
{
    return QStringLiteral("密码错误，请重新输入密码！#13#10#13#10初始密码为958");
}
