#include "utils/text/TextPrimitives.h"
#include "utils/text/Utf8Exact.h"

#include <gtest/gtest.h>

TEST(TextPrimitives, CopyPosAndTrimFollowTheBaseRules)
{
    EXPECT_EQ(prim::Copy(u"abc"_qs, 0, 2), u"ab"_qs);
    EXPECT_EQ(prim::Copy(u"abc"_qs, 2, 99), u"bc"_qs);
    EXPECT_EQ(prim::Copy(u"abc"_qs, 4, 1), QString());
    EXPECT_EQ(prim::Copy(u"abc"_qs, 1, 0), QString());
    EXPECT_EQ(prim::Pos(u""_qs, u"abc"_qs), 0);
    EXPECT_EQ(prim::Pos(u"c"_qs, u"abc"_qs), 3);
    EXPECT_EQ(prim::PosNoCase(u"B"_qs, u"abc"_qs), 2);
    // Full-width letters are not folded.
    EXPECT_EQ(prim::PosNoCase(u"Ａ"_qs, u"ａ"_qs), 0);
    EXPECT_EQ(prim::Trim(u"\u3000 a\t\r\n"_qs), u"\u3000 a"_qs);
    EXPECT_TRUE(prim::SameTextAscii(u"ABc"_qs, u"abC"_qs));
    EXPECT_FALSE(prim::SameTextAscii(u"Ä"_qs, u"ä"_qs));
}

TEST(TextPrimitives, AnsiWidthsUseGbk)
{
    EXPECT_EQ(prim::AnsiLength(u"中文a"_qs), 5);
    EXPECT_EQ(prim::FromAnsi(prim::ToAnsi(u"中文"_qs).left(3)), u"中 "_qs);
    EXPECT_EQ(prim::FromAnsi(prim::ToAnsi(u"收件人：张三"_qs)), u"收件人：张三"_qs);
}

// A text read from the database decodes as QString::fromUtf8 does, bad bytes
// and a leading byte-order mark included, and holds no room beyond its length.
TEST(TextPrimitives, Utf8IsDecodedAsQtDoesInExactlyItsLength)
{
    const QByteArray cases[] = {QByteArray(), QByteArray(""), "abc",
        u"浙江省杭州市西湖区文三路1号"_qs.toUtf8(), "\xF0\x9F\x93\xA6 box", "bad \xE6\xB5 end \xFF",
        "\xEF\xBB\xBF"
        "bom",
        QByteArray("a\0b", 3), u"长"_qs.repeated(200).toUtf8(), QByteArray(511, 'x') + "\xE6",
        QByteArray(513, 'y')};
    for (const QByteArray& utf8 : cases) {
        const QString text = prim::FromUtf8Exact(utf8);
        EXPECT_EQ(text, QString::fromUtf8(utf8)) << utf8.toHex().toStdString();
        EXPECT_EQ(text.isNull(), QString::fromUtf8(utf8).isNull()) << utf8.toHex().toStdString();
        EXPECT_LE(text.capacity(), text.size() + 8) << utf8.toHex().toStdString();
    }
}
