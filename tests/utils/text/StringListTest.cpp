/*
 * Pins down the behaviour of TStringList: splitting and joining text, name/value lines, attached
 * objects, sorting, and loading and saving with encodings. Most tests fill a list, act on it and
 * compare its lines through ToStringList, with indexes and object pointers checked where they
 * matter. Settings such as the line break, sort order, duplicate rule and delimiter are list state
 * that later calls depend on, so the order of the calls within a test is significant. Two helper
 * classes support this: one counts live objects to reveal who frees them, the other fixes the
 * default locale that ordering depends on.
 */
#include "utils/text/StringList.h"
#include "utils/text/KestObject.h"
#include "utils/text/TextPrimitives.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace stringlisttest_detail {

QStringList Lines(const TStrings& list)
{
    return list.ToStringList();
}

// Counts live instances, so a test sees which objects a list freed.
class Counted : public TObject {
public:
    explicit Counted(int* alive)
        : m_alive(alive)
    {
        ++*m_alive;
    }
    // Overrides the base destructor, so the count also drops when a list deletes the object
    // through a TObject pointer.
    ~Counted() override { --*m_alive; }

private:
    // Borrowed, and written again on destruction, so the counter must outlive every instance.
    int* m_alive;
};

// Replaces the process-wide default locale for one scope and restores it on exit, also when an
// ASSERT leaves the test early. Without it the collation order would depend on the machine running
// the tests.
class LocaleScope {
public:
    // QLocale() yields the current default, and the initializer list saves it before the body
    // replaces it.
    explicit LocaleScope(const QLocale& l)
        : m_saved(QLocale())
    {
        QLocale::setDefault(l);
    }
    ~LocaleScope() { QLocale::setDefault(m_saved); }
    // A copy would restore the saved locale a second time, possibly in the middle of another
    // scope.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    QLocale m_saved;
};

const QLocale EnglishLocale(QLocale::English, QLocale::UnitedStates);

