// Collections and invoices of one sales order (proposal, refusals, review),
// the three batch runs with their commit policies, the batch pacing, and
// two workstations stocking out one order at once.

#include "DocumentsFixture.h"

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FbQuery.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/model/JxcSalesList.h"
#include "inventory/documents/model/JxcSalesStateRecords.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/model/NumberState.h"

#include <gtest/gtest.h>

#include <thread>

namespace salesstaterecordstest_detail {

using Track = TJxcSalesMoneyTrack;
using Kind = TJxcSalesBatchKind;

// Keeps the order of the rows, so a comparison also checks the sorting; no rows give an empty
// list.
QList<int> OrderKeys(TDataSet& AData)
{
    QList<int> keys;
    for (AData.First(); !AData.Eof(); AData.Next())
        keys.append(AData.FieldByName(QStringLiteral("SalesID")).AsInteger());
    return keys;
}

// Base for the tests on money, invoices and stock out. Its helpers read the stored columns with
// plain SQL, so a check sees what is in the database and not what a model object holds in memory.
class StateRecordsDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        // The cache is reached through a static call and is not tied to one fixture object, so
        // numbers kept from an earlier test could otherwise be used with this database.
        TJxcCachingSalesID::Reset(); // the order numbers of this database
    }
    // AColumn goes into the statement as a column name. It also serves for state and quantity
    // columns, which come back as floating point numbers like the money.
    double Money(const QString& AColumn, int ASalesID)
    {
        return Float(
            QStringLiteral("select %1 from t_Jxc_Sales where SalesID=%2").arg(AColumn).arg(ASalesID));
    }
    // A statement that changes no row (DDL) counts as done when it did not fail.
    bool Ddl(const QString& ASql)
    {
        Exec(ASql);
        return !db.LastExecutionFailed();
    }
    int Count(const QString& ATable) { return Scalar(QStringLiteral("select count(*) from %1").arg(ATable)); }
    // Orders 1..3 of customer 3, 100 / 200 / 300 of goods money, each with
    // one line of goods 1 (quantity 1 / 2 / 3).
    void ThreeOrders()
    {
        // 50 pieces in stock are far more than the 1 + 2 + 3 = 6 that the orders need, so a stock
        // out does not fail for want of goods.
        AddGoods(1, QStringLiteral("A"), 50);
        AddCustomer(3, QStringLiteral("张三商行"));
        for (int i = 1; i <= 3; ++i) {
            AddSales(i, 3, QStringLiteral("张三商行"), 100 * i);
            AddSalesLine(10 + i, i, 1, 1, QStringLiteral("A"), i, 100);
        }
    }
    // Any insert into ATable for order 2 raises an error, as a failing
    // write of that order would.
    void FailOrder2(const QString& ATable)
    {
        // The exception comes first because the trigger body refers to it by name.
        ASSERT_TRUE(Ddl(QStringLiteral("create exception E_TEST_FAIL 'order 2 refused'")))
            << db.LastExceptionMessage.toStdString();
        // The trigger reads new.SalesID, so ATable must have that column. Inserts for other orders
        // pass untouched.
        ASSERT_TRUE(Ddl(QStringLiteral("create trigger T_TEST_FAIL for %1 before insert as begin "
                                       "if (new.SalesID = 2) then exception E_TEST_FAIL; end")
                            .arg(ATable)))
            << db.LastExceptionMessage.toStdString();
    }
};

} // namespace salesstaterecordstest_detail

using namespace salesstaterecordstest_detail;

