#pragma once
// The state dialogs of a purchase order: receiving one order ("单笔入库"),
// paying it ("单笔付款"), taking its invoice ("单笔收票"), and the batch
// runs over the ticked open orders ("批量付款", "批量入库", "批量收票").
// Each save is one model call (JxcPurchaseMoney.h, JxcPurchaseStockInTrans.h);
// the batch payment and invoice are all or nothing, the batch receipt
// stores order by order and stops at the first failure.

#include "inventory/documents/screens/JxcBatchDialogOpener.h"
#include "ui/BaseDlgOKCancel.h"

#include <memory>

class QAction;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TJxcFrameOrderState_Batch_Toolbar;
class TJxcFramePurchaseGrid;
class TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn;
class TJxcFrameOrderState_Single_OrderHeader;
class TJxcStockInOutPages;
class TJxcPurchase;

class TJxcDlgPurchaseStockIn_Single : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgPurchaseStockIn_Single(QWidget* AOwner = nullptr);
    ~TJxcDlgPurchaseStockIn_Single() override;

    TJxcFrameOrderState_Single_OrderHeader* frmHeader = nullptr; // the order, its quantities
    TJxcFrameSalesPurchaseStockInOutDetailEditor_ForPurchaseStockIn* frmDetail = nullptr;
    TJxcStockInOutPages* PageControl = nullptr; // "本次入库", "内部备注"
    QDateTimeEdit* edtBusinessDateTime = nullptr; // "入库日期"
    QLineEdit* EditInGoodsQty = nullptr; // "入库数量"
    QLineEdit* EditCreationDateTime = nullptr; // "操作时间"
    QPlainTextEdit* MemoRemarkForSelf = nullptr; // "内部备注"

    bool Init_ForAdd(int APurchaseID);
    // A stored receipt: its quantities shown, its date and remark editable.
    bool Init_ForReview(int AInID);
    int InID() const { return FInID; }

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    std::unique_ptr<TJxcPurchase> FPurchase;
    int FInID = 0;
    int FReviewInID = 0;
};

// Paying ("付款") or taking an invoice ("收票") of one order.
class TJxcDlgPurchaseMoney_Single : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    enum TKind { kPayment, kInvoice };
    TJxcDlgPurchaseMoney_Single(TKind AKind, QWidget* AOwner = nullptr);
    ~TJxcDlgPurchaseMoney_Single() override;

    TJxcFrameOrderState_Single_OrderHeader* frmHeader = nullptr; // the order, its amounts
    QComboBox* cboAccountName = nullptr; // "付款账户" (payments)
    QPushButton* btnInputAccountName = nullptr; // "手动输入" (payments)
    QLineEdit* EditThisMoney = nullptr; // "付款金额" / "发票金额"
    QLineEdit* MemoRemark = nullptr; // "付款备注" / "发票备注"
    QLineEdit* edtCreationDateTime = nullptr; // "操作时间", read-only
    QDateTimeEdit* dtpBusinessDateTime = nullptr; // "付款日期" / "发票日期"
    QLineEdit* EditInvoiceNo = nullptr; // "开票序号" (invoices): the number of one viewed

    bool Init_ForAdd(int APurchaseID);
    // A stored payment or invoice: its amount stays, the rest may change.
    bool Init_ForModify(int ARecordID);
    int NewID() const { return FNewID; }
    bool Saved() const { return FSaved; }

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    TKind FKind;
    std::unique_ptr<TJxcPurchase> FPurchase;
    int FNewID = 0;
    int FModifyingID = 0;
    bool FSaved = false;
};

// One batch run over the open orders of a track; closes with OK once a run
// stored something, and stays open with its ticks after one that did not.
class TJxcDlgPurchaseBatch : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    enum TKind { kPayment, kStockIn, kInvoice };
    TJxcDlgPurchaseBatch(TKind AKind, QWidget* AOwner = nullptr);
    ~TJxcDlgPurchaseBatch() override;

    TJxcFrameOrderState_Batch_Toolbar* frmHeader = nullptr; // the ticking toolbar
    TJxcFramePurchaseGrid* frmPurchase = nullptr;
    QLineEdit* EditSum = nullptr; // "EditSumMoney" / "EditSumQty"
    QLabel* lblCheckedRecordCount = nullptr; // "(共0笔)"
    QComboBox* cboAccountName = nullptr; // "付款账户" (payments)
    QPushButton* btnInputAccountName = nullptr; // "手动输入" (payments)
    QLineEdit* Memo1 = nullptr; // "付款备注" / "发票备注"

    // False (after the warning) when no order is open. The list starts on
    // AStartPurchaseID when it shows it.
    bool Init(int AStartPurchaseID = 0);
    void ActionEvent_AfterChecked();
    bool Ran() const { return FRan; }

protected:
    bool CheckAndSave() override;

private:
    QList<int> CheckedIDs() const;
    // AFinished: the display numbers of orders another workstation had
    // received meanwhile (left out).

    TKind FKind;
    bool FRan = false;
};

class TJxcDlgPurchaseStockIn_Single_UI {
public:
    TJxcDlgPurchaseStockIn_Single_UI() = delete;
    // The stored receipt's key, 0 when nothing was stored.
    static int Show_ForAdd(QWidget* AOwner, int APurchaseID);
    // True when the reviewed receipt was saved again.
    static bool Show_ForReview(QWidget* AOwner, int AInID);
};

class TJxcDlgPurchasePay_UI {
public:
    TJxcDlgPurchasePay_UI() = delete;
    static int Show_ForAdd_Manual(QWidget* AOwner, int APurchaseID);
    static bool Show_ForModify(QWidget* AOwner, int AChangeID);
};

class TJxcDlgPurchaseInvoice_Single_UI {
public:
    TJxcDlgPurchaseInvoice_Single_UI() = delete;
    static int Show_ForAdd(QWidget* AOwner, int APurchaseID);
    static bool Show_ForModify(QWidget* AOwner, int AInvoiceID);
};

// Runs the batch dialog of one track.
bool JxcShowBatchDialog(QWidget* AOwner, TJxcDlgPurchaseBatch::TKind AKind, int AStartPurchaseID);
using TJxcDlgPurchasePayment_Batch_UI = TJxcBatchDialog_UI<TJxcDlgPurchaseBatch::kPayment>;
using TJxcDlgPurchaseStockIn_Batch_UI = TJxcBatchDialog_UI<TJxcDlgPurchaseBatch::kStockIn>;
using TJxcDlgPurchaseInvoice_Batch_UI = TJxcBatchDialog_UI<TJxcDlgPurchaseBatch::kInvoice>;

// Choosing an earlier purchase order among the newest 2000 (the line
// editor's "导入旧采购单").
class TJxcDlgSelectPurchase : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSelectPurchase(QWidget* AOwner = nullptr);
    ~TJxcDlgSelectPurchase() override;

    TJxcFramePurchaseGrid* frmPurchase = nullptr;
    bool Init_ByOldPurchaseID(int AOldPurchaseID);
    int SelectedPurchaseID() const;

protected:
    bool CheckAndSave() override;
};

class TJxcDlgSelectPurchase_UI {
public:
    TJxcDlgSelectPurchase_UI() = delete;
    // The chosen PurchaseID after OK, else 0.
    static int Show(QWidget* AOwner, int AOldPurchaseID);
};
