// Shop-page pickers on small page texts written for these tests (the texts
// as the browser's body text gives them, lines joined by CR LF).

#include "address/AddressPicker.h"
#include "support/TestFixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace addresspickertest_detail {

QString PickerPage(const char* AName)
{
    QFile f(TestFixturePath(QStringLiteral("/pickers/") + QLatin1String(AName)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << AName;
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

template <class T> TAddressRecordWithOrder PickerCatch(const QString& AText)
{
    T picker;
    TAddressRecordWithOrder r;
    r.EOrderID = QStringLiteral("stale");
    picker.Catch_ByMemo(AText, r);
    return r;
}

} // namespace addresspickertest_detail

using namespace addresspickertest_detail;

TEST(AddressPickerTest, EachShopPageGivesItsReceiverBuyerOrderAndGoods)
{
    struct Expect {
        const char* name;
        const char* address;
        const char* phones;
        const char* postCode;
        const char* buyer;
        const char* order;
        const char* goods;
    };
    const auto check = [](const TAddressRecordWithOrder& r, const Expect& e) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.AddressRecord.Name(), QString::fromUtf8(e.name));
        EXPECT_EQ(r.AddressRecord.DetailedAddress(), QString::fromUtf8(e.address));
        EXPECT_EQ(r.AddressRecord.PhoneMobileNo(), QString::fromUtf8(e.phones));
        EXPECT_EQ(r.AddressRecord.PostCode(), QString::fromUtf8(e.postCode));
        EXPECT_EQ(r.EBuyerID, QString::fromUtf8(e.buyer));
        EXPECT_EQ(r.EOrderID, QString::fromUtf8(e.order));
        EXPECT_EQ(r.EGoodsContent, QString::fromUtf8(e.goods));
    };
    // The Taobao detail page holds its first goods line twice (once with a
    // state word): it is taken once; the option line "(...:...)" is dropped.
    check(PickerCatch<TAddressPicker_001_TaobaoDetail>(PickerPage("001_taobao_detail.txt")),
        {"张三", "浙江省 杭州市 西湖区 文三路100号", "13800138000,0571-88886666", "310012", "buyer_abc",
            "1234567890123", "蓝色保温杯 500ml，红色雨伞"});
    check(PickerCatch<TAddressPicker_002_TaobaoSend>(PickerPage("002_taobao_send.txt")),
        {"李四", "上海市浦东新区世纪大道1号", "13911112222", "200120", "", "9876543210", "儿童绘本 套装"});
    check(PickerCatch<TAddressPicker_003_TMallDetail>(PickerPage("003_tmall_detail.txt")),
        {"王五", "北京市 朝阳区 建国路88号", "13700001111", "100022", "tm_buyer", "5556667778", ""});
    check(PickerCatch<TAddressPicker_004_1688>(PickerPage("004_1688.txt")),
        {"赵六", "广东省深圳市南山区科技园路1号", "13600002222", "518057", "alibuyer", "888999000111", ""});
    check(PickerCatch<TAddressPicker_005_Paipai>(PickerPage("005_paipai.txt")),
        {"孙七", "江苏省南京市鼓楼区中山路1号", "13500003333", "210008", "12345678", "", ""});
    check(PickerCatch<TAddressPicker_Hmlan>(PickerPage("hmlan.txt")),
        {"周八", "北京市 海淀区 中关村大街1号", "13300004444,010-66667777", "100080", "", "", ""});
}

