// The customer and supplier list's loads and the talk records: a list of
// one kind never shows the other, friend numbers are found by search, a
// talk is saved in one transaction (or not, keeping its key 0), and the
// delete guard counts talks and orders.

#include "GridUserInput.h"
#include "SalesFixture.h"

#include "data/FbQuery.h"
#include "inventory/documents/model/JxcFriendLists.h"
#include "inventory/documents/model/JxcFriendTalk.h"
#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/model/JxcIDStrings.h"

#include <QHeaderView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace friendlisttest_detail {

QList<int> Ids(TDataSet& AData, const char* AKey = "FriendID")
{
    QList<int> ids;
    for (AData.First(); !AData.Eof(); AData.Next())
        ids.append(AData.FieldByName(QString::fromLatin1(AKey)).AsInteger());
    return ids;
}

// The list of one kind with all its rows, shown.
void ShowAll(TJxcFrameFriendGrid& AList, int AKind)
{
    AList.resize(900, 300);
    AList.SetFriendKind(AKind);
    AList.LoadRecords_All();
    AList.show();
}

} // namespace friendlisttest_detail

using friendlisttest_detail::Ids;
using friendlisttest_detail::ShowAll;

TEST_F(SalesDb, FriendListsKeepToTheirKindInEveryLoad)
{
    const TDateTime day = dtv::EncodeDate(2026, 12, 1);
    // Keys 1..13: a customer with key 12 and others whose texts hold "12".
    for (int i = 1; i <= 13; ++i)
        AddFriend(
            i == 5 ? fkJxcSupplier : fkJxcCustomer, QStringLiteral("客户%1").arg(i), QString(), day + i);
    const int supplier = AddFriend(fkJxcSupplier, "供应商KH-12号", QString(), day);
    AddGroup(40, "老客户", gkJxcCustomer);
    Exec("update t_Jxc_Friend set GroupID=40 where FriendID in (2, 5)");
    TFbQuery q;

    ASSERT_TRUE(TJxcFriendListLoads::All(fkJxcCustomer).Open(db, q)) << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(q.RecordCount(), 12);
    EXPECT_FALSE(Ids(q).contains(5));
    // "KH-12" finds customer 12 and the customers whose texts hold it, not
    // the supplier named so.
    ASSERT_TRUE(TJxcFriendListLoads::ByKey(fkJxcCustomer, "KH-12", &db).Open(db, q))
        << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(Ids(q), QList<int>({12}));
    ASSERT_TRUE(TJxcFriendListLoads::ByKey(fkJxcSupplier, "KH-12", &db).Open(db, q));
    EXPECT_EQ(Ids(q), QList<int>({supplier}));
    // "12" is too short for a number: texts only ("客户12").
    ASSERT_TRUE(TJxcFriendListLoads::ByKey(fkJxcCustomer, "12", &db).Open(db, q));
    EXPECT_EQ(Ids(q), QList<int>({12}));
    ASSERT_TRUE(TJxcFriendListLoads::ByKey(fkJxcCustomer, "1", &db).Open(db, q));
    EXPECT_EQ(Ids(q), QList<int>({1, 10, 11, 12, 13}));
    EXPECT_EQ(TJxcFriendListLoads::ByKey(fkJxcCustomer, " ").IndexFieldNames, "FriendName");
    // A group load keeps to the kind and remembers the group.
    const TJxcFriendLoad group = TJxcFriendListLoads::ByGroupID(fkJxcCustomer, 40);
    EXPECT_EQ(group.FilterGroupID, 40);
    ASSERT_TRUE(group.Open(db, q)) << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(Ids(q), QList<int>({2}));
    // Created strictly after SS: the friend created at SS is left out.
    ASSERT_TRUE(TJxcFriendListLoads::ByCreationDateTime(fkJxcCustomer, day + 2, day + 5).Open(db, q));
    EXPECT_EQ(Ids(q), QList<int>({3, 4}));
    ASSERT_TRUE(TJxcFriendListLoads::All_OrderByCreationDateTime(fkJxcSupplier).Open(db, q));
    EXPECT_EQ(Ids(q), QList<int>({supplier, 5}));
}

