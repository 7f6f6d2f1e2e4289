#pragma once
// A new shop database file made by the program's schema in a folder of its
// own, for the benchmarks that fill it themselves. ok is false when the
// file could not be made.

#include "data/DbSchema.h"
#include "data/firebird/FbConnection.h"

#include <QTemporaryDir>

struct TBenchShopFile {
    QTemporaryDir dir;
    fb::ConnectParams params;
    bool ok = false;

    explicit TBenchShopFile(bool AForcedWrites)
    {
        fb::PrepareEnvironment();
        params.Database = dir.filePath(QStringLiteral("shop.fdb"));
        fb::CreateOptions options;
        options.ForcedWrites = AForcedWrites;
        QString error;
        ok = TDbSchema::CreateDatabase(params, error, options);
    }
};
