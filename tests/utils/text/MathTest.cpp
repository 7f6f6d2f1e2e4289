#include "utils/text/xMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace mathtest_detail {

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Restores the default screen resolution after a test changed it.
struct ScreenPpiGuard {
    ~ScreenPpiGuard() { TxMath::SetScreenPixelsPerInch(96); }
};

} // namespace mathtest_detail

TEST(TxMathRounding, DecimalsGoHalfToEvenOnTheExactBinaryValue)
{
    struct Case {
        double (*fn)(double);
        double value;
        double expected;
    };
    const Case cases[] = {
        {TxMath::Round00, 0.125, 0.12}, // exact half: to even
        {TxMath::Round00, 0.375, 0.38},
        {TxMath::Round00, -0.125, -0.12},
        {TxMath::Round00, 1.005, 1.0}, // really 1.00499999...
        {TxMath::Round00, 0.135, 0.14}, // really 0.13500000...1
        {TxMath::Round00, 0.015, 0.01}, // the product rounds to 1.5 in double, but lies below it
        {TxMath::Round00, 0.025, 0.03}, // the product rounds to 2.5 in double, but lies above it
        {TxMath::Round00, -0.025, -0.03},
        {TxMath::Round00, 12.344, 12.34},
        {TxMath::Round0, 0.25, 0.2},
        {TxMath::Round0, 0.35, 0.3},
        {TxMath::Round000, 2.0625, 2.062},
        {TxMath::Round0000, 0.00015, 0.0001}, // just below the half
        {TxMath::Round00000, 0.000015, 0.00002},
        {TxMath::Round00000, 0.000025, 0.00003},
        {TxMath::Round00, 1e300, 1e300}, // nothing below the last decimal is left
        {TxMath::Round00, 0.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.value), c.expected) << c.value;
    EXPECT_TRUE(std::isnan(TxMath::Round00(std::nan(""))));
}

TEST(TxMathRounding, ToIntegers)
{
    using namespace mathtest_detail;
    struct Case {
        double value;
        int bank, classic, up, ceil;
    };
    const Case cases[] = {
        {2.5, 2, 3, 3, 3},
        {3.5, 4, 4, 4, 4},
        {-2.5, -2, -3, -2, -2},
        {-2.4, -2, -2, -2, -2},
        {1.01, 1, 1, 2, 2},
        {-1.5, -2, -2, -1, -1},
        {2.000001, 2, 2, 3, 3},
        {-0.5, 0, -1, 0, 0},
        {7.0, 7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxMath::RoundBank(c.value), c.bank) << c.value;
        EXPECT_EQ(TxMath::RoundClassic(c.value), c.classic) << c.value;
        EXPECT_EQ(TxMath::RoundUp(c.value), c.up) << c.value;
        EXPECT_EQ(TxMath::CeilUp(c.value), c.ceil) << c.value;
    }
    // Values beyond 32 bits are held at the limits instead of being undefined.
    EXPECT_EQ(TxMath::RoundBank(1e12), kIntMax);
    EXPECT_EQ(TxMath::RoundClassic(-1e12), kIntMin);
    EXPECT_EQ(TxMath::RoundUp(std::nan("")), 0);

    EXPECT_EQ(TxMath::TruncInt0(-15), -10);
    EXPECT_EQ(TxMath::TruncInt0(19), 10);
    EXPECT_EQ(TxMath::TruncInt00(1999), 1900);
    EXPECT_EQ(TxMath::TruncInt000(-1999), -1000);
    EXPECT_EQ(TxMath::TruncInt0000(123456), 120000);
}

