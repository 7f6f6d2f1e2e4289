/*
 * Turns texts, numbers and byte arrays into one another at the level of single bytes, and
 * scrambles and sums texts. Raw values pass through two helpers that pack bytes into UTF-16
 * characters, low byte first, and read them back, so the layout does not depend on the machine's
 * byte order. The constant-text scramblers work in pairs: encoding shifts each value by a key
 * taken from its position, then rearranges its bits and writes character codes; those codes must
 * be turned back into characters or bytes before decoding undoes the steps in reverse. The check
 * numbers of scrambled constants are summed over the decoded values. Nothing is kept between
 * calls.
 */
#include "utils/text/xStringBytes.h"
#include "utils/text/TextPrimitives.h"

#include "utils/text/AtomicFile.h"
#include "utils/text/StringList.h"
#include "utils/text/xStr.h"

#include <QFile>

#include <cstring>

namespace xstringbytes_detail {

// The first n bytes of a text's UTF-16LE storage; missing bytes are 0.
QByteArray StorageBytes(const QString& s, int n)
{
    // Zero-filling first is what makes a short text read as zeros: "A" with n = 4 gives 41 00 00
    // 00.
    QByteArray r(n, '\0');
    for (int i = 0; i < n && i / 2 < s.size(); ++i) {
        const char16_t u = s.at(i / 2).unicode();
        r[i] = static_cast<char>(i % 2 == 0 ? (u & 0xFF) : (u >> 8));
    }
    return r;
}

// A text of nChars characters whose storage starts with the given bytes.
QString TextFromStorage(const QByteArray& bytes, qsizetype nChars)
{
    // Characters beyond the given bytes stay U+0000, and bytes beyond nChars characters are
    // ignored. Each byte replaces just its own half of a character, so bytes 41 42 43 with nChars
    // = 2 give U+4241 and U+0043.
    QString r(nChars, QChar(u'\0'));
    for (qsizetype i = 0; i < bytes.size() && i / 2 < nChars; ++i) {
        const auto b = static_cast<quint8>(bytes.at(i));
        char16_t u = r.at(i / 2).unicode();
        u = i % 2 == 0 ? char16_t((u & 0xFF00) | b) : char16_t((u & 0x00FF) | (b << 8));
        r[i / 2] = QChar(u);
    }
    return r;
}

quint16 Swap16(quint16 v)
{
    return quint16((v >> 8) | (v << 8));
}

quint16 Rotl16(quint16 v, int r)
{
    r &= 15;
    return r == 0 ? v : quint16((v << r) | (v >> (16 - r)));
}

quint16 Rotr16(quint16 v, int r)
{
    return Rotl16(v, 16 - (r & 15));
}

// Masking the count to 0..7 lets Rotr8 pass 8 for a zero rotation. Bits pushed out on the left
// come back on the right: 0x53 rotated by 3 is 0x9A.
quint8 Rotl8(quint8 v, int r)
{
    r &= 7;
    return r == 0 ? v : quint8((v << r) | (v >> (8 - r)));
}

quint8 Rotr8(quint8 v, int r)
{
    return Rotl8(v, 8 - (r & 7));
}

// The constant-text scramblers move every non-zero value within 1..max, so
// no scrambled value is ever 0: a character-code text drops its zero codes.
quint32 ShiftNonZero(quint32 v, quint32 k, quint32 max)
{
    // Works on v - 1, so the range 1..max wraps onto itself. With max 255 and k 18, 1 becomes 19
    // and 255 becomes (254 + 18) % 255 + 1 = 18. v must not exceed max, or two values would share
    // one result.
    return v == 0 ? 0 : (v - 1 + k % max) % max + 1;
}

// Inverse of ShiftNonZero for the same k and max. Adding max before subtracting keeps the unsigned
// value from going below zero: 18 with k 18 and max 255 gives (17 + 255 - 18) % 255 + 1 = 255.
quint32 UnshiftNonZero(quint32 v, quint32 k, quint32 max)
{
    return v == 0 ? 0 : (v - 1 + max - k % max) % max + 1;
}

// The key depends on the position alone: 8209 for the first character, 16128 for the second.
// Encoder and decoder must use the same formula, or texts already encoded can no longer be read.
quint32 Key201104(qsizetype i)
{
    return quint32((i * 7919 + 0x2011) % 65535);
}

// Byte counterpart of Key201104: 18, 55, 92 and so on, repeating after 255 positions.
quint32 Key201207(qsizetype i)
{
    return quint32((i * 37 + 0x12) % 255);
}

QString Decode201104(const QString& s)
{
    QString r = s;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // The encoder swaps last, so the swap is undone first. For code 21024 (0x5220) at position
        // 0, the swap gives 8274 and removing the key 8209 gives 65, "A".
        const quint16 c = Swap16(r.at(i).unicode());
        r[i] = QChar(char16_t(UnshiftNonZero(c, Key201104(i), 65535)));
    }
    return r;
}

