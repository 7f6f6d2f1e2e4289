// The catch window on a copied page text (pages in the program's own
// browser are caught in the browser smoke test).

#include "address/screens/DlgCatchAddress.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(DlgCatchAddressTest, ACopiedShopPageIsCaughtShownAndCanBeCaughtAgain)
{
    ScriptedUi ui;
    QString clipboard = QStringLiteral("早已在剪贴板上的文字");
    TDlgCatchAddress dlg;
    dlg.ClipboardText = [&clipboard] { return clipboard; };
    EXPECT_EQ(dlg.TimerCatching->interval(), 100);
    EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(dlg.size(), QSize(364, 223));

    dlg.TimerCatchingTimer();
    EXPECT_FALSE(dlg.IsCatched());
    EXPECT_EQ(dlg.lblCatching->text(), QStringLiteral("正在捕捉买家地址。。。"));
    EXPECT_EQ(dlg.lblName->text(), QStringLiteral("姓名："));

    QFile f(QStringLiteral(PP_TEST_FIXTURES "/pickers/005_paipai.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    clipboard = QString::fromUtf8(f.readAll());
    dlg.TimerCatchingTimer();
    ASSERT_TRUE(dlg.IsCatched());
    EXPECT_EQ(dlg.lblCatching->text(), QStringLiteral("恭喜，捕捉成功！"));
    EXPECT_EQ(dlg.lblName->text(), QStringLiteral("姓名：孙七"));
    EXPECT_EQ(dlg.lblBuyerID->text(), QStringLiteral("买家ID：12345678"));
    EXPECT_EQ(dlg.lblPostCode->text(), QStringLiteral("邮编：210008"));
    EXPECT_FALSE(dlg.pnlOKCancel->isHidden());
    EXPECT_TRUE(dlg.lblNotice->isHidden());

    // The page text can be written out for a look.
    const QString file = dlg.ShowPageText();
    ASSERT_FALSE(file.isEmpty());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(written.readAll()).contains(QStringLiteral("姓名：孙七\r\n买家ID：12345678")));
    written.remove();

    dlg.btnCancel->click();
    EXPECT_FALSE(dlg.IsCatched());
    EXPECT_EQ(dlg.lblName->text(), QStringLiteral("姓名："));
    // A page with 200 KB of numbers after it: its head is read, the rest not.
    QString numbers;
    while (numbers.size() < 200000)
        numbers += QStringLiteral("13800%1，").arg(numbers.size() % 1000000, 6, 10, QLatin1Char('0'));
    clipboard += numbers;
    dlg.TimerCatchingTimer();
    ASSERT_TRUE(dlg.IsCatched());
    EXPECT_EQ(dlg.lblName->text(), QStringLiteral("姓名：孙七"));
    EXPECT_FALSE(dlg.LastPageText.contains(numbers.right(30)));
    dlg.btnCancel->click();
    // The same clipboard text is not caught again until it changes.
    dlg.TimerCatchingTimer();
    EXPECT_FALSE(dlg.IsCatched());

    // "挪移" twice brings the window back to the top-left corner.
    dlg.btnMoveClick();
    EXPECT_EQ(dlg.FDialogPosition, 1);
    dlg.btnMoveClick();
    EXPECT_EQ(dlg.pos(), QPoint(0, 0));
}

TEST(DlgCatchAddressTest, RestoringTheProgramWindowEndsTheCatch)
{
    QWidget mainWindow;
    mainWindow.showMinimized();
    TDlgCatchAddress dlg(&mainWindow);
    dlg.ClipboardText = [] { return QString(); };
    dlg.show();
    if (!mainWindow.isMinimized())
        GTEST_SKIP() << "this platform does not minimise windows";
    dlg.TimerCatchingTimer();
    EXPECT_TRUE(dlg.isVisible());
    mainWindow.showNormal();
    dlg.TimerCatchingTimer();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}
