/*
 * Gathers the settings of one connection and turns them into what the database layer attaches with
 * and into a text for messages; an empty ServerIP selects the local form in both. Clear and the
 * From methods replace every field, so nothing of an earlier target survives. The default
 * administrator password belongs to the whole process and is guarded by one mutex.
 */
#include "data/FirebirdConnectionParams.h"

#include "utils/text/TextPrimitives.h"

#include <QMutex>

namespace firebirdconnectionparams_detail {

QMutex& PasswordMutex()
{
    static QMutex mutex;
    return mutex;
}

// Starts as the stock password on the first call. Hold PasswordMutex while using the reference, as
// it gives direct access to the shared string.
QString& PasswordSetting()
{
    static QString password = TFirebirdConnectionParams::StockAdminPassword();
    return password;
}

} // namespace firebirdconnectionparams_detail

void TFirebirdConnectionParams::Clear()
{
    ServerIP.clear();
    ServerPort = 3050;
    AliasName.clear();
    UserName.clear();
    Password.clear();
    lc_ctype.clear();
}

void TFirebirdConnectionParams::FromLocal(
    const QString& AFdbFilePath, const QString& ACharSet, const QString& AUserName, const QString& APassword)
{
    ServerIP.clear();
    ServerPort = 3050;
    AliasName = AFdbFilePath;
    UserName = AUserName.isEmpty() ? QStringLiteral("SYSDBA") : AUserName;
    Password = APassword;
    lc_ctype = prim::UpperAscii(ACharSet);
}

void TFirebirdConnectionParams::FromLocal_NONE(const QString& AFdbFilePath)
{
    FromLocal(AFdbFilePath, QStringLiteral("NONE"), QString(), QString());
}

void TFirebirdConnectionParams::FromLocal_UTF8(const QString& AFdbFilePath)
{
    FromLocal(AFdbFilePath, QStringLiteral("UTF8"), QString(), QString());
}

void TFirebirdConnectionParams::FromRemote(const QString& AServerIP, int AServerPort,
    const QString& AAliasName, const QString& AUserName, const QString& APassword, const QString& ACharSet)
{
    ServerIP = AServerIP;
    ServerPort = AServerPort;
    AliasName = AAliasName;
    UserName = AUserName;
    Password = APassword;
    lc_ctype = prim::UpperAscii(ACharSet);
}

fb::ConnectParams TFirebirdConnectionParams::ToConnectParams() const
{
    fb::ConnectParams p;
    const QString server = prim::Trim(ServerIP);
    // Server db1 with port 0 and alias sales gives "db1/3050:sales": a port that isn't positive
    // falls back to 3050.
    if (server.isEmpty())
        p.Database = AliasName;
    else
        p.Database
            = QStringLiteral("%1/%2:%3").arg(server).arg(ServerPort > 0 ? ServerPort : 3050).arg(AliasName);
    p.UserName = UserName;
    p.Password = Password;
    p.CharSet = lc_ctype.isEmpty() ? QStringLiteral("UTF8") : lc_ctype;
    return p;
}

QString TFirebirdConnectionParams::ConnectionText() const
{
    if (ServerIP.isEmpty())
        return AliasName;
    // Port 3051 gives "db1/3051@sales", while 3050 is left out: "db1@sales".
    if (ServerPort > 0 && ServerPort != 3050)
        return QStringLiteral("%1/%2@%3").arg(ServerIP).arg(ServerPort).arg(AliasName);
    return ServerIP + u'@' + AliasName;
}

QString TFirebirdConnectionParams::StockAdminPassword()
{
    return QStringLiteral("masterkey");
}

QString TFirebirdConnectionParams::DefaultAdminPassword()
{
    // The returned copy is made before the lock is released, so a change from another thread can't
    // disturb it.
    QMutexLocker lock(&firebirdconnectionparams_detail::PasswordMutex());
    return firebirdconnectionparams_detail::PasswordSetting();
}

void TFirebirdConnectionParams::SetDefaultAdminPassword(const QString& APassword)
{
    QMutexLocker lock(&firebirdconnectionparams_detail::PasswordMutex());
    // An empty password brings the stock one back, so the setting is never empty.
    firebirdconnectionparams_detail::PasswordSetting()
        = APassword.isEmpty() ? StockAdminPassword() : APassword;
}
