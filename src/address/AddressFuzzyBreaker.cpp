#include "address/AddressFuzzyBreaker.h"

#include "address/AddressLines.h"
#include "address/AddressNumbers.h"
#include "address/ChinaAddress.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xAddress.h"
#include "utils/text/xChineseSurname.h"
#include "utils/text/xString.h"

#include <QSet>

namespace addressfuzzybreaker_detail {

const QString kFullComma = QStringLiteral("，");

// Only texts of these lengths can pass the person-name test.
bool HasNameLength(const QString& s)
{
    return (s.size() >= 2 && s.size() <= 4) || (s.size() >= 7 && s.size() <= 10);
}

bool HasDigit(const QString& s)
{
    for (QChar c : s) {
        if (prim::IsAsciiDigit(c) || (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19))
            return true;
    }
    return false;
}

bool ContainsAnyOf(const QString& s, std::initializer_list<const char16_t*> words)
{
    for (const char16_t* w : words) {
        if (s.contains(QStringView(w)))
            return true;
    }
    return false;
}

// Heads written without a colon ("收货人王芳"); a piece that is only a head is none.
const char16_t* const kHeads[] = {u"收货人姓名", u"收件人姓名", u"收货人", u"收件人", u"联系人", u"姓名",
    u"手机号码", u"手机号", u"手机", u"联系方式", u"号码", u"固话", u"座机", u"所在地区", u"详细"};

// Words of a chat that are no name.
const char16_t* const kNoNames[]
    = {u"谢谢", u"你好", u"您好", u"麻烦", u"尽快", u"发货", u"到付", u"包邮", u"老板", u"快递", u"顺丰",
        u"备注", u"收到", u"谢啦", u"急用", u"在吗", u"亲", u"亲亲", u"好的", u"谢谢老板"};

// The country is no part of a domestic receiver.
bool IsCountryWord(const QString& s)
{
    return s == QStringLiteral("中国") || s == QStringLiteral("中华人民共和国")
        || prim::SameTextAscii(s, QStringLiteral("China"))
        || prim::SameTextAscii(s, QStringLiteral("P.R.China"));
}

// A place or a road ends the piece ("南山区", "路遥" does not).
bool EndsAsPlace(const QString& s)
{
    static const QString ends = QStringLiteral("省市区县镇乡村路街道巷弄号楼室栋幢座园院州盟旗");
    return !s.isEmpty() && ends.contains(s.back());
}

bool LooksLikeAddress(const QString& s)
{
    return ContainsAnyOf(s,
               {u"省", u"市", u"区", u"县", u"镇", u"乡", u"村", u"路", u"街", u"道", u"巷", u"弄", u"号",
                   u"楼", u"室", u"栋", u"幢", u"座", u"单元", u"层", u"苑", u"园", u"院", u"大厦", u"广场",
                   u"公寓", u"宿舍", u"旗", u"州", u"盟", u"门", u"前台", u"驿站", u"代收"})
        || TxAddress::IsLikeAddress_ByProvince(s, false);
}

// Village groups, estates, inns and shops end so ("五组", "阳光花园",
// "山水客栈"); a person's name hardly does. Characters that also end given
// names count only in longer pieces.
bool EndsAsEstate(const QString& s)
{
    if (s.size() < 2)
        return false;
    if (QStringView(u"组社队苑府邸湾墅舍馆栈店坊寨屯厦庄").contains(s.back()))
        return true;
    return s.size() >= 3
        && (QStringView(u"城庭居阁岛谷场宿").contains(s.back())
            || ContainsAnyOf(s, {u"小区", u"花园", u"公寓", u"新村", u"家园", u"山庄", u"酒店", u"宾馆"}));
}

bool IsNoName(const QString& s)
{
    for (const char16_t* w : kNoNames) {
        if (s == QStringView(w))
            return true;
    }
    return IsCountryWord(s);
}

// A bare district name standing apart is a person's as often ("高明", "建华").
bool MayBeName(const QString& s)
{
    return !s.isEmpty() && !HasDigit(s) && !EndsAsPlace(s) && !EndsAsEstate(s) && !IsNoName(s)
        && !ContainsAnyOf(s, {u"门", u"前台", u"驿站", u"代收", u"快递", u"楼下"})
        && !TxAddress::IsLikeAddress_BySpecialChar(s) && !TxAddress::IsLikeAddress_ByProvince(s, false)
        && !TChinaAddressMan::IsPlaceName(s, false);
}

bool IsHanOrNameDot(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == 0x00B7 || u == 0x2022
        || u == 0x30FB || u == 0xFF0E;
}

// "Tom Lee": Latin letters, up to four words.
bool IsLatinName(const QString& s)
{
    if (s.size() < 2 || s.size() > 30 || IsCountryWord(s))
        return false;
    int words = 1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        const bool letter = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
        if (i == 0 && !letter)
            return false;
        if (u == ' ')
            ++words;
        else if (!letter && u != '.' && u != '\'' && u != '-')
            return false;
    }
    return words <= 4;
}

