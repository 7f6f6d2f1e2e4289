// The stock in/out line editor: loading an order's lines with their open
// quantities, the three fill buttons, the checks and their messages, and
// handing the entered quantities to the stock-out transaction.

#include "DocumentsFixture.h"
#include "GridTexts.h"
#include "GridUserInput.h"

#include "data/DataSet.h"
#include "data/widgets/DBGridEh.h"
#include "data/widgets/DBGridEhHelper.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/documents/model/JxcStockInOutLines.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/model/JxcSales.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <utility>

namespace stockinoutlinestest_detail {

// The model publishes this field name as a constant; turned into a QString once, it serves the
// dataset helpers and the grid columns alike, so dataset and grid are always asked for the same
// field.
const QString This = QString::fromLatin1(TJxcStockInOutLines::ThisQtyField);

class InOutDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        AddGoods(1, QStringLiteral("A"), 20);
        AddGoods(2, QStringLiteral("B"), 1);
        AddSales(5, 0, QString());
        AddSalesLine(11, 5, 1, 1, QStringLiteral("A"), 5, 2, 2); // 2 of 5 delivered
        AddSalesLine(12, 5, 2, 2, QStringLiteral("B"), -3, 3, 0); // a line taking goods back
    }
    // Moves the dataset's own cursor to the line and leaves it there. A failed ASSERT returns from
    // this helper alone, not from the test that called it, so the test goes on with the quantity
    // unset.
    void SetThis(TDataSet& D, int ADetailID, double AQty)
    {
        ASSERT_TRUE(D.Locate(QStringLiteral("DetailID"), ADetailID));
        ASSERT_TRUE(D.Edit());
        D.FieldByName(This).SetAsFloat(AQty);
        ASSERT_TRUE(D.Post());
    }
    void TearDown() override
    {
        // The hooks that some tests install are shared by the whole program. Putting a default set
        // back keeps one test's menu wiring out of the next.
        JxcSalesGridHooks() = TJxcSalesGridHooks();
        DocumentsDb::TearDown();
    }
    QList<double> ThisQtys(TDataSet& D)
    {
        QList<double> out;
        auto c = D.Clone();
        for (c->First(); !c->Eof(); c->Next())
            out << c->FieldByName(This).AsFloat();
        return out;
    }
};

} // namespace stockinoutlinestest_detail

using namespace stockinoutlinestest_detail;

// Each fill button has its own rule: open is ordered less delivered (5-2=3 and -3-0=-3), reverse
// is minus the delivered quantity (-2 and 0), and clear is 0 everywhere. The checks then judge
// delivered plus entered against the ordered quantity of each line.
TEST_F(InOutDb, FillButtonsAndChecksWithTheirMessages)
{
    TDataSet d;
    TJxcStockInOutLines lines(TJxcStockInOutDetailEditor_WorkScene::wsSalesOut, d);
    lines.DefineFields();
    ASSERT_TRUE(lines.LoadRecords_ByOrderID(5));
    EXPECT_EQ(d.RecordCount(), 2);
    ASSERT_TRUE(d.Locate(QStringLiteral("DetailID"), 11));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Calc_StockOutQty3")).AsFloat(), 3);

    // Loading fills in no quantity for this time, so the first check made right after it finds
    // nothing to deliver.
    TJxcStockInOutLines::TCheckResult r = lines.Check_ThisQty();
    EXPECT_EQ(r.Check, TJxcStockInOutLines::ckAllZero);
    EXPECT_EQ(r.Text, QStringLiteral("本次出库数量为0，不能出库！"));
    EXPECT_EQ(r.Caption, QStringLiteral("不能出库"));

    lines.SetThisQty_Open();
    EXPECT_EQ(ThisQtys(d), (QList<double> {3, -3}));
    // 3 and -3 add up to 0, yet the check passes: "all zero" means that each line is 0, not that
    // the total is.
    EXPECT_EQ(lines.Check_ThisQty().Check, TJxcStockInOutLines::ckNone);
    EXPECT_EQ(lines.MakeGoodsText_500(), QStringLiteral("A*3，B*-3"));
    lines.SetThisQty_Reverse();
    EXPECT_EQ(ThisQtys(d), (QList<double> {-2, 0}));
    lines.SetThisQty_Clear();
    EXPECT_EQ(ThisQtys(d), (QList<double> {0, 0}));

    SetThis(d, 11, 4); // 2 + 4 > 5
    r = lines.Check_ThisQty();
    EXPECT_EQ(r.Check, TJxcStockInOutLines::ckMore);
    // The result names the offending line by its DetailID, and the message names its goods.
    EXPECT_EQ(r.DetailID, 11);
    EXPECT_EQ(r.Text, QStringLiteral("【A】已经超额出库，不能出库"));
    EXPECT_EQ(r.Caption, QStringLiteral("不能超额出库"));
    SetThis(d, 11, 1);
    SetThis(d, 12, 1); // a negative line going above 0
    r = lines.Check_ThisQty();
    EXPECT_EQ(r.Check, TJxcStockInOutLines::ckLess);
    EXPECT_EQ(r.Text, QStringLiteral("【B】已经负额出库，不能出库"));
    SetThis(d, 12, -4); // beyond -3 downwards
    // "More" follows the sign of the line: -4 lies beyond an ordered -3 and so counts as too much,
    // although it is the smaller number.
    EXPECT_EQ(lines.Check_ThisQty().Check, TJxcStockInOutLines::ckMore);

    // The work scene picks the wording: the same finding speaks of 入库 for a purchase and of 出库 for
    // a sale. A dataset opened without rows counts as all zero, so an empty order is refused as
    // well.
    TDataSet purchase;
    TJxcStockInOutLines in(TJxcStockInOutDetailEditor_WorkScene::wsPurchaseIn, purchase);
    in.DefineFields();
    purchase.Open();
    EXPECT_EQ(in.Check_ThisQty().Text, QStringLiteral("本次入库数量为0，不能入库！")); // no lines at all
}

