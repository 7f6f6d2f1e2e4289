/*
 * Takes a workstation from two ID numbers to an open connection on its master's Firebird database.
 * TLanRendezvous supplies static helpers that build the requests, check the address and parse the
 * reply, and TConnectFirebirdSteps calls them in sequence. Each step leaves its results in
 * App()->LanClient, where the next one reads them, so the address lookup must come before the
 * parameter request and both before the opening. A step that returns false ends the sequence. The
 * pairing code and key outlast a run in Options(), and progress lines are both stored and passed
 * to a callback.
 */
#include "app/LanRendezvous.h"

#include "app/App.h"
#include "app/Options.h"
#include "app/Procedure.h"
#include "app/Software.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "utils/system/JsonObjectHelper.h"
#include "utils/system/UiServices.h"
#include "utils/system/xIdHttp.h"
#include "utils/system/xUrl.h"
#include "utils/system/xWin.h"
#include "utils/system/xWinSock32.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <algorithm>

namespace lanrendezvous_detail {

constexpr int IconError = 16;
constexpr int IconWarning = 48;
// Spent once at the end of each successful step, so a full connection waits 400 ms with two steps
// and 600 ms with three.
constexpr int PauseMs = 200;

QString ClientRootUrl()
{
    if (TCopyright* copyright = Copyright())
        return copyright->ClientRootUrl;
    return TCopyright::DefaultClientRootUrl();
}

// The master's pairing code from the user; false when cancelled.
bool AskPairingCode(QString& ACode)
{
    QString value;
    if (!Ui().InputBox(QStringLiteral("主机配对码"),
            QStringLiteral("请输入主机的配对码（在主机的【主机状态】窗口中查看）："), value))
        return false;
    ACode = prim::Trim(value);
    // An entry of blanks counts like cancelling; TryReadFirebirdParams then ends without an error
    // box.
    return !ACode.isEmpty();
}

} // namespace lanrendezvous_detail

// --- TLanRendezvous ---

QString TLanRendezvous::DownloadMasterIpUrl()
{
    return TxUrl::CatUrl(
        lanrendezvous_detail::ClientRootUrl(), QStringLiteral("Jxc/DownloadLanMasterIpAddress_700"));
}

QString TLanRendezvous::MakeDownloadPostData(int AWorkstationID, int AMasterID)
{
    // Both arguments are int, so a swapped call compiles unnoticed. Workstation 12 and master 7
    // give "ClientUserID=12&MasterUserID=7".
    return QStringLiteral("ClientUserID=%1&MasterUserID=%2").arg(AWorkstationID).arg(AMasterID);
}

QString TLanRendezvous::FirebirdParamsUrl(const QString& AMasterIp, int APort)
{
    QString host = AMasterIp;
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return QStringLiteral("http://%1:%2/FirebirdParams").arg(host).arg(APort);
}

QList<QPair<QByteArray, QByteArray>> TLanRendezvous::PairingHeaders()
{
    const TOptions* options = Options();
    const QString key = options ? prim::Trim(options->LanMaster.PairingKey) : QString();
    // Missing options and a blank key both yield no header at all, rather than a header with an
    // empty value.
    if (key.isEmpty())
        return {};
    return {{QByteArrayLiteral("X-Pairing-Key"), key.toUtf8()}};
}

bool TLanRendezvous::IsLanAddress(const QString& AIp, QString& ANormalized)
{
    ANormalized.clear();
    const QString text = prim::Trim(AIp);
    if (text.isEmpty())
        return false;
    // Only the plain address: no scope, port or anything a URL could pick up.
    for (const QChar c : text) {
        if (!(prim::IsAsciiDigit(c) || c == u'.' || c == u':' || (c >= u'a' && c <= u'f')
                || (c >= u'A' && c <= u'F')))
            return false;
    }
    QHostAddress parsed;
    if (!parsed.setAddress(text))
        return false;
    // Four dotted numbers only ("10.1" also parses).
    if (parsed.protocol() == QAbstractSocket::IPv4Protocol && text.count(u'.') != 3)
        return false;
    // Unwrapped before the range tests, so a mapped address is judged by the IPv4 rules; as IPv6
    // its first byte is 0 and the unique-local test would refuse it.
    const QHostAddress address = PlainAddress(parsed);
    bool ok = address.isLoopback();
    if (!ok && address.protocol() == QAbstractSocket::IPv4Protocol) {
        const quint32 v = address.toIPv4Address();
        ok = (v >> 24) == 10 || (v >> 20) == ((172u << 4) | 1u) || (v >> 16) == ((192u << 8) | 168u);
    } else if (!ok && address.protocol() == QAbstractSocket::IPv6Protocol) {
        // Masking the lowest bit compares seven bits, so first bytes FC and FD both pass; a
        // link-local address starting with FE does not.
        ok = (address.toIPv6Address()[0] & 0xFE) == 0xFC;
    }
    // Callers get text rebuilt from the parsed address, not the text they passed in. After a
    // refusal ANormalized stays empty, as cleared at the start.
    if (ok)
        ANormalized = address.toString();
    return ok;
}

