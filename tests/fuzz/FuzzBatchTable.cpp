// Fuzz target: the batch address table file ("ExpressP2_2.dat"). Any bytes
// either load or are refused, quickly and without a crash; a table that
// loads is written back and loads again with the same rows.

#include "bill/printing/model/ClientDataSetFile.h"
#include "bill/printing/model/ExpressBatch.h"
#include "data/DataSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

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
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ExpressP2_2.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(AData), qint64(ASize));
    }
    // The generic reader, taking the file's own fields.
    TDataSet any;
    if (LoadClientDataSetFromFile(any, path)) {
        const QString again = dir.filePath(QStringLiteral("again.dat"));
        if (!SaveClientDataSetToFile(any, again))
            std::abort();
        TDataSet back;
        if (!LoadClientDataSetFromFile(back, again) || back.RecordCount() != any.RecordCount())
            std::abort(); // a table written back must read back
    }
    // The batch window's reader, with the table's own fields.
    TDataSet table;
    int nextId = 1;
    TExpressP2Table::DefineFields(table);
    TExpressP2Table::Prepare(table, nextId);
    QString warning;
    TExpressP2Table::LoadFromFile(table, path, warning);
    const int next = TExpressP2Table::NextIdOf(table);
    if (next < 1 || next > TExpressP2Table::MaxRowId)
        std::abort();
    return 0;
}
