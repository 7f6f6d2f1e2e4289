/*
 * Formats numbers as text under patterns such as "#,##0.00;(0.00)". A value is first turned into a
 * Decimal, a sign with two digit strings, so that rounding, padding and grouping work on decimal
 * digits and not on binary fractions. FormatSections then splits the pattern, the inner
 * FormatNumber picks a section by sign and zero, and FormatSection renders it. The functions in
 * TDisplayFormat choose the conversion by value type; with an empty pattern they skip all this and
 * return plain text.
 */
#include "data/DisplayFormat.h"

#include <cmath>
#include <limits>

namespace displayformat_detail {

// An exact decimal form of a number: sign, integer digits, fraction digits.
struct Decimal {
    bool Negative = false;
    QString Int; // no leading zeros ("" for zero)
    QString Frac; // may end in zeros
};

// Takes the digits from scientific notation and places the point by the exponent. 1234.5 prints as
// 1.23450000000000e+03, so exp is 3, point is 4, Int is "1234" and Frac starts with "5".
Decimal DecimalOfDouble(double v)
{
    Decimal d;
    d.Negative = v < 0;
    // For zero both digit strings stay empty, which IsZeroDecimal accepts as zero.
    if (v == 0 || !std::isfinite(v))
        return d;
    // 15 significant digits, as the platform formats a double.
    const QString e = QString::number(std::fabs(v), 'e', 14);
    const qsizetype epos = e.indexOf(QLatin1Char('e'));
    QString digits = e.left(epos);
    digits.remove(QLatin1Char('.'));
    const int exp = e.mid(epos + 1).toInt();
    const int point = exp + 1; // digits before the decimal point
    // For 0.05 the exponent is -2 and point is -1, so one zero goes in front of the digits: "05"
    // and the trailing zeros.
    if (point <= 0) {
        d.Frac = QString(-point, QLatin1Char('0')) + digits;
    } else if (point >= digits.size()) {
        d.Int = digits + QString(point - digits.size(), QLatin1Char('0'));
    } else {
        d.Int = digits.left(point);
        d.Frac = digits.mid(point);
    }
    while (d.Int.startsWith(QLatin1Char('0')))
        d.Int.remove(0, 1);
    return d;
}

// Expects plain decimal text, without an exponent or a plus sign: "-12.50" becomes negative, "12"
// and "50".
Decimal DecimalOfText(const QString& plain)
{
    Decimal d;
    QString s = plain;
    if (s.startsWith(QLatin1Char('-'))) {
        d.Negative = true;
        s.remove(0, 1);
    }
    const qsizetype p = s.indexOf(QLatin1Char('.'));
    d.Int = p < 0 ? s : s.left(p);
    d.Frac = p < 0 ? QString() : s.mid(p + 1);
    while (d.Int.startsWith(QLatin1Char('0')))
        d.Int.remove(0, 1);
    return d;
}

// Keeps `decimals` fraction digits, rounding half away from zero.
void RoundDecimal(Decimal& d, int decimals)
{
    // Nothing to drop; FormatSection adds missing zeros itself.
    if (d.Frac.size() <= decimals)
        return;
    // The first dropped digit alone decides. As the sign is held apart, 2.345 and -2.345 both
    // round in size to 2.35.
    const bool up = d.Frac.at(decimals).unicode() >= u'5';
    d.Frac.truncate(decimals);
    if (!up)
        return;
    // Both parts are joined so that a carry can cross the point. Rounding 9.996 to two places
    // makes "999", which turns into "000" and then "1000", split again into "10" and "00".
    QString all = d.Int + d.Frac;
    qsizetype k = all.size() - 1;
    while (k >= 0 && all.at(k) == QLatin1Char('9'))
        all[k--] = QLatin1Char('0');
    if (k >= 0)
        all[k] = QChar(char16_t(all.at(k).unicode() + 1));
    else
        all.prepend(QLatin1Char('1'));
    d.Int = all.left(all.size() - decimals);
    d.Frac = all.right(decimals);
    while (d.Int.startsWith(QLatin1Char('0')))
        d.Int.remove(0, 1);
}

bool IsZeroDecimal(const Decimal& d)
{
    for (const QChar c : d.Int + d.Frac)
        if (c != QLatin1Char('0'))
            return false;
    return true;
}

// The sections of a number format, split at ";" outside quotes.
QStringList FormatSections(const QString& format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar c : format) {
        // Quote marks stay in the section text, because FormatSection needs them to tell literal
        // text from digit places.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Added even when empty, so the list has at least one section and FormatNumber can rely on the
    // first.
    sections << cur;
    return sections;
}

// One section of a number format applied to a decimal: "0" and "#" digit
// places, "." the point, "," thousands grouping, quoted or other text kept
// in front of or after the digits.
QString FormatSection(const QString& section, Decimal d, bool withSign)
{
    QString prefix;
    QString suffix;
    int intZeros = 0;
    int fracZeros = 0; // digits always shown after the point
    int fracPlaces = 0;
    bool point = false;
    bool group = false;
    bool seenDigit = false;
    QChar quote;
    for (const QChar c : section) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (!suffix.isEmpty()) // digits after text: the text stays in front
                prefix += suffix, suffix.clear();
            // From here on literal text goes behind the number. If another digit place follows,
            // that text moves to the front: 12 under "0/0" gives "/12".
            seenDigit = true;
            if (point) {
                ++fracPlaces;
                // Remembers the position of the last "0", so "0.0#" shows one to two decimals and
                // "0.#0" shows two.
                if (c == QLatin1Char('0'))
                    fracZeros = fracPlaces;
            } else if (c == QLatin1Char('0')) {
                ++intZeros;
            }
        } else if (c == QLatin1Char('.') && !point) {
            // The point counts as a digit place, so text after it lands behind the number. A
            // second point is literal text.
            point = true;
            seenDigit = true;
        } else if (c == QLatin1Char(',') && !point) {
            group = true;
        } else {
            (seenDigit ? suffix : prefix) += c;
        }
    }
    // A section with text alone shows that text in place of the number: zero under 0;;"none" gives
    // none.
    if (!seenDigit)
        return prefix + suffix;
    RoundDecimal(d, fracPlaces);
    QString frac = d.Frac;
    // Drops only the zeros that "#" places leave optional: 1.50 becomes "1.5" under "0.##" but
    // stays "1.50" under "0.00".
    while (frac.size() > fracZeros && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    // An integer (or a short decimal) still shows every "0" place: 500 under "0.00" is "500.00".
    if (frac.size() < fracZeros)
        frac += QString(fracZeros - frac.size(), QLatin1Char('0'));
    QString whole = d.Int;
    // Without a "0" before the point nothing is padded, so 0.5 under "#.00" is ".50".
    if (whole.size() < intZeros)
        whole.prepend(QString(intZeros - whole.size(), QLatin1Char('0')));
    if (group && whole.size() > 3) {
        // Works from the right so that earlier insertions do not shift later positions: "1234567"
        // gets commas at 4 and then at 1, giving "1,234,567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    }
    QString r = whole;
    if (!frac.isEmpty())
        r += QLatin1Char('.') + frac;
    // Tested after rounding, so -0.001 under "0.00" shows "0.00" and not "-0.00".
    if (withSign && d.Negative && !IsZeroDecimal(d))
        r.prepend(QLatin1Char('-'));
    return prefix + r + suffix;
}

// Sections are, in order, for positive, negative and zero values. An empty or absent one falls
// back to the first, where a negative value gets its minus sign. In its own section it gets none,
// so that section's text has to mark it, as the parentheses do in "0.00;(0.00)".
QString FormatNumber(const QString& format, const Decimal& value)
{
    const QStringList sections = FormatSections(format);
    if (IsZeroDecimal(value) && sections.size() > 2 && !sections.at(2).isEmpty())
        return FormatSection(sections.at(2), value, false);
    if (value.Negative && sections.size() > 1 && !sections.at(1).isEmpty())
        return FormatSection(sections.at(1), value, false);
    return FormatSection(sections.at(0), value, true);
}

Decimal DecimalOfBcd(const TBcd& v)
{
    return DecimalOfText(v.ToString());
}

} // namespace displayformat_detail