TEST(TxMathRounding, ToAUnit)
{
    using namespace mathtest_detail;
    EXPECT_DOUBLE_EQ(TxMath::ModBy(7, 2), 1);
    EXPECT_DOUBLE_EQ(TxMath::ModBy(-7, 2), -1); // keeps the quotient's sign
    EXPECT_EQ(TxMath::ModBy(7, 0), 0);
    EXPECT_DOUBLE_EQ(TxMath::LessBy(7, 2), 1);
    EXPECT_EQ(TxMath::LessBy(8, 2), 0);
    EXPECT_EQ(TxMath::LessBy(7, 0), 0);
    EXPECT_DOUBLE_EQ(TxMath::LessBy(10.5, 4), 1.5);

    EXPECT_DOUBLE_EQ(TxMath::TruncEx(17, 5), 15);
    EXPECT_EQ(TxMath::TruncEx(-17, 5), -17);
    EXPECT_DOUBLE_EQ(TxMath::CarryUp(16, 5), 20);
    EXPECT_DOUBLE_EQ(TxMath::CarryUp(15, 5), 15);
    EXPECT_EQ(TxMath::CarryUp(-1, 5), -1);

    EXPECT_DOUBLE_EQ(TxMath::RoundEx(17, 5, 2), 20);
    EXPECT_DOUBLE_EQ(TxMath::RoundEx(16, 5, 2), 15);
    EXPECT_DOUBLE_EQ(TxMath::RoundEx(17, 5), 20); // 2 >= 0.4 * 5
    EXPECT_DOUBLE_EQ(TxMath::RoundEx(16.5, 5), 15); // 1.5 < 2
    EXPECT_EQ(TxMath::RoundEx(17, 5, 5), 17); // point not below the unit: unchanged

    EXPECT_DOUBLE_EQ(TxMath::RoundByUnit_Float(17, 5, 2), 20);
    EXPECT_DOUBLE_EQ(TxMath::RoundByUnit_Float(-17, 5, 2), -15); // negatives go toward zero
    EXPECT_EQ(TxMath::RoundByUnit_Float(17, 0, 2), 0);

    EXPECT_EQ(TxMath::RoundByUnit_Int(17, 5, 2), 20);
    EXPECT_EQ(TxMath::RoundByUnit_Int(16, 5, 2), 15);
    EXPECT_EQ(TxMath::RoundByUnit_Int(-17, 5, 2), -15);
    EXPECT_EQ(TxMath::RoundByUnit_Int(17, 0, 2), 17); // no division by zero
    EXPECT_EQ(TxMath::RoundByUnit_Int(kIntMax, 10, 5), kIntMax);
    EXPECT_EQ(TxMath::RoundByUnit_Int(kIntMin, -1, 0.5), kIntMin);
}

// Decimal amounts and units against answers worked out on paper; exact
// equality with the double of the decimal answer.
TEST(TxMathRounding, DecimalUnitsGiveThePaperAnswer)
{
    enum Op { Trunc, Carry, Mod, Less, Round, ByUnit, By45 };
    struct Case {
        Op op;
        double value, unit, point, expected;
    };
    const Case cases[] = {
        {Trunc, 7.0, 0.01, 0, 7.0},
        {Trunc, 37.34, 0.01, 0, 37.34},
        {Trunc, 4.35, 0.01, 0, 4.35},
        {Trunc, 0.6, 0.01, 0, 0.6},
        {Trunc, 12.37, 0.05, 0, 12.35},
        {Trunc, 1.15, 0.05, 0, 1.15},
        {Trunc, 0.3, 0.1, 0, 0.3},
        {Trunc, 7.19, 0.1, 0, 7.1},
        {Trunc, 9.953, 0.005, 0, 9.95},
        {Trunc, 9.955, 0.005, 0, 9.955},
        {Trunc, 17, 5, 0, 15},
        {Trunc, 12.7, 0.5, 0, 12.5},

        {Carry, 37.34, 0.01, 0, 37.34},
        {Carry, 37.341, 0.01, 0, 37.35},
        {Carry, 7.0, 0.01, 0, 7.0},
        {Carry, 12.36, 0.05, 0, 12.4},
        {Carry, 1.15, 0.05, 0, 1.15},
        {Carry, 0.3, 0.1, 0, 0.3},
        {Carry, 0.31, 0.1, 0, 0.4},
        {Carry, 9.951, 0.005, 0, 9.955},
        {Carry, 16, 5, 0, 20},
        {Carry, 12.2, 0.5, 0, 12.5},

        {Mod, 17, 5, 0, 2},
        {Mod, 7.0, 0.01, 0, 0},
        {Mod, 12.37, 0.05, 0, 0.02},
        {Mod, 1.15, 0.05, 0, 0},
        {Mod, 7.05, 0.1, 0, 0.05},
        {Mod, -7.05, 0.1, 0, -0.05},
        {Mod, 9.953, 0.005, 0, 0.003},
        {Mod, 12.7, 0.5, 0, 0.2},

        {Less, 7.0, 0.01, 0, 0},
        {Less, 12.37, 0.05, 0, 0.03},
        {Less, 7.05, 0.1, 0, 0.05},
        {Less, 9.951, 0.005, 0, 0.004},
        {Less, 17, 5, 0, 3},
        {Less, 12.2, 0.5, 0, 0.3},

        // RoundEx with its default point of four tenths of the unit
        {Round, 7.004, 0.01, 0, 7.01},
        {Round, 0.6, 0.01, 0, 0.6},
        {Round, 12.37, 0.05, 0, 12.4},
        {Round, 12.36, 0.05, 0, 12.35},
        {Round, 7.04, 0.1, 0, 7.1},
        {Round, 7.03, 0.1, 0, 7.0},
        {Round, 9.952, 0.005, 0, 9.955},
        {Round, 17, 5, 0, 20},
        {Round, 12.2, 0.5, 0, 12.5},
        {Round, 12.1, 0.5, 0, 12.0},

        {ByUnit, 7.05, 0.1, 0.05, 7.1},
        {ByUnit, 7.04, 0.1, 0.05, 7.0},
        {ByUnit, -7.05, 0.1, 0.05, -7.0},
        {ByUnit, 12.35, 0.05, 0.01, 12.35},
        {ByUnit, 37.34, 0.01, 0.005, 37.34},
        {ByUnit, 9.953, 0.005, 0.003, 9.955},
        {ByUnit, 17, 5, 2, 20},
        {ByUnit, 12.7, 0.5, 0.25, 12.5},

        {By45, 0.6, 0.01, 0.5, 0.6},
        {By45, 4.35, 0.01, 0.005, 4.35},
        {By45, 37.34, 0.05, 0.02, 37.35},
        {By45, 1.15, 0.05, 0.02, 1.15},
        {By45, 17, 5, 1.9, 20},
        {By45, 12.7, 0.5, 0.2, 12.5},
    };
    for (const Case& c : cases) {
        double got = 0;
        switch (c.op) {
        case Trunc:
            got = TxMath::TruncEx(c.value, c.unit);
            break;
        case Carry:
            got = TxMath::CarryUp(c.value, c.unit);
            break;
        case Mod:
            got = TxMath::ModBy(c.value, c.unit);
            break;
        case Less:
            got = TxMath::LessBy(c.value, c.unit);
            break;
        case Round:
            got = TxMath::RoundEx(c.value, c.unit);
            break;
        case ByUnit:
            got = TxMath::RoundByUnit_Float(c.value, c.unit, c.point);
            break;
        case By45:
            got = TxMath::RoundMoneyBy45(c.value, c.unit, c.point);
            break;
        }
        EXPECT_EQ(got, c.expected) << "op " << c.op << ": " << c.value << " by " << c.unit << " point "
                                   << c.point;
    }

    EXPECT_EQ(TxMath::DivideRound_ByBoundary(7.05, 0.1, 0.04), 71);
    EXPECT_EQ(TxMath::DivideRound_ByBoundary(7.0, 0.01, 0), 700);
    EXPECT_EQ(TxMath::DivideRound_ByBoundary(17, 5, 1.9), 4);
    // The product rounded as written: 64022.5 goes to the even 64022.
    EXPECT_FALSE(TxMath::IsSameMoney2(640.225, 640.23));
    EXPECT_TRUE(TxMath::IsSameMoney2(640.225, 640.22));
}

