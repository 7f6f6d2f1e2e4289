// The address book: saving printed addresses (match rules, cut lengths,
// refusals), loading, search and group names, and two workstations saving
// into one table.

#include "address/ExpressAddress.h"
#include "app/AppSingletons.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DbSchema.h"
#include "data/firebird/FbConnection.h"
#include "data/firebird/FbStatement.h"
#include "data/firebird/FbTransaction.h"
#include "support/ScriptedUi.h"
#include "support/ServerDatabase.h"
#include "support/TempFbDatabase.h"
#include "utils/text/DateTimeValue.h"
#include "utils/text/StringList.h"

#include <gtest/gtest.h>

#include <QScopeGuard>

#include <chrono>
#include <future>
#include <thread>
#include <utility>

namespace expressaddresstest_detail {

TAddressRecord Rec(const QString& AName, const QString& AAddress, const QString& APhone = QString(),
    const QString& ACompany = QString(), const QString& APostCode = QString())
{
    TAddressRecord r;
    r.SetName(AName);
    r.SetDetailedAddress(AAddress);
    r.SetPhoneMobileNo(APhone);
    r.SetCompanyName(ACompany);
    r.SetPostCode(APostCode);
    return r;
}

} // namespace expressaddresstest_detail

// A full-schema database installed as AnyDB() with a book in its slot.
class ExpressAddressDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        previousBook = std::exchange(ExpressAddressListSlot(), &book);
    }
    void TearDown() override
    {
        ExpressAddressListSlot() = previousBook;
        SetAnyDB(previousDb);
    }
    int RowCount() { return db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Address")); }

    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TExpressAddressList book;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    TExpressAddressList* previousBook = nullptr;
};

TEST_F(ExpressAddressDb, SavingAPrintedAddressMatchesIgnoringBlanksCommasAndCase)
{
    using expressaddresstest_detail::Rec;
    dtv::SetNowOverride(45000.5);
    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"张三 abc"_qs, u"杭州市文一路100号"_qs), false));
    EXPECT_EQ(RowCount(), 1);
    const int id = book.Items(0)->AddressID;
    EXPECT_GT(id, 0);

    // Blanks, commas of both widths and letter case make no new entry; the time moves.
    dtv::SetNowOverride(45001.25);
    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"张三ABC"_qs, u"杭州市，文一路 100号,"_qs), false));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_DOUBLE_EQ(
        db.DoSelect_ScalarFloat(QStringLiteral("select LastPrintedDateTime from t_Express_Address")),
        45001.25);
    // The count is the one imports took over: a print leaves it, and the
    // remark and group the shop typed in the book, as they are.
    ASSERT_TRUE(
        db.DoExecNonQuery(QStringLiteral("update t_Express_Address set PrintedCount=7, "
                                         "Remark='老客户，周末不收', GroupName='批发' where AddressID>0")));
    ASSERT_TRUE(book.Reload());
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(book.SaveAddressRecord(Rec(u"张三 abc"_qs, u"杭州市文一路100号"_qs), false));
    const QStringList stored
        = db.DoSelect_Scalar(
                QStringLiteral(
                    "select PrintedCount || '|' || Remark || '|' || GroupName from t_Express_Address"))
              .toString()
              .split(u'|');
    EXPECT_EQ(stored, (QStringList {u"7"_qs, u"老客户，周末不收"_qs, u"批发"_qs}));
    EXPECT_EQ(book.Items(0)->PrintedCount, 7);
    EXPECT_EQ(book.Items(0)->Remark, u"老客户，周末不收"_qs);

    // The same address as a sender, or with another post code, is another entry.
    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"张三 abc"_qs, u"杭州市文一路100号"_qs), true));
    ASSERT_TRUE(
        book.SaveAddressRecord(Rec(u"张三 abc"_qs, u"杭州市文一路100号"_qs, {}, {}, u"310012"_qs), false));
    EXPECT_EQ(RowCount(), 3);
    EXPECT_EQ(book.Count(), 3);

    // Without name or address nothing is stored.
    EXPECT_FALSE(book.SaveAddressRecord(Rec(QString(), u"杭州市文一路100号"_qs, u"13800000000"_qs), false));
    EXPECT_FALSE(book.SaveAddressRecord(Rec(u"李四"_qs, QString(), u"13800000000"_qs), false));
    EXPECT_EQ(RowCount(), 3);
    dtv::SetNowOverride(std::nullopt);
}

