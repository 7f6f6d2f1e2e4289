// Stock movements: shipments and receipts with their ledger rows and
// balances, a failing step that leaves nothing written, two workstations
// selling the same goods at once on a server, and production orders taking
// materials out and putting products in.

#include "InventoryFixture.h"

#include "data/DbSchema.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/JxcStockMove.h"
#include "support/ExecOrFail.h"
#include "support/ServerDatabase.h"

#include <atomic>
#include <future>
#include <thread>

namespace stocktest_detail {

// Covers stock movements in two settings. StockDb tests run on the fixture's own database: they
// seed goods and document lines, send a request through TJxcStockMove or TJxcProductionStock, and
// compare the goods balance, the ledger rows and the moved quantity on the line, which must agree
// after success and stay untouched after failure. StockServer tests share one server database and
// let separate connections compete for the same goods rows, so there the order of locking, waiting
// and committing decides the result. The employee set in SetUp ends up in the ledger rows and the
// production stamps.
class StockDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        app.CurrentEmployeeID = 7;
        app.CurrentEmployeeName = QStringLiteral("王会计");
    }

    // Returns void because the ASSERT_ macros need that. A failed one leaves this helper and
    // records the failure; it does not by itself stop the calling test.
    void AddGoods(int AID, const QString& AName, double AStock)
    {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, GoodsUnit, StockQty) "
                                        "values (%1, '%2', '个', %3)")
                             .arg(AID)
                             .arg(AName)
                             .arg(AStock)))
            << db.LastExceptionMessage.toStdString();
    }
    // Serves sales and purchase lines alike, as the two tables differ here in the name of their
    // document key column. StockOutQty or StockInQty is not set and starts without a value from
    // this insert.
    void AddLine(
        const QString& ATable, const QString& ADocKey, int ADetailID, int ADocID, int AGoodsID, double AQty)
    {
        ASSERT_TRUE(Exec(
            QStringLiteral("insert into %1 (DetailID, %2, RowNo, GoodsID, Qty) values (%3, %4, 1, %5, %6)")
                .arg(ATable, ADocKey)
                .arg(ADetailID)
                .arg(ADocID)
                .arg(AGoodsID)
                .arg(AQty)))
            << db.LastExceptionMessage.toStdString();
    }
    double Float(const QString& ASql)
    {
        // The db object is shared by the whole test, so text and parameters of an earlier
        // statement are cleared before a new one runs.
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarFloat(ASql);
    }
    double Stock(int AGoodsID)
    {
        return Float(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=%1").arg(AGoodsID));
    }

    // Builds one line of a movement. What moves is ThisQty; the line's key, document and goods
    // must match a row seeded with AddLine, or the movement fails.
    static TJxcStockMoveLine Move(int ADetailID, int ADocID, int AGoodsID, const QString& AName, double AQty)
    {
        TJxcStockMoveLine m;
        m.Line.DetailID = ADetailID;
        m.Line.DocID = ADocID;
        m.Line.RowNo = 1;
        m.Line.GoodsID = AGoodsID;
        m.Line.GoodsName = AName;
        m.Line.GoodsUnit = QStringLiteral("个");
        m.Line.Remark = QStringLiteral("加急");
        m.ThisQty = AQty;
        return m;
    }
    // Wraps lines into a request for one document. No business date is set, which leaves it to the
    // movement to supply one.
    static TJxcStockMoveRequest Request(int ADocID, const QList<TJxcStockMoveLine>& ALines)
    {
        TJxcStockMoveRequest r;
        r.DocID = ADocID;
        r.FriendID = 3;
        r.FriendRef = QStringLiteral("3/张三商行");
        r.Lines = ALines;
        return r;
    }
};

} // namespace stocktest_detail

using stocktest_detail::StockDb;