// Digits with letters or dashes only, as rooms are numbered ("501", "3-2-501", "B1202").
bool IsRoomNumber(const QString& s)
{
    if (s.isEmpty() || s.size() > 10 || !HasDigit(s))
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '-'))
            return false;
    }
    return true;
}

// Where a name glued after a room begins ("3栋501室张三" before a number):
// two to four Chinese letters after "室", "房" or "户", or after the digits
// of a room, beginning with a surname and no word of a place; -1 when none.
qsizetype NameAfterRoomAt(const QString& s)
{
    for (qsizetype length = 2; length <= 4 && length < s.size(); ++length) {
        const qsizetype at = s.size() - length;
        const QChar before = s.at(at - 1);
        bool room = QStringView(u"室房户").contains(before);
        if (prim::IsAsciiDigit(before)) {
            qsizetype d = at - 1;
            while (d > 0 && prim::IsAsciiDigit(s.at(d - 1)))
                --d;
            room = d > 0 && QStringView(u"栋幢座楼层元室号-").contains(s.at(d - 1));
        }
        const QString tail = s.mid(at);
        if (room && TxChineseSurname::IsStartWithSurname(tail) && !LooksLikeAddress(tail)
            && TAddressFuzzyBreakerBase::IsStandAloneName(tail))
            return at;
    }
    return -1;
}

// "王明[5678]": a name with the privacy number's extension after it.
bool IsNameWithExtension(const QString& s)
{
    return s.size() >= 7 && s.size() <= 10 && TxAddress::IsEndWithBracket4Digits(s)
        && TxChineseSurname::IsStartWithSurname(s)
        && TAddressFuzzyBreakerBase::IsStandAloneName(s.chopped(6));
}

bool IsLatinWord(const QString& s, std::initializer_list<QLatin1String> AWords)
{
    for (const QLatin1String w : AWords) {
        if (prim::SameTextAscii(s, w))
            return true;
    }
    return false;
}

