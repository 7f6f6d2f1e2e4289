// A batch stock-out of 1,000 open sales orders of 5 lines each, order by
// order with a commit each (TJxcSalesStockOutTrans_ForBatch, what the batch
// window runs: the order and its lines read, the goods locked in key order,
// the stock-out row, a ledger row, balance and delivered quantity per line,
// the order's quantity and state, the goods cache read again), on a shop
// file with forced writes on. Its floor runs in the same loop on a second
// file holding the same rows: the Firebird client's OO interface doing the
// same per-order work (the order row locked, its lines read, the goods rows
// locked and read, the same rows written, one commit), with prepared
// statements and keys counted in memory. The two alternate order by order;
// the time is the program's, the floor's is the counter "floor_ms", the
// ratio "x_floor". The CPU time of the calling thread (where the embedded
// engine runs the statements) is compared as "cpu_x_floor". Goals
// (README): at most 1.2x, the CPU part at most 2x.

#include "BenchShopFile.h"
#include "BenchSmoke.h"
#include "FirebirdRawClient.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcGoods.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include <cstring>
#include <ctime>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace batchstockoutbench_detail {

using namespace Firebird;

const int Orders = benchsmoke::Rows(1000);
constexpr int Lines = 5;
// Prefill numbers the goods 1 to Goods without gaps, and the order lines pick their goods from
// that range.
constexpr int Goods = 100;
// Quantities travel as whole numbers of 1/100000: a quantity of 2 is 200000 in a message. Sums and
// differences of them are therefore exact.
constexpr qint64 Scale = 100000; // the NUMERIC(x,5) columns

// Only the difference of two readings on the same thread means anything. Time spent waiting, as
// for the disk, does not count, which is why it is compared apart from the wall clock.
double ThreadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Goods, and Orders open orders of Lines lines of 2 each.
void Prefill(const fb::ConnectParams& AParams)
{
    // Run once on each of the two files, so that order, line and goods keys are the same in both
    // and order o means the same work for both sides.
    fb::Connection c;
    c.attach(AParams);
    fb::Transaction t(c);
    t.start();
    // The stock of 1,000,000 cannot run out: even if all lines of 1,000 orders took the same
    // goods, they would need 10,000.
    fb::Statement goods(t,
        QStringLiteral(
            "insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, StockQty) values (?, ?, '个', "
            "1000000)"));
    for (int g = 1; g <= Goods; ++g) {
        goods.setInt(0, g);
        goods.setString(1, QStringLiteral("螺丝M%1").arg(g));
        goods.execute();
    }
    // The literals follow from the lines: 5 lines of 2 make the quantity 10, and 5 times 19.8
    // makes the money 99. Changing Lines or the line's quantity means changing them too.
    fb::Statement sales(t,
        QStringLiteral(
            "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsQty, GoodsMoney, "
            "StockOutQty, StockOutState, CreationDateTime) values (?, 3, '张三商行', 10, 99, 0, 0, "
            "current_timestamp)"));
    fb::Statement detail(t,
        QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, GoodsName, "
                       "GoodsUnit, Qty, StockOutQty, Price, Money) values (?, ?, ?, ?, ?, '个', 2, 0, 9.9, "
                       "19.8)"));
    for (int o = 1; o <= Orders; ++o) {
        sales.setInt(0, o);
        sales.execute();
        for (int i = 1; i <= Lines; ++i) {
            // Steps of 13 keep the five goods of an order different. Order 1 gets 21, 34, 47, 60
            // and 73; order 10 gets 84, 97, 10, 23 and 36, so row order is not always key order.
            const int g = (o * 7 + i * 13) % Goods + 1;
            // Gives each order its own run of Lines keys: order 1 has 1 to 5, order 2 has 6 to 10.
            detail.setInt(0, (o - 1) * Lines + i);
            detail.setInt(1, o);
            detail.setInt(2, i);
            detail.setInt(3, g);
            detail.setString(4, QStringLiteral("螺丝M%1").arg(g));
            detail.execute();
        }
    }
    t.commit();
}

// One statement of the floor: its input message filled by offset.
struct TRawStatement {
    // Held by reference and used up to the destructor, so the client has to outlive the statement.
    TFirebirdRawClient& C;
    IStatement* S = nullptr;
    IMessageMetadata* In = nullptr;
    IMessageMetadata* Out = nullptr;
    std::vector<unsigned char> InBuf;
    std::vector<unsigned char> OutBuf;

