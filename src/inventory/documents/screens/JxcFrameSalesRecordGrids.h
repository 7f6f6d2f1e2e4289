#pragma once
// The sales record lists: stock-outs and invoices. "查看/修改" opens the
// record for review (its date and remark); the invoice list's "销售开票"
// runs the batch invoice dialog. The stock-out count column shows the
// stored OutTimes (the first stock-out of an order is 1).

#include "inventory/documents/model/JxcSalesRecordLists.h"
#include "inventory/documents/screens/JxcListFrameParts.h"
#include "ui/BaseDlgOKCancel.h"
#include "ui/BaseFrameDataGrid.h"

#include <initializer_list>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
struct TJxcListLoad;

class TJxcFrameSalesRecordGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    TFbQuery* Query() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QAction* popModify = nullptr; // "查看/修改"
    QAction* popRefresh = nullptr; // "刷新"

    // Runs one load; the newest row current.
    bool LoadRecords(const TJxcListLoad& ALoad);
    // Opens the current record for review; true when it was saved.
    bool Sub_ModifyRecord();

protected:
    explicit TJxcFrameSalesRecordGrid(QWidget* AParent);
    ~TJxcFrameSalesRecordGrid() override;
    // The list's table, key, columns and review dialog.
    // AHolders: places in the right menu for the related-records menus
    // ("popHolder_All", "popHolder_GoodsID").
    void Build(const char* AName, const QString& ATable, const QString& AKey, const char* ARules,
        std::initializer_list<const char*> AHolders = {});
    // A column the select joins in from another table.
    struct TJoinedField {
        const char* Name;
        TFieldType Type;
        int Size;
    };
    // The table's columns, the joined ones and the calculated fields, once;
    // false while they cannot be described (no connection yet).
    bool DefineFields(const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc,
        const std::vector<TJoinedField>& AJoined = {});
    virtual bool EnsureFields() = 0;
    virtual void CalcFields(TDataSet& ADataSet) = 0;
    virtual bool ShowForModify(int AKeyID) = 0;
    std::unique_ptr<TFbQuery> FQuery;
};

class TJxcFrameSalesStockOutGrid : public TJxcFrameSalesRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesStockOutGrid(QWidget* AParent = nullptr);
    QToolButton* btnPrintStockOut = nullptr; // "打印出库单"
    QAction* popSales = nullptr; // "查看/修改销售单 <销售单号：…>"
    QAction* popAllRecords = nullptr; // "查看全部出库记录"
    // The current stock-out's print preview; false on an empty list.
    bool Sub_PrintStockOut();
    bool LoadRecords_All();
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_BySalesID(int ASalesID);

protected:
    bool EnsureFields() override;
    void CalcFields(TDataSet& ADataSet) override;
    bool ShowForModify(int AKeyID) override;
};

// The lines of sales stock-outs (ledger rows); "修改" edits a line's remark.
class TJxcFrameSalesStockOutDetailGrid : public TJxcFrameSalesRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesStockOutDetailGrid(QWidget* AParent = nullptr);
    QToolButton* btnStockOutBatch = nullptr; // "销售出库"
    QAction* popSales = nullptr; // "查看销售单 <销售单号：…>"
    QAction* popFriendRecords = nullptr; // "查看出库记录 <客户名称：…>"
    QAction* popSalesRecords = nullptr; // "查看出库记录 <销售单号：…>"
    QAction* popLineRecords = nullptr; // the row's sales line (hidden)
    QAction* popGoodsRecords = nullptr; // "查看出库记录 <商品名称：…>"
    QAction* popAllRecords = nullptr; // "查看全部出库记录"
    bool LoadRecords_All();
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_BySalesID(int ASalesID);
    bool LoadRecords_BySalesDetailID(int ASalesDetailID);
    bool LoadRecords_ByGoodsID(int AGoodsID);

protected:
    bool EnsureFields() override;
    void CalcFields(TDataSet& ADataSet) override;
    bool ShowForModify(int AKeyID) override;
};

