// The "收入支出" window as the user sees it: the summary of the chosen
// period (two columns to the cent, the balance line), the four lists of the
// period, a new other expense on its own sheet, and the income command's
// permission.

#include "SalesFixture.h"

#include "data/FbQuery.h"
#include "inventory/documents/screens/JxcDlgAccountChange.h"
#include "inventory/stock_reports/model/JxcFormAccountChangeSummary.h"
#include "inventory/stock_reports/screens/JxcFormAccountChange.h"
#include "inventory/stock_reports/screens/JxcFormFriend.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "ui/DmBusinessModules.h"
#include "ui/ModuleTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace jxcformaccountchangetest_detail {

// Writes money rows straight into the table and opens the window through the module registry.
// Registrations outlive a test, so TearDown withdraws the modules and the opener.
class IncomeDb : public SalesDb {
protected:
    // One money row of any kind, created at ACreated.
    void AddMoney(int AID, int AKind, const QString& AIn, const QString& AOut, TDateTime ACreated)
    {
        // The amounts go into the statement as text, exactly as the test writes them, and FriendID
        // is 0. The time is kept to the second. A failed ASSERT only leaves this helper, not the
        // test that called it.
        ASSERT_TRUE(Exec(QStringLiteral("insert into t_Jxc_Account_Change (ChangeID, AccountChangeAction, "
                                        "FriendID, InMoney, OutMoney, CreationDateTime) "
                                        "values (%1, %2, 0, %3, %4, '%5')")
                             .arg(AID)
                             .arg(AKind)
                             .arg(AIn, AOut, dtv::ToQDateTime(ACreated).toString("yyyy-MM-dd hh:mm:ss"))))
            << db.LastExceptionMessage.toStdString();
    }
    void TearDown() override
    {
        for (TTabModuleID id : {TTabModuleID::tmJxcReturn, TTabModuleID::tmJxcAccountChange,
                 TTabModuleID::tmJxcCustomer, TTabModuleID::tmJxcSupplier})
            TModuleFormRegistry::Unregister(id);
        // An empty opener replaces the registered one, so a later test cannot open the window by
        // this command without registering it first.
        TBusinessModules::RegisterOpener(QStringLiteral("Show_Income_All"), {});
        SalesDb::TearDown();
    }
    // Takes the way a tab is opened: register, look up the module's definition, find its form
    // class and create the form. The caller owns the result and has to check it for null before
    // use.
    std::unique_ptr<TJxcFormAccountChange> OpenTab()
    {
        TJxcFriendReturnIncomeSetup::Register();
        TTabModuleDefineList table;
        table.Init_Defines();
        const TFormClass form
            = TModuleFormRegistry::Find(*table.Find_ByModuleID(TTabModuleID::tmJxcAccountChange));
        EXPECT_TRUE(form.Create);
        // A form of another class gives null here and is reported by the next check.
        std::unique_ptr<TJxcFormAccountChange> f(qobject_cast<TJxcFormAccountChange*>(form.Create(nullptr)));
        EXPECT_NE(f, nullptr);
        if (f) {
            // The unique_ptr deletes the form. If closing deleted it too, it would be destroyed
            // twice.
            f->setAttribute(Qt::WA_DeleteOnClose, false);
            f->show();
        }
        return f;
    }
    static int Rows(TJxcFrameAccountChangeGrid0* AList) { return AList->QueryAccountChange()->RecordCount(); }
};

} // namespace jxcformaccountchangetest_detail

using namespace jxcformaccountchangetest_detail;

