// A search that finds nothing empties a list; the search panel's 取消 and the
// tool bar's 刷新 each bring back the list shown before it.

#include "SalesFixture.h"

#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/FbQuery.h"
#include "inventory/documents/screens/JxcFrameQuotationReturnGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/stock_reports/screens/JxcFrameProductionGrid.h"
#include "shell/FormLog.h"
#include "support/TypedKeys.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace searchwithouthitstest_detail {

int Rows(const TBaseFrameDataGrid& AList)
{
    return AList.FDataSet && AList.FDataSet->Active() ? AList.FDataSet->RecordCount() : -1;
}

// Types the key into the search panel and clicks 查找, as the user does.
void Search(TBaseFrameDataGrid& AList, const QString& AKey)
{
    if (AList.pnlSearch->isHidden())
        AList.btnBaseSearch->click();
    AList.cboKey->setEditText(AKey);
    AList.btnSearchOK->click();
}

} // namespace searchwithouthitstest_detail

using namespace searchwithouthitstest_detail;

TEST_F(SalesDb, CancelAndRefreshShowEachListAgainAfterASearchWithoutHits)
{
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    for (int id : {1, 2}) {
        AddGoods(id, QStringLiteral("螺丝%1").arg(id), 5);
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Log (LogID, ActionName, ObjectName) values (%1, "
                                        "'修改', '螺丝%1')")
                             .arg(id)));
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID, GoodsName, "
                                        "ProductionQty, ProductionState, BeginProductionEmployeeID, "
                                        "FinishProductionEmployeeID, RequiredMaterialText) "
                                        "values (%1, %1, '螺丝%1', 1, 0, 0, 0, '')")
                             .arg(id)));
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Return (ReturnID, FriendID, RemarkForSelf) "
                                        "values (%1, %2, '退回')")
                             .arg(id)
                             .arg(customer)));
        AddOrder(id, customer, QStringLiteral("螺丝%1").arg(id));
    }
    // A third goods in another group: the group's list is not all goods.
    AddGoods(3, QStringLiteral("垫片"), 5);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GroupID=5 where GoodsID<3")));
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Goods set GroupID=6 where GoodsID=3")));
    db.CommitTrans();

    // Each list, made and loaded as its window loads it.
    const struct {
        const char* list;
        int rows; // of the list before any search
        std::function<std::unique_ptr<TBaseFrameDataGrid>()> open;
    } lists[] = {
        {"商品", 3,
            [] {
                auto f = std::make_unique<TJxcFrameGoodsGrid>();
                f->LoadRecords_All();
                return f;
            }},
        {"商品(分组)", 2,
            [] {
                auto f = std::make_unique<TJxcFrameGoodsGrid>();
                f->LoadRecords_ByGroupID(5);
                return f;
            }},
        {"操作日志", 2,
            [] {
                auto f = std::make_unique<TFrameLogGrid>();
                f->LoadRecords_All();
                return f;
            }},
        {"销售单", 2,
            [] {
                auto f = std::make_unique<TJxcFrameSalesGrid>();
                f->LoadRecords_All();
                return f;
            }},
        {"生产单", 2,
            [] {
                auto f = std::make_unique<TJxcFrameProductionGrid>();
                f->LoadRecords_All();
                return f;
            }},
        {"退货单", 2,
            [customer] {
                auto f = std::make_unique<TJxcFrameReturnGrid>();
                f->LoadRecords_ByFriendID(customer);
                return f;
            }},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.list);
        const std::unique_ptr<TBaseFrameDataGrid> list = l.open();
        ASSERT_EQ(Rows(*list), l.rows);
        // Two searches in a row: the list before the first comes back.
        Search(*list, QStringLiteral("螺丝"));
        Search(*list, QStringLiteral("查无此物"));
        EXPECT_EQ(Rows(*list), 0);
        list->btnSearchCancel->click();
        EXPECT_EQ(Rows(*list), l.rows);
        Search(*list, QStringLiteral("查无此物"));
        EXPECT_EQ(Rows(*list), 0);
        list->btnBaseRefresh->click();
        EXPECT_EQ(Rows(*list), l.rows);
        // A refresh with no search before it reads the same list again.
        list->btnBaseRefresh->click();
        EXPECT_EQ(Rows(*list), l.rows);
    }
}

TEST_F(SalesDb, PrintRecordsComeBackOnCancelAfterASearchWithoutHits)
{
    for (const char* name : {"张三", "李四"}) {
        TExpressTrack t;
        t.TemplateID = 77;
        t.ReceiverName = QString::fromUtf8(name);
        t.CopiesCount = 1;
        t.PrintedDateTime = dtv::Now();
        ASSERT_TRUE(t.DB_Insert()) << t.LastErrorText.toStdString();
    }
    db.CommitTrans();
    TFrameExpressTrackListView list;
    list.LoadAndDisplay_ByDateRange(dtv::Now() - 1, dtv::Now() + 1);
    ASSERT_EQ(list.lvMain->topLevelItemCount(), 2);
    list.SetSearchPanelVisible(true);
    list.cboKey->setEditText(QStringLiteral("查无此人"));
    list.btnSearch->click();
    EXPECT_EQ(list.lvMain->topLevelItemCount(), 0);
    list.btnSearchCancel->click();
    EXPECT_EQ(list.lvMain->topLevelItemCount(), 2);
    EXPECT_TRUE(list.pnlSearch->isHidden());
    // 取消 with the list shown loads nothing new and keeps it.
    list.SetSearchPanelVisible(true);
    list.btnSearchCancel->click();
    EXPECT_EQ(list.lvMain->topLevelItemCount(), 2);
}

// A key typed into the search panel drops one "%" at its start and one at
// its end; a "%" or "_" inside it stands for any characters or any one.
TEST_F(SalesDb, ASearchKeyTakesItsInnerPercentAndUnderscoreAsWildcards)
{
    AddGoods(1, QStringLiteral("螺丝M6"), 5);
    AddGoods(2, QStringLiteral("螺丝M8"), 5);
    AddGoods(3, QStringLiteral("垫片M6"), 5);
    AddGoods(4, QStringLiteral("折扣50%装"), 5);
    db.CommitTrans();
    TJxcFrameGoodsGrid list;
    list.LoadRecords_All();
    ASSERT_EQ(Rows(list), 4);
    const struct {
        const char* key;
        int rows;
    } cases[] = {
        {"%螺丝%", 2}, // the outer "%" are no characters to find
        {"%螺丝", 2},
        {"螺丝%", 2},
        {"螺%M6", 1}, // any characters between
        {"_片", 1}, // any one character before
        {"m_", 3},
        {"%", 4}, // as an empty key
        {"%%装%", 1}, // one "%" dropped at each end, the other a wildcard
        {"50%装", 1},
        {"%abc%", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        if (list.pnlSearch->isHidden())
            list.btnBaseSearch->click();
        typedkeys::Retype(list.cboKey, QString::fromUtf8(c.key));
        list.btnSearchOK->click();
        EXPECT_EQ(Rows(list), c.rows);
    }
}