// What is written after the house number and still tells the courier
// where: a building, a school or a market, a floor or a room, a note of
// what it is beside ("德基广场", "实验中学", "Tower", "16F", "东门旁").
bool IsAddressTail(const QString& s)
{
    if (IsRoomNumber(s)
        || IsLatinWord(s,
            {QLatin1String("Tower"), QLatin1String("Block"), QLatin1String("Building"), QLatin1String("Bldg"),
                QLatin1String("Unit"), QLatin1String("Room"), QLatin1String("Rm"), QLatin1String("Flat"),
                QLatin1String("Floor"), QLatin1String("Level"), QLatin1String("Suite"),
                QLatin1String("No.")}))
        return true;
    if (s.isEmpty() || !IsHanOrNameDot(s.front()))
        return false;
    static const char16_t* const ends[]
        = {u"广场", u"大厦", u"中心", u"大楼", u"商城", u"商厦", u"市场", u"学校", u"小学", u"中学", u"大学",
            u"学院", u"幼儿园", u"医院", u"卫生院", u"诊所", u"园区", u"工业园", u"产业园", u"科技园",
            u"花园", u"小区", u"公寓", u"宿舍", u"酒店", u"宾馆", u"客栈", u"民宿", u"旁", u"边", u"附近",
            u"对面", u"隔壁", u"楼下", u"门口", u"北门", u"南门", u"东门", u"西门", u"正门", u"后门", u"大门",
            u"组", u"社", u"队", u"村", u"商位", u"摊位", u"档口", u"铺", u"层", u"楼"};
    for (const char16_t* e : ends) {
        if (s.endsWith(QStringView(e)))
            return true;
    }
    return LooksLikeAddress(s);
}

// The head a piece begins with goes; AHead tells which.
QString WithoutHead(const QString& s, QStringView& AHead)
{
    for (const char16_t* h : kHeads) {
        const QStringView head(h);
        if (s.startsWith(head)) {
            AHead = head;
            return prim::Trim(s.mid(head.size()));
        }
    }
    return s;
}

// Heads of the receiver's name: what follows them is the name before any other.
bool IsNameHead(QStringView AHead)
{
    const QStringView head = AHead.trimmed();
    for (const char16_t* h :
        {u"收货人姓名", u"收件人姓名", u"收货人", u"收件人", u"联系人", u"姓名", u"名字", u"收"}) {
        if (head == QStringView(h))
            return true;
    }
    return false;
}

// Nothing but places ("上海", "广东省佛山市"): the text breaks into levels with no street left.
bool IsPlacesOnly(const QString& s)
{
    if (TChinaAddressMan::IsPlaceName(s, false))
        return true;
    TChinaAddressMan man;
    man.DoBreak_ByChinaCityLibrary(s);
    return (!man.Province.isEmpty() || !man.City.isEmpty()) && prim::Trim(man.Street).isEmpty()
        && prim::Trim(man.Town).isEmpty() && man.Preamble.isEmpty();
}

} // namespace addressfuzzybreaker_detail

// Chinese characters only, with the dot of minority names ("买买提·艾力"),
// one to twelve of them: names of any length, when nothing else claims them.
bool TAddressFuzzyBreakerBase::IsStandAloneName(const QString& s)
{
    using namespace addressfuzzybreaker_detail;
    if (s.isEmpty() || s.size() > 12 || !IsHanOrNameDot(s.front()) || !IsHanOrNameDot(s.back())
        || !MayBeName(s))
        return false;
    // Words of a chat ("帮我寄到") hold these; names hardly do.
    if (ContainsAnyOf(
            s, {u"我", u"你", u"您", u"寄", u"帮", u"请", u"的", u"是", u"吗", u"呢", u"吧", u"啊"}))
        return false;
    const auto isDot = [](QChar c) { return QStringView(u"\u00B7\u2022\u30FB\uFF0E").contains(c); };
    if (isDot(s.front()) || isDot(s.back()))
        return false;
    for (QChar c : s) {
        if (!IsHanOrNameDot(c))
            return false;
    }
    return true;
}

bool TAddressFuzzyBreakerBase::BreakText(const QString& AText)
{
    QString text = AText;
    text.replace(QStringLiteral("\r\n"), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char('\r'), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char('\n'), addressfuzzybreaker_detail::kFullComma)
        .replace(QStringLiteral("。"), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char(','), addressfuzzybreaker_detail::kFullComma)
        .replace(QStringLiteral("："), QStringLiteral(":"))
        .replace(QStringLiteral("；"), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char(';'), addressfuzzybreaker_detail::kFullComma)
        .replace(QLatin1Char('\t'), QLatin1Char(' '))
        .replace(QChar(0x3000), QLatin1Char(' '));
    text.remove(QStringLiteral("邮编"));
    if (FDeleteReceiveAddressWord)
        text.remove(QStringLiteral("收货地址"));
    text.remove(QStringLiteral("地址"));
    // Number words go where they label a number; inside an address
    // ("到了打电话给我") they stay.
    TAddressTextProcedure::RemoveHeadWord(text, QStringLiteral("电话"));
    TAddressTextProcedure::RemoveHeadWord(text, QStringLiteral("传真"));

    SplitIntoLines(text);
    return DoBreakLines();
}

