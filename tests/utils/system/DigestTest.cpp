/*
 * Checks the MD5 and percent-encoding helpers against known digests and against
 * QCryptographicHash, which serves as the independent reference. Text goes through two digest
 * classes that disagree on purpose: one hashes the UTF-8 bytes, the other part of the UTF-16
 * bytes. For files both give the same digest, but they answer differently when there is nothing to
 * read. The last test takes text to percent form and back.
 */
#include "utils/system/xEncode.h"
#include "utils/system/xMD5.h"
#include "utils/system/xMessageDigest5.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace digesttest_detail {

const QString kEmptyMd5 = u"D41D8CD98F00B204E9800998ECF8427E"_qs;

QString Md5OfBytes(const QByteArray& bytes)
{
    // toHex gives lower case, so the result is raised to match the upper-case helpers it is
    // compared with.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toUpper());
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A short or failed write returns another count than the size, so callers can assert on the
    // result before they hash the file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace digesttest_detail

TEST(Digest, TextForms)
{
    EXPECT_EQ(TxMessageDigest5::GetMD5StringUpper(QString()), digesttest_detail::kEmptyMd5);
    EXPECT_EQ(TxMessageDigest5::GetMD5StringLower(u"abc"_qs), u"900150983cd24fb0d6963f7d28e17f72"_qs);
    EXPECT_EQ(TxMessageDigest5::GetMD5StringUpper(u"abc"_qs), u"900150983CD24FB0D6963F7D28E17F72"_qs);
    EXPECT_EQ(TxMessageDigest5::HashString_UTF8_ToHex(u"abc"_qs), u"900150983CD24FB0D6963F7D28E17F72"_qs);
    EXPECT_EQ(TxMessageDigest5::HashString_UTF8_ToBase64(u"abc"_qs), u"kAFQmDzST7DWlj99KOF/cg=="_qs);
    EXPECT_EQ(TxMessageDigest5::HashString_UTF8_ToBytes(u"abc"_qs),
        QByteArray::fromHex("900150983cd24fb0d6963f7d28e17f72"));
    // UTF-8 bytes, no byte-order mark.
    EXPECT_EQ(TxMessageDigest5::GetMD5StringUpper(u"中"_qs),
        digesttest_detail::Md5OfBytes(QByteArray("\xE4\xB8\xAD")));
}

TEST(Digest, LegacyTextDigestTakesHalfTheBytes)
{
    // The expected input is the first n bytes of the UTF-16LE form of n characters. "abc" is 61 00
    // 62 00 63 00, so the three bytes hashed are 61 00 62, and the "c" never counts.
    struct Case {
        QString text;
        QByteArray input;
    } cases[] = {
        {u"abc"_qs, QByteArray("a\0b", 3)},
        {u"中"_qs, QByteArray("\x2D")}, // the low byte of U+4E2D
        {u"a中b"_qs, QByteArray("a\0\x2D", 3)},
        {QString(), QByteArray()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxMD5::GetMD5Code_ByString(c.text), digesttest_detail::Md5OfBytes(c.input))
            << c.text.toStdString();
    // The two text digests must not be swapped for one another: the same text gives different
    // values.
    EXPECT_NE(TxMD5::GetMD5Code_ByString(u"abc"_qs), TxMessageDigest5::GetMD5StringUpper(u"abc"_qs));
    EXPECT_EQ(TxMD5::GetMD5Code_ByString(QString()), digesttest_detail::kEmptyMd5);
}

TEST(Digest, Files)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"包.bin"_qs);
    QByteArray bytes;
    // The factor 7 is odd, so the bytes run through all 256 values, zero and line breaks included,
    // before the pattern repeats. A text-mode read would change the digest.
    for (int i = 0; i < 200000; ++i)
        bytes += char(i * 7);
    ASSERT_TRUE(digesttest_detail::WriteFile(path, bytes));
    const QString expected = digesttest_detail::Md5OfBytes(bytes);
    EXPECT_EQ(TxMessageDigest5::GetFileMD5_Upper(path), expected);
    EXPECT_EQ(TxMD5::GetMD5Code_ByFile(path), expected);

    const QString empty = dir.filePath(u"empty.bin"_qs);
    ASSERT_TRUE(digesttest_detail::WriteFile(empty, QByteArray()));
    EXPECT_EQ(TxMessageDigest5::GetFileMD5_Upper(empty), digesttest_detail::kEmptyMd5);
    EXPECT_EQ(TxMD5::GetMD5Code_ByFile(empty), digesttest_detail::kEmptyMd5);

    // Missing, no path, or a folder: no digest versus the digest of nothing.
    for (const QString& p : {dir.filePath(u"missing"_qs), QString(), dir.path()}) {
        // An empty result means "could not be read", which a caller can tell from an empty file.
        EXPECT_EQ(TxMessageDigest5::GetFileMD5_Upper(p), QString()) << p.toStdString();
        // This class gives the digest of zero bytes instead, so its result alone does not separate
        // a missing file from an empty one.
        EXPECT_EQ(TxMD5::GetMD5Code_ByFile(p), digesttest_detail::kEmptyMd5) << p.toStdString();
    }
}

TEST(Digest, PercentEveryByte)
{
    EXPECT_EQ(TxEncode::ChsToUTF8_Baidu(u"a中"_qs), u"%61%E4%B8%AD"_qs);
    EXPECT_EQ(TxEncode::ChsToUTF8_Baidu(QString()), QString());
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        {u"%61%E4%B8%AD"_qs, u"a中"_qs},
        {u"%%61"_qs, u"a"_qs}, // empty pieces dropped
        {u"61%62%"_qs, u"ab"_qs}, // no leading "%" needed
        {u"%e4%b8%ad"_qs, u"中"_qs},
        {u"%1261"_qs, u"a"_qs}, // the low 8 bits of 0x1261
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected outcome, so the check passes only if the call
        // really sets the flag.
        bool ok = false;
        EXPECT_EQ(TxEncode::UTF8ToChs_Baidu(c.in, &ok), c.out) << c.in.toStdString();
        EXPECT_TRUE(ok);
    }
    bool ok = true;
    // One bad piece discards the whole result: the valid %61 before it is not returned as "a".
    EXPECT_EQ(TxEncode::UTF8ToChs_Baidu(u"%61%zz"_qs, &ok), QString());
    EXPECT_FALSE(ok);
    const QString text = u"单号 SF123，收件人"_qs;
    EXPECT_EQ(TxEncode::UTF8ToChs_Baidu(TxEncode::ChsToUTF8_Baidu(text)), text);
}
