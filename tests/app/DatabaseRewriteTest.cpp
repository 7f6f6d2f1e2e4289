// The database file written anew after the courier secrets of older print
// records were masked: what the start leaves in data.fdb and in the next
// exit backup, read as raw bytes, what its window shows, what the user is
// told when it cannot be done, and a kill at each step of the rewrite.

#include "app/DatabaseRewrite.h"
#include "app/App.h"
#include "app/DatabaseBackup.h"
#include "app/DatabaseCreation.h"
#include "app/DatabaseUpdate.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "shell/MainFormMaintenance.h"
#include "shell/MainFormStartup.h"
#include "support/PaintedTexts.h"
#include "support/ScopedAnyDB.h"
#include "support/ScriptedUi.h"
#include "utils/system/xFile.h"
#include "utils/system/xPath.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QMap>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace databaserewritetest {

// Each secret an older program stored, as it stands in the request.
struct TMarker {
    const char* Name;
    const char* Secret;
};

constexpr TMarker Markers[] = {
    {"Sure secretKey", "SURE-SECRET-K3x9"},
    {"Sure token", "SURE-TOKEN-Q7w2"},
    {"Sure secretKey in a large request", "SURE-SECRET-BIG-M1v5"},
    {"Ky platformFlag", "KY-FLAG-P4z8"},
    {"Ky appsecret", "KY-APPSECRET-A5r1"},
    {"Ky sign", "KY-SIGN-S6t0"},
    {"Ky token", "KY-TOKEN-T8u6"},
    {"Unitop customerId, percent-encoded", "UT-CUSTOMER-C9y3"},
    {"Yunda validation digest", "5f3c9a0b7e214d6c8a1f2e3d4c5b6a79"},
};

QString S(const char* AText)
{
    return QString::fromLatin1(AText);
}

// The print records an older program kept, each request as it was sent.
QList<std::pair<QString, QString>> OlderRequests()
{
    const QString unitopXml = QStringLiteral("<RequestOrder><ecCompanyId>UT-CO</ecCompanyId><customerId>")
        + S(Markers[7].Secret)
        + QStringLiteral("</customerId><txLogisticID>VR1</txLogisticID></RequestOrder>");
    // A receiver's long remark puts this request on blob pages of its own.
    QString remark;
    for (int i = 0; remark.size() < 20000; ++i)
        remark += QStringLiteral("备注%1，").arg(i);
    return {
        {QStringLiteral("vr\\sure"),
            QStringLiteral(
                R"({"appkey":"SURE-APP","token":"%1","params":{"secretKey":"%2","receiver":"张三"}})")
                .arg(S(Markers[1].Secret), S(Markers[0].Secret))},
        {QStringLiteral("vr\\sure"),
            QStringLiteral(R"({"appkey":"SURE-APP","params":{"secretKey":"%1","remark":"%2"}})")
                .arg(S(Markers[2].Secret), remark)},
        {QStringLiteral("vr\\ky"),
            QStringLiteral(
                R"({"platformFlag":"%1","appsecret":"%2","sign":"%3","token":"%4","orderInfos":[]})")
                .arg(S(Markers[3].Secret), S(Markers[4].Secret), S(Markers[5].Secret), S(Markers[6].Secret))},
        {QStringLiteral("vr\\Unitop"),
            QStringLiteral("Logistics_interface=%1&type=online")
                .arg(QString::fromLatin1(QUrl::toPercentEncoding(unitopXml)))},
        {QStringLiteral("vr\\yunda"),
            QStringLiteral("partnerid=YD-10086&version=1.0&request=data&xmldata=PG9yZGVy&validation=%1")
                .arg(S(Markers[8].Secret))},
    };
}

// The markers found in a file's bytes.
QStringList SecretsIn(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("(cannot read %1)").arg(APath)};
    const QByteArray bytes = f.readAll();
    QStringList found;
    for (const TMarker& m : Markers)
        if (bytes.contains(m.Secret))
            found << S(m.Name);
    return found;
}

QVariantList Column(TAnyDBConnection& AConnection, const QString& ASql)
{
    QVariantList values;
    AConnection.OpenSql(ASql, TAnyDBBindValues(), [&values](fb::Statement& st) {
        while (st.fetch())
            values << st.value(0);
    });
    return values;
}

// What the shop has in the database: every table's rows counted and the
// print records as stored.
QStringList Contents(TAnyDBConnection& AConnection)
{
    QStringList lines;
    for (const QVariant& table : Column(AConnection,
             QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS "
                            "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 and RDB$VIEW_BLR is null order by 1"))) {
        const QString name = table.toString();
        if (name == QLatin1String("T_UPGRADE_STEP"))
            continue;
        lines << name + u' '
                + Column(AConnection, QStringLiteral("select count(*) from %1").arg(name))
                      .value(0)
                      .toString();
    }
    for (const QVariant& v : Column(AConnection,
             QStringLiteral("select TrackID || ' ' || OpenPlatform || ' ' || EwbRequestJson "
                            "from t_Express_Track order by TrackID")))
        lines << v.toString();
    return lines;
}

bool HasRow(TAnyDBConnection& AConnection, const QString& AStep)
{
    return !Column(
        AConnection, QStringLiteral("select 1 from T_UPGRADE_STEP where STEPNAME = '%1'").arg(AStep))
                .isEmpty();
}