namespace TDisplayFormat {

QString FloatToText(double v)
{
    if (std::isnan(v))
        return QStringLiteral("NAN");
    if (std::isinf(v))
        return v < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    QString s = QString::number(v, 'g', 15);
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    if (e < 0)
        return s;
    QString mantissa = s.left(e);
    QString exp = s.mid(e + 1);
    bool negExp = exp.startsWith(QLatin1Char('-'));
    if (exp.startsWith(QLatin1Char('+')) || negExp)
        exp.remove(0, 1);
    while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
        exp.remove(0, 1);
    // Rewrites the exponent without a plus sign or leading zeros: "1e+20" becomes "1E20" and
    // "1.5e-07" becomes "1.5E-7".
    return mantissa + QLatin1Char('E') + (negExp ? QStringLiteral("-") : QString()) + exp;
}

QString BcdText(const TBcd& v)
{
    QString s = v.ToString();
    // Zeros are cut only behind a point, so "100" stays whole while "100.00" becomes "100" and
    // "2.50" becomes "2.5".
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

QString FormatFloat(const QString& AFormat, double AValue)
{
    using namespace displayformat_detail;
    if (AFormat.isEmpty())
        return FloatToText(AValue);
    return displayformat_detail::FormatNumber(AFormat, DecimalOfDouble(AValue));
}

QString FormatBcd(const QString& AFormat, const TBcd& AValue)
{
    using namespace displayformat_detail;
    if (AFormat.isEmpty())
        return BcdText(AValue);
    // Goes through the decimal's text and not through a double, which would limit it to 15 digits.
    return displayformat_detail::FormatNumber(AFormat, DecimalOfBcd(AValue));
}

QString FormatNumber(const QString& AFormat, const QVariant& AValue)
{
    using namespace displayformat_detail;
    // A null value shows as empty text, not as zero, whatever the format.
    if (!AValue.isValid() || AValue.isNull())
        return QString();
    switch (AValue.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: {
        // Integers are formatted from their text, so large ones keep digits that a double would
        // lose.
        const QString plain = QString::number(AValue.toLongLong());
        return AFormat.isEmpty() ? plain : displayformat_detail::FormatNumber(AFormat, DecimalOfText(plain));
    }
    case QMetaType::ULongLong:
        // Values above 9223372036854775807 do not fit a signed 64-bit integer and go through a
        // double; smaller ones take the exact integer path.
        if (AValue.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return FormatFloat(AFormat, AValue.toDouble());
        return FormatNumber(AFormat, QVariant(AValue.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatFloat(AFormat, AValue.toDouble());
    default:
        break;
    }
    // The id of a custom type is assigned at run time, so it cannot be a case label above.
    if (AValue.metaType().id() == qMetaTypeId<TBcd>())
        return FormatBcd(AFormat, AValue.value<TBcd>());
    // Other types, such as strings, are returned as text and the format is not applied.
    return AValue.toString();
}

} // namespace TDisplayFormat
