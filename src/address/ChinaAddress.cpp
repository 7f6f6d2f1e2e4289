#include "address/ChinaAddress.h"

#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"
#include "utils/system/MemIniFileHelper.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <opencc/opencc.h>

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <atomic>
#include <mutex>

namespace chinaaddress_detail {

// Suffix tables, tried in order (the longer compound names first).
const char16_t* const ProvinceSuffixes[] = {u"特别行政区", u"行政区", u"壮族自治区", u"回族自治区",
    u"维吾尔自治区", u"维吾尔族自治区", u"自治区", u"省", u"市"};

const char16_t* const CitySuffixes[] = {u"布依族苗族自治州", u"土家族苗族自治州", u"蒙古族藏族自治州",
    u"哈尼族彝族自治州", u"傣族景颇族自治州", u"藏族羌族自治州", u"苗族侗族自治州", u"壮族苗族自治州",
    u"柯尔克孜自治州", u"朝鲜族自治州", u"傈僳族自治州", u"哈萨克自治州", u"回族自治州", u"蒙古自治州",
    u"藏族自治州", u"彝族自治州", u"傣族自治州", u"白族自治州", u"林区", u"哈萨克地区", u"自治州", u"州",
    u"盟", u"市", u"地区"};

const char16_t* const DistrictSuffixes[] = {u"拉祜族佤族布朗族傣族自治县", u"保安族东乡族撒拉族自治县",
    u"彝族哈尼族拉祜族自治县", u"傣族拉祜族佤族自治县", u"哈尼族彝族傣族自治县", u"彝族回族苗族自治县",
    u"苗族瑶族傣族自治县", u"仡佬族苗族自治县", u"满族蒙古族自治县", u"土家族苗族自治县", u"布依族苗族自治县",
    u"苗族布依族自治县", u"苗族土家族自治县", u"哈尼族彝族自治县", u"独龙族怒族自治县", u"白族普米族自治县",
    u"黎族苗族自治县", u"彝族傣族自治县", u"彝族回族自治县", u"傣族彝族自治县", u"傣族佤族自治县",
    u"回族土族自治县", u"蒙古族自治县", u"仫佬族自治县", u"毛南族自治县", u"土家族自治县", u"哈萨克自治县",
    u"纳西族自治县", u"哈尼族自治县", u"拉祜族自治县", u"傈僳族自治县", u"裕固族自治县", u"撒拉族自治县",
    u"塔吉克自治县", u"满族自治县", u"回族自治县", u"苗族自治县", u"侗族自治县", u"各族自治县", u"瑶族自治县",
    u"黎族自治县", u"羌族自治县", u"彝族自治县", u"藏族自治县", u"佤族自治县", u"土族自治县", u"自治县",
    u"回族区", u"产业开发区", u"技术开发区", u"开发区", u"联合旗", u"自治旗", u"左旗", u"右旗", u"前旗",
    u"中旗", u"后旗", u"旗", u"市", u"县", u"区"};

const char16_t* const TownSuffixes[] = {u"镇", u"乡", u"街道"};

const QString OtherDistrict = QStringLiteral("其它区");

bool StartsWithNoCase(QStringView AText, QStringView APrefix)
{
    if (APrefix.isEmpty() || APrefix.size() > AText.size())
        return false;
    for (qsizetype i = 0; i < APrefix.size(); ++i) {
        if (prim::LowerAscii(AText[i]) != prim::LowerAscii(APrefix[i]))
            return false;
    }
    return true;
}

bool ContainsNoCase(const QString& AText, const QString& APart)
{
    return !APart.isEmpty() && prim::PosNoCase(APart, AText) > 0;
}

bool IsBlank(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x3000;
}

// After a name was cut off: unless the rest begins with a blank (the parts
// are written apart), the first suffix the trimmed rest begins with goes to
// the result and off the text.
template <size_t N> void TakeSuffix(QString& AText, QString& AResult, const char16_t* const (&ASuffixes)[N])
{
    if (!AText.isEmpty() && IsBlank(AText.at(0)))
        return;
    AText = prim::Trim(AText);
    for (const char16_t* suffix : ASuffixes) {
        const QStringView s(suffix);
        if (StartsWithNoCase(AText, s)) {
            AResult += AText.left(s.size());
            AText.remove(0, s.size());
            return;
        }
    }
}

bool StartsWithAny(QStringView AText, std::initializer_list<QStringView> AWords)
{
    for (QStringView w : AWords) {
        if (StartsWithNoCase(AText, w))
            return true;
    }
    return false;
}

template <size_t N> bool StartsWithAnyOf(QStringView AText, const char16_t* const (&AWords)[N])
{
    for (const char16_t* w : AWords) {
        if (StartsWithNoCase(AText, QStringView(w)))
            return true;
    }
    return false;
}

// AName at the head of AText with the suffix that follows it (unless a blank
// does); ARest is what comes after.
template <size_t N>
bool NameAtHead(const QString& AText, const QString& AName, const char16_t* const (&ASuffixes)[N],
    QString& AResult, QString& ARest)
{
    if (AName.isEmpty() || !StartsWithNoCase(AText, AName))
        return false;
    ARest = AText.mid(AName.size());
    AResult = AName;
    TakeSuffix(ARest, AResult, ASuffixes);
    return true;
}

// The name took no suffix and more text follows it without a blank.
bool IsBareBefore(const QString& AResult, const QString& AName, const QString& ARest)
{
    return AResult.size() == AName.size() && !ARest.isEmpty() && !IsBlank(ARest.at(0));
}

// Only the four municipalities are provinces written with "市"; 吉林市 is a city.
bool IsMunicipality(const QString& AProvince)
{
    return AProvince == u"北京" || AProvince == u"天津" || AProvince == u"上海" || AProvince == u"重庆";
}

// Suffixes only a county-level name takes: after a city's name they say the
// name is a district's (朝阳区, 通化县).
bool StartsWithDistrictOnlySuffix(QStringView AText)
{
    return !StartsWithNoCase(AText, u"市") && StartsWithAnyOf(AText, DistrictSuffixes);
}

// Words that stand in for a level in official lists ("北京市市辖区东城区").
const char16_t* const PlaceholderLevels[]
    = {u"省直辖县级行政区划", u"自治区直辖县级行政区划", u"省直辖行政单位", u"市辖区", u"市辖县"};

const char16_t* const CountryWords[] = {u"中华人民共和国", u"中国"};

// County-level places as shops still write them, and the official names
// they have now: counties and county-level cities made districts in recent
// years (新津县 is 新津区), renamed ones (户县 is 鄠邑区) and short forms
// (浦东区 for 浦东新区, 龙华新区 for 龙华区).
struct TOfficialDistrict {
    const char16_t* Province;
    const char16_t* City;
    const char16_t* Written;
    const char16_t* Official;
};

const TOfficialDistrict OfficialDistricts[] = {
    {u"上海", u"上海", u"浦东区", u"浦东新区"},
    {u"天津", u"天津", u"滨海区", u"滨海新区"},
    {u"辽宁", u"沈阳", u"沈北区", u"沈北新区"},
    {u"广东", u"深圳", u"龙华新区", u"龙华区"},
    {u"广东", u"深圳", u"光明新区", u"光明区"},
    {u"广东", u"深圳", u"坪山新区", u"坪山区"},
    {u"陕西", u"西安", u"户县", u"鄠邑区"},
    {u"重庆", u"重庆", u"开县", u"开州区"},
    {u"天津", u"天津", u"蓟县", u"蓟州区"},
    {u"河北", u"邢台", u"邢台县", u"信都区"},
    {u"河北", u"邢台", u"任县", u"任泽区"},
    {u"山西", u"大同", u"大同县", u"云州区"},
    {u"山西", u"长治", u"长治县", u"上党区"},
    {u"江西", u"九江", u"九江县", u"柴桑区"},
    {u"江西", u"上饶", u"上饶县", u"广信区"},
    {u"四川", u"宜宾", u"宜宾县", u"叙州区"},
    {u"四川", u"绵阳", u"安县", u"安州区"},
    {u"四川", u"达州", u"达县", u"达川区"},
    {u"四川", u"成都", u"郫县", u"郫都区"},
    {u"广东", u"梅州", u"梅县", u"梅县区"},
    {u"江西", u"赣州", u"赣县", u"赣县区"},
    {u"北京", u"北京", u"密云县", u"密云区"},
    {u"北京", u"北京", u"延庆县", u"延庆区"},
    {u"天津", u"天津", u"静海县", u"静海区"},
    {u"天津", u"天津", u"宁河县", u"宁河区"},
    {u"上海", u"上海", u"崇明县", u"崇明区"},
    {u"重庆", u"重庆", u"璧山县", u"璧山区"},
    {u"重庆", u"重庆", u"铜梁县", u"铜梁区"},
    {u"重庆", u"重庆", u"潼南县", u"潼南区"},
    {u"重庆", u"重庆", u"荣昌县", u"荣昌区"},
    {u"重庆", u"重庆", u"梁平县", u"梁平区"},
    {u"重庆", u"重庆", u"武隆县", u"武隆区"},
    {u"重庆", u"重庆", u"綦江县", u"綦江区"},
    {u"重庆", u"重庆", u"大足县", u"大足区"},
    {u"河北", u"石家庄", u"藁城市", u"藁城区"},
    {u"河北", u"石家庄", u"鹿泉市", u"鹿泉区"},
    {u"河北", u"石家庄", u"栾城县", u"栾城区"},
    {u"河北", u"保定", u"满城县", u"满城区"},
    {u"河北", u"保定", u"清苑县", u"清苑区"},
    {u"河北", u"保定", u"徐水县", u"徐水区"},
    {u"河北", u"张家口", u"崇礼县", u"崇礼区"},
    {u"河北", u"张家口", u"万全县", u"万全区"},
    {u"河北", u"邯郸", u"肥乡县", u"肥乡区"},
    {u"河北", u"邯郸", u"永年县", u"永年区"},
    {u"河北", u"衡水", u"冀州市", u"冀州区"},
    {u"河北", u"邢台", u"南和县", u"南和区"},
    {u"山西", u"晋中", u"太谷县", u"太谷区"},
    {u"山西", u"长治", u"屯留县", u"屯留区"},
    {u"山西", u"长治", u"潞城市", u"潞城区"},
    {u"辽宁", u"沈阳", u"辽中县", u"辽中区"},
    {u"辽宁", u"大连", u"普兰店市", u"普兰店区"},
    {u"吉林", u"长春", u"九台市", u"九台区"},
    {u"黑龙江", u"哈尔滨", u"双城市", u"双城区"},
    {u"江苏", u"南京", u"溧水县", u"溧水区"},
    {u"江苏", u"南京", u"高淳县", u"高淳区"},
    {u"江苏", u"常州", u"金坛市", u"金坛区"},
    {u"江苏", u"苏州", u"吴江市", u"吴江区"},
    {u"江苏", u"扬州", u"江都市", u"江都区"},
    {u"江苏", u"淮安", u"洪泽县", u"洪泽区"},
    {u"江苏", u"盐城", u"大丰市", u"大丰区"},
    {u"江苏", u"南通", u"海门市", u"海门区"},
    {u"江苏", u"徐州", u"铜山县", u"铜山区"},
    {u"江苏", u"连云港", u"赣榆县", u"赣榆区"},
    {u"江苏", u"泰州", u"姜堰市", u"姜堰区"},
    {u"浙江", u"杭州", u"富阳市", u"富阳区"},
    {u"浙江", u"杭州", u"临安市", u"临安区"},
    {u"浙江", u"宁波", u"奉化市", u"奉化区"},
    {u"浙江", u"温州", u"洞头县", u"洞头区"},
    {u"浙江", u"绍兴", u"上虞市", u"上虞区"},
    {u"福建", u"福州", u"长乐市", u"长乐区"},
    {u"福建", u"漳州", u"长泰县", u"长泰区"},
    {u"福建", u"漳州", u"龙海市", u"龙海区"},
    {u"江西", u"南昌", u"新建县", u"新建区"},
    {u"江西", u"赣州", u"南康市", u"南康区"},
    {u"江西", u"上饶", u"广丰县", u"广丰区"},
    {u"山东", u"济南", u"章丘市", u"章丘区"},
    {u"山东", u"济南", u"济阳县", u"济阳区"},
    {u"山东", u"青岛", u"即墨市", u"即墨区"},
    {u"山东", u"烟台", u"蓬莱市", u"蓬莱区"},
    {u"湖南", u"长沙", u"望城县", u"望城区"},
    {u"广东", u"广州", u"从化市", u"从化区"},
    {u"广东", u"广州", u"增城市", u"增城区"},
    {u"广东", u"肇庆", u"高要市", u"高要区"},
    {u"广东", u"揭阳", u"揭东县", u"揭东区"},
    {u"广东", u"云浮", u"云安县", u"云安区"},
    {u"广东", u"清远", u"清新县", u"清新区"},
    {u"广东", u"茂名", u"电白县", u"电白区"},
    {u"广东", u"阳江", u"阳东县", u"阳东区"},
    {u"广东", u"潮州", u"潮安县", u"潮安区"},
    {u"广西", u"南宁", u"武鸣县", u"武鸣区"},
    {u"广西", u"桂林", u"临桂县", u"临桂区"},
    {u"四川", u"成都", u"新津县", u"新津区"},
    {u"四川", u"成都", u"双流县", u"双流区"},
    {u"四川", u"宜宾", u"南溪县", u"南溪区"},
    {u"四川", u"眉山", u"彭山县", u"彭山区"},
    {u"四川", u"雅安", u"名山县", u"名山区"},
    {u"四川", u"德阳", u"罗江县", u"罗江区"},
    {u"云南", u"昆明", u"呈贡县", u"呈贡区"},
    {u"云南", u"昆明", u"晋宁县", u"晋宁区"},
    {u"西藏", u"拉萨", u"堆龙德庆县", u"堆龙德庆区"},
    {u"西藏", u"拉萨", u"达孜县", u"达孜区"},
    {u"陕西", u"西安", u"高陵县", u"高陵区"},
    {u"青海", u"西宁", u"湟中县", u"湟中区"},
    {u"河北", u"秦皇岛", u"抚宁县", u"抚宁区"},
    {u"河北", u"唐山", u"唐海县", u"曹妃甸区"},
    {u"安徽", u"芜湖", u"芜湖县", u"湾沚区"},
    {u"安徽", u"芜湖", u"繁昌县", u"繁昌区"},
    {u"安徽", u"铜陵", u"铜陵县", u"义安区"},
    {u"福建", u"南平", u"建阳市", u"建阳区"},
    {u"福建", u"龙岩", u"永定县", u"永定区"},
    {u"福建", u"三明", u"沙县", u"沙县区"},
    {u"江西", u"抚州", u"东乡县", u"东乡区"},
    {u"山东", u"东营", u"垦利县", u"垦利区"},
    {u"山东", u"德州", u"陵县", u"陵城区"},
    {u"山东", u"聊城", u"茌平县", u"茌平区"},
    {u"山东", u"菏泽", u"定陶县", u"定陶区"},
    {u"山东", u"滨州", u"沾化县", u"沾化区"},
    {u"山东", u"济南", u"莱芜市", u"莱芜区"},
    {u"河南", u"开封", u"开封县", u"祥符区"},
    {u"河南", u"许昌", u"许昌县", u"建安区"},
    {u"河南", u"周口", u"淮阳县", u"淮阳区"},
    {u"河南", u"三门峡", u"陕县", u"陕州区"},
    {u"湖北", u"十堰", u"郧县", u"郧阳区"},
    {u"湖南", u"株洲", u"株洲县", u"渌口区"},
    {u"广西", u"百色", u"田阳县", u"田阳区"},
    {u"广西", u"河池", u"宜州市", u"宜州区"},
    {u"贵州", u"遵义", u"遵义县", u"播州区"},
    {u"贵州", u"安顺", u"平坝县", u"平坝区"},
    {u"云南", u"曲靖", u"沾益县", u"沾益区"},
    {u"云南", u"曲靖", u"马龙县", u"马龙区"},
    {u"云南", u"玉溪", u"江川县", u"江川区"},
    {u"西藏", u"山南", u"乃东县", u"乃东区"},
    {u"西藏", u"那曲", u"那曲县", u"色尼区"},
    {u"西藏", u"昌都", u"昌都县", u"卡若区"},
    {u"西藏", u"林芝", u"林芝县", u"巴宜区"},
    {u"陕西", u"宝鸡", u"凤翔县", u"凤翔区"},
    {u"陕西", u"渭南", u"华县", u"华州区"},
    {u"陕西", u"延安", u"安塞县", u"安塞区"},
    {u"陕西", u"汉中", u"南郑县", u"南郑区"},
    {u"陕西", u"榆林", u"横山县", u"横山区"},
    {u"青海", u"海东", u"乐都县", u"乐都区"},
    {u"青海", u"海东", u"平安县", u"平安区"},
    {u"新疆", u"吐鲁番", u"吐鲁番市", u"高昌区"},
    {u"新疆", u"哈密", u"哈密市", u"伊州区"},
    {u"西藏", u"日喀则", u"日喀则市", u"桑珠孜区"},
    {u"云南", u"普洱", u"思茅市", u"思茅区"},
    {u"内蒙古", u"鄂尔多斯", u"东胜市", u"东胜区"},
    {u"内蒙古", u"呼伦贝尔", u"海拉尔市", u"海拉尔区"},
    {u"贵州", u"铜仁", u"铜仁市", u"碧江区"},
    {u"贵州", u"铜仁", u"万山特区", u"万山区"},
    {u"贵州", u"毕节", u"毕节市", u"七星关区"},
    {u"山东", u"威海", u"文登市", u"文登区"},
    {u"安徽", u"芜湖", u"无为县", u"无为市"},
    {u"吉林", u"白山", u"江源县", u"江源区"},
    {u"上海", u"上海", u"浦东", u"浦东新区"},
    {u"河北", u"承德", u"围场县", u"围场满族蒙古族自治县"},
    {u"河北", u"承德", u"丰宁县", u"丰宁满族自治县"},
    {u"河北", u"承德", u"宽城县", u"宽城满族自治县"},
    {u"河北", u"秦皇岛", u"青龙县", u"青龙满族自治县"},
    {u"河北", u"沧州", u"孟村县", u"孟村回族自治县"},
    {u"河北", u"廊坊", u"大厂县", u"大厂回族自治县"},
    {u"辽宁", u"本溪", u"本溪县", u"本溪满族自治县"},
    {u"辽宁", u"本溪", u"桓仁县", u"桓仁满族自治县"},
    {u"辽宁", u"丹东", u"宽甸县", u"宽甸满族自治县"},
    {u"辽宁", u"抚顺", u"新宾县", u"新宾满族自治县"},
    {u"辽宁", u"抚顺", u"清原县", u"清原满族自治县"},
    {u"辽宁", u"阜新", u"阜新县", u"阜新蒙古族自治县"},
    {u"辽宁", u"朝阳", u"喀喇沁左翼县", u"喀喇沁左翼蒙古族自治县"},
    {u"辽宁", u"鞍山", u"岫岩县", u"岫岩满族自治县"},
    {u"吉林", u"白山", u"长白县", u"长白朝鲜族自治县"},
    {u"吉林", u"四平", u"伊通县", u"伊通满族自治县"},
    {u"吉林", u"松原", u"前郭尔罗斯县", u"前郭尔罗斯蒙古族自治县"},
    {u"黑龙江", u"大庆", u"杜尔伯特县", u"杜尔伯特蒙古族自治县"},
    {u"浙江", u"丽水", u"景宁县", u"景宁畲族自治县"},
    {u"湖北", u"宜昌", u"长阳县", u"长阳土家族自治县"},
    {u"湖北", u"宜昌", u"五峰县", u"五峰土家族自治县"},
    {u"湖南", u"邵阳", u"城步县", u"城步苗族自治县"},
    {u"湖南", u"永州", u"江华县", u"江华瑶族自治县"},
    {u"湖南", u"怀化", u"通道县", u"通道侗族自治县"},
    {u"湖南", u"怀化", u"新晃县", u"新晃侗族自治县"},
    {u"湖南", u"怀化", u"芷江县", u"芷江侗族自治县"},
    {u"湖南", u"怀化", u"靖州县", u"靖州苗族侗族自治县"},
    {u"湖南", u"怀化", u"麻阳县", u"麻阳苗族自治县"},
    {u"广东", u"清远", u"连山县", u"连山壮族瑶族自治县"},
    {u"广东", u"清远", u"连南县", u"连南瑶族自治县"},
    {u"广东", u"韶关", u"乳源县", u"乳源瑶族自治县"},
    {u"广西", u"桂林", u"龙胜县", u"龙胜各族自治县"},
    {u"广西", u"桂林", u"恭城县", u"恭城瑶族自治县"},
    {u"广西", u"贺州", u"富川县", u"富川瑶族自治县"},
    {u"广西", u"柳州", u"融水县", u"融水苗族自治县"},
    {u"广西", u"柳州", u"三江县", u"三江侗族自治县"},
    {u"广西", u"百色", u"隆林县", u"隆林各族自治县"},
    {u"广西", u"河池", u"都安县", u"都安瑶族自治县"},
    {u"广西", u"河池", u"大化县", u"大化瑶族自治县"},
    {u"广西", u"河池", u"巴马县", u"巴马瑶族自治县"},
    {u"广西", u"河池", u"罗城县", u"罗城仫佬族自治县"},
    {u"广西", u"河池", u"环江县", u"环江毛南族自治县"},
    {u"广西", u"来宾", u"金秀县", u"金秀瑶族自治县"},
    {u"重庆", u"重庆", u"石柱县", u"石柱土家族自治县"},
    {u"重庆", u"重庆", u"秀山县", u"秀山土家族苗族自治县"},
    {u"重庆", u"重庆", u"酉阳县", u"酉阳土家族苗族自治县"},
    {u"重庆", u"重庆", u"彭水县", u"彭水苗族土家族自治县"},
    {u"四川", u"绵阳", u"北川县", u"北川羌族自治县"},
    {u"四川", u"乐山", u"峨边县", u"峨边彝族自治县"},
    {u"四川", u"乐山", u"马边县", u"马边彝族自治县"},
    {u"四川", u"凉山", u"木里县", u"木里藏族自治县"},
    {u"贵州", u"遵义", u"道真县", u"道真仡佬族苗族自治县"},
    {u"贵州", u"遵义", u"务川县", u"务川仡佬族苗族自治县"},
    {u"贵州", u"铜仁", u"玉屏县", u"玉屏侗族自治县"},
    {u"贵州", u"铜仁", u"印江县", u"印江土家族苗族自治县"},
    {u"贵州", u"铜仁", u"沿河县", u"沿河土家族自治县"},
    {u"贵州", u"铜仁", u"松桃县", u"松桃苗族自治县"},
    {u"贵州", u"安顺", u"镇宁县", u"镇宁布依族苗族自治县"},
    {u"贵州", u"安顺", u"关岭县", u"关岭布依族苗族自治县"},
    {u"贵州", u"安顺", u"紫云县", u"紫云苗族布依族自治县"},
    {u"贵州", u"毕节", u"威宁县", u"威宁彝族回族苗族自治县"},
    {u"贵州", u"黔南", u"三都县", u"三都水族自治县"},
    {u"云南", u"昆明", u"石林县", u"石林彝族自治县"},
    {u"云南", u"昆明", u"禄劝县", u"禄劝彝族苗族自治县"},
    {u"云南", u"昆明", u"寻甸县", u"寻甸回族彝族自治县"},
    {u"云南", u"玉溪", u"峨山县", u"峨山彝族自治县"},
    {u"云南", u"玉溪", u"新平县", u"新平彝族傣族自治县"},
    {u"云南", u"玉溪", u"元江县", u"元江哈尼族彝族傣族自治县"},
    {u"云南", u"丽江", u"玉龙县", u"玉龙纳西族自治县"},
    {u"云南", u"丽江", u"宁蒗县", u"宁蒗彝族自治县"},
    {u"云南", u"普洱", u"宁洱县", u"宁洱哈尼族彝族自治县"},
    {u"云南", u"普洱", u"墨江县", u"墨江哈尼族自治县"},
    {u"云南", u"普洱", u"景东县", u"景东彝族自治县"},
    {u"云南", u"普洱", u"景谷县", u"景谷傣族彝族自治县"},
    {u"云南", u"普洱", u"镇沅县", u"镇沅彝族哈尼族拉祜族自治县"},
    {u"云南", u"普洱", u"江城县", u"江城哈尼族彝族自治县"},
    {u"云南", u"普洱", u"孟连县", u"孟连傣族拉祜族佤族自治县"},
    {u"云南", u"普洱", u"澜沧县", u"澜沧拉祜族自治县"},
    {u"云南", u"普洱", u"西盟县", u"西盟佤族自治县"},
    {u"云南", u"临沧", u"双江县", u"双江拉祜族佤族布朗族傣族自治县"},
    {u"云南", u"临沧", u"耿马县", u"耿马傣族佤族自治县"},
    {u"云南", u"临沧", u"沧源县", u"沧源佤族自治县"},
    {u"云南", u"大理", u"漾濞县", u"漾濞彝族自治县"},
    {u"云南", u"大理", u"南涧县", u"南涧彝族自治县"},
    {u"云南", u"大理", u"巍山县", u"巍山彝族回族自治县"},
    {u"云南", u"红河", u"屏边县", u"屏边苗族自治县"},
    {u"云南", u"红河", u"金平县", u"金平苗族瑶族傣族自治县"},
    {u"云南", u"红河", u"河口县", u"河口瑶族自治县"},
    {u"云南", u"迪庆", u"维西县", u"维西傈僳族自治县"},
    {u"云南", u"怒江", u"贡山县", u"贡山独龙族怒族自治县"},
    {u"云南", u"怒江", u"兰坪县", u"兰坪白族普米族自治县"},
    {u"甘肃", u"武威", u"天祝县", u"天祝藏族自治县"},
    {u"甘肃", u"张掖", u"肃南县", u"肃南裕固族自治县"},
    {u"甘肃", u"酒泉", u"肃北县", u"肃北蒙古族自治县"},
    {u"甘肃", u"酒泉", u"阿克塞县", u"阿克塞哈萨克族自治县"},
    {u"甘肃", u"天水", u"张家川县", u"张家川回族自治县"},
    {u"甘肃", u"临夏", u"积石山县", u"积石山保安族东乡族撒拉族自治县"},
    {u"甘肃", u"临夏", u"东乡县", u"东乡族自治县"},
    {u"青海", u"西宁", u"大通县", u"大通回族土族自治县"},
    {u"青海", u"海东", u"民和县", u"民和回族土族自治县"},
    {u"青海", u"海东", u"互助县", u"互助土族自治县"},
    {u"青海", u"海东", u"化隆县", u"化隆回族自治县"},
    {u"青海", u"海东", u"循化县", u"循化撒拉族自治县"},
    {u"青海", u"海北", u"门源县", u"门源回族自治县"},
    {u"青海", u"黄南", u"河南县", u"河南蒙古族自治县"},
    {u"新疆", u"哈密", u"巴里坤县", u"巴里坤哈萨克自治县"},
    {u"新疆", u"昌吉", u"木垒县", u"木垒哈萨克自治县"},
    {u"新疆", u"巴音郭楞", u"焉耆县", u"焉耆回族自治县"},
    {u"新疆", u"喀什", u"塔什库尔干县", u"塔什库尔干塔吉克自治县"},
    {u"新疆", u"伊犁", u"察布查尔县", u"察布查尔锡伯自治县"},
    {u"新疆", u"塔城", u"和布克赛尔县", u"和布克赛尔蒙古自治县"},
};

// County-level places under a province written short; the library holds
// them as cities under their official names.
struct TOfficialCity {
    const char16_t* Province;
    const char16_t* Written;
    const char16_t* Official;
};

const TOfficialCity OfficialCities[] = {
    {u"海南", u"陵水县", u"陵水黎族自治县"},
    {u"海南", u"陵水", u"陵水黎族自治县"},
    {u"海南", u"白沙县", u"白沙黎族自治县"},
    {u"海南", u"昌江县", u"昌江黎族自治县"},
    {u"海南", u"昌江", u"昌江黎族自治县"},
    {u"海南", u"乐东县", u"乐东黎族自治县"},
    {u"海南", u"乐东", u"乐东黎族自治县"},
    {u"海南", u"保亭县", u"保亭黎族苗族自治县"},
    {u"海南", u"保亭", u"保亭黎族苗族自治县"},
    {u"海南", u"琼中县", u"琼中黎族苗族自治县"},
    {u"海南", u"琼中", u"琼中黎族苗族自治县"},
};

// Places merged into a neighbour, renamed with their city, or given to
// another city when theirs was abolished: the city they are in today and
// their name now. Streets, when set, are the streets that went to this
// district of a place split in two; the entry without them takes the rest
// (the first of the new districts in the library's order). FormerCity is
// the abolished city the place belonged to, when that was another.
struct TFormerDistrict {
    const char16_t* Province;
    const char16_t* City;
    const char16_t* Written;
    const char16_t* Official;
    const char16_t* FormerCity = nullptr;
    const char16_t* Streets = nullptr;
};

const TFormerDistrict FormerDistricts[] = {
    {u"北京", u"北京", u"崇文区", u"东城区"},
    {u"北京", u"北京", u"宣武区", u"西城区"},
    {u"天津", u"天津", u"塘沽区", u"滨海新区"},
    {u"天津", u"天津", u"汉沽区", u"滨海新区"},
    {u"天津", u"天津", u"大港区", u"滨海新区"},
    {u"上海", u"上海", u"卢湾区", u"黄浦区"},
    {u"上海", u"上海", u"南市区", u"黄浦区"},
    {u"上海", u"上海", u"闸北区", u"静安区"},
    {u"上海", u"上海", u"南汇区", u"浦东新区"},
    {u"广东", u"广州", u"东山区", u"越秀区"},
    {u"广东", u"广州", u"芳村区", u"荔湾区"},
    {u"广东", u"广州", u"萝岗区", u"黄埔区"},
    {u"江苏", u"南京", u"白下区", u"秦淮区"},
    {u"江苏", u"南京", u"下关区", u"鼓楼区"},
    {u"江苏", u"苏州", u"沧浪区", u"姑苏区"},
    {u"江苏", u"苏州", u"平江区", u"姑苏区"},
    {u"江苏", u"苏州", u"金阊区", u"姑苏区"},
    {u"江苏", u"无锡", u"崇安区", u"梁溪区"},
    {u"江苏", u"无锡", u"南长区", u"梁溪区"},
    {u"江苏", u"无锡", u"北塘区", u"梁溪区"},
    {u"江苏", u"常州", u"戚墅堰区", u"武进区"},
    {u"江苏", u"扬州", u"维扬区", u"邗江区"},
    {u"江苏", u"淮安", u"清河区", u"清江浦区"},
    {u"江苏", u"淮安", u"清浦区", u"清江浦区"},
    {u"江苏", u"淮安", u"楚州区", u"淮安区"},
    {u"江苏", u"南通", u"港闸区", u"崇川区"},
    {u"浙江", u"杭州", u"下城区", u"拱墅区"},
    {u"浙江", u"杭州", u"江干区", u"钱塘区", nullptr, u"下沙,白杨"},
    {u"浙江", u"杭州", u"江干区", u"上城区"},
    {u"浙江", u"宁波", u"江东区", u"鄞州区"},
    {u"安徽", u"芜湖", u"三山区", u"弋江区"},
    {u"福建", u"厦门", u"开元区", u"思明区"},
    {u"福建", u"厦门", u"鼓浪屿区", u"思明区"},
    {u"山东", u"青岛", u"四方区", u"市北区"},
    {u"山东", u"青岛", u"胶南市", u"黄岛区"},
    {u"山东", u"烟台", u"长岛县", u"蓬莱区"},
    {u"河北", u"邢台", u"桥东区", u"襄都区"},
    {u"河北", u"邢台", u"桥西区", u"信都区"},
    {u"山西", u"长治", u"城区", u"潞州区"},
    {u"山西", u"长治", u"郊区", u"潞州区"},
    {u"辽宁", u"沈阳", u"东陵区", u"浑南区"},
    {u"黑龙江", u"哈尔滨", u"动力区", u"香坊区"},
    {u"黑龙江", u"哈尔滨", u"太平区", u"道外区"},
    {u"湖北", u"襄阳", u"襄阳区", u"襄州区"},
    {u"云南", u"普洱", u"翠云区", u"思茅区"},
    {u"云南", u"普洱", u"普洱哈尼族彝族自治县", u"宁洱哈尼族彝族自治县"},
    {u"云南", u"普洱", u"普洱县", u"宁洱哈尼族彝族自治县"},
    {u"重庆", u"重庆", u"万盛区", u"綦江区"},
    {u"重庆", u"重庆", u"双桥区", u"大足区"},
    // 莱芜 (2019) and 巢湖 (2011), cities no more.
    {u"山东", u"济南", u"莱城区", u"莱芜区", u"莱芜"},
    {u"山东", u"济南", u"钢城区", u"钢城区", u"莱芜"},
    {u"安徽", u"合肥", u"居巢区", u"巢湖市", u"巢湖"},
    {u"安徽", u"合肥", u"庐江县", u"庐江县", u"巢湖"},
    {u"安徽", u"芜湖", u"无为县", u"无为市", u"巢湖"},
    {u"安徽", u"马鞍山", u"含山县", u"含山县", u"巢湖"},
    {u"安徽", u"马鞍山", u"和县", u"和县", u"巢湖"},
};

// Prefecture-level cities renamed (襄樊 is 襄阳 since 2010) or abolished
// and shared out among others (City empty: the place written after the
// old city tells which it is in now).
struct TFormerCity {
    const char16_t* Province;
    const char16_t* Written;
    const char16_t* City;
};

const TFormerCity FormerCities[] = {
    {u"湖北", u"襄樊", u"襄阳"},
    {u"云南", u"思茅", u"普洱"},
    {u"内蒙古", u"伊克昭", u"鄂尔多斯"},
    {u"内蒙古", u"哲里木", u"通辽"},
    {u"山东", u"莱芜", nullptr},
    {u"安徽", u"巢湖", nullptr},
};

// The suffixes an old city is written with.
const char16_t* const FormerCitySuffixes[] = {u"市", u"地区", u"盟"};

// Prefectures that are still "地区" or "盟", and the autonomous
// prefectures: every other city written "…地区" or "…盟" has become a 市
// (铜仁地区 is 铜仁市 since 2011).
const char16_t* const NotCitiesNow[]
    = {u"大兴安岭", u"阿里", u"阿克苏", u"喀什", u"和田", u"塔城", u"阿勒泰", u"兴安", u"锡林郭勒", u"阿拉善",
        u"延边", u"恩施", u"湘西", u"阿坝", u"甘孜", u"凉山", u"黔东南", u"黔南", u"黔西南", u"楚雄", u"红河",
        u"文山", u"西双版纳", u"大理", u"德宏", u"怒江", u"迪庆", u"甘南", u"临夏", u"海北", u"黄南", u"海南",
        u"果洛", u"玉树", u"海西", u"昌吉", u"博尔塔拉", u"巴音郭楞", u"克孜勒苏", u"伊犁"};

// Provinces whose cities were never prefectures of the mainland's kind.
bool HasPrefectures(QStringView AProvince)
{
    return AProvince != u"台湾" && AProvince != u"香港" && AProvince != u"澳门";
}

// A name written without its suffix is a place only when no road follows
// it ("浦东周浦镇" is 浦东新区, "浦东大道" is a road).
bool IsRoadAfterBareName(QStringView AName, QStringView ARest)
{
    if (AName.isEmpty() || QStringView(u"区县市旗").contains(AName.back()))
        return false;
    for (const char16_t* w : {u"路", u"街", u"大道", u"大街", u"道", u"巷", u"弄", u"南路", u"北路", u"东路",
             u"西路", u"中路", u"公路", u"线"}) {
        if (ARest.startsWith(QStringView(w)))
            return true;
    }
    return false;
}

// An old name without its one-letter suffix ("崇文" of "崇文区"); empty when
// that leaves less than two letters or the name of a city ("襄阳" of "襄阳区").
QStringView BareFormerName(const TFormerDistrict& ADistrict)
{
    const QStringView written(ADistrict.Written);
    if (written.size() < 3 || !QStringView(u"区县市").contains(written.back()))
        return {};
    const QStringView bare = written.chopped(1);
    if (bare == QStringView(ADistrict.City))
        return {};
    for (const TFormerCity& c : FormerCities) {
        if (bare == QStringView(c.Written))
            return {};
    }
    return bare;
}

// How much of AText an old name takes: with its suffix, or without it when
// a blank follows (parts written apart); 0 when AText does not begin with it.
qsizetype FormerNameAt(const TFormerDistrict& ADistrict, QStringView AText)
{
    const QStringView written(ADistrict.Written);
    // Every old name is Chinese: its first letter decides most at once.
    if (AText.isEmpty() || AText.front() != written.front())
        return 0;
    if (StartsWithNoCase(AText, written))
        return written.size();
    const QStringView bare = BareFormerName(ADistrict);
    if (!bare.isEmpty() && StartsWithNoCase(AText, bare)
        && (AText.size() == bare.size() || IsBlank(AText.at(bare.size()))))
        return bare.size();
    return 0;
}

// The text holds one of the streets, given as one text joined by ",".
bool HoldsStreet(QStringView AText, QStringView AStreets)
{
    for (const QStringView street : AStreets.split(u',')) {
        if (!street.isEmpty() && AText.contains(street))
            return true;
    }
    return false;
}

// How far into a text an address may begin after other words ("我家的地址是").
constexpr qsizetype kPreambleLength = 64;

// Traditional characters are looked up once each: whether t2s changes them.
struct TSimplifier {
    std::mutex Lock;
    opencc_t Handle = reinterpret_cast<opencc_t>(-1);
    bool Opened = false;
    std::array<std::atomic<quint8>, 65536> Known {}; // 0 unknown, 1 unchanged, 2 changed

