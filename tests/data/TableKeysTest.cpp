// New keys: largest + 1 over the tables that hold a key, the insert and the
// post that take one, text keys with a day counter, and two workstations
// inserting into one table at the same time.

#include "SchemaDbFixture.h"
#include "data/AnyDBKeys.h"
#include "data/DbSchema.h"
#include "data/FDConnectionHelper.h"
#include "data/FbTable.h"
#include "data/TableEntities.h"
#include "data/firebird/FbError.h"
#include "data/firebird/FbTransaction.h"
#include "support/ServerDatabase.h"
#include "utils/text/DateTimeValue.h"

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tablekeystest_detail {

using schemadb_fixture::SchemaDbTest;

class TableKeys : public SchemaDbTest {
protected:
    // Stores a group under a key of the test's choosing, past the key computation, to set the
    // largest key the next call finds. AName goes between the quotes of the SQL text as it is, so
    // it must hold no single quote.
    void AddGroup(int AId, const QString& AName = QStringLiteral("组"))
    {
        Exec(
            QStringLiteral("insert into t_Group (GroupID, GroupName) values (%1, '%2')").arg(AId).arg(AName));
    }
};

TEST_F(TableKeys, NextKeyOnAnEmptyTableIsOne)
{
    // The maximum over no rows is null in SQL. It counts as 0, as GetMaxKeyID shows below, so the
    // first key is 1.
    EXPECT_EQ(db.GetNextKeyID(u"t_Group"_qs, u"GroupID"_qs), 1);
    EXPECT_EQ(TFDConnectionHelper::GetNextKeyID(connection, u"t_Group"_qs, u"GroupID"_qs), 1);
    EXPECT_EQ(TFDConnectionHelper::GetMaxKeyID(connection, u"t_Group"_qs, u"GroupID"_qs), 0);
    // The next key follows the largest one, not the number of rows or the first gap: with 41 as
    // the only key it is 42.
    AddGroup(41);
    EXPECT_EQ(db.GetNextKeyID(u"t_Group"_qs, u"GroupID"_qs), 42);
    EXPECT_EQ(TFDConnectionHelper::GetNextKeyID(connection, u"t_Group"_qs, u"GroupID"_qs), 42);
}

TEST_F(TableKeys, NextKeyOverSeveralTablesIsAboveTheLargerMaximum)
{
    Exec(u"insert into t_Jxc_Friend (FriendID, GroupID) values (1, 7)"_qs);
    Exec(u"insert into t_Jxc_Goods (GoodsID, GroupID) values (1, 9)"_qs);
    // A row with a null GroupID must not disturb the maximum.
    Exec(u"insert into t_Jxc_Goods (GoodsID, GroupID) values (2, null)"_qs);
    // The maxima are 7 and 9, so the next key is 9 + 1 = 10.
    EXPECT_EQ(db.GetNextKeyID(u"t_Jxc_Friend|t_Jxc_Goods"_qs, u"GroupID"_qs), 10);
    // The tables may come in any order, parted by any of these signs. Blanks around a name, a sign
    // at the start and the empty item between two commas are skipped, so each list means the same
    // two tables.
    for (const QString& list :
        {u"t_Jxc_Friend|t_Jxc_Goods"_qs, u" t_Jxc_Goods ; t_Jxc_Friend"_qs, u"t_Jxc_Friend/t_Jxc_Goods"_qs,
            u"t_Jxc_Friend-t_Jxc_Goods"_qs, u"?t_Jxc_Friend,,t_Jxc_Goods"_qs}) {
        SCOPED_TRACE(list.toStdString());
        EXPECT_EQ(TFDConnectionHelper::GetMaxKeyID(connection, list, u"GroupID"_qs), 9);
        EXPECT_EQ(TFDConnectionHelper::GetNextKeyID(connection, list, u"GroupID"_qs), 10);
    }
    EXPECT_EQ(TAnyDBKeys::GetMaxKeyID(db, u"t_Jxc_Friend|t_Jxc_Goods"_qs, u"GroupID"_qs), 9);
}

// A key computed without a table that could not be read might repeat one
// that table holds: the failure is reported, never skipped.
TEST_F(TableKeys, ATableThatCannotBeReadIsReported)
{
    Exec(u"insert into t_Jxc_Goods (GoodsID, GroupID) values (1, 9)"_qs);
    QString error;
    // The failure is -1 here, because 0 already means a table without keys. The functions that
    // give the next key report it as 0, since the smallest real key is 1.
    EXPECT_EQ(
        TFDConnectionHelper::GetMaxKeyID(connection, u"t_Jxc_Goods|t_NoSuchTable"_qs, u"GroupID"_qs, error),
        -1);
    EXPECT_TRUE(error.contains(u"t_NoSuchTable"_qs)) << error.toStdString();
    EXPECT_EQ(
        TFDConnectionHelper::GetNextKeyID(connection, u"t_Jxc_Goods|t_NoSuchTable"_qs, u"GroupID"_qs), 0);
    EXPECT_EQ(TFDConnectionHelper::GetNextKeyID(connection, u"t_Jxc_Goods"_qs, u"NoSuchColumn"_qs), 0);
    // The column must be a plain name. Text that would end the expression and go on with SQL of
    // its own gives 0 and a reason in error.
    EXPECT_EQ(
        TFDConnectionHelper::GetNextKeyID(connection, u"t_Jxc_Goods"_qs, u"GroupID) from t_Sys --"_qs, error),
        0);
    EXPECT_FALSE(error.isEmpty());

    EXPECT_EQ(TAnyDBKeys::GetMaxKeyID(db, u"t_Jxc_Goods|t_NoSuchTable"_qs, u"GroupID"_qs), -1);
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    // The first table can be read and would give 1, but one unreadable table in the list is enough
    // to refuse a key.
    EXPECT_EQ(
        TAnyDBKeys::GetNextKeyID_WithOtherTables(db, u"t_Group"_qs, u"GroupID"_qs, u"t_NoSuchTable"_qs), 0);
}

TEST_F(TableKeys, ConditionRestrictsOnlyTheFirstTable)
{
    Exec(u"insert into t_Jxc_Sales_Detail (DetailID, SalesID) values (3, 1)"_qs);
    Exec(u"insert into t_Jxc_Sales_Detail (DetailID, SalesID) values (8, 2)"_qs);
    Exec(u"insert into t_Jxc_Quotation_Detail (DetailID, QuotationID) values (5, 1)"_qs);
    // Among the rows with SalesID 1 the largest DetailID is 3; the 8 belongs to SalesID 2 and does
    // not count.
    EXPECT_EQ(TFDConnectionHelper::GetMaxKeyID_Where(
                  connection, u"t_Jxc_Sales_Detail"_qs, u"DetailID"_qs, 1, u"SalesID"_qs),
        3);
    // The full-width comma parts names as well. The second table is read without the condition and
    // gives 5, so the result is max(3, 5) + 1 = 6.
    EXPECT_EQ(TFDConnectionHelper::GetNextKeyID_Where(connection,
                  u"t_Jxc_Sales_Detail，t_Jxc_Quotation_Detail"_qs, u"DetailID"_qs, 1, u"SalesID"_qs),
        6);
    // No row has SalesID 9, so the maximum is 0 and the key 1, although the table holds larger
    // ones. A key found this way is new only among the rows that meet the condition.
    EXPECT_EQ(TFDConnectionHelper::GetNextKeyID_Where(
                  connection, u"t_Jxc_Sales_Detail"_qs, u"DetailID"_qs, 9, u"SalesID"_qs),
        1);
}

TEST_F(TableKeys, NextKeyWithOtherTablesTakesTheLargest)
{
    Exec(u"insert into t_Jxc_Friend (FriendID) values (4)"_qs);
    Exec(u"insert into t_Jxc_Sales (SalesID, FriendID) values (1, 12)"_qs);
    Exec(u"insert into t_Jxc_Quotation (QuotationID, FriendID) values (1, 6)"_qs);
    // With no other tables only the table's own largest key counts: 4 + 1 = 5.
    EXPECT_EQ(TAnyDBKeys::GetNextKeyID_WithOtherTables(db, u"t_Jxc_Friend"_qs, u"FriendID"_qs, QString()), 5);
    // An item may name its own column after a dot; one without a dot is read by the key field. The
    // maxima are 4, 12 and 6, so the next key is 13.
    EXPECT_EQ(TAnyDBKeys::GetNextKeyID_WithOtherTables(
                  db, u"t_Jxc_Friend"_qs, u"FriendID"_qs, u"t_Jxc_Sales.FriendID; t_Jxc_Quotation"_qs),
        13);
}

TEST_F(TableKeys, InsertTakesAKeyAboveEveryTableThatHoldsIt)
{
    AddGroup(5);
    Exec(u"insert into t_Jxc_Goods (GoodsID, GroupID) values (1, 9)"_qs);
    TEntity_Group group;
    group.GroupID = 77; // the key the entity carries is not the one it gets
    group.GroupName = u"新分组"_qs;
    group.GroupKind = 2;
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(group, u"all"_qs);
    // The largest keys are 5 in t_Group, none in t_Jxc_Friend and 9 in t_Jxc_Goods, so the row
    // gets 10 and the entity's 77 is dropped.
    EXPECT_EQ(TAnyDBKeys::DoInsert_ReturnNewNextID(
                  db, u"t_Group"_qs, u"GroupID"_qs, u"t_Jxc_Friend|t_Jxc_Goods"_qs),
        10);
    EXPECT_EQ(Ints(u"select GroupID from t_Group order by GroupID"_qs), (QList<int> {5, 10}));
    EXPECT_EQ(Scalar(u"select GroupName from t_Group where GroupID = 10"_qs).toString(), u"新分组"_qs);
    EXPECT_EQ(Scalar(u"select GroupKind from t_Group where GroupID = 10"_qs).toInt(), 2);
    // The insert empties the statement and its parameters when it is done. The calls below rely on
    // that and add parameters without clearing first.
    EXPECT_TRUE(db.SqlText().isEmpty());
    EXPECT_EQ(db.DataParameters().Count(), 0);

    // The minimum raises a small key; "Table.Field" names another key column.
    db.AddInParam(u"GroupName"_qs, u"下限"_qs);
    // The largest key is 10 by now, so 11 would be next; the minimum of 100 lifts it.
    EXPECT_EQ(TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Group"_qs, u"GroupID"_qs, QString(), 100), 100);
    Exec(u"insert into t_Jxc_Sales (SalesID, FriendID) values (1, 300)"_qs);
    db.AddInParam(u"GroupName"_qs, u"别的列"_qs);
    // t_Group now reaches 100, but FriendID in t_Jxc_Sales reaches 300, so the key is 301.
    EXPECT_EQ(
        TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Group"_qs, u"GroupID"_qs, u"t_Jxc_Sales.FriendID"_qs),
        301);
}

TEST_F(TableKeys, KeysInTheCallersTransactionSeeEachOtherAndRollBackTogether)
{
    // With a transaction already open the insert works inside it. Each new maximum must include
    // the rows inserted just before, although none is committed yet; otherwise the second key
    // would be 1 again.
    db.BeginTrans();
    for (int expected : {1, 2, 3}) {
        db.AddInParam(u"GroupName"_qs, QString::number(expected));
        EXPECT_EQ(
            TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Group"_qs, u"GroupID"_qs, QString()), expected);
    }
    EXPECT_TRUE(connection.InTransaction()); // left to the caller
    // False rolls back. Had one of the inserts committed by itself, its row would still be counted
    // below.
    db.EndTrans(false);
    EXPECT_EQ(Scalar(u"select count(*) from t_Group"_qs).toInt(), 0);
}

TEST_F(TableKeys, AFailedInsertGivesZeroAndClearsTheStatement)
{
    db.AddInParam(u"GroupName"_qs, QString(51, u'长')); // one more than the column holds
    // 0 tells the caller that no row was stored; the reason is in LastExceptionMessage.
    EXPECT_EQ(TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Group"_qs, u"GroupID"_qs, QString()), 0);
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
    // The statement is emptied after a failure too, so the over-long name cannot slip into the
    // next insert.
    EXPECT_TRUE(db.SqlText().isEmpty());
    EXPECT_EQ(db.DataParameters().Count(), 0);
    // A transaction the insert opened for itself must be ended on failure as well, or it would go
    // on holding its locks and catch the caller's next work.
    EXPECT_FALSE(connection.InTransaction());
    EXPECT_EQ(Scalar(u"select count(*) from t_Group"_qs).toInt(), 0);

    db.AddInParam(u"GroupName"_qs, u"x"_qs);
    EXPECT_EQ(TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_NoSuchTable"_qs, u"GroupID"_qs, QString()), 0);
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
}

// Another connection stores the key this insert computed while the insert
// waits for it: the insert loses on the unique key, takes the next key and
// succeeds.
TEST_F(TableKeys, AnInsertThatLosesItsKeyRetriesWithTheNext)
{
    // Lets the test's own thread go on only when the rival row exists. Without it the insert under
    // test might run first and take key 1 unopposed.
    std::promise<void> holding;
    std::atomic<bool> insertSeen {false};
    // The rival runs on a thread and a connection of its own, because the insert under test blocks
    // its thread until this transaction ends.
    auto other = std::async(std::launch::async, [&]() -> QString {
        try {
            fb::Connection c;
            c.attach(tempDb.params());
            fb::Transaction t(c);
            t.start();
            fb::Statement(t, u"insert into t_Group (GroupID, GroupName) values (1, 'other')"_qs).execute();
            // From here row 1 is stored but not committed. The other connection cannot see it, so
            // it also finds an empty table and computes key 1.
            holding.set_value();
            // Commit once the insert under test waits on our row (or after
            // a few seconds, within its lock timeout, if it never shows).
            for (int i = 0; i < 300 && !insertSeen; ++i) {
                // Each look needs a new transaction: the monitoring tables keep the picture of
                // their first reading until the transaction ends, so a reused one would never show
                // the insert arriving.
                fb::Transaction probe(c);
                probe.start();
                // State 1 is a statement being executed. The probe's own attachment is left out
                // because its text contains the searched words and would match itself.
                fb::Statement s(probe,
                    u"select count(*) from mon$statements where mon$state = 1 and "
                    "mon$sql_text containing 'Insert Into t_Group' and mon$attachment_id <> current_connection"_qs);
                s.open();
                insertSeen = s.fetch() && s.value(0).toLongLong() > 0;
                probe.commit();
                if (!insertSeen)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The commit ends the wait: the waiting insert now meets a stored key 1 and fails on
            // the unique key, which sets off its retry.
            t.commit();
            return QString();
        } catch (const fb::Error& e) {
            holding.set_value();
            return e.message();
        }
    });
    holding.get_future().wait();
    db.AddInParam(u"GroupName"_qs, u"mine"_qs);
    const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Group"_qs, u"GroupID"_qs, QString());
    // Waits for the rival thread to end, so insertSeen has its final value when it is checked.
    const QString otherFailure = other.get();
    EXPECT_TRUE(otherFailure.isEmpty()) << otherFailure.toStdString();
    // Key 2 alone proves little: an insert that started after the commit would see row 1 and
    // compute 2 at once. Only a seen wait shows that the retry was used.
    EXPECT_TRUE(insertSeen) << "the insert never waited for the other row";
    EXPECT_EQ(key, 2) << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(Scalar(u"select GroupName from t_Group where GroupID = 2"_qs).toString(), u"mine"_qs);
}

TEST_F(TableKeys, PostGivesThePendingRecordANewKey)
{
    AddGroup(3);
    TFbTable table(&connection, u"t_Group"_qs);
    ASSERT_TRUE(table.Open()) << table.ErrorText().toStdString();
    ASSERT_TRUE(table.Append());
    table.FieldByName(u"GroupName"_qs).SetAsString(u"贴出"_qs);
    // The key goes into the pending record just before the post. t_Group holds 3 and t_Jxc_Goods
    // is empty, so it is 4.
    EXPECT_EQ(TAnyDBKeys::DoPost_ReturnNextID(db, table, u"t_Group"_qs, u"GroupID"_qs, u"t_Jxc_Goods"_qs), 4);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Scalar(u"select GroupName from t_Group where GroupID = 4"_qs).toString(), u"贴出"_qs);

    // The hook is set after the successful post, so only the two failures below can raise the
    // count.
    int hookCalls = 0;
    QString hookAction;
    db.SetExceptionEvent([&](TAnyDB&, const QString& AAction, const QString&) {
        ++hookCalls;
        hookAction = AAction;
    });
    ASSERT_TRUE(table.Append());
    // An unknown key field fails the post but leaves the record pending; the next lines go on
    // filling it without another Append.
    EXPECT_EQ(TAnyDBKeys::DoPost_ReturnNextID(db, table, u"t_Group"_qs, u"NoSuchField"_qs, QString()), 0);
    table.FieldByName(u"GroupName"_qs).SetAsString(QString(51, u'长'));
    EXPECT_EQ(TAnyDBKeys::DoPost_ReturnNextID(db, table, u"t_Group"_qs, u"GroupID"_qs, QString()), 0);
    EXPECT_EQ(hookCalls, 2);
    // The blank at the start belongs to the action text, and the comparison is exact.
    EXPECT_EQ(hookAction, u" TAnyDB.DoPost_ReturnNextID"_qs);
    // Only the groups 3 and 4 are there; neither failed post left a row.
    EXPECT_EQ(Scalar(u"select count(*) from t_Group"_qs).toInt(), 2);
}

TEST_F(TableKeys, TextKeysCountPerDay)
{
    // The third number belongs to the day before and the fourth has another prefix. Both end in
    // larger counters than the first two, so counting either by mistake would show. TrackID is the
    // row count plus 1, giving 1 to 4.
    for (const char* no : {"XS202312270007", "XS202312270003", "XS202312260099", "CK202312270050"})
        Exec(QStringLiteral("insert into t_Express_Track (TrackID, ExpressNo) values (%1, '%2')")
                 .arg(Scalar(u"select count(*) from t_Express_Track"_qs).toInt() + 1)
                 .arg(QString::fromLatin1(no)));
    const TDateTime day = dtv::EncodeDate(2023, 12, 27);
    // The key is prefix, date and a counter of four digits. The largest for XS on this day is
    // 0007, though it was stored before 0003, so 0008 follows.
    EXPECT_EQ(db.GetNextKeyNo(u"t_Express_Track"_qs, u"ExpressNo"_qs, day, u"XS"_qs), u"XS202312270008"_qs);
    // Adding 1 to a date value gives the next day, which has no keys yet, so its counter begins at
    // 0001.
    EXPECT_EQ(
        db.GetNextKeyNo(u"t_Express_Track"_qs, u"ExpressNo"_qs, day + 1, u"XS"_qs), u"XS202312280001"_qs);

    // GetNextNo gets only the name Bill and finds the day in Bill_Date and the counter in Bill_ID.
    // The counter is a number here: none gives 0001, and 12 gives 0013.
    Exec(u"create table t_Day_Serial (Bill_Date varchar(8), Bill_ID integer)"_qs);
    EXPECT_EQ(TAnyDBKeys::GetNextNo(db, u"t_Day_Serial"_qs, u"Bill"_qs, day), u"202312270001"_qs);
    Exec(u"insert into t_Day_Serial values ('20231227', 12)"_qs);
    EXPECT_EQ(TAnyDBKeys::GetNextNo(db, u"t_Day_Serial"_qs, u"Bill"_qs, day), u"202312270013"_qs);
}

TEST_F(TableKeys, SequencesAreReadWhenTheyExist)
{
    // A sequence that does not exist gives 0, and so does a name that carries SQL of its own.
    EXPECT_EQ(TAnyDBKeys::GetGenerateID(db, u"GEN_NONE"_qs), 0);
    EXPECT_EQ(TAnyDBKeys::GetGenerateID(db, u"GEN_X,1) from rdb$database --"_qs), 0);
    Exec(u"create sequence GEN_TEST"_qs);
    EXPECT_EQ(TAnyDBKeys::GetGenerateID(db, u"GEN_TEST"_qs), 1);
    // Letter case does not matter in the name. Reading steps the sequence on, so each call uses up
    // a value even if the caller stores nothing with it.
    EXPECT_EQ(TAnyDBKeys::GetGenerateID(db, u"gen_test"_qs), 2);
}

// Both wordings for a repeated key count, the one for a constraint and the one for a unique index.
// A lock time-out does not: it says that a wait ended, not that the key is taken.
TEST(TableKeysMessages, DuplicateKeyMessagesAreRecognised)
{
    EXPECT_TRUE(TAnyDBKeys::IsDuplicateKeyMessage(
        u"violation of PRIMARY or UNIQUE KEY constraint \"PK_T_GROUP\" on table \"T_GROUP\""_qs));
    EXPECT_TRUE(TAnyDBKeys::IsDuplicateKeyMessage(u"attempt to store duplicate value (visible to active "
                                                  "transactions) in unique index \"X\""_qs));
    EXPECT_FALSE(TAnyDBKeys::IsDuplicateKeyMessage(u"lock time-out on wait transaction"_qs));
    EXPECT_FALSE(TAnyDBKeys::IsDuplicateKeyMessage(QString()));
}

// Two workstations on one server insert into one table at once: every row
// arrives, each with its own key.
TEST(TableKeysServer, TwoWorkstationsInsertConcurrentlyWithDistinctKeys)
{
    ScriptedUi ui;
    ServerDatabase database;
    // The server calls this to make the database, so the workstations find the program's full
    // schema; a failure reaches the assertion through error.
    ASSERT_TRUE(database.start([](const fb::ConnectParams& create, QString& error) {
        fb::CreateOptions options;
        options.ForcedWrites = false; // test data need not survive a power cut
        return TDbSchema::CreateDatabase(create, error, options);
    })) << database.errorString().toStdString();
    FbTestServer& server = database.server();
    const QString path = database.path();

    constexpr int PerWriter = 60;
    std::atomic<int> ready {0};
    auto writer = [&](const QString& who) {
        QList<int> keys;
        QString failure;
        // Each thread has its own connection and database object. The connection is declared first
        // and so destroyed last, after the db that is bound to it.
        TAnyDBConnection connection;
        TAnyDB_Firedac_Firebird db;
        db.BindConnection(&connection);
        db.SetConnectionParams_Remote(
            u"127.0.0.1"_qs, server.port(), path, server.user(), server.password(), u"UTF8"_qs);
        const bool open = db.OpenConnection(false);
        // Counted even when opening failed, because the other writer waits for two and would
        // otherwise spin for ever.
        ++ready;
        while (ready.load() < 2) // both attached before either writes
            std::this_thread::yield();
        if (!open)
            return std::make_pair(keys, db.LastExceptionMessage);
        for (int i = 0; i < PerWriter; ++i) {
            db.ClearSqlTextAndParams();
            db.AddInParam(u"GroupName"_qs, who + QString::number(i));
            const int key = TAnyDBKeys::DoInsert_ReturnNewNextID(db, u"t_Group"_qs, u"GroupID"_qs, QString());
            // Stops at the first failure and hands back its reason with the keys so far, before
            // another call can replace the message.
            if (key <= 0) {
                failure = db.LastExceptionMessage;
                break;
            }
            keys << key;
        }
        return std::make_pair(keys, failure);
    };
    // The names carry the writer's own sign, so a row in t_Group can be traced to the workstation
    // that wrote it.
    auto one = std::async(std::launch::async, writer, u"甲"_qs);
    auto two = std::async(std::launch::async, writer, u"乙"_qs);
    const auto [keysOne, failOne] = one.get();
    const auto [keysTwo, failTwo] = two.get();
    EXPECT_TRUE(failOne.isEmpty()) << failOne.toStdString();
    EXPECT_TRUE(failTwo.isEmpty()) << failTwo.toStdString();
    EXPECT_EQ(keysOne.size(), PerWriter);
    EXPECT_EQ(keysTwo.size(), PerWriter);

    fb::Connection c;
    c.attach(database.params());
    fb::Transaction t(c);
    t.start();
    // 120 rows with 120 different keys from 1 to 120 leave no room for a repeat or a gap: a writer
    // that loses a key takes the next free one and skips none.
    fb::Statement s(
        t, u"select count(*), count(distinct GroupID), min(GroupID), max(GroupID) from t_Group"_qs);
    s.open();
    ASSERT_TRUE(s.fetch());
    EXPECT_EQ(s.value(0).toInt(), 2 * PerWriter);
    EXPECT_EQ(s.value(1).toInt(), 2 * PerWriter);
    EXPECT_EQ(s.value(2).toInt(), 1);
    EXPECT_EQ(s.value(3).toInt(), 2 * PerWriter);
    t.commit();
}

} // namespace tablekeystest_detail
