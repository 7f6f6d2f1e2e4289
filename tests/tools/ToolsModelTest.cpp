// The small tools' rules without windows: calculators, the gift-money
// ledger, simple articles and the forbidden-word checker.

#include "../inventory/model/InventoryFixture.h"

#include "app/Software.h"
#include "data/DataSet.h"
#include "data/FbQuery.h"
#include "support/FakeHttpServer.h"
#include "tools/model/ForbiddenKeywords.h"
#include "tools/model/RedPacket.h"
#include "tools/model/SimpleArticle.h"
#include "tools/model/ToolsCalc.h"
#include "utils/text/DateTimeValue.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

// --- calculators ---

TEST(ToolsCalc, SumCalculatorShowsCountSumAndAverage)
{
    struct Case {
        QStringList Lines;
        const char* Label;
        const char* Sum;
        const char* Avg;
    };
    // Blank lines are neither added nor counted, and spaces around a number are ignored: "1.5", "
    // 2 " and "" count as two numbers with the sum 3.5 and the average 1.75. A whole result shows
    // no decimals, the others show at least two, and 400 / 3 is cut to five: 133.33333. An empty
    // list gives 0 and must not divide by its count.
    const Case cases[] = {
        {{"100", "200", "100"}, "共3个数据，平均值", "400", "133.33333"},
        {{"1.5", " 2 ", ""}, "共2个数据，平均值", "3.50", "1.75"},
        {{"1", "2"}, "共2个数据，平均值", "3", "1.50"},
        // Exact decimals: no 0.30000000000000004.
        {{"0.1", "0.2"}, "共2个数据，平均值", "0.30", "0.15"},
        {{}, "共0个数据，平均值", "0", "0"},
    };
    for (const Case& c : cases) {
        const TCalc001Result r = TCalc001::Compute(c.Lines);
        EXPECT_TRUE(r.Ok);
        EXPECT_EQ(r.Label, QString::fromUtf8(c.Label)) << c.Lines.join(u',').toStdString();
        EXPECT_EQ(r.Sum, QString::fromUtf8(c.Sum)) << c.Lines.join(u',').toStdString();
        EXPECT_EQ(r.Avg, QString::fromUtf8(c.Avg)) << c.Lines.join(u',').toStdString();
    }
    // One unreadable line spoils the whole result, even beside a good one such as "100". The label
    // is then empty and both figures carry the error word, so a partial sum cannot pass for the
    // real one.
    for (const QStringList& bad : {QStringList {"100", "2a0"}, QStringList {"壹"}, QStringList {"-"}}) {
        const TCalc001Result r = TCalc001::Compute(bad);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Label.isEmpty());
        EXPECT_EQ(r.Sum, QStringLiteral("错误"));
        EXPECT_EQ(r.Avg, QStringLiteral("错误"));
    }
}

TEST(ToolsCalc, SumCalculatorKeepsItsLinesInItsFile)
{
    QTemporaryDir dir;
    QStringList lines;
    // Nothing has been saved in this folder yet, and LoadLines reports that by returning false.
    EXPECT_FALSE(TCalc001::LoadLines(dir.path(), lines));
    // Lines are stored as typed, not as parsed numbers, so the blank line and the one that is no
    // number must come back in their places.
    ASSERT_TRUE(TCalc001::SaveLines(dir.path(), {"12.5", "", "中"}));
    ASSERT_TRUE(TCalc001::LoadLines(dir.path(), lines));
    EXPECT_EQ(lines, (QStringList {"12.5", "", "中"}));
}

