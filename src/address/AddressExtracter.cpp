#include "address/AddressExtracter.h"

#include "address/AddressFuzzyBreaker.h"
#include "address/AddressLines.h"
#include "address/AddressNumbers.h"
#include "address/ChinaAddress.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xAddress.h"
#include "utils/text/xString.h"

#include <QHash>
#include <QTextBoundaryFinder>

#include <utility>

namespace addressextracter_detail {

bool IsOneLine(const QString& s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'));
}

TAddressRecord MakeRecord(const QString& name, const QString& company, const QString& numbers,
    const QString& address, const QString& postCode)
{
    TAddressRecord r;
    r.SetName(name);
    r.SetCompanyName(company);
    r.SetPhoneMobileNo(numbers);
    r.SetDetailedAddress(address);
    r.SetPostCode(postCode);
    return r;
}

// "姓名：韩梅梅；电话：…": the separator before the next head is no part of the value.
QString WithoutTrailingSeparator(QString AValue)
{
    AValue = prim::Trim(AValue);
    while (!AValue.isEmpty() && QStringView(u"；;，,、").contains(AValue.back()))
        AValue = prim::Trim(AValue.chopped(1));
    return AValue;
}

// A first item that is a country or a place is no receiver's name.
bool IsNameOfPlace(const QString& s)
{
    return s == QStringLiteral("中国") || TxAddress::IsLikeAddress_ByProvince(s, false)
        || TChinaAddressMan::IsPlaceName(s, false);
}

// The numbers of a value, mobiles in one form; the value as written when
// it holds none the reader knows (nothing typed is lost).
QString NumbersOrText(const QString& AValue)
{
    const QString numbers = TAddressNumbers::NumbersOf(AValue);
    return numbers.isEmpty() ? prim::Trim(AValue) : numbers;
}

// "所在地区" or "所在地区:" or "所在地区：", blanks around the colon allowed; the value after it.
bool ValueAfterHead(const QString& ALine, const QString& AHead, QString& AValue)
{
    if (!ALine.startsWith(AHead))
        return false;
    QString rest = prim::Trim(ALine.mid(AHead.size()));
    if (rest.startsWith(QLatin1Char(':')) || rest.startsWith(QChar(0xFF1A)))
        rest = prim::Trim(rest.mid(1));
    else if (ALine.size() > AHead.size() && ALine.at(AHead.size()) != QLatin1Char(' '))
        return false;
    AValue = rest;
    return true;
}

// Heads that name what follows them; they label the text and are no part of it.
const QStringView kHeadWords[] = {u"收货人姓名", u"收件人姓名", u"客户姓名", u"联系人姓名", u"收货人",
    u"收件人", u"联系人", u"姓名", u"名字", u"手机号码", u"电话号码", u"联系电话", u"联系手机", u"联系方式",
    u"客户电话", u"手机号", u"手机", u"电话", u"号码", u"固话", u"座机", u"传真", u"收货地址", u"收件地址",
    u"客户地址", u"联系地址", u"详细地址", u"所在地区", u"地址", u"邮政编码", u"邮编", u"公司名称",
    u"单位名称", u"公司", u"单位"};

// Separators between the items of a text: no part of any field.
bool IsSeparator(QChar c)
{
    const char16_t u = c.unicode();
    if (u <= 0x20)
        return true;
    if (u < 0x80)
        return QStringView(u",;:.!?/\\|()[]<>\"'-~+*#").contains(c);
    return QStringView(u"，、；：。！？（）【】《》“”‘’—–～").contains(c);
}

// The head a comma item begins with, with its colon; "" when none.
qsizetype HeadLength(QStringView AItem)
{
    // Every head begins with one of these.
    if (AItem.isEmpty() || !QStringView(u"收联客姓名手电号固座传详所地邮公单").contains(AItem.front()))
        return 0;
    for (const QStringView head : kHeadWords) {
        if (AItem.startsWith(head)) {
            qsizetype n = head.size();
            while (n < AItem.size() && (AItem.at(n) == u':' || AItem.at(n) == u'：' || AItem.at(n) == u' '))
                ++n;
            return n;
        }
    }
    return 0;
}

// Heads of several words are one label ("联系电话" labels a number, not a
// name followed by "联系"): the head readers see them in their plain form.
QString WithPlainHeads(QString AText)
{
    static const std::pair<QStringView, QStringView> heads[] = {{u"收货人姓名", u"姓名"},
        {u"收件人姓名", u"姓名"}, {u"联系人姓名", u"姓名"}, {u"客户姓名", u"姓名"}, {u"联系电话", u"电话"},
        {u"联系手机", u"电话"}, {u"联系方式", u"电话"}, {u"客户电话", u"电话"}, {u"客户地址", u"地址"},
        {u"收货地址", u"地址"}, {u"收件地址", u"地址"}, {u"联系地址", u"地址"}};
    for (const auto& [written, plain] : heads) {
        if (AText.contains(written))
            AText.replace(written.toString(), plain.toString());
    }
    return AText;
}

// A number value as a shop types it ("0755-8661 2345 转 803" is
// "0755-86612345转803"); other values as written.
QString PlainNumbers(const QString& AValue)
{
    const QString value = WithoutTrailingSeparator(AValue);
    const std::vector<TFoundPhoneNumber> numbers = TAddressNumbers::Find(value);
    if (numbers.empty())
        return value;
    QStringList plain;
    for (const TFoundPhoneNumber& n : numbers)
        plain << n.Number;
    return plain.join(u',');
}

// Comma items that are a number or a post code after a head, or a number
// in groups or with a country code ("191-0004-7514", "+86 191..."), are
// written as the readers know them; the other items stay as they are.
QString WithPlainItems(const QString& AText)
{
    // The one-line readers refuse anything else: no need to look further.
    if (!IsOneLine(prim::Trim(AText)))
        return AText;
    QStringList items = QString(AText).replace(u',', u'，').split(u'，');
    for (QString& item : items) {
        const QString trimmed = prim::Trim(item);
        const QString value = prim::Trim(trimmed.mid(HeadLength(trimmed)));
        if (TxAddress::IsLikePostCode(value)) {
            item = value;
            continue;
        }
        const std::vector<TFoundPhoneNumber> numbers = TAddressNumbers::Find(value);
        if (numbers.size() == 1 && numbers.front().Start == 0 && numbers.front().Length == value.size())
            item = numbers.front().Number;
    }
    return items.join(u'，');
}

// Words before the address ("地址是", "我家的是") are no part of it: short,
// without digits and without any word of a street.
QString WithoutPreamble(const QString& AAddress)
{
    TChinaAddressMan man;
    man.DoBreak(AAddress);
    const QString preamble = prim::Trim(man.Preamble);
    if (preamble.isEmpty() || preamble.size() > 10)
        return AAddress;
    for (QChar c : preamble) {
        if (c.isDigit() || QStringView(u"省市区县镇乡村路街巷弄号楼室栋幢座园苑").contains(c))
            return AAddress;
    }
    QString address = prim::Trim(AAddress);
    // The place model read commas as blanks.
    QString head = address.left(man.Preamble.size());
    for (QChar& c : head) {
        if (c == u'，' || c == u',' || c == u'、')
            c = u' ';
    }
    if (prim::Trim(head) != preamble)
        return AAddress;
    return prim::Trim(address.mid(man.Preamble.size()));
}

// --- what the chain reads: the pasted text with what is no part of the
// receiver blanked out, one blank for one character, so every place in it
// is the same place in the text the leftover is gathered from ---

void Blank(QString& AText, qsizetype AFrom, qsizetype ALength)
{
    for (qsizetype i = AFrom; i < AFrom + ALength && i < AText.size(); ++i) {
        if (AText.at(i) != u'\r' && AText.at(i) != u'\n')
            AText[i] = u' ';
    }
}

bool IsNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || u == 0x00B7 || u == 0x2022;
}

