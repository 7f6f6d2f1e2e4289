/*
 * Checks how the name of a control is turned into a kind of date range and then into start and end
 * dates. The ending of the name picks the kind, the kind and the current time give the range, and
 * the sender variants take the name from the objectName of a QObject. The fixture pins the current
 * time around each test, so the expected dates can be written as literals.
 */
#include "data/xDateTimeRangeSender.h"

#include <QObject>

#include <gtest/gtest.h>

class DateTimeRangeSenderTest : public ::testing::Test {
protected:
    static TDateTime D(int y, int m, int d) { return dtv::EncodeDate(y, m, d); }
    // Now is 2024-05-10 15:30.
    void SetUp() override
    {
        // Ranges such as Recent10Days count from now, so without a pinned clock the literal dates
        // below would hold on one day only.
        dtv::SetNowOverride(dtv::ComposeDateTime(D(2024, 5, 10), dtv::EncodeTime(15, 30, 0, 0)));
    }
    // Clearing the override keeps the pinned time from reaching tests that run later in the same
    // process.
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }
};

TEST_F(DateTimeRangeSenderTest, KindFromTheNameEnding)
{
    struct Case {
        const char* name;
        TDateTimeRangeType kind;
    } cases[] = {
        {"", rtNull},
        {"   ", rtNull},
        {"btn_Today", rtToday},
        {"  btn_Today  ", rtToday}, // trimmed
        {"BTN_TODAY", rtToday},
        {"mi_Yesterday", rtYesterday},
        {"mi_Yesterday2", rtBeforeYesterday},
        {"mi_BeforeYesterday", rtBeforeYesterday},
        {"mi_Recent10Days", rtRecent10Days},
        {"mi_10Days", rtRecent10Days},
        {"mi_Recent30Days", rtRecent30Days},
        {"mi_30days", rtRecent30Days},
        {"mi_ThisMonth", rtThisMonth},
        {"mi_PreMonth", rtPreMonth},
        {"mi_ThisYear", rtThisYear},
        {"mi_PreYear", rtPreYear},
        {"mi_PreYear2", rtPreYear2},
        {"mi_Custom", rtCustom},
        {"mi_OtherDays", rtCustom},
        {"mi_OtherDateTime", rtCustom},
        {"mi_AllDays", rtAllDays},
        {"mi_All", rtAllDays},
        {"x_month03", rtMonth3},
        {"x_Month3", rtMonth3},
        {"x_Month1", rtMonth1},
        {"x_Month09", rtMonth9},
        {"x_Month10", rtMonth10},
        {"x_Month11", rtMonth11},
        {"x_Month12", rtMonth12},
        {"x_Month13", rtNull},
        {"x_Quarter1", rtQuarter1},
        {"x_Quarter4", rtQuarter4},
        {"x_Quarter5", rtNull},
        {"Today", rtNull}, // the underscore belongs to the ending
        {"btnToday_", rtNull},
    };
    // The quotes in the message make a blank or padded name visible when a case fails.
    for (const auto& c : cases)
        EXPECT_EQ(TxDateTimeRangeSender::ToRangeType(QString::fromLatin1(c.name)), c.kind)
            << '"' << c.name << '"';
}

TEST_F(DateTimeRangeSenderTest, OtherDaysIsCustomWithoutOtherDateTime)
{
    EXPECT_TRUE(TxDateTimeRangeSender::IsOtherDays(QStringLiteral("mi_custom")));
    EXPECT_TRUE(TxDateTimeRangeSender::IsOtherDays(QStringLiteral("mi_OtherDays")));
    EXPECT_FALSE(TxDateTimeRangeSender::IsOtherDays(QStringLiteral("mi_OtherDateTime")));
    EXPECT_FALSE(TxDateTimeRangeSender::IsOtherDays(QStringLiteral("mi_OtherDays "))); // not trimmed
    EXPECT_FALSE(TxDateTimeRangeSender::IsOtherDays(QString()));
}

TEST_F(DateTimeRangeSenderTest, RangesForNowByNameAndSender)
{
    // The end is the midnight after the last day: April runs from 1 April to 1 May.
    EXPECT_EQ(TxDateTimeRangeSender::GetDateTimeRange_ByName(QStringLiteral("btn_PreMonth")),
        TDateTimeRange(D(2024, 4, 1), D(2024, 5, 1)));
    // An unknown ending is no error; the pair (0, 0) stands for no range.
    EXPECT_EQ(
        TxDateTimeRangeSender::GetDateTimeRange_ByName(QStringLiteral("btn_Nothing")), TDateTimeRange(0, 0));

    QObject button;
    button.setObjectName(QStringLiteral("btnDate_Recent10Days"));
    // Ten days counting today are 1 to 10 May, so the end is 11 May; the 15:30 of the pinned time
    // plays no part.
    EXPECT_EQ(TxDateTimeRangeSender::GetDateTimeRange_BySender(&button),
        TDateTimeRange(D(2024, 5, 1), D(2024, 5, 11)));
    EXPECT_EQ(TxDateTimeRangeSender::GetDateTimeRange_BySender(nullptr), TDateTimeRange(0, 0));

    // 11 and 22 are marks that show whether the call wrote to the variables.
    TDateTime ss = 11, ee = 22;
    EXPECT_TRUE(TxDateTimeRangeSender::GetDateTimeRangeVar_BySender(&button, ss, ee));
    EXPECT_EQ(ss, D(2024, 5, 1));
    EXPECT_EQ(ee, D(2024, 5, 11));

    // With a false result both variables must keep their marks, so a caller can go on using the
    // range it had.
    ss = 11, ee = 22;
    EXPECT_FALSE(TxDateTimeRangeSender::GetDateTimeRangeVar_BySender(nullptr, ss, ee));
    EXPECT_FALSE(
        TxDateTimeRangeSender::GetDateTimeRangeVar_ByName(QStringLiteral("mi_OtherDateTime"), ss, ee));
    EXPECT_FALSE(TxDateTimeRangeSender::GetDateTimeRangeVar_ByName(QStringLiteral("mi"), ss, ee));
    EXPECT_EQ(ss, 11);
    EXPECT_EQ(ee, 22);
    // A month by number lies in the current year, here 2024, and a leading zero is accepted.
    EXPECT_TRUE(TxDateTimeRangeSender::GetDateTimeRangeVar_ByName(QStringLiteral("mi_Month02"), ss, ee));
    EXPECT_EQ(ss, D(2024, 2, 1));
    EXPECT_EQ(ee, D(2024, 3, 1));
}
