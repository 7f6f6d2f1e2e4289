#include "address/DetailedAddressBreaker.h"

#include <gtest/gtest.h>

namespace detailedaddressbreakertest_detail {

struct BreakerCase {
    QString text;
    QString country, province, city, town, street;
};

} // namespace detailedaddressbreakertest_detail

using detailedaddressbreakertest_detail::BreakerCase;

TEST(DetailedAddressBreaker, CutsRealAddressesFromTheEndsInward)
{
    const BreakerCase cases[] = {
        {u"浙江省杭州市西湖区文一路100号"_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"文一路100号"_qs},
        // A county-level city after the prefecture joins the city part.
        {u"浙江省杭州市富阳市银湖街道金秋大道8号"_qs, u""_qs, u"浙江省"_qs, u"杭州市富阳市"_qs, u""_qs,
            u"银湖街道金秋大道8号"_qs},
        // The first 县 ends the city part, with the prefecture before it.
        {u"河南省信阳市息县城关镇谯楼街"_qs, u""_qs, u"河南省"_qs, u"信阳市息县"_qs, u"城关镇"_qs,
            u"谯楼街"_qs},
        {u"内蒙古自治区呼和浩特市新城区新华大街1号"_qs, u""_qs, u"内蒙古自治区"_qs, u"呼和浩特市"_qs,
            u"新城区"_qs, u"新华大街1号"_qs},
        {u"乌鲁木齐天山区解放南路"_qs, u""_qs, u""_qs, u"乌鲁木齐"_qs, u"天山区"_qs, u"解放南路"_qs},
        {u"新疆维吾尔自治区乌鲁木齐市天山区解放南路"_qs, u""_qs, u"新疆维吾尔自治区"_qs, u"乌鲁木齐市"_qs,
            u"天山区"_qs, u"解放南路"_qs},
        // City names holding an exception word of the 市 rule have rules of their own.
        {u"广东省广州市增城市荔城街"_qs, u""_qs, u"广东省"_qs, u"广州市增城市"_qs, u""_qs, u"荔城街"_qs},
        {u"四川省成都市武侯区人民南路四段"_qs, u""_qs, u"四川省"_qs, u"成都市"_qs, u"武侯区"_qs,
            u"人民南路四段"_qs},
        {u"江苏省盐城市亭湖区解放南路"_qs, u""_qs, u"江苏省"_qs, u"盐城市"_qs, u"亭湖区"_qs, u"解放南路"_qs},
        // 超市 before the first 市 refuses the city rule; 区 is still a town.
        {u"北京朝阳区华联超市对面"_qs, u""_qs, u"北京"_qs, u""_qs, u"朝阳区"_qs, u"华联超市对面"_qs},
        // 新区, a lettered or numbered block, give no town; 镇 or 乡 is tried next.
        {u"上海市浦东新区张江高科技园区碧波路690号"_qs, u""_qs, u"上海市"_qs, u""_qs, u""_qs,
            u"浦东新区张江高科技园区碧波路690号"_qs},
        {u"浙江省杭州市B区3幢201"_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u""_qs, u"B区3幢201"_qs},
        {u"浙江省杭州市b区3幢201"_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u""_qs, u"b区3幢201"_qs},
        {u"浙江省杭州市3区塘栖镇水北街"_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"3区塘栖镇"_qs,
            u"水北街"_qs},
        // More than 8 characters up to 区: 乡 gives the town instead.
        {u"吉林省长白山保护开发管理委员会池北区二道白河乡白山大街"_qs, u""_qs, u"吉林省"_qs, u""_qs,
            u"长白山保护开发管理委员会池北区二道白河乡"_qs, u"白山大街"_qs},
        // Country names at the end, as written.
        {u"浙江省杭州市西湖区文一路8号 China"_qs, u"China"_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"文一路8号"_qs},
        {u"浙江省杭州市西湖区文一路8号 china"_qs, u"china"_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"文一路8号"_qs},
        // The list order decides: Guinea comes before Papua New Guinea.
        {u"Port Moresby Papua New Guinea"_qs, u"Guinea"_qs, u""_qs, u""_qs, u""_qs,
            u"Port Moresby Papua New"_qs},
        {u""_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs},
        {u"   "_qs, u""_qs, u""_qs, u""_qs, u""_qs, u""_qs},
    };
    for (const BreakerCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TDetailedAddressBreaker b(c.text);
        EXPECT_TRUE(b.DoBreak());
        EXPECT_EQ(b.Country, c.country);
        EXPECT_EQ(b.Province, c.province);
        EXPECT_EQ(b.City, c.city);
        EXPECT_EQ(b.Town, c.town);
        EXPECT_EQ(b.Street, c.street);
    }
}

TEST(DetailedAddressBreaker, CountryListIsTheCarriedOne)
{
    const QStringList& names = TDetailedAddressBreaker::CountryNames();
    ASSERT_EQ(names.size(), 219);
    EXPECT_EQ(names.first(), u"The Principality of Andorra"_qs);
    EXPECT_EQ(names.last(), u"Republic of South Sudan"_qs);
    EXPECT_EQ(names.count(u"Dominica"_qs), 2);
}

TEST(DetailedAddressBreaker, CutAtWordRefusesOnAnExceptionInTheHeadOnly)
{
    QString head, rest;
    EXPECT_TRUE(
        TDetailedAddressBreaker::CutAtWord(u"杭州市西湖区"_qs, u"市"_qs, head, u"超市, 市场,,"_qs, rest));
    EXPECT_EQ(head, u"杭州市"_qs);
    EXPECT_EQ(rest, u"西湖区"_qs);

    head = rest = u"x"_qs;
    EXPECT_FALSE(
        TDetailedAddressBreaker::CutAtWord(u"华联超市旁杭州市"_qs, u"市"_qs, head, u"超市"_qs, rest));
    EXPECT_TRUE(head.isEmpty());
    EXPECT_TRUE(rest.isEmpty());

    EXPECT_FALSE(TDetailedAddressBreaker::CutAtWord(u"西湖区"_qs, u"市"_qs, head, QString(), rest));

    // An exception reaching past the cut word is not looked for: "县城" never refuses.
    EXPECT_TRUE(TDetailedAddressBreaker::CutAtWord(u"息县城关镇"_qs, u"县"_qs, head, u"县城"_qs, rest));
    EXPECT_EQ(head, u"息县"_qs);
    EXPECT_EQ(rest, u"城关镇"_qs);

    // Words and exceptions are found ignoring ASCII case.
    EXPECT_TRUE(TDetailedAddressBreaker::CutAtWord_ByList(u"Block A ROOM 5"_qs, u"room"_qs, head, {}, rest));
    EXPECT_EQ(head, u"Block A ROOM"_qs);
    EXPECT_FALSE(TDetailedAddressBreaker::CutAtWord_ByList(
        u"Block A ROOM 5"_qs, u"room"_qs, head, {u"block"_qs}, rest));
}