    TRawStatement(TFirebirdRawClient& AC, ITransaction* AT, const char* ASql)
        : C(AC)
    {
        // Length 0 tells the engine that the text ends at its zero byte, and 3 is the SQL dialect.
        // The metadata is asked for along with the prepare, as both descriptions are read right
        // after it.
        S = C.att->prepare(&C.st, AT, 0, ASql, 3, IStatement::PREPARE_PREFETCH_METADATA);
        C.Check();
        In = S->getInputMetadata(&C.st);
        Out = S->getOutputMetadata(&C.st);
        C.Check();
        // Sized once from the engine's description and used again for every execution, so that the
        // floor allocates no message per row.
        InBuf.assign(In->getMessageLength(&C.st), 0);
        OutBuf.assign(Out->getMessageLength(&C.st), 0);
    }
    ~TRawStatement()
    {
        In->release();
        Out->release();
        // free() gives up the interface as well when it succeeds, so no release() follows it.
        S->free(&C.st);
    }
    void Int(unsigned AIndex, qint32 AValue) { Put(AIndex, &AValue, 4); }
    void Int64(unsigned AIndex, qint64 AValue) { Put(AIndex, &AValue, 8); }
    void Text(unsigned AIndex, const QByteArray& AUtf8)
    {
        // A VARCHAR lies in the message as a two-byte length followed by its bytes. The length
        // counts bytes, not characters, and the text has to fit the parameter's declared size,
        // since the copy goes straight into the buffer.
        const quint16 len = quint16(AUtf8.size());
        unsigned char* b = InBuf.data() + In->getOffset(&C.st, AIndex);
        std::memcpy(b, &len, 2);
        std::memcpy(b + 2, AUtf8.constData(), len);
        std::memset(InBuf.data() + In->getNullOffset(&C.st, AIndex), 0, 2);
    }
    // ASize must be the exact width of the parameter's type, 4 for INTEGER and 8 for BIGINT, as
    // nothing is converted here. The two-byte null indicator is set to 0, which means a value is
    // present.
    void Put(unsigned AIndex, const void* AValue, unsigned ASize)
    {
        std::memcpy(InBuf.data() + In->getOffset(&C.st, AIndex), AValue, ASize);
        std::memset(InBuf.data() + In->getNullOffset(&C.st, AIndex), 0, 2);
    }
    void Execute(ITransaction* AT)
    {
        S->execute(&C.st, AT, In, InBuf.data(), nullptr, nullptr);
        C.Check();
    }
    // Rows one by one into OutBuf.
    template <class F> void Each(ITransaction* AT, F ARow)
    {
        // Each row overwrites OutBuf, so ARow has to copy out what it wants to keep. The
        // parameters must be set before the call.
        IResultSet* rs = S->openCursor(&C.st, AT, In, InBuf.data(), Out, 0);
        C.Check();
        while (rs->fetchNext(&C.st, OutBuf.data()) == IStatus::RESULT_OK)
            ARow();
        // The loop ends on the last row and on an error alike; the status has to be looked at to
        // tell them apart.
        C.Check();
        rs->close(&C.st);
        C.Check();
    }
    // T must have the width of the column's type. The null indicator is not read, so this is for
    // columns that hold a value, as those selected here do after Prefill.
    template <class T> T Column(unsigned AIndex) const
    {
        T v {};
        std::memcpy(&v, OutBuf.data() + Out->getOffset(&C.st, AIndex), sizeof v);
        return v;
    }
    QByteArray TextColumn(unsigned AIndex) const
    {
        const unsigned char* b = OutBuf.data() + Out->getOffset(&C.st, AIndex);
        quint16 len = 0;
        std::memcpy(&len, b, 2);
        // Copies the bytes, so the result stays valid when the next row is fetched into OutBuf.
        return QByteArray(reinterpret_cast<const char*>(b + 2), len);
    }
};

// The floor's connection, statements and keys.
struct TFloor {
    // Declared before the statements and so destroyed after them: their destructors still use its
    // status.
    TFirebirdRawClient C;
    // Set only between Start and the commit. A successful commit also gives up the interface, so
    // the pointer is cleared and not released.
    ITransaction* T = nullptr;
    std::vector<unsigned char> Tpb;
    std::unique_ptr<TRawStatement> LockOrder, ReadLines, LockGoods, InsertOut, InsertLedger, UpdateGoods,
        UpdateLine, UpdateOrder;
    // Last keys given out. Counting from 0 in memory works because Prefill stores no stock-outs or
    // ledger rows and the floor is the only writer to its file.
    int OutID = 0;
    int ChangeID = 0;

