/*
 * Checks the date, weekday, time zone and timestamp helpers by feeding them fixed inputs and
 * comparing the results with dates built through the dtv encode functions. The fixture freezes the
 * current time before a test body runs and releases it afterwards, so texts such as "yesterday"
 * come out the same on whatever day the suite runs. Most tests walk a local table of cases in a
 * loop and stream a label into the failure message where one is needed. Parsers are checked twice,
 * once for the returned flag and once for the output variable, which must keep its old value on
 * failure. Computed date-times are mostly compared as whole milliseconds, since a day count held
 * in a double carries rounding noise.
 */
#include "utils/text/xDateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

// Helpers live in the fixture so that no generic names reach file scope.
class DateTimeTest : public ::testing::Test {
protected:
    // Sentinel with two uses: it is preloaded into output variables to show that a failed parse
    // writes nothing, and in the tables it marks the cases that must fail. It therefore must not
    // equal a date that a case really expects.
    static constexpr TDateTime kUntouched = -777;

    // Gives a whole number of days, which a double holds exactly, so results can be compared with
    // EXPECT_EQ directly.
    static TDateTime D(int y, int m, int d) { return dtv::EncodeDate(y, m, d); }
    static TDateTime DT(int y, int m, int d, int h, int n, int s = 0, int ms = 0)
    {
        return dtv::ComposeDateTime(dtv::EncodeDate(y, m, d), dtv::EncodeTime(h, n, s, ms));
    }
    // Milliseconds from the epoch, to compare computed date-times without float noise.
    static qint64 Ms(TDateTime dt) { return std::llround(dt * dtv::MSecsPerDay); }

    // Now is 2024-03-05 14:30:15 (a Tuesday).
    void SetUp() override { dtv::SetNowOverride(DT(2024, 3, 5, 14, 30, 15)); }
    // Clearing the override keeps the frozen clock from leaking into other tests that run later in
    // the same process.
    void TearDown() override { dtv::SetNowOverride(std::nullopt); }
};

// Fields are cut out at the offsets the format implies, so text after the last field is ignored
// and a month without its leading zero shifts the digits out of place. Calendar validity counts
// too: 29 February 2024 is accepted and 30 February is refused.
TEST_F(DateTimeTest, StringToDateReadsFixedPositions)
{
    struct Case {
        const char* text;
        const char* format;
        TDateTime expected; // kUntouched: the parse fails
    } cases[] = {
        {"2024-03-05", "yyyy-mm-dd", D(2024, 3, 5)},
        {"2024/03/05", "yyyy-mm-dd", D(2024, 3, 5)}, // separators are not checked
        {"2024-03-05 12:00", "yyyy-mm-dd", D(2024, 3, 5)},
        {"2024-3-5", "yyyy-mm-dd", kUntouched}, // "3-" is no number
        {"2024-03-05", " YYYY-MM-DD ", D(2024, 3, 5)}, // format trimmed, any case
        {"240305", "YYMMDD", D(2024, 3, 5)}, {"2024年03月05日", "yyyy年mm月dd日", D(2024, 3, 5)},
        {"20240229", "yyyymmdd", D(2024, 2, 29)}, {"20240230", "yyyymmdd", kUntouched},
        {"2024-13-01", "yyyy-mm-dd", kUntouched}, {"0000-01-01", "yyyy-mm-dd", kUntouched},
        {"", "yyyy-mm-dd", kUntouched}, {"05.03.2024", "dd.mm.yyyy", kUntouched}, // unknown format
    };
    for (const auto& c : cases) {
        // Set anew for each case; otherwise a date left by the previous case would hide whether a
        // failing parse wrote to the output.
        TDateTime out = kUntouched;
        const bool ok = TxDateTime::StringToDate(QString::fromUtf8(c.text), QString::fromUtf8(c.format), out);
        // The expected flag is derived from the expected value, so a table row needs no separate
        // success column.
        EXPECT_EQ(ok, c.expected != kUntouched) << c.text << " / " << c.format;
        EXPECT_EQ(out, c.expected) << c.text << " / " << c.format;
    }
}

