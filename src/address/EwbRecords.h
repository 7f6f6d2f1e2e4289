#pragma once
// What an electronic waybill request needs of its addresses and parcel:
// TEwbAddressRecord is one contact with the address broken into province,
// city, district, town and street (through the place library) and the
// numbers split into mobile and fixed ones; TEwbContentRecord is everything
// one electronic waybill carries, remembered between uses as a values text
// ("name=value" items, each followed by CR LF "###@###" CR LF).
//
// Numbers in texts are read with "." as the decimal point.

#include "address/AddressRecord.h"

#include <QString>

class TStrings;

struct TEwbAddressRecord {
    QString Province;
    QString City;
    QString District;
    QString Town;
    QString Street;
    QString TownAndStreet;
    QString AbsentProvince;
    QString AbsentCity;
    QString MobileNumber; // mobile numbers separated by one blank
    QString PhoneNumber; // fixed numbers separated by one blank
    QString Name;
    QString CompanyName;
    QString PostCode;

    // Empties every field but Street (every filling operation sets it).
    void Clear();
    void FromAddressRecord(const TAddressRecord& R1);
    TAddressRecord ToAddressRecord() const;

    bool IsProvinceAbsent() const { return Province.isEmpty() && !AbsentProvince.isEmpty(); }
    bool IsCityAbsent() const { return City.isEmpty() && !AbsentCity.isEmpty(); }
    QString GetProvinceOrAbsent() const { return Province.isEmpty() ? AbsentProvince : Province; }
    QString GetCityOrAbsent() const { return City.isEmpty() ? AbsentCity : City; }
};

struct TEwbContentRecord {
    TAddressRecord SenderAddress;
    TAddressRecord ReceiverAddress;
    QString GoodsName;
    QString GoodsQty; // as typed, possibly with a unit word
    QString GoodsSpec;
    QString GoodsWeight; // as typed, possibly with a unit word
    QString GoodsPackage;
    QString PaymentText;
    QString PaymentValue;
    QString ServiceText;
    QString ServiceValue;
    QString MonthlyAccountNo;
    QString InsureanceAmount;
    QString CodMoney;
    QString ReturnNo;
    bool NeedReturnBill = false;
    QString Freight;
    QString Remark;

    // Both addresses and the payment, service and money fields; the goods
    // fields, NeedReturnBill and Remark keep their values.
    void Clear();
    // Empties what is typed for one parcel: quantity, spec, weight, package,
    // remark, payment, insured amount, collection, return number and bill,
    // freight. The sender, goods name, service and monthly account are the
    // shop's and stay. A batch row starts from this: a value the tab typed
    // for another parcel is never sent or printed for it.
    void ClearParcelValues();
    void FromLastValuesText(const QString& AText);
    QString ToLastValuesText() const;
    // One item of such a values text ("" when missing; the first of a name,
    // compared without case), and the text with that item put last in place
    // of any before (left out when AValue is empty).
    static QString ItemOf(const QString& AText, const QString& AName);
    static QString WithItem(const QString& AText, const QString& AName, const QString& AValue);

    // The count of parcels, or "1" when the box holds none: a parcel
    // without a count of its own is one parcel, sent, printed and recorded so.
    // A count with its unit ("3件") is its number.
    QString ParcelCount() const;
    // Whether ACount is a count of parcels: empty (one parcel) or a whole
    // number of one or more, a unit word after it allowed. AValue gets it.
    static bool ReadParcelCount(const QString& ACount, int& AValue);
    static bool IsParcelCount(const QString& ACount);
    // What is said of a count that is none, for the box or the row named.
    static QString NotACountText(const QString& ACount);
    // Without its unit word; the default unless a whole number above 0.
    int GetGoodsQtyAsInteger(int ADefault) const;
    QString GetGoodsQtyAsIntegerString(int ADefault) const;
    // Without its unit word (no conversion between units); the default when
    // empty or no number.
    double GetGoodsWeightAsFloat(double ADefault) const;
    QString GetGoodsWeightAsFloatString(double ADefault) const;
    QString GetGoodsWeightAsFloatString_2f(double ADefault) const;
    double GetInsureanceAmountAsFloat(double ADefault) const;
    double GetCodMoneyAsFloat(double ADefault) const;
    double GetFreightAsFloat(double ADefault) const;
    QString GetInsureanceAmountAsFloatString(double ADefault) const;
    QString GetCodMoneyAsFloatString(double ADefault) const;
    QString GetFreightAsFloatString(double ADefault) const;
    int GetPaymentValueAsInteger(int ADefault) const;
    int GetServiceValueAsInteger(int ADefault) const;
    // "货物：name * qty", a line break, the remark; trimmed.
    QString GetGoodsInfoAndRemark() const;
};

class TxPhoneMobileNos {
public:
    TxPhoneMobileNos() = delete;

    // Splits a text of numbers into mobile numbers (AMobileNo) and fixed ones
    // (APhoneNo), each list joined by one blank; ANew gets all of them in
    // order. Full-width digits, hyphens and commas count as their ASCII forms;
    // a leading "86-" is dropped. Always true.
    static bool BreakPhoneMobileNos(
        const QString& AOld, QString& APhoneNo, QString& AMobileNo, QString& ANew);
    // The 11-digit mobile numbers among the items separated by blanks, line
    // breaks and commas; the list is emptied first. The number added.
    static int PickMobileNos_AsComma(const QString& APhoneNos, TStrings& AMobileNos);
};
