#pragma once
// Filter texts of the open and save dialogs, called with the filter first:
// pairs of a description and a mask ("Excel文件(*.xls)|*.xls"), joined by "|",
// as IUiServices::OpenFileDialog and SaveFileDialog take them.

#include <QString>

namespace TOpenDialogHelper {

// A description without "(" gets "(mask)" appended; the pair goes after a "|".
void AddFilter(QString& AFilter, const QString& ADescription, const QString& AMask);
void AddFilter_AllFiles(QString& AFilter); // 全部文件(*.*)|*.*
void AddFilter_Pictures(QString& AFilter); // 图片文件(*.bmp;*.jpg;*.jpeg;*.png)|...
void AddFilter_Csv(QString& AFilter); // csv文件(*.csv)|*.csv
void AddFilter_Excel(QString& AFilter); // Excel文件(*.xls)|*.xls
void ClearFilter(QString& AFilter);
// A workbook's path as saved: no ending gets ".xlsx", and the older Excel
// ending ".xls" (any case) becomes ".xlsx", which is what is written.
QString WorkbookPath(const QString& APath);
// The path a save dialog's choice is written to once the program changed
// it (an ending added or replaced): when AWritten is another, existing file,
// it is asked about as the dialog asks about the name typed ("x.xlsx 已存在。
// 你要替换它吗？", 否 focused, ATitle the dialog's). AWritten, or "" when it
// is not to be replaced (nothing written, as when the dialog is cancelled).
QString ConfirmedSavePath(const QString& AChosen, const QString& AWritten, const QString& ATitle = QString());
// WorkbookPath of a save dialog's choice, asked about as above.
QString ConfirmedWorkbookPath(const QString& AChosen, const QString& ATitle = QString());

} // namespace TOpenDialogHelper
