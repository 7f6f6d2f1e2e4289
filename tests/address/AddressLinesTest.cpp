#include "address/AddressLines.h"
#include "address/AddressRecord.h"

#include <gtest/gtest.h>

namespace addresslinestest_detail {

void Fill(TAddressStringList& list, const QStringList& lines)
{
    list.Clear();
    list.AddStrings(lines);
}

} // namespace addresslinestest_detail

using addresslinestest_detail::Fill;

TEST(AddressLines, PositionsCountFromTheEndAndTakenLinesStayEmpty)
{
    TAddressStringList list;
    EXPECT_EQ(list.GetLine(-1), u""_qs);
    Fill(list, {u"a"_qs, u" b "_qs, u"c"_qs});
    EXPECT_EQ(list.GetLine(5), u""_qs);
    EXPECT_EQ(list.GetLine(-4), u""_qs);
    EXPECT_EQ(list.GetLine(1), u"b"_qs);
    EXPECT_EQ(list.GetLine(-2), u"b"_qs);
    EXPECT_EQ(list.PickLine(-1), u"c"_qs);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), u"a"_qs);
    EXPECT_EQ(list.Strings(2), u""_qs);
    EXPECT_EQ(list.PickLine(7), u""_qs);
    EXPECT_EQ(list.Count(), 3);
}

TEST(AddressLines, PickLinesByLikeness)
{
    TAddressStringList list;
    Fill(list,
        {u"张三"_qs, u"浙江省杭州市"_qs, u"13800000001"_qs, u"0571-88880000"_qs, u"310012"_qs, u"31001"_qs});
    EXPECT_EQ(list.PickLine_Name(1), u""_qs); // 6 characters
    EXPECT_EQ(list.PickLine_Name(0), u"张三"_qs);
    EXPECT_EQ(list.PickLine_PhoneMobileNo(1), u""_qs);
    EXPECT_EQ(list.PickLine_PhoneMobileNo(2), u"13800000001"_qs);
    EXPECT_EQ(list.PickLine_PhoneMobileNo(3), u"0571-88880000"_qs);
    EXPECT_EQ(list.PickLine_PostCode(-1), u""_qs);
    EXPECT_EQ(list.PickLine_PostCode(-2), u"310012"_qs);
    EXPECT_EQ(
        list.ToStringList(), (QStringList {u""_qs, u"浙江省杭州市"_qs, u""_qs, u""_qs, u""_qs, u"31001"_qs}));
    // The name test counts characters only.
    Fill(list, {u"abcd"_qs});
    EXPECT_TRUE(list.IsLikePersonName(0));
}

TEST(AddressLines, PickValueByHead)
{
    TAddressStringList list;
    Fill(list,
        {u"  姓名：张三  "_qs, u"姓名：  李四"_qs, u"姓名王五"_qs, u"电话:13800000001"_qs, u"邮编："_qs});
    EXPECT_TRUE(list.ExistHead(u"姓名"_qs));
    EXPECT_FALSE(list.ExistHead(u"地址"_qs));
    EXPECT_EQ(list.PickValueByHead(u"姓名"_qs), u"张三"_qs);
    EXPECT_EQ(list.Strings(0), u""_qs);
    EXPECT_EQ(list.PickValueByHead(u"姓名"_qs), u"  李四"_qs); // the value itself is not trimmed
    EXPECT_EQ(list.PickValueByHead(u"姓名"_qs), u"王五"_qs);
    EXPECT_EQ(list.PickValueByHead(u"姓名"_qs), u""_qs);
    EXPECT_EQ(list.PickValueByHead(u"电话"_qs), u"13800000001"_qs);
    // A head with nothing after it is emptied all the same.
    EXPECT_EQ(list.PickValueByHead(u"邮编"_qs), u""_qs);
    EXPECT_EQ(list.Strings(4), u""_qs);

    // ASCII letters of a head ignore case.
    Fill(list, {u"qq:12345"_qs});
    EXPECT_EQ(list.PickValueByHead(u"QQ"_qs), u"12345"_qs);

    Fill(list, {u"单位名称："_qs, u"公司名称：杭州ABC软件有限公司"_qs});
    EXPECT_EQ(list.PickValueByHeads({u"单位名称"_qs, u"公司名称"_qs}), u"杭州ABC软件有限公司"_qs);
    EXPECT_EQ(list.ToStringList(), (QStringList {u""_qs, u""_qs}));
}