// Follows the quantities from the editor into the transaction: the fill button writes them to the
// detail dataset, ReadLines and ReadThisQty copy them into the transaction's two lists, and
// SaveData moves stock and delivered quantities by them.
TEST_F(InOutDb, TheEditorsQuantitiesGoToTheStockOut)
{
    TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut frame;
    EXPECT_EQ(frame.btnThisQty_Set->text(), QStringLiteral("全部出库"));
    EXPECT_EQ(frame.btnThisQty_Reverse->text(), QStringLiteral("反出库"));
    ASSERT_TRUE(frame.LoadRecords_ByOrderID(5));
    frame.Init_As_Add();
    // A stand-alone master with one row and one field, enough for UpdateSumValuesToMaster to write
    // the sum of the lines into.
    TDataSet master;
    master.AddField(QStringLiteral("OutGoodsQty"), ftFloat);
    master.Open();
    master.AppendRecordValues({0});
    frame.SetDataSetMaster(&master);
    frame.btnThisQty_Set->click();
    SetThis(*frame.FDataSetDetail, 12, 0);
    EXPECT_FALSE(frame.Check_ThisQty_HasErrors());
    frame.UpdateSumValuesToMaster();
    EXPECT_EQ(master.FieldByName(QStringLiteral("OutGoodsQty")).AsFloat(), 3);

    TJxcSalesStockOutTrans_ForSingle trans;
    trans.FSalesID = 5;
    ASSERT_TRUE(frame.Lines().ReadLines(*trans.FDetailList));
    frame.Lines().ReadThisQty(*trans.FThisQtyList);
    ASSERT_TRUE(trans.SaveData()) << trans.FError.toStdString();
    // 20 less the 3 delivered now. Goods 2 keeps its 1 because its line went in with quantity 0.
    EXPECT_EQ(Stock(1), 17);
    EXPECT_EQ(Stock(2), 1);
    // The delivered quantity grows by this stock-out, 2+3=5, which completes the line.
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 5);

    // "反出库" takes everything back: the goods return, nothing is delivered.
    ASSERT_TRUE(frame.LoadRecords_ByOrderID(5));
    frame.btnThisQty_Reverse->click();
    TJxcSalesStockOutTrans_ForSingle back;
    back.FSalesID = 5;
    ASSERT_TRUE(frame.Lines().ReadLines(*back.FDetailList));
    frame.Lines().ReadThisQty(*back.FThisQtyList);
    ASSERT_TRUE(back.SaveData()) << back.FError.toStdString();
    EXPECT_EQ(Stock(1), 22); // 17 + the 5 delivered (2 of them before this test's stock-out)
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 0);
    TJxcSales order;
    ASSERT_TRUE(order.LoadFromDB_BySalesID(5));
    EXPECT_EQ(order.StockOutState, int(nsNone));
}

