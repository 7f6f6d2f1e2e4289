/*
 * Pins down the text helpers of TxStr and the comma-separated id lists of TxIDs by comparing their
 * results with literal expectations. Most of it is about the edges: what an empty argument, a
 * failed search or a position past the end gives back, and whether output arguments are then left
 * alone. Two rules run through many of the helpers: searches fold ASCII letters only, and the Ansi
 * functions measure text in GBK bytes, two for a Chinese character, so that printed columns line
 * up. The tests share no state and each builds its own input.
 */
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"

#include <gtest/gtest.h>

#include <climits>

TEST(NumberString, PickMiddleNumberSplitsAroundTheFirstDigitRun)
{
    struct Case {
        QString s, head, number, foot;
    };
    // Only the first run of digits is taken, so the 34 in AB12CD34EF stays in the foot. The number
    // stays text, which keeps the leading zeros of 09 and 007. Without a digit the whole text is
    // the head.
    const Case cases[] = {
        {u"PKG1-2"_qs, u"PKG"_qs, u"1"_qs, u"-2"_qs},
        {u"AB12CD34EF"_qs, u"AB"_qs, u"12"_qs, u"CD34EF"_qs},
        {u"abc"_qs, u"abc"_qs, u""_qs, u""_qs},
        {u"第09件"_qs, u"第"_qs, u"09"_qs, u"件"_qs},
        {u"007"_qs, u""_qs, u"007"_qs, u""_qs},
        {u"１2"_qs, u"１"_qs, u"2"_qs, u""_qs}, // full-width digits are not digits here
        {u""_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const Case& c : cases) {
        // The outputs start with a leftover value because the function has to overwrite all three,
        // even with an empty text. Starting them empty would hide an output that was never set.
        QString head = u"old"_qs, number = u"old"_qs, foot = u"old"_qs;
        TxStr::PickMiddleNumber_Int(c.s, head, number, foot);
        EXPECT_EQ(head, c.head) << c.s.toStdString();
        EXPECT_EQ(number, c.number) << c.s.toStdString();
        EXPECT_EQ(foot, c.foot) << c.s.toStdString();
    }
}

TEST(NumberString, GroupStrByLenCutsFromTheLeft)
{
    struct Case {
        QString s;
        int len;
        QString sep, expected;
    };
    // The last group may be shorter and no separator follows it: ten digits by 4 give 4, 4 and 2.
    // A length of 0 or less returns the text uncut; used as a step it would never advance.
    const Case cases[] = {
        {u"4567890213"_qs, 4, u" "_qs, u"4567 8902 13"_qs},
        {u"4567890213"_qs, 5, u" "_qs, u"45678 90213"_qs},
        {u"12345678"_qs, 4, u"-"_qs, u"1234-5678"_qs},
        {u"123"_qs, 4, u" "_qs, u"123"_qs},
        {u"123456"_qs, 2, u" | "_qs, u"12 | 34 | 56"_qs},
        {u""_qs, 4, u" "_qs, u""_qs},
        {u"4567"_qs, 0, u" "_qs, u"4567"_qs},
        {u"4567"_qs, -3, u" "_qs, u"4567"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxStr::GroupStr_ByLen(c.s, c.len, c.sep), c.expected) << c.s.toStdString() << "/" << c.len;
}

TEST(NumberString, InsertSpaceAfterFloatNumber)
{
    struct Case {
        QString s, expected;
    };
    // A blank goes in behind a point and exactly two digits, whatever follows, so 12.50 at the end
    // of the text gains a trailing blank. 3.5kg has just one decimal and stays as it is.
    const Case cases[] = {
        {u"12.50kg"_qs, u"12.50 kg"_qs},
        {u"3.5kg"_qs, u"3.5kg"_qs},
        {u"共1.25元"_qs, u"共1.25 元"_qs},
        {u"12.50"_qs, u"12.50 "_qs},
        {u"123.456"_qs, u"123.45 6"_qs}, // only two decimals are looked at
        {u"a.bc"_qs, u"a.bc"_qs},
        {u"1..5"_qs, u"1..5"_qs},
        {u""_qs, u""_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxStr::InsertSpaceAfterFloatNumber(c.s), c.expected) << c.s.toStdString();
}

TEST(NumberString, IsMobileNeedsElevenDigitsStartingThirteenToNineteen)
{
    EXPECT_TRUE(TxStr::IsMobile_13_14_15_16_17_18_19(u"13800000000"_qs));
    EXPECT_TRUE(TxStr::IsMobile_13_14_15_16_17_18_19(u"19900000000"_qs));
    // Each refusal breaks one condition: a second digit below 3, ten digits, twelve digits, a
    // letter at the end, a full-width digit, and no text at all.
    EXPECT_FALSE(TxStr::IsMobile_13_14_15_16_17_18_19(u"12800000000"_qs));
    EXPECT_FALSE(TxStr::IsMobile_13_14_15_16_17_18_19(u"1380000000"_qs));
    EXPECT_FALSE(TxStr::IsMobile_13_14_15_16_17_18_19(u"138000000000"_qs));
    EXPECT_FALSE(TxStr::IsMobile_13_14_15_16_17_18_19(u"1380000000x"_qs));
    EXPECT_FALSE(TxStr::IsMobile_13_14_15_16_17_18_19(u"1３800000000"_qs));
    EXPECT_FALSE(TxStr::IsMobile_13_14_15_16_17_18_19(u""_qs));
}

TEST(NumberString, CatStringKeepsTheSeparatorForAnEmptySub)
{
    // The separator depends on the first text alone: when that is empty none is written, otherwise
    // it is written even if nothing follows. Appending an empty item to "a" therefore leaves "a,".
    EXPECT_EQ(TxStr::CatString(u"a"_qs, u""_qs, u","_qs), u"a,"_qs);
    EXPECT_EQ(TxStr::CatString(u""_qs, u"b"_qs, u","_qs), u"b"_qs);
    EXPECT_EQ(TxStr::CatString(u""_qs, u""_qs, u","_qs), u""_qs);
    EXPECT_EQ(TxStr::CatString(u"a"_qs, u"b"_qs, u", "_qs), u"a, b"_qs);
    EXPECT_EQ(TxStr::CatStringN(u"a"_qs, -7, u"|"_qs), u"a|-7"_qs);
    EXPECT_EQ(TxStr::CatStringN(u""_qs, 7, u"|"_qs), u"7"_qs);
}

TEST(NumberString, PathsJoinWithOneSeparator)
{
    struct Case {
        QString dir, file, expected;
    };
    // One separator is left at the joint whether neither, one or both sides bring their own. A
    // directory written with backslashes gets a backslash; the others here get a slash. An empty
    // file name still leaves the directory with its separator.
    const Case cases[] = {
        {u"C:\\a"_qs, u"\\b.txt"_qs, u"C:\\a\\b.txt"_qs},
        {u"C:\\a\\"_qs, u"b.txt"_qs, u"C:\\a\\b.txt"_qs},
        {u"C:\\a\\"_qs, u"\\b.txt"_qs, u"C:\\a\\b.txt"_qs},
        {u"/home/u"_qs, u"b.txt"_qs, u"/home/u/b.txt"_qs},
        {u"/home/u/"_qs, u"/b.txt"_qs, u"/home/u/b.txt"_qs},
        {u"Log"_qs, u"x.log"_qs, u"Log/x.log"_qs},
        {u"/tmp"_qs, u""_qs, u"/tmp/"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxStr::CatStr_AsDir(c.dir, c.file), c.expected) << c.dir.toStdString();
        EXPECT_EQ(TxStr::CatDir(c.dir, c.file), c.expected) << c.dir.toStdString();
    }
}

TEST(NumberString, ExtractDirWithAndWithoutSlant)
{
    struct Case {
        QString path, withSlant, noSlant;
    };
    // The drive colon ends a directory as a separator does, so C:a.txt gives C: in both forms.
    // Roots keep their separator even in the short form, because C: without it means the current
    // directory on that drive and not its root.
    const Case cases[] = {
        {u"C:\\dir\\a.txt"_qs, u"C:\\dir\\"_qs, u"C:\\dir"_qs},
        {u"/home/u/a.txt"_qs, u"/home/u/"_qs, u"/home/u"_qs},
        {u"C:\\a.txt"_qs, u"C:\\"_qs, u"C:\\"_qs}, // a root keeps its separator
        {u"/a.txt"_qs, u"/"_qs, u"/"_qs},
        {u"C:a.txt"_qs, u"C:"_qs, u"C:"_qs},
        {u"a.txt"_qs, u""_qs, u""_qs},
        {u"dir/"_qs, u"dir/"_qs, u"dir"_qs},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxStr::ExtractDir_WithSlant(c.path), c.withSlant) << c.path.toStdString();
        EXPECT_EQ(TxStr::ExtractDir_NoSlant(c.path), c.noSlant) << c.path.toStdString();
    }
}

TEST(NumberString, BreakStringByMiddleAndBeforeString)
{
    QString s1 = u"x"_qs, s2 = u"y"_qs;
    // The search ignores case and stops at the first hit, so the second Key stays in the
    // right-hand part.
    EXPECT_TRUE(TxStr::BreakStringByMiddle(u"NameKEYvalueKeyz"_qs, u"key"_qs, s1, s2));
    EXPECT_EQ(s1, u"Name"_qs);
    EXPECT_EQ(s2, u"valueKeyz"_qs);
    // The markers are set again because the successful call overwrote them. After a failed search,
    // or one for an empty text, both outputs must still hold what the caller had put in.
    s1 = u"x"_qs;
    s2 = u"y"_qs;
    EXPECT_FALSE(TxStr::BreakStringByMiddle(u"abc"_qs, u"z"_qs, s1, s2));
    EXPECT_FALSE(TxStr::BreakStringByMiddle(u"abc"_qs, u""_qs, s1, s2));
    EXPECT_EQ(s1, u"x"_qs);
    EXPECT_EQ(s2, u"y"_qs);

    EXPECT_EQ(TxStr::BeforeString(u"12件X"_qs, u"x"_qs), u"12件"_qs);
    EXPECT_EQ(TxStr::BeforeString(u"abc"_qs, u"z"_qs), QString());
    EXPECT_EQ(TxStr::BeforeString(u"abc"_qs, u""_qs), QString());
    EXPECT_EQ(TxStr::BeforeString_ToInt(u"12kg"_qs, u"KG"_qs, -1), 12);
    EXPECT_EQ(TxStr::BeforeString_ToInt(u"12 kg"_qs, u"kg"_qs, -1), -1); // trailing blank: no integer
    // The default also comes back when the marker is missing, although 12 would be a number by
    // itself.
    EXPECT_EQ(TxStr::BeforeString_ToInt(u"12"_qs, u"kg"_qs, -1), -1);
}

TEST(NumberString, SubStringTestsIgnoreAsciiCaseOnly)
{
    EXPECT_TRUE(TxStr::IsExistSubString(u"Hello"_qs, u"ELL"_qs));
    EXPECT_FALSE(TxStr::IsExistSubString(u"Hello"_qs, u""_qs));
    EXPECT_FALSE(TxStr::IsExistSubString(u"ａ"_qs, u"Ａ"_qs));
    // Every text in the list has to occur, in any order. The empty list gives false, not the true
    // that a plain "all of them" loop would end with.
    EXPECT_TRUE(TxStr::IsExistSubStrings(u"顺丰速运 SF"_qs, {u"sf"_qs, u"顺丰"_qs}));
    EXPECT_FALSE(TxStr::IsExistSubStrings(u"顺丰速运 SF"_qs, {u"sf"_qs, u"圆通"_qs}));
    EXPECT_FALSE(TxStr::IsExistSubStrings(u"abc"_qs, {}));
}

TEST(NumberString, IsMatchOneAgainstCommaItems)
{
    EXPECT_TRUE(TxStr::IsMatchOne_All(u"SF"_qs, u"yd,sf,zto"_qs));
    EXPECT_FALSE(TxStr::IsMatchOne_All(u"SF"_qs, u"yd, sf"_qs)); // items are not trimmed
    EXPECT_FALSE(TxStr::IsMatchOne_All(u""_qs, u"a,,b"_qs)); // empty items are dropped
    EXPECT_FALSE(TxStr::IsMatchOne_All(u"a"_qs, u""_qs));

    EXPECT_TRUE(TxStr::IsMatchOne_Left(u"SF1234"_qs, u"yt,sf"_qs));
    // The item must be a prefix of the text and not the other way round, so S does not match sf.
    EXPECT_FALSE(TxStr::IsMatchOne_Left(u"S"_qs, u"sf"_qs));
    // Empty items have to be dropped here, since every text starts with an empty one and any input
    // would match.
    EXPECT_FALSE(TxStr::IsMatchOne_Left(u"abc"_qs, u",,"_qs));
    EXPECT_TRUE(TxStr::IsMatchOne_Right(u"photo.JPG"_qs, u".png,.jpg"_qs));
    EXPECT_FALSE(TxStr::IsMatchOne_Right(u"photo.gif"_qs, u".png,.jpg"_qs));
    EXPECT_FALSE(TxStr::IsMatchOne_Right(u"photo.gif"_qs, u""_qs));
}

TEST(NumberString, ValueByNameAndByHead)
{
    // The line ends are mixed on purpose, CRLF and bare LF, and both have to split the text. The
    // last line has a second "=", which belongs to the value because the name ends at the first
    // one.
    const QString text = u"Name=张三\r\nPHONE=138\nNote\r  Head: 北京 \r\nx=1=2"_qs;
    EXPECT_EQ(TxStr::ValueByName(text, u"phone"_qs), u"138"_qs);
    EXPECT_EQ(TxStr::ValueByName(text, u"name"_qs), u"张三"_qs);
    EXPECT_EQ(TxStr::ValueByName(text, u"x"_qs), u"1=2"_qs);
    EXPECT_EQ(TxStr::ValueByName(text, u"Note"_qs), QString()); // a line without "=" has no name
    EXPECT_EQ(TxStr::ValueByName(text, u"missing"_qs), QString());

    EXPECT_EQ(TxStr::ValueByHead(text, u"head:"_qs), u" 北京"_qs); // the line is trimmed, the rest not
    EXPECT_EQ(TxStr::ValueByHead(text, u"Na"_qs), u"me=张三"_qs);
    EXPECT_EQ(TxStr::ValueByHead(text, u"zz"_qs), QString());
    // An empty head is refused; taken literally it would match the first line and return all of
    // it.
    EXPECT_EQ(TxStr::ValueByHead(text, u""_qs), QString());
}

TEST(NumberString, ReplaceStringReturnS)
{
    struct Case {
        QString s, oldText, newText;
        bool caseSensitive;
        QString expected;
    };
    // Matches are taken from the left and do not overlap: in aaa the first two letters become b
    // and the third stays, which gives ba.
    const Case cases[] = {
        {u"aaa"_qs, u"aa"_qs, u"b"_qs, true, u"ba"_qs}, {u"AbcABC"_qs, u"abc"_qs, u"x"_qs, false, u"xx"_qs},
        {u"AbcABC"_qs, u"abc"_qs, u"x"_qs, true, u"AbcABC"_qs},
        {u"a-b"_qs, u"-"_qs, u"--"_qs, true, u"a--b"_qs}, // the new text is not searched again
        {u"abc"_qs, u""_qs, u"x"_qs, false, u"abc"_qs},
        {u"ÄÖ ä"_qs, u"ä"_qs, u"a"_qs, false, u"ÄÖ a"_qs}, // only ASCII letters fold
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxStr::ReplaceStringReturnS(c.s, c.oldText, c.newText, c.caseSensitive), c.expected)
            << c.s.toStdString();
}

TEST(NumberString, ReplaceStringByNameValuesWorksLineByLine)
{
    // The lines are applied in order, each to the result so far. {name}/{Name}:{TEL} first becomes
    // 张三/张三:{TEL}, then 李三/李三:{TEL}, and the empty value finally removes {TEL}. With the first and
    // third lines swapped, 张 would survive. A line without "=" is skipped.
    TStringList nv;
    nv.Add(u"{NAME}=张三"_qs);
    nv.Add(u"plain line"_qs);
    nv.Add(u"张=李"_qs); // works on the result of the line before
    nv.Add(u"{tel}="_qs); // an empty value removes the name
    nv.Add(u"=x"_qs); // an empty name replaces nothing
    EXPECT_EQ(TxStr::ReplaceString_ByNameValues(u"{name}/{Name}:{TEL}"_qs, nv), u"李三/李三:"_qs);
    TStringList none;
    EXPECT_EQ(TxStr::ReplaceString_ByNameValues(u"{name}"_qs, none), u"{name}"_qs);
}

TEST(NumberString, ReplaceStringFromOverwrites)
{
    // Positions count from 1. Position 3 keeps ab, XY covers cd, and ef remains. New text that
    // runs over the end makes the result longer.
    EXPECT_EQ(TxStr::ReplaceStringFrom(u"abcdef"_qs, 3, u"XY"_qs), u"abXYef"_qs);
    EXPECT_EQ(TxStr::ReplaceStringFrom(u"abcdef"_qs, 5, u"XYZ"_qs), u"abcdXYZ"_qs);
    EXPECT_EQ(TxStr::ReplaceStringFrom(u"abcdef"_qs, 1, u""_qs), u"abcdef"_qs);
    // A position past the end appends directly, without filling the gap with blanks.
    EXPECT_EQ(TxStr::ReplaceStringFrom(u"abcdef"_qs, 9, u"X"_qs), u"abcdefX"_qs);
    EXPECT_EQ(TxStr::ReplaceStringFrom(u""_qs, 1, u"X"_qs), u"X"_qs);
    // The largest int checks that adding the length of the new text to the position does not
    // overflow.
    EXPECT_EQ(TxStr::ReplaceStringFrom(u"abc"_qs, INT_MAX, u"X"_qs), u"abcX"_qs);
}

TEST(NumberString, InsertStrBeforeSubKeepsTheFoundText)
{
    QString s = u"a<b>c<B>"_qs;
    // Each hit gets the insertion, whatever its case, and keeps its own spelling: <B> does not
    // turn into <b>.
    EXPECT_TRUE(TxStr::InsertStrBeforeSub(s, u"<b>"_qs, u"|"_qs));
    EXPECT_EQ(s, u"a|<b>c|<B>"_qs);
    s = u"abc"_qs;
    // False means that nothing was found, and then the text passed by reference is unchanged. An
    // empty search text counts as not found.
    EXPECT_FALSE(TxStr::InsertStrBeforeSub(s, u"x"_qs, u"|"_qs));
    EXPECT_FALSE(TxStr::InsertStrBeforeSub(s, u""_qs, u"|"_qs));
    EXPECT_EQ(s, u"abc"_qs);
    // This form returns the new text and gives no sign of whether anything was found; without a
    // hit the input comes back.
    EXPECT_EQ(TxStr::InsertStrBeforeSub_ReturnS(u"收件人：收件人"_qs, u"收件人"_qs, u"\r\n"_qs),
        u"\r\n收件人：\r\n收件人"_qs);
    EXPECT_EQ(TxStr::InsertStrBeforeSub_ReturnS(u"abc"_qs, u"x"_qs, u"|"_qs), u"abc"_qs);
}

TEST(NumberString, InsertCharsBetweenTwoChars)
{
    EXPECT_EQ(TxStr::InsertCharsBetweenTwoChars(u"abc"_qs, u"-"_qs), u"a-b-c"_qs);
    EXPECT_EQ(TxStr::InsertCharsBetweenTwoChars(u"a"_qs, u"-"_qs), u"a"_qs);
    EXPECT_EQ(TxStr::InsertCharsBetweenTwoChars(u""_qs, u"-"_qs), u""_qs);
    EXPECT_EQ(TxStr::InsertCharsBetweenTwoChars(u"张三"_qs, u" "_qs), u"张 三"_qs);
    // A character outside the BMP is not torn apart.
    EXPECT_EQ(TxStr::InsertCharsBetweenTwoChars(u"a😀b"_qs, u"-"_qs), u"a-😀-b"_qs);
}

TEST(NumberString, DeletingAndLineBreakReplacements)
{
    // The ideographic space U+3000 is removed along with the ordinary blanks, also inside the
    // text.
    EXPECT_EQ(TxStr::DeleteChars_Space(u" 1 3\u30008 "_qs), u"138"_qs);
    EXPECT_EQ(TxStr::DeleteChars_MidCross(u"010-1234-5678"_qs), u"01012345678"_qs);
    const QString twoLines = u"a\r\nb\nc"_qs;
    // Only the CR LF pair is replaced and the bare LF stays. The replacement is the visible text
    // #13#10, which the next check turns back into a real line break. That round trip needs a text
    // that does not already contain #13#10.
    EXPECT_EQ(TxStr::Replace1310_ToSingleLine(twoLines), u"a#13#10b\nc"_qs);
    EXPECT_EQ(TxStr::Replace1310_ToRealText(TxStr::Replace1310_ToSingleLine(twoLines)), twoLines);
    EXPECT_EQ(TxStr::Replace1310_ToSpace(twoLines), u"a b\nc"_qs);
    EXPECT_EQ(TxStr::Replace1310_ToNone(twoLines), u"ab\nc"_qs);
}

TEST(NumberString, DeleteEveryLinesComment)
{
    // Each remaining line ends in CRLF, the last one too, whatever line ends came in. Lines left
    // empty are dropped, both the pure comment and the line that was blank before. A line left
    // with blanks only is not empty and stays, as the rem z line below shows.
    EXPECT_EQ(TxStr::DeleteEveryLinesComment(u"a // x\r\n// y\r\n\r\nb"_qs, u"//"_qs), u"a \r\nb\r\n"_qs);
    EXPECT_EQ(
        TxStr::DeleteEveryLinesComment(u"Rem x\nkeep rem y\n  rem z"_qs, u"REM"_qs), u"keep \r\n  \r\n"_qs);
    // An empty comment marker returns an empty text, not the input unchanged.
    EXPECT_EQ(TxStr::DeleteEveryLinesComment(u"a\r\nb"_qs, u""_qs), QString());
    EXPECT_EQ(TxStr::DeleteEveryLinesComment(u""_qs, u"//"_qs), QString());
}

TEST(NumberString, LineCount)
{
    struct Case {
        QString s;
        int lines;
    };
    // A line break ends a line and does not open a new one, so "a" counts 1 with or without a CRLF
    // behind it. CR, LF and CRLF each count as one break. The empty text has no line, and so it is
    // not a single line either.
    const Case cases[] = {
        {u""_qs, 0},
        {u"a"_qs, 1},
        {u"a\r\n"_qs, 1},
        {u"a\r\nb"_qs, 2},
        {u"a\n\nb"_qs, 3},
        {u"\r\n"_qs, 1},
        {u"a\rb\r"_qs, 2},
        {u"a\r\n\r\n"_qs, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxStr::GetLineCount(c.s), c.lines) << c.s.toStdString();
        EXPECT_EQ(TxStr::IsSingleLine(c.s), c.lines == 1) << c.s.toStdString();
    }
}

TEST(NumberString, TrimsAndBooleanTexts)
{
    EXPECT_EQ(TxStr::TrimWhiteChars(u"\t a b\r\n"_qs), u"a b"_qs);
    EXPECT_EQ(TxStr::TrimWhiteChars(u"\u3000a\u3000"_qs), u"\u3000a\u3000"_qs);
    // The literal keeps its length, so the zero character and the cd behind it do reach the
    // function. It cuts at the zero first and trims afterwards, which also removes the blank
    // before the zero.
    EXPECT_EQ(TxStr::TrimPChar(QString(u" ab \0cd"_qs)), u"ab"_qs);
    EXPECT_EQ(TxStr::TrimPChar(u" ab "_qs), u"ab"_qs);

    EXPECT_EQ(TxStr::GetStrByBoolean(true, u"是"_qs, u"否"_qs), u"是"_qs);
    EXPECT_EQ(TxStr::GetStrByBoolean(false, u"是"_qs, u"否"_qs), u"否"_qs);
    const QString yes = TxStr::GetStrByBoolean_Gou(true, u"已打印"_qs, u"未打印"_qs);
    const QString no = TxStr::GetStrByBoolean_Gou(false, u"已打印"_qs, u"未打印"_qs);
    EXPECT_EQ(yes, u"√ 已打印"_qs);
    // Three blanks stand in for the check mark and its blank, because the mark takes two bytes in
    // GBK. Both texts then measure 3 + 6 = 9.
    EXPECT_EQ(no, u"   未打印"_qs);
    EXPECT_EQ(TxStr::AnsiLength(yes), TxStr::AnsiLength(no)); // they line up in print
}

TEST(NumberString, AnsiCopyLeftCountsGbkBytes)
{
    struct Case {
        QString s;
        int count;
        QString expected;
    };
    // When the cut falls inside a two-byte character, the byte left over is filled with a blank,
    // so the result keeps the width asked for. For 中文 cut at 3, 中 takes 2 and the blank 1. A count
    // of 0 or less gives an empty text.
    const Case cases[] = {
        {u"中文"_qs, 3, u"中 "_qs}, // half a character becomes a blank
        {u"中文"_qs, 4, u"中文"_qs}, {u"中文"_qs, 2, u"中"_qs}, {u"a中文"_qs, 2, u"a "_qs},
        {u"a中文b"_qs, 5, u"a中文"_qs}, {u"abc"_qs, 0, u""_qs}, {u"abc"_qs, -1, u""_qs},
        {u"😀中"_qs, 2, u"😀 "_qs}, // a character GBK lacks counts 1 and comes back intact
    };
    for (const Case& c : cases) {
        const QString r = TxStr::AnsiCopyLeft(c.s, c.count);
        EXPECT_EQ(r, c.expected) << c.s.toStdString() << "/" << c.count;
        // For a negative count the result is empty with length 0, which is more than the count, so
        // the comparison makes sense only from 0 upwards.
        if (c.count >= 0) {
            EXPECT_LE(TxStr::AnsiLength(r), c.count);
        }
    }
    EXPECT_EQ(TxStr::AnsiLength(u"中文a"_qs), 5);
}

TEST(NumberString, AnsiCopyLeftAddMoreStaysWithinTheWidth)
{
    // The mark is paid for out of the width: 9 less 3 for the dots leaves 6 bytes, which is three
    // characters. At 5 with two dots, 3 bytes are left, and they hold 中 and a filling blank.
    EXPECT_EQ(TxStr::AnsiCopyLeft_AddMore(u"收件人地址很长"_qs, 9, u"..."_qs), u"收件人..."_qs);
    EXPECT_EQ(TxStr::AnsiCopyLeft_AddMore(u"中文字"_qs, 5, u".."_qs), u"中 .."_qs);
    // A text that fits exactly is returned without the mark.
    EXPECT_EQ(TxStr::AnsiCopyLeft_AddMore(u"abc"_qs, 3, u"..."_qs), u"abc"_qs);
    // When the width is smaller than the mark, the mark alone comes back uncut. With INT_MIN
    // below, subtracting the mark's length must not wrap round to a large positive width.
    EXPECT_EQ(TxStr::AnsiCopyLeft_AddMore(u"abcd"_qs, 2, u"..."_qs), u"..."_qs);
    EXPECT_EQ(TxStr::AnsiCopyLeft_AddMore(u"abcd"_qs, INT_MIN, u"..."_qs), u"..."_qs);
}

TEST(NumberString, HalfCharacterCleanUp)
{
    // A lone high surrogate is half a character and is dropped, while the complete pair in the
    // next check stays.
    EXPECT_EQ(TxStr::TryDeleteLastHalfChs(u"a"_qs + QChar(0xD83D)), u"a"_qs);
    EXPECT_EQ(TxStr::TryDeleteLastHalfChs(u"a😀"_qs), u"a😀"_qs);
    EXPECT_EQ(TxStr::TryDeleteLastHalfChs(u""_qs), u""_qs);
    // The last byte of 文 (C4) lies in the lead range but is a trail byte.
    EXPECT_EQ(TxStr::TryDeleteLastHalfChsAndAdd1Space(u" 中文 "_qs), u"中文"_qs);
    // Outer blanks and tabs are trimmed away, and no blank is added behind a text whose last
    // character is whole.
    EXPECT_EQ(TxStr::TryDeleteLastHalfChsAndAdd1Space(u"ab\t"_qs), u"ab"_qs);
}

TEST(NumberString, AnsiFormatCountsWidthsInBytes)
{
    struct Case {
        QString format;
        QVariantList args;
        QString expected;
    };
    // Widths and precisions of %s count GBK bytes: 中文 fills 4 of the 6 in %-6s, leaving two
    // blanks. Without a precision, %f and %n print two decimals and %e fifteen digits; in %.3e the
    // 3 counts all digits, not decimals. An index such as %0: also moves the running position, so
    // the plain %s after it takes argument 1. A star takes its number from the arguments ahead of
    // the value. An oversized width is capped, here to 65535 blanks and one digit.
    const Case cases[] = {
        {u"%-6s|"_qs, {u"中文"_qs}, u"中文  |"_qs},
        {u"%6s|"_qs, {u"中"_qs}, u"    中|"_qs},
        {u"%-4s%4s"_qs, {u"ab"_qs, u"中"_qs}, u"ab    中"_qs},
        {u"%.3s|"_qs, {u"中文"_qs}, u"中 |"_qs},
        {u"%s"_qs, {prim::ToAnsi(u"中"_qs)}, u"中"_qs},
        {u"%5d|%-5d|"_qs, {42, -42}, u"   42|-42  |"_qs},
        {u"%.3d"_qs, {-5}, u"-005"_qs},
        {u"%d"_qs, {qint64(-9000000000)}, u"-9000000000"_qs},
        {u"%x %.4x"_qs, {255, 10}, u"FF 000A"_qs},
        {u"%x"_qs, {-1}, u"FFFFFFFF"_qs},
        {u"%u"_qs, {-1}, u"4294967295"_qs},
        {u"%f"_qs, {1.0}, u"1.00"_qs},
        {u"%.2f %.2f %.2f"_qs, {0.125, 0.375, -0.125}, u"0.13 0.38 -0.13"_qs}, // half away from zero
        {u"%.2f"_qs, {1.005}, u"1.00"_qs}, // 1.005 is stored just below the half
        {u"%.0f %.0f %.1f"_qs, {0.5, -2.5, 0.04}, u"1 -3 0.0"_qs},
        {u"%8.2f|"_qs, {3.14159}, u"    3.14|"_qs},
        {u"%n"_qs, {1234567.891}, u"1,234,567.89"_qs},
        {u"%.0n"_qs, {-999.5}, u"-1,000"_qs},
        {u"%e"_qs, {1234.5}, u"1.23450000000000E+003"_qs},
        {u"%.3e"_qs, {-0.00012345}, u"-1.23E-004"_qs},
        {u"%g %g %g"_qs, {0.5, 100.0, 1e-6}, u"0.5 100 1E-006"_qs},
        {u"%f"_qs, {7}, u"7.00"_qs},
        {u"100%%"_qs, {}, u"100%"_qs},
        {u"%1:s %0:s %s"_qs, {u"a"_qs, u"b"_qs}, u"b a b"_qs},
        {u"[%*d]"_qs, {4, 7}, u"[   7]"_qs},
        {u"[%-*.*s]"_qs, {5, 3, u"中文字"_qs}, u"[中   ]"_qs},
        // Malformed, unsupported or unfitting specifiers stay as written.
        {u"%d|%s"_qs, {}, u"%d|%s"_qs},
        {u"%d"_qs, {u"x"_qs}, u"%d"_qs},
        {u"%d"_qs, {1.5}, u"%d"_qs},
        {u"%s"_qs, {1}, u"%s"_qs},
        {u"%q"_qs, {1}, u"%q"_qs},
        {u"%5"_qs, {1}, u"%5"_qs},
        {u"%99999999999d"_qs, {1}, QString((1 << 16) - 1, QLatin1Char(' ')) + u"1"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxStr::AnsiFormat_ToWideString(c.format, c.args), c.expected) << c.format.toStdString();
}

TEST(NumberString, AnsiFormatGivesGbkBytes)
{
    // The format may be a QString, GBK bytes or a plain literal, and all three must give the same
    // bytes. 中 fills two of the four places, so two blanks follow it.
    const QByteArray expected = prim::ToAnsi(u"中  |1"_qs);
    EXPECT_EQ(TxStr::AnsiFormat(u"%-4s|%d"_qs, {u"中"_qs, 1}), expected);
    EXPECT_EQ(TxStr::AnsiFormat(prim::ToAnsi(u"%-4s|%d"_qs), {u"中"_qs, 1}), expected);
    EXPECT_EQ(TxStr::AnsiFormat("%-4s|%d", {u"中"_qs, 1}), expected);
    EXPECT_EQ(TxStr::AnsiFormat_ToWideString(prim::ToAnsi(u"名称:%s"_qs), {u"苹果"_qs}), u"名称:苹果"_qs);
    EXPECT_EQ(TxStr::AnsiFormat_ToWideString("%s!", {u"好"_qs}), u"好!"_qs);
    // The wide form keeps characters GBK lacks.
    EXPECT_EQ(TxStr::AnsiFormat_ToWideString(u"%-3s|"_qs, {u"😀"_qs}), u"😀  |"_qs);
}

TEST(IDList, AddDeleteFindAndMerge)
{
    struct Case {
        QString s;
        int id;
        QString added, deleted;
        bool found;
    };
    // Items are compared whole between commas. Adding an id that is present changes nothing, while
    // deleting removes each occurrence: 3,15,3 without 3 is 15. Adding to "3," still writes a
    // comma, which leaves an empty item in 3,,7.
    const Case cases[] = {
        {u"3,15"_qs, 15, u"3,15"_qs, u"3"_qs, true},
        {u""_qs, 7, u"7"_qs, u""_qs, false},
        {u"3,15"_qs, 1, u"3,15,1"_qs, u"3,15"_qs, false}, // 1 is no item even though 15 holds it
        {u"3,15,3"_qs, 3, u"3,15,3"_qs, u"15"_qs, true},
        {u"13,3"_qs, 3, u"13,3"_qs, u"13"_qs, true},
        {u"3,"_qs, 7, u"3,,7"_qs, u"3,"_qs, false},
        {u"-2,5"_qs, -2, u"-2,5"_qs, u"5"_qs, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxIDs::AddID(c.s, c.id), c.added) << c.s.toStdString() << "/" << c.id;
        EXPECT_EQ(TxIDs::DeleteID(c.s, c.id), c.deleted) << c.s.toStdString() << "/" << c.id;
        EXPECT_EQ(TxIDs::FindID(c.id, c.s), c.found) << c.s.toStdString() << "/" << c.id;
    }

    EXPECT_EQ(TxIDs::MergeIDs(u"1,2"_qs, u"2,3"_qs), u"1,2,3"_qs);
    // Items of the second list are added one by one if not yet there, which also drops repeats
    // within that list. Its empty items are skipped.
    EXPECT_EQ(TxIDs::MergeIDs(u""_qs, u"2,3,2"_qs), u"2,3"_qs);
    EXPECT_EQ(TxIDs::MergeIDs(u"1,2"_qs, u""_qs), u"1,2"_qs);
    EXPECT_EQ(TxIDs::MergeIDs(u"1,1,"_qs, u"1,,4"_qs), u"1,1,,4"_qs); // S1 is kept as it is
}
