/*
 * Serves database parameters and pictures to LAN workstations over a small HTTP server. A worker
 * object on its own thread does the socket work, and the public methods reach it by blocking
 * queued calls. A connection goes through Accept, Read until header and body are complete, Handle
 * to choose the reply, and Answer, which ends the connection. Open connections share one Limits
 * record, and wrong pairing codes are counted in one mutex-guarded record for the process.
 * TWebModuleProcedure builds the configuration from the options and holds the one running server.
 */
#include "app/LanMasterServer.h"

#include "app/App.h"
#include "app/AppDeployment.h"
#include "app/LanRendezvous.h"
#include "app/Options.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/TextFileLog.h"
#include "utils/text/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <optional>

namespace lanmasterserver_detail {

// Wrong pairing codes per peer (address, or an IPv6 peer's /64 network),
// with the time of the last one, and over all peers.
struct PairingFailures {
    // Guards the fields below: they are changed on the server thread and reset or read through the
    // static methods of TLanMasterHttpServer, which other threads may call.
    QMutex Mutex;
    QHash<QString, QPair<int, qint64>> ByPeer;
    // A right code clears only that peer's entry. Global and Locked go back in
    // ResetPairingFailures alone, so stopping and starting the server leaves them as they are.
    int Global = 0;
    qint64 LastGlobal = 0;
    bool Locked = false;
};

PairingFailures& Failures()
{
    static PairingFailures f;
    return f;
}

void LogLine(const QString& AHead, const QString& ABody)
{
    TBasicTextFileLogUtils::WriteToFile_HeadAndBody(AHead, ABody, 0);
}

constexpr qint64 kLockoutMs = 5 * 60 * 1000;
// Global wrong codes before each further try waits (1 s, doubling, at most a minute).
constexpr int kBackOffFrom = 10;
constexpr qint64 kMaxBackOffMs = 60 * 1000;

// One host may take many IPv6 addresses of its network: they count as one.
QString PeerKey(const QString& APeer)
{
    const QHostAddress address(APeer);
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return APeer;
    // The first 8 of the 16 bytes are the network part: fe80::1 and fe80::2 both give
    // "fe80000000000000/64". Text that is no IPv6 address has already been returned unchanged
    // above.
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    return QStringLiteral("%1/64").arg(
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.c), 8).toHex()));
}

qint64 BackOffMs(int AGlobal)
{
    if (AGlobal < kBackOffFrom)
        return 0;
    // With 10 wrong codes the wait is 1000 << 0, one second; with 13 it is 8 s, with 15 it is 32
    // s. From 16 on the shift stays at 6, and its 64 s are cut to 60 s, so a growing count cannot
    // overflow the shift.
    return std::min(kMaxBackOffMs, qint64(1000) << std::min(AGlobal - kBackOffFrom, 6));
}

// Refused without looking at the code: pairing locked, the peer locked
// out, or every peer waiting after many wrong codes.
bool IsLockedOut(const QString& APeer)
{
    PairingFailures& f = Failures();
    QMutexLocker lock(&f.Mutex);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The shared wait comes before the peer's own entry: a workstation that has made no mistake
    // also waits while others are guessing.
    if (f.Locked || (f.Global > 0 && now - f.LastGlobal < BackOffMs(f.Global)))
        return true;
    const auto it = f.ByPeer.constFind(PeerKey(APeer));
    if (it == f.ByPeer.constEnd() || it->first < TLanMasterHttpServer::MaxPairingFailures)
        return false;
    // Once the time is over the peer may try again although its count still stands at the limit;
    // CountFailure starts the count anew with the next wrong code.
    return now - it->second < kLockoutMs;
}

void CountFailure(const QString& APeer)
{
    PairingFailures& f = Failures();
    // Becomes true only in the call that reaches the global limit, so the lock is logged once. The
    // log is written after the mutex is released, so file output does not hold up other threads.
    bool lockedNow = false;
    {
        QMutexLocker lock(&f.Mutex);
        auto& entry = f.ByPeer[PeerKey(APeer)];
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Only a count that reached the limit is dropped, and only when the lockout has passed
        // since the last failure. The next wrong code is then number 1 of a new series. Counts
        // below the limit do not expire with time; a right code removes them.
        if (entry.first >= TLanMasterHttpServer::MaxPairingFailures && now - entry.second >= kLockoutMs)
            entry.first = 0;
        entry.first += 1;
        entry.second = now;
        f.Global += 1;
        f.LastGlobal = now;
        if (!f.Locked && f.Global >= TLanMasterHttpServer::MaxGlobalPairingFailures)
            lockedNow = f.Locked = true;
    }
    if (lockedNow)
        LogLine(QStringLiteral("FirebirdParams"),
            QStringLiteral("配对码错误次数过多，已停止分机配对，等主机用户重新允许"));
}

void ForgetFailures(const QString& APeer)
{
    PairingFailures& f = Failures();
    QMutexLocker lock(&f.Mutex);
    f.ByPeer.remove(PeerKey(APeer));
}

// Compares without stopping at the first difference.
bool SameSecret(const QByteArray& A, const QByteArray& B)
{
    // Two empty values do not match: otherwise an unset code would accept a request that sends
    // none.
    if (A.size() != B.size() || A.isEmpty())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < A.size(); ++i)
        diff |= static_cast<unsigned char>(A.at(i) ^ B.at(i));
    return diff == 0;
}

// The default reply, shared by an unknown path, a picture that cannot be served and a finished
// upload.
TLanMasterHttpReply EmptyText()
{
    return TLanMasterHttpReply();
}