TEST(ToolsCalc, QuantityTimesPriceSheet)
{
    // Each pair is a quantity and a price. A quantity without a price amounts to 0, while a wholly
    // blank row keeps a blank amount. The quantities give 3 + 2 + 0.1 = 5.1 and the money 0 + 3 +
    // 0.3 = 3.30; the total always has two decimals here, the row amounts only those they need.
    TCalc002Result r = TCalc002::Compute({{"3", ""}, {"", ""}, {"2", "1.5"}, {"0.1", "3"}});
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(r.Amounts, (QStringList {"0", "", "3", "0.3"}));
    EXPECT_EQ(r.TotalQty, QStringLiteral("5.1"));
    EXPECT_EQ(r.TotalMoney, QStringLiteral("￥3.30"));

    // Work stops at the first bad row, counted from 0. The row before it keeps its 2 x 5 = 10, the
    // bad row gets a blank amount and the third row gets none, so Amounts has two entries. Both
    // totals fall back to zero instead of showing the 2 and 10 gathered so far.
    r = TCalc002::Compute({{"2", "5"}, {"x", "1"}, {"4", "4"}});
    EXPECT_FALSE(r.Ok);
    EXPECT_EQ(r.BadRow, 1);
    EXPECT_EQ(r.Amounts, (QStringList {"10", ""}));
    EXPECT_EQ(r.TotalQty, QStringLiteral("0"));
    EXPECT_EQ(r.TotalMoney, QStringLiteral("￥0.00"));
}

TEST(ToolsCalc, MoneyInCapitals)
{
    // An amount in whole yuan is closed with 整; one that goes down to 分 is not. Text that is no
    // number, the empty string included, gives the error text in place of an amount.
    EXPECT_EQ(TCalcBigMoney::Convert(QStringLiteral("1")), QStringLiteral("壹元整"));
    EXPECT_EQ(TCalcBigMoney::Convert(QStringLiteral("2345.67")), QStringLiteral("贰仟叁佰肆拾伍元陆角柒分"));
    for (const char* bad : {"", "12a", "abc"})
        EXPECT_EQ(TCalcBigMoney::Convert(QString::fromUtf8(bad)), QStringLiteral("错误的数字！")) << bad;
}

TEST(ToolsCalc, ColumnLists)
{
    TKestColumnList::TColumns cols;
    // An empty place between two commas is skipped, though a comma at the very start is refused
    // further down.
    ASSERT_TRUE(TKestColumnList::Parse(QStringLiteral("1,,3"), cols));
    EXPECT_EQ(cols.count(), 2u);
    EXPECT_TRUE(cols.test(1) && cols.test(3));
    // A number beyond the set's range is dropped without failing the parse. The result replaces
    // the old set, so columns 1 and 3 from the call before are gone too.
    ASSERT_TRUE(TKestColumnList::Parse(QStringLiteral("300"), cols));
    EXPECT_TRUE(cols.none());
    // Column 2 serves as a marker: a failed parse must leave the caller's set as it was, neither
    // cleared nor half filled.
    cols.set(2);
    for (const char* bad : {"a1", "1;3", ",1", "1 3"}) {
        EXPECT_FALSE(TKestColumnList::Parse(QString::fromUtf8(bad), cols)) << bad;
        EXPECT_TRUE(cols.test(2)) << "kept its old value after " << bad;
    }
}

// --- the gift-money ledger ---

class RedPacketDb : public InventoryDb {
protected:
    void SetUp() override
    {
        InventoryDb::SetUp();
        // The store's friend list is reached through a global slot, so each test puts its own
        // empty list there and remembers the one it displaced. TearDown puts that back before the
        // base closes down; otherwise the slot would point into a destroyed fixture.
        previousFriends = std::exchange(RedPacketFriendListSlot(), &friends);
    }
    void TearDown() override
    {
        RedPacketFriendListSlot() = previousFriends;
        InventoryDb::TearDown();
    }
    int AddFriend(const QString& AName, int AGroupID = 0)
    {
        TRedPacketFriend f;
        f.FriendName = AName;
        f.GroupID = AGroupID;
        QString error;
        const int id = TRedPacketStore::SaveFriend(f, error);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }
    // AFriendID 0 makes a record that belongs to no person. A key above 0 is the sign that the
    // save worked; a failure is reported with the store's own error text.
    int AddInOut(int AFriendID, bool AIsIn, const QString& AReason, int AMoney, TDateTime ADay,
        const QString& ARemark = QString())
    {
        TRedPacketInOut r;
        r.FriendID = AFriendID;
        r.IsIn = AIsIn;
        r.Reason = AReason;
        r.Money = AMoney;
        r.OccurrenceDateTime = ADay;
        r.Remark = ARemark;
        QString error;
        const int id = TRedPacketStore::SaveInOut(r, error);
        EXPECT_GT(id, 0) << error.toStdString();
        return id;
    }
    // Runs the load against the test database and returns the key column in row order. Comparing
    // the list therefore checks the sorting of the result as well as its content.
    QList<int> Keys(const TJxcListLoad& ALoad, const QString& AKeyField)
    {
        TFbQuery q;
        EXPECT_TRUE(ALoad.Open(db, q)) << db.LastExceptionMessage.toStdString() << ALoad.Text().toStdString();
        QList<int> keys;
        for (q.First(); !q.Eof(); q.Next())
            keys << q.FieldByName(AKeyField).AsInteger();
        return keys;
    }
    static TDateTime Day(int Y, int M, int D, int h = 0, int m = 0)
    {
        return dtv::FromQDateTime(QDateTime(QDate(Y, M, D), QTime(h, m)));
    }

