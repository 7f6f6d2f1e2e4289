#pragma once
// The schema upgrade run at every start, right after the connection opens:
// a numbered series of SQL scripts carried as resources ("SQL_001_Struct"
// ... "SQL_797_Struct"), a few starter-data copies and data mends, run in
// a fixed order as steps.
//
// A kill may cut a step anywhere, so a step is safe to run again from its
// start: a structure statement whose result is already there (by the
// system tables) is skipped, and every data statement before the step's
// last structure statement is written so that running it twice changes
// nothing. The data statements after the last structure statement run in
// one transaction with the step's row in T_UPGRADE_STEP, which is written
// last: a step counts as done only by its row, and a step cut short runs
// again at the next start.
//
// A database from before the step table was kept has its applied steps
// recognised once, when the table is made: a step counts as applied when
// its own mark (a table, column, index or column length) is there and so
// is everything its statements make, as a kill may have cut it short, and
// the data changes that commit with its row show in the rows (no NULL left
// where it fills NULLs, ...): its structure alone never counts. The step
// table is made like any table with a key, and until it and the baseline
// row are written no step runs, so no step of ours is ever taken for one
// an older program applied.
//
// Each structure statement is committed by itself. One that fails is tried
// once more unless the system tables show it done: a kill inside a CREATE
// TABLE with a key leaves the engine refusing it once. A statement failing
// again is logged and ends its step (its later statements may rely on it);
// the other steps still run and the step tries again at the next start.

#include <QString>
#include <QStringList>

#include <functional>

class TDatabaseUpdate {
public:
    TDatabaseUpdate() = delete;

    // Runs every step not done yet, in order. False when the database was
    // current; true when something ran (the caller then closes and reopens
    // the connection so it sees the new structure).
    static bool AlterDatabaseStructure_All();
    // Every step is done.
    static bool IsCurrent();
    // Runs one step (by its name, the name of its first script) unless it
    // is done; true when it ran.
    static bool RunStep(const QString& AStepName);
    // The names of the steps in their order.
    static QStringList StepNames();
    // The statement that makes the step table (a new database may get it
    // with a first row before its first upgrade).
    static QString StepTableSql();

    // The key and order-key indexes of the inventory tables are all there:
    // one dropped makes step 790 run again.
    static bool IsApplied_790();

    // Runs the resource's script on AnyDB's connection with the "---"
    // separator; true when a statement ran.
    static bool RunStructScript(const QString& AResName);

    // Starter rows of the inventory module (groups, a customer, a supplier,
    // a goods item) and of the small tools (gift-money ledger, articles),
    // each added only where its key is new.
    static void CopyStarterData_Jxc();
    static void CopyStarterData_Tools();
    static void CopyStarterData_Bill();
    // The direct couriers' starter electronic-waybill labels (bill kind 1002).
    static void CopyStarterData_Ewb();
    // Those labels as stored by an older program get their mended captions
    // (the Ky master number without one, the Unitop freight with one): only
    // an item whose caption is still the old one changes, in the design and
    // in the default design, so the shop's own edits stay. The templates
    // changed; throws fb::Error when the database refuses.
    static int MendStarterLabels();
    // The starter templates' boxes that held too little of a shop's
    // ordinary values get their new size, in the default design, and in the
    // design where the shop never changed it (it equals the default). The
    // templates changed; throws fb::Error when the database refuses.
    static int MendStarterBoxes();
    // The same for a phone text of three numbers and a company of 16
    // characters: the boxes as the step before left them grow again.
    static int MendStarterBoxesForThreePhones();
    // The same for a courier's ordinary answer on the electronic-waybill
    // labels: the destination's name gets a row of its own width.
    static int MendStarterBoxesForCourierAnswers();
    // Courier requests stored in print records before they were kept masked
    // get their secrets masked (TCourierRequestMask). The number of records
    // changed; throws fb::Error when the database refuses.
    static int MaskStoredCourierRequests();
    // While set (by the start's window), the masking says how far it is:
    // after each request read (ADone of them, ATotal -1), then how many of
    // the ATotal to mask it has written back (once when it has read them
    // all, then after each one).
    using TMaskingProgress = std::function<void(qint64 ADone, qint64 ATotal)>;
    static TMaskingProgress& MaskingProgress();
    // The remembered payer and payee contexts of the bank bill (bill kind
    // 2002) become rows of t_Bill_Account; the number of rows added.
    [[nodiscard]] static int MoveHotContextsToAccounts();

    // Statements that failed since the last AlterDatabaseStructure_All began.
    static int FailedStatementCount();
    // Structure statements that failed once and were tried again (or found
    // done) since the last AlterDatabaseStructure_All began.
    static int RetriedStatementCount();
    // The steps that ran since the last AlterDatabaseStructure_All began,
    // in order.
    static QStringList StepsRun();
    // Tests: when set, numbered scripts after this one ("SQL_787_Struct")
    // are left out, as by an older program that did not carry them.
    static QString& OlderProgramLastStep();
    // Tests: called at every point a kill may cut the upgrade (before each
    // statement that runs, before each commit), with the step's name.
    static std::function<void(const QString&)>& CutPointHook();
    // Tests: called inside each CREATE TABLE with a key, just before its
    // commit writes the table and its key index, with the step's name.
    static std::function<void(const QString&)>& TableCommitHook();
};
