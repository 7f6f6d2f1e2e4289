#include "utils/system/StreamHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace streamhelpertest_detail {

// An open memory stream holding the bytes, positioned at its end.
class Stream {
public:
    explicit Stream(const QByteArray& bytes = QByteArray())
    {
        m_buffer.setData(bytes);
        m_buffer.open(QIODevice::ReadWrite);
        m_buffer.seek(m_buffer.size());
    }
    QBuffer& operator*() { return m_buffer; }
    QBuffer* operator->() { return &m_buffer; }
    QByteArray Bytes() const { return m_buffer.data(); }

private:
    QBuffer m_buffer;
};

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(StreamHelper, HexTextOutIsTwoUpperCaseDigitsPerByteOfTheWholeStream)
{
    Stream s(QByteArray("\x00\x1F\xA0", 3));
    s->seek(2); // read from the start whatever the position
    EXPECT_EQ(TStreamHelper::ToHexText(*s), u"001FA0"_qs);

    Stream empty;
    EXPECT_EQ(TStreamHelper::ToHexText(*empty), QString());
}

TEST(StreamHelper, HexTextInReadsOnlyUpperCaseDigits)
{
    struct Case {
        QString text;
        QByteArray expected;
    };
    const Case cases[] = {
        {u"001FA0"_qs, QByteArray("\x00\x1F\xA0", 3)},
        // Lower-case letters (and anything else) read as 0.
        {u"001fa0"_qs, QByteArray("\x00\x10\x00", 3)},
        {u"FFg7 9"_qs, QByteArray("\xFF\x07\x09", 3)},
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) {
        Stream s("old content");
        TStreamHelper::LoadFromHexText(*s, c.text);
        EXPECT_EQ(s.Bytes(), c.expected) << c.text.toStdString();
        EXPECT_EQ(s->pos(), c.expected.size());
    }

    // An odd length leaves the stream alone.
    Stream odd("keep");
    TStreamHelper::LoadFromHexText(*odd, u"ABC"_qs);
    EXPECT_EQ(odd.Bytes(), QByteArray("keep"));

    // Round trip.
    Stream back;
    TStreamHelper::LoadFromHexText(*back, TStreamHelper::ToHexText(*Stream(QByteArray("\x7F\x80\xFE", 3))));
    EXPECT_EQ(back.Bytes(), QByteArray("\x7F\x80\xFE", 3));
}

TEST(StreamHelper, AppendsAtTheEndAndReplaces)
{
    Stream s("ab");
    s->seek(0);
    EXPECT_EQ(TStreamHelper::AppendAnsiString(*s, "cd"), 2);
    EXPECT_EQ(s.Bytes(), QByteArray("abcd"));
    EXPECT_EQ(TStreamHelper::AppendBuffer(*s, "xyz", 1), 1);
    EXPECT_EQ(TStreamHelper::AppendBuffer(*s, "xyz", 0), 0);
    EXPECT_EQ(TStreamHelper::AppendBuffer(*s, "xyz", -3), 0);
    EXPECT_EQ(TStreamHelper::AppendBuffer(*s, nullptr, 3), 0);
    EXPECT_EQ(s.Bytes(), QByteArray("abcdx"));

    // UTF-16 code units, low byte first, no terminator.
    EXPECT_EQ(TStreamHelper::ReplaceWithWideString(*s, u"中"_qs), 2);
    EXPECT_EQ(s.Bytes(), QByteArray("\x2D\x4E", 2));
    EXPECT_EQ(TStreamHelper::AppendWideString(*s, u"A"_qs), 2);
    EXPECT_EQ(s.Bytes(), QByteArray("\x2D\x4E\x41\x00", 4));

    EXPECT_EQ(TStreamHelper::ReplaceWithAnsiString(*s, "new"), 3);
    EXPECT_EQ(s.Bytes(), QByteArray("new"));
    TStreamHelper::ReplaceWithBytes(*s, QByteArray());
    EXPECT_TRUE(s.Bytes().isEmpty());
    EXPECT_EQ(s->pos(), 0);
}