// The markers found in each exit backup a close of the program makes, by
// the backup's file name; "(n backups)" when there are not the two (drive
// D: and the USB stick).
QStringList ExitBackupSecrets(const QStringList& AFolders)
{
    TMainFormMaintenance::RunExitBackups();
    QStringList backups;
    for (const QString& folder : AFolders) {
        QDirIterator it(folder, {QStringLiteral("*.bak")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            backups << it.next();
    }
    if (backups.size() != 2)
        return {QStringLiteral("(%1 backups)").arg(backups.size())};
    QStringList found;
    for (const QString& backup : backups)
        for (const QString& name : SecretsIn(backup))
            found << QFileInfo(backup).fileName() + QStringLiteral(": ") + name;
    return found;
}

// What the rewrite's window shows at one moment: all the texts it draws
// run together ("" when it is not on screen) and the percent on its bar.
struct TWindowShown {
    QString Texts;
    int Percent = -1;
};

TWindowShown RewriteWindowNow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowTitle() != QStringLiteral("正在重写数据库文件"))
            continue;
        TWindowShown shown;
        for (const paintedtexts::TPaintedText& t : paintedtexts::TextsOf(w))
            shown.Texts += t.Text;
        shown.Texts.remove(QRegularExpression(QStringLiteral("\\s")));
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\d+)%")).match(shown.Texts);
        if (m.hasMatch())
            shown.Percent = m.captured(1).toInt();
        return shown;
    }
    return {};
}

// Every frame the rewrite's window paints, from the first to the last: the
// value its bar was last painted with and the texts its labels were last
// painted with, each change once (a text set but never painted is not
// seen); and each text a paint cuts (a label given fewer lines than its
// text needs, or the window past the screen's work area), once.
class TPaintedFrames : public QObject {
public:
    TPaintedFrames() { qApp->installEventFilter(this); }
    ~TPaintedFrames() override { qApp->removeEventFilter(this); }
    TPaintedFrames(const TPaintedFrames&) = delete;
    TPaintedFrames& operator=(const TPaintedFrames&) = delete;
    QList<std::pair<int, QString>> Frames;
    QStringList Cut;

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        auto* widget = qobject_cast<QWidget*>(AObject);
        if (AEvent->type() != QEvent::Paint || !widget
            || widget->window()->windowTitle() != QStringLiteral("正在重写数据库文件"))
            return false;
        if (const auto* bar = qobject_cast<const QProgressBar*>(widget))
            m_value = bar->value();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            m_texts[label] = label->text();
            if (label->heightForWidth(label->width()) > label->height())
                AddCut(QStringLiteral("%1 high, needs %2: %3")
                           .arg(label->height())
                           .arg(label->heightForWidth(label->width()))
                           .arg(label->text()));
        }
        QString said;
        for (const QLabel* l : widget->window()->findChildren<QLabel*>())
            said += m_texts.value(l);
        const std::pair<int, QString> frame {m_value, said};
        if (Frames.isEmpty() || Frames.last() != frame)
            Frames.append(frame);
        const QRect area = widget->screen()->availableGeometry();
        if (!area.contains(widget->window()->geometry()))
            AddCut(QStringLiteral("window %1x%2 on %3x%4")
                       .arg(widget->window()->width())
                       .arg(widget->window()->height())
                       .arg(area.width())
                       .arg(area.height()));
        return false;
    }

private:
    void AddCut(const QString& ACut)
    {
        if (!Cut.contains(ACut))
            Cut.append(ACut);
    }

    int m_value = -1;
    QHash<const QLabel*, QString> m_texts;
};

// The same, asked from the thread that does the rewrite: read on the
// window's thread while the work waits.
TWindowShown RewriteWindowFromWork()
{
    if (QThread::currentThread() == qApp->thread())
        return RewriteWindowNow();
    TWindowShown shown;
    QMetaObject::invokeMethod(
        qApp, [&shown] { shown = RewriteWindowNow(); }, Qt::BlockingQueuedConnection);
    return shown;
}

