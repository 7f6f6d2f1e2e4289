// Production orders and their material lines as data (keys, state texts,
// costs, shortages, foreign order numbers), and quotations with their lines
// and the lines of return orders.

#include "InventoryFixture.h"

#include "address/AddressRecord.h"
#include "data/DataSet.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcProduction.h"
#include "inventory/model/JxcQuotation.h"
#include "utils/text/StringList.h"

#include <utility>

using ProductionData = InventoryDb;

namespace productionquotationtest_detail {
// Flattens the list into one comma-separated text, so that a single comparison checks entries,
// order and count together. An empty list gives an empty text, and an entry holding a comma would
// look like two entries.
QString Joined(const TStrings& AList)
{
    QStringList parts;
    for (int i = 0; i < AList.Count(); ++i)
        parts << AList.Strings(i);
    return parts.join(u',');
}
} // namespace productionquotationtest_detail

using productionquotationtest_detail::Joined;
using QuotationData = InventoryDb;

TEST(JxcProduction, StateTexts)
{
    // With false as second argument, states 0 and 1 carry two leading spaces where the finished
    // text has its check mark; with true the bare text comes back. Grids and single fields can
    // thus share the method, and both forms are pinned here for state 0.
    EXPECT_EQ(TJxcProductionProcedure::GetProductionStateString(0, false), QStringLiteral("  未生产"));
    EXPECT_EQ(TJxcProductionProcedure::GetProductionStateString(0, true), QStringLiteral("未生产"));
    EXPECT_EQ(TJxcProductionProcedure::GetProductionStateString(1, false), QStringLiteral("  正在生产..."));
    EXPECT_EQ(TJxcProductionProcedure::GetProductionStateString(2, false), QStringLiteral("√完成生产"));
    // A number outside 0 to 2 gives an empty text, on either side of the range, and not the text
    // of a neighbouring state.
    EXPECT_EQ(TJxcProductionProcedure::GetProductionStateString(3, true), QString());
    EXPECT_EQ(TJxcProductionProcedure::GetProductionStateString(-1, true), QString());
}

