#include "bill/printing/FrameBillWithAddress.h"

#include "address/AddressLines.h"
#include "address/ChinaAddress.h"
#include "address/DlgExpressAddress.h"
#include "address/DlgPasteAddress.h"
#include "address/EwbRecords.h"
#include "address/ExpressAddress.h"
#include "bill/engine/BillNames.h"
#include "utils/system/xWin.h"
#include "utils/text/xString.h"
#include <exception>

namespace framebillwithaddress_detail {

// The city library is large; one copy serves every frame.
TChinaAddressMan& AddressMan()
{
    static TChinaAddressMan man;
    return man;
}

QString Cat(const QString& A, const QString& B)
{
    return TxString::CatWords(A, B);
}

} // namespace framebillwithaddress_detail

using namespace framebillwithaddress_detail;

QString TFrameBillWithAddress::FieldValue(const QString& AFieldName) const
{
    return BillPanel1->Sheet().Fields.Values(AFieldName);
}

QString TFrameBillWithAddress::VisibleValue(const QString& AFieldName) const
{
    return BillPanel1->Sheet().GetVisibleFieldValueAsString(AFieldName);
}

void TFrameBillWithAddress::SetFieldValue(const QString& AFieldName, const QString& AValue)
{
    BillPanel1->Sheet().Fields.SetValues(AFieldName, AValue);
}

void TFrameBillWithAddress::RepaintAll()
{
    BillPanel1->Sheet().RepaintAllBlocks_Force();
}

QString TFrameBillWithAddress::_SenderDetailedAddress() const
{
    const TBillSheet& s = BillPanel1->Sheet();
    if (s.IsVisibleFieldName(QStringLiteral("发件详细地址")))
        return VisibleValue(QStringLiteral("发件详细地址"));
    QString r = VisibleValue(QStringLiteral("发件省份"));
    if (s.IsVisibleFieldName(QStringLiteral("发件市县")))
        r = Cat(r, VisibleValue(QStringLiteral("发件市县")));
    else
        r = Cat(Cat(r, VisibleValue(QStringLiteral("发件市"))), VisibleValue(QStringLiteral("发件县")));
    const QString town = VisibleValue(QStringLiteral("发件乡镇"));
    const QString street = VisibleValue(QStringLiteral("发件街道门牌号"));
    if (!s.IsVisibleFieldName(QStringLiteral("发件乡镇")) || street.startsWith(town, Qt::CaseInsensitive))
        r = Cat(r, street);
    else
        r = Cat(Cat(r, town), street);
    r = Cat(r, VisibleValue(QStringLiteral("发件国家"))).trimmed();
    return r.isEmpty() ? FieldValue(QStringLiteral("发件详细地址")) : r;
}

QString TFrameBillWithAddress::_ReceiverDetailedAddress() const
{
    const TBillSheet& s = BillPanel1->Sheet();
    if (s.IsVisibleFieldName(QStringLiteral("收件详细地址")))
        return VisibleValue(QStringLiteral("收件详细地址"));
    QString r = VisibleValue(QStringLiteral("收件省份"));
    if (s.IsVisibleFieldName(QStringLiteral("收件市县")))
        r = Cat(r, VisibleValue(QStringLiteral("收件市县")));
    else
        r = Cat(Cat(r, VisibleValue(QStringLiteral("收件市"))), VisibleValue(QStringLiteral("收件县")));
    const QString town = VisibleValue(QStringLiteral("收件乡镇"));
    const QString street = VisibleValue(QStringLiteral("收件街道门牌号"));
    if (!s.IsVisibleFieldName(QStringLiteral("收件乡镇")))
        r = Cat(r, street);
    else if (street.startsWith(town, Qt::CaseInsensitive))
        r += street;
    else
        r += town + street;
    r = Cat(r, VisibleValue(QStringLiteral("收件国家"))).trimmed();
    return r.isEmpty() ? FieldValue(QStringLiteral("收件详细地址")) : r;
}

QString TFrameBillWithAddress::_SenderPhoneMobileNo() const
{
    QStringList parts;
    for (const QString& f :
        {QStringLiteral("发件人手机电话"), QStringLiteral("发件人电话"), QStringLiteral("发件人手机")})
        if (BillPanel1->Sheet().GetReferenceCount_ByField(BillPanel1->Sheet().Fields.Find_ByFieldName(f)) > 0
            && !FieldValue(f).isEmpty())
            parts << FieldValue(f);
    const QString r = parts.join(QLatin1Char(',')).trimmed();
    return r.isEmpty() ? FieldValue(QStringLiteral("发件人手机电话")) : r;
}