qsizetype ClosingBracket(const QString& AText, qsizetype AOpen)
{
    const QChar close = AText.at(AOpen) == u'(' ? QChar(u')') : QChar(u'）');
    const qsizetype end = std::min(AText.size(), AOpen + 80);
    for (qsizetype i = AOpen + 1; i < end; ++i) {
        const QChar c = AText.at(i);
        if (c == close || (c == u')' || c == u'）'))
            return i;
        if (c == u'\n' || c == u'(' || c == u'（')
            return -1;
    }
    return -1;
}

// "【收件人】周周", "收件人【周周】": the brackets only set the words apart.
void BlankLabelBrackets(QString& AText)
{
    for (QChar& c : AText) {
        if (c == u'【' || c == u'】' || c == u'〖' || c == u'〗')
            c = u' ';
    }
}

// "（710062）", "邮编(710062)": a post code in brackets is the post code.
void BlankPostCodeBrackets(QString& AText)
{
    for (qsizetype i = AText.indexOf(u'（'); i >= 0; i = AText.indexOf(u'（', i + 1)) {
        if (i + 7 < AText.size() && AText.at(i + 7) == u'）'
            && TxAddress::IsLikePostCode(AText.mid(i + 1, 6))) {
            Blank(AText, i, 1);
            Blank(AText, i + 7, 1);
        }
    }
    for (qsizetype i = AText.indexOf(u'('); i >= 0; i = AText.indexOf(u'(', i + 1)) {
        if (i + 7 < AText.size() && AText.at(i + 7) == u')'
            && TxAddress::IsLikePostCode(AText.mid(i + 1, 6))) {
            Blank(AText, i, 1);
            Blank(AText, i + 7, 1);
        }
    }
}

