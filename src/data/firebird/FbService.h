#pragma once
// The engine's service manager: a backup of a database into a backup file
// and the restore of such a file into a new database, both run by the
// engine itself (in this process for a local file, by the server for a
// database behind one). A backup holds only the rows as they are, so a
// database restored from it carries none of the old record versions whose
// bytes a file keeps after an update. Every failure throws fb::Error.

#include <QString>

#include <functional>

namespace fb {

struct ServiceParams {
    QString Server; // "" for the embedded engine, else "host/port"
    QString UserName = QStringLiteral("SYSDBA");
    QString Password; // the embedded engine ignores it
    // Above 0: a line after every so many rows of a table ("10000 records
    // written"), else the engine's own spacing.
    int VerboseInterval = 0;
    // Backup: old record versions are left as they are in the database,
    // not cleaned up on the way (for a file about to be replaced).
    bool NoGarbageCollect = false;
};

class Service {
public:
    Service() = delete;

    // Each line the engine reports while it works ("gbak:    writing data
    // for table ...", "gbak:1000 records written").
    using LineHandler = std::function<void(const QString& ALine)>;

    // Paths are the engine's: local paths for the embedded engine, the
    // server's own for a server.
    static void Backup(const ServiceParams& AParams, const QString& ADatabase, const QString& ABackupFile,
        const LineHandler& AOnLine = {});
    // Creates ADatabase, which must not exist.
    static void Restore(const ServiceParams& AParams, const QString& ABackupFile, const QString& ADatabase,
        const LineHandler& AOnLine = {});
};

} // namespace fb