TEST(StringList, SetTextSplitsAtEveryKindOfLineEnd)
{
    struct Case {
        const char* lineBreak;
        const char* text;
        QStringList lines;
    };
    // With the "\r\n" break, a lone CR, a lone LF and the pair all end a line, so "a\r\r\nb" is CR
    // followed by CRLF and has an empty line between. A break at the very end adds no further
    // line, which is why "\r\n" gives one empty line and "" gives none. A custom break matches
    // literally and leaves CR and LF inside the lines; an empty break keeps the whole text as one
    // line.
    const Case cases[] = {
        {"\r\n", "a\r\nb", {"a", "b"}},
        {"\r\n", "a\rb\nc", {"a", "b", "c"}},
        {"\r\n", "a\r\r\nb", {"a", "", "b"}},
        {"\r\n", "a\n\nb\n", {"a", "", "b"}},
        {"\r\n", "a\r\n", {"a"}},
        {"\r\n", "\r\n", {""}},
        {"\r\n", "", {}},
        {"##", "a##b##", {"a", "b"}},
        {"##", "a#b\r\nc", {"a#b\r\nc"}},
        {"##", "####x", {"", "", "x"}},
        {"", "a\r\nb", {"a\r\nb"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.Add(QStringLiteral("old"));
        // The break must be set before SetText, which splits by it.
        list.SetLineBreak(QString::fromUtf8(c.lineBreak));
        list.SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.lines) << c.text;
    }
}

TEST(StringList, TextEndsEveryLineWithLineBreak)
{
    TStringList list;
    EXPECT_EQ(list.Text(), QString());
    list.AddStrings(QStringList {"a", "", "b"});
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\n\r\nb\r\n"));
    // The break is applied when the text is built, so changing it affects lines that are already
    // stored.
    list.SetLineBreak(QStringLiteral(","));
    EXPECT_EQ(list.Text(), QStringLiteral("a,,b,"));
}

TEST(StringList, BadIndexesReadEmptyAndChangeNothing)
{
    TStringList list;
    list.AddStrings(QStringList {"a", "b"});
    EXPECT_EQ(list.Strings(-1), QString());
    EXPECT_EQ(list.Strings(2), QString());
    EXPECT_EQ(list.Objects(2), nullptr);
    EXPECT_EQ(list.Names(5), QString());
    // Count is 2 here, so index 2 is one past the last line. Exchange and Move get one valid and
    // one bad index, and must then leave the valid line in place as well.
    list.SetStrings(2, QStringLiteral("x"));
    list.Delete(-1);
    list.Delete(2);
    list.Exchange(0, 2);
    list.Move(0, 2);
    list.Insert(3, QStringLiteral("x"));
    list.SetValueFromIndex(2, QStringLiteral("x"));
    EXPECT_EQ(Lines(list), QStringList({"a", "b"}));
    list.Insert(2, QStringLiteral("c")); // Count is a valid place to insert
    EXPECT_EQ(Lines(list), QStringList({"a", "b", "c"}));
}

TEST(StringList, IndexOfIgnoresCaseByTheLocaleUnlessCaseSensitive)
{
    TStringList list;
    list.AddStrings(QStringList {"Apple", "ÄPFEL", "apple"});
    EXPECT_EQ(list.IndexOf(QStringLiteral("APPLE")), 0);
    // Not ASCII-only: the list follows the locale's case rules.
    EXPECT_EQ(list.IndexOf(QStringLiteral("äpfel")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("pear")), -1);
    list.SetCaseSensitive(true);
    // The same list now skips "Apple" at 0, since case counts from here on.
    EXPECT_EQ(list.IndexOf(QStringLiteral("apple")), 2);
    EXPECT_EQ(list.IndexOf(QStringLiteral("APPLE")), -1);
}

TEST(StringList, NamesAndValues)
{
    TStringList list;
    // The first separator splits a line, so "url=a=b" has the name "url" and the value "a=b".
    list.AddStrings(QStringList {"plain", "Key=1", "url=a=b", "empty=", "=nameless"});
    EXPECT_EQ(list.Names(0), QString());
    EXPECT_EQ(list.ValueFromIndex(0), QString());
    EXPECT_EQ(list.Names(2), QStringLiteral("url"));
    EXPECT_EQ(list.ValueFromIndex(2), QStringLiteral("a=b"));
    EXPECT_EQ(list.IndexOfName(QStringLiteral("KEY")), 1);
    EXPECT_EQ(list.IndexOfName(QStringLiteral("plain")), -1); // a line without "=" has no name
    // An empty name matches "=nameless" at 4, not "plain" at 0, although Names(0) also reads as
    // empty.
    EXPECT_EQ(list.IndexOfName(QString()), 4);
    EXPECT_EQ(list.Values(QStringLiteral("key")), QStringLiteral("1"));
    EXPECT_EQ(list.Values(QStringLiteral("missing")), QString());

    list.SetValues(QStringLiteral("KEY"), QStringLiteral("2"));
    EXPECT_EQ(list.Strings(1), QStringLiteral("KEY=2")); // the name as written
    list.SetValues(QStringLiteral("new"), QStringLiteral("3"));
    EXPECT_EQ(list.Strings(list.Count() - 1), QStringLiteral("new=3"));
    // A null value removes the line; for a name that is not present it adds nothing.
    list.SetValues(QStringLiteral("url"), QString());
    EXPECT_EQ(list.IndexOfName(QStringLiteral("url")), -1);
    list.SetValues(QStringLiteral("missing"), QString());
    EXPECT_EQ(Lines(list), QStringList({"plain", "KEY=2", "empty=", "=nameless", "new=3"}));

    list.SetValueFromIndex(1, QStringLiteral("9"));
    EXPECT_EQ(list.Strings(1), QStringLiteral("KEY=9"));
    // A line without "=" keeps its text as the name instead of losing it.
    list.SetValueFromIndex(0, QStringLiteral("v"));
    EXPECT_EQ(list.Strings(0), QStringLiteral("plain=v"));
    // Writing a null value by index also deletes the line, so the later lines move up by one.
    list.SetValueFromIndex(1, QString());
    EXPECT_EQ(Lines(list), QStringList({"plain=v", "empty=", "=nameless", "new=3"}));

    list.SetNameValueSeparator(QLatin1Char(':'));
    list.Add(QStringLiteral("a:b"));
    EXPECT_EQ(list.Values(QStringLiteral("a")), QStringLiteral("b"));
}

TEST(StringList, ExchangeMoveAndObjectsTravelTogether)
{
    TObject o1;
    TObject o2;
    TStringList list;
    list.AddObject(QStringLiteral("a"), &o1);
    list.AddObject(QStringLiteral("b"), &o2);
    list.Add(QStringLiteral("c"));
    list.Exchange(0, 1);
    EXPECT_EQ(Lines(list), QStringList({"b", "a", "c"}));
    EXPECT_EQ(list.Objects(0), &o2);
    // The line is taken out first and then put at the target index: "b", "a", "c" becomes "a",
    // "c", "b", and the object of "b" goes with it to index 2.
    list.Move(0, 2);
    EXPECT_EQ(Lines(list), QStringList({"a", "c", "b"}));
    EXPECT_EQ(list.Objects(2), &o2);
    EXPECT_EQ(list.IndexOfObject(&o1), 0);
    // "c" was added without an object, so its slot is null and a search for null finds it at 1.
    EXPECT_EQ(list.IndexOfObject(nullptr), 1);
}

TEST(StringList, OwningListFreesWhatItDeletesClearsOrHoldsAtTheEnd)
{
    int alive = 0;
    {
        // The constructor argument makes the list own its objects, so they must be heap-allocated
        // and must not be deleted elsewhere while the list holds them.
        TStringList list(true);
        for (int i = 0; i < 4; ++i)
            list.AddObject(QString::number(i), new Counted(&alive));
        EXPECT_EQ(alive, 4);
        list.Delete(1);
        EXPECT_EQ(alive, 3);
        TObject* taken = list.Objects(0);
        // Replacing an object does not free the old one: the count stays 3, and the caller deletes
        // what it took. Clearing the slot first prevents a second delete by Clear.
        list.SetObjects(0, nullptr); // the caller took it out
        EXPECT_EQ(alive, 3);
        delete taken;
        list.Clear();
        EXPECT_EQ(alive, 0);
        list.AddObject(QStringLiteral("x"), new Counted(&alive));
    }
    EXPECT_EQ(alive, 0);
    {
        // This list does not own its objects, so one with automatic storage is fine. The count is
        // read inside the block, because the end of the block destroys the object anyway.
        Counted kept(&alive);
        TStringList list;
        list.AddObject(QStringLiteral("x"), &kept);
        list.Delete(0);
        EXPECT_EQ(alive, 1);
    }
}

TEST(StringList, SortedListKeepsItsOrder)
{
    LocaleScope locale(EnglishLocale);
    TStringList list;
    list.AddStrings(QStringList {"pear", "Apple", "fig"});
    // Switching sorting on reorders the lines already present, and from here Add returns the place
    // a line was given rather than the last index.
    list.SetSorted(true);
    EXPECT_EQ(Lines(list), QStringList({"Apple", "fig", "pear"}));
    EXPECT_EQ(list.Add(QStringLiteral("banana")), 1);
    EXPECT_EQ(list.Add(QStringLiteral("APPLE")), 0); // dupIgnore: the existing index
    EXPECT_EQ(list.Count(), 4);
    list.Insert(0, QStringLiteral("zucchini")); // goes to its place, not to 0
    EXPECT_EQ(list.Strings(4), QStringLiteral("zucchini"));
    // Neither call may change a sorted list, as either would break the order that searching relies
    // on.
    list.Exchange(0, 4);
    list.Move(0, 4);
    EXPECT_EQ(Lines(list), QStringList({"Apple", "banana", "fig", "pear", "zucchini"}));

    int index = -1;
    EXPECT_TRUE(list.Find(QStringLiteral("FIG"), index));
    EXPECT_EQ(index, 2);
    // On a miss, Find still sets the index, to the place where the line would be inserted: "grape"
    // falls between "fig" at 2 and "pear" at 3, giving 3.
    EXPECT_FALSE(list.Find(QStringLiteral("grape"), index));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("PEAR")), 3);
    EXPECT_EQ(list.IndexOf(QStringLiteral("grape")), -1);

    // Writing a line moves it to its place; a write that would repeat a line is refused.
    list.SetStrings(0, QStringLiteral("quince"));
    EXPECT_EQ(Lines(list), QStringList({"banana", "fig", "pear", "quince", "zucchini"}));
    // "FIG" equals the "fig" at index 1 without case, so "banana" is left as it was.
    list.SetStrings(0, QStringLiteral("FIG"));
    EXPECT_EQ(Lines(list), QStringList({"banana", "fig", "pear", "quince", "zucchini"}));

    list.SetDuplicates(TDuplicates::dupError);
    // Under dupError a repeat is reported by -1, not by the existing index as under dupIgnore.
    EXPECT_EQ(list.Add(QStringLiteral("fig")), -1);
    list.SetDuplicates(TDuplicates::dupAccept);
    EXPECT_EQ(list.Add(QStringLiteral("FIG")), 2); // after the equal line
    // Among equal lines the search returns the first, so "fig" at 1 is found and not the "FIG"
    // behind it.
    EXPECT_EQ(list.IndexOf(QStringLiteral("fig")), 1);
}

