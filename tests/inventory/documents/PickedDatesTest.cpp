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
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace pickeddatestest_detail {

class PickedDatesDb : public PurchaseDb {
protected:
    // The date stored by ASql, as "yyyy-mm-dd".
    QString StoredDay(const QString& ASql)
    {
        return Text(
            QStringLiteral("select cast(cast((%1) as date) as varchar(10)) from rdb$database").arg(ASql));
    }
};

// Types the day over the box's whole text, key by key, and presses 确定.
template <class TDlg>
std::function<void(TDlg*)> PickAndOK(
    QDateTimeEdit* TDlg::*ABox, const QString& ADay, const std::function<void(TDlg*)>& ABefore = {})
{
    return [ABox, ADay, ABefore](TDlg* D) {
        D->activateWindow();
        QApplication::processEvents();
        if (ABefore)
            ABefore(D);
        typedkeys::Retype(D->*ABox, ADay);
        D->btnOK->click();
        if (D->isVisible())
            D->reject();
    };
}

} // namespace pickeddatestest_detail

using namespace pickeddatestest_detail;

TEST_F(PickedDatesDb, EachWindowStoresTheDateTypedIntoIt)
{
    AddGoods(1, QStringLiteral("垫片"), 100, 1, QStringLiteral("B002"));
    const int customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
    const int supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
    AddSales(5, customer, QStringLiteral("华强五金"), 3);
    AddSalesLine(50, 5, 1, 1, QStringLiteral("垫片"), 3, 1);
    ASSERT_TRUE(
        Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=3, CreationDateTime='2024-02-03 10:00:00' "
                            "where SalesID=5")));
    AddPurchase(8, supplier, 4, 4);
    AddPurchaseLine(80, 8, 1, 1, 4, 0);
    ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Purchase set CreationDateTime='2024-02-03 10:00:00' "
                                    "where PurchaseID=8")));
    db.CommitTrans();
    const QString picked = QStringLiteral("2025-07-14");
    const QString again = QStringLiteral("2025-08-21");
    ASSERT_NE(QDate::currentDate().toString(Qt::ISODate), picked);
    ASSERT_NE(QDate::currentDate().toString(Qt::ISODate), again);

    struct Case {
        const char* Window;
        std::function<void()> Open; // shows it and picks the day in it
        QString Stored; // the date the window stamped
        bool Again = false; // picked the second day
    };
    // An other income or expense: a reason and an amount typed, then the day.
    const auto other = [&](int (*AShow)(QWidget*)) -> std::function<void()> {
        return [&, AShow] {
            modaldriver::WhenShown<TJxcDlgAccountChange>([&](TJxcDlgAccountChange* D) {
                D->activateWindow();
                typedkeys::Type(D->cboReason, QStringLiteral("房租"));
                typedkeys::Retype(D->EditMoney, QStringLiteral("100"));
                typedkeys::Retype(D->DBDateTimePicker1, picked);
                D->btnOK->click();
                if (D->isVisible())
                    D->reject();
            });
            AShow(nullptr);
        };
    };
    const auto typeMoney = [](QLineEdit* AEdit) { typedkeys::Retype(AEdit, QStringLiteral("1")); };
    const Case cases[] = {
        {"单笔出库",
            [&] {
                modaldriver::WhenShown<TJxcDlgSalesStockOut>(
                    PickAndOK<TJxcDlgSalesStockOut>(&TJxcDlgSalesStockOut::edtBusinessDateTime, picked));
                TJxcDlgSalesStockOut_UI::Show_ForAdd(nullptr, 5);
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_Out where SalesID=5")},
        {"单笔入库",
            [&] {
                modaldriver::WhenShown<TJxcDlgPurchaseStockIn_Single>(
                    PickAndOK<TJxcDlgPurchaseStockIn_Single>(
                        &TJxcDlgPurchaseStockIn_Single::edtBusinessDateTime, picked));
                TJxcDlgPurchaseStockIn_Single_UI::Show_ForAdd(nullptr, 8);
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_In where PurchaseID=8")},
        {"单笔收款",
            [&] {
                modaldriver::WhenShown<TJxcDlgSalesMoney_Single>(
                    PickAndOK<TJxcDlgSalesMoney_Single>(&TJxcDlgSalesMoney_Single::edtBusinessDateTime,
                        picked, [&](TJxcDlgSalesMoney_Single* D) { typeMoney(D->EditThisMoney); }));
                TJxcDlgSalesCollect_Single_UI::Show_ForAdd(nullptr, 5);
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where SalesID=5")},
        {"单笔开票",
            [&] {
                modaldriver::WhenShown<TJxcDlgSalesMoney_Single>(
                    PickAndOK<TJxcDlgSalesMoney_Single>(&TJxcDlgSalesMoney_Single::edtBusinessDateTime,
                        picked, [&](TJxcDlgSalesMoney_Single* D) { typeMoney(D->EditThisMoney); }));
                TJxcDlgSalesInvoice_Single_UI::Show_ForAdd(nullptr, 5);
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Sales_Invoice where SalesID=5")},
        {"单笔付款",
            [&] {
                modaldriver::WhenShown<TJxcDlgPurchaseMoney_Single>(
                    PickAndOK<TJxcDlgPurchaseMoney_Single>(&TJxcDlgPurchaseMoney_Single::dtpBusinessDateTime,
                        picked, [&](TJxcDlgPurchaseMoney_Single* D) { typeMoney(D->EditThisMoney); }));
                TJxcDlgPurchasePay_UI::Show_ForAdd_Manual(nullptr, 8);
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where PurchaseID=8")},
        {"单笔收票",
            [&] {
                modaldriver::WhenShown<TJxcDlgPurchaseMoney_Single>(
                    PickAndOK<TJxcDlgPurchaseMoney_Single>(&TJxcDlgPurchaseMoney_Single::dtpBusinessDateTime,
                        picked, [&](TJxcDlgPurchaseMoney_Single* D) { typeMoney(D->EditThisMoney); }));
                TJxcDlgPurchaseInvoice_Single_UI::Show_ForAdd(nullptr, 8);
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Purchase_Invoice where PurchaseID=8")},
        {"其它收入", other(&TJxcDlgAccountChange_UI::Show_AddIn),
            QStringLiteral(
                "select max(BusinessDateTime) from t_Jxc_Account_Change where AccountChangeAction=3")},
        // A stored one changed to another day: the review stores that day.
        {"查看出库记录 › 查看/修改",
            [&] {
                modaldriver::WhenShown<TJxcDlgSalesStockOut>(
                    PickAndOK<TJxcDlgSalesStockOut>(&TJxcDlgSalesStockOut::edtBusinessDateTime, again));
                TJxcDlgSalesStockOut_UI::Show_ForModify(nullptr,
                    Scalar(QStringLiteral("select max(OutID) from t_Jxc_Stock_Out where SalesID=5")));
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Stock_Out where SalesID=5"), true},
        {"查看收款记录 › 修改",
            [&] {
                modaldriver::WhenShown<TJxcDlgSalesMoney_Single>(PickAndOK<TJxcDlgSalesMoney_Single>(
                    &TJxcDlgSalesMoney_Single::edtBusinessDateTime, again));
                TJxcDlgSalesCollect_Single_UI::Show_ForModify(nullptr,
                    Scalar(QStringLiteral("select max(ChangeID) from t_Jxc_Account_Change where SalesID=5")));
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where SalesID=5"), true},
        {"查看付款记录 › 修改",
            [&] {
                modaldriver::WhenShown<TJxcDlgPurchaseMoney_Single>(PickAndOK<TJxcDlgPurchaseMoney_Single>(
                    &TJxcDlgPurchaseMoney_Single::dtpBusinessDateTime, again));
                TJxcDlgPurchasePay_UI::Show_ForModify(nullptr,
                    Scalar(
                        QStringLiteral("select max(ChangeID) from t_Jxc_Account_Change where PurchaseID=8")));
            },
            QStringLiteral("select max(BusinessDateTime) from t_Jxc_Account_Change where PurchaseID=8"),
            true},
        {"其它支出", other(&TJxcDlgAccountChange_UI::Show_AddOut),
            QStringLiteral(
                "select max(BusinessDateTime) from t_Jxc_Account_Change where AccountChangeAction=4")},
        {"添加退货",
            [&] {
                modaldriver::WhenShown<TJxcDlgReturn>([&](TJxcDlgReturn* D) {
                    D->activateWindow();
                    QApplication::processEvents();
                    typedkeys::Type(D->frmDetail->edtBarCode, QStringLiteral("B002\r"));
                    typedkeys::Retype(D->DBDateTimePicker1, picked);
                    D->btnOK->click();
                    if (D->isVisible())
                        D->reject();
                });
                TJxcDlgReturn_UI::Show_ForAdd(nullptr, customer);
            },
            QStringLiteral("select max(CreationDateTime) from t_Jxc_Return")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        ui.Messages.clear();
        c.Open();
        EXPECT_EQ(StoredDay(c.Stored), c.Again ? again : picked) << ui.LastMessage().toStdString();
    }
}
