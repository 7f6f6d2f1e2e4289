#include "inventory/model/JxcDecimal.h"

#include <cmath>

qint64 TJxcDecimal::ToScaled(double AValue)
{
    TBcd b;
    return TBcd::FromDouble(AValue, Scale, b) ? b.Value : 0;
}

double TJxcDecimal::FromScaled(qint64 AScaled)
{
    // Both operands are exact doubles below 2^53, so the quotient is the
    // double nearest the decimal.
    return double(AScaled) / 100000.0;
}

qint64 TJxcDecimal::ScaledOf(const QVariant& AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return 0;
    if (AValue.typeId() == qMetaTypeId<TBcd>()) {
        TBcd r;
        return AValue.value<TBcd>().Round(Scale, r) ? r.Value : 0;
    }
    bool ok = false;
    const double d = AValue.toDouble(&ok);
    return ok ? ToScaled(d) : 0;
}

qint64 TJxcDecimal::MulScaled(double A, double B)
{
    const __int128 p = __int128(ToScaled(A)) * __int128(ToScaled(B)); // 10 places
    const __int128 unit = 100000;
    __int128 q = p / unit;
    const __int128 rest = p % unit;
    if (rest * 2 >= unit)
        ++q;
    else if (rest * 2 <= -unit)
        --q;
    return qint64(q);
}

double TJxcDecimal::Mul(double A, double B)
{
    return FromScaled(MulScaled(A, B));
}
