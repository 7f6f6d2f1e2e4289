/*
 * Checks what the waybill screens show and do, by opening real windows over a test database and
 * reading their widgets. Most tests store one direct-courier record with a label picture, then
 * reach a window the way a user does, through a list, a button or a menu action. Since a modal
 * window holds up the call that opens it, the handler that reads and closes it is armed with
 * WhenShown before that call, and the values it copies out are compared afterwards. Messages,
 * chosen paths and opened addresses go through the scripted ui. Hooks and remembered page numbers
 * are static and outlive a test, so they are reset by hand.
 */
#include "ewb/screens/EwbOldRecordDialogs.h"

#include "address/screens/FrameAddressRecord.h"
#include "app/App.h"
#include "bill/BillDbTest.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BillTemplate.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/FormExpressTrack.h"
#include "bill/printing/FrameBillForEwb.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/screens/BillPanel.h"
#include "data/AnyDBTransaction.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/screens/CainiaoAccountDialogs.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/EwbSetup.h"
#include "ewb/screens/FormEwbBillDesigner.h"
#include "ewb/screens/FrameEwb.h"
#include "support/FileSizeLimit.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace ewbtrackviewtest {

class EwbTrackViewTest : public billdbtest::BillDbTest {
protected:
    void TearDown() override
    {
        // InstallScreenHooks fills static slots that outlive the fixture. Left set, they would
        // open windows in a later test that expects none.
        TExpressTrackHooks::ShowEwbTrackView = nullptr;
        TPrintOldEwbAction::PrinterDialog() = nullptr;
        // The record itself decides where its picture lies, so no temporary folder cleans it up.
        // The path is empty in tests that never call StoreRecord.
        if (!picture.isEmpty())
            QFile::remove(picture);
        BillDbTest::TearDown();
    }
    // A direct-courier record with its label picture.
    int StoreRecord()
    {
        TBillTemplate tpl;
        tpl.TemplateID = 880003;
        tpl.BillID = 1002;
        tpl.CompanyID = 10057;
        tpl.TemplateName = QStringLiteral("跨越电子面单");
        tpl.PaperWidthMM = 100;
        tpl.PaperHeightMM = 150;
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. A failed insert is reported and the function runs on.
        EXPECT_TRUE(tpl.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        // The new row is in the database only; the reload brings template 880003 into the list
        // held in memory as well.
        templates.LoadFromDB_All();
        TExpressTrack t;
        t.TemplateID = 880003;
        t.EwbNo = QStringLiteral("KY20001");
        t.ReceiverName = QStringLiteral("张三");
        t.GoodsContent = QStringLiteral("衣服");
        t.OpenPlatform = QStringLiteral("vr\\ky");
        t.CopiesCount = 1;
        t.PrintedDateTime = dtv::EncodeDate(2026, 12, 14);
        // The record is captured by reference so that what the insert writes into it is kept: the
        // TrackID returned at the end is not set anywhere here.
        EXPECT_TRUE(TAnyDBTransaction::Run(db, [&t] { return t.DB_Insert(); }));
        picture = t.MakeJpgFilePath();
        QDir().mkpath(QFileInfo(picture).path());
        // 600 by 900 has the 2:3 shape of the 100 by 150 mm paper. It is also wider than the 400
        // pixels of the track view, so a width of 400 there proves that the picture was scaled
        // down.
        QImage image(600, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        EXPECT_TRUE(image.save(picture, "JPG"));
        return t.TrackID;
    }

    ScriptedUi ui;
    QString picture;
};

// The success window's "保存图片" over an older file: on a full disk the
// older file stays whole and the user is told why; with room the label is saved.
TEST_F(EwbTrackViewTest, TheLabelSavedOnAFullDiskKeepsTheOlderFile)
{
    const int id = StoreRecord();
    TEwbMasterAction_OutputRecord record;
    record.EwbNo = QStringLiteral("KY20001");
    record.TrackID = id;
    record.JpgFilePath = picture;
    QTemporaryDir dir;
    const QString older = dir.filePath(QStringLiteral("面单.jpg"));
    ASSERT_TRUE(filesizelimit::WriteOlderFile(older, "an older label"));
    // The full disk has to come first. The pass with room replaces the older file by a real JPEG,
    // after which its old bytes could no longer be compared.
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full disk" : "room");
        ui.Messages.clear();
        // One answer is queued per pass, as each pass clicks the save button once and is asked for
        // a path once.
        ui.PathAnswers.enqueue(older);
        modaldriver::WhenShown<TDlgEwbSuccess>([full](TDlgEwbSuccess* d) {
            {
                // The inner block ends the limit right after the save click, so closing the window
                // and the checks run without it. In the pass with room the pointer stays null and
                // nothing is limited.
                std::unique_ptr<filesizelimit::FileSizeLimit> limit;
                // 64 bytes hold the 14 bytes of the older label but not a JPEG of 600 by 900, so
                // the write breaks off part way.
                if (full)
                    limit = std::make_unique<filesizelimit::FileSizeLimit>(64);
                d->btnSaveJpg->click();
            }
            d->btnOK->click();
        });
        // True is expected in both passes: a picture that could not be saved doesn't change how
        // the success window ends.
        EXPECT_TRUE(TDlgEwbSuccess_UI::Show(nullptr, 880003, {record}, TAddressRecord()));
        if (full) {
            EXPECT_EQ(filesizelimit::FileBytes(older), QByteArray("an older label"));
            ASSERT_EQ(ui.Messages.size(), 1);
            const QString told = ui.Messages[0].Text;
            EXPECT_TRUE(told.startsWith(QStringLiteral("图片没有保存："))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("磁盘空间不足"))) << told.toStdString();
            EXPECT_TRUE(told.endsWith(QStringLiteral("原来的文件保持不变。"))) << told.toStdString();
            // Hidden files are listed too, so a half-written temporary file left beside the label
            // would fail here.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                QStringList({QStringLiteral("面单.jpg")}));
        } else {
            EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
            // The saved file is the label at its full size, not the reduced picture of the track
            // view. Reading its size also proves that it decodes as an image.
            EXPECT_EQ(QImage(older).size(), QSize(600, 900));
        }
    }
}