TEST_F(DateTimeTest, StringToTimeAndDateTime)
{
    // Minutes are spelled nn, as mm stands for the month; that is why "hh:mm:ss" fails with a
    // valid text. A missing second is tolerated, but a field out of range, such as hour 25 or
    // minute 60, is not.
    struct Case {
        const char* text;
        const char* format;
        TDateTime expected;
    } times[] = {
        {"08:30:15", "hh:nn:ss", dtv::EncodeTime(8, 30, 15, 0)},
        {"08.30.15", "HH.NN.SS", dtv::EncodeTime(8, 30, 15, 0)},
        {"083015", "hhnnss", dtv::EncodeTime(8, 30, 15, 0)},
        {"25:00:00", "hh:nn:ss", kUntouched},
        {"08:60:00", "hh:nn:ss", kUntouched},
        {"08:30", "hh:nn:ss", dtv::EncodeTime(8, 30, 0, 0)}, // missing second reads as 0
        {"08:30:15", "hh:mm:ss", kUntouched},
    };
    for (const auto& c : times) {
        TDateTime out = kUntouched;
        const bool ok = TxDateTime::StringToTime(QString::fromUtf8(c.text), QString::fromUtf8(c.format), out);
        EXPECT_EQ(ok, c.expected != kUntouched) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }

    TDateTime out = kUntouched;
    // Only the first 10 and the last 8 characters are read.
    EXPECT_TRUE(TxDateTime::StringToDateTime(
        QStringLiteral("2024-03-05T08:30:00"), QStringLiteral("yyyy-mm-dd hh:nn:ss"), out));
    // Adding a time fraction to a day number can change the last bits of the double, so the
    // combined value is compared in milliseconds rather than bit for bit.
    EXPECT_EQ(Ms(out), Ms(DT(2024, 3, 5, 8, 30)));
    EXPECT_TRUE(TxDateTime::StringToDateTime(
        QStringLiteral("2024-03-05 08.30.01"), QStringLiteral("yyyy-mm-dd hh.nn.ss"), out));
    EXPECT_EQ(Ms(out), Ms(DT(2024, 3, 5, 8, 30, 1)));
    // The successful calls above have overwritten the variable, so it is reset once for the two
    // failures that follow. The first has an impossible day, the second a valid text with a format
    // that lacks the time part.
    out = kUntouched;
    EXPECT_FALSE(TxDateTime::StringToDateTime(
        QStringLiteral("2024-02-30 08:30:00"), QStringLiteral("yyyy-mm-dd hh:nn:ss"), out));
    EXPECT_FALSE(TxDateTime::StringToDateTime(
        QStringLiteral("2024-03-05 08:30:00"), QStringLiteral("yyyy-mm-dd"), out));
    EXPECT_EQ(out, kUntouched);

    // This variant reports failure by returning the caller's default instead of a flag. It trims
    // the text and ignores the case of the format, yet it accepts fewer formats: "yyyymmdd" works
    // in StringToDate but yields the default here.
    const TDateTime def = 12345;
    EXPECT_EQ(
        TxDateTime::StringToDateTimeDef(QStringLiteral(" 2024-03-05 "), QStringLiteral("YYYY-MM-DD"), def),
        D(2024, 3, 5));
    EXPECT_EQ(
        TxDateTime::StringToDateTimeDef(QStringLiteral("2024-02-30"), QStringLiteral("yyyy-mm-dd"), def),
        def);
    EXPECT_EQ(TxDateTime::StringToDateTimeDef(QString(), QStringLiteral("yyyy-mm-dd"), def), def);
    EXPECT_EQ(
        TxDateTime::StringToDateTimeDef(QStringLiteral("20240305"), QStringLiteral("yyyymmdd"), def), def);
}

// The date parser splits at the three marker characters instead of fixed offsets, so months and
// days of one digit are fine. All three markers must be there with a number before each: leaving
// out the final 日 or the month digits makes the parse fail.
TEST_F(DateTimeTest, ChineseDateAndTimeTexts)
{
    struct Case {
        const char* text;
        TDateTime expected;
    } dates[] = {
        {"2024年3月5日", D(2024, 3, 5)},
        {"2024年2月29日", D(2024, 2, 29)},
        {"2023年2月29日", kUntouched},
        {"日期2024年3月5日", kUntouched}, // the year text is no number
        {"2024年13月5日", kUntouched},
        {"2024年3月32日", kUntouched},
        {"2024年3月0日", kUntouched},
        {"2024年月5日", kUntouched},
        {"2024年3月5", kUntouched},
        {"年3月5日", kUntouched},
        {"", kUntouched},
    };
    for (const auto& c : dates) {
        TDateTime out = kUntouched;
        EXPECT_EQ(TxDateTime::ChsToDate(QString::fromUtf8(c.text), out), c.expected != kUntouched) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }

    TDateTime t = kUntouched;
    // An empty time text counts as midnight and succeeds, whereas an empty date text fails in the
    // table above.
    EXPECT_TRUE(TxDateTime::ChsToTime(QString(), t));
    EXPECT_EQ(t, 0.0);
    EXPECT_TRUE(TxDateTime::ChsToTime(QStringLiteral("08时30分"), t)); // separators are not checked
    EXPECT_EQ(t, dtv::EncodeTime(8, 30, 0, 0));
    EXPECT_TRUE(TxDateTime::ChsToTime(QStringLiteral("8:30:15"), t)); // "8:" and "0:" are no numbers
    // The fields are read as two characters at offsets 0, 3 and 6. In "8:30:15" these are "8:",
    // "0:" and "5", and what is no number counts as 0, so the result is 00:00:05. Callers need to
    // pad the hour to two digits.
    EXPECT_EQ(t, dtv::EncodeTime(0, 0, 5, 0));
    t = kUntouched;
    // A field that is a number but out of range is an error, unlike one that is no number at all.
    EXPECT_FALSE(TxDateTime::ChsToTime(QStringLiteral("24:00:00"), t));
    EXPECT_EQ(t, kUntouched);

    TDateTime dt = kUntouched;
    EXPECT_TRUE(TxDateTime::ChsToDateTime(QStringLiteral("2024年3月5日"), QStringLiteral("08:30:15"), dt));
    EXPECT_EQ(Ms(dt), Ms(DT(2024, 3, 5, 8, 30, 15)));
    dt = kUntouched;
    // The date half is valid here, so this shows that the output is written only once both halves
    // have parsed.
    EXPECT_FALSE(TxDateTime::ChsToDateTime(QStringLiteral("2024年3月5日"), QStringLiteral("08:61:00"), dt));
    EXPECT_EQ(dt, kUntouched);
}

