// Clearing the inventory books: what goes, what stays, that a failure
// leaves everything, and the guarded dialog in front of it.

#include "DocumentsFixture.h"
#include "inventory/stock_reports/model/JxcClearData.h"
#include "inventory/stock_reports/screens/JxcDlgClearAllData.h"
#include "support/ExecOrFail.h"
#include "support/ModalDriver.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace cleardatatest_detail {

// Fills a shop's books with one row in each table it checks, so a count of 1 means untouched and 0
// means cleared. The tests run the clearing through TJxcClearAllData::Run directly, or through the
// dialog opened by TJxcDlgClearAllData_UI::Show, then compare Cleared() and Kept() with the lists
// all, none and kept. One helper plants a trigger that makes a delete in the middle of the run
// fail, to show the rollback. The dialog's countdown is driven by calling its timer handler by
// hand, so no test waits for real seconds.
class ClearDataDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the inserts would run against a half-made database.
        if (HasFatalFailure())
            return;
        AddGroup(3, QStringLiteral("老客户"), gkJxcCustomer);
        AddGoods(1, QStringLiteral("保温杯"), 12);
        AddCustomer(5, QStringLiteral("华联超市"));
        AddSales(1, 5, QStringLiteral("华联超市"), 100);
        AddSalesLine(1, 1, 1, 1, QStringLiteral("保温杯"), 2, 50);
        for (const QString& sql : {
                 QStringLiteral("insert into t_Jxc_Friend_Talk (TalkID, FriendID) values (1, 5)"),
                 QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, SalesID) values (1, 1)"),
                 QStringLiteral("insert into t_Jxc_Purchase_Invoice (InvoiceID, PurchaseID) values (1, 1)"),
                 QStringLiteral("insert into t_Jxc_Production (ProductionID, GoodsID) values (1, 1)"),
                 QStringLiteral("insert into t_Jxc_Return (ReturnID, FriendID) values (1, 5)"),
             })
            ASSERT_TRUE(Exec(sql)) << sql.toStdString() << db.LastExceptionMessage.toStdString();
    }

    // Rows of the cleared tables, then of the kept ones.
    QList<int> Cleared()
    {
        // A sample of the cleared tables. The order of the entries must match the lists all and
        // none below, which are compared position by position.
        return {Scalar(QStringLiteral("select count(*) from t_Jxc_Sales")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Sales_Detail")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Friend_Talk")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Account_Change")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Production"))};
    }
    QList<int> Kept()
    {
        // The second value is a quantity, not a row count: the stock of 12 given in SetUp must
        // survive although the sales order is deleted.
        return {Scalar(QStringLiteral("select count(*) from t_Jxc_Goods")),
            Scalar(QStringLiteral("select StockQty from t_Jxc_Goods where GoodsID=1")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Friend")),
            Scalar(QStringLiteral("select count(*) from t_Group")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Return")),
            Scalar(QStringLiteral("select count(*) from t_Jxc_Purchase_Invoice"))};
    }
    // A delete of the money records that the database refuses.
    void RefuseMoneyRecordDelete()
    {
        // The exception is created and committed first because the trigger's body refers to it.
        // The trigger fires per deleted row, so it needs the t_Jxc_Account_Change row that SetUp
        // inserts.
        db.ClearSqlTextAndParams();
        ExecOrFail(db, QStringLiteral("create exception e_NoClear 'refused'"));
        db.CommitTrans();
        db.ClearSqlTextAndParams();
        ExecOrFail(db,
            QStringLiteral("create trigger trg_NoClear for t_Jxc_Account_Change "
                           "before delete as begin exception e_NoClear; end"));
        db.CommitTrans();
    }
    const QList<int> all {1, 1, 1, 1, 1};
    const QList<int> none {0, 0, 0, 0, 0};
    const QList<int> kept {1, 12, 1, 1, 1, 1};
};

} // namespace cleardatatest_detail

using cleardatatest_detail::ClearDataDb;

TEST_F(ClearDataDb, ClearsTheBooksInOrderAndKeepsMasterData)
{
    QStringList order;
    QString error;
    ASSERT_TRUE(TJxcClearAllData::Run(
        [&](int AIndex, bool ADone) {
            // The callback also gets calls with ADone false; counting only the finished ones puts
            // each table in the list once, in the order of deletion.
            if (ADone)
                order << TJxcClearAllData::Tables()[AIndex].TableName;
        },
        &error))
        << error.toStdString();
    EXPECT_EQ(Cleared(), none);
    EXPECT_EQ(Kept(), kept);
    ASSERT_EQ(order.size(), 14);
    EXPECT_EQ(order.first(), QStringLiteral("t_Jxc_Friend_Talk"));
    EXPECT_EQ(order.last(), QStringLiteral("t_Jxc_Production"));
    EXPECT_FALSE(order.contains(QStringLiteral("t_Jxc_Purchase_Invoice")));
}

