// The sales state dialogs as the user sees them: the single collection's
// proposal and refusal, the batch dialog's customer filter, count and total,
// and a confirmed batch run with its end message.

#include "DocumentsFixture.h"
#include "GridUserInput.h"

#include "data/FbQuery.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcCachingOrder.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameSalesRecordGrids.h"
#include "inventory/documents/screens/JxcOrderStateBatchToolbar.h"
#include "inventory/model/NumberState.h"
#include "support/PaintedTexts.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace salesstatescreenstest_detail {

// Puts the dialogs and record lists through what a user does, then checks both what the widgets
// show and what the tables hold. Before each test SetUp adds three orders of two customers: 1 and
// 3 (100 and 300) belong to customer 3, order 2 (200) to customer 4. A typical test calls an Init
// or Load method first, edits through the public widgets, clicks btnOK and reads the result back
// with Text, Collected, Float or Scalar. Messages are read from the shared ui object, and answers
// a dialog will ask for are queued on it before the click.
class StateScreensDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        // The base set-up runs first, because the customers and orders below are inserted through
        // what it prepares.
        DocumentsDb::SetUp();
        // The order numbers come from a cache shared by the whole process. Without this reset a
        // creation date cached for order 1 by an earlier test could turn up in the numbers
        // expected here.
        TJxcCachingSalesID::Reset();
        AddCustomer(3, QStringLiteral("张三商行"));
        AddCustomer(4, QStringLiteral("李四五金"));
        AddSales(1, 3, QStringLiteral("张三商行"), 100);
        AddSales(2, 4, QStringLiteral("李四五金"), 200);
        AddSales(3, 3, QStringLiteral("张三商行"), 300);
    }
    // Returns the first value of a select as text, so a stored decimal or date can be compared
    // digit by digit when the select casts it to varchar.
    QString Text(const QString& ASql)
    {
        // The db object is shared by the whole test, so text and parameters left by an earlier
        // statement are cleared before the new select.
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarStr(ASql);
    }
    // Reads the running total on the order's header, not the sum of its collection records, so a
    // test that uses it also proves that saving a collection updated the order.
    double Collected(int ASalesID)
    {
        return Float(QStringLiteral("select CollectedMoney from t_Jxc_Sales where SalesID=%1").arg(ASalesID));
    }
};

} // namespace salesstatescreenstest_detail

using namespace salesstatescreenstest_detail;

TEST_F(StateScreensDb, ASingleCollectionProposesTheOpenMoneyAndRefusesZero)
{
    TJxcDlgSalesMoney_Single dlg(nullptr, TJxcSalesMoneyTrack::Collection);
    // Init_ForAdd must succeed before a widget is read: it fills the title, the header frame and
    // the proposed amount from the order. Nothing is collected on order 3 yet, so the proposal is
    // the full 300.00.
    ASSERT_TRUE(dlg.Init_ForAdd(3));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("单笔收款 <销售单号：XS-20261201-000003>"));
    EXPECT_EQ(dlg.EditThisMoney->text(), QStringLiteral("300.00"));
    EXPECT_EQ(dlg.frmHeader->EditQty3->text(), QStringLiteral("300.00"));
    EXPECT_EQ(dlg.frmHeader->lblQty3->text(), QStringLiteral("未收款"));
    // Zero is refused when OK is clicked, not while typing. The dialog stays usable afterwards, as
    // the next attempt on the same object shows, and the refused click must leave the order's
    // total at 0.
    dlg.EditThisMoney->setText(QStringLiteral("0"));
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("收款金额不能为0元"));
    EXPECT_EQ(Collected(3), 0);
    // A part payment: 120.5 of 300 is stored as typed and leaves 179.50 open. The number has an
    // exact binary form, so the plain equality below can't fail through rounding.
    dlg.EditThisMoney->setText(QStringLiteral("120.5"));
    dlg.cboAccountName->setCurrentText(QStringLiteral("微信"));
    dlg.btnOK->click();
    // A positive NewRecordID is the sign that a record was stored. The review below opens that
    // record by this ID.
    EXPECT_GT(dlg.NewRecordID(), 0);
    EXPECT_EQ(Collected(3), 120.5);

    TJxcDlgSalesMoney_Single review(nullptr, TJxcSalesMoneyTrack::Collection);
    ASSERT_TRUE(review.Init_ForModify(dlg.NewRecordID()));
    EXPECT_TRUE(review.EditThisMoney->isReadOnly());
    EXPECT_EQ(review.cboAccountName->currentText(), QStringLiteral("微信"));
    // isHidden is asked instead of isVisible because the dialog was not shown: isVisible would be
    // false for a child of an unshown window even if nothing had hidden it.
    EXPECT_TRUE(review.frmHeader->EditQty3->isHidden());
    TJxcDlgSalesMoney_Single missing(nullptr, TJxcSalesMoneyTrack::Invoice);
    // No order 99 exists. Init_ForAdd reports that by returning false, so a caller has to check it
    // before opening the dialog.
    EXPECT_FALSE(missing.Init_ForAdd(99));
}

