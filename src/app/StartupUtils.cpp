#include "app/StartupUtils.h"

#include "data/AnyDB_Firedac_Firebird.h"

bool TStartupUtils::TryAppendRecord_Sys_1()
{
    TAnyDB_Firedac_Firebird& db = AnyDB();
    db.ClearSqlTextAndParams();
    // Row 1 itself: settings are read and written by ID 1, so another row
    // does not stand in for it.
    bool ok = false;
    const int count = db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1"), ok);
    bool added = true;
    if (ok && count < 1) {
        db.ClearSqlTextAndParams();
        db.AddInParam(QStringLiteral("ID"), 1);
        added = db.DoInsert(QStringLiteral("t_Sys"));
    }
    db.ClearSqlTextAndParams();
    return added;
}
