/*
 * Runs filter texts through TFilterExpression::Parse, which yields either a predicate for the data
 * set or a reason for refusing the text. The predicate tests go through Kept, which applies the
 * result to three fixed records and returns the names that remain. The refusal tests call Parse
 * directly and look for a part of the reason. Like is tested by itself, without a data set.
 */
#include "data/FilterExpression.h"

#include <gtest/gtest.h>

namespace {

// Googletest creates a new fixture object for each test, so a filter set in one test can't reach
// another. The rows cover mixed case, a negative number, a null note, a quote and a percent sign,
// and the expected results below depend on those values.
class FilterExpressionTest : public ::testing::Test {
protected:
    TDataSet ds;
    void SetUp() override
    {
        // The order of the fields matters, because LoadRecords gets its values by position. A
        // failed ASSERT here ends SetUp, and the test body is then not run.
        ds.AddField(QStringLiteral("Name"), ftString, 30);
        ds.AddField(QStringLiteral("Qty"), ftInteger);
        ds.AddField(QStringLiteral("Note"), ftString, 30);
        ASSERT_TRUE(ds.Open());
        ASSERT_TRUE(ds.LoadRecords({
            {QStringLiteral("apple"), 1, QStringLiteral("it's red")},
            {QStringLiteral("Banana"), 10, QVariant()},
            {QStringLiteral("cherry"), -2, QStringLiteral("50%")},
        }));
    }
    // The names of the records the filter keeps.
    QString Kept(const QString& AText)
    {
        // Parse needs the data set to resolve field names. A refused text returns the word
        // "error", which matches no expected name list, so it can't pass for an empty result.
        TDataSetFilterPredicate p;
        QString error;
        if (!TFilterExpression::Parse(AText, ds, p, error))
            return QStringLiteral("error");
        ds.SetFilterPredicate(p);
        // With the filter on, RecordCount and ValueAt cover only the kept records.
        ds.SetFiltered(true);
        QStringList names;
        for (int i = 0; i < ds.RecordCount(); ++i)
            names << ds.ValueAt(i, ds.FindField(QStringLiteral("Name"))).toString();
        // The filter is switched off again so that the next call in the same test starts from all
        // three records.
        ds.SetFiltered(false);
        return names.join(QLatin1Char(','));
    }
};

TEST_F(FilterExpressionTest, SelectsTheRightRecords)
{
    // Field names and keywords ignore case, but text comparison doesn't, hence the Upper and Lower
    // cases. A backslash in a pattern is an ordinary character: the pattern %\% asks for a note
    // that contains a backslash, so "50%" is not kept.
    struct Case {
        const char* filter;
        const char* kept;
    } cases[] = {
        {"Qty > 1", "Banana"},
        {"qty>=1 AND qty<=10", "apple,Banana"},
        {"Qty = -2 or Name = 'apple'", "apple,cherry"},
        {"not (Qty <> 10)", "Banana"},
        {"Qty != 10", "apple,cherry"},
        {"Name like 'a%'", "apple"},
        {"Upper(Name) like '%AN%'", "Banana"},
        {"lower([Name]) like '_anana'", "Banana"},
        {"Name not like '%e%'", "Banana"},
        {"Note = 'it''s red'", "apple"},
        {"Note like '%\\%'", ""},
        {"Note like '50%'", "cherry"},
        {"Note is null", "Banana"},
        {"Note is not null and Qty < 0", "cherry"},
        {"Note <> 'x'", "apple,cherry"}, // null compares false
        {"Qty > '5'", "Banana"}, // a text literal against a number field reads as a number
        {"(Qty > 0 or Qty < -1) and not Name = 'apple'", "Banana,cherry"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kept(QString::fromUtf8(c.filter)), QString::fromUtf8(c.kept)) << c.filter;
}

TEST_F(FilterExpressionTest, BadTextsGiveAChineseReason)
{
    struct Case {
        const char* filter;
        const char* reasonPart;
    } cases[] = {
        {"Colour = 'red'", "不存在字段“Colour”"},
        {"Name = 'open", "单引号"},
        {"Qty > ", "不完整"},
        {"(Qty > 1", "缺少“)”"},
        {"Qty > 1 Qty", "多出"},
        {"Name = 'a'; drop table t", "无法识别"},
        {"Len(Name) > 1", "不支持函数"},
        {"Name is 'a'", "NULL"},
        {"   ", "条件为空"},
        {"[Name = 1", "]"},
    };
    for (const Case& c : cases) {
        TDataSetFilterPredicate p;
        QString error;
        EXPECT_FALSE(TFilterExpression::Parse(QString::fromUtf8(c.filter), ds, p, error)) << c.filter;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reasonPart)))
            << c.filter << " -> " << error.toStdString();
        // A refused text must also leave the predicate empty, so a caller can't apply half a
        // filter.
        EXPECT_FALSE(p) << c.filter;
    }
}

