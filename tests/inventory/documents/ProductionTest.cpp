// Production orders: the save of order and material lines, begin and
// finish through their runners with the lists' checks, the delete, the
// searches and the part list of several orders.

#include "DocumentsFixture.h"

#include "data/DataSet.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/stock_reports/model/JxcProductionEdit.h"
#include "inventory/stock_reports/model/JxcProductionParts.h"

namespace productiontest {

// One stock ledger row cut down to what the tests compare: the action code, the quantity before,
// the quantity moved and the quantity after. Move has no sign, so the direction shows in Qty0
// against Qty1: {4, 10, 6, 4} took 6 out, {5, 5, 2, 7} put 2 in.
struct LedgerRow {
    int Action;
    double Qty0, Move, Qty1;
    // Compares the doubles exactly, which holds because the expected quantities are whole numbers.
    // It also lets whole lists of rows be compared in one EXPECT_EQ.
    bool operator==(const LedgerRow&) const = default;
};

} // namespace productiontest

using productiontest::LedgerRow;

// Seeds orders and lines by SQL, so that a test can start from a state no runner has led to, then
// lets the runners and the edit model work on them and reads the tables back.
class ProductionTest : public DocumentsDb {
protected:
    // The fixed creation day is what puts 20261201 into the order numbers the tests expect. AState
    // is stored as given, without the material issue or product receipt that normally goes with
    // it.
    void AddOrder(int AID, int AGoodsID, const QString& AName, int AQty, int AState = 0,
        const QString& AExtra = QString())
    {
        // A failed ASSERT leaves this helper and not the test that called it. It needs a function
        // returning void, which is why the seeding helpers give nothing back.
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, "
                                "ProductionQty, ProductionState, BeginProductionEmployeeID, "
                                "FinishProductionEmployeeID, CreationDateTime, ForeignOrderNo, Remark) "
                                "values (%1, %2, '%3', %4, %5, 0, 0, '2026-12-01 10:00:00', '%6', '')")
                     .arg(AID)
                     .arg(AGoodsID)
                     .arg(AName)
                     .arg(AQty)
                     .arg(AState)
                     .arg(AExtra)))
            << db.LastExceptionMessage.toStdString();
    }
    // MaterialQty is worked out here as ARequired times AQty, so 3 a piece for 2 pieces stores 6.
    // AQty should therefore equal the order's own quantity. With AStockOut left at 0 the line
    // counts as not issued.
    void AddLine(int ADetailID, int AOrderID, int ARowNo, int AGoodsID, const QString& AName,
        double ARequired, int AQty, double AStockOut = 0)
    {
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Production_Detail (DetailID, RowNo, ProductionID, "
                                        "GoodsID, GoodsName, RequiredQty, ProductionQty, MaterialQty, "
                                        "StockOutQty, CostPrice) values (%1, %2, %3, %4, '%5', %6, %7, %8, "
                                        "%9, 0)")
                             .arg(ADetailID)
                             .arg(ARowNo)
                             .arg(AOrderID)
                             .arg(AGoodsID)
                             .arg(AName)
                             .arg(ARequired)
                             .arg(AQty)
                             .arg(ARequired * AQty)
                             .arg(AStockOut)))
            << db.LastExceptionMessage.toStdString();
    }
    // Gives the whole ledger, oldest change first. The tests count its rows, so they rely on
    // AddGoods setting an opening stock without writing a ledger row.
    QList<LedgerRow> Ledger()
    {
        QList<LedgerRow> out;
        // Sorting by ChangeID gives the position in the list its meaning: last() is the newest
        // movement.
        TJxcListLoad load {QStringLiteral("select StockChangeAction, Qty0, InQty, OutQty, Qty1"),
            QStringLiteral("from t_Jxc_Stock_Change"), {QStringLiteral("order by ChangeID")}, {}};
        TDataSet rows;
        // EXPECT and not ASSERT, as the function returns a value. If the open fails, the failure
        // is recorded here.
        EXPECT_TRUE(load.Open(db, rows));
        for (rows.First(); !rows.Eof(); rows.Next()) {
            // Reads from the row the cursor stands on at the time of the call, since it holds the
            // data set by reference.
            const auto f = [&](const char* n) { return rows.FieldByName(QLatin1String(n)).AsFloat(); };
            // Whichever of InQty and OutQty is not zero becomes Move; a row with both at zero
            // gives 0.
            out.append({rows.FieldByName(QStringLiteral("StockChangeAction")).AsInteger(), f("Qty0"),
                f("InQty") != 0 ? f("InQty") : f("OutQty"), f("Qty1")});
        }
        return out;
    }
    // The state comes back as a plain int, hence the int(...) around the enum values it is
    // compared with.
    int State(int AID) { return TJxcProductionDB::GetProductionState(AID); }
};