TLanMasterHttpReply Refused(int AStatus)
{
    TLanMasterHttpReply r;
    r.Status = AStatus;
    return r;
}

TLanMasterHttpReply ServeFile(const QString& ADir, const QString& ARawQuery)
{
    const QString name = TLanMasterHttpServer::FileNameOfQuery(ARawQuery);
    // Checked after decoding and before the name meets the directory. A plain name has no
    // separator and no leading dot, so the path stays directly inside ADir. The name is appended
    // as it is, so ADir must end in a separator.
    if (!TLanMasterHttpServer::IsPlainFileName(name))
        return Refused(400);
    const QFileInfo file(ADir + name);
    if (!file.isFile() || !file.isReadable() || file.size() > TLanMasterHttpServer::MaxUploadBytes)
        return EmptyText();
    // Sent from the file as the peer reads, never held whole.
    TLanMasterHttpReply r;
    r.ContentType = "image/jpeg";
    r.FilePath = file.filePath();
    // This size becomes both the Content-Length and the number of bytes Answer sends, so it is
    // taken once here and not asked for again later.
    r.FileSize = file.size();
    return r;
}

[[nodiscard]] TLanMasterHttpReply StoreUpload(const TLanMasterHttpRequest& ARequest, const QString& ADir)
{
    QString name;
    QByteArray data;
    // name is filled by the first call and tested by the second, so their order matters. A bad
    // body or name is answered with 400, trouble with the folder or the disk with 500.
    if (!TLanMasterHttpServer::ReadFirstUploadedFile(ARequest.ContentType, ARequest.Body, name, data)
        || !TLanMasterHttpServer::IsPlainFileName(name))
        return Refused(400);
    if (!QDir().mkpath(ADir))
        return Refused(500);
    // A temporary file renamed over the target: a reader never sees half a picture.
    QString reason;
    if (!TAtomicFile::WriteBytes(ADir + name, data, false, &reason)) {
        LogLine(QStringLiteral("UploadJpg"), QStringLiteral("图片%1没有保存：%2").arg(name, reason));
        return Refused(500);
    }
    return EmptyText();
}

TLanMasterHttpReply FirebirdParams(
    const TLanMasterHttpRequest& ARequest, const TLanMasterServerConfig& AConfig)
{
    QString normalized;
    const QString peer = ARequest.Peer.toString();
    // The checks run from the cheapest to the counted one: LAN address, stored key, lockout, code.
    // normalized is set here and is the form under which failures are counted and forgotten, so
    // one peer keeps one entry.
    if (!TLanRendezvous::IsLanAddress(peer, normalized)) {
        LogLine(QStringLiteral("FirebirdParams"), QStringLiteral("拒绝了局域网以外的地址：%1").arg(peer));
        return Refused(403);
    }
    // The key a paired workstation keeps: served whatever the lock, as it
    // cannot be guessed (a wrong one is not counted as a guess).
    const QByteArray key = AConfig.PairingKey.toUtf8();
    // Key and code arrive in the same header and are told apart by length: a generated key has 32
    // characters, a generated code 8. A value as long as the key is judged as a key alone and does
    // not reach the code test. Without a configured key each value is taken for a code.
    const bool looksLikeKey = !key.isEmpty() && ARequest.PairingKey.size() == key.size();
    if (looksLikeKey && !SameSecret(ARequest.PairingKey, key)) {
        LogLine(QStringLiteral("FirebirdParams"),
            QStringLiteral("分机%1的配对密钥已失效，已拒绝").arg(normalized));
        return Refused(403);
    }
    // Asked before the code is compared, so even the right code is refused during a wait and the
    // answer does not tell whether it was right.
    if (!looksLikeKey && IsLockedOut(normalized)) {
        // A try while refused counts: guessing on cannot wait the time out.
        CountFailure(normalized);
        return Refused(403);
    }
    if (!looksLikeKey && !SameSecret(ARequest.PairingKey, AConfig.PairingCode.toUtf8())) {
        CountFailure(normalized);
        LogLine(
            QStringLiteral("FirebirdParams"), QStringLiteral("分机%1的配对码不正确，已拒绝").arg(normalized));
        return Refused(403);
    }
    // Only a right code clears the peer's failures; a request with the key leaves the counts
    // alone.
    if (!looksLikeKey)
        ForgetFailures(normalized);
    // Asked for at each request and not copied at the start, so the answer follows what the
    // callback gives now. Without a callback the password field is empty.
    const QString password = AConfig.ReadPassword ? AConfig.ReadPassword() : QString();
    TLanMasterHttpReply r;
    r.ContentType = "text/html;charset=\"utf-8\"";
    r.Body = QStringLiteral("fdbFilePath=%1\r\nfbUserID=\r\nfbPassword=%2")
                 .arg(AConfig.fdbFilePath, password)
                 .toUtf8();
    // Handed back so that a workstation that came with the short code can keep the key and send it
    // from then on. Answer puts it into the X-Pairing-Key header.
    r.PairingKey = key;
    LogLine(QStringLiteral("FirebirdParams"), QStringLiteral("数据库参数已提供给分机%1").arg(normalized));
    return r;
}

QByteArray StatusLine(int AStatus)
{
    switch (AStatus) {
    case 200:
        return "200 OK";
    case 400:
        return "400 Bad Request";
    case 403:
        return "403 Forbidden";
    case 411:
        return "411 Length Required";
    case 413:
        return "413 Payload Too Large";
    // A status without a case here goes out as 500, so a new one needs its own line above.
    default:
        return "500 Internal Server Error";
    }
}