    QString ConvertLocked(const QString& AText)
    {
        if (!Opened) {
            Opened = true;
            Handle = opencc_open(OPENCC_DEFAULT_CONFIG_TRAD_TO_SIMP);
        }
        if (Handle == reinterpret_cast<opencc_t>(-1))
            return AText;
        const QByteArray utf8 = AText.toUtf8();
        char* out = opencc_convert_utf8(Handle, utf8.constData(), size_t(utf8.size()));
        if (!out)
            return AText;
        const QString result = QString::fromUtf8(out);
        opencc_convert_utf8_free(out);
        return result;
    }
};

TSimplifier& Simplifier()
{
    static TSimplifier simplifier;
    return simplifier;
}

QString CityFilePath()
{
    return TApplicationHelper::GetExePath() + QStringLiteral("City.txt");
}

} // namespace chinaaddress_detail

// The walks over the whole library (a city or a district named without the
// level above it) look only at names beginning with the text's first letter,
// in the library's order, so the first match is the one the full walk finds.
struct TChinaAddressIndex {
    struct TCityRef {
        const TProvince* Province;
        const TCity* City;
    };
    struct TDistrictRef {
        const TProvince* Province;
        const TCity* City;
        const TDistrict* District;
    };
    QHash<char16_t, std::vector<TCityRef>> Cities;
    QHash<char16_t, std::vector<TDistrictRef>> Districts;

