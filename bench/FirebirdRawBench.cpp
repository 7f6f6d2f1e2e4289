// The floor of the database benchmarks: the Firebird client's own OO
// interface with no project code in the timed part. The same 10,000 rows as
// AnyDBBench.cpp and FirebirdBench.cpp (INTEGER, VARCHAR(100) Chinese,
// INTEGER, NUMERIC(18,4)), forced writes off; one prepared statement whose
// input message is filled byte by byte, and a cursor whose rows are read
// from the output message (the text decoded from UTF-8, as any caller
// needs it).

#include "FirebirdRawClient.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace firebirdrawbench_detail {

constexpr int Rows = 10000;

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
    // Where each of the 4 columns and its null flag sit in the message.
    void Offsets(IMessageMetadata* AMeta, unsigned* AOffsets, unsigned* ANulls)
    {
        for (unsigned i = 0; i < 4; ++i) {
            AOffsets[i] = AMeta->getOffset(&st, i);
            ANulls[i] = AMeta->getNullOffset(&st, i);
        }
        Check();
    }
    void Recreate()
    {
        Exec(
            "recreate table bulk (id integer not null, name varchar(100), qty integer, price numeric(18,4))");
    }

    void Fill()
    {
        ITransaction* t = att->startTransaction(&st, 0, nullptr);
        Check();
        IStatement* s
            = att->prepare(&st, t, 0, "insert into bulk (id, name, qty, price) values (?, ?, ?, ?)", 3, 0);
        Check();
        IMessageMetadata* in = s->getInputMetadata(&st);
        Check();
        std::vector<unsigned char> buf(in->getMessageLength(&st));
        unsigned off[4];
        unsigned nul[4];
        Offsets(in, off, nul);
        for (int i = 0; i < Rows; ++i) {
            unsigned char* b = buf.data();
            const qint32 id = i;
            std::memcpy(b + off[0], &id, 4);
            const QByteArray name = QStringLiteral("收件人张三北京市朝阳区建国路%1号").arg(i).toUtf8();
            const quint16 len = quint16(name.size());
            std::memcpy(b + off[1], &len, 2);
            std::memcpy(b + off[1] + 2, name.constData(), len);
            const qint32 qty = i % 97;
            std::memcpy(b + off[2], &qty, 4);
            const qint64 price = qint64(i) * 12345 + 6789;
            std::memcpy(b + off[3], &price, 8);
            for (unsigned n : nul)
                std::memset(b + n, 0, 2);
            s->execute(&st, t, in, b, nullptr, nullptr);
            Check();
        }
        in->release();
        s->free(&st);
        Check();
        t->commit(&st);
        Check();
    }

    int Select()
    {
        ITransaction* t = nullptr;
        IMessageMetadata* out = nullptr;
        IStatement* s = PrepareSelect("select id, name, qty, price from bulk", t, out);
        std::vector<unsigned char> buf(out->getMessageLength(&st));
        unsigned off[4];
        unsigned nul[4];
        Offsets(out, off, nul);
        IResultSet* rs = s->openCursor(&st, t, nullptr, nullptr, out, 0);
        Check();
        int rows = 0;
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            const unsigned char* b = buf.data();
            qint32 id = 0;
            qint32 qty = 0;
            qint64 price = 0;
            quint16 len = 0;
            std::memcpy(&id, b + off[0], 4);
            std::memcpy(&len, b + off[1], 2);
            QString name = QString::fromUtf8(reinterpret_cast<const char*>(b + off[1] + 2), len);
            std::memcpy(&qty, b + off[2], 4);
            std::memcpy(&price, b + off[3], 8);
            for (unsigned n : nul)
                benchmark::DoNotOptimize(*reinterpret_cast<const qint16*>(b + n));
            benchmark::DoNotOptimize(id);
            benchmark::DoNotOptimize(name);
            benchmark::DoNotOptimize(qty);
            benchmark::DoNotOptimize(price);
            ++rows;
        }
        CloseSelect(rs, out, s, t);
        return rows;
    }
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
