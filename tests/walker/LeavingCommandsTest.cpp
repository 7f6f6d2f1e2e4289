// The commands the walk through every window leaves out because they end
// the program, start it again or clear the shop's books: each given here
// from the main window as a user gives it, and checked for what it must do.

#include "WalkShop.h"

#include "app/Procedure.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/stock_reports/screens/JxcDlgClearAllData.h"
#include "shell/MainForm.h"
#include "support/ModalDriver.h"
#include "utils/system/UiServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QScopeGuard>
#include <QWindow>

#include <gtest/gtest.h>

namespace leavingcommandstest_detail {

// What the shop's database holds, read on a connection of the test's own
// once the program let it go.
struct TBooks {
    int Customers = 0, Goods = 0, Sales = 0, Purchases = 0, Talks = 0, MoneyRecords = 0;
    bool operator==(const TBooks&) const = default;

    static TBooks Of(const QString& ADatabase)
    {
        TAnyDBConnection connection;
        TAnyDB_Firedac_Firebird db;
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(ADatabase);
        TBooks b;
        if (!db.OpenConnection(false)) {
            ADD_FAILURE() << db.LastExceptionMessage.toStdString();
            return b;
        }
        const auto count = [&](const char* ASql) {
            db.ClearSqlTextAndParams();
            return db.DoSelect_ScalarInt(QLatin1String(ASql));
        };
        b.Customers = count("select count(*) from t_Jxc_Friend");
        b.Goods = count("select count(*) from t_Jxc_Goods");
        b.Sales = count("select count(*) from t_Jxc_Sales");
        b.Purchases = count("select count(*) from t_Jxc_Purchase");
        b.Talks = count("select count(*) from t_Jxc_Friend_Talk");
        b.MoneyRecords = count("select count(*) from t_Jxc_Account_Change");
        db.CommitTrans();
        return b;
    }
};

// Runs the event loop until the condition holds; a program that never
// gets there is ended by the test's time-out.
template <class F> void RunUntil(F ACondition)
{
    while (!ACondition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

QAction* MenuItem(TMainForm* AForm, const char* AName)
{
    auto* item = AForm->findChild<QAction*>(QLatin1String(AName));
    EXPECT_NE(item, nullptr) << AName;
    return item;
}

} // namespace leavingcommandstest_detail

using namespace leavingcommandstest_detail;

// "清空进销存数据" asks first; told No it changes nothing. Told Yes twice,
// after the countdown, it empties the books, keeps the customers and goods,
// closes the main window and starts the program again, which waits for this
// one to end.
TEST(LeavingCommands, ClearingTheBooksAsksFirstThenEmptiesThemAndStartsTheProgramAgain)
{
    TWalkShop shop;
    // The program file the restart starts: a stand-in that notes it ran.
    const QString mark = shop.FolderPath(QStringLiteral("restarted.mark"));
    {
        QFile program(shop.FolderPath(QStringLiteral("ParcelPrinter")));
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.write(QStringLiteral(
            "#!/bin/sh\nprintf '%s' \"$PP_RESTART_AFTER_PID\" > '%1.part'\nmv '%1.part' '%1'\n")
                          .arg(mark)
                          .toUtf8());
        program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    int quits = 0;
    TProcedure::SetQuitFunction([&quits] { ++quits; });
    const auto restore = qScopeGuard([] { TProcedure::SetQuitFunction({}); });
    const QString database = shop.FolderPath(QStringLiteral("data.fdb"));
    const TBooks before = TBooks::Of(database);
    ASSERT_GT(before.Sales, 0);
    ASSERT_GT(before.Talks, 0);

    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    QAction* item = MenuItem(form, "menuClearJxcData");
    ASSERT_NE(item, nullptr);

    shop.Ui.Messages.clear();
    shop.Ui.MessageAnswers << MsgFlags::ResultNo;
    item->trigger();
    ASSERT_EQ(shop.Ui.Messages.size(), 1);
    EXPECT_EQ(shop.Ui.Messages[0].Text, QStringLiteral("真的要清空进销存数据吗，清空之后将无法恢复！"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->IsClosed());

    shop.Ui.Messages.clear();
    shop.Ui.MessageAnswers << MsgFlags::ResultYes << MsgFlags::ResultYes << MsgFlags::ResultOK;
    modaldriver::WhenShown<TJxcDlgClearAllData>([](TJxcDlgClearAllData* d) {
        // The countdown's ticks; OK opens for its last nine seconds.
        for (int i = 0; i < 21; ++i)
            d->TimerCountTimer();
        d->btnOK->click();
    });
    item->trigger();
    ASSERT_EQ(shop.Ui.Messages.size(), 3);
    EXPECT_EQ(shop.Ui.Messages.last().Text, QStringLiteral("恭喜，数据清空完毕！按确定之后软件将重新启动！"));
    EXPECT_TRUE(form->IsClosed());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(quits, 1);
    RunUntil([&] { return QFile::exists(mark); });
    QFile started(mark);
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    EXPECT_EQ(started.readAll(), QByteArray::number(QCoreApplication::applicationPid()));
    shop.Stop();

    TBooks empty = before;
    empty.Sales = empty.Purchases = empty.Talks = empty.MoneyRecords = 0;
    EXPECT_EQ(TBooks::Of(database), empty);
}

// The main window's close button ends the program: the exit backup is made
// and the books are as they were.
TEST(LeavingCommands, ClosingTheMainWindowEndsTheProgramWithItsExitBackup)
{
    TWalkShop shop;
    const QString database = shop.FolderPath(QStringLiteral("data.fdb"));
    const TBooks before = TBooks::Of(database);
    TMainForm* form = shop.Start();
    ASSERT_NE(form, nullptr);
    form->windowHandle()->close();
    EXPECT_TRUE(form->IsClosed());
    EXPECT_FALSE(form->isVisible());
    shop.Stop();
    QStringList backups;
    QDirIterator it(shop.FolderPath(QStringLiteral("d")), {QStringLiteral("*.bak")}, QDir::Files,
        QDirIterator::Subdirectories);
    while (it.hasNext())
        backups << it.next().section(u'/', -1);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups[0].endsWith(QStringLiteral("退出时强制备份.bak"))) << backups[0].toStdString();
    EXPECT_EQ(TBooks::Of(database), before);
}
