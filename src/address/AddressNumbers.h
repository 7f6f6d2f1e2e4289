#pragma once
// Phone numbers inside pasted text: a mobile number glued to a name
// ("王芳13800138000"), written in groups ("159-0000-1234", "+86 138 0013 8000")
// or masked ("138****1234"), and fixed numbers with an area code and an
// extension ("0512-65221234转8", "028-85561234-806"). The readers take the
// numbers out and keep the text around them.

#include <QString>

#include <vector>

struct TFoundPhoneNumber {
    qsizetype Start = 0; // in the scanned text
    qsizetype Length = 0;
    QString Number; // a mobile as its 11 characters; a fixed number as written
    bool IsMobile = false;
};

class TAddressNumbers {
public:
    TAddressNumbers() = delete;
    // Every number of S, left to right; one pass over the text.
    static std::vector<TFoundPhoneNumber> Find(const QString& S);
    // The numbers of S, mobiles first, joined by ","; "" when S holds none.
    static QString NumbersOf(const QString& S);
};
