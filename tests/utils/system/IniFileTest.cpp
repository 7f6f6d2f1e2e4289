/*
 * Checks the ini classes and their helpers by comparing stored bytes, line lists and values read
 * back. Three ways of working are covered: TMemIniFile collects changes until UpdateFile stores
 * them, TIniFile stores a successful write at once, and TxIniFile takes a file path with each
 * call. The helper functions work on an ini object that the test passes in. Tests that need a file
 * build its path in the fixture's temporary directory, so no file passes from one test to another.
 * The executable name and the log class are process-wide instead, so the test that sets them
 * resets them at its end.
 */
#include "utils/system/IniFile.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/CustomIniFileHelper.h"
#include "utils/system/MemIniFileHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/xIniFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace inifiletest_detail {

// A file that cannot be opened gives an empty array, just like an empty file, so comparing with
// empty content does not prove that the file exists.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The ASSERT macros need a function that returns void. A failure leaves only this function: the
// calling test is marked as failed but runs on.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    // Opened without QIODevice::Text, so "\r\n" and "\n" reach the disk as given; the byte
    // comparisons depend on that. The destructor flushes and closes the file before an ini object
    // opens it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

} // namespace inifiletest_detail

// GoogleTest builds a new fixture object for each test, so each one starts with an empty
// directory, which QTemporaryDir removes again together with its files.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Only joins the names; neither the file nor a folder in between is created.
    QString Path(const QString& name) const { return dir.filePath(name); }
    // The qualified name is needed: inside the class a plain ReadAll would find this member and
    // call itself without end.
    static QByteArray ReadAll(const QString& path) { return inifiletest_detail::ReadAll(path); }
    static void WriteAll(const QString& path, const QByteArray& bytes)
    {
        inifiletest_detail::WriteAll(path, bytes);
    }
};

// --------------------------------------------------------------- the ini file

TEST_F(IniFileTest, LoadAndSaveKeepsEveryByte)
{
    const QByteArray files[] = {
        // comments, blank lines, a section the program does not know, keys
        // before any section, odd spacing, a line without "=", Chinese text
        "; options\r\nstray=1\r\n\r\n[Main]\r\nWidth = 100\r\n2@Width=80\r\n\r\n"
        "[Unknown]\r\n# kept\r\nfoo=bar=baz\r\njust text\r\n\r\n[Main]\r\nWidth=5\r\n",
        "\xEF\xBB\xBF[\xE4\xB8\xAD]\r\n\xE5\x90\x8D=\xE5\x80\xBC\r\n", // UTF-8 with byte-order mark
        "[a]\nx=1\n\n[b]\ny=2", // LF line ends, no break at the end
        "",
    };
    // The rounds share one path, so WriteAll has to truncate what the round before left. With
    // nothing changed, UpdateFile must still report success.
    for (const QByteArray& bytes : files) {
        const QString path = Path(u"keep.ini"_qs);
        WriteAll(path, bytes);
        TMemIniFile ini(path);
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ReadAll(path), bytes);
    }
}

TEST_F(IniFileTest, UnknownSectionSurvivesAChangeElsewhere)
{
    const QString path = Path(u"options.ini"_qs);
    WriteAll(path,
        "[Known]\r\nA=1\r\n\r\n[FromANewerVersion]\r\n; note\r\nX = some value\r\n\r\n[Tail]\r\nB=2\r\n");
    TMemIniFile ini(path);
    // One change replaces a value and the other adds a key, so the block between them has to
    // survive both an edit above it and an insertion below it.
    ASSERT_TRUE(ini.WriteInteger(u"Known"_qs, u"A"_qs, 7));
    ASSERT_TRUE(ini.WriteString(u"Tail"_qs, u"C"_qs, u"3"_qs));
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(ReadAll(path),
        QByteArray("[Known]\r\nA=7\r\n\r\n[FromANewerVersion]\r\n; note\r\nX = some value\r\n\r\n"
                   "[Tail]\r\nB=2\r\nC=3\r\n"));
}

