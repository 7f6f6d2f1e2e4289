// Sales order states checked against the stored records, the creation-date
// caches of the order numbers, and the stock-out transaction of one order
// (single and batch forms): what it writes, what a failure leaves, another
// workstation selling the same goods meanwhile.

#include "DocumentsFixture.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/documents/model/JxcSalesStates.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/NumberState.h"

#include <gtest/gtest.h>

namespace salesstatesstockouttest_detail {

// Compares what the state checks, the number caches and the stock-out transactions report with
// rows read back from the tables. A stock-out test usually builds an order with OrderAB, loads it
// into a transaction with Fill, calls SaveData and then checks the stock-out row, the ledger, the
// balances and the order's header. The goods cache and the number caches are shared state, so they
// are checked or reset as well. Where two workstations take part, the moment of loading matters:
// what Fill read may be out of date by the time SaveData runs.
class StatesDb : public DocumentsDb {
protected:
    // Reads one of the order's state columns by name, so the collection, invoice and stock-out
    // states share one helper.
    int State(const QString& AColumn, int ASalesID)
    {
        return Scalar(
            QStringLiteral("select %1 from t_Jxc_Sales where SalesID=%2").arg(AColumn).arg(ASalesID));
    }
    // Writes the same amount as collected and as invoiced, so one case serves both checks. It
    // changes the header alone and adds no records; the states stay as they were until a check
    // recomputes them.
    void SetMoney(int ASalesID, double AGoods, double ACollected)
    {
        // QString::arg prints a double with six significant digits by default. 100.004 just fits;
        // a longer amount would be rounded on its way into the statement.
        ASSERT_TRUE(
            Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=%1, CollectedMoney=%2, InvoicedMoney=%2 "
                                "where SalesID=%3")
                     .arg(AGoods)
                     .arg(ACollected)
                     .arg(ASalesID)));
    }
    // Order 5 of customer 3: A 5 (balance 20), B 3 (balance 1).
    void OrderAB()
    {
        // B has a balance of 1 while the order wants 3, so a full delivery takes it to -2.
        AddGoods(1, QStringLiteral("A"), 20, 2);
        AddGoods(2, QStringLiteral("B"), 1, 3);
        AddCustomer(3, QStringLiteral("张三商行"));
        AddSales(5, 3, QStringLiteral("张三商行"));
        AddSalesLine(11, 5, 1, 1, QStringLiteral("A"), 5, 2);
        AddSalesLine(12, 5, 2, 2, QStringLiteral("B"), 3, 3);
    }
    // Prepares a single stock-out the way a dialog would: the order's lines are read now, then the
    // quantities to move are set by line ID. What is read here is what the save later holds
    // against the database. A failed ASSERT leaves just this helper, not the calling test.
    void Fill(TJxcSalesStockOutTrans_ForSingle& ATrans, double AQtyA, double AQtyB)
    {
        ATrans.FSalesID = 5;
        ASSERT_TRUE(ATrans.FDetailList->LoadFromDB_BySalesID(5));
        ATrans.FThisQtyList->AddOne(11, AQtyA);
        ATrans.FThisQtyList->AddOne(12, AQtyB);
    }
    int Count(const QString& ATable) { return Scalar(QStringLiteral("select count(*) from %1").arg(ATable)); }
    // The first row's values as text, " | " between them.
    QString Texts(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        const std::unique_ptr<TDataSet> rows = db.DoSelect_DataSet(ASql);
        QStringList texts;
        // A failed select gives no dataset, and the result is then an empty text. Callers that
        // compare two such texts must first check that the text has its fields.
        for (int i = 0; rows && i < rows->FieldCount(); ++i)
            texts << rows->Fields(i)->AsString();
        return texts.join(QStringLiteral(" | "));
    }
};

} // namespace salesstatesstockouttest_detail

using namespace salesstatesstockouttest_detail;

