#include "CourierTestSupport.h"
#include "EwbKillSteps.h"
#include "EwbRefusedWrites.h"
#include "EwbTestSupport.h"
#include "FakeComponent.h"
#include "bill/printing/BillPrintingFixture.h"
#include "bill/printing/SheetCellKeys.h"

#include "address/ExpressAddress.h"
#include "address/screens/DlgExpressAddress.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/DatabaseUpdate.h"
#include "app/Options.h"
#include "app/Software.h"
#include "app/Sys.h"
#include "bill/model/BillField.h"
#include "bill/model/BillSheet.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FrameBillForEwb.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressBatch.h"
#include "bill/printing/model/ExpressTrack.h"
#include "bill/printing/model/ExpressTrackRecords.h"
#include "bill/screens/BillPanel.h"
#include "data/DataSet.h"
#include "data/firebird/FbFaultSwitch.h"
#include "data/widgets/DBGridEh.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbAsked.h"
#include "ewb/model/EwbCainiaoActions.h"
#include "ewb/model/EwbDirectActions.h"
#include "ewb/model/EwbOldRecords.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "ewb/screens/EwbSetup.h"
#include "ewb/screens/FormEwb.h"
#include "ewb/screens/FormEwbBillPrint.h"
#include "ewb/screens/FormPrintEwbForP2.h"
#include "ewb/screens/FrameEwb.h"
#include "shell/DlgMsgBoxWithUrl.h"
#include "support/BoxesByKeys.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/LongestShop.h"
#include "support/ModalDriver.h"
#include "support/OwnProgramFolder.h"
#include "support/ScopedSlot.h"
#include "support/TypedKeys.h"
#include "utils/system/ApplicationHelper.h"
#include "utils/system/IniFile.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace directactionstest_detail {

using couriertest::CourierScope;

constexpr int kFirstTemplate = 880001; // not a Cainiao range (88)
const QString kPrinter = QStringLiteral("标签打印机");

const QStringList kShownFields {QStringLiteral("电子面单目的网点名称"), QStringLiteral("主单号"),
    QStringLiteral("电子面单子单标记"), QStringLiteral("电子面单大头笔"), QStringLiteral("电子面单分拨名称")};

// What each courier's fake answers, as its API gives a number for a label.
void AnswerAsCouriers(FakeHttpServer& AServer)
{
    AServer.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        FakeHttpResponse::text(200,
            QStringLiteral(
                "<responses><response><mail_no>3100012345678</mail_no><status>1</status>"
                "<pdf_info><![CDATA[{\"mailno\":\"3100012345678\",\"position\":\"杭州\","
                "\"position_no\":\"571\",\"bigpen_code\":\"浙A-01\"}]]></pdf_info></response></responses>"),
            "text/xml"));
    AServer.on("POST", QLatin1String(TAnnengHttpClient::NewPath),
        FakeHttpResponse::json(
            200, R"({"result":true,"resultInfo":"{\"ewbNo\":\"AN300001\",\"destSiteName\":\"浦东站\"}"})"));
    AServer.on("POST", QLatin1String(TKyHttpClient::TokenPath),
        FakeHttpResponse::json(
            200, R"({"code":0,"success":true,"data":{"token":"TOK-abcdef123","expire_time":600}})"));
    AServer.on("POST", QLatin1String(TKyHttpClient::RouterPath), [](const FakeHttpRequest& rq) {
        if (rq.header("method") == "open.api.openCommon.createChildYdCode")
            return FakeHttpResponse::json(200,
                R"({"code":10000,"success":true,"data":[{"childYdNo":"KY1-2","network":"宝安"},)"
                R"({"childYdNo":"KY1-3","network":"宝安"}]})");
        return FakeHttpResponse::json(200,
            R"({"code":10000,"success":true,"data":[{"waybillNumber":"KY10001","network":"深圳宝安","threeCode":"SZX"}]})");
    });
    AServer.on("GET", QLatin1String(TSureTokenHttp::Route),
        FakeHttpResponse::text(200, QStringLiteral("Token1=tok4567890\r\nToken2=tok4567890")));
    AServer.on("POST", QLatin1String(TSureHttpClient_NewMaster::Path),
        FakeHttpResponse::json(200,
            R"({"success":true,"data":[{"waybillNum":"SU900","disCenterName":"上海中心","destination":"浦东"},)"
            R"({"waybillNum":"SU900","sonOfOddNum":"SU901"}]})"));
    AServer.on("POST", QStringLiteral("//ApexOrder/Orders.aspx"),
        FakeHttpResponse::text(200,
            QStringLiteral(
                "<r><mailNo>UT7001</mailNo><dcitycode>上海</dcitycode><success>true</success></r>")));
}

// Sure's answer for three parcels: the master SU900 with children SU901, SU902.
void AnswerSureWithTwoChildren(FakeHttpServer& AServer)
{
    AServer.on("POST", QLatin1String(TSureHttpClient_NewMaster::Path),
        FakeHttpResponse::json(200,
            R"({"success":true,"data":[{"waybillNum":"SU900","disCenterName":"上海中心","destination":"浦东"},)"
            R"({"waybillNum":"SU900","sonOfOddNum":"SU901"},{"waybillNum":"SU900","sonOfOddNum":"SU902"}]})"));
}

class DirectActionsTest : public billprintingfixture::BillPrintingFixture {
    TPrintOldEwbAction::TPrinterDialog screensPrinterDialog;

protected:
    void SetUp() override
    {
        BillPrintingFixture::SetUp();
        if (HasFatalFailure())
            return;
        // An earlier test of the process may have installed the screens'
        // printer dialog; these reprints go straight to the printer.
        screensPrinterDialog = std::exchange(TPrintOldEwbAction::PrinterDialog(), nullptr);
        ASSERT_TRUE(server.start());
        scope = std::make_unique<CourierScope>(server.baseUrl());
        AnswerAsCouriers(server);
        printers.Names = {kPrinter};
        TEwbActionFactories::Clear();
        TEwbDirectCouriers::RegisterActions();
        TEwbLabelPrinter::Install(&TFormEwbBillPrint::PrintLabel);
        TEwbDirectChildAction::PauseMs() = 0;
        int id = kFirstTemplate;
        for (int company :
            {EwbCompany::Yunda, EwbCompany::Anneng, EwbCompany::Ky, EwbCompany::Sure, EwbCompany::Unitop}) {
            TBillTemplate t;
            t.TemplateID = id;
            t.BillID = 1002;
            t.CompanyID = company;
            t.TemplateName = QStringLiteral("电子面单%1").arg(company);
            t.PaperWidthMM = 100;
            t.PaperHeightMM = 150;
            ASSERT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
            templateOf[company] = id;
            options.EwbPrinters.AddPrinterName(id, kPrinter);
            ++id;
        }
        db.CommitTrans();
        templates.LoadFromDB_All();
        for (int tid : templateOf) {
            TFrameBillForEwb frame;
            frame.SetBillID(1002);
            frame.SetTemplateID(tid);
            // Wide enough for a line each ("母单号KY10001" wraps at the added
            // width and would print over the block below it).
            for (const QString& f : kShownFields) {
                TDataBlock* b = frame.BillPanel1->Sheet().AddBlock_ByFieldName(f);
                ASSERT_TRUE(b) << f.toStdString();
                b->SetWidth(300);
            }
            EXPECT_TRUE(frame.SaveBlocksConfig());
        }
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
    }
    void TearDown() override
    {
        TExpressTrackList stored;
        stored.LoadRecords_Ewb_Recent(100);
        for (int i = 0; i < stored.Count(); ++i)
            pictures << stored.Items(i)->MakeJpgFilePath();
        for (const QString& path : pictures)
            QFile::remove(path);
        TPrintOldEwbAction::PrinterDialog() = screensPrinterDialog;
        TExpressP2Files::Folder().clear();
        TEwbLabelPrinter::Install({});
        TEwbActionFactories::Clear();
        TEwbDirectChildAction::PauseMs() = 500;
        scope.reset();
        BillPrintingFixture::TearDown();
    }

    std::unique_ptr<TEwbMasterAction> Master(
        int ACompany, int ACount = 1, TMutiplePackageMode AMode = mmMasterMaster)
    {
        auto action = TEwbMasterActionFactory::CreateNewAction(templateOf.value(ACompany));
        EXPECT_TRUE(action);
        if (!action)
            return action;
        action->FInputContentRecord = Content(ACount);
        action->FPrintCopies = {ACount, AMode, 1};
        return action;
    }
    static TEwbContentRecord Content(int ACount)
    {
        TEwbContentRecord c;
        c.SenderAddress.SetName(QStringLiteral("李四"));
        c.SenderAddress.SetPhoneMobileNo(QStringLiteral("13900001111"));
        c.SenderAddress.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文一路100号"));
        c.ReceiverAddress.SetName(QStringLiteral("张三"));
        c.ReceiverAddress.SetPhoneMobileNo(QStringLiteral("13812345678"));
        c.ReceiverAddress.SetDetailedAddress(QStringLiteral("上海市浦东新区世纪大道1号"));
        c.GoodsName = QStringLiteral("衣服");
        c.GoodsQty = QString::number(ACount);
        return c;
    }
    // Requests the Ky fake received for one API.
    int KyCalls(const char* AMethod) const
    {
        int n = 0;
        for (const FakeHttpRequest& rq : server.requests())
            n += rq.header("method") == AMethod;
        return n;
    }

    // The print records as stored, by key.
    // The free-format sheet window, its files in the test's folder, with the
    // electronic batch on the Ky template.
    std::unique_ptr<TFormExpressP2> OpenKySheet()
    {
        names.Find_EwbBill_1002()->LastTemplateID = templateOf.value(EwbCompany::Ky);
        TEwbSetup::InstallScreenHooks();
        TExpressP2Files::Folder() = dir.path() + QLatin1Char('/');
        auto sheet = std::make_unique<TFormExpressP2>();
        sheet->show();
        QApplication::processEvents();
        return sheet;
    }
    std::unique_ptr<TExpressTrack> Track(int ATrackID)
    {
        auto t = std::make_unique<TExpressTrack>();
        EXPECT_TRUE(t->LoadFromDB(ATrackID));
        if (!t->MakeJpgFilePath().isEmpty())
            pictures << t->MakeJpgFilePath();
        return t;
    }
    // Every stored label as "number of master, package, state", in number order.
    QStringList StoredLabels()
    {
        TExpressTrackList all;
        all.LoadRecords_Ewb_Recent(100);
        QStringList labels;
        for (int i = 0; i < all.Count(); ++i) {
            const TExpressTrack* t = all.Items(i);
            pictures << t->MakeJpgFilePath();
            labels << QStringLiteral("%1 of %2 %3 %4")
                          .arg(t->RealEwbNo(), t->EwbNo,
                              TBillFieldList::ValueOfItem(t->InnerValuesText, QStringLiteral("件号")),
                              t->CopiesCount == EwbState::Printed ? QStringLiteral("printed")
                                                                  : QStringLiteral("waiting"));
        }
        labels.sort();
        return labels;
    }
    int TrackCount()
    {
        return db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track")).toInt();
    }
    // The job's text without blanks and line breaks (a block wraps its text).
    QString JobText(qsizetype AJob) const
    {
        return PdfText(pdf.FilePath(AJob)).remove(QRegularExpression(QStringLiteral("\\s")));
    }

    // A child of this test killed at ACut, then the restart on the child's
    // database (AChildDb; its log folder AChildLog): the connection and the
    // templates read again from it.
    void RestartAfterAKillAt(const QString& ACut, QString& AChildDb, QString& AChildLog)
    {
        const ewbtest::TKilledChild child = ewbtest::RunChildUntilCut(
            QStringLiteral("DirectActionsKillChild.*"), QStringLiteral("PP_EWB_KILL_CUT"), ACut);
        ASSERT_TRUE(child.Said.contains(QStringLiteral("CUT ") + ACut)) << child.Said.toStdString();
        AChildDb = child.ValueOf(QStringLiteral("DB"));
        AChildLog = child.ValueOf(QStringLiteral("LOG"));
        ASSERT_TRUE(db.CloseConnection());
        db.SetConnectionParams_Local_UTF8(AChildDb);
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        templates.LoadFromDB_All();
    }

    // The child's database and log gone, the test's own database again.
    void BackToOwnDatabase(const QString& AChildDb, const QString& AChildLog, const QString& AOwnDb)
    {
        ASSERT_TRUE(db.CloseConnection());
        QFile::remove(AChildDb);
        QDir(AChildLog).removeRecursively();
        db.SetConnectionParams_Local_UTF8(AOwnDb);
        ASSERT_TRUE(db.OpenConnection(false));
        templates.LoadFromDB_All();
    }

    FakeHttpServer server;
    std::unique_ptr<CourierScope> scope;
    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    QMap<int, int> templateOf;
    QStringList pictures;
};

// Every direct courier: the number is asked for, the label printed on the
// template and its record stored as printed, with its picture.
TEST_F(DirectActionsTest, EveryCourierPrintsItsLabelAndStoresAPrintedRecord)
{
    struct Case {
        int Company;
        QString EwbNo;
        QString Platform;
        QString Shown; // a courier value the label shows
    };
    const QList<Case> cases {{EwbCompany::Yunda, QStringLiteral("3100012345678"), QStringLiteral("vr\\yunda"),
                                 QStringLiteral("杭州571")},
        {EwbCompany::Anneng, QStringLiteral("AN300001"), QStringLiteral("vr\\Anneng"),
            QStringLiteral("浦东站")},
        {EwbCompany::Ky, QStringLiteral("KY10001"), QStringLiteral("vr\\ky"), QStringLiteral("深圳宝安")},
        {EwbCompany::Sure, QStringLiteral("SU900"), QStringLiteral("vr\\sure"), QStringLiteral("上海中心")},
        {EwbCompany::Unitop, QStringLiteral("UT7001"), QStringLiteral("vr\\Unitop"), QStringLiteral("上海")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Platform.toStdString());
        const qsizetype jobsBefore = pdf.jobs.size();
        auto action = Master(c.Company);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->Virtual_Execute_Print())
            << ui.Messages.value(0).Text.toStdString() << ui.Messages.value(0).Caption.toStdString();
        EXPECT_EQ(action->FOutput.EwbNo, c.EwbNo);
        ASSERT_EQ(pdf.jobs.size(), jobsBefore + 1);
        EXPECT_EQ(pdf.jobs.last(), kPrinter);
        const QString text = JobText(pdf.jobs.size());
        EXPECT_TRUE(text.contains(c.Shown)) << text.toStdString();

        const auto track = Track(action->FOutput.TrackID);
        EXPECT_EQ(track->EwbNo, c.EwbNo);
        EXPECT_EQ(track->ExpressNo, QString());
        EXPECT_EQ(track->CopiesCount, 1);
        EXPECT_EQ(track->OpenPlatform, c.Platform);
        EXPECT_EQ(track->ReceiverName, QStringLiteral("张三"));
        EXPECT_EQ(track->VROrderNo, action->FOutput.VROrderNo);
        EXPECT_FALSE(track->EwbRequestJson.isEmpty());
        EXPECT_FALSE(track->EwbResponseJson.isEmpty());
        EXPECT_EQ(action->FOutput.JpgFilePath, track->MakeJpgFilePath());
        EXPECT_TRUE(QFile::exists(action->FOutput.JpgFilePath));
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
    // Sure and Unitop send no order number of the system's own (their masters).
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Express_Track where (VROrderNo=''"
                                                " or VROrderNo is null) and coalesce(ChildEwbNo,'')=''"))
                  .toInt(),
        2);
}

// A label that does not print keeps its number: the record waits with no
// copy, and the next run prints the same number without a new request.
TEST_F(DirectActionsTest, LabelThatFailsToPrintIsPrintedAgainWithTheSameNumber)
{
    pdf.RefuseFromJob = 1;
    auto action = Master(EwbCompany::Yunda);
    EXPECT_FALSE(action->Virtual_Execute_Print());
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("电子面单没有打印"));
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("3100012345678")));
    const TEwbMasterAction_OutputRecord kept = action->FOutput;
    EXPECT_EQ(Track(kept.TrackID)->CopiesCount, 0);
    const int requests = server.requestCount();

    pdf.RefuseFromJob = 0;
    ui.Messages.clear();
    auto again = Master(EwbCompany::Yunda);
    again->FOutput = kept;
    ASSERT_TRUE(again->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(again->FOutput.EwbNo, kept.EwbNo);
    EXPECT_EQ(Track(kept.TrackID)->CopiesCount, 1);
    EXPECT_EQ(TrackCount(), 1);
    EXPECT_TRUE(JobText(pdf.jobs.size()).contains(QStringLiteral("杭州571")));
}

// The courier is asked for a number only once the row that remembers the
// request is committed: whichever commit of a print is refused, no number is
// ever issued that no row of ours remembers.
TEST_F(DirectActionsTest, NoNumberIsAskedForWithoutItsAskedRowStored)
{
    auto clean = Master(EwbCompany::Yunda);
    fb::FaultSwitch::FailCommit(1 << 30);
    ASSERT_TRUE(clean->Virtual_Execute_Print());
    const int commits = fb::FaultSwitch::CommitsSeen();
    fb::FaultSwitch::Disarm();
    int refusedBeforeAsking = 0;
    for (int k = 1; k <= commits; ++k) {
        SCOPED_TRACE(k);
        ExecOrFail(db, QStringLiteral("delete from t_Ewb_Asked where AskedID>0"));
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        const int requests = server.requestCount();
        auto action = Master(EwbCompany::Yunda);
        fb::FaultSwitch::FailCommit(k);
        action->Virtual_Execute_Print(); // refused or not: what was asked for is checked
        fb::FaultSwitch::Disarm();
        db.CommitTrans();
        if (server.requestCount() == requests) {
            ++refusedBeforeAsking;
            continue;
        }
        EXPECT_GT(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Ewb_Asked")), 0)
            << "a number was asked for that no row remembers";
    }
    EXPECT_GT(refusedBeforeAsking, 0);
}

// A label prints through its template's print job, which stores the parties
// and the template's count with the page, once each. A label that went to
// the printer stays printed when what is kept after it (the count of printed
// waybills) is refused: the user is told, and the counts stay as stored.
TEST_F(DirectActionsTest, BookkeepingRefusedAfterALabelPrintedIsSaidAndTheLabelStaysPrinted)
{
    ExecOrFail(db, QStringLiteral("delete from t_Sys where ID>0"));
    ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
    db.CommitTrans();
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    const int ky = templateOf.value(EwbCompany::Ky);
    const auto reset = [&] {
        for (const char* sql :
            {"delete from t_Ewb_Asked where AskedID>0", "delete from t_Express_Track where TrackID>0",
                "delete from t_Express_Address where AddressID>0",
                "update t_Bill_Template set TotalPrintedCount=0 where TemplateID>0",
                "update t_Sys set StatesText='' where ID=1"})
            ExecOrFail(db, QString::fromUtf8(sql));
        db.CommitTrans();
        templates.LoadFromDB_All();
        book.Clear();
        ASSERT_TRUE(sys.LoadFromDB());
        sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
        pdf.jobs.clear();
        ui.Messages.clear();
    };
    // What is kept of a print besides its record, stored and in memory.
    const auto kept = [&] {
        db.CommitTrans();
        return QStringLiteral("book %1/%2 used %7 count %3/%4 printed %5/%6")
            .arg(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Address")))
            .arg(book.Count())
            .arg(db.DoSelect_ScalarInt(
                QStringLiteral("select TotalPrintedCount from t_Bill_Template where TemplateID=%1").arg(ky)))
            .arg(templates.Find_ByTemplateID(ky)->TotalPrintedCount)
            .arg(db.DoSelect_ScalarStr(QStringLiteral("select StatesText from t_Sys where ID=1"))
                     .contains(QStringLiteral("PrintedCount=1")))
            .arg(sys.States()->Ewb->PrintedCount)
            .arg(db.DoSelect_ScalarInt(QStringLiteral("select sum(PrintedCount) from t_Express_Address")))
            .toStdString();
    };
    const auto print = [this, ky] {
        TFrameEwb frame;
        frame.SetTemplateID(ky);
        frame.SetContentRecord(Content(1));
        frame.cboPayment->setCurrentIndex(frame.cboPayment->findText(QStringLiteral("收方付\\到付")));
        frame.cboService->setCurrentIndex(0);
        // A refused save keeps the printer dialog open: the user gives up.
        const modaldriver::EveryShown answer([](QWidget* AWindow) {
            if (auto* d = qobject_cast<TDlgSelectEwbPrinter*>(AWindow))
                modaldriver::detail::RunInLoop<TDlgSelectEwbPrinter>(d, [](TDlgSelectEwbPrinter* AShown) {
                    AShown->btnOK->click();
                    if (AShown->isVisible())
                        AShown->reject();
                });
            else if (auto* s = qobject_cast<TDlgEwbSuccess*>(AWindow))
                modaldriver::detail::RunInLoop<TDlgEwbSuccess>(
                    s, [](TDlgEwbSuccess* AShown) { AShown->btnOK->click(); });
        });
        return frame.Sub_PrintEwb(nullptr, false, mmMasterMaster);
    };

    reset();
    fb::FaultSwitch::FailWrite(1 << 30);
    ASSERT_TRUE(print()) << ui.LastMessage().toStdString();
    const int writes = fb::FaultSwitch::WritesSeen();
    const int commits = fb::FaultSwitch::CommitsSeen();
    fb::FaultSwitch::Disarm();
    // Each party entered once (a print leaves an entry's own count as it
    // is) and the template counted once, by the label's print job.
    ASSERT_EQ(kept(), "book 2/2 used 0 count 1/1 printed 1/1");

    int told = 0;
    const auto attempt = [&](const std::function<void()>& AArm) {
        reset();
        AArm();
        const bool printed = print();
        fb::FaultSwitch::Disarm();
        const auto it
            = std::find_if(ui.Messages.cbegin(), ui.Messages.cend(), [](const ShownMessage& AMessage) {
                  return AMessage.Text.contains(QStringLiteral("电子面单已经打印，但打印次数没有保存"));
              });
        if (it == ui.Messages.cend())
            return;
        ++told;
        EXPECT_TRUE(it->Text.contains(fb::FaultSwitch::Message())) << it->Text.toStdString();
        EXPECT_TRUE(printed);
        EXPECT_EQ(pdf.jobs.size(), 1);
        EXPECT_EQ(StoredLabels(), QStringList({QStringLiteral("KY10001 of KY10001 1/1 printed")}));
        // What the print job stored with the page stays; the count of
        // printed waybills is what is stored.
        EXPECT_EQ(kept(), "book 2/2 used 0 count 1/1 printed 0/0");
    };
    for (int n = 1; n <= writes; ++n) {
        SCOPED_TRACE(QStringLiteral("statement %1 refused").arg(n).toStdString());
        attempt([n] { fb::FaultSwitch::FailWrite(n); });
    }
    for (int k = 1; k <= commits; ++k) {
        SCOPED_TRACE(QStringLiteral("commit %1 refused").arg(k).toStdString());
        attempt([k] { fb::FaultSwitch::FailCommit(k); });
    }
    EXPECT_GT(told, 0);
}

// No printer chosen for the template: nothing is asked, nothing printed.
TEST_F(DirectActionsTest, NoPrinterForTheTemplateAsksNothing)
{
    options.EwbPrinters.List().Clear();
    auto action = Master(EwbCompany::Anneng);
    EXPECT_FALSE(action->Virtual_Execute_Print());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// A refused request: the failure report names courier and template.
TEST_F(DirectActionsTest, RefusedRequestShowsTheFailureReport)
{
    server.on("POST", QLatin1String(TAnnengHttpClient::NewPath),
        FakeHttpResponse::json(200, R"({"result":false,"resultcode":"E01","reason":"客户编码错误"})"));
    auto action = Master(EwbCompany::Anneng);
    EXPECT_FALSE(action->Virtual_Execute_Print());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("申请电子面单失败"));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("E01,客户编码错误,")));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("模板名称：电子面单10134")));
    EXPECT_EQ(TrackCount(), 0);
    EXPECT_TRUE(pdf.jobs.isEmpty());
}

