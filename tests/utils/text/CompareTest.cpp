#include "utils/text/IntegerList.h"
#include "utils/text/KestObject.h"
#include "utils/text/StringList.h"
#include "utils/text/xCompare.h"
#include "utils/text/xStr.h"

#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace comparetest_detail {

int CmpSign(int v)
{
    return (v > 0) - (v < 0);
}

// Pins the collation locale for one test and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& l)
        : FSaved(QLocale())
    {
        QLocale::setDefault(l);
    }
    ~LocaleScope() { QLocale::setDefault(FSaved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale FSaved;
};

const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kChinese(QLocale::Chinese, QLocale::China);

struct TextCase {
    const char* s1;
    const char* s2;
    int expected; // exact result; kLocale: the sign of the case-insensitive locale order
};
constexpr int kLocale = 99;

QString CmpU(const char* s)
{
    return QString::fromUtf8(s);
}

int LocaleSignIgnoringCase(const QString& a, const QString& b)
{
    // Both texts have no digits in common here, so the locale order is what
    // the natural comparers fall back to; recompute it with a plain collator.
    return CmpSign(TxCompareASC::NameCollator(Qt::CaseInsensitive).compare(a, b));
}

} // namespace comparetest_detail

using comparetest_detail::CmpSign;
using comparetest_detail::CmpU;
using comparetest_detail::kLocale;
using comparetest_detail::LocaleScope;
using comparetest_detail::TextCase;

TEST(TxCompareASCTest, NumbersCompareWithoutOverflow)
{
    constexpr int iMin = std::numeric_limits<int>::min();
    constexpr int iMax = std::numeric_limits<int>::max();
    EXPECT_EQ(TxCompareASC::CompareNumber(iMin, iMax), -1);
    EXPECT_EQ(TxCompareASC::CompareNumber(iMax, iMin), 1);
    EXPECT_EQ(TxCompareASC::CompareNumber(iMax, -1), 1);
    EXPECT_EQ(TxCompareASC::CompareNumber(3, 3), 0);
    EXPECT_EQ(TxCompareASC::CompareNumber(0u, 4294967295u), -1);
    EXPECT_EQ(TxCompareASC::CompareNumber(4294967295u, 1u), 1);
    constexpr qint64 lMin = std::numeric_limits<qint64>::min();
    constexpr qint64 lMax = std::numeric_limits<qint64>::max();
    EXPECT_EQ(TxCompareASC::CompareNumber(lMin, lMax), -1);
    EXPECT_EQ(TxCompareASC::CompareNumber(lMax, qint64(-1)), 1);
    EXPECT_EQ(TxCompareASC::CompareNumber(1.5, 2.5), -1);
    EXPECT_EQ(TxCompareASC::CompareNumber(2.5, 1.5), 1);
    EXPECT_EQ(TxCompareASC::CompareNumber(-0.0, 0.0), 0);
    EXPECT_EQ(TxCompareASC::CompareDateTime(45000.25, 45000.5), -1);
    EXPECT_EQ(TxCompareASC::CompareDateTime(45000.5, 45000.5), 0);
    EXPECT_EQ(TxCompareASC::CompareDateTime(45001.0, 45000.5), 1);
    EXPECT_EQ(TxCompareASC::LimitTo_101(iMin), -1);
    EXPECT_EQ(TxCompareASC::LimitTo_101(0), 0);
    EXPECT_EQ(TxCompareASC::LimitTo_101(12345), 1);
}

TEST(TxCompareASCTest, NotANumberSortsFirstConsistently)
{
    const double nan = std::nan("");
    EXPECT_EQ(TxCompareASC::CompareNumber(nan, 1.0), -1);
    EXPECT_EQ(TxCompareASC::CompareNumber(1.0, nan), 1);
    EXPECT_EQ(TxCompareASC::CompareNumber(nan, nan), 0);
    EXPECT_EQ(TxCompareASC::CompareDateTime(nan, 0.0), -1);
    EXPECT_EQ(TxCompareASC::CompareDateTime(0.0, nan), 1);

    std::vector<double> v = {3.0, nan, -1.0, nan, 2.0, -std::numeric_limits<double>::infinity()};
    std::sort(v.begin(), v.end(), [](double a, double b) { return TxCompareASC::CompareNumber(a, b) < 0; });
    EXPECT_TRUE(std::isnan(v[0]) && std::isnan(v[1]));
    EXPECT_EQ(v[2], -std::numeric_limits<double>::infinity());
    EXPECT_EQ(v[3], -1.0);
    EXPECT_EQ(v[5], 3.0);
}