TEST_F(ClearDataDb, ARefusedDeleteRollsEverythingBackAndNamesTheTable)
{
    RefuseMoneyRecordDelete();
    QString error;
    // An empty progress callback is accepted; only the result and the error text matter here.
    EXPECT_FALSE(TJxcClearAllData::Run({}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("收支明细"))) << error.toStdString();
    // Talks, quotations, sales and purchases were deleted before it: all back.
    EXPECT_EQ(Cleared(), all);
    EXPECT_EQ(Kept(), kept);
}

TEST_F(ClearDataDb, OkOpensOnlyInTheLastNineSecondsAndTheCountdownCancels)
{
    TJxcDlgClearAllData dlg;
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    // isHidden() tells an explicit hide even though this dialog is never shown, where isVisible()
    // would be false in any case.
    EXPECT_TRUE(dlg.lblCounter->isHidden());
    // The count starts from 30: twenty ticks leave 10, still too early for OK, and the next tick
    // leaves 9 and opens it.
    for (int i = 0; i < 20; ++i)
        dlg.TimerCountTimer();
    EXPECT_EQ(dlg.lblCounter->text(), QStringLiteral("正在倒计时，剩余10秒"));
    EXPECT_FALSE(dlg.lblCounter->isHidden());
    EXPECT_FALSE(dlg.btnOK->isEnabled());
    dlg.TimerCountTimer();
    EXPECT_TRUE(dlg.btnOK->isEnabled());

    // Run out, through the menu's function: nothing is deleted.
    modaldriver::WhenShown<TJxcDlgClearAllData>([](TJxcDlgClearAllData* d) {
        // Thirty ticks use up the whole count, which closes the dialog as a cancel, so Show
        // returns false.
        for (int i = 0; i < 30; ++i)
            d->TimerCountTimer();
    });
    EXPECT_FALSE(TJxcDlgClearAllData_UI::Show(nullptr));
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.first().Text, QStringLiteral("真的要清空进销存数据吗，清空之后将无法恢复！"));
    EXPECT_EQ(Cleared(), all);
}

TEST_F(ClearDataDb, NoKeepsTheDialogThenYesClearsWithProgress)
{
    // Answers are used in order: Yes to the question before the dialog, No at the first OK click,
    // Yes at the second, then OK to the closing notice.
    ui.MessageAnswers << 6 << 7 << 6 << 1;
    QString memo;
    bool stayedOpen = false;
    modaldriver::WhenShown<TJxcDlgClearAllData>([&](TJxcDlgClearAllData* d) {
        for (int i = 0; i < 21; ++i)
            d->TimerCountTimer();
        d->btnOK->click(); // No to the second question
        // The timer must be stopped after a No, or the countdown would go on and cancel the dialog
        // the user chose to keep.
        stayedOpen = d->isVisible() && d->btnOK->isEnabled() && !d->TimerCount->isActive();
        d->btnOK->click();
        // The clearing runs inside click(), so the memo is already complete here.
        memo = d->Memo1->toPlainText();
    });
    EXPECT_TRUE(TJxcDlgClearAllData_UI::Show(nullptr));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(Cleared(), none);
    EXPECT_EQ(Kept(), kept);
    const QStringList lines = memo.split(QLatin1Char('\n'));
    // One line for each of the 14 tables. In the line checked below, seven Chinese characters at
    // two columns plus three dots make 17, leaving 13 spaces.
    ASSERT_EQ(lines.size(), 14) << memo.toStdString();
    // Padded to 30 ANSI columns: "正在删除销售单..." is 17 wide.
    EXPECT_EQ(lines[3],
        QStringLiteral("正在删除销售单...") + QString(13, QLatin1Char(' ')) + QStringLiteral("[删除成功]"));
    ASSERT_GE(ui.Messages.size(), 3);
    EXPECT_TRUE(ui.Messages[1].Text.contains(QStringLiteral("点击<是>之后，立即清空进销存数据！！")));
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("恭喜，数据清空完毕！按确定之后软件将重新启动！"));
}

TEST_F(ClearDataDb, AFailedClearingShowsTheErrorAndChangesNothing)
{
    RefuseMoneyRecordDelete();
    QString memo;
    modaldriver::WhenShown<TJxcDlgClearAllData>([&](TJxcDlgClearAllData* d) {
        for (int i = 0; i < 21; ++i)
            d->TimerCountTimer();
        d->btnOK->click();
        memo = d->Memo1->toPlainText();
        // A failed clearing leaves the dialog open, so it has to be cancelled here for Show to
        // return.
        d->btnCancel->click();
    });
    EXPECT_FALSE(TJxcDlgClearAllData_UI::Show(nullptr));
    EXPECT_TRUE(memo.contains(QStringLiteral("清空失败，已全部恢复，数据没有变化。"))) << memo.toStdString();
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("收支明细")))
        << ui.Messages.last().Text.toStdString();
    EXPECT_EQ(Cleared(), all);
}