// A Ky master of three parcels, then its two children: labels 2/3 and 3/3,
// each a record under the master's number.
TEST_F(DirectActionsTest, KyChildrenFollowTheirMasterAsTwoOfThreeAndThreeOfThree)
{
    auto master = Master(EwbCompany::Ky, 3, mmMasteChild);
    ASSERT_TRUE(master->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    auto child = TEwbChildActionFactory::CreateChildAction(templateOf.value(EwbCompany::Ky));
    ASSERT_TRUE(child);
    child->FInput.FMasterRecord = master->FOutput;
    ASSERT_TRUE(child->FInput.FMasterTrack->LoadFromDB(master->FOutput.TrackID));
    child->FInput.ChildMode = TChildMode::cmMasterChild;
    child->FInput.ChildEwbCount = 2;
    ASSERT_TRUE(child->Virtual_Execute()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(child->FOutput.ChildEwbNos, QStringLiteral("KY1-2,KY1-3"));
    EXPECT_EQ(QString::fromUtf8(server.lastRequest().body),
        QStringLiteral(R"({"mailNo":"KY10001","parcelquantity":"2"})"));

    TExpressTrackList children;
    ASSERT_TRUE(children.LoadRecords_ChildEwbs(QStringLiteral("KY10001")));
    ASSERT_EQ(children.Count(), 2);
    QStringList packages;
    for (int i = 0; i < children.Count(); ++i) {
        const TExpressTrack* t = children.Items(i);
        pictures << t->MakeJpgFilePath();
        EXPECT_EQ(t->EwbNo, QStringLiteral("KY10001"));
        EXPECT_EQ(t->OpenPlatform, QStringLiteral("vr\\ky"));
        EXPECT_EQ(t->CopiesCount, 1);
        EXPECT_TRUE(t->InnerValuesText.contains(QStringLiteral("子件")));
        const auto at = t->InnerValuesText.indexOf(QStringLiteral("件号="));
        packages << (at < 0 ? QString() : t->InnerValuesText.mid(at + 3, 3));
    }
    packages.sort();
    EXPECT_EQ(packages, QStringList({QStringLiteral("2/3"), QStringLiteral("3/3")}));
    ASSERT_EQ(pdf.jobs.size(), 3);
    EXPECT_TRUE(JobText(3).contains(QStringLiteral("母单号KY10001"))) << JobText(3).toStdString();
    EXPECT_TRUE(JobText(3).contains(QStringLiteral("子件")));
}

// Sure's children come with the master: printed without another request.
TEST_F(DirectActionsTest, SureChildrenArePrintedFromTheMastersAnswer)
{
    auto master = Master(EwbCompany::Sure, 2, mmMasteChild);
    ASSERT_TRUE(master->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    EXPECT_EQ(master->FOutput.SureChildEwbNos, QStringLiteral("SU901"));
    const int requests = server.requestCount();
    auto child = TEwbChildActionFactory::CreateChildAction(templateOf.value(EwbCompany::Sure));
    child->FInput.FMasterRecord = master->FOutput;
    ASSERT_TRUE(child->FInput.FMasterTrack->LoadFromDB(master->FOutput.TrackID));
    ASSERT_TRUE(child->Virtual_Execute());
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(child->FOutput.ChildEwbNos, QStringLiteral("SU901"));
    const auto track = Track(child->FOutput.TrackID);
    EXPECT_EQ(track->ChildEwbNo, QStringLiteral("SU901"));
    EXPECT_EQ(track->EwbNo, QStringLiteral("SU900"));
    EXPECT_EQ(track->CopiesCount, 1);
    EXPECT_TRUE(JobText(pdf.jobs.size()).contains(QStringLiteral("上海中心")));
}

// A Sure child label shows the weight as its master does ("0.30" for a
// typed 0.3); the child's record keeps no request or answer of its own.
TEST_F(DirectActionsTest, SureChildrenShowTheMastersWeightAndKeepNoRequestTexts)
{
    {
        TFrameBillForEwb frame;
        frame.SetBillID(1002);
        frame.SetTemplateID(templateOf.value(EwbCompany::Sure));
        ASSERT_TRUE(frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("重量")));
        ASSERT_TRUE(frame.SaveBlocksConfig());
    }
    auto master = Master(EwbCompany::Sure, 2, mmMasteChild);
    master->FInputContentRecord.GoodsWeight = QStringLiteral("0.3");
    ASSERT_TRUE(master->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    auto child = TEwbChildActionFactory::CreateChildAction(templateOf.value(EwbCompany::Sure));
    child->FInput.FMasterRecord = master->FOutput;
    ASSERT_TRUE(child->FInput.FMasterTrack->LoadFromDB(master->FOutput.TrackID));
    ASSERT_TRUE(child->Virtual_Execute());
    ASSERT_EQ(pdf.jobs.size(), 2);
    for (int job : {1, 2})
        EXPECT_TRUE(JobText(job).contains(QStringLiteral("0.30"))) << job << JobText(job).toStdString();
    const auto masterTrack = Track(master->FOutput.TrackID);
    const auto childTrack = Track(child->FOutput.TrackID);
    EXPECT_FALSE(masterTrack->EwbRequestJson.isEmpty());
    EXPECT_EQ(childTrack->ChildEwbNo, QStringLiteral("SU901"));
    EXPECT_EQ(TBillFieldList::ValueOfItem(childTrack->InnerValuesText, QStringLiteral("重量")),
        QStringLiteral("0.30"));
    EXPECT_EQ(childTrack->EwbRequestJson, QString());
    EXPECT_EQ(childTrack->EwbResponseJson, QString());
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// Two Ky children added later to a master printed before: labels 1/2 and
// 2/2 under the master's number, listed in the child-number window.
TEST_F(DirectActionsTest, ChildrenAddedToAnOldKyMasterAreOneOfTwoAndTwoOfTwo)
{
    auto master = Master(EwbCompany::Ky);
    ASSERT_TRUE(master->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    const int masterID = master->FOutput.TrackID;
    EXPECT_TRUE(TEwbAppendChildren::SupportChildRefusal(templateOf.value(EwbCompany::Ky)).isEmpty());

    QString numbers;
    ASSERT_TRUE(TEwbAppendChildren::Run(nullptr, nullptr, masterID, 2, numbers))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(numbers, QStringLiteral("KY1-2,KY1-3"));
    ASSERT_EQ(pdf.jobs.size(), 3);
    EXPECT_TRUE(JobText(3).contains(QStringLiteral("母单号KY10001")));
    for (const auto& [no, package] : {std::pair {"KY1-2", "1/2"}, std::pair {"KY1-3", "2/2"}}) {
        const auto t = Track(TEwbUtils::TrackID_ByEwbNo(templateOf.value(EwbCompany::Ky), QLatin1String(no)));
        EXPECT_TRUE(t->InnerValuesText.contains(QStringLiteral("件号=") + QLatin1String(package)))
            << t->InnerValuesText.toStdString();
        EXPECT_EQ(t->CopiesCount, EwbState::Printed);
    }

    TEwbChildNumbersText text;
    ASSERT_TRUE(text.Make(masterID, numbers, false));
    EXPECT_EQ(text.Label, QStringLiteral("恭喜，已经将打印任务发送给打印机！（母单0个，子单2个）"));
    EXPECT_EQ(text.MemoLines.mid(2),
        QStringList({QStringLiteral("快递单号：KY10001"), QStringLiteral("第1个子单：KY1-2"),
            QStringLiteral("第2个子单：KY1-3"), QString(),
            QStringLiteral("------------ 本次打印 ------------"), QStringLiteral("子单单号：KY1-2"),
            QStringLiteral("子单单号：KY1-3")}));
    EXPECT_FALSE(text.Make(masterID, QString(), false));

    // A given-back master gets no children.
    ASSERT_TRUE(TEwbUtils::SetTrackState(masterID, EwbState::Cancelled));
    EXPECT_FALSE(TEwbAppendChildren::Run(nullptr, nullptr, masterID, 1, numbers));
    EXPECT_EQ(pdf.jobs.size(), 3);
}

// Couriers without children, or whose children only come with the master,
// refuse before anything is asked.
TEST_F(DirectActionsTest, YundaAndSureRecordsRefuseChildrenBeforeAnyRequest)
{
    const QString yunda = TEwbAppendChildren::SupportChildRefusal(templateOf.value(EwbCompany::Yunda));
    EXPECT_TRUE(
        yunda.startsWith(QStringLiteral("【")) && yunda.endsWith(QStringLiteral("】不支持子单功能！")))
        << yunda.toStdString();
    EXPECT_TRUE(TEwbAppendChildren::SupportChildRefusal(templateOf.value(EwbCompany::Sure))
                    .contains(QStringLiteral("不能给已打印的母单增加子单")));
    EXPECT_EQ(TEwbAppendChildren::SupportChildRefusal(81000101),
        QStringLiteral("这是一个菜鸟电子面单打印记录，菜鸟电子面单不支持子单功能！"));

    auto master = Master(EwbCompany::Sure);
    ASSERT_TRUE(master->Virtual_Execute_Print());
    const int requests = server.requestCount();
    QString numbers;
    EXPECT_FALSE(TEwbAppendChildren::Run(nullptr, nullptr, master->FOutput.TrackID, 2, numbers));
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(pdf.jobs.size(), 1);
}

// A reprint draws the old label again with its own number and the master's
// in the master field, asks no courier and writes no record; a given-back
// number is refused.
TEST_F(DirectActionsTest, AReprintUsesTheOldNumbersAndACancelledRecordIsRefused)
{
    auto master = Master(EwbCompany::Ky, 2, mmMasteChild);
    ASSERT_TRUE(master->Virtual_Execute_Print());
    QString numbers;
    ASSERT_TRUE(TEwbAppendChildren::Run(nullptr, nullptr, master->FOutput.TrackID, 2, numbers));
    const int records = TrackCount();
    const int requests = server.requestCount();
    TPrintOldEwbAction::PauseMs() = 0;

    QList<TEwbLabelJob> jobs;
    TEwbLabelPrinter::Install(
        [&jobs](const TEwbLabelJob& AJob, const TEwbLabelPrinter::TRecordWriter& AWriter) {
            jobs << AJob;
            return TFormEwbBillPrint::PrintLabel(AJob, AWriter);
        });
    auto child = Track(TEwbUtils::TrackID_ByEwbNo(templateOf.value(EwbCompany::Ky), QStringLiteral("KY1-2")));
    ASSERT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, child.get()))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(TrackCount(), records);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].ValueOf(TEwbLabelField::EwbNo), QStringLiteral("KY1-2"));
    EXPECT_EQ(jobs[0].ValueOf(TEwbLabelField::MasterNo), QStringLiteral("KY10001"));
    const QString page = JobText(pdf.jobs.size());
    EXPECT_TRUE(page.contains(QStringLiteral("KY10001子件"))) << page.toStdString();

    const qsizetype printed = pdf.jobs.size();
    auto old = Track(master->FOutput.TrackID);
    ASSERT_TRUE(TEwbUtils::SetTrackState(old->TrackID, EwbState::Cancelled));
    ASSERT_TRUE(old->LoadFromDB(old->TrackID));
    EXPECT_FALSE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, old.get()));
    EXPECT_EQ(pdf.jobs.size(), printed);
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("已经回收")));
    TPrintOldEwbAction::PauseMs() = 1;
}

// A building and room written "5#101室" in the receiver's address prints
// so, and again from the record: the reprint reads the record's values as
// they were stored.
TEST_F(DirectActionsTest, ARoomAddressPrintsAndReprintsFromTheRecordAsWritten)
{
    const QString address = QStringLiteral("上海市浦东新区幸福路5#101室");
    {
        TFrameBillForEwb frame;
        frame.SetBillID(1002);
        frame.SetTemplateID(templateOf.value(EwbCompany::Yunda));
        TDataBlock* b = frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件详细地址"));
        ASSERT_NE(b, nullptr);
        b->SetBounds(QRect(5, 300, 360, 40));
        EXPECT_TRUE(frame.SaveBlocksConfig());
    }
    auto action = Master(EwbCompany::Yunda);
    ASSERT_TRUE(action);
    action->FInputContentRecord.ReceiverAddress.SetDetailedAddress(address);
    ASSERT_TRUE(action->Virtual_Execute_Print()) << ui.LastMessage().toStdString();
    EXPECT_TRUE(JobText(pdf.jobs.size()).contains(address)) << JobText(pdf.jobs.size()).toStdString();
    auto track = Track(action->FOutput.TrackID);
    EXPECT_EQ(track->ReceiverDetailedAddress, address);
    EXPECT_EQ(TBillFieldList::ValueOfItem(track->InnerValuesText, QStringLiteral("收件详细地址")), address);

    TPrintOldEwbAction::PauseMs() = 0;
    const qsizetype printed = pdf.jobs.size();
    ASSERT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, track.get()))
        << ui.LastMessage().toStdString();
    TPrintOldEwbAction::PauseMs() = 1;
    ASSERT_EQ(pdf.jobs.size(), printed + 1);
    EXPECT_TRUE(JobText(pdf.jobs.size()).contains(address)) << JobText(pdf.jobs.size()).toStdString();
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// The child dialog as the user drives it: the newest record is selected, the
// printer dialog asks for two children, the numbers window lists them.
TEST_F(DirectActionsTest, TheChildDialogAddsTwoChildrenToTheSelectedMasterAndListsThem)
{
    auto master = Master(EwbCompany::Ky);
    ASSERT_TRUE(master->Virtual_Execute_Print());
    QString label, memo;
    modaldriver::WhenShown<TDlgSelectEwbPrinterForRecord>([&label, &memo](TDlgSelectEwbPrinterForRecord* d) {
        EXPECT_TRUE(d->windowTitle().startsWith(QStringLiteral("打印子单 - ")));
        EXPECT_FALSE(d->grpBasicCopies->isVisible());
        d->EditChildCount->setValue(2);
        // The numbers window comes after the printing: its wait starts here, not
        // before the first dialog (a loaded machine once ran out of it).
        modaldriver::WhenShown<TDlgCopyChildEwbNo>([&label, &memo](TDlgCopyChildEwbNo* c) {
            label = c->lblText->text();
            memo = c->Memo1->toPlainText();
            c->btnOK->click();
        });
        d->btnOK->click();
    });
    int rows = 0;
    modaldriver::WhenShown<TDlgPrintChildEwb>([&rows](TDlgPrintChildEwb* d) {
        // The first activation lists the recent records; the offscreen
        // platform may show the window without activating it.
        if (d->frmTrack->lvMain->topLevelItemCount() == 0)
            d->btnRecent10->click();
        rows = d->frmTrack->lvMain->topLevelItemCount();
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgPrintChildEwb_UI::Show(nullptr));
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(label, QStringLiteral("恭喜，已经将打印任务发送给打印机！（母单0个，子单2个）"));
    EXPECT_TRUE(memo.contains(QStringLiteral("第2个子单：KY1-3"))) << memo.toStdString();
    EXPECT_EQ(pdf.jobs.size(), 3);
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// The user's road through the frame: three parcels, "一票多件" chosen in the
// printer dialog: one master request, one child request for two, labels
// 1/3, 2/3 and 3/3 on one master number.
TEST_F(DirectActionsTest, MasterChildChosenInThePrinterDialogPrintsOneMasterAndTwoChildren)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TFrameEwb frame;
    frame.SetTemplateID(templateOf.value(EwbCompany::Ky));
    frame.SetContentRecord(Content(3));
    frame.cboPayment->setCurrentIndex(frame.cboPayment->findText(QStringLiteral("收方付\\到付")));
    frame.cboService->setCurrentIndex(0);

    QString offered;
    ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
    modaldriver::WhenShown<TDlgSelectEwbPrinter>([&offered](TDlgSelectEwbPrinter* d) {
        EXPECT_EQ(d->EditBasicCopies->value(), 3);
        offered = d->rbMasterChild->text();
        d->rbMasterChild->setChecked(true);
        modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
        d->btnOK->click();
    });
    EXPECT_TRUE(frame.Sub_PrintEwb(nullptr, true, mmMasterMaster)) << ui.LastMessage().toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral("一票多件，母单 1 张，子单 2 张"))) << offered.toStdString();
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 1);
    ASSERT_EQ(KyCalls("open.api.openCommon.createChildYdCode"), 1);
    EXPECT_EQ(QString::fromUtf8(server.lastRequest().body),
        QStringLiteral(R"({"mailNo":"KY10001","parcelquantity":"2"})"));

    ASSERT_EQ(pdf.jobs.size(), 3);
    // Sorted by number: "KY1-…" before "KY10001".
    EXPECT_EQ(StoredLabels(),
        QStringList(
            {QStringLiteral("KY1-2 of KY10001 2/3 printed"), QStringLiteral("KY1-3 of KY10001 3/3 printed"),
                QStringLiteral("KY10001 of KY10001 1/3 printed")}));
}

// Three Sure parcels printed as one master with children, Sure answering
// one child number only: the two labels it numbered are printed, and the
// shop is told that the third parcel has none instead of "恭喜".
TEST_F(DirectActionsTest, SureAnsweringFewerChildrenThanParcelsIsSaid)
{
    TSys sys;
    sys.Setting()->Ewb->SureSiteNo = scope->Account.SureSiteNo;
    sys.Setting()->Ewb->SureCustomerNo = scope->Account.SureCustomerNo;
    sys.Setting()->Ewb->SurePickerName = scope->Account.SurePickerName;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TFrameEwb frame;
    frame.SetTemplateID(templateOf.value(EwbCompany::Sure));
    frame.SetContentRecord(Content(3));
    frame.cboPayment->setCurrentIndex(frame.cboPayment->findText(QStringLiteral("寄方付\\现付")));
    frame.cboService->setCurrentIndex(0);

    bool congratulated = false;
    ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
    const modaldriver::EveryShown answer([&congratulated](QWidget* AWindow) {
        if (auto* d = qobject_cast<TDlgSelectEwbPrinter*>(AWindow))
            modaldriver::detail::RunInLoop<TDlgSelectEwbPrinter>(d, [](TDlgSelectEwbPrinter* AShown) {
                AShown->rbMasterChild->setChecked(true);
                AShown->btnOK->click();
            });
        else if (auto* s = qobject_cast<TDlgEwbSuccess*>(AWindow))
            modaldriver::detail::RunInLoop<TDlgEwbSuccess>(s, [&congratulated](TDlgEwbSuccess* AShown) {
                congratulated = true;
                AShown->btnOK->click();
            });
    });
    EXPECT_FALSE(frame.Sub_PrintEwb(nullptr, true, mmMasterMaster));
    EXPECT_FALSE(congratulated);
    EXPECT_EQ(ui.LastMessage(),
        QStringLiteral("速尔只返回了1个子单号，少于申请的2个子单，还有1件货物没有电子面单。\n\n"
                       "母单SU900和返回的子单已经打印。请联系速尔网点核对这票货物的件数。"));
    ASSERT_EQ(pdf.jobs.size(), 2);
    EXPECT_EQ(StoredLabels(),
        QStringList(
            {QStringLiteral("SU900 of SU900 1/3 printed"), QStringLiteral("SU901 of SU900 2/2 printed")}));
}

// "一票多件" with a child template ("…(子单)") of a courier that has no
// children: the master is printed and kept, and the shop is told in its
// words that the children were not printed and what to do.
TEST_F(DirectActionsTest, AChildTemplateWithoutChildrenIsToldInTheShopsWords)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const QString childName = templates.Find_ByTemplateID(templateOf.value(EwbCompany::Ky))->TemplateName
        + QStringLiteral("(子单)");
    ExecOrFail(db,
        QStringLiteral("update t_Bill_Template set TemplateName='%1' where TemplateID=%2")
            .arg(childName)
            .arg(templateOf.value(EwbCompany::Yunda)));
    db.CommitTrans();
    templates.LoadFromDB_All();
    TFrameEwb frame;
    frame.SetTemplateID(templateOf.value(EwbCompany::Ky));
    frame.SetContentRecord(Content(3));
    frame.cboPayment->setCurrentIndex(frame.cboPayment->findText(QStringLiteral("收方付\\到付")));
    frame.cboService->setCurrentIndex(0);
    ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
    modaldriver::WhenShown<TDlgSelectEwbPrinter>([](TDlgSelectEwbPrinter* d) {
        d->rbMasterChild->setChecked(true);
        d->btnOK->click();
    });
    EXPECT_FALSE(frame.Sub_PrintEwb(nullptr, true, mmMasterMaster));
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 1);
    EXPECT_EQ(KyCalls("open.api.openCommon.createChildYdCode"), 0);
    EXPECT_EQ(pdf.jobs.size(), 1);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("子单没有打印"));
    EXPECT_TRUE(ui.Messages.last().Text.startsWith(
        QStringLiteral("母单KY10001已经打印，但子单模板“%1”不支持子单，2张子单没有打印。").arg(childName)))
        << ui.Messages.last().Text.toStdString();
    EXPECT_FALSE(ui.Messages.last().Text.contains(QStringLiteral("CreateChildAction")));
}

// Three parcels printed from the frame as three labels: each takes a number
// of its own; the second label does not print and keeps its number, which
// the next print for the same receiver takes (after the pending window)
// without a new request, while another receiver gets a new number.
// Sure takes at most 20 characters of a phone: a landline and a mobile
// typed into one box, as shops write them, reach the courier as whole
// numbers (the mobile first), never a mobile cut in the middle; the label
// and the record keep what was typed.
TEST_F(DirectActionsTest, SureGetsWholePhoneNumbersNeverOneCutShort)
{
    TSys sys;
    sys.Setting()->Ewb->SureSiteNo = scope->Account.SureSiteNo;
    sys.Setting()->Ewb->SureCustomerNo = scope->Account.SureCustomerNo;
    sys.Setting()->Ewb->SurePickerName = scope->Account.SurePickerName;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TFrameEwb frame;
    frame.SetTemplateID(templateOf.value(EwbCompany::Sure));
    frame.SetContentRecord(Content(1));
    const QString typed = QStringLiteral("0755-88886666 13812345678");
    for (TFrameAddressRecord1* side : {frame.frmSender, frame.frmReceiver}) {
        side->EditPhoneMobileNo->clear();
        QTest::keyClicks(side->EditPhoneMobileNo, typed);
    }
    frame.cboPayment->setFocus();
    QTest::keyClick(frame.cboPayment, Qt::Key_Home);
    frame.cboService->setFocus();
    QTest::keyClick(frame.cboService, Qt::Key_Home);
    modaldriver::WhenShown<TDlgSelectEwbPrinter>([](TDlgSelectEwbPrinter* d) {
        modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
        d->btnOK->click();
    });
    ASSERT_TRUE(frame.Sub_PrintEwb(nullptr, false, mmMasterMaster)) << ui.LastMessage().toStdString();
    QJsonObject params;
    for (const FakeHttpRequest& rq : server.requests())
        if (rq.path == QLatin1String(TSureHttpClient_NewMaster::Path))
            params = QJsonDocument::fromJson(rq.body).object().value(QStringLiteral("params")).toObject();
    for (const char* side : {"receiverPhone", "senderPhone"})
        EXPECT_EQ(params.value(QLatin1String(side)).toString(), QStringLiteral("13812345678")) << side;
    TExpressTrackList records;
    records.LoadRecords_Ewb_Recent(1);
    ASSERT_EQ(records.Count(), 1);
    EXPECT_EQ(records.Items(0)->ReceiverAddressRecord().PhoneMobileNo(), typed);
    // What Sure cannot take was named first, for each side, and the shop said go on.
    QStringList asked;
    for (const auto& m : ui.Messages)
        if (m.Text.startsWith(QStringLiteral("速尔的电话一栏最多20个字符")))
            asked << m.Text;
    EXPECT_EQ(asked,
        (QStringList {QStringLiteral("速尔的电话一栏最多20个字符：发件人电话“0755-88886666 13812345678”"
                                     "只能发送“13812345678”，其余的号码不会交给快递公司。\n\n仍然下单吗？"),
            QStringLiteral("速尔的电话一栏最多20个字符：收件人电话“0755-88886666 13812345678”"
                           "只能发送“13812345678”，其余的号码不会交给快递公司。\n\n仍然下单吗？")}));

    // Three numbers, and the shop says no: nothing is asked of Sure, nothing recorded.
    const qsizetype requests = server.requests().size();
    records.LoadRecords_Ewb_Recent(5);
    const int recorded = records.Count();
    frame.frmReceiver->EditPhoneMobileNo->clear();
    QTest::keyClicks(
        frame.frmReceiver->EditPhoneMobileNo, QStringLiteral("13812345678 13987654321 0755-88886666"));
    ui.Messages.clear();
    ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // the sender, as before
    ui.MessageAnswers.enqueue(MsgFlags::ResultNo);
    EXPECT_FALSE(frame.Sub_PrintEwb(nullptr, false, mmMasterMaster));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[1].Text.contains(
        QStringLiteral("收件人电话“13812345678 13987654321 0755-88886666”只能发送“13812345678”")))
        << ui.Messages[1].Text.toStdString();
    EXPECT_EQ(server.requests().size(), requests);
    records.LoadRecords_Ewb_Recent(5);
    EXPECT_EQ(records.Count(), recorded);
}

TEST_F(DirectActionsTest, ThreeParcelsFromTheFrameEachTakeANumberAndAFailedLabelKeepsItsOwn)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    auto next = std::make_shared<std::atomic<int>>(20001);
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath), [next](const FakeHttpRequest&) {
        return FakeHttpResponse::json(200,
            QStringLiteral(R"({"code":10000,"success":true,"data":[{"waybillNumber":"KY%1",)"
                           R"("network":"深圳宝安","threeCode":"SZX"}]})")
                .arg(next->fetch_add(1))
                .toUtf8());
    });
    const auto print = [this](const TEwbContentRecord& AContent) {
        TFrameEwb frame;
        frame.SetTemplateID(templateOf.value(EwbCompany::Ky));
        frame.SetContentRecord(AContent);
        frame.cboPayment->setCurrentIndex(frame.cboPayment->findText(QStringLiteral("收方付\\到付")));
        frame.cboService->setCurrentIndex(0);
        modaldriver::WhenShown<TDlgSelectEwbPrinter>([](TDlgSelectEwbPrinter* d) {
            modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
            d->btnOK->click();
        });
        return frame.Sub_PrintEwb(nullptr, true, mmMasterMaster);
    };

    pdf.RefuseAttempts = {2};
    ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
    EXPECT_FALSE(print(Content(3)));
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 3);
    EXPECT_EQ(StoredLabels(),
        QStringList({QStringLiteral("KY20001 of KY20001 1/3 printed"),
            QStringLiteral("KY20002 of KY20002 2/3 waiting"),
            QStringLiteral("KY20003 of KY20003 3/3 printed")}));

    QString pending;
    modaldriver::WhenShown<TDlgPendingEwb>([&pending](TDlgPendingEwb* d) {
        pending = d->lblText->text();
        d->btnOK->click();
    });
    EXPECT_TRUE(print(Content(1))) << ui.LastMessage().toStdString();
    EXPECT_TRUE(pending.startsWith(QStringLiteral("有1个已获取但未打印的电子面单号")))
        << pending.toStdString();
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 3);

    TEwbContentRecord other = Content(1);
    other.ReceiverAddress.SetName(QStringLiteral("王五"));
    EXPECT_TRUE(print(other)) << ui.LastMessage().toStdString();
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 4);
    EXPECT_EQ(StoredLabels(),
        QStringList({QStringLiteral("KY20001 of KY20001 1/3 printed"),
            QStringLiteral("KY20002 of KY20002 2/3 printed"),
            QStringLiteral("KY20003 of KY20003 3/3 printed"),
            QStringLiteral("KY20004 of KY20004 1/1 printed")}));
}

