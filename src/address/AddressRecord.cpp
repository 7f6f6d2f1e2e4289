/*
 * Holds one postal address as five text fields, with the rules to clean, compare, check and print
 * it. Values enter through the setters, which strip a leading colon and outer blanks, so the
 * checks and printers can work on the fields directly. The printers differ mainly in field order,
 * separator and whether an empty field leaves a gap. The record with order data wraps an address
 * and adds buyer, order and goods texts, passing the address part of its work on to the inner
 * record.
 */
#include "address/AddressRecord.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xAddress.h"

#include <QStringList>

namespace addressrecord_detail {

const QString kCrLf = QStringLiteral("\r\n");
const QString kFullComma = QStringLiteral("，");

// One leading "：", then one leading ":", then trimmed.
QString NormaliseField(const QString& value)
{
    // Nearly every value needs nothing: kept as it is, not copied twice.
    if (!value.isEmpty() && value.front() != QChar(0xFF1A) && value.front() != QLatin1Char(':')
        && value.front().unicode() > 0x20 && value.back().unicode() > 0x20)
        return value;
    qsizetype start = 0;
    if (value.size() > start && value.at(start) == QChar(0xFF1A))
        ++start;
    if (value.size() > start && value.at(start) == QLatin1Char(':'))
        ++start;
    return prim::Trim(start == 0 ? value : value.mid(start));
}

// Parts joined left to right; an empty part adds neither itself nor a separator.
QString JoinSkipEmpty(std::initializer_list<const QString*> parts, const QString& separator)
{
    // The separator depends on what has been collected so far, not on the position, so an empty
    // first or middle part leaves no stray one: "A", "", "B" gives "A，B". The parts are pointers
    // and must outlive the call.
    QString result;
    for (const QString* part : parts) {
        if (part->isEmpty())
            continue;
        if (!result.isEmpty())
            result += separator;
        result += *part;
    }
    return result;
}

// Each entry ends with CR LF, the last one included, and an empty entry still takes up its line,
// so a field keeps its line number.
QString Lines(std::initializer_list<QString> lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + kCrLf;
    return result;
}

// The comparison form of a text: spaces and both kinds of comma go everywhere, while other white
// space can only go at the ends, through the final trim.
QString WithoutBlanksAndCommas(const QString& s)
{
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        if (c != QLatin1Char(' ') && c != QLatin1Char(',') && c != QChar(0xFF0C))
            result += c;
    }
    return prim::Trim(result);
}

} // namespace addressrecord_detail

void TAddressRecord::SetName(const QString& Value)
{
    FName = addressrecord_detail::NormaliseField(Value);
}
void TAddressRecord::SetCompanyName(const QString& Value)
{
    FCompanyName = addressrecord_detail::NormaliseField(Value);
}
void TAddressRecord::SetPhoneMobileNo(const QString& Value)
{
    FPhoneMobileNo = addressrecord_detail::NormaliseField(Value);
}
void TAddressRecord::SetDetailedAddress(const QString& Value)
{
    FDetailedAddress = addressrecord_detail::NormaliseField(Value);
}
void TAddressRecord::SetPostCode(const QString& Value)
{
    FPostCode = addressrecord_detail::NormaliseField(Value);
}

void TAddressRecord::Clear()
{
    SetName(QString());
    SetCompanyName(QString());
    SetPhoneMobileNo(QString());
    SetDetailedAddress(QString());
    SetPostCode(QString());
}

void TAddressRecord::TrimAll()
{
    FName = prim::Trim(FName);
    FCompanyName = prim::Trim(FCompanyName);
    FPhoneMobileNo = prim::Trim(FPhoneMobileNo);
    FDetailedAddress = prim::Trim(FDetailedAddress);
    FPostCode = prim::Trim(FPostCode);
}

// Removes full-width colons anywhere in a field, not just in front. Each field is copied first
// because remove() changes the string in place; going back through the setter also drops an ASCII
// colon that has now come to the front.
void TAddressRecord::DeleteNoiseChars()
{
    const QChar colon(0xFF1A);
    SetName(QString(FName).remove(colon));
    SetCompanyName(QString(FCompanyName).remove(colon));
    SetPhoneMobileNo(QString(FPhoneMobileNo).remove(colon));
    SetDetailedAddress(QString(FDetailedAddress).remove(colon));
    SetPostCode(QString(FPostCode).remove(colon));
}

void TAddressRecord::CatPhoneMobileNo(const QString& AMobilePhoneNo)
{
    // The new number is normalised before joining, because the setter sees only the start of the
    // joined text and would miss a colon in front of the second number.
    SetPhoneMobileNo(TxAddress::CatPhoneMobileNo(
        FPhoneMobileNo, addressrecord_detail::NormaliseField(AMobilePhoneNo), QStringLiteral(",")));
}

void TAddressRecord::AppendPhoneMobileNo(const QString& AText)
{
    // Normalised here and once more in CatPhoneMobileNo, so "::123" loses both colons.
    CatPhoneMobileNo(addressrecord_detail::NormaliseField(AText));
}

