#pragma once
// Finds a receiver in pasted text that follows no known layout: the text is
// cut into pieces at line breaks and punctuation, and each piece is
// recognised by what it looks like (post code, phone numbers, person name,
// company name, address). When that finds no whole address the text is cut
// again at blanks too.
//
// Two breakers share the steps: TAddressFuzzyBreaker2017 (behind the fuzzy
// extracter) also deletes the word "收货地址"; TAddressFuzzyBreaker (behind the
// plain-text shop picker) does not, so "收货" stays in front of an address.
// A breaker is made for one text, asked once and dropped.

#include "address/AddressRecord.h"

#include <QStringList>

class TAddressFuzzyBreakerBase {
public:
    virtual ~TAddressFuzzyBreakerBase() = default;

    // True when the last attempt found a whole address (IsWholeInfo);
    // AddressRecord holds what was found either way.
    bool BreakText(const QString& AText);
    // An address, and a name or a number.
    bool IsWholeInfo() const { return GetIsWholeInfo(); }
    bool GetIsWholeInfo() const;

    TAddressRecord AddressRecord;

protected:
    explicit TAddressFuzzyBreakerBase(bool ADeleteReceiveAddressWord)
        : FDeleteReceiveAddressWord(ADeleteReceiveAddressWord)
    {
    }

    bool DoBreakLines();
    void Pick_PostCode();
    void Pick_PhoneMobileNos();
    void Pick_Name();
    void Pick_CompanyName();
    void Pick_DetailedAddress();
    // Appends a number, then drops repeats and empty items.
    void AddPhoneMobileNo(const QString& t);

    // The pieces of the text not assigned yet.
    QStringList FLines;

private:
    void SplitIntoLines(const QString& AText);
    // Takes the first piece that passes the test; "" when none does.
    template <typename Test> QString TakeFirst(Test test);

    bool FDeleteReceiveAddressWord;
};

class TAddressFuzzyBreaker2017 : public TAddressFuzzyBreakerBase {
public:
    TAddressFuzzyBreaker2017()
        : TAddressFuzzyBreakerBase(true)
    {
    }
};

class TAddressFuzzyBreaker : public TAddressFuzzyBreakerBase {
public:
    TAddressFuzzyBreaker()
        : TAddressFuzzyBreakerBase(false)
    {
    }
};
