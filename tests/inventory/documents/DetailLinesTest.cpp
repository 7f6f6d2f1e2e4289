// The goods lines of a document while they are edited: temporary keys and
// row numbers, the quantity and money of every post, barcode scanning, the
// default prices, deleting, sums, and the hand-over to the order's save.

#include "DocumentsFixture.h"

#include "data/DataSet.h"
#include "inventory/documents/model/JxcDetailLines.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcSales.h"

#include <gtest/gtest.h>

namespace detaillinestest_detail {

using Scene = TJxcFrameDetailEditor_WorkScene;

// Gives the tests a sales document under edit that starts with no lines. The tests change it
// through lines and check the outcome in detail, the data set that lines works on. DetailID,
// RowNo, QtyStr, Qty and Money are read back from there, while the SQL helpers of the base fixture
// prepare and check what is stored.
class LinesDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        lines.DefineFields();
        // A fatal failure here makes GoogleTest skip the test body, so a test does not run on a
        // data set that was not opened.
        ASSERT_TRUE(lines.LoadRecords_NoRecord());
    }
    // Walks a clone, so reading a column does not move the cursor of detail. The SetCurrent and
    // DeleteCurrent calls work on the current record and would otherwise hit another line after a
    // check.
    QList<int> Ints(const QString& AField)
    {
        QList<int> out;
        auto c = detail.Clone();
        for (c->First(); !c->Eof(); c->Next())
            out << c->FieldByName(AField).AsInteger();
        return out;
    }
    // Has to stay declared before lines: members are constructed in this order, and lines is
    // handed detail in its constructor.
    TDataSet detail {QStringLiteral("QuerySalesDetail")};
    TJxcDetailLines lines {Scene::wsSales, detail};
};

} // namespace detaillinestest_detail

using namespace detaillinestest_detail;

TEST_F(LinesDb, NewLinesSortAfterLoadedOnesAndTheSaveRenumbersThemInOneTransaction)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2);
    AddGoods(2, QStringLiteral("螺母"), 10, 3);
    AddGoods(3, QStringLiteral("垫片"), 10, 4);
    AddSales(76, 0, QString());
    AddSalesLine(30, 76, 1, 1, QStringLiteral("螺丝"), 1);
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Stock_Change (ChangeID, SalesDetailID, GoodsID) values (1, 40, 1)")));

    lines.InitCounters(TJxcDetailSceneInfo::GetNextDetailID(Scene::wsSales));
    EXPECT_EQ(lines.FCachedNextDetailID, 40); // the next one handed out is 41
    for (int id : {1, 2, 3})
        ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(id), false, 0));
    // Temporary row numbers start at 100001, far above the small numbers of stored lines, so added
    // lines sort behind loaded ones until they are renumbered.
    EXPECT_EQ(Ints(QStringLiteral("RowNo")), (QList<int> {100001, 100002, 100003}));
    EXPECT_EQ(Ints(QStringLiteral("DetailID")), (QList<int> {41, 42, 43}));

    // The user moves the last line to the top before saving.
    ASSERT_TRUE(detail.Locate(QStringLiteral("GoodsID"), 3));
    ASSERT_TRUE(detail.Edit());
    // 1 is below 100002 and 100001, so the line of goods 3 comes first and the order becomes goods
    // 3, 1, 2.
    detail.FieldByName(QStringLiteral("RowNo")).SetAsInteger(1);
    ASSERT_TRUE(detail.Post());

    TJxcSales order;
    lines.ReadLines(order.DetailList(), 0);
    ASSERT_EQ(order.DetailList().Count(), 3);
    EXPECT_EQ(order.DetailList().Items(0)->GoodsName, QStringLiteral("垫片"));
    // The final row numbers 1 to 3 are already set when the lines are read into the order, before
    // Save runs.
    EXPECT_EQ(order.DetailList().Items(2)->RowNo, 3);
    QString error;
    ASSERT_TRUE(TJxcSalesSave::Save(order, error)) << error.toStdString();
    EXPECT_EQ(order.SalesID, 77);
    db.ClearSqlTextAndParams();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Sales_Detail where SalesID=77")), 3);
    for (int row = 1; row <= 3; ++row) {
        const int key = Scalar(
            QStringLiteral("select DetailID from t_Jxc_Sales_Detail where SalesID=77 and RowNo=%1").arg(row));
        // The stored keys follow the final row order, not the temporary keys. Goods 3 had the
        // temporary key 43 while editing, but as row 1 it is stored under 41.
        EXPECT_EQ(key, 40 + row) << row;
    }
    EXPECT_EQ(
        Scalar(QStringLiteral("select GoodsID from t_Jxc_Sales_Detail where SalesID=77 and RowNo=1")), 3);

    // Reloaded, the lines are old lines in the stored order.
    ASSERT_TRUE(lines.LoadRecords_ByMasterID(77));
    EXPECT_EQ(Ints(QStringLiteral("RowNo")), (QList<int> {1, 2, 3}));
    EXPECT_EQ(Ints(QStringLiteral("GoodsID")), (QList<int> {3, 1, 2}));
    EXPECT_FALSE(detail.FieldByName(QStringLiteral("IsNew")).AsBoolean());
}