TEST_F(IniFileTest, NamesIgnoreCaseAndBlanksAndTheFirstOneCounts)
{
    TMemIniFile ini;
    ini.SetText(u"[Main]\r\n  Width = 100 \r\nwidth=200\r\n[main]\r\nHeight=5\r\n[Other]\r\nk=\r\n"_qs);
    // Blanks around the name and the value are dropped on both sides of the lookup: "  Width = 100
    // " answers to "WIDTH" and to " width" with "100". The later width=200 is never reached.
    EXPECT_EQ(ini.ReadString(u"MAIN"_qs, u"WIDTH"_qs, u"d"_qs), u"100"_qs);
    EXPECT_EQ(ini.ReadString(u" main "_qs, u" width"_qs, u"d"_qs), u"100"_qs);
    // A repeated section's later block is kept but not read.
    EXPECT_EQ(ini.ReadString(u"Main"_qs, u"Height"_qs, u"d"_qs), u"d"_qs);
    // An empty value is a value; a missing key gives the default.
    EXPECT_EQ(ini.ReadString(u"Other"_qs, u"k"_qs, u"d"_qs), QString());
    EXPECT_TRUE(ini.ValueExists(u"other"_qs, u"K"_qs));
    EXPECT_FALSE(ini.ValueExists(u"Other"_qs, u"missing"_qs));
    EXPECT_TRUE(ini.SectionExists(u"OTHER"_qs));
    EXPECT_FALSE(ini.SectionExists(u"Nope"_qs));

    // The listings follow the same rules: the repeated [main] and width are left out, and names
    // keep the spelling of their first appearance. Each call replaces the list's contents, or the
    // second check would still see Main and Other.
    TStringList list;
    ini.ReadSections(list);
    EXPECT_EQ(list.ToStringList(), (QStringList {u"Main"_qs, u"Other"_qs}));
    ini.ReadSection(u"main"_qs, list);
    EXPECT_EQ(list.ToStringList(), QStringList {u"Width"_qs});
    ini.ReadSectionValues(u"Main"_qs, list);
    EXPECT_EQ(list.ToStringList(), QStringList {u"Width=100"_qs});
}

TEST_F(IniFileTest, NewKeysAndSectionsGoWhereAPersonWouldPutThem)
{
    TMemIniFile ini;
    ini.SetText(u"[A]\r\nx = 1\r\n; about B\r\n\r\n[B]\r\n; only a comment\r\n"_qs);
    // y lands directly after "x = 1", before "; about B", so a comment written above the next
    // section header stays next to that header.
    ini.WriteString(u"a"_qs, u"y"_qs, u"2"_qs); // after the last key of A
    ini.WriteString(u"A"_qs, u"X"_qs, u"9"_qs); // rewritten with its own spelling and spacing
    ini.WriteString(u"B"_qs, u"z"_qs, u"3"_qs); // after the comment of a section without keys
    ini.WriteString(u"C"_qs, u"w"_qs, u"4"_qs); // a new section after a blank line
    // An existing line changes only in its value: "x = 1" becomes "x = 9" although the call said
    // X. New keys are written without blanks around the "=". The blank line before [C] is added by
    // the write, since the text before it ended with z=3.
    EXPECT_EQ(ini.GetLines(),
        (QStringList {u"[A]"_qs, u"x = 9"_qs, u"y=2"_qs, u"; about B"_qs, QString(), u"[B]"_qs,
            u"; only a comment"_qs, u"z=3"_qs, QString(), u"[C]"_qs, u"w=4"_qs}));
}

TEST_F(IniFileTest, IndexedKeysAreStoredLiterally)
{
    const QString path = Path(u"grid.ini"_qs);
    {
        // The inner scope ends this object before the file is read again, so the later checks can
        // get 120 only from the disk.
        TMemIniFile ini(path);
        ASSERT_TRUE(ini.WriteInteger(u"DBGrid.ColumnWidths"_qs, u"2@Width"_qs, 120));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // The leading line break proves that the key starts its line, with nothing put before "2@". It
    // can match because the section header comes first.
    EXPECT_TRUE(ReadAll(path).contains("\r\n2@Width=120\r\n"));
    const TMemIniFile ini(path);
    // The helper joins index and name with "@": 2 and "Width" look up "2@Width". Index 3 has no
    // such key, so the last check gets its default of -1.
    EXPECT_EQ(
        TCustomIniFileHelper::ReadInteger_ByIndexName(ini, u"DBGrid.ColumnWidths"_qs, 2, u"Width"_qs, 0),
        120);
    EXPECT_EQ(
        TCustomIniFileHelper::ReadString_ByIndexName(ini, u"DBGrid.ColumnWidths"_qs, 2, u"Width"_qs, u""_qs),
        u"120"_qs);
    EXPECT_EQ(
        TCustomIniFileHelper::ReadInteger_ByIndexName(ini, u"DBGrid.ColumnWidths"_qs, 3, u"Width"_qs, -1),
        -1);
}

TEST_F(IniFileTest, ReadsGbkFilesAndWritesUtf8)
{
    const QString path = Path(u"windows.ini"_qs);
    // The bytes are built with ToAnsi because source literals are Unicode; a plain toUtf8 here
    // would never reach the GBK branch of the loader.
    const QByteArray gbk
        = "[" + prim::ToAnsi(u"发件人"_qs) + "]\r\nName=" + prim::ToAnsi(u"张三"_qs) + "\r\n";
    WriteAll(path, gbk);
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString(u"发件人"_qs, u"name"_qs, QString()), u"张三"_qs);
    ASSERT_TRUE(ini.WriteString(u"发件人"_qs, u"City"_qs, u"杭州"_qs));
    ASSERT_TRUE(ini.UpdateFile());
    // The whole file changes its encoding, including the lines that were not touched, and no
    // byte-order mark is put in front.
    EXPECT_EQ(ReadAll(path), (u"[发件人]\r\nName=张三\r\nCity=杭州\r\n"_qs).toUtf8());
}