// Sure issues the children with the master. A master whose label fails
// leaves all three numbers recorded; the next print (a new frame, nothing in
// memory) names them, prints 1/3, 2/3 and 3/3 from the records and asks Sure
// nothing more.
TEST_F(DirectActionsTest, SureChildrenOfAMasterThatFailedArePrintedFromTheRecords)
{
    AnswerSureWithTwoChildren(server);
    TSys sys;
    sys.Setting()->Ewb->SureSiteNo = scope->Account.SureSiteNo;
    sys.Setting()->Ewb->SureCustomerNo = scope->Account.SureCustomerNo;
    sys.Setting()->Ewb->SurePickerName = scope->Account.SurePickerName;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const auto masterChildPrint = [this](const std::function<void()>& AAfterPrinterDialog) {
        auto frame = std::make_unique<TFrameEwb>();
        frame->SetTemplateID(templateOf.value(EwbCompany::Sure));
        TEwbContentRecord content = Content(3);
        content.Freight = QStringLiteral("12"); // "到付" asks for a freight
        frame->SetContentRecord(content);
        frame->cboService->setCurrentIndex(0);
        frame->cboPayment->setCurrentIndex(0);
        ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
        modaldriver::WhenShown<TDlgSelectEwbPrinter>([AAfterPrinterDialog](TDlgSelectEwbPrinter* d) {
            d->rbMasterChild->setChecked(true);
            AAfterPrinterDialog();
            d->btnOK->click();
        });
        return frame;
    };
    const auto surePosts = [this] {
        int n = 0;
        for (const FakeHttpRequest& rq : server.requests())
            n += rq.path == QLatin1String(TSureHttpClient_NewMaster::Path);
        return n;
    };

    pdf.RefuseFromJob = 1;
    auto first = masterChildPrint([] {});
    EXPECT_FALSE(first->Sub_PrintEwb(nullptr, true, mmMasterMaster));
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("SU900"))) << ui.LastMessage().toStdString();
    EXPECT_EQ(surePosts(), 1);
    TExpressTrackList waiting;
    ASSERT_TRUE(waiting.LoadRecords_Ewb_Obtained(templateOf.value(EwbCompany::Sure)));
    QStringList numbers;
    for (int i = 0; i < waiting.Count(); ++i)
        numbers << waiting.Items(i)->RealEwbNo() + QLatin1Char('/') + waiting.Items(i)->EwbNo;
    EXPECT_EQ(numbers,
        QStringList(
            {QStringLiteral("SU900/SU900"), QStringLiteral("SU901/SU900"), QStringLiteral("SU902/SU900")}));
    first.reset();

    pdf.RefuseFromJob = 0;
    QString pending;
    modaldriver::WhenShown<TDlgPendingEwb>([&pending](TDlgPendingEwb* d) {
        pending = d->lblText->text();
        d->btnOK->click();
    });
    auto next = masterChildPrint(
        [] { modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); }); });
    EXPECT_TRUE(next->Sub_PrintEwb(nullptr, true, mmMasterMaster)) << ui.LastMessage().toStdString();
    EXPECT_TRUE(pending.startsWith(QStringLiteral("有3个已获取但未打印的电子面单号")))
        << pending.toStdString();
    EXPECT_EQ(surePosts(), 1);
    ASSERT_EQ(pdf.jobs.size(), 3);
    EXPECT_TRUE(JobText(3).contains(QStringLiteral("上海中心"))) << JobText(3).toStdString();

    EXPECT_EQ(StoredLabels(),
        QStringList({QStringLiteral("SU900 of SU900 1/3 printed"),
            QStringLiteral("SU901 of SU900 2/3 printed"), QStringLiteral("SU902 of SU900 3/3 printed")}));
}

// The same numbers printed from the records (the pending list): a child
// alone is drawn as a child with its own package number; its master then
// brings the child still waiting, never one printed already.
TEST_F(DirectActionsTest, SureNumbersWaitingInTheRecordsPrintAsMasterAndChildren)
{
    AnswerSureWithTwoChildren(server);
    pdf.RefuseFromJob = 1;
    auto master = Master(EwbCompany::Sure, 3, mmMasteChild);
    EXPECT_FALSE(master->Virtual_Execute_Print());
    pdf.RefuseFromJob = 0;
    const int requests = server.requestCount();
    const int sure = templateOf.value(EwbCompany::Sure);
    TPrintOldEwbAction::PauseMs() = 0;

    auto child = Track(TEwbUtils::TrackID_ByEwbNo(sure, QStringLiteral("SU902")));
    ASSERT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, child.get()))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(pdf.jobs.size(), 1);
    // The children were recorded with the answer, before any label: no field values yet.
    EXPECT_EQ(StoredLabels(),
        QStringList({QStringLiteral("SU900 of SU900 1/3 waiting"), QStringLiteral("SU901 of SU900  waiting"),
            QStringLiteral("SU902 of SU900 3/3 printed")}));

    auto old = Track(master->FOutput.TrackID);
    ASSERT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, old.get()))
        << ui.LastMessage().toStdString();
    TPrintOldEwbAction::PauseMs() = 1;
    EXPECT_EQ(pdf.jobs.size(), 3);
    EXPECT_EQ(StoredLabels(),
        QStringList({QStringLiteral("SU900 of SU900 1/3 printed"),
            QStringLiteral("SU901 of SU900 2/3 printed"), QStringLiteral("SU902 of SU900 3/3 printed")}));
    EXPECT_EQ(server.requestCount(), requests);
}

// A number the courier issued is recorded even when no label can be printed
// for it: a Yunda answer whose label data cannot be read, Ky children fewer
// than asked. Each waits as obtained, named to the user, and prints later
// from the records with its own number (the Yunda one after asking again
// with its order number for its label data).
TEST_F(DirectActionsTest, EveryNumberACourierIssuesIsRecordedEvenWithoutALabel)
{
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        FakeHttpResponse::text(200,
            QStringLiteral("<responses><response><mail_no>3100099999999</mail_no><status>1</status>"
                           "<pdf_info>Zm9vYmFy</pdf_info></response></responses>"),
            "text/xml"));
    auto yunda = Master(EwbCompany::Yunda);
    EXPECT_FALSE(yunda->Virtual_Execute_Print());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("申请电子面单失败"));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("加密格式")));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("已经取得电子面单号3100099999999，单号已保存")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(pdf.jobs.isEmpty());

    auto ky = Master(EwbCompany::Ky);
    ASSERT_TRUE(ky->Virtual_Execute_Print());
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath),
        FakeHttpResponse::json(200, R"({"code":10000,"success":true,"data":[{"childYdNo":"KY1-2"}]})"));
    QString numbers;
    EXPECT_FALSE(TEwbAppendChildren::Run(nullptr, nullptr, ky->FOutput.TrackID, 2, numbers));
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("申请2个子单，返回1个子单")));
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("KY1-2"))) << ui.LastMessage().toStdString();
    EXPECT_EQ(pdf.jobs.size(), 1);

    struct Issued {
        QString Number;
        QString Master;
        int Requests;
    };
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        FakeHttpResponse::text(200,
            QStringLiteral("<responses><response><mail_no>3100099999999</mail_no><status>1</status>"
                           "<pdf_info><![CDATA[{\"mailno\":\"3100099999999\",\"position\":\"温州\"}]]>"
                           "</pdf_info></response></responses>"),
            "text/xml"));
    for (const Issued& n : {Issued {QStringLiteral("3100099999999"), QStringLiteral("3100099999999"), 1},
             Issued {QStringLiteral("KY1-2"), QStringLiteral("KY10001"), 0}}) {
        SCOPED_TRACE(n.Number.toStdString());
        const int company = n.Number.startsWith(QLatin1String("KY")) ? EwbCompany::Ky : EwbCompany::Yunda;
        auto t = Track(TEwbUtils::TrackID_ByEwbNo(templateOf.value(company), n.Number));
        EXPECT_EQ(t->RealEwbNo(), n.Number);
        EXPECT_EQ(t->EwbNo, n.Master);
        EXPECT_EQ(t->CopiesCount, EwbState::Obtained);
        EXPECT_TRUE(TExpressTrackRecords::PrintedText(*t).startsWith(QStringLiteral("【已取号，未打印】")));

        TPrintOldEwbAction::PauseMs() = 0;
        const qsizetype jobs = pdf.jobs.size();
        const int requests = server.requestCount();
        if (n.Requests > 0)
            ui.MessageAnswers.enqueue(7); // "不能打印": ask again with the same order number
        EXPECT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, t.get()))
            << ui.LastMessage().toStdString();
        TPrintOldEwbAction::PauseMs() = 1;
        EXPECT_EQ(pdf.jobs.size(), jobs + 1);
        EXPECT_EQ(server.requestCount(), requests + n.Requests);
        EXPECT_EQ(Track(t->TrackID)->CopiesCount, EwbState::Printed);
    }
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// A new database's starter label of every direct courier: with its account
// and the fake courier, the label goes to the PDF printer (no printer
// installed) and its barcode reads back as the courier's number. Parties
// with three phone numbers and an address of two lines each print without
// a question, every number whole and no word over another; so does Yunda's
// ordinary answer (the destination's name with its code, the sorting centre).
TEST_F(DirectActionsTest, EveryCourierPrintsOnItsStarterLabelThroughThePdfPrinter)
{
    TDatabaseUpdate::CopyStarterData_Ewb();
    ASSERT_TRUE(templates.LoadFromDB_All());
    printers.Names.clear();
    TBillPrinter::SetPrintTarget(nullptr);
    const QString folder = dir.filePath(QStringLiteral("PDF 输出"));
    options.Express.PdfPrinterFolder = folder;
    const QMap<int, QString> numbers {{EwbCompany::Yunda, QStringLiteral("3100012345678")},
        {EwbCompany::Anneng, QStringLiteral("AN300001")}, {EwbCompany::Ky, QStringLiteral("KY10001")},
        {EwbCompany::Sure, QStringLiteral("SU900")}, {EwbCompany::Unitop, QStringLiteral("UT7001")}};
    const QString senderPhones = QStringLiteral("13900001111 13700003333 0571-88886666");
    const QString receiverPhones = QStringLiteral("13812345678 13900002222 021-66668888");
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        FakeHttpResponse::text(200,
            QStringLiteral("<responses><response><mail_no>3100012345678</mail_no><status>1</status>"
                           "<pdf_info><![CDATA[{\"mailno\":\"3100012345678\",\"position\":\"浙江杭州\","
                           "\"position_no\":\"571-A01\",\"package_wdjc\":\"杭州转运中心\","
                           "\"bigpen_code\":\"浙A-01\"}]]></pdf_info></response></responses>"),
            "text/xml"));
    const QStringList yundaAnswer {QStringLiteral("浙江杭州571-A01"), QStringLiteral("杭州转运中心")};
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it) {
        SCOPED_TRACE(it.key());
        int starter = 0;
        for (TBillTemplate* t : templates.PickTemplateListOfBill(1002))
            if (t->CompanyID == it.key() && t->TemplateID > 990100 && t->TemplateID < 990200)
                starter = t->TemplateID;
        ASSERT_GT(starter, 0);
        templateOf[it.key()] = starter;
        options.EwbPrinters.AddPrinterName(starter, TxPrinter::PdfPrinterName());
        const QStringList before = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        auto action = Master(it.key());
        ASSERT_TRUE(action);
        action->FInputContentRecord.SenderAddress.SetPhoneMobileNo(senderPhones);
        action->FInputContentRecord.SenderAddress.SetDetailedAddress(
            QStringLiteral("浙江省杭州市西湖区文一西路969号金色家园2幢1单元1101室"));
        action->FInputContentRecord.ReceiverAddress.SetPhoneMobileNo(receiverPhones);
        action->FInputContentRecord.ReceiverAddress.SetDetailedAddress(
            QStringLiteral("上海市浦东新区世纪大道100号东方明珠花园12幢3单元1502室"));
        // The shop's payment as chosen in its list: the courier's code goes to the courier only.
        action->FInputContentRecord.PaymentText = QStringLiteral("寄方付\\月结");
        action->FInputContentRecord.PaymentValue = QStringLiteral("10");
        action->FInputContentRecord.MonthlyAccountNo = QStringLiteral("0210000001");
        ASSERT_TRUE(action->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
        QStringList added = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        for (const QString& f : before)
            added.removeOne(f);
        ASSERT_EQ(added.size(), 1);
        const QString pdfPath = QDir(folder).filePath(added[0]);
        EXPECT_EQ(PdfPageSize(pdfPath).left(3), QStringLiteral("283")) << PdfPageSize(pdfPath).toStdString();
        const QString text = PdfText(pdfPath).remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QString& shown :
            QStringList {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("衣服")}
                + senderPhones.split(u' ') + receiverPhones.split(u' ')
                + (it.key() == EwbCompany::Yunda ? yundaAnswer : QStringList()))
            EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " in " << text.toStdString();
        const auto pages = longestshop::PageWords(
            Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")}));
        ASSERT_EQ(pages.size(), 1);
        const QStringList over = longestshop::DrawnOver(pages[0]);
        EXPECT_TRUE(over.isEmpty()) << over.join(u'\n').toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("付款方式：10"))) << text.toStdString();
        if (it.key() == EwbCompany::Ky) {
            EXPECT_EQ(text.count(QStringLiteral("寄方付\\月结")), 2) << text.toStdString();
        }
        const QString png = dir.filePath(QStringLiteral("label%1").arg(it.key()));
        Run(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                QStringLiteral("-singlefile"), pdfPath, png});
        const QStringList read = Run(QStringLiteral("zbarimg"),
            {QStringLiteral("--quiet"), QStringLiteral("--raw"), png + QStringLiteral(".png")})
                                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_TRUE(read.contains(it.value())) << read.join(u'|').toStdString();
    }
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
}

// The Ky and Unitop starter labels an older program stored, once the
// upgrade has mended them, read as a shop expects: a Ky child names its
// master once ("母单号KY10001", not under a "主单号：" caption), the master
// carries no caption that its number would contradict, and the Unitop
// freight has its caption.
TEST_F(DirectActionsTest, StarterLabelsOfKyAndUnitopReadTheirCaptionsOnceAfterTheUpgrade)
{
    TDatabaseUpdate::CopyStarterData_Ewb();
    // As step 793 of an older program stored them.
    const QString kyItem = QStringLiteral("[Name=主单号][LeftMM=50][TopMM=94][WidthMM=44][HeightMM=6]"
                                          "[FontName=宋体][FontSize=10][HorAlign=1]");
    ExecOrFail(db,
        QStringLiteral("update t_Bill_Template set BlocksConfig = replace(BlocksConfig, '%1', "
                       "'%1[Prefix=主单号：]') where TemplateID = 990103")
            .arg(kyItem));
    ExecOrFail(db,
        QStringLiteral("update t_Bill_Template set BlocksConfig = replace(BlocksConfig, "
                       "'[Prefix=运费：]', '') where TemplateID = 990105"));
    db.CommitTrans();
    ASSERT_EQ(TDatabaseUpdate::MendStarterLabels(), 2);
    db.CommitTrans();
    ASSERT_TRUE(templates.LoadFromDB_All());
    for (const auto& [company, starter] :
        {std::pair {EwbCompany::Ky, 990103}, std::pair {EwbCompany::Unitop, 990105}}) {
        templateOf[company] = starter;
        options.EwbPrinters.AddPrinterName(starter, kPrinter);
    }

    auto master = Master(EwbCompany::Ky, 2, mmMasteChild);
    ASSERT_TRUE(master->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    auto child = TEwbChildActionFactory::CreateChildAction(990103);
    ASSERT_TRUE(child);
    child->FInput.FMasterRecord = master->FOutput;
    ASSERT_TRUE(child->FInput.FMasterTrack->LoadFromDB(master->FOutput.TrackID));
    child->FInput.ChildMode = TChildMode::cmMasterChild;
    child->FInput.ChildEwbCount = 1;
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath),
        FakeHttpResponse::json(
            200, R"({"code":10000,"success":true,"data":[{"childYdNo":"KY1-2","network":"宝安"}]})"));
    ASSERT_TRUE(child->Virtual_Execute()) << ui.Messages.value(0).Text.toStdString();
    ASSERT_EQ(pdf.jobs.size(), 2);
    const QString masterLabel = JobText(1);
    EXPECT_TRUE(masterLabel.contains(QStringLiteral("航班：SZXKY10001"))) << masterLabel.toStdString();
    EXPECT_FALSE(masterLabel.contains(QStringLiteral("主单号"))) << masterLabel.toStdString();
    const QString childLabel = JobText(2);
    EXPECT_TRUE(childLabel.contains(QStringLiteral("母单号KY10001"))) << childLabel.toStdString();
    EXPECT_EQ(childLabel.count(QStringLiteral("母单号")), 1) << childLabel.toStdString();
    EXPECT_FALSE(childLabel.contains(QStringLiteral("主单号"))) << childLabel.toStdString();

    auto unitop = Master(EwbCompany::Unitop);
    unitop->FInputContentRecord.Freight = QStringLiteral("12");
    ASSERT_TRUE(unitop->Virtual_Execute_Print()) << ui.Messages.value(0).Text.toStdString();
    ASSERT_EQ(pdf.jobs.size(), 3);
    EXPECT_TRUE(JobText(3).contains(QStringLiteral("运费：12.00"))) << JobText(3).toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.Messages.value(0).Text.toStdString();
}

// A courier whose platform is not set up in "ManualConfig.ini" is named with
// the keys to fill, before anything is asked of it; the failed print leaves
// no record.
TEST_F(DirectActionsTest, ACourierWithoutItsPlatformSaysWhereToSetIt)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const struct {
        int company;
        QString* setting;
        const char* name;
        const char* key;
    } cases[] = {
        {EwbCompany::Yunda, &scope->Settings.YundaRoot, "韵达", "YundaRoot"},
        {EwbCompany::Anneng, &scope->Settings.AnnengAppSecret, "安能", "AnnengAppSecret"},
        {EwbCompany::Ky, &scope->Settings.KyRoot, "跨越", "KyRoot"},
        {EwbCompany::Sure, &scope->Settings.SureGatewayRoot, "速尔", "SureGatewayRoot"},
        {EwbCompany::Unitop, &scope->Settings.UnitopRoot, "全一", "UnitopRoot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = std::exchange(*c.setting, QString());
        scope->Apply();
        EXPECT_FALSE(Master(c.company)->Virtual_Execute_Print());
        const QString text = ui.LastMessage();
        EXPECT_TRUE(
            text.startsWith(QString::fromUtf8(c.name) + QStringLiteral("开放平台的接口地址或密钥还没有设置")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(
            QStringLiteral("“ManualConfig.ini”文件中，[DirectCouriers] 一节填写：") + QLatin1String(c.key)))
            << text.toStdString();
        *c.setting = kept;
        scope->Apply();
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(StoredLabels().isEmpty());
}

// The form's "打印电子面单" for a courier whose platform is not set up: the
// user is told so before any printer is asked for.
TEST_F(DirectActionsTest, PrintButtonNamesAMissingPlatformBeforeAskingForAPrinter)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const QString kept = std::exchange(scope->Settings.KyRoot, QString());
    scope->Apply();

    TFormEwb form;
    TFrameEwb* frame = form.frmEwb;
    frame->SetTemplateID(templateOf.value(EwbCompany::Ky));
    frame->SetContentRecord(Content(1));
    frame->cboPayment->setCurrentIndex(frame->cboPayment->findText(QStringLiteral("收方付\\到付")));
    frame->cboService->setCurrentIndex(0);
    int printerAsked = 0;
    modaldriver::EveryShown printerDialogs([&printerAsked](QWidget* w) {
        if (auto* d = qobject_cast<TDlgSelectEwbPrinter*>(w)) {
            ++printerAsked;
            QTimer::singleShot(0, d, &QDialog::reject);
        }
    });
    form.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
    EXPECT_EQ(printerAsked, 0);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("电子面单没有打印"));
    EXPECT_TRUE(ui.LastMessage().startsWith(QStringLiteral("跨越开放平台的接口地址或密钥还没有设置")))
        << ui.LastMessage().toStdString();
    EXPECT_TRUE(server.requests().isEmpty());

    scope->Settings.KyRoot = kept;
    scope->Apply();
}

// The waybill frame's print menu: the sender and the receiver enter the
// address book before the number is asked for, so a print that failed keeps
// them too; the template counts only the page that went out.
TEST_F(DirectActionsTest, APrintThatFailedStillEntersItsPartiesInTheAddressBook)
{
    TSys sys;
    sys.Setting()->Ewb->YundaCustomerNo = scope->Account.YundaCustomerNo;
    sys.Setting()->Ewb->YundaCustomerPassword = scope->Account.YundaCustomerPassword;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    const int yunda = templateOf.value(EwbCompany::Yunda);
    // The book's receivers and senders, and the template's count as stored.
    const auto kept = [this, yunda] {
        db.CommitTrans();
        return QStringLiteral("receiver %1 sender %2 count %3")
            .arg(db.DoSelect_ScalarInt(
                QStringLiteral("select count(*) from t_Express_Address where Name='张三' and IsSender=0")))
            .arg(db.DoSelect_ScalarInt(
                QStringLiteral("select count(*) from t_Express_Address where Name='李四' and IsSender=1")))
            .arg(db.DoSelect_ScalarInt(
                QStringLiteral("select TotalPrintedCount from t_Bill_Template where TemplateID=%1")
                    .arg(yunda)))
            .toStdString();
    };
    const auto printThroughMenu = [yunda] {
        TFrameEwb frame;
        frame.SetTemplateID(yunda);
        frame.SetContentRecord(Content(1));
        modaldriver::WhenShown<TDlgSelectEwbPrinter>([](TDlgSelectEwbPrinter* d) { d->btnOK->click(); });
        frame.popPrint1->trigger();
    };

    // Refused by the courier: no label, but the parties are in the book; the
    // template counts no page.
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        FakeHttpResponse::text(200,
            QStringLiteral(
                "<responses><response><status>0</status><msg>余额不足</msg></response></responses>"),
            "text/xml"));
    printThroughMenu();
    EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("余额不足"))) << ui.LastMessage().toStdString();
    EXPECT_TRUE(pdf.jobs.isEmpty());
    EXPECT_EQ(kept(), "receiver 1 sender 1 count 0");

    // The next print goes out: the same entries, the page counted.
    AnswerAsCouriers(server);
    modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
    printThroughMenu();
    EXPECT_EQ(StoredLabels().size(), 1);
    EXPECT_EQ(kept(), "receiver 1 sender 1 count 1");
}

// "2" and Enter typed where the printer dialog opens are the number of
// labels: two labels, and the template's stored offsets stay.
TEST_F(DirectActionsTest, WhatIsTypedAtThePrinterDialogsOpeningIsTheNumberOfLabels)
{
    TSys sys;
    sys.Setting()->Ewb->YundaCustomerNo = scope->Account.YundaCustomerNo;
    sys.Setting()->Ewb->YundaCustomerPassword = scope->Account.YundaCustomerPassword;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const int templateID = templateOf.value(EwbCompany::Yunda);
    TFrameEwb frame;
    frame.SetTemplateID(templateID);
    frame.SetContentRecord(Content(1));
    ui.MessageAnswers.enqueue(6); // "真的要一次性打印 2 张电子面单吗？"
    bool closed = false;
    modaldriver::WhenShown<TDlgSelectEwbPrinter>([&closed](TDlgSelectEwbPrinter* d) {
        d->activateWindow();
        modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
        typedkeys::AtCaret(QStringLiteral("2\r"));
        closed = !d->isVisible();
        if (!closed)
            d->reject();
    });
    frame.popPrint1->trigger();
    EXPECT_TRUE(closed) << ui.LastMessage().toStdString();
    EXPECT_EQ(StoredLabels().size(), 2) << ui.LastMessage().toStdString();
    double hor = -1, ver = -1;
    ASSERT_TRUE(TEwbTemplateValues::GetTemplateOffset_ByTempalteID(templateID, hor, ver));
    EXPECT_EQ(hor, 0);
    EXPECT_EQ(ver, 0);
}