TEST(JxcProduction, GridFieldsOfOrders)
{
    TDataSet ds;
    // The set is built by hand, field by field, before Open, so the calculations run without a
    // database. Their results land in the calculated fields added below, which must exist under
    // exactly these names.
    ds.AddField("ProductionID", ftInteger);
    ds.AddField("ProductionQty", ftInteger);
    ds.AddField("ProductionState", ftInteger);
    ds.AddField("TotalMaterialMoney", ftFloat);
    ds.AddField("OtherCost", ftFloat);
    ds.AddField("CreationDateTime", ftDateTime);
    ds.AddField("BeginProductionDatetime", ftDateTime);
    ds.AddField("FinishProductionDatetime", ftDateTime);
    for (const char* calc : {"Calc_TotalCost", "Calc_AvgCost", "Calc_AvgOtherCost"})
        ds.AddCalcField(calc, ftFloat);
    for (const char* calc : {"Calc_BeginProductionDateTime", "Calc_FinishProductionDateTime",
             "Calc_ProductionIDString", "Calc_ProductionStateString"})
        ds.AddCalcField(calc, ftString, 40);
    // One handler runs all seven calculations for a record. The expectations after the second Post
    // show that they are worked out again when the record changes.
    ds.OnCalcFields = [](TDataSet& d) {
        TJxcProductionDataSet::Calc_TotalCost(d);
        TJxcProductionDataSet::Calc_AvgCost(d);
        TJxcProductionDataSet::Calc_AvgOtherCost(d);
        TJxcProductionDataSet::Calc_BeginProductionDateTime(d);
        TJxcProductionDataSet::Calc_FinishProductionDateTime(d);
        TJxcProductionDataSet::Calc_ProductionIDString(d);
        TJxcProductionDataSet::Calc_ProductionStateString(d, true);
    };
    ASSERT_TRUE(ds.Open());
    // State, begin and finish stamp stay unset in this record. The expectations below therefore
    // also cover null: it reads as state 0 and as "not begun" or "not finished".
    ds.Append();
    ds.FieldByName("ProductionID").SetAsInteger(12);
    // A quantity of 0 would make both averages divide by zero; they are expected to be 0 instead.
    ds.FieldByName("ProductionQty").SetAsInteger(0);
    ds.FieldByName("TotalMaterialMoney").SetAsFloat(100.1);
    ds.FieldByName("OtherCost").SetAsFloat(20.2);
    ds.FieldByName("CreationDateTime").SetAsDateTime(dtv::EncodeDate(2026, 12, 1));
    ds.Post();
    // 100.1 + 20.2. EXPECT_EQ compares doubles exactly and allows no tolerance, so the result must
    // be the same double as the literal 120.3.
    EXPECT_EQ(ds.FieldByName("Calc_TotalCost").AsFloat(), 120.3);
    EXPECT_EQ(ds.FieldByName("Calc_AvgCost").AsFloat(), 0);
    EXPECT_EQ(ds.FieldByName("Calc_AvgOtherCost").AsFloat(), 0);
    EXPECT_EQ(ds.FieldByName("Calc_BeginProductionDateTime").AsString(), QStringLiteral("<未开始>"));
    EXPECT_EQ(ds.FieldByName("Calc_FinishProductionDateTime").AsString(), QStringLiteral("<未完成>"));
    // The number is the prefix, the creation date as year, month and day, and the key padded to
    // six digits: 12 becomes 000012.
    EXPECT_EQ(ds.FieldByName("Calc_ProductionIDString").AsString(), QStringLiteral("SC-20261201-000012"));
    EXPECT_EQ(ds.FieldByName("Calc_ProductionStateString").AsString(), QStringLiteral("未生产"));
    EXPECT_TRUE(TJxcProductionDataSet::ProductionState_IsPreparing(ds));

    ds.Edit();
    ds.FieldByName("ProductionQty").SetAsInteger(4);
    ds.FieldByName("ProductionState").SetAsInteger(2);
    // A whole day is 1 in a TDateTime, so + 0.5 means noon. The text expected below is the date
    // alone, without the time.
    ds.FieldByName("BeginProductionDatetime").SetAsDateTime(dtv::EncodeDate(2026, 12, 2) + 0.5);
    ds.Post();
    // The average cost divides the total, 120.3 / 4, while the other average divides OtherCost
    // alone, 20.2 / 4. Neither is rounded to cents: the first is 30.075.
    EXPECT_EQ(ds.FieldByName("Calc_AvgCost").AsFloat(), 120.3 / 4);
    EXPECT_EQ(ds.FieldByName("Calc_AvgOtherCost").AsFloat(), 20.2 / 4);
    EXPECT_EQ(ds.FieldByName("Calc_BeginProductionDateTime").AsString(), QStringLiteral("2026-12-02"));
    EXPECT_EQ(ds.FieldByName("Calc_ProductionStateString").AsString(), QStringLiteral("√完成生产"));
    EXPECT_TRUE(TJxcProductionDataSet::ProductionState_IsFinished(ds));
    EXPECT_FALSE(TJxcProductionDataSet::ProductionState_IsProducing(ds));
}

