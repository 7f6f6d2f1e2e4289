#include "BillPrintingFixture.h"
#include "bill/printing/FormPrintExpress.h"
#include "bill/printing/FormPrintShippingLabel.h"
#include "bill/printing/FrameBillCatalogue.h"
#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FrameBillForShippingLabel.h"

#include "app/CommonProcedure.h"
#include "app/Software.h"
#include "bill/model/BillPictureFetcher.h"
#include "bill/model/TemplateDownload.h"
#include "bill/screens/BillPanel.h"
#include "bill/screens/BillScreensStartup.h"
#include "bill/screens/DlgDownloadSingleFile.h"
#include "bill/screens/DlgSelectSlipPrinter.h"
#include "shell/FrameStatusBar.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/ScopedSlot.h"
#include "utils/system/ApplicationHelper.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace workingofflinetest_detail {

// The program as a shop runs it: the main window's status bar, the
// catalogue's services and the maker's service at a loopback address.
class WorkingOfflineTest : public billprintingfixture::BillPrintingFixture {
protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        printers.Names = {QStringLiteral("P1")};
        ASSERT_TRUE(server.start());
        port = server.port();
        copyright.ClientRootUrl = server.baseUrl() + QStringLiteral("/svc/");
        previousCopyright = std::exchange(CopyrightSlot(), &copyright);
        previousExe = TApplicationHelper::GetExeName();
        TApplicationHelper::SetExeName(dir.filePath(QStringLiteral("ParcelPrinter")));
        previousBar = std::exchange(FrameStatusBarSlot(), &bar);
        previousServices = FrameBillServices();
        previousHook = TBillTemplateDownload::SetStatusHook(nullptr);
        TBillScreensStartup::Install();
        TFrameBillCatalogue::Install();
        TFrameStatusBar::Install();
        // Every time the status bar is told something.
        auto installed = TBillTemplateDownload::SetStatusHook(nullptr);
        TBillTemplateDownload::SetStatusHook([this, installed](const QString& AText) {
            said << AText;
            installed(AText);
        });
        TBillPictureFetcher::Instance()->Forget();
        TBillPictureFetcher::Instance()->SetRetryIntervalMs(24 * 3600 * 1000);
        // A download dialog of any kind would be a box in the user's way.
        QObject::connect(&watch, &QTimer::timeout, [this] {
            if (modaldriver::FindShown<TDlgDownloadSingleFile>())
                ++downloadDialogs;
        });
        watch.start(5);
        QObject::connect(TBillPictureFetcher::Instance(), &TBillPictureFetcher::PictureFailed, &watch,
            [this](int AID) { failed << AID; });
        QObject::connect(TBillPictureFetcher::Instance(), &TBillPictureFetcher::PictureArrived, &watch,
            [this](int AID) { arrived << AID; });
    }
    void TearDown() override
    {
        watch.stop();
        TBillPictureFetcher::Instance()->Forget();
        TBillTemplateDownload::ReportReached();
        TBillTemplateDownload::SetStatusHook(previousHook);
        FrameBillServices() = previousServices;
        FrameStatusBarSlot() = previousBar;
        TApplicationHelper::SetExeName(previousExe);
        CopyrightSlot() = previousCopyright;
        BillPrintingFixture::TearDown();
    }

    // A template from the maker's catalogue: its picture carries a check code.
    void AddPublished(int AID, const QString& AJpgCrcCode)
    {
        AddTemplate(AID, 230, 127, 0, 0, 1001);
        ExecOrFail(db,
            QStringLiteral("update t_Bill_Template set JpgCrcCode='%1' where TemplateID=%2")
                .arg(AJpgCrcCode)
                .arg(AID));
        db.CommitTrans();
        templates.LoadFromDB_All();
    }
    // A grey paper picture as the service sends it, and its check code.
    QByteArray Picture(int AGrey, QString& ACrcCode)
    {
        QImage img(869, 480, QImage::Format_RGB32);
        img.fill(QColor(AGrey, AGrey, AGrey));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "JPG");
        const QString file = dir.filePath(QStringLiteral("sent.jpg"));
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        ACrcCode = TCommonProcedure::GetJpgFileCrcCode(file);
        QFile::remove(file);
        return bytes;
    }
    // Lets the program run until the fetcher has reported that often; a
    // fetch ends by itself, the limit only keeps a broken test from hanging.
    static bool WaitFor(const QList<int>& AReports, qsizetype ACount)
    {
        QElapsedTimer clock;
        clock.start();
        while (AReports.size() < ACount && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        return AReports.size() >= ACount;
    }
    static bool ShowsOutline(TFrameBill& AFrame) { return AFrame.BillPanel1->Sheet().ShowsPaperOutline(); }
    static int PaperGrey(TFrameBill& AFrame)
    {
        const QImage shown = AFrame.BillPanel1->grab().toImage();
        return qGray(shown.pixel(shown.width() / 2, shown.height() - 10));
    }

    FakeHttpServer server;
    quint16 port = 0;
    TCopyright copyright;
    TCopyright* previousCopyright = nullptr;
    QString previousExe;
    TFrameStatusBar bar;
    TFrameStatusBar* previousBar = nullptr;
    TFrameBillServices previousServices;
    TBillTemplateDownload::TStatusHook previousHook;
    QStringList said;
    QTimer watch;
    int downloadDialogs = 0;
    QList<int> failed;
    QList<int> arrived;
};

} // namespace workingofflinetest_detail

