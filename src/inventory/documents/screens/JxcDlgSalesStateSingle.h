#pragma once
// One collection ("单笔收款") or one invoice ("单笔开票") of a sales order,
// new or under review, above the order's header with its three amounts.
// OK calls one model save (TJxcSalesMoneyRecords), one transaction.

#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "ui/BaseDlgOKCancel.h"

#include <QFrame>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TJxcPurchase;
class TJxcSales;

enum THeaderType {
    htSalesCollection,
    htSalesStockOut,
    htSalesInvoice,
    htPurchasePayment,
    htPurchaseStockIn,
    htPurchaseInvoice
};

// The order on top of a state dialog: customer, number, goods summary and
// the track's total, done and open amounts.
class TJxcFrameOrderState_Single_OrderHeader : public QFrame {
    Q_OBJECT
public:
    explicit TJxcFrameOrderState_Single_OrderHeader(QWidget* AParent, THeaderType AType);
    QLabel* lblFriendName = nullptr;
    QLabel* lblOrderID = nullptr;
    QLabel* lblQty1 = nullptr;
    QLabel* lblQty2 = nullptr;
    QLabel* lblQty3 = nullptr;
    QLineEdit* EditFriendName = nullptr;
    QLineEdit* EditSalesID = nullptr;
    QLineEdit* EditGoodsText = nullptr;
    QLineEdit* EditQty1 = nullptr;
    QLineEdit* EditQty2 = nullptr;
    QLineEdit* EditQty3 = nullptr;

    // The amounts show only for a header type of the order's side.
    void DisplayOrder(const TJxcSales& AOrder);
    void DisplayOrder(const TJxcPurchase& AOrder);
    // Under review the done and open amounts would count the record itself.
    void Init_As_Modify();

private:
    void DisplayParty(
        int AFriendID, const QString& AFriendName, const QString& AOrderID, const QString& AGoodsText);
    void DisplayAmounts(double ATotal, double ADone);
    THeaderType FHeaderType;
};

class TJxcDlgSalesMoney_Single : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    TJxcDlgSalesMoney_Single(QWidget* AOwner, TJxcSalesMoneyTrack ATrack);
    ~TJxcDlgSalesMoney_Single() override;

    TJxcFrameOrderState_Single_OrderHeader* frmHeader = nullptr;
    QLineEdit* EditThisMoney = nullptr; // "收款金额" / "发票金额"
    QComboBox* cboAccountName = nullptr; // "收款账户" (collection)
    QPushButton* btnInputAccountName = nullptr; // "手动输入" (collection)
    QDateTimeEdit* edtBusinessDateTime = nullptr; // "收款日期" / "开票日期"
    QPlainTextEdit* MemoRemark = nullptr; // "收款备注" / "发票备注"
    QLineEdit* edtCreationDateTime = nullptr; // "操作时间"

    // False when the order (record) cannot be read: never shown then.
    bool Init_ForAdd(int ASalesID);
    bool Init_ForModify(int ARecordID);
    int NewRecordID() const { return FNewID; }

protected:
    bool CheckAndSave() override;

private:
    TJxcSalesMoneyTrack FTrack;
    int FSalesID = 0;
    int FModifyingID = 0;
    int FNewID = 0;
    TJxcSalesMoneyInput Input() const;
};

class TJxcDlgSalesCollect_Single_UI {
public:
    TJxcDlgSalesCollect_Single_UI() = delete;
    static int Show_ForAdd(QWidget* AOwner, int ASalesID); // the new ChangeID or 0
    static bool Show_ForModify(QWidget* AOwner, int AChangeID);
};

class TJxcDlgSalesInvoice_Single_UI {
public:
    TJxcDlgSalesInvoice_Single_UI() = delete;
    static int Show_ForAdd(QWidget* AOwner, int ASalesID); // the new InvoiceID or 0
    static bool Show_ForModify(QWidget* AOwner, int AInvoiceID);
};
