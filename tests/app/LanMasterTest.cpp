// The LAN master's HTTP server, its IP report to the maker's service and
// the report timer's rule.

#include "app/App.h"
#include "app/DatabaseConnect.h"
#include "app/LanMasterReport.h"
#include "app/LanMasterServer.h"
#include "app/Options.h"
#include "app/Software.h"
#include "data/FirebirdConnectionParams.h"
#include "support/FakeHttpServer.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedUi.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/xIdHttp.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <memory>
#include <vector>

namespace lanmastertest {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

void WriteBytes(const QString& APath, const QByteArray& AData)
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AData);
}

class LanMasterServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_config.fdbFilePath = m_dir.filePath(QStringLiteral("data.fdb"));
        m_config.GoodsPicturesDir = m_dir.filePath(QStringLiteral("GoodsPictures/"));
        m_config.EwbPicturesDir = m_dir.filePath(QStringLiteral("EwbPictures/"));
        m_config.PairingCode = QStringLiteral("13572468");
        m_config.PairingKey = QString::fromLatin1(kKey);
        m_config.ReadPassword = [] { return QStringLiteral("Secret#Pw1"); };
        WriteBytes(m_config.fdbFilePath, "DATABASE-FILE-CONTENT");
        TLanMasterHttpServer::ResetPairingFailures();
        ASSERT_TRUE(m_server.Start(0, m_config, QHostAddress::LocalHost))
            << m_server.ErrorText().toStdString();
    }
    void TearDown() override { TLanMasterHttpServer::ResetPairingFailures(); }

    QString Url(const QString& APathAndQuery) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.Port()).arg(APathAndQuery);
    }
    // GET with any status accepted.
    int Get(const QString& APathAndQuery, QByteArray& ABody, QByteArray* AContentType = nullptr,
        const QByteArray& APairingKey = QByteArray())
    {
        auto http = TxIdHttp::CreateIdHttp_1();
        http->SetNoProtocolErrorException(true);
        if (!APairingKey.isEmpty())
            http->Request().CustomHeaders.append({QByteArrayLiteral("X-Pairing-Key"), APairingKey});
        if (!http->Get(Url(APathAndQuery)))
            return -1;
        ABody = http->ResponseBody();
        if (AContentType)
            *AContentType = http->ResponseHeader("Content-Type");
        return http->ResponseCode();
    }

    QTemporaryDir m_dir;
    TLanMasterServerConfig m_config;
    TLanMasterHttpServer m_server;
};

TEST_F(LanMasterServerTest, ServesGoodsPicturesAndRefusesPathsOutsideTheFolder)
{
    const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(3000, 'j');
    WriteBytes(m_config.GoodsPicturesDir + QStringLiteral("0001.jpg"), jpeg);
    QByteArray body, type;
    EXPECT_EQ(Get(QStringLiteral("/Jxc/GoodsPicture?FileName=0001.jpg"), body, &type), 200);
    EXPECT_EQ(body, jpeg);
    EXPECT_EQ(type, QByteArray("image/jpeg"));

    // Any case of the key; the name is the whole rest of the query.
    EXPECT_EQ(Get(QStringLiteral("/Jxc/GoodsPicture?rand=5&filename=0001.jpg"), body), 200);
    EXPECT_EQ(body, jpeg);

    EXPECT_EQ(Get(QStringLiteral("/Jxc/GoodsPicture?FileName=0002.jpg"), body, &type), 200);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_TRUE(type.startsWith("text/html"));

    for (const char* bad : {"../data.fdb", "..%2Fdata.fdb", "%2e%2e/data.fdb", "/etc/passwd", "sub/0001.jpg",
             "..\\data.fdb", ".hidden", ""}) {
        EXPECT_EQ(Get(QStringLiteral("/Jxc/GoodsPicture?FileName=") + QLatin1String(bad), body), 400) << bad;
        EXPECT_FALSE(body.contains("DATABASE")) << bad;
    }
    // The other folder is not reachable through this route either.
    WriteBytes(m_config.EwbPicturesDir + QStringLiteral("e.jpg"), "EWB");
    EXPECT_EQ(Get(QStringLiteral("/Jxc/GoodsPicture?FileName=e.jpg"), body), 200);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_EQ(Get(QStringLiteral("/EwbPictureGet?FileName=e.jpg"), body), 200);
    EXPECT_EQ(body, QByteArray("EWB"));

    EXPECT_EQ(Get(QStringLiteral("/"), body), 200);
    EXPECT_TRUE(body.isEmpty());
}