TEST_F(LinesDb, EveryPostRecomputesQuantityAndMoneyExactly)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2.5, QString(), 10);
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(1), false, 0));
    // A text that is no quantity is refused: the line keeps what it had
    // (the line editor leaves the typed text in its cell, with the message).
    struct Case {
        QString Text;
        int Kind;
        bool Ok;
        QString QtyStr;
        double Qty;
        double Money;
        // Differs from Kind in two situations: a refused text leaves the old kind in place, and a
        // package text turns a plain-number line (0) into a package line (1).
        int KindAfter;
    };
    // The cases share one line and run in this order, each starting from what the one before left.
    // That is why the refused texts expect the values of the case above them. Money is the
    // quantity times the price of 2.5: 2 * 10 + 3 = 23 gives 57.5, and 3 * 500 + 20 = 1520 gives
    // 3800. An empty text is accepted and counts as 0.
    const QList<Case> cases = {
        {QString(), 0, true, QStringLiteral("0"), 0, 0, 0},
        {QStringLiteral("2箱 * 10 + 3"), 1, true, QStringLiteral("2箱 * 10 + 3 = 23"), 23, 57.5, 1},
        {QStringLiteral("abc"), 0, false, QStringLiteral("2箱 * 10 + 3 = 23"), 23, 57.5, 1},
        {QStringLiteral("0.1"), 0, true, QStringLiteral("0.1"), 0.1, 0.25, 0},
        {QStringLiteral("箱子"), 1, false, QStringLiteral("0.1"), 0.1, 0.25, 0},
        {QStringLiteral("3"), 1, true, QStringLiteral("3"), 3, 7.5, 1},
        // A package text typed on a plain-number line is read as one.
        {QStringLiteral("3包*500+20"), 0, true, QStringLiteral("3包 * 500 + 20 = 1520"), 1520, 3800, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        EXPECT_EQ(lines.SetCurrentQtyStr(c.Text, c.Kind), c.Ok);
        EXPECT_EQ(detail.FieldByName(QStringLiteral("QtyStr")).AsString(), c.QtyStr);
        EXPECT_EQ(detail.FieldByName(QStringLiteral("Qty")).AsFloat(), c.Qty);
        EXPECT_EQ(detail.FieldByName(QStringLiteral("Money")).AsFloat(), c.Money);
        EXPECT_EQ(detail.FieldByName(QStringLiteral("QtyKind")).AsInteger(), c.KindAfter);
    }
    // Three lines of 0.1 at 0.1: 0.03 in all, not a binary near miss.
    ASSERT_TRUE(lines.SetCurrentQtyStr(QStringLiteral("0.1"), 0));
    ASSERT_TRUE(lines.SetCurrentPrice(0.1));
    for (int i = 0; i < 2; ++i) {
        // With true the given price 0.1 is used in place of the goods' own 2.5, so this line needs
        // no SetCurrentPrice.
        ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 0.1));
        ASSERT_TRUE(lines.SetCurrentQtyStr(QStringLiteral("0.1"), 0));
    }
    const TJxcDetailSums sums = lines.GetSums();
    // Adding 0.1 three times in plain doubles gives 0.30000000000000004, which EXPECT_EQ would
    // reject. The sum has to be made in decimal steps or rounded.
    EXPECT_EQ(sums.Qty, 0.3);
    EXPECT_EQ(sums.Money, 0.03);
}

