// The LAN master's adapter and status windows and the settings window.

#include "app/App.h"
#include "app/LanMasterServer.h"
#include "app/Options.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "shell/DlgLanMaster.h"
#include "shell/FormSettings.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/NetworkCardList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace lanmasterformstest {

TNetworkCard Card(const QString& ADescription, const QString& AIp)
{
    TNetworkCard c;
    c.AdapterName = ADescription.section(QLatin1Char(' '), 0, 0);
    c.Description = ADescription;
    c.IpAddresses_1_IpAddress = AIp;
    return c;
}

class AdapterDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TNetworkCardList::SetAdapterSource([] {
            return QList<TNetworkCard> {
                Card(QStringLiteral("wlan0 (Wireless)"), QStringLiteral("192.168.1.20")),
                Card(QStringLiteral("vmnet1 (VMware Virtual)"), QStringLiteral("192.168.56.1")),
                Card(QStringLiteral("vmnet8 (VMware Virtual)"), QStringLiteral("0.0.0.0"))};
        });
    }
    void TearDown() override { TNetworkCardList::SetAdapterSource({}); }
    ScriptedUi m_ui;
};

TEST_F(AdapterDialogTest, RowsRemarksAndTheQuestionsOfDoubtfulAdapters)
{
    TDlgSelectNetworkCard dlg;
    dlg.Init(QStringLiteral("vmnet1 (VMware Virtual)"));
    ASSERT_EQ(dlg.lvMain->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.lvMain->headerItem()->text(1), QStringLiteral("当前IP地址"));
    EXPECT_EQ(dlg.lvMain->topLevelItem(2)->text(0), QStringLiteral("wlan0 (Wireless)"));
    EXPECT_EQ(dlg.lvMain->topLevelItem(2)->text(2), QStringLiteral("无线网卡"));
    EXPECT_EQ(dlg.SelectedCardName(), QStringLiteral("vmnet1 (VMware Virtual)"));
    // The list fills the dialog above its buttons, also when the dialog is made larger.
    dlg.show();
    dlg.resize(800, 450);
    QApplication::processEvents();
    EXPECT_EQ(dlg.lvMain->width(), dlg.width());
    EXPECT_EQ(dlg.lvMain->geometry().bottom() + 1, dlg.pnlOKCancel->geometry().top());
    dlg.hide();

    // A virtual adapter with an address: one question; "no" keeps the dialog open.
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    modaldriver::WhenShown<TDlgSelectNetworkCard>([](TDlgSelectNetworkCard* d) {
        d->Init(QStringLiteral("vmnet1 (VMware Virtual)"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        d->reject();
    });
    EXPECT_TRUE(TDlgSelectNetworkCard_UI::Show_ForLanMaster(nullptr, QStringLiteral("x")).isEmpty());
    ASSERT_EQ(m_ui.Messages.size(), 1);
    EXPECT_EQ(m_ui.Messages.first().Text, QStringLiteral("该网卡不是一块真实有效的网卡，要继续吗？"));

    // Without an address: two questions, then chosen.
    m_ui.Messages.clear();
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    m_ui.MessageAnswers.enqueue(MsgFlags::ResultYes);
    modaldriver::WhenShown<TDlgSelectNetworkCard>([](TDlgSelectNetworkCard* d) { d->btnOK->click(); });
    EXPECT_EQ(TDlgSelectNetworkCard_UI::Show_ForLanMaster(nullptr, QStringLiteral("vmnet8 (VMware Virtual)")),
        QStringLiteral("vmnet8 (VMware Virtual)"));
    ASSERT_EQ(m_ui.Messages.size(), 2);
    EXPECT_EQ(
        m_ui.Messages.first().Text, QStringLiteral("该网卡IP地址为0.0.0.0，可能未连接到路由器，要继续吗？"));
}

// The dialog says what it found: the number of adapters, or, on a machine
// with only the loopback adapter, that there is none a workstation can
// reach and what to do; OK then chooses nothing.
TEST_F(AdapterDialogTest, TheDialogSaysWhatItFoundAlsoWhenItFoundNothing)
{
    TDlgSelectNetworkCard some;
    some.Init(QString());
    EXPECT_TRUE(some.lblFound->text().startsWith(QStringLiteral("找到3块网卡。")))
        << some.lblFound->text().toStdString();

    TNetworkCardList::SetAdapterSource([] { return QList<TNetworkCard> {}; });
    QString found;
    int rows = -1;
    bool visible = false;
    modaldriver::WhenShown<TDlgSelectNetworkCard>([&](TDlgSelectNetworkCard* d) {
        found = d->lblFound->text();
        visible = d->lblFound->isVisible() && !d->lblFound->visibleRegion().isEmpty();
        rows = d->lvMain->topLevelItemCount();
        d->btnOK->click();
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(TDlgSelectNetworkCard_UI::Show_ForLanMaster(nullptr, QString()), QString());
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(visible);
    EXPECT_TRUE(found.startsWith(QStringLiteral("没有找到可以连接局域网的网卡：本机只有回环地址127.0.0.1")))
        << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("连接到路由器或交换机"))) << found.toStdString();
}

TEST(LanMasterStatusDialog, ShowsTheServerValuesAndStoresTheDefaultPortAsZero)
{
    QTemporaryDir dir;
    TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
    ScriptedUi ui;
    TApp app;
    TOptions options;
    TCopyright copyright;
    copyright.ClientRootUrl = QStringLiteral("http://127.0.0.1:1/"); // nobody answers
    CopyrightSlot() = &copyright;
    AppSlot() = &app;
    OptionsSlot() = &options;
    app.fdbFilePath = QStringLiteral("/shop/data.fdb");
    options.LanMaster.MasterID = 1234;
    options.LanMaster.BusinessPort = 3071;
    options.LanMaster.PairingCode = QStringLiteral("13572468");
    app.LanMaster->ReportSuccessCount = 2;
    {
        TDlgLanMasterStatus dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("主机状态"));
        EXPECT_EQ(dlg.EditUserID->text(), QStringLiteral("1234"));
        EXPECT_EQ(dlg.EditFdbFilePath->text(), QStringLiteral("/shop/data.fdb"));
        EXPECT_EQ(dlg.EditBusinessPort->text(), QStringLiteral("3071"));
        EXPECT_EQ(dlg.EditPairingCode->text(), QStringLiteral("13572468"));
        EXPECT_EQ(dlg.StatusBar1->currentMessage(), QStringLiteral("成功2次，失败0次"));

        // "打开目录" opens the database's folder; a folder that is gone is said so.
        dlg.btnOpenFolder->click();
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("数据库所在的目录不存在：/shop"));
        EXPECT_TRUE(ui.ShellOpened.isEmpty());
        app.fdbFilePath = dir.filePath(QStringLiteral("data.fdb"));
        dlg.btnOpenFolder->click();
        EXPECT_EQ(ui.ShellOpened, QStringList({dir.path()}));
        EXPECT_EQ(ui.Messages.size(), 1);

        // A click on the caption "业务端口" asks for the new port; one that
        // is no port is named and asked for again with the typed text.
        const auto clickPortCaption = [&dlg] {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                dlg.lblBusinessPort->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                Qt::NoModifier);
            QApplication::sendEvent(dlg.lblBusinessPort, &release);
        };
        ui.InputAnswers.enqueue(QStringLiteral("70000"));
        ui.InputAnswers.enqueue(QStringLiteral("3060"));
        clickPortCaption();
        EXPECT_EQ(ui.InputOffered, QStringList({QStringLiteral("3071"), QStringLiteral("70000")}));
        // (Port 3060 itself may be taken on this machine: that is said too.)
        ASSERT_GE(ui.Messages.size(), 2);
        EXPECT_TRUE(ui.Messages[1].Text.contains(QStringLiteral("70000")))
            << ui.Messages[1].Text.toStdString();
        EXPECT_EQ(options.LanMaster.BusinessPort, 0);
        EXPECT_EQ(dlg.EditBusinessPort->text(), QStringLiteral("3060"));
        // The report after the change failed (no master service here) and was counted.
        EXPECT_EQ(app.LanMaster->ReportFailedCount, 1);

        // A port another program holds: stored as chosen, and the user is
        // told the workstations cannot reach this computer.
        QTcpServer holder;
        ASSERT_TRUE(holder.listen(QHostAddress::Any, 0));
        const QString held = QString::number(holder.serverPort());
        const qsizetype before = ui.Messages.size();
        ui.InputAnswers.enqueue(held);
        clickPortCaption();
        EXPECT_EQ(dlg.EditBusinessPort->text(), held);
        ASSERT_EQ(ui.Messages.size(), before + 1);
        EXPECT_TRUE(ui.Messages.last().Text.startsWith(QStringLiteral("业务端口%1无法打开").arg(held)))
            << ui.Messages.last().Text.toStdString();
    }
    TWebModuleProcedure::Sub_StopWebServer();
    CopyrightSlot() = nullptr;
    AppSlot() = nullptr;
    OptionsSlot() = nullptr;
    TApplicationHelper::SetExeName(QString());
}

