#include "app/DatabaseRewrite.h"

#include "app/DatabaseUpdate.h"
#include "app/ResSQL.h"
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
#include "utils/system/xFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace databaserewrite_detail {

// The upgrade step that masks the stored requests (DatabaseUpdate.cpp).
const QString MaskingStep = QStringLiteral("EwbRequestFormsMasked");

// The engine reports a table's rows every so many.
constexpr int RowsPerLine = 1000;

// What a row costs in each part of the work, against one another: written
// to the backup, restored, put in one index of its table, counted in the
// new file (as measured on a shop file whose print records hold most of
// its bytes).
constexpr qint64 BackupCost = 20;
constexpr qint64 RestoreCost = 20;
constexpr qint64 IndexCost = 1;
constexpr qint64 CheckCost = 4;

constexpr qint64 MB = 1024 * 1024;

// One bar over the whole start: the masking before the rewrite reads and
// updates the print records once, the rewrite writes every row twice and
// counts it again, so the masking takes the bar's first part and the
// rewrite the rest. The bar only goes on: a step that ends early leaves it
// where it is until the next one moves it.
constexpr int RewriteFrom = 20;
// Where the masking's last update leaves the bar while it is saved.
constexpr int MaskedAt = RewriteFrom - 2;

// How long the end stays on screen before the window goes.
constexpr int EndShownMs = 800;

