#pragma once
// Runs an SQL script carried as a resource (or any script text) on a
// database connection, one statement at a time, each committed by itself:
// Firebird only sees a new table or column after the statement that made it
// is committed, and a later statement of the same script may use it.
//
// Script format: lines starting with "//" are dropped and the rest of a
// line after "//" is cut off; statements end at ";" and, with the "---"
// separator, also at every "---"; pieces are trimmed and empty ones skipped.
// A failing statement is written to the text log with its text and the
// engine's message, and the next one runs.

#include <QString>
#include <QStringList>

class TAnyDBConnection;

class TResSQL_FireDAC {
public:
    // AConnection is not owned; ASpliter "---" (or empty: ";" only).
    TResSQL_FireDAC(TAnyDBConnection* AConnection, const QString& ASQLTexts, const QString& ASpliter);

    // The script of the resource (type "RES", UTF-8, a byte-order mark
    // dropped); "" when missing.
    static QString ReadScript(const QString& AResName);
    // The statements of a script text.
    static QStringList SplitSQLTexts(const QString& ASQLTexts, const QString& ASpliter);

    // True when what the structure statement makes is in the database
    // already, by the system tables: a domain, table, column or index that
    // exists, an index dropped that is gone, a column that has its new
    // domain, position or name. Other statements (data changes among them)
    // are never done.
    static bool IsDone(TAnyDBConnection& AConnection, const QString& AStatement);
    // IsDone can tell for this statement (a domain, table, index or column
    // made, an index dropped, a column given a named domain, a new name or
    // a position).
    static bool CanTellDone(const QString& AStatement);
    // A data change (insert, update, delete, merge), not a structure change.
    static bool IsDataStatement(const QString& AStatement);

    // Runs every statement; true when at least one was run (whether or not
    // it succeeded). Without a connection nothing runs.
    bool DoAlterStruct();

    // Of the last DoAlterStruct.
    int ExecutedCount() const { return FExecutedCount; }
    int FailedCount() const { return FFailedCount; }
    // The first failing statement and its message, for callers that report.
    QString FirstError() const { return FFirstError; }

    // Names the script in log lines (the resource name).
    QString LogName;

private:
    TAnyDBConnection* FConnection;
    QString FSQLTexts;
    QString FSpliter;
    int FExecutedCount = 0;
    int FFailedCount = 0;
    QString FFirstError;
};
