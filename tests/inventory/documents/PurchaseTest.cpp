// Purchase orders: the automatic payment, payments and invoices singly and
// in batches (all or nothing), the stock-in transaction, the quick
// purchase in one transaction, the list's loads and the guarded delete.

#include "PurchaseFixture.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/FbQuery.h"
#include "inventory/documents/model/JxcPurchaseEdit.h"
#include "inventory/documents/model/JxcPurchaseList.h"
#include "inventory/documents/model/JxcPurchaseMoney.h"
#include "inventory/documents/model/JxcPurchaseStockInTrans.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcPurchase.h"
#include "inventory/model/JxcStock.h"
#include "inventory/model/NumberState.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// Runs the purchase-order operations against a Firebird database and checks the rows they leave
// behind. A case seeds a supplier, goods and orders under fixed keys, calls an operation that
// reports through a bool and an error text or an outcome object, then reads the tables back. The
// state under test is shared: the paid, invoiced and received figures on an order must agree with
// the account changes, invoices and receipts stored for it. The supplier is added first because
// orders carry its key. The last two cases add a second connection that holds an open transaction
// while the operation runs.
TEST_F(PurchaseDb, StatesFollowTheStoredRecords)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 0);
    QString error;
    // No lines: nothing to receive; goods money 0: nothing to pay.
    ASSERT_TRUE(TJxcPurchaseThreeStates::DB_Recompute(1, error)) << error.toStdString();
    EXPECT_EQ(Purchase("StockInState", 1), int(nsZero));
    EXPECT_EQ(Purchase("PaymentState", 1), int(nsZero));
    // A payment against goods money 0 is more than owed.
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = 1;
    e.Money = 5;
    // Pay fills this with the key of the account change it wrote, so a value above 0 stands for a
    // stored payment.
    int changeID = 0;
    ASSERT_TRUE(TJxcPurchasePaymentUtils::Pay(e, changeID, error)) << error.toStdString();
    EXPECT_GT(changeID, 0);
    EXPECT_EQ(Purchase("PaymentState", 1), int(nsMore));
    EXPECT_EQ(PurchaseMoney("PaidMoney", 1), 5);
    // An amount of 0 is refused before anything is written.
    e.Money = 0;
    // The same entry is used again with its money at 0. The count of 1 below is the payment of 5
    // from before, so the refused call added no row.
    EXPECT_FALSE(TJxcPurchasePaymentUtils::Pay(e, changeID, error));
    EXPECT_EQ(error, QStringLiteral("付款金额不能为0元"));
    EXPECT_EQ(Count("t_Jxc_Account_Change"), 1);
}

// Sub_AutoPay takes just the order's key. It has to work out both the amount and the account from
// stored records, so the case first gives the supplier a payment to learn from.
TEST_F(PurchaseDb, AutoPayPaysTheOpenAmountOnTheSuppliersLastAccount)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 100);
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = 1;
    e.Money = 100;
    e.AccountName = QStringLiteral("微信");
    int id = 0;
    QString error;
    ASSERT_TRUE(TJxcPurchasePaymentUtils::Pay(e, id, error)) << error.toStdString();
    // Order 2 has no payment of its own yet, so the account name expected below can come only from
    // the payment of order 1 to the same supplier.
    AddPurchase(2, s, 7.5);
    ASSERT_TRUE(TJxcPurchasePaymentUtils::Sub_AutoPay(2));
    EXPECT_EQ(
        Text("select AccountName from t_Jxc_Account_Change where PurchaseID=2"), QStringLiteral("微信"));
    EXPECT_EQ(Scalar("select AccountChangeAction from t_Jxc_Account_Change where PurchaseID=2"), 2);
    EXPECT_EQ(Float("select OutMoney from t_Jxc_Account_Change where PurchaseID=2"), 7.5);
    EXPECT_EQ(PurchaseMoney("PaidMoney", 2), 7.5);
    EXPECT_EQ(Purchase("PaymentState", 2), int(nsAll));
    // Nothing open: nothing written.
    EXPECT_FALSE(TJxcPurchasePaymentUtils::Sub_AutoPay(2));
    // Order 3 has goods money 0 and is refused like the fully paid order 2. The final count of 2
    // is one payment for order 1 and one for order 2.
    AddPurchase(3, s, 0);
    EXPECT_FALSE(TJxcPurchasePaymentUtils::Sub_AutoPay(3));
    EXPECT_EQ(Count("t_Jxc_Account_Change"), 2);
}

