/*
 * Pins down how TxString classifies, parses, compares and formats texts, mostly with tables that
 * list accepted inputs beside near misses. Several helpers look alike but differ in one rule, such
 * as whether blanks are trimmed, how a half is rounded or which default comes back, and the rows
 * are chosen to keep those differences apart. Where a function takes a default, the tests use one
 * that tells a failed conversion from a successful one. State outside a test is touched only by
 * the date test, which fixes the clock and must release it again.
 */
#include "utils/text/xString.h"

#include <gtest/gtest.h>

#include <limits>

namespace stringconverttest_detail {

// Row for tables that map one text to another. The named namespace keeps it from clashing with an
// equally named type in another test source of the same program.
struct StringConvertCase {
    QString input;
    QString expected;
};

} // namespace stringconverttest_detail

using stringconverttest_detail::StringConvertCase;

TEST(StringConvert, CharacterClassesAreAsciiOnly)
{
    EXPECT_TRUE(TxString::IsNumber0_9(u'0'));
    // Unicode classes this character as a digit, so QChar::isDigit would accept it; the check has
    // to compare against the ASCII range.
    EXPECT_FALSE(TxString::IsNumbericChar(QChar(0xFF11))); // full-width 1
    EXPECT_TRUE(TxString::IsFloatChar(u'-'));
    EXPECT_FALSE(TxString::IsFloatChar(u'+'));
    EXPECT_TRUE(TxString::IsHexChar(u'f'));
    EXPECT_FALSE(TxString::IsHexChar(u'g'));
    EXPECT_TRUE(TxString::IsUpperChar(u'Z'));
    EXPECT_FALSE(TxString::IsUpperChar(QChar(0xFF21)));
    EXPECT_TRUE(TxString::IsLowerChar(u'a'));

    // An empty text holds no offending character, so it passes.
    EXPECT_TRUE(TxString::IsNumString(QString()));
    EXPECT_TRUE(TxString::IsIncludeDigitCharOnly(u"0123"_qs));
    EXPECT_FALSE(TxString::IsNumString(u"12a"_qs));
    // Only the characters are tested, not the form: two dots are fine here, while IsValidFloatStr
    // rejects 1.2.3.
    EXPECT_TRUE(TxString::IsIncludeFloatCharOnly(u"-1.2.3"_qs));
    EXPECT_TRUE(TxString::IsIncludeHexCharOnly(u"00aF"_qs));
    // 0x7E is accepted and 0x7F is not, which fixes the upper end of the range.
    EXPECT_TRUE(TxString::IsEnglishString(u"~ok"_qs));
    EXPECT_FALSE(TxString::IsEnglishString(u"\x7F"_qs));
    EXPECT_FALSE(TxString::IsEnglishString(u"中"_qs));
    EXPECT_TRUE(TxString::IsStringInChars(u"a-b"_qs, {u'a', u'b', u'-'}));
    EXPECT_TRUE(TxString::IsStringInChars(QString(), {}));
    EXPECT_FALSE(TxString::IsStringInChars(u"a c"_qs, {u'a', u'b', u'c'}));
    // The character is in the set and is still refused: listing a non-ASCII character does not
    // make it match.
    EXPECT_FALSE(TxString::IsStringInChars(u"中"_qs, {u'中'}));
}

