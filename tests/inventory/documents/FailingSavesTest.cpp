// Every save the inventory's and the shell's windows offer, made the way a
// user makes it (typed into the window, its button pressed, its boxes
// answered) against a database that refuses one write, then one commit, at
// a time: the window says the save failed, stays open and leaves every
// table as it was; saved again it stores exactly once.

#include "GridTexts.h"
#include "GridUserInput.h"
#include "PurchaseFixture.h"

#include "app/Employee.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/widgets/DBGridEh.h"
#include "inventory/documents/model/JxcStockInOutLines.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/documents/screens/JxcDlgFriendTalk.h"
#include "inventory/documents/screens/JxcDlgPurchase.h"
#include "inventory/documents/screens/JxcDlgPurchaseStates.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcDlgSales.h"
#include "inventory/documents/screens/JxcDlgSalesStateBatch.h"
#include "inventory/documents/screens/JxcDlgSalesStateSingle.h"
#include "inventory/documents/screens/JxcDlgSalesStockOut.h"
#include "inventory/documents/screens/JxcDlgSelectGoods.h"
#include "inventory/documents/screens/JxcFrameDetailEditor.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcFrameStockInOutDetailEditor.h"
#include "inventory/screens/DlgGroup.h"
#include "inventory/screens/FrameGroupTreeMenu.h"
#include "inventory/screens/JxcDlgFriend.h"
#include "inventory/screens/JxcDlgGoods.h"
#include "inventory/screens/JxcDlgIndustrySetting.h"
#include "inventory/screens/JxcFrameGoodsAgencyPrices.h"
#include "inventory/screens/JxcFrameGoodsGrid.h"
#include "inventory/screens/JxcGoodsDialogs.h"
#include "inventory/stock_reports/screens/JxcDlgProduction.h"
#include "inventory/stock_reports/screens/JxcDlgStockChange.h"
#include "inventory/stock_reports/screens/JxcDlgStockCorrect.h"
#include "shell/DlgChangeEmployeePassword.h"
#include "shell/FormEmployee.h"
#include "shell/FormSettings.h"
#include "support/FailingSave.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "ui/SmallDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace failingsavestest_detail {

using gridinput::Scan;
using gridinput::TypeOver;

// Sends a real press and release to the button instead of calling its slot, so the save starts
// through the same signal a user's click gives. The button must therefore be on screen and enabled
// by the time this is called.
inline void Click(QAbstractButton* AButton)
{
    QTest::mouseClick(AButton, Qt::LeftButton);
}

// A tick box ticked from the keyboard (a click must hit its box or label).
inline void Tick(QCheckBox* ABox)
{
    // Focus comes first because the Space key has to land on the box. The key is pressed only on
    // an unticked box: Space toggles, so pressing it on one already ticked, as a box stored by an
    // earlier round may be, would clear it.
    ABox->setFocus();
    if (!ABox->isChecked())
        QTest::keyClick(ABox, Qt::Key_Space);
    // Reports a box that ignored the key, for instance because it is disabled. Otherwise the save
    // would run with nothing changed and its count would fail for a reason hard to trace.
    EXPECT_TRUE(ABox->isChecked()) << ABox->text().toStdString();
}

// A dialog shown, kept by the window, saved with its OK button.
template <class TDlg> failingsave::TWindow Shown(std::unique_ptr<TDlg> ADlg)
{
    // The raw pointer is taken before ADlg is moved away. It stays valid because the returned
    // window owns the dialog, so callers may go on using control pointers for as long as they hold
    // that window.
    TDlg* d = ADlg.get();
    d->resize(1100, 700);
    d->show();
    // Lets the show and layout events be handled before the first key or click is sent to the
    // dialog.
    QApplication::processEvents();
    // Held as QAbstractButton so that one template serves dialogs whose OK is a different button
    // class. TDlg only has to offer a member btnOK.
    QAbstractButton* button = d->btnOK;
    // The shared_ptr<void> takes over the deleter of the unique_ptr, so the dialog is still
    // destroyed as a TDlg although its type is forgotten here. The three parts are the owner, the
    // way to press save, and the test whether the window is still open. The last two hold plain
    // pointers and must not be used once the owner is gone.
    return {std::shared_ptr<void>(std::move(ADlg)), [button] { Click(button); }, failingsave::WhileShown(d)};
}

} // namespace failingsavestest_detail

namespace d_fail = failingsavestest_detail;

