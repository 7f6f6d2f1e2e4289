#include "data/Bcd.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace bcd_detail {

constexpr qint64 kPow10[19] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL,
    100000000LL, 1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL, 1000000000000000000LL};

bool ValidScale(int scale)
{
    return scale >= 0 && scale <= 18;
}

// Plain decimal text at a scale; digits beyond it must be zeros unless `round`.
bool Parse(const QString& text, int scale, bool round, TBcd& out);

} // namespace bcd_detail

QString TBcd::ToString() const
{
    if (!bcd_detail::ValidScale(Scale))
        return QString();
    // Work on the magnitude as unsigned so INT64_MIN has a positive form.
    const bool negative = Value < 0;
    const quint64 mag = negative ? quint64(0) - quint64(Value) : quint64(Value);
    const quint64 p = quint64(bcd_detail::kPow10[Scale]);
    QString r = QString::number(mag / p);
    if (Scale > 0)
        r += QLatin1Char('.') + QString::number(mag % p).rightJustified(Scale, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + r : r;
}

double TBcd::ToDouble() const
{
    if (!bcd_detail::ValidScale(Scale))
        return 0;
    // Whole and fraction apart keep 15-digit amounts exact to the last digit shown.
    const qint64 p = bcd_detail::kPow10[Scale];
    return double(Value / p) + double(Value % p) / double(p);
}

bool TBcd::Rescale(int scale, TBcd& out) const
{
    if (!bcd_detail::ValidScale(scale) || !bcd_detail::ValidScale(Scale))
        return false;
    if (scale == Scale) {
        out = *this;
        return true;
    }
    if (scale > Scale) {
        const qint64 f = bcd_detail::kPow10[scale - Scale];
        qint64 v = 0;
        if (__builtin_mul_overflow(Value, f, &v))
            return false;
        out = TBcd(v, scale);
        return true;
    }
    const qint64 f = bcd_detail::kPow10[Scale - scale];
    if (Value % f != 0)
        return false;
    out = TBcd(Value / f, scale);
    return true;
}

bool TBcd::Round(int scale, TBcd& out) const
{
    if (!bcd_detail::ValidScale(scale) || !bcd_detail::ValidScale(Scale))
        return false;
    if (scale >= Scale)
        return Rescale(scale, out);
    const qint64 f = bcd_detail::kPow10[Scale - scale];
    qint64 q = Value / f;
    const qint64 r = Value % f;
    // |r| >= f/2 rounds away from zero; compared without overflow.
    const qint64 ar = r < 0 ? -r : r;
    if (ar >= f - ar)
        q += Value < 0 ? -1 : 1;
    out = TBcd(q, scale);
    return true;
}

bool TBcd::FromDouble(double v, int scale, TBcd& out)
{
    if (!bcd_detail::ValidScale(scale) || !std::isfinite(v))
        return false;
    // A value within a hundredth of a step of the scale (most amounts): its
    // shortest text is within 1.5 units in the last place of v*10^scale
    // (below 0.19 under 1e15), so it rounds to that nearest step as well.
    if (scale <= 15) {
        double step = 1;
        for (int i = 0; i < scale; ++i)
            step *= 10;
        const double x = v * step;
        const double r = std::nearbyint(x);
        if (std::fabs(x) < 1e15 && std::fabs(x - r) <= 0.01) {
            out = TBcd(qint64(r), scale);
            return true;
        }
    }
    // Round the shortest text that reads back as v, not its binary value:
    // 1.005 entered by a user is 1.005, and becomes 1.01 at two places.
    QString t = QString::number(std::fabs(v), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString frac = dot < 0 ? QString() : t.mid(dot + 1);
    const bool roundUp = frac.size() > scale && frac.at(scale) >= u'5';
    frac = frac.left(scale).leftJustified(scale, QLatin1Char('0'));
    TBcd r;
    if (!FromString(whole + QLatin1Char('.') + frac, scale, r))
        return false;
    if (roundUp && __builtin_add_overflow(r.Value, qint64(1), &r.Value))
        return false;
    if (v < 0)
        r.Value = -r.Value;
    out = r;
    return true;
}

bool TBcd::FromString(const QString& text, int scale, TBcd& out)
{
    return bcd_detail::Parse(text, scale, false, out);
}

bool TBcd::FromStringRounded(const QString& text, int scale, TBcd& out)
{
    return bcd_detail::Parse(text, scale, true, out);
}

bool bcd_detail::Parse(const QString& text, int scale, bool round, TBcd& out)
{
    if (!ValidScale(scale))
        return false;
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        negative = s.at(i) == u'-';
        ++i;
    }
    quint64 mag = 0;
    int digits = 0;
    int frac = 0;
    bool point = false;
    bool roundUp = false;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1
                                   : quint64(std::numeric_limits<qint64>::max());
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return false;
        ++digits;
        const quint64 d = c.unicode() - u'0';
        if (point) {
            if (frac >= scale) {
                // The first digit beyond the scale decides the rounding.
                if (round && frac++ == scale)
                    roundUp = d >= 5;
                else if (!round && d != 0)
                    return false;
                continue;
            }
            ++frac;
        }
        if (mag > (limit - d) / 10)
            return false;
        mag = mag * 10 + d;
    }
    if (digits == 0)
        return false;
    for (; frac < scale; ++frac) {
        if (mag > limit / 10)
            return false;
        mag *= 10;
    }
    if (roundUp && mag++ == limit)
        return false;
    out = TBcd(negative ? qint64(quint64(0) - mag) : qint64(mag), scale);
    return true;
}

bool operator==(const TBcd& a, const TBcd& b)
{
    if (a.Scale == b.Scale)
        return a.Value == b.Value;
    const int s = qMax(a.Scale, b.Scale);
    TBcd ra, rb;
    return a.Rescale(s, ra) && b.Rescale(s, rb) && ra.Value == rb.Value;
}
