#pragma once
// The longest shop: every text a user types is as long as its field allows
// and holds what a stored line, a values text or a query could misread:
// the codes of a template line ("#10", "#13", "#61", "#91", "#93" as a
// building and room number writes them, "5#101室"), brackets, "=", both
// quotes, and line breaks where the field holds lines. Each field starts
// with a mark of its own, so a text that lands in another field shows.

#include <QRegularExpression>
#include <QString>

namespace longestshop {

// The address a reprint must keep: the building and room after "#".
inline QString RoomAddress()
{
    return QStringLiteral("幸福路5#101室");
}

// A text of exactly AWidth characters starting with AMark; with ALines, a
// line break every 16 characters (never first or last, which trimming
// would take).
inline QString Text(const QString& AMark, int AWidth, bool ALines = false)
{
    static const QString body = QStringLiteral("5#101室[甲=乙]\"引'号\"#13#61#91#93");
    QString r = AMark;
    while (r.size() < AWidth) {
        if (ALines && r.size() % 16 == 15 && r.size() + 1 < AWidth)
            r += QLatin1Char('\n');
        else
            r += body.at((r.size() - AMark.size()) % body.size());
    }
    return r.left(AWidth);
}

// A text as a printed page gives it back: without blanks and line breaks
// (a block wraps a long line where it likes).
inline QString Squeezed(QString AText)
{
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    return AText.remove(blanks);
}

} // namespace longestshop
