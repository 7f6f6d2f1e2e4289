#include "utils/system/NetworkCardList.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>

#include <cstring>
#include <mutex>

namespace networkcardlist_detail {

struct SourceHolder {
    std::mutex m;
    TNetworkCardList::TAdapterSource source;
};

SourceHolder& Source()
{
    static SourceHolder holder;
    return holder;
}

bool Contains(const QString& text, const QString& word)
{
    return prim::PosNoCase(word, text) > 0;
}

QString SysfsText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// What an interface is, in the words the description filters look for.
QString KindOf(const QNetworkInterface& iface)
{
    const QString name = iface.name();
    const QString uevent = SysfsText(QStringLiteral("/sys/class/net/%1/uevent").arg(name));
    if (uevent.contains(QLatin1String("DEVTYPE=bluetooth")))
        return QStringLiteral("Bluetooth");
    switch (iface.type()) {
    case QNetworkInterface::Wifi:
        return QStringLiteral("Wi-Fi");
    case QNetworkInterface::Ppp:
        return QStringLiteral("PPP");
    case QNetworkInterface::Virtual:
        return QStringLiteral("Virtual");
    default:
        break;
    }
    if (uevent.contains(QLatin1String("DEVTYPE=wlan")))
        return QStringLiteral("Wi-Fi");
    // Bridges, veth pairs, tunnels and the like have no device behind them.
    if (QFileInfo::exists(QStringLiteral("/sys/devices/virtual/net/%1").arg(name)))
        return QStringLiteral("Virtual");
    if (iface.type() == QNetworkInterface::Ethernet)
        return QStringLiteral("Ethernet");
    return QStringLiteral("Network adapter");
}

int TypeNumberOf(const QNetworkInterface& iface)
{
    switch (iface.type()) {
    case QNetworkInterface::Ethernet:
        return 6;
    case QNetworkInterface::Wifi:
        return 71;
    case QNetworkInterface::Ppp:
        return 23;
    case QNetworkInterface::Loopback:
        return 24;
    case QNetworkInterface::Virtual:
        return 131;
    default:
        return 1;
    }
}

QString MacText(const QString& hardwareAddress)
{
    QString mac = hardwareAddress.toUpper();
    mac.replace(QLatin1Char(':'), QLatin1Char('-'));
    QString digits = mac;
    digits.remove(QLatin1Char('-')).remove(QLatin1Char('0'));
    return digits.isEmpty() ? QString() : mac;
}

// Default gateways per interface from the kernel's routing table.
QStringList GatewaysOf(const QString& ifaceName)
{
    QStringList gateways;
    const QStringList lines = SysfsText(QStringLiteral("/proc/net/route")).split(QLatin1Char('\n'));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).simplified().split(QLatin1Char(' '));
        if (fields.size() < 4 || fields.at(0) != ifaceName || fields.at(1) != QLatin1String("00000000"))
            continue;
        bool ok = false;
        const uint flags = fields.at(3).toUInt(&ok, 16);
        const quint32 gateway = fields.at(2).toUInt(&ok, 16);
        if (!ok || !(flags & 0x2))
            continue;
        // The table prints the address bytes as a number in the host's byte order.
        unsigned char bytes[4];
        std::memcpy(bytes, &gateway, 4);
        gateways << QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
    }
    return gateways;
}

} // namespace networkcardlist_detail

QString TNetworkCard::MacAddressNoMinus() const
{
    return QString(MacAddress).remove(QLatin1Char('-'));
}

QString TNetworkCard::AddressListEntry(const QString& AAddress, const QString& AMask)
{
    if (AAddress.isEmpty())
        return QString();
    return QStringLiteral("A: %1 M: %2\r").arg(AAddress, AMask);
}

TNetworkCard* TNetworkCardList::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return nullptr;
    return FItems[size_t(AIndex)].get();
}

int TNetworkCardList::Add(std::unique_ptr<TNetworkCard> ACard)
{
    if (!ACard)
        return -1;
    FItems.push_back(std::move(ACard));
    return Count() - 1;
}

