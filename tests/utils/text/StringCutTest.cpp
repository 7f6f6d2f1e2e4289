#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace stringcuttest_detail {

// One row: the call as written, what it returned and what it must return.
// Texts are compared as UTF-16 so a broken surrogate pair shows up.
struct TextCase {
    const char* what;
    std::u16string got;
    std::u16string want;
};

template <class T> struct ValueCase {
    const char* what;
    T got;
    T want;
};

inline void ExpectTexts(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

template <class T> void ExpectValues(const std::vector<ValueCase<T>>& cases)
{
    for (const ValueCase<T>& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

} // namespace stringcuttest_detail

#define SC_TEXT(expr, want)                                                                                  \
    {                                                                                                        \
#expr, QString(expr).toStdU16String(), QString(want).toStdU16String()                                \
    }
#define SC_VALUE(expr, want)                                                                                 \
    {                                                                                                        \
#expr, (expr), (want)                                                                                \
    }

TEST(StringCut, CopyingByPosition)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::CopyLeft(u"abc"_qs, 2), u"ab"_qs),
        SC_TEXT(TxString::CopyLeft(u"abc"_qs, 0), u""_qs),
        SC_TEXT(TxString::CopyLeft(u"abc"_qs, 9), u"abc"_qs),
        SC_TEXT(TxString::CopyLeftAndTrim(u"  ab cd "_qs, 3), u"ab"_qs),
        SC_TEXT(TxString::CopyLeft_NoRight(u"abcdef"_qs, 2), u"abcd"_qs),
        SC_TEXT(TxString::CopyRight(u"abc"_qs, 2), u"bc"_qs),
        SC_TEXT(TxString::CopyRight(u"abc"_qs, 5), u"abc"_qs),
        SC_TEXT(TxString::CopyRight(u"abc"_qs, 0), u""_qs),
        SC_TEXT(TxString::CopyRight(u"abc"_qs, INT_MIN), u""_qs),
        // A start below 1 keeps the length.
        SC_TEXT(TxString::CopyTo(u"abcdef"_qs, 0, 2), u"abc"_qs),
        SC_TEXT(TxString::CopyTo(u"abcdef"_qs, 2, 4), u"bcd"_qs),
        SC_TEXT(TxString::CopyTo(u"abcdef"_qs, 4, 2), u""_qs),
        // The length INT_MAX - INT_MIN + 1 must not wrap round to 0.
        SC_TEXT(TxString::CopyTo(u"abcdef"_qs, INT_MIN, INT_MAX), u"abcdef"_qs),
        SC_TEXT(TxString::CopyToEnd(u"abcdef"_qs, 3), u"cdef"_qs),
        SC_TEXT(TxString::CopyToEnd(u"abc"_qs, 0), u"abc"_qs),
        SC_TEXT(TxString::CopyToEnd(u"abc"_qs, 4), u""_qs),
        SC_TEXT(TxString::DeleteLeft(u"abc"_qs, 1), u"bc"_qs),
        SC_TEXT(TxString::DeleteLeft(u"abc"_qs, 0), u"abc"_qs),
        SC_TEXT(TxString::DeleteLeft(u"abc"_qs, INT_MAX), u""_qs),
        SC_TEXT(TxString::DeleteRight(u"abc"_qs, 1), u"ab"_qs),
        SC_TEXT(TxString::DeleteRight(u"abc"_qs, 5), u""_qs),
        SC_TEXT(TxString::DeleteRight(u"abc"_qs, -1), u"abc"_qs),
        SC_TEXT(TxString::DeleteRight(u"abc"_qs, INT_MIN), u"abc"_qs),
        SC_TEXT(TxString::DeleteMiddle(u"abcdef"_qs, 2, 3), u"aef"_qs),
        SC_TEXT(TxString::DeleteMiddle(u"abcdef"_qs, 0, 3), u"abcdef"_qs),
        SC_TEXT(TxString::DeleteMiddle(u"abcdef"_qs, 2, 0), u"abcdef"_qs),
        SC_TEXT(TxString::DeleteMiddle(u"abcdef"_qs, 5, INT_MAX), u"abcd"_qs),
        // U+1F600 is the pair D83D DE00: a cut after its first half drops that half.
        SC_TEXT(TxString::Copy_NoHalfChs(u"a\U0001F600b"_qs, 1, 2), u"a"_qs),
        SC_TEXT(TxString::Copy_NoHalfChs(u"a\U0001F600b"_qs, 1, 3), u"a\U0001F600"_qs),
        SC_TEXT(TxString::Copy_NoHalfChs(u"ab"_qs, 1, 5), u"ab"_qs),
    });
}

