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

qint64 TJxcDecimal::CentsOfScaled(qint64 AScaled)
{
    const qint64 magnitude = AScaled < 0 ? -AScaled : AScaled;
    const qint64 cents = (magnitude + 500) / 1000;
    return AScaled < 0 ? -cents : cents;
}

double TJxcDecimal::RoundCents(double AValue)
{
    return double(CentsOfScaled(ToScaled(AValue))) / 100.0;
}

QString TJxcDecimal::Text2(double AValue)
{
    const qint64 cents = CentsOfScaled(ToScaled(AValue));
    const qint64 whole = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

QString TJxcDecimal::TextQty(double AValue)
{
    const qint64 scaled = ToScaled(AValue);
    const qint64 whole = scaled < 0 ? -scaled : scaled;
    qint64 unit = 1;
    for (int i = 0; i < Scale; ++i)
        unit *= 10;
    QString text = QString::number(whole / unit);
    QString fraction = QStringLiteral("%1").arg(whole % unit, Scale, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return scaled < 0 ? QLatin1Char('-') + text : text;
}

QString TJxcDecimal::Text2To5(double AValue)
{
    QString text = TextQty(AValue);
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return text + QStringLiteral(".00");
    if (text.size() - dot - 1 < 2)
        text += QLatin1Char('0');
    return text;
}
