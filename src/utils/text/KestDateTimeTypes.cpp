#include "KestDateTimeTypes.h"

#include "xMath.h"

#include <algorithm>
#include <cmath>

namespace kestdatetimetypes_detail {

// Minutes to days the way stored ranges were always computed: / 60, then / 24.
double MinutesToDays(double minutes)
{
    return minutes / 60 / 24;
}

// Whole seconds toward zero. Absurd values are held within +-2^61 (NaN
// gives 0) so neither the conversion nor the difference can overflow.
qint64 TruncSeconds(TDateTime dt)
{
    const double secs = std::trunc(dt * 24 * 60 * 60);
    if (std::isnan(secs))
        return 0;
    constexpr double kLimit = 2305843009213693952.0; // 2^61
    return static_cast<qint64>(std::clamp(secs, -kLimit, kLimit));
}

} // namespace kestdatetimetypes_detail

bool TDateTimeRange::IsZero() const
{
    return S_DateTime == 0 && E_DateTime == 0;
}

qint64 TDateTimeRange::GetTotalSeconds() const
{
    using kestdatetimetypes_detail::TruncSeconds;
    return TruncSeconds(E_DateTime) - TruncSeconds(S_DateTime);
}

void TDateTimeRange::IncMinutes(double SMinutes, double EMinutes)
{
    S_DateTime += kestdatetimetypes_detail::MinutesToDays(SMinutes);
    E_DateTime += kestdatetimetypes_detail::MinutesToDays(EMinutes);
}

void TDateTimeRange::IncStartMinutes(double AMinutes)
{
    S_DateTime += kestdatetimetypes_detail::MinutesToDays(AMinutes);
}

void TDateTimeRange::IncEndMinutes(double AMinutes)
{
    E_DateTime += kestdatetimetypes_detail::MinutesToDays(AMinutes);
}

void TDateTimeRange::DecStartMinutes(double AMinutes)
{
    S_DateTime -= kestdatetimetypes_detail::MinutesToDays(AMinutes);
}

void TDateTimeRange::DecEndMinutes(double AMinutes)
{
    E_DateTime -= kestdatetimetypes_detail::MinutesToDays(AMinutes);
}

void TDateTimeRange::ScrollMinutes(double AMinutes)
{
    IncMinutes(AMinutes, AMinutes);
}

void TDateTimeRange::ExpandMinutes_Start(double AMinutes)
{
    DecStartMinutes(AMinutes);
}

void TDateTimeRange::ExpandMinutes_End(double AMinutes)
{
    IncEndMinutes(AMinutes);
}

void TDateTimeRange::CollapseMinutes_Start(double AMinutes)
{
    IncStartMinutes(AMinutes);
    if (E_DateTime < S_DateTime)
        S_DateTime = E_DateTime;
}

void TDateTimeRange::CollapseMinutes_End(double AMinutes)
{
    DecEndMinutes(AMinutes);
    if (S_DateTime > E_DateTime)
        E_DateTime = S_DateTime;
}

void TDateTimeRange::ScrollToEnd(TDateTime APart)
{
    S_DateTime += APart;
    E_DateTime += APart;
}

void TDateTimeRange::ScrollToStart(TDateTime APart)
{
    S_DateTime -= APart;
    E_DateTime -= APart;
}

void TDateTimeRange::ScrollToFoot(TDateTime APart)
{
    ScrollToEnd(APart);
}

void TDateTimeRange::ScrollToHead(TDateTime APart)
{
    ScrollToStart(APart);
}

TDateTime TDateTimeRange::AddToFoot(TDateTime& AOddmentDateTime, TDateTime AMaxDateTime)
{
    const TDateTime t = AOddmentDateTime < AMaxDateTime ? AOddmentDateTime : AMaxDateTime;
    E_DateTime += t;
    AOddmentDateTime -= t;
    return t;
}

TDateTime TDateTimeRange::AddToHead(TDateTime& AOddmentDateTime, TDateTime AMaxDateTime)
{
    const TDateTime t = AOddmentDateTime < AMaxDateTime ? AOddmentDateTime : AMaxDateTime;
    S_DateTime -= t;
    AOddmentDateTime -= t;
    return t;
}

TDateTime TDateTimeRange::AddToFootByUnit(TDateTime& AOddmentDateTime, int AMinuteUnit)
{
    if (AMinuteUnit == 0)
        return 0;
    const double unit = kestdatetimetypes_detail::MinutesToDays(AMinuteUnit);
    return AddToFoot(AOddmentDateTime, TxMath::LessBy(E_DateTime, unit));
}

TDateTime TDateTimeRange::AddToHeadByUnit(TDateTime& AOddmentDateTime, int AMinuteUnit)
{
    if (AMinuteUnit == 0)
        return 0;
    const double unit = kestdatetimetypes_detail::MinutesToDays(AMinuteUnit);
    return AddToHead(AOddmentDateTime, TxMath::ModBy(S_DateTime, unit));
}
