#include "utils/text/DateTimeValue.h"

#include <cmath>

namespace dtv {

namespace datetimevalue_detail {

// QDate(1899, 12, 30).toJulianDay(), as a constant: a date encoded while
// another file's statics initialise must not see 0 here.
constexpr qint64 kEpochJulian = 2415019;
std::optional<TDateTime> g_nowOverride;

const char16_t* const kShortMonth[12] = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月", u"七月",
    u"八月", u"九月", u"十月", u"十一月", u"十二月"};
const char16_t* const kShortDay[7] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};
const char16_t* const kLongDay[7]
    = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};

// Milliseconds of the time of day, rounded; a fraction that rounds up to a
// whole day is carried into the day.
void Split(TDateTime dt, qint64& days, qint64& msec)
{
    days = static_cast<qint64>(std::trunc(dt));
    msec = std::llround(std::fabs(dt - std::trunc(dt)) * MSecsPerDay);
    if (msec >= static_cast<qint64>(MSecsPerDay)) {
        // The time counts forward from the day's midnight on both sides of the epoch.
        msec -= static_cast<qint64>(MSecsPerDay);
        days += 1;
    }
}

} // namespace datetimevalue_detail

namespace dvd = datetimevalue_detail;

bool IsLeapYear(int year)
{
    return (year % 4 == 0) && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    out = static_cast<double>(QDate(year, month, day).toJulianDay() - dvd::kEpochJulian);
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r = 0;
    return TryEncodeDate(year, month, day, r) ? r : 0;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out)
{
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    out = (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec)
{
    TDateTime r = 0;
    return TryEncodeTime(hour, min, sec, msec, r) ? r : 0;
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    const double d = std::trunc(date);
    const double t = std::fabs(time - std::trunc(time));
    return d < 0 ? d - t : d + t;
}

bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& out)
{
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(year, month, day, d) || !TryEncodeTime(hour, min, sec, msec, t))
        return false;
    out = ComposeDateTime(d, t);
    return true;
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    qint64 days = 0, ms = 0;
    dvd::Split(dt, days, ms);
    const QDate d = QDate::fromJulianDay(dvd::kEpochJulian + days);
    year = d.year();
    month = d.month();
    day = d.day();
}

void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec)
{
    qint64 days = 0, ms = 0;
    dvd::Split(dt, days, ms);
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec)
{
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, min, sec, msec);
}

TDateTime DateOf(TDateTime dt)
{
    return std::trunc(dt);
}

TDateTime TimeOf(TDateTime dt)
{
    return std::fabs(dt - std::trunc(dt));
}

QDate ToQDate(TDateTime dt)
{
    qint64 days = 0, ms = 0;
    dvd::Split(dt, days, ms);
    return QDate::fromJulianDay(dvd::kEpochJulian + days);
}

QTime ToQTime(TDateTime dt)
{
    qint64 days = 0, ms = 0;
    dvd::Split(dt, days, ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}

QDateTime ToQDateTime(TDateTime dt)
{
    return QDateTime(ToQDate(dt), ToQTime(dt));
}

TDateTime FromQDate(const QDate& d)
{
    return d.isValid() ? static_cast<double>(d.toJulianDay() - dvd::kEpochJulian) : 0.0;
}

TDateTime FromQDateTime(const QDateTime& dt)
{
    if (!dt.isValid())
        return 0;
    const QDateTime local = dt.toLocalTime();
    return ComposeDateTime(FromQDate(local.date()), local.time().msecsSinceStartOfDay() / MSecsPerDay);
}

TDateTime Now()
{
    if (dvd::g_nowOverride)
        return *dvd::g_nowOverride;
    return FromQDateTime(QDateTime::currentDateTime());
}

TDateTime Today()
{
    return DateOf(Now());
}

void SetNowOverride(std::optional<TDateTime> now)
{
    dvd::g_nowOverride = now;
}

int DayOfTheWeek(TDateTime dt)
{
    return ToQDate(dt).dayOfWeek();
}

TDateTime IncMonth(TDateTime dt, int months)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(dt, y, m, d);
    int total = y * 12 + (m - 1) + months;
    y = total / 12;
    m = total % 12 + 1;
    if (y < 1 || y > 9999)
        return dt;
    d = qMin(d, DaysInMonth(y, m));
    return ComposeDateTime(EncodeDate(y, m, d), TimeOf(dt));
}

