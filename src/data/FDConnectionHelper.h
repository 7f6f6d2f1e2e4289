#pragma once
// Operations on a database connection itself rather than through the
// database object: the largest key over several tables, questions about
// the schema (tables, columns, indexes, column sizes), running one statement
// without letting a failure escape, and new queries and tables on it.
//
// Every statement runs in the connection's running transaction when there
// is one, otherwise in one of its own. Table and field names are used only
// when they are plain identifiers ([A-Za-z_][A-Za-z0-9_]*); schema names are
// compared ignoring ASCII case. Nothing here throws. (The connection
// parameter operations of this namespace are in AnyDB_Firedac_Firebird.h.)

#include "data/AnyDBConnection.h"
#include "data/FbQuery.h"
#include "data/FbTable.h"

#include <QString>

#include <memory>

class TStrings;

namespace TFDConnectionHelper {

// --- keys: the largest value over one or more tables ---

// The largest value of AKeyFieldName over the tables named in ATableNames
// (separated by "|", ",", ";", "/", "\" or "-"; blanks and "?" dropped);
// 0 when no table holds a row. -1 when a table's query fails (no such
// table or column, a name that is no identifier, no connection), with the
// table and the reason in AError: a table is never silently skipped.
int GetMaxKeyID(
    TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName, QString& AError);
int GetMaxKeyID(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName);
// The same, the first table restricted to the rows whose AWhereName equals
// AWhereValue (separators "|", ",", ";", "/", "\", "，" and "；"; "-" is
// part of a name here).
int GetMaxKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName,
    int AWhereValue, const QString& AWhereName, QString& AError);
int GetMaxKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName,
    int AWhereValue, const QString& AWhereName);
// The largest value + 1; 0 when a query fails or the next value would not
// fit a 32-bit key.
int GetNextKeyID(
    TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName, QString& AError);
int GetNextKeyID(TAnyDBConnection& AConnection, const QString& ATableNames, const QString& AKeyFieldName);
int GetNextKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames,
    const QString& AKeyFieldName, int AWhereValue, const QString& AWhereName, QString& AError);
int GetNextKeyID_Where(TAnyDBConnection& AConnection, const QString& ATableNames,
    const QString& AKeyFieldName, int AWhereValue, const QString& AWhereName);

// --- schema questions ---

// The database's own tables and views, as the engine stores their names
// (upper case for unquoted names), sorted. AList is emptied first; true
// when it holds at least one name.
bool GetTableNames_All(TAnyDBConnection& AConnection, TStrings& AList);
// The table's columns in stored order (the table looked up ignoring case).
// AList is emptied first; true when it holds at least one name.
bool GetFieldNames_ByTableName(TAnyDBConnection& AConnection, const QString& ATableName, TStrings& AList);
bool IsExistTable(TAnyDBConnection& AConnection, const QString& ATableName);
// Names split at "," and "|" (trimmed, "?" removed, empty names dropped):
// true when every one is a table; an empty list gives true.
bool IsExistTables(TAnyDBConnection& AConnection, const QString& ATableNames);
// False for a table that does not exist, without asking for its columns.
bool IsExistField(TAnyDBConnection& AConnection, const QString& ATableName, const QString& AFieldName);
// Any index of the table, the key and unique constraints' own included.
bool IsExistIndex(TAnyDBConnection& AConnection, const QString& ATableName, const QString& AIndexName);
// The declared size of the column: characters for CHAR and VARCHAR, digits
// after the point for NUMERIC and DECIMAL, 0 for other types. -1 when the
// table or column is missing or the question fails.
int GetFieldSize(TAnyDBConnection& AConnection, const QString& ATableName, const QString& AFieldName);

// --- statements, queries and tables ---

// Runs one statement; false on any failure, the reason in AError when given.
[[nodiscard]] bool TryExecSQL(TAnyDBConnection& AConnection, const QString& ASql, QString* AError = nullptr);
// A new, unopened query on the connection with ASql as its text.
std::unique_ptr<TFbQuery> CreateFdQuery(TAnyDBConnection& AConnection, const QString& ASql);
// A new, unopened table object on the connection (set its table name
// before opening) or on the named table.
std::unique_ptr<TFbTable> CreateFdTable(TAnyDBConnection& AConnection, const QString& ATableName = QString());
// Rolls back what is still open, disconnects and frees the connection.
void FreeWithTransaction(std::unique_ptr<TAnyDBConnection>& AConnection);

} // namespace TFDConnectionHelper
