// The sales order dialog's order without the window: saving twice makes
// one order and one "新建" log row, unchanged saves log nothing, profit and
// the manual profit, copies, and a customer change carried to the money,
// stock-out and invoice rows or, when one update fails, to none of them.

#include "SalesFixture.h"

#include "inventory/documents/model/JxcSalesEdit.h"
#include "inventory/model/JxcDocumentSave.h"
#include "inventory/model/JxcIDStrings.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcQuotation.h"

#include <gtest/gtest.h>

// One order goes through four saves: the first inserts, two change nothing, and the last alters
// cost and quantity. Row counts and the newest log row tell these apart.
TEST_F(SalesDb, SavingTwiceMakesOneOrderAndLogsOnlyChanges)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金", "东门路1号");
    TJxcSales s;
    TJxcSalesEdit::NewOrder(s, a);
    EXPECT_EQ(s.SalesID, 1);
    EXPECT_EQ(s.FriendName, "华强五金");
    EXPECT_EQ(s.Address, "东门路1号");
    // Quantity 10 at price 10 gives 100, and 10 at cost 6 gives 60.
    AddLine(s, "螺丝", 10, 10, 6); // money 100, cost 60
    s.OtherCostMoney = 5;
    // Zero marks an order not yet stored. The first save writes the order's number back here, and
    // passing it in again makes later saves update that order instead of adding another.
    int modifying = 0;
    QString error;
    // Taken after the setup, so only rows logged by the saves below count.
    const int logs = Scalar("select count(*) from t_Log");
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    EXPECT_EQ(modifying, s.SalesID);
    // 100 − 60 − 5 = 35.
    EXPECT_EQ(TJxcSalesEdit::Profit(s), 35);
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Jxc_Sales_Detail"), 1);
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logs + 1);
    EXPECT_EQ(Text("select ActionName from t_Log where LogID=(select max(LogID) from t_Log)"), "新建销售单");
    EXPECT_EQ(Text("select Profit from t_Jxc_Sales"), "35");

    // "手动修改利润" 30: the other cost becomes 10.
    s.OtherCostMoney = TJxcSalesEdit::OtherCost_ForProfit(s, 30);
    // The wanted profit is reached by solving for the other cost: 100 − 60 − 30 = 10.
    EXPECT_EQ(s.OtherCostMoney, 10);
    // Only the quantity is set here; the stored profit of 34 below shows that the save works out
    // the money and cost again from the lines.
    s.DetailList().Items(0)->Qty = 11; // the log text changes with the quantity
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    EXPECT_EQ(Scalar("select count(*) from t_Log"), logs + 2);
    EXPECT_EQ(Text("select ActionName from t_Log where LogID=(select max(LogID) from t_Log)"), "修改销售单");
    EXPECT_EQ(Text("select OtherCostMoney from t_Jxc_Sales"), "10");
    EXPECT_EQ(Text("select Profit from t_Jxc_Sales"), "34"); // 110 − 66 − 10
}

// A copy from an order keeps customer, logistics name, print remark and goods money, but drops
// what belongs to the finished sale, such as the waybill number and other cost. A copy from a
// quotation does keep its transaction mode.
TEST_F(SalesDb, CopiesTakeTheHeaderButNotTheDoneWork)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    TJxcSales s;
    TJxcSalesEdit::NewOrder(s, a);
    AddLine(s, "螺丝", 2, 5);
    s.TransactionMode = "代收货款";
    s.SalesMan = "小王";
    s.SalesKind = "零售";
    s.LogisticsName = "顺丰";
    s.LogisticsWayBillNo = "SF1";
    s.OtherCostMoney = 3;
    s.RemarkForPrint = "轻放";
    // A date far in the past, so that a copied date could not pass for today's in the check below.
    s.CreationDateTime = dtv::EncodeDate(2020, 1, 1);
    int modifying = 0;
    QString error;
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    TJxcSales copy;
    ASSERT_TRUE(TJxcSalesEdit::CopyFromSales(copy, s.SalesID));
    EXPECT_EQ(copy.SalesID, s.SalesID + 1); // shown; the save takes its own
    EXPECT_EQ(copy.FriendID, a);
    EXPECT_EQ(copy.LogisticsName, "顺丰");
    EXPECT_EQ(copy.RemarkForPrint, "轻放");
    EXPECT_EQ(copy.GoodsMoney, 10);
    EXPECT_EQ(copy.TransactionMode, "");
    EXPECT_EQ(copy.SalesMan, "");
    EXPECT_EQ(copy.SalesKind, "");
    EXPECT_EQ(copy.LogisticsWayBillNo, "");
    EXPECT_EQ(copy.OtherCostMoney, 0);
    EXPECT_GT(copy.CreationDateTime, dtv::EncodeDate(2025, 1, 1)); // today
    // Neither source exists, and a copy from a missing source reports false.
    EXPECT_FALSE(TJxcSalesEdit::CopyFromSales(copy, 99));
    EXPECT_FALSE(TJxcSalesEdit::CopyFromQuotation(copy, 0));

    ASSERT_TRUE(
        Exec("insert into t_Jxc_Quotation (QuotationID, FriendID, FriendName, GoodsMoney, TransactionMode) "
             "values (3, 1, '华强五金', 12.5, '现金')"));
    // The same object is filled again, so the values checked next must replace those left by the
    // order copy.
    ASSERT_TRUE(TJxcSalesEdit::CopyFromQuotation(copy, 3));
    EXPECT_EQ(copy.FriendName, "华强五金");
    EXPECT_EQ(copy.GoodsMoney, 12.5);
    EXPECT_EQ(copy.TransactionMode, "现金");
    // A customer no longer cached leaves the snapshot as it was.
    EXPECT_FALSE(TJxcSalesEdit::ApplyFriend(copy, 77));
    EXPECT_EQ(copy.FriendID, 1);
}