// Reached from the record list's "查看/重打": without the embedded browser
// the view shows the picture and the record's data, and it reopens on the
// sheet it was closed on.
TEST_F(EwbTrackViewTest, TheRecordListOpensTheViewWithPictureAndDataOnTheLastSheet)
{
    StoreRecord();
    TEwbSetup::InstallScreenHooks();
    ASSERT_TRUE(TExpressTrackHooks::ShowEwbTrackView);
    TFrameExpressTrackListView list;
    ASSERT_TRUE(list.LoadAndDisplay_Ewb_Recent(10));
    // The reprint and SelectedTrack() further down work on the chosen row, so one is chosen first.
    list.lvMain->setCurrentItem(list.lvMain->topLevelItem(0));

    QString title, memo;
    int width = 0;
    // The page number is static; an earlier test may have left another one behind.
    TDlgEwbTrackView::LastPageIndex() = 0;
    modaldriver::WhenShown<TDlgEwbTrackView>([&](TDlgEwbTrackView* d) {
        title = d->windowTitle();
        EXPECT_EQ(d->WebBrowser1, nullptr);
        ASSERT_NE(d->lblPicture, nullptr);
        width = d->lblPicture->pixmap().width();
        memo = d->frmMemo->Memo1->toPlainText();
        // Moving to the second sheet before closing is what the next opening is measured by: it
        // must come up on index 1 instead of 0.
        d->PageControl1->setCurrentIndex(1);
        d->close();
    });
    EXPECT_TRUE(list.Sub_RePrint());
    EXPECT_TRUE(title.endsWith(QStringLiteral(" - 快递单号KY20001 - 张三"))) << title.toStdString();
    EXPECT_EQ(width, 400);
    EXPECT_TRUE(memo.contains(QStringLiteral("KY20001"))) << memo.toStdString();

    // -1 stays if the handler never runs, so a window that fails to open can't pass for one that
    // opened on the right sheet.
    int page = -1;
    modaldriver::WhenShown<TDlgEwbTrackView>([&page](TDlgEwbTrackView* d) {
        page = d->PageControl1->currentIndex();
        d->close();
    });
    EXPECT_TRUE(list.Sub_RePrint());
    EXPECT_EQ(page, 1);

    // The page the embedded browser gets: the picture itself, at most 400 pixels wide.
    TExpressTrack t;
    ASSERT_TRUE(t.LoadFromDB(list.SelectedTrack()->TrackID));
    // PictureSource tells where the picture is, and Html builds the page around it. A local file
    // goes into the page as base64 data, not as a link to its path.
    const QString html = TEwbTrackViewPage::Html(TEwbTrackViewPage::PictureSource(t));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/jpeg;base64,")))
        << html.left(300).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("max-width:400px")));

    // A LAN client without the picture asks the master for it.
    TApp app;
    // Declared after app and therefore destroyed before it.
    ScopedSlot<TApp> appSlot {AppSlot(), &app};
    app.FAppDeployment = TAppDeployment::adLanClient;
    // Being a LAN client isn't enough to ask the master: while the local file exists its path is
    // used, and the http address appears once the file is gone. TearDown removes the same path
    // again, which does no harm when the file is missing.
    EXPECT_EQ(TEwbTrackViewPage::PictureSource(t), picture);
    QFile::remove(picture);
    const QString remote = TEwbTrackViewPage::PictureSource(t);
    EXPECT_TRUE(remote.startsWith(QStringLiteral("http://"))) << remote.toStdString();
    EXPECT_TRUE(remote.endsWith(t.MakeJpgFileName())) << remote.toStdString();
}

