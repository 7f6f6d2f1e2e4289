#pragma once
// The purchase side's record lists: stock-in records (receipts), their
// lines and purchase invoices, each loadable whole, by supplier or by order.

#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "ui/BaseFrameDataGrid.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;
struct TJxcCalcFieldDef;

// What the two lists share: a table with its key, display rules and
// calculated fields, loaded with a condition and ordered by the key.
class TJxcFramePurchaseRecordGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    TJxcFramePurchaseRecordGrid(const QString& ATable, const QString& AKeyField, const char* AColumnRules,
        const std::vector<TJxcCalcFieldDef>& ACalc, QWidget* AParent);
    ~TJxcFramePurchaseRecordGrid() override;

    TFbQuery* Query() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;

    bool LoadRecords_All();
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByPurchaseID(int APurchaseID);

protected:
    // A command of the right menu on the current row's key (also a double
    // click): the opener's true refreshes the list.
    QAction* AddRowCommand(
        const char* AName, const QString& ACaption, std::function<bool(QWidget*, int)> AOpen);
    bool LoadWhere(const QString& AWhere, const QString& AParam, const QVariant& AValue);
    virtual void CalcRow(TDataSet& ADataSet) = 0;

private:
    bool EnsureFields();
    std::unique_ptr<TFbQuery> FQuery;
    const std::vector<TJxcCalcFieldDef>& FCalc;
};

class TJxcFramePurchaseStockInGrid : public TJxcFramePurchaseRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseStockInGrid(QWidget* AParent = nullptr);
    QAction* popModify = nullptr; // "查看/修改" (also a double click)
    QAction* popPurchase = nullptr; // "查看/修改采购单 <采购单号：…>"
    QAction* popLines = nullptr; // "查看入库明细 <采购单号：…>": the order's receipt lines
    QAction* popAllRecords = nullptr; // "查看全部采购入库记录"

protected:
    void CalcRow(TDataSet& ADataSet) override;
};

class TJxcFramePurchaseInvoiceGrid : public TJxcFramePurchaseRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseInvoiceGrid(QWidget* AParent = nullptr);
    QToolButton* btnExecInvoice = nullptr; // "采购发票": the batch invoice dialog
    QToolButton* btnModify = nullptr; // "修改", as popModify
    QAction* popModify = nullptr; // "修改", only with rows (also a double click)
    QAction* popPurchaseRecords = nullptr; // "/查看采购发票 <采购单号：…>"
    QAction* popFriendRecords = nullptr; // "/查看采购发票 <供应商：…>"
    QAction* popAllRecords = nullptr; // "查看全部采购发票"
    bool LoadRecords_ByCreationDateTime(TDateTime SS, TDateTime EE);

protected:
    void CalcRow(TDataSet& ADataSet) override;
};

// The lines of purchase receipts (ledger rows) with their order's supplier
// and number; looked at only. Its right menu opens the lines of the same
// supplier, order or goods in the related-records window.
class TJxcFramePurchaseStockInDetailGrid : public TJxcFrameSalesRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseStockInDetailGrid(QWidget* AParent = nullptr);
    QAction* popFriendRecords = nullptr; // "查看入库记录 <供 应 商：…>"
    QAction* popPurchaseRecords = nullptr; // "查看入库记录 <采购单号：…>"
    QAction* popGoodsRecords = nullptr; // "查看入库记录 <商品名称：…>"
    QAction* popAllRecords = nullptr; // "查看全部入库记录"
    bool LoadRecords_All();
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByPurchaseID(int APurchaseID);
    bool LoadRecords_ByGoodsID(int AGoodsID);

protected:
    bool EnsureFields() override;
    void CalcFields(TDataSet& ADataSet) override;
    bool ShowForModify(int) override { return false; }
};