TEST_F(StatesDb, MoneyStatesFollowTheTableAndAreWrittenOnlyWhenChanged)
{
    AddSales(1, 0, QString());
    struct Case {
        double Goods, Collected;
        int State;
    };
    // The table gives 4 for nothing to collect, 0 for nothing collected, 1 for a part, 2 for all
    // and 3 for too much. 100.004 against 100 is within a cent and counts as all, while 5 against
    // an order of 0 is too much.
    const QList<Case> cases
        = {{0, 0, 4}, {100, 0, 0}, {100, 30, 1}, {100, 100.004, 2}, {100, 130, 3}, {0, 5, 3}};
    for (const Case& c : cases) {
        SetMoney(1, c.Goods, c.Collected);
        ASSERT_TRUE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(1));
        ASSERT_TRUE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_InvoiceState(1));
        EXPECT_EQ(State(QStringLiteral("CollectionState"), 1), c.State) << c.Goods << " " << c.Collected;
        EXPECT_EQ(State(QStringLiteral("InvoiceState"), 1), c.State) << c.Goods << " " << c.Collected;
    }
    // Neither ID 0 nor an order that doesn't exist can be checked, and both are reported as false.
    EXPECT_FALSE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(0));
    EXPECT_FALSE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(99));

    // Dated by the latest business date; an undated record by its creation.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, SalesID, "
                            "InMoney, CreationDateTime) values (1, 1, 1, 30, '2026-12-03 09:00:00')")));
    ASSERT_TRUE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(1));
    const TDateTime created = TJxcSalesThreeStatesCheck::GetMaxDateTime_ByAccountChange(1);
    EXPECT_GT(created, 0);
    // The second record has a business date of 1 December and the first has none. The business
    // date wins although both creation dates are later, so the result moves back from 3 to 1
    // December.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, SalesID, "
                            "InMoney, CreationDateTime, BusinessDateTime) values (2, 1, 1, 30, "
                            "'2026-12-02 09:00:00', '2026-12-01 08:00:00')")));
    const TDateTime dated = TJxcSalesThreeStatesCheck::GetMaxDateTime_ByAccountChange(1);
    EXPECT_LT(dated, created);
    // The amounts are unchanged since the last case, so the state stays 3 and just the date
    // differs. The check has to write in this situation too, or the order would keep the older
    // date.
    ASSERT_TRUE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(1));
    TJxcSales order;
    ASSERT_TRUE(order.LoadFromDB_BySalesID(1));
    EXPECT_EQ(order.CollectionDateTime, dated);

    // Lines all of quantity 0 need no stock-out, whatever the header says.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=7 where SalesID=1")));
    AddGoods(1, QStringLiteral("A"), 0);
    AddSalesLine(11, 1, 1, 1, QStringLiteral("A"), 0);
    ASSERT_TRUE(TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_StockOutState(1));
    EXPECT_EQ(State(QStringLiteral("StockOutState"), 1), 4);
}

TEST_F(StatesDb, OrderNumbersComeFromTheCacheWithOneQueryForNewOrders)
{
    TJxcCachingSalesID::Reset();
    TJxcCachingSalesID::UpdateCreationDateTime(1, 46000); // no list yet: nothing made
    EXPECT_EQ(TJxcCachingSalesID::List(), nullptr);
    AddSales(1, 0, QString());
    AddSales(3, 0, QString());
    // Asking for the first number creates the list, and one query loads orders 1 and 3 together.
    EXPECT_EQ(TJxcCachingSalesID::MakeSalesIDString(3), QStringLiteral("XS-20261201-000003"));
    TCachingOrderList* list = TJxcCachingSalesID::List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->QueryCount(), 1);
    // IDs of 0 and below can't belong to an order. They give the date 0 without a query, as the
    // unchanged count below confirms.
    EXPECT_EQ(list->GetCreationDateTime_ByOrderID(0), 0);
    EXPECT_EQ(list->GetCreationDateTime_ByOrderID(-4), 0);
    EXPECT_EQ(list->GetCreationDateTime_ByOrderID(2), 0); // absent, below the largest: no query
    EXPECT_EQ(list->QueryCount(), 1);

    AddSales(7, 0, QString());
    AddSales(8, 0, QString());
    // 8 lies above the largest ID known so far, 3, so the cache queries once more and takes in 7
    // on the same trip. Order 7 is then answered without a query, and the list holds 1, 3, 7 and
    // 8.
    EXPECT_GT(list->GetCreationDateTime_ByOrderID(8), 0);
    EXPECT_EQ(list->QueryCount(), 2);
    EXPECT_GT(list->GetCreationDateTime_ByOrderID(7), 0);
    EXPECT_EQ(list->QueryCount(), 2);
    EXPECT_EQ(list->Count(), 4);

    // The dialog's save of a changed date shows at once.
    const TDateTime newDate = list->GetCreationDateTime_ByOrderID(7) + 2;
    // The new date goes into the cache alone; the row in the database isn't touched here. The
    // number follows at once, from 1 December to 3 December.
    TJxcCachingSalesID::UpdateCreationDateTime(7, newDate);
    EXPECT_EQ(TJxcCachingSalesID::MakeSalesIDString(7), QStringLiteral("XS-20261203-000007"));
    // The cache now disagrees with the table about order 7, so it is dropped. The list pointer
    // from above isn't used after this.
    TJxcCachingSalesID::Reset();

    // Purchases keep a list of their own.
    TJxcCachingPurchaseID::Reset();
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID, CreationDateTime) values "
                            "(2, 0, '2026-12-05 10:00:00')")));
    EXPECT_EQ(TJxcCachingPurchaseID::MakePurchaseIDString(2), QStringLiteral("CG-20261205-000002"));
    // One query for the first purchase: the sales queries before it were counted on another list.
    EXPECT_EQ(TJxcCachingPurchaseID::List()->QueryCount(), 1);
    TJxcCachingPurchaseID::Reset();
}