QByteArray Decode201207(const QByteArray& s)
{
    QByteArray r = s;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // The rotation is undone before the key, the reverse of the encoder's order. Byte 154 at
        // position 0 rotates back to 83, and removing the key 18 gives 65.
        const quint8 b = Rotr8(static_cast<quint8>(r.at(i)), 3);
        r[i] = static_cast<char>(UnshiftNonZero(b, Key201207(i), 255));
    }
    return r;
}

// A position-weighted sum from a fixed start, wrapping in 32 bits.
class WeightedSum {
public:
    explicit WeightedSum(quint32 start)
        : m_sum(start)
    {
    }
    void Add(quint32 code)
    {
        // The weight is used before it moves on, so the first codes count 1, 38 and 1185 times.
        // Order therefore matters: 65, 66 adds 65 + 66 * 38 = 2573, while 66, 65 adds 2536.
        // Changing the weights or a start value changes each stored check number.
        m_sum += m_weight * code;
        m_weight = m_weight * 31 + 7;
    }
    // The 32 bits are read as signed, so a check number can be negative.
    int Value() const { return static_cast<int>(m_sum); }

private:
    quint32 m_sum;
    quint32 m_weight = 1;
};

} // namespace xstringbytes_detail

// --- byte order ---

quint16 TxStringBytes::WORD_Reverse(quint16 Value)
{
    return xstringbytes_detail::Swap16(Value);
}

// Swaps whatever the machine's own byte order is, so a second call, under any of the three names,
// undoes the first.
quint16 TxStringBytes::WORD_Big51(quint16 AValue)
{
    return WORD_Reverse(AValue);
}

quint16 TxStringBytes::WORD_LittlePC(quint16 AValue)
{
    return WORD_Reverse(AValue);
}

quint32 TxStringBytes::DWORD_Reverse(quint32 Value)
{
    // Each byte is moved to its mirrored place: 0x12345678 becomes 0x78563412.
    return (Value >> 24) | ((Value >> 8) & 0x0000FF00u) | ((Value << 8) & 0x00FF0000u) | (Value << 24);
}

quint32 TxStringBytes::DWORD_Big51(quint32 AValue)
{
    return DWORD_Reverse(AValue);
}

quint32 TxStringBytes::DWORD_LittlePC(quint32 AValue)
{
    return DWORD_Reverse(AValue);
}

int TxStringBytes::INTEGER_Reverse(int Value)
{
    // The swap is done on the unsigned value because shifting a negative int right would copy its
    // sign bit into the result.
    return static_cast<int>(DWORD_Reverse(static_cast<quint32>(Value)));
}

int TxStringBytes::INTEGER_Big51(int Value)
{
    return INTEGER_Reverse(Value);
}

int TxStringBytes::INTEGER_LittlePC(int Value)
{
    return INTEGER_Reverse(Value);
}

// --- binary texts and numbers ---

QString TxStringBytes::ByteToBin(quint8 AByte)
{
    // The number text has no leading zeros, so it is padded: 5 gives "00000101". ByteToBin_MCU
    // relies on exactly eight digits when it splits the text in half.
    return QString::number(AByte, 2).rightJustified(8, QLatin1Char('0'));
}

QString TxStringBytes::ByteToBin_MCU(quint8 AByte)
{
    const QString bits = ByteToBin(AByte);
    return QLatin1Char('B') + bits.left(4) + QLatin1Char('_') + bits.mid(4);
}

QString TxStringBytes::DWORDToBin(quint32 Adword)
{
    return QString::number(Adword, 2).rightJustified(32, QLatin1Char('0'));
}

int TxStringBytes::BinToInt(const QString& BinStr)
{
    // Sixteen digits give at most 65535, so -1 cannot be mistaken for a value. An empty text gives
    // 0.
    if (BinStr.size() > 16)
        return -1;
    int r = 0;
    for (const QChar c : BinStr)
        r = r * 2 + (c == QLatin1Char('1') ? 1 : 0);
    return r;
}