TEST(TxMathRounding, MoneyBy45)
{
    struct Case {
        double money, unit, limit, expected;
    };
    const Case cases[] = {
        {12.34, 0.1, 0.04, 12.3}, {12.35, 0.1, 0.04, 12.4}, {12.35, 0.1, 0.05, 12.3}, {12.0, 0.5, 0.2, 12.0},
        {12.3, 0.5, 0.2, 12.5}, {12.3, 0.5, 0.3, 12.0}, {-12.35, 0.1, 0.04, -12.3}, // toward zero
        {12.34, 0.0, 0.04, 12.34}, // no unit
        // A unit whose hundredfold rounds to no cent leaves the amount as it is.
        {12.34, 0.004, 0.001, 12.34}, {12.34, -0.004, 0.001, 12.34}, {9.953, 0.005, 0.002, 9.953},
        {9.953, 0.005, 0.003, 9.953}, {12.3456, 0.001, 0.0004, 12.3456},
        {9.953, 0.015, 0.003, 9.96}, // counted in units, not in whole cents
        {50000000.37, 0.01, 0.008, 50000000.37}, // more units than 32 bits hold
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(TxMath::RoundMoneyBy45(c.money, c.unit, c.limit), c.expected)
            << c.money << " " << c.unit << " " << c.limit;
}

TEST(TxMathDivision, ToleratesAZeroDivisor)
{
    EXPECT_EQ(TxMath::Divide_Safely(5, 0), 0);
    EXPECT_EQ(TxMath::Divide_Zero(5, 0), 0);
    EXPECT_EQ(TxMath::Divide(5, 0, -1), -1);
    EXPECT_DOUBLE_EQ(TxMath::Divide(5, 2, -1), 2.5);
    EXPECT_EQ(TxMath::DivideTrunc(-7, 2), -3);
    EXPECT_EQ(TxMath::DivideRound(5, 2), 2);
    EXPECT_EQ(TxMath::DivideRound(7, 2), 4);
    EXPECT_EQ(TxMath::DivideRoundUp(5, 2), 3);
    EXPECT_EQ(TxMath::DivideUpInt(5, 0), 0);
    EXPECT_EQ(TxMath::DivideRound_ByBoundary(7, 2, 0.5), 4);
    EXPECT_EQ(TxMath::DivideRound_ByBoundary(7, 2, 1), 3);
    EXPECT_EQ(TxMath::DivideRound_ByBoundary(7, 0, 0.5), 0);
    EXPECT_EQ(TxMath::ReserveSafely(0), 0);
    EXPECT_DOUBLE_EQ(TxMath::ReserveSafely(4), 0.25);
}

TEST(TxMathCompare, SignsRangesAndSameAmounts)
{
    EXPECT_EQ(TxMath::CompareNumber(3, 2), 1);
    EXPECT_EQ(TxMath::CompareNumber(2.0, 3.0), -1);
    EXPECT_EQ(TxMath::GetSign(2.0, 2.0), 0);
    EXPECT_EQ(TxMath::GetSign(-4), -1);
    EXPECT_EQ(TxMath::GetNumberSign(0.1), 1);
    EXPECT_TRUE(TxMath::IsInteger(-3.0));
    EXPECT_FALSE(TxMath::IsInteger(3.5));

    EXPECT_TRUE(TxMath::IsSameMoney2(1.004, 1.0));
    EXPECT_FALSE(TxMath::IsSameMoney2(1.006, 1.0));
    EXPECT_TRUE(TxMath::IsSameMoney2(1.005, 1.0)); // agrees with Round00
    EXPECT_TRUE(TxMath::IsSameMoney5(1.000004, 1.0));
    EXPECT_FALSE(TxMath::IsSameMoney5(1.000006, 1.0));
    for (double d : {1.004, 1.006, 2.5, 1.0049})
        EXPECT_EQ(TxMath::IsSameFloat(d, 1.0, 100), TxMath::IsSameFloat(d, 1.0, 2)) << d;
    // 2^32 cents apart: equal in 32 bits, not as amounts.
    EXPECT_FALSE(TxMath::IsSameFloat(0.0, 42949672.96, 2));

    EXPECT_TRUE(TxMath::IsInMinMax(1, 1, 5, true, false));
    EXPECT_FALSE(TxMath::IsInMinMax(1, 1, 5, false, true));
    EXPECT_TRUE(TxMath::IsInMinMax(5, 1, 5, false, true));
    EXPECT_TRUE(TxMath::IsInMinMax(3, 1, 5, false, false));
    EXPECT_TRUE(TxMath::Is_Min_Middle_Max(1, 1, 5, true, false));
    EXPECT_FALSE(TxMath::Is_Min_Middle_Max(1, 5, 5, true, false));

    EXPECT_EQ(TxMath::LimiteInRange(12, 0, 10), 10);
    EXPECT_EQ(TxMath::LimiteInRange(-2, 0, 10), 0);
    EXPECT_EQ(TxMath::LimiteInRange(5, 10, 3), 10); // crossed bounds: the minimum wins
    EXPECT_DOUBLE_EQ(TxMath::LimiteInRange(5.0, 10.0, 3.0), 10.0);
    EXPECT_EQ(TxMath::Min_Zero(3, 2), 2);
    EXPECT_EQ(TxMath::Min_Zero(-3, 2), 0);
    EXPECT_EQ(TxMath::AddIf(1, 2, true), 3);
    EXPECT_EQ(TxMath::AddIf(1, 2, false), 1);
}

TEST(TxMathDeduct, SmallerAmountComesOffBoth)
{
    double balance = 30, fee = 50;
    EXPECT_EQ(TxMath::DeductFromBalance(balance, fee), 30);
    EXPECT_EQ(balance, 0);
    EXPECT_EQ(fee, 20);

    balance = -5;
    fee = 50;
    EXPECT_EQ(TxMath::DeductMoney(balance, fee), 0);
    EXPECT_EQ(balance, -5);
    EXPECT_EQ(fee, 50);

    double remain = 10, current = 4;
    TxMath::DeductFromRemain(remain, current);
    EXPECT_EQ(remain, 6);
    EXPECT_EQ(current, 0);

    // A negative current amount is given back to the remain.
    remain = 10;
    current = -3;
    TxMath::DeductFromRemain_AllowNegative(remain, current);
    EXPECT_EQ(remain, 13);
    EXPECT_EQ(current, 0);
    remain = 0;
    current = -3;
    TxMath::DeductFromRemain_AllowNegative(remain, current);
    EXPECT_EQ(remain, 0);
    EXPECT_EQ(current, -3);

    EXPECT_EQ(TxMath::DeductToZero(7, 3), 3);
    EXPECT_EQ(TxMath::DeductToZero(7, -3), 0);
    int a = 7, b = 3;
    EXPECT_EQ(TxMath::DeductToZero_var(a, b), 3);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 0);
    double da = 2.5, db = 4;
    EXPECT_EQ(TxMath::DeductToZero_var(da, db), 2.5);
    EXPECT_EQ(da, 0);
    EXPECT_EQ(db, 1.5);
}

