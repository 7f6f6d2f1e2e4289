// Two program instances on one server batch-deliver the same open orders at
// once. Each instance is this test program started again as a worker (its
// own process, its own program-wide database object and caches), as two
// workstations of a shop would run it.

#include "app/App.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DbSchema.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/model/Group.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "support/ServerDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <utility>

namespace batchstockoutservertest_detail {

// Both processes run this same program, so the parent's inserts and the worker's batch share this
// number: order ids run from 1 to 30 on both sides. The starting stock of 1000 covers the 465 that
// all orders ask for together, so no delivery can fail for want of goods.
constexpr int Orders = 30;
constexpr double StartStock = 1000;
const char* const WorkerEnv = "PP_TEST_BATCH_WORKER"; // "<port>|<path>|<password>|<barrier folder>"

// Order i has one line of goods 1 with quantity i.
double Ordered()
{
    // The sum of 1 to n: 30 * 31 / 2 = 465. Dividing by 2.0 gives a double, the type Number
    // returns.
    return Orders * (Orders + 1) / 2.0;
}

// Holds one shop database for the whole suite, which the test fills and the worker processes open
// through the server.
class BatchStockOutServer : public ServerDatabaseSuite {
protected:
    static void SetUpTestSuite() { StartShopDatabase(); }
    // Gives the first column of the first row. A query without rows gives -1, which none of the
    // expected sums and counts equals, so it shows up as a failed comparison.
    static double Number(fb::Transaction& T, const QString& ASql)
    {
        fb::Statement s(T, ASql);
        s.open();
        return s.fetch() ? s.value(0).toDouble() : -1;
    }
};

} // namespace batchstockoutservertest_detail

using namespace batchstockoutservertest_detail;

// Both batches run over all 30 orders at the same moment; each order is
// delivered once, by one of them, and the other names it as done meanwhile.
TEST_F(BatchStockOutServer, TwoBatchesOfTheSameOrdersDeliverEachOrderOnce)
{
    QStringList setup {
        QStringLiteral(
            "insert into t_Jxc_Friend (FriendID, FriendKind, FriendName) values (1, 0, '张三商行')"),
        QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (1, '螺丝', %1)")
            .arg(StartStock)};
    for (int i = 1; i <= Orders; ++i) {
        setup << QStringLiteral(
            "insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsQty, StockOutQty, "
            "StockOutState, CreationDateTime) values (%1, 1, '张三商行', %1, 0, 0, "
            "'2026-12-01 10:00:00')")
                     .arg(i)
              << QStringLiteral(
                     "insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, GoodsName, "
                     "Qty, StockOutQty) values (%1, %1, 1, 1, '螺丝', %1, 0)")
                     .arg(i);
    }
    QString error;
    ASSERT_TRUE(database->execute(setup, error)) << error.toStdString();

    // Must outlive both workers, since they leave their marks in it; the folder is removed when
    // this object goes out of scope.
    QTemporaryDir barrier;
    ASSERT_TRUE(barrier.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The port fills %1 first; the three texts then go in together in one pass, so a percent sign
    // in a path or password is not taken for a marker. The worker splits at "|" and insists on
    // four parts, so no value may contain that character.
    env.insert(QString::fromLatin1(WorkerEnv),
        QStringLiteral("%1|%2|%3|%4").arg(Server().port()).arg(Path(), Server().password(), barrier.path()));
    QProcess workers[2];
    // Both are started before either is waited for: each worker holds back until it sees two
    // marks, so starting and waiting one at a time would never finish.
    for (QProcess& w : workers) {
        w.setProcessEnvironment(env);
        // The filter limits the child to the worker test. Without it the child would also run this
        // test and start workers of its own.
        w.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=BatchStockOutWorker.*"), QStringLiteral("--gtest_brief=1")});
    }
    QStringList done, finished;
    for (QProcess& w : workers) {
        ASSERT_TRUE(w.waitForFinished(-1));
        const QString out = QString::fromUtf8(w.readAllStandardOutput());
        EXPECT_EQ(w.exitCode(), 0) << out.toStdString() << w.readAllStandardError().toStdString();
        // The output also holds what gtest prints, so only lines with the two prefixes count. 5
        // and 9 are the prefix lengths, and skipping empty parts makes a bare "done:" add nothing
        // instead of one empty id.
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("done:")))
                done << line.mid(5).split(QLatin1Char(','), Qt::SkipEmptyParts);
            if (line.startsWith(QLatin1String("finished:")))
                finished << line.mid(9).split(QLatin1Char(','), Qt::SkipEmptyParts);
        }
    }
    // Every order delivered by exactly one batch, and named by the other.
    EXPECT_EQ(done.size(), Orders) << done.join(u',').toStdString();
    // The size alone would miss a mix of one order twice and another left out; as a set, 30
    // entries with order 7 twice shrink to 29.
    EXPECT_EQ(QSet<QString>(done.begin(), done.end()).size(), Orders);
    // The finished lists of both workers add up to 30 as well: if one delivers 18 and the other
    // 12, the first names 12 and the second 18.
    EXPECT_EQ(finished.size(), Orders) << finished.join(u',').toStdString();

    fb::Connection c;
    c.attach(database->params());
    fb::Transaction t(c);
    t.start();
    // 1000 - 465 = 535. A double delivery of order 7 would leave 528.
    EXPECT_EQ(Number(t, QStringLiteral("select cast(StockQty as double precision) from t_Jxc_Goods")),
        StartStock - Ordered());
    // With one line per order, an order makes one stock-out and one stock change, so both tables
    // must hold 30 rows.
    EXPECT_EQ(Number(t, QStringLiteral("select count(*) from t_Jxc_Stock_Out")), Orders);
    EXPECT_EQ(Number(t, QStringLiteral("select count(*) from t_Jxc_Stock_Change")), Orders);
    EXPECT_EQ(
        Number(t, QStringLiteral("select cast(sum(OutQty) as double precision) from t_Jxc_Stock_Change")),
        Ordered());
    EXPECT_EQ(Number(t, QStringLiteral("select count(*) from t_Jxc_Sales_Detail where StockOutQty<>Qty")), 0);
    EXPECT_EQ(Number(t, QStringLiteral("select count(*) from t_Jxc_Sales where StockOutState<>2")), 0);
    // The ledger is one chain: every row starts from the balance the one before left.
    EXPECT_EQ(Number(t,
                  QStringLiteral("select count(*) from t_Jxc_Stock_Change a where not exists (select 1 "
                                 "from t_Jxc_Stock_Change b where b.Qty1=a.Qty0) and a.Qty0<>%1")
                      .arg(StartStock)),
        0);
    t.commit();
}