TEST_F(LinesDb, ScanningTheSameCodeTwiceRaisesTheLineAndAnUnknownCodeAddsNothing)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2, QStringLiteral("6901"));
    // A code of blanks counts as empty, and the blanks around " 6901 " below do not stop it from
    // matching.
    EXPECT_EQ(lines.ScanBarCode(QStringLiteral("  ")), TJxcDetailLines::srEmpty);
    EXPECT_EQ(lines.ScanBarCode(QStringLiteral("6901")), TJxcDetailLines::srAdded);
    const TJxcDetailLines::TScanResult again = lines.ScanBarCode(QStringLiteral(" 6901 "));
    EXPECT_EQ(again, TJxcDetailLines::srRaised);
    EXPECT_EQ(
        TJxcDetailLines::ScanHint(again, QStringLiteral("6901")), QStringLiteral("重复的商品，数量已经加1"));
    EXPECT_EQ(detail.RecordCount(), 1);
    // The first scan added the line with quantity 1. The second raises it to 2, and the quantity
    // text and the money (2 * 2 = 4) have to follow.
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Qty")).AsFloat(), 2);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("QtyStr")).AsString(), QStringLiteral("2"));
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Money")).AsFloat(), 4);

    const TJxcDetailLines::TScanResult unknown = lines.ScanBarCode(QStringLiteral("X"));
    EXPECT_EQ(unknown, TJxcDetailLines::srNotFound);
    EXPECT_EQ(TJxcDetailLines::ScanHint(unknown, QStringLiteral("X")), QStringLiteral("找不到对应的商品 X"));
    EXPECT_EQ(detail.RecordCount(), 1);
}

TEST_F(LinesDb, DefaultPricesFollowTheShopSettings)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 5, QString(), 0, 0, 3);
    // Customer 8 is added below with group 9, so this entry gives that customer a group price of
    // 4.2.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set AgencyPrices='9=4.2' where GoodsID=1")));
    // The update went straight to the table, so the goods cache must be reloaded before g is taken
    // from it; otherwise g would lack the group price.
    ASSERT_TRUE(goods.LoadFromDB_All());
    AddCustomer(8, QStringLiteral("张三商行"), 9);
    AddSales(1, 8, QStringLiteral("张三商行"));
    AddSalesLine(1, 1, 1, 1, QStringLiteral("螺丝"), 1, 4.8);
    const TJxcGoods& g = *goods.Find_ByGoodsID(1);
    TSettingField_JxcIndustry& s = *sys.Setting()->JxcIndustry;

    // Friend 0 stands for no customer, so the goods' own sales price of 5 applies.
    EXPECT_EQ(TJxcDetailPriceUtils::GetRecentSalesPrice(g, 0), 5);
    EXPECT_EQ(TJxcDetailPriceUtils::GetRecentSalesPrice(g, 8), 4.8); // the customer's last price
    s.UseSalesHistoryPrice = false;
    EXPECT_EQ(TJxcDetailPriceUtils::GetRecentSalesPrice(g, 8), 5);
    s.UseAgencyPrice = true; // the group's price wins over a more recent one
    s.UseSalesHistoryPrice = true;
    EXPECT_EQ(TJxcDetailPriceUtils::GetRecentSalesPrice(g, 8), 4.2);
    // Friend 8 has no purchase here, so the purchase price of the goods, 3, is the answer.
    EXPECT_EQ(TJxcDetailPriceUtils::GetRecentPurchasePrice(g, 8), 3);

    // AddRecord_ByGoods looks up the default price for this friend, so it must be set before lines
    // are added.
    lines.FriendID = 8;
    ASSERT_TRUE(lines.AddRecord_ByGoods(g, false, 0));
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Price")).AsFloat(), 4.2);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("CostPrice")).AsFloat(), 3);
    TJxcSelectGoodsRecord fromHistory;
    fromHistory.Kind = gkSalesDetail;
    fromHistory.GoodsID = 1;
    fromHistory.Price = 4.75;
    ASSERT_TRUE(lines.AddRecord_BySelectGoodsRecord(fromHistory));
    // A line picked from the sales history keeps the price it was picked with, 4.75, although the
    // default for this customer would be 4.2.
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Price")).AsFloat(), 4.75);
    fromHistory.GoodsID = 99; // not in the catalogue
    EXPECT_FALSE(lines.AddRecord_BySelectGoodsRecord(fromHistory));
    EXPECT_EQ(detail.RecordCount(), 2);
}

