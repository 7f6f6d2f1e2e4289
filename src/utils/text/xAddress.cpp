#include "utils/text/xAddress.h"

#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"
#include "utils/text/xString.h"

#include <climits>

namespace xaddress_detail {

const char16_t* const ProvincePrefixes[] = {u"香港", u"澳门", u"台湾", u"内蒙古", u"广西", u"宁夏", u"新疆",
    u"西藏", u"北京", u"上海", u"天津", u"重庆", u"河北", u"山西", u"辽宁", u"吉林", u"黑龙江", u"江苏",
    u"浙江", u"安徽", u"福建", u"江西", u"山东", u"河南", u"湖北", u"湖南", u"广东", u"海南", u"四川",
    u"贵州", u"云南", u"陕西", u"甘肃", u"青海"};

const char16_t* const RoadWords[] = {u"区", u"镇", u"路", u"院", u"街", u"段", u"场", u"站", u"道", u"弄",
    u"幢", u"栋", u"座", u"排", u"门", u"房", u"室", u"楼", u"层", u"号"};

// Counted once per entry: "路" and "座" are listed twice on purpose and weigh double.
const char16_t* const AddressWords[] = {u"省", u"市", u"县", u"区", u"镇", u"乡", u"村", u"街道", u"苑",
    u"园", u"路", u"院", u"街", u"段", u"场", u"站", u"路", u"座", u"楼", u"道", u"弄", u"幢", u"栋", u"座",
    u"单元", u"排", u"门", u"层", u"室", u"号"};

const char16_t* const CompanyEndings[] = {u"公司", u"集团", u"厂", u"工作室", u"科技", u"电脑", u"工控",
    u"店", u"部", u"场", u"商行", u"器材", u"总汇", u"专卖", u"厅", u"网", u"局", u"所", u"城", u"球", u"站",
    u"园", u"小学", u"初中", u"高中", u"中学", u"大学", u"校", u"系", u"院"};

const char16_t* const CompanyMiddleWord = u"科技";

// The words above are all Han characters, which letter case leaves alone:
// they are compared exactly, in place, as the case-blind compare would
// compare them (no text made of each word at each call).
bool Contains(const QString& s, const char16_t* word)
{
    return s.contains(QStringView(word));
}

template <std::size_t N> bool ContainsAny(const QString& s, const char16_t* const (&words)[N])
{
    for (const char16_t* w : words) {
        if (Contains(s, w))
            return true;
    }
    return false;
}

bool AllDigits(QStringView s)
{
    for (const QChar c : s) {
        if (!TxString::IsNumber0_9(c))
            return false;
    }
    return true;
}

bool ReadsAsIntIn(const QString& s, qint64 low, qint64 high)
{
    int v = 0;
    return prim::TryStrToInt(s, v) && v >= low && v <= high;
}

// 11 digits, "-", then extLen digits.
bool IsMobileWithExtension(const QString& m, qsizetype extLen)
{
    return m.size() == 12 + extLen && AllDigits(QStringView(m).left(11)) && m.at(11) == u'-'
        && AllDigits(QStringView(m).right(extLen));
}

QString RemoveAll(QString s, std::initializer_list<const char16_t*> parts)
{
    for (const char16_t* p : parts)
        s.remove(QString::fromUtf16(p));
    return s;
}

} // namespace xaddress_detail

// ---------------------------------------------------------------- TxAddress

bool TxAddress::IsLikeAddress_ByProvince(const QString& S, bool ANeedIncludeRoad)
{
    if (S.isEmpty())
        return false;
    bool province = false;
    for (const char16_t* p : xaddress_detail::ProvincePrefixes) {
        if (S.startsWith(QStringView(p))) {
            province = true;
            break;
        }
    }
    return province && (!ANeedIncludeRoad || xaddress_detail::ContainsAny(S, xaddress_detail::RoadWords));
}

bool TxAddress::IsLikeAddress_BySpecialChar(const QString& S)
{
    int count = 0;
    for (const char16_t* w : xaddress_detail::AddressWords) {
        if (xaddress_detail::Contains(S, w))
            ++count;
    }
    return count > 3;
}

bool TxAddress::IsLikeCompanyName_ByEnd(const QString& S)
{
    const QString s = prim::Trim(S);
    if (s.size() < 4 || s.size() > 20)
        return false;
    for (const char16_t* e : xaddress_detail::CompanyEndings) {
        if (s.endsWith(QStringView(e)))
            return true;
    }
    return false;
}

bool TxAddress::IsLikeCompanyName_ByMiddle(const QString& S)
{
    const QString s = prim::Trim(S);
    return s.size() >= 6 && s.size() <= 30
        && xaddress_detail::Contains(s, xaddress_detail::CompanyMiddleWord);
}

bool TxAddress::IsLikePersonName(const QString& S)
{
    const QString s = prim::Trim(S);
    if (s.size() == 2 && s.startsWith(u'小'))
        return true;
    if (s.size() >= 2 && s.size() <= 4)
        return TxChineseSurname::IsStartWithSurname(s);
    if (s.size() >= 7 && s.size() <= 10 && IsEndWithBracket4Digits(s))
        return TxChineseSurname::IsStartWithSurname(s);
    return false;
}

bool TxAddress::IsLikePostCode(const QString& S)
{
    const QString s = prim::Trim(S);
    if (s == QLatin1String("000000"))
        return true;
    return s.size() == 6 && xaddress_detail::ReadsAsIntIn(s, 1, 999999);
}