bool TAddressFuzzyBreakerBase::GetIsWholeInfo() const
{
    return !AddressRecord.DetailedAddress().isEmpty()
        && (!AddressRecord.PhoneMobileNo().isEmpty() || !AddressRecord.Name().isEmpty());
}

// Pieces between commas lose a head before a colon; numbers are taken out
// of them, and the rest is cut at blanks (a name in Latin letters stays whole).
void TAddressFuzzyBreakerBase::SplitIntoLines(const QString& AText)
{
    using namespace addressfuzzybreaker_detail;
    FLines.clear();
    FNumbers.clear();
    FNumberKeys.clear();
    FGroup = 0;
    for (const QString& raw : AText.split(kFullComma)) {
        ++FGroup;
        // A head's colon is taken at each blank-separated piece below: a head
        // in the middle of a line ("…园区 收件人：马云") keeps what stands before it.
        QString group = prim::Trim(raw);
        if (group.isEmpty())
            continue;
        if (HasDigit(group))
            group.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
        const std::vector<TFoundPhoneNumber> numbers = TAddressNumbers::Find(group);
        qsizetype from = 0;
        for (const TFoundPhoneNumber& n : numbers) {
            AddSegment(group.mid(from, n.Start - from), from > 0, true);
            from = n.Start + n.Length;
        }
        AddSegment(group.mid(from), from > 0, false);
        for (const TFoundPhoneNumber& n : numbers) {
            if (n.IsMobile)
                AddNumber(n.Number);
        }
        for (const TFoundPhoneNumber& n : numbers) {
            if (!n.IsMobile)
                AddNumber(n.Number);
        }
    }
}

void TAddressFuzzyBreakerBase::AddSegment(const QString& ASegment, bool ANumberBefore, bool ANumberAfter)
{
    using namespace addressfuzzybreaker_detail;
    const QString segment = prim::Trim(ASegment);
    if (segment.isEmpty())
        return;
    if (IsLatinName(segment)) {
        FLines.push_back({segment, ANumberBefore || ANumberAfter, true, false, false, FGroup});
        return;
    }
    QStringList parts = segment.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // "王 芳", "张 小 明": a name typed with blanks between its characters.
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        qsizetype j = i;
        QString joined;
        while (j < parts.size() && parts.at(j).size() == 1 && IsHanOrNameDot(parts.at(j).front())
            && joined.size() < 4)
            joined += parts.at(j++);
        if (j - i >= 2 && TxChineseSurname::IsStartWithSurname(joined) && MayBeName(joined)
            && !TChinaAddressMan::IsPlaceName(joined)) {
            parts[i] = joined;
            parts.remove(i + 1, j - i - 1);
        }
    }
    bool named = false; // a name head stood before, maybe alone ("收件人: 李雷")
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString piece = parts.at(i);
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            named = IsNameHead(QStringView(piece).left(colon));
            piece = prim::Trim(piece.mid(colon + 1));
        }
        QStringView head;
        piece = WithoutHead(piece, head);
        named = named || IsNameHead(head);
        if (piece.isEmpty() || IsCountryWord(piece))
            continue;
        const bool beside = (i == 0 && ANumberBefore && !ASegment.front().isSpace())
            || (i == parts.size() - 1 && ANumberAfter && !ASegment.back().isSpace());
        // "…501室张三13800138000": the room stays with the address.
        const qsizetype name
            = beside && i == parts.size() - 1 && HasDigit(piece) ? NameAfterRoomAt(piece) : -1;
        if (name > 0) {
            FLines.push_back({piece.left(name), false, false, false, named, FGroup});
            FLines.push_back({piece.mid(name), true, false, false, false, FGroup});
            named = false;
            continue;
        }
        // "… Kevin 136…": a Latin name beside the number among Chinese words.
        const bool latin = beside && parts.size() > 1 && IsLatinName(piece) && !IsAddressTail(piece);
        FLines.push_back({piece, beside, latin, false, named, FGroup, ANumberAfter && i == parts.size() - 1});
        named = false;
    }
}

