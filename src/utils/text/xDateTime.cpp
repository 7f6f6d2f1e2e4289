#include "utils/text/xDateTime.h"

#include "utils/text/TextPrimitives.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace xdatetime_detail {

constexpr qint64 kMSecsPerDay = 86400000;
// Far beyond 9999-12-31; keeps millisecond counts well inside 64 bits.
constexpr double kMaxDays = 1e9;
// 2000-01-01: older values are shown as "-" where a print date is expected.
constexpr double kYear2000 = 36526;

const char16_t* const kLongNames[7]
    = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期天"};
const char16_t* const kShortNames[7] = {u"周一", u"周二", u"周三", u"周四", u"周五", u"周六", u"周日"};
// Kept apart from the long names: callers use the two lists for different purposes.
const char16_t* const kIndexNames[7]
    = {u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六", u"星期天"};

// A decimal integer after optional leading blanks and a sign; nothing may follow.
bool ReadInt64(const QString& s, qint64& out)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && s.at(i) == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return false;
    quint64 value = 0;
    for (; i < n; ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        const quint64 digit = c - u'0';
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    out = negative ? qint64(0 - value) : qint64(value);
    return true;
}

// A part of a fixed-position text: 0 when it is no integer (or out of int range).
int PartAt(const QString& s, qsizetype index, qsizetype count)
{
    qint64 v = 0;
    if (!ReadInt64(prim::Copy(s, index, count), v) || v < std::numeric_limits<int>::min()
        || v > std::numeric_limits<int>::max())
        return 0;
    return int(v);
}

int PartOf(const QString& s)
{
    return PartAt(s, 1, s.size());
}

bool SameFormat(const QString& given, const char16_t* known)
{
    return prim::SameTextAscii(prim::Trim(given), QString::fromUtf16(known));
}

// Day counts as int: NaN gives 0, the rest is clamped into range.
int ClampToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(v);
}

// Multiples of whole (or half) units computed as dt × 24 × 60 ... carry a few
// bits of noise: a whole minute may come out as 27341459.999999996. Values
// that close to a half-unit mark are taken as on it.
double Snap(double x)
{
    const double h = std::nearbyint(x * 2) / 2;
    return std::fabs(x - h) <= std::fabs(x) * 1e-14 ? h : x;
}

// The moment as milliseconds from 1899-12-30 00:00 in true time order: the
// whole part is the day, the fraction the time of day counted forward
// (so -1.25 is 1899-12-29 06:00), rounded to a millisecond.
bool ToInstant(TDateTime dt, qint64& ms)
{
    if (!std::isfinite(dt) || std::fabs(dt) > kMaxDays)
        return false;
    const double day = std::trunc(dt);
    ms = qint64(day) * kMSecsPerDay + std::llround(std::fabs(dt - day) * dtv::MSecsPerDay);
    return true;
}

TDateTime FromInstant(qint64 ms)
{
    qint64 day = ms / kMSecsPerDay;
    qint64 rest = ms % kMSecsPerDay;
    if (rest < 0) {
        rest += kMSecsPerDay;
        --day;
    }
    return dtv::ComposeDateTime(double(day), double(rest) / dtv::MSecsPerDay);
}

int RelativeDays(TDateTime dt)
{
    return ClampToInt(std::trunc(dtv::Now()) - std::trunc(dt));
}

QString Word012(TDateTime dt)
{
    switch (RelativeDays(dt)) {
    case 0:
        return QStringLiteral("今天");
    case 1:
        return QStringLiteral("昨天");
    case 2:
        return QStringLiteral("前天");
    default:
        return {};
    }
}

QString WordWithTime(TDateTime dt)
{
    const QString word = Word012(dt);
    if (word.isEmpty())
        return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), dt);
    return word + QLatin1Char(' ') + dtv::FormatDateTime(QStringLiteral("hh:nn"), dt);
}

QString NameOr(const char16_t* const names[7], int index1to7, int shownIndex)
{
    if (index1to7 < 1 || index1to7 > 7)
        return QStringLiteral("星期%1").arg(shownIndex);
    return QString::fromUtf16(names[index1to7 - 1]);
}

} // namespace xdatetime_detail