// One stray byte in a UTF-8 file does not make it GBK: every Chinese text
// survives a load and save, and the original is kept as ".bak" (logged).
TEST_F(IniFileTest, OneStrayByteKeepsUtf8AndTheOriginalIsKept)
{
    // Must come before the first save: the log line about the backup has to land in the Log folder
    // of the temporary directory, where the end of this test looks for it.
    TApplicationHelper::SetExeName(dir.filePath(u"ParcelPrinter"_qs));
    zBasicTextFileLog::RegisterLogLinesClass<TBasicTextFileLogLines>();
    const QString path = Path(u"options.ini"_qs);
    // The byte FF never occurs in valid UTF-8. It stands on a line of its own between two
    // sections, so texts before and after it show whether the decoder recovers.
    const QByteArray original = (u"[店铺]\r\n名称=岚山小店\r\n"_qs).toUtf8() + "\xFF"
        + (u"\r\n[打印机]\r\n快递单=得力DL-888D\r\n"_qs).toUtf8();
    WriteAll(path, original);
    {
        TMemIniFile ini(path);
        EXPECT_EQ(ini.ReadString(u"店铺"_qs, u"名称"_qs, QString()), u"岚山小店"_qs);
        EXPECT_EQ(ini.ReadString(u"打印机"_qs, u"快递单"_qs, QString()), u"得力DL-888D"_qs);
        ASSERT_TRUE(ini.WriteString(u"店铺"_qs, u"电话"_qs, u"138"_qs));
        ASSERT_TRUE(ini.UpdateFile());
        // A second save has nothing left to convert: the backup stays the original.
        ASSERT_TRUE(ini.WriteString(u"店铺"_qs, u"电话"_qs, u"139"_qs));
        ASSERT_TRUE(ini.UpdateFile());
    }
    // If each save made a backup, the second one would have replaced the original bytes with the
    // converted text holding 138.
    EXPECT_EQ(ReadAll(path + u".bak"_qs), original);
    const QString saved = QString::fromUtf8(ReadAll(path));
    // The stray byte has become U+FFFD, so only the backup still holds FF. The new key goes above
    // that line, because a line without "=" is not a key and the last key of the section is 名称.
    EXPECT_TRUE(saved.startsWith(
        u"[店铺]\r\n名称=岚山小店\r\n电话=139\r\n\uFFFD\r\n[打印机]\r\n快递单=得力DL-888D"_qs))
        << saved.toStdString();
    TMemIniFile again(path);
    EXPECT_EQ(again.ReadString(u"打印机"_qs, u"快递单"_qs, QString()), u"得力DL-888D"_qs);

    QString log;
    // The files are joined so that the test does not depend on how the log names them.
    for (const QFileInfo& fi : QDir(dir.filePath(u"Log"_qs)).entryInfoList(QDir::Files))
        log += QString::fromUtf8(ReadAll(fi.filePath()));
    EXPECT_TRUE(log.contains(u"options.ini.bak"_qs)) << log.toStdString();
    // Both settings outlive the fixture. Left in place, they would point later tests at a
    // directory that is gone by then.
    zBasicTextFileLog::SetLogLinesClass(nullptr);
    TApplicationHelper::SetExeName(QString());
}

// A real GBK file is still read as GBK; its save keeps the original too.
TEST_F(IniFileTest, GbkFileIsBackedUpBeforeItsFirstUtf8Save)
{
    const QString path = Path(u"gbk.ini"_qs);
    const QByteArray gbk
        = "[" + prim::ToAnsi(u"店铺"_qs) + "]\r\nName=" + prim::ToAnsi(u"岚山小店"_qs) + "\r\n";
    WriteAll(path, gbk);
    // TIniFile needs no UpdateFile: the single WriteString below has to make the backup and then
    // store the UTF-8 text.
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString(u"店铺"_qs, u"Name"_qs, QString()), u"岚山小店"_qs);
    ASSERT_TRUE(ini.WriteString(u"店铺"_qs, u"City"_qs, u"杭州"_qs));
    EXPECT_EQ(ReadAll(path + u".bak"_qs), gbk);
    EXPECT_EQ(ReadAll(path), (u"[店铺]\r\nName=岚山小店\r\nCity=杭州\r\n"_qs).toUtf8());
}

