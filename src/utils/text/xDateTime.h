#pragma once
// Dates and times for the whole program: parsing fixed-position and Chinese
// date texts, fixed output formats, readable texts relative to today,
// rounding to a unit, unit conversions, comparisons, weekday names, the
// local time zone and the millisecond time stamps of web interfaces.
// "Now" is always dtv::Now(), so tests can fix the clock.

#include "utils/text/DateTimeValue.h"
#include "utils/text/KestDateTimeTypes.h"

#include <QString>
#include <QtGlobal>

class TxDateTime {
public:
    TxDateTime() = delete;

    // --- parsing; the output is written only on success ---
    // Fixed positions per format ("yyyy-mm-dd", "YYMMDD", "yyyy年mm月dd日",
    // "yyyymmdd"); separators are not checked, a part that is no number reads as 0.
    static bool StringToDate(const QString& S, const QString& AFormat, TDateTime& vDate);
    // "hh:nn:ss", "hh.nn.ss", "hhnnss".
    static bool StringToTime(const QString& S, const QString& AFormat, TDateTime& vTime);
    // "yyyy-mm-dd hh:nn:ss" / "yyyy-mm-dd hh.nn.ss": first 10 and last 8 characters.
    static bool StringToDateTime(const QString& S, const QString& AFormat, TDateTime& vDateTime);
    // Only "yyyy-mm-dd"; anything unreadable gives ADefault.
    static TDateTime StringToDateTimeDef(const QString& S, const QString& AFormat, TDateTime ADefault);
    // "2024年3月5日".
    static bool ChsToDate(const QString& sDate, TDateTime& vDate);
    // "hh:nn:ss" by position; an empty text is midnight.
    static bool ChsToTime(const QString& sTime, TDateTime& vTime);
    static bool ChsToDateTime(const QString& sDate, const QString& sTime, TDateTime& vDateTime);

    // --- fixed formats ---
    static QString To_YYYYMMDD(TDateTime dt);
    static QString To_YYYYMMDD_HHNNSS_Standard(TDateTime dt);
    static QString Now_YYYYMMDD_HHNNSS_Standard();
    static QString Now_YYYYMMDDHHNNSS();

    // --- texts relative to today (d = whole days from dt's day to today) ---
    static int GetToday012N(TDateTime AHappenDateTime);
    static QString GetToday012Chinese(TDateTime AHappenDateTime);
    static QString GetToday012ChineseWithBracket(TDateTime AHappenDateTime);
    static QString ToChsReadable_General_01(TDateTime dt);
    static QString ToChsReadable_LanshanPrint_3(TDateTime dt);
    static QString ToChsReadable_LanshanPrint_4(TDateTime dt);
    static QString ToChsReadable_LanshanCall_1(TDateTime dt);
    static QString ToChsReadable_LanshanPrint_20120910(TDateTime dt);
    static QString ToChsReadable_LanshanPrint_2(TDateTime dt);
    static QString ToChsReadable_MiddleToday012(TDateTime dt);
    static QString ToChsReadable_SuffixToday123(TDateTime dt, const QString& AFormatString);
    static QString ToChsReadable_YYYYMMDD_Today012(TDateTime dt);
    static QString ToChsReadable_YYYYMMDD_HHNN_Today012(TDateTime dt);

    // --- rounding and truncation ---
    // A value within floating-point noise of a unit boundary counts as on it,
    // so a whole minute never rounds up to the next one.
    static TDateTime TruncToDay(TDateTime dt);
    static TDateTime RoundDown_ByDay(TDateTime ADateTime);
    static int GetDatePart(TDateTime dt);
    static TDateTime TruncToHour(TDateTime dt);
    static TDateTime TruncToMinute(TDateTime dt);
    static TDateTime TruncToSecond(TDateTime dt);
    static TDateTime RoundAsDay(TDateTime dt); // exact halves to even
    static TDateTime RoundAsHour(TDateTime dt);
    static TDateTime RoundAsMinute(TDateTime dt);
    static TDateTime RoundAsSecond(TDateTime dt);
    static TDateTime RoundDown_ByHour(TDateTime ADateTime);
    static TDateTime RoundDown_ByMinute(TDateTime ADateTime);
    static TDateTime RoundUp_ByDay(TDateTime ADateTime);
    static TDateTime RoundUp_ByHour(TDateTime ADateTime);
    static TDateTime RoundUp_ByMinute(TDateTime ADateTime);
    static TDateTime RoundDown_BySecond(TDateTime ADateTime);
    static TDateTime RoundUp_BySecond(TDateTime ADateTime);
    static TDateTime CeilAsDay(TDateTime ADateTime);
    static TDateTime CeilAsHour(TDateTime ADateTime);
    static TDateTime CeilAsMinute(TDateTime ADateTime);
    static TDateTime CeilAsSecond(TDateTime ADateTime);
    static TDateTime Trunc6(TDateTime dt); // to whole milliseconds
    static double GetTimePart(TDateTime dt);
    static double GetMinutesInHour(TDateTime dt);
    static double GetDistinceMinutes_ByRoundDown_ByHour(TDateTime ADateTime);
    static double GetDistinceMinutes_ByRoundUp_ByHour(TDateTime ADateTime);