TEST(SettingsWindow, OpensOnTheBackupPageUnderItsFolder)
{
    TSys sys;
    SysSlot() = &sys;
    sys.Setting()->Backup->ExitingBackupUsed = true;
    sys.Setting()->Backup->ExitingBackupDisk1 = QStringLiteral("E:");
    TFormSettings form;
    form.Init_(QStringLiteral("数据库备份"), QStringLiteral("数据库备份"));
    form.show();
    QApplication::processEvents();
    ASSERT_EQ(form.tvLeft->topLevelItemCount(), 1);
    QTreeWidgetItem* folder = form.tvLeft->topLevelItem(0);
    EXPECT_EQ(folder->text(0), QStringLiteral("高级"));
    ASSERT_EQ(folder->childCount(), 1);
    EXPECT_EQ(folder->child(0)->text(0), QStringLiteral("数据库备份"));
    EXPECT_EQ(form.tvLeft->currentItem(), folder->child(0));
    EXPECT_TRUE(form.PageControl1->isVisible());
    EXPECT_TRUE(form.FrameBackup->cbxExitingBackupUsed->isChecked());
    EXPECT_EQ(form.FrameBackup->cboExitingBackupDisk1->currentText(), QStringLiteral("E:"));
    // The ticked group shows its drives, the other one hides them.
    EXPECT_TRUE(form.FrameBackup->cboExitingBackupDisk1->isVisible());
    EXPECT_FALSE(form.FrameBackup->cboTimerBackupDisk1->isVisible());
    form.FrameBackup->cbxTimerBackupUsed->click();
    EXPECT_TRUE(form.FrameBackup->cboTimerBackupDisk1->isVisible());
    // Both ticked: every box, button and note keeps its height, none covers another.
    QApplication::processEvents();
    for (QGroupBox* group : {form.FrameBackup->grpTimerBackup, form.FrameBackup->grpExitingBackup}) {
        QList<QWidget*> shown;
        for (QWidget* w : group->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                shown << w;
        for (QWidget* w : shown) {
            const int needed
                = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->minimumSizeHint().height();
            EXPECT_GE(w->height(), needed) << w->objectName().toStdString();
            EXPECT_TRUE(group->rect().contains(w->geometry())) << w->objectName().toStdString();
            for (QWidget* other : shown)
                EXPECT_TRUE(w == other || !w->geometry().intersects(other->geometry()))
                    << w->objectName().toStdString() << " " << other->objectName().toStdString();
        }
    }
    // Folders are offered, not drive letters; a drive letter of an older
    // setting names no folder here and the page says so.
    EXPECT_EQ(form.FrameBackup->cboTimerBackupDisk1->findText(QStringLiteral("D:")), -1);
    auto* note = form.FrameBackup->findChild<QLabel*>(QStringLiteral("cboExitingBackupDisk1Folder"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("无法备份到这里：该盘符在本系统中没有对应的文件夹")))
        << note->text().toStdString();
    // A chosen folder shows the folder the copies really go to.
    QTemporaryDir chosen;
    form.FrameBackup->cboExitingBackupDisk1->setCurrentText(QDir::toNativeSeparators(chosen.path()));
    EXPECT_TRUE(
        note->text().startsWith(QStringLiteral("备份目录：%1/").arg(QDir::toNativeSeparators(chosen.path()))))
        << note->text().toStdString();
    // No drive D here: the forced backup goes to the home folder, and the page says so.
    QStringList texts;
    for (QLabel* l : form.FrameBackup->grpForceBackup->findChildren<QLabel*>())
        texts << l->text();
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    EXPECT_TRUE(texts.join(' ').contains(QStringLiteral("备份目录：%1").arg(home)))
        << texts.join(' ').toStdString();
    EXPECT_FALSE(texts.join(' ').contains(QStringLiteral("D盘")));
    ScriptedUi ui;
    for (QPushButton* b : form.FrameBackup->grpForceBackup->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("查看目录"))
            b->click();
    ASSERT_EQ(ui.ShellOpened.size(), 1);
    EXPECT_TRUE(QDir::toNativeSeparators(ui.ShellOpened[0]).startsWith(home));
    // Without a file manager, or without the folder, the click says where or what.
    ui.ShellAnswer = false;
    for (QPushButton* b : form.FrameBackup->grpForceBackup->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("查看目录"))
            b->click();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.contains(home)) << ui.Messages[0].Text.toStdString();
    const QString gone = chosen.path() + QStringLiteral("/没有这个目录");
    form.FrameBackup->cboExitingBackupDisk1->setCurrentText(QDir::toNativeSeparators(gone));
    QPushButton* exitButton = nullptr; // the first is the local folder's
    for (QPushButton* b : form.FrameBackup->grpExitingBackup->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("查看目录") && !exitButton)
            exitButton = b;
    ASSERT_TRUE(exitButton);
    exitButton->click();
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(QStringLiteral("文件夹不存在")))
        << ui.Messages[1].Text.toStdString();
    form.close();
    SysSlot() = nullptr;
}