TEST_F(IniFileTest, WritesThatWouldBreakTheFileAreRefusedOrFlattened)
{
    TMemIniFile ini;
    ini.SetText(u"[S]\r\nk=1\r\n"_qs);
    // Each pair would not read back as written. A blank name trims to nothing, "a=b" would become
    // key a, a line break would split the line, "[x]" would look like a section and ";x" like a
    // comment. In a section name, "]" would end the header early and a line break could open
    // another section.
    const struct {
        QString section;
        QString key;
    } refused[] = {
        {u"S"_qs, QString()},
        {u"S"_qs, u" "_qs},
        {u"S"_qs, u"a=b"_qs},
        {u"S"_qs, u"a\nb"_qs},
        {u"S"_qs, u"[x]"_qs},
        {u"S"_qs, u";x"_qs},
        {u"a]b"_qs, u"k"_qs},
        {u"a\r\n[b"_qs, u"k"_qs},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, u"v"_qs)) << c.key.toStdString();
        EXPECT_FALSE(ini.LastError().isEmpty());
    }
    EXPECT_EQ(ini.GetLines(), (QStringList {u"[S]"_qs, u"k=1"_qs}));

    // Values are treated more gently than names: the write succeeds, and each line break, "\r\n"
    // as well as "\n", becomes one blank. The "[Evil]" then stands in the middle of a line and
    // opens no section.
    ASSERT_TRUE(ini.WriteString(u"S"_qs, u"k"_qs, u"line1\r\n[Evil]\nx=1"_qs));
    EXPECT_EQ(ini.ReadString(u"S"_qs, u"k"_qs, QString()), u"line1 [Evil] x=1"_qs);
    EXPECT_FALSE(ini.SectionExists(u"Evil"_qs));
}

TEST_F(IniFileTest, NumbersBooleansAndDates)
{
    TMemIniFile ini;
    ini.SetText(u"[N]\r\nhex=$1F\r\nchex=0x10\r\nbad=12a\r\nempty=\r\nyes=yes\r\nneg=-3\r\n"_qs);
    // Both hexadecimal spellings count: $1F is 1*16+15 = 31 and 0x10 is 16. "12a" is not read as
    // 12; like an empty value, it gives the default.
    EXPECT_EQ(ini.ReadInteger(u"N"_qs, u"hex"_qs, 0), 31);
    EXPECT_EQ(ini.ReadInteger(u"N"_qs, u"chex"_qs, 0), 16);
    EXPECT_EQ(ini.ReadInteger(u"N"_qs, u"bad"_qs, 7), 7);
    EXPECT_EQ(ini.ReadInteger(u"N"_qs, u"empty"_qs, 7), 7);
    // A boolean is read as a number, where nonzero means true, so -3 is true. The word "yes" is no
    // number, and asking with both defaults shows that the default comes back.
    EXPECT_TRUE(ini.ReadBool(u"N"_qs, u"neg"_qs, false));
    EXPECT_TRUE(ini.ReadBool(u"N"_qs, u"yes"_qs, true));
    EXPECT_FALSE(ini.ReadBool(u"N"_qs, u"yes"_qs, false));
    EXPECT_EQ(ini.ReadFloat(u"N"_qs, u"bad"_qs, 1.5), 1.5);

    const struct {
        double value;
        const char* text;
    } floats[] = {{0.1, "0.1"}, {-2.5, "-2.5"}, {100, "100"}, {1e20, "1E20"}, {1.5e-5, "1.5E-5"},
        {123456789012345.0, "123456789012345"}, {0.0001, "0.0001"}};
    // The comparison is exact on purpose: the text must carry enough digits to give the same
    // double again. Small numbers change form between 0.0001, written plainly, and 1.5E-5;
    // exponents have no plus sign and no padding.
    for (const auto& c : floats) {
        ASSERT_TRUE(ini.WriteFloat(u"F"_qs, u"v"_qs, c.value));
        EXPECT_EQ(ini.ReadString(u"F"_qs, u"v"_qs, QString()), QString::fromLatin1(c.text));
        EXPECT_EQ(ini.ReadFloat(u"F"_qs, u"v"_qs, -1), c.value);
    }

    const struct {
        TDateTime value;
        const char* text;
    } dates[] = {
        {dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(9, 5, 7, 0), "2024/3/5 9:05:07"},
        {dtv::EncodeDate(2024, 12, 25), "2024/12/25"},
        {dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(23, 59, 59, 250), "2024/3/5 23:59:59.250"},
    };
    // The time is left out at midnight and the milliseconds when they are zero. Month, day and
    // hour are not padded, while minutes and seconds are, as in "2024/3/5 9:05:07". A time is a
    // fraction of a day and rarely exact in a double, so half a millisecond of difference is
    // allowed.
    for (const auto& c : dates) {
        ASSERT_TRUE(ini.WriteDateTime(u"D"_qs, u"v"_qs, c.value));
        EXPECT_EQ(ini.ReadString(u"D"_qs, u"v"_qs, QString()), QString::fromLatin1(c.text));
        EXPECT_NEAR(ini.ReadDateTime(u"D"_qs, u"v"_qs, -1), c.value, 0.5 / dtv::MSecsPerDay);
    }
    EXPECT_EQ(ini.ReadDateTime(u"N"_qs, u"bad"_qs, 42.0), 42.0);
}

