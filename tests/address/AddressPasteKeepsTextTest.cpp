// The paste road keeps every character it was given: each lands in a field
// or in the remark, and the fields hold what a shop would type.

#include "address/AddressExtracter.h"
#include "address/AddressNumbers.h"
#include "address/ChinaAddress.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QRegularExpression>

namespace addresspastekeepstest_detail {

struct TKeepCase {
    const char* Kind;
    QString Text;
    QString Name;
    QString Phone;
    QString Address;
    QString PostCode;
    QString Remark;
    QString Province; // the parts of the address as the place model reads them
    QString City;
    QString District;
    QString Street;
};

std::string Shown(const QString& s)
{
    return s.toStdString();
}

// Characters of the pasted text that must come back: blanks, punctuation,
// invisible characters and the heads that label a field do not; a number is
// counted as it is stored (a country code and group dashes go).
QHash<QChar, int> CharactersToKeep(const QString& AText)
{
    QString text = TAddressExtracterProcedure::WithoutInvisibles(AText);
    const std::vector<TFoundPhoneNumber> numbers = TAddressNumbers::Find(text);
    for (auto n = numbers.rbegin(); n != numbers.rend(); ++n)
        text.replace(n->Start, n->Length, n->Number);
    text.remove(QRegularExpression(u"(姓名|收件人|收货人|电话|手机号码|手机|地址|邮编)(?=[:：0-9])"_qs));
    QHash<QChar, int> count;
    for (QChar c : text) {
        if (!c.isSpace() && !c.isPunct() && !c.isSymbol())
            ++count[c];
    }
    return count;
}

void ExpectKeeps(const TKeepCase& c)
{
    SCOPED_TRACE(c.Kind);
    TAddressRecord r;
    QString engine;
    QString remark;
    ASSERT_TRUE(TAddressExtracterProcedure::TryExtract(c.Text, r, engine, remark)) << Shown(c.Text);
    EXPECT_EQ(Shown(r.Name()), Shown(c.Name));
    EXPECT_EQ(Shown(r.PhoneMobileNo()), Shown(c.Phone));
    EXPECT_EQ(Shown(r.DetailedAddress()), Shown(c.Address));
    EXPECT_EQ(Shown(r.PostCode()), Shown(c.PostCode));
    EXPECT_EQ(Shown(r.CompanyName()), "");
    EXPECT_EQ(Shown(remark), Shown(c.Remark));
    TDetailedAddressRecord parts;
    parts.FromString(r.DetailedAddress());
    EXPECT_EQ(Shown(parts.Province.isEmpty() ? parts.AbsentProvince : parts.Province), Shown(c.Province));
    EXPECT_EQ(Shown(parts.City.isEmpty() ? parts.AbsentCity : parts.City), Shown(c.City));
    EXPECT_EQ(Shown(parts.District), Shown(c.District));
    EXPECT_EQ(Shown(parts.Street), Shown(c.Street));

    QHash<QChar, int> given = CharactersToKeep(c.Text);
    const QString out
        = r.Name() + r.CompanyName() + r.PhoneMobileNo() + r.DetailedAddress() + r.PostCode() + remark;
    for (QChar ch : out) {
        if (given.contains(ch) && --given[ch] == 0)
            given.remove(ch);
    }
    QString lost;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        lost += QString(it.value(), it.key());
    EXPECT_EQ(Shown(lost), "") << "lost from " << Shown(c.Text);
}

} // namespace addresspastekeepstest_detail

using addresspastekeepstest_detail::TKeepCase;