// The bracket after a name at AOpen, blanked when it holds a note: words,
// maybe a time ("3点后送"), but no number to call.
void BlankNoteAt(QString& AText, qsizetype AOpen)
{
    if (AOpen >= AText.size() || (AText.at(AOpen) != u'(' && AText.at(AOpen) != u'（'))
        return;
    const qsizetype close = ClosingBracket(AText, AOpen);
    if (close < 0)
        return;
    const QString note = AText.mid(AOpen + 1, close - AOpen - 1);
    if (TAddressNumbers::Find(note).empty() && !TxAddress::IsLikePostCode(note))
        Blank(AText, AOpen, close - AOpen + 1);
}

// "收件人：陈晨（放门卫室，不要打电话）", "赵敏（下午送货）18657112233 …": a note
// in brackets after the name is no part of it; the leftover keeps it.
void BlankNotesAfterNames(QString& AText)
{
    static const QStringView heads[] = {u"收货人姓名", u"收件人姓名", u"联系人姓名", u"客户姓名", u"收货人",
        u"收件人", u"联系人", u"姓名", u"名字"};
    for (const QStringView head : heads) {
        for (qsizetype at = AText.indexOf(head); at >= 0; at = AText.indexOf(head, at + 1)) {
            qsizetype i = at + head.size();
            while (i < AText.size() && (AText.at(i) == u':' || AText.at(i) == u'：' || AText.at(i) == u' '))
                ++i;
            const qsizetype nameStart = i;
            while (i < AText.size() && i - nameStart < 10 && IsNameCharacter(AText.at(i)))
                ++i;
            if (i > nameStart)
                BlankNoteAt(AText, i);
        }
    }
    // Without a head: a name standing alone before the bracket.
    for (qsizetype open = 0; open < AText.size(); ++open) {
        if (AText.at(open) != u'(' && AText.at(open) != u'（')
            continue;
        qsizetype start = open;
        while (start > 0 && open - start < 5 && IsNameCharacter(AText.at(start - 1)))
            --start;
        if (open - start < 2 || (start > 0 && !IsSeparator(AText.at(start - 1))))
            continue;
        if (TAddressFuzzyBreakerBase::IsStandAloneName(AText.mid(start, open - start)))
            BlankNoteAt(AText, open);
    }
}

// Heads that say whose block follows: the receiver's or the sender's.
struct TRoleHead {
    QStringView Head;
    bool Receiver;
    bool NeedsColon; // a bare "寄" is a word of a chat
};

const TRoleHead kRoleHeads[]
    = {{u"收件人", true, false}, {u"收货人", true, false}, {u"收件方", true, false}, {u"收件", true, true},
        {u"收", true, true}, {u"寄件人", false, false}, {u"发件人", false, false}, {u"寄件方", false, false},
        {u"发货人", false, false}, {u"寄件", false, true}, {u"寄", false, true}, {u"发", false, true}};

// A sender and a receiver in one text: the sender's block (from its head to
// the next receiver's head) is not read as the receiver's.
void BlankSenderBlocks(QString& AText)
{
    struct TAt {
        qsizetype Pos;
        qsizetype Length;
        bool Receiver;
    };
    std::vector<TAt> found;
    bool receiver = false;
    bool sender = false;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (c != u'收' && c != u'寄' && c != u'发')
            continue;
        for (const TRoleHead& h : kRoleHeads) {
            if (!QStringView(AText).mid(i).startsWith(h.Head))
                continue;
            qsizetype after = i + h.Head.size();
            while (after < AText.size() && AText.at(after) == u' ')
                ++after;
            if (h.NeedsColon
                && (after >= AText.size() || (AText.at(after) != u':' && AText.at(after) != u'：')))
                continue;
            found.push_back({i, h.Head.size(), h.Receiver});
            (h.Receiver ? receiver : sender) = true;
            i += h.Head.size() - 1;
            break;
        }
    }
    if (!receiver || !sender)
        return;
    for (size_t k = 0; k < found.size(); ++k) {
        if (found[k].Receiver)
            continue;
        qsizetype end = AText.size();
        for (size_t n = k + 1; n < found.size(); ++n) {
            if (found[n].Receiver) {
                end = found[n].Pos;
                break;
            }
        }
        Blank(AText, found[k].Pos, end - found[k].Pos);
    }
}

QString TextForTheChain(const QString& AText)
{
    QString text = AText;
    BlankLabelBrackets(text);
    BlankPostCodeBrackets(text);
    BlankNotesAfterNames(text);
    BlankSenderBlocks(text);
    return text;
}

// The Taobao samples: the same items in the order-detail and the
// shipping-page order.
const QString kTaobaoAddress = QStringLiteral("浙江省 杭州市 建德市 新安江街道洋溪路100号");
const QString kTaobaoDetailSample = QStringLiteral("周敏，13957100001，0571-64001234，浙江省 杭州市 建德市 "
                                                   "新安江街道洋溪路100号，二楼，三楼，四楼 ，311600");
const QString kTaobaoSendSample = QStringLiteral(
    "浙江省 杭州市 建德市 新安江街道洋溪路100号，二楼，三楼，四楼，311600，周敏，13957100001，0571-64001234");