QString TFrameBillWithAddress::_ReceiverPhoneMobileNo() const
{
    QStringList parts;
    for (const QString& f :
        {QStringLiteral("收件人手机电话"), QStringLiteral("收件人电话"), QStringLiteral("收件人手机")})
        if (!VisibleValue(f).isEmpty())
            parts << VisibleValue(f);
    const QString r = parts.join(QLatin1Char(',')).trimmed();
    return r.isEmpty() ? FieldValue(QStringLiteral("收件人手机电话")) : r;
}

namespace framebillwithaddress_detail {

struct TAddressParts {
    QString Country, Province, City, District, Town, Street;
};

TAddressParts Break(const QString& AText)
{
    TAddressParts p;
    QString rest = AText;
    QString country, remain;
    if (TxCountry::GetCountry(AText, country, remain) && !country.isEmpty()) {
        p.Country = country;
        rest = remain;
    }
    TChinaAddressMan& man = AddressMan();
    if (man.DoBreak(rest)) {
        p.Province = man.Province;
        p.City = man.City;
        p.District = man.District;
        p.Town = man.Town;
        p.Street = man.Street;
    }
    return p;
}

} // namespace framebillwithaddress_detail

void TFrameBillWithAddress::Set_SenderDetailedAddress(const QString& AText)
{
    SetFieldValue(QStringLiteral("发件详细地址"), AText);
    const TAddressParts p = Break(AText);
    SetFieldValue(QStringLiteral("发件国家"), p.Country);
    SetFieldValue(QStringLiteral("发件省份"), p.Province);
    SetFieldValue(QStringLiteral("发件市县"), p.City + p.District);
    SetFieldValue(QStringLiteral("发件市"), p.City);
    SetFieldValue(QStringLiteral("发件县"), p.District);
    SetFieldValue(QStringLiteral("发件乡镇"), p.Town);
    SetFieldValue(QStringLiteral("发件街道门牌号"), p.Street);
    SetFieldValue(QStringLiteral("始发站"), p.Province + p.City);
}

void TFrameBillWithAddress::Set_ReceiverDetailedAddress(const QString& AText)
{
    SetFieldValue(QStringLiteral("收件详细地址"), AText);
    const TAddressParts p = Break(AText);
    SetFieldValue(QStringLiteral("收件国家"), p.Country);
    SetFieldValue(QStringLiteral("收件省份"), p.Province);
    SetFieldValue(QStringLiteral("收件市县"), p.City + p.District);
    SetFieldValue(QStringLiteral("收件市"), p.City);
    SetFieldValue(QStringLiteral("收件县"), p.District);
    SetFieldValue(QStringLiteral("收件乡镇"), p.Town);
    SetFieldValue(QStringLiteral("收件街道门牌号"), p.Street);
    SetFieldValue(QStringLiteral("大头笔(省市)"), p.Province + p.City);
    SetFieldValue(QStringLiteral("大头笔(省市县)"), p.Province + p.City + p.District);
    SetFieldValue(QStringLiteral("大头笔(省县)"), p.Province + p.District);
    SetFieldValue(QStringLiteral("大头笔(市县)"), p.City + p.District);
    SetFieldValue(QStringLiteral("目的站"), p.Province + p.City);
}

void TFrameBillWithAddress::Set_SenderPhoneMobileNo(const QString& AText)
{
    QString phone, mobile, joined;
    TxPhoneMobileNos::BreakPhoneMobileNos(AText, phone, mobile, joined);
    SetFieldValue(QStringLiteral("发件人电话"), phone);
    SetFieldValue(QStringLiteral("发件人手机"), mobile);
    SetFieldValue(QStringLiteral("发件人手机电话"), joined);
}

void TFrameBillWithAddress::Set_ReceiverPhoneMobileNo(const QString& AText)
{
    QString phone, mobile, joined;
    TxPhoneMobileNos::BreakPhoneMobileNos(AText, phone, mobile, joined);
    SetFieldValue(QStringLiteral("收件人电话"), phone);
    SetFieldValue(QStringLiteral("收件人手机"), mobile);
    SetFieldValue(QStringLiteral("收件人手机电话"), joined);
}

TAddressRecord TFrameBillWithAddress::SenderAddressRecord() const
{
    TAddressRecord r;
    r.SetName(FieldValue(QStringLiteral("发件人姓名")));
    r.SetCompanyName(FieldValue(QStringLiteral("发件人单位名称")));
    r.SetPhoneMobileNo(_SenderPhoneMobileNo());
    r.SetDetailedAddress(_SenderDetailedAddress());
    r.SetPostCode(FieldValue(QStringLiteral("发件邮编")));
    return r;
}

