#pragma once
// What must hold for any bytes given as the batch address table file
// ("ExpressP2_2.dat"): they either load or are refused, without a crash; a
// table that loads is written back and reads back with the same rows; the
// next row ID stays in range. Shared by the fuzz target and the test that
// replays its corpus.

#include "bill/printing/model/ClientDataSetFile.h"
#include "bill/printing/model/ExpressBatch.h"
#include "data/DataSet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// What went wrong with ABytes (written into AFolder); empty when nothing did.
inline QString CheckBatchTableBytes(const QByteArray& ABytes, const QString& AFolder)
{
    const QString path = QDir(AFolder).filePath(QStringLiteral("ExpressP2_2.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(ABytes) != ABytes.size())
            return QStringLiteral("cannot write ") + path;
    }
    // The generic reader, taking the file's own fields.
    TDataSet any;
    if (LoadClientDataSetFromFile(any, path)) {
        const QString again = QDir(AFolder).filePath(QStringLiteral("again.dat"));
        if (!SaveClientDataSetToFile(any, again))
            return QStringLiteral("a loaded table could not be written back");
        TDataSet back;
        if (!LoadClientDataSetFromFile(back, again))
            return QStringLiteral("a table written back does not load");
        if (back.RecordCount() != any.RecordCount())
            return QStringLiteral("a table written back has %1 rows, not %2")
                .arg(back.RecordCount())
                .arg(any.RecordCount());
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
        return QStringLiteral("next row ID %1 out of range").arg(next);
    return QString();
}
