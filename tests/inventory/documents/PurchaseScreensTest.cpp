// The purchase windows as the user sees them: the "采购单" tab with its
// list, the order dialog saving once and then modifying, the batch
// payment's sum and run, and the quick purchase's refusals.

#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcPurchaseMoney.h"
#include "inventory/documents/model/JxcPurchaseStockInTrans.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgBusinessRecords.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseOne.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcFormPurchase.h"
#include "inventory/documents/screens/JxcFormSales.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseDetailGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseRecordGrids.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/documents/screens/JxcOrderStateBatchToolbar.h"
#include "inventory/documents/screens/JxcSalesListDialogs.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/NumberState.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "ui/FrameEditGrid.h"
#include "ui/ModuleTable.h"
#include "utils/text/DateTimeValue.h"
#include "utils/widgets/KestDlgSelectDateTimeRange.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

// Drives the real windows. Registering the screens changes state shared by the whole program, so
// what a test sets up must be taken back before the next one runs.
class PurchaseScreensDb : public PurchaseDb {
protected:
    void TearDown() override
    {
        // Puts empty hooks back, so that a grid in a later test does not call into a window set up
        // by this one.
        JxcPurchaseGridHooks() = TJxcPurchaseGridHooks();
        PurchaseDb::TearDown();
    }
};

// Reaches the window through the tab definition and the form registry, not by constructing it, so
// the registration is tested together with the list.
TEST_F(PurchaseScreensDb, ThePurchaseTabOpensTheListOnTodaysOrders)
{
    // Has to come before the lookup, which finds the form by what was registered.
    TJxcPurchaseScreensSetup::Register();
    TTabModuleDefineList table;
    table.Init_Defines();
    const TTabModuleDefine* tab = table.Find_ByModuleID(TTabModuleID::tmJxcPurchase);
    ASSERT_NE(tab, nullptr);
    const TFormClass form = TModuleFormRegistry::Find(*tab);
    // A form class that was not found has no Create function, so this is checked before it is
    // called.
    ASSERT_TRUE(form.Create);
    std::unique_ptr<QWidget> w(form.Create(nullptr));
    auto* f = qobject_cast<TJxcFormPurchase*>(w.get());
    ASSERT_NE(f, nullptr);
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    // Both orders get the fixture's day in 2024; moving 13 to now leaves it as the one order of
    // today.
    AddPurchase(12, s, 10);
    AddPurchase(13, s, 20);
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set CreationDateTime='NOW' where PurchaseID=13"));
    // The rows were added after the form was created, so finding them shows that the list loads
    // when the window is shown.
    f->show();
    ASSERT_TRUE(f->frmMaster->QueryPurchase()->Active());
    EXPECT_EQ(f->frmMaster->Grid1->model()->rowCount(), 1);
    EXPECT_EQ(f->frmMaster->CurrentPurchaseID(), 13);
    // The registry outlives the test, so the entry is taken out again.
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcPurchase);
}

// The dialog starts on a new order and has to turn to changing that same order once it is stored.
TEST_F(PurchaseScreensDb, PurchaseDialogSavesOnceThenModifies)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"), QStringLiteral("东门路1号"));
    AddGoods(1, QStringLiteral("螺丝"), 0, 10);
    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(s));
    EXPECT_EQ(dlg.EditFriendName->text(), QStringLiteral("华强五金"));
    // Name and address are filled in from the supplier passed to Init_ForAdd.
    EXPECT_EQ(dlg.EditAddress->text(), QStringLiteral("东门路1号"));
    // The price is 2.5; with the quantity of 4 set next the line comes to 10.
    ASSERT_TRUE(dlg.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2.5));
    ASSERT_TRUE(dlg.frmDetail->Lines().SetCurrentQty(4));
    // The second save must find the key the first one left in the dialog. Otherwise the counts
    // below would be 2.
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Count("t_Jxc_Purchase"), 1);
    EXPECT_EQ(Count("t_Jxc_Purchase_Detail"), 1);
    const int key = dlg.ModifyingPurchaseID();
    EXPECT_EQ(PurchaseMoney("GoodsMoney", key), 10);
    // Saving an order brings no goods in; that is left to the receipt.
    EXPECT_EQ(Purchase("StockInState", key), int(nsNone));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("采购单  %1").arg(TJxcPurchaseDB::GetPurchaseIDString(key)));
    EXPECT_EQ(dlg.EditGoodsMoney->text(), QStringLiteral("10.00"));

    TJxcDlgPurchase copy;
    // A copy takes the lines over but opens as a new purchase, as its title shows.
    ASSERT_TRUE(copy.Init_ForAdd_CopyFromPurchase(key));
    EXPECT_EQ(copy.windowTitle(), QStringLiteral("采购单 - 重复采购"));
    EXPECT_EQ(copy.frmDetail->Lines().RecordCount(), 1);
    TJxcDlgPurchase missing;
    // An order that does not exist makes the init fail, so the dialog should not be shown after a
    // false.
    EXPECT_FALSE(missing.Init_ForModify(99, 0));
}

// Goes from an empty list through a refused run without ticks to a full run, with one order that
// is already partly paid.
TEST_F(PurchaseScreensDb, BatchPaymentShowsTheOpenSumAndPaysTheTickedOrders)
{
    TJxcDlgPurchaseBatch none(TJxcDlgPurchaseBatch::kPayment);
    // With nothing left to pay, Init gives its message and returns false.
    EXPECT_FALSE(none.Init());
    EXPECT_EQ(
        ui.LastMessage(), QStringLiteral("所有采购单均已经完成付款，等以后有新采购单之后再执行本操作！"));

    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 100);
    AddPurchase(2, s, 200);
    AddPurchase(3, s, 300);
    // Order 3 has 50 of its 300 paid. The ledger row that follows carries the same 50, so order
    // and ledger agree.
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set PaidMoney=50, PaymentState=1 where PurchaseID=3"));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, PurchaseID, "
                            "FriendID, OutMoney, InMoney) values (900, 2, 3, %1, 50, 0)")
                 .arg(s)));
    db.CommitTrans();
    TJxcDlgPurchaseBatch dlg(TJxcDlgPurchaseBatch::kPayment);
    ASSERT_TRUE(dlg.Init());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("采购单 - 批量付款"));
    // The answer is queued in case the run asks. As nothing is ticked the run is refused first,
    // and the queue is cleared before the real run so that no answer is left over.
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("没有打勾！请在要批处理的单据前打勾！"));
    dlg.frmPurchase->Chk_CheckAll();
    // Called directly so that the sum is up to date at once, without waiting for the grid to
    // report the ticks.
    dlg.ActionEvent_AfterChecked();
    // The open amounts are added, not the totals: 100 + 200 + (300 - 50) = 550.
    EXPECT_EQ(dlg.EditSum->text(), QStringLiteral("550.00"));
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共3笔)"));
    // An account not in the list is typed in through "手动输入".
    ui.InputAnswers.enqueue(QStringLiteral("建设银行"));
    dlg.btnInputAccountName->click();
    EXPECT_EQ(dlg.cboAccountName->currentText(), QStringLiteral("建设银行"));
    ui.MessageAnswers.clear();
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("批处理结束，一共付款550.00元！"));
    EXPECT_TRUE(dlg.Ran());
    for (int k : {1, 2, 3})
        EXPECT_EQ(Purchase("PaymentState", k), int(nsAll)) << k;
    // One payment for each order. The row of 50 put in by hand has no account name and is not
    // counted.
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Account_Change where AccountName='建设银行'"), 3);
}

// The quick purchase does in one step what takes three elsewhere: it stores the order, receives
// the goods and pays.
TEST_F(PurchaseScreensDb, QuickPurchaseRefusesAQuantityOfZeroAndStoresOtherwise)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    TJxcDlgPurchaseOne dlg;
    ASSERT_TRUE(dlg.Init_ForAdd_ByGoodsID(1));
    // The quantity opens at 0, so OK without typing anything is the refused case.
    EXPECT_EQ(dlg.EditQty->text(), QStringLiteral("0"));
    EXPECT_EQ(dlg.EditPrice->text(), QStringLiteral("1.00"));
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("数量必须大于0"));
    EXPECT_EQ(Count("t_Jxc_Purchase"), 0);
    dlg.EditQty->setText(QStringLiteral("3"));
    dlg.EditPrice->setText(QStringLiteral("2.5"));
    // The money follows the two edits as they change: 3 x 2.5 = 7.50.
    EXPECT_EQ(dlg.EditMoney->text(), QStringLiteral("7.50"));
    // Each entry of the box carries the supplier's key as its data, so the supplier is found by
    // key and not by name.
    dlg.cboFriend->setCurrentIndex(dlg.cboFriend->findData(s));
    dlg.btnOK->click();
    ASSERT_GT(dlg.NewPurchaseID(), 0) << ui.LastMessage().toStdString();
    // The stock has risen from 0 to 3 without a separate receipt.
    EXPECT_EQ(Stock(1), 3);
    EXPECT_EQ(Purchase("PaymentState", dlg.NewPurchaseID()), int(nsAll));
}

