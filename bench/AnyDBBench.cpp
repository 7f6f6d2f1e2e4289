// The database object on an embedded database: 10,000 rows of (INTEGER,
// VARCHAR(100) Chinese, INTEGER, NUMERIC(18,4)) inserted in one transaction
// with DoInsert, and selected back into a dataset with DoSelect_DataSet.
// Floor: the Firebird client's OO interface alone (FirebirdRawBench.cpp),
// forced writes off in both; goals as ratios and figures in bench/README.md.
// BM_AnyDBInsert10k_ByName builds the parameters by name and calls DoInsert
// for every row (the program's entity inserts: GoodsImportBench.cpp).
// BM_AnyDBSelect runs the select into a dataset and the floor's select of the
// same rows in turn in one loop, at 10,000 and 100,000 rows.

#include "BenchSmoke.h"
#include "BulkRowsFloor.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/DataSet.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

namespace anydbbench_detail {

const int Rows = benchsmoke::Rows(10000);

struct BenchDb {
    QTemporaryDir dir;
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    bool ok = false;

    BenchDb()
    {
        fb::PrepareEnvironment();
        const QString path = dir.filePath(QStringLiteral("bench.fdb"));
        try {
            fb::ConnectParams p;
            p.Database = path;
            fb::CreateOptions o;
            o.ForcedWrites = false;
            fb::Connection c;
            c.create(p, o);
        } catch (const fb::Error&) {
            return;
        }
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(path);
        ok = db.OpenConnection(false);
    }

    bool recreate()
    {
        return db.DoExecNonQuery(
                   QStringLiteral("recreate table bulk (id integer not null, name varchar(100), "
                                  "qty integer, price numeric(18,4))"))
            || db.LastExceptionMessage.isEmpty();
    }

    bool fill()
    {
        db.BeginTrans();
        bool stored = true;
        for (int i = 0; i < Rows && stored; ++i) {
            db.AddInParam(QStringLiteral("id"), i);
            db.AddInParam(QStringLiteral("name"), QStringLiteral("收件人张三北京市朝阳区建国路%1号").arg(i));
            db.AddInParam(QStringLiteral("qty"), i % 97);
            db.AddInParam(QStringLiteral("price"), QVariant::fromValue(TBcd(qint64(i) * 12345 + 6789, 4)));
            stored = db.DoInsert(QStringLiteral("bulk"));
        }
        db.EndTrans(stored);
        return stored;
    }
};

void RunInsert(benchmark::State& state)
{
    BenchDb b;
    if (!b.ok) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool made = b.recreate();
        state.ResumeTiming();
        if (!made || !b.fill()) {
            state.SkipWithError(b.db.LastExceptionMessage.toUtf8().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_AnyDBInsert10k_ByName(benchmark::State& state)
{
    RunInsert(state);
}
BENCHMARK(BM_AnyDBInsert10k_ByName)->Unit(benchmark::kMillisecond);

void BM_AnyDBSelect10k(benchmark::State& state)
{
    BenchDb b;
    if (!b.ok || !b.recreate() || !b.fill()) {
        state.SkipWithError("no database");
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<TDataSet> ds
            = b.db.DoSelect_DataSet(QStringLiteral("select id, name, qty, price from bulk"));
        if (ds->RecordCount() != Rows) {
            state.SkipWithError("wrong row count");
            break;
        }
        benchmark::DoNotOptimize(ds.get());
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_AnyDBSelect10k)->Unit(benchmark::kMillisecond);

// The select into a dataset beside the floor reading the same rows, the
// order alternating; the time is the dataset's, the floor's "floor_ms",
// the ratio "x_floor".
void BM_AnyDBSelect(benchmark::State& state)
{
    BenchDb b;
    const int rows = int(state.range(0));
    try {
        TFirebirdRawClient raw;
        if (!b.ok || !b.recreate())
            throw std::runtime_error("no database");
        raw.Attach(b.dir.filePath(QStringLiteral("bench.fdb")));
        bulkrowsfloor::Fill(raw, rows);
        double floorSeconds = 0;
        double ourSeconds = 0;
        bool floorFirst = true;
        for (auto _ : state) {
            double ours = 0;
            for (int pass = 0; pass < 2; ++pass) {
                QElapsedTimer timer;
                timer.start();
                if ((pass == 0) == floorFirst) {
                    if (bulkrowsfloor::Select(raw) != rows)
                        throw std::runtime_error("wrong row count");
                    floorSeconds += double(timer.nsecsElapsed()) / 1e9;
                } else {
                    std::unique_ptr<TDataSet> ds
                        = b.db.DoSelect_DataSet(QStringLiteral("select id, name, qty, price from bulk"));
                    if (ds->RecordCount() != rows)
                        throw std::runtime_error("wrong row count");
                    ours = double(timer.nsecsElapsed()) / 1e9;
                    // Dropped with the clock stopped: the floor keeps nothing to drop.
                }
            }
            floorFirst = !floorFirst;
            ourSeconds += ours;
            state.SetIterationTime(ours);
        }
        state.counters["floor_ms"] = floorSeconds / double(state.iterations()) * 1000;
        state.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
        state.SetItemsProcessed(state.iterations() * rows);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_AnyDBSelect)
    ->Apply(benchsmoke::Sizes<10000, 100000>)
    ->Iterations(benchsmoke::Count(10))
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace anydbbench_detail