// The manual association takes the code as the grant page shows it.
TEST_F(EwbTrackViewTest, ThePastedTemporaryCodeLosesItsLabel)
{
    TDlgAssoVrelWinXP dlg(nullptr, true);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("菜鸟通行证续期"));
    EXPECT_EQ(dlg.lblEntrance->text(), QStringLiteral("打开续期入口："));
    EXPECT_EQ(dlg.lblCountDown->text(), QStringLiteral("(3)"));
    // The long address is shown from its beginning.
    EXPECT_EQ(dlg.EditUrl->cursorPosition(), 0);
    // Stopped so that the countdown from 3 can't run out in the middle of the steps below.
    dlg.TimerCountDown->stop();
    // The label up to and including its full-width colon is cut off, so "临时令牌：ABC" leaves "ABC".
    dlg.Paste(QStringLiteral("临时令牌：ABC"));
    EXPECT_EQ(dlg.EditCode->text(), QStringLiteral("ABC"));
    dlg.EditCode->clear();
    dlg.btnOK->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("临时令牌不能为空，请先打开关联链接，然后复制临时令牌！"));
    // The grant page is opened again for a new code.
    ASSERT_FALSE(ui.ShellOpened.isEmpty());
    EXPECT_TRUE(ui.ShellOpened.last().contains(QStringLiteral("/permission/isv/grantpage.do?")))
        << ui.ShellOpened.last().toStdString();
}

} // namespace ewbtrackviewtest

namespace ewbtrackviewtest {

// "设计模板" of the waybill frame opens the designer on a direct courier's
// template, filled with the receiver and a placeholder number; a Cainiao
// template and no template are refused with their messages.
TEST_F(EwbTrackViewTest, TheDesignButtonOpensADirectTemplateWithTheContentsAndRefusesCainiao)
{
    StoreRecord();
    TEwbSetup::InstallScreenHooks();
    TFrameEwb frame;
    frame.SetTemplateID(880003);
    TAddressRecord receiver;
    receiver.SetName(QStringLiteral("王五"));
    frame.frmReceiver->SetAddressRecord(receiver);

    QString title, values;
    modaldriver::WhenShown<TFormEwbBillDesigner>([&](TFormEwbBillDesigner* d) {
        title = d->windowTitle();
        values = d->frmBill->BillPanel1->Sheet().BlocksValues();
        d->close();
    });
    frame.btnDesign2->click();
    EXPECT_TRUE(title.startsWith(QStringLiteral("模板设计 - "))) << title.toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("00000000000"))) << values.toStdString();
    EXPECT_TRUE(values.contains(QStringLiteral("王五"))) << values.toStdString();
    // Must stand before the refusals below, which add their messages to the same list.
    EXPECT_TRUE(ui.Messages.isEmpty());

    // No window handler is armed from here on, as the refusals have to come as messages without a
    // designer opening.
    frame.SetTemplateID(81000101);
    frame.btnDesign2->click();
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("这是菜鸟电子面单模板，不能修改")))
        << ui.LastMessage().toStdString();
    frame.SetTemplateID(0);
    frame.btnDesign2->click();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("未选择模板"));
}