// Follows one material line from its key through a changed production quantity to its take-out,
// then checks the shortage texts of a hand-made set against a goods cache that the test puts in
// place itself.
TEST_F(ProductionData, MaterialLinesKeysShortagesAndQuantities)
{
    // A new line key is above every line the ledger still names.
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Production_Detail (DetailID, ProductionID) values (80, 1)")));
    ASSERT_TRUE(Exec(
        QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, ProductionDetailID) values (1, 100)")));
    EXPECT_EQ(TJxcProductionDetailDB::GetNextDetailID(), 101);
    // Leaves order 1 without lines for the next check. The stock change stays, so the insert
    // further down still gets key 101.
    ASSERT_TRUE(Exec(QStringLiteral("delete from t_Jxc_Production_Detail where DetailID=80")));

    // An order without lines counts as fully taken out.
    EXPECT_TRUE(TJxcProductionDetailDB::AllMaterialIsStockOuted(1));

    TJxcProductionDetail line;
    line.ProductionID = 1;
    line.RowNo = 1;
    line.GoodsID = 5;
    line.GoodsName = QStringLiteral("木板");
    line.RequiredQty = 0.333;
    line.ProductionQty = 2;
    // MaterialQty is RequiredQty times ProductionQty: 0.333 * 2 = 0.666. The test sets the product
    // itself here and later expects the update to recompute it.
    line.MaterialQty = 0.666;
    ASSERT_TRUE(line.DB_Insert());
    // DB_Insert picks the key and writes it back into the object; the test never set DetailID.
    EXPECT_EQ(line.DetailID, 101);
    EXPECT_TRUE(TJxcProductionDetailDB::IsExistGoodsID(1, 5));
    EXPECT_FALSE(TJxcProductionDetailDB::IsExistGoodsID(1, 6));
    // Nothing of the 0.666 has been taken out yet, so the order has open material.
    EXPECT_TRUE(TJxcProductionDetailDB::IsExistUnStockOutMaterial(1));

    // Changes the stored lines of order 1 to 3 products and recomputes their material: 0.333 * 3 =
    // 0.999. The object "line" still holds the old figures, which is why the result is read back
    // through a fresh list.
    ASSERT_TRUE(TJxcProductionDetailDB::DB_Update_ByProdcutionQty(1, 3));
    TJxcProductionDetailList lines;
    ASSERT_TRUE(lines.LoadFromDB_ByProductionID(1));
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Items(0)->ProductionQty, 3);
    EXPECT_EQ(lines.Items(0)->MaterialQty, 0.999);
    // The quantity taken out now equals the material quantity, 0.999 of 0.999, and this is what
    // makes the order count as fully taken out.
    ASSERT_TRUE(TJxcProductionDetailDB::DB_Update_StockOutQty(101, 0.999));
    EXPECT_TRUE(TJxcProductionDetailDB::AllMaterialIsStockOuted(1));

    // The shortage of a material against the goods cache.
    TJxcGoodsList goods;
    auto g = std::make_unique<TJxcGoods>();
    g->GoodsID = 5;
    g->StockQty = 10;
    // Add takes a plain pointer. release() gives up the unique_ptr's ownership, so the object is
    // not deleted a second time when g goes out of scope.
    goods.Add(g.release());
    // The calculations find the goods through this global slot. exchange puts the test's list
    // there and hands back the former pointer, which is needed for restoring it at the end.
    TJxcGoodsList* previous = std::exchange(JxcGoodsListSlot(), &goods);
    TDataSet ds;
    ds.AddField("GoodsID", ftInteger);
    ds.AddField("GoodsUnit", ftString, 10);
    ds.AddField("MaterialQty", ftFloat);
    ds.AddField("RequiredQty", ftFloat);
    ds.AddField("CostPrice", ftFloat);
    ds.AddCalcField("Calc_CurrentGoodsBalance", ftFloat);
    ds.AddCalcField("Calc_CurrentGoodsState", ftString, 50);
    ds.AddCalcField("Calc_MaterialMoney", ftFloat);
    ds.OnCalcFields = [](TDataSet& d) {
        TJxcProductionDetailDataSet::Calc_CurrentGoodsBalanceAndState(d);
        TJxcProductionDetailDataSet::Calc_MaterialMoney(d);
    };
    ASSERT_TRUE(ds.Open());
    // Goods 5 has 10 in stock: a need of 12.5 lacks 2.5, and a need of exactly 10 is enough. Goods
    // 6 is not in the cache and counts as stock 0, so its whole need of 1 is missing.
    const struct {
        int Goods;
        double Need;
        QString State;
    } cases[] = {{5, 12.5, QStringLiteral("库存不足，缺少 2.5 张")}, {5, 10, QStringLiteral("库存足够")},
        {6, 1, QStringLiteral("库存不足，缺少 1 张")}};
    for (const auto& c : cases) {
        ds.Append();
        ds.FieldByName("GoodsID").SetAsInteger(c.Goods);
        ds.FieldByName("GoodsUnit").SetAsString(QStringLiteral("张"));
        ds.FieldByName("MaterialQty").SetAsFloat(c.Need);
        ds.FieldByName("CostPrice").SetAsFloat(1.1);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("Calc_CurrentGoodsState").AsString(), c.State);
    }
    // Both checks read the record posted last, goods 6. The balance is the stock on hand, here 0,
    // and not what would remain after the need, which would be -1. The money is 1 * 1.1.
    EXPECT_EQ(ds.FieldByName("Calc_CurrentGoodsBalance").AsFloat(), 0);
    EXPECT_EQ(ds.FieldByName("Calc_MaterialMoney").AsFloat(), 1.1);
    // "goods" is a local list. The slot has to point elsewhere before the list is destroyed, or
    // later readers would follow a dangling pointer.
    JxcGoodsListSlot() = previous;
}