// 10 → 7 on a sale of 3, then 7 → 11 on a receipt of 4, with the ledger rows,
// the shipment count and the lines' moved quantities.
TEST_F(StockDb, ShipmentAndReceiptWriteTheLedgerAndTheBalance)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddLine(QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("SalesID"), 11, 5, 1, 8);
    AddLine(QStringLiteral("t_Jxc_Purchase_Detail"), QStringLiteral("PurchaseID"), 21, 6, 1, 4);

    QString error;
    int outID = 0;
    // The empty argument after the request is the place for a step of the order itself, run within
    // the same transaction; the rollback test below passes one.
    ASSERT_TRUE(TJxcStockMove::SalesStockOut(
        db, Request(5, {Move(11, 5, 1, QStringLiteral("螺丝"), 3)}), {}, &error, &outID))
        << error.toStdString();
    EXPECT_EQ(Stock(1), 7);
    TJxcStockChangeList ledger;
    ASSERT_TRUE(ledger.LoadRecords_ByStockOutID(outID));
    ASSERT_EQ(ledger.Count(), 1);
    const TJxcStockChange& sale = *ledger.Items(0);
    EXPECT_EQ(sale.StockChangeActionT(), saSalesOut);
    // Qty0 and Qty1 are the balance before and after the movement, and Qty0 - OutQty + InQty =
    // Qty1: 10 - 3 + 0 = 7. The server test later relies on this to link the rows into a chain.
    EXPECT_EQ(sale.Qty0, 10);
    EXPECT_EQ(sale.OutQty, 3);
    EXPECT_EQ(sale.InQty, 0);
    EXPECT_EQ(sale.Qty1, 7);
    EXPECT_EQ(sale.SalesID, 5);
    EXPECT_EQ(sale.SalesDetailID, 11);
    EXPECT_EQ(sale.GoodsUnit, QStringLiteral("个"));
    EXPECT_EQ(sale.Remark, QStringLiteral("加急"));
    EXPECT_EQ(sale.CreatorEmployeeName, QStringLiteral("王会计"));

    TJxcStockOut out;
    ASSERT_TRUE(out.LoadFromDB_ByOutID(outID));
    EXPECT_EQ(out.OutTimes, 1);
    // The text is made from goods name and moved quantity, 3, not from the 8 pieces ordered.
    EXPECT_EQ(out.OutGoodsText, QStringLiteral("螺丝*3"));
    EXPECT_EQ(out.OutGoodsQty, 3);
    EXPECT_EQ(out.FriendRef, QStringLiteral("3/张三商行"));
    // The request gave no business date, so the movement must have filled one in.
    EXPECT_GT(out.BusinessDateTime, 0);
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 3);

    int inID = 0;
    ASSERT_TRUE(TJxcStockMove::PurchaseStockIn(
        db, Request(6, {Move(21, 6, 1, QStringLiteral("螺丝"), 4)}), {}, &error, &inID))
        << error.toStdString();
    EXPECT_EQ(Stock(1), 11);
    ASSERT_TRUE(ledger.LoadRecords_ByStockInID(inID)); // appended
    // Index 0 is still the sale and index 1 the receipt, which starts from the 7 the sale left.
    ASSERT_EQ(ledger.Count(), 2);
    EXPECT_EQ(ledger.Items(1)->StockChangeActionT(), saPurchaseIn);
    EXPECT_EQ(ledger.Items(1)->Qty0, 7);
    EXPECT_EQ(ledger.Items(1)->InQty, 4);
    EXPECT_EQ(ledger.Items(1)->Qty1, 11);
    EXPECT_EQ(ledger.GetInQty_ByPurchaseDetailID(21), 4);
    EXPECT_EQ(Float(QStringLiteral("select StockInQty from t_Jxc_Purchase_Detail where DetailID=21")), 4);
    TJxcStockIn in;
    ASSERT_TRUE(in.LoadFromDB_ByInID(inID));
    EXPECT_EQ(in.InTimes, 1);
    EXPECT_EQ(TJxcStockInDB::GetPurchaseID_ByStockInID(inID), 6);

    // A second shipment of the same order counts one up; its line of 0 moves nothing.
    ASSERT_TRUE(TJxcStockMove::SalesStockOut(db,
        Request(5, {Move(11, 5, 1, QStringLiteral("螺丝"), 2), Move(11, 5, 1, QStringLiteral("螺丝"), 0)}),
        {}, &error, &outID))
        << error.toStdString();
    ASSERT_TRUE(out.LoadFromDB_ByOutID(outID));
    EXPECT_EQ(out.OutTimes, 2);
    // 11 - 2 = 9.
    EXPECT_EQ(Stock(1), 9);
    // One row for the 3 pieces and one for the 2; the line of 0 left no row behind.
    EXPECT_EQ(TJxcStockChangeDB::GetRecordCount_BySalesDetailID(11), 2);
    TJxcStockChangeList bySales;
    ASSERT_TRUE(bySales.LoadRecords_BySalesID(5));
    // 3 + 2 = 5, the same figure the sales line must hold as its moved quantity. For a total over
    // several shipments this sum is the right call, as the other method stops at the first match.
    EXPECT_EQ(bySales.SumOutQty_BySalesDetailID(11), 5);
    EXPECT_EQ(bySales.GetOutQty_BySalesDetailID(11), 3); // the first row
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 5);
    EXPECT_EQ(TJxcStockOutDB::GetSalesID_ByStockOutID(outID), 5);
}

