// The database object's connection and its one transaction: commit and
// rollback of write sequences, the implicit commits and their log lines,
// lock conflicts between connections, connection failures and the forms of
// connection parameters, and the server connection of the LAN roles.

#include "AnyDBFixture.h"

#include "data/AnyDBTransaction.h"
#include "data/Bcd.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/ServerDatabase.h"
#include "utils/system/TextFileLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <stdexcept>

namespace anydbtransactiontest_detail {

using anydb_fixture::AnyDBTestBase;

// Writes the text log into one known file.
class LogLines final : public TBasicTextFileLogLines {
public:
    // The log is given only the type LogLines, so the path travels through this shared string. It
    // is returned by reference so that SetUp can assign it.
    static QString& FileName()
    {
        static QString name;
        return name;
    }
    // The argument is ignored, so whatever the log asks for ends up in the one file that LogText
    // reads.
    QString GetLogFileName(int) override { return FileName(); }
};

// Adds a log file to the shared database fixture. GoogleTest builds a new fixture object for each
// test, so log lines of one test can't satisfy or spoil the checks of another.
class DatabaseTransaction : public AnyDBTestBase {
protected:
    // The path is set before the class is registered, so no log line can be asked for while the
    // name is still empty or names the folder of an earlier test.
    void SetUp() override
    {
        AnyDBTestBase::SetUp();
        ASSERT_TRUE(logDir.isValid());
        LogLines::FileName() = logDir.filePath(QStringLiteral("log.txt"));
        zBasicTextFileLog::RegisterLogLinesClass<LogLines>();
    }
    // Takes the class out of the log before logDir is destroyed, because later lines would
    // otherwise go to a folder that no longer exists.
    void TearDown() override { zBasicTextFileLog::SetLogLinesClass(nullptr); }

    // A file that can't be opened reads as empty text, so a test that logged nothing and never
    // created the file passes an isEmpty check.
    QString LogText() const
    {
        QFile f(LogLines::FileName());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Removes its folder and the log in it when the fixture object is destroyed, which is after
    // TearDown.
    QTemporaryDir logDir;
};

TEST_F(DatabaseTransaction, EndWithoutCommitLeavesNoRow)
{
    db.BeginTrans();
    Insert(1, QStringLiteral("a"), 1);
    Insert(2, QStringLiteral("b"), 2);
    EXPECT_TRUE(connection.InTransaction());
    // The argument chooses the outcome: false rolls back, true commits. The same key 1 can be
    // inserted again below only because this rollback really removed it.
    db.EndTrans(false);
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), 0);

    db.BeginTrans();
    Insert(1, QStringLiteral("a"), 1);
    db.EndTrans(true);
    EXPECT_EQ(Count(), 1);
    // Both transactions were ended by the caller, so nothing is logged. Log lines belong to the
    // implicit commits, which BeginWhileRunningAndCloseCommitAndSaySo checks.
    EXPECT_TRUE(LogText().isEmpty());
}

TEST_F(DatabaseTransaction, AFailedStepLeavesTheSequenceToTheCaller)
{
    db.BeginTrans();
    Insert(1, QStringLiteral("a"), 1);
    db.AddInParam(QStringLiteral("ID"), 1); // duplicate key
    EXPECT_FALSE(db.DoInsert(QStringLiteral("t_X")));
    // The refused insert neither commits nor rolls back. Row 1 is still pending here, and it is
    // the caller's EndTrans(false) that removes it.
    EXPECT_TRUE(connection.InTransaction());
    db.EndTrans(false);
    EXPECT_EQ(Count(), 0);
}

