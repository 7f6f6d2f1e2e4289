#include "address/DetailedAddressBreaker.h"

#include "utils/system/xRes.h"
#include "utils/text/TextPrimitives.h"

namespace detailedaddressbreaker_detail {

const char16_t* const ProvinceNames[] = {u"香港", u"澳门", u"台湾", u"内蒙古", u"广西", u"宁夏", u"新疆",
    u"西藏", u"北京", u"上海", u"天津", u"重庆", u"河北", u"山西", u"辽宁", u"吉林", u"黑龙江", u"江苏",
    u"浙江", u"安徽", u"福建", u"江西", u"山东", u"河南", u"湖北", u"湖南", u"广东", u"海南", u"四川",
    u"贵州", u"云南", u"陕西", u"甘肃", u"青海"};

const char16_t* const ProvinceSuffixes[] = {u"特别行政区", u"行政区", u"壮族自治区", u"回族自治区",
    u"维吾尔自治区", u"维吾尔族自治区", u"自治区", u"省", u"市"};

const char16_t* const CityNamesAtStart[] = {u"呼和浩特", u"二连浩特", u"乌鲁木齐"};

const QStringList CityExceptions = {QStringLiteral("超市"), QStringLiteral("市场"), QStringLiteral("城市"),
    QStringLiteral("都市"), QStringLiteral("菜市")};
const QStringList CountyExceptions = {QStringLiteral("县城")};

// 0-based position of the first occurrence ignoring ASCII case; -1 when none.
qsizetype IndexOfNoCase(QStringView AText, QStringView AWord)
{
    if (AWord.isEmpty())
        return -1;
    const QChar first = prim::LowerAscii(AWord[0]);
    for (qsizetype i = 0; i + AWord.size() <= AText.size(); ++i) {
        if (prim::LowerAscii(AText[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < AWord.size() && prim::LowerAscii(AText[i + k]) == prim::LowerAscii(AWord[k]))
            ++k;
        if (k == AWord.size())
            return i;
    }
    return -1;
}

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

bool EndsWithNoCase(QStringView AText, QStringView ASuffix)
{
    if (ASuffix.isEmpty() || ASuffix.size() > AText.size())
        return false;
    return StartsWithNoCase(AText.right(ASuffix.size()), ASuffix);
}

QStringList TownExceptions()
{
    QStringList words = {QStringLiteral("开发区"), QStringLiteral("度假区"), QStringLiteral("小区"),
        QStringLiteral("新区"), QStringLiteral("园区"), QStringLiteral("校区"), QStringLiteral("家属区")};
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        words << QString(QChar(c)) + u'区';
    for (int n = 0; n <= 10; ++n)
        words << QString::number(n) + u'区';
    return words;
}

QStringList LoadCountryNames()
{
    QStringList names;
    const QString text = TxRes::ReadStringsFromRes(QStringLiteral("Country"), QStringLiteral("RES"));
    for (const QString& line : prim::SplitLines(text)) {
        const QString name = prim::Trim(line);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

} // namespace detailedaddressbreaker_detail

TDetailedAddressBreaker::TDetailedAddressBreaker(const QString& S)
    : FAddress(prim::Trim(S))
{
}

const QStringList& TDetailedAddressBreaker::CountryNames()
{
    static const QStringList names = detailedaddressbreaker_detail::LoadCountryNames();
    return names;
}

bool TDetailedAddressBreaker::DoBreak()
{
    Get_1_Country();
    Get_2_Province();
    Get_3_City();
    Get_4_Town();
    Get_5_Street();
    return true;
}

bool TDetailedAddressBreaker::CutAtWord_ByList(const QString& AText, const QString& AWord, QString& AHead,
    const QStringList& AExceptions, QString& ARest)
{
    using detailedaddressbreaker_detail::IndexOfNoCase;
    AHead.clear();
    ARest.clear();
    const qsizetype at = IndexOfNoCase(AText, AWord);
    if (at < 0)
        return false;
    const QStringView head = QStringView(AText).left(at + AWord.size());
    for (const QString& word : AExceptions) {
        if (IndexOfNoCase(head, word) >= 0)
            return false;
    }
    AHead = head.toString();
    ARest = AText.mid(head.size());
    return true;
}

bool TDetailedAddressBreaker::CutAtWord(
    const QString& AText, const QString& AWord, QString& AHead, const QString& AExceptions, QString& ARest)
{
    QStringList words;
    for (const QString& item : AExceptions.split(u',')) {
        const QString word = prim::Trim(item);
        if (!word.isEmpty())
            words << word;
    }
    return CutAtWord_ByList(AText, AWord, AHead, words, ARest);
}

void TDetailedAddressBreaker::Get_1_Country()
{
    FAddress = prim::Trim(FAddress);
    for (const QString& name : CountryNames()) {
        if (detailedaddressbreaker_detail::EndsWithNoCase(FAddress, name)) {
            Country = FAddress.right(name.size());
            FAddress.chop(name.size());
            return;
        }
    }
}

void TDetailedAddressBreaker::Get_2_Province()
{
    using namespace detailedaddressbreaker_detail;
    FAddress = prim::Trim(FAddress);
    for (const char16_t* name : ProvinceNames) {
        const QStringView n(name);
        if (!StartsWithNoCase(FAddress, n))
            continue;
        Province = n.toString();
        FAddress.remove(0, n.size());
        for (const char16_t* suffix : ProvinceSuffixes) {
            const QStringView s(suffix);
            if (StartsWithNoCase(FAddress, s)) {
                Province += s;
                FAddress.remove(0, s.size());
                break;
            }
        }
        return;
    }
}

void TDetailedAddressBreaker::Get_3_City()
{
    using namespace detailedaddressbreaker_detail;
    FAddress = prim::Trim(FAddress);
    QString head;
    QString rest;
    if (CutAtWord_ByList(FAddress, QStringLiteral("县"), head, CountyExceptions, rest)
        || CutAtWord_ByList(FAddress, QStringLiteral("增城市"), head, {}, rest)
        || CutAtWord_ByList(FAddress, QStringLiteral("成都市"), head, {}, rest)
        || CutAtWord_ByList(FAddress, QStringLiteral("盐城市"), head, {}, rest)) {
        City = head;
        FAddress = rest;
        return;
    }
    if (CutAtWord_ByList(FAddress, QStringLiteral("市"), head, CityExceptions, rest)) {
        City = head;
        FAddress = rest;
        // A county-level city after the prefecture (杭州市富阳市...).
        if (CutAtWord_ByList(FAddress, QStringLiteral("市"), head, CityExceptions, rest)
            && head.size() <= 12) {
            City += head;
            FAddress = rest;
        }
        return;
    }
    for (const char16_t* name : CityNamesAtStart) {
        const QStringView n(name);
        if (StartsWithNoCase(FAddress, n)) {
            City = FAddress.left(n.size());
            FAddress.remove(0, n.size());
            return;
        }
    }
}

void TDetailedAddressBreaker::Get_4_Town()
{
    FAddress = prim::Trim(FAddress);
    static const QStringList exceptions = detailedaddressbreaker_detail::TownExceptions();
    QString head;
    QString rest;
    if (CutAtWord_ByList(FAddress, QStringLiteral("区"), head, exceptions, rest) && head.size() <= 8) {
        Town = head;
        FAddress = rest;
        return;
    }
    if (CutAtWord_ByList(FAddress, QStringLiteral("镇"), head, {}, rest)
        || CutAtWord_ByList(FAddress, QStringLiteral("乡"), head, {}, rest)) {
        Town = head;
        FAddress = rest;
    }
}

void TDetailedAddressBreaker::Get_5_Street()
{
    Street = prim::Trim(FAddress);
}
