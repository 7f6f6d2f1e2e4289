#include "address/AddressPicker.h"

#include "address/AddressFuzzyBreaker.h"
#include "utils/system/IniFile.h"
#include "utils/system/xIE.h"
#include "utils/text/TextPrimitives.h"

#include <QSet>

namespace addresspicker_detail {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

QString T(const QString& S)
{
    return prim::Trim(S);
}

// Text after the first AHeader up to the first AFooter after it; "" when
// either is missing (ASCII case ignored).
QString Between(const QString& S, const QString& AHeader, const QString& AFooter)
{
    const QString low = prim::LowerAscii(S);
    qsizetype p = low.indexOf(prim::LowerAscii(AHeader));
    if (p < 0)
        return QString();
    p += AHeader.size();
    const qsizetype q = low.indexOf(prim::LowerAscii(AFooter), p);
    return q < 0 ? QString() : S.mid(p, q - p);
}

QString After(const QString& S, const QString& AMarker)
{
    const qsizetype p = prim::LowerAscii(S).indexOf(prim::LowerAscii(AMarker));
    return p < 0 ? QString() : S.mid(p + AMarker.size());
}

bool Has(const QString& S, const QString& AMarker)
{
    return prim::PosNoCase(AMarker, S) > 0;
}

QString CutBefore(const QString& S, const QString& AWord)
{
    const qsizetype p = prim::LowerAscii(S).indexOf(prim::LowerAscii(AWord));
    return p < 0 ? S : S.left(p);
}

QString FirstNonEmpty(std::initializer_list<QString> AItems)
{
    for (const QString& s : AItems)
        if (!s.isEmpty())
            return s;
    return QString();
}

QString DeleteWangWang(const QString& S)
{
    QString r = S;
    r.remove(QStringLiteral("旺旺在线"));
    r.remove(QStringLiteral("旺旺离线"));
    return T(r);
}

int FindLine(const QStringList& ALines, const QString& AWord, int AFrom)
{
    for (int i = qMax(0, AFrom); i < ALines.size(); ++i)
        if (Has(ALines[i], AWord))
            return i;
    return -1;
}

// The lines after the first line holding AStart, ending two lines above the
// next line holding AEnd; empty when either line is missing.
QStringList LinesBetween(const QString& AText, const QString& AStart, const QString& AEnd)
{
    const QStringList lines = prim::SplitLines(T(AText));
    const int start = FindLine(lines, AStart, 0);
    if (start < 0)
        return {};
    const int end = FindLine(lines, AEnd, start + 1);
    if (end < 0)
        return {};
    QStringList result;
    for (int i = start + 1; i <= end - 2; ++i)
        result << lines[i];
    return result;
}

// Trimmed, "?" removed, repeats (ASCII case ignored, first kept) and empty
// lines dropped, joined by "，".
QString JoinGoods(const QStringList& ALines)
{
    QStringList kept;
    QSet<QString> seen;
    for (QString line : ALines) {
        line.remove(QLatin1Char('?'));
        line = T(line);
        if (line.isEmpty())
            continue;
        const QString key = prim::LowerAscii(line);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept << line;
    }
    return T(kept.join(QStringLiteral("，")));
}

// Page texts are read with CR LF line ends; other texts are brought to them.
QString WithCrLf(const QString& AText)
{
    QString s = AText;
    s.replace(CRLF, QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.replace(QLatin1Char('\n'), CRLF);
    return s;
}

} // namespace addresspicker_detail

using namespace addresspicker_detail;

TAddressPickerHosts& TAddressPickerHosts::Current()
{
    static TAddressPickerHosts hosts;
    return hosts;
}

void TAddressPickerHosts::LoadFromIni(const QString& AIniFilePath)
{
    TMemIniFile ini(AIniFilePath);
    const QString section = QStringLiteral("AddressPicker");
    TaobaoOrder = ini.ReadString(section, QStringLiteral("TaobaoOrder"), TaobaoOrder);
    TaobaoLogistics = ini.ReadString(section, QStringLiteral("TaobaoLogistics"), TaobaoLogistics);
    TmallOrder = ini.ReadString(section, QStringLiteral("TmallOrder"), TmallOrder);
    AlibabaOrder = ini.ReadString(section, QStringLiteral("AlibabaOrder"), AlibabaOrder);
    PaipaiPay = ini.ReadString(section, QStringLiteral("PaipaiPay"), PaipaiPay);
}

// --- base ---

void TAddressPicker::Virtual_Pick(const QString&, TAddressRecord&) { }
void TAddressPicker::Virtual_Catch(const QString&, TAddressRecordWithOrder&) { }

bool TAddressPicker::IsMatchUrl(const QString& AUrl) const
{
    if (AUrl.isEmpty())
        return false;
    for (const QString& prefix : FPageUrlList)
        if (!prefix.isEmpty() && AUrl.size() >= prefix.size()
            && prim::SameTextAscii(AUrl.left(prefix.size()), prefix))
            return true;
    return false;
}

void TAddressPicker::Catch_ByWebView(IWebBrowserView* AView, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    IWebDocument* doc = AView ? AView->Document() : nullptr;
    if (!doc)
        return;
    FLastPageText = WithCrLf(doc->BodyInnerText());
    Virtual_Catch(FLastPageText, R);
}

// --- 001 Taobao order detail ---

void TAddressPicker_001_TaobaoDetail::Virtual_Pick(const QString& AText, TAddressRecord& R)
{
    R.Clear();
    const QString block = T(After(AText, QStringLiteral("买家信息")));
    if (block.isEmpty())
        return;
    const QString address = FirstNonEmpty({
        T(Between(block, QStringLiteral("新收货地址："), CR)),
        T(Between(block, QStringLiteral("收货地址："), QStringLiteral("运送方式："))),
        T(Between(block, QStringLiteral("收货地址："), CR)),
        T(AText),
    });
    R.FromAddressString_Taobao_Detail(address);
    R.DeleteNoiseChars();
}

void TAddressPicker_001_TaobaoDetail::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    Virtual_Pick(AText, R.AddressRecord);
    R.EBuyerID = GetBuyerID(AText);
    R.EOrderID = GetOrderID(AText);
    R.EGoodsContent = GetGoodsContent(AText);
    if (!R.AddressRecord.IsValid_TaobaoAddress())
        R.AddressRecord.Clear();
}