// The shared runner: a sequence is stored whole or not at all, whether a
// step fails, the steps throw or all succeed.
TEST_F(DatabaseTransaction, RunnerStoresASequenceWholeOrNotAtAll)
{
    TAnyDBTransaction::TFailure failure;
    // Run begins the transaction, calls the steps and ends it by their result: false means
    // rollback, so the accepted row 1 goes together with the refused one.
    EXPECT_FALSE(TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure& AFailure) {
            Insert(1, QStringLiteral("a"), 1);
            db.AddInParam(QStringLiteral("ID"), 1); // duplicate key
            if (db.DoInsert(QStringLiteral("t_X")))
                return true;
            // The step names itself and copies the database's message. Run hands this to the
            // caller through the optional last argument.
            AFailure = {QStringLiteral("t_X.DB_Insert"), db.LastExceptionMessage};
            return false;
        },
        &failure));
    EXPECT_EQ(failure.Step, QStringLiteral("t_X.DB_Insert"));
    EXPECT_FALSE(failure.Reason.isEmpty());
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), 0);

    // This form takes steps without a failure argument. An exception is not turned into false: Run
    // rolls back first and then lets it reach the caller, so row 2 is gone and no transaction
    // stays open.
    EXPECT_THROW((void)TAnyDBTransaction::Run(db,
                     [&] {
                         Insert(2, QStringLiteral("b"), 2);
                         throw std::runtime_error("stop");
                         // Never reached, but it gives the lambda the bool result that Run needs
                         // from its steps.
                         return true;
                     }),
        std::runtime_error);
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), 0);

    EXPECT_TRUE(TAnyDBTransaction::Run(db, [&] {
        Insert(3, QStringLiteral("c"), 3);
        Insert(4, QStringLiteral("d"), 4);
        return true;
    }));
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), 2);
}

// A statement the steps let fail on purpose (a log row the database
// refuses) is undone alone: the run is stored, and the commit says so, so a
// save is never reported failed while its rows stay (and stored twice on the
// retry).
TEST_F(DatabaseTransaction, AStatementTheStepsPassOverLeavesTheRunStoredAndSaidSo)
{
    // Needs row 1 to be there already, which makes the insert a certain refusal. The result is
    // checked but not passed on, so the steps carry on as if nothing had happened.
    const auto refused = [&] {
        db.AddInParam(QStringLiteral("ID"), 1); // duplicate key
        EXPECT_FALSE(db.DoInsert(QStringLiteral("t_X")));
    };
    TAnyDBTransaction::TFailure failure;
    EXPECT_TRUE(TAnyDBTransaction::Run(
        db,
        [&](TAnyDBTransaction::TFailure&) {
            Insert(1, QStringLiteral("a"), 1);
            Insert(2, QStringLiteral("b"), 2);
            // Being last matters: the object's last execution is a failed one when the commit
            // begins. A runner that judged the commit by that leftover state would report a
            // failure although rows 1 and 2 are stored.
            refused(); // the last statement before the commit
            return true;
        },
        &failure))
        << failure.Step.toStdString() << " " << failure.Reason.toStdString();
    EXPECT_EQ(Count(), 2);

    db.BeginTrans();
    Insert(3, QStringLiteral("c"), 3);
    refused();
    db.CommitTrans();
    // The same case without the runner: the commit replaces the failed state left by refused(), so
    // this call tells about the commit and not about the insert before it.
    EXPECT_FALSE(db.LastExecutionFailed()) << db.LastExceptionMessage.toStdString();
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), 3);
}