// What both Taobao samples hold; the shipping page's reader takes its last
// number first.
TAddressRecord TaobaoRecord(const QString& ANumbers = QStringLiteral("13957100001,0571-64001234"))
{
    return MakeRecord(QStringLiteral("周敏"), QString(), ANumbers,
        kTaobaoAddress + QStringLiteral("，二楼，三楼，四楼"), QStringLiteral("311600"));
}

} // namespace addressextracter_detail

// --- base ---

bool TAddressExtracter::Extract(const QString& AText, TAddressRecord& R)
{
    Q_UNUSED(AText);
    Q_UNUSED(R);
    return false;
}

bool TAddressExtracter::TestDemo()
{
    return false;
}

bool TAddressExtracter::TestSample(const QString& ASample, const TAddressRecord& AExpected)
{
    TAddressRecord r;
    if (!Extract(ASample, r))
        return false;
    return zAddressRecord::IsSameAddressRecord(r, AExpected, true);
}

// --- 1001: one line with four heads ---

bool TAddressExtracter_1001_SingleLine::Extract(const QString& AText, TAddressRecord& R)
{
    QString text = addressextracter_detail::WithPlainHeads(prim::Trim(AText));
    if (!addressextracter_detail::IsOneLine(text))
        return false;
    const QString heads[] = {QStringLiteral("姓名："), QStringLiteral("电话："), QStringLiteral("地址："),
        QStringLiteral("邮编：")};
    for (const QString& head : heads) {
        if (!TAddressTextProcedure::ContainsText(text, head))
            return false;
    }
    for (const QString& head : heads)
        TAddressTextProcedure::InsertBefore_CRLF(text, head);

    TAddressStringList lines;
    lines.SetText(text);
    lines.DeleteEmptyLines();
    using addressextracter_detail::WithoutTrailingSeparator;
    R.SetName(WithoutTrailingSeparator(lines.PickValueByHead(heads[0])));
    R.SetPhoneMobileNo(addressextracter_detail::PlainNumbers(lines.PickValueByHead(heads[1])));
    R.SetDetailedAddress(WithoutTrailingSeparator(lines.PickValueByHead(heads[2])));
    R.SetPostCode(WithoutTrailingSeparator(lines.PickValueByHead(heads[3])));
    R.SetCompanyName(QString());
    R.TrimAll();
    return R.IsValid_Name_Address_PhoneNumber();
}

bool TAddressExtracter_1001_SingleLine::TestDemo()
{
    const QString address = QStringLiteral("上海 上海市 青浦区 朱家角镇城市管理执法中队");
    return TestSample(
        QStringLiteral("姓名：王建国电话：13816620001地址：") + address + QStringLiteral("邮编：201700"),
        addressextracter_detail::MakeRecord(QStringLiteral("王建国"), QString(),
            QStringLiteral("13816620001"), address, QStringLiteral("201700")));
}

// --- 1002: head words in lines or run together ---

bool TAddressExtracter_1002_MutilpeLine::Extract(const QString& AText, TAddressRecord& R)
{
    QString text = addressextracter_detail::WithPlainHeads(prim::Trim(AText));
    if (!TAddressTextProcedure::ContainsText(text, QStringLiteral("姓名"))
        || !TAddressTextProcedure::ContainsText(text, QStringLiteral("地址")))
        return false;
    // Shorter words come later, so "手机电话" ends split into "手机" and
    // "电话..."; the empty lines this leaves are dropped below. A number
    // word inside the address ("到了打电话给我") is no head and stays in it.
    const std::pair<QString, bool> words[] = {
        {QStringLiteral("姓名"), false},
        {QStringLiteral("地址"), false},
        {QStringLiteral("手机号码"), true},
        {QStringLiteral("电话号码"), true},
        {QStringLiteral("手机电话"), true},
        {QStringLiteral("手机"), true},
        {QStringLiteral("电话"), true},
        {QStringLiteral("单位名称"), false},
        {QStringLiteral("公司名称"), false},
        {QStringLiteral("邮编"), false},
        {QStringLiteral("邮政编码"), false},
    };
    for (const auto& [word, numberWord] : words) {
        if (numberWord)
            TAddressTextProcedure::InsertBeforeHeadWord_CRLF(text, word);
        else
            TAddressTextProcedure::InsertBefore_CRLF(text, word);
    }

    TAddressStringList lines;
    lines.SetText(text);
    lines.TrimLinesAndDeleteQuestionMarks();
    lines.DeleteEmptyLines();

    R.Clear();
    using addressextracter_detail::WithoutTrailingSeparator;
    R.SetName(WithoutTrailingSeparator(lines.PickValueByHeads({QStringLiteral("姓名")})));
    // Twice over, so a second line with the same head is taken too.
    const QString numberHeads[] = {QStringLiteral("手机号码"), QStringLiteral("电话号码"),
        QStringLiteral("手机"), QStringLiteral("电话"), QStringLiteral("号码")};
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& head : numberHeads)
            R.AppendPhoneMobileNo(addressextracter_detail::PlainNumbers(lines.PickValueByHead(head)));
    }
    R.SetDetailedAddress(WithoutTrailingSeparator(lines.PickValueByHead(QStringLiteral("地址"))));
    R.SetCompanyName(WithoutTrailingSeparator(
        lines.PickValueByHeads({QStringLiteral("单位名称"), QStringLiteral("公司名称")})));
    R.SetPostCode(WithoutTrailingSeparator(
        lines.PickValueByHeads({QStringLiteral("邮政编码"), QStringLiteral("邮编")})));
    R.TrimAll();
    return R.IsValid_Name_Address_PhoneNumber();
}