TEST(TxCompareASCTest, BooleansAndNilOrder)
{
    EXPECT_EQ(TxCompareASC::CompareBoolean(false, false), 0);
    EXPECT_EQ(TxCompareASC::CompareBoolean(true, true), 0);
    EXPECT_EQ(TxCompareASC::CompareBoolean(true, false), 1);
    EXPECT_EQ(TxCompareASC::CompareBoolean(false, true), -1);

    TObject x;
    TObject y;
    struct Row {
        const TObject* a;
        const TObject* b;
        int toTop;
    };
    const Row rows[] = {{nullptr, &x, -1}, {&x, nullptr, 1}, {&x, &y, 0}, {nullptr, nullptr, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(TxCompareASC::CompareObject_IsNil_NilToTop(r.a, r.b), r.toTop);
        EXPECT_EQ(TxCompareASC::CompareObject_IsNil(r.a, r.b), r.toTop);
        EXPECT_EQ(TxCompareASC::CompareObject_IsNil_NilToBottom(r.a, r.b), -r.toTop);
        EXPECT_EQ(TxCompareASC::ComparePointer_NilToTop(r.a, r.b), r.toTop);
        EXPECT_EQ(TxCompareASC::ComparePointer_NilToBottom(r.a, r.b), -r.toTop);
    }
}

TEST(TxCompareASCTest, CompareTextFoldsAsciiToUpper)
{
    const TextCase rows[] = {
        {"abc", "ABD", -1},
        {"ABD", "abc", 1},
        {"Hello", "hELLO", 0},
        {"ab", "ABC", -1},
        {"", "", 0},
        {"", "a", -1},
        // Folding to upper puts "_" after the letters ("A" < "_"), not before them.
        {"_", "a", 1},
        {"a", "_", -1},
        // Only ASCII letters fold: é (CmpU+00E9) stays above É (CmpU+00C9).
        {"é", "É", 1},
        {"张三", "张三", 0},
    };
    for (const TextCase& r : rows) {
        SCOPED_TRACE(testing::Message() << r.s1 << " / " << r.s2);
        EXPECT_EQ(TxCompareASC::CompareText(CmpU(r.s1), CmpU(r.s2)), r.expected);
        EXPECT_EQ(TxCompareASC::CompareStringIngoreCase(CmpU(r.s1), CmpU(r.s2)), r.expected);
    }
}

TEST(TxCompareASCTest, CompareStrFollowsLocaleCollation)
{
    {
        LocaleScope scope(comparetest_detail::kEnglish);
        EXPECT_LT(TxCompareASC::CompareStr(CmpU("apple"), CmpU("Banana")), 0); // not code order ("B" < "a")
        EXPECT_NE(TxCompareASC::CompareStr(CmpU("a"), CmpU("A")), 0); // case-sensitive
        EXPECT_EQ(TxCompareASC::CompareStr(CmpU("same"), CmpU("same")), 0);
        EXPECT_GT(TxCompareASC::CompareStr(CmpU("b"), CmpU("a")), 0);
    }
    // Chinese in pinyin order whatever the system's locale: 安 (an) < 北 (bei)
    // < 中 (zhong), the opposite of the code points' order for 北 (U+5317)
    // and 安 (U+5B89).
    for (const QLocale& locale : {QLocale::c(), comparetest_detail::kEnglish, comparetest_detail::kChinese}) {
        LocaleScope scope(locale);
        QStringList names = {CmpU("中山"), CmpU("北京"), CmpU("安徽")};
        std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return TxCompareASC::CompareStr(a, b) < 0; });
        EXPECT_EQ(names, QStringList({CmpU("安徽"), CmpU("北京"), CmpU("中山")}))
            << locale.name().toStdString();
        EXPECT_LT(TxCompareASC::CompareS_WithNumber1(CmpU("阿里"), CmpU("李四")), 0);
        EXPECT_LT(TStrings::LocaleCompare(CmpU("王五"), CmpU("张三"), Qt::CaseInsensitive), 0);
    }
}