// Order 3 is partly paid beforehand, so the batch must pay open amounts and not goods money: 100
// for order 1, 200 for order 2 and 300 - 50 = 250 for order 3, together 550.
TEST_F(PurchaseDb, BatchPaymentAndInvoiceAreAllOrNothing)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(1, s, 100);
    AddPurchase(2, s, 200);
    AddPurchase(3, s, 300);
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = 3;
    e.Money = 50;
    int id = 0;
    QString error;
    ASSERT_TRUE(TJxcPurchasePaymentUtils::Pay(e, id, error));
    // With false the text has at least two decimals but keeps further ones, so 550 becomes 550.00
    // and 1.23456 stays whole. With true it is cut to two places, 1.23.
    EXPECT_EQ(TJxcPurchaseBatchText::SumText(100 + 200 + 300 - 50, false), QStringLiteral("550.00"));
    EXPECT_EQ(TJxcPurchaseBatchText::SumText(1.23456, false), QStringLiteral("1.23456"));
    EXPECT_EQ(TJxcPurchaseBatchText::SumText(1.23456, true), QStringLiteral("1.23"));
    EXPECT_EQ(TJxcPurchaseBatchText::CountText(3), QStringLiteral("(共3笔)"));

    // Builds fresh arguments for each run, so nothing carries over from a failed batch to the next
    // one. The outcome is returned by value and its message is built per kind.
    auto run = [](TJxcPurchaseBatchKind AKind, const QList<int>& AIDs) {
        TJxcPurchaseBatchArgs a;
        a.Kind = AKind;
        a.PurchaseIDs = AIDs;
        a.AccountName = QStringLiteral("现金");
        a.Remark = QStringLiteral("月结");
        return TJxcPurchaseBatchRun::Run(a);
    };
    // The second order is gone: the first one's payment is rolled back too.
    TJxcPurchaseBatchOutcome out = run(TJxcPurchaseBatchKind::Payment, {1, 99, 3});
    EXPECT_FALSE(out.Ok);
    // Only the start of the message is compared, as the cause of the failure follows it. The text
    // is printed when the check fails.
    EXPECT_TRUE(out.MessageText(TJxcPurchaseBatchKind::Payment)
                    .startsWith(QStringLiteral("批处理失败！\n\n本次付款全部撤销，没有保存任何付款记录。")))
        << out.MessageText(TJxcPurchaseBatchKind::Payment).toStdString();
    // The one row is the payment of 50 made before the batch. Order 1 comes ahead of the missing
    // 99 in the list, so its payment had its turn first and must be gone again.
    EXPECT_EQ(Count("t_Jxc_Account_Change"), 1);
    EXPECT_EQ(PurchaseMoney("PaidMoney", 1), 0);

    out = run(TJxcPurchaseBatchKind::Payment, {1, 2, 3});
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(
        out.MessageText(TJxcPurchaseBatchKind::Payment), QStringLiteral("批处理结束，一共付款550.00元！"));
    // The sum covers the whole table: the earlier 50 plus the 550 of this batch gives 600, the
    // goods money of all three orders.
    EXPECT_EQ(Float("select sum(OutMoney) from t_Jxc_Account_Change"), 600);
    for (int k : {1, 2, 3})
        EXPECT_EQ(Purchase("PaymentState", k), int(nsAll)) << k;
    // Invoices follow the same rule as payments: order 1 is valid, yet the missing 99 leaves the
    // invoice table empty.
    EXPECT_FALSE(run(TJxcPurchaseBatchKind::Invoice, {1, 99}).Ok);
    EXPECT_EQ(Count("t_Jxc_Purchase_Invoice"), 0);
    out = run(TJxcPurchaseBatchKind::Invoice, {1, 2});
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(
        out.MessageText(TJxcPurchaseBatchKind::Invoice), QStringLiteral("批处理结束，一共收票300.00元！"));
    EXPECT_EQ(PurchaseMoney("InvoicedMoney", 2), 200);
    EXPECT_EQ(Purchase("InvoiceState", 2), int(nsAll));
    // Order 3 was in no invoice batch, so its state must not move although it is fully paid.
    // Payment and invoice states are kept apart.
    EXPECT_EQ(Purchase("InvoiceState", 3), int(nsNone));
}

