#pragma once
// The coefficient of the goods list's batch price revision: new price =
// old price * coefficient. The last accepted text is offered again until
// the program ends (TJxcGoodsDialogMemory::LastRevisePriceRate).

#include <QString>

class TJxcRevisePriceRate {
public:
    TJxcRevisePriceRate() = delete;
    // The trimmed text as a number, an unreadable one counting as 0. Empty
    // when it is above 0, not 1 and at most 2 (ARate set, the text
    // remembered); else the message and ARate untouched.
    static QString Accept(const QString& ARateText, double& ARate);
    static QString LastText();
};
