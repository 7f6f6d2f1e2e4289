#include "utils/text/xChineseSurname.h"

#include "utils/text/StringList.h"

#include <memory>

namespace xchinesesurname_detail {

// Lines 1 to 51: the Hundred Family Surnames, eight to a line. The rest:
// compound surnames and later additions, separated by single blanks.
// Kept exactly as the address parser has always matched them.
const char16_t* const SurnameLines[] = {
    u"赵钱孙李周吴郑王",
    u"冯陈楮卫蒋沈韩杨",
    u"朱秦尤许何吕施张",
    u"孔曹严华金魏陶姜",
    u"戚谢邹喻柏水窦章",
    u"云苏潘葛奚范彭郎",
    u"鲁韦昌马苗凤花方",
    u"俞任袁柳酆鲍史唐",
    u"费廉岑薛雷贺倪汤",
    u"滕殷罗毕郝邬安常",
    u"乐于时傅皮卞齐康",
    u"伍余元卜顾孟平黄",
    u"和穆萧尹姚邵湛汪",
    u"祁毛禹狄米贝明臧",
    u"计伏成戴谈宋茅庞",
    u"熊纪舒屈项祝董梁",
    u"杜阮蓝闽席季麻强",
    u"贾路娄危江童颜郭",
    u"梅盛林刁锺徐丘骆",
    u"高夏蔡田樊胡凌霍",
    u"虞万支柯昝管卢莫",
    u"经房裘缪干解应宗",
    u"丁宣贲邓郁单杭洪",
    u"包诸左石崔吉钮龚",
    u"程嵇邢滑裴陆荣翁",
    u"荀羊於惠甄麹家封",
    u"芮羿储靳汲邴糜松",
    u"井段富巫乌焦巴弓",
    u"牧隗山谷车侯宓蓬",
    u"全郗班仰秋仲伊宫",
    u"宁仇栾暴甘斜厉戎",
    u"祖武符刘景詹束龙",
    u"叶幸司韶郜黎蓟薄",
    u"印宿白怀蒲邰从鄂",
    u"索咸籍赖卓蔺屠蒙",
    u"池乔阴郁胥能苍双",
    u"闻莘党翟谭贡劳逄",
    u"姬申扶堵冉宰郦雍",
    u"郤璩桑桂濮牛寿通",
    u"边扈燕冀郏浦尚农",
    u"温别庄晏柴瞿阎充",
    u"慕连茹习宦艾鱼容",
    u"向古易慎戈廖庾终",
    u"暨居衡步都耿满弘",
    u"匡国文寇广禄阙东",
    u"欧殳沃利蔚越夔隆",
    u"师巩厍聂晁勾敖融",
    u"冷訾辛阚那简饶空",
    u"曾毋沙乜养鞠须丰",
    u"巢关蒯相查后荆红",
    u"游竺权逑盖益桓公",
    u"万俟 司马 上官 欧阳",
    u"夏侯 诸葛 闻人 东方",
    u"赫连 皇甫 尉迟 公羊",
    u"澹台 公冶 宗政 濮阳",
    u"淳于 单于 太叔 申屠",
    u"公孙 仲孙 轩辕 令狐",
    u"锺离 宇文 长孙 慕容",
    u"鲜于 闾丘 司徒 司空",
    u"丌官 司寇 仉 督 子车",
    u"颛孙 端木 巫马 公西",
    u"漆雕 乐正 壤驷 公良",
    u"拓拔 夹谷 宰父 谷梁",
    u"晋 楚 阎 法 汝 鄢 涂 钦",
    u"段干 百里 东郭 南门",
    u"呼延 归 海 羊舌 微生",
    u"岳 帅 缑 亢 况 后 有 琴",
    u"梁丘 左丘 东门 西门",
    u"商 牟 佘 佴 伯 赏 南宫",
    u"墨 哈 谯 笪 年 爱 阳 佟",
    u"闫 小 闪 侯 钟邱闵兰付肖",
};

std::unique_ptr<const TStringList> BuildSurnameList()
{
    auto list = std::make_unique<TStringList>();
    for (const char16_t* line : SurnameLines)
        list->Add(QString::fromUtf16(line));
    return list;
}

bool OccursInTable(const QString& s)
{
    if (s.isEmpty())
        return false;
    const TStringList& table = TxChineseSurname::GetSurnameList();
    for (int i = 0; i < table.Count(); ++i) {
        if (table.Strings(i).contains(s))
            return true;
    }
    return false;
}

} // namespace xchinesesurname_detail

const TStringList& TxChineseSurname::GetSurnameList()
{
    // A function-local static: built once even when the first calls race.
    static const std::unique_ptr<const TStringList> list = xchinesesurname_detail::BuildSurnameList();
    return *list;
}

bool TxChineseSurname::IsSurname1(const QString& S1)
{
    return xchinesesurname_detail::OccursInTable(S1);
}

bool TxChineseSurname::IsSurname2(const QString& S2)
{
    return xchinesesurname_detail::OccursInTable(S2);
}

bool TxChineseSurname::IsSurname3(const QString& S3)
{
    return xchinesesurname_detail::OccursInTable(S3);
}

bool TxChineseSurname::IsStartWithSurname(const QString& S)
{
    return IsSurname1(S.left(1)) || IsSurname2(S.left(2)) || IsSurname3(S.left(3));
}