// The fault switch fails the Nth write after its arming, or a commit, once:
// each through the runner leaves nothing, and the run after it stores.
TEST_F(DatabaseTransaction, TheFaultSwitchFailsOneWriteOrCommitOnce)
{
    // Three inserts with the ids AFirstId to AFirstId + 2, stopping at the first refusal. Returns
    // the result of Run and the reason it gave, so both write and commit faults can be checked the
    // same way.
    auto run = [&](int AFirstId) {
        TAnyDBTransaction::TFailure failure;
        const bool ok = TAnyDBTransaction::Run(
            db,
            [&](TAnyDBTransaction::TFailure& AFailure) {
                for (int id = AFirstId; id < AFirstId + 3; ++id) {
                    db.AddInParam(QStringLiteral("ID"), id);
                    if (!db.DoInsert(QStringLiteral("t_X"))) {
                        AFailure = {QStringLiteral("t_X.DB_Insert"), db.LastExceptionMessage};
                        return false;
                    }
                }
                return true;
            },
            &failure);
        return std::make_pair(ok, failure.Reason);
    };
    for (int write = 1; write <= 3; ++write) {
        fb::FaultSwitch::FailWrite(write);
        // Each round has its own ids: with write = 2, id 20 is accepted, 21 fails and 22 is never
        // tried. A row left behind would therefore show in Count and not as a duplicate key in the
        // next round.
        const auto [ok, reason] = run(10 * write);
        EXPECT_FALSE(ok) << write;
        EXPECT_TRUE(reason.contains(fb::FaultSwitch::Message())) << reason.toStdString();
        EXPECT_TRUE(fb::FaultSwitch::Fired());
        // The steps stop at the failed write, so the count of writes seen equals the number that
        // was armed. It also shows that arming starts the count again.
        EXPECT_EQ(fb::FaultSwitch::WritesSeen(), write);
        EXPECT_EQ(Count(), 0);
    }
    fb::FaultSwitch::FailWrite(4); // the run has three writes: never reached
    EXPECT_TRUE(run(40).first);
    EXPECT_FALSE(fb::FaultSwitch::Fired());
    EXPECT_EQ(fb::FaultSwitch::WritesSeen(), 3);
    // The switch did not fire and so did not turn itself off. Without this it would stay armed for
    // the writes that follow.
    fb::FaultSwitch::Disarm();
    EXPECT_EQ(Count(), 3);

    // All three inserts succeed here and only the commit fails, so the steps leave AFailure empty.
    // The reason checked below has to come from Run itself.
    fb::FaultSwitch::FailCommit();
    const auto [ok, reason] = run(50);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(reason.contains(fb::FaultSwitch::Message())) << reason.toStdString();
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(), 3);
    // Ids 50 to 52 are free again because the failed commit left no row. With 40 to 42 from before
    // that makes six.
    EXPECT_TRUE(run(50).first); // off again after firing once
    EXPECT_EQ(Count(), 6);
}

// One field of one row in a run of its own: stored and committed; a key
// that no row has, or a write the database refuses, leaves nothing.
TEST_F(DatabaseTransaction, OneFieldIsStoredInARunOfItsOwn)
{
    Insert(1, QStringLiteral("a"), 1);
    Insert(2, QStringLiteral("b"), 2);
    TAnyDBTransaction::TFailure failure;
    EXPECT_TRUE(TAnyDBTransaction::StoreField(
        db, QStringLiteral("t_X"), QStringLiteral("ID"), 2, QStringLiteral("B"), 7, &failure));
    // Success leaves the failure untouched or empty, so a caller may test the result alone and
    // need not clear anything first.
    EXPECT_TRUE(failure.Reason.isEmpty());
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Count(QStringLiteral("where ID=2 and B=7")), 1);

    // An update that matches no row is not an error to the database. StoreField has to notice it
    // and give its own reason, or the caller would believe the value was saved.
    EXPECT_FALSE(TAnyDBTransaction::StoreField(
        db, QStringLiteral("t_X"), QStringLiteral("ID"), 9, QStringLiteral("B"), 7, &failure));
    // The step is put together from the table and the field name.
    EXPECT_EQ(failure.Step, QStringLiteral("t_X.B"));
    EXPECT_EQ(failure.Reason, QStringLiteral("记录已不存在"));
    EXPECT_FALSE(TAnyDBTransaction::StoreField(db, QStringLiteral("t_X"), QStringLiteral("ID"), 1,
        QStringLiteral("A"), QString(30, QLatin1Char('x')), &failure)); // longer than the column
    EXPECT_FALSE(failure.Reason.isEmpty());
    EXPECT_FALSE(connection.InTransaction());
    // Both columns are compared with their first values, so neither the refused text nor a
    // shortened form of it was stored.
    EXPECT_EQ(Count(QStringLiteral("where ID=1 and A='a' and B=1")), 1);
}