TEST_F(IniFileTest, DeletingKeysAndSections)
{
    TMemIniFile ini;
    ini.SetText(u"[A]\r\nk=1\r\nK=2\r\nj=3\r\n\r\n[B]\r\nx=1\r\n[a]\r\nk=4\r\n"_qs);
    // Removes k=1 and K=2 together. Taking only the first would bring the second one to light, and
    // the key would seem to have changed its value to 2.
    EXPECT_TRUE(ini.DeleteKey(u"A"_qs, u"k"_qs));
    EXPECT_FALSE(ini.ValueExists(u"A"_qs, u"k"_qs)); // the repeated key does not come up
    // A key that is already absent counts as deleted, so callers need not check for it first.
    EXPECT_TRUE(ini.DeleteKey(u"A"_qs, u"missing"_qs));
    EXPECT_TRUE(ini.EraseSection(u"a"_qs)); // both blocks
    EXPECT_FALSE(ini.SectionExists(u"A"_qs));
    // The blank line that ended the first block went with it, so [B] is now the first line.
    EXPECT_EQ(ini.GetLines(), (QStringList {u"[B]"_qs, u"x=1"_qs}));
}

TEST_F(IniFileTest, IniFileStoresEveryChangeAndSeesOtherWriters)
{
    const QString path = Path(u"live.ini"_qs);
    TIniFile ini(path);
    // The file does not exist yet; the first write creates it.
    ASSERT_TRUE(ini.WriteString(u"S"_qs, u"a"_qs, u"1"_qs));
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\r\na=1\r\n"));
    // Another writer (same size of value) changes the file: the next read sees it.
    ASSERT_TRUE(TxIniFile::WriteString(path, u"S"_qs, u"a"_qs, u"2"_qs));
    // Both versions of the file are 10 bytes long, so a check of the size alone would miss the
    // change and still answer "1".
    EXPECT_EQ(ini.ReadString(u"S"_qs, u"a"_qs, QString()), u"2"_qs);

    // A read-only file is not replaced, and the refused change is not kept either.
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    EXPECT_FALSE(ini.WriteString(u"S"_qs, u"a"_qs, u"3"_qs));
    EXPECT_FALSE(ini.LastError().isEmpty());
    EXPECT_EQ(ini.ReadString(u"S"_qs, u"a"_qs, QString()), u"2"_qs);
    EXPECT_EQ(ReadAll(path), QByteArray("[S]\r\na=2\r\n"));
    // Write permission returns so that the cleanup of the directory does not meet a read-only
    // file, which Windows refuses to delete.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // A file in a folder that does not exist cannot be stored.
    TMemIniFile nowhere(Path(u"no/such/dir/x.ini"_qs));
    // The result is left unchecked: this write changes only the memory, and the missing folder
    // matters when UpdateFile tries to store.
    nowhere.WriteString(u"S"_qs, u"a"_qs, u"1"_qs);
    EXPECT_FALSE(nowhere.UpdateFile());
    TMemIniFile nameless;
    EXPECT_FALSE(nameless.UpdateFile());
}

// ---------------------------------------------------------------- the helpers

TEST_F(IniFileTest, ReadOrWriteMovesValuesBothWays)
{
    namespace H = TCustomIniFileHelper;
    TMemIniFile ini;
    int width = 640;
    bool visible = true;
    double ratio = 0.75;
    QString title = u"标题"_qs;
    // The flag gives the direction: rwWrite copies the variable into the ini, rwRead copies the
    // ini into the variable. One list of calls can so serve both loading and saving.
    H::ReadOrWriteInteger(ini, rwWrite, u"W"_qs, u"Width"_qs, width);
    H::ReadOrWriteBool(ini, rwWrite, u"W"_qs, u"Visible"_qs, visible);
    H::ReadOrWriteFloat(ini, rwWrite, u"W"_qs, u"Ratio"_qs, ratio);
    H::ReadOrWriteString(ini, rwWrite, u"W"_qs, u"Title"_qs, title);
    EXPECT_EQ(ini.GetLines(),
        (QStringList {u"[W]"_qs, u"Width=640"_qs, u"Visible=1"_qs, u"Ratio=0.75"_qs, u"Title=标题"_qs}));

    // Cleared first, so that the values checked below can only come from the ini.
    width = 0;
    visible = false;
    ratio = 0;
    title.clear();
    H::ReadOrWriteInteger(ini, rwRead, u"W"_qs, u"Width"_qs, width);
    H::ReadOrWriteBool(ini, rwRead, u"W"_qs, u"Visible"_qs, visible);
    H::ReadOrWriteFloat(ini, rwRead, u"W"_qs, u"Ratio"_qs, ratio);
    H::ReadOrWriteString(ini, rwRead, u"W"_qs, u"Title"_qs, title);
    EXPECT_EQ(width, 640);
    EXPECT_TRUE(visible);
    EXPECT_EQ(ratio, 0.75);
    EXPECT_EQ(title, u"标题"_qs);

    // Missing keys: the forms without a default keep the variable, the others take the default.
    int keep = 9;
    H::ReadOrWriteInteger(ini, rwRead, u"W"_qs, u"Missing"_qs, keep);
    EXPECT_EQ(keep, 9);
    H::ReadOrWriteInteger(ini, rwRead, u"W"_qs, u"Missing"_qs, keep, 5);
    EXPECT_EQ(keep, 5);
    TDateTime when = 1;
    H::ReadOrWriteDateTime(ini, rwRead, u"W"_qs, u"Missing"_qs, when, 2);
    EXPECT_EQ(when, 2);

    // Any other flag does nothing.
    const QStringList before = ini.GetLines();
    int other = 1;
    // The value 2 is neither direction: Width stays 640, New is not created, and the default 3
    // does not reach the variable.
    H::ReadOrWriteInteger(ini, TReadOrWrite(2), u"W"_qs, u"Width"_qs, other);
    H::ReadOrWriteInteger(ini, TReadOrWrite(2), u"W"_qs, u"New"_qs, other, 3);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(ini.GetLines(), before);
}

