#include "utils/system/xCharCodeString.h"
#include "utils/system/xIDString.h"
#include "utils/system/xStrings.h"
#include "utils/system/xVersionString.h"

#include <gtest/gtest.h>

TEST(SmallCodec, DocumentNumbers)
{
    const TDateTime jan5 = dtv::EncodeDate(2024, 1, 5) + 0.75;
    struct Case {
        QString pre;
        int id;
        int length;
        QString expected;
    } cases[] = {
        {u"XS-"_qs, 7, 4, u"XS-20240105-0007"_qs},
        {u"XS"_qs, 7, 4, u"XS-20240105-0007"_qs},
        {u"CGFP--"_qs, 7, 2, u"CGFP--20240105-07"_qs}, // only one dash is dropped
        {u"XS"_qs, 12345, 4, u"XS-20240105-12345"_qs},
        {u"XS"_qs, -7, 4, u"XS-20240105--7"_qs},
        {u"KP"_qs, 0, 0, u"KP-20240105-0"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxIDString::MakeIDString(c.pre, c.id, jan5, c.length), c.expected)
            << c.expected.toStdString();
    EXPECT_EQ(TxIDString::MakeIDString(u"CK-"_qs, 42, 6), u"CK-000042"_qs);
    EXPECT_EQ(TxIDString::MakeIDString(u"CK"_qs, 1234567, 6), u"CK-1234567"_qs);
}

TEST(SmallCodec, MultiLineTexts)
{
    struct Case {
        QString text;
        int count;
        QString line0;
    } cases[] = {
        {QString(), 0, QString()},
        {u"\r\n"_qs, 0, QString()},
        {u"a\r\nb\r\n"_qs, 2, u"a"_qs},
        {u"a\rb\nc"_qs, 3, u"a"_qs},
        {u"\n\nx"_qs, 3, QString()},
        {u"\r\n\r\n"_qs, 2, QString()},
        {u"only"_qs, 1, u"only"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TxStrings::GetLinesCount(c.text), c.count) << c.text.toStdString();
        EXPECT_EQ(TxStrings::GetLine0(c.text), c.line0) << c.text.toStdString();
    }

    const QString settings = u"Name=张三\r\nname=李四\nPhone=138=0\nEmpty=\n=x"_qs;
    EXPECT_EQ(TxStrings::GetValueAsString(settings, u"NAME"_qs), u"张三"_qs); // first line wins
    EXPECT_EQ(TxStrings::GetValueAsString(settings, u"phone"_qs), u"138=0"_qs);
    EXPECT_EQ(TxStrings::GetValueAsString(settings, u"Empty"_qs), QString());
    EXPECT_EQ(TxStrings::GetValueAsString(settings, u"Nam"_qs), QString());
    EXPECT_EQ(TxStrings::GetValueAsString(settings, u"Missing"_qs), QString());
}

TEST(SmallCodec, CharacterCodes)
{
    EXPECT_EQ(TxCharCodeString::StringToCharCode(u"AB"_qs), u"#65#66"_qs);
    EXPECT_EQ(TxCharCodeString::StringToCharCode(QString()), QString());
    EXPECT_EQ(TxCharCodeString::CharCodeToString(u"#20013#25991"_qs), u"中文"_qs);
    EXPECT_EQ(TxCharCodeString::CharCodeToString(u"##65#x#66"_qs), u"AB"_qs);
    EXPECT_EQ(TxCharCodeString::CharCodeToString(u"#0#65536"_qs), QString());
    const QString text = u"运单号 Waybill №1"_qs;
    EXPECT_EQ(TxCharCodeString::CharCodeToString(TxCharCodeString::StringToCharCode(text)), text);

    EXPECT_EQ(TxCharCodeString::StringToWordArrayDelcare(u"AB"_qs),
        u"CS_1 : array [0..1 ] of Word = ( 65, 66 );"_qs);
    EXPECT_EQ(TxCharCodeString::StringToWordArrayDelcare(u"中"_qs),
        u"CS_1 : array [0..0 ] of Word = ( 20013 );"_qs);
}

TEST(SmallCodec, VersionNumbers)
{
    struct Case {
        QString text;
        double expected;
    } cases[] = {
        {u"8.1.12"_qs, 8.112},
        {u"8.0.3"_qs, 8.03},
        {u"V8.2"_qs, 8.2},
        {u"8"_qs, 8.0},
        {u".5"_qs, 0.5},
        {u"v 10 . 2b"_qs, 10.2},
        {u""_qs, -1.0},
        {u"beta"_qs, -1.0},
        {u"..."_qs, -1.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(TxVersionString::VersionStrToFloat(c.text, -1.0), c.expected)
            << c.text.toStdString();
    EXPECT_EQ(TxVersionString::VersionStrToFloat(u"8.1.12"_qs, 0), 8.112);

    EXPECT_EQ(TxVersionString::FloatToString_00(8), u"8.00"_qs);
    EXPECT_EQ(TxVersionString::FloatToString_00(8.03), u"8.03"_qs);
    EXPECT_EQ(TxVersionString::FloatToString_00(8.5), u"8.50"_qs);
    EXPECT_EQ(TxVersionString::FloatToString_00(8.035), u"8.035"_qs);
    EXPECT_EQ(TxVersionString::FloatToString_00(8.112), u"8.112"_qs);
}
