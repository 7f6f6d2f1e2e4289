// The display-format engine on plain values, without a field: what grid
// footers show under a column's format.

#include "data/DisplayFormat.h"

#include <gtest/gtest.h>

TEST(DisplayFormat, NumbersOfEveryKindWithoutAField)
{
    struct Case {
        QVariant Value;
        const char* Format;
        const char* Text;
    };
    // TBcd takes the digits and the count of decimals, so (123456789, 2) is 1234567.89. Rounding
    // must work on decimal digits: 12345678901234.565 as a double would be
    // 12345678901234.564453125 and end in .56 instead of .57. In the same way 2.675 is stored as a
    // double slightly below its text, yet has to show as 2.68.
    const Case cases[] = {
        {QVariant::fromValue(TBcd(123456789, 2)), "#,##0.00", "1,234,567.89"},
        {QVariant::fromValue(TBcd(-50, 2)), "0.00;(0.00)", "(0.50)"},
        {QVariant::fromValue(TBcd(0, 2)), "0.00;-0.00;零", "零"},
        {QVariant::fromValue(TBcd(12345678901234565, 3)), "0.00", "12345678901234.57"},
        {QVariant::fromValue(TBcd(700, 2)), "", "7"},
        {QVariant::fromValue(TBcd(60, 2)), "0.##", "0.6"},
        {QVariant(qlonglong(1234567)), "#,##0", "1,234,567"},
        {QVariant(5), "000", "005"},
        {QVariant(qlonglong(42)), "", "42"},
        {QVariant(qlonglong(500)), "0.00", "500.00"},
        {QVariant::fromValue(TBcd(5, 1)), "0.000", "0.500"},
        {QVariant(2.675), "0.00", "2.68"},
        {QVariant(12.3), "¥#,##0.00元", "¥12.30元"},
        {QVariant(0.1 + 0.2), "", "0.3"},
        {QVariant(1e20), "", "1E20"},
        {QVariant(), "0.00", ""},
        {QVariant(QStringLiteral("abc")), "0.00", "abc"},
    };
    for (const Case& c : cases) {
        // Names the format of the failing row, as the rows share one assertion.
        SCOPED_TRACE(c.Format);
        EXPECT_EQ(
            TDisplayFormat::FormatNumber(QString::fromUtf8(c.Format), c.Value), QString::fromUtf8(c.Text));
    }
}
