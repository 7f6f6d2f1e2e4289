#include "utils/system/xStrings.h"

#include "utils/text/TextPrimitives.h"

#include <QStringList>

namespace xstrings_detail {

// Lines as a string list reads them: CR LF, CR and LF each end a line, and a
// break at the very end adds no empty line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

} // namespace xstrings_detail

QString TxStrings::GetLine0(const QString& AStringsText)
{
    const QStringList lines = xstrings_detail::SplitLines(AStringsText);
    return lines.isEmpty() ? QString() : lines.first();
}

int TxStrings::GetLinesCount(const QString& AStringsText)
{
    if (AStringsText.isEmpty() || AStringsText == QLatin1String("\r\n"))
        return 0;
    return static_cast<int>(xstrings_detail::SplitLines(AStringsText).size());
}

QString TxStrings::GetValueAsString(const QString& AText, const QString& AName)
{
    const QStringList lines = xstrings_detail::SplitLines(AText);
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && prim::SameTextAscii(line.left(eq), AName))
            return line.mid(eq + 1);
    }
    return QString();
}
