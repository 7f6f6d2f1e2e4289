#include "support/TempFbDatabase.h"

#include "data/firebird/FbError.h"

#include <QFile>
#include <QMutex>

#include <memory>

namespace tempfbdatabase_detail {

// Created once per process, removed at exit with its folder.
QString Template(QString& error)
{
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static QString failure;
    QMutexLocker lock(&mutex);
    if (path.isEmpty() && failure.isEmpty()) {
        fb::PrepareEnvironment();
        dir = std::make_unique<QTemporaryDir>();
        const QString file = dir->filePath(QStringLiteral("template.fdb"));
        try {
            fb::ConnectParams p;
            p.Database = file;
            fb::CreateOptions o;
            o.ForcedWrites = false; // test data need not survive a power cut
            fb::Connection c;
            c.create(p, o);
            c.detach();
            path = file;
        } catch (const fb::Error& e) {
            failure = e.message();
        }
    }
    error = failure;
    return path;
}

} // namespace tempfbdatabase_detail

TempFbDatabase::TempFbDatabase()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString tpl = tempfbdatabase_detail::Template(m_error);
    if (tpl.isEmpty())
        return;
    const QString path = m_dir.filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(tpl, path)) {
        m_error = QStringLiteral("cannot copy the template database to ") + path;
        return;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    m_path = path;
}

fb::ConnectParams TempFbDatabase::params() const
{
    fb::ConnectParams p;
    p.Database = m_path;
    return p;
}
