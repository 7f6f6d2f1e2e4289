#pragma once
// One contact on a waybill (sender or receiver): name, company, phone and
// mobile numbers, the whole postal address and the post code. Every write goes
// through a setter that drops one leading "：", then one leading ":", and
// trims, so values pasted after a head word arrive clean.

#include <QString>

class TAddressRecord {
public:
    QString Name() const { return FName; }
    QString CompanyName() const { return FCompanyName; }
    // One or more numbers joined by ",".
    QString PhoneMobileNo() const { return FPhoneMobileNo; }
    QString DetailedAddress() const { return FDetailedAddress; }
    QString PostCode() const { return FPostCode; }

    void SetName(const QString& AValue);
    void SetCompanyName(const QString& AValue);
    void SetPhoneMobileNo(const QString& AValue);
    void SetDetailedAddress(const QString& AValue);
    void SetPostCode(const QString& AValue);

    // All five fields empty, through the setters.
    void Clear();
    // Trims the five fields directly.
    void TrimAll();
    bool HasData() const;
    bool IsAllEmpty() const;

private:
    QString FName;
    QString FCompanyName;
    QString FPhoneMobileNo;
    QString FDetailedAddress;
    QString FPostCode;
};