TEST(StringConvert, FloatReading)
{
    // Blanks around the number are ignored but a tab is not. One side of the dot may be empty,
    // though not both, and an exponent needs digits. Overflow such as 1e999 is a failure, not
    // infinity.
    struct Case {
        QString text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {u"1e3"_qs, true, 1000},
        {u"1.5"_qs, true, 1.5},
        {u"-2.25"_qs, true, -2.25},
        {u"+7"_qs, true, 7},
        {u" 1.5 "_qs, true, 1.5},
        {u"1."_qs, true, 1},
        {u".5"_qs, true, 0.5},
        {u"2E-2"_qs, true, 0.02},
        {QString(), false, 0},
        {u"."_qs, false, 0},
        {u"-"_qs, false, 0},
        {u"1e"_qs, false, 0},
        {u"1,5"_qs, false, 0},
        {u"1.5kg"_qs, false, 0},
        {u"--1"_qs, false, 0},
        {u"\t1"_qs, false, 0},
        {u"inf"_qs, false, 0},
        {u"NAN"_qs, false, 0},
        {u"1e999"_qs, false, 0},
        {u"１"_qs, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TxString::IsValidFloatNumber(c.text), c.number);
        EXPECT_EQ(TxString::IsFloatNumber(c.text), c.number);
        // No row has the value -99, so that result can only mean the default was used.
        EXPECT_EQ(TxString::StrToFloatDef(c.text, -99), c.number ? c.value : -99);
    }
    // The stricter check takes neither exponents nor blanks, so "1e3" fails here although
    // StrToFloatDef reads it as 1000.
    EXPECT_FALSE(TxString::IsValidFloatStr(u"1e3"_qs));
    EXPECT_FALSE(TxString::IsValidFloatStr(QString()));
    EXPECT_FALSE(TxString::IsValidFloatStr(u" 1"_qs));
    EXPECT_FALSE(TxString::IsValidFloatStr(u"1.2.3"_qs));
    EXPECT_TRUE(TxString::IsValidFloatStr(u"-0.5"_qs));
}

TEST(StringConvert, BooleanTexts)
{
    EXPECT_EQ(TxString::BooleanToStr(true), u"1"_qs);
    EXPECT_EQ(TxString::BooleanToStr_10(false), u"0"_qs);
    EXPECT_EQ(TxString::BooleanToStr_TF(true), u"T"_qs);
    EXPECT_EQ(TxString::BooleanToStr_TrueFalse(false), u"False"_qs);

    // Each text is read with both defaults. Equal columns mark a recognised text; columns that
    // follow the default mark an unknown one. Nothing is trimmed, so " 1" is unknown.
    struct Case {
        QString text;
        bool withFalse;
        bool withTrue;
    };
    const Case cases[] = {
        {u"0"_qs, false, false},
        {u"f"_qs, false, false},
        {u"FALSE"_qs, false, false},
        {u"-1"_qs, true, true},
        {u"1"_qs, true, true},
        {u"t"_qs, true, true},
        {u"true"_qs, true, true},
        {u"yes"_qs, false, true},
        {u" 1"_qs, false, true},
        {u"True "_qs, false, true},
        {QString(), false, true},
        {u"2"_qs, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TxString::StrToBoolean(c.text, false), c.withFalse);
        EXPECT_EQ(TxString::StrToBoolean(c.text, true), c.withTrue);
    }
}

TEST(StringConvert, TextComparisons)
{
    EXPECT_TRUE(TxString::SameTextTrim(u" Abc\t"_qs, u"aBC"_qs));
    // U+3000 is not trimmed here, though QString::trimmed would remove it; SameTextIgnoreMidSpace
    // below does skip it.
    EXPECT_FALSE(TxString::SameTextTrim(u"\u3000abc"_qs, u"abc"_qs));
    EXPECT_TRUE(TxString::SameTextIgnoreMidSpace(u"a b\u3000C"_qs, u"ABC"_qs));
    EXPECT_FALSE(TxString::SameTextIgnoreMidSpace(u"a-b"_qs, u"ab"_qs));
    EXPECT_TRUE(TxString::SameString(u"Abc"_qs, u"aBC"_qs));
    // The third argument asks for case to be ignored and defaults to true.
    EXPECT_TRUE(TxString::SameString(u"Abc"_qs, u"aBC"_qs, true));
    EXPECT_FALSE(TxString::SameString(u"Abc"_qs, u"aBC"_qs, false));
    // Only ASCII letters are folded, so this pair stays different.
    EXPECT_FALSE(TxString::SameString(u"Ä"_qs, u"ä"_qs));

    // The number is compared by value: 9 is below 10, although as characters "9" sorts after "1".
    EXPECT_LT(TxString::CompareByFirstInt(u"item9"_qs, u"item10"_qs), 0);
    EXPECT_GT(TxString::CompareByFirstInt(u"b2"_qs, u"A2"_qs), 0);
    EXPECT_EQ(TxString::CompareByFirstInt(u"x2"_qs, u"X2"_qs), 0);
}