TEST(StreamHelper, ReadsAllOrAPart)
{
    Stream s("0123456789");
    s->seek(7);
    EXPECT_EQ(TStreamHelper::ReadAllBytes(*s), QByteArray("0123456789"));

    struct Case {
        qint64 position;
        int count;
        QByteArray expected;
    };
    const Case cases[] = {
        {2, 3, "234"},
        {8, 5, "89"}, // up to count
        {10, 1, ""},
        {-1, 3, ""},
        {0, 0, ""},
        {0, -2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TStreamHelper::ReadAnsiStringAt(*s, c.position, c.count), c.expected)
            << c.position << "," << c.count;
    EXPECT_EQ(TStreamHelper::ReadHeadAnsiString(*s, 4), QByteArray("0123"));
}

TEST(StreamHelper, RecognisesPicturesByTheirFirstBytes)
{
    struct Case {
        QByteArray bytes;
        bool bmp;
        bool jpeg;
        bool png;
    };
    const Case cases[] = {
        {"BM6\x01", true, false, false},
        {"\xFF\xD8\xFF\xE0", false, true, false},
        {"\x89PNG\r\n\x1A\n", false, false, true},
        {"\x89PN", false, false, false}, // shorter than the signature
        {"B", false, false, false},
        {"", false, false, false},
        {"GIF89a", false, false, false},
    };
    for (const Case& c : cases) {
        Stream s(c.bytes);
        s->seek(s->size() / 2);
        const qint64 position = s->pos();
        EXPECT_EQ(TStreamHelper::IsBmp(*s), c.bmp) << c.bytes.toHex().toStdString();
        EXPECT_EQ(TStreamHelper::IsJpeg(*s), c.jpeg) << c.bytes.toHex().toStdString();
        EXPECT_EQ(TStreamHelper::IsPng(*s), c.png) << c.bytes.toHex().toStdString();
        EXPECT_EQ(s->pos(), position);
    }
}

TEST(StreamHelper, WorksOnBuffersNotYetOpenAndOnFiles)
{
    QByteArray bytes("start");
    QBuffer closed(&bytes);
    EXPECT_EQ(TStreamHelper::AppendAnsiString(closed, "+more"), 5);
    EXPECT_EQ(bytes, QByteArray("start+more"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(u"data.bin"_qs));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.write("some old bytes");
    TStreamHelper::ReplaceWithAnsiString(file, "AB");
    EXPECT_EQ(file.size(), 2);
    EXPECT_EQ(TStreamHelper::ToHexText(file), u"4142"_qs);
    file.close();

    // A closed file is no stream: nothing is read or written.
    EXPECT_EQ(TStreamHelper::AppendAnsiString(file, "x"), 0);
    EXPECT_TRUE(TStreamHelper::ReadAllBytes(file).isEmpty());
    EXPECT_EQ(ReadFile(file.fileName()), QByteArray("AB"));
}

TEST(StreamHelper, AReadOnlyStreamIsNotChanged)
{
    QByteArray bytes("fixed");
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    EXPECT_EQ(TStreamHelper::ReplaceWithAnsiString(buffer, "other"), 0);
    EXPECT_EQ(bytes, QByteArray("fixed"));
    EXPECT_EQ(TStreamHelper::ReadAllBytes(buffer), QByteArray("fixed"));
}

TEST(StreamHelper, SavesAMemoryStreamCreatingItsFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Stream s("payload");
    s->seek(3); // the whole content is saved, wherever the position is

    const QString path = dir.path() + u"/a/b/c/out.bin"_qs;
    ASSERT_TRUE(TMemoryStreamHelper::SaveToFile_ForceDir(*s, path));
    EXPECT_EQ(ReadFile(path), QByteArray("payload"));

    // Windows separators are accepted; an existing file is replaced.
    TStreamHelper::ReplaceWithAnsiString(*s, "second");
    QString windowsPath = path;
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    ASSERT_TRUE(TMemoryStreamHelper::SaveToFile_ForceDir(*s, windowsPath));
    EXPECT_EQ(ReadFile(path), QByteArray("second"));

    // A folder in the way, or a folder that cannot be made, fails.
    EXPECT_FALSE(TMemoryStreamHelper::SaveToFile_ForceDir(*s, dir.path() + u"/a/b"_qs));
    EXPECT_FALSE(TMemoryStreamHelper::SaveToFile_ForceDir(*s, path + u"/below/out.bin"_qs));
    EXPECT_FALSE(TMemoryStreamHelper::SaveToFile_ForceDir(*s, QString()));
}

} // namespace streamhelpertest_detail