TEST(TxCompareASCTest, QitaEntriesGoToTheBottom)
{
    LocaleScope scope(comparetest_detail::kChinese);
    const QString qita = CmpU("其它,其他");
    // 其 (qi) sorts before 运 (yun) in the locale, yet the other-entry goes last.
    ASSERT_LT(TxCompareASC::CompareStr(CmpU("其他费用"), CmpU("运费")), 0);
    EXPECT_EQ(TxCompareASC::CompareStr_QitaToBottom(CmpU("其他费用"), CmpU("运费"), qita), 1);
    EXPECT_EQ(TxCompareASC::CompareStr_QitaToBottom(CmpU("运费"), CmpU("其它"), qita), -1);
    // Two other-entries, or two ordinary ones, keep the locale order ignoring case.
    EXPECT_LT(TxCompareASC::CompareStr_QitaToBottom(CmpU("其他A"), CmpU("其它B"), qita), 0);
    EXPECT_GT(TxCompareASC::CompareStr_QitaToBottom(CmpU("其它B"), CmpU("其他A"), qita), 0);
    EXPECT_LT(TxCompareASC::CompareStr_QitaToBottom(CmpU("北京"), CmpU("运费"), qita), 0);
    EXPECT_EQ(TxCompareASC::CompareStr_QitaToBottom(CmpU("Box"), CmpU("box"), qita), 0);
    // Prefixes match ignoring ASCII case; empty items match nothing.
    EXPECT_EQ(TxCompareASC::CompareStr_QitaToBottom(CmpU("OTHER fees"), CmpU("zz"), CmpU(",other,")), 1);
    EXPECT_LT(TxCompareASC::CompareStr_QitaToBottom(CmpU("abc"), CmpU("zz"), CmpU(",,")), 0);
    EXPECT_LT(TxCompareASC::CompareStr_QitaToBottom(CmpU("abc"), CmpU("zz"), QString()), 0);
    // Only a prefix counts, not an occurrence further in.
    EXPECT_LT(TxCompareASC::CompareStr_QitaToBottom(CmpU("费用其他"), CmpU("运费"), qita), 0);

    QStringList items = {CmpU("其他"), CmpU("运费"), CmpU("包装费"), CmpU("其它杂费")};
    std::stable_sort(items.begin(), items.end(), [&](const QString& a, const QString& b) {
        return TxCompareASC::CompareStr_QitaToBottom(a, b, qita) < 0;
    });
    EXPECT_EQ(items.mid(0, 2), QStringList({CmpU("包装费"), CmpU("运费")}));
}