TEST(StringCut, AnsiCopiesCountGbkBytes)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::AnsiCopyLeft(u"中文"_qs, 3), u"中 "_qs),
        SC_TEXT(TxString::AnsiCopyLeft(u"中文"_qs, 4), u"中文"_qs),
        SC_TEXT(TxString::AnsiCopyLeft(u"a中"_qs, 2), u"a "_qs),
        SC_TEXT(TxString::AnsiCopyLeft(u"中文"_qs, 0), u""_qs),
        SC_TEXT(TxString::AnsiCopyToEnd(u"中文a"_qs, 3), u"文a"_qs),
        SC_TEXT(TxString::AnsiCopyToEnd(u"中文a"_qs, 5), u"a"_qs),
        SC_TEXT(TxString::AnsiCopyToEnd(u"中文a"_qs, 0), u"中文a"_qs),
        SC_TEXT(TxString::AnsiCopyToEnd(u"中文a"_qs, 6), u""_qs),
        // Starting on a trail byte: that half character becomes a blank
        // instead of pairing with the next character's lead byte.
        SC_TEXT(TxString::AnsiCopyToEnd(u"中文a"_qs, 2), u" 文a"_qs),
        SC_TEXT(TxString::AnsiCopyToEnd(u"a中文"_qs, 3), u" 文"_qs),
    });
}

TEST(StringCut, VarFormsLeaveTheRestInTheirArguments)
{
    QString s = u"abcdef"_qs;
    EXPECT_EQ(TxString::CopyLeftAndDelete(s, 2), u"ab"_qs);
    EXPECT_EQ(s, u"cdef"_qs);
    EXPECT_EQ(TxString::CopyRightAndDelete(s, 3), u"def"_qs);
    EXPECT_EQ(s, u"c"_qs);
    EXPECT_EQ(TxString::CopyRightAndDelete(s, 9), u"c"_qs);
    EXPECT_EQ(s, u""_qs);

    QString head, foot;
    EXPECT_TRUE(TxString::BreakToTwoString(u"abcd"_qs, 1, head, foot));
    EXPECT_EQ(head, u"a"_qs);
    EXPECT_EQ(foot, u"bcd"_qs);
    // The text may be passed as one of the outputs.
    QString both = u"abcd"_qs;
    EXPECT_TRUE(TxString::BreakToTwoString(both, 3, both, foot));
    EXPECT_EQ(both, u"abc"_qs);
    EXPECT_EQ(foot, u"d"_qs);

    QString s1 = u"keep1"_qs, s2 = u"keep2"_qs;
    EXPECT_FALSE(TxString::BreakToTwoString(u"abc"_qs, u"="_qs, s1, s2));
    EXPECT_FALSE(TxString::BreakToTwoString(u"abc"_qs, u""_qs, s1, s2));
    EXPECT_EQ(s1, u"keep1"_qs);
    EXPECT_EQ(s2, u"keep2"_qs);
    EXPECT_TRUE(TxString::BreakToTwoString(u"aXbxc"_qs, u"x"_qs, s1, s2));
    EXPECT_EQ(s1, u"a"_qs);
    EXPECT_EQ(s2, u"bxc"_qs);
}

TEST(StringCut, AfterAndBeforeMarkers)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::AfterString(u"abc"_qs, u""_qs), u""_qs),
        SC_TEXT(TxString::AfterString(u"abc"_qs, u"x"_qs), u""_qs),
        SC_TEXT(TxString::AfterString(u"aXbxc"_qs, u"x"_qs), u"bxc"_qs),
        SC_TEXT(TxString::AfterStringReturnS(u"abc"_qs, u""_qs), u"abc"_qs),
        SC_TEXT(TxString::AfterStringReturnS(u"ab="_qs, u"="_qs), u"ab="_qs),
        SC_TEXT(TxString::AfterStringReturnS(u"a=b"_qs, u"="_qs), u"b"_qs),
        SC_TEXT(TxString::AfterStringSingleLine(u"k=v\r\nw"_qs, u"="_qs), u"v"_qs),
        SC_TEXT(TxString::AfterStringSingleLine(u"k=v\nw"_qs, u"="_qs), u"v\nw"_qs),
        SC_TEXT(TxString::AfterStringLast(u"aXbxc"_qs, u"x"_qs), u"c"_qs),
        SC_TEXT(TxString::AfterStringLast(u"aXbXc"_qs, u"x"_qs), u"c"_qs),
        SC_TEXT(TxString::AfterStringLast(u"abc"_qs, u""_qs), u""_qs),
        SC_TEXT(TxString::BeforeString(u"=1"_qs, u"="_qs), u""_qs),
        SC_TEXT(TxString::BeforeString(u"Key=Value"_qs, u"="_qs), u"Key"_qs),
        SC_TEXT(TxString::BeforeString(u"Key=Value"_qs, u""_qs), u""_qs),
        SC_TEXT(TxString::BeforeString(u"KeyXvalue"_qs, u"x"_qs), u"Key"_qs),
        SC_TEXT(TxString::BeforeStringReturnS(u"=1"_qs, u"="_qs), u"=1"_qs),
        SC_TEXT(TxString::BeforeStringReturnS(u"abc"_qs, u"="_qs), u"abc"_qs),
        SC_TEXT(TxString::BeforeStringLast(u"a.B.c"_qs, u"b"_qs), u"a."_qs),
        SC_TEXT(TxString::BeforeStringLast(u"a.b.c"_qs, u"."_qs), u"a.b"_qs),
        SC_TEXT(TxString::BeforeStringLast(u"abc"_qs, u"."_qs), u""_qs),
        SC_TEXT(TxString::BeforeStringLastReturnS(u"abc"_qs, u"."_qs), u"abc"_qs),
        SC_TEXT(TxString::BeforeStringLastReturnS(u".abc"_qs, u"."_qs), u".abc"_qs),
        SC_TEXT(TxString::BeforeStringInclude(u"Key=Value"_qs, u"="_qs), u"Key="_qs),
        SC_TEXT(TxString::BeforeStringInclude(u"aXb"_qs, u"x"_qs), u"ax"_qs),
        SC_TEXT(TxString::BeforeStringInclude(u"ab"_qs, u"="_qs), u""_qs),
        // The comment must occur exactly; the cut is then at the first
        // occurrence ignoring case.
        SC_TEXT(TxString::BeforeComment(u"a//b"_qs, u"//"_qs), u"a"_qs),
        SC_TEXT(TxString::BeforeComment(u"aXb"_qs, u"x"_qs), u"aXb"_qs),
        SC_TEXT(TxString::BeforeComment(u"aXbx"_qs, u"x"_qs), u"a"_qs),
        SC_TEXT(TxString::DeleteComment(u"a;b"_qs, u";"_qs), u"a"_qs),
        SC_TEXT(TxString::DeleteAfter(u"a-b-c"_qs, u"-"_qs, true), u"a"_qs),
        SC_TEXT(TxString::DeleteAfter(u"aXb"_qs, u"x"_qs, false), u"ax"_qs),
        SC_TEXT(TxString::DeleteAfter(u"abc"_qs, u"-"_qs, true), u"abc"_qs),
        SC_TEXT(TxString::DeleteAfter(u"abc"_qs, u""_qs, true), u"abc"_qs),
        SC_TEXT(TxString::DeleteLeftChars(u"ABcd"_qs, u"ab"_qs), u"cd"_qs),
        SC_TEXT(TxString::DeleteLeftChars(u"abcd"_qs, u"x"_qs), u"abcd"_qs),
        SC_TEXT(TxString::DeleteRightChars(u"abCD"_qs, u"cd"_qs), u"ab"_qs),
        SC_TEXT(TxString::DeleteRightChars(u"ab"_qs, u"xab"_qs), u"ab"_qs),
        SC_TEXT(TxString::DeleteCommentString(u"a/*x*/b"_qs, u"/*"_qs, u"*/"_qs), u"ab"_qs),
        SC_TEXT(TxString::DeleteCommentString(u"a/*x"_qs, u"/*"_qs, u"*/"_qs), u"a/*x"_qs),
        // The end marker is taken wherever it first occurs, even before the begin.
        SC_TEXT(TxString::DeleteCommentString(u"a*/b/*c"_qs, u"/*"_qs, u"*/"_qs), u"a*/bb/*c"_qs),
    });
}