TEST_F(LinesDb, ADeliveredSalesLineStaysAQuotationLineGoes)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2);
    AddSales(5, 0, QString());
    AddSalesLine(11, 5, 1, 1, QStringLiteral("螺丝"), 5, 2, 2);
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Stock_Change (ChangeID, SalesDetailID, GoodsID) values (1, 11, 1)")));
    ASSERT_TRUE(lines.LoadRecords_ByMasterID(5));
    QString message, caption;
    EXPECT_FALSE(lines.CanDeleteCurrent(message, caption));
    EXPECT_EQ(
        message, QStringLiteral("系统中存在【螺丝】的出库记录，不允许删除！\n\n您可以将数量改为0以示删除。"));
    EXPECT_EQ(caption, QStringLiteral("该商品有出库记录"));
    // DeleteCurrent refuses by itself too, so a caller that did not ask CanDeleteCurrent first
    // still cannot remove the line.
    EXPECT_FALSE(lines.DeleteCurrent());
    EXPECT_EQ(detail.RecordCount(), 1);

    // The quotation has its own data set and line object, so the sales line above plays no part in
    // this deletion.
    TDataSet quotation;
    TJxcDetailLines q(Scene::wsQuotation, quotation);
    q.DefineFields();
    q.LoadRecords_NoRecord();
    ASSERT_TRUE(q.AddRecord_ByGoods(*goods.Find_ByGoodsID(1), false, 0));
    EXPECT_TRUE(q.DeleteCurrent());
    EXPECT_EQ(quotation.RecordCount(), 0);
}