QString TAddressPicker_001_TaobaoDetail::GetOrderID(const QString& AText)
{
    return FirstNonEmpty({T(Between(AText, QStringLiteral("订单编号："), CRLF)),
        T(Between(AText, QStringLiteral("订单编号"), CRLF))});
}

QString TAddressPicker_001_TaobaoDetail::GetBuyerID(const QString& AText)
{
    const QString block = T(After(AText, QStringLiteral("买家信息")));
    if (block.isEmpty())
        return QString();
    QString a = DeleteWangWang(T(Between(block, QStringLiteral("昵称： "), QStringLiteral("真实姓名"))));
    const qsizetype blank = a.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        a = a.left(blank);
    return FirstNonEmpty({a, T(Between(block, QStringLiteral("昵称："), QStringLiteral("旺旺在线"))),
        T(Between(block, QStringLiteral("昵称："), QStringLiteral("旺旺离线")))});
}

QString TAddressPicker_001_TaobaoDetail::GetGoodsContent(const QString& AText)
{
    QStringList lines = LinesBetween(AText, QStringLiteral("商品总价"), QStringLiteral("实收款"));
    QStringList kept;
    for (QString line : lines) {
        for (const char* word : {"修改订单属性", "未发货", "未确认收货", "已确认收货"})
            line = CutBefore(line, QString::fromUtf8(word));
        if (line.contains(QLatin1Char('(')) && line.contains(QLatin1Char(')'))
            && line.contains(QLatin1Char(':')))
            continue;
        kept << line;
    }
    return JoinGoods(kept);
}

// --- 002 Taobao shipping page ---

void TAddressPicker_002_TaobaoSend::Virtual_Pick(const QString& AText, TAddressRecord& R)
{
    R.Clear();
    const QString address = FirstNonEmpty(
        {T(Between(AText, QStringLiteral("买家收货信息："), QStringLiteral("修改收货信息"))), T(AText)});
    R.FromAddressString_Taobao_Send(address);
    R.DeleteNoiseChars();
}

void TAddressPicker_002_TaobaoSend::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    Virtual_Pick(AText, R.AddressRecord);
    R.EOrderID = T(Between(AText, QStringLiteral("订单编号："), QStringLiteral("创建时间")));
    R.EGoodsContent = GetGoodsContent(AText);
}

QString TAddressPicker_002_TaobaoSend::GetGoodsContent(const QString& AText)
{
    const QStringList lines = LinesBetween(After(AText, QStringLiteral("确认收货信息及交易详情")),
        QStringLiteral("创建时间"), QStringLiteral("买家收货信息"));
    QStringList kept;
    for (const QString& line : lines) {
        if (Has(line, QStringLiteral("买家选择")) || Has(line, QStringLiteral("我的备忘"))
            || line.contains(QChar(0x00D7)))
            continue;
        kept << line;
    }
    return JoinGoods(kept);
}

// --- 003 Tmall order page ---