quint64 InodeOf(const QString& APath)
{
    struct stat st { };
    return ::stat(QFile::encodeName(APath).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QStringList LeftoversBeside(const QString& APath)
{
    const QFileInfo info(APath);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
}

// The process-wide objects a start and an exit of the single-computer role
// read, with the backup folders (drive D: and the "USB stick") in a
// temporary folder.
class TStartScope {
public:
    explicit TStartScope(const QString& AFdbPath, const QString& AFolder)
        : m_usb(AFolder + QStringLiteral("/media/U盘"))
    {
        QDir().mkpath(AFolder + QStringLiteral("/d"));
        QDir().mkpath(m_usb);
        TxPath::SetDriveMountPoint(QLatin1Char('D'), AFolder + QStringLiteral("/d"));
        SoftwareSlot() = &m_software;
        AppSlot() = &m_app;
        SysSlot() = &m_sys;
        m_app.FAppDeployment = TAppDeployment::adSingle;
        m_app.fdbFilePath = AFdbPath;
        m_sys.Setting()->Backup->ExitingBackupUsed = true;
        m_sys.Setting()->Backup->ExitingBackupDisk1 = QDir::toNativeSeparators(m_usb);
    }
    ~TStartScope()
    {
        TxPath::ResetDriveMountPoints();
        SoftwareSlot() = nullptr;
        AppSlot() = nullptr;
        SysSlot() = nullptr;
    }
    TStartScope(const TStartScope&) = delete;
    TStartScope& operator=(const TStartScope&) = delete;
    QString UsbFolder() const { return m_usb; }

private:
    QString m_usb;
    TSoftware m_software;
    TApp m_app;
    TSys m_sys;
};

} // namespace databaserewritetest

class DatabaseRewriteTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_dir = std::make_unique<QTemporaryDir>();
        s_upgradedPath = s_dir->filePath(QStringLiteral("upgraded.fdb"));
        QString error;
        if (!TDatabaseCreation::CreateEmptyDatabase(s_upgradedPath, error))
            return;
        ScopedAnyDB scope(s_upgradedPath);
        s_ready = scope.opened() && TDatabaseUpdate::AlterDatabaseStructure_All()
            && TDatabaseUpdate::FailedStatementCount() == 0;
    }
    static void TearDownTestSuite() { s_dir.reset(); }
    void SetUp() override { ASSERT_TRUE(s_ready); }

    // How the older database's courier records ended.
    enum class TOlder {
        Kept, // kept as they were sent
        Deleted, // deleted before the upgrade
        DeletedThenMarked, // deleted, and a start with the first rule marked it
    };

    // A database as an older program left it, before the masking: its
    // print records keep the requests as sent (or held them before they
    // were deleted). Its contents after the masking in AMasked.
    QString OlderDatabase(
        const QString& AFolder, QStringList* AMasked = nullptr, TOlder AOlder = TOlder::Kept)
    {
        namespace d = databaserewritetest;
        QDir().mkpath(AFolder);
        const QString path = AFolder + QStringLiteral("/data.fdb");
        EXPECT_TRUE(QFile::copy(s_upgradedPath, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ScopedAnyDB scope(path);
        EXPECT_TRUE(scope.opened());
        TAnyDBConnection& c = scope.connection();
        int id = 0;
        for (const auto& [platform, request] : d::OlderRequests()) {
            TAnyDBBindValues values;
            TAnyDBBindValue v;
            v.Value = platform;
            values.Set(QStringLiteral("Platform"), v);
            v.Value = request;
            values.Set(QStringLiteral("Request"), v);
            c.ExecSql(QStringLiteral("insert into t_Express_Track (TrackID, OpenPlatform, EwbRequestJson) "
                                     "values (%1, :Platform, :Request)")
                          .arg(++id),
                values);
        }
        c.ExecSql(
            QStringLiteral("delete from T_UPGRADE_STEP where STEPNAME in ('EwbRequestFormsMasked', '%1')")
                .arg(TDatabaseRewrite::DoneRow()),
            TAnyDBBindValues());
        if (AOlder != TOlder::Kept)
            c.ExecSql(QStringLiteral("delete from t_Express_Track"), TAnyDBBindValues());
        if (AOlder == TOlder::DeletedThenMarked)
            c.ExecSql(QStringLiteral("insert into T_UPGRADE_STEP (STEPNAME, DONEDATETIME) "
                                     "select 'EwbRequestFormsMasked', current_timestamp from RDB$DATABASE "
                                     "union all select 'MaskedRequestsRewritten', current_timestamp "
                                     "from RDB$DATABASE"),
                TAnyDBBindValues());
        if (AMasked) {
            // What the shop's data is after the masking, the rewrite aside.
            const QString copy = AFolder + QStringLiteral("/masked.fdb");
            EXPECT_TRUE(QFile::copy(path, copy));
            ScopedAnyDB masked(copy);
            // A database an earlier start marked went through the masking then.
            EXPECT_EQ(TDatabaseUpdate::AlterDatabaseStructure_All(), AOlder != TOlder::DeletedThenMarked);
            masked.db().ReOpenDatabase();
            *AMasked = d::Contents(masked.connection());
            masked.db().CloseConnection();
            // The fault: the masking alone leaves the old requests' bytes in the file.
            EXPECT_TRUE(d::SecretsIn(copy).contains(QStringLiteral("Ky appsecret")))
                << d::SecretsIn(copy).join(u',').toStdString();
            QFile::remove(copy);
        }
        return path;
    }

    // The same with enough print records (3500) for the engine to report
    // their rows on the way.
    QString OlderDatabaseWithManyRecords(const QString& AFolder)
    {
        const QString path = OlderDatabase(AFolder);
        ScopedAnyDB more(path);
        EXPECT_TRUE(more.opened());
        more.connection().ExecSql(QStringLiteral("insert into t_Express_Track (TrackID, OpenPlatform) "
                                                 "select first 3495 100 + row_number() over (), 'cainiao' "
                                                 "from RDB$TYPES a cross join RDB$TYPES b"),
            TAnyDBBindValues());
        return path;
    }

    static inline std::unique_ptr<QTemporaryDir> s_dir;
    static inline QString s_upgradedPath;
    static inline bool s_ready = false;
    ScriptedUi m_ui;
    QTemporaryDir m_dir;
};

// The start that masks the older requests writes the file anew once: no
// secret is left in data.fdb, nor in the exit backup copied to the USB
// stick, and the shop's data is all there. Two more starts leave the file
// as it is.
TEST_F(DatabaseRewriteTest, AfterTheMaskingNoSecretIsLeftInTheFileOrTheNextExitBackup)
{
    namespace d = databaserewritetest;
    QStringList masked;
    const QString path = OlderDatabase(m_dir.filePath(QStringLiteral("shop")), &masked);
    ASSERT_EQ(d::SecretsIn(path).size(), qsizetype(std::size(d::Markers)))
        << d::SecretsIn(path).join(u',').toStdString();
    d::TStartScope start(path, m_dir.path());
    ScopedAnyDB scope(path);
    ASSERT_TRUE(scope.opened());

    ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
    ASSERT_TRUE(scope.db().IsConnected());
    EXPECT_EQ(d::Contents(scope.connection()), masked);
    EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
    EXPECT_TRUE(d::LeftoversBeside(path).isEmpty()) << d::LeftoversBeside(path).join(u',').toStdString();
    const quint64 rewritten = d::InodeOf(path);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
        EXPECT_EQ(d::InodeOf(path), rewritten);
    }
    scope.db().CloseConnection();
    EXPECT_EQ(d::SecretsIn(path).join(u','), QString());

    EXPECT_EQ(
        d::ExitBackupSecrets({m_dir.filePath(QStringLiteral("d")), start.UsbFolder()}).join(u','), QString());
}