TEST(StringCut, BetweenMarkers)
{
    stringcuttest_detail::ExpectTexts({
        // Markers come back as passed, not as found.
        SC_TEXT(TxString::BetweenString(u"<a>x</a>"_qs, u"<A>"_qs, u"</a>"_qs, true, true), u"<A>x</a>"_qs),
        SC_TEXT(TxString::BetweenString(u"<a>x</a>"_qs, u"<A>"_qs, u"</A>"_qs, false, false), u"x"_qs),
        SC_TEXT(TxString::BetweenString(u"[1][2]"_qs, u"["_qs, u"]"_qs, false, true), u"1]"_qs),
        SC_TEXT(TxString::BetweenString(u"abc"_qs, u""_qs, u""_qs, false, false), u"abc"_qs),
        SC_TEXT(TxString::BetweenString(u"k=v;"_qs, u"="_qs, u""_qs, false, false), u"v;"_qs),
        SC_TEXT(TxString::BetweenString(u"ab;c"_qs, u""_qs, u";"_qs, false, true), u"ab;"_qs),
        SC_TEXT(TxString::BetweenString(u"[]"_qs, u"["_qs, u"]"_qs, true, true), u""_qs),
        SC_TEXT(TxString::BetweenString(u"a[b"_qs, u"["_qs, u"]"_qs, false, false), u""_qs),
        SC_TEXT(TxString::BetweenString(u"ab"_qs, u"x"_qs, u""_qs, false, false), u""_qs),
        // The footer is searched only after the header.
        SC_TEXT(TxString::BetweenString(u"x]a[b]"_qs, u"["_qs, u"]"_qs, false, false), u"b"_qs),
        SC_TEXT(TxString::BetweenStringAfter(u"h1[a] h2[b]"_qs, u"H2"_qs, u"["_qs, u"]"_qs), u"b"_qs),
        SC_TEXT(TxString::BetweenStringAfter(u"[a]"_qs, u""_qs, u"["_qs, u"]"_qs), u""_qs),
        SC_TEXT(TxString::BetweenStringAfter(u"[a]"_qs, u"h"_qs, u"["_qs, u"]"_qs), u""_qs),
    });
    stringcuttest_detail::ExpectValues<int>({
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n>42</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, -1), 42),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n> -7</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, 0), -7),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n>+7</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, 0), 7),
        SC_VALUE(TxString::BetweenString_AsInteger(
                     u"<n>-2147483648</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, 0),
            INT_MIN),
        SC_VALUE(TxString::BetweenString_AsInteger(
                     u"<n>2147483648</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, -1),
            -1),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n>7 </n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, -1), -1),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n>$1A</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, -1), -1),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n>-</n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, -1), -1),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n></n>"_qs, u"<n>"_qs, u"</n>"_qs, false, false, -1), -1),
        SC_VALUE(
            TxString::BetweenString_AsInteger(u"<n>5</n>"_qs, u"<n>"_qs, u"</n>"_qs, true, false, -1), -1),
    });
}