// "更多" - "表格宽度复位" puts widened columns back; on the original widths
// it says there is nothing to reset.
TEST_F(InOutDb, TheMoreMenuResetsTheGridWidths)
{
    TJxcFrameSalesPurchaseStockInOutDetailEditor_ForSalesStockOut frame;
    frame.resize(900, 400);
    frame.show();
    ASSERT_TRUE(frame.LoadRecords_ByOrderID(5));
    frame.Init_As_Add();
    TColumnEh* name = frame.frmEditGrid->Grid1->FieldColumn(QStringLiteral("GoodsName"));
    ASSERT_NE(name, nullptr);
    // The width is read after Init_As_Add, so it is the one the reset has to restore.
    const int original = name->Width();
    name->SetWidth(original + 40);

    // The click shows the menu and returns, so its entry can be looked up while it is open. The
    // menu is hidden before the entry is triggered. Each call is one full use of the menu, so
    // calling it twice gives the widened and the unchanged case.
    const auto reset = [&frame] {
        frame.btnMore->click();
        ASSERT_TRUE(frame.PopupMenu_EditGrid_More->isVisible());
        QAction* item
            = frame.PopupMenu_EditGrid_More->findChild<QAction*>(QStringLiteral("mniResetGridWidth"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(), QStringLiteral("表格宽度复位"));
        frame.PopupMenu_EditGrid_More->hide();
        item->trigger();
    };
    // Counts hints from here on, since loading and showing the frame may have left some already.
    const qsizetype hints = ui.Hints.size();
    reset();
    EXPECT_EQ(name->Width(), original);
    EXPECT_EQ(ui.Hints.size(), hints);
    reset();
    ASSERT_EQ(ui.Hints.size(), hints + 1);
    EXPECT_EQ(ui.Hints.last(), QStringLiteral("表格宽度是原始宽度，不需要复位！"));
}

TEST_F(InOutDb, TheStockOutDialogStoresTheOpenQuantitiesOrSaysWhyNot)
{
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales_Detail set Qty=-3, StockOutQty=-3 where DetailID=12")));
    TJxcDlgSalesStockOut dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(5));
    // Init_ForAdd fills in the open quantities by itself; no fill button was clicked.
    EXPECT_EQ(ThisQtys(*dlg.frmDetail->FDataSetDetail), (QList<double> {3, 0}));
    dlg.MemoRemarkForSelf->setPlainText(QStringLiteral("快递"));
    dlg.btnOK->click();
    // OutID tells whether something was stored: above 0 after a save, still 0 after a refusal as
    // in the second dialog below.
    ASSERT_GT(dlg.OutID(), 0);
    EXPECT_EQ(Stock(1), 17);
    TJxcSales order;
    ASSERT_TRUE(order.LoadFromDB_BySalesID(5));
    EXPECT_EQ(order.StockOutState, int(nsAll));

    // Nothing left to deliver: the dialog says so and stores nothing.
    TJxcDlgSalesStockOut again;
    ASSERT_TRUE(again.Init_ForAdd(5));
    again.btnOK->click();
    EXPECT_EQ(again.OutID(), 0);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("本次出库数量为0，不能出库！"));
    // The 1 is the stock-out of the first dialog; the refused one added none.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Out")), 1);

    TJxcDlgSalesStockOut missing;
    // For an order that does not exist, Init_ForAdd returns false, and the dialog is never shown
    // here.
    EXPECT_FALSE(missing.Init_ForAdd(99));
}