TEST_F(LanMasterServerTest, AnUploadIsStoredUnderItsNameAndReadBack)
{
    const QString local = m_dir.filePath(QStringLiteral("client/运单-001.jpg"));
    const QByteArray picture = QByteArray("\xFF\xD8", 2) + QByteArray(50000, 'p') + QByteArray("\r\n--x\r\n");
    WriteBytes(local, picture);
    QString error;
    ASSERT_TRUE(TxIdHttp::UploadFile(local, Url(QStringLiteral("/EwbPictureUpload")), error))
        << error.toStdString();
    QByteArray body;
    EXPECT_EQ(Get(QStringLiteral("/EwbPictureGet?FileName=运单-001.jpg"), body), 200);
    EXPECT_EQ(body, picture);

    // A second upload of the same name replaces it.
    WriteBytes(local, "second");
    ASSERT_TRUE(TxIdHttp::UploadFile(local, Url(QStringLiteral("/EwbPictureUpload")), error));
    EXPECT_EQ(Get(QStringLiteral("/EwbPictureGet?FileName=运单-001.jpg"), body), 200);
    EXPECT_EQ(body, QByteArray("second"));
    EXPECT_EQ(QDir(m_config.EwbPicturesDir).entryList(QDir::Files).size(), 1);
}

// A disk that fills while a workstation's picture is stored leaves the
// picture it would replace, and the workstation hears the refusal.
TEST_F(LanMasterServerTest, AFullDiskKeepsTheStoredPictureAndRefusesTheUpload)
{
    const QString local = m_dir.filePath(QStringLiteral("client/运单-002.jpg"));
    WriteBytes(local, "first");
    QString error;
    ASSERT_TRUE(TxIdHttp::UploadFile(local, Url(QStringLiteral("/EwbPictureUpload")), error))
        << error.toStdString();
    WriteBytes(local, QByteArray("\xFF\xD8", 2) + QByteArray(60000, 'p'));
    {
        filesizelimit::FileSizeLimit full(20000);
        EXPECT_FALSE(TxIdHttp::UploadFile(local, Url(QStringLiteral("/EwbPictureUpload")), error));
    }
    QByteArray body;
    EXPECT_EQ(Get(QStringLiteral("/EwbPictureGet?FileName=运单-002.jpg"), body), 200);
    EXPECT_EQ(body, QByteArray("first"));
    EXPECT_EQ(QDir(m_config.EwbPicturesDir).entryList(QDir::Files).size(), 1);
}

TEST(LanMasterHandlers, UploadsWithAFolderInTheNameAreRefused)
{
    QTemporaryDir dir;
    TLanMasterServerConfig config;
    config.EwbPicturesDir = dir.filePath(QStringLiteral("EwbPictures/"));
    for (const char* name : {"../evil.jpg", "sub/x.jpg", "..", "C:\\x.jpg", "a b.jpg"}) {
        TLanMasterHttpRequest rq;
        rq.Path = QStringLiteral("/EwbPictureUpload");
        rq.ContentType = "multipart/form-data; boundary=BB";
        rq.Body = QByteArray("--BB\r\nContent-Disposition: form-data; name=\"FileName\"; filename=\"") + name
            + "\"\r\nContent-Type: image/jpeg\r\n\r\nEVIL\r\n--BB--\r\n";
        EXPECT_EQ(TLanMasterHttpServer::Handle(rq, config).Status, 400) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil.jpg"))));
    EXPECT_TRUE(QDir(config.EwbPicturesDir).entryList(QDir::Files).isEmpty());

    // A body without a file part stores nothing.
    TLanMasterHttpRequest rq;
    rq.Path = QStringLiteral("/EwbPictureUpload");
    rq.ContentType = "multipart/form-data; boundary=BB";
    rq.Body = "--BB\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--BB--\r\n";
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, config).Status, 400);
}

TEST_F(LanMasterServerTest, FirebirdParamsOnlyWithThePairingCode)
{
    QByteArray body, type;
    EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body), 403);
    EXPECT_FALSE(body.contains("Secret"));
    EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body, &type, "13572468"), 200);
    EXPECT_EQ(QString::fromUtf8(body),
        QStringLiteral("fdbFilePath=%1\r\nfbUserID=\r\nfbPassword=Secret#Pw1").arg(m_config.fdbFilePath));
    EXPECT_EQ(type, QByteArray("text/html;charset=\"utf-8\""));
    // The reply to the code hands the key; the key alone is served too.
    auto http = TxIdHttp::CreateIdHttp_1();
    http->Request().CustomHeaders.append({QByteArrayLiteral("X-Pairing-Key"), QByteArrayLiteral("13572468")});
    ASSERT_TRUE(http->Get(Url(QStringLiteral("/FirebirdParams"))));
    EXPECT_EQ(http->ResponseHeader("X-Pairing-Key"), QByteArray(kKey));
    EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body, nullptr, kKey), 200);
    EXPECT_TRUE(body.contains("fbPassword=Secret#Pw1"));

    // Guessing is cut off: after five wrong codes even the right one is
    // refused for a while; the key still proves the paired workstation.
    for (int i = 0; i < TLanMasterHttpServer::MaxPairingFailures; ++i)
        EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body, nullptr, "00000000"), 403);
    EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body, nullptr, "13572468"), 403);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body, nullptr, kKey), 200);
    EXPECT_EQ(Get(QStringLiteral("/FirebirdParams"), body, nullptr, "0123456789abcdef0123456789abcdee"), 403);

    // A peer outside the local network never gets them.
    TLanMasterHttpServer::ResetPairingFailures();
    TLanMasterHttpRequest rq;
    rq.Path = QStringLiteral("/FirebirdParams");
    rq.PairingKey = "13572468";
    rq.Peer = QHostAddress(QStringLiteral("203.0.113.7"));
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);
    rq.Peer = QHostAddress(QStringLiteral("192.168.1.30"));
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 200);
}