// Takes one order through its whole life. Two shelves need 3 boards and 0.5 screws each, so
// beginning takes out 6 and 1, and finishing puts 2 shelves in.
TEST_F(ProductionTest, BeginAndFinishThroughRunnersMoveStockAfterTheListsChecks)
{
    AddGoods(1, QStringLiteral("木板"), 10);
    // No screws in stock, so that beginning the order has to drive a balance below zero.
    AddGoods(2, QStringLiteral("螺丝"), 0);
    AddGoods(3, QStringLiteral("书架"), 5);
    AddOrder(1, 3, QStringLiteral("书架"), 2);
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 3, 2);
    AddLine(2, 1, 2, 2, QStringLiteral("螺丝"), 0.5, 2);
    const QString no = TJxcProductionDB::GetProductionIDString(1);
    // The number is made of the creation day and the order's key padded to six digits.
    EXPECT_EQ(no, QStringLiteral("SC-20261201-000001"));

    // Not begun: finishing is refused; beginning is asked for.
    EXPECT_EQ(TJxcProductionChecks::FinishRefusal(State(1), false, no),
        QStringLiteral("订单 <SC-20261201-000001> 尚未开始生产，请先点击开始生产!"));
    // The checks answer with the text of the refusal; an empty text means the step is allowed.
    EXPECT_TRUE(TJxcProductionChecks::BeginRefusal(State(1), false, no).isEmpty());
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));
    EXPECT_EQ(TJxcProductionChecks::BeginQuestion(order),
        QStringLiteral("真的开始生产，物料出库吗？\r\n\r\n生产单号：SC-20261201-"
                       "000001\r\n产品名称：书架\r\n生产数量：2"));

    ASSERT_TRUE(TJxcProduction_BeginProduction_Trans_UI::DoTrans(1));
    EXPECT_EQ(State(1), int(psProducing));
    // One row for each material line, in line order and with action 4: boards 10 - 6 = 4, screws 0
    // - 1 = -1. A shortage does not stop the issue.
    EXPECT_EQ(Ledger(), (QList<LedgerRow> {{4, 10, 6, 4}, {4, 0, 1, -1}}));
    EXPECT_EQ(Stock(1), 4);
    EXPECT_EQ(Stock(2), -1);
    EXPECT_EQ(goods.GetGoodsBalance_ByGoodsID(2), -1); // the lists' balances follow

    // Everything issued: begin again is refused, finish is allowed.
    const bool allIssued = TJxcProductionDetailDB::AllMaterialIsStockOuted(1);
    // The state is still "producing" here, so it is the flag for everything being issued that
    // brings this text.
    EXPECT_EQ(TJxcProductionChecks::BeginRefusal(State(1), allIssued, no),
        QStringLiteral("订单 <SC-20261201-000001> 已经开始生产，所有物料均已经出库，不能重复执行生产操作!"));
    EXPECT_TRUE(TJxcProductionChecks::FinishRefusal(State(1), allIssued, no).isEmpty());

    ASSERT_TRUE(TJxcProduction_FinishProduction_Trans_UI::DoTrans(1));
    EXPECT_EQ(State(1), int(psFinish));
    // Finishing writes action 5 for the product: 5 shelves in stock and 2 made give 7.
    EXPECT_EQ(Ledger().last(), (LedgerRow {5, 5, 2, 7}));
    EXPECT_EQ(Stock(3), 7);
    EXPECT_EQ(goods.GetGoodsBalance_ByGoodsID(3), 7);
    EXPECT_EQ(TJxcProductionChecks::FinishRefusal(State(1), true, no),
        QStringLiteral("订单 <SC-20261201-000001> 已经完成生产，不能重复执行生产操作!"));
    EXPECT_EQ(TJxcProductionChecks::BeginRefusal(State(1), true, no),
        QStringLiteral("订单 <SC-20261201-000001> 已经完成生产，成品已经入库，不能重复执行生产操作!"));
    // A second finish never puts the products in twice; a missing order does nothing.
    EXPECT_FALSE(TJxcProduction_FinishProduction_Trans_UI::DoTrans(1));
    EXPECT_FALSE(TJxcProduction_BeginProduction_Trans_UI::DoTrans(99));
    EXPECT_EQ(Stock(3), 7);
    // Two issues and one receipt; the two refused runs have added no row.
    EXPECT_EQ(Ledger().size(), 3);
}