TEST(AddressPasteKeeps, EveryNameWhateverItsLength)
{
    const TKeepCase cases[] = {
        {"five-character name first", u"欧阳张三丰，13812345678，浙江省 杭州市 西湖区 文一路100号，310012"_qs,
            u"欧阳张三丰"_qs, u"13812345678"_qs, u"浙江省 杭州市 西湖区 文一路100号"_qs, u"310012"_qs, u""_qs,
            u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"Tibetan name", u"次仁卓玛，13812345678，西藏自治区拉萨市城关区北京中路1号"_qs, u"次仁卓玛"_qs,
            u"13812345678"_qs, u"西藏自治区拉萨市城关区北京中路1号"_qs, u""_qs, u""_qs, u"西藏自治区"_qs,
            u"拉萨市"_qs, u"城关区"_qs, u"北京中路1号"_qs},
        {"Uyghur name of six characters",
            u"阿卜杜热依木 13812345678 新疆维吾尔自治区乌鲁木齐市天山区解放南路1号"_qs, u"阿卜杜热依木"_qs,
            u"13812345678"_qs, u"新疆维吾尔自治区乌鲁木齐市天山区解放南路1号"_qs, u""_qs, u""_qs,
            u"新疆维吾尔自治区"_qs, u"乌鲁木齐市"_qs, u"天山区"_qs, u"解放南路1号"_qs},
        {"name with a dot", u"买买提·艾力，13812345678，新疆乌鲁木齐市天山区解放南路1号"_qs,
            u"买买提·艾力"_qs, u"13812345678"_qs, u"新疆乌鲁木齐市天山区解放南路1号"_qs, u""_qs, u""_qs,
            u"新疆"_qs, u"乌鲁木齐市"_qs, u"天山区"_qs, u"解放南路1号"_qs},
        {"name that is a district's", u"高明，13812345678，广东省佛山市禅城区季华路1号"_qs, u"高明"_qs,
            u"13812345678"_qs, u"广东省佛山市禅城区季华路1号"_qs, u""_qs, u""_qs, u"广东省"_qs, u"佛山市"_qs,
            u"禅城区"_qs, u"季华路1号"_qs},
        {"another district's name", u"建华 13812345678 黑龙江省齐齐哈尔市龙沙区中华路1号"_qs, u"建华"_qs,
            u"13812345678"_qs, u"黑龙江省齐齐哈尔市龙沙区中华路1号"_qs, u""_qs, u""_qs, u"黑龙江省"_qs,
            u"齐齐哈尔市"_qs, u"龙沙区"_qs, u"中华路1号"_qs},
        {"one-character name", u"张，13812345678，浙江省杭州市西湖区文一路100号"_qs, u"张"_qs,
            u"13812345678"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs, u""_qs, u"浙江省"_qs,
            u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"buyer and receiver both named",
            u"买家：小鱼儿\r\n收货人：张无忌\r\n电话：13611223344\r\n地址：浙江省嘉兴市南湖区中环南路1号"_qs,
            u"张无忌"_qs, u"13611223344"_qs, u"浙江省嘉兴市南湖区中环南路1号"_qs, u""_qs, u"买家：小鱼儿"_qs,
            u"浙江省"_qs, u"嘉兴市"_qs, u"南湖区"_qs, u"中环南路1号"_qs},
    };
    for (const TKeepCase& c : cases)
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, NumbersGluedPrefixedGroupedOrHidden)
{
    const QString address = u"浙江省杭州市西湖区文一路100号"_qs;
    const TKeepCase cases[] = {
        {"glued to letters", u"陆xg15822222222 "_qs + address, u"陆xg"_qs, u"15822222222"_qs, address, u""_qs,
            u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"86- before it", u"王五 86-15012345678 "_qs + address, u"王五"_qs, u"15012345678"_qs, address,
            u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"+86 and groups", u"王五 +86 150 1234 5678 "_qs + address, u"王五"_qs, u"15012345678"_qs, address,
            u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"zero-width and no-break blanks", u"\u200b王\u200b五\u00a0150\u200b12345678\u00a0"_qs + address,
            u"王五"_qs, u"15012345678"_qs, address, u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"文一路100号"_qs},
        {"comma list, dashed mobile, post code head",
            u"马伟,191-0004-7514,湖北省武汉市洪山区珞喻路7号7栋107室,邮编310000"_qs, u"马伟"_qs,
            u"19100047514"_qs, u"湖北省武汉市洪山区珞喻路7号7栋107室"_qs, u"310000"_qs, u""_qs, u"湖北省"_qs,
            u"武汉市"_qs, u"洪山区"_qs, u"珞喻路7号7栋107室"_qs},
        {"comma list, mobile in blank groups",
            u"马伟,191 0004 7514,湖北省武汉市洪山区珞喻路7号7栋107室,邮编310000"_qs, u"马伟"_qs,
            u"19100047514"_qs, u"湖北省武汉市洪山区珞喻路7号7栋107室"_qs, u"310000"_qs, u""_qs, u"湖北省"_qs,
            u"武汉市"_qs, u"洪山区"_qs, u"珞喻路7号7栋107室"_qs},
        {"comma list, +86", u"马伟,+86 19100047514,湖北省武汉市洪山区珞喻路7号7栋107室,邮编310000"_qs,
            u"马伟"_qs, u"19100047514"_qs, u"湖北省武汉市洪山区珞喻路7号7栋107室"_qs, u"310000"_qs, u""_qs,
            u"湖北省"_qs, u"武汉市"_qs, u"洪山区"_qs, u"珞喻路7号7栋107室"_qs},
    };
    for (const TKeepCase& c : cases)
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, PlacesReadThroughMistakesAndOldNames)
{
    const TKeepCase cases[] = {
        {"province that cannot hold the city", u"山西省西安市雁塔区小寨东路126号 马超 13912345678"_qs,
            u"马超"_qs, u"13912345678"_qs, u"山西省西安市雁塔区小寨东路126号"_qs, u""_qs, u""_qs,
            u"陕西省"_qs, u"西安市"_qs, u"雁塔区"_qs, u"小寨东路126号"_qs},
        {"commas between the levels", u"中国，浙江省，杭州市，西湖区，文一路100号，王五，13812345678"_qs,
            u"王五"_qs, u"13812345678"_qs, u"中国，浙江省，杭州市，西湖区，文一路100号"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"short form of a new area", u"上海市浦东区世纪大道100号 陈女士 15800001111"_qs, u"陈女士"_qs,
            u"15800001111"_qs, u"上海市浦东区世纪大道100号"_qs, u""_qs, u""_qs, u"上海市"_qs, u"上海"_qs,
            u"浦东新区"_qs, u"世纪大道100号"_qs},
        {"county made a district", u"四川省成都市新津县五津镇1号 陈女士 15800001111"_qs, u"陈女士"_qs,
            u"15800001111"_qs, u"四川省成都市新津县五津镇1号"_qs, u""_qs, u""_qs, u"四川省"_qs, u"成都市"_qs,
            u"新津区"_qs, u"五津镇1号"_qs},
        {"renamed county", u"陕西省西安市户县人民路1号 陈女士 15800001111"_qs, u"陈女士"_qs,
            u"15800001111"_qs, u"陕西省西安市户县人民路1号"_qs, u""_qs, u""_qs, u"陕西省"_qs, u"西安市"_qs,
            u"鄠邑区"_qs, u"人民路1号"_qs},
        {"former new area", u"广东省深圳市龙华新区民治大道1号 陈女士 15800001111"_qs, u"陈女士"_qs,
            u"15800001111"_qs, u"广东省深圳市龙华新区民治大道1号"_qs, u""_qs, u""_qs, u"广东省"_qs,
            u"深圳市"_qs, u"龙华区"_qs, u"民治大道1号"_qs},
        {"words before the address", u"地址是重庆市渝中区解放碑民权路28号 何涛 13983001234"_qs, u"何涛"_qs,
            u"13983001234"_qs, u"重庆市渝中区解放碑民权路28号"_qs, u""_qs, u"地址是"_qs, u"重庆市"_qs,
            u"重庆"_qs, u"渝中区"_qs, u"解放碑民权路28号"_qs},
        {"other words before the address", u"我家的是重庆市渝中区解放碑民权路28号 何涛 13983001234"_qs,
            u"何涛"_qs, u"13983001234"_qs, u"重庆市渝中区解放碑民权路28号"_qs, u""_qs, u"我家的是"_qs,
            u"重庆市"_qs, u"重庆"_qs, u"渝中区"_qs, u"解放碑民权路28号"_qs},
        {"a chat around the receiver",
            u"亲，帮我寄到广东省深圳市南山区科技园南路8号，王芳13800138000，谢谢"_qs, u"王芳"_qs,
            u"13800138000"_qs, u"广东省深圳市南山区科技园南路8号"_qs, u""_qs, u"亲，帮我寄到 谢谢"_qs,
            u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园南路8号"_qs},
    };
    for (const TKeepCase& c : cases)
        addresspastekeepstest_detail::ExpectKeeps(c);
}

TEST(AddressPasteKeeps, LongTextsAreCutWhereACharacterEnds)
{
    // An emoji of two code units across the limit goes whole.
    const QString head(TAddressExtracterProcedure::MaxTextLength - 1, u'a');
    bool cut = false;
    const QString read = TAddressExtracterProcedure::TextToRead(head + u"😀b"_qs, cut);
    EXPECT_TRUE(cut);
    EXPECT_EQ(read, head);
    EXPECT_EQ(TAddressExtracterProcedure::LeftOnCharacters(head + u"é😀"_qs, head.size() + 1), head + u"é"_qs);
}
