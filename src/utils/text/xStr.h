#pragma once
// TxStr: number strings, ID lists, joining, byte-width cutting (xStr.cpp)
// and a second copy of the natural-order comparers (xStrCompare.cpp).
// TxIDs: comma-separated record-ID texts such as "3,15,8".
//
// Case-insensitive here means ASCII-only folding, except that ID items and
// name=value names compare like string-list lines. Byte widths ("Ansi")
// are GBK widths; texts are never stored as GBK.

#include <QString>
#include <QStringList>
#include <QVariantList>

class TStrings;

class TxStr {
public:
    TxStr() = delete;

    // --- number strings ---
    // Steps a run of digits 0-9 as one number, borrowing and carrying through
    // every digit and keeping its width ("0012"+1 = "0013", "100"-1 = "099");
    // only a run of nines stepping past its top grows. "" below zero.
    static QString StepDigits_KeepWidth(const QString& ADigits, qint64 AValue);
    // Text before the first digit, the first run of 0-9, and the rest.
    static void PickMiddleNumber_Int(const QString& S, QString& AHead, QString& ANumber, QString& AFoot);
    // Groups of AGroupLength characters from the left joined by ASpliteStr.
    static QString GroupStr_ByLen(const QString& S, int AGroupLength, const QString& ASpliteStr);
    // "12.50kg" gives "12.50 kg": a blank after every d.dd seen while scanning.
    static QString InsertSpaceAfterFloatNumber(const QString& S);
    static bool IsMobile_13_14_15_16_17_18_19(const QString& S);

    // --- joining and paths ---
    static QString CatString(const QString& AMain, const QString& ASub, const QString& AWith);
    static QString CatStringN(const QString& AMain, int N, const QString& AWith);
    // ADir and AFileName joined by exactly one separator. The separator added
    // is the one ADir already uses ("\" or "/"), "/" when it has none.
    static QString CatStr_AsDir(const QString& ADir, const QString& AFileName);
    static QString CatDir(const QString& ADir, const QString& AFileName);
    // Directory part of a path, "\" and "/" both counting as separators.
    static QString ExtractDir_WithSlant(const QString& AFilePath);
    // The same without its trailing separator (a root such as "/" or "C:\" keeps it).
    static QString ExtractDir_NoSlant(const QString& AFilePath);

    // --- searching and picking ---
    static bool BreakStringByMiddle(
        const QString& S, const QString& AMiddleSpliter, QString& S1, QString& S2);
    static QString BeforeString(const QString& S, const QString& ASub);
    static int BeforeString_ToInt(const QString& S, const QString& ASub, int ADef);
    static bool IsExistSubString(const QString& S, const QString& ASub);
    // False for an empty list; else every element must occur.
    static bool IsExistSubStrings(const QString& S, const QStringList& ASubs);
    // AStringsText is a comma list; empty items are ignored.
    static bool IsMatchOne_All(const QString& AMain, const QString& AStringsText);
    static bool IsMatchOne_Left(const QString& AMain, const QString& APartsText);
    static bool IsMatchOne_Right(const QString& AMain, const QString& APartsText);
    static QString ValueByName(const QString& S, const QString& AName);
    static QString ValueByHead(const QString& S, const QString& AHead);

    // --- replacing and editing ---
    static QString ReplaceStringReturnS(
        const QString& S, const QString& AOld, const QString& ANew, bool ACaseSensitive);
    // ANewToken overwrites as many characters from position AFrom on.
    static QString ReplaceStringFrom(const QString& S, int AFrom, const QString& ANewToken);
    static QString ReplaceString_ByNameValues(const QString& ASource, const TStrings& ANameValues);
    static bool InsertStrBeforeSub(QString& S, const QString& ASub, const QString& AInsertStr);
    static QString InsertStrBeforeSub_ReturnS(
        const QString& S, const QString& ASub, const QString& AInsertStr);
    // "abc" with "-" gives "a-b-c"; a surrogate pair is one character.
    static QString InsertCharsBetweenTwoChars(const QString& S, const QString& AChar);
    static QString DeleteChars_Space(const QString& S);
    static QString DeleteChars_MidCross(const QString& S);
    static QString Replace1310_ToSingleLine(const QString& S);
    static QString Replace1310_ToRealText(const QString& S);
    static QString Replace1310_ToSpace(const QString& S);
    static QString Replace1310_ToNone(const QString& S);
    // Drops empty lines and lines starting with AComment, cuts the rest of a
    // line at AComment, ends every kept line with CR LF.
    static QString DeleteEveryLinesComment(const QString& AText, const QString& AComment);

    // --- lines and blanks ---
    static int GetLineCount(const QString& S);
    static bool IsSingleLine(const QString& S);
    static QString TrimWhiteChars(const QString& S);
    static QString TrimPChar(const QString& S);
    static QString GetStrByBoolean(bool ABoolean, const QString& ATrueStr, const QString& AFalseStr);
    static QString GetStrByBoolean_Gou(bool ABoolean, const QString& ATrueStr, const QString& AFalseStr);

    // --- byte widths (GBK) ---
    static int AnsiLength(const QString& S);
    // The leading part of S that fits ACount bytes; a double-byte character
    // that would be cut in half becomes one blank. Characters are never
    // re-encoded, so ones GBK lacks come back intact.
    static QString AnsiCopyLeft(const QString& S, int ACount);
    static QString AnsiCopyLeft_AddMore(const QString& S, int ACount, const QString& AMore);
    static QString TryDeleteLastHalfChs(const QString& S);
    static QString TryDeleteLastHalfChsAndAdd1Space(const QString& S);
    // Format with widths and %s precisions counted in GBK bytes, so columns
    // of mixed Chinese and Latin text line up. Specifiers:
    //   %[index:][-][width][.prec]d|u|x|e|f|g|n|s and %%; "*" takes an
    // integer argument. A specifier that is malformed, unsupported or lacks a
    // fitting argument is copied to the result unchanged.
    static QByteArray AnsiFormat(const QByteArray& F, const QVariantList& Args);
    static QByteArray AnsiFormat(const QString& F, const QVariantList& Args);
    static QByteArray AnsiFormat(const char* F, const QVariantList& Args);
    static QString AnsiFormat_ToWideString(const QByteArray& F, const QVariantList& Args);
    static QString AnsiFormat_ToWideString(const QString& F, const QVariantList& Args);
    static QString AnsiFormat_ToWideString(const char* F, const QVariantList& Args);

    // --- ordering (implemented in xStrCompare.cpp) ---
    static int CompareS_WithNumber(const QString& AText1, const QString& AText2);
    static int CompareS_WithNumber2(
        const QString& AText1, const QString& AText2, const QString& ASub1, const QString& ASub2);
    static int CompareS_WithNumber3(const QString& AText1, const QString& AText2, const QString& ASub1,
        const QString& ASub2, const QString& AChild1, const QString& AChild2);
    static int CompareID_InIDs(int ID1, int ID2, const QString& AIDs);
    // --- end of ordering ---
};

class TxIDs {
public:
    TxIDs() = delete;

    // Appends the decimal text of ANewID unless an equal item is there.
    static QString AddID(const QString& S, int ANewID);
    // Without every item equal to the decimal text of AID.
    static QString DeleteID(const QString& S, int AID);
    static bool FindID(int AID, const QString& S);
    // S1 as it is, then every non-empty item of S2 not present yet.
    static QString MergeIDs(const QString& S1, const QString& S2);
};