// Two obstacles stand in the way of finishing, the unissued line and the product without a goods
// record. The test clears the first to show that the second stops the runner by itself.
TEST_F(ProductionTest, FinishWithUnissuedMaterialIsRefusedAndDeletedProductWritesNothing)
{
    AddGoods(1, QStringLiteral("木板"), 10);
    // Goods 3 is not added in this test, so the order points at a product that does not exist.
    // State 1 makes it count as begun.
    AddOrder(1, 3, QStringLiteral("已删除的产品"), 1, 1);
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 2, 1);
    // The line needs 2 x 1 = 2 and has 0 issued, so the material check answers before any product
    // is looked for.
    EXPECT_EQ(
        TJxcProductionChecks::FinishRefusal(State(1), TJxcProductionDetailDB::AllMaterialIsStockOuted(1),
            TJxcProductionDB::GetProductionIDString(1)),
        QStringLiteral("订单 <SC-20261201-000001> 还有部分配件未出库，请先出库，再完成生产!"));
    // Raises the issued quantity to the line's MaterialQty of 2, after which the materials are no
    // reason to refuse.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Production_Detail set StockOutQty=2 where DetailID=1")))
        << db.LastExceptionMessage.toStdString();
    EXPECT_FALSE(TJxcProduction_FinishProduction_Trans_UI::DoTrans(1));
    // The refused run leaves the state and the ledger as they were, so nothing of it was stored by
    // halves.
    EXPECT_EQ(State(1), int(psProducing));
    EXPECT_TRUE(Ledger().isEmpty());
}

