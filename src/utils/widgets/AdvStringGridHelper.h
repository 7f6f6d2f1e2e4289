#pragma once
// What the screens do with a string grid: data-row bounds and counts, row
// numbers, per-row and per-column objects, column lists; and TNoFlashRow,
// which collects one row's texts and writes them back in one pass.
// Rows and columns are 0-based; data rows lie between the title rows and,
// when it is visible, the footer row.

#include "utils/widgets/AdvStringGrid.h"

#include <QString>
#include <QStringList>

namespace TAdvStringGridHelper {

int GetLastRow(const TAdvStringGrid& AGrid); // RowCount - 1
int GetFixedRows(const TAdvStringGrid& AGrid);
int GetFirstDataRow(const TAdvStringGrid& AGrid); // FixedRows
// The last row before the footer (RowCount - 1 without one).
int GetLastDataRow(const TAdvStringGrid& AGrid);
int GetDataRowCount(const TAdvStringGrid& AGrid);
// Numbers 1, 2, ... in column ACol from the first data row on; only in grids with header columns.
void FillRowNumbers(TAdvStringGrid& AGrid, int ACol);
// Removes every data row but the first.
void ClearRows_KeepOne(TAdvStringGrid& AGrid);
// The cell as a number; 0 when it is none.
double GetCellFloat(const TAdvStringGrid& AGrid, int ACol, int ARow);

bool IsValidCol(const TAdvStringGrid& AGrid, int ACol);
bool IsValidRow(const TAdvStringGrid& AGrid, int ARow);
bool IsValidCell(const TAdvStringGrid& AGrid, int ACol, int ARow);

// Outside the grid: nullptr, and writes change nothing.
TObject* GetObject(const TAdvStringGrid& AGrid, int ACol, int ARow);
void SetObject(TAdvStringGrid& AGrid, int ACol, int ARow, TObject* AObject);
TObject* GetRowObject(const TAdvStringGrid& AGrid, int ARow); // the record in column 0
void SetRowObject(TAdvStringGrid& AGrid, int ARow, TObject* AObject);
TObject* GetColObject(const TAdvStringGrid& AGrid, int ACol); // the object of the title cell

// AList holds column numbers and title texts separated by "|", "," or "/";
// ASCII case is ignored.
bool IsColInList(const TAdvStringGrid& AGrid, int ACol, const QString& AList);
// The field name of the column's TGridColumnField is one of the comma-separated parts of AList.
bool IsColFieldInList(const TAdvStringGrid& AGrid, int ACol, const QString& AList);

// Makes the last row the current one.
void GoLastRow(TAdvStringGrid& AGrid);

} // namespace TAdvStringGridHelper

class TNoFlashRow {
public:
    TNoFlashRow(TAdvStringGrid* AGrid, int ARow)
        : FGrid(AGrid)
        , FRow(ARow)
    {
    }

    // The next column's text.
    void SetNewText(const QString& AValue) { FStrings.append(AValue); }
    // Writes every collected text into its column of the row; cells outside the grid are skipped.
    void UpdateToRow();

    TAdvStringGrid* FGrid;
    int FRow;
    QStringList FStrings;
};
