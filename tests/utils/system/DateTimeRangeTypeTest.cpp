/*
 * Checks how a kind of period and a current day turn into a start and an end. The end is the
 * midnight after the last day, so a period includes its start but not its end. Expected values are
 * built with the dtv date functions, and the current time is either passed in or replaced for the
 * test. Kinds without a period give zeros in the returning form and leave the variables alone in
 * the var form.
 */
#include "utils/system/xDateTimeRangeType.h"

#include <gtest/gtest.h>

#include <limits>

class DateTimeRangeTypeTest : public ::testing::Test {
protected:
    static TDateTime D(int y, int m, int d) { return dtv::EncodeDate(y, m, d); }
    static TDateTime DT(int y, int m, int d, int h, int n)
    {
        return dtv::ComposeDateTime(dtv::EncodeDate(y, m, d), dtv::EncodeTime(h, n, 0, 0));
    }
    // The replaced clock is shared by the whole process and would reach later tests if it were not
    // reset here, which happens even after a failed check.
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }
};

TEST_F(DateTimeRangeTypeTest, EveryKindForOneDay)
{
    // A Friday afternoon in a leap year; the time of day never matters.
    const TDateTime now = DT(2024, 5, 10, 15, 30);
    // The recent periods count today as one of their days: ten days up to 10 May start on 1 May,
    // and thirty days start on 11 April, since 20 days of April and 10 of May make 30. Named
    // months and quarters belong to the year of the given day, even when they are still to come. A
    // number that is no known kind behaves like rtNull.
    struct Case {
        TDateTimeRangeType kind;
        TDateTime s, e;
    } cases[] = {
        {rtToday, D(2024, 5, 10), D(2024, 5, 11)},
        {rtYesterday, D(2024, 5, 9), D(2024, 5, 10)},
        {rtBeforeYesterday, D(2024, 5, 8), D(2024, 5, 9)},
        {rtRecent10Days, D(2024, 5, 1), D(2024, 5, 11)},
        {rtRecent30Days, D(2024, 4, 11), D(2024, 5, 11)},
        {rtThisMonth, D(2024, 5, 1), D(2024, 6, 1)},
        {rtPreMonth, D(2024, 4, 1), D(2024, 5, 1)},
        {rtMonth1, D(2024, 1, 1), D(2024, 2, 1)},
        {rtMonth2, D(2024, 2, 1), D(2024, 3, 1)},
        {rtMonth3, D(2024, 3, 1), D(2024, 4, 1)},
        {rtMonth9, D(2024, 9, 1), D(2024, 10, 1)}, // later in the year too
        {rtMonth12, D(2024, 12, 1), D(2025, 1, 1)},
        {rtQuarter1, D(2024, 1, 1), D(2024, 4, 1)},
        {rtQuarter2, D(2024, 4, 1), D(2024, 7, 1)},
        {rtQuarter3, D(2024, 7, 1), D(2024, 10, 1)},
        {rtQuarter4, D(2024, 10, 1), D(2025, 1, 1)},
        {rtThisYear, D(2024, 1, 1), D(2025, 1, 1)},
        {rtPreYear, D(2023, 1, 1), D(2024, 1, 1)},
        {rtPreYear2, D(2022, 1, 1), D(2023, 1, 1)},
        {rtAllDays, 0, D(2100, 1, 1)},
        {rtCustom, 0, 0},
        {rtNull, 0, 0},
        {static_cast<TDateTimeRangeType>(99), 0, 0},
    };
    // Period limits are whole days, so comparing them exactly is reliable.
    for (const auto& c : cases)
        EXPECT_EQ(TxDateTimeRangeType::GetDateTimeRange(c.kind, now), TDateTimeRange(c.s, c.e)) << c.kind;
}

