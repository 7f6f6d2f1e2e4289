#pragma once
// Many sales orders one step along a track at once: "批量收款", "批量开票",
// "批量出库". The orders not complete on the track are listed with tick
// boxes; the toolbar ticks all, none, one customer's or one logistics
// company's orders or the rows matching a search. OK runs the ticked rows
// the list shows through TJxcSalesBatchRun (collection and stock-out commit
// per order, invoicing is all or nothing) with a pause between orders, and
// closes with OK after a run that stored something so the calling list
// refreshes; a run that stored nothing leaves it open with its ticks.

#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/documents/screens/JxcBatchDialogOpener.h"
#include "ui/BaseDlgOKCancel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TJxcFrameOrderState_Batch_Toolbar;
class TJxcFrameSalesGrid;

class TJxcDlgSalesState_Batch : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    TJxcDlgSalesState_Batch(QWidget* AOwner, TJxcSalesBatchKind AKind);
    ~TJxcDlgSalesState_Batch() override;

    TJxcFrameOrderState_Batch_Toolbar* frmHeader = nullptr; // the ticking toolbar
    TJxcFrameSalesGrid* frmGrid = nullptr;
    QLabel* lblProcessing = nullptr;
    QLineEdit* EditSum = nullptr; // "收款金额" / "开票金额" / "出库数量"
    QLabel* lblCheckedRecordCount = nullptr; // "(共%d笔)"
    QComboBox* cboAccountName = nullptr; // collection
    QPushButton* btnInputAccountName = nullptr; // "手动输入" (collection)
    QPlainTextEdit* Memo1 = nullptr; // collection and invoice

    // False (after the warning) when no order is open on the track. The
    // list starts on AStartSalesID when it shows it.
    bool Init(int AStartSalesID = 0);
    // The ticked rows the list shows, in list order.
    QList<int> CheckedShownSalesIDs() const;
    void ActionEvent_AfterChecked();
    // Ticks exactly the shown rows of one customer (0: none, filter off).
    void FilterByFriendID(int AFriendID);
    void FilterByLogisticsName(const QString& AName, bool AOn);
    void Search(const QString& AText);
    // The pause between orders; tests set it to 0.
    int FPauseOverride = -1;

protected:
    bool CheckAndSave() override;

private:
    void Pause(int AMs);
    TJxcSalesBatchKind FKind;
};

// Runs the batch dialog of one track.
bool JxcShowBatchDialog(QWidget* AOwner, TJxcSalesBatchKind AKind, int AStartSalesID);
using TJxcDlgSalesCollect_Batch_UI = TJxcBatchDialog_UI<TJxcSalesBatchKind::Collection>;
using TJxcDlgSalesInvoice_Batch_UI = TJxcBatchDialog_UI<TJxcSalesBatchKind::Invoice>;
using TJxcDlgSalesStockOut_Batch_UI = TJxcBatchDialog_UI<TJxcSalesBatchKind::StockOut>;

// The sales list's state commands, the goods list's "批量出库" and the
// openers of the module menu and the home page.
class TJxcSalesStateScreensSetup {
public:
    TJxcSalesStateScreensSetup() = delete;
    static void Register();
};