// The first line with the name wins, whatever its case. A missing header and one with an empty
// value both give an empty result, so callers cannot tell them apart.
QByteArray HeaderValue(const QList<QByteArray>& ALines, const QByteArray& AName)
{
    for (const QByteArray& line : ALines) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(AName, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// A header line "name: value" whose name is a token (no blank before the
// colon, no folded continuation): anything else could be read two ways.
bool IsHeaderLine(const QByteArray& ALine)
{
    const qsizetype colon = ALine.indexOf(':');
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const unsigned char ch = static_cast<unsigned char>(ALine.at(i));
        // The test for control characters and blanks must come first: it also stops a zero byte,
        // which strchr would find as the terminator of the list.
        if (ch <= ' ' || ch >= 0x7F || std::strchr("\"(),/;<=>?@[\\]{}", ch))
            return false;
    }
    return true;
}

// The body length the header announces: 0 without one; false when a value
// is not a plain number or two of them differ (a proxy in between might
// take the other one).
bool ContentLengthOf(const QList<QByteArray>& ALines, qint64& ALength)
{
    std::optional<qint64> length;
    for (const QByteArray& line : ALines) {
        const qsizetype colon = line.indexOf(':');
        // Read has passed these lines through IsHeaderLine, so there is a colon and no blank
        // before it, and the name can be compared untrimmed.
        if (line.left(colon).compare("Content-Length", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray& piece : line.mid(colon + 1).split(',')) {
            const QByteArray digits = piece.trimmed();
            // At most 15 digits keep toLongLong clear of overflow. "5, 5" gives 5; "5, 6", "+5"
            // and an empty value give false.
            if (digits.isEmpty() || digits.size() > 15
                || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return false;
            const qint64 value = digits.toLongLong();
            if (length && *length != value)
                return false;
            length = value;
        }
    }
    ALength = length.value_or(0);
    return true;
}

// Finds "name=" or name="..." in a header's parameters.
QByteArray HeaderParam(const QByteArray& AHeader, const QByteArray& AName)
{
    // For form-data; name="f"; filename="a.jpg" the first piece has no = and is passed over,
    // "name" does not match, and the third gives a.jpg without its quotes.
    const QList<QByteArray> pieces = AHeader.split(';');
    for (const QByteArray& piece : pieces) {
        const QByteArray p = piece.trimmed();
        const qsizetype eq = p.indexOf('=');
        if (eq <= 0 || p.left(eq).trimmed().compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        QByteArray v = p.mid(eq + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2);
        return v;
    }
    return QByteArray();
}

} // namespace lanmasterserver_detail

// --- the worker on the server thread ---

class TLanMasterHttpWorker : public QObject {
public:
    explicit TLanMasterHttpWorker(const TLanMasterServerConfig& AConfig)
        : m_config(AConfig)
        , m_limits(std::make_shared<Limits>())
    {
    }

    bool Listen(const QHostAddress& AAddress, int APort, QString& AError, int& AActualPort)
    {
        // Created here and not in the constructor, because Listen runs on the server thread and
        // the server's signals must arrive there. Port 0 lets the system choose; AActualPort then
        // tells which port it was.
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { Accept(); });
        if (!m_server->listen(AAddress, quint16(APort))) {
            AError = m_server->errorString();
            delete m_server;
            m_server = nullptr;
            return false;
        }
        AActualPort = m_server->serverPort();
        return true;
    }

    void Close()
    {
        // Listening ends first, so no new connection joins while the open ones are aborted. abort
        // drops output still queued.
        if (m_server)
            m_server->close();
        const auto sockets = findChildren<QTcpSocket*>();
        for (QTcpSocket* s : sockets)
            s->abort();
    }

    bool IsListening() const { return m_server && m_server->isListening(); }
    // Limits has no lock of its own. It is used on the server thread, which is why Usage and
    // Output ask through a queued call.
    int OpenConnections() const { return m_limits->Connections; }
    int RepliesBegun() const { return m_limits->RepliesBegun; }
    qint64 UnsentBytes() const
    {
        qint64 sum = 0;
        for (const QTcpSocket* s : findChildren<QTcpSocket*>())
            sum += s->bytesToWrite();
        return sum;
    }
    qint64 BodyBytesHeld() const { return m_limits->BodyBytesHeld; }

private:
    // What all open connections hold; shared with each socket's clean-up,
    // which may run after the worker is gone.
    struct Limits {
        // Counts sockets until they are destroyed, not until they disconnect: a closed one waiting
        // for its deletion still takes a place.
        int Connections = 0;
        QHash<QString, int> ByHost;
        qint64 BodyBytesHeld = 0;
        // Connections not proven paired, oldest first, and their count per
        // address (ByHost counts only these).
        QList<QPointer<QTcpSocket>> Unproven;
        int RepliesBegun = 0;
    };

    struct Pending {
        QTimer* Deadline = nullptr;
        QByteArray Buffer;
        bool HeaderDone = false;
        qsizetype BodyStart = 0;
        qint64 BodyLength = 0;
        // Set to 0 whenever it is given back, so Release and the clean-up on destruction cannot
        // subtract the same bytes twice.
        qint64 Reserved = 0; // body bytes counted in Limits::BodyBytesHeld
        QList<QByteArray> HeaderLines;
        QByteArray RequestLine;
        QString Host;
        // Set once, when the header carries the right key. The connection has then left Unproven
        // and ByHost, and the clean-up must not count it down there again.
        bool Proven = false;
    };

    void Accept()
    {
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            const QString host = TLanRendezvous::PlainAddress(socket->peerAddress()).toString();
            Limits& limits = *m_limits;
            // A QPointer turns null when its socket is deleted but keeps its place in the list.
            // Without this the list's size, which MakeRoom compares with the cap, would include
            // dead entries.
            limits.Unproven.removeAll(nullptr);
            if (!MakeRoom(host)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // What is counted up here is counted down by the destroyed handler below. No return
            // may come between the two, or the place would be lost for good.
            ++limits.Connections;
            ++limits.ByHost[host];
            limits.Unproven << socket;
            socket->setProperty("ppHost", host);
            socket->setParent(this);
            // Qt reads no further ahead than this: one peer cannot fill memory
            // faster than its request is judged.
            socket->setReadBufferSize(64 * 1024);
            auto pending = std::make_shared<Pending>();
            pending->Host = host;
            // The one place where Connections falls, however the connection ends. It captures
            // shared pointers and calls a static method, without this, so it still works when the
            // socket outlives the worker's own members.
            QObject::connect(socket, &QObject::destroyed, [limits = m_limits, pending] {
                --limits->Connections;
                if (!pending->Proven)
                    ForgetUnproven(*limits, pending->Host);
                limits->BodyBytesHeld -= std::exchange(pending->Reserved, 0);
            });
            // The header must come in time, and the body at a least speed:
            // a peer that sends slower is dropped, however it dribbles.
            pending->Deadline = new QTimer(socket);
            pending->Deadline->setSingleShot(true);
            pending->Deadline->start(TLanMasterHttpServer::HeaderDeadlineMs);
            QObject::connect(
                pending->Deadline, &QTimer::timeout, socket, [this, socket] { DropNow(socket); });
            // Gone is gone: no further reads once the peer has left or reset,
            // and the socket itself is deleted by its own event loop.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket] {
                QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
                socket->deleteLater();
            });
            QObject::connect(
                socket, &QTcpSocket::readyRead, socket, [this, socket, pending] { Read(socket, *pending); });
        }
    }

    static void ForgetUnproven(Limits& ALimits, const QString& AHost)
    {
        // An address at zero is removed, so the table holds just the addresses with unproven
        // connections and does not grow with every visitor.
        if (--ALimits.ByHost[AHost] <= 0)
            ALimits.ByHost.remove(AHost);
    }

    // A place for a new connection from AHost: beyond the caps the oldest
    // unproven connection of that address, or of the address holding most,
    // gives way whatever it is doing. False when paired connections hold
    // every place.
    bool MakeRoom(const QString& AHost)
    {
        Limits& limits = *m_limits;
        // The first two caps concern unproven connections; the third counts paired ones too. A
        // paired workstation therefore does not use up its address's share.
        const auto roomFor = [&limits, &AHost] {
            return limits.ByHost.value(AHost) < TLanMasterHttpServer::MaxConnectionsPerHost
                && limits.Unproven.size() < TLanMasterHttpServer::MaxUnprovenConnections
                && limits.Connections < TLanMasterHttpServer::MaxConnections;
        };
        if (roomFor())
            return true;
        // In a burst of new connections the earlier ones may have sent their
        // key already, still unread: each is heard before any gives way, so
        // a paired workstation is never taken for an unproven one.
        const QList<QPointer<QTcpSocket>> waiting = limits.Unproven;
        // waitForReadyRead may run Read at once, which can take a socket out of Unproven or close
        // it. The loop therefore walks a copy of the list and tests each pointer again.
        for (const QPointer<QTcpSocket>& s : waiting)
            if (s && s->state() == QAbstractSocket::ConnectedState)
                s->waitForReadyRead(0);
        limits.Unproven.removeAll(nullptr);
        if (roomFor())
            return true;
        const bool hostFull = limits.ByHost.value(AHost) >= TLanMasterHttpServer::MaxConnectionsPerHost;
        QString victimHost = AHost;
        // When the newcomer's own address is full, that address gives up a connection. Otherwise
        // the largest holder does: with 3 from one address and 5 from another, a newcomer from a
        // third replaces one of the 5.
        if (!hostFull) {
            int most = 0;
            for (auto it = limits.ByHost.cbegin(); it != limits.ByHost.cend(); ++it)
                if (it.value() > most) {
                    most = it.value();
                    victimHost = it.key();
                }
            // No address has an unproven connection, so paired ones fill the places and the
            // newcomer is turned away.
            if (most == 0)
                return false;
        }
        // Accept appends at the end, so the first match is the oldest one of that address.
        for (const QPointer<QTcpSocket>& s : std::as_const(limits.Unproven))
            if (s && s->property("ppHost").toString() == victimHost) {
                QTcpSocket* oldest = s.data();
                limits.Unproven.removeAll(oldest);
                // Deleted now, so its place is free for this connection.
                QObject::disconnect(oldest, nullptr, this, nullptr);
                oldest->abort();
                delete oldest;
                return true;
            }
        return false;
    }

    // Closes at once, without waiting for queued output.
    void DropNow(QTcpSocket* ASocket)
    {
        // The handlers are cut before the abort, so that neither Read nor the file sender runs on
        // a socket being torn down.
        QObject::disconnect(ASocket, &QTcpSocket::readyRead, nullptr, nullptr);
        QObject::disconnect(ASocket, &QTcpSocket::bytesWritten, nullptr, nullptr);
        ASocket->abort();
        ASocket->deleteLater();
    }

    // Only the key proves a connection: the code is judged (and counted)
    // by the parameters' handler alone.
    bool IsPaired(const QList<QByteArray>& AHeaderLines) const
    {
        using namespace lanmasterserver_detail;
        // Without a configured key no connection counts as paired: each stays in the unproven list
        // and under the smaller upload cap.
        return !m_config.PairingKey.isEmpty()
            && SameSecret(HeaderValue(AHeaderLines, "X-Pairing-Key"), m_config.PairingKey.toUtf8());
    }

    void Release(Pending& P) { m_limits->BodyBytesHeld -= std::exchange(P.Reserved, 0); }

    // A line of the header that does not end in CR LF: answered at once
    // rather than left waiting for the idle time.
    static bool HasBareLineFeed(const QByteArray& AHead)
    {
        // The head "GET / HTTP/1.1\n" is caught at its last character, where \r is missing before
        // \n. A lone \r at the end is let through, as its \n may still be on the way.
        for (qsizetype i = AHead.indexOf('\n'); i >= 0; i = AHead.indexOf('\n', i + 1)) {
            if (i == 0 || AHead.at(i - 1) != '\r')
                return true;
        }
        return false;
    }

    // The request line "METHOD target HTTP/x.y", judged as soon as it is complete.
    static bool IsRequestLine(const QByteArray& ALine)
    {
        // Splits at single blanks, so a doubled blank gives four parts and is refused. Read later
        // takes parts 0 and 1 without asking, and relies on this test for it.
        const QList<QByteArray> parts = ALine.split(' ');
        return parts.size() == 3 && !parts.at(0).isEmpty() && parts.at(1).startsWith('/')
            && (parts.at(2) == "HTTP/1.1" || parts.at(2) == "HTTP/1.0");
    }

    // Runs as often as data arrives and keeps its state in the Pending record. The header is
    // parsed once, when its blank line is there; later calls just add to the buffer until the
    // announced body is complete.
    void Read(QTcpSocket* ASocket, Pending& P)
    {
        using namespace lanmasterserver_detail;
        if (!ASocket->isOpen())
            return;
        P.Buffer += ASocket->readAll();
        if (!P.HeaderDone) {
            const qsizetype end = P.Buffer.indexOf("\r\n\r\n");
            // The two extra bytes keep the CR LF of the last header line, so its ending is tested
            // like the others.
            const QByteArray head = end < 0 ? P.Buffer : P.Buffer.left(end + 2);
            const qsizetype firstLineEnd = head.indexOf("\r\n");
            if (HasBareLineFeed(head) || (firstLineEnd >= 0 && !IsRequestLine(head.left(firstLineEnd)))) {
                Answer(ASocket, P, Refused(400));
                return;
            }
            if (end < 0) {
                if (P.Buffer.size() > TLanMasterHttpServer::MaxHeaderBytes)
                    Answer(ASocket, P, Refused(400));
                return;
            }
            // A single read can bring an overlong header together with its end, which the size
            // test for an unfinished header does not see.
            if (end > TLanMasterHttpServer::MaxHeaderBytes) {
                Answer(ASocket, P, Refused(400));
                return;
            }
            P.HeaderDone = true;
            QList<QByteArray> lines = P.Buffer.left(end).split('\n');
            for (qsizetype i = 1; i < lines.size(); ++i) {
                if (!IsHeaderLine(lines.at(i))) {
                    Answer(ASocket, P, Refused(400));
                    return;
                }
            }
            for (QByteArray& l : lines)
                l = l.trimmed();
            P.RequestLine = lines.isEmpty() ? QByteArray() : lines.takeFirst();
            P.HeaderLines = lines;
            P.BodyStart = end + 4;
            // A body is measured by Content-Length alone. A transfer coding such as chunked would
            // mark the end in another way, so it is refused with 411.
            if (!HeaderValue(lines, "Transfer-Encoding").isEmpty()) {
                Answer(ASocket, P, Refused(411));
                return;
            }
            if (!ContentLengthOf(lines, P.BodyLength)) {
                Answer(ASocket, P, Refused(400));
                return;
            }
            const bool paired = IsPaired(lines);
            if (paired && !P.Proven) {
                P.Proven = true;
                m_limits->Unproven.removeAll(ASocket);
                ForgetUnproven(*m_limits, P.Host);
            }
            const qint64 cap = paired ? TLanMasterHttpServer::MaxUploadBytes
                                      : TLanMasterHttpServer::MaxUnpairedUploadBytes;
            // The cap is tested first, so the sum on the other side is formed with a bounded
            // length. The whole announced body is reserved before it arrives; otherwise many
            // uploads begun together could each pass and then exceed the total.
            if (P.BodyLength > cap
                || m_limits->BodyBytesHeld + P.BodyLength > TLanMasterHttpServer::MaxBodyBytesHeld) {
                Answer(ASocket, P, Refused(413));
                return;
            }
            P.Reserved = P.BodyLength;
            m_limits->BodyBytesHeld += P.Reserved;
            // Restarts the timer for the body. One of ten times MinBodyBytesPerSecond gets
            // HeaderDeadlineMs plus 10000 ms.
            P.Deadline->start(int(TLanMasterHttpServer::HeaderDeadlineMs
                + P.BodyLength * 1000 / TLanMasterHttpServer::MinBodyBytesPerSecond));
        }
        // The left side is the number of body bytes received so far. With a length of 0 the
        // request is complete as soon as its header is.
        if (P.Buffer.size() - P.BodyStart < P.BodyLength)
            return;

        TLanMasterHttpRequest rq;
        const QList<QByteArray> parts = P.RequestLine.split(' ');
        rq.Method = parts.at(0);
        const QByteArray target = parts.at(1);
        // "/EwbPictureGet?FileName=a.jpg" gives the path "/EwbPictureGet" and the query
        // "FileName=a.jpg". Neither is percent-decoded here; FileNameOfQuery does that for the
        // name.
        const qsizetype q = target.indexOf('?');
        rq.Path = QString::fromUtf8(q < 0 ? target : target.left(q));
        rq.RawQuery = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
        rq.ContentType = HeaderValue(P.HeaderLines, "Content-Type");
        rq.PairingKey = HeaderValue(P.HeaderLines, "X-Pairing-Key");
        rq.Body = P.Buffer.mid(P.BodyStart, P.BodyLength);
        rq.Peer = ASocket->peerAddress();
        P.Buffer.clear();
        Answer(ASocket, P, TLanMasterHttpServer::Handle(rq, m_config));
    }

    void Answer(QTcpSocket* ASocket, Pending& P, const TLanMasterHttpReply& AReply)
    {
        using namespace lanmasterserver_detail;
        // The reservation ends when the reply begins, so a peer that reads slowly does not hold
        // upload room.
        Release(P);
        ++m_limits->RepliesBegun;
        auto file = std::make_shared<QFile>(AReply.FilePath);
        const bool fromFile = !AReply.FilePath.isEmpty() && file->open(QIODevice::ReadOnly);
        // Follows the same choice as the data: if the file cannot be opened, the reply falls back
        // to Body and announces that length, so the header matches what is sent.
        const qint64 length = fromFile ? AReply.FileSize : AReply.Body.size();
        QByteArray out = "HTTP/1.1 " + StatusLine(AReply.Status) + "\r\n";
        out += "Content-Type: " + AReply.ContentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (!AReply.PairingKey.isEmpty())
            out += "X-Pairing-Key: " + AReply.PairingKey + "\r\n";
        out += "Connection: close\r\n\r\n";
        if (!fromFile)
            out += AReply.Body;
        QObject::disconnect(ASocket, &QTcpSocket::readyRead, this, nullptr);
        // A peer that does not read its answer is dropped in time too, and
        // no reply takes longer than MaxReplyMs, however it trickles.
        P.Deadline->start(int(std::min<qint64>(TLanMasterHttpServer::MaxReplyMs,
            TLanMasterHttpServer::HeaderDeadlineMs
                + length * 1000 / TLanMasterHttpServer::MinBodyBytesPerSecond)));
        ASocket->write(out);
        if (!fromFile) {
            // Unlike abort, this closes after the queued output has gone out.
            ASocket->disconnectFromHost();
            return;
        }
        // The file goes on in pieces as the peer takes them: at most
        // MaxUnsentBytes wait in the socket.
        auto left = std::make_shared<qint64>(length);
        // The file and the remaining count are shared pointers, because this handler goes on
        // running after Answer has returned.
        const auto sendMore = [ASocket, file, left] {
            while (*left > 0 && ASocket->bytesToWrite() < TLanMasterHttpServer::MaxUnsentBytes) {
                const QByteArray piece = file->read(std::min<qint64>(*left, 64 * 1024));
                // The file has become shorter than announced or cannot be read. Cutting the
                // connection lets the peer see an incomplete answer, since the promised length is
                // not reached.
                if (piece.isEmpty()) {
                    ASocket->abort();
                    return;
                }
                *left -= piece.size();
                ASocket->write(piece);
            }
            if (*left <= 0) {
                QObject::disconnect(ASocket, &QTcpSocket::bytesWritten, nullptr, nullptr);
                ASocket->disconnectFromHost();
            }
        };
        // Connected before the first call: a small file may be finished within that call, which
        // then removes the handler again. In the other order the handler would be left behind.
        QObject::connect(ASocket, &QTcpSocket::bytesWritten, ASocket, sendMore);
        sendMore();
    }

    // A copy made at the start: changed options reach the server when it is started again. The
    // password is the exception, as it is read through a callback.
    TLanMasterServerConfig m_config;
    std::shared_ptr<Limits> m_limits;
    QTcpServer* m_server = nullptr;
};