    TRedPacketFriendList friends;
    TRedPacketFriendList* previousFriends = nullptr;
};

TEST_F(RedPacketDb, NewPersonKeyPassesKeysStillNamedByRecords)
{
    // The record names person 7 although no such person is in the friend table, as happens after a
    // person was deleted. Were the new key taken from the friend table alone, a later person could
    // be given 7 and inherit this record; counting on from the records gives 8, then 9.
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_RedPacket_InOut (InOutID, FriendID, IsIn, Money) "
                                    "values (1, 7, 1, 100)")));
    EXPECT_EQ(AddFriend(QStringLiteral("张三")), 8);
    EXPECT_EQ(AddFriend(QStringLiteral("李四")), 9);
}

TEST_F(RedPacketDb, DayIsStoredWithoutItsTimeAndRangesCompareWholeDays)
{
    // The time of day is dropped on saving, so 15:30 on May 1 is stored as May 1. The end of a
    // range is not part of it: from May 1 to May 2 finds the first record, but not the one of May
    // 2.
    const int id = AddInOut(0, true, QStringLiteral("婚礼"), 500, Day(2026, 5, 1, 15, 30));
    AddInOut(0, false, QStringLiteral("满月"), 200, Day(2026, 5, 2, 23, 59));
    TRedPacketInOut stored;
    ASSERT_TRUE(stored.Load_ByID(id));
    EXPECT_EQ(stored.OccurrenceDateTime, Day(2026, 5, 1));
    EXPECT_EQ(Keys(TRedPacketLoads::InOut_ByDateRange(Day(2026, 5, 1), Day(2026, 5, 2)), "InOutID"),
        QList<int> {id});
}

TEST_F(RedPacketDb, KeySearchFindsOccasionRemarkAndPersonName)
{
    const int zhang = AddFriend(QStringLiteral("王小明"));
    const int li = AddFriend(QStringLiteral("李四"));
    // The first three records each hold the searched character in another place: the occasion, the
    // remark and the name of the linked person. The fourth has it nowhere and must stay out of the
    // result.
    const int a = AddInOut(li, true, QStringLiteral("小孩满月"), 200, Day(2026, 1, 1));
    const int b = AddInOut(li, false, QStringLiteral("婚礼"), 300, Day(2026, 1, 2), QStringLiteral("小礼"));
    const int c = AddInOut(zhang, true, QStringLiteral("乔迁"), 400, Day(2026, 1, 3));
    AddInOut(li, true, QStringLiteral("乔迁"), 100, Day(2026, 1, 4));
    EXPECT_EQ(Keys(TRedPacketLoads::InOut_ByKey(QStringLiteral("小")), "InOutID"), (QList<int> {a, b, c}));
    // A "%" at either end is dropped, one inside stands for any characters
    // and "_" for any one: a lone "%" lists every record.
    EXPECT_EQ(Keys(TRedPacketLoads::InOut_ByKey(QStringLiteral("%")), "InOutID").size(), 4);
    // With the outer "%" dropped, the "_" takes the place of the one character between the other
    // two, which only the first occasion has.
    EXPECT_EQ(Keys(TRedPacketLoads::InOut_ByKey(QStringLiteral("%小_满%")), "InOutID"), QList<int> {a});
    EXPECT_EQ(Keys(TRedPacketLoads::InOut_ByKey(QStringLiteral("王%明")), "InOutID"), QList<int> {c});
    EXPECT_EQ(Keys(TRedPacketLoads::Friends_ByKey(QStringLiteral("小明")), "FriendID"), QList<int> {zhang});
}