// A movement's goods text longer than 500 characters stops after the last
// whole entry that fits and ends with "...": no entry is cut in half.
TEST_F(StatesDb, AMovementsLongGoodsTextEndsAfterAWholeEntry)
{
    TJxcSalesDetailList lines;
    TJxcThisQtyList thisQty;
    for (int i = 1; i <= 60; ++i) {
        TJxcSalesDetail* d = lines.Add();
        d->DetailID = i;
        // A name has 10 characters and its entry with "*12" has 13. With separators, 60 entries
        // would take 839 characters, well beyond the limit.
        d->GoodsName = QStringLiteral("加长不锈钢螺丝%1号").arg(i, 2, 10, QChar(u'0'));
        thisQty.AddOne(i, 12);
    }
    const QString text = TJxcSalesPurchaseDetailStockInOutUtils::MakeInOutGoodsText_500(lines, thisQty);
    EXPECT_LE(text.size(), 500);
    ASSERT_TRUE(text.endsWith(QStringLiteral("...")));
    // Without the dots the text must split into complete entries. 35 of them take 489 characters,
    // 492 with the dots, and a 36th would go beyond 500. A cut entry or a trailing separator would
    // fail the comparison below.
    const QStringList entries = text.chopped(3).split(QStringLiteral("，"));
    EXPECT_GT(entries.size(), 20);
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i], QStringLiteral("加长不锈钢螺丝%1号*12").arg(i + 1, 2, 10, QChar(u'0')));
}