// The stock-out lines of one sales line: the order number and the goods
// columns first, the customer and date after them.
class TJxcFrameStockOutDetail_ForSalesDetail : public TJxcFrameSalesStockOutDetailGrid {
    Q_OBJECT
public:
    explicit TJxcFrameStockOutDetail_ForSalesDetail(QWidget* AParent = nullptr);

protected:
    void AdjustFields_Show_Hide_ReOrder() override;
};

// The lines of sales orders with their order's date, customer and
// delivery; "修改" opens the order. The search box filters by goods name,
// specs or remark after a load by customer only.
class TJxcFrameSalesDetailGrid : public TJxcFrameSalesRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesDetailGrid(QWidget* AParent = nullptr);
    bool LoadRecords(const TJxcSalesDetailLoad& ALoad);
    bool LoadRecords_All();
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID_ByGoodsID_ByDateTime(int AFriendID, int AGoodsID, TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID_ByKey(int AFriendID, const QString& AKey);
    bool LoadRecords_ByGoodsID(int AGoodsID);
    bool LoadRecords_ByGoodsID_BySalesDateTime(int AGoodsID, TDateTime SS, TDateTime EE);
    bool LoadRecords_BySalesDateTime(TDateTime SS, TDateTime EE);
    bool LoadRecords_BySalesID(int ASalesID);
    bool LoadRecords_BySalesman(const QString& ASalesman);
    bool LoadRecords_BySalesman_ByDateTime(const QString& ASalesman, TDateTime SS, TDateTime EE);
    // False (nothing filtered) unless the list was loaded by customer.
    bool Search(const QString& AText);
    QAction* popAddRepeat = nullptr; // "重复销售": a new order copied from the row's
    QAction* popLineRecords = nullptr; // the row's stock-out lines (hidden)
    // A new order copied from the current row's; its key, 0 when none was saved.
    int Sub_AddRepeat();
    // The order number, date and customer are drawn once per order: lines
    // of one order show them on their first line only.
    void SetHideDuplicates();

protected:
    bool EnsureFields() override;
    void CalcFields(TDataSet& ADataSet) override;
    bool ShowForModify(int AKeyID) override;

private:
    int FFriendID = 0;
};

class TJxcFrameSalesInvoiceGrid : public TJxcFrameSalesRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesInvoiceGrid(QWidget* AParent = nullptr);
    QToolButton* btnInvoiceBatch = nullptr; // "销售开票"
    QToolButton* btnModify = nullptr; // "修改"
    QAction* popFriendRecords = nullptr; // the row's customer's invoices (hidden)
    QAction* popSalesRecords = nullptr; // the row's order's invoices (hidden)
    QAction* popAllRecords = nullptr; // "查看全部开票记录"
    bool LoadRecords_All();
    bool LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_BySalesID(int ASalesID);
    // 0 for an empty list.
    int GetCurrentInvoiceID() const;

protected:
    bool EnsureFields() override;
    void CalcFields(TDataSet& ADataSet) override;
    bool ShowForModify(int AKeyID) override;
};

// One line of a sales stock-out: what moved, read-only; its remark editable.
class TJxcDlgSalesStockOutDetail : public TBaseDlgOKCancel {
    Q_OBJECT
public:
    explicit TJxcDlgSalesStockOutDetail(QWidget* AOwner = nullptr);
    QLineEdit* EditSalesID = nullptr; // "销售单号"
    QLineEdit* EditFriendName = nullptr; // "客户名称"
    QLineEdit* EditGoods = nullptr; // "销售商品"
    QLineEdit* EditSalesQty = nullptr; // "销售数量"
    QLineEdit* EditOutQty = nullptr; // "出库数量"
    QLineEdit* EditCreationDateTime = nullptr; // "出库时间"
    QLineEdit* EditRemark = nullptr; // "出库备注"
    bool Init_ByChangeID(int AChangeID);

protected:
    bool CheckAndSave() override;

private:
    int FModifyingChangeID = 0;
};

class TJxcDlgSalesStockOutDetail_UI {
public:
    TJxcDlgSalesStockOutDetail_UI() = delete;
    static bool Show_ByChangeID(QWidget* AOwner, int AChangeID);
};
