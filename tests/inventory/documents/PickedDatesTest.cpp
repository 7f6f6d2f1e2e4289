// Every window that stamps a business date stores the date typed into its
// date box: not today, not the date of the order it works on. Orders here
// are older than the picked date and today is later than both.

#include "PurchaseFixture.h"

#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "support/ModalDriver.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace pickeddatestest_detail {

// Adds one query helper to the purchase fixture, so the stored date of any table can be compared
// as plain text with the day that was typed.
class PickedDatesDb : public PurchaseDb {
protected:
    // The date stored by ASql, as "yyyy-mm-dd".
    QString StoredDay(const QString& ASql)
    {
        // ASql is set in parentheses as a scalar subquery, so it must yield one value. The inner
        // cast to date drops the time of day, and the outer one turns the rest into text such as
        // 2025-07-14; rdb$database is Firebird's one-row system table.
        return Text(
            QStringLiteral("select cast(cast((%1) as date) as varchar(10)) from rdb$database").arg(ASql));
    }
};

// The window AShow opens, its day typed over the date box's whole text key
// by key (after what ABefore types), then 确定.
template <class TDlg, class TBox>
std::function<void()> Opens(TBox* TDlg::*ABox, const QString& ADay, const std::function<void()>& AShow,
    const std::function<void(TDlg*)>& ABefore = {})
{
    // Everything is captured by value, because the returned function is kept in the case table and
    // runs long after the arguments passed to Opens are gone.
    return [=] {
        // The driver has to be armed before AShow runs: AShow opens a modal window and does not
        // return until that window closes.
        modaldriver::WhenShown<TDlg>([=](TDlg* D) {
            D->activateWindow();
            QApplication::processEvents();
            // The other entries go in first and the day last, so nothing typed after it can set
            // the date box again.
            if (ABefore)
                ABefore(D);
            typedkeys::Retype(D->*ABox, ADay);
            D->btnOK->click();
            // A window still visible here has refused 确定. Closing it lets AShow return, and the
            // case then fails on its stored date instead of hanging.
            if (D->isVisible())
                D->reject();
        });
        AShow();
    };
}

// Types the text over the box's.
template <class TDlg, class TBox> std::function<void(TDlg*)> Typing(TBox* TDlg::*ABox, const QString& AText)
{
    // The box is named by member pointer, because the dialog does not exist yet when the case
    // table is built; it is looked up in D once the window is shown.
    return [=](TDlg* D) { typedkeys::Retype(D->*ABox, AText); };
}

} // namespace pickeddatestest_detail

using namespace pickeddatestest_detail;