// The same at the printer dialogs of the records: "2⏎" typed at the
// opening of 补打子单's is two children; at 重打旧单's, which asks no number,
// it becomes no offset (the printer list takes the keys) and the old label
// prints once.
TEST_F(DirectActionsTest, WhatIsTypedAtTheRecordsPrinterDialogsIsNeverAnOffset)
{
    TPrintOldEwbAction::PauseMs() = 0;
    auto master = Master(EwbCompany::Ky);
    ASSERT_TRUE(master->Virtual_Execute_Print());
    const int templateID = templateOf.value(EwbCompany::Ky);
    const qsizetype before = pdf.jobs.size();
    const auto typeAtOpening = [](TDlgSelectEwbPrinterForRecord* d) {
        d->activateWindow();
        typedkeys::AtCaret(QStringLiteral("2\r"));
        if (d->isVisible())
            d->reject();
    };
    ui.MessageAnswers.enqueue(6); // "真的要一次性打印 2 张电子面单吗？"
    // Only the children's print asks for their numbers.
    modaldriver::WhenShown<TDlgSelectEwbPrinterForRecord>([typeAtOpening](TDlgSelectEwbPrinterForRecord* d) {
        modaldriver::WhenShown<TDlgCopyChildEwbNo>([](TDlgCopyChildEwbNo* c) { c->btnOK->click(); });
        typeAtOpening(d);
    });
    modaldriver::WhenShown<TDlgPrintChildEwb>([](TDlgPrintChildEwb* d) {
        if (d->frmTrack->lvMain->topLevelItemCount() == 0)
            d->btnRecent10->click();
        d->btnOK->click();
    });
    EXPECT_TRUE(TDlgPrintChildEwb_UI::Show(nullptr));
    EXPECT_EQ(pdf.jobs.size(), before + 2) << ui.LastMessage().toStdString();

    // The old label's printer dialog, as the program installs it.
    TPrintOldEwbAction::PrinterDialog() = &TEwbRecordPrinterDialogs::Show_ForOldEwb;
    modaldriver::WhenShown<TDlgSelectEwbPrinterForRecord>(typeAtOpening);
    modaldriver::WhenShown<TDlgPrintOldEwb>([](TDlgPrintOldEwb* d) {
        if (d->frmTrack->lvMain->topLevelItemCount() == 0)
            d->btnRecent10->click();
        d->btnOK->click();
    });
    TDlgPrintOldEwb_UI::Show(nullptr);
    EXPECT_EQ(pdf.jobs.size(), before + 3) << ui.LastMessage().toStdString();
    double hor = -1, ver = -1;
    ASSERT_TRUE(TEwbTemplateValues::GetTemplateOffset_ByTempalteID(templateID, hor, ver));
    EXPECT_EQ(hor, 0);
    EXPECT_EQ(ver, 0);
}

// A text longer than the print record keeps it is refused before any
// courier is asked: a number is paid for, and its record would keep the
// address cut. Typed into the frame, for every direct courier; the action
// itself refuses too, for a path that skips the frame's checks.
TEST_F(DirectActionsTest, ATextTooLongForItsRecordAsksNoCourier)
{
    TSys sys;
    sys.Setting()->Ewb->YundaCustomerNo = scope->Account.YundaCustomerNo;
    sys.Setting()->Ewb->YundaCustomerPassword = scope->Account.YundaCustomerPassword;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const QString longAddress = QStringLiteral("上海市浦东新区世纪大道") + QString(112, QChar(u'路'));
    ASSERT_EQ(longAddress.size(), 123);
    const QString longRemark = QString(201, QChar(u'备'));
    // Were a number asked for, its windows would be passed through.
    modaldriver::EveryShown passed([](QWidget* w) {
        if (auto* d = qobject_cast<TDlgSelectEwbPrinter*>(w))
            QTimer::singleShot(0, d->btnOK, &QPushButton::click);
        else if (auto* s = qobject_cast<TDlgEwbSuccess*>(w))
            QTimer::singleShot(0, s->btnOK, &QPushButton::click);
    });
    const struct {
        const char* Field;
        QString Typed;
        QString Said;
    } cases[] = {
        {"address", longAddress,
            QStringLiteral("收件人详细地址太长：最多可保存100个字符，现有123个字符，请删减。")},
        {"remark", longRemark, QStringLiteral("备注太长：最多可保存200个字符，现有201个字符，请删减。")},
    };
    for (const int company :
        {EwbCompany::Yunda, EwbCompany::Anneng, EwbCompany::Ky, EwbCompany::Sure, EwbCompany::Unitop})
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(company).arg(QLatin1String(c.Field)).toStdString());
            ui.Hints.clear();
            ui.Messages.clear();
            TFrameEwb frame;
            frame.SetTemplateID(templateOf.value(company));
            frame.SetContentRecord(Content(1));
            QWidget* field = QByteArray(c.Field) == "address"
                ? static_cast<QWidget*>(frame.frmReceiver->EditDetailedAddress)
                : frame.FieldControl(QStringLiteral("Remark"));
            ASSERT_NE(field, nullptr);
            if (!field->isVisibleTo(&frame))
                continue; // this courier's frame has no such field
            typedkeys::Retype(field, c.Typed);
            frame.popPrint1->trigger();
            const QStringList said = ui.Hints + QStringList {ui.LastMessage()};
            EXPECT_TRUE(said.contains(c.Said)) << said.join(u'|').toStdString();
            // A number bought would be waiting for this receiver: stop here.
            ASSERT_TRUE(server.requests().isEmpty());
            EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Ewb_Asked")), 0);
            EXPECT_EQ(TrackCount(), 0);
        }

    // The courier's own action checks again, whatever called it.
    for (const int company :
        {EwbCompany::Yunda, EwbCompany::Anneng, EwbCompany::Ky, EwbCompany::Sure, EwbCompany::Unitop})
        for (const auto& c : cases) {
            SCOPED_TRACE(
                QStringLiteral("action %1 %2").arg(company).arg(QLatin1String(c.Field)).toStdString());
            auto action = Master(company);
            ASSERT_TRUE(action);
            if (QByteArray(c.Field) == "address")
                action->FInputContentRecord.ReceiverAddress.SetDetailedAddress(c.Typed);
            else
                action->FInputContentRecord.Remark = c.Typed;
            EXPECT_FALSE(action->Virtual_Execute_Print());
            EXPECT_TRUE(ui.LastMessage().contains(c.Said)) << ui.LastMessage().toStdString();
            ASSERT_TRUE(server.requests().isEmpty());
            EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Ewb_Asked")), 0);
        }
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

const QString kChildNumber = QStringLiteral("3100055500001");

// The Yunda answer the killed child gets: its own number and routing.
FakeHttpResponse ChildYundaAnswer()
{
    return FakeHttpResponse::text(200,
        QStringLiteral("<responses><response><mail_no>%1</mail_no><status>1</status>"
                       "<pdf_info><![CDATA[{\"mailno\":\"%1\",\"position\":\"宁波\",\"position_no\":\"574\","
                       "\"bigpen_code\":\"浙B-02\",\"package_wdjc\":\"宁波分拨\"}]]></pdf_info></response>"
                       "</responses>")
            .arg(kChildNumber),
        "text/xml");
}

// Started by the kill test: the fixture's database and a Yunda print that
// stops at the cut point asked for, says so and waits to be killed. Skipped
// in an ordinary run.
class DirectActionsKillChild : public DirectActionsTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("PP_EWB_KILL_CUT").isEmpty()
            && qEnvironmentVariable("PP_EWB_KILL_KY").isEmpty()
            && qEnvironmentVariable("PP_EWB_STEPS").isEmpty())
            GTEST_SKIP() << "started by the kill tests of DirectActionsTest";
        DirectActionsTest::SetUp();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            DirectActionsTest::TearDown();
    }
};

TEST_F(DirectActionsKillChild, PrintsUntilKilled)
{
    const QString cut = qEnvironmentVariable("PP_EWB_KILL_CUT");
    std::printf("DB %s\nLOG %s\n", qPrintable(tempDb.path()), qPrintable(ewbtest::LogLines::Folder()));
    std::fflush(stdout);
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath), [](const FakeHttpRequest&) {
        std::printf("ISSUED %s\n", qPrintable(kChildNumber));
        std::fflush(stdout);
        return ChildYundaAnswer();
    });
    TEwbAsked::CutPointHook() = [cut](const QString& APoint) {
        if (APoint != cut)
            return;
        std::printf("CUT %s\n", qPrintable(APoint));
        std::fflush(stdout);
        while (std::getchar() != EOF) { }
        std::_Exit(1);
    };
    auto action = Master(EwbCompany::Yunda);
    action->Virtual_Execute_Print();
    std::puts("DONE");
    std::fflush(stdout);
}

// Each courier's number request and the number it answers with (AnswerAsCouriers).
struct TIssuedBy {
    int Company;
    QString Path;
    QString Number;
};
const TIssuedBy kIssuedBy[] {
    {EwbCompany::Yunda, QLatin1String(TYundaHttpClient::NewMasterPath), QStringLiteral("3100012345678")},
    {EwbCompany::Anneng, QLatin1String(TAnnengHttpClient::NewPath), QStringLiteral("AN300001")},
    {EwbCompany::Ky, QLatin1String(TKyHttpClient::RouterPath), QStringLiteral("KY10001")},
    {EwbCompany::Sure, QLatin1String(TSureHttpClient_NewMaster::Path), QStringLiteral("SU900")},
    {EwbCompany::Unitop, QStringLiteral("//ApexOrder/Orders.aspx"), QStringLiteral("UT7001")},
};

// Every write of a direct courier's road refused once (obtain and print on
// each courier, print the obtained number again from the frame or from the
// records, add children, give back): each refusal is told, and the record
// is as the road promises.
TEST_F(DirectActionsTest, EveryWriteOfThePaidNumberRoadRefusedOnceIsToldAndKeepsItsPromise)
{
    TPrintOldEwbAction::PauseMs() = 0;
    server.on("POST", QLatin1String(TYundaHttpClient_CancelOrder::CancelPath),
        FakeHttpResponse::text(200,
            QStringLiteral("<responses><response><status>1</status><msg>ok</msg></response></responses>"),
            "text/xml"));
    server.on("POST", QLatin1String(TAnnengHttpClient_CancelOrder::CancelPath),
        FakeHttpResponse::json(200, R"({"result":true})"));
    const auto requests = [this](const QString& APath, const QByteArray& AMethod = {}) {
        int n = 0;
        for (const FakeHttpRequest& rq : server.requests())
            n += rq.path == APath && (AMethod.isEmpty() || rq.header("method") == AMethod);
        return n;
    };
    const auto numberPath = [](int ACompany) {
        for (const TIssuedBy& by : kIssuedBy)
            if (by.Company == ACompany)
                return by.Path;
        return QString();
    };
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    int company = 0;
    int asksBefore = 0, childAsksBefore = 0, backBefore = 0;
    qsizetype jobsBefore = 0;
    TEwbMasterAction_OutputRecord earlier;
    TExpressTrack earlierTrack;
    // The rows a road starts from: none, a number whose label did not
    // print (AEarlier 1), or a printed master (2).
    const auto start = [&](int ACompany, int AEarlier) {
        company = ACompany;
        for (const char* sql :
            {"delete from t_Ewb_Asked where AskedID>0", "delete from t_Express_Track where TrackID>0"})
            ExecOrFail(db, QString::fromUtf8(sql));
        db.CommitTrans();
        earlier = {};
        if (AEarlier > 0) {
            pdf.RefuseFromJob = AEarlier == 1 ? 1 : 0;
            auto first = Master(ACompany);
            first->Virtual_Execute_Print();
            pdf.RefuseFromJob = 0;
            earlier = first->FOutput;
            ASSERT_TRUE(earlierTrack.LoadFromDB(earlier.TrackID));
        }
        ui.Messages.clear();
        asksBefore = requests(numberPath(ACompany));
        childAsksBefore
            = requests(QLatin1String(TKyHttpClient::RouterPath), "open.api.openCommon.createChildYdCode");
        backBefore = requests(QLatin1String(TYundaHttpClient_CancelOrder::CancelPath))
            + requests(QLatin1String(TAnnengHttpClient_CancelOrder::CancelPath));
        jobsBefore = pdf.jobs.size();
    };
    const auto done = [&] {
        // Whatever was refused, each template keeps its paper, stored and
        // cached, for the next label.
        for (int tid : templateOf) {
            EXPECT_EQ(failingsave::Count(tempDb.path(),
                          QStringLiteral("select count(*) from t_Bill_Template where TemplateID=%1 "
                                         "and PaperWidthMM=100 and PaperHeightMM=150")
                              .arg(tid)),
                1)
                << tid;
            const TBillTemplate* cached = templates.Find_ByTemplateID(tid);
            EXPECT_TRUE(cached && cached->PaperWidthMM == 100 && cached->PaperHeightMM == 150) << tid;
        }
        ewbrefused::TDone d;
        d.Issued = requests(numberPath(company)) > asksBefore
            || requests(QLatin1String(TKyHttpClient::RouterPath), "open.api.openCommon.createChildYdCode")
                > childAsksBefore;
        d.HandedOut = pdf.jobs.size() > jobsBefore;
        d.GivenBack = requests(QLatin1String(TYundaHttpClient_CancelOrder::CancelPath))
                + requests(QLatin1String(TAnnengHttpClient_CancelOrder::CancelPath))
            > backBefore;
        return d;
    };
    const auto print = [&] {
        auto action = Master(company);
        action->FOutput = earlier;
        action->Virtual_Execute_Print();
    };
    const auto giveBack = [&] {
        auto cancel = TEwbCancelActionFactory::CreateCancelAction(templateOf.value(company));
        ASSERT_TRUE(cancel);
        cancel->FTemplateID = templateOf.value(company);
        cancel->EwbNo = earlier.EwbNo;
        cancel->VROrderNo = earlierTrack.VROrderNo;
        cancel->TrackID = earlier.TrackID;
        cancel->Virtual_Execute();
    };
    std::vector<ewbrefused::TRoad> roads;
    // Obtain and print first: its refused read of the template, when the
    // label's window took the template anyway, left a sheet without paper
    // that the print stored with the template, and every later label of that
    // courier was refused for a paper of 0 x 0 mm.
    for (const TIssuedBy& by : kIssuedBy)
        roads.push_back({"取号打印", by.Number, [&, c = by.Company] { start(c, 0); }, print, done});
    roads.push_back({"继续打印", kIssuedBy[0].Number, [&] { start(EwbCompany::Yunda, 1); }, print, done});
    roads.push_back({"重打旧电子面单", kIssuedBy[1].Number, [&] { start(EwbCompany::Anneng, 1); },
        [&] {
            TExpressTrack track = earlierTrack;
            (void)TPrintOldEwbAction_UI::Execute(nullptr, nullptr, &track); // the road reads what was sent
        },
        done});
    roads.push_back({"增加子单", QStringLiteral("KY10001"), [&] { start(EwbCompany::Ky, 2); },
        [&] {
            auto child = TEwbChildActionFactory::CreateChildAction(templateOf.value(EwbCompany::Ky));
            ASSERT_TRUE(child);
            child->FInput.FMasterRecord = earlier;
            *child->FInput.FMasterTrack = earlierTrack;
            child->FInput.ChildMode = TChildMode::cmMasterChild;
            child->FInput.ChildEwbCount = 2;
            child->Virtual_Execute();
        },
        done, {QStringLiteral("KY1-2"), QStringLiteral("KY1-3")}});
    roads.push_back({"回收韵达", kIssuedBy[0].Number, [&] { start(EwbCompany::Yunda, 1); }, giveBack, done});
    roads.push_back({"回收安能", kIssuedBy[1].Number, [&] { start(EwbCompany::Anneng, 1); }, giveBack, done});
    for (const ewbrefused::TRoad& road : roads) {
        ewbrefused::Drive(road, tempDb.path(), ui);
        if (HasFailure())
            break;
    }
    TPrintOldEwbAction::PauseMs() = 1;
}

// Started by the test of a kill at every step: one print of the courier
// PP_EWB_STEPS whose every log entry and commit leaves the files a kill
// there would leave.
TEST_F(DirectActionsKillChild, StopsAfterEachStep)
{
    const int company = qEnvironmentVariableIntValue("PP_EWB_STEPS");
    const auto by = std::find_if(std::begin(kIssuedBy), std::end(kIssuedBy),
        [company](const TIssuedBy& A) { return A.Company == company; });
    if (by == std::end(kIssuedBy))
        GTEST_SKIP() << "started by AKillAfterAnyStepOfAPaidNumberLosesNoNumber";
    {
        const ewbkillsteps::TStepCopies steps(tempDb.path(), qEnvironmentVariable("PP_EWB_STEPS_OUT"), [&] {
            ewbkillsteps::TStepState s;
            for (const FakeHttpRequest& rq : server.requests())
                s.Issued = s.Issued || rq.path == by->Path;
            s.HandedOut = !pdf.jobs.isEmpty();
            return s;
        });
        auto action = Master(company);
        action->Virtual_Execute_Print();
    }
    std::puts("DONE");
    std::fflush(stdout);
}

// Every direct courier's print killed after any of its writes, the answer
// reaching the log among them: the next start records the number the
// courier issued, by its own request, once; a label handed out leaves it
// printed or possibly printed, any other is the one the next print of the
// receiver takes.
TEST_F(DirectActionsTest, AKillAfterAnyStepOfAPaidNumberLosesNoNumber)
{
    for (const TIssuedBy& by : kIssuedBy) {
        SCOPED_TRACE(by.Number.toStdString());
        QTemporaryDir copies;
        const ewbtest::TKilledChild child
            = ewbtest::RunChildUntilCut(QStringLiteral("DirectActionsKillChild.StopsAfterEachStep"),
                {{QStringLiteral("PP_EWB_STEPS"), QString::number(by.Company)},
                    {QStringLiteral("PP_EWB_STEPS_OUT"), copies.path()}});
        ASSERT_TRUE(child.Said.contains(QStringLiteral("DONE"))) << child.Said.toStdString();
        const QStringList steps
            = ewbkillsteps::RestartAtEachStep(db, tempDb.path(), copies.path(), templateOf.value(by.Company),
                by.Number, Content(1).ReceiverAddress, [this] { templates.LoadFromDB_All(); });
        EXPECT_GT(steps.size(), 5) << steps.join(u'\n').toStdString();
        if (HasFailure())
            break;
    }
    templates.LoadFromDB_All();
}

// A kill at each point between asking a courier and recording its answer
// (the asked row written, the answer in, the numbers recorded, the label
// drawn) loses no paid number: after one restart the number the courier
// issued is a record (found again in the day's log when the answer arrived
// but was not recorded), or the notice names the request as
// "已申请，结果未知" with its order number. Printing the same parcel again
// then buys nothing: the recorded number prints on its own answer's routing.
TEST_F(DirectActionsTest, AKillBetweenAnswerAndRecordLosesNoNumber)
{
    const int yunda = templateOf.value(EwbCompany::Yunda);
    const QString ownDb = tempDb.path();
    for (const QString& cut : {QStringLiteral("asked"), QStringLiteral("answered"),
             QStringLiteral("recorded"), QStringLiteral("drawn")}) {
        SCOPED_TRACE(cut.toStdString());
        const ewbtest::TKilledChild child = ewbtest::RunChildUntilCut(
            QStringLiteral("DirectActionsKillChild.*"), QStringLiteral("PP_EWB_KILL_CUT"), cut);
        const QString& said = child.Said;
        ASSERT_TRUE(said.contains(QStringLiteral("CUT ") + cut)) << said.toStdString();
        const auto valueOf = [&child](const QString& AKey) { return child.ValueOf(AKey); };
        const bool issued = said.contains(QStringLiteral("ISSUED ") + kChildNumber);
        EXPECT_EQ(issued, cut != QStringLiteral("asked"));

        // The restart: the child's database and its day's log.
        ASSERT_TRUE(db.CloseConnection());
        db.SetConnectionParams_Local_UTF8(valueOf(QStringLiteral("DB")));
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        templates.LoadFromDB_All();
        QTemporaryDir logs;
        TEwbAsked::LogFolder() = logs.path();
        ASSERT_TRUE(QFile::copy(QDir(valueOf(QStringLiteral("LOG"))).filePath(QStringLiteral("main.log")),
            TEwbAsked::LogFilePath(dtv::Now())));
        const int open = TEwbAsked::ResolveOpenRows();
        TEwbAsked::LogFolder().clear();

        TExpressTrackList obtained;
        obtained.LoadRecords_Ewb_Obtained(yunda);
        const QList<TEwbAskedRow> unknown = TEwbAsked::OpenRows(yunda);
        const QString notice = TEwbPendingNotice::Text(obtained, unknown);
        if (issued) {
            EXPECT_EQ(open, 0);
            EXPECT_GT(TEwbUtils::TrackID_ByEwbNo(yunda, kChildNumber), 0) << notice.toStdString();
            EXPECT_TRUE(notice.contains(
                kChildNumber + QStringLiteral("（张三）：收件人相同时，继续打印会使用这个单号")))
                << notice.toStdString();
        } else {
            ASSERT_EQ(unknown.size(), 1);
            EXPECT_TRUE(notice.contains(QStringLiteral("已申请，结果未知"))) << notice.toStdString();
            EXPECT_TRUE(
                notice.contains(QStringLiteral("订单号") + unknown[0].VROrderNo + QStringLiteral("（张三，")))
                << notice.toStdString();
            EXPECT_TRUE(notice.contains(QStringLiteral("继续打印会用这个订单号重新申请")))
                << notice.toStdString();
        }

        // The same parcel printed again.
        const int requests = server.requestCount();
        const qsizetype jobs = pdf.jobs.size();
        TEwbPrintRoad road;
        TEwbMasterAction_OutputRecord output;
        EXPECT_TRUE(road.RunPage(
            yunda, Content(1), {1, mmMasterMaster, 1},
            [](TEwbMasterAction& A) { return A.Virtual_Execute_Print(); }, output))
            << ui.LastMessage().toStdString();
        ASSERT_EQ(pdf.jobs.size(), jobs + 1);
        const QString text = JobText(pdf.jobs.size());
        if (issued) {
            EXPECT_EQ(server.requestCount(), requests);
            EXPECT_EQ(output.EwbNo, kChildNumber);
            EXPECT_TRUE(text.contains(QStringLiteral("宁波574")) && text.contains(QStringLiteral("浙B-02")))
                << text.toStdString();
        } else {
            // Asked again with the open request's order number: the courier gives the same number.
            ASSERT_EQ(server.requestCount(), requests + 1);
            const QByteArray xml
                = QByteArray::fromBase64(QUrlQuery(QString::fromUtf8(server.requests().last().body))
                                             .queryItemValue(QStringLiteral("xmldata"), QUrl::FullyDecoded)
                                             .toLatin1());
            EXPECT_TRUE(xml.contains(("<order_serial_no>" + unknown[0].VROrderNo + "<").toUtf8()));
            EXPECT_TRUE(TEwbAsked::OpenRows(yunda).isEmpty());
        }
        EXPECT_EQ(Track(output.TrackID)->CopiesCount, EwbState::Printed);

        ASSERT_TRUE(db.CloseConnection());
        QFile::remove(valueOf(QStringLiteral("DB")));
        QDir(valueOf(QStringLiteral("LOG"))).removeRecursively();
        db.SetConnectionParams_Local_UTF8(ownDb);
        ASSERT_TRUE(db.OpenConnection(false));
        templates.LoadFromDB_All();
        if (HasFailure())
            return;
    }
}

// A label handed to the printer when a kill came may be out: after the
// restart the pending window names its number as possibly printed, and
// "打印选中的单号" prints it again only when the user says so, on the same
// number (nothing bought).
TEST_F(DirectActionsTest, ALabelHandedOutBeforeAKillIsOfferedAsPossiblyPrinted)
{
    const int yunda = templateOf.value(EwbCompany::Yunda);
    const QString ownDb = tempDb.path();
    QString childDb;
    QString childLog;
    RestartAfterAKillAt(QStringLiteral("handed"), childDb, childLog);
    if (HasFatalFailure())
        return;
    const int requests = server.requestCount();
    const ewbtest::TPendingReprint shown
        = ewbtest::ReprintFromPendingWindow(ui, yunda, [this] { return int(pdf.jobs.size()); });
    EXPECT_FALSE(shown.Continued);
    const QString& notice = shown.Notice;
    EXPECT_TRUE(notice.startsWith(QStringLiteral("有1个电子面单号可能已打印（打印时程序中断）")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(kChildNumber + QStringLiteral("（张三）：可能已打印")))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("已获取但未打印"))) << notice.toStdString();
    EXPECT_TRUE(shown.State.startsWith(QStringLiteral("【可能已打印】"))) << shown.State.toStdString();
    EXPECT_TRUE(
        shown.Asked.contains(QStringLiteral("电子面单") + kChildNumber + QStringLiteral("可能已经打印")))
        << shown.Asked.toStdString();
    EXPECT_EQ(shown.PrintedAfterNo, 0);
    ASSERT_EQ(pdf.jobs.size(), 1);
    EXPECT_TRUE(JobText(1).contains(kChildNumber)) << JobText(1).toStdString();
    EXPECT_EQ(shown.Left, 0);
    EXPECT_EQ(server.requestCount(), requests);
    EXPECT_EQ(Track(TEwbUtils::TrackID_ByEwbNo(yunda, kChildNumber))->CopiesCount, EwbState::Printed);

    BackToOwnDatabase(childDb, childLog, ownDb);
}

// A request sent just before midnight is answered after it, so its answer
// is in the next day's log. Killed before the answer was recorded, the
// restart finds it there all the same: the number is a record the pending
// window offers, and the request is not left as "已申请，结果未知".
TEST_F(DirectActionsTest, AnAnswerLoggedAfterMidnightIsFoundAfterAKill)
{
    const int yunda = templateOf.value(EwbCompany::Yunda);
    const QString ownDb = tempDb.path();
    // The restart on the child's database, its log as the clock split it:
    // up to the answer in the asked day's file, the answer in the next day's.
    QString childDb;
    QString childLog;
    RestartAfterAKillAt(QStringLiteral("answered"), childDb, childLog);
    if (HasFatalFailure())
        return;
    const QList<TEwbAskedRow> asked = TEwbAsked::OpenRows(yunda);
    ASSERT_EQ(asked.size(), 1);
    QFile mainLog(QDir(childLog).filePath(QStringLiteral("main.log")));
    ASSERT_TRUE(mainLog.open(QIODevice::ReadOnly));
    const QString log = QString::fromUtf8(mainLog.readAll());
    const qsizetype head = log.indexOf(QStringLiteral(".Response（订单号：") + asked[0].VROrderNo);
    ASSERT_GT(head, 0) << log.toStdString();
    const qsizetype split = log.lastIndexOf(QLatin1Char('\n'), head) + 1;
    QTemporaryDir logs;
    TEwbAsked::LogFolder() = logs.path();
    for (const auto& [day, text] : {std::pair {asked[0].AskedDateTime, log.left(split)},
             std::pair {asked[0].AskedDateTime + 1, log.mid(split)}}) {
        QFile f(TEwbAsked::LogFilePath(day));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    const int open = TEwbAsked::ResolveOpenRows();
    TEwbAsked::LogFolder().clear();

    EXPECT_EQ(open, 0);
    EXPECT_TRUE(TEwbAsked::OpenRows(yunda).isEmpty());
    EXPECT_GT(TEwbUtils::TrackID_ByEwbNo(yunda, kChildNumber), 0);
    TExpressTrackList obtained;
    obtained.LoadRecords_Ewb_Obtained(yunda);
    const QString notice = TEwbPendingNotice::Text(obtained, TEwbAsked::OpenRows(yunda));
    EXPECT_TRUE(
        notice.contains(kChildNumber + QStringLiteral("（张三）：收件人相同时，继续打印会使用这个单号")))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("已申请，结果未知"))) << notice.toStdString();

    BackToOwnDatabase(childDb, childLog, ownDb);
}