    explicit TChinaAddressIndex(const TProvinceList& AList)
    {
        for (const TProvince& p : AList) {
            for (const TCity& c : p.FCities) {
                if (!c.CityName.isEmpty())
                    Cities[prim::LowerAscii(c.CityName.at(0)).unicode()].push_back({&p, &c});
                for (const TDistrict& d : c.FDistricts) {
                    if (!d.DistrictName.isEmpty())
                        Districts[prim::LowerAscii(d.DistrictName.at(0)).unicode()].push_back({&p, &c, &d});
                }
            }
        }
    }
};

namespace chinaaddress_detail {

// The library as read from "City.txt" (in the state it had) and the resource,
// shared by every manager until the file changes.
struct TLibraryCache {
    std::mutex Lock;
    QString FilePath;
    bool FileExists = false;
    QDateTime FileTime;
    qint64 FileSize = -1;
    std::shared_ptr<TProvinceList> Library;
    std::shared_ptr<const TChinaAddressIndex> Index;
};

TLibraryCache& Cache()
{
    static TLibraryCache cache;
    return cache;
}

} // namespace chinaaddress_detail

// ---------------------------------------------------------------- lists

TDistrict* TDistrictList::AddDistrict(const QString& ADistrictName)
{
    FItems.push_back(TDistrict {ADistrictName});
    return &FItems.back();
}

