// Attaching, creating, detaching and the environment of the embedded engine.

#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/TempFbDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace fbconnectiontest_detail {

// Counts in a transaction of its own, so it sees only what others have committed. The connection
// must be attached. A count gives one row even for an empty table, so the fetch is not checked.
int CountRows(fb::Connection& c, const QString& table)
{
    fb::Transaction t(c);
    t.start();
    fb::Statement s(t, QStringLiteral("select count(*) from ") + table);
    s.open();
    s.fetch();
    return int(s.value(0).toLongLong());
}

TEST(FbConnection, CreatesInAChineseFolderAttachesAndDetaches)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // Chinese characters and a blank in the path show whether it reaches the engine in the right
    // encoding.
    const QString folder = tmp.filePath(QStringLiteral("店铺 数据"));
    ASSERT_TRUE(QDir().mkpath(folder));
    fb::ConnectParams p;
    p.Database = folder + QStringLiteral("/快递.fdb");
    fb::CreateOptions o;
    o.ForcedWrites = false;
    o.PageSize = 16384;

    fb::Connection c;
    EXPECT_FALSE(c.isConnected());
    // Without a connection ping answers false and does not throw.
    EXPECT_FALSE(c.ping());
    c.create(p, o);
    EXPECT_TRUE(QFileInfo::exists(p.Database));
    EXPECT_TRUE(c.isConnected());
    EXPECT_TRUE(c.ping());
    {
        // The inner block ends the statement and the transaction before the detach below.
        fb::Transaction t(c);
        t.start();
        fb::Statement s(t,
            QStringLiteral("select mon$page_size, cs.rdb$character_set_name from mon$database, "
                           "rdb$database d join rdb$character_sets cs on cs.rdb$character_set_name "
                           "= d.rdb$character_set_name"));
        s.open();
        ASSERT_TRUE(s.fetch());
        EXPECT_EQ(s.value(0).toInt(), 16384);
        // Names in the system tables are padded with blanks, hence the trim.
        EXPECT_EQ(s.value(1).toString().trimmed(), QStringLiteral("UTF8"));
    }
    c.detach();
    EXPECT_FALSE(c.isConnected());
    EXPECT_FALSE(c.ping());
    c.detach(); // again: nothing to do

    c.attach(p);
    EXPECT_TRUE(c.isConnected());
    // Time values count in days, so the difference times 24 and 60 gives minutes.
    const double minutesApart = std::fabs(c.serverTime() - dtv::Now()) * 24 * 60;
    EXPECT_LT(minutesApart, 1.0); // the same machine's clock
}

// A copy made with forced writes can have them turned off by its owner at
// attach; the setting stays with the file.
TEST(FbConnection, ForcedWritesTurnedOffAtAttachStayOff)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    fb::ConnectParams p;
    p.Database = tmp.filePath(QStringLiteral("forced.fdb"));
    // Works on a copy of the parameters, so turning forced writes off in one call does not carry
    // over to the next. Gives the setting stored in the file, or -1 if it cannot be read.
    auto forced = [&p](bool AOff) {
        fb::ConnectParams params = p;
        params.ForcedWritesOff = AOff;
        fb::Connection c;
        c.attach(params);
        fb::Transaction t(c);
        t.start();
        fb::Statement s(t, QStringLiteral("select mon$forced_writes from mon$database"));
        s.open();
        return s.fetch() ? s.value(0).toInt() : -1;
    };
    {
        fb::Connection c;
        c.create(p, fb::CreateOptions());
    }
    EXPECT_EQ(forced(false), 1);
    EXPECT_EQ(forced(true), 0);
    // This attach does not ask for the change and still finds 0, so the setting was read from the
    // file and not from the parameters.
    EXPECT_EQ(forced(false), 0);
}

TEST(FbConnection, MissingFileGivesAReadableError)
{
    QTemporaryDir tmp;
    fb::ConnectParams p;
    p.Database = tmp.filePath(QStringLiteral("none.fdb"));
    fb::Connection c;
    try {
        c.attach(p);
        // Reached only if attach did not throw; FAIL records the failure and leaves the test.
        FAIL() << "attached to a missing file";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains(p.Database)) << e.message().toStdString();
        EXPECT_NE(e.gdsCode(), 0);
        EXPECT_STRNE(e.what(), "");
    }
    EXPECT_FALSE(c.isConnected());
    p.Database.clear();
    EXPECT_THROW(c.attach(p), fb::Error);
}

