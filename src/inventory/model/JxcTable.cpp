/*
 * Loads, inserts, updates and deletes rows through the connection object that AnyDB() hands out,
 * and lists a column's distinct values. That object carries statement text and parameters between
 * calls, so the updates, the delete and the distinct query clear it before adding their own.
 * Nothing is retried here.
 */
#include "inventory/model/JxcTable.h"

#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"

#include <QRegularExpression>

bool TJxcTable::LoadRow(TKestBaseEntityInfo& ARow, const QString& ATable, const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return false;
    return TEntityLoader::LoadSingleRecord_ByID(db, ARow, ATable, AKeyField, AKey);
}

bool TJxcTable::InsertRow(const TKestBaseEntityInfo& ARow, const QString& ATable)
{
    // By position: a document's lines or an import's rows make no
    // parameters by name, row after row.
    QVariantList values;
    // Columns and values pair up by index, so reordering or filtering one without the other would
    // store data in the wrong columns.
    const QStringList& columns
        = TDataParameters::EntityValues(TRttiInstance(ARow), QStringLiteral("all"), values);
    return AnyDB().DoInsertValues(ATable, columns, values);
}

bool TJxcTable::UpdateColumn(
    const QString& ATable, const QString& AKeyField, int AKey, const QString& AColumn, const QVariant& AValue)
{
    TAnyDB& db = AnyDB();
    // DoUpdate gets no column list: the parameters added here name the columns to write, so none
    // may be left over from an earlier statement.
    db.ClearSqlTextAndParams();
    db.AddInParam(AColumn, AValue);
    return db.DoUpdate(ATable, AKeyField, AKey);
}

bool TJxcTable::UpdateState(const QString& ATable, const QString& AKeyField, int AKey,
    const QString& AStateColumn, TNumberState AState, const QString& ADateColumn, TDateTime ADate)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParam(AStateColumn, int(AState));
    db.AddInParam(ADateColumn, QVariant::fromValue(TVarDateTime(ADate)));
    return db.DoUpdate(ATable, AKeyField, AKey);
}

bool TJxcTable::DeleteByKey(const QString& ATable, const QString& AKeyField, int AKey)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(ATable, AKeyField, AKey);
}

int TJxcTable::GetDistinctValues(const QString& ATable, const QString& AColumn, TStrings& AValues)
{
    // Table and column are the program's own names; anything else is refused.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    AValues.Clear();
    // Names cannot be bound as parameters and are spliced into the SQL text below; "t.Name" fails
    // on its dot and gives 0 with an empty list.
    if (!identifier.match(ATable).hasMatch() || !identifier.match(AColumn).hasMatch())
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.DoSelect_Strings(QStringLiteral("select distinct %1 from %2").arg(AColumn, ATable), AValues);
    TStringsHelper::DeleteEmptyLines(AValues);
    return AValues.Count();
}