// ---------------------------------------------------------------- parsing

bool TxDateTime::StringToDate(const QString& S, const QString& AFormat, TDateTime& vDate)
{
    int y = 0, m = 0, d = 0;
    if (xdatetime_detail::SameFormat(AFormat, u"yyyy-mm-dd")
        || xdatetime_detail::SameFormat(AFormat, u"yyyy年mm月dd日")) {
        y = xdatetime_detail::PartAt(S, 1, 4);
        m = xdatetime_detail::PartAt(S, 6, 2);
        d = xdatetime_detail::PartAt(S, 9, 2);
    } else if (xdatetime_detail::SameFormat(AFormat, u"yymmdd")) {
        y = 2000 + xdatetime_detail::PartAt(S, 1, 2);
        m = xdatetime_detail::PartAt(S, 3, 2);
        d = xdatetime_detail::PartAt(S, 5, 2);
    } else if (xdatetime_detail::SameFormat(AFormat, u"yyyymmdd")) {
        y = xdatetime_detail::PartAt(S, 1, 4);
        m = xdatetime_detail::PartAt(S, 5, 2);
        d = xdatetime_detail::PartAt(S, 7, 2);
    } else {
        return false;
    }
    TDateTime r = 0;
    if (!dtv::TryEncodeDate(y, m, d, r))
        return false;
    vDate = r;
    return true;
}

bool TxDateTime::StringToTime(const QString& S, const QString& AFormat, TDateTime& vTime)
{
    int h = 0, n = 0, s = 0;
    if (xdatetime_detail::SameFormat(AFormat, u"hh:nn:ss")
        || xdatetime_detail::SameFormat(AFormat, u"hh.nn.ss")) {
        h = xdatetime_detail::PartAt(S, 1, 2);
        n = xdatetime_detail::PartAt(S, 4, 2);
        s = xdatetime_detail::PartAt(S, 7, 2);
    } else if (xdatetime_detail::SameFormat(AFormat, u"hhnnss")) {
        h = xdatetime_detail::PartAt(S, 1, 2);
        n = xdatetime_detail::PartAt(S, 3, 2);
        s = xdatetime_detail::PartAt(S, 5, 2);
    } else {
        return false;
    }
    TDateTime r = 0;
    if (!dtv::TryEncodeTime(h, n, s, 0, r))
        return false;
    vTime = r;
    return true;
}

bool TxDateTime::StringToDateTime(const QString& S, const QString& AFormat, TDateTime& vDateTime)
{
    if (!xdatetime_detail::SameFormat(AFormat, u"yyyy-mm-dd hh:nn:ss")
        && !xdatetime_detail::SameFormat(AFormat, u"yyyy-mm-dd hh.nn.ss"))
        return false;
    TDateTime d = 0, t = 0;
    if (!StringToDate(S.left(10), QStringLiteral("yyyy-mm-dd"), d)
        || !StringToTime(S.right(8), QStringLiteral("hh:nn:ss"), t))
        return false;
    vDateTime = dtv::ComposeDateTime(d, t);
    return true;
}

TDateTime TxDateTime::StringToDateTimeDef(const QString& S, const QString& AFormat, TDateTime ADefault)
{
    const QString s = prim::Trim(S);
    const QString f = prim::Trim(AFormat);
    if (s.isEmpty() || f.isEmpty() || !prim::SameTextAscii(f, QStringLiteral("yyyy-mm-dd")))
        return ADefault;
    TDateTime r = 0;
    return StringToDate(s, f, r) ? r : ADefault;
}

