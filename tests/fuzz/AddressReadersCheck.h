#pragma once
// Any pasted text goes through every address extracter (the paste dialog's
// chain, each extracter alone) and the detailed-address breaker without a
// crash. Shared by the fuzz target and the test that replays its corpus.

#include "address/AddressExtracter.h"
#include "address/AddressRecord.h"
#include "address/DetailedAddressBreaker.h"

#include <QString>

inline void ReadAddressTextEveryWay(const QString& AText)
{
    TAddressRecord record;
    QString name;
    TAddressExtracterProcedure::TryExtract(AText, record, name);
    TAddressExtracterMan man;
    for (int i = 0; i < man.Count(); ++i) {
        TAddressRecord one;
        man.Items(i)->Extract(AText, one);
    }
    TDetailedAddressBreaker breaker(AText);
    breaker.DoBreak();
}
