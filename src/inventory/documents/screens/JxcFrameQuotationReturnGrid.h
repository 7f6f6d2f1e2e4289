#pragma once
// The quotation list and the return list: one row per document with its
// customer, goods summary and totals. They add, change and delete
// documents (the delete takes lines and master in one transaction) and
// print them; a quotation can be turned into a new sales order.

#include "inventory/documents/model/JxcListLoad.h"
#include "ui/BaseFrameDataGrid.h"
#include "utils/text/DateTimeValue.h"

#include <memory>

class QAction;
class QMenu;
class QToolButton;
class TDataSetModel;
class TDataSetTranslator;
class TFbQuery;

// What the two lists share.
class TJxcFrameCustomerDocGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    ~TJxcFrameCustomerDocGrid() override;

    TFbQuery* Query() const { return FQuery.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;
    QMenu* PopupMenuRight = nullptr;
    QAction* popAdd = nullptr;
    QAction* popModify = nullptr; // "修改"
    QAction* popDelete = nullptr; // "删除"
    QToolButton* btnAdd = nullptr;
    QToolButton* btnModify = nullptr;
    QToolButton* btnDelete = nullptr;
    QToolButton* btnPrint = nullptr;

    bool LoadRecords_ByFriendID(int AFriendID);
    // Runs one load: the last filter forgotten, the newest row current.
    bool LoadRecords(const TJxcListLoad& ALoad);
    bool Sub_ModifyRecord();
    bool Sub_DeleteRecord();
    bool Sub_PrintOrder();
    int CurrentID() const;

protected:
    struct TKind {
        const char* Name; // object name
        QString Table;
        QString Key;
        QString Module; // "报价单"
        QString AddButton; // "添加报价"
        QString AddItem; // "增加报价单"
        const char* ColumnRules;
    };
    TJxcFrameCustomerDocGrid(QWidget* AParent, const TKind& AKind);
    bool IsEmptyWithHint();
    void AddedRecord(int AID);

    virtual TJxcListLoad Load_ByFriendID(int AFriendID) const = 0;
    virtual QString IDString() const = 0;
    virtual bool ShowModify(int AID) = 0;
    virtual bool DeleteDocument(int AID, QString& AError) = 0;
    virtual void Print(int AID) = 0;
    virtual void CalcFields(TDataSet& ADataSet) = 0;

    TKind FKind;
    int FLastFriendID = 0;
    std::unique_ptr<TFbQuery> FQuery;
};

class TJxcFrameQuotationGrid : public TJxcFrameCustomerDocGrid {
    Q_OBJECT
public:
    explicit TJxcFrameQuotationGrid(QWidget* AParent = nullptr);

    QAction* popCopyToSales = nullptr; // "转为销售单"
    QAction* popAllRecords = nullptr; // "查看全部报价记录"
    QToolButton* btnCopyToSales = nullptr; // "转为销售单"

    bool LoadRecords_All();
    bool LoadRecords_ByDateRange(TDateTime SS, TDateTime EE);
    // No key search for quotations: nothing loaded.
    bool LoadRecords_ByKey(const QString&) { return false; }
    int Sub_AddRecord(int AFriendID);
    // The new sales order's key, 0 when it was not saved.
    int Sub_CopyToSales();

protected:
    TJxcListLoad Load_ByFriendID(int AFriendID) const override;
    QString IDString() const override;
    bool ShowModify(int AID) override;
    [[nodiscard]] bool DeleteDocument(int AID, QString& AError) override;
    void Print(int AID) override;
    void CalcFields(TDataSet& ADataSet) override;
};

class TJxcFrameReturnGrid : public TJxcFrameCustomerDocGrid {
    Q_OBJECT
public:
    explicit TJxcFrameReturnGrid(QWidget* AParent = nullptr);

    bool LoadRecords_All();
    bool LoadRecords_ByDateRange(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByKey(const QString& AKey);
    int Sub_AddRecord_ByFriendID(int AFriendID);

protected:
    TJxcListLoad Load_ByFriendID(int AFriendID) const override;
    QString IDString() const override;
    bool ShowModify(int AID) override;
    [[nodiscard]] bool DeleteDocument(int AID, QString& AError) override;
    void Print(int AID) override;
    void CalcFields(TDataSet& ADataSet) override;
};
