// Transactions, statement execution and errors on an embedded database.

#include "data/firebird/FbTransaction.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "support/TempFbDatabase.h"

#include <gtest/gtest.h>

namespace fbtransactiontest_detail {

// GoogleTest builds a new fixture for each test, so each one starts with its own database and an
// empty table t, and nothing has to be cleaned up.
class FbTransactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        conn.attach(db.params());
        fb::Transaction ddl(conn);
        ddl.start();
        fb::Statement(
            ddl, QStringLiteral("create table t (id integer not null primary key, name varchar(20))"))
            .execute();
        ddl.commit();
    }

    // Leaves the row uncommitted; the calling test decides whether it is kept.
    static void insert(fb::Transaction& t, int id, const QString& name = QString())
    {
        fb::Statement s(t, QStringLiteral("insert into t (id, name) values (?, ?)"));
        s.setInt(0, id);
        s.setString(1, name);
        s.execute();
    }

    // Counts in a transaction of its own, so it sees only what others have committed. Its
    // transaction is never committed and rolls back when it goes out of scope.
    int count(fb::Connection& c)
    {
        fb::Transaction t(c);
        t.start();
        fb::Statement s(t, QStringLiteral("select count(*) from t"));
        s.open();
        EXPECT_TRUE(s.fetch());
        return int(s.value(0).toLongLong());
    }

    // Declared before conn, so the connection is destroyed first and the database after it.
    TempFbDatabase db;
    fb::Connection conn;
};

TEST_F(FbTransactions, RollbackRemovesTheRowCommitKeepsIt)
{
    fb::Transaction t(conn);
    t.start();
    insert(t, 1);
    EXPECT_EQ(count(conn), 0); // another transaction does not see it yet
    t.rollback();
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(count(conn), 0);

    t.start(); // the same object again
    insert(t, 2);
    t.commit();
    EXPECT_EQ(count(conn), 1);
}

TEST_F(FbTransactions, CommitRetainingPublishesAndStaysActive)
{
    fb::Transaction t(conn);
    t.start();
    insert(t, 1);
    fb::Statement sel(t, QStringLiteral("select id from t"));
    sel.open();
    t.commitRetaining();
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(sel.fetch()); // the cursor survives
    EXPECT_EQ(count(conn), 1);
    insert(t, 2);
    // Takes back only id 2: row 1 was already published by commitRetaining, so the count stays at
    // 1.
    t.rollback(); // only what came after
    EXPECT_EQ(count(conn), 1);
}

TEST_F(FbTransactions, DestroyingAnActiveTransactionRollsItBack)
{
    {
        fb::Transaction t(conn);
        t.start();
        insert(t, 1);
    }
    EXPECT_EQ(count(conn), 0);

    // Even when a statement still holds it.
    auto t = std::make_unique<fb::Transaction>(conn);
    t->start();
    insert(*t, 1);
    // This statement outlives its transaction. Opening it after the reset must end in an fb::Error
    // and not reach into the destroyed object.
    fb::Statement s(*t, QStringLiteral("select id from t"));
    t.reset();
    EXPECT_EQ(count(conn), 0);
    EXPECT_THROW(s.open(), fb::Error);
}

TEST_F(FbTransactions, MisuseIsReported)
{
    fb::Transaction t(conn);
    EXPECT_FALSE(t.isActive());
    // Ending a transaction that was never started is an error, not a silent no-op, and so is
    // starting an active one below.
    EXPECT_THROW(t.commit(), fb::Error);
    EXPECT_THROW(t.rollback(), fb::Error);
    EXPECT_THROW(t.commitRetaining(), fb::Error);
    EXPECT_THROW(fb::Statement(t, QStringLiteral("select 1 from rdb$database")), fb::Error);
    t.start();
    EXPECT_THROW(t.start(), fb::Error);

    fb::Statement sel(t, QStringLiteral("select id from t"));
    EXPECT_THROW(sel.execute(), fb::Error); // rows are opened, not executed
    EXPECT_THROW(sel.fetch(), fb::Error); // nothing open yet
    EXPECT_THROW(sel.value(0), fb::Error);
    fb::Statement ins(t, QStringLiteral("insert into t (id) values (1)"));
    EXPECT_THROW(ins.open(), fb::Error);

    fb::Connection other;
    other.attach(db.params());
    fb::Transaction foreign(other);
    foreign.start();
    // The insert was prepared on conn, while this transaction belongs to another connection, so
    // the two cannot be combined.
    EXPECT_THROW(ins.execute(foreign), fb::Error);
}

