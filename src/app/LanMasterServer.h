#pragma once
// The LAN master's small HTTP server on its business port (default 3060):
//
//   "/" and any other path  empty reply
//   "/FirebirdParams"       GET: "fdbFilePath=..", "fbUserID=", "fbPassword=.."
//                           lines joined by CR LF; only for a peer on the
//                           local network that presents the master's pairing
//                           code or pairing key (header "X-Pairing-Key");
//                           otherwise 403. A reply to the code carries the
//                           key in the same header: a paired workstation
//                           keeps it and presents it from then on
//   "/Jxc/GoodsPicture"     "FileName=<name>" in the query: the file in the
//                           goods picture folder as "image/jpeg"; an empty
//                           text when there is none
//   "/EwbPictureGet"        the same in the electronic-waybill picture folder
//   "/EwbPictureUpload"     multipart upload: the first file part is stored
//                           under its own name in that folder
//
// Requests run on the server's own thread; the handlers only read the
// configuration snapshot given at start and the two picture folders. A file
// name is the whole text after the first "FileName=" (any case), percent-decoded;
// only a plain name of letters, digits, ".", "_" and "-" (not starting with
// ".") is served or stored, so nothing outside the two folders is reached.
// Uploads are capped (less for a peer without the pairing key) and written
// through a temporary file and a rename. The database password is never
// logged. A connection is unproven until its request shows the pairing key,
// and stays so while its reply is sent; unproven connections per address and
// in all are capped and give way (the fullest address's oldest first) to a
// new one, so they never keep a paired workstation out. The body bytes held
// over all connections are capped; a malformed request (a line not ending in
// CR LF, a bad request line) is answered at once; a request must arrive by a
// deadline, and a reply is cut off after a time whatever its speed; a picture
// is sent from its file as the peer reads it.

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <functional>
#include <memory>

class QThread;
class TLanMasterHttpWorker;

struct TLanMasterServerConfig {
    QString fdbFilePath;
    QString GoodsPicturesDir; // with a final "/"
    QString EwbPicturesDir; // with a final "/"
    QString PairingCode;
    // Handed to a workstation that shows the code; it proves the pairing
    // from then on, also while pairing is locked.
    QString PairingKey;
    // Read on each "/FirebirdParams" request (on the server thread).
    std::function<QString()> ReadPassword;
};

// A parsed request, as the handlers see it.
struct TLanMasterHttpRequest {
    QByteArray Method;
    QString Path; // without the query
    QString RawQuery; // as sent, not decoded
    QByteArray ContentType;
    QByteArray PairingKey; // header "X-Pairing-Key"
    QByteArray Body;
    QHostAddress Peer;
};

struct TLanMasterHttpReply {
    int Status = 200;
    QByteArray ContentType = "text/html; charset=utf8";
    QByteArray Body;
    // A picture is sent from its file as the peer reads (Body stays empty).
    QString FilePath;
    qint64 FileSize = 0;
    // Sent as the header "X-Pairing-Key" when not empty.
    QByteArray PairingKey;
};

class TLanMasterHttpServer {
public:
    static constexpr qint64 MaxUploadBytes = 20 * 1024 * 1024;
    static constexpr int MaxHeaderBytes = 16 * 1024;
    static constexpr int MaxFileNameLength = 128;
    // Wrong pairing codes from one address (an IPv6 peer: its /64 network)
    // before it is refused for a while.
    static constexpr int MaxPairingFailures = 5;
    // Wrong pairing codes from all addresses together: from the tenth on,
    // every further try waits longer (1 s, 2 s, 4 s ... up to a minute);
    // at the last, new pairing is locked until the master's user allows it
    // again (AllowPairingAgain), whatever code comes. A workstation that
    // shows the pairing key is served all the same.
    static constexpr int MaxGlobalPairingFailures = 20;
    // Unpaired peers (no valid pairing key) may upload this much.
    static constexpr qint64 MaxUnpairedUploadBytes = 2 * 1024 * 1024;
    // Connections not proven paired; the rest of MaxConnections is kept for
    // paired workstations.
    static constexpr int MaxUnprovenConnections = 48;
    // Time for the request's header, and for its body beyond that (at least
    // this many bytes a second); a peer that sends slower is dropped.
    static constexpr int HeaderDeadlineMs = 10000;
    static constexpr qint64 MinBodyBytesPerSecond = 32 * 1024;
    // Reply bytes queued per connection; a file is sent on as the peer reads.
    static constexpr qint64 MaxUnsentBytes = 256 * 1024;
    // Longest time any one reply may take, however fast it goes on.
    static constexpr int MaxReplyMs = 120000;
    // Unproven connections from one address, and open connections in all.
    // Beyond them a new connection takes the place of the oldest unproven
    // one of its own address (of the fullest address when the unproven or
    // all places are taken), so one host cannot lock the others out; only
    // when paired connections hold every place is it closed at once.
    static constexpr int MaxConnectionsPerHost = 16;
    static constexpr int MaxConnections = 64;
    // Request bodies held at once, over all connections (413 beyond).
    static constexpr qint64 MaxBodyBytesHeld = 3 * MaxUploadBytes;

