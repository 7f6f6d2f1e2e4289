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

// A City.txt of 100,000 places loads whole, in the file's order, ahead of
// the carried library.
TEST(ChinaAddress, ALongCityFileLoadsEveryPlace)
{
    constexpr int provinces = 20000;
    constexpr int citiesEach = 5;
    QByteArray text;
    text.reserve(4 << 20);
    for (int p = 0; p < provinces; ++p) {
        // Of one width: no name is the beginning of another.
        const QByteArray number = QByteArray::number(p).rightJustified(5, '0');
        text += "[Prov" + number + "]\r\n";
        for (int c = 0; c < citiesEach; ++c)
            text += "City" + number + "x" + QByteArray::number(c) + "=D" + QByteArray::number(c) + "\r\n";
    }
    ProgramFolder folder;
    folder.WriteCityFile(text);
    TChinaAddressMan man;
    const TProvinceList& list = man.ProvinceList();
    ASSERT_GE(list.Count(), provinces);
    for (const int p : {0, 1, provinces / 2, provinces - 1}) {
        SCOPED_TRACE(p);
        const TProvince& province = list.Items(p);
        EXPECT_EQ(province.ProvinceName, QStringLiteral("Prov%1").arg(p, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(province.FCities.Count(), citiesEach);
        for (int c = 0; c < citiesEach; ++c)
            EXPECT_EQ(province.FCities.Items(c).CityName,
                QStringLiteral("City%1x%2").arg(p, 5, 10, QLatin1Char('0')).arg(c));
        EXPECT_EQ(Names(province.FCities.Items(citiesEach - 1).FDistricts),
            (QStringList {QStringLiteral("D%1").arg(citiesEach - 1), u"其它区"_qs}));
    }
    // The carried library follows the file's places.
    EXPECT_EQ(list.Items(provinces).ProvinceName, u"北京"_qs);

    // The first address recognised finds a place of the file.
    ASSERT_TRUE(man.DoBreak(u"Prov19999 City19999x3 D3 长江路1号"_qs));
    EXPECT_EQ(man.Province, u"Prov19999"_qs);
    EXPECT_EQ(man.City, u"City19999x3"_qs);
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

namespace chinaaddresstest_detail {

// An address with places renamed, merged or abolished since, read to the
// places of today; OldWords (joined by blanks) must be gone from every part.
struct OldPlaceCase {
    QString text;
    QString oldWords;
    QString province, city, district, street; // province and city as patched
};

} // namespace chinaaddresstest_detail

TEST(ChinaAddress, OldPlaceNamesReadAsTodays)
{
    const OldPlaceCase cases[] = {
        // Cities renamed: 襄樊 is 襄阳 (2010), its 襄阳区 is 襄州区; 思茅 is 普洱 (2007).
        {u"湖北省襄樊市樊城区人民路1号"_qs, u"襄樊"_qs, u"湖北省"_qs, u"襄阳市"_qs, u"樊城区"_qs,
            u"人民路1号"_qs},
        {u"湖北省襄樊市人民路1号"_qs, u"襄樊"_qs, u"湖北省"_qs, u"襄阳市"_qs, u""_qs, u"人民路1号"_qs},
        {u"襄樊市襄阳区长虹路1号"_qs, u"襄樊 襄阳区"_qs, u"湖北"_qs, u"襄阳市"_qs, u"襄州区"_qs,
            u"长虹路1号"_qs},
        {u"湖北 襄樊 樊城区 人民路1号"_qs, u"襄樊"_qs, u"湖北"_qs, u"襄阳"_qs, u"樊城区"_qs, u"人民路1号"_qs},
        {u"湖北襄樊樊城区人民路1号"_qs, u"襄樊"_qs, u"湖北"_qs, u"襄阳"_qs, u"樊城区"_qs, u"人民路1号"_qs},
        {u"云南省思茅市翠云区人民路1号"_qs, u"思茅市 翠云"_qs, u"云南省"_qs, u"普洱市"_qs, u"思茅区"_qs,
            u"人民路1号"_qs},
        {u"云南省思茅地区普洱县宁洱镇1号"_qs, u"思茅地区 普洱县"_qs, u"云南省"_qs, u"普洱市"_qs,
            u"宁洱哈尼族彝族自治县"_qs, u"宁洱镇1号"_qs},
        {u"内蒙古伊克昭盟东胜市伊金霍洛街1号"_qs, u"伊克昭 东胜市"_qs, u"内蒙古"_qs, u"鄂尔多斯市"_qs,
            u"东胜区"_qs, u"伊金霍洛街1号"_qs},
        // 巢湖 (2011) shared out: the place after it tells the city now.
        {u"安徽省巢湖市居巢区人民路1号"_qs, u"居巢"_qs, u"安徽省"_qs, u"合肥市"_qs, u"巢湖市"_qs,
            u"人民路1号"_qs},
        {u"安徽省巢湖市含山县环峰镇1号"_qs, u"巢湖"_qs, u"安徽省"_qs, u"马鞍山市"_qs, u"含山县"_qs,
            u"环峰镇1号"_qs},
        {u"安徽省巢湖市无为县人民路1号"_qs, u"巢湖 无为县"_qs, u"安徽省"_qs, u"芜湖市"_qs, u"无为市"_qs,
            u"人民路1号"_qs},
        {u"安徽省巢湖市庐江县人民路1号"_qs, u"巢湖"_qs, u"安徽省"_qs, u"合肥市"_qs, u"庐江县"_qs,
            u"人民路1号"_qs},
        {u"居巢区人民路1号"_qs, u"居巢"_qs, u"安徽"_qs, u"合肥"_qs, u"巢湖市"_qs, u"人民路1号"_qs},
        // 莱芜 (2019) is 济南's.
        {u"山东省莱芜市莱城区凤城东大街1号"_qs, u"莱芜市 莱城"_qs, u"山东省"_qs, u"济南市"_qs, u"莱芜区"_qs,
            u"凤城东大街1号"_qs},
        {u"山东省莱芜市钢城区人民路1号"_qs, u"莱芜"_qs, u"山东省"_qs, u"济南市"_qs, u"钢城区"_qs,
            u"人民路1号"_qs},
        {u"山东省莱芜市凤城东大街1号"_qs, u"莱芜市"_qs, u"山东省"_qs, u"济南"_qs, u"莱芜区"_qs,
            u"凤城东大街1号"_qs},
        // Districts merged into a neighbour.
        {u"北京市崇文区东花市大街1号"_qs, u"崇文"_qs, u"北京市"_qs, u"北京"_qs, u"东城区"_qs,
            u"东花市大街1号"_qs},
        {u"北京市宣武区广安门内大街1号"_qs, u"宣武"_qs, u"北京市"_qs, u"北京"_qs, u"西城区"_qs,
            u"广安门内大街1号"_qs},
        {u"北京 崇文 东花市大街1号"_qs, u"崇文"_qs, u"北京"_qs, u"北京"_qs, u"东城区"_qs,
            u"东花市大街1号"_qs},
        {u"崇文区东花市大街1号"_qs, u"崇文"_qs, u"北京"_qs, u"北京"_qs, u"东城区"_qs, u"东花市大街1号"_qs},
        {u"上海市卢湾区淮海中路1号"_qs, u"卢湾"_qs, u"上海市"_qs, u"上海"_qs, u"黄浦区"_qs,
            u"淮海中路1号"_qs},
        {u"上海市闸北区天目中路1号"_qs, u"闸北"_qs, u"上海市"_qs, u"上海"_qs, u"静安区"_qs,
            u"天目中路1号"_qs},
        {u"上海市南汇区惠南镇人民路1号"_qs, u"南汇"_qs, u"上海市"_qs, u"上海"_qs, u"浦东新区"_qs,
            u"惠南镇人民路1号"_qs},
        {u"天津市塘沽区解放路1号"_qs, u"塘沽"_qs, u"天津市"_qs, u"天津"_qs, u"滨海新区"_qs, u"解放路1号"_qs},
        {u"天津市汉沽区人民路1号"_qs, u"汉沽"_qs, u"天津市"_qs, u"天津"_qs, u"滨海新区"_qs, u"人民路1号"_qs},
        {u"天津大港区人民路1号"_qs, u"大港"_qs, u"天津"_qs, u"天津"_qs, u"滨海新区"_qs, u"人民路1号"_qs},
        {u"广东省广州市东山区农林下路1号"_qs, u"东山"_qs, u"广东省"_qs, u"广州市"_qs, u"越秀区"_qs,
            u"农林下路1号"_qs},
        {u"广东省广州市芳村区花地大道1号"_qs, u"芳村"_qs, u"广东省"_qs, u"广州市"_qs, u"荔湾区"_qs,
            u"花地大道1号"_qs},
        {u"江苏省南京市白下区中山南路1号"_qs, u"白下"_qs, u"江苏省"_qs, u"南京市"_qs, u"秦淮区"_qs,
            u"中山南路1号"_qs},
        {u"江苏省南京市下关区热河路1号"_qs, u"下关"_qs, u"江苏省"_qs, u"南京市"_qs, u"鼓楼区"_qs,
            u"热河路1号"_qs},
        // 江干 (2021) went to two districts: 下沙 and 白杨 to 钱塘, the rest
        // to 上城, the first of the two in the library.
        {u"浙江省杭州市江干区凯旋路1号"_qs, u"江干"_qs, u"浙江省"_qs, u"杭州市"_qs, u"上城区"_qs,
            u"凯旋路1号"_qs},
        {u"浙江省杭州市江干区下沙街道文渊路1号"_qs, u"江干"_qs, u"浙江省"_qs, u"杭州市"_qs, u"钱塘区"_qs,
            u"下沙街道文渊路1号"_qs},
        // Prefectures made cities, and their seats made districts.
        {u"西藏日喀则地区日喀则市上海中路1号"_qs, u"地区 日喀则市"_qs, u"西藏"_qs, u"日喀则市"_qs,
            u"桑珠孜区"_qs, u"上海中路1号"_qs},
        {u"西藏自治区昌都地区昌都县人民路1号"_qs, u"地区 昌都县"_qs, u"西藏自治区"_qs, u"昌都市"_qs,
            u"卡若区"_qs, u"人民路1号"_qs},
        {u"西藏林芝地区林芝县八一大街1号"_qs, u"地区 林芝县"_qs, u"西藏"_qs, u"林芝市"_qs, u"巴宜区"_qs,
            u"八一大街1号"_qs},
        {u"西藏山南地区乃东县人民路1号"_qs, u"地区 乃东县"_qs, u"西藏"_qs, u"山南市"_qs, u"乃东区"_qs,
            u"人民路1号"_qs},
        {u"西藏那曲地区那曲县人民路1号"_qs, u"地区 那曲县"_qs, u"西藏"_qs, u"那曲市"_qs, u"色尼区"_qs,
            u"人民路1号"_qs},
        {u"贵州省铜仁地区铜仁市人民路1号"_qs, u"地区 铜仁市"_qs, u"贵州省"_qs, u"铜仁市"_qs, u"碧江区"_qs,
            u"人民路1号"_qs},
        {u"贵州省毕节地区毕节市人民路1号"_qs, u"地区 毕节市"_qs, u"贵州省"_qs, u"毕节市"_qs, u"七星关区"_qs,
            u"人民路1号"_qs},
        {u"青海省海东地区平安县人民路1号"_qs, u"地区 平安县"_qs, u"青海省"_qs, u"海东市"_qs, u"平安区"_qs,
            u"人民路1号"_qs},
        {u"新疆吐鲁番地区吐鲁番市高昌路1号"_qs, u"地区 吐鲁番市"_qs, u"新疆"_qs, u"吐鲁番市"_qs, u"高昌区"_qs,
            u"高昌路1号"_qs},
        {u"新疆哈密地区哈密市人民路1号"_qs, u"地区 哈密市"_qs, u"新疆"_qs, u"哈密市"_qs, u"伊州区"_qs,
            u"人民路1号"_qs},
        {u"哈密地区伊州区人民路1号"_qs, u"地区"_qs, u"新疆"_qs, u"哈密市"_qs, u"伊州区"_qs, u"人民路1号"_qs},
    };
    for (const OldPlaceCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TDetailedAddressRecord r;
        ASSERT_TRUE(r.FromString(c.text));
        EXPECT_EQ(
            (r.Province.isEmpty() ? r.AbsentProvince : r.Province).toStdString(), c.province.toStdString());
        EXPECT_EQ((r.City.isEmpty() ? r.AbsentCity : r.City).toStdString(), c.city.toStdString());
        EXPECT_EQ(r.District.toStdString(), c.district.toStdString());
        EXPECT_EQ(r.Street.toStdString(), c.street.toStdString());
        // A seat written with its prefecture's name (日喀则市) names the city now.
        for (const QString& old : c.oldWords.split(u' ')) {
            for (const QString& part : {old == c.city ? QString() : r.City, r.District, r.Town, r.Street})
                EXPECT_FALSE(part.contains(old)) << old.toStdString() << " left in " << part.toStdString();
        }
    }
}

// What only looks like an old name stays as it is: a place named after an
// old district, the same name of a district that still is, a county-level
// city that kept the old city's name, prefectures that are still "地区".
TEST(ChinaAddress, NamesLikeOldOnesStayAsTheyAre)
{
    const BreakCase cases[] = {
        {u"北京市崇文门外大街1号"_qs, u"北京市"_qs, u""_qs, u""_qs, u""_qs, u"崇文门外大街1号"_qs, u""_qs,
            u""_qs},
        {u"北京市东城区崇文门外大街1号"_qs, u"北京市"_qs, u""_qs, u"东城区"_qs, u""_qs, u"崇文门外大街1号"_qs,
            u""_qs, u"北京"_qs},
        {u"黑龙江省鹤岗市东山区工农路1号"_qs, u"黑龙江省"_qs, u"鹤岗市"_qs, u"东山区"_qs, u""_qs,
            u"工农路1号"_qs, u""_qs, u""_qs},
        // 桥西区 of 邢台 is 信都区 now; without a city it is 石家庄's that still is.
        {u"河北省邢台市桥西区中兴西大街1号"_qs, u"河北省"_qs, u"邢台市"_qs, u"信都区"_qs, u""_qs,
            u"中兴西大街1号"_qs, u""_qs, u""_qs},
        {u"河北省桥西区自强路1号"_qs, u"河北省"_qs, u""_qs, u"桥西区"_qs, u""_qs, u"自强路1号"_qs, u""_qs,
            u"石家庄"_qs},
        {u"安徽省巢湖市人民路1号"_qs, u"安徽省"_qs, u""_qs, u"巢湖市"_qs, u""_qs, u"人民路1号"_qs, u""_qs,
            u"合肥"_qs},
        {u"云南思茅区振兴大道1号"_qs, u"云南"_qs, u""_qs, u"思茅区"_qs, u""_qs, u"振兴大道1号"_qs, u""_qs,
            u"普洱"_qs},
        // Roads named after a city.
        {u"安徽省合肥市巢湖路1号"_qs, u"安徽省"_qs, u"合肥市"_qs, u""_qs, u""_qs, u"巢湖路1号"_qs, u""_qs,
            u""_qs},
        {u"襄樊路1号"_qs, u""_qs, u""_qs, u""_qs, u""_qs, u"襄樊路1号"_qs, u""_qs, u""_qs},
        {u"新疆喀什地区喀什市人民路1号"_qs, u"新疆"_qs, u"喀什地区"_qs, u"喀什市"_qs, u""_qs, u"人民路1号"_qs,
            u""_qs, u""_qs},
        {u"内蒙古锡林郭勒盟锡林浩特市人民路1号"_qs, u"内蒙古"_qs, u"锡林郭勒盟"_qs, u"锡林浩特市"_qs, u""_qs,
            u"人民路1号"_qs, u""_qs, u""_qs},
        {u"吉林省延边地区延吉市人民路1号"_qs, u"吉林省"_qs, u"延边地区"_qs, u"延吉市"_qs, u""_qs,
            u"人民路1号"_qs, u""_qs, u""_qs},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TChinaAddressMan man;
        ASSERT_TRUE(man.DoBreak(c.text));
        EXPECT_EQ(man.Province.toStdString(), c.province.toStdString());
        EXPECT_EQ(man.City.toStdString(), c.city.toStdString());
        EXPECT_EQ(man.District.toStdString(), c.district.toStdString());
        EXPECT_EQ(man.Town.toStdString(), c.town.toStdString());
        EXPECT_EQ(man.Street.toStdString(), c.street.toStdString());
        EXPECT_EQ(man.AbsentProvince.toStdString(), c.absentProvince.toStdString());
        EXPECT_EQ(man.AbsentCity.toStdString(), c.absentCity.toStdString());
    }
}

// Every entry of the old-names table reads as today's, under its city of
// today and, for a place of an abolished city, under that old city.
TEST(ChinaAddress, EveryFormerNameResolves)
{
    const std::vector<TChinaAddressMan::TFormerName> names = TChinaAddressMan::FormerNames();
    ASSERT_GT(names.size(), 40u);
    for (const TChinaAddressMan::TFormerName& n : names) {
        const bool municipality = n.City == n.Province;
        const QString province = municipality ? n.Province + u"市"_qs : n.Province + u"省"_qs;
        const QString street
            = n.Streets.isEmpty() ? u"人民路1号"_qs : n.Streets.section(u',', 0, 0) + u"街道1号"_qs;
        QStringList texts {province + (municipality ? QString() : n.City + u"市"_qs) + n.Written + street};
        if (!n.FormerCity.isEmpty())
            texts << province + n.FormerCity + u"市"_qs + n.Written + street;
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            TDetailedAddressRecord r;
            ASSERT_TRUE(r.FromString(text));
            EXPECT_EQ((r.City.isEmpty() ? r.AbsentCity : r.City).left(n.City.size()).toStdString(),
                n.City.toStdString());
            EXPECT_EQ(r.District.toStdString(), n.Official.toStdString());
            EXPECT_EQ(r.Street.toStdString(), street.toStdString());
        }
    }
}
