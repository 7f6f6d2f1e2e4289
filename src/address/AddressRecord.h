#pragma once
// One contact on a waybill (sender or receiver) as it travels through the
// program: the address book stores it, the paste and catch dialogs fill it
// from text, the waybill frames print it.
//
// Every write of a field goes through its setter, which drops one leading
// "：", then one leading ":", and trims; a head such as "姓名：" in front of
// the value stays (the text readers cut heads). Lengths count UTF-16 units,
// comparisons fold ASCII letters only. Nothing here throws.

#include <QString>

class TAddressRecord {
public:
    const QString& Name() const { return FName; }
    const QString& CompanyName() const { return FCompanyName; }
    // One or more numbers joined by ",".
    const QString& PhoneMobileNo() const { return FPhoneMobileNo; }
    const QString& DetailedAddress() const { return FDetailedAddress; }
    const QString& PostCode() const { return FPostCode; }

    void SetName(const QString& Value);
    void SetCompanyName(const QString& Value);
    void SetPhoneMobileNo(const QString& Value);
    void SetDetailedAddress(const QString& Value);
    void SetPostCode(const QString& Value);

    void Clear();
    // Trims the fields directly (the one write that skips the setters).
    void TrimAll();
    // Removes every "：" from each field, wherever it stands.
    void DeleteNoiseChars();
    // Appends a number after "," unless it is empty or already held.
    void CatPhoneMobileNo(const QString& AMobilePhoneNo);
    void AppendPhoneMobileNo(const QString& AText);

    bool HasData() const;
    bool IsAllEmpty() const;
    bool IsSameWith(const TAddressRecord& R2) const;
    bool IsSameWith_IngorePostCode(const TAddressRecord& R2) const;

    // A name of 1 to 10 characters, an address of at least 6 and a post
    // code that is empty or looks like one.
    bool IsValidAddress_Normal() const;
    bool IsValid_Name_Address() const;
    bool IsValid_Name_Address_PhoneNumber() const;
    // As above, and a post code that is empty or 6 characters long.
    bool IsValid_Name_Address_PhoneNumber_PostCode() const;
    // An address of at least 8 characters and a post code that is empty or
    // looks like one; name and phone are not asked for.
    bool IsValid_TaobaoAddress() const;

    // Text forms; "，" joins skip empty parts unless the name says HoldEmpty.
    QString ToString_01() const;
    QString ToString_Name_Address_Company_PhoneNo_PostCode() const;
    QString ToString_Name_Address_Company_PhoneNo() const;
    QString ToString_Name_Address_Company_PhoneNo_PostCode_HoldEmpty() const;
    QString ToString_NoName() const;
    QString ToString_ForSalesPicked() const;
    // Five lines, each followed by CR LF, empty ones kept.
    QString ToString_ForCopy() const;
    QString ToString_MsgBox() const;
    QString ToEwbString1_NamePhoneAddress() const;
    QString ToEwbString2_NamePhoneCompany_Address() const;
    QString ToEwbString3_CompanyNamePhone() const;
    QString ToEwbString4_CompanyNamePhoneAddress() const;

    void FromDemo_Sender();
    void FromDemo_Receiver();

    // Readers of the shops' one-line layouts (AddressShopText.cpp).
    bool FromAddressString_1688(const QString& AAddressString);
    bool FromAddressString_Paipai(const QString& AAddressString);
    bool FromAddressString_Taobao_Detail(const QString& AText);
    bool FromAddressString_Taobao_Send(const QString& AText);
    bool FromAddressString_TMall_Detail(const QString& AAddressString);

private:
    QString FName;
    QString FCompanyName;
    QString FPhoneMobileNo;
    QString FDetailedAddress;
    QString FPostCode;
};

// The receiver found on a shop's order page with the buyer, order and goods.
struct TAddressRecordWithOrder {
    TAddressRecord AddressRecord;
    QString EBuyerID;
    QString EOrderID;
    // Items joined by "，".
    QString EGoodsContent;

    // Clears the address and the buyer; the order and goods stay.
    void Clear();
    void DeleteNoiseChars();
    bool IsSameWith(const TAddressRecordWithOrder& R2) const;
    bool IsValidAddress() const;
    QString ToString_MsgBox() const;
};

// An address book entry: the address with its remark.
struct TAddressRecordWithRemark {
    TAddressRecord FAddressRecord;
    QString Remark;
};

namespace zAddressRecord {

// Equal once blanks, "," and "，" are taken out and both are trimmed,
// ignoring the case of ASCII letters.
bool IsSameAddressText(const QString& A, const QString& B);
// Name, company, numbers and address (and the post code when asked) each
// equal by IsSameAddressText.
bool IsSameAddressRecord(const TAddressRecord& R1, const TAddressRecord& R2, bool AWithPostCode);

} // namespace zAddressRecord