// A Sure request whose answer never arrived: Sure was sent no order number
// of ours, so the pending window names what Sure can look the request up
// by, the receiver and the time it was asked.
TEST_F(DirectActionsTest, AnOpenSureRequestIsNamedByReceiverAndTime)
{
    const int sure = templateOf.value(EwbCompany::Sure);
    const QString orderNo = TEwbAsked::NewOrderNo();
    ASSERT_GT(TEwbAsked::Begin(sure, QStringLiteral("vr\\sure"), orderNo, Content(1)), 0);
    const QList<TEwbAskedRow> open = TEwbAsked::OpenRows(sure);
    ASSERT_EQ(open.size(), 1);
    QString notice;
    modaldriver::WhenShown<TDlgPendingEwb>([&notice](TDlgPendingEwb* d) {
        notice = d->lblText->text();
        d->btnCancel->click();
    });
    EXPECT_FALSE(TDlgPendingEwb_UI::Show(nullptr, sure));
    EXPECT_TRUE(notice.contains(
        QStringLiteral("· 收件人张三（上海市浦东新区世纪大道1号，13812345678）的申请（%1申请）："
                       "请按收件人和申请时间向快递公司查询是否已经分配单号。")
            .arg(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), open[0].AskedDateTime))))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(orderNo)) << notice.toStdString();
}

// Says where it stopped and waits to be killed.
[[noreturn]] void WaitToBeKilled(const char* APoint)
{
    std::printf("CUT %s\n", APoint);
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    std::_Exit(1);
}

// Started by the Ky kill test: a Ky master print, then two children of it,
// killed where PP_EWB_KILL_KY says: "master-sent" (the master's request
// sent, its answer not yet logged), "children-sent" (the same for the
// children's request) or "children-answered" (their answer logged, not
// yet recorded).
TEST_F(DirectActionsKillChild, KyAsksUntilKilled)
{
    const QString kill = qEnvironmentVariable("PP_EWB_KILL_KY");
    if (kill.isEmpty())
        GTEST_SKIP() << "started by DirectActionsTest.ARequestCutOffIsClosedByNoOtherAnswer";
    std::printf("DB %s\nLOG %s\n", qPrintable(tempDb.path()), qPrintable(ewbtest::LogLines::Folder()));
    std::fflush(stdout);
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath), [kill](const FakeHttpRequest& rq) {
        if (rq.header("method") == "open.api.openCommon.createChildYdCode") {
            if (kill == QLatin1String("children-sent"))
                WaitToBeKilled("sent");
            return FakeHttpResponse::json(200,
                R"({"code":10000,"success":true,"data":[{"childYdNo":"KY1-2","network":"宝安"},)"
                R"({"childYdNo":"KY1-3","network":"宝安"}]})");
        }
        if (kill == QLatin1String("master-sent"))
            WaitToBeKilled("sent");
        return FakeHttpResponse::json(200,
            R"({"code":10000,"success":true,"data":[{"waybillNumber":"KY10001","network":"深圳宝安"}]})");
    });
    bool masterDone = false;
    TEwbAsked::CutPointHook() = [&](const QString& APoint) {
        if (masterDone && APoint == QLatin1String("answered") && kill == QLatin1String("children-answered"))
            WaitToBeKilled("answered");
    };
    auto ky = Master(EwbCompany::Ky);
    ASSERT_TRUE(ky->Virtual_Execute_Print()) << ui.LastMessage().toStdString();
    masterDone = true;
    QString numbers;
    TEwbAppendChildren::Run(nullptr, nullptr, ky->FOutput.TrackID, 2, numbers);
    std::puts("DONE");
    std::fflush(stdout);
}

// A Ky request cut off by a kill between sending and logging its answer is
// never closed by another request's answer logged after it (Ky's area
// query, here asked after the kill into the same day's log): after the
// restart the master and its children are records where their own answer
// was logged, and a request whose answer is not in the log is named
// "已申请，结果未知" with its order number; no row ends as "no number".
TEST_F(DirectActionsTest, ARequestCutOffIsClosedByNoOtherAnswer)
{
    const int ky = templateOf.value(EwbCompany::Ky);
    const QString ownDb = tempDb.path();
    const QString ownLog = ewbtest::LogLines::Folder();
    // What the area query answers in this process: no number at all.
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath),
        FakeHttpResponse::json(200, R"({"code":10000,"success":true,"data":[{"serviceType":"10"}]})"));
    struct Case {
        QString kill;
        QStringList records; // the numbers recorded after the restart
        bool unknown; // one request left as "已申请，结果未知"
    };
    const QList<Case> cases {{QStringLiteral("master-sent"), {}, true},
        {QStringLiteral("children-sent"), {QStringLiteral("KY10001")}, true},
        {QStringLiteral("children-answered"),
            {QStringLiteral("KY10001"), QStringLiteral("KY1-2"), QStringLiteral("KY1-3")}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kill.toStdString());
        const ewbtest::TKilledChild child
            = ewbtest::RunChildUntilCut(QStringLiteral("DirectActionsKillChild.KyAsksUntilKilled"),
                QStringLiteral("PP_EWB_KILL_KY"), c.kill);
        const QString& said = child.Said;
        ASSERT_TRUE(said.contains(QStringLiteral("CUT "))) << said.toStdString();
        const auto valueOf = [&child](const QString& AKey) { return child.ValueOf(AKey); };
        const QString childLog = valueOf(QStringLiteral("LOG"));

        // Another request answered and logged in that day's log.
        ewbtest::LogLines::Folder() = childLog;
        TKyHttpClient_GetAreaStatus area;
        area.provinceName = QStringLiteral("上海市");
        EXPECT_TRUE(area.Post_ForGetAreaStatus()) << area.ErrorText().toStdString();
        ewbtest::LogLines::Folder() = ownLog;

        // The restart: the child's database and its day's log.
        ASSERT_TRUE(db.CloseConnection());
        db.SetConnectionParams_Local_UTF8(valueOf(QStringLiteral("DB")));
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        templates.LoadFromDB_All();
        QTemporaryDir logs;
        TEwbAsked::LogFolder() = logs.path();
        ASSERT_TRUE(QFile::copy(
            QDir(childLog).filePath(QStringLiteral("main.log")), TEwbAsked::LogFilePath(dtv::Now())));
        const int open = TEwbAsked::ResolveOpenRows();
        TEwbAsked::LogFolder().clear();

        EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Ewb_Asked where AskedState=%1")
                                            .arg(EwbAskedState::NoNumber)),
            0);
        QStringList recorded;
        db.ClearSqlTextAndParams();
        db.AddSqlText(QStringLiteral("select EwbNo, ChildEwbNo from t_Express_Track where TemplateID=%1 "
                                     "order by TrackID")
                          .arg(ky));
        db.DoSelect_EachRow(QString(), [&recorded](const TDataSet& ARow) {
            const QString child = ARow.FieldByName(QStringLiteral("ChildEwbNo")).AsString().trimmed();
            recorded << (child.isEmpty() ? ARow.FieldByName(QStringLiteral("EwbNo")).AsString().trimmed()
                                         : child);
        });
        EXPECT_EQ(recorded, c.records);
        const QList<TEwbAskedRow> unknown = TEwbAsked::OpenRows(ky);
        EXPECT_EQ(open, c.unknown ? 1 : 0);
        if (c.unknown) {
            TExpressTrackList obtained;
            obtained.LoadRecords_Ewb_Obtained(ky);
            const QString notice = TEwbPendingNotice::Text(obtained, unknown);
            ASSERT_EQ(unknown.size(), 1);
            EXPECT_TRUE(notice.contains(QStringLiteral("已申请，结果未知"))) << notice.toStdString();
            // A child request carries the master's number, not the order number.
            EXPECT_TRUE(notice.contains(unknown[0].MasterEwbNo.isEmpty()
                    ? QStringLiteral("订单号") + unknown[0].VROrderNo
                    : QStringLiteral("母单") + unknown[0].MasterEwbNo + QStringLiteral("的子单申请")))
                << notice.toStdString();
        } else {
            EXPECT_TRUE(unknown.isEmpty());
        }

        ASSERT_TRUE(db.CloseConnection());
        QFile::remove(valueOf(QStringLiteral("DB")));
        QDir(childLog).removeRecursively();
        db.SetConnectionParams_Local_UTF8(ownDb);
        ASSERT_TRUE(db.OpenConnection(false));
        templates.LoadFromDB_All();
        if (HasFailure())
            return;
    }
}

// Every key and secret of the five couriers, and the tokens Ky and Sure
// hand out, set to markers (with Yunda's validation digest): printing with each courier (Sure with a child
// in the same answer, Ky with two children asked afterwards) keeps none of
// them in the database, the log or any file the program writes; the stored
// request still shows what was asked, the secrets masked.
TEST_F(DirectActionsTest, CourierSecretsAreKeptNowhere)
{
    scope->Settings.AnnengAppSecret = QStringLiteral("MARK-AnnengAppSecret-01");
    scope->Settings.KyAppKey = QStringLiteral("MARK-KyAppKey-02");
    scope->Settings.KyAppSecret = QStringLiteral("MARK-KyAppSecret-03");
    scope->Settings.KyPlatformFlag = QStringLiteral("MARK-KyPlatformFlag-04");
    scope->Settings.SureAppKey = QStringLiteral("MARK-SureAppKey-05");
    scope->Settings.SureSecretKey = QStringLiteral("MARK-SureSecretKey-06");
    scope->Account.YundaCustomerPassword = QStringLiteral("MARK-YundaPassword-07");
    scope->Account.UnitopCustomerID = QStringLiteral("MARK-UnitopCustomerID-08");
    scope->Apply();
    server.on("POST", QLatin1String(TKyHttpClient::TokenPath),
        FakeHttpResponse::json(200,
            R"({"code":0,"success":true,"data":{"token":"MARK-KyToken-09",)"
            R"("refresh_token":"MARK-KyRefreshToken-10","expire_time":600}})"));
    server.on("GET", QLatin1String(TSureTokenHttp::Route),
        FakeHttpResponse::text(200, QStringLiteral("Token1=MARK-SureToken-11\r\nToken2=MARK-SureToken-11")));
    const QStringList markers {QStringLiteral("MARK-AnnengAppSecret-01"), QStringLiteral("MARK-KyAppKey-02"),
        QStringLiteral("MARK-KyAppSecret-03"), QStringLiteral("MARK-KyPlatformFlag-04"),
        QStringLiteral("MARK-SureAppKey-05"), QStringLiteral("MARK-SureSecretKey-06"),
        QStringLiteral("MARK-YundaPassword-07"), QStringLiteral("MARK-UnitopCustomerID-08"),
        QStringLiteral("MARK-KyToken-09"), QStringLiteral("MARK-KyRefreshToken-10"),
        QStringLiteral("MARK-SureToken-11")};

    struct Case {
        int company;
        int count;
        TMutiplePackageMode mode;
        QStringList asked; // what the stored request shows
    };
    const QList<Case> cases {
        {EwbCompany::Yunda, 1, mmMasterMaster,
            {QStringLiteral("partnerid=YD-10086"), QStringLiteral("&validation=Validation")}},
        {EwbCompany::Anneng, 1, mmMasterMaster,
            {QStringLiteral("AN-55"), QStringLiteral(R"("code":"VR")"), QStringLiteral(R"("digest":"***")")}},
        {EwbCompany::Ky, 1, mmMasterMaster,
            {QStringLiteral(R"("customerCode":"0755123456")"), QStringLiteral(R"("platformFlag":"***")")}},
        {EwbCompany::Sure, 2, mmMasteChild,
            {QStringLiteral(R"("clineNum":"C77")"), QStringLiteral(R"("appkey":"***")"),
                QStringLiteral(R"("token":"***")"), QStringLiteral(R"("secretKey":"***")")}},
        {EwbCompany::Unitop, 1, mmMasterMaster,
            {QStringLiteral("<ecCompanyId>UT-CO</ecCompanyId>"),
                QStringLiteral("<customerId>全一客户密钥</customerId>")}}};
    QStringList folders {ewbtest::LogLines::Folder(), dir.path()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        auto action = Master(c.company, c.count, c.mode);
        ASSERT_TRUE(action->Virtual_Execute_Print()) << ui.LastMessage().toStdString();
        const auto track = Track(action->FOutput.TrackID);
        for (const QString& text : c.asked)
            EXPECT_TRUE(track->EwbRequestJson.contains(text))
                << text.toStdString() << " in " << track->EwbRequestJson.toStdString();
        folders << QFileInfo(track->MakeJpgFilePath()).absolutePath();
        if (c.company == EwbCompany::Ky) {
            QString numbers;
            EXPECT_TRUE(TEwbAppendChildren::Run(nullptr, nullptr, action->FOutput.TrackID, 2, numbers));
            EXPECT_EQ(numbers, QStringLiteral("KY1-2,KY1-3"));
        }
    }
    EXPECT_GT(
        db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track where ChildEwbNo='KY1-3' "
                                             "and EwbRequestJson containing 'parcelquantity'")),
        0);
    folders.removeDuplicates();
    // Yunda's validation digest is made with the password: kept nowhere either.
    QStringList secrets = markers;
    for (const FakeHttpRequest& rq : server.requests())
        if (rq.path == QLatin1String(TYundaHttpClient::NewMasterPath))
            secrets << rq.formValue(QStringLiteral("validation"));
    ASSERT_EQ(secrets.size(), markers.size() + 1);
    const QStringList kept = ewbtest::MarkersAtRest(db, secrets, folders);
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QLatin1Char('\n')).toStdString();
}

// Every number of one answer is recorded before anything is drawn: Sure's
// master and its children, Ky's two children, each answer in one
// transaction, all there at the moment the first label begins.
TEST_F(DirectActionsTest, AllNumbersOfAnAnswerAreRecordedBeforeTheLabel)
{
    AnswerSureWithTwoChildren(server);
    QStringList atRecorded;
    TEwbAsked::CutPointHook() = [&](const QString& APoint) {
        if (APoint != QStringLiteral("recorded"))
            return;
        atRecorded << QStringLiteral("%1 %2").arg(TrackCount()).arg(pdf.jobs.size());
    };
    auto sure = Master(EwbCompany::Sure, 3, mmMasteChild);
    EXPECT_TRUE(sure->Virtual_Execute_Print()) << ui.LastMessage().toStdString();
    auto ky = Master(EwbCompany::Ky);
    ASSERT_TRUE(ky->Virtual_Execute_Print());
    QString numbers;
    EXPECT_TRUE(TEwbAppendChildren::Run(nullptr, nullptr, ky->FOutput.TrackID, 2, numbers));
    TEwbAsked::CutPointHook() = nullptr;
    // Sure: master and two children, no label yet; Ky: its master, then its two children.
    EXPECT_EQ(atRecorded, QStringList({QStringLiteral("3 0"), QStringLiteral("4 1"), QStringLiteral("6 2")}));
    EXPECT_TRUE(TEwbAsked::OpenRows().isEmpty());
}

// A number whose label can be drawn neither from its record nor by asking
// again (Anneng keeps no repeat of an order) is named as lost to reuse, and
// printing the same receiver again buys exactly one new number.
TEST_F(DirectActionsTest, ANumberThatCannotBeReusedIsSaidSoAndOneNewNumberIsBought)
{
    const int anneng = templateOf.value(EwbCompany::Anneng);
    TExpressTrack old;
    old.TemplateID = anneng;
    old.SetReceiverAddressRecord(Content(1).ReceiverAddress);
    old.EwbContent = Content(1).ToLastValuesText();
    old.EwbNo = QStringLiteral("AN000009");
    old.VROrderNo = QStringLiteral("VR-20261215-101010-42");
    old.OpenPlatform = QStringLiteral("vr\\Anneng");
    old.CopiesCount = EwbState::Obtained;
    ASSERT_TRUE(TEwbUtils::InsertTrack(old));

    TExpressTrackList obtained;
    obtained.LoadRecords_Ewb_Obtained(anneng);
    const QString notice = TEwbPendingNotice::Text(obtained, {});
    EXPECT_TRUE(
        notice.contains(QStringLiteral("AN000009（张三）：没有面单数据（大头笔、目的网点等分拣信息），"
                                       "不会再使用；继续打印会申请新的单号，请回收这个单号。")))
        << notice.toStdString();

    const int requests = server.requestCount();
    TEwbPrintRoad road;
    TEwbMasterAction_OutputRecord output;
    EXPECT_TRUE(road.RunPage(
        anneng, Content(1), {1, mmMasterMaster, 1},
        [](TEwbMasterAction& A) { return A.Virtual_Execute_Print(); }, output))
        << ui.LastMessage().toStdString();
    EXPECT_EQ(server.requestCount(), requests + 1);
    EXPECT_EQ(output.EwbNo, QStringLiteral("AN300001"));
    ASSERT_EQ(pdf.jobs.size(), 1);
    EXPECT_TRUE(JobText(1).contains(QStringLiteral("浦东站"))) << JobText(1).toStdString();
    EXPECT_EQ(Track(old.TrackID)->CopiesCount, EwbState::Obtained);
}

