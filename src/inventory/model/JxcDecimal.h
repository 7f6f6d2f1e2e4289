#pragma once
// Money and quantities of the inventory tables are NUMERIC(18,5). Sums,
// products and differences are made here as integers scaled by 10^5, so a
// total is the one a shopkeeper gets on paper (0.1 + 0.2 is 0.3), and the
// double handed back is the one nearest that decimal.

#include "data/Bcd.h"

#include <QVariant>

class TField;

class TJxcDecimal {
public:
    TJxcDecimal() = delete;
    static constexpr int Scale = 5;
    // The largest NUMERIC(18,5) at 5 places (9999999999999.99999). A value
    // or result beyond it comes out as +-OutOfRange, never wrapped: it
    // cannot be stored, and a save refuses it (IsStorable).
    static constexpr qint64 MaxScaled = 999'999'999'999'999'999;
    static constexpr qint64 OutOfRange = MaxScaled + 1;

    // Rounded half away from zero to 5 places (the shortest text of the
    // double, so 1.000005 entered is 1.00001). 0 for what is not a number,
    // +-OutOfRange beyond MaxScaled.
    static qint64 ToScaled(double AValue);
    // Within MaxScaled: the value can be stored.
    static bool IsStorable(double AValue);
    static bool IsStorableScaled(qint64 AScaled) { return AScaled >= -MaxScaled && AScaled <= MaxScaled; }
    // Within the bounds of a NUMERIC(APrecision, AScale) column (MaxText),
    // the value taken at 5 places: what a computed value is held to.
    static bool FitsColumn(double AValue, int APrecision, int AScale = Scale);
    // "<AName>超出范围（最大9999999999999.99999），不能保存。": what a save
    // refuses a computed amount or quantity with, naming it.
    static QString OutOfRangeText(const QString& AName);
    // A price wherever it is typed (goods, goods lines, single purchases,
    // material): the goods' sales price column, NUMERIC(15,5), so at most
    // 10 whole digits.
    static constexpr int PricePrecision = 15;
    // A line's amount, APrice × AQty exactly; false with AError naming the
    // bound when the amount cannot be stored (nor shown as itself).
    static bool LineAmount(double APrice, double AQty, double& AAmount, QString& AError);
    // A number typed into an edit or cell named AFieldName ("其它成本") for a
    // NUMERIC(APrecision, AScale) column, read as TTypedNumber reads it:
    // empty is 0. What is shown and printed later is what the column keeps,
    // so a number is written out in digits, with no more decimals than the
    // column keeps (trailing zeros aside) and within its bounds; anything
    // else is refused with a message naming the field and what was typed.
    static bool ReadTyped(const QString& AText, const QString& AFieldName, double& AValue, QString& AError,
        int APrecision = 18, int AScale = Scale);
    // An amount of money typed for the ledger (a collection, an invoice, a
    // payment, other income or expense): read as ReadTyped reads it, then
    // taken to the cent as on paper (2.675 is 2.68), so the amount stored is
    // the one every list shows and adds up.
    static bool ReadTypedCents(
        const QString& AText, const QString& AFieldName, double& AValue, QString& AError);
    // The same checks for a number text already read (TryStrToFloat): an
    // exponent, more than AScale decimals or more than APrecision - AScale
    // whole digits refused as ReadTyped says it, ATyped as the user typed it.
    static bool CheckTypedDigits(const QString& ANumber, const QString& ATyped, const QString& AFieldName,
        int APrecision, int AScale, QString& AError);
    // "-9999999999.99999" to "9999999999.99999": the bounds of such a column.
    static QString MaxText(int APrecision, int AScale);
    // The exact sum, or +-OutOfRange beyond MaxScaled (any operands).
    static qint64 AddScaled(qint64 A, qint64 B);
    static double FromScaled(qint64 AScaled);
    static double Round(double AValue) { return FromScaled(ToScaled(AValue)); }
    // A NUMERIC parameter of 5 places.
    static TBcd ToBcd(double AValue) { return TBcd(ToScaled(AValue), Scale); }
    static QVariant ToVariant(double AValue) { return QVariant::fromValue(ToBcd(AValue)); }
    // A query value (TBcd, number or null) at 5 places; 0 for null.
    static qint64 ScaledOf(const QVariant& AValue);
    // A field's value at 5 places; 0 for no field or null.
    static qint64 ScaledOfField(const TField* AField);
    // A computed amount into its field: exactly into a decimal field (what
    // the grid shows and sums is then the decimal itself), as the nearest
    // double into any other.
    static void SetField(TField* AField, qint64 AScaled);

    static double Add(double A, double B) { return FromScaled(AddScaled(ToScaled(A), ToScaled(B))); }
    static double Sub(double A, double B) { return FromScaled(AddScaled(ToScaled(A), -ToScaled(B))); }
    // The exact product of the two 5-place values, rounded half away from
    // zero to 5 places (price × quantity); +-OutOfRange beyond MaxScaled.
    static double Mul(double A, double B);
    static qint64 MulScaled(double A, double B);

    // To the cent as on paper: the value taken at 5 places, then halves go
    // away from zero (37.275 is 37.28, 0.125 is 0.13).
    static qint64 CentsOfScaled(qint64 AScaled);
    // An amount that shows as 0.00 (0.004 does): taken as 0 wherever an
    // amount of 0 is refused or asked about, as its cents are shown.
    static bool IsZeroShown(double AMoney) { return CentsOfScaled(ToScaled(AMoney)) == 0; }
    static double RoundCents(double AValue);
    // That amount with two decimals ("7.00", "0.60", "-0.01").
    static QString Text2(double AValue);
    // A quantity at 5 places without trailing zeros and never with an
    // exponent ("3", "0.3", "1234567.125", "-2.5").
    static QString TextQty(double AValue);
    // A price as "0.00###": two decimals at least, up to five.
    static QString Text2To5(double AValue);
};