// An entry another workstation deleted is made again by the next print to
// it, which is not refused for a row that is gone.
TEST_F(ExpressAddressDb, APrintToAnEntryDeletedElsewhereMakesItAgain)
{
    using expressaddresstest_detail::Rec;
    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"张三"_qs, u"杭州市文一路5#101室"_qs), false));
    const int id = book.Items(0)->AddressID;
    ASSERT_TRUE(
        db.DoExecNonQuery(QStringLiteral("delete from t_Express_Address where AddressID=%1").arg(id)));
    db.CommitTrans();
    ASSERT_EQ(RowCount(), 0);

    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"张三"_qs, u"杭州市文一路5#101室"_qs), false));
    EXPECT_EQ(RowCount(), 1);
    EXPECT_EQ(book.Count(), 1);
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select DetailedAddress from t_Express_Address where "
                                                   "AddressID=%1")
                                        .arg(book.Items(0)->AddressID)),
        u"杭州市文一路5#101室"_qs);
}

TEST_F(ExpressAddressDb, LongTextsAreStoredCutAndReloadedAsStored)
{
    using expressaddresstest_detail::Rec;
    const QString name60 = QString(60, QChar(u'名'));
    ASSERT_TRUE(book.SaveAddressRecord(Rec(name60, u"：上海市浦东新区1号"_qs), false));
    TExpressAddressList reloaded;
    ExpressAddressListSlot() = &reloaded;
    ASSERT_TRUE(reloaded.LoadFromDB_All());
    ASSERT_EQ(reloaded.Count(), 1);
    EXPECT_EQ(reloaded.Items(0)->Name, name60.left(50));
    EXPECT_EQ(reloaded.Items(0)->DetailedAddress, u"上海市浦东新区1号"_qs);
    EXPECT_FALSE(reloaded.Items(0)->IsSender);
    // The cached copy equals the stored row, so the next print matches it.
    EXPECT_EQ(book.Items(0)->Name, name60.left(50));
    ASSERT_TRUE(book.SaveAddressRecord(Rec(name60.left(50), u"上海市浦东新区1号"_qs), false));
    EXPECT_EQ(RowCount(), 1);
}

// The book is not read at the start: the first screen asking reads it once,
// with a notice, in the order the server gives names (code points, a name
// beyond U+FFFF after the rest); a new login marks it to be read again.
TEST_F(ExpressAddressDb, TheBookIsReadOnFirstUseInTheServersNameOrder)
{
    const QStringList names {u"张三"_qs, u"Bob"_qs, u"\U00020000乙"_qs, u"\uFF21甲"_qs, u"alice"_qs,
        QString(), u"Bob"_qs, u"李四五六七"_qs, u"李四五六"_qs, u"李四五六甲"_qs, u"李四"_qs, u"Bobby"_qs};
    for (int id = 1; id <= names.size(); ++id)
        ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("insert into t_Express_Address (AddressID, Name, "
                                                     "DetailedAddress, IsSender, PrintedCount) "
                                                     "values (%1, '%2', '地址%1', %3, %1)")
                                          .arg(id)
                                          .arg(names[id - 1])
                                          .arg(id % 2)));
    QStringList serverOrder;
    db.DoSelect_EachRow(QStringLiteral("select Name from t_Express_Address order by Name, AddressID"),
        [&](const TDataSet& ARow) { serverOrder << ARow.FieldByName(QStringLiteral("Name")).AsString(); });

    QStringList notices;
    TAppSingletons::SetLoadNotice([&notices](const QString& AText) { notices << AText; });
    const auto resetNotice = qScopeGuard([] { TAppSingletons::SetLoadNotice({}); });
    book.SetLoadOnFirstUse(true);
    EXPECT_EQ(book.Count(), 0);
    ASSERT_EQ(ExpressAddressList()->Count(), names.size());
    ExpressAddressList();
    EXPECT_EQ(notices, (QStringList {u"正在读取地址簿，请稍候……"_qs, QString()}));
    QStringList read;
    for (int i = 0; i < book.Count(); ++i)
        read << book.Items(i)->Name;
    EXPECT_EQ(read, serverOrder);
    const TExpressAddress* bob = book.Items(int(read.indexOf(u"Bob"_qs)));
    EXPECT_EQ(bob->AddressID, 2) << "ties keep the order read";
    EXPECT_EQ(bob->DetailedAddress, u"地址2"_qs);
    EXPECT_EQ(bob->PrintedCount, 2);
    EXPECT_FALSE(bob->IsSender);
}