// Follows order 1 through its collections, from the proposal over two refusals to more money than
// the order is worth, and then through its invoices. Order 2 is there to give the customer a
// payment history.
TEST_F(StateRecordsDb, ACollectionProposesTheOpenAmountRefusesZeroAndRecomputesTheState)
{
    AddCustomer(3, QStringLiteral("张三商行"));
    AddSales(1, 3, QStringLiteral("张三商行"), 300);
    AddSales(2, 3, QStringLiteral("张三商行"), 10);
    TJxcSalesMoneyInput paid;
    paid.Money = 10;
    paid.AccountName = QStringLiteral("微信");
    // Pays order 2 in full, 10 of 10. This gives the customer a last used account and keeps order
    // 2 out of the list of open orders below.
    ASSERT_GT(TJxcSalesMoneyRecords::SaveNew(Track::Collection, 2, paid), 0);

    TJxcSalesMoneyProposal p;
    ASSERT_TRUE(TJxcSalesMoneyRecords::Propose(Track::Collection, 1, p));
    EXPECT_EQ(p.Money, 300);
    EXPECT_EQ(p.AccountName, QStringLiteral("微信")); // the customer's last account
    // There is no order 99, so nothing can be proposed.
    EXPECT_FALSE(TJxcSalesMoneyRecords::Propose(Track::Collection, 99, p));

    QString error;
    bool refused = false;
    TJxcSalesMoneyInput in;
    in.Money = 0;
    // A refusal returns 0 in place of a record key, sets the flag and fills in the message. The
    // invoice track refuses zero in the same way, with its own wording.
    EXPECT_EQ(TJxcSalesMoneyRecords::SaveNew(Track::Collection, 1, in, &error, &refused), 0);
    EXPECT_TRUE(refused);
    EXPECT_EQ(error, QStringLiteral("收款金额不能为0元"));
    EXPECT_EQ(TJxcSalesMoneyRecords::SaveNew(Track::Invoice, 1, in, &error, &refused), 0);
    EXPECT_EQ(error, QStringLiteral("开票金额不能为0元"));

    TFbQuery q;
    ASSERT_TRUE(TJxcSalesListLoads::ByCollectionState(false).Open(db, q));
    EXPECT_EQ(OrderKeys(q), QList<int>({1}));
    in.Money = 100;
    EXPECT_GT(TJxcSalesMoneyRecords::SaveNew(Track::Collection, 1, in, &error), 0) << error.toStdString();
    // 100 of 300 is collected, so the state is nsSome.
    EXPECT_EQ(Money(QStringLiteral("CollectionState"), 1), int(nsSome));
    in.Money = 250; // above the open 200: accepted when adding
    EXPECT_GT(TJxcSalesMoneyRecords::SaveNew(Track::Collection, 1, in, &error), 0) << error.toStdString();
    EXPECT_EQ(Money(QStringLiteral("CollectedMoney"), 1), 350);
    // 100 + 250 = 350 is more than the 300 of the order, which gives state 3. Such an order no
    // longer counts as open, so the list that follows is empty.
    EXPECT_EQ(Money(QStringLiteral("CollectionState"), 1), 3);
    ASSERT_TRUE(TJxcSalesListLoads::ByCollectionState(false).Open(db, q));
    EXPECT_TRUE(OrderKeys(q).isEmpty());
    // Neither the refused nor the accepted calls above may leave a transaction open.
    EXPECT_FALSE(connection.InTransaction());

    // A negative invoice lowers the invoiced money; cents stay exact.
    in.Money = 0.1;
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(TJxcSalesMoneyRecords::SaveNew(Track::Invoice, 1, in), 0);
    in.Money = -0.05;
    ASSERT_GT(TJxcSalesMoneyRecords::SaveNew(Track::Invoice, 1, in), 0);
    // 3 * 0.1 - 0.05 = 0.25. Adding 0.1 three times in binary floating point gives slightly more
    // than 0.3, so this exact comparison would show an amount summed without rounding to cents.
    EXPECT_EQ(Money(QStringLiteral("InvoicedMoney"), 1), 0.25);
    EXPECT_EQ(Money(QStringLiteral("InvoiceState"), 1), int(nsSome));
}

