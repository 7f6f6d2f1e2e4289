#pragma once
// TxMath: the number work of the whole system. Rounding of amounts and
// quantities, division that tolerates a zero divisor, deduction without going
// below zero, length/pixel units for printed forms, small rectangle and point
// geometry for the form designer, and hexadecimal and byte packing.
//
// A platform rectangle is a QRect covering the same pixels: its outer
// right/bottom edges (just outside the rectangle) are x() + width() and
// y() + height(). A TWect(Left, Top, Width, Height) converts to
// QRect(Left, Top, Width, Height) and back.
//
// Integer results that cannot hold a value (too large, NaN) are held at the
// 32-bit limits (0 for NaN); nothing here throws.

#include "KestTypes.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class TxMath {
public:
    TxMath() = delete;

    // --- rounding to decimals: an exact half goes to the even neighbour,
    // judged on the double's exact binary value (1.005 -> 1.0, 0.135 -> 0.14) ---
    static double Round0(double Value);
    static double Round00(double Value);
    static double Round000(double Value);
    static double Round0000(double Value);
    static double Round00000(double Value);

    // --- rounding to an integer ---
    static int RoundBank(double R); // half to even
    static int RoundClassic(double R); // half away from zero
    static int RoundUp(double d); // ceiling
    static int CeilUp(double d); // ceiling as truncate + 1
    static int TruncInt0(int Value); // toward zero to tens
    static int TruncInt00(int Value);
    static int TruncInt000(int Value);
    static int TruncInt0000(int Value);

    // --- rounding to a unit ---
    // Decimal amounts and units give the decimal answer: a quotient within a
    // few ulps of a whole number counts as whole, and results lie on the
    // decimal grid of the inputs (TruncEx(7.0, 0.01) is 7.0).
    // Remainder of ATotal / AUnit with the sign of the quotient; 0 for unit 0.
    static double ModBy(double ATotal, double AUnit);
    // What must be added to reach the next multiple; 0 for unit 0 or a multiple.
    static double LessBy(double ATotal, double AUnit);
    static double TruncEx(double Value, double AUnit);
    static double CarryUp(double d, double AUnit);
    static double RoundEx(double Value, double AUnit, double APoint);
    static double RoundEx(double Value, double AUnit);
    static double RoundByUnit_Float(double ANum, double AUnit, double APoint);
    // Unit 0 gives ANum unchanged.
    static int RoundByUnit_Int(int ANum, int AUnit, double APoint);
    // Rounds to a multiple of AMinMoney, up only when the rest exceeds
    // AMinMoney45.
    static double RoundMoneyBy45(double AMoney, double AMinMoney, double AMinMoney45);

    // --- division ---
    static double Divide(double X, double Y, double ADefault);
    static double Divide_Zero(double X, double Y);
    static double Divide_Safely(double X, double Y);
    static int DivideTrunc(double X, double Y);
    static int DivideRound(double X, double Y);
    static int DivideRoundUp(double X, double Y);
    static int DivideUpInt(double A, double B);
    static int DivideRound_ByBoundary(double A, double B, double ABoundary);
    static double ReserveSafely(double X);

    // --- comparison, signs and tests ---
    static int CompareNumber(int N1, int N2);
    static int CompareNumber(double d1, double d2);
    static int GetSign(double N1, double N2);
    static int GetSign(int N);
    static int GetSign(double d);
    static int GetNumberSign(double d);
    static bool IsInteger(double d);
    // ARateOrDigits below 10 is a number of decimals, otherwise the scale itself.
    static bool IsSameFloat(double d1, double d2, int ARateOrDigits);
    static bool IsSameMoney2(double d1, double d2);
    static bool IsSameMoney5(double d1, double d2);
    static bool IsInMinMax(double d, double dMin, double dMax, bool AllowEqualMin, bool AllowEqualMax);
    static bool Is_Min_Middle_Max(
        double AMin, double AMiddle, double AMax, bool AllowEqualMin, bool AllowEqualMax);
    // Lowered to the maximum first, then raised to the minimum.
    static int LimiteInRange(int nValue, int nMin, int nMax);
    static double LimiteInRange(double dValue, double dMin, double dMax);
    static double Min_Zero(double A, double B);
    static double AddIf(double A, double B, bool ACondition);

    // --- deduction of the smaller of two amounts ---
    static double DeductFromBalance(double& ABalance, double& ACurrentFee);
    static double DeductMoney(double& AMoney, double& ACurrentFee);
    static double DeductFromRemain_ReturnDeducted(double& ARemain, double& ACurrent);
    static void DeductFromRemain(double& ARemain, double& ACurrent);
    static void DeductAsMinMoney(double& AMain, double& APart);
    static void DeductFromRemain_AllowNegative(double& ARemain, double& ACurrent);
    static double DeductToZero(double A, double B);
    static int DeductToZero(int A, int B);
    static double DeductToZero_var(double& A, double& B);
    static int DeductToZero_var(int& A, int& B);

    // Takes what B has above the floor Z off A, only when Z < B <= A.
    static double ZeroSubtract(double A, double B);
    static double ZeroSubtract(double A, double B, double Z);
    static int ZeroSubtract(int A, int B);
    static int ZeroSubtract(int A, int B, int Z);
    static double ZeroSubtract_Distinct(double A, double B, double& ADistinct);
    static double ZeroSubtract_Distinct(double A, double B, double Z, double& ADistinct);
    static int ZeroSubtract_Distinct(int A, int B, int& ADistinct);
    static int ZeroSubtract_Distinct(int A, int B, int Z, int& ADistinct);
    static double ZeroSubtract_Var(double& A, double& B);
    static double ZeroSubtract_Var(double& A, double& B, double Z);
    static int ZeroSubtract_Var(int& A, int& B);
    static int ZeroSubtract_Var(int& A, int& B, int Z);

    // --- lengths and pixels ---
    static double cmToInch(double CM);
    static double mmToInch(double MM);
    static double InchTo_cm(double AInch);
    static double InchTo_mm(double AInch);
    static int cmToPixel(double d, int ACountPerInch);
    static int mmToPixel(double d, int ACountPerInch);
    // 0 for a resolution of 0.
    static double PixelTo_cm(int APixels, int ACountPerInch);
    static double PixelTo_mm(int APixels, int ACountPerInch);
    static int cmToScreenPixel(double d);
    static int mmToScreenPixel(double d);
    static double ScreenPixelTo_cm(int APixels);
    static double ScreenPixelTo_mm(int APixels);
    // The screen's logical pixels per inch. This layer has no screen, so the
    // interface layer sets it at start-up (and when it changes); 96 until then.
    // Values <= 0 restore 96.
    static int ScreenPixelsPerInch();
    static void SetScreenPixelsPerInch(int APixelsPerInch);

    // --- rectangles and points ---
    static QPoint MakePoint(int X, int Y);
    // ARight and ABottom are the outer edges.
    static QRect MakeRect(int ALeft, int ATop, int ARight, int ABottom);
    static QRect MakeRectByWH(int ALeft, int ATop, int AWidth, int AHeight);
    static TWect MakeWect(int ALeft, int ATop, int AWidth, int AHeight);
    static QRect WectToRect(const TWect& AWect);
    static TWect RectToWect(const QRect& ARect);
    static int WidthOfRect(const QRect& ARect);
    static int HeightOfRect(const QRect& ARect);
    static bool SamePoint(const QPoint& P1, const QPoint& P2);
    static bool SameRect(const QRect& R1, const QRect& R2);
    // left <= x < outer right and top <= y < outer bottom.
    static bool PointInRect(const QPoint& APoint, const QRect& ARect);
    // Both the top-left and the outer bottom-right corner lie in the big one,
    // so a rectangle is not inside an equal one.
    static bool RectInRect(const QRect& ASmallRect, const QRect& ABigRect);
    static QPoint CenterPointOfRect(const QRect& ARect);
    static double CenterX_OfRect(const QRect& ARect);
    static double CenterY_OfRect(const QRect& ARect);
    // Scales the edges about the origin, each rounded.
    static QRect OffsetRect_ByRate(const QRect& ARect, double XRate, double YRate);
    // Squares grown to the larger side or shrunk to the smaller one, about the centre.
    static QRect RectToRightRect_Max(const QRect& ARect);
    static QRect RectToRightRect_Min(const QRect& ARect);
    static double DistanceOfPoints(const QPoint& P1, const QPoint& P2);
    // Length of the polyline; 0 for fewer than two points.
    static double DistanceOfPoints(const QList<QPoint>& ps);
    static int DistanceRoundOfPoints(const QPoint& P1, const QPoint& P2);
    static int DistanceRoundOfPoints(const QList<QPoint>& ps);
    // The point ADistance from P1 on the way to P2 (beyond P2 on the same line).
    static QPoint MidPoint(const QPoint& P1, const QPoint& P2, int ADistance);
    // Position after AMovingIndex steps of AStep toward ptDest, never past it,
    // with a random jitter of 0..ARandOffset-1 until the destination is reached.
    static QPoint GetMovingPoint(const QPoint& ptSrc, const QPoint& ptDest, int AMovingIndex, int AStep,
        int ARandOffset, bool AMoveByX);
    static QString GetRectString(const QRect& R);
    // Uniform in AStart..AEnd-1; AStart when equal; 0 when AEnd < AStart.
    static int RandomIntByRange(int AStart, int AEnd);
    static int RandomIntByRadius(int ACenter, int ARadius);
    static QPoint RandomPointInRect(const QRect& ARect, bool AIncludeBoundary);
    static QPoint RandomPointAtBoundary(const QRect& ARect);

    // --- bytes, words and hexadecimal ---
    static QString ByteToHexString(quint8 B);
    static QString WordToHexString(quint16 W);
    static QString DwordToHexString(quint32 dw);
    // Up to 8 hex digits (leading blanks allowed; FFFFFFFF is -1); ADefault otherwise.
    static int HexStringToInt(const QString& AHexString, int ADefault);
    // Digit by digit; 0 at the first non-hex character or for "". Keeps the low 32 bits.
    static int HexStringToInt2(const QString& AHexString);
    static quint16 MakeWord(quint8 ALow, quint8 AHigh);
    static quint32 MakeDword(quint16 ALow, quint16 AHigh);
    static quint32 MakeDword(quint8 ALow1, quint8 ALow2, quint8 AHigh1, quint8 AHigh2);
    static void WordTo2Byte(quint16 AWord, quint8& ALowByte, quint8& AHighByte);
    static quint8 LowByteOfWord(quint16 AWord);
    static quint8 HighByteOfWord(quint16 AWord);
    // Rotation by N mod 32; a negative N turns the other way.
    static quint32 ROL(quint32 d, int N);
    static quint32 ROR(quint32 d, int N);

    // --- digits and formats ---
    static int GetNumberLen_Int(int N);
    static int MaxLength(int ALen, int V);
    static int MaxLength(int ALen, double V);
    static int GetFloatDigitCount(double F);
    static QString GetFloatFormatString_2_5(double F);
    static QString GetFloatFormat_x_2f(const QList<double>& Args);
    static int PickOneDigit_Right(int N, int ADigitIndex);
    static int PickOneDigit_Right1(int N);
    static int PickOneDigit_Right2(int N);
    static double Factorial(int X);
    static double RootOf(double ABase, double B);
};