// --- TLanMasterHttpServer ---

TLanMasterHttpServer::TLanMasterHttpServer() = default;

TLanMasterHttpServer::~TLanMasterHttpServer()
{
    Stop();
}

bool TLanMasterHttpServer::Start(
    int APort, const TLanMasterServerConfig& AConfig, const QHostAddress& AAddress)
{
    // A call on a running server restarts it with the new configuration.
    Stop();
    m_error.clear();
    // A port is 16 bits: a larger number would listen on another port.
    if (APort < 0 || APort > 65535) {
        m_error = QStringLiteral("端口%1不是有效的端口（1～65535）").arg(APort);
        return false;
    }
    m_thread = std::make_unique<QThread>();
    m_thread->setObjectName(QStringLiteral("LanMasterHttp"));
    m_worker = new TLanMasterHttpWorker(AConfig);
    m_worker->moveToThread(m_thread.get());
    // The worker has no parent, as moveToThread requires, so the end of the thread is what deletes
    // it.
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    bool ok = false;
    int port = 0;
    QString error;
    // The call blocks until Listen is done, which is what allows the lambda to refer to local
    // variables. The thread must be running by then, and a blocking call from the server thread
    // itself would wait for itself forever.
    QMetaObject::invokeMethod(
        m_worker, [&] { ok = m_worker->Listen(AAddress, APort, error, port); }, Qt::BlockingQueuedConnection);
    if (!ok) {
        m_error = error;
        // Takes down the thread that was started for nothing, so a failed start leaves IsActive
        // false. m_error is kept, as Stop does not touch it.
        Stop();
        return false;
    }
    m_port = port;
    return true;
}