// A review changes a stored record. The amount may be kept or lowered freely, but raised only as
// far as the order's open money allows; the remark is saved even when the order is already
// over-collected.
TEST_F(StateRecordsDb, AReviewKeepsTheAmountWithinTheOpenMoneyButAlwaysSavesDateAndRemark)
{
    AddCustomer(3, QStringLiteral("张三商行"));
    AddSales(1, 3, QStringLiteral("张三商行"), 300);
    TJxcSalesMoneyInput in;
    in.Money = 400; // over-collected: open -100
    const int id = TJxcSalesMoneyRecords::SaveNew(Track::Collection, 1, in);
    ASSERT_GT(id, 0);
    // A record stored without a business date shows its creation time.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Account_Change set BusinessDateTime=null, "
                                    "CreationDateTime='2026-12-02 09:00:00' where ChangeID>0")))
        << db.LastExceptionMessage.toStdString();
    TJxcSalesMoneyRecords::TStored stored;
    ASSERT_TRUE(TJxcSalesMoneyRecords::LoadStored(Track::Collection, id, stored));
    EXPECT_EQ(stored.SalesID, 1);
    EXPECT_EQ(stored.Input.Money, 400);
    EXPECT_EQ(stored.Input.BusinessDateTime, dtv::EncodeDate(2026, 12, 2) + dtv::EncodeTime(9, 0, 0, 0));

    stored.Input.Remark = QStringLiteral("月底对账");
    QString error;
    // The amount stays at 400, although that is already more than the 300 of the order. An
    // unchanged amount is not refused, so the remark gets through.
    ASSERT_TRUE(TJxcSalesMoneyRecords::SaveReviewed(Track::Collection, id, stored.Input, &error))
        << error.toStdString();
    ASSERT_TRUE(TJxcSalesMoneyRecords::LoadStored(Track::Collection, id, stored));
    EXPECT_EQ(stored.Input.Remark, QStringLiteral("月底对账"));
    EXPECT_EQ(Money(QStringLiteral("CollectedMoney"), 1), 400);

    bool refused = false;
    // One more than the stored 400, while the open money is 300 - 400 = -100, so there is no room
    // for any increase.
    stored.Input.Money = 401;
    EXPECT_FALSE(TJxcSalesMoneyRecords::SaveReviewed(Track::Collection, id, stored.Input, &error, &refused));
    EXPECT_TRUE(refused);
    EXPECT_EQ(error, QStringLiteral("超出该销售单未收款金额，请重新输入收款金额。"));
    // Lowering is allowed and lowers the collected money.
    stored.Input.Money = 300;
    ASSERT_TRUE(TJxcSalesMoneyRecords::SaveReviewed(Track::Collection, id, stored.Input, &error));
    EXPECT_EQ(Money(QStringLiteral("CollectedMoney"), 1), 300);
    EXPECT_EQ(Money(QStringLiteral("CollectionState"), 1), int(nsAll));

    // An invoice within the open amount may grow.
    in.Money = 100;
    const int inv = TJxcSalesMoneyRecords::SaveNew(Track::Invoice, 1, in);
    ASSERT_GT(inv, 0);
    ASSERT_TRUE(TJxcSalesMoneyRecords::LoadStored(Track::Invoice, inv, stored));
    EXPECT_TRUE(stored.IDString.startsWith(QStringLiteral("KP-"))) << stored.IDString.toStdString();
    // The open money is 300 - 100 = 200, and the record's own 100 comes on top, so 300 is exactly
    // the highest amount it may have.
    stored.Input.Money = 300;
    ASSERT_TRUE(TJxcSalesMoneyRecords::SaveReviewed(Track::Invoice, inv, stored.Input, &error));
    EXPECT_EQ(Money(QStringLiteral("InvoicedMoney"), 1), 300);
    // The order is now fully invoiced, so even one cent more is refused, with the message of the
    // invoice track.
    stored.Input.Money = 300.01;
    EXPECT_FALSE(TJxcSalesMoneyRecords::SaveReviewed(Track::Invoice, inv, stored.Input, &error));
    EXPECT_EQ(error, QStringLiteral("超出该销售单未开票金额，请重新输入开票金额。"));
    EXPECT_FALSE(connection.InTransaction());
}

// One kind of run with the table it writes to. Kept shows the commit policy: 1 means that order 1
// was committed by itself before order 2 failed, 0 that the whole run is a single transaction.
struct BatchCase {
    Kind kind;
    const char* table;
    int kept; // records of the run left after order 2 failed
};

class BatchPolicyDb : public StateRecordsDb, public ::testing::WithParamInterface<BatchCase> { };