bool TAddressExtracter_1002_MutilpeLine::TestDemo()
{
    const QString address = QStringLiteral("上海 上海市 青浦区 朱家角镇城市管理执法中队");
    const QString sample = QStringLiteral("姓名：李梅\r\n"
                                          "手机号码：13916620002\r\n"
                                          "电话021-59230001\r\n"
                                          "手机电话13661620003,021-59230004\r\n"
                                          "地址：上海 上海市 青浦区 朱家角镇城市管理执法中队\r\n"
                                          "公司名称：浙江ABC公司\r\n"
                                          "邮编：201700");
    return TestSample(sample,
        addressextracter_detail::MakeRecord(QStringLiteral("李梅"), QStringLiteral("浙江ABC公司"),
            QStringLiteral("13916620002,021-59230001,13661620003,021-59230004"), address,
            QStringLiteral("201700")));
}

// --- 2001 and 2002: the Taobao one-liners ---

bool TAddressExtracter_2001_TaobaoDetail::Extract(const QString& AText, TAddressRecord& R)
{
    using namespace addressextracter_detail;
    const QString head = QStringLiteral("收货地址：");
    const QString text = WithPlainItems(TxString::MatchLeft(AText, head) ? AText.mid(head.size()) : AText);
    if (!R.FromAddressString_Taobao_Detail(text))
        return false;
    // A first item of a name of another length ("欧阳张三丰", "张") is the
    // name all the same; the reader leaves it at the head of the address.
    if (R.Name().isEmpty() && !R.PhoneMobileNo().isEmpty()) {
        const qsizetype comma = R.DetailedAddress().indexOf(u'，');
        const QString first = prim::Trim(R.DetailedAddress().left(comma));
        if (comma > 0 && TAddressFuzzyBreakerBase::IsStandAloneName(first)) {
            R.SetName(first);
            R.SetDetailedAddress(R.DetailedAddress().mid(comma + 1));
        }
    }
    // Any comma list has four items: the layout fits only when the first is
    // a name ("中国", "Tom Lee" or an address first are other layouts).
    return !R.Name().isEmpty() && !IsNameOfPlace(R.Name());
}

bool TAddressExtracter_2001_TaobaoDetail::TestDemo()
{
    using namespace addressextracter_detail;
    return TestSample(kTaobaoDetailSample, TaobaoRecord());
}

bool TAddressExtracter_2002_TaobaoSend::Extract(const QString& AText, TAddressRecord& R)
{
    if (!R.FromAddressString_Taobao_Send(addressextracter_detail::WithPlainItems(AText)))
        return false;
    // Items taken by their place fit only when they look like what they stand for.
    return (!TAddressNumbers::Find(R.PhoneMobileNo()).empty()
               || TxAddress::IsLikeMobilePhoneNo(R.PhoneMobileNo()))
        && (R.PostCode().isEmpty() || TxAddress::IsLikePostCode(R.PostCode()))
        && !addressextracter_detail::IsNameOfPlace(R.Name());
}

bool TAddressExtracter_2002_TaobaoSend::TestDemo()
{
    using namespace addressextracter_detail;
    return TestSample(kTaobaoSendSample, TaobaoRecord(QStringLiteral("0571-64001234,13957100001")));
}

// --- 5001: four lines with fixed heads ---

