/*
 * Serves a view directly from the owner's rows through a borrowed pointer, adding m_firstRow to
 * every view row; only the headers are held by value.
 */
#include "utils/widgets/TextRowsModel.h"

void TTextRowsModel::SetRows(const QList<QStringList>* ARows, int AFirstRow, const QStringList& AHeaders)
{
    // The reset makes attached views drop indexes and counts that belonged to the previous rows.
    beginResetModel();
    m_rows = ARows;
    m_firstRow = AFirstRow;
    m_headers = AHeaders;
    endResetModel();
}

int TTextRowsModel::rowCount(const QModelIndex& AParent) const
{
    if (AParent.isValid() || !m_rows)
        return 0;
    // A first row past the end gives 0: 3 rows shown from row 5 on would otherwise count -2.
    return int(std::max<qsizetype>(0, m_rows->size() - m_firstRow));
}

int TTextRowsModel::columnCount(const QModelIndex& AParent) const
{
    return AParent.isValid() || !m_rows ? 0 : int(m_headers.size());
}

QVariant TTextRowsModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (ARole == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (ARole != Qt::DisplayRole || !AIndex.isValid() || !m_rows)
        return QVariant();
    const QStringList& row = m_rows->at(AIndex.row() + m_firstRow);
    // A row may be shorter than the headers; its missing cells read as empty text.
    return AIndex.column() < row.size() ? row.at(AIndex.column()) : QString();
}

QVariant TTextRowsModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole && ASection >= 0
        && ASection < m_headers.size())
        return m_headers.at(ASection);
    if (AOrientation == Qt::Horizontal && ARole == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QAbstractTableModel::headerData(ASection, AOrientation, ARole);
}
