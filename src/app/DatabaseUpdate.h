#pragma once
// The schema upgrade run at every start, right after the connection opens:
// a numbered series of SQL scripts carried as resources ("SQL_001_Struct"
// ... "SQL_791_Struct"), each guarded by its own mark (a table, column,
// index or column length). A step runs only while its mark is missing, so
// the database keeps no version number; the mark of the newest step
// recognises a current database.
//
// A failing statement is logged and skipped. While any statement of a run
// failed, the newest step (whose mark is the "current" test) is held back,
// so the next start looks at every step again.

#include <QString>
#include <QStringList>

class TDatabaseUpdate {
public:
    TDatabaseUpdate() = delete;

    // Runs every step whose mark is missing, in order, with the starter data
    // and the account move at their places. False when the database was
    // current or nothing ran; true when something ran (the caller then
    // closes and reopens the connection so it sees the new structure).
    static bool AlterDatabaseStructure_All();
    // The newest step's mark: the database needs no step.
    static bool IsCurrent();

    // One per step: tests its mark and runs its script; true when it ran.
    static bool AlterDatabaseStructure_001();
    static bool AlterDatabaseStructure_002();
    static bool AlterDatabaseStructure_004();
    static bool AlterDatabaseStructure_580();
    static bool AlterDatabaseStructure_587_0001();
    static bool AlterDatabaseStructure_587_0008();
    static bool AlterDatabaseStructure_590_0001();
    static bool AlterDatabaseStructure_603();
    static bool AlterDatabaseStructure_605();
    static bool AlterDatabaseStructure_606();
    static bool AlterDatabaseStructure_609();
    static bool AlterDatabaseStructure_615();
    static bool AlterDatabaseStructure_626();
    static bool AlterDatabaseStructure_634();
    static bool AlterDatabaseStructure_635();
    static bool AlterDatabaseStructure_650();
    static bool AlterDatabaseStructure_653();
    static bool AlterDatabaseStructure_657();
    static bool AlterDatabaseStructure_701();
    static bool AlterDatabaseStructure_702();
    static bool AlterDatabaseStructure_733();
    static bool AlterDatabaseStructure_740();
    static bool AlterDatabaseStructure_742();
    static bool AlterDatabaseStructure_752();
    static bool AlterDatabaseStructure_757();
    static bool AlterDatabaseStructure_758();
    static bool AlterDatabaseStructure_761();
    static bool AlterDatabaseStructure_764();
    static bool AlterDatabaseStructure_765();
    static bool AlterDatabaseStructure_770();
    static bool AlterDatabaseStructure_775();
    static bool AlterDatabaseStructure_777();
    static bool AlterDatabaseStructure_787();
    // The key and order-key indexes of the inventory tables: each created
    // only while missing, so a step cut short completes at the next start.
    static bool AlterDatabaseStructure_790();
    static bool IsApplied_790();
    // The courier companies' bill kind column, after the bill side's starter
    // rows (companies and one template per paper bill kind) are copied.
    static bool AlterDatabaseStructure_791();
    static bool IsApplied_791();
    // The direct couriers' starter electronic-waybill templates, then the
    // template index that marks them copied.
    static bool AlterDatabaseStructure_793();
    static bool IsApplied_793();

    // Runs the resource's script on AnyDB's connection with the "---"
    // separator; true when a statement ran.
    static bool RunStructScript(const QString& AResName);

    // Starter rows of the inventory module (groups, a customer, a supplier,
    // a goods item) and of the small tools (gift-money ledger, articles),
    // each added only where its key is new.
    static void CopyStarterData_Jxc();
    static void CopyStarterData_Tools();
    static void CopyStarterData_Bill();
    static void CopyStarterData_Ewb();
    // The remembered payer and payee contexts of the bank bill (bill kind
    // 2002) become rows of t_Bill_Account; the number of rows added.
    static int MoveHotContextsToAccounts();

    // Statements that failed since the last AlterDatabaseStructure_All began.
    static int FailedStatementCount();
    // The scripts that ran since the last AlterDatabaseStructure_All began,
    // in order.
    static QStringList StepsRun();
    // Tests: when set, numbered scripts after this one ("SQL_787_Struct")
    // are left out, as by an older program that did not carry them.
    static QString& OlderProgramLastStep();
};
