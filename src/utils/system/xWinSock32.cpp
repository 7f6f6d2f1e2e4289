#include "utils/system/xWinSock32.h"

#include "utils/text/StringList.h"

#include <QHostAddress>
#include <QHostInfo>

namespace xwinsock32_detail {

QStringList LocalIPv4Addresses()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    QStringList result;
    if (info.error() != QHostInfo::NoError)
        return result;
    const QList<QHostAddress> addresses = info.addresses();
    for (const QHostAddress& address : addresses) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            result << address.toString();
    }
    return result;
}

} // namespace xwinsock32_detail

QString TxWinSock32::GetLocalIP()
{
    const QStringList addresses = xwinsock32_detail::LocalIPv4Addresses();
    return addresses.isEmpty() ? QString() : addresses.first();
}

bool TxWinSock32::GetLocalIpList(TStrings& AList)
{
    const QStringList addresses = xwinsock32_detail::LocalIPv4Addresses();
    if (addresses.isEmpty())
        return false;
    AList.Clear();
    for (const QString& address : addresses)
        AList.Add(address);
    return true;
}