TEST_F(DateTimeTest, FixedFormatsAndNow)
{
    // The 999 milliseconds show that the formatter drops the fraction: the second stays 09 and is
    // not rounded to 10. The single-digit fields show the padding to two places.
    const TDateTime dt = DT(2024, 3, 5, 8, 4, 9, 999);
    EXPECT_EQ(TxDateTime::To_YYYYMMDD(dt), QStringLiteral("2024-03-05"));
    EXPECT_EQ(TxDateTime::To_YYYYMMDD_HHNNSS_Standard(dt), QStringLiteral("2024-03-05 08:04:09"));
    EXPECT_EQ(TxDateTime::Now_YYYYMMDD_HHNNSS_Standard(), QStringLiteral("2024-03-05 14:30:15"));
    EXPECT_EQ(TxDateTime::Now_YYYYMMDDHHNNSS(), QStringLiteral("20240305143015"));
}

TEST_F(DateTimeTest, TextsRelativeToToday)
{
    // Now is 2024-03-05 14:30:15.
    EXPECT_EQ(TxDateTime::GetToday012N(DT(2024, 3, 5, 0, 0)), 0);
    // Calendar days are counted, not spans of 24 hours: 23:59 on the day before is less than 15
    // hours ago but still gives 1. Future days come out negative.
    EXPECT_EQ(TxDateTime::GetToday012N(DT(2024, 3, 4, 23, 59)), 1);
    EXPECT_EQ(TxDateTime::GetToday012N(D(2024, 3, 8)), -3);

    // Only distances 0, 1 and 2 have a word. For older and for future days the first column is
    // empty and the others fall back to the plain date, with the time where the layout has one.
    struct Case {
        TDateTime dt;
        const char16_t* chinese;
        const char16_t* general; // ToChsReadable_General_01 and its twins
        const char16_t* yyyymmddToday;
        const char16_t* lanshan20120910;
    } cases[] = {
        {DT(2024, 3, 5, 9, 7), u"今天", u"今天 09:07", u"2024-03-05(今天)", u"今天"},
        {DT(2024, 3, 4, 23, 59), u"昨天", u"昨天 23:59", u"2024-03-04(昨天)", u"昨天"},
        {DT(2024, 3, 3, 0, 0), u"前天", u"前天 00:00", u"2024-03-03(前天)", u"前天"},
        {DT(2024, 3, 2, 12, 0), u"", u"2024-03-02 12:00", u"2024-03-02", u"2024-03-02"},
        {DT(2024, 3, 6, 8, 0), u"", u"2024-03-06 08:00", u"2024-03-06", u"2024-03-06"},
        // Same day of the month one month back.
        {DT(2024, 2, 5, 14, 30), u"", u"2024-02-05 14:30", u"2024-02-05", u"2024-02-05"},
    };
    // Five functions share the general column, so changing the layout of one of them breaks this
    // loop.
    for (const auto& c : cases) {
        const QString general = QString::fromUtf16(c.general);
        EXPECT_EQ(TxDateTime::GetToday012Chinese(c.dt), QString::fromUtf16(c.chinese));
        EXPECT_EQ(TxDateTime::ToChsReadable_General_01(c.dt), general);
        EXPECT_EQ(TxDateTime::ToChsReadable_LanshanPrint_3(c.dt), general);
        EXPECT_EQ(TxDateTime::ToChsReadable_LanshanPrint_4(c.dt), general);
        EXPECT_EQ(TxDateTime::ToChsReadable_LanshanCall_1(c.dt), general);
        EXPECT_EQ(TxDateTime::ToChsReadable_MiddleToday012(c.dt), general);
        EXPECT_EQ(TxDateTime::ToChsReadable_YYYYMMDD_Today012(c.dt), QString::fromUtf16(c.yyyymmddToday));
        EXPECT_EQ(
            TxDateTime::ToChsReadable_LanshanPrint_20120910(c.dt), QString::fromUtf16(c.lanshan20120910));
    }
    EXPECT_EQ(TxDateTime::GetToday012ChineseWithBracket(D(2024, 3, 4)), QStringLiteral("(昨天)"));
    // A day without a word gives an empty string, not an empty pair of brackets, so the result can
    // be appended to a date as it is.
    EXPECT_EQ(TxDateTime::GetToday012ChineseWithBracket(D(2024, 3, 1)), QString());
    EXPECT_EQ(TxDateTime::ToChsReadable_YYYYMMDD_HHNN_Today012(DT(2024, 3, 5, 9, 7)),
        QStringLiteral("2024-03-05 09:07(今天)"));
    EXPECT_EQ(TxDateTime::ToChsReadable_SuffixToday123(DT(2024, 3, 3, 9, 7), QStringLiteral("mm/dd hh:nn")),
        QStringLiteral("03/03 09:07 (前天)"));
    // With no word to add, the space before the bracket is left out as well, so the text ends
    // right after the date.
    EXPECT_EQ(TxDateTime::ToChsReadable_SuffixToday123(DT(2024, 3, 1, 9, 7), QStringLiteral("mm/dd")),
        QStringLiteral("03/01"));
}

