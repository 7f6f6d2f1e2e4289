#pragma once
// The display-format engine of fields and grid footers, on plain values:
// number formats ("#,##0.00;-#,##0.00;零": "0" and "#" digit places, "."
// the point, "," grouping, sections for positive; negative; zero, quoted text
// kept) on integers, doubles and exact decimals, and the plain texts numbers
// have without a format. A field's DisplayText uses it, and so can anything
// that has a value but no field.

#include "data/Bcd.h"

#include <QString>
#include <QVariant>

namespace TDisplayFormat {

// A number (any integer type, double or TBcd in the variant) under a number
// format; an empty format gives its plain text. "" for a null or invalid
// variant; other variants give their own text.
QString FormatNumber(const QString& AFormat, const QVariant& AValue);
QString FormatFloat(const QString& AFormat, double AValue);
QString FormatBcd(const QString& AFormat, const TBcd& AValue);

// The platform's general float text: 15 significant digits, "1E20" and
// "1E-5" beyond the plain range.
QString FloatToText(double v);
// A BCD as the shortest plain text: "12.5", "12", "-0.05".
QString BcdText(const TBcd& v);

} // namespace TDisplayFormat