// Checks the text lines of the summary against rows in the table, then feeds the sums directly to
// look at rounding without a database.
TEST_F(IncomeDb, SummaryColumnsAreAsWideAsTheirLargestAmount)
{
    const TDateTime day = dtv::EncodeDate(2026, 12, 1);
    // A day counts as 1, so 0.4 is 09:36. Kinds 1 to 4 are sales receipts, purchase payments,
    // other income and other expense, as the lines expected below show.
    AddMoney(1, 1, "1234.5", "0", day + 0.4);
    AddMoney(2, 2, "0", "20", day + 0.5);
    AddMoney(3, 4, "0", "5.25", day + 0.6);
    // Has money on both sides, so a summary that added up every kind would be off by 99 in both
    // columns.
    AddMoney(4, 7, "99", "99", day + 0.7); // no kind of the summary
    // Created exactly at the end of the first period. It must not count, so the period includes
    // its start and excludes its end.
    AddMoney(5, 1, "1000", "0", day + 1); // the next day, outside
    struct Case {
        TDateTime SS;
        TDateTime EE;
        QStringList Lines;
    };
    // Each column is padded to its own widest amount: 1234.50 has seven characters, so 0.00 gets
    // three spaces, while 5.25 gets one beside 25.25. The balance is 1234.50 - (20 + 5.25) =
    // 1209.25. A period without rows still prints every line, with zeros four characters wide.
    const Case cases[] = {
        {day, day + 1,
            {"", "      销售收款：1234.50          采购付款：20.00",
                "      其它收入：   0.00          其它支出： 5.25", "",
                "      合计收入：1234.50          合计支出：25.25", "",
                "      收支结余= 1234.50 - 25.25 = 1209.25"}},
        {day + 2, day + 3,
            {"", "      销售收款：0.00          采购付款：0.00",
                "      其它收入：0.00          其它支出：0.00", "",
                "      合计收入：0.00          合计支出：0.00", "", "      收支结余= 0.00 - 0.00 = 0.00"}},
    };
    for (const Case& c : cases) {
        TJxcAccountChangeSums sums;
        ASSERT_TRUE(TJxcAccountChangeSummary::Load(c.SS, c.EE, sums));
        EXPECT_EQ(TJxcAccountChangeSummary::Lines(sums), c.Lines);
    }
    // Below a cent the figures are rounded as shown, and the lines still
    // add up; a loss keeps its sign.
    TJxcAccountChangeSums loss;
    // Each figure is rounded before adding: 0.005 becomes 0.01 and 10.005 becomes 10.01, together
    // 10.02. Adding first would give 10.01, which would not match the two lines above the total.
    // The side without money is passed as a null QVariant.
    loss.Add(1, QVariant(0.005), QVariant());
    loss.Add(3, QVariant(10.005), QVariant());
    loss.Add(4, QVariant(), QVariant(120));
    const QStringList lines = TJxcAccountChangeSummary::Lines(loss);
    EXPECT_EQ(lines[4], "      合计收入：10.02          合计支出：120.00");
    // 10.02 - 120.00 = -109.98, worked out from the rounded totals, so the user can check the line
    // by hand.
    EXPECT_EQ(lines[6], "      收支结余= 10.02 - 120.00 = -109.98");
}

// Walks through one session in the window: today's rows, all days, a new expense and a refresh.
// The later totals build on the earlier steps, so a changed amount has to be carried through all
// of them.
TEST_F(IncomeDb, TabShowsTodayAndANewExpenseLandsOnItsSheetAndInTheSummary)
{
    const TDateTime now = dtv::Now();
    AddMoney(1, 1, "1234.5", "0", now);
    AddMoney(2, 2, "0", "20", now);
    AddMoney(3, 4, "0", "5.25", now);
    // 40 days back lies outside the period the window opens with; the row turns up only after the
    // switch to all days.
    AddMoney(4, 3, "8", "0", now - 40); // weeks ago
    auto f = OpenTab();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->frmListView->RichEdit1->toPlainText().endsWith("收支结余= 1234.50 - 25.25 = 1209.25"));
    // The four lists show kinds 1 to 4 in this order. The third is empty, because the only other
    // income is the old row.
    EXPECT_EQ(Rows(f->frmGrid1), 1);
    EXPECT_EQ(Rows(f->frmGrid2), 1);
    EXPECT_EQ(Rows(f->frmGrid3), 0);
    EXPECT_EQ(Rows(f->frmGrid4), 1);

    f->menuDateTime_AllDays->trigger();
    EXPECT_EQ(Rows(f->frmGrid3), 1);
    // The old income of 8 joins in: 1234.50 + 8 = 1242.50, and less 25.25 that leaves 1217.25.
    EXPECT_TRUE(f->frmListView->RichEdit1->toPlainText().endsWith("收支结余= 1242.50 - 25.25 = 1217.25"));

    modaldriver::WhenShown<TJxcDlgAccountChange>([](TJxcDlgAccountChange* d) {
        d->cboReason->setEditText("房租");
        d->EditMoney->setText("100");
        d->btnOK->click();
    });
    f->btnAddOtherOut->click();
    // The window turns to the sheet of the new row by itself; the test changes no page.
    EXPECT_EQ(f->PageControlDetails2->currentWidget(), f->Sheet4);
    EXPECT_EQ(Rows(f->frmGrid4), 2);
    EXPECT_EQ(f->frmGrid4->CurrentReason(), "房租");
    // Its record time reads as its day, named today's.
    const QString day = Text("select first 1 cast(cast(CreationDateTime as date) as varchar(10)) "
                             "from t_Jxc_Account_Change order by ChangeID desc");
    EXPECT_EQ(f->frmGrid4->CurrentTextOf("Calc_CreationDatetime").toStdString(),
        (day + QStringLiteral(" (今天)")).toStdString());
    // The expense of 100 raises the outgoing side from 25.25 to 125.25: 1242.50 - 125.25 =
    // 1117.25.
    EXPECT_TRUE(f->frmListView->RichEdit1->toPlainText().endsWith("收支结余= 1242.50 - 125.25 = 1117.25"));

    // "刷新" keeps the period and leaves each list on its last row.
    f->frmGrid4->QueryAccountChange()->First();
    EXPECT_NE(f->frmGrid4->CurrentReason(), "房租");
    f->btnBaseRefresh1->click();
    EXPECT_EQ(Rows(f->frmGrid4), 2);
    EXPECT_EQ(f->frmGrid4->CurrentReason(), "房租");
}

