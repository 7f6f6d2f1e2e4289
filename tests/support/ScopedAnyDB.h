#pragma once

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"

#include <QString>

// The program-wide database object on one file for the length of a scope;
// the one before it comes back after.
class ScopedAnyDB {
public:
    explicit ScopedAnyDB(const QString& APath)
    {
        m_db.BindConnection(&m_connection);
        m_db.SetConnectionParams_Local_UTF8(APath);
        m_opened = m_db.OpenConnection(false);
        m_previous = SetAnyDB(&m_db);
    }
    ~ScopedAnyDB()
    {
        SetAnyDB(m_previous);
        m_db.CloseConnection();
    }
    ScopedAnyDB(const ScopedAnyDB&) = delete;
    ScopedAnyDB& operator=(const ScopedAnyDB&) = delete;
    bool opened() const { return m_opened; }
    TAnyDB_Firedac_Firebird& db() { return m_db; }
    TAnyDBConnection& connection() { return m_connection; }

private:
    TAnyDBConnection m_connection;
    TAnyDB_Firedac_Firebird m_db;
    TAnyDB_Firedac_Firebird* m_previous = nullptr;
    bool m_opened = false;
};
