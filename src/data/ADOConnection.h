#pragma once
// The program's stand-in for the ADO connection and query the import screens
// open on spreadsheet and text files. A connection string in the classic
// OLE DB form ("Provider=...;Data Source=\"...\";Extended Properties=...")
// chooses the engine and the file; Open reads the file into memory:
//   - Excel properties and a file: .xlsx (ACE engine only), .xls or .csv
//     (both engines), recognised by the file's content; each sheet is a
//     table named "<sheet>$" ('<sheet>$' when the name holds blanks or
//     punctuation), in workbook order;
//   - TEXT properties and a folder: every .csv and .txt file in it is a
//     table named after the file (read on first use);
//   - "HDR=Yes" takes the field names from the first row, "HDR=No" names
//     them F1, F2, ...; a column holding only numbers (dates, booleans) is a
//     float (date-time, boolean) field, any other a text field; csv values
//     are always texts.
// Access database files cannot be opened here: Open fails with a Chinese
// reason. Changes made through tables and "Delete * from <table>" stay in
// memory: files are never written. Statements are only parsed, never passed
// to an engine. Nothing throws; failures leave their reason in LastError().

#include "data/DataSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TxSheet;

class TADOConnection {
public:
    TADOConnection() = default;
    ~TADOConnection();
    TADOConnection(const TADOConnection&) = delete;
    TADOConnection& operator=(const TADOConnection&) = delete;

    QString ConnectionString() const { return m_connectionString; }
    // Closes the connection first.
    void SetConnectionString(const QString& AConnectionString);
    // There is never a login prompt.
    bool LoginPrompt() const { return false; }

    bool Open();
    void Close();
    bool Connected() const { return m_connected; }
    QString LastError() const { return m_lastError; }

    // The tables in the file's order (there are no system tables here).
    QStringList GetTableNames() const;
    // False (reason in LastError) when the table does not exist.
    bool GetFieldNames(const QString& ATableName, QStringList& AFieldNames);
    // The connection's own rows of a table (name case-insensitive), open;
    // nullptr when there is none. Clones of it share its rows.
    TDataSet* Table(const QString& ATableName);
    // Only "Delete [*] from <table>" (the table may be in brackets): the
    // table's rows are removed from memory. Anything else is refused.
    [[nodiscard]] bool ExecSQL(const QString& ASQL);

    // The connection-string item (key case-insensitive, quotes removed).
    static QString ConnectionStringValue(const QString& AConnectionString, const QString& AKey);

private:
    struct TableEntry {
        QString name;
        QString csvPath; // a csv table not read yet
        std::unique_ptr<TDataSet> data;
    };
    TableEntry* FindEntry(const QString& ATableName);
    bool Load(TableEntry& AEntry);
    bool Fail(const QString& AError);

    QString m_connectionString;
    bool m_connected = false;
    bool m_firstRowIsFieldName = true;
    QString m_lastError;
    std::vector<std::unique_ptr<TableEntry>> m_tables;
};

// A select on a connection's table. Its text is one of
//   Select * from [<table>]
//   Select "<field>","<field>",... from [<table>]
// (names may also be bare or in brackets; the table may be bare). Open runs
// it: the listed fields of the table's records, copied (edits stay in the
// query). Opening again through the TDataSet reloads the same fields.
class TADOQuery : public TDataSet {
public:
    TADOQuery() = default;
    explicit TADOQuery(TADOConnection* AConnection)
        : m_connection(AConnection)
    {
    }

    TADOConnection* Connection() const { return m_connection; }
    void SetConnection(TADOConnection* AConnection) { m_connection = AConnection; }
    QString SQL() const { return m_sql; }
    void SetSQL(const QString& ASQL) { m_sql = ASQL; }

    // Closes, parses the text and opens; false with the reason in LastError().
    bool Open();

    // Parses a select text into the table name and the field list (empty for "*").
    static bool ParseSelect(const QString& ASQL, QString& ATableName, QStringList& AFieldNames);

private:
    TADOConnection* m_connection = nullptr;
    QString m_sql;
};
