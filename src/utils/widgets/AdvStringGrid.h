#pragma once
// The string grid of the screens: a QTableWidget addressed the classic way,
// column first, 0-based, every row a real table row. The first FixedRows rows
// are title rows (row 0 holds the column titles) and the first FixedCols
// columns are row headers; they are drawn in the button colour and scroll
// with the data (there are no frozen panes). With the floating footer
// visible, the last row is the footer. Each cell can carry an object (not owned): a data row's
// record in column 0, a column's data field in its title cell.
// Qt's own headers are hidden; the grid is read-only unless edit triggers are set.

#include "utils/text/KestObject.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

// What a title cell carries to tell which data field its column shows.
class TGridColumnField : public TObject {
public:
    virtual QString FieldName() const = 0;
};

class TAdvStringGrid : public QTableWidget {
    Q_OBJECT
public:
    // 5 x 5 cells with one title row and one header column, like a new grid on a form.
    explicit TAdvStringGrid(QWidget* AParent = nullptr);

    int RowCount() const { return rowCount(); }
    void SetRowCount(int AValue);
    int ColCount() const { return columnCount(); }
    void SetColCount(int AValue);
    int FixedRows() const { return m_fixedRows; }
    void SetFixedRows(int AValue);
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int AValue);
    bool FloatingFooterVisible() const { return m_footerVisible; }
    void SetFloatingFooterVisible(bool AValue) { m_footerVisible = AValue; }

    // Cells outside the grid read as "" / nullptr and ignore writes.
    QString GetCellEx(int ACol, int ARow) const;
    void SetCellEx(int ACol, int ARow, const QString& AValue);
    TObject* GetObjectEx(int ACol, int ARow) const;
    void SetObjectEx(int ACol, int ARow, TObject* AObject);
    // Texts of columns 0, 1, ... of the row; columns beyond the texts keep theirs.
    void SetRowEx(int ARow, const QStringList& ATexts);
    // One more row at the end.
    void AddRow();
    // Removes up to ACount rows from ARow on.
    void RemoveRowsEx(int ARow, int ACount);

    // The current row; -1 when none.
    int Row() const { return currentRow(); }
    void SetRow(int ARow);

private:
    QTableWidgetItem* EnsureItem(int ACol, int ARow);
    void StyleItem(QTableWidgetItem* AItem, int ACol, int ARow) const;
    void RestyleAll();

    int m_fixedRows = 1;
    int m_fixedCols = 1;
    bool m_footerVisible = false;
};