TEST_F(IniFileTest, DefaultsStayOutOfTheFile)
{
    namespace H = TCustomIniFileHelper;
    TMemIniFile ini;
    ini.SetText(u"[S]\r\nn=7\r\nm=7\r\nb=0\r\ns=x\r\n"_qs);
    int n = 0;
    // Writing a value equal to the default removes the key: n is 0, so n=7 disappears. A later
    // read then follows whatever default it is given, here 5.
    H::ReadOrWriteInteger_DeleteDefault(ini, rwWrite, u"S"_qs, u"n"_qs, n, 0);
    EXPECT_FALSE(ini.ValueExists(u"S"_qs, u"n"_qs));
    H::ReadOrWriteInteger_DeleteDefault(ini, rwRead, u"S"_qs, u"n"_qs, n, 5);
    EXPECT_EQ(n, 5);

    int m = -1;
    // Either of two defaults removes the key. -1 matches the second one, while the 3 written next
    // matches neither and is stored.
    H::ReadOrWriteInteger_DeleteDefaults(ini, rwWrite, u"S"_qs, u"m"_qs, m, 0, -1);
    EXPECT_FALSE(ini.ValueExists(u"S"_qs, u"m"_qs));
    m = 3;
    H::ReadOrWriteInteger_DeleteDefaults(ini, rwWrite, u"S"_qs, u"m"_qs, m, 0, -1);
    EXPECT_EQ(ini.ReadString(u"S"_qs, u"m"_qs, QString()), u"3"_qs);

    bool b = true;
    H::ReadOrWriteBool_DeleteDefault(ini, rwWrite, u"S"_qs, u"b"_qs, b, true);
    EXPECT_FALSE(ini.ValueExists(u"S"_qs, u"b"_qs));
    // Set to the opposite of the default, so that the true below must come from the missing key.
    b = false;
    H::ReadOrWriteBool_DeleteDefault(ini, rwRead, u"S"_qs, u"b"_qs, b, true);
    EXPECT_TRUE(b);

    QString s = u"abc"_qs;
    H::ReadOrWriteString_DeleteDefault(ini, rwWrite, u"S"_qs, u"s"_qs, s, u"ABC"_qs); // case counts
    EXPECT_EQ(ini.ReadString(u"S"_qs, u"s"_qs, QString()), u"abc"_qs);
    H::ReadOrWriteString_DeleteDefault(ini, rwWrite, u"S"_qs, u"s"_qs, s, u"abc"_qs);
    EXPECT_FALSE(ini.ValueExists(u"S"_qs, u"s"_qs));

    QString t = u"  x  "_qs;
    // The variable itself is trimmed as well as the stored text. On reading, the default is
    // trimmed too: " d " arrives as "d".
    H::ReadOrWriteString_Trim(ini, rwWrite, u"S"_qs, u"t"_qs, t, QString());
    EXPECT_EQ(t, u"x"_qs);
    EXPECT_EQ(ini.ReadString(u"S"_qs, u"t"_qs, QString()), u"x"_qs);
    t.clear();
    H::ReadOrWriteString_Trim(ini, rwRead, u"S"_qs, u"missing"_qs, t, u" d "_qs);
    EXPECT_EQ(t, u"d"_qs);
}

TEST_F(IniFileTest, ReadBoolTrueFalse)
{
    TMemIniFile ini;
    ini.SetText(u"[S]\r\na=true\r\nb=FALSE\r\nc=1\r\nd=0\r\ne=yes\r\nf= True \r\ng=2\r\n"_qs);
    // Where a value is understood, start and expected differ, so a helper that did nothing would
    // fail. "yes" and the missing key run from both starts to show that the variable is left
    // alone. Case and outer blanks do not matter, and the number 2 counts as true.
    const struct {
        const char16_t* key;
        bool start;
        bool expected;
    } cases[] = {
        {u"a", false, true},
        {u"b", true, false},
        {u"c", false, true},
        {u"d", true, false},
        {u"e", true, true},
        {u"e", false, false},
        {u"f", false, true},
        {u"g", false, true},
        {u"missing", true, true},
        {u"missing", false, false},
    };
    for (const auto& c : cases) {
        bool value = c.start;
        TCustomIniFileHelper::ReadBool_TrueFalse(ini, u"S"_qs, QString::fromUtf16(c.key), value);
        EXPECT_EQ(value, c.expected) << QString::fromUtf16(c.key).toStdString() << " from " << c.start;
    }
}

