#pragma once
// Delivering one sales order: the order's header with its quantities, the
// lines with how much leaves this time, and the pages "本次出库" (date,
// quantity, time) and "内部备注"; OK checks the quantities and runs the
// stock-out transaction (TJxcSalesStockOutTrans_ForSingle), which stores
// all of it or nothing.

#include "ui/BaseDlgOKCancel.h"

#include <memory>

class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TJxcFrameOrderState_Single_OrderHeader;
class TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut;
class TJxcSales;
class TJxcStockInOutPages;

class TJxcDlgSalesStockOut : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSalesStockOut(QWidget* AOwner = nullptr);
    ~TJxcDlgSalesStockOut() override;

    TJxcFrameOrderState_Single_OrderHeader* frmHeader = nullptr;
    TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut* frmDetail = nullptr;
    TJxcStockInOutPages* PageControl = nullptr; // "本次出库", "内部备注"
    QDateTimeEdit* edtBusinessDateTime = nullptr; // "出库日期"
    QLineEdit* EditOutGoodsQty = nullptr; // "出库数量"
    QLineEdit* EditCreationDateTime = nullptr; // "操作时间"
    QPlainTextEdit* MemoRemarkForSelf = nullptr; // "内部备注", at most 500 characters
    QPushButton* btnPrintReport = nullptr; // "打印出库单"
    // A new stock-out is stored first (after asking) and then reviewed.
    void btnPrintReportClick();

    // False (after the message) when the order cannot be read.
    bool Init_ForAdd(int ASalesID);
    // A stored stock-out: per line what it moved, read-only; its date and
    // remark may change. False when it cannot be read.
    bool Init_ForModify(int AOutID);
    // The stored stock-out, 0 until OK stored one.
    int OutID() const { return FOutID; }

protected:
    [[nodiscard]] bool CheckAndSave() override;

private:
    std::unique_ptr<TJxcSales> FSales;
    int FSalesID = 0;
    int FOutID = 0;
    int FModifyingOutID = 0;
};

class TJxcDlgSalesStockOut_UI {
public:
    TJxcDlgSalesStockOut_UI() = delete;
    // The new stock-out's key, 0 when nothing was stored.
    static int Show_ForAdd(QWidget* AOwner, int ASalesID);
    // True when the user saved.
    static bool Show_ForModify(QWidget* AOwner, int AStockOutID);
    // The sales list's "单笔出库" opens it.
    static void InstallListHooks();
};
