#pragma once
// The sums and the stock state of a sales or purchase document's lines,
// written once for both: every quantity and amount is summed as an exact
// decimal (TJxcDecimal), never as a running binary float.

#include "inventory/model/JxcDecimal.h"
#include "inventory/model/NumberState.h"

namespace jxc_detail_lines {

// The sum of AValue(line) over the lines of AList.
template <class TList, class FValue> double Sum(const TList& AList, FValue AValue)
{
    qint64 sum = 0;
    for (int i = 0; i < AList.Count(); ++i)
        sum = TJxcDecimal::AddScaled(sum, TJxcDecimal::ToScaled(AValue(*AList.Items(i))));
    return TJxcDecimal::FromScaled(sum);
}

// The sum of AFactorA(line) * AFactorB(line), each product exact.
template <class TList, class FA, class FB> double SumProducts(const TList& AList, FA AFactorA, FB AFactorB)
{
    qint64 sum = 0;
    for (int i = 0; i < AList.Count(); ++i)
        sum = TJxcDecimal::AddScaled(
            sum, TJxcDecimal::MulScaled(AFactorA(*AList.Items(i)), AFactorB(*AList.Items(i))));
    return TJxcDecimal::FromScaled(sum);
}

// The ordered quantity still to move: Qty - ADone(line), summed.
template <class TList, class FDone> double SumLeft(const TList& AList, FDone ADone)
{
    qint64 sum = 0;
    for (int i = 0; i < AList.Count(); ++i) {
        const auto& d = *AList.Items(i);
        sum = TJxcDecimal::AddScaled(sum, TJxcDecimal::ToScaled(d.Qty) - TJxcDecimal::ToScaled(ADone(d)));
    }
    return TJxcDecimal::FromScaled(sum);
}

// The stock state of the lines from what ADone(line) says has moved.
// AWithList: a pending movement is counted in, so no lines is "none" rather
// than "zero". ANegativeReachesDownwards: a negative line (a return) counts
// as reached once the moved quantity is at or below it; otherwise a line is
// reached only at or above its quantity.
template <class TList, class FDone>
TNumberState Classify(const TList& AList, FDone ADone, bool AWithList, bool ANegativeReachesDownwards)
{
    const int n = AList.Count();
    if (n == 0)
        return AWithList ? nsNone : nsZero;
    bool allZeroQtyNone = true, allNone = true, allExact = true, allReached = true;
    for (int i = 0; i < n; ++i) {
        const auto& d = *AList.Items(i);
        const double done = ADone(d);
        if (d.Qty != 0 || done != 0)
            allZeroQtyNone = false;
        if (done != 0)
            allNone = false;
        if (done != d.Qty)
            allExact = false;
        const bool reached = ANegativeReachesDownwards && d.Qty < 0 ? done <= d.Qty : done >= d.Qty;
        if (!reached)
            allReached = false;
    }
    if (!AWithList && allZeroQtyNone)
        return nsZero;
    if (allNone)
        return nsNone;
    if (allExact)
        return nsAll;
    if (allReached)
        return nsMore;
    return nsSome;
}

} // namespace jxc_detail_lines
