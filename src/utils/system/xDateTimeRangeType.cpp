/*
 * Turns a named period and a day into a half-open range. The time of day is cut off first, then
 * month and year periods are counted in whole months from the first of the month or year, a day
 * that exists in every month. GetDateTimeRangeVar wraps this and reports the empty range as false.
 */
#include "utils/system/xDateTimeRangeType.h"

#include <cmath>

TDateTimeRange TxDateTimeRangeType::GetDateTimeRange(TDateTimeRangeType ADateRangeType, TDateTime ANow)
{
    const TDateTime day = std::trunc(ANow == 0 ? dtv::Now() : ANow);
    // Outside the calendar (or no number at all) there is no period to give.
    if (!(day >= dtv::EncodeDate(1, 1, 1) && day <= dtv::EncodeDate(9999, 12, 31)))
        return {0, 0};
    int y = 0, m = 0, d = 0;
    dtv::DecodeDate(day, y, m, d);
    const TDateTime monthStart = dtv::EncodeDate(y, m, 1);
    const TDateTime yearStart = dtv::EncodeDate(y, 1, 1);

    // Start and a length in months.
    auto months
        = [](TDateTime start, int count) { return TDateTimeRange(start, dtv::IncMonth(start, count)); };

    switch (ADateRangeType) {
    case rtToday:
        return {day, day + 1};
    case rtYesterday:
        return {day - 1, day};
    case rtBeforeYesterday:
        return {day - 2, day - 1};
    case rtRecent10Days:
        // Today counts as one of the ten days: for day 100 the range is [91, 101).
        return {day - 9, day + 1};
    case rtRecent30Days:
        return {day - 29, day + 1};
    case rtThisMonth:
        return months(monthStart, 1);
    case rtPreMonth:
        return {dtv::IncMonth(monthStart, -1), monthStart};
    case rtMonth1:
    case rtMonth2:
    case rtMonth3:
    case rtMonth4:
    case rtMonth5:
    case rtMonth6:
    case rtMonth7:
    case rtMonth8:
    case rtMonth9:
    case rtMonth10:
    case rtMonth11:
    case rtMonth12:
        // Needs the month kinds to have consecutive values: rtMonth3 is 2 months after January 1,
        // so March 1 to April 1.
        return months(dtv::IncMonth(yearStart, ADateRangeType - rtMonth1), 1);
    case rtQuarter1:
    case rtQuarter2:
    case rtQuarter3:
    case rtQuarter4:
        // rtQuarter3 starts 3 * 2 = 6 months into the year, giving July 1 to October 1.
        return months(dtv::IncMonth(yearStart, 3 * (ADateRangeType - rtQuarter1)), 3);
    case rtThisYear:
        return months(yearStart, 12);
    case rtPreYear:
        return months(dtv::IncMonth(yearStart, -12), 12);
    case rtPreYear2:
        return months(dtv::IncMonth(yearStart, -24), 12);
    case rtAllDays:
        // A fixed range that does not depend on the day asked for.
        return {0, dtv::EncodeDate(2100, 1, 1)};
    case rtCustom:
    case rtNull:
        break;
    }
    return {0, 0};
}

bool TxDateTimeRangeType::GetDateTimeRangeVar(
    TDateTimeRangeType ADateRangeType, TDateTime& SS, TDateTime& EE, TDateTime ANow)
{
    const TDateTimeRange r = GetDateTimeRange(ADateRangeType, ANow);
    // Both ends are tested because rtAllDays also starts at 0 but is a real period.
    if (r.S_DateTime == 0 && r.E_DateTime == 0)
        return false;
    SS = r.S_DateTime;
    EE = r.E_DateTime;
    return true;
}