TEST(FbConnection, DetachRollsBackAndEndsWhatHangsOnIt)
{
    TempFbDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    fb::Connection c;
    c.attach(db.params());
    {
        // The table is created and committed in a transaction of its own, because Firebird lets
        // statements use a new table only after that commit.
        fb::Transaction ddl(c);
        ddl.start();
        fb::Statement(ddl, QStringLiteral("create table t (id integer)")).execute();
        ddl.commit();
    }
    fb::Transaction t(c);
    t.start();
    fb::Statement ins(t, QStringLiteral("insert into t values (?)"));
    ins.setInt(0, 1);
    ins.execute();
    fb::Statement sel(t, QStringLiteral("select id from t"));
    sel.open();

    // Detaching with work still open must end it in order: the cursor closes, the transaction
    // rolls back, and both objects stay usable enough to answer or to throw fb::Error.
    c.detach(); // not committed: the row is gone
    EXPECT_FALSE(t.isActive());
    EXPECT_FALSE(sel.isOpen());
    EXPECT_THROW(ins.execute(), fb::Error);
    EXPECT_THROW(t.commit(), fb::Error);

    c.attach(db.params());
    EXPECT_EQ(CountRows(c, QStringLiteral("t")), 0);
    // Attaching the same connection object again does not revive the old statement; it has to be
    // prepared anew.
    EXPECT_THROW(ins.execute(), fb::Error); // prepared on the old attachment
}

TEST(FbConnection, ObjectsMayOutliveTheirConnection)
{
    TempFbDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    // Held by pointer so that it can be destroyed first. As a plain local declared before the
    // others it would go last, and the case would never arise.
    auto c = std::make_unique<fb::Connection>();
    c->attach(db.params());
    fb::Transaction t(*c);
    t.start();
    fb::Statement s(t, QStringLiteral("select 1 from rdb$database"));
    s.open();
    c.reset();
    // The transaction learns that its connection is gone: it reports itself inactive, and further
    // calls throw fb::Error.
    EXPECT_FALSE(t.isActive());
    EXPECT_THROW(s.open(), fb::Error);
    EXPECT_THROW(t.start(), fb::Error);
}

TEST(FbConnection, MovedConnectionKeepsItsWork)
{
    TempFbDatabase db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    fb::Connection a;
    a.attach(db.params());
    fb::Transaction t(a);
    t.start();
    // The transaction was started on a. After the move it must work through b, as the statement
    // made on it below shows.
    fb::Connection b(std::move(a));
    EXPECT_FALSE(a.isConnected());
    EXPECT_TRUE(b.isConnected());
    EXPECT_TRUE(t.isActive());
    fb::Statement s(t, QStringLiteral("select 1 from rdb$database"));
    s.open();
    EXPECT_TRUE(s.fetch());
}

TEST(FbConnection, LockFolderIsSetOnlyForOtherUsersAndOnlyWhenMissing)
{
    const QByteArray saved = qgetenv("FIREBIRD_LOCK");
    // Whether the variable was set is kept apart from its value, because qgetenv gives an empty
    // result both for an unset and for an empty one.
    const bool wasSet = qEnvironmentVariableIsSet("FIREBIRD_LOCK");
    QTemporaryDir tmp;
    const QString dir = tmp.filePath(QStringLiteral("lock"));

    qunsetenv("FIREBIRD_LOCK");
    // With true nothing needs preparing: the call succeeds, sets no variable and makes no folder.
    EXPECT_TRUE(fb::PrepareEnvironmentFor(true, dir));
    EXPECT_FALSE(qEnvironmentVariableIsSet("FIREBIRD_LOCK"));
    EXPECT_FALSE(QFileInfo::exists(dir));

    EXPECT_TRUE(fb::PrepareEnvironmentFor(false, dir));
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), dir);
    EXPECT_TRUE(QFileInfo(dir).isDir());

    // A value already in the environment wins over the folder passed in and stays as it is.
    qputenv("FIREBIRD_LOCK", "/somewhere/else");
    EXPECT_TRUE(fb::PrepareEnvironmentFor(false, dir));
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), QByteArray("/somewhere/else"));

    qunsetenv("FIREBIRD_LOCK");
    // No folder can be made under /proc, so the call has to report false.
    EXPECT_FALSE(fb::PrepareEnvironmentFor(false, QStringLiteral("/proc/no-such/lock")));

    // The environment belongs to the whole process, so later tests would otherwise run with what
    // this one left.
    if (wasSet)
        qputenv("FIREBIRD_LOCK", saved);
    else
        qunsetenv("FIREBIRD_LOCK");
}

} // namespace fbconnectiontest_detail
