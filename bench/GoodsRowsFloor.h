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
    using namespace Firebird;
    ITransaction* t = AC.att->startTransaction(&AC.st, 0, nullptr);
    AC.Check();
    // The columns in the order of the goods row.
    IStatement* s = AC.att->prepare(&AC.st, t, 0,
        "insert into t_Jxc_Goods (GoodsID, GroupID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsSpec2, "
        "GoodsSpec3, GoodsSpec4, GoodsSpec5, GoodsUnit, CostPrice, SalesPrice, AgencyPrices, "
        "PackageIncluded, PackageUnit, StockQty, Remark, LowerLimit, PictureFileName, Weight) values (?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        3, 0);
    AC.Check();
    IMessageMetadata* in = s->getInputMetadata(&AC.st);
    AC.Check();
    constexpr unsigned Columns = 21;
    std::vector<unsigned char> buf(in->getMessageLength(&AC.st));
    unsigned off[Columns];
    unsigned nul[Columns];
    for (unsigned i = 0; i < Columns; ++i) {
        off[i] = in->getOffset(&AC.st, i);
        nul[i] = in->getNullOffset(&AC.st, i);
    }
    AC.Check();
    qint32 id = 1;
    {
        IMessageMetadata* out = nullptr;
        ITransaction* mt = nullptr;
        IStatement* m = AC.PrepareSelect("select coalesce(max(GoodsID), 0) from t_Jxc_Goods", mt, out);
        std::vector<unsigned char> row(out->getMessageLength(&AC.st));
        IResultSet* rs = m->openCursor(&AC.st, mt, nullptr, nullptr, out, 0);
        AC.Check();
        if (rs->fetchNext(&AC.st, row.data()) == IStatus::RESULT_OK) {
            std::memcpy(&id, row.data() + out->getOffset(&AC.st, 0), 4);
            ++id;
        }
        AC.CloseSelect(rs, out, m, mt);
    }
    const auto text = [&](unsigned char* b, unsigned o, const QString& v) {
        const QByteArray u = v.toUtf8();
        const quint16 len = quint16(u.size());
        std::memcpy(b + o, &len, 2);
        std::memcpy(b + o + 2, u.constData(), len);
    };
    const auto int32 = [](unsigned char* b, unsigned o, qint32 v) { std::memcpy(b + o, &v, 4); };
    const auto int64 = [](unsigned char* b, unsigned o, qint64 v) { std::memcpy(b + o, &v, 8); };
    const QString none;
    for (const TGoodsRow& r : ARows) {
        unsigned char* b = buf.data();
        int32(b, off[0], id++);
        int32(b, off[1], 0);
        text(b, off[2], r.No);
        text(b, off[3], r.BarCode);
        text(b, off[4], r.Name);
        text(b, off[5], r.Spec);
        for (unsigned c : {6u, 7u, 8u, 9u})
            text(b, off[c], none);
        text(b, off[10], Unit());
        int64(b, off[11], r.CostPrice);
        int64(b, off[12], r.SalesPrice);
        text(b, off[13], none);
        int32(b, off[14], 0);
        text(b, off[15], none);
        int64(b, off[16], r.Qty);
        text(b, off[17], none);
        int32(b, off[18], 0);
        text(b, off[19], none);
        int64(b, off[20], 0);
        for (unsigned n : nul)
            std::memset(b + n, 0, 2);
        s->execute(&AC.st, t, in, b, nullptr, nullptr);
        AC.Check();
    }
    AC.CloseInsert(in, s, t);
}

} // namespace goodsrowsfloor
