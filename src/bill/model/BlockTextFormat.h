#pragma once
// Money and date texts as paper bills ask for them: amounts in cheque or
// receipt cells, amounts in capital words, dates split into parts with the
// bank forms' capital day and month ("零壹", "壹拾").

#include "utils/text/DateTimeValue.h"

#include <QString>

enum TDateTimePart { dtDateTime, dtDate, dtTime, dtYear, dtMonth, dtDay, dtHour, dtMinute };

class TxChineseString {
public:
    TxChineseString() = delete;
    // Each digit 0..9 as its capital; sign and point stay.
    static QString NumberStrToBigChinese(const QString& ANumberStr);
    static QString IntToBigChinese(qint64 N);
    static QString IntToBigChinese_FillLeftZero(qint64 N, int ACharCount);
    // "%.2f" without the point (5678.9 gives 567890), then as capitals, then
    // the capitals without jiao and fen.
    static QString MoneyToCellsStr(double M);
    static QString MoneyToCellsStr_Chs(double M);
    static QString MoneyToCellsStr_Chs_NoJiaoFeng(double M);
};

class TxBillChinese {
public:
    TxBillChinese() = delete;
    static QString GetChineseDay(TDateTime ADateTime);
    static QString GetChineseDay_NoZero(TDateTime ADateTime);
    static QString GetChineseMonth(TDateTime ADateTime);
    static QString GetChineseMonth_NoZero(TDateTime ADateTime);
    static QString GetChineseYear_YY(TDateTime ADateTime);
    static QString GetChineseYear_YYYY(TDateTime ADateTime);
    // The bank forms' capital of a day (1..31) or month (1..12).
    static QString CapitalDayOrMonth(int N, bool AWithZero);
};

class TBlockTextFormat {
public:
    TBlockTextFormat() = delete;
    // The title of a money format, or the value text in that format: empty for
    // a blank text, the text itself when it is no number, "ERROR_ID" for an
    // unknown format.
    static QString GetMoneyText(const QString& AText, int AFormatID, bool AIsGetTitle);
};

class TDateTimeFormatProcedure {
public:
    TDateTimeFormatProcedure() = delete;
    static QString GetFormattedText(
        TDateTimePart APart, int AFormatID, bool AIsGetTitle, TDateTime ADateTime);
    static QString GetTitle(TDateTimePart APart, int AFormatID, TDateTime ADateTime);
    static QString GetValue(TDateTimePart APart, int AFormatID, TDateTime ADateTime);
    static QString GetTitleAndValue(TDateTimePart APart, int AFormatID, TDateTime ADateTime);
};
