#include "address/EwbRecords.h"

#include "address/ChinaAddress.h"
#include "utils/system/IniFile.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xStr.h"
#include "utils/text/xString.h"

#include <QHash>
#include <QVariant>

#include <algorithm>

namespace ewbrecords_detail {

const QString Separator = QStringLiteral("\r\n###@###\r\n");

// The number in the general format: up to 15 significant digits, no trailing zeros.
QString GeneralText(double AValue)
{
    return TCustomIniFile::FloatToText(AValue);
}

QString Removed(QString AText, std::initializer_list<const char16_t*> AWords)
{
    for (const char16_t* word : AWords)
        AText.remove(QString::fromUtf16(word), Qt::CaseSensitive);
    return AText;
}

// "Added" to a blank-separated list.
void AddTo(QString& ATarget, const QString& ANumber)
{
    ATarget = ATarget.isEmpty() ? ANumber : ATarget + u' ' + ANumber;
}

bool IsNumberChar(QChar c)
{
    return c == u'-' || (c >= u'0' && c <= u'9') || c == u'X' || c == u'x';
}

// A values text read by item name (ASCII case ignored, the first item wins).
class TValues {
public:
    explicit TValues(const QString& AText)
    {
        QStringList items = AText.split(Separator);
        if (!items.isEmpty() && items.last().isEmpty())
            items.removeLast();
        for (const QString& item : items) {
            const qsizetype eq = item.indexOf(u'=');
            if (eq < 0)
                continue;
            const QString key = prim::LowerAscii(item.left(eq));
            if (!FValues.contains(key))
                FValues.insert(key, item.mid(eq + 1));
        }
    }
    QString Value(const char* AName) const { return Value(QLatin1String(AName)); }
    QString Value(const QString& AName) const { return FValues.value(prim::LowerAscii(AName)); }

private:
    QHash<QString, QString> FValues;
};

void Write(QString& AText, const char* AName, const QString& AValue)
{
    if (!AValue.isEmpty())
        AText += QLatin1String(AName) + u'=' + AValue + Separator;
}

} // namespace ewbrecords_detail

// ---------------------------------------------------------------- address

void TEwbAddressRecord::Clear()
{
    const QString street = Street;
    *this = TEwbAddressRecord();
    Street = street;
}

void TEwbAddressRecord::FromAddressRecord(const TAddressRecord& R1)
{
    TDetailedAddressRecord parts;
    parts.FromString(R1.DetailedAddress());
    Province = parts.Province;
    City = parts.City;
    District = parts.District;
    Town = parts.Town;
    Street = parts.Street;
    TownAndStreet = parts.GetTownAndStreet();
    AbsentProvince = parts.AbsentProvince;
    AbsentCity = parts.AbsentCity;

    QString newText;
    TxPhoneMobileNos::BreakPhoneMobileNos(R1.PhoneMobileNo(), PhoneNumber, MobileNumber, newText);
    if (MobileNumber.isEmpty() && PhoneNumber.isEmpty())
        PhoneNumber = R1.PhoneMobileNo();

    Name = R1.Name();
    CompanyName = R1.CompanyName();
    PostCode = R1.PostCode();
}

TAddressRecord TEwbAddressRecord::ToAddressRecord() const
{
    TAddressRecord r;
    // A missing middle part keeps its blank: the parts stay where a reader expects them.
    QString address;
    for (const QString* part : {&Province, &City, &District, &TownAndStreet})
        address = address.isEmpty() ? *part : address + u' ' + *part;
    r.SetDetailedAddress(address);

    QString numbers = MobileNumber + u',' + PhoneNumber;
    numbers.replace(u'，', u',').replace(u' ', u',').replace(QChar(0x3000), u',');
    QStringList kept;
    for (const QString& item : numbers.split(u',')) {
        const QString number = prim::Trim(QString(item).remove(u'?'));
        if (number.isEmpty())
            continue;
        bool seen = false;
        for (const QString& k : kept) {
            if (prim::SameTextAscii(k, number)) {
                seen = true;
                break;
            }
        }
        if (!seen)
            kept << number;
    }
    r.SetPhoneMobileNo(kept.join(u','));

    r.SetName(Name);
    r.SetCompanyName(CompanyName);
    r.SetPostCode(PostCode);
    return r;
}

