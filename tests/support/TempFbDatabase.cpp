/*
 * Gives each object its own database file by copying a template that the first request for its
 * kind builds. The constructor gets the template from TemplatePath(), which has CreateFile() make
 * it, and copies it into the object's folder. The templates are shared by the whole process under
 * a mutex. When a step fails, m_path stays empty.
 */
#include "support/TempFbDatabase.h"

#include "data/DbSchema.h"
#include "data/firebird/FbError.h"

#include <QFile>
#include <QMutex>

#include <memory>

namespace tempfbdatabase_detail {

struct Template {
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    QString failure;
};

bool CreateFile(TempFbDatabase::Kind kind, const QString& file, QString& failure)
{
    fb::ConnectParams p;
    p.Database = file;
    fb::CreateOptions o;
    o.ForcedWrites = false; // test data need not survive a power cut
    if (kind == TempFbDatabase::Kind::Schema) {
        if (TDbSchema::CreateDatabase(p, failure, o))
            return true;
        // With no text here, path and failure would both stay empty and the next TemplatePath()
        // call would build again.
        if (failure.isEmpty())
            failure = QStringLiteral("the schema database could not be made");
        return false;
    }
    try {
        fb::Connection c;
        c.create(p, o);
        // Detached before returning, as the caller copies this file as it stands on disk.
        c.detach();
        return true;
    } catch (const fb::Error& e) {
        failure = e.message();
        return false;
    }
}

// Created once per kind and process, removed at exit with its folder.
QString TemplatePath(TempFbDatabase::Kind kind, QString& error)
{
    static QMutex mutex;
    static Template templates[2];
    QMutexLocker lock(&mutex);
    Template& t = templates[kind == TempFbDatabase::Kind::Schema ? 1 : 0];
    // A kept failure counts as done too: later calls get its message without a new attempt.
    if (t.path.isEmpty() && t.failure.isEmpty()) {
        fb::PrepareEnvironment();
        t.dir = std::make_unique<QTemporaryDir>();
        const QString file = t.dir->filePath(QStringLiteral("template.fdb"));
        if (CreateFile(kind, file, t.failure))
            t.path = file;
    }
    error = t.failure;
    return t.path;
}

} // namespace tempfbdatabase_detail

TempFbDatabase::TempFbDatabase(Kind kind)
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString tpl = tempfbdatabase_detail::TemplatePath(kind, m_error);
    if (tpl.isEmpty())
        return;
    const QString path = m_dir.filePath(QStringLiteral("test.fdb"));
    if (!QFile::copy(tpl, path)) {
        m_error = QStringLiteral("cannot copy the template database to ") + path;
        return;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // Set last, since isValid() looks only at this path.
    m_path = path;
}

fb::ConnectParams TempFbDatabase::params() const
{
    fb::ConnectParams p;
    p.Database = m_path;
    return p;
}