TEST(AddressLines, InsertBeforeCrLf)
{
    QString s = u"姓名：张三手机号码：13800000001"_qs;
    EXPECT_TRUE(TAddressTextProcedure::InsertBefore_CRLF(s, u"手机"_qs));
    EXPECT_EQ(s, u"姓名：张三\r\n手机号码：13800000001"_qs);

    s = u"姓名：张三手机号码：13800000001"_qs;
    EXPECT_TRUE(TAddressTextProcedure::InsertBefore_CRLF(s, u"手机号码"_qs));
    EXPECT_TRUE(TAddressTextProcedure::InsertBefore_CRLF(s, u"手机"_qs));
    EXPECT_EQ(s, u"姓名：张三\r\n\r\n手机号码：13800000001"_qs);

    s = u"电话：1，电话：2"_qs;
    EXPECT_TRUE(TAddressTextProcedure::InsertBefore_CRLF(s, u"电话"_qs));
    EXPECT_EQ(s, u"\r\n电话：1，\r\n电话：2"_qs);
    // ASCII letters of the word ignore case; the text keeps its own.
    QString qq = u"旺旺:abc QQ:12345 qq:678"_qs;
    EXPECT_TRUE(TAddressTextProcedure::InsertBefore_CRLF(qq, u"Qq"_qs));
    EXPECT_EQ(qq, u"旺旺:abc \r\nQQ:12345 \r\nqq:678"_qs);
    EXPECT_FALSE(TAddressTextProcedure::InsertBefore_CRLF(s, u"邮编"_qs));
    EXPECT_EQ(s, u"\r\n电话：1，\r\n电话：2"_qs);
}

TEST(AddressLines, CountryAtTheEndOfAnAddress)
{
    ASSERT_EQ(TxCountry::CountryList().size(), 219);
    EXPECT_EQ(TxCountry::CountryList().first(), u"The Principality of Andorra"_qs);

    struct Case {
        QString address;
        QString country;
        QString remain;
    };
    const Case cases[] = {
        {u"12 Harbour Rd, Port Moresby, Papua New Guinea"_qs, u"Guinea"_qs,
            u"12 Harbour Rd, Port Moresby, Papua New "_qs},
        {u"Juba Republic of South Sudan "_qs, u"Sudan"_qs, u"Juba Republic of South "_qs},
        {u"1-2-3 Shibuya, Tokyo, japan"_qs, u"japan"_qs, u"1-2-3 Shibuya, Tokyo, "_qs},
        {u" 1 Main St, Springfield, USA"_qs, u"USA"_qs, u"1 Main St, Springfield, "_qs},
        {u"Malabo Equatorial Guinea"_qs, u"Equatorial Guinea"_qs, u"Malabo "_qs},
    };
    for (const Case& c : cases) {
        QString country = u"?"_qs;
        QString remain = u"?"_qs;
        ASSERT_TRUE(TxCountry::GetCountry(c.address, country, remain)) << c.address.toStdString();
        EXPECT_EQ(country, c.country);
        EXPECT_EQ(remain, c.remain);
    }

    QString country = u"unset"_qs;
    QString remain = u"unset"_qs;
    EXPECT_FALSE(TxCountry::GetCountry(u"浙江省杭州市西湖区文一路100号"_qs, country, remain));
    EXPECT_FALSE(TxCountry::GetCountry(u""_qs, country, remain));
    EXPECT_EQ(country, u"unset"_qs);
    EXPECT_EQ(remain, u"unset"_qs);
}

// --- the shops' one-line readers ---

