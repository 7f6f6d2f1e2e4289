/*
 * Starts a private server, makes one database on it and runs test statements there. start() comes
 * first: params() takes the address and login from the server, and execute() attaches with them.
 * Errors thrown by the fb classes end here as false and a message.
 */
#include "support/ServerDatabase.h"

#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

bool ServerDatabase::start(const Creator& create)
{
    m_error.clear();
    if (!m_server.start()) {
        m_error = m_server.errorString();
        return false;
    }
    const fb::ConnectParams p = params();
    if (create)
        return create(p, m_error);
    try {
        fb::Connection c;
        c.create(p);
    } catch (const fb::Error& e) {
        m_error = e.message();
        return false;
    }
    return true;
}

fb::ConnectParams ServerDatabase::params() const
{
    fb::ConnectParams p;
    p.Database = m_server.connectionString(QStringLiteral("shop.fdb"));
    p.UserName = m_server.user();
    p.Password = m_server.password();
    return p;
}

bool ServerDatabase::execute(const QStringList& statements, QString& error) const
{
    try {
        fb::Connection c;
        c.attach(params());
        fb::Transaction t(c);
        t.start();
        // A statement that throws skips the commit and the statements after it.
        for (const QString& sql : statements)
            fb::Statement(t, sql).execute();
        t.commit();
    } catch (const fb::Error& e) {
        error = e.message();
        return false;
    }
    return true;
}
