#pragma once
// "库存修正": the counted balance of one goods (or the increase), saved by
// TJxcStockCorrect::Save; an existing correction row shows read-only and
// only its remark can change.

#include "ui/BaseDlgOKCancel.h"
#include "utils/text/DateTimeValue.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TJxcDlgStockCorrect : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgStockCorrect(QWidget* AOwner = nullptr);

    QLabel* lblGoods = nullptr;
    QLabel* lblOldQty = nullptr; // "软件显示库存" / "修正之前库存"
    QLabel* lblNewQty = nullptr; // "实际库存数量" / "修正之后库存"
    QLineEdit* EditOldQty = nullptr;
    QLineEdit* EditIncQty = nullptr;
    QLineEdit* EditNewQty = nullptr;
    QLineEdit* EditDateTime = nullptr;
    QPlainTextEdit* memoRemark = nullptr;

    // False for a goods below 1, not in the goods list, or re-read under
    // another key.
    bool Init_ForAdd(int AGoodsID);
    // False for a key below 1 or no such row.
    bool Init_ForModify(int AChangeID);

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void EditNewQtyEdited();
    void EditIncQtyEdited();
    void ShowQty(QLineEdit* AEdit, double AValue);
    int FGoodsID = 0;
    int FModifyingChangeID = 0;
    double FOldQty = 0;
    TDateTime FCreationDateTime = 0;
    QLineEdit* FTypedEdit = nullptr; // the entry the user typed into last
};

class TJxcDlgStockCorrect_UI {
public:
    TJxcDlgStockCorrect_UI() = delete;
    // True when a correction was saved.
    static bool Show_ForAdd(QWidget* AOwner, int AGoodsID);
    // True when the row's remark was saved.
    static bool Show_ForModify(QWidget* AOwner, int AChangeID);
};
