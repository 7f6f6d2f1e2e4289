#pragma once
// An exact decimal: a 64-bit integer scaled by 10^-Scale. NUMERIC columns
// travel in this form from the database to the caller, so money is never
// rounded through a double on its way.

#include <QMetaType>
#include <QString>

struct TBcd {
    qint64 Value = 0; // the number times 10^Scale
    int Scale = 0; // digits after the point, 0..18

    TBcd() = default;
    TBcd(qint64 value, int scale)
        : Value(value)
        , Scale(scale)
    {
    }

    // "-1234.50" for (-123450, 2); the scale's digits are always written.
    QString ToString() const;
    double ToDouble() const;
    // The same number at another scale; false when it would overflow or lose digits.
    bool Rescale(int scale, TBcd& out) const;
    // The same number at another scale, rounding half away from zero when
    // digits go (1.005 at two places is 1.01). False on overflow.
    bool Round(int scale, TBcd& out) const;
    // Rounds half away from zero to the given scale (money: 2). False on overflow.
    static bool FromDouble(double v, int scale, TBcd& out);
    // Plain decimal text: optional blanks, sign, digits, optional "." and digits.
    // Digits beyond `scale` must be zeros; false otherwise or on overflow.
    static bool FromString(const QString& text, int scale, TBcd& out);
    // As FromString, but digits beyond `scale` round half away from zero.
    static bool FromStringRounded(const QString& text, int scale, TBcd& out);

    friend bool operator==(const TBcd& a, const TBcd& b);
};

Q_DECLARE_METATYPE(TBcd)