void TNetworkCardList::Delete(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FItems.erase(FItems.begin() + AIndex);
}

bool TNetworkCardList::InitList()
{
    Clear();
    TAdapterSource source;
    {
        std::lock_guard<std::mutex> guard(networkcardlist_detail::Source().m);
        source = networkcardlist_detail::Source().source;
    }
    const QList<TNetworkCard> cards = source ? source() : ReadSystemAdapters();
    for (const TNetworkCard& card : cards)
        Add(std::make_unique<TNetworkCard>(card));
    return Count() > 0;
}

void TNetworkCardList::DeleteWhere(const std::function<bool(const TNetworkCard&)>& AMatches)
{
    for (int i = Count() - 1; i >= 0; --i) {
        if (AMatches(*FItems[size_t(i)]))
            Delete(i);
    }
}

void TNetworkCardList::DeleteItems_0_0_0_0()
{
    DeleteWhere([](const TNetworkCard& c) { return c.IpAddresses_1_IpAddress == QLatin1String("0.0.0.0"); });
}

void TNetworkCardList::DeleteItems_127_0_0_1()
{
    DeleteWhere(
        [](const TNetworkCard& c) { return c.IpAddresses_1_IpAddress == QLatin1String("127.0.0.1"); });
}

void TNetworkCardList::DeleteItems_EmptyIpAddress()
{
    DeleteWhere([](const TNetworkCard& c) { return c.IpAddresses_1_IpAddress.isEmpty(); });
}

void TNetworkCardList::DeleteItems_HoldEtherNet()
{
    DeleteWhere([](const TNetworkCard& c) { return c._Type != 6; });
}

void TNetworkCardList::DeleteItems_Bluetooth()
{
    using networkcardlist_detail::Contains;
    DeleteWhere([](const TNetworkCard& c) {
        return Contains(c.Description, QStringLiteral("Bluetooth"))
            || Contains(c.Description, QStringLiteral("蓝牙"));
    });
}

void TNetworkCardList::DeleteItems_MiniPort()
{
    DeleteWhere([](const TNetworkCard& c) {
        return networkcardlist_detail::Contains(c.Description, QStringLiteral("MiniPort"));
    });
}

void TNetworkCardList::DeleteItems_Virtual()
{
    using networkcardlist_detail::Contains;
    DeleteWhere([](const TNetworkCard& c) {
        return Contains(c.Description, QStringLiteral("Virtual"))
            || Contains(c.Description, QStringLiteral("虚拟"));
    });
}

void TNetworkCardList::DeleteItems_VPN()
{
    DeleteWhere([](const TNetworkCard& c) {
        return networkcardlist_detail::Contains(c.Description, QStringLiteral(" VPN "));
    });
}

void TNetworkCardList::DeleteItems_RemoteNDIS()
{
    DeleteWhere([](const TNetworkCard& c) {
        return networkcardlist_detail::Contains(
            c.Description, QStringLiteral("Remote NDIS based Internet Sharing Device"));
    });
}

void TNetworkCardList::DeleteItems_TeamViewer()
{
    DeleteWhere([](const TNetworkCard& c) {
        return networkcardlist_detail::Contains(c.Description, QStringLiteral("TeamViewer VPN Adapter"));
    });
}

void TNetworkCardList::DeleteItems_Tunneling()
{
    DeleteWhere([](const TNetworkCard& c) {
        return networkcardlist_detail::Contains(c.Description, QStringLiteral("Tunneling"));
    });
}

TNetworkCard* TNetworkCardList::Find_ByDescription(const QString& ADescription) const
{
    const QString wanted = prim::Trim(ADescription);
    if (wanted.isEmpty())
        return nullptr;
    for (const auto& card : FItems) {
        if (prim::SameTextAscii(card->Description, wanted))
            return card.get();
    }
    return nullptr;
}

bool TNetworkCardList::IsExistCard_ByDescription(const QString& ADescription) const
{
    return Find_ByDescription(ADescription) != nullptr;
}

