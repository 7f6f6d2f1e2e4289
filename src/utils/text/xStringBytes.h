#pragma once
// Texts seen as bytes: byte-order swaps, binary and hexadecimal texts, raw
// copies between texts, byte arrays and records, character-code texts
// ("#65#66"), and the program's own small scramblers and check numbers.
//
// A QString's storage is UTF-16, two bytes per character, low byte first.
// An 8-bit ("ANSI") text and a byte array are both QByteArray; ANSI texts
// hold GBK bytes.

#include "utils/text/xStringLists.h"

#include <QByteArray>
#include <QString>

#include <span>
#include <type_traits>

class TStrings;

class TxStringBytes : public TxStringLists {
public:
    // --- byte order: each family of three names is one operation ---
    static quint16 WORD_Reverse(quint16 Value);
    static quint16 WORD_Big51(quint16 AValue);
    static quint16 WORD_LittlePC(quint16 AValue);
    static quint32 DWORD_Reverse(quint32 Value);
    static quint32 DWORD_Big51(quint32 AValue);
    static quint32 DWORD_LittlePC(quint32 AValue);
    static int INTEGER_Reverse(int Value);
    static int INTEGER_Big51(int Value);
    static int INTEGER_LittlePC(int Value);

    // --- binary texts and numbers ---
    static QString ByteToBin(quint8 AByte);
    static QString ByteToBin_MCU(quint8 AByte); // 5 -> "B0000_0101"
    static QString DWORDToBin(quint32 Adword);
    // Up to 16 characters, each "1" a set bit, anything else a clear one;
    // -1 for a longer text, which does not fit in 16 bits.
    static int BinToInt(const QString& BinStr);
    static qint64 xMakeInt64(quint32 AHigh, quint32 ALow);

    // --- raw bytes in texts and arrays ---
    static QString IntToByte4(int AInt);
    static int Byte4ToInt(const QString& AByte4); // missing bytes read as 0
    static QString DoubleToByte8(double ADouble);
    static double Byte8ToDouble(const QString& AByte8); // missing bytes read as 0
    static QString BooleanToByte1(bool ABool);
    static bool Byte1ToBoolean(const QString& AByte1);

    // Copy to the start of the caller's array, never past its end.
    static void MoveStringToArray_Wide(const QString& WS, std::span<char16_t> ArrayChars);
    static void MoveStringToArray_Ansi(const QByteArray& S, std::span<char> ArrayChars);
    // Count bytes (at most the record's size) into the storage of S from its
    // start; S grows when it holds fewer bytes.
    template <class TRecord> static void MoveRecordToString(const TRecord& ARecord, QString& S, int Count)
    {
        static_assert(std::is_trivially_copyable_v<TRecord>, "records are copied as raw bytes");
        const int n = Count < int(sizeof(TRecord)) ? Count : int(sizeof(TRecord));
        MoveBytesToString(reinterpret_cast<const char*>(&ARecord), n, S);
    }
    static void MoveBytesToString(const char* ABytes, int Count, QString& S);

    // ALength bytes from the start (no more than the array holds).
    static QByteArray BytesToAnsiString(const QByteArray& ABytes, int ALength);
    static QByteArray BytesToAnsiString(std::span<const quint8> ArrayOfBytes, int ALength);
    static QByteArray BytesToAnsiString(std::span<const quint8> ArrayOfBytes);
    // UTF-16 characters up to the first U+0000 (or the end); ALength is not used.
    static QString BytesToWideString2(const QByteArray& ArrayOfBytes, int ALength);
    // Bytes of S to the start of the array; a QByteArray grows to fit, a
    // fixed array takes what fits. Gives the number of bytes of S (QByteArray)
    // or of bytes copied (fixed array).
    static int AnsiStringToBytes(const QByteArray& S, QByteArray& ABytes);
    static int AnsiStringToBytes(const QByteArray& S, std::span<quint8> ArrayOfBytes);
    static QString SwapStringAs2Chars(const QString& S);

    // --- hexadecimal and character-code texts ---
    static QString StrToAscii_Hex(const QString& S, int NumberOfBytes, int LengthOfLine);
    static QString StrToAscii_Hex(const char16_t* lpText, int NumberOfBytes, int LengthOfLine);
    static QString HexStrToStr(const QString& S);
    static QString GbToUnicodeString(const QString& S); // "中" -> "4E2D"
    static QString UnicodeStringToGB(const QString& S); // "4E2D" -> "中"
    static QString StringToCharCodeText(const QString& S); // "AB" -> "#65#66"
    static QString CharCodeTextToString(const QString& ACode);
    static QByteArray CharCodeTextToAnsiString(const QString& ACode);
    static QString GBToFormCharCodeText(const QString& WS, const QString& APreSign);

    // --- scramblers and check numbers (no protection, only not readable at a glance) ---
    // Low byte of every character combined with X; the high byte is kept,
    // so applying it twice gives the text back, Chinese included.
    static QString StrXor(const QString& S, quint8 X);
    static QByteArray AnsiStrXor(const QByteArray& S, quint8 X);
    // The list's text as UTF-8, every byte combined with AByte; false when
    // the file cannot be written or read (the list is then left as it was).
    [[nodiscard]] static bool SaveToFileXor(const TStrings& ssList, const QString& AFilePath, quint8 AByte);
    static bool LoadFromFileXor(TStrings& ssList, const QString& AFilePath, quint8 AByte);
    // Two capital letters per UTF-8 byte; My26ToStr gives "" for a text that
    // StrToMy26 cannot have made.
    static QString StrToMy26(const QString& S);
    static QString My26ToStr(const QString& S);
    // Encode gives a character-code text; Decode takes the scrambled characters
    // (CharCodeTextToString of that text).
    static QString ConstString_Encode_201104(const QString& S);
    static QString ConstString_Decode_201104(const QString& S);
    static int ConstString_GetCrcCode_201104(const QString& S);
    // Encode gives a character-code text; Decode takes the scrambled bytes
    // (CharCodeTextToAnsiString of that text).
    static QString ConstString_Encode_201207(const QByteArray& S);
    static QByteArray ConstString_Decode_201207(const QByteArray& S);
    static int ConstString_GetCrcCode_201207(const QByteArray& S);
    static int GetCrcCode_201208(const QString& S);
    static QString ConstString_EncodeWideString_201706(const QString& S);
    static QString ConstString_DecodeWideString_201706(const QString& S);
    // 64-bit so that a long text cannot overflow the sum.
    static qint64 GetStrAscSum(const QString& S);
};
