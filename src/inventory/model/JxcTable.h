#pragma once
// The pattern every inventory table follows (t_Jxc_<Thing>): a row class
// TEntity_Jxc_<Thing> (data/TableEntities.h) whose fields are the columns,
// a class TJxc<Thing> deriving from it with computed properties and the
// operations on one row, a list class, a class of table operations by key
// (TJxc<Thing>DB), one of calculated grid fields (TJxc<Thing>DataSet), one
// of number texts (TJxc<Thing>Utils) and one of business-log texts.
//
// These are the row operations those classes share. None of them starts or
// ends a transaction: a save is one transaction that its caller runs (each
// step only while the earlier ones succeeded, then commit or rollback);
// every step here only reports success.

#include "app/App.h"
#include "data/AnyDB.h"
#include "data/AnyDBKeys.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/EntityLoader.h"
#include "inventory/model/JxcKeys.h"
#include "utils/text/BLL_Type.h"
#include "utils/text/DateTimeValue.h"

#include <QString>
#include <QVariant>

class TStrings;

class TJxcTable {
public:
    TJxcTable() = delete;

    // A new row is stamped with the application's current date-time and
    // the logged-in employee, for the stamp columns the row has.
    template <class T> static void Stamp(T& ARow)
    {
        const TApp* app = App();
        if constexpr (requires { ARow.CreationDateTime; })
            ARow.CreationDateTime = app ? app->CurrentDateTime() : dtv::Now();
        if constexpr (requires { ARow.CreatorEmployeeID; })
            ARow.CreatorEmployeeID = app ? app->CurrentEmployeeID : 0;
        if constexpr (requires { ARow.CreatorEmployeeName; })
            ARow.CreatorEmployeeName = app ? app->CurrentEmployeeName : QString();
    }

    // All columns of the row with that key into ARow; false when the
    // database is not connected or no row exists (ARow unchanged then).
    static bool LoadRow(TKestBaseEntityInfo& ARow, const QString& ATable, const QString& AKeyField, int AKey);

    // All fields as they are (the caller has set the key).
    [[nodiscard]] static bool InsertRow(const TKestBaseEntityInfo& ARow, const QString& ATable);

    // All fields, with a new key computed at insert time over the key's
    // tables (retried when another workstation took it) and written back.
    // The new key, or 0 when nothing was stored.
    template <class T>
    [[nodiscard]] static int InsertRow_NewKey(T& ARow, int T::*AKey, const TJxcKeySource& ASource)
    {
        TAnyDB& db = AnyDB();
        db.ClearSqlTextAndParams();
        db.AddInParams_FromEntify(ARow, QStringLiteral("all"));
        const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(db, QLatin1String(ASource.Table),
            QLatin1String(ASource.KeyField), QLatin1String(ASource.OtherTables), 1);
        if (key > 0)
            ARow.*AKey = key;
        return key;
    }

    // One column of the row with that key: an absolute value, never an
    // increment (the caller reloads, computes and writes).
    [[nodiscard]] static bool UpdateColumn(const QString& ATable, const QString& AKeyField, int AKey,
        const QString& AColumn, const QVariant& AValue);
    // A track's state and its date together.
    [[nodiscard]] static bool UpdateState(const QString& ATable, const QString& AKeyField, int AKey,
        const QString& AStateColumn, TNumberState AState, const QString& ADateColumn, TDateTime ADate);
    // Every row whose AKeyField holds AKey (a detail table by its master key too).
    [[nodiscard]] static bool DeleteByKey(const QString& ATable, const QString& AKeyField, int AKey);

    // The distinct values of a column, empty ones left out; the count.
    static int GetDistinctValues(const QString& ATable, const QString& AColumn, TStrings& AValues);
};
