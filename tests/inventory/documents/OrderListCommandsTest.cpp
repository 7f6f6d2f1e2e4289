// The sales and purchase order lists' commands as the user meets them:
// the tool bar's buttons in their order, the right menu, each state
// button's menu naming the current order, the question before running the
// goods track again on an order already done, and the batch run.

#include "GridUserInput.h"
#include "SalesFixture.h"

#include "data/FbQuery.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/model/NumberState.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

namespace orderlistcommandstest_detail {

// The texts of the buttons docked left on the list's tool bar, left to right.
QStringList ToolBar(TBaseFrameDataGrid& AList)
{
    // findChildren returns the buttons in the order they became children, which need not be their
    // order on screen. Only direct, visible, text-only buttons are gathered, so the caller must
    // have shown the list before.
    QList<QToolButton*> buttons;
    for (QToolButton* b : AList.pnlBasicToolBar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->isVisible() && b->toolButtonStyle() == Qt::ToolButtonTextOnly)
            buttons << b;
    // The x positions are meaningful once the tool bar has been laid out, so the list is shown and
    // its events are processed before this runs.
    std::sort(buttons.begin(), buttons.end(), [](QToolButton* A, QToolButton* B) { return A->x() < B->x(); });
    QStringList out;
    for (QToolButton* b : buttons)
        out << b->text();
    return out;
}

QStringList MenuTexts(const QMenu* AMenu)
{
    QStringList out;
    for (const QAction* a : AMenu->actions())
        if (!a->isSeparator() && a->isVisible())
            out << a->text();
    return out;
}

} // namespace orderlistcommandstest_detail

using namespace orderlistcommandstest_detail;

// The grids' hooks are global functions' state shared by all tests in the program. The fixture
// sets them back to empty ones after each test, so that no test inherits another's handlers.
class OrderListCommandsDb : public SalesDb {
protected:
    // The test's hook lambdas hold references to its local counters, which are gone by now. Both
    // hook sets are emptied before the base class tears down, so nothing there can call into them.
    void TearDown() override
    {
        JxcSalesGridHooks() = TJxcSalesGridHooks();
        JxcPurchaseGridHooks() = TJxcPurchaseGridHooks();
        SalesDb::TearDown();
    }
};

