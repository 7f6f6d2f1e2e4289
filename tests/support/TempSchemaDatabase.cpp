/*
 * Copies a once-built database with the shop's schema into a folder of its own for each object.
 * The constructor asks SchemaTemplate() for the source file, copies it as "shop.fdb" and makes the
 * copy writable. params() then names that copy for a connection.
 */
#include "support/TempSchemaDatabase.h"

#include "data/DbSchema.h"

#include <QFile>
#include <QMutex>

#include <memory>

namespace tempschemadatabase_detail {

// Built once per process, removed at exit with its folder.
QString SchemaTemplate(QString& error)
{
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    static QString failure;
    // Held through the build, so a second thread waits and then finds the finished path or the
    // failure.
    QMutexLocker lock(&mutex);
    if (path.isEmpty() && failure.isEmpty()) {
        dir = std::make_unique<QTemporaryDir>();
        const QString file = dir->filePath(QStringLiteral("schema.fdb"));
        fb::ConnectParams p;
        p.Database = file;
        fb::CreateOptions o;
        o.ForcedWrites = false; // test data need not survive a power cut
        // Path is set only on success; a failure always gets a text, which stops later calls from
        // building again.
        if (TDbSchema::CreateDatabase(p, failure, o))
            path = file;
        else if (failure.isEmpty())
            failure = QStringLiteral("the schema database could not be made");
    }
    error = failure;
    return path;
}

} // namespace tempschemadatabase_detail

TempSchemaDatabase::TempSchemaDatabase()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QString tpl = tempschemadatabase_detail::SchemaTemplate(m_error);
    if (tpl.isEmpty())
        return;
    const QString path = m_dir.filePath(QStringLiteral("shop.fdb"));
    if (!QFile::copy(tpl, path)) {
        m_error = QStringLiteral("cannot copy the schema database to ") + path;
        return;
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // Reached only with a complete copy, so a failed one leaves the path empty.
    m_path = path;
}

fb::ConnectParams TempSchemaDatabase::params() const
{
    fb::ConnectParams p;
    p.Database = m_path;
    return p;
}
