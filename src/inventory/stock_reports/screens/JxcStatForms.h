#pragma once
// The statistics windows: sales and purchases summed by day, month and
// year, by goods, by customer, supplier and salesman, and the goods whose
// stock has fallen to their lower limit. Each is modal; its grid shows a
// memory table that the statistics model fills (JxcStat.h), and a
// double-click opens the records behind the chosen row.

#include "inventory/stock_reports/model/JxcStat.h"
#include "ui/BaseFormSizable.h"

#include <functional>

class QToolButton;
class QTreeWidget;
class TDBGridEh;
class TDataSet;
class TJxcFrameGoodsGrid;
class TJxcFrameTableGrid;

class TJxcStatForm_BaseGrid : public TBaseFormSizable_WithTopToolBar {
    Q_OBJECT
public:
    explicit TJxcStatForm_BaseGrid(QWidget* AOwner = nullptr);

    TJxcFrameTableGrid* Frame = nullptr; // its toolbars hidden
    TDBGridEh* Grid1 = nullptr;
    TDataSet* FTable = nullptr;
    QToolButton* btnRefreshRecords = nullptr; // "刷新"
    QToolButton* btnShowRecords = nullptr;
    QToolButton* btnExportXls = nullptr; // "导出Excel文件"

    // Runs the window's statistics (also "刷新").
    virtual bool Sub_Stat() = 0;
    // The records behind the current row; nothing without rows.
    virtual void ActionShowRecords() = 0;
    void Sub_Export();

protected:
    // The first showing computes behind the waiting text "正在统计...".
    void showEvent(QShowEvent* AEvent) override;
    virtual void FirstShow();
    QToolButton* AddButton(const char* AName, const QString& ACaption);
    bool FStatDone = false;

private:
    QToolButton* FLastButton = nullptr;
};

// Sales or purchases by day, month or year of every order.
class TJxcStatForm_PeriodSummary : public TJxcStatForm_BaseGrid {
    Q_OBJECT
public:
    TJxcStatForm_PeriodSummary(QWidget* AOwner, TJxcSummarySide ASide, TJxcStatPeriod APeriod);
    bool Sub_Stat() override;
    void ActionShowRecords() override;
    const TJxcSummarySide FSide;
    const TJxcStatPeriod FPeriod;
};

// Summaries over a date range picked in a left tree ("本月" first).
class TJxcStatForm_RangeSummary : public TJxcStatForm_BaseGrid {
    Q_OBJECT
public:
    explicit TJxcStatForm_RangeSummary(QWidget* AOwner = nullptr);
    QTreeWidget* TreeRange = nullptr;
    bool FHasRange = true;
    TDateTime FSS = 0;
    TDateTime FEE = 0;

    // The range of the tree item with that object-name ending ("_ThisMonth",
    // "_AllDays", "_OtherDays": asked in the range dialog); false (nothing
    // loaded, the rows kept) when the dialog was cancelled.
    bool LoadRange(const QString& AItemName);
    bool Sub_Stat() override;

protected:
    virtual bool Load() = 0;
    void FirstShow() override;
    // The search box: rows whose AField holds the key (empty: all).
    void AddSearch(const QString& AField);
};

class TJxcStatForm_GoodsSummary : public TJxcStatForm_RangeSummary {
    Q_OBJECT
public:
    TJxcStatForm_GoodsSummary(QWidget* AOwner, TJxcSummarySide ASide);
    void ActionShowRecords() override;
    const TJxcSummarySide FSide;

protected:
    bool Load() override;
};

class TJxcStatForm_FriendSummary : public TJxcStatForm_RangeSummary {
    Q_OBJECT
public:
    TJxcStatForm_FriendSummary(QWidget* AOwner, TJxcSummarySide ASide);
    void ActionShowRecords() override;
    const TJxcSummarySide FSide;

protected:
    bool Load() override;
};

class TJxcFormSalesSummaryBySalesMan : public TJxcStatForm_RangeSummary {
    Q_OBJECT
public:
    explicit TJxcFormSalesSummaryBySalesMan(QWidget* AOwner = nullptr);
    void ActionShowRecords() override;

protected:
    bool Load() override;
};

class TJxcStatForm_GoodsLowerLimitAlarm : public TJxcStatForm_BaseGrid {
    Q_OBJECT
public:
    explicit TJxcStatForm_GoodsLowerLimitAlarm(QWidget* AOwner = nullptr);
    TJxcFrameGoodsGrid* FrameGoods = nullptr;
    bool Sub_Stat() override;
    void ActionShowRecords() override { }
};

// The openers: each window shown modally and freed.
class TJxcStatForms_UI {
public:
    TJxcStatForms_UI() = delete;
    // The window of an opener name ("Show_Stat_SalesSummaryByMonth"); null for another name.
    static TJxcStatForm_BaseGrid* Create(const QString& AOpenerName, QWidget* AOwner);
    static QStringList OpenerNames();
    static void Show(const QString& AOpenerName, QWidget* AOwner);
};

class TJxcStatScreensSetup {
public:
    TJxcStatScreensSetup() = delete;
    // The twelve statistics openers and the statement pages of the
    // related-records window.
    static void Register();
};
