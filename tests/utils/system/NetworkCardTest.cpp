/*
 * Checks the network card list against made-up adapters, then runs a few broad checks against the
 * machine's real ones. In the fixture tests, data flows from Card() through Load(), which installs
 * the cards as the adapter source and has the list read them, to a filter, lookup or sort, whose
 * outcome is read back mostly through Descriptions(). The adapter source is static state shared by
 * the whole test program, so the fixture clears it after each test. The two tests at the end use
 * no fixture and have to pass on hosts with no adapters or no resolvable address.
 */
#include "utils/system/NetworkCardList.h"
#include "utils/system/xWinSock32.h"
#include "utils/text/StringList.h"

#include <QHostAddress>
#include <QLocale>
#include <gtest/gtest.h>

namespace networkcardtest_detail {

// Builds a card that passes the address and type filters unless a test overrides a field. The
// adapter name is the description in braces, so "Intel" gives "{Intel}", which the GUID check
// further down relies on. Fields not set here, such as the gateway list, keep their defaults.
TNetworkCard Card(const QString& description, const QString& ip = QStringLiteral("192.168.1.5"), int type = 6,
    const QString& mac = QStringLiteral("00-1A-2B-3C-4D-5E"))
{
    TNetworkCard card;
    card.AdapterName = QStringLiteral("{") + description + QStringLiteral("}");
    card.Description = description;
    card.MacAddress = mac;
    card._Type = type;
    card.IpAddresses_1_IpAddress = ip;
    card.IpAddresses_1_IpMask = QStringLiteral("255.255.255.0");
    card.IpAddresses = TNetworkCard::AddressListEntry(ip, card.IpAddresses_1_IpMask);
    return card;
}

class NetworkCardTest : public ::testing::Test {
protected:
    // The source is set through a static call and outlives the fixture object, so made-up cards
    // would still be served to later tests without this.
    void TearDown() override { TNetworkCardList::SetAdapterSource({}); }

    void Load(const QList<TNetworkCard>& cards)
    {
        // The lambda holds its own copy of the cards, so the source stays valid after the caller's
        // temporary list is gone.
        TNetworkCardList::SetAdapterSource([cards] { return cards; });
        // InitList reports whether it found at least one card, so an empty load has to return
        // false. A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(list.InitList(), !cards.isEmpty());
    }
    // Keeps the list order, so comparing the result checks both which cards are left and how they
    // are sorted.
    QStringList Descriptions() const
    {
        QStringList out;
        for (int i = 0; i < list.Count(); ++i)
            out << list.Items(i)->Description;
        return out;
    }