TEST(StringConvert, CompareAsIntegerOrdersNumbersAndTexts)
{
    // textIsSmall matters only when one side is a number and the other is not; it then puts the
    // text first. Two texts compare by character code. "$10" is hexadecimal 16 and so beats 15.
    struct Case {
        QString a;
        QString b;
        bool textIsSmall;
        int sign;
    };
    const Case cases[] = {
        {u"10"_qs, u"9"_qs, false, 1}, {u"abc"_qs, u"9"_qs, true, -1}, {u"abc"_qs, u"9"_qs, false, 1},
        {u"9"_qs, u"abc"_qs, true, 1}, {u"9"_qs, u"abc"_qs, false, -1}, {u"abc"_qs, u"abd"_qs, false, -1},
        {u"B"_qs, u"a"_qs, false, -1}, // exact ordinal: capitals first
        {u"$10"_qs, u"15"_qs, false, 1}, {u" 7"_qs, u"7"_qs, false, 0},
        {u"7 "_qs, u"7"_qs, true, -1}, // a trailing blank makes it a text
        {QString(), u"0"_qs, true, -1},
        {u"-1238973753"_qs, u"1"_qs, true, -1}, // the marker value counts as text
        {u"2147483647"_qs, u"-2147483648"_qs, false, 1}, {u"-2147483648"_qs, u"2147483647"_qs, false, -1},
        {u"2147483648"_qs, u"1"_qs, true, -1}, // beyond 32 bits: a text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.a + u" / "_qs + c.b).toStdString());
        const int r = TxString::CompareAsInteger(c.a, c.b, c.textIsSmall);
        // Only the sign is compared. For 2147483647 and -2147483648 a 32-bit subtraction would
        // wrap to -1 and report the wrong order.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
    // For two numbers close together the result is their difference, 10 - 7.
    EXPECT_EQ(TxString::CompareAsInteger(u"10"_qs, u"7"_qs, false), 3);
}

TEST(StringConvert, IntegerTexts)
{
    EXPECT_EQ(TxString::IntTo0000N(7, 3), u"007"_qs);
    EXPECT_EQ(TxString::IntTo0000N(45678, 3), u"45678"_qs);
    // The minus sign uses up one of the three places.
    EXPECT_EQ(TxString::IntTo0000N(-5, 3), u"-05"_qs);
    EXPECT_EQ(TxString::IntTo0000N(0, 0), u"0"_qs);
    EXPECT_EQ(TxString::IntToHex00(10), u"0A"_qs);
    EXPECT_EQ(TxString::IntToHex00(0x1ABC), u"1ABC"_qs);
    EXPECT_EQ(TxString::IntToHex00(-1), u"FFFFFFFF"_qs);
    EXPECT_EQ(TxString::IntToAnsiStr(-42), QByteArray("-42"));

    // The smallest qint64 has no positive counterpart in 64 bits, so the digits cannot be obtained
    // by simply negating it.
    const struct {
        qint64 n;
        QString text;
    } commas[] = {
        {0, u"0"_qs},
        {456, u"456"_qs},
        {45678, u"45,678"_qs},
        {-456, u"-456"_qs},
        {-1234, u"-1,234"_qs},
        {1234567, u"1,234,567"_qs},
        {std::numeric_limits<qint64>::min(), u"-9,223,372,036,854,775,808"_qs},
    };
    for (const auto& c : commas) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(TxString::IntToStrComma(c.n), c.text);
        // The int call is made only where the cast keeps the value.
        if (c.n >= std::numeric_limits<int>::min() && c.n <= std::numeric_limits<int>::max()) {
            EXPECT_EQ(TxString::IntToStrComma(int(c.n)), c.text);
        }
    }

    // The last argument is both how many trailing characters are read and the minimum width of the
    // result: 0099 + 1 gives 0100. An unreadable tail counts as 0, "$1F" is 31 and becomes 032,
    // and 9999 + 1 grows to five digits.
    EXPECT_EQ(TxString::IncBigNumberString(u"A0099"_qs, 1, 4), u"0100"_qs);
    EXPECT_EQ(TxString::IncBigNumberString(u"Q12"_qs, 5, 3), u"005"_qs); // "Q12" is no number
    EXPECT_EQ(TxString::IncBigNumberString(u"A$1F"_qs, 1, 3), u"032"_qs); // hexadecimal tails count
    EXPECT_EQ(TxString::IncBigNumberString(u"9999"_qs, 1, 4), u"10000"_qs);
    // Long serial numbers keep counting past the 32-bit range.
    EXPECT_EQ(TxString::IncBigNumberString(u"YD1234567890123"_qs, 2, 13), u"1234567890125"_qs);
    // Adding 1 would overflow qint64, so the number comes back unchanged.
    EXPECT_EQ(TxString::IncBigNumberString(u"9223372036854775807"_qs, 1, 19), u"9223372036854775807"_qs);

    // Letters count from 1 to 26 with no zero digit: 52 is 1 * 26 + 26, hence AZ, and 702 = 26 *
    // 26 + 26 is the last two-letter title. 0 gives an empty text.
    const struct {
        int no;
        const char16_t* title;
    } columns[] = {
        {0, u""}, {1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {53, u"BA"}, {702, u"ZZ"}, {703, u"AAA"}};
    for (const auto& c : columns)
        EXPECT_EQ(TxString::FieldNoToExcelTitle(c.no), QString::fromUtf16(c.title)) << c.no;
}

TEST(StringConvert, QuantityAndFloatTexts)
{
    // Whole quantities show no decimals; others show a fixed number of them.
    EXPECT_EQ(TxString::QtyToStr2(5), u"5"_qs);
    EXPECT_EQ(TxString::QtyToStr2(5.5), u"5.50"_qs);
    EXPECT_EQ(TxString::QtyToStr2(-0.125), u"-0.13"_qs); // half away from zero
    // The nearest double lies slightly below 2.675, so rounding the binary value would give 2.67.
    // The expected text needs rounding by decimal digits.
    EXPECT_EQ(TxString::QtyToStr2(2.675), u"2.68"_qs);
    EXPECT_EQ(TxString::QtyToStr2(1e20), u"1E20"_qs);
    // A value that rounds to zero loses its minus sign but keeps its decimals, because it was not
    // whole.
    EXPECT_EQ(TxString::QtyToStr2(-0.001), u"0.00"_qs);
    EXPECT_EQ(TxString::QtyToStr3(5.5), u"5.500"_qs);
    EXPECT_EQ(TxString::QtyToStr3(0.0005), u"0.001"_qs);
    EXPECT_EQ(TxString::QtyToStr3(-3), u"-3"_qs);

    EXPECT_EQ(TxString::FloatToStr_Int_F2(12), u"12"_qs);
    EXPECT_EQ(TxString::FloatToStr_Int_F2(9.995), u"10.00"_qs);
    // Large values are written out in full here, where QtyToStr2 switches to an exponent.
    EXPECT_EQ(TxString::FloatToStr_Int_F2(1e20), u"100000000000000000000"_qs);

    // Two decimals are the minimum, not the limit; further digits are kept.
    EXPECT_EQ(TxString::FloatToStr2AndMore(1.125), u"1.125"_qs);
    EXPECT_EQ(TxString::FloatToStr2AndMore(1.5), u"1.50"_qs);
    EXPECT_EQ(TxString::FloatToStr2AndMore(0.00001), u"1E-5"_qs);
    EXPECT_EQ(TxString::FloatToStr2AndMore(0.0001234), u"0.0001234"_qs);

    // At most two decimals, with trailing zeros removed: 2.000001 rounds to 2.00 and prints as 2.
    const struct {
        double v;
        QString text;
    } f012[] = {
        {2.000001, u"2"_qs},
        {2.5, u"2.5"_qs},
        {2.25, u"2.25"_qs},
        {-7, u"-7"_qs},
        {0.1, u"0.1"_qs},
        {2.3, u"2.3"_qs},
        {1.005, u"1.01"_qs},
        {-0.000001, u"0"_qs},
    };
    for (const auto& c : f012)
        EXPECT_EQ(TxString::FloatToStr_012f(c.v), c.text) << c.v;

    EXPECT_EQ(TxString::FloatToSpace_2(3.14159, 8), u"    3.14"_qs);
    // The width is a minimum, so a longer number is not cut.
    EXPECT_EQ(TxString::FloatToSpace_2(12345.5, 3), u"12345.50"_qs);
}

TEST(StringConvert, FileSizeTexts)
{
    // A unit is left only above 1024 of it: 1024 stays in bytes and 1025 becomes 1 KB. MB is the
    // last step, so 5 * 1024 MB prints as 5120. The short form cuts 1.5 down to 1.
    const struct {
        qint64 size;
        QString text;
        QString shortText;
    } cases[] = {
        {0, u"0 B"_qs, u"0B"_qs},
        {1024, u"1024 B"_qs, u"1024B"_qs},
        {1025, u"1 KB"_qs, u"1KB"_qs},
        {1048576, u"1024 KB"_qs, u"1024KB"_qs},
        {1572864, u"1.50 MB"_qs, u"1MB"_qs},
        {5368709120, u"5120.00 MB"_qs, u"5120MB"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(TxString::FileSizeToStr(c.size), c.text);
        EXPECT_EQ(TxString::IntToFileSizeMK(c.size), c.shortText);
    }
    // The literal is an int while the table passes qint64, so another overload answers: 1.50 MB
    // here, 1MB above for the same size. Changing an argument's type changes the text.
    EXPECT_EQ(TxString::IntToFileSizeMK(1572864), u"1.50 MB"_qs);
}

TEST(StringConvert, AnsiWidthsAndFill)
{
    // A Chinese character counts as two: 2 + 2 + 1 + 1.
    EXPECT_EQ(TxString::AnsiLength(u"中文ab"_qs), 6);
    EXPECT_EQ(TxString::Length_AsAnsi(QString()), 0);

    EXPECT_EQ(TxString::StrFillBySpace_Left(u"中a"_qs, 5, u'*'), u"**中a"_qs);
    EXPECT_EQ(TxString::StrFillBySpace_Right(u"中a"_qs, 5, u' '), u"中a  "_qs);
    EXPECT_EQ(TxString::StrFillBySpace_Right(u"中文"_qs, 3), u"中文"_qs);
    // Five blanks are missing, and the odd one goes to the left.
    EXPECT_EQ(TxString::StrFillBySpace_Side(u"ab"_qs, 7, u' '), u"   ab  "_qs);
    EXPECT_EQ(TxString::StrFillBySpace_Side(u"中"_qs, 6, u'-'), u"--中--"_qs);
    EXPECT_EQ(TxString::StrFillBySpace_Side(u"abc"_qs, 2, u' '), u"abc"_qs);

    // This length counts characters, not ANSI widths: three characters remain although they are
    // five wide.
    EXPECT_EQ(TxString::StrByLength(u"中文abc"_qs, 3), u"中文a"_qs);
    EXPECT_EQ(TxString::StrByLength(u"中"_qs, 3), u"中  "_qs);
    EXPECT_EQ(TxString::StrByLength(u"abc"_qs, 0), QString());
}

TEST(StringConvert, NumbersInsideTexts)
{
    EXPECT_EQ(TxString::GetLeftAlphabets(u"ab12cd34ef"_qs), u"ab"_qs);
    EXPECT_EQ(TxString::GetLeftAlphabets(u"abc"_qs), u"abc"_qs);
    EXPECT_EQ(TxString::GetRightAlphabets(u"ab12cd34ef"_qs), u"ef"_qs);
    EXPECT_EQ(TxString::GetRightAlphabets(u"ab12"_qs), QString());

    EXPECT_EQ(TxString::GetFirstInt(u"第12箱3件"_qs), 12);
    // Only digits are collected, so the minus sign is ignored.
    EXPECT_EQ(TxString::GetFirstInt(u"-5"_qs), 5);
    EXPECT_EQ(TxString::GetFirstInt(u"none"_qs), 0);
    // More than an int can hold: the result is 0 here, and the caller's default in GetLeftInt and
    // GetRightInt.
    EXPECT_EQ(TxString::GetFirstInt(u"x99999999999"_qs), 0);
    EXPECT_EQ(TxString::GetLeftInt(u"none"_qs, -1), -1);
    EXPECT_EQ(TxString::GetLeftInt(u"a007b"_qs, -1), 7);
    EXPECT_EQ(TxString::GetRightInt(u"第12箱3件"_qs, -1), 3);
    EXPECT_EQ(TxString::GetRightInt(u"a99999999999"_qs, -1), -1);

    EXPECT_EQ(TxString::GetLeftFloat(u"重量-1.5kg"_qs, 0), -1.5);
    // The whole run "1-2" is taken and is not a number, so the default is returned instead of 1.
    EXPECT_EQ(TxString::GetLeftFloat(u"1-2"_qs, 9), 9);
    EXPECT_EQ(TxString::GetLeftFloat(u"kg"_qs, 9), 9);

    // The number must start the text after blanks and begin with a digit or a minus. A second
    // minus ends it.
    const StringConvertCase leftFloat[] = {
        {u" 12.5kg"_qs, u"12.5"_qs},
        {u"-3.2-1"_qs, u"-3.2"_qs},
        {u"kg12"_qs, QString()},
        {u".5"_qs, QString()},
    };
    for (const StringConvertCase& c : leftFloat)
        EXPECT_EQ(TxString::GetLeftFloatStr(c.input), c.expected) << c.input.toStdString();

    // Takes the first run of digits and dots without the sign, and does not check that the run is
    // a number: "a.b" yields a lone dot.
    const StringConvertCase middleFloat[] = {
        {u"约 12.5 公斤"_qs, u"12.5"_qs},
        {u"-3.2"_qs, u"3.2"_qs},
        {u"无"_qs, QString()},
        {u"a.b"_qs, u"."_qs},
    };
    for (const StringConvertCase& c : middleFloat)
        EXPECT_EQ(TxString::GetMiddleFloatStr(c.input), c.expected) << c.input.toStdString();
}

TEST(StringConvert, FullWidthHalfWidthAndCodes)
{
    // ASCII characters move up by 0xFEE0, 0x41 to 0xFF21, but the blank becomes U+3000. Line
    // breaks and Chinese stay.
    EXPECT_EQ(TxString::BanJiao2QuanJiao(u"A 1~\r\n中"_qs), u"Ａ\u3000１～\r\n中"_qs);
    EXPECT_EQ(TxString::QuanJiao2BanJiao(u"Ａ\u3000１～。中"_qs), u"A 1~。中"_qs);
    // Also turns the Chinese full stop into a dot, which QuanJiao2BanJiao leaves alone.
    EXPECT_EQ(TxString::ReplaceQuanJiao(u"Ａ。１"_qs), u"A.1"_qs);
    EXPECT_EQ(TxString::QuanJiao2BanJiao_1234567890(u"０１９Ａ"_qs), u"019Ａ"_qs);
    EXPECT_EQ(TxString::QuanJiao2BanJiao_CardCode(u"；１２？Ａ"_qs), u";12?Ａ"_qs);
    EXPECT_EQ(TxString::FormatCardCode(u" ；12？ "_qs), u";12?"_qs);
    // Removes the ; and ? marks, even inside the code, where FormatCardCode only makes them
    // half-width.
    EXPECT_EQ(TxString::TrimCardCode(u" ；１2;？3? "_qs), u"123"_qs);
    EXPECT_EQ(TxString::TrimBarCode(u" ａｂc;1？ "_qs), u"ABC1"_qs);
}

TEST(StringConvert, MobileAndPhoneNumbers)
{
    // The prefix goes only if the rest has a fitting length: after "+86-" twelve digits are
    // accepted and thirteen are not. A leading blank also keeps the text unchanged.
    const StringConvertCase del86[] = {
        {u"+8613812345678"_qs, u"13812345678"_qs},
        {u"+86-13812345678"_qs, u"13812345678"_qs},
        {u"86-13812345678"_qs, u"13812345678"_qs},
        {u"8613812345678"_qs, u"13812345678"_qs},
        {u"86138"_qs, u"86138"_qs},
        {u"+86-010123456789"_qs, u"010123456789"_qs},
        {u"+86-0101234567890"_qs, u"+86-0101234567890"_qs},
        {u" 8613812345678"_qs, u" 8613812345678"_qs},
    };
    for (const StringConvertCase& c : del86) {
        EXPECT_EQ(TxString::Del86(c.input), c.expected) << c.input.toStdString();
        EXPECT_EQ(TxString::Del86_ForMobileNo(c.input), c.expected) << c.input.toStdString();
    }
    // The phone variant has no such limit after "+86-", but it leaves a bare 86 in place.
    EXPECT_EQ(TxString::Del86_ForPhoneNo(u"+86-0101234567890"_qs), u"0101234567890"_qs);
    EXPECT_EQ(TxString::Del86_ForPhoneNo(u"8613812345678"_qs), u"8613812345678"_qs);
    // An existing 86 is removed before the new prefix is added, so it does not appear twice.
    EXPECT_EQ(TxString::Add86(u"8613812345678"_qs, u"+86 "_qs), u"+86 13812345678"_qs);

    EXPECT_TRUE(TxString::IsMobileNo(u"+86-13912345678"_qs));
    EXPECT_TRUE(TxString::IsMobileNo(u"19912345678"_qs));
    EXPECT_FALSE(TxString::IsMobileNo(u"1391234567"_qs));
    EXPECT_FALSE(TxString::IsMobileNo(u"12912345678"_qs));
    EXPECT_TRUE(TxString::IsPhsNo(u"10612345678901"_qs));
    EXPECT_FALSE(TxString::IsPhsNo(u"1061234567890"_qs));

    // Blanks are ignored here, unlike in Del86.
    EXPECT_EQ(TxString::GetMobileNoType(u" 8613812345678 "_qs), mntMobileNo);
    EXPECT_EQ(TxString::GetMobileNoType(u"106123456789012"_qs), mntPhsNo);
    EXPECT_EQ(TxString::GetMobileNoType(u"010-12345678"_qs), mntUnknow);

    EXPECT_TRUE(TxString::SameMobileNo(u"+8613812345678"_qs, u"13812345678"_qs));
    EXPECT_FALSE(TxString::SameMobileNo(u"13812345678"_qs, u"13812345679"_qs));

    // A number starting with 13 wins over one starting with 15, even if it comes later in the
    // text. Eleven digits are enough within a longer run, so the third row skips "13-" and drops
    // the final 13.
    const StringConvertCase pick[] = {
        {u"电话15912345678或13812345678"_qs, u"13812345678"_qs},
        {u"手机：15912345678"_qs, u"15912345678"_qs},
        {u"13-1381234567813"_qs, u"13812345678"_qs},
        {u"tel 1381234567"_qs, QString()},
        {QString(), QString()},
    };
    for (const StringConvertCase& c : pick)
        EXPECT_EQ(TxString::PickFirstMobileNo(c.input), c.expected) << c.input.toStdString();
}

TEST(StringConvert, DateTimeReading)
{
    // Dates without a year take the current one, so the clock is fixed at noon on 2025-06-15;
    // "3-8" then means 2025-03-08 whenever the test runs.
    dtv::SetNowOverride(dtv::EncodeDate(2025, 6, 15) + 0.5);
    const TDateTime def = -12345;
    // Day 0 is 1899-12-30. Before it the time still counts away from zero, so 06:00 on the
    // previous day is -1.25, not -0.75. Date separators may not be mixed, and a time needs at
    // least hours and minutes.
    const struct {
        QString text;
        TDateTime expected;
    } cases[] = {
        {u"2024-01-05"_qs, dtv::EncodeDate(2024, 1, 5)},
        {u"2024/1/5 12:30"_qs, dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(12, 30, 0, 0)},
        {u" 2024-01-05 08:09:10.5 "_qs, dtv::EncodeDate(2024, 1, 5) + dtv::EncodeTime(8, 9, 10, 500)},
        {u"1899-12-29 06:00"_qs, -1.25},
        {u"3-8"_qs, dtv::EncodeDate(2025, 3, 8)},
        {u"24-03-08"_qs, dtv::EncodeDate(2024, 3, 8)},
        {u"80-03-08"_qs, dtv::EncodeDate(1980, 3, 8)},
        {u"23:59:59"_qs, dtv::EncodeTime(23, 59, 59, 0)},
        {u"2024-02-30"_qs, def},
        {u"2024-01-05 24:00"_qs, def},
        {u"2024-01-05 12"_qs, def},
        {u"2024-01/05"_qs, def},
        {u"2024-01-0512:00"_qs, def},
        {u"1.5"_qs, def},
        {u"2024"_qs, def},
        {u"abc"_qs, def},
        {QString(), def},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TxString::StrToDateTimeDef(c.text, def), c.expected) << c.text.toStdString();
    // The override outlives this test, so later ones would see the fixed clock. The loop uses
    // EXPECT, not ASSERT, so a failing row cannot return before this line.
    dtv::SetNowOverride(std::nullopt);
}
