#pragma once
// An exported list read back beside the grid it came from: the grid's shown
// titles and cell texts in the order the user sees them, and a csv file's
// lines split into cells, so a test compares them column by column.

#include "data/widgets/DBGridEh.h"

#include <QFile>
#include <QHeaderView>
#include <QList>
#include <QStringList>

namespace exportedtable {

// The titles line, then one line per row: the visible columns in their
// visual order, each cell as the grid draws its text.
inline QList<QStringList> Shown(TDBGridEh* AGrid)
{
    QList<QStringList> out;
    QHeaderView* h = AGrid->horizontalHeader();
    QList<int> sections;
    for (int v = 0; v < h->count(); ++v)
        if (const int s = h->logicalIndex(v); !AGrid->isColumnHidden(s))
            sections << s;
    QStringList titles;
    for (int s : sections)
        titles << AGrid->model()->headerData(s, Qt::Horizontal).toString();
    out << titles;
    for (int r = 0; r < AGrid->model()->rowCount(); ++r) {
        QStringList row;
        for (int s : sections)
            row << AGrid->model()->index(r, s).data().toString();
        out << row;
    }
    return out;
}

// A csv file's lines (a leading byte-order mark dropped), quoted cells
// unquoted; an empty list when it cannot be read.
inline QList<QStringList> ReadCsv(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            line << cell;
            cell.clear();
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\n') {
            line << cell;
            cell.clear();
            lines << line;
            line.clear();
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !line.isEmpty())
        lines << (line << cell);
    return lines;
}

} // namespace exportedtable
