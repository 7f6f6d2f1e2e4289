// Fuzz target: pasted text through every address extracter (the paste
// dialog's chain, each extracter alone) and the detailed-address breaker.

#include "address/AddressExtracter.h"
#include "address/AddressRecord.h"
#include "address/DetailedAddressBreaker.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv)
{
    static QCoreApplication app(*AArgc, *AArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    TAddressRecord record;
    QString name;
    TAddressExtracterProcedure::TryExtract(text, record, name);
    TAddressExtracterMan man;
    for (int i = 0; i < man.Count(); ++i) {
        TAddressRecord one;
        man.Items(i)->Extract(text, one);
    }
    TDetailedAddressBreaker breaker(text);
    breaker.DoBreak();
    return 0;
}
