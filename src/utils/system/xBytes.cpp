/*
 * Finds, cuts and converts byte sequences with static functions that keep no state between calls.
 * Plain searches run through Pos, whose refusal of empty arguments and of starts outside the array
 * carries over to FindSub, GetPositionAfter and the PosBetween family. The text comparisons end in
 * the positional MatchString, and BetweenOf cuts by the positions PosBetween finds. Searches
 * report failure as -1 or false; cuts that leave nothing give an empty array.
 */
#include "utils/system/xBytes.h"

namespace xbytes_detail {

QByteArray Range(int first, int last)
{
    QByteArray r;
    // Both ends are included, and a last below first gives an empty array. The int counter can go
    // past 255, where an 8-bit one would wrap and never end the loop.
    for (int b = first; b <= last; ++b)
        r += static_cast<char>(b);
    return r;
}

} // namespace xbytes_detail

// --- search and compare ---

int TxBytes::Pos(const QByteArray& AMain, const QByteArray& ASub, int AStartPosition)
{
    // An empty ASub is refused here because indexOf would report it as found at the start
    // position.
    if (AMain.isEmpty() || ASub.isEmpty() || ASub.size() > AMain.size() || AStartPosition < 0
        || AStartPosition >= AMain.size())
        return -1;
    return static_cast<int>(AMain.indexOf(ASub, AStartPosition));
}

bool TxBytes::IsMatchAt(const QByteArray& AMain, const QByteArray& ASub, int APosition)
{
    // sliced requires a range inside the array, so this check has to come before it. The view then
    // compares in place without copying the bytes.
    if (AMain.isEmpty() || ASub.isEmpty() || APosition < 0
        || qsizetype(APosition) + ASub.size() > AMain.size())
        return false;
    return QByteArrayView(AMain).sliced(APosition, ASub.size()) == ASub;
}

bool TxBytes::FindSub(const QByteArray& AMain, const QByteArray& ASub)
{
    return Pos(AMain, ASub, 0) != -1;
}

bool TxBytes::IsExistSub(const QByteArray& AMain, const QByteArray& ASub)
{
    return FindSub(AMain, ASub);
}

// The result can equal the size of AMain when ASub ends it: "bc" in "abc" gives 1 + 2 = 3, one
// past the last byte. Check it before using it as an index.
int TxBytes::GetPositionAfter(const QByteArray& AMain, const QByteArray& ASub)
{
    const int p = Pos(AMain, ASub, 0);
    return p < 0 ? -1 : p + static_cast<int>(ASub.size());
}

bool TxBytes::SameBytes(const QByteArray& A, const QByteArray& B)
{
    return A == B;
}

bool TxBytes::MatchLeft(const QByteArray& AMain, const QByteArray& ASub)
{
    return AMain.startsWith(ASub);
}

bool TxBytes::MatchRight(const QByteArray& AMain, const QByteArray& ASub)
{
    return AMain.endsWith(ASub);
}

bool TxBytes::MatchString(const QByteArray& ABytes, int APos, const QString& ASub)
{
    if (APos < 0 || ASub.isEmpty() || qsizetype(APos) + ASub.size() > ABytes.size())
        return false;
    for (qsizetype i = 0; i < ASub.size(); ++i) {
        // The byte goes through quint8 because char may be signed, and 0xE9 would then compare as
        // a negative number. A character code above 255 matches no byte.
        if (static_cast<quint8>(ABytes.at(APos + i)) != ASub.at(i).unicode())
            return false;
    }
    return true;
}

bool TxBytes::MatchString(const QByteArray& ABytes, const QString& S)
{
    if (ABytes.size() != S.size())
        return false;
    // Two empty values are equal here, although the positional form gives false for an empty text.
    return S.isEmpty() || MatchString(ABytes, 0, S);
}

bool TxBytes::MatchStringLeft(const QByteArray& ABytes, const QString& ASub)
{
    return MatchString(ABytes, 0, ASub);
}