// A collection under review changes only its remark, and opens with the
// caret there: what the user types first becomes the remark.
TEST_F(StateScreensDb, ACollectionUnderReviewTakesTheFirstTypingAsItsRemark)
{
    TJxcDlgSalesMoney_Single dlg(nullptr, TJxcSalesMoneyTrack::Collection);
    ASSERT_TRUE(dlg.Init_ForAdd(3));
    // OK on the untouched proposal stores a collection with the account the combo box starts with,
    // which the last check compares against.
    dlg.btnOK->click();
    ASSERT_GT(dlg.NewRecordID(), 0);

    TJxcDlgSalesMoney_Single review(nullptr, TJxcSalesMoneyTrack::Collection);
    ASSERT_TRUE(review.Init_ForModify(dlg.NewRecordID()));
    review.setModal(true);
    // Keyboard focus needs a visible, active window. The pending show and activation events are
    // processed before the typing, otherwise the keys could arrive before the dialog has given its
    // first widget the focus.
    review.show();
    QApplication::setActiveWindow(&review);
    QApplication::processEvents();
    // The text goes to whatever holds the caret and no widget is named. Were the focus on another
    // field, the remark read back below would not be the typed text.
    typedkeys::AtCaret(QStringLiteral("复核无误"));
    review.btnOK->click();
    EXPECT_EQ(Text(QStringLiteral("select Remark from t_Jxc_Account_Change where ChangeID=%1")
                       .arg(dlg.NewRecordID())),
        QStringLiteral("复核无误"));
    // The account must survive a save that was meant for the remark, so the stored name is
    // compared with the one the first dialog had selected.
    EXPECT_EQ(Text(QStringLiteral("select AccountName from t_Jxc_Account_Change where ChangeID=%1")
                       .arg(dlg.NewRecordID())),
        dlg.cboAccountName->currentText());
}

TEST_F(StateScreensDb, ABatchCollectionOfOneCustomerCollectsOnlyTheOrdersShown)
{
    TJxcDlgSalesState_Batch dlg(nullptr, TJxcSalesBatchKind::Collection);
    // Set on the batch dialogs that go on to click OK with orders ticked; the ones in these tests
    // that are only inspected leave it alone.
    dlg.FPauseOverride = 0;
    ASSERT_TRUE(dlg.Init());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("销售单 - 批量收款"));
    // Init lists the open orders but ticks none of them, so the count starts at 0 and the first
    // click on OK below has nothing to run.
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共0笔)"));
    // The tick column first, then the track's columns.
    const QList<TColumnEh*> shown = dlg.frmGrid->Grid1->ShownColumns();
    // ASSERT, not EXPECT: the lines below index into the list up to 8, and going on with a shorter
    // list would read past its end.
    ASSERT_EQ(shown.size(), 11);
    EXPECT_EQ(shown[0]->FieldName(), QStringLiteral("Calc_Checked"));
    // The tick column must have a width as well as a place in the list, since a column of width 0
    // couldn't be clicked.
    EXPECT_GT(shown[0]->Width(), 0);
    EXPECT_EQ(shown[8]->FieldName(), QStringLiteral("Calc_CollectionMoney3"));

    dlg.btnOK->click(); // nothing ticked
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("没有打勾！请在要批处理的单据前打勾！"));

    // Filtering by a customer also ticks the rows it leaves: no row was ticked before, and now
    // orders 1 and 3 are, 100 + 300 = 400.00. Order 2 drops out of the count, the sum and the run.
    dlg.FilterByFriendID(3);
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共2笔)"));
    EXPECT_EQ(dlg.EditSum->text(), QStringLiteral("400.00"));
    EXPECT_EQ(dlg.CheckedShownSalesIDs(), QList<int>({1, 3}));
    // Reads the tick of the query's current record, to show that the mark is drawn from the data
    // and not just counted in the label.
    EXPECT_EQ(dlg.frmGrid->QuerySales()->FieldByName(QStringLiteral("Calc_Checked")).DisplayText(),
        QStringLiteral("√"));
    dlg.cboAccountName->setCurrentText(QStringLiteral("现金"));
    dlg.btnOK->click();
    // Three messages by now: the refusal with nothing ticked, the question and the end message.
    // The question is therefore the last but one. No answer was queued for it, so the fixture's
    // default answer lets the run go on.
    ASSERT_GE(ui.Messages.size(), 3);
    EXPECT_EQ(ui.Messages[ui.Messages.size() - 2].Text, QStringLiteral("真的要对2个销售单批量收款吗？"));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("批处理结束，一共收款400.00元！"));
    EXPECT_EQ(dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(Collected(1), 100);
    // Order 2 was open too but filtered out, so it must still be at 0 after the run.
    EXPECT_EQ(Collected(2), 0);
    EXPECT_EQ(Collected(3), 300);

    // A search ticks the rows it shows; cancelling it shows all again.
    TJxcDlgSalesState_Batch invoice(nullptr, TJxcSalesBatchKind::Invoice);
    // Orders 1 and 3 are fully collected by now, but nothing is invoiced, so the invoice dialog
    // still has orders to list. Collecting and invoicing keep separate totals.
    ASSERT_TRUE(invoice.Init());
    invoice.Search(QStringLiteral("李四"));
    EXPECT_EQ(invoice.CheckedShownSalesIDs(), QList<int>({2}));
    EXPECT_EQ(invoice.EditSum->text(), QStringLiteral("200.00"));

    // With all orders at state 2 the stock-out dialog has nothing to offer. Init then gives the
    // message itself and returns false, so the caller must not show the dialog.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set StockOutState=2 where SalesID>0")));
    TJxcDlgSalesState_Batch none(nullptr, TJxcSalesBatchKind::StockOut);
    EXPECT_FALSE(none.Init());
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("当前所有销售单均已出库！请新建销售单之后再执行本操作！"));
}