TEST_F(DateTimeTest, PrintDateTextsGroupOlderDays)
{
    // The rows sit on the group borders. Days 3 to 10 back read "3天前", days 11 to 20 read "10天前",
    // and from day 21 the date itself is shown, so each label names roughly the near end of its
    // group. Dates before 2000 print as a dash, and a future day prints as its date.
    struct Case {
        TDateTime dt;
        const char16_t* expected;
    } cases[] = {
        {D(1999, 12, 31), u"-"}, {D(2000, 1, 1), u"2000-01-01"}, {DT(2024, 3, 5, 1, 0), u"今天"},
        {D(2024, 3, 3), u"前天"}, {D(2024, 3, 2), u"3天前"}, {D(2024, 2, 29), u"3天前"}, // 5 days ago
        {D(2024, 2, 24), u"3天前"}, // 10 days ago
        {D(2024, 2, 23), u"10天前"}, {D(2024, 2, 19), u"10天前"}, // 15 days ago
        {D(2024, 2, 14), u"10天前"}, // 20 days ago
        {D(2024, 2, 13), u"2024-02-13"}, {D(2024, 3, 6), u"2024-03-06"}, // tomorrow
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxDateTime::ToChsReadable_LanshanPrint_2(c.dt), QString::fromUtf16(c.expected))
            << TxDateTime::To_YYYYMMDD(c.dt).toStdString();
}

