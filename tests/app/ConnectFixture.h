/*
 * Points the program's global state at test objects for the length of one test and clears or
 * restores it afterwards. The suite starts its database once and publishes it through the static
 * server pointer, which SetUp then needs for the port. Each test installs its own database object
 * and executable folder, which TearDown undoes, while the slots last as long as the fixture.
 */
#pragma once
// One private Firebird server per suite, an application object, options, a
// maker's service and a LAN master faked on loopback: what the connection
// tests and the connection dialog's tests share.

#include "app/App.h"
#include "app/DatabaseConnect.h"
#include "app/Options.h"
#include "app/Software.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FirebirdConnectionParams.h"
#include "data/firebird/FbConnection.h"
#include "utils/system/ApplicationHelper.h"

#include "support/FakeHttpServer.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/ServerDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class ConnectServerFixture : public ServerDatabaseSuite {
protected:
    static void SetUpTestSuite()
    {
        StartDatabase();
        server = &Server();
    }
    static void TearDownTestSuite()
    {
        server = nullptr;
        ServerDatabaseSuite::TearDownTestSuite();
    }

    void SetUp() override
    {
        ServerDatabaseSuite::SetUp();
        // An ASSERT in the base's SetUp returns only from that function, so its failure has to be
        // checked here.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        TApplicationHelper::SetExeName(m_dir.filePath(QStringLiteral("ParcelPrinter")));
        m_previousDb = SetAnyDB(&m_db);
        TConnectByRole::SetServerPort(server->port());
        ASSERT_TRUE(m_maker.start());
        ASSERT_TRUE(m_master.start());
        m_copyright.ClientRootUrl = m_maker.baseUrl();
    }
    void TearDown() override
    {
        m_db.CloseConnection();
        SetAnyDB(m_previousDb);
        TConnectByRole::SetServerPort(0);
        TFirebirdConnectionParams::SetDefaultAdminPassword(QString());
        TApplicationHelper::SetExeName(QString());
    }

    static QString ShopPath() { return Path(); }

    static inline FbTestServer* server = nullptr;
    QTemporaryDir m_dir;
    TAnyDB_Firedac_Firebird m_db;
    TAnyDB_Firedac_Firebird* m_previousDb = nullptr;
    TApp m_app;
    TOptions m_options;
    TCopyright m_copyright;
    // Members are destroyed in reverse order, so the slots, declared after the objects they point
    // to, go first.
    ScopedSlot<TApp> m_appSlot {AppSlot(), &m_app};
    ScopedSlot<TOptions> m_optionsSlot {OptionsSlot(), &m_options};
    ScopedSlot<TCopyright> m_copyrightSlot {CopyrightSlot(), &m_copyright};
    FakeHttpServer m_maker;
    FakeHttpServer m_master;
    ScriptedUi m_ui;
};