TEST_F(LanMasterServerTest, OversizedBodiesAreRefusedAndThePortCanBeReused)
{
    auto http = TxIdHttp::CreateIdHttp_1();
    http->SetNoProtocolErrorException(true);
    const QByteArray big(int(TLanMasterHttpServer::MaxUploadBytes) + 10, 'x');
    http->Post(Url(QStringLiteral("/EwbPictureUpload")), big);
    EXPECT_NE(http->ResponseCode(), 200);
    EXPECT_TRUE(QDir(m_config.EwbPicturesDir).entryList(QDir::Files).isEmpty());

    // Stopped, the port is free for the restart after a port change.
    const int port = m_server.Port();
    m_server.Stop();
    EXPECT_FALSE(m_server.IsActive());
    TLanMasterHttpServer again;
    ASSERT_TRUE(again.Start(port, m_config, QHostAddress::LocalHost)) << again.ErrorText().toStdString();
    TLanMasterHttpServer busy;
    EXPECT_FALSE(busy.Start(port, m_config, QHostAddress::LocalHost));
}

// An IPv4 client of a server listening on all addresses arrives as
// "::ffff:a.b.c.d": it is judged as its IPv4 address.
TEST_F(LanMasterServerTest, IPv4MappedPeersAreJudgedAsTheirIPv4Address)
{
    TLanMasterHttpRequest rq;
    rq.Path = QStringLiteral("/FirebirdParams");
    rq.PairingKey = "13572468";
    const struct {
        const char* peer;
        int status;
    } cases[] = {
        {"::ffff:192.168.1.5", 200},
        {"::ffff:10.0.0.9", 200},
        {"::ffff:127.0.0.1", 200},
        {"::ffff:203.0.113.7", 403},
        {"::ffff:169.254.3.3", 403},
    };
    for (const auto& c : cases) {
        rq.Peer = QHostAddress(QString::fromLatin1(c.peer));
        EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, c.status) << c.peer;
    }
    // Wrong codes from the mapped and the plain form count for one peer.
    rq.PairingKey = "00000000";
    for (int i = 0; i < TLanMasterHttpServer::MaxPairingFailures; ++i) {
        rq.Peer = QHostAddress(QString::fromLatin1(i % 2 ? "192.168.1.77" : "::ffff:192.168.1.77"));
        EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);
    }
    rq.PairingKey = "13572468";
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);

    // Over the wire, on all addresses, from 127.0.0.1.
    TLanMasterHttpServer dual;
    ASSERT_TRUE(dual.Start(0, m_config, QHostAddress::Any)) << dual.ErrorText().toStdString();
    auto http = TxIdHttp::CreateIdHttp_1();
    http->SetNoProtocolErrorException(true);
    http->Request().CustomHeaders.append({QByteArrayLiteral("X-Pairing-Key"), QByteArrayLiteral("13572468")});
    ASSERT_TRUE(http->Get(QStringLiteral("http://127.0.0.1:%1/FirebirdParams").arg(dual.Port())));
    EXPECT_EQ(http->ResponseCode(), 200);
    EXPECT_TRUE(http->ResponseBody().contains("fbPassword=Secret#Pw1"));
}

namespace {

// A raw connection to the server, from AFrom (any loopback address).
std::unique_ptr<QTcpSocket> Connect(int APort, const QString& AFrom = QStringLiteral("127.0.0.1"))
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(AFrom));
    socket->connectToHost(QHostAddress::LocalHost, quint16(APort));
    EXPECT_TRUE(socket->waitForConnected(10000)) << socket->errorString().toStdString();
    return socket;
}

