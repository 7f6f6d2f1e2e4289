#pragma once
// The purchase order dialog: the supplier snapshot and order header above,
// the goods-line editor below, the money, the three states and the
// remarks in pages at the bottom. Saving stores the order, its lines, its
// recomputed states and a changed supplier on its payment, stock-in and
// invoice rows in one transaction (TJxcPurchaseEdit), then reloads the
// order so it can be saved again.

#include "inventory/documents/screens/JxcDlgOrder.h"
#include "inventory/model/JxcPurchase.h"

class QAction;
class QMenu;
class TJxcFrameDetailEditorForPurchase;

class TJxcDlgPurchase : public TJxcDlgOrder {
    Q_OBJECT
public:
    explicit TJxcDlgPurchase(QWidget* AOwner = nullptr);
    explicit TJxcDlgPurchase(TBySender ASender);
    ~TJxcDlgPurchase() override;

    // The header and tool bar ("供应商", "选择供应商", "保存采购单", ...)
    // come from TJxcDlgOrder.
    QLineEdit* EditPurchaseIDString = nullptr; // "采购单号"
    QToolButton* btnPasteFriend = nullptr; // "粘贴"
    QMenu* PopupMenuFriendAdd = nullptr; // below "新建供应商"
    QAction* ActionFriendAdd1 = nullptr; // "新建供应商"
    QAction* ActionFriendAdd2Paste = nullptr; // "新建供应商(粘贴方式)"
    QToolButton* btnSort = nullptr; // "排序"
    TJxcFrameDetailEditorForPurchase* frmDetail = nullptr;
    // " 状态 ": per track a group with its state and date, and its total,
    // done and open amount (read-only).
    QLabel* lblPaymentState = nullptr; // "付款状态"
    QLineEdit* EditPaymentMoney1 = nullptr; // "应付金额"
    QLineEdit* EditPaymentMoney2 = nullptr; // "已付款"
    QLineEdit* EditPaymentMoney3 = nullptr; // "未付款"
    QLabel* lblStockInState = nullptr; // "入库状态"
    QLineEdit* EditStockInQty1 = nullptr; // "商品数量"
    QLineEdit* EditStockInQty2 = nullptr; // "已入库"
    QLineEdit* EditStockInQty3 = nullptr; // "未入库"
    QLineEdit* EditInvoiceMoney1 = nullptr; // "发票状态" "采购金额"
    QLineEdit* EditInvoiceMoney2 = nullptr; // "已收发票"
    QLineEdit* EditInvoiceMoney3 = nullptr; // "未收发票"

    bool Init_ForAdd(int AFriendID);
    bool Init_ForAdd_CopyFromPurchase(int APurchaseID);
    bool Init_ForModify(int APurchaseID, int ADetailID) override;
    bool DisplayFriendInfo_ByFriendID(int AFriendID);

    const TJxcPurchase& Order() const { return FOrder; }
    int ModifyingPurchaseID() const { return FModifyingPurchaseID; }
    int ModifyingOrderID() const override { return FModifyingPurchaseID; }

protected:
    void ShowOrder() override;
    void ReadControls() override;
    void SumsChanged() override;
    [[nodiscard]] bool SaveOrder(QString& AError) override;
    const TKestBaseEntityInfo& Document() const override;

private:
    void Build();
    bool AllowChangeFriend();
    void ChangeFriend(int AFriendID);

    TJxcPurchase FOrder;
    int FModifyingPurchaseID = 0;
};

class TJxcDlgPurchase_UI {
public:
    TJxcDlgPurchase_UI() = delete;
    // The order's key when saved at least once (also after Cancel), else 0.
    static int Show_ForAdd(QWidget* AOwner, int AFriendID);
    static int Show_ForAdd_CopyFromPurchase(QWidget* AOwner, int APurchaseID);
    static bool Show_ForModify(QObject* ASender, int APurchaseID, int ADetailID);
};
