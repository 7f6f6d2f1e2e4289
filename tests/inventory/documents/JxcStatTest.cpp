// Statistics and sales statements over a small shop: what the grouped rows
// and the statement rows show.

#include "GridTexts.h"
#include "SalesFixture.h"

#include "app/Employee.h"
#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcSalesStatement.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcSalesStatementGrids.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/model/JxcStat.h"
#include "inventory/stock_reports/screens/JxcStatForms.h"
#include "support/ModalDriver.h"
#include "support/PaintedTexts.h"
#include "ui/DmBusinessModules.h"
#include "ui/GridLayout.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace gridtexts;

// Adds to the sales database fixture a quick way to store orders with given sums and a reader for
// one column of a result. Orders are inserted by SQL and not through the dialogs, so a test fixes
// the time, costs and profit it needs.
class StatDb : public SalesDb {
protected:
    void TearDown() override
    {
        // Some tests register the statistics openers by name. Setting each to null again leaves
        // the next test without them, and is done before the base class takes its part down.
        for (const QString& name : TJxcStatForms_UI::OpenerNames())
            TBusinessModules::RegisterOpener(name, nullptr);
        SalesDb::TearDown();
    }
    // An order at a given moment with its sums.
    void Order(int AID, int AFriendID, const QString& AWhen, double AQty, double AMoney, double ACost = 0,
        double AOther = 0, const QString& ASalesMan = QString(),
        const QString& ATable = QStringLiteral("t_Jxc_Sales"),
        const QString& AKey = QStringLiteral("SalesID"))
    {
        // Only the sales table gets cost, profit and salesman here. The flag drops both the column
        // names and their values for other tables, so the two lists keep the same length.
        const bool sales = ATable == QStringLiteral("t_Jxc_Sales");
        // The first arg call fills the table, key and extra columns; each later call fills the
        // lowest place still open, so their order must follow the numbers. Place 5 occurs twice,
        // so friend 1 is stored under the name 客户1. Doubles are written with six significant
        // digits, which suits small sums only; longer amounts need their own SQL.
        ASSERT_TRUE(Exec(
            QStringLiteral("insert into %1 (%2, FriendID, FriendName, GoodsQty, GoodsMoney, %3"
                           "CreationDateTime) values (%4, %5, '客户%5', %6, %7, %8'%9')")
                .arg(ATable, AKey,
                    sales ? QStringLiteral("GoodsCostMoney, OtherCostMoney, Profit, SalesMan, ") : QString())
                .arg(AID)
                .arg(AFriendID)
                .arg(AQty)
                .arg(AMoney)
                .arg(sales ? QStringLiteral("%1, %2, %3, '%4', ")
                                 .arg(ACost)
                                 .arg(AOther)
                                 .arg(AMoney - ACost - AOther)
                                 .arg(ASalesMan)
                           : QString())
                .arg(AWhen)))
            << db.LastExceptionMessage.toStdString();
    }
    // Reads one column from the first row to the last and leaves the cursor past the end. Call
    // First() before reading a single field afterwards.
    static QStringList Values(TDataSet& ADataSet, const QString& AField)
    {
        QStringList values;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            values << ADataSet.FieldByName(AField).AsString();
        return values;
    }
};

TEST_F(StatDb, MonthsWithOrdersGetOnePaddedRowEach)
{
    // The times lie on the edges of the months: the last second of March still counts in March,
    // and midnight of 1 May already in May. April has no order and so gets no row.
    Order(1, 1, QStringLiteral("2024-03-05 10:00:00"), 2, 10.1, 4, 1.05);
    Order(2, 1, QStringLiteral("2024-03-31 23:59:59"), 1, 0.2, 0.1);
    Order(3, 1, QStringLiteral("2024-05-01 00:00:00"), 3, 7);
    TDataSet table;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, table, TJxcSummarySide::Sales, TJxcStatPeriod::Month));
    // One-digit months are padded with a space to two places.
    EXPECT_EQ(Values(table, QStringLiteral("FDateString")), QStringList({"2024年 3月", "2024年 5月"}));
    EXPECT_EQ(Values(table, QStringLiteral("Sum_RecordCount")), QStringList({"2", "1"}));
    // Profit is money less both costs, exactly: 10.3 - 4.1 - 1.05.
    table.First();
    // Five decimal places are shown, those of the stored amounts. The text is compared because it
    // would reveal a binary rounding error that a comparison of doubles might let pass.
    EXPECT_EQ(table.FieldByName(QStringLiteral("Sum_Profit")).AsBcd().ToString(), QStringLiteral("5.15000"));
    // Filling again shows the rows once.
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, table, TJxcSummarySide::Sales, TJxcStatPeriod::Month));
    // The second fill uses the same dataset and must replace the rows, giving 2 and not 4.
    EXPECT_EQ(table.RecordCount(), 2);
}

// The sales date picked in the dialog is the order's date: the month
// statistics count it there. A new order with nothing entered is stored as
// it is by "保存销售单" and counts in this month.
TEST_F(StatDb, ASalesOrderDatedLastMonthCountsInLastMonthAndABlankOneInThisMonth)
{
    TJxcDlgSales blank;
    ASSERT_TRUE(blank.Init_ForAdd(0));
    blank.show();
    // The button itself is clicked here, while the second order below is stored through Sub_Save,
    // so both ways of saving are used.
    QTest::mouseClick(blank.btnSave, Qt::LeftButton);
    // Saving leaves the dialog open and shows no message, even though no customer and no goods
    // were entered.
    EXPECT_TRUE(blank.isVisible());
    EXPECT_TRUE(ui.LastMessage().isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Sales where FriendID=0 and GoodsMoney=0")), 1);
    blank.hide();

    AddGoods(1, QStringLiteral("螺丝"), 10, 2.5);
    // addMonths() falls back to the last day of a shorter month, so 31 March gives the end of
    // February and the date lies in the previous month on any day the test runs.
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    TJxcDlgSales dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(0));
    ASSERT_TRUE(dlg.dtpCreationDateTime->isEnabled());
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2.5));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(4));
    dlg.dtpCreationDateTime->setDate(lastMonth);
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    // The picked date must survive the save and not be replaced by the current time.
    EXPECT_EQ(dlg.dtpCreationDateTime->date(), lastMonth);
    TDataSet table;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, table, TJxcSummarySide::Sales, TJxcStatPeriod::Month));
    const QDate thisMonth = QDate::currentDate();
    // The earlier month comes first. The year is part of the text, so the expectation also holds
    // in January, when last month belongs to the year before.
    EXPECT_EQ(Values(table, QStringLiteral("FDateString")),
        QStringList({QStringLiteral("%1年%2月").arg(lastMonth.year()).arg(lastMonth.month(), 2),
            QStringLiteral("%1年%2月").arg(thisMonth.year()).arg(thisMonth.month(), 2)}));
    EXPECT_EQ(Values(table, QStringLiteral("Sum_RecordCount")), QStringList({"1", "1"}));
}

