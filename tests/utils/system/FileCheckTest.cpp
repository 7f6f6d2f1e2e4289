/*
 * Covers two groups of TxFile functions: blocks written to and read from the end of a file or
 * stream, and numeric check codes of a file's content. The block functions store no length or
 * marker, so a reader has to ask for the same size that was appended. Failed calls are checked for
 * side effects as well: no file created, no bytes changed, no buffer overwritten. The check codes
 * are compared with sums worked out by hand.
 */
#include "utils/system/xFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

namespace filechecktest_detail {

bool CheckPut(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray CheckGet(const QString& path)
{
    QFile f(path);
    // The marker text keeps a file that cannot be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sixteen consecutive values, such as 'a' to 'p', so a block read at a wrong offset or in a wrong
// order does not compare equal.
QByteArray Block(char first)
{
    QByteArray b(16, '\0');
    for (int i = 0; i < 16; ++i)
        b[i] = static_cast<char>(first + i);
    return b;
}

class FileCheck : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    QString P(const QString& rel) const { return tmp.path() + QLatin1Char('/') + rel; }
    QTemporaryDir tmp;
};

} // namespace filechecktest_detail

using filechecktest_detail::Block;
using filechecktest_detail::CheckGet;
using filechecktest_detail::CheckPut;
using filechecktest_detail::FileCheck;

TEST_F(FileCheck, BlocksAppendedAndReadFromTheEnd)
{
    const QString file = P(u"app.bin"_qs);
    QByteArray body(1000, '\0');
    for (int i = 0; i < body.size(); ++i)
        body[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(CheckPut(file, body));
    // Sets an extra permission bit, which would be lost if appending replaced the file with a
    // newly created one.
    QFile(file).setPermissions(QFile(file).permissions() | QFileDevice::ExeOwner);

    const QByteArray first = Block('a');
    const QByteArray second = Block('A');
    EXPECT_TRUE(TxFile::Config_AppendToFileEnd(file, first.constData(), 16));
    EXPECT_EQ(QFileInfo(file).size(), 1016);
    char read[16] = {};
    EXPECT_TRUE(TxFile::Config_ReadFromFileEnd(file, read, 16));
    EXPECT_EQ(QByteArray(read, 16), first);

    EXPECT_TRUE(TxFile::Config_AppendToFileEnd(file, second.constData(), 16));
    const QByteArray all = CheckGet(file);
    EXPECT_EQ(all.size(), 1032);
    EXPECT_EQ(all.left(1000), body); // the earlier content is unchanged
    EXPECT_EQ(all.mid(1000, 16), first); // nothing is replaced
    // Reading returns the last 16 bytes, so the newer block now hides the first one, which is
    // still stored before it.
    EXPECT_TRUE(TxFile::Config_ReadFromFileEnd(file, read, 16));
    EXPECT_EQ(QByteArray(read, 16), second);
    EXPECT_TRUE(QFileInfo(file).permissions() & QFileDevice::ExeOwner); // rewriting keeps the file's mode
    // Hidden files are included, so a temporary left by the rewriting would show up here.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList({u"app.bin"_qs}));
}

TEST_F(FileCheck, BlockFailures)
{
    ASSERT_TRUE(CheckPut(P(u"short.bin"_qs), "0123456789"));
    char buf[16];
    // A known filling, so the check after the failed read can tell that not even the ten available
    // bytes were copied.
    std::memset(buf, 'z', sizeof buf);
    EXPECT_FALSE(TxFile::Config_ReadFromFileEnd(P(u"short.bin"_qs), buf, 16)); // shorter than the block
    EXPECT_EQ(QByteArray(buf, 16), QByteArray(16, 'z'));
    // A block as long as the whole file is still allowed, and a size of zero succeeds without
    // reading anything; negative sizes and a null buffer are refused.
    EXPECT_TRUE(TxFile::Config_ReadFromFileEnd(P(u"short.bin"_qs), buf, 10));
    EXPECT_EQ(QByteArray(buf, 10), "0123456789");
    EXPECT_TRUE(TxFile::Config_ReadFromFileEnd(P(u"short.bin"_qs), buf, 0));
    EXPECT_FALSE(TxFile::Config_ReadFromFileEnd(P(u"short.bin"_qs), buf, -1));
    EXPECT_FALSE(TxFile::Config_ReadFromFileEnd(P(u"short.bin"_qs), nullptr, 4));
    EXPECT_FALSE(TxFile::Config_ReadFromFileEnd(P(u"missing.bin"_qs), buf, 4));

    // Appending needs an existing file and must not create one.
    EXPECT_FALSE(TxFile::Config_AppendToFileEnd(P(u"missing.bin"_qs), buf, 4));
    EXPECT_FALSE(QFileInfo::exists(P(u"missing.bin"_qs)));
    EXPECT_FALSE(TxFile::Config_AppendToFileEnd(P(u"short.bin"_qs), buf, -1));
    EXPECT_FALSE(TxFile::Config_AppendToFileEnd(P(u"short.bin"_qs), nullptr, 4));
    EXPECT_FALSE(TxFile::Config_AppendToFileEnd(tmp.path(), buf, 4));
    // One check for all the refused appends above: none of them changed the content.
    EXPECT_EQ(CheckGet(P(u"short.bin"_qs)), "0123456789");
}

TEST_F(FileCheck, BlocksInMemoryAndAsText)
{
    QByteArray storage("head");
    QBuffer buffer(&storage);
    EXPECT_TRUE(TxFile::Config_AppendToStreamEnd(&buffer, "abc", 3)); // opened when closed
    EXPECT_EQ(storage, "headabc");
    // The position ends up behind the new block: 4 bytes of "head" plus 3 appended.
    EXPECT_EQ(buffer.pos(), 7);
    buffer.seek(0);
    EXPECT_TRUE(TxFile::Config_AppendToStreamEnd(&buffer, "d", 1)); // always at the end
    EXPECT_EQ(storage, "headabcd");
    EXPECT_FALSE(TxFile::Config_AppendToStreamEnd(nullptr, "d", 1));
    EXPECT_FALSE(TxFile::Config_AppendToStreamEnd(&buffer, "d", -1));
    QByteArray fixed("x");
    QBuffer readOnly(&fixed);
    // Opened by the test without write access, so the function cannot append and must leave the
    // data as it is.
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(TxFile::Config_AppendToStreamEnd(&readOnly, "d", 1));
    EXPECT_EQ(fixed, "x");

    // Text blocks: two bytes per character, read back whole.
    QByteArray text("body");
    QBuffer textBuffer(&text);
    EXPECT_TRUE(TxFile::Config_AppendToStreamEnd(&textBuffer, u"配置A"_qs));
    // The characters are U+914D, U+7F6E and U+0041, low byte first: 4D 91, 6E 7F, 41 00. With
    // "body" that makes 4 + 6 = 10 bytes. The literal is split after \x7F because a hex escape
    // would otherwise take the "A" as a further digit.
    EXPECT_EQ(text,
        QByteArray("body\x4D\x91\x6E\x7F"
                   "A\0",
            10));
    ASSERT_TRUE(CheckPut(P(u"t.bin"_qs), text));
    // The count is in characters, so 3 reads the last 6 bytes and 1 reads the last 2.
    EXPECT_EQ(TxFile::Config_ReadFromFileEnd(P(u"t.bin"_qs), 3), u"配置A"_qs);
    EXPECT_EQ(TxFile::Config_ReadFromFileEnd(P(u"t.bin"_qs), 1), u"A"_qs);
    EXPECT_EQ(TxFile::Config_ReadFromFileEnd(P(u"t.bin"_qs), 6), QString()); // 12 bytes: longer than the file
    EXPECT_EQ(TxFile::Config_ReadFromFileEnd(P(u"missing"_qs), 1), QString());
    EXPECT_EQ(TxFile::Config_ReadFromFileEnd(P(u"t.bin"_qs), 0), QString());
}

TEST_F(FileCheck, CheckCodes)
{
    ASSERT_TRUE(CheckPut(P(u"empty.txt"_qs), QByteArray()));
    // An empty and a missing file give the same codes, so these functions cannot report a read
    // failure.
    for (const QString& path : {P(u"empty.txt"_qs), P(u"missing.txt"_qs)}) {
        EXPECT_EQ(TxFile::GetFileCRCCode(path, 31), 0);
        EXPECT_EQ(TxFile::GetFileCrcCode_201208(path), u"0-0"_qs);
        EXPECT_EQ(TxFile::GetFileCrcCode_SlipPrint_01(path), u"0-0"_qs);
        EXPECT_EQ(TxFile::GetFileCrcCode_LanshanPrint_01(path), u"0-0"_qs);
    }

    // "ab" = 97 + 98 = 195; the text forms count characters or bytes.
    ASSERT_TRUE(CheckPut(P(u"ab.txt"_qs), "ab"));
    // The weight multiplies the byte sum: 2 * 195 = 390, small enough that no remainder is taken.
    EXPECT_EQ(TxFile::GetFileCRCCode(P(u"ab.txt"_qs), 2), 390);
    EXPECT_EQ(TxFile::GetFileCrcCode_201208(P(u"ab.txt"_qs)), u"2-25545"_qs); // 131 * 195
    EXPECT_EQ(TxFile::GetFileCrcCode_SlipPrint_01(P(u"ab.txt"_qs)), u"2-50115"_qs); // 257 * 195
    EXPECT_EQ(TxFile::GetFileCrcCode_LanshanPrint_01(P(u"ab.txt"_qs)), u"2-25545"_qs);

    // The text codes sum characters, the byte codes bytes: "中" is one character of three UTF-8 bytes.
    ASSERT_TRUE(CheckPut(P(u"zh.txt"_qs), u"中"_qs.toUtf8()));
    // 0x4E2D is 20013, and 131 * 20013 = 2621703. Less 2 * 1000003 that leaves 621697, so the
    // expected text is "1-621697".
    EXPECT_EQ(TxFile::GetFileCrcCode_201208(P(u"zh.txt"_qs)), u"1-%1"_qs.arg(131 * 0x4E2D % 1000003));
    EXPECT_TRUE(TxFile::GetFileCrcCode_LanshanPrint_01(P(u"zh.txt"_qs)).startsWith(u"3-"_qs));

    // Large or negative weights neither overflow nor go negative.
    QByteArray big(200000, '\xFF');
    ASSERT_TRUE(CheckPut(P(u"big.bin"_qs), big));
    for (const int weight : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), -1}) {
        const int code = TxFile::GetFileCRCCode(P(u"big.bin"_qs), weight);
        // In C++ the remainder of a negative number is negative or zero, so a negative weight
        // needs an adjustment to land in 0 to 1000002.
        EXPECT_GE(code, 0) << weight;
        EXPECT_LT(code, 1000003) << weight;
    }
    const QString slip = TxFile::GetFileCrcCode_SlipPrint_01(P(u"big.bin"_qs));
    EXPECT_TRUE(slip.startsWith(u"200000-"_qs));
    // Skips the 7 characters of "200000-" to get at the code, which stays below 65521.
    EXPECT_LT(slip.mid(7).toLongLong(), 65521);
    EXPECT_EQ(TxFile::GetFileCrcCode_SlipPrint_01(P(u"big.bin"_qs)), slip); // stable
}
