// Connecting by role: passwords from the ManualConfig files, the server
// service start, the LAN rendezvous and the master's database parameters,
// with a private Firebird server on a free loopback port and loopback fakes
// for the maker's service and the master.

#include "app/DatabaseConnect.h"
#include "ConnectFixture.h"
#include "app/App.h"
#include "app/LanRendezvous.h"
#include "app/Options.h"
#include "app/Software.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xWin.h"

#include "support/FakeHttpServer.h"
#include "support/FbTestServer.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace databaseconnecttest_detail {

// Replaces the whole file, so a test can write the same ini name several times. No text mode is
// set, so the "\r\n" in the tests reaches the disk as written. The QFile closes when the function
// returns, which means the content is complete before the code under test reads it. A failed
// ASSERT leaves only this helper; the calling test runs on.
void WriteFile(const QString& APath, const QString& AText)
{
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(AText.toUtf8());
}

// --- pure rules ---

TEST(ConnectRules, FormatMinutes)
{
    // The cases sit on both sides of each change of unit. 60 minutes are still given in minutes
    // and 1440 still in hours; the larger unit starts one minute later. With days shown the
    // minutes are dropped: 1440 * 3 + 125 is 3 days, 2 hours and 5 minutes, and the 5 does not
    // appear.
    const struct {
        int minutes;
        const char* text;
    } cases[] = {
        {0, "0分钟"},
        {59, "59分钟"},
        {60, "60分钟"},
        {61, "1小时1分钟"},
        {1440, "24小时0分钟"},
        {1441, "1天0小时"},
        {1440 * 3 + 125, "3天2小时"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLanRendezvous::FormatMinutes(c.minutes), QString::fromUtf8(c.text)) << c.minutes;
}

TEST(ConnectRules, LocalAddressesOnTheMastersNetworkComeFirst)
{
    const struct {
        const char* master;
        QStringList locals;
        const char* text;
    } cases[] = {
        {"192.168.1.20", {"10.0.0.5", "192.168.1.7"}, "192.168.1.7， 10.0.0.5"},
        {"10.0.0.9", {"192.168.1.7", "10.0.0.5", "172.16.3.3"}, "10.0.0.5， 172.16.3.3， 192.168.1.7"},
        // The prefix ends at the last dot: 192.168.1.x only, not 192.168.10.x.
        {"192.168.1.20", {"192.168.10.4", "192.168.1.7", "192.168.1.30"},
            "192.168.1.30， 192.168.1.7， 192.168.10.4"},
        // One address, or no master address: left as it is.
        {"192.168.1.20", {"10.0.0.5"}, "10.0.0.5"},
        {"", {"192.168.1.7", "10.0.0.5"}, "192.168.1.7， 10.0.0.5"},
        {"192.168.1.20", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            TLanRendezvous::MakeLocalIpText(QString::fromUtf8(c.master), c.locals), QString::fromUtf8(c.text))
            << c.master;
}

TEST(ConnectRules, OnlyPrivateOrLoopbackMasterAddressesAreAccepted)
{
    // The 172 entries mark both ends of the private block: 172.16 and 172.31 pass, 172.15 and
    // 172.32 do not. An IPv4 address mapped into IPv6 is judged by the IPv4 address inside it and
    // comes back in dotted form, also when written in hex: c0a8:105 is c0.a8.01.05, that is
    // 192.168.1.5.
    const struct {
        const char* ip;
        bool ok;
        const char* normalized;
    } cases[] = {
        {"127.0.0.1", true, "127.0.0.1"},
        {"10.0.0.5", true, "10.0.0.5"},
        {"172.16.0.1", true, "172.16.0.1"},
        {"172.31.255.254", true, "172.31.255.254"},
        {"192.168.1.20", true, "192.168.1.20"},
        {" 192.168.1.20 ", true, "192.168.1.20"},
        {"::1", true, "::1"},
        {"fd12:3456::1", true, "fd12:3456::1"},
        // IPv4 peers as a server listening on all addresses sees them
        {"::ffff:192.168.1.5", true, "192.168.1.5"},
        {"::FFFF:10.0.0.7", true, "10.0.0.7"},
        {"::ffff:c0a8:105", true, "192.168.1.5"},
        {"::ffff:127.0.0.1", true, "127.0.0.1"},
        {"::ffff:8.8.8.8", false, ""},
        {"::ffff:169.254.1.1", false, ""},
        {"172.32.0.1", false, ""},
        {"172.15.0.1", false, ""},
        {"8.8.8.8", false, ""},
        {"169.254.1.1", false, ""},
        {"2001:db8::1", false, ""},
        {"", false, ""},
        {"10.1", false, ""},
        {"192.168.1.20:80", false, ""},
        {"192.168.1.20/x", false, ""},
        {"evil.example", false, ""},
        {"192.168.1.20@evil.example", false, ""},
    };
    for (const auto& c : cases) {
        // Filled beforehand so that a refusal which leaves the output untouched fails the test: a
        // refused address has to come back as an empty string, not as whatever the caller had
        // there.
        QString normalized = QStringLiteral("stale");
        EXPECT_EQ(TLanRendezvous::IsLanAddress(QString::fromUtf8(c.ip), normalized), c.ok) << c.ip;
        EXPECT_EQ(normalized, QString::fromUtf8(c.normalized)) << c.ip;
    }
}

TEST(ConnectRules, FirebirdParamsLines)
{
    TApp_LanClient client;
    // Set as if the rendezvous had already supplied a path, to show that a path in the master's
    // reply takes its place.
    client.LanMaster_fdbFilePath = QStringLiteral("/from/rendezvous.fdb");
    TLanRendezvous::ReadFirebirdParams(
        QStringLiteral("fdbFilePath=/srv/shop/data.fdb\r\nfbUserID=\r\nfbPassword=s3cret\r\n"), client);
    EXPECT_EQ(client.LanMaster_fdbFilePath, QStringLiteral("/srv/shop/data.fdb"));
    EXPECT_EQ(client.LanMaster_FirebirdUserID, QString());
    EXPECT_EQ(client.LanMaster_FirebirdPassword, QStringLiteral("s3cret"));

    // A reply without a path keeps the one the rendezvous gave.
    TLanRendezvous::ReadFirebirdParams(QStringLiteral("fbUserID=OWNER\nfbPassword=pw"), client);
    // This second reply was read into the same client object, so the path seen here comes from the
    // first reply. It also uses bare "\n" and has no line end after the last value; both forms
    // must parse like the "\r\n" lines above.
    EXPECT_EQ(client.LanMaster_fdbFilePath, QStringLiteral("/srv/shop/data.fdb"));
    EXPECT_EQ(client.LanMaster_FirebirdUserID, QStringLiteral("OWNER"));
    EXPECT_EQ(client.LanMaster_FirebirdPassword, QStringLiteral("pw"));
}

TEST(ConnectRules, Urls)
{
    EXPECT_EQ(
        TLanRendezvous::MakeDownloadPostData(7, 1234), QStringLiteral("ClientUserID=7&MasterUserID=1234"));
    EXPECT_EQ(TLanRendezvous::FirebirdParamsUrl(QStringLiteral("192.168.1.20"), 3060),
        QStringLiteral("http://192.168.1.20:3060/FirebirdParams"));
    // An IPv6 host needs the brackets, otherwise its own colons could not be told from the one
    // before the port.
    EXPECT_EQ(TLanRendezvous::FirebirdParamsUrl(QStringLiteral("::1"), 3061),
        QStringLiteral("http://[::1]:3061/FirebirdParams"));
}

// --- program folder with ManualConfig files ---

class ConnectProgramFolder : public ::testing::Test {
protected:
    // The program's folder is taken from the executable name, so pointing that name into the
    // temporary folder makes the code look for its ManualConfig files there. The executable itself
    // is never created; only its path matters.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
    }
    // These three settings are process-wide and would otherwise reach the tests that run later.
    // GoogleTest calls TearDown even after a fatal failure in SetUp, so they are undone in that
    // case too.
    void TearDown() override
    {
        TApplicationHelper::SetExeName(QString());
        TFirebirdConnectionParams::SetDefaultAdminPassword(QString());
        TConnectByRole::SetServerPort(0);
    }
    QString FilePath(const QString& AName) const { return m_dir.filePath(AName); }

    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // folder and its ini files vanish with it.
    QTemporaryDir m_dir;
};

TEST_F(ConnectProgramFolder, PasswordsFromTheManualConfigFiles)
{
    // Read before anything is changed and used for the comparisons below, so the test does not
    // depend on what the default password is.
    const QString stock = TFirebirdConnectionParams::DefaultAdminPassword();
    // No files: the default password.
    EXPECT_EQ(TMakerFbPasswordProcedure::TryReadFbPassport(), stock);
    EXPECT_EQ(TLanMasterPassword::TryReadMasterFbPassword(), stock);
    EXPECT_TRUE(TLanMasterPassword::IsDefaultPassword());
    EXPECT_FALSE(TLanMasterPassword::IsCustomPassword());

    // An empty key still gives the default; the key is read from [Firebird] only.
    WriteFile(FilePath(QStringLiteral("ManualConfig_Maker.ini")),
        QStringLiteral("[Main]\r\nPassword=other\r\n[Firebird]\r\nPassword=\r\n"));
    EXPECT_EQ(TMakerFbPasswordProcedure::TryReadFbPassport(), stock);

    WriteFile(FilePath(QStringLiteral("ManualConfig_Maker.ini")),
        QStringLiteral("[Firebird]\r\nPassword=Mk-9 x\r\n"));
    // Blanks around the value are trimmed, giving "Lm#7", while the blank inside the maker's "Mk-9
    // x" above is part of the password and stays. Another key in the same section does no harm.
    WriteFile(FilePath(QStringLiteral("ManualConfig_LanMaster.ini")),
        QStringLiteral("[Firebird]\r\nMasterIp=192.168.1.2\r\nPassword= Lm#7 \r\n"));
    EXPECT_EQ(TMakerFbPasswordProcedure::TryReadFbPassport(), QStringLiteral("Mk-9 x"));
    EXPECT_EQ(TLanMasterPassword::TryReadMasterFbPassword(), QStringLiteral("Lm#7"));
    EXPECT_TRUE(TLanMasterPassword::IsCustomPassword());

    // The comparison is case-sensitive.
    WriteFile(FilePath(QStringLiteral("ManualConfig_LanMaster.ini")),
        QStringLiteral("[Firebird]\r\nPassword=%1\r\n").arg(stock.toUpper()));
    // Holds only while the default password contains a lower-case letter; without one, toUpper()
    // would return the same text and the password would count as the default.
    EXPECT_TRUE(TLanMasterPassword::IsCustomPassword());
    WriteFile(FilePath(QStringLiteral("ManualConfig_LanMaster.ini")),
        QStringLiteral("[Firebird]\r\nPassword=%1\r\n").arg(stock));
    EXPECT_TRUE(TLanMasterPassword::IsDefaultPassword());

    // The default password is a setting.
    TFirebirdConnectionParams::SetDefaultAdminPassword(QStringLiteral("ShopDefault1"));
    EXPECT_EQ(TMakerFbPasswordProcedure::TryReadFbPassport(), QStringLiteral("Mk-9 x"));
    // The master's file still holds the old default. Custom or default is decided against the
    // current setting, so the unchanged file now counts as custom.
    EXPECT_TRUE(TLanMasterPassword::IsCustomPassword());
    QFile::remove(FilePath(QStringLiteral("ManualConfig_Maker.ini")));
    EXPECT_EQ(TMakerFbPasswordProcedure::TryReadFbPassport(), QStringLiteral("ShopDefault1"));
}

TEST_F(ConnectProgramFolder, ServerPortFromConfiguration)
{
    // The order of precedence is a port set by SetServerPort, then the ini file, then 3050. The
    // file is written after this first call and must be seen by the next one, so the port may not
    // be remembered between calls.
    EXPECT_EQ(TConnectByRole::ServerPort(), 3050);
    WriteFile(FilePath(QStringLiteral("ManualConfig.ini")), QStringLiteral("[Firebird]\r\nPort=3051\r\n"));
    EXPECT_EQ(TConnectByRole::ServerPort(), 3051);
    TConnectByRole::SetServerPort(40123);
    EXPECT_EQ(TConnectByRole::ServerPort(), 40123);
    TConnectByRole::SetServerPort(0);
    // 70000 is above 65535, the highest TCP port, so the value is ignored and the built-in 3050 is
    // used instead of a truncated number.
    WriteFile(FilePath(QStringLiteral("ManualConfig.ini")), QStringLiteral("[Firebird]\r\nPort=70000\r\n"));
    EXPECT_EQ(TConnectByRole::ServerPort(), 3050);
}

// --- the server service ---

class ConnectFbService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands in for the service queries, so no test touches the machine's real services. Only
        // "systemctl show" gets a useful answer; every other command ends with exit code 1.
        TxWin::SetServiceCommandRunner([this](const QString& AProgram, const QStringList& AArgs) {
            TProcessRunResult r;
            r.Started = r.Finished = true;
            r.ExitCode = 0;
            if (AProgram != QLatin1String("systemctl") || AArgs.value(0) != QLatin1String("show")) {
                r.ExitCode = 1;
                return r;
            }
            const QString unit = AArgs.last();
            // A unit missing from m_states gives an empty string here and is reported as not
            // installed, though the command itself succeeds, so the code has to read LoadState and
            // not just the exit code.
            const QString state = m_states.value(unit);
            if (state.isEmpty())
                r.StdOut = "LoadState=not-found\nActiveState=inactive\n";
            else
                r.StdOut = "LoadState=loaded\nActiveState=" + state.toLatin1() + "\n";
            return r;
        });
        TFbService::SetStartCommandRunner([this](const QString& AProgram, const QStringList& AArgs) {
            // Each command is kept as one line joined by blanks, which lets the test compare the
            // whole command, options and their order included.
            m_started << (QStringList {AProgram} + AArgs).join(u' ');
            TProcessRunResult r;
            r.Started = r.Finished = true;
            // An init script asked for a status: "unknown" (never "stopped").
            r.ExitCode = AArgs.contains(QStringLiteral("status")) ? 4 : 0;
            return r;
        });
    }
    // Both runners capture this fixture by pointer. They have to be removed before it is
    // destroyed, or a later service call would run on a dead object.
    void TearDown() override
    {
        TxWin::SetServiceCommandRunner({});
        TFbService::SetStartCommandRunner({});
    }

    // Unit name to its ActiveState, such as "firebird3.0" to "inactive". An empty map is a
    // computer without a Firebird service.
    QHash<QString, QString> m_states;
    // Everything the start runner was asked to run, status questions included, so a test must
    // filter it before counting starts.
    QStringList m_started;
};