TEST(StringCut, TabFields)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::GetTabString(u"a|b|c"_qs, 0, u"|"_qs), u"a"_qs),
        SC_TEXT(TxString::GetTabString(u"a|b|c"_qs, 1, u"|"_qs), u"b"_qs),
        SC_TEXT(TxString::GetTabString(u"a|b|c"_qs, 2, u"|"_qs), u"c"_qs),
        SC_TEXT(TxString::GetTabString(u"a|b|c"_qs, 3, u"|"_qs), u""_qs),
        SC_TEXT(TxString::GetTabString(u"a|b|c"_qs, -1, u"|"_qs), u""_qs),
        SC_TEXT(TxString::GetTabString(u"a||c"_qs, 2, u"|"_qs), u"c"_qs),
        SC_TEXT(TxString::GetTabString(u"a<>bb<>c"_qs, 1, u"<>"_qs), u"bb"_qs),
        // Compared exactly.
        SC_TEXT(TxString::GetTabString(u"aXbxc"_qs, 1, u"x"_qs), u"c"_qs),
        SC_TEXT(TxString::GetTabStringReverse(u"a|b|c"_qs, 0, u"|"_qs), u"c"_qs),
        SC_TEXT(TxString::GetTabStringReverse(u"a|b|c"_qs, 2, u"|"_qs), u"a"_qs),
        SC_TEXT(TxString::GetTabStringReverse(u"a<>bc<>de"_qs, 1, u"<>"_qs), u"bc"_qs),
    });
}

TEST(StringCut, MatchingAndFinding)
{
    stringcuttest_detail::ExpectValues<bool>({
        SC_VALUE(TxString::MatchLeft(u"abc"_qs, u""_qs), true),
        SC_VALUE(TxString::MatchLeft(u""_qs, u""_qs), true),
        SC_VALUE(TxString::MatchLeft(u"ab"_qs, u"abc"_qs), false),
        SC_VALUE(TxString::MatchLeft(u"ABc"_qs, u"ab"_qs), true),
        SC_VALUE(TxString::MatchLeft(u"Äb"_qs, u"ä"_qs), false),
        SC_VALUE(TxString::MatchRight(u"abc"_qs, u""_qs), true),
        SC_VALUE(TxString::MatchRight(u"abC"_qs, u"bc"_qs), true),
        SC_VALUE(TxString::MatchRight(u"bc"_qs, u"abc"_qs), false),
        SC_VALUE(TxString::MatchLeftAt(u"abcd"_qs, 3, u"CD"_qs), true),
        SC_VALUE(TxString::MatchLeftAt(u"abcd"_qs, 3, u"CDE"_qs), false),
        SC_VALUE(TxString::MatchLeftAt(u"abcd"_qs, 0, u"ab"_qs), true),
        SC_VALUE(TxString::MatchLeftAt(u"abcd"_qs, 5, u""_qs), true),
        SC_VALUE(TxString::MatchLeftAt(u"abcd"_qs, 5, u"d"_qs), false),
        SC_VALUE(TxString::MatchLeftFrom(u"abcd"_qs, 2, u"B"_qs), true),
        SC_VALUE(TxString::FindString(u""_qs, u"abc"_qs, false), false),
        SC_VALUE(TxString::FindString(u"a"_qs, u""_qs, false), false),
        SC_VALUE(TxString::FindString(u"A"_qs, u"abc"_qs, true), false),
        SC_VALUE(TxString::FindString(u"A"_qs, u"abc"_qs, false), true),
        SC_VALUE(TxString::FindString(u"Ａ"_qs, u"ａ"_qs, false), false),
        SC_VALUE(TxString::FindString(u"A"_qs, u"abc"_qs, TxString::IgnoreCase::Yes), true),
        SC_VALUE(TxString::FindString(u"A"_qs, u"abc"_qs, TxString::IgnoreCase::No), false),
        SC_VALUE(TxString::FindSub(u"abc"_qs, u"B"_qs, false), true),
        SC_VALUE(TxString::FindSub(u"abc"_qs, u"B"_qs, true), false),
        SC_VALUE(TxString::InString(u"B"_qs, u"abc"_qs), true),
        SC_VALUE(TxString::IsExistString(u"abc"_qs, u"B"_qs, true), true),
        SC_VALUE(TxString::IsExistString(u"abc"_qs, u"B"_qs, false), false),
    });
}