TEST(StringList, CaseSensitiveSortedList)
{
    LocaleScope locale(EnglishLocale);
    TStringList list;
    list.SetSorted(true);
    list.SetCaseSensitive(true);
    // Under the default duplicate rule only the second "a" is dropped, since "A" and "a" differ
    // once case counts. The locale's collation puts a lowercase letter before its capital but
    // keeps both ahead of "b", unlike an order by character code.
    list.AddStrings(QStringList {"b", "A", "a", "B", "a"});
    EXPECT_EQ(Lines(list), QStringList({"a", "A", "b", "B"}));
    EXPECT_EQ(list.IndexOf(QStringLiteral("B")), 3);
    list.SetCaseSensitive(false); // re-sorts; the lines equal now stay
    EXPECT_EQ(list.Count(), 4);
    // The order is still "a", "A", "b", "B"; "b" and "B" now compare equal, and the first of them
    // is at 2.
    EXPECT_EQ(list.IndexOf(QStringLiteral("b")), 2);
}

TEST(StringList, SortIsStableAndSurvivesAnInconsistentComparer)
{
    TObject first;
    TObject second;
    TStringList list;
    list.AddObject(QStringLiteral("b"), &first);
    list.Add(QStringLiteral("a"));
    list.AddObject(QStringLiteral("B"), &second);
    // "b" and "B" compare equal, so they must keep the order they were added in, and the objects
    // show that each line kept its own.
    list.Sort();
    EXPECT_EQ(Lines(list), QStringList({"a", "b", "B"}));
    EXPECT_EQ(list.Objects(1), &first);
    EXPECT_EQ(list.Objects(2), &second);

    TStringList many;
    // 7919 and 300 share no factor, so this yields each number from 0 to 299 exactly once, in
    // scrambled order.
    for (int i = 0; i < 300; ++i)
        many.Add(QString::number((i * 7919) % 300));
    int calls = 0;
    // The answers cycle through 0, 1 and -1 whatever the lines are, which is no valid ordering.
    // std::sort has undefined behaviour with such a comparer, so the sort behind CustomSort must
    // tolerate it without losing lines.
    many.CustomSort([&calls](const TStringList&, int, int) { return (++calls % 3) - 1; });
    EXPECT_EQ(many.Count(), 300);
    // Compares as numbers, since as text "10" would come before "9"; the differences stay within
    // 299 and cannot overflow. Finding i at every index i also proves that the erratic sort before
    // it neither lost nor doubled a line.
    many.CustomSort(
        [](const TStringList& l, int a, int b) { return l.Strings(a).toInt() - l.Strings(b).toInt(); });
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(many.Strings(i).toInt(), i);
}