void TAddressPicker_003_TMallDetail::Virtual_Pick(const QString& AText, TAddressRecord& R)
{
    R.Clear();
    R.FromAddressString_TMall_Detail(
        T(Between(AText, QStringLiteral("收货地址："), QStringLiteral("买家留言"))));
    R.DeleteNoiseChars();
    if (R.IsAllEmpty()) {
        R.FromAddressString_TMall_Detail(AText);
        R.DeleteNoiseChars();
    }
}

void TAddressPicker_003_TMallDetail::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    R.EBuyerID = DeleteWangWang(Between(AText, QStringLiteral("买    家："), QStringLiteral("更多")));
    R.EOrderID = T(Between(AText, QStringLiteral("订单编号："), QStringLiteral("更多")));
    R.AddressRecord.FromAddressString_Taobao_Detail(
        T(Between(AText, QStringLiteral("收货地址："), QStringLiteral("买家留言"))));
    R.AddressRecord.DeleteNoiseChars();
    if (!R.AddressRecord.IsValid_TaobaoAddress())
        R.AddressRecord.Clear();
}

// --- 004 1688 seller order page ---

namespace addresspicker_detail {
QString Section1688(const QString& AText)
{
    return FirstNonEmpty(
        {After(AText, QStringLiteral("物流信息")), After(AText, QStringLiteral("买家信息"))});
}
} // namespace addresspicker_detail

QString TAddressPicker_004_1688::GetAddressText(const QString& AText)
{
    const QString section = Section1688(AText);
    if (section.isEmpty())
        return QString();
    return FirstNonEmpty({T(Between(section, QStringLiteral("收货地址："), QStringLiteral("物流公司："))),
        T(Between(section, QStringLiteral("收货地址："), CR))});
}

QString TAddressPicker_004_1688::GetBuyerID(const QString& AText)
{
    const QString section = Section1688(AText);
    return FirstNonEmpty({T(Between(section, QStringLiteral("会员登录名："), QStringLiteral("给我留言"))),
        T(Between(section, QStringLiteral("会员登录名："), QStringLiteral("和我联系"))),
        T(Between(section, QStringLiteral("会员登录名："), QStringLiteral("在线洽谈")))});
}

void TAddressPicker_004_1688::Virtual_Pick(const QString& AText, TAddressRecord& R)
{
    R.Clear();
    R.FromAddressString_1688(GetAddressText(AText));
    R.DeleteNoiseChars();
}

void TAddressPicker_004_1688::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    R.EBuyerID = GetBuyerID(AText);
    R.EOrderID = T(Between(AText, QStringLiteral("订单号："), CRLF));
    R.AddressRecord.FromAddressString_1688(GetAddressText(AText));
    R.AddressRecord.DeleteNoiseChars();
}

// --- 005 Paipai deal page ---

QString TAddressPicker_005_Paipai::GetBuyerID(const QString& AText)
{
    const QString id = T(Between(AText, QStringLiteral("买家（QQ："), QStringLiteral("）")));
    if (!id.isEmpty())
        return id;
    // Without that marker: the number in ASCII brackets on the nickname line.
    const QString line = After(AText, QStringLiteral("买家昵称：")).section(QLatin1Char('\r'), 0, 0);
    return T(Between(line, QStringLiteral("("), QStringLiteral(")")));
}

void TAddressPicker_005_Paipai::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    R.EBuyerID = GetBuyerID(AText);
    R.AddressRecord.FromAddressString_Paipai(T(Between(AText, QStringLiteral("收货信息："), CRLF)));
    R.AddressRecord.DeleteNoiseChars();
}

// --- Hmlan order message ---

QString TAddressPicker_Hmlan::GetReceiverBlock(const QString& AText)
{
    const QString head = QStringLiteral("收货人：");
    const qsizetype p = prim::LowerAscii(AText).indexOf(head);
    if (p < 0)
        return QString();
    const QString rest = AText.mid(p);
    const qsizetype q = rest.indexOf(QStringLiteral("(注：如果发现买家收货地址有误"));
    return q < 0 ? QString() : T(rest.left(q));
}

