#pragma once
// The login dialog at start: pick an employee, enter its password.

#include "ui/BaseDlgOKCancel.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;

class TDlgLogin : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgLogin(QWidget* AOwner = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* lblSoftwareName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboEmployee = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditPassword = nullptr;
    QLabel* NoSkinLabel1 = nullptr;
    TBevel* Bevel1 = nullptr;
    QLabel* lblWebsite = nullptr;

    // The selected employee exists and the password edit holds exactly its
    // password.
    [[nodiscard]] bool Check_IsValidPassword();

protected:
    bool CheckAndSave() override;
    void FormShow() override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    void FillEmployees();
};

class TDlgLogin_UI {
public:
    TDlgLogin_UI() = delete;
    // True when the dialog closed with OK (the login is then applied).
    static bool Show(QWidget* AOwner);
    // The start-up decision: true without a dialog when none is needed,
    // else Show's result. False ends the program.
    static bool TryLogin(QWidget* AOwner);
};