const TDistrict* TDistrictList::Find_ByDistrictName(const QString& ADistrictName) const
{
    for (const TDistrict& d : FItems) {
        if (prim::SameTextAscii(d.DistrictName, ADistrictName))
            return &d;
    }
    return nullptr;
}

TCity* TCityList::AddCity(const QString& ACityName)
{
    FItems.push_back(TCity {ACityName, {}});
    return &FItems.back();
}

const TCity* TCityList::Find_ByCityName(const QString& ACityName) const
{
    for (const TCity& c : FItems) {
        if (prim::SameTextAscii(c.CityName, ACityName))
            return &c;
    }
    return nullptr;
}

TCity* TCityList::Find_ByCityName(const QString& ACityName)
{
    return const_cast<TCity*>(static_cast<const TCityList*>(this)->Find_ByCityName(ACityName));
}

TProvince* TProvinceList::AddProvince(const QString& AProvinceName)
{
    FItems.push_back(TProvince {AProvinceName, {}});
    return &FItems.back();
}

const TProvince* TProvinceList::Find_ByProvinceName(const QString& AProvinceName) const
{
    for (const TProvince& p : FItems) {
        if (prim::SameTextAscii(p.ProvinceName, AProvinceName))
            return &p;
    }
    return nullptr;
}

TProvince* TProvinceList::Find_ByProvinceName(const QString& AProvinceName)
{
    return const_cast<TProvince*>(
        static_cast<const TProvinceList*>(this)->Find_ByProvinceName(AProvinceName));
}