bool TxDateTime::ChsToDate(const QString& sDate, TDateTime& vDate)
{
    // Year before the first 年, month up to the next 月, day up to the next 日.
    const qsizetype pYear = prim::Pos(QStringLiteral("年"), sDate);
    if (pYear <= 1)
        return false;
    const QString yearText = prim::Copy(sDate, 1, pYear - 1);
    const QString afterYear = sDate.mid(pYear);
    const qsizetype pMonth = prim::Pos(QStringLiteral("月"), afterYear);
    if (pMonth <= 1)
        return false;
    const QString monthText = prim::Copy(afterYear, 1, pMonth - 1);
    const qsizetype pMonthInS = prim::Pos(QStringLiteral("月"), sDate);
    const QString afterMonth = sDate.mid(pMonthInS);
    const qsizetype pDay = prim::Pos(QStringLiteral("日"), afterMonth);
    if (pDay <= 1)
        return false;
    const QString dayText = prim::Copy(afterMonth, 1, pDay - 1);

    const int y = xdatetime_detail::PartOf(yearText);
    const int m = xdatetime_detail::PartOf(monthText);
    const int d = xdatetime_detail::PartOf(dayText);
    if (y == 0 || m == 0 || d == 0 || m > 12 || d > 31)
        return false;
    TDateTime r = 0;
    if (!dtv::TryEncodeDate(y, m, d, r))
        return false;
    vDate = r;
    return true;
}

bool TxDateTime::ChsToTime(const QString& sTime, TDateTime& vTime)
{
    TDateTime r = 0;
    if (!dtv::TryEncodeTime(xdatetime_detail::PartAt(sTime, 1, 2), xdatetime_detail::PartAt(sTime, 4, 2),
            xdatetime_detail::PartAt(sTime, 7, 2), 0, r))
        return false;
    vTime = r;
    return true;
}

bool TxDateTime::ChsToDateTime(const QString& sDate, const QString& sTime, TDateTime& vDateTime)
{
    TDateTime d = 0, t = 0;
    if (!ChsToDate(sDate, d) || !ChsToTime(sTime, t))
        return false;
    vDateTime = dtv::ComposeDateTime(d, t);
    return true;
}

// ---------------------------------------------------------------- fixed formats

QString TxDateTime::To_YYYYMMDD(TDateTime dt)
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), dt);
}

QString TxDateTime::To_YYYYMMDD_HHNNSS_Standard(TDateTime dt)
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), dt);
}

QString TxDateTime::Now_YYYYMMDD_HHNNSS_Standard()
{
    return To_YYYYMMDD_HHNNSS_Standard(dtv::Now());
}

QString TxDateTime::Now_YYYYMMDDHHNNSS()
{
    return dtv::FormatDateTime(QStringLiteral("yyyymmddhhnnss"), dtv::Now());
}

// ---------------------------------------------------------------- relative to today

int TxDateTime::GetToday012N(TDateTime AHappenDateTime)
{
    return xdatetime_detail::RelativeDays(AHappenDateTime);
}

QString TxDateTime::GetToday012Chinese(TDateTime AHappenDateTime)
{
    return xdatetime_detail::Word012(AHappenDateTime);
}

QString TxDateTime::GetToday012ChineseWithBracket(TDateTime AHappenDateTime)
{
    const QString word = xdatetime_detail::Word012(AHappenDateTime);
    return word.isEmpty() ? QString() : QLatin1Char('(') + word + QLatin1Char(')');
}

QString TxDateTime::ToChsReadable_General_01(TDateTime dt)
{
    return xdatetime_detail::WordWithTime(dt);
}

QString TxDateTime::ToChsReadable_LanshanPrint_3(TDateTime dt)
{
    return xdatetime_detail::WordWithTime(dt);
}

QString TxDateTime::ToChsReadable_LanshanPrint_4(TDateTime dt)
{
    return xdatetime_detail::WordWithTime(dt);
}

QString TxDateTime::ToChsReadable_LanshanCall_1(TDateTime dt)
{
    return xdatetime_detail::WordWithTime(dt);
}

QString TxDateTime::ToChsReadable_LanshanPrint_20120910(TDateTime dt)
{
    const QString word = xdatetime_detail::Word012(dt);
    return word.isEmpty() ? To_YYYYMMDD(dt) : word;
}