// ---------------------------------------------------------------- content

void TEwbContentRecord::Clear()
{
    SenderAddress.Clear();
    ReceiverAddress.Clear();
    ServiceText.clear();
    ServiceValue.clear();
    PaymentText.clear();
    PaymentValue.clear();
    InsureanceAmount.clear();
    CodMoney.clear();
    ReturnNo.clear();
    MonthlyAccountNo.clear();
    Freight.clear();
}

void TEwbContentRecord::ClearParcelValues()
{
    GoodsQty.clear();
    GoodsSpec.clear();
    GoodsWeight.clear();
    GoodsPackage.clear();
    Remark.clear();
    PaymentText.clear();
    PaymentValue.clear();
    InsureanceAmount.clear();
    CodMoney.clear();
    ReturnNo.clear();
    NeedReturnBill = false;
    Freight.clear();
}

void TEwbContentRecord::FromLastValuesText(const QString& AText)
{
    Clear();
    const ewbrecords_detail::TValues v(AText);
    SenderAddress.SetName(v.Value("Sender.Name"));
    SenderAddress.SetDetailedAddress(v.Value("Sender.DetailedAddress"));
    SenderAddress.SetPhoneMobileNo(v.Value("Sender.PhoneMobileNo"));
    SenderAddress.SetCompanyName(v.Value("Sender.CompanyName"));
    SenderAddress.SetPostCode(v.Value("Sender.PostCode"));
    ReceiverAddress.SetName(v.Value("Receiver.Name"));
    ReceiverAddress.SetDetailedAddress(v.Value("Receiver.DetailedAddress"));
    ReceiverAddress.SetPhoneMobileNo(v.Value("Receiver.PhoneMobileNo"));
    ReceiverAddress.SetCompanyName(v.Value("Receiver.CompanyName"));
    ReceiverAddress.SetPostCode(v.Value("Receiver.PostCode"));
    GoodsName = v.Value("GoodsName");
    GoodsQty = v.Value("GoodsQty");
    GoodsSpec = v.Value("GoodsSpec");
    GoodsWeight = v.Value("GoodsWeight");
    GoodsPackage = v.Value("GoodsPackage");
    PaymentText = v.Value("PaymentText");
    PaymentValue = v.Value("PaymentValue");
    ServiceText = v.Value("ServiceText");
    ServiceValue = v.Value("ServiceValue");
    InsureanceAmount = v.Value("InsureanceAmount");
    MonthlyAccountNo = v.Value("MonthlyAccountNo");
    CodMoney = v.Value("CodMoney");
    ReturnNo = v.Value("ReturnNo");
    NeedReturnBill = TxString::StrToBoolean(prim::Trim(v.Value("NeedReturnBill")), false);
    Freight = v.Value("Freight");
    Remark = v.Value("Remark");
}

QString TEwbContentRecord::ItemOf(const QString& AText, const QString& AName)
{
    return ewbrecords_detail::TValues(AText).Value(AName);
}

QString TEwbContentRecord::WithItem(const QString& AText, const QString& AName, const QString& AValue)
{
    using ewbrecords_detail::Separator;
    const QString head = AName + u'=';
    QString text;
    for (const QString& item : AText.split(Separator))
        if (!item.isEmpty() && !item.startsWith(head, Qt::CaseInsensitive))
            text += item + Separator;
    if (!AValue.isEmpty())
        text += head + AValue + Separator;
    return text;
}