// Builds an order the way the dialog does: propose it, fill the lines, pick a product, save. The
// sums are checked first on the lines and then on the stored order.
TEST_F(ProductionTest, NewOrderSavesLinesWithFreshKeysAndTheSums)
{
    // The last argument is the cost price that the line takes over, here 2.5 for a board and 0.1
    // for a screw.
    AddGoods(1, QStringLiteral("木板"), 10, 0, {}, 0, 0, 2.5);
    AddGoods(2, QStringLiteral("螺丝"), 10, 0, {}, 0, 0, 0.1);
    AddGoods(3, QStringLiteral("书架"), 0);
    // Keys in use elsewhere: the new lines go above them.
    AddOrder(7, 3, QStringLiteral("书架"), 1);
    // Line key 40 and order key 7 make 41 and 8 the next free keys expected below.
    AddLine(40, 7, 1, 1, QStringLiteral("木板"), 1, 1);

    TJxcProduction order;
    TJxcProductionEdit::NewOrder(order);
    // The key is proposed before anything is stored: highest key 7, plus one.
    EXPECT_EQ(order.ProductionID, 8);
    EXPECT_EQ(order.ProductionQty, 1);
    EXPECT_EQ(order.CreatorEmployeeName, QStringLiteral("王会计"));
    TDataSet ds(QStringLiteral("QueryDetail"));
    TJxcProductionLines lines(ds);
    // The fields are defined first and the set is then opened without rows, ready to take lines.
    lines.DefineFields();
    lines.LoadRecords_NoRecord();
    lines.InitCounters(5); // a stale counter: the save takes a fresh one
    // The second argument is the order's quantity, by which a line's need for one piece is
    // multiplied.
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(1), 1));
    // Changes the line through the data set as typing in the grid would; a field takes a value
    // only between Edit and Post.
    ds.Edit();
    ds.FieldByName(QStringLiteral("RequiredQty")).SetAsFloat(2);
    ds.Post();
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(2), 1));
    ds.Edit();
    ds.FieldByName(QStringLiteral("RequiredQty")).SetAsFloat(3);
    ds.Post();
    // Recalculates every line for 5 pieces: 2 x 5 = 10 boards and 3 x 5 = 15 screws. The order's
    // own quantity is a separate value and has to be set as well.
    lines.SetProductionQty(5);
    order.ProductionQty = 5;
    const TJxcProductionSums sums = lines.GetSums();
    // RequiredQty and RequiredMoney are for one piece: 2 + 3 = 5, and 2 x 2.5 + 3 x 0.1 = 5.3.
    EXPECT_EQ(sums.RequiredQty, 5);
    // The totals are for the whole order: 10 + 15 = 25, and 5.3 x 5 = 26.5.
    EXPECT_EQ(sums.TotalQty, 25);
    EXPECT_EQ(sums.RequiredMoney, 5.3);
    EXPECT_EQ(sums.TotalMoney, 26.5);

    // Without a product nothing is stored.
    int id = 0;
    QString error;
    // The id of 0 asks for a new order. The refusal comes back as text in error, and the same
    // order and lines can be saved again once a product is chosen.
    EXPECT_FALSE(TJxcProductionEdit::Save(order, lines, id, error));
    EXPECT_EQ(error, QStringLiteral("产品名称不能为空，请选择要生产的产品！"));
    TJxcProductionEdit::ApplyProduct(order, *goods.Find_ByGoodsID(3));
    order.ForeignOrderNo = QStringLiteral("WX-88");
    order.OtherCost = 3.5;
    ASSERT_TRUE(TJxcProductionEdit::Save(order, lines, id, error)) << error.toStdString();
    // Save hands the stored key back through id.
    EXPECT_EQ(id, 8);

    TJxcProduction stored;
    ASSERT_TRUE(stored.Load_ByProductionID(8));
    EXPECT_EQ(stored.GoodsName, QStringLiteral("书架"));
    EXPECT_EQ(stored.ProductionQty, 5);
    EXPECT_EQ(stored.ProductionStateT(), psPreparing);
    EXPECT_EQ(stored.ForeignOrderNo, QStringLiteral("WX-88"));
    // The test has set none of these fields on the order, so Save filled them from the lines.
    EXPECT_EQ(stored.RequiredMaterialKindCount, 2);
    EXPECT_EQ(stored.RequiredMaterialQty, 5);
    EXPECT_EQ(stored.TotalMaterialQty, 25);
    EXPECT_EQ(stored.TotalMaterialMoney, 26.5);
    // The text lists the need for one piece, 2 and 3, and not the 10 and 15 of the whole order.
    EXPECT_EQ(stored.RequiredMaterialText, QStringLiteral("木板*2，螺丝*3"));
    // Material and other cost shared among the pieces: (26.5 + 3.5) / 5 = 6.
    EXPECT_EQ(TJxcProductionEdit::AvgCost(stored), 6);
    TJxcProductionDetailList saved;
    ASSERT_TRUE(saved.LoadFromDB_ByProductionID(8));
    ASSERT_EQ(saved.Count(), 2);
    // The new lines follow the highest stored key, 40, although the counter had been set to 5.
    EXPECT_EQ(saved.Items(0)->DetailID, 41);
    EXPECT_EQ(saved.Items(1)->DetailID, 42);
    EXPECT_EQ(saved.Items(0)->RowNo, 1);
    EXPECT_EQ(saved.Items(1)->RowNo, 2);
    EXPECT_EQ(saved.Items(0)->MaterialQty, 10);
    EXPECT_EQ(saved.Items(1)->MaterialQty, 15);
    EXPECT_EQ(saved.Items(1)->CostPrice, 0.1);

    // An order of no quantity has no average cost.
    stored.ProductionQty = 0;
    EXPECT_EQ(TJxcProductionEdit::AvgCost(stored), 0);
    EXPECT_EQ(TJxcProductionEdit::AvgOtherCost(stored), 0);
}