TEST_F(StockDb, RowBuildersRefuseWhatWouldWriteNothingUseful)
{
    TJxcStockDetailLine line;
    line.DetailID = 11;
    line.DocID = 5;
    line.GoodsID = 1;
    // The arguments are the stock-out key, the line, the quantity and the balance before. A
    // quantity of 0, a document key of 0 and a null line are each refused with false, and the
    // count below shows that no row was written.
    EXPECT_FALSE(TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(4, &line, 0, 10));
    EXPECT_FALSE(TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(0, &line, 3, 10));
    EXPECT_FALSE(TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(4, nullptr, 3, 10));
    EXPECT_FALSE(TJxcStockChangeDB::InsertRecord_ForPurchaseDetailStockIn(4, &line, 0, 10));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change")), 0);
    // Negative quantities are accepted, unlike 0: 10 - (-2) = 12, so the stock goes up.
    EXPECT_TRUE(TJxcStockChangeDB::InsertRecord_ForSalesDetailStockOut(4, &line, -2, 10));
    TJxcStockChange row;
    // The row has key 1, so the refused calls above used up no key.
    ASSERT_TRUE(row.Load_ByID(1));
    EXPECT_EQ(row.Qty1, 12); // a line delivered beyond its quantity comes back
    EXPECT_EQ(TJxcStockChangeDB::GetNextChangeID(), 2);
}

// Shipment sequence numbers: count or largest number, whichever is larger.
TEST_F(StockDb, ShipmentNumbersAndDates)
{
    // Order key 0 means no order and gets 0, which is not a shipment number. A real order without
    // shipments starts at 1.
    EXPECT_EQ(TJxcStockOutDB::GetNextOutTimes_BySalesID(0), 0);
    EXPECT_EQ(TJxcStockOutDB::GetNextOutTimes_BySalesID(9), 1);
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, OutTimes, CreationDateTime, "
                            "BusinessDateTime) values (1, 9, 1, '2026-03-05 10:00:00', null)")));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Stock_Out (OutID, SalesID, OutTimes, CreationDateTime, "
                            "BusinessDateTime) values (2, 9, 5, '2026-03-05 10:00:00', '2026-04-01')")));
    // Two records, the larger number being 5. The count would give 3, the largest number gives 6,
    // and 6 is the one that cannot repeat an existing number.
    EXPECT_EQ(TJxcStockOutDB::GetNextOutTimes_BySalesID(9), 6);
    // Without a business date the creation date numbers the record.
    EXPECT_EQ(TJxcStockOutDB::GetStockOutIDString_ByOutID(1),
        TJxcStockOutUtils::MakeStockOutIDString(1, dtv::EncodeDate(2026, 3, 5)));
    EXPECT_EQ(TJxcStockOutDB::GetBusinessDateTime_ByOutID(2), dtv::EncodeDate(2026, 4, 1));
    // There is no record 3; the answer is date 0.
    EXPECT_EQ(TJxcStockOutDB::GetBusinessDateTime_ByOutID(3), 0);
    EXPECT_TRUE(TJxcStockOutDB::UpdateFriendID_BySalesID(4, QStringLiteral("4/李四"), 9));
    // Both shipments of order 9 changed their customer with one call.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Out where FriendID=4")), 2);
    // Order key 0 is refused, so records without an order are not all handed to one customer.
    EXPECT_FALSE(TJxcStockOutDB::UpdateFriendID_BySalesID(4, QStringLiteral("4/李四"), 0));

    TDataSet ds;
    ds.AddField("OutID", ftInteger);
    ds.AddField("OutTimes", ftInteger);
    ds.AddField("BusinessDateTime", ftDateTime);
    ds.AddField("CreationDateTime", ftDateTime);
    ds.AddCalcField("Calc_OutIDString", ftString, 40);
    ds.AddCalcField("Calc_OutTimes", ftInteger);
    ds.OnCalcFields = [](TDataSet& AData) {
        TJxcStockOutDataSet::Calc_StockOutIDString(AData);
        TJxcStockOutDataSet::Calc_OutTimes(AData);
    };
    ASSERT_TRUE(ds.Open());
    ds.Append();
    ds.FieldByName("OutID").SetAsInteger(12);
    ds.FieldByName("OutTimes").SetAsInteger(2);
    // A business date of 0 counts as missing just like the null in record 1, and the creation date
    // is used for the number.
    ds.FieldByName("BusinessDateTime").SetAsDateTime(0);
    ds.FieldByName("CreationDateTime").SetAsDateTime(dtv::EncodeDate(2026, 3, 5));
    ds.Post();
    EXPECT_EQ(ds.FieldByName("Calc_OutIDString").AsString(),
        TJxcStockOutUtils::MakeStockOutIDString(12, dtv::EncodeDate(2026, 3, 5)));
    // The calculated field shows the stored number plus one: 2 becomes 3.
    EXPECT_EQ(ds.FieldByName("Calc_OutTimes").AsInteger(), 3);
}