QHostAddress TLanRendezvous::PlainAddress(const QHostAddress& AAddress)
{
    bool mapped = false;
    const quint32 v4 = AAddress.toIPv4Address(&mapped);
    // The conversion also reports success for a plain IPv4 address, so the protocol test is what
    // singles out the mapped IPv6 form.
    if (mapped && AAddress.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(v4);
    return AAddress;
}

void TLanRendezvous::ReadFirebirdParams(const QString& AText, TApp_LanClient& AClient)
{
    TStringList lines;
    lines.SetText(AText);
    const QString path = prim::Trim(lines.Values(QStringLiteral("fdbFilePath")));
    // Without a path in the reply, the one stored by TryDownloadMasterIp stays. User ID and
    // password have no such fallback and are overwritten even with empty text.
    if (!path.isEmpty())
        AClient.LanMaster_fdbFilePath = path;
    AClient.LanMaster_FirebirdUserID = prim::Trim(lines.Values(QStringLiteral("fbUserID")));
    AClient.LanMaster_FirebirdPassword = prim::Trim(lines.Values(QStringLiteral("fbPassword")));
}

QString TLanRendezvous::FormatMinutes(int m)
{
    // The limits themselves fall into the smaller unit: 1500 gives "1天1小时", 1440 gives "24小时0分钟",
    // and 60 gives "60分钟".
    if (m > 1440)
        return QStringLiteral("%1天%2小时").arg(m / 1440).arg((m % 1440) / 60);
    if (m > 60)
        return QStringLiteral("%1小时%2分钟").arg(m / 60).arg(m % 60);
    return QStringLiteral("%1分钟").arg(m);
}

QString TLanRendezvous::MakeLocalIpText(const QString& AMasterIp, const QStringList& ALocalIps)
{
    QStringList ips = ALocalIps;
    if (ips.size() > 1 && !AMasterIp.isEmpty()) {
        std::sort(ips.begin(), ips.end(),
            [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        const QString prefix = AMasterIp.left(AMasterIp.lastIndexOf(u'.') + 1);
        QStringList same;
        QStringList others;
        for (const QString& ip : ips)
            (ip.startsWith(prefix, Qt::CaseInsensitive) ? same : others) << ip;
        ips = same + others;
    }
    return ips.join(QStringLiteral("， "));
}

QString TLanRendezvous::MakeLocalIpText(const QString& AMasterIp)
{
    TStringList list;
    // Drops whatever the failed call may have left in the list, so the text comes out empty rather
    // than partial.
    if (!TxWinSock32::GetLocalIpList(list))
        list.Clear();
    QStringList ips;
    for (int i = 0; i < list.Count(); ++i)
        ips << list.Strings(i);
    return MakeLocalIpText(AMasterIp, ips);
}

// --- TConnectFirebirdSteps ---

TConnectFirebirdSteps::TConnectFirebirdSteps(const TLanClientIDs& AIDs, QWidget* AOwner)
    : m_ids(AIDs)
    , m_owner(AOwner)
{
}

QString TConnectFirebirdSteps::VersionLine()
{
    return QStringLiteral("当前软件版本：V%1").arg(TCopyright::VersionAsString());
}

void TConnectFirebirdSteps::AddLine(const QString& ALine)
{
    // Stored before the callback runs, so a handler that reads Lines() already finds the new line
    // there.
    m_lines << ALine;
    if (OnAddLine)
        OnAddLine(ALine);
}

void TConnectFirebirdSteps::AddLineAndGap(const QString& ALine)
{
    AddLine(ALine);
    AddLine(QString());
}

void TConnectFirebirdSteps::ProcessMessages()
{
    // A handler set by the window replaces the default event processing instead of adding to it.
    // The instance test lets the steps run without an application object.
    if (OnProcessMessages)
        OnProcessMessages();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void TConnectFirebirdSteps::Pause()
{
    // Pending events go first, so the step's last lines can be painted before the delay starts.
    ProcessMessages();
    TxWin::Delayms(lanrendezvous_detail::PauseMs);
}

int TConnectFirebirdSteps::ErrorBox(const QString& AText, const QString& ACaption)
{
    return TProcedure::MsgBox(m_owner, AText, ACaption, lanrendezvous_detail::IconError);
}

bool TConnectFirebirdSteps::TryDownloadMasterIp()
{
    TApp* app = App();
    if (!app || !app->LanClient)
        return false;
    TApp_LanClient& client = *app->LanClient;

    AddLine(QStringLiteral("主机编号：%1").arg(m_ids.MasterID));
    AddLineAndGap(QStringLiteral("分机编号：%1").arg(m_ids.WorkstationID));
    AddLine(QStringLiteral("第1步、正在获取主机的IP地址...（主机编号：%1，分机编号：%2）")
                .arg(m_ids.MasterID)
                .arg(m_ids.WorkstationID));
    ProcessMessages();

    const QString caption = QStringLiteral("读取主机IP地址失败");
    QString response;
    QString httpError;
    if (!TxIdHttp::PostString_ResponseError(TLanRendezvous::DownloadMasterIpUrl(),
            TLanRendezvous::MakeDownloadPostData(m_ids.WorkstationID, m_ids.MasterID), response, httpError)) {
        ErrorBox(QStringLiteral("无法连接到岚杉网站，读取主机IP地址失败。\r\n\r\n") + httpError, caption);
        return false;
    }
    if (response.isEmpty()) {
        ErrorBox(QStringLiteral("读取主机IP地址失败，Http返回的内容为空"), caption);
        return false;
    }
    const std::optional<QJsonObject> json = TJsonObjectFactory::CreateByJsonText(response);
    if (!json) {
        ErrorBox(QStringLiteral("解析Json失败，无法解析返回的内容"), caption);
        return false;
    }
    // A missing IsOK counts as false, so a JSON object of some other shape ends here with an empty
    // reason instead of being read as an answer.
    if (!TJSONObjectHelper::GetBoolean(*json, QStringLiteral("IsOK"), false)) {
        ErrorBox(QStringLiteral("读取主机IP地址失败！\r\n\r\n")
                + TJSONObjectHelper::GetString(*json, QStringLiteral("Reason"), QString()),
            QStringLiteral("读取IP地址失败"));
        return false;
    }
    const QString answeredIp = TJSONObjectHelper::GetString(*json, QStringLiteral("IpAddress"), QString());
    QString masterIp;
    // Checked before anything is stored, because this address goes into the parameter URL and the
    // database connection. The message shows the text as received, while the normalized form is
    // what gets used.
    if (!TLanRendezvous::IsLanAddress(answeredIp, masterIp)) {
        ErrorBox(
            QStringLiteral("读取主机IP地址失败！\r\n\r\n返回的主机IP地址不是局域网地址：%1").arg(answeredIp),
            QStringLiteral("读取IP地址失败"));
        return false;
    }

    // The client object is written only from here on, after every check has passed; a failed
    // lookup leaves its earlier values as they were.
    client.LanMaster_ComputerName
        = TJSONObjectHelper::GetString(*json, QStringLiteral("ComputerName"), QString());
    client.LanMaster_IpAddress = masterIp;
    client.LanMaster_fdbFilePath
        = TJSONObjectHelper::GetString(*json, QStringLiteral("fdbFilePath"), QString());
    client.LanMaster_IsCustomPassword
        = TJSONObjectHelper::GetBoolean(*json, QStringLiteral("IsCustomPassword"), false);
    client.LanMaster_BusinessPort = TJSONObjectHelper::GetInteger(*json, QStringLiteral("BusinessPort"), 0);
    client.LanMaster_ReportSeconds
        = TJSONObjectHelper::GetInteger(*json, QStringLiteral("ReportedSeconds"), 0);
    // Only this master's own parameters may follow; none of an earlier try.
    client.LanMaster_FirebirdUserID.clear();
    client.LanMaster_FirebirdPassword.clear();

    AddLineAndGap(QStringLiteral("成功获取到进销存主机IP地址"));
    AddLine(QStringLiteral("主机计算机名称：%1").arg(client.LanMaster_ComputerName));
    AddLineAndGap(QStringLiteral("分机计算机名称：%1").arg(app->PCName));
    AddLine(QStringLiteral("主机IP地址：%1").arg(client.LanMaster_IpAddress));
    AddLineAndGap(
        QStringLiteral("分机IP地址：%1").arg(TLanRendezvous::MakeLocalIpText(client.LanMaster_IpAddress)));
    AddLine(QStringLiteral("主机数据库：%1").arg(client.LanMaster_fdbFilePath));
    // The port comes from the same getter that TryReadFirebirdParams uses for its URL, so the line
    // shows the port that is really contacted.
    AddLineAndGap(QStringLiteral("业务端口号：%1").arg(client.GetMasterBusinessPort()));
    // The service sends an age, not a time, so the moment is counted back from this computer's
    // clock. TDateTime counts in days, and the floating divisor keeps the fraction: 5400 seconds
    // are 0.0625 day, shown as "1小时30分钟".
    const TDateTime reported = dtv::Now() - client.LanMaster_ReportSeconds / 86400.0;
    AddLine(QStringLiteral("上报时间点：%1 （%2前）")
                .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), reported),
                    TLanRendezvous::FormatMinutes(client.LanMaster_ReportSeconds / 60)));
    Pause();
    return true;
}

bool TConnectFirebirdSteps::TryReadFirebirdParams()
{
    TApp* app = App();
    if (!app || !app->LanClient)
        return false;
    TApp_LanClient& client = *app->LanClient;

    AddLine(QString());
    AddLine(QStringLiteral("正在联系主机，读取数据库参数<主机IP=%1>...").arg(client.LanMaster_IpAddress));
    ProcessMessages();

    const QString caption = QStringLiteral("无法读取主机数据库参数");
    const QString url
        = TLanRendezvous::FirebirdParamsUrl(client.LanMaster_IpAddress, client.GetMasterBusinessPort());
    // The master hands its parameters only to a client that shows its
    // pairing code (from the master's status window) or the pairing key the
    // master handed it for that code; both are kept in this workstation's
    // options. The key is served also while the master has locked pairing.
    TOptions* options = Options();
    QString key = options ? prim::Trim(options->LanMaster.PairingKey) : QString();
    QString code = options ? prim::Trim(options->LanMaster.PairingCode) : QString();
    QString response;
    QString newKey;
    // Tries the stored key first, then the stored code, then asks the user. A 403 clears whichever
    // was sent and goes round again; a 403 to the code also shows a message, and the next round
    // prompts. The loop ends on a 200 answer, on a failed request or other status, or when the
    // user cancels.
    for (;;) {
        const bool byKey = !key.isEmpty();
        if (!byKey && code.isEmpty() && !lanrendezvous_detail::AskPairingCode(code))
            return false;
        const auto http = TxIdHttp::CreateIdHttp_1();
        http->SetLogCaption(QStringLiteral("FirebirdParams"));
        // The 403 branch below depends on this: a refusal has to come back as a response code to
        // inspect, not as a failed request.
        http->SetNoProtocolErrorException(true);
        // The same header carries either the key or the code; the master's answer is the only sign
        // of whether it was accepted.
        http->Request().CustomHeaders.append(
            {QByteArrayLiteral("X-Pairing-Key"), (byKey ? key : code).toUtf8()});
        if (!http->Get(url) || (http->ResponseCode() != 200 && http->ResponseCode() != 403)) {
            ErrorBox(QStringLiteral("无法连接到主机%1，无法获取数据库参数，代码001！")
                         .arg(client.LanMaster_IpAddress),
                caption);
            return false;
        }
        if (http->ResponseCode() == 403) {
            if (byKey) {
                // The master no longer knows this key: pair again with the code.
                key.clear();
                continue;
            }
            ErrorBox(QStringLiteral("主机拒绝提供数据库参数：配对码不正确。\r\n\r\n"
                                    "请在主机的【主机状态】窗口中查看配对码，然后重新输入。"),
                caption);
            code.clear();
            continue;
        }
        response = QString::fromUtf8(http->ResponseBody());
        // An answer to the code brings the new key in its own response header. When the key was
        // sent it simply stays, whether or not the master repeats it.
        newKey = byKey ? key : QString::fromLatin1(http->ResponseHeader("X-Pairing-Key")).trimmed();
        break;
    }
    if (prim::Trim(response).isEmpty()) {
        ErrorBox(
            QStringLiteral("无法连接到主机%1，无法获取数据库参数，代码002！").arg(client.LanMaster_IpAddress),
            caption);
        return false;
    }
    // Reached only after a non-blank answer, so a refused code or a cancelled prompt never
    // overwrites the saved pairing. The comparison avoids writing the file when nothing changed;
    // without options the pairing serves this connection only.
    if (options && (options->LanMaster.PairingCode != code || options->LanMaster.PairingKey != newKey)) {
        options->LanMaster.PairingCode = code;
        options->LanMaster.PairingKey = newKey;
        options->SaveToIniOrReport();
    }
    TLanRendezvous::ReadFirebirdParams(response, client);
    AddLine(QStringLiteral("成功获取到数据库参数"));
    AddLine(QStringLiteral("数据库路径：%1").arg(client.LanMaster_fdbFilePath));
    Pause();
    return true;
}

bool TConnectFirebirdSteps::TryOpenMasterDatabase()
{
    TApp* app = App();
    if (!app || !app->LanClient)
        return false;
    const TApp_LanClient& client = *app->LanClient;

    AddLine(QString());
    AddLine(QStringLiteral("第2步、正在打开主机数据库<%1@%2>...")
                .arg(client.LanMaster_IpAddress, client.LanMaster_fdbFilePath));
    ProcessMessages();

    // The parameters must be in place before the connection opens. For a master without a password
    // of its own, user ID and password arrive here empty, since TryDownloadMasterIp cleared them
    // and the middle step was skipped.
    TConnectByRole::SetConnectionParams_LanClient(client);
    AnyDB().OpenConnection(true);
    // Success is judged by the connection's state, not by a result of OpenConnection.
    if (!AnyDB().IsConnected()) {
        TProcedure::MsgBox(m_owner, MakeOpenFailureText(), QStringLiteral("无法打开主机数据库"),
            lanrendezvous_detail::IconWarning);
        return false;
    }
    AddLine(QStringLiteral("成功打开数据库"));
    Pause();
    return true;
}

bool TConnectFirebirdSteps::TryConnectFriebrid()
{
    if (!TryDownloadMasterIp())
        return false;
    TApp* app = App();
    // LanMaster_IsCustomPassword is set by the download just above, so it can't be tested any
    // earlier.
    if (app && app->LanClient && app->LanClient->LanMaster_IsCustomPassword && !TryReadFirebirdParams())
        return false;
    return TryOpenMasterDatabase();
}

QString TConnectFirebirdSteps::MakeOpenFailureText() const
{
    TApp* app = App();
    // A missing application or client object leaves blanks in the text instead of stopping it, so
    // the list of likely causes is still shown.
    const TApp_LanClient* client = app ? app->LanClient : nullptr;
    const QString masterName = client ? client->LanMaster_ComputerName : QString();
    const QString masterIp = client ? client->LanMaster_IpAddress : QString();
    const QString path = client ? client->LanMaster_fdbFilePath : QString();
    const QStringList lines {
        QStringLiteral("无法打开主机数据库！"),
        QString(),
        QStringLiteral("主机名称：%1").arg(masterName),
        QStringLiteral("分机名称：%1").arg(app ? app->PCName : QString()),
        QString(),
        QStringLiteral("主机IP地址：%1").arg(masterIp),
        QStringLiteral("分机IP地址：%1").arg(TLanRendezvous::MakeLocalIpText(masterIp)),
        QString(),
        QStringLiteral("数据库路径：%1").arg(path),
        QString(),
        QStringLiteral("可能原因："),
        QStringLiteral("1、主机Firebird未运行（请到主机电脑上，试下主机版软件能不能打开）"),
        QStringLiteral("2、主机防火墙未关闭（请关闭主机防火墙）"),
        QStringLiteral("3、分机和主机不在同一个局域网内"),
        QStringLiteral("4、分机和主机连接的不是同一个路由器"),
    };
    return lines.join(QStringLiteral("\r\n"));
}