void TAddressFuzzyBreakerBase::AddNumber(const QString& ANumber)
{
    const QString number = prim::Trim(ANumber);
    if (number.isEmpty())
        return;
    // A page of numbers holds thousands: a set keeps the pass linear.
    const QString key = prim::LowerAscii(number);
    if (FNumberKeys.contains(key))
        return;
    FNumberKeys.insert(key);
    FNumbers.append(number);
}

template <typename Test> QString TAddressFuzzyBreakerBase::TakeFirst(Test test)
{
    for (TPiece& piece : FLines) {
        if (!piece.Taken && test(piece)) {
            piece.Taken = true;
            return piece.Text;
        }
    }
    return QString();
}

int TAddressFuzzyBreakerBase::RemainingCount() const
{
    int n = 0;
    for (const TPiece& piece : FLines)
        n += piece.Taken ? 0 : 1;
    return n;
}

bool TAddressFuzzyBreakerBase::DoBreakLines()
{
    AddressRecord.Clear();
    AddressCandidate.clear();
    FNameIndex = -1;
    Pick_PostCode();
    Pick_PhoneMobileNos();
    Pick_Name();
    // What the address spans is no company, even when it ends like one
    // ("… 18号 德基广场 1508", "… 932号 湖南师范大学").
    FindAddressSpan();
    if (RemainingCount() != 1) {
        Pick_CompanyName();
        FindAddressSpan();
        if (AddressRecord.CompanyName().isEmpty())
            Pick_CompanyBeforeName(FNameIndex);
    }
    Pick_DetailedAddress();
    AddressCandidate = AddressRecord.DetailedAddress();

    // Clean-up of doubtful results.
    if (AddressRecord.DetailedAddress().size() < 9)
        AddressRecord.SetDetailedAddress(QString());
    if (AddressRecord.CompanyName().size() < 4)
        AddressRecord.SetCompanyName(QString());
    if (TxString::IsNumString(AddressRecord.DetailedAddress()))
        AddressRecord.SetDetailedAddress(QString());
    if (TxString::IsNumString(AddressRecord.CompanyName()))
        AddressRecord.SetCompanyName(QString());
    if (TxString::IsNumString(AddressCandidate))
        AddressCandidate.clear();
    return GetIsWholeInfo();
}

void TAddressFuzzyBreakerBase::Pick_PostCode()
{
    const QString code = TakeFirst([](const TPiece& piece) { return TxAddress::IsLikePostCode(piece.Text); });
    if (!code.isEmpty())
        AddressRecord.SetPostCode(code);
}

void TAddressFuzzyBreakerBase::Pick_PhoneMobileNos()
{
    // Whole pieces the scanner leaves: masked mobiles, local numbers without area code.
    for (TPiece& piece : FLines) {
        if (!piece.Taken && TxAddress::IsLikeMobileNo(piece.Text)) {
            piece.Taken = true;
            AddNumber(piece.Text);
        }
    }
    for (TPiece& piece : FLines) {
        if (!piece.Taken && TxAddress::IsLikePhoneNo(piece.Text)) {
            piece.Taken = true;
            AddNumber(piece.Text);
        }
    }
    AddPhoneMobileNo(FNumbers.join(QLatin1Char(',')));
}