TEST_F(StateScreensDb, TicksClickedOrSpacedStayOnTheirOrdersAndAreWhatTheBatchRuns)
{
    TJxcDlgSalesState_Batch dlg(nullptr, TJxcSalesBatchKind::Collection);
    dlg.FPauseOverride = 0;
    ASSERT_TRUE(dlg.Init());
    // Shown and given its events before the first click, because mouse and key input needs a grid
    // that has been laid out.
    dlg.show();
    QApplication::processEvents();
    TDBGridEh* grid = dlg.frmGrid->Grid1;
    ASSERT_EQ(grid->model()->rowCount(), 3);
    // One text per row from the top, empty for a row without a tick. The later checks compare the
    // whole list, so a tick that lands on a wrong row is noticed.
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"", "", ""}));

    gridinput::ClickCell(grid, 0, QStringLiteral("Calc_Checked"));
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "", ""}));
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共1笔)"));
    // Moving on keeps the tick; space ticks the row the cursor is on.
    gridinput::ClickCell(grid, 1, QStringLiteral("FriendName"));
    // The click before this hit the customer column, so it moved the cursor to row 1 without
    // ticking. Down takes the cursor to row 2, and Space then ticks that row while row 0 keeps its
    // tick.
    gridinput::PressKey(grid, Qt::Key_Down);
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "", ""}));
    gridinput::PressKey(grid, Qt::Key_Space);
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "", "√"}));
    // A second click takes the first tick off again.
    gridinput::ClickCell(grid, 0, QStringLiteral("Calc_Checked"));
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"", "", "√"}));
    // The order's ID is read from the dialog instead of being assumed from the row, so the checks
    // after the refresh and after the run don't depend on how the grid sorts.
    const QList<int> ticked = dlg.CheckedShownSalesIDs();
    ASSERT_EQ(ticked.size(), 1);
    // A refresh after a change elsewhere keeps the tick on its order.
    dlg.frmGrid->RefreshAllRecords_Silent();
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"", "", "√"}));
    EXPECT_EQ(dlg.CheckedShownSalesIDs(), ticked);

    dlg.cboAccountName->setCurrentText(QStringLiteral("现金"));
    dlg.btnOK->click();
    ASSERT_GE(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[ui.Messages.size() - 2].Text, QStringLiteral("真的要对1个销售单批量收款吗？"));
    // For each of the three orders money must have come in exactly when it is the ticked one. That
    // covers both a missed order and one collected without a tick.
    for (int id : {1, 2, 3})
        EXPECT_EQ(Collected(id) > 0, id == ticked.first()) << id;
}

TEST_F(StateScreensDb, RecordListsShowStoredCountsAndNumbersAndLoadByTheirOwnDates)
{
    AddGoods(1, QStringLiteral("A"), 10);
    AddSalesLine(11, 1, 1, 1, QStringLiteral("A"), 2);
    TJxcSalesBatchArgs args;
    args.Kind = TJxcSalesBatchKind::StockOut;
    args.SalesIDs = {1};
    // The run is started directly, without a dialog, just to have a real stock-out record to list.
    // A failure stops the test here, since everything below reads that record.
    ASSERT_TRUE(TJxcSalesBatchRun::Run(args).Ok);
    // The stored business date counts as none, while the creation date is set to 3 December. The
    // two can't be confused, so a number with 20261203 in it must have come from the creation
    // date.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Stock_Out set BusinessDateTime='1899-12-31', "
                                    "CreationDateTime='2026-12-03 08:00:00' where OutID>0")));

    TJxcFrameSalesStockOutGrid outs;
    ASSERT_TRUE(outs.LoadRecords_BySalesID(1));
    TDataSet& o = *outs.Query();
    ASSERT_EQ(o.RecordCount(), 1);
    // Taken out now, because the load for order 2 below empties the list while the review further
    // down still needs this record.
    const int outID = o.FieldByName(QStringLiteral("OutID")).AsInteger();
    EXPECT_EQ(o.FieldByName(QStringLiteral("Calc_OutTimes")).AsInteger(), 1); // the first, as stored
    // No business date: numbered by the creation date.
    EXPECT_EQ(o.FieldByName(QStringLiteral("Calc_StockOutIDString")).AsString(),
        QStringLiteral("CK-20261203-%1")
            .arg(o.FieldByName(QStringLiteral("OutID")).AsInteger(), 6, 10, QChar(u'0')));
    // The order's number keeps the order's own date, 1 December, next to the stock-out's 3
    // December: each kind of number is built from its own record.
    EXPECT_EQ(
        o.FieldByName(QStringLiteral("Calc_SalesIDString")).AsString(), QStringLiteral("XS-20261201-000001"));
    EXPECT_EQ(o.FieldByName(QStringLiteral("Calc_FriendName")).AsString(), QStringLiteral("张三商行"));
    // Order 2 has no stock-out. Finding no rows is still a successful load, so a false result from
    // a load is not a way to test for an empty list.
    ASSERT_TRUE(outs.LoadRecords_BySalesID(2));
    EXPECT_EQ(outs.Query()->RecordCount(), 0);

    // A stock-out under review shows what it moved and saves only its remark.
    TJxcSalesStockOutReview::TStored stored;
    ASSERT_TRUE(TJxcSalesStockOutReview::Load(outID, stored));
    // The moved quantities are keyed by the sales line's ID, here 11, not by goods or by row.
    EXPECT_EQ(stored.MovedQty.value(11), 2);
    ASSERT_TRUE(TJxcSalesStockOutReview::Save(outID, 0, QStringLiteral("司机带走")));
    // 10 - 2 = 8, the balance after the delivery. Saving the remark must not move the goods again,
    // which would give 6, nor put them back.
    EXPECT_EQ(Float(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=1")), 8);
    ASSERT_TRUE(TJxcSalesStockOutReview::Load(outID, stored));
    EXPECT_EQ(stored.RemarkForSelf, QStringLiteral("司机带走"));

    // Invoices load by the invoice's creation date, not the order's.
    TJxcSalesMoneyInput in;
    in.Money = 50;
    // Order 2 gets a part invoice of 50 out of 200. SaveNew returns the new record's ID, which the
    // list and the number are checked against below.
    const int inv = TJxcSalesMoneyRecords::SaveNew(TJxcSalesMoneyTrack::Invoice, 2, in);
    ASSERT_GT(inv, 0);
    // The invoice moves to 5 December while its order stays on 1 December, so a load by date can
    // match one of the two dates but not both.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales_Invoice set CreationDateTime='2026-12-05 10:00:00' "
                                    "where InvoiceID>0")));
    TJxcFrameSalesInvoiceGrid invoices;
    const TDateTime day = dtv::EncodeDate(2026, 12, 5);
    // A TDateTime counts in days, so day + 1 is the next midnight and the range covers 5 December.
    ASSERT_TRUE(invoices.LoadRecords_ByCreationDateTime(day, day + 1));
    ASSERT_EQ(invoices.Query()->RecordCount(), 1);
    EXPECT_EQ(invoices.GetCurrentInvoiceID(), inv);
    TDataSet& v = *invoices.Query();
    EXPECT_EQ(
        v.FieldByName(QStringLiteral("Calc_SalesIDString")).AsString(), QStringLiteral("XS-20261201-000002"));
    // The ID is padded with zeros to six digits, so invoice 7 would read KP-20261205-000007.
    EXPECT_EQ(v.FieldByName(QStringLiteral("Calc_InvoiceIDString")).AsString(),
        QStringLiteral("KP-20261205-%1").arg(inv, 6, 10, QChar(u'0')));
    ASSERT_TRUE(invoices.LoadRecords_ByCreationDateTime(day - 4, day - 3)); // the order's day
    EXPECT_EQ(invoices.Query()->RecordCount(), 0);
    ASSERT_TRUE(invoices.LoadRecords_ByFriendID(4));
    EXPECT_EQ(invoices.Query()->RecordCount(), 1);
}