TEST_F(StatesDb, AStockOutWritesItsRowLedgerBalancesAndStateInOneCommit)
{
    OrderAB();
    TJxcSalesStockOutTrans_ForSingle trans;
    // Takes 2 of the 5 A and all 3 B, so one line stays open and the other is finished. B goes
    // below zero, which doesn't stop the save.
    Fill(trans, 2, 3);
    EXPECT_EQ(trans.GetStockOutQty(), 5);
    EXPECT_EQ(trans.MakeStockOutGoodsText_500(), QStringLiteral("A*2，B*3"));
    ASSERT_TRUE(trans.SaveData()) << trans.FError.toStdString();
    EXPECT_TRUE(trans.FError.isEmpty());
    // SaveData ends its own transaction. One left open would hold its locks and keep the rows from
    // other workstations.
    EXPECT_FALSE(connection.InTransaction());

    TJxcStockOut out;
    ASSERT_TRUE(out.LoadFromDB_ByOutID(trans.FOutID));
    EXPECT_EQ(out.OutTimes, 1);
    EXPECT_EQ(out.OutGoodsQty, 5);
    EXPECT_EQ(out.OutGoodsText, QStringLiteral("A*2，B*3"));
    EXPECT_EQ(out.SalesID, 5);
    TJxcStockChangeList ledger;
    ASSERT_TRUE(ledger.LoadRecords_ByStockOutID(trans.FOutID));
    ASSERT_EQ(ledger.Count(), 2);
    // The expected numbers are picked by goods ID, so the order of the ledger rows doesn't matter.
    // Each row must carry the balance before and after: 20 - 2 = 18 for A and 1 - 3 = -2 for B.
    for (int i = 0; i < 2; ++i) {
        const TJxcStockChange& c = *ledger.Items(i);
        const bool a = c.GoodsID == 1;
        EXPECT_EQ(c.Qty0, a ? 20 : 1);
        EXPECT_EQ(c.OutQty, a ? 2 : 3);
        EXPECT_EQ(c.Qty1, a ? 18 : -2);
    }
    EXPECT_EQ(Stock(1), 18);
    EXPECT_EQ(Stock(2), -2);
    EXPECT_EQ(goods.Find_ByGoodsID(2)->StockQty, -2); // the cache follows
    TJxcSales order;
    ASSERT_TRUE(order.LoadFromDB_BySalesID(5));
    EXPECT_EQ(order.StockOutQty, 5);
    // 5 of the 8 pieces ordered are out, so the order counts as partly delivered.
    EXPECT_EQ(order.StockOutState, int(nsSome));

    // The batch form delivers the rest: A 3, B nothing; then the state is all.
    TJxcSalesStockOutTrans_ForBatch batch;
    // The batch form needs just the order's ID and works out the open quantities itself. After
    // this step 5 + 3 = 8 pieces are out and A stands at 18 - 3 = 15.
    batch.FSalesID = 5;
    ASSERT_TRUE(batch.SaveData()) << batch.FError.toStdString();
    ASSERT_TRUE(order.LoadFromDB_BySalesID(5));
    EXPECT_EQ(order.StockOutQty, 8);
    EXPECT_EQ(order.StockOutState, int(nsAll));
    EXPECT_EQ(Stock(1), 15);
    ASSERT_TRUE(out.LoadFromDB_ByOutID(batch.FOutID));
    EXPECT_EQ(out.OutTimes, 2);
    // B was finished by the first stock-out, so it doesn't appear in the text of the second with a
    // quantity of 0.
    EXPECT_EQ(out.OutGoodsText, QStringLiteral("A*3"));

    // Nothing left: the batch form stores nothing and says so.
    TJxcSalesStockOutTrans_ForBatch empty;
    empty.FSalesID = 5;
    // Success with FNothingOpen set and FOutID at 0: a caller can't take a true result as proof
    // that a stock-out was stored.
    ASSERT_TRUE(empty.SaveData()) << empty.FError.toStdString();
    EXPECT_TRUE(empty.FNothingOpen);
    EXPECT_EQ(empty.FOutID, 0);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Out")), 2);
    EXPECT_EQ(Stock(1), 15);
    ASSERT_TRUE(order.LoadFromDB_BySalesID(5));
    EXPECT_EQ(order.StockOutState, int(nsAll));

    // Delivered in tenths against 0.3 ordered: all, not over.
    AddGoods(3, QStringLiteral("C"), 1);
    AddSales(6, 3, QStringLiteral("张三商行"));
    AddSalesLine(21, 6, 1, 3, QStringLiteral("C"), 0.3);
    // In doubles 0.1 + 0.2 is slightly more than 0.3, so a plain comparison would report too much
    // delivered. Each part has its own transaction and reads the lines anew, so the second one
    // sees what the first delivered.
    for (double q : {0.1, 0.2}) {
        TJxcSalesStockOutTrans_ForSingle t;
        t.FSalesID = 6;
        ASSERT_TRUE(t.FDetailList->LoadFromDB_BySalesID(6));
        t.FThisQtyList->AddOne(21, q);
        ASSERT_TRUE(t.SaveData()) << t.FError.toStdString();
    }
    ASSERT_TRUE(order.LoadFromDB_BySalesID(6));
    EXPECT_EQ(order.StockOutState, int(nsAll));
    EXPECT_EQ(Stock(3), 0.7);
}