void TAddressFuzzyBreakerBase::Pick_Name()
{
    using namespace addressfuzzybreaker_detail;
    TPiece* best = nullptr;
    // "上海 徐汇 …": a district's bare name right after its province or city is the place.
    const auto afterItsPlace = [this](const TPiece& piece) {
        const qsizetype i = &piece - FLines.data();
        if (i < 1 || FLines[i - 1].Group != piece.Group)
            return false;
        // Only a place written alone before it: after a whole address ("…路30号 南海 138…")
        // a district's name of another city is a person's.
        const QString& before = FLines[i - 1].Text;
        return (before.endsWith(u'市') || TxAddress::IsLikeAddress_ByProvince(before, false))
            && TChinaAddressMan::IsPlaceName(piece.Text, true) && IsPlacesOnly(before);
    };
    const auto nameOk = [&](const TPiece& piece) {
        return (MayBeName(piece.Text) || IsNameWithExtension(piece.Text)) && !afterItsPlace(piece);
    };
    // A name after its head ("收货人：张无忌").
    for (TPiece& piece : FLines) {
        if (!piece.Taken && piece.Named && nameOk(piece) && piece.Text.size() <= 10) {
            best = &piece;
            break;
        }
    }
    // A name written against a number: "王芳13800138000", "李13900001111".
    for (TPiece& piece : FLines) {
        if (!best && !piece.Taken && piece.BesideNumber && !afterItsPlace(piece)
            && (IsNameWithExtension(piece.Text)
                || (MayBeName(piece.Text)
                    && (piece.Latin
                        || (piece.Text.size() <= 4
                            && (TxChineseSurname::IsStartWithSurname(piece.Text)
                                || piece.Text.size() >= 2)))))) {
            best = &piece;
        }
    }
    if (!best) {
        for (TPiece& piece : FLines) {
            // Of two equal candidates the one before a number is the person's.
            if (!piece.Taken && HasNameLength(piece.Text) && TxAddress::IsLikePersonName(piece.Text)
                && nameOk(piece)
                && (!best || piece.Text.size() < best->Text.size()
                    || (piece.Text.size() == best->Text.size() && piece.BeforeNumber && !best->BeforeNumber)))
                best = &piece;
        }
    }
    if (!best) {
        for (TPiece& piece : FLines) {
            if (!piece.Taken && piece.Latin) {
                best = &piece;
                break;
            }
        }
    }
    if (!best) {
        for (TPiece& piece : FLines) {
            const qsizetype n = piece.Text.size();
            if (!piece.Taken && (n == 2 || n == 3) && MayBeName(piece.Text) && !afterItsPlace(piece)) {
                best = &piece;
                break;
            }
        }
    }
    if (!best) {
        for (TPiece& piece : FLines) {
            if (!piece.Taken && IsStandAloneName(piece.Text) && !afterItsPlace(piece)) {
                best = &piece;
                break;
            }
        }
    }
    if (!best)
        return;
    best->Taken = true;
    FNameIndex = best - FLines.data();
    // "王五收": the name of whom the parcel is for.
    QString name = best->Text;
    if (!best->Latin && name.size() >= 3 && name.endsWith(u'收'))
        name.chop(1);
    AddressRecord.SetName(name);
}

