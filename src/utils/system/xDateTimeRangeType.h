#pragma once
// The start and exclusive end of each named period for a given day: a whole
// day D is [D 00:00, D+1 00:00). List filters and the period dialog use it.

#include "utils/text/DateTimeValue.h"
#include "utils/text/KestDateTimeTypes.h"

class TxDateTimeRangeType {
public:
    TxDateTimeRangeType() = delete;

    // The period of the kind for the day of ANow (0 = now); [0, 0) for
    // rtCustom, rtNull, anything that is no kind and a day outside 0001..9999.
    static TDateTimeRange GetDateTimeRange(TDateTimeRangeType ADateRangeType, TDateTime ANow = 0);
    // The same into SS and EE; false, and both untouched, when the period is [0, 0).
    static bool GetDateTimeRangeVar(
        TDateTimeRangeType ADateRangeType, TDateTime& SS, TDateTime& EE, TDateTime ANow = 0);
};
