#pragma once
// The LAN client's side of finding its master:
//
// 1. The rendezvous: POST "ClientUserID=<workstation>&MasterUserID=<master>"
//    to the maker's client service root (Copyright()->ClientRootUrl) +
//    "Jxc/DownloadLanMasterIpAddress_700"; the answer is a JSON object with
//    IsOK, Reason, ComputerName, IpAddress, fdbFilePath, IsCustomPassword,
//    BusinessPort and ReportedSeconds. Only a private or loopback address is
//    accepted: the answer comes from outside the shop, and the client hands
//    the database password to whatever it names.
// 2. When the master uses a password of its own: GET
//    "http://<master>:<business port>/FirebirdParams", name=value lines
//    fdbFilePath, fbUserID, fbPassword.
// 3. Opening the master's database through its server.
//
// TConnectFirebirdSteps runs these with progress lines and the error boxes;
// the connection dialog is a thin view over it.

#include "app/DatabaseConnect.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;
class TApp_LanClient;

class TLanRendezvous {
public:
    TLanRendezvous() = delete;

    // The maker's service root joined with "Jxc/DownloadLanMasterIpAddress_700".
    static QString DownloadMasterIpUrl();
    // "ClientUserID=%d&MasterUserID=%d".
    static QString MakeDownloadPostData(int AWorkstationID, int AMasterID);
    // "http://<ip>:<port>/FirebirdParams".
    static QString FirebirdParamsUrl(const QString& AMasterIp, int APort);

    // True for a loopback or private IPv4 address (10/8, 172.16/12,
    // 192.168/16) or an IPv6 loopback or unique-local one, written as an
    // address only; ANormalized := its plain form. An IPv4-mapped address
    // ("::ffff:192.168.1.5", how a server listening on all addresses sees an
    // IPv4 peer) counts as its IPv4 address, and is normalized to it.
    static bool IsLanAddress(const QString& AIp, QString& ANormalized);
    // The address as a peer is known by: an IPv4-mapped one as its IPv4 form.
    static QHostAddress PlainAddress(const QHostAddress& AAddress);

    // The name=value lines of "/FirebirdParams" into AClient: fbUserID and
    // fbPassword as given, fdbFilePath only when the master named one.
    static void ReadFirebirdParams(const QString& AText, TApp_LanClient& AClient);
    // The header that proves this workstation's pairing to its master (the
    // key of the options); empty before it paired.
    static QList<QPair<QByteArray, QByteArray>> PairingHeaders();

    // m > 1440: "%d天%d小时"; 60 < m <= 1440: "%d小时%d分钟"; else "%d分钟".
    static QString FormatMinutes(int m);
    // The addresses sorted, those on the master's network (same text up to
    // its last ".") first, joined with "， ".
    static QString MakeLocalIpText(const QString& AMasterIp, const QStringList& ALocalIps);
    // The same for this computer's IPv4 addresses.
    static QString MakeLocalIpText(const QString& AMasterIp);
};

class TConnectFirebirdSteps {
public:
    // AOwner: the window the error boxes belong to (may be null).
    TConnectFirebirdSteps(const TLanClientIDs& AIDs, QWidget* AOwner);

    // Receives each progress line (an empty text is a gap).
    std::function<void(const QString& ALine)> OnAddLine;
    // Lets the window paint between the steps; by default the pending events
    // are processed.
    std::function<void()> OnProcessMessages;

    // "当前软件版本：V8.0.3".
    static QString VersionLine();

    // Step 1: the master's address from the maker's service into
    // App()->LanClient.
    bool TryDownloadMasterIp();
    // Only for a master with a password of its own: its database parameters.
    bool TryReadFirebirdParams();
    // Step 2: opens the master's database as AnyDB().
    bool TryOpenMasterDatabase();
    // The three in order, the middle one only when the master said it uses
    // a password of its own.
    bool TryConnectFriebrid();

    // Why the master's database may not open, with the names, addresses and
    // path involved (shown after the database object's own message).
    QString MakeOpenFailureText() const;

    const QStringList& Lines() const { return m_lines; }

private:
    void AddLine(const QString& ALine);
    void AddLineAndGap(const QString& ALine);
    void ProcessMessages();
    void Pause();
    int ErrorBox(const QString& AText, const QString& ACaption);

    TLanClientIDs m_ids;
    QWidget* m_owner = nullptr;
    QStringList m_lines;
};