using namespace workingofflinetest_detail;

TEST_F(WorkingOfflineTest, OfflineStartTabSwitchAndPrintingShowNoBoxAndTheStatusBarSaysItOnce)
{
    AddPublished(77, QStringLiteral("12345-67"));
    AddPublished(78, QStringLiteral("12345-68"));
    AddTemplate(79, 230, 127, 0, 0, 1001, QStringLiteral("通用快递单"));
    server.stop(); // nothing listens at the service's address

    // Start-up opens the express tab on the first template.
    TFormPrintExpress form;
    form.resize(1100, 700);
    form.show();
    QApplication::processEvents();
    TFrameBillForExpress* f = form.frmExpress;
    ASSERT_EQ(f->TemplateID(), 77);
    EXPECT_TRUE(ShowsOutline(*f));
    ASSERT_TRUE(WaitFor(failed, 1));
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("无法连接模板服务器，稍后自动重试"));

    // Switching templates and tabs, the other picture fails too: said once.
    f->SetTemplateID(78);
    ASSERT_TRUE(WaitFor(failed, 2));
    EXPECT_EQ(failed, QList<int>({77, 78}));
    form.hide();
    form.show();
    QApplication::processEvents();
    f->SetTemplateID(79); // made here: nothing to fetch
    EXPECT_TRUE(ShowsOutline(*f));
    EXPECT_FALSE(TBillPictureFetcher::Instance()->IsFetching(79));
    EXPECT_EQ(said, QStringList {QStringLiteral("无法连接模板服务器，稍后自动重试")});

    // Printing works as ever and its page has no outline.
    f->BuildQuickPrintMenu(pkQuickPrintThenHold);
    f->QuickPrintClicked(f->PopupMenuQuickPrint->actions().at(0));
    ASSERT_EQ(pdf.jobs, QStringList {QStringLiteral("P1")});
    EXPECT_FALSE(PdfText(pdf.FilePath(1)).contains(QStringLiteral("mm")));

    // No shipping-label template: the window opens, nothing is downloaded,
    // and printing asks for a template.
    bool shown = false;
    modaldriver::WhenShown<TFormPrintShippingLabel>([&shown](TFormPrintShippingLabel* d) {
        shown = true;
        EXPECT_EQ(d->frmBill->TemplateID(), 0);
        d->btnPrint->click();
        d->close();
    });
    form.btnPrintShippingMark->click();
    EXPECT_TRUE(shown);
    QApplication::processEvents();

    EXPECT_EQ(downloadDialogs, 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("请先选择或新建一个模板"));
    EXPECT_EQ(pdf.jobs.size(), 1);
}

TEST_F(WorkingOfflineTest, MissingPictureArrivesInTheBackgroundWhenTheServiceIsBackAndOnlyWithItsCheckCode)
{
    QString goodCrc;
    QString otherCrc;
    const QByteArray good = Picture(96, goodCrc);
    const QByteArray other = Picture(160, otherCrc);
    ASSERT_NE(goodCrc, otherCrc);
    AddPublished(77, goodCrc);
    AddPublished(78, goodCrc);
    // The service sends the published picture for 77 only.
    server.on("GET", QStringLiteral("/svc/Qa/DownloadJpg_700"), [good, other](const FakeHttpRequest& ARq) {
        return FakeHttpResponse::bytes(200,
            ARq.queryValue(QStringLiteral("TemplateID")) == QStringLiteral("77") ? good : other,
            "image/jpeg");
    });
    server.stop();

    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    ASSERT_TRUE(WaitFor(failed, 1));
    EXPECT_TRUE(ShowsOutline(frame));
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("无法连接模板服务器，稍后自动重试"));

    // The service comes back; the retry needs nobody.
    ASSERT_TRUE(server.start(port));
    TBillPictureFetcher::Instance()->SetRetryIntervalMs(10);
    ASSERT_TRUE(WaitFor(arrived, 1));
    EXPECT_EQ(arrived, QList<int> {77});
    EXPECT_FALSE(ShowsOutline(frame));
    EXPECT_NEAR(PaperGrey(frame), 96, 4);
    EXPECT_EQ(TCommonProcedure::GetJpgFileCrcCode(TCommonProcedure::MakeJpgFilePath(77)), goodCrc);
    EXPECT_EQ(bar.PanelText(0), QString());
    EXPECT_EQ(server.lastRequest().queryValue(QStringLiteral("TemplateID")), QStringLiteral("77"));

    // A picture that is not the published one is never stored nor asked for again.
    frame.SetTemplateID(78);
    ASSERT_TRUE(WaitFor(failed, 2));
    EXPECT_EQ(failed.last(), 78);
    EXPECT_FALSE(QFile::exists(TCommonProcedure::MakeJpgFilePath(78)));
    EXPECT_TRUE(ShowsOutline(frame));
    const int requests = server.requestCount();
    frame.SetTemplateID(77);
    EXPECT_NEAR(PaperGrey(frame), 96, 4);
    frame.SetTemplateID(78);
    QApplication::processEvents();
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(downloadDialogs, 0);
}
