#pragma once
// A database object bound to its own connection on a fresh embedded
// database holding one table t_X, and a scripted UI so no real box opens.

#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/firebird/FbStatement.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"

#include <gtest/gtest.h>

namespace anydb_fixture {

// Columns of t_X: ID key, A varchar(20), B integer, Name varchar(50),
// Remark varchar(500), TemplateName varchar(30), Price numeric(18,4),
// OrderDateTime timestamp, Flag smallint, Memo text blob, Pic binary blob,
// Code char(6).
inline const char* CreateTableX()
{
    return "create table t_X (ID integer not null primary key, A varchar(20), B integer, Name varchar(50), "
           "Remark varchar(500), TemplateName varchar(30), Price numeric(18,4), OrderDateTime timestamp, "
           "Flag smallint, Memo blob sub_type 1, Pic blob sub_type 0, Code char(6))";
}

class AnyDBTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        Exec(QString::fromLatin1(CreateTableX()));
    }

    // Straight on the connection, around the object under test.
    void Exec(const QString& ASql) { connection.ExecSql(ASql, TAnyDBBindValues()); }

    // Inserts a row through the object under test.
    void Insert(int AId, const QString& AA, int AB, const QString& AName = QString(),
        const QString& ARemark = QString())
    {
        db.ClearSqlTextAndParams();
        db.AddInParam(QStringLiteral("ID"), AId);
        db.AddInParam(QStringLiteral("A"), AA);
        db.AddInParam(QStringLiteral("B"), AB);
        db.AddInParam(QStringLiteral("Name"), AName);
        db.AddInParam(QStringLiteral("Remark"), ARemark);
        ASSERT_TRUE(db.DoInsert(QStringLiteral("t_X"))) << db.LastExceptionMessage.toStdString();
    }

    int Count(const QString& AWhere = QString())
    {
        return connectionScalar(QStringLiteral("select count(*) from t_X ") + AWhere).toInt();
    }

    // One value read straight from the connection.
    QVariant connectionScalar(const QString& ASql)
    {
        QVariant v;
        connection.OpenSql(ASql, TAnyDBBindValues(), [&v](fb::Statement& st) {
            if (st.fetch())
                v = st.value(0);
        });
        return v;
    }

    ScriptedUi ui;
    TempFbDatabase tempDb;
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
};

} // namespace anydb_fixture
