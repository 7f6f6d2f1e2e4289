// Statistics and sales statements over a small shop: what the grouped rows
// and the statement rows show.

#include "SalesFixture.h"

#include "data/DataSet.h"
#include "inventory/documents/model/JxcSalesStatement.h"
#include "inventory/stock_reports/model/JxcStat.h"

namespace {

class StatDb : public SalesDb {
protected:
    // An order at a given moment with its sums.
    void Order(int AID, int AFriendID, const QString& AWhen, double AQty, double AMoney, double ACost = 0,
        double AOther = 0, const QString& ASalesMan = QString(), const QString& ATable = QStringLiteral("t_Jxc_Sales"),
        const QString& AKey = QStringLiteral("SalesID"))
    {
        const bool sales = ATable == QStringLiteral("t_Jxc_Sales");
        ASSERT_TRUE(Exec(QStringLiteral("insert into %1 (%2, FriendID, FriendName, GoodsQty, GoodsMoney, %3"
                                        "CreationDateTime) values (%4, %5, '客户%5', %6, %7, %8'%9')")
                             .arg(ATable, AKey,
                                 sales ? QStringLiteral("GoodsCostMoney, OtherCostMoney, Profit, SalesMan, ")
                                       : QString())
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
    static QStringList Column(TDataSet& ADataSet, const QString& AField)
    {
        QStringList values;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            values << ADataSet.FieldByName(AField).AsString();
        return values;
    }
};

TEST_F(StatDb, MonthsWithOrdersGetOnePaddedRowEach)
{
    Order(1, 1, QStringLiteral("2024-03-05 10:00:00"), 2, 10.1, 4, 1.05);
    Order(2, 1, QStringLiteral("2024-03-31 23:59:59"), 1, 0.2, 0.1);
    Order(3, 1, QStringLiteral("2024-05-01 00:00:00"), 3, 7);
    TDataSet table;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, table, TJxcSummarySide::Sales, TJxcStatPeriod::Month));
    EXPECT_EQ(Column(table, QStringLiteral("FDateString")), QStringList({"2024年 3月", "2024年 5月"}));
    EXPECT_EQ(Column(table, QStringLiteral("Sum_RecordCount")), QStringList({"2", "1"}));
    // Profit is money less both costs, exactly: 10.3 - 4.1 - 1.05.
    table.First();
    EXPECT_EQ(table.FieldByName(QStringLiteral("Sum_Profit")).AsBcd().ToString(), QStringLiteral("5.15000"));
    // Filling again shows the rows once.
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, table, TJxcSummarySide::Sales, TJxcStatPeriod::Month));
    EXPECT_EQ(table.RecordCount(), 2);
}

TEST_F(StatDb, DayMonthAndYearRowsCoverTheirWholePeriod)
{
    struct Case {
        TJxcStatPeriod Period;
        int Y, M, D;
        const char* Text;
        TDateTime SS, EE;
    };
    const Case cases[] = {
        {TJxcStatPeriod::Day, 2024, 2, 29, "2024年 2月29日", dtv::EncodeDate(2024, 2, 29), dtv::EncodeDate(2024, 3, 1)},
        {TJxcStatPeriod::Month, 2024, 12, 1, "2024年12月", dtv::EncodeDate(2024, 12, 1), dtv::EncodeDate(2025, 1, 1)},
        {TJxcStatPeriod::Year, 2023, 1, 1, "2023年", dtv::EncodeDate(2023, 1, 1), dtv::EncodeDate(2024, 1, 1)},
    };
    for (const Case& c : cases) {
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
    Order(1, 1, QStringLiteral("2024-03-05 00:00:00"), 1, 1);
    Order(2, 1, QStringLiteral("2024-03-05 23:59:59"), 1, 2);
    Order(3, 1, QStringLiteral("2024-03-06 00:00:00"), 1, 3);
    Order(1, 2, QStringLiteral("2023-07-01 08:00:00"), 5, 50, 0, 0, QString(), QStringLiteral("t_Jxc_Purchase"),
        QStringLiteral("PurchaseID"));
    TDataSet days;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, days, TJxcSummarySide::Sales, TJxcStatPeriod::Day));
    EXPECT_EQ(Column(days, QStringLiteral("FDateString")), QStringList({"2024年 3月 5日", "2024年 3月 6日"}));
    EXPECT_EQ(Column(days, QStringLiteral("Sum_GoodsMoney")), QStringList({"3", "3"}));
    TDataSet years;
    ASSERT_TRUE(TJxcStat::Fill_ByPeriod(db, years, TJxcSummarySide::Purchase, TJxcStatPeriod::Year));
    EXPECT_EQ(Column(years, QStringLiteral("FDateString")), QStringList({"2023年"}));
    EXPECT_EQ(years.FindField(QStringLiteral("Sum_Profit")), nullptr);
}