// Adds a payment and a receipt, then opens each again from its stored record, where the amount can
// no longer be typed over.
TEST_F(PurchaseScreensDb, StoredPaymentsAndReceiptsOpenWithTheirAmountFixed)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddPurchase(1, s, 10, 2);
    AddPurchaseLine(11, 1, 1, 1, 2, 0);
    TJxcDlgPurchaseMoney_Single pay(TJxcDlgPurchaseMoney_Single::kPayment);
    ASSERT_TRUE(pay.Init_ForAdd(1));
    EXPECT_EQ(pay.windowTitle(), QStringLiteral("单笔付款 <采购单号：CG-20240315-000001>"));
    // The whole open amount is proposed, here the full 10 as nothing is paid yet.
    EXPECT_EQ(pay.EditThisMoney->text(), QStringLiteral("10.00"));
    pay.EditThisMoney->setText(QStringLiteral("0"));
    pay.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("付款金额不能为0元"));
    // 4 of 10 leaves the order partly paid.
    pay.EditThisMoney->setText(QStringLiteral("4"));
    pay.btnOK->click();
    ASSERT_GT(pay.NewID(), 0) << ui.LastMessage().toStdString();
    EXPECT_EQ(Purchase("PaymentState", 1), int(nsSome));

    // Sets a known time of entry, so that the dialog's text can be compared exactly.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Account_Change set CreationDateTime='2024-03-15 09:30:00' "
                                    "where ChangeID=%1")
                         .arg(pay.NewID())));
    TJxcDlgPurchaseMoney_Single modify(TJxcDlgPurchaseMoney_Single::kPayment);
    // Takes the key of the payment and not of the order; the order number in the title is looked
    // up from it.
    ASSERT_TRUE(modify.Init_ForModify(pay.NewID()));
    EXPECT_EQ(modify.windowTitle(), QStringLiteral("采购付款 <采购单号：CG-20240315-000001>"));
    EXPECT_TRUE(modify.EditThisMoney->isReadOnly());
    // When the payment was entered, read-only; the account typed in by hand.
    EXPECT_EQ(modify.edtCreationDateTime->text(), QStringLiteral("2024-03-15 09:30:00"));
    EXPECT_TRUE(modify.edtCreationDateTime->isReadOnly());
    EXPECT_EQ(modify.btnInputAccountName->text(), QStringLiteral("手动输入"));
    // The spaces show that the typed account name is trimmed before it goes into the box.
    ui.InputAnswers.enqueue(QStringLiteral(" 工商银行 "));
    modify.btnInputAccountName->click();
    EXPECT_EQ(modify.cboAccountName->currentText(), QStringLiteral("工商银行"));
    modify.MemoRemark->setText(QStringLiteral("尾款"));
    modify.btnOK->click();
    EXPECT_TRUE(modify.Saved()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Text("select Remark from t_Jxc_Account_Change"), QStringLiteral("尾款"));
    EXPECT_EQ(Text("select AccountName from t_Jxc_Account_Change"), QStringLiteral("工商银行"));
    // Changing the account and the remark leaves the paid amount at 4.
    EXPECT_EQ(PurchaseMoney("PaidMoney", 1), 4);

    QString error;
    // Receives whatever is still open on the order, here the 2 pieces of its one line.
    ASSERT_TRUE(TJxcPurchaseStockInTrans_UI::DoTrans(1, &error)) << error.toStdString();
    TJxcDlgPurchaseStockIn_Single review;
    // This is the only receipt in the database, so the highest key is the one just made.
    ASSERT_TRUE(review.Init_ForReview(Scalar("select max(InID) from t_Jxc_Stock_In")));
    EXPECT_TRUE(review.windowTitle().startsWith(
        QStringLiteral("查看入库记录 <采购单号：CG-20240315-000001，入库编号：RK-")))
        << review.windowTitle().toStdString();
    EXPECT_EQ(review.frmDetail->Lines().GetTotal_ThisQty(), 2);
}

// The picker opens on the order chosen before, so that going back to it needs no search.
TEST_F(PurchaseScreensDb, PurchasePickerListsTheNewestOrdersAtTheOldOne)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    for (int k = 1; k <= 3; ++k)
        AddPurchase(k, s, 10 * k);
    TJxcDlgSelectPurchase dlg;
    // Order 2 is neither the first nor the last of the three, so a cursor left at either end would
    // fail the check below.
    ASSERT_TRUE(dlg.Init_ByOldPurchaseID(2));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("选择采购单（只显示最近2000条记录）"));
    EXPECT_EQ(dlg.frmPurchase->Grid1->model()->rowCount(), 3);
    EXPECT_EQ(dlg.SelectedPurchaseID(), 2);
}

// Order 1 holds lines of two goods, and the picker for goods 1 must show one of them.
TEST_F(PurchaseScreensDb, PricePickerListsTheGoodsEarlierPurchaseLines)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddGoods(2, QStringLiteral("垫片"), 0);
    AddPurchase(1, s, 5, 5);
    AddPurchaseLine(11, 1, 1, 1, 5, 2);
    AddPurchaseLine(12, 1, 2, 2, 1, 0);
    TJxcDlgSelectPurchasePriceOrQty dlg;
    ASSERT_TRUE(dlg.Init_ForSelectPrice(1));
    TDBGridEh* grid = dlg.frmDetail->Grid1;
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // AddPurchaseLine stores a price of 1.
    EXPECT_EQ(dlg.CurrentValue(QStringLiteral("Price")), 1);
    // The number is not a column of the line; it is calculated from the order the line belongs to.
    EXPECT_EQ(dlg.frmDetail->QueryDetail()->FieldByName(QStringLiteral("Calc_PurchaseIDString")).AsString(),
        QStringLiteral("CG-20240315-000001"));
    // The open quantity is ordered less received: 5 - 2 = 3.
    EXPECT_EQ(dlg.frmDetail->QueryDetail()->FieldByName(QStringLiteral("Calc_StockInQty3")).AsFloat(), 3);
}

// Makes one receipt and two invoices, then loads them by supplier, by order, in full and by day.
TEST_F(PurchaseScreensDb, ReceiptAndInvoiceListsShowTheirNumbers)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddPurchase(1, s, 5, 5);
    AddPurchaseLine(11, 1, 1, 1, 5, 0);
    // Order 2 has money but no lines, enough for an invoice and nothing to receive.
    AddPurchase(2, s, 7, 0);
    QString error;
    ASSERT_TRUE(TJxcPurchaseStockInTrans_UI::DoTrans(1, &error)) << error.toStdString();
    TJxcPurchaseBatchArgs invoice;
    invoice.Kind = TJxcPurchaseBatchKind::Invoice;
    // A batch without a dialog: each order listed gets an invoice over its open amount.
    invoice.PurchaseIDs = {1, 2};
    ASSERT_TRUE(TJxcPurchaseBatchRun::Run(invoice).Ok);

    TJxcFramePurchaseStockInGrid receipts;
    ASSERT_TRUE(receipts.LoadRecords_ByFriendID(s));
    ASSERT_EQ(receipts.Grid1->model()->rowCount(), 1);
    EXPECT_TRUE(receipts.Query()->FieldByName("Calc_StockInIDString").AsString().startsWith("RK-"));
    // Order number and supplier name are calculated fields that the receipt list adds from the
    // order.
    EXPECT_EQ(receipts.Query()->FieldByName("Calc_PurchaseIDString").AsString(), "CG-20240315-000001");
    EXPECT_EQ(receipts.Query()->FieldByName("Calc_FriendName").AsString(), QStringLiteral("华强五金"));

    TJxcFramePurchaseInvoiceGrid invoices;
    ASSERT_TRUE(invoices.LoadRecords_ByPurchaseID(2));
    ASSERT_EQ(invoices.Grid1->model()->rowCount(), 1);
    EXPECT_TRUE(invoices.Query()->FieldByName("Calc_InvoiceIDString").AsString().startsWith("CGFP-"));
    // Nothing had been invoiced on order 2, so the invoice covers its full 7.
    EXPECT_EQ(invoices.Query()->FieldByName("InvoiceMoney").AsFloat(), 7);
    ASSERT_TRUE(invoices.LoadRecords_All());
    EXPECT_EQ(invoices.Grid1->model()->rowCount(), 2);
    // By the day they were made, the first day included, the last not.
    const TDateTime today = std::floor(dtv::Now());
    // A TDateTime counts days, so today + 1 is the coming midnight and the range covers the whole
    // of today.
    ASSERT_TRUE(invoices.LoadRecords_ByCreationDateTime(today, today + 1));
    EXPECT_EQ(invoices.Grid1->model()->rowCount(), 2);
    // The range begins tomorrow, and invoices made today fall outside it.
    ASSERT_TRUE(invoices.LoadRecords_ByCreationDateTime(today + 1, today + 2));
    EXPECT_EQ(invoices.Grid1->model()->rowCount(), 0);
}

// A right click on a receipt leads to its order ("查看/修改采购单 <…>"); on
// an invoice it offers "修改", which opens the invoice.
TEST_F(PurchaseScreensDb, TheReceiptAndInvoiceListsRightClickOpenTheOrderAndTheInvoice)
{
    TJxcPurchaseScreensSetup::Register();
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddPurchase(1, s, 5, 5);
    AddPurchaseLine(11, 1, 1, 1, 5, 0);
    QString error;
    ASSERT_TRUE(TJxcPurchaseStockInTrans_UI::DoTrans(1, &error)) << error.toStdString();
    TJxcPurchaseBatchArgs invoice;
    invoice.Kind = TJxcPurchaseBatchKind::Invoice;
    invoice.PurchaseIDs = {1};
    ASSERT_TRUE(TJxcPurchaseBatchRun::Run(invoice).Ok);

    TJxcFramePurchaseStockInGrid receipts;
    // The list needs a size and must be on screen, since the right click goes to the place of a
    // row.
    receipts.resize(900, 400);
    receipts.show();
    ASSERT_TRUE(receipts.LoadRecords_ByFriendID(s));
    // Gives the captions in menu order and the actions by caption, so that an entry can be checked
    // and then triggered by its text.
    const gridinput::TShownMenu menu = gridinput::RightClickRow(receipts.Grid1, 0, receipts.PopupMenuRight);
    EXPECT_EQ(menu.Captions.mid(0, 2),
        QStringList({"查看/修改", "查看/修改采购单 <采购单号：CG-20240315-000001>"}));
    QString order;
    // Set up before the trigger: the dialog is modal, so trigger() returns after it has closed,
    // and this callback is what closes it.
    modaldriver::WhenShown<TJxcDlgPurchase>([&order](TJxcDlgPurchase* d) {
        order = d->windowTitle();
        d->reject();
    });
    // Checked first, as value() gives a null pointer for a caption that is not in the menu.
    ASSERT_TRUE(menu.Items.contains("查看/修改采购单 <采购单号：CG-20240315-000001>"));
    menu.Items.value("查看/修改采购单 <采购单号：CG-20240315-000001>")->trigger();
    EXPECT_TRUE(order.contains("CG-20240315-000001")) << order.toStdString();

    TJxcFramePurchaseInvoiceGrid invoices;
    invoices.resize(900, 400);
    invoices.show();
    ASSERT_TRUE(invoices.LoadRecords_All());
    const gridinput::TShownMenu right = gridinput::RightClickRow(invoices.Grid1, 0, invoices.PopupMenuRight);
    ASSERT_FALSE(right.Captions.isEmpty());
    EXPECT_EQ(right.Captions.first(), "修改");
    QString title;
    // The invoice opens in the same dialog class that serves payments; the title tells which kind
    // it is.
    modaldriver::WhenShown<TJxcDlgPurchaseMoney_Single>([&title](TJxcDlgPurchaseMoney_Single* d) {
        title = d->windowTitle();
        d->reject();
    });
    right.Items.value("修改")->trigger();
    EXPECT_TRUE(title.startsWith("查看采购发票 <CGFP-")) << title.toStdString();
}