TEST_F(StatesDb, AMissingGoodsFailsWithItsLineAndChangesNothing)
{
    OrderAB();
    ASSERT_TRUE(Exec(QStringLiteral("delete from t_Jxc_Goods where GoodsID=2")));
    TJxcSalesStockOutTrans_ForSingle trans;
    Fill(trans, 2, 3);
    EXPECT_FALSE(trans.SaveData());
    // The first line of the message names the step, the second the order line by its row number
    // and goods name, so the user can find it.
    EXPECT_EQ(trans.FError,
        QStringLiteral("TPrivateUtils.ExecSalesDetailStockOut时出错\n找不到商品，[行号：2，商品名称：B]"));
    EXPECT_EQ(trans.FOutID, 0);
    // A was deliverable, so its untouched 20 shows that the whole transaction was undone. The row,
    // the ledger, the line's delivered quantity and the state must all be as before.
    EXPECT_EQ(Stock(1), 20);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Out")), 0);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Change")), 0);
    EXPECT_EQ(
        Float(QStringLiteral("select coalesce(StockOutQty,0) from t_Jxc_Sales_Detail where DetailID=11")), 0);
    EXPECT_EQ(State(QStringLiteral("StockOutState"), 5), 0);
    EXPECT_FALSE(connection.InTransaction());

    // The runner's other steps under the dialogs' names.
    EXPECT_EQ(TJxcSalesStockOutTrans::MapStep(QStringLiteral("TJxcGoodsDB.Update_StockQty"), false),
        QStringLiteral("TPrivateUtils.ExecSalesDetailStockOut"));
    EXPECT_EQ(TJxcSalesStockOutTrans::MapStep(QStringLiteral("TJxcStockOut.DB_Insert"), true),
        QStringLiteral("DataSetMaster.ApplyUpdates"));
    // A step without a name of its own for the dialogs comes back as it was passed in.
    EXPECT_EQ(TJxcSalesStockOutTrans::MapStep(QStringLiteral("TJxcSalesDB.Update_StockOutState"), true),
        QStringLiteral("TJxcSalesDB.Update_StockOutState"));

    TJxcSalesStockOutTrans_ForBatch none;
    // Without an order ID the save fails. With the ID of an order that doesn't exist it fails too,
    // and FError then tells the user so.
    EXPECT_FALSE(none.SaveData());
    none.FSalesID = 99;
    EXPECT_FALSE(none.SaveData());
    EXPECT_EQ(none.FError, QStringLiteral("该销售单已不存在"));
}

TEST_F(StatesDb, AnotherWorkstationSellingBetweenLoadAndSaveIsCounted)
{
    OrderAB();
    // A second order for the same goods. The other workstation changes the balance of A without
    // touching the order being delivered here.
    AddSales(9, 3, QStringLiteral("张三商行"));
    AddSalesLine(31, 9, 1, 1, QStringLiteral("A"), 4);
    TJxcSalesStockOutTrans_ForSingle trans;
    // The lines are loaded before the other sale. From here on the balance of 20 in the goods
    // cache is about to become outdated.
    Fill(trans, 2, 0);
    ASSERT_EQ(goods.Find_ByGoodsID(1)->StockQty, 20);

    {
        OtherWorkstation other;
        OpenOther(other);
        TAnyDB_Firedac_Firebird& otherDb = other.Db;
        const TJxcStockMoveRequest sale = OneLineSale(9, 31, 1, 1, QStringLiteral("A"), 4);
        QString error;
        ASSERT_TRUE(TJxcStockMove::SalesStockOut(otherDb, sale, {}, &error)) << error.toStdString();
    }
    // The save must start from the stored balance: 20 - 4 = 16, then 16 - 2 = 14. Starting from
    // the cached 20 would store 18 and lose the other sale. The cache must end at 14, and the
    // ledger must say it began at 16.
    ASSERT_TRUE(trans.SaveData()) << trans.FError.toStdString();
    EXPECT_EQ(Stock(1), 14);
    EXPECT_EQ(goods.Find_ByGoodsID(1)->StockQty, 14);
    EXPECT_EQ(Float(QStringLiteral("select Qty0 from t_Jxc_Stock_Change where SalesDetailID=11")), 16);
}

