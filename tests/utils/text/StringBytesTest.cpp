/*
 * Checks the TxString helpers that treat a text as raw storage or as codes: byte swaps, numbers
 * packed into UTF-16 units, bounded copies, hex dumps, #code texts and scramblers. Expected values
 * are either written out by hand or come from a round trip, where the decoder must return what the
 * encoder was given. The constant-text scramblers take an extra step: the encoder yields a #code
 * text, which CharCodeTextToString or CharCodeTextToAnsiString must turn into scrambled characters
 * before the decoder can read it. Tests share no data, and the file test writes only below its own
 * temporary folder.
 */
#include "utils/text/StringList.h"
#include "utils/text/xString.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(StringBytes, ByteOrderReversesEveryWidthUnderAllThreeNames)
{
    for (auto f : {&TxString::WORD_Reverse, &TxString::WORD_Big51, &TxString::WORD_LittlePC}) {
        EXPECT_EQ(f(0x1234), 0x3412);
        // The result must compare as 65280; a signed 16-bit return type would give -256 and fail.
        EXPECT_EQ(f(0x00FF), 0xFF00);
    }
    for (auto f : {&TxString::DWORD_Reverse, &TxString::DWORD_Big51, &TxString::DWORD_LittlePC})
        EXPECT_EQ(f(0x12345678u), 0x78563412u);
    for (auto f : {&TxString::INTEGER_Reverse, &TxString::INTEGER_Big51, &TxString::INTEGER_LittlePC}) {
        // The input is negative, so a swap built on signed right shifts would drag the sign bit
        // along: 0x80000001 >> 24 gives 0xFFFFFF80 instead of 0x80.
        EXPECT_EQ(f(static_cast<int>(0x80000001u)), 0x01000080);
        EXPECT_EQ(f(0x000000FF), static_cast<int>(0xFF000000u));
    }
}

