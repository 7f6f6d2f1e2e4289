// The database object on an embedded database: 10,000 rows of (INTEGER,
// VARCHAR(100) Chinese, INTEGER, NUMERIC(18,4)) inserted in one transaction
// with DoInsert, and selected back into a dataset with DoSelect_DataSet.
// Floor: the Firebird client's OO interface alone (FirebirdRawBench.cpp),
// forced writes off in both; goals as ratios and figures in bench/README.md.
// BM_AnyDBInsert10k runs the rows through a TAnyDBPreparedInsert (prepared
// once, values bound by position); BM_AnyDBInsert10k_ByName builds the
// parameters by name and calls DoInsert for every row.

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/DataSet.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace anydbbench_detail {

constexpr int Rows = 10000;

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

    bool fillPrepared()
    {
        db.BeginTrans();
        bool stored = true;
        {
            TAnyDBPreparedInsert insert(db, QStringLiteral("bulk"),
                {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("qty"),
                    QStringLiteral("price")});
            for (int i = 0; i < Rows && stored; ++i) {
                insert.SetValue(0, i);
                insert.SetValue(1, QStringLiteral("收件人张三北京市朝阳区建国路%1号").arg(i));
                insert.SetValue(2, i % 97);
                insert.SetValue(3, QVariant::fromValue(TBcd(qint64(i) * 12345 + 6789, 4)));
                stored = insert.Execute();
            }
        }
        db.EndTrans(stored);
        return stored;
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

void RunInsert(benchmark::State& state, bool APrepared)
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
        if (!made || !(APrepared ? b.fillPrepared() : b.fill())) {
            state.SkipWithError(b.db.LastExceptionMessage.toUtf8().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_AnyDBInsert10k(benchmark::State& state)
{
    RunInsert(state, true);
}
BENCHMARK(BM_AnyDBInsert10k)->Unit(benchmark::kMillisecond);

void BM_AnyDBInsert10k_ByName(benchmark::State& state)
{
    RunInsert(state, false);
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

} // namespace anydbbench_detail
