#include "app/DatabaseRewrite.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbService.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "utils/system/TextFileLog.h"
#include "utils/system/UiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace databaserewrite_detail {

// The upgrade step that masks the stored requests (DatabaseUpdate.cpp).
const QString MaskingStep = QStringLiteral("EwbRequestFormsMasked");

QString NewFilePath(const QString& AFilePath)
{
    return AFilePath + QStringLiteral(".rewrite-new");
}

QString BackupFilePath(const QString& AFilePath)
{
    return AFilePath + QStringLiteral(".rewrite-fbk");
}

void CutPoint(const QString& APoint)
{
    if (const auto& hook = TDatabaseRewrite::CutPointHook())
        hook(APoint);
}

void Log(const QString& AText)
{
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(QStringLiteral("整理数据库文件"), AText, 0);
}

QString Quoted(const QString& AName)
{
    return u'"' + QString(AName).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QStringList Column(fb::Transaction& ATransaction, const QString& ASql)
{
    QStringList values;
    fb::Statement s(ATransaction, ASql);
    s.open();
    while (s.fetch())
        values << s.value(0).toString().trimmed();
    return values;
}

QString Value(fb::Transaction& ATransaction, const QString& ASql)
{
    fb::Statement s(ATransaction, ASql);
    s.open();
    QStringList values;
    if (s.fetch())
        for (int i = 0; i < s.columnCount(); ++i)
            values << s.value(i).toString().trimmed();
    return values.join(u' ');
}

QStringList UserTables(fb::Transaction& ATransaction)
{
    return Column(ATransaction,
        QStringLiteral("select RDB$RELATION_NAME from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                       "and RDB$VIEW_BLR is null order by 1"));
}

// What a complete copy must show as the original does: every table's row
// count, every generator's value and the database's own settings.
QStringList Fingerprint(fb::Connection& AConnection, int* ATables = nullptr)
{
    fb::Transaction t(AConnection);
    t.start();
    QStringList lines;
    lines << Value(
        t, QStringLiteral("select MON$PAGE_SIZE, MON$SQL_DIALECT, MON$FORCED_WRITES from MON$DATABASE"));
    lines << Value(t, QStringLiteral("select RDB$CHARACTER_SET_NAME from RDB$DATABASE"));
    const QStringList tables = UserTables(t);
    if (ATables)
        *ATables = int(tables.size());
    for (const QString& table : tables)
        lines << table + u' ' + Value(t, QStringLiteral("select count(*) from %1").arg(Quoted(table)));
    for (const QString& generator : Column(t,
             QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS "
                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")))
        lines << generator + u' '
                + Value(t, QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(Quoted(generator)));
    t.commit();
    return lines;
}

fb::ConnectParams LocalParams(const QString& AFilePath)
{
    TFirebirdConnectionParams params;
    params.FromLocal_UTF8(AFilePath);
    return params.ToConnectParams();
}

void MarkRewritten(fb::Connection& AConnection)
{
    fb::Transaction t(AConnection);
    t.start();
    fb::Statement s(t,
        QStringLiteral("update or insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                       "values (?, current_timestamp) matching (STEPNAME)"));
    s.setString(0, TDatabaseRewrite::DoneRow());
    s.execute();
    t.commit();
}

// The file's bytes (and, for a folder, its entries) on the disk.
bool SyncToDisk(const QString& APath, bool AFolder)
{
    const int fd = ::open(QFile::encodeName(APath).constData(), AFolder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool IsRow(TAnyDBConnection& AConnection, const QString& ASql)
{
    bool found = false;
    AConnection.OpenSql(ASql, TAnyDBBindValues(), [&found](fb::Statement& st) { found = st.fetch(); });
    return found;
}

enum class TNeed { None, MarkOnly, Rewrite };

TNeed NeedOf(TAnyDBConnection& AConnection)
{
    try {
        if (!IsRow(AConnection,
                QStringLiteral("select 1 from T_UPGRADE_STEP where STEPNAME = '%1'").arg(MaskingStep))
            || IsRow(AConnection,
                QStringLiteral("select 1 from T_UPGRADE_STEP where STEPNAME = '%1'")
                    .arg(TDatabaseRewrite::DoneRow())))
            return TNeed::None;
        // Only the direct couriers' records ever kept a secret.
        return IsRow(AConnection,
                   QStringLiteral(
                       "select 1 from t_Express_Track where OpenPlatform starting with 'vr\\' rows 1"))
            ? TNeed::Rewrite
            : TNeed::MarkOnly;
    } catch (const fb::Error& e) {
        Log(QStringLiteral("无法读取升级记录：%1").arg(e.message()));
        return TNeed::None;
    }
}

} // namespace databaserewrite_detail

std::function<void(const QString&)>& TDatabaseRewrite::CutPointHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

void TDatabaseRewrite::RemoveLeftovers(const QString& AFilePath)
{
    namespace d = databaserewrite_detail;
    for (const QString& path : {d::NewFilePath(AFilePath), d::BackupFilePath(AFilePath)}) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (QFile::remove(path))
            d::Log(QStringLiteral("已删除上次未完成的整理留下的文件：%1").arg(path));
        else
            d::Log(QStringLiteral("无法删除上次未完成的整理留下的文件：%1").arg(path));
    }
}

bool TDatabaseRewrite::Rewrite(const QString& AFilePath, QString& AError)
{
    namespace d = databaserewrite_detail;
    AError.clear();
    const QString target = QFileInfo(AFilePath).absoluteFilePath();
    const QString fresh = d::NewFilePath(target);
    const QString backup = d::BackupFilePath(target);
    RemoveLeftovers(target);
    if (QFileInfo::exists(fresh) || QFileInfo::exists(backup)) {
        AError = QStringLiteral("无法删除上次未完成的整理留下的文件");
        return false;
    }
    // The backup file and the new database together take about as much
    // as the database; a disk without that room is not filled up.
    const qint64 size = QFileInfo(target).size();
    const QStorageInfo disk(QFileInfo(target).absolutePath());
    if (disk.isValid() && disk.bytesAvailable() >= 0
        && disk.bytesAvailable() < 2 * size + 100 * 1024 * 1024) {
        AError = QStringLiteral("磁盘空间不足（需要约%1 MB）").arg((2 * size) / (1024 * 1024) + 100);
        return false;
    }
    const auto cleanUp = [&] {
        QFile::remove(fresh);
        QFile::remove(backup);
    };
    d::CutPoint(QStringLiteral("begun"));
    try {
        fb::PrepareEnvironment();
        QStringList before;
        int tables = 0;
        {
            fb::Connection old;
            old.attach(d::LocalParams(target));
            before = d::Fingerprint(old, &tables);
            old.detach();
        }
        TUiWorkProgress progress(QStringLiteral("正在整理数据库文件，请稍候…"));
        qint64 done = 0;
        // Each table is written once and restored once.
        const qint64 total = 2 * qint64(tables);
        bool cutInside = false;
        const auto onLine = [&](const QString& AWhere, const QString& ALine) {
            if (!ALine.contains(QStringLiteral("data for table")))
                return;
            progress.Set(++done, total);
            if (!cutInside) {
                cutInside = true;
                d::CutPoint(AWhere);
            }
        };
        const fb::ServiceParams engine;
        fb::Service::Backup(engine, target, backup,
            [&](const QString& ALine) { onLine(QStringLiteral("backing-up"), ALine); });
        d::CutPoint(QStringLiteral("backed-up"));
        cutInside = false;
        fb::Service::Restore(
            engine, backup, fresh, [&](const QString& ALine) { onLine(QStringLiteral("restoring"), ALine); });
        QFile::remove(backup);
        d::CutPoint(QStringLiteral("restored"));
        {
            fb::Connection copy;
            copy.attach(d::LocalParams(fresh));
            const QStringList after = d::Fingerprint(copy);
            if (after != before) {
                copy.detach();
                cleanUp();
                AError = QStringLiteral("新文件与原数据库不一致");
                return false;
            }
            d::MarkRewritten(copy);
            copy.detach();
        }
        d::CutPoint(QStringLiteral("marked"));
    } catch (const fb::Error& e) {
        cleanUp();
        AError = e.message();
        return false;
    }
    QFile::setPermissions(fresh, QFile::permissions(target));
    if (!d::SyncToDisk(fresh, false)) {
        cleanUp();
        AError = QStringLiteral("无法写入新文件");
        return false;
    }
    // A rename replaces the old file in one step: under its name there is
    // always one complete database.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        cleanUp();
        AError = QStringLiteral("无法用新文件替换原数据库文件");
        return false;
    }
    d::SyncToDisk(QFileInfo(target).absolutePath(), true);
    d::CutPoint(QStringLiteral("swapped"));
    return true;
}

bool TDatabaseRewrite::RunAtStart()
{
    namespace d = databaserewrite_detail;
    TAnyDB_Firedac_Firebird& db = AnyDB();
    TAnyDBConnection* connection = db.Connection();
    if (!connection)
        return true;
    const TFirebirdConnectionParams params = connection->ConnectionParams();
    if (!params.ServerIP.isEmpty() || params.AliasName.isEmpty())
        return true;
    const QString path = params.AliasName;
    RemoveLeftovers(path);
    switch (d::NeedOf(*connection)) {
    case d::TNeed::None:
        return true;
    case d::TNeed::MarkOnly:
        // No request was ever kept: nothing old to write over.
        try {
            connection->StartTransaction();
            TAnyDBBindValues values;
            TAnyDBBindValue name;
            name.Value = DoneRow();
            values.Set(QStringLiteral("N"), name);
            connection->ExecSql(
                QStringLiteral("update or insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                               "values (:N, current_timestamp) matching (STEPNAME)"),
                values);
            connection->Commit();
        } catch (const fb::Error& e) {
            if (connection->InTransaction()) {
                try {
                    connection->Rollback();
                } catch (const fb::Error&) {
                }
            }
            d::Log(QStringLiteral("无法写入升级记录：%1").arg(e.message()));
        }
        return true;
    case d::TNeed::Rewrite:
        break;
    }
    db.CloseConnection();
    QString error;
    if (Rewrite(path, error))
        d::Log(QStringLiteral("已重写数据库文件，旧记录的内容不再留在文件中：%1").arg(path));
    else
        d::Log(
            QStringLiteral("重写数据库文件没有完成，原文件保留，下次启动时再试：%1（%2）").arg(path, error));
    if (db.OpenConnection(false))
        return true;
    return db.OpenConnection(true);
}