// Seeds one small shop that the tests share as a starting point: goods 1 and 2, one customer, one
// supplier, sales and purchase orders 5 and 6, quotation 5 and return 5. The tests address these
// rows by number, so changing an id here means changing the Init calls and the counting queries
// below. Tests hand failingsave::Drive a table of saves together with Place(), which tells it
// where the database is and what the caches show.
class FailingSavesDb : public PurchaseDb {
protected:
    // The base set-up must run first, since it provides the database that the Add helpers and Exec
    // write to. A failed ASSERT leaves this method at once, and gtest then skips the test body but
    // still calls TearDown.
    void SetUp() override
    {
        PurchaseDb::SetUp();
        // Goods 1 carries the code A001, which Order() scans into each order dialog. Goods 2 is on
        // none of the seeded documents, which leaves it free for the rename and the stock
        // correction.
        AddGoods(1, QStringLiteral("螺丝"), 100, 10, QStringLiteral("A001"), 0, 0, 6);
        AddGoods(2, QStringLiteral("垫片"), 100, 1, QStringLiteral("B002"), 0, 0, 1);
        m_customer = AddFriend(fkJxcCustomer, QStringLiteral("华强五金"));
        m_supplier = AddFriend(fkJxcSupplier, QStringLiteral("宏达供应"));
        // Two orders of each side, one line each, nothing done on them.
        for (int id : {5, 6}) {
            AddSales(id, m_customer, QStringLiteral("华强五金"), 300);
            AddSalesLine(id * 10, id, 1, 1, QStringLiteral("螺丝"), 3, 100);
            // The order's own quantity is set to the 3 of its single line, whose 3 at 100 also
            // makes the 300 given to the order. Header and line have to agree before a dialog
            // opens them.
            ASSERT_TRUE(Exec(QStringLiteral("update t_Jxc_Sales set GoodsQty=3 where SalesID=%1").arg(id)));
            AddPurchase(id, m_supplier, 40, 4);
            AddPurchaseLine(id * 10, id, 1, 1, 4, 0);
        }
        // Quotation 5 and return 5 share the number of the orders, so ModifiedOrder() can open
        // document 5 whichever dialog it is given. Each has one line, 3 at 100 making 300.
        ASSERT_TRUE(Exec(QStringLiteral(
            "insert into t_Jxc_Quotation (QuotationID, FriendID, FriendName, CreationDateTime) values "
            "(5, %1, '华强五金', '2026-12-01 10:00:00')")
                             .arg(m_customer)));
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Quotation_Detail (DetailID, QuotationID, RowNo, "
                                        "GoodsID, GoodsName, QtyKind, QtyStr, Qty, Price, Money, Remark) "
                                        "values (50, 5, 1, 1, '螺丝', 0, '3', 3, 100, 300, '')")));
        ASSERT_TRUE(Exec(QStringLiteral(
            "insert into t_Jxc_Return (ReturnID, FriendID, FriendName, CreationDateTime) values "
            "(5, %1, '华强五金', '2026-12-01 10:00:00')")
                             .arg(m_customer)));
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Return_Detail (DetailID, ReturnID, RowNo, "
                                        "GoodsID, GoodsName, QtyKind, QtyStr, Qty, Price, Money, Remark) "
                                        "values (50, 5, 1, 1, '螺丝', 0, '3', 3, 100, 300, '')")));
        // The seed rows are committed before a test begins. A refused save ends in a rollback, and
        // uncommitted seed rows would vanish with it and look like damage done by the save.
        db.CommitTrans();
        // The program's employee slot is pointed at this fixture's own list and the former pointer
        // is kept for TearDown. The swap comes before loading, so code reached through the slot
        // and the fixture look at the same list.
        previousEmployees = std::exchange(EmployeeListSlot(), &employees);
        ASSERT_TRUE(employees.LoadRecords_All());
        ASSERT_TRUE(groups.LoadRecords_All());
    }
    void TearDown() override
    {
        // A fault still armed, because a test ended early or its write never came, must not strike
        // the writes of the base tear-down or of the next test. That is why this comes before
        // anything else.
        fb::FaultSwitch::Disarm();
        // The employees list is a member and dies with the fixture, so the slot must stop pointing
        // at it before then.
        EmployeeListSlot() = previousEmployees;
        PurchaseDb::TearDown();
    }
    // The lists and caches the program shows: customers and suppliers,
    // goods, groups, users.
    QString CachesShown() const
    {
        // Entries are written in list order with a label for their list, so an entry added, lost,
        // altered or moved gives a different text. Comparing the text before and after a refused
        // save therefore shows whether a cache took over something the database did not.
        QStringList lines;
        for (int i = 0; i < friends.Count(); ++i)
            lines << QStringLiteral("[客户/供应商] ") + failingsave::EntityText(*friends.Items(i));
        for (int i = 0; i < goods.Count(); ++i)
            lines << QStringLiteral("[商品] ") + failingsave::EntityText(*goods.Items(i));
        for (int i = 0; i < groups.Count(); ++i)
            lines << QStringLiteral("[分组] ") + failingsave::EntityText(*groups.Items(i));
        for (int i = 0; i < employees.Count(); ++i)
            lines << QStringLiteral("[用户] ") + failingsave::EntityText(*employees.Items(i));
        return lines.join(u'\n');
    }
    failingsave::TPlace Place()
    {
        // CachesShown() is passed as a callback and not as a finished text, so it can be read
        // again at each stage of a save. The callback holds this, and ui and connection belong to
        // the fixture too, so the result must not outlive the test.
        return {tempDb.path(), ui, connection, [this] { return CachesShown(); }};
    }

    // An order dialog: a line scanned in and the internal remark typed.
    template <class TDlg>
    failingsave::TWindow Order(std::unique_ptr<TDlg> ADlg, bool AInitialised, const QString& ARemark)
    {
        // The result of the Init call arrives as a flag because the caller had to run it before
        // giving the dialog away. On failure the last message shown to the user is printed, which
        // normally names the reason.
        EXPECT_TRUE(AInitialised) << ui.LastMessage().toStdString();
        TDlg* d = ADlg.get();
        failingsave::TWindow w = d_fail::Shown(std::move(ADlg));
        // A001 is goods 1 from SetUp. The dialog has to be shown already, as the scan arrives as
        // user input.
        d_fail::Scan(d->frmDetail, QStringLiteral("A001"));
        // The row count is read after the scan, so the quantity 2 goes into the grid's last row as
        // it stands then. Reading it earlier could hit a line that was there before.
        EXPECT_TRUE(gridinput::TypeIntoCell(d->frmDetail->Grid1, d->frmDetail->Grid1->model()->rowCount() - 1,
            QStringLiteral("QtyStr"), QStringLiteral("2")));
        // The remark marks the round, as in 新单1 or 改单2, and is what the counting query looks for.
        // It is typed last, after the line is complete.
        d_fail::TypeOver(d->MemoRemarkForSelf, ARemark);
        return w;
    }
    template <class TDlg> failingsave::TWindow NewOrder(int AFriendID, int ARound)
    {
        auto d = std::make_unique<TDlg>();
        // Init_ForAdd runs in a statement of its own. Written inside the call to Order(), it could
        // be evaluated after d had been moved from, since the order of arguments is not fixed.
        const bool ok = d->Init_ForAdd(AFriendID);
        return Order(std::move(d), ok, QStringLiteral("新单%1").arg(ARound));
    }
    template <class TDlg> failingsave::TWindow ModifiedOrder(int ARound)
    {
        auto d = std::make_unique<TDlg>();
        bool ok = false;
        // Picks the call by what the dialog accepts: where Init_ForModify takes a second argument
        // it gets 0, otherwise the number alone is passed. The branch not chosen is not compiled
        // for that dialog, so both forms can stand in one template.
        if constexpr (requires { d->Init_ForModify(5, 0); })
            ok = d->Init_ForModify(5, 0);
        else
            ok = d->Init_ForModify(5);
        return Order(std::move(d), ok, QStringLiteral("改单%1").arg(ARound));
    }
    // A money dialog: the amount and the remark typed.
    template <class TDlg>
    failingsave::TWindow Money(
        std::unique_ptr<TDlg> ADlg, bool AInitialised, QLineEdit* AMoney, QWidget* ARemark, int ARound)
    {
        // AMoney and ARemark point into the dialog and were read by the caller before the move.
        // They stay valid here because w owns the dialog from the next line on.
        EXPECT_TRUE(AInitialised) << ui.LastMessage().toStdString();
        failingsave::TWindow w = d_fail::Shown(std::move(ADlg));
        // The same 12.5 is typed in both rounds, so the amount cannot tell them apart. The remark,
        // 第1笔 or 第2笔, does that in the counting queries.
        d_fail::TypeOver(AMoney, QStringLiteral("12.5"));
        d_fail::TypeOver(ARemark, QStringLiteral("第%1笔").arg(ARound));
        return w;
    }

    OwnProgramFolder m_folder;
    TEmployeeList employees;
    // Null until SetUp swaps the slot; afterwards the list the program had before this test.
    TEmployeeList* previousEmployees = nullptr;
    // Filled in by SetUp with the id AddFriend returns. The queries insert the value at run time
    // instead of assuming a number.
    int m_customer = 0;
    int m_supplier = 0;
};

