#pragma once
// The sales order list: one row per order with its customer, goods
// summary, totals, profit, logistics, the three states and remarks. It
// loads by many filters (the loads are built by TJxcSalesListLoads), and
// adds, copies, changes and deletes orders; the delete is one transaction.
//
// The state dialogs, printing and the waybill menu belong to other
// screens: they are reached through TJxcSalesGridHooks, installed by
// whoever builds them; unset, the command does nothing.

#include "inventory/documents/model/JxcSalesList.h"
#include "ui/BaseFrameDataGrid.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;

struct TJxcSalesGridHooks {
    // The sales order dialog: the saved key (0 when never saved) / saved.
    std::function<int(QWidget* AOwner, int AFriendID)> ShowForAdd;
    std::function<int(QWidget* AOwner, int ASalesID)> ShowForCopy;
    std::function<bool(QWidget* AOwner, int ASalesID)> ShowForModify;
    // The same positioned on one of its lines.
    std::function<bool(QWidget* AOwner, int ASalesID, int ADetailID)> ShowForModifyAtLine;
    // Single state dialogs (the new record's key) and batch runs (run).
    std::function<int(QWidget* AOwner, int ASalesID)> StockOutSingle;
    std::function<int(QWidget* AOwner, int ASalesID)> CollectSingle;
    std::function<int(QWidget* AOwner, int ASalesID)> InvoiceSingle;
    std::function<bool(QWidget* AOwner)> StockOutBatch;
    std::function<bool(QWidget* AOwner)> CollectBatch;
    std::function<bool(QWidget* AOwner)> InvoiceBatch;
    // The order's print form.
    std::function<void(QWidget* AOwner, int ASalesID)> PrintOrder;
    // The waybill menu below a button: the order rows and, from a dialog, its lines.
    std::function<void(QWidget* AButton, TDataSet* AMaster, TDataSet* ADetail)> PrintExpress;
    // The order export of the sales dialog (master row and lines as they are).
    std::function<void(QWidget* AOwner, TDataSet* AMaster, TDataSet* ADetail)> ExportOrder;
};
TJxcSalesGridHooks& JxcSalesGridHooks();

class TJxcFrameSalesGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesGrid(QWidget* AParent = nullptr);
    ~TJxcFrameSalesGrid() override;

    TFbQuery* QuerySales() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;

    QMenu* PopupMenuRight = nullptr;
    QAction* popAdd = nullptr; // "添加销售单"
    QAction* popCopy = nullptr; // "/复制销售单"
    QAction* popModify = nullptr; // "/修改"
    QAction* popDelete = nullptr; // "/删除"
    QAction* popCollectSingle = nullptr; // "/单笔收款"
    QAction* popStockOutSingle = nullptr; // "/单笔出库"
    QAction* popInvoiceSingle = nullptr; // "/单笔开票"
    QAction* popRefresh = nullptr; // "刷新"
    QToolButton* btnAdd = nullptr; // "添加销售"
    QToolButton* btnCopy = nullptr; // "重复销售"
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnStockOut = nullptr; // "出库"
    QToolButton* btnCollect = nullptr; // "收款"
    QToolButton* btnInvoice = nullptr; // "开票"
    QToolButton* btnPrintOrder = nullptr; // "打印销售单"
    QToolButton* btnPrintExpress = nullptr; // "打印快递单"

    // --- loading (each forgets the last filter; the last row is current) ---
    bool LoadRecords_All();
    bool LoadRecords_RecentCount(int ARecentCount);
    bool LoadRecords_ByDateRange(TDateTime EE, TDateTime SS);
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS);
    bool LoadRecords_ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected);
    bool LoadRecords_ByFriendID_StockOutState(int AFriendID, bool AIsAllOut);
    bool LoadRecords_ByCollectionState(bool AIsAllCollected);
    bool LoadRecords_ByStockOutState(bool AIsAllOut);
    bool LoadRecords_ByInvoiceState(bool AIsAllInvoiced);
    bool LoadRecords_ByInvoiceState_IsNoInvoiceRequired();
    bool LoadRecords_BySalesKind(const QString& ASalesKind);
    bool LoadRecords_BySalesMan(const QString& ASalesMan);
    bool LoadRecords_BySalesMan_ByDateTime(const QString& ASalesMan, TDateTime EE, TDateTime SS);
    bool LoadRecords_ByTransactionMode(const QString& ATransactionMode);
    bool LoadRecords_ByLogisticsName(const QString& ALogisticsName);
    bool LoadRecords_ByKey(const QString& AKey);
    bool LoadRecords_ByComboArgs(const TSalesComboSelectArgs& AArgs);
    // Runs one load as the list's loads do.
    bool LoadRecords(const TJxcSalesLoad& ALoad);

    // --- commands ---
    int Sub_AddRecord_Auto();
    int Sub_AddRecord_Repeat();
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();
    bool Sub_PrintOrder();
    void Set3StatesBlue();
    void btnSearchOKClick();

private:
    void BuildMenusAndToolBars();
    void CalcFields(TDataSet& ADataSet);
    bool EnsureFields();
    bool IsEmptyWithHint();
    void RunState(const std::function<int(QWidget*, int)>& ASingle, bool ATellOwner);
    void RunBatch(const std::function<bool(QWidget*)>& ABatch, bool ATellOwner);

    std::unique_ptr<TFbQuery> FQuery;
};
