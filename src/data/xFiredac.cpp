/*
 * Makes connections for work between two databases and copies one table's rows across. Both copy
 * calls take the same path: check the connections, normalise and check the table name, open a
 * read-only query on the source and a table on the destination, then hand the two datasets to
 * TxDataSet, which does the record work.
 */
#include "data/xFiredac.h"

#include "data/FDConnectionHelper.h"
#include "data/FbTable.h"
#include "data/xDataSet.h"
#include "utils/text/TextPrimitives.h"

std::unique_ptr<TAnyDBConnection> TxFiredac::CreateConnectionNoTrans()
{
    return std::make_unique<TAnyDBConnection>();
}

std::unique_ptr<TAnyDBConnection> TxFiredac::CreateConnectionWithTrans()
{
    return std::make_unique<TAnyDBConnection>();
}

std::unique_ptr<TAnyDBConnection> TxFiredac::CreateConnectionWithTrans_Localfdb(const QString& AfdbFilePath)
{
    auto connection = CreateConnectionWithTrans();
    TFirebirdConnectionParams params;
    // Cleared before the local settings go in; the connection is returned configured but still
    // closed.
    params.Clear();
    params.FromLocal_UTF8(AfdbFilePath);
    connection->SetConnectionParams(params);
    return connection;
}

bool TxFiredac::FreeConnectionWithTrans(std::unique_ptr<TAnyDBConnection>& AConnection)
{
    TFDConnectionHelper::FreeWithTransaction(AConnection);
    return true;
}

int TxFiredac::CopyNewRecords(TAnyDBConnection& ASrcDB, TAnyDBConnection& ADestDB, const QString& ATableName,
    const QString& AKeyFieldName, QWidget* AControl, TStrings* AErrorList)
{
    if (!ASrcDB.Connected() || !ADestDB.Connected())
        return 0;
    const QString table = prim::UpperAscii(prim::Trim(ATableName));
    // The name is joined into the SQL text, as a table name cannot be a bound parameter, so
    // anything but a plain identifier ends here. " goods " has already become "GOODS".
    if (!TAnyFieldParamList::IsSqlIdentifier(table))
        return 0;
    TFbQuery source(&ASrcDB);
    source.SetSQL(QStringLiteral("select * from %1").arg(table));
    source.SetReadOnly(true);
    TFbTable dest(&ADestDB, table);
    if (!source.Open() || !dest.Open())
        return 0;
    source.Last();
    dest.Last();
    // The empty filter copies all fields. An empty key name is not stopped here and makes
    // TxDataSet append every source row, duplicates included.
    return TxDataSet::CopyNewRecords(
        source, dest, table, AKeyFieldName, QString(), AControl, AErrorList, QString());
}

int TxFiredac::ReplaceOldRecords(TAnyDBConnection& ASourceDB, TAnyDBConnection& ADestDB,
    const QString& ATableName, const QString& AKeyFieldName, const QString& ADataFields, TStrings* AErrorList)
{
    if (!ASourceDB.Connected() || !ADestDB.Connected())
        return 0;
    const QString table = prim::UpperAscii(prim::Trim(ATableName));
    if (!TAnyFieldParamList::IsSqlIdentifier(table))
        return 0;
    TFbQuery source(&ASourceDB);
    source.SetSQL(QStringLiteral("select * from %1").arg(table));
    source.SetReadOnly(true);
    TFbTable dest(&ADestDB, table);
    if (!source.Open() || !dest.Open())
        return 0;
    // No control is passed, so this copy shows no progress; failures still reach AErrorList.
    return TxDataSet::ReplaceOldRecords(
        source, dest, table, AKeyFieldName, ADataFields, nullptr, AErrorList, QString());
}
