#pragma once
// Tests, comparisons and conversions of TxString: character classes, number,
// Boolean, quantity and file-size texts, widths and fill, numbers pulled out
// of texts, full-width/half-width mapping, card and bar codes, and mainland
// mobile and telephone numbers.
//
// Numbers are read and written with "." as the decimal separator, as on the
// Chinese systems the program runs on; "%.2f"-style texts round half away
// from zero on the value's 15 significant digits.

#include "utils/text/DateTimeValue.h"
#include "utils/text/xStringCut.h"

#include <QByteArray>
#include <QChar>
#include <QString>

enum TMobileNoType : int { mntUnknow, mntMobileNo, mntPhsNo };

class TxStringConvert : public TxStringCut {
public:
    // --- character classes (ASCII only) ---
    static bool IsNumber0_9(QChar ch);
    static bool IsNumbericChar(QChar ch);
    static bool IsFloatChar(QChar ch); // digits, "." and "-"
    static bool IsHexChar(QChar ch);
    static bool IsUpperChar(QChar ch);
    static bool IsLowerChar(QChar ch);

    // --- text tests (an empty text passes the "only ..." tests) ---
    static bool IsIncludeDigitCharOnly(const QString& S);
    static bool IsNumString(const QString& S);
    static bool IsIncludeFloatCharOnly(const QString& S);
    static bool IsIncludeHexCharOnly(const QString& S);
    static bool IsEnglishString(const QString& S);
    // Every character of S is in the set (characters above U+00FF never are).
    static bool IsStringInChars(const QString& S, const TSysCharSet& AChars);
    static bool IsValidFloatNumber(const QString& S);
    static bool IsFloatNumber(const QString& S);
    static bool IsValidFloatStr(const QString& S);

    // --- comparisons ---
    static bool SameTextTrim(const QString& S1, const QString& S2);
    static bool SameTextIgnoreMidSpace(const QString& S1, const QString& S2);
    static bool SameString(const QString& S1, const QString& S2, bool AIgnoreCase = true);
    static int CompareByFirstInt(const QString& S1, const QString& S2);
    static int CompareAsInteger(const QString& AStr1, const QString& AStr2, bool AStrIsSmall);

    // --- Boolean texts ---
    static QString BooleanToStr(bool AValue);
    static QString BooleanToStr_10(bool AValue);
    static QString BooleanToStr_TF(bool AValue);
    static QString BooleanToStr_TrueFalse(bool AValue);
    static bool StrToBoolean(const QString& AStr, bool ADefault);

    // --- reading and writing numbers ---
    static double StrToFloatDef(const QString& S, double ADef);
    static TDateTime StrToDateTimeDef(const QString& S, TDateTime ADef);
    static QString IntTo0000N(int Value, int ALen);
    static QString IntToHex00(int N);
    static QByteArray IntToAnsiStr(int N);
    static QString IntToStrComma(int N);
    static QString IntToStrComma(qint64 N);
    static QString IncBigNumberString(const QString& S, int AInterval, int ARightNumberCount);
    static QString FieldNoToExcelTitle(int AFieldNo);
    static QString QtyToStr2(double d);
    static QString QtyToStr3(double d);
    static QString FloatToStr_Int_F2(double Value);
    static QString FloatToStr2AndMore(double Value);
    static QString FloatToStr_012f(double Value);
    static QString FloatToSpace_2(double Value, int ALen);
    static QString FileSizeToStr(qint64 AFileSize);
    // The int form gives FileSizeToStr ("1.50 MB"); the 64-bit form the short
    // whole-number text ("1MB").
    static QString IntToFileSizeMK(int ASize);
    static QString IntToFileSizeMK(qint64 ASize);

    // --- widths and fill (ANSI widths: a Chinese character counts 2) ---
    static int AnsiLength(const QString& S);
    static int Length_AsAnsi(const QString& S);
    static QString StrFillBySpace_Left(const QString& AStr, int AWidth, QChar AChar = QLatin1Char(' '));
    static QString StrFillBySpace_Right(const QString& AStr, int AWidth, QChar AChar = QLatin1Char(' '));
    static QString StrFillBySpace_Side(const QString& AStr, int AWidth, QChar AChar = QLatin1Char(' '));
    static QString StrByLength(const QString& AStr, int ALen);

    // --- numbers inside texts ---
    static QString GetLeftAlphabets(const QString& S);
    static QString GetRightAlphabets(const QString& S);
    static int GetFirstInt(const QString& S);
    static int GetLeftInt(const QString& S, int ADefInt);
    static int GetRightInt(const QString& S, int ADefInt);
    static double GetLeftFloat(const QString& S, double ADef);
    static QString GetLeftFloatStr(const QString& S);
    static QString GetMiddleFloatStr(const QString& S);

    // --- full-width and half-width characters, card and bar codes ---
    static QString BanJiao2QuanJiao(const QString& S);
    static QString QuanJiao2BanJiao(const QString& S);
    static QString QuanJiao2BanJiao_1234567890(const QString& S);
    static QString QuanJiao2BanJiao_CardCode(const QString& S);
    static QString ReplaceQuanJiao(const QString& S);
    static QString FormatCardCode(const QString& S);
    static QString TrimCardCode(const QString& ACardCode);
    static QString TrimBarCode(const QString& ABarCode);

    // --- mobile and telephone numbers ---
    static QString Del86(const QString& APhoneNo);
    static QString Del86_ForMobileNo(const QString& APhoneNo);
    static QString Del86_ForPhoneNo(const QString& APhoneNo);
    static QString Add86(const QString& APhoneNo, const QString& APreCode);
    static bool IsMobileNo(const QString& APhoneNo);
    static bool IsPhsNo(const QString& APhoneNo);
    static TMobileNoType GetMobileNoType(const QString& ANo);
    static bool SameMobileNo(const QString& MobileNo1, const QString& MobileNo2);
    static QString PickFirstMobileNo(const QString& S);
};
