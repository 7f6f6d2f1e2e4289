#pragma once
// The waybill fields of a party (sender or receiver) on a sheet: an address
// record written into the fields a courier form may show (the address broken
// into its parts, the phone into phone and mobile, the joined forms) and read
// back from the fields the form shows.

#include "address/AddressRecord.h"

#include <QString>

#include <functional>

class TBillFieldList;
class TBillSheet;

enum class TBillParty { Sender, Receiver };

class TBillPartyFields {
public:
    TBillPartyFields() = delete;

    // The address as shown: the detailed-address field when the form shows
    // it, else its parts joined; the stored field when nothing is shown.
    static QString DetailedAddress(const TBillSheet& ASheet, TBillParty AParty);
    // The shown phone fields, each number once.
    static QString PhoneMobileNo(const TBillSheet& ASheet, TBillParty AParty);
    static TAddressRecord Record(const TBillSheet& ASheet, TBillParty AParty);
    // The width of the address-book column a party field's value goes to
    // (an address part: the whole address's); 0 for other fields.
    static int StoredLength(const QString& AFieldName);

    // The address and its parts (country, province, city, district, town,
    // street; the station and, for the receiver, the marks by place).
    // AAfterParts runs once the parts are written (the receiver's mark look-up).
    static void SetDetailedAddress(TBillSheet& ASheet, TBillParty AParty, const QString& AText,
        const std::function<void()>& AAfterParts = {});
    static void SetPhoneMobileNo(TBillSheet& ASheet, TBillParty AParty, const QString& AText);
    // The name (the sender's also as the signature).
    static void SetName(TBillSheet& ASheet, TBillParty AParty, const QString& AName);
    // Every field of the record; the caller repaints.
    static void SetRecord(TBillSheet& ASheet, TBillParty AParty, const TAddressRecord& ARecord,
        const std::function<void()>& AAfterParts = {});
    // The fields of AFields that AWrite writes into a sheet holding them.
    static QStringList WrittenFieldNames(
        const TBillFieldList& AFields, const std::function<void(TBillSheet&)>& AWrite);
    // The fields of ASheet that SetRecord writes for the party.
    static QStringList RecordFieldNames(const TBillSheet& ASheet, TBillParty AParty);
};