    explicit TFloor(const QString& APath)
    {
        C.Attach(APath);
        // As the program's transactions: read committed, waiting for a row lock.
        IXpbBuilder* tpb = C.master->getUtilInterface()->getXpbBuilder(&C.st, IXpbBuilder::TPB, nullptr, 0);
        for (unsigned char tag : {isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version, isc_tpb_wait})
            tpb->insertTag(&C.st, tag);
        tpb->insertInt(&C.st, isc_tpb_lock_timeout, 5);
        // The bytes are copied out because the builder is disposed of next, while Start needs them
        // for every order.
        Tpb.assign(tpb->getBuffer(&C.st), tpb->getBuffer(&C.st) + tpb->getBufferLength(&C.st));
        tpb->dispose();
        // Preparing needs a transaction, but the statements outlive it: after the commit below
        // they run in whichever transaction Execute or Each is given.
        Start();
        LockOrder = Make("select SalesID from t_Jxc_Sales where SalesID=? with lock");
        ReadLines = Make("select DetailID, GoodsID, GoodsName, Qty, StockOutQty from t_Jxc_Sales_Detail "
                         "where SalesID=? order by RowNo");
        LockGoods = Make("select StockQty from t_Jxc_Goods where GoodsID=? with lock");
        InsertOut = Make("insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, FriendRef, OutTimes, "
                         "OutGoodsText, OutGoodsQty, CreationDateTime, BusinessDateTime) values (?, ?, 3, "
                         "'3/张三商行', 1, ?, ?, current_timestamp, current_timestamp)");
        InsertLedger
            = Make("insert into t_Jxc_Stock_Change (ChangeID, InID, OutID, TakeID, SalesID, "
                   "SalesDetailID, RowNo, GoodsID, GoodsName, GoodsUnit, StockChangeAction, Qty0, "
                   "OutQty, Qty1, CreationDateTime) values (?, 0, ?, 0, ?, ?, ?, ?, ?, '个', 2, ?, ?, "
                   "?, current_timestamp)");
        UpdateGoods = Make("update t_Jxc_Goods set StockQty=? where GoodsID=?");
        UpdateLine = Make("update t_Jxc_Sales_Detail set StockOutQty=? where DetailID=?");
        UpdateOrder = Make("update t_Jxc_Sales set StockOutQty=?, StockOutState=2, "
                           "StockOutDateTime=current_timestamp where SalesID=?");
        T->commit(&C.st);
        C.Check();
        T = nullptr;
    }
    std::unique_ptr<TRawStatement> Make(const char* ASql)
    {
        return std::make_unique<TRawStatement>(C, T, ASql);
    }
    void Start()
    {
        T = C.att->startTransaction(&C.st, unsigned(Tpb.size()), Tpb.data());
        C.Check();
    }

    // Reads and locks first, then writes, all in one transaction. It expects an order with nothing
    // delivered yet, as Prefill leaves them, because each line's open quantity is stored as its
    // delivered quantity.
    void StockOut(int ASalesID)
    {
        struct TLine {
            qint32 DetailID;
            qint32 GoodsID;
            QByteArray Name;
            qint64 Open;
        };
        Start();
        LockOrder->Int(0, ASalesID);
        // A row is locked when it is fetched, so the cursor has to be read through although its
        // value is not used.
        LockOrder->Each(T, [] {});
        std::vector<TLine> lines;
        ReadLines->Int(0, ASalesID);
        ReadLines->Each(T, [&] {
            lines.push_back({ReadLines->Column<qint32>(0), ReadLines->Column<qint32>(1),
                ReadLines->TextColumn(2), ReadLines->Column<qint64>(3) - ReadLines->Column<qint64>(4)});
        });
        // The map sorts the goods and holds each once. Order 10 has its lines on 84, 97, 10, 23
        // and 36 but locks 10, 23, 36, 84 and 97; transactions that all lock in key order cannot
        // deadlock on these rows.
        std::map<qint32, qint64> balances; // goods in key order
        for (const TLine& l : lines)
            balances[l.GoodsID] = 0;
        for (auto& goods : balances) {
            // A named reference: Clang 14 cannot capture a structured binding.
            qint64& balance = goods.second;
            LockGoods->Int(0, goods.first);
            LockGoods->Each(T, [&] { balance = LockGoods->Column<qint64>(0); });
        }
        ++OutID;
        qint64 total = 0;
        QByteArray text;
        for (const TLine& l : lines) {
            total += l.Open;
            if (!text.isEmpty())
                text += "，";
            // Turns the scaled quantity back into whole pieces: 200000 / 100000 is 2, so order 1
            // begins with "螺丝M21*2，螺丝M34*2".
            text += l.Name + '*' + QByteArray::number(l.Open / Scale);
        }
        InsertOut->Int(0, OutID);
        InsertOut->Int(1, ASalesID);
        InsertOut->Text(2, text);
        InsertOut->Int64(3, total);
        InsertOut->Execute(T);
        qint32 row = 0;
        for (const TLine& l : lines) {
            // A reference into the map: were two lines on the same goods, the second would start
            // from the balance the first one left.
            qint64& balance = balances[l.GoodsID];
            InsertLedger->Int(0, ++ChangeID);
            InsertLedger->Int(1, OutID);
            InsertLedger->Int(2, ASalesID);
            InsertLedger->Int(3, l.DetailID);
            InsertLedger->Int(4, ++row);
            InsertLedger->Int(5, l.GoodsID);
            InsertLedger->Text(6, l.Name);
            // Must be set before the subtraction below, since the ledger row holds the balance
            // before and after. With 1,000,000 in stock it goes from 100000000000 to 99999800000,
            // beyond what 32 bits hold.
            InsertLedger->Int64(7, balance);
            InsertLedger->Int64(8, l.Open);
            balance -= l.Open;
            InsertLedger->Int64(9, balance);
            InsertLedger->Execute(T);
            UpdateGoods->Int64(0, balance);
            UpdateGoods->Int(1, l.GoodsID);
            UpdateGoods->Execute(T);
            UpdateLine->Int64(0, l.Open);
            UpdateLine->Int(1, l.DetailID);
            UpdateLine->Execute(T);
        }
        UpdateOrder->Int64(0, total);
        UpdateOrder->Int(1, ASalesID);
        UpdateOrder->Execute(T);
        // One commit per order, as in the program, so both sides pay for the commit equally often;
        // it also lets go of the row locks.
        T->commit(&C.st);
        C.Check();
        T = nullptr;
    }
};

} // namespace batchstockoutbench_detail

