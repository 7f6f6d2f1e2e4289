// The database layer on an embedded database: 10,000 rows of (INTEGER,
// VARCHAR(100) Chinese, INTEGER, NUMERIC(18,4)) inserted in one transaction
// with one prepared statement, and selected back with every value read.
// Floor: the client's OO interface alone (FirebirdRawBench.cpp); figures in
// bench/README.md. With forced writes on (the program's own database) the
// commit waits for the disk, which measures the disk.

#include "BenchSmoke.h"
#include "data/Bcd.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace firebirdbench_detail {

// One row count serves the fill, the select's check and the items-per-iteration figure, so the
// three can't drift apart.
const int Rows = benchsmoke::Rows(10000);

// A throwaway database in a temporary directory. The member order matters: conn is declared after
// dir, so it is destroyed first, and the connection is gone before the directory and its file are
// removed.
struct BenchDb {
    QTemporaryDir dir;
    fb::Connection conn;

    explicit BenchDb(bool forcedWrites)
    {
        fb::PrepareEnvironment();
        fb::ConnectParams p;
        p.Database = dir.filePath(QStringLiteral("bench.fdb"));
        fb::CreateOptions o;
        o.ForcedWrites = forcedWrites;
        conn.create(p, o);
    }

    // Runs one statement in a transaction of its own. The commit makes a newly created table
    // available to the separate transaction that fill() starts next.
    void exec(const QString& sql)
    {
        fb::Transaction t(conn);
        t.start();
        fb::Statement(t, sql).execute();
        t.commit();
    }

    // Drops the table if it exists and creates it empty, so repeated fills neither pile up rows
    // nor depend on an earlier round.
    void recreate(const QString& table)
    {
        exec(QStringLiteral("recreate table %1 (id integer not null, name varchar(100), qty integer, "
                            "price numeric(18,4))")
                 .arg(table));
    }

    void fill(const QString& table)
    {
        fb::Transaction t(conn);
        t.start();
        fb::Statement s(
            t, QStringLiteral("insert into %1 (id, name, qty, price) values (?, ?, ?, ?)").arg(table));
        for (int i = 0; i < Rows; ++i) {
            s.setInt(0, i);
            s.setString(1, QStringLiteral("收件人张三北京市朝阳区建国路%1号").arg(i));
            s.setInt(2, i % 97);
            // An unscaled integer with four decimals, matching numeric(18,4): row 1 gives 12345 +
            // 6789 = 19134, which is 1.9134.
            s.setBcd(3, TBcd(qint64(i) * 12345 + 6789, 4));
            s.execute();
        }
        // The commit is part of the timed insert, which is why forced writes affect the result.
        t.commit();
    }
};

void BM_FirebirdInsert10k(benchmark::State& state)
{
    try {
        BenchDb db(state.range(0) != 0);
        for (auto _ : state) {
            // The clock stands while the table is recreated, so only preparing, inserting and
            // committing count.
            state.PauseTiming();
            db.recreate(QStringLiteral("bulk"));
            state.ResumeTiming();
            db.fill(QStringLiteral("bulk"));
        }
        state.SetItemsProcessed(state.iterations() * Rows);
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_FirebirdInsert10k)->ArgName("forced_writes")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FirebirdSelect10k(benchmark::State& state)
{
    try {
        BenchDb db(false);
        db.recreate(QStringLiteral("bulk"));
        db.fill(QStringLiteral("bulk"));
        for (auto _ : state) {
            // Each round starts its own transaction and prepares the select again, so both are in
            // the measured time.
            fb::Transaction t(db.conn);
            t.start();
            fb::Statement s(t, QStringLiteral("select id, name, qty, price from bulk"));
            s.open();
            int rows = 0;
            while (s.fetch()) {
                for (int c = 0; c < 4; ++c)
                    benchmark::DoNotOptimize(s.value(c));
                ++rows;
            }
            t.commit();
            // A short read would otherwise pass as a fast one.
            if (rows != Rows) {
                state.SkipWithError("wrong row count");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * Rows);
    } catch (const fb::Error& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_FirebirdSelect10k)->Unit(benchmark::kMillisecond);

} // namespace firebirdbench_detail