TEST(TxMathDeduct, ZeroSubtract)
{
    using namespace mathtest_detail;
    struct Case {
        int a, b, z, expected, distinct;
    };
    const Case cases[] = {
        {10, 4, 0, 6, 4},
        {3, 4, 0, 3, 0},
        {10, 4, 1, 7, 3},
        {10, 1, 1, 10, 0},
        {10, 10, 0, 0, 10},
    };
    for (const Case& c : cases) {
        int distinct = -99;
        EXPECT_EQ(TxMath::ZeroSubtract(c.a, c.b, c.z), c.expected) << c.a << " " << c.b;
        EXPECT_EQ(TxMath::ZeroSubtract_Distinct(c.a, c.b, c.z, distinct), c.expected);
        EXPECT_EQ(distinct, c.distinct);
        EXPECT_DOUBLE_EQ(TxMath::ZeroSubtract(double(c.a), double(c.b), double(c.z)), c.expected);
        int a = c.a, b = c.b;
        EXPECT_EQ(TxMath::ZeroSubtract_Var(a, b, c.z), c.expected);
        EXPECT_EQ(a, c.expected);
        EXPECT_EQ(b, c.distinct ? c.z : c.b);
    }
    EXPECT_EQ(TxMath::ZeroSubtract(10, 4), 6);
    EXPECT_DOUBLE_EQ(TxMath::ZeroSubtract(10.0, 4.5), 5.5);
    double da = 10, db = 4.5;
    EXPECT_DOUBLE_EQ(TxMath::ZeroSubtract_Var(da, db), 5.5);
    EXPECT_DOUBLE_EQ(db, 0);
    double dd = -1;
    EXPECT_DOUBLE_EQ(TxMath::ZeroSubtract_Distinct(3.0, 4.0, dd), 3);
    EXPECT_EQ(dd, 0);

    // A floor far below zero: B - Z exceeds 32 bits, the result still fits.
    int distinct = 0;
    EXPECT_EQ(TxMath::ZeroSubtract_Distinct(kIntMax, 1, kIntMin, distinct), -2);
    EXPECT_EQ(distinct, kIntMax);
}