bool TAddressExtracter_5001_Custom::Extract(const QString& AText, TAddressRecord& R)
{
    using namespace addressextracter_detail;
    // The shop's copy writes each head with ":" and one blank; with "：" or
    // without the blank it is another copy, which 1002 or 8001 read.
    const QString heads[] = {QStringLiteral("收货人: "), QStringLiteral("手机号码: "),
        QStringLiteral("所在地区: "), QStringLiteral("详细地址: ")};
    // First in the paste chain: a text without the heads leaves before any
    // line is built.
    const QString plain = QString(AText).remove(QLatin1Char('?'));
    for (const QString& head : heads) {
        if (!plain.contains(head))
            return false;
    }

    TAddressStringList lines;
    lines.SetText(prim::Trim(AText));
    lines.TrimLinesAndDeleteQuestionMarks();
    if (lines.Count() < 4)
        return false;
    QString values[4];
    bool found[4] = {};
    QString postCode;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i);
        for (int h = 0; h < 4; ++h) {
            if (!found[h] && line.startsWith(heads[h])) {
                values[h] = prim::Trim(line.mid(heads[h].size()));
                found[h] = true;
                break;
            }
        }
        QString code;
        if (postCode.isEmpty()
            && (ValueAfterHead(line, QStringLiteral("邮政编码"), code)
                || ValueAfterHead(line, QStringLiteral("邮编"), code))
            && TxAddress::IsLikePostCode(code))
            postCode = code;
    }
    for (bool f : found) {
        if (!f)
            return false;
    }
    // A post code written at the end of the street ("人民路1200号 215000").
    QString street = values[3];
    const qsizetype blank = street.lastIndexOf(QLatin1Char(' '));
    if (blank > 0 && TxAddress::IsLikePostCode(street.mid(blank + 1))) {
        if (postCode.isEmpty())
            postCode = street.mid(blank + 1);
        street = prim::Trim(street.left(blank));
    }
    // A street that begins with the region's last part ("娄葑街道" in both)
    // holds it once.
    const QString region = values[2];
    const QString lastPart = region.mid(region.lastIndexOf(QLatin1Char(' ')) + 1);
    if (lastPart.size() >= 2 && street.size() > lastPart.size() && street.startsWith(lastPart))
        street = prim::Trim(street.mid(lastPart.size()));
    // Company and post code are left as the caller's record has them unless
    // the text gives a post code.
    R.SetName(values[0]);
    R.SetDetailedAddress(region + street);
    R.SetPhoneMobileNo(NumbersOrText(values[1]));
    if (!postCode.isEmpty())
        R.SetPostCode(postCode);
    return R.IsValid_Name_Address_PhoneNumber();
}

bool TAddressExtracter_5001_Custom::TestDemo()
{
    // Its sample has no heads: the test is expected to fail.
    using namespace addressextracter_detail;
    return TestSample(kTaobaoSendSample, TaobaoRecord());
}

// --- 8001: the fuzzy breaker ---

bool TAddressExtracter_8001_Fuzzy::Extract(const QString& AText, TAddressRecord& R)
{
    TAddressFuzzyBreaker2017 breaker;
    if (!breaker.BreakText(AText))
        return false;
    R = breaker.AddressRecord;
    return true;
}

bool TAddressExtracter_8001_Fuzzy::TestDemo()
{
    return false;
}

// --- 9001: an address the place model knows ---

bool TAddressExtracter_9001_Place::Extract(const QString& AText, TAddressRecord& R)
{
    TAddressFuzzyBreaker2017 breaker;
    breaker.BreakText(AText);
    const QString address = breaker.AddressCandidate;
    if (address.isEmpty())
        return false;
    TDetailedAddressRecord parts;
    parts.FromString(address);
    if (parts.Province.isEmpty() && parts.City.isEmpty() && parts.District.isEmpty())
        return false;
    R = breaker.AddressRecord;
    R.SetDetailedAddress(address);
    return true;
}

bool TAddressExtracter_9001_Place::TestDemo()
{
    return false;
}

// --- the manager ---

TAddressExtracterMan::TAddressExtracterMan()
{
    FResultAddressRecord.Clear();
    Init_List();
}

void TAddressExtracterMan::Init_List()
{
    FActiveExtracter = nullptr;
    FList.clear();
    // The paste chain itself, so what is tested here is what the dialog runs.
    AddOne(&TAddressExtracter_5001_Custom::Create);
    AddOne(&TAddressExtracter_1001_SingleLine::Create);
    AddOne(&TAddressExtracter_1002_MutilpeLine::Create);
    AddOne(&TAddressExtracter_2001_TaobaoDetail::Create);
    AddOne(&TAddressExtracter_2002_TaobaoSend::Create);
    AddOne(&TAddressExtracter_8001_Fuzzy::Create);
    AddOne(&TAddressExtracter_9001_Place::Create);
}

TAddressExtracter* TAddressExtracterMan::AddOne(TAddressExtracterClass AClass)
{
    FList.push_back(AClass());
    return FList.back().get();
}

TAddressExtracter* TAddressExtracterMan::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FList[static_cast<size_t>(index)].get();
}

bool TAddressExtracterMan::TryExtract(const QString& AText)
{
    for (const auto& extracter : FList) {
        TAddressRecord r;
        if (extracter->Extract(AText, r)) {
            FActiveExtracter = extracter.get();
            FResultAddressRecord = r;
            return true;
        }
    }
    return false;
}

QString TAddressExtracterMan::TestAllDemos()
{
    QString result;
    for (const auto& extracter : FList) {
        if (extracter->TestDemo())
            result += QStringLiteral("√ ") + extracter->ClassName() + QStringLiteral(" \r\n");
        else
            result += QStringLiteral("╳ ") + extracter->ClassName() + QStringLiteral(" ------ 测试失败\r\n");
    }
    return result;
}

QString TAddressExtracterMan::GetActiveExtracterName() const
{
    return FActiveExtracter ? TAddressExtracterProcedure::ExtracterName(*FActiveExtracter) : QString();
}

// --- the paste dialog's entry ---

