// Through a private Firebird server on 127.0.0.1, as the LAN roles work:
// login, the server's folder limit, lock conflicts that end in time, and
// two connections writing at once.

#include "data/firebird/FbConnection.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbService.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/FbTestServer.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace fbservertest_detail {

// The tests share one server and its shop.fdb, so what one test commits the next one sees. Tests
// that change the stock row put it back to a quantity of 10, by rollback or by a second update.
class FbServer : public ::testing::Test {
protected:
    // One server for the suite: starting and stopping take a second or two.
    static void SetUpTestSuite()
    {
        // Stays set even when the start fails, so that SetUp can ask it for the error text.
        server = new FbTestServer;
        if (!server->start())
            return;
        fb::Connection c;
        // The new database is attached straight away; the transaction below runs on this same
        // connection.
        c.create(params(QStringLiteral("shop.fdb")));
        fb::Transaction t(c);
        t.start();
        fb::Statement(t, QStringLiteral("create table stock (id integer not null primary key, qty integer)"))
            .execute();
        fb::Statement(
            t, QStringLiteral("create table bill (id integer not null primary key, who varchar(20))"))
            .execute();
        // The tables must be committed before rows go in: Firebird does not let a transaction use
        // a table it has created itself until that is committed.
        t.commit();
        t.start();
        fb::Statement(t, QStringLiteral("insert into stock values (1, 10)")).execute();
        t.commit();
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not start
    // gives its own error text instead of a string of failed logins.
    void SetUp() override { ASSERT_TRUE(server->isRunning()) << server->errorString().toStdString(); }

    // Takes a file name relative to the server's data folder; connectionString turns it into the
    // host, port and path form.
    static fb::ConnectParams params(const QString& file)
    {
        fb::ConnectParams p;
        p.Database = server->connectionString(file);
        p.UserName = server->user();
        p.Password = server->password();
        return p;
    }

    static FbTestServer* server;
};

FbTestServer* FbServer::server = nullptr;

TEST_F(FbServer, ListensOnLoopbackAndAnswers)
{
    EXPECT_GT(server->pid(), 0);
    EXPECT_TRUE(server->connectionString(QStringLiteral("x.fdb")).startsWith(QStringLiteral("127.0.0.1/")));
    fb::Connection c;
    c.attach(params(QStringLiteral("shop.fdb")));
    EXPECT_TRUE(c.ping());
    fb::Transaction t(c);
    t.start();
    // The attachment's own row in the monitoring table tells how the server sees this client. A
    // TCP protocol and a loopback address show that the connection went over the network and not
    // through an embedded engine.
    fb::Statement s(t,
        QStringLiteral("select mon$remote_protocol, mon$remote_address from mon$attachments "
                       "where mon$attachment_id = current_connection"));
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_TRUE(s.value(0).toString().startsWith(QLatin1String("TCP")))
        << s.value(0).toString().toStdString();
    EXPECT_TRUE(s.value(1).toString().startsWith(QLatin1String("127.0.0.1")));
    // Both times are counted in days, so 24 * 60 turns the difference into minutes; the clocks
    // must agree to within one.
    EXPECT_LT(std::fabs(c.serverTime() - dtv::Now()) * 24 * 60, 1.0);
}

TEST_F(FbServer, WrongPasswordFailsWithoutShowingIt)
{
    fb::ConnectParams p = params(QStringLiteral("shop.fdb"));
    p.Password = QStringLiteral("Wr0ngSecret");
    fb::Connection c;
    try {
        c.attach(p);
        FAIL() << "logged in with a wrong password";
    } catch (const fb::Error& e) {
        // The failure has to be the login error itself, not just some error on the way to the
        // server.
        EXPECT_TRUE(e.hasGds(fb::gds::Login)) << e.message().toStdString();
        // Neither the password that was tried nor the real one may turn up in the text, since
        // messages can end in logs or on screen.
        EXPECT_FALSE(e.message().contains(p.Password));
        EXPECT_FALSE(e.message().contains(server->password()));
    }
    EXPECT_FALSE(c.isConnected());
}

TEST_F(FbServer, DatabasesOutsideTheDataFolderAreRefused)
{
    QTemporaryDir elsewhere;
    // Supplies only the user and password here; the database string is replaced by a path in a
    // folder the server was not given.
    fb::ConnectParams p = params(QString());
    p.Database = QStringLiteral("127.0.0.1/%1:%2")
                     .arg(server->port())
                     .arg(elsewhere.filePath(QStringLiteral("x.fdb")));
    fb::Connection c;
    EXPECT_THROW(c.create(p), fb::Error);
}

TEST_F(FbServer, LockConflictEndsWithinTheTimeoutAsAnError)
{
    fb::Connection a;
    a.attach(params(QStringLiteral("shop.fdb")));
    fb::Transaction ta(a);
    ta.start();
    // Left uncommitted on purpose: the open transaction holds the row that the other connection
    // wants.
    fb::Statement(ta, QStringLiteral("update stock set qty = qty - 1 where id = 1")).execute();

    // The other workstation, on a thread of its own so a hang shows as a failure.
    auto other = std::async(std::launch::async, [] {
        // The connection and its transaction are created inside the thread and end with it, so
        // nothing of the second client is shared with the test's thread.
        fb::Connection b;
        b.attach(params(QStringLiteral("shop.fdb")));
        fb::TransactionOptions o;
        // One second is the limit under test; the 60 seconds waited below are only the margin
        // after which it counts as a hang.
        o.LockTimeoutSeconds = 1;
        fb::Transaction tb(b, o);
        tb.start();
        try {
            fb::Statement(tb, QStringLiteral("update stock set qty = qty - 2 where id = 1")).execute();
        } catch (const fb::Error& e) {
            return e;
        }
        // An update that went through also comes back as an fb::Error, so the future has one type
        // and the failed check prints this text.
        return fb::Error(QStringLiteral("no conflict"));
    });
    // The wait is bounded because get() and the destructor of a std::async future both block until
    // the thread has finished.
    const bool ended = other.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the waiting update did not give up";
    if (!ended)
        ta.rollback(); // lets it finish so the test can end
    const fb::Error e = other.get();
    EXPECT_TRUE(e.isConflict()) << e.message().toStdString();
    // Rolling back an inactive transaction throws, so this is skipped when the hang branch has
    // already done it. Either way the stock row returns to 10.
    if (ta.isActive())
        ta.rollback();
}

TEST_F(FbServer, WaitingWriterGoesOnWhenTheHolderRollsBack)
{
    fb::Connection a;
    a.attach(params(QStringLiteral("shop.fdb")));
    fb::Transaction ta(a);
    ta.start();
    fb::Statement(ta, QStringLiteral("update stock set qty = 100 where id = 1")).execute();

    auto other = std::async(std::launch::async, [] {
        fb::Connection b;
        b.attach(params(QStringLiteral("shop.fdb")));
        fb::TransactionOptions o;
        // Longer than the roughly 12 seconds of sleeping in the probe loop (600 rounds of 20 ms),
        // so the waiter should not time out while the test is still looking for it.
        o.LockTimeoutSeconds = 30;
        fb::Transaction tb(b, o);
        tb.start();
        try {
            // The trailing SQL comment is a marker: it lets the probe below find this statement by
            // its text.
            fb::Statement(tb, QStringLiteral("update stock set qty = 200 where id = 1 /* waiter */"))
                .execute();
            tb.commit();
        } catch (const fb::Error& e) {
            return e.message();
        }
        return QString();
    });
    // Wait until the server shows the other update running (blocked on our row).
    bool seen = false;
    for (int i = 0; i < 600 && !seen; ++i) {
        if (other.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            break; // it did not wait at all
        // A new transaction for each round, because Firebird's monitoring tables are a snapshot
        // taken once per transaction; probing again in the same one would show the same picture.
        fb::Transaction probe(a);
        probe.start();
        // State 1 means the statement is running. The probe's own text also contains the marker,
        // so its attachment has to be excluded or it would find itself.
        fb::Statement s(probe,
            QStringLiteral("select count(*) from mon$statements where mon$state = 1 and "
                           "mon$sql_text containing '/* waiter */' and "
                           "mon$attachment_id <> current_connection"));
        s.open();
        seen = s.fetch() && s.value(0).toLongLong() > 0;
        probe.commit();
        if (!seen)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(seen) << "the other update never waited";
    // After a rollback the committed version of the row is still the one the waiter started from,
    // so its update goes ahead instead of ending in a conflict.
    ta.rollback();
    ASSERT_EQ(other.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    // The thread returns the error's message if anything throws, and a null string once it has
    // committed.
    EXPECT_EQ(other.get(), QString());

    // Reads what the waiter committed, then sets the quantity back to 10 for the other tests on
    // this database.
    ta.start();
    fb::Statement q(ta, QStringLiteral("select qty from stock where id = 1"));
    q.open();
    ASSERT_TRUE(q.fetch());
    EXPECT_EQ(q.value(0).toInt(), 200);
    fb::Statement(ta, QStringLiteral("update stock set qty = 10 where id = 1")).execute();
    ta.commit();
}

TEST_F(FbServer, TwoConnectionsInsertConcurrently)
{
    constexpr int PerWriter = 150;
    // Counts the writers that have prepared their insert. It works as a barrier, so the inserts
    // overlap instead of one writer finishing before the other has attached.
    std::atomic<int> ready {0};
    auto writer = [&](int first, const QString& who) -> QString {
        try {
            fb::Connection c;
            c.attach(params(QStringLiteral("shop.fdb")));
            fb::Transaction t(c);
            t.start();
            fb::Statement ins(t, QStringLiteral("insert into bill (id, who) values (?, ?)"));
            ++ready;
            while (ready.load() < 2) // both attached before either writes
                std::this_thread::yield();
            for (int i = 0; i < PerWriter; ++i) {
                ins.setInt(0, first + i);
                ins.setString(1, who);
                ins.execute();
                // Fires at i = 49, 99 and 149, so rows are published in three batches of 50 while
                // the prepared insert stays usable in the same transaction.
                if (i % 50 == 49)
                    t.commitRetaining();
            }
            t.commit();
            return QString();
        } catch (const fb::Error& e) {
            // A writer that fails before the barrier must still be counted, or the other one would
            // spin for ever. Counting a late failure a second time does no harm, as the loop only
            // asks for fewer than 2.
            ++ready;
            return e.message();
        }
    };
    // The ids run from 1 to 150 and from 100001 to 100150, so the writers never meet on the
    // primary key and any error comes from writing at the same time.
    auto one = std::async(std::launch::async, writer, 1, QStringLiteral("甲"));
    auto two = std::async(std::launch::async, writer, 100001, QStringLiteral("乙"));
    EXPECT_EQ(one.get(), QString());
    EXPECT_EQ(two.get(), QString());

    fb::Connection c;
    c.attach(params(QStringLiteral("shop.fdb")));
    fb::Transaction t(c);
    t.start();
    fb::Statement s(
        t, QStringLiteral("select who, count(*), count(distinct id) from bill group by who order by who"));
    s.open();
    // 乙 (U+4E59) sorts before 甲 (U+7532), so the rows are expected in this order and not in the
    // order the writers were started.
    for (const QString& who : {QStringLiteral("乙"), QStringLiteral("甲")}) {
        SCOPED_TRACE(who.toStdString());
        ASSERT_TRUE(s.fetch());
        EXPECT_EQ(s.value(0).toString(), who);
        EXPECT_EQ(s.value(1).toLongLong(), PerWriter);
        EXPECT_EQ(s.value(2).toLongLong(), PerWriter);
    }
    EXPECT_FALSE(s.fetch());
}

// Uses a server of its own, outside the fixture, so stopping it leaves the suite's shared server
// running.
TEST(FbTestServerLife, StopsByPidAndFreesItsPort)
{
    FbTestServer s;
    ASSERT_TRUE(s.start()) << s.errorString().toStdString();
    // Port and folder are noted while the server runs, because they are needed after the stop to
    // try the same address again.
    const quint16 port = s.port();
    const QString data = s.dataDir();
    EXPECT_TRUE(s.isRunning());
    s.stop();
    EXPECT_FALSE(s.isRunning());
    EXPECT_FALSE(QFileInfo::exists(data)); // its folder goes with it
    fb::ConnectParams p;
    p.Database = QStringLiteral("127.0.0.1/%1:%2/x.fdb").arg(port).arg(data);
    p.Password = QStringLiteral("x");
    fb::Connection c;
    EXPECT_THROW(c.attach(p), fb::Error); // nobody answers any more
}

// The engine's backup and restore through the server's service manager: the
// restored database holds the row as it is, and none of the bytes of its
// updated version, which the original file still holds. A restore onto a
// database that exists is the server's failure, thrown.
TEST_F(FbServer, BackupAndRestoreThroughTheServerLeaveNoOldVersion)
{
    // Plain ASCII, so its bytes are the same in UTF-8 and can be searched for in the raw database
    // file.
    const QByteArray secret = "OLD-SECRET-4d7e91";
    {
        fb::Connection c;
        c.create(params(QStringLiteral("versions.fdb")));
        fb::Transaction t(c);
        t.start();
        fb::Statement(t,
            QStringLiteral("create table request (id integer not null primary key, body blob "
                           "sub_type text, note varchar(100))"))
            .execute();
        t.commit();
        t.start();
        fb::Statement insert(t, QStringLiteral("insert into request values (1, ?, ?)"));
        insert.setString(0, QString::fromLatin1("{\"token\":\"" + secret + "\"}"));
        insert.setString(1, QString::fromLatin1(secret));
        insert.execute();
        t.commit();
        t.start();
        // Runs after the insert was committed, so the engine keeps the first version of the row as
        // a back version while writing the new one.
        fb::Statement(t, QStringLiteral("update request set body = '{\"token\":\"***\"}', note = '***'"))
            .execute();
        t.commit();
        c.detach();
    }
    const auto bytesOf = [](const QString& APath) {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString dir = server->dataDir();
    // Without this the later check would prove nothing: the old bytes must be in the original file
    // before their absence from the restored one means anything.
    ASSERT_TRUE(bytesOf(dir + QStringLiteral("/versions.fdb")).contains(secret));

    // The service manager is addressed by host and port alone; the database and backup files are
    // passed to the calls as separate paths.
    fb::ServiceParams service;
    service.Server = QStringLiteral("127.0.0.1/%1").arg(server->port());
    service.UserName = server->user();
    service.Password = server->password();
    QStringList lines;
    fb::Service::Backup(service, dir + QStringLiteral("/versions.fdb"), dir + QStringLiteral("/versions.fbk"),
        [&lines](const QString& ALine) { lines << ALine; });
    // Firebird folds unquoted names to upper case, so the table created as request appears as
    // REQUEST in the progress lines.
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral("REQUEST"))) << lines.join(u'\n').toStdString();
    fb::Service::Restore(service, dir + QStringLiteral("/versions.fbk"), dir + QStringLiteral("/fresh.fdb"));
    // A backup writes out the current records, not the pages, so the restored file is built
    // without the back versions.
    EXPECT_FALSE(bytesOf(dir + QStringLiteral("/fresh.fdb")).contains(secret));

    fb::Connection c;
    c.attach(params(QStringLiteral("fresh.fdb")));
    fb::Transaction t(c);
    t.start();
    fb::Statement s(t, QStringLiteral("select body, note from request"));
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toString(), QStringLiteral("{\"token\":\"***\"}"));
    EXPECT_EQ(s.value(1).toString(), QStringLiteral("***"));
    EXPECT_FALSE(s.fetch());
    t.commit();
    c.detach();

    // The same restore as before, but now fresh.fdb exists. The connection to it was detached
    // first, so an open attachment is not what makes it fail.
    EXPECT_THROW(fb::Service::Restore(
                     service, dir + QStringLiteral("/versions.fbk"), dir + QStringLiteral("/fresh.fdb")),
        fb::Error);
}

} // namespace fbservertest_detail