TEST_F(StatDb, DayMonthAndYearRowsCoverTheirWholePeriod)
{
    struct Case {
        TJxcStatPeriod Period;
        int Y, M, D;
        const char* Text;
        TDateTime SS, EE;
    };
    // The end of a period is the first moment of the next one and does not belong to it. The dates
    // chosen cross a border: 29 February runs to 1 March, and December ends on 1 January of the
    // following year.
    const Case cases[] = {
        {TJxcStatPeriod::Day, 2024, 2, 29, "2024年 2月29日", dtv::EncodeDate(2024, 2, 29),
            dtv::EncodeDate(2024, 3, 1)},
        {TJxcStatPeriod::Month, 2024, 12, 1, "2024年12月", dtv::EncodeDate(2024, 12, 1),
            dtv::EncodeDate(2025, 1, 1)},
        {TJxcStatPeriod::Year, 2023, 1, 1, "2023年", dtv::EncodeDate(2023, 1, 1),
            dtv::EncodeDate(2024, 1, 1)},
    };
    for (const Case& c : cases) {
        // Both ends are set to 0 in each turn, so a value left over from the case before cannot
        // pass for a result.
        TDateTime ss = 0;
        TDateTime ee = 0;
        TJxcStat::RangeOf(c.Period, c.Y, c.M, c.D, ss, ee);
        EXPECT_EQ(TJxcStat::DateString(c.Period, c.Y, c.M, c.D), QString::fromUtf8(c.Text));
        EXPECT_DOUBLE_EQ(ss, c.SS) << c.Text;
        EXPECT_DOUBLE_EQ(ee, c.EE) << c.Text;
    }
}

TEST_F(StatDb, DaysAndYearsOfSalesAndPurchasesAreGroupedApart)
{
    // The first and the last second of 5 March belong to the same day, giving 1 + 2 = 3; the next
    // midnight starts a new row with 3 of its own.
    Order(1, 1, QStringLiteral("2024-03-05 00:00:00"), 1, 1);
    Order(2, 1, QStringLiteral("2024-03-05 23:59:59"), 1, 2);
    Order(3, 1, QStringLiteral("2024-03-06 00:00:00"), 1, 3);
    // The purchase has the same number 1 as a sale, which is possible because the tables count
    // separately. Its year, 2023, must not appear among the sales.
    Order(1, 2, QStringLiteral("2023-07-01 08:00:00"), 5, 50, 0, 0, QString(),
        QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"));
    TDataSet days;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, days, TJxcSummarySide::Sales, TJxcStatPeriod::Day));
    EXPECT_EQ(Values(days, QStringLiteral("FDateString")), QStringList({"2024年 3月 5日", "2024年 3月 6日"}));
    EXPECT_EQ(Values(days, QStringLiteral("Sum_GoodsMoney")), QStringList({"3", "3"}));
    TDataSet years;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, years, TJxcSummarySide::Purchase, TJxcStatPeriod::Year));
    EXPECT_EQ(Values(years, QStringLiteral("FDateString")), QStringList({"2023年"}));
    // Purchases have no profit, so the result lacks the field altogether; a caller has to look for
    // it with FindField before using it.
    EXPECT_EQ(years.FindField(QStringLiteral("Sum_Profit")), nullptr);
}

TEST_F(StatDb, CustomerAndSalesmanSumsUseTheStoredProfit)
{
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    const int b = AddFriend(0, QStringLiteral("乙公司"));
    // The stored profits are 10 - 4 - 1 = 5 and 5 - 1 = 4 for the first customer, together 9, and
    // 8 - 2 = 6 for the second.
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 2, 10, 4, 1, QStringLiteral("小王"));
    Order(2, a, QStringLiteral("2024-04-05 10:00:00"), 1, 5, 1, 0, QStringLiteral("小李"));
    Order(3, b, QStringLiteral("2024-04-06 10:00:00"), 1, 8, 2, 0, QStringLiteral("小王"));
    TDataSet byFriend;
    // False means that no time range is applied, and the two zeros after it are then without
    // effect.
    ASSERT_TRUE(TJxcStat::Fill_ByFriend(db, byFriend, TJxcSummarySide::Sales, false, 0, 0));
    EXPECT_EQ(Values(byFriend, QStringLiteral("sum_Profit")), QStringList({"9", "6"}));
    EXPECT_TRUE(Values(byFriend, QStringLiteral("Calc_FriendNameContactName"))
                    .first()
                    .contains(QStringLiteral("甲商行")));
    // The range ends at midnight at the start of 6 April, so the order of 10 o'clock that day is
    // left out. Only order 2 with its 5 remains, and the customer without an order in the range
    // has no row.
    ASSERT_TRUE(TJxcStat::Fill_ByFriend(db, byFriend, TJxcSummarySide::Sales, true,
        dtv::EncodeDate(2024, 4, 1), dtv::EncodeDate(2024, 4, 6)));
    EXPECT_EQ(Values(byFriend, QStringLiteral("sum_GoodsMoney")), QStringList({"5"}));
    TDataSet bySalesMan;
    ASSERT_TRUE(TJxcStat::Fill_BySalesMan(db, bySalesMan, false, 0, 0));
    // Orders are grouped by the salesman's name across customers: 小王 has orders 1 and 3, 小李 only
    // order 2.
    EXPECT_EQ(Values(bySalesMan, QStringLiteral("Salesman")), QStringList({"小李", "小王"}));
    EXPECT_EQ(Values(bySalesMan, QStringLiteral("sum_RecordCount")), QStringList({"1", "2"}));
    // Spaces around the key and the case of its letters do not matter, and the key may stand
    // anywhere in the text.
    EXPECT_TRUE(TJxcStat::MatchesKey(QStringLiteral("ABC商行 张三"), QStringLiteral(" abc ")));
    EXPECT_FALSE(TJxcStat::MatchesKey(QStringLiteral("乙公司"), QStringLiteral("abc")));
}

