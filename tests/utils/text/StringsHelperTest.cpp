#include "utils/text/StringsHelper.h"
#include "utils/text/KestObject.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

namespace stringshelpertest_detail {

QStringList Lines(const TStrings& list)
{
    return list.ToStringList();
}

void Fill(TStrings& list, const QStringList& lines)
{
    list.Clear();
    list.AddStrings(lines);
}

class LocaleScope {
public:
    explicit LocaleScope(const QLocale& l)
        : m_saved(QLocale())
    {
        QLocale::setDefault(l);
    }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_saved;
};

// Every line without the prefix is exchanged with each later line that has
// it, position by position: the plain quadratic form of the move to the top.
QStringList MoveToTopModel(QStringList lines, const QString& prefix)
{
    auto match = [&prefix](const QString& s) { return s.startsWith(prefix, Qt::CaseInsensitive); };
    for (int i = 0; i < lines.size(); ++i) {
        for (int b = i + 1; b < lines.size(); ++b) {
            if (!match(lines.at(i)) && match(lines.at(b)))
                lines.swapItemsAt(i, b);
        }
    }
    return lines;
}

TEST(StringsHelper, SetTextStrByLineBreakKeepsEveryPart)
{
    struct Case {
        const char* text;
        const char* lineBreak;
        QStringList lines;
    };
    const Case cases[] = {
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"", ",", {}},
        {"a", ",", {"a"}},
        {",", ",", {"", ""}},
        {"x<br>y<br>", "<br>", {"x", "y", ""}},
        {"a\nb\r\n", "\r\n", {"a", "b", ""}},
        {"a,b", "", {"a,b"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Add(QStringLiteral("old"));
        TStringsHelper::SetTextStr_ByLineBreak(
            list, QString::fromUtf8(c.text), QString::fromUtf8(c.lineBreak));
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringsHelper, AddingLinesAndTexts)
{
    TStringList list;
    TStringsHelper::AddString(list, QString());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(TStringsHelper::AddNoRepeat(list, QString()));
    EXPECT_TRUE(TStringsHelper::AddNoRepeat(list, QStringLiteral("Ab")));
    EXPECT_FALSE(TStringsHelper::AddNoRepeat(list, QStringLiteral("aB")));
    EXPECT_FALSE(TStringListHelper::AddNoRepeat(list, QStringLiteral("AB")));

    TStringsHelper::AddText(list, QStringLiteral("x\r\n\ny\n"));
    EXPECT_EQ(Lines(list), QStringList({"", "Ab", "x", "", "y"}));
    TStringsHelper::AddTextLines(list, QStringLiteral("p;;q;"), QStringLiteral(";"));
    TStringsHelper::AddTextLines(list, QStringLiteral("r\rs"), QString());
    EXPECT_EQ(Lines(list), QStringList({"", "Ab", "x", "", "y", "p", "", "q", "r", "s"}));

    TStringList other;
    TStringsHelper::AddTextLinesNoRepeat(other, QStringLiteral("a|A||b|a"), QStringLiteral("|"));
    EXPECT_EQ(Lines(other), QStringList({"a", "b"}));
    TStringList more;
    more.AddStrings(QStringList {"B", "c", "", "C"});
    EXPECT_TRUE(TStringsHelper::AddStringsNoRepeat(other, more));
    EXPECT_EQ(Lines(other), QStringList({"a", "b", "c"}));
    TStringListHelper::AddInteger(other, -42);
    EXPECT_EQ(other.Strings(3), QStringLiteral("-42"));
}

TEST(StringsHelper, DeletingEmptyAndRepeatedLines)
{
    TStringList list;
    Fill(list, {"", "a", " ", "", "b", "", ""});
    TStringsHelper::DeleteLastEmptyLines(list);
    EXPECT_EQ(Lines(list), QStringList({"", "a", " ", "", "b"}));
    TStringsHelper::DeleteEmptyLines(list);
    EXPECT_EQ(Lines(list), QStringList({"a", " ", "b"}));
    Fill(list, {"", ""});
    TStringsHelper::DeleteLastEmptyLines(list);
    EXPECT_EQ(list.Count(), 0);

    TObject kept;
    list.SetLineBreak(QStringLiteral(","));
    Fill(list, {"x,y", "a", "A", "x,y", "b"});
    list.SetObjects(1, &kept);
    TStringsHelper::DeleteRepeatLines(list);
    EXPECT_EQ(Lines(list), QStringList({"x,y", "a", "b"}));
    EXPECT_EQ(list.Objects(1), &kept);

    Fill(list, {"b", "B", "a", "b"});
    TStringListHelper::DeleteRepeatLines(list);
    EXPECT_EQ(Lines(list), QStringList({"b", "a"}));
}

TEST(StringsHelper, SafeLineAccess)
{
    TStringList list;
    EXPECT_EQ(TStringsHelper::GetLastLine(list), QString());
    TStringsHelper::SetLastLine(list, QStringLiteral("x"));
    TStringsHelper::AppendToLastLine_FillBySpace(list, 10, QStringLiteral("x"));
    EXPECT_EQ(list.Count(), 0);

    Fill(list, {"a", "b", "c"});
    EXPECT_EQ(TStringsHelper::GetLine_Safely(list, 1), QStringLiteral("b"));
    EXPECT_EQ(TStringsHelper::GetLine_Safely(list, 3), QString());
    EXPECT_EQ(TStringsHelper::GetLine_FromLast(list, 0), QStringLiteral("c"));
    EXPECT_EQ(TStringsHelper::GetLine_FromLast(list, 2), QStringLiteral("a"));
    EXPECT_EQ(TStringsHelper::GetLine_FromLast(list, 3), QString());
    EXPECT_EQ(TStringsHelper::GetLine_FromLast(list, -1), QString());
    EXPECT_EQ(TStringsHelper::GetLine_FromLast(list, INT_MIN), QString());
    EXPECT_EQ(TStringsHelper::GetLine_FromLast(list, INT_MAX), QString());

    TStringsHelper::SetLastLine(list, QStringLiteral("收件"));
    // Padded to a GBK width: a Chinese character counts 2.
    TStringsHelper::AppendToLastLine_FillBySpace(list, 8, QStringLiteral("|"));
    EXPECT_EQ(TStringsHelper::GetLastLine(list), QStringLiteral("收件    |"));
    TStringsHelper::AppendToLastLine_FillBySpace(list, 2, QStringLiteral("!"));
    EXPECT_EQ(TStringsHelper::GetLastLine(list), QStringLiteral("收件    |!"));

    TStringListHelper::SetLine_Safely(list, 0, QStringLiteral("A"));
    TStringListHelper::SetLine_Safely(list, 3, QStringLiteral("Z"));
    TStringListHelper::SetLine_Safely(list, -1, QStringLiteral("Z"));
    EXPECT_EQ(Lines(list), QStringList({"A", "b", "收件    |!"}));

    TObject o;
    list.SetObjects(1, &o);
    EXPECT_EQ(TStringsHelper::GetObjectByIndex(list, 1), &o);
    EXPECT_EQ(TStringsHelper::GetObjectByIndex(list, 7), nullptr);
}

TEST(StringsHelper, FindingLines)
{
    TStringList list;
    Fill(list, {"", "abc", "de"});
    EXPECT_EQ(TStringsHelper::IndexOf_ByFindString(list, QStringLiteral("xxDEyy")), 2);
    EXPECT_EQ(TStringsHelper::IndexOf_ByFindString(list, QStringLiteral("zzABCzz")), 1);
    EXPECT_EQ(TStringsHelper::IndexOf_ByFindString(list, QStringLiteral("nothing")), -1);
    EXPECT_EQ(TStringsHelper::IndexOf_ByFindString(list, QString()), -1);
    EXPECT_TRUE(TStringsHelper::IsExist(list, QStringLiteral("ABC")));
    EXPECT_FALSE(TStringsHelper::IsExist(list, QStringLiteral("ab")));

    Fill(list, {"  Name: Zhang ", "name: Li", "Phone=138"});
    EXPECT_EQ(TStringListHelper::IndexOf_ByMatchLeft(list, QStringLiteral("NAME:")), 1);
    EXPECT_EQ(TStringListHelper::IndexOf_ByMatchLeft(list, QString()), -1);
    EXPECT_EQ(
        TStringListHelper::GetLine_ByMatchLeft(list, QStringLiteral("phone")), QStringLiteral("Phone=138"));
    EXPECT_EQ(TStringListHelper::GetLine_ByMatchLeft(list, QStringLiteral("fax")), QString());
    // The trimmed line counts here.
    EXPECT_EQ(TStringListHelper::GetAfterString_ByMatchLeft(list, QStringLiteral("name:")),
        QStringLiteral(" Zhang"));
    EXPECT_EQ(TStringListHelper::GetTrimAfterString_ByMatchLeft(list, QStringLiteral("name:")),
        QStringLiteral("Zhang"));
    EXPECT_EQ(TStringListHelper::GetAfterString_ByMatchLeft(list, QString()), QString());
    EXPECT_EQ(TStringListHelper::GetAfterString_ByMatchLeft(list, QStringLiteral("fax")), QString());
}

TEST(StringsHelper, ReverseAndSortByTheLocale)
{
    TStringList list;
    Fill(list, {"1", "2", "3", "4", "5"});
    TStringsHelper::Reverse(list);
    EXPECT_EQ(Lines(list), QStringList({"5", "4", "3", "2", "1"}));
    Fill(list, {"1", "2"});
    TStringsHelper::Reverse(list);
    EXPECT_EQ(Lines(list), QStringList({"2", "1"}));

    {
        LocaleScope locale(QLocale(QLocale::English, QLocale::UnitedStates));
        TObject o;
        Fill(list, {"b", "B", "a", "A"});
        list.SetObjects(0, &o);
        TStringsHelper::SortByAnsiCompareStr(list);
        // Case-sensitive, small letter first, but not in code-unit order.
        EXPECT_EQ(Lines(list), QStringList({"a", "A", "b", "B"}));
        EXPECT_EQ(list.Objects(2), &o);
    }
    {
        LocaleScope locale(QLocale(QLocale::Chinese, QLocale::China));
        Fill(list, {"张三", "李四", "王五"});
        TStringsHelper::SortByAnsiCompareStr(list);
        EXPECT_EQ(Lines(list), QStringList({"李四", "王五", "张三"})); // by pinyin
    }
}

TEST(StringsHelper, JoiningLines)
{
    TStringList list;
    Fill(list, {"", "a", "", "b"});
    EXPECT_EQ(TStringsHelper::ToString_WithSeparator(list, QStringLiteral(",")), QStringLiteral("a,,b"));
    EXPECT_EQ(TStringsHelper::ToString_WithBr(list), QStringLiteral("a<br /><br />b"));
    EXPECT_EQ(TStringListHelper::ToString_WithBrBr(list), QStringLiteral("a<br /><br /><br /><br />b"));
    Fill(list, {});
    EXPECT_EQ(TStringsHelper::ToString_WithSeparator(list, QStringLiteral(",")), QString());

    Fill(list, {"a", "b"});
    EXPECT_EQ(TStringListHelper::GetTextStr_NoLastLineBreak(list), QStringLiteral("a\r\nb"));
    TStringListHelper::SetLineBreak_4Sharps(list);
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\n####\r\nb\r\n####\r\n"));
    EXPECT_EQ(TStringListHelper::GetTextStr_NoLastLineBreak(list), QStringLiteral("a\r\n####\r\nb\r\n####"));
    list.SetText(QStringLiteral("x\r\n####\r\ny"));
    EXPECT_EQ(Lines(list), QStringList({"x", "y"}));
}

TEST(StringsHelper, JoiningWithin500Characters)
{
    TStringList list;
    list.Add(QString(600, QLatin1Char('a')));
    EXPECT_EQ(
        TStringListHelper::ToString_WithSeparator_Max500(list, QStringLiteral(",")), QStringLiteral("..."));

    for (int i = 0; i < 200; ++i)
        list.Add(QStringLiteral("abc"));
    list.Delete(0);
    const QString joined = TStringListHelper::ToString_WithSeparator_Max500(list, QStringLiteral(","));
    EXPECT_EQ(joined.size(), 500);
    EXPECT_TRUE(joined.startsWith(QStringLiteral("abc,abc,")));
    EXPECT_TRUE(joined.endsWith(QStringLiteral("...")));

    // Never past 500, whatever length the text had when the next line did
    // not fit (a full 500 and "..." would be 503).
    for (int first = 496; first <= 500; ++first) {
        for (const QString& separator : {QStringLiteral(","), QStringLiteral("<br /><br />")}) {
            list.Clear();
            list.Add(QString(first, QLatin1Char('x')));
            list.Add(QStringLiteral("yyyy"));
            const QString text = TStringListHelper::ToString_WithSeparator_Max500(list, separator);
            EXPECT_LE(text.size(), 500) << first;
            EXPECT_TRUE(text.endsWith(QStringLiteral("..."))) << first;
        }
    }

    list.Clear();
    list.Add(QString(496, QLatin1Char('x')) + QStringLiteral("😀x"));
    list.Add(QStringLiteral("yy"));
    EXPECT_EQ(TStringListHelper::ToString_WithSeparator_Max500(list, QStringLiteral(",")),
        QString(496, QLatin1Char('x')) + QStringLiteral("..."));

    // The list itself is cleaned on the way.
    Fill(list, {" a? ", "", "?", "b"});
    EXPECT_EQ(
        TStringListHelper::ToString_WithSeparator_Max500(list, QStringLiteral("; ")), QStringLiteral("a; b"));
    EXPECT_EQ(Lines(list), QStringList({"a", "b"}));
}

TEST(StringListHelper, SplittingAtCommasSlashesAndBars)
{
    struct Case {
        void (*fill)(TStringList&, const QString&);
        const char* text;
        QStringList lines;
    };
    auto comma = [](TStringList& l, const QString& s) { TStringListHelper::SetCommaTextStr(l, s, true); };
    auto commaOnly
        = [](TStringList& l, const QString& s) { TStringListHelper::SetCommaTextStr(l, s, false); };
    const Case cases[] = {
        {comma, "1，2", {"1", "2"}},
        {commaOnly, "1，2", {"1，2"}},
        {comma, " a ,,b,", {" a ", "", "b", ""}},
        {TStringListHelper::SetTextStr_ByBarOrComma, "a| b ,,c?", {"a", "b", "c"}},
        {TStringListHelper::SetTextStr_ByBarOrComma, "a/b", {"a/b"}},
        {TStringListHelper::SetTextStr_BySlashOrComma, "a/b\\c,d|e", {"a", "b", "c", "d|e"}},
        {TStringListHelper::SetTextStr_ByBarSlashOrComma, "a/b\\c,d|e", {"a", "b", "c", "d", "e"}},
        {TStringListHelper::SetTextStr_ByBarSlashOrComma, "", {}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Add(QStringLiteral("old"));
        c.fill(list, QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringListHelper, TrimLinesDropsQuestionMarksAndBlanks)
{
    TStringList list;
    Fill(list, {" ?a?b ", "\t?\t", "？c "});
    TStringListHelper::TrimLines(list);
    EXPECT_EQ(Lines(list), QStringList({"ab", "", "？c"}));

    // A sorted list keeps its order after the lines changed.
    TStringList sorted;
    sorted.SetSorted(true);
    sorted.AddStrings(QStringList {" z", "a", "?b"});
    TStringListHelper::TrimLines(sorted);
    EXPECT_EQ(Lines(sorted), QStringList({"a", "b", "z"}));
}

TEST(StringListHelper, BetweenMarkers)
{
    TStringList list;
    TStringListHelper::SetTextStr_BetweenBrackets(list, QStringLiteral("[a] x [b][]"));
    EXPECT_EQ(Lines(list), QStringList({"a", "b", ""}));
    TStringListHelper::SetTextStr_BetweenStrings(
        list, QStringLiteral("<TD>1</td><td>2</TD>"), QStringLiteral("<td>"), QStringLiteral("</td>"));
    EXPECT_EQ(Lines(list), QStringList({"1", "2"}));
}

TEST(StringListHelper, TextBetweenLines)
{
    TStringList list;
    Fill(list, {"head", "x", "y", "z", "end"});
    EXPECT_EQ(TStringListHelper::GetTextBetweenLines(list, QStringLiteral("HEAD"), QStringLiteral("end")),
        QStringLiteral("x\r\ny\r\n"));
    EXPECT_EQ(TStringListHelper::GetTextBetweenLines(list, QString(), QStringLiteral("end")), QString());
    EXPECT_EQ(TStringListHelper::GetTextBetweenLines(list, QStringLiteral("none"), QStringLiteral("end")),
        QString());
    EXPECT_EQ(
        TStringListHelper::GetTextBetweenLines(list, QStringLiteral("x"), QStringLiteral("none")), QString());
    // The end is looked for after the start line only.
    EXPECT_EQ(
        TStringListHelper::GetTextBetweenLines(list, QStringLiteral("y"), QStringLiteral("y")), QString());
    EXPECT_EQ(
        TStringListHelper::GetTextBetweenLines(list, QStringLiteral("x"), QStringLiteral("z")), QString());
}

TEST(StringListHelper, MoveToTopByMatchLeftMatchesThePlainExchangeOrder)
{
    const QStringList inputs[] = {
        {"b1", "Ab", "c", "ax", "d", "AY", "a"},
        {"a1", "a2", "b", "a3"},
        {"x", "y", "z"},
        {"a", "b", "a", "b", "a", "b", "a"},
        {},
    };
    for (const QStringList& in : inputs) {
        TStringList list;
        Fill(list, in);
        TStringListHelper::MoveToTop_ByMatchLeft(list, QStringLiteral("a"));
        EXPECT_EQ(Lines(list), MoveToTopModel(in, QStringLiteral("a"))) << in.join(',').toStdString();
    }
    TStringList list;
    Fill(list, {"b", "a"});
    TStringListHelper::MoveToTop_ByMatchLeft(list, QString());
    EXPECT_EQ(Lines(list), QStringList({"b", "a"}));
}

TEST(StringListHelper, DeletingLinesByContent)
{
    TStringList list;
    Fill(list, {"a=", "plain", "b=1", "=x"});
    TStringListHelper::DeleteEmptyValues(list);
    EXPECT_EQ(Lines(list), QStringList({"b=1", "=x"}));

    Fill(list, {"Name: Zhang # note", "none", "x#y#z"});
    TStringListHelper::DeleteAfter_EveryLine(list, QStringLiteral("#"), false);
    EXPECT_EQ(Lines(list), QStringList({"Name: Zhang #", "none", "x#"}));
    TStringListHelper::DeleteAfter_EveryLine(list, QStringLiteral("#"), true);
    EXPECT_EQ(Lines(list), QStringList({"Name: Zhang ", "none", "x"}));
    TStringListHelper::DeleteAfter_EveryLine(list, QString(), true);
    EXPECT_EQ(list.Count(), 3);

    Fill(list, {"Error: 1", "ok", "error 2"});
    TStringListHelper::DeleteLines_ByFindString(list, QString());
    EXPECT_EQ(list.Count(), 3);
    TStringListHelper::DeleteLines_ByFindString(list, QStringLiteral("ERROR"));
    EXPECT_EQ(Lines(list), QStringList({"ok"}));

    Fill(list, {"abc", "ab", "cba", "xyz"});
    TStringListHelper::DeleteLines_ByFindStrings3(
        list, QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    EXPECT_EQ(Lines(list), QStringList({"ab", "xyz"}));
    TStringListHelper::DeleteLines_ByFindStrings3(list, QStringLiteral("a"), QStringLiteral("b"), QString());
    EXPECT_EQ(list.Count(), 2);

    Fill(list, {"Tom", "tom", "Tomas", "TOM"});
    TStringListHelper::DeleteAllOf(list, QStringLiteral("tOm"));
    EXPECT_EQ(Lines(list), QStringList({"Tomas"}));
}

TEST(StringListHelper, ReadingValues)
{
    TStringList list;
    Fill(list, {"n= 12 ", "hex=$1F", "f= 2.5 ", "t=true", "one=1", "zero=0", "e=", "bad=1x"});
    EXPECT_TRUE(TStringListHelper::IsExistName(list, QStringLiteral("E")));
    EXPECT_FALSE(TStringListHelper::IsExistName(list, QStringLiteral("missing")));
    EXPECT_EQ(TStringListHelper::GetValue(list, QStringLiteral("one")), QStringLiteral("1"));
    EXPECT_EQ(TStringListHelper::GetValueDef(list, QStringLiteral("e"), QStringLiteral("d")), QString());
    EXPECT_EQ(TStringListHelper::GetValueDef(list, QStringLiteral("missing"), QStringLiteral("d")),
        QStringLiteral("d"));

    EXPECT_EQ(TStringListHelper::GetValueAsInteger(list, QStringLiteral("n")), 12);
    EXPECT_EQ(TStringListHelper::GetValueAsInteger(list, QStringLiteral("hex")), 31);
    EXPECT_EQ(TStringListHelper::GetValueAsInteger(list, QStringLiteral("bad")), 0);
    // The untrimmed value: a trailing blank is no integer.
    EXPECT_EQ(TStringListHelper::GetValueAsIntegerDef(list, QStringLiteral("n"), -1), -1);
    EXPECT_EQ(TStringListHelper::GetValueAsIntegerDef(list, QStringLiteral("one"), -1), 1);
    EXPECT_EQ(TStringListHelper::GetValueAsIntegerDef(list, QStringLiteral("missing"), 7), 7);

    EXPECT_DOUBLE_EQ(TStringListHelper::GetValueAsFloat(list, QStringLiteral("f")), 2.5);
    EXPECT_DOUBLE_EQ(TStringListHelper::GetValueAsFloat(list, QStringLiteral("t")), 0);
    EXPECT_DOUBLE_EQ(TStringListHelper::GetValueAsFloatDef(list, QStringLiteral("bad"), 9.5), 9.5);
    EXPECT_DOUBLE_EQ(TStringListHelper::GetValueAsFloatDef(list, QStringLiteral("one"), 9.5), 1);
    EXPECT_DOUBLE_EQ(TStringListHelper::GetValueAsFloatDef(list, QStringLiteral("missing"), 9.5), 9.5);

    EXPECT_TRUE(TStringListHelper::GetValueAsBoolean(list, QStringLiteral("t")));
    EXPECT_FALSE(TStringListHelper::GetValueAsBoolean(list, QStringLiteral("n")));
    EXPECT_FALSE(TStringListHelper::GetValueAsBooleanDef(list, QStringLiteral("t"), false));
    EXPECT_TRUE(TStringListHelper::GetValueAsBooleanDef(list, QStringLiteral("t"), true));
    EXPECT_TRUE(TStringListHelper::GetValueAsBooleanDef(list, QStringLiteral("one"), false));
    EXPECT_FALSE(TStringListHelper::GetValueAsBooleanDef(list, QStringLiteral("zero"), true));
    EXPECT_TRUE(TStringListHelper::GetValueAsBooleanDef(list, QStringLiteral("missing"), true));
}

TEST(StringListHelper, ReadingLinesAsNumbersAndBooleans)
{
    TStringList list;
    Fill(list, {" 42 ", "3.25", "abc", "2", "0.0", "tRUE", " f ", "-1"});
    EXPECT_EQ(TStringListHelper::GetLineAsInteger(list, 0), 42);
    EXPECT_EQ(TStringListHelper::GetLineAsInteger(list, 1), 0);
    EXPECT_EQ(TStringListHelper::GetLineAsInteger(list, 99), 0);
    EXPECT_DOUBLE_EQ(TStringListHelper::GetLineAsFloat(list, 1), 3.25);
    EXPECT_DOUBLE_EQ(TStringListHelper::GetLineAsFloat(list, 2), 0);
    const bool expected[] = {true, true, false, true, false, true, false, true};
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(TStringListHelper::GetLineAsBoolean(list, i), expected[i]) << i;
    EXPECT_FALSE(TStringListHelper::GetLineAsBoolean(list, -1));
}

TEST(StringListHelper, WritingValues)
{
    TStringList list;
    TStringListHelper::SetValueAsInteger(list, QStringLiteral("n"), -5);
    TStringListHelper::SetValueAsBoolean(list, QStringLiteral("b"), true);
    TStringListHelper::SetNamePropValue(
        list, QStringLiteral("Edit1"), QStringLiteral("Text"), QStringLiteral("abc"));
    TStringListHelper::SetNamePropValueAsInteger(list, QStringLiteral("Edit1"), QStringLiteral("Left"), 8);
    TStringListHelper::SetNamePropValueAsBoolean(
        list, QStringLiteral("Check1"), QStringLiteral("Checked"), false);
    EXPECT_EQ(
        Lines(list), QStringList({"n=-5", "b=1", "Edit1@Text=abc", "Edit1@Left=8", "Check1@Checked=0"}));
    TStringListHelper::SetNamePropValue(list, QStringLiteral("Edit1"), QStringLiteral("Text"), QString());
    TStringListHelper::SetValueAsBoolean(list, QStringLiteral("B"), false);
    EXPECT_EQ(Lines(list), QStringList({"n=-5", "B=0", "Edit1@Left=8", "Check1@Checked=0"}));

    Fill(list, {"a=Old", "b=old", "c=older", "d=x"});
    TStringListHelper::ReplaceValues(list, QStringLiteral("OLD"), QStringLiteral("new"));
    EXPECT_EQ(Lines(list), QStringList({"a=new", "b=new", "c=older", "d=x"}));
    TStringListHelper::ReplaceValues(list, QStringLiteral("new"), QStringLiteral("new"));
    EXPECT_EQ(list.Strings(0), QStringLiteral("a=new"));
    // An empty new value deletes, as writing any value does; no line is skipped.
    TStringListHelper::ReplaceValues(list, QStringLiteral("new"), QString());
    EXPECT_EQ(Lines(list), QStringList({"c=older", "d=x"}));
}

TEST(StringListHelper, FilesAndResources)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    TStringList list;
    list.AddStrings(QStringList {"快递", "b"});
    list.SetWriteBOM(false);
    ASSERT_TRUE(TStringListHelper::SaveToFile_UTF8(list, path));
    EXPECT_FALSE(list.WriteBOM());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("快递\r\nb\r\n").toUtf8());
    f.close();

    TStringList back;
    EXPECT_TRUE(TStringsHelper::TryLoadFromFile(back, path));
    EXPECT_TRUE(back.Equals(list));
    EXPECT_FALSE(TStringsHelper::TryLoadFromFile(back, dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(TStringsHelper::TryLoadFromFile(back, dir.path()));
    EXPECT_FALSE(TStringsHelper::TryLoadFromFile(back, QString()));
    EXPECT_TRUE(back.Equals(list));
    EXPECT_FALSE(TStringListHelper::SaveToFile_UTF8(list, dir.filePath(QStringLiteral("no/dir/x.txt"))));

    EXPECT_FALSE(
        TStringListHelper::LoadFromRes(back, QStringLiteral("NoSuchResource"), QStringLiteral("RES")));
    EXPECT_FALSE(TStringListHelper::LoadFromRes(back, QString(), QStringLiteral("RES")));
}

} // namespace stringshelpertest_detail