TEST(StringBytes, BinaryTexts)
{
    EXPECT_EQ(TxString::ByteToBin(5), u"00000101"_qs);
    EXPECT_EQ(TxString::ByteToBin(0xFF), u"11111111"_qs);
    EXPECT_EQ(TxString::ByteToBin_MCU(5), u"B0000_0101"_qs);
    EXPECT_EQ(TxString::ByteToBin_MCU(0xA3), u"B1010_0011"_qs);
    // This value reads the same from both ends, so it pins the width of 32 digits and the two
    // outer bits, but not the digit order.
    EXPECT_EQ(TxString::DWORDToBin(0x80000001u), u"1"_qs + QString(30, u'0') + u"1"_qs);

    // Up to 16 digits give 0 to 65535, so the -1 for a longer text cannot be mistaken for a value.
    struct Case {
        QString bin;
        int value;
    } cases[] = {
        {u"101"_qs, 5}, {u"1x1"_qs, 5}, // anything but "1" is a clear bit
        {u""_qs, 0}, {u"0000000000000001"_qs, 1}, {QString(16, u'1'), 65535},
        {QString(17, u'1'), -1}, // does not fit in 16 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxString::BinToInt(c.bin), c.value) << c.bin.toStdString();

    EXPECT_EQ(TxString::xMakeInt64(1, 2), 0x100000002LL);
    // The low half has to be widened as unsigned; sign extension would fill the high half with
    // ones and give -1.
    EXPECT_EQ(TxString::xMakeInt64(0, 0xFFFFFFFFu), 0xFFFFFFFFLL);
    EXPECT_EQ(TxString::xMakeInt64(0xFFFFFFFFu, 0xFFFFFFFFu), -1LL);
}

TEST(StringBytes, NumbersTravelInTheStorageOfTexts)
{
    // Storage is UTF-16 low byte first: the int's low half is the first character.
    const QString four = TxString::IntToByte4(0x12345678);
    // One character per byte, although the four bytes fill only the first two characters. ASSERT
    // stops the test here, because at() below needs those characters to exist.
    ASSERT_EQ(four.size(), 4);
    EXPECT_EQ(four.at(0).unicode(), 0x5678);
    EXPECT_EQ(four.at(1).unicode(), 0x1234);
    for (int v : {0, 1, -1, 0x12345678, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(TxString::Byte4ToInt(TxString::IntToByte4(v)), v);
    EXPECT_EQ(TxString::Byte4ToInt(QString()), 0); // missing bytes read as 0
    // One character supplies two bytes, 0x41 and 0x00; the two absent ones count as zero.
    EXPECT_EQ(TxString::Byte4ToInt(QString(QChar(u'\x0041'))), 0x41);

    EXPECT_EQ(TxString::DoubleToByte8(1.0).size(), 8);
    // EXPECT_EQ compares exactly, so no bit may get lost; the smallest denormal has just its
    // lowest bit set.
    for (double v : {0.0, 3.25, -1e300, std::numeric_limits<double>::denorm_min()})
        EXPECT_EQ(TxString::Byte8ToDouble(TxString::DoubleToByte8(v)), v);
    // NaN is unequal even to itself, so it needs isnan instead of a row in the loop above.
    EXPECT_TRUE(std::isnan(TxString::Byte8ToDouble(TxString::DoubleToByte8(std::nan("")))));
    EXPECT_EQ(TxString::Byte8ToDouble(QString()), 0.0);

    EXPECT_EQ(TxString::BooleanToByte1(true), QString(QChar(u'\x01')));
    EXPECT_EQ(TxString::BooleanToByte1(false), QString(QChar(u'\0')));
    // Only a text of exactly one zero character reads as false; an empty text and two zero
    // characters both read as true.
    EXPECT_FALSE(TxString::Byte1ToBoolean(QString(QChar(u'\0'))));
    EXPECT_TRUE(TxString::Byte1ToBoolean(QString()));
    EXPECT_TRUE(TxString::Byte1ToBoolean(QString(2, QChar(u'\0'))));
    EXPECT_TRUE(TxString::Byte1ToBoolean(u"x"_qs));
}

TEST(StringBytes, CopiesIntoCallerArraysStopAtTheirEnd)
{
    // The span covers three of the four elements, so the last '#' is a guard that shows any write
    // past the end.
    char16_t wide[4] = {u'#', u'#', u'#', u'#'};
    TxString::MoveStringToArray_Wide(u"中文abc"_qs, std::span<char16_t>(wide, 3));
    EXPECT_EQ(QStringView(wide, 4), u"中文a#");
    // An empty text writes nothing, not even a terminating zero, so the earlier content stays.
    TxString::MoveStringToArray_Wide(QString(), wide);
    EXPECT_EQ(QStringView(wide, 4), u"中文a#");

    char ansi[3] = {'#', '#', '#'};
    // The third '#' survives: a shorter text is neither terminated nor padded.
    TxString::MoveStringToArray_Ansi("ab", ansi);
    EXPECT_EQ(QByteArray(ansi, 3), "ab#");
    TxString::MoveStringToArray_Ansi("wxyz", ansi);
    EXPECT_EQ(QByteArray(ansi, 3), "wxy");

    // 4 + 2 + 2 bytes without padding, so the record fills exactly four UTF-16 characters.
    struct Rec {
        quint32 a;
        quint16 b;
        quint16 c;
    } rec {0x11223344u, 0x5566, 0x7788};
    QString s(4, QChar(u'\xFFFF'));
    // Five bytes, 44 33 22 11 66 in little-endian memory, fill two characters and the low half of
    // the third, which turns 0xFFFF into 0xFF66.
    TxString::MoveRecordToString(rec, s, 5);
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s.at(0).unicode(), 0x3344);
    EXPECT_EQ(s.at(1).unicode(), 0x1122);
    EXPECT_EQ(s.at(2).unicode(), 0xFF66); // an odd count leaves the other byte alone
    EXPECT_EQ(s.at(3).unicode(), 0xFFFF);

    // A short text grows; a count past the record stops at the record.
    QString small;
    TxString::MoveRecordToString(rec, small, 100);
    ASSERT_EQ(small.size(), 4);
    EXPECT_EQ(small.at(3).unicode(), 0x7788);
}

TEST(StringBytes, ByteArraysAndAnsiTexts)
{
    // The explicit length keeps the embedded zero; without it the array would end after "abc".
    const QByteArray bytes("abc\0d", 5);
    EXPECT_EQ(TxString::BytesToAnsiString(bytes, 2), "ab");
    EXPECT_EQ(TxString::BytesToAnsiString(bytes, 99), bytes);
    EXPECT_EQ(TxString::BytesToAnsiString(bytes, -1), QByteArray());
    const quint8 open[] = {0x41, 0x42, 0x43};
    EXPECT_EQ(TxString::BytesToAnsiString(open, 2), "AB");
    EXPECT_EQ(TxString::BytesToAnsiString(open, 9), "ABC");
    EXPECT_EQ(TxString::BytesToAnsiString(open), "ABC");

    // The units are 0x0041, 0x4E2D, 0 and 0x0042. Reading ends at the zero unit, so B is not
    // returned, and a second argument of 0 does not mean an empty result.
    EXPECT_EQ(TxString::BytesToWideString2(QByteArray("A\0\x2D\x4E\0\0B\0", 8), 0), u"A中"_qs);
    // The fifth byte is half a character and is dropped.
    EXPECT_EQ(TxString::BytesToWideString2(QByteArray("A\0B\0C", 5), 99), u"AB"_qs); // no zero: up to the end

    QByteArray target("xx");
    // The return value is the number of bytes copied. A QByteArray that is too short grows, a
    // longer one keeps its tail, and a fixed array cuts the text at its size.
    EXPECT_EQ(TxString::AnsiStringToBytes("abcd", target), 4);
    EXPECT_EQ(target, "abcd");
    QByteArray longer("123456");
    EXPECT_EQ(TxString::AnsiStringToBytes("ab", longer), 2);
    EXPECT_EQ(longer, "ab3456");
    quint8 fixed[3] = {0, 0, 0};
    EXPECT_EQ(TxString::AnsiStringToBytes("wxyz", fixed), 3);
    EXPECT_EQ(fixed[2], 'y');

    // Whole pairs are swapped and an odd last character is lost: ab, cd, e becomes ba, dc.
    EXPECT_EQ(TxString::SwapStringAs2Chars(u"abcde"_qs), u"badc"_qs);
    EXPECT_EQ(TxString::SwapStringAs2Chars(u"a"_qs), QString());
}

TEST(StringBytes, HexadecimalDumpsAndTexts)
{
    // count limits the characters, with 0 meaning all of them; line is the number of characters
    // per row, and 0 acts like 1. Codes above 0xFF print four digits instead of two.
    struct Case {
        QString s;
        int count;
        int line;
        QString expected;
    } cases[] = {
        {u"AB"_qs, 0, 1, u"41 \r\n42 "_qs},
        {u"AB"_qs, 0, 2, u"41 42 "_qs},
        {u"ABC"_qs, 2, 2, u"41 42 \r\n"_qs}, // only the text's own end drops the break
        {u"ABC"_qs, 9, 0, u"41 \r\n42 \r\n43 "_qs},
        {u"中\n"_qs, 0, 9, u"4E2D 0A "_qs},
        {QString(), 0, 1, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxString::StrToAscii_Hex(c.s, c.count, c.line), c.expected) << c.s.toStdString();
    EXPECT_EQ(TxString::StrToAscii_Hex(u"AB", 0, 1), u"41 \r\n42 "_qs);
    // The cast picks the pointer overload, which must accept null and return an empty text.
    EXPECT_EQ(TxString::StrToAscii_Hex(static_cast<const char16_t*>(nullptr), 0, 1), QString());

    // Each pair of digits is one byte of storage, so 41 42 becomes the single character 0x4241.
    // The size is still one character per pair.
    const QString fromHex = TxString::HexStrToStr(u"41424344"_qs);
    ASSERT_EQ(fromHex.size(), 4);
    EXPECT_EQ(fromHex.at(0).unicode(), 0x4241);
    EXPECT_EQ(fromHex.at(1).unicode(), 0x4443);
    // The invalid pair zz ends the conversion: 42 and 43 are not read, and the rest stays zero.
    const QString stopped = TxString::HexStrToStr(u"41zz4243"_qs);
    ASSERT_EQ(stopped.size(), 4);
    EXPECT_EQ(stopped.at(0).unicode(), 0x0041);
    EXPECT_EQ(stopped.at(1).unicode(), 0);

    EXPECT_EQ(TxString::GbToUnicodeString(u"中A"_qs), u"4E2D0041"_qs);
    // Here four digits make one character, high byte first, in either letter case.
    struct Back {
        QString hex;
        QString text;
    } backs[] = {
        {u"4E2D00"_qs, u"中"_qs}, // a short rest is ignored
        {u"4e2d0041"_qs, u"中A"_qs},
        {u"4E2G"_qs, QString()},
        {u"0041004G"_qs, QString()}, // one bad group empties everything
        {u"003F003F"_qs, QString()}, // only question marks
        {u"003F0041"_qs, u"?A"_qs},
    };
    for (const auto& b : backs)
        EXPECT_EQ(TxString::UnicodeStringToGB(b.hex), b.text) << b.hex.toStdString();
}

TEST(StringBytes, CharacterCodeTexts)
{
    EXPECT_EQ(TxString::StringToCharCodeText(u"AB"_qs), u"#65#66"_qs);
    EXPECT_EQ(TxString::StringToCharCodeText(u"中"_qs), u"#20013"_qs);
    EXPECT_EQ(TxString::StringToCharCodeText(QString()), QString());

    // Pieces between # signs are read as numbers, decimal or with $ as hexadecimal. Empty, invalid
    // and zero pieces add no character, so "##65#x#66" leaves just 65 and 66.
    struct Case {
        QString code;
        QString text;
    } cases[] = {
        {u"#65#66"_qs, u"AB"_qs}, {u"65#66"_qs, u"AB"_qs}, {u"#0#65"_qs, u"A"_qs},
        {u"##65#x#66"_qs, u"AB"_qs}, {u"#65536#65"_qs, u"A"_qs}, // low 16 bits are 0
        {u"#65601"_qs, u"A"_qs}, // 65536 + 65
        {u"#$41#20013"_qs, u"A中"_qs},
        {u"# 66#67 "_qs, u"B"_qs}, // leading blanks are read over, trailing ones are not
    };
    for (const auto& c : cases)
        EXPECT_EQ(TxString::CharCodeTextToString(c.code), c.text) << c.code.toStdString();

    // 256 keeps its low byte 0 as a real byte, while a literal 0 is dropped. That gives three
    // bytes from four codes.
    EXPECT_EQ(TxString::CharCodeTextToAnsiString(u"#65#256#66#0"_qs), QByteArray("A\0B", 3));
    // Only the Chinese characters are coded; the ASCII A leaves no trace in the result.
    EXPECT_EQ(TxString::GBToFormCharCodeText(u"A中文"_qs, u"#"_qs), u"#20013#25991"_qs);
    EXPECT_EQ(TxString::GBToFormCharCodeText(u"A中"_qs, u"&#"_qs), u"&#20013"_qs);
}

TEST(StringBytes, XorScramblersGiveChineseBack)
{
    const QString plain = u"收件人 Zhang 三"_qs;
    const QString once = TxString::StrXor(plain, 0x5A);
    EXPECT_NE(once, plain);
    EXPECT_EQ(TxString::StrXor(once, 0x5A), plain);
    // 0x41 xor 0x20 is 0x61.
    EXPECT_EQ(TxString::StrXor(u"A"_qs, 0x20), u"a"_qs);

    // Bytes from 0x80 up are negative where char is signed. The blank after \x80 also ends the hex
    // escape, which would otherwise take in "ab".
    const QByteArray ansi("\x01\xff\x80 ab", 6);
    EXPECT_EQ(TxString::AnsiStrXor(TxString::AnsiStrXor(ansi, 0xA5), 0xA5), ansi);
    EXPECT_EQ(TxString::AnsiStrXor("A", 0x20), "a");
}

TEST(StringBytes, XorFilesRoundTripAndLeaveTheListOnFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"list.dat"_qs);

    TStringList saved;
    saved.Add(u"店铺=小王的店"_qs);
    saved.Add(u"key=secret"_qs);
    ASSERT_TRUE(TxString::SaveToFileXor(saved, path, 0x37));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray onDisk = f.readAll();
    // Equal size means the file holds one scrambled byte per UTF-8 byte, with no header or length
    // field.
    EXPECT_EQ(onDisk.size(), saved.Text().toUtf8().size());
    EXPECT_FALSE(onDisk.contains("secret")); // not readable at a glance

    TStringList loaded;
    ASSERT_TRUE(TxString::LoadFromFileXor(loaded, path, 0x37));
    EXPECT_TRUE(loaded.Equals(saved));

    // A failed load must not clear the list first, so the old entry has to survive.
    TStringList untouched;
    untouched.Add(u"keep"_qs);
    EXPECT_FALSE(TxString::LoadFromFileXor(untouched, dir.filePath(u"missing.dat"_qs), 0x37));
    ASSERT_EQ(untouched.Count(), 1);
    EXPECT_EQ(untouched[0], u"keep"_qs);
    EXPECT_FALSE(TxString::SaveToFileXor(saved, dir.filePath(u"no/such/folder/x.dat"_qs), 0x37));
}

TEST(StringBytes, My26UsesCapitalsAndReverses)
{
    for (const QString& s : {QString(), u"abc XYZ 019"_qs, u"中文，收件人"_qs, QString(40, u'\x7f')}) {
        const QString coded = TxString::StrToMy26(s);
        // Every UTF-8 byte becomes two capitals, so a Chinese character of three bytes takes six.
        EXPECT_EQ(coded.size(), 2 * s.toUtf8().size());
        for (const QChar c : coded)
            EXPECT_TRUE(c >= u'A' && c <= u'Z') << coded.toStdString();
        EXPECT_EQ(TxString::My26ToStr(coded), s);
    }
    // The same character codes differently at different positions.
    const QString aaa = TxString::StrToMy26(u"aaa"_qs);
    EXPECT_NE(aaa.mid(0, 2), aaa.mid(2, 2));
    // Texts StrToMy26 cannot have made.
    EXPECT_EQ(TxString::My26ToStr(u"ABC"_qs), QString());
    EXPECT_EQ(TxString::My26ToStr(u"ab"_qs), QString());
    EXPECT_EQ(TxString::My26ToStr(u"ZZ"_qs), QString());
}

TEST(StringBytes, ConstantTextScramblersRoundTripThroughCharacterCodes)
{
    // The last text holds the lowest and highest non-zero code units and a surrogate pair, which
    // must survive unit by unit.
    const QString texts[]
        = {QString(), u"Hello"_qs, u"中文常量，带符号!"_qs, QString::fromUtf16(u"\x0001\xFFFF\xD83D\xDE00")};
    for (const QString& s : texts) {
        const QString code = TxString::ConstString_Encode_201104(s);
        if (!s.isEmpty()) {
            EXPECT_TRUE(code.startsWith(u'#'));
            EXPECT_NE(code, TxString::StringToCharCodeText(s));
        }
        const QString scrambled = TxString::CharCodeTextToString(code);
        EXPECT_EQ(scrambled.size(), s.size()); // no scrambled character is lost as 0
        EXPECT_EQ(TxString::ConstString_Decode_201104(scrambled), s);
    }
    // The check code is taken over the scrambled characters, the same form the decoder reads, not
    // over the plain text or the #code text.
    const auto crc104 = [](const QString& s) {
        return TxString::ConstString_GetCrcCode_201104(
            TxString::CharCodeTextToString(TxString::ConstString_Encode_201104(s)));
    };
    EXPECT_EQ(crc104(u"abc"_qs), crc104(u"abc"_qs));
    // Same letters in another order, so a plain sum of codes would not pass.
    EXPECT_NE(crc104(u"abc"_qs), crc104(u"acb"_qs));

    // Byte 0 is left out, so the round trip is not claimed for it. The counter is an int because
    // an 8-bit one could not reach 256.
    QByteArray allBytes;
    for (int b = 1; b < 256; ++b)
        allBytes += static_cast<char>(b);
    for (const QByteArray& s : {QByteArray(), QByteArray("plain"), allBytes}) {
        const QString code = TxString::ConstString_Encode_201207(s);
        const QByteArray scrambled = TxString::CharCodeTextToAnsiString(code);
        // CharCodeTextToAnsiString drops zero codes, so a byte scrambled to 0 would show up here
        // as a shorter result.
        EXPECT_EQ(scrambled.size(), s.size());
        if (!s.isEmpty()) {
            EXPECT_NE(scrambled, s);
        }
        EXPECT_EQ(TxString::ConstString_Decode_201207(scrambled), s);
    }
    const auto crc207 = [](const QByteArray& s) {
        return TxString::ConstString_GetCrcCode_201207(
            TxString::CharCodeTextToAnsiString(TxString::ConstString_Encode_201207(s)));
    };
    EXPECT_EQ(crc207("abc"), crc207("abc"));
    EXPECT_NE(crc207("abc"), crc207("bac"));

    EXPECT_EQ(TxString::GetCrcCode_201208(u"ab"_qs), TxString::GetCrcCode_201208(u"ab"_qs));
    EXPECT_NE(TxString::GetCrcCode_201208(u"ab"_qs), TxString::GetCrcCode_201208(u"ba"_qs));
    EXPECT_EQ(TxString::ConstString_EncodeWideString_201706(u"中a"_qs), u"中a"_qs);
    EXPECT_EQ(TxString::ConstString_DecodeWideString_201706(u"中a"_qs), u"中a"_qs);
}

TEST(StringBytes, CodeSumDoesNotOverflow)
{
    EXPECT_EQ(TxString::GetStrAscSum(u"AB"_qs), 131);
    EXPECT_EQ(TxString::GetStrAscSum(QString()), 0);
    // The sum is 4,587,450,000, more than 32 bits can hold, signed or unsigned.
    EXPECT_EQ(TxString::GetStrAscSum(QString(70000, QChar(u'\xFFFF'))), 70000LL * 0xFFFF);
}