TEST_F(StatDb, GoodsSummaryAveragesAndProfitsExactly)
{
    AddGoods(1, QStringLiteral("螺丝"), 40, 0, QString(), 0, 0, 0.3);
    AddGoods(2, QStringLiteral("垫片"), 5);
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    // The order's own quantity and money are 0. The goods summary is built from the lines alone,
    // so these zeros must not show in it.
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 0, 0);
    // The first goods come to 3 × 0.1 + 7 × 0.2 = 1.7 for 10 pieces. The second are sold and taken
    // back, 2 and -2, so their quantity sums to 0. Goods 9 have a line but no goods record.
    AddSalesLine(1, 1, 1, 1, QStringLiteral("螺丝"), 3, 0.1);
    AddSalesLine(2, 1, 2, 1, QStringLiteral("螺丝"), 7, 0.2);
    AddSalesLine(3, 1, 3, 2, QStringLiteral("垫片"), 2, 1);
    AddSalesLine(4, 1, 4, 2, QStringLiteral("垫片"), -2, 1);
    AddSalesLine(5, 1, 5, 9, QStringLiteral("已删商品"), 4, 2.5);
    TDataSet table;
    ASSERT_TRUE(TJxcGoodsSummary::Fill(db, table, TJxcSummarySide::Sales, a, false, 0, 0));
    EXPECT_EQ(Values(table, QStringLiteral("Calc_GoodsName")), QStringList({"螺丝", "垫片", ""}));
    // 1.7 / 10; a summed quantity of 0 averages 0; a deleted goods still averages.
    EXPECT_EQ(Values(table, QStringLiteral("Calc_AvgPrice")), QStringList({"0.17", "0", "2.5"}));
    // At a cost price of 0.3 the ten pieces cost 3, so the profit is 1.7 - 3 = -1.3. Without a
    // goods record the cost is unknown, and cost price and profit stay empty instead of showing 0.
    EXPECT_EQ(Values(table, QStringLiteral("Calc_Profit")), QStringList({"-1.3", "0", ""}));
    EXPECT_EQ(Values(table, QStringLiteral("Calc_CostPrice")), QStringList({"0.3", "0", ""}));
    EXPECT_EQ(Values(table, QStringLiteral("count_records")), QStringList({"2", "2", "1"}));
}

TEST_F(StatDb, CustomerStatementShowsEachLineAndOrderValuesOnce)
{
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    const int b = AddFriend(0, QStringLiteral("乙公司"));
    // Order 3 belongs to another customer and order 4 falls exactly on the end of the first range
    // asked for below. Both must stay out of the first statement.
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 3, 30);
    Order(2, a, QStringLiteral("2024-03-06 10:00:00"), 3, 60);
    Order(3, b, QStringLiteral("2024-03-06 11:00:00"), 1, 5);
    Order(4, a, QStringLiteral("2024-03-07 00:00:00"), 1, 5);
    int detail = 0;
    // Each of the four orders gets three lines under one running detail number. The price is ten
    // times the order number, so a line shows which order it came from.
    for (int order : {1, 2, 3, 4})
        for (int row = 1; row <= 3; ++row)
            AddSalesLine(++detail, order, row, 0, QStringLiteral("货%1").arg(row), 1, 10 * order);
    TDataSet statement;
    // Filling the same dataset repeatedly must not pile up rows: two orders with three lines make
    // 6 each time.
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(TJxcSalesStatement::Fill_ByFriendID(
            db, statement, a, dtv::EncodeDate(2024, 3, 5), dtv::EncodeDate(2024, 3, 7)));
        EXPECT_EQ(statement.RecordCount(), 6) << "load " << load;
    }
    EXPECT_EQ(Values(statement, QStringLiteral("IsFirst")),
        QStringList({"True", "False", "False", "True", "False", "False"}));
    // The order's money stands only on its first line. Repeated on all three, it would be counted
    // three times by anyone adding up the column.
    EXPECT_EQ(Values(statement, QStringLiteral("GoodsMoney")), QStringList({"30", "", "", "60", "", ""}));
    EXPECT_EQ(Values(statement, QStringLiteral("Money")), QStringList({"10", "10", "10", "20", "20", "20"}));
    // The collection state belongs to the order as well, so it is empty on the lines after the
    // first.
    const QStringList states = Values(statement, QStringLiteral("Calc_CollectionStateString"));
    EXPECT_FALSE(states[0].isEmpty());
    EXPECT_TRUE(states[1].isEmpty());

    // Order() left the salesman empty, so the name is set on all four orders afterwards.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set SalesMan='小王' where SalesID>0")));
    TDataSet bySalesMan;
    ASSERT_TRUE(TJxcSalesStatement::Fill_BySalesMan(
        db, bySalesMan, QStringLiteral("小王"), dtv::EncodeDate(2024, 3, 6), dtv::EncodeDate(2024, 3, 8)));
    // The statement shows the name stored in the order, which Order() made from the customer's
    // number, and not the name given to AddFriend.
    const QString na = QStringLiteral("客户%1").arg(a);
    const QString nb = QStringLiteral("客户%1").arg(b);
    // The range from 6 March up to 8 March takes in orders 2, 3 and 4 with three lines each, now
    // from both customers.
    EXPECT_EQ(bySalesMan.RecordCount(), 9);
    EXPECT_EQ(Values(bySalesMan, QStringLiteral("Calc_FriendName")),
        QStringList({na, "", "", nb, "", "", na, "", ""}));
    EXPECT_EQ(Values(bySalesMan, QStringLiteral("Calc_StockOutBalance")).first(), QStringLiteral("1"));
}

