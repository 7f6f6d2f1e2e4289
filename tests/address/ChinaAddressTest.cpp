#include "address/ChinaAddress.h"
#include "utils/system/ApplicationHelper.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace chinaaddresstest_detail {

struct BreakCase {
    QString text;
    QString province, city, district, town, street, absentProvince, absentCity;
};

QStringList Names(const TDistrictList& AList)
{
    QStringList names;
    for (const TDistrict& d : AList)
        names << d.DistrictName;
    return names;
}

// Points the program at a folder of its own (for "City.txt") while alive.
class ProgramFolder {
public:
    ProgramFolder() { TApplicationHelper::SetExeName(FDir.filePath(QStringLiteral("ParcelPrinter"))); }
    ~ProgramFolder() { TApplicationHelper::SetExeName(QString()); }
    void WriteCityFile(const QByteArray& ABytes)
    {
        QFile f(FDir.filePath(QStringLiteral("City.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    }
    void RemoveCityFile() { QFile::remove(FDir.filePath(QStringLiteral("City.txt"))); }

private:
    QTemporaryDir FDir;
};

} // namespace chinaaddresstest_detail

using namespace chinaaddresstest_detail;

TEST(ChinaAddress, CarriedLibraryHoldsTheProvincesInOrderWithTheirCities)
{
    TChinaAddressMan man;
    const TProvinceList& list = man.ProvinceList();
    const QStringList expected
        = QStringLiteral("北京 天津 河北 山西 内蒙古 辽宁 吉林 黑龙江 上海 江苏 浙江 安徽 福建 江西 山东 "
                         "河南 湖北 湖南 广东 广西 "
                         "海南 重庆 四川 贵州 云南 西藏 陕西 甘肃 青海 宁夏 新疆 台湾 香港 澳门")
              .split(u' ');
    QStringList names;
    for (const TProvince& p : list)
        names << p.ProvinceName;
    EXPECT_EQ(names, expected);

    // The municipalities have one key named as the province.
    for (const QString& m : {u"北京"_qs, u"天津"_qs, u"上海"_qs, u"重庆"_qs}) {
        const TProvince* p = list.Find_ByProvinceName(m);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->FCities.Count(), 1) << m.toStdString();
        EXPECT_EQ(p->FCities.Items(0).CityName, m);
    }
    const TCity* beijing = list.Find_ByProvinceName(u"北京"_qs)->FCities.Find_ByCityName(u"北京"_qs);
    EXPECT_EQ(Names(beijing->FDistricts),
        QStringLiteral(
            "东城 西城 崇文 宣武 朝阳 丰台 石景山 海淀 门头沟 房山 通州 顺义 昌平 大兴 怀柔 平谷 密云 "
            "延庆 其它区")
            .split(u' '));

    // Cities without districts have only the entry every key gets.
    for (const auto& [province, city] :
        {std::pair {u"广东"_qs, u"东莞"_qs}, std::pair {u"广东"_qs, u"中山"_qs},
            std::pair {u"澳门"_qs, u"澳门半岛"_qs}, std::pair {u"澳门"_qs, u"离岛"_qs}}) {
        const TCity* c = list.Find_ByProvinceName(province)->FCities.Find_ByCityName(city);
        ASSERT_NE(c, nullptr) << city.toStdString();
        EXPECT_EQ(c->FDistricts.Items(c->FDistricts.Count() - 1).DistrictName, u"其它区"_qs);
    }
    EXPECT_EQ(Names(list.Find_ByProvinceName(u"广东"_qs)->FCities.Find_ByCityName(u"东莞"_qs)->FDistricts),
        QStringList {u"其它区"_qs});

    EXPECT_GT(list.CityCount(), 380);
    EXPECT_GT(list.DistrictCount(), 3000);
    // No one-character names in the carried library.
    EXPECT_EQ(man.GetOneWordAddressText(), QString());
}

TEST(ChinaAddress, ListsFindNamesIgnoringAsciiCase)
{
    TProvinceList list;
    TProvince* p = list.AddProvince(u"Test省"_qs);
    p->FCities.AddCity(u"ABC"_qs)->FDistricts.AddDistrict(u"xY"_qs);
    EXPECT_EQ(list.Find_ByProvinceName(u"TEST省"_qs), p);
    EXPECT_EQ(list.Find_ByProvinceName(u"Test"_qs), nullptr);
    ASSERT_NE(p->FCities.Find_ByCityName(u"abc"_qs), nullptr);
    EXPECT_NE(p->FCities.Find_ByCityName(u"abc"_qs)->FDistricts.Find_ByDistrictName(u"XY"_qs), nullptr);
}

TEST(ChinaAddress, BreaksRealAddressesIntoTheirParts)
{
    const BreakCase cases[] = {
        // A municipality: the province step takes its name, the city stays empty.
        {u"北京市朝阳区建国路88号SOHO现代城"_qs, u"北京市"_qs, u""_qs, u"朝阳区"_qs, u""_qs,
            u"建国路88号SOHO现代城"_qs, u""_qs, u"北京"_qs},
        {u"河北省石家庄市长安区中山东路39号"_qs, u"河北省"_qs, u"石家庄市"_qs, u"长安区"_qs, u""_qs,
            u"中山东路39号"_qs, u""_qs, u""_qs},
        // No province: the library supplies it.
        {u"石家庄市桥西区自强路12号"_qs, u""_qs, u"石家庄市"_qs, u"桥西区"_qs, u""_qs, u"自强路12号"_qs,
            u"河北"_qs, u""_qs},
        // A district alone: province and city both come from the library.
        {u"海淀区中关村大街27号"_qs, u""_qs, u""_qs, u"海淀区"_qs, u""_qs, u"中关村大街27号"_qs, u"北京"_qs,
            u"北京"_qs},
        // A district several cities have: the first in library order gives the absent levels.
        {u"桥西区新华路1号"_qs, u""_qs, u""_qs, u"桥西区"_qs, u""_qs, u"新华路1号"_qs, u"河北"_qs,
            u"石家庄"_qs},
        // Parts written apart take no suffix.
        {u"河北 石家庄 长安区 广安街5号"_qs, u"河北"_qs, u"石家庄"_qs, u"长安区"_qs, u""_qs, u"广安街5号"_qs,
            u""_qs, u""_qs},
        {u"　河北省　石家庄市长安区广安街5号"_qs, u"河北省"_qs, u"石家庄市"_qs, u"长安区"_qs, u""_qs,
            u"广安街5号"_qs, u""_qs, u""_qs},
        {u"内蒙古自治区呼和浩特市新城区新华大街1号"_qs, u"内蒙古自治区"_qs, u"呼和浩特市"_qs, u"新城区"_qs,
            u""_qs, u"新华大街1号"_qs, u""_qs, u""_qs},
        {u"新疆维吾尔自治区乌鲁木齐市天山区解放南路"_qs, u"新疆维吾尔自治区"_qs, u"乌鲁木齐市"_qs,
            u"天山区"_qs, u""_qs, u"解放南路"_qs, u""_qs, u""_qs},
        {u"广西壮族自治区南宁市青秀区民族大道136号"_qs, u"广西壮族自治区"_qs, u"南宁市"_qs, u"青秀区"_qs,
            u""_qs, u"民族大道136号"_qs, u""_qs, u""_qs},
        {u"云南省西双版纳傣族自治州景洪市宣慰大道"_qs, u"云南省"_qs, u"西双版纳傣族自治州"_qs, u"景洪市"_qs,
            u""_qs, u"宣慰大道"_qs, u""_qs, u""_qs},
        {u"湖北省恩施土家族苗族自治州恩施市舞阳大街"_qs, u"湖北省"_qs, u"恩施土家族苗族自治州"_qs,
            u"恩施市"_qs, u""_qs, u"舞阳大街"_qs, u""_qs, u""_qs},
        {u"黑龙江省大兴安岭地区漠河市西林吉镇"_qs, u"黑龙江省"_qs, u"大兴安岭地区"_qs, u"漠河市"_qs, u""_qs,
            u"西林吉镇"_qs, u""_qs, u""_qs},
        {u"内蒙古阿拉善盟阿拉善左旗巴彦浩特镇"_qs, u"内蒙古"_qs, u"阿拉善盟"_qs, u"阿拉善左旗"_qs, u""_qs,
            u"巴彦浩特镇"_qs, u""_qs, u""_qs},
        {u"内蒙古通辽市科尔沁左翼中旗保康镇"_qs, u"内蒙古"_qs, u"通辽市"_qs, u"科尔沁左翼中旗"_qs, u""_qs,
            u"保康镇"_qs, u""_qs, u""_qs},
        {u"贵州省黔东南苗族侗族自治州凯里市北京东路"_qs, u"贵州省"_qs, u"黔东南苗族侗族自治州"_qs,
            u"凯里市"_qs, u""_qs, u"北京东路"_qs, u""_qs, u""_qs},
        {u"重庆市石柱土家族自治县南宾街道"_qs, u"重庆市"_qs, u""_qs, u"石柱土家族自治县"_qs, u""_qs,
            u"南宾街道"_qs, u""_qs, u"重庆"_qs},
        {u"上海市浦东新区世纪大道100号"_qs, u"上海市"_qs, u""_qs, u"浦东新区"_qs, u""_qs, u"世纪大道100号"_qs,
            u""_qs, u"上海"_qs},
        // A town: 3 characters before 镇 and enough after it; the street keeps it.
        {u"浙江省杭州市临平区塘栖镇水北街100号"_qs, u"浙江省"_qs, u"杭州市"_qs, u"临平区"_qs, u"塘栖镇"_qs,
            u"塘栖镇水北街100号"_qs, u""_qs, u""_qs},
        {u"浙江省杭州市余杭区良渚街道玉鸟路1号"_qs, u"浙江省"_qs, u"杭州市"_qs, u"余杭区"_qs, u"良渚街道"_qs,
            u"良渚街道玉鸟路1号"_qs, u""_qs, u""_qs},
        {u"广东省东莞市长安镇振安中路188号"_qs, u"广东省"_qs, u"东莞市"_qs, u""_qs, u"长安镇"_qs,
            u"长安镇振安中路188号"_qs, u""_qs, u""_qs},
        // 8 characters before 镇: no town.
        {u"广东省东莞市松山湖高新技术园区镇长路1号1栋2单元"_qs, u"广东省"_qs, u"东莞市"_qs, u""_qs, u""_qs,
            u"松山湖高新技术园区镇长路1号1栋2单元"_qs, u""_qs, u""_qs},
        // Less after the suffix than before it: no town.
        {u"浙江省杭州市临平区塘栖镇8"_qs, u"浙江省"_qs, u"杭州市"_qs, u"临平区"_qs, u""_qs, u"塘栖镇8"_qs,
            u""_qs, u""_qs},
        // Levels written again at the head of the street go; the town behind them is found.
        {u"广东 东莞 广东东莞长安镇振安中路188号"_qs, u"广东"_qs, u"东莞"_qs, u""_qs, u"长安镇"_qs,
            u"长安镇振安中路188号"_qs, u""_qs, u""_qs},
        {u"山西省临汾市乡宁县山西省临汾市乡宁县新民路100号"_qs, u"山西省"_qs, u"临汾市"_qs, u"乡宁县"_qs,
            u""_qs, u"新民路100号"_qs, u""_qs, u""_qs},
        {u"香港特别行政区九龙油尖旺区弥敦道100号"_qs, u"香港特别行政区"_qs, u"九龙"_qs, u"油尖旺区"_qs,
            u""_qs, u"弥敦道100号"_qs, u""_qs, u""_qs},
        {u"台湾省新竹县竹北市光明六路"_qs, u"台湾省"_qs, u"新竹县"_qs, u"竹北市"_qs, u""_qs, u"光明六路"_qs,
            u""_qs, u""_qs},
        {u"台湾新竹市东区光复路"_qs, u"台湾"_qs, u"新竹市"_qs, u"东区"_qs, u""_qs, u"光复路"_qs, u""_qs,
            u""_qs},
        // Nothing the library knows: all of it is street.
        {u"Room 5, 1 Main Street"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u"Room 5, 1 Main Street"_qs, u""_qs,
            u""_qs},
        // Backslash forms.
        {u"\\浙江省\\杭州市\\西湖区\\文一路100号"_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u""_qs,
            u"文一路100号"_qs, u""_qs, u""_qs},
        {u" \\浙江省\\杭州市\\西湖区\\ 三墩镇 \\ 振华路?8号"_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"三墩镇"_qs, u"振华路8号"_qs, u""_qs, u""_qs},
        // Three parts go to the library, which knows no "\".
        {u"\\浙江省\\杭州市\\文一路"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u"\\浙江省\\杭州市\\文一路"_qs,
            u""_qs, u""_qs},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TChinaAddressMan man;
        ASSERT_TRUE(man.DoBreak(c.text));
        EXPECT_EQ(man.Province, c.province);
        EXPECT_EQ(man.City, c.city);
        EXPECT_EQ(man.District, c.district);
        EXPECT_EQ(man.Town, c.town);
        EXPECT_EQ(man.Street, c.street);
        EXPECT_EQ(man.AbsentProvince, c.absentProvince);
        EXPECT_EQ(man.AbsentCity, c.absentCity);
    }
}

TEST(ChinaAddress, PatchedLevelsFallBackToTheAbsentOnes)
{
    TChinaAddressMan a;
    a.DoBreak(u"北京市朝阳区建国路88号"_qs);
    EXPECT_EQ(a.PatchedProvince(), u"北京市"_qs);
    EXPECT_EQ(a.PatchedCity(), u"北京"_qs);

    TChinaAddressMan b;
    b.DoBreak(u"石家庄市长安区广安街5号"_qs);
    EXPECT_EQ(b.PatchedProvince(), u"河北"_qs);
    EXPECT_EQ(b.PatchedCity(), u"石家庄市"_qs);
}

TEST(ChinaAddress, EmptyTextBreaksToNothing)
{
    TChinaAddressMan man;
    man.Street = u"kept"_qs;
    EXPECT_FALSE(man.DoBreak(QString()));
    EXPECT_EQ(man.Street, u"kept"_qs);

    TDetailedAddressRecord r;
    r.Province = u"x"_qs;
    EXPECT_FALSE(r.FromString(QString()));
    EXPECT_TRUE(r.Province.isEmpty());
    EXPECT_TRUE(r.Street.isEmpty());
}

TEST(ChinaAddress, RecordCopiesThePartsAndJoinsTownAndStreet)
{
    TDetailedAddressRecord r;
    ASSERT_TRUE(r.FromString(u"石家庄市桥西区自强路12号"_qs));
    EXPECT_EQ(r.Province, QString());
    EXPECT_EQ(r.City, u"石家庄市"_qs);
    EXPECT_EQ(r.District, u"桥西区"_qs);
    EXPECT_EQ(r.Street, u"自强路12号"_qs);
    EXPECT_EQ(r.AbsentProvince, u"河北"_qs);

    // The street already begins with the town: no doubling.
    ASSERT_TRUE(r.FromString(u"浙江省杭州市临平区塘栖镇水北街100号"_qs));
    EXPECT_EQ(r.GetTownAndStreet(), u"塘栖镇水北街100号"_qs);
    // The backslash form gives a town apart from the street.
    ASSERT_TRUE(r.FromString(u"\\浙江省\\杭州市\\西湖区\\三墩镇\\振华路8号"_qs));
    EXPECT_EQ(r.GetTownAndStreet(), u"三墩镇振华路8号"_qs);
    r.Town.clear();
    EXPECT_EQ(r.GetTownAndStreet(), u"振华路8号"_qs);
}

TEST(ChinaAddress, CityFileAddsPlacesAheadOfTheCarriedOnes)
{
    ProgramFolder folder;
    folder.WriteCityFile(QByteArray(
        "[北京]\r\n北京=亦庄开发,朝阳\r\n[测试]\r\n甲=乙,丙丁,\r\n = 无名\r\n")); // UTF-8 without mark
    {
        TChinaAddressMan man;
        const TProvinceList& list = man.ProvinceList();
        ASSERT_GE(list.Count(), 3);
        EXPECT_EQ(list.Items(0).ProvinceName, u"北京"_qs);
        EXPECT_EQ(list.Items(1).ProvinceName, u"测试"_qs);
        EXPECT_EQ(list.Items(2).ProvinceName, u"天津"_qs);

        const QStringList beijing = Names(list.Items(0).FCities.Items(0).FDistricts);
        ASSERT_GE(beijing.size(), 4);
        EXPECT_EQ(beijing.mid(0, 4), (QStringList {u"亦庄开发"_qs, u"朝阳"_qs, u"其它区"_qs, u"东城"_qs}));
        EXPECT_EQ(beijing.count(u"其它区"_qs), 2);
        EXPECT_EQ(Names(list.Items(1).FCities.Items(0).FDistricts),
            (QStringList {u"乙"_qs, u"丙丁"_qs, u"其它区"_qs}));
        EXPECT_EQ(man.GetOneWordAddressText(), u"测试 甲\r\n测试 甲 乙\r\n"_qs);

        ASSERT_TRUE(man.DoBreak(u"北京亦庄开发区科创街1号"_qs));
        EXPECT_EQ(man.District, u"亦庄开发区"_qs);
        EXPECT_EQ(man.AbsentCity, u"北京"_qs);
    }
    folder.RemoveCityFile();
    TChinaAddressMan without;
    EXPECT_EQ(without.ProvinceList().Items(1).ProvinceName, u"天津"_qs);
    EXPECT_EQ(without.GetOneWordAddressText(), QString());
}

TEST(ChinaAddress, LoadingMoreIntoOneManagerLeavesTheSharedLibraryAlone)
{
    TChinaAddressMan first;
    const int cities = first.ProvinceList().CityCount();
    ASSERT_TRUE(first.LoadFromRes());
    // Every key read again adds "其它区" once more; the cities stay.
    EXPECT_EQ(first.ProvinceList().CityCount(), cities);
    const TCity& beijing = first.ProvinceList().Items(0).FCities.Items(0);
    EXPECT_EQ(Names(beijing.FDistricts).count(u"其它区"_qs), 2);

    TChinaAddressMan second;
    EXPECT_EQ(Names(second.ProvinceList().Items(0).FCities.Items(0).FDistricts).count(u"其它区"_qs), 1);
    EXPECT_FALSE(second.LoadFromCityFile(u"/nonexistent/City.txt"_qs));
}

// Every place of the official-names table is read as its official name,
// written the old or short way and written officially, with or without the
// province before it.
TEST(ChinaAddress, EveryOfficialNameResolves)
{
    const std::vector<TChinaAddressMan::TOfficialName> names = TChinaAddressMan::OfficialNames();
    ASSERT_GT(names.size(), 150u);
    for (const TChinaAddressMan::TOfficialName& n : names) {
        const bool municipality = n.City == n.Province;
        const QString city = n.City.isEmpty() || municipality ? QString() : n.City + u"市"_qs;
        const QString province = municipality ? n.Province + u"市"_qs : n.Province;
        for (const QString& written : {n.Written, n.Official}) {
            for (const QString& head : {province + city, city}) {
                if (head.isEmpty())
                    continue;
                const QString text = head + written + u"人民路1号"_qs;
                SCOPED_TRACE(text.toStdString());
                TDetailedAddressRecord r;
                ASSERT_TRUE(r.FromString(text));
                if (n.City.isEmpty()) {
                    EXPECT_EQ(r.City.toStdString(), n.Official.toStdString());
                    EXPECT_EQ(r.District.toStdString(), "");
                } else {
                    EXPECT_EQ(r.District.toStdString(), n.Official.toStdString());
                    EXPECT_EQ((r.City.isEmpty() ? r.AbsentCity : r.City).left(n.City.size()).toStdString(),
                        n.City.toStdString());
                }
                EXPECT_EQ((r.Province.isEmpty() ? r.AbsentProvince : r.Province)
                              .left(n.Province.size())
                              .toStdString(),
                    n.Province.toStdString());
                EXPECT_EQ(r.Street.toStdString(), "人民路1号");
            }
        }
    }
    // A road named after the place stays a road.
    TDetailedAddressRecord road;
    road.FromString(u"上海市浦东大道100号"_qs);
    EXPECT_EQ(road.Street.toStdString(), "浦东大道100号");
}