TEST_F(ProductionData, OrdersByKeyAndRecentForeignOrderNumbers)
{
    // The order with key i + 1 gets entry i. The entries include a repeat (orders 1 and 4), an
    // empty one (order 3) and one with blanks around it (order 6).
    const char* numbers[] = {"A", "B", "", "A", "C", " D ", "E", "F"};
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, GoodsSpec1, "
                                "ProductionQty, ProductionState, CreationDateTime, ForeignOrderNo) values "
                                "(%1, %2, '书架', '大号', %3, 1, '2026-12-01', '%4')")
                     .arg(i + 1)
                     .arg(i % 2 + 1)
                     .arg(10 * (i + 1))
                     .arg(QLatin1String(numbers[i]))));
    }
    TStringList recent;
    TJxcProductionProcedure::GetForeignOrderNoList_Recent(recent, 5);
    // Going back from order 8, the five numbers are F, E, D, C and A, and the list returns them
    // oldest first. " D " comes out trimmed.
    EXPECT_EQ(Joined(recent), QStringLiteral("A,C,D,E,F"));
    // 0 means no limit. The list is refilled, not extended. A stands after B because a repeated
    // number takes the place of its latest order, 4, and not that of order 1; the empty number of
    // order 3 is left out.
    TJxcProductionProcedure::GetForeignOrderNoList_Recent(recent, 0);
    EXPECT_EQ(Joined(recent), QStringLiteral("B,A,C,D,E,F"));
    TStringList all;
    TJxcProductionProcedure::GetForeignOrderNoList_All(all);
    // Seven entries for eight orders, one more than the unlimited recent list gave, so the two
    // methods do not filter alike.
    EXPECT_EQ(all.Count(), 7);

    EXPECT_EQ(TJxcProductionDB::GetNextProductionID(), 9);
    // Goods alternate from order to order, so goods 1 has the odd orders and 7 is the largest of
    // them.
    EXPECT_EQ(TJxcProductionDB::GetMaxProductionID_ByGoodsID(1), 7);
    EXPECT_EQ(TJxcProductionDB::GetProductionQty(3), 30);
    EXPECT_EQ(TJxcProductionDB::GetProductionIDString(3), QStringLiteral("SC-20261201-000003"));
    // psFinish is stored as 2, the same number the state texts use for a finished order; the next
    // line reads it back as a plain integer.
    EXPECT_TRUE(TJxcProductionDB::DB_Update_State(3, psFinish));
    EXPECT_EQ(TJxcProductionDB::GetProductionState(3), 2);
    EXPECT_FALSE(TJxcProductionDB::GetGoodsNameSpecs_ByProductionID(3).isEmpty());
    // No order 30 exists; the answer is an empty text.
    EXPECT_TRUE(TJxcProductionDB::GetGoodsNameSpecs_ByProductionID(30).isEmpty());

    TJxcProduction order;
    ASSERT_TRUE(order.Load_ByProductionID(4));
    order.Remark = QStringLiteral("加急");
    order.ForeignOrderNo = QStringLiteral("改不到");
    ASSERT_TRUE(order.DB_Update_All());
    // Loading into the same object replaces the values set above, so the expectations see what the
    // table holds. The remark was written, while the foreign order number still has the inserted
    // "A".
    ASSERT_TRUE(order.Load_ByProductionID(4));
    EXPECT_EQ(order.Remark, QStringLiteral("加急"));
    EXPECT_EQ(order.ForeignOrderNo, QStringLiteral("A")); // screens write it through SQL
    EXPECT_EQ(order.GetProductionIDString(), QStringLiteral("SC-20261201-000004"));
}