QString TxDateTime::ToChsReadable_LanshanPrint_2(TDateTime dt)
{
    if (dt < xdatetime_detail::kYear2000)
        return QStringLiteral("-");
    const int d = xdatetime_detail::RelativeDays(dt);
    if (d >= 0 && d <= 2)
        return xdatetime_detail::Word012(dt);
    if (d >= 3 && d <= 10)
        return QStringLiteral("3天前");
    if (d >= 11 && d <= 20)
        return QStringLiteral("10天前");
    return To_YYYYMMDD(dt);
}

QString TxDateTime::ToChsReadable_MiddleToday012(TDateTime dt)
{
    return xdatetime_detail::WordWithTime(dt);
}

QString TxDateTime::ToChsReadable_SuffixToday123(TDateTime dt, const QString& AFormatString)
{
    const QString text = dtv::FormatDateTime(AFormatString, dt);
    const QString bracket = GetToday012ChineseWithBracket(dt);
    return bracket.isEmpty() ? text : text + QLatin1Char(' ') + bracket;
}

QString TxDateTime::ToChsReadable_YYYYMMDD_Today012(TDateTime dt)
{
    return To_YYYYMMDD(dt) + GetToday012ChineseWithBracket(dt);
}

QString TxDateTime::ToChsReadable_YYYYMMDD_HHNN_Today012(TDateTime dt)
{
    return dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), dt) + GetToday012ChineseWithBracket(dt);
}

// ---------------------------------------------------------------- rounding

TDateTime TxDateTime::TruncToDay(TDateTime dt)
{
    return std::trunc(xdatetime_detail::Snap(dt));
}

TDateTime TxDateTime::RoundDown_ByDay(TDateTime ADateTime)
{
    return TruncToDay(ADateTime);
}

int TxDateTime::GetDatePart(TDateTime dt)
{
    return xdatetime_detail::ClampToInt(TruncToDay(dt));
}

TDateTime TxDateTime::TruncToHour(TDateTime dt)
{
    return std::trunc(xdatetime_detail::Snap(dt * 24)) / 24;
}

TDateTime TxDateTime::TruncToMinute(TDateTime dt)
{
    return std::trunc(xdatetime_detail::Snap(dt * 24 * 60)) / 24 / 60;
}

TDateTime TxDateTime::TruncToSecond(TDateTime dt)
{
    return std::trunc(xdatetime_detail::Snap(dt * 24 * 60 * 60)) / 24 / 60 / 60;
}

TDateTime TxDateTime::RoundAsDay(TDateTime dt)
{
    return std::nearbyint(xdatetime_detail::Snap(dt));
}

TDateTime TxDateTime::RoundAsHour(TDateTime dt)
{
    return std::nearbyint(xdatetime_detail::Snap(dt * 24)) / 24;
}

TDateTime TxDateTime::RoundAsMinute(TDateTime dt)
{
    return std::nearbyint(xdatetime_detail::Snap(dt * 24 * 60)) / 24 / 60;
}

TDateTime TxDateTime::RoundAsSecond(TDateTime dt)
{
    return std::nearbyint(xdatetime_detail::Snap(dt * 24 * 60 * 60)) / 24 / 60 / 60;
}

TDateTime TxDateTime::RoundDown_ByHour(TDateTime ADateTime)
{
    return std::floor(xdatetime_detail::Snap(ADateTime * 24)) / 24;
}

TDateTime TxDateTime::RoundDown_ByMinute(TDateTime ADateTime)
{
    return std::floor(xdatetime_detail::Snap(ADateTime * 24 * 60)) / 60 / 24;
}

TDateTime TxDateTime::RoundUp_ByDay(TDateTime ADateTime)
{
    return std::ceil(xdatetime_detail::Snap(ADateTime));
}

TDateTime TxDateTime::RoundUp_ByHour(TDateTime ADateTime)
{
    return std::ceil(xdatetime_detail::Snap(ADateTime * 24)) / 24;
}

TDateTime TxDateTime::RoundUp_ByMinute(TDateTime ADateTime)
{
    return std::ceil(xdatetime_detail::Snap(ADateTime * 24 * 60)) / 60 / 24;
}