bool TxAddress::IsLikeMobileNo(const QString& S)
{
    const QString m = TxString::Del86_ForMobileNo(prim::Trim(S));
    if (!xaddress_detail::ReadsAsIntIn(m.left(2), 13, 19))
        return false;
    if (m.size() == 11 && (xaddress_detail::AllDigits(m) || TxString::MatchRight(m, QStringLiteral("xxxx"))))
        return true;
    return xaddress_detail::IsMobileWithExtension(m, 4) || xaddress_detail::IsMobileWithExtension(m, 3);
}

bool TxAddress::IsLikePhoneNo(const QString& S)
{
    QString p = prim::Trim(TxString::Del86_ForPhoneNo(prim::Trim(S)));
    // A local number without area code.
    if (p.size() == 7 && xaddress_detail::ReadsAsIntIn(p, 1000001, INT_MAX))
        return true;
    if (p.size() == 8
        && (xaddress_detail::ReadsAsIntIn(p, 10000001, INT_MAX)
            || TxString::MatchRight(p, QStringLiteral("xxxx"))))
        return true;
    p = xaddress_detail::RemoveAll(p, {u" ", u"\u3000", u"－", u"-", u"/", u"\\"});
    if (!p.startsWith(u'0') || !xaddress_detail::AllDigits(p))
        return false;
    // Trunk 0, area code and local number.
    return p.size() >= 10 && p.size() <= 12;
}

bool TxAddress::IsLikeMobilePhoneNo(const QString& S)
{
    const QString s = prim::Trim(S);
    return IsLikeMobileNo(s) || IsLikePhoneNo(s);
}

bool TxAddress::IsLikeMobilePhoneNos(const QString& S)
{
    Q_UNUSED(S);
    return false;
}

QString TxAddress::CatPhoneMobileNo(const QString& AMain, const QString& ASub, const QString& AChar)
{
    const QString main = prim::Trim(AMain);
    const QString sub = prim::Trim(ASub);
    if (sub.isEmpty() || TxString::FindString(sub, main, false))
        return main;
    if (main.isEmpty())
        return sub;
    return main + AChar + sub;
}

QString TxAddress::CatPhoneMobileNos(const QString& AMain, const QString& ASub)
{
    Q_UNUSED(AMain);
    Q_UNUSED(ASub);
    return QString();
}

bool TxAddress::IsEndWithBracket4Digits(const QString& S)
{
    if (S.size() < 7)
        return false;
    const QStringView tail = QStringView(S).right(6);
    return tail.front() == u'[' && tail.back() == u']' && xaddress_detail::AllDigits(tail.mid(1, 4));
}

// ---------------------------------------------------------------- TxPhoneCode

QString TxPhoneCode::PhoneNumberToCode(const QString& APhoneNumber)
{
    QString s = xaddress_detail::RemoveAll(APhoneNumber, {u"－", u"-", u"/"});
    s.replace(u'+', QStringLiteral("00"));
    return s;
}

QString TxPhoneCode::PhoneCodeToNumber(const QString& APhoneCode)
{
    const QString& s = APhoneCode;
    const auto splitAfter = [&s](qsizetype n) { return s.left(n) + u'-' + s.mid(n); };
    if (s.startsWith(QLatin1String("00")))
        return s;
    if (s.startsWith(QLatin1String("010")))
        return splitAfter(3);
    if (s.startsWith(QLatin1String("01")))
        return s.mid(1);
    if (s.startsWith(QLatin1String("02")))
        return splitAfter(3);
    if (s.startsWith(u'0'))
        return splitAfter(4);
    return s;
}

QString TxPhoneCode::DeleteFirst0_MobileNo(const QString& APhoneCode)
{
    if (APhoneCode.startsWith(QLatin1String("01")) && !APhoneCode.startsWith(QLatin1String("010")))
        return APhoneCode.mid(1);
    return APhoneCode;
}

QString TxPhoneCode::PickedCodeToCode(const QString& APickedCode)
{
    return DeleteFirst0_MobileNo(APickedCode);
}

QString TxPhoneCode::PickedCodeToNumber(const QString& APickedCode)
{
    return PhoneCodeToNumber(PickedCodeToCode(APickedCode));
}

bool TxPhoneCode::NumbersToNumberList(const QString& ANumbers, TStrings& APhoneNumberList)
{
    QString s = ANumbers;
    // "、" too: the customer screens split the same phone texts at it.
    s.replace(u'，', u',').replace(u'；', u',').replace(u';', u',').replace(u'、', u',');
    TStringsHelper::SetTextStr_ByLineBreak(APhoneNumberList, s, QStringLiteral(","));
    return true;
}

QString TxPhoneCode::NumbersToCodes(const QString& ANumbers)
{
    TStringList pieces;
    NumbersToNumberList(ANumbers, pieces);
    QString r;
    for (int i = 0; i < pieces.Count(); ++i) {
        const QString piece = prim::Trim(pieces.Strings(i));
        if (!piece.isEmpty())
            r += u'[' + PhoneNumberToCode(piece) + u']';
    }
    return r;
}

bool TxPhoneCode::CodesToCodeList(const QString& ACodes, TStrings& APhoneCodeList)
{
    TxString::BetweenStringList(
        ACodes, APhoneCodeList, QStringLiteral("["), QStringLiteral("]"), false, false, false);
    return true;
}