// Another workstation holds an uncommitted delivery of the whole order when
// this one batch-delivers it: this one waits, then finds nothing open and
// names the order instead of delivering it a second time.
TEST_F(StatesDb, ABatchStockOutWaitsForAnotherWorkstationAndDeliversTheOrderOnce)
{
    OrderAB();
    OtherWorkstation other;
    OpenOther(other);
    TJxcStockMoveRequest all = OneLineSale(5, 11, 1, 1, QStringLiteral("A"), 5);
    // OneLineSale gives a request with one line. The line for B is added to the request for A, so
    // that both move in one stock-out.
    all.Lines << OneLineSale(5, 12, 2, 2, QStringLiteral("B"), 3).Lines;
    TJxcSalesBatchOutcome outcome;
    WhileOtherHolds(
        other,
        [&](TJxcTransContext& ctx) {
            // These steps run in the other workstation's open transaction. The header's quantity
            // and state are set in the same transaction, so they become visible together with the
            // movement when it is committed.
            TJxcStockOut out;
            return TJxcStockMove::SalesStockOutSteps(ctx, all, out)
                && OtherExec(ctx,
                    QStringLiteral("update t_Jxc_Sales set StockOutQty=8, StockOutState=%1 where SalesID=5")
                        .arg(int(nsAll)));
        },
        [&] {
            TJxcSalesBatchArgs args;
            args.Kind = TJxcSalesBatchKind::StockOut;
            args.SalesIDs = {5};
            // The outcome is captured by reference because it is checked after both sides have
            // finished.
            outcome = TJxcSalesBatchRun::Run(args);
        });

    EXPECT_TRUE(outcome.Ok) << outcome.Error.toStdString();
    // An order someone else completed is no failure: the run is Ok, nothing stands under Done, and
    // the order is listed as Finished so the message can name it as skipped.
    EXPECT_TRUE(outcome.Done.isEmpty());
    EXPECT_EQ(outcome.Finished, QList<int> {5});
    EXPECT_TRUE(outcome.MessageText(TJxcSalesBatchKind::StockOut)
                    .contains(QStringLiteral("已跳过（其它电脑已经处理完毕）：%1")
                                  .arg(TJxcCachingSalesID::MakeSalesIDString(5))))
        << outcome.MessageText(TJxcSalesBatchKind::StockOut).toStdString();
    // 20 - 5 = 15 and 1 - 3 = -2, each goods moved once. The one stock-out and two ledger rows
    // counted below are those of the other workstation.
    EXPECT_EQ(Stock(1), 15);
    EXPECT_EQ(Stock(2), -2);
    EXPECT_EQ(
        Float(QStringLiteral("select sum(StockOutQty) - sum(Qty) from t_Jxc_Sales_Detail where SalesID=5")),
        0);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Out")), 1);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Change")), 2);
    EXPECT_EQ(TNumberStateUtils::GetStockOutStateString(State(QStringLiteral("StockOutState"), 5)).trimmed(),
        QStringLiteral("√已出库"));
}