// A failing step leaves nothing of the document: no stock-out row, no
// ledger row, no balance or line changed, and the reason names the step.
TEST_F(StockDb, AFailingStepRollsBackTheWholeShipment)
{
    AddGoods(1, QStringLiteral("螺丝"), 10);
    AddLine(QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("SalesID"), 11, 5, 1, 8);
    // Goods 99 has no row in the goods table, so the second line of the shipment cannot be booked.
    AddLine(QStringLiteral("t_Jxc_Sales_Detail"), QStringLiteral("SalesID"), 12, 5, 99, 8);

    QString error;
    EXPECT_FALSE(TJxcStockMove::SalesStockOut(db,
        Request(
            5, {Move(11, 5, 1, QStringLiteral("螺丝"), 3), Move(12, 5, 99, QStringLiteral("已删商品"), 1)}),
        {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("时出错"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("商品不存在"))) << error.toStdString();

    // The order's own step fails after every line went through.
    EXPECT_FALSE(TJxcStockMove::SalesStockOut(
        db, Request(5, {Move(11, 5, 1, QStringLiteral("螺丝"), 3)}),
        [](TJxcTransContext& ctx, const TJxcStockOut&) {
            // Fail notes the step and the reason and gives false, which the callback passes on to
            // end the transaction. The error text is the step name, "时出错", a line break and the
            // reason.
            return ctx.Fail(QStringLiteral("TJxcSalesDB.Update_StockOutState"), QStringLiteral("测试"));
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("TJxcSalesDB.Update_StockOutState时出错\n测试"));

    // A line that is not in the database.
    EXPECT_FALSE(TJxcStockMove::SalesStockOut(
        db, Request(5, {Move(13, 5, 1, QStringLiteral("螺丝"), 3)}), {}, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("TJxcSalesDetailDB.Update_StockOutQty时出错")))
        << error.toStdString();

    EXPECT_EQ(Stock(1), 10);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Out")), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change")), 0);
    // coalesce turns null into 0, since AddLine left the quantity unset. Without it the check
    // would rest on how a null is read.
    EXPECT_EQ(
        Float(QStringLiteral("select coalesce(StockOutQty, 0) from t_Jxc_Sales_Detail where DetailID=11")),
        0);
    // A failed movement must also end its transaction; one left open would draw the following
    // statements into it.
    EXPECT_FALSE(connection.InTransaction());

    // And the next good shipment still counts from 1.
    int outID = 0;
    ASSERT_TRUE(TJxcStockMove::SalesStockOut(
        db, Request(5, {Move(11, 5, 1, QStringLiteral("螺丝"), 3)}), {}, &error, &outID));
    TJxcStockOut out;
    ASSERT_TRUE(out.LoadFromDB_ByOutID(outID));
    EXPECT_EQ(out.OutTimes, 1);
}

TEST(JxcTransaction, ConflictsAreRetriedOtherFailuresAreNot)
{
    // The decision rests on the message text alone. The telling words may be part of a longer
    // message with several lines, as in this one.
    EXPECT_TRUE(TJxcTransaction::IsConflictMessage(
        QStringLiteral("deadlock\nupdate conflicts with concurrent update")));
    EXPECT_TRUE(TJxcTransaction::IsConflictMessage(QStringLiteral("lock time-out on wait transaction")));
    EXPECT_TRUE(TJxcTransaction::IsConflictMessage(QStringLiteral("lock conflict on no wait transaction")));
    // A key violation is no conflict between transactions in this sense and is reported at once,
    // as is a reason the program gives itself.
    EXPECT_FALSE(
        TJxcTransaction::IsConflictMessage(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint")));
    EXPECT_FALSE(TJxcTransaction::IsConflictMessage(QStringLiteral("商品不存在（编号3）")));
}

TEST_F(StockDb, ASequenceThatLostIsRunAgainFromItsStart)
{
    int runs = 0;
    QString error;
    EXPECT_TRUE(TJxcTransaction::Run(
        db,
        [&](TJxcTransContext& ctx) {
            // The counter lives outside the transaction and is captured by reference, so it keeps
            // its value when a run is rolled back, unlike the inserted row.
            ++runs;
            ctx.DB.ClearSqlTextAndParams();
            // Each run inserts its own key, 1, 2 and 3. A run that was not rolled back would thus
            // show up as an extra row and not as a key violation.
            ExecOrFail(ctx.DB,
                QStringLiteral("insert into t_Group (GroupID, GroupName) values (%1, 'x')").arg(runs));
            // Runs 1 and 2 report a deadlock after their insert and are repeated; run 3 succeeds
            // and is committed.
            if (runs < 3)
                return ctx.Fail(QStringLiteral("TJxcStockOut.DB_Insert"), QStringLiteral("deadlock"));
            return true;
        },
        &error));
    EXPECT_EQ(runs, 3);
    // Success leaves no reason behind from the runs that lost.
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Group")), 1); // the lost runs were rolled back

    runs = 0;
    EXPECT_FALSE(TJxcTransaction::Run(
        db,
        [&](TJxcTransContext& ctx) {
            // The comma operator counts the run first and then returns the false from Fail.
            return ++runs, ctx.Fail(QStringLiteral("X.Y"), QStringLiteral("磁盘已满"));
        },
        &error));
    // "磁盘已满" does not read as a conflict, so one run is all there is and its reason reaches the
    // caller unchanged.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(error, QStringLiteral("X.Y时出错\n磁盘已满"));
}

// Begin takes the materials not yet taken out, once; finish puts the
// products in, once; the stamps are written the first time only.
TEST_F(StockDb, ProductionBeginAndFinishMoveStockOnce)
{
    AddGoods(1, QStringLiteral("木板"), 10);
    AddGoods(2, QStringLiteral("螺丝"), 5);
    AddGoods(3, QStringLiteral("书架"), 1);
    AddGoods(4, QStringLiteral("胶水"), 0);
    // Three pieces of goods 3 are to be made. Employee keys of 0 stand for stamps not yet written.
    ASSERT_TRUE(Exec(
        QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, ProductionQty, "
                       "ProductionState, BeginProductionEmployeeID, FinishProductionEmployeeID, OtherCost, "
                       "ForeignOrderNo) values (1, 3, '书架', 3, 0, 0, 0, 12.5, 'WX-1')")));
    // Adds one material line of order 1. The order quantity of 3 is fixed in the text, so the
    // material quantity has to be ARequired * 3; AOut is what was taken out before.
    const auto line = [this](int AID, int ARowNo, int AGoods, double ARequired, double AOut) {
        ASSERT_TRUE(Exec(
            QStringLiteral("insert into t_Jxc_Production_Detail (DetailID, RowNo, ProductionID, GoodsID, "
                           "RequiredQty, ProductionQty, MaterialQty, StockOutQty) values (%1, %2, 1, %3, "
                           "%4, 3, %5, %6)")
                .arg(AID)
                .arg(ARowNo)
                .arg(AGoods)
                .arg(ARequired)
                .arg(ARequired * 3)
                .arg(AOut)));
    };
    line(1, 1, 1, 2, 0);
    line(2, 2, 2, 0.5, 0);
    line(3, 3, 4, 1, 3); // already taken out
    line(4, 4, 77, 1, 0); // a material that was deleted

    EXPECT_TRUE(TJxcProductionDetailDB::IsExistUnStockOutMaterial(1));
    QString error;
    // Succeeds although goods 77 does not exist. A sale with a missing goods fails as a whole, but
    // here the line is passed over.
    ASSERT_TRUE(TJxcProductionStock::BeginProduction(db, 1, &error)) << error.toStdString();
    // 10 - 6 = 4, and below 5 - 1.5 = 3.5. Goods 4 stays at 0 because its line was already taken
    // out in full; taking it again would give -3.
    EXPECT_EQ(Stock(1), 4);
    EXPECT_EQ(Stock(2), 3.5);
    EXPECT_EQ(Stock(4), 0);
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.ProductionStateT(), psProducing);
    EXPECT_EQ(order.GetProductionStateString(), QStringLiteral("正在生产..."));
    EXPECT_EQ(order.BeginProductionEmployeeID, 7);
    EXPECT_EQ(order.BeginProductionEmployeeName, QStringLiteral("王会计"));
    EXPECT_GT(order.BeginProductionDatetime, 0);
    EXPECT_EQ(order.ForeignOrderNo, QStringLiteral("WX-1")); // not a column of the row class
    EXPECT_EQ(order.OtherCost, 12.5);
    // Two rows for four lines: neither the line already taken out nor the one with the deleted
    // goods writes to the ledger.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change where StockChangeAction=%1")
                         .arg(int(saProductionMaterialOut))),
        2);
    EXPECT_EQ(TJxcStockChangeDB::GetRecordCount_ByProductionDetailID(2), 1);
    EXPECT_EQ(
        Float(QStringLiteral("select Qty0 - Qty1 from t_Jxc_Stock_Change where ProductionDetailID=2")), 1.5);
    // The line now holds its full material quantity as taken out, and this is what keeps a second
    // begin from moving it again.
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Production_Detail where DetailID=1")), 6);

    // Begun again by someone else: no second stamp, no second take-out.
    app.CurrentEmployeeID = 8;
    // Kept from the first begin, so that the comparison after the second one would notice a
    // rewritten stamp.
    const TDateTime firstBegin = order.BeginProductionDatetime;
    // Beginning again is no error: it returns true and changes nothing, in contrast to finishing
    // twice below.
    ASSERT_TRUE(TJxcProductionStock::BeginProduction(db, 1, &error)) << error.toStdString();
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.BeginProductionEmployeeID, 7);
    EXPECT_EQ(order.BeginProductionDatetime, firstBegin);
    EXPECT_EQ(Stock(1), 4);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change")), 2);

    ASSERT_TRUE(TJxcProductionStock::FinishProduction(db, 1, &error)) << error.toStdString();
    // 1 in stock + 3 produced = 4.
    EXPECT_EQ(Stock(3), 4);
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(order.ProductionStateT(), psFinish);
    // The finish is stamped with the employee current at that moment, 8, while the begin keeps 7.
    EXPECT_EQ(order.FinishProductionEmployeeID, 8);
    TJxcStockChange productIn;
    // The two take-outs have keys 1 and 2, so the product's row is the third.
    ASSERT_TRUE(productIn.Load_ByID(3));
    EXPECT_EQ(productIn.StockChangeActionT(), saProductionProductIn);
    EXPECT_EQ(productIn.Qty0, 1);
    EXPECT_EQ(productIn.InQty, 3);
    EXPECT_EQ(productIn.Qty1, 4);
    // The unit stays empty in this row, although AddGoods gave the goods the unit "个".
    EXPECT_TRUE(productIn.GoodsUnit.isEmpty());

    // Finishing twice would put the products in twice.
    EXPECT_FALSE(TJxcProductionStock::FinishProduction(db, 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("该生产单已经完成"))) << error.toStdString();
    EXPECT_EQ(Stock(3), 4);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Change")), 3);
    // An unknown order is a failure, not an empty begin.
    EXPECT_FALSE(TJxcProductionStock::BeginProduction(db, 2, &error)); // no such order
}