// A data.fdb that is a symbolic link to the database elsewhere: the file
// it points to is written anew and the link stays the same link, so the
// secrets are gone from what the program opens under its name.
TEST_F(DatabaseRewriteTest, ADatabaseBehindASymbolicLinkIsRewrittenWhereItLies)
{
    namespace d = databaserewritetest;
    QStringList masked;
    const QString target = OlderDatabase(m_dir.filePath(QStringLiteral("disk")), &masked);
    const QString link = m_dir.filePath(QStringLiteral("shop/data.fdb"));
    ASSERT_TRUE(QDir().mkpath(m_dir.filePath(QStringLiteral("shop"))));
    ASSERT_TRUE(QFile::link(target, link));
    d::TStartScope start(link, m_dir.path());
    ScopedAnyDB scope(link);
    ASSERT_TRUE(scope.opened());

    ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
    ASSERT_TRUE(scope.db().IsConnected());
    EXPECT_EQ(d::Contents(scope.connection()), masked);
    EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
    scope.db().CloseConnection();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(QFileInfo(link).symLinkTarget().toStdString(), target.toStdString());
    EXPECT_EQ(d::SecretsIn(target).join(u','), QString());
    EXPECT_TRUE(d::LeftoversBeside(target).isEmpty()) << d::LeftoversBeside(target).join(u',').toStdString();
    EXPECT_TRUE(d::LeftoversBeside(link).isEmpty()) << d::LeftoversBeside(link).join(u',').toStdString();
}