TEST_F(DatabaseTransaction, PreparedStatementsCarryNoValuesOver)
{
    db.BeginTrans();
    for (int id = 1; id <= 3; ++id) {
        db.AddInParam(QStringLiteral("ID"), id);
        db.AddInParam(QStringLiteral("A"), QStringLiteral("r%1").arg(id));
        // Row 1 has a memo, rows 2 and 3 pass a null string, and row 4 below gives no memo
        // parameter at all. A reused statement that kept its old values would put the first memo
        // into the later rows.
        db.DataParameters().AddParam_Memo(
            QStringLiteral("Memo"), id == 1 ? QStringLiteral("only the first") : QString());
        ASSERT_TRUE(db.DoInsert(QStringLiteral("t_X"))) << db.LastExceptionMessage.toStdString();
    }
    // A schema change inside the sequence drops what was prepared.
    Exec(QStringLiteral("create table t_Z (ID integer)"));
    db.AddInParam(QStringLiteral("ID"), 4);
    ASSERT_TRUE(db.DoInsert(QStringLiteral("t_X")));
    db.EndTrans(true);
    // Rows 2, 3 and 4. A smaller count means a value was carried over.
    EXPECT_EQ(Count(QStringLiteral("where Memo is null")), 3);
    EXPECT_EQ(
        connectionScalar(QStringLiteral("select A from t_X where ID=3")).toString(), QStringLiteral("r3"));
    EXPECT_EQ(Count(), 4);
}

// Rows inserted by position store what DoInsert stores (kinds bound as by
// name), report a failed row as DoInsert does and go on, survive a schema
// change, commit each row outside a transaction and refuse a bad name.
TEST_F(DatabaseTransaction, RowsByPositionStoreWhatDoInsertStores)
{
    QStringList actions;
    // Collects one entry for each reported exception, so the test can tell that the failed row was
    // reported once and the good rows not at all.
    db.SetExceptionEvent([&actions](TAnyDB&, const QString& action, const QString&) { actions << action; });
    const TDateTime when = dtv::EncodeDate(2024, 3, 5) + dtv::EncodeTime(13, 45, 12, 0);
    const QStringList columns {QStringLiteral("ID"), QStringLiteral("A"), QStringLiteral("Price"),
        QStringLiteral("OrderDateTime"), QStringLiteral("Flag")};
    // The values stand in the order of the column list, which is the only link between the two.
    // The number is 123456789 with four decimals, so 12345.6789 must come back.
    const auto row = [&](int AID) {
        return QVariantList {AID, QStringLiteral("收件人%1").arg(AID),
            QVariant::fromValue(TBcd(123456789, 4)), double(when), true};
    };
    db.BeginTrans();
    const int ids[] = {1, 2, 2, 3}; // the second 2 is a duplicate key
    for (int n = 0; n < 4; ++n) {
        const int id = ids[n];
        db.AddInParam(QStringLiteral("Left"), 1); // the statement under construction goes
        const bool stored = db.DoInsertValues(QStringLiteral("t_X"), columns, row(id));
        // n = 2 is the repeated key. The row after it is stored in the same transaction, so one
        // refused row doesn't end the sequence.
        EXPECT_EQ(stored, n != 2) << n;
        // A failed row gives -1 and not 0, which keeps it apart from a statement that ran and
        // touched nothing.
        EXPECT_EQ(db.LastInsertRowCount, stored ? 1 : -1);
        EXPECT_EQ(db.LastExceptionMessage.isEmpty(), stored);
        EXPECT_EQ(db.LastExecutionFailed(), !stored);
        // The table is created after row 3, so that row 4 is the first insert to run after the
        // schema change.
        if (id == 3)
            Exec(QStringLiteral("create table t_Z (ID integer)"));
    }
    EXPECT_EQ(actions.size(), 1);
    EXPECT_TRUE(db.DoInsertValues(QStringLiteral("t_X"), columns, row(4)))
        << db.LastExceptionMessage.toStdString();
    db.EndTrans(true);
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(
        db.DoSelect_ScalarStr(QStringLiteral("select A from t_X where ID=3")), QStringLiteral("收件人3"));
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select Price from t_X where ID=4")),
        QStringLiteral("12345.6789"));
    EXPECT_EQ(db.DoSelect_ScalarDateTime(QStringLiteral("select OrderDateTime from t_X where ID=1")), when);
    EXPECT_EQ(Count(QStringLiteral("where Flag=1")), 4);

    // Outside a transaction every row commits by itself; a bad name runs nothing.
    EXPECT_TRUE(db.DoInsertValues(QStringLiteral("t_X"), {QStringLiteral("ID")}, {5}));
    EXPECT_EQ(db.LastInsertRowCount, 1);
    db.BeginTrans();
    // The names become part of the SQL text, so they are checked before anything is run. The
    // commit below would make a dropped table final, and the last Count would then fail.
    EXPECT_FALSE(db.DoInsertValues(QStringLiteral("t_X; drop table t_X"), {QStringLiteral("ID")}, {6}));
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    EXPECT_FALSE(db.DoInsertValues(QStringLiteral("t_X"), {QStringLiteral("ID; drop table t_X")}, {7}));
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    db.EndTrans(true);
    // Ids 1 to 4 from the first transaction and 5, which was committed by itself.
    EXPECT_EQ(Count(), 5);
}