TDateTime TxDateTime::RoundDown_BySecond(TDateTime ADateTime)
{
    qint64 ms = 0;
    if (!xdatetime_detail::ToInstant(ADateTime, ms))
        return ADateTime;
    const qint64 part = ((ms % 1000) + 1000) % 1000;
    return part == 0 ? ADateTime : xdatetime_detail::FromInstant(ms - part);
}

TDateTime TxDateTime::RoundUp_BySecond(TDateTime ADateTime)
{
    qint64 ms = 0;
    if (!xdatetime_detail::ToInstant(ADateTime, ms))
        return ADateTime;
    const qint64 part = ((ms % 1000) + 1000) % 1000;
    return part == 0 ? ADateTime : xdatetime_detail::FromInstant(ms + 1000 - part);
}

TDateTime TxDateTime::CeilAsDay(TDateTime ADateTime)
{
    return RoundUp_ByDay(ADateTime);
}

TDateTime TxDateTime::CeilAsHour(TDateTime ADateTime)
{
    return RoundUp_ByHour(ADateTime);
}

TDateTime TxDateTime::CeilAsMinute(TDateTime ADateTime)
{
    return RoundUp_ByMinute(ADateTime);
}

TDateTime TxDateTime::CeilAsSecond(TDateTime ADateTime)
{
    return RoundUp_BySecond(ADateTime);
}

TDateTime TxDateTime::Trunc6(TDateTime dt)
{
    qint64 ms = 0;
    return xdatetime_detail::ToInstant(dt, ms) ? xdatetime_detail::FromInstant(ms) : dt;
}

double TxDateTime::GetTimePart(TDateTime dt)
{
    return dt - std::trunc(dt);
}

double TxDateTime::GetMinutesInHour(TDateTime dt)
{
    const double hours = (dt - std::trunc(dt)) * 24;
    return (hours - std::trunc(hours)) * 60;
}

double TxDateTime::GetDistinceMinutes_ByRoundDown_ByHour(TDateTime ADateTime)
{
    return (ADateTime - RoundDown_ByHour(ADateTime)) * 24 * 60;
}

double TxDateTime::GetDistinceMinutes_ByRoundUp_ByHour(TDateTime ADateTime)
{
    return (RoundUp_ByHour(ADateTime) - ADateTime) * 24 * 60;
}

// ---------------------------------------------------------------- unit conversions

double TxDateTime::Minutes_ByDateTime(TDateTime ADateTime)
{
    return ADateTime * 24 * 60;
}

double TxDateTime::Minutes_ByHours(double AHours)
{
    return AHours * 60;
}

double TxDateTime::Minutes_BySeconds(double ASeconds)
{
    return ASeconds / 60;
}

double TxDateTime::Minutes_ByMillSeconds(double AMillSeconds)
{
    return AMillSeconds / 1000 / 60;
}

double TxDateTime::Minutes_ByTickCount(quint32 ATickCount)
{
    return double(ATickCount) / 1000 / 60;
}

double TxDateTime::Hours_ByDateTime(TDateTime ADateTime)
{
    return ADateTime * 24;
}

double TxDateTime::Hours_ByMinutes(double AMinutes)
{
    return AMinutes / 60;
}

double TxDateTime::Hours_BySeconds(double ASeconds)
{
    return ASeconds / 60 / 60;
}

double TxDateTime::Hours_ByMillSeconds(double AMillSeconds)
{
    return AMillSeconds / 1000 / 60 / 60;
}

double TxDateTime::Hours_ByTickCount(quint32 ATickCount)
{
    return double(ATickCount) / 1000 / 60 / 60;
}

TDateTime TxDateTime::DateTime_ByHours(double AHours)
{
    return AHours / 24;
}

TDateTime TxDateTime::DateTime_ByMinutes(double AMinutes)
{
    return AMinutes / 60 / 24;
}

TDateTime TxDateTime::DateTime_BySeconds(double ASeconds)
{
    return ASeconds / 60 / 60 / 24;
}