QString FormatDateTime(const QString& format, TDateTime dt)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    DecodeDateTime(dt, y, mo, d, h, mi, s, ms);
    const int dow0 = DayOfTheWeek(dt) % 7; // Sunday = 0

    // Does an am/pm marker stand anywhere in the pattern? Then hours are 12-hour.
    const QString lower = format.toLower();
    const bool twelve = lower.contains(QLatin1String("am/pm")) || lower.contains(QLatin1String("a/p"));

    QString out;
    char16_t lastToken = 0;
    const qsizetype n = format.size();
    qsizetype i = 0;
    auto runOf = [&](char16_t c) {
        qsizetype k = i;
        while (k < n && format.at(k).toLower().unicode() == c)
            ++k;
        return k - i;
    };
    auto pad = [](int v, int w) { return QString::number(v).rightJustified(w, QLatin1Char('0')); };
    while (i < n) {
        const QChar ch = format.at(i);
        const char16_t c = ch.toLower().unicode();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'a' && lower.mid(i, 5) == QLatin1String("am/pm")) {
            out += h < 12 ? QStringLiteral("上午") : QStringLiteral("下午");
            i += 5;
            continue;
        }
        if (c == u'a' && lower.mid(i, 3) == QLatin1String("a/p")) {
            out += h < 12 ? QLatin1Char('a') : QLatin1Char('p');
            i += 3;
            continue;
        }
        qsizetype run = 0;
        switch (c) {
        case u'y':
            run = runOf(c);
            out += run <= 2 ? pad(y % 100, 2) : pad(y, 4);
            lastToken = c;
            break;
        case u'm':
            run = runOf(c);
            if (lastToken == u'h' && run <= 2) {
                out += run == 1 ? QString::number(mi) : pad(mi, 2);
                lastToken = u'n';
            } else {
                if (run == 1)
                    out += QString::number(mo);
                else if (run == 2)
                    out += pad(mo, 2);
                else
                    out += QString::fromUtf16(dvd::kShortMonth[mo - 1]);
                lastToken = c;
            }
            break;
        case u'd':
            run = runOf(c);
            if (run == 1)
                out += QString::number(d);
            else if (run == 2)
                out += pad(d, 2);
            else if (run == 3)
                out += QString::fromUtf16(dvd::kShortDay[dow0]);
            else
                out += QString::fromUtf16(dvd::kLongDay[dow0]);
            lastToken = c;
            break;
        case u'h': {
            run = runOf(c);
            int hh = h;
            if (twelve) {
                hh = h % 12;
                if (hh == 0)
                    hh = 12;
            }
            out += run == 1 ? QString::number(hh) : pad(hh, 2);
            lastToken = c;
            break;
        }
        case u'n':
            run = runOf(c);
            out += run == 1 ? QString::number(mi) : pad(mi, 2);
            lastToken = c;
            break;
        case u's':
            run = runOf(c);
            out += run == 1 ? QString::number(s) : pad(s, 2);
            lastToken = c;
            break;
        case u'z':
            run = runOf(c);
            out += run >= 3 ? pad(ms, 3) : QString::number(ms);
            lastToken = c;
            break;
        default:
            out += ch;
            run = 1;
            break;
        }
        // Runs longer than a token eats (e.g. "yyyyy") keep their rest for the next round.
        if (c == u'y' && run > 4)
            run = 4;
        if ((c == u'h' || c == u'n' || c == u's') && run > 2)
            run = 2;
        if (c == u'm' && run > 4)
            run = 4;
        if (c == u'd' && run > 4)
            run = 4;
        if (c == u'z' && run > 3)
            run = 3;
        i += run;
    }
    return out;
}

} // namespace dtv