// A number recorded without label data is never printed with the routing
// another label left on the template: from the pending list it is refused
// with its reasons, or asked for again with its own order number, when
// the same number comes back with its routing.
TEST_F(DirectActionsTest, ALabelLessNumberIsRefusedOrAskedAgainNeverDrawnWithLeftovers)
{
    // A label printed first leaves its routing in the template.
    auto first = Master(EwbCompany::Yunda);
    ASSERT_TRUE(first->Virtual_Execute_Print());
    ASSERT_TRUE(JobText(1).contains(QStringLiteral("杭州571")));
    server.on("POST", QLatin1String(TYundaHttpClient::NewMasterPath),
        FakeHttpResponse::text(200,
            QStringLiteral("<responses><response><mail_no>3100099999999</mail_no><status>1</status>"
                           "<pdf_info>Zm9vYmFy</pdf_info></response></responses>"),
            "text/xml"));
    TEwbContentRecord other = Content(1);
    other.ReceiverAddress.SetName(QStringLiteral("王五"));
    auto yunda = Master(EwbCompany::Yunda);
    yunda->FInputContentRecord = other;
    EXPECT_FALSE(yunda->Virtual_Execute_Print());
    auto t = Track(
        TEwbUtils::TrackID_ByEwbNo(templateOf.value(EwbCompany::Yunda), QStringLiteral("3100099999999")));
    ASSERT_EQ(t->CopiesCount, EwbState::Obtained);

    // The notice says what 继续打印 will do with it.
    TExpressTrackList obtained;
    obtained.LoadRecords_Ewb_Obtained(templateOf.value(EwbCompany::Yunda));
    EXPECT_TRUE(TEwbPendingNotice::Text(obtained, {})
                    .contains(QStringLiteral(
                        "3100099999999（王五）：没有面单数据；收件人相同时，继续打印会用原订单号")))
        << TEwbPendingNotice::Text(obtained, {}).toStdString();

    // Printed from the list: refused, nothing drawn.
    TPrintOldEwbAction::PauseMs() = 0;
    ui.Messages.clear();
    ui.MessageAnswers.enqueue(2); // 【取消】
    EXPECT_FALSE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, t.get()));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("不能打印"));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("包裹会被分错")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_EQ(pdf.jobs.size(), 1);

    // Asked again with the same order number: the same number, now with its routing.
    const QString orderNo = t->VROrderNo;
    QString sentOrder;
    server.on(
        "POST", QLatin1String(TYundaHttpClient::NewMasterPath), [&sentOrder](const FakeHttpRequest& rq) {
            sentOrder = QString::fromUtf8(rq.body);
            return FakeHttpResponse::text(200,
                QStringLiteral("<responses><response><mail_no>3100099999999</mail_no><status>1</status>"
                               "<pdf_info><![CDATA[{\"mailno\":\"3100099999999\",\"position\":\"温州\","
                               "\"position_no\":\"577\"}]]></pdf_info></response></responses>"),
                "text/xml");
        });
    ui.MessageAnswers.enqueue(7); // 【否】重新申请
    EXPECT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, t.get())) << ui.LastMessage().toStdString();
    TPrintOldEwbAction::PauseMs() = 1;
    ASSERT_EQ(pdf.jobs.size(), 2);
    const QString text = JobText(2);
    EXPECT_TRUE(text.contains(QStringLiteral("温州577"))) << text.toStdString();
    for (const QString& leftover : {QStringLiteral("杭州"), QStringLiteral("浙A-01")})
        EXPECT_FALSE(text.contains(leftover)) << text.toStdString();
    EXPECT_EQ(Track(t->TrackID)->CopiesCount, EwbState::Printed);
    EXPECT_EQ(TrackCount(), 2);
    // The order number went out as it was stored (the request's XML travels in Base64).
    const QByteArray xml = QByteArray::fromBase64(
        QUrlQuery(sentOrder).queryItemValue(QStringLiteral("xmldata"), QUrl::FullyDecoded).toLatin1());
    EXPECT_FALSE(orderNo.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(xml).contains(QStringLiteral("<order_serial_no>") + orderNo))
        << xml.toStdString();
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// A number recorded with its courier's answer but never drawn (the program
// stopped between recording and drawing) is printed from the pending window
// ("打印选中的单号") exactly as the label printed straight after the request:
// the courier's routing read back from the stored answer, its own place in
// the shipment (1/3, 2/3, 3/3), children with their own routing and the
// service and payment as the texts the label shows.
TEST_F(DirectActionsTest, ARecordedNumberPrintsFromThePendingWindowAsItsStraightLabel)
{
    AnswerSureWithTwoChildren(server);
    server.on("POST", QLatin1String(TKyHttpClient::RouterPath), [](const FakeHttpRequest& rq) {
        if (rq.header("method") == "open.api.openCommon.createChildYdCode")
            return FakeHttpResponse::json(200,
                R"({"code":10000,"success":true,"data":[{"childYdNo":"KY1-2","network":"宝安西","areaCode":"B02","threeCode":"SZB"},)"
                R"({"childYdNo":"KY1-3","network":"宝安东","areaCode":"B03","threeCode":"SZB"}]})");
        return FakeHttpResponse::json(200,
            R"({"code":10000,"success":true,"data":[{"waybillNumber":"KY10001","network":"深圳宝安",)"
            R"("threeCode":"SZX","areaCode":"A755"}]})");
    });
    const QStringList shown {QStringLiteral("电子面单单号"), QStringLiteral("件号"),
        QStringLiteral("电子面单目的网点区号"), QStringLiteral("电子面单航班信息"),
        QStringLiteral("付款方式名称"), QStringLiteral("运输时效名称")};
    for (int tid : templateOf) {
        TFrameBillForEwb frame;
        frame.SetBillID(1002);
        frame.SetTemplateID(tid);
        for (const QString& f : shown)
            ASSERT_TRUE(frame.BillPanel1->Sheet().AddBlock_ByFieldName(f)) << f.toStdString();
        EXPECT_TRUE(frame.SaveBlocksConfig());
    }
    TEwbContentRecord content = Content(3);
    content.ServiceText = QStringLiteral("次日达");
    content.ServiceValue = QStringLiteral("10");
    content.PaymentText = QStringLiteral("寄付月结");
    content.PaymentValue = QStringLiteral("30");
    content.MonthlyAccountNo = QStringLiteral("0755001");

    // Stands for a program stopped after the numbers were recorded, before any label was drawn.
    const auto stopBeforeDrawing = [] {
        TEwbLabelPrinter::Install([](const TEwbLabelJob&, const TEwbLabelPrinter::TRecordWriter&) {
            return TEwbLabelOutcome::NotRecorded;
        });
    };
    const auto drawAgain = [] { TEwbLabelPrinter::Install(&TFormEwbBillPrint::PrintLabel); };

    struct Case {
        const char* Name;
        int Company;
        TMutiplePackageMode Mode;
        bool ChildrenOnly; // the master prints, its children stop before drawing
        QStringList Routing; // texts every label of the case shows
        QStringList Numbers; // the numbers waiting, in the order they are chosen
    };
    const QList<Case> cases {
        {"Yunda", EwbCompany::Yunda, mmMasterMaster, false,
            {QStringLiteral("杭州571"), QStringLiteral("浙A-01")}, {}},
        {"Anneng", EwbCompany::Anneng, mmMasterMaster, false, {QStringLiteral("浦东站")}, {}},
        {"Ky masters", EwbCompany::Ky, mmMasterMaster, false,
            {QStringLiteral("深圳宝安"), QStringLiteral("A755"), QStringLiteral("SZX"),
                QStringLiteral("次日达"), QStringLiteral("寄付月结")},
            {}},
        {"Ky children", EwbCompany::Ky, mmMasteChild, true,
            {QStringLiteral("宝安"), QStringLiteral("SZB"), QStringLiteral("母单号KY10001"),
                QStringLiteral("子件"), QStringLiteral("次日达"), QStringLiteral("寄付月结")},
            {QStringLiteral("KY1-3"), QStringLiteral("KY1-2")}},
        // A child chosen before its master, then the master bringing the other child.
        {"Sure", EwbCompany::Sure, mmMasteChild, false, {QStringLiteral("上海中心"), QStringLiteral("浦东")},
            {QStringLiteral("SU902"), QStringLiteral("SU900")}},
        {"Unitop", EwbCompany::Unitop, mmMasterMaster, false, {QStringLiteral("上海")}, {}},
    };
    TPrintOldEwbAction::PauseMs() = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const int tid = templateOf.value(c.Company);
        // One shipment of three parcels: three masters, or a master and two children.
        const auto ship = [&](bool AStop) {
            if (AStop && !c.ChildrenOnly)
                stopBeforeDrawing();
            const int pages = c.Mode == mmMasteChild ? 1 : 3;
            std::unique_ptr<TEwbMasterAction> master;
            for (int page = 1; page <= pages; ++page) {
                master = Master(c.Company, 3, c.Mode);
                master->FInputContentRecord = content;
                master->FPrintCopies.PageNo = page;
                EXPECT_EQ(master->Virtual_Execute_Print(), !AStop || c.ChildrenOnly)
                    << ui.LastMessage().toStdString();
            }
            if (c.Mode == mmMasteChild) {
                if (AStop)
                    stopBeforeDrawing();
                auto child = TEwbChildActionFactory::CreateChildAction(tid);
                child->FInput.FMasterRecord = master->FOutput;
                ASSERT_TRUE(child->FInput.FMasterTrack->LoadFromDB(master->FOutput.TrackID));
                child->FInput.ChildMode = TChildMode::cmMasterChild;
                child->FInput.ChildEwbCount = 2;
                child->Virtual_Execute();
            }
            drawAgain();
        };
        const auto textsFrom = [this](qsizetype AFirstJob) {
            QStringList texts;
            for (qsizetype job = AFirstJob + 1; job <= pdf.jobs.size(); ++job)
                texts << JobText(job);
            texts.sort();
            return texts;
        };

        const qsizetype straightJobs = pdf.jobs.size();
        ship(false);
        const QStringList straight = textsFrom(straightJobs);
        ASSERT_EQ(straight.size(), 3);
        const QStringList labels = StoredLabels();
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();

        // Only the numbers whose labels were never drawn wait (a Ky master of children printed).
        const qsizetype secondJobs = pdf.jobs.size();
        ship(true);
        TExpressTrackList waiting;
        ASSERT_TRUE(waiting.LoadRecords_Ewb_Obtained(tid));
        ASSERT_EQ(waiting.Count(), c.ChildrenOnly ? 2 : 3);
        const int requests = server.requestCount();
        ui.Messages.clear();
        modaldriver::WhenShown<TDlgPendingEwb>([&c](TDlgPendingEwb* d) {
            QTreeWidget* lv = d->frmTrack->lvMain;
            for (int round = 0; round < 5 && lv->topLevelItemCount() > 0; ++round) {
                // The number named by the case, else the oldest one waiting.
                QTreeWidgetItem* chosen = lv->topLevelItem(0);
                for (int i = 0; i < lv->topLevelItemCount(); ++i) {
                    lv->setCurrentItem(lv->topLevelItem(i));
                    const TExpressTrack* t = d->frmTrack->SelectedTrack();
                    if (t && round < c.Numbers.size() && t->RealEwbNo() == c.Numbers[round])
                        chosen = lv->topLevelItem(i);
                }
                lv->setCurrentItem(chosen);
                d->btnPrintPending->click();
            }
            d->btnCancel->click();
        });
        EXPECT_FALSE(TDlgPendingEwb_UI::Show(nullptr, tid));
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        EXPECT_EQ(server.requestCount(), requests);
        const QStringList pending = textsFrom(secondJobs);
        EXPECT_EQ(pending.join(QLatin1Char('\n')), straight.join(QLatin1Char('\n')));
        for (const QString& text : pending) {
            if (c.ChildrenOnly && !text.contains(QStringLiteral("母单号")))
                continue;
            for (const QString& routing : c.Routing)
                EXPECT_TRUE(text.contains(routing)) << routing.toStdString() << " in " << text.toStdString();
        }
        // Each number in its place of the shipment, printed, as after the straight print.
        EXPECT_EQ(StoredLabels().join(QLatin1Char('\n')), labels.join(QLatin1Char('\n')));
        QStringList packages;
        for (const QString& label : labels)
            packages << label.section(QLatin1Char(' '), 3, 3);
        packages.sort();
        EXPECT_EQ(packages.join(QLatin1Char(',')), QStringLiteral("1/3,2/3,3/3"));
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        if (HasFailure())
            break;
    }
    TPrintOldEwbAction::PauseMs() = 1;
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// A recorded number whose stored answer cannot be read (none was kept) is
// refused from the pending window, and what the window and the box offer
// is what the courier really has: a give-back where there is one (Anneng,
// Yunda), otherwise the advice to have the courier void it (Ky answers
// "没有单号回收功能", Sure and Unitop have no give-back).
TEST_F(DirectActionsTest, ANumberThatCannotPrintIsOfferedOnlyAGiveBackTheCourierHas)
{
    struct Case {
        const char* Name;
        int Company;
        bool GiveBack;
    };
    TPrintOldEwbAction::PauseMs() = 0;
    for (const Case& c : {Case {"Anneng", EwbCompany::Anneng, true}, Case {"Ky", EwbCompany::Ky, false},
             Case {"Sure", EwbCompany::Sure, false}, Case {"Unitop", EwbCompany::Unitop, false}}) {
        SCOPED_TRACE(c.Name);
        const int tid = templateOf.value(c.Company);
        TExpressTrack old;
        old.TemplateID = tid;
        old.SetReceiverAddressRecord(Content(1).ReceiverAddress);
        old.EwbContent = Content(1).ToLastValuesText();
        old.EwbNo = QStringLiteral("NO-%1").arg(c.Company);
        old.OpenPlatform = QStringLiteral("vr\\test");
        old.CopiesCount = EwbState::Obtained;
        ASSERT_TRUE(TEwbUtils::InsertTrack(old));
        EXPECT_EQ(TEwbUtils::CanGiveBack(tid), c.GiveBack);

        QString notice;
        bool giveBackButton = false;
        ui.Messages.clear();
        if (c.GiveBack)
            ui.MessageAnswers.enqueue(MsgFlags::ResultNo); // 【否】暂不处理
        modaldriver::WhenShown<TDlgPendingEwb>([&notice, &giveBackButton](TDlgPendingEwb* d) {
            notice = d->lblText->text();
            giveBackButton = d->btnGiveBack->isVisible();
            d->btnPrintPending->click();
            d->btnCancel->click();
        });
        EXPECT_FALSE(TDlgPendingEwb_UI::Show(nullptr, tid));
        EXPECT_TRUE(pdf.jobs.isEmpty());
        ASSERT_EQ(ui.Messages.size(), 1);
        const ShownMessage& box = ui.Messages[0];
        EXPECT_EQ(box.Caption, QStringLiteral("不能打印"));
        EXPECT_EQ(giveBackButton, c.GiveBack);
        EXPECT_EQ(notice.section(QLatin1Char('\n'), 0, 0).contains(QStringLiteral("回收")), c.GiveBack)
            << notice.toStdString();
        const QString line = notice.section(QLatin1Char('\n'), 1, 1);
        EXPECT_TRUE(line.startsWith(QStringLiteral("· NO-%1（张三）：没有面单数据").arg(c.Company)))
            << line.toStdString();
        if (c.GiveBack) {
            EXPECT_TRUE(line.endsWith(QStringLiteral("请回收这个单号。"))) << line.toStdString();
            EXPECT_TRUE(box.Text.contains(QStringLiteral("【是】回收这个单号"))) << box.Text.toStdString();
            EXPECT_EQ(box.Flags & 0x0F, MsgFlags::YesNo);
        } else {
            for (const QString& text : {line, box.Text}) {
                EXPECT_FALSE(text.contains(QStringLiteral("请回收"))) << text.toStdString();
                EXPECT_TRUE(
                    text.endsWith(QStringLiteral("没有单号回收功能，请联系快递公司业务员作废这个单号。")))
                    << text.toStdString();
            }
            EXPECT_FALSE(box.Text.contains(QStringLiteral("【是】"))) << box.Text.toStdString();
            EXPECT_EQ(box.Flags & 0x0F, MsgFlags::OK);
        }
        EXPECT_EQ(Track(old.TrackID)->CopiesCount, EwbState::Obtained);
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
    }
    TPrintOldEwbAction::PauseMs() = 1;
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

// A Ky child recorded without the answer it came with has no routing of its
// own: from the pending window it is not drawn on its master's values (the
// master's network, package 1/3), and the box names it and what to do.
TEST_F(DirectActionsTest, AKyChildWithoutItsAnswerIsNeverDrawnOnItsMastersValues)
{
    auto master = Master(EwbCompany::Ky, 3, mmMasteChild);
    ASSERT_TRUE(master->Virtual_Execute_Print()) << ui.LastMessage().toStdString();
    const auto printed = Track(master->FOutput.TrackID);
    TExpressTrack child = TEwbMasterActionUtils::ChildTrack(*printed, printed->TemplateID,
        QStringLiteral("KY1-9"), QString(), QString(), QStringLiteral("vr\\ky"));
    child.InnerValuesText = printed->InnerValuesText;
    child.CopiesCount = EwbState::Obtained;
    ASSERT_TRUE(TEwbUtils::InsertTrack(child));

    TPrintOldEwbAction::PauseMs() = 0;
    ui.Messages.clear();
    modaldriver::WhenShown<TDlgPendingEwb>([](TDlgPendingEwb* d) {
        d->btnPrintPending->click();
        d->btnCancel->click();
    });
    EXPECT_FALSE(TDlgPendingEwb_UI::Show(nullptr, printed->TemplateID));
    TPrintOldEwbAction::PauseMs() = 1;
    EXPECT_EQ(pdf.jobs.size(), 1);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Caption, QStringLiteral("子单没有打印"));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("不能打印：KY1-9")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_TRUE(
        ui.Messages[0].Text.endsWith(QStringLiteral("没有单号回收功能，请联系快递公司业务员作废这个单号。")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_EQ(Track(child.TrackID)->CopiesCount, EwbState::Obtained);
}

} // namespace directactionstest_detail

namespace directactionstest_detail {

using killedchild::StopHere;

// A choice made in the electronic-waybill tab, as the kill test's child
// makes it, and what the next print shows of it.
struct TEwbChoice {
    const char* Key;
    int Parcels;
    std::function<void(TFormEwb&)> Make;
    std::function<void()> Check;
};

struct TEveryPlatform;

class EwbChoicesTest : public DirectActionsTest {
protected:
    void SetUpEveryPlatform(TEveryPlatform& AEvery);
    void SetUp() override
    {
        DirectActionsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The shop's settings row, which the tab remembers its values in.
        if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
            ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("insert into t_Sys (ID) values (1)")));
            db.CommitTrans();
        }
    }
    // One Ky label was asked for, its request carrying AText.
    void ExpectOneLabelAskedWith(const QString& AText)
    {
        QStringList bodies;
        for (const FakeHttpRequest& rq : server.requests())
            if (rq.header("method") == "open.api.openCommon.planOrder")
                bodies << QString::fromUtf8(rq.body);
        ASSERT_EQ(bodies.size(), 1) << ui.LastMessage().toStdString();
        EXPECT_TRUE(bodies[0].contains(AText)) << bodies[0].toStdString();
    }
    std::vector<TEwbChoice> Choices()
    {
        return {
            {"payment", 1,
                [](TFormEwb& AForm) {
                    PickWithKeys(AForm.frmEwb->cboPayment, QStringLiteral("收方付\\到付"));
                    StopHere("payment");
                },
                [this] {
                    ExpectOneLabelAskedWith(QStringLiteral("\"payMode\":20"));
                    EXPECT_EQ(pdf.jobs.size(), 1);
                }},
            {"package-mode", 3,
                [this](TFormEwb& AForm) {
                    TypeParcel(*AForm.frmEwb, 3);
                    // Chosen and confirmed; killed before the print asks for a number.
                    modaldriver::WhenShown<TDlgSelectEwbPrinter>([this](TDlgSelectEwbPrinter* d) {
                        TypeCopies(d, 3);
                        d->rbMasterChild->click();
                        EXPECT_TRUE(d->rbMasterChild->isVisible() && d->rbMasterChild->isChecked());
                        ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
                        d->btnOK->click();
                        if (!d->isVisible())
                            StopHere("package-mode");
                        d->reject();
                    });
                    AForm.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
                    ADD_FAILURE() << "the dialog stayed open: " << ui.LastMessage().toStdString();
                },
                [this] {
                    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 1) << ui.LastMessage().toStdString();
                    EXPECT_EQ(KyCalls("open.api.openCommon.createChildYdCode"), 1);
                    EXPECT_EQ(StoredLabels(),
                        QStringList({QStringLiteral("KY1-2 of KY10001 2/3 printed"),
                            QStringLiteral("KY1-3 of KY10001 3/3 printed"),
                            QStringLiteral("KY10001 of KY10001 1/3 printed")}));
                }},
            // The monthly account says who pays: the one typed is the one
            // the next label bills, the tab's and the template's alike.
            {"monthly-account", 1,
                [](TFormEwb& AForm) {
                    QLineEdit* account = AForm.frmEwb->EditMonthlyAccountNo;
                    account->setFocus();
                    account->selectAll();
                    QTest::keyClicks(account, QStringLiteral("0755999"));
                    StopHere("monthly-account");
                },
                [this] { ExpectOneLabelAskedWith(QStringLiteral("\"paymentCustomer\":\"0755999\"")); }},
        };
    }
    // A parcel typed into the tab: sender, receiver, goods, AParcels
    // parcels, a monthly account, the first service, and the first payment
    // unless the tab shows one.
    static void TypeParcel(TFrameEwb& AFrame, int AParcels)
    {
        const TEwbContentRecord c = Content(AParcels);
        AFrame.frmSender->SetAddressRecord(c.SenderAddress);
        AFrame.frmReceiver->SetAddressRecord(c.ReceiverAddress);
        AFrame.cboGoodsName->setEditText(c.GoodsName);
        AFrame.cboGoodsQty->setEditText(c.GoodsQty);
        // An account the tab remembers stays, as a user leaves it.
        if (AFrame.EditMonthlyAccountNo->text().isEmpty())
            AFrame.EditMonthlyAccountNo->setText(QStringLiteral("0755123"));
        AFrame.cboService->setCurrentIndex(0);
        if (AFrame.cboPayment->currentText().isEmpty())
            AFrame.cboPayment->setCurrentIndex(0);
    }
    // The number of labels typed into the printer dialog.
    static void TypeCopies(TDlgSelectEwbPrinter* ADialog, int ACopies)
    {
        ADialog->EditBasicCopies->selectAll();
        QTest::keyClicks(ADialog->EditBasicCopies, QString::number(ACopies));
        ASSERT_EQ(ADialog->EditBasicCopies->value(), ACopies);
    }

public:
    // For every platform: its template chosen, the sheet at APath imported
    // into a fresh sheet window, and ARun on that window.
    void OnEverySheet(const TEveryPlatform& AEvery, const QString& APath,
        const std::function<void(const QString& APlatform, TFormExpressP2& ASheet)>& ARun);
    // A pick in a drop-down list with the arrow keys, as a user makes it.
    static void PickWithKeys(QComboBox* ACombo, const QString& AText)
    {
        const int target = ACombo->findText(AText);
        ASSERT_GE(target, 0) << AText.toStdString();
        ACombo->setFocus();
        while (ACombo->currentIndex() != target) {
            const int before = ACombo->currentIndex();
            QTest::keyClick(ACombo, before < target ? Qt::Key_Down : Qt::Key_Up);
            ASSERT_NE(ACombo->currentIndex(), before);
        }
    }
};

// Started by the kill test: the electronic-waybill tab on the Ky template,
// where the user makes the choice the test names; killed before the tab
// closes. Its options file is in the folder the test names.
class EwbChoicesKillChild : public EwbChoicesTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("PP_EWB_CHOICE").isEmpty())
            GTEST_SKIP() << "started by the kill test of EwbChoicesTest";
        TApplicationHelper::SetExeName(
            qEnvironmentVariable("PP_EWB_CHOICE_FOLDER") + QStringLiteral("/ParcelPrinter"));
        EwbChoicesTest::SetUp();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            EwbChoicesTest::TearDown();
    }
};

TEST_F(EwbChoicesKillChild, ChoosesUntilKilled)
{
    std::printf("DB %s\n", qPrintable(tempDb.path()));
    std::fflush(stdout);
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    names.Find_EwbBill_1002()->LastTemplateID = templateOf.value(EwbCompany::Ky);
    TFormEwb form;
    form.show();
    QApplication::processEvents();
    const QString key = qEnvironmentVariable("PP_EWB_CHOICE");
    for (const TEwbChoice& c : Choices())
        if (key == QLatin1String(c.Key))
            c.Make(form);
    std::puts("DONE");
    std::fflush(stdout);
}

// The payment picked in the tab, the monthly account typed there and the
// package mode chosen in the printer dialog are stored as they are made: after a kill, the next start's label
// for the same parcel is paid and split as chosen, without choosing again.
TEST_F(EwbChoicesTest, AChoiceMadeBeforeAKillIsWhatTheNextLabelCarries)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const QString ownDb = tempDb.path();
    for (const TEwbChoice& c : Choices()) {
        SCOPED_TRACE(c.Key);
        QTemporaryDir folder;
        const killedchild::TKilledChild child
            = killedchild::RunChildUntilCut(QStringLiteral("EwbChoicesKillChild.*"),
                {{QStringLiteral("PP_EWB_CHOICE"), QLatin1String(c.Key)},
                    {QStringLiteral("PP_EWB_CHOICE_FOLDER"), folder.path()}});
        ASSERT_TRUE(child.Said.contains(QStringLiteral("CUT ") + QLatin1String(c.Key)))
            << child.Said.toStdString();

        // The next start: the child's database and options file.
        ASSERT_TRUE(db.CloseConnection());
        db.SetConnectionParams_Local_UTF8(child.ValueOf(QStringLiteral("DB")));
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        templates.LoadFromDB_All();
        TApplicationHelper::SetExeName(folder.filePath(QStringLiteral("ParcelPrinter")));
        options.LoadFromIni();
        server.clearRequests();
        pdf.jobs.clear();
        names.Find_EwbBill_1002()->LastTemplateID = templateOf.value(EwbCompany::Ky);
        {
            TFormEwb form;
            TypeParcel(*form.frmEwb, c.Parcels);
            if (c.Parcels > 1)
                ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
            modaldriver::WhenShown<TDlgSelectEwbPrinter>([&c](TDlgSelectEwbPrinter* d) {
                TypeCopies(d, c.Parcels);
                modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
                d->btnOK->click();
            });
            form.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
            c.Check();
        }
        EXPECT_FALSE(child.Said.contains(QStringLiteral("Failure"))) << child.Said.toStdString();

        TApplicationHelper::SetExeName(QString());
        ASSERT_TRUE(db.CloseConnection());
        QFile::remove(child.ValueOf(QStringLiteral("DB")));
        db.SetConnectionParams_Local_UTF8(ownDb);
        ASSERT_TRUE(db.OpenConnection(false));
        templates.LoadFromDB_All();
        if (HasFailure())
            return;
    }
}

// 跨越一票多件 chosen for three parcels stays the shop's choice until it is
// chosen otherwise. A one-label dialog, of another courier or of Ky, where the
// choice is not offered, cancelled by Esc or by Tab to 取消 and Enter, or
// confirmed, leaves it in the options file; a cancelled one stores nothing at
// all. The next three-parcel Ky dialog opens on 一票多件.
TEST_F(EwbChoicesTest, AOneLabelDialogLeavesTheShopsPackageModeAsChosen)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    sys.Setting()->Ewb->YundaCustomerNo = scope->Account.YundaCustomerNo;
    sys.Setting()->Ewb->YundaCustomerPassword = scope->Account.YundaCustomerPassword;
    sys.Setting()->Ewb->SureSiteNo = scope->Account.SureSiteNo;
    sys.Setting()->Ewb->SureCustomerNo = scope->Account.SureCustomerNo;
    sys.Setting()->Ewb->SurePickerName = scope->Account.SurePickerName;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    OwnProgramFolder folder;
    const QString optionsFile = TOptions::GetIniFileFullPath();
    const auto fileText = [&optionsFile] {
        QFile f(optionsFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const auto storedMode = [&optionsFile] {
        return TMemIniFile(optionsFile)
            .ReadString(
                QStringLiteral("Ewb"), QStringLiteral("MutiplePackagePrintMode"), QStringLiteral("(none)"));
    };
    const auto print
        = [this](int ACompany, int AParcels, const std::function<void(TDlgSelectEwbPrinter*)>& AInDialog) {
              names.Find_EwbBill_1002()->LastTemplateID = templateOf.value(ACompany);
              TFormEwb form;
              TypeParcel(*form.frmEwb, AParcels);
              bool shown = false;
              modaldriver::WhenShown<TDlgSelectEwbPrinter>([&](TDlgSelectEwbPrinter* d) {
                  shown = true;
                  d->activateWindow();
                  AInDialog(d);
              });
              form.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
              EXPECT_TRUE(shown) << ui.LastMessage().toStdString();
          };
    const auto confirm = [this](TDlgSelectEwbPrinter* d) {
        modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
        typedkeys::AtCaret(QStringLiteral("\r"));
        if (d->isVisible()) {
            ADD_FAILURE() << "not confirmed: " << ui.LastMessage().toStdString();
            d->reject();
        }
    };

    print(EwbCompany::Ky, 3, [this, &confirm](TDlgSelectEwbPrinter* d) {
        TypeCopies(d, 3);
        d->rbMasterChild->click();
        ASSERT_TRUE(d->rbMasterChild->isVisible() && d->rbMasterChild->isChecked());
        ui.MessageAnswers.enqueue(6); // "真的要一次性打印 3 张电子面单吗？"
        confirm(d);
    });
    ASSERT_EQ(storedMode(), "1");

    struct Case {
        int Company;
        const char* Close; // "Esc", "Tab" (to 取消, then Enter) or "Enter" (confirmed)
    };
    const Case cases[] = {
        {EwbCompany::Yunda, "Esc"},
        {EwbCompany::Yunda, "Tab"},
        {EwbCompany::Sure, "Esc"},
        {EwbCompany::Ky, "Tab"},
        {EwbCompany::Yunda, "Enter"},
        {EwbCompany::Ky, "Enter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Company) + " " + c.Close);
        const QByteArray before = fileText();
        const bool confirmed = std::string_view(c.Close) == "Enter";
        print(c.Company, 1, [&](TDlgSelectEwbPrinter* d) {
            EXPECT_FALSE(d->rbMasterChild->isVisible());
            if (confirmed) {
                confirm(d);
            } else if (std::string_view(c.Close) == "Esc") {
                typedkeys::Esc(d->focusWidget() ? d->focusWidget() : d);
            } else {
                for (int n = 0; n < 30 && d->focusWidget() != d->btnCancel; ++n)
                    typedkeys::Tab(d->focusWidget() ? d->focusWidget() : d);
                EXPECT_EQ(d->focusWidget(), d->btnCancel);
                typedkeys::Enter(d->focusWidget() ? d->focusWidget() : d);
            }
            if (d->isVisible()) {
                ADD_FAILURE() << "still open";
                d->reject();
            }
        });
        EXPECT_EQ(storedMode(), "1");
        if (!confirmed) {
            EXPECT_EQ(fileText().toStdString(), before.toStdString());
        }
    }

    bool offered = false;
    print(EwbCompany::Ky, 3, [&offered](TDlgSelectEwbPrinter* d) {
        TypeCopies(d, 3);
        offered = d->rbMasterChild->isVisible() && d->rbMasterChild->isChecked();
        typedkeys::Esc(d->focusWidget() ? d->focusWidget() : d);
    });
    EXPECT_TRUE(offered);
    EXPECT_EQ(storedMode(), "1");
}

// A sender taken from the address book in the tab (选择发件人, a row
// chosen, 确定) is what the tab remembers at once, as a typed one is: a
// crash before the tab closes brings back the sender chosen, not the one
// before it.
TEST_F(EwbChoicesTest, ASenderChosenFromTheBookIsRememberedTheMomentItIsChosen)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TExpressAddressList book;
    ScopedSlot<TExpressAddressList> bookSlot {ExpressAddressListSlot(), &book};
    TAddressRecord shop;
    shop.SetName(QStringLiteral("王店主"));
    shop.SetPhoneMobileNo(QStringLiteral("13700001234"));
    shop.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技路9号"));
    ASSERT_TRUE(book.SaveAddressRecord(shop, true));
    names.Find_EwbBill_1002()->LastTemplateID = templateOf.value(EwbCompany::Ky);
    TFormEwb form;
    form.show();
    QApplication::processEvents();
    modaldriver::WhenShown<TDlgExpressAddressList>([](TDlgExpressAddressList* d) {
        d->lvMain->selectRow(0);
        d->btnOK->click();
    });
    form.findChild<QToolButton*>(QStringLiteral("btnSelectSender"))->click();
    ASSERT_EQ(form.frmEwb->frmSender->EditName->text(), QStringLiteral("王店主"));
    TEwbContentRecord remembered;
    remembered.FromLastValuesText(TEwbTemplateValues::LoadLastEwbContent_Sys());
    EXPECT_EQ(remembered.SenderAddress.Name(), QStringLiteral("王店主"));
    EXPECT_EQ(remembered.SenderAddress.DetailedAddress(), QStringLiteral("广东省深圳市南山区科技路9号"));
    EXPECT_TRUE(remembered.ReceiverAddress.IsAllEmpty());
}

// The electronic batch window writes each row's goods into the tab's boxes;
// closing it remembers the tab's own goods, not the last row's, so the tab
// and a batch with the goods column unticked print the tab's own goods.
TEST_F(DirectActionsTest, TheElectronicBatchRemembersItsOwnGoodsNotItsLastRows)
{
    if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ASSERT_TRUE(db.DoExecNonQuery(QStringLiteral("insert into t_Sys (ID) values (1)")));
        db.CommitTrans();
    }
    TEwbContentRecord own = Content(1);
    own.ReceiverAddress.Clear();
    own.GoodsName = QStringLiteral("衣服");
    ASSERT_TRUE(TEwbTemplateValues::SaveLastEwbContent_Sys(own.ToLastValuesText()));
    const std::unique_ptr<TFormExpressP2> opened = OpenKySheet();
    TFormExpressP2& sheet = *opened;
    TDataSet& d = *sheet.frmGrid->FDataSet;
    for (const auto& [name, goods] : {std::pair {"张三", "书籍"}, std::pair {"李四", "茶叶"}}) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QString::fromUtf8(name));
        d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
            .SetAsString(QStringLiteral("上海市浦东新区世纪大道1号"));
        d.FieldByName(QStringLiteral("GoodsContent")).SetAsString(QString::fromUtf8(goods));
        d.Post();
    }
    const auto clickGoodsTick = [&sheet] {
        QTreeWidgetItem* item
            = sheet.frmTree->findItems(QStringLiteral("货物内容"), Qt::MatchExactly).value(0);
        ASSERT_TRUE(item);
        QTest::mouseClick(
            sheet.frmTree->viewport(), Qt::LeftButton, {}, sheet.frmTree->visualItemRect(item).center());
    };
    // The goods the batch window shows on its first row, or after "下一个" on its second.
    const auto goodsInBatch = [&sheet, &d](bool ASecondRow) {
        QString goods;
        modaldriver::WhenShown<TFormPrintEwbForP2>([&goods, ASecondRow](TFormPrintEwbForP2* w) {
            if (ASecondRow)
                w->btnNext->click();
            goods = w->frmEwb->cboGoodsName->currentText();
            w->reject();
        });
        d.First();
        sheet.findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
        return goods;
    };

    clickGoodsTick();
    EXPECT_EQ(goodsInBatch(true), QStringLiteral("茶叶"));
    {
        TFormEwb tab;
        EXPECT_EQ(tab.frmEwb->cboGoodsName->currentText(), QStringLiteral("衣服"));
    }
    clickGoodsTick();
    EXPECT_EQ(goodsInBatch(false), QStringLiteral("衣服"));
}

