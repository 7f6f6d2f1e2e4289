#pragma once
// The login at start: whether the user must log in (by deployment role),
// the password check of the login dialog and what a successful login sets.
// The dialog itself is a window (shell/DlgLogin.h); TryLogin gets it
// as a function so this layer stays below the windows.

#include <QString>

#include <functional>

class QWidget;

class TEditionProcedure {
public:
    TEditionProcedure() = delete;
    // "单机版" in the single-computer role, the role's name otherwise.
    static QString GetEditionName_ForLogin();
};

class TLoginProcedure {
public:
    TLoginProcedure() = delete;

    // Maker: never; LAN master and client: always; single: unless employee 1
    // still has the initial or an empty password. Without an application
    // object the dialog is asked for.
    [[nodiscard]] static bool NeedsLoginDialog();
    // True without a dialog when none is needed, else the dialog's result
    // (false, which ends the program, also when no dialog is given).
    static bool TryLogin(QWidget* AOwner, const std::function<bool(QWidget*)>& AShowLoginDialog);

    // The employee exists and APassword is exactly its password. An old
    // clear password that matches is replaced by its hash.
    [[nodiscard]] static bool Check_IsValidPassword(int AEmployeeID, const QString& APassword);
    // After a successful check: the application's current employee, the
    // last login in the options, the options file saved.
    static void ApplyLogin(int AEmployeeID);

    // "密码错误，请重新输入密码！#13#10#13#10初始密码为958".
    static QString WrongPasswordText();
};