qint64 TxStringBytes::xMakeInt64(quint32 AHigh, quint32 ALow)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // (1, 2) gives 4294967298; a high half with its top bit set gives a negative number.
    return static_cast<qint64>((static_cast<quint64>(AHigh) << 32) | ALow);
}

// --- raw bytes in texts and arrays ---

QString TxStringBytes::IntToByte4(int AInt)
{
    QByteArray b(4, '\0');
    const auto v = static_cast<quint32>(AInt);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    // The result has four characters though the number fills just the first two: 0x12345678 gives
    // U+5678, U+1234, U+0000, U+0000. Byte4ToInt reads those first two and ignores the rest.
    return xstringbytes_detail::TextFromStorage(b, 4);
}

int TxStringBytes::Byte4ToInt(const QString& AByte4)
{
    const QByteArray b = xstringbytes_detail::StorageBytes(AByte4, 4);
    quint32 v = 0;
    // Runs from the highest byte down, so that the first stored byte ends up lowest.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<quint8>(b.at(i));
    return static_cast<int>(v);
}

QString TxStringBytes::DoubleToByte8(double ADouble)
{
    quint64 bits = 0;
    // The bit pattern is copied, not converted, so the value comes back exactly. 1.0
    // (0x3FF0000000000000) gives eight characters, of which the fourth is U+3FF0 and the others
    // U+0000.
    std::memcpy(&bits, &ADouble, sizeof bits);
    QByteArray b(8, '\0');
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return xstringbytes_detail::TextFromStorage(b, 8);
}