// Goes through what a change may do to an order already begun: issued lines and the quantity stay,
// a new material may join, and a finished or vanished order is not written.
TEST_F(ProductionTest, ModifyKeepsStockMovesAndRefusesWhatMayNotChange)
{
    AddGoods(1, QStringLiteral("木板"), 10);
    AddGoods(2, QStringLiteral("螺丝"), 10);
    AddGoods(3, QStringLiteral("书架"), 0);
    AddOrder(1, 3, QStringLiteral("书架"), 2);
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 3, 2);
    // Issues 6 boards, so stock goes from 10 to 4 and the line carries StockOutQty 6.
    ASSERT_TRUE(TJxcProduction_BeginProduction_Trans_UI::DoTrans(1));

    TDataSet ds(QStringLiteral("QueryDetail"));
    TJxcProductionLines lines(ds);
    lines.DefineFields();
    lines.InitCounters(TJxcProductionDetailDB::GetNextDetailID());
    ASSERT_TRUE(lines.LoadRecords_ByProductionID(1));
    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(1));

    // The issued line stays; the order's state names the reason.
    QString message;
    // The current row is the issued board line. The 1 is the order's key, from which the number in
    // the message is made.
    EXPECT_FALSE(lines.CanDeleteCurrent(1, message));
    EXPECT_EQ(message, QStringLiteral("SC-20261201-000001 已经开始生产，物料<木板>已经出库，不能删除物料！"));

    // A material added to the producing order: saved, then begin issues only it.
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(2), 2));
    EXPECT_TRUE(lines.CanDeleteCurrent(1, message)); // a new line goes at once
    order.ProductionQty = 9; // locked while producing
    // An id other than 0 asks for a change of that stored order instead of a new one.
    int id = 1;
    QString error;
    ASSERT_TRUE(TJxcProductionEdit::Save(order, lines, id, error)) << error.toStdString();
    ASSERT_TRUE(order.Load_ByProductionID(1));
    // The 9 is dropped without an error, and the stored quantity of 2 stays.
    EXPECT_EQ(order.ProductionQty, 2);
    EXPECT_EQ(order.ProductionStateT(), psProducing);
    EXPECT_GT(order.BeginProductionDatetime, 0);
    // The 6 issued must outlast the save. If it fell back to 0, the next begin would take the
    // boards out a second time.
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Production_Detail where DetailID=1")), 6);
    EXPECT_TRUE(TJxcProductionDetailDB::IsExistUnStockOutMaterial(1));
    // Beginning again is accepted while a line is unissued. The ledger gains one row for the new
    // material, 1 x 2 = 2 from a stock of 10, and the boards' row stays alone.
    ASSERT_TRUE(TJxcProduction_BeginProduction_Trans_UI::DoTrans(1));
    EXPECT_EQ(Ledger(), (QList<LedgerRow> {{4, 10, 6, 4}, {4, 10, 2, 8}}));

    // Finished: not saved again; gone: not saved either.
    ASSERT_TRUE(TJxcProduction_FinishProduction_Trans_UI::DoTrans(1));
    // The order object was loaded while producing and still says so, so the refusal rests on the
    // state in the database.
    EXPECT_FALSE(TJxcProductionEdit::Save(order, lines, id, error));
    EXPECT_EQ(error, QStringLiteral("本单已经完成生产，不能再修改！"));
    AddOrder(2, 3, QStringLiteral("书架"), 1);
    ASSERT_TRUE(Exec(QStringLiteral("delete from t_Jxc_Production where ProductionID=2")));
    TDataSet ds2(QStringLiteral("QueryDetail"));
    TJxcProductionLines none(ds2);
    none.DefineFields();
    none.LoadRecords_NoRecord();
    int gone = 2;
    // The data are those of finished order 1, but the message speaks of a missing order: it is the
    // id passed in that picks the row.
    TJxcProduction old = order;
    EXPECT_FALSE(TJxcProductionEdit::Save(old, none, gone, error));
    EXPECT_EQ(error, QStringLiteral("该生产单已经不存在，不能保存！"));
    // Order 1 alone is left; the save has not put the deleted one back.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Production")), 1);
}