static void BM_BatchStockOut1000(benchmark::State& state)
{
    namespace d = batchstockoutbench_detail;
    for (auto _ : state) {
        state.PauseTiming();
        // New files for each iteration, because a run uses up its open orders.
        TBenchShopFile ours(true);
        TBenchShopFile floorFile(true);
        if (!ours.ok || !floorFile.ok) {
            state.SkipWithError("no database");
            return;
        }
        double ourSeconds = 0;
        double floorSeconds = 0;
        double ourCpu = 0;
        double floorCpu = 0;
        try {
            d::Prefill(ours.params);
            d::Prefill(floorFile.params);
            // Attaching and preparing happen here, before any clock starts, so the floor's time
            // holds only the work per order.
            d::TFloor floor(floorFile.params.Database);
            TBenchAnyDB any(ours.params.Database);
            if (!any.ok)
                throw std::runtime_error("not connected");
            TJxcGoodsList cache(true);
            // The program's code finds the goods cache through this slot, so the benchmark's own
            // list is put there for the run and the former one kept to be put back.
            TJxcGoodsList* previousCache = std::exchange(JxcGoodsListSlot(), &cache);
            cache.LoadFromDB_All();
            QString error;
            for (int o = 1; o <= d::Orders && error.isEmpty(); ++o) {
                for (int pass = 0; pass < 2; ++pass) {
                    const double cpu = d::ThreadCpuSeconds();
                    QElapsedTimer timer;
                    timer.start();
                    // Odd orders run the program first, even ones the floor: for o = 1 pass 0 is
                    // the program's, for o = 2 the floor's. Neither side gains from always going
                    // second.
                    if ((pass == 0) == (o % 2 == 0)) {
                        floor.StockOut(o);
                        floorSeconds += double(timer.nsecsElapsed()) / 1e9;
                        floorCpu += d::ThreadCpuSeconds() - cpu;
                    } else {
                        TJxcSalesStockOutTrans_ForBatch run;
                        run.FSalesID = o;
                        // The message is kept and thrown only after the former cache is back in
                        // its slot; a non-empty one also ends the loop over the orders.
                        if (!run.SaveData())
                            error = run.FError;
                        ourSeconds += double(timer.nsecsElapsed()) / 1e9;
                        ourCpu += d::ThreadCpuSeconds() - cpu;
                    }
                }
            }
            JxcGoodsListSlot() = previousCache;
            if (!error.isEmpty())
                throw std::runtime_error(error.toStdString());
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        // Only the program's share is reported as the time; the floor's, run in the same loop,
        // goes to the counters.
        state.SetIterationTime(ourSeconds);
        state.counters["floor_ms"] = floorSeconds * 1000;
        state.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
        state.counters["cpu_x_floor"] = floorCpu > 0 ? ourCpu / floorCpu : 0;
        state.ResumeTiming();
    }
}
// One iteration per repetition, since each already covers all orders and needs two freshly filled
// files; the spread shows between repetitions.
BENCHMARK(BM_BatchStockOut1000)
    ->Iterations(1)
    ->Repetitions(benchsmoke::Count(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