bool TAddressRecord::HasData() const
{
    return !IsAllEmpty();
}

bool TAddressRecord::IsAllEmpty() const
{
    return FName.isEmpty() && FCompanyName.isEmpty() && FPhoneMobileNo.isEmpty() && FDetailedAddress.isEmpty()
        && FPostCode.isEmpty();
}

bool TAddressRecord::IsSameWith(const TAddressRecord& R2) const
{
    return zAddressRecord::IsSameAddressRecord(*this, R2, true);
}

bool TAddressRecord::IsSameWith_IngorePostCode(const TAddressRecord& R2) const
{
    return zAddressRecord::IsSameAddressRecord(*this, R2, false);
}

// An empty postcode is accepted, but a filled one must look like a postcode. The name needs 1 to
// 10 UTF-16 units and the address at least 6; phone and company are not looked at.
bool TAddressRecord::IsValidAddress_Normal() const
{
    if (!FPostCode.isEmpty() && !TxAddress::IsLikePostCode(FPostCode))
        return false;
    if (FName.isEmpty() || FName.size() > 10)
        return false;
    return FDetailedAddress.size() >= 6;
}

bool TAddressRecord::IsValid_Name_Address() const
{
    return !FName.isEmpty() && !FDetailedAddress.isEmpty();
}

bool TAddressRecord::IsValid_Name_Address_PhoneNumber() const
{
    return IsValid_Name_Address() && !FPhoneMobileNo.isEmpty();
}

bool TAddressRecord::IsValid_Name_Address_PhoneNumber_PostCode() const
{
    // The postcode is optional and checked by length only, so six letters pass here, unlike in the
    // checks that call IsLikePostCode.
    return IsValid_Name_Address_PhoneNumber() && (FPostCode.isEmpty() || FPostCode.size() == 6);
}

// Does not ask for a name, but wants a longer address than IsValidAddress_Normal: 8 units instead
// of 6.
bool TAddressRecord::IsValid_TaobaoAddress() const
{
    if (!FPostCode.isEmpty() && !TxAddress::IsLikePostCode(FPostCode))
        return false;
    return FDetailedAddress.size() >= 8;
}

QString TAddressRecord::ToString_01() const
{
    return addressrecord_detail::JoinSkipEmpty(
        {&FName, &FDetailedAddress, &FCompanyName, &FPhoneMobileNo, &FPostCode},
        addressrecord_detail::kFullComma);
}

QString TAddressRecord::ToString_Name_Address_Company_PhoneNo_PostCode() const
{
    return ToString_01();
}

QString TAddressRecord::ToString_Name_Address_Company_PhoneNo() const
{
    return addressrecord_detail::JoinSkipEmpty(
        {&FName, &FDetailedAddress, &FCompanyName, &FPhoneMobileNo}, addressrecord_detail::kFullComma);
}

// Keeps the separators of empty fields, so a missing company shows as two commas in a row and the
// later fields keep their place.
QString TAddressRecord::ToString_Name_Address_Company_PhoneNo_PostCode_HoldEmpty() const
{
    return QStringList {FName, FDetailedAddress, FCompanyName, FPhoneMobileNo, FPostCode}.join(
        addressrecord_detail::kFullComma);
}

QString TAddressRecord::ToString_NoName() const
{
    return addressrecord_detail::JoinSkipEmpty(
        {&FDetailedAddress, &FCompanyName, &FPhoneMobileNo, &FPostCode}, addressrecord_detail::kFullComma);
}

QString TAddressRecord::ToString_ForSalesPicked() const
{
    return addressrecord_detail::JoinSkipEmpty(
        {&FName, &FPhoneMobileNo, &FDetailedAddress, &FCompanyName, &FPostCode},
        addressrecord_detail::kFullComma);
}

QString TAddressRecord::ToString_ForCopy() const
{
    return addressrecord_detail::Lines({FName, FDetailedAddress, FCompanyName, FPhoneMobileNo, FPostCode});
}

QString TAddressRecord::ToString_MsgBox() const
{
    return addressrecord_detail::Lines({
        QStringLiteral("姓名：") + FName,
        QStringLiteral("地址：") + FDetailedAddress,
        QStringLiteral("公司：") + FCompanyName,
        QStringLiteral("电话：") + FPhoneMobileNo,
        QStringLiteral("邮编：") + FPostCode,
    });
}

QString TAddressRecord::ToEwbString1_NamePhoneAddress() const
{
    // The first line break is added even when name and phone are both empty; the closing trim
    // removes it, along with the one at the end.
    QString text
        = addressrecord_detail::JoinSkipEmpty({&FName, &FPhoneMobileNo}, addressrecord_detail::kFullComma)
        + addressrecord_detail::kCrLf + FDetailedAddress + addressrecord_detail::kCrLf;
    if (!FCompanyName.isEmpty())
        text += FCompanyName + addressrecord_detail::kCrLf;
    return prim::Trim(text);
}