TEST(AddressPickerTest, PagesWithoutTheirMarkersOrWithAShortAddress)
{
    // Without "买家信息" the Taobao detail pick is empty although the page holds an address.
    QString page = PickerPage("001_taobao_detail.txt");
    page.replace(QStringLiteral("买家信息"), QStringLiteral("客户信息"));
    TAddressRecord pick;
    TAddressPicker_001_TaobaoDetail().Pick_ByMemo(page, pick);
    EXPECT_TRUE(pick.IsAllEmpty());

    // An address shorter than 8 characters clears the address part only.
    page = PickerPage("001_taobao_detail.txt");
    page.replace(QStringLiteral("浙江省 杭州市 西湖区 文三路100号"), QStringLiteral("文三路1号"));
    TAddressRecordWithOrder r = PickerCatch<TAddressPicker_001_TaobaoDetail>(page);
    EXPECT_TRUE(r.AddressRecord.IsAllEmpty());
    EXPECT_EQ(r.EBuyerID, QStringLiteral("buyer_abc"));
    EXPECT_EQ(r.EOrderID, QStringLiteral("1234567890123"));
    EXPECT_FALSE(r.EGoodsContent.isEmpty());

    // Tmall without "收货地址：": the catch has no address; the pick falls back to the whole text.
    page = PickerPage("003_tmall_detail.txt");
    page.replace(QStringLiteral("收货地址："), QString());
    EXPECT_TRUE(PickerCatch<TAddressPicker_003_TMallDetail>(page).AddressRecord.IsAllEmpty());

    // Hmlan without "固话：" gives nothing; full-width brackets keep the post code in the address.
    page = PickerPage("hmlan.txt");
    page.replace(QStringLiteral("； 固话：010-66667777"), QString());
    EXPECT_TRUE(PickerCatch<TAddressPicker_Hmlan>(page).AddressRecord.IsAllEmpty());
    page = PickerPage("hmlan.txt");
    page.replace(QStringLiteral("(100080)"), QStringLiteral("（100080）"));
    page.replace(
        QStringLiteral("备注：无"), QStringLiteral("备注：(无)")); // the parse wants ASCII brackets somewhere
    r = PickerCatch<TAddressPicker_Hmlan>(page);
    EXPECT_EQ(r.AddressRecord.DetailedAddress(), QStringLiteral("北京市 海淀区 中关村大街1号（100080）"));
    EXPECT_TRUE(r.AddressRecord.PostCode().isEmpty());
}

TEST(AddressPickerTest, PickersAreFoundByTheBeginningOfTheAddress)
{
    TAddressPickerMan man;
    man.Init_ManualCatch();
    ASSERT_EQ(man.Count(), 7);
    const auto nameOf = [&man](const char* AUrl) {
        TAddressPicker* p = man.FindPicker_ByUrl(QString::fromUtf8(AUrl));
        return p ? p->FPickerName : QString();
    };
    EXPECT_EQ(nameOf("https://trade.taobao.com/trade/detail/trade_item_detail.htm?bizOrderId=1"),
        QStringLiteral("001_taobao"));
    EXPECT_EQ(
        nameOf("HTTP://TRADE.TAOBAO.COM/trade/detail/trade_item_detail.htm"), QStringLiteral("001_taobao"));
    EXPECT_EQ(nameOf("https://wuliu.taobao.com/user/consign.htm?trade_id=5"), QStringLiteral("002_taobao"));
    EXPECT_EQ(
        nameOf("http://trade.1688.com/order/unify_seller_detail.htm?orderId=9"), QStringLiteral("004_1688"));
    // Only the listed schemes, and only at the beginning.
    EXPECT_EQ(nameOf("https://trade.tmall.com/detail/orderDetail.htm"), QString());
    EXPECT_EQ(nameOf("http://evil.example/?u=http://trade.1688.com/order/unify_seller_detail.htm?orderId"),
        QString());
    EXPECT_EQ(nameOf(""), QString());

    TAddressPickerMan embedded;
    embedded.Init_EmbeddedCatch();
    EXPECT_EQ(embedded.Count(), 2);

    // A copied page without its address: the first picker that reads a valid address.
    TAddressRecordWithOrder r;
    QString text = PickerPage("004_1688.txt");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TAddressPicker* p = man.Catch_ByText(text, r);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->FPickerName, QStringLiteral("004_1688"));
    EXPECT_EQ(r.AddressRecord.Name(), QStringLiteral("赵六"));
    EXPECT_EQ(man.Catch_ByText(QStringLiteral("今天天气不错"), r), nullptr);
    EXPECT_TRUE(r.AddressRecord.IsAllEmpty());
}