namespace stocktest_detail {

// The shop's database on a private server; each test uses its own goods.
class StockServer : public ServerDatabaseSuite {
protected:
    // Runs once for the whole suite, so its tests see each other's rows. This is why each uses
    // goods and order keys of its own.
    static void SetUpTestSuite() { StartShopDatabase(); }
    // A workstation's own connection.
    static bool Attach(TAnyDBConnection& AConnection, TAnyDB_Firedac_Firebird& ADB)
    {
        // The connection object belongs to the caller and has to outlive its use by ADB. On false
        // the reason is found in ADB's LastExceptionMessage.
        ADB.BindConnection(&AConnection);
        ADB.SetConnectionParams_Remote(QStringLiteral("127.0.0.1"), Server().port(), Path(), Server().user(),
            Server().password(), QStringLiteral("UTF8"));
        return ADB.OpenConnection(false);
    }
    // Opens its own connection and transaction for each call, so it sees what others have
    // committed and nothing still pending. A goods without a row gives -1, which no balance
    // expected here equals.
    static double StockOf(int AGoodsID)
    {
        fb::Connection c;
        c.attach(database->params());
        fb::Transaction t(c);
        t.start();
        fb::Statement s(t,
            QStringLiteral("select cast(StockQty as double precision) from t_Jxc_Goods where GoodsID=%1")
                .arg(AGoodsID));
        s.open();
        const double qty = s.fetch() ? s.value(0).toDouble() : -1;
        t.commit();
        return qty;
    }
    // Returns once the attachment's lock of a goods row is running: it waits
    // on the lock another transaction holds (seen in the monitoring tables,
    // a fresh snapshot each look), or false once AGaveUp says it ended.
    static bool WaitUntilWaitingOnGoodsLock(int AAttachmentID, const std::atomic<bool>& AGaveUp)
    {
        fb::Connection c;
        c.attach(database->params());
        while (!AGaveUp.load()) {
            // Firebird keeps the monitoring data stable within a transaction, so repeating the
            // query in the same one would show the first picture again and the loop could never
            // see the wait begin.
            fb::Transaction t(c);
            t.start();
            // State 1 is a running statement, and one held up by a lock remains in that state. The
            // attachment key is essential: this query's own text contains both phrases it searches
            // for, so without the key it would find itself.
            fb::Statement s(t,
                QStringLiteral("select count(*) from MON$STATEMENTS where MON$STATE=1 and "
                               "MON$ATTACHMENT_ID=%1 and MON$SQL_TEXT containing 'from t_Jxc_Goods where' "
                               "and MON$SQL_TEXT containing 'with lock'")
                    .arg(AAttachmentID));
            s.open();
            const bool waiting = s.fetch() && s.value(0).toInt() > 0;
            t.commit();
            if (waiting)
                return true;
            std::this_thread::yield();
        }
        return false;
    }
    ScriptedUi ui;
};

} // namespace stocktest_detail