void TFrameBillWithAddress::SetSenderAddressRecord(const TAddressRecord& ARecord)
{
    SetFieldValue(QStringLiteral("发件人姓名"), ARecord.Name());
    SetFieldValue(QStringLiteral("发件人单位名称"), ARecord.CompanyName());
    Set_SenderDetailedAddress(ARecord.DetailedAddress());
    Set_SenderPhoneMobileNo(ARecord.PhoneMobileNo());
    SetFieldValue(QStringLiteral("发件邮编"), ARecord.PostCode());
    SetFieldValue(QStringLiteral("发件人姓名电话地址"), ARecord.ToEwbString1_NamePhoneAddress());
    SetFieldValue(QStringLiteral("发件人姓名电话公司地址"), ARecord.ToEwbString2_NamePhoneCompany_Address());
    SetFieldValue(QStringLiteral("发件人公司姓名电话"), ARecord.ToEwbString3_CompanyNamePhone());
    SetFieldValue(QStringLiteral("发件人公司姓名电话地址"), ARecord.ToEwbString4_CompanyNamePhoneAddress());
    RepaintAll();
}

TAddressRecord TFrameBillWithAddress::ReceiverAddressRecord() const
{
    TAddressRecord r;
    r.SetName(FieldValue(QStringLiteral("收件人姓名")));
    r.SetCompanyName(FieldValue(QStringLiteral("收件人单位名称")));
    r.SetPhoneMobileNo(_ReceiverPhoneMobileNo());
    r.SetDetailedAddress(_ReceiverDetailedAddress());
    r.SetPostCode(FieldValue(QStringLiteral("收件邮编")));
    return r;
}

void TFrameBillWithAddress::SetReceiverAddressRecord(const TAddressRecord& ARecord)
{
    SetFieldValue(QStringLiteral("收件人姓名"), ARecord.Name());
    Set_ReceiverDetailedAddress(ARecord.DetailedAddress());
    SetFieldValue(QStringLiteral("收件人单位名称"), ARecord.CompanyName());
    Set_ReceiverPhoneMobileNo(ARecord.PhoneMobileNo());
    SetFieldValue(QStringLiteral("收件邮编"), ARecord.PostCode());
    SetFieldValue(QStringLiteral("收件人姓名电话地址"), ARecord.ToEwbString1_NamePhoneAddress());
    SetFieldValue(QStringLiteral("收件人姓名电话公司地址"), ARecord.ToEwbString2_NamePhoneCompany_Address());
    SetFieldValue(QStringLiteral("收件人公司姓名电话"), ARecord.ToEwbString3_CompanyNamePhone());
    SetFieldValue(QStringLiteral("收件人公司姓名电话地址"), ARecord.ToEwbString4_CompanyNamePhoneAddress());
    RepaintAll();
}

void TFrameBillWithAddress::ClearSenderAddressRecord()
{
    SetSenderAddressRecord(TAddressRecord());
}

void TFrameBillWithAddress::ClearReceiverAddressRecord()
{
    SetReceiverAddressRecord(TAddressRecord());
    _EBuyerID.clear();
    _EOrderID.clear();
}

bool TFrameBillWithAddress::Sub_SelectSender()
{
    SetActiveBlock(nullptr);
    TAddressRecord chosen;
    if (!TDlgExpressAddressList_UI::Show(window(), true, SenderAddressRecord(), chosen))
        return false;
    SetSenderAddressRecord(chosen);
    return true;
}

bool TFrameBillWithAddress::Sub_SelectReceiver()
{
    SetActiveBlock(nullptr);
    TAddressRecord chosen;
    if (!TDlgExpressAddressList_UI::Show(window(), false, ReceiverAddressRecord(), chosen))
        return false;
    SetReceiverAddressRecord(chosen);
    _EBuyerID.clear();
    _EOrderID.clear();
    return true;
}

bool TFrameBillWithAddress::Sub_PasteReceiver()
{
    SetActiveBlock(nullptr);
    TAddressRecord r;
    if (!TDlgPasteAddress_UI::Show(window(), false, r))
        return false;
    SetReceiverAddressRecord(r);
    return true;
}

void TFrameBillWithAddress::Sub_SwapSenderReceiverAddress()
{
    const TAddressRecord s = SenderAddressRecord();
    const TAddressRecord r = ReceiverAddressRecord();
    SetSenderAddressRecord(r);
    SetReceiverAddressRecord(s);
}
