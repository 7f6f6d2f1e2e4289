/*
 * Works out where the data rows of a string grid lie and builds counting, clearing and lookup on
 * those bounds. Nothing is cached: each call reads the grid's row count, fixed counts and footer
 * flag afresh, so results hold only until the grid changes. Row and column objects share one
 * bounds-checked path, a row's object being kept in column 0 and a column's in row 0.
 */
#include "utils/widgets/AdvStringGridHelper.h"

#include "utils/text/xString.h"

namespace TAdvStringGridHelper {

int GetLastRow(const TAdvStringGrid& AGrid)
{
    return AGrid.RowCount() - 1;
}

int GetFixedRows(const TAdvStringGrid& AGrid)
{
    return AGrid.FixedRows();
}

int GetFirstDataRow(const TAdvStringGrid& AGrid)
{
    return AGrid.FixedRows();
}

int GetLastDataRow(const TAdvStringGrid& AGrid)
{
    // Counted from the end, so any number of title rows works.
    return AGrid.RowCount() - 1 - (AGrid.FloatingFooterVisible() ? 1 : 0);
}

int GetDataRowCount(const TAdvStringGrid& AGrid)
{
    // Both ends are included: 5 rows with one title row and a footer give 3 - 1 + 1 = 3. The
    // result can be zero or negative when titles and footer use up the rows.
    return GetLastDataRow(AGrid) - GetFirstDataRow(AGrid) + 1;
}

void FillRowNumbers(TAdvStringGrid& AGrid, int ACol)
{
    if (AGrid.FixedCols() <= 0)
        return;
    for (int row = AGrid.FixedRows(); row < AGrid.RowCount(); ++row)
        AGrid.SetCellEx(ACol, row, QString::number(row - AGrid.FixedRows() + 1));
}

void ClearRows_KeepOne(TAdvStringGrid& AGrid)
{
    const int n = GetDataRowCount(AGrid) - 1;
    // With 6 rows, one title row and a footer, n is 3: rows 2 to 4 go, while data row 1 and footer
    // row 5 stay.
    if (n > 0)
        AGrid.RemoveRowsEx(AGrid.FixedRows() + 1, n);
}

double GetCellFloat(const TAdvStringGrid& AGrid, int ACol, int ARow)
{
    return TxString::StrToFloatDef(AGrid.GetCellEx(ACol, ARow), 0);
}

bool IsValidCol(const TAdvStringGrid& AGrid, int ACol)
{
    return ACol >= 0 && ACol < AGrid.ColCount();
}

bool IsValidRow(const TAdvStringGrid& AGrid, int ARow)
{
    return ARow >= 0 && ARow < AGrid.RowCount();
}

bool IsValidCell(const TAdvStringGrid& AGrid, int ACol, int ARow)
{
    return IsValidCol(AGrid, ACol) && IsValidRow(AGrid, ARow);
}

TObject* GetObject(const TAdvStringGrid& AGrid, int ACol, int ARow)
{
    return IsValidCell(AGrid, ACol, ARow) ? AGrid.GetObjectEx(ACol, ARow) : nullptr;
}

void SetObject(TAdvStringGrid& AGrid, int ACol, int ARow, TObject* AObject)
{
    if (IsValidCell(AGrid, ACol, ARow))
        AGrid.SetObjectEx(ACol, ARow, AObject);
}

TObject* GetRowObject(const TAdvStringGrid& AGrid, int ARow)
{
    return GetObject(AGrid, 0, ARow);
}

void SetRowObject(TAdvStringGrid& AGrid, int ARow, TObject* AObject)
{
    SetObject(AGrid, 0, ARow, AObject);
}

TObject* GetColObject(const TAdvStringGrid& AGrid, int ACol)
{
    return GetObject(AGrid, ACol, 0);
}

bool IsColInList(const TAdvStringGrid& AGrid, int ACol, const QString& AList)
{
    const QChar bar(u'|');
    QString list = AList;
    list.replace(QLatin1Char(','), bar).replace(QLatin1Char('/'), bar);
    // Bars around the list and around the searched part make only whole parts match: "1,12/Name"
    // becomes "|1|12|Name|", where column 2 is not found inside 12.
    list = bar + list + bar;
    if (TxString::PosNoCase(bar + QString::number(ACol) + bar, list) > 0)
        return true;
    // An untitled column would otherwise match every empty part of the list.
    const QString title = AGrid.GetCellEx(ACol, 0);
    return !title.isEmpty() && TxString::PosNoCase(bar + title + bar, list) > 0;
}

bool IsColFieldInList(const TAdvStringGrid& AGrid, int ACol, const QString& AList)
{
    // The cast gives null for a missing object as well as for one of another class, so such a
    // column is in no list.
    const auto* field = dynamic_cast<const TGridColumnField*>(GetColObject(AGrid, ACol));
    return field && TxString::FindPart1(field->FieldName(), AList, QStringLiteral(","));
}

void GoLastRow(TAdvStringGrid& AGrid)
{
    AGrid.SetRow(AGrid.RowCount() - 1);
}

} // namespace TAdvStringGridHelper

void TNoFlashRow::UpdateToRow()
{
    // The first collected text goes to column 0. The texts are kept afterwards, so a second call
    // writes them again along with any added since.
    if (FGrid)
        FGrid->SetRowEx(FRow, FStrings);
}