// The documents: orders new and modified, money and stock moves of one
// order, and of ticked orders in a batch.
TEST_F(FailingSavesDb, EveryDocumentSaveSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    // Each entry gives a name, a way to open and fill the window for round r, and a query counting
    // what that round stored. The %1 in a query is the round, so round 2 looks for 新单2 and does
    // not count the 新单1 of round 1. A count of 1 means stored once, 0 means not stored, and 2
    // would mean the retry stored it again.
    const failingsave::TSave saves[] = {
        {"新销售单", [&](int r) { return NewOrder<TJxcDlgSales>(m_customer, r); },
            "select count(*) from t_Jxc_Sales where RemarkForSelf='新单%1'", true},
        {"修改销售单", [&](int r) { return ModifiedOrder<TJxcDlgSales>(r); },
            "select count(*) from t_Jxc_Sales where SalesID=5 and RemarkForSelf='改单%1'", true},
        {"新采购单", [&](int r) { return NewOrder<TJxcDlgPurchase>(m_supplier, r); },
            "select count(*) from t_Jxc_Purchase where RemarkForSelf='新单%1'", true},
        {"修改采购单", [&](int r) { return ModifiedOrder<TJxcDlgPurchase>(r); },
            "select count(*) from t_Jxc_Purchase where PurchaseID=5 and RemarkForSelf='改单%1'", true},
        {"新报价单", [&](int r) { return NewOrder<TJxcDlgQuotation>(m_customer, r); },
            "select count(*) from t_Jxc_Quotation where RemarkForSelf='新单%1'", true},
        {"修改报价单", [&](int r) { return ModifiedOrder<TJxcDlgQuotation>(r); },
            "select count(*) from t_Jxc_Quotation where QuotationID=5 and RemarkForSelf='改单%1'", true},
        {"新退货单", [&](int r) { return NewOrder<TJxcDlgReturn>(m_customer, r); },
            "select count(*) from t_Jxc_Return where RemarkForSelf='新单%1'", true},
        {"修改退货单", [&](int r) { return ModifiedOrder<TJxcDlgReturn>(r); },
            "select count(*) from t_Jxc_Return where ReturnID=5 and RemarkForSelf='改单%1'", true},
        {"单笔收款",
            [&](int r) {
                // The control pointers are fetched before the move, because d is empty once it has
                // been passed to Money(). Both rounds collect on sales order 5, 12.5 each time and
                // 25 in all, which stays well below its 300.
                auto d = std::make_unique<TJxcDlgSalesMoney_Single>(nullptr, TJxcSalesMoneyTrack::Collection);
                const bool ok = d->Init_ForAdd(5);
                QLineEdit* money = d->EditThisMoney;
                QWidget* remark = d->MemoRemark;
                return Money(std::move(d), ok, money, remark, r);
            },
            "select count(*) from t_Jxc_Account_Change where SalesID=5 and Remark='第%1笔'"},
        {"单笔开票",
            [&](int r) {
                // The same dialog class on its invoice track. What it saves is counted in
                // t_Jxc_Sales_Invoice and not in t_Jxc_Account_Change, so the query has to follow
                // the track.
                auto d = std::make_unique<TJxcDlgSalesMoney_Single>(nullptr, TJxcSalesMoneyTrack::Invoice);
                const bool ok = d->Init_ForAdd(5);
                QLineEdit* money = d->EditThisMoney;
                QWidget* remark = d->MemoRemark;
                return Money(std::move(d), ok, money, remark, r);
            },
            "select count(*) from t_Jxc_Sales_Invoice where SalesID=5 and Remark='第%1笔'"},
        {"单笔付款",
            [&](int r) {
                // Payments share t_Jxc_Account_Change and the remark 第1笔 with the collections
                // above. Only the condition on PurchaseID instead of SalesID keeps the two entries
                // from counting each other's rows.
                auto d = std::make_unique<TJxcDlgPurchaseMoney_Single>(TJxcDlgPurchaseMoney_Single::kPayment);
                const bool ok = d->Init_ForAdd(5);
                QLineEdit* money = d->EditThisMoney;
                QWidget* remark = d->MemoRemark;
                return Money(std::move(d), ok, money, remark, r);
            },
            "select count(*) from t_Jxc_Account_Change where PurchaseID=5 and Remark='第%1笔'"},
        {"单笔收票",
            [&](int r) {
                // The invoice side of the purchase dialog, again with a table of its own to count
                // in.
                auto d = std::make_unique<TJxcDlgPurchaseMoney_Single>(TJxcDlgPurchaseMoney_Single::kInvoice);
                const bool ok = d->Init_ForAdd(5);
                QLineEdit* money = d->EditThisMoney;
                QWidget* remark = d->MemoRemark;
                return Money(std::move(d), ok, money, remark, r);
            },
            "select count(*) from t_Jxc_Purchase_Invoice where PurchaseID=5 and Remark='第%1笔'"},
        {"其它收入",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgAccountChange>();
                const bool ok = d->Init_ForAdd(acOtherIncome, 0);
                // The reason is typed here because Money() fills in just the amount and the remark
                // and takes the dialog away from d. The cbo's line edit is used, so a reason that
                // is not in its list can be entered as well.
                d_fail::TypeOver(d->cboReason->lineEdit(), QStringLiteral("废品"));
                QLineEdit* money = d->EditMoney;
                QWidget* remark = d->DBMemo1;
                return Money(std::move(d), ok, money, remark, r);
            },
            "select count(*) from t_Jxc_Account_Change where AccountChangeAction=3 and Remark='第%1笔'"},
        {"其它支出",
            [&](int r) {
                // Differs from the entry above in the action: income is counted with
                // AccountChangeAction 3 and expense with 4. Both use the same remarks in the same
                // table, so without that condition each would find the other's rows.
                auto d = std::make_unique<TJxcDlgAccountChange>();
                const bool ok = d->Init_ForAdd(acOtherExpense, 0);
                d_fail::TypeOver(d->cboReason->lineEdit(), QStringLiteral("房租"));
                QLineEdit* money = d->EditMoney;
                QWidget* remark = d->DBMemo1;
                return Money(std::move(d), ok, money, remark, r);
            },
            "select count(*) from t_Jxc_Account_Change where AccountChangeAction=4 and Remark='第%1笔'"},
        {"销售出库",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgSalesStockOut>();
                // Round 1 opens order 5 and round 2 order 6, because the goods of an order shipped
                // in round 1 are no longer waiting in round 2. The query follows with
                // SalesID=4+%1, which gives 6 together with 第2次 in round 2; QString::arg fills
                // both places.
                EXPECT_TRUE(d->Init_ForAdd(4 + r));
                QPlainTextEdit* remark = d->MemoRemarkForSelf;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(remark, QStringLiteral("第%1次").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Stock_Out where SalesID=4+%1 and RemarkForSelf='第%1次'"},
        {"采购入库",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgPurchaseStockIn_Single>();
                // Numbered like the stock-out: purchase order 5 is received in round 1 and order 6
                // in round 2, and each remark is looked for on its own order.
                EXPECT_TRUE(d->Init_ForAdd(4 + r));
                QPlainTextEdit* remark = d->MemoRemarkForSelf;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(remark, QStringLiteral("第%1次").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Stock_In where PurchaseID=4+%1 and RemarkForSelf='第%1次'"},
    };
    // The entries run one after another on the same database, so their order counts. Order 5 has
    // already been modified and has had money booked on it when it is shipped. A new entry that
    // uses up an order belongs after those that still need it open.
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, Place());
}

// Many orders one step along a track at once: the first open order ticked
// each time (the one stored before is no longer open), OK confirmed.
TEST_F(FailingSavesDb, EveryBatchRunSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    const auto tickFirst = [](TDBGridEh* AGrid) {
        // An ASSERT inside a lambda leaves just the lambda, not the test. It still keeps the click
        // from being aimed at a row that does not exist.
        ASSERT_GT(AGrid->model()->rowCount(), 0);
        gridinput::ClickCell(AGrid, 0, QStringLiteral("Calc_Checked"));
        // Confirms that the click really ticked row 0. With no order ticked the batch would have
        // nothing to store, and the later count would not say why.
        EXPECT_EQ(gridinput::Ticks(AGrid).value(0), QStringLiteral("√"));
    };
    const auto sales = [&](TJxcSalesBatchKind AKind, int ARound) {
        // Opens the batch window for one kind of step and ticks its first open order. An order
        // drops out of the list once its step is stored, so row 0 is another order in round 2. The
        // two orders from SetUp are just enough for the two rounds.
        auto d = std::make_unique<TJxcDlgSalesState_Batch>(nullptr, AKind);
        d->FPauseOverride = 0;
        EXPECT_TRUE(d->Init());
        TJxcDlgSalesState_Batch* dlg = d.get();
        TWindow w = d_fail::Shown(std::move(d));
        tickFirst(dlg->frmGrid->Grid1);
        // A stock-out gets no remark here, so its row carries no mark of the round. Its entry in
        // the table below has to count the whole table instead.
        if (AKind != TJxcSalesBatchKind::StockOut)
            d_fail::TypeOver(dlg->Memo1, QStringLiteral("批量%1").arg(ARound));
        return w;
    };
    const auto purchase = [&](TJxcDlgPurchaseBatch::TKind AKind, int ARound) {
        // The purchase twin of the lambda above, with its grid in frmPurchase. Receiving goods
        // likewise goes without a remark.
        auto d = std::make_unique<TJxcDlgPurchaseBatch>(AKind);
        EXPECT_TRUE(d->Init());
        TJxcDlgPurchaseBatch* dlg = d.get();
        TWindow w = d_fail::Shown(std::move(d));
        tickFirst(dlg->frmPurchase->Grid1);
        if (AKind != TJxcDlgPurchaseBatch::kStockIn)
            d_fail::TypeOver(dlg->Memo1, QStringLiteral("批量%1").arg(ARound));
        return w;
    };
    // Collections and payments land in one table with the same remark, so SalesID>0 or
    // PurchaseID>0 separates them. The stock queries subtract the earlier rounds: with one row
    // after round 1 the result is 1 - 0 = 1, with two rows after round 2 it is 2 - 1 = 1, and a
    // row stored twice in round 2 would give 3 - 1 = 2. This relies on both stock tables being
    // empty when the test starts.
    const failingsave::TSave saves[] = {
        {"批量收款", [&](int r) { return sales(TJxcSalesBatchKind::Collection, r); },
            "select count(*) from t_Jxc_Account_Change where SalesID>0 and Remark='批量%1'"},
        {"批量开票", [&](int r) { return sales(TJxcSalesBatchKind::Invoice, r); },
            "select count(*) from t_Jxc_Sales_Invoice where Remark='批量%1'"},
        // Round 2 finds round 1's stock-out already there.
        {"批量出库", [&](int r) { return sales(TJxcSalesBatchKind::StockOut, r); },
            "select count(*) - (%1 - 1) from t_Jxc_Stock_Out"},
        {"批量付款", [&](int r) { return purchase(TJxcDlgPurchaseBatch::kPayment, r); },
            "select count(*) from t_Jxc_Account_Change where PurchaseID>0 and Remark='批量%1'"},
        {"批量收票", [&](int r) { return purchase(TJxcDlgPurchaseBatch::kInvoice, r); },
            "select count(*) from t_Jxc_Purchase_Invoice where Remark='批量%1'"},
        {"批量入库", [&](int r) { return purchase(TJxcDlgPurchaseBatch::kStockIn, r); },
            "select count(*) - (%1 - 1) from t_Jxc_Stock_In"},
    };
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, Place());
}

// The shop's lists: goods (with a package and an agency price), customers
// and suppliers, groups and talk records, new and changed.
TEST_F(FailingSavesDb, EveryListEntrySaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    using modaldriver::WhenShown;
    // Group 20 is a customer group and receives the new customers; its id also comes back in the
    // agency price 20=15. Group 30 is a goods group that receives the new goods and is itself
    // renamed further down.
    AddGroup(20, QStringLiteral("批发"), gkJxcCustomer);
    AddGroup(30, QStringLiteral("电料"), gkJxcGoods);
    // The cache was loaded in SetUp, before these groups existed. It has to be read again so that
    // the dialogs know them.
    ASSERT_TRUE(groups.LoadRecords_All());
    // Talk record 5 is the one whose topic 修改交流记录 changes.
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Friend_Talk (TalkID, FriendID, FriendName, Topic, "
                                    "Content, CreationDateTime) values (5, %1, '华强五金', '询价', "
                                    "'问了价格', '2026-12-01 10:00:00')")
                         .arg(m_customer)));
    // The goods dialog: the name and price typed, 12 to a box entered in
    // its own small dialog, and for a stored goods the wholesale group's
    // price.
    const auto goodsDialog = [&](std::unique_ptr<TJxcDlgGoods> ADlg, const QString& AName) {
        // Fills in the goods dialog for both the new and the changed goods. The name carries the
        // round, while price, package and agency price are the same in each round.
        TJxcDlgGoods* d = ADlg.get();
        TWindow w = d_fail::Shown(std::move(ADlg));
        d_fail::TypeOver(d->EditGoodsName, AName);
        d_fail::TypeOver(d->EditSalesPrice, QStringLiteral("19.9"));
        // The answer is registered before the click that opens the small dialog, so that it is in
        // place when the dialog appears. It fills in 12 and 箱 and closes the dialog with its own
        // OK; the big dialog's save comes later.
        WhenShown<TJxcDlgInputPackageInfo>([](TJxcDlgInputPackageInfo* p) {
            d_fail::TypeOver(p->EditPackageIncluded, QStringLiteral("12"));
            d_fail::TypeOver(p->cboPackageUnit->lineEdit(), QStringLiteral("箱"));
            d_fail::Click(p->btnOK);
        });
        d_fail::Click(d->btnPackageInfo);
        // A new goods is finished here. The agency price below is entered only for a goods that is
        // already stored.
        if (!d->IsModifying())
            return w;
        QTreeWidget* prices = d->frmAgencyPrices->lvAgencyPrices;
        EXPECT_GT(prices->topLevelItemCount(), 0);
        // The price action works on the list's current item, so the first row is selected before
        // it is triggered. The query later expects group 20 in that row.
        prices->setCurrentItem(prices->topLevelItem(0));
        WhenShown<TDlgInputMoney>([](TDlgInputMoney* m) {
            d_fail::TypeOver(m->EditMoney, QStringLiteral("15"));
            d_fail::Click(m->btnOK);
        });
        // Opens the amount box, which the handler just registered answers with 15. For group 20
        // the stored text must then contain 20=15.
        d->frmAgencyPrices->mniRealPrice->trigger();
        return w;
    };
    const auto friendDialog
        = [&](std::unique_ptr<TJxcDlgFriend> ADlg, QWidget* AField, const QString& AText) {
              // AField belongs to the dialog and was read by the caller before the move. One
              // helper can thus type into a different field for each entry, the name for new
              // records and the contact for a changed one.
              TWindow w = d_fail::Shown(std::move(ADlg));
              d_fail::TypeOver(AField, AText);
              return w;
          };
    // As in the documents test, the round is part of the typed text. The goods queries also check
    // the values entered through the small dialogs, so a save that kept the name but lost the
    // package would count 0.
    const failingsave::TSave saves[] = {
        {"新建商品",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgGoods>();
                d->Init_ForAdd(30);
                return goodsDialog(std::move(d), QStringLiteral("扳手%1").arg(r));
            },
            "select count(*) from t_Jxc_Goods where GoodsName='扳手%1' and PackageIncluded=12 and "
            "PackageUnit='箱'",
            true},
        {"修改商品",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgGoods>();
                // Goods 2 is renamed to 垫片1 and then 垫片2. From round 2 on the 20=15 is already
                // stored, so there it is the name that proves the save.
                EXPECT_TRUE(d->Init_Modify(2));
                return goodsDialog(std::move(d), QStringLiteral("垫片%1").arg(r));
            },
            "select count(*) from t_Jxc_Goods where GoodsID=2 and GoodsName='垫片%1' and PackageIncluded=12 "
            "and AgencyPrices containing '20=15'",
            true},
        {"新建客户",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgFriend>();
                // Customers are counted with FriendKind 0 and suppliers, in the next entry, with
                // 1. A friend saved on the wrong side would not be counted.
                EXPECT_TRUE(d->Init_ForAdd(fkJxcCustomer, 20, QString()));
                QWidget* field = d->EditFriendName;
                return friendDialog(std::move(d), field, QStringLiteral("新客户%1").arg(r));
            },
            "select count(*) from t_Jxc_Friend where FriendName='新客户%1' and FriendKind=0", true},
        {"新建供应商",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgFriend>();
                EXPECT_TRUE(d->Init_ForAdd(fkJxcSupplier, 0, QString()));
                QWidget* field = d->EditFriendName;
                return friendDialog(std::move(d), field, QStringLiteral("新供应商%1").arg(r));
            },
            "select count(*) from t_Jxc_Friend where FriendName='新供应商%1' and FriendKind=1", true},
        {"修改客户",
            [&](int r) {
                // The query is filled in two stages. The first arg() puts the customer's id in
                // place of %1, and the second replaces %2 with a literal %1 that is left for the
                // round. With id 7 this gives FriendID=7 and ContactName='王经理' || %1, which in
                // round 1 compares with 王经理1. The literal %1 must go in last, or the next arg()
                // would overwrite it.
                auto d = std::make_unique<TJxcDlgFriend>();
                EXPECT_TRUE(d->Init_ForModify(m_customer, false));
                QWidget* field = d->EditContactName;
                return friendDialog(std::move(d), field, QStringLiteral("王经理%1").arg(r));
            },
            QStringLiteral(
                "select count(*) from t_Jxc_Friend where FriendID=%1 and ContactName='王经理' || %2")
                .arg(m_customer)
                .arg(QStringLiteral("%1")),
            true},
        {"增加分组",
            [&](int r) {
                auto d = std::make_unique<TDlgGroup>();
                d->Init_ForAdd(gkJxcGoods, 0);
                QLineEdit* name = d->EditGroupName;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(name, QStringLiteral("五金%1").arg(r));
                return w;
            },
            "select count(*) from t_Group where GroupName='五金%1'"},
        {"修改分组",
            [&](int r) {
                auto d = std::make_unique<TDlgGroup>();
                // Group 30 is the goods group added at the top of this test. Both rounds rename
                // the same row, to 电料1 and then 电料2, so the query names the id as well.
                EXPECT_TRUE(d->Init_ForModify(30));
                QLineEdit* name = d->EditGroupName;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(name, QStringLiteral("电料%1").arg(r));
                return w;
            },
            "select count(*) from t_Group where GroupID=30 and GroupName='电料%1'"},
        {"新交流记录",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgFriendTalk>();
                EXPECT_TRUE(d->Init_Add(m_customer));
                // Two fields are typed after the move, so the dialog pointer itself is kept here
                // instead of a pointer to one control.
                TJxcDlgFriendTalk* dlg = d.get();
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(dlg->EditTopic, QStringLiteral("回访%1").arg(r));
                d_fail::TypeOver(dlg->EditContent, QStringLiteral("很满意"));
                return w;
            },
            "select count(*) from t_Jxc_Friend_Talk where Topic='回访%1'"},
        {"修改交流记录",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgFriendTalk>();
                EXPECT_TRUE(d->Init_Modify(5));
                QLineEdit* topic = d->EditTopic;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(topic, QStringLiteral("询价%1").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Friend_Talk where TalkID=5 and Topic='询价%1'"},
    };
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, Place());
}