TEST_F(DateTimeTest, RoundsToUnits)
{
    using Fn = TDateTime (*)(TDateTime);
    // The function pointer decides what is tested and the name only labels a failure; some rows
    // named RoundUp call the CeilAs function of the same unit. Halves go to the even count of
    // units since the epoch: 2024-03-05 10:30 is hour 1088554.5 and drops to 10:00, while 11:30 is
    // 1088555.5 and rises to 12:00.
    struct Case {
        const char* name;
        Fn fn;
        TDateTime in;
        TDateTime expected;
    } cases[] = {
        {"RoundDown_ByHour", TxDateTime::RoundDown_ByHour, DT(2024, 3, 5, 10, 59, 59, 999),
            DT(2024, 3, 5, 10, 0)},
        {"RoundUp_ByHour", TxDateTime::RoundUp_ByHour, DT(2024, 3, 5, 10, 20), DT(2024, 3, 5, 11, 0)},
        {"RoundUp_ByHour at 23:20", TxDateTime::CeilAsHour, DT(2024, 3, 5, 23, 20), D(2024, 3, 6)},
        {"RoundUp_BySecond", TxDateTime::RoundUp_BySecond, DT(2024, 3, 5, 10, 0, 0, 1),
            DT(2024, 3, 5, 10, 0, 1)},
        {"RoundUp_BySecond whole", TxDateTime::CeilAsSecond, DT(2024, 3, 5, 10, 0, 7),
            DT(2024, 3, 5, 10, 0, 7)},
        {"RoundUp_BySecond midnight", TxDateTime::RoundUp_BySecond, DT(2024, 3, 5, 23, 59, 59, 500),
            D(2024, 3, 6)},
        {"RoundDown_BySecond", TxDateTime::RoundDown_BySecond, DT(2024, 3, 5, 10, 0, 0, 999),
            DT(2024, 3, 5, 10, 0)},
        {"RoundDown_ByMinute", TxDateTime::RoundDown_ByMinute, DT(2024, 3, 5, 10, 7, 59),
            DT(2024, 3, 5, 10, 7)},
        {"RoundUp_ByMinute", TxDateTime::CeilAsMinute, DT(2024, 3, 5, 10, 7, 1), DT(2024, 3, 5, 10, 8)},
        {"RoundUp_ByDay", TxDateTime::CeilAsDay, DT(2024, 3, 5, 0, 0, 0, 1), D(2024, 3, 6)},
        {"RoundUp_ByDay whole", TxDateTime::RoundUp_ByDay, D(2024, 3, 5), D(2024, 3, 5)},
        {"RoundDown_ByDay", TxDateTime::RoundDown_ByDay, DT(2024, 3, 5, 23, 59), D(2024, 3, 5)},
        {"TruncToDay", TxDateTime::TruncToDay, DT(2024, 3, 5, 12, 0), D(2024, 3, 5)},
        {"TruncToHour", TxDateTime::TruncToHour, DT(2024, 3, 5, 12, 59, 59), DT(2024, 3, 5, 12, 0)},
        {"TruncToMinute", TxDateTime::TruncToMinute, DT(2024, 3, 5, 12, 5, 59, 999), DT(2024, 3, 5, 12, 5)},
        {"TruncToSecond", TxDateTime::TruncToSecond, DT(2024, 3, 5, 12, 5, 6, 999), DT(2024, 3, 5, 12, 5, 6)},
        {"RoundAsDay", TxDateTime::RoundAsDay, DT(2024, 3, 5, 12, 1), D(2024, 3, 6)},
        {"RoundAsDay half to even", TxDateTime::RoundAsDay, DT(2024, 3, 5, 12, 0), D(2024, 3, 5)}, // 45356.5
        {"RoundAsDay half to even 2", TxDateTime::RoundAsDay, DT(2024, 3, 6, 12, 0), D(2024, 3, 7)},
        {"RoundAsHour", TxDateTime::RoundAsHour, DT(2024, 3, 5, 10, 29, 59), DT(2024, 3, 5, 10, 0)},
        {"RoundAsHour half", TxDateTime::RoundAsHour, DT(2024, 3, 5, 10, 30), DT(2024, 3, 5, 10, 0)},
        {"RoundAsHour half odd", TxDateTime::RoundAsHour, DT(2024, 3, 5, 11, 30), DT(2024, 3, 5, 12, 0)},
        {"RoundAsMinute", TxDateTime::RoundAsMinute, DT(2024, 3, 5, 10, 7, 31), DT(2024, 3, 5, 10, 8)},
        {"RoundAsSecond", TxDateTime::RoundAsSecond, DT(2024, 3, 5, 10, 7, 31, 499),
            DT(2024, 3, 5, 10, 7, 31)},
        {"Trunc6", TxDateTime::Trunc6, DT(2024, 3, 5, 10, 7, 31, 499) + 0.4 / dtv::MSecsPerDay,
            DT(2024, 3, 5, 10, 7, 31, 499)},
        {"Trunc6 into next day", TxDateTime::Trunc6, D(2024, 3, 6) - 0.2 / dtv::MSecsPerDay, D(2024, 3, 6)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ms(c.fn(c.in)), Ms(c.expected)) << c.name;
    // Day 45356 is counted from 1899-12-30; the 23 hours are a fraction of about 0.958, which is
    // cut off and not rounded up.
    EXPECT_EQ(TxDateTime::GetDatePart(DT(2024, 3, 5, 23, 0)), 45356);
    // Trunc6 leaves a value on a whole millisecond bit for bit.
    EXPECT_EQ(TxDateTime::Trunc6(D(2024, 3, 5)), D(2024, 3, 5));
}

TEST_F(DateTimeTest, WholeUnitsStayPut)
{
    // dt × 24 × 60 of a whole minute is often a hair off the integer; such a
    // value must neither round up to the next unit nor truncate to the previous.
    for (const TDateTime day : {D(2024, 3, 5), D(2099, 12, 31)}) {
        // A step of 7 seconds keeps the loop short and still varies the seconds and minutes, as 7
        // shares no factor with 60. Whole minutes turn up every 420 seconds.
        for (int sec = 0; sec < dtv::SecsPerDay; sec += 7) {
            // The second of the day is split into its fields: 25207 gives hour 7, minute 420 % 60
            // = 0 and second 7.
            const TDateTime dt
                = dtv::ComposeDateTime(day, dtv::EncodeTime(sec / 3600, sec / 60 % 60, sec % 60, 0));
            // ASSERT stops at the first bad second, which the message names; EXPECT could print
            // thousands of failures for a single cause.
            ASSERT_EQ(Ms(TxDateTime::TruncToSecond(dt)), Ms(dt)) << sec;
            ASSERT_EQ(Ms(TxDateTime::RoundAsSecond(dt)), Ms(dt)) << sec;
            if (sec % 60 == 0) {
                ASSERT_EQ(Ms(TxDateTime::RoundUp_ByMinute(dt)), Ms(dt)) << sec;
                ASSERT_EQ(Ms(TxDateTime::RoundDown_ByMinute(dt)), Ms(dt)) << sec;
                ASSERT_EQ(Ms(TxDateTime::TruncToMinute(dt)), Ms(dt)) << sec;
            }
            // With the step of 7 this holds for 00:00, 07:00, 14:00 and 21:00 only.
            if (sec % 3600 == 0) {
                ASSERT_EQ(Ms(TxDateTime::RoundUp_ByHour(dt)), Ms(dt)) << sec;
            }
        }
    }
}

TEST_F(DateTimeTest, PartsAndDistances)
{
    const TDateTime dt = DT(2024, 3, 5, 10, 20, 30);
    // Taking the day number off leaves noise in the fraction, hence a tolerance. 1e-9 of a day is
    // under 0.1 ms.
    EXPECT_NEAR(TxDateTime::GetTimePart(dt), dtv::EncodeTime(10, 20, 30, 0), 1e-9);
    EXPECT_NEAR(TxDateTime::GetMinutesInHour(dt), 20.5, 1e-6);
    EXPECT_NEAR(TxDateTime::GetDistinceMinutes_ByRoundDown_ByHour(dt), 20.5, 1e-6);
    EXPECT_NEAR(TxDateTime::GetDistinceMinutes_ByRoundUp_ByHour(dt), 39.5, 1e-6);
    // On a whole hour the distance to the next one is 0 and not 60, because rounding up leaves a
    // whole hour where it is.
    EXPECT_NEAR(TxDateTime::GetDistinceMinutes_ByRoundUp_ByHour(DT(2024, 3, 5, 10, 0)), 0, 1e-6);
}

// A date-time counts days, so 1.5 is 2160 minutes and 0.25 is 6 hours, while tick counts and timer
// intervals are milliseconds.
TEST_F(DateTimeTest, ConvertsBetweenUnits)
{
    EXPECT_DOUBLE_EQ(TxDateTime::Hours_BySeconds(7200), 2);
    EXPECT_DOUBLE_EQ(TxDateTime::Minutes_ByTickCount(90000), 1.5);
    EXPECT_DOUBLE_EQ(TxDateTime::Hours_ByTickCount(5400000), 1.5);
    EXPECT_DOUBLE_EQ(TxDateTime::Minutes_ByDateTime(1.5), 2160);
    EXPECT_DOUBLE_EQ(TxDateTime::Hours_ByDateTime(0.25), 6);
    EXPECT_DOUBLE_EQ(TxDateTime::Minutes_ByHours(1.5), 90);
    EXPECT_DOUBLE_EQ(TxDateTime::Minutes_BySeconds(90), 1.5);
    EXPECT_DOUBLE_EQ(TxDateTime::Minutes_ByMillSeconds(30000), 0.5);
    EXPECT_DOUBLE_EQ(TxDateTime::Hours_ByMinutes(90), 1.5);
    EXPECT_DOUBLE_EQ(TxDateTime::Hours_ByMillSeconds(1800000), 0.5);
    EXPECT_DOUBLE_EQ(TxDateTime::DateTime_ByHours(6), 0.25);
    EXPECT_DOUBLE_EQ(TxDateTime::DateTime_ByMinutes(720), 0.5);
    EXPECT_DOUBLE_EQ(TxDateTime::DateTime_BySeconds(21600), 0.25);
    EXPECT_DOUBLE_EQ(TxDateTime::DateTime_ByMillSeconds(43200000), 0.5);
    // The largest 32-bit tick count, nearly 50 days, must be taken as unsigned; read as signed it
    // would be -1 and give a negative span.
    EXPECT_DOUBLE_EQ(TxDateTime::DateTime_ByTickCount(4294967295u), 4294967295.0 / dtv::MSecsPerDay);

    EXPECT_EQ(TxDateTime::TickCount_ByHours(2), 7200000u);
    EXPECT_EQ(TxDateTime::TickCount_ByMinutes(3), 180000u);
    EXPECT_EQ(TxDateTime::TickCount_BySeconds(5), 5000u);
    EXPECT_EQ(TxDateTime::TimerInterval_ByMinutes(2), 120000u);
    EXPECT_EQ(TxDateTime::TimerInterval_BySeconds(30), 30000u);
    // 32-bit milliseconds wrap (1193 hours fit, 1194 do not).
    EXPECT_EQ(TxDateTime::TickCount_ByHours(1194), quint32(1194ull * 3600000ull % 4294967296ull));
    // Negative input wraps as well: -1000 becomes 4294967296 - 1000.
    EXPECT_EQ(TxDateTime::TickCount_BySeconds(-1), 4294966296u);
}

TEST_F(DateTimeTest, ComparesToTheMillisecond)
{
    const TDateTime a = DT(2024, 3, 5, 10, 0, 0, 500);
    // 0.3 ms is below the resolution of the comparison, so both values count as the same moment;
    // the next whole millisecond does not.
    const TDateTime nearA = a + 0.3 / dtv::MSecsPerDay;
    const TDateTime next = DT(2024, 3, 5, 10, 0, 0, 501);
    EXPECT_EQ(TxDateTime::CompareDateTime(a, nearA), 0);
    EXPECT_EQ(TxDateTime::CompareDateTime(a, next), -1);
    EXPECT_EQ(TxDateTime::CompareDateTime(next, a), 1);
    EXPECT_TRUE(TxDateTime::IsSameDateTime(a, nearA));
    EXPECT_FALSE(TxDateTime::IsSameDateTime(a, next));
    // Before 1899-12-30 only exact equality counts.
    EXPECT_TRUE(TxDateTime::IsSameDateTime(-1.25, -1.25));
    // 1e-10 of a day is under 0.01 ms, far less than the 0.3 ms that passes as equal above.
    EXPECT_FALSE(TxDateTime::IsSameDateTime(-1.25, -1.25 - 1e-10));

    EXPECT_TRUE(TxDateTime::IsSameDate(DT(2024, 3, 5, 0, 0), DT(2024, 3, 5, 23, 59)));
    // These two are one minute apart but lie on different calendar days, and only the day counts.
    EXPECT_FALSE(TxDateTime::IsSameDate(DT(2024, 3, 5, 23, 59), D(2024, 3, 6)));
    EXPECT_TRUE(TxDateTime::IsSameYear(D(2024, 1, 1), D(2024, 12, 31)));
    EXPECT_FALSE(TxDateTime::IsSameYearMonth(D(2024, 1, 31), D(2024, 2, 1)));
    EXPECT_TRUE(TxDateTime::IsSameYearMonth(D(2024, 2, 1), DT(2024, 2, 29, 23, 0)));
    EXPECT_TRUE(TxDateTime::IsSameYearMonthDay(D(2024, 2, 1), DT(2024, 2, 1, 23, 0)));
    EXPECT_FALSE(TxDateTime::IsSameYearMonthDay(D(2023, 2, 1), D(2024, 2, 1)));

    // The first flag includes the start of the range and the second includes the end. A value
    // strictly inside passes with both off, while each bound needs its own flag.
    EXPECT_TRUE(TxDateTime::IsInDateTimRange(5, 1, 10, false, false));
    EXPECT_FALSE(TxDateTime::IsInDateTimRange(1, 1, 10, false, true));
    EXPECT_TRUE(TxDateTime::IsInDateTimRange(1, 1, 10, true, false));
    EXPECT_FALSE(TxDateTime::IsInDateTimRange(10, 1, 10, true, false));
    EXPECT_TRUE(TxDateTime::IsInDateTimRange(10, 1, 10, false, true));

    // The times are cut off before subtracting and the sign is dropped, so the order of the
    // arguments does not matter. From 1 March 01:00 to 5 March 23:00 is nearly five days, but
    // counts as 4.
    EXPECT_EQ(TxDateTime::DaysBetweenTrunc(DT(2024, 3, 5, 23, 0), DT(2024, 3, 1, 1, 0)), 4);
    EXPECT_EQ(TxDateTime::DaysBetweenTrunc(D(2024, 3, 1), D(2024, 3, 5)), 4);
    // The length runs from the given date to the same date a year later, so what matters is
    // whether a 29 February falls in between: from March 2023 it does, from March 2024 it does
    // not.
    EXPECT_EQ(TxDateTime::DaysPerYear_ByCreationDateTime(D(2023, 3, 1)), 366);
    EXPECT_EQ(TxDateTime::DaysPerYear_ByCreationDateTime(D(2024, 3, 1)), 365);
    EXPECT_EQ(TxDateTime::DaysPerYear_ByCreationDateTime(DT(2024, 2, 29, 9, 0)), 365); // to 2025-02-28
}

TEST_F(DateTimeTest, CutsTheMiddleOutOfARange)
{
    TDateTimeRange r1, r2;
    // Cutting 4 to 6 out of 1 to 10 leaves 1 to 4 and 6 to 10; the edges of the cut become the
    // inner ends of the two parts.
    EXPECT_TRUE(TxDateTime::BreakTwoDateTimeRange_ByMiddle(1, 10, 4, 6, r1, r2));
    EXPECT_EQ(r1, TDateTimeRange(1, 4));
    EXPECT_EQ(r2, TDateTimeRange(6, 10));

    const TDateTimeRange keep(7, 8);
    struct Case {
        // The three failures are a cut that lies beyond the range, an outer range that runs
        // backwards and a cut that runs backwards. Neither output range may change in these cases.
        TDateTime s0, e0, sm, em;
    } failing[] = {{1, 10, 11, 12}, {10, 1, 4, 6}, {1, 10, 6, 4}};
    for (const auto& c : failing) {
        r1 = r2 = keep;
        EXPECT_FALSE(TxDateTime::BreakTwoDateTimeRange_ByMiddle(c.s0, c.e0, c.sm, c.em, r1, r2));
        EXPECT_EQ(r1, keep);
        EXPECT_EQ(r2, keep);
    }
}

TEST_F(DateTimeTest, WeekdayNumbersAndNames)
{
    // Monday starts the week in both numberings, as 1 or as 0, and Sunday ends it. The Sunday is
    // also where the two name styles differ: 星期天 in one, 周日 in the other.
    const TDateTime monday = D(2024, 3, 4), sunday = D(2024, 3, 10);
    EXPECT_EQ(TxWeek::GetWeekDay1234567(monday), 1);
    EXPECT_EQ(TxWeek::GetWeekDay0123456(monday), 0);
    EXPECT_EQ(TxWeek::GetWeekDay1234567(sunday), 7);
    EXPECT_EQ(TxWeek::GetWeekDay0123456(sunday), 6);
    EXPECT_EQ(TxWeek::GetWeekDayChs_XingQi(sunday), QStringLiteral("星期天"));
    EXPECT_EQ(TxWeek::DayToChs(D(2024, 3, 6)), QStringLiteral("星期三"));
    EXPECT_EQ(TxWeek::GetWeekDayChs_Zhou(sunday), QStringLiteral("周日"));
    EXPECT_EQ(TxWeek::GetWeekDayChs_Zhou(monday), QStringLiteral("周一"));
    EXPECT_EQ(TxDateTime::ToChineseWeek(D(2024, 3, 9)), QStringLiteral("星期六"));

    using Fn = QString (*)(int);
    // An index outside the week is printed as the number that was passed, so 7 is Sunday in one
    // numbering and "星期7" in the other. The largest int guards the zero-based version: adding 1 to
    // it before the range check would overflow.
    struct Case {
        Fn fn;
        int index;
        const char16_t* expected;
    } cases[] = {
        {TxWeek::WeekDay1234567_ToChs, 1, u"星期一"},
        {TxWeek::WeekDay1234567_ToChs, 7, u"星期天"},
        {TxWeek::WeekDay1234567_ToChs, 0, u"星期0"},
        {TxWeek::WeekDay1234567_ToChs, 9, u"星期9"},
        {TxWeek::WeekDay0123456_ToChs, 0, u"星期一"},
        {TxWeek::WeekDay0123456_ToChs, 6, u"星期天"},
        {TxWeek::WeekDay0123456_ToChs, 7, u"星期7"},
        {TxWeek::WeekDay0123456_ToChs, -1, u"星期-1"},
        {TxWeek::WeekDayIndexToChs_1234567, 3, u"星期三"},
        {TxWeek::WeekDayIndexToChs_1234567, 8, u"星期8"},
        {TxWeek::WeekDayIndexToChs_0123456, 2, u"星期三"},
        {TxWeek::WeekDayIndexToChs_0123456, 7, u"星期7"},
        {TxWeek::WeekDay0123456_ToChs, 2147483647, u"星期2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.fn(c.index), QString::fromUtf16(c.expected)) << c.index;
}

TEST_F(DateTimeTest, LocalStandardOffset)
{
    // The zone the shops run in: UTC+8 with no daylight saving.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    // The C library has to reread TZ after the variable changes, here and again after it is
    // restored.
    tzset();
    EXPECT_EQ(TxTimeZone::GetLocalTimeZoneMinutes(), 480);
    EXPECT_DOUBLE_EQ(TxTimeZone::GetLocalTimeZoneHours(), 8);
    EXPECT_DOUBLE_EQ(TxTimeZone::GetLocalTimeZoneDays(), 8.0 / 24);
    // Eight hours on 20:00 carry the result over midnight into the next day.
    EXPECT_EQ(Ms(TxDateTime::AddLocalTimeZone(DT(2024, 3, 5, 20, 0))), Ms(DT(2024, 3, 6, 4, 0)));
    const QString name = TxTimeZone::GetLocalTimeZoneName();
    EXPECT_TRUE(name.contains(QStringLiteral(" - "))) << name.toStdString();
    EXPECT_GT(name.size(), 3);
    // A null array means that TZ was not set at all, which differs from being set to an empty
    // text, so it is removed rather than written back. The checks above use EXPECT because a
    // failing ASSERT would return early and leave the changed zone to later tests.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    tzset();
}

TEST_F(DateTimeTest, MillisecondsSince1970)
{
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(qint64(0)), D(1970, 1, 1));
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(qint64(86400000)), D(1970, 1, 2));
    // No time zone is added: the count is 19787 days plus 23415 seconds, which is 06:30:15 UTC on
    // that day.
    EXPECT_EQ(Ms(TxCSharpTimeStamp::CSharpTimeStampToDateTime(qint64(1709620215000))),
        Ms(DT(2024, 3, 5, 6, 30, 15)));
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(QStringLiteral("86400000")), D(1970, 1, 2));
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(QStringLiteral("-86400000")), D(1969, 12, 31));
    // Text that is not purely a signed 64-bit number counts as 0 and gives 1970-01-01, so a caller
    // cannot tell bad text from a real zero by the result.
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(QStringLiteral("/Date(0)/")), D(1970, 1, 1));
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(QStringLiteral("86400000x")), D(1970, 1, 1));
    EXPECT_EQ(TxCSharpTimeStamp::CSharpTimeStampToDateTime(QStringLiteral("99999999999999999999")),
        D(1970, 1, 1)); // beyond 64 bits
}
