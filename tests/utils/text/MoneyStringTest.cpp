/*
 * Feeds tables of amounts to the TxMoneyString conversions and compares what comes back: capital
 * Chinese with units, bare capital digits, and a number read out of Chinese text. The tests share
 * no fixture or state, so each table can change alone. The two conversions to capitals treat a
 * half fen differently, so rounding code shared between them would break one of the tables.
 */
#include "utils/text/xMoneyString.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MoneyString, MoneyToBigChs)
{
    struct Case {
        double money;
        QString expected;
    };
    // A run of zeros inside the amount gives at most one 零, as in 100000001, which reads 壹亿零壹元整. 整
    // closes an amount that has no fen.
    const Case cases[] = {
        {0, u"零元整"_qs},
        {0.001, u"零元整"_qs},
        {2345.67, u"贰仟叁佰肆拾伍元陆角柒分"_qs},
        {1.05, u"壹元零伍分"_qs},
        {10.5, u"壹拾元伍角整"_qs},
        {0.15, u"壹角伍分"_qs},
        {0.01, u"壹分"_qs},
        {0.05, u"伍分"_qs},
        {0.5, u"伍角整"_qs},
        {100.05, u"壹佰元零伍分"_qs},
        {1001001.01, u"壹佰万壹仟零壹元零壹分"_qs},
        {10000, u"壹万元整"_qs},
        {110000, u"壹拾壹万元整"_qs},
        {100010, u"壹拾万零壹拾元整"_qs},
        {100000000, u"壹亿元整"_qs},
        {100000001, u"壹亿零壹元整"_qs},
        {1000000000000, u"壹万亿元整"_qs},
        {9999999999999.99, u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_qs},
        // The fen count rounds half away from zero on the value as stored.
        {0.125, u"壹角叁分"_qs},
        {2.675, u"贰元陆角柒分"_qs}, // stored just below 2.675
        {1.005, u"壹元整"_qs}, // stored just below 1.005
        {0.995, u"玖角玖分"_qs},
        {0.999, u"壹元整"_qs},
        {-5, u"负伍元整"_qs},
        {-2345.67, u"负贰仟叁佰肆拾伍元陆角柒分"_qs},
        {-0.0, u"零元整"_qs},
        {-0.001, u"零元整"_qs}, // rounds to no fen at all: no sign
        {-0.005, u"负壹分"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxMoneyString::MoneyToBigChs(c.money), c.expected) << c.money;
}

TEST(MoneyString, MoneyToBigChsGivesNothingPastTheFifteenthPlace)
{
    const double cases[] = {
        10000000000000.0,
        9999999999999.998, // rounds up to sixteen digits of fen
        -1e13,
        1e300,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    // QString() also equals an empty string that is not null, so this does not tell the two apart.
    for (const double money : cases)
        EXPECT_EQ(TxMoneyString::MoneyToBigChs(money), QString()) << money;
}

TEST(MoneyString, SimpleReplaceToBigChs)
{
    struct Case {
        double money;
        QString expected;
    };
    // The digits spell the count of fen without units: 1.5 becomes 150 and so 壹伍零. The count must
    // fit a signed 32-bit integer, which puts the upper end at 2147483647 fen.
    const Case cases[] = {
        {12.34, u"壹贰叁肆"_qs},
        {0, u"零"_qs},
        {0.125, u"壹贰"_qs}, // 12.5 fen rounds to the even 12
        {0.375, u"叁捌"_qs}, // 37.5 to 38
        {2.675, u"贰陆捌"_qs}, // as written: 267.5 to 268, though the double lies below
        {1.115, u"壹壹贰"_qs}, // 111.5 to 112
        {-2.665, u"-贰陆陆"_qs},
        {0.1251, u"壹叁"_qs}, // above the half
        {1.5, u"壹伍零"_qs},
        {-5, u"-伍零零"_qs},
        {21474836.47, u"贰壹肆柒肆捌叁陆肆柒"_qs},
        {-21474836.48, u"-贰壹肆柒肆捌叁陆肆捌"_qs},
        {21474836.48, u""_qs}, // past 32 bits
        {1e300, u""_qs},
        {std::numeric_limits<double>::quiet_NaN(), u""_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxMoneyString::SimpleReplace_ToBigChs(c.money), c.expected) << c.money;
}

TEST(MoneyString, ChineseMoneyToFloat)
{
    struct Case {
        QString s;
        double expected;
    };
    // After the cut at 元, reading starts behind ￥: 共￥8元整 shrinks to 共￥8 and then to 8. Text that
    // holds no number gives 0, the same result as a real zero.
    const Case cases[] = {
        {u" ￥12.50元 "_qs, 12.5},
        {u"12.50"_qs, 12.5},
        {u"abc"_qs, 0},
        {u""_qs, 0},
        {u"共￥8元整"_qs, 8},
        {u"12元￥3"_qs, 12}, // cut at 元 first
        {u"￥ 3.25 元"_qs, 3.25},
        {u"-3.5元"_qs, -3.5},
        {u"￥元"_qs, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TxMoneyString::ChineseMoneyToFloat(c.s), c.expected) << c.s.toStdString();
}
