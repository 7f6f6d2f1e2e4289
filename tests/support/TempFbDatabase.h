#pragma once
// A throw-away embedded database in its own temporary folder. The first one
// of each kind in a process is created (forced writes off) and kept as a
// template; every further one is a copy of that file (about 10 ms).

#include "data/firebird/FbConnection.h"

#include <QString>
#include <QTemporaryDir>

class TempFbDatabase {
public:
    enum class Kind {
        Empty, // an empty UTF8 database
        Schema, // the full shop structure from the carried script
    };

    explicit TempFbDatabase(Kind kind = Kind::Empty);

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