TEST(StringList, DelimitedAndCommaText)
{
    struct Case {
        const char* text;
        QStringList lines;
        const char* back;
    };
    // Unlike SetText, a delimiter at the end does start one more, empty item: "a,,b," has four.
    // Unquoted spaces separate items too, so "a b" is written back as "a,b". Items with a space,
    // comma or quote are quoted on output, with inner quotes doubled. A list of one empty line is
    // written as a pair of quotes, to tell it from a list without lines.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}, "a,b,c"},
        {"a,,b,", {"a", "", "b", ""}, "a,,b,"},
        {"\"x, y\",z", {"x, y", "z"}, "\"x, y\",z"},
        {"a b", {"a", "b"}, "a,b"},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {"  a ,  b  ", {"a", "b"}, "a,b"},
        {"\"\"", {""}, "\"\""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        TStringList list;
        list.SetCommaText(QString::fromUtf8(c.text));
        EXPECT_EQ(Lines(list), c.lines) << c.text;
        EXPECT_EQ(list.CommaText(), QString::fromUtf8(c.back)) << c.text;
    }

    // A NUL is an ordinary character of its item: the scan goes on past it.
    const QChar nul(0);
    // The first text is "a", NUL, "b" and the second is NUL, "x", hence the counts 3 and 2. A scan
    // that took NUL for the end of the text would lose the last item.
    for (const QString& text :
        {QStringLiteral("a,") + nul + QStringLiteral(",b"), QString(nul) + QStringLiteral(" ,x")}) {
        TStringList list;
        list.SetCommaText(text);
        ASSERT_EQ(list.Count(), text.startsWith(nul) ? 2 : 3);
        EXPECT_EQ(list.Strings(list.Count() - 1), text.right(1));
        TStringList back;
        // Writing the items out and parsing them again must give the same lines, so the NUL has to
        // survive output as well.
        back.SetCommaText(list.CommaText());
        EXPECT_EQ(Lines(back), Lines(list));
    }

    TStringList strict;
    strict.SetDelimiter(QLatin1Char(';'));
    // In strict mode only the delimiter splits: spaces stay in the items and the output has no
    // quotes.
    strict.SetStrictDelimiter(true);
    strict.SetDelimitedText(QStringLiteral(" a b ;c,d"));
    EXPECT_EQ(Lines(strict), QStringList({" a b ", "c,d"}));
    EXPECT_EQ(strict.DelimitedText(), QStringLiteral(" a b ;c,d"));
    // CommaText uses the comma and quoting whatever the list's own delimiter and strict settings
    // are, so both items are quoted, one for its spaces and one for its comma.
    EXPECT_EQ(strict.CommaText(), QStringLiteral("\" a b \",\"c,d\""));
}

