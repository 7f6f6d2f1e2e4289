/*
 * Builds the inventory tests' starting state and stages lock conflicts between two database
 * connections. Setup puts the fixture's own goods and friend lists in the shared slots, and
 * teardown puts the former ones back. The insert helpers write rows with plain SQL; those for
 * goods and customers then reload the matching list, so cache and table agree. For concurrency
 * tests, one connection holds a transaction open while the test body runs on the main one, and a
 * third polls Firebird's monitoring tables to decide when the holder commits.
 */
#pragma once
// A shop database (the model tests' fixture) with the goods and friend
// caches in their slots, and small helpers to put goods, orders and lines in.

#include "../model/InventoryFixture.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcStockMove.h"

#include <QString>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <thread>

class DocumentsDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        // Display numbers cached by an earlier test's database.
        TJxcCachingSalesID::Reset();
        TJxcCachingPurchaseID::Reset();
        app.CurrentEmployeeID = 7;
        app.CurrentEmployeeName = QStringLiteral("王会计");
        // The slots hold plain pointers, so the lists under test are this fixture's members. The
        // former pointers are kept, null included, for TearDown to restore.
        previousGoods = std::exchange(JxcGoodsListSlot(), &goods);
        previousFriends = std::exchange(JxcFriendListSlot(), &friends);
    }
    void TearDown() override
    {
        // The slots must be restored before the fixture is destroyed, or they would go on pointing
        // at its dead members.
        JxcFriendListSlot() = previousFriends;
        JxcGoodsListSlot() = previousGoods;
        InventoryDb::TearDown();
    }

    // A goods row, then the goods cache read again.
    void AddGoods(int AID, const QString& AName, double AStock, double ASalesPrice = 0,
        const QString& ABarCode = QString(), int APackageIncluded = 0, double AWeight = 0,
        double ACostPrice = 0)
    {
        // Each arg() call fills the lowest-numbered marker left, so the calls must follow the
        // column order: AddGoods(1, "A", 5) gives values (1, 'A', '个', 5, 0, 0, '', 0, '箱', 0).
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, StockQty, "
                                "SalesPrice, CostPrice, BarCode, PackageIncluded, PackageUnit, Weight) "
                                "values (%1, '%2', '个', %3, %4, %5, '%6', %7, '箱', %8)")
                     .arg(AID)
                     .arg(AName)
                     .arg(AStock)
                     .arg(ASalesPrice)
                     .arg(ACostPrice)
                     .arg(ABarCode)
                     .arg(APackageIncluded)
                     .arg(AWeight)))
            << db.LastExceptionMessage.toStdString();
        ASSERT_TRUE(goods.LoadFromDB_All());
    }
    void AddCustomer(int AID, const QString& AName, int AGroupID = 0)
    {
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName) "
                                "values (%1, 0, %2, '%3')")
                     .arg(AID)
                     .arg(AGroupID)
                     .arg(AName)))
            << db.LastExceptionMessage.toStdString();
        ASSERT_TRUE(friends.LoadFromDB_All());
    }
    void AddSales(int ASalesID, int AFriendID, const QString& AFriendName, double AGoodsMoney = 0)
    {
        // The order starts with nothing collected, invoiced or shipped. AGoodsMoney is stored as
        // given and is not summed from the lines, so a test that needs the two to match must pass
        // the total itself.
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Sales (SalesID, FriendID, FriendName, GoodsMoney, "
                                "CollectedMoney, InvoicedMoney, CollectionState, StockOutState, "
                                "InvoiceState, CreationDateTime) values (%1, %2, '%3', %4, 0, 0, 0, 0, 0, "
                                "'2026-12-01 10:00:00')")
                     .arg(ASalesID)
                     .arg(AFriendID)
                     .arg(AFriendName)
                     .arg(AGoodsMoney)))
            << db.LastExceptionMessage.toStdString();
    }
    void AddSalesLine(int ADetailID, int ASalesID, int ARowNo, int AGoodsID, const QString& AName,
        double AQty, double APrice = 0, double AStockOutQty = 0)
    {
        // Marker %6 appears twice, so one arg() fills both QtyStr and Qty. Money is derived: a
        // quantity of 3 at 2.5 stores 7.5. The order header is left as it was.
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, "
                                        "GoodsName, QtyKind, QtyStr, Qty, Price, Money, StockOutQty, Remark) "
                                        "values (%1, %2, %3, %4, '%5', 0, '%6', %6, %7, %8, %9, '')")
                             .arg(ADetailID)
                             .arg(ASalesID)
                             .arg(ARowNo)
                             .arg(AGoodsID)
                             .arg(AName)
                             .arg(AQty)
                             .arg(APrice)
                             .arg(AQty * APrice)
                             .arg(AStockOutQty)))
            << db.LastExceptionMessage.toStdString();
    }
    // A second workstation on the same database.
    struct OtherWorkstation {
        // Declared before Db so that it is destroyed after it, since Db is bound to this object's
        // address.
        TAnyDBConnection Connection;
        TAnyDB_Firedac_Firebird Db;
    };
    void OpenOther(OtherWorkstation& AOther)
    {
        AOther.Db.BindConnection(&AOther.Connection);
        AOther.Db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(AOther.Db.OpenConnection(false)) << AOther.Db.LastExceptionMessage.toStdString();
    }
    // Commits the other workstation's open transaction from a thread once
    // this workstation waits on a row lock (seen in the monitoring tables
    // from a third connection), or once ADone says it finished without.
    std::future<void> CommitWhenWaitedFor(OtherWorkstation& AOther, const std::atomic<bool>& ADone)
    {
        // Shared ownership keeps the third connection alive inside the thread after this function
        // has returned.
        auto watcher = std::make_shared<OtherWorkstation>();
        OpenOther(*watcher);
        db.ClearSqlTextAndParams();
        // The attachment number is read here, before the thread starts, because db belongs to the
        // test's own thread from then on.
        const int waiter
            = db.DoSelect_ScalarInt(QStringLiteral("select current_connection from rdb$database"));
        db.CommitTrans();
        // AOther and ADone are captured by reference and must outlive the future. Until it is
        // finished, the test must leave AOther.Db to the thread.
        return std::async(std::launch::async, [&AOther, &ADone, watcher, waiter] {
            TAnyDB_Firedac_Firebird& w = watcher->Db;
            while (!ADone.load()) {
                w.ClearSqlTextAndParams();
                // Counts only active statements of the waiting attachment whose text contains
                // 'with lock'. ARun therefore has to block in such a select; a wait inside a plain
                // update is not noticed.
                const int waiting = w.DoSelect_ScalarInt(
                    QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE=1 and "
                                   "MON$ATTACHMENT_ID=%1 and MON$SQL_TEXT containing 'with lock'")
                        .arg(waiter));
                w.CommitTrans(); // a fresh monitoring snapshot next time
                if (waiting > 0)
                    break;
                std::this_thread::yield();
            }
            // Reached on both ways out of the loop, so the held transaction is committed even when
            // nobody waited for it.
            AOther.Db.CommitTrans();
        });
    }
    // The other workstation runs ASteps in a transaction it keeps open;
    // ARun runs here meanwhile, and the other commits once this one waits.
    void WhileOtherHolds(OtherWorkstation& AOther, const std::function<bool(TJxcTransContext&)>& ASteps,
        const std::function<void()>& ARun)
    {
        // ASteps must take its row locks inside this transaction, before ARun starts, or there
        // would be nothing to wait for.
        AOther.Db.BeginTrans();
        TJxcTransContext ctx(AOther.Db);
        ASSERT_TRUE(ASteps(ctx)) << ctx.ErrorText().toStdString();
        // Declared before the future, whose destructor waits for the thread, so the flag outlives
        // the last read of it.
        std::atomic<bool> done {false};
        std::future<void> commit = CommitWhenWaitedFor(AOther, done);
        ARun();
        // Must come before get(): if ARun never waited on a lock, this flag is the only thing that
        // ends the polling loop.
        done = true;
        // Once this returns, the other workstation's commit has been carried out, so later checks
        // run after both sides.
        commit.get();
    }
    // A statement of the other workstation inside its open transaction.
    static bool OtherExec(TJxcTransContext& ACtx, const QString& ASql)
    {
        ACtx.DB.ClearSqlTextAndParams();
        // Fail is called only when the statement fails, and gets the SQL as its text, which
        // WhileOtherHolds then prints through ErrorText().
        return ACtx.DB.DoExecNonQuery(ASql) || ACtx.Fail(ASql);
    }
    // A shipment of one line of an order.
    static TJxcStockMoveRequest OneLineSale(
        int ASalesID, int ADetailID, int ARowNo, int AGoodsID, const QString& AName, double AQty)
    {
        // The order number goes into both the request and its line. AQty is the quantity of this
        // shipment, not the quantity ordered; fields not set here keep their defaults.
        TJxcStockMoveRequest sale;
        sale.DocID = ASalesID;
        TJxcStockMoveLine line;
        line.Line.DetailID = ADetailID;
        line.Line.DocID = ASalesID;
        line.Line.RowNo = ARowNo;
        line.Line.GoodsID = AGoodsID;
        line.Line.GoodsName = AName;
        line.ThisQty = AQty;
        sale.Lines << line;
        return sale;
    }
    double Float(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarFloat(ASql);
    }
    double Stock(int AGoodsID)
    {
        // Reads the table and not the goods list, so it shows what a stock move wrote without a
        // reload.
        return Float(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=%1").arg(AGoodsID));
    }

    TJxcGoodsList goods;
    TJxcFriendList friends;
    TJxcGoodsList* previousGoods = nullptr;
    TJxcFriendList* previousFriends = nullptr;
};
