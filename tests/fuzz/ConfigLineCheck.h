#pragma once
// What must hold for any stored template line ("[name=value]" items with
// "#13 #10 #91 #93 #61" escapes): it parses, reads in every type, and a line
// written back reads back as itself. Shared by the fuzz target and the test
// that replays its corpus.

#include "bill/model/ConfigLine.h"

#include <QString>

// What went wrong with AText; empty when nothing did.
inline QString CheckConfigLineText(const QString& AText)
{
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
