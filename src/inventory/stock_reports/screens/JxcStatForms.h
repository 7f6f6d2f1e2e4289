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

// The windows by name. Each is a class of its own (not just a template
// instance, which carries its base's class name): the name keys the column
// layout its grid remembers.
template <TJxcSummarySide ASide, TJxcStatPeriod APeriod>
class TJxcStatForm_Period : public TJxcStatForm_PeriodSummary {
public:
    explicit TJxcStatForm_Period(QWidget* AOwner = nullptr)
        : TJxcStatForm_PeriodSummary(AOwner, ASide, APeriod)
    {
    }
};
class TJxcStatForm_SalesSummaryByDay
    : public TJxcStatForm_Period<TJxcSummarySide::Sales, TJxcStatPeriod::Day> {
    Q_OBJECT
    using TJxcStatForm_Period::TJxcStatForm_Period;
};
class TJxcStatForm_SalesSummaryByMonth
    : public TJxcStatForm_Period<TJxcSummarySide::Sales, TJxcStatPeriod::Month> {
    Q_OBJECT
    using TJxcStatForm_Period::TJxcStatForm_Period;
};
class TJxcStatForm_SalesSummaryByYear
    : public TJxcStatForm_Period<TJxcSummarySide::Sales, TJxcStatPeriod::Year> {
    Q_OBJECT
    using TJxcStatForm_Period::TJxcStatForm_Period;
};
class TJxcStatForm_PurchaseSummaryByDay
    : public TJxcStatForm_Period<TJxcSummarySide::Purchase, TJxcStatPeriod::Day> {
    Q_OBJECT
    using TJxcStatForm_Period::TJxcStatForm_Period;
};
class TJxcStatForm_PurchaseSummaryByMonth
    : public TJxcStatForm_Period<TJxcSummarySide::Purchase, TJxcStatPeriod::Month> {
    Q_OBJECT
    using TJxcStatForm_Period::TJxcStatForm_Period;
};
class TJxcStatForm_PurchaseSummaryByYear
    : public TJxcStatForm_Period<TJxcSummarySide::Purchase, TJxcStatPeriod::Year> {
    Q_OBJECT
    using TJxcStatForm_Period::TJxcStatForm_Period;
};

template <class TBase, TJxcSummarySide ASide> class TJxcStatForm_Side : public TBase {
public:
    explicit TJxcStatForm_Side(QWidget* AOwner = nullptr)
        : TBase(AOwner, ASide)
    {
    }
};
class TJxcStatForm_GoodsSalesSummaryByGoods
    : public TJxcStatForm_Side<TJxcStatForm_GoodsSummary, TJxcSummarySide::Sales> {
    Q_OBJECT
    using TJxcStatForm_Side::TJxcStatForm_Side;
};
class TJxcStatForm_GoodsPurchaseSummaryByGoods
    : public TJxcStatForm_Side<TJxcStatForm_GoodsSummary, TJxcSummarySide::Purchase> {
    Q_OBJECT
    using TJxcStatForm_Side::TJxcStatForm_Side;
};
class TJxcFormSalesSummaryByFriend
    : public TJxcStatForm_Side<TJxcStatForm_FriendSummary, TJxcSummarySide::Sales> {
    Q_OBJECT
    using TJxcStatForm_Side::TJxcStatForm_Side;
};
class TJxcStatForm_PurchaseSummaryByFriend
    : public TJxcStatForm_Side<TJxcStatForm_FriendSummary, TJxcSummarySide::Purchase> {
    Q_OBJECT
    using TJxcStatForm_Side::TJxcStatForm_Side;
};

// Show(AOwner): the window made, shown modally and freed.
template <class TForm> class TJxcStatForm_UI {
public:
    TJxcStatForm_UI() = delete;
    static void Show(QWidget* AOwner)
    {
        TForm form(AOwner);
        form.exec();
    }
};
using TJxcStatForm_SalesSummaryByDay_UI = TJxcStatForm_UI<TJxcStatForm_SalesSummaryByDay>;
using TJxcStatForm_SalesSummaryByMonth_UI = TJxcStatForm_UI<TJxcStatForm_SalesSummaryByMonth>;
using TJxcStatForm_SalesSummaryByYear_UI = TJxcStatForm_UI<TJxcStatForm_SalesSummaryByYear>;
using TJxcStatForm_PurchaseSummaryByDay_UI = TJxcStatForm_UI<TJxcStatForm_PurchaseSummaryByDay>;
using TJxcStatForm_PurchaseSummaryByMonth_UI = TJxcStatForm_UI<TJxcStatForm_PurchaseSummaryByMonth>;
using TJxcStatForm_PurchaseSummaryByYear_UI = TJxcStatForm_UI<TJxcStatForm_PurchaseSummaryByYear>;
using TJxcStatForm_GoodsLowerLimitAlarm_UI = TJxcStatForm_UI<TJxcStatForm_GoodsLowerLimitAlarm>;
using TJxcStatForm_GoodsSalesSummaryByGoods_UI = TJxcStatForm_UI<TJxcStatForm_GoodsSalesSummaryByGoods>;
using TJxcStatForm_GoodsPurchaseSummaryByGoods_UI = TJxcStatForm_UI<TJxcStatForm_GoodsPurchaseSummaryByGoods>;
using TJxcStatForm_PurchaseSummaryByFriend_UI = TJxcStatForm_UI<TJxcStatForm_PurchaseSummaryByFriend>;
using TJxcFormSalesSummaryByFriend_UI = TJxcStatForm_UI<TJxcFormSalesSummaryByFriend>;
using TJxcFormSalesSummaryBySalesMan_UI = TJxcStatForm_UI<TJxcFormSalesSummaryBySalesMan>;

// The statistics openers by name ("Show_Stat_SalesSummaryByMonth").
class TJxcStatForms_UI {
public:
    TJxcStatForms_UI() = delete;
    static QStringList OpenerNames();
    // The window of that opener shown modally; nothing for another name.
    static void Show(const QString& AOpenerName, QWidget* AOwner);
};

class TJxcStatScreensSetup {
public:
    TJxcStatScreensSetup() = delete;
    // The twelve statistics openers and the statement pages of the
    // related-records window.
    static void Register();
};
