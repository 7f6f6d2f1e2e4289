#include "utils/system/xCharCodeString.h"
#include "utils/system/xConstString_2018_11_09.h"
#include "utils/system/xEnglishEncrypt.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(Scrambler, ConstStringKeepsLengthAndComesBack)
{
    const QString texts[] = {QString(), u"a"_qs, u"aaaa"_qs, u"http://api.example.com/v1?k=1"_qs,
        u"菜鸟打印组件，中文常量"_qs, QString::fromUtf16(u"\x0001\xFFFF\xD83D\xDE00")};
    for (const QString& plain : texts) {
        const QString scrambled = TxConstString_2018_11_09::Encode(plain);
        EXPECT_EQ(scrambled.size(), plain.size());
        if (!plain.isEmpty()) {
            EXPECT_NE(scrambled, plain);
        }
        EXPECT_EQ(TxConstString_2018_11_09::Decode(scrambled), plain);
        // Stored as a character-code text and read back the way callers do.
        const QString stored = TxCharCodeString::StringToCharCode(scrambled);
        EXPECT_EQ(TxConstString_2018_11_09::Decode(TxCharCodeString::CharCodeToString(stored)), plain);
    }
    // The same character scrambles differently at different positions.
    const QString aaaa = TxConstString_2018_11_09::Encode(u"aaaa"_qs);
    EXPECT_NE(aaaa.at(0), aaaa.at(1));
}

TEST(Scrambler, EnglishEncryptIsHexLedByARandomValue)
{
    const QRegularExpression upperHex(u"^([0-9A-F]{2})+$"_qs);
    for (const QString& key : {QString(), u"k"_qs, u"另一个密钥"_qs}) {
        for (const QString& plain : {QString(), u"ZTO-Express 123"_qs, u"张三的网店"_qs}) {
            const QString coded = TxEnglishEncrypt::Encrypt_001_Custom(plain, key);
            EXPECT_TRUE(upperHex.match(coded).hasMatch()) << coded.toStdString();
            EXPECT_EQ(coded.size(), 2 + 2 * plain.toUtf8().size());
            EXPECT_EQ(TxEnglishEncrypt::Decrypt_001_Custom(coded, key), plain);
        }
    }
    // Two calls differ, and both come back.
    const QString first = TxEnglishEncrypt::Encrypt_001_Custom(u"same"_qs, u"key"_qs);
    const QString second = TxEnglishEncrypt::Encrypt_001_Custom(u"same"_qs, u"key"_qs);
    EXPECT_NE(first, second);
    EXPECT_EQ(TxEnglishEncrypt::Decrypt_001_Custom(second, u"key"_qs), u"same"_qs);
    // The key matters, and the plain text does not show.
    EXPECT_NE(TxEnglishEncrypt::Decrypt_001_Custom(first, u"other"_qs), u"same"_qs);
    EXPECT_FALSE(first.contains(QString::fromLatin1(QByteArray("same").toHex().toUpper())));
    // Lower-case hex reads too.
    EXPECT_EQ(TxEnglishEncrypt::Decrypt_001_Custom(first.toLower(), u"key"_qs), u"same"_qs);
}

TEST(Scrambler, EnglishDecryptRefusesWhatItCannotRead)
{
    for (const QString& bad : {QString(), u"A"_qs, u"0G12"_qs, u"12 3"_qs, u"ABC"_qs})
        EXPECT_EQ(TxEnglishEncrypt::Decrypt_001_Custom(bad, QString()), QString()) << bad.toStdString();
    EXPECT_EQ(
        TxEnglishEncrypt::Decrypt_001_Custom(u"7F"_qs, QString()), QString()); // the leading value alone
}