namespace salesedittest_detail {

// Stands in for the stock-out updater and reports failure whatever it is given, without touching
// the database.
bool RefuseStockOutUpdate(int, int, const QString&)
{
    return false;
}

} // namespace salesedittest_detail

// The save that carries a new customer is made to fail twice, at the invoice update and at the
// stock-out update, and then allowed through. After each failure the rows must still name the old
// customer.
TEST_F(SalesDb, ACustomerChangeMovesMoneyStockOutAndInvoiceRowsOrNone)
{
    const int a = AddFriend(fkJxcCustomer, "华强五金");
    const int b = AddFriend(fkJxcCustomer, "宏达商行");
    TJxcSales s;
    TJxcSalesEdit::NewOrder(s, a);
    AddLine(s, "螺丝", 2, 5);
    int modifying = 0;
    QString error;
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    // This one collection is what the question about changing the customer counts as 1 below.
    AddCollection(s.SalesID, a, 4);
    // The reference text 'old' cannot match a generated one, so the final check can tell that the
    // column was rewritten.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Stock_Out (OutID, SalesID, FriendID, FriendRef) values (1, %1, %2, 'old')")
                         .arg(s.SalesID)
                         .arg(a)));
    ASSERT_TRUE(
        Exec(QStringLiteral("insert into t_Jxc_Sales_Invoice (InvoiceID, SalesID, FriendID, FriendRef, "
                            "InvoiceMoney) values (1, %1, %2, 'old', 10)")
                 .arg(s.SalesID)
                 .arg(a)));

    // The answer has to be queued before the check runs, because the check asks its question
    // during the call.
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    ASSERT_TRUE(TJxcSalesDB::CheckAllowChangeFriend(s.SalesID, nullptr));
    EXPECT_TRUE(ui.Messages.last().Text.startsWith("本单客户已经执行过1次收款记录。"));
    // Changes only the order in memory; the tables follow at the next successful save.
    ASSERT_TRUE(TJxcSalesEdit::ApplyFriend(s, b));

    // The invoice rows are the last update: when it fails nothing moves.
    Exec("create exception e_noinvoice 'no invoice'");
    // The refusal comes from the database itself, so the save meets a real failed update after its
    // earlier ones have run.
    Exec("create trigger t_invoice_refuse for t_Jxc_Sales_Invoice before update as begin exception "
         "e_noinvoice; end");
    ASSERT_FALSE(db.LastExecutionFailed()) << db.LastExceptionMessage.toStdString();
    EXPECT_FALSE(TJxcSalesEdit::Save(s, modifying, error));
    EXPECT_TRUE(error.startsWith("TJxcSalesInvoiceDB.DB_UpdateFriendID_BySalesID时出错"))
        << error.toStdString();
    // The order's own row is in the list too: its new customer must be undone along with the rows
    // that depend on it.
    for (const char* table :
        {"t_Jxc_Sales", "t_Jxc_Account_Change", "t_Jxc_Stock_Out", "t_Jxc_Sales_Invoice"})
        EXPECT_EQ(Scalar(QStringLiteral("select max(FriendID) from %1").arg(QLatin1String(table))), a)
            << table;
    // Dropped before the next attempt, so that only the replaced updater can make that save fail.
    Exec("drop trigger t_invoice_refuse");

    // The stock-out update failing keeps everything too.
    const auto previous = TJxcSalesSave::StockOutFriendUpdater;
    TJxcSalesSave::StockOutFriendUpdater = salesedittest_detail::RefuseStockOutUpdate;
    EXPECT_FALSE(TJxcSalesEdit::Save(s, modifying, error));
    // Put back at once: the pointer is static, and the last save below needs the real updater.
    TJxcSalesSave::StockOutFriendUpdater = previous;
    EXPECT_EQ(Scalar("select max(FriendID) from t_Jxc_Account_Change"), a);

    // The order in memory still holds the new customer after both failures, so saving again is
    // enough and ApplyFriend need not be repeated.
    ASSERT_TRUE(TJxcSalesEdit::Save(s, modifying, error)) << error.toStdString();
    // Built from the new customer's number and name, this is the text that must have replaced
    // 'old' in all three tables.
    const QString ref = TJxcFriendUtils::MakeFriendReferenceString(b, "宏达商行");
    for (const char* table : {"t_Jxc_Account_Change", "t_Jxc_Stock_Out", "t_Jxc_Sales_Invoice"}) {
        EXPECT_EQ(Scalar(QStringLiteral("select max(FriendID) from %1").arg(QLatin1String(table))), b)
            << table;
        EXPECT_EQ(Text(QStringLiteral("select max(FriendRef) from %1").arg(QLatin1String(table))), ref)
            << table;
    }
    EXPECT_EQ(Text("select FriendName from t_Jxc_Sales"), "宏达商行");
}
