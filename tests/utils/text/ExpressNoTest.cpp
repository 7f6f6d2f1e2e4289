#include "utils/text/xExpressNo.h"

#include <gtest/gtest.h>

namespace expressnotest_detail {

struct ExpressSplitCase {
    QString s, head, number, foot;
};

void ExpectExpressSplit(
    void (*split)(const QString&, QString&, QString&, QString&), const ExpressSplitCase& c)
{
    QString head = u"old"_qs, number = u"old"_qs, foot = u"old"_qs;
    split(c.s, head, number, foot);
    EXPECT_EQ(head, c.head) << c.s.toStdString();
    EXPECT_EQ(number, c.number) << c.s.toStdString();
    EXPECT_EQ(foot, c.foot) << c.s.toStdString();
}

} // namespace expressnotest_detail

using expressnotest_detail::ExpectExpressSplit;
using expressnotest_detail::ExpressSplitCase;

TEST(ExpressNo, BreakExpressNo2TakesTheLastEightDigits)
{
    const ExpressSplitCase cases[] = {
        {u"YT4567890213"_qs, u"YT45"_qs, u"67890213"_qs, u""_qs},
        {u"JD0045678901X"_qs, u"JD00"_qs, u"45678901"_qs, u"X"_qs},
        {u"4567890"_qs, u""_qs, u"4567890"_qs, u""_qs},
        {u"  SF1234567890-A "_qs, u"SF12"_qs, u"34567890"_qs, u"-A"_qs},
        {u"YT12-3456789012"_qs, u"YT12-34"_qs, u"56789012"_qs, u""_qs},
        {u"YT00000000"_qs, u""_qs, u""_qs, u""_qs}, // reads 0
        {u"12AB34"_qs, u""_qs, u""_qs, u""_qs}, // no integer
        {u"abc"_qs, u""_qs, u""_qs, u""_qs},
        {u""_qs, u""_qs, u""_qs, u""_qs},
        // Only plain digits make the number: no sign, blank or hex marker.
        {u"AB1-2345678"_qs, u""_qs, u""_qs, u""_qs},
        {u"AB1 2345678"_qs, u""_qs, u""_qs, u""_qs},
        {u"1x0000001"_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const ExpressSplitCase& c : cases)
        ExpectExpressSplit(&TxExpressNo::BreakExpressNo2, c);
}

TEST(ExpressNo, DecTwoExpressNoComparesTheLastEightDigits)
{
    struct Case {
        QString a, b;
        int expected;
    };
    const Case cases[] = {
        {u"YT4567890218"_qs, u"YT4567890213"_qs, 5},
        {u"YT4567890218"_qs, u"JD4567890213"_qs, 5}, // heads are not compared
        {u"YT4567890213"_qs, u"YT4567890218"_qs, -5},
        {u"YT4600000001"_qs, u"YT4599999999"_qs, -99999998},
        {u"YT4567890218"_qs, u"ABC"_qs, 0},
        {u"YT00000000"_qs, u"YT4567890213"_qs, 0},
        {u"YT99999999"_qs, u"YT00000001"_qs, 99999998},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxExpressNo::DecTwoExpressNo(c.a, c.b), c.expected)
            << c.a.toStdString() << " - " << c.b.toStdString();
}

TEST(ExpressNo, FormatExpressNoGroupsTheDigits)
{
    struct Case {
        QString s;
        int group;
        QString expected;
    };
    const Case cases[] = {
        {u"YT4567890213"_qs, 4, u"YT 4567 8902 13"_qs},
        {u"YT4567890213"_qs, 0, u"YT 4567890213"_qs},
        {u"4567890213AB"_qs, 5, u"45678 90213 AB"_qs},
        {u"456789"_qs, 3, u"456 789"_qs},
        {u"ABC"_qs, 4, u"ABC"_qs},
        {u""_qs, 4, u""_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxExpressNo::FormatExpressNo(c.s, c.group), c.expected) << c.s.toStdString();
}
