// The database file written anew after the courier secrets of older print
// records were masked: what the start leaves in data.fdb and in the next
// exit backup, read as raw bytes, and a kill at each step of the rewrite.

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
#include "support/ScopedAnyDB.h"
#include "support/ScriptedUi.h"
#include "utils/system/xPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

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

    // A database as an older program left it, before the masking: its
    // print records keep the requests as sent. Its contents after the
    // masking in AMasked.
    QString OlderDatabase(const QString& AFolder, QStringList* AMasked = nullptr)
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
        c.ExecSql(QStringLiteral("delete from T_UPGRADE_STEP where STEPNAME = 'EwbRequestFormsMasked'"),
            TAnyDBBindValues());
        if (AMasked) {
            // What the shop's data is after the masking, the rewrite aside.
            const QString copy = AFolder + QStringLiteral("/masked.fdb");
            EXPECT_TRUE(QFile::copy(path, copy));
            ScopedAnyDB masked(copy);
            EXPECT_TRUE(TDatabaseUpdate::AlterDatabaseStructure_All());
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

    TMainFormMaintenance::RunExitBackups();
    QStringList backups;
    for (const QString& folder : {m_dir.filePath(QStringLiteral("d")), start.UsbFolder()}) {
        QDirIterator it(folder, {QStringLiteral("*.bak")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            backups << it.next();
    }
    ASSERT_EQ(backups.size(), 2) << backups.join(u',').toStdString();
    for (const QString& backup : backups)
        EXPECT_EQ(d::SecretsIn(backup).join(u','), QString()) << backup.toStdString();
}

// A database that never kept a direct courier's request has no old secret
// to write over: the start marks it and leaves the file as it is.
TEST_F(DatabaseRewriteTest, ADatabaseWithoutCourierRequestsIsOnlyMarked)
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
    TMainFormStartup::Sub_PrepareDatabase();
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