// The source order is finished and fully issued, the hardest case for a copy that must start with
// neither.
TEST_F(ProductionTest, DuplicateStartsPreparingWithNothingIssued)
{
    AddGoods(1, QStringLiteral("木板"), 10);
    AddGoods(3, QStringLiteral("书架"), 0);
    AddOrder(1, 3, QStringLiteral("书架"), 2, 0, QStringLiteral("WX-1"));
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 3, 2);
    ASSERT_TRUE(TJxcProduction_BeginProduction_Trans_UI::DoTrans(1));
    ASSERT_TRUE(TJxcProduction_FinishProduction_Trans_UI::DoTrans(1));

    TJxcProduction copy;
    // An unknown source gives false.
    EXPECT_FALSE(TJxcProductionEdit::DuplicateOrder(99, copy));
    ASSERT_TRUE(TJxcProductionEdit::DuplicateOrder(1, copy));
    EXPECT_EQ(copy.ProductionID, 2);
    EXPECT_EQ(copy.ProductionStateT(), psPreparing);
    EXPECT_EQ(copy.BeginProductionEmployeeID, 0);
    EXPECT_EQ(copy.BeginProductionDatetime, 0);
    EXPECT_TRUE(copy.FinishProductionEmployeeName.isEmpty());
    EXPECT_EQ(copy.ProductionQty, 2);
    EXPECT_EQ(copy.ForeignOrderNo, QStringLiteral("WX-1"));
    TDataSet ds(QStringLiteral("QueryDetail"));
    TJxcProductionLines lines(ds);
    lines.DefineFields();
    lines.LoadRecords_NoRecord();
    lines.InitCounters(TJxcProductionDetailDB::GetNextDetailID());
    // Copies the finished order's lines. The counters are set beforehand, as the copies need keys
    // of their own.
    ASSERT_TRUE(lines.CopyRecords_ByProductionID(1));
    int id = 0;
    QString error;
    ASSERT_TRUE(TJxcProductionEdit::Save(copy, lines, id, error)) << error.toStdString();
    EXPECT_EQ(id, 2);
    // The source line has 6 issued and the copy starts at 0, while its need of 3 x 2 = 6 is taken
    // over.
    EXPECT_EQ(
        Float(QStringLiteral("select StockOutQty from t_Jxc_Production_Detail where ProductionID=2")), 0);
    EXPECT_EQ(
        Float(QStringLiteral("select MaterialQty from t_Jxc_Production_Detail where ProductionID=2")), 6);
    EXPECT_EQ(State(2), int(psPreparing));
}

// One order in each state. The two that have moved stock are refused, each with its own text.
TEST_F(ProductionTest, OnlyPreparingOrdersAreDeletedWithTheirLines)
{
    AddOrder(1, 3, QStringLiteral("书架"), 1, 0);
    AddLine(1, 1, 1, 1, QStringLiteral("木板"), 1, 1);
    AddOrder(2, 3, QStringLiteral("书架"), 1, 1);
    AddLine(2, 2, 1, 1, QStringLiteral("木板"), 1, 1, 1);
    // This order has no lines, so its refusal can come from the state alone.
    AddOrder(3, 3, QStringLiteral("书架"), 1, 2);
    QString error;
    EXPECT_FALSE(TJxcProductionEdit::Delete(2, error));
    EXPECT_EQ(error, QStringLiteral("SC-20261201-000002 已经开始生产，所需配件已经出库，不允许删除！"));
    EXPECT_FALSE(TJxcProductionEdit::Delete(3, error));
    EXPECT_EQ(error,
        QStringLiteral("SC-20261201-000003 已经完成生产，所需配件已经出库，成品已经入库，不允许删除！"));
    ASSERT_TRUE(TJxcProductionEdit::Delete(1, error)) << error.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Production")), 2);
    // The line of order 2 is left; the line of order 1 went with its order.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Production_Detail")), 1);
}