QString TEwbContentRecord::ToLastValuesText() const
{
    using ewbrecords_detail::Write;
    QString t;
    Write(t, "Sender.Name", SenderAddress.Name());
    Write(t, "Sender.DetailedAddress", SenderAddress.DetailedAddress());
    Write(t, "Sender.PhoneMobileNo", SenderAddress.PhoneMobileNo());
    Write(t, "Sender.CompanyName", SenderAddress.CompanyName());
    Write(t, "Sender.PostCode", SenderAddress.PostCode());
    Write(t, "Receiver.Name", ReceiverAddress.Name());
    Write(t, "Receiver.DetailedAddress", ReceiverAddress.DetailedAddress());
    Write(t, "Receiver.PhoneMobileNo", ReceiverAddress.PhoneMobileNo());
    Write(t, "Receiver.CompanyName", ReceiverAddress.CompanyName());
    Write(t, "Receiver.PostCode", ReceiverAddress.PostCode());
    Write(t, "GoodsName", GoodsName);
    Write(t, "GoodsQty", GoodsQty);
    Write(t, "GoodsSpec", GoodsSpec);
    Write(t, "GoodsWeight", GoodsWeight);
    Write(t, "GoodsPackage", GoodsPackage);
    Write(t, "PaymentText", PaymentText);
    Write(t, "PaymentValue", PaymentValue);
    Write(t, "ServiceText", ServiceText);
    Write(t, "ServiceValue", ServiceValue);
    Write(t, "InsureanceAmount", InsureanceAmount);
    Write(t, "MonthlyAccountNo", MonthlyAccountNo);
    Write(t, "CodMoney", CodMoney);
    Write(t, "ReturnNo", ReturnNo);
    Write(t, "NeedReturnBill", NeedReturnBill ? QStringLiteral("1") : QStringLiteral("0"));
    Write(t, "Freight", Freight);
    Write(t, "Remark", Remark);
    return t;
}

QString TEwbContentRecord::ParcelCount() const
{
    int n = 0;
    return ReadParcelCount(GoodsQty, n) ? QString::number(n) : GoodsQty;
}