TEST_F(FbTransactions, BadStatementThrowsAReadableError)
{
    fb::Transaction t(conn);
    t.start();
    try {
        // The constructor prepares the statement, so the unknown table shows here, before anything
        // is executed.
        fb::Statement s(t, QStringLiteral("select nothing from no_such_table"));
        FAIL() << "prepared";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("Table unknown"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QLatin1String("NO_SUCH_TABLE")));
        // -204 is Firebird's SQLCODE for an unknown table; the duplicate key below has -803.
        EXPECT_EQ(e.sqlCode(), -204);
        EXPECT_FALSE(e.isConflict());
        EXPECT_EQ(QString::fromUtf8(e.what()), e.message());
    }
    EXPECT_TRUE(t.isActive()); // a failed statement leaves the transaction usable
    insert(t, 1);
}

TEST_F(FbTransactions, DuplicateKeyIsRecognisable)
{
    fb::Transaction t(conn);
    t.start();
    insert(t, 1, QStringLiteral("甲"));
    try {
        insert(t, 1, QStringLiteral("乙"));
        FAIL() << "duplicate accepted";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_TRUE(e.hasGds(fb::gds::UniqueKeyViolation)) << e.message().toStdString();
    }
}

TEST_F(FbTransactions, FailingFetchThrowsInsteadOfEndingTheRows)
{
    fb::Transaction t(conn);
    t.start();
    for (int id = 1; id <= 3; ++id)
        insert(t, id);
    // For id 1 the result is 10 / -1 = -10; for id 2 the divisor is 0 and the server fails in the
    // middle of the rows.
    fb::Statement s(t, QStringLiteral("select 10 / (id - 2) from t"));
    int rows = 0;
    EXPECT_THROW(
        {
            s.open();
            while (s.fetch())
                ++rows;
        },
        fb::Error);
    // At most two rows can arrive. Three would mean that the failing row was counted, and a plain
    // end of rows would have hidden the error.
    EXPECT_LT(rows, 3);
}

TEST_F(FbTransactions, RowsAffectedCountsTheChangedRows)
{
    fb::Transaction t(conn);
    t.start();
    for (int id = 1; id <= 3; ++id)
        insert(t, id);
    // The ids 2 and 3 match id >= 2, which gives 2 changed rows. The second run rebinds only the
    // id, and 9 matches none, so it gives 0 without an error.
    fb::Statement upd(t, QStringLiteral("update t set name = ? where id >= ?"));
    upd.setString(0, QStringLiteral("x"));
    upd.setInt(1, 2);
    EXPECT_EQ(upd.execute(), 2);
    EXPECT_EQ(upd.rowsAffected(), 2);
    upd.setInt(1, 9);
    EXPECT_EQ(upd.execute(), 0);
    fb::Statement del(t, QStringLiteral("delete from t"));
    EXPECT_EQ(del.execute(), 3);
}

TEST_F(FbTransactions, ReopeningACursorStartsFromTheTop)
{
    fb::Transaction t(conn);
    t.start();
    for (int id = 1; id <= 3; ++id)
        insert(t, id);
    fb::Statement s(t, QStringLiteral("select id from t where id > ? order by id"));
    s.setInt(0, 1);
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 2);
    s.setInt(0, 0);
    // Opens again without a close in between. The query runs anew with the value bound last, so
    // the first row changes from 2 to 1.
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 1);
    s.close();
    EXPECT_FALSE(s.isOpen());
    EXPECT_THROW(s.value(0), fb::Error);
}

TEST_F(FbTransactions, NoWaitLockConflictFailsAtOnce)
{
    {
        // The row has to be committed first, or the second connection would not see it and there
        // would be nothing to conflict over.
        fb::Transaction t(conn);
        t.start();
        insert(t, 1);
        t.commit();
    }
    fb::Connection other;
    other.attach(db.params());
    fb::Transaction a(conn);
    a.start();
    fb::Statement ua(a, QStringLiteral("update t set name = 'a' where id = 1"));
    ua.execute();

    fb::TransactionOptions noWait;
    // Zero means not waiting at all. Both transactions live on this one thread, so a waiting
    // update would block the very code that could release the row.
    noWait.LockTimeoutSeconds = 0;
    fb::Transaction b(other, noWait);
    b.start();
    fb::Statement ub(b, QStringLiteral("update t set name = 'b' where id = 1"));
    try {
        ub.execute();
        FAIL() << "no conflict";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
    }
}

TEST_F(FbTransactions, ReadOnlyTransactionRefusesWrites)
{
    fb::TransactionOptions ro;
    ro.ReadOnly = true;
    fb::Transaction t(conn, ro);
    t.start();
    // The refusal may come at prepare or at execute; the helper does both, so either one counts.
    EXPECT_THROW(insert(t, 1), fb::Error);
    EXPECT_EQ(count(conn), 0);
}

} // namespace fbtransactiontest_detail