// The batch form recomputes the order from the lines it read under the lock
// and what it moved, without reading them again: what it stores must be what
// a full recompute from the database stores, and the goods cache must hold
// the stored balances, a goods on two lines included.
TEST_F(StatesDb, ABatchStockOutStoresWhatAFullRecomputeFromTheDatabaseWould)
{
    AddGoods(1, QStringLiteral("A"), 20);
    AddGoods(2, QStringLiteral("B"), 1);
    AddCustomer(3, QStringLiteral("张三商行"));
    struct Line {
        int GoodsID;
        double Qty, Done;
    };
    // The open quantities are 5 and 3, then 3 and 0, then -1 and 1, then 0.2, 1.25 and -1. The
    // negative ones bring goods back into stock.
    const QList<QList<Line>> orders = {
        {{1, 5, 0}, {2, 3, 0}}, // nothing delivered yet
        {{1, 5, 2}, {2, 3, 3}}, // one line partly, one in full
        {{1, 2, 3}, {2, 1, 0}}, // a line delivered beyond its quantity comes back
        {{1, 0.3, 0.1}, {1, 1.25, 0}, {2, -1, 0}}, // one goods twice, tenths, a returned line
    };
    // Runs on over all orders, so the line IDs stay unique.
    int detailID = 100;
    for (int o = 0; o < orders.size(); ++o) {
        const int salesID = 10 + o;
        AddSales(salesID, 3, QStringLiteral("张三商行"));
        int row = 0;
        for (const Line& l : orders[o])
            AddSalesLine(++detailID, salesID, ++row, l.GoodsID, QStringLiteral("G%1").arg(l.GoodsID), l.Qty,
                0, l.Done);
        const QString columns = QStringLiteral("select StockOutQty, StockOutState, StockOutDateTime, "
                                               "CollectionState, InvoiceState from t_Jxc_Sales "
                                               "where SalesID=%1")
                                    .arg(salesID);

        TJxcSalesStockOutTrans_ForBatch batch;
        batch.FSalesID = salesID;
        ASSERT_TRUE(batch.SaveData()) << o << batch.FError.toStdString();
        // Taken before the recompute, which may overwrite these columns. The dates and the two
        // money states are included, because the batch form must leave those right as well.
        const QString stored = Texts(columns);
        // Five columns give four separators. Without this check two failed selects would both be
        // empty and the comparison below would pass.
        ASSERT_EQ(stored.count(u'|'), 4);
        // The recompute is given a transaction by its caller, which is committed before the
        // columns are read again.
        db.BeginTrans();
        QString error;
        ASSERT_TRUE(TJxcSalesThreeStates::DB_Recompute(salesID, error)) << error.toStdString();
        db.CommitTrans();
        EXPECT_EQ(Texts(columns).toStdString(), stored.toStdString()) << o;
        EXPECT_EQ(State(QStringLiteral("StockOutState"), salesID), int(nsAll)) << o;
        for (int g : {1, 2})
            EXPECT_EQ(goods.Find_ByGoodsID(g)->StockQty, Stock(g)) << o << " goods " << g;
    }
    // Each ledger row starts from the balance the row before it left.
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change a join t_Jxc_Stock_Change b "
                              "on b.GoodsID=a.GoodsID and b.ChangeID=(select min(ChangeID) from "
                              "t_Jxc_Stock_Change c where c.GoodsID=a.GoodsID and c.ChangeID>a.ChangeID) "
                              "where b.Qty0<>a.Qty1")),
        0);
    // The four orders take 5, 3, -1 and then 0.2 + 1.25 of A, which leaves 11.55.
    EXPECT_EQ(Stock(1), 20 - 5 - 3 + 1 - 0.2 - 1.25);
}

// The single form moves what the user reviewed: when another workstation
// delivered a line of the order meanwhile, the save is refused and nothing
// moves twice.
TEST_F(StatesDb, ASingleStockOutOfLinesAnotherWorkstationMovedIsRefused)
{
    OrderAB();
    TJxcSalesStockOutTrans_ForSingle trans;
    // Read while nothing was delivered: the user sees 5 open and asks for all 5.
    Fill(trans, 5, 0);
    {
        OtherWorkstation other;
        OpenOther(other);
        QString error;
        // The other workstation delivers 2 of the same line and is done before this save starts.
        ASSERT_TRUE(TJxcStockMove::SalesStockOut(
            other.Db, OneLineSale(5, 11, 1, 1, QStringLiteral("A"), 2), {}, &error))
            << error.toStdString();
    }
    // The line now has 2 delivered where 0 was read, so the save is refused as a whole. Carrying
    // on would put 2 + 5 = 7 out against 5 ordered. A sale from another order is different: it
    // changes the balance, not these lines, and is simply counted in.
    EXPECT_FALSE(trans.SaveData());
    EXPECT_EQ(trans.FError, QStringLiteral("操作失败，销售单的出库数量已经发生了变动，请重新操作。"));
    EXPECT_EQ(Stock(1), 18);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Out")), 1);
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 2);

    // Read again, the same quantities go through.
    TJxcSalesStockOutTrans_ForSingle again;
    // A new transaction object reads the line again, sees the 2 already delivered and asks for the
    // remaining 3. The stock goes from 18 to 15, and the line ends at 2 + 3 = 5.
    Fill(again, 3, 0);
    ASSERT_TRUE(again.SaveData()) << again.FError.toStdString();
    EXPECT_EQ(Stock(1), 15);
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 5);
}