    TNetworkCardList list;
};

TEST_F(NetworkCardTest, DescriptionFiltersDropTheirKindsOnly)
{
    // Several cards match more than one filter: the Cisco one falls to the VPN, virtual and
    // miniport filters, the TeamViewer one to the VPN and TeamViewer filters. "xVPN Adapter" is in
    // no removed list, so VPN inside a longer word must not count as a match.
    const QList<TNetworkCard> cards = {
        Card(QStringLiteral("Intel Ethernet")),
        Card(QStringLiteral("Cisco AnyConnect VPN Virtual Miniport Adapter")),
        Card(QStringLiteral("xVPN Adapter")),
        Card(QStringLiteral("Realtek BLUETOOTH Device")),
        Card(QStringLiteral("蓝牙设备")),
        Card(QStringLiteral("VMware 虚拟网卡")),
        Card(QStringLiteral("WAN Miniport (IP)")),
        Card(QStringLiteral("Remote NDIS based Internet Sharing Device #2")),
        Card(QStringLiteral("TeamViewer VPN Adapter")),
        Card(QStringLiteral("Teredo Tunneling Pseudo-Interface")),
    };
    struct Case {
        // A pointer to member lets one loop run every filter against the same cards.
        void (TNetworkCardList::*filter)();
        QStringList removed;
    };
    const Case cases[] = {
        {&TNetworkCardList::DeleteItems_VPN,
            {QStringLiteral("Cisco AnyConnect VPN Virtual Miniport Adapter"),
                QStringLiteral("TeamViewer VPN Adapter")}},
        {&TNetworkCardList::DeleteItems_Virtual,
            {QStringLiteral("Cisco AnyConnect VPN Virtual Miniport Adapter"),
                QStringLiteral("VMware 虚拟网卡")}},
        {&TNetworkCardList::DeleteItems_MiniPort,
            {QStringLiteral("Cisco AnyConnect VPN Virtual Miniport Adapter"),
                QStringLiteral("WAN Miniport (IP)")}},
        {&TNetworkCardList::DeleteItems_Bluetooth,
            {QStringLiteral("Realtek BLUETOOTH Device"), QStringLiteral("蓝牙设备")}},
        {&TNetworkCardList::DeleteItems_RemoteNDIS,
            {QStringLiteral("Remote NDIS based Internet Sharing Device #2")}},
        {&TNetworkCardList::DeleteItems_TeamViewer, {QStringLiteral("TeamViewer VPN Adapter")}},
        {&TNetworkCardList::DeleteItems_Tunneling, {QStringLiteral("Teredo Tunneling Pseudo-Interface")}},
    };
    for (const Case& c : cases) {
        // Filters delete from the list, so each case starts from a fresh load. This also requires
        // InitList to replace the old contents: appended cards would break the comparison.
        Load(cards);
        (list.*c.filter)();
        // Derived from the input by leaving out the removed descriptions, so a filter that drops
        // too much fails just as one that drops too little.
        QStringList expected;
        for (const TNetworkCard& card : cards) {
            if (!c.removed.contains(card.Description))
                expected << card.Description;
        }
        EXPECT_EQ(Descriptions(), expected) << c.removed.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(NetworkCardTest, AddressAndTypeFilters)
{
    // One card per reason for removal: "a" has the zero address, "b" loopback, "c" no address, "d"
    // type 71. Only "e" has nothing against it.
    Load({Card(QStringLiteral("a"), QStringLiteral("0.0.0.0")),
        Card(QStringLiteral("b"), QStringLiteral("127.0.0.1")), Card(QStringLiteral("c"), QString()),
        Card(QStringLiteral("d"), QStringLiteral("10.0.0.1"), 71),
        Card(QStringLiteral("e"), QStringLiteral("10.0.0.2"))});
    list.DeleteItems_0_0_0_0();
    list.DeleteItems_127_0_0_1();
    EXPECT_EQ(Descriptions(), (QStringList {QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e")}));
    list.DeleteItems_EmptyIpAddress();
    // Keeps type 6 and drops "d" with its type 71.
    list.DeleteItems_HoldEtherNet();
    EXPECT_EQ(Descriptions(), QStringList {QStringLiteral("e")});
}

TEST_F(NetworkCardTest, LookupsByDescription)
{
    // The two descriptions differ only in case, so a lookup that ignores case matches both and has
    // to settle on the first.
    Load({Card(QStringLiteral("Intel Ethernet"), QStringLiteral("10.1.1.1")),
        Card(QStringLiteral("intel ethernet"), QStringLiteral("10.2.2.2"))});
    // Blanks and tabs around the wanted text are ignored. The pointer is compared, which shows
    // that the list's own item comes back and not a copy.
    EXPECT_EQ(list.Find_ByDescription(QStringLiteral("  INTEL ETHERNET \t")), list.Items(0));
    EXPECT_EQ(list.Find_ByDescription(QStringLiteral("   ")), nullptr);
    // The whole description has to match; a prefix is not enough.
    EXPECT_EQ(list.Find_ByDescription(QStringLiteral("Intel")), nullptr);
    EXPECT_TRUE(list.IsExistCard_ByDescription(QStringLiteral("intel ethernet")));
    EXPECT_EQ(
        list.GetIpAddress_1_ByDescription(QStringLiteral("Intel Ethernet")), QStringLiteral("10.1.1.1"));
    EXPECT_EQ(list.GetIpAddress_1_ByDescription(QStringLiteral("none")), QString());
}

TEST_F(NetworkCardTest, SortsAndText)
{
    // A default-constructed QLocale takes the current default, which is put back after the sorts.
    // The C locale in between keeps the expected order independent of the host's language
    // settings.
    const QLocale savedLocale;
    QLocale::setDefault(QLocale::c());
    Load({Card(QStringLiteral("b"), QStringLiteral("1.1.1.1"), 6, QStringLiteral("00-00-00-00-00-03")),
        Card(QStringLiteral("c"), QStringLiteral("1.1.1.2"), 6, QStringLiteral("00-00-00-00-00-01")),
        Card(QStringLiteral("a"), QStringLiteral("1.1.1.3"), 6, QStringLiteral("00-00-00-00-00-02"))});
    list.SortByDeviceName();
    EXPECT_EQ(Descriptions(), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    list.SortByMacAddress_ASC();
    // The addresses end in 01 for "c", 02 for "a" and 03 for "b", an order that differs from both
    // the load order and the name order.
    EXPECT_EQ(Descriptions(), (QStringList {QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));
    QLocale::setDefault(savedLocale);

    TNetworkCard card = Card(QStringLiteral("Intel"), QStringLiteral("10.0.0.2"));
    EXPECT_EQ(card.MacAddressNoMinus(), QStringLiteral("001A2B3C4D5E"));
    EXPECT_EQ(card.DeviceName(), QStringLiteral("Intel"));
    EXPECT_EQ(card.DeviceGuid(), QStringLiteral("{Intel}"));
    card.GatewayList
        = TNetworkCard::AddressListEntry(QStringLiteral("10.0.0.1"), QStringLiteral("255.255.255.255"));
    Load({card});
    // Every address entry already ends in "\r" and the line adds "\r\n", hence the "\r\r\n" after
    // the two address lists. CurrentIPAddress stays empty because Card() does not set it.
    EXPECT_EQ(list.ToText(),
        QStringLiteral("--------------------------------\r\n"
                       "AdapterName：{Intel}\r\n"
                       "Description：Intel\r\n"
                       "MacAddress：00-1A-2B-3C-4D-5E\r\n"
                       "CurrentIPAddress：\r\n"
                       "IpAddresses：A: 10.0.0.2 M: 255.255.255.0\r\r\n"
                       "IpAddresses_1：10.0.0.2\r\n"
                       "GatewayList：A: 10.0.0.1 M: 255.255.255.255\r\r\n"));

    // Loading nothing must also remove the card of the previous load.
    Load({});
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ToText(), QString());
}

TEST(NetworkCardSystem, TheSystemsAdaptersLeaveLoopbackOutAndHaveWellFormedFields)
{
    const QList<TNetworkCard> cards = TNetworkCardList::ReadSystemAdapters();
    // With no adapters the loop body does not run and the test passes, as it should on a bare
    // host.
    for (const TNetworkCard& card : cards) {
        EXPECT_NE(card.IpAddresses_1_IpAddress, QStringLiteral("127.0.0.1"))
            << card.AdapterName.toStdString();
        // QHostAddress is null for text it can't parse, so this also demands that every reported
        // card has an address.
        EXPECT_FALSE(QHostAddress(card.IpAddresses_1_IpAddress).isNull()) << card.AdapterName.toStdString();
        EXPECT_TRUE(card.Description.startsWith(card.AdapterName + QStringLiteral(" (")));
        // Six pairs of hex digits and five separators make 17 characters; an adapter without a
        // hardware address gives an empty string.
        EXPECT_TRUE(card.MacAddress.isEmpty() || card.MacAddress.size() == 17)
            << card.MacAddress.toStdString();
        EXPECT_TRUE(card.IpAddresses.endsWith(QLatin1Char('\r')));
    }
}

TEST(TxWinSock32Test, TheListAndTheFirstAddressAgree)
{
    TStringList ips;
    // A marker entry that tells an untouched list from one that was cleared or filled.
    ips.Add(QStringLiteral("old"));
    const bool resolved = TxWinSock32::GetLocalIpList(ips);
    const QString first = TxWinSock32::GetLocalIP();
    if (!resolved) {
        EXPECT_EQ(ips.Count(), 1); // left untouched
        EXPECT_EQ(first, QString());
        return;
    }
    ASSERT_GT(ips.Count(), 0);
    EXPECT_EQ(ips.Strings(0), first);
    // On success the marker must be gone as well, since "old" does not parse as an IPv4 address.
    for (int i = 0; i < ips.Count(); ++i)
        EXPECT_EQ(QHostAddress(ips.Strings(i)).protocol(), QAbstractSocket::IPv4Protocol);
}

} // namespace networkcardtest_detail