TEST(TxMathUnits, LengthsAndPixels)
{
    using namespace mathtest_detail;
    ScreenPpiGuard guard;
    EXPECT_DOUBLE_EQ(TxMath::InchTo_mm(1), 25.4);
    EXPECT_DOUBLE_EQ(TxMath::InchTo_cm(2), 5.08);
    EXPECT_DOUBLE_EQ(TxMath::cmToInch(5.08), 2);
    EXPECT_DOUBLE_EQ(TxMath::mmToInch(25.4), 1);
    EXPECT_EQ(TxMath::mmToPixel(25.4, 300), 300);
    EXPECT_EQ(TxMath::cmToPixel(2.54, 96), 96);
    EXPECT_EQ(TxMath::mmToPixel(10, 96), 38); // 37.795...
    EXPECT_DOUBLE_EQ(TxMath::PixelTo_mm(300, 300), 25.4);
    EXPECT_DOUBLE_EQ(TxMath::PixelTo_cm(48, 96), 1.27);
    EXPECT_EQ(TxMath::PixelTo_cm(5, 0), 0);
    EXPECT_EQ(TxMath::PixelTo_mm(5, 0), 0);

    EXPECT_EQ(TxMath::ScreenPixelsPerInch(), 96);
    EXPECT_EQ(TxMath::mmToScreenPixel(25.4), 96);
    TxMath::SetScreenPixelsPerInch(120);
    EXPECT_EQ(TxMath::cmToScreenPixel(2.54), 120);
    EXPECT_EQ(TxMath::mmToScreenPixel(25.4), 120);
    EXPECT_DOUBLE_EQ(TxMath::ScreenPixelTo_mm(120), 25.4);
    EXPECT_DOUBLE_EQ(TxMath::ScreenPixelTo_cm(60), 1.27);
    TxMath::SetScreenPixelsPerInch(0);
    EXPECT_EQ(TxMath::ScreenPixelsPerInch(), 96);
}

TEST(TxMathGeometry, RectanglesKeepOuterRightAndBottomEdges)
{
    using namespace mathtest_detail;
    const TWect w = TxMath::MakeWect(10, 20, 30, 40);
    const QRect r = TxMath::WectToRect(w);
    EXPECT_EQ(r, QRect(10, 20, 30, 40)); // the same pixels as Qt's own geometry
    EXPECT_EQ(TxMath::RectToWect(r), w);
    EXPECT_EQ(TxMath::MakeRect(10, 20, 40, 60), r);
    EXPECT_EQ(TxMath::MakeRectByWH(10, 20, 30, 40), r);
    EXPECT_EQ(TxMath::WidthOfRect(r), 30);
    EXPECT_EQ(TxMath::HeightOfRect(r), 40);
    EXPECT_EQ(TxMath::GetRectString(r),
        QStringLiteral("Left=10 Top=20\r\nRight=40 Bottom=60\r\nWidth=30 Height=40"));
    EXPECT_TRUE(TxMath::SameRect(r, TxMath::MakeRect(10, 20, 40, 60)));
    EXPECT_FALSE(TxMath::SameRect(r, TxMath::MakeRect(10, 20, 40, 61)));
    EXPECT_TRUE(TxMath::SamePoint(TxMath::MakePoint(1, 2), QPoint(1, 2)));

    // An empty or inverted rectangle round-trips as well.
    EXPECT_EQ(TxMath::RectToWect(TxMath::MakeRect(10, 10, 10, 10)), TxMath::MakeWect(10, 10, 0, 0));
    EXPECT_EQ(TxMath::RectToWect(TxMath::MakeRect(10, 10, 5, 5)), TxMath::MakeWect(10, 10, -5, -5));

    // Far edges beyond 32 bits are held at the limit.
    const QRect wide = TxMath::WectToRect(TxMath::MakeWect(kIntMax - 5, 0, 100, 10));
    EXPECT_EQ(wide.left(), kIntMax - 5);
    EXPECT_EQ(wide.right(), kIntMax);
}

