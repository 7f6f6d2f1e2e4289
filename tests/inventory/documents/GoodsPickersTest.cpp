// The goods picker of the line editor (its history tabs and what a
// double-click hands over), the single picker and the goods memo.

#include "DocumentsFixture.h"

#include "data/DataSet.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

// Goods 1 and 2 sell at 2 and 3, while the customer's one past line sold goods 2 at 2.75. A price
// of 2.75 in the handed-over record can therefore only come from the history line, not from the
// goods.
TEST_F(DocumentsDb, ThePickerShowsTheCustomersHistoryAndHandsOverItsPrice)
{
    AddGoods(1, QStringLiteral("螺丝"), 10, 2);
    AddGoods(2, QStringLiteral("螺母"), 10, 3);
    AddCustomer(8, QStringLiteral("张三商行"));
    AddSales(1, 8, QStringLiteral("张三商行"));
    AddSalesLine(11, 1, 1, 2, QStringLiteral("螺母"), 4, 2.75);

    TJxcDlgSelectGoods dlg;
    dlg.Init_ForHistoryPrice_Sales();
    EXPECT_FALSE(dlg.PageControl1->isTabVisible(dlg.PageControl1->indexOf(dlg.SheetPurchase1)));
    QList<TJxcSelectGoodsRecord> picked;
    // The callback gets a pointer to a record, so the record itself is copied into the list and
    // the later checks do not depend on how long the dialog keeps it.
    dlg.FCallBack_AddGoods = [&picked](const TJxcSelectGoodsRecord* R) { picked << *R; };

    dlg.SetFriendID(8);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择商品 - 张三商行"));
    ASSERT_TRUE(dlg.SalesHistory()->Active());
    EXPECT_EQ(dlg.SalesHistory()->RecordCount(), 1);
    dlg.PageControl1->setCurrentWidget(dlg.SheetSales1);
    const TJxcSelectGoodsRecord r = dlg.GetSelectedGoodsRecord();
    EXPECT_EQ(r.Kind, gkSalesDetail);
    EXPECT_EQ(r.GoodsID, 2);
    EXPECT_EQ(r.DetailID, 11);
    EXPECT_EQ(r.Price, 2.75);
    // The tab is the sales-line list: the line's date and price, picked by a double click.
    EXPECT_TRUE(dlg.frmSalesDetailGrid->CurrentTextOf(QStringLiteral("Calc_CreationDateTime"))
                    .startsWith(QStringLiteral("2026-12-01")));
    EXPECT_EQ(dlg.frmSalesDetailGrid->CurrentPrice(), 2.75);
    // The target is stored as a plain object pointer, hence the cast, and the check after it stops
    // the test before a null action is triggered.
    auto* doubleClick = qobject_cast<QAction*>(dlg.frmSalesDetailGrid->FDoubleClickTarget.data());
    ASSERT_NE(doubleClick, nullptr);
    doubleClick->trigger();
    // The action and this direct call each hand over the current line, which makes two equal
    // records.
    dlg.DoubleClicked();
    ASSERT_EQ(picked.size(), 2); // repeats are the editor's business
    EXPECT_EQ(picked.at(0).Price, 2.75);
    EXPECT_EQ(picked.at(1).Price, 2.75);

    // The goods tab hands over the goods alone.
    dlg.PageControl1->setCurrentWidget(dlg.SheetGoods);
    // The goods list is loaded by hand here, so that there is a current row to pick.
    ASSERT_TRUE(dlg.frmGoodsGrid->LoadRecords_All());
    EXPECT_EQ(dlg.GetSelectedGoodsRecord().Kind, gkGoods);
    EXPECT_GT(dlg.GetCurrentGoodsID(), 0);
    // The price stays 0 although both goods have a sales price, so whoever takes the record has to
    // find the price itself.
    EXPECT_EQ(dlg.GetSelectedGoodsRecord().Price, 0);

    // Friend 0 stands for no customer: the title loses the name and the history empties.
    dlg.SetFriendID(0);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择商品"));
    EXPECT_EQ(dlg.SalesHistory()->RecordCount(), 0);
    dlg.PageControl1->setCurrentWidget(dlg.SheetSales1);
    dlg.DoubleClicked(); // nothing on an empty list
    EXPECT_EQ(picked.size(), 2);
}

TEST_F(DocumentsDb, TheGoodsMemoDescribesACachedGoods)
{
    AddGoods(1, QStringLiteral("螺丝"), 12, 2.5, QStringLiteral("6901"), 10, 0, 1.2);
    const QStringList lines = TJxcFrameGoodsMemo::MakeMemoText(1).split(QLatin1Char('\n'));
    // The size check comes first and is fatal, because the fixed positions read below would run
    // past a shorter list.
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines.at(0), QStringLiteral("商品名称：螺丝"));
    EXPECT_EQ(lines.at(1), QStringLiteral("规格："));
    EXPECT_EQ(lines.at(5), QStringLiteral("颜色："));
    EXPECT_EQ(lines.at(7), QStringLiteral("条码：6901"));
    EXPECT_TRUE(lines.contains(QStringLiteral("销售价：2.50")));
    EXPECT_TRUE(lines.contains(QStringLiteral("成本价：1.20")));
    EXPECT_TRUE(lines.contains(QStringLiteral("当前库存：12")));
    EXPECT_TRUE(lines.contains(QStringLiteral("备注信息：")));
    // No goods has the key 99, and an unknown key gives an empty text rather than a row of bare
    // captions.
    EXPECT_TRUE(TJxcFrameGoodsMemo::MakeMemoText(99).isEmpty());

    TJxcFrameGoodsMemo memo;
    memo.Display_ByGoodsID(1);
    EXPECT_EQ(memo.FGoodsID, 1);
    EXPECT_TRUE(memo.Memo1->toPlainText().startsWith(QStringLiteral("商品名称：螺丝\n规格：\n")));
}