TEST(AddressShopText, Paipai)
{
    TAddressRecord r;
    EXPECT_TRUE(r.FromAddressString_Paipai(u" 张三，13800000001，浙江省杭州市西湖区文一路100号，310012 "_qs));
    EXPECT_EQ(r.Name(), u"张三"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001"_qs);
    EXPECT_EQ(r.DetailedAddress(), u"浙江省杭州市西湖区文一路100号"_qs);
    EXPECT_EQ(r.PostCode(), u"310012"_qs);

    EXPECT_TRUE(
        r.FromAddressString_Paipai(u"李四，13800000002， 0571-88880000 ，浙江省杭州市文三路5号，310013"_qs));
    EXPECT_EQ(r.Name(), u"李四"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000002,0571-88880000"_qs);
    EXPECT_EQ(r.DetailedAddress(), u"浙江省杭州市文三路5号"_qs);
    EXPECT_EQ(r.PostCode(), u"310013"_qs);

    const QString refused[] = {
        u"张三，13800000001，0571-88880000，浙江省，杭州市文一路100号，310012"_qs, // six items
        u"张三，13800000001，浙江省杭州市西湖区文一路100号"_qs, // three
        u"张三，13800000001\r\n浙江省杭州市西湖区文一路100号，310012"_qs, // a line break
    };
    for (const QString& text : refused) {
        EXPECT_FALSE(r.FromAddressString_Paipai(text)) << text.toStdString();
        EXPECT_TRUE(r.IsAllEmpty());
    }
}

TEST(AddressShopText, AlibabaTakesThePostCodeFromItsBracketedTail)
{
    struct Case {
        QString text;
        bool ok;
        QString name;
        QString numbers;
        QString address;
        QString postCode;
    };
    const Case cases[] = {
        {u"张三，13800000001，0571-88880000，浙江省 杭州市 西湖区，文一路100号 (310012)"_qs, true, u"张三"_qs,
            u"13800000001,0571-88880000"_qs, u"浙江省 杭州市 西湖区文一路100号"_qs, u"310012"_qs},
        {u"张三,13800000001,浙江省杭州市西湖区文一路100号（310012）"_qs, true, u"张三"_qs, u"13800000001"_qs,
            u"浙江省杭州市西湖区文一路100号"_qs, u"310012"_qs},
        // No bracketed post code: the address keeps all its characters.
        {u"张三，13800000001，浙江省杭州市西湖区文一路100号"_qs, true, u"张三"_qs, u"13800000001"_qs,
            u"浙江省杭州市西湖区文一路100号"_qs, u""_qs},
        // A post code in brackets that is no post code fails the test of the record.
        {u"张三，13800000001，浙江省杭州市西湖区文一路100号(31001)"_qs, false, u"张三"_qs, u"13800000001"_qs,
            u"浙江省杭州市西湖区文一路100号"_qs, u"31001"_qs},
        {u"张三，13800000001，杭州(310012)"_qs, false, u"张三"_qs, u"13800000001"_qs, u"杭州"_qs,
            u"310012"_qs},
    };
    for (const Case& c : cases) {
        TAddressRecord r;
        EXPECT_EQ(r.FromAddressString_1688(c.text), c.ok) << c.text.toStdString();
        EXPECT_EQ(r.Name(), c.name);
        EXPECT_EQ(r.PhoneMobileNo(), c.numbers);
        EXPECT_EQ(r.DetailedAddress(), c.address);
        EXPECT_EQ(r.PostCode(), c.postCode);
    }
    TAddressRecord empty;
    EXPECT_FALSE(empty.FromAddressString_1688(u""_qs));
    EXPECT_TRUE(empty.IsAllEmpty());
}

TEST(AddressShopText, TaobaoDetail)
{
    TAddressRecord r;
    ASSERT_TRUE(r.FromAddressString_Taobao_Detail(
        u"王小明，13800000001，0571-88880000，浙江省 杭州市 西湖区 文一路100号，3幢，310012"_qs));
    EXPECT_EQ(r.Name(), u"王小明"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001,0571-88880000"_qs);
    EXPECT_EQ(r.DetailedAddress(), u"浙江省 杭州市 西湖区 文一路100号，3幢"_qs);
    EXPECT_EQ(r.PostCode(), u"310012"_qs);

    // ASCII commas, no-break spaces and question marks of a copied page.
    ASSERT_TRUE(r.FromAddressString_TMall_Detail(
        u"王小明,\u00a013800000001?,浙江省\u00a0杭州市 西湖区文一路100号,000000"_qs));
    EXPECT_EQ(r.Name(), u"王小明"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"13800000001"_qs);
    EXPECT_EQ(r.DetailedAddress(), u"浙江省杭州市 西湖区文一路100号"_qs);
    EXPECT_EQ(r.PostCode(), u"000000"_qs);

    // A first item that is no name and numbers that are none stay in the address.
    ASSERT_TRUE(r.FromAddressString_Taobao_Detail(
        u"杭州ABC软件有限公司，分机808，浙江省杭州市文一路100号，邮编待定"_qs));
    EXPECT_EQ(r.Name(), u""_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u""_qs);
    EXPECT_EQ(r.DetailedAddress(), u"杭州ABC软件有限公司，分机808，浙江省杭州市文一路100号，邮编待定"_qs);
    EXPECT_EQ(r.PostCode(), u""_qs);

    EXPECT_FALSE(r.FromAddressString_Taobao_Detail(u"王小明，13800000001\r\n浙江省杭州市，310012"_qs));
    EXPECT_FALSE(r.FromAddressString_Taobao_Detail(u"王小明，13800000001，浙江省杭州市"_qs));
    EXPECT_TRUE(r.IsAllEmpty());
}

TEST(AddressShopText, TaobaoSend)
{
    TAddressRecord r;
    ASSERT_TRUE(r.FromAddressString_Taobao_Send(
        u"广东省 深圳市 南山区 科技园科苑路15号，A座1201，518057，陈静，13800000002，0755-86001234"_qs));
    EXPECT_EQ(r.Name(), u"陈静"_qs);
    // The last item first, then the one before it.
    EXPECT_EQ(r.PhoneMobileNo(), u"0755-86001234,13800000002"_qs);
    EXPECT_EQ(r.DetailedAddress(), u"广东省 深圳市 南山区 科技园科苑路15号，A座1201"_qs);
    EXPECT_EQ(r.PostCode(), u"518057"_qs);

    // The last item is a number whatever it looks like.
    ASSERT_TRUE(
        r.FromAddressString_Taobao_Send(u"广东省深圳市南山区科苑路15号，A座，518057，陈静，转分机"_qs));
    EXPECT_EQ(r.PhoneMobileNo(), u"转分机"_qs);
    EXPECT_EQ(r.Name(), u"陈静"_qs);

    // Exactly four items are taken by position, without likeness tests;
    // only the post code's length is asked for.
    ASSERT_TRUE(r.FromAddressString_Taobao_Send(u"收件处，甲乙丙丁戊己，张，分机"_qs));
    EXPECT_EQ(r.DetailedAddress(), u"收件处"_qs);
    EXPECT_EQ(r.PostCode(), u"甲乙丙丁戊己"_qs);
    EXPECT_EQ(r.Name(), u"张"_qs);
    EXPECT_EQ(r.PhoneMobileNo(), u"分机"_qs);

    // A post code that is not 6 long fails the reader.
    EXPECT_FALSE(
        r.FromAddressString_Taobao_Send(u"广东省深圳市南山区科苑路15号，5180，陈静，13800000002"_qs));
    EXPECT_FALSE(r.FromAddressString_Taobao_Send(u"广东省深圳市，陈静，13800000002"_qs));
    EXPECT_FALSE(r.FromAddressString_Taobao_Send(u"广东省深圳市南山区\r\n518057，陈静，13800000002，1"_qs));
}