TEST_F(StatDb, StatisticsOpenersNeedTheRightAndShowTheirWindow)
{
    Order(1, 1, QStringLiteral("2024-03-05 10:00:00"), 2, 10.3, 4.1, 1.05);
    Order(2, 1, QStringLiteral("2024-05-01 00:00:00"), 3, 7);
    TJxcStatScreensSetup::Register();
    for (const char* name : {"Show_Stat_SalesSummaryByYear", "Show_Stat_SalesSummaryByMonth",
             "Show_Stat_SalesSummaryByDay", "Show_Stat_PurchaseSummaryByYear",
             "Show_Stat_PurchaseSummaryByMonth", "Show_Stat_PurchaseSummaryByDay",
             "Show_Stat_PurchaseSummaryByFriend", "Show_Stat_GoodsSalesSummaryByGoods",
             "Show_Stat_GoodsPurchaseSummaryByGoods", "Show_Stat_GoodsLowerLimitAlarm",
             "Show_Stat_SalesSummaryByFriend", "Show_Stat_SalesSummaryBySalesMan"})
        EXPECT_TRUE(TBusinessModules::IsOpenerRegistered(QString::fromLatin1(name))) << name;

    // The test uses an employee list of its own and keeps the earlier pointer, which is put back
    // at the end because this list lives only as long as the test.
    TEmployeeList employees;
    TEmployeeList* previousEmployees = std::exchange(EmployeeListSlot(), &employees);
    auto clerk = std::make_unique<TEmployee>();
    clerk->EmployeeID = 2;
    clerk->FPermisson.AllowShowStat = false;
    employees.Add(std::move(clerk));
    // As a LAN client the program goes by the rights of the current employee, and number 2 may not
    // see statistics.
    app.FAppDeployment = TAppDeployment::adLanClient;
    app.CurrentEmployeeID = 2;
    ui.Messages.clear();
    TBusinessModules::Show_Stat_SalesSummaryByMonth();
    // Exactly one message appears, and the check below makes sure that no statistics window was
    // opened beside it.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("您没有操作本功能的权限！"));
    EXPECT_EQ(modaldriver::FindShown<TJxcStatForm_BaseGrid>(), nullptr);

    // In a single-user installation the same employee gets the window; the missing right does not
    // count there.
    app.FAppDeployment = TAppDeployment::adSingle;
    QString caption;
    QStringList months;
    // The window is modal, so the call that shows it returns only after it is closed. The handler
    // has to be set beforehand; it reads the window's contents and then closes it, for otherwise
    // the test would wait forever.
    modaldriver::WhenShown<TJxcStatForm_BaseGrid>([&](TJxcStatForm_BaseGrid* F) {
        F->btnRefreshRecords->click();
        caption = F->windowTitle();
        months = Column(F->Grid1, QStringLiteral("FDateString"));
        F->btnClose->click();
    });
    TBusinessModules::Show_Stat_SalesSummaryByMonth();
    EXPECT_EQ(caption, QStringLiteral("销售统计(按月汇总)"));
    EXPECT_EQ(months, QStringList({"2024年 3月", "2024年 5月"}));
    EmployeeListSlot() = previousEmployees;
}

TEST_F(StatDb, MonthWindowShowsSumsProfitAndFooters)
{
    Order(1, 1, QStringLiteral("2024-03-05 10:00:00"), 2, 10.3, 4.1, 1.05);
    Order(2, 1, QStringLiteral("2024-05-01 00:00:00"), 3, 7);
    TJxcStatForm_SalesSummaryByMonth form;
    ASSERT_TRUE(form.Sub_Stat());
    EXPECT_EQ(Titles(form.Grid1),
        QStringList({"月份", "销售记录", "销售数量", "销售金额", "商品成本", "其它成本", "利润"}));
    // The grid shows two decimals, while the dataset behind it keeps more.
    EXPECT_EQ(Column(form.Grid1, QStringLiteral("Sum_GoodsMoney")), QStringList({"10.30", "7.00"}));
    EXPECT_EQ(Column(form.Grid1, QStringLiteral("Sum_Profit")), QStringList({"5.15", "7.00"}));
    EXPECT_EQ(Footer(form.Grid1, QStringLiteral("Sum_GoodsMoney")), QStringLiteral("17.30"));
    // A second run must replace the two rows. Appended rows would double both the list and the
    // footer.
    ASSERT_TRUE(form.Sub_Stat());
    EXPECT_EQ(Column(form.Grid1, QStringLiteral("FDateString")).size(), 2);
}

// Each statistics window remembers the widths the user changed, and only
// those, under its own name: its grid's columns come with its first fill.
TEST_F(StatDb, EachStatisticsWindowRemembersOnlyTheWidthsChangedInIt)
{
    Order(1, 1, QStringLiteral("2024-03-05 10:00:00"), 2, 10.3, 4.1, 1.05);
    const QString salesKey = QStringLiteral("JxcStatForm_SalesSummaryByMonth.JxcFrameTableGrid.Grid1");
    // Shows the window on first use and gives its money column. The columns come with the first
    // fill, which runs while the events are processed, so before that there would be nothing to
    // return.
    auto money = [](TJxcStatForm_BaseGrid& AForm) {
        if (!AForm.isVisible()) {
            AForm.show();
            QApplication::processEvents(); // the first show's statistics
        }
        return AForm.Grid1->FieldColumn(QStringLiteral("Sum_GoodsMoney"));
    };
    int designed = 0;
    {
        // Each window lives in a block of its own, so it is destroyed before the next one is made.
        // The next window can then know a width only from what was stored.
        TJxcStatForm_PurchaseSummaryByMonth purchase;
        ASSERT_NE(money(purchase), nullptr);
        designed = money(purchase)->Width();
    }
    {
        TJxcStatForm_SalesSummaryByMonth sales;
        ASSERT_NE(money(sales), nullptr);
        // Both windows start with the same designed width, which makes the purchase window's width
        // usable as the reference for the sales window.
        EXPECT_EQ(money(sales)->Width(), designed);
        EXPECT_EQ(sales.Frame->GridKey(), salesKey);
        money(sales)->SetWidth(designed + 40);
    }
    const QString stored = TOptionsUtils_DBGridColumnWidths::ReadWidths(salesKey);
    EXPECT_TRUE(stored.startsWith(QStringLiteral("Sum_GoodsMoney="))) << stored.toStdString();
    // Each stored width is written as name=width, so one equals sign means one column. The columns
    // the user did not touch must not be stored.
    EXPECT_EQ(stored.count(QLatin1Char('=')), 1); // that column only
    {
        TJxcStatForm_PurchaseSummaryByMonth purchase;
        // The purchase grid has a column of the same field name, but its key begins with another
        // window's name, so the width of the sales window does not reach it.
        EXPECT_EQ(money(purchase)->Width(), designed);
    }
    {
        TJxcStatForm_SalesSummaryByMonth sales;
        EXPECT_EQ(money(sales)->Width(), designed + 40);
        // The reset must also delete the stored entry, not just put the widths back on the screen.
        sales.Frame->ResetGrid_OrdersAndWidths();
    }
    EXPECT_TRUE(TOptionsUtils_DBGridColumnWidths::ReadWidths(salesKey).isEmpty());
}

