#pragma once
// Named periods that lists and statistics filter by, and the start/end
// record they are turned into. Both are stored: the period kind by its
// ordinal in the database and in ini files, so members keep their order.

#include "DateTimeValue.h"

#include <QtGlobal>

enum TDateTimeRangeType : int {
    rtToday = 0,
    rtYesterday = 1,
    rtBeforeYesterday = 2,
    rtRecent10Days = 3,
    rtRecent30Days = 4,
    rtThisMonth = 5,
    rtPreMonth = 6,
    rtMonth1 = 7,
    rtMonth2 = 8,
    rtMonth3 = 9,
    rtMonth4 = 10,
    rtMonth5 = 11,
    rtMonth6 = 12,
    rtMonth7 = 13,
    rtMonth8 = 14,
    rtMonth9 = 15,
    rtMonth10 = 16,
    rtMonth11 = 17,
    rtMonth12 = 18,
    rtQuarter1 = 19,
    rtQuarter2 = 20,
    rtQuarter3 = 21,
    rtQuarter4 = 22,
    rtThisYear = 23,
    rtPreYear = 24,
    rtPreYear2 = 25,
    rtCustom = 26,
    rtAllDays = 27,
    rtNull = 28,
};

// A period [S_DateTime, E_DateTime) in days since 1899-12-30. Nothing keeps
// start <= end except the two Collapse operations. Minutes become days by
// dividing by 60 and then by 24, so results match stored values bit for bit.
struct TDateTimeRange {
    TDateTime S_DateTime = 0;
    TDateTime E_DateTime = 0;

    TDateTimeRange() = default;
    TDateTimeRange(TDateTime S_Value, TDateTime E_Value)
        : S_DateTime(S_Value)
        , E_DateTime(E_Value)
    {
    }
    static TDateTimeRange Create(TDateTime S_Value, TDateTime E_Value) { return {S_Value, E_Value}; }

    bool IsZero() const;
    // Each end is cut to whole seconds before subtracting.
    qint64 GetTotalSeconds() const;

    void IncMinutes(double SMinutes, double EMinutes);
    void IncStartMinutes(double AMinutes);
    void IncEndMinutes(double AMinutes);
    void DecStartMinutes(double AMinutes);
    void DecEndMinutes(double AMinutes);
    void ScrollMinutes(double AMinutes);
    void ExpandMinutes_Start(double AMinutes);
    void ExpandMinutes_End(double AMinutes);
    // Shrink one side; an overshoot leaves start = end at the other side.
    void CollapseMinutes_Start(double AMinutes);
    void CollapseMinutes_End(double AMinutes);

    // Move both ends by APart days.
    void ScrollToEnd(TDateTime APart);
    void ScrollToStart(TDateTime APart);
    void ScrollToFoot(TDateTime APart);
    void ScrollToHead(TDateTime APart);

    // Spend up to AMaxDateTime of the spare time AOddmentDateTime on moving
    // the end later (foot) or the start earlier (head); returns what was spent.
    TDateTime AddToFoot(TDateTime& AOddmentDateTime, TDateTime AMaxDateTime);
    TDateTime AddToHead(TDateTime& AOddmentDateTime, TDateTime AMaxDateTime);
    // The same, widening at most to the next boundary of AMinuteUnit minutes;
    // 0 and no change for a unit of 0.
    TDateTime AddToFootByUnit(TDateTime& AOddmentDateTime, int AMinuteUnit);
    TDateTime AddToHeadByUnit(TDateTime& AOddmentDateTime, int AMinuteUnit);

    bool operator==(const TDateTimeRange&) const = default;
};
