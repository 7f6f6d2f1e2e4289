// The goods import of a sheet (TJxcImportGoods::Run, what the import window
// runs: the cache read before and after, the checks, the groups, one
// transaction of inserts) beside its floor in the same iteration: the
// Firebird client's OO interface inserting the same goods with one prepared
// statement in one transaction, the message filled byte by byte. Each
// iteration starts from an empty goods table and runs both, the order
// alternating; the time is the import's, the floor's is a counter, and the
// ratio the counter "x_floor". Goal (README): linear, at most 2x at 10,000,
// 100,000 and 300,000.

#include "BenchShopFile.h"
#include "BenchSmoke.h"
#include "GoodsRowsFloor.h"
#include "data/AnyDBTransaction.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcTable.h"
#include "inventory/stock_reports/model/JxcImportGoods.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace goodsimportbench_detail {

using goodsrowsfloor::TGoodsRow;

const QStringList Titles {QStringLiteral("货号"), QStringLiteral("条码"), QStringLiteral("商品名称"),
    QStringLiteral("规格"), QStringLiteral("型号"), QStringLiteral("品牌"), QStringLiteral("尺码"),
    QStringLiteral("颜色"), QStringLiteral("分组"), QStringLiteral("单位"), QStringLiteral("销售价"),
    QStringLiteral("成本价"), QStringLiteral("库存数量"), QStringLiteral("包装数量"),
    QStringLiteral("包装单位"), QStringLiteral("备注")};

QList<QStringList> MakeSheet(const std::vector<TGoodsRow>& ARows)
{
    QList<QStringList> sheet {Titles};
    for (const TGoodsRow& r : ARows) {
        QStringList row(Titles.size());
        row[0] = r.No;
        row[1] = r.BarCode;
        row[2] = r.Name;
        row[3] = r.Spec;
        row[9] = goodsrowsfloor::Unit();
        row[10] = QString::number(double(r.SalesPrice) / 100000, 'f', 2);
        row[11] = QString::number(double(r.CostPrice) / 100000, 'f', 2);
        row[12] = QString::number(r.Qty / 100000);
        sheet << row;
    }
    return sheet;
}

// The same rows as the program's goods rows, keys counted up from 1.
std::vector<TJxcGoods> MakeGoods(const std::vector<TGoodsRow>& ARows)
{
    std::vector<TJxcGoods> goods(ARows.size());
    for (size_t i = 0; i < ARows.size(); ++i) {
        const TGoodsRow& r = ARows[i];
        TJxcGoods& g = goods[i];
        g.GoodsID = int(i) + 1;
        g.GoodsNo = r.No;
        g.BarCode = r.BarCode;
        g.GoodsName = r.Name;
        g.GoodsSpec1 = r.Spec;
        g.GoodsUnit = goodsrowsfloor::Unit();
        g.SalesPrice = double(r.SalesPrice) / 100000;
        g.CostPrice = double(r.CostPrice) / 100000;
        g.StockQty = double(r.Qty) / 100000;
    }
    return goods;
}

// Runs AOurs and the floor on an empty goods table each, the order
// alternating from iteration to iteration; the time is AOurs', the floor's
// the counter "floor_ms", their ratio "x_floor".
void RunBesideFloor(
    benchmark::State& state, const std::vector<TGoodsRow>& ARows, const std::function<void()>& AOurs)
{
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
    double floorSeconds = 0;
    double ourSeconds = 0;
    try {
        TFirebirdRawClient raw;
        raw.Attach(file.params.Database);
        bool floorFirst = true;
        for (auto _ : state) {
            const auto emptyGoods = [&] {
                // The program refuses a delete without a condition.
                if (!db.DoExecNonQuery(QStringLiteral("delete from t_Jxc_Goods where GoodsID is not null"))
                    && db.LastExecutionFailed())
                    throw std::runtime_error("the goods table was not emptied");
                // The count reads every version, so the next insert meets no garbage.
                if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Jxc_Goods")) != 0)
                    throw std::runtime_error("the goods table did not empty");
            };
            double ours = 0;
            for (int pass = 0; pass < 2; ++pass) {
                emptyGoods();
                QElapsedTimer timer;
                if ((pass == 0) == floorFirst) {
                    timer.start();
                    goodsrowsfloor::RawInsert(raw, ARows);
                    floorSeconds += double(timer.nsecsElapsed()) / 1e9;
                } else {
                    timer.start();
                    AOurs();
                    ours = double(timer.nsecsElapsed()) / 1e9;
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
    state.SetItemsProcessed(state.iterations() * int64_t(ARows.size()));
    JxcGoodsListSlot() = previousCache;
}

} // namespace goodsimportbench_detail

static void BM_GoodsImport(benchmark::State& state)
{
    namespace d = goodsimportbench_detail;
    const std::vector<d::TGoodsRow> rows = goodsrowsfloor::MakeRows(int(state.range(0)));
    const QList<QStringList> sheet = d::MakeSheet(rows);
    d::RunBesideFloor(state, rows, [&] {
        TJxcImportGoodsResult result;
        QString error;
        if (!TJxcImportGoods::Run(sheet, result, {}, &error) || result.SuccessCount != int(rows.size()))
            throw std::runtime_error(QStringLiteral("the import did not store every row: %1 %2")
                                         .arg(error, result.Lines.mid(0, 3).join(QLatin1Char(' ')))
                                         .toStdString());
    });
}
// Two iterations (each order once) per repetition; the figures are medians
// of the repetitions.
BENCHMARK(BM_GoodsImport)
    ->Apply(benchsmoke::Sizes<1000, 10000, 100000, 300000>)
    ->Iterations(benchsmoke::Count(2))
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The program's entity insert (TJxcTable::InsertRow: the row's members bound
// by name, the insert text made and run, as every document line and goods
// row is stored) of the same rows in one transaction of its runner.
static void BM_EntityInsert(benchmark::State& state)
{
    namespace d = goodsimportbench_detail;
    const std::vector<d::TGoodsRow> rows = goodsrowsfloor::MakeRows(int(state.range(0)));
    const std::vector<TJxcGoods> goods = d::MakeGoods(rows);
    d::RunBesideFloor(state, rows, [&] {
        const bool stored = TAnyDBTransaction::Run(AnyDB(), [&] {
            for (const TJxcGoods& g : goods) {
                if (!TJxcTable::InsertRow(g, QStringLiteral("t_Jxc_Goods")))
                    return false;
            }
            return true;
        });
        if (!stored)
            throw std::runtime_error("the rows were not stored");
    });
}
BENCHMARK(BM_EntityInsert)
    ->Apply(benchsmoke::Sizes<10000, 100000>)
    ->Iterations(benchsmoke::Count(2))
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
