// Saving a sales document of 5 lines that ships at once: the order row and
// its lines, the stock-out row, 5 ledger rows, 5 goods balances, 5 delivered
// quantities and the order's delivered quantity, in one transaction on the
// shop's database file with forced writes on (the program's own setting).
// BM_SalesDocumentWithStock goes through the program's layers: keys taken
// inside the insert, goods rows locked and read, the sequence run by the
// retrying transaction. BM_SalesDocumentFloor writes the same rows with the
// client API alone (fixed keys, prepared statements, one commit): the
// database's own floor. Goal: within 1.3x of the floor in an optimised
// build (PP_BUILD_TYPE=Release); on the reference machine both are a few
// milliseconds, most of it the commit's wait for the disk. Measured with
// the key indexes and the statements kept across transactions (Release,
// shared machine): forced writes on 5.1 ms against a floor of 5.8-7.5 ms
// on a new file, 6.5 ms against 5.6 ms after 5,000 documents; off 1.3 ms
// against 0.8 ms (1.4 ms after 5,000). Before them: 10-18 ms on a new file,
// growing with every document (48-62 ms after some hundred).

#include "BenchSmoke.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DbSchema.h"
#include "data/TableEntities.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/JxcTable.h"

#include "BenchShopFile.h"

#include <benchmark/benchmark.h>

namespace stockmovebench_detail {

// Sets the lines per document and the number of goods rows. The SQL literals 10 and 99 and the
// five-part goods text assume 5 lines of 2 pieces at 9.9 (5 * 2 = 10, 10 * 9.9 = 99), so they have
// to change together with it.
constexpr int Lines = 5;

struct ShopFile : TBenchShopFile {
    // Stays 0 until Prefill has committed. The floor starts its own keys above this number.
    int Documents = 0; // stored before the measurement

    // Callers test ok before using the file: when the base could not set it up, the constructor
    // returns with no goods and no documents in it.
    explicit ShopFile(bool AForcedWrites, int ADocuments = 0)
        : TBenchShopFile(AForcedWrites)
    {
        if (!ok)
            return;
        fb::Connection c;
        c.attach(params);
        fb::Transaction t(c);
        t.start();
        // Goods 1 to 5 start at 1,000,000 each and a document takes 2 of each, enough for 500,000
        // documents. Prefill issues no update of t_Jxc_Goods, so the balance at the start of a
        // measurement is the same for 0 and for 5,000 stored documents; the floor's balance
        // variable relies on that.
        for (int g = 1; g <= Lines; ++g)
            fb::Statement(t,
                QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, StockQty) "
                               "values (%1, '螺丝M%1', '个', 1000000)")
                    .arg(g))
                .execute();
        // The goods are committed first because Prefill opens a transaction of its own on the same
        // connection.
        t.commit();
        Prefill(c, ADocuments);
    }

    // ADocuments shipped documents (keys 1..n) written in one transaction,
    // so the measurement runs on a file of a shop that has worked a while.
    void Prefill(fb::Connection& AConnection, int ADocuments)
    {
        if (ADocuments <= 0)
            return;
        // One transaction for the whole fill means one commit, not 5,000, which matters with
        // forced writes on. The benchmarks build the file before their loops, so none of this is
        // timed.
        fb::Transaction t(AConnection);
        t.start();
        const TDateTime now = dtv::Now();
        // The four statements are set up once and executed again for each document or line.
        // Parameters are numbered from 0 by their question marks, not by column: here 0 is SalesID
        // and 1 is CreationDateTime, as the columns between them are literals.
        fb::Statement sales(t,
            QStringLiteral(
                "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsQty, GoodsMoney, "
                "StockOutQty, StockOutState, CreationDateTime) values (?, 3, '张三商行', 10, 99, 10, 2, ?)"));
        fb::Statement detail(t,
            QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, GoodsName, "
                           "Qty, StockOutQty, Price, Money) values (?, ?, ?, ?, '螺丝', 2, 2, 9.9, 19.8)"));
        fb::Statement out(t,
            QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, OutTimes, OutGoodsQty, "
                           "CreationDateTime, BusinessDateTime) values (?, ?, 3, 1, 10, ?, ?)"));
        // InID and TakeID are literal zeros, so the marks are 0 ChangeID, 1 OutID, 2 SalesID, 3
        // SalesDetailID, 4 RowNo, 5 GoodsID and 6 CreationDateTime.
        fb::Statement ledger(t,
            QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, InID, OutID, TakeID, SalesID, "
                           "SalesDetailID, RowNo, GoodsID, StockChangeAction, Qty0, OutQty, Qty1, "
                           "CreationDateTime) values (?, 0, ?, 0, ?, ?, ?, ?, 2, 0, 2, 0, ?)"));
        for (int doc = 1; doc <= ADocuments; ++doc) {
            sales.setInt(0, doc);
            sales.setDateTime(1, now);
            sales.execute();
            // Each order has one stock-out row, so the document number serves as both keys.
            out.setInt(0, doc);
            out.setInt(1, doc);
            out.setDateTime(2, now);
            out.setDateTime(3, now);
            out.execute();
            for (int i = 1; i <= Lines; ++i) {
                // Gapless keys shared by the detail row and its ledger row: document 1 gets 1 to
                // 5, document 2 gets 6 to 10, document 5,000 ends at 25,000. The highest key is
                // therefore ADocuments * Lines, from which the floor counts on.
                const int key = (doc - 1) * Lines + i;
                detail.setInt(0, key);
                detail.setInt(1, doc);
                detail.setInt(2, i);
                detail.setInt(3, i);
                detail.execute();
                ledger.setInt(0, key);
                ledger.setInt(1, doc);
                ledger.setInt(2, doc);
                ledger.setInt(3, key);
                ledger.setInt(4, i);
                ledger.setInt(5, i);
                ledger.setDateTime(6, now);
                ledger.execute();
            }
        }
        t.commit();
        // Set after the commit, so the count never names documents that were not stored.
        Documents = ADocuments;
    }
};

