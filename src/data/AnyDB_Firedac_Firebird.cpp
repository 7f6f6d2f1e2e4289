/*
 * Fills Firebird connection parameter records and hands them to a connection, reads the server's
 * clock, and holds the program-wide database object. The member setters each build a record and
 * meet in SetConnectionParams, which makes a connection when none is bound, closes it and then
 * writes the record. The TFDConnectionHelper functions hand the record straight to a given
 * connection instead. AnyDB() picks the installed object or else the process's own, through one
 * shared static pointer.
 */
#include "data/AnyDB_Firedac_Firebird.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"

namespace anydb_firedac_firebird_detail {

// Returns the pointer by reference, so SetAnyDB writes the same static that AnyDB() reads. No lock
// guards it, so an object should be installed before other threads call AnyDB().
TAnyDB_Firedac_Firebird*& Installed()
{
    static TAnyDB_Firedac_Firebird* installed = nullptr;
    return installed;
}

TAnyDB_Firedac_Firebird& ProcessObject()
{
    // Built on the first AnyDB() call that finds nothing installed, and destroyed at program exit.
    static TAnyDB_Firedac_Firebird object;
    return object;
}

} // namespace anydb_firedac_firebird_detail

// --- TAnyDB_Firedac_Firebird ---

void TAnyDB_Firedac_Firebird::SetConnectionParams(const TFirebirdConnectionParams& AFirebirdParams)
{
    if (!Connection())
        CreateFdConnectionAndTransaction();
    // Closing commits a running transaction first, as every close does.
    CloseConnection();
    TFDConnectionHelper::SetConnectionParams(*Connection(), AFirebirdParams);
}

void TAnyDB_Firedac_Firebird::SetConnectionParams_Local_UTF8(const QString& AfdbFilePath)
{
    TFirebirdConnectionParams p;
    p.Clear();
    p.FromLocal_UTF8(AfdbFilePath);
    SetConnectionParams(p);
}

void TAnyDB_Firedac_Firebird::SetConnectionParams_Local_NONE(const QString& AfdbFilePath)
{
    TFirebirdConnectionParams p;
    p.Clear();
    p.FromLocal_NONE(AfdbFilePath);
    SetConnectionParams(p);
}

void TAnyDB_Firedac_Firebird::SetConnectionParams_Remote(const QString& AServerIP, int AServerPort,
    const QString& AAliasName, const QString& AUserName, const QString& APassword, const QString& ACharSet)
{
    TFirebirdConnectionParams p;
    p.Clear();
    p.FromRemote(AServerIP, AServerPort, AAliasName, AUserName, APassword, ACharSet);
    SetConnectionParams(p);
}

void TAnyDB_Firedac_Firebird::SetConnectionParams_127_0_0_1(
    const QString& AAliasName, const QString& APassword)
{
    TFirebirdConnectionParams p;
    p.Clear();
    // FromRemote makes this a connection through the local server, not a file opened by the
    // embedded engine.
    p.FromRemote(QStringLiteral("127.0.0.1"), 3050, AAliasName, QStringLiteral("SYSDBA"), APassword,
        QStringLiteral("utf8"));
    SetConnectionParams(p);
}

TDateTime TAnyDB_Firedac_Firebird::GetServerDateTime()
{
    if (!Connection())
        return 0;
    TDateTime now = 0;
    try {
        // rdb$database is Firebird's one-row system table, so the select yields a single time
        // value, in column 0.
        Connection()->OpenSql(QStringLiteral("select current_timeStamp from rdb$database"),
            TAnyDBBindValues(), [&now](fb::Statement& st) {
                if (st.fetch())
                    now = st.dateTimeValue(0);
            });
    } catch (const fb::Error&) {
        // The callback may have set the time before the error came; 0 keeps a failed query from
        // returning it. The error's text goes no further than here.
        now = 0;
    }
    return now;
}

// --- TFDConnectionHelper ---

namespace TFDConnectionHelper {

void SetConnectionParams(TAnyDBConnection& AConnection, const TFirebirdConnectionParams& AParams)
{
    AConnection.SetConnectionParams(AParams);
}

void SetConnectionParams_127_0_0_1(
    TAnyDBConnection& AConnection, const QString& AAliasName, const QString& APassword)
{
    TFirebirdConnectionParams p;
    p.FromRemote(QStringLiteral("127.0.0.1"), 3050, AAliasName, QStringLiteral("SYSDBA"), APassword,
        QStringLiteral("utf8"));
    AConnection.SetConnectionParams(p);
}

void SetConnectionParams_Local_NONE(TAnyDBConnection& AConnection, const QString& AfdbFilePath)
{
    TFirebirdConnectionParams p;
    p.FromLocal_NONE(AfdbFilePath);
    AConnection.SetConnectionParams(p);
}

void SetConnectionParams_Local_UTF8(TAnyDBConnection& AConnection, const QString& AfdbFilePath)
{
    TFirebirdConnectionParams p;
    p.FromLocal_UTF8(AfdbFilePath);
    AConnection.SetConnectionParams(p);
}

void SetConnectionParams_Remote(TAnyDBConnection& AConnection, const QString& AServerIP, int AServerPort,
    const QString& AAliasName, const QString& AUserName, const QString& APassword, const QString& ACharSet)
{
    TFirebirdConnectionParams p;
    p.FromRemote(AServerIP, AServerPort, AAliasName, AUserName, APassword, ACharSet);
    AConnection.SetConnectionParams(p);
}

QString GetConnectionText(const TAnyDBConnection& AConnection)
{
    return AConnection.GetConnectionText();
}

} // namespace TFDConnectionHelper

// --- the program-wide object ---

TAnyDB_Firedac_Firebird& AnyDB()
{
    // Looked up on each call, so a newly installed object counts from the next call on, while a
    // reference kept from before still means the earlier object.
    TAnyDB_Firedac_Firebird* installed = anydb_firedac_firebird_detail::Installed();
    return installed ? *installed : anydb_firedac_firebird_detail::ProcessObject();
}

TAnyDB_Firedac_Firebird* SetAnyDB(TAnyDB_Firedac_Firebird* ADB)
{
    // Read before the overwrite, so a caller can put the old object back with SetAnyDB(previous).
    TAnyDB_Firedac_Firebird* previous = anydb_firedac_firebird_detail::Installed();
    anydb_firedac_firebird_detail::Installed() = ADB;
    return previous;
}
