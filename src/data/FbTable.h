#pragma once
// A whole database table as a dataset whose changes go to the database:
// opened on "select * from <table>", a posted new record is inserted, a
// posted edit updates the row by its primary key (the key values it had
// when the edit began), a delete removes the row by its key. A write the
// database refuses refuses the post or delete, with the engine's message in
// LastError(); the record stays as it was being edited.
//
// The writes run in the connection's running transaction when there is
// one, otherwise each commits by itself. The table uses the dataset's
// BeforeEdit, BeforePost and BeforeDelete events for this: leave them alone.

#include "data/FbQuery.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class TFbTable : public TFbQuery {
public:
    explicit TFbTable(TAnyDBConnection* AConnection = nullptr, const QString& ATableName = QString());

    QString TableName() const { return m_tableName; }
    // Takes effect at the next Open.
    void SetTableName(const QString& ATableName) { m_tableName = ATableName; }
    // Reads the table's primary key and its rows; false (closed) when the
    // name is no plain identifier, the table is missing or the query fails,
    // the reason in ErrorText().
    bool Open();
    // Why the last Open failed.
    QString ErrorText() const;
    // Upper case, in key order; empty before Open and for a table without a
    // primary key (whose rows can then be added but not changed or deleted).
    QStringList KeyFieldNames() const { return m_keyFields; }

private:
    bool WriteRecord(QString& AError);
    bool DeleteRecord(QString& AError);
    QVariantList CurrentKeyValues() const;
    bool KeyCondition(
        const QVariantList& AKeyValues, QString& AWhere, TAnyDBBindValues& AValues, QString& AError) const;

    QString m_tableName;
    QString m_openTable; // the checked name the open rows came from
    QString m_tableError;
    QStringList m_keyFields;
    QVariantList m_editKey; // key values of the record when its edit began
};
