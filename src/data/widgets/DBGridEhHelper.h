#pragma once
// What list frames and editing screens ask of a data grid: columns by
// field name (trimmed, any case), layout texts ("Name=80,Qty=60" widths in
// pixels divided by the screen's scale), footer sums, filter texts, the
// "is there anything to act on" tests with their hint, and the export of
// all rows to a file the user picks.

#include "data/widgets/DBGridEh.h"

#include <QPoint>
#include <QString>

class TFbQuery;

namespace TDBGridEhHelper {

// --- state and position ---
TDataSet* GetDataSet(const TDBGridEh* AGrid);
QString GetFilterText(const TDBGridEh* AGrid);
bool IsDataSetNotReady(TDBGridEh* AGrid);
bool IsEmptyWithHint(TDBGridEh* AGrid);
bool IsMouseInDataArea(const TDBGridEh* AGrid);
bool IsMouseOnField(const TDBGridEh* AGrid, const QString& AFieldName);
// The field shown at a point of the grid's client area; "" when none.
QString FieldNameAtClientX(const TDBGridEh* AGrid, int AClientX);
bool IsColumnVisible(const TDBGridEh* AGrid, const QString& AFieldName);
TColumnEh* GetSortMarkedColumn(const TDBGridEh* AGrid);
QPoint GetCurrentCellPopupPoint(const TDBGridEh* AGrid);

// --- columns by name ---
TColumnEh* FindColumnByFieldName(const TDBGridEh* AGrid, const QString& AFieldName);
void ShowColumnAtEnd(TDBGridEh* AGrid, const QString& AFieldName);
void SetColumnVisible(TDBGridEh* AGrid, const QString& AFieldName, bool AVisible);
// Names split at ",", "/", "\" or "|".
void SetColumnsVisible(TDBGridEh* AGrid, const QString& AFieldNames, bool AVisible);
// Names split at "," or "|".
void SetColumnsFontColor(TDBGridEh* AGrid, const QString& AFieldNames, const QColor& AColor);
void SetColumnsEditable(TDBGridEh* AGrid, const QString& AFieldNames, bool AEditable);
void SetColumnTitleCaption(TDBGridEh* AGrid, const QString& AFieldName, const QString& ACaption);
void SetColumnTitleFontColor(TDBGridEh* AGrid, const QString& AFieldName, const QColor& AColor);
void SetColumnTitleButton(TDBGridEh* AGrid, const QString& AFieldName, bool AValue);
void SetColumnHideDuplicates(TDBGridEh* AGrid, const QString& AFieldName, bool AValue);
void SetColumnImageList(TDBGridEh* AGrid, const QString& AFieldName, TImageList* AImageList);
// Item i of the comma-separated names goes to position i.
void SetColumnOrder(TDBGridEh* AGrid, const QString& AFieldNames);

// --- all columns ---
void HideAllColumns(TDBGridEh* AGrid);
void SetAllWordWrap(TDBGridEh* AGrid, bool AValue);
void SetAllEndEllipsis(TDBGridEh* AGrid);
void SetAllLayout(TDBGridEh* AGrid, Qt::Alignment ALayout);
void SetAllLayoutCenter(TDBGridEh* AGrid);
void CenterAllTitles(TDBGridEh* AGrid);
void ResetColumnFontColors(TDBGridEh* AGrid);
void ResetTitleFontColors(TDBGridEh* AGrid);
void SetAllColumnsEditable(TDBGridEh* AGrid, bool AEditable);
void HideIndicator(TDBGridEh* AGrid);
void SetAlwaysShowSelection(TDBGridEh* AGrid, bool AValue);
void SetRowSelect(TDBGridEh* AGrid, bool AValue);
bool ApplyFieldsDisplay(TDBGridEh* AGrid);
void RebuildColumns(TDBGridEh* AGrid);

// --- layout texts ---
QString GetVisibleFieldNames(const TDBGridEh* AGrid);
QString GetChangedVisibleFieldNames(const TDBGridEh* AGrid, const QString& AOldText);
QString GetColumnWidthsText(const TDBGridEh* AGrid);
QString GetColumnWidthsText(const TDBGridEh* AGrid, double AScale);
// A scale of 0 counts as 1 here too (the width would divide by it).
QString GetChangedColumnWidthsText(const TDBGridEh* AGrid, const QString& AOldText, double AScale);
void SetColumnWidthsText(TDBGridEh* AGrid, const QString& AText, double AScale);
void SetColumnWidthsText_Checked(
    TDBGridEh* AGrid, const QString& AText, const QString& ARefText, double AScale);

// --- footer sums and filter ---
TColumnFooterEh* SetFooterSum(TDBGridEh* AGrid, const QString& AFieldName, const QString& ADisplayFormat);
TColumnFooterEh* SetFooterSum_Money(
    TDBGridEh* AGrid, const QString& AFieldName, const QString& ADisplayFormat = QStringLiteral("0.00"));
TColumnFooterEh* SetFooterSum_Number(
    TDBGridEh* AGrid, const QString& AFieldName, const QString& ADisplayFormat);
TColumnFooterEh* SetFooterSumOfField_Number(
    TDBGridEh* AGrid, const QString& AFieldName, const QString& ASumFieldName, const QString& ADisplayFormat);
// An empty text switches filtering off. A text that does not parse is shown
// to the user and leaves the filter as it was (false).
bool SetFilterText(TDBGridEh* AGrid, const QString& AText);

// --- export ---
void ExportWithTimeStampName(TDBGridEh* AGrid, const QString& ATitle, QString& AFilePath);
void ExportToFile(TDBGridEh* AGrid, const QString& AFileName, QString& AFilePath);
// The file dialog's entries, and the format index (1..5) a name's extension picks (0: none).
QString ExportFilter();
int ExportFormatOfFileName(const QString& AFileName);

} // namespace TDBGridEhHelper

namespace TColumnEhHelper {

void ClearSortMarker(TColumnEh* AColumn);
// The grid's dataset when it is a database query; nullptr otherwise.
TFbQuery* GetFDQuery(const TColumnEh* AColumn);
void CopyButtonSettings(TColumnEh* AColumn, const TColumnEh* ASource);

} // namespace TColumnEhHelper