bool TAddressExtracterProcedure::TryExtract(
    const QString& AText, TAddressRecord& ARecord, QString& AExtracterName)
{
    QString remark;
    return TryExtract(AText, ARecord, AExtracterName, remark);
}

bool TAddressExtracterProcedure::TryExtract(
    const QString& AText, TAddressRecord& ARecord, QString& AExtracterName, QString& ARemark)
{
    const QString text = WithoutInvisibles(AText);
    const QString read = addressextracter_detail::TextForTheChain(text);
    TAddressExtracterMan chain;
    if (!chain.TryExtract(read))
        return false;
    ARecord = chain.ResultAddressRecord();
    ARecord.SetDetailedAddress(addressextracter_detail::WithoutPreamble(ARecord.DetailedAddress()));
    AExtracterName = chain.GetActiveExtracterName();
    ARemark = LeftOver(text, read, ARecord);
    return true;
}

QString TAddressExtracterProcedure::WithoutInvisibles(const QString& AText)
{
    QString text;
    text.reserve(AText.size());
    for (QChar c : AText) {
        switch (c.unicode()) {
        case 0x200B: // zero-width space, non-joiner, joiner
        case 0x200C:
        case 0x200D:
        case 0x2060: // word joiner
        case 0xFEFF: // byte-order mark
        case 0x00AD: // soft hyphen
            break;
        case 0x00A0: // no-break blanks
        case 0x2007:
        case 0x202F:
            text += u' ';
            break;
        default:
            text += c;
        }
    }
    return text;
}

// Marks in the text what each field holds (numbers where they were found,
// every other field piece by piece), then gathers what is left.
QString TAddressExtracterProcedure::LeftOver(const QString& AText, const TAddressRecord& ARecord)
{
    return LeftOver(AText, AText, ARecord);
}

QString TAddressExtracterProcedure::LeftOver(
    const QString& AText, const QString& ARead, const TAddressRecord& ARecord)
{
    using namespace addressextracter_detail;
    std::vector<bool> covered(size_t(AText.size()), false);
    const auto mark = [&](qsizetype AFrom, qsizetype ALength) {
        for (qsizetype i = AFrom; i < AFrom + ALength; ++i)
            covered[size_t(i)] = true;
    };
    const auto isFree = [&](qsizetype AFrom, qsizetype ALength) {
        for (qsizetype i = AFrom; i < AFrom + ALength; ++i) {
            if (covered[size_t(i)])
                return false;
        }
        return true;
    };
    const QStringList numbers = ARecord.PhoneMobileNo().split(u',', Qt::SkipEmptyParts);
    for (const TFoundPhoneNumber& n : TAddressNumbers::Find(ARead)) {
        if (numbers.contains(n.Number))
            mark(n.Start, n.Length);
    }
    // A field's pieces stand in the text in their order: each is looked for
    // after the one before first. Where the search for a piece went on
    // before is kept too: a piece written many times is found again after
    // its last place. Long texts stay one pass.
    QHash<QString, qsizetype> searchFrom;
    for (const QString& field : {ARecord.Name(), ARecord.CompanyName(), ARecord.DetailedAddress(),
             ARecord.PostCode(), ARecord.PhoneMobileNo()}) {
        QString piece;
        qsizetype fieldFrom = 0;
        const auto markAt = [&](qsizetype at) {
            if (at < 0 || !isFree(at, piece.size()))
                return false;
            mark(at, piece.size());
            fieldFrom = at + piece.size();
            return true;
        };
        // A piece a reader joined from two places of the text ("西湖区" and
        // "文三路100号" of two lines) is found part by part: the longest
        // head found free after the field's last piece, then the rest.
        const auto markJoined = [&] {
            const QString whole = piece;
            qsizetype from = fieldFrom;
            std::vector<std::pair<qsizetype, qsizetype>> parts;
            for (qsizetype done = 0; done < whole.size();) {
                qsizetype length = whole.size() - done;
                qsizetype at = -1;
                for (; length >= 2; --length) {
                    at = ARead.indexOf(QStringView(whole).mid(done, length), from);
                    if (at >= 0 && isFree(at, length))
                        break;
                    at = -1;
                }
                if (at < 0)
                    return;
                parts.emplace_back(at, length);
                from = at + length;
                done += length;
            }
            for (const auto& [at, length] : parts)
                mark(at, length);
            fieldFrom = from;
        };
        // A piece a reader closed up ("王芳" of "王 芳"): its characters in
        // order with blanks between them.
        const auto markSpaced = [&] {
            if (piece.size() < 2)
                return false;
            for (qsizetype at = ARead.indexOf(piece.front(), fieldFrom); at >= 0;
                 at = ARead.indexOf(piece.front(), at + 1)) {
                qsizetype i = at + 1;
                qsizetype k = 1;
                for (; k < piece.size(); ++k, ++i) {
                    while (i < ARead.size() && ARead.at(i) == u' ')
                        ++i;
                    if (i >= ARead.size() || ARead.at(i) != piece.at(k))
                        break;
                }
                if (k == piece.size() && isFree(at, i - at)) {
                    mark(at, i - at);
                    fieldFrom = i;
                    return true;
                }
            }
            return false;
        };
        const auto markPiece = [&] {
            if (piece.isEmpty() || markAt(ARead.indexOf(piece, fieldFrom))) {
                piece.clear();
                return;
            }
            qsizetype& from = searchFrom[piece];
            bool found = false;
            for (qsizetype at = ARead.indexOf(piece, from); at >= 0; at = ARead.indexOf(piece, at + 1)) {
                from = at + 1;
                if (markAt(at)) {
                    found = true;
                    break;
                }
            }
            if (!found)
                found = markSpaced();
            if (!found && piece.size() >= 4)
                markJoined();
            piece.clear();
        };
        for (QChar c : field) {
            if (IsSeparator(c))
                markPiece();
            else
                piece += c;
        }
        markPiece();
    }
    QStringList left;
    QString run;
    const auto endRun = [&] {
        QStringView rest(run);
        // A head before a colon, a blank or a field ("收件人：") labelled
        // it; "地址是" is a word of its own.
        for (;;) {
            while (!rest.isEmpty() && IsSeparator(rest.front()))
                rest = rest.mid(1);
            const qsizetype head = HeadLength(rest);
            if (head == 0
                || (head < rest.size() && !IsSeparator(rest.at(head - 1)) && !IsSeparator(rest.at(head))))
                break;
            rest = rest.mid(head);
        }
        // The closing bracket of a note ("（女士）") and the head of the next
        // field ("（女士）手机：") are no part of it either.
        for (bool cut = true; cut;) {
            while (!rest.isEmpty() && IsSeparator(rest.back()))
                rest.chop(1);
            cut = false;
            // Every head ends with one of these; most runs end otherwise.
            if (rest.isEmpty() || !QStringView(u"名字人码话号机式址区编称司位真").contains(rest.back()))
                break;
            for (const QStringView head : kHeadWords) {
                const qsizetype before = rest.size() - head.size() - 1;
                if (rest.endsWith(head) && (before < 0 || IsSeparator(rest.at(before)))) {
                    rest.chop(head.size());
                    cut = true;
                    break;
                }
            }
        }
        bool shows = false;
        for (QChar c : rest)
            shows = shows || !IsSeparator(c);
        // Words the text holds twice ("所在地区：… 娄葑街道" and "详细地址：娄葑街道…")
        // are kept once, in the field.
        const QString text = prim::Trim(rest.toString());
        if (shows && !(text.size() >= 2 && ARecord.DetailedAddress().contains(text)))
            left << text;
        run.clear();
    };
    for (qsizetype i = 0; i < AText.size(); ++i) {
        const QChar c = AText.at(i);
        if (covered[size_t(i)] || c == u'\r' || c == u'\n')
            endRun();
        else
            run += c;
    }
    endRun();
    return left.join(u' ');
}