int TProvinceList::CityCount() const
{
    int n = 0;
    for (const TProvince& p : FItems)
        n += p.FCities.Count();
    return n;
}

int TProvinceList::DistrictCount() const
{
    int n = 0;
    for (const TProvince& p : FItems) {
        for (const TCity& c : p.FCities)
            n += c.FDistricts.Count();
    }
    return n;
}

// ---------------------------------------------------------------- loading

TChinaAddressMan::TChinaAddressMan()
{
    InitAll();
}

TChinaAddressMan::TChinaAddressMan(Empty)
    : FProvinceList(std::make_shared<TProvinceList>())
{
}

TChinaAddressMan::~TChinaAddressMan() = default;

TProvinceList& TChinaAddressMan::OwnList()
{
    if (!FProvinceList)
        FProvinceList = std::make_shared<TProvinceList>();
    else if (FListShared)
        FProvinceList = std::make_shared<TProvinceList>(*FProvinceList);
    FListShared = false;
    FIndex.reset();
    return *FProvinceList;
}

const TChinaAddressIndex& TChinaAddressMan::Index()
{
    if (!FIndex)
        FIndex = std::make_shared<const TChinaAddressIndex>(*FProvinceList);
    return *FIndex;
}

bool TChinaAddressMan::InitAll()
{
    using namespace chinaaddress_detail;
    const QString path = CityFilePath();
    const QFileInfo info(path);
    const bool exists = info.isFile();
    const QDateTime time = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;

    TLibraryCache& cache = Cache();
    std::lock_guard<std::mutex> guard(cache.Lock);
    if (!cache.Library || cache.FilePath != path || cache.FileExists != exists || cache.FileTime != time
        || cache.FileSize != size) {
        TChinaAddressMan loader {Empty {}};
        if (exists)
            loader.LoadFromCityFile(path);
        loader.LoadFromRes();
        cache.Library = loader.FProvinceList;
        cache.Index = std::make_shared<const TChinaAddressIndex>(*cache.Library);
        cache.FilePath = path;
        cache.FileExists = exists;
        cache.FileTime = time;
        cache.FileSize = size;
    }
    FProvinceList = cache.Library;
    FIndex = cache.Index;
    FListShared = true;
    return true;
}

bool TChinaAddressMan::LoadFromCityFile(const QString& AFileName)
{
    const QString path = AFileName.isEmpty() ? chinaaddress_detail::CityFilePath() : AFileName;
    if (!QFileInfo(path).isFile())
        return false;
    const TMemIniFile ini(path);
    LoadFromIni(ini);
    return true;
}

bool TChinaAddressMan::LoadFromRes()
{
    if (prim::ResourcePath(QStringLiteral("ChinaAddress"), QStringLiteral("RES")).isEmpty())
        return false;
    TMemIniFile ini;
    TMemIniFileHelper::LoadFromRes(ini, QStringLiteral("ChinaAddress"), QStringLiteral("RES"));
    LoadFromIni(ini);
    return true;
}

void TChinaAddressMan::LoadFromIni(const TCustomIniFile& AIni)
{
    TProvinceList& list = OwnList();
    // A name met again (written with other blanks or ASCII case) adds to the
    // place it names. Looked up by its folded name: a long file loads in
    // time proportional to its length, not to the square of it.
    QHash<QString, TProvince*> provinces;
    QHash<const TProvince*, QHash<QString, TCity*>> cities;
    const auto citiesOf = [&cities](TProvince* AProvince) -> QHash<QString, TCity*>& {
        const auto found = cities.find(AProvince);
        if (found != cities.end())
            return *found;
        QHash<QString, TCity*>& made = cities[AProvince];
        for (const TCity& c : AProvince->FCities)
            made.insert(prim::LowerAscii(c.CityName), const_cast<TCity*>(&c));
        return made;
    };
    for (const TProvince& p : list)
        provinces.insert(prim::LowerAscii(p.ProvinceName), const_cast<TProvince*>(&p));
    TStringList sections;
    AIni.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const QString provinceName = prim::Trim(sections.Strings(i));
        if (provinceName.isEmpty())
            continue;
        TProvince*& province = provinces[prim::LowerAscii(provinceName)];
        if (!province)
            province = list.AddProvince(provinceName);
        QHash<QString, TCity*>& ownCities = citiesOf(province);
        TStringList keys;
        AIni.ReadSection(sections.Strings(i), keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const QString cityName = prim::Trim(keys.Strings(k));
            if (cityName.isEmpty())
                continue;
            TCity*& city = ownCities[prim::LowerAscii(cityName)];
            if (!city)
                city = province->FCities.AddCity(cityName);
            const QString value = AIni.ReadString(sections.Strings(i), keys.Strings(k), QString());
            for (const QString& item : value.split(u',')) {
                const QString name = prim::Trim(item);
                if (!name.isEmpty())
                    city->FDistricts.AddDistrict(name);
            }
            city->FDistricts.AddDistrict(chinaaddress_detail::OtherDistrict);
        }
    }
}

// ---------------------------------------------------------------- breaking

bool TChinaAddressMan::DoBreak(const QString& ADetailedAddressText)
{
    if (ADetailedAddressText.isEmpty())
        return false;
    if (!DoBreak_ByFourSlash(ADetailedAddressText))
        DoBreak_ByChinaCityLibrary(ADetailedAddressText);
    return true;
}

bool TChinaAddressMan::DoBreak_ByFourSlash(const QString& ADetailedAddressText)
{
    const QString text = prim::Trim(ADetailedAddressText);
    if (!text.startsWith(u'\\'))
        return false;
    QStringList parts = text.mid(1).split(u'\\');
    if (parts.size() != 4 && parts.size() != 5)
        return false;
    for (QString& part : parts)
        part = prim::Trim(QString(part).remove(u'?'));
    Province = parts.at(0);
    City = parts.at(1);
    District = parts.at(2);
    if (parts.size() == 4) {
        Town.clear();
        Street = parts.at(3);
    } else {
        Town = parts.at(3);
        Street = parts.at(4);
    }
    return true;
}