TDateTime TxDateTime::DateTime_ByMillSeconds(double AMillSeconds)
{
    return AMillSeconds / 1000 / 60 / 60 / 24;
}

TDateTime TxDateTime::DateTime_ByTickCount(quint32 ATickCount)
{
    return double(ATickCount) / 1000 / 60 / 60 / 24;
}

// Unsigned arithmetic: the wrap is defined, as for the 32-bit tick counter.
quint32 TxDateTime::TickCount_ByHours(int AHours)
{
    return quint32(AHours) * 3600000u;
}

quint32 TxDateTime::TickCount_ByMinutes(int AMinutes)
{
    return quint32(AMinutes) * 60000u;
}

quint32 TxDateTime::TickCount_BySeconds(int ASeconds)
{
    return quint32(ASeconds) * 1000u;
}

quint32 TxDateTime::TimerInterval_ByMinutes(int AMinutes)
{
    return quint32(AMinutes) * 60000u;
}

quint32 TxDateTime::TimerInterval_BySeconds(int ASeconds)
{
    return quint32(ASeconds) * 1000u;
}

// ---------------------------------------------------------------- comparisons

int TxDateTime::CompareDateTime(TDateTime dt1, TDateTime dt2)
{
    qint64 a = 0, b = 0;
    if (dt1 == dt2 || (xdatetime_detail::ToInstant(dt1, a) && xdatetime_detail::ToInstant(dt2, b) && a == b))
        return 0;
    return dt1 < dt2 ? -1 : 1;
}

bool TxDateTime::IsSameDateTime(TDateTime dt1, TDateTime dt2)
{
    if (dt1 == dt2)
        return true;
    if (dt1 < 0 || dt2 < 0)
        return false;
    qint64 a = 0, b = 0;
    return xdatetime_detail::ToInstant(dt1, a) && xdatetime_detail::ToInstant(dt2, b) && a == b;
}

bool TxDateTime::IsSameDate(TDateTime dt1, TDateTime dt2)
{
    return std::trunc(dt1) == std::trunc(dt2);
}

bool TxDateTime::IsSameYear(TDateTime dt1, TDateTime dt2)
{
    return dtv::ToQDate(dt1).year() == dtv::ToQDate(dt2).year();
}

bool TxDateTime::IsSameYearMonth(TDateTime dt1, TDateTime dt2)
{
    const QDate a = dtv::ToQDate(dt1), b = dtv::ToQDate(dt2);
    return a.year() == b.year() && a.month() == b.month();
}

bool TxDateTime::IsSameYearMonthDay(TDateTime dt1, TDateTime dt2)
{
    const QDate a = dtv::ToQDate(dt1), b = dtv::ToQDate(dt2);
    return a.year() == b.year() && a.month() == b.month() && a.day() == b.day();
}

bool TxDateTime::IsInDateTimRange(
    TDateTime dt, TDateTime dtMin, TDateTime dtMax, bool AllowEqualMin, bool AllowEqualMax)
{
    return (AllowEqualMin && dt == dtMin) || (AllowEqualMax && dt == dtMax) || (dtMin < dt && dt < dtMax);
}

int TxDateTime::DaysBetweenTrunc(TDateTime D1, TDateTime D2)
{
    return xdatetime_detail::ClampToInt(std::fabs(std::trunc(D1) - std::trunc(D2)));
}

int TxDateTime::DaysPerYear_ByCreationDateTime(TDateTime dt)
{
    return xdatetime_detail::ClampToInt(std::trunc(dtv::IncMonth(dt, 12)) - std::trunc(dt));
}

bool TxDateTime::BreakTwoDateTimeRange_ByMiddle(TDateTime S0, TDateTime E0, TDateTime S_Middle,
    TDateTime E_Middle, TDateTimeRange& R1, TDateTimeRange& R2)
{
    if (!(S0 <= E0 && S_Middle <= E_Middle && S_Middle <= E0))
        return false;
    R1 = TDateTimeRange(S0, S_Middle);
    R2 = TDateTimeRange(E_Middle, E0);
    return true;
}