TEST_F(StatDb, CustomerAndSalesmanSumsUseTheStoredProfit)
{
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    const int b = AddFriend(0, QStringLiteral("乙公司"));
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 2, 10, 4, 1, QStringLiteral("小王"));
    Order(2, a, QStringLiteral("2024-04-05 10:00:00"), 1, 5, 1, 0, QStringLiteral("小李"));
    Order(3, b, QStringLiteral("2024-04-06 10:00:00"), 1, 8, 2, 0, QStringLiteral("小王"));
    TDataSet byFriend;
    ASSERT_TRUE(TJxcStat::Fill_ByFriend(db, byFriend, TJxcSummarySide::Sales, false, 0, 0));
    EXPECT_EQ(Column(byFriend, QStringLiteral("sum_Profit")), QStringList({"9", "6"}));
    EXPECT_TRUE(Column(byFriend, QStringLiteral("Calc_FriendNameContactName")).first().contains(QStringLiteral("甲商行")));
    ASSERT_TRUE(TJxcStat::Fill_ByFriend(db, byFriend, TJxcSummarySide::Sales, true, dtv::EncodeDate(2024, 4, 1),
        dtv::EncodeDate(2024, 4, 6)));
    EXPECT_EQ(Column(byFriend, QStringLiteral("sum_GoodsMoney")), QStringList({"5"}));
    TDataSet bySalesMan;
    ASSERT_TRUE(TJxcStat::Fill_BySalesMan(db, bySalesMan, false, 0, 0));
    EXPECT_EQ(Column(bySalesMan, QStringLiteral("Salesman")), QStringList({"小李", "小王"}));
    EXPECT_EQ(Column(bySalesMan, QStringLiteral("sum_RecordCount")), QStringList({"1", "2"}));
    EXPECT_TRUE(TJxcStat::MatchesKey(QStringLiteral("ABC商行 张三"), QStringLiteral(" abc ")));
    EXPECT_FALSE(TJxcStat::MatchesKey(QStringLiteral("乙公司"), QStringLiteral("abc")));
}

TEST_F(StatDb, GoodsSummaryAveragesAndProfitsExactly)
{
    AddGoods(1, QStringLiteral("螺丝"), 40, 0, QString(), 0, 0, 0.3);
    AddGoods(2, QStringLiteral("垫片"), 5);
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 0, 0);
    AddSalesLine(1, 1, 1, 1, QStringLiteral("螺丝"), 3, 0.1);
    AddSalesLine(2, 1, 2, 1, QStringLiteral("螺丝"), 7, 0.2);
    AddSalesLine(3, 1, 3, 2, QStringLiteral("垫片"), 2, 1);
    AddSalesLine(4, 1, 4, 2, QStringLiteral("垫片"), -2, 1);
    AddSalesLine(5, 1, 5, 9, QStringLiteral("已删商品"), 4, 2.5);
    TDataSet table;
    ASSERT_TRUE(TJxcGoodsSummary::Fill(db, table, TJxcSummarySide::Sales, a, false, 0, 0));
    EXPECT_EQ(Column(table, QStringLiteral("Calc_GoodsName")), QStringList({"螺丝", "垫片", ""}));
    // 1.7 / 10; a summed quantity of 0 averages 0; a deleted goods still averages.
    EXPECT_EQ(Column(table, QStringLiteral("Calc_AvgPrice")), QStringList({"0.17", "0", "2.5"}));
    EXPECT_EQ(Column(table, QStringLiteral("Calc_Profit")), QStringList({"-1.3", "0", ""}));
    EXPECT_EQ(Column(table, QStringLiteral("Calc_CostPrice")), QStringList({"0.3", "0", ""}));
    EXPECT_EQ(Column(table, QStringLiteral("count_records")), QStringList({"2", "2", "1"}));
}

TEST_F(StatDb, CustomerStatementShowsEachLineAndOrderValuesOnce)
{
    const int a = AddFriend(0, QStringLiteral("甲商行"));
    const int b = AddFriend(0, QStringLiteral("乙公司"));
    Order(1, a, QStringLiteral("2024-03-05 10:00:00"), 3, 30);
    Order(2, a, QStringLiteral("2024-03-06 10:00:00"), 3, 60);
    Order(3, b, QStringLiteral("2024-03-06 11:00:00"), 1, 5);
    Order(4, a, QStringLiteral("2024-03-07 00:00:00"), 1, 5);
    int detail = 0;
    for (int order : {1, 2, 3, 4})
        for (int row = 1; row <= 3; ++row)
            AddSalesLine(++detail, order, row, 0, QStringLiteral("货%1").arg(row), 1, 10 * order);
    TDataSet statement;
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(TJxcSalesStatement::Fill_ByFriendID(
            db, statement, a, dtv::EncodeDate(2024, 3, 5), dtv::EncodeDate(2024, 3, 7)));
        EXPECT_EQ(statement.RecordCount(), 6) << "load " << load;
    }
    EXPECT_EQ(Column(statement, QStringLiteral("IsFirst")),
        QStringList({"True", "False", "False", "True", "False", "False"}));
    EXPECT_EQ(Column(statement, QStringLiteral("GoodsMoney")), QStringList({"30", "", "", "60", "", ""}));
    EXPECT_EQ(Column(statement, QStringLiteral("Money")), QStringList({"10", "10", "10", "20", "20", "20"}));
    const QStringList states = Column(statement, QStringLiteral("Calc_CollectionStateString"));
    EXPECT_FALSE(states[0].isEmpty());
    EXPECT_TRUE(states[1].isEmpty());

    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set SalesMan='小王' where SalesID>0")));
    TDataSet bySalesMan;
    ASSERT_TRUE(TJxcSalesStatement::Fill_BySalesMan(
        db, bySalesMan, QStringLiteral("小王"), dtv::EncodeDate(2024, 3, 6), dtv::EncodeDate(2024, 3, 8)));
    const QString na = QStringLiteral("客户%1").arg(a);
    const QString nb = QStringLiteral("客户%1").arg(b);
    EXPECT_EQ(bySalesMan.RecordCount(), 9);
    EXPECT_EQ(Column(bySalesMan, QStringLiteral("Calc_FriendName")),
        QStringList({na, "", "", nb, "", "", na, "", ""}));
    EXPECT_EQ(Column(bySalesMan, QStringLiteral("Calc_StockOutBalance")).first(), QStringLiteral("1"));
}

} // namespace