TEST_F(StateScreensDb, StockOutLinesListTheirStockOutsDateAndEditOnlyTheRemark)
{
    AddGoods(1, QStringLiteral("A"), 10);
    AddSalesLine(11, 1, 1, 1, QStringLiteral("A"), 2);
    // Two orders take the same goods, 2 and 3 pieces, so a load by goods must find both lines
    // while a load by customer or by line finds one.
    AddSalesLine(21, 2, 1, 1, QStringLiteral("A"), 3);
    TJxcSalesBatchArgs args;
    args.Kind = TJxcSalesBatchKind::StockOut;
    args.SalesIDs = {1, 2};
    ASSERT_TRUE(TJxcSalesBatchRun::Run(args).Ok);
    // Just the stock-out of order 2 gets this business date. The detail list has to fetch the date
    // from the stock-out its line belongs to.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Stock_Out set BusinessDateTime='2026-12-06 09:30:00' "
                                    "where SalesID=2")));

    TJxcFrameSalesStockOutDetailGrid lines;
    ASSERT_TRUE(lines.LoadRecords_ByFriendID(4));
    TDataSet& d = *lines.Query();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("OutQty")).AsFloat(), 3);
    EXPECT_EQ(d.FieldByName(QStringLiteral("Calc_FriendName")).AsString(), QStringLiteral("李四五金"));
    // Shown to the minute: the stored 09:30:00 appears without its seconds.
    EXPECT_EQ(d.FieldByName(QStringLiteral("Calc_BusinessDateTime")).AsString(),
        QStringLiteral("2026-12-06 09:30"));
    // Kept before the next two loads replace the rows. It identifies order 2's movement for the
    // dialog.
    const int changeID = d.FieldByName(QStringLiteral("ChangeID")).AsInteger();
    ASSERT_TRUE(lines.LoadRecords_ByGoodsID(1));
    EXPECT_EQ(lines.Query()->RecordCount(), 2);
    ASSERT_TRUE(lines.LoadRecords_BySalesDetailID(11));
    EXPECT_EQ(lines.Query()->RecordCount(), 1);

    TJxcDlgSalesStockOutDetail dlg;
    ASSERT_TRUE(dlg.Init_ByChangeID(changeID));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("销售出库 - 销售单：XS-20261201-000002，商品名称：A"));
    EXPECT_EQ(dlg.EditOutQty->text(), QStringLiteral("3"));
    EXPECT_TRUE(dlg.EditOutQty->isReadOnly());
    dlg.EditRemark->setText(QStringLiteral("少一箱"));
    dlg.btnOK->click();
    EXPECT_EQ(Text(QStringLiteral("select Remark from t_Jxc_Stock_Change where ChangeID=%1").arg(changeID)),
        QStringLiteral("少一箱"));
    // 10 - 2 - 3 = 5. The dialog saved a remark on an existing movement, so the balance must still
    // be what the batch run left.
    EXPECT_EQ(Stock(1), 5);
    TJxcDlgSalesStockOutDetail none;
    // An unknown movement makes Init_ByChangeID return false instead of presenting an empty
    // dialog.
    EXPECT_FALSE(none.Init_ByChangeID(999));
}

