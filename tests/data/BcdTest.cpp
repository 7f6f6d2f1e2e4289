/*
 * Pins down a decimal number kept as a 64-bit integer Value with a Scale, so that 12.50 is 1250 at
 * scale 2. Text, doubles and other scales are turned into it by calls that return false on refusal
 * and otherwise fill an out parameter. FromString and Rescale refuse to drop a non-zero digit,
 * while FromDouble, Round and FromStringRounded round half away from zero.
 */
#include "data/Bcd.h"

#include <gtest/gtest.h>

TEST(Bcd, TextRoundTripsExactly)
{
    struct Case {
        const char* text;
        int scale;
        qint64 value;
        // Differs from the input where the scale pads it: " 12.5 " at scale 2 is trimmed, stored
        // as 1250 and printed as "12.50".
        const char* back;
    } cases[] = {
        {"1234567890123.12345", 5, 123456789012312345LL, "1234567890123.12345"},
        {"-0.01", 2, -1, "-0.01"},
        {" 12.5 ", 2, 1250, "12.50"},
        {"7", 0, 7, "7"},
        {"-9223372036854775808", 0, std::numeric_limits<qint64>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        TBcd b;
        ASSERT_TRUE(TBcd::FromString(QString::fromLatin1(c.text), c.scale, b)) << c.text;
        EXPECT_EQ(b.Value, c.value) << c.text;
        EXPECT_EQ(b.ToString(), QString::fromLatin1(c.back));
    }
    TBcd b;
    EXPECT_FALSE(TBcd::FromString(QStringLiteral("1.234"), 2, b)); // would lose a digit
    // The dropped digit is a zero, so the amount stays exact and the text is accepted.
    EXPECT_TRUE(TBcd::FromString(QStringLiteral("1.230"), 2, b));
    EXPECT_FALSE(TBcd::FromString(QStringLiteral("99999999999999999999"), 0, b));
    EXPECT_FALSE(TBcd::FromString(QStringLiteral("1e3"), 0, b));
    EXPECT_FALSE(TBcd::FromString(QStringLiteral("-"), 0, b));
}

TEST(Bcd, DoublesRoundHalfAwayOnTheirDecimalText)
{
    TBcd b;
    // The double nearest to 1.005 lies just below it, so rounding the binary value would give 100;
    // rounding its short decimal text gives 101.
    ASSERT_TRUE(TBcd::FromDouble(1.005, 2, b));
    EXPECT_EQ(b.Value, 101);
    ASSERT_TRUE(TBcd::FromDouble(-0.125, 2, b));
    EXPECT_EQ(b.Value, -13);
    ASSERT_TRUE(TBcd::FromDouble(2.5, 0, b));
    EXPECT_EQ(b.Value, 3);
    EXPECT_FALSE(TBcd::FromDouble(1e300, 2, b));
    // Values on their step or half a step off it, near the largest amounts too.
    const struct {
        double Value;
        int Scale;
        qint64 Expected;
    } cases[] = {{2.35, 5, 235000}, {0.1 + 0.2, 5, 30000}, {-1234.56, 2, -123456}, {1.234565, 5, 123457},
        {-0.000005, 5, -1}, {9999999999.99999, 5, 999999999999999},
        {99999999999.999995, 5, 10000000000000000}};
    for (const auto& c : cases) {
        ASSERT_TRUE(TBcd::FromDouble(c.Value, c.Scale, b)) << c.Value;
        EXPECT_EQ(b.Value, c.Expected) << c.Value;
        EXPECT_EQ(b.Scale, c.Scale);
    }
    EXPECT_DOUBLE_EQ(TBcd(-123450, 2).ToDouble(), -1234.5);
}

TEST(Bcd, RescaleAndEquality)
{
    TBcd r;
    EXPECT_TRUE(TBcd(150, 2).Rescale(1, r));
    EXPECT_EQ(r.Value, 15);
    EXPECT_FALSE(TBcd(151, 2).Rescale(1, r));
    // Two more places would multiply the largest qint64 by 100, which overflows.
    EXPECT_FALSE(TBcd(std::numeric_limits<qint64>::max(), 0).Rescale(2, r));
    // Equality compares amounts, not the stored pairs: 1.50 equals 1.5.
    EXPECT_EQ(TBcd(150, 2), TBcd(15, 1));
    EXPECT_FALSE(TBcd(150, 2) == TBcd(16, 1));
}

TEST(Bcd, RoundingToAScaleGoesHalfAwayFromZero)
{
    struct Case {
        TBcd From;
        int Scale;
        bool Ok;
        qint64 Value;
    };
    // 0.01 at scale 19 would be 10^17, which fits a qint64, so that row shows the scale itself
    // being refused.
    const Case cases[] = {
        {TBcd(1005, 3), 2, true, 101},
        {TBcd(-1005, 3), 2, true, -101},
        {TBcd(1004, 3), 2, true, 100},
        {TBcd(700, 2), 2, true, 700},
        {TBcd(6, 1), 2, true, 60},
        {TBcd(25, 1), 0, true, 3},
        {TBcd(-25, 1), 0, true, -3},
        {TBcd(std::numeric_limits<qint64>::max(), 0), 2, false, 0},
        {TBcd(1, 2), 19, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.From.ToString().toStdString() + " to " + std::to_string(c.Scale));
        TBcd r;
        ASSERT_EQ(c.From.Round(c.Scale, r), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(r.Value, c.Value);
            EXPECT_EQ(r.Scale, c.Scale);
        }
    }
}

TEST(Bcd, TextWithMoreDigitsRoundsOnlyWhenAsked)
{
    struct Case {
        const char* Text;
        int Scale;
        bool Ok;
        qint64 Value;
    };
    // In the last row the scaled amount is 9223372036854775807.5; its whole part still fits a
    // qint64, but rounding up passes the maximum.
    const Case cases[] = {
        {"12.345", 2, true, 1235},
        {"-12.345", 2, true, -1235},
        {"12.344999", 2, true, 1234},
        {" 0.6 ", 2, true, 60},
        {"7.00", 2, true, 700},
        {"9.995", 2, true, 1000},
        {"12.3x", 2, false, 0},
        {"", 2, false, 0},
        {"-", 2, false, 0},
        {"92233720368547758.075", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        TBcd r;
        ASSERT_EQ(TBcd::FromStringRounded(QString::fromLatin1(c.Text), c.Scale, r), c.Ok);
        if (c.Ok) {
            EXPECT_EQ(r, TBcd(c.Value, c.Scale));
        }
    }
    TBcd r;
    EXPECT_FALSE(TBcd::FromString(QStringLiteral("12.345"), 2, r)) << "the exact reading refuses lost digits";
}