TEST(StringCut, Positions)
{
    const TxString::TSysCharSet digits = TxString::TSysCharSet().AddRange(u'0', u'9');
    stringcuttest_detail::ExpectValues<int>({
        SC_VALUE(TxString::PosNoCase(u"B"_qs, u"abc"_qs), 2),
        SC_VALUE(TxString::PosFrom(u"b"_qs, u"abcB"_qs, 3), 4),
        SC_VALUE(TxString::PosFrom(u"B"_qs, u"abcb"_qs, 1), 2),
        SC_VALUE(TxString::PosFrom(u""_qs, u"abc"_qs, 2), 2),
        SC_VALUE(TxString::PosFrom(u"a"_qs, u"abc"_qs, 4), 0),
        SC_VALUE(TxString::PosFrom(u"x"_qs, u"abc"_qs, 1), 0),
        // A start below 1 searches from 1 rather than report a hit as 0.
        SC_VALUE(TxString::PosFrom(u"a"_qs, u"abc"_qs, 0), 1),
        SC_VALUE(TxString::PosReverse(u"ab"_qs, u"abab"_qs, true), 3),
        SC_VALUE(TxString::PosReverse(u"AB"_qs, u"abab"_qs, true), 0),
        SC_VALUE(TxString::PosReverse(u"AB"_qs, u"abab"_qs, false), 3),
        SC_VALUE(TxString::PosReverse(u"aa"_qs, u"aaa"_qs, true), 2),
        SC_VALUE(TxString::PosReverse(u""_qs, u"ab"_qs, false), 0),
        SC_VALUE(TxString::PosByCharSet(u"中a1"_qs, digits), 3),
        SC_VALUE(TxString::PosByCharSet(u"abc"_qs, digits), 0),
        SC_VALUE(TxString::PosByCharSet(u"xé"_qs, TxString::TSysCharSet {u'é'}), 2),
        // U+4E2D must not be taken for its low byte 0x2D "-", and codes above
        // U+00FF never join the set.
        SC_VALUE(TxString::PosByCharSet(u"中"_qs, TxString::TSysCharSet {u'-'}), 0),
        SC_VALUE(TxString::PosByCharSet(u"中"_qs, TxString::TSysCharSet {u'中'}), 0),
        SC_VALUE(TxString::PosByFirstUpperChar(u"abCd"_qs), 3),
        SC_VALUE(TxString::PosByFirstUpperChar(u"ａＢc"_qs), 0),
        SC_VALUE(TxString::xPos(u"文"_qs, u"中文"_qs), 3),
        SC_VALUE(TxString::xPos(u"b"_qs, u"中b"_qs), 3),
        SC_VALUE(TxString::xPos(u""_qs, u"a"_qs), 0),
        SC_VALUE(TxString::xPos(u"x"_qs, u"中文"_qs), 0),
        SC_VALUE(TxString::GetCountOfChar(u"a,b,,c"_qs, u','), 3),
        SC_VALUE(TxString::GetCountOfChars(u"aaa"_qs, u"aa"_qs), 2),
        SC_VALUE(TxString::GetCountOfChars(u"aAa"_qs, u"A"_qs), 3),
        SC_VALUE(TxString::GetCountOfChars(u"abc"_qs, u""_qs), 3),
        SC_VALUE(TxString::GetCountOfChars(u"abc"_qs, u"x"_qs), 0),
    });
}

TEST(StringCut, ListItems)
{
    stringcuttest_detail::ExpectValues<bool>({
        SC_VALUE(TxString::FindPart1(u"1"_qs, u"12,3"_qs, u","_qs), false),
        SC_VALUE(TxString::FindPart1(u"12"_qs, u"12,3"_qs, u","_qs), true),
        SC_VALUE(TxString::FindPart1(u"3"_qs, u"12,3"_qs, u","_qs), true),
        SC_VALUE(TxString::FindPart1(u"A"_qs, u"a,b"_qs, u","_qs), true),
        SC_VALUE(TxString::FindPart1(u""_qs, u"1"_qs, u","_qs), false),
        SC_VALUE(TxString::FindPart1(u"1"_qs, u""_qs, u","_qs), false),
        SC_VALUE(TxString::FindPart1(3, u"12,3"_qs, u","_qs), true),
        SC_VALUE(TxString::FindPartID(1, u"12,3"_qs, u","_qs), false),
        SC_VALUE(TxString::FindPartID(-5, u"1;-5"_qs, u";"_qs), true),
        SC_VALUE(TxString::FindPartByComma(u"2"_qs, u"1, 2"_qs), false),
        SC_VALUE(TxString::FindPartByComma(u"2"_qs, u"1，2"_qs), true),
        SC_VALUE(TxString::FindPartByComma(u" 2 "_qs, u"1,2 "_qs), true),
        SC_VALUE(TxString::FindPartByComma(u"  "_qs, u"1,2"_qs), false),
        SC_VALUE(TxString::FindPartBySemicolon(u"2"_qs, u"1；2"_qs), true),
        SC_VALUE(TxString::FindPartBySemicolon(u" 2"_qs, u"1;2"_qs), false),
        SC_VALUE(TxString::FindPartByCommaSemicolon(u"2"_qs, u"1；2"_qs), true),
        SC_VALUE(TxString::FindPartByCommaSemicolon(u"2"_qs, u"1，2"_qs), true),
        SC_VALUE(TxString::FindPartByCommaSemicolon(u"2"_qs, u"1;2"_qs), false),
        SC_VALUE(TxString::FindPart2(u"B"_qs, u"[a][b]"_qs, u"["_qs, u"]"_qs), true),
        SC_VALUE(TxString::FindPart2(u"c"_qs, u"[a][b]"_qs, u"["_qs, u"]"_qs), false),
    });
}

