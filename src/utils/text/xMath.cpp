#include "xMath.h"

#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>

namespace xmath_detail {

constexpr double kTwoPow52 = 4503599627370496.0; // from here on every double is a whole number
constexpr double kTwoPow62 = 4611686018427387904.0;
constexpr double kCmPerInch = 2.54;
constexpr int kDefaultScreenPpi = 96;
constexpr double kPow10[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1e6, 1e7, 1e8, 1e9};

std::atomic<int> screenPpi {kDefaultScreenPpi};

// A whole-number double into 32 bits, held at the limits; NaN gives 0.
int ToInt32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int Clamp32(qint64 v)
{
    return static_cast<int>(
        std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// round(x * s) with an exact half going to the even neighbour, decided on the
// exact product: fma recovers what the rounded product lost, so 1.005 * 100
// (really 100.4999...) goes down and 0.135 * 100 (13.5000...1) goes up.
// Independent of the current rounding mode.
double RoundScaledHalfEven(double x, double s)
{
    const double p = x * s;
    if (!std::isfinite(p) || std::fabs(p) >= kTwoPow52)
        return p;
    const double err = std::fma(x, s, -p); // x * s == p + err exactly
    const double f = std::floor(p);
    const double frac = p - f; // exact
    if (frac > 0.5)
        return f + 1;
    if (frac < 0.5)
        return f;
    if (err > 0)
        return f + 1;
    if (err < 0)
        return f;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double RoundHalfEven(double v)
{
    return RoundScaledHalfEven(v, 1.0);
}

// A quotient within a few ulps of a whole number is that whole number: the
// three roundings of a / u (a, u and the division) leave at most about 1.5
// ulps, while a quotient of decimals that is not whole stays far from one.
double SnapWhole(double q)
{
    if (!std::isfinite(q))
        return q;
    const double r = std::nearbyint(q);
    if (r != 0 && std::fabs(q - r) <= 4 * std::numeric_limits<double>::epsilon() * std::fabs(r))
        return r;
    return q;
}

double TruncQuotient(double a, double u)
{
    return std::trunc(SnapWhole(a / u));
}

constexpr int kMaxGridPlaces = 9;

// The fewest decimals n (0..9) whose n-decimal number has v as its nearest
// double; -1 when v is no short decimal (1/3, or too large to scale).
int DecimalPlaces(double v)
{
    if (!std::isfinite(v))
        return -1;
    for (int n = 0; n <= kMaxGridPlaces; ++n) {
        if (std::fabs(v * kPow10[n]) >= kTwoPow52)
            return -1;
        if (RoundScaledHalfEven(v, kPow10[n]) / kPow10[n] == v)
            return n;
    }
    return -1;
}

// v rounded to `places` decimals (the nearest double of that decimal).
double OnGrid(double v, int places)
{
    if (places < 0 || !std::isfinite(v) || std::fabs(v * kPow10[places]) >= kTwoPow52)
        return v;
    return RoundHalfEven(v * kPow10[places]) / kPow10[places];
}

// A result of decimal inputs a and b has no more decimals than they do; off
// the grid by a few ulps of binary arithmetic, it goes back onto it.
double OnGridOf(double v, double a, double b)
{
    const int pa = DecimalPlaces(a);
    const int pb = DecimalPlaces(b);
    if (pa < 0 || pb < 0)
        return v;
    return OnGrid(v, std::max(pa, pb));
}

double RoundDecimals(double value, int digits)
{
    const double s = kPow10[digits];
    const double p = value * s;
    if (!std::isfinite(p) || std::fabs(p) >= kTwoPow52)
        return value; // nothing left below the last decimal
    return RoundScaledHalfEven(value, s) / s;
}

// Right and bottom edges just outside the rectangle, in 64 bits.
qint64 OuterRight(const QRect& r)
{
    return qint64(r.right()) + 1;
}

qint64 OuterBottom(const QRect& r)
{
    return qint64(r.bottom()) + 1;
}

QRect RectFromEdges(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    return QRect(QPoint(Clamp32(left), Clamp32(top)), QPoint(Clamp32(right - 1), Clamp32(bottom - 1)));
}

bool PointInRect64(qint64 x, qint64 y, const QRect& r)
{
    return r.left() <= x && x < OuterRight(r) && r.top() <= y && y < OuterBottom(r);
}

double Distance(const QPoint& p1, const QPoint& p2)
{
    const double dx = double(qint64(p2.x()) - p1.x());
    const double dy = double(qint64(p2.y()) - p1.y());
    return std::sqrt(dx * dx + dy * dy);
}

// Uniform in [start, end); start when equal; 0 when end < start.
qint64 RandomRange64(qint64 start, qint64 end)
{
    if (end < start)
        return 0;
    if (end == start)
        return start;
    return QRandomGenerator::global()->bounded(start, end);
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Decimal text of trunc(v), with the minus sign of a negative whole part.
QString TruncText(double v)
{
    const double t = std::trunc(v);
    if (std::isfinite(t) && std::fabs(t) < kTwoPow62)
        return QString::number(static_cast<qint64>(t));
    return QString::number(t, 'f', 0);
}

QString HexText(quint32 v, int digits)
{
    return QStringLiteral("%1").arg(v, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace xmath_detail

// ---------------------------------------------------------------------------
// Rounding to decimals and to integers

double TxMath::Round0(double Value)
{
    return xmath_detail::RoundDecimals(Value, 1);
}

double TxMath::Round00(double Value)
{
    return xmath_detail::RoundDecimals(Value, 2);
}

double TxMath::Round000(double Value)
{
    return xmath_detail::RoundDecimals(Value, 3);
}

double TxMath::Round0000(double Value)
{
    return xmath_detail::RoundDecimals(Value, 4);
}

double TxMath::Round00000(double Value)
{
    return xmath_detail::RoundDecimals(Value, 5);
}

int TxMath::RoundBank(double R)
{
    return xmath_detail::ToInt32(xmath_detail::RoundHalfEven(R));
}

int TxMath::RoundClassic(double R)
{
    double t = std::trunc(R);
    const double frac = R - t;
    if (R > 0 && frac >= 0.5)
        t += 1;
    else if (R < 0 && frac <= -0.5)
        t -= 1;
    return xmath_detail::ToInt32(t);
}

int TxMath::RoundUp(double d)
{
    return xmath_detail::ToInt32(std::ceil(d));
}

int TxMath::CeilUp(double d)
{
    double t = std::trunc(d);
    if (d - t > 0)
        t += 1;
    return xmath_detail::ToInt32(t);
}

int TxMath::TruncInt0(int Value)
{
    return Value / 10 * 10;
}

int TxMath::TruncInt00(int Value)
{
    return Value / 100 * 100;
}

int TxMath::TruncInt000(int Value)
{
    return Value / 1000 * 1000;
}

int TxMath::TruncInt0000(int Value)
{
    return Value / 10000 * 10000;
}

// ---------------------------------------------------------------------------
// Rounding to a unit

// The unit family computes in double as the arithmetic is written, with two
// guards so that decimal amounts give the answer worked on paper: a quotient
// within a few ulps of a whole number is that whole number (7 / 0.01 is
// 699.99999999999989 in binary, 17 / 5 leaves 1.9999999999999996), and a
// result is put back on the decimal grid of its inputs (0.1 * 3 is
// 0.30000000000000004 in binary).

double TxMath::ModBy(double ATotal, double AUnit)
{
    if (AUnit == 0)
        return 0;
    const double q = xmath_detail::SnapWhole(ATotal / AUnit);
    return xmath_detail::OnGridOf((q - std::trunc(q)) * AUnit, ATotal, AUnit);
}

double TxMath::LessBy(double ATotal, double AUnit)
{
    if (AUnit == 0)
        return 0;
    const double q = xmath_detail::SnapWhole(ATotal / AUnit);
    const double frac = q - std::trunc(q);
    if (frac == 0)
        return 0;
    return xmath_detail::OnGridOf((1 - frac) * AUnit, ATotal, AUnit);
}

double TxMath::TruncEx(double Value, double AUnit)
{
    if (Value > 0 && AUnit > 0)
        return xmath_detail::OnGridOf(AUnit * xmath_detail::TruncQuotient(Value, AUnit), AUnit, AUnit);
    return Value;
}

double TxMath::CarryUp(double d, double AUnit)
{
    if (d >= 0 && AUnit > 0) {
        const double t = xmath_detail::OnGridOf(AUnit * xmath_detail::TruncQuotient(d, AUnit), AUnit, AUnit);
        return d > t ? xmath_detail::OnGridOf(t + AUnit, AUnit, AUnit) : t;
    }
    return d;
}

double TxMath::RoundEx(double Value, double AUnit, double APoint)
{
    if (!(Value > 0 && AUnit > 0 && APoint >= 0 && AUnit > APoint))
        return Value;
    return RoundByUnit_Float(Value, AUnit, APoint);
}

double TxMath::RoundEx(double Value, double AUnit)
{
    // Four tenths of a decimal unit is itself a decimal: 0.4 * 0.1 would be
    // 0.04000000000000001 and a remainder of exactly 0.04 would not round up.
    const int places = xmath_detail::DecimalPlaces(AUnit);
    const double point = 0.4 * AUnit;
    return RoundEx(Value, AUnit, places >= 0 ? xmath_detail::OnGrid(point, places + 1) : point);
}

double TxMath::RoundByUnit_Float(double ANum, double AUnit, double APoint)
{
    if (AUnit == 0)
        return 0;
    const double q = xmath_detail::TruncQuotient(ANum, AUnit);
    const double m = ModBy(ANum, AUnit);
    return xmath_detail::OnGridOf((m < APoint || m <= 0) ? q * AUnit : (q + 1) * AUnit, AUnit, AUnit);
}

int TxMath::RoundByUnit_Int(int ANum, int AUnit, double APoint)
{
    if (AUnit == 0)
        return ANum;
    // 64 bits: INT_MIN / -1 and (q + 1) * unit near the limits stay defined.
    const qint64 num = ANum;
    const qint64 unit = AUnit;
    const qint64 q = num / unit;
    const qint64 r = num % unit;
    const qint64 result = (double(r) < APoint || r <= 0) ? q * unit : (q + 1) * unit;
    return xmath_detail::Clamp32(result);
}

double TxMath::RoundMoneyBy45(double AMoney, double AMinMoney, double AMinMoney45)
{
    if (AMinMoney == 0)
        return AMoney;
    if (!std::isfinite(AMoney) || !std::isfinite(AMinMoney) || !std::isfinite(AMinMoney45))
        return AMoney;
    // A unit whose hundredfold rounds to no cent (0.005 and below) would
    // divide by zero in cents: such a unit leaves the amount as it is.
    if (xmath_detail::RoundHalfEven(AMinMoney * 100) == 0)
        return AMoney;
    // Whole units in the amount. For a unit of whole cents this is the count
    // of cents divided by the unit's cents; counting units directly also
    // holds for a unit such as 0.015, which in whole cents would be 0.02.
    const double units = xmath_detail::TruncQuotient(AMoney, AMinMoney);
    if (!std::isfinite(units) || std::fabs(units) >= xmath_detail::kTwoPow52)
        return AMoney;
    // 64 bits: a 32-bit count overflows from about 21 million yuan at one cent.
    const qint64 q = static_cast<qint64>(units);
    const double rest = xmath_detail::RoundHalfEven((AMoney - double(q) * AMinMoney) * 10000);
    const double limit = xmath_detail::RoundHalfEven(AMinMoney45 * 10000);
    const qint64 n = rest > limit ? q + 1 : q;
    return xmath_detail::OnGridOf(double(n) * AMinMoney, AMinMoney, AMinMoney);
}

// ---------------------------------------------------------------------------
// Division

double TxMath::Divide(double X, double Y, double ADefault)
{
    return Y == 0 ? ADefault : X / Y;
}

double TxMath::Divide_Zero(double X, double Y)
{
    return Divide(X, Y, 0);
}

double TxMath::Divide_Safely(double X, double Y)
{
    return Divide(X, Y, 0);
}

int TxMath::DivideTrunc(double X, double Y)
{
    return xmath_detail::ToInt32(std::trunc(Divide(X, Y, 0)));
}

int TxMath::DivideRound(double X, double Y)
{
    return xmath_detail::ToInt32(xmath_detail::RoundHalfEven(Divide(X, Y, 0)));
}

int TxMath::DivideRoundUp(double X, double Y)
{
    return RoundUp(Divide(X, Y, 0));
}

int TxMath::DivideUpInt(double A, double B)
{
    return RoundUp(Divide(A, B, 0));
}

int TxMath::DivideRound_ByBoundary(double A, double B, double ABoundary)
{
    if (B == 0)
        return 0;
    double n = xmath_detail::TruncQuotient(A, B);
    if (ModBy(A, B) > ABoundary)
        n += 1;
    return xmath_detail::ToInt32(n);
}

double TxMath::ReserveSafely(double X)
{
    return X == 0 ? 0 : 1 / X;
}

// ---------------------------------------------------------------------------
// Comparison, signs and tests

int TxMath::CompareNumber(int N1, int N2)
{
    return N1 > N2 ? 1 : (N1 < N2 ? -1 : 0);
}

int TxMath::CompareNumber(double d1, double d2)
{
    return d1 > d2 ? 1 : (d1 < d2 ? -1 : 0);
}

int TxMath::GetSign(double N1, double N2)
{
    return CompareNumber(N1, N2);
}

int TxMath::GetSign(int N)
{
    return N > 0 ? 1 : (N < 0 ? -1 : 0);
}

int TxMath::GetSign(double d)
{
    return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

int TxMath::GetNumberSign(double d)
{
    return GetSign(d);
}

bool TxMath::IsInteger(double d)
{
    return std::trunc(d) == d;
}

bool TxMath::IsSameFloat(double d1, double d2, int ARateOrDigits)
{
    double scale = 0;
    if (ARateOrDigits >= 10)
        scale = ARateOrDigits;
    else if (ARateOrDigits >= 0)
        scale = xmath_detail::kPow10[ARateOrDigits];
    else
        scale = std::pow(10.0, ARateOrDigits);
    // The product rounded to double, as written: 640.225 * 100 is 64022.5 and
    // goes to the even 64022 as on paper, where the exact binary product
    // (just above the half) would go up. Compared at full width: a 32-bit
    // compare would call amounts 2^32 units apart equal.
    return xmath_detail::RoundHalfEven(d1 * scale) == xmath_detail::RoundHalfEven(d2 * scale);
}

bool TxMath::IsSameMoney2(double d1, double d2)
{
    return IsSameFloat(d1, d2, 2);
}

bool TxMath::IsSameMoney5(double d1, double d2)
{
    return IsSameFloat(d1, d2, 5);
}

bool TxMath::IsInMinMax(double d, double dMin, double dMax, bool AllowEqualMin, bool AllowEqualMax)
{
    return (AllowEqualMin && d == dMin) || (AllowEqualMax && d == dMax) || (dMin < d && d < dMax);
}

bool TxMath::Is_Min_Middle_Max(
    double AMin, double AMiddle, double AMax, bool AllowEqualMin, bool AllowEqualMax)
{
    const bool lowOk = AllowEqualMin ? AMin <= AMiddle : AMin < AMiddle;
    const bool highOk = AllowEqualMax ? AMiddle <= AMax : AMiddle < AMax;
    return lowOk && highOk;
}

int TxMath::LimiteInRange(int nValue, int nMin, int nMax)
{
    if (nValue > nMax)
        nValue = nMax;
    if (nValue < nMin)
        nValue = nMin;
    return nValue;
}

double TxMath::LimiteInRange(double dValue, double dMin, double dMax)
{
    if (dValue > dMax)
        dValue = dMax;
    if (dValue < dMin)
        dValue = dMin;
    return dValue;
}

double TxMath::Min_Zero(double A, double B)
{
    if (A >= 0 && B >= 0)
        return A < B ? A : B;
    return 0;
}

double TxMath::AddIf(double A, double B, bool ACondition)
{
    return ACondition ? A + B : A;
}

// ---------------------------------------------------------------------------
// Deduction

double TxMath::DeductFromBalance(double& ABalance, double& ACurrentFee)
{
    if (!(ABalance > 0 && ACurrentFee > 0))
        return 0;
    const double d = ABalance < ACurrentFee ? ABalance : ACurrentFee;
    ABalance -= d;
    ACurrentFee -= d;
    return d;
}

double TxMath::DeductMoney(double& AMoney, double& ACurrentFee)
{
    return DeductFromBalance(AMoney, ACurrentFee);
}

double TxMath::DeductFromRemain_ReturnDeducted(double& ARemain, double& ACurrent)
{
    return DeductFromBalance(ARemain, ACurrent);
}

void TxMath::DeductFromRemain(double& ARemain, double& ACurrent)
{
    DeductFromBalance(ARemain, ACurrent);
}

void TxMath::DeductAsMinMoney(double& AMain, double& APart)
{
    DeductFromBalance(AMain, APart);
}

void TxMath::DeductFromRemain_AllowNegative(double& ARemain, double& ACurrent)
{
    if (!(ARemain > 0))
        return;
    // A negative current amount is the smaller one: it is given back to the remain.
    const double d = ARemain < ACurrent ? ARemain : ACurrent;
    ARemain -= d;
    ACurrent -= d;
}

double TxMath::DeductToZero(double A, double B)
{
    if (A > 0 && B > 0)
        return A < B ? A : B;
    return 0;
}

int TxMath::DeductToZero(int A, int B)
{
    if (A > 0 && B > 0)
        return A < B ? A : B;
    return 0;
}

double TxMath::DeductToZero_var(double& A, double& B)
{
    const double d = DeductToZero(A, B);
    A -= d;
    B -= d;
    return d;
}

int TxMath::DeductToZero_var(int& A, int& B)
{
    const int d = DeductToZero(A, B);
    A -= d;
    B -= d;
    return d;
}

double TxMath::ZeroSubtract(double A, double B)
{
    return ZeroSubtract(A, B, 0.0);
}

double TxMath::ZeroSubtract(double A, double B, double Z)
{
    double distinct = 0;
    return ZeroSubtract_Distinct(A, B, Z, distinct);
}

int TxMath::ZeroSubtract(int A, int B)
{
    return ZeroSubtract(A, B, 0);
}

int TxMath::ZeroSubtract(int A, int B, int Z)
{
    int distinct = 0;
    return ZeroSubtract_Distinct(A, B, Z, distinct);
}

double TxMath::ZeroSubtract_Distinct(double A, double B, double& ADistinct)
{
    return ZeroSubtract_Distinct(A, B, 0.0, ADistinct);
}

double TxMath::ZeroSubtract_Distinct(double A, double B, double Z, double& ADistinct)
{
    ADistinct = 0;
    if (!(Z < B && B <= A))
        return A;
    ADistinct = B - Z;
    return A - ADistinct;
}

int TxMath::ZeroSubtract_Distinct(int A, int B, int& ADistinct)
{
    return ZeroSubtract_Distinct(A, B, 0, ADistinct);
}

int TxMath::ZeroSubtract_Distinct(int A, int B, int Z, int& ADistinct)
{
    ADistinct = 0;
    if (!(Z < B && B <= A))
        return A;
    // B - Z can exceed 32 bits for a very low floor; A - (B - Z) always fits.
    const qint64 distinct = qint64(B) - Z;
    ADistinct = xmath_detail::Clamp32(distinct);
    return static_cast<int>(qint64(A) - distinct);
}

double TxMath::ZeroSubtract_Var(double& A, double& B)
{
    return ZeroSubtract_Var(A, B, 0.0);
}

double TxMath::ZeroSubtract_Var(double& A, double& B, double Z)
{
    double distinct = 0;
    A = ZeroSubtract_Distinct(A, B, Z, distinct);
    B -= distinct;
    return A;
}

int TxMath::ZeroSubtract_Var(int& A, int& B)
{
    return ZeroSubtract_Var(A, B, 0);
}

int TxMath::ZeroSubtract_Var(int& A, int& B, int Z)
{
    int distinct = 0;
    const int newA = ZeroSubtract_Distinct(A, B, Z, distinct);
    if (newA != A || distinct != 0) {
        A = newA;
        B = Z;
    }
    return A;
}

// ---------------------------------------------------------------------------
// Lengths and pixels

double TxMath::cmToInch(double CM)
{
    return CM / xmath_detail::kCmPerInch;
}

double TxMath::mmToInch(double MM)
{
    return (MM / 10) / xmath_detail::kCmPerInch;
}

double TxMath::InchTo_cm(double AInch)
{
    return xmath_detail::kCmPerInch * AInch;
}

double TxMath::InchTo_mm(double AInch)
{
    return xmath_detail::kCmPerInch * AInch * 10;
}

int TxMath::cmToPixel(double d, int ACountPerInch)
{
    return xmath_detail::ToInt32(xmath_detail::RoundScaledHalfEven(cmToInch(d), ACountPerInch));
}

int TxMath::mmToPixel(double d, int ACountPerInch)
{
    return xmath_detail::ToInt32(xmath_detail::RoundScaledHalfEven(mmToInch(d), ACountPerInch));
}

double TxMath::PixelTo_cm(int APixels, int ACountPerInch)
{
    if (ACountPerInch == 0)
        return 0;
    return InchTo_cm(double(APixels) / ACountPerInch);
}

double TxMath::PixelTo_mm(int APixels, int ACountPerInch)
{
    if (ACountPerInch == 0)
        return 0;
    return InchTo_mm(double(APixels) / ACountPerInch);
}

int TxMath::cmToScreenPixel(double d)
{
    return cmToPixel(d, ScreenPixelsPerInch());
}

int TxMath::mmToScreenPixel(double d)
{
    return cmToScreenPixel(d / 10);
}

double TxMath::ScreenPixelTo_cm(int APixels)
{
    return InchTo_cm(double(APixels) / ScreenPixelsPerInch());
}

double TxMath::ScreenPixelTo_mm(int APixels)
{
    return ScreenPixelTo_cm(APixels) * 10;
}

int TxMath::ScreenPixelsPerInch()
{
    return xmath_detail::screenPpi.load(std::memory_order_relaxed);
}

void TxMath::SetScreenPixelsPerInch(int APixelsPerInch)
{
    xmath_detail::screenPpi.store(
        APixelsPerInch > 0 ? APixelsPerInch : xmath_detail::kDefaultScreenPpi, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Rectangles and points

QPoint TxMath::MakePoint(int X, int Y)
{
    return QPoint(X, Y);
}

QRect TxMath::MakeRect(int ALeft, int ATop, int ARight, int ABottom)
{
    return xmath_detail::RectFromEdges(ALeft, ATop, ARight, ABottom);
}

QRect TxMath::MakeRectByWH(int ALeft, int ATop, int AWidth, int AHeight)
{
    return xmath_detail::RectFromEdges(ALeft, ATop, qint64(ALeft) + AWidth, qint64(ATop) + AHeight);
}

TWect TxMath::MakeWect(int ALeft, int ATop, int AWidth, int AHeight)
{
    return TWect {ALeft, ATop, AWidth, AHeight};
}

QRect TxMath::WectToRect(const TWect& AWect)
{
    return MakeRectByWH(AWect.Left, AWect.Top, AWect.Width, AWect.Height);
}

TWect TxMath::RectToWect(const QRect& ARect)
{
    return TWect {ARect.left(), ARect.top(), WidthOfRect(ARect), HeightOfRect(ARect)};
}

int TxMath::WidthOfRect(const QRect& ARect)
{
    return xmath_detail::Clamp32(xmath_detail::OuterRight(ARect) - ARect.left());
}

int TxMath::HeightOfRect(const QRect& ARect)
{
    return xmath_detail::Clamp32(xmath_detail::OuterBottom(ARect) - ARect.top());
}

bool TxMath::SamePoint(const QPoint& P1, const QPoint& P2)
{
    return P1 == P2;
}

bool TxMath::SameRect(const QRect& R1, const QRect& R2)
{
    return R1 == R2;
}

bool TxMath::PointInRect(const QPoint& APoint, const QRect& ARect)
{
    return xmath_detail::PointInRect64(APoint.x(), APoint.y(), ARect);
}

bool TxMath::RectInRect(const QRect& ASmallRect, const QRect& ABigRect)
{
    return xmath_detail::PointInRect64(ASmallRect.left(), ASmallRect.top(), ABigRect)
        && xmath_detail::PointInRect64(
            xmath_detail::OuterRight(ASmallRect), xmath_detail::OuterBottom(ASmallRect), ABigRect);
}

QPoint TxMath::CenterPointOfRect(const QRect& ARect)
{
    const qint64 l = ARect.left();
    const qint64 t = ARect.top();
    return QPoint(xmath_detail::Clamp32(l + (xmath_detail::OuterRight(ARect) - l) / 2),
        xmath_detail::Clamp32(t + (xmath_detail::OuterBottom(ARect) - t) / 2));
}

double TxMath::CenterX_OfRect(const QRect& ARect)
{
    return double(xmath_detail::OuterRight(ARect) - ARect.left()) / 2 + ARect.left();
}

double TxMath::CenterY_OfRect(const QRect& ARect)
{
    return double(xmath_detail::OuterBottom(ARect) - ARect.top()) / 2 + ARect.top();
}

QRect TxMath::OffsetRect_ByRate(const QRect& ARect, double XRate, double YRate)
{
    auto scaled = [](double edge, double rate) {
        return qint64(xmath_detail::ToInt32(xmath_detail::RoundHalfEven(edge * rate)));
    };
    return xmath_detail::RectFromEdges(scaled(ARect.left(), XRate), scaled(ARect.top(), YRate),
        scaled(double(xmath_detail::OuterRight(ARect)), XRate),
        scaled(double(xmath_detail::OuterBottom(ARect)), YRate));
}

QRect TxMath::RectToRightRect_Max(const QRect& ARect)
{
    qint64 l = ARect.left(), t = ARect.top(), r = xmath_detail::OuterRight(ARect),
           b = xmath_detail::OuterBottom(ARect);
    const qint64 w = r - l;
    const qint64 h = b - t;
    if (w == h)
        return ARect;
    const qint64 a = std::max(w, h);
    const qint64 dx = (a - w) / 2;
    const qint64 dy = (a - h) / 2;
    l -= dx;
    r += dx;
    t -= dy;
    b += dy;
    return xmath_detail::RectFromEdges(l, t, r, b);
}

QRect TxMath::RectToRightRect_Min(const QRect& ARect)
{
    qint64 l = ARect.left(), t = ARect.top(), r = xmath_detail::OuterRight(ARect),
           b = xmath_detail::OuterBottom(ARect);
    const qint64 w = r - l;
    const qint64 h = b - t;
    if (w == h)
        return ARect;
    const qint64 a = std::min(w, h);
    const qint64 dx = (w - a) / 2;
    const qint64 dy = (h - a) / 2;
    l += dx;
    r -= dx;
    t += dy;
    b -= dy;
    return xmath_detail::RectFromEdges(l, t, r, b);
}

double TxMath::DistanceOfPoints(const QPoint& P1, const QPoint& P2)
{
    return xmath_detail::Distance(P1, P2);
}

double TxMath::DistanceOfPoints(const QList<QPoint>& ps)
{
    double total = 0;
    for (qsizetype i = 1; i < ps.size(); ++i)
        total += xmath_detail::Distance(ps[i - 1], ps[i]);
    return total;
}

int TxMath::DistanceRoundOfPoints(const QPoint& P1, const QPoint& P2)
{
    return xmath_detail::ToInt32(xmath_detail::RoundHalfEven(DistanceOfPoints(P1, P2)));
}

int TxMath::DistanceRoundOfPoints(const QList<QPoint>& ps)
{
    return xmath_detail::ToInt32(xmath_detail::RoundHalfEven(DistanceOfPoints(ps)));
}

QPoint TxMath::MidPoint(const QPoint& P1, const QPoint& P2, int ADistance)
{
    if (ADistance == 0)
        return P1;
    const int d = DistanceRoundOfPoints(P1, P2);
    auto coord = [&](int c1, int c2) {
        if (d == 0 || c1 == c2)
            return c2;
        const double step = double(ADistance) / d * double(qint64(c2) - c1);
        return xmath_detail::ToInt32(c1 + xmath_detail::RoundHalfEven(step));
    };
    return QPoint(coord(P1.x(), P2.x()), coord(P1.y(), P2.y()));
}

QPoint TxMath::GetMovingPoint(
    const QPoint& ptSrc, const QPoint& ptDest, int AMovingIndex, int AStep, int ARandOffset, bool AMoveByX)
{
    const int cx = CompareNumber(ptDest.x(), ptSrc.x());
    const int cy = CompareNumber(ptDest.y(), ptSrc.y());
    const double s = double(AMovingIndex) * AStep;
    const double spanX = std::fabs(double(qint64(ptDest.x()) - ptSrc.x()));
    const double spanY = std::fabs(double(qint64(ptDest.y()) - ptSrc.y()));
    double dx = 0;
    double dy = 0;
    if (AMoveByX) {
        dx = s * cx;
        dy = cx == 0 ? 0 : xmath_detail::RoundHalfEven(spanY / spanX * s * cy);
    } else {
        dy = s * cy;
        dx = cy == 0 ? 0 : xmath_detail::RoundHalfEven(spanX / spanY * s * cx);
    }
    double x = ptSrc.x() + dx;
    double y = ptSrc.y() + dy;
    // Never past the destination in the direction of travel.
    if (GetSign(x - ptDest.x()) == cx)
        x = ptDest.x();
    if (GetSign(y - ptDest.y()) == cy)
        y = ptDest.y();
    if (x != ptDest.x() || y != ptDest.y()) {
        x += double(xmath_detail::RandomRange64(0, ARandOffset)) * cx;
        y += double(xmath_detail::RandomRange64(0, ARandOffset)) * cy;
    }
    return QPoint(xmath_detail::ToInt32(x), xmath_detail::ToInt32(y));
}

QString TxMath::GetRectString(const QRect& R)
{
    return QStringLiteral("Left=%1 Top=%2\r\nRight=%3 Bottom=%4\r\nWidth=%5 Height=%6")
        .arg(R.left())
        .arg(R.top())
        .arg(xmath_detail::Clamp32(xmath_detail::OuterRight(R)))
        .arg(xmath_detail::Clamp32(xmath_detail::OuterBottom(R)))
        .arg(WidthOfRect(R))
        .arg(HeightOfRect(R));
}

int TxMath::RandomIntByRange(int AStart, int AEnd)
{
    return static_cast<int>(xmath_detail::RandomRange64(AStart, AEnd));
}

int TxMath::RandomIntByRadius(int ACenter, int ARadius)
{
    if (ARadius < 0)
        return 0;
    return xmath_detail::Clamp32(
        xmath_detail::RandomRange64(qint64(ACenter) - ARadius, qint64(ACenter) + ARadius));
}

QPoint TxMath::RandomPointInRect(const QRect& ARect, bool AIncludeBoundary)
{
    const qint64 k = AIncludeBoundary ? 0 : 1;
    const qint64 x = xmath_detail::RandomRange64(ARect.left() + k, xmath_detail::OuterRight(ARect) - k);
    const qint64 y = xmath_detail::RandomRange64(ARect.top() + k, xmath_detail::OuterBottom(ARect) - k);
    return QPoint(xmath_detail::Clamp32(x), xmath_detail::Clamp32(y));
}

QPoint TxMath::RandomPointAtBoundary(const QRect& ARect)
{
    qint64 x = xmath_detail::RandomRange64(ARect.left(), xmath_detail::OuterRight(ARect));
    qint64 y = xmath_detail::RandomRange64(ARect.top(), xmath_detail::OuterBottom(ARect));
    switch (QRandomGenerator::global()->bounded(4)) {
    case 0:
        x = ARect.left();
        break;
    case 1:
        y = ARect.top();
        break;
    case 2:
        x = xmath_detail::OuterRight(ARect);
        break;
    default:
        y = xmath_detail::OuterBottom(ARect);
        break;
    }
    return QPoint(xmath_detail::Clamp32(x), xmath_detail::Clamp32(y));
}

// ---------------------------------------------------------------------------
// Bytes, words and hexadecimal

QString TxMath::ByteToHexString(quint8 B)
{
    return xmath_detail::HexText(B, 2);
}

QString TxMath::WordToHexString(quint16 W)
{
    return xmath_detail::HexText(W, 4);
}

QString TxMath::DwordToHexString(quint32 dw)
{
    return xmath_detail::HexText(dw, 8);
}

int TxMath::HexStringToInt(const QString& AHexString, int ADefault)
{
    qsizetype i = 0;
    while (i < AHexString.size() && AHexString[i] == QLatin1Char(' '))
        ++i;
    if (i == AHexString.size())
        return ADefault;
    quint64 value = 0;
    for (; i < AHexString.size(); ++i) {
        const int digit = xmath_detail::HexDigit(AHexString[i]);
        if (digit < 0)
            return ADefault;
        value = value * 16 + quint64(digit);
        if (value > 0xFFFFFFFFull)
            return ADefault;
    }
    return static_cast<int>(static_cast<quint32>(value));
}

int TxMath::HexStringToInt2(const QString& AHexString)
{
    quint32 value = 0;
    for (const QChar c : AHexString) {
        const int digit = xmath_detail::HexDigit(c);
        if (digit < 0)
            return 0;
        value = value * 16 + quint32(digit);
    }
    return static_cast<int>(value);
}

quint16 TxMath::MakeWord(quint8 ALow, quint8 AHigh)
{
    return static_cast<quint16>(AHigh * 256u + ALow);
}

quint32 TxMath::MakeDword(quint16 ALow, quint16 AHigh)
{
    return quint32(AHigh) * 65536u + ALow;
}

quint32 TxMath::MakeDword(quint8 ALow1, quint8 ALow2, quint8 AHigh1, quint8 AHigh2)
{
    return quint32(ALow1) | (quint32(ALow2) << 8) | (quint32(AHigh1) << 16) | (quint32(AHigh2) << 24);
}

void TxMath::WordTo2Byte(quint16 AWord, quint8& ALowByte, quint8& AHighByte)
{
    ALowByte = LowByteOfWord(AWord);
    AHighByte = HighByteOfWord(AWord);
}

quint8 TxMath::LowByteOfWord(quint16 AWord)
{
    return static_cast<quint8>(AWord & 0xFF);
}

quint8 TxMath::HighByteOfWord(quint16 AWord)
{
    return static_cast<quint8>(AWord >> 8);
}

quint32 TxMath::ROL(quint32 d, int N)
{
    return std::rotl(d, N % 32);
}

quint32 TxMath::ROR(quint32 d, int N)
{
    return std::rotr(d, N % 32);
}

// ---------------------------------------------------------------------------
// Digits and formats

int TxMath::GetNumberLen_Int(int N)
{
    qint64 v = N < 0 ? -qint64(N) : qint64(N);
    int len = 1;
    while (v >= 10) {
        v /= 10;
        ++len;
    }
    return len;
}

int TxMath::MaxLength(int ALen, int V)
{
    return std::max(ALen, int(QString::number(V).size()));
}

int TxMath::MaxLength(int ALen, double V)
{
    return std::max(ALen, int(xmath_detail::TruncText(V).size()));
}

int TxMath::GetFloatDigitCount(double F)
{
    const double a = std::fabs(F);
    if (a == std::trunc(a))
        return 0;
    for (int n = 1; n <= 8; ++n) {
        const double p = a * xmath_detail::kPow10[n];
        if (p == std::floor(p))
            return n;
    }
    return 9;
}

QString TxMath::GetFloatFormatString_2_5(double F)
{
    const int n = LimiteInRange(GetFloatDigitCount(F), 2, 5);
    return QStringLiteral("%.") + QString::number(n) + QLatin1Char('f');
}

QString TxMath::GetFloatFormat_x_2f(const QList<double>& Args)
{
    if (Args.isEmpty())
        return QStringLiteral("%.2f");
    const auto [lo, hi] = std::minmax_element(Args.cbegin(), Args.cend());
    const qsizetype w
        = 3 + std::max(xmath_detail::TruncText(*lo).size(), xmath_detail::TruncText(*hi).size());
    return QLatin1Char('%') + QString::number(w) + QStringLiteral(".2f");
}

int TxMath::PickOneDigit_Right(int N, int ADigitIndex)
{
    if (ADigitIndex == 1)
        return N % 10;
    if (ADigitIndex == 2)
        return (N / 10) % 10;
    return 0;
}

int TxMath::PickOneDigit_Right1(int N)
{
    return PickOneDigit_Right(N, 1);
}

int TxMath::PickOneDigit_Right2(int N)
{
    return PickOneDigit_Right(N, 2);
}

double TxMath::Factorial(int X)
{
    if (X < 0)
        return 0;
    double r = 1;
    for (int i = 2; i <= X && !std::isinf(r); ++i)
        r *= i;
    return r;
}

double TxMath::RootOf(double ABase, double B)
{
    return std::pow(ABase, 1 / B);
}
