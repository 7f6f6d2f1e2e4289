#pragma once
// The machine's network adapters for the local-network features: a list of
// cards read from the system (QNetworkInterface, loopback left out as the
// classic adapter table did), filters that drop adapters by address or by
// words in their description, look-ups, two sorts and a text dump.
//
// On this system an adapter's name is its interface name ("eth0") and its
// description is that name followed by what it is, e.g. "eth0 (Ethernet)",
// "wlan0 (Wi-Fi)", "docker0 (Virtual)", "bnep0 (Bluetooth)", so the
// description filters drop the same kinds of adapters they always did.
// Tests install their own adapter source.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TNetworkCard {
public:
    int ComboIndex = 0;
    QString AdapterName;
    QString Description;
    // Two upper-case hex digits per byte joined by "-"; "" without an address.
    QString MacAddress;
    int Index = 0;
    // 6 Ethernet, 71 Wi-Fi, 23 PPP, 24 loopback, 131 tunnel, 1 other.
    int _Type = 0;
    int DHCPEnabled = 0;
    // Address lists: "A: <address> M: <mask>" and a CR for each entry.
    QString CurrentIPAddress;
    QString IpAddresses;
    QString GatewayList;
    QString DHCPServer;
    QString PrimaryWINSServer;
    QString SecondaryWINSServer;
    // The first IPv4 address and mask; "0.0.0.0" when none is assigned.
    QString IpAddresses_1_IpAddress;
    QString IpAddresses_1_IpMask;
    bool HaveWINS = false;
    int LeaseObtained = 0;
    int LeaseExpires = 0;

    QString DeviceGuid() const { return AdapterName; }
    QString DeviceName() const { return Description; }
    QString MacAddressNoMinus() const;

    // "A: 10.0.0.2 M: 255.0.0.0\r"; "" when AAddress is empty.
    static QString AddressListEntry(const QString& AAddress, const QString& AMask);
};

class TNetworkCardList {
public:
    TNetworkCardList() = default;
    TNetworkCardList(const TNetworkCardList&) = delete;
    TNetworkCardList& operator=(const TNetworkCardList&) = delete;

    int Count() const { return int(FItems.size()); }
    // Null outside 0..Count()-1.
    TNetworkCard* Items(int AIndex) const;
    // Takes ownership; gives the new card's index.
    int Add(std::unique_ptr<TNetworkCard> ACard);
    void Delete(int AIndex);
    void Clear() { FItems.clear(); }

    // Clears the list and fills it from the adapter source, in its order.
    // False (an empty list) when there is no adapter at all.
    bool InitList();

    // Each walks the list from the end and deletes the matching cards;
    // "contains" ignores the case of A to Z.
    void DeleteItems_0_0_0_0();
    void DeleteItems_127_0_0_1();
    void DeleteItems_EmptyIpAddress();
    // Keeps Ethernet adapters (type 6) only.
    void DeleteItems_HoldEtherNet();
    void DeleteItems_Bluetooth();
    void DeleteItems_MiniPort();
    void DeleteItems_Virtual();
    // " VPN " with a blank on each side.
    void DeleteItems_VPN();
    void DeleteItems_RemoteNDIS();
    void DeleteItems_TeamViewer();
    void DeleteItems_Tunneling();

    // ADescription trimmed; the first card with that description ignoring
    // case, null for none or an empty text. The card stays the list's.
    TNetworkCard* Find_ByDescription(const QString& ADescription) const;
    bool IsExistCard_ByDescription(const QString& ADescription) const;
    QString GetIpAddress_1_ByDescription(const QString& ADescription) const;

    // The locale's case-sensitive order.
    void SortByDeviceName();
    void SortByMacAddress_ASC();

    // Per card: 32 "-", then "AdapterName：", "Description：", "MacAddress：",
    // "CurrentIPAddress：", "IpAddresses：", "IpAddresses_1：", "GatewayList："
    // lines, each ended by CR LF.
    QString ToText() const;

    // Where InitList reads adapters; an empty function returns to the system's.
    using TAdapterSource = std::function<QList<TNetworkCard>()>;
    static void SetAdapterSource(TAdapterSource ASource);
    // The system's adapters (loopback left out).
    static QList<TNetworkCard> ReadSystemAdapters();

private:
    void DeleteWhere(const std::function<bool(const TNetworkCard&)>& AMatches);
    void ExchangeSort(const std::function<QString(const TNetworkCard&)>& AKey);

    std::vector<std::unique_ptr<TNetworkCard>> FItems;
};