bool TChinaAddressMan::DoBreak_ByChinaCityLibrary(const QString& ADetailedAddressText)
{
    BreakByLibrary(ADetailedAddressText);
    const QString simplified = ToSimplified(ADetailedAddressText);
    if (simplified == ADetailedAddressText)
        return true;
    // Traditional characters: matched in simplified form when that finds more.
    const auto levels
        = [this] { return int(!Province.isEmpty()) + int(!City.isEmpty()) + int(!District.isEmpty()); };
    const int found = levels();
    const QString saved[] = {Province, City, District, Town, Street, AbsentProvince, AbsentCity};
    BreakByLibrary(simplified);
    if (levels() > found) {
        TakePartsFrom(ADetailedAddressText, simplified);
        return true;
    }
    Province = saved[0];
    City = saved[1];
    District = saved[2];
    Town = saved[3];
    Street = saved[4];
    AbsentProvince = saved[5];
    AbsentCity = saved[6];
    return true;
}

// Commas between the levels ("浙江省，杭州市，西湖区，…") are read as blanks;
// the parts keep the text as written.
void TChinaAddressMan::BreakByLibrary(const QString& AText)
{
    QString spaced = AText;
    for (QChar& c : spaced) {
        if (c == u'，' || c == u',' || c == u'、')
            c = u' ';
    }
    BreakLevels(spaced);
    if (spaced != AText)
        TakePartsFrom(AText, spaced);
}

// A district written with its suffix decides over a province or a city it
// does not belong to ("山西省西安市雁塔区" is in 陕西) or a city misspelt
// ("杭洲市"): the levels are read again from AFrom without the wrong one,
// and the written level is corrected with the suffix it was written with.
void TChinaAddressMan::CorrectLevels(const TProvince* AProvince, const TCity* ACity, const QString& AFrom)
{
    const auto suffixed = [](const QString& APart, const QString& AName) {
        return APart.size() > AName.size()
            || (APart.size() >= 2 && QStringView(u"区县旗").contains(APart.back()));
    };
    const QString saved[] = {FAddress, City, AbsentProvince, AbsentCity};
    FAddress = AFrom;
    AbsentProvince.clear();
    AbsentCity.clear();
    const TCity* city = nullptr;
    QString newCity;
    if (!ACity)
        newCity = Get_2_City(nullptr, city);
    const QString district = Get_3_District(nullptr, city);
    const bool cityFits = city && suffixed(newCity, city->CityName);
    const bool districtFits = !district.isEmpty() && suffixed(district, QString());
    if (ACity) {
        // Only a city of the same province is corrected.
        if (districtFits && AbsentProvince == AProvince->ProvinceName && !AbsentCity.isEmpty()) {
            City = AbsentCity + City.mid(ACity->CityName.size());
            District = district;
            AbsentProvince.clear();
            AbsentCity.clear();
            return;
        }
    } else if ((cityFits || districtFits) && !AbsentProvince.isEmpty()
        && AbsentProvince != AProvince->ProvinceName) {
        Province = AbsentProvince + Province.mid(AProvince->ProvinceName.size());
        AbsentProvince.clear();
        City = newCity;
        District = district;
        return;
    } else {
        // A misspelt city ("浙江省杭洲市西湖区"): the province's district after it names it.
        const qsizetype cityEnd = AFrom.left(6).indexOf(u'市');
        if (cityEnd >= 2) {
            FAddress = AFrom.mid(cityEnd + 1);
            AbsentProvince.clear();
            AbsentCity.clear();
            const QString inProvince = Get_3_District(AProvince, nullptr);
            if (!inProvince.isEmpty() && suffixed(inProvince, QString()) && !AbsentCity.isEmpty()) {
                City = AbsentCity + u'市';
                District = inProvince;
                AbsentCity = saved[3];
                AbsentProvince = saved[2];
                return;
            }
        }
    }
    FAddress = saved[0];
    City = saved[1];
    AbsentProvince = saved[2];
    AbsentCity = saved[3];
}

void TChinaAddressMan::BreakLevels(const QString& AText)
{
    using namespace chinaaddress_detail;
    const auto cutPlaceholders = [this] {
        FAddress = TxString::TrimChs(FAddress);
        for (const char16_t* w : PlaceholderLevels) {
            if (StartsWithNoCase(FAddress, QStringView(w)))
                FAddress.remove(0, QStringView(w).size());
        }
    };
    const auto steps = [&](const QString& AFrom) {
        FAddress = AFrom;
        const TProvince* province = nullptr;
        const TCity* city = nullptr;
        Province = Get_1_Province(province);
        cutPlaceholders();
        const QString afterProvince = FAddress;
        City = Get_2_City(province, city);
        cutPlaceholders();
        const QString afterCity = FAddress;
        District = Get_3_District(province, city);
        if (province && District.isEmpty())
            CorrectLevels(province, city, city ? afterCity : afterProvince);
        CutRepeatedLevels();
        Town = Get_4_Town();
        Street = prim::Trim(FAddress);
    };
    AbsentProvince.clear();
    AbsentCity.clear();
    Preamble.clear();
    QString text = TxString::TrimChs(AText);
    for (const char16_t* w : CountryWords) {
        if (StartsWithNoCase(text, QStringView(w))) {
            text = TxString::TrimChs(text.mid(QStringView(w).size()));
            break;
        }
    }
    steps(text);
    if (!Province.isEmpty() || !City.isEmpty() || !District.isEmpty() || text.contains(u'\\'))
        return;
    // Words before the address ("我家的地址是广东省…"): it begins at the first
    // place written with its suffix.
    const qsizetype limit = std::min(text.size() - 1, kPreambleLength);
    for (qsizetype k = 1; k < limit; ++k) {
        if (IsPlaceAt(QStringView(text).mid(k), 0)) {
            // A province or city written short before it ("地址是广东深圳市")
            // belongs to the address, not to the words before it.
            k = StartOfShortLevels(text, k);
            AbsentProvince.clear();
            AbsentCity.clear();
            Preamble = text.left(k);
            steps(text.mid(k));
            return;
        }
    }
}

// Where the address begins when bare province and city names stand just
// before AAt ("广东" of "地址是广东深圳市"): the first of them, or AAt.
qsizetype TChinaAddressMan::StartOfShortLevels(const QString& AText, qsizetype AAt) const
{
    const QStringView before = QStringView(AText).left(AAt);
    for (const TProvince& p : *FProvinceList) {
        for (const TCity& c : p.FCities) {
            if (c.CityName.size() >= 2 && before.endsWith(c.CityName, Qt::CaseInsensitive)) {
                const qsizetype at = AAt - c.CityName.size();
                return before.left(at).endsWith(p.ProvinceName, Qt::CaseInsensitive)
                    ? at - p.ProvinceName.size()
                    : at;
            }
        }
    }
    for (const TProvince& p : *FProvinceList) {
        if (before.endsWith(p.ProvinceName, Qt::CaseInsensitive))
            return AAt - p.ProvinceName.size();
    }
    return AAt;
}

// A province, city or district name with its suffix begins the text; with
// AWhole the name, its suffix optional, is all of the text.
bool TChinaAddressMan::IsPlaceAt(QStringView AText, int AWhole)
{
    using namespace chinaaddress_detail;
    if (AText.isEmpty())
        return false;
    bool bareAllowed = true;
    const auto fits = [&](const QString& AName, auto& ASuffixes) {
        if (!StartsWithNoCase(AText, AName))
            return false;
        const QStringView rest = AText.mid(AName.size());
        if (!AWhole)
            return StartsWithAnyOf(rest, ASuffixes);
        if (rest.isEmpty())
            return bareAllowed;
        for (const char16_t* w : ASuffixes) {
            if (rest == QStringView(w))
                return true;
        }
        return false;
    };
    for (const TProvince& p : *FProvinceList) {
        if (fits(p.ProvinceName, ProvinceSuffixes)
            && (AWhole || IsMunicipality(p.ProvinceName)
                || !AText.mid(p.ProvinceName.size()).startsWith(u'市')))
            return true;
    }
    const char16_t first = prim::LowerAscii(AText.at(0)).unicode();
    const auto cities = Index().Cities.constFind(first);
    if (cities != Index().Cities.constEnd()) {
        for (const TChinaAddressIndex::TCityRef& ref : *cities) {
            if (fits(ref.City->CityName, CitySuffixes))
                return true;
        }
    }
    bareAllowed = AWhole != 2;
    const auto districts = Index().Districts.constFind(first);
    if (districts != Index().Districts.constEnd()) {
        for (const TChinaAddressIndex::TDistrictRef& ref : *districts) {
            if (ref.District->DistrictName != OtherDistrict
                && fits(ref.District->DistrictName, DistrictSuffixes))
                return true;
        }
    }
    return false;
}

bool TChinaAddressMan::IsPlaceName(const QString& AText, bool ABareDistricts)
{
    TChinaAddressMan man;
    return man.IsPlaceAt(prim::Trim(AText), ABareDistricts ? 1 : 2);
}