// The printer dialog is as tall as the groups it shows: a reprint asks for
// the printer and offsets only, a manual print also for the copies, whose
// choices are never squeezed under the buttons.
TEST_F(EwbTrackViewTest, ThePrinterDialogIsAsTallAsTheGroupsItShows)
{
    // True when the group's lower edge, converted to dialog coordinates, is not beneath the top of
    // the buttons and the group has at least the height it asks for. AButtons->y() is relative to
    // its parent, so the comparison needs a button panel placed directly in the dialog.
    const auto below = [](QWidget* ADialog, QWidget* AGroup, QWidget* AButtons) {
        return AGroup->mapTo(ADialog, QPoint(0, AGroup->height())).y() <= AButtons->y()
            && AGroup->height() >= AGroup->sizeHint().height();
    };
    TDlgSelectEwbPrinterForRecord old;
    old.Init_ForOld(880003);
    old.show();
    // Sizes and positions are settled by the layout once the shown window's events have run;
    // measured earlier they could be stale.
    QApplication::processEvents();
    EXPECT_EQ(old.height(), 360);
    EXPECT_FALSE(old.grpBasicCopies->isVisible());
    EXPECT_TRUE(below(&old, old.grpOffset, old.pnlOKCancel));

    TDlgSelectEwbPrinterForRecord manual;
    manual.Init_ForManual(880003, 1, mmMasterMaster);
    manual.show();
    QApplication::processEvents();
    // The copies go up to 3 before measuring, and events run again so that a layout changed by the
    // new value is the one checked.
    manual.EditBasicCopies->setValue(3);
    QApplication::processEvents();
    EXPECT_TRUE(manual.grpBasicCopies->isVisible());
    EXPECT_GT(manual.height(), 360);
    EXPECT_TRUE(below(&manual, manual.grpBasicCopies, manual.pnlOKCancel));
}

// The electronic-waybill frame's tool entries open this library's windows
// once the screens' hooks are installed.
TEST_F(EwbTrackViewTest, TheFramesToolEntriesOpenTheOldAndChildWaybillWindows)
{
    TEwbSetup::InstallScreenHooks();
    TFrameEwb frame;
    // Finds the action by its object name, not its caption. The ASSERT leaves just this lambda, so
    // with a missing action the test goes on and its shown flag also fails below.
    const auto trigger = [&frame](const char* AName) {
        auto* action = frame.PopupMenuToolsBox->findChild<QAction*>(QString::fromLatin1(AName));
        ASSERT_NE(action, nullptr) << AName;
        action->trigger();
    };
    bool oldShown = false, childShown = false;
    QStringList shownColumns, toolbar;
    modaldriver::WhenShown<TDlgPrintOldEwb>([&oldShown, &shownColumns, &toolbar](TDlgPrintOldEwb* d) {
        oldShown = true;
        // The columns a user sees, each wide enough to be read.
        const QTreeWidget* lv = d->frmTrack->lvMain;
        // A column can be unreadable without being hidden, when its width is zero, so both are
        // checked.
        for (int c = 0; c < lv->columnCount(); ++c)
            if (!lv->isColumnHidden(c) && lv->header()->sectionSize(c) > 0)
                shownColumns << lv->headerItem()->text(c);
        // The toolbar, left to right.
        QList<QToolButton*> buttons = d->pnlTopToolbar->findChildren<QToolButton*>();
        // findChildren follows the object tree, which need not match the screen, hence the sort by
        // horizontal position.
        std::sort(buttons.begin(), buttons.end(),
            [](const QToolButton* A, const QToolButton* B) { return A->x() < B->x(); });
        for (const QToolButton* b : buttons)
            toolbar << b->text();
        d->reject();
    });
    trigger("popOldEwb");
    modaldriver::WhenShown<TDlgPrintChildEwb>([&childShown](TDlgPrintChildEwb* d) {
        childShown = true;
        d->reject();
    });
    trigger("popChildEwb");
    EXPECT_TRUE(oldShown);
    EXPECT_TRUE(childShown);
    EXPECT_EQ(shownColumns,
        QStringList({QStringLiteral("发件方"), QStringLiteral("收件方"), QStringLiteral("货物名称"),
            QStringLiteral("货物数量"), QStringLiteral("备注"), QStringLiteral("快递模板"),
            QStringLiteral("快递单号"), QStringLiteral("打印时间")}));
    EXPECT_EQ(toolbar,
        QStringList({QStringLiteral("今天"), QStringLiteral("昨天"), QStringLiteral("最近10天"),
            QStringLiteral("最近10条记录")}));
}

} // namespace ewbtrackviewtest
