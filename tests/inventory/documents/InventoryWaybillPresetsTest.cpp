// What a parcel printed from an order is preset with, without windows: the
// receiver with its heads dropped, the goods text for paper and electronic
// waybills, the package count, a dialog's own lines over the saved ones,
// a purchase row, a dialog row read from its saved order, and the goods
// material label's values. Nothing of the order changes.

#include "InventoryWaybillFixture.h"

#include "data/FbQuery.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/waybills/model/JxcWaybillPresets.h"

#include <gtest/gtest.h>

class WaybillPresetsDb : public WaybillOrderDb {
protected:
    // The sales list's rows: every column of t_Jxc_Sales.
    void OpenOrders(TDataSet& ARows)
    {
        QString error;
        ASSERT_TRUE(TFbQuery::OpenSelect(
            ARows, connection, QStringLiteral("select * from t_Jxc_Sales order by SalesID"), {}, error))
            << error.toStdString();
    }
};

TEST_F(WaybillPresetsDb, SalesRowGivesReceiverGoodsTextsAndPackageCount)
{
    SaveOrder();
    const QStringList before = Snapshot("t_Jxc_Sales");
    const QStringList linesBefore = Snapshot("t_Jxc_Sales_Detail");
    TDataSet orders;
    OpenOrders(orders);
    ASSERT_TRUE(TJxcWaybillPresets::IsSalesRows(orders));

    TJxcWaybillPreset paper;
    ASSERT_TRUE(TJxcWaybillPresets::Make(orders, nullptr, TJxcWaybillTarget::Express, true, true, paper));
    EXPECT_EQ(paper.Receiver.Name(), "张三");
    EXPECT_EQ(paper.Receiver.PhoneMobileNo(), "13800000000");
    // A time in the address is no head.
    EXPECT_EQ(paper.Receiver.DetailedAddress(), "东门路1号 10:30后送");
    EXPECT_EQ(paper.Receiver.CompanyName(), "华强五金");
    EXPECT_EQ(paper.GoodsText, "A*2U\nB*1.5U");
    EXPECT_EQ(paper.PackageCount, "3.5");

    TJxcWaybillPreset ewb;
    ASSERT_TRUE(TJxcWaybillPresets::Make(orders, nullptr, TJxcWaybillTarget::Ewb, true, false, ewb));
    EXPECT_EQ(ewb.GoodsText, "A*2U,B*1.5U");
    EXPECT_EQ(ewb.PackageCount, "");
    EXPECT_EQ(Snapshot("t_Jxc_Sales"), before);
    EXPECT_EQ(Snapshot("t_Jxc_Sales_Detail"), linesBefore);

    // The order's own package count wins.
    ASSERT_TRUE(Exec("update t_Jxc_Sales set LogisticsPackageCount=4 where SalesID>0"))
        << db.LastExceptionMessage.toStdString();
    OpenOrders(orders);
    const QStringList withFour = Snapshot("t_Jxc_Sales");
    ASSERT_TRUE(
        TJxcWaybillPresets::Make(orders, nullptr, TJxcWaybillTarget::ShippingLabel, true, true, paper));
    EXPECT_EQ(paper.PackageCount, "4");
    EXPECT_EQ(Snapshot("t_Jxc_Sales"), withFour);
    EXPECT_EQ(Snapshot("t_Jxc_Sales_Detail"), linesBefore);

    // No rows: an empty receiver and nothing made.
    TDataSet none;
    QString error;
    ASSERT_TRUE(TFbQuery::OpenSelect(
        none, connection, QStringLiteral("select * from t_Jxc_Sales where 1=2"), {}, error));
    EXPECT_FALSE(TJxcWaybillPresets::Make(none, nullptr, TJxcWaybillTarget::Express, true, true, paper));
    EXPECT_TRUE(paper.Receiver.IsAllEmpty());
    EXPECT_EQ(TJxcWaybillPresets::CurrentSalesID(none), 0);
}

