#pragma once
// The base of the tests that need the bill side's database: a copied schema
// database as the program's database, a private options file, and the bill
// kinds and the template cache in their slots; TearDown puts all back.

#include "app/Options.h"
#include "app/ResSQL.h"
#include "bill/model/BillNames.h"
#include "bill/model/BillTemplate.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ExecOrFail.h"
#include "support/TempFbDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace billdbtest {

class BillDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        previousOptions = TOptions_BillControls::OptionsIniFileName();
        TOptions_BillControls::SetOptionsIniFileName(
            dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        names.LoadBillNamesFromRes();
        previousNames = std::exchange(BillNamesSlot(), &names);
        previousTemplates = std::exchange(BillTemplateListSlot(), &templates);
        ExecOrFail(db, QStringLiteral("delete from t_Bill_Template where TemplateID>0"));
        db.CommitTrans();
    }
    // The starter templates of a new shop database (script AResName), as
    // published: for the tests of what a window leaves of them.
    void CopyStarterTemplates(const QString& AResName)
    {
        for (const QString& statement :
            TResSQL_FireDAC::SplitSQLTexts(TResSQL_FireDAC::ReadScript(AResName), QStringLiteral("---")))
            if (statement.contains(QStringLiteral("INSERT INTO T_BILL_TEMPLATE")))
                ExecOrFail(db, statement.trimmed());
        db.CommitTrans();
        templates.LoadFromDB_All();
    }
    void TearDown() override
    {
        BillTemplateListSlot() = previousTemplates;
        BillNamesSlot() = previousNames;
        TOptions_BillControls::SetOptionsIniFileName(previousOptions);
        SetAnyDB(previousDb);
    }

    QTemporaryDir dir;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    QString previousOptions;
    TBillNames names;
    TBillNames* previousNames = nullptr;
    TBillTemplateList templates;
    TBillTemplateList* previousTemplates = nullptr;
};

} // namespace billdbtest
