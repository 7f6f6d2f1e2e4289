#pragma once
// The date-time value of the whole system: days since 1899-12-30 00:00 as a
// double, the time of day as the fraction (0.5 = noon). The database, the
// report engine and stored settings all use this form. For days before the
// epoch the fraction still counts forward from midnight (-1.25 = 1899-12-29 06:00).

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

using TDateTime = double;

namespace dtv {

constexpr double MSecsPerDay = 86400000.0;
constexpr int HoursPerDay = 24;
constexpr int MinsPerDay = 24 * 60;
constexpr int SecsPerDay = 24 * 60 * 60;

// Days for a calendar date; false for an impossible date (years 1..9999).
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
TDateTime EncodeDate(int year, int month, int day); // 0 for an impossible date
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
TDateTime EncodeTime(int hour, int min, int sec, int msec); // 0 for an impossible time
bool TryEncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec, TDateTime& out);
// Date plus time of day, honouring the rule for days before the epoch.
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime dt, int& year, int& month, int& day, int& hour, int& min, int& sec, int& msec);

TDateTime DateOf(TDateTime dt); // truncated toward zero
TDateTime TimeOf(TDateTime dt); // fraction, always >= 0

QDate ToQDate(TDateTime dt);
QTime ToQTime(TDateTime dt);
QDateTime ToQDateTime(TDateTime dt); // local time
TDateTime FromQDate(const QDate& d);
TDateTime FromQDateTime(const QDateTime& dt); // its local date and time

// Now and today. Tests fix them with SetNowOverride; nullopt returns to the clock.
TDateTime Now();
TDateTime Today();
void SetNowOverride(std::optional<TDateTime> now);

// ISO weekday: Monday = 1 ... Sunday = 7.
int DayOfTheWeek(TDateTime dt);
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);
// Same day of month n months later, clipped to the month's last day; keeps the time.
TDateTime IncMonth(TDateTime dt, int months);

// The platform's date-time formatter: yyyy/yy year, m/mm month, mmm/mmmm month
// name, d/dd day, ddd/dddd weekday name, h/hh hour, n/nn minute, s/ss second,
// z/zzz milliseconds, am/pm and a/p 12-hour forms, "..." and '...' literal
// text; letters are case-insensitive and m/mm right after h/hh means minutes.
// Month and weekday names are the Chinese ones of the program's locale.
QString FormatDateTime(const QString& format, TDateTime dt);

} // namespace dtv