QString TAddressRecord::ToEwbString2_NamePhoneCompany_Address() const
{
    // Name, phone and company form one line. If all three are empty, head is empty too and the
    // join adds no line break before the address.
    const QString head
        = addressrecord_detail::JoinSkipEmpty({&FName, &FPhoneMobileNo, &FCompanyName}, QStringLiteral(" "));
    return prim::Trim(
        addressrecord_detail::JoinSkipEmpty({&head, &FDetailedAddress}, addressrecord_detail::kCrLf));
}

QString TAddressRecord::ToEwbString3_CompanyNamePhone() const
{
    return prim::Trim(
        addressrecord_detail::JoinSkipEmpty({&FCompanyName, &FName, &FPhoneMobileNo}, QStringLiteral(" ")));
}

QString TAddressRecord::ToEwbString4_CompanyNamePhoneAddress() const
{
    // The line break is added unconditionally, so the trim is needed when either the first line or
    // the address is empty.
    return prim::Trim(ToEwbString3_CompanyNamePhone() + addressrecord_detail::kCrLf + FDetailedAddress);
}

// Sets all five fields, so nothing of an earlier address remains and no Clear is needed first.
void TAddressRecord::FromDemo_Sender()
{
    SetName(QStringLiteral("张三"));
    SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文一路8888号801室"));
    SetCompanyName(QStringLiteral("杭州ABC软件有限公司"));
    SetPhoneMobileNo(QStringLiteral("0571-8888xxxx 139571xxxxx"));
    SetPostCode(QStringLiteral("310000"));
}

void TAddressRecord::FromDemo_Receiver()
{
    SetName(QStringLiteral("李四"));
    SetDetailedAddress(QStringLiteral("广东省深圳市罗湖区深南中路9999号901室"));
    SetCompanyName(QStringLiteral("深圳XYZ电子有限公司"));
    SetPhoneMobileNo(QStringLiteral("0755-8888xxxx 139755xxxxx"));
    SetPostCode(QStringLiteral("518000"));
}

// --- TAddressRecordWithOrder ---

void TAddressRecordWithOrder::Clear()
{
    AddressRecord.Clear();
    EBuyerID.clear();
}

void TAddressRecordWithOrder::DeleteNoiseChars()
{
    AddressRecord.DeleteNoiseChars();
    EBuyerID = prim::Trim(EBuyerID).remove(QChar(0xFF1A));
}

// The address is compared with its postcode, ignoring spaces and commas. The three order texts are
// only trimmed and compared without ASCII case, so a space inside an order number does make a
// difference.
bool TAddressRecordWithOrder::IsSameWith(const TAddressRecordWithOrder& R2) const
{
    return zAddressRecord::IsSameAddressRecord(AddressRecord, R2.AddressRecord, true)
        && prim::SameTextAscii(prim::Trim(EBuyerID), prim::Trim(R2.EBuyerID))
        && prim::SameTextAscii(prim::Trim(EOrderID), prim::Trim(R2.EOrderID))
        && prim::SameTextAscii(prim::Trim(EGoodsContent), prim::Trim(R2.EGoodsContent));
}

bool TAddressRecordWithOrder::IsValidAddress() const
{
    return AddressRecord.IsValidAddress_Normal();
}

QString TAddressRecordWithOrder::ToString_MsgBox() const
{
    // The address text already ends with a line break, so the three order lines follow directly,
    // making eight lines.
    return AddressRecord.ToString_MsgBox()
        + addressrecord_detail::Lines({
            QStringLiteral("买家ID：") + EBuyerID,
            QStringLiteral("订单ID：") + EOrderID,
            QStringLiteral("商品名称：") + EGoodsContent,
        });
}

// --- unit functions ---

bool zAddressRecord::IsSameAddressText(const QString& A, const QString& B)
{
    // "西湖区，文一路 8号" equals "西湖区文一路8号". Digits also run together, so the phone lists "138,139" and
    // "138139" count as the same.
    return prim::SameTextAscii(
        addressrecord_detail::WithoutBlanksAndCommas(A), addressrecord_detail::WithoutBlanksAndCommas(B));
}

bool zAddressRecord::IsSameAddressRecord(
    const TAddressRecord& R1, const TAddressRecord& R2, bool AWithPostCode)
{
    // Two empty fields are equal, so two empty records are the same, while a field filled on one
    // side only makes them differ. With AWithPostCode false the postcodes are not compared at all.
    return IsSameAddressText(R1.Name(), R2.Name()) && IsSameAddressText(R1.CompanyName(), R2.CompanyName())
        && IsSameAddressText(R1.PhoneMobileNo(), R2.PhoneMobileNo())
        && IsSameAddressText(R1.DetailedAddress(), R2.DetailedAddress())
        && (!AWithPostCode || IsSameAddressText(R1.PostCode(), R2.PostCode()));
}
