#pragma once
// A throw-away embedded database with the full shop structure, in its own
// temporary folder. The first one of a process is built from the carried
// script (a second or two) and kept as a template; every further one is a
// copy of that file.

#include "data/firebird/FbConnection.h"

#include <QString>
#include <QTemporaryDir>

class TempSchemaDatabase {
public:
    TempSchemaDatabase();

    bool isValid() const { return !m_path.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // Embedded: the path and SYSDBA, no password.
    fb::ConnectParams params() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
};
