#pragma once
// A new shop database file made by the program's schema in a folder of its
// own (or at APath, kept), for the benchmarks that fill it themselves. ok
// is false when the file could not be made.

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DbSchema.h"
#include "data/firebird/FbConnection.h"

#include <QTemporaryDir>

struct TBenchShopFile {
    QTemporaryDir dir;
    fb::ConnectParams params;
    bool ok = false;

    explicit TBenchShopFile(bool AForcedWrites, const QString& APath = QString())
    {
        fb::PrepareEnvironment();
        params.Database = APath.isEmpty() ? dir.filePath(QStringLiteral("shop.fdb")) : APath;
        fb::CreateOptions options;
        options.ForcedWrites = AForcedWrites;
        QString error;
        ok = TDbSchema::CreateDatabase(params, error, options);
    }
};

// The program's database object on a shop file, installed as AnyDB() for the
// length of a scope. ok is false when it did not connect.
struct TBenchAnyDB {
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previous = nullptr;
    bool ok = false;

    explicit TBenchAnyDB(const QString& APath)
    {
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(APath);
        ok = db.OpenConnection(false);
        previous = SetAnyDB(&db);
    }
    ~TBenchAnyDB()
    {
        SetAnyDB(previous);
        db.CloseConnection();
    }
    TBenchAnyDB(const TBenchAnyDB&) = delete;
    TBenchAnyDB& operator=(const TBenchAnyDB&) = delete;
};