TEST_F(IniFileTest, ReadingHelpers)
{
    namespace H = TCustomIniFileHelper;
    TMemIniFile ini;
    ini.SetText(u"[Print]\r\nCopies=2\r\nPrinter=\r\n\r\n[其它]\r\n"_qs);
    QString v = u"old"_qs;
    H::ReadStringIfExists(ini, u"Print"_qs, u"Missing"_qs, v);
    EXPECT_EQ(v, u"old"_qs);
    // "Printer=" exists with an empty value, so it overwrites the variable; only a missing key
    // leaves "old" in place.
    H::ReadStringIfExists(ini, u"Print"_qs, u"Printer"_qs, v);
    EXPECT_EQ(v, QString());
    v = u"old"_qs;
    H::ReadStringToVar(ini, u"Print"_qs, u"Missing"_qs, v);
    EXPECT_EQ(v, u"old"_qs);
    H::ReadStringToVar(ini, u"Print"_qs, u"Copies"_qs, v);
    EXPECT_EQ(v, u"2"_qs);

    EXPECT_TRUE(H::ExistsSection(ini, u"print"_qs));
    EXPECT_TRUE(H::ExistsSection(ini, u"其它"_qs)); // a section without keys exists too
    EXPECT_FALSE(H::ExistsSection(ini, u"Nope"_qs));

    TStringList list;
    // The stale entry shows that the list is replaced and not added to.
    list.Add(u"stale"_qs);
    EXPECT_TRUE(H::GetSectionValuesList(ini, u"Print"_qs, list));
    EXPECT_EQ(list.ToStringList(), (QStringList {u"Copies=2"_qs, u"Printer="_qs}));
    H::ReadSectionKeys(ini, u"Print"_qs, list);
    EXPECT_EQ(list.ToStringList(), (QStringList {u"Copies"_qs, u"Printer"_qs}));
    EXPECT_EQ(H::GetSectionValuesText(ini, u"Print"_qs), u"Copies=2\r\nPrinter=\r\n"_qs);
    EXPECT_EQ(H::ReadSectionValuesText(ini, u"Nope"_qs), QString());
}

TEST_F(IniFileTest, WriteSectionValuesByMode)
{
    // The text gives c=3 and b=5: lines without a name or without "=" are dropped, and the later b
    // wins over 9. Mode 0 replaces the section, so the order of the text counts. Mode 1 drops @a
    // but rewrites b where it stands and adds c after it. Mode 2 does the same and keeps @a.
    const struct {
        int mode;
        QStringList expected;
    } cases[] = {
        {0, {u"c=3"_qs, u"b=5"_qs}},
        {1, {u"b=5"_qs, u"c=3"_qs}},
        {2, {u"@a=1"_qs, u"b=5"_qs, u"c=3"_qs}},
    };
    for (const auto& c : cases) {
        TMemIniFile ini;
        ini.SetText(u"[S]\r\n@a=1\r\nb=2\r\n[T]\r\nt=1\r\n"_qs);
        TStringList lines;
        lines.SetText(u" c = 3 \r\n=4\r\nno separator\r\nb=9\r\nb=5\r\n"_qs);
        TCustomIniFileHelper::WriteSectionValues(ini, u"S"_qs, lines, c.mode);
        TStringList values;
        ini.ReadSectionValues(u"S"_qs, values);
        EXPECT_EQ(values.ToStringList(), c.expected) << "mode " << c.mode;
        // In each mode the section that follows must stay as it was.
        EXPECT_EQ(ini.ReadString(u"T"_qs, u"t"_qs, QString()), u"1"_qs);
    }

    // The edge case of the text: mode 1 with c=3 and =4.
    TMemIniFile ini;
    ini.SetText(u"[S]\r\n@a=1\r\nb=2\r\n"_qs);
    TCustomIniFileHelper::WriteSectionValuesText(ini, u"S"_qs, u"c=3\r\n=4"_qs, 1);
    // b is not in the text and yet stays, which separates mode 1 from the full replacement of mode
    // 0. @a goes, and "=4" has no name to be stored under.
    EXPECT_EQ(TCustomIniFileHelper::GetSectionValuesText(ini, u"S"_qs), u"b=2\r\nc=3\r\n"_qs);
}