QString TNetworkCardList::GetIpAddress_1_ByDescription(const QString& ADescription) const
{
    const TNetworkCard* card = Find_ByDescription(ADescription);
    return card ? card->IpAddresses_1_IpAddress : QString();
}

void TNetworkCardList::ExchangeSort(const std::function<QString(const TNetworkCard&)>& AKey)
{
    for (size_t i = 0; i + 1 < FItems.size(); ++i) {
        for (size_t j = i + 1; j < FItems.size(); ++j) {
            if (TxCompareASC::CompareStr(AKey(*FItems[i]), AKey(*FItems[j])) > 0)
                std::swap(FItems[i], FItems[j]);
        }
    }
}

void TNetworkCardList::SortByDeviceName()
{
    ExchangeSort([](const TNetworkCard& c) { return c.Description; });
}

void TNetworkCardList::SortByMacAddress_ASC()
{
    ExchangeSort([](const TNetworkCard& c) { return c.MacAddress; });
}

QString TNetworkCardList::ToText() const
{
    QString text;
    const QString crlf = QStringLiteral("\r\n");
    for (const auto& card : FItems) {
        text += QString(32, QLatin1Char('-')) + crlf;
        text += QStringLiteral("AdapterName：") + card->AdapterName + crlf;
        text += QStringLiteral("Description：") + card->Description + crlf;
        text += QStringLiteral("MacAddress：") + card->MacAddress + crlf;
        text += QStringLiteral("CurrentIPAddress：") + card->CurrentIPAddress + crlf;
        text += QStringLiteral("IpAddresses：") + card->IpAddresses + crlf;
        text += QStringLiteral("IpAddresses_1：") + card->IpAddresses_1_IpAddress + crlf;
        text += QStringLiteral("GatewayList：") + card->GatewayList + crlf;
    }
    return text;
}

void TNetworkCardList::SetAdapterSource(TAdapterSource ASource)
{
    std::lock_guard<std::mutex> guard(networkcardlist_detail::Source().m);
    networkcardlist_detail::Source().source = std::move(ASource);
}

QList<TNetworkCard> TNetworkCardList::ReadSystemAdapters()
{
    using namespace networkcardlist_detail;
    QList<TNetworkCard> cards;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& iface : interfaces) {
        if (iface.type() == QNetworkInterface::Loopback
            || iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            continue;
        TNetworkCard card;
        card.AdapterName = iface.name();
        card.Description = QStringLiteral("%1 (%2)").arg(iface.name(), KindOf(iface));
        card.MacAddress = MacText(iface.hardwareAddress());
        card.Index = iface.index();
        card._Type = TypeNumberOf(iface);
        const QList<QNetworkAddressEntry> entries = iface.addressEntries();
        for (const QNetworkAddressEntry& entry : entries) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            const QString address = entry.ip().toString();
            const QString mask = entry.netmask().toString();
            if (card.IpAddresses_1_IpAddress.isEmpty()) {
                card.IpAddresses_1_IpAddress = address;
                card.IpAddresses_1_IpMask = mask;
            }
            card.IpAddresses += TNetworkCard::AddressListEntry(address, mask);
        }
        if (card.IpAddresses_1_IpAddress.isEmpty()) {
            card.IpAddresses_1_IpAddress = QStringLiteral("0.0.0.0");
            card.IpAddresses_1_IpMask = QStringLiteral("0.0.0.0");
            card.IpAddresses
                = TNetworkCard::AddressListEntry(card.IpAddresses_1_IpAddress, card.IpAddresses_1_IpMask);
        }
        card.CurrentIPAddress
            = TNetworkCard::AddressListEntry(card.IpAddresses_1_IpAddress, card.IpAddresses_1_IpMask);
        const QStringList gateways = GatewaysOf(iface.name());
        for (const QString& gateway : gateways)
            card.GatewayList += TNetworkCard::AddressListEntry(gateway, QStringLiteral("255.255.255.255"));
        cards.append(card);
    }
    return cards;
}