// Covers both ways to receive goods: the single form with quantities entered per line, and the
// batch form that works out what is open. The second runs on the result of the first, so the order
// of the steps matters.
TEST_F(PurchaseDb, StockInWritesTheReceiptLedgerAndStates)
{
    const int s = OrderOfTwoLines();

    TJxcPurchaseStockInTrans_ForSingle single;
    // The order key and its stored lines are loaded before a quantity is entered. SaveData later
    // compares against these lines, and leaves its result in FInID or its reason in FError.
    single.FPurchaseID = 1;
    ASSERT_TRUE(single.FDetailList->LoadFromDB_ByPurchaseID(1));
    single.FThisQtyList->AddOne(11, 6);
    ASSERT_TRUE(single.SaveData()) << single.FError.toStdString();
    ASSERT_GT(single.FInID, 0);
    EXPECT_EQ(
        Scalar(QStringLiteral("select InTimes from t_Jxc_Stock_In where InID=%1").arg(single.FInID)), 1);
    const QString number = TJxcStockInDB::GetStockInIDString_ByInID(single.FInID);
    // The receipt number ends in the receipt key padded with zeros to six digits, so key 1 ends in
    // -000001. The date part is checked for its digits alone.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^RK-20\\d{6}-%1$").arg(single.FInID, 6, 10, QChar('0')))
                    .match(number)
                    .hasMatch())
        << number.toStdString();
    EXPECT_EQ(Stock(1), 16);
    EXPECT_EQ(Purchase("StockInState", 1), int(nsSome));

    // The batch form receives what is open: −1 of A, 4 of B.
    QString error;
    ASSERT_TRUE(TJxcPurchaseStockInTrans_UI::DoTrans(1, &error)) << error.toStdString();
    EXPECT_EQ(Scalar("select max(InTimes) from t_Jxc_Stock_In where PurchaseID=1"), 2);
    EXPECT_EQ(
        Float("select InQty from t_Jxc_Stock_Change where PurchaseDetailID=11 order by ChangeID desc rows 1"),
        -1);
    EXPECT_EQ(Float("select InQty from t_Jxc_Stock_Change where PurchaseDetailID=12"), 4);
    EXPECT_EQ(Stock(1), 15);
    EXPECT_EQ(Stock(2), 4);
    EXPECT_EQ(Purchase("StockInState", 1), int(nsAll));
    // The received quantity nets out to the ordered one: 6 - 1 = 5 of A plus 4 of B is 9.
    EXPECT_EQ(PurchaseMoney("StockInQty", 1), 9);

    // A goods no longer in the catalogue stops the receipt with nothing written.
    AddPurchase(2, s, 1, 1);
    // Goods key 77 is not among the goods added for this case. The receipt count is taken before
    // the attempt, so the check holds however many receipts came earlier.
    AddPurchaseLine(21, 2, 1, 77, 1, 0);
    const int receipts = Count("t_Jxc_Stock_In");
    EXPECT_FALSE(TJxcPurchaseStockInTrans_UI::DoTrans(2, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("找不到商品，[行号：1"))) << error.toStdString();
    EXPECT_EQ(Count("t_Jxc_Stock_In"), receipts);
}

// One Save call has to leave the order, its line, the payment and the receipt behind, so the case
// reads each table and then the three states.
TEST_F(PurchaseDb, QuickPurchaseStoresOrderPaymentAndReceiptTogether)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("A"), 2);
    TJxcQuickPurchase q;
    q.GoodsID = 1;
    q.FriendID = s;
    q.Qty = 0;
    q.Price = 2.5;
    int id = 0;
    QString error;
    EXPECT_FALSE(TJxcPurchaseQuick::Save(q, id, error));
    EXPECT_EQ(error, QStringLiteral("数量必须大于0"));
    q.Qty = 3;
    q.Price = -1;
    // Check returns the refusal text without saving, and can be asked directly. A price of 0
    // passes by this rule, while a quantity of 0 does not.
    EXPECT_EQ(TJxcPurchaseQuick::Check(q), QStringLiteral("单价必须大于等于0"));
    q.Price = 2.5;
    ASSERT_TRUE(TJxcPurchaseQuick::Save(q, id, error)) << error.toStdString();
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        Scalar(QStringLiteral("select count(*) from t_Jxc_Purchase_Detail where PurchaseID=%1").arg(id)), 1);
    // 3 pieces at 2.5 make goods money 7.5, which is also the amount paid. Stock goes from 2 to 5.
    EXPECT_EQ(PurchaseMoney("GoodsMoney", id), 7.5);
    EXPECT_EQ(
        Float(QStringLiteral("select sum(OutMoney) from t_Jxc_Account_Change where PurchaseID=%1").arg(id)),
        7.5);
    EXPECT_EQ(
        Float(QStringLiteral("select sum(InGoodsQty) from t_Jxc_Stock_In where PurchaseID=%1").arg(id)), 3);
    EXPECT_EQ(Stock(1), 5);
    EXPECT_EQ(Purchase("PaymentState", id), int(nsAll));
    EXPECT_EQ(Purchase("StockInState", id), int(nsAll));
    EXPECT_EQ(Purchase("InvoiceState", id), int(nsNone));

    // The next proposal takes the supplier and price of this purchase.
    TJxcQuickPurchase next;
    ASSERT_TRUE(TJxcPurchaseQuick::Propose(1, next));
    EXPECT_EQ(next.FriendID, s);
    EXPECT_EQ(next.Price, 2.5);
    // The quantity is not carried over from the last purchase. It stays 0, which Save refuses, so
    // it has to be entered each time.
    EXPECT_EQ(next.Qty, 0);
}