TEST_F(ConnectFbService, StartsOnlyAnInstalledStoppedServer)
{
    const struct {
        const char* unit;
        const char* state;
        const char* start;
    } cases[] = {
        {"firebird3.0", "inactive", "systemctl start --no-block --no-ask-password firebird3.0"},
        {"firebird3.0", "failed", "systemctl start --no-block --no-ask-password firebird3.0"},
        {"firebird", "inactive", "systemctl start --no-block --no-ask-password firebird"},
        {"firebird3.0", "active", ""},
        {"firebird3.0", "activating", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        m_states.clear();
        m_started.clear();
        // The last case has an empty unit name and adds nothing, which leaves no server installed
        // and nothing to start.
        if (*c.unit)
            m_states.insert(QString::fromLatin1(c.unit), QString::fromLatin1(c.state));
        TFbService::TryStartFirebirdService(0);
        // The leading blank picks out the start verb. A recorded "status" command does not contain
        // " start" and is therefore not counted as an attempt to start the server.
        const QStringList starts = m_started.filter(QStringLiteral(" start"));
        if (*c.start)
            EXPECT_EQ(starts, QStringList {QString::fromLatin1(c.start)}) << c.unit << " " << c.state;
        else
            EXPECT_TRUE(starts.isEmpty())
                << c.unit << " " << c.state << ": " << starts.join(u';').toStdString();
    }
}

// --- connecting by role ---

// One private server for the suite; an application object, options and a
// maker's service root per test.
class ConnectByRole : public ConnectServerFixture {
protected:
    // The root address gets a trailing slash, and the request still has to arrive at exactly the
    // path AnswerRendezvous registers. The stored pairing code is the one the fake master accepts,
    // so a client is not asked for it unless a test changes it.
    void SetUp() override
    {
        ConnectServerFixture::SetUp();
        m_copyright.ClientRootUrl += u'/';
        m_options.LanMaster.PairingCode = QString::fromLatin1(kPairingCode);
    }

    // The client sends either the code or the key in the same X-Pairing-Key header, and the fake
    // master tells them apart by value. The two must therefore stay different.
    static constexpr const char* kPairingCode = "24681357";
    static constexpr const char* kPairingKey = "9f0e1d2c3b4a59687766554433221100";

    QString FilePath(const QString& AName) const { return m_dir.filePath(AName); }

    // Tells a connection through the server from a file opened in the process itself: Firebird
    // reports a protocol such as "TCPv4" for the first and null for the second. The connection is
    // checked first, because the query needs an open one.
    bool ConnectedThroughServer()
    {
        return m_db.IsConnected()
            && m_db.DoSelect_ScalarStr(QStringLiteral("select mon$remote_protocol from mon$attachments where "
                                                      "mon$attachment_id = current_connection"))
                   .startsWith(QStringLiteral("TCP"));
    }

    // The maker's service answers the rendezvous with this JSON; the master
    // serves its parameters.
    void AnswerRendezvous(const QByteArray& AJson, int AStatus = 200)
    {
        m_maker.on("POST", QStringLiteral("/Jxc/DownloadLanMasterIpAddress_700"),
            FakeHttpResponse::json(AStatus, AJson));
    }
    // The default path leads nowhere on purpose: a client that does connect must have taken the
    // path from the master's parameters. The business port is the fake master's real port, so the
    // request that follows reaches it. 3725 seconds are 62 minutes and 5 seconds, the age the
    // progress lines show later.
    QByteArray MasterJson(bool ACustomPassword, const QString& AIp = QStringLiteral("127.0.0.1"),
        const QString& APath = QString()) const
    {
        return QStringLiteral(
            R"({"IsOK":true,"Reason":"","ComputerName":"SHOP-PC","IpAddress":"%1","fdbFilePath":"%2",)"
            R"("IsCustomPassword":%3,"BusinessPort":%4,"ReportedSeconds":3725})")
            .arg(AIp, APath.isEmpty() ? QStringLiteral("/not/this.fdb") : APath,
                ACustomPassword ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(m_master.port())
            .toUtf8();
    }
    // Like the real master: only for the right pairing code, whose reply
    // hands the pairing key, or for that key.
    void ServeFirebirdParams(const QString& AText, int AStatus = 200)
    {
        // Text and status are captured by value, because the handler runs later, when a request
        // arrives and this function has long returned.
        m_master.on(
            "GET", QStringLiteral("/FirebirdParams"), [AText, AStatus](const FakeHttpRequest& ARequest) {
                const QByteArray shown = ARequest.header("X-Pairing-Key");
                if (shown == kPairingKey)
                    return FakeHttpResponse::text(AStatus, AText);
                // The key was handled above and gets the text alone. What is left is either the
                // code, whose reply carries the key to keep, or something unknown, which gets 403
                // and an empty body.
                if (shown != kPairingCode)
                    return FakeHttpResponse::text(403, QString());
                return FakeHttpResponse::text(AStatus, AText).withHeader("X-Pairing-Key", kPairingKey);
            });
    }
    // The user name is left empty, so these parameters open the shop database only if the client
    // falls back to a default user.
    QString GoodParams() const
    {
        return QStringLiteral("fdbFilePath=%1\r\nfbUserID=\r\nfbPassword=%2")
            .arg(ShopPath(), server->password());
    }
};

TEST_F(ConnectByRole, SingleOpensTheFileBesideTheProgramWithoutAServer)
{
    TempFbDatabase file;
    ASSERT_TRUE(file.isValid()) << file.error().toStdString();
    m_app.FAppDeployment = TAppDeployment::adSingle;
    m_app.fdbFilePath = file.path();
    EXPECT_TRUE(TConnectByRole::TryConnect({}));
    EXPECT_TRUE(m_db.IsConnected());
    // An empty server address means the file was opened directly, without going through the
    // network.
    EXPECT_EQ(m_db.Connection()->ConnectionParams().ServerIP, QString());
    EXPECT_TRUE(m_ui.Messages.isEmpty());

    m_db.CloseConnection();
    m_app.fdbFilePath = FilePath(QStringLiteral("missing.fdb"));
    // A missing file is a failure with one message to the user; it must not be created as a new,
    // empty database.
    EXPECT_FALSE(TConnectByRole::TryConnect({}));
    ASSERT_EQ(m_ui.Messages.size(), 1);
    EXPECT_EQ(m_ui.Messages.first().Caption, QStringLiteral("数据库连接失败"));
}

TEST_F(ConnectByRole, MakerAndMasterUseTheServerWithTheirManualConfigPassword)
{
    m_app.fdbFilePath = ShopPath();
    WriteFile(FilePath(QStringLiteral("ManualConfig_Maker.ini")),
        QStringLiteral("[Firebird]\r\nPassword=%1\r\n").arg(server->password()));
    m_app.FAppDeployment = TAppDeployment::adMaker;
    EXPECT_TRUE(TConnectByRole::TryConnect({}));
    EXPECT_TRUE(ConnectedThroughServer());
    EXPECT_EQ(m_db.Connection()->ConnectionParams().ServerIP, QStringLiteral("127.0.0.1"));
    m_db.CloseConnection();

    // The master reads its own file, not the maker's.
    m_app.FAppDeployment = TAppDeployment::adLanMaster;
    // The maker's file with the right password is still in the folder. If the master read that one
    // by mistake, the connection would succeed and the next check would fail.
    const QString wrong = QStringLiteral("NotThePassword9");
    WriteFile(FilePath(QStringLiteral("ManualConfig_LanMaster.ini")),
        QStringLiteral("[Firebird]\r\nPassword=%1\r\n").arg(wrong));
    EXPECT_FALSE(TConnectByRole::TryConnect({}));
    ASSERT_EQ(m_ui.Messages.size(), 1);
    // Neither the password that was tried nor the right one may appear in what the user sees.
    EXPECT_FALSE(m_ui.Messages.first().Text.contains(wrong));
    EXPECT_FALSE(m_ui.Messages.first().Text.contains(server->password()));

    WriteFile(FilePath(QStringLiteral("ManualConfig_LanMaster.ini")),
        QStringLiteral("[Firebird]\r\nPassword=%1\r\n").arg(server->password()));
    EXPECT_TRUE(TConnectByRole::TryConnect({}));
    EXPECT_TRUE(ConnectedThroughServer());
}

TEST_F(ConnectByRole, WithoutAnApplicationObjectNothingConnects)
{
    // The role and the database path come from this object. Without it TryConnect must return
    // false instead of reading through a null pointer.
    AppSlot() = nullptr;
    EXPECT_FALSE(TConnectByRole::TryConnect({}));
    EXPECT_FALSE(m_db.IsConnected());
}

TEST_F(ConnectByRole, LanClientWithCustomPasswordReadsTheMastersParameters)
{
    AnswerRendezvous(MasterJson(true));
    ServeFirebirdParams(GoodParams());
    // The master's ID comes first, then the workstation's: 1234 goes out as MasterUserID and 7 as
    // ClientUserID, as the form values below confirm.
    TConnectFirebirdSteps steps({1234, 7}, nullptr);
    ASSERT_TRUE(steps.TryConnectFriebrid()) << m_ui.LastMessage().toStdString();
    EXPECT_TRUE(ConnectedThroughServer());
    EXPECT_TRUE(m_ui.Messages.isEmpty()) << m_ui.LastMessage().toStdString();

    ASSERT_EQ(m_maker.requestCount(), 1);
    const FakeHttpRequest rq = m_maker.lastRequest();
    EXPECT_EQ(rq.formValue(QStringLiteral("ClientUserID")), QStringLiteral("7"));
    EXPECT_EQ(rq.formValue(QStringLiteral("MasterUserID")), QStringLiteral("1234"));
    EXPECT_EQ(m_master.requestCount(), 1);

    const TApp_LanClient& client = *m_app.LanClient;
    EXPECT_EQ(client.LanMaster_ComputerName, QStringLiteral("SHOP-PC"));
    EXPECT_EQ(client.LanMaster_IpAddress, QStringLiteral("127.0.0.1"));
    // The rendezvous gave /not/this.fdb, so the shop's path here proves that the master's
    // parameters replaced it before the database was opened.
    EXPECT_EQ(client.LanMaster_fdbFilePath, ShopPath());
    EXPECT_TRUE(client.LanMaster_IsCustomPassword);
    EXPECT_EQ(client.LanMaster_BusinessPort, m_master.port());
    EXPECT_EQ(client.LanMaster_ReportSeconds, 3725);

    const QStringList& lines = steps.Lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("主机编号：1234")));
    EXPECT_TRUE(lines.contains(QStringLiteral("主机计算机名称：SHOP-PC")));
    EXPECT_TRUE(lines.contains(QStringLiteral("主机IP地址：127.0.0.1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("业务端口号：%1").arg(m_master.port())));
    EXPECT_TRUE(lines.contains(QStringLiteral("数据库路径：%1").arg(ShopPath())));
    EXPECT_TRUE(lines.contains(QStringLiteral("成功打开数据库")));
    // 3725 seconds give 62 whole minutes, which FormatMinutes turns into 1 hour and 2 minutes; the
    // 5 seconds are dropped.
    EXPECT_EQ(lines.filter(QStringLiteral("（1小时2分钟前）")).size(), 1);
    // The lines are shown to the user, so the password fetched from the master may not be in any
    // of them.
    EXPECT_TRUE(lines.filter(server->password()).isEmpty());
}

TEST_F(ConnectByRole, LanClientAsksForThePairingCodeTheMasterRefused)
{
    AnswerRendezvous(MasterJson(true));
    ServeFirebirdParams(GoodParams());
    // A wrong code and no stored key: the first request is refused with 403, the user is told so,
    // and the queued answer supplies the right code for the second.
    m_options.LanMaster.PairingCode = QStringLiteral("11111111");
    m_ui.InputAnswers.enqueue(QString::fromLatin1(kPairingCode));
    {
        TConnectFirebirdSteps steps({1234, 7}, nullptr);
        ASSERT_TRUE(steps.TryConnectFriebrid()) << m_ui.LastMessage().toStdString();
    }
    EXPECT_EQ(m_master.requestCount(), 2);
    ASSERT_EQ(m_ui.Messages.size(), 1);
    EXPECT_TRUE(
        m_ui.Messages.first().Text.startsWith(QStringLiteral("主机拒绝提供数据库参数：配对码不正确。")));
    // The code that worked is kept for the next start, with the key the
    // master handed for it; the next start shows the key.
    EXPECT_EQ(m_options.LanMaster.PairingCode, QString::fromLatin1(kPairingCode));
    EXPECT_EQ(m_options.LanMaster.PairingKey, QString::fromLatin1(kPairingKey));
    m_db.CloseConnection();
    // With the code gone, only the stored key can get the parameters. The header checked below
    // shows that it was sent.
    m_options.LanMaster.PairingCode.clear();
    {
        TConnectFirebirdSteps steps({1234, 7}, nullptr);
        ASSERT_TRUE(steps.TryConnectFriebrid()) << m_ui.LastMessage().toStdString();
    }
    EXPECT_EQ(m_master.lastRequest().header("X-Pairing-Key"), QByteArray(kPairingKey));
    // A key the master no longer knows: paired again with the code, silently.
    m_db.CloseConnection();
    // The fake master answers any key but its own with 403. The client then has to try the code
    // set on the next line and store the key that comes back with it.
    m_options.LanMaster.PairingKey = QStringLiteral("00000000000000000000000000000000");
    m_options.LanMaster.PairingCode = QString::fromLatin1(kPairingCode);
    {
        TConnectFirebirdSteps steps({1234, 7}, nullptr);
        ASSERT_TRUE(steps.TryConnectFriebrid()) << m_ui.LastMessage().toStdString();
    }
    // Still the one message from the refused code at the beginning: neither the start with the key
    // nor the silent new pairing added another.
    EXPECT_EQ(m_ui.Messages.size(), 1);
    EXPECT_EQ(m_options.LanMaster.PairingKey, QString::fromLatin1(kPairingKey));

    // Cancelling the question gives up without connecting.
    m_db.CloseConnection();
    // With code and key both cleared and the queued answer used up, the client has nothing to show
    // the master and must ask.
    m_options.LanMaster.PairingCode.clear();
    m_options.LanMaster.PairingKey.clear();
    TConnectFirebirdSteps steps({1234, 7}, nullptr);
    EXPECT_FALSE(steps.TryConnectFriebrid());
    EXPECT_FALSE(m_db.IsConnected());
}

TEST_F(ConnectByRole, LanClientOfADefaultPasswordMasterSkipsTheParameters)
{
    // The server's password stands in for the default one.
    TFirebirdConnectionParams::SetDefaultAdminPassword(server->password());
    // Here the rendezvous itself carries the real path, since a master with the default password
    // is opened without asking it for parameters.
    AnswerRendezvous(MasterJson(false, QStringLiteral("127.0.0.1"), ShopPath()));
    // A trap: a client that fetched these parameters after all would get a wrong path, and the
    // request count below would no longer be zero.
    ServeFirebirdParams(QStringLiteral("fdbFilePath=/not/this.fdb"));
    TConnectFirebirdSteps steps({1234, 7}, nullptr);
    ASSERT_TRUE(steps.TryConnectFriebrid()) << m_ui.LastMessage().toStdString();
    EXPECT_TRUE(ConnectedThroughServer());
    EXPECT_EQ(m_master.requestCount(), 0);
    EXPECT_EQ(m_db.Connection()->ConnectionParams().UserName, QStringLiteral("SYSDBA"));
}

TEST_F(ConnectByRole, LanClientFailuresShowTheirMessage)
{
    // The cases follow the order of the steps: the transport, the JSON, the service's own refusal,
    // the address check, then the master's parameters. A missing IsOK counts as a refusal, and a
    // public address is refused even when IsOK is true. The two parameter failures differ in their
    // code: 001 when the request fails, 002 when it succeeds with a blank body.
    const struct {
        const char* name;
        int status;
        QByteArray rendezvous; // empty: the good answer with a custom password
        int paramsStatus;
        const char* params; // null: the good parameters
        const char* caption;
        const char* textStart;
    } cases[] = {
        {"transport", 500, "{}", 200, nullptr, "读取主机IP地址失败",
            "无法连接到岚杉网站，读取主机IP地址失败。\n\nHTTP/1.1 500"},
        {"empty", 200, " ", 200, nullptr, "读取主机IP地址失败", "解析Json失败"},
        {"not json", 200, "<html>", 200, nullptr, "读取主机IP地址失败", "解析Json失败，无法解析返回的内容"},
        {"refused", 200, R"({"IsOK":false,"Reason":"主机未上报"})", 200, nullptr, "读取IP地址失败",
            "读取主机IP地址失败！\n\n主机未上报"},
        {"no IsOK", 200, R"({"Reason":"x"})", 200, nullptr, "读取IP地址失败", "读取主机IP地址失败！\n\nx"},
        {"public address", 200, R"({"IsOK":true,"IpAddress":"203.0.113.9","IsCustomPassword":false})", 200,
            nullptr, "读取IP地址失败", "读取主机IP地址失败！"},
        {"params missing", 200, "", 404, "", "无法读取主机数据库参数",
            "无法连接到主机127.0.0.1，无法获取数据库参数，代码001！"},
        {"params empty", 200, "", 200, " \r\n", "无法读取主机数据库参数",
            "无法连接到主机127.0.0.1，无法获取数据库参数，代码002！"},
    };
    for (const auto& c : cases) {
        m_ui.Messages.clear();
        AnswerRendezvous(c.rendezvous.isEmpty() ? MasterJson(true) : c.rendezvous, c.status);
        // Null and "" mean different things here: null asks for the good parameters, while "" is
        // really sent as an empty body with the 404.
        ServeFirebirdParams(c.params ? QString::fromUtf8(c.params) : GoodParams(), c.paramsStatus);
        TConnectFirebirdSteps steps({1234, 7}, nullptr);
        EXPECT_FALSE(steps.TryConnectFriebrid()) << c.name;
        EXPECT_FALSE(m_db.IsConnected()) << c.name;
        // Exactly one message per failure: the step that fails reports it and the callers above
        // stay silent. ASSERT is needed because first() may not be called on an empty list.
        ASSERT_EQ(m_ui.Messages.size(), 1) << c.name;
        EXPECT_EQ(m_ui.Messages.first().Caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(m_ui.Messages.first().Flags, MsgFlags::IconStop) << c.name;
        QString text = m_ui.Messages.first().Text;
        // Brings the line ends to "\n", the form used in the table, so the comparison does not
        // depend on which one the message uses.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.textStart))) << c.name << ": " << text.toStdString();
    }
    // The empty reply has its own text.
    m_ui.Messages.clear();
    // Tested outside the table, where an empty rendezvous text already stands for the good answer.
    // The single blank in the table is a different case: it reaches the JSON parser and fails
    // there.
    AnswerRendezvous("");
    TConnectFirebirdSteps steps({1234, 7}, nullptr);
    EXPECT_FALSE(steps.TryConnectFriebrid());
    EXPECT_EQ(m_ui.LastMessage(), QStringLiteral("读取主机IP地址失败，Http返回的内容为空"));
}

TEST_F(ConnectByRole, LanClientWhoseMasterDatabaseDoesNotOpen)
{
    AnswerRendezvous(MasterJson(true));
    // The folder exists on the server and the password is right, so the missing file is the only
    // reason for the failure.
    ServeFirebirdParams(QStringLiteral("fdbFilePath=%1/nothing.fdb\r\nfbPassword=%2")
                            .arg(server->dataDir(), server->password()));
    TConnectFirebirdSteps steps({1234, 7}, nullptr);
    EXPECT_FALSE(steps.TryConnectFriebrid());
    EXPECT_FALSE(m_db.IsConnected());
    // Two messages are expected, in this order: the general one about the failed connection, then
    // the one naming the master and its address. The password may be in neither.
    ASSERT_EQ(m_ui.Messages.size(), 2);
    EXPECT_EQ(m_ui.Messages.at(0).Caption, QStringLiteral("数据库连接失败"));
    EXPECT_TRUE(m_ui.Messages.at(1).Text.startsWith(QStringLiteral("无法打开主机数据库！")));
    EXPECT_TRUE(m_ui.Messages.at(1).Text.contains(QStringLiteral("主机IP地址：127.0.0.1")));
    for (const ShownMessage& m : m_ui.Messages)
        EXPECT_FALSE(m.Text.contains(server->password()));
}

TEST_F(ConnectByRole, LanClientAsksForTheIDsAndRetriesUntilCancelled)
{
    m_app.FAppDeployment = TAppDeployment::adLanClient;
    int asked = 0;
    QList<TLanClientIDs> shown;
    QList<bool> dialogResults;
    QList<TLanClientIDs> answers;
    TConnectByRoleHooks hooks;
    // Plays the user at the ID question: the prepared answers are handed out in order, and once
    // they run out the question counts as cancelled.
    hooks.AskLanClientIDs = [&](TLanClientIDs& AIDs) {
        ++asked;
        if (answers.isEmpty())
            return false;
        AIDs = answers.takeFirst();
        return true;
    };
    // Plays the connect dialog without connecting: it notes the IDs it was given and returns the
    // next prepared result, or failure when none is left.
    hooks.ShowConnectDialog = [&](const TLanClientIDs& AIDs) {
        shown << AIDs;
        return dialogResults.isEmpty() ? false : dialogResults.takeFirst();
    };

    // No master ID and the user cancels: no dialog.
    EXPECT_FALSE(TConnectByRole::TryConnect(hooks));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shown.isEmpty());

    // IDs entered, stored and saved; the first dialog fails, the IDs are
    // asked again, the second succeeds.
    asked = 0;
    // The run goes: ask, get 12 and 3, dialog fails, ask again, get 13 and 4, dialog succeeds.
    // That makes two questions and two dialogs, and the second pair of IDs is the one kept.
    answers = {{12, 3}, {13, 4}};
    dialogResults = {false, true};
    EXPECT_TRUE(TConnectByRole::TryConnect(hooks));
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).MasterID, 12);
    EXPECT_EQ(shown.at(1).MasterID, 13);
    EXPECT_EQ(shown.at(1).WorkstationID, 4);
    EXPECT_EQ(m_options.LanMaster.MasterID, 13);
    EXPECT_EQ(m_options.LanMaster.WorkstationID, 4);
    // A fresh object loaded from the ini file shows that the IDs were written to disk and not only
    // changed in memory.
    TOptions reread;
    reread.LoadFromIni();
    EXPECT_EQ(reread.LanMaster.MasterID, 13);
    EXPECT_EQ(reread.LanMaster.WorkstationID, 4);

    // Stored IDs: the dialog runs at once; a failure and a cancel end it.
    asked = 0;
    shown.clear();
    // IDs 13 and 4 are stored by now, so the dialog opens before any question. It fails, the
    // question follows, no answer is left, and the loop ends: one dialog, one question.
    dialogResults = {false};
    EXPECT_FALSE(TConnectByRole::TryConnect(hooks));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(asked, 1);

    // Without hooks a client cannot connect.
    EXPECT_FALSE(TConnectByRole::TryConnect({}));
}

} // namespace databaseconnecttest_detail