// The reason and account typed for an expense are stored as typed, though
// their lists offer an earlier record's longer ones that begin so, or the
// same in other letters; 确定 and Enter alike.
TEST_F(IncomeDb, AnExpenseStoresTheReasonAndAccountAsTyped)
{
    // Hides the fixture's ui of the same name, so the messages read in this test are those of this
    // object.
    ScriptedUi ui;
    auto f = OpenTab();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* Reason;
        const char* Account;
        bool Enter; // else 确定
    };
    // The order matters, since every case stores a row that the next one is offered. "Rent Dec"
    // comes first so that "Rent" has a longer entry to be completed to, and the lower case pair
    // comes last to meet the same words in capitals.
    const Case cases[] = {
        {"Rent Dec", "BankX", false},
        {"Rent", "Bank", false},
        {"Rent", "Bank", true},
        {"rent dec", "bankx", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Reason) + (c.Enter ? " Enter" : " 确定"));
        bool closed = false;
        modaldriver::WhenShown<TJxcDlgAccountChange>([&](TJxcDlgAccountChange* d) {
            // The window has to be active for typed keys and focus to behave as they do for a
            // user.
            d->activateWindow();
            typedkeys::Type(d->cboReason, QString::fromUtf8(c.Reason));
            typedkeys::Retype(d->EditMoney, QStringLiteral("100"));
            typedkeys::Type(d->cboAccountName, QString::fromUtf8(c.Account));
            if (c.Enter)
                typedkeys::Enter(d->cboAccountName);
            else
                d->btnOK->click();
            // Noted inside the callback, while the dialog can still be asked. If it refused to
            // close it is rejected, so that the click waiting outside returns and the failure can
            // be reported.
            closed = !d->isVisible();
            if (!closed)
                d->reject();
        });
        f->btnAddOtherOut->click();
        EXPECT_TRUE(closed) << ui.LastMessage().toStdString();
        // Reads the newest row with both texts joined by a bar, so one comparison covers reason
        // and account, capitals included.
        EXPECT_EQ(Text("select first 1 Reason || '|' || AccountName from t_Jxc_Account_Change "
                       "order by ChangeID desc")
                      .toStdString(),
            std::string(c.Reason) + '|' + c.Account);
    }
}

