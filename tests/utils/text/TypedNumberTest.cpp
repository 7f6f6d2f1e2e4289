// The one reading of what a user typed where a number belongs: a number as
// typed, or the refusal naming the field and the text; never a character
// dropped, never an unreadable text taken as 0.

#include "utils/text/TypedNumber.h"

#include <gtest/gtest.h>

TEST(TypedNumber, DecimalsReadAsTypedOrAreNamed)
{
    struct Case {
        const char* Typed;
        bool Read;
        double Value;
        const char* Error;
    };
    const Case cases[] = {
        {" 12.5 ", true, 12.5, ""},
        {"-0.125", true, -0.125, ""},
        {"+3", true, 3, ""},
        {"1e3", true, 1000, ""},
        {"", true, 0, ""},
        {"-0", true, 0, ""},
        // Letters and signs were dropped by the validators or read as 0.
        {"12abc", false, 0, "单价“12abc”不是数字，请重新输入。"},
        {"1,5", false, 0, "单价“1,5”不是数字，请重新输入。"},
        {"3包*500+20", false, 0, "单价“3包*500+20”不是数字，请重新输入。"},
        {"-", false, 0, "单价“-”不是数字，请重新输入。"},
        {".", false, 0, "单价“.”不是数字，请重新输入。"},
        {"inf", false, 0, "单价“inf”不是数字，请重新输入。"},
        {"1e999", false, 0, "单价“1e999”不是数字，请重新输入。"},
        // Stored texts are read again as ASCII numbers later: refused, not misread.
        {"１２", false, 0, "单价“１２”不是数字，请重新输入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        double v = 99;
        QString error;
        EXPECT_EQ(
            TTypedNumber::ReadDecimal(QString::fromUtf8(c.Typed), QStringLiteral("单价"), v, error), c.Read);
        EXPECT_EQ(v, c.Value);
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }
}

TEST(TypedNumber, WholeNumbersAndRangesNameTheField)
{
    struct Case {
        const char* Typed;
        int Min, Max;
        bool Read;
        int Value;
        const char* Error;
    };
    const Case cases[] = {
        {"12", 1, 10000, true, 12, ""},
        {" -4 ", -10, 10, true, -4, ""},
        {"", 0, 10, true, 0, ""},
        {"", 1, 10000, false, 0, "请输入打印份数。"},
        {"12abc", 1, 10000, false, 0, "打印份数“12abc”不是数字，请重新输入。"},
        {"1.5", 1, 10000, false, 0, "打印份数“1.5”不是整数，请重新输入。"},
        {"0", 1, 10000, false, 0, "打印份数“0”超出范围，只能在1到10000之间，请重新输入。"},
        {"20000", 1, 10000, false, 0, "打印份数“20000”超出范围，只能在1到10000之间，请重新输入。"},
        {"99999999999999999999", 1, 10000, false, 0,
            "打印份数“99999999999999999999”超出范围，只能在1到10000之间，请重新输入。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        int v = 99;
        QString error;
        EXPECT_EQ(TTypedNumber::ReadInteger(
                      QString::fromUtf8(c.Typed), QStringLiteral("打印份数"), c.Min, c.Max, v, error),
            c.Read);
        EXPECT_EQ(v, c.Value);
        EXPECT_EQ(error, QString::fromUtf8(c.Error));
    }
}

TEST(TypedNumber, FullWidthDigitsNormaliseForQuantityTexts)
{
    EXPECT_EQ(TTypedNumber::Normalise(QStringLiteral("３包＊１２－２。５")), QStringLiteral("3包＊12-2.5"));
}
