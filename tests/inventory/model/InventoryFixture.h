/*
 * Gives each test its own database and puts the fixture's objects into the program's global slots,
 * so code that goes through those slots works on them. SetUp opens the connection and adds the
 * settings row before sys is loaded. It keeps each slot's earlier pointer, and TearDown puts these
 * back. Tests write rows directly with Exec and AddGroup, which leaves the groups list unchanged
 * until something loads it, and read results back with Scalar and Text.
 */
#pragma once
// A shop database with the full structure installed as AnyDB(), the
// settings row, a settings object, an application object, and the group
// list and notice list in their slots; messages go to a scripted UI.

#include "app/App.h"
#include "app/StartupUtils.h"
#include "app/Sys.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/Group.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <utility>

class InventoryDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        ASSERT_TRUE(TStartupUtils::TryAppendRecord_Sys_1());
        previousApp = std::exchange(AppSlot(), &app);
        previousSys = std::exchange(SysSlot(), &sys);
        sys.LoadFromDB();
        previousList = std::exchange(GroupListSlot(), &groups);
        previousNotices = std::exchange(GroupNoticeListSlot(), &notices);
    }
    void TearDown() override
    {
        GroupNoticeListSlot() = previousNotices;
        GroupListSlot() = previousList;
        SysSlot() = previousSys;
        AppSlot() = previousApp;
        SetAnyDB(previousDb);
    }

    bool Exec(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        const bool ok = db.DoExecNonQuery(ASql);
        // Commits at once, so that a second connection to the same file sees the row and no lock
        // stays open.
        db.CommitTrans();
        return ok;
    }
    void AddGroup(int AID, const QString& AName, TGroupKind AKind, int AParent = 0)
    {
        // A failed ASSERT here leaves only AddGroup. The test is marked as failed but goes on.
        ASSERT_TRUE(Exec(QStringLiteral(
            "insert into t_Group (GroupID, GroupName, GroupKind, ParentGroupID) values (%1, '%2', %3, %4)")
                             .arg(AID)
                             .arg(AName)
                             .arg(int(AKind))
                             .arg(AParent)))
            << db.LastExceptionMessage.toStdString();
    }
    int Scalar(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarInt(ASql);
    }
    // The first column of the first row as text: what a column holds.
    QString Text(const QString& ASql)
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_Scalar(ASql).toString();
    }

    ScriptedUi ui;
    // Declared before connection and db, so it is destroyed after both.
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TApp app;
    TSys sys;
    TGroupList groups;
    TGroupNoticeList notices;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    TApp* previousApp = nullptr;
    TSys* previousSys = nullptr;
    TGroupList* previousList = nullptr;
    TGroupNoticeList* previousNotices = nullptr;
};