TEST_F(RedPacketDb, DeletingAPersonWithRecordsSaysHowManyAndKeepsThem)
{
    const int zhang = AddFriend(QStringLiteral("张三"));
    AddInOut(zhang, true, QStringLiteral("婚礼"), 500, Day(2026, 5, 1));
    AddInOut(zhang, false, QStringLiteral("满月"), 200, Day(2026, 5, 2));
    const int count = TRedPacketStore::InOutCount_ByFriendID(zhang);
    EXPECT_EQ(count, 2);
    // The count goes into a first paragraph that warns about the records left behind; with a count
    // of 0 that paragraph is missing and only the question remains.
    EXPECT_EQ(TRedPacketStore::DeleteFriendQuestion(QStringLiteral("张三"), count),
        QStringLiteral(
            "<张三>有2条红包记录，删除后这些记录将不再显示亲友姓名。\r\n\r\n真的要删除记录<张三>吗？"));
    EXPECT_EQ(TRedPacketStore::DeleteFriendQuestion(QStringLiteral("李四"), 0),
        QStringLiteral("真的要删除记录<李四>吗？"));
    QString error;
    // Deleting removes the person's row alone. Both records stay and keep a person key that no
    // longer leads to a name.
    ASSERT_TRUE(TRedPacketStore::DeleteFriend(zhang, error)) << error.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_RedPacket_InOut")), 2);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_RedPacket_Friend")), 0);
}

TEST(ToolsRedPacket, AddModifyCaptions)
{
    // The part before the slash is the caption for adding, the part after it the one for
    // modifying.
    EXPECT_EQ(TAddModifyCaption::Caption(QStringLiteral("增加亲友/修改"), false), QStringLiteral("增加亲友"));
    EXPECT_EQ(TAddModifyCaption::Caption(QStringLiteral("增加亲友/修改"), true), QStringLiteral("修改"));
    // With "|" as the separator, a "*" is filled in with the verb, here 修改. A text without a
    // separator is used unchanged, even when modifying.
    EXPECT_EQ(TAddModifyCaption::Caption(QStringLiteral("*商品 | *商品"), true), QStringLiteral("修改商品"));
    EXPECT_EQ(TAddModifyCaption::Caption(QStringLiteral("收红包"), true), QStringLiteral("收红包"));
}

// --- simple articles ---

using SimpleArticleDb = RedPacketDb;

TEST_F(SimpleArticleDb, NewTodoWithoutStateIsUntouchedAndModifyKeepsCreation)
{
    TSimpleArticle todo;
    todo.ArticleKind = akTodo;
    todo.ArticleTitle = QStringLiteral("给客户回电话");
    // -1 means that no state was chosen; Save turns it into 0, the untouched state.
    todo.TodoState = -1;
    QString error;
    const int id = TSimpleArticleStore::Save(todo, error);
    ASSERT_GT(id, 0) << error.toStdString();
    TSimpleArticle stored;
    ASSERT_TRUE(stored.Load_ByID(id));
    EXPECT_EQ(stored.TodoState, 0);
    EXPECT_EQ(TSimpleArticleText::StateName(stored.TodoState), QStringLiteral("未处理"));

    // Both times are set back to 2020 directly in the table. Without that, the two saves would lie
    // moments apart, and a creation time overwritten by the second one could go unnoticed.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Simple_Article set CreationDateTime='2020-01-02 03:04:05', "
                                    "ModificationDateTime='2020-01-02 03:04:05' where ArticleID=%1")
                         .arg(id)))
        << db.LastExceptionMessage.toStdString();
    // The loaded article carries its key, so this Save updates the row and returns the same key
    // instead of adding a second article.
    stored.TodoState = tdFininshed;
    ASSERT_EQ(TSimpleArticleStore::Save(stored, error), id) << error.toStdString();
    TSimpleArticle again;
    ASSERT_TRUE(again.Load_ByID(id));
    EXPECT_EQ(again.CreationDateTime, dtv::FromQDateTime(QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5))));
    EXPECT_GT(again.ModificationDateTime, again.CreationDateTime + 1000);
    EXPECT_EQ(TSimpleArticleText::StateName(again.TodoState), QStringLiteral("√已完成"));
}