// Statements prepared in one transaction are kept for the next ones (a
// document saved after another prepares nothing again) and run in the
// transaction running now: after a rollback, after a commit, and after a
// new lock time-out made a new transaction object.
TEST_F(DatabaseTransaction, KeptStatementsRunInTheTransactionRunningNow)
{
    db.BeginTrans();
    Insert(1, QStringLiteral("a"), 1);
    db.EndTrans(false);
    EXPECT_EQ(Count(), 0);
    db.BeginTrans();
    // The same insert as in the rolled back transaction. It must join this new one, or the row
    // would be missing after the commit.
    Insert(1, QStringLiteral("a"), 1);
    db.EndTrans(true);
    EXPECT_EQ(Count(), 1);

    // Set between two transactions, while none is running. The insert statement kept from before
    // must not hold on to the replaced transaction object.
    connection.SetLockTimeoutSeconds(2);
    db.BeginTrans();
    Insert(2, QStringLiteral("b"), 2);
    EXPECT_EQ(db.LastExceptionMessage, QString());
    db.EndTrans(false);
    db.BeginTrans();
    Insert(3, QStringLiteral("c"), 3);
    EXPECT_EQ(db.LastExceptionMessage, QString());
    db.EndTrans(true);
    // Rows 1 and 3. Row 2 was rolled back under the new time-out, which shows that the kept
    // statement ran inside that transaction and did not commit by itself.
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Count(QStringLiteral("where ID=2")), 0);
    EXPECT_EQ(Count(QStringLiteral("where ID=3")), 1);
}

TEST_F(DatabaseTransaction, BeginWhileRunningAndCloseCommitAndSaySo)
{
    db.BeginTrans();
    Insert(1, QStringLiteral("a"), 1);
    db.BeginTrans(); // commits row 1
    Insert(2, QStringLiteral("b"), 2);
    // Undoes row 2 only, as row 1 was already committed by the second BeginTrans.
    db.RollbackTrans();
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(LogText().contains(QStringLiteral("TAnyDB_Firedac.BeginTrans"))) << LogText().toStdString();

    db.BeginTrans();
    Insert(3, QStringLiteral("c"), 3);
    // Closing commits the pending row 3 and does not drop it. After the connection is opened again
    // the count is two, rows 1 and 3.
    EXPECT_TRUE(db.CloseConnection());
    EXPECT_FALSE(db.IsConnected());
    EXPECT_TRUE(LogText().contains(QStringLiteral("TAnyDB_Firedac.CloseConnection")));
    EXPECT_FALSE(LogText().contains(QStringLiteral("masterkey")));
    ASSERT_TRUE(db.OpenConnection(false));
    EXPECT_EQ(Count(), 2);
}