QString TAddressExtracterProcedure::RemarkWith(
    const QString& ARemark, const QString& ATakenBack, const QString& ALeftOver)
{
    QString remark = prim::Trim(ARemark);
    const QString takenBack = prim::Trim(ATakenBack);
    if (!takenBack.isEmpty() && remark.endsWith(takenBack))
        remark = prim::Trim(remark.chopped(takenBack.size()));
    const QString leftOver = prim::Trim(ALeftOver);
    if (leftOver.isEmpty() || remark.contains(leftOver))
        return remark;
    return remark.isEmpty() ? leftOver : remark + u' ' + leftOver;
}

QString TAddressExtracterProcedure::ExtracterName(const TAddressExtracter& AExtracter)
{
    const QString name = AExtracter.ClassName();
    const QString marker = QStringLiteral("AddressExtracter_");
    const qsizetype start = name.indexOf(marker);
    if (start < 0)
        return QStringLiteral("T");
    const qsizetype from = start + marker.size();
    const qsizetype end = name.indexOf(QLatin1Char('_'), from);
    return QStringLiteral("T") + name.mid(from, end < 0 ? -1 : end - from);
}

QString TAddressExtracterProcedure::TextToRead(const QString& APasted, bool& ACut)
{
    QString text = prim::Trim(APasted);
    ACut = text.size() > MaxTextLength;
    if (ACut)
        text = prim::Trim(LeftOnCharacters(text, MaxTextLength));
    text.replace(QChar(0x3000), QLatin1Char(' '));
    return text;
}

QString TAddressExtracterProcedure::LeftOnCharacters(const QString& AText, qsizetype AMaxLength)
{
    if (AText.size() <= AMaxLength)
        return AText;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, AText);
    finder.setPosition(AMaxLength);
    const qsizetype at = finder.isAtBoundary() ? AMaxLength : finder.toPreviousBoundary();
    return AText.left(std::max<qsizetype>(at, 0));
}

QString TAddressExtracterProcedure::CutNotice()
{
    return QStringLiteral("提示：文字太长，只识别前%1个字").arg(MaxTextLength);
}