// Sends the bytes and reads what comes back until the server closes.
QByteArray Exchange(QTcpSocket& ASocket, const QByteArray& ARequest)
{
    ASocket.write(ARequest);
    ASocket.waitForBytesWritten(10000);
    QByteArray reply;
    while (ASocket.state() == QAbstractSocket::ConnectedState && ASocket.waitForReadyRead(10000))
        reply += ASocket.readAll();
    return reply + ASocket.readAll();
}

// Waits until the server's usage is as given (it changes on its own thread).
bool UsageBecomes(const TLanMasterHttpServer& AServer, int AConnections, qint64 ABodyBytes)
{
    for (int i = 0; i < 1000; ++i) {
        int connections = 0;
        qint64 bytes = 0;
        AServer.Usage(connections, bytes);
        if (connections == AConnections && bytes == ABodyBytes)
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    return false;
}

} // namespace

// Requests the server could read two ways, or not at all, are answered 400
// at once (not after the idle time): bare LF lines, no request line, an
// unknown HTTP version, a header line without a colon or with a blank in
// its name, a folded line, and body lengths that are not one plain number.
TEST_F(LanMasterServerTest, MalformedRequestsAreAnsweredAtOnce)
{
    const struct {
        const char* Why;
        QByteArray Request;
    } cases[] = {
        {"bare LF lines", "GET /FirebirdParams HTTP/1.1\nHost: m\n\n"},
        {"bare LF at the end", "GET / HTTP/1.1\r\nHost: m\n"},
        {"no request line", "HELLO\r\n"},
        {"only LF", "\n"},
        {"unknown version", "GET / HTTP/9.9\r\nHost: m\r\n\r\n"},
        {"version without number", "GET / HTTP/\r\nHost: m\r\n\r\n"},
        {"header without colon", "GET / HTTP/1.1\r\nHost m\r\n\r\n"},
        {"blank before colon", "GET / HTTP/1.1\r\nContent-Length : 0\r\n\r\n"},
        {"folded line", "GET / HTTP/1.1\r\nHost: m\r\n x: y\r\n\r\n"},
        {"empty header name", "GET / HTTP/1.1\r\n: m\r\n\r\n"},
        {"two lengths",
            "POST /EwbPictureUpload HTTP/1.1\r\nContent-Length: 4\r\n"
            "Content-Length: 9\r\n\r\nabcdefghi"},
        {"two lengths in one line", "POST / HTTP/1.1\r\nContent-Length: 4, 9\r\n\r\nabcdefghi"},
        {"signed length", "POST / HTTP/1.1\r\nContent-Length: +4\r\n\r\nabcd"},
        {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n"},
        {"length in words", "POST / HTTP/1.1\r\nContent-Length: four\r\n\r\nabcd"},
        {"empty length", "POST / HTTP/1.1\r\nContent-Length:\r\n\r\n"},
    };
    for (const auto& c : cases) {
        auto socket = Connect(m_server.Port());
        const QByteArray reply = Exchange(*socket, c.Request);
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 400")) << c.Why << ": " << reply.constData();
    }
    // Well-formed ones still pass, a repeated equal length too.
    for (const QByteArray& good :
        {QByteArray("GET / HTTP/1.1\r\nHost: m\r\n\r\n"), QByteArray("GET / HTTP/1.0\r\n\r\n"),
            QByteArray("GET / HTTP/1.1\r\nContent-Length: 0\r\ncontent-length: 0\r\n\r\n")}) {
        auto socket = Connect(m_server.Port());
        const QByteArray reply = Exchange(*socket, good);
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 200")) << good.constData() << " -> " << reply.constData();
    }
}

// One host holding many half-open requests cannot lock out another (its
// own oldest gives way to its newest), and bodies announced by all
// connections together are capped (413 beyond).
TEST_F(LanMasterServerTest, ConnectionsAndBodyMemoryAreCapped)
{
    const int port = m_server.Port();
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < TLanMasterHttpServer::MaxConnectionsPerHost; ++i) {
        held.push_back(Connect(port));
        held.back()->write("GET / HTTP/1.1\r\n");
        held.back()->flush();
    }
    ASSERT_TRUE(UsageBecomes(m_server, TLanMasterHttpServer::MaxConnectionsPerHost, 0));
    auto newest = Connect(port);
    EXPECT_TRUE(Exchange(*newest, "GET / HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200"));
    EXPECT_TRUE(held.front()->state() == QAbstractSocket::UnconnectedState
        || held.front()->waitForDisconnected(10000));
    auto other = Connect(port, QStringLiteral("127.0.0.2"));
    EXPECT_TRUE(Exchange(*other, "GET / HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200"));
    held.clear();
    ASSERT_TRUE(UsageBecomes(m_server, 0, 0));

    // Large announced bodies: up to the cap, then 413 without waiting for the body.
    const qint64 each = TLanMasterHttpServer::MaxUploadBytes - 1024;
    const QByteArray head
        = "POST /EwbPictureUpload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
          "X-Pairing-Key: "
        + QByteArray(kKey) + "\r\nContent-Length: " + QByteArray::number(each) + "\r\n\r\n";
    const int fit = int(TLanMasterHttpServer::MaxBodyBytesHeld / each);
    for (int i = 0; i < fit; ++i) {
        held.push_back(Connect(port));
        held.back()->write(head);
        held.back()->flush();
        ASSERT_TRUE(UsageBecomes(m_server, i + 1, each * (i + 1)));
    }
    auto over = Connect(port, QStringLiteral("127.0.0.3"));
    EXPECT_TRUE(Exchange(*over, head).startsWith("HTTP/1.1 413"));
    held.front()->abort();
    ASSERT_TRUE(UsageBecomes(m_server, fit - 1, each * (fit - 1)));
    held.clear();
    ASSERT_TRUE(UsageBecomes(m_server, 0, 0));
}

