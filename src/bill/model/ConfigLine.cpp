#include "bill/model/ConfigLine.h"

#include "utils/text/TextPrimitives.h"

#include <cmath>

namespace configline_detail {

// The escaped characters and their codes.
constexpr struct {
    char16_t Char;
    char16_t Code[2];
} Escapes[] = {
    {13, {u'1', u'3'}}, {10, {u'1', u'0'}}, {u'[', {u'9', u'1'}}, {u']', {u'9', u'3'}}, {u'=', {u'6', u'1'}}};

// The character whose code starts at AText[AAt], or 0.
char16_t CodeAt(const QString& AText, qsizetype AAt)
{
    if (AAt + 1 >= AText.size())
        return 0;
    for (const auto& e : Escapes)
        if (AText.at(AAt) == QChar(e.Code[0]) && AText.at(AAt + 1) == QChar(e.Code[1]))
            return e.Char;
    return 0;
}

} // namespace configline_detail

// A "#" that the text's next characters would turn into a code ("5#101室")
// is written "#="; every other "#" stays as it is. A value never held a
// plain "=" before (it was always "#61"), so every stored line reads as it
// did, and any text reads back as it was written.
QString TConfigLine::EscapeValue(const QString& S)
{
    namespace d = configline_detail;
    QString r;
    r.reserve(S.size() + 8);
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        bool escaped = false;
        for (const auto& e : d::Escapes) {
            if (c == QChar(e.Char)) {
                r += QLatin1Char('#');
                r += QChar(e.Code[0]);
                r += QChar(e.Code[1]);
                escaped = true;
                break;
            }
        }
        if (escaped)
            continue;
        r += c;
        if (c == QLatin1Char('#') && d::CodeAt(S, i + 1))
            r += QLatin1Char('=');
    }
    return r;
}

// One pass from the left: "#=" is "#", a code its character, anything else
// itself.
QString TConfigLine::UnescapeValue(const QString& S)
{
    namespace d = configline_detail;
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S.at(i);
        if (c == QLatin1Char('#') && i + 1 < S.size()) {
            if (S.at(i + 1) == QLatin1Char('=')) {
                r += c;
                ++i;
                continue;
            }
            if (const char16_t code = d::CodeAt(S, i + 1)) {
                r += QChar(code);
                i += 2;
                continue;
            }
        }
        r += c;
    }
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