TEST_F(WaybillPresetsDb, DialogRowsUseTheirOwnLinesAndTheSavedReceiver)
{
    const int id = SaveOrder();
    // A dialog's row carries the key and sums, not the address.
    TDataSet master;
    master.AddField("SalesID", ftInteger);
    master.AddField("FriendName", ftString, 50);
    master.Open();
    master.Append();
    master.FieldByName("SalesID").SetAsInteger(id);
    master.Post();
    // Its lines as the dialog holds them now, not as saved.
    TDataSet lines;
    lines.AddField("GoodsName", ftString, 50);
    lines.AddField("GoodsSpec1", ftString, 50);
    lines.AddField("Qty", ftFloat);
    lines.AddField("GoodsUnit", ftString, 10);
    lines.Open();
    lines.AppendRecordValues({"C", "", 3, "箱"});
    lines.AppendRecordValues({"D", "", 0.25, "个"});
    lines.First();

    TJxcWaybillPreset p;
    ASSERT_TRUE(TJxcWaybillPresets::Make(master, &lines, TJxcWaybillTarget::Ewb, true, true, p));
    EXPECT_EQ(p.GoodsText, "C*3箱,D*0.25个");
    EXPECT_EQ(p.PackageCount, "3.25");
    EXPECT_EQ(p.Receiver.Name(), "张三");
    EXPECT_EQ(p.Receiver.DetailedAddress(), "东门路1号 10:30后送");
    EXPECT_EQ(lines.FieldByName("GoodsName").AsString(), "C"); // the dialog's cursor stays

    // An order without lines has no goods text and no count to speak of.
    TDataSet empty;
    empty.AddField("GoodsName", ftString, 50);
    empty.Open();
    ASSERT_TRUE(TJxcWaybillPresets::Make(master, &empty, TJxcWaybillTarget::Express, true, true, p));
    EXPECT_EQ(p.GoodsText, "");
    EXPECT_EQ(p.PackageCount, "0");
}

TEST_F(WaybillPresetsDb, PurchaseRowGivesTheSuppliersContactOnly)
{
    TDataSet purchase;
    purchase.AddField("PurchaseID", ftInteger);
    purchase.AddField("FriendName", ftString, 50);
    purchase.AddField("ContactName", ftString, 50);
    purchase.AddField("Address", ftString, 100);
    purchase.AddField("PhoneNumbers", ftString, 50);
    purchase.Open();
    purchase.AppendRecordValues({7, "宏达五金厂", "收件人：李四", "工业路8号", "0755-1234"});
    EXPECT_FALSE(TJxcWaybillPresets::IsSalesRows(purchase));
    TJxcWaybillPreset p;
    ASSERT_TRUE(TJxcWaybillPresets::Make(purchase, nullptr, TJxcWaybillTarget::Express, false, false, p));
    EXPECT_EQ(p.Receiver.Name(), "李四");
    EXPECT_EQ(p.Receiver.CompanyName(), "宏达五金厂");
    EXPECT_EQ(p.Receiver.PhoneMobileNo(), "0755-1234");
    EXPECT_EQ(p.GoodsText, "");
}

TEST(WaybillPresets, HeadsGoButValuesWithColonsStay)
{
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {{"联系人：张三", "张三"}, {"姓名: 王五 ", "王五"}, {"：赵六", "赵六"},
        {"10:30前送达", "10:30前送达"}, {"张三", "张三"},
        {"备注说明很长的一段文字：内容", "备注说明很长的一段文字：内容"}};
    for (const auto& c : cases)
        EXPECT_EQ(TJxcWaybillPresets::DropLabel(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST(WaybillPresets, MaterialLabelTakesNameSpecsAndQuantity)
{
    TDataSet line;
    for (const char* f : {"GoodsName", "GoodsSpec1", "GoodsSpec2", "GoodsSpec3", "GoodsUnit"})
        line.AddField(QString::fromLatin1(f), ftString, 50);
    line.AddField("Qty", ftFloat);
    line.Open();
    EXPECT_TRUE(TJxcWaybillPresets::MaterialLabelValues(line).isEmpty());
    line.AppendRecordValues({"螺丝", "M6", "304", "华强", "盒", 12.5});
    EXPECT_EQ(TJxcWaybillPresets::MaterialLabelValues(line),
        QStringList({"商品名称=螺丝", "商品规格=M6", "商品型号=304", "商品品牌=华强", "商品数量=12.5",
            "商品单位=盒"}));
}