// Covers the line list's two ways on from a row: repeating the whole order and narrowing the list
// by text.
TEST_F(PurchaseScreensDb, PurchaseLineListRepeatsTheOrderAndFiltersASuppliersLines)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddGoods(2, QStringLiteral("垫片"), 0);
    AddPurchase(1, s, 6, 6);
    AddPurchaseLine(11, 1, 1, 1, 5, 5);
    AddPurchaseLine(12, 1, 2, 2, 1, 0);
    TJxcPurchaseScreensSetup::Register();
    TJxcFramePurchaseDetailGrid list;
    // Both lines of order 1 are loaded, one fully received and one open.
    ASSERT_TRUE(list.LoadRecords_ByFriendID(s));

    // "重复采购" opens a new purchase holding the row's order's goods lines,
    // named as those lines stored them ("G1", "G2"), not as the goods are now.
    QStringList copied;
    // Reads the new dialog's title and goods names while it is open, then cancels it.
    modaldriver::WhenShown<TJxcDlgPurchase>([&copied](TJxcDlgPurchase* D) {
        copied << D->windowTitle();
        TDataSet& lines = D->frmDetail->Lines().DataSet();
        for (lines.First(); !lines.Eof(); lines.Next())
            copied << lines.FieldByName(QStringLiteral("GoodsName")).AsString();
        D->reject();
    });
    EXPECT_EQ(list.Sub_AddPurchaseRepeat(), 0); // cancelled: nothing saved
    EXPECT_EQ(copied, QStringList({"采购单 - 重复采购", "G1", "G2"}));

    // The search box keeps the supplier's lines whose goods name holds the text.
    EXPECT_TRUE(list.Search(QStringLiteral("g2")));
    // The small g finds G2, so the search does not mind upper and lower case.
    EXPECT_EQ(list.Grid1->model()->rowCount(), 1);
    // An empty text takes the filter away and both lines are back.
    EXPECT_TRUE(list.Search(QString()));
    EXPECT_EQ(list.Grid1->model()->rowCount(), 2);
    ASSERT_TRUE(list.LoadRecords_ByGoodsID(1));
    EXPECT_FALSE(list.Search(QStringLiteral("g2"))); // only after a load by supplier
    // The refused search leaves the goods' one line on show.
    EXPECT_EQ(list.Grid1->model()->rowCount(), 1);
}

// The same header frame serves payment, receipt and invoice. Each gives the three amount fields
// its own captions and figures.
TEST_F(PurchaseScreensDb, StateDialogsHeadTheOrderWithItsTrackAmounts)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddPurchase(1, s, 10.5, 3);
    // The three tracks get different amounts done, so that a header reading the wrong track would
    // show a wrong number.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Purchase set PaidMoney=4, StockInQty=1, "
                                    "InvoicedMoney=2, GoodsText='螺丝×3' where PurchaseID=1")));
    AddPurchaseLine(11, 1, 1, 1, 3, 1);
    // Gives four fields of the order, then three "caption=amount" pairs. The checks that use
    // mid(4) compare just the pairs.
    auto texts = [](TJxcFrameOrderState_Single_OrderHeader* H) {
        return QStringList({H->lblFriendName->text(), H->EditFriendName->text(), H->EditSalesID->text(),
            H->EditGoodsText->text(), H->lblQty1->text() + "=" + H->EditQty1->text(),
            H->lblQty2->text() + "=" + H->EditQty2->text(), H->lblQty3->text() + "=" + H->EditQty3->text()});
    };
    TJxcDlgPurchaseMoney_Single pay(TJxcDlgPurchaseMoney_Single::kPayment);
    ASSERT_TRUE(pay.Init_ForAdd(1));
    // Total 10.50 less 4.00 paid leaves 6.50.
    EXPECT_EQ(texts(pay.frmHeader),
        QStringList({"供 应 商", "华强五金", "CG-20240315-000001", "螺丝×3", "采购金额=10.50", "已付款=4.00",
            "未付款=6.50"}));
    TJxcDlgPurchaseStockIn_Single in;
    ASSERT_TRUE(in.Init_ForAdd(1));
    // The receipt counts pieces and shows them without decimals: 3 - 1 = 2.
    EXPECT_EQ(texts(in.frmHeader).mid(4), QStringList({"采购数量=3", "已入库=1", "未入库=2"}));
    TJxcDlgPurchaseMoney_Single invoice(TJxcDlgPurchaseMoney_Single::kInvoice);
    ASSERT_TRUE(invoice.Init_ForAdd(1));
    EXPECT_EQ(
        texts(invoice.frmHeader).mid(4), QStringList({"采购金额=10.50", "已收发票=2.00", "未收发票=8.50"}));
    // The invoice number is the program's: keys typed into it change nothing.
    invoice.EditInvoiceNo->setFocus();
    gridinput::TypeText(invoice.EditInvoiceNo, QStringLiteral("123"));
    EXPECT_EQ(invoice.EditInvoiceNo->text(), QString());
    // Takes the proposed 8.50, which is 10.50 less the 2.00 already invoiced.
    invoice.btnOK->click();
    ASSERT_GT(invoice.NewID(), 0) << ui.LastMessage().toStdString();

    // Under review the record's number shows, the done and open amounts do not.
    TJxcDlgPurchaseMoney_Single review(TJxcDlgPurchaseMoney_Single::kInvoice);
    // Init_ForModify serves for looking at a stored invoice too, by the invoice's own key.
    ASSERT_TRUE(review.Init_ForModify(invoice.NewID()));
    EXPECT_TRUE(review.EditInvoiceNo->text().startsWith(QStringLiteral("CGFP-")))
        << review.EditInvoiceNo->text().toStdString();
    EXPECT_EQ(review.windowTitle(), QStringLiteral("查看采购发票 <%1>").arg(review.EditInvoiceNo->text()));
    const QString number = review.EditInvoiceNo->text();
    review.EditInvoiceNo->setFocus();
    // Neither deleting nor typing may change the number, so both kinds of key are tried.
    gridinput::PressKey(review.EditInvoiceNo, Qt::Key_Backspace);
    gridinput::TypeText(review.EditInvoiceNo, QStringLiteral("9"));
    EXPECT_EQ(review.EditInvoiceNo->text(), number);
    // isHidden tells that the field itself was hidden. isVisible would be false here in any case,
    // as the dialog was not shown.
    EXPECT_TRUE(review.frmHeader->EditQty2->isHidden());
}

// The single payment and invoice propose the open money in cents; taking
// the proposal leaves the order paid or invoiced, never over-paid.
TEST_F(PurchaseScreensDb, AcceptingTheProposedAmountLeavesTheOrderDone)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    // The amount is kept as text, so that the database gets the decimal digits as written.
    struct Case {
        const char* Goods;
        const char* Shown;
    };
    // Each amount ends in half a cent, which has to go up: 123456.785 is shown as 123456.79.
    const Case cases[] = {{"123456.785", "123456.79"}, {"1234567.125", "1234567.13"}, {"0.125", "0.13"}};
    int id = 0;
    for (const Case& c : cases) {
        // Each amount is tried on a fresh order for the payment and another for the invoice, so no
        // case meets money already done.
        for (auto kind : {TJxcDlgPurchaseMoney_Single::kPayment, TJxcDlgPurchaseMoney_Single::kInvoice}) {
            AddPurchase(++id, s, 0);
            // Set by a second statement from the text, so that no conversion through double comes
            // between the case and the stored amount.
            ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Purchase set GoodsMoney=%1 where PurchaseID=%2")
                                 .arg(QLatin1String(c.Goods))
                                 .arg(id)));
            TJxcDlgPurchaseMoney_Single dlg(kind);
            ASSERT_TRUE(dlg.Init_ForAdd(id));
            // The proposal and the header's open amount must round alike, or the user would see
            // two different figures.
            EXPECT_EQ(dlg.EditThisMoney->text(), QLatin1String(c.Shown)) << c.Goods;
            EXPECT_EQ(dlg.frmHeader->EditQty3->text(), QLatin1String(c.Shown)) << c.Goods;
            dlg.btnOK->click();
            ASSERT_GT(dlg.NewID(), 0) << c.Goods << " " << ui.LastMessage().toStdString();
            const bool pay = kind == TJxcDlgPurchaseMoney_Single::kPayment;
            // With 0.125 due and 0.13 paid, the state has to read as done and not as over-paid.
            const int state
                = Purchase(pay ? QStringLiteral("PaymentState") : QStringLiteral("InvoiceState"), id);
            EXPECT_EQ(pay ? TNumberStateUtils::GetPaymentStateString(state)
                          : TNumberStateUtils::GetPurchaseInvoiceStateString(state),
                pay ? QStringLiteral("√已付款") : QStringLiteral("√已收票"))
                << c.Goods;
        }
    }
}