// Every column of a row reaches its entry; a NULL column reads as an
// empty text, 0 or "never" (time 0). A book whose table cannot be read
// reports the failure and stays empty.
TEST_F(ExpressAddressDb, LoadingFillsEveryValueAndReadsNullsAsEmpty)
{
    ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral(
        "insert into t_Express_Address (AddressID, Name, CompanyName, PhoneMobileNo, DetailedAddress, "
        "PostCode, Remark, IsSender, GroupName, PrintedCount, LastPrintedDateTime) values (7, "
        "'\U00020000王', '公司', '13800000000', '杭州市文一路1号', '310012', '放门口', 1, '老客户', 3, "
        "'2024-03-05 13:45:12.345')")))
        << db.LastExceptionMessage.toStdString();
    ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("insert into t_Express_Address (AddressID) values (8)")));
    ASSERT_TRUE(book.LoadFromDB_All()) << db.LastExceptionMessage.toStdString();
    QStringList entries;
    for (int i = 0; i < book.Count(); ++i) {
        const TExpressAddress* e = book.Items(i);
        entries << QStringList(
            {QString::number(e->AddressID), e->Name, e->CompanyName, e->PhoneMobileNo, e->DetailedAddress,
                e->PostCode, e->Remark, e->IsSender ? u"S"_qs : u"R"_qs, e->GroupName,
                QString::number(e->PrintedCount),
                e->LastPrintedDateTime == 0
                    ? u"0"_qs
                    : dtv::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz"_qs, e->LastPrintedDateTime)})
                       .join(u'|');
    }
    EXPECT_EQ(entries.join(u'\n').toStdString(),
        QStringList(
            {u"8|||||||R||0|0"_qs,
                u"7|\U00020000王|公司|13800000000|杭州市文一路1号|310012|放门口|S|老客户|3|2024-03-05 13:45:12.345"_qs})
            .join(u'\n')
            .toStdString());

    connection.ExecSql(QStringLiteral("alter table t_Express_Address drop GroupName"), TAnyDBBindValues());
    EXPECT_FALSE(book.LoadFromDB_All());
    EXPECT_EQ(book.Count(), 0);
    EXPECT_TRUE(db.LastExecutionFailed());
    EXPECT_FALSE(db.LastExceptionMessage.isEmpty());
}

TEST_F(ExpressAddressDb, AFailedInsertIsReportedAndNotCached)
{
    using expressaddresstest_detail::Rec;
    TAnyDB_Firedac_Firebird unbound; // no database behind it
    SetAnyDB(&unbound);
    EXPECT_FALSE(book.SaveAddressRecord(Rec(u"王五"_qs, u"北京市朝阳区1号"_qs), true));
    EXPECT_EQ(book.Count(), 0);
    SetAnyDB(&db);
}

TEST_F(ExpressAddressDb, DeleteKeepsTheEntryWhenTheRowCouldNotBeDeleted)
{
    using expressaddresstest_detail::Rec;
    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"王五"_qs, u"北京市朝阳区1号"_qs), true));
    TExpressAddress* e = book.Items(0);
    TAnyDB_Firedac_Firebird unbound;
    SetAnyDB(&unbound);
    QString error;
    EXPECT_FALSE(book.DB_Delete_Remove({e}, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(book.Count(), 1);
    SetAnyDB(&db);
    EXPECT_TRUE(book.DB_Delete_Remove({e}, error));
    EXPECT_EQ(book.Count(), 0);
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(ExpressAddressDb, TwoWorkstationsSavingKeepBothRows)
{
    using expressaddresstest_detail::Rec;
    // Each workstation matches only its own copy: both insert, neither write is lost.
    TExpressAddressList other;
    ASSERT_TRUE(other.LoadFromDB_All());
    ASSERT_TRUE(book.SaveAddressRecord(Rec(u"赵六"_qs, u"广州市天河区2号"_qs), false));
    ASSERT_TRUE(other.SaveAddressRecord(Rec(u"赵六"_qs, u"广州市天河区2号"_qs), false));
    EXPECT_EQ(RowCount(), 2);
    EXPECT_NE(book.Items(0)->AddressID, other.Items(0)->AddressID);
}

// Two LAN clients on one master's server: an entry saved by one is in the
// other's book, and a save while the other client's save is still open in
// its transaction gets a key of its own.
TEST(ExpressAddressServer, TwoClientsShareTheBookAndSavesAtOnceGetDistinctKeys)
{
    using expressaddresstest_detail::Rec;
    ScriptedUi ui;
    ServerDatabase database;
    ASSERT_TRUE(database.start([](const fb::ConnectParams& create, QString& error) {
        fb::CreateOptions options;
        options.ForcedWrites = false;
        return TDbSchema::CreateDatabase(create, error, options);
    })) << database.errorString().toStdString();
    FbTestServer& server = database.server();
    struct Client {
        TAnyDBConnection connection;
        TAnyDB_Firedac_Firebird db;
        TExpressAddressList book;
    };
    Client one, two;
    for (Client* c : {&one, &two}) {
        c->db.BindConnection(&c->connection);
        c->db.SetConnectionParams_Remote(
            u"127.0.0.1"_qs, server.port(), database.path(), server.user(), server.password(), u"UTF8"_qs);
        ASSERT_TRUE(c->db.OpenConnection(false)) << c->db.LastExceptionMessage.toStdString();
    }
    TAnyDB_Firedac_Firebird* previous = SetAnyDB(&one.db);
    const auto restore = qScopeGuard([previous] { SetAnyDB(previous); });
    auto bookOf = [](Client& c) -> TExpressAddressList& {
        SetAnyDB(&c.db);
        return c.book;
    };
    auto idsNamed = [](const TExpressAddressList& ABook, const QString& AName) {
        QList<int> ids;
        for (int i = 0; i < ABook.Count(); ++i) {
            if (ABook.Items(i)->Name == AName)
                ids << ABook.Items(i)->AddressID;
        }
        return ids;
    };

    ASSERT_TRUE(bookOf(one).LoadFromDB_All());
    ASSERT_TRUE(bookOf(two).LoadFromDB_All());
    ASSERT_TRUE(bookOf(one).SaveAddressRecord(Rec(u"张三"_qs, u"杭州市西湖区文三路1号"_qs), false));
    ASSERT_TRUE(bookOf(two).LoadFromDB_All());
    const QList<int> seen = idsNamed(two.book, u"张三"_qs);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.first(), one.book.Items(0)->AddressID);

    // Client two's save has taken the next key in a transaction not yet
    // committed when client one saves; it commits a moment later.
    fb::Connection pendingConnection;
    pendingConnection.attach(database.params());
    fb::Transaction pending(pendingConnection);
    pending.start();
    const int nextKey = seen.first() + 1;
    fb::Statement(pending,
        QStringLiteral("insert into t_Express_Address (AddressID, Name) values (%1, '李四')").arg(nextKey))
        .execute();
    auto commitLater = std::async(std::launch::async, [&pending] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        pending.commit();
    });
    EXPECT_TRUE(bookOf(one).SaveAddressRecord(Rec(u"王五"_qs, u"上海市浦东新区2号"_qs), false))
        << one.db.LastExceptionMessage.toStdString();
    commitLater.get();

    ASSERT_TRUE(bookOf(two).LoadFromDB_All());
    const QList<int> wang = idsNamed(two.book, u"王五"_qs);
    const QList<int> li = idsNamed(two.book, u"李四"_qs);
    ASSERT_EQ(wang.size(), 1);
    ASSERT_EQ(li.size(), 1);
    EXPECT_EQ(li.first(), nextKey);
    EXPECT_NE(wang.first(), nextKey);
    EXPECT_EQ(two.book.Count(), 3);
}

