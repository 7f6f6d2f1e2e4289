#pragma once
// Sales statements of one customer or salesman and the goods summary, as
// pages of the related-records window; and TJxcFrameTableGrid, a list
// frame over a memory table that its model fills, which the statistics
// windows use too. "刷新" runs the last fill again.

#include "ui/BaseFrameDataGrid.h"
#include "utils/text/DateTimeValue.h"

#include <functional>
#include <memory>

class QAction;
class TDataSet;
class TDataSetModel;
class TDataSetTranslator;

class TJxcFrameTableGrid : public TBaseFrameDataGrid {
    Q_OBJECT
public:
    explicit TJxcFrameTableGrid(QWidget* AParent = nullptr);
    ~TJxcFrameTableGrid() override;

    TDataSet* Table() const { return FTable.get(); }
    TDataSetModel* DataSource1 = nullptr;
    TDataSetTranslator* DataSetTranslator1 = nullptr;

    // Runs AFill on the table and remembers it for "刷新"; the grid's columns
    // follow fields defined by the first fill.
    bool Fill(std::function<bool(TDataSet&)> AFill);
    bool Refill();
    // Footer sums of the fields (ASumOf: the field summed under each, when
    // it is another one).
    void SetFooterSums(
        const QStringList& AFieldNames, const QString& AFormat, const QString& ASumOf = QString());

protected:
    // Footers and colours, after the columns were built.
    virtual void ApplyLook() { }

private:
    std::unique_ptr<TDataSet> FTable;
    std::function<bool(TDataSet&)> FFill;
};

class TJxcFrameSalesCheckWithFriendGrid : public TJxcFrameTableGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesCheckWithFriendGrid(QWidget* AParent = nullptr);
    bool LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    // The line's order in the sales dialog; refilled on the same row after a save.
    void ActionModify();

protected:
    void ApplyLook() override;
};

class TJxcFrameSalesCheckWithSalesmanGrid : public TJxcFrameTableGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesCheckWithSalesmanGrid(QWidget* AParent = nullptr);
    bool LoadRecords_BySalesMan_ByDateTime(const QString& ASalesMan, TDateTime SS, TDateTime EE);
    void ActionModify();

protected:
    void ApplyLook() override;
};

class TJxcFrameSalesGoodsSummaryGrid : public TJxcFrameTableGrid {
    Q_OBJECT
public:
    explicit TJxcFrameSalesGoodsSummaryGrid(QWidget* AParent = nullptr);
    QAction* ActionShowDetail = nullptr; // "查看销售明细"
    int FFriendID = 0;
    TDateTime FSS = 0;
    TDateTime FEE = 0;

    bool LoadRecords_ByDateTime(TDateTime SS, TDateTime EE);
    bool LoadRecords_ByFriend_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE);
    void ShowDetail();

protected:
    void ApplyLook() override;
};

class TJxcSalesStatementPages {
public:
    TJxcSalesStatementPages() = delete;
    // The three lists and the dated loads of the order lists as pages of the
    // related-records window.
    static void Register();
};
