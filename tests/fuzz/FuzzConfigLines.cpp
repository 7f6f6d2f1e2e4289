// Fuzz target: stored template lines ("[name=value]" items with "#13 #10
// #91 #93 #61" escapes): parsed, read in every type, and written back; a
// line written back reads back to the same line.

#include "bill/model/ConfigLine.h"

#include <QCoreApplication>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* AArgc, char*** AArgv)
{
    static QCoreApplication app(*AArgc, *AArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    TConfigLine line(text);
    for (const char* name : {"Name", "Left", "Top", "FontName", "Text", "Date", "Visible", ""}) {
        const QString n = QString::fromLatin1(name);
        line.ReadString(n, QString());
        line.ReadInteger(n, 0);
        line.ReadFloat(n, 0);
        line.ReadDateTime(n, 0);
        line.ReadBool(n, false);
    }
    const QString written = line.LineString();
    const TConfigLine again(written);
    if (again.LineString() != written)
        std::abort(); // a written line must read back as itself
    return 0;
}