void TAddressFuzzyBreakerBase::Pick_CompanyName()
{
    using addressfuzzybreaker_detail::ContainsAnyOf;
    // A piece of the address that ends like a company ("东部软件园") stays in it.
    const auto notAddress = [](const QString& s) {
        return !ContainsAnyOf(s,
            {u"号", u"室", u"路", u"街", u"巷", u"弄", u"栋", u"幢", u"单元", u"楼", u"座", u"层", u"省",
                u"区", u"县"});
    };
    // A piece that goes on with the address in its line ("… 18号 德基广场")
    // belongs to it; a company on its own line before the address does not.
    const auto outsideAddress = [this](const TPiece& piece) {
        const qsizetype i = &piece - FLines.data();
        return FSpanFirst < 0 || i <= FSpanFirst || i > FSpanLast || FLines[i - 1].Group != piece.Group;
    };
    QString company = TakeFirst([&](const TPiece& piece) {
        return TxAddress::IsLikeCompanyName_ByEnd(piece.Text) && notAddress(piece.Text)
            && outsideAddress(piece);
    });
    if (company.isEmpty())
        company = TakeFirst([&](const TPiece& piece) {
            return TxAddress::IsLikeCompanyName_ByMiddle(piece.Text) && notAddress(piece.Text)
                && outsideAddress(piece);
        });
    if (!company.isEmpty())
        AddressRecord.SetCompanyName(company);
}

// The pieces from the first to the last that looks like an address, with
// what stands between, and what follows the last in its line and still
// tells where (a building, a room, "东门旁").
bool TAddressFuzzyBreakerBase::LooksLikeAddressAt(qsizetype AIndex)
{
    TPiece& piece = FLines[size_t(AIndex)];
    if (piece.LooksLikeAddress < 0)
        piece.LooksLikeAddress = addressfuzzybreaker_detail::LooksLikeAddress(piece.Text) ? 1 : 0;
    return piece.LooksLikeAddress == 1;
}

void TAddressFuzzyBreakerBase::FindAddressSpan()
{
    using namespace addressfuzzybreaker_detail;
    FSpanFirst = -1;
    FSpanLast = -1;
    for (qsizetype i = 0; i < qsizetype(FLines.size()); ++i) {
        if (!FLines[i].Taken && LooksLikeAddressAt(i)) {
            if (FSpanFirst < 0)
                FSpanFirst = i;
            FSpanLast = i;
        }
    }
    if (FSpanFirst < 0)
        return;
    // The person stands between two parts: the address is the weightier
    // one ("苏州茶舍 赵敏 139… 江苏省…" holds a shop before the person).
    if (FNameIndex > FSpanFirst && FNameIndex < FSpanLast) {
        qsizetype before = 0;
        qsizetype after = 0;
        for (qsizetype i = FSpanFirst; i <= FSpanLast; ++i) {
            if (!FLines[i].Taken && LooksLikeAddressAt(i))
                (i < FNameIndex ? before : after) += FLines[i].Text.size();
        }
        qsizetype& end = after >= before ? FSpanFirst : FSpanLast;
        end = after >= before ? FNameIndex + 1 : FNameIndex - 1;
        while (FSpanFirst <= FSpanLast && (FLines[FSpanFirst].Taken || !LooksLikeAddressAt(FSpanFirst)))
            ++FSpanFirst;
        while (FSpanLast >= FSpanFirst && (FLines[FSpanLast].Taken || !LooksLikeAddressAt(FSpanLast)))
            --FSpanLast;
        if (FSpanFirst > FSpanLast) {
            FSpanFirst = FSpanLast = -1;
            return;
        }
    }
    // A short word before a room in the same line goes with it ("… 1号 国贸 T2 1805").
    const auto continues = [this](qsizetype i) {
        return i < qsizetype(FLines.size()) && !FLines[i].Taken && FLines[i].Group == FLines[FSpanLast].Group;
    };
    for (;;) {
        if (continues(FSpanLast + 1) && IsAddressTail(FLines[FSpanLast + 1].Text)) {
            ++FSpanLast;
            continue;
        }
        if (continues(FSpanLast + 1) && continues(FSpanLast + 2) && FLines[FSpanLast + 1].Text.size() <= 6
            && IsRoomNumber(FLines[FSpanLast + 2].Text)) {
            FSpanLast += 2;
            continue;
        }
        break;
    }
}