// "单笔出库" from the sales list: the dialog heads the order with its
// customer, number and quantities, shows this stock-out's date, quantity
// and time and the internal remark on their pages; a save that fails says
// why under "保存失败" and stays open, the next one stores the remark.
TEST_F(InOutDb, TheSingleStockOutShowsItsOrderAndPagesAndSaysWhyASaveFailed)
{
    AddCustomer(8, QStringLiteral("华强五金"));
    AddSales(6, 8, QStringLiteral("华强五金"));
    AddSalesLine(61, 6, 1, 1, QStringLiteral("A"), 5, 2, 2);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=5, StockOutQty=2, StockOutState=1 "
                                    "where SalesID=6")));
    db.CommitTrans();
    // Connects the list's stock-out menu to the dialog. TearDown takes the hooks away again.
    TJxcDlgSalesStockOut_UI::InstallListHooks();
    TJxcFrameSalesGrid list;
    list.resize(1000, 400);
    list.show();
    ASSERT_TRUE(list.LoadRecords_All());
    ASSERT_EQ(list.CurrentIntegerOf(QStringLiteral("SalesID")), 6);
    list.btnStockOut->click();
    auto* menu = list.findChild<QMenu*>(QStringLiteral("PopupMenuStockOut"));
    ASSERT_NE(menu, nullptr);
    menu->hide();

    // What the dialog showed is copied out as text, so it can be compared after the dialog has
    // closed.
    struct Seen {
        QString Title;
        QStringList Header;
        QStringList Pages;
        QString OutQty;
    };
    Seen seen;
    // Registered before the menu entry is triggered, because the trigger opens the dialog modally
    // and comes back only when this callback has closed it.
    modaldriver::WhenShown<TJxcDlgSalesStockOut>([this, &seen](TJxcDlgSalesStockOut* d) {
        seen.Title = d->windowTitle();
        for (QLabel* l : {d->frmHeader->lblFriendName, d->frmHeader->lblOrderID, d->frmHeader->lblQty1,
                 d->frmHeader->lblQty2, d->frmHeader->lblQty3})
            seen.Header << l->text();
        for (QLineEdit* e : {d->frmHeader->EditFriendName, d->frmHeader->EditSalesID, d->frmHeader->EditQty1,
                 d->frmHeader->EditQty2, d->frmHeader->EditQty3})
            seen.Header << e->text();
        for (int i = 0; i < d->PageControl->count(); ++i)
            seen.Pages << d->PageControl->tabText(i);
        seen.OutQty = d->EditOutGoodsQty->text();
        d->MemoRemarkForSelf->setPlainText(QStringLiteral("快递"));
        // Another workstation delivers one more meanwhile.
        Exec(QStringLiteral("update t_Jxc_Sales_Detail set StockOutQty=3 where DetailID=61"));
        // Commits the other delivery before OK is clicked, so the save meets a delivered quantity
        // of 3 where the dialog had loaded 2.
        db.CommitTrans();
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        ASSERT_FALSE(ui.Messages.isEmpty());
        EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("保存失败"));
        EXPECT_EQ(ui.Messages.last().Text,
            QStringLiteral("操作失败，销售单的出库数量已经发生了变动，请重新操作。"));
        d->reject();
    });
    menu->actions().at(0)->trigger();
    EXPECT_EQ(seen.Title, QStringLiteral("单笔出库 <销售单号：XS-20261201-000006>"));
    EXPECT_EQ(seen.Header,
        QStringList({"客户名称", "销售单号", "销售数量", "已出库", "未出库", "华强五金", "XS-20261201-000006",
            "5", "2", "3"}));
    EXPECT_EQ(seen.Pages, QStringList({"本次出库", "内部备注"}));
    EXPECT_EQ(seen.OutQty, QStringLiteral("3"));
    // The refused save left no stock-out row behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t_Jxc_Stock_Out")), 0);

    // Opened again it proposes what is open now and stores the remark.
    modaldriver::WhenShown<TJxcDlgSalesStockOut>([](TJxcDlgSalesStockOut* d) {
        // Opened afresh, the dialog reads the changed line: 5 ordered less 3 delivered leaves 2.
        EXPECT_EQ(d->EditOutGoodsQty->text(), QStringLiteral("2"));
        d->MemoRemarkForSelf->setPlainText(QStringLiteral("快递"));
        d->btnOK->click();
    });
    menu->actions().at(0)->trigger();
    db.ClearSqlTextAndParams();
    EXPECT_EQ(
        db.DoSelect_ScalarStr(QStringLiteral("select RemarkForSelf from t_Jxc_Stock_Out where SalesID=6")),
        QStringLiteral("快递"));
}