TEST(StringList, LoadingDetectsTheByteOrderMarkAndReadsGbkOtherwise)
{
    const QString text = QStringLiteral("收件人=张三\r\n电话=138");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"utf8 bom", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf16le bom",
            QByteArray("\xFF\xFE")
                + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2)},
        {"gbk", prim::ToAnsi(text)},
    };
    for (const Case& c : cases) {
        TStringList list;
        ASSERT_TRUE(list.LoadFromBytes(c.bytes)) << c.name;
        EXPECT_EQ(Lines(list), QStringList({"收件人=张三", "电话=138"})) << c.name;
    }
    // Built by hand with the high byte of each unit first, so the order does not depend on the
    // host.
    QByteArray be("\xFE\xFF");
    for (const QChar ch : text) {
        be += char(ch.unicode() >> 8);
        be += char(ch.unicode() & 0xFF);
    }
    TStringList list;
    list.LoadFromBytes(be);
    EXPECT_EQ(list.Values(QStringLiteral("收件人")), QStringLiteral("张三"));
    // A named encoding is used as is and skips its own mark.
    list.LoadFromBytes(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), TTextEncoding::Utf8);
    EXPECT_EQ(list.Strings(0), QStringLiteral("收件人=张三"));
    // Without a mark nothing identifies these bytes as UTF-8, so the encoding has to be named;
    // unmarked input is otherwise read as in the "gbk" row.
    list.LoadFromBytes(text.toUtf8(), TTextEncoding::Utf8);
    EXPECT_EQ(list.Strings(0), QStringLiteral("收件人=张三"));
}

TEST(StringList, SavedFilesReadBackAsWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TStringList list;
    list.AddStrings(QStringList {"快递单", "", "ok"});

    const QString utf8 = dir.filePath(QStringLiteral("u.txt"));
    ASSERT_TRUE(list.SaveToFile(utf8));
    QFile f(utf8);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares raw bytes, because reading through the list would hide the details: the default
    // encoding is UTF-8 with a mark, and the last line gets a break too.
    EXPECT_EQ(f.readAll(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("快递单\r\n\r\nok\r\n").toUtf8());
    f.close();
    TStringList back;
    ASSERT_TRUE(back.LoadFromFile(utf8));
    EXPECT_TRUE(back.Equals(list));

    // The files are loaded without naming the encoding: the two UTF-16 forms are recognised by
    // their marks, and Ansi is the fallback. The path is reused, so a save must replace the
    // previous content entirely.
    for (const auto enc : {TTextEncoding::Ansi, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
        const QString path = dir.filePath(QStringLiteral("e.txt"));
        ASSERT_TRUE(list.SaveToFile(path, enc));
        TStringList read;
        ASSERT_TRUE(read.LoadFromFile(path));
        EXPECT_EQ(Lines(read), Lines(list)) << int(enc);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open before saving, as SaveToStream returns false for a closed device.
    buffer.open(QIODevice::WriteOnly);
    list.SetWriteBOM(false);
    ASSERT_TRUE(list.SaveToStream(buffer, TTextEncoding::Utf8));
    EXPECT_EQ(bytes, QStringLiteral("快递单\r\n\r\nok\r\n").toUtf8());
}

TEST(StringList, FailedLoadOrSaveReportsFalseAndKeepsTheList)
{
    QTemporaryDir dir;
    TStringList list;
    list.Add(QStringLiteral("keep"));
    EXPECT_FALSE(list.LoadFromFile(dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(Lines(list), QStringList({"keep"}));
    // Saving does not create missing folders; it fails instead.
    EXPECT_FALSE(list.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.txt"))));
    QBuffer closed;
    // The buffer was never opened, so both directions must fail, and a failed load must not empty
    // the list first.
    EXPECT_FALSE(list.LoadFromStream(closed));
    EXPECT_FALSE(list.SaveToStream(closed));
    EXPECT_EQ(Lines(list), QStringList({"keep"}));
}

TEST(StringList, AssignCopiesLinesObjectsAndSettings)
{
    TObject o;
    TStringList source;
    source.SetLineBreak(QStringLiteral("|"));
    source.SetSorted(true);
    source.SetDuplicates(TDuplicates::dupAccept);
    source.AddObject(QStringLiteral("b"), &o);
    // The sorted source places "a" ahead of "b", so the object of "b" moves to index 1, where the
    // copy is checked.
    source.Add(QStringLiteral("a"));

    TStringList copy;
    copy.Add(QStringLiteral("old"));
    // Replaces the old line and takes over the settings as well. The object pointer itself is
    // copied, so both lists refer to the same object and neither owns it.
    copy.Assign(source);
    EXPECT_EQ(Lines(copy), QStringList({"a", "b"}));
    EXPECT_EQ(copy.Objects(1), &o);
    EXPECT_EQ(copy.Text(), QStringLiteral("a|b|"));
    EXPECT_TRUE(copy.Sorted());
    EXPECT_EQ(copy.Duplicates(), TDuplicates::dupAccept);
    // Assigning a list to itself must not clear it before reading from it.
    copy.Assign(copy);
    EXPECT_EQ(copy.Count(), 2);

    // The copied dupAccept setting lets the repeats in; under dupIgnore the count would stay 2.
    // The source grows while it is being read, so the call must stop after the two original lines.
    copy.AddStrings(copy); // adding a list to itself doubles it once
    EXPECT_EQ(Lines(copy), QStringList({"a", "a", "b", "b"}));
}

} // namespace stringlisttest_detail
