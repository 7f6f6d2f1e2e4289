// Texts of document rows taken from the customer and goods caches, the row
// as an address, and list rows dropped onto a group of the group tree.

#include "inventory/model/JxcDataSet.h"
#include "inventory/model/JxcFriend.h"
#include "inventory/model/JxcGoods.h"

#include "address/AddressRecord.h"
#include "data/DataSet.h"

#include <gtest/gtest.h>

#include <utility>

TEST(JxcDataSetCaches, FriendNameAndRenamedGoodsComeFromTheCaches)
{
    TJxcFriendList friends;
    auto* f = new TJxcFriend;
    f->FriendID = 7;
    f->FriendName = QStringLiteral("华联超市");
    friends.Add(f);
    TJxcGoodsList goods;
    auto* g = new TJxcGoods;
    g->GoodsID = 3;
    g->GoodsName = QStringLiteral("不锈钢螺丝");
    goods.Add(g);
    auto* h = new TJxcGoods;
    h->GoodsID = 4;
    h->GoodsName = QStringLiteral("abc");
    goods.Add(h);
    TJxcFriendList* oldFriends = std::exchange(JxcFriendListSlot(), &friends);
    TJxcGoodsList* oldGoods = std::exchange(JxcGoodsListSlot(), &goods);

    TDataSet ds;
    ds.AddField("FriendID", ftInteger);
    ds.AddField("Calc_FriendName", ftString, 100);
    ds.AddField("GoodsID", ftInteger);
    ds.AddField("GoodsName", ftString, 100);
    ds.Open();
    struct Row {
        int friendID;
        int goodsID;
        const char* goodsName;
        const char* friendText;
        const char* goodsText;
    };
    const Row rows[] = {
        {7, 3, "螺丝", "华联超市", "螺丝     （商品库名称：不锈钢螺丝）"},
        {0, 4, "ABC", "旧名", "ABC"}, // key 0 leaves the field; case is ignored
        {9, 99, "螺母", "旧名", "螺母"}, // neither cached
    };
    for (const Row& r : rows) {
        ds.Append();
        ds.FieldByName("FriendID").SetAsInteger(r.friendID);
        ds.FieldByName("Calc_FriendName").SetAsString(QStringLiteral("旧名"));
        ds.FieldByName("GoodsID").SetAsInteger(r.goodsID);
        ds.FieldByName("GoodsName").SetAsString(QString::fromUtf8(r.goodsName));
        TJxcDataSet::Calc_FriendName(ds);
        ds.Post();
        EXPECT_EQ(ds.FieldByName("Calc_FriendName").AsString(), QString::fromUtf8(r.friendText));
        EXPECT_EQ(
            TJxcDataSet::GetGoodsNameAndSpecs_ComparedGlobalGoodsList(ds), QString::fromUtf8(r.goodsText));
    }
    JxcGoodsListSlot() = oldGoods;
    JxcFriendListSlot() = oldFriends;
}

TEST(JxcDataSetCaches, RowAsAddressTrimsAndIsEmptyWithoutARecord)
{
    TDataSet ds;
    for (const char* name : {"ContactName", "Address", "PhoneNumbers", "FriendName", "PostCode"})
        ds.AddField(name, ftString, 100);
    ds.Open();
    TAddressRecord rec;
    rec.SetName(QStringLiteral("残留"));
    EXPECT_FALSE(TJxcDataSet::GetAddressRecord(ds, rec));
    EXPECT_TRUE(rec.Name().isEmpty());

    ds.Append();
    ds.FieldByName("ContactName").SetAsString(QStringLiteral("张三 "));
    ds.FieldByName("Address").SetAsString(QStringLiteral("杭州市西湖区文三路1号"));
    ds.FieldByName("PhoneNumbers").SetAsString(QStringLiteral("13800000000"));
    ds.FieldByName("FriendName").SetAsString(QStringLiteral("华联超市"));
    ds.FieldByName("PostCode").SetAsString(QStringLiteral("310000"));
    ds.Post();
    ASSERT_TRUE(TJxcDataSet::GetAddressRecord(ds, rec));
    EXPECT_EQ(rec.Name(), QStringLiteral("张三"));
    EXPECT_EQ(rec.DetailedAddress(), QStringLiteral("杭州市西湖区文三路1号"));
    EXPECT_EQ(rec.PhoneMobileNo(), QStringLiteral("13800000000"));
    EXPECT_EQ(rec.CompanyName(), QStringLiteral("华联超市"));
    EXPECT_EQ(rec.PostCode(), QStringLiteral("310000"));
}