TEST_F(StatDb, GoodsAndSupplierWindowsShowAveragesAndSearch)
{
    AddGoods(1, QStringLiteral("螺丝"), 40, 0, QString(), 0, 0, 0.3);
    AddGoods(2, QStringLiteral("垫片"), 5);
    Order(1, 1, QStringLiteral("2024-03-05 10:00:00"), 0, 0);
    AddSalesLine(1, 1, 1, 1, QStringLiteral("螺丝"), 10, 0.17);
    AddSalesLine(2, 1, 2, 2, QStringLiteral("垫片"), 2, 1);
    AddSalesLine(3, 1, 3, 2, QStringLiteral("垫片"), -2, 1);
    AddSalesLine(4, 1, 4, 9, QStringLiteral("已删商品"), 4, 2.5);
    TJxcStatForm_GoodsSalesSummaryByGoods goods;
    ASSERT_TRUE(goods.LoadRange(QStringLiteral("tv_AllDays")));
    // The deleted goods keep their row, with an empty name, and their average price of 2.50 is
    // still shown. Their profit is empty, as there is no cost to take off.
    EXPECT_EQ(Column(goods.Grid1, QStringLiteral("Calc_GoodsName")), QStringList({"螺丝", "垫片", ""}));
    EXPECT_EQ(Column(goods.Grid1, QStringLiteral("Calc_AvgPrice")), QStringList({"0.17", "0.00", "2.50"}));
    EXPECT_EQ(Column(goods.Grid1, QStringLiteral("Calc_Profit")), QStringList({"-1.30", "0.00", ""}));

    const int abc = AddFriend(1, QStringLiteral("ABC建材"));
    const int other = AddFriend(1, QStringLiteral("乙公司"));
    // The supplier's number also serves as the purchase number, which keeps the two keys apart
    // without a counter.
    for (int id : {abc, other})
        Order(id, id, QStringLiteral("2024-03-05 10:00:00"), 1, 9, 0, 0, QString(),
            QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"));
    TJxcStatForm_PurchaseSummaryByFriend suppliers;
    ASSERT_TRUE(suppliers.LoadRange(QStringLiteral("tv_AllDays")));
    ASSERT_EQ(Column(suppliers.Grid1, QStringLiteral("Calc_FriendNameContactName")).size(), 2);
    // The key is typed in small letters and must still find ABC建材.
    suppliers.Frame->cboKey->setEditText(QStringLiteral("abc"));
    suppliers.Frame->btnSearchOK->click();
    const QStringList found = Column(suppliers.Grid1, QStringLiteral("Calc_FriendNameContactName"));
    ASSERT_EQ(found.size(), 1);
    EXPECT_TRUE(found[0].contains(QStringLiteral("ABC建材")));
    // Cancelling the search brings back the rows it had hidden, without loading the range again.
    suppliers.Frame->btnSearchCancel->click();
    EXPECT_EQ(Column(suppliers.Grid1, QStringLiteral("Calc_FriendNameContactName")).size(), 2);

    // "其它时段" asks for the range; cancelled, the rows stay as they were.
    modaldriver::WhenShown<TKestDlgSelectDateTimeRange>([](TKestDlgSelectDateTimeRange* D) { D->reject(); });
    EXPECT_FALSE(suppliers.LoadRange(QStringLiteral("tv_OtherDays")));
    EXPECT_EQ(Column(suppliers.Grid1, QStringLiteral("Calc_FriendNameContactName")).size(), 2);
}

TEST_F(StatDb, LowStockWindowListsGoodsAtOrBelowTheirLimit)
{
    // With a limit of 10 set below for all three, stocks of 3 and 10 are listed and 50 is not: a
    // stock equal to its limit already counts as low.
    AddGoods(1, QStringLiteral("螺丝"), 3);
    AddGoods(2, QStringLiteral("垫片"), 50);
    AddGoods(3, QStringLiteral("螺母"), 10);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set LowerLimit=10 where GoodsID>0")));
    TJxcStatForm_GoodsLowerLimitAlarm form;
    ASSERT_TRUE(form.Sub_Stat());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("商品库存不足报警"));
    QStringList names = Column(form.FrameGoods->Grid1, QStringLiteral("GoodsName"));
    // Sorted because the test is about which goods are listed, not about their order.
    names.sort();
    EXPECT_EQ(names, QStringList({"螺丝", "螺母"}));
    EXPECT_TRUE(form.FrameGoods->btnAdd->isHidden());
}