    TLanMasterHttpServer();
    ~TLanMasterHttpServer(); // stops
    TLanMasterHttpServer(const TLanMasterHttpServer&) = delete;
    TLanMasterHttpServer& operator=(const TLanMasterHttpServer&) = delete;

    // Listens on all addresses at APort (0: any free port) on its own
    // thread; false when the port cannot be bound (the reason in ErrorText).
    bool Start(
        int APort, const TLanMasterServerConfig& AConfig, const QHostAddress& AAddress = QHostAddress::Any);
    void Stop();
    bool IsActive() const;
    int Port() const { return m_port; }
    QString ErrorText() const { return m_error; }
    // Open connections and request-body bytes held now (asked on the server thread).
    void Usage(int& AConnections, qint64& ABodyBytes) const;
    // Reply bytes queued over all connections, and replies begun.
    void Output(qint64& AUnsentBytes, int& ARepliesBegun) const;

    // The handlers themselves (used by the server thread; tests call them too).
    [[nodiscard]] static TLanMasterHttpReply Handle(
        const TLanMasterHttpRequest& ARequest, const TLanMasterServerConfig& AConfig);
    // The name after the first "FileName=" (any case), percent-decoded; "" without one.
    static QString FileNameOfQuery(const QString& ARawQuery);
    // A plain file name: 1..128 letters, digits, ".", "_", "-", no leading ".".
    static bool IsPlainFileName(const QString& AName);
    // The first file part of a multipart/form-data body; false without one.
    static bool ReadFirstUploadedFile(
        const QByteArray& AContentType, const QByteArray& ABody, QString& AFileName, QByteArray& AData);
    // Forgets the wrong-code counts (tests).
    static void ResetPairingFailures();
    // Pairing is locked after too many wrong codes; the master's user
    // unlocks it (and the counts start again).
    static bool IsPairingLocked();
    static void AllowPairingAgain();

private:
    std::unique_ptr<QThread> m_thread;
    TLanMasterHttpWorker* m_worker = nullptr; // lives on m_thread
    int m_port = 0;
    QString m_error;
};

// The program's one server (LAN master only), started by the main window.
class TWebModuleProcedure {
public:
    TWebModuleProcedure() = delete;

    // Starts the server on the business port of the options when it is not
    // running; a port that cannot be bound, or a port in the options that is
    // no port (StartError then names it), is logged and the program goes on
    // without the server. True when it runs.
    static bool Sub_StartWebServer();
    // Why the last start was refused for the options' port; empty otherwise.
    static QString StartError();
    static void Sub_StopWebServer();
    static TLanMasterHttpServer* Server();
    // The configuration of this master: its database, the picture folders
    // beside the program, its pairing code and key (made and saved when
    // missing) and its database password from "ManualConfig_LanMaster.ini".
    static TLanMasterServerConfig MakeConfig();
    // The pairing code of the options; a new random 8-digit code is stored
    // and the options file saved when there is none (with a new random
    // pairing key of 32 hex digits when that is missing).
    static QString EnsurePairingCode();
    // A new pairing key (32 hex digits).
    static QString NewPairingKey();
};
