/*
 * Carries out decimal arithmetic on money and quantities by turning each double into a 64-bit
 * count of hundred-thousandths, working on those integers, and turning the result back into a
 * double or a text. ToScaled is the way in for doubles, ScaledOf for query and field values, and
 * FromScaled the way out. Products and sums are formed in 128 bits and then clamped, so an
 * overflow gives a sentinel instead of a wrapped number. The text functions take their digits from
 * the integer, not from the double.
 */
#include "inventory/model/JxcDecimal.h"

#include "data/DataSet.h"

#include "utils/text/TypedNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace jxcdecimal_detail {

// Clamps to one step past the largest storable number, keeping the sign. That step is 10^18, which
// still fits 64 bits, so the final narrowing loses nothing.
qint64 Bounded(__int128 AScaled)
{
    if (AScaled > TJxcDecimal::MaxScaled)
        return TJxcDecimal::OutOfRange;
    if (AScaled < -TJxcDecimal::MaxScaled)
        return -TJxcDecimal::OutOfRange;
    return qint64(AScaled);
}

} // namespace jxcdecimal_detail

qint64 TJxcDecimal::ToScaled(double AValue)
{
    // Has to come before the size test, which would otherwise turn an infinity into OutOfRange
    // instead of 0.
    if (!std::isfinite(AValue))
        return 0;
    // Beyond the range: not turned into a number that wraps or reads as 0.
    if (std::fabs(AValue) >= 1e13)
        return AValue > 0 ? OutOfRange : -OutOfRange;
    TBcd b;
    return TBcd::FromDouble(AValue, Scale, b) ? jxcdecimal_detail::Bounded(b.Value) : 0;
}

bool TJxcDecimal::IsStorable(double AValue)
{
    // The finite test is needed here as well: ToScaled makes NaN a 0, and 0 would pass as
    // storable.
    return std::isfinite(AValue) && IsStorableScaled(ToScaled(AValue));
}

bool TJxcDecimal::FitsColumn(double AValue, int APrecision, int AScale)
{
    // At most 13 whole digits and 5 decimals keep APrecision at 18 or below, so the powers of ten
    // below stay within 64 bits.
    if (!IsStorable(AValue) || APrecision < 1 || AScale < 0 || AScale > Scale || APrecision - AScale > 13)
        return false;
    qint64 digits = 1;
    for (int i = 0; i < APrecision; ++i)
        digits *= 10;
    qint64 unit = 1;
    for (int i = AScale; i < Scale; ++i)
        unit *= 10;
    // The column's largest number, brought to 5 places. For NUMERIC(15,2), digits is 10^15 and
    // unit is 1000, which gives 999999999999999000, or 9999999999999.99.
    const qint64 bound = (digits - 1) * unit;
    const qint64 scaled = ToScaled(AValue);
    return scaled >= -bound && scaled <= bound;
}

QString TJxcDecimal::OutOfRangeText(const QString& AName)
{
    return QStringLiteral("%1超出范围（最大%2），不能保存。").arg(AName, MaxText(18, Scale));
}

bool TJxcDecimal::LineAmount(double APrice, double AQty, double& AAmount, QString& AError)
{
    // The range is tested on the integer, before any double is made. On failure AAmount keeps its
    // old value; on success AError does.
    const qint64 scaled = MulScaled(APrice, AQty);
    if (!IsStorableScaled(scaled)) {
        AError = QStringLiteral("金额（价格%1 × 数量%2）超出范围，最大只能是%3，请修改价格或数量。")
                     .arg(Text2To5(APrice), TextQty(AQty), MaxText(18, Scale));
        return false;
    }
    AAmount = FromScaled(scaled);
    return true;
}

QString TJxcDecimal::MaxText(int APrecision, int AScale)
{
    return TTypedNumber::MaxText(APrecision, AScale);
}

bool TJxcDecimal::CheckTypedDigits(const QString& ANumber, const QString& ATyped, const QString& AFieldName,
    int APrecision, int AScale, QString& AError)
{
    return TTypedNumber::CheckDigits(ANumber, ATyped, AFieldName, APrecision, AScale, AError);
}

bool TJxcDecimal::ReadTyped(const QString& AText, const QString& AFieldName, double& AValue, QString& AError,
    int APrecision, int AScale)
{
    double v = 0;
    // Set first, so that refused input leaves 0 and not the caller's earlier number.
    AValue = 0;
    if (!TTypedNumber::ReadDecimal(AText, AFieldName, v, AError)
        || !CheckTypedDigits(AText, AText.trimmed(), AFieldName, APrecision, AScale, AError))
        return false;
    AValue = Round(v);
    return true;
}