void TAddressPicker_Hmlan::ParseReceiverBlock(const QString& AText, TAddressRecord& R)
{
    R.Clear();
    for (const char* marker : {"收货人：", "地址：", "手机：", "固话：", "； ", "(", ")"})
        if (!AText.contains(QString::fromUtf8(marker)))
            return;
    R.SetName(Between(AText, QStringLiteral("收货人："), QStringLiteral("； ")));
    const QString line = T(Between(AText, QStringLiteral("地址："), CRLF));
    if (line.endsWith(QLatin1Char(')'))) {
        const qsizetype open = line.lastIndexOf(QLatin1Char('('));
        R.SetDetailedAddress(T(line.left(open)));
        const qsizetype close = line.indexOf(QLatin1Char(')'), open + 1);
        R.SetPostCode(T(line.mid(open + 1, close - open - 1)));
    } else {
        R.SetDetailedAddress(line);
        R.SetPostCode(QString());
    }
    R.CatPhoneMobileNo(T(Between(AText, QStringLiteral("手机："), QStringLiteral("； "))));
    R.CatPhoneMobileNo(T(After(AText, QStringLiteral("固话："))
                             .section(QLatin1Char('\r'), 0, 0)
                             .section(QLatin1Char('\n'), 0, 0)));
}

void TAddressPicker_Hmlan::Virtual_Pick(const QString& AText, TAddressRecord& R)
{
    ParseReceiverBlock(GetReceiverBlock(AText), R);
    R.DeleteNoiseChars();
    if (R.IsAllEmpty()) {
        ParseReceiverBlock(AText, R);
        R.DeleteNoiseChars();
    }
}

void TAddressPicker_Hmlan::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    ParseReceiverBlock(GetReceiverBlock(AText), R.AddressRecord);
    R.AddressRecord.DeleteNoiseChars();
}

// --- any text ---

void TAddressPicker_Text::Virtual_Pick(const QString& AText, TAddressRecord& R)
{
    R.Clear();
    TAddressFuzzyBreaker breaker;
    if (breaker.BreakText(AText))
        R = breaker.AddressRecord;
}

void TAddressPicker_Text::Virtual_Catch(const QString& AText, TAddressRecordWithOrder& R)
{
    R = TAddressRecordWithOrder();
    Virtual_Pick(AText, R.AddressRecord);
}

// --- the list ---

namespace addresspicker_detail {
template <class T>
void Append(std::vector<std::unique_ptr<TAddressPicker>>& AItems, const char* AName, int AWebID,
    const QStringList& APrefixes)
{
    auto p = std::make_unique<T>();
    p->FPickerName = QString::fromUtf8(AName);
    p->WebID = AWebID;
    p->FPageUrlList = APrefixes;
    AItems.push_back(std::move(p));
}
} // namespace addresspicker_detail

void TAddressPickerMan::Init(TPickType APickType)
{
    FItems.clear();
    const TAddressPickerHosts& h = TAddressPickerHosts::Current();
    const QString http = QStringLiteral("http://");
    const QString https = QStringLiteral("https://");
    const QString detail = h.TaobaoOrder + QStringLiteral("/trade/detail/trade_item_detail.htm");
    const QString send = h.TaobaoLogistics + QStringLiteral("/user/consign.htm?trade_id");
    Append<TAddressPicker_001_TaobaoDetail>(FItems, "001_taobao", 1, {https + detail, http + detail});
    Append<TAddressPicker_002_TaobaoSend>(FItems, "002_taobao", 1, {https + send, http + send});
    if (APickType == TPickType::ptEmbeddedCatch)
        return;
    Append<TAddressPicker_003_TMallDetail>(
        FItems, "003_Tmall", 2, {http + h.TmallOrder + QStringLiteral("/detail/orderDetail.htm")});
    Append<TAddressPicker_004_1688>(FItems, "004_1688", 3,
        {http + h.AlibabaOrder + QStringLiteral("/order/unify_seller_detail.htm?orderId")});
    Append<TAddressPicker_005_Paipai>(
        FItems, "005_Paipai", 0, {http + h.PaipaiPay + QStringLiteral("/cgi-bin/deal_detail/view?deal_id=")});
    Append<TAddressPicker_Hmlan>(FItems, "Hmlan", 0, {});
    Append<TAddressPicker_Text>(FItems, "Text", 0, {});
}

TAddressPicker* TAddressPickerMan::FindPicker_ByUrl(const QString& AUrl) const
{
    if (AUrl.isEmpty())
        return nullptr;
    for (const auto& p : FItems)
        if (p->IsMatchUrl(AUrl))
            return p.get();
    return nullptr;
}

TAddressPicker* TAddressPickerMan::Catch_ByText(const QString& AText, TAddressRecordWithOrder& R) const
{
    R = TAddressRecordWithOrder();
    const QString text = WithCrLf(AText);
    if (T(text).isEmpty())
        return nullptr;
    for (const auto& p : FItems) {
        TAddressRecordWithOrder r;
        p->Catch_ByMemo(text, r);
        p->FLastPageText = text;
        if (r.IsValidAddress()) {
            R = r;
            return p.get();
        }
    }
    return nullptr;
}