// A row of the electronic batch that already has its number is one parcel:
// "打印当前电子面单" on it again asks before a second number is bought (the
// old one is reprinted with 重打旧单); 否 buys nothing, 是 buys one.
TEST_F(EwbChoicesTest, PrintingABatchRowThatHasItsNumberAsksBeforeBuyingAnother)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const std::unique_ptr<TFormExpressP2> sheet = OpenKySheet();
    TDataSet& d = *sheet->frmGrid->FDataSet;
    d.Append();
    d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QStringLiteral("张三"));
    d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
        .SetAsString(QStringLiteral("上海市浦东新区世纪大道1号"));
    d.FieldByName(QStringLiteral("ReceiverPhoneMobileNo")).SetAsString(QStringLiteral("13812345678"));
    d.Post();
    d.First();
    QStringList asked;
    int requests = -1;
    modaldriver::WhenShown<TFormPrintEwbForP2>([this, &asked, &requests](TFormPrintEwbForP2* w) {
        PickWithKeys(w->frmEwb->cboPayment, QStringLiteral("收方付\\到付"));
        PickWithKeys(w->frmEwb->cboService, QStringLiteral("次日达"));
        modaldriver::EveryShown passed([](QWidget* AWindow) {
            if (auto* p = qobject_cast<TDlgSelectEwbPrinter*>(AWindow))
                QTimer::singleShot(0, p->btnOK, &QPushButton::click);
            else if (auto* s = qobject_cast<TDlgEwbSuccess*>(AWindow))
                QTimer::singleShot(0, s->btnOK, &QPushButton::click);
        });
        w->btnPrintCurrent->click();
        ui.MessageAnswers.enqueue(7); // 否
        w->btnPrintCurrent->click();
        asked << ui.LastMessage();
        requests = KyCalls("open.api.openCommon.planOrder");
        ui.MessageAnswers.enqueue(6); // 是
        w->btnPrintCurrent->click();
        w->reject();
    });
    sheet->findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(asked.value(0).contains(QStringLiteral("KY10001"))) << asked.value(0).toStdString();
    EXPECT_TRUE(asked.value(0).contains(QStringLiteral("重打旧单"))) << asked.value(0).toStdString();
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 2);
}

// What a courier or the Cainiao gateway was sent, readable: the form
// decoded, Yunda's base64 order opened.
QString SentText(const FakeHttpRequest& ARequest)
{
    QString text = QUrl::fromPercentEncoding(ARequest.body);
    const QString xml = ARequest.formValue(QStringLiteral("xmldata"));
    if (!xml.isEmpty())
        text += QString::fromUtf8(QByteArray::fromBase64(xml.toLatin1()));
    return text;
}

QByteArray SmallPreview()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

// Every platform a shop prints on: Cainiao (its gateway on the couriers'
// fake, its print component faked) and the five couriers on the shop's
// starter labels, each with its account and a printer.
struct TEveryPlatform {
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TCainiaoTemplateList cainiao;
    ScopedSlot<TCainiaoTemplateList> cainiaoSlot {CainiaoTemplateListSlot(), &cainiao};
    ewbtest::Answers answers;
    std::unique_ptr<ewbtest::FakeComponent> component;
    std::unique_ptr<ewbtest::ComponentScope> componentScope;
    int cainiaoNo = 0;
    int sureNo = 0;
    // (name, template) of each platform, Cainiao first, then by company.
    QList<std::pair<QString, int>> platforms;
};

} // namespace directactionstest_detail

void directactionstest_detail::EwbChoicesTest::SetUpEveryPlatform(TEveryPlatform& AEvery)
{
    TSettingField_Ewb& account = *AEvery.sys.Setting()->Ewb;
    const TSettingField_Ewb& shop = scope->Account;
    account.YundaCustomerNo = shop.YundaCustomerNo;
    account.YundaCustomerPassword = shop.YundaCustomerPassword;
    account.AnnengCustomerCode = shop.AnnengCustomerCode;
    account.KyClientID = shop.KyClientID;
    account.SureSiteNo = shop.SureSiteNo;
    account.SureCustomerNo = shop.SureCustomerNo;
    account.SurePickerName = shop.SurePickerName;
    account.UnitopCompanyID = shop.UnitopCompanyID;
    account.UnitopCustomerID = shop.UnitopCustomerID;
    account.UnitopCustomerCode = shop.UnitopCustomerCode;
    AEvery.sys.Setting()->Cainiao->AccessToken = QStringLiteral("T");

    constexpr int kCainiao = 81000101;
    {
        auto t = std::make_unique<TCainiaoTemplate>();
        t->TemplateID = kCainiao;
        t->cpCode = QStringLiteral("YTO");
        t->cpName = QStringLiteral("圆通速递");
        t->TemplateName = QStringLiteral("圆通 一联单");
        t->PaperWidth = 76;
        t->PaperHeight = 130;
        t->StandardTemplateUrl = QStringLiteral("https://cloudprint.cainiao.com/template/standard/1/2");
        AEvery.cainiao.Add(std::move(t));
    }
    AEvery.answers.previewUrl = server.url(QStringLiteral("/preview.jpg"));
    AEvery.component = std::make_unique<ewbtest::FakeComponent>(std::ref(AEvery.answers));
    AEvery.componentScope = std::make_unique<ewbtest::ComponentScope>(AEvery.component->Url());
    server.on(
        "GET", QStringLiteral("/preview.jpg"), FakeHttpResponse::bytes(200, SmallPreview(), "image/jpeg"));
    server.on("POST", QStringLiteral("/gateway/link.do"), [&AEvery](const FakeHttpRequest&) {
        return FakeHttpResponse::json(200,
            QStringLiteral(
                R"({"success":true,"waybillCloudPrintResponseList":[{"waybillCode":"YT90000000%1",)"
                R"("printData":"{\"encryptedData\":\"e\",\"signature\":\"s\"}","objectId":"o1"}]})")
                .arg(++AEvery.cainiaoNo)
                .toUtf8());
    });
    TEwbCainiaoActions::Register();
    options.EwbPrinters.AddPrinterName(kCainiao, kPrinter);
    // Sure answers one parcel with its master alone (no child left waiting).
    server.on("POST", QLatin1String(TSureHttpClient_NewMaster::Path), [&AEvery](const FakeHttpRequest&) {
        return FakeHttpResponse::json(200,
            QStringLiteral(R"({"success":true,"data":[{"waybillNum":"SU90%1","disCenterName":"上海中心",)"
                           R"("destination":"浦东"}]})")
                .arg(++AEvery.sureNo)
                .toUtf8());
    });
    AEvery.platforms = {{QStringLiteral("菜鸟"), kCainiao}};

    // The couriers' starter labels, as a shop prints them.
    TDatabaseUpdate::CopyStarterData_Ewb();
    ASSERT_TRUE(templates.LoadFromDB_All());
    for (int company :
        {EwbCompany::Yunda, EwbCompany::Anneng, EwbCompany::Ky, EwbCompany::Sure, EwbCompany::Unitop}) {
        int starter = 0;
        for (TBillTemplate* t : templates.PickTemplateListOfBill(1002))
            if (t->CompanyID == company && t->TemplateID > 990100 && t->TemplateID < 990200)
                starter = t->TemplateID;
        ASSERT_GT(starter, 0) << company;
        options.EwbPrinters.AddPrinterName(starter, kPrinter);
        AEvery.platforms << std::pair {QStringLiteral("快递%1").arg(company), starter};
    }
    TEwbSetup::InstallHooks();
    TEwbSetup::InstallScreenHooks();
    TExpressP2Files::Folder() = dir.path() + QLatin1Char('/');
}

namespace directactionstest_detail {

// One job's values stay in that job. In the 电子面单 tab a parcel is printed
// with a weight, a count and a remark typed and a payment picked there;
// the tab closes and remembers them. A batch from a sheet without those
// columns then prints a row: on every platform (Cainiao and the five
// couriers, on the shop's starter labels) the row's request, its label and
// its record carry none of the tab's parcel values (the row, counting no
// parcels of its own, is one parcel).
TEST_F(EwbChoicesTest, ABatchRowSendsAndPrintsNoneOfTheTabsParcelValues)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    ewbtest::FakeComponent& component = *every.component;
    const QList<std::pair<QString, int>>& platforms = every.platforms;

    const QString weight = QStringLiteral("7.35");
    const QString remark = QStringLiteral("易碎勿压");
    const QString freight = QStringLiteral("13.7");
    for (const auto& [platform, templateID] : platforms) {
        SCOPED_TRACE(platform.toStdString());
        names.Find_EwbBill_1002()->LastTemplateID = templateID;
        const int tracksBefore = TrackCount();
        QString paid; // the payment picked in the tab, when it offers a choice
        QStringList typed;
        {
            TFormEwb tab;
            tab.show();
            QApplication::processEvents();
            TFrameEwb& f = *tab.frmEwb;
            TypeParcel(f, 1);
            for (const auto& [box, text] : {std::pair<QWidget*, QString> {f.cboGoodsWeight, weight},
                     {f.cboGoodsQty, QStringLiteral("2")}, {f.cboRemark, remark}, {f.EditFreight, freight}})
                if (box->isVisible()) {
                    typedkeys::Retype(box, text);
                    typed << box->objectName();
                }
            if (f.cboPayment->isVisible() && f.cboPayment->count() > 1) {
                PickWithKeys(f.cboPayment, f.cboPayment->itemText(f.cboPayment->count() - 1));
                paid = f.cboPayment->currentText();
            }
            modaldriver::WhenShown<TDlgSelectEwbPrinter>([](TDlgSelectEwbPrinter* d) {
                TypeCopies(d, 1);
                modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* w) { w->btnOK->click(); });
                d->btnOK->click();
            });
            tab.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
        }
        ASSERT_GT(TrackCount(), tracksBefore) << ui.LastMessage().toStdString();
        ASSERT_TRUE(typed.contains(QStringLiteral("cboRemark"))) << typed.join(u',').toStdString();

        const int lastTrack
            = db.DoSelect_ScalarInt(QStringLiteral("select max(TrackID) from t_Express_Track"));
        const qsizetype requestsBefore = server.requests().size();
        const qsizetype componentBefore = component.Requests().size();
        const qsizetype jobsBefore = pdf.jobs.size();
        QString rowPaid; // the payment picked in the batch window, when it asks for one
        {
            TFormExpressP2 sheet;
            sheet.show();
            QApplication::processEvents();
            TDataSet& d = *sheet.frmGrid->FDataSet;
            d.Append();
            d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(QStringLiteral("王五"));
            d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
                .SetAsString(QStringLiteral("广东省深圳市南山区科技园1号"));
            d.FieldByName(QStringLiteral("ReceiverPhoneMobileNo")).SetAsString(QStringLiteral("13912345678"));
            d.Post();
            d.First();
            modaldriver::WhenShown<TFormPrintEwbForP2>([&rowPaid](TFormPrintEwbForP2* w) {
                // A payment is the batch's own choice, made here where it is offered.
                QComboBox* payment = w->frmEwb->cboPayment;
                if (payment->isVisible() && payment->currentText().isEmpty()) {
                    for (int i = 0; i < payment->count() && rowPaid.isEmpty(); ++i)
                        rowPaid = payment->itemText(i);
                    PickWithKeys(payment, rowPaid);
                }
                modaldriver::WhenShown<TDlgSelectBatchPrinter>(
                    [](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
                w->btnPrintBatch->click();
                w->reject();
            });
            sheet.findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
            d.EmptyDataSet(); // the next platform's sheet starts empty
        }

        // The row's record, printed.
        QStringList stored;
        db.DoSelect_EachRow(QStringLiteral("select * from t_Express_Track where TrackID>%1").arg(lastTrack),
            [&stored](const TDataSet& ARow) {
                for (int i = 0; i < ARow.FieldCount(); ++i)
                    stored << ARow.Fields(i)->FieldName() + QLatin1Char('=') + ARow.Fields(i)->AsString();
            });
        ASSERT_FALSE(stored.isEmpty()) << ui.LastMessage().toStdString();
        EXPECT_TRUE(stored.contains(QStringLiteral("RECEIVERNAME=王五"), Qt::CaseInsensitive))
            << stored.join(u'|').toStdString();
        // What went out: the requests and the label (the couriers' page, Cainiao's print task).
        QString sent;
        for (qsizetype i = requestsBefore; i < server.requests().size(); ++i)
            sent += SentText(server.requests()[i]) + QLatin1Char('\n');
        QString printed;
        for (qsizetype i = jobsBefore; i < pdf.jobs.size(); ++i)
            printed += JobText(i + 1);
        const QStringList tasks = component.Requests().mid(componentBefore);
        printed += tasks.join(u'\n');
        EXPECT_FALSE(printed.isEmpty());
        for (const QString& value : {weight, remark, freight}) {
            EXPECT_FALSE(sent.contains(value)) << value.toStdString() << " sent: " << sent.toStdString();
            EXPECT_FALSE(printed.contains(value))
                << value.toStdString() << " printed: " << printed.toStdString();
            EXPECT_FALSE(stored.join(u'|').contains(value))
                << value.toStdString() << " stored: " << stored.join(u'|').toStdString();
        }
        EXPECT_FALSE(stored.contains(QStringLiteral("GOODSQTY=2"), Qt::CaseInsensitive))
            << stored.join(u'|').toStdString();
        const QString content = stored
                                    .filter(QRegularExpression(QStringLiteral("^EWBCONTENT="),
                                        QRegularExpression::CaseInsensitiveOption))
                                    .join(QString());
        EXPECT_EQ(TEwbContentRecord::ItemOf(content, QStringLiteral("GoodsQty")), QStringLiteral("1"))
            << content.toStdString();
        if (!paid.isEmpty()) {
            EXPECT_NE(TEwbContentRecord::ItemOf(content, QStringLiteral("PaymentText")), paid)
                << content.toStdString();
            EXPECT_NE(rowPaid, paid);
        }
        if (!rowPaid.isEmpty()) {
            EXPECT_EQ(TEwbContentRecord::ItemOf(content, QStringLiteral("PaymentText")), rowPaid)
                << content.toStdString();
        }
    }
}

// Three receivers, as a shop's sheet lists them: no 件数 column.
QString WriteReceiversSheet(const QString& AFolder)
{
    const QString path = AFolder + QStringLiteral("/receivers.csv");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QStringLiteral("收件人姓名,收件地址,收件人手机,货物内容\r\n"
                           "甲一,上海市浦东新区世纪大道1号,13812345671,书籍\r\n"
                           "乙二,广东省深圳市南山区科技园1号,13812345672,茶叶\r\n"
                           "丙三,北京市朝阳区建国路1号,13812345673,毛巾\r\n")
                .toUtf8());
    return path;
}

// "打开Excel文件，并导入" with the sheet at APath, confirmed.
void ImportSheet(ScriptedUi& AUi, TFormExpressP2& ASheet, const QString& APath)
{
    AUi.PathAnswers.enqueue(APath);
    modaldriver::WhenShown<TDlgExpressImportP2>([](TDlgExpressImportP2* d) { d->btnOK->click(); });
    ASheet.findChild<QToolButton*>(QStringLiteral("btnOpenExcelFile"))->click();
    ASheet.frmGrid->FDataSet->First();
}

// A sheet without a 件数 column, imported and printed as a batch: each row
// is one parcel on every platform, as a single print from the tab is. The
// courier is asked for one parcel, the label prints 1/1 and the record
// keeps 1.
TEST_F(EwbChoicesTest, ASheetRowWithoutACountIsOneParcelOnEveryPlatform)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    // How each platform's request counts the parcels.
    const QMap<QString, QString> counted {{QStringLiteral("菜鸟"), QStringLiteral(R"("count":1})")},
        {QStringLiteral("快递%1").arg(EwbCompany::Yunda), QStringLiteral("<number>1</number>")},
        {QStringLiteral("快递%1").arg(EwbCompany::Anneng), QStringLiteral(R"(\"piece\":1,)")},
        {QStringLiteral("快递%1").arg(EwbCompany::Ky), QStringLiteral(R"("count":1,)")},
        {QStringLiteral("快递%1").arg(EwbCompany::Sure), QStringLiteral(R"("casesNum":1,)")},
        {QStringLiteral("快递%1").arg(EwbCompany::Unitop), QStringLiteral("<piece>1</piece>")}};
    const QString sheetPath = WriteReceiversSheet(dir.path());
    for (const auto& [platform, templateID] : every.platforms) {
        SCOPED_TRACE(platform.toStdString());
        names.Find_EwbBill_1002()->LastTemplateID = templateID;
        const int lastTrack
            = db.DoSelect_ScalarInt(QStringLiteral("select coalesce(max(TrackID),0) from t_Express_Track"));
        const qsizetype requestsBefore = server.requests().size();
        const qsizetype jobsBefore = pdf.jobs.size();
        QString told;
        {
            TFormExpressP2 sheet;
            sheet.show();
            QApplication::processEvents();
            ImportSheet(ui, sheet, sheetPath);
            ASSERT_EQ(sheet.frmGrid->FDataSet->RecordCount(), 3) << ui.LastMessage().toStdString();
            modaldriver::WhenShown<TFormPrintEwbForP2>([this, &told](TFormPrintEwbForP2* w) {
                // The choices the batch asks for, made here where they are offered.
                for (QComboBox* box : {w->frmEwb->cboPayment, w->frmEwb->cboService})
                    if (box->isVisible() && box->currentText().isEmpty())
                        PickWithKeys(box, box->itemText(box->count() - 1));
                modaldriver::WhenShown<TDlgSelectBatchPrinter>(
                    [](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
                w->btnPrintBatch->click();
                told = ui.LastMessage();
                w->reject();
            });
            sheet.findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
            sheet.frmGrid->FDataSet->EmptyDataSet(); // the next platform's sheet starts empty
        }
        ASSERT_EQ(told, QStringLiteral("已经将 3 个打印任务下发给打印机！"));

        // The records: the count column and the contents' count.
        QStringList counts;
        db.DoSelect_EachRow(QStringLiteral("select GoodsQty, EwbContent from t_Express_Track "
                                           "where TrackID>%1 order by TrackID")
                                .arg(lastTrack),
            [&counts](const TDataSet& ARow) {
                counts << ARow.Fields(0)->AsString().trimmed() + u'|'
                        + TEwbContentRecord::ItemOf(ARow.Fields(1)->AsString(), QStringLiteral("GoodsQty"));
            });
        EXPECT_EQ(counts, QStringList(3, QStringLiteral("1|1")));
        // The requests: one parcel each.
        int asked = 0;
        for (qsizetype i = requestsBefore; i < server.requests().size(); ++i)
            asked += SentText(server.requests()[i]).contains(counted.value(platform));
        EXPECT_EQ(asked, 3) << counted.value(platform).toStdString()
                            << " sent: " << SentText(server.requests().value(requestsBefore)).toStdString();
        // The labels (Cainiao's prints what its gateway answered to the request).
        if (platform != QStringLiteral("菜鸟")) {
            ASSERT_EQ(pdf.jobs.size() - jobsBefore, 3);
            for (qsizetype i = jobsBefore; i < pdf.jobs.size(); ++i)
                EXPECT_TRUE(JobText(i + 1).contains(QStringLiteral("件号：1/1")))
                    << JobText(i + 1).toStdString();
        }
    }
}

// A pause after every label: 取消，停止打印 at the first ends the batch on
// the row just printed, which the window stands on, its receiver shown.
TEST_F(EwbChoicesTest, ARefusedPauseLeavesTheBatchOnTheRowJustPrinted)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    const std::unique_ptr<TFormExpressP2> sheet = OpenKySheet();
    ImportSheet(ui, *sheet, WriteReceiversSheet(dir.path()));
    modaldriver::EveryShown pause([](QWidget* AWindow) {
        auto* d = qobject_cast<TBaseDlgOKCancel*>(AWindow);
        if (d && d->objectName() == QStringLiteral("DlgPrintExpressPause"))
            QTimer::singleShot(0, d, [d] { d->btnCancel->click(); });
    });
    QString told, title, position, receiver;
    modaldriver::WhenShown<TFormPrintEwbForP2>([&](TFormPrintEwbForP2* w) {
        PickWithKeys(w->frmEwb->cboPayment, QStringLiteral("收方付\\到付"));
        PickWithKeys(w->frmEwb->cboService, QStringLiteral("次日达"));
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* p) {
            p->rdoOneCount.first()->click();
            p->btnOK->click();
        });
        w->btnPrintBatch->click();
        told = ui.LastMessage();
        title = w->windowTitle();
        position = w->lblPosition->text();
        receiver = w->frmEwb->frmReceiver->EditName->text();
        w->reject();
    });
    sheet->findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
    EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 1);
    EXPECT_EQ(told, QStringLiteral("已经将 1 个打印任务下发给打印机！"));
    EXPECT_EQ(title, QStringLiteral("批量打印电子面单 [1/3]"));
    EXPECT_EQ(position, QStringLiteral("第1/3个地址"));
    EXPECT_EQ(receiver, QStringLiteral("甲一"));
}

// 打印电子面单 on a Cainiao template while its print component is not
// running: the error box says so and carries its help article; no number
// is asked for.
TEST_F(EwbChoicesTest, TheBoxThatThePrintComponentIsNotRunningCarriesItsHelpLink)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    every.componentScope.reset();
    every.componentScope = std::make_unique<ewbtest::ComponentScope>(QStringLiteral("ws://127.0.0.1:1"));
    names.Find_EwbBill_1002()->LastTemplateID = every.platforms.first().second;
    TFormEwb tab;
    tab.show();
    QApplication::processEvents();
    TypeParcel(*tab.frmEwb, 1);
    QStringList shown;
    modaldriver::WhenShown<TDlgMsgBoxWithUrl>([&shown](TDlgMsgBoxWithUrl* d) {
        shown << d->windowTitle() << d->IconName() << d->lblUrl->text()
              << d->Memo1->toPlainText() + d->lblBody->text();
        d->btnOK->click();
    });
    tab.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
    ASSERT_EQ(shown.size(), 4) << ui.LastMessage().toStdString();
    EXPECT_EQ(shown[0], QStringLiteral("错误"));
    EXPECT_EQ(shown[1], QStringLiteral("ImageStop"));
    EXPECT_EQ(shown[2], TWebHelpID::MakeHelpUrl(155));
    EXPECT_TRUE(shown[3].contains(QStringLiteral("您的电脑上尚未运行CAINIAO打印组件")))
        << shown[3].toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(every.component->Requests().isEmpty());
}

// ---------------------------------------------------------------- the batch's roads to a number