// A shop's name just before the person's in the same text: words, not an
// address, no chat ("苏州茶舍 赵敏 13962112233 江苏省…").
void TAddressFuzzyBreakerBase::Pick_CompanyBeforeName(qsizetype ANameIndex)
{
    using namespace addressfuzzybreaker_detail;
    if (ANameIndex < 1)
        return;
    const qsizetype i = ANameIndex - 1;
    TPiece& piece = FLines[i];
    const QString& s = piece.Text;
    if (piece.Taken || piece.Named || (FSpanFirst >= 0 && i >= FSpanFirst && i <= FSpanLast) || s.size() < 4
        || s.size() > 20 || !(IsHanOrNameDot(s.front()) || s.front().isLetter()) || IsRoomNumber(s)
        || HasDigit(s) || EndsAsPlace(s) || TxAddress::IsLikeAddress_ByProvince(s, false) || IsNoName(s)
        || ContainsAnyOf(s,
            {u"我", u"你", u"您", u"寄", u"帮", u"请", u"的", u"是", u"吗", u"呢", u"吧", u"啊", u"谢", u"亲",
                u"麻烦", u"订单", u"买家"}))
        return;
    // "欧阳明华 李四": a second person's name is no shop; a shop's name ends
    // as one, whatever place word it holds ("老街烘焙坊").
    const bool shopEnding = TxAddress::IsLikeCompanyName_ByEnd(s) || EndsAsEstate(s)
        || QStringView(u"行堂斋铺记坊屋阁吧汇社").contains(s.back())
        || ContainsAnyOf(s,
            {u"五金", u"百货", u"超市", u"商贸", u"贸易", u"电器", u"数码", u"建材", u"文具", u"花艺",
                u"烘焙", u"水果", u"生鲜", u"服饰", u"服装", u"茶叶", u"药房"});
    if (!shopEnding
        && (TxAddress::IsLikePersonName(s)
            || ContainsAnyOf(s,
                {u"省", u"市", u"区", u"县", u"镇", u"乡", u"村", u"路", u"街", u"巷", u"弄", u"号", u"室",
                    u"栋", u"幢", u"单元"})))
        return;
    piece.Taken = true;
    AddressRecord.SetCompanyName(s);
}

// One piece left is the address as it is; otherwise the span. A piece the
// next one begins with is written twice ("娄葑街道" before "娄葑街道星湖街328号"):
// the address holds it once.
void TAddressFuzzyBreakerBase::Pick_DetailedAddress()
{
    if (RemainingCount() == 1) {
        for (const TPiece& piece : FLines) {
            if (!piece.Taken)
                AddressRecord.SetDetailedAddress(piece.Text);
        }
        return;
    }
    if (FSpanFirst < 0)
        return;
    QString address;
    for (qsizetype i = FSpanFirst; i <= FSpanLast; ++i) {
        TPiece& piece = FLines[i];
        if (piece.Taken)
            continue;
        piece.Taken = true;
        qsizetype next = i + 1;
        while (next <= FSpanLast && FLines[next].Taken)
            ++next;
        // "重庆 重庆市" is the level written twice: a suffix alone makes no repeat.
        if (next <= FSpanLast && piece.Text.size() >= 2 && FLines[next].Text.size() >= piece.Text.size() + 2
            && FLines[next].Text.startsWith(piece.Text))
            continue;
        if (!address.isEmpty())
            address += QLatin1Char(' ');
        address += piece.Text;
    }
    AddressRecord.SetDetailedAddress(address);
}

void TAddressFuzzyBreakerBase::AddPhoneMobileNo(const QString& t)
{
    QString numbers = AddressRecord.PhoneMobileNo();
    if (!t.isEmpty())
        numbers = numbers.isEmpty() ? t : numbers + QLatin1Char(',') + t;
    numbers.replace(addressfuzzybreaker_detail::kFullComma, QStringLiteral(","));
    AddressRecord.SetPhoneMobileNo(TxString::DeleteRepeatStringByDelimit(numbers, QStringLiteral(",")));
}