TEST(ExpressAddress, SearchKeyAndGroupNames)
{
    TExpressAddress e;
    e.Name = u"Zhang San"_qs;
    e.PhoneMobileNo = u"13800000000"_qs;
    e.DetailedAddress = u"杭州市ABC大厦"_qs;
    struct Case {
        QString key;
        bool match;
    } cases[] = {{QString(), true}, {u"  13800  "_qs, true}, {u"abc"_qs, true}, {u"zhang"_qs, true},
        {u"上海"_qs, false}, {u"remark"_qs, false}};
    e.Remark = u"remark"_qs; // the remark is the list dialog's own test, not the entry's
    for (const Case& c : cases)
        EXPECT_EQ(e.IsMatchByKey(c.key), c.match) << c.key.toStdString();

    TExpressAddressList list;
    TStringList groups;
    list.FillGroupNameList(false, groups);
    ASSERT_EQ(groups.Count(), 1);
    EXPECT_EQ(groups.Strings(0), QString());
    auto add = [&list](bool AIsSender, const QString& AGroup) {
        auto* x = new TExpressAddress;
        x->IsSender = AIsSender;
        x->GroupName = AGroup;
        list.Add(x);
    };
    add(false, u"VIP"_qs);
    add(false, u"vip"_qs);
    add(true, u"供货商"_qs);
    add(false, u"老客户"_qs);
    list.FillGroupNameList(false, groups);
    EXPECT_EQ(groups.Count(), 3);
    EXPECT_EQ(groups.Strings(1), u"VIP"_qs);
    EXPECT_EQ(groups.Strings(2), u"老客户"_qs);
}

