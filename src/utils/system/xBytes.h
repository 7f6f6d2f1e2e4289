#pragma once
// Searching, cutting, comparing and converting byte arrays (file heads,
// packets). A byte array is a QByteArray; so is an 8-bit ("ANSI") text, which
// holds GBK bytes, so the byte and ANSI forms of an operation are one.
// Positions are 0-based; -1 means "not found".

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <span>

// Start of the header, first byte after it, last byte before the footer,
// last byte of the footer; all -1 when nothing was found.
struct TPositions4OfBetween {
    int Pos1 = -1;
    int Pos2 = -1;
    int Pos3 = -1;
    int Pos4 = -1;
};

class TxBytes {
public:
    TxBytes() = delete;

    // --- search and compare ---
    // -1 when either is empty, ASub is longer than AMain, AStartPosition is
    // outside AMain, or there is no occurrence.
    static int Pos(const QByteArray& AMain, const QByteArray& ASub, int AStartPosition);
    static bool IsMatchAt(const QByteArray& AMain, const QByteArray& ASub, int APosition);
    static bool FindSub(const QByteArray& AMain, const QByteArray& ASub);
    static bool IsExistSub(const QByteArray& AMain, const QByteArray& ASub);
    static int GetPositionAfter(const QByteArray& AMain, const QByteArray& ASub);
    static bool SameBytes(const QByteArray& A, const QByteArray& B);
    // An empty ASub matches.
    static bool MatchLeft(const QByteArray& AMain, const QByteArray& ASub);
    static bool MatchRight(const QByteArray& AMain, const QByteArray& ASub);
    // Bytes against character codes; false for an empty ASub or one that does not fit.
    static bool MatchString(const QByteArray& ABytes, int APos, const QString& ASub);
    static bool MatchString(const QByteArray& ABytes, const QString& S);
    static bool MatchStringLeft(const QByteArray& ABytes, const QString& ASub);
    static bool MatchStringRight(const QByteArray& ABytes, const QString& ASub);
    static TPositions4OfBetween PosBetween(
        const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter);
    // The content between the first header and the footer after it.
    static bool PosBetween(
        const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter, int& AFrom, int& ATo);
    // Like PosBetween, but the last header before that footer wins.
    static TPositions4OfBetween PosBetween_Innermost(
        const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter);
    static QByteArray BetweenOf(const QByteArray& AMain, const QByteArray& AHeader, const QByteArray& AFooter,
        bool AReturnHeader, bool AReturnFooter);

    // --- cutting: clamped to the array, never reading outside it ---
    static QByteArray Copy(const QByteArray& ABytes, int AIndex, int ACount);
    static QByteArray CopyLeft(const QByteArray& ABytes, int ACount);
    static QByteArray CopyRight(const QByteArray& ABytes, int ACount);
    static QByteArray CopyTo(const QByteArray& ABytes, int AFrom, int ATo); // ATo included
    static QByteArray CopyToEnd(const QByteArray& ABytes, int AFrom);
    static QByteArray DeleteLeft(const QByteArray& ABytes, int ACount);
    static QByteArray DeleteRight(const QByteArray& ABytes, int ACount);

    // --- conversions ---
    static QByteArray AnsiStringToBytes(const QByteArray& S);
    static QByteArray FromAnsiString(const QByteArray& S);
    static QByteArray BytesToAnsiString(const QByteArray& ABytes);
    static QByteArray WideStringToBytes(const QString& S); // UTF-16LE
    static QByteArray FromWideString(const QString& S);
    static QString ToString_UTF8Encoding(const QByteArray& ABytes);
    // "00-FF" for the bytes 0 and 255 with "-".
    static QString ToHexString(const QByteArray& ABytes, const QString& ADelimiter);
    static QByteArray ArrayBytes_To_Bytes(std::span<const quint8> AArray);
    static QByteArray ArrayBytes_To_Bytes(std::initializer_list<quint8> AArray);

    // --- sample arrays ---
    static QByteArray GetDemo_Ascii_0123456789(); // bytes 0..9
    static QByteArray GetDemo_Ascii_123456789(); // bytes 1..9
    static QByteArray GetDemo_Ascii_123_50(); // bytes 1..50
    static QByteArray GetDemo_Chars_0123456789(); // "0".."9"
    static QByteArray GetDemo_Chars_ABC_XYZ(); // "A".."Z"
};