TEST_F(IniFileTest, MemIniFileTextAndResource)
{
    TMemIniFile ini;
    // The three kinds of line break, "\n", "\r\n" and a lone "\r", each end a line. GetText writes
    // them as "\r\n" and closes the last line too.
    TMemIniFileHelper::SetText(ini, u"[A]\nx=1\r\n; c\r[B]"_qs);
    EXPECT_EQ(TMemIniFileHelper::GetText(ini), u"[A]\r\nx=1\r\n; c\r\n[B]\r\n"_qs);

    EXPECT_TRUE(TMemIniFileHelper::LoadFromRes(ini, u"varcharfieldslength"_qs, u"RES"_qs));
    EXPECT_EQ(ini.ReadInteger(u"t_Bill_Company"_qs, u"CompanyName"_qs, 0), 30);
    // An unknown resource still returns true and empties the ini, so the result does not tell
    // whether anything was loaded.
    EXPECT_TRUE(TMemIniFileHelper::LoadFromRes(ini, u"NoSuchResource"_qs, u"RES"_qs));
    EXPECT_EQ(TMemIniFileHelper::GetText(ini), QString());
}

// ---------------------------------------------------------- values by file path

TEST_F(IniFileTest, ByPathReadsWithoutCreating)
{
    const QString missing = Path(u"missing.ini"_qs);
    EXPECT_EQ(TxIniFile::ReadString(missing, u"S"_qs, u"k"_qs, u"def"_qs), u"def"_qs);
    EXPECT_EQ(TxIniFile::ReadInteger(missing, u"S"_qs, u"k"_qs, 3), 3);
    EXPECT_EQ(TxIniFile::ReadOneSectionStringsText(missing, u"S"_qs), QString());
    // Erasing from a missing file succeeds, since there is nothing left to remove. Replacing a
    // section is refused instead, and none of these calls may leave a file behind.
    EXPECT_TRUE(TxIniFile::EraseNameValue(missing, u"S"_qs, u"k"_qs));
    EXPECT_TRUE(TxIniFile::EraseSection(missing, u"S"_qs));
    EXPECT_FALSE(TxIniFile::WriteOneSectionStringsText(missing, u"S"_qs, u"a=1"_qs));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(IniFileTest, ByPathWrites)
{
    QString path = Path(u"by\\path.ini"_qs);
    path.replace(u'/', u'\\'); // typed the Windows way
    // The same file with forward slashes, for the plain QFile access at the end: outside Windows,
    // Qt does not take a backslash as a separator.
    const QString onDisk = Path(u"by/path.ini"_qs);
    EXPECT_FALSE(TxIniFile::WriteString(path, u"S"_qs, u"k"_qs, u"v"_qs)); // no folder yet
    // Takes the path of the file and creates the folder above it. The file itself comes from the
    // WriteString that follows.
    ASSERT_TRUE(TxIniFile::TryForceDirectories_ByIniFilePath(path));
    ASSERT_TRUE(TxIniFile::WriteString(path, u"S"_qs, u"k"_qs, u"v"_qs));
    ASSERT_TRUE(TxIniFile::WriteInteger(path, u"S"_qs, u"n"_qs, -12));
    ASSERT_TRUE(TxIniFile::WriteString(path, u"Keep"_qs, u"x"_qs, u"1"_qs));
    EXPECT_EQ(TxIniFile::ReadString(onDisk, u"s"_qs, u"K"_qs, QString()), u"v"_qs);
    EXPECT_EQ(TxIniFile::ReadInteger(path, u"S"_qs, u"n"_qs, 0), -12);
    // k holds "v", which is no number, so the default comes back although the key exists.
    EXPECT_EQ(TxIniFile::ReadInteger(path, u"S"_qs, u"k"_qs, 5), 5);

    // The section is replaced whole: keys not in the text disappear.
    ASSERT_TRUE(TxIniFile::WriteOneSectionStringsText(path, u"S"_qs, u" a = 1 \r\n=2\r\nb=\r\n"_qs));
    // k and n are gone, " a = 1 " has lost its blanks and "=2" is dropped for want of a name,
    // while "b=" stays as a key with an empty value.
    EXPECT_EQ(TxIniFile::ReadOneSectionStringsText(path, u"S"_qs), u"a=1\r\nb=\r\n"_qs);
    EXPECT_EQ(TxIniFile::ReadString(path, u"Keep"_qs, u"x"_qs, QString()), u"1"_qs);

    ASSERT_TRUE(TxIniFile::EraseNameValue(path, u"S"_qs, u"a"_qs));
    EXPECT_EQ(TxIniFile::ReadOneSectionStringsText(path, u"S"_qs), u"b=\r\n"_qs);
    ASSERT_TRUE(TxIniFile::EraseSection(path, u"S"_qs));
    // S stood first in the file; it goes together with the blank line before [Keep], so the file
    // now begins with that header.
    EXPECT_EQ(ReadAll(onDisk), QByteArray("[Keep]\r\nx=1\r\n"));
}
