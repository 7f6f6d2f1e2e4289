/*
 * Keeps a QTableWidget usable by column-first coordinates, with cell items made only when
 * something is first written. Writes of texts and objects go through EnsureItem, which refuses
 * cells outside the grid and colours a new item by the current title rows and header columns;
 * reads create nothing. Changing either fixed count recolours the items that exist by then.
 */
#include "utils/widgets/AdvStringGrid.h"

#include "utils/system/ItemDataRoles.h"

#include <QHeaderView>

TAdvStringGrid::TAdvStringGrid(QWidget* AParent)
    : QTableWidget(5, 5, AParent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
}

void TAdvStringGrid::SetRowCount(int AValue)
{
    setRowCount(qMax(0, AValue));
}

void TAdvStringGrid::SetColCount(int AValue)
{
    setColumnCount(qMax(0, AValue));
}

void TAdvStringGrid::SetFixedRows(int AValue)
{
    m_fixedRows = qMax(0, AValue);
    RestyleAll();
}

void TAdvStringGrid::SetFixedCols(int AValue)
{
    m_fixedCols = qMax(0, AValue);
    RestyleAll();
}

QString TAdvStringGrid::GetCellEx(int ACol, int ARow) const
{
    const QTableWidgetItem* it = item(ARow, ACol);
    return it ? it->text() : QString();
}

void TAdvStringGrid::SetCellEx(int ACol, int ARow, const QString& AValue)
{
    if (QTableWidgetItem* it = EnsureItem(ACol, ARow))
        it->setText(AValue);
}

TObject* TAdvStringGrid::GetObjectEx(int ACol, int ARow) const
{
    const QTableWidgetItem* it = item(ARow, ACol);
    // An item without an object yields an invalid variant, which converts to 0 and so to nullptr.
    return it ? reinterpret_cast<TObject*>(it->data(ItemDataRole::Data).value<quintptr>()) : nullptr;
}

void TAdvStringGrid::SetObjectEx(int ACol, int ARow, TObject* AObject)
{
    // The pointer is stored as a plain number, so the grid can't notice its deletion; the object
    // must outlive its use here.
    if (QTableWidgetItem* it = EnsureItem(ACol, ARow))
        it->setData(ItemDataRole::Data, QVariant::fromValue(reinterpret_cast<quintptr>(AObject)));
}

void TAdvStringGrid::SetRowEx(int ARow, const QStringList& ATexts)
{
    for (int c = 0; c < ATexts.size(); ++c)
        SetCellEx(c, ARow, ATexts.at(c));
}

void TAdvStringGrid::AddRow()
{
    insertRow(rowCount());
}

void TAdvStringGrid::RemoveRowsEx(int ARow, int ACount)
{
    if (ARow < 0 || ARow >= rowCount() || ACount <= 0)
        return;
    // With 5 rows, ARow 3 and ACount 10, n is 2.
    const int n = qMin(ACount, rowCount() - ARow);
    // The rows below move up after each removal, so the same index is removed n times.
    for (int i = 0; i < n; ++i)
        removeRow(ARow);
}

void TAdvStringGrid::SetRow(int ARow)
{
    if (ARow < 0 || ARow >= rowCount())
        return;
    // Keeps the current column; without one it takes the first data column, or the last column if
    // all are headers.
    const int col = currentColumn() >= 0 ? currentColumn() : qMin(m_fixedCols, qMax(0, columnCount() - 1));
    setCurrentCell(ARow, col);
}

QTableWidgetItem* TAdvStringGrid::EnsureItem(int ACol, int ARow)
{
    if (ACol < 0 || ACol >= columnCount() || ARow < 0 || ARow >= rowCount())
        return nullptr;
    QTableWidgetItem* it = item(ARow, ACol);
    if (!it) {
        it = new QTableWidgetItem;
        // Styled before it joins the table, so the colouring itself raises no change signal.
        StyleItem(it, ACol, ARow);
        setItem(ARow, ACol, it);
    }
    return it;
}

void TAdvStringGrid::StyleItem(QTableWidgetItem* AItem, int ACol, int ARow) const
{
    const bool fixed = ARow < m_fixedRows || ACol < m_fixedCols;
    // An invalid variant clears the role, giving a former title cell its normal background back.
    AItem->setData(Qt::BackgroundRole, fixed ? QVariant(palette().button()) : QVariant());
}

void TAdvStringGrid::RestyleAll()
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (QTableWidgetItem* it = item(r, c))
                StyleItem(it, c, r);
}