// A level written again at the head of the street ("广东省深圳市南山区深圳市南山区…").
void TChinaAddressMan::CutRepeatedLevels()
{
    for (bool cut = true; cut;) {
        cut = false;
        FAddress = TxString::TrimChs(FAddress);
        for (const QString* level : {&Province, &City, &District}) {
            using namespace chinaaddress_detail;
            if (level->isEmpty() || FAddress.size() <= level->size() || !StartsWithNoCase(FAddress, *level))
                continue;
            // A bare name before 镇 or 区 is a town's or a district's own
            // (阳朔镇 after the county 阳朔), no repeat.
            const QStringView rest = QStringView(FAddress).mid(level->size());
            const bool bare = !QStringView(u"省市区县州盟旗").contains(level->back());
            if (!bare || (!StartsWithAnyOf(rest, TownSuffixes) && !StartsWithAnyOf(rest, DistrictSuffixes))) {
                FAddress = TxString::TrimChs(FAddress.mid(level->size()));
                cut = true;
            }
        }
    }
}

// The parts as written: AMatched is AWritten in simplified characters, one for one.
void TChinaAddressMan::TakePartsFrom(const QString& AWritten, const QString& AMatched)
{
    if (AWritten.size() != AMatched.size())
        return;
    qsizetype offset = 0;
    for (QString* part : {&Province, &City, &District}) {
        if (part->isEmpty())
            continue;
        const qsizetype at = AMatched.indexOf(*part, offset, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        *part = AWritten.mid(at, part->size());
        offset = at + part->size();
    }
    if (!Street.isEmpty()) {
        const qsizetype at = AMatched.lastIndexOf(Street);
        if (at >= offset) {
            if (!Town.isEmpty() && AMatched.mid(at).startsWith(Town))
                Town = AWritten.mid(at, Town.size());
            Street = AWritten.mid(at, Street.size());
        }
    }
}

QString TChinaAddressMan::ToSimplified(const QString& AText)
{
    chinaaddress_detail::TSimplifier& s = chinaaddress_detail::Simplifier();
    bool changes = false;
    for (QChar c : AText) {
        const char16_t u = c.unicode();
        if (u < 0x3400)
            continue;
        quint8 known = s.Known[u].load(std::memory_order_relaxed);
        if (known == 0) {
            std::lock_guard<std::mutex> guard(s.Lock);
            known = s.ConvertLocked(QString(c)) == QString(c) ? 1 : 2;
            s.Known[u].store(known, std::memory_order_relaxed);
        }
        if (known == 2) {
            changes = true;
            break;
        }
    }
    if (!changes)
        return AText;
    std::lock_guard<std::mutex> guard(s.Lock);
    return s.ConvertLocked(AText);
}

QString TChinaAddressMan::Get_1_Province(const TProvince*& AProvince)
{
    using namespace chinaaddress_detail;
    AProvince = nullptr;
    FAddress = TxString::TrimChs(FAddress);
    for (const TProvince& p : *FProvinceList) {
        QString rest;
        QString result;
        if (!NameAtHead(FAddress, p.ProvinceName, ProvinceSuffixes, result, rest))
            continue;
        // 吉林市 is the city; 河北区, 海南藏族自治州 are a district and a city.
        if (QStringView(result).mid(p.ProvinceName.size()) == u"市" && !IsMunicipality(p.ProvinceName))
            continue;
        if (IsBareBefore(result, p.ProvinceName, rest)
            && (StartsWithAnyOf(rest, CitySuffixes) || StartsWithAnyOf(rest, DistrictSuffixes)))
            continue;
        FAddress = rest;
        AProvince = &p;
        return result;
    }
    return QString();
}

bool TChinaAddressMan::TakeCity(const TProvince& AProvince, const TCity& ACity, QString& AResult)
{
    using namespace chinaaddress_detail;
    QString rest;
    QString result;
    if (!NameAtHead(FAddress, ACity.CityName, CitySuffixes, result, rest))
        return false;
    // A name ending in 区 or 县 is a district's, even where a city is named so.
    if (IsBareBefore(result, ACity.CityName, rest) && StartsWithDistrictOnlySuffix(rest))
        return false;
    // A prefecture written as it was before it became a city: the city now.
    const QStringView suffix = QStringView(result).mid(ACity.CityName.size());
    if ((suffix == u"地区" || suffix == u"盟") && HasPrefectures(AProvince.ProvinceName)) {
        bool stays = false;
        for (const char16_t* name : NotCitiesNow)
            stays = stays || ACity.CityName == QStringView(name);
        if (!stays)
            result = ACity.CityName + u'市';
    }
    AResult = result;
    FAddress = rest;
    return true;
}

const TCity* TChinaAddressMan::MatchCity(const TProvince& AProvince, QString& AResult)
{
    FAddress = TxString::TrimChs(FAddress);
    for (const TCity& c : AProvince.FCities) {
        if (TakeCity(AProvince, c, AResult))
            return &c;
    }
    return nullptr;
}

// A city renamed or abolished, written with one of its suffixes or apart:
// the city it is in today; of an abolished one, the place written after it
// tells which.
bool TChinaAddressMan::TakeFormerCity(const TProvince* AProvince, const TCity*& ACity, QString& AResult)
{
    using namespace chinaaddress_detail;
    FAddress = TxString::TrimChs(FAddress);
    for (const TFormerCity& f : FormerCities) {
        const QStringView written(f.Written);
        if (FAddress.isEmpty() || FAddress.front() != f.Written[0]
            || (AProvince && AProvince->ProvinceName != QStringView(f.Province))
            || !StartsWithNoCase(FAddress, written))
            continue;
        const QStringView rest = QStringView(FAddress).mid(written.size());
        qsizetype suffix = rest.isEmpty() || IsBlank(rest.front()) ? 0 : -1;
        for (const char16_t* s : FormerCitySuffixes) {
            if (suffix < 0 && StartsWithNoCase(rest, QStringView(s)))
                suffix = QStringView(s).size();
        }
        const QString after = TxString::TrimChs(rest.mid(std::max<qsizetype>(suffix, 0)).toString());
        const char16_t* city = f.City;
        bool placeAfter = false;
        for (const TFormerDistrict& d : FormerDistricts) {
            if (d.FormerCity && written == QStringView(d.FormerCity) && FormerNameAt(d, after) > 0) {
                city = d.City;
                placeAfter = true;
                break;
            }
        }
        const TProvince* province
            = AProvince ? AProvince : FProvinceList->Find_ByProvinceName(QString::fromUtf16(f.Province));
        const TCity* today
            = city && province ? province->FCities.Find_ByCityName(QString::fromUtf16(city)) : nullptr;
        if (!today)
            continue;
        // Written short, it is the old city only before a place of its own ("襄樊樊城区").
        for (const TDistrict& d : today->FDistricts) {
            placeAfter = placeAfter
                || (d.DistrictName != OtherDistrict && d.DistrictName.size() >= 2
                    && StartsWithNoCase(after, d.DistrictName));
        }
        if (suffix < 0 && !placeAfter)
            continue;
        suffix = std::max<qsizetype>(suffix, 0);
        ACity = today;
        AResult = suffix > 0 ? today->CityName + u'市' : today->CityName;
        FAddress.remove(0, written.size() + suffix);
        if (!AProvince)
            AbsentProvince = province->ProvinceName;
        return true;
    }
    return false;
}

QString TChinaAddressMan::Get_2_City(const TProvince* AProvince, const TCity*& ACity)
{
    ACity = nullptr;
    FAddress = prim::Trim(FAddress);
    QString result;
    if (TakeFormerCity(AProvince, ACity, result) || TakeOfficialCity(AProvince, ACity, result))
        return result;
    if (AProvince) {
        ACity = MatchCity(*AProvince, result);
        return result;
    }
    // Every province's cities in order: the index holds them so.
    FAddress = TxString::TrimChs(FAddress);
    if (FAddress.isEmpty())
        return result;
    const auto found = Index().Cities.constFind(prim::LowerAscii(FAddress.at(0)).unicode());
    if (found == Index().Cities.constEnd())
        return result;
    for (const TChinaAddressIndex::TCityRef& ref : *found) {
        if (TakeCity(*ref.Province, *ref.City, result)) {
            ACity = ref.City;
            AbsentProvince = ref.Province->ProvinceName;
            break;
        }
    }
    return result;
}

std::vector<TChinaAddressMan::TOfficialName> TChinaAddressMan::OfficialNames()
{
    using namespace chinaaddress_detail;
    std::vector<TOfficialName> names;
    for (const TOfficialDistrict& d : OfficialDistricts) {
        names.push_back({QString::fromUtf16(d.Province), QString::fromUtf16(d.City),
            QString::fromUtf16(d.Written), QString::fromUtf16(d.Official)});
    }
    for (const TOfficialCity& c : OfficialCities) {
        names.push_back({QString::fromUtf16(c.Province), QString(), QString::fromUtf16(c.Written),
            QString::fromUtf16(c.Official)});
    }
    return names;
}

std::vector<TChinaAddressMan::TFormerName> TChinaAddressMan::FormerNames()
{
    using namespace chinaaddress_detail;
    std::vector<TFormerName> names;
    for (const TFormerDistrict& d : FormerDistricts) {
        names.push_back(
            {QString::fromUtf16(d.Province), QString::fromUtf16(d.City), QString::fromUtf16(d.Written),
                QString::fromUtf16(d.Official), d.FormerCity ? QString::fromUtf16(d.FormerCity) : QString(),
                d.Streets ? QString::fromUtf16(d.Streets) : QString()});
    }
    return names;
}

// A county under a province as shops write it (海南陵水县): the library's
// city of its official name.
bool TChinaAddressMan::TakeOfficialCity(const TProvince* AProvince, const TCity*& ACity, QString& AResult)
{
    using namespace chinaaddress_detail;
    FAddress = TxString::TrimChs(FAddress);
    for (const TOfficialCity& c : OfficialCities) {
        if (AProvince && AProvince->ProvinceName != QStringView(c.Province))
            continue;
        const QStringView written(c.Written);
        if (!StartsWithNoCase(FAddress, written) || StartsWithNoCase(FAddress, QStringView(c.Official))
            || IsRoadAfterBareName(written, QStringView(FAddress).mid(written.size())))
            continue;
        const TProvince* province
            = AProvince ? AProvince : FProvinceList->Find_ByProvinceName(QString::fromUtf16(c.Province));
        const TCity* city
            = province ? province->FCities.Find_ByCityName(QString::fromUtf16(c.Official)) : nullptr;
        if (!city)
            continue;
        ACity = city;
        AResult = city->CityName;
        FAddress.remove(0, written.size());
        if (!AProvince)
            AbsentProvince = province->ProvinceName;
        return true;
    }
    return false;
}

bool TChinaAddressMan::TakeDistrict(const TCity& ACity, const TDistrict& ADistrict, QString& AResult)
{
    using namespace chinaaddress_detail;
    QString rest;
    if (!NameAtHead(FAddress, ADistrict.DistrictName, DistrictSuffixes, AResult, rest))
        return false;
    // A merged district the library still names (崇文): written as a
    // district it was read as today's; before other words it is a place
    // of that name (崇文门).
    for (const TFormerDistrict& d : FormerDistricts) {
        if (ACity.CityName == QStringView(d.City) && BareFormerName(d) == ADistrict.DistrictName) {
            AResult.clear();
            return false;
        }
    }
    // A road named after the district (合肥's 巢湖路) is no district.
    if (IsBareBefore(AResult, ADistrict.DistrictName, rest)
        && IsRoadAfterBareName(ADistrict.DistrictName, rest)) {
        AResult.clear();
        return false;
    }
    // The town named as its county (阳朔镇 of 阳朔县): the county by its
    // name, and the town stays at the head of the street.
    if (!IsBareBefore(AResult, ADistrict.DistrictName, rest) || !StartsWithAnyOf(rest, TownSuffixes))
        FAddress = rest;
    return true;
}

const TDistrict* TChinaAddressMan::MatchDistrict(const TCity& ACity, QString& AResult)
{
    FAddress = TxString::TrimChs(FAddress);
    for (const TDistrict& d : ACity.FDistricts) {
        if (TakeDistrict(ACity, d, AResult))
            return &d;
    }
    return nullptr;
}

// A district as shops still write it: its official name goes to the result.
bool TChinaAddressMan::TakeOfficialDistrict(const TProvince* AProvince, const TCity* ACity, QString& AResult)
{
    using namespace chinaaddress_detail;
    FAddress = TxString::TrimChs(FAddress);
    if (FAddress.isEmpty())
        return false;
    // Every name here is Chinese: its first letter rules out most at once.
    const char16_t first = FAddress.front().unicode();
    for (const TOfficialDistrict& d : OfficialDistricts) {
        if ((first != d.Official[0] && first != d.Written[0])
            || (ACity && ACity->CityName != QStringView(d.City))
            || (AProvince && AProvince->ProvinceName != QStringView(d.Province)))
            continue;
        const QStringView official(d.Official);
        const QStringView written(d.Written);
        const qsizetype length = StartsWithNoCase(FAddress, official) ? official.size()
            : StartsWithNoCase(FAddress, written)                     ? written.size()
                                                                      : 0;
        if (length == 0
            || (length == written.size() && IsRoadAfterBareName(written, QStringView(FAddress).mid(length))))
            continue;
        AResult = official.toString();
        FAddress.remove(0, length);
        if (!ACity)
            AbsentCity = QString::fromUtf16(d.City);
        if (!AProvince && !ACity)
            AbsentProvince = QString::fromUtf16(d.Province);
        return true;
    }
    return false;
}

// A district merged, renamed or given to another city: its name now.
// Without its city only a name that no other place of the province (or of
// the country) has now is read so (桥西区 is 石家庄's as well as 邢台's old one).
bool TChinaAddressMan::TakeFormerDistrict(const TProvince* AProvince, const TCity* ACity, QString& AResult)
{
    using namespace chinaaddress_detail;
    // Asked of every address: looked at in place, cut only when found.
    qsizetype blanks = 0;
    while (blanks < FAddress.size() && IsBlank(FAddress.at(blanks)))
        ++blanks;
    const QStringView text = QStringView(FAddress).mid(blanks);
    if (text.isEmpty())
        return false;
    for (const TFormerDistrict& d : FormerDistricts) {
        if (text.front() != d.Written[0] || (ACity && ACity->CityName != QStringView(d.City))
            || (AProvince && AProvince->ProvinceName != QStringView(d.Province)))
            continue;
        const qsizetype length = FormerNameAt(d, text);
        if (length == 0 || (d.Streets && !HoldsStreet(text.mid(length), QStringView(d.Streets)))
            || (!ACity && IsNamedElsewhere(d, AProvince)))
            continue;
        AResult = QString::fromUtf16(d.Official);
        FAddress.remove(0, blanks + length);
        if (!ACity)
            AbsentCity = QString::fromUtf16(d.City);
        if (!AProvince && !ACity)
            AbsentProvince = QString::fromUtf16(d.Province);
        return true;
    }
    return false;
}

// Another city of the province (or of any province) has a district of the
// old name now.
bool TChinaAddressMan::IsNamedElsewhere(
    const chinaaddress_detail::TFormerDistrict& ADistrict, const TProvince* AProvince)
{
    using namespace chinaaddress_detail;
    const QStringView written(ADistrict.Written);
    const QStringView bare = written.size() >= 3 && QStringView(u"区县市").contains(written.back())
        ? written.chopped(1)
        : written;
    const auto found = Index().Districts.constFind(prim::LowerAscii(written.front()).unicode());
    if (found == Index().Districts.constEnd())
        return false;
    for (const TChinaAddressIndex::TDistrictRef& ref : *found) {
        if ((AProvince && ref.Province != AProvince)
            || (ref.Province->ProvinceName == QStringView(ADistrict.Province)
                && ref.City->CityName == QStringView(ADistrict.City)))
            continue;
        if (ref.District->DistrictName == bare || ref.District->DistrictName == written)
            return true;
    }
    return false;
}

QString TChinaAddressMan::Get_3_District(const TProvince* AProvince, const TCity* ACity)
{
    QString result;
    if (TakeFormerDistrict(AProvince, ACity, result) || TakeOfficialDistrict(AProvince, ACity, result))
        return result;
    if (ACity) {
        MatchDistrict(*ACity, result);
        return result;
    }
    if (AProvince) {
        for (const TCity& c : AProvince->FCities) {
            if (MatchDistrict(c, result)) {
                AbsentCity = c.CityName;
                break;
            }
        }
        return result;
    }
    // Every city's districts in order: the index holds them so.
    FAddress = TxString::TrimChs(FAddress);
    if (FAddress.isEmpty())
        return result;
    const auto found = Index().Districts.constFind(prim::LowerAscii(FAddress.at(0)).unicode());
    if (found == Index().Districts.constEnd())
        return result;
    for (const TChinaAddressIndex::TDistrictRef& ref : *found) {
        if (TakeDistrict(*ref.City, *ref.District, result)) {
            AbsentProvince = ref.Province->ProvinceName;
            AbsentCity = ref.City->CityName;
            break;
        }
    }
    return result;
}

bool TChinaAddressMan::MatchTownBySuffix(const QString& ASuffix, QString& ATown) const
{
    ATown.clear();
    const qsizetype at = FAddress.indexOf(ASuffix);
    if (at <= 0 || at >= 8)
        return false;
    const qsizetype after = FAddress.size() - at - ASuffix.size();
    if (after < at)
        return false;
    ATown = FAddress.left(at + ASuffix.size());
    return true;
}

QString TChinaAddressMan::Get_4_Town()
{
    using chinaaddress_detail::ContainsNoCase;
    FAddress = TxString::TrimChs(FAddress);
    QString town;
    for (const char16_t* suffix : chinaaddress_detail::TownSuffixes) {
        if (MatchTownBySuffix(QString::fromUtf16(suffix), town))
            break;
    }
    if (town.isEmpty())
        return town;
    // A "town" that only repeats the higher levels (北京市朝阳区 written twice) is none.
    if (chinaaddress_detail::StartsWithNoCase(Province + City + District, town)
        || (ContainsNoCase(town, Province) && ContainsNoCase(town, City))
        || (ContainsNoCase(town, Province) && ContainsNoCase(town, District)))
        town.clear();
    return town;
}

QString TChinaAddressMan::GetOneWordAddressText() const
{
    QString text;
    for (const TProvince& p : *FProvinceList) {
        for (const TCity& c : p.FCities) {
            if (c.CityName.size() == 1)
                text += p.ProvinceName + u' ' + c.CityName + QStringLiteral("\r\n");
            for (const TDistrict& d : c.FDistricts) {
                if (d.DistrictName.size() == 1)
                    text += p.ProvinceName + u' ' + c.CityName + u' ' + d.DistrictName
                        + QStringLiteral("\r\n");
            }
        }
    }
    return text;
}

// ---------------------------------------------------------------- record

void TDetailedAddressRecord::Clear()
{
    *this = TDetailedAddressRecord();
}

bool TDetailedAddressRecord::FromString(const QString& AAddress)
{
    Clear();
    TChinaAddressMan man;
    if (!man.DoBreak(AAddress))
        return false;
    Province = man.Province;
    City = man.City;
    District = man.District;
    Town = man.Town;
    Street = man.Street;
    AbsentProvince = man.AbsentProvince;
    AbsentCity = man.AbsentCity;
    return true;
}

QString TDetailedAddressRecord::GetTownAndStreet() const
{
    if (!Town.isEmpty() && !chinaaddress_detail::StartsWithNoCase(Street, Town))
        return Town + Street;
    return Street;
}