// Runs a batch over three orders of which the second cannot be written, checks what is left in the
// database and what the message says, then removes the obstacle and finishes the work.
TEST_P(BatchPolicyDb, ARunKeepsWhatItsPolicySaysWhenTheSecondOrderFails)
{
    const BatchCase c = GetParam();
    ThreeOrders();
    FailOrder2(QString::fromLatin1(c.table));
    TJxcSalesBatchArgs args;
    args.Kind = c.kind;
    args.SalesIDs = {1, 2, 3};
    args.AccountName = QStringLiteral("现金");
    QList<int> seen;
    // Notes each order as the run comes to it, which proves that order 3 was never started after
    // the failure.
    args.BeforeOrder = [&](int, int AID) { seen << AID; };
    const TJxcSalesBatchOutcome out = TJxcSalesBatchRun::Run(args);
    EXPECT_FALSE(out.Ok);
    EXPECT_EQ(out.FailedSalesID, 2);
    EXPECT_EQ(out.NotRun, QList<int>({3}));
    EXPECT_FALSE(seen.contains(3));
    EXPECT_EQ(Count(QString::fromLatin1(c.table)), c.kept);
    EXPECT_EQ(Money(QStringLiteral("CollectedMoney"), 1), c.kind == Kind::Collection ? 100 : 0);
    EXPECT_EQ(Money(QStringLiteral("StockOutQty"), 1), c.kind == Kind::StockOut ? 1 : 0);
    // Holds for the invoice run too: order 1 was invoiced first, but the failure of order 2 takes
    // that back.
    EXPECT_EQ(Money(QStringLiteral("InvoicedMoney"), 1), 0);
    // Only the stock out run moves goods: the one piece of order 1 was committed, 50 - 1 = 49.
    EXPECT_EQ(Stock(1), c.kind == Kind::StockOut ? 49 : 50);
    EXPECT_EQ(Money(QStringLiteral("CollectedMoney"), 3), 0);
    EXPECT_FALSE(connection.InTransaction());

    const QString text = out.MessageText(c.kind);
    EXPECT_TRUE(text.startsWith(QStringLiteral("批处理失败！"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("失败：XS-20261201-000002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("未处理：XS-20261201-000003"))) << text.toStdString();
    // The error text has to come after the list of orders not run, set off by an empty line.
    EXPECT_TRUE(text.contains(QStringLiteral("\n\n")) && text.contains(QStringLiteral("order 2 refused"))
        && text.indexOf(QStringLiteral("未处理")) < text.indexOf(QStringLiteral("order 2 refused")))
        << text.toStdString();
    if (c.kind == Kind::StockOut) {
        EXPECT_TRUE(text.contains(QStringLiteral("\n\nTJxcStockOut.DB_Insert时出错\n")))
            << text.toStdString();
    }

    // Without the failure the rest goes through and the total is said.
    ASSERT_TRUE(Ddl(QStringLiteral("drop trigger T_TEST_FAIL")));
    // Invoicing kept nothing, so all three orders run again. The other two kinds have already
    // committed order 1, and running it again would book it twice.
    args.SalesIDs = c.kind == Kind::Invoice ? QList<int> {1, 2, 3} : QList<int> {2, 3};
    const TJxcSalesBatchOutcome again = TJxcSalesBatchRun::Run(args);
    ASSERT_TRUE(again.Ok) << again.Error.toStdString();
    // The totals cover this run only: 200 + 300 = 500 collected, 100 + 200 + 300 = 600 invoiced,
    // and 2 + 3 = 5 pieces stocked out.
    EXPECT_EQ(again.MessageText(c.kind),
        c.kind == Kind::Collection    ? QStringLiteral("批处理结束，一共收款500.00元！")
            : c.kind == Kind::Invoice ? QStringLiteral("批处理结束，一共开票600.00元！")
                                      : QStringLiteral("批处理结束，一共出库5！"));
}

// Only invoicing is all or nothing; collections and stock outs keep the orders finished before the
// failure.
INSTANTIATE_TEST_SUITE_P(SalesBatch, BatchPolicyDb,
    ::testing::Values(BatchCase {Kind::Collection, "t_Jxc_Account_Change", 1},
        BatchCase {Kind::Invoice, "t_Jxc_Sales_Invoice", 0},
        BatchCase {Kind::StockOut, "t_Jxc_Stock_Out", 1}));

TEST_F(StateRecordsDb, AnOrderThatIsGoneIsSkippedByInvoicingAndFailsACollection)
{
    AddCustomer(3, QStringLiteral("张三商行"));
    AddSales(4, 3, QStringLiteral("张三商行"), 40);
    TJxcSalesBatchArgs args;
    args.Kind = Kind::Invoice;
    // Order 2 was never added. It stands first, so the run meets the gap before it comes to order
    // 4.
    args.SalesIDs = {2, 4};
    const TJxcSalesBatchOutcome out = TJxcSalesBatchRun::Run(args);
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(out.Skipped, QList<int>({2}));
    EXPECT_EQ(out.Done, QList<int>({4}));
    EXPECT_EQ(Money(QStringLiteral("InvoicedMoney"), 4), 40);
    EXPECT_TRUE(out.MessageText(Kind::Invoice).contains(QStringLiteral("已跳过")));
    // The same orders with the other kind: here the missing order ends the run, and order 4 behind
    // it gets no collection.
    args.Kind = Kind::Collection;
    const TJxcSalesBatchOutcome failed = TJxcSalesBatchRun::Run(args);
    EXPECT_FALSE(failed.Ok);
    EXPECT_EQ(failed.FailedSalesID, 2);
    EXPECT_EQ(Money(QStringLiteral("CollectedMoney"), 4), 0);
}

TEST(SalesBatchHelper, PausesSpreadALargeRunOverFourSeconds)
{
    // Up to 10 orders, and for zero or less, the pause is a fixed 300 ms. Above that it is 4000
    // divided by the count, without the fraction: 4000 / 11 = 363, 4000 / 14 = 285, 4000 / 100 =
    // 40. From 4001 orders on nothing is left, so there is no pause.
    const std::pair<int, int> cases[]
        = {{0, 300}, {-1, 300}, {10, 300}, {11, 363}, {14, 285}, {100, 40}, {4001, 0}};
    for (auto [count, ms] : cases)
        EXPECT_EQ(TJxcOrderStateBatchHelper::GetDelayms(count), ms) << count;
    EXPECT_EQ(TJxcSalesBatchRun::ConfirmText(TJxcSalesBatchKind::Invoice, 3),
        QStringLiteral("真的要对3个销售单批量开票吗？"));
}

TEST_F(StateRecordsDb, TwoWorkstationsStockingOutOneOrderGetDifferentOutTimes)
{
    AddGoods(1, QStringLiteral("A"), 20);
    AddGoods(2, QStringLiteral("B"), 20);
    AddCustomer(3, QStringLiteral("张三商行"));
    AddSales(5, 3, QStringLiteral("张三商行"));
    AddSalesLine(11, 5, 1, 1, QStringLiteral("A"), 5);
    AddSalesLine(12, 5, 2, 2, QStringLiteral("B"), 3);

    // The other workstation has stocked out line B and not yet committed.
    OtherWorkstation other;
    OpenOther(other);
    TAnyDB_Firedac_Firebird& otherDb = other.Db;
    const TJxcStockMoveRequest sale = OneLineSale(5, 12, 2, 2, QStringLiteral("B"), 3);
    TJxcTransContext ctx(otherDb);
    otherDb.BeginTrans();
    TJxcStockOut otherOut;
    // These steps run inside the transaction begun above and do not commit it, so the order stays
    // held by this connection until the thread below commits.
    ASSERT_TRUE(TJxcStockMove::SalesStockOutSteps(ctx, sale, otherOut)) << ctx.ErrorText().toStdString();
    EXPECT_EQ(otherOut.OutTimes, 1);

    // It commits while this one waits for the order (whenever that is:
    // either way this one must come second).
    std::thread committer([&] {
        // The delay gives SaveData below time to start and meet the uncommitted stock out. Until
        // the join, only this thread uses otherDb.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        otherDb.CommitTrans();
    });
    TJxcSalesStockOutTrans_ForSingle trans;
    trans.FSalesID = 5;
    ASSERT_TRUE(trans.FDetailList->LoadFromDB_BySalesID(5));
    trans.FThisQtyList->AddOne(11, 5);
    trans.FThisQtyList->AddOne(12, 0);
    const bool ok = trans.SaveData();
    // The result is kept in ok and checked after the join: a failed ASSERT returns at once, and
    // destroying a thread that was not joined ends the whole program.
    committer.join();
    ASSERT_TRUE(ok) << trans.FError.toStdString();
    TJxcStockOut mine;
    ASSERT_TRUE(mine.LoadFromDB_ByOutID(trans.FOutID));
    // The number must be taken after the other commit is visible. Had it been worked out before,
    // both stock outs would be number 1.
    EXPECT_EQ(mine.OutTimes, 2);
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(distinct OutTimes) from t_Jxc_Stock_Out where SalesID=5")), 2);
}