// The order and its lines as the document dialog would insert them.
bool InsertOrder(TJxcTransContext& ACtx, int& ASalesID, QList<TJxcStockMoveLine>& ALines)
{
    TAnyDB& db = ACtx.DB;
    TEntity_Jxc_Sales sales;
    TJxcTable::Stamp(sales);
    sales.FriendID = 3;
    sales.FriendName = QStringLiteral("张三商行");
    sales.GoodsQty = Lines * 2;
    sales.GoodsMoney = Lines * 2 * 9.9;
    sales.GoodsText = QStringLiteral("螺丝M1*2，螺丝M2*2，螺丝M3*2，螺丝M4*2，螺丝M5*2");
    // The same db object carries each statement in turn, so the text and parameters of the one
    // before are cleared first.
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(TRttiInstance(sales), QStringLiteral("all"));
    // The order goes in before its lines because its key is known only once the insert returns,
    // and each line stores it as SalesID.
    const TJxcKeySource& key = TJxcKeySources::SalesID;
    ASalesID = TAnyDBKeys::DoInsert_ReturnNewNextID(
        db, QLatin1String(key.Table), QLatin1String(key.KeyField), QLatin1String(key.OtherTables));
    if (ASalesID <= 0)
        return ACtx.Fail(QStringLiteral("TJxcSales.DB_Insert"));
    ALines.clear();
    for (int i = 1; i <= Lines; ++i) {
        TEntity_Jxc_SalesDetail line;
        line.SalesID = ASalesID;
        line.RowNo = i;
        line.GoodsID = i;
        line.GoodsName = QStringLiteral("螺丝M%1").arg(i);
        line.GoodsUnit = QStringLiteral("个");
        line.QtyStr = QStringLiteral("2");
        line.Qty = 2;
        line.Price = 9.9;
        line.Money = 19.8;
        db.ClearSqlTextAndParams();
        db.AddInParams_FromEntify(TRttiInstance(line), QStringLiteral("all"));
        const TJxcKeySource& detailKey = TJxcKeySources::SalesDetailID;
        line.DetailID = TAnyDBKeys::DoInsert_ReturnNewNextID(db, QLatin1String(detailKey.Table),
            QLatin1String(detailKey.KeyField), QLatin1String(detailKey.OtherTables));
        if (line.DetailID <= 0)
            return ACtx.Fail(QStringLiteral("TJxcSalesDetail.DB_Insert"));
        // The stock-out gets the keys just taken, so it can address the stored lines without
        // looking them up.
        TJxcStockMoveLine m;
        m.Line.DetailID = line.DetailID;
        m.Line.DocID = ASalesID;
        m.Line.RowNo = i;
        m.Line.GoodsID = i;
        m.Line.GoodsName = line.GoodsName;
        m.Line.GoodsUnit = line.GoodsUnit;
        // Equal to the ordered Qty, so the whole line ships with this one document.
        m.ThisQty = 2;
        ALines << m;
    }
    return true;
}

