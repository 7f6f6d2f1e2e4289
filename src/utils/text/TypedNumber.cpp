/*
 * Reads typed numbers strictly and, on refusal, words a message with the field name and the typed
 * text. ReadDecimal and ReadInteger trim the text, clear the value and the error first, and set
 * the value only on success, so a refused text leaves 0 behind. CheckDigits works on the text
 * rather than the value and expects one that ReadDecimal accepts; it does not test the form
 * itself. Normalise is not called by the readers; a caller that wants full-width input accepted
 * runs it beforehand.
 */
#include "utils/text/TypedNumber.h"

#include "utils/text/TextPrimitives.h"

#include <algorithm>
#include <cmath>

namespace typednumber_detail {

// A bound as a user reads it: no exponent, no trailing zeros.
QString BoundText(double AValue)
{
    // The fixed six decimals guarantee a point, which stops the stripping of zeros: 100 becomes
    // "100.000000", then "100.", then "100", and 1.5 ends as "1.5".
    QString t = QString::number(AValue, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and would be left as "-0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// Checks the form alone, an optional sign and at least one ASCII digit; whether the value fits is
// for the caller to find out.
bool IsWholeText(const QString& AText)
{
    qsizetype i = 0;
    if (i < AText.size() && (AText.at(i) == QLatin1Char('-') || AText.at(i) == QLatin1Char('+')))
        ++i;
    if (i == AText.size())
        return false;
    for (; i < AText.size(); ++i)
        if (!prim::IsAsciiDigit(AText.at(i)))
            return false;
    return true;
}

} // namespace typednumber_detail

namespace d_typednum = typednumber_detail;

QString TTypedNumber::Normalise(const QString& AText)
{
    QString s;
    s.reserve(AText.size());
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            s += QChar(char16_t(u - 0xFF10 + u'0'));
        else if (u == 0x3002 || u == 0xFF0E)
            s += QLatin1Char('.');
        else if (u == 0xFF0B)
            s += QLatin1Char('+');
        else if (u == 0xFF0D)
            s += QLatin1Char('-');
        else
            s += c;
    }
    return s;
}

QString TTypedNumber::NotANumberText(const QString& AFieldName, const QString& ATyped)
{
    // Passing both texts to one arg call fills them in a single pass, so a "%2" inside the field
    // name is not replaced.
    return QStringLiteral("%1“%2”不是数字，请重新输入。").arg(AFieldName, ATyped);
}

QString TTypedNumber::NotWholeText(const QString& AFieldName, const QString& ATyped)
{
    return QStringLiteral("%1“%2”不是整数，请重新输入。").arg(AFieldName, ATyped);
}

QString TTypedNumber::OutOfRangeText(
    const QString& AFieldName, const QString& ATyped, double AMin, double AMax)
{
    return QStringLiteral("%1“%2”超出范围，只能在%3到%4之间，请重新输入。")
        .arg(AFieldName, ATyped, d_typednum::BoundText(AMin), d_typednum::BoundText(AMax));
}

QString TTypedNumber::MaxText(int APrecision, int AScale)
{
    const QString whole(std::max(APrecision - std::max(AScale, 0), 1), QLatin1Char('9'));
    return AScale > 0 ? whole + QLatin1Char('.') + QString(AScale, QLatin1Char('9')) : whole;
}

bool TTypedNumber::CheckDigits(const QString& ANumber, const QString& ATyped, const QString& AFieldName,
    int APrecision, int AScale, QString& AError)
{
    const QString s = ANumber.trimmed();
    if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        AError
            = QStringLiteral("%1“%2”不能写成指数形式，请直接输入数字，如 100000。").arg(AFieldName, ATyped);
        return false;
    }
    // Skips the sign and leading zeros, which take no room in a column. "007.50" has at = 2 and
    // the point at 3, so one whole digit, and its decimals shrink to "5"; "0.5" has no whole
    // digit.
    qsizetype at = s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')) ? 1 : 0;
    while (at < s.size() && s.at(at) == QLatin1Char('0'))
        ++at;
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const qsizetype wholeDigits = (dot < 0 ? s.size() : dot) - at;
    QString decimals = dot < 0 ? QString() : s.mid(dot + 1);
    while (decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    if (AScale >= 0 && decimals.size() > AScale) {
        AError = QStringLiteral("%1“%2”最多只能有%3位小数，请重新输入。").arg(AFieldName, ATyped).arg(AScale);
        return false;
    }
    if (APrecision > 0 && wholeDigits > APrecision - std::max(AScale, 0)) {
        const QString max = MaxText(APrecision, AScale);
        AError
            = QStringLiteral("%1“%2”超出范围，只能在-%3到%3之间，请重新输入。").arg(AFieldName, ATyped, max);
        return false;
    }
    return true;
}

bool TTypedNumber::ReadDecimal(
    const QString& AText, const QString& AFieldName, double& AValue, QString& AError)
{
    AValue = 0;
    AError.clear();
    const QString typed = AText.trimmed();
    if (typed.isEmpty())
        return true;
    double v = 0;
    if (!prim::TryStrToFloat(typed, v) || !std::isfinite(v)) {
        AError = NotANumberText(AFieldName, typed);
        return false;
    }
    AValue = v == 0 ? 0 : v; // no "-0"
    return true;
}

bool TTypedNumber::ReadInteger(const QString& AText, const QString& AFieldName, qint64 AMin, qint64 AMax,
    qint64& AValue, QString& AError)
{
    AValue = 0;
    AError.clear();
    const QString typed = AText.trimmed();
    const QString& s = typed;
    // An empty text stands for 0, so it is refused only where 0 lies outside the range.
    if (s.isEmpty() && (AMin > 0 || AMax < 0)) {
        AError = QStringLiteral("请输入%1。").arg(AFieldName);
        return false;
    }
    qint64 v = 0;
    if (!s.isEmpty()) {
        if (!d_typednum::IsWholeText(s)) {
            double any = 0;
            // The second reading only picks the message: "1.5" and "1e3" are numbers but not
            // whole, "abc" is no number.
            AError = prim::TryStrToFloat(s, any) && std::isfinite(any) ? NotWholeText(AFieldName, typed)
                                                                       : NotANumberText(AFieldName, typed);
            return false;
        }
        bool ok = false;
        v = s.toLongLong(&ok);
        // Only a sign and digits get this far, so a failure means the value exceeds 64 bits.
        if (!ok) {
            AError = OutOfRangeText(AFieldName, typed, double(AMin), double(AMax));
            return false;
        }
    }
    if (v < AMin || v > AMax) {
        AError = OutOfRangeText(AFieldName, typed, double(AMin), double(AMax));
        return false;
    }
    AValue = v;
    return true;
}

bool TTypedNumber::ReadInteger(
    const QString& AText, const QString& AFieldName, int AMin, int AMax, int& AValue, QString& AError)
{
    qint64 v = 0;
    // v is a qint64, which selects the wide overload, and the int bounds ensure that an accepted
    // value fits the cast below.
    const bool ok = ReadInteger(AText, AFieldName, qint64(AMin), qint64(AMax), v, AError);
    AValue = ok ? int(v) : 0;
    return ok;
}