// The loads return a query description that is opened on the connection, and Keys reads the order
// keys from it. Order 12 has open money; order 13 has none but carries a phone number.
TEST_F(PurchaseDb, ListLoadsAndKeySearch)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddPurchase(12, s, 10);
    AddPurchase(13, 0, 0);
    ASSERT_TRUE(
        Exec("update t_Jxc_Purchase set PhoneNumbers='13800001111', PaymentState=4 where PurchaseID=13"));
    db.CommitTrans();
    TFbQuery q;
    ASSERT_TRUE(TJxcPurchaseListLoads::ByKey(QStringLiteral("CG-20240315-000012"), &db).Open(db, q))
        << db.LastExceptionMessage.toStdString();
    EXPECT_EQ(Keys(q), QList<int>({12}));
    // A key that is no order number also searches the phone numbers, and matches inside them:
    // 0000111 is found within 13800001111.
    ASSERT_TRUE(TJxcPurchaseListLoads::ByKey(QStringLiteral("0000111"), &db).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({13}));
    // Goods money 0 is neither open nor paid.
    ASSERT_TRUE(TJxcPurchaseListLoads::ByPaymentState(false).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>({12}));
    ASSERT_TRUE(TJxcPurchaseListLoads::ByPaymentState(true).Open(db, q));
    EXPECT_EQ(Keys(q), QList<int>());
    ASSERT_TRUE(TJxcPurchaseListLoads::RecentCount(1, TJxcPurchaseListLoads::RecordCount()).Open(db, q));
    // Asking for one recent record out of two gives order 13, the one with the higher key.
    EXPECT_EQ(Keys(q), QList<int>({13}));
}

// Order 1 has a line but no records, order 2 has an invoice. The first must go together with its
// line, the second must stay and the message must count what blocks it.
TEST_F(PurchaseDb, DeleteIsRefusedWithRecordsAndOtherwiseWhole)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("A"), 0);
    AddPurchase(1, s, 10, 1);
    AddPurchaseLine(11, 1, 1, 1, 1, 0);
    AddPurchase(2, s, 10, 1);
    QString error;
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = 2;
    e.Money = 10;
    int id = 0;
    ASSERT_TRUE(TJxcPurchaseInvoiceSave::AddInvoice(e, id, error)) << error.toStdString();
    EXPECT_FALSE(TJxcPurchaseDelete::Delete(2, error));
    EXPECT_TRUE(error.contains(QStringLiteral("采购发票记录：1条"))) << error.toStdString();
    ASSERT_TRUE(TJxcPurchaseDelete::Delete(1, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Purchase_Detail where PurchaseID=1"), 0);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Purchase where PurchaseID=1"), 0);
    // Keys of invoices are never handed out again.
    ASSERT_TRUE(Exec("delete from t_Jxc_Purchase where PurchaseID=2"));
    db.CommitTrans();
    // Both orders are gone from t_Jxc_Purchase by now. A next key taken from that table alone
    // could give 2 again, and the old invoice would then seem to belong to a new order.
    EXPECT_EQ(TJxcPurchaseDB::GetNextPurchaseID(), 3);
}