// Courier records deleted before the upgrade leave their requests' bytes
// in the file though the masking finds nothing to mask, also when a start
// with the first rule only marked such a database: the first start with
// this one writes the file anew, and neither data.fdb nor the next exit
// backup holds a secret.
TEST_F(DatabaseRewriteTest, CourierRecordsDeletedBeforeTheUpgradeLeaveNoSecretBehind)
{
    namespace d = databaserewritetest;
    const struct {
        const char* Name;
        TOlder Older;
    } cases[] = {
        {"deleted", TOlder::Deleted},
        {"deleted-then-marked", TOlder::DeletedThenMarked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = m_dir.filePath(QString::fromLatin1(c.Name));
        QStringList masked;
        const QString path = OlderDatabase(folder, &masked, c.Older);
        ASSERT_FALSE(d::SecretsIn(path).isEmpty()) << "the deleted requests' bytes were to be in the file";
        d::TStartScope start(path, folder);
        ScopedAnyDB scope(path);
        ASSERT_TRUE(scope.opened());
        ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
        ASSERT_TRUE(scope.db().IsConnected());
        EXPECT_EQ(d::Contents(scope.connection()), masked);
        EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
        scope.db().CloseConnection();
        EXPECT_EQ(d::SecretsIn(path).join(u','), QString());
        EXPECT_EQ(
            d::ExitBackupSecrets({folder + QStringLiteral("/d"), start.UsbFolder()}).join(u','), QString());
        EXPECT_TRUE(m_ui.Messages.isEmpty()) << m_ui.Messages.value(0).Text.toStdString();
    }
}

// The window comes up before the masking of the older requests begins and
// says what is done, why and how long it may take; it follows the masking,
// then the rewrite from before the backup's first line, one bar over both
// moving from step to step with the work and never back, and it paints the
// end before it is gone.
TEST_F(DatabaseRewriteTest, TheWindowExplainsBeforeTheWorkBeginsAndMovesWithIt)
{
    namespace d = databaserewritetest;
    const QString path = OlderDatabaseWithManyRecords(m_dir.filePath(QStringLiteral("shop")));
    d::TStartScope start(path, m_dir.path());
    ScopedAnyDB scope(path);
    ASSERT_TRUE(scope.opened());
    QMap<QString, d::TWindowShown> seen;
    // Every frame the window paints: its bar's value, with what it says then.
    d::TPaintedFrames painted;
    const QList<std::pair<int, QString>>& bar = painted.Frames;
    // Before the masking's first statement and once it has written its row.
    TDatabaseUpdate::CutPointHook() = [&seen](const QString& AStep) {
        if (AStep != QStringLiteral("EwbRequestFormsMasked"))
            return;
        const d::TWindowShown shown = d::RewriteWindowNow();
        if (!seen.contains(QStringLiteral("masking")))
            seen.insert(QStringLiteral("masking"), shown);
        seen.insert(QStringLiteral("masked"), shown);
    };
    TDatabaseRewrite::CutPointHook()
        = [&seen](const QString& APoint) { seen.insert(APoint, d::RewriteWindowFromWork()); };
    const bool prepared = TMainFormStartup::Sub_PrepareDatabase();
    TDatabaseUpdate::CutPointHook() = {};
    TDatabaseRewrite::CutPointHook() = {};
    ASSERT_TRUE(prepared);

    // What is done and why, before the masking and before the backup's first line.
    // One bar over the whole work: the masking fills its first part, and
    // the rewrite goes on from there.
    const struct {
        const char* Point;
        const char* Step;
    } explained[] = {
        {"masking", "准备：查找旧打印记录里的快递账号密钥"},
        {"masked", "准备：已隐去旧打印记录里的快递账号密钥（5条），正在保存"},
        {"begun", "正在清点现有数据"},
    };
    int shownBefore = 0;
    for (const auto& e : explained) {
        SCOPED_TRACE(e.Point);
        const d::TWindowShown shown = seen.value(QString::fromLatin1(e.Point));
        for (const char* said : {"正在把数据库文件重新写一遍", "快递公司的账号密钥", "删除或改动之前的旧内容",
                 "每一个备份", "预计不到1分钟", "数据不会丢失", e.Step})
            EXPECT_TRUE(shown.Texts.contains(QString::fromUtf8(said)))
                << said << " in " << shown.Texts.toStdString();
        EXPECT_GE(shown.Percent, shownBefore) << shown.Texts.toStdString();
        EXPECT_LT(shown.Percent, 50) << shown.Texts.toStdString();
        shownBefore = shown.Percent;
    }
    EXPECT_GT(seen.value(QStringLiteral("masked")).Percent, 0);

    // Each step says which it is; the bar has gone on when a step is done.
    const struct {
        const char* Point;
        const char* Step;
        bool Done;
    } steps[] = {
        {"backing-up", "第1步，共3步：把现有数据读出到临时备份文件（表", false},
        {"backed-up", "第1步，共3步", true},
        {"restoring", "第2步，共3步：把数据写入新文件（表", false},
        {"restored", "第2步，共3步", true},
        {"marked", "第3步，共3步：核对新文件", true},
    };
    int before = shownBefore;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Point);
        const d::TWindowShown shown = seen.value(QString::fromLatin1(step.Point));
        EXPECT_TRUE(shown.Texts.contains(QString::fromUtf8(step.Step))) << shown.Texts.toStdString();
        if (step.Done) {
            EXPECT_GT(shown.Percent, before) << shown.Texts.toStdString();
        } else {
            EXPECT_GE(shown.Percent, before) << shown.Texts.toStdString();
        }
        EXPECT_LT(shown.Percent, 100) << shown.Texts.toStdString();
        before = shown.Percent;
    }
    EXPECT_EQ(d::RewriteWindowNow().Texts, QString());
    EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));

    // Through the backup and the restore the bar moves on with the rows the
    // engine reports, never back, and it shows the end before it goes.
    const QString rows = QStringLiteral("（表 T_EXPRESS_TRACK，%1 / 3500 行）");
    const struct {
        const char* Step;
        const char* Rows;
    } moves[] = {
        {"第1步，共3步：把现有数据读出到临时备份文件", "1000"},
        {"第1步，共3步：把现有数据读出到临时备份文件", "2000"},
        {"第1步，共3步：把现有数据读出到临时备份文件", "3000"},
        {"第1步，共3步：把现有数据读出到临时备份文件", "3500"},
        {"第2步，共3步：把数据写入新文件", "1000"},
        {"第2步，共3步：把数据写入新文件", "2000"},
        {"第2步，共3步：把数据写入新文件", "3000"},
        {"第2步，共3步：把数据写入新文件", "3500"},
    };
    const auto at = [&bar](const QString& AText) {
        for (qsizetype i = 0; i < bar.size(); ++i)
            if (bar[i].second.contains(AText))
                return i;
        return qsizetype(-1);
    };
    const qsizetype saving = at(QStringLiteral("正在保存"));
    qsizetype from = at(QStringLiteral("正在清点现有数据"));
    ASSERT_GE(saving, 0);
    ASSERT_GT(from, saving);
    EXPECT_GE(bar[from].first, bar[saving].first) << "the bar went back for the rewrite";
    for (const auto& m : moves) {
        const QString said = QString::fromUtf8(m.Step) + rows.arg(QString::fromLatin1(m.Rows));
        const qsizetype i = at(said);
        ASSERT_GT(i, from) << said.toStdString();
        EXPECT_GT(bar[i].first, bar[from].first) << said.toStdString();
        from = i;
    }
    ASSERT_FALSE(bar.isEmpty());
    EXPECT_TRUE(painted.Cut.isEmpty()) << painted.Cut.join(u'\n').toStdString();
    for (qsizetype i = 1; i < bar.size(); ++i)
        EXPECT_GE(bar[i].first, bar[i - 1].first) << bar[i].second.toStdString();
    EXPECT_EQ(bar.last().first, 100);
    EXPECT_TRUE(bar.last().second.contains(QStringLiteral("已完成"))) << bar.last().second.toStdString();
}

