#pragma once
// The database object with the Firebird connection set-up, and the
// program-wide object AnyDB() that every subsystem uses.
//
// Connection forms: a local database file opened by the embedded engine
// (UTF8 or NONE, user SYSDBA, no password), or a database behind a server
// (address, port, path or alias, user, password, character set). None of
// them opens the connection; OpenConnection does.

#include "data/AnyDB_Firedac.h"
#include "data/FirebirdConnectionParams.h"

class TAnyDB_Firedac_Firebird : public TAnyDB_Firedac {
public:
    TAnyDB_Firedac_Firebird() = default;

    // Writes the parameters to the connection (closing it when open; a
    // connection of its own is made when none is bound).
    void SetConnectionParams(const TFirebirdConnectionParams& AFirebirdParams);
    void SetConnectionParams_Local_UTF8(const QString& AfdbFilePath);
    void SetConnectionParams_Local_NONE(const QString& AfdbFilePath);
    void SetConnectionParams_Remote(const QString& AServerIP, int AServerPort, const QString& AAliasName,
        const QString& AUserName, const QString& APassword, const QString& ACharSet);
    // The server on this computer, port 3050, user SYSDBA, UTF8.
    void SetConnectionParams_127_0_0_1(const QString& AAliasName, const QString& APassword);

    // The server's current time; 0 when there is no row or the query fails.
    TDateTime GetServerDateTime();
};

// The connection-parameter operations on any connection.
namespace TFDConnectionHelper {

// Closes the connection when open, then sets the parameters.
void SetConnectionParams(TAnyDBConnection& AConnection, const TFirebirdConnectionParams& AParams);
void SetConnectionParams_127_0_0_1(
    TAnyDBConnection& AConnection, const QString& AAliasName, const QString& APassword);
void SetConnectionParams_Local_NONE(TAnyDBConnection& AConnection, const QString& AfdbFilePath);
void SetConnectionParams_Local_UTF8(TAnyDBConnection& AConnection, const QString& AfdbFilePath);
void SetConnectionParams_Remote(TAnyDBConnection& AConnection, const QString& AServerIP, int AServerPort,
    const QString& AAliasName, const QString& AUserName, const QString& APassword, const QString& ACharSet);
// "server@database", or the database alone for a local file.
QString GetConnectionText(const TAnyDBConnection& AConnection);

} // namespace TFDConnectionHelper

// The program-wide database object. Until the application installs its own
// (bound to its connection) this is an unbound object of the process.
TAnyDB_Firedac_Firebird& AnyDB();
// Installs ADB (not owned) and returns the one installed before; nullptr
// returns to the process's own object. Tests install theirs this way.
TAnyDB_Firedac_Firebird* SetAnyDB(TAnyDB_Firedac_Firebird* ADB);