// The amounts are 4 of 10 paid and invoiced, and one piece received. The changes use a later date
// than the first entry, so a date that was not carried to the order would show. A payment's
// account name can be changed as well.
TEST_F(PurchaseDb, ModifyingAPaymentInvoiceOrReceiptMovesOnlyItsDateAndRemark)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    AddGoods(1, QStringLiteral("A"), 0);
    AddPurchase(1, s, 10, 1);
    AddPurchaseLine(11, 1, 1, 1, 1, 0);
    QString error;
    TJxcPurchaseMoneyEntry e;
    e.PurchaseID = 1;
    e.Money = 4;
    e.BusinessDateTime = dtv::EncodeDate(2024, 3, 16);
    int changeID = 0, invoiceID = 0;
    ASSERT_TRUE(TJxcPurchasePaymentUtils::Pay(e, changeID, error)) << error.toStdString();
    ASSERT_TRUE(TJxcPurchaseInvoiceSave::AddInvoice(e, invoiceID, error)) << error.toStdString();
    ASSERT_TRUE(TJxcPurchaseStockInTrans_UI::DoTrans(1, &error)) << error.toStdString();
    // DoTrans does not hand back the receipt's key, so it is read as the highest one stored.
    const int inID = Scalar("select max(InID) from t_Jxc_Stock_In");
    const TDateTime later = dtv::EncodeDate(2024, 4, 1);
    ASSERT_TRUE(TJxcPurchasePaymentUtils::ModifyPayment(
        changeID, QStringLiteral("微信"), QStringLiteral("尾款"), later, error))
        << error.toStdString();
    ASSERT_TRUE(TJxcPurchaseInvoiceSave::ModifyInvoice(invoiceID, QStringLiteral("普票"), later, error))
        << error.toStdString();
    ASSERT_TRUE(TJxcPurchaseStockInReview::Save(inID, later, QStringLiteral("到货"), error))
        << error.toStdString();
    // The amounts stay; the order's payment and invoice dates follow.
    EXPECT_EQ(PurchaseMoney("PaidMoney", 1), 4);
    EXPECT_EQ(PurchaseMoney("InvoicedMoney", 1), 4);
    EXPECT_EQ(Text("select AccountName from t_Jxc_Account_Change"), QStringLiteral("微信"));
    EXPECT_EQ(Text("select cast(PaymentDateTime as date) from t_Jxc_Purchase"), QStringLiteral("2024-04-01"));
    EXPECT_EQ(Text("select cast(InvoiceDateTime as date) from t_Jxc_Purchase"), QStringLiteral("2024-04-01"));
    EXPECT_EQ(Text("select RemarkForSelf from t_Jxc_Stock_In"), QStringLiteral("到货"));
    EXPECT_EQ(Stock(1), 1);
    // No payment has key 99, so there is nothing to change and the call must report failure.
    EXPECT_FALSE(TJxcPurchasePaymentUtils::ModifyPayment(99, QString(), QString(), later, error));
}

// Another workstation holds an uncommitted receipt of the whole order when
// this one receives it in a batch: this one waits, finds nothing open and
// receives nothing; a single receipt of a line moved meanwhile is refused.
TEST_F(PurchaseDb, AReceiptWaitsForAnotherWorkstationAndReceivesTheOrderOnce)
{
    OrderOfTwoLines();
    // This form loads its lines before the other workstation moves them. Its view of the order is
    // therefore out of date when it saves at the end.
    TJxcPurchaseStockInTrans_ForSingle single;
    single.FPurchaseID = 1;
    ASSERT_TRUE(single.FDetailList->LoadFromDB_ByPurchaseID(1));
    single.FThisQtyList->AddOne(11, 5);

    OtherWorkstation other;
    OpenOther(other);
    TJxcStockMoveRequest all = OneLineSale(1, 11, 1, 1, QStringLiteral("A"), 5);
    all.Lines << OneLineSale(1, 12, 2, 2, QStringLiteral("B"), 4).Lines;
    QString error, message;
    bool ok = false;
    WhileOtherHolds(
        other,
        [&](TJxcTransContext& ctx) {
            TJxcStockIn in;
            return TJxcStockMove::PurchaseStockInSteps(ctx, all, in)
                && OtherExec(ctx,
                    QStringLiteral(
                        "update t_Jxc_Purchase set StockInQty=9, StockInState=%1 where PurchaseID=1")
                        .arg(int(nsAll)));
        },
        [&] {
            // The outcome object ends with this lambda, so its parts are copied to the locals
            // outside, where the checks read them.
            TJxcPurchaseBatchArgs args;
            args.Kind = TJxcPurchaseBatchKind::StockIn;
            args.PurchaseIDs = {1};
            const TJxcPurchaseBatchOutcome out = TJxcPurchaseBatchRun::Run(args);
            ok = out.Ok;
            error = out.Error;
            message = out.MessageText(args.Kind);
        });

    EXPECT_TRUE(ok) << error.toStdString();
    // Nothing was left to receive: the message says so, not the sum the
    // list showed before.
    EXPECT_EQ(message,
        QStringLiteral("批处理结束，一共入库数量0！\n已跳过（其它电脑已经处理完毕）：CG-20240315-000001"));
    // 10 + 5 of A and 4 of B are the other workstation's receipt alone. One receipt with two stock
    // changes shows that the batch wrote none of its own.
    EXPECT_EQ(Stock(1), 15);
    EXPECT_EQ(Stock(2), 4);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_In")), 1);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_Change")), 2);
    EXPECT_EQ(Float(QStringLiteral(
                  "select sum(StockInQty) - sum(Qty) from t_Jxc_Purchase_Detail where PurchaseID=1")),
        0);
    EXPECT_EQ(TNumberStateUtils::GetStockInStateString(Purchase("StockInState", 1)).trimmed(),
        QStringLiteral("√已入库"));

    EXPECT_FALSE(single.SaveData());
    EXPECT_EQ(single.FError, QStringLiteral("操作失败，采购单的入库数量已经发生了变动，请重新操作。"));
    EXPECT_EQ(Stock(1), 15);
    EXPECT_EQ(Count(QStringLiteral("t_Jxc_Stock_In")), 1);
}