// Both lists run through one loop: the tool bar, the right menu, the goods button's menu, then the
// question answered no and yes, and last the batch command.
TEST_F(OrderListCommandsDb, EachListShowsItsTracksAndAsksBeforeAgainOnADoneOrder)
{
    const int customer = AddFriend(fkJxcCustomer, "华强五金");
    // nsAll marks the order as finished on the goods track, and that is what makes the question
    // appear later.
    AddOrder(1, customer, "螺丝*2", nsAll);
    ASSERT_TRUE(Exec("insert into t_Jxc_Purchase (PurchaseID, FriendID, StockInState, CreationDateTime) "
                     "values (1, 0, 2, '2026-12-01')"));
    QList<int> singles;
    int batches = 0;
    // The comma operator records the order's ID first and then returns 0, so the handler fits in
    // one expression. The batch handler counts its calls in the same way and returns false.
    JxcSalesGridHooks().StockOutSingle = [&](QWidget*, int AID) { return singles << AID, 0; };
    JxcSalesGridHooks().StockOutBatch = [&](QWidget*, int) { return ++batches, false; };
    JxcPurchaseGridHooks().StockInSingle = [&](QWidget*, int AID) { return singles << AID, 0; };
    JxcPurchaseGridHooks().StockInBatch = [&](QWidget*, int) { return ++batches, false; };

    struct Case {
        std::unique_ptr<TJxcFrameOrderGrid> List;
        QStringList ToolBar;
        QStringList RightMenu; // as a right click on the row shows it
        const char* GoodsButton;
        const char* GoodsMenu;
        QStringList GoodsItems;
        const char* Question;
    };
    // The expected order numbers are built from a prefix, the date and the ID padded to six
    // digits: purchase 1 of 2026-12-01 reads CG-20261201-000001.
    Case cases[] = {
        {std::make_unique<TJxcFrameSalesGrid>(),
            {"添加销售", "重复销售", "修改", "删除", "出库", "收款", "开票", "打印销售单", "打印快递单",
                "查找", "工具箱", "刷新"},
            {"添加销售单", "复制销售单", "修改", "删除", "-", "查看收款记录 <销售单号：XS-20261201-000001>",
                "查看出库记录 <销售单号：XS-20261201-000001>", "查看开票记录 <销售单号：XS-20261201-000001>",
                "-", "单笔收款", "单笔出库", "单笔开票", "-", "查看关联数据 <销售单号：XS-20261201-000001>",
                "查看关联数据 <客户名称：无>", "-", "刷新"},
            "btnStockOut", "PopupMenuStockOut", {"单笔出库 <销售单号：XS-20261201-000001>", "批量出库"},
            "该销售单<XS-20261201-000001>已经全部出库，要继续吗?"},
        {std::make_unique<TJxcFramePurchaseGrid>(),
            {"添加采购", "重复采购", "修改", "删除", "付款", "入库", "发票", "打印采购单", "打印快递单",
                "查找", "工具箱", "刷新"},
            {"添加采购单", "复制采购单", "修改", "删除", "-", "查看付款记录 <采购单号：CG-20261201-000001>",
                "查看入库记录 <采购单号：CG-20261201-000001>", "查看收票记录 <采购单号：CG-20261201-000001>",
                "-", "单笔付款", "单笔入库", "单笔收票", "-", "查看关联数据 <采购单号：CG-20261201-000001>",
                "查看关联数据 <供应商：无>", "-", "刷新"},
            "btnStockIn", "PopupMenuStockIn", {"单笔入库 <采购单号：CG-20261201-000001>", "批量入库"},
            "该采购单<CG-20261201-000001>已经全部入库，要继续吗?"},
    };
    for (Case& c : cases) {
        TJxcFrameOrderGrid& list = *c.List;
        SCOPED_TRACE(list.objectName().toStdString());
        // The hooks of both lists write to the same two variables, so they are cleared before each
        // list.
        singles.clear();
        batches = 0;
        list.show();
        QApplication::processEvents();
        EXPECT_EQ(ToolBar(list).join(u'|').toStdString(), c.ToolBar.join(u'|').toStdString());
        ASSERT_TRUE(list.LoadRecords_All());
        // The order commands, the order's own records, the tracks' single
        // commands, everything related, "刷新".
        const gridinput::TShownMenu right = gridinput::RightClickRow(
            list.Grid1, 0, list.findChild<QMenu*>(QStringLiteral("PopupMenuRight")));
        EXPECT_EQ(right.Lines.join(u'|').toStdString(), c.RightMenu.join(u'|').toStdString());
        auto* button = list.findChild<QToolButton*>(QString::fromLatin1(c.GoodsButton));
        auto* menu = list.findChild<QMenu*>(QString::fromLatin1(c.GoodsMenu));
        ASSERT_TRUE(button && menu);
        button->click();
        QApplication::processEvents();
        // The menu is read after its button was clicked, because its first line must name the
        // order that is current at that moment.
        EXPECT_EQ(MenuTexts(menu).join(u'|').toStdString(), c.GoodsItems.join(u'|').toStdString());
        menu->hide();

        // The order is done on the goods track: asked, "否" runs nothing.
        ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
        // The action is triggered directly with the menu hidden. The answer has to be queued
        // before, as the question is asked during this call.
        menu->actions().at(0)->trigger();
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_EQ(ui.Messages.last().Text, QString::fromUtf8(c.Question));
        EXPECT_TRUE(singles.isEmpty());
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        menu->actions().at(0)->trigger();
        // Exactly one entry shows that the earlier "否" left no call behind and that "是" ran the
        // command once, for order 1.
        EXPECT_EQ(singles, QList<int>({1}));
        // The batch command belongs to no single order, so no answer is queued for it.
        menu->actions().at(1)->trigger();
        EXPECT_EQ(batches, 1);
    }
}
