// Fuzz target: stored template lines, with the checks of ConfigLineCheck.h;
// a failed check aborts with its message.

#include "fuzz/ConfigLineCheck.h"

#include <QCoreApplication>
#include <QString>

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
    const QString fault
        = CheckConfigLineText(QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize)));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "fuzz_config_lines: %s\n", qPrintable(fault));
        std::abort();
    }
    return 0;
}