TEST_F(LinesDb, SumsWeightAndImportedLines)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2, QString(), 0, 0.25, 1.5);
    AddGoods(2, QStringLiteral("运费"), 0, 8);
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(1), false, 0));
    ASSERT_TRUE(lines.SetCurrentQtyStr(QStringLiteral("3"), 0));
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(2), false, 0));
    // Line one is 3 pieces at price 2, weight 0.25 and cost 1.5; line two is 1 piece at 8 with no
    // weight or cost. So the quantity is 3 + 1, the money 6 + 8, the weight 3 * 0.25 and the cost
    // 3 * 1.5.
    const TJxcDetailSums s = lines.GetSums();
    EXPECT_EQ(s.Qty, 4);
    EXPECT_EQ(s.Money, 14);
    EXPECT_EQ(s.Weight, 0.75);
    EXPECT_EQ(s.CostMoney, 4.5);
    EXPECT_EQ(TJxcDetailLines::WeightText(s.Weight), QStringLiteral("重量：0.75KG"));
    EXPECT_EQ(TJxcDetailLines::WeightText(2), QStringLiteral("重量：2KG"));
    // The double nearest to 2.675 lies slightly below it, so plain binary rounding to two places
    // would give 2.67. The text expects the decimal result; trailing zeros are dropped, as in 2KG.
    EXPECT_EQ(TJxcDetailLines::WeightText(2.675), QStringLiteral("重量：2.68KG"));
    // The 运费 line counts in the sums but is left out of this text.
    EXPECT_EQ(lines.GetDetailGoodsText_500(), QStringLiteral("螺丝*3"));

    // Purchase lines imported into a sales order take the customer's price.
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Purchase (PurchaseID, FriendID) values (6, 0)")));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, RowNo, GoodsID, "
                            "GoodsName, QtyKind, QtyStr, Qty, Price, Money) values (21, 6, 1, 1, '螺丝', 0, "
                            "'4', 4, 1.2, 4.8)")));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, RowNo, GoodsID, "
                            "GoodsName, QtyKind, QtyStr, Qty, Price, Money) values (22, 6, 2, 99, '已删', 0, "
                            "'1', 1, 1, 1)")));
    ASSERT_TRUE(lines.ImportDetails(Scene::wsPurchase, 6));
    EXPECT_EQ(detail.RecordCount(), 3); // the deleted goods is skipped
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Qty")).AsFloat(), 4);
    // The purchase line carried price 1.2 and money 4.8. Only its quantity of 4 is checked as
    // carried over: the price becomes the sales price 2 and the money is worked out again as 4 * 2
    // = 8.
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Price")).AsFloat(), 2);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Money")).AsFloat(), 8);
}

TEST_F(LinesDb, SortingByGoodsRenumbersTheLinesAndLeavesUnknownGoodsLast)
{
    AddGoods(1, QStringLiteral("Screw"), 0);
    AddGoods(2, QStringLiteral("Screw"), 0);
    AddGoods(3, QStringLiteral("Bolt"), 0);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GoodsSpec1='10mm' where GoodsID=1")));
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GoodsSpec1='8mm' where GoodsID=2")));
    // The specs were written by SQL, so the cache needs this reload before the sort can see them.
    ASSERT_TRUE(goods.LoadFromDB_All());
    for (int id : {1, 2, 3})
        ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(id), false, 0));
    // A line whose goods has since left the cache.
    ASSERT_TRUE(lines.AddRecord_ByGoods(*goods.Find_ByGoodsID(3), false, 0));
    ASSERT_TRUE(detail.Edit());
    detail.FieldByName(QStringLiteral("GoodsID")).SetAsInteger(99);
    ASSERT_TRUE(detail.Post());

    // The keys are noted before the sort because they stay with their lines while RowNo changes.
    // They let the new row numbers be listed in the order of adding.
    const QList<int> added = Ints(QStringLiteral("DetailID"));
    TJxcGoodsUtils::Sort_GoodsDetail(detail);
    QMap<int, int> rowNo;
    auto c = detail.Clone();
    for (c->First(); !c->Eof(); c->Next())
        rowNo[c->FieldByName(QStringLiteral("DetailID")).AsInteger()]
            = c->FieldByName(QStringLiteral("RowNo")).AsInteger();
    // The lines as added: 10mm screw, 8mm screw, bolt, unknown.
    QList<int> rows;
    // A key that got lost in the sort shows up as -1, which cannot pass for a row number.
    for (int id : added)
        rows << rowNo.value(id, -1);
    // Names come first, so the bolt gets row 0. Between the two screws the spec decides by its
    // number: 8mm gets row 1 and 10mm row 2, whereas a plain text comparison would put "10mm"
    // first. Unknown goods 99 gets row 3. The sort numbers from 0, while the save numbers from 1.
    EXPECT_EQ(rows, QList<int>({2, 1, 0, 3}));
}