TEST_F(PickedDatesDb, EachWindowStoresTheDateTypedIntoIt)
{
    // Goods 1 carries the code B002, which the return window's case scans further down.
    AddGoods(1, QStringLiteral("垫片"), 100, 1, QStringLiteral("B002"));
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    AddSales(5, customer, QStringLiteral("华强五金"), 3);
    AddSalesLine(50, 5, 1, 1, QStringLiteral("垫片"), 3, 1);
    // Puts the sales order in February 2024, before both picked days, so a window that copied the
    // order's date would store 2024-02-03 and fail its comparison.
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=3, CreationDateTime='2024-02-03 10:00:00' "
                            "where SalesID=5")));
    AddPurchase(8, supplier, 4, 4);
    AddPurchaseLine(80, 8, 1, 1, 4, 0);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Purchase set CreationDateTime='2024-02-03 10:00:00' "
                                    "where PurchaseID=8")));
    // Ends the setup's transaction, so the orders are committed before the first window reads
    // them.
    db.CommitTrans();
    const QString picked = QStringLiteral("2025-07-14");
    const QString again = QStringLiteral("2025-08-21");
    // On either of these two days a window that stamped today would pass by chance, so the test
    // stops here rather than prove nothing.
    ASSERT_NE(QDate::currentDate().toString(Qt::ISODate), picked);
    ASSERT_NE(QDate::currentDate().toString(Qt::ISODate), again);

    // One window and how to check it. Open does nothing until the loop calls it, and Stored is a
    // query that StoredDay wraps, run after the window has closed.
    struct Case {
        const char* Window;
        std::function<void()> Open; // shows it and picks the day in it
        QString Stored; // the date the window stamped
        bool Again = false; // picked the second day
    };
    // These two and the entry function below are ready std::function objects, because the compiler
    // cannot deduce the dialog type of Opens from a bare lambda passed as ABefore. The return
    // window's case passes a lambda and therefore spells out its template arguments.
    const auto collect = Typing(&TJxcDlgSalesMoney_Single::EditThisMoney, QStringLiteral("1"));
    const auto pay = Typing(&TJxcDlgPurchaseMoney_Single::EditThisMoney, QStringLiteral("1"));
    // An other income or expense: a reason and an amount typed first.
    const std::function<void(TJxcDlgAccountChange*)> other = [](TJxcDlgAccountChange* D) {
        typedkeys::Type(D->cboReason, QStringLiteral("房租"));
        typedkeys::Retype(D->EditMoney, QStringLiteral("100"));
    };
    // Gives the highest key of the rows that match AWhere, which is how the cases that reopen a
    // record find the one an earlier case stored.
    const auto last = [this](const char* AKey, const char* ATable, const char* AWhere) {
        return Scalar(QStringLiteral("select max(%1) from %2 where %3")
                          .arg(QLatin1String(AKey), QLatin1String(ATable), QLatin1String(AWhere)));
    };
    // The order matters: the last four cases change records that the cases for the same windows
    // stored before them. The max() in the queries still tells right from wrong, because the
    // second day is later than the first: a change that was not stored leaves 2025-07-14 where
    // 2025-08-21 is expected. The filters on order or action keep apart the windows that share
    // t_Jxc_Account_Change.
    const Case cases[] = {
        {"单笔出库",
            Opens(&TJxcDlgSalesStockOut::edtBusinessDateTime, picked,
                [] { TJxcDlgSalesStockOut_UI::Show_ForAdd(nullptr, 5); }),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_Out where SalesID=5")},
        {"单笔入库",
            Opens(&TJxcDlgPurchaseStockIn_Single::edtBusinessDateTime, picked,
                [] { TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd(nullptr, 8); }),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_In where PurchaseID=8")},
        {"单笔收款",
            Opens(
                &TJxcDlgSalesMoney_Single::edtBusinessDateTime, picked,
                [] { TJxcDlgSalesCollect_Single_UI::Show_ForAdd(nullptr, 5); }, collect),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where SalesID=5")},
        {"单笔开票",
            Opens(
                &TJxcDlgSalesMoney_Single::edtBusinessDateTime, picked,
                [] { TJxcDlgSalesInvoice_Single_UI::Show_ForAdd(nullptr, 5); }, collect),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Sales_Invoice where SalesID=5")},
        {"单笔付款",
            Opens(
                &TJxcDlgPurchaseMoney_Single::dtpBusinessDateTime, picked,
                [] { TJxcDlgPurchasePay_UI::Show_ForAdd_Manual(nullptr, 8); }, pay),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where PurchaseID=8")},
        {"单笔收票",
            Opens(
                &TJxcDlgPurchaseMoney_Single::dtpBusinessDateTime, picked,
                [] { TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd(nullptr, 8); }, pay),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Purchase_Invoice where PurchaseID=8")},
        {"其它收入",
            Opens(
                &TJxcDlgAccountChange::DBDateTimePicker1, picked,
                [] { TJxcDlgAccountChange_UI::Show_AddIn(nullptr); }, other),
            QStringLiteral(
                "select max(BusinessDateTime) from t_Jxc_Account_Change where AccountChangeAction=3")},
        {"其它支出",
            Opens(
                &TJxcDlgAccountChange::DBDateTimePicker1, picked,
                [] { TJxcDlgAccountChange_UI::Show_AddOut(nullptr); }, other),
            QStringLiteral(
                "select max(BusinessDateTime) from t_Jxc_Account_Change where AccountChangeAction=4")},
        {"添加退货",
            Opens<TJxcDlgReturn, QDateEdit>(
                &TJxcDlgReturn::DBDateTimePicker1, picked,
                [customer] { TJxcDlgReturn_UI::Show_ForAdd(nullptr, customer); },
                [](TJxcDlgReturn* D) {
                    // The trailing \r is the Enter key that ends a scan; the code is the one given
                    // to goods 1.
                    typedkeys::Type(D->frmDetail->edtBarCode, QStringLiteral("B002\r"));
                }),
            QStringLiteral("select max(CreationDateTime) from t_Jxc_Return")},
        // A stored one changed to another day: the review stores that day.
        {"查看出库记录 › 查看/修改",
            Opens(&TJxcDlgSalesStockOut::edtBusinessDateTime, again,
                [=] {
                    // The key is looked up inside the lambda, when the case runs. While the table
                    // is being built no stock-out exists yet.
                    TJxcDlgSalesStockOut_UI::Show_ForModify(
                        nullptr, last("OutID", "t_Jxc_Stock_Out", "SalesID=5"));
                }),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_Out where SalesID=5"), true},
        {"查看入库记录 › 查看",
            Opens(&TJxcDlgPurchaseStockIn_Single::edtBusinessDateTime, again,
                [=] {
                    TJxcDlgPurchaseStockIn_Single_UI::Show_ForReview(
                        nullptr, last("InID", "t_Jxc_Stock_In", "PurchaseID=8"));
                }),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_In where PurchaseID=8"), true},
        {"查看收款记录 › 修改",
            Opens(&TJxcDlgSalesMoney_Single::edtBusinessDateTime, again,
                [=] {
                    TJxcDlgSalesCollect_Single_UI::Show_ForModify(
                        nullptr, last("ChangeID", "t_Jxc_Account_Change", "SalesID=5"));
                }),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where SalesID=5"), true},
        {"查看付款记录 › 修改",
            Opens(&TJxcDlgPurchaseMoney_Single::dtpBusinessDateTime, again,
                [=] {
                    TJxcDlgPurchasePay_UI::Show_ForModify(
                        nullptr, last("ChangeID", "t_Jxc_Account_Change", "PurchaseID=8"));
                }),
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where PurchaseID=8"),
            true},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports on the remaining windows
    // too, and SCOPED_TRACE names the window in each failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        // Messages of earlier windows are dropped, so a message printed beside a mismatch belongs
        // to the window under test.
        ui.Messages.clear();
        c.Open();
        EXPECT_EQ(StoredDay(c.Stored), c.Again ? again : picked) << ui.LastMessage().toStdString();
    }
}