// Started by the screen-size test: a start on the database it names, on
// the screen it gives, saying each text the window cut. Skipped in an
// ordinary run.
TEST(DatabaseRewriteScreenChild, StartsAndSaysWhatWasCut)
{
    const QString path = qEnvironmentVariable("PP_REWRITE_SCREEN_DB");
    if (path.isEmpty())
        GTEST_SKIP() << "started by the screen-size test of DatabaseRewriteTest";
    databaserewritetest::TStartScope start(path, QFileInfo(path).absolutePath());
    ScopedAnyDB scope(path);
    ASSERT_TRUE(scope.opened());
    databaserewritetest::TPaintedFrames painted;
    const bool prepared = TMainFormStartup::Sub_PrepareDatabase();
    for (const QString& cut : painted.Cut)
        std::printf("CUT %s\n", qPrintable(cut));
    std::printf("FRAMES %d LAST %s\n", int(painted.Frames.size()),
        painted.Frames.isEmpty() ? "" : qPrintable(painted.Frames.last().second));
    std::puts(prepared ? "DONE" : "FAILED");
    std::fflush(stdout);
}

// On a work area of 1024×768 and of 1366×768 every text of the window is
// whole in every frame it paints, the long steps that wrap included, and
// the window stays on the screen.
TEST_F(DatabaseRewriteTest, TheWindowsTextsAreWholeOnSmallScreens)
{
    for (const QSize screen : {QSize(1024, 768), QSize(1366, 768)}) {
        const QString name = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
        SCOPED_TRACE(name.toStdString());
        const QString folder = m_dir.filePath(name);
        const QString path = OlderDatabaseWithManyRecords(folder);
        const QString config = folder + QStringLiteral("/screen.json");
        {
            QFile f(config);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral(R"({"screens":[{"name":"S","x":0,"y":0,"width":%1,"height":%2,)"
                                   R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                        .arg(screen.width())
                        .arg(screen.height())
                        .toUtf8());
        }
        QTemporaryDir locks;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("PP_REWRITE_SCREEN_DB"), path);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DatabaseRewriteScreenChild.*"),
                QStringLiteral("--gtest_brief=1")});
        ASSERT_TRUE(child.waitForFinished(-1));
        const QString said = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_TRUE(said.contains(QStringLiteral("\nDONE"))) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("已完成"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("CUT "))) << said.toStdString();
    }
}