TEST_F(StateScreensDb, SalesLinesLoadByTheirOrdersAndSearchOnlyAfterALoadByCustomer)
{
    AddSalesLine(11, 1, 1, 0, QStringLiteral("螺丝"), 5, 2, 2);
    AddSalesLine(12, 1, 2, 0, QStringLiteral("垫片"), 3, 1);
    AddSalesLine(21, 2, 1, 0, QStringLiteral("螺丝"), 4, 2);
    TJxcFrameSalesDetailGrid list;
    ASSERT_TRUE(list.LoadRecords_ByFriendID_ByKey(3, QStringLiteral("   "))); // blanks: by customer
    // One reference is used over all the loads and searches that follow, so a reload has to refill
    // this dataset and not put another in its place.
    TDataSet& d = *list.Query();
    ASSERT_EQ(d.RecordCount(), 2);
    d.First();
    EXPECT_EQ(
        d.FieldByName(QStringLiteral("Calc_SalesIDString")).AsString(), QStringLiteral("XS-20261201-000001"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("Calc_StockOutBalance")).AsFloat(), 3);
    EXPECT_EQ(d.FieldByName(QStringLiteral("Calc_StockOutStateString")).AsString(),
        TNumberStateUtils::GetStockOutStateString(2, 5));
    // Search narrows the rows already loaded for the customer: one of the two lines has this text
    // in its goods name. An empty text takes the filter off and both lines are back.
    EXPECT_TRUE(list.Search(QStringLiteral("垫")));
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_TRUE(list.Search(QString()));
    EXPECT_EQ(d.RecordCount(), 2);

    // Here the key goes into the load itself, so just the matching line of customer 3 is fetched.
    ASSERT_TRUE(list.LoadRecords_ByFriendID_ByKey(3, QStringLiteral("垫片")));
    EXPECT_EQ(d.RecordCount(), 1);
    ASSERT_TRUE(list.LoadRecords_BySalesID(2)); // keeps the customer: search still filters
    EXPECT_TRUE(list.Search(QStringLiteral("螺")));
    const TDateTime day = dtv::EncodeDate(2026, 12, 1);
    // Loading by date forgets the customer. Both orders are dated 1 December, so all three lines
    // come. The search that follows is refused with false and must leave the three rows as they
    // are, instead of filtering them.
    ASSERT_TRUE(list.LoadRecords_BySalesDateTime(day, day + 1));
    EXPECT_EQ(d.RecordCount(), 3);
    EXPECT_FALSE(list.Search(QStringLiteral("垫"))); // not loaded by customer
    EXPECT_EQ(d.RecordCount(), 3);
    ASSERT_TRUE(list.LoadRecords_BySalesDateTime(day + 1, day + 2));
    EXPECT_EQ(d.RecordCount(), 0);
}

// Lines of one order show its number and customer on the first line only.
TEST_F(StateScreensDb, SalesLinesDrawTheirOrdersNumberAndCustomerOnce)
{
    AddSalesLine(11, 1, 1, 0, QStringLiteral("螺丝"), 5, 2);
    AddSalesLine(12, 1, 2, 0, QStringLiteral("垫片"), 3, 1);
    AddSalesLine(21, 2, 1, 0, QStringLiteral("垫片"), 4, 2);
    TJxcFrameSalesDetailGrid list;
    // The list must be shown for its cells to be painted, and the columns are later fitted to
    // their contents so that texts are not cut short with an ellipsis.
    list.resize(1600, 400);
    list.show();
    ASSERT_TRUE(list.LoadRecords_All());
    TDBGridEh* grid = list.Grid1;
    grid->resizeColumnsToContents();
    // Reads what is really painted in a column, since the model holds the order number on every
    // line even where the grid leaves it blank. The painted texts are matched to the rows by cell
    // rectangle, and a cell with nothing painted gives an empty string.
    auto shown = [grid](const char* AField) {
        const int section = grid->SectionOfColumn(grid->FieldColumn(QLatin1String(AField)));
        // Scrolling comes before the capture: the texts and visualRect both use viewport
        // coordinates, so a scroll in between would shift one against the other.
        grid->scrollTo(grid->model()->index(0, section));
        const std::vector<paintedtexts::TPaintedText> texts = paintedtexts::TextsOf(grid->viewport());
        QStringList out;
        for (int row = 0; row < grid->model()->rowCount(); ++row)
            out << paintedtexts::TextIn(texts, grid->visualRect(grid->model()->index(row, section)));
        return out;
    };
    EXPECT_EQ(shown("Calc_SalesIDString"),
        (QStringList {
            QStringLiteral("XS-20261201-000001"), QString(), QStringLiteral("XS-20261201-000002")}));
    const QStringList customers = shown("FriendName");
    ASSERT_EQ(customers.size(), 3);
    EXPECT_FALSE(customers.at(0).isEmpty());
    EXPECT_EQ(customers.at(1), QString());
    EXPECT_FALSE(customers.at(2).isEmpty());
    // Rows two and three have the same goods name and both draw it. Only the number and customer
    // are left out on repeated lines, and only within one order.
    EXPECT_EQ(shown("GoodsName"),
        (QStringList {QStringLiteral("螺丝"), QStringLiteral("垫片"), QStringLiteral("垫片")}));
}