// Amounts of thirteen whole digits and three places, where a double no
// longer holds the decimal: every money column the statistics, the customer
// statement and the goods summary compute shows the sum, difference or
// average a shopkeeper gets on paper, in its rows and in its footer.
TEST_F(StatDb, EveryComputedMoneyColumnShowsTheExactDecimal)
{
    // The last argument is the cost price. Three pieces are sold in all, so their cost is 3 × 0.34
    // = 1.02.
    AddGoods(1, QStringLiteral("机床"), 0, 0, QString(), 0, 0, 0.34);
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    const int s = AddFriend(1, QStringLiteral("宏达供应"));
    // Money, cost, other cost, stored profit, collected, invoiced.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, SalesMan, GoodsQty, GoodsMoney, "
        "GoodsCostMoney, OtherCostMoney, Profit, CollectedMoney, InvoicedMoney, CreationDateTime) values "
        "(1, %1, '甲商行', '小王', 1, 1999999999999.405, 0.36, 0.32, 1999999999998.725, 0.36, 0.68, "
        "'2024-03-05 10:00:00')")
                         .arg(a)));
    // Written as SQL text, because Order() takes doubles and prints them with six digits, which
    // would lose most of these amounts. This order has no costs, so its profit equals its money.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, SalesMan, GoodsQty, GoodsMoney, "
        "GoodsCostMoney, OtherCostMoney, Profit, CollectedMoney, InvoicedMoney, CreationDateTime) values "
        "(2, %1, '甲商行', '小王', 2, 1099999999979.32, 0, 0, 1099999999979.32, 0, 0, "
        "'2024-03-20 10:00:00')")
                         .arg(a)));
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, GoodsName, QtyKind, QtyStr, "
        "Qty, Price, Money, StockOutQty, Remark) values "
        "(1, 1, 1, 1, '机床', 0, '1', 1, 1999999999999.405, 1999999999999.405, 0, '')")));
    // Two pieces at 549999999989.66 give 1099999999979.32, the money of order 2, so the sums over
    // the lines and over the orders agree.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, GoodsName, QtyKind, QtyStr, "
        "Qty, Price, Money, StockOutQty, Remark) values "
        "(2, 2, 1, 1, '机床', 0, '2', 2, 549999999989.66, 1099999999979.32, 0, '')")));
    // The purchases carry the same two amounts as the sales, so one expected sum serves both
    // sides.
    for (int id : {1, 2})
        ASSERT_TRUE(Exec(
            QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID, FriendName, "
                           "GoodsQty, GoodsMoney, CreationDateTime) values (%1, %2, '宏达供应', "
                           "1, %3, '2024-03-05 10:00:00')")
                .arg(id)
                .arg(s)
                .arg(id == 1 ? QStringLiteral("1999999999999.405") : QStringLiteral("1099999999979.32"))));
    // 1999999999999.405 + 1099999999979.32. The profit below is this sum less the costs 0.36 and
    // 0.32.
    const QString sum = QStringLiteral("3099999999978.725");
    const QString profit = QStringLiteral("3099999999978.045");

    // One entry per window: how to make it, and which fields to read with the text expected in
    // each. The entry for sales by day lists none, since its two rows are checked separately in
    // the loop.
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TJxcStatForm_BaseGrid>()> Make;
        QList<QPair<const char*, QString>> Shown; // field, its one row
    } windows[] = {
        {"sales by day", [] { return std::make_unique<TJxcStatForm_SalesSummaryByDay>(); }, {}},
        {"sales by month", [] { return std::make_unique<TJxcStatForm_SalesSummaryByMonth>(); },
            {{"Sum_GoodsMoney", sum}, {"Sum_GoodsCostMoney", "0.36"}, {"Sum_OtherCostMoney", "0.32"},
                {"Sum_Profit", profit}}},
        {"sales by year", [] { return std::make_unique<TJxcStatForm_SalesSummaryByYear>(); },
            {{"Sum_GoodsMoney", sum}, {"Sum_GoodsCostMoney", "0.36"}, {"Sum_OtherCostMoney", "0.32"},
                {"Sum_Profit", profit}}},
        {"purchases by month", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByMonth>(); },
            {{"Sum_GoodsMoney", sum}}},
        {"sales by customer", [] { return std::make_unique<TJxcFormSalesSummaryByFriend>(); },
            {{"sum_GoodsMoney", sum}, {"sum_GoodsCostMoney", "0.36"}, {"sum_OtherCostMoney", "0.32"},
                {"sum_Profit", profit}}},
        {"sales by salesman", [] { return std::make_unique<TJxcFormSalesSummaryBySalesMan>(); },
            {{"sum_GoodsMoney", sum}, {"sum_GoodsCostMoney", "0.36"}, {"sum_OtherCostMoney", "0.32"},
                {"sum_Profit", profit}}},
        {"purchases by supplier", [] { return std::make_unique<TJxcStatForm_PurchaseSummaryByFriend>(); },
            {{"sum_GoodsMoney", sum}}},
        // 3 × 0.34 of cost; 3099999999978.725 / 3 to five places.
        {"sales by goods", [] { return std::make_unique<TJxcStatForm_GoodsSalesSummaryByGoods>(); },
            {{"sum_Money", sum}, {"Calc_AvgPrice", "1033333333326.24167"}, {"Calc_CostMoney", "1.02"},
                {"Calc_Profit", "3099999999977.71"}}},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        const std::unique_ptr<TJxcStatForm_BaseGrid> form = w.Make();
        form->resize(1200, 600);
        form->show();
        QApplication::processEvents();
        // Windows that cover a chosen time need a range before they show anything; the others fill
        // on their refresh button. The type decides which way is taken.
        if (auto* range = dynamic_cast<TJxcStatForm_RangeSummary*>(form.get()))
            ASSERT_TRUE(range->LoadRange(QStringLiteral("tv_AllDays")));
        else
            form->btnRefreshRecords->click();
        if (QString(w.Name) == QLatin1String("sales by day")) {
            // Two days: each its own profit, and the footer their exact sum.
            EXPECT_EQ(Column(form->Grid1, QStringLiteral("Sum_Profit")),
                QStringList({"1999999999998.725", "1099999999979.32"}));
            // The footers to the cent, as on paper.
            EXPECT_EQ(Footer(form->Grid1, QStringLiteral("Sum_Profit")), QStringLiteral("3099999999978.05"));
            // Rows show all their decimals, but footers round to the cent: 3099999999978.725
            // becomes .73 and the profit's .045 becomes .05. Halves go up, as they do on paper.
            EXPECT_EQ(
                Footer(form->Grid1, QStringLiteral("Sum_GoodsMoney")), QStringLiteral("3099999999978.73"));
            continue;
        }
        // Both orders lie in the same month, and they share customer, salesman and goods, so each
        // remaining window has one row. Comparing the whole column with a single text also proves
        // that there is no second one.
        for (const auto& [field, shown] : w.Shown) {
            SCOPED_TRACE(field);
            EXPECT_EQ(Column(form->Grid1, QLatin1String(field)), QStringList({shown}));
        }
    }

    // The customer's statement: what is still to collect and to invoice, to
    // the cent as on paper, and the footers summing them.
    QStringList toCollect;
    // The results are kept outside the handler, because the dialog and its grids are gone by the
    // time they are compared.
    QStringList toInvoice;
    QString toCollectSum;
    QString toInvoiceSum;
    QStringList goodsProfit;
    TJxcStatScreensSetup::Register();
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([&](TJxcDlgBusinessRecords* D) {
        D->resize(1200, 700);
        // The dialog holds several pages, and each is found by the type of its frame. If one were
        // missing, its lists would stay empty and the comparisons below would fail.
        if (auto* f = D->findChild<TJxcFrameSalesCheckWithFriendGrid*>()) {
            f->btnBaseRefresh->click();
            toCollect = Column(f->Grid1, QStringLiteral("Calc_CollectionMoney3"));
            toInvoice = Column(f->Grid1, QStringLiteral("Calc_InvoiceMoney3"));
            toCollectSum = Footer(f->Grid1, QStringLiteral("Calc_CollectionMoney3"));
            toInvoiceSum = Footer(f->Grid1, QStringLiteral("Calc_InvoiceMoney3"));
        }
        if (auto* f = D->findChild<TJxcFrameSalesGoodsSummaryGrid*>()) {
            f->btnBaseRefresh->click();
            goodsProfit = Column(f->Grid1, QStringLiteral("Calc_Profit"));
        }
        // Closes the modal dialog; only then does the call that opened it return.
        D->reject();
    });
    EXPECT_TRUE(TJxcDlgBusinessRecords_UI::Show_SalesSummary_ByFriendID_ByDateTime(
        nullptr, a, dtv::EncodeDate(2024, 3, 1), dtv::EncodeDate(2024, 4, 1)));
    // For order 1, 1999999999999.405 less the collected 0.36 leaves .045, shown as .05; less the
    // invoiced 0.68 it leaves 1999999999998.725, shown as .73. Order 2 has nothing collected or
    // invoiced and stays whole.
    EXPECT_EQ(toCollect, QStringList({"1999999999999.05", "1099999999979.32"}));
    EXPECT_EQ(toInvoice, QStringList({"1999999999998.73", "1099999999979.32"}));
    // The exact sum is 1999999999999.045 + 1099999999979.32 = 3099999999978.365, rounded to .37.
    EXPECT_EQ(toCollectSum, QStringLiteral("3099999999978.37"));
    EXPECT_EQ(toInvoiceSum, QStringLiteral("3099999999978.05"));
    // The sum 3099999999978.725 less the cost of 1.02 is 3099999999977.705, which shows as .71.
    EXPECT_EQ(goodsProfit, QStringList({"3099999999977.71"}));

    // The lists' balances and the money records, read from their grids:
    // what is still open on each order, and an amount received.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Purchase set PaidMoney=0.36, InvoicedMoney=0.68 where "
                                    "PurchaseID=1")));
    TJxcFrameSalesGrid salesList;
    ASSERT_TRUE(salesList.LoadRecords_All());
    EXPECT_EQ(Column(salesList.Grid1, QStringLiteral("Calc_CollectionMoney3")),
        QStringList({"1999999999999.05", "1099999999979.32"}));
    // This footer carries a currency sign, which is taken off so that the bare figure can be
    // compared.
    EXPECT_EQ(Footer(salesList.Grid1, QStringLiteral("Calc_InvoiceMoney3")).remove(u'￥'),
        QStringLiteral("3099999999978.05"));
    TJxcFramePurchaseGrid purchaseList;
    ASSERT_TRUE(purchaseList.LoadRecords_All());
    // Purchase 1 was given the same 0.36 paid and 0.68 invoiced as sale 1, so the open amounts
    // match those of the sales list.
    EXPECT_EQ(Column(purchaseList.Grid1, QStringLiteral("Calc_PaymentMoney3")),
        QStringList({"1999999999999.05", "1099999999979.32"}));
    EXPECT_EQ(Column(purchaseList.Grid1, QStringLiteral("Calc_InvoiceMoney3")),
        QStringList({"1999999999998.73", "1099999999979.32"}));
    AddCollection(1, a, 1999999999999.045);
    TJxcFrameAccountChangeGrid0 moneyRecords;
    ASSERT_TRUE(moneyRecords.LoadRecords_All());
    EXPECT_EQ(Column(moneyRecords.Grid1, QStringLiteral("Calc_Money")), QStringList({"1999999999999.05"}));

    // A stock of 300 at a cost of 5000000000.00015 is worth
    // 1500000000000.045: 1500000000000.05 on paper.
    ASSERT_TRUE(Exec(
        QStringLiteral("update t_Jxc_Goods set StockQty=300, CostPrice=5000000000.00015 where GoodsID=1")));
    // The goods are held in memory, so the change made by SQL has to be loaded before the grid can
    // show it.
    ASSERT_TRUE(goods.LoadFromDB_All());
    TJxcFrameGoodsGrid goodsList;
    ASSERT_TRUE(goodsList.LoadRecords_All());
    EXPECT_EQ(Column(goodsList.Grid1, QStringLiteral("Calc_StockMoney")), QStringList({"1500000000000.05"}));
    // There is a single goods record, so the footer equals its row.
    EXPECT_EQ(Footer(goodsList.Grid1, QStringLiteral("Calc_StockMoney")), QStringLiteral("1500000000000.05"));
}