// An other income or expense of 0 is stored as entered, with 确定 or Enter,
// and lands on its sheet, once the question that keeps a stray Enter from
// adding a row is answered 是; 否 stays in the amount and stores nothing. A
// stored one changed to 0 is stored without a question.
TEST_F(IncomeDb, AnIncomeOrExpenseOf0IsStoredAsEntered)
{
    // As above, a local object in place of the fixture's, so the question and its answer can be
    // scripted here.
    ScriptedUi ui;
    auto f = OpenTab();
    ASSERT_NE(f, nullptr);
    struct Case {
        bool Income;
        const char* Money;
        bool Enter; // else 确定
        bool Yes;
    };
    // The zeros are written in different ways, since the question depends on the amount and not on
    // its spelling. Income and expense, button and Enter each occur, and one case answers no.
    const Case cases[] = {
        {true, "0", false, true},
        {false, "0", true, true},
        {true, "0.00", true, false},
        {false, "0.000", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Income ? "income " : "expense ") + c.Money + (c.Enter ? " Enter" : " 确定")
            + (c.Yes ? " 是" : " 否"));
        // Messages and answers left from the previous case would upset the count of one question
        // and the order of answers.
        ui.Messages.clear();
        ui.MessageAnswers.clear();
        ui.MessageAnswers.enqueue(c.Yes ? MsgFlags::ResultYes : MsgFlags::ResultNo);
        const int before = Text("select count(*) from t_Jxc_Account_Change").toInt();
        bool closed = false;
        bool inAmount = false;
        modaldriver::WhenShown<TJxcDlgAccountChange>([&](TJxcDlgAccountChange* d) {
            d->activateWindow();
            typedkeys::Type(d->cboReason, QStringLiteral("待定"));
            typedkeys::Retype(d->EditMoney, QString::fromLatin1(c.Money));
            if (c.Enter)
                typedkeys::Enter(d->EditMoney);
            else
                d->btnOK->click();
            closed = !d->isVisible();
            // Focus alone is not enough: the whole amount must be selected, so that the next
            // digits typed replace the zero.
            inAmount = d->EditMoney->hasFocus() && d->EditMoney->selectedText() == d->EditMoney->text();
            if (!closed)
                d->reject();
        });
        (c.Income ? f->btnAddOtherIn : f->btnAddOtherOut)->click();
        // Exactly one question per case, also with Enter, which must not ask twice.
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Text,
            c.Income ? QStringLiteral("收入金额为0，确定保存吗？")
                     : QStringLiteral("支出金额为0，确定保存吗？"));
        EXPECT_EQ(closed, c.Yes);
        if (!c.Yes) {
            EXPECT_TRUE(inAmount);
            // The count equals the one taken before the dialog opened, so the refused amount left
            // no row behind.
            EXPECT_EQ(Text("select count(*) from t_Jxc_Account_Change").toInt(), before);
            continue;
        }
        EXPECT_EQ(Text("select count(*) from t_Jxc_Account_Change").toInt(), before + 1);
        // Both sides have to be a stored 0 and not null: in SQL, joining a null makes the whole
        // text null, and the comparison would fail. Income is stored as kind 3 and expense as kind
        // 4.
        EXPECT_EQ(Text("select first 1 AccountChangeAction || '|' || Reason || '|' || cast(InMoney as "
                       "varchar(30)) || '|' || cast(OutMoney as varchar(30)) from t_Jxc_Account_Change "
                       "order by ChangeID desc")
                      .toStdString(),
            std::string(c.Income ? "3" : "4") + "|待定|0.00000|0.00000");
        EXPECT_EQ(f->PageControlDetails2->currentWidget(), c.Income ? f->Sheet3 : f->Sheet4);
    }

    // A stored expense of 5 changed to 0 on its list's 修改.
    ASSERT_TRUE(Exec("update t_Jxc_Account_Change set OutMoney=5 where ChangeID=(select max(ChangeID) "
                     "from t_Jxc_Account_Change where AccountChangeAction=4)"));
    const int changeID
        = Text("select max(ChangeID) from t_Jxc_Account_Change where AccountChangeAction=4").toInt();
    f->btnBaseRefresh1->click();
    // Modify works on the current row of the list, so the cursor has to stand on the changed
    // expense first.
    ASSERT_TRUE(f->frmGrid4->QueryAccountChange()->Locate(QStringLiteral("ChangeID"), changeID));
    ui.Messages.clear();
    bool closed = false;
    // No answer is queued this time, as no question is expected; the empty message list is checked
    // after the dialog has closed.
    modaldriver::WhenShown<TJxcDlgAccountChange>([&](TJxcDlgAccountChange* d) {
        d->activateWindow();
        typedkeys::Retype(d->EditMoney, QStringLiteral("0"));
        typedkeys::Enter(d->EditMoney);
        closed = !d->isVisible();
        if (!closed)
            d->reject();
    });
    f->frmGrid4->btnModify->click();
    EXPECT_TRUE(closed) << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    EXPECT_EQ(Text(QStringLiteral("select cast(OutMoney as varchar(30)) from t_Jxc_Account_Change where "
                                  "ChangeID=%1")
                       .arg(changeID))
                  .toStdString(),
        "0.00000");
}

// Runs the same command twice under two kinds of deployment. The first run has to end in the
// refusal and nothing else, so the window's callback is registered only after it.
TEST_F(IncomeDb, IncomeCommandAsksForTheRightThenOpensTheSizableWindow)
{
    TJxcFriendReturnIncomeSetup::Register();
    app.FAppDeployment = TAppDeployment::adLanClient; // no employee list: no rights
    TBusinessModules::Show_Income_All();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, "您没有操作本功能的权限！");

    app.FAppDeployment = TAppDeployment::adSingle;
    QSize size;
    QString summary;
    modaldriver::WhenShown<TJxcFormAccountChange>([&](TJxcFormAccountChange* f) {
        // Size and text are copied while the window is open, because the command returns only
        // after the callback has closed it.
        size = f->size();
        summary = f->frmListView->RichEdit1->toPlainText();
        f->btnClose1->click();
    });
    TBusinessModules::Show_Income_All();
    EXPECT_EQ(size, QSize(1300, 700));
    // Nothing was recorded in this test, so the balance line consists of zeros.
    EXPECT_TRUE(summary.endsWith("收支结余= 0.00 - 0.00 = 0.00"));
}