TEST(StringCut, Deleting)
{
    stringcuttest_detail::ExpectTexts({
        // An occurrence formed by a removal is removed too.
        SC_TEXT(TxString::DeleteChars(u"aabb"_qs, u"ab"_qs, false), u""_qs),
        SC_TEXT(TxString::DeleteChars(u"xabyab"_qs, u"ab"_qs, true), u"xy"_qs),
        SC_TEXT(TxString::DeleteChars(u"ababa"_qs, u"aba"_qs, false), u"ba"_qs),
        SC_TEXT(TxString::DeleteChars(u"aXb"_qs, u"x"_qs, false), u"aXb"_qs),
        SC_TEXT(TxString::DeleteChars(u"abc"_qs, u""_qs, false), u"abc"_qs),
        SC_TEXT(TxString::DeleteMiddleSpace(u" a b\u3000c\t"_qs), u"abc\t"_qs),
        SC_TEXT(TxString::DeleteMidSpace(u"a\u3000 b"_qs), u"ab"_qs),
        SC_TEXT(TxString::DeleteCRLF(u"a\r\nb\rc\n"_qs), u"abc"_qs),
        SC_TEXT(TxString::DeleteLastChar_IfIsNumber(u"ab1"_qs), u"ab"_qs),
        SC_TEXT(TxString::DeleteLastChar_IfIsNumber(u"ab"_qs), u"ab"_qs),
        SC_TEXT(TxString::DeleteLastChar_IfIsNumber(u"a１"_qs), u"a１"_qs),
        SC_TEXT(TxString::DeleteLastChar_IfIsNumber(u""_qs), u""_qs),
    });
}

TEST(StringCut, Replacing)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::ReplaceStringReturnString(u"aaa"_qs, u"aa"_qs, u"b"_qs, true), u"ba"_qs),
        SC_TEXT(TxString::ReplaceStringReturnString(u"aAa"_qs, u"a"_qs, u"b"_qs, true), u"bAb"_qs),
        SC_TEXT(TxString::ReplaceStringReturnString(u"aAa"_qs, u"a"_qs, u"b"_qs, false), u"bbb"_qs),
        // The inserted text is not searched again.
        SC_TEXT(TxString::ReplaceStringReturnString(u"a"_qs, u"a"_qs, u"aa"_qs, true), u"aa"_qs),
        SC_TEXT(TxString::ReplaceStringReturnString(u"abc"_qs, u"x"_qs, u"y"_qs, true), u"abc"_qs),
        SC_TEXT(TxString::ReplaceStringReturnString(u"abc"_qs, u""_qs, u"y"_qs, true), u"abc"_qs),
        SC_TEXT(TxString::ReplaceStringReturnString(u"aXa"_qs, u"x"_qs, u"x"_qs, false), u"aXa"_qs),
        // Ignoring case here goes beyond ASCII ...
        SC_TEXT(TxString::ReplaceStringReturnString(u"Äx"_qs, u"ä"_qs, u"a"_qs, false), u"ax"_qs),
        // ... but never changes lengths, so "ß" (upper-cased in full to "SS")
        // cannot shift the positions of what follows.
        SC_TEXT(TxString::ReplaceStringReturnString(u"ßa"_qs, u"A"_qs, u"b"_qs, false), u"ßb"_qs),
        SC_TEXT(TxString::ReplaceStringReturnString(u"Straße"_qs, u"SS"_qs, u"x"_qs, false), u"Straße"_qs),
        SC_TEXT(TxString::xReplaceString(u"aXa"_qs, u"x"_qs, u"y"_qs), u"aya"_qs),
        SC_TEXT(TxString::xReplaceString(u"abc"_qs, u""_qs, u"y"_qs), u"abc"_qs),
        SC_TEXT(TxString::ReplaceString(u"aXa"_qs, u"x"_qs, u"y"_qs, TxString::IgnoreCase::Yes), u"aya"_qs),
        SC_TEXT(TxString::ReplaceString(u"aXa"_qs, u"x"_qs, u"y"_qs, TxString::IgnoreCase::No), u"aXa"_qs),
        SC_TEXT(TxString::ReplaceString(u"abc"_qs, u""_qs, u"y"_qs, TxString::IgnoreCase::Yes), u"abc"_qs),
        SC_TEXT(TxString::ReplaceString_Repeat(u"a   b"_qs, u"  "_qs, u" "_qs, false), u"a b"_qs),
        SC_TEXT(TxString::ReplaceString_Repeat(u"aXxXb"_qs, u"xx"_qs, u"x"_qs, true), u"axb"_qs),
        SC_TEXT(TxString::ReplaceString_Repeat(u"aXxXb"_qs, u"xx"_qs, u"x"_qs, false), u"aXxXb"_qs),
        SC_TEXT(TxString::ReplaceString_Repeat(u"abc"_qs, u"b"_qs, u"bb"_qs, false), u"abc"_qs),
        SC_TEXT(TxString::ReplaceString_Repeat(u"abc"_qs, u"B"_qs, u"xbx"_qs, true), u"abc"_qs),
        // Not shorter yet settling: every pass that still finds one runs.
        SC_TEXT(TxString::ReplaceString_Repeat(u"aab"_qs, u"ab"_qs, u"ba"_qs, false), u"baa"_qs),
        // "aab" with "ab" -> "bbaa" would grow forever: it stops after
        // Length + 1 = 4 passes.
        SC_TEXT(TxString::ReplaceString_Repeat(u"aab"_qs, u"ab"_qs, u"bbaa"_qs, false), u"bbbbaabaaaa"_qs),
        SC_TEXT(TxString::ReplaceString_ByBeginEnd(u"a<b>c<D>e"_qs, u"<"_qs, u">"_qs, u"#"_qs, false),
            u"a#c#e"_qs),
        SC_TEXT(TxString::ReplaceString_ByBeginEnd(u"aBEGINxENDb"_qs, u"begin"_qs, u"end"_qs, u"-"_qs, true),
            u"a-b"_qs),
        SC_TEXT(TxString::ReplaceString_ByBeginEnd(u"a<bc"_qs, u"<"_qs, u">"_qs, u"#"_qs, false), u"a"_qs),
        SC_TEXT(TxString::ReplaceString_ByBeginEnd(u"a>b"_qs, u"<"_qs, u">"_qs, u"#"_qs, false), u"a>b"_qs),
        SC_TEXT(TxString::ReplaceString_ByBeginEnd(u"abc"_qs, u""_qs, u">"_qs, u"#"_qs, false), u"abc"_qs),
        SC_TEXT(TxString::ReplaceString_ByBeginEnd(u"abc"_qs, u"<"_qs, u""_qs, u"#"_qs, false), u"abc"_qs),
    });

    QString s = u"aXa"_qs;
    EXPECT_TRUE(TxString::ReplaceString(s, u"x"_qs, u"-"_qs, false));
    EXPECT_EQ(s, u"a-a"_qs);
    EXPECT_FALSE(TxString::ReplaceString(s, u"q"_qs, u"-"_qs, false));
    EXPECT_FALSE(TxString::ReplaceString(s, u"-"_qs, u"-"_qs, false));
    EXPECT_FALSE(TxString::ReplaceString(s, u""_qs, u"-"_qs, false));
    EXPECT_EQ(s, u"a-a"_qs);
}