TEST_F(StatDb, CustomerSummaryOpensTheStatementPages)
{
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 3, 30);
    Order(2, a, QStringLiteral("2024-03-06 10:00:00"), 3, 60);
    int detail = 0;
    // Two orders of three lines each. The goods names repeat from order to order, so the expected
    // list shows both the order of the lines and that none is missing or doubled.
    for (int order : {1, 2})
        for (int row = 1; row <= 3; ++row)
            AddSalesLine(++detail, order, row, 0, QStringLiteral("货%1").arg(row), 1, 10 * order);
    TJxcStatScreensSetup::Register();
    QStringList tabs;
    QStringList statement;
    QStringList afterRefresh;
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([&](TJxcDlgBusinessRecords* D) {
        for (int i = 0; i < D->PageControlDetails->count(); ++i)
            tabs << D->PageControlDetails->tabText(i);
        if (auto* f = D->findChild<TJxcFrameSalesCheckWithFriendGrid*>()) {
            // Read before any click: the statement page is already filled when the dialog appears.
            statement = Column(f->Grid1, QStringLiteral("GoodsName"));
            // Refreshing twice would show rows that are added to the old ones and not put in their
            // place.
            f->btnBaseRefresh->click();
            f->btnBaseRefresh->click();
            afterRefresh = Column(f->Grid1, QStringLiteral("GoodsName"));
        }
        D->reject();
    });
    EXPECT_TRUE(TJxcDlgBusinessRecords_UI::Show_SalesSummary_ByFriendID_ByDateTime(
        nullptr, a, dtv::EncodeDate(2024, 3, 1), dtv::EncodeDate(2024, 4, 1)));
    EXPECT_EQ(tabs, QStringList({"销售单", "商品明细", "商品汇总", "客户对账单"}));
    EXPECT_EQ(statement, QStringList({"货1", "货2", "货3", "货1", "货2", "货3"}));
    EXPECT_EQ(afterRefresh, statement);
}