// The batch invoice sums and reports the open money to the cent as on paper.
TEST_F(PurchaseScreensDb, BatchInvoiceSumsAndReportsToTheCent)
{
    // A single order is enough here, because the question is how one half cent is rounded.
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 2.675);
    // 2.675 has no exact binary form and lies a little below as a double, so plain rounding would
    // give 2.67.
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set GoodsMoney=2.675 where PurchaseID=1"));
    TJxcDlgPurchaseBatch dlg(TJxcDlgPurchaseBatch::kInvoice);
    ASSERT_TRUE(dlg.Init());
    dlg.frmPurchase->Chk_CheckAll();
    dlg.ActionEvent_AfterChecked();
    // The half cent goes up as in written arithmetic, and the closing message must name the same
    // amount.
    EXPECT_EQ(dlg.EditSum->text(), QStringLiteral("2.68"));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("批处理结束，一共收票2.68元！"));
}

// A new order with no supplier and no goods is stored as it is by
// "保存采购单"; the purchase date picked is the one stored.
TEST_F(PurchaseScreensDb, ABlankPurchaseIsStoredBySaveAndThePickedDateIsStored)
{
    TJxcDlgPurchase blank;
    // The 0 stands for no supplier.
    ASSERT_TRUE(blank.Init_ForAdd(0));
    EXPECT_TRUE(blank.dtpCreationDateTime->isEnabled());
    blank.show();
    // A real click on the button. The dialog stays open afterwards and no message comes up.
    QTest::mouseClick(blank.btnSave, Qt::LeftButton);
    EXPECT_TRUE(blank.isVisible());
    EXPECT_TRUE(ui.LastMessage().isEmpty()) << ui.LastMessage().toStdString();
    // The order row is stored although it has no line.
    EXPECT_EQ(Count("t_Jxc_Purchase"), 1);
    EXPECT_EQ(Count("t_Jxc_Purchase_Detail"), 0);
    blank.hide();

    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(s));
    // A day well away from today, so that a save falling back on the current date would be
    // noticed.
    dlg.dtpCreationDateTime->setDate(QDate(2026, 11, 3));
    ASSERT_TRUE(dlg.Sub_Save()) << ui.LastMessage().toStdString();
    const int key = dlg.ModifyingPurchaseID();
    // Cast to a date and then to text, which drops the time of day and leaves the form 2026-11-03.
    EXPECT_EQ(
        Text(QStringLiteral("select cast(cast(CreationDateTime as date) as varchar(10)) from t_Jxc_Purchase "
                            "where PurchaseID=%1")
                 .arg(key)),
        QStringLiteral("2026-11-03"));
    // The order number is built from the picked day too, not from the day of entry.
    EXPECT_TRUE(dlg.EditPurchaseIDString->text().contains(QStringLiteral("-20261103-")))
        << dlg.EditPurchaseIDString->text().toStdString();
}

// Orders and their lines on three days: the purchase tab's date items load
// the orders of their range ("其它时段" the one picked, nothing when the
// dialog is cancelled), and the purchase-line list's dated loads keep the
// lines of orders made in the range.
TEST_F(PurchaseScreensDb, DateRangesLoadTheOrdersAndLinesMadeInThem)
{
    // Two suppliers and two goods are spread over the orders, so that each load has rows it must
    // leave out.
    const int s1 = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    const int s2 = AddFriend(fkJxcSupplier, QStringLiteral("南方电器"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddGoods(2, QStringLiteral("垫片"), 0);
    AddPurchase(1, s1, 5, 5); // 2024-03-15
    AddPurchaseLine(11, 1, 1, 1, 5, 0);
    AddPurchase(2, s1, 3, 3);
    AddPurchaseLine(21, 2, 1, 2, 3, 0);
    AddPurchase(3, s2, 4, 4);
    AddPurchaseLine(31, 3, 1, 1, 2, 0);
    AddPurchaseLine(32, 3, 2, 2, 2, 0);
    // Order 2 moves to today and order 3 to yesterday at nine, while order 1 keeps its day in
    // March 2024.
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set CreationDateTime='NOW' where PurchaseID=2"));
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set CreationDateTime=dateadd(-1 day to current_date) + "
                     "time '09:00' where PurchaseID=3"));
    db.CommitTrans();

    TJxcPurchaseScreensSetup::Register();
    TJxcFormPurchase form;
    form.show();
    // Reads the order keys in the sequence shown, so the sorting is compared as well.
    auto orders = [&form] {
        QList<int> ids;
        TDataSet* q = form.frmMaster->QueryPurchase();
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("PurchaseID")).AsInteger();
        return ids;
    };
    EXPECT_EQ(orders(), QList<int>({2})); // it opens on today's
    form.menuCreationDateTime_Yesterday->trigger();
    EXPECT_EQ(orders(), QList<int>({3}));
    form.menuCreationDateTime_10Days->trigger();
    // The ten days take in today and yesterday; the order of 2024 is left out.
    EXPECT_EQ(orders(), QList<int>({2, 3}));
    form.menuCreationDateTime_AllDays->trigger();
    EXPECT_EQ(orders(), QList<int>({1, 2, 3}));
    // Fills in the range and confirms it. This must be in place before the menu item is triggered,
    // which opens the dialog and waits for it.
    modaldriver::WhenShown<TKestDlgSelectDateTimeRange>([](TKestDlgSelectDateTimeRange* D) {
        D->SetS_DateTime(dtv::EncodeDate(2024, 3, 1));
        D->SetE_DateTime(dtv::EncodeDate(2024, 4, 1));
        D->btnOK->click();
    });
    form.menuCreationDateTime_OtherDays->trigger();
    EXPECT_EQ(orders(), QList<int>({1}));
    // The same dialog, cancelled this time.
    modaldriver::WhenShown<TKestDlgSelectDateTimeRange>([](TKestDlgSelectDateTimeRange* D) { D->reject(); });
    form.menuCreationDateTime_OtherDays->trigger();
    // After cancelling, the list still shows the range picked before.
    EXPECT_EQ(orders(), QList<int>({1}));
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcPurchase);

    // Today at midnight, so that adding or taking off whole days gives day limits.
    const TDateTime today = dtv::Today();
    const TDateTime march = dtv::EncodeDate(2024, 3, 1);
    // One list serves all the cases, so each load must also replace what the one before had shown.
    TJxcFramePurchaseDetailGrid list;
    // The load is a function, so that it runs inside the loop and not while the table of cases is
    // built.
    struct Case {
        const char* Name;
        std::function<bool()> Load;
        QStringList Lines; // order and goods name of each line shown
    };
    // LoadRecords_ByPurchaseDateTime is called with the end of the range before its start; the two
    // other dated loads take the start first. march + 31 is the first of April.
    const QList<Case> cases = {
        {"made today", [&] { return list.LoadRecords_ByPurchaseDateTime(today + 1, today); },
            {QStringLiteral("2 G2")}},
        {"since yesterday", [&] { return list.LoadRecords_ByPurchaseDateTime(today + 1, today - 1); },
            {QStringLiteral("2 G2"), QStringLiteral("3 G1"), QStringLiteral("3 G2")}},
        {"a supplier's since yesterday",
            [&] { return list.LoadRecords_ByFriendID_ByDateTime(s2, today - 1, today + 1); },
            {QStringLiteral("3 G1"), QStringLiteral("3 G2")}},
        {"a goods' in March 2024",
            [&] { return list.LoadRecords_ByGoodsID_ByPurchaseDateTime(1, march, march + 31); },
            {QStringLiteral("1 G1")}},
        {"a goods' since yesterday",
            [&] { return list.LoadRecords_ByGoodsID_ByPurchaseDateTime(2, today - 1, today + 1); },
            {QStringLiteral("2 G2"), QStringLiteral("3 G2")}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.Load()) << c.Name;
        QStringList shown;
        // The goods names read G1 and G2, as AddPurchaseLine stores them on the lines.
        TDataSet* q = list.QueryDetail();
        for (q->First(); !q->Eof(); q->Next())
            shown << QStringLiteral("%1 %2")
                         .arg(q->FieldByName(QStringLiteral("PurchaseID")).AsInteger())
                         .arg(q->FieldByName(QStringLiteral("GoodsName")).AsString());
        EXPECT_EQ(shown, c.Lines) << c.Name;
    }
}