TEST(StringCut, Trimming)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::TrimChs(u"\u3000a\u3000"_qs), u"a"_qs),
        SC_TEXT(prim::Trim(u"\u3000a\u3000"_qs), u"\u3000a\u3000"_qs),
        SC_TEXT(TxString::TrimChs(u" \u3000\uE636 a \u3000\t"_qs), u"a"_qs),
        SC_TEXT(TxString::TrimChs(u"\u3000 \u3000a"_qs), u"\u3000a"_qs),
        SC_TEXT(TxString::TrimChs_002(u"\u3000a\u3000"_qs), u"a"_qs),
        SC_TEXT(TxString::TrimChs_001(u"a\u3000"_qs), u"a\u3000"_qs),
        SC_TEXT(TxString::TrimChs_001(u" \u3000 a "_qs), u" a"_qs),
        SC_TEXT(TxString::TrimCRLF_Left(u"\r\n\r\na\r\n"_qs), u"a\r\n"_qs),
        SC_TEXT(TxString::TrimCRLF_Left(u"\n\r\na"_qs), u"\n\r\na"_qs),
        SC_TEXT(TxString::TrimCRLF_Right(u"a\r\n\r\n"_qs), u"a"_qs),
        SC_TEXT(TxString::TrimCRLF_Right(u"a\r\n\n"_qs), u"a\r\n\n"_qs),
        SC_TEXT(TxString::TrimCRLF(u"\r\na\r\n"_qs), u"a"_qs),
        SC_TEXT(TxString::TrimCRLF(u"\r\n\r\n"_qs), u""_qs),
    });
}

