#pragma once
// Operations on the spreadsheet connection and query (ADOConnection.h) the
// import screens use: opening an Excel or csv file with the Jet engine
// first and ACE second (collecting each engine's error), finding the sheet,
// building the select text and testing fields.

#include "utils/system/WindowHandle.h"

#include <QString>

#include <memory>

class TADOConnection;
class TADOQuery;
class TDataSet;

namespace TADOConnectionHelper {

bool SetConnectionString_xlsx_xls_csv(
    TADOConnection& AConn, const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName);
bool SetConnectionString_xls(
    TADOConnection& AConn, const QString& AFilePath, const QString& APwd, bool AFirstRowIsFieldName);
// Opens; false with the reason in AError.
bool TryOpen(TADOConnection& AConn, QString& AError);
// A missing file gives "不存在Excel文件！" and the path. ".xlsx": ACE only;
// anything else: Jet, then ACE. AError holds one line per failed engine
// ("Jet引擎：...", an empty line, "Ace引擎：..."), each ending in CR LF.
bool TryOpenExcelFile(
    TADOConnection& AConn, const QString& AFilePath, bool AFirstRowIsFieldName, QString& AError);
// The same; a failure is shown in an error box for ACallerWnd (none for 0).
bool OpenExcelFile(
    TADOConnection& AConn, const QString& AFilePath, bool AFirstRowIsFieldName, HWND ACallerWnd);
// Compared in lower case.
bool IsExistTable(TADOConnection& AConn, const QString& ATableName);
bool IsExistSheet(TADOConnection& AConn, const QString& ASheetName);
// In lower case; empty when there is none.
QString GetFirstTableName(TADOConnection& AConn);
// "Sheet1$" when there is one, else the first table name.
QString GetDefaultSheetName(TADOConnection& AConn);
// "Select * from [<sheet>]", or the first AColCount field names in double
// quotes when the sheet has more fields: Select "a","b" from [<sheet>].
// A name ending in ".csv" is a file table and gets no "$".
QString GetSelectSQL(TADOConnection& AConn, const QString& ASheetOrFile, int AColCount);
// An open copy-free cursor on the connection's table (its Name() is the
// table name), or a closed dataset of that name when there is no such table.
std::unique_ptr<TDataSet> NewTable(TADOConnection& AConn, const QString& ATableName);
[[nodiscard]] bool ExecSQL(TADOConnection& AConn, const QString& ASQL);
// "Delete * from <table>".
bool DeleteAllRecords(TADOConnection& AConn, const QString& ATableName);

} // namespace TADOConnectionHelper

namespace TADOQueryHelper {

// Sets the select of GetSelectSQL and opens the query again; false (reason
// in the query's LastError) when it does not open.
bool OpenSheet(TADOQuery& AQuery, const QString& ASheetOrFile, int AColCount);
// False without a record; else a field whose trimmed name equals the
// trimmed name (case-insensitive).
bool IsExistField(const TDataSet& AQuery, const QString& AFieldName);
// Names split at "|" when there is one, else at ","; all must exist.
bool IsExistFields(const TDataSet& AQuery, const QString& AFieldNames);
void GotoSecondRecord(TDataSet& AQuery);
// The non-empty field texts of the current record joined by "|", with every
// ASCII and full-width blank removed.
QString GetRecordText(const TDataSet& AQuery);

} // namespace TADOQueryHelper
