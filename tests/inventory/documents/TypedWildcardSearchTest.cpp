// What a shop types into a search box is what is looked for: a "%" at either
// end of a key is dropped and the "%" and "_" inside are wildcards in every
// search of the database, a long name finds its row
// however narrow the other columns searched beside it are, and letters typed
// in full width (an input method's) find themselves in either case, in
// every search.

#include "SalesFixture.h"

#include "address/ExpressAddress.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcFriendLists.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "shell/FormLog.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace typedwildcardsearchtest_detail {

// The texts of the rows every search holds, in order: the fourth one is
// longer than several of the columns searched (30 characters and less).
const QStringList StoredTexts = {QStringLiteral("纯棉50%"), QStringLiteral("A_1"), QStringLiteral("AB1普通"),
    QStringLiteral("不锈钢保温杯500毫升双层真空内胆男女通用款商务礼品套装（大号）黑色"),
    QStringLiteral("ｘｌ码短袖")};

// One column of a grid as its rows show it.
QStringList Shown(TDBGridEh* AGrid, const QString& AFieldName)
{
    QStringList out;
    for (int s = 0; s < AGrid->model()->columnCount(); ++s)
        if (const TColumnEh* c = AGrid->ColumnOfSection(s); c && c->FieldName() == AFieldName)
            for (int r = 0; r < AGrid->model()->rowCount(); ++r)
                out << AGrid->model()->index(r, s).data().toString();
    return out;
}

} // namespace typedwildcardsearchtest_detail

using typedwildcardsearchtest_detail::Shown;
using typedwildcardsearchtest_detail::StoredTexts;

TEST_F(SalesDb, TypedPercentAndUnderscoreAreWildcardsInTheDatabasesSearches)
{
    // The column lengths the searches cut their keys to, as at start-up.
    ASSERT_TRUE(db.VarcharFieldList().LoadFromRES());
    for (int i = 0; i < StoredTexts.size(); ++i) {
        TExpressTrack t;
        t.TemplateID = 77;
        t.ReceiverName = StoredTexts.at(i);
        t.CopiesCount = 1;
        t.PrintedDateTime = dtv::Now();
        ASSERT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Goods (GoodsID, GroupID, GoodsName) values (%1, 0, '%2')")
                     .arg(i + 1)
                     .arg(StoredTexts.at(i))));
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Log (LogID, ActionName, ObjectName) values (%1, '修改', '%2')")
                     .arg(i + 1)
                     .arg(StoredTexts.at(i))));
        AddFriend(fkJxcCustomer, StoredTexts.at(i));
        ASSERT_TRUE(
            Exec(QStringLiteral("insert into t_Jxc_Sales_Detail (DetailID, SalesID, GoodsID, GoodsName) "
                                "values (%1, 1, %1, '%2')")
                     .arg(i + 1)
                     .arg(StoredTexts.at(i))));
    }
    AddOrder(1, 7);
    db.CommitTrans();

    // Each search gives the rows it shows, as the texts above.
    const struct {
        const char* search;
        std::function<QStringList(const QString&)> find;
    } searches[] = {
        {"快递单打印记录",
            [](const QString& AKey) {
                TFrameExpressTrackListView frame;
                frame.LoadAndDisplay_ByKey(AKey);
                QStringList found;
                for (int i = 0; i < frame.lvMain->topLevelItemCount(); ++i)
                    found << frame.lvMain->topLevelItem(i)
                                 ->text(TFrameExpressTrackListView::colReceiver)
                                 .trimmed();
                return found;
            }},
        {"商品",
            [](const QString& AKey) {
                TJxcFrameGoodsGrid frame;
                EXPECT_TRUE(frame.LoadRecords_ByKey(AKey));
                return Shown(frame.Grid1, QStringLiteral("GoodsName"));
            }},
        {"操作日志",
            [](const QString& AKey) {
                TFrameLogGrid frame;
                EXPECT_TRUE(frame.LoadRecords_ByKey(AKey));
                // "修改 <object>" as the list shows it.
                QStringList found = Shown(frame.Grid1, QStringLiteral("Calc_ActionText"));
                for (QString& t : found)
                    t.remove(QStringLiteral("修改 "));
                return found;
            }},
        {"客户",
            [this](const QString& AKey) {
                TFbQuery q;
                EXPECT_TRUE(TJxcFriendListLoads::ByKey(fkJxcCustomer, AKey, &db).Open(db, q));
                QStringList found;
                for (q.First(); !q.Eof(); q.Next())
                    found << q.FieldByName(QStringLiteral("FriendName")).AsString();
                return found;
            }},
        {"客户的销售明细",
            [](const QString& AKey) {
                TJxcFrameSalesDetailGrid frame;
                EXPECT_TRUE(frame.LoadRecords_ByFriendID_ByKey(7, AKey));
                QStringList found;
                TFbQuery* q = frame.Query();
                for (q->First(); !q->Eof(); q->Next())
                    found << q->FieldByName(QStringLiteral("GoodsName")).AsString();
                return found;
            }},
        {"地址簿",
            [](const QString& AKey) {
                QStringList found;
                for (const QString& name : StoredTexts) {
                    TExpressAddress e;
                    e.Name = name;
                    if (e.IsMatchByKey(AKey))
                        found << name;
                }
                return found;
            }},
    };
    // The rows of the given texts, in the order of the texts above.
    const auto rows = [](std::initializer_list<int> AIndexes) {
        QStringList out;
        for (const int i : AIndexes)
            out << StoredTexts.at(i);
        return out;
    };
    const auto sorted = [&](QStringList AFound) {
        std::sort(AFound.begin(), AFound.end(), [](const QString& A, const QString& B) {
            return StoredTexts.indexOf(A) < StoredTexts.indexOf(B);
        });
        return AFound;
    };
    for (const auto& s : searches) {
        const bool addressBook = QString::fromUtf8(s.search) == QStringLiteral("地址簿");
        // The database's searches drop one "%" at each end of the key and take
        // the "%" and "_" inside as wildcards; the address book, searched in
        // memory, finds what holds the key as typed.
        EXPECT_EQ(sorted(s.find(QStringLiteral("%"))), addressBook ? rows({0}) : StoredTexts) << s.search;
        EXPECT_EQ(sorted(s.find(QStringLiteral("_"))), addressBook ? rows({1}) : StoredTexts) << s.search;
        EXPECT_EQ(sorted(s.find(QStringLiteral("%50%"))), addressBook ? QStringList() : rows({0, 3}))
            << s.search;
        EXPECT_EQ(sorted(s.find(QStringLiteral("a_"))), addressBook ? rows({1}) : rows({1, 2})) << s.search;
        EXPECT_EQ(s.find(StoredTexts.at(3)), QStringList {StoredTexts.at(3)}) << s.search;
        EXPECT_EQ(s.find(QStringLiteral("ｘｌ码")), QStringList {StoredTexts.at(4)}) << s.search;
        EXPECT_EQ(s.find(QStringLiteral("ＸＬ")), QStringList {StoredTexts.at(4)}) << s.search;
    }
}
