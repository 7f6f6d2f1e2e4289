#include "utils/text/DateTimeValue.h"

#include <gtest/gtest.h>

namespace datetimevaluetest_detail {

// Encoded while this file's statics initialise, which may be before the
// library's own.
const TDateTime kEncodedAtStart = dtv::EncodeDate(2024, 3, 5);

} // namespace datetimevaluetest_detail

TEST(DateTimeValue, EncodesWhileStaticsInitialise)
{
    EXPECT_EQ(datetimevaluetest_detail::kEncodedAtStart, 45356.0);
    EXPECT_EQ(dtv::FormatDateTime(QStringLiteral("yyyymmdd"), datetimevaluetest_detail::kEncodedAtStart),
        QStringLiteral("20240305"));
}

TEST(DateTimeValue, EncodesAndDecodesAroundTheEpoch)
{
    EXPECT_EQ(dtv::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(dtv::EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(dtv::EncodeDate(2024, 3, 5), 45356.0);
    EXPECT_EQ(dtv::EncodeDate(2023, 2, 29), 0.0); // impossible date
    TDateTime t = 0;
    EXPECT_FALSE(dtv::TryEncodeTime(24, 0, 0, 0, t));

    // Before the epoch the fraction still counts forward from midnight.
    int y, m, d, h, n, s, z;
    dtv::DecodeDateTime(-1.25, y, m, d, h, n, s, z);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 29));
    EXPECT_EQ(h, 6);
    EXPECT_EQ(dtv::ComposeDateTime(-1, 0.25), -1.25);

    // A fraction a hair below midnight rounds into the next day, not to 24:00.
    dtv::DecodeDateTime(45356.0 - 1e-10, y, m, d, h, n, s, z);
    EXPECT_EQ(QDate(y, m, d), QDate(2024, 3, 5));
    EXPECT_EQ(h, 0);
    dtv::DecodeDateTime(-1.9999999999, y, m, d, h, n, s, z);
    EXPECT_EQ(QDate(y, m, d), QDate(1899, 12, 30));
    EXPECT_EQ(h, 0);

    const TDateTime dt = dtv::ComposeDateTime(dtv::EncodeDate(2024, 3, 5), dtv::EncodeTime(13, 45, 12, 345));
    EXPECT_EQ(dtv::ToQDateTime(dt), QDateTime(QDate(2024, 3, 5), QTime(13, 45, 12, 345)));
    EXPECT_DOUBLE_EQ(dtv::FromQDateTime(dtv::ToQDateTime(dt)), dt);
}

TEST(DateTimeValue, IncMonthClipsToTheMonthEnd)
{
    EXPECT_EQ(dtv::IncMonth(dtv::EncodeDate(2024, 1, 31), 1), dtv::EncodeDate(2024, 2, 29));
    EXPECT_EQ(dtv::IncMonth(dtv::EncodeDate(2024, 3, 31), -1), dtv::EncodeDate(2024, 2, 29));
    EXPECT_EQ(dtv::IncMonth(dtv::EncodeDate(2024, 1, 15), -13), dtv::EncodeDate(2022, 12, 15));
}

TEST(DateTimeValue, FormatsWithThePlatformPatterns)
{
    const TDateTime dt = dtv::ComposeDateTime(dtv::EncodeDate(2024, 3, 5), dtv::EncodeTime(13, 4, 7, 9));
    struct Case {
        const char* format;
        const char16_t* expected;
    } cases[] = {
        {"yyyy-mm-dd hh:nn:ss:zzz", u"2024-03-05 13:04:07:009"},
        {"YYYY-MM-DD HH:NN:SS", u"2024-03-05 13:04:07"},
        {"hh:mm", u"13:04"}, // mm after an hour means minutes
        {"yyyymmdd", u"20240305"},
        {"yy/m/d", u"24/3/5"},
        {"\"第\"d\"天\" dddd", u"第5天 星期二"},
        {"h:nn am/pm", u"1:04 下午"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dtv::FormatDateTime(QString::fromUtf8(c.format), dt), QString::fromUtf16(c.expected))
            << c.format;
}

TEST(DateTimeValue, NowCanBeFixed)
{
    dtv::SetNowOverride(45356.5);
    EXPECT_EQ(dtv::Now(), 45356.5);
    EXPECT_EQ(dtv::Today(), 45356.0);
    dtv::SetNowOverride(std::nullopt);
    EXPECT_GT(dtv::Now(), 45356.0);
}