bool TxBytes::MatchStringRight(const QByteArray& ABytes, const QString& ASub)
{
    // A text longer than the bytes makes the start negative, which the positional form turns into
    // false.
    return MatchString(ABytes, static_cast<int>(ABytes.size() - ASub.size()), ASub);
}

TPositions4OfBetween TxBytes::PosBetween(
    const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter)
{
    TPositions4OfBetween r;
    if (AMain.isEmpty() || AHeader.isEmpty() || AFooter.isEmpty())
        return r;
    const int header = Pos(AMain, AHeader, 0);
    if (header < 0)
        return r;
    const int afterHeader = header + static_cast<int>(AHeader.size());
    // The footer is searched only from the first byte after the header, so the two cannot overlap
    // even when they are the same text. A header that ends the array makes this start invalid, and
    // Pos gives -1.
    const int footer = Pos(AMain, AFooter, afterHeader);
    if (footer < 0)
        return r;
    r.Pos1 = header;
    r.Pos2 = afterHeader;
    // With nothing between the two, Pos3 is one less than Pos2: "<>" gives 0, 1, 0, 1. The length
    // Pos3 - Pos2 + 1 is then 0.
    r.Pos3 = footer - 1;
    r.Pos4 = footer + static_cast<int>(AFooter.size()) - 1;
    return r;
}

// AFrom and ATo are written in every case and are both -1 when the result is false.
bool TxBytes::PosBetween(
    const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter, int& AFrom, int& ATo)
{
    const TPositions4OfBetween p = PosBetween(AMain, AHeader, AFooter);
    AFrom = p.Pos2;
    ATo = p.Pos3;
    return p.Pos1 >= 0;
}

// Keeps the footer of the first match and moves the header forward while another one still fits
// before it. For "<<a>" the first match gives 0, 1, 2, 3; the header at 1 replaces the one at 0,
// and the content shrinks to the single byte at 2.
TPositions4OfBetween TxBytes::PosBetween_Innermost(
    const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter)
{
    TPositions4OfBetween r = PosBetween(AMain, AHeader, AFooter);
    if (r.Pos1 < 0)
        return r;
    // A header must end before the footer starts.
    const int lastStart = r.Pos3 - static_cast<int>(AHeader.size()) + 1;
    for (int p = Pos(AMain, AHeader, r.Pos2); p >= 0 && p <= lastStart; p = Pos(AMain, AHeader, r.Pos2)) {
        r.Pos1 = p;
        r.Pos2 = p + static_cast<int>(AHeader.size());
    }
    return r;
}

// An empty result without header and footer can mean no match or a match with nothing between;
// PosBetween tells the two apart.
QByteArray TxBytes::BetweenOf(const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter,
    bool AReturnHeader, bool AReturnFooter)
{
    const TPositions4OfBetween p = PosBetween(AMain, AHeader, AFooter);
    if (p.Pos1 < 0)
        return QByteArray();
    QByteArray r = AMain.mid(p.Pos2, p.Pos3 - p.Pos2 + 1);
    if (AReturnHeader)
        r.prepend(AHeader);
    if (AReturnFooter)
        r.append(AFooter);
    return r;
}

// --- cutting ---

QByteArray TxBytes::Copy(const QByteArray& ABytes, int AIndex, int ACount)
{
    // A negative AIndex starts at 0 with ACount unchanged: -2 and 3 on "abcde" give "abc".
    if (ACount <= 0 || AIndex >= ABytes.size())
        return QByteArray();
    return ABytes.mid(qMax(0, AIndex), ACount);
}

QByteArray TxBytes::CopyLeft(const QByteArray& ABytes, int ACount)
{
    return ACount <= 0 ? QByteArray() : ABytes.left(ACount);
}

QByteArray TxBytes::CopyRight(const QByteArray& ABytes, int ACount)
{
    return ACount <= 0 ? QByteArray() : ABytes.right(ACount);
}