TEST(TxCompareASCTest, TextsByPositionInList)
{
    TStringList list;
    list.AddStrings(QStringList({CmpU("a"), CmpU("B"), CmpU("张三")}));
    struct Row {
        const char* s1;
        const char* s2;
        bool nullToBottom;
        int expected;
    };
    const Row rows[] = {
        {"c", "a", true, 1},
        {"c", "a", false, -1},
        {"a", "c", true, -1},
        {"a", "c", false, 1},
        {"c", "d", true, 0},
        {"a", "B", true, -1},
        {"b", "A", false, 1}, // found ignoring case
        {"张三", "a", true, 1},
        {"a", "a", true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.s1 << " / " << r.s2 << " " << r.nullToBottom);
        EXPECT_EQ(
            TxCompareASC::CompareStr_ByStrings(CmpU(r.s1), CmpU(r.s2), list, r.nullToBottom), r.expected);
        EXPECT_EQ(
            TxCompareASC::CompareStr_ByStringsText(CmpU(r.s1), CmpU(r.s2), CmpU("a,B,张三"), r.nullToBottom),
            r.expected);
        if (r.nullToBottom) {
            EXPECT_EQ(TxCompareASC::CompareStr_ByPartTextOrder(CmpU(r.s1), CmpU(r.s2), CmpU("a,B,张三")),
                r.expected);
        }
    }

    // Items are not trimmed; empty items, a trailing one too, hold a place.
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(CmpU("b"), CmpU("a"), CmpU("a, b"), true), 1);
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(CmpU(" b"), CmpU("a"), CmpU("a, b"), true), 1);
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(CmpU(" b"), CmpU("x"), CmpU("a, b"), true), -1);
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(QString(), CmpU("x"), CmpU(",x"), true), -1);
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(CmpU("x"), QString(), CmpU("x,"), true), -1);
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(QString(), CmpU("x"), QString(), true), 0);
    EXPECT_EQ(TxCompareASC::CompareStr_ByStringsText(QString(), CmpU("x"), QString(), false), 0);

    TStringList ids;
    ids.AddStrings(QStringList({CmpU("15"), CmpU("5")}));
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStrings(5, 15, ids, true), 1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStrings(7, 5, ids, true), 1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStrings(7, 5, ids, false), -1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStringsText(5, 15, CmpU("15,5"), true), 1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStringsText(1, 5, CmpU("15,5"), true), 1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStringsText(1, 5, CmpU("15,5"), false), -1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByStringsText(-2, 3, CmpU("3,-2"), false), 1);
}

TEST(TxCompareASCTest, IDsByPositionInCommaText)
{
    struct Row {
        int id1;
        int id2;
        const char* ids;
        bool nullToBottom;
        int expected;
    };
    const Row rows[] = {
        // The commas keep 5 from matching inside 15.
        {5, 15, "15,5", true, 1},
        {15, 5, "15,5", true, -1},
        {5, 7, "15,7,5", true, 1},
        {5, 1, "1,15,5", true, 1},
        {1, 15, "15,5", true, 1},
        {7, 5, "15,5", true, 1},
        {7, 5, "15,5", false, -1},
        {5, 7, "15,5", true, -1},
        {5, 7, "15,5", false, 1},
        {7, 8, "15,5", true, 0},
        {5, 5, "15,5", true, 0},
        {-3, 4, "4,-3", true, 1},
        {3, 4, "4,-3", true, 1}, // 3 is absent: "-3" is another item
        {8, 9, "8,9", true, -1},
        {8, 9, "", true, 0},
        // Items are matched exactly, blanks included.
        {5, 15, "15, 5", true, 1},
        {5, 15, " 5,15", false, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.id1 << " " << r.id2 << " in " << r.ids << " " << r.nullToBottom);
        EXPECT_EQ(TxCompareASC::CompareIDs_UsingPos(r.id1, r.id2, CmpU(r.ids), r.nullToBottom), r.expected);
    }
    EXPECT_EQ(TxCompareASC::CompareIDs_UsingPos(
                  std::numeric_limits<int>::min(), 1, QStringLiteral("1,-2147483648"), true),
        1);
}

TEST(TxCompareASCTest, IDsByIntegerList)
{
    const TIntegerList list = {3, 5, 9};
    struct Row {
        int id1;
        int id2;
        bool nullToBottom;
        int expected;
    };
    const Row rows[] = {
        {0, 7, true, 1},
        {0, 7, false, 1},
        {7, 0, false, -1},
        {0, 0, true, 0},
        {5, 5, true, 0},
        {3, 9, true, -1},
        {9, 3, false, 1},
        {4, 5, true, 1},
        {4, 5, false, -1},
        {5, 4, true, -1},
        {5, 4, false, 1},
        {4, 6, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.id1 << " " << r.id2 << " " << r.nullToBottom);
        EXPECT_EQ(TxCompareASC::CompareIDs_ByIntegerList(r.id1, r.id2, list, r.nullToBottom), r.expected);
    }
    const TIntegerList withZero = {0, 3};
    EXPECT_EQ(TxCompareASC::CompareIDs_ByIntegerList(0, 3, withZero, true), 1);
    EXPECT_EQ(TxCompareASC::CompareIDs_ByIntegerList(0, 7, TIntegerList(), false), 1);
}

