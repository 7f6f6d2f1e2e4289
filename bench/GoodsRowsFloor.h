#pragma once
// Goods rows as a sheet or a list holds them, and the floor of storing them:
// the Firebird client's own OO interface inserting every column the
// program's goods row has (the program binds them all, empty texts as ''),
// one prepared statement in one transaction, the message filled byte by
// byte, the first key one above the largest.

#include "FirebirdRawClient.h"

#include <QString>

#include <cstring>
#include <vector>

namespace goodsrowsfloor {

struct TGoodsRow {
    QString No;
    QString BarCode;
    QString Name;
    QString Spec;
    qint64 SalesPrice; // scaled by 100,000 as the columns keep it
    qint64 CostPrice;
    qint64 Qty;
};

inline std::vector<TGoodsRow> MakeRows(int ACount)
{
    std::vector<TGoodsRow> rows;
    rows.reserve(size_t(ACount));
    for (int i = 1; i <= ACount; ++i)
        rows.push_back({QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("螺丝%1号").arg(i),
            QStringLiteral("M%1").arg(i % 97), 250000 + i % 100 * 1000, 120000, qint64(i % 500) * 100000});
    return rows;
}

inline const QString& Unit()
{
    static const QString unit = QStringLiteral("个");
    return unit;
}

// The rows stored with keys counted up from one above the largest.
inline void RawInsert(TFirebirdRawClient& AC, const std::vector<TGoodsRow>& ARows)
{
    // The columns in the order of the goods row.
    TFirebirdRawClient::Insert in = AC.PrepareInsert(
        "insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsSpec2, "
        "GoodsSpec3, GoodsSpec4, GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, AgencyPrices, "
        "PackageIncluded, PackageUnit, StockQty, Remark, LowerLimit, PictureFileName, Weight) values (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    qint32 id = AC.NextKey("select coalesce(max(GoodsID), 0) from t_Jxc_Goods");
    const QString none;
    for (const TGoodsRow& r : ARows) {
        in.Int32(0, id++);
        in.Int32(1, 0);
        in.Text(2, r.No);
        in.Text(3, r.BarCode);
        in.Text(4, r.Name);
        in.Text(5, r.Spec);
        for (unsigned c : {6u, 7u, 8u, 9u})
            in.Text(c, none);
        in.Text(10, Unit());
        in.Int64(11, r.CostPrice);
        in.Int64(12, r.SalesPrice);
        in.Text(13, none);
        in.Int32(14, 0);
        in.Text(15, none);
        in.Int64(16, r.Qty);
        in.Text(17, none);
        in.Int32(18, 0);
        in.Text(19, none);
        in.Int64(20, 0);
        AC.Execute(in);
    }
    AC.CloseInsert(in);
}

} // namespace goodsrowsfloor
