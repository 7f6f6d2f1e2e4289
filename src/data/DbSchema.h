#pragma once
// The structure of a shop database, as the carried script ":/res/SQL_Schema"
// declares it: domains, every table with its key constraint and columns in
// stored order, and the secondary indexes. TDbSchema reads the tables and
// columns out of the script (for name checks and tests) and creates a new
// database with it.

#include "data/firebird/FbConnection.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TDbSchemaColumn {
    QString Name; // as the engine stores it: upper case
    QString Type; // the declared type or domain, e.g. "\"_VARCHAR_50\"", "INTEGER"
    bool NotNull = false;
};

struct TDbSchemaTable {
    QString Name; // as written in the script, e.g. "t_Jxc_Sales"
    QList<TDbSchemaColumn> Columns;
};

class TDbSchema {
public:
    // The carried script (byte-order mark removed); empty when missing.
    static QString ScriptText();
    // The statements of a script, each without its ";" and trimmed: split
    // at ";" outside quotes, "--" comments and "/* */" comments.
    static QStringList SplitStatements(const QString& AScript);
    // The tables of the carried script, parsed once.
    static const QList<TDbSchemaTable>& Tables();
    // Compared ignoring ASCII case; null when the script has no such table.
    static const TDbSchemaTable* FindTable(const QString& ATableName);
    static bool IsSchemaTable(const QString& ATableName);
    static bool IsSchemaField(const QString& ATableName, const QString& AFieldName);

    // Runs the carried script on an attached, empty database, committing
    // each statement (a domain must exist before a table uses it). False,
    // with the failing statement and the engine's message in AError.
    static bool ApplyTo(fb::Connection& AConnection, QString& AError);
    // Creates the database (a file path for the embedded engine, or
    // "host/port:path" through a server) with the full structure, then
    // detaches. A file that exists already is left alone and reported. When
    // the structure fails, a local file this call made is removed again.
    static bool CreateDatabase(const fb::ConnectParams& AParams, QString& AError,
        const fb::CreateOptions& AOptions = fb::CreateOptions());

    // The tables and columns declared by a script (CREATE TABLE statements).
    static QList<TDbSchemaTable> ParseTables(const QString& AScript);
};
