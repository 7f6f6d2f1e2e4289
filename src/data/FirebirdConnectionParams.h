#pragma once
// Where and as whom a database object connects: a database file opened by
// the embedded engine (no server, no password), or a database behind a
// Firebird server (address, port, path or alias, user and password).

#include "data/firebird/FbConnection.h"

#include <QString>

struct TFirebirdConnectionParams {
    QString ServerIP; // empty: a local file opened without a server
    int ServerPort = 3050;
    QString AliasName; // database file path or server-side alias
    QString UserName;
    QString Password;
    QString lc_ctype; // character set, upper-cased

    // All texts empty, port 3050.
    void Clear();
    // A local file: user SYSDBA when none is given. The embedded engine
    // checks no password, so none is filled in.
    void FromLocal(const QString& AFdbFilePath, const QString& ACharSet, const QString& AUserName,
        const QString& APassword);
    void FromLocal_NONE(const QString& AFdbFilePath);
    void FromLocal_UTF8(const QString& AFdbFilePath);
    // Every field from its argument, no defaults.
    void FromRemote(const QString& AServerIP, int AServerPort, const QString& AAliasName,
        const QString& AUserName, const QString& APassword, const QString& ACharSet);

    // What the database layer attaches with: "host/port:alias" through a
    // server (the port is always written, so a server on another port is
    // reached), the path alone for a local file.
    fb::ConnectParams ToConnectParams() const;
    // "server@database", or the database alone for a local file. Shown in
    // messages, so it never holds the password.
    QString ConnectionText() const;

    // The server administrator's password used where the configuration
    // names none. A setting: the application sets it from its
    // configuration; its default is the server's stock password.
    static QString DefaultAdminPassword();
    static void SetDefaultAdminPassword(const QString& APassword);
    static QString StockAdminPassword();
};