using stocktest_detail::StockServer;

// A workstation that holds a goods for its open document makes another
// workstation's sale of it wait, and that sale then starts from the
// balance the first one committed.
TEST_F(StockServer, ASaleWaitsForTheDocumentHoldingItsGoods)
{
    QString error;
    ASSERT_TRUE(database->execute(
        {QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (11, '垫片', 100)"),
            QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, Qty) values "
                           "(111, 31, 1, 11, 9)")},
        error))
        << error.toStdString();

    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird first;
    ASSERT_TRUE(Attach(connection, first)) << first.LastExceptionMessage.toStdString();
    // The lock taken by LockAndRead lasts until the transaction ends, so the transaction has to be
    // open first and stay open until the other side is seen waiting.
    first.BeginTrans();
    double balance = 0;
    ASSERT_TRUE(TJxcStockBalance::LockAndRead(first, 11, balance))
        << first.LastExceptionMessage.toStdString();
    EXPECT_EQ(balance, 100);

    // "done" tells the watcher that the other side has ended, so it does not look for a lock
    // forever. The promise carries the other connection's number to this thread.
    std::atomic<bool> done {false};
    std::promise<int> attachment;
    auto other = std::async(std::launch::async, [&]() -> QString {
        TAnyDBConnection c;
        TAnyDB_Firedac_Firebird db;
        if (!Attach(c, db)) {
            // The promise has to be kept on this path too, since the main thread blocks on it. 0
            // stands for no connection, and "done" then ends the watcher's loop.
            attachment.set_value(0);
            done = true;
            return db.LastExceptionMessage;
        }
        db.ClearSqlTextAndParams();
        // current_connection is the number that the monitoring tables list as MON$ATTACHMENT_ID.
        attachment.set_value(
            db.DoSelect_ScalarInt(QStringLiteral("select current_connection from rdb$database")));
        // Ends the transaction of the query above, so the sale does not run inside it.
        db.CommitTrans();
        TJxcStockMoveRequest r;
        r.DocID = 31;
        TJxcStockMoveLine m;
        m.Line.DetailID = 111;
        m.Line.DocID = 31;
        m.Line.GoodsID = 11;
        m.ThisQty = 4;
        r.Lines << m;
        QString failure;
        (void)TJxcStockMove::SalesStockOut(db, r, {}, &failure); // the failure text tells
        // Set whether the sale succeeded or not. As long as it is false, the sale is still held
        // up.
        done = true;
        return failure;
    });
    // The other side reaches the goods' row and waits for this transaction.
    ASSERT_TRUE(WaitUntilWaitingOnGoodsLock(attachment.get_future().get(), done))
        << other.get().toStdString();
    EXPECT_FALSE(done.load());
    first.ClearSqlTextAndParams();
    // Written by the transaction that holds the lock, from the balance it read under that lock:
    // 100 - 3 = 97.
    first.AddInParam(QStringLiteral("StockQty"), balance - 3);
    ASSERT_TRUE(first.DoUpdate(QStringLiteral("t_Jxc_Goods"), QStringLiteral("GoodsID"), 11));
    // The commit releases the row. It must come before other.get(), or this thread would wait for
    // a sale that waits for this thread's lock.
    first.EndTrans(true);
    const QString failure = other.get();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // The waiting sale started from 97 and took 4. Had it used the balance from before the wait,
    // the result would be 96 and the first 3 pieces would be lost.
    EXPECT_EQ(StockOf(11), 93);
}

