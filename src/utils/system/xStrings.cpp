/*
 * Answers each question by splitting the whole text into lines again; nothing is kept between
 * calls.
 */
#include "utils/system/xStrings.h"

#include "utils/text/TextPrimitives.h"

#include <QStringList>

QString TxStrings::GetLine0(const QString& AStringsText)
{
    const QStringList lines = prim::SplitLines(AStringsText);
    return lines.isEmpty() ? QString() : lines.first();
}

int TxStrings::GetLinesCount(const QString& AStringsText)
{
    if (AStringsText.isEmpty() || AStringsText == QLatin1String("\r\n"))
        return 0;
    return static_cast<int>(prim::SplitLines(AStringsText).size());
}

QString TxStrings::GetValueAsString(const QString& AText, const QString& AName)
{
    const QStringList lines = prim::SplitLines(AText);
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Only the first "=" divides the line, so "a=b=c" gives "b=c" for "a". A missing name and
        // an empty value both give "".
        if (eq >= 0 && prim::SameTextAscii(line.left(eq), AName))
            return line.mid(eq + 1);
    }
    return QString();
}