TEST_F(DatabaseTransaction, ATransactionThatCannotStartStopsTheSequence)
{
    TAnyDB_Firedac_Firebird broken;
    broken.SetConnectionParams_Local_UTF8(tempDb.folder() + QStringLiteral("/missing.fdb"));
    // Nothing is returned, so a failed start shows only in LastExceptionMessage. The object
    // remembers it until EndTrans.
    broken.BeginTrans();
    EXPECT_FALSE(broken.LastExceptionMessage.isEmpty());
    broken.AddSqlText(QStringLiteral("select count(*) from t_X"));
    EXPECT_FALSE(broken.DoExecNonQuery(QString()));
    // The statement is refused because of the failed start (the text says that the transaction
    // could not begin). Run outside a transaction it could commit by itself, and a later rollback
    // would not undo it.
    EXPECT_TRUE(broken.LastExceptionMessage.startsWith(QStringLiteral("事务未能开始")))
        << broken.LastExceptionMessage.toStdString();
    // Ends the refused sequence. The next statement tries the connection again and fails with the
    // connection's own message, without the prefix.
    broken.EndTrans(false);
    EXPECT_FALSE(broken.DoExecNonQuery(QStringLiteral("select count(*) from t_X")));
    EXPECT_FALSE(broken.LastExceptionMessage.startsWith(QStringLiteral("事务未能开始")));
}

TEST_F(DatabaseTransaction, ALockConflictEndsWithinTheLockTimeoutAsAFailure)
{
    Insert(5, QStringLiteral("a"), 1);
    // Stays open with row 5 updated but not committed, so the row is locked for the other
    // connection until EndTrans.
    db.BeginTrans();
    db.AddInParam(QStringLiteral("B"), 2);
    ASSERT_TRUE(db.DoUpdate(QStringLiteral("t_X"), QStringLiteral("ID"), 5));

    // The other workstation, on its own thread so a hang shows as a failure.
    const QString path = tempDb.path();
    auto other = std::async(std::launch::async, [path] {
        TAnyDBConnection conn;
        // One second is far below the 60 seconds waited below, so only an update that ignores the
        // time-out can reach that limit.
        conn.SetLockTimeoutSeconds(1);
        TAnyDB_Firedac_Firebird other;
        other.BindConnection(&conn);
        other.SetConnectionParams_Local_UTF8(path);
        other.AddInParam(QStringLiteral("B"), 3);
        const bool updated = other.DoUpdate(QStringLiteral("t_X"), QStringLiteral("ID"), 5);
        // The update had no explicit transaction, so the one opened for it must be closed after
        // the failure as well. The marker carries that answer out of the thread, where the
        // connection is destroyed.
        return std::make_pair(
            updated, other.LastExceptionMessage + (conn.InTransaction() ? "|still open" : ""));
    });
    const bool ended = other.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the waiting update did not give up";
    if (!ended)
        db.RollbackTrans(); // lets it finish so the test can end
    const auto [updated, message] = other.get();
    EXPECT_FALSE(updated);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_FALSE(message.contains(QStringLiteral("|still open")));
    db.EndTrans(true);
    // The first writer keeps its value 2; the 3 of the connection that gave up left no trace.
    EXPECT_EQ(connectionScalar(QStringLiteral("select B from t_X where ID=5")).toInt(), 2);
}

TEST_F(DatabaseTransaction, AFailedConnectionIsShownOnlyWhenAsked)
{
    TAnyDB_Firedac_Firebird other;
    const QString missing = tempDb.folder() + QStringLiteral("/missing.fdb");
    other.SetConnectionParams_Local_UTF8(missing);
    // With false the failure is kept in LastExceptionMessage and no message box appears, which
    // suits callers that retry or report by themselves.
    EXPECT_FALSE(other.OpenConnection(false));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_FALSE(other.LastExceptionMessage.isEmpty());

    EXPECT_FALSE(other.OpenConnection(true));
    // Stops the test when nothing was shown, as first() must not be called on an empty list.
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages.first().Caption, QStringLiteral("数据库连接失败"));
    const QString dashes(49, u'-');
    // The layout is heading, dashes, the database that was tried, dashes, and then the reason,
    // with Windows line ends throughout.
    EXPECT_TRUE(ui.Messages.first().Text.startsWith(QStringLiteral("数据库连接失败！\r\n") + dashes
        + QStringLiteral("\r\n") + missing + QStringLiteral("\r\n") + dashes + QStringLiteral("\r\n")))
        << ui.Messages.first().Text.toStdString();
    EXPECT_TRUE(ui.Messages.first().Text.endsWith(QStringLiteral("\r\n")));
    EXPECT_FALSE(other.ReopenConnection());
    EXPECT_FALSE(other.ReOpenDatabase());
}