bool TJxcDecimal::ReadTypedCents(
    const QString& AText, const QString& AFieldName, double& AValue, QString& AError)
{
    if (!ReadTyped(AText, AFieldName, AValue, AError))
        return false;
    // Rounding follows the digit check, so up to five typed decimals are accepted and then taken
    // to the cent.
    AValue = RoundCents(AValue);
    return true;
}

qint64 TJxcDecimal::AddScaled(qint64 A, qint64 B)
{
    return jxcdecimal_detail::Bounded(__int128(A) + __int128(B));
}

double TJxcDecimal::FromScaled(qint64 AScaled)
{
    // Below 2^53 both operands are exact doubles, so the quotient is the
    // double nearest the decimal.
    constexpr qint64 exact = qint64(1) << 53;
    if (AScaled > -exact && AScaled < exact)
        return double(AScaled) / 100000.0;
    // Beyond (from 90071992547.40992 on) the scaled number itself is no
    // double: the decimal's text is read, which rounds once, to the nearest.
    const qint64 whole = AScaled < 0 ? -(AScaled / 100000) : AScaled / 100000;
    const qint64 fraction = AScaled < 0 ? -(AScaled % 100000) : AScaled % 100000;
    // The fraction is padded to five digits; without the zeros, 7 hundred-thousandths would read
    // as .7 instead of .00007.
    const std::string text = (AScaled < 0 ? std::string("-") : std::string()) + std::to_string(whole) + '.'
        + QStringLiteral("%1").arg(fraction, 5, 10, QLatin1Char('0')).toStdString();
    double value = 0;
    const std::from_chars_result read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() ? value : double(AScaled) / 100000.0;
}

qint64 TJxcDecimal::ScaledOf(const QVariant& AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return 0;
    // A decimal value is rescaled directly. Passing it through a double could change the last
    // digits of a large amount.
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
    // Each factor is at most 10^18, so the product is at most 10^36 and fits 128 bits.
    const __int128 p = __int128(ToScaled(A)) * __int128(ToScaled(B)); // 10 places
    const __int128 unit = 100000;
    __int128 q = p / unit;
    const __int128 rest = p % unit;
    // Division truncates toward zero and the remainder has the product's sign, so each sign needs
    // its own step. 0.00001 × 0.5 gives p = 50000, q = 0 and rest = 50000; doubled, that reaches
    // the unit and q becomes 1. With -0.5 it becomes -1.
    if (rest * 2 >= unit)
        ++q;
    else if (rest * 2 <= -unit)
        --q;
    return jxcdecimal_detail::Bounded(q);
}

double TJxcDecimal::Mul(double A, double B)
{
    return FromScaled(MulScaled(A, B));
}

qint64 TJxcDecimal::CentsOfScaled(qint64 AScaled)
{
    // In 128 bits: the magnitude of any 64-bit value, plus the half, fits.
    const __int128 magnitude = AScaled < 0 ? -__int128(AScaled) : __int128(AScaled);
    // Working on the magnitude sends halves away from zero for both signs: 37.275 is 3727500, plus
    // 500 is 3728000, which gives 3728 cents.
    const qint64 cents = qint64((magnitude + 500) / 1000);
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
    // The sign comes from the rounded cents, so -0.004 shows as 0.00, while -0.01 keeps the minus
    // that its whole part of 0 would lose.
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
    // Padded to full width before the trailing zeros go: 0.05 leaves 5000, written "05000" and cut
    // to "05".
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
    // TextQty leaves at least one decimal after a point, so a single zero is enough: "2.5" becomes
    // "2.50".
    if (text.size() - dot - 1 < 2)
        text += QLatin1Char('0');
    return text;
}

qint64 TJxcDecimal::ScaledOfField(const TField* AField)
{
    return AField && !AField->IsNull() ? ScaledOf(AField->AsVariant()) : 0;
}

void TJxcDecimal::SetField(TField* AField, qint64 AScaled)
{
    if (!AField)
        return;
    if (TField::IsBcdType(AField->DataType()))
        AField->SetAsVariant(QVariant::fromValue(TBcd(AScaled, Scale)));
    else
        AField->SetAsFloat(FromScaled(AScaled));
}
