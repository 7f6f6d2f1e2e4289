// Fuzz target: the batch address table file ("ExpressP2_2.dat"), with the
// checks of BatchTableCheck.h; a failed check aborts with its message.

#include "fuzz/BatchTableCheck.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv)
{
    static QCoreApplication app(*AArgc, *AArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    static QTemporaryDir dir;
    const QString fault = CheckBatchTableBytes(
        QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize)), dir.path());
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "fuzz_batch_table: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
