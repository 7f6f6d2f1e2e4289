/*
 * Turns the ending of a control's object name into a period kind and then into a concrete range.
 * The range calls share one chain: sender to object name, name to kind through the suffix table,
 * kind plus the present moment to the period. Nothing is kept between calls, so the clock is read
 * afresh each time and two calls on either side of midnight can give different days.
 */
#include "data/xDateTimeRangeSender.h"

#include "utils/system/xDateTimeRangeType.h"
#include "utils/text/TextPrimitives.h"

#include <QObject>

namespace xdatetimerangesender_detail {

// Several endings may share a kind, as "_Month3" and "_Month03" do. The leading underscore is part
// of the match and keeps endings apart: "btn_Month11" ends in "Month11", so "_Month1" does not
// claim it.
struct SuffixKind {
    const char* suffix;
    TDateTimeRangeType kind;
};

// Tested in this order; the first ending that matches decides.
const SuffixKind kSuffixes[] = {
    {"_Today", rtToday},
    {"_Yesterday", rtYesterday},
    {"_BeforeYesterday", rtBeforeYesterday},
    {"_Yesterday2", rtBeforeYesterday},
    {"_Recent10Days", rtRecent10Days},
    {"_10Days", rtRecent10Days},
    {"_Recent30Days", rtRecent30Days},
    {"_30Days", rtRecent30Days},
    {"_ThisMonth", rtThisMonth},
    {"_PreMonth", rtPreMonth},
    {"_ThisYear", rtThisYear},
    {"_PreYear", rtPreYear},
    {"_PreYear2", rtPreYear2},
    {"_Custom", rtCustom},
    {"_OtherDays", rtCustom},
    {"_OtherDateTime", rtCustom},
    {"_AllDays", rtAllDays},
    {"_All", rtAllDays},
    {"_Month1", rtMonth1},
    {"_Month01", rtMonth1},
    {"_Month2", rtMonth2},
    {"_Month02", rtMonth2},
    {"_Month3", rtMonth3},
    {"_Month03", rtMonth3},
    {"_Month4", rtMonth4},
    {"_Month04", rtMonth4},
    {"_Month5", rtMonth5},
    {"_Month05", rtMonth5},
    {"_Month6", rtMonth6},
    {"_Month06", rtMonth6},
    {"_Month7", rtMonth7},
    {"_Month07", rtMonth7},
    {"_Month8", rtMonth8},
    {"_Month08", rtMonth8},
    {"_Month9", rtMonth9},
    {"_Month09", rtMonth9},
    {"_Month10", rtMonth10},
    {"_Month11", rtMonth11},
    {"_Month12", rtMonth12},
    {"_Quarter1", rtQuarter1},
    {"_Quarter2", rtQuarter2},
    {"_Quarter3", rtQuarter3},
    {"_Quarter4", rtQuarter4},
};

bool EndsWithNoCase(const QString& s, const char* suffix)
{
    const QString tail = QString::fromLatin1(suffix);
    return s.size() >= tail.size() && prim::SameTextAscii(s.right(tail.size()), tail);
}

} // namespace xdatetimerangesender_detail

TDateTimeRangeType TxDateTimeRangeSender::ToRangeType(const QString& ASenderName)
{
    // Trimmed first, since a trailing blank would hide the ending: "btn_Today " still gives
    // rtToday.
    const QString name = prim::Trim(ASenderName);
    if (name.isEmpty())
        return rtNull;
    for (const auto& entry : xdatetimerangesender_detail::kSuffixes) {
        if (xdatetimerangesender_detail::EndsWithNoCase(name, entry.suffix))
            return entry.kind;
    }
    return rtNull;
}

TDateTimeRange TxDateTimeRangeSender::GetDateTimeRange_ByName(const QString& ASenderName)
{
    return TxDateTimeRangeType::GetDateTimeRange(ToRangeType(ASenderName), dtv::Now());
}

TDateTimeRange TxDateTimeRangeSender::GetDateTimeRange_BySender(const QObject* ASender)
{
    // Only a null sender stops here; an object without a name goes on with an empty name, which
    // becomes rtNull.
    if (!ASender)
        return {0, 0};
    return GetDateTimeRange_ByName(ASender->objectName());
}

bool TxDateTimeRangeSender::GetDateTimeRangeVar_ByName(
    const QString& ASenderName, TDateTime& SS, TDateTime& EE)
{
    return TxDateTimeRangeType::GetDateTimeRangeVar(ToRangeType(ASenderName), SS, EE, dtv::Now());
}

bool TxDateTimeRangeSender::GetDateTimeRangeVar_BySender(const QObject* ASender, TDateTime& SS, TDateTime& EE)
{
    if (!ASender)
        return false;
    return GetDateTimeRangeVar_ByName(ASender->objectName(), SS, EE);
}

bool TxDateTimeRangeSender::IsOtherDays(const QString& ASenderName)
{
    // Narrower than a test for rtCustom: "x_OtherDateTime" gives rtCustom in ToRangeType but false
    // here.
    return xdatetimerangesender_detail::EndsWithNoCase(ASenderName, "_Custom")
        || xdatetimerangesender_detail::EndsWithNoCase(ASenderName, "_OtherDays");
}
