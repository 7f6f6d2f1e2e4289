/*
 * Checks the TxString helpers that split text into string lists and that filter, compare or trim
 * such lists. Helpers run on a TStringList, and the outcome is read back as a QStringList, so
 * order, letter case and empty lines all count in the comparison. Return values are checked beside
 * the content where they carry a meaning of their own, such as an index or a count. The table
 * loops use the input text as the failure label.
 */
#include "utils/text/StringList.h"
#include "utils/text/xString.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace stringlistopstest_detail {

QStringList Lines(const TStrings& list)
{
    return list.ToStringList();
}

// AddStrings appends, so the list is cleared first; that lets one test reuse a list for several
// inputs.
void Fill(TStrings& list, const QStringList& lines)
{
    list.Clear();
    list.AddStrings(lines);
}

TEST(StringListOps, DelimitToStringList)
{
    struct Case {
        const char* text;
        const char* delimiter;
        bool before;
        bool after;
        QStringList lines;
        int result;
    };
    // The two flags decide whether the text before the first delimiter and after the last one is
    // kept, but an empty piece at either end is dropped even then: ",a,,b" with both flags gives
    // "a", "", "b" and not a leading "". Empty pieces in the middle stay. The result equals the
    // number of lines when the delimiter occurs, and is 0 when it does not, even though "abc" with
    // both flags still becomes a line.
    const Case cases[] = {
        {",a,,b", ",", false, false, {"a", ""}, 2},
        {",a,,b", ",", true, true, {"a", "", "b"}, 3},
        {"x,a,", ",", false, true, {"a"}, 1},
        {"x,a,", ",", true, false, {"x", "a"}, 2},
        {"abc", ",", true, true, {"abc"}, 0},
        {"abc", ",", true, false, {}, 0},
        {"abc", "", true, true, {}, 0},
        {"", ",", true, true, {""}, 0},
        {"1 AND 2 and 3", " and ", true, true, {"1", "2", "3"}, 3},
        {"a::b:::c", "::", true, true, {"a", "b", ":c"}, 3},
    };
    for (const Case& c : cases) {
        TStringList list;
        // The stale line proves that the helper empties the list first, also in the rows that
        // expect no lines.
        list.Add(QStringLiteral("old"));
        const int n = TxString::DelimitToStringList(
            QString::fromUtf8(c.text), list, QString::fromUtf8(c.delimiter), c.before, c.after);
        EXPECT_EQ(n, c.result) << c.text;
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringListOps, BetweenStringList)
{
    struct Case {
        const char* text;
        const char* header;
        const char* footer;
        bool caseSensitive;
        bool withHeader;
        bool withFooter;
        QStringList lines;
    };
    // An item needs a header followed by a footer, so the open "[b" in "[a][b" is dropped.
    // Requested markers are added as passed in, not as found: "<B>x</b>" comes back as "<b>x</b>".
    // With case sensitivity, "<B>x</b><b>y</B>" yields nothing, because its one matching footer
    // stands before its one matching header.
    const Case cases[] = {
        {"[a][b]", "[", "]", false, false, false, {"a", "b"}},
        {"[]", "[", "]", false, false, false, {""}},
        {"[a][b", "[", "]", false, false, false, {"a"}},
        {"[a[b]", "[", "]", false, false, false, {"b"}}, // a later header restarts the item
        {"x]a]", "[", "]", false, false, false, {}}, // a footer alone adds nothing
        {"<B>x</b><b>y</B>", "<b>", "</b>", false, true, true, {"<b>x</b>", "<b>y</b>"}},
        {"<B>x</b><b>y</B>", "<b>", "</b>", true, false, false, {}},
        {"<b>x</b><B>y</b>", "<b>", "</b>", true, false, false, {"x"}},
        {"ab", "ab", "b", false, false, false, {""}}, // the footer overlaps the header's end
        {"{{k}}", "{{", "}}", false, false, true, {"k}}"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Add(QStringLiteral("old"));
        TxString::BetweenStringList(QString::fromUtf8(c.text), list, QString::fromUtf8(c.header),
            QString::fromUtf8(c.footer), c.caseSensitive, c.withHeader, c.withFooter);
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringListOps, AddingWithoutRepeats)
{
    TStringList list;
    // This helper refuses an empty string, while AddStringNoDuplicate below accepts one and stores
    // it at index 1. The latter returns the new index, or -1 for a repeat.
    EXPECT_FALSE(TxString::AddStringNoRepeat(list, QString()));
    EXPECT_TRUE(TxString::AddStringNoRepeat(list, QStringLiteral("Zhang San")));
    EXPECT_FALSE(TxString::AddStringNoRepeat(list, QStringLiteral("zhang san")));
    EXPECT_EQ(TxString::AddStringNoDuplicate(list, QStringLiteral("ZHANG SAN")), -1);
    EXPECT_EQ(TxString::AddStringNoDuplicate(list, QString()), 1);
    EXPECT_EQ(TxString::AddStringNoDuplicate(list, QString()), -1);
    // Spaces at the ends and inside are ignored on both sides of the comparison, the ideographic
    // space U+3000 included, so this text equals "Zhang San".
    EXPECT_EQ(TxString::AddStringNoDuplicate_IgnoreMidSpace(list, QStringLiteral(" zhang\u3000 SAN")), -1);
    EXPECT_EQ(TxString::AddStringNoDuplicate_IgnoreMidSpace(list, QStringLiteral("Li Si")), 2);
    EXPECT_EQ(Lines(list), QStringList({"Zhang San", "", "Li Si"}));

    EXPECT_EQ(TxString::IndexOfStrings_IgnoreMidSpace(list, QStringLiteral("LISI")), 2);
    EXPECT_EQ(TxString::IndexOfStrings_IgnoreMidSpace(list, QStringLiteral("\tzhangsan\r\n")), 0);
    EXPECT_EQ(TxString::IndexOfStrings_IgnoreMidSpace(list, QStringLiteral("Wang")), -1);
}

TEST(StringListOps, DeletingLines)
{
    TStringList list;
    // Only zero-length lines go; the line holding a single space stays.
    Fill(list, {"", "a", " ", "", "b"});
    TxString::DeleteNullStrings(list);
    EXPECT_EQ(Lines(list), QStringList({"a", " ", "b"}));

    // Both the argument and the lines are trimmed and compared without case, but as whole lines,
    // so "badly" survives.
    Fill(list, {" Bad ", "good", "bad", "badly", "BAD\t"});
    TxString::DeleteStrings(list, QStringLiteral("bad "));
    EXPECT_EQ(Lines(list), QStringList({"good", "badly"}));

    // The first spelling of a repeated line wins and the remaining lines keep their order.
    Fill(list, {"x", "a", "X", "b", "A", "x", "Ä", "ä"});
    TxString::DeleteRepeatStrings(list);
    // ASCII case only: Ä and ä stay apart.
    EXPECT_EQ(Lines(list), QStringList({"x", "a", "b", "Ä", "ä"}));

    TStringList others;
    Fill(list, {"a", "b", "a", "c"});
    Fill(others, {"A", "d", "a", "a"});
    TxString::DeleteRepeatStringsInOther(list, others);
    EXPECT_EQ(Lines(list), QStringList({"b", "c"}));
    // With one list in both roles every line finds itself, so nothing may remain.
    TxString::DeleteRepeatStringsInOther(list, list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListOps, IsSameStringsConsumesTheSecondList)
{
    struct Case {
        QStringList first;
        QStringList second;
        bool same;
        int secondLeft;
    };
    // The leftover counts fit a walk from the end of the first list that removes a match from the
    // second and stops at the first miss. In the third row "b" and the last "a" each take a match,
    // then the first "a" finds none and one "b" is left. In the fourth, "x" misses at once, so 3
    // remain. Lists of different length are rejected with nothing removed.
    const Case cases[] = {
        {{"a", "b", "c"}, {"C", "a", "B"}, true, 0},
        {{"a", "b"}, {"a", "b", "c"}, false, 3},
        {{"a", "a", "b"}, {"a", "b", "b"}, false, 1},
        {{"a", "b", "x"}, {"a", "b", "c"}, false, 3},
        {{}, {}, true, 0},
    };
    for (const Case& c : cases) {
        TStringList l1;
        TStringList l2;
        Fill(l1, c.first);
        Fill(l2, c.second);
        EXPECT_EQ(TxString::IsSameStrings(l1, l2), c.same) << c.first.join(',').toStdString();
        EXPECT_EQ(l2.Count(), c.secondLeft) << c.first.join(',').toStdString();
        EXPECT_EQ(Lines(l1), c.first);
    }
    TStringList self;
    Fill(self, {"a", "b"});
    // Removing from the second list also shrinks the first here, and the answer must still be
    // true.
    EXPECT_TRUE(TxString::IsSameStrings(self, self));
}

TEST(StringListOps, BreakStringByWidthKeepsSurrogatePairsWhole)
{
    const QString face = QString::fromUcs4(U"\U0001F600");
    struct Case {
        QString text;
        int width;
        QStringList lines;
    };
    // Width counts UTF-16 units, and the face takes two. For "a" + face + "b" at width 2, a cut
    // after two units would split the pair, so the cut moves back to leave "a" alone.
    const Case cases[] = {
        {"abcdefg", 3, {"abc", "def", "g"}},
        {"abcdef", 3, {"abc", "def"}},
        {"ab", 5, {"ab"}},
        {"", 3, {}},
        {"a" + face + "b", 2, {"a", face, "b"}},
        {"ab" + face, 3, {"ab", face}},
        {face + face, 1, {face, face}}, // a width below 2 counts as 2
        {"abc", 0, {"ab", "c"}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TStringList> list = TxString::BreakStringByWidth(c.text, c.width);
        // Stops before the dereference below; empty text must also return a list, just one without
        // lines.
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(Lines(*list), c.lines) << c.text.toStdString() << " / " << c.width;
    }
}

TEST(StringListOps, DeleteRepeatStringByDelimitAndTrimStrings)
{
    // Pieces are trimmed, empty ones dropped, and repeats are found without case: "A" repeats "a",
    // and the last "b" repeats the second piece.
    EXPECT_EQ(TxString::DeleteRepeatStringByDelimit(QStringLiteral(" a, b ,A,,c ,b"), QStringLiteral(",")),
        QStringLiteral("a,b,c"));
    EXPECT_EQ(TxString::DeleteRepeatStringByDelimit(QStringLiteral(" solo "), QStringLiteral(",")),
        QStringLiteral("solo"));
    EXPECT_EQ(TxString::DeleteRepeatStringByDelimit(QStringLiteral("1;2;1"), QStringLiteral(";")),
        QStringLiteral("1;2"));
    EXPECT_EQ(TxString::DeleteRepeatStringByDelimit(QString(), QStringLiteral(",")), QString());

    TStringList list;
    // Trimming here leaves U+3000 alone, unlike the space-ignoring helpers, and a line that
    // becomes empty is kept.
    Fill(list, {" a ", "\u3000b\t", "\r\n"});
    TxString::TrimStrings(list);
    EXPECT_EQ(Lines(list), QStringList({"a", "\u3000b", ""}));
}

} // namespace stringlistopstest_detail
