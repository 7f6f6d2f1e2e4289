// Saving a sales order of 5 lines the way the entry dialog does: one
// transaction with the order row, its lines (keys computed in the inserts)
// and the three tracks recomputed from the stored records, then the
// business log. The floor is the same rows written by the client API alone
// in one transaction. Both on a database with forced writes on (arg 1, the
// program's own database: the commit waits for the disk) and off (arg 0).
// Goal: the save within about 1.3 times its floor with forced writes on.
// Stock moves are not part of this save; they are measured with the stock
// transactions.
// Measured (Release, shared 8-core machine): before the key indexes and the
// statements kept across transactions, forced writes on 16 ms against a
// floor of 4 ms; with them 3.8 ms against 2.5 ms (off: 0.8 ms against
// 0.2 ms). What remains is the recomputation's queries and the log row.

#include "app/App.h"
#include "app/StartupUtils.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/Bcd.h"
#include "data/DbSchema.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcSales.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <utility>

namespace inventorydocumentbench_detail {

struct ShopDb {
    QTemporaryDir dir;
    QString path;
    bool ok = false;

    explicit ShopDb(bool AForcedWrites)
    {
        path = dir.filePath(QStringLiteral("bench.fdb"));
        fb::ConnectParams p;
        p.Database = path;
        fb::CreateOptions o;
        o.ForcedWrites = AForcedWrites;
        QString error;
        ok = TDbSchema::CreateDatabase(p, error, o);
    }
};

void FillOrder(TJxcSales& S)
{
    S.FriendID = 1;
    S.FriendName = QStringLiteral("华强五金");
    S.ContactName = QStringLiteral("张三");
    S.Address = QStringLiteral("深圳市福田区华强北路1号");
    for (int i = 0; i < 5; ++i) {
        TJxcSalesDetail* d = S.DetailList().Add();
        d->GoodsID = i + 1;
        d->GoodsName = QStringLiteral("不锈钢螺丝M%1").arg(i + 3);
        d->GoodsUnit = QStringLiteral("个");
        d->QtyKind = 1;
        d->QtyStr = QString::number(10 + i);
        d->Qty = 10 + i;
        d->Price = 1.25 + i;
    }
}

void BM_SalesOrderSave5Lines(benchmark::State& state)
{
    ShopDb shop(state.range(0) != 0);
    if (!shop.ok) {
        state.SkipWithError("no database");
        return;
    }
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(shop.path);
    if (!db.OpenConnection(false)) {
        state.SkipWithError("no connection");
        return;
    }
    TAnyDB_Firedac_Firebird* previousDb = SetAnyDB(&db);
    if (!TStartupUtils::TryAppendRecord_Sys_1()) {
        SetAnyDB(previousDb);
        state.SkipWithError("t_Sys row not written");
        return;
    }
    TApp app;
    TSys sys;
    TApp* previousApp = std::exchange(AppSlot(), &app);
    TSys* previousSys = std::exchange(SysSlot(), &sys);
    sys.LoadFromDB();
    for (auto _ : state) {
        TJxcSales s;
        FillOrder(s);
        QString error;
        if (!TJxcSalesSave::Save(s, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
    SysSlot() = previousSys;
    AppSlot() = previousApp;
    SetAnyDB(previousDb);
}
BENCHMARK(BM_SalesOrderSave5Lines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_SalesOrderFloor5Lines(benchmark::State& state)
{
    ShopDb shop(state.range(0) != 0);
    if (!shop.ok) {
        state.SkipWithError("no database");
        return;
    }
    fb::Connection conn;
    fb::ConnectParams p;
    p.Database = shop.path;
    fb::PrepareEnvironment();
    conn.attach(p);
    int key = 0;
    for (auto _ : state) {
        fb::Transaction t(conn);
        t.start();
        ++key;
        fb::Statement order(t,
            QStringLiteral(
                "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, ContactName, Address, GoodsQty, "
                "GoodsMoney, GoodsText) values (?, ?, ?, ?, ?, ?, ?, ?)"));
        order.setInt(0, key);
        order.setInt(1, 1);
        order.setString(2, QStringLiteral("华强五金"));
        order.setString(3, QStringLiteral("张三"));
        order.setString(4, QStringLiteral("深圳市福田区华强北路1号"));
        order.setBcd(5, TBcd(60 * 100000, 5));
        order.setBcd(6, TBcd(12345 * 1000, 5));
        order.setString(7, QStringLiteral("不锈钢螺丝M3*10，不锈钢螺丝M4*11"));
        order.execute();
        fb::Statement line(t,
            QStringLiteral(
                "insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, GoodsName, Qty, "
                "Price, Money) values (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < 5; ++i) {
            line.setInt(0, key * 10 + i);
            line.setInt(1, key);
            line.setInt(2, i + 1);
            line.setInt(3, i + 1);
            line.setString(4, QStringLiteral("不锈钢螺丝M%1").arg(i + 3));
            line.setBcd(5, TBcd(qint64(10 + i) * 100000, 5));
            line.setBcd(6, TBcd(125000 + qint64(i) * 100000, 5));
            line.setBcd(7, TBcd(qint64(10 + i) * (125000 + qint64(i) * 100000), 5));
            line.execute();
        }
        t.commit();
    }
}
BENCHMARK(BM_SalesOrderFloor5Lines)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace inventorydocumentbench_detail