// A backup ticked without a folder is refused with the reason, the window
// stays open and nothing is taken; with a folder chosen it is taken.
TEST(SettingsWindow, ATickedBackupWithoutAFolderIsRefused)
{
    TSys sys;
    SysSlot() = &sys;
    ScriptedUi ui;
    TFormSettings form;
    form.Init_(QStringLiteral("数据库备份"), QStringLiteral("数据库备份"));
    form.show();
    QApplication::processEvents();
    struct Case {
        QCheckBox* Ticked;
        const char* Name;
    };
    for (const Case& c : {Case {form.FrameBackup->cbxTimerBackupUsed, "定时备份"},
             Case {form.FrameBackup->cbxExitingBackupUsed, "退出备份"}}) {
        SCOPED_TRACE(c.Name);
        ui.Messages.clear();
        c.Ticked->click();
        form.btnOK->click();
        ASSERT_EQ(ui.Messages.size(), 1);
        EXPECT_EQ(ui.Messages[0].Text,
            QStringLiteral(
                "已经勾选了“%1”，但还没有选择备份文件夹。\r\n\r\n请选择本地文件夹或移动硬盘文件夹；"
                "不需要时，请取消勾选“%1”。")
                .arg(QString::fromUtf8(c.Name)));
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(sys.Setting()->Backup->TimerBackupUsed);
        EXPECT_FALSE(sys.Setting()->Backup->ExitingBackupUsed);
        c.Ticked->click();
    }
    // A folder typed into the second box is enough.
    QTemporaryDir chosen;
    form.FrameBackup->cbxTimerBackupUsed->click();
    form.FrameBackup->cboTimerBackupDisk2->setCurrentText(QDir::toNativeSeparators(chosen.path()));
    ui.Messages.clear();
    EXPECT_TRUE(form.FrameBackup->Check_FoldersChosen());
    EXPECT_TRUE(ui.Messages.isEmpty());
    form.close();
    SysSlot() = nullptr;
}

} // namespace lanmasterformstest