TEST(TxMathGeometry, PointsInRectangles)
{
    const QRect r = TxMath::MakeRect(0, 0, 10, 10);
    EXPECT_TRUE(TxMath::PointInRect(QPoint(0, 0), r));
    EXPECT_TRUE(TxMath::PointInRect(QPoint(9, 9), r));
    EXPECT_FALSE(TxMath::PointInRect(QPoint(10, 10), r)); // the outer corner
    EXPECT_FALSE(TxMath::PointInRect(QPoint(5, 10), r));
    EXPECT_FALSE(
        TxMath::PointInRect(QPoint(7, 7), TxMath::MakeRect(10, 10, 5, 5))); // inverted: nothing inside

    EXPECT_FALSE(TxMath::RectInRect(r, r));
    EXPECT_TRUE(TxMath::RectInRect(TxMath::MakeRect(1, 1, 9, 9), r));
    EXPECT_FALSE(TxMath::RectInRect(TxMath::MakeRect(1, 1, 10, 9), r));

    EXPECT_EQ(TxMath::CenterPointOfRect(TxMath::MakeRect(0, 0, 5, 5)), QPoint(2, 2));
    EXPECT_EQ(TxMath::CenterPointOfRect(TxMath::MakeRect(-5, -5, 0, 0)), QPoint(-3, -3));
    EXPECT_DOUBLE_EQ(TxMath::CenterX_OfRect(TxMath::MakeRect(0, 0, 5, 5)), 2.5);
    EXPECT_DOUBLE_EQ(TxMath::CenterY_OfRect(TxMath::MakeRect(0, 10, 5, 15)), 12.5);
}

TEST(TxMathGeometry, ScalingAndSquares)
{
    EXPECT_EQ(TxMath::OffsetRect_ByRate(TxMath::MakeRect(10, 10, 20, 20), 1.5, 2),
        TxMath::MakeRect(15, 20, 30, 40));
    EXPECT_EQ(
        TxMath::OffsetRect_ByRate(TxMath::MakeRect(1, 3, 5, 7), 0.5, 0.5), TxMath::MakeRect(0, 2, 2, 4));

    struct Case {
        QRect in, max, min;
    };
    const Case cases[] = {
        {TxMath::MakeRect(0, 0, 10, 4), TxMath::MakeRect(0, -3, 10, 7), TxMath::MakeRect(3, 0, 7, 4)},
        {TxMath::MakeRect(0, 0, 4, 10), TxMath::MakeRect(-3, 0, 7, 10), TxMath::MakeRect(0, 3, 4, 7)},
        // an odd difference leaves the square one short
        {TxMath::MakeRect(0, 0, 10, 5), TxMath::MakeRect(0, -2, 10, 7), TxMath::MakeRect(2, 0, 8, 5)},
        {TxMath::MakeRect(2, 2, 6, 6), TxMath::MakeRect(2, 2, 6, 6), TxMath::MakeRect(2, 2, 6, 6)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TxMath::RectToRightRect_Max(c.in), c.max) << TxMath::GetRectString(c.in).toStdString();
        EXPECT_EQ(TxMath::RectToRightRect_Min(c.in), c.min) << TxMath::GetRectString(c.in).toStdString();
    }
}

TEST(TxMathGeometry, DistancesAndMidPoints)
{
    using namespace mathtest_detail;
    EXPECT_DOUBLE_EQ(TxMath::DistanceOfPoints(QPoint(0, 0), QPoint(3, 4)), 5);
    EXPECT_DOUBLE_EQ(TxMath::DistanceOfPoints({QPoint(0, 0), QPoint(3, 4), QPoint(3, 10)}), 11);
    EXPECT_EQ(TxMath::DistanceOfPoints(QList<QPoint> {QPoint(3, 4)}), 0);
    EXPECT_EQ(TxMath::DistanceOfPoints(QList<QPoint> {}), 0);
    EXPECT_EQ(TxMath::DistanceRoundOfPoints(QPoint(0, 0), QPoint(1, 1)), 1);
    EXPECT_EQ(TxMath::DistanceRoundOfPoints({QPoint(0, 0), QPoint(1, 1), QPoint(2, 2)}), 3);
    // Squares that would overflow 32 bits.
    EXPECT_DOUBLE_EQ(TxMath::DistanceOfPoints(QPoint(0, 0), QPoint(100000, 0)), 100000);
    EXPECT_DOUBLE_EQ(TxMath::DistanceOfPoints(QPoint(kIntMin, 0), QPoint(kIntMax, 0)), 4294967295.0);

    EXPECT_EQ(TxMath::MidPoint(QPoint(0, 0), QPoint(6, 8), 5), QPoint(3, 4));
    EXPECT_EQ(TxMath::MidPoint(QPoint(0, 0), QPoint(6, 8), 0), QPoint(0, 0));
    EXPECT_EQ(TxMath::MidPoint(QPoint(0, 0), QPoint(6, 8), 20), QPoint(12, 16)); // past P2 on the same line
    EXPECT_EQ(TxMath::MidPoint(QPoint(5, 0), QPoint(5, 10), 3), QPoint(5, 3));
    EXPECT_EQ(TxMath::MidPoint(QPoint(4, 4), QPoint(4, 4), 3), QPoint(4, 4));
}

