#pragma once
// A private Firebird server (FbTestServer) with one database, "shop.fdb",
// made on it: what the tests of the LAN roles attach to. Starting a server
// takes a while, so a suite shares one (ServerDatabaseSuite).

#include "data/DbSchema.h"
#include "data/firebird/FbConnection.h"
#include "support/FbTestServer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

class ServerDatabase {
public:
    // Makes the database on the running server; false with an error.
    using Creator = std::function<bool(const fb::ConnectParams& params, QString& error)>;

    // Starts the server and makes the database: empty unless `create` makes it.
    bool start(const Creator& create = {});
    QString errorString() const { return m_error; }

    FbTestServer& server() { return m_server; }
    // Where the server keeps the database, and how a client names it.
    QString path() const { return m_server.dataDir() + QStringLiteral("/shop.fdb"); }
    fb::ConnectParams params() const;

    // Runs statements on the database in one transaction.
    bool execute(const QStringList& statements, QString& error) const;

private:
    FbTestServer m_server;
    QString m_error;
};

// A suite on one shared server database. A suite that needs tables in it
// defines its own SetUpTestSuite that calls StartDatabase with a creator,
// or StartShopDatabase.
class ServerDatabaseSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartDatabase(); }
    static void TearDownTestSuite() { database.reset(); }
    static void StartDatabase(const ServerDatabase::Creator& create = {})
    {
        database = std::make_unique<ServerDatabase>();
        database->start(create);
    }
    // The shop's whole schema, as a new program makes it.
    static void StartShopDatabase()
    {
        StartDatabase([](const fb::ConnectParams& create, QString& error) {
            fb::CreateOptions options;
            options.ForcedWrites = false; // test data need not survive a power cut
            return TDbSchema::CreateDatabase(create, error, options);
        });
    }
    void SetUp() override { ASSERT_TRUE(Running()) << database->errorString().toStdString(); }

    static bool Running() { return database && database->server().isRunning(); }
    static FbTestServer& Server() { return database->server(); }
    static QString Path() { return database->path(); }

    static inline std::unique_ptr<ServerDatabase> database;
};