TEST_F(DateTimeRangeTypeTest, MonthAndYearBoundaries)
{
    // Going back a month from 31 March must not keep day 31, which February lacks, and from
    // January it must also step back a year. Ten days up to 5 January reach back to 27 December.
    // Thirty days up to 1 March start on 1 February because the leap day counts.
    struct Case {
        TDateTimeRangeType kind;
        TDateTime now, s, e;
    } cases[] = {
        {rtPreMonth, D(2024, 3, 31), D(2024, 2, 1), D(2024, 3, 1)},
        {rtPreMonth, D(2024, 1, 15), D(2023, 12, 1), D(2024, 1, 1)},
        {rtThisMonth, D(2024, 2, 29), D(2024, 2, 1), D(2024, 3, 1)},
        {rtMonth2, D(2023, 11, 5), D(2023, 2, 1), D(2023, 3, 1)},
        {rtRecent10Days, DT(2024, 1, 5, 17, 30), D(2023, 12, 27), D(2024, 1, 6)},
        {rtRecent30Days, D(2024, 3, 1), D(2024, 2, 1), D(2024, 3, 2)},
        {rtPreYear, D(2024, 12, 31), D(2023, 1, 1), D(2024, 1, 1)},
        {rtToday, D(2024, 12, 31), D(2024, 12, 31), D(2025, 1, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxDateTimeRangeType::GetDateTimeRange(c.kind, c.now), TDateTimeRange(c.s, c.e))
            << c.kind << " at " << c.now;
}

TEST_F(DateTimeRangeTypeTest, ZeroMeansNow)
{
    // Fixes the clock so the result does not depend on the day of the run; the second call omits
    // the argument, which has to act like 0.
    dtv::SetNowOverride(DT(2024, 7, 20, 9, 0));
    EXPECT_EQ(
        TxDateTimeRangeType::GetDateTimeRange(rtToday, 0), TDateTimeRange(D(2024, 7, 20), D(2024, 7, 21)));
    EXPECT_EQ(
        TxDateTimeRangeType::GetDateTimeRange(rtQuarter3), TDateTimeRange(D(2024, 7, 1), D(2024, 10, 1)));
}

TEST_F(DateTimeRangeTypeTest, DaysOutsideTheCalendarGiveNoPeriod)
{
    // Covers values that are no number, infinite, far too large, far before the calendar, and one
    // day past its end.
    for (const TDateTime now : {std::numeric_limits<double>::quiet_NaN(),
             std::numeric_limits<double>::infinity(), 1e300, -1e7, D(9999, 12, 31) + 1})
        EXPECT_EQ(TxDateTimeRangeType::GetDateTimeRange(rtToday, now), TDateTimeRange(0, 0)) << now;
    // On the last calendar day yesterday still works, because its end is that day itself.
    EXPECT_EQ(TxDateTimeRangeType::GetDateTimeRange(rtYesterday, D(9999, 12, 31)),
        TDateTimeRange(D(9999, 12, 30), D(9999, 12, 31)));
}

TEST_F(DateTimeRangeTypeTest, VarFormLeavesVariablesWithoutAPeriod)
{
    const TDateTime now = D(2024, 5, 10);
    for (const TDateTimeRangeType kind : {rtCustom, rtNull}) {
        // 11 and 22 are markers that no period would produce, so any write to the variables would
        // show.
        TDateTime ss = 11, ee = 22;
        EXPECT_FALSE(TxDateTimeRangeType::GetDateTimeRangeVar(kind, ss, ee, now)) << kind;
        EXPECT_EQ(ss, 11);
        EXPECT_EQ(ee, 22);
    }
    TDateTime ss = 11, ee = 22;
    EXPECT_TRUE(TxDateTimeRangeType::GetDateTimeRangeVar(rtAllDays, ss, ee, now));
    EXPECT_EQ(ss, 0);
    EXPECT_EQ(ee, D(2100, 1, 1));
    // The variables still hold the previous period, so this also shows that both are overwritten.
    EXPECT_TRUE(TxDateTimeRangeType::GetDateTimeRangeVar(rtPreMonth, ss, ee, D(2024, 3, 31)));
    EXPECT_EQ(ss, D(2024, 2, 1));
    EXPECT_EQ(ee, D(2024, 3, 1));
}
