// The floor of the database benchmarks: the Firebird client's own OO
// interface with no project code in the timed part. The same 10,000 rows as
// AnyDBBench.cpp and FirebirdBench.cpp (INTEGER, VARCHAR(100) Chinese,
// INTEGER, NUMERIC(18,4)), forced writes off; one prepared statement whose
// input message is filled byte by byte, and a cursor whose rows are read
// from the output message (the text decoded from UTF-8, as any caller
// needs it).

#include "BenchSmoke.h"
#include "BulkRowsFloor.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace firebirdrawbench_detail {

const int Rows = benchsmoke::Rows(10000);

using namespace Firebird;

struct Raw : TFirebirdRawClient {
    QTemporaryDir dir;

    Raw()
    {
        IXpbBuilder* dpb = NewDpb();
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_force_write, 0);
        const QByteArray path = dir.filePath(QStringLiteral("raw.fdb")).toUtf8();
        att = provider->createDatabase(&st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        dpb->dispose();
        Check();
    }
    void Exec(const char* sql)
    {
        ITransaction* t = att->startTransaction(&st, 0, nullptr);
        Check();
        att->execute(&st, t, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
        Check();
        t->commit(&st);
        Check();
    }
    void Recreate()
    {
        Exec(
            "recreate table bulk (id integer not null, name varchar(100), qty integer, price numeric(18,4))");
    }

    void Fill() { bulkrowsfloor::Fill(*this, Rows); }
    int Select() { return bulkrowsfloor::Select(*this); }
};

void BM_FirebirdRawInsert10k(benchmark::State& state)
{
    try {
        Raw db;
        for (auto _ : state) {
            state.PauseTiming();
            db.Recreate();
            state.ResumeTiming();
            db.Fill();
        }
        state.SetItemsProcessed(state.iterations() * Rows);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_FirebirdRawInsert10k)->Unit(benchmark::kMillisecond);

void BM_FirebirdRawSelect10k(benchmark::State& state)
{
    try {
        Raw db;
        db.Recreate();
        db.Fill();
        for (auto _ : state) {
            if (db.Select() != Rows) {
                state.SkipWithError("wrong row count");
                break;
            }
        }
        state.SetItemsProcessed(state.iterations() * Rows);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}
BENCHMARK(BM_FirebirdRawSelect10k)->Unit(benchmark::kMillisecond);

} // namespace firebirdrawbench_detail