TEST_F(DatabaseTransaction, StatementsOnAClosedConfiguredConnectionConnectFirst)
{
    // Closing keeps the connection parameters, and this is what lets the next statement connect by
    // itself.
    EXPECT_TRUE(db.CloseConnection());
    EXPECT_FALSE(db.IsConnected());
    Insert(1, QStringLiteral("a"), 1);
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(db.ReopenConnection());
    EXPECT_TRUE(db.ReOpenDatabase());
    EXPECT_EQ(Count(), 1);
    // A TDateTime counts days, so the difference times 24 * 60 is in minutes: the two clocks must
    // agree to within one minute.
    EXPECT_LT(std::fabs(db.GetServerDateTime() - dtv::Now()) * 24 * 60, 1.0);

    // Has neither a connection nor parameters, so there is nothing to connect to. Statements fail
    // with a message and the server time falls back to 0.
    TAnyDB_Firedac_Firebird unbound;
    EXPECT_FALSE(unbound.DoExecNonQuery(QStringLiteral("select 1 from rdb$database")));
    EXPECT_FALSE(unbound.LastExceptionMessage.isEmpty());
    EXPECT_EQ(unbound.GetServerDateTime(), 0);
}

TEST(ConnectionParams, LocalAndServerForms)
{
    TFirebirdConnectionParams p;
    p.FromLocal_UTF8(QStringLiteral("/data/shop.fdb"));
    fb::ConnectParams c = p.ToConnectParams();
    EXPECT_EQ(c.Database, QStringLiteral("/data/shop.fdb"));
    EXPECT_EQ(c.UserName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(c.Password, QString()); // the embedded engine needs none
    EXPECT_EQ(c.CharSet, QStringLiteral("UTF8"));
    EXPECT_EQ(p.ConnectionText(), QStringLiteral("/data/shop.fdb"));
    p.FromLocal(QStringLiteral("/data/old.fdb"), QStringLiteral("none"), QStringLiteral("OWNER"), QString());
    // The character set is turned to upper case, while the user name is taken as given.
    EXPECT_EQ(p.lc_ctype, QStringLiteral("NONE"));
    EXPECT_EQ(p.UserName, QStringLiteral("OWNER"));

    TAnyDBConnection conn;
    TFDConnectionHelper::SetConnectionParams_127_0_0_1(
        conn, QStringLiteral("/srv/shop.fdb"), QStringLiteral("s3cret"));
    c = conn.ConnectionParams().ToConnectParams();
    EXPECT_EQ(c.Database, QStringLiteral("127.0.0.1/3050:/srv/shop.fdb"));
    EXPECT_EQ(c.UserName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(c.Password, QStringLiteral("s3cret"));
    EXPECT_EQ(c.CharSet, QStringLiteral("UTF8"));
    // The text for people uses @ where the engine's string uses a colon, and leaves out the port
    // when it is 3050. With port 30517 below the port is shown.
    EXPECT_EQ(TFDConnectionHelper::GetConnectionText(conn), QStringLiteral("127.0.0.1@/srv/shop.fdb"));

    TFDConnectionHelper::SetConnectionParams_Remote(conn, QStringLiteral("192.168.1.9"), 30517,
        QStringLiteral("shop"), QStringLiteral("U"), QStringLiteral("P"), QStringLiteral("utf8"));
    EXPECT_EQ(conn.ConnectionParams().ToConnectParams().Database, QStringLiteral("192.168.1.9/30517:shop"));
    EXPECT_EQ(conn.GetConnectionText(), QStringLiteral("192.168.1.9/30517@shop"));

    EXPECT_EQ(
        TFirebirdConnectionParams::DefaultAdminPassword(), TFirebirdConnectionParams::StockAdminPassword());
    TFirebirdConnectionParams::SetDefaultAdminPassword(QStringLiteral("shoppass1"));
    EXPECT_EQ(TFirebirdConnectionParams::DefaultAdminPassword(), QStringLiteral("shoppass1"));
    // An empty password brings the stock one back. The setting is shared by the whole program, so
    // leaving it changed would reach the tests that run later.
    TFirebirdConnectionParams::SetDefaultAdminPassword(QString());
    EXPECT_EQ(
        TFirebirdConnectionParams::DefaultAdminPassword(), TFirebirdConnectionParams::StockAdminPassword());
}

TEST(ProgramWideObject, IsReplaceable)
{
    // Taken before the replacement, so the test can check that the very same object comes back.
    TAnyDB_Firedac_Firebird& own = AnyDB();
    TAnyDB_Firedac_Firebird mine;
    EXPECT_EQ(SetAnyDB(&mine), nullptr);
    EXPECT_EQ(&AnyDB(), &mine);
    // Each call returns the replacement that was in force, or null when there was none. Passing
    // null restores the program's own object, and must happen before the local one is destroyed.
    EXPECT_EQ(SetAnyDB(nullptr), &mine);
    EXPECT_EQ(&AnyDB(), &own);
    EXPECT_EQ(own.DatabaseType(), dbFireBird);
}

// The LAN roles: the database behind a server on 127.0.0.1.
class DatabaseOnServer : public ServerDatabaseSuite {
protected:
    // Runs once for the whole suite. The database and its table are made with the low-level
    // classes, so an error in the database object can't spoil the preparation of its own tests.
    static void SetUpTestSuite()
    {
        StartDatabase([](const fb::ConnectParams& p, QString& error) {
            fb::Connection c;
            c.create(p);
            // Declared after the connection and so destroyed before it, as a transaction needs its
            // connection until the end.
            fb::Transaction t(c);
            t.start();
            fb::Statement(t, QString::fromLatin1(anydb_fixture::CreateTableX())).execute();
            t.commit();
            return true;
        });
        server = &Server();
    }

    // Static because SetUpTestSuite has no fixture object to store it in.
    static inline FbTestServer* server = nullptr;
    ScriptedUi ui;
};

TEST_F(DatabaseOnServer, WorksThroughTheServer)
{
    TAnyDBConnection conn;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&conn);
    db.SetConnectionParams_Remote(QStringLiteral("127.0.0.1"), server->port(), Path(), server->user(),
        server->password(), QStringLiteral("utf8"));
    ASSERT_TRUE(db.OpenConnection(true)) << db.LastExceptionMessage.toStdString();
    db.BeginTrans();
    db.AddInParam(QStringLiteral("ID"), 1);
    db.AddInParam(QStringLiteral("Name"), QStringLiteral("收件人：张三"));
    EXPECT_TRUE(db.DoInsert(QStringLiteral("t_X")));
    db.EndTrans(true);
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select Name from t_X where ID=1")),
        QStringLiteral("收件人：张三"));
    // Asks the server how this very connection came in. An embedded connection has no remote
    // protocol, so the check fails if the server was bypassed; three letters cover both TCPv4 and
    // TCPv6.
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select mon$remote_protocol from mon$attachments where "
                                                   "mon$attachment_id = current_connection"))
                  .left(3),
        QStringLiteral("TCP"));
    EXPECT_LT(std::fabs(db.GetServerDateTime() - dtv::Now()) * 24 * 60, 1.0);
}

TEST_F(DatabaseOnServer, AWrongPasswordIsNeverShown)
{
    TAnyDB_Firedac_Firebird db;
    const QString wrong = QStringLiteral("Wr0ngSecret");
    db.SetConnectionParams_Remote(
        QStringLiteral("127.0.0.1"), server->port(), Path(), server->user(), wrong, QStringLiteral("utf8"));
    // Shown on purpose: the message box is where the connection details appear, so it is the place
    // where a password could leak.
    EXPECT_FALSE(db.OpenConnection(true));
    ASSERT_EQ(ui.Messages.size(), 1);
    const QString shown = ui.Messages.first().Text;
    EXPECT_TRUE(shown.contains(QStringLiteral("127.0.0.1/%1@").arg(server->port()))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(wrong));
    // The correct password is looked for too, as is the wrong one in LastExceptionMessage, since
    // that text can end up in logs and reports.
    EXPECT_FALSE(shown.contains(server->password()));
    EXPECT_FALSE(db.LastExceptionMessage.contains(wrong));
}

} // namespace anydbtransactiontest_detail