// The three purchase batch dialogs through their own widgets: the tick
// column first and the track's columns, ticks by a click and by the space
// key, and OK runs exactly the two orders ticked of three.
TEST_F(PurchaseScreensDb, BatchDialogsTickByClickAndSpaceAndRunOnlyTheTickedOrders)
{
    // Three orders of 2 pieces for 2 in money. Order 2, the one not to be ticked, belongs to the
    // other supplier.
    const int s1 = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    const int s2 = AddFriend(fkJxcSupplier, QStringLiteral("东门建材"));
    AddGoods(1, QStringLiteral("A"), 0);
    for (int id : {1, 2, 3}) {
        AddPurchase(id, id == 2 ? s2 : s1, 2, 2);
        AddPurchaseLine(10 + id, id, 1, 1, 2, 0);
    }
    // AddPurchase stores 'S' as the name on the order, so the real names are written in
    // afterwards.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Purchase set FriendName='华强五金' where FriendID=%1").arg(s1)));
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Purchase set FriendName='东门建材' where FriendID=%1").arg(s2)));
    db.CommitTrans();
    struct Case {
        // Picks the track the dialog works on; State is the column where the result of the run is
        // read.
        TJxcDlgPurchaseBatch::TKind Kind;
        const char* State;
        QStringList Titles;
        const char* Sum;
    };
    // The columns the three kinds share. The title of the tick column is a single space.
    const QStringList head = {" ", "采购单号", "供应商", "商品摘要", "总金额"};
    // Two orders of 2 are ticked, so the sum is 4: pieces without decimals for the receipt, money
    // with two for the others.
    const Case cases[] = {
        {TJxcDlgPurchaseBatch::kStockIn, "StockInState",
            head + QStringList {"入库状态", "应入库", "已入库", "未入库", "物流公司", "采购时间"}, "4"},
        {TJxcDlgPurchaseBatch::kPayment, "PaymentState",
            head + QStringList {"物流公司", "付款状态", "应付款", "已付款", "未付款", "采购时间"}, "4.00"},
        {TJxcDlgPurchaseBatch::kInvoice, "InvoiceState",
            head + QStringList {"物流公司", "发票状态", "应收票", "已收票", "未收票", "采购时间"}, "4.00"},
    };
    // The three runs use the same orders. Receiving does not touch payment or invoice, so each
    // track is still fully open when its turn comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.State);
        TJxcDlgPurchaseBatch dlg(c.Kind);
        ASSERT_TRUE(dlg.Init());
        dlg.show();
        // Lets the window lay itself out, since the clicks go to places within the grid.
        QApplication::processEvents();
        TDBGridEh* grid = dlg.frmPurchase->Grid1;
        EXPECT_EQ(gridtexts::Titles(grid), c.Titles);
        EXPECT_EQ(dlg.frmHeader->btnCheckByFriend->text(), QStringLiteral("筛选供应商"));
        ASSERT_EQ(grid->model()->rowCount(), 3);
        // A click in the tick column ticks the row at once, here the first one.
        gridinput::ClickCell(grid, 0, QStringLiteral("Calc_Checked"));
        EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共1笔)"));
        // A click in another column moves to the second row without ticking it. The down key goes
        // on to the third, and the space key ticks that.
        gridinput::ClickCell(grid, 1, QStringLiteral("FriendName"));
        gridinput::PressKey(grid, Qt::Key_Down);
        gridinput::PressKey(grid, Qt::Key_Space);
        EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "", "√"}));
        // The count follows the key through the list's tick timer.
        QElapsedTimer wait;
        wait.start();
        // Waits up to ten seconds for the count and goes on as soon as it is right. The check
        // after the loop fails if it did not come.
        while (dlg.lblCheckedRecordCount->text() != QStringLiteral("(共2笔)") && wait.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共2笔)"));
        EXPECT_EQ(dlg.EditSum->text(), QString::fromLatin1(c.Sum));
        // Answers left from the run before must not be used up by this one.
        ui.MessageAnswers.clear();
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
        dlg.btnOK->click();
        EXPECT_TRUE(dlg.Ran()) << ui.LastMessage().toStdString();
        // Orders 1 and 3 are done; order 2 in the middle had no tick and keeps its state.
        for (int id : {1, 2, 3})
            EXPECT_EQ(Purchase(QString::fromLatin1(c.State), id), id == 2 ? int(nsNone) : int(nsAll)) << id;
    }
}

// The toolbar ticks all, none, or one supplier's orders from its menu
// (names padded so the counts line up); OK without a tick refuses.
TEST_F(PurchaseScreensDb, BatchToolbarTicksAllNoneAndOneSuppliersOrders)
{
    const int s1 = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    const int s2 = AddFriend(fkJxcSupplier, QStringLiteral("东门建材"));
    // The first supplier has two orders, 100 and 300, and the second one has 200, so each choice
    // gives a different sum.
    AddPurchase(1, s1, 100);
    AddPurchase(2, s2, 200);
    AddPurchase(3, s1, 300);
    // The filter menu lists suppliers by name, so the orders need their real names in place of the
    // fixture's 'S'.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Purchase set FriendName='华强五金' where FriendID=%1").arg(s1)));
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Purchase set FriendName='东门建材' where FriendID=%1").arg(s2)));
    db.CommitTrans();
    TJxcDlgPurchaseBatch dlg(TJxcDlgPurchaseBatch::kPayment);
    ASSERT_TRUE(dlg.Init());
    dlg.show();
    TDBGridEh* grid = dlg.frmPurchase->Grid1;
    // Nothing is ticked yet, so the run is refused before it starts.
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("没有打勾！请在要批处理的单据前打勾！"));
    dlg.frmHeader->btnCheckAll->click();
    EXPECT_EQ(gridinput::Ticks(grid), QStringList({"√", "√", "√"}));
    // All three orders: 100 + 200 + 300 = 600.
    EXPECT_EQ(dlg.EditSum->text(), QStringLiteral("600.00"));
    dlg.frmHeader->btnCheckClear->click();
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共0笔)"));

    dlg.frmHeader->btnCheckByFriend->click();
    QStringList items;
    // A separator counts as an action too and gives the empty text expected as the third item.
    for (QAction* a : dlg.frmHeader->PopupMenuFriends->actions())
        items << a->text();
    dlg.frmHeader->PopupMenuFriends->hide();
    // Sorted by name; each padded to 25 bytes of GBK width.
    EXPECT_EQ(items,
        QStringList({QStringLiteral("东门建材%1 (1笔)").arg(QString(17, u' ')),
            QStringLiteral("华强五金%1 (2笔)").arg(QString(17, u' ')), QString(),
            QStringLiteral("取消筛选")}));
    const int last = int(items.size()) - 1;
    // Entry 1 is the supplier with two orders. Choosing it narrows the list to them and ticks them
    // both: 100 + 300 = 400.
    dlg.frmHeader->PopupMenuFriends->actions()[1]->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共2笔)"));
    EXPECT_EQ(dlg.EditSum->text(), QStringLiteral("400.00"));
    // The menu is opened again before the entry that ends the filter is chosen.
    dlg.frmHeader->btnCheckByFriend->click();
    // Ending the filter brings all three orders back and takes the ticks off.
    dlg.frmHeader->PopupMenuFriends->actions()[last]->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(dlg.lblCheckedRecordCount->text(), QStringLiteral("(共0笔)"));
}

// A stored purchase payment from the money list ("采购付款"): "修改" opens
// it with its amount fixed, the changed account, remark and date are
// stored; "查看采购单 <…>" opens its order. A payment of an order paid
// beyond its goods money is refused.
TEST_F(PurchaseScreensDb, AStoredPaymentIsCorrectedAndItsOrderOpenedFromTheMoneyList)
{
    TJxcPurchaseScreensSetup::Register();
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 100);
    // Paid through the model and not by SQL, so that the order's paid amount and the ledger row
    // are made together. The key of the row comes back in changeID.
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = 1;
    e.Money = 40;
    e.AccountName = QStringLiteral("现金");
    int changeID = 0;
    QString error;
    ASSERT_TRUE(TJxcPurchasePaymentUtils::Pay(e, changeID, error)) << error.toStdString();
    const QString number = TJxcPurchaseDB::GetPurchaseIDString(1);

    TJxcFrameAccountChangeGrid2_PurchasePayment list;
    ASSERT_TRUE(list.LoadRecords_All());
    list.show();
    QString title, amount;
    bool amountFixed = false;
    // Notes how the dialog opened, then changes the account, the remark and the date and confirms.
    modaldriver::WhenShown<TJxcDlgPurchaseMoney_Single>([&](TJxcDlgPurchaseMoney_Single* d) {
        title = d->windowTitle();
        amount = d->EditThisMoney->text();
        amountFixed = d->EditThisMoney->isReadOnly();
        d->cboAccountName->setCurrentText(QStringLiteral("建设银行"));
        d->MemoRemark->setText(QStringLiteral("补记"));
        d->dtpBusinessDateTime->setDateTime(QDateTime(QDate(2026, 11, 20), QTime(9, 30)));
        d->btnOK->click();
    });
    // The click returns once the dialog has been closed by the callback above.
    list.btnModify->click();
    EXPECT_EQ(title, QStringLiteral("采购付款 <采购单号：%1>").arg(number));
    EXPECT_EQ(amount, QStringLiteral("40.00"));
    EXPECT_TRUE(amountFixed);
    // The shared end of the queries below; it starts with a blank because the select part is put
    // in front of it.
    const QString where = QStringLiteral(" from t_Jxc_Account_Change where ChangeID=%1").arg(changeID);
    EXPECT_EQ(Text(QStringLiteral("select AccountName") + where), QStringLiteral("建设银行"));
    EXPECT_EQ(Text(QStringLiteral("select Remark") + where), QStringLiteral("补记"));
    EXPECT_EQ(Text(QStringLiteral("select cast(cast(BusinessDateTime as date) as varchar(10))") + where),
        QStringLiteral("2026-11-20"));
    // The order still has 40 paid; the correction has not counted the payment twice.
    EXPECT_EQ(PurchaseMoney("PaidMoney", 1), 40);

    // The menu entry is looked up by its object name, as its text changes with the row.
    auto* view = list.findChild<QAction*>(QStringLiteral("popModifyPurchase"));
    ASSERT_NE(view, nullptr);
    // Emitted by hand: this is the moment the list writes the current order's number into the
    // entry, and no menu has to appear for it.
    emit list.PopupMenuRight->aboutToShow();
    EXPECT_EQ(view->text(), QStringLiteral("查看采购单 <%1>").arg(number));
    QString orderTitle;
    modaldriver::WhenShown<TJxcDlgPurchase>([&](TJxcDlgPurchase* d) {
        orderTitle = d->windowTitle();
        d->reject();
    });
    view->trigger();
    EXPECT_TRUE(orderTitle.contains(number)) << orderTitle.toStdString();

    // Paid beyond the goods money: the record stays as it was.
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set PaidMoney=120 where PurchaseID=1"));
    // Committed so that the dialog reads the 120 when it looks at the order.
    db.CommitTrans();
    // The refused OK leaves the dialog open, so it has to be rejected afterwards. Otherwise the
    // click below would not return.
    modaldriver::WhenShown<TJxcDlgPurchaseMoney_Single>([](TJxcDlgPurchaseMoney_Single* d) {
        d->MemoRemark->setText(QStringLiteral("再改"));
        d->btnOK->click();
        d->reject();
    });
    list.btnModify->click();
    // 120 paid against goods for 100 stops the change, and the stored remark is still the earlier
    // one.
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("不能再修改"))) << ui.LastMessage().toStdString();
    EXPECT_EQ(Text(QStringLiteral("select Remark") + where), QStringLiteral("补记"));
}