// A stored stock-out under review ("查看/修改" in the stock-out list, or the
// dialog after "打印出库单" stored it) stores only its date and remark: no
// cell of its lines takes typing, and what they show is what was stored.
TEST_F(InOutDb, AStockOutUnderReviewTakesNoTypingInItsLines)
{
    db.CommitTrans();
    TJxcDlgSalesStockOut_UI::InstallListHooks();
    TJxcFrameSalesGrid list;
    list.resize(1000, 400);
    list.show();
    ASSERT_TRUE(list.LoadRecords_All());
    list.btnStockOut->click();
    auto* menu = list.findChild<QMenu*>(QStringLiteral("PopupMenuStockOut"));
    ASSERT_NE(menu, nullptr);
    menu->hide();
    // Every cell of the first line tried: double-click, "9", Enter.
    const auto typeIntoEveryCell = [](TJxcDlgSalesStockOut* ADlg) {
        TDBGridEh* grid = ADlg->frmDetail->frmEditGrid->Grid1;
        QStringList opened;
        for (int s = 0; s < grid->model()->columnCount(); ++s) {
            const TColumnEh* c = grid->ColumnOfSection(s);
            // Hidden sections and sections without a column cannot be clicked by a user and are
            // skipped.
            if (grid->isColumnHidden(s) || !c)
                continue;
            // DoubleClickCell hands back an editor only if the cell opened one, so the list
            // collects the fields that accept typing; it has to stay empty under review.
            if (QWidget* editor = gridinput::DoubleClickCell(grid, 0, c->FieldName())) {
                opened << c->FieldName();
                gridinput::TypeIntoEditor(editor, QStringLiteral("9"), Qt::Key_Return);
            }
        }
        return opened;
    };
    QStringList openedAfterPrint;
    QStringList shownAfterPrint;
    // The quantity is typed successfully first, which shows that the grid does take typing until
    // the stock-out is stored. The same cells are then tried again after printing has stored it.
    modaldriver::WhenShown<TJxcDlgSalesStockOut>([&](TJxcDlgSalesStockOut* d) {
        EXPECT_TRUE(gridinput::TypeIntoCell(d->frmDetail->frmEditGrid->Grid1, 0, This, QStringLiteral("1")));
        // The answer has to be queued before the print button is clicked, since the question comes
        // up inside that click.
        ui.MessageAnswers.enqueue(6); // 立即出库，继续打印吗？
        d->btnPrintReport->click();
        openedAfterPrint = typeIntoEveryCell(d);
        shownAfterPrint = gridtexts::Column(d->frmDetail->frmEditGrid->Grid1, This);
        d->btnOK->click();
    });
    menu->actions().at(0)->trigger();
    EXPECT_EQ(openedAfterPrint, QStringList());
    // The first line holds the typed 1, the second the -3 proposed at opening.
    EXPECT_EQ(shownAfterPrint, QStringList({"1", "-3"}));

    TJxcFrameSalesStockOutGrid outs;
    outs.resize(900, 400);
    outs.show();
    ASSERT_TRUE(outs.LoadRecords_All());
    const gridinput::TShownMenu right = gridinput::RightClickRow(outs.Grid1, 0, outs.PopupMenuRight);
    ASSERT_TRUE(right.Items.contains(QStringLiteral("查看/修改")));
    QStringList opened;
    QStringList shown;
    modaldriver::WhenShown<TJxcDlgSalesStockOut>([&](TJxcDlgSalesStockOut* d) {
        opened = typeIntoEveryCell(d);
        shown = gridtexts::Column(d->frmDetail->frmEditGrid->Grid1, This);
        d->btnOK->click();
    });
    right.Items.value(QStringLiteral("查看/修改"))->trigger();
    EXPECT_EQ(opened, QStringList());
    EXPECT_EQ(shown, QStringList({"1", "-3"}));
    // 2 delivered before plus the typed 1. OK was clicked twice more after the stock-out was
    // stored, and the quantity was not added again.
    EXPECT_EQ(Float(QStringLiteral("select StockOutQty from t_Jxc_Sales_Detail where DetailID=11")), 3);
    // 1 on the first line and -3 on the second.
    EXPECT_EQ(Float(QStringLiteral("select OutGoodsQty from t_Jxc_Stock_Out")), -2);
}

// The fill buttons of "单笔出库": after each one "出库数量" shows the
// column's sum, the quantity the stock-out then stores.
TEST_F(InOutDb, TheStockOutQuantityFollowsEachFillButton)
{
    // Open are 5-2=3 and 4-1=3, together 6; reverse gives -2 and -1, together -3. Clear lies
    // between them, so the figure has to change at each click.
    AddSales(7, 0, QString());
    AddSalesLine(71, 7, 1, 1, QStringLiteral("A"), 5, 2, 2);
    AddSalesLine(72, 7, 2, 2, QStringLiteral("B"), 4, 3, 1);
    TJxcDlgSalesStockOut dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(7));
    dlg.show();
    TColumnEh* column = TDBGridEhHelper::FindColumnByFieldName(dlg.frmDetail->frmEditGrid->Grid1, This);
    ASSERT_NE(column, nullptr);
    // Reads the header's edit and the grid's footer together, as the two have to agree after each
    // button.
    const auto shown = [&] { return std::pair(dlg.EditOutGoodsQty->text(), column->Footer.DisplayText()); };
    using Shown = std::pair<QString, QString>;
    EXPECT_EQ(shown(), Shown("6", "6"));
    dlg.frmDetail->btnThisQty_Clear->click();
    EXPECT_EQ(shown(), Shown("0", "0"));
    dlg.frmDetail->btnThisQty_Set->click();
    EXPECT_EQ(shown(), Shown("6", "6"));
    dlg.frmDetail->btnThisQty_Reverse->click();
    EXPECT_EQ(shown(), Shown("-3", "-3"));

    // A negative total is a valid stock-out that takes goods back: it is stored as -3, without a
    // refusal.
    dlg.btnOK->click();
    ASSERT_GT(dlg.OutID(), 0) << ui.LastMessage().toStdString();
    EXPECT_EQ(Float(QStringLiteral("select OutGoodsQty from t_Jxc_Stock_Out")), -3);
}