// The stock: a counted balance (库存修正), a ledger row's remark, and
// production orders new and changed.
TEST_F(FailingSavesDb, EveryStockSaveSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    using modaldriver::WhenShown;
    // A ledger row with a fixed id for the remark entry to open. Its figures agree with each
    // other: 10 before, 3 in, 0 out, 13 after.
    ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Stock_Change (ChangeID, GoodsID, GoodsName, "
                                    "StockChangeAction, Qty0, InQty, OutQty, Qty1, CreationDateTime) "
                                    "values (90, 1, '螺丝', 1, 10, 3, 0, 13, '2026-12-01 09:30:00')")));
    const auto pick = [](int AGoodsID) {
        // Registers the answer for the next goods selection and must be called just before the
        // click that opens it, once per click. The id is captured by value, because the handler
        // runs after pick has returned.
        WhenShown<TJxcDlgSelectGoodsSingle>([AGoodsID](TJxcDlgSelectGoodsSingle* p) {
            p->frmGrid->ReopenDataSet_LocateNew(AGoodsID);
            d_fail::Click(p->btnOK);
        });
    };
    const failingsave::TSave saves[] = {
        {"库存修正",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgStockCorrect>();
                EXPECT_TRUE(d->Init_ForAdd(2));
                TJxcDlgStockCorrect* dlg = d.get();
                TWindow w = d_fail::Shown(std::move(d));
                // Round 1 types 90 and round 2 types 80. The figure differs each time, so the
                // second correction is a change of its own and not a repeat of the balance just
                // stored.
                d_fail::TypeOver(dlg->EditNewQty, QString::number(100 - 10 * r));
                d_fail::TypeOver(dlg->memoRemark, QStringLiteral("盘点%1").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Stock_Change where GoodsID=2 and StockChangeAction=3 and "
            "Remark='盘点%1'"},
        {"入库记录备注",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgStockChange>();
                // Opens ledger row 90, inserted above. Only its remark is typed, so the query
                // looks for the id together with the remark.
                EXPECT_TRUE(d->Init_ForModify(90));
                QLineEdit* remark = d->edtRemark;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::TypeOver(remark, QStringLiteral("已核对%1").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Stock_Change where ChangeID=90 and Remark='已核对%1'"},
        {"新生产单",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgProduction>();
                EXPECT_TRUE(d->Init_ForAdd());
                TJxcDlgProduction* dlg = d.get();
                TWindow w = d_fail::Shown(std::move(d));
                // Two selections follow each other, each registered right before its button. The
                // first puts goods 2 into the detail lines, the second makes goods 1 the product.
                // The query's GoodsID=1 therefore refers to the product; swapping the two picks
                // would make it count 0.
                pick(2);
                d_fail::Click(dlg->frmDetail->btnSelectGoods);
                pick(1);
                d_fail::Click(dlg->btnSelectProduct);
                d_fail::TypeOver(dlg->edtProductionQty, QStringLiteral("2"));
                d_fail::TypeOver(dlg->MemoRemark, QStringLiteral("生产%1").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Production where GoodsID=1 and Remark='生产%1'"},
        {"修改生产单",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgProduction>();
                // Production 1 is not seeded; it is the order stored by round 1 of the entry
                // above, so this entry must come after it.
                EXPECT_TRUE(d->Init_ForModify(1, 0));
                TJxcDlgProduction* dlg = d.get();
                TWindow w = d_fail::Shown(std::move(d));
                // The order was created with 2, so round 1 changes it to 3 and round 2 to 4, a
                // real change each time. The query computes the same figure with 2+%1.
                d_fail::TypeOver(dlg->edtProductionQty, QString::number(2 + r));
                d_fail::TypeOver(dlg->MemoRemark, QStringLiteral("改数量%1").arg(r));
                return w;
            },
            "select count(*) from t_Jxc_Production where ProductionID=1 and ProductionQty=2+%1 and "
            "Remark='改数量%1'"},
    };
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, Place());
}

// The shell's own saves: employees added and renamed in the user list, the
// current employee's password, the backup settings.
TEST_F(FailingSavesDb, EveryShellSaveSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    // Adds the employee that the rename and the password entries work on. A result of 0 or less is
    // taken as failure and the database's message is printed.
    const int clerk = TEmployeeProcedure::DB_InsertEmployee(QStringLiteral("小王"), QString());
    ASSERT_GT(clerk, 0) << db.LastExceptionMessage.toStdString();
    // SetUp loaded the employee list before this employee existed, so it is read again.
    ASSERT_TRUE(employees.LoadRecords_All());
    // The password dialog is given no employee id. It works on the current employee, and its check
    // further down asks about this same id.
    app.CurrentEmployeeID = clerk;
    QTemporaryDir backups;
    // One folder for each round, created beforehand so that the settings page is given folders
    // that exist. They vanish with backups at the end of the test.
    for (int r : {1, 2})
        ASSERT_TRUE(QDir(backups.path()).mkpath(QStringLiteral("备份%1").arg(r)));
    // The user list: the detail opened with 增加, or with 修改 on the
    // employee's row clicked; the name typed; saved with the detail's OK.
    // The user list as the window shows it.
    std::weak_ptr<TFormEmployee> listShown;
    // Gives the names in the grid joined with commas, or an empty text once the window is gone.
    // The two user entries pass it as Shown, which lets the visible list be compared as well as
    // the tables.
    const auto listed = [&listShown] {
        const std::shared_ptr<TFormEmployee> form = listShown.lock();
        return form ? gridtexts::Column(form->DBGridEh1, QStringLiteral("EmployeeName")).join(u',')
                    : QString();
    };
    // With id 0 it presses 增加; with a real id it finds that employee's row and presses 修改. Either
    // way the detail ends up open with the new name typed in.
    const auto userList = [&](int AEmployeeID, const QString& AName) {
        auto form = std::make_shared<TFormEmployee>();
        listShown = form;
        form->show();
        QApplication::processEvents();
        if (AEmployeeID > 0) {
            const QStringList ids = gridtexts::Column(form->DBGridEh1, QStringLiteral("EmployeeID"));
            // indexOf gives -1 when the id is not listed. The check below then prints the ids that
            // are.
            const int row = int(ids.indexOf(QString::number(AEmployeeID)));
            EXPECT_GE(row, 0) << ids.join(u',').toStdString();
            gridinput::ClickCell(form->DBGridEh1, row, QStringLiteral("EmployeeName"));
            d_fail::Click(form->btnModify);
        } else {
            d_fail::Click(form->btnAdd);
        }
        // The name field belongs to the detail, so the detail must have opened before anything is
        // typed.
        EXPECT_TRUE(form->IsDetailShown());
        d_fail::TypeOver(form->DBEditUserName, AName);
        TFormEmployee* f = form.get();
        // Built by hand because OK here closes just the detail and the list window stays. Whether
        // the save is still open is therefore judged by IsDetailShown() and not by the window's
        // visibility. The form is held by the first member, and the two callbacks use the plain
        // pointer.
        return TWindow {form, [f] { d_fail::Click(f->btnOK); }, [f] { return f->IsDetailShown(); }};
    };
    // The user entries name their members, which lets them set Shown and leave those in between at
    // their defaults. The rename query is filled in two stages like that of the changed customer:
    // the employee's id first, then a literal %1 left for the round.
    const failingsave::TSave saves[] = {
        {.Name = "增加用户",
            .Open = [&](int r) { return userList(0, QStringLiteral("小李%1").arg(r)); },
            .Stored = "select count(*) from t_Employee where EmployeeName='小李%1'",
            .Shown = listed},
        {.Name = "修改用户",
            .Open = [&](int r) { return userList(clerk, QStringLiteral("小王%1").arg(r)); },
            .Stored = QStringLiteral(
                "select count(*) from t_Employee where EmployeeID=%1 and EmployeeName='小王' || %2")
                          .arg(clerk)
                          .arg(QStringLiteral("%1")),
            .Shown = listed},
        {"修改密码",
            [&](int r) {
                // This entry has no query. It asks PasswordIs whether the new password is accepted
                // for the employee and turns the answer into 1 or 0.
                auto d = std::make_unique<TDlgChangeEmployeePassword>();
                EXPECT_TRUE(d->Init_());
                TDlgChangeEmployeePassword* dlg = d.get();
                TWindow w = d_fail::Shown(std::move(d));
                // Round 2 must give 新密码1 as the old password, the one round 1 stored. The second
                // round thus works only if the first really took effect.
                d_fail::TypeOver(dlg->EditOld, r == 1 ? QStringLiteral("958") : QStringLiteral("新密码1"));
                d_fail::TypeOver(dlg->EditNew1, QStringLiteral("新密码%1").arg(r));
                d_fail::TypeOver(dlg->EditNew2, QStringLiteral("新密码%1").arg(r));
                return w;
            },
            QString(), false,
            [&](int r) { return TEmployeeDB::PasswordIs(clerk, QStringLiteral("新密码%1").arg(r)) ? 1 : 0; }},
        {"系统设置",
            [&](int r) {
                // Opens the settings on the backup page. The round shows in the folder name, 备份1
                // or 备份2, while the tick is the same in both rounds. All settings share one row,
                // so the count only tells whether that row holds the texts.
                auto d = std::make_unique<TFormSettings>();
                d->Init_(QStringLiteral("数据库备份"), QStringLiteral("数据库备份"));
                TFrameBackupSetting* page = d->FrameBackup;
                TWindow w = d_fail::Shown(std::move(d));
                // If the box comes up ticked in round 2, Tick leaves it as it is; a plain key
                // press would switch the backup off again.
                d_fail::Tick(page->cbxExitingBackupUsed);
                d_fail::TypeOver(page->cboExitingBackupDisk1->lineEdit(),
                    QDir::toNativeSeparators(QDir(backups.path()).filePath(QStringLiteral("备份%1").arg(r))));
                return w;
            },
            "select count(*) from t_Sys where ID=1 and SettingText containing '备份%1' and "
            "SettingText containing 'ExitingBackupUsed=1'"},
    };
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, Place());
}

// Settings stored in the shop's settings row: the inventory settings, and
// the order of the goods groups moved up in their tree.
TEST_F(FailingSavesDb, EverySettingSaysItFailedStoresNothingAndStoresOnceOnTheRetry)
{
    using failingsave::TWindow;
    // Names follow from the ids: 31 gives A, 32 gives B and 33 gives C. The group moved in this
    // test is 33.
    for (int id : {31, 32, 33})
        AddGroup(id, QString(QChar(u'A' + id - 31)), gkJxcGoods);
    // Brings the three new groups into the cache, which SetUp filled before they existed.
    ASSERT_TRUE(groups.LoadRecords_All());
    // A static of the dialog class and not of one window, so it is set once, before the dialogs
    // are opened.
    TJxcDlgIndustrySetting::BlinkMilliseconds = 0;
    // The goods list's group tree, as the goods window sets it up.
    struct TTree {
        // The menu comes first because the actions below have it as their parent and are deleted
        // by it. Frame is declared last and so is destroyed first, while the menu and actions it
        // was given still exist.
        QMenu Menu;
        QAction* All = Menu.addAction(QStringLiteral("全部商品"));
        QAction* Group1 = new QAction(QStringLiteral("分组"), &Menu);
        QAction* Group2 = new QAction(QStringLiteral("二级分组"), &Menu);
        TFrameGroupTreeMenu Frame;
    };
    const failingsave::TSave saves[] = {
        {"进销存设置",
            [&](int r) {
                auto d = std::make_unique<TJxcDlgIndustrySetting>();
                d->Init_();
                // Each round ticks a different box. With the same box, round 2 would find it
                // ticked already and have nothing to change. The query's case follows:
                // UseAgencyPrice=1 in round 1, IsHideNewGoodsButton=1 in round 2.
                QCheckBox* box = r == 1 ? d->chkUseAgencyPrice : d->chkIsHideNewGoodsButton;
                TWindow w = d_fail::Shown(std::move(d));
                d_fail::Tick(box);
                return w;
            },
            "select count(*) from t_Sys where ID=1 and SettingText containing "
            "(case %1 when 1 then 'UseAgencyPrice=1' else 'IsHideNewGoodsButton=1' end)"},
        // C moved up once, then once more; a refused order shows the stored one again.
        {"分组上移",
            [&](int) {
                auto tree = std::make_shared<TTree>();
                tree->Frame.Init(gkJxcGoods, &tree->Menu, tree->All, tree->Group1, tree->Group2);
                // The tree is built anew for each round, so round 2 starts from the order round 1
                // stored.
                tree->Frame.BuildTree();
                TFrameGroupTreeMenu* frame = &tree->Frame;
                // There is no OK button here: moving the group is the save, so the whole move is
                // given as the press. No third part is passed, as no dialog has to stay open.
                return TWindow {tree, [frame] {
                                    // The group is selected again on each press, since a retry
                                    // finds a tree that may have been redrawn. The menu is then
                                    // updated for that selection, because a disabled QAction
                                    // ignores trigger(). From 31,32,33 round 1 must give 31,33,32
                                    // and round 2 33,31,32. If a refused move stayed in the tree,
                                    // the retry in round 1 would already reach 33,31,32 and its
                                    // query would count 0.
                                    frame->SetSelectedGroupID(33);
                                    frame->UpdateGroupMenu();
                                    frame->actMoveUp->trigger();
                                }};
            },
            "select count(*) from t_Sys where ID=1 and StatesText containing "
            "(case %1 when 1 then 'GroupOrders=31,33,32' else 'GroupOrders=33,31,32' end)"},
    };
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, Place());
}