TEST_F(FilterExpressionTest, DeepNestingIsRefusedAndLongChainsWork)
{
    // Nesting within the limit still works; far beyond it gives a reason, not a crash.
    const auto nested = [](int ADepth, const QString& AInner, const QString& AOpen) {
        // The closing brackets are counted by ADepth, so AOpen must open exactly one bracket, as
        // "(" and "Upper(" do.
        return AOpen.repeated(ADepth) + AInner + QStringLiteral(")").repeated(ADepth);
    };
    EXPECT_EQ(Kept(nested(150, QStringLiteral("Qty > 1"), QStringLiteral("("))), QStringLiteral("Banana"));
    // Brackets, function calls and "not" each nest in their own way, so the depth limit has to
    // hold for all three.
    for (const QString& text : {nested(10000, QStringLiteral("Qty > 1"), QStringLiteral("(")),
             nested(10000, QStringLiteral("Name"), QStringLiteral("Upper(")) + QStringLiteral(" = 'APPLE'"),
             QStringLiteral("not ").repeated(10000) + QStringLiteral("Qty > 1")}) {
        TDataSetFilterPredicate p;
        QString error;
        EXPECT_FALSE(TFilterExpression::Parse(text, ds, p, error));
        EXPECT_TRUE(error.contains(QStringLiteral("嵌套过深"))) << error.toStdString();
    }

    // 100,000 terms joined by OR, and as many by AND, as flat lists.
    QStringList terms;
    // The terms run from Qty = 0 to Qty = 99999, so they hit 1 and 10 but not -2, and cherry drops
    // out.
    for (int i = 0; i < 100000; ++i)
        terms << QStringLiteral("Qty = %1").arg(i);
    EXPECT_EQ(Kept(terms.join(QStringLiteral(" or "))), QStringLiteral("apple,Banana"));
    QStringList ands;
    // The excluded values run from 2 to 100001. Only Banana's 10 lies among them, so 1 and -2
    // remain.
    for (int i = 0; i < 100000; ++i)
        ands << QStringLiteral("Qty <> %1").arg(i + 2);
    EXPECT_EQ(Kept(ands.join(QStringLiteral(" and "))), QStringLiteral("apple,cherry"));
    // AND binds tighter than OR. Read strictly from left to right, the text would demand Name =
    // 'x' of Banana as well and keep only cherry.
    EXPECT_EQ(Kept(QStringLiteral("Qty = 10 or Qty = 1 and Name = 'x' or Name = 'cherry'")),
        QStringLiteral("Banana,cherry"));
}

TEST(FilterExpressionLike, Wildcards)
{
    // A percent sign takes any run of characters, even an empty one, and an underscore takes
    // exactly one character. In "abcabd" like "%ab_" the first "ab" leaves text over, so the match
    // has to go on to the second. The Chinese case shows that an underscore counts characters, not
    // UTF-8 bytes.
    struct Case {
        const char* value;
        const char* pattern;
        bool match;
    } cases[] = {
        {"abc", "abc", true},
        {"abc", "ABC", false},
        {"abc", "a_c", true},
        {"ac", "a_c", false},
        {"abc", "%", true},
        {"", "%", true},
        {"", "_", false},
        {"a%c", "a%%c", true},
        {"abcabd", "%ab_", true},
        {"aaaaaaaaab", "%a%a%a%b", true},
        {"aaaaaaaaa", "%a%a%b", false},
        {"中文名", "%文_", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFilterExpression::Like(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.match)
            << c.value << " like " << c.pattern;
}

} // namespace
