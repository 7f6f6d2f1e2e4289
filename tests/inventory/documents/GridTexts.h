/*
 * Reads a grid back as plain strings, so that a test compares what the grid displays. Titles are
 * found by walking the header, cell texts and footers by field name. An unknown field gives an
 * empty result, not an error.
 */
#pragma once
// What a list's grid shows: its visible titles, the texts of one column and
// a column's footer.

#include "data/widgets/DBGridEh.h"

#include <QHeaderView>
#include <QStringList>

namespace gridtexts {

inline QStringList Titles(TDBGridEh* AGrid)
{
    QStringList out;
    QHeaderView* h = AGrid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // The header is walked in visual order, so moved columns come out as displayed.
        const int s = h->logicalIndex(v);
        if (!AGrid->isColumnHidden(s))
            out << AGrid->model()->headerData(s, Qt::Horizontal).toString();
    }
    return out;
}

inline QStringList Column(TDBGridEh* AGrid, const QString& AFieldName)
{
    QStringList out;
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s);
            c && c->FieldName().compare(AFieldName, Qt::CaseInsensitive) == 0) {
            for (int r = 0; r < AGrid->model()->rowCount(); ++r)
                out << AGrid->model()->index(r, s).data().toString();
            // Only the first column of that field is read.
            break;
        }
    return out;
}

inline QString Footer(TDBGridEh* AGrid, const QString& AFieldName)
{
    const TColumnEh* c = AGrid->FieldColumn(AFieldName);
    return c ? c->Footer.DisplayText() : QString();
}

} // namespace gridtexts