TEST_F(StateScreensDb, TheSetupReachesTheDialogsFromTheListsAndTheRecordsPages)
{
    // Both hook sets are copied by value before Register fills them. They are shared by the whole
    // process, so the copies are needed to put the earlier state back at the end.
    const TJxcSalesGridHooks salesHooks = JxcSalesGridHooks();
    const TJxcAccountChangeHooks moneyHooks = JxcAccountChangeHooks();
    TJxcSalesStateScreensSetup::Register();
    EXPECT_TRUE(JxcSalesGridHooks().CollectSingle && JxcSalesGridHooks().InvoiceSingle
        && JxcSalesGridHooks().CollectBatch && JxcSalesGridHooks().InvoiceBatch
        && JxcSalesGridHooks().StockOutBatch);
    EXPECT_TRUE(JxcAccountChangeHooks().CollectBatch && JxcAccountChangeHooks().ModifyCollection);
    for (const char* name : {"TJxcFrameSalesDetailGrid", "TJxcFrameSalesStockOutGrid",
             "TJxcFrameSalesStockOutDetailGrid", "TJxcFrameSalesInvoiceGrid"})
        EXPECT_TRUE(TJxcBusinessRecordsPages::IsRegistered(QLatin1String(name))) << name;

    JxcSalesGridHooks() = salesHooks;
    JxcAccountChangeHooks() = moneyHooks;
    // The pages have no saved copy to return to, so each of the four names is registered again
    // with an empty value.
    for (const char* name : {"TJxcFrameSalesDetailGrid", "TJxcFrameSalesStockOutGrid",
             "TJxcFrameSalesStockOutDetailGrid", "TJxcFrameSalesInvoiceGrid"})
        TJxcBusinessRecordsPages::Register(QLatin1String(name), {});
}

// The single collection and invoice dialogs propose the open money to the
// cent as on paper (halves up) and store exactly what they showed; the
// batch dialog sums the same way.
TEST_F(StateScreensDb, MoneyDialogsProposeAndStoreTheOpenMoneyToTheCent)
{
    // 2.675 has no exact binary form: the nearest double lies just below it, and plain rounding of
    // that gives 2.67. On paper the half goes up, to 2.68.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=2.675 where SalesID=1")));
    // Order 3 belongs to the same customer. With its money at 0 the sum for customer 3 comes from
    // order 1 alone.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=0 where SalesID=3")));
    {
        TJxcDlgSalesState_Batch batch(nullptr, TJxcSalesBatchKind::Collection);
        ASSERT_TRUE(batch.Init());
        batch.FilterByFriendID(3);
        EXPECT_EQ(batch.EditSum->text(), QStringLiteral("2.68"));
    }

    struct Case {
        // Kept as text and put into the SQL as it stands. QString::arg prints a double with six
        // significant digits by default, which would turn 123456.785 into 123457.
        const char* Goods; // the order's money as stored
        const char* Shown;
    };
    // 0.125 and 1234567.125 are exact halves in binary, where rounding to even would give 0.12 and
    // .12. The others sit a little beside their decimal value, and 0.1+0.2 is added up by the
    // database.
    const QList<Case> cases = {{"2.675", "2.68"}, {"123456.785", "123456.79"}, {"1234567.125", "1234567.13"},
        {"0.125", "0.13"}, {"0.1+0.2", "0.30"}};
    // The counter is raised before use, so the new orders start at 11 and stay clear of the three
    // added in SetUp.
    int id = 10;
    for (const Case& c : cases) {
        for (TJxcSalesMoneyTrack track : {TJxcSalesMoneyTrack::Collection, TJxcSalesMoneyTrack::Invoice}) {
            // A new order for each amount and each track, so both dialogs start from money that is
            // fully open.
            ++id;
            AddSales(id, 3, QStringLiteral("张三商行"));
            ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=%1 where SalesID=%2")
                                 .arg(QLatin1String(c.Goods))
                                 .arg(id)));
            TJxcDlgSalesMoney_Single dlg(nullptr, track);
            ASSERT_TRUE(dlg.Init_ForAdd(id));
            EXPECT_EQ(dlg.EditThisMoney->text(), QLatin1String(c.Shown)) << c.Goods;
            EXPECT_EQ(dlg.frmHeader->EditQty3->text(), QLatin1String(c.Shown)) << c.Goods;
            // The account box is optional and is filled where the dialog has one. The same guard
            // is used for the batch dialog further down.
            if (dlg.cboAccountName)
                dlg.cboAccountName->setCurrentText(QStringLiteral("现金"));
            dlg.btnOK->click();
            ASSERT_GT(dlg.NewRecordID(), 0) << c.Goods << " " << ui.LastMessage().toStdString();
            const QString done = track == TJxcSalesMoneyTrack::Collection ? QStringLiteral("CollectedMoney")
                                                                          : QStringLiteral("InvoicedMoney");
            // Compared as text with all five stored places: 2.68 must read 2.68000. A comparison
            // of floats could pass over a trace beyond the cent.
            EXPECT_EQ(Text(QStringLiteral("select cast(%1 as varchar(30)) from t_Jxc_Sales where SalesID=%2")
                               .arg(done)
                               .arg(id)),
                QString::fromLatin1(c.Shown) + QStringLiteral("000"))
                << c.Goods;
            // Accepting the proposal leaves the order done, never over-done.
            const bool collect = track == TJxcSalesMoneyTrack::Collection;
            // 2.68 stored against 2.675 ordered is 0.005 too much. Such a rest below a cent must
            // count as done, both for collections and for invoices.
            const int state = Scalar(QStringLiteral("select %1 from t_Jxc_Sales where SalesID=%2")
                                         .arg(collect ? "CollectionState" : "InvoiceState")
                                         .arg(id));
            EXPECT_EQ(collect ? TNumberStateUtils::GetCollectionStateString(state)
                              : TNumberStateUtils::GetSalesInvoiceStateString(state),
                collect ? QStringLiteral("√已收款") : QStringLiteral("√已开票"))
                << c.Goods;
        }
    }
}