// Takes a quotation from its key through insert, reload and delete, and checks the texts made from
// it: its number, the address record and the customer line.
TEST_F(QuotationData, KeysNumbersAndCustomerTexts)
{
    // Lines that survived their quotation keep their key taken.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Quotation_Detail (DetailID, QuotationID, RowNo) values (1, 9, 1)")));
    // No quotation exists, but a line still names quotation 9, so the next key is 10. Handing out
    // 9 or less could attach the leftover line to a new quotation.
    EXPECT_EQ(TJxcQuotationDB::GetNextQuotationID(), 10);
    EXPECT_EQ(TJxcQuotationDetailDB::GetNextDetailID(), 2);
    // Return lines are numbered on their own: the quotation line with key 1 has no effect on them,
    // and an empty table starts at 1.
    EXPECT_EQ(TJxcReturnDetailDB::GetNextDetailID(), 1);

    // Quotation 7 does not exist. The number is still built, with 2000-01-01 standing in for the
    // missing creation date and the key padded to 000007.
    EXPECT_TRUE(TJxcQuotationDB::GetQuotationIDString(7).startsWith(QStringLiteral("BJ-20000101-")));
    EXPECT_TRUE(TJxcQuotationDB::GetQuotationIDString(7).endsWith(QStringLiteral("000007")));

    TJxcQuotation q;
    q.FriendID = 3;
    q.FriendName = QStringLiteral("张三商行");
    q.ContactName = QStringLiteral("张三");
    q.PhoneNumbers = QStringLiteral("13800000000");
    q.CreationDateTime = dtv::EncodeDate(2026, 12, 14);
    // Set to a recognisable text to show that DB_Insert does not store it: the copy loaded below
    // has an empty post code.
    q.PostCode = QStringLiteral("不写入");
    ASSERT_TRUE(q.DB_Insert());
    EXPECT_EQ(q.QuotationID, 10);
    EXPECT_EQ(q.QuotationIDString(), QStringLiteral("BJ-20261214-000010"));
    // One number comes from the object's own fields, the other is looked up by key; both must
    // agree for the same quotation.
    EXPECT_EQ(TJxcQuotationDB::GetQuotationIDString(10), QStringLiteral("BJ-20261214-000010"));
    TJxcQuotation back;
    ASSERT_TRUE(back.LoadFromDB_ByQuotationID(10));
    EXPECT_EQ(back.FriendName, QStringLiteral("张三商行"));
    EXPECT_TRUE(back.PostCode.isEmpty());

    // The post code comes from the customer cache.
    TJxcFriendList friends;
    auto f = std::make_unique<TJxcFriend>();
    f->FriendID = 3;
    f->PostCode = QStringLiteral("100000");
    friends.Add(f.release());
    TJxcFriendList* previous = std::exchange(JxcFriendListSlot(), &friends);
    TAddressRecord address;
    // A different post code is put in first, so the expected 100000 proves that GetAddressRecord
    // overwrites the field and takes the value of customer 3, whom the quotation names by
    // FriendID.
    address.SetPostCode(QStringLiteral("999999"));
    back.GetAddressRecord(address);
    EXPECT_EQ(address.Name(), QStringLiteral("张三"));
    EXPECT_EQ(address.CompanyName(), QStringLiteral("张三商行"));
    EXPECT_EQ(address.PostCode(), QStringLiteral("100000"));
    // Put back while "friends" still exists, since the slot must not keep pointing at a local
    // list.
    JxcFriendListSlot() = previous;

    ASSERT_TRUE(back.DB_Delete());
    // With the row gone, a reload reports failure.
    EXPECT_FALSE(back.DB_Reload());

    TDataSet ds;
    for (const char* name : {"FriendName", "Address", "ContactName", "PhoneNumbers"})
        ds.AddField(name, ftString, 50);
    ASSERT_TRUE(ds.Open());
    ds.Append();
    ds.FieldByName("FriendName").SetAsString(QStringLiteral("张三商行"));
    ds.Post();
    // Empty parts keep their commas, so a name alone is followed by three of them and each part
    // stays at its position.
    EXPECT_EQ(TJxcQuotationProcedure::GetQuotationCustomerInfo(ds), QStringLiteral("张三商行,,,"));
}