TEST(StringCut, JoiningAndBuilding)
{
    stringcuttest_detail::ExpectTexts({
        SC_TEXT(TxString::CatStr(u"a"_qs, u""_qs, u","_qs), u"a,"_qs),
        SC_TEXT(TxString::CatStr(u""_qs, u"b"_qs, u","_qs), u"b"_qs),
        SC_TEXT(TxString::CatStr(u"a"_qs, u"b"_qs, u","_qs), u"a,b"_qs),
        SC_TEXT(TxString::CatNoEmptyStr(u"a"_qs, u""_qs, u","_qs), u"a"_qs),
        SC_TEXT(TxString::CatNoEmptyStr(u""_qs, u"b"_qs, u","_qs), u"b"_qs),
        SC_TEXT(TxString::CatNoEmptyStr(u"a"_qs, u"b"_qs, u","_qs), u"a,b"_qs),
        SC_TEXT(TxString::CatLine(u""_qs, u""_qs), u""_qs),
        SC_TEXT(TxString::CatLine(u"a"_qs, u"b"_qs), u"a\r\nb"_qs),
        SC_TEXT(TxString::CatLine(u"a"_qs, u""_qs), u"a"_qs),
        SC_TEXT(TxString::CatLine(u""_qs, u"b"_qs), u"b"_qs),
        SC_TEXT(TxString::CatWords(u"abc"_qs, u"1x"_qs), u"abc1x"_qs),
        SC_TEXT(TxString::CatWords(u"abc"_qs, u"def"_qs), u"abc def"_qs),
        SC_TEXT(TxString::CatWords(u"中"_qs, u"文"_qs), u"中 文"_qs),
        SC_TEXT(TxString::CatWords(u"a,"_qs, u"b"_qs), u"a,b"_qs),
        SC_TEXT(TxString::CatWords(u""_qs, u"b"_qs), u"b"_qs),
        SC_TEXT(TxString::GetAbstract_MoreAtFoot(u"abcdefgh"_qs, 5, u"..."_qs), u"ab..."_qs),
        SC_TEXT(TxString::GetAbstract_MoreAtFoot(u"abcde"_qs, 5, u"..."_qs), u"abcde"_qs),
        SC_TEXT(TxString::GetAbstract_MoreAtFoot(u"a\U0001F600bcdef"_qs, 5, u"…"_qs), u"a…"_qs),
        SC_TEXT(TxString::GetAbstract_MoreAtCenter(u"abcdefghij"_qs, 5, 3, u".."_qs), u"ab..hij"_qs),
        SC_TEXT(TxString::GetAbstract_MoreAtCenter(u"abc"_qs, 2, 2, u".."_qs), u"abc"_qs),
        SC_TEXT(TxString::LeftString___(u"abcdef"_qs, 5, true, true), u"ab..."_qs),
        SC_TEXT(TxString::LeftString___(u"ab"_qs, 5, false, false), u"ab   "_qs),
        SC_TEXT(TxString::StringOfString(u"ab"_qs, 3), u"ababab"_qs),
        SC_TEXT(TxString::StringOfString(u"ab"_qs, -1), u""_qs),
        SC_TEXT(TxString::GetNullString(2), QString(2, QChar(u'\0'))),
        SC_TEXT(TxString::GetNullString(-2), u""_qs),
        SC_TEXT(TxString::GetSpaceString(3), u"   "_qs),
        SC_TEXT(TxString::GetSpaceString(-1), u""_qs),
        SC_TEXT(TxString::SpaceString(2), u"  "_qs),
        SC_TEXT(TxString::StringToReadable(u"1234567"_qs, 3, u' '), u"123 456 7"_qs),
        SC_TEXT(TxString::StringToReadable(u"123456"_qs, 3, u'-'), u"123-456"_qs),
        SC_TEXT(TxString::StringToReadable(u"123"_qs, 0, u' '), u"123"_qs),
        SC_TEXT(TxString::BreakWordByUnderline(u"FieldName"_qs), u"Field_Name"_qs),
        SC_TEXT(TxString::BreakWordByUnderline(u"fieldNameID"_qs), u"field_Name_ID"_qs),
        SC_TEXT(TxString::BreakWordByUnderline(u"a1B"_qs), u"a1B"_qs),
        SC_TEXT(TxString::ReverseString(u"abc"_qs), u"cba"_qs),
        SC_TEXT(TxString::ReverseString(u"a\U0001F600b"_qs), u"b\U0001F600a"_qs),
        SC_TEXT(TxString::SwapChar(u"abcd"_qs, 1, 2), u"bacd"_qs),
        SC_TEXT(TxString::SwapChar(u"abcd"_qs, 1, 3), u"cbad"_qs),
        SC_TEXT(TxString::SwapChar(u"abcd"_qs, 1, 4), u"abcd"_qs), // the last character stays
        SC_TEXT(TxString::SwapChar(u"abcd"_qs, 4, 2), u"abcd"_qs),
        SC_TEXT(TxString::SwapChar(u"ab"_qs, 1, 1), u"ab"_qs),
        SC_TEXT(TxString::SwapChar(u"abcd"_qs, 0, 2), u"abcd"_qs),
        SC_TEXT(TxString::SwapChar(u"abcd"_qs, 1, 5), u"abcd"_qs),
        SC_TEXT(TxString::UpperFirstChar(u"abc"_qs), u"Abc"_qs),
        SC_TEXT(TxString::UpperFirstChar(u"äbc"_qs), u"äbc"_qs),
        SC_TEXT(TxString::UpperFirstChar(u""_qs), u""_qs),
        SC_TEXT(TxString::LowerFirstChar(u"ABC"_qs), u"aBC"_qs),
        SC_TEXT(TxString::UpperFirstChar_LowerOthers(u"hELLO wORLD ÄB"_qs), u"Hello world Äb"_qs),
    });
    stringcuttest_detail::ExpectValues<QChar>({
        SC_VALUE(TxString::ToUpperChar(u'a'), QChar(u'A')),
        SC_VALUE(TxString::ToUpperChar(u'{'), QChar(u'{')),
        SC_VALUE(TxString::ToUpperChar(u'`'), QChar(u'`')),
        SC_VALUE(TxString::ToUpperChar(u'ä'), QChar(u'ä')),
        SC_VALUE(TxString::ToLowerChar(u'Z'), QChar(u'z')),
        SC_VALUE(TxString::ToLowerChar(u'['), QChar(u'[')),
        SC_VALUE(TxString::ToLowerChar(u'@'), QChar(u'@')),
    });
}

#undef SC_TEXT
#undef SC_VALUE