// A collection or invoice stored with places beyond the cent (as batches
// stored them) is reviewed showing its cents; changing only the remark
// saves and leaves the amount as stored.
TEST_F(StateScreensDb, AReviewThatChangesOnlyTheRemarkKeepsTheStoredAmount)
{
    struct Case {
        const char* Goods;
        double Stored;
        const char* Shown;
    };
    // One amount is shown rounded up, the other down. If the review saved the cents it shows, the
    // stored amount would change in either direction, to 123456.79 or to 3.97.
    const Case cases[] = {{"123456.785", 123456.785, "123456.79"}, {"3.97499", 3.97499, "3.97"}};
    int id = 10;
    for (const Case& c : cases) {
        for (TJxcSalesMoneyTrack track : {TJxcSalesMoneyTrack::Collection, TJxcSalesMoneyTrack::Invoice}) {
            ++id;
            AddSales(id, 3, QStringLiteral("张三商行"));
            ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=%1 where SalesID=%2")
                                 .arg(QLatin1String(c.Goods))
                                 .arg(id)));
            TJxcSalesMoneyInput input;
            input.Money = c.Stored;
            input.AccountName = QStringLiteral("现金");
            // Saved past the dialog, because the dialog would round its proposal to the cent and
            // the extra places would never reach the table.
            const int record = TJxcSalesMoneyRecords::SaveNew(track, id, input);
            ASSERT_GT(record, 0) << c.Goods;

            const bool collect = track == TJxcSalesMoneyTrack::Collection;
            // The fragment holds the table together with its condition and is completed with the
            // record's ID, so the selects below serve both tracks by changing just the column.
            const QString table = collect ? QStringLiteral("t_Jxc_Account_Change where ChangeID=%1")
                                          : QStringLiteral("t_Jxc_Sales_Invoice where InvoiceID=%1");
            const QString when = QStringLiteral("select cast(BusinessDateTime as varchar(30)) from ");
            // Taken before the review opens, as text, so that a date rewritten from the dialog's
            // field with its seconds lost would show up as a difference.
            const QString stored = Text(when + table.arg(record));

            TJxcDlgSalesMoney_Single dlg(nullptr, track);
            ASSERT_TRUE(dlg.Init_ForModify(record));
            EXPECT_EQ(dlg.EditThisMoney->text(), QLatin1String(c.Shown)) << c.Goods;
            dlg.MemoRemark->setPlainText(QStringLiteral("已核对"));
            // Cleared so that a message found after the click can only come from this save. A save
            // that changes just the remark has to go through without one.
            ui.Messages.clear();
            dlg.btnOK->click();
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
            EXPECT_EQ(
                Text(QStringLiteral("select Remark from ") + table.arg(record)), QStringLiteral("已核对"));
            // The date the review showed and nobody touched stays to the second.
            EXPECT_EQ(Text(when + table.arg(record)).toStdString(), stored.toStdString()) << c.Goods;
            EXPECT_EQ(Float(QStringLiteral("select %1 from ").arg(collect ? "InMoney" : "InvoiceMoney")
                          + table.arg(record)),
                c.Stored)
                << c.Goods;
            // The order's total must keep the extra places too. A review that took the old amount
            // out and put the shown one back would leave a difference here.
            EXPECT_EQ(Float(QStringLiteral("select %1 from t_Jxc_Sales where SalesID=%2")
                                .arg(collect ? "CollectedMoney" : "InvoicedMoney")
                                .arg(id)),
                c.Stored)
                << c.Goods;
        }
    }
}

// A batch collection stores the cents a single one would: the open
// 123456.785 is collected as 123456.79 and the order is collected.
TEST_F(StateScreensDb, ABatchCollectionStoresTheCentsAndLeavesTheOrderCollected)
{
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=123456.785 where SalesID=1")));
    // Kind is left at its default. The run then works as a collection, as the InMoney record it
    // stores shows.
    TJxcSalesBatchArgs args;
    args.SalesIDs = {1};
    args.AccountName = QStringLiteral("现金");
    const TJxcSalesBatchOutcome out = TJxcSalesBatchRun::Run(args);
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    // The end text is built from the outcome alone, without a dialog, and names the rounded amount
    // that was stored.
    EXPECT_EQ(
        out.MessageText(TJxcSalesBatchKind::Collection), QStringLiteral("批处理结束，一共收款123456.79元！"));
    // All five stored places are compared, so 123456.78500 kept from the order would fail here.
    EXPECT_EQ(Text("select cast(InMoney as varchar(30)) from t_Jxc_Account_Change where SalesID=1"),
        QStringLiteral("123456.79000"));
    EXPECT_EQ(TNumberStateUtils::GetCollectionStateString(
                  Scalar(QStringLiteral("select CollectionState from t_Jxc_Sales where SalesID=1"))),
        QStringLiteral("√已收款"));
}