// A batch payment reads what is still open under the order's lock: an
// order another workstation is paying meanwhile is not paid twice, and the
// end message tells what this run paid and which orders it left.
TEST_F(PurchaseDb, ABatchPaymentWaitsForAnotherWorkstationAndPaysTheOrderOnce)
{
    const int s = AddFriend(fkJxcSupplier, QStringLiteral("华强五金"));
    // The third decimal matters: an open amount worked out from 2.68 would still show 0.005 after
    // a payment of 2.675, and the order would be paid again.
    AddPurchase(1, s, 2.675);
    AddPurchase(2, s, 3);
    ASSERT_TRUE(Exec("update t_Jxc_Purchase set GoodsMoney=2.675 where PurchaseID=1"));
    OtherWorkstation other;
    OpenOther(other);
    TJxcPurchaseBatchOutcome out;
    TJxcPurchaseBatchArgs args;
    args.PurchaseIDs = {1, 2};
    args.AccountName = QStringLiteral("现金");
    WhileOtherHolds(
        other,
        [&](TJxcTransContext& ctx) {
            // The lock on the order row comes before the payment is inserted, so the batch has to
            // wait at order 1 and then sees the payment. The row gets its key, 900, by hand.
            return TJxcStockMove::LockRow(ctx, QStringLiteral("t_Jxc_Purchase"), QStringLiteral("PurchaseID"),
                       1, QStringLiteral("lock"))
                && OtherExec(ctx,
                    QStringLiteral(
                        "insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, PurchaseID, "
                        "FriendID, OutMoney, InMoney) values (900, 2, 1, %1, 2.675, 0)")
                        .arg(s));
        },
        [&] { out = TJxcPurchaseBatchRun::Run(args); });
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(out.MessageText(TJxcPurchaseBatchKind::Payment),
        QStringLiteral("批处理结束，一共付款3.00元！\n已跳过（其它电脑已经处理完毕）：CG-20240315-000001"));
    // The two rows are the other workstation's payment of 2.675 and this run's 3 for order 2. A
    // skipped order does not make the batch fail.
    EXPECT_EQ(Count("t_Jxc_Account_Change"), 2);
    EXPECT_EQ(Float("select sum(OutMoney) from t_Jxc_Account_Change where PurchaseID=1"), 2.675);

    // A second run finds both paid: nothing paid, both named.
    out = TJxcPurchaseBatchRun::Run(args);
    ASSERT_TRUE(out.Ok) << out.Error.toStdString();
    EXPECT_EQ(out.MessageText(TJxcPurchaseBatchKind::Payment),
        QStringLiteral("批处理结束，一共付款0.00元！\n已跳过（其它电脑已经处理完毕）：CG-20240315-000001，"
                       "CG-20240315-000002"));
    EXPECT_EQ(Count("t_Jxc_Account_Change"), 2);
}