double TxStringBytes::Byte8ToDouble(const QString& AByte8)
{
    const QByteArray b = xstringbytes_detail::StorageBytes(AByte8, 8);
    quint64 bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<quint8>(b.at(i));
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

QString TxStringBytes::BooleanToByte1(bool ABool)
{
    return QString(1, QChar(ABool ? u'\x01' : u'\0'));
}

bool TxStringBytes::Byte1ToBoolean(const QString& AByte1)
{
    // Only a single U+0000 is false; an empty text or a longer one counts as true.
    return !(AByte1.size() == 1 && AByte1.at(0).unicode() == 0);
}

void TxStringBytes::MoveStringToArray_Wide(const QString& WS, std::span<char16_t> ArrayChars)
{
    // No terminating zero is added, and elements after the copied ones keep their old values.
    const auto n = qMin<qsizetype>(WS.size(), static_cast<qsizetype>(ArrayChars.size()));
    for (qsizetype i = 0; i < n; ++i)
        ArrayChars[static_cast<size_t>(i)] = WS.at(i).unicode();
}

void TxStringBytes::MoveStringToArray_Ansi(const QByteArray& S, std::span<char> ArrayChars)
{
    const auto n = qMin<qsizetype>(S.size(), static_cast<qsizetype>(ArrayChars.size()));
    // An empty span may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (n > 0)
        std::memcpy(ArrayChars.data(), S.constData(), static_cast<size_t>(n));
}

void TxStringBytes::MoveBytesToString(const char* ABytes, int Count, QString& S)
{
    if (!ABytes || Count <= 0)
        return;
    // Rounded up so that an odd last byte still gets a character: 3 bytes need 2 characters.
    const qsizetype chars = (qsizetype(Count) + 1) / 2;
    // S must be long enough before the loop reads its old characters. It is never shortened, so a
    // longer text keeps its tail.
    if (S.size() < chars)
        S.resize(chars, QChar(u'\0'));
    const QString head = xstringbytes_detail::TextFromStorage(QByteArray(ABytes, Count), chars);
    // An odd count leaves the high byte of the last character as it was.
    for (qsizetype i = 0; i < chars; ++i) {
        // Bytes 41 42 43 copied over "xyz" give U+4241, then U+0043 with the high byte taken from
        // "y", and "z" remains.
        char16_t u = head.at(i).unicode();
        if (i == chars - 1 && Count % 2 == 1)
            u = char16_t((S.at(i).unicode() & 0xFF00) | (u & 0x00FF));
        S[i] = QChar(u);
    }
}

QByteArray TxStringBytes::BytesToAnsiString(const QByteArray& ABytes, int ALength)
{
    return ALength <= 0 ? QByteArray() : ABytes.left(ALength);
}

QByteArray TxStringBytes::BytesToAnsiString(std::span<const quint8> ArrayOfBytes, int ALength)
{
    // Tested before the cast to size_t, where a negative length would turn into a huge one.
    if (ALength <= 0)
        return QByteArray();
    const auto n = qMin<size_t>(static_cast<size_t>(ALength), ArrayOfBytes.size());
    return QByteArray(reinterpret_cast<const char*>(ArrayOfBytes.data()), static_cast<qsizetype>(n));
}

QByteArray TxStringBytes::BytesToAnsiString(std::span<const quint8> ArrayOfBytes)
{
    return QByteArray(
        reinterpret_cast<const char*>(ArrayOfBytes.data()), static_cast<qsizetype>(ArrayOfBytes.size()));
}

QString TxStringBytes::BytesToWideString2(const QByteArray& ArrayOfBytes, int ALength)
{
    Q_UNUSED(ALength);
    QString r;
    // Takes whole pairs only, so an odd last byte is ignored: 41 00 42 gives "A".
    for (qsizetype i = 0; i + 1 < ArrayOfBytes.size(); i += 2) {
        const auto u = char16_t(
            static_cast<quint8>(ArrayOfBytes.at(i)) | (static_cast<quint8>(ArrayOfBytes.at(i + 1)) << 8));
        if (u == 0)
            break;
        r += QChar(u);
    }
    return r;
}

int TxStringBytes::AnsiStringToBytes(const QByteArray& S, QByteArray& ABytes)
{
    // The array grows but never shrinks, and bytes past the copied ones stay. The returned count
    // is how the caller knows where the new bytes end.
    if (ABytes.size() < S.size())
        ABytes.resize(S.size());
    if (!S.isEmpty())
        std::memcpy(ABytes.data(), S.constData(), static_cast<size_t>(S.size()));
    return static_cast<int>(S.size());
}

int TxStringBytes::AnsiStringToBytes(const QByteArray& S, std::span<quint8> ArrayOfBytes)
{
    const auto n = qMin<size_t>(static_cast<size_t>(S.size()), ArrayOfBytes.size());
    if (n > 0)
        std::memcpy(ArrayOfBytes.data(), S.constData(), n);
    return static_cast<int>(n);
}

QString TxStringBytes::SwapStringAs2Chars(const QString& S)
{
    QString r;
    r.reserve(S.size());
    // Works in whole pairs: "abcd" gives "badc", and an odd last character is left out, so "abc"
    // gives "ba".
    for (qsizetype i = 0; i + 1 < S.size(); i += 2) {
        r += S.at(i + 1);
        r += S.at(i);
    }
    return r;
}

// --- hexadecimal and character-code texts ---

QString TxStringBytes::StrToAscii_Hex(const QString& S, int NumberOfBytes, int LengthOfLine)
{
    const qsizetype len = S.size();
    // NumberOfBytes counts characters here, and a value below 1 means the whole text.
    qsizetype n = NumberOfBytes < 1 ? len : qMin<qsizetype>(NumberOfBytes, len);
    // At least 1, because the line length is a divisor below.
    const qsizetype line = qMax(1, LengthOfLine);
    QString r;
    for (qsizetype i = 1; i <= n; ++i) {
        // Two digits are a minimum: "A" gives "41", while a character above U+00FF takes three or
        // four digits.
        r += QString::number(S.at(i - 1).unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
        r += QLatin1Char(' ');
        if (i % line == 0 && i != len)
            r += QLatin1String("\r\n");
    }
    return r;
}

QString TxStringBytes::StrToAscii_Hex(const char16_t* lpText, int NumberOfBytes, int LengthOfLine)
{
    // The pointer form reads up to the first U+0000, and a null pointer counts as an empty text.
    return StrToAscii_Hex(lpText ? QString::fromUtf16(lpText) : QString(), NumberOfBytes, LengthOfLine);
}

QString TxStringBytes::HexStrToStr(const QString& S)
{
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < S.size(); i += 2) {
        const int hi = prim::HexDigitValue(S.at(i));
        const int lo = prim::HexDigitValue(S.at(i + 1));
        // The first pair that is not hexadecimal ends the reading; what was read before it is
        // kept.
        if (hi < 0 || lo < 0)
            break;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    // The bytes fill the storage two to a character, but the length is one character per digit
    // pair: "4142" gives U+4241 followed by U+0000.
    return xstringbytes_detail::TextFromStorage(bytes, S.size() / 2);
}

QString TxStringBytes::GbToUnicodeString(const QString& S)
{
    QString r;
    r.reserve(S.size() * 4);
    for (const QChar c : S)
        r += QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return r;
}

QString TxStringBytes::UnicodeStringToGB(const QString& S)
{
    QString r;
    // Up to three characters left over at the end are ignored, whereas a bad digit inside a group
    // makes the whole result empty.
    for (qsizetype i = 0; i + 4 <= S.size(); i += 4) {
        int code = 0;
        for (qsizetype k = i; k < i + 4; ++k) {
            const int d = prim::HexDigitValue(S.at(k));
            if (d < 0)
                return QString();
            code = code * 16 + d;
        }
        r += QChar(char16_t(code));
    }
    // A result made up only of question marks counts as failed: "003F" gives "", but "003F0041"
    // gives "?A".
    bool onlyQuestionMarks = true;
    for (const QChar c : r)
        onlyQuestionMarks = onlyQuestionMarks && c == QLatin1Char('?');
    return onlyQuestionMarks ? QString() : r;
}

QString TxStringBytes::StringToCharCodeText(const QString& S)
{
    QString r;
    for (const QChar c : S)
        r += QLatin1Char('#') + QString::number(c.unicode());
    return r;
}

QString TxStringBytes::CharCodeTextToString(const QString& ACode)
{
    QString r;
    const QStringList items = ACode.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        // Only the low 16 bits count, so 65601 gives "A" just as 65 does. Zero codes are dropped,
        // which is why the scramblers never turn a non-zero value into 0.
        const auto low = static_cast<quint16>(prim::StrToIntDef(item, 0) & 0xFFFF);
        if (low != 0)
            r += QChar(char16_t(low));
    }
    return r;
}

QByteArray TxStringBytes::CharCodeTextToAnsiString(const QString& ACode)
{
    QByteArray r;
    const QStringList items = ACode.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const int v = prim::StrToIntDef(item, 0);
        if ((v & 0xFFFF) != 0)
            r += static_cast<char>(v & 0xFF);
    }
    return r;
}