// A sum or amount wider than its cell shows whole, or cut at its end with
// "…": never cut at its start, where its sign and leading digits are. The
// sales list's 已收款 and 未收款, cells and footers, at their own widths.
TEST_F(StatDb, ANumberWiderThanItsCellIsCutAtItsEndWithAnEllipsis)
{
    const int a = AddFriend(fkJxcCustomer, QStringLiteral("甲商行"));
    // Far more was collected than the order's 30, so the open amount is 30 - 6901234567905 =
    // -6901234567875. Cut at its start it would lose its minus sign and leading digits and pass
    // for another amount.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsQty, GoodsMoney, CollectedMoney, "
        "InvoicedMoney, CreationDateTime) values (1, %1, '甲商行', 1, 30, 6901234567905, 0, "
        "'2024-03-05 10:00:00')")
                         .arg(a)));
    // Nothing was collected on the second order, so its figures are short. They have to appear
    // whole beside the long ones.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsQty, GoodsMoney, CollectedMoney, "
        "InvoicedMoney, CreationDateTime) values (2, %1, '甲商行', 1, 30, 0, 0, '2024-03-06 10:00:00')")
                         .arg(a)));
    db.CommitTrans();
    TJxcFrameSalesGrid list;
    list.resize(2600, 400); // every column in sight
    list.show();
    ASSERT_TRUE(list.LoadRecords_All());
    QApplication::processEvents();
    TDBGridEh* grid = list.Grid1;
    QWidget* footer = grid->findChild<QWidget*>(QStringLiteral("Footer"));
    ASSERT_TRUE(footer);
    // What is compared is the text as painted, since the model gives the full number whether or
    // not it fits its cell.
    const auto footerTexts = paintedtexts::TextsOf(footer);
    const auto cellTexts = paintedtexts::TextsOf(grid->viewport());
    // Whole, or its start and "…", and inside its cell.
    const auto check
        = [](const QString& AShown, const QString& AWhole, const QFontMetrics& AMetrics, int AWidth) {
              // A text that differs from the whole must end in the ellipsis, have at least one
              // character before it, and be the beginning of the whole. A number cut at its start
              // fails the last of these.
              if (AShown != AWhole) {
                  ASSERT_TRUE(AShown.endsWith(QChar(0x2026)))
                      << AShown.toStdString() << " of " << AWhole.toStdString();
                  EXPECT_GT(AShown.size(), 1);
                  EXPECT_TRUE(AWhole.startsWith(AShown.chopped(1))) << AShown.toStdString();
              }
              // Holds for whole and cut texts alike: what is painted may not be wider than its
              // cell, or it would run into the next column.
              EXPECT_LE(AMetrics.horizontalAdvance(AShown), AWidth);
          };
    // Remembers whether anything was cut at all. If the columns were wide enough for every amount,
    // the checks would pass without having tried the ellipsis.
    bool anyCut = false;
    for (const char* field : {"Calc_CollectionMoney2", "Calc_CollectionMoney3"}) {
        SCOPED_TRACE(field);
        const TColumnEh* c = grid->FieldColumn(QLatin1String(field));
        ASSERT_TRUE(c);
        const int section = grid->SectionOfColumn(c);
        const QHeaderView* h = grid->horizontalHeader();
        // The header gives the column's position within the grid's viewport. Adding the viewport's
        // own offset and taking off the footer's turns it into the footer's coordinates, where the
        // painted texts were recorded.
        const QRect cell(h->sectionViewportPosition(section) + grid->viewport()->x() - footer->x(), 0,
            h->sectionSize(section), footer->height());
        const QString sum = Footer(grid, QLatin1String(field));
        const QString shownSum = paintedtexts::TextIn(footerTexts, cell);
        check(shownSum, sum, footer->fontMetrics(), cell.width());
        anyCut = anyCut || shownSum != sum;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            const QModelIndex at = grid->model()->index(row, section);
            const QString whole = at.data().toString();
            // The cell's rectangle comes from the grid and is in viewport coordinates, the same as
            // the recorded cell texts, so no conversion is needed here.
            check(paintedtexts::TextIn(cellTexts, grid->visualRect(at)), whole, grid->fontMetrics(),
                grid->visualRect(at).width());
        }
    }
    // The amounts are wider than the columns at their own widths.
    EXPECT_TRUE(anyCut);
}

} // namespace
