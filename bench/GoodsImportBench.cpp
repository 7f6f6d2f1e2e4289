// The goods import of a sheet (TJxcImportGoods::Run, what the import window
// runs: the cache read before and after, the checks, the groups, one
// transaction of inserts) beside its floor in the same iteration: the
// Firebird client's OO interface inserting the same goods with one prepared
// statement in one transaction, the message filled byte by byte. Each
// iteration starts from an empty goods table and runs both, the order
// alternating; the time is the import's, the floor's is a counter, and the
// ratio the counter "x_floor". Goal (README): linear, at most 2x at 100,000.

#include "BenchShopFile.h"
#include "FirebirdRawClient.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/stock_reports/model/JxcImportGoods.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

namespace goodsimportbench_detail {

using namespace Firebird;

const QStringList Titles {QStringLiteral("货号"), QStringLiteral("条码"), QStringLiteral("商品名称"),
    QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("品牌"), QStringLiteral("尺码"),
    QStringLiteral("颜色"), QStringLiteral("分组"), QStringLiteral("单位"), QStringLiteral("销售价"),
    QStringLiteral("成本价"), QStringLiteral("库存数量"), QStringLiteral("包装数量"),
    QStringLiteral("包装单位"), QStringLiteral("备注")};

struct TGoodsRow {
    QString No;
    QString BarCode;
    QString Name;
    QString Spec;
    qint64 SalesPrice; // scaled by 100,000 as the columns keep it
    qint64 CostPrice;
    qint64 Qty;
};

std::vector<TGoodsRow> MakeRows(int ACount)
{
    std::vector<TGoodsRow> rows;
    rows.reserve(size_t(ACount));
    for (int i = 1; i <= ACount; ++i)
        rows.push_back({QStringLiteral("H%1").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("螺丝%1号").arg(i),
            QStringLiteral("M%1").arg(i % 97), 250000 + i % 100 * 1000, 120000, qint64(i % 500) * 100000});
    return rows;
}

QList<QStringList> MakeSheet(const std::vector<TGoodsRow>& ARows)
{
    QList<QStringList> sheet {Titles};
    for (const TGoodsRow& r : ARows) {
        QStringList row(Titles.size());
        row[0] = r.No;
        row[1] = r.BarCode;
        row[2] = r.Name;
        row[3] = r.Spec;
        row[9] = QStringLiteral("个");
        row[10] = QString::number(double(r.SalesPrice) / 100000, 'f', 2);
        row[11] = QString::number(double(r.CostPrice) / 100000, 'f', 2);
        row[12] = QString::number(r.Qty / 100000);
        sheet << row;
    }
    return sheet;
}

// The floor: the same goods by the client's own interface.
void RawInsert(TFirebirdRawClient& AC, const std::vector<TGoodsRow>& ARows)
{
    ITransaction* t = AC.att->startTransaction(&AC.st, 0, nullptr);
    AC.Check();
    IStatement* s = AC.att->prepare(&AC.st, t, 0,
        "insert into t_Jxc_Goods (GoodsID, GoodsNo, BarCode, GoodsName, GoodsSpec1, GoodsUnit, SalesPrice, "
        "CostPrice, StockQty) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        3, 0);
    AC.Check();
    IMessageMetadata* in = s->getInputMetadata(&AC.st);
    AC.Check();
    std::vector<unsigned char> buf(in->getMessageLength(&AC.st));
    unsigned off[9];
    unsigned nul[9];
    for (unsigned i = 0; i < 9; ++i) {
        off[i] = in->getOffset(&AC.st, i);
        nul[i] = in->getNullOffset(&AC.st, i);
    }
    AC.Check();
    // The next key as the program takes it: one above the largest.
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
    const QString unit = QStringLiteral("个");
    for (const TGoodsRow& r : ARows) {
        unsigned char* b = buf.data();
        std::memcpy(b + off[0], &id, 4);
        ++id;
        text(b, off[1], r.No);
        text(b, off[2], r.BarCode);
        text(b, off[3], r.Name);
        text(b, off[4], r.Spec);
        text(b, off[5], unit);
        std::memcpy(b + off[6], &r.SalesPrice, 8);
        std::memcpy(b + off[7], &r.CostPrice, 8);
        std::memcpy(b + off[8], &r.Qty, 8);
        for (unsigned n : nul)
            std::memset(b + n, 0, 2);
        s->execute(&AC.st, t, in, b, nullptr, nullptr);
        AC.Check();
    }
    in->release();
    s->free(&AC.st);
    AC.Check();
    t->commit(&AC.st);
    AC.Check();
}

} // namespace goodsimportbench_detail

static void BM_GoodsImport(benchmark::State& state)
{
    namespace d = goodsimportbench_detail;
    TBenchShopFile file(false);
    if (!file.ok) {
        state.SkipWithError("no database");
        return;
    }
    TBenchAnyDB any(file.params.Database);
    if (!any.ok) {
        state.SkipWithError("not connected");
        return;
    }
    TAnyDB_Firedac_Firebird& db = any.db;
    TJxcGoodsList cache(true);
    TJxcGoodsList* previousCache = std::exchange(JxcGoodsListSlot(), &cache);

    const std::vector<d::TGoodsRow> rows = d::MakeRows(int(state.range(0)));
    const QList<QStringList> sheet = d::MakeSheet(rows);
    double floorSeconds = 0;
    double ourSeconds = 0;
    try {
        TFirebirdRawClient raw;
        raw.Attach(file.params.Database);
        bool floorFirst = true;
        for (auto _ : state) {
            const auto emptyGoods = [&] {
                db.DoExecNonQuery(QStringLiteral("delete from t_Jxc_Goods"));
                db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Jxc_Goods")); // sweeps them
            };
            double ours = 0;
            for (int pass = 0; pass < 2; ++pass) {
                emptyGoods();
                QElapsedTimer timer;
                if ((pass == 0) == floorFirst) {
                    timer.start();
                    d::RawInsert(raw, rows);
                    floorSeconds += double(timer.nsecsElapsed()) / 1e9;
                } else {
                    TJxcImportGoodsResult result;
                    timer.start();
                    const bool ok = TJxcImportGoods::Run(sheet, result);
                    ours = double(timer.nsecsElapsed()) / 1e9;
                    if (!ok || result.SuccessCount != int(rows.size()))
                        throw std::runtime_error("the import did not store every row");
                }
            }
            floorFirst = !floorFirst;
            ourSeconds += ours;
            state.SetIterationTime(ours);
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
    const double iterations = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["floor_ms"] = floorSeconds / iterations * 1000;
    state.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    JxcGoodsListSlot() = previousCache;
}
BENCHMARK(BM_GoodsImport)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