// A backup folder typed is stored as typed, though the box offers the home
// folder that begins so; the backups go where the user typed.
TEST_F(FailingSavesDb, ATypedBackupFolderIsStoredAsTyped)
{
    QTemporaryDir shop;
    // The home folder lies inside the folder that will be typed, so the typed path is the
    // beginning of the offered one. That is the case in which completion could lengthen the user's
    // text.
    const QString home = shop.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QByteArray homeBefore = qgetenv("HOME");
    // HOME is changed before the form is created, because the box takes its offers from it. The
    // guard below puts the former value back however the test ends, including through a failed
    // ASSERT.
    qputenv("HOME", home.toUtf8());
    const auto homeBack = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    const QString typed = QDir::toNativeSeparators(shop.path());
    TFormSettings form;
    form.Init_(QStringLiteral("数据库备份"), QStringLiteral("数据库备份"));
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    // Makes sure the box really offers the home folder. Without that offer there is nothing to
    // complete, and the test would pass without testing anything.
    ASSERT_GE(form.FrameBackup->cboTimerBackupDisk1->findText(QDir::toNativeSeparators(home)), 0);
    d_fail::Tick(form.FrameBackup->cbxTimerBackupUsed);
    d_fail::TypeOver(form.FrameBackup->cboTimerBackupDisk1, typed);
    d_fail::Click(form.btnOK);
    // A closed form means that the save was accepted. If it is still open, the last message says
    // why.
    EXPECT_FALSE(form.isVisible()) << ui.LastMessage().toStdString();
    const QString stored = Text(QStringLiteral("select SettingText from t_Sys where ID=1"));
    // The line end is part of the text looked for. With it, a stored path that goes on with /home
    // does not match, although it begins with the typed folder.
    EXPECT_TRUE(stored.contains(QStringLiteral("TimerBackupDisk1=%1\r\n").arg(typed)))
        << stored.toStdString();
    // The settings in memory must agree with the row, as they are what the running program reads.
    EXPECT_EQ(sys.Setting()->Backup->TimerBackupDisk1.toStdString(), typed.toStdString());
}

