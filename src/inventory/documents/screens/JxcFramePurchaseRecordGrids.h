#pragma once
// The purchase side's record lists: stock-in records (receipts) and
// purchase invoices, each loadable whole, by supplier or by order.

#include "ui/BaseFrameDataGrid.h"

#include <functional>
#include <memory>

class QAction;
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

    bool LoadRecords_All();
    bool LoadRecords_ByFriendID(int AFriendID);
    bool LoadRecords_ByPurchaseID(int APurchaseID);

protected:
    // A command on the current row's key: the opener's true refreshes the list.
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

protected:
    void CalcRow(TDataSet& ADataSet) override;
};

class TJxcFramePurchaseInvoiceGrid : public TJxcFramePurchaseRecordGrid {
    Q_OBJECT
public:
    explicit TJxcFramePurchaseInvoiceGrid(QWidget* AParent = nullptr);
    QAction* popModify = nullptr; // "/修改" (also a double click)
    bool LoadRecords_ByCreationDateTime(TDateTime EE, TDateTime SS);

protected:
    void CalcRow(TDataSet& ADataSet) override;
};
