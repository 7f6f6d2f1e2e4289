#pragma once
// One purchase stock-in or sales stock-out ledger row, read-only but for
// its remark. TJxcStockScreensSetup::Register installs the stock dialogs
// where the goods list and the stock screens open them.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/BLL_Type.h"

class QFormLayout;
class QLineEdit;

class TJxcDlgStockChange : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgStockChange(QWidget* AOwner = nullptr);

    QFormLayout* Fields = nullptr; // the row's kind's fields, in order
    QLineEdit* edtRemark = nullptr; // "备注"

    // True for a purchase stock-in or sales stock-out row.
    bool Init_ForModify(int AChangeID);

protected:
    bool CheckAndSave() override;

private:
    int FModifyingChangeID = 0;
    TStockChangeAction FStockChangeAction = saNone;
};

class TJxcDlgStockChange_UI {
public:
    TJxcDlgStockChange_UI() = delete;
    // True when the row's remark was saved. A correction row opens in the
    // correction dialog; production rows are not shown.
    static bool Show_ForModify(QWidget* AOwner, int AChangeID);
};

class TJxcStockScreensSetup {
public:
    TJxcStockScreensSetup() = delete;
    static void Register();
};
