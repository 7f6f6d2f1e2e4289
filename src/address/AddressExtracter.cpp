#include "address/AddressExtracter.h"

#include "address/AddressFuzzyBreaker.h"
#include "address/AddressLines.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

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

// The Taobao samples: the same items in the order-detail and the
// shipping-page order.
const QString kTaobaoAddress = QStringLiteral("浙江省 杭州市 建德市 新安江街道洋溪路100号");
const QString kTaobaoDetailSample = QStringLiteral("周敏，13957100001，0571-64001234，浙江省 杭州市 建德市 "
                                                   "新安江街道洋溪路100号，二楼，三楼，四楼 ，311600");
const QString kTaobaoSendSample = QStringLiteral(
    "浙江省 杭州市 建德市 新安江街道洋溪路100号，二楼，三楼，四楼，311600，周敏，13957100001，0571-64001234");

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
    QString text = prim::Trim(AText);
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
    R.SetName(lines.PickValueByHead(heads[0]));
    R.SetPhoneMobileNo(lines.PickValueByHead(heads[1]));
    R.SetDetailedAddress(lines.PickValueByHead(heads[2]));
    R.SetPostCode(lines.PickValueByHead(heads[3]));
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
    QString text = prim::Trim(AText);
    if (!TAddressTextProcedure::ContainsText(text, QStringLiteral("姓名"))
        || !TAddressTextProcedure::ContainsText(text, QStringLiteral("地址")))
        return false;
    // Shorter words come later, so "手机电话" ends split into "手机" and
    // "电话..."; the empty lines this leaves are dropped below.
    const QString words[] = {
        QStringLiteral("姓名"),
        QStringLiteral("地址"),
        QStringLiteral("手机号码"),
        QStringLiteral("电话号码"),
        QStringLiteral("手机电话"),
        QStringLiteral("手机"),
        QStringLiteral("电话"),
        QStringLiteral("单位名称"),
        QStringLiteral("公司名称"),
        QStringLiteral("邮编"),
        QStringLiteral("邮政编码"),
    };
    for (const QString& word : words)
        TAddressTextProcedure::InsertBefore_CRLF(text, word);

    TAddressStringList lines;
    lines.SetText(text);
    lines.TrimLinesAndDeleteQuestionMarks();
    lines.DeleteEmptyLines();

    R.Clear();
    R.SetName(lines.PickValueByHeads({QStringLiteral("姓名")}));
    // Twice over, so a second line with the same head is taken too.
    const QString numberHeads[] = {QStringLiteral("手机号码"), QStringLiteral("电话号码"),
        QStringLiteral("手机"), QStringLiteral("电话"), QStringLiteral("号码")};
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString& head : numberHeads)
            R.AppendPhoneMobileNo(lines.PickValueByHead(head));
    }
    R.SetDetailedAddress(lines.PickValueByHead(QStringLiteral("地址")));
    R.SetCompanyName(lines.PickValueByHeads({QStringLiteral("单位名称"), QStringLiteral("公司名称")}));
    R.SetPostCode(lines.PickValueByHeads({QStringLiteral("邮政编码"), QStringLiteral("邮编")}));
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
    const QString head = QStringLiteral("收货地址：");
    const QString text = TxString::MatchLeft(AText, head) ? AText.mid(head.size()) : AText;
    return R.FromAddressString_Taobao_Detail(text);
}

bool TAddressExtracter_2001_TaobaoDetail::TestDemo()
{
    using namespace addressextracter_detail;
    return TestSample(kTaobaoDetailSample,
        addressextracter_detail::MakeRecord(QStringLiteral("周敏"), QString(),
            QStringLiteral("13957100001,0571-64001234"),
            kTaobaoAddress + QStringLiteral("，二楼，三楼，四楼"), QStringLiteral("311600")));
}

bool TAddressExtracter_2002_TaobaoSend::Extract(const QString& AText, TAddressRecord& R)
{
    return R.FromAddressString_Taobao_Send(AText);
}

bool TAddressExtracter_2002_TaobaoSend::TestDemo()
{
    using namespace addressextracter_detail;
    return TestSample(kTaobaoSendSample,
        addressextracter_detail::MakeRecord(QStringLiteral("周敏"), QString(),
            QStringLiteral("13957100001,0571-64001234"),
            kTaobaoAddress + QStringLiteral("，二楼，三楼，四楼"), QStringLiteral("311600")));
}

// --- 5001: four lines with fixed heads ---

bool TAddressExtracter_5001_Custom::Extract(const QString& AText, TAddressRecord& R)
{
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
    for (int h = 0; h < 4; ++h) {
        int found = -1;
        for (int i = 0; i < lines.Count() && found < 0; ++i) {
            if (TxString::MatchLeft(lines.Strings(i), heads[h]))
                found = i;
        }
        if (found < 0)
            return false;
        values[h] = lines.Strings(found).mid(heads[h].size());
    }
    // Company and post code are left as the caller's record has them.
    R.SetName(values[0]);
    R.SetDetailedAddress(values[2] + values[3]);
    R.SetPhoneMobileNo(values[1]);
    return R.IsValid_Name_Address_PhoneNumber();
}

bool TAddressExtracter_5001_Custom::TestDemo()
{
    // Its sample has no heads: the test is expected to fail.
    using namespace addressextracter_detail;
    return TestSample(kTaobaoSendSample,
        addressextracter_detail::MakeRecord(QStringLiteral("周敏"), QString(),
            QStringLiteral("13957100001,0571-64001234"),
            kTaobaoAddress + QStringLiteral("，二楼，三楼，四楼"), QStringLiteral("311600")));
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
    AddOne(&TAddressExtracter_1001_SingleLine::Create);
    AddOne(&TAddressExtracter_1002_MutilpeLine::Create);
    AddOne(&TAddressExtracter_2001_TaobaoDetail::Create);
    AddOne(&TAddressExtracter_2002_TaobaoSend::Create);
    AddOne(&TAddressExtracter_8001_Fuzzy::Create);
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

// --- the paste dialog's chain ---

bool TAddressExtracterProcedure::TryExtract(
    const QString& AText, TAddressRecord& ARecord, QString& AExtracterName)
{
    static const TAddressExtracterClass chain[] = {
        &TAddressExtracter_5001_Custom::Create,
        &TAddressExtracter_1001_SingleLine::Create,
        &TAddressExtracter_1002_MutilpeLine::Create,
        &TAddressExtracter_2001_TaobaoDetail::Create,
        &TAddressExtracter_2002_TaobaoSend::Create,
        &TAddressExtracter_8001_Fuzzy::Create,
    };
    for (TAddressExtracterClass create : chain) {
        const std::unique_ptr<TAddressExtracter> extracter = create();
        TAddressRecord r;
        if (extracter->Extract(AText, r)) {
            ARecord = r;
            AExtracterName = ExtracterName(*extracter);
            return true;
        }
    }
    return false;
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