QByteArray TxBytes::CopyTo(const QByteArray& ABytes, int AFrom, int ATo)
{
    // Computed in 64 bits because an ATo at the int maximum would overflow when 1 is added.
    const qint64 count = qint64(ATo) - AFrom + 1;
    if (count <= 0 || AFrom >= ABytes.size())
        return QByteArray();
    return ABytes.mid(qMax(0, AFrom), static_cast<qsizetype>(qMin<qint64>(count, ABytes.size())));
}

QByteArray TxBytes::CopyToEnd(const QByteArray& ABytes, int AFrom)
{
    return AFrom >= ABytes.size() ? QByteArray() : ABytes.mid(qMax(0, AFrom));
}

QByteArray TxBytes::DeleteLeft(const QByteArray& ABytes, int ACount)
{
    if (ACount <= 0)
        return ABytes;
    // A count of zero or less removes nothing, while one that covers the whole array leaves it
    // empty.
    return ACount >= ABytes.size() ? QByteArray() : ABytes.mid(ACount);
}

QByteArray TxBytes::DeleteRight(const QByteArray& ABytes, int ACount)
{
    if (ACount <= 0)
        return ABytes;
    // chopped requires a count no larger than the array, so that case is answered first.
    return ACount >= ABytes.size() ? QByteArray() : ABytes.chopped(ACount);
}

// --- conversions ---

QByteArray TxBytes::AnsiStringToBytes(const QByteArray& S)
{
    return S;
}

QByteArray TxBytes::FromAnsiString(const QByteArray& S)
{
    return S;
}

QByteArray TxBytes::BytesToAnsiString(const QByteArray& ABytes)
{
    return ABytes;
}

QByteArray TxBytes::WideStringToBytes(const QString& S)
{
    QByteArray r;
    r.reserve(S.size() * 2);
    // The low byte goes first, so "A" becomes 41 00 in hex. A character outside the 16-bit range
    // is two units in a QString and gives four bytes; no byte order mark or terminator is added.
    for (const QChar c : S) {
        r += static_cast<char>(c.unicode() & 0xFF);
        r += static_cast<char>(c.unicode() >> 8);
    }
    return r;
}

QByteArray TxBytes::FromWideString(const QString& S)
{
    return WideStringToBytes(S);
}

QString TxBytes::ToString_UTF8Encoding(const QByteArray& ABytes)
{
    return QString::fromUtf8(ABytes);
}

QString TxBytes::ToHexString(const QByteArray& ABytes, const QString& ADelimiter)
{
    QString r;
    for (qsizetype i = 0; i < ABytes.size(); ++i) {
        if (i > 0)
            r += ADelimiter;
        // Padding keeps two digits for each byte, so 10 becomes "0A" rather than "A".
        r += QString::number(static_cast<quint8>(ABytes.at(i)), 16)
                 .toUpper()
                 .rightJustified(2, QLatin1Char('0'));
    }
    return r;
}

// The result owns a copy of the bytes, so the source array may go away afterwards.
QByteArray TxBytes::ArrayBytes_To_Bytes(std::span<const quint8> AArray)
{
    return QByteArray(reinterpret_cast<const char*>(AArray.data()), static_cast<qsizetype>(AArray.size()));
}

QByteArray TxBytes::ArrayBytes_To_Bytes(std::initializer_list<quint8> AArray)
{
    return ArrayBytes_To_Bytes(std::span<const quint8>(AArray.begin(), AArray.size()));
}

// --- sample arrays ---

QByteArray TxBytes::GetDemo_Ascii_0123456789()
{
    // These are the raw values 0 to 9, not the digit characters, whose codes start at 48.
    return xbytes_detail::Range(0, 9);
}

QByteArray TxBytes::GetDemo_Ascii_123456789()
{
    return xbytes_detail::Range(1, 9);
}

QByteArray TxBytes::GetDemo_Ascii_123_50()
{
    return xbytes_detail::Range(1, 50);
}

QByteArray TxBytes::GetDemo_Chars_0123456789()
{
    return xbytes_detail::Range('0', '9');
}

QByteArray TxBytes::GetDemo_Chars_ABC_XYZ()
{
    return xbytes_detail::Range('A', 'Z');
}