// The choices a batch asks for, made where they are offered.
void PickBatchChoices(TFormPrintEwbForP2* AWindow)
{
    // A choice that asks for nothing more: paid in cash if offered, else the
    // last one but a third party's (it needs its account).
    for (QComboBox* box : {AWindow->frmEwb->cboPayment, AWindow->frmEwb->cboService}) {
        if (!box->isVisible() || !box->currentText().isEmpty())
            continue;
        int pick = box->count() - 1;
        for (int i = box->count() - 1; i >= 0; --i)
            if (!box->itemText(i).isEmpty() && !box->itemText(i).contains(QStringLiteral("第三方"))
                && (pick == box->count() - 1 || box->itemText(i).contains(QStringLiteral("现付"))))
                pick = i;
        EwbChoicesTest::PickWithKeys(box, box->itemText(pick));
    }
}

// 打印电子面单 on the sheet; in the batch window AInWindow runs, then it closes.
void InBatchWindow(TFormExpressP2& ASheet, const std::function<void(TFormPrintEwbForP2*)>& AInWindow)
{
    modaldriver::WhenShown<TFormPrintEwbForP2>([AInWindow](TFormPrintEwbForP2* w) {
        PickBatchChoices(w);
        AInWindow(w);
        w->reject();
    });
    ASheet.frmGrid->FDataSet->First();
    ASheet.findChild<QToolButton*>(QStringLiteral("btnPrintEwb"))->click();
}

// 按顺序批量打印电子面单 with the skip box as ASkip leaves it (ticked,
// unticked, or as it was when empty), confirmed.
void PrintBatchWith(TFormPrintEwbForP2* AWindow, std::optional<bool> ASkip)
{
    modaldriver::WhenShown<TDlgSelectBatchPrinter>([ASkip](TDlgSelectBatchPrinter* p) {
        if (ASkip && p->chkIngorePrinted->isChecked() != *ASkip) {
            p->chkIngorePrinted->setFocus();
            QTest::keyClick(p->chkIngorePrinted, Qt::Key_Space);
        }
        p->btnOK->click();
    });
    AWindow->btnPrintBatch->click();
}

// What went out since a point: the requests to the couriers and the gateway,
// the labels (the couriers' pages, Cainiao's print tasks, previews left out).
struct TSentSince {
    qsizetype Requests = 0, Jobs = 0, Tasks = 0;
    int Tracks = 0;
};

int CainiaoPrints(const QStringList& ATasks)
{
    int n = 0;
    for (const QString& task : ATasks)
        n += task.contains(QStringLiteral("\"cmd\":\"print\""))
            && !task.contains(QStringLiteral("\"preview\":true"));
    return n;
}

// The receivers of the sheet, each with its number, as the table holds them.
QStringList NumberedRows(TDataSet& ADataSet)
{
    QStringList rows;
    const TField* name = ADataSet.FindField(QStringLiteral("ReceiverName"));
    const TField* no = ADataSet.FindField(QStringLiteral("ExpressNo"));
    const TField* printed = ADataSet.FindField(QStringLiteral("IsPrinted"));
    for (int r = 0; r < ADataSet.RecordCount(); ++r)
        rows << ADataSet.ValueAt(r, name).toString() + u'|' + ADataSet.ValueAt(r, no).toString()
                + (ADataSet.ValueAt(r, printed).toBool() ? QStringLiteral("|√") : QString());
    return rows;
}

void EwbChoicesTest::OnEverySheet(const TEveryPlatform& AEvery, const QString& APath,
    const std::function<void(const QString& APlatform, TFormExpressP2& ASheet)>& ARun)
{
    for (const auto& [platform, templateID] : AEvery.platforms) {
        SCOPED_TRACE(platform.toStdString());
        names.Find_EwbBill_1002()->LastTemplateID = templateID;
        TFormExpressP2 sheet;
        sheet.show();
        QApplication::processEvents();
        ImportSheet(ui, sheet, APath);
        ASSERT_EQ(sheet.frmGrid->FDataSet->RecordCount(), 3) << ui.LastMessage().toStdString();
        ARun(platform, sheet);
        sheet.frmGrid->FDataSet->EmptyDataSet(); // the next platform's sheet starts empty
    }
}

// Three rows printed earlier today, the sheet imported again (its rows not
// marked), the skip box left unticked from that earlier run: the batch asks
// about the three, and 是 (Enter) skips them. The tick box cannot undo the
// answer: no number is bought, no label printed, no record added, on every
// platform; the rows keep the numbers of their records.
TEST_F(EwbChoicesTest, YesToSkippingTheRowsPrintedTodayBuysNothingWhateverTheSkipBox)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    const QString sheetPath = WriteReceiversSheet(dir.path());
    OnEverySheet(every, sheetPath, [&](const QString&, TFormExpressP2& sheet) {
        TDataSet& d = *sheet.frmGrid->FDataSet;
        QString told;
        InBatchWindow(sheet, [this, &told](TFormPrintEwbForP2* w) {
            PrintBatchWith(w, false);
            told = ui.LastMessage();
        });
        ASSERT_EQ(told, QStringLiteral("已经将 3 个打印任务下发给打印机！"));
        const QStringList numbered = NumberedRows(d);

        d.EmptyDataSet();
        ImportSheet(ui, sheet, sheetPath);
        ASSERT_EQ(d.RecordCount(), 3);
        const qsizetype requests = server.requests().size(), jobs = pdf.jobs.size();
        const int tasks = CainiaoPrints(every.component->Requests()), tracks = TrackCount();
        QStringList boxes;
        bool unticked = false;
        {
            TBoxesByKeys keys(boxes);
            InBatchWindow(sheet, [&unticked](TFormPrintEwbForP2* w) {
                modaldriver::WhenShown<TDlgSelectBatchPrinter>([&unticked](TDlgSelectBatchPrinter* p) {
                    unticked = !p->chkIngorePrinted->isChecked();
                    p->btnOK->click();
                });
                w->btnPrintBatch->click();
            });
        }
        EXPECT_TRUE(unticked);
        ASSERT_EQ(boxes.size(), 2) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("有3行的收件人今天已经用当前模板打印过")))
            << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("【是】已打印的行跳过"))) << boxes[0].toStdString();
        EXPECT_EQ(boxes[1], QStringLiteral("已经将 0 个打印任务下发给打印机！"));
        EXPECT_EQ(server.requests().size(), requests);
        EXPECT_EQ(pdf.jobs.size(), jobs);
        EXPECT_EQ(CainiaoPrints(every.component->Requests()), tasks);
        EXPECT_EQ(TrackCount(), tracks);
        EXPECT_EQ(NumberedRows(d), numbered);
    });
}

// The row's own print asks what the batch asks: a row not marked whose
// receiver was printed today is named, and 是 (Enter) marks it with its
// number and buys nothing, on every platform.
TEST_F(EwbChoicesTest, PrintingOneRowWhoseReceiverWasPrintedTodayAsksAsTheBatchDoes)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    const QString sheetPath = WriteReceiversSheet(dir.path());
    OnEverySheet(every, sheetPath, [&](const QString&, TFormExpressP2& sheet) {
        TDataSet& d = *sheet.frmGrid->FDataSet;
        InBatchWindow(sheet, [](TFormPrintEwbForP2* w) { PrintBatchWith(w, true); });
        const QStringList numbered = NumberedRows(d);
        d.EmptyDataSet();
        ImportSheet(ui, sheet, sheetPath);
        const qsizetype requests = server.requests().size();
        const int tracks = TrackCount();
        QStringList boxes;
        int printerDialogs = 0;
        {
            TBoxesByKeys keys(boxes);
            modaldriver::EveryShown noPrinter([&printerDialogs](QWidget* AWindow) {
                if (auto* p = qobject_cast<TDlgSelectEwbPrinter*>(AWindow)) {
                    ++printerDialogs;
                    QTimer::singleShot(0, p, &QDialog::reject);
                }
            });
            InBatchWindow(
                sheet, [](TFormPrintEwbForP2* w) { QTest::mouseClick(w->btnPrintCurrent, Qt::LeftButton); });
        }
        EXPECT_EQ(printerDialogs, 0);
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("有1行的收件人今天已经用当前模板打印过")))
            << boxes[0].toStdString();
        EXPECT_EQ(server.requests().size(), requests);
        EXPECT_EQ(TrackCount(), tracks);
        EXPECT_EQ(NumberedRows(d).value(0), numbered.value(0));
    });
}

// A batch whose every row is printed and skipped leaves the window on the
// last row: the page shows that row's receiver, and 打印当前电子面单 there
// (是 clicked at the repeat question and a courier's own, whose Enter is 否) sends, prints and records that
// receiver and writes the new number into that row alone, on every platform.
TEST_F(EwbChoicesTest, AfterABatchThatSkippedEveryRowThePageAndItsNumberAreTheNamedRows)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    OnEverySheet(every, WriteReceiversSheet(dir.path()), [&](const QString& platform, TFormExpressP2& sheet) {
        TDataSet& d = *sheet.frmGrid->FDataSet;
        QString told, title, position, page;
        QStringList boxes, before;
        qsizetype requests = 0;
        int tracks = 0;
        InBatchWindow(sheet, [&](TFormPrintEwbForP2* w) {
            PrintBatchWith(w, true);
            EXPECT_EQ(ui.LastMessage(), QStringLiteral("已经将 3 个打印任务下发给打印机！"));
            QTest::mouseClick(w->btnFirst, Qt::LeftButton);
            PrintBatchWith(w, true);
            told = ui.LastMessage();
            title = w->windowTitle();
            position = w->lblPosition->text();
            page = w->frmEwb->frmReceiver->EditName->text();
            requests = server.requests().size();
            tracks = TrackCount();
            before = NumberedRows(d);
            TBoxesByKeys keys(
                boxes, {QStringLiteral("仍要申请新单号打印吗？"), QStringLiteral("仍然下单吗？")});
            modaldriver::EveryShown passed([](QWidget* AWindow) {
                if (auto* p = qobject_cast<TDlgSelectEwbPrinter*>(AWindow))
                    QTimer::singleShot(0, p->btnOK, &QPushButton::click);
                else if (auto* s = qobject_cast<TDlgEwbSuccess*>(AWindow))
                    QTimer::singleShot(0, s->btnOK, &QPushButton::click);
            });
            QTest::mouseClick(w->btnPrintCurrent, Qt::LeftButton);
        });
        EXPECT_EQ(told, QStringLiteral("已经将 0 个打印任务下发给打印机！"));
        EXPECT_EQ(title, QStringLiteral("批量打印电子面单 [3/3]"));
        EXPECT_EQ(position, QStringLiteral("第3/3个地址"));
        EXPECT_EQ(page, QStringLiteral("丙三"));
        // The repeat question first (a courier's own question may follow).
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_TRUE(boxes[0].contains(QStringLiteral("仍要申请新单号打印吗？"))) << boxes[0].toStdString();
        // One request, for row 3's receiver.
        QString sent;
        for (qsizetype i = requests; i < server.requests().size(); ++i)
            sent += SentText(server.requests()[i]);
        EXPECT_TRUE(sent.contains(QStringLiteral("丙三"))) << sent.toStdString();
        EXPECT_FALSE(sent.contains(QStringLiteral("甲一"))) << sent.toStdString();
        // One record, row 3's receiver, its number in row 3 alone.
        ASSERT_EQ(TrackCount(), tracks + 1);
        QString name, number;
        db.DoSelect_EachRow(QStringLiteral("select ReceiverName, EwbNo from t_Express_Track "
                                           "where TrackID=(select max(TrackID) from t_Express_Track)"),
            [&name, &number](const TDataSet& ARow) {
                name = ARow.Fields(0)->AsString().trimmed();
                number = ARow.Fields(1)->AsString().trimmed();
            });
        EXPECT_EQ(name, QStringLiteral("丙三"));
        const QStringList after = NumberedRows(d);
        ASSERT_EQ(after.size(), 3);
        EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
        EXPECT_EQ(after[2], QStringLiteral("丙三|%1|√").arg(number));
        if (platform != QStringLiteral("菜鸟")) {
            EXPECT_TRUE(JobText(pdf.jobs.size()).contains(QStringLiteral("丙三")))
                << JobText(pdf.jobs.size()).toStdString();
        }
    });
}

// Three receivers with their counts, under the title 件数.
QString WriteCountsSheet(const QString& AFolder, const QStringList& ACounts)
{
    const QString path = AFolder + QStringLiteral("/counts.csv");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const QStringList names {QStringLiteral("甲一"), QStringLiteral("乙二"), QStringLiteral("丙三")};
    QString text = QStringLiteral("收件人姓名,收件地址,收件人手机,货物内容,件数\r\n");
    for (int i = 0; i < ACounts.size(); ++i)
        text += QStringLiteral("%1,上海市浦东新区世纪大道%2号,1381234567%2,书籍,%3\r\n")
                    .arg(names.value(i))
                    .arg(i + 1)
                    .arg(ACounts[i]);
    f.write(text.toUtf8());
    return path;
}

// A field of the sheet's tree shown, by a click on it, unless it shows.
void ShowField(TFormExpressP2& ASheet, const QString& AFieldName, const QString& ATitle)
{
    if (ASheet.frmGrid->FDataSet->FieldByName(AFieldName).Visible())
        return;
    QTreeWidgetItem* item = ASheet.frmTree->findItems(ATitle, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_TRUE(item) << ATitle.toStdString();
    QTest::mouseClick(
        ASheet.frmTree->viewport(), Qt::LeftButton, {}, ASheet.frmTree->visualItemRect(item).center());
    ASSERT_TRUE(ASheet.frmGrid->FDataSet->FieldByName(AFieldName).Visible()) << ATitle.toStdString();
}

// A count is a whole number of one or more. The import names every cell
// that holds another, by its row and column, and takes none of the sheet;
// a count typed into the table as 0 is named before the batch or the row's
// own print buys a number: nothing is sent, printed or recorded, on every
// platform.
TEST_F(EwbChoicesTest, ACountThatIsNoCountIsNamedAtTheImportAndBeforeAnyNumberIsBought)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    TFormExpressP2 sheet;
    sheet.show();
    QApplication::processEvents();
    TDataSet& d = *sheet.frmGrid->FDataSet;
    ui.PathAnswers.enqueue(
        WriteCountsSheet(dir.path(), {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("abc")}));
    bool stayed = false;
    modaldriver::WhenShown<TDlgExpressImportP2>([&stayed](TDlgExpressImportP2* dlg) {
        dlg->btnOK->click();
        stayed = dlg->isVisible();
        dlg->btnCancel->click();
    });
    sheet.findChild<QToolButton*>(QStringLiteral("btnOpenExcelFile"))->click();
    EXPECT_TRUE(stayed);
    EXPECT_EQ(d.RecordCount(), 0);
    const QString named = ui.LastMessage();
    EXPECT_TRUE(named.contains(QStringLiteral("第3行 E列：件数“0”"))) << named.toStdString();
    EXPECT_TRUE(named.contains(QStringLiteral("第4行 E列：件数“abc”"))) << named.toStdString();
    EXPECT_FALSE(named.contains(QStringLiteral("第2行"))) << named.toStdString();

    ImportSheet(ui, sheet,
        WriteCountsSheet(dir.path(), {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    ASSERT_EQ(d.RecordCount(), 3) << ui.LastMessage().toStdString();
    ShowField(sheet, QStringLiteral("GoodsQty"), QStringLiteral("件数"));
    sheetcellkeys::TypeCell(sheet, *sheet.frmGrid, 1, QStringLiteral("GoodsQty"), QStringLiteral("0"));
    ASSERT_EQ(d.ValueAt(1, d.FindField(QStringLiteral("GoodsQty"))).toString(), QStringLiteral("0"));
    // The row's own print never gets as far as choosing a printer.
    int printerDialogs = 0;
    modaldriver::EveryShown noPrinter([&printerDialogs](QWidget* AWindow) {
        if (auto* p = qobject_cast<TDlgSelectEwbPrinter*>(AWindow)) {
            ++printerDialogs;
            QTimer::singleShot(0, p, &QDialog::reject);
        }
    });
    for (const auto& [platform, templateID] : every.platforms) {
        SCOPED_TRACE(platform.toStdString());
        names.Find_EwbBill_1002()->LastTemplateID = templateID;
        const qsizetype requests = server.requests().size(), jobs = pdf.jobs.size();
        const int tasks = CainiaoPrints(every.component->Requests()), tracks = TrackCount();
        QString batch, current;
        InBatchWindow(sheet, [this, &batch, &current](TFormPrintEwbForP2* w) {
            PrintBatchWith(w, true);
            batch = ui.LastMessage();
            QTest::mouseClick(w->btnNext, Qt::LeftButton);
            EXPECT_EQ(w->frmEwb->cboGoodsQty->currentText(), QStringLiteral("0"));
            QTest::mouseClick(w->btnPrintCurrent, Qt::LeftButton);
            current = ui.LastMessage();
        });
        EXPECT_TRUE(batch.contains(QStringLiteral("第2行 乙二：件数“0”"))) << batch.toStdString();
        EXPECT_TRUE(current.contains(QStringLiteral("件数“0”不是有效的件数"))) << current.toStdString();
        EXPECT_EQ(server.requests().size(), requests);
        EXPECT_EQ(pdf.jobs.size(), jobs);
        EXPECT_EQ(CainiaoPrints(every.component->Requests()), tasks);
        EXPECT_EQ(TrackCount(), tracks);
        EXPECT_EQ(NumberedRows(d).join(u','), QStringLiteral("甲一|,乙二|,丙三|"));
        EXPECT_EQ(printerDialogs, 0);
    }
}

// 货物件数 "0" typed in the 电子面单 tab: 打印电子面单 names it and buys
// nothing. The tab closed and opened again (as after a restart: from the
// shop's database) does not start from 0; its next parcel is one parcel,
// asked, printed (件号 1/1) and recorded so.
TEST_F(EwbChoicesTest, ACountOfZeroInTheTabIsNamedAndNeverRemembered)
{
    TSys sys;
    sys.Setting()->Ewb->KyClientID = scope->Account.KyClientID;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    names.Find_EwbBill_1002()->LastTemplateID = templateOf.value(EwbCompany::Ky);
    {
        // Named before a printer is chosen.
        int printerDialogs = 0;
        modaldriver::EveryShown noPrinter([&printerDialogs](QWidget* AWindow) {
            if (auto* p = qobject_cast<TDlgSelectEwbPrinter*>(AWindow)) {
                ++printerDialogs;
                QTimer::singleShot(0, p, &QDialog::reject);
            }
        });
        const QScopeGuard noDialog([&printerDialogs] { EXPECT_EQ(printerDialogs, 0); });
        TFormEwb tab;
        tab.show();
        QApplication::processEvents();
        TypeParcel(*tab.frmEwb, 1);
        PickWithKeys(tab.frmEwb->cboPayment, QStringLiteral("收方付\\到付"));
        typedkeys::Retype(tab.frmEwb->cboGoodsQty, QStringLiteral("0"));
        tab.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
        EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("件数不正确"));
        EXPECT_TRUE(ui.LastMessage().contains(QStringLiteral("件数“0”"))) << ui.LastMessage().toStdString();
        EXPECT_EQ(KyCalls("open.api.openCommon.planOrder"), 0);
    }
    TFormEwb again;
    again.show();
    QApplication::processEvents();
    const QString remembered = again.frmEwb->cboGoodsQty->currentText();
    EXPECT_NE(remembered.trimmed(), QStringLiteral("0"));
    TypeParcel(*again.frmEwb, 1);
    again.frmEwb->cboGoodsQty->setEditText(remembered); // the parcel's count as the tab opened with it
    modaldriver::WhenShown<TDlgSelectEwbPrinter>([](TDlgSelectEwbPrinter* p) {
        modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->btnOK->click(); });
        p->btnOK->click();
    });
    again.findChild<QToolButton*>(QStringLiteral("btnPrint"))->click();
    ASSERT_EQ(KyCalls("open.api.openCommon.planOrder"), 1) << ui.LastMessage().toStdString();
    ExpectOneLabelAskedWith(QStringLiteral("\"count\":1,"));
    const QString values
        = db.DoSelect_Scalar(QStringLiteral("select InnerValuesText from t_Express_Track")).toString();
    EXPECT_EQ(TBillFieldList::ValueOfItem(values, QStringLiteral("件号")), QStringLiteral("1/1"));
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select GoodsQty from t_Express_Track")).toString().trimmed(),
        QStringLiteral("1"));
}

// Rows whose every value differs (receiver, goods, count, weight, remark)
// printed as one batch on every platform: each request, label and record
// carries its own row's values and no other row's.
TEST_F(EwbChoicesTest, EachBatchRowSendsPrintsAndRecordsItsOwnValues)
{
    TEveryPlatform every;
    SetUpEveryPlatform(every);
    if (HasFatalFailure())
        return;
    const QStringList receivers {QStringLiteral("甲一"), QStringLiteral("乙二"), QStringLiteral("丙三")};
    const QStringList goods {QStringLiteral("书籍"), QStringLiteral("茶叶"), QStringLiteral("毛巾")};
    const QStringList counts {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    const QStringList weights {QStringLiteral("1.25"), QStringLiteral("2.75"), QStringLiteral("3.5")};
    const QStringList remarks {QStringLiteral("轻放"), QStringLiteral("易碎"), QStringLiteral("防潮")};
    const QString path = dir.filePath(QStringLiteral("distinct.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString text = QStringLiteral("收件人姓名,收件地址,收件人手机,货物内容,件数,重量,备注\r\n");
        for (int i = 0; i < 3; ++i)
            text += QStringLiteral("%1,上海市浦东新区世纪大道%2号,1381234567%3,%4,%5,%6,%7\r\n")
                        .arg(receivers[i])
                        .arg(101 + i)
                        .arg(i + 1)
                        .arg(goods[i], counts[i], weights[i], remarks[i]);
        f.write(text.toUtf8());
    }
    // How each platform's request counts the parcels (Sure's counts only its labels).
    const QMap<QString, QString> counted {{QStringLiteral("菜鸟"), QStringLiteral(R"("count":%1})")},
        {QStringLiteral("快递%1").arg(EwbCompany::Yunda), QStringLiteral("<number>%1</number>")},
        {QStringLiteral("快递%1").arg(EwbCompany::Anneng), QStringLiteral(R"(\"piece\":%1,)")},
        {QStringLiteral("快递%1").arg(EwbCompany::Ky), QStringLiteral(R"("count":%1,)")},
        {QStringLiteral("快递%1").arg(EwbCompany::Unitop), QStringLiteral("<piece>%1</piece>")}};
    // The labels whose 件号 counts the goods (the others count the labels of one print).
    const QStringList goodsCounted {
        QStringLiteral("快递%1").arg(EwbCompany::Yunda), QStringLiteral("快递%1").arg(EwbCompany::Anneng)};
    OnEverySheet(every, path, [&](const QString& platform, TFormExpressP2& sheet) {
        const int lastTrack
            = db.DoSelect_ScalarInt(QStringLiteral("select coalesce(max(TrackID),0) from t_Express_Track"));
        const qsizetype requests = server.requests().size(), jobs = pdf.jobs.size();
        for (const auto& [field, title] :
            {std::pair {"GoodsContent", "货物内容"}, std::pair {"GoodsQty", "件数"},
                std::pair {"GoodsWeight", "重量"}, std::pair {"Remark1", "固定备注1"}})
            ShowField(sheet, QLatin1String(field), QString::fromUtf8(title));
        QString told;
        bool weighed = false; // the template takes a weight
        InBatchWindow(sheet, [this, &told, &weighed](TFormPrintEwbForP2* w) {
            weighed = w->frmEwb->cboGoodsWeight->isVisible();
            PrintBatchWith(w, true);
            told = ui.LastMessage();
        });
        ASSERT_EQ(told, QStringLiteral("已经将 3 个打印任务下发给打印机！"));

        QList<QStringList> records;
        db.DoSelect_EachRow(QStringLiteral("select ReceiverName, GoodsContent, GoodsQty, Remark, EwbContent "
                                           "from t_Express_Track where TrackID>%1 order by TrackID")
                                .arg(lastTrack),
            [&records](const TDataSet& ARow) {
                QStringList r;
                for (int i = 0; i < 4; ++i)
                    r << ARow.Fields(i)->AsString().trimmed();
                r << TEwbContentRecord::ItemOf(ARow.Fields(4)->AsString(), QStringLiteral("GoodsWeight"));
                records << r;
            });
        ASSERT_EQ(records.size(), 3);
        QStringList sent(3);
        for (qsizetype r = requests; r < server.requests().size(); ++r) {
            const QString text = SentText(server.requests()[r]);
            for (int i = 0; i < 3; ++i)
                if (text.contains(receivers[i]))
                    sent[i] += text;
        }
        const bool couriers = platform != QStringLiteral("菜鸟");
        if (couriers) {
            ASSERT_EQ(pdf.jobs.size() - jobs, 3);
        }
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(records[i],
                QStringList(
                    {receivers[i], goods[i], counts[i], remarks[i], weighed ? weights[i] : QString()}));
            if (counted.contains(platform)) {
                EXPECT_TRUE(sent[i].contains(counted.value(platform).arg(counts[i])))
                    << sent[i].toStdString();
            }
            const QString label = couriers ? JobText(jobs + 1 + i) : QString();
            if (goodsCounted.contains(platform)) {
                EXPECT_TRUE(label.contains(QStringLiteral("件号：1/%1").arg(counts[i])))
                    << label.toStdString();
            }
            for (int j = 0; j < 3; ++j) {
                if (j == i)
                    continue;
                EXPECT_FALSE(sent[i].contains(receivers[j]) || sent[i].contains(goods[j])
                    || sent[i].contains(remarks[j]))
                    << sent[i].toStdString();
                EXPECT_FALSE(
                    label.contains(receivers[j]) || label.contains(goods[j]) || label.contains(remarks[j]))
                    << label.toStdString();
            }
            if (couriers) {
                EXPECT_TRUE(label.contains(receivers[i])) << label.toStdString();
            }
        }
    });
}

} // namespace directactionstest_detail