// Peers that reset mid-request, in numbers, beside normal requests: the
// server keeps no stale socket (the checking build watches every access)
// and answers the next request.
TEST_F(LanMasterServerTest, PeersResettingMidRequestLeaveNoStaleSocket)
{
    const int port = m_server.Port();
    for (int round = 0; round < 40; ++round) {
        std::vector<std::unique_ptr<QTcpSocket>> batch;
        for (int i = 0; i < 12; ++i) {
            batch.push_back(Connect(port, QStringLiteral("127.0.0.%1").arg(2 + i % 3)));
            batch.back()->write(i % 2
                    ? QByteArray("POST /EwbPictureUpload HTTP/1.1\r\nContent-Length: 900\r\n\r\nxx")
                    : QByteArray("GET /Jxc/GoodsPicture?FileName=a"));
            batch.back()->flush();
        }
        for (auto& socket : batch) {
            // Linger 0: the close is a reset, as by a peer that died.
            const int fd = int(socket->socketDescriptor());
            struct linger hard {
                1, 0
            };
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            socket->abort();
        }
        auto normal = Connect(port);
        EXPECT_TRUE(Exchange(*normal, "GET / HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200")) << round;
    }
    EXPECT_TRUE(UsageBecomes(m_server, 0, 0));
}

// --- the report ---

class LanMasterReportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
        ASSERT_TRUE(m_maker.start());
        m_copyright.ClientRootUrl = m_maker.baseUrl();
        CopyrightSlot() = &m_copyright;
        AppSlot() = &m_app;
        OptionsSlot() = &m_options;
        m_app.PCName = QStringLiteral("SHOP-电脑");
        m_app.fdbFilePath = QStringLiteral("/shop/data.fdb");
        m_app.LanMaster->MasterIpAddress = QStringLiteral("192.168.1.20");
        m_options.LanMaster.MasterID = 1234;
    }
    void TearDown() override
    {
        CopyrightSlot() = nullptr;
        AppSlot() = nullptr;
        OptionsSlot() = nullptr;
        TApplicationHelper::SetExeName(QString());
    }
    void Answer(int AStatus, const QByteArray& ABody)
    {
        m_maker.on("POST", QStringLiteral("/Jxc/ReportLanMasterIpAddress_700"),
            FakeHttpResponse::json(AStatus, ABody));
    }

    QTemporaryDir m_dir;
    FakeHttpServer m_maker;
    TCopyright m_copyright;
    TApp m_app;
    TOptions m_options;
    ScriptedUi m_ui;
};

