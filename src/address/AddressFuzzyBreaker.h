#pragma once
// Finds a receiver in pasted text that follows no known layout: the text is
// cut into pieces at line breaks, punctuation and blanks, and each piece is
// recognised by what it looks like (post code, phone numbers, person name,
// company name, address). Numbers are found inside pieces too; the text
// beside a number stays (a name glued to it is the best name). Nothing of
// the address is dropped: the pieces from the first to the last one that
// looks like an address are put back together as they were written.
//
// Two breakers share the steps: TAddressFuzzyBreaker2017 (behind the fuzzy
// extracter) also deletes the word "收货地址"; TAddressFuzzyBreaker (behind the
// plain-text shop picker) does not, so "收货" stays in front of an address.
// A breaker is made for one text, asked once and dropped.

#include "address/AddressRecord.h"

#include <QSet>
#include <QStringList>

#include <vector>

class TAddressFuzzyBreakerBase {
public:
    virtual ~TAddressFuzzyBreakerBase() = default;

    // True when the last attempt found a whole address (IsWholeInfo);
    // AddressRecord holds what was found either way.
    bool BreakText(const QString& AText);
    // A piece that can only be a name: Chinese characters (and the dot of
    // minority names), no place, no digit, not a word of a chat.
    static bool IsStandAloneName(const QString& s);
    // An address, and a name or a number.
    bool IsWholeInfo() const { return GetIsWholeInfo(); }
    bool GetIsWholeInfo() const;

    TAddressRecord AddressRecord;
    // The address found before the clean-up drops a short one.
    QString AddressCandidate;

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

    struct TPiece {
        QString Text;
        bool BesideNumber = false; // written against a number ("王芳13800138000")
        bool Latin = false; // a name in Latin letters ("Tom Lee")
        bool Taken = false;
        bool Named = false; // written after a name head ("收货人：")
        int Group = 0; // the comma group (line) it was written in
        bool BeforeNumber = false; // a number follows, maybe after a blank ("宋佳 139…")
        signed char LooksLikeAddress = -1; // asked once: -1 not yet, 0 no, 1 yes
    };
    // Whether the piece at AIndex looks like a part of an address (asked once a piece).
    bool LooksLikeAddressAt(qsizetype AIndex);
    // The pieces of the text in order; assigned ones are marked taken.
    std::vector<TPiece> FLines;
    QStringList FNumbers;
    QSet<QString> FNumberKeys;

private:
    void SplitIntoLines(const QString& AText);
    void AddSegment(const QString& ASegment, bool ANumberBefore, bool ANumberAfter);
    void AddNumber(const QString& ANumber);
    // Takes the first piece that passes the test; "" when none does.
    template <typename Test> QString TakeFirst(Test test);
    int RemainingCount() const;
    // The pieces the address spans, first and last; -1 when none looks like one.
    void FindAddressSpan();
    // A shop written just before the person ("苏州茶舍 赵敏 139…").
    void Pick_CompanyBeforeName(qsizetype ANameIndex);
    qsizetype FNameIndex = -1;
    qsizetype FSpanFirst = -1;
    qsizetype FSpanLast = -1;
    int FGroup = 0;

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
