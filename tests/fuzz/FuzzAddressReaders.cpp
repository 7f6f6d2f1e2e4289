// Fuzz target: pasted text through every address extracter (the paste
// dialog's chain, each extracter alone) and the detailed-address breaker.

#include "fuzz/AddressReadersCheck.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv)
{
    static QCoreApplication app(*AArgc, *AArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    ReadAddressTextEveryWay(QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize)));
    return 0;
}