// One workstation of the test above: started only by it.
TEST(BatchStockOutWorker, RunsTheBatch)
{
    // An ordinary run of the test program has no such variable and skips here; only a child
    // started with the prepared environment goes on.
    const QString spec = qEnvironmentVariable(WorkerEnv);
    if (spec.isEmpty())
        GTEST_SKIP() << "started by TwoBatchesOfTheSameOrdersDeliverEachOrderOnce";
    const QStringList parts = spec.split(u'|');
    ASSERT_EQ(parts.size(), 4);
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Remote(QStringLiteral("127.0.0.1"), parts[0].toUShort(), parts[1],
        QStringLiteral("SYSDBA"), parts[2], QStringLiteral("UTF8"));
    ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
    // The database, application and list objects are locals of this test, while the slots are
    // program-wide. The former pointers are kept so that they can be put back before these locals
    // are destroyed.
    TAnyDB_Firedac_Firebird* previousDb = SetAnyDB(&db);
    TApp app;
    app.CurrentEmployeeID = 1;
    app.CurrentEmployeeName = QStringLiteral("店员");
    TSys sys;
    TGroupList groups;
    TJxcGoodsList goods;
    TJxcFriendList friends;
    TApp* previousApp = std::exchange(AppSlot(), &app);
    TSys* previousSys = std::exchange(SysSlot(), &sys);
    TGroupList* previousGroups = std::exchange(GroupListSlot(), &groups);
    TJxcGoodsList* previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
    TJxcFriendList* previousFriends = std::exchange(JxcFriendListSlot(), &friends);
    // Loading comes before the barrier, so that a slow load in one process does not give the other
    // a head start.
    ASSERT_TRUE(goods.LoadFromDB_All());
    ASSERT_TRUE(friends.LoadFromDB_All());

    // Both workstations start together: each marks itself ready and waits
    // for the other's mark.
    const QDir folder(parts[3]);
    // The process id keeps the two file names apart. The file stays empty; only its presence is
    // counted.
    QFile mark(folder.filePath(QStringLiteral("ready-%1").arg(QCoreApplication::applicationPid())));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.close();
    // The worker's own mark counts too, so two files mean that both are ready.
    while (folder.entryList({QStringLiteral("ready-*")}, QDir::Files).size() < 2)
        QThread::msleep(5);

    TJxcSalesBatchArgs args;
    args.Kind = TJxcSalesBatchKind::StockOut;
    // Both workers list the same ids in the same order, so they compete for the same orders from
    // the first one on.
    for (int i = 1; i <= Orders; ++i)
        args.SalesIDs << i;
    const TJxcSalesBatchOutcome outcome = TJxcSalesBatchRun::Run(args);
    EXPECT_TRUE(outcome.Ok) << outcome.MessageText(TJxcSalesBatchKind::StockOut).toStdString();
    QStringList done, finished;
    for (int id : outcome.Done)
        done << QString::number(id);
    for (int id : outcome.Finished)
        finished << QString::number(id);
    // The parent reads these two lines by their prefixes, so the texts here and there must change
    // together.
    printf("done:%s\nfinished:%s\n", qPrintable(done.join(u',')), qPrintable(finished.join(u',')));
    fflush(stdout);

    // Slots go back in the reverse order of their setting, before the locals they point to end.
    JxcFriendListSlot() = previousFriends;
    JxcGoodsListSlot() = previousGoods;
    GroupListSlot() = previousGroups;
    SysSlot() = previousSys;
    AppSlot() = previousApp;
    SetAnyDB(previousDb);
}