// The order's delivered quantity and state from its stored lines.
bool UpdateOrder(TJxcTransContext& ACtx, int ASalesID)
{
    TAnyDB& db = ACtx.DB;
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral(
        "update t_Jxc_Sales set StockOutQty=(select sum(StockOutQty) from "
        "t_Jxc_Sales_Detail where SalesID=:SalesID), StockOutState=2 where SalesID=:SalesID2"));
    // The statement names the order twice, under two parameter names, and each name gets its own
    // value.
    db.AddWhereParam(QStringLiteral("SalesID"), ASalesID);
    db.AddWhereParam(QStringLiteral("SalesID2"), ASalesID);
    return db.DoExecNonQuery(QString()) || ACtx.Fail(QStringLiteral("TJxcSalesDB.Update_StockOutQty"));
}

// Args: forced writes on and off, with 0 and 5,000 documents stored before
// the measurement (none only in the smoke run).
void ModesAndSizes(benchmark::internal::Benchmark* ABench)
{
    for (const int stored : {0, 5000}) {
        if (stored > 0 && benchsmoke::IsSmokeRun())
            break;
        ABench->Args({1, stored});
        ABench->Args({0, stored});
    }
}

} // namespace stockmovebench_detail

static void BM_SalesDocumentWithStock(benchmark::State& state)
{
    namespace d = stockmovebench_detail;
    // The library may call this function several times while it looks for an iteration count, and
    // each call builds and fills a new file. Declared before the connection, the file is also
    // destroyed after it.
    d::ShopFile file(state.range(0) != 0, int(state.range(1)));
    if (!file.ok) {
        state.SkipWithError("database not created");
        return;
    }
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(file.params.Database);
    if (!db.OpenConnection(false)) {
        state.SkipWithError("not connected");
        return;
    }
    // The global pointer is set to a local object here, so the previous one has to be put back
    // before the function returns.
    TAnyDB_Firedac_Firebird* previous = SetAnyDB(&db);
    for (auto _ : state) {
        QString error;
        const bool ok = TJxcTransaction::Run(
            db,
            [](TJxcTransContext& ctx) {
                // Key and request live inside the callback, so an attempt that is run again starts
                // with an empty request and takes new keys.
                int salesID = 0;
                TJxcStockMoveRequest request;
                if (!d::InsertOrder(ctx, salesID, request.Lines))
                    return false;
                request.DocID = salesID;
                request.FriendID = 3;
                request.FriendRef = QStringLiteral("3/张三商行");
                TJxcStockOut out;
                // The order of the two calls matters: UpdateOrder sums what the stock-out wrote to
                // the lines. When the first fails, the second is skipped and the callback returns
                // false.
                return TJxcStockMove::SalesStockOutSteps(ctx, request, out) && d::UpdateOrder(ctx, salesID);
            },
            &error);
        // Leaves the loop with break, not return, so that SetAnyDB below still runs.
        if (!ok) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    SetAnyDB(previous);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SalesDocumentWithStock)
    ->Apply(stockmovebench_detail::ModesAndSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchsmoke::Seconds(3.0));

static void BM_SalesDocumentFloor(benchmark::State& state)
{
    namespace d = stockmovebench_detail;
    d::ShopFile file(state.range(0) != 0, int(state.range(1)));
    if (!file.ok) {
        state.SkipWithError("database not created");
        return;
    }
    fb::Connection c;
    c.attach(file.params);
    int salesID = file.Documents, detailID = file.Documents * d::Lines, outID = file.Documents,
        changeID = file.Documents * d::Lines;
    // One number stands for all five goods, as each of them loses 2 per document.
    double balance = 1000000;
    for (auto _ : state) {
        ++salesID;
        ++outID;
        balance -= 2;
        // Transaction, statements and commit all lie inside the loop, so their cost is part of the
        // measured time.
        fb::Transaction t(c);
        t.start();
        const TDateTime now = dtv::Now();
        fb::Statement sales(t,
            QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsText, "
                           "GoodsQty, GoodsMoney, CreationDateTime, CreatorEmployeeID) values "
                           "(?, 3, ?, ?, ?, ?, ?, 1)"));
        sales.setInt(0, salesID);
        sales.setString(1, QStringLiteral("张三商行"));
        sales.setString(2, QStringLiteral("螺丝M1*2，螺丝M2*2，螺丝M3*2，螺丝M4*2，螺丝M5*2"));
        sales.setDouble(3, d::Lines * 2);
        sales.setDouble(4, d::Lines * 2 * 9.9);
        sales.setDateTime(5, now);
        sales.execute();
        fb::Statement detail(t,
            QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, "
                           "GoodsName, GoodsUnit, QtyStr, Qty, Price, Money) values "
                           "(?, ?, ?, ?, ?, '个', '2', 2, 9.9, 19.8)"));
        // Kept before the loop raises detailID, so the ledger and delivered rows can find line i
        // again as firstDetail + i - 1.
        const int firstDetail = detailID + 1;
        for (int i = 1; i <= d::Lines; ++i) {
            detail.setInt(0, ++detailID);
            detail.setInt(1, salesID);
            detail.setInt(2, i);
            detail.setInt(3, i);
            detail.setString(4, QStringLiteral("螺丝M%1").arg(i));
            detail.execute();
        }
        fb::Statement out(t,
            QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, FriendRef, OutTimes, "
                           "OutGoodsText, OutGoodsQty, CreationDateTime, BusinessDateTime) values "
                           "(?, ?, 3, ?, 1, ?, 10, ?, ?)"));
        out.setInt(0, outID);
        out.setInt(1, salesID);
        out.setString(2, QStringLiteral("3/张三商行"));
        out.setString(3, QStringLiteral("螺丝M1*2，螺丝M2*2，螺丝M3*2，螺丝M4*2，螺丝M5*2"));
        out.setDateTime(4, now);
        out.setDateTime(5, now);
        out.execute();
        fb::Statement ledger(t,
            QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, InID, OutID, TakeID, SalesID, "
                           "SalesDetailID, RowNo, GoodsID, GoodsName, GoodsUnit, "
                           "StockChangeAction, Qty0, OutQty, Qty1, CreationDateTime) values "
                           "(?, 0, ?, 0, ?, ?, ?, ?, ?, '个', 2, ?, 2, ?, ?)"));
        fb::Statement goods(t, QStringLiteral("update t_Jxc_Goods set StockQty=? where GoodsID=?"));
        fb::Statement delivered(
            t, QStringLiteral("update t_Jxc_Sales_Detail set StockOutQty=? where DetailID=?"));
        for (int i = 1; i <= d::Lines; ++i) {
            ledger.setInt(0, ++changeID);
            ledger.setInt(1, outID);
            ledger.setInt(2, salesID);
            ledger.setInt(3, firstDetail + i - 1);
            ledger.setInt(4, i);
            ledger.setInt(5, i);
            ledger.setString(6, QStringLiteral("螺丝M%1").arg(i));
            // The balance was lowered at the top of the iteration, so the quantity before the move
            // is 2 higher: the first document writes 1,000,000 here and 999,998 as Qty1.
            ledger.setDouble(7, balance + 2);
            ledger.setDouble(8, balance);
            ledger.setDateTime(9, now);
            ledger.execute();
            goods.setDouble(0, balance);
            goods.setInt(1, i);
            goods.execute();
            delivered.setDouble(0, 2);
            delivered.setInt(1, firstDetail + i - 1);
            delivered.execute();
        }
        // The total is a literal, with no sum over the lines, since the floor already knows it.
        fb::Statement order(
            t, QStringLiteral("update t_Jxc_Sales set StockOutQty=10, StockOutState=2 where SalesID=?"));
        order.setInt(0, salesID);
        order.execute();
        t.commit();
    }
    state.SetItemsProcessed(state.iterations());
}
// Same arguments and minimum time as the benchmark above, so each result has its counterpart for
// the ratio.
BENCHMARK(BM_SalesDocumentFloor)
    ->Apply(stockmovebench_detail::ModesAndSizes)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchsmoke::Seconds(3.0));