TDateTime TxDateTime::AddLocalTimeZone(TDateTime dt)
{
    return dt + TxTimeZone::GetLocalTimeZoneHours() / 24;
}

QString TxDateTime::ToChineseWeek(TDateTime ADate)
{
    return TxWeek::WeekDayIndexToChs_1234567(TxWeek::GetWeekDay1234567(ADate));
}

// ---------------------------------------------------------------- TxWeek

int TxWeek::GetWeekDay1234567(TDateTime dt)
{
    return dtv::DayOfTheWeek(dt);
}

int TxWeek::GetWeekDay0123456(TDateTime dt)
{
    return dtv::DayOfTheWeek(dt) - 1;
}

QString TxWeek::GetWeekDayChs_XingQi(TDateTime dt)
{
    return WeekDay1234567_ToChs(GetWeekDay1234567(dt));
}

QString TxWeek::DayToChs(TDateTime dt)
{
    return GetWeekDayChs_XingQi(dt);
}

QString TxWeek::GetWeekDayChs_Zhou(TDateTime dt)
{
    const int w = GetWeekDay1234567(dt);
    return xdatetime_detail::NameOr(xdatetime_detail::kShortNames, w, w);
}

QString TxWeek::WeekDay1234567_ToChs(int AWeekDayIndex)
{
    return xdatetime_detail::NameOr(xdatetime_detail::kLongNames, AWeekDayIndex, AWeekDayIndex);
}

QString TxWeek::WeekDay0123456_ToChs(int AWeekDayIndex)
{
    // Checked before adding 1 so that the largest int cannot overflow.
    if (AWeekDayIndex < 0 || AWeekDayIndex > 6)
        return QStringLiteral("星期%1").arg(AWeekDayIndex);
    return xdatetime_detail::NameOr(xdatetime_detail::kLongNames, AWeekDayIndex + 1, AWeekDayIndex);
}

QString TxWeek::WeekDayIndexToChs_1234567(int AWeekDayIndex)
{
    return xdatetime_detail::NameOr(xdatetime_detail::kIndexNames, AWeekDayIndex, AWeekDayIndex);
}

QString TxWeek::WeekDayIndexToChs_0123456(int AWeekDayIndex)
{
    if (AWeekDayIndex < 0 || AWeekDayIndex > 6)
        return QStringLiteral("星期%1").arg(AWeekDayIndex);
    return xdatetime_detail::NameOr(xdatetime_detail::kIndexNames, AWeekDayIndex + 1, AWeekDayIndex);
}

// ---------------------------------------------------------------- TxTimeZone

int TxTimeZone::GetLocalTimeZoneMinutes()
{
    const QTimeZone tz = QTimeZone::systemTimeZone();
    if (!tz.isValid())
        return 0;
    return tz.standardTimeOffset(QDateTime::currentDateTimeUtc()) / 60;
}

double TxTimeZone::GetLocalTimeZoneHours()
{
    return GetLocalTimeZoneMinutes() / 60.0;
}

double TxTimeZone::GetLocalTimeZoneDays()
{
    return GetLocalTimeZoneMinutes() / 60.0 / 24;
}

QString TxTimeZone::GetLocalTimeZoneName()
{
    const QTimeZone tz = QTimeZone::systemTimeZone();
    if (!tz.isValid())
        return {};
    return prim::Trim(tz.displayName(QTimeZone::StandardTime, QTimeZone::LongName)) + QStringLiteral(" - ")
        + prim::Trim(tz.displayName(QTimeZone::DaylightTime, QTimeZone::LongName));
}

// ---------------------------------------------------------------- TxCSharpTimeStamp

TDateTime TxCSharpTimeStamp::CSharpTimeStampToDateTime(qint64 N)
{
    return double(N) / 86400 / 1000 + 25569;
}

TDateTime TxCSharpTimeStamp::CSharpTimeStampToDateTime(const QString& S)
{
    qint64 n = 0;
    if (!xdatetime_detail::ReadInt64(S, n))
        n = 0;
    return CSharpTimeStampToDateTime(n);
}