QString TxStringBytes::GBToFormCharCodeText(const QString& WS, const QString& APreSign)
{
    QString r;
    for (const QChar c : WS) {
        // Characters up to U+007F are left out, not copied: "A中" with the sign "&#" gives
        // "&#20013".
        if (c.unicode() > 0x7F)
            r += APreSign + QString::number(c.unicode());
    }
    return r;
}

// --- scramblers and check numbers ---

QString TxStringBytes::StrXor(const QString& S, quint8 X)
{
    QString r = S;
    for (QChar& c : r)
        c = QChar(char16_t(c.unicode() ^ X));
    return r;
}

QByteArray TxStringBytes::AnsiStrXor(const QByteArray& S, quint8 X)
{
    QByteArray r = S;
    for (char& b : r)
        b = static_cast<char>(static_cast<quint8>(b) ^ X);
    return r;
}

bool TxStringBytes::SaveToFileXor(const TStrings& ssList, const QString& AFilePath, quint8 AByte)
{
    const QByteArray bytes = AnsiStrXor(ssList.Text().toUtf8(), AByte);
    return TAtomicFile::WriteBytes(QString(AFilePath).replace(QLatin1Char('\\'), QLatin1Char('/')), bytes);
}

bool TxStringBytes::LoadFromFileXor(TStrings& ssList, const QString& AFilePath, quint8 AByte)
{
    QFile f(QString(AFilePath).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    // A failed read can still return some bytes, so the error is checked before the list is
    // touched.
    if (f.error() != QFileDevice::NoError)
        return false;
    ssList.SetText(QString::fromUtf8(AnsiStrXor(bytes, AByte)));
    return true;
}

QString TxStringBytes::StrToMy26(const QString& S)
{
    const QByteArray bytes = S.toUtf8();
    QString r;
    r.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<quint8>(bytes.at(i));
        // Each byte is split into two halves of 0..15, moved along the alphabet by its position;
        // the pattern repeats every 11 bytes. "AA" (41 41) gives "EEFG".
        const int shift = int(i % 11);
        r += QChar(char16_t(u'A' + (b / 16 + shift) % 26));
        r += QChar(char16_t(u'A' + (b % 16 + 2 * shift + 3) % 26));
    }
    return r;
}