// The matcher of a book as large as an import makes it finds the entry the
// book's own look-up finds (the first of equal addresses, on its side), and
// a removed entry no more, the others still.
TEST(ExpressAddress, TheMatcherFindsWhatTheBookFinds)
{
    using namespace expressaddresstest_detail;
    TExpressAddressList list;
    const auto add = [&list](const QString& AName, const QString& AAddress, bool AIsSender) {
        auto* e = new TExpressAddress;
        e->SetAddressRecord(Rec(AName, AAddress, u"138"_qs));
        e->IsSender = AIsSender;
        return list.Add(e);
    };
    for (int i = 0; i < 3000; ++i)
        add(u"客户%1"_qs.arg(i), u"杭州市文一路%1号"_qs.arg(i), i % 2 == 0);
    TExpressAddress* first = add(u"张三"_qs, u"杭州市文三路1号"_qs, false);
    TExpressAddress* second = add(u"张 三"_qs, u"杭州市 文三路1号"_qs, false);
    TExpressAddress* sender = add(u"张三"_qs, u"杭州市文三路1号"_qs, true);
    TExpressAddressMatcher matcher(list);

    const struct Case {
        QString name, address;
        bool isSender;
    } cases[] = {{u"张三"_qs, u"杭州市文三路1号"_qs, false}, {u"张三"_qs, u"杭州市文三路1号"_qs, true},
        {u"客户17"_qs, u"杭州市文一路17号"_qs, false}, {u"客户17"_qs, u"杭州市文一路17号"_qs, true},
        {u"客户2998"_qs, u"杭州市 文一路2998号"_qs, true}, {u"客户1"_qs, u"杭州市文一路2号"_qs, false},
        {u"李四"_qs, u"杭州市文三路1号"_qs, false}};
    for (const Case& c : cases) {
        const TAddressRecord r = Rec(c.name, c.address, u"138"_qs);
        EXPECT_EQ(matcher.Find(r, c.isSender), list.FindByRecord(r, c.isSender)) << c.name.toStdString();
    }
    const TAddressRecord zhang = Rec(u"张三"_qs, u"杭州市文三路1号"_qs, u"138"_qs);
    EXPECT_EQ(matcher.Find(zhang, false), first);
    EXPECT_EQ(matcher.Find(zhang, true), sender);

    matcher.Remove(TExpressAddressMatcher::HashOf(zhang, false), first);
    EXPECT_EQ(matcher.Find(zhang, false), second);
    matcher.Remove(TExpressAddressMatcher::HashOf(zhang, false), second);
    EXPECT_EQ(matcher.Find(zhang, false), nullptr);
    EXPECT_EQ(matcher.Find(zhang, true), sender);
    for (int i = 0; i < 3000; i += 7) {
        const TAddressRecord r = Rec(u"客户%1"_qs.arg(i), u"杭州市文一路%1号"_qs.arg(i), u"138"_qs);
        EXPECT_EQ(matcher.Find(r, i % 2 == 0), list.Items(i)) << i;
    }
    matcher.Add(second);
    EXPECT_EQ(matcher.Find(zhang, false), second);
}
