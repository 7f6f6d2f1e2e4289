/*
 * Supplies tables of pasted texts with the fields expected from each, and does no parsing itself.
 * A caller takes a table, feeds each Text to the code it checks and compares the result with the
 * rest of the row. Of the three row types the first asks for name, number and address parts; the
 * second adds the kept address text, post code and remark; the third drops the street and adds an
 * optional engine mark. Each table is a function-local static, built at the first call and then
 * shared by const reference, so no call order is needed.
 */
#pragma once
// Pasted receivers as shops get them (order pages, chat messages, labelled
// forms), each with what the paste road should read from it: the name, a
// number, and the address in parts (a level the text leaves out counts as
// the one the place library supplies). The benchmark pastes them too.

#include <QString>

#include <vector>

namespace pastetexts {

// Rows are aggregates filled by position, and every member after Kind is a QString, so swapped or
// shifted values still compile and simply expect the wrong thing. A value left off at the end
// becomes an empty string without an error. This type has no place for a post code or leftover
// words: a text may hold them, and a row can only show that they stay out of the fields listed
// here.
struct TPasteCase {
    const char* Kind; // what the text shows
    QString Text;
    // The bare name: a head before it such as 收件人 or 姓名, a 收 after it and greetings around it are
    // not part of it. A title such as 女士 or 小姐 stays. Empty means the text names nobody.
    QString Name;
    // Mobiles are given as 11 plain digits whatever the text uses: 159-0000-1234, 136 0000 5555
    // and +86 139-1234-5678 lose their dashes, blanks and country code. Landlines keep the dash
    // after the area code and their extension, as in 0512-65221234转8. The order page row holds a
    // mobile and a landline, and the mobile is the one named.
    QString Number; // one number the phone field must hold
    // A level written in the text is expected as written, suffix included, while a level supplied
    // by the library comes in its short form. So 浙江省 in the text gives 浙江省, but a text that starts
    // at 西湖区 gives 浙江 and 杭州.
    QString Province;
    // A municipality fills two levels with one word: 北京市朝阳区 is expected as province 北京市 and city
    // 北京, the second one supplied.
    QString City;
    // A county-level city stands here too: 建德市 is the district under 杭州市 although it ends in 市.
    QString District;
    // Everything below the district, a town or street office included, so 首南街道 opens the street
    // text. Blanks between its pieces stay where the text had them.
    QString Street;
};

// An address alone, with no name and no number.
inline const std::vector<TPasteCase>& AddressOnly()
{
    // Name and number are empty in all rows, so no piece of the address may be taken for a person.
    // The note 放门卫 is not split off here: it stays at the end of the street with its blank. The
    // line break between district and street disappears. The last row starts at the district and
    // gets its province and city from the library.
    static const std::vector<TPasteCase> cases = {
        {"address alone", u"浙江省宁波市鄞州区首南街道天童南路588号"_qs, u""_qs, u""_qs, u"浙江省"_qs,
            u"宁波市"_qs, u"鄞州区"_qs, u"首南街道天童南路588号"_qs},
        {"address with a note", u"四川省成都市武侯区人民南路四段12号 放门卫"_qs, u""_qs, u""_qs, u"四川省"_qs,
            u"成都市"_qs, u"武侯区"_qs, u"人民南路四段12号 放门卫"_qs},
        {"address in two lines", u"福建省厦门市思明区\r\n环岛南路3088号"_qs, u""_qs, u""_qs, u"福建省"_qs,
            u"厦门市"_qs, u"思明区"_qs, u"环岛南路3088号"_qs},
        {"short address", u"西湖区文一路1号"_qs, u""_qs, u""_qs, u"浙江"_qs, u"杭州"_qs, u"西湖区"_qs,
            u"文一路1号"_qs},
    };
    return cases;
}

// A name glued to the number, or standing after the address.
inline const std::vector<TPasteCase>& GluedNames()
{
    // No blank marks where the name ends, so the digits have to. In the row with the number in the
    // middle the 11 digits split the text: what stands before them is the name, and the address
    // starts at 上海市 right after them. A single surname is enough for a name. The head 收件人 glued in
    // front and the 收 glued behind are cut off, and the chat row must lose its opening words and
    // its thanks without either ending up in the name or the street.
    static const std::vector<TPasteCase> cases = {
        {"name glued after the address", u"广东省深圳市南山区科技园南路8号，王芳13800138000"_qs, u"王芳"_qs,
            u"13800138000"_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园南路8号"_qs},
        {"surname alone", u"李13900001111，浙江省杭州市西湖区文三路90号"_qs, u"李"_qs, u"13900001111"_qs,
            u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文三路90号"_qs},
        {"name and number after the address", u"江苏省南京市鼓楼区中山北路30号 张小军 13611112222"_qs,
            u"张小军"_qs, u"13611112222"_qs, u"江苏省"_qs, u"南京市"_qs, u"鼓楼区"_qs, u"中山北路30号"_qs},
        {"number between name and address", u"陈女士15800001111上海市浦东新区世纪大道100号"_qs, u"陈女士"_qs,
            u"15800001111"_qs, u"上海市"_qs, u"上海"_qs, u"浦东新区"_qs, u"世纪大道100号"_qs},
        {"head before a glued name", u"湖南省长沙市岳麓区麓山南路932号 收件人杨帆18673001234"_qs, u"杨帆"_qs,
            u"18673001234"_qs, u"湖南省"_qs, u"长沙市"_qs, u"岳麓区"_qs, u"麓山南路932号"_qs},
        {"name with 收", u"陕西省西安市碑林区南大街1号 王五收 029-87654321"_qs, u"王五"_qs,
            u"029-87654321"_qs, u"陕西省"_qs, u"西安市"_qs, u"碑林区"_qs, u"南大街1号"_qs},
        {"chat message", u"亲，帮我寄到广东省深圳市南山区科技园南路8号，王芳13800138000，谢谢"_qs, u"王芳"_qs,
            u"13800138000"_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园南路8号"_qs},
    };
    return cases;
}

// Blanks inside the address.
inline const std::vector<TPasteCase>& BlanksInAddress()
{
    // A blank does not end the address. In the room row 88号, 2单元 and 501 stay in the street in
    // their order, so a lone 501 is neither a name nor a number. When the mobile stands in the
    // middle of the address it is lifted out and the halves are joined by one blank: 解放碑, the
    // mobile, then 民权路28号英利国际 become 解放碑 民权路28号英利国际. The first row leaves out the province, which
    // is expected as 广东.
    static const std::vector<TPasteCase> cases = {
        {"blank after the district", u"佛山市南海区 桂城街道桂澜北路28号 陈小姐 13600001234"_qs, u"陈小姐"_qs,
            u"13600001234"_qs, u"广东"_qs, u"佛山市"_qs, u"南海区"_qs, u"桂城街道桂澜北路28号"_qs},
        {"name and number first", u"王磊 13512340000 河南省郑州市 金水区 花园路36号"_qs, u"王磊"_qs,
            u"13512340000"_qs, u"河南省"_qs, u"郑州市"_qs, u"金水区"_qs, u"花园路36号"_qs},
        {"every level apart", u"北京市 朝阳区 望京街道 阜通东大街6号 方恒国际C座 刘明 13701234567"_qs,
            u"刘明"_qs, u"13701234567"_qs, u"北京市"_qs, u"北京"_qs, u"朝阳区"_qs,
            u"望京街道 阜通东大街6号 方恒国际C座"_qs},
        {"room number written apart", u"辽宁省大连市甘井子区 红旗西路 88号 2单元 501 孙悟空 15940801234"_qs,
            u"孙悟空"_qs, u"15940801234"_qs, u"辽宁省"_qs, u"大连市"_qs, u"甘井子区"_qs,
            u"红旗西路 88号 2单元 501"_qs},
        {"number inside the address", u"重庆市渝中区解放碑 13983001234 民权路28号英利国际 何涛"_qs,
            u"何涛"_qs, u"13983001234"_qs, u"重庆市"_qs, u"重庆"_qs, u"渝中区"_qs,
            u"解放碑 民权路28号英利国际"_qs},
    };
    return cases;
}

// Comma lists that are not the order page's.
inline const std::vector<TPasteCase>& CommaLists()
{
    // Position in the list cannot decide what a piece is, since the name comes first, second or
    // last but one. 中国 is neither a name nor part of the province, a Latin name keeps its inner
    // blank, and a six-digit post code stays out of the street whether it ends the list or stands
    // between address and name. Some rows use ASCII commas and some full-width ones, and both
    // separate fields.
    static const std::vector<TPasteCase> cases = {
        {"country first", u"中国，王芳，13800138000，广东省深圳市南山区科技园南路8号"_qs, u"王芳"_qs,
            u"13800138000"_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园南路8号"_qs},
        {"Latin name first", u"Tom Lee, 13512345678, 北京市朝阳区建国路88号SOHO现代城5号楼1201室"_qs,
            u"Tom Lee"_qs, u"13512345678"_qs, u"北京市"_qs, u"北京"_qs, u"朝阳区"_qs,
            u"建国路88号SOHO现代城5号楼1201室"_qs},
        {"country first with a post code",
            u"中国, 张三, 13912345678, 浙江省杭州市滨江区江南大道3850号, 310051"_qs, u"张三"_qs,
            u"13912345678"_qs, u"浙江省"_qs, u"杭州市"_qs, u"滨江区"_qs, u"江南大道3850号"_qs},
        {"shipping page order", u"广东省广州市天河区体育西路191号，510620，赵敏，13712345678"_qs, u"赵敏"_qs,
            u"13712345678"_qs, u"广东省"_qs, u"广州市"_qs, u"天河区"_qs, u"体育西路191号"_qs},
        {"order page",
            u"周敏，13957100001，0571-64001234，浙江省 杭州市 建德市 新安江街道洋溪路100号，311600"_qs,
            u"周敏"_qs, u"13957100001"_qs, u"浙江省"_qs, u"杭州市"_qs, u"建德市"_qs,
            u"新安江街道洋溪路100号"_qs},
    };
    return cases;
}

// Forms with a head before each value.
inline const std::vector<TPasteCase>& LabelledForms()
{
    // The heads decide, not the order: one row names buyer and receiver, and the name after 收货人
    // wins. Post codes and order numbers must not leak into other fields: 215000 follows the
    // street, 430022 has its own line, and an 18-digit order number is no phone. A value ends at a
    // line break, at a semicolon, or at the next head when all stands on one line. Where region
    // and street have separate heads, 所在地区 gives the levels and 详细地址 the street.
    static const std::vector<TPasteCase> cases = {
        {"full-width colons, dashed mobile, post code after the street",
            u"收货人：张伟\r\n手机号码：159-0000-1234\r\n所在地区：江苏省 苏州市 姑苏区\r\n详细地址：人民路1200号 215000"_qs,
            u"张伟"_qs, u"15900001234"_qs, u"江苏省"_qs, u"苏州市"_qs, u"姑苏区"_qs, u"人民路1200号"_qs},
        {"fixed number with 转",
            u"收件人：周杰\r\n电话：0512-65221234转8\r\n地址：江苏省苏州市姑苏区人民路1200号"_qs, u"周杰"_qs,
            u"0512-65221234转8"_qs, u"江苏省"_qs, u"苏州市"_qs, u"姑苏区"_qs, u"人民路1200号"_qs},
        {"fixed number with an extension",
            u"姓名：何静\r\n电话：028-85561234-806\r\n地址：四川省成都市锦江区红星路三段1号"_qs, u"何静"_qs,
            u"028-85561234-806"_qs, u"四川省"_qs, u"成都市"_qs, u"锦江区"_qs, u"红星路三段1号"_qs},
        {"mobile in groups, a post code line",
            u"收货人: 孙丽\r\n手机号码: 136 0000 5555\r\n所在地区: 湖北省 武汉市 江汉区\r\n详细地址: 解放大道690号\r\n邮编: 430022"_qs,
            u"孙丽"_qs, u"13600005555"_qs, u"湖北省"_qs, u"武汉市"_qs, u"江汉区"_qs, u"解放大道690号"_qs},
        {"other heads, country code",
            u"联系人：马超\r\n联系电话：+86 139-1234-5678\r\n收货地址：陕西省西安市雁塔区小寨东路126号"_qs,
            u"马超"_qs, u"13912345678"_qs, u"陕西省"_qs, u"西安市"_qs, u"雁塔区"_qs, u"小寨东路126号"_qs},
        {"heads after the address on one line",
            u"浙江省杭州市余杭区五常街道文一西路969号西溪园区 收件人：钱芳 手机：13900000000"_qs, u"钱芳"_qs,
            u"13900000000"_qs, u"浙江省"_qs, u"杭州市"_qs, u"余杭区"_qs, u"五常街道文一西路969号西溪园区"_qs},
        {"one line with semicolons",
            u"姓名：韩梅梅；电话：15011112222；地址：北京市海淀区中关村大街59号人民大学；邮编：100872"_qs,
            u"韩梅梅"_qs, u"15011112222"_qs, u"北京市"_qs, u"北京"_qs, u"海淀区"_qs,
            u"中关村大街59号人民大学"_qs},
        {"buyer and receiver both named",
            u"买家：小鱼儿\r\n收货人：张无忌\r\n联系电话：13611223344\r\n收货地址：浙江省 嘉兴市 南湖区 东栅街道 中环南路1号\r\n订单号：202312011234567890"_qs,
            u"张无忌"_qs, u"13611223344"_qs, u"浙江省"_qs, u"嘉兴市"_qs, u"南湖区"_qs,
            u"东栅街道 中环南路1号"_qs},
        {"region and street on their own lines",
            u"收货人：林晓\r\n手机：13809871234\r\n所在地区：福建省福州市鼓楼区\r\n详细地址：五四路158号环球广场"_qs,
            u"林晓"_qs, u"13809871234"_qs, u"福建省"_qs, u"福州市"_qs, u"鼓楼区"_qs,
            u"五四路158号环球广场"_qs},
    };
    return cases;
}

// Places the library could read as others.
inline const std::vector<TPasteCase>& PlaceNames()
{
    // 河北区 must give 天津, with or without 天津 before it, and not the province 河北; 海南藏族自治州 and
    // 河南蒙古族自治县 both belong to 青海. Where a district name is shared, one answer is fixed: a bare 朝阳区
    // means 北京, a bare 鼓楼区 means 南京. 阳朔镇 supplies the county 阳朔 and still stays whole at the head
    // of the street. 市辖区 and a repeated run of levels are dropped, while traditional characters
    // come back as typed.
    static const std::vector<TPasteCase> cases = {
        {"town named like its county", u"广西壮族自治区桂林市阳朔镇西街1号，黄丽，13977300001"_qs, u"黄丽"_qs,
            u"13977300001"_qs, u"广西壮族自治区"_qs, u"桂林市"_qs, u"阳朔"_qs, u"阳朔镇西街1号"_qs},
        {"district named like a province", u"天津河北区中山路5号 刘洋 13820001111"_qs, u"刘洋"_qs,
            u"13820001111"_qs, u"天津"_qs, u"天津"_qs, u"河北区"_qs, u"中山路5号"_qs},
        {"district named like a province, alone", u"河北区中山路5号 刘洋 13820001111"_qs, u"刘洋"_qs,
            u"13820001111"_qs, u"天津"_qs, u"天津"_qs, u"河北区"_qs, u"中山路5号"_qs},
        {"city named like a province", u"海南藏族自治州共和县恰卜恰镇1号 马明 13897001234"_qs, u"马明"_qs,
            u"13897001234"_qs, u"青海"_qs, u"海南藏族自治州"_qs, u"共和县"_qs, u"恰卜恰镇1号"_qs},
        {"county named like a province", u"河南蒙古族自治县优干宁镇1号 才让 13897011234"_qs, u"才让"_qs,
            u"13897011234"_qs, u"青海"_qs, u"黄南"_qs, u"河南蒙古族自治县"_qs, u"优干宁镇1号"_qs},
        {"district named like another city", u"朝阳区建国路88号 赵四 13911112222"_qs, u"赵四"_qs,
            u"13911112222"_qs, u"北京"_qs, u"北京"_qs, u"朝阳区"_qs, u"建国路88号"_qs},
        {"district of several cities", u"鼓楼区中山北路30号 孙丽 13600000005"_qs, u"孙丽"_qs,
            u"13600000005"_qs, u"江苏"_qs, u"南京"_qs, u"鼓楼区"_qs, u"中山北路30号"_qs},
        {"county named like its city", u"吉林省通化县快大茂镇1号 于洋 13904351234"_qs, u"于洋"_qs,
            u"13904351234"_qs, u"吉林省"_qs, u"通化"_qs, u"通化县"_qs, u"快大茂镇1号"_qs},
        {"city named like its province", u"吉林市船营区解放中路1号 李强 13904321234"_qs, u"李强"_qs,
            u"13904321234"_qs, u"吉林"_qs, u"吉林市"_qs, u"船营区"_qs, u"解放中路1号"_qs},
        {"official placeholder", u"北京市市辖区东城区东直门内大街1号，王明，13501010101"_qs, u"王明"_qs,
            u"13501010101"_qs, u"北京市"_qs, u"北京"_qs, u"东城区"_qs, u"东直门内大街1号"_qs},
        {"levels repeated in the street",
            u"广东省深圳市南山区广东省深圳市南山区科技园南路8号 王芳 13800138000"_qs, u"王芳"_qs,
            u"13800138000"_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园南路8号"_qs},
        {"words before the province", u"我家在广东省深圳市南山区科技园南路8号 王芳 13800138000"_qs,
            u"王芳"_qs, u"13800138000"_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园南路8号"_qs},
        {"traditional characters", u"廣東省廣州市天河區體育西路191號 陳小明 13800001234"_qs, u"陳小明"_qs,
            u"13800001234"_qs, u"廣東省"_qs, u"廣州市"_qs, u"天河區"_qs, u"體育西路191號"_qs},
    };
    return cases;
}

// A text with every field the paste road must fill and what it leaves over.
struct TKeepCase {
    const char* Kind;
    // Pass it on unchanged: some rows hold zero-width or no-break blanks, mixed punctuation or
    // line breaks, and cleaning the text first would remove what the row is about.
    QString Text;
    // The name without its head and without a bracketed note behind it; the words from the
    // brackets are expected in Remark. Characters split by an invisible blank are joined again.
    QString Name;
    // The whole field, not one number out of it. A mobile is 11 plain digits. A landline takes its
    // domestic form: +86-755-26981234 loses the country code and gets back the leading zero of the
    // area code, giving 0755-26981234, and 0755-8661 2345 转 803 closes up to 0755-86612345转803.
    QString Phone;
    // The address as typed, wrong or outdated names included: 山西省西安市 stays so here, though
    // Province expects 陕西省. Words before the province, the name, the number and the post code are
    // cut out. What becomes of commas between the levels depends on the row: the list that begins
    // with 中国 keeps them, and the chat text gets blanks in their place.
    QString Address;
    // The six digits without head or brackets: 310012 at the end of a list, 邮编310000 and （710062）
    // each give the digits alone. Empty when the text has none, since it is not worked out from
    // the address.
    QString PostCode;
    // What no other field took, in text order, with the pieces joined by one blank: 亲，帮我寄到 before
    // the address and 谢谢 at the end give 亲，帮我寄到 谢谢. Heads of fields that were read are not left
    // over, while the 买家 and 寄件人 lines stay whole with their heads. Brackets around a note go and
    // the words in them stay.
    QString Remark;
    QString Province; // the parts of the address as the place model reads them
    // Names that are misspelt, renamed or merged come back in their present form: 杭洲市 gives 杭州市,
    // 襄樊市 gives 襄阳市, and 莱芜市 gives 济南市 with 莱芜区 as the district. For a county directly under a
    // province the county itself stands here, as 陵水黎族自治县 does, and District is empty.
    QString City;
    // The same rule holds here: 户县 becomes 鄠邑区, 崇文区 becomes 东城区, and the short 浦东 becomes 浦东新区. A
    // check must therefore not look for this text inside Address.
    QString District;
    QString Street;
    // The default lets a row stop after Street, and the rows of the Kept tables all do. A row that
    // needs a company adds it as the twelfth value.
    QString Company = QString();
};

// Names of every length and script, standing apart from the address.
inline const std::vector<TKeepCase>& KeptNames()
{
    // The names run from one character to six and one has a dot in the middle, so length alone
    // cannot mark a name. 高明 and 建华 are also districts of the very cities in their addresses, 佛山市
    // and 齐齐哈尔市; they must stay names and must not replace 禅城区 or 龙沙区. In the chat row the name
    // stands between the address and the number, after a run of commas that also separate the
    // levels.
    static const std::vector<TKeepCase> cases = {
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
        {"name after a chat",
            u"亲，帮我寄到浙江省，杭州市，西湖区，文一路100号，买买提·艾力，+86 138 1234 5678，谢谢"_qs,
            u"买买提·艾力"_qs, u"13812345678"_qs, u"浙江省 杭州市 西湖区 文一路100号"_qs, u""_qs,
            u"亲，帮我寄到 谢谢"_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"文一路100号"_qs},
        {"buyer and receiver both named",
            u"买家：小鱼儿\r\n收货人：张无忌\r\n电话：13611223344\r\n地址：浙江省嘉兴市南湖区中环南路1号"_qs,
            u"张无忌"_qs, u"13611223344"_qs, u"浙江省嘉兴市南湖区中环南路1号"_qs, u""_qs, u"买家：小鱼儿"_qs,
            u"浙江省"_qs, u"嘉兴市"_qs, u"南湖区"_qs, u"中环南路1号"_qs},
    };
    return cases;
}

// Mobiles glued to letters, with a country code, in groups, or among invisible characters.
inline const std::vector<TKeepCase>& KeptNumbers()
{
    // The first four rows append this text to their input and expect it back unchanged in Address,
    // so the two cannot drift apart. The parts in those rows are spelled out by hand and must be
    // edited with it. The string is made at each call but used only when the static table is first
    // filled.
    const QString address = u"浙江省杭州市西湖区文一路100号"_qs;
    // Latin letters right before the digits belong to the name and do not start the phone. A
    // leading 86- or +86 is dropped and groups are closed up. In the row with invisible characters
    // U+200B sits inside the name and the number and has to vanish, while U+00A0 stands where a
    // blank would and separates the fields. The last three rows are one receiver whose mobile is
    // written with dashes, with blanks and with +86; their expected values are the same, so a
    // difference between them points to the number handling.
    static const std::vector<TKeepCase> cases = {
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
    return cases;
}

// Places written with a wrong province, commas, old or short names, words before them.
inline const std::vector<TKeepCase>& KeptPlaces()
{
    // Address and parts are meant to differ in several rows: 新津县 stays in the address, 新津区 is the
    // district, and 五津镇 is left for the street. Other rows run words straight into the province:
    // 地址是重庆市 has to be cut before 重庆市, with 地址是 going to the remark. In the row with commas
    // between the levels 中国 remains in Address although no part names it.
    static const std::vector<TKeepCase> cases = {
        {"province that cannot hold the city", u"山西省西安市雁塔区小寨东路126号 马超 13912345678"_qs,
            u"马超"_qs, u"13912345678"_qs, u"山西省西安市雁塔区小寨东路126号"_qs, u""_qs, u""_qs,
            u"陕西省"_qs, u"西安市"_qs, u"雁塔区"_qs, u"小寨东路126号"_qs},
        {"misspelt city", u"浙江省杭洲市西湖区文一路100号 王五 13812345678"_qs, u"王五"_qs, u"13812345678"_qs,
            u"浙江省杭洲市西湖区文一路100号"_qs, u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"文一路100号"_qs},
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
    return cases;
}

// Labels, brackets, two people and numbers written apart: every field is
// the one a shop means, and what is no field's is left over.
inline const std::vector<TKeepCase>& KeptForms()
{
    // A head may stand in brackets, or its value may, and either way the brackets are gone from
    // the result. With two people in the text the receiver's head decides, even when the sender
    // comes first with a name, mobile and address of the same shape; the sender's words go whole
    // into the remark. Brackets after a name hold a note, but six digits in brackets after the
    // address or after 邮编 are the post code. 日喀则地区日喀则市 has one name on two levels: the city is
    // 日喀则市 and the district 桑珠孜区.
    static const std::vector<TKeepCase> cases = {
        {"a number head after the name",
            u"姓名：钱多多 联系电话：13911112222 地址：江苏省无锡市梁溪区中山路88号"_qs, u"钱多多"_qs,
            u"13911112222"_qs, u"江苏省无锡市梁溪区中山路88号"_qs, u""_qs, u""_qs, u"江苏省"_qs, u"无锡市"_qs,
            u"梁溪区"_qs, u"中山路88号"_qs},
        {"heads of two words on lines",
            u"客户姓名：钱多多\r\n联系电话：13911112222\r\n客户地址：江苏省无锡市梁溪区中山路88号"_qs,
            u"钱多多"_qs, u"13911112222"_qs, u"江苏省无锡市梁溪区中山路88号"_qs, u""_qs, u""_qs, u"江苏省"_qs,
            u"无锡市"_qs, u"梁溪区"_qs, u"中山路88号"_qs},
        {"receiver heads on one line",
            u"收货人姓名：邓超群 联系方式：18622223333 收货地址：天津市和平区南京路189号"_qs, u"邓超群"_qs,
            u"18622223333"_qs, u"天津市和平区南京路189号"_qs, u""_qs, u""_qs, u"天津市"_qs, u"天津"_qs,
            u"和平区"_qs, u"南京路189号"_qs},
        {"a note in brackets after the name",
            u"收件人：陈晨（放门卫室，不要打电话）\r\n手机：13700002222\r\n地址：湖北省武汉市武昌区中南路99号"_qs,
            u"陈晨"_qs, u"13700002222"_qs, u"湖北省武汉市武昌区中南路99号"_qs, u""_qs,
            u"放门卫室，不要打电话"_qs, u"湖北省"_qs, u"武汉市"_qs, u"武昌区"_qs, u"中南路99号"_qs},
        {"a short note in brackets",
            u"收件人：陈晨（放门卫室）\r\n手机：13700002222\r\n地址：湖北省武汉市武昌区中南路99号"_qs,
            u"陈晨"_qs, u"13700002222"_qs, u"湖北省武汉市武昌区中南路99号"_qs, u""_qs, u"放门卫室"_qs,
            u"湖北省"_qs, u"武汉市"_qs, u"武昌区"_qs, u"中南路99号"_qs},
        {"a title in brackets before the next head",
            u"收件人：陈晨（女士）手机：13700002222 地址：湖北省武汉市武昌区中南路99号"_qs, u"陈晨"_qs,
            u"13700002222"_qs, u"湖北省武汉市武昌区中南路99号"_qs, u""_qs, u"女士"_qs, u"湖北省"_qs,
            u"武汉市"_qs, u"武昌区"_qs, u"中南路99号"_qs},
        {"labels in square brackets",
            u"【收件人】周周 【电话】13700001111 【地址】浙江省绍兴市越城区解放北路1号"_qs, u"周周"_qs,
            u"13700001111"_qs, u"浙江省绍兴市越城区解放北路1号"_qs, u""_qs, u""_qs, u"浙江省"_qs,
            u"绍兴市"_qs, u"越城区"_qs, u"解放北路1号"_qs},
        {"values in square brackets",
            u"收件人【周周】电话【13700001111】地址【浙江省绍兴市越城区解放北路1号】"_qs, u"周周"_qs,
            u"13700001111"_qs, u"浙江省绍兴市越城区解放北路1号"_qs, u""_qs, u""_qs, u"浙江省"_qs,
            u"绍兴市"_qs, u"越城区"_qs, u"解放北路1号"_qs},
        {"sender first, then the receiver",
            u"寄件人：李雷 13500001111 广东省广州市天河区天河路1号\r\n收件人：韩梅 13600002222 湖南省长沙市芙蓉区五一大道2号"_qs,
            u"韩梅"_qs, u"13600002222"_qs, u"湖南省长沙市芙蓉区五一大道2号"_qs, u""_qs,
            u"寄件人：李雷 13500001111 广东省广州市天河区天河路1号"_qs, u"湖南省"_qs, u"长沙市"_qs,
            u"芙蓉区"_qs, u"五一大道2号"_qs},
        {"the sender's shop after the receiver",
            u"收件人：王小二 13700003333 四川省成都市锦江区春熙路3号 寄：星光数码专卖店 400-820-1234"_qs,
            u"王小二"_qs, u"13700003333"_qs, u"四川省成都市锦江区春熙路3号"_qs, u""_qs,
            u"寄：星光数码专卖店 400-820-1234"_qs, u"四川省"_qs, u"成都市"_qs, u"锦江区"_qs, u"春熙路3号"_qs},
        {"words before a short province", u"地址是广东深圳市南山区科技南路18号 林木 13544445555"_qs,
            u"林木"_qs, u"13544445555"_qs, u"广东深圳市南山区科技南路18号"_qs, u""_qs, u"地址是"_qs,
            u"广东"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技南路18号"_qs},
        {"words before 广西", u"地址是广西南宁市青秀区民族大道1号 韦华 13977112222"_qs, u"韦华"_qs,
            u"13977112222"_qs, u"广西南宁市青秀区民族大道1号"_qs, u""_qs, u"地址是"_qs, u"广西"_qs,
            u"南宁市"_qs, u"青秀区"_qs, u"民族大道1号"_qs},
        {"words before 内蒙古", u"我家在内蒙古呼和浩特市新城区新华大街1号 乌云 15049001234"_qs, u"乌云"_qs,
            u"15049001234"_qs, u"内蒙古呼和浩特市新城区新华大街1号"_qs, u""_qs, u"我家在"_qs, u"内蒙古"_qs,
            u"呼和浩特市"_qs, u"新城区"_qs, u"新华大街1号"_qs},
        {"post code in brackets", u"王强 13800005555 陕西省西安市雁塔区长安南路199号（710062）"_qs,
            u"王强"_qs, u"13800005555"_qs, u"陕西省西安市雁塔区长安南路199号"_qs, u"710062"_qs, u""_qs,
            u"陕西省"_qs, u"西安市"_qs, u"雁塔区"_qs, u"长安南路199号"_qs},
        {"post code head and brackets",
            u"王强，13800005555，陕西省西安市雁塔区长安南路199号，邮编(710062)"_qs, u"王强"_qs,
            u"13800005555"_qs, u"陕西省西安市雁塔区长安南路199号"_qs, u"710062"_qs, u""_qs, u"陕西省"_qs,
            u"西安市"_qs, u"雁塔区"_qs, u"长安南路199号"_qs},
        {"landline in groups with an extension",
            u"收件人：周敏 电话：0755-8661 2345 转 803 地址：广东省深圳市福田区深南大道6008号"_qs, u"周敏"_qs,
            u"0755-86612345转803"_qs, u"广东省深圳市福田区深南大道6008号"_qs, u""_qs, u""_qs, u"广东省"_qs,
            u"深圳市"_qs, u"福田区"_qs, u"深南大道6008号"_qs},
        {"landline in groups", u"赵磊 021-5080 1234 上海市浦东新区张江路88号"_qs, u"赵磊"_qs,
            u"021-50801234"_qs, u"上海市浦东新区张江路88号"_qs, u""_qs, u""_qs, u"上海市"_qs, u"上海"_qs,
            u"浦东新区"_qs, u"张江路88号"_qs},
        {"landline with the country code", u"钱进 +86-755-26981234 广东省深圳市南山区后海大道2388号"_qs,
            u"钱进"_qs, u"0755-26981234"_qs, u"广东省深圳市南山区后海大道2388号"_qs, u""_qs, u""_qs,
            u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"后海大道2388号"_qs},
        {"mobile split by invisible characters",
            u"王五 138\u200b0013\u00a08000 浙江省杭州市西湖区文一路100号"_qs, u"王五"_qs, u"13800138000"_qs,
            u"浙江省杭州市西湖区文一路100号"_qs, u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs,
            u"文一路100号"_qs},
        {"county made a district lately", u"陕西省宝鸡市凤翔县城关镇东大街1号 李娟 13991701234"_qs,
            u"李娟"_qs, u"13991701234"_qs, u"陕西省宝鸡市凤翔县城关镇东大街1号"_qs, u""_qs, u""_qs,
            u"陕西省"_qs, u"宝鸡市"_qs, u"凤翔区"_qs, u"城关镇东大街1号"_qs},
        {"autonomous county written short", u"海南陵水县英州镇清水湾1号 符强 13876001234"_qs, u"符强"_qs,
            u"13876001234"_qs, u"海南陵水县英州镇清水湾1号"_qs, u""_qs, u""_qs, u"海南"_qs,
            u"陵水黎族自治县"_qs, u""_qs, u"英州镇清水湾1号"_qs},
        {"new area without 新区", u"上海浦东周浦镇康沈路1号 顾明 13901234567"_qs, u"顾明"_qs,
            u"13901234567"_qs, u"上海浦东周浦镇康沈路1号"_qs, u""_qs, u""_qs, u"上海"_qs, u"上海"_qs,
            u"浦东新区"_qs, u"周浦镇康沈路1号"_qs},
        {"renamed city", u"湖北省襄樊市樊城区人民路1号 张三 13800138000"_qs, u"张三"_qs, u"13800138000"_qs,
            u"湖北省襄樊市樊城区人民路1号"_qs, u""_qs, u""_qs, u"湖北省"_qs, u"襄阳市"_qs, u"樊城区"_qs,
            u"人民路1号"_qs},
        {"district merged into a neighbour", u"北京市崇文区东花市大街1号 李四 13911112222"_qs, u"李四"_qs,
            u"13911112222"_qs, u"北京市崇文区东花市大街1号"_qs, u""_qs, u""_qs, u"北京市"_qs, u"北京"_qs,
            u"东城区"_qs, u"东花市大街1号"_qs},
        {"prefecture made a city", u"次仁，13908921234，西藏日喀则地区日喀则市上海中路1号"_qs, u"次仁"_qs,
            u"13908921234"_qs, u"西藏日喀则地区日喀则市上海中路1号"_qs, u""_qs, u""_qs, u"西藏"_qs,
            u"日喀则市"_qs, u"桑珠孜区"_qs, u"上海中路1号"_qs},
        {"abolished city", u"山东省莱芜市莱城区凤城东大街1号 王五 13806341234"_qs, u"王五"_qs,
            u"13806341234"_qs, u"山东省莱芜市莱城区凤城东大街1号"_qs, u""_qs, u""_qs, u"山东省"_qs,
            u"济南市"_qs, u"莱芜区"_qs, u"凤城东大街1号"_qs},
    };
    return cases;
}

// A name and a number after the address, the number run into the room's:
// the room stays whole in the address, the name and the number apart.
inline const std::vector<TKeepCase>& KeptRooms()
{
    // The shared start of the addresses. Text and Address append the same room to it and so stay
    // equal; Street is written out in full, 科技园路1号 plus the room, and has to be changed by hand
    // when this line changes.
    const QString road = u"广东省深圳市南山区科技园路1号"_qs;
    // Counting from the end of the digits gives the expected split: 50113800138000 has 14 digits,
    // the last 11 are the mobile 13800138000, and the first three, 501, are the room and stay in
    // the address. The order number sets a limit to that rule. Its 19 digits also end in 11 that
    // look like a mobile, yet it stays whole in the remark with its head 订单号, and the separate
    // mobile is the phone. 金辉大厦 right before the digits is a building, and the name follows the
    // number.
    static const std::vector<TKeepCase> cases = {
        {"name and number after the address", road + u" 张三 13800138000"_qs, u"张三"_qs, u"13800138000"_qs,
            road, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs, u"科技园路1号"_qs},
        {"number glued to the room", u"张三 "_qs + road + u"3栋501室13800138000"_qs, u"张三"_qs,
            u"13800138000"_qs, road + u"3栋501室"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs,
            u"南山区"_qs, u"科技园路1号3栋501室"_qs},
        {"number glued to the room, name after it", road + u"3栋501室13800138000 张三"_qs, u"张三"_qs,
            u"13800138000"_qs, road + u"3栋501室"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs,
            u"南山区"_qs, u"科技园路1号3栋501室"_qs},
        {"number run into the room's digits", u"张三 "_qs + road + u"3栋50113800138000"_qs, u"张三"_qs,
            u"13800138000"_qs, road + u"3栋501"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs,
            u"科技园路1号3栋501"_qs},
        {"number run into a unit's room", road + u"3栋2单元50213800138000 李四"_qs, u"李四"_qs,
            u"13800138000"_qs, road + u"3栋2单元502"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs,
            u"南山区"_qs, u"科技园路1号3栋2单元502"_qs},
        {"name glued after the room", road + u"3栋501室张三13800138000"_qs, u"张三"_qs, u"13800138000"_qs,
            road + u"3栋501室"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs,
            u"科技园路1号3栋501室"_qs},
        {"name glued after the room's digits", road + u"3栋501欧阳娜娜13800138000"_qs, u"欧阳娜娜"_qs,
            u"13800138000"_qs, road + u"3栋501"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs,
            u"科技园路1号3栋501"_qs},
        {"title glued after the room, landline", road + u"B座1201室王先生0755-26001234"_qs, u"王先生"_qs,
            u"0755-26001234"_qs, road + u"B座1201室"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs,
            u"南山区"_qs, u"科技园路1号B座1201室"_qs},
        {"a building's name before the number stays", road + u"金辉大厦13800138000 张三"_qs, u"张三"_qs,
            u"13800138000"_qs, road + u"金辉大厦"_qs, u""_qs, u""_qs, u"广东省"_qs, u"深圳市"_qs,
            u"南山区"_qs, u"科技园路1号金辉大厦"_qs},
        {"an order number is no room", u"订单号：2023120113812345678 张三 13800138000 "_qs + road, u"张三"_qs,
            u"13800138000"_qs, road, u""_qs, u"订单号：2023120113812345678"_qs, u"广东省"_qs, u"深圳市"_qs,
            u"南山区"_qs, u"科技园路1号"_qs},
    };
    return cases;
}

// The shapes shops and chats paste in a hurry, each field as a person
// reads it: a note after a name, pieces apart, a shop before the person,
// privacy numbers, places that are no names, what follows the house number,
// short municipalities and the four-line shop copy.
struct TShapeCase {
    // Not a key: PastedShapesMore uses labels such as note 2 and copy 2 twice, so show Text as
    // well when a row fails. The member order differs from TKeepCase, with the company right after
    // the name and no street. A row copied from one type to the other would still compile, because
    // all of it is strings, and would expect the wrong fields.
    const char* Kind;
    QString Text;
    // Blanks typed between the characters of a name are removed, so two or three single characters
    // apart become one name. A bracketed extension is not a note: [4321] stays on the name, and
    // the phone of that row ends in the same digits, while a note moves to Remark.
    QString Name;
    // A shop that stands in front of the person. 苏州茶舍 is a company although it begins with a city,
    // and must not be read as the start of the address.
    QString Company;
    // An extension stays on the mobile in the form the text used: -4321 keeps its dash, 转5678 its
    // character, and 17012345678 转 0812 loses just the blanks. The field is text, so the leading
    // zero of 0812 survives.
    QString Phone;
    // Carries the whole street, since this type has no separate member for it. Blanks between
    // building, floor and room stay as typed, so 中山路 18号 德基广场 1508 comes back with its blanks, and
    // codes such as T3 or 16F stay too.
    QString Address;
    QString PostCode;
    // The words of a bracketed note without the brackets, with the punctuation inside kept:
    // 下午送货，先打电话 stays one piece and is not cut at its comma. A digit in a note, as in 3点后送, does
    // not make it a number or an address.
    QString Remark;
    QString Province; // the parts the place model reads from the address
    // For a municipality this depends on the text. Left out, the city is supplied in short form,
    // 天津; written out, as in 天津市 天津市 南开区, it is expected as written, 天津市.
    QString City;
    QString District;
    // Given for the order line and the shop copies. The copies marked T5001 have ASCII colons, and
    // region and street are joined without a blank, 西湖区文三路100号; those marked T8001 have full-width
    // colons and a blank between the two, 西湖区 文三路100号. The default lets the other rows stop after
    // District.
    QString Engine = QString(); // checked when given
};

// The groups pull against each other, so a rule that helps one can break the next. Single
// characters between blanks make up a name, but 五组, 山水客栈 and 阳光花园, also short pieces between
// blanks, are places and the person comes after them. A shop before the person is a company, yet a
// hospital, school or market after the house number stays in the address. After a change for one
// shape, check the rows of the others too.
inline const std::vector<TShapeCase>& PastedShapes()
{
    // A worked case from the shop copies: the region ends in 双塔街道 and the detail line begins with
    // 双塔街道 again, and the expected address names the office once, 姑苏区 双塔街道人民路100号. Where the
    // detail line does not repeat the office, as with 西溪街道, the region's own stays and the detail
    // follows it after a blank.
    static const std::vector<TShapeCase> cases = {
        // A note in brackets right after a name without a head.
        {"note after a name", u"赵敏（下午送货，先打电话）18657112233 浙江省宁波市海曙区中山西路138号"_qs,
            u"赵敏"_qs, u""_qs, u"18657112233"_qs, u"浙江省宁波市海曙区中山西路138号"_qs, u""_qs,
            u"下午送货，先打电话"_qs, u"浙江省"_qs, u"宁波市"_qs, u"海曙区"_qs},
        {"short note after a name", u"赵敏（下午送货）18657112233 浙江省宁波市海曙区中山西路138号"_qs,
            u"赵敏"_qs, u""_qs, u"18657112233"_qs, u"浙江省宁波市海曙区中山西路138号"_qs, u""_qs,
            u"下午送货"_qs, u"浙江省"_qs, u"宁波市"_qs, u"海曙区"_qs},
        {"note in ASCII brackets", u"刘德华(工作日送) 13905711234 杭州市拱墅区莫干山路100号"_qs, u"刘德华"_qs,
            u""_qs, u"13905711234"_qs, u"杭州市拱墅区莫干山路100号"_qs, u""_qs, u"工作日送"_qs, u"浙江"_qs,
            u"杭州市"_qs, u"拱墅区"_qs},
        {"note with a time, lines", u"周洁（3点后送，放前台）\n15267001234\n江苏省无锡市滨湖区太湖大道1号"_qs,
            u"周洁"_qs, u""_qs, u"15267001234"_qs, u"江苏省无锡市滨湖区太湖大道1号"_qs, u""_qs,
            u"3点后送，放前台"_qs, u"江苏省"_qs, u"无锡市"_qs, u"滨湖区"_qs},
        // Pieces apart: the name typed with blanks, the building and the room after the street.
        {"pieces apart", u"王 芳  江苏省 南京市 鼓楼区 中山路 18号 德基广场 1508  15951234567"_qs, u"王芳"_qs,
            u""_qs, u"15951234567"_qs, u"江苏省 南京市 鼓楼区 中山路 18号 德基广场 1508"_qs, u""_qs, u""_qs,
            u"江苏省"_qs, u"南京市"_qs, u"鼓楼区"_qs},
        {"pieces apart, number first",
            u"李 强 13812340000 浙江省 杭州市 西湖区 文三路 259号 昌地火炬大厦 1号楼 708室"_qs, u"李强"_qs,
            u""_qs, u"13812340000"_qs, u"浙江省 杭州市 西湖区 文三路 259号 昌地火炬大厦 1号楼 708室"_qs,
            u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs},
        {"three characters apart", u"张 小 明 上海市 浦东新区 张江路 88号 科技大厦 B座 1203 13501112222"_qs,
            u"张小明"_qs, u""_qs, u"13501112222"_qs, u"上海市 浦东新区 张江路 88号 科技大厦 B座 1203"_qs,
            u""_qs, u""_qs, u"上海市"_qs, u"上海"_qs, u"浦东新区"_qs},
        // A shop before the person.
        {"shop before the person", u"苏州茶舍 赵敏 13962112233 江苏省苏州市姑苏区平江路88号"_qs, u"赵敏"_qs,
            u"苏州茶舍"_qs, u"13962112233"_qs, u"江苏省苏州市姑苏区平江路88号"_qs, u""_qs, u""_qs,
            u"江苏省"_qs, u"苏州市"_qs, u"姑苏区"_qs},
        {"store before the person", u"小米粒童装店 李娜 13588889999 浙江省杭州市上城区解放路100号"_qs,
            u"李娜"_qs, u"小米粒童装店"_qs, u"13588889999"_qs, u"浙江省杭州市上城区解放路100号"_qs, u""_qs,
            u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"上城区"_qs},
        {"trade before the person, landline",
            u"鼎盛五金 王建 0571-88001234 浙江省杭州市余杭区临平街道世纪大道1号"_qs, u"王建"_qs,
            u"鼎盛五金"_qs, u"0571-88001234"_qs, u"浙江省杭州市余杭区临平街道世纪大道1号"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"杭州市"_qs, u"余杭区"_qs},
        // Privacy numbers with their extensions.
        {"privacy number with a dash", u"张三[4321] 13812345678-4321 浙江省杭州市西湖区文一路100号"_qs,
            u"张三[4321]"_qs, u""_qs, u"13812345678-4321"_qs, u"浙江省杭州市西湖区文一路100号"_qs, u""_qs,
            u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs},
        {"privacy number with 转", u"李四 13912345678转5678 广东省深圳市南山区科技园南路8号"_qs, u"李四"_qs,
            u""_qs, u"13912345678转5678"_qs, u"广东省深圳市南山区科技园南路8号"_qs, u""_qs, u""_qs,
            u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs},
        {"privacy number in an order line",
            u"陈静，13800000002-1234，广东省深圳市南山区科苑路15号，518057"_qs, u"陈静"_qs, u""_qs,
            u"13800000002-1234"_qs, u"广东省深圳市南山区科苑路15号"_qs, u"518057"_qs, u""_qs, u"广东省"_qs,
            u"深圳市"_qs, u"南山区"_qs, u"T2001"_qs},
        {"name apart, 转 apart", u"王 五 17012345678 转 0812 北京市朝阳区建国路88号"_qs, u"王五"_qs, u""_qs,
            u"17012345678转0812"_qs, u"北京市朝阳区建国路88号"_qs, u""_qs, u""_qs, u"北京市"_qs, u"北京"_qs,
            u"朝阳区"_qs},
        // A village group, an estate, an inn: places, not names.
        {"village group", u"四川省成都市郫都区团结镇宝华村 五组 刘强 13551112222"_qs, u"刘强"_qs, u""_qs,
            u"13551112222"_qs, u"四川省成都市郫都区团结镇宝华村 五组"_qs, u""_qs, u""_qs, u"四川省"_qs,
            u"成都市"_qs, u"郫都区"_qs},
        {"inn in a village", u"浙江省湖州市安吉县天荒坪镇大溪村 山水客栈 陈梅 13757221234"_qs, u"陈梅"_qs,
            u""_qs, u"13757221234"_qs, u"浙江省湖州市安吉县天荒坪镇大溪村 山水客栈"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"湖州市"_qs, u"安吉县"_qs},
        {"estate apart", u"江苏省苏州市吴中区 阳光花园 12栋 302 孙倩 15850001234"_qs, u"孙倩"_qs, u""_qs,
            u"15850001234"_qs, u"江苏省苏州市吴中区 阳光花园 12栋 302"_qs, u""_qs, u""_qs, u"江苏省"_qs,
            u"苏州市"_qs, u"吴中区"_qs},
        // A school, a hospital, a market, a park after the house number.
        {"university after the number", u"湖南省长沙市岳麓区麓山南路932号 湖南师范大学 张扬 13873101234"_qs,
            u"张扬"_qs, u""_qs, u"13873101234"_qs, u"湖南省长沙市岳麓区麓山南路932号 湖南师范大学"_qs, u""_qs,
            u""_qs, u"湖南省"_qs, u"长沙市"_qs, u"岳麓区"_qs},
        {"hospital after the number",
            u"广东省广州市越秀区中山二路58号 中山大学附属第一医院 何丽 13926001234"_qs, u"何丽"_qs, u""_qs,
            u"13926001234"_qs, u"广东省广州市越秀区中山二路58号 中山大学附属第一医院"_qs, u""_qs, u""_qs,
            u"广东省"_qs, u"广州市"_qs, u"越秀区"_qs},
        {"market after the street office", u"浙江省金华市义乌市稠城街道 篁园市场 吴总 13967901234"_qs,
            u"吴总"_qs, u""_qs, u"13967901234"_qs, u"浙江省金华市义乌市稠城街道 篁园市场"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"金华市"_qs, u"义乌市"_qs},
        {"park after the number", u"江苏省苏州市吴中区星湖街328号 创意产业园 周工 13812781234"_qs, u"周工"_qs,
            u""_qs, u"13812781234"_qs, u"江苏省苏州市吴中区星湖街328号 创意产业园"_qs, u""_qs, u""_qs,
            u"江苏省"_qs, u"苏州市"_qs, u"吴中区"_qs},
        // Towers and rooms in English, a note of what it is beside.
        {"tower, floor and room",
            u"广东省深圳市南山区海德三道 航天科技广场 Tower 2 16F 1603 林先生 13823456789"_qs, u"林先生"_qs,
            u""_qs, u"13823456789"_qs, u"广东省深圳市南山区海德三道 航天科技广场 Tower 2 16F 1603"_qs, u""_qs,
            u""_qs, u"广东省"_qs, u"深圳市"_qs, u"南山区"_qs},
        {"tower code and room", u"上海市浦东新区陆家嘴环路1000号 T3 2708 王丽 13601234567"_qs, u"王丽"_qs,
            u""_qs, u"13601234567"_qs, u"上海市浦东新区陆家嘴环路1000号 T3 2708"_qs, u""_qs, u""_qs,
            u"上海市"_qs, u"上海"_qs, u"浦东新区"_qs},
        {"beside a school", u"河南省郑州市金水区经三路 省实验中学旁 赵峰 13703711234"_qs, u"赵峰"_qs, u""_qs,
            u"13703711234"_qs, u"河南省郑州市金水区经三路 省实验中学旁"_qs, u""_qs, u""_qs, u"河南省"_qs,
            u"郑州市"_qs, u"金水区"_qs},
        // A municipality and its district written short, apart (a level
        // followed by a blank is read as written, without a suffix).
        {"Shanghai short", u"上海 徐汇 漕溪北路88号 张三 13800138000"_qs, u"张三"_qs, u""_qs,
            u"13800138000"_qs, u"上海 徐汇 漕溪北路88号"_qs, u""_qs, u""_qs, u"上海"_qs, u"上海"_qs,
            u"徐汇"_qs},
        {"Beijing short", u"北京 朝阳 建国路88号 李四 13911112222"_qs, u"李四"_qs, u""_qs, u"13911112222"_qs,
            u"北京 朝阳 建国路88号"_qs, u""_qs, u""_qs, u"北京"_qs, u"北京"_qs, u"朝阳"_qs},
        {"Chongqing short", u"重庆 渝中 民权路28号 何涛 13983001234"_qs, u"何涛"_qs, u""_qs,
            u"13983001234"_qs, u"重庆 渝中 民权路28号"_qs, u""_qs, u""_qs, u"重庆"_qs, u"重庆"_qs,
            u"渝中"_qs},
        // The four-line shop copy.
        {"shop copy",
            u"收货人: 李明\n手机号码: 13812345678\n所在地区: 浙江省 杭州市 西湖区\n详细地址: 文三路100号"_qs,
            u"李明"_qs, u""_qs, u"13812345678"_qs, u"浙江省 杭州市 西湖区文三路100号"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"T5001"_qs},
        {"shop copy, full-width colons",
            u"收货人：李明\r\n手机号码：13812345678\r\n所在地区：浙江省 杭州市 西湖区\r\n详细地址：文三路100号"_qs,
            u"李明"_qs, u""_qs, u"13812345678"_qs, u"浙江省 杭州市 西湖区 文三路100号"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"T8001"_qs},
        {"shop copy, region ends in a street office",
            u"收货人：周梅\n手机号码：13905710000\n所在地区：浙江省 杭州市 西湖区 西溪街道\n详细地址：文三路100号"_qs,
            u"周梅"_qs, u""_qs, u"13905710000"_qs, u"浙江省 杭州市 西湖区 西溪街道 文三路100号"_qs, u""_qs,
            u""_qs, u"浙江省"_qs, u"杭州市"_qs, u"西湖区"_qs, u"T8001"_qs},
        {"shop copy, street office written twice",
            u"收货人: 周梅\n手机号码: 13905710000\n所在地区: 江苏省 苏州市 姑苏区 双塔街道\n详细地址: 双塔街道人民路100号"_qs,
            u"周梅"_qs, u""_qs, u"13905710000"_qs, u"江苏省 苏州市 姑苏区 双塔街道人民路100号"_qs, u""_qs,
            u""_qs, u"江苏省"_qs, u"苏州市"_qs, u"姑苏区"_qs, u"T5001"_qs},
    };
    return cases;
}

// More of the same shapes, other people and places (written apart from the
// table above and read first without changes to the road).
inline const std::vector<TShapeCase>& PastedShapesMore()
{
    // These rows keep the rules of the table before and add combinations. Three people are called
    // like districts, 南海, 江宁 and 海珠: the address already has its district, so the word is the name
    // and the parts do not change. A Latin name follows Tower 1 35F 3501 and has to be told from
    // those pieces. In 重庆 重庆市 江北区 the doubled level stays in the address as typed. 东莞市 is followed
    // directly by 南城街道, so District is empty there and the street office remains in the address.
    static const std::vector<TShapeCase> cases = {
        {"note 1", u"孙丽（周末不在家，放快递柜）13770001234 江苏省南京市秦淮区中华路50号"_qs, u"孙丽"_qs,
            u""_qs, u"13770001234"_qs, u"江苏省南京市秦淮区中华路50号"_qs, u""_qs, u"周末不在家，放快递柜"_qs,
            u"江苏省"_qs, u"南京市"_qs, u"秦淮区"_qs},
        {"note 2", u"马晓东(请勿敲门)，15088889999，浙江省温州市鹿城区人民路88号"_qs, u"马晓东"_qs, u""_qs,
            u"15088889999"_qs, u"浙江省温州市鹿城区人民路88号"_qs, u""_qs, u"请勿敲门"_qs, u"浙江省"_qs,
            u"温州市"_qs, u"鹿城区"_qs},
        {"note 3", u"黄蓉（晚上7点后送）\n18900001111\n广东省佛山市顺德区大良街道清晖路1号"_qs, u"黄蓉"_qs,
            u""_qs, u"18900001111"_qs, u"广东省佛山市顺德区大良街道清晖路1号"_qs, u""_qs, u"晚上7点后送"_qs,
            u"广东省"_qs, u"佛山市"_qs, u"顺德区"_qs},
        {"apart 1", u"陈 静 13600001111 广东省 广州市 天河区 天河路 385号 太古汇 二座 3301"_qs, u"陈静"_qs,
            u""_qs, u"13600001111"_qs, u"广东省 广州市 天河区 天河路 385号 太古汇 二座 3301"_qs, u""_qs,
            u""_qs, u"广东省"_qs, u"广州市"_qs, u"天河区"_qs},
        {"apart 2", u"刘 洋  四川省 成都市 锦江区 红星路三段 1号 国际金融中心 2号楼 1801  18628001234"_qs,
            u"刘洋"_qs, u""_qs, u"18628001234"_qs,
            u"四川省 成都市 锦江区 红星路三段 1号 国际金融中心 2号楼 1801"_qs, u""_qs, u""_qs, u"四川省"_qs,
            u"成都市"_qs, u"锦江区"_qs},
        {"apart 3", u"何 志 强 18012345678 福建省 厦门市 思明区 鹭江道 8号 国际银行大厦 12F"_qs, u"何志强"_qs,
            u""_qs, u"18012345678"_qs, u"福建省 厦门市 思明区 鹭江道 8号 国际银行大厦 12F"_qs, u""_qs, u""_qs,
            u"福建省"_qs, u"厦门市"_qs, u"思明区"_qs},
        {"shop 1", u"青禾花艺 林晓 13912341234 浙江省宁波市江北区人民路132号"_qs, u"林晓"_qs, u"青禾花艺"_qs,
            u"13912341234"_qs, u"浙江省宁波市江北区人民路132号"_qs, u""_qs, u""_qs, u"浙江省"_qs,
            u"宁波市"_qs, u"江北区"_qs},
        {"shop 2", u"老街烘焙坊 郑伟 15912345678 湖北省武汉市江岸区中山大道1000号"_qs, u"郑伟"_qs,
            u"老街烘焙坊"_qs, u"15912345678"_qs, u"湖北省武汉市江岸区中山大道1000号"_qs, u""_qs, u""_qs,
            u"湖北省"_qs, u"武汉市"_qs, u"江岸区"_qs},
        {"shop 3", u"宏达建材商行 吴刚 0731-84561234 湖南省长沙市雨花区劳动东路200号"_qs, u"吴刚"_qs,
            u"宏达建材商行"_qs, u"0731-84561234"_qs, u"湖南省长沙市雨花区劳动东路200号"_qs, u""_qs, u""_qs,
            u"湖南省"_qs, u"长沙市"_qs, u"雨花区"_qs},
        {"privacy 1", u"周杰[2468] 18612345678-2468 北京市海淀区中关村大街27号"_qs, u"周杰[2468]"_qs, u""_qs,
            u"18612345678-2468"_qs, u"北京市海淀区中关村大街27号"_qs, u""_qs, u""_qs, u"北京市"_qs,
            u"北京"_qs, u"海淀区"_qs},
        {"privacy 2", u"钱敏 19912345678转1357 山东省青岛市市南区香港中路10号"_qs, u"钱敏"_qs, u""_qs,
            u"19912345678转1357"_qs, u"山东省青岛市市南区香港中路10号"_qs, u""_qs, u""_qs, u"山东省"_qs,
            u"青岛市"_qs, u"市南区"_qs},
        {"privacy 3",
            u"收货人: 冯雪[0921]\n手机号码: 17512345678-0921\n所在地区: 天津市 天津市 南开区\n详细地址: 鞍山西道1号"_qs,
            u"冯雪[0921]"_qs, u""_qs, u"17512345678-0921"_qs, u"天津市 天津市 南开区鞍山西道1号"_qs, u""_qs,
            u""_qs, u"天津市"_qs, u"天津市"_qs, u"南开区"_qs, u"T5001"_qs},
        {"village 1", u"河南省周口市淮阳区城关镇李庄村 三组 李春花 13837001234"_qs, u"李春花"_qs, u""_qs,
            u"13837001234"_qs, u"河南省周口市淮阳区城关镇李庄村 三组"_qs, u""_qs, u""_qs, u"河南省"_qs,
            u"周口市"_qs, u"淮阳区"_qs},
        {"estate 1", u"浙江省杭州市滨江区 星耀城 2幢 1502 许可 13588881234"_qs, u"许可"_qs, u""_qs,
            u"13588881234"_qs, u"浙江省杭州市滨江区 星耀城 2幢 1502"_qs, u""_qs, u""_qs, u"浙江省"_qs,
            u"杭州市"_qs, u"滨江区"_qs},
        {"inn 1", u"云南省丽江市古城区七一街 花间民宿 唐果 15887001234"_qs, u"唐果"_qs, u""_qs,
            u"15887001234"_qs, u"云南省丽江市古城区七一街 花间民宿"_qs, u""_qs, u""_qs, u"云南省"_qs,
            u"丽江市"_qs, u"古城区"_qs},
        {"school 1", u"陕西省西安市碑林区友谊西路127号 西北工业大学 董方 13991001234"_qs, u"董方"_qs, u""_qs,
            u"13991001234"_qs, u"陕西省西安市碑林区友谊西路127号 西北工业大学"_qs, u""_qs, u""_qs,
            u"陕西省"_qs, u"西安市"_qs, u"碑林区"_qs},
        {"hospital 1", u"江苏省南京市鼓楼区中山路321号 鼓楼医院 门诊楼 朱琳 13851001234"_qs, u"朱琳"_qs,
            u""_qs, u"13851001234"_qs, u"江苏省南京市鼓楼区中山路321号 鼓楼医院 门诊楼"_qs, u""_qs, u""_qs,
            u"江苏省"_qs, u"南京市"_qs, u"鼓楼区"_qs},
        {"market 1", u"广东省广州市荔湾区人民南路88号 十三行服装批发市场 5楼 A12 罗姐 13711112222"_qs,
            u"罗姐"_qs, u""_qs, u"13711112222"_qs,
            u"广东省广州市荔湾区人民南路88号 十三行服装批发市场 5楼 A12"_qs, u""_qs, u""_qs, u"广东省"_qs,
            u"广州市"_qs, u"荔湾区"_qs},
        {"park 1", u"安徽省合肥市蜀山区望江西路800号 创新产业园 B4栋 高远 18955001234"_qs, u"高远"_qs, u""_qs,
            u"18955001234"_qs, u"安徽省合肥市蜀山区望江西路800号 创新产业园 B4栋"_qs, u""_qs, u""_qs,
            u"安徽省"_qs, u"合肥市"_qs, u"蜀山区"_qs},
        {"tower 1", u"上海市静安区南京西路1266号 恒隆广场 Tower 1 35F 3501 Amy 13816881234"_qs, u"Amy"_qs,
            u""_qs, u"13816881234"_qs, u"上海市静安区南京西路1266号 恒隆广场 Tower 1 35F 3501"_qs, u""_qs,
            u""_qs, u"上海市"_qs, u"上海"_qs, u"静安区"_qs},
        {"tower 2", u"北京市朝阳区建国门外大街1号 国贸 T2 1805 宋佳 13910101234"_qs, u"宋佳"_qs, u""_qs,
            u"13910101234"_qs, u"北京市朝阳区建国门外大街1号 国贸 T2 1805"_qs, u""_qs, u""_qs, u"北京市"_qs,
            u"北京"_qs, u"朝阳区"_qs},
        {"beside 1", u"山东省济南市历下区文化东路 山师附小对面 姜涛 15165001234"_qs, u"姜涛"_qs, u""_qs,
            u"15165001234"_qs, u"山东省济南市历下区文化东路 山师附小对面"_qs, u""_qs, u""_qs, u"山东省"_qs,
            u"济南市"_qs, u"历下区"_qs},
        // A person named like a district of another city, after a complete address.
        {"district-like name 1", u"江苏省南京市鼓楼区中山北路30号 南海 13611112222"_qs, u"南海"_qs, u""_qs,
            u"13611112222"_qs, u"江苏省南京市鼓楼区中山北路30号"_qs, u""_qs, u""_qs, u"江苏省"_qs,
            u"南京市"_qs, u"鼓楼区"_qs},
        {"district-like name 2", u"浙江省杭州市西湖区文三路90号，江宁，13900001111"_qs, u"江宁"_qs, u""_qs,
            u"13900001111"_qs, u"浙江省杭州市西湖区文三路90号"_qs, u""_qs, u""_qs, u"浙江省"_qs, u"杭州市"_qs,
            u"西湖区"_qs},
        {"district-like name 3", u"广州市天河区体育西路191号 海珠 13712345678"_qs, u"海珠"_qs, u""_qs,
            u"13712345678"_qs, u"广州市天河区体育西路191号"_qs, u""_qs, u""_qs, u"广东"_qs, u"广州市"_qs,
            u"天河区"_qs},
        {"municipality 1", u"天津 南开 鞍山西道100号 邵华 13920001234"_qs, u"邵华"_qs, u""_qs,
            u"13920001234"_qs, u"天津 南开 鞍山西道100号"_qs, u""_qs, u""_qs, u"天津"_qs, u"天津"_qs,
            u"南开"_qs},
        {"municipality 2", u"上海 闵行 七宝镇漕宝路3366号 潘丽 13764001234"_qs, u"潘丽"_qs, u""_qs,
            u"13764001234"_qs, u"上海 闵行 七宝镇漕宝路3366号"_qs, u""_qs, u""_qs, u"上海"_qs, u"上海"_qs,
            u"闵行"_qs},
        {"copy 1",
            u"收货人: 韩雪\n手机号码: 13645671234\n所在地区: 广东省 深圳市 福田区\n详细地址: 福华一路6号免税大厦1201"_qs,
            u"韩雪"_qs, u""_qs, u"13645671234"_qs, u"广东省 深圳市 福田区福华一路6号免税大厦1201"_qs, u""_qs,
            u""_qs, u"广东省"_qs, u"深圳市"_qs, u"福田区"_qs, u"T5001"_qs},
        {"copy 2",
            u"收货人：韩雪\n手机号码：13645671234\n所在地区：广东省 深圳市 福田区 华富街道\n详细地址：深南中路3024号"_qs,
            u"韩雪"_qs, u""_qs, u"13645671234"_qs, u"广东省 深圳市 福田区 华富街道 深南中路3024号"_qs, u""_qs,
            u""_qs, u"广东省"_qs, u"深圳市"_qs, u"福田区"_qs, u"T8001"_qs},
        {"copy 3",
            u"收货人: 韩雪\n手机号码: 13645671234\n所在地区: 广东省 深圳市 福田区 华富街道\n详细地址: 华富街道深南中路3024号"_qs,
            u"韩雪"_qs, u""_qs, u"13645671234"_qs, u"广东省 深圳市 福田区 华富街道深南中路3024号"_qs, u""_qs,
            u""_qs, u"广东省"_qs, u"深圳市"_qs, u"福田区"_qs, u"T5001"_qs},
        {"copy 4",
            u"收货人：曹阳\r\n手机号码：138 1234 5678\r\n所在地区：重庆 重庆市 江北区\r\n详细地址：观音桥步行街9号"_qs,
            u"曹阳"_qs, u""_qs, u"13812345678"_qs, u"重庆 重庆市 江北区 观音桥步行街9号"_qs, u""_qs, u""_qs,
            u"重庆"_qs, u"重庆市"_qs, u"江北区"_qs, u"T8001"_qs},
        {"note", u"田甜（到了打电话）15822223333 天津市河西区友谊路30号"_qs, u"田甜"_qs, u""_qs,
            u"15822223333"_qs, u"天津市河西区友谊路30号"_qs, u""_qs, u"到了打电话"_qs, u"天津市"_qs,
            u"天津"_qs, u"河西区"_qs},
        {"note 2", u"姚明(公司前台代收) 13500135000 上海市黄浦区南京东路100号"_qs, u"姚明"_qs, u""_qs,
            u"13500135000"_qs, u"上海市黄浦区南京东路100号"_qs, u""_qs, u"公司前台代收"_qs, u"上海市"_qs,
            u"上海"_qs, u"黄浦区"_qs},
        {"apart", u"杨 柳 18811112222 北京市 海淀区 知春路 63号 中国卫星大厦 7层"_qs, u"杨柳"_qs, u""_qs,
            u"18811112222"_qs, u"北京市 海淀区 知春路 63号 中国卫星大厦 7层"_qs, u""_qs, u""_qs, u"北京市"_qs,
            u"北京"_qs, u"海淀区"_qs},
        {"apart 2", u"谢 娜 湖南省 长沙市 开福区 湘江中路 36号 北辰三角洲 D3区 1201 13975112345"_qs,
            u"谢娜"_qs, u""_qs, u"13975112345"_qs,
            u"湖南省 长沙市 开福区 湘江中路 36号 北辰三角洲 D3区 1201"_qs, u""_qs, u""_qs, u"湖南省"_qs,
            u"长沙市"_qs, u"开福区"_qs},
        {"shop", u"晨光文具店 汪洋 13306661234 浙江省台州市椒江区市府大道1号"_qs, u"汪洋"_qs,
            u"晨光文具店"_qs, u"13306661234"_qs, u"浙江省台州市椒江区市府大道1号"_qs, u""_qs, u""_qs,
            u"浙江省"_qs, u"台州市"_qs, u"椒江区"_qs},
        // A company of fewer than four characters is dropped: the shop stays over.
        {"shop 2", u"福满堂 邹凯 18605711234 浙江省杭州市拱墅区湖墅南路88号"_qs, u"邹凯"_qs, u""_qs,
            u"18605711234"_qs, u"浙江省杭州市拱墅区湖墅南路88号"_qs, u""_qs, u"福满堂"_qs, u"浙江省"_qs,
            u"杭州市"_qs, u"拱墅区"_qs},
        {"privacy", u"蒋欣[7531] 18312345678-7531 广东省东莞市南城街道鸿福路100号"_qs, u"蒋欣[7531]"_qs,
            u""_qs, u"18312345678-7531"_qs, u"广东省东莞市南城街道鸿福路100号"_qs, u""_qs, u""_qs,
            u"广东省"_qs, u"东莞市"_qs, u""_qs},
        {"privacy 2", u"彭于，13012345678转8642，江西省南昌市东湖区八一大道1号"_qs, u"彭于"_qs, u""_qs,
            u"13012345678转8642"_qs, u"江西省南昌市东湖区八一大道1号"_qs, u""_qs, u""_qs, u"江西省"_qs,
            u"南昌市"_qs, u"东湖区"_qs},
        {"village", u"贵州省遵义市播州区鸭溪镇新华村 七组 王大山 13985201234"_qs, u"王大山"_qs, u""_qs,
            u"13985201234"_qs, u"贵州省遵义市播州区鸭溪镇新华村 七组"_qs, u""_qs, u""_qs, u"贵州省"_qs,
            u"遵义市"_qs, u"播州区"_qs},
        {"estate", u"江苏省常州市武进区 湖塘新城 18幢 602 裴蕾 13961101234"_qs, u"裴蕾"_qs, u""_qs,
            u"13961101234"_qs, u"江苏省常州市武进区 湖塘新城 18幢 602"_qs, u""_qs, u""_qs, u"江苏省"_qs,
            u"常州市"_qs, u"武进区"_qs},
        {"school", u"重庆市沙坪坝区沙正街174号 重庆大学 A区 学生宿舍3舍 邓超 15023001234"_qs, u"邓超"_qs,
            u""_qs, u"15023001234"_qs, u"重庆市沙坪坝区沙正街174号 重庆大学 A区 学生宿舍3舍"_qs, u""_qs,
            u""_qs, u"重庆市"_qs, u"重庆"_qs, u"沙坪坝区"_qs},
        {"tower", u"广东省广州市天河区珠江新城花城大道85号 高德置地广场 C座 2208 卢西 13802801234"_qs,
            u"卢西"_qs, u""_qs, u"13802801234"_qs,
            u"广东省广州市天河区珠江新城花城大道85号 高德置地广场 C座 2208"_qs, u""_qs, u""_qs, u"广东省"_qs,
            u"广州市"_qs, u"天河区"_qs},
        {"beside", u"辽宁省沈阳市和平区南京南街 中国医大二院旁 秦朗 13804001234"_qs, u"秦朗"_qs, u""_qs,
            u"13804001234"_qs, u"辽宁省沈阳市和平区南京南街 中国医大二院旁"_qs, u""_qs, u""_qs, u"辽宁省"_qs,
            u"沈阳市"_qs, u"和平区"_qs},
        {"municipality", u"北京 西城 金融大街7号 侯勇 13601011234"_qs, u"侯勇"_qs, u""_qs, u"13601011234"_qs,
            u"北京 西城 金融大街7号"_qs, u""_qs, u""_qs, u"北京"_qs, u"北京"_qs, u"西城"_qs},
        {"copy",
            u"收货人: 程橙\n手机号码: 15155551234\n所在地区: 安徽省 芜湖市 镜湖区\n详细地址: 中山路步行街12号"_qs,
            u"程橙"_qs, u""_qs, u"15155551234"_qs, u"安徽省 芜湖市 镜湖区中山路步行街12号"_qs, u""_qs, u""_qs,
            u"安徽省"_qs, u"芜湖市"_qs, u"镜湖区"_qs, u"T5001"_qs},
        {"copy 2",
            u"收货人：程橙\n手机号码：15155551234\n所在地区：安徽省 芜湖市 镜湖区 范罗山街道\n详细地址：范罗山街道中山路12号"_qs,
            u"程橙"_qs, u""_qs, u"15155551234"_qs, u"安徽省 芜湖市 镜湖区 范罗山街道中山路12号"_qs, u""_qs,
            u""_qs, u"安徽省"_qs, u"芜湖市"_qs, u"镜湖区"_qs, u"T8001"_qs},
    };
    return cases;
}

} // namespace pastetexts