// The order dialog's " 状态 " tab: per track its state and the total, done
// and open amount; the new-supplier button drops down both ways of making one.
TEST_F(PurchaseScreensDb, TheStateTabShowsEachTracksAmountsAndTheSupplierMenuBothWays)
{
    // One track for each stage: payment and receipt partly done, invoicing complete.
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 10.5, 7);
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set PaidMoney=4, PaymentState=1, StockInQty=2, StockInState=1, "
                     "InvoicedMoney=10.5, InvoiceState=2 where PurchaseID=1"));
    db.CommitTrans();
    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForModify(1, 0));
    // Checks along the way that each field is read-only, then gives its text.
    auto texts = [](std::initializer_list<QLineEdit*> AEdits) {
        QStringList out;
        for (QLineEdit* e : AEdits) {
            EXPECT_TRUE(e->isReadOnly());
            out << e->text();
        }
        return out;
    };
    // Total, done, open: 10.50 - 4.00 = 6.50.
    EXPECT_EQ(texts({dlg.EditPaymentMoney1, dlg.EditPaymentMoney2, dlg.EditPaymentMoney3}),
        QStringList({"10.50", "4.00", "6.50"}));
    // The receipt track shows pieces: 7 - 2 = 5.
    EXPECT_EQ(
        texts({dlg.EditStockInQty1, dlg.EditStockInQty2, dlg.EditStockInQty3}), QStringList({"7", "2", "5"}));
    // A finished track shows 0.00 as open and does not leave the field empty.
    EXPECT_EQ(texts({dlg.EditInvoiceMoney1, dlg.EditInvoiceMoney2, dlg.EditInvoiceMoney3}),
        QStringList({"10.50", "10.50", "0.00"}));
    // Shown in the dialog, every row of the page is as high as its text needs.
    dlg.show();
    // The state page is the second one. It must be the current page, with its events handled,
    // before heights mean anything.
    dlg.PageControlSummary->setCurrentIndex(1);
    QApplication::processEvents();
    // minimumSizeHint is the least height at which the text fits, so a smaller row would cut it
    // off.
    for (QLineEdit* e : dlg.PageControlSummary->currentWidget()->findChildren<QLineEdit*>())
        EXPECT_GE(e->height(), e->minimumSizeHint().height()) << e->text().toStdString();
    for (QLabel* l : dlg.PageControlSummary->currentWidget()->findChildren<QLabel*>())
        EXPECT_GE(l->height(), l->minimumSizeHint().height()) << l->text().toStdString();
    QStringList groups;
    for (QGroupBox* g : dlg.PageControlSummary->findChildren<QGroupBox*>())
        groups << g->title();
    EXPECT_EQ(groups, QStringList({"付款状态", "入库状态", "发票状态"}));
    QStringList items;
    // Reads the button's menu without opening it, and both ways of making a supplier must be
    // there.
    for (QAction* a : dlg.btnNewFriend->menu()->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"新建供应商", "新建供应商(粘贴方式)"}));
}

// The sales and purchase windows share their base classes, but each list
// remembers its own column layout under its own window's and list's names.
TEST_F(PurchaseScreensDb, TheSalesAndPurchaseListsRememberTheirOwnColumnWidths)
{
    // Both lists have a column FriendName, so a layout saved under a shared name would carry over
    // from one to the other.
    TJxcSalesScreensSetup::Register();
    TJxcPurchaseScreensSetup::Register();
    TTabModuleDefineList table;
    table.Init_Defines();
    // Gives a null pointer if the module is not registered, which the callers check before using
    // the window.
    auto open = [&table](TTabModuleID AID) {
        const TTabModuleDefine* tab = table.Find_ByModuleID(AID);
        const TFormClass form = tab ? TModuleFormRegistry::Find(*tab) : TFormClass();
        std::unique_ptr<QWidget> w(form.Create ? form.Create(nullptr) : nullptr);
        if (w)
            w->show();
        return w;
    };
    // Takes the first data grid frame found inside the window.
    auto grid = [](QWidget* AForm) { return AForm->findChild<TBaseFrameDataGrid*>(); };
    int designed = 0;
    {
        // Each window lives in a block of its own. It has to be closed for its widths to be kept,
        // and the next one is built new from what was kept.
        auto purchase = open(TTabModuleID::tmJxcPurchase);
        ASSERT_NE(purchase, nullptr);
        EXPECT_EQ(
            grid(purchase.get())->GridKey(), QStringLiteral("JxcFormPurchase.JxcFramePurchaseGrid.Grid1"));
        // The starting width, which the later blocks compare with.
        designed = grid(purchase.get())->Grid1->FieldColumn(QStringLiteral("FriendName"))->Width();
    }
    {
        auto sales = open(TTabModuleID::tmJxcSales);
        ASSERT_NE(sales, nullptr);
        EXPECT_EQ(grid(sales.get())->GridKey(), QStringLiteral("JxcFormSales.JxcFrameSalesGrid.Grid1"));
        // Widens the same column in the sales list by 60, as dragging its edge would.
        TColumnEh* friendName = grid(sales.get())->Grid1->FieldColumn(QStringLiteral("FriendName"));
        friendName->SetWidth(friendName->Width() + 60);
    }
    {
        auto purchase = open(TTabModuleID::tmJxcPurchase);
        // The purchase list opens with its first width, so the 60 did not reach it.
        EXPECT_EQ(grid(purchase.get())->Grid1->FieldColumn(QStringLiteral("FriendName"))->Width(), designed);
    }
    {
        auto sales = open(TTabModuleID::tmJxcSales);
        TBaseFrameDataGrid* f = grid(sales.get());
        // The sales list has kept the 60. This compares with the purchase list's width, so both
        // lists must start out with the same one for this column.
        EXPECT_EQ(f->Grid1->FieldColumn(QStringLiteral("FriendName"))->Width(), designed + 60);
        f->ResetGrid_OrdersAndWidths(); // leaves the options as they were
    }
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcSales);
    TModuleFormRegistry::Unregister(TTabModuleID::tmJxcPurchase);
}

// The sales and purchase dialogs build their line grids in shared base
// classes; each still keeps its own widths.
TEST_F(PurchaseScreensDb, TheSalesAndPurchaseDialogsRememberTheirOwnLineWidths)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    // Same plan as with the two lists: measure the purchase dialog, widen in the sales dialog,
    // then open each once more.
    int designed = 0;
    {
        TJxcDlgPurchase dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(s));
        dlg.show();
        // The key names the dialog, its editor frame and the grid. The first two differ between
        // sales and purchases although the grid is the same.
        EXPECT_EQ(dlg.frmDetail->frmEditGrid->GridKey(),
            QStringLiteral("JxcDlgPurchase.JxcFrameDetailEditorForPurchase.FrameEditGrid_ForJxcGoods.Grid1"));
        designed = dlg.frmDetail->frmEditGrid->Grid1->FieldColumn(QStringLiteral("GoodsName"))->Width();
    }
    {
        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(0));
        dlg.show();
        TFrameEditGrid* grid = dlg.frmDetail->frmEditGrid;
        EXPECT_EQ(grid->GridKey(),
            QStringLiteral("JxcDlgSales.JxcFrameDetailEditorForSales.FrameEditGrid_ForJxcGoods.Grid1"));
        // Widens the goods name column by 50 in the sales dialog alone.
        TColumnEh* name = grid->Grid1->FieldColumn(QStringLiteral("GoodsName"));
        name->SetWidth(name->Width() + 50);
    }
    {
        TJxcDlgPurchase dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(s));
        dlg.show();
        // The purchase dialog, built anew, still has the width measured at the start.
        EXPECT_EQ(
            dlg.frmDetail->frmEditGrid->Grid1->FieldColumn(QStringLiteral("GoodsName"))->Width(), designed);
    }
    {
        TJxcDlgSales dlg;
        ASSERT_TRUE(dlg.Init_ForAdd(0));
        dlg.show();
        TFrameEditGrid* grid = dlg.frmDetail->frmEditGrid;
        // The sales dialog comes back 50 wider, so its change was kept under its own key.
        EXPECT_EQ(grid->Grid1->FieldColumn(QStringLiteral("GoodsName"))->Width(), designed + 50);
        grid->ResetGridWidths(); // leaves the options as they were
    }
}