TEST_F(QuotationData, LinesOfQuotationsAndReturns)
{
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Quotation (QuotationID, FriendID) values (1, 3)")));
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Quotation (QuotationID, FriendID) values (2, 3)")));
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Return (ReturnID, FriendID) values (4, 3)")));
    // Each row is used twice: as a line of quotation 1 or 2, and as a line of the single return 4.
    // The second row has goods 0, a line without goods.
    const struct {
        int DetailID, DocID, RowNo, GoodsID;
        double Qty, Price;
    } rows[] = {{1, 1, 2, 5, 2, 1.1}, {2, 1, 1, 0, 1, 10}, {3, 2, 1, 5, 3, 0.1}};
    for (const auto& r : rows) {
        TJxcQuotationDetail q;
        q.DetailID = r.DetailID;
        q.QuotationID = r.DocID;
        q.RowNo = r.RowNo;
        q.GoodsID = r.GoodsID;
        q.Qty = r.Qty;
        q.Price = r.Price;
        q.Money = r.Qty * r.Price;
        ASSERT_TRUE(q.DB_Insert()) << db.LastExceptionMessage.toStdString();
        TJxcReturnDetail ret;
        ret.DetailID = r.DetailID;
        ret.ReturnID = 4;
        // All three lines go into return 4, so the detail key doubles as row number and keeps the
        // rows distinct.
        ret.RowNo = r.DetailID;
        ret.GoodsID = r.GoodsID;
        ret.Qty = r.Qty;
        ret.Price = r.Price;
        ASSERT_TRUE(ret.DB_Insert()) << db.LastExceptionMessage.toStdString();
    }
    TJxcQuotationDetailList lines;
    ASSERT_TRUE(lines.LoadFromDB_ByQuotationID(1));
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Items(0)->DetailID, 2); // by RowNo
    // 2 * 1.1 + 1 * 10 = 12.2. The line of quotation 2 is not part of it.
    EXPECT_EQ(lines.GoodsMoney(), 12.2);
    EXPECT_NE(lines.Find_ByDetailID(1), nullptr);
    EXPECT_EQ(lines.Find_ByDetailID(3), nullptr);
    EXPECT_TRUE(lines.LoadFromDB_ByQuotationID(8)); // opened, no rows
    EXPECT_EQ(lines.Count(), 0);

    ASSERT_TRUE(lines.LoadFromDB_ByCustomerID_OrderByQuotationIDDESC(3));
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Items(0)->QuotationID, 2);
    ASSERT_TRUE(lines.LoadFromDB_ByCustomerID_OrderByQuotationIDASC(3));
    EXPECT_EQ(lines.Items(0)->DetailID, 2);
    // Customer 4 has no quotations and the load returns false, whereas loading the unknown
    // quotation 8 above returned true with no rows. A caller cannot read the two results the same
    // way.
    EXPECT_FALSE(lines.LoadFromDB_ByCustomerID_OrderByQuotationIDASC(4));

    // Goods 0 finds nothing, also where lines without goods exist.
    EXPECT_FALSE(lines.LoadFromDB_ByGoodsID_OrderByQuotationIDESC(0));
    ASSERT_TRUE(lines.LoadFromDB_ByGoodsID_OrderByQuotationIDESC(5));
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines.Items(0)->QuotationID, 2);

    TJxcQuotationDetail one;
    ASSERT_TRUE(one.Load_ByDetailID(3));
    EXPECT_EQ(one.Price, 0.1);

    TJxcReturnDetailList returns;
    ASSERT_TRUE(returns.LoadFromDB_ByReturnID(4));
    EXPECT_EQ(returns.Count(), 3);
    // 2.2 + 10 + 0.3 = 12.5. The test set no Money on the return lines, yet the sum is complete.
    EXPECT_EQ(returns.GoodsMoney(), 12.5);
    ASSERT_TRUE(returns.LoadFromDB_ByCustomerID_OrderByReturnIDDESC(3));
    EXPECT_EQ(returns.Count(), 3);
    EXPECT_FALSE(returns.LoadFromDB_ByGoodsID_OrderByReturnIDESC(0));
    TJxcReturnDetail r;
    ASSERT_TRUE(r.Load_ByDetailID(2));
    EXPECT_EQ(r.Price, 10);
}