TEST_F(SimpleArticleDb, SearchesStayWithinTheirKind)
{
    // Every article is saved with the same state, whatever its kind. The later search for notes in
    // that state comes back empty because Save does not keep it for them.
    auto add = [](int AKind, const QString& ATitle) {
        TSimpleArticle a;
        a.ArticleKind = AKind;
        a.ArticleTitle = ATitle;
        a.TodoState = tdDoing; // only a to-do keeps it
        QString error;
        return TSimpleArticleStore::Save(a, error);
    };
    // All three titles contain the same word, in differing case. Each search ignores the case but
    // must return only the article of the kind asked for.
    const int k1 = add(akKnowledge, QStringLiteral("EMS 查询"));
    const int n1 = add(akNote, QStringLiteral("ems 笔记"));
    const int t1 = add(akTodo, QStringLiteral("寄 EMS"));
    EXPECT_EQ(
        Keys(TSimpleArticleLoads::ByKey(akKnowledge, QStringLiteral("ems")), "ArticleID"), QList<int> {k1});
    EXPECT_EQ(Keys(TSimpleArticleLoads::ByKey(akNote, QStringLiteral("EMS")), "ArticleID"), QList<int> {n1});
    EXPECT_EQ(Keys(TSimpleArticleLoads::ByTodoState(akTodo, tdDoing), "ArticleID"), QList<int> {t1});
    EXPECT_TRUE(Keys(TSimpleArticleLoads::ByTodoState(akNote, tdDoing), "ArticleID").isEmpty());
    EXPECT_EQ(Keys(TSimpleArticleLoads::All(akTodo), "ArticleID"), QList<int> {t1});
}

// --- forbidden words ---

namespace {

// Splits AList into words and counts where they occur in the built-in demo text.
int CountHits(const QString& AList)
{
    return int(TForbiddenKeywords::FindHits(TForbiddenKeywords::DemoText(), TForbiddenKeywords::Words(AList))
                   .size());
}

} // namespace

TEST(ToolsForbiddenKeywords, CountsEveryWordOnItsOwn)
{
    // Both the ASCII comma and the full-width one separate words, as do spaces and line breaks in
    // the next cases.
    EXPECT_EQ(CountHits(QStringLiteral("最,国家级，世界级")), 3);
    // The longer word occurs once in the demo text, as the next line shows, and the second word is
    // a part of it. Both are counted, so a hit does not use up its characters for other words.
    EXPECT_EQ(CountHits(QStringLiteral("国家级 家")), 2);
    // A word listed twice is searched once; otherwise this would give 2.
    EXPECT_EQ(CountHits(QStringLiteral("国家级\r\n国家级")), 1);
    EXPECT_EQ(CountHits(QStringLiteral("国?家级")), 1);
    EXPECT_EQ(CountHits(QString()), 0);
    const QList<TForbiddenHit> hits = TForbiddenKeywords::FindHits(
        QStringLiteral("abc\nxABCabc"), TForbiddenKeywords::Words(QStringLiteral("ABC")));
    ASSERT_EQ(hits.size(), 3);
    // Positions count from 0 and the line break takes one: "abc" fills 0 to 2, the break is 3, "x"
    // is 4, so the second hit starts at 5. Upper and lower case match each other.
    EXPECT_EQ(hits.at(1).Start, 5);
    // The sentence about the red marking appears only when there is something marked.
    EXPECT_EQ(TForbiddenKeywords::ResultText(3),
        QStringLiteral("共找到 3 个违禁词！\r\n\r\n违禁词已经用红色字体标注！"));
    EXPECT_EQ(TForbiddenKeywords::ResultText(0), QStringLiteral("共找到 0 个违禁词！"));
}