// A batch collection or invoice records each order's open money to the
// cent; the sum it shows before the run is the sum of those cents, and the
// end message and the stored records say the same amount.
TEST_F(StateScreensDb, ABatchShowsTheSumItRecordsToTheCent)
{
    struct Case {
        int Orders;
        double Goods; // each order's money as stored
        const char* Shown;
    };
    // The amounts are chosen so that rounding once at the end gives another sum: 2 x 2.68 = 5.36
    // against 2 x 2.675 = 5.35, 30 x 25.93 = 777.90 against 777.75, and 3 x 0.13 = 0.39 against
    // 0.375, rounded 0.38.
    const Case cases[] = {{2, 2.675, "5.36"}, {30, 25.925, "777.90"}, {3, 0.125, "0.39"}};
    int customer = 10;
    for (TJxcSalesBatchKind kind : {TJxcSalesBatchKind::Collection, TJxcSalesBatchKind::Invoice}) {
        const bool collect = kind == TJxcSalesBatchKind::Collection;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Shown) + (collect ? " collection" : " invoice"));
            // Each case the orders of a customer of its own.
            ++customer;
            AddCustomer(customer, QStringLiteral("客户%1").arg(customer));
            // IDs are built from the customer, 1101 and 1102 for customer 11. With at most 30
            // orders in a case, the ranges of two customers can't meet.
            for (int i = 1; i <= c.Orders; ++i)
                AddSales(customer * 100 + i, customer, QStringLiteral("客户%1").arg(customer), c.Goods);
            // The new orders are committed before the dialog is built, so the dialog and the run
            // start from stored rows.
            db.CommitTrans();
            TJxcDlgSalesState_Batch dlg(nullptr, kind);
            dlg.FPauseOverride = 0;
            ASSERT_TRUE(dlg.Init());
            // Everything is ticked first, the orders of other customers included. The filter must
            // then cut the count and sum down to this customer's orders, or the run would collect
            // money not shown.
            dlg.frmHeader->btnCheckAll->click();
            dlg.FilterByFriendID(customer);
            EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共%1笔)").arg(c.Orders));
            EXPECT_EQ(dlg.EditSum->text(), QLatin1String(c.Shown));
            if (dlg.cboAccountName)
                dlg.cboAccountName->setCurrentText(QStringLiteral("现金"));
            // Queued before the click, because the question is asked while click() is still
            // running.
            ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
            dlg.btnOK->click();
            EXPECT_EQ(ui.LastMessage(),
                QStringLiteral("批处理结束，一共%1%2元！")
                    .arg(collect ? QStringLiteral("收款") : QStringLiteral("开票"), QLatin1String(c.Shown)));
            // The records' own sum, by customer, is brought to two places so it can be compared
            // with the text on the screen. Records holding 2.675 each would add up to 5.35 and not
            // to 5.36.
            const QString stored = collect
                ? QStringLiteral("select cast(cast(sum(InMoney) as numeric(18,2)) as varchar(30)) "
                                 "from t_Jxc_Account_Change where FriendID=%1")
                : QStringLiteral("select cast(cast(sum(InvoiceMoney) as numeric(18,2)) as varchar(30)) "
                                 "from t_Jxc_Sales_Invoice where FriendID=%1");
            EXPECT_EQ(Text(stored.arg(customer)), QLatin1String(c.Shown));
        }
    }
}

// A collection's account not in the list is typed in through "手动输入",
// single and batch alike, and stored with the collection.
TEST_F(StateScreensDb, ACollectionsAccountIsTypedInThroughManualInput)
{
    TJxcDlgSalesMoney_Single single(nullptr, TJxcSalesMoneyTrack::Collection);
    ASSERT_TRUE(single.Init_ForAdd(1));
    ASSERT_NE(single.btnInputAccountName, nullptr);
    EXPECT_EQ(single.btnInputAccountName->text(), QStringLiteral("手动输入"));
    // The input box opens inside the click, so its answer has to be waiting beforehand.
    ui.InputAnswers.enqueue(QStringLiteral("建设银行"));
    single.btnInputAccountName->click();
    EXPECT_EQ(single.cboAccountName->currentText(), QStringLiteral("建设银行"));
    single.btnOK->click();
    ASSERT_GT(single.NewRecordID(), 0);
    EXPECT_EQ(Text(QStringLiteral("select AccountName from t_Jxc_Account_Change where ChangeID=%1")
                       .arg(single.NewRecordID())),
        QStringLiteral("建设银行"));

    TJxcDlgSalesState_Batch batch(nullptr, TJxcSalesBatchKind::Collection);
    batch.FPauseOverride = 0;
    ASSERT_TRUE(batch.Init());
    ASSERT_NE(batch.btnInputAccountName, nullptr);
    ui.InputAnswers.enqueue(QStringLiteral("农商银行"));
    batch.btnInputAccountName->click();
    EXPECT_EQ(batch.cboAccountName->currentText(), QStringLiteral("农商银行"));
    // Leaves order 2 as the one order shown and ticked. Order 1 was fully collected by the single
    // dialog above.
    batch.FilterByFriendID(4);
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    batch.btnOK->click();
    EXPECT_EQ(Text(QStringLiteral("select AccountName from t_Jxc_Account_Change where SalesID=2")),
        QStringLiteral("农商银行"));
}
