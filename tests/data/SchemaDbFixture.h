#pragma once
// A database object on a fresh embedded database with the full shop
// structure, a scripted UI so no real box opens, and a few helpers that go
// straight to the connection around the object under test.

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbStatement.h"
#include "support/ScriptedUi.h"
#include "support/TempSchemaDatabase.h"

#include <gtest/gtest.h>

namespace schemadb_fixture {

class SchemaDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
    }

    void Exec(const QString& ASql) { connection.ExecSql(ASql, TAnyDBBindValues()); }

    QVariant Scalar(const QString& ASql)
    {
        QVariant v;
        connection.OpenSql(ASql, TAnyDBBindValues(), [&v](fb::Statement& st) {
            if (st.fetch())
                v = st.value(0);
        });
        return v;
    }

    QList<int> Ints(const QString& ASql)
    {
        QList<int> out;
        connection.OpenSql(ASql, TAnyDBBindValues(), [&out](fb::Statement& st) {
            while (st.fetch())
                out << st.value(0).toInt();
        });
        return out;
    }

    ScriptedUi ui;
    TempSchemaDatabase tempDb;
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
};

} // namespace schemadb_fixture