TEST(TxCompareASCTest, NaturalOrderByLeadingOrEmbeddedNumber)
{
    LocaleScope scope(comparetest_detail::kEnglish);
    const TextCase rows[] = {
        {"2 boxes", "10 boxes", -1},
        {"10 boxes", "2 boxes", 1},
        // Equal leading numbers decide alone: the rest is not looked at.
        {"10 apples", "10 pears", 0},
        {"Box 2", "Box 10", -1},
        {"Box 10", "Box 2", 1},
        {"Box 2", "Box 2", 0},
        // Different texts before the numbers: locale order.
        {"Box 2", "Bag 10", kLocale},
        // The text before the number must match case-sensitively.
        {"box 2", "Box 10", kLocale},
        {"-5 left", "3 right", -1},
        {"  7 kg", "12 kg", -1},
        {"1.5 kg", "1.25 kg", 1},
        {"007", "7", 0},
        {"1.2.3 a", "0 b", 0}, // unreadable reads as 0
        {"-", "0", 0},
        {"Box 0.5", "Box 0.25", 1},
        // Beyond double precision the digits still decide.
        {"12345678901234567890 a", "12345678901234567891 a", -1},
        {"SF123456789012345678", "SF123456789012345677", 1},
        // Only one text starts with a number: locale order.
        {"5", "abc", kLocale},
        {"abc", "ABC", 0},
        {"货架 9", "货架 10", -1},
        {"", "", 0},
    };
    for (const TextCase& r : rows) {
        SCOPED_TRACE(testing::Message() << r.s1 << " / " << r.s2);
        const int expected = r.expected == kLocale
            ? comparetest_detail::LocaleSignIgnoringCase(CmpU(r.s1), CmpU(r.s2))
            : r.expected;
        if (r.expected == kLocale) {
            ASSERT_NE(expected, 0);
        }
        const int got = TxCompareASC::CompareS_WithNumber1(CmpU(r.s1), CmpU(r.s2));
        EXPECT_EQ(r.expected == kLocale ? CmpSign(got) : got, expected);
        const int gotStr = TxStr::CompareS_WithNumber(CmpU(r.s1), CmpU(r.s2));
        EXPECT_EQ(r.expected == kLocale ? CmpSign(gotStr) : gotStr, expected);
    }
    // The locale fallback in these cases: "Bag" before "Box", "box 2" after "Box 10".
    EXPECT_GT(TxCompareASC::CompareS_WithNumber1(CmpU("Box 2"), CmpU("Bag 10")), 0);
    EXPECT_GT(TxCompareASC::CompareS_WithNumber1(CmpU("box 2"), CmpU("Box 10")), 0);
}

TEST(TxCompareASCTest, NaturalOrderByDifferingDigits)
{
    LocaleScope scope(comparetest_detail::kEnglish);
    const TextCase rows[] = {
        {"A9", "A10", -1},
        {"A10", "A9", 1},
        {"A1B2", "A1B10", -1},
        {"1.5", "1.25", 1},
        {"Box 2", "Box 10", -1},
        {"abc", "abd", kLocale},
        {"abc", "ABC", 0},
        {"第3页", "第12页", -1},
        // Equal values fall back to the locale order.
        {"A10", "A010", kLocale},
        {"SF123456789012345678", "SF123456789012345679", -1},
        {"", "A1", kLocale},
        {"", "", 0},
    };
    for (const TextCase& r : rows) {
        SCOPED_TRACE(testing::Message() << r.s1 << " / " << r.s2);
        const int expected = r.expected == kLocale
            ? comparetest_detail::LocaleSignIgnoringCase(CmpU(r.s1), CmpU(r.s2))
            : r.expected;
        if (r.expected == kLocale) {
            ASSERT_NE(expected, 0);
        }
        const int got = TxCompareASC::CompareS_WithNumberQuickly(CmpU(r.s1), CmpU(r.s2));
        EXPECT_EQ(r.expected == kLocale ? CmpSign(got) : got, expected);
    }
}