using TOnProgress = std::function<void(const QString& AStep, int APercent)>;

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
// count, every generator's value and the database's own settings. ARows
// gets each table's rows; AOnTable hears each table once it is counted.
QStringList Fingerprint(fb::Connection& AConnection, QHash<QString, qint64>* ARows = nullptr,
    const std::function<void(const QString&)>& AOnTable = {})
{
    fb::Transaction t(AConnection);
    t.start();
    QStringList lines;
    lines << Value(
        t, QStringLiteral("select MON$PAGE_SIZE, MON$SQL_DIALECT, MON$FORCED_WRITES from MON$DATABASE"));
    lines << Value(t, QStringLiteral("select RDB$CHARACTER_SET_NAME from RDB$DATABASE"));
    for (const QString& table : UserTables(t)) {
        const QString rows = Value(t, QStringLiteral("select count(*) from %1").arg(Quoted(table)));
        lines << table + u' ' + rows;
        if (ARows)
            ARows->insert(table, rows.toLongLong());
        if (AOnTable)
            AOnTable(table);
    }
    for (const QString& generator : Column(t,
             QStringLiteral("select RDB$GENERATOR_NAME from RDB$GENERATORS "
                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1")))
        lines << generator + u' '
                + Value(t, QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(Quoted(generator)));
    t.commit();
    return lines;
}

// The table of every index the restore builds.
QHash<QString, QString> IndexTables(fb::Connection& AConnection)
{
    fb::Transaction t(AConnection);
    t.start();
    QHash<QString, QString> tables;
    fb::Statement s(t,
        QStringLiteral("select RDB$INDEX_NAME, RDB$RELATION_NAME from RDB$INDICES "
                       "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    s.open();
    while (s.fetch())
        tables.insert(s.value(0).toString().trimmed(), s.value(1).toString().trimmed());
    s.close();
    t.commit();
    return tables;
}

// Files are read as they are: cleaning the old one's record versions up
// would only slow down reading a file about to be replaced (the new one
// has none).
fb::ConnectParams LocalParams(const QString& AFilePath)
{
    TFirebirdConnectionParams params;
    params.FromLocal_UTF8(AFilePath);
    fb::ConnectParams connect = params.ToConnectParams();
    connect.NoGarbageCollect = true;
    return connect;
}

const QString MarkSql = QStringLiteral("update or insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                                       "values (?, current_timestamp) matching (STEPNAME)");

void MarkRewritten(fb::Connection& AConnection)
{
    fb::Transaction t(AConnection);
    t.start();
    fb::Statement s(t, MarkSql);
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

// The masking ran and the file was not written anew since. Whether any
// request was masked says nothing: the bytes of deleted records stay.
bool Needed(TAnyDBConnection& AConnection)
{
    const auto done = [&AConnection](const QString& AStep) {
        return IsRow(
            AConnection, QStringLiteral("select 1 from T_UPGRADE_STEP where STEPNAME = '%1'").arg(AStep));
    };
    try {
        return done(MaskingStep) && !done(TDatabaseRewrite::DoneRow());
    } catch (const fb::Error& e) {
        Log(QStringLiteral("无法读取升级记录：%1").arg(e.message()));
        return false;
    }
}

// The backup file and the new database together take about as much as
// the database; a disk without that room is not filled up.
qint64 RoomNeeded(qint64 AFileSize)
{
    return 2 * AFileSize + 100 * MB;
}

QString Megabytes(qint64 ABytes)
{
    return QString::number((ABytes + MB - 1) / MB);
}

QString WhyText(qint64 AFileSize)
{
    // About a minute a gigabyte on an ordinary disk.
    const qint64 minutes = (AFileSize + 512 * MB) / (1024 * MB);
    return QStringLiteral(
        "正在把数据库文件重新写一遍，请不要关闭电脑，也不要结束本软件。\n\n"
        "为什么：旧版本曾把快递公司的账号密钥存在打印记录里。这些密钥已经隐去，"
        "但删除或改动之前的旧内容仍原样留在数据库文件中，也会被复制进每一个备份。"
        "重新写过的文件只含现在的数据，旧密钥从此不再留在文件和以后的备份里。\n\n"
        "数据库文件约 %1 MB，%2。万一中途断电或软件被关闭，数据不会丢失，下次启动时会重新开始。")
        .arg(Megabytes(AFileSize),
            minutes < 1 ? QStringLiteral("预计不到1分钟") : QStringLiteral("预计约需%1分钟").arg(minutes));
}

QString StaysText()
{
    return QStringLiteral("在重写之前，旧版本留下的快递账号密钥仍在数据库文件里，也在此后的每个退出备份里。");
}

// The program's database when it is a local file the embedded engine
// opens; "" for none or one behind a server. A symbolic link gives the
// file it points to: that file is written anew beside itself and the
// link, left as it is, finds the new one under the old name.
QString LocalFile()
{
    const TAnyDBConnection* connection = AnyDB().Connection();
    if (!connection)
        return QString();
    const TFirebirdConnectionParams params = connection->ConnectionParams();
    if (!params.ServerIP.isEmpty() || params.AliasName.isEmpty())
        return QString();
    const QFileInfo info(params.AliasName);
    const QString target = info.canonicalFilePath();
    return target.isEmpty() ? info.absoluteFilePath() : target;
}

// The file carries the mark (false too when it has no step table yet).
bool Marked(TAnyDBConnection& AConnection)
{
    try {
        return IsRow(AConnection,
            QStringLiteral("select 1 from T_UPGRADE_STEP where STEPNAME = '%1'")
                .arg(TDatabaseRewrite::DoneRow()));
    } catch (const fb::Error&) {
        return false;
    }
}

// The disk holding the file has the room a rewrite needs (or it cannot
// tell); ANeeded and ARoom get the bytes.
bool HasRoom(const QString& AFilePath, qint64* ANeeded = nullptr, qint64* ARoom = nullptr)
{
    const qint64 needed = RoomNeeded(QFileInfo(AFilePath).size());
    const qint64 room = TxFile::AvailableBytes(QFileInfo(AFilePath).absolutePath());
    if (ANeeded)
        *ANeeded = needed;
    if (ARoom)
        *ARoom = room;
    return room < 0 || room >= needed;
}

// Writes the file anew beside it and puts the new one in its place; on the
// calling thread, which AOnProgress hears on. False with the reason when
// the old file was kept.
bool Rewrite(const QString& AFilePath, QString& AError, const TOnProgress& AOnProgress)
{
    AError.clear();
    const QString target = QFileInfo(AFilePath).absoluteFilePath();
    const QString fresh = NewFilePath(target);
    const QString backup = BackupFilePath(target);
    if (QFileInfo::exists(fresh) || QFileInfo::exists(backup)) {
        AError = QStringLiteral("无法删除上次未完成的整理留下的文件");
        return false;
    }
    const auto cleanUp = [&] {
        QFile::remove(fresh);
        QFile::remove(backup);
    };
    CutPoint(QStringLiteral("begun"));
    std::unique_ptr<TDatabaseRewriteProgress> progress;
    QString shownStep;
    int shownPercent = -1;
    const auto report = [&] {
        if (!AOnProgress || (progress->Step() == shownStep && progress->Percent() == shownPercent))
            return;
        shownStep = progress->Step();
        shownPercent = progress->Percent();
        AOnProgress(shownStep, shownPercent);
    };
    try {
        QStringList before;
        QHash<QString, qint64> rows;
        QHash<QString, QString> indexTables;
        {
            fb::Connection old;
            old.attach(LocalParams(target));
            before = Fingerprint(old, &rows);
            indexTables = IndexTables(old);
            old.detach();
        }
        progress = std::make_unique<TDatabaseRewriteProgress>(rows, indexTables);
        bool cutInside = false;
        const auto onLine = [&](const QString& AWhere, const QString& ALine) {
            progress->Line(ALine);
            report();
            if (!cutInside && ALine.contains(QStringLiteral("data for table"))) {
                cutInside = true;
                CutPoint(AWhere);
            }
        };
        fb::ServiceParams engine;
        engine.VerboseInterval = RowsPerLine;
        engine.NoGarbageCollect = true;
        progress->Begin(TDatabaseRewriteProgress::TPhase::BackingUp);
        report();
        fb::Service::Backup(engine, target, backup,
            [&](const QString& ALine) { onLine(QStringLiteral("backing-up"), ALine); });
        CutPoint(QStringLiteral("backed-up"));
        cutInside = false;
        progress->Begin(TDatabaseRewriteProgress::TPhase::Restoring);
        report();
        fb::Service::Restore(
            engine, backup, fresh, [&](const QString& ALine) { onLine(QStringLiteral("restoring"), ALine); });
        QFile::remove(backup);
        CutPoint(QStringLiteral("restored"));
        progress->Begin(TDatabaseRewriteProgress::TPhase::Checking);
        report();
        {
            fb::Connection copy;
            copy.attach(LocalParams(fresh));
            const QStringList after = Fingerprint(copy, nullptr, [&](const QString& ATable) {
                progress->TableChecked(ATable);
                report();
            });
            if (after != before) {
                copy.detach();
                cleanUp();
                AError = QStringLiteral("新文件与原数据库不一致");
                return false;
            }
            MarkRewritten(copy);
            copy.detach();
        }
        CutPoint(QStringLiteral("marked"));
    } catch (const fb::Error& e) {
        cleanUp();
        AError = e.message();
        return false;
    }
    QFile::setPermissions(fresh, QFile::permissions(target));
    if (!SyncToDisk(fresh, false)) {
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
    SyncToDisk(QFileInfo(target).absolutePath(), true);
    CutPoint(QStringLiteral("swapped"));
    progress->End();
    report();
    return true;
}

// Rewrite on a thread of its own, while this one (the window's) keeps
// handling events: what the work reports reaches AOnProgress here, in order.
bool RewriteBeside(const QString& AFilePath, QString& AError, const TOnProgress& AOnProgress)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return Rewrite(AFilePath, AError, AOnProgress);
    QObject here;
    QEventLoop loop;
    bool ended = false;
    bool done = false;
    std::thread worker([&] {
        QString error;
        bool ok = false;
        try {
            ok = Rewrite(AFilePath, error, [&here, &AOnProgress](const QString& AStep, int APercent) {
                QMetaObject::invokeMethod(
                    &here,
                    [&AOnProgress, AStep, APercent] {
                        if (AOnProgress)
                            AOnProgress(AStep, APercent);
                    },
                    Qt::QueuedConnection);
            });
        } catch (const std::exception& e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("意外错误");
        }
        // Posted after every report: handled after them.
        QMetaObject::invokeMethod(
            &here,
            [&, ok, error] {
                done = ok;
                AError = error;
                ended = true;
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    while (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return done;
}

} // namespace databaserewrite_detail

TDatabaseRewriteProgress::TDatabaseRewriteProgress(
    const QHash<QString, qint64>& ARows, const QHash<QString, QString>& AIndexTables)
    : m_rows(ARows)
    , m_indexTables(AIndexTables)
{
    namespace d = databaserewrite_detail;
    for (auto it = ARows.cbegin(); it != ARows.cend(); ++it)
        m_tableWeights += it.value() + 1;
    for (auto it = AIndexTables.cbegin(); it != AIndexTables.cend(); ++it)
        m_indexWeights += ARows.value(it.value()) + 1;
    m_total = std::max<qint64>(
        1, (d::BackupCost + d::RestoreCost + d::CheckCost) * m_tableWeights + d::IndexCost * m_indexWeights);
}

void TDatabaseRewriteProgress::Begin(TPhase APhase)
{
    namespace d = databaserewrite_detail;
    m_phase = APhase;
    m_indexing = false;
    // Where the phase begins.
    m_done = 0;
    if (APhase != TPhase::BackingUp)
        m_done += d::BackupCost * m_tableWeights;
    if (APhase == TPhase::Checking)
        m_done += d::RestoreCost * m_tableWeights + d::IndexCost * m_indexWeights;
    m_pieceWeight = 0;
    m_pieceName.clear();
    m_pieceRows = 0;
    m_pieceRowsDone = 0;
}

void TDatabaseRewriteProgress::StartPiece(qint64 AWeight, const QString& AName, qint64 ARows)
{
    m_done += m_pieceWeight;
    m_pieceWeight = AWeight;
    m_pieceName = AName;
    m_pieceRows = ARows;
    m_pieceRowsDone = 0;
}

void TDatabaseRewriteProgress::Line(const QString& ALine)
{
    namespace d = databaserewrite_detail;
    static const QRegularExpression tableData(
        QStringLiteral("^(?:writing|restoring) data for table (\\S+)$"));
    static const QRegularExpression rowsDone(QStringLiteral("^(\\d+) records (?:written|restored)$"));
    static const QRegularExpression indexBuilt(
        QStringLiteral("^activating and creating deferred index (\\S+)$"));
    QString text = ALine.trimmed();
    if (text.startsWith(QLatin1String("gbak:")))
        text = text.mid(5).trimmed();
    const bool restoring = m_phase == TPhase::Restoring;
    if (m_phase == TPhase::Checking)
        return;
    QRegularExpressionMatch m;
    if ((m = tableData.match(text)).hasMatch()) {
        const QString table = m.captured(1);
        const qint64 rows = m_rows.value(table);
        StartPiece((restoring ? d::RestoreCost : d::BackupCost) * (rows + 1), table, rows);
    } else if ((m = rowsDone.match(text)).hasMatch()) {
        if (!m_indexing)
            m_pieceRowsDone = std::clamp<qint64>(m.captured(1).toLongLong(), m_pieceRowsDone, m_pieceRows);
    } else if (restoring && text == QLatin1String("creating indexes")) {
        // Every table's rows are in.
        m_indexing = true;
        StartPiece(0, QString(), 0);
    } else if (restoring && (m = indexBuilt.match(text)).hasMatch()) {
        m_indexing = true;
        const QString index = m.captured(1);
        StartPiece(d::IndexCost * (m_rows.value(m_indexTables.value(index)) + 1), index, 0);
    }
}

void TDatabaseRewriteProgress::TableChecked(const QString& ATable)
{
    namespace d = databaserewrite_detail;
    if (m_phase != TPhase::Checking)
        return;
    StartPiece(0, ATable, 0);
    m_done += d::CheckCost * (m_rows.value(ATable) + 1);
}

void TDatabaseRewriteProgress::End()
{
    m_ended = true;
}

int TDatabaseRewriteProgress::Percent() const
{
    if (m_ended)
        return 100;
    const qint64 piece = m_pieceRows > 0 ? m_pieceWeight * m_pieceRowsDone / m_pieceRows : 0;
    return int(std::clamp<qint64>((m_done + piece) * 100 / m_total, 0, 99));
}

QString TDatabaseRewriteProgress::Step() const
{
    if (m_ended)
        return QStringLiteral("已完成");
    switch (m_phase) {
    case TPhase::BackingUp:
        if (m_pieceName.isEmpty())
            return QStringLiteral("第1步，共3步：把现有数据读出到临时备份文件");
        return QStringLiteral("第1步，共3步：把现有数据读出到临时备份文件（表 %1，%2 / %3 行）")
            .arg(m_pieceName)
            .arg(m_pieceRowsDone)
            .arg(m_pieceRows);
    case TPhase::Restoring:
        if (m_indexing)
            return m_pieceName.isEmpty()
                ? QStringLiteral("第2步，共3步：为新文件建立索引")
                : QStringLiteral("第2步，共3步：为新文件建立索引（%1）").arg(m_pieceName);
        if (m_pieceName.isEmpty())
            return QStringLiteral("第2步，共3步：把数据写入新文件");
        return QStringLiteral("第2步，共3步：把数据写入新文件（表 %1，%2 / %3 行）")
            .arg(m_pieceName)
            .arg(m_pieceRowsDone)
            .arg(m_pieceRows);
    case TPhase::Checking:
        break;
    }
    if (m_pieceName.isEmpty())
        return QStringLiteral("第3步，共3步：核对新文件，再用它换下原文件");
    return QStringLiteral("第3步，共3步：核对新文件，再用它换下原文件（已核对表 %1）").arg(m_pieceName);
}

std::function<void(const QString&)>& TDatabaseRewrite::CutPointHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

bool TDatabaseRewrite::MarkNewDatabase(TAnyDBConnection& AConnection, QString& AError)
{
    try {
        // The step table as the upgrade makes it: the upgrade finds it there.
        const QString table = TDatabaseUpdate::StepTableSql();
        if (!TResSQL_FireDAC::IsDone(AConnection, table)) {
            AConnection.StartTransaction();
            AConnection.ExecSql(table, TAnyDBBindValues());
            AConnection.Commit();
        }
        TAnyDBBindValues values;
        TAnyDBBindValue name;
        name.Value = DoneRow();
        values.Set(QStringLiteral("N"), name);
        AConnection.StartTransaction();
        AConnection.ExecSql(QStringLiteral("update or insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                                           "values (:N, current_timestamp) matching (STEPNAME)"),
            values);
        AConnection.Commit();
    } catch (const fb::Error& e) {
        if (AConnection.InTransaction()) {
            try {
                AConnection.Rollback();
            } catch (const fb::Error&) {
            }
        }
        AError = e.message();
        return false;
    }
    return true;
}

TDatabaseRewrite::TAtStart::TAtStart(TShow AShow)
    : m_show(std::move(AShow))
{
    namespace d = databaserewrite_detail;
    TAnyDBConnection* connection = AnyDB().Connection();
    const QString path = d::LocalFile();
    if (path.isEmpty() || d::Marked(*connection) || !d::HasRoom(path))
        return;
    // The masking comes first: the window explains it already.
    m_view.Why = d::WhyText(QFileInfo(path).size());
    m_view.Step = QStringLiteral("准备：查找旧打印记录里的快递账号密钥…");
    Show();
    TDatabaseUpdate::MaskingProgress() = [this](qint64 ADone, qint64 ATotal) {
        namespace d = databaserewrite_detail;
        if (ATotal < 0) {
            // Read: the window is kept painted every so many requests.
            if (ADone % 500 == 0) {
                m_view.Step
                    = QStringLiteral("准备：查找旧打印记录里的快递账号密钥（已查看 %1 条）").arg(ADone);
                Show();
            }
            return;
        }
        const int percent = ATotal > 0 ? int(ADone * d::MaskedAt / ATotal) : d::MaskedAt;
        if (ADone > 0 && ADone < ATotal && percent == m_view.Percent)
            return;
        m_view.Step = ADone < ATotal
            ? QStringLiteral("准备：隐去旧打印记录里的快递账号密钥（%1 / %2 条）").arg(ADone).arg(ATotal)
            : QStringLiteral("准备：已隐去旧打印记录里的快递账号密钥（%1 条），正在保存…").arg(ATotal);
        m_view.Percent = std::max(m_view.Percent, percent);
        Show();
    };
}

TDatabaseRewrite::TAtStart::~TAtStart()
{
    TDatabaseUpdate::MaskingProgress() = {};
    if (m_shown) {
        m_view.Ended = true;
        Show();
    }
}

void TDatabaseRewrite::TAtStart::Show()
{
    m_shown = !m_view.Ended;
    if (m_show)
        m_show(m_view);
    // The window thread may be busy (the masking) until the next report.
    if (QCoreApplication::instance() && !m_view.Ended)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool TDatabaseRewrite::TAtStart::Run()
{
    namespace d = databaserewrite_detail;
    TDatabaseUpdate::MaskingProgress() = {};
    TAnyDB_Firedac_Firebird& db = AnyDB();
    const QString path = d::LocalFile();
    if (path.isEmpty())
        return true;
    // What a cut rewrite left beside the file.
    for (const QString& left : {d::NewFilePath(path), d::BackupFilePath(path)}) {
        const QFileInfo info(left);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (QFile::remove(left))
            d::Log(QStringLiteral("已删除上次未完成的整理留下的文件：%1").arg(left));
        else
            d::Log(QStringLiteral("无法删除上次未完成的整理留下的文件：%1").arg(left));
    }
    if (!d::Needed(*db.Connection()))
        return true;

    const qint64 size = QFileInfo(path).size();
    qint64 needed = 0;
    qint64 room = 0;
    if (!d::HasRoom(path, &needed, &room)) {
        d::Log(
            QStringLiteral("磁盘空间不足（需要约%1 MB，只有%2 MB），没有重写数据库文件，下次启动时再试：%3")
                .arg(d::Megabytes(needed), d::Megabytes(room), path));
        Ui().MessageBox(QStringLiteral("磁盘空间不足，这次没有重写数据库文件。\n\n"
                                       "重写需要数据库文件所在的磁盘上有约 %1 MB 空闲空间，现在只有 %2 MB。"
                                       "数据库文件：%3\n\n%4请清理出空间，下次启动软件时会再试。")
                            .arg(d::Megabytes(needed), d::Megabytes(room), QDir::toNativeSeparators(path),
                                d::StaysText()),
            QStringLiteral("数据库文件没有重写"), MsgFlags::IconWarning);
        return true;
    }

    m_view.Why = d::WhyText(size);
    m_view.Step = QStringLiteral("正在清点现有数据…");
    m_view.Percent = std::max(m_view.Percent, d::RewriteFrom);
    Show();
    db.CloseConnection();
    fb::PrepareEnvironment();
    QString error;
    const bool done = d::RewriteBeside(path, error, [this](const QString& AStep, int APercent) {
        m_view.Step = AStep;
        m_view.Percent = std::max(m_view.Percent, d::RewriteFrom + APercent * (100 - d::RewriteFrom) / 100);
        if (m_show)
            m_show(m_view);
    });
    if (done) {
        // The end is painted and stays a moment: a window that goes at 99 %
        // leaves the user wondering whether the work was cut.
        m_view.Step = QStringLiteral("已完成");
        m_view.Percent = 100;
        Show();
        if (m_shown && QCoreApplication::instance()) {
            QEventLoop wait;
            QTimer::singleShot(d::EndShownMs, &wait, &QEventLoop::quit);
            wait.exec(QEventLoop::ExcludeUserInputEvents);
        }
    }
    m_view.Ended = true;
    Show();
    if (done)
        d::Log(QStringLiteral("已重写数据库文件，旧记录的内容不再留在文件中：%1").arg(path));
    else
        d::Log(
            QStringLiteral("重写数据库文件没有完成，原文件保留，下次启动时再试：%1（%2）").arg(path, error));
    const bool opened = db.OpenConnection(false) || db.OpenConnection(true);
    if (!done)
        Ui().MessageBox(
            QStringLiteral("数据库文件没有重写成功，原文件保持不变，数据没有丢失。\n\n原因：%1\n\n"
                           "%2下次启动软件时会再试。")
                .arg(error, d::StaysText()),
            QStringLiteral("数据库文件没有重写"), MsgFlags::IconWarning);
    return opened;
}