TEST(TxMathGeometry, MovingPointStopsAtTheDestination)
{
    const QPoint src(0, 0), dest(10, 5);
    // A jitter range of 1 draws only 0.
    EXPECT_EQ(TxMath::GetMovingPoint(src, dest, 2, 3, 1, true), QPoint(6, 3));
    EXPECT_EQ(TxMath::GetMovingPoint(src, dest, 1, 2, 1, false), QPoint(4, 2));
    EXPECT_EQ(TxMath::GetMovingPoint(src, dest, 5, 3, 1, true), dest);
    EXPECT_EQ(TxMath::GetMovingPoint(QPoint(10, 10), QPoint(0, 10), 3, 2, 1, true), QPoint(4, 10));
    EXPECT_EQ(TxMath::GetMovingPoint(QPoint(10, 10), QPoint(0, 10), 3, 2, 1, false), QPoint(10, 10));

    for (int i = 0; i < 100; ++i) {
        const QPoint p = TxMath::GetMovingPoint(src, dest, 2, 3, 3, true);
        EXPECT_TRUE(p.x() >= 6 && p.x() <= 8 && p.y() >= 3 && p.y() <= 5) << p.x() << "," << p.y();
        EXPECT_EQ(TxMath::GetMovingPoint(src, dest, 9, 3, 3, true), dest); // no jitter once there
    }
}

TEST(TxMathRandom, StaysInItsRange)
{
    using namespace mathtest_detail;
    EXPECT_EQ(TxMath::RandomIntByRange(5, 5), 5);
    EXPECT_EQ(TxMath::RandomIntByRange(5, 4), 0);
    EXPECT_EQ(TxMath::RandomIntByRadius(10, -1), 0);
    EXPECT_EQ(TxMath::RandomIntByRadius(10, 0), 10);

    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int v = TxMath::RandomIntByRange(-1, 2);
        EXPECT_TRUE(v >= -1 && v < 2) << v;
        seen.insert(v);
        const int r = TxMath::RandomIntByRadius(10, 2);
        EXPECT_TRUE(r >= 8 && r < 12) << r;
    }
    EXPECT_EQ(seen.size(), 3u);
    const int wide = TxMath::RandomIntByRange(kIntMin, kIntMax); // span beyond 32 bits
    EXPECT_LT(wide, kIntMax);

    const QRect rect = TxMath::MakeRect(0, 0, 4, 3);
    for (int i = 0; i < 200; ++i) {
        const QPoint inner = TxMath::RandomPointInRect(rect, false);
        EXPECT_TRUE(inner.x() >= 1 && inner.x() < 3 && inner.y() >= 1 && inner.y() < 2);
        const QPoint any = TxMath::RandomPointInRect(rect, true);
        EXPECT_TRUE(TxMath::PointInRect(any, rect));
        const QPoint edge = TxMath::RandomPointAtBoundary(rect);
        EXPECT_TRUE(edge.x() == 0 || edge.x() == 4 || edge.y() == 0 || edge.y() == 3)
            << edge.x() << "," << edge.y();
        EXPECT_TRUE(edge.x() >= 0 && edge.x() <= 4 && edge.y() >= 0 && edge.y() <= 3);
    }
}