// Two workstations on one server sell the same goods at once: no sale is
// lost, and every ledger row starts from the balance the one before left.
TEST_F(StockServer, TwoWorkstationsSellingTheSameGoodsLoseNoStock)
{
    constexpr int Sales = 15;
    QStringList setup {
        QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (1, '螺丝', 500)"),
        QStringLiteral("insert into t_Jxc_Goods (GoodsID, GoodsName, StockQty) values (2, '螺母', 500)")};
    // The line keys are order * 10 + goods, that is 11, 12, 21 and 22; the sellers work out the
    // same keys. 100 pieces per line are more than the 15 * 4 = 60 the larger seller moves.
    for (int order = 1; order <= 2; ++order) {
        setup << QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, Qty) "
                                "values (%1, %2, 1, 1, 100)")
                     .arg(order * 10 + 1)
                     .arg(order)
              << QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, RowNo, GoodsID, Qty) "
                                "values (%1, %2, 2, 2, 100)")
                     .arg(order * 10 + 2)
                     .arg(order);
    }
    QString error;
    ASSERT_TRUE(database->execute(setup, error)) << error.toStdString();

    // Holds each seller back until both have tried to connect, so that the sales overlap and do
    // not simply run one after the other.
    std::atomic<int> ready {0};
    auto seller = [&](int AOrder, double AQty) -> QString {
        TAnyDBConnection connection;
        TAnyDB_Firedac_Firebird db;
        const bool open = Attach(connection, db);
        // Counted even if the connection failed; otherwise the other seller would spin here
        // without end.
        ++ready;
        while (ready.load() < 2)
            std::this_thread::yield();
        if (!open)
            return db.LastExceptionMessage;
        for (int i = 0; i < Sales; ++i) {
            TJxcStockMoveRequest r;
            r.DocID = AOrder;
            // The two orders list the goods in opposite orders.
            for (int goods : AOrder == 1 ? QList<int> {1, 2} : QList<int> {2, 1}) {
                // Goods listed in opposite orders are the case in which two transactions, locking
                // rows as listed, could each hold what the other needs.
                TJxcStockMoveLine m;
                m.Line.DetailID = AOrder * 10 + goods;
                m.Line.DocID = AOrder;
                m.Line.GoodsID = goods;
                m.ThisQty = AQty;
                r.Lines << m;
            }
            QString failure;
            // The first failure ends this seller and its text becomes the result, so a lost
            // conflict shows up in the test with its reason.
            if (!TJxcStockMove::SalesStockOut(db, r, {}, &failure))
                return failure;
        }
        return QString();
    };
    // The sellers move different quantities, 3 and 4. One round of both takes 7 from each goods.
    auto one = std::async(std::launch::async, seller, 1, 3.0);
    auto two = std::async(std::launch::async, seller, 2, 4.0);
    // Both results are fetched before anything is checked, so the reading transaction below starts
    // after the last sale.
    const QString failOne = one.get();
    const QString failTwo = two.get();
    EXPECT_TRUE(failOne.isEmpty()) << failOne.toStdString();
    EXPECT_TRUE(failTwo.isEmpty()) << failTwo.toStdString();

    fb::Connection c;
    c.attach(database->params());
    fb::Transaction t(c);
    t.start();
    for (int goods = 1; goods <= 2; ++goods) {
        fb::Statement stock(t,
            QStringLiteral("select cast(StockQty as double precision) from t_Jxc_Goods where GoodsID=%1")
                .arg(goods));
        stock.open();
        ASSERT_TRUE(stock.fetch());
        // 500 - 15 * 7 = 395.
        EXPECT_EQ(stock.value(0).toDouble(), 500 - Sales * 7.0);
        fb::Statement chain(t,
            QStringLiteral("select cast(Qty0 as double precision), cast(Qty1 as double precision) "
                           "from t_Jxc_Stock_Change where GoodsID=%1 order by ChangeID")
                .arg(goods));
        chain.open();
        // Walks the ledger in key order: each row must start at the balance the row before ended
        // with, the first at 500. Two sales working from the same balance would show as two rows
        // with equal Qty0. This also needs the keys to be given in the order of the balance
        // changes.
        double last = 500;
        int rows = 0;
        while (chain.fetch()) {
            EXPECT_EQ(chain.value(0).toDouble(), last) << "row " << rows;
            last = chain.value(1).toDouble();
            ++rows;
        }
        // 15 sales of each of the two orders, 30 rows per goods.
        EXPECT_EQ(rows, 2 * Sales);
        EXPECT_EQ(last, 500 - Sales * 7.0);
    }
    // Count, distinct count and maximum must all be 15. With numbers starting at 1 this leaves
    // just 1 to 15, each used once: a repeat would lower the distinct count, a gap would raise the
    // maximum.
    fb::Statement times(t,
        QStringLiteral("select SalesID, count(*), count(distinct OutTimes), max(OutTimes) from "
                       "t_Jxc_Stock_Out where SalesID in (1, 2) group by SalesID order by SalesID"));
    times.open();
    for (int order = 1; order <= 2; ++order) {
        ASSERT_TRUE(times.fetch());
        EXPECT_EQ(times.value(1).toInt(), Sales);
        EXPECT_EQ(times.value(2).toInt(), Sales);
        EXPECT_EQ(times.value(3).toInt(), Sales);
    }
    fb::Statement lines(t,
        QStringLiteral("select cast(sum(StockOutQty) as double precision) from t_Jxc_Sales_Detail where "
                       "SalesID in (1, 2)"));
    lines.open();
    ASSERT_TRUE(lines.fetch());
    // Summed over the four lines: one round moves 3 + 3 + 4 + 4 = 14, and 15 rounds make 210. The
    // lines must add up to what left the two goods, 105 each.
    EXPECT_EQ(lines.value(0).toDouble(), 2 * Sales * 7.0);
    t.commit();
}
