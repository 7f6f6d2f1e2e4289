#include "utils/system/xVersionString.h"

#include "utils/text/xMath.h"

#include <cmath>

double TxVersionString::VersionStrToFloat(const QString& S, double ADef)
{
    QString whole;
    QString fraction;
    bool afterPoint = false;
    for (const QChar c : S) {
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            (afterPoint ? fraction : whole) += c;
    }
    if (whole.isEmpty() && fraction.isEmpty())
        return ADef;
    bool ok = false;
    const double v = QStringLiteral("%1.%2")
                         .arg(whole.isEmpty() ? QStringLiteral("0") : whole,
                             fraction.isEmpty() ? QStringLiteral("0") : fraction)
                         .toDouble(&ok);
    return ok && std::isfinite(v) ? v : ADef;
}

QString TxVersionString::FloatToString_00(double AVer)
{
    if (TxMath::Round00(AVer) == AVer)
        return QString::number(AVer, 'f', 2);
    return QString::number(AVer, 'g', 15);
}