// A backup setting whose save was refused is not stored later by another
// settings save (the inventory settings' OK): the program keeps what is
// stored, not what was refused.
TEST_F(FailingSavesDb, ARefusedSettingIsNotStoredByTheNextSettingsSave)
{
    QTemporaryDir backups;
    const QString folder = QDir::toNativeSeparators(backups.path());
    {
        // The block destroys the first form before the inventory settings open, so what happens
        // later cannot come from a window still alive.
        TFormSettings form;
        form.Init_(QStringLiteral("数据库备份"), QStringLiteral("数据库备份"));
        form.show();
        QApplication::processEvents();
        d_fail::Tick(form.FrameBackup->cbxExitingBackupUsed);
        d_fail::TypeOver(form.FrameBackup->cboExitingBackupDisk1->lineEdit(), folder);
        // Armed right before the click, after the form is open and filled, so that the first write
        // counted is one made by the save.
        fb::FaultSwitch::FailWrite(1);
        d_fail::Click(form.btnOK);
        // Proves that the save met the refused write. If it had not, the rest of the test would
        // say nothing about a refused setting.
        ASSERT_TRUE(fb::FaultSwitch::Fired());
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("保存设置失败！")))
            << ui.LastMessage().toStdString();
        // Leaves the form the way a user gives up after the message. The ticked box and the typed
        // folder must end here.
        d_fail::Click(form.btnCancel);
    }
    TJxcDlgIndustrySetting::BlinkMilliseconds = 0;
    TJxcDlgIndustrySetting industry;
    industry.Init_();
    industry.show();
    QApplication::processEvents();
    // Both dialogs keep their values in the same SettingText, so this save could carry along a
    // backup setting left behind in memory. That is the path being tested.
    d_fail::Tick(industry.chkUseAgencyPrice);
    d_fail::Click(industry.btnOK);
    EXPECT_FALSE(industry.isVisible()) << ui.LastMessage().toStdString();
    const QString stored = Text(QStringLiteral("select SettingText from t_Sys where ID=1"));
    // Shows that the second save did reach the row. Without this, the absence checked next could
    // simply mean that nothing was stored.
    EXPECT_TRUE(stored.contains(QStringLiteral("UseAgencyPrice=1"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("ExitingBackupUsed=1"))) << stored.toStdString();
    // The refused tick must be gone from memory as well as from the row, or a later settings save
    // could still write it.
    EXPECT_FALSE(sys.Setting()->Backup->ExitingBackupUsed);
}