TEST(TxCompareASCTest, NaturalComparersSortBoxesByNumber)
{
    LocaleScope scope(comparetest_detail::kChinese);
    const QStringList expected
        = {CmpU("Box 1"), CmpU("Box 2"), CmpU("Box 9"), CmpU("Box 10"), CmpU("Box 20"), CmpU("Box 100")};
    QStringList shuffled
        = {CmpU("Box 10"), CmpU("Box 100"), CmpU("Box 2"), CmpU("Box 20"), CmpU("Box 1"), CmpU("Box 9")};

    QStringList a = shuffled;
    std::stable_sort(a.begin(), a.end(),
        [](const QString& x, const QString& y) { return TxCompareASC::CompareS_WithNumber1(x, y) < 0; });
    EXPECT_EQ(a, expected);

    QStringList b = shuffled;
    std::stable_sort(b.begin(), b.end(), [](const QString& x, const QString& y) {
        return TxCompareASC::CompareS_WithNumberQuickly(x, y) < 0;
    });
    EXPECT_EQ(b, expected);

    QStringList c = shuffled;
    std::stable_sort(c.begin(), c.end(),
        [](const QString& x, const QString& y) { return TxStr::CompareS_WithNumber(x, y) < 0; });
    EXPECT_EQ(c, expected);
}

TEST(TxCompareASCTest, LaterPairsBreakTies)
{
    LocaleScope scope(comparetest_detail::kEnglish);
    const QString a = CmpU("Shelf 2");
    const QString b = CmpU("Shelf 10");
    // The first pair decides when it can.
    EXPECT_EQ(TxCompareASC::CompareS_WithNumber2(b, a, CmpU("Box 1"), CmpU("Box 9")), 1);
    EXPECT_EQ(TxStr::CompareS_WithNumber2(b, a, CmpU("Box 1"), CmpU("Box 9")), 1);
    // Equal first pair: the second, then the third.
    EXPECT_EQ(TxCompareASC::CompareS_WithNumber2(a, a, CmpU("Box 10"), CmpU("Box 9")), 1);
    EXPECT_EQ(TxStr::CompareS_WithNumber2(a, a, CmpU("Box 10"), CmpU("Box 9")), 1);
    EXPECT_EQ(
        TxCompareASC::CompareS_WithNumber3(a, a, CmpU("Box 1"), CmpU("Box 1"), CmpU("No 3"), CmpU("No 12")),
        -1);
    EXPECT_EQ(
        TxStr::CompareS_WithNumber3(a, a, CmpU("Box 1"), CmpU("Box 1"), CmpU("No 3"), CmpU("No 12")), -1);
    EXPECT_EQ(
        TxCompareASC::CompareS_WithNumber3(a, a, CmpU("Box 1"), CmpU("Box 1"), CmpU("No 3"), CmpU("No 3")),
        0);
    EXPECT_EQ(
        TxCompareASC::CompareS_WithNumber3(a, b, CmpU("Box 9"), CmpU("Box 1"), CmpU("No 9"), CmpU("No 1")),
        -1);
}

TEST(TxStrCompareTest, IDsInIDText)
{
    EXPECT_EQ(TxStr::CompareID_InIDs(5, 5, QString()), 0);
    EXPECT_EQ(TxStr::CompareID_InIDs(5, 15, CmpU("15,5")), 1);
    EXPECT_EQ(TxStr::CompareID_InIDs(15, 5, CmpU("15,5")), -1);
    // Absent IDs go to the bottom; two absent ones are equal.
    EXPECT_EQ(TxStr::CompareID_InIDs(7, 5, CmpU("15,5")), 1);
    EXPECT_EQ(TxStr::CompareID_InIDs(5, 7, CmpU("15,5")), -1);
    EXPECT_EQ(TxStr::CompareID_InIDs(7, 8, CmpU("15,5")), 0);
}
