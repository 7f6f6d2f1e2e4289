#pragma once
// The current employee changes its own login password.

#include "ui/BaseDlgOKCancel.h"

class QLabel;
class QLineEdit;

class TDlgChangeEmployeePassword : public TBaseDlgOKCancel {
    Q_OBJECT

public:
    explicit TDlgChangeEmployeePassword(QWidget* AOwner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* EditEmployeeName = nullptr;
    QLineEdit* EditOld = nullptr;
    QLineEdit* EditNew1 = nullptr;
    QLineEdit* EditNew2 = nullptr;
    QLabel* lblNote1 = nullptr;
    QLabel* lblNote2 = nullptr;

    // False (nothing to show) without a current employee or when it cannot
    // be loaded; otherwise shows its name.
    bool Init_();

protected:
    [[nodiscard]] bool CheckAndSave() override;
    void FormShow() override;

private:
    int FEmployeeID = 0;
};

class TDlgChangeEmployeePassword_UI {
public:
    TDlgChangeEmployeePassword_UI() = delete;
    // True when the password was changed.
    static bool Show(QWidget* AOwner);
};