bool TEwbContentRecord::ReadParcelCount(const QString& ACount, int& AValue)
{
    QString s = ACount.trimmed();
    AValue = 1;
    if (s.isEmpty())
        return true;
    for (const char16_t* unit : {u"PCS", u"PC", u"件", u"个", u"双", u"盒", u"只", u"把"}) {
        const QString word = QString::fromUtf16(unit);
        if (s.endsWith(word, Qt::CaseInsensitive)) {
            s = s.left(s.size() - word.size()).trimmed();
            break;
        }
    }
    if (s.isEmpty() || std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return false;
    bool ok = false;
    const int n = s.toInt(&ok);
    if (!ok || n < 1)
        return false;
    AValue = n;
    return true;
}

bool TEwbContentRecord::IsParcelCount(const QString& ACount)
{
    int n = 0;
    return ReadParcelCount(ACount, n);
}

QString TEwbContentRecord::NotACountText(const QString& ACount)
{
    return QStringLiteral("件数“%1”不是有效的件数：件数必须是1或以上的整数（空着算1件）。")
        .arg(ACount.trimmed());
}

int TEwbContentRecord::GetGoodsQtyAsInteger(int ADefault) const
{
    const QString s
        = ewbrecords_detail::Removed(GoodsQty, {u"PCS", u"PC", u"件", u"个", u"双", u"盒", u"只", u"把"});
    const int n = prim::StrToIntDef(s, 0);
    return n > 0 ? n : ADefault;
}

QString TEwbContentRecord::GetGoodsQtyAsIntegerString(int ADefault) const
{
    return QString::number(GetGoodsQtyAsInteger(ADefault));
}

double TEwbContentRecord::GetGoodsWeightAsFloat(double ADefault) const
{
    const QString s = prim::Trim(GoodsWeight);
    if (s.isEmpty())
        return ADefault;
    const double v = prim::StrToFloatDef(
        ewbrecords_detail::Removed(s, {u"KG", u"Kg", u"公斤", u"斤", u"千克", u"克"}), -1);
    return v == -1 ? ADefault : v;
}

QString TEwbContentRecord::GetGoodsWeightAsFloatString(double ADefault) const
{
    return ewbrecords_detail::GeneralText(GetGoodsWeightAsFloat(ADefault));
}

QString TEwbContentRecord::GetGoodsWeightAsFloatString_2f(double ADefault) const
{
    return TxStr::AnsiFormat_ToWideString("%.2f", {GetGoodsWeightAsFloat(ADefault)});
}

double TEwbContentRecord::GetInsureanceAmountAsFloat(double ADefault) const
{
    return prim::StrToFloatDef(InsureanceAmount, ADefault);
}

double TEwbContentRecord::GetCodMoneyAsFloat(double ADefault) const
{
    return prim::StrToFloatDef(CodMoney, ADefault);
}

double TEwbContentRecord::GetFreightAsFloat(double ADefault) const
{
    return prim::StrToFloatDef(Freight, ADefault);
}

QString TEwbContentRecord::GetInsureanceAmountAsFloatString(double ADefault) const
{
    return ewbrecords_detail::GeneralText(GetInsureanceAmountAsFloat(ADefault));
}

QString TEwbContentRecord::GetCodMoneyAsFloatString(double ADefault) const
{
    return ewbrecords_detail::GeneralText(GetCodMoneyAsFloat(ADefault));
}

QString TEwbContentRecord::GetFreightAsFloatString(double ADefault) const
{
    return ewbrecords_detail::GeneralText(GetFreightAsFloat(ADefault));
}

int TEwbContentRecord::GetPaymentValueAsInteger(int ADefault) const
{
    return prim::StrToIntDef(PaymentValue, ADefault);
}

int TEwbContentRecord::GetServiceValueAsInteger(int ADefault) const
{
    return prim::StrToIntDef(ServiceValue, ADefault);
}

QString TEwbContentRecord::GetGoodsInfoAndRemark() const
{
    return prim::Trim(
        QStringLiteral("货物：%1 * %2").arg(GoodsName, GoodsQty) + QStringLiteral("\r\n") + Remark);
}

// ---------------------------------------------------------------- numbers

bool TxPhoneMobileNos::BreakPhoneMobileNos(
    const QString& AOld, QString& APhoneNo, QString& AMobileNo, QString& ANew)
{
    using namespace ewbrecords_detail;
    APhoneNo.clear();
    AMobileNo.clear();
    ANew.clear();

    QString text = AOld;
    for (QChar& c : text) {
        if (c == u'，' || c == u',')
            c = u' ';
        else if (c == u'－')
            c = u'-';
        else if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) // "０" to "９"
            c = QChar(u'0' + (c.unicode() - 0xFF10));
    }

    auto finish = [&](QString number) {
        // A run of hyphens or x without a digit ("Fax", " - ") is no number.
        bool hasDigit = false;
        for (QChar c : number)
            hasDigit = hasDigit || (c >= u'0' && c <= u'9');
        if (!hasDigit)
            return;
        if (number.startsWith(QStringLiteral("86-")))
            number.remove(0, 3);
        AddTo(TxString::IsMobileNo(number) ? AMobileNo : APhoneNo, number);
        AddTo(ANew, number);
    };

    QString number;
    for (QChar c : text) {
        if (IsNumberChar(c)) {
            number += c;
        } else if (!number.isEmpty()) {
            finish(number);
            number.clear();
        }
    }
    if (!number.isEmpty())
        finish(number);
    return true;
}

int TxPhoneMobileNos::PickMobileNos_AsComma(const QString& APhoneNos, TStrings& AMobileNos)
{
    AMobileNos.Clear();
    QString text = APhoneNos;
    text.replace(u' ', u'|')
        .replace(QStringLiteral("\r\n"), QStringLiteral("|"))
        .replace(u',', u'|')
        .replace(u'，', u'|');
    int added = 0;
    for (const QString& item : text.split(u'|')) {
        if (TxStr::IsMobile_13_14_15_16_17_18_19(item)) {
            AMobileNos.Add(item);
            ++added;
        }
    }
    return added;
}