TEST_F(SalesDb, TalksAreSavedWholeAndReadBack)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    TJxcFriendTalk t;
    t.FriendID = a;
    t.CreationDateTime = TJxcFriendTalkText::JoinMoment(dtv::EncodeDate(2026, 12, 3) + 0.9, 0.5);
    QString error;
    // Neither topic nor content: refused, nothing stored.
    EXPECT_EQ(TJxcFriendTalkStore::Save(t, error), 0);
    EXPECT_EQ(error, "交流内容不能为空！");
    // A topic alone is enough; the name comes from the cache.
    t.Topic = "报价";
    const int first = TJxcFriendTalkStore::Save(t, error);
    ASSERT_GT(first, 0) << error.toStdString();
    EXPECT_EQ(Text("select FriendName from t_Jxc_Friend_Talk"), "华强五金");
    TJxcFriendTalk second;
    second.FriendID = 999; // not cached
    second.Content = "第一行\r\n第二行";
    second.CreationDateTime = dtv::EncodeDate(2026, 12, 4);
    const int key2 = TJxcFriendTalkStore::Save(second, error);
    EXPECT_EQ(key2, first + 1);
    EXPECT_EQ(second.FriendName, "");

    TJxcFriendTalk stored;
    ASSERT_TRUE(stored.LoadFromDB_ByTalkID(first));
    EXPECT_EQ(stored.CreationDateTime, dtv::EncodeDate(2026, 12, 3) + 0.5);
    // Changing the time of day keeps the day.
    stored.CreationDateTime = TJxcFriendTalkText::JoinMoment(stored.CreationDateTime, 0.25);
    EXPECT_EQ(TJxcFriendTalkStore::Save(stored, error), first);
    ASSERT_TRUE(stored.LoadFromDB_ByTalkID(first));
    EXPECT_EQ(stored.CreationDateTime, dtv::EncodeDate(2026, 12, 3) + 0.25);

    // A failing save reports, keeps the talk's key 0 and stores nothing.
    TJxcFriendTalk tooLong;
    tooLong.Topic = QString(51, u'长');
    EXPECT_EQ(TJxcFriendTalkStore::Save(tooLong, error), 0);
    EXPECT_TRUE(error.startsWith("TJxcFriendTalk.DB_Insert时出错")) << error.toStdString();
    EXPECT_EQ(tooLong.TalkID, 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Friend_Talk"), 2);

    EXPECT_EQ(TJxcFriendTalkText::OneLine(second.Content), "第一行 第二行");
    TFbQuery q;
    ASSERT_TRUE(TJxcFriendTalkLoads::ByFriendID(a).Open(db, q));
    EXPECT_EQ(Ids(q, "TalkID"), QList<int>({first}));
    ASSERT_TRUE(TJxcFriendTalkLoads::All().Open(db, q));
    q.First();
    const QString text = TJxcFriendTalkText::BrowseText(q);
    EXPECT_EQ(q.FieldByName("TalkID").AsInteger(), first); // the row stays
    EXPECT_EQ(text,
        QString(73, u'=')
            + "\r\n时间：2026-12-03 06:00:00\r\n客户：华强五金\r\n主题：报价\r\n\r\n\r\n\r\n\r\n"
            + QString(73, u'=')
            + "\r\n时间：2026-12-04 00:00:00\r\n客户：\r\n主题：\r\n\r\n第一行\r\n第二行\r\n\r\n");
}

TEST_F(SalesDb, ACustomerWithOrdersAndTalksIsNotDeleted)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    AddOrder(1, a);
    for (const char* topic : {"报价", "催款"}) {
        TJxcFriendTalk t;
        t.FriendID = a;
        t.Topic = QString::fromUtf8(topic);
        QString error;
        ASSERT_GT(TJxcFriendTalkStore::Save(t, error), 0) << error.toStdString();
    }
    EXPECT_FALSE(TJxcFriendUtils::MsgBox_DeleteFriend(nullptr, a));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, "不能删除");
    EXPECT_TRUE(ui.Messages[0].Text.contains("交流记录：2条")) << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(ui.Messages[0].Text.contains("销售记录：1条"));
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Friend"), 1);
}

// Each row of a customer or supplier list starts with the kind's picture,
// and the add, modify and delete buttons carry the kind's pictures.
TEST_F(SalesDb, FriendListsShowTheKindsPictureOnRowsAndButtons)
{
    AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    QImage cells[2];
    for (int kind : {int(fkJxcCustomer), int(fkJxcSupplier)}) {
        SCOPED_TRACE(kind);
        TJxcFrameFriendGrid list;
        ShowAll(list, kind);
        TDBGridEh* g = list.Grid1;
        const TColumnEh* c = g->FieldColumn(QStringLiteral("Calc_Image"));
        ASSERT_NE(c, nullptr);
        const int section = g->SectionOfColumn(c);
        EXPECT_EQ(g->horizontalHeader()->visualIndex(section), 0) << "the picture comes first";
        EXPECT_TRUE(g->model()->headerData(section, Qt::Horizontal).toString().trimmed().isEmpty());
        const QImage cell = g->viewport()->grab(g->visualRect(g->model()->index(0, section))).toImage();
        // Drawn without the value's digit: the picture alone, not the cell's plain background.
        const QImage plain = g->viewport()
                                 ->grab(g->visualRect(g->model()->index(
                                     0, gridinput::SectionOf(g, QStringLiteral("PostCode")))))
                                 .toImage();
        EXPECT_NE(cell.copy(0, 0, plain.width(), plain.height()), plain);
        cells[kind] = cell;
        for (QToolButton* b : {list.btnAdd, list.btnModify, list.btnDelete})
            EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
    }
    EXPECT_NE(cells[0], cells[1]) << "customer and supplier rows look alike";
}

// A customer that was never changed has no update time: its cell is empty,
// not day 0; the creation date reads as the day it was added.
TEST_F(SalesDb, AFriendNeverUpdatedShowsNoUpdateDate)
{
    const int id
        = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"), QString(), dtv::EncodeDate(2026, 12, 1));
    Exec(QStringLiteral("update t_Jxc_Friend set UpdateDateTime=null where FriendID=%1").arg(id));
    db.CommitTrans();
    TJxcFrameFriendGrid list;
    ShowAll(list, fkJxcCustomer);
    TDBGridEh* g = list.Grid1;
    const auto shown = [g](const char* AField) {
        return g->model()
            ->index(0, gridinput::SectionOf(g, QString::fromLatin1(AField)))
            .data(Qt::DisplayRole)
            .toString();
    };
    EXPECT_EQ(shown("Calc_CreationDateTime"), QStringLiteral("2026-12-01"));
    EXPECT_EQ(shown("Calc_UpdateDateTime"), QString());
}