void TLanMasterHttpServer::Stop()
{
    if (!m_thread)
        return;
    if (m_worker)
        QMetaObject::invokeMethod(
            m_worker, [w = m_worker] { w->Close(); }, Qt::BlockingQueuedConnection);
    // The order matters: Close needs the event loop, so quit comes after it has returned, and the
    // thread object may be destroyed only when wait says the thread has ended.
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    m_worker = nullptr; // deleted with the thread's end
    m_port = 0;
}

bool TLanMasterHttpServer::IsActive() const
{
    // Tells whether thread and worker exist. As Start removes both when listening fails, this
    // means a started server once Start has returned.
    return m_thread && m_worker;
}

void TLanMasterHttpServer::Usage(int& AConnections, qint64& ABodyBytes) const
{
    AConnections = 0;
    ABodyBytes = 0;
    // Without a worker nobody would answer the blocking call, so the zeros set above are the
    // result.
    if (!IsActive())
        return;
    QMetaObject::invokeMethod(
        m_worker,
        [&, w = m_worker] {
            AConnections = w->OpenConnections();
            ABodyBytes = w->BodyBytesHeld();
        },
        Qt::BlockingQueuedConnection);
}

void TLanMasterHttpServer::Output(qint64& AUnsentBytes, int& ARepliesBegun) const
{
    AUnsentBytes = 0;
    ARepliesBegun = 0;
    if (!IsActive())
        return;
    QMetaObject::invokeMethod(
        m_worker,
        [&, w = m_worker] {
            AUnsentBytes = w->UnsentBytes();
            ARepliesBegun = w->RepliesBegun();
        },
        Qt::BlockingQueuedConnection);
}