// The bar over both phases, from the lines the engine reported for a file
// of three tables (3500 print records, one settings row, no goods) with
// three indexes: at the first table line of each phase, at every thousand
// rows and index, and after each table the new file is checked for.
TEST(DatabaseRewriteProgressTest, TheBarFollowsTheEnginesLinesThroughBothPhases)
{
    using TPhase = TDatabaseRewriteProgress::TPhase;
    TDatabaseRewriteProgress progress({{QStringLiteral("T_EXPRESS_TRACK"), 3500},
                                          {QStringLiteral("T_SYS"), 1}, {QStringLiteral("T_JXC_GOODS"), 0}},
        {{QStringLiteral("PK_T_EXPRESS_TRACK"), QStringLiteral("T_EXPRESS_TRACK")},
            {QStringLiteral("T_EXPRESS_TRACK_EWBNO"), QStringLiteral("T_EXPRESS_TRACK")},
            {QStringLiteral("PK_T_SYS"), QStringLiteral("T_SYS")}});
    enum TKind { Begins, Line, Checked, Ends };
    const struct {
        TKind Kind;
        const char* Text; // the line, or the phase or table
        int Percent;
        const char* Step; // nullptr: not looked at
    } run[] = {
        {Begins, "backup", 0, "第1步，共3步：把现有数据读出到临时备份文件"},
        {Line, "gbak:readied database /tmp/s.fdb for backup", 0, nullptr},
        {Line, "gbak:database /tmp/s.fdb has a page size of 8192 bytes.", 0, nullptr},
        {Line, "gbak:    writing table T_EXPRESS_TRACK", 0, nullptr},
        {Line, "gbak:    writing data for table T_JXC_GOODS", 0,
            "第1步，共3步：把现有数据读出到临时备份文件（表 T_JXC_GOODS，0 / 0 行）"},
        {Line, "gbak:0 records written", 0, nullptr},
        {Line, "gbak:    writing index PK_T_SYS", 0, nullptr},
        {Line, "gbak:    writing data for table T_SYS", 0, nullptr},
        {Line, "gbak:1 records written", 0,
            "第1步，共3步：把现有数据读出到临时备份文件（表 T_SYS，1 / 1 行）"},
        {Line, "gbak:    writing index PK_T_EXPRESS_TRACK", 0, nullptr},
        {Line, "gbak:    writing data for table T_EXPRESS_TRACK", 0, nullptr},
        {Line, "gbak:1000 records written", 12,
            "第1步，共3步：把现有数据读出到临时备份文件（表 T_EXPRESS_TRACK，1000 / 3500 行）"},
        {Line, "gbak:2000 records written", 24, nullptr},
        {Line, "gbak:3000 records written", 37, nullptr},
        {Line, "gbak:3500 records written", 43, nullptr},
        {Line, "gbak:writing constraint PK_T_EXPRESS_TRACK", 43, nullptr},
        {Line, "gbak:closing file, committing, and finishing. 10732544 bytes written", 43, nullptr},
        {Begins, "restore", 43, "第2步，共3步：把数据写入新文件"},
        {Line, "gbak:opened file /tmp/s.fbk ", 43, nullptr},
        {Line, "gbak:restoring table T_EXPRESS_TRACK ", 43, nullptr},
        {Line, "gbak:    restoring index PK_T_SYS ", 43, nullptr},
        {Line, "gbak:restoring data for table T_SYS ", 43,
            "第2步，共3步：把数据写入新文件（表 T_SYS，0 / 1 行）"},
        {Line, "gbak:   1 records restored ", 43, nullptr},
        {Line, "gbak:    restoring index T_EXPRESS_TRACK_EWBNO ", 43, nullptr},
        {Line, "gbak:restoring data for table T_EXPRESS_TRACK ", 43, nullptr},
        {Line, "gbak:   1000 records restored ", 55,
            "第2步，共3步：把数据写入新文件（表 T_EXPRESS_TRACK，1000 / 3500 行）"},
        {Line, "gbak:   2000 records restored ", 68, nullptr},
        {Line, "gbak:   3000 records restored ", 80, nullptr},
        {Line, "gbak:   3500 records restored ", 86, nullptr},
        {Line, "gbak:   3500 records restored ", 86, nullptr},
        {Line, "gbak:creating indexes ", 86, "第2步，共3步：为新文件建立索引"},
        {Line, "gbak:    activating and creating deferred index PK_T_SYS ", 86,
            "第2步，共3步：为新文件建立索引（PK_T_SYS）"},
        {Line, "gbak:    activating and creating deferred index PK_T_EXPRESS_TRACK ", 86, nullptr},
        {Line, "gbak:    activating and creating deferred index T_EXPRESS_TRACK_EWBNO ", 89, nullptr},
        {Line, "gbak:finishing, closing, and going home ", 89, nullptr},
        {Begins, "check", 91, "第3步，共3步：核对新文件，再用它换下原文件"},
        {Checked, "T_EXPRESS_TRACK", 99,
            "第3步，共3步：核对新文件，再用它换下原文件（已核对表 T_EXPRESS_TRACK）"},
        {Checked, "T_JXC_GOODS", 99, nullptr},
        {Checked, "T_SYS", 99, nullptr},
        {Ends, "", 100, "已完成"},
    };
    for (const auto& r : run) {
        const QString text = QString::fromUtf8(r.Text);
        SCOPED_TRACE(r.Text);
        switch (r.Kind) {
        case Begins:
            progress.Begin(text == QLatin1String("backup") ? TPhase::BackingUp
                    : text == QLatin1String("restore")     ? TPhase::Restoring
                                                           : TPhase::Checking);
            break;
        case Line:
            progress.Line(text);
            break;
        case Checked:
            progress.TableChecked(text);
            break;
        case Ends:
            progress.End();
            break;
        }
        EXPECT_EQ(progress.Percent(), r.Percent);
        if (r.Step) {
            EXPECT_EQ(progress.Step().toStdString(), r.Step);
        }
    }
}

// A disk without room for the rewrite: the user is told that nothing was
// rewritten and what that means, the file stays as it was, and the next
// start with room writes it anew.
TEST_F(DatabaseRewriteTest, ARewriteRefusedForLackOfRoomIsSaidAndDoneAtTheNextStart)
{
    namespace d = databaserewritetest;
    QStringList masked;
    const QString path = OlderDatabase(m_dir.filePath(QStringLiteral("shop")), &masked);
    d::TStartScope start(path, m_dir.path());
    const quint64 inode = d::InodeOf(path);
    const qint64 room = 50LL * 1024 * 1024;
    TxFile::SetFreeSpaceSource([room](const QString&) { return room; });
    {
        ScopedAnyDB scope(path);
        ASSERT_TRUE(scope.opened());
        const bool prepared = TMainFormStartup::Sub_PrepareDatabase();
        TxFile::SetFreeSpaceSource({});
        ASSERT_TRUE(prepared);
        ASSERT_TRUE(scope.db().IsConnected());
        EXPECT_EQ(d::Contents(scope.connection()), masked);
        EXPECT_FALSE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
    }
    ASSERT_EQ(m_ui.Messages.size(), 1);
    const ShownMessage& said = m_ui.Messages.front();
    EXPECT_EQ(said.Caption, QStringLiteral("数据库文件没有重写"));
    EXPECT_EQ(said.Flags, MsgFlags::IconWarning);
    // Twice the file and 100 MB, in whole megabytes.
    const qint64 mb = 1024 * 1024;
    const qint64 needed = (2 * QFileInfo(path).size() + 100 * mb + mb - 1) / mb;
    for (const QString& part : {QStringLiteral("磁盘空间不足，这次没有重写数据库文件。"),
             QStringLiteral("约 %1 MB 空闲空间，现在只有 50 MB").arg(needed),
             QStringLiteral("旧版本留下的快递账号密钥仍在数据库文件里，也在此后的每个退出备份里。"),
             QStringLiteral("下次启动软件时会再试")})
        EXPECT_TRUE(said.Text.contains(part)) << part.toStdString() << " in " << said.Text.toStdString();
    EXPECT_EQ(d::InodeOf(path), inode);
    EXPECT_FALSE(d::SecretsIn(path).isEmpty());

    m_ui.Messages.clear();
    ScopedAnyDB scope(path);
    ASSERT_TRUE(scope.opened());
    ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
    EXPECT_EQ(d::Contents(scope.connection()), masked);
    EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
    scope.db().CloseConnection();
    EXPECT_EQ(d::SecretsIn(path).join(u','), QString());
    EXPECT_TRUE(m_ui.Messages.isEmpty()) << m_ui.Messages.value(0).Text.toStdString();
}