// Without "ManualConfig_LanMaster.ini", or with an empty password in it, the
// password the master hands its workstations (/FirebirdParams) is the one it
// connects to its own database with; a password in the file is both.
TEST_F(LanMasterReportTest, TheMasterHandsOutThePasswordItConnectsWith)
{
    const QString manual = m_dir.filePath(QStringLiteral("ManualConfig_LanMaster.ini"));
    const struct {
        const char* File; // nullptr: no file
        QString Password;
    } cases[] = {
        {nullptr, TFirebirdConnectionParams::DefaultAdminPassword()},
        {"[Firebird]\r\nPassword=  \r\n", TFirebirdConnectionParams::DefaultAdminPassword()},
        {"[Firebird]\r\nPassword=Shop#Pw2\r\n", QStringLiteral("Shop#Pw2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File ? c.File : "no file");
        QFile::remove(manual);
        if (c.File)
            WriteBytes(manual, c.File);
        EXPECT_EQ(TLanMasterPassword::TryReadMasterFbPassword(), c.Password);
        TLanMasterHttpServer server;
        const TLanMasterServerConfig config = TWebModuleProcedure::MakeConfig();
        ASSERT_TRUE(server.Start(0, config, QHostAddress::LocalHost)) << server.ErrorText().toStdString();
        auto http = TxIdHttp::CreateIdHttp_1();
        http->Request().CustomHeaders.append(
            {QByteArrayLiteral("X-Pairing-Key"), config.PairingKey.toLatin1()});
        ASSERT_TRUE(http->Get(QStringLiteral("http://127.0.0.1:%1/FirebirdParams").arg(server.Port())));
        EXPECT_TRUE(http->ResponseBody().endsWith("fbPassword=" + c.Password.toUtf8()))
            << http->ResponseBody().toStdString();
    }
}

// "BusinessPort=70000" in the options file is no port: the master's service
// is not started on another port (70000 - 65536) but refused, and the
// refusal names the value.
TEST_F(LanMasterReportTest, ABusinessPortInTheFileThatIsNoPortIsRefusedAndNamed)
{
    const QString ini = m_dir.filePath(QStringLiteral("Options_ParcelPrinter.ini"));
    for (const char* value : {"70000", "-5"}) {
        SCOPED_TRACE(value);
        WriteBytes(ini, QByteArray("[LanMaster]\r\nBusinessPort=") + value + "\r\n");
        m_options.LoadFromIni(ini);
        EXPECT_FALSE(TWebModuleProcedure::Sub_StartWebServer());
        EXPECT_EQ(TWebModuleProcedure::Server(), nullptr);
        EXPECT_TRUE(TWebModuleProcedure::StartError().contains(QStringLiteral("BusinessPort=%1").arg(value)))
            << TWebModuleProcedure::StartError().toStdString();
        EXPECT_TRUE(TWebModuleProcedure::StartError().contains(QStringLiteral("1到65535")));
    }
    // The server itself refuses a number that is no port.
    TLanMasterHttpServer server;
    EXPECT_FALSE(server.Start(70000, TWebModuleProcedure::MakeConfig(), QHostAddress::LocalHost));
    EXPECT_FALSE(server.IsActive());
}

TEST_F(LanMasterReportTest, TheReportCarriesTheSignedJson)
{
    Answer(200, R"({"Code":0})");
    QString error;
    ASSERT_TRUE(TReportMasterIpAddressProcedure::DoReport_Manual(error)) << error.toStdString();
    EXPECT_EQ(m_app.LanMaster->ReportSuccessCount, 1);

    const FakeHttpRequest rq = m_maker.lastRequest();
    const QString json = rq.formValue(QStringLiteral("data"));
    EXPECT_EQ(json,
        QStringLiteral(R"({"UserID":1234,"ComputerName":"SHOP-\u7535\u8111","IpAddress":"192.168.1.20",)"
                       R"("fdbFilePath":"/shop/data.fdb","IsCustomPassword":false,"BusinessPort":0})"));
    const QByteArray md5 = QCryptographicHash::hash(
        (TReportMasterIpAddressProcedure::SignPrefix() + json).toUtf8(), QCryptographicHash::Md5)
                               .toHex()
                               .toUpper();
    EXPECT_EQ(rq.queryValue(QStringLiteral("md5")).toLatin1(), md5);
    EXPECT_FALSE(rq.queryValue(QStringLiteral("rand")).isEmpty());
    EXPECT_EQ(TReportMasterIpAddressProcedure::SignPrefix().size(), 12);

    // A port of its own is reported.
    m_options.LanMaster.BusinessPort = 3071;
    ASSERT_TRUE(TReportMasterIpAddressProcedure::DoReport_Auto());
    EXPECT_TRUE(m_maker.lastRequest()
                    .formValue(QStringLiteral("data"))
                    .endsWith(QStringLiteral("\"BusinessPort\":3071}")));
}

TEST_F(LanMasterReportTest, FailuresSayWhyAndAreCounted)
{
    const struct {
        int status;
        QByteArray body;
        const char* error;
    } cases[] = {
        {500, "{}", "Http提交时出现错误！\r\n"},
        {200, "", "Http返回的内容为空！"},
        {200, "<html>", "无法解析Http返回的json内容！"},
        {200, R"({"Code":3,"Reason":"主机编号不存在"})", "主机编号不存在"},
    };
    int failed = 0;
    for (const auto& c : cases) {
        Answer(c.status, c.body);
        QString error;
        EXPECT_FALSE(TReportMasterIpAddressProcedure::DoReport_Manual(error)) << c.error;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << error.toStdString();
        EXPECT_EQ(m_app.LanMaster->ReportFailedCount, ++failed);
    }
    m_options.LanMaster.MasterID = 0;
    QString error;
    const int requests = m_maker.requestCount();
    EXPECT_FALSE(TReportMasterIpAddressProcedure::TryReportMasterIp(error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_maker.requestCount(), requests);
}

TEST(LanMasterReportTimer, ReportsOnAChangeOrOnceAnHour)
{
    TLanMasterReportTimerRule rule;
    rule.Reset();
    // Started after more than an hour of uptime: the first tick reports at once.
    const quint32 start = 5000000;
    EXPECT_TRUE(rule.IsReportDue(start));
    EXPECT_TRUE(rule.ShouldReport(QStringLiteral("192.168.1.20"), start, rule.IsReportDue(start)));
    const quint32 t1 = start + 5000;
    EXPECT_FALSE(rule.ShouldReport(QStringLiteral("192.168.1.20"), t1, rule.IsReportDue(t1)));
    EXPECT_TRUE(rule.ShouldReport(QStringLiteral("192.168.1.21"), t1 + 5000, false));
    const quint32 later = t1 + 5000 + TLanMasterReportTimerRule::ForceAfterMs + 1;
    EXPECT_TRUE(rule.IsReportDue(later));
    EXPECT_TRUE(rule.ShouldReport(QStringLiteral("192.168.1.21"), later, true));
    // The tick counter wraps after 49 days: the difference is unsigned.
    rule.LastReportTickCount = 0xFFFFF000u;
    EXPECT_FALSE(rule.IsReportDue(0x00000100u));
}

} // namespace lanmastertest

namespace lanmastertest {

// Sixty-four unpaired connections from four hosts that never finish their
// request fill the unproven places; a paired client still gets the database
// parameters (an unproven connection gives way), and an unpaired upload
// beyond its cap is refused at once.
TEST_F(LanMasterServerTest, SlowUnpairedPeersCannotKeepAPairedClientOut)
{
    const int port = m_server.Port();
    std::vector<std::unique_ptr<QTcpSocket>> slow;
    for (int host = 1; host <= 4; ++host)
        for (int i = 0; i < TLanMasterHttpServer::MaxConnectionsPerHost; ++i) {
            slow.push_back(Connect(port, QStringLiteral("127.0.0.%1").arg(host)));
            slow.back()->write("GET /EwbPictureGet?FileName=a.jpg HTTP/1.1\r\nHost: m\r\n");
            slow.back()->flush();
        }
    ASSERT_TRUE(UsageBecomes(m_server, TLanMasterHttpServer::MaxUnprovenConnections, 0));
    auto paired = Connect(port, QStringLiteral("127.0.0.9"));
    const QByteArray reply
        = Exchange(*paired, "GET /FirebirdParams HTTP/1.1\r\nHost: m\r\nX-Pairing-Key: 13572468\r\n\r\n");
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.constData();
    EXPECT_TRUE(reply.contains("fbPassword=Secret#Pw1"));

    auto upload = Connect(port, QStringLiteral("127.0.0.10"));
    const QByteArray head
        = "POST /EwbPictureUpload HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\n"
          "Content-Length: "
        + QByteArray::number(TLanMasterHttpServer::MaxUnpairedUploadBytes + 1) + "\r\n\r\n";
    EXPECT_TRUE(Exchange(*upload, head).startsWith("HTTP/1.1 413"));
    slow.clear();
    EXPECT_TRUE(UsageBecomes(m_server, 0, 0));
}

// A 20 MB picture fetched by 64 paired connections that never read: the
// master queues at most MaxUnsentBytes per connection (16 MB in all, not 1.3 GB).
TEST_F(LanMasterServerTest, PeersThatDoNotReadHoldLittleOutput)
{
    WriteBytes(m_config.EwbPicturesDir + QStringLiteral("big.jpg"),
        QByteArray(int(TLanMasterHttpServer::MaxUploadBytes), 'p'));
    const int port = m_server.Port();
    std::vector<std::unique_ptr<QTcpSocket>> readers;
    for (int host = 1; host <= 4; ++host)
        for (int i = 0; i < TLanMasterHttpServer::MaxConnectionsPerHost; ++i) {
            readers.push_back(Connect(port, QStringLiteral("127.0.0.%1").arg(host)));
            // The peer's receive buffer is kept small, as a peer that stops reading.
            const int small = 4096;
            ::setsockopt(
                int(readers.back()->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
            readers.back()->setReadBufferSize(4096);
            readers.back()->write("GET /EwbPictureGet?FileName=big.jpg HTTP/1.1\r\nHost: m\r\nX-Pairing-Key: "
                + QByteArray(kKey) + "\r\n\r\n");
            // In one burst: the master hears the earlier peers' keys before
            // any of them gives way to a newer connection.
            readers.back()->flush();
        }
    qint64 unsent = 0;
    int begun = 0;
    // Bounded only against a hang: a loaded machine may take long to begin all.
    const QDeadlineTimer bound(180000);
    while (begun < TLanMasterHttpServer::MaxConnections && !bound.hasExpired()) {
        m_server.Output(unsent, begun);
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_EQ(begun, TLanMasterHttpServer::MaxConnections);
    m_server.Output(unsent, begun);
    const qint64 cap
        = TLanMasterHttpServer::MaxConnections * (TLanMasterHttpServer::MaxUnsentBytes + 64 * 1024 + 1024);
    EXPECT_LE(unsent, cap);
    readers.clear();
    EXPECT_TRUE(UsageBecomes(m_server, 0, 0));
}

// Wrong codes from ever new addresses (IPv4 and a rotating IPv6 network)
// lock pairing: then even the right code is refused until the master's
// user allows pairing again, while a paired workstation's key is served.
TEST_F(LanMasterServerTest, ManyWrongCodesFromChangingAddressesLockPairing)
{
    TLanMasterHttpRequest rq;
    rq.Path = QStringLiteral("/FirebirdParams");
    rq.PairingKey = "00000000";
    for (int i = 0; i < 500; ++i) {
        rq.Peer = QHostAddress(i % 2 ? QStringLiteral("192.168.%1.%2").arg(i / 250).arg(i % 250 + 1)
                                     : QStringLiteral("fd12:3456:789a:1::%1").arg(i, 0, 16));
        EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);
    }
    EXPECT_TRUE(TLanMasterHttpServer::IsPairingLocked());
    rq.PairingKey = "13572468";
    rq.Peer = QHostAddress(QStringLiteral("192.168.7.7"));
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);
    rq.PairingKey = kKey;
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 200);
    rq.PairingKey = "13572468";

    TLanMasterHttpServer::AllowPairingAgain();
    EXPECT_FALSE(TLanMasterHttpServer::IsPairingLocked());
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 200);

    // One IPv6 network counts as one peer, whatever address it takes.
    rq.PairingKey = "00000000";
    for (int i = 0; i < TLanMasterHttpServer::MaxPairingFailures; ++i) {
        rq.Peer = QHostAddress(QStringLiteral("fd12:3456:789a:2::%1").arg(i + 1));
        EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);
    }
    rq.PairingKey = "13572468";
    rq.Peer = QHostAddress(QStringLiteral("fd12:3456:789a:2::99"));
    EXPECT_EQ(TLanMasterHttpServer::Handle(rq, m_config).Status, 403);
}

// Sixty-four unpaired connections from 127.0.0.1 fetch a 20 MB picture and
// never read: a paired workstation (same address) is served at once, and
// still while 25 wrong codes arrive and lock pairing.
TEST_F(LanMasterServerTest, ReadersThatNeverReadGiveWayToAPairedWorkstation)
{
    WriteBytes(m_config.GoodsPicturesDir + QStringLiteral("big.jpg"),
        QByteArray(int(TLanMasterHttpServer::MaxUploadBytes), 'p'));
    const int port = m_server.Port();
    std::vector<std::unique_ptr<QTcpSocket>> readers;
    for (int i = 0; i < TLanMasterHttpServer::MaxConnections; ++i) {
        readers.push_back(Connect(port));
        const int small = 4096;
        ::setsockopt(int(readers.back()->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        readers.back()->setReadBufferSize(4096);
        readers.back()->write("GET /Jxc/GoodsPicture?FileName=big.jpg HTTP/1.1\r\nHost: m\r\n\r\n");
        readers.back()->flush();
    }
    ASSERT_TRUE(UsageBecomes(m_server, TLanMasterHttpServer::MaxConnectionsPerHost, 0));
    const QByteArray byKey
        = "GET /FirebirdParams HTTP/1.1\r\nHost: m\r\nX-Pairing-Key: " + QByteArray(kKey) + "\r\n\r\n";
    auto paired = Connect(port);
    QByteArray reply = Exchange(*paired, byKey);
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200")) << reply.left(200).constData();
    EXPECT_TRUE(reply.contains("fbPassword=Secret#Pw1"));
    for (int i = 0; i < 25; ++i) {
        auto guess = Connect(port);
        EXPECT_TRUE(Exchange(*guess,
            "GET /FirebirdParams HTTP/1.1\r\nX-Pairing-Key: 0000000" + QByteArray::number(i % 10)
                + "\r\n\r\n")
                        .startsWith("HTTP/1.1 403"))
            << i;
        auto again = Connect(port);
        reply = Exchange(*again, byKey);
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 200") && reply.contains("fbPassword=Secret#Pw1")) << i;
    }
    EXPECT_TRUE(TLanMasterHttpServer::IsPairingLocked());
    readers.clear();
    EXPECT_TRUE(UsageBecomes(m_server, 0, 0));
}

} // namespace lanmastertest