// Needs no socket, just the request and the configuration. It runs on the server thread between
// socket events, so a handler added here holds up the other connections for as long as it takes.
TLanMasterHttpReply TLanMasterHttpServer::Handle(
    const TLanMasterHttpRequest& ARequest, const TLanMasterServerConfig& AConfig)
{
    using namespace lanmasterserver_detail;
    const QString path = ARequest.Path;
    if (path.compare(u"/FirebirdParams", Qt::CaseInsensitive) == 0)
        return FirebirdParams(ARequest, AConfig);
    if (path.compare(u"/Jxc/GoodsPicture", Qt::CaseInsensitive) == 0)
        return ServeFile(AConfig.GoodsPicturesDir, ARequest.RawQuery);
    if (path.compare(u"/EwbPictureGet", Qt::CaseInsensitive) == 0)
        return ServeFile(AConfig.EwbPicturesDir, ARequest.RawQuery);
    if (path.compare(u"/EwbPictureUpload", Qt::CaseInsensitive) == 0)
        return StoreUpload(ARequest, AConfig.EwbPicturesDir);
    return EmptyText();
}

QString TLanMasterHttpServer::FileNameOfQuery(const QString& ARawQuery)
{
    // Takes the text from "FileName=" to the end of the query, so the name must be the last
    // parameter: "FileName=a.jpg&x=1" gives a name with & in it, which IsPlainFileName refuses.
    const qsizetype at = ARawQuery.indexOf(QLatin1String("FileName="), 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // Our HTTP client percent-encodes names outside ASCII, so the name is
    // decoded here; it is checked as a plain name only after decoding.
    return QUrl::fromPercentEncoding(ARawQuery.mid(at + 9).toUtf8());
}

bool TLanMasterHttpServer::IsPlainFileName(const QString& AName)
{
    if (AName.isEmpty() || AName.size() > MaxFileNameLength || AName.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : AName) {
        // Letters and digits of any script pass, blanks and separators do not. The test goes by
        // UTF-16 unit, so a character made of two surrogates is refused. The leading dot refused
        // above covers "." and "..".
        if (c.isLetterOrNumber() || c == u'.' || c == u'_' || c == u'-')
            continue;
        return false;
    }
    return true;
}

bool TLanMasterHttpServer::ReadFirstUploadedFile(
    const QByteArray& AContentType, const QByteArray& ABody, QString& AFileName, QByteArray& AData)
{
    using namespace lanmasterserver_detail;
    // Lower-cased for this comparison only: the boundary below is taken from the original text,
    // because its case must match the body.
    if (!AContentType.trimmed().toLower().startsWith("multipart/form-data"))
        return false;
    const QByteArray boundary = HeaderParam(AContentType, "boundary");
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    // For boundary b, a part "--b", a header line with filename="a.jpg", a blank line, "XY" and
    // then "--b--" give the name a.jpg and the data XY. The out parameters are set on success
    // alone.
    qsizetype pos = ABody.indexOf(delimiter);
    while (pos >= 0) {
        qsizetype partStart = pos + delimiter.size();
        if (ABody.mid(partStart, 2) == "--")
            return false; // the closing delimiter
        if (ABody.mid(partStart, 2) == "\r\n")
            partStart += 2;
        const qsizetype headerEnd = ABody.indexOf("\r\n\r\n", partStart);
        if (headerEnd < 0)
            return false;
        // The CR LF before the next delimiter belongs to the delimiter, not to the data. The
        // search starts right after the blank line, so an empty file is found with length 0.
        const qsizetype next = ABody.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            return false;
        QList<QByteArray> headers = ABody.mid(partStart, headerEnd - partStart).split('\n');
        for (QByteArray& h : headers)
            h = h.trimmed();
        const QByteArray disposition = HeaderValue(headers, "Content-Disposition");
        const QByteArray fileName = HeaderParam(disposition, "filename");
        // Form fields without a file name are passed over until a part has one.
        if (!fileName.isEmpty()) {
            AFileName = QString::fromUtf8(fileName);
            AData = ABody.mid(headerEnd + 4, next - headerEnd - 4);
            return true;
        }
        // Skips that CR LF, so pos again stands on the dashes of a delimiter, as the loop expects.
        pos = next + 2;
    }
    return false;
}

void TLanMasterHttpServer::ResetPairingFailures()
{
    auto& f = lanmasterserver_detail::Failures();
    QMutexLocker lock(&f.Mutex);
    f.ByPeer.clear();
    f.Global = 0;
    f.LastGlobal = 0;
    f.Locked = false;
}

bool TLanMasterHttpServer::IsPairingLocked()
{
    auto& f = lanmasterserver_detail::Failures();
    QMutexLocker lock(&f.Mutex);
    return f.Locked;
}

void TLanMasterHttpServer::AllowPairingAgain()
{
    // Clears the failures of each peer too, not just the global lock, so a workstation that was
    // locked out can try again at once.
    ResetPairingFailures();
    lanmasterserver_detail::LogLine(
        QStringLiteral("FirebirdParams"), QStringLiteral("主机用户已重新允许分机配对"));
}

// --- TWebModuleProcedure ---

namespace lanmasterserver_detail {
std::unique_ptr<TLanMasterHttpServer>& TheServer()
{
    static std::unique_ptr<TLanMasterHttpServer> server;
    return server;
}
// Holds the refusal of the configured port alone. When a valid port cannot be opened, the reason
// is in the server's ErrorText and this stays empty.
QString& StartRefusal()
{
    static QString text;
    return text;
}
} // namespace lanmasterserver_detail

QString TWebModuleProcedure::NewPairingKey()
{
    // Four words of 32 bits are 16 bytes, which become 32 hexadecimal digits.
    quint32 words[4];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

QString TWebModuleProcedure::EnsurePairingCode()
{
    TOptions* options = Options();
    if (!options)
        return QString();
    bool changed = false;
    if (options->LanMaster.PairingCode.trimmed().isEmpty()) {
        // bounded gives 0 to 99999999, padded to eight digits: 42 becomes "00000042".
        options->LanMaster.PairingCode = QStringLiteral("%1").arg(
            QRandomGenerator::system()->bounded(100000000), 8, 10, QLatin1Char('0'));
        changed = true;
    }
    if (options->LanMaster.PairingKey.trimmed().isEmpty()) {
        options->LanMaster.PairingKey = NewPairingKey();
        changed = true;
    }
    // Existing values are kept, and new ones are saved at once, so that workstations paired with
    // this key still match after a restart.
    if (changed)
        options->SaveToIniOrReport();
    return options->LanMaster.PairingCode.trimmed();
}

TLanMasterServerConfig TWebModuleProcedure::MakeConfig()
{
    TLanMasterServerConfig config;
    if (const TApp* app = App()) {
        config.fdbFilePath = app->fdbFilePath;
        config.GoodsPicturesDir = app->ExeDir_GoodsPictures();
        config.EwbPicturesDir = app->ExeDir_EwbPictures();
    }
    // Must come before the key is read below, because this call also creates a missing key. Both
    // values are passed on trimmed, as the header value they are compared with is trimmed too.
    config.PairingCode = EnsurePairingCode();
    if (const TOptions* options = Options())
        config.PairingKey = options->LanMaster.PairingKey.trimmed();
    config.ReadPassword = [] { return TLanMasterManualConfigUtil::TryReadMasterFbPassword(); };
    return config;
}

bool TWebModuleProcedure::Sub_StartWebServer()
{
    auto& server = lanmasterserver_detail::TheServer();
    if (server && server->IsActive())
        return true;
    const TOptions* options = Options();
    QString& refused = lanmasterserver_detail::StartRefusal();
    // Set anew at each attempt, so a corrected port also clears the earlier refusal.
    refused = options ? options->LanMaster.BusinessPortError() : QString();
    if (!refused.isEmpty()) {
        lanmasterserver_detail::LogLine(QStringLiteral("Sub_StartWebServer"), refused);
        return false;
    }
    if (!server)
        server = std::make_unique<TLanMasterHttpServer>();
    const int port
        = options ? options->LanMaster.GetRealBusinessPort() : TOptions_LanMaster::DefaultBusinessPort;
    // After a failure the server object stays, inactive, so that its ErrorText can still be asked
    // for; the next attempt uses it again.
    if (server->Start(port, MakeConfig()))
        return true;
    lanmasterserver_detail::LogLine(QStringLiteral("Sub_StartWebServer"),
        QStringLiteral("业务端口%1无法打开：%2").arg(port).arg(server->ErrorText()));
    return false;
}

QString TWebModuleProcedure::StartError()
{
    return lanmasterserver_detail::StartRefusal();
}

void TWebModuleProcedure::Sub_StopWebServer()
{
    auto& server = lanmasterserver_detail::TheServer();
    if (!server)
        return;
    server->Stop();
    // From here on Server() gives null, and a pointer it returned earlier is no longer valid.
    server.reset();
}

TLanMasterHttpServer* TWebModuleProcedure::Server()
{
    return lanmasterserver_detail::TheServer().get();
}