// The receipt's line editor: "更多" and a right click on the lines offer the
// current goods' records, which open in the related-records window.
TEST_F(PurchaseScreensDb, TheReceiptLinesOfferTheGoodsRecordsFromMoreAndTheRightClick)
{
    // Makes the related-records window available to the menu entries triggered below.
    TJxcDlgBusinessRecords_UI::Install();
    // Gives two lines, G1 and G2, so that the menus can be checked on a first and a second line.
    OrderOfTwoLines();
    TJxcDlgPurchaseStockIn_Single dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(1));
    dlg.show();
    auto* editor = dlg.frmDetail;
    // The menu stays open after the click and is closed by hand once it has been read.
    editor->btnMore->click();
    ASSERT_TRUE(editor->PopupMenu_EditGrid_More->isVisible());
    QStringList items;
    // Entries not offered here are hidden and left out of the list; the separator comes in as an
    // empty text.
    for (QAction* a : editor->PopupMenu_EditGrid_More->actions())
        if (a->isVisible())
            items << a->text();
    // The entries name the goods as the line stores it, G1, and not by its current name A.
    EXPECT_EQ(
        items, QStringList({"表格宽度复位", "", "查看 G1 销售记录", "查看 G1 采购记录", "查看 G1 关联记录"}));
    editor->PopupMenu_EditGrid_More->hide();

    // "表格宽度复位" puts a widened column back to its designed width.
    {
        // A second script for messages, covering the outer one within this block, so that its list
        // of hints starts empty.
        ScriptedUi ui;
        QAction* reset = editor->PopupMenu_EditGrid_More->actions()[0];
        // With no width changed yet, the reset gives a hint instead of doing anything.
        reset->trigger();
        ASSERT_EQ(ui.Hints.size(), 1);
        EXPECT_EQ(ui.Hints.last(), QStringLiteral("表格宽度是原始宽度，不需要复位！"));
        TColumnEh* name = editor->frmEditGrid->Grid1->FieldColumn(QStringLiteral("GoodsName"));
        ASSERT_NE(name, nullptr);
        const int designed = name->Width();
        name->SetWidth(designed + 40);
        // Now there is something to put back: the width returns, and the number of hints stays at
        // 1.
        reset->trigger();
        EXPECT_EQ(ui.Hints.size(), 1);
        EXPECT_EQ(name->Width(), designed);
    }

    QString caption;
    modaldriver::WhenShown<TJxcDlgBusinessRecords>([&caption](TJxcDlgBusinessRecords* d) {
        caption = d->windowTitle();
        d->reject();
    });
    // Entry 3 opens the purchase records of the first line's goods.
    editor->PopupMenu_EditGrid_More->actions()[3]->trigger();
    EXPECT_EQ(caption, QStringLiteral("采购记录 - 商品名称：A")); // the goods as its list names it

    // A right click on the second line: that line's goods.
    TDBGridEh* grid = editor->frmEditGrid->Grid1;
    // Moves to the second line first, as the menu speaks of the current goods.
    gridinput::ClickCell(grid, 1, QStringLiteral("GoodsName"));
    // The centre of a cell in the second row, measured within the grid's viewport.
    const QPoint at = grid->visualRect(grid->model()->index(1, 0)).center();
    // Only the release of the right button is sent, as that is what brings up the menu. No button
    // is held down any more at that moment, hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid->viewport()->mapToGlobal(at), Qt::RightButton,
        Qt::NoButton, Qt::NoModifier);
    // Goes to the viewport, the widget that receives mouse events in an item view.
    QApplication::sendEvent(grid->viewport(), &release);
    ASSERT_TRUE(editor->PopupMenu_EditGrid_Right->isVisible());
    QStringList right;
    for (QAction* a : editor->PopupMenu_EditGrid_Right->actions())
        right << a->text();
    editor->PopupMenu_EditGrid_Right->hide();
    EXPECT_EQ(right, QStringList({"查看销售记录 G2", "查看采购记录 G2", "查看关联记录 G2"}));
}

// A batch payment records each order's open money to the cent, and the sum
// it shows before the run is the sum of what it records.
TEST_F(PurchaseScreensDb, ABatchPaymentShowsTheSumItRecordsToTheCent)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    // Each of the 30 orders owes 25.925 and is paid 25.93. Added up after rounding that is 777.90;
    // rounding the sum of the raw amounts would give 777.75.
    for (int id = 1; id <= 30; ++id)
        AddPurchase(id, s, 25.925);
    TJxcDlgPurchaseBatch dlg(TJxcDlgPurchaseBatch::kPayment);
    ASSERT_TRUE(dlg.Init());
    dlg.frmHeader->btnCheckAll->click();
    dlg.ActionEvent_AfterChecked();
    // The sum on show before the run already has the rounded amounts.
    EXPECT_EQ(dlg.EditSum->text(), QStringLiteral("777.90"));
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("批处理结束，一共付款777.90元！"));
    // Reads back what the run wrote, as text with two decimals, so that no binary rounding blurs
    // the comparison.
    EXPECT_EQ(
        Text("select cast(cast(sum(OutMoney) as numeric(18,2)) as varchar(30)) from t_Jxc_Account_Change"),
        QStringLiteral("777.90"));
}

// "单笔入库" from the purchase list: this receipt's date, quantity and time
// on "本次入库", the remark on "内部备注"; stored, the receipt reopens from
// the receipts list showing what was saved.
TEST_F(PurchaseScreensDb, TheSingleReceiptKeepsItsQuantityAndRemarkOnItsPages)
{
    TJxcPurchaseScreensSetup::Register();
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("螺丝"), 0);
    AddPurchase(1, s, 5, 5);
    AddPurchaseLine(11, 1, 1, 1, 5, 0);
    // The list is used by itself, without the purchase tab around it.
    TJxcFramePurchaseGrid list;
    list.resize(1000, 400);
    list.show();
    ASSERT_TRUE(list.LoadRecords_All());
    // Drops down the receipt menu. It is found by name and closed, and its first entry is
    // triggered directly.
    list.btnStockIn->click();
    auto* menu = list.findChild<QMenu*>(QStringLiteral("PopupMenuStockIn"));
    ASSERT_NE(menu, nullptr);
    menu->hide();
    QString title, quantity;
    QStringList pages;
    // Reads the title, the page names and the proposed quantity, adds a remark and confirms, all
    // while the modal dialog is open.
    modaldriver::WhenShown<TJxcDlgPurchaseStockIn_Single>([&](TJxcDlgPurchaseStockIn_Single* d) {
        title = d->windowTitle();
        for (int i = 0; i < d->PageControl->count(); ++i)
            pages << d->PageControl->tabText(i);
        quantity = d->EditInGoodsQty->text();
        d->MemoRemarkForSelf->setPlainText(QStringLiteral("到货"));
        d->btnOK->click();
    });
    menu->actions().at(0)->trigger();
    EXPECT_EQ(title, QStringLiteral("单笔入库 <采购单号：CG-20240315-000001>"));
    EXPECT_EQ(pages, QStringList({"本次入库", "内部备注"}));
    // Nothing has been received yet, so the whole 5 is proposed.
    EXPECT_EQ(quantity, QStringLiteral("5"));
    EXPECT_EQ(Text("select RemarkForSelf from t_Jxc_Stock_In where PurchaseID=1"), QStringLiteral("到货"));

    TJxcFramePurchaseStockInGrid receipts;
    // A second list loads the receipt from the database, so what it opens is the stored record.
    ASSERT_TRUE(receipts.LoadRecords_ByFriendID(s));
    QString storedQty, storedRemark;
    // Only looks at the stored values; closing by reject leaves the record as it is.
    modaldriver::WhenShown<TJxcDlgPurchaseStockIn_Single>([&](TJxcDlgPurchaseStockIn_Single* d) {
        storedQty = d->EditInGoodsQty->text();
        storedRemark = d->MemoRemarkForSelf->toPlainText();
        d->reject();
    });
    receipts.popModify->trigger();
    EXPECT_EQ(storedQty, QStringLiteral("5"));
    EXPECT_EQ(storedRemark, QStringLiteral("到货"));
}

