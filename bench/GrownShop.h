#pragma once
// The rows of a shop that has worked for years, above the sample rows a new
// database file starts with: 100,000 goods, 20,000 customers, 20,000
// address-book entries and 200,000 print records. Each fill writes in the
// transaction it is given; the smoke run writes a hundredth of each.

#include "BenchSmoke.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QString>

namespace grownshop {

constexpr int Goods = 100000;
constexpr int Customers = 20000;
constexpr int BookEntries = 20000;
constexpr int PrintRecords = 200000;
// Above the keys of the sample rows.
constexpr int FirstKey = 1000001;

inline void AddGoods(fb::Transaction& AT)
{
    fb::Statement s(AT,
        QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, GoodsName, GoodsSpec1, "
                       "GoodsUnit, SalesPrice, StockQty) values (?, ?, ?, ?, ?, '个', 2.5, 100)"));
    for (int i = 1; i <= benchsmoke::Rows(Goods); ++i) {
        s.setInt(0, FirstKey - 1 + i);
        s.setInt(1, 1 + i % 40);
        s.setString(2, QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0')));
        s.setString(3, QStringLiteral("螺丝%1号").arg(i % 500));
        s.setString(4, QStringLiteral("M%1").arg(i % 97));
        s.execute();
    }
}

// Customers, address book and print records.
inline void AddTheRest(fb::Transaction& AT)
{
    fb::Statement friends(AT,
        QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, FriendName, ContactName, Address, "
                       "PhoneNumbers) values (?, 0, ?, ?, ?, ?)"));
    fb::Statement book(AT,
        QStringLiteral("insert into t_Express_Address (AddressID, Name, DetailedAddress, CompanyName, "
                       "PhoneMobileNo, IsSender, PrintedCount) values (?, ?, ?, ?, ?, 0, 1)"));
    for (int i = 1; i <= benchsmoke::Rows(Customers); ++i) {
        const QString address = QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i);
        const QString phone = QStringLiteral("139%1").arg(i, 8, 10, QLatin1Char('0'));
        friends.setInt(0, FirstKey - 1 + i);
        friends.setString(1, QStringLiteral("客户%1商行").arg(i));
        friends.setString(2, QStringLiteral("张%1").arg(i % 300));
        friends.setString(3, address);
        friends.setString(4, phone);
        friends.execute();
        if (i > benchsmoke::Rows(BookEntries))
            continue;
        book.setInt(0, FirstKey - 1 + i);
        book.setString(1, QStringLiteral("李%1").arg(i % 700));
        book.setString(2, address);
        book.setString(3, QStringLiteral("公司%1").arg(i % 50));
        book.setString(4, phone);
        book.execute();
    }
    fb::Statement tracks(AT,
        QStringLiteral("insert into t_Express_Track (TrackID, TemplateID, ExpressNo, SenderName, "
                       "SenderDetailedAddress, ReceiverName, ReceiverDetailedAddress, "
                       "ReceiverPhoneMobileNo) values (?, 1, ?, '王五', '浙江省杭州市西湖区文三路1号', ?, "
                       "?, ?)"));
    for (int i = 1; i <= benchsmoke::Rows(PrintRecords); ++i) {
        tracks.setInt(0, FirstKey - 1 + i);
        tracks.setString(1, QStringLiteral("YT%1").arg(i, 12, 10, QLatin1Char('0')));
        tracks.setString(2, QStringLiteral("李%1").arg(i % 700));
        tracks.setString(3, QStringLiteral("广东省深圳市福田区深南大道%1号").arg(i % 20000));
        tracks.setString(4, QStringLiteral("139%1").arg(i % 20000, 8, 10, QLatin1Char('0')));
        tracks.execute();
    }
}

} // namespace grownshop