// The four orders are laid out so that a search for 12 meets it in three different places, and one
// foreign number holds the wildcard characters themselves.
TEST_F(ProductionTest, ListLoadsFindByKeyStateAndGoods)
{
    AddOrder(3, 3, QStringLiteral("书架"), 1, 0, QStringLiteral("TB-120"));
    AddOrder(12, 4, QStringLiteral("椅子"), 1, 1);
    AddOrder(20, 4, QStringLiteral("椅子12号"), 1, 2);
    AddOrder(21, 4, QStringLiteral("桌子"), 1, 0, QStringLiteral("x%_"));
    // Keeps the order in which the rows arrive, so the comparisons below check the sorting too.
    const auto ids = [this](const TJxcListLoad& ALoad) {
        TDataSet rows;
        EXPECT_TRUE(ALoad.Open(db, rows));
        QList<int> out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out << rows.FieldByName(QStringLiteral("ProductionID")).AsInteger();
        return out;
    };
    // The spaces around the key are cut off. 12 is found in the foreign number TB-120, in the
    // order's own number and in the name 椅子12号.
    EXPECT_EQ(ids(TJxcProductionEdit::Load_ByKey(QStringLiteral(" 12 "))), (QList<int> {3, 12, 20}));
    // "%_": the "%" at its start dropped, "_" any one character.
    EXPECT_EQ(ids(TJxcProductionEdit::Load_ByKey(QStringLiteral("%_"))), (QList<int> {3, 12, 20, 21}));
    // Inside the key a "%" stands for any run of characters, here the 12 in 椅子12号.
    EXPECT_EQ(ids(TJxcProductionEdit::Load_ByKey(QStringLiteral("椅子%号"))), (QList<int> {20}));
    // An empty key sets no condition and loads every order.
    EXPECT_EQ(ids(TJxcProductionEdit::Load_ByKey(QString())), (QList<int> {3, 12, 20, 21}));
    EXPECT_EQ(ids(TJxcProductionEdit::Load_ByState(0)), (QList<int> {3, 21}));
    EXPECT_EQ(ids(TJxcProductionEdit::Load_ByGoodsID(4)), (QList<int> {12, 20, 21}));
}

// Goods A is needed by both orders and has to come out as one part with its needs added up.
TEST_F(ProductionTest, PartListSumsTheNeedOfSeveralOrdersAgainstStock)
{
    AddGoods(1, QStringLiteral("A"), 5);
    AddGoods(2, QStringLiteral("B"), 0);
    AddGoods(3, QStringLiteral("C"), 10);
    AddOrder(1, 9, QStringLiteral("产品一"), 1);
    AddLine(1, 1, 1, 1, QStringLiteral("A"), 4, 1);
    AddLine(2, 1, 2, 3, QStringLiteral("C"), 1, 1);
    AddOrder(2, 9, QStringLiteral("产品二"), 1);
    AddLine(3, 2, 1, 2, QStringLiteral("B"), 2, 1);
    AddLine(4, 2, 2, 1, QStringLiteral("A"), 4, 1);

    TPartList parts;
    ASSERT_TRUE(parts.Build({1, 2}));
    ASSERT_EQ(parts.Count(), 3);
    struct Want {
        const char* Name;
        double Need, Remain, Less;
    };
    // Parts stand in the order they are first met: A and C from order 1, then B from order 2. A
    // needs 4 + 4 = 8 against 5 in stock, so -3 remains and 3 are short. C is covered, so its
    // shortage is 0.
    const Want want[] = {{"A", 8, -3, 3}, {"C", 1, 9, 0}, {"B", 2, -2, 2}};
    for (int i = 0; i < 3; ++i) {
        const TPart& p = *parts.Items(i);
        EXPECT_EQ(p.GoodsName, QString::fromUtf8(want[i].Name));
        EXPECT_EQ(p.RowNo, i + 1);
        EXPECT_EQ(p.NeedQty, want[i].Need);
        EXPECT_EQ(p.RemainQty, want[i].Remain);
        EXPECT_EQ(p.LessQty, want[i].Less);
    }
    // The find gives the list's own item and not a copy, and nullptr for goods that are in no
    // order.
    EXPECT_EQ(parts.Find_ByGoodsID(2), parts.Items(2));
    EXPECT_EQ(parts.Find_ByGoodsID(77), nullptr);

    // A covered part shows no shortage, so the shortage column sums 5.
    TDataSet table;
    TPartList::DefineFields(table);
    parts.FillDataSet(table);
    double less = 0;
    int empty = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        // For covered C the table holds null where the part itself holds 0. Null reads as 0 in the
        // sum, 3 + 0 + 2 = 5, so IsNull is what tells the empty cell apart.
        const TField& f = table.FieldByName(QStringLiteral("LessQty"));
        less += f.AsFloat();
        empty += f.IsNull() ? 1 : 0;
    }
    EXPECT_EQ(less, 5);
    EXPECT_EQ(empty, 1);
}