    // --- unit conversions ---
    static double Minutes_ByDateTime(TDateTime ADateTime);
    static double Minutes_ByHours(double AHours);
    static double Minutes_BySeconds(double ASeconds);
    static double Minutes_ByMillSeconds(double AMillSeconds);
    static double Minutes_ByTickCount(quint32 ATickCount);
    static double Hours_ByDateTime(TDateTime ADateTime);
    static double Hours_ByMinutes(double AMinutes);
    static double Hours_BySeconds(double ASeconds);
    static double Hours_ByMillSeconds(double AMillSeconds);
    static double Hours_ByTickCount(quint32 ATickCount);
    static TDateTime DateTime_ByHours(double AHours);
    static TDateTime DateTime_ByMinutes(double AMinutes);
    static TDateTime DateTime_BySeconds(double ASeconds);
    static TDateTime DateTime_ByMillSeconds(double AMillSeconds);
    static TDateTime DateTime_ByTickCount(quint32 ATickCount);
    // Milliseconds in 32 bits, wrapping like the tick counter they are compared with.
    static quint32 TickCount_ByHours(int AHours);
    static quint32 TickCount_ByMinutes(int AMinutes);
    static quint32 TickCount_BySeconds(int ASeconds);
    static quint32 TimerInterval_ByMinutes(int AMinutes);
    static quint32 TimerInterval_BySeconds(int ASeconds);

    // --- comparisons and tests ---
    static int CompareDateTime(TDateTime dt1, TDateTime dt2); // same millisecond = 0
    static bool IsSameDateTime(TDateTime dt1, TDateTime dt2);
    static bool IsSameDate(TDateTime dt1, TDateTime dt2);
    static bool IsSameYear(TDateTime dt1, TDateTime dt2);
    static bool IsSameYearMonth(TDateTime dt1, TDateTime dt2);
    static bool IsSameYearMonthDay(TDateTime dt1, TDateTime dt2);
    static bool IsInDateTimRange(
        TDateTime dt, TDateTime dtMin, TDateTime dtMax, bool AllowEqualMin, bool AllowEqualMax);
    static int DaysBetweenTrunc(TDateTime D1, TDateTime D2);
    static int DaysPerYear_ByCreationDateTime(TDateTime dt);
    // [S0, E0) with [S_Middle, E_Middle) cut out; R1, R2 untouched on false.
    static bool BreakTwoDateTimeRange_ByMiddle(TDateTime S0, TDateTime E0, TDateTime S_Middle,
        TDateTime E_Middle, TDateTimeRange& R1, TDateTimeRange& R2);
    static TDateTime AddLocalTimeZone(TDateTime dt); // UTC to local standard time

    static QString ToChineseWeek(TDateTime ADate);
};

// Weekday numbers (Monday = 1 ... Sunday = 7, or 0 ... 6) and Chinese names.
class TxWeek {
public:
    TxWeek() = delete;

    static int GetWeekDay1234567(TDateTime dt);
    static int GetWeekDay0123456(TDateTime dt);
    static QString GetWeekDayChs_XingQi(TDateTime dt);
    static QString DayToChs(TDateTime dt);
    static QString GetWeekDayChs_Zhou(TDateTime dt);
    // An index outside the range gives "星期<index>".
    static QString WeekDay1234567_ToChs(int AWeekDayIndex);
    static QString WeekDay0123456_ToChs(int AWeekDayIndex);
    static QString WeekDayIndexToChs_1234567(int AWeekDayIndex);
    static QString WeekDayIndexToChs_0123456(int AWeekDayIndex);
};

// The local standard offset from UTC (daylight saving not added) and the zone's names.
class TxTimeZone {
public:
    TxTimeZone() = delete;

    static int GetLocalTimeZoneMinutes(); // east positive; 0 when unknown
    static double GetLocalTimeZoneHours();
    static double GetLocalTimeZoneDays();
    static QString GetLocalTimeZoneName(); // "standard - daylight"; empty when unknown
};

// Milliseconds since 1970-01-01 00:00, taken without any time-zone shift.
class TxCSharpTimeStamp {
public:
    TxCSharpTimeStamp() = delete;

    static TDateTime CSharpTimeStampToDateTime(qint64 N);
    static TDateTime CSharpTimeStampToDateTime(const QString& S); // not an integer = 0
};