// 采购单 › 添加采购 › 更多 › 导入旧销售单: a line keeps the copy of the
// goods its sales line stored (name, number, spec, unit), not the goods as
// renamed since, and the purchase stores that copy.
TEST_F(PurchaseScreensDb, ImportedSalesLinesKeepTheGoodsAsTheyWereSold)
{
    TJxcSalesScreensSetup::Register();
    AddGoods(1, QStringLiteral("螺丝"), 100, 2);
    // Number and spec are added by SQL, so the goods list in memory has to be loaded again before
    // the sale copies them.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Goods set GoodsNo='LS-01', GoodsSpec1='M3' where GoodsID=1")));
    ASSERT_TRUE(goods.LoadFromDB_All());
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("张三商行"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    db.CommitTrans();
    {
        TJxcDlgSales sale;
        ASSERT_TRUE(sale.Init_ForAdd(customer));
        sale.show();
        ASSERT_TRUE(sale.frmDetail->Lines().AddRecord_ByGoods(*goods.Find_ByGoodsID(1), true, 2));
        sale.btnSave->click();
        ASSERT_EQ(Count(QStringLiteral("t_Jxc_Sales_Detail")), 1) << ui.LastMessage().toStdString();
    }
    // Changes all four fields afterwards, so that the old copy and the current goods differ in
    // each of them.
    modaldriver::WhenShown<TJxcDlgGoods>([](TJxcDlgGoods* d) {
        gridinput::TypeOver(d->EditGoodsName, QStringLiteral("螺丝钉"));
        gridinput::TypeOver(d->EditGoodsNo, QStringLiteral("LS-02"));
        gridinput::TypeOver(d->EditGoodsSpec1, QStringLiteral("M4"));
        gridinput::TypeOver(d->cboGoodsUnit->lineEdit(), QStringLiteral("包"));
        d->btnOK->click();
    });
    ASSERT_TRUE(TJxcDlgGoods_UI::Show_ForModify(nullptr, 1));
    // Name and unit joined together, to be sure the change has reached the table before the
    // import.
    ASSERT_EQ(
        Text(QStringLiteral("select GoodsName || GoodsUnit from t_Jxc_Goods")), QStringLiteral("螺丝钉包"));

    TJxcDlgPurchase dlg;
    ASSERT_TRUE(dlg.Init_ForAdd(supplier));
    dlg.show();
    TFrameEditGrid* grid = dlg.frmDetail->frmEditGrid;
    dlg.frmDetail->btnMore->click();
    // The entry for importing a sale is on offer in the purchase dialog.
    ASSERT_TRUE(grid->mniBase_ImportOldSalesDetails->isVisible());
    grid->PopupMenu_Base_More->hide();
    // Confirms the picker at once, which takes the order it opens on; there is one sale in the
    // database.
    modaldriver::WhenShown<TJxcDlgSelectSales>([](TJxcDlgSelectSales* d) { d->btnOK->click(); });
    grid->mniBase_ImportOldSalesDetails->trigger();
    const QStringList fields = {QStringLiteral("GoodsNo"), QStringLiteral("GoodsName"),
        QStringLiteral("GoodsSpec1"), QStringLiteral("GoodsUnit")};
    QStringList shown;
    // There is a single line in the grid, so each field gives one text and the list can be
    // compared with the four sold values.
    for (const QString& f : fields)
        shown << gridtexts::Column(dlg.frmDetail->Grid1, f);
    const QStringList sold
        = {QStringLiteral("LS-01"), QStringLiteral("螺丝"), QStringLiteral("M3"), QStringLiteral("个")};
    EXPECT_EQ(shown, sold);
    // The stored line is read separately, since the grid could be right and the save still fetch
    // the goods anew.
    dlg.btnSave->click();
    QStringList stored;
    for (const QString& f : fields)
        stored << Text(QStringLiteral("select %1 from t_Jxc_Purchase_Detail").arg(f));
    EXPECT_EQ(stored, sold) << ui.LastMessage().toStdString();
    // The picker and the sales hooks are shared by the program. The fixture's TearDown resets the
    // purchase hooks alone, so these are put back here.
    TJxcFrameDetailEditor::SalesOrderPicker() = {};
    JxcSalesGridHooks() = TJxcSalesGridHooks();
}

// A scan landing in the amount of 单笔收款, 单笔开票, 单笔付款 or 单笔收票
// (each opens there, the open amount selected), then Enter and 确定: an
// amount above what is open is asked about first. 否 goes back to the amount
// and stores nothing; 是 stores it, as any amount is taken.
TEST_F(PurchaseScreensDb, AScanInASingleMoneyWindowIsAskedAboutBeforeItReachesTheLedger)
{
    // Money and invoice are tried on different orders of each side, so one case does not change
    // the open amount of another.
    AddCustomer(3, QStringLiteral("张三商行"));
    AddSales(1, 3, QStringLiteral("张三商行"), 15);
    AddSales(2, 3, QStringLiteral("张三商行"), 12.5);
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 10);
    AddPurchase(2, s, 10);
    struct Case {
        const char* Window;
        std::function<int()> Open;
        const char* Proposed; // selected at opening
        const char* Question;
        const char* Ledger; // the amounts of the order's ledger rows
        const char* Done; // the order's done money
    };
    // The ledger queries use list(), which gives null while an order has no row; Text shows that
    // as an empty string. For the payment windows the rows are in the account changes, for the
    // others in the invoice tables.
    const Case cases[] = {
        {"单笔收款", [] { return TJxcDlgSalesCollect_Single_UI::Show_ForAdd(nullptr, 1); }, "15.00",
            "收款金额6901234567890.00元大于未收金额15.00元，确定吗？",
            "select list(cast(InMoney as varchar(30))) from t_Jxc_Account_Change where SalesID=1",
            "select cast(CollectedMoney as varchar(30)) from t_Jxc_Sales where SalesID=1"},
        {"单笔开票", [] { return TJxcDlgSalesInvoice_Single_UI::Show_ForAdd(nullptr, 2); }, "12.50",
            "开票金额6901234567890.00元大于未开票金额12.50元，确定吗？",
            "select list(cast(InvoiceMoney as varchar(30))) from t_Jxc_Sales_Invoice where SalesID=2",
            "select cast(InvoicedMoney as varchar(30)) from t_Jxc_Sales where SalesID=2"},
        {"单笔付款", [] { return TJxcDlgPurchasePay_UI::Show_ForAdd_Manual(nullptr, 1); }, "10.00",
            "付款金额6901234567890.00元大于未付金额10.00元，确定吗？",
            "select list(cast(OutMoney as varchar(30))) from t_Jxc_Account_Change where PurchaseID=1",
            "select cast(PaidMoney as varchar(30)) from t_Jxc_Purchase where PurchaseID=1"},
        {"单笔收票", [] { return TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd(nullptr, 2); }, "10.00",
            "发票金额6901234567890.00元大于未收发票金额10.00元，确定吗？",
            "select list(cast(InvoiceMoney as varchar(30))) from t_Jxc_Purchase_Invoice where PurchaseID=2",
            "select cast(InvoicedMoney as varchar(30)) from t_Jxc_Purchase where PurchaseID=2"},
    };
    // Thirteen digits, as a scanner types them, and also a valid amount in a money field.
    const QString scan = QStringLiteral("6901234567890");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        // Messages and answers are cleared, so that the count of questions below belongs to this
        // window alone.
        ui.Messages.clear();
        ui.MessageAnswers.clear();
        // Filled in by the callback and compared after the window has closed.
        QString opened, selected, afterNo, ledgerAfterNo;
        bool openAfterNo = false;
        bool focusAfterNo = false;
        bool closed = false;
        // Waits for any dialog, as the four windows are opened by different classes, and finds
        // their fields by object name.
        modaldriver::WhenShown<QDialog>([&](QDialog* d) {
            auto* amount = d->findChild<QLineEdit*>(QStringLiteral("EditThisMoney"));
            auto* ok = d->findChild<QPushButton*>(QStringLiteral("btnOK"));
            ASSERT_NE(amount, nullptr);
            ASSERT_NE(ok, nullptr);
            d->activateWindow();
            opened = amount->text();
            selected = amount->selectedText();
            // The keys go where the caret is, not to a named field, as a scanner's would. The
            // digits replace the selected proposal, and the final return is the Enter.
            typedkeys::AtCaret(scan + QStringLiteral("\r"));
            // The answer 否 is queued for the first click on OK.
            ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
            if (d->isVisible())
                ok->click();
            openAfterNo = d->isVisible();
            focusAfterNo = amount->hasFocus();
            // The typed amount is selected again, so that the next key replaces it.
            afterNo = amount->selectedText();
            // Read while the window is still open, between the two answers.
            ledgerAfterNo = Text(QString::fromUtf8(c.Ledger));
            ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
            if (d->isVisible())
                ok->click();
            // Closes the window if the second OK did not, so that a failed case ends and does not
            // wait for ever.
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        // A key above 0 tells that a record was stored.
        EXPECT_GT(c.Open(), 0) << ui.LastMessage().toStdString();
        EXPECT_EQ(opened, QString::fromLatin1(c.Proposed));
        EXPECT_EQ(selected, opened);
        // One question for each click on OK. The Enter after the scan has asked nothing and stored
        // nothing.
        ASSERT_EQ(ui.Messages.size(), 2);
        for (const auto& m : ui.Messages) {
            EXPECT_EQ(m.Text, QString::fromUtf8(c.Question));
            // The default answer is No, so that a further Enter from a scanner would not confirm
            // the amount.
            EXPECT_EQ(m.Flags, MsgFlags::IconWarning | MsgFlags::YesNo | MsgFlags::DefaultNo);
        }
        // 否: back in the amount, the scan selected, nothing in the ledger.
        EXPECT_TRUE(openAfterNo);
        EXPECT_TRUE(focusAfterNo);
        EXPECT_EQ(afterNo, scan);
        EXPECT_EQ(ledgerAfterNo, QString());
        // 是: stored as typed.
        EXPECT_TRUE(closed);
        EXPECT_EQ(Text(QString::fromUtf8(c.Ledger)), QStringLiteral("6901234567890.00000"));
        // The order's done money equals the one ledger row, so both were written.
        EXPECT_EQ(Text(QString::fromUtf8(c.Done)), QStringLiteral("6901234567890.00000"));
    }
}

// The batch windows of the same tracks take no typed amount: a scan typed
// where each opens (its list, on the order it was asked for) and Enter
// change nothing, and the batch stores each ticked order's open amount.
TEST_F(PurchaseScreensDb, AScanInABatchMoneyWindowNeverReachesTheLedger)
{
    // The same orders and open amounts as for the single windows: 15, 12.5, 10 and 10.
    AddCustomer(3, QStringLiteral("张三商行"));
    AddSales(1, 3, QStringLiteral("张三商行"), 15);
    AddSales(2, 3, QStringLiteral("张三商行"), 12.5);
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 10);
    AddPurchase(2, s, 10);
    struct Case {
        const char* Window;
        std::function<bool()> Open;
        const char* Ledger;
    };
    // Each window is opened on the order whose ledger is then read.
    const Case cases[] = {
        {"批量收款", [] { return TJxcDlgSalesCollect_Batch_UI::Show_OnOrder(nullptr, 1); },
            "select list(cast(InMoney as varchar(30))) from t_Jxc_Account_Change where SalesID=1"},
        {"批量开票", [] { return TJxcDlgSalesInvoice_Batch_UI::Show_OnOrder(nullptr, 2); },
            "select list(cast(InvoiceMoney as varchar(30))) from t_Jxc_Sales_Invoice where SalesID=2"},
        {"批量付款", [] { return TJxcDlgPurchasePayment_Batch_UI::Show_OnOrder(nullptr, 1); },
            "select list(cast(OutMoney as varchar(30))) from t_Jxc_Account_Change where PurchaseID=1"},
        {"批量收票", [] { return TJxcDlgPurchaseInvoice_Batch_UI::Show_OnOrder(nullptr, 2); },
            "select list(cast(InvoiceMoney as varchar(30))) from t_Jxc_Purchase_Invoice where PurchaseID=2"},
    };
    // The open amounts in the same sequence as the cases, with the five decimals of the stored
    // columns.
    const QStringList open = {"15.00000", "12.50000", "10.00000", "10.00000"};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        ui.Messages.clear();
        QString ledgerAfterScan;
        // Takes the reading right after the scan and then runs the batch, all within the open
        // window.
        modaldriver::WhenShown<QDialog>([&](QDialog* d) {
            d->activateWindow();
            // In the purchase batch list the space key in front ticks the current row. The digits
            // and the Enter that follow must not become an amount.
            typedkeys::AtCaret(QStringLiteral(" 6901234567890\r"));
            ledgerAfterScan = Text(QString::fromUtf8(c.Ledger));
            // The window should still be open after the Enter; if it were not, the click would
            // have nothing to act on.
            if (d->isVisible())
                d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            if (d->isVisible())
                d->reject();
        });
        EXPECT_TRUE(c.Open()) << ui.LastMessage().toStdString();
        // Nothing may be stored before OK is clicked.
        EXPECT_EQ(ledgerAfterScan, QString());
        // EXPECT_EQ evaluates its arguments once, so i moves on by one for each case. The amount
        // is the order's own and has nothing of the scanned digits.
        EXPECT_EQ(Text(QString::fromUtf8(c.Ledger)), open[i++]);
    }
}
