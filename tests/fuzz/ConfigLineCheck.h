#pragma once
// What must hold for any stored template line ("[name=value]" items with
// "#13 #10 #91 #93 #61" escapes and "#=" for a "#" before such a code): it
// parses, reads in every type, a line written back reads back as itself,
// the text typed as a value reads back as typed, and as a stored value the
// older writer could have made (no plain "=" in it) it reads as that
// writer's reader read it. Shared by the fuzz target and the test that replays its corpus.

#include "bill/model/ConfigLine.h"

#include <QString>

// How the older reader unescaped a value: one replacement after another.
inline QString OlderUnescapedValue(QString AValue)
{
    AValue.replace(QStringLiteral("#13"), QString(QChar(13)));
    AValue.replace(QStringLiteral("#10"), QString(QChar(10)));
    AValue.replace(QStringLiteral("#91"), QStringLiteral("["));
    AValue.replace(QStringLiteral("#93"), QStringLiteral("]"));
    AValue.replace(QStringLiteral("#61"), QStringLiteral("="));
    return AValue;
}

// What went wrong with AText; empty when nothing did.
inline QString CheckConfigLineText(const QString& AText)
{
    // The text as one stored value, and as any text a user could type.
    if (!AText.contains(QLatin1Char('=')) && TConfigLine::UnescapeValue(AText) != OlderUnescapedValue(AText))
        return QStringLiteral("a value stored before reads as another: ") + AText;
    TConfigLine typed;
    typed.WriteString(QStringLiteral("Text"), AText);
    if (!AText.isEmpty()
        && TConfigLine(typed.LineString()).ReadString(QStringLiteral("Text"), QString()) != AText)
        return QStringLiteral("a typed text reads back as another: ") + AText;

    TConfigLine line(AText);
    for (const char* name : {"Name", "Left", "Top", "FontName", "Text", "Date", "Visible", ""}) {
        const QString n = QString::fromLatin1(name);
        line.ReadString(n, QString());
        line.ReadInteger(n, 0);
        line.ReadFloat(n, 0);
        line.ReadDateTime(n, 0);
        line.ReadBool(n, false);
    }
    const QString written = line.LineString();
    const TConfigLine again(written);
    if (again.LineString() != written)
        return QStringLiteral("a line written back reads back as another: ") + written;
    return QString();
}
