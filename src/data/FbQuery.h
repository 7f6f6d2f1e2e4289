#pragma once
// A dataset filled by a select on a database connection: the query the
// database object hands to its callers, and the way any caller-owned
// dataset is filled from SQL.
//
// Fields: a dataset with no fields of its own, or with data fields only
// that differ from the result's columns, gets one field per column (named
// after the column; a repeated name gets "_1", "_2" ...). A dataset that
// also has calculated or lookup fields, or whose data fields are the
// result's columns, keeps its fields; each takes the column of its name.
//
// Column types: CHAR and VARCHAR give strings (fixed-length text without
// its trailing blanks), SMALLINT / INTEGER / BIGINT the integer fields,
// NUMERIC and DECIMAL exact BCD fields at their scale, FLOAT and DOUBLE
// floats, TIMESTAMP / DATE / TIME date-time fields, text blobs memos,
// other blobs blobs, BOOLEAN booleans.
//
// An opened dataset re-runs its select on every later Open (Reopen,
// Refresh through Close/Open) while its connection exists.

#include "data/AnyDBConnection.h"
#include "data/AnyDBRecord.h"
#include "data/AnyFieldParam.h"
#include "data/DataSet.h"

#include <QString>

#include <functional>

class TFbQuery : public TDataSet {
public:
    explicit TFbQuery(TAnyDBConnection* AConnection = nullptr);

    TAnyDBConnection* Connection() const { return m_connection; }
    void SetConnection(TAnyDBConnection* AConnection) { m_connection = AConnection; }
    QString SQL() const { return m_sql; }
    void SetSQL(const QString& ASql) { m_sql = ASql; }
    // Values for the ":Name" placeholders, bound by kind.
    TAnyFieldParamList& Params() { return m_params; }
    // Bound instead of Params when set (the database object passes its own).
    void SetBindValues(const TAnyDBBindValues& AValues);

    // Runs the select and opens on its rows; false (closed) on failure,
    // the reason in ErrorText(). Hides TDataSet::Open, which re-runs the
    // select of the last successful Open.
    bool Open();
    // Runs a statement that returns no rows; RowsAffected() is its count
    // (-1 after a failure).
    [[nodiscard]] bool ExecSQL();
    qint64 RowsAffected() const { return m_rowsAffected; }
    QString ErrorText() const { return m_error; }

    // Fills ADataSet (closed first) with the rows of the select; false with
    // the reason in AError. Throws nothing.
    static bool OpenSelect(TDataSet& ADataSet, TAnyDBConnection& AConnection, const QString& ASql,
        const TAnyDBBindValues& AValues, QString& AError);
    // Runs the select and hands its rows to ARow one at a time, AWindow
    // (fields as OpenSelect would give them) holding that row alone: a
    // reader filling objects from a large table keeps no rows. False with
    // the reason in AError; throws what ARow throws.
    static bool ReadEachRow(TDataSet& AWindow, TAnyDBConnection& AConnection, const QString& ASql,
        const TAnyDBBindValues& AValues, const std::function<void(const TDataSet&)>& ARow, QString& AError);
    // Runs the select and hands each fetched row to ARecord to read by
    // column, straight from the statement (no dataset, no variants). False
    // with the reason in AError, also when a column is asked for a kind it
    // is not; throws what ARecord throws otherwise. ABeside: ARecord runs
    // on a thread of its own, one row after another in the order fetched,
    // while this thread fetches the next rows.
    static bool ReadEachRecord(TAnyDBConnection& AConnection, const QString& ASql,
        const TAnyDBBindValues& AValues, const std::function<void(const TAnyDBRecord&)>& ARecord,
        QString& AError, bool ABeside = false);

private:
    TAnyDBBindValues CurrentValues() const;

    TAnyDBConnection* m_connection;
    QString m_sql;
    TAnyFieldParamList m_params;
    TAnyDBBindValues m_values;
    bool m_useValues = false;
    qint64 m_rowsAffected = -1;
    QString m_error;
};