TEST(TxMathBytes, HexadecimalAndPacking)
{
    using namespace mathtest_detail;
    EXPECT_EQ(TxMath::ByteToHexString(0xAB), QStringLiteral("AB"));
    EXPECT_EQ(TxMath::ByteToHexString(0x0F), QStringLiteral("0F"));
    EXPECT_EQ(TxMath::WordToHexString(0x1F), QStringLiteral("001F"));
    EXPECT_EQ(TxMath::DwordToHexString(0xDEADBEEF), QStringLiteral("DEADBEEF"));

    struct HexCase {
        const char* text;
        int asInt; // HexStringToInt with default 7
        int asInt2;
    };
    const HexCase cases[] = {
        {"1aF", 431, 431},
        {"1G", 7, 0},
        {"zz", 7, 0},
        {"", 7, 0},
        {"ff", 255, 255},
        {"FFFFFFFF", -1, -1},
        {"100000000", 7, 0},
        {" 1A", 26, 0},
        {"0001", 1, 1},
        {"7FFFFFFF", kIntMax, kIntMax},
    };
    for (const HexCase& c : cases) {
        EXPECT_EQ(TxMath::HexStringToInt(QString::fromLatin1(c.text), 7), c.asInt) << c.text;
        EXPECT_EQ(TxMath::HexStringToInt2(QString::fromLatin1(c.text)), c.asInt2) << c.text;
    }

    EXPECT_EQ(TxMath::MakeWord(0x34, 0x12), 0x1234);
    EXPECT_EQ(TxMath::MakeDword(quint16(0x5678), quint16(0x1234)), 0x12345678u);
    EXPECT_EQ(TxMath::MakeDword(quint8(1), quint8(2), quint8(3), quint8(4)), 0x04030201u);
    quint8 lo = 0, hi = 0;
    TxMath::WordTo2Byte(0xA1B2, lo, hi);
    EXPECT_EQ(lo, 0xB2);
    EXPECT_EQ(hi, 0xA1);
    EXPECT_EQ(TxMath::LowByteOfWord(0x1234), 0x34);
    EXPECT_EQ(TxMath::HighByteOfWord(0x1234), 0x12);

    EXPECT_EQ(TxMath::ROL(0x80000001u, 1), 0x00000003u);
    EXPECT_EQ(TxMath::ROR(0x00000001u, 1), 0x80000000u);
    EXPECT_EQ(TxMath::ROL(0x12345678u, 33), TxMath::ROL(0x12345678u, 1));
    EXPECT_EQ(TxMath::ROL(0x12345678u, 32), 0x12345678u);
    EXPECT_EQ(TxMath::ROL(0x12345678u, -4), TxMath::ROR(0x12345678u, 4));
}

TEST(TxMathDigits, LengthsAndFormats)
{
    using namespace mathtest_detail;
    EXPECT_EQ(TxMath::GetNumberLen_Int(0), 1);
    EXPECT_EQ(TxMath::GetNumberLen_Int(-123), 3);
    EXPECT_EQ(TxMath::GetNumberLen_Int(kIntMin), 10);
    EXPECT_EQ(TxMath::MaxLength(2, -123), 4);
    EXPECT_EQ(TxMath::MaxLength(5, 12), 5);
    EXPECT_EQ(TxMath::MaxLength(0, -12.7), 3);
    EXPECT_EQ(TxMath::MaxLength(0, -0.5), 1);
    EXPECT_EQ(TxMath::MaxLength(0, 1e15), 16);

    EXPECT_EQ(TxMath::GetFloatDigitCount(1.25), 2);
    EXPECT_EQ(TxMath::GetFloatDigitCount(3), 0);
    EXPECT_EQ(TxMath::GetFloatDigitCount(-0.1), 1);
    EXPECT_EQ(TxMath::GetFloatDigitCount(1.0 / 3), 9);
    EXPECT_EQ(TxMath::GetFloatFormatString_2_5(1.5), QStringLiteral("%.2f"));
    EXPECT_EQ(TxMath::GetFloatFormatString_2_5(1.234), QStringLiteral("%.3f"));
    EXPECT_EQ(TxMath::GetFloatFormatString_2_5(1.234567), QStringLiteral("%.5f"));
    EXPECT_EQ(TxMath::GetFloatFormat_x_2f({1.5, 456.25}), QStringLiteral("%6.2f"));
    EXPECT_EQ(TxMath::GetFloatFormat_x_2f({-12.5}), QStringLiteral("%6.2f"));
    EXPECT_EQ(TxMath::GetFloatFormat_x_2f({-1234.5, 3, 7.25}), QStringLiteral("%8.2f"));
    EXPECT_EQ(TxMath::GetFloatFormat_x_2f({}), QStringLiteral("%.2f"));

    EXPECT_EQ(TxMath::PickOneDigit_Right(1234, 1), 4);
    EXPECT_EQ(TxMath::PickOneDigit_Right(1234, 2), 3);
    EXPECT_EQ(TxMath::PickOneDigit_Right(1234, 3), 0);
    EXPECT_EQ(TxMath::PickOneDigit_Right1(57), 7);
    EXPECT_EQ(TxMath::PickOneDigit_Right2(57), 5);

    EXPECT_EQ(TxMath::Factorial(-1), 0);
    EXPECT_EQ(TxMath::Factorial(0), 1);
    EXPECT_EQ(TxMath::Factorial(1), 1);
    EXPECT_EQ(TxMath::Factorial(5), 120);
    EXPECT_TRUE(std::isinf(TxMath::Factorial(kIntMax))); // stops once the product overflows
    EXPECT_NEAR(TxMath::RootOf(27, 3), 3, 1e-12);
    EXPECT_DOUBLE_EQ(TxMath::RootOf(16, 0.5), 256);
}