// A database the program made itself never held an older program's
// secret: its starts leave the file as it is.
TEST_F(DatabaseRewriteTest, ADatabaseTheProgramMadeIsNeverRewritten)
{
    namespace d = databaserewritetest;
    const QString path = m_dir.filePath(QStringLiteral("data.fdb"));
    ASSERT_TRUE(QFile::copy(s_upgradedPath, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const quint64 inode = d::InodeOf(path);
    d::TStartScope start(path, m_dir.path());
    ScopedAnyDB scope(path);
    ASSERT_TRUE(scope.opened());
    ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
    EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
    EXPECT_EQ(d::InodeOf(path), inode);
}

// Started by the kill test: a start on the database the test names, killed
// at the point of the rewrite it names. Skipped in an ordinary run.
TEST(DatabaseRewriteKillChild, StartsUntilKilled)
{
    const QString cut = qEnvironmentVariable("PP_REWRITE_KILL_CUT");
    const QString path = qEnvironmentVariable("PP_REWRITE_KILL_DB");
    if (cut.isEmpty() || path.isEmpty())
        GTEST_SKIP() << "started by the kill test of DatabaseRewriteTest";
    databaserewritetest::TStartScope start(path, QFileInfo(path).absolutePath());
    ScopedAnyDB scope(path);
    ASSERT_TRUE(scope.opened());
    TDatabaseRewrite::CutPointHook() = [cut](const QString& APoint) {
        if (APoint != cut)
            return;
        std::printf("CUT %s\n", qPrintable(APoint));
        std::fflush(stdout);
        while (std::getchar() != EOF) { }
        std::_Exit(1);
    };
    (void)TMainFormStartup::Sub_PrepareDatabase(); // the parent reads the database it left
    std::puts("DONE");
    std::fflush(stdout);
}

// A kill at each step of the rewrite (before it, inside the engine's backup
// and its restore, after each, with the new file marked, and after the
// swap) leaves a database that opens with all the shop's data; the next
// start completes the rewrite and removes what the cut one left.
TEST_F(DatabaseRewriteTest, AKillAtEachStepOfTheRewriteIsCompletedByTheNextStart)
{
    namespace d = databaserewritetest;
    for (const QString& cut : {QStringLiteral("begun"), QStringLiteral("backing-up"),
             QStringLiteral("backed-up"), QStringLiteral("restoring"), QStringLiteral("restored"),
             QStringLiteral("marked"), QStringLiteral("swapped")}) {
        SCOPED_TRACE(cut.toStdString());
        const QString folder = m_dir.filePath(cut);
        QStringList masked;
        const QString path = OlderDatabase(folder, &masked);

        QTemporaryDir locks;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PP_REWRITE_KILL_CUT"), cut);
        env.insert(QStringLiteral("PP_REWRITE_KILL_DB"), path);
        env.insert(QStringLiteral("FIREBIRD_LOCK"), locks.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=DatabaseRewriteKillChild.*"), QStringLiteral("--gtest_brief=1")});
        QByteArray said;
        while (!said.contains("CUT ") && !said.contains("DONE") && child.waitForReadyRead(120000))
            said += child.readAllStandardOutput();
        child.kill();
        child.waitForFinished();
        ASSERT_TRUE(said.contains("CUT " + cut.toUtf8())) << said.toStdString();

        // The next start opens what the kill left: usable, with all the data.
        d::TStartScope start(path, folder);
        {
            ScopedAnyDB scope(path);
            ASSERT_TRUE(scope.opened()) << scope.db().LastExceptionMessage.toStdString();
            EXPECT_EQ(d::Contents(scope.connection()), masked);
            ASSERT_TRUE(TMainFormStartup::Sub_PrepareDatabase());
            ASSERT_TRUE(scope.db().IsConnected());
            EXPECT_EQ(d::Contents(scope.connection()), masked);
            EXPECT_TRUE(d::HasRow(scope.connection(), TDatabaseRewrite::DoneRow()));
        }
        EXPECT_TRUE(d::LeftoversBeside(path).isEmpty()) << d::LeftoversBeside(path).join(u',').toStdString();
        EXPECT_EQ(d::SecretsIn(path).join(u','), QString());
        if (HasFailure())
            return;
    }
}
