#pragma once
// The quick purchase ("单品采购入库"): one goods from one supplier at a
// quantity and price; OK stores the order with its line, pays it and
// receives it in one transaction (TJxcPurchaseQuick::Save).

#include "ui/BaseDlgOKCancel.h"

#include <QList>

class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QToolButton;
struct TJxcQuickPurchase;

class TJxcDlgPurchaseOne : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgPurchaseOne(QWidget* AOwner = nullptr);
    ~TJxcDlgPurchaseOne() override;

    QComboBox* cboFriend = nullptr; // "供 应 商"
    QToolButton* btnSelectFriend = nullptr; // "选择供应商"
    QLineEdit* EditGoodsName = nullptr; // "商品名称"
    QLineEdit* EditQty = nullptr; // "数量"
    QLineEdit* EditPrice = nullptr; // "单价"
    QLineEdit* EditMoney = nullptr; // "金额"
    QLineEdit* MemoRemark = nullptr; // "备注"
    QDateTimeEdit* dtpCreationDateTime = nullptr; // "时间"
    QToolButton* btnHistory = nullptr; // "采购历史记录"

    bool Init_ForAdd_ByGoodsID(int AGoodsID);
    bool Init_ForAdd_ByPurchaseDetailID(int APurchaseDetailID);
    int NewPurchaseID() const { return FNewPurchaseID; }

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    void Show(const TJxcQuickPurchase& AEntry);
    void FillFriends();
    void SelectFriend(int AFriendID);
    int SelectedFriendID() const;
    void UpdateMoney();

    int FGoodsID = 0;
    int FNewPurchaseID = 0;
    QList<int> FUsedFriendIDList;
};

class TJxcDlgPurchaseOne_UI {
public:
    TJxcDlgPurchaseOne_UI() = delete;
    // The new PurchaseID when the dialog stored one, else 0.
    static int Show_ByGoodsID(QWidget* AOwner, int AGoodsID);
    static int Show_ByPurchaseDetailID(QWidget* AOwner, int APurchaseDetailID);
};