TEST(ToolsForbiddenKeywords, DownloadFromTheMakersService)
{
    FakeHttpServer server;
    ASSERT_TRUE(server.start());
    TCopyright copyright;
    // The service path is appended to the root as it stands, so the root brings its own closing
    // slash.
    copyright.ClientRootUrl = server.baseUrl() + QStringLiteral("/svc/");
    // The slot now points to a local object and is put back in the last line. Use only EXPECT in
    // between: a failing ASSERT would return early and leave the slot pointing at a dead object.
    TCopyright* previous = std::exchange(CopyrightSlot(), &copyright);
    EXPECT_EQ(
        TForbiddenKeywords::DownloadUrl(), server.baseUrl() + QStringLiteral("/svc/Qa/ForbiddenKeywords"));

    server.on("GET", "/svc/Qa/ForbiddenKeywords", FakeHttpResponse::text(200, QStringLiteral("最\r\n第一")));
    QString body = QStringLiteral("old");
    EXPECT_EQ(TForbiddenKeywords::Download(body), TForbiddenKeywords::TDownload::Ok);
    EXPECT_EQ(body, QStringLiteral("最\r\n第一"));

    // A successful answer without content counts as a failure with its own message, and the
    // caller's text is left alone.
    server.on("GET", "/svc/Qa/ForbiddenKeywords", FakeHttpResponse::text(200, QString()));
    body = QStringLiteral("old");
    const auto empty = TForbiddenKeywords::Download(body);
    EXPECT_EQ(TForbiddenKeywords::DownloadText(empty), QStringLiteral("下载失败！内容为空！"));
    EXPECT_EQ(body, QStringLiteral("old"));

    // The status decides, not the content: a 500 that carries a word is still a failure.
    server.on("GET", "/svc/Qa/ForbiddenKeywords", FakeHttpResponse::text(500, QStringLiteral("最")));
    EXPECT_EQ(TForbiddenKeywords::Download(body), TForbiddenKeywords::TDownload::Failed);
    const QString base = server.baseUrl();
    // With the server gone the connection itself fails, which has to give the network message.
    server.stop();
    EXPECT_EQ(TForbiddenKeywords::DownloadText(TForbiddenKeywords::Download(body)),
        QStringLiteral("下载失败！网络无法连接！"));
    Q_UNUSED(base);
    CopyrightSlot() = previous;
}

TEST(ToolsForbiddenKeywords, UntouchedDownloadIsNotStoredAsTheUsersList)
{
    // Line break style and outer spaces do not count as a change. A text equal to the download is
    // stored as empty, so nothing of the user's own is recorded; one added word stores the
    // complete text, not just the difference.
    EXPECT_EQ(TForbiddenKeywords::TextToStore(QStringLiteral(" 最\n第一 "), QStringLiteral("最\r\n第一")),
        QString());
    EXPECT_EQ(TForbiddenKeywords::TextToStore(QStringLiteral("最\n第一\n顶级"), QStringLiteral("最\n第一")),
        QStringLiteral("最\n第一\n顶级"));
    EXPECT_EQ(TForbiddenKeywords::TextToStore(QString(), QString()), QString());
}

TEST(ToolsCalc, NumbersAsTyped)
{
    // Six decimals are kept, rounded half up: 1.0000005 comes back as 1.000001, and -0.0000004
    // becomes 0 without a minus sign. A number may have 24 digits but not 25. A bare sign or
    // point, an exponent and full-width digits are refused, while "3." and ".5" are accepted.
    const struct {
        const char* Typed;
        const char* Shown; // nullptr: no number
    } cases[] = {{" -1.5 ", "-1.5"}, {"+2", "2"}, {"3.", "3"}, {".5", "0.5"}, {"1.0000005", "1.000001"},
        {"-0.0000004", "0"}, {"123456789012345678901234", "123456789012345678901234"},
        {"1234567890123456789012345", nullptr}, {"-", nullptr}, {".", nullptr}, {"1.2.3", nullptr},
        {"1e3", nullptr}, {"１２", nullptr}};
    for (const auto& c : cases) {
        TCalcNumber::TValue value = 0;
        const bool ok = TCalcNumber::Parse(QString::fromUtf8(c.Typed), value);
        EXPECT_EQ(ok, c.Shown != nullptr) << c.Typed;
        // Refused input has no expected text, so it must not reach the comparison, where Shown
        // would be null.
        if (ok && c.Shown) {
            EXPECT_EQ(TCalcNumber::Shortest(value), QString::fromUtf8(c.Shown)) << c.Typed;
        }
    }
}
