#pragma once
// The purchase order list: one row per order with its supplier, goods
// summary, totals and the payment, stock-in and invoice tracks. Loads are
// built by TJxcPurchaseListLoads; adding, copying, changing, the state
// dialogs and printing are reached through TJxcPurchaseGridHooks (unset,
// the command does nothing); the delete is one transaction.

#include "inventory/documents/model/JxcPurchaseList.h"
#include "ui/BaseFrameDataGrid.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;

struct TJxcPurchaseGridHooks {
    std::function<int(QWidget* AOwner, int AFriendID)> ShowForAdd;
    std::function<int(QWidget* AOwner, int APurchaseID)> ShowForCopy;
    std::function<bool(QWidget* AOwner, int APurchaseID)> ShowForModify;
    // The same positioned on one of its lines.
    std::function<bool(QWidget* AOwner, int APurchaseID, int ADetailID)> ShowForModifyAtLine;
    // The quick purchase of one line's goods and supplier: the new order's key.
    std::function<int(QWidget* AOwner, int APurchaseDetailID)> ShowOneForLine;
    std::function<int(QWidget* AOwner, int APurchaseID)> PaySingle;
    std::function<int(QWidget* AOwner, int APurchaseID)> StockInSingle;
    std::function<int(QWidget* AOwner, int APurchaseID)> InvoiceSingle;
    std::function<bool(QWidget* AOwner)> PayBatch;
    std::function<bool(QWidget* AOwner)> StockInBatch;
    std::function<bool(QWidget* AOwner)> InvoiceBatch;
    std::function<void(QWidget* AOwner, int APurchaseID)> PrintOrder;
    // The waybill menu below a button: the order rows and, from a dialog, its lines.
    std::function<void(QWidget* AButton, TDataSet* AMaster, TDataSet* ADetail)> PrintExpress;
    // The order export of the purchase dialog (the order and lines as they are).
    std::function<void(QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail)> ExportOrder;
};
TJxcPurchaseGridHooks& JxcPurchaseGridHooks();

class TJxcFramePurchaseGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseGrid(QWidget* AParent = nullptr);
    ~TJxcFramePurchaseGrid() override;

    TFbQuery* QueryPurchase() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;

    QMenu* PopupMenuRight = nullptr;
    QAction* popAdd = nullptr; // "添加采购单"
    QAction* popCopy = nullptr; // "/复制采购单"
    QAction* popModify = nullptr; // "/修改"
    QAction* popDelete = nullptr; // "/删除"
    QAction* popPaySingle = nullptr; // "/单笔付款"
    QAction* popStockInSingle = nullptr; // "/单笔入库"
    QAction* popInvoiceSingle = nullptr; // "/单笔收票"
    QAction* popRefresh = nullptr; // "刷新"
    QToolButton* btnAdd = nullptr; // "添加采购"
    QToolButton* btnCopy = nullptr; // "重复采购"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnPay = nullptr; // "付款"
    QToolButton* btnStockIn = nullptr; // "入库"
    QToolButton* btnInvoice = nullptr; // "发票"
    QToolButton* btnPrintOrder = nullptr; // "打印采购单"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"

    bool LoadRecords_All();
    bool LoadRecords_RecentCount(int ARecentCount);
    bool LoadRecords_ByDateRange(TDateTime EE, TDateTime SS);
    // The range a menu item names by the end of its name ("_Today",
    // "_10Days", ...), or one asked in the range dialog ("_OtherDays");
    // nothing is loaded (false) when no range was given.
    bool LoadRecords_ByDateRangeMenuItem(QObject* AMenuItem);
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByKey(const QString& AKey);
    bool LoadRecords_ByPaymentState(bool AIsAllPaid);
    bool LoadRecords_ByStockInState(bool AIsAllIn);
    bool LoadRecords_ByInvoiceState(bool AIsAllInvoiced);
    bool LoadRecords_ByInvoiceState_IsNoInvoiceRequired();
    bool LoadRecords_ByTransactionMode(const QString& AMode);
    bool LoadRecords_ByLogisticsName(const QString& AName);
    bool LoadRecords(const TJxcPurchaseLoad& ALoad);

    int Sub_AddRecord_Auto();
    int Sub_AddRecord_Repeat();
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();
    void Set3StatesBlue();
    void btnSearchOKClick();

private:
    void BuildMenusAndToolBars();
    void CalcFields(TDataSet& ADataSet);
    bool EnsureFields();
    bool IsEmptyWithHint();
    void RunState(const std::function<int(QWidget*, int)>& ASingle);
    void RunBatch(const std::function<bool(QWidget*)>& ABatch);

    std::unique_ptr<TFbQuery> FQuery;
};