QString TxStringBytes::My26ToStr(const QString& S)
{
    if (S.size() % 2 != 0)
        return QString();
    QByteArray bytes;
    bytes.reserve(S.size() / 2);
    for (qsizetype i = 0; i < S.size() / 2; ++i) {
        const char16_t a = S.at(2 * i).unicode();
        const char16_t b = S.at(2 * i + 1).unicode();
        if (a < u'A' || a > u'Z' || b < u'A' || b > u'Z')
            return QString();
        const int shift = int(i % 11);
        // Adding 52 keeps the left side of % from going negative, as the largest shift taken off
        // is 23. "FG" at the second pair gives 5 - 1 = 4 and 6 - 2 - 3 = 1, the byte 0x41.
        const int hi = ((a - u'A') - shift + 26 * 2) % 26;
        const int lo = ((b - u'A') - 2 * shift - 3 + 26 * 2) % 26;
        // A half byte is at most 15, so a larger value shows that the letters did not come from
        // StrToMy26.
        if (hi > 15 || lo > 15)
            return QString();
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return QString::fromUtf8(bytes);
}

QString TxStringBytes::ConstString_Encode_201104(const QString& S)
{
    QString scrambled = S;
    for (qsizetype i = 0; i < scrambled.size(); ++i) {
        // Shift first, then swap: "A" at position 0 becomes 8274, then 21024, written "#21024". S
        // must hold no U+0000, since its zero code is dropped on reading and later characters
        // would meet the wrong keys.
        const auto c = quint16(xstringbytes_detail::ShiftNonZero(
            scrambled.at(i).unicode(), xstringbytes_detail::Key201104(i), 65535));
        scrambled[i] = QChar(char16_t(xstringbytes_detail::Swap16(c)));
    }
    return StringToCharCodeText(scrambled);
}

QString TxStringBytes::ConstString_Decode_201104(const QString& S)
{
    return xstringbytes_detail::Decode201104(S);
}

// Takes the scrambled characters, as the decoder does, not the character-code text.
int TxStringBytes::ConstString_GetCrcCode_201104(const QString& S)
{
    xstringbytes_detail::WeightedSum sum(0x20110401u);
    for (const QChar c : xstringbytes_detail::Decode201104(S))
        sum.Add(c.unicode());
    return sum.Value();
}

QString TxStringBytes::ConstString_Encode_201207(const QByteArray& S)
{
    QString r;
    for (qsizetype i = 0; i < S.size(); ++i) {
        // Shift, then rotate: byte 65 at position 0 becomes 83, then 154, written "#154". As with
        // the 16-bit scrambler, S must hold no zero byte.
        const auto b = quint8(xstringbytes_detail::ShiftNonZero(
            static_cast<quint8>(S.at(i)), xstringbytes_detail::Key201207(i), 255));
        r += QLatin1Char('#') + QString::number(xstringbytes_detail::Rotl8(b, 3));
    }
    return r;
}

QByteArray TxStringBytes::ConstString_Decode_201207(const QByteArray& S)
{
    return xstringbytes_detail::Decode201207(S);
}

int TxStringBytes::ConstString_GetCrcCode_201207(const QByteArray& S)
{
    xstringbytes_detail::WeightedSum sum(0x20120701u);
    for (const char b : xstringbytes_detail::Decode201207(S))
        sum.Add(static_cast<quint8>(b));
    return sum.Value();
}

// Sums the text as given, without decoding. Its start value differs, so its results cannot be
// compared with those of the other two check numbers.
int TxStringBytes::GetCrcCode_201208(const QString& S)
{
    xstringbytes_detail::WeightedSum sum(0x20120801u);
    for (const QChar c : S)
        sum.Add(c.unicode());
    return sum.Value();
}

// Gives the text back unchanged, as does its decoding partner, so the pair still round-trips.
QString TxStringBytes::ConstString_EncodeWideString_201706(const QString& S)
{
    return S;
}

QString TxStringBytes::ConstString_DecodeWideString_201706(const QString& S)
{
    return S;
}

// A plain sum without weights, so the order of characters has no effect: "AB" and "BA" both give
// 131.
qint64 TxStringBytes::GetStrAscSum(const QString& S)
{
    qint64 sum = 0;
    for (const QChar c : S)
        sum += c.unicode();
    return sum;
}
