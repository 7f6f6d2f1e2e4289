#include "bill/model/ConfigLine.h"

#include "utils/text/TextPrimitives.h"

#include <cmath>

QString TConfigLine::EscapeValue(const QString& S)
{
    QString r = S;
    r.replace(QChar(13), QStringLiteral("#13"));
    r.replace(QChar(10), QStringLiteral("#10"));
    r.replace(QLatin1Char('['), QStringLiteral("#91"));
    r.replace(QLatin1Char(']'), QStringLiteral("#93"));
    r.replace(QLatin1Char('='), QStringLiteral("#61"));
    return r;
}

QString TConfigLine::UnescapeValue(const QString& S)
{
    QString r = S;
    r.replace(QStringLiteral("#13"), QString(QChar(13)));
    r.replace(QStringLiteral("#10"), QString(QChar(10)));
    r.replace(QStringLiteral("#91"), QStringLiteral("["));
    r.replace(QStringLiteral("#93"), QStringLiteral("]"));
    r.replace(QStringLiteral("#61"), QStringLiteral("="));
    return r;
}

QString TConfigLine::FloatToText(double AValue)
{
    if (!std::isfinite(AValue))
        return QStringLiteral("0");
    if (AValue == 0)
        return QStringLiteral("0");
    QString r = QString::number(AValue, 'g', 15);
    const int e = r.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // 1e+20 -> 1E20, 5e-05 -> 5E-5: the exponent as the stored lines have it.
        QString mant = r.left(e);
        QString exp = r.mid(e + 1);
        bool neg = exp.startsWith(QLatin1Char('-'));
        if (exp.startsWith(QLatin1Char('+')) || neg)
            exp.remove(0, 1);
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        r = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    return r;
}

bool TConfigLine::TryTextToFloat(const QString& AText, double& AValue)
{
    return prim::TryStrToFloat(AText, AValue);
}

int TConfigLine::IndexOf(const QString& AName) const
{
    for (int i = 0; i < FValueList.size(); ++i)
        if (FValueList[i].Name.compare(AName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TConfigLine::LineString() const
{
    QString r;
    for (const TEntry& e : FValueList)
        r += QLatin1Char('[') + e.Name + QLatin1Char('=') + EscapeValue(e.Value) + QLatin1Char(']');
    return r;
}

void TConfigLine::SetLineString(const QString& AText)
{
    FValueList.clear();
    int start = -1;
    for (int i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c == QLatin1Char('[')) {
            start = i + 1; // a second "[" starts the item anew
        } else if (c == QLatin1Char(']') && start >= 0) {
            const QString item = AText.mid(start, i - start);
            start = -1;
            const int eq = item.indexOf(QLatin1Char('='));
            if (eq <= 0)
                continue;
            WriteString(item.left(eq), UnescapeValue(item.mid(eq + 1)));
        }
    }
}

QString TConfigLine::ReadString(const QString& AName, const QString& ADefault) const
{
    const int i = IndexOf(AName);
    return i < 0 ? ADefault : FValueList[i].Value;
}

int TConfigLine::ReadInteger(const QString& AName, int ADefault) const
{
    const int i = IndexOf(AName);
    if (i < 0)
        return ADefault;
    int v = 0;
    return prim::TryStrToInt(FValueList[i].Value, v) ? v : ADefault;
}

double TConfigLine::ReadFloat(const QString& AName, double ADefault) const
{
    const int i = IndexOf(AName);
    if (i < 0)
        return ADefault;
    double v = 0;
    return TryTextToFloat(FValueList[i].Value, v) ? v : ADefault;
}

TDateTime TConfigLine::ReadDateTime(const QString& AName, TDateTime ADefault) const
{
    return ReadFloat(AName, ADefault);
}

bool TConfigLine::ReadBool(const QString& AName, bool ADefault) const
{
    const int i = IndexOf(AName);
    if (i < 0)
        return ADefault;
    if (FValueList[i].Value == QLatin1String("1"))
        return true;
    if (FValueList[i].Value == QLatin1String("0"))
        return false;
    return ADefault;
}

void TConfigLine::WriteString(const QString& AName, const QString& AValue)
{
    const int i = IndexOf(AName);
    if (AValue.isEmpty()) {
        if (i >= 0)
            FValueList.remove(i);
        return;
    }
    if (i >= 0)
        FValueList[i].Value = AValue;
    else
        FValueList.append({AName, AValue});
}

void TConfigLine::WriteInteger(const QString& AName, int AValue)
{
    WriteString(AName, QString::number(AValue));
}

void TConfigLine::WriteFloat(const QString& AName, double AValue)
{
    WriteString(AName, FloatToText(AValue));
}

void TConfigLine::WriteDateTimeAsFloat(const QString& AName, TDateTime AValue)
{
    WriteFloat(AName, AValue);
}

void TConfigLine::WriteBool(const QString& AName, bool AValue)
{
    WriteString(AName, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void TConfigLine::WriteString_NoStore(
    const QString& AName, const QString& AValue, const QString& ANoStoreValue)
{
    if (AValue != ANoStoreValue)
        WriteString(AName, AValue);
}

void TConfigLine::WriteInteger_NoStore(const QString& AName, int AValue, int ANoStoreValue)
{
    if (AValue != ANoStoreValue)
        WriteInteger(AName, AValue);
}

void TConfigLine::WriteFloat_NoStore(const QString& AName, double AValue, double ANoStoreValue)
{
    // NaN compares unequal, so it counts as different, as stated.
    if (!(AValue == ANoStoreValue))
        WriteFloat(AName, AValue);
}

void TConfigLine::WriteDateTimeAsFloat_NoStore(
    const QString& AName, TDateTime AValue, TDateTime ANoStoreValue)
{
    WriteFloat_NoStore(AName, AValue, ANoStoreValue);
}

void TConfigLine::WriteBool_NoStore(const QString& AName, bool AValue, bool ANoStoreValue)
{
    if (AValue != ANoStoreValue)
        WriteBool(AName, AValue);
}
