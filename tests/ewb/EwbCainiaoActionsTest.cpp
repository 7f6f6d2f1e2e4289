#include "ewb/model/EwbCainiaoActions.h"
#include "ewb/model/EwbOldRecords.h"

#include "EwbKillSteps.h"
#include "EwbRefusedWrites.h"
#include "EwbTestSupport.h"
#include "FakeComponent.h"
#include "address/screens/FrameAddressRecord.h"
#include "app/Procedure.h"
#include "app/Sys.h"
#include "bill/BillDbTest.h"
#include "bill/printing/ExpressImportHooks.h"
#include "bill/printing/ExpressTrackHooks.h"
#include "bill/printing/FormExpressBatch.h"
#include "bill/printing/FrameExpressP2.h"
#include "bill/printing/FrameExpressTrackListView.h"
#include "bill/printing/model/ExpressTrack.h"
#include "data/DataSet.h"
#include "data/firebird/FbStatement.h"
#include "ewb/model/CainiaoTemplates.h"
#include "ewb/model/EwbAsked.h"
#include "ewb/model/EwbPrintRoad.h"
#include "ewb/screens/CainiaoAccountDialogs.h"
#include "ewb/screens/EwbDialogs.h"
#include "ewb/screens/EwbOldRecordDialogs.h"
#include "ewb/screens/EwbSetup.h"
#include "ewb/screens/FormEwbSetting.h"
#include "ewb/screens/FormPrintEwbForP2.h"
#include "ewb/screens/FrameEwb.h"
#include "shell/DlgMsgBoxWithUrl.h"
#include "support/ExecOrFail.h"
#include "support/FakeHttpServer.h"
#include "support/ModalDriver.h"
#include "support/PaintedTexts.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/ServerClick.h"
#include "support/TypedKeys.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace ewbcainiaoactionstest {

const int kTemplateID = 81000101;
const QString kGateway = QStringLiteral("/gateway/link.do");

QByteArray WaybillAnswer(const QString& ANo)
{
    return QStringLiteral(R"({"success":true,"waybillCloudPrintResponseList":[{"waybillCode":"%1",)"
                          R"("printData":"{\"encryptedData\":\"e\",\"signature\":\"s\"}","objectId":"o1"}]})")
        .arg(ANo)
        .toUtf8();
}

QByteArray SmallJpeg()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return buffer.data();
}

// Says where the kill test's child stopped and waits to be killed.
[[noreturn]] void WaitToBeKilled(const char* APoint)
{
    std::printf("CUT %s\n", APoint);
    std::fflush(stdout);
    while (std::getchar() != EOF) { }
    std::_Exit(1);
}

// The account's registered shipping addresses: two for YTO, one for ZTO.
void FillSubscription(TCainiaoSubscription& ASubscription)
{
    ASubscription.IsCalled = true;
    for (const auto& [cp, details] :
        {std::pair {"YTO", QStringList({QStringLiteral("仓前街道1号"), QStringLiteral("五常街道2号")})},
            std::pair {"ZTO", QStringList({QStringLiteral("中通的地址")})}}) {
        T_Response_WaybillApplySubscriptionCol company;
        company.cpCode = QString::fromLatin1(cp);
        T_Response_x_Branchaccountcol branch;
        for (const QString& d : details) {
            T_Response_xx_ShippAddressCol a;
            a.province = QStringLiteral("浙江省");
            a.city = QStringLiteral("杭州市");
            a.district = QStringLiteral("余杭区");
            a.detail = d;
            branch.shippAddressCols << a;
        }
        company.branchAccountCols << branch;
        ASubscription.Companies << company;
    }
}

} // namespace ewbcainiaoactionstest

using namespace ewbcainiaoactionstest;

class EwbCainiaoActionsTest : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(server.start());
        gateway = std::make_unique<ewbtest::GatewayScope>(server.baseUrl());
        answers.previewUrl = server.url(QStringLiteral("/preview.jpg"));
        component = std::make_unique<ewbtest::FakeComponent>(std::ref(answers));
        componentScope = std::make_unique<ewbtest::ComponentScope>(component->Url());
        server.on(
            "GET", QStringLiteral("/preview.jpg"), FakeHttpResponse::bytes(200, SmallJpeg(), "image/jpeg"));

        auto t = std::make_unique<TCainiaoTemplate>();
        t->TemplateID = kTemplateID;
        t->cpCode = QStringLiteral("YTO");
        t->cpName = QStringLiteral("圆通速递");
        t->TemplateName = QStringLiteral("圆通 一联单");
        t->PaperWidth = 76;
        t->PaperHeight = 130;
        t->StandardTemplateUrl = QStringLiteral("https://cloudprint.cainiao.com/template/standard/1/2");
        cainiao.Add(std::move(t));
        options.EwbPrinters.AddPrinterName(kTemplateID, QStringLiteral("HP 1020"));
        TEwbActionFactories::Clear();
        TEwbCainiaoActions::Register();
        // Boxes with a help link are recorded like every other box.
        TProcedure::SetMsgBoxWithUrlHandler(
            [this](QWidget* AOwner, const QString& AText, const QString& ATitle, const QString&, int AFlag) {
                return ui.MessageBoxFor(AOwner, AText, ATitle, AFlag);
            });

        content.SenderAddress.SetName(QStringLiteral("张三"));
        content.SenderAddress.SetPhoneMobileNo(QStringLiteral("13800000001"));
        content.SenderAddress.SetDetailedAddress(QStringLiteral("浙江省杭州市西湖区文三路100号"));
        content.ReceiverAddress.SetName(QStringLiteral("李四"));
        content.ReceiverAddress.SetPhoneMobileNo(QStringLiteral("0755-12345678"));
        content.ReceiverAddress.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
        content.GoodsName = QString(40, QChar(0x886B)); // 40 × "衫"
        content.GoodsQty = QStringLiteral("abc");
    }
    void TearDown() override
    {
        TEwbActionFactories::Clear();
        TProcedure::SetMsgBoxWithUrlHandler(&TDlgMsgBoxWithUrl_UI::Show);
        for (const QString& path : pictures)
            QFile::remove(path);
        componentScope.reset();
        component.reset();
        gateway.reset();
        BillDbTest::TearDown();
    }

    // One master run as the frame drives it; AEarlier: the output of a failed run.
    bool RunMaster(TEwbMasterAction_OutputRecord& AOutput, const TEwbMasterAction_OutputRecord& AEarlier = {})
    {
        auto action = TEwbMasterActionFactory::CreateNewAction(kTemplateID);
        EXPECT_TRUE(dynamic_cast<TEwbMasterAction_Cainiao*>(action.get()));
        action->FInputContentRecord = content;
        action->FOutput = AEarlier;
        const bool ok = action->Virtual_Execute_Print();
        AOutput = action->FOutput;
        if (!AOutput.JpgFilePath.isEmpty())
            pictures << AOutput.JpgFilePath;
        return ok;
    }
    int GatewayPosts() const
    {
        int n = 0;
        for (const FakeHttpRequest& rq : server.requests())
            n += rq.path == kGateway;
        return n;
    }
    QStringList ComponentCommands() const
    {
        QStringList cmds;
        for (const QString& text : component->Requests()) {
            const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
            const QString cmd = o.value(QStringLiteral("cmd")).toString();
            if (cmd == QLatin1String("print"))
                cmds << (o.value(QStringLiteral("task")).toObject().value(QStringLiteral("preview")).toBool()
                        ? QStringLiteral("preview")
                        : QStringLiteral("print"));
            else if (cmd != QLatin1String("getAgentInfo"))
                cmds << cmd;
        }
        return cmds;
    }

    ScriptedUi ui;
    FakeHttpServer server;
    std::unique_ptr<ewbtest::GatewayScope> gateway;
    ewbtest::Answers answers;
    std::unique_ptr<ewbtest::FakeComponent> component;
    std::unique_ptr<ewbtest::ComponentScope> componentScope;
    TCainiaoTemplateList cainiao;
    ScopedSlot<TCainiaoTemplateList> cainiaoSlot {CainiaoTemplateListSlot(), &cainiao};
    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    TEwbContentRecord content;
    QStringList pictures;
};

TEST_F(EwbCainiaoActionsTest, AFullRunAsksOnceConfiguresPreviewsPrintsAndRecords)
{
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000001"))));
    TEwbMasterAction_OutputRecord out;
    ASSERT_TRUE(RunMaster(out)) << (ui.Messages.isEmpty() ? "" : ui.Messages.last().Text.toStdString());
    EXPECT_EQ(out.EwbNo, QStringLiteral("YT9000000001"));

    // The request: goods cut to 32 characters, a count that is no number sent as 1.
    const QString sent = server.requests().first().formValue(QStringLiteral("logistics_interface"));
    const QJsonObject rq = QJsonDocument::fromJson(sent.toUtf8()).object();
    const QJsonObject order = rq.value(QStringLiteral("tradeOrderInfoDtos")).toArray().first().toObject();
    const QJsonObject item = order.value(QStringLiteral("packageInfo"))
                                 .toObject()
                                 .value(QStringLiteral("items"))
                                 .toArray()
                                 .first()
                                 .toObject();
    EXPECT_EQ(item.value(QStringLiteral("name")).toString(), QString(32, QChar(0x886B)))
        << sent.toStdString();
    EXPECT_EQ(item.value(QStringLiteral("count")).toInt(), 1);
    // Order numbers in the "VR-yyyymmdd-hhnnss-" form, never a bare tick
    // count that another run or workstation repeats in the same second.
    const QString tradeOrder = order.value(QStringLiteral("orderInfo"))
                                   .toObject()
                                   .value(QStringLiteral("tradeOrderList"))
                                   .toArray()
                                   .first()
                                   .toString();
    const QString objectId = order.value(QStringLiteral("objectId")).toString();
    const QRegularExpression form(QStringLiteral("^VR-\\d{8}-\\d{6}-\\d{5,13}$"));
    EXPECT_TRUE(form.match(tradeOrder).hasMatch()) << tradeOrder.toStdString();
    EXPECT_TRUE(form.match(objectId).hasMatch()) << objectId.toStdString();
    EXPECT_NE(tradeOrder, objectId);
    EXPECT_EQ(rq.value(QStringLiteral("cpCode")).toString(), QStringLiteral("YTO"));
    EXPECT_EQ(rq.value(QStringLiteral("sender")).toObject().value(QStringLiteral("mobile")).toString(),
        QStringLiteral("13800000001"));

    EXPECT_EQ(ComponentCommands(),
        QStringList({QStringLiteral("setPrinterConfig"), QStringLiteral("setPrinterConfig"),
            QStringLiteral("preview"), QStringLiteral("setPrinterConfig"), QStringLiteral("print")}));

    TExpressTrack track;
    ASSERT_TRUE(track.LoadFromDB(out.TrackID));
    EXPECT_EQ(track.OpenPlatform, QStringLiteral("cainiao"));
    EXPECT_EQ(track.EwbNo, QStringLiteral("YT9000000001"));
    EXPECT_EQ(track.CopiesCount, EwbState::Printed);
    EXPECT_EQ(track.EwbRequestJson, sent);
    EXPECT_TRUE(track.EwbResponseJson.contains(QStringLiteral("YT9000000001")));
    EXPECT_EQ(track.ReceiverName, QStringLiteral("李四"));
    ASSERT_FALSE(out.JpgFilePath.isEmpty());
    EXPECT_TRUE(QFile::exists(out.JpgFilePath));
}

// A template whose address is still the carried placeholder asks nothing
// of the platform or the component and says what to do.
TEST_F(EwbCainiaoActionsTest, APlaceholderAddressSendsNothingAndSaysToUpdateTheTemplates)
{
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000002"))));
    cainiao.Find_ByTemplateID(kTemplateID)->PlaceholderUrl = true;
    TEwbMasterAction_OutputRecord out;
    EXPECT_FALSE(RunMaster(out));
    EXPECT_EQ(GatewayPosts(), 0);
    EXPECT_TRUE(ComponentCommands().isEmpty());
    EXPECT_TRUE(out.EwbNo.isEmpty());
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("请先更新菜鸟标准模板")))
        << ui.Messages[0].Text.toStdString();
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 0);
}

TEST_F(EwbCainiaoActionsTest, AFailedPrintKeepsTheNumberAndTheRetryPrintsItWithoutAskingAgain)
{
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000002"))));
    answers.realPrintStatus = QStringLiteral("failed");
    TEwbMasterAction_OutputRecord failed;
    EXPECT_FALSE(RunMaster(failed));
    EXPECT_EQ(GatewayPosts(), 1);
    TExpressTrack track;
    ASSERT_TRUE(track.LoadFromDB(failed.TrackID));
    EXPECT_EQ(track.EwbNo, QStringLiteral("YT9000000002"));
    EXPECT_EQ(track.CopiesCount, EwbState::Obtained);

    answers.realPrintStatus.clear();
    TEwbMasterAction_OutputRecord retried;
    ASSERT_TRUE(RunMaster(retried, failed));
    EXPECT_EQ(GatewayPosts(), 1);
    EXPECT_EQ(retried.EwbNo, QStringLiteral("YT9000000002"));
    EXPECT_EQ(retried.TrackID, failed.TrackID);
    ASSERT_TRUE(track.LoadFromDB(failed.TrackID));
    EXPECT_EQ(track.CopiesCount, EwbState::Printed);
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 1);

    // A printed number is never handed out again: the next run asks for a new one.
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000003"))));
    TEwbMasterAction_OutputRecord next;
    ASSERT_TRUE(RunMaster(next, retried));
    EXPECT_EQ(GatewayPosts(), 2);
    EXPECT_EQ(next.EwbNo, QStringLiteral("YT9000000003"));
}

TEST_F(EwbCainiaoActionsTest, GatewayRefusalsAreExplainedWithTheCourier)
{
    struct Case {
        QByteArray answer;
        QString shows;
    };
    const Case cases[] {
        {R"({"success":false,"errorCode":"subscribe service not found","errorMsg":"x"})",
            QStringLiteral("当前模板：圆通 一联单")},
        {R"({"success":false,"errorCode":"isp.WAYBILL_APPLY_NEW_ERROR","errorMsg":"fail to apply new waybillCode"})",
            QStringLiteral("可能收件地址中含有错别字、生僻字，请仔细检查。")},
        {R"({"success":false,"errorMsg":"电子面单账户余额不足"})", QStringLiteral("一个单号的价格为2元-5元")},
        {R"({"success":true,"waybillCloudPrintResponseList":[]})", QStringLiteral("返回的快递单号为空")},
    };
    for (const Case& c : cases) {
        server.on("POST", kGateway, FakeHttpResponse::json(200, c.answer));
        ui.Messages.clear();
        TEwbMasterAction_OutputRecord out;
        EXPECT_FALSE(RunMaster(out));
        ASSERT_EQ(ui.Messages.size(), 1) << c.shows.toStdString();
        EXPECT_TRUE(
            ui.Messages[0].Text.startsWith(QStringLiteral("申请电子面单单号失败（菜鸟\\圆通速递）！")));
        EXPECT_TRUE(ui.Messages[0].Text.contains(c.shows)) << ui.Messages[0].Text.toStdString();
    }
    EXPECT_TRUE(ComponentCommands().isEmpty());
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 0);

    // An address the account does not serve: the correction dialog gets the
    // sender's address, and the frame the chosen one.
    struct Frame : IEwbActionFrame {
        QString address;
        void ReplaceSenderDetailedAddress(const QString& A) override { address = A; }
    } frame;
    QString asked;
    TEwbMasterAction_Cainiao::CorrectSenderAddressDialog()
        = [&asked](QWidget*, int, QString& ANew, const QString& AOld) {
              asked = AOld;
              ANew = QStringLiteral("浙江省杭州市余杭区仓前街道1号");
              return true;
          };
    server.on("POST", kGateway,
        FakeHttpResponse::json(
            200, R"({"success":false,"errorCode":"shipping address cannot match any service"})"));
    auto action = TEwbMasterActionFactory::CreateNewAction(kTemplateID);
    action->FInputContentRecord = content;
    action->frmEwbPointer = &frame;
    EXPECT_FALSE(action->Virtual_Execute_Print());
    TEwbMasterAction_Cainiao::CorrectSenderAddressDialog() = nullptr;
    EXPECT_EQ(asked, QStringLiteral("浙江省杭州市西湖区文三路100号"));
    EXPECT_EQ(frame.address, QStringLiteral("浙江省杭州市余杭区仓前街道1号"));
}

// The correction dialog names the courier, offers the account's addresses
// for it (first chosen, a count hint for several) and hands back the choice.
TEST_F(EwbCainiaoActionsTest, TheSenderCorrectionOffersTheAccountsAddressesForTheCourier)
{
    TCainiaoSubscription subscription;
    FillSubscription(subscription);
    ScopedSlot<TCainiaoSubscription> subscriptionSlot {CainiaoSubscriptionSlot(), &subscription};

    const auto run = [](bool AConfirm, QString& AShown) {
        modaldriver::WhenShown<TDlgCorrectCainiaoSenderAddress>(
            [AConfirm, &AShown](TDlgCorrectCainiaoSenderAddress* d) {
                QStringList items;
                for (int i = 0; i < d->cboNewAddress->count(); ++i)
                    items << d->cboNewAddress->itemText(i);
                AShown = QStringList(
                    {d->windowTitle(), d->EditOldAddress->text(), items.join(QLatin1Char(',')),
                        d->cboNewAddress->currentText(),
                        d->lblCountHint->isVisible() ? d->lblCountHint->text() : QString(), d->btnOK->text()})
                             .join(QLatin1Char('|'));
                d->cboNewAddress->setCurrentIndex(1);
                (AConfirm ? d->btnOK : d->btnCancel)->click();
            });
        QString chosen;
        const bool ok = TDlgCorrectCainiaoSenderAddress_UI::Show(
            nullptr, kTemplateID, chosen, QStringLiteral("文三路100号"));
        return ok ? chosen : QStringLiteral("(cancelled)");
    };
    QString shown;
    EXPECT_EQ(run(true, shown), QStringLiteral("浙江省杭州市余杭区五常街道2号"));
    EXPECT_EQ(shown,
        QStringList(
            {QStringLiteral("申请电子面单失败（菜鸟电子面单\\圆通速递）"), QStringLiteral("文三路100号"),
                QStringLiteral("浙江省杭州市余杭区仓前街道1号,浙江省杭州市余杭区五常街道2号"),
                QStringLiteral("浙江省杭州市余杭区仓前街道1号"),
                QStringLiteral("共发现 2 个菜鸟地址，请点击下拉选择。"),
                QStringLiteral("确定，更改发件地址")})
            .join(QLatin1Char('|')));
    EXPECT_EQ(run(false, shown), QStringLiteral("(cancelled)"));
}

// 打印电子面单 refused for the sender's address opens the correction on
// the account's addresses: a scan and Enter at its opening take the first
// of them, on the page and in what the next start shows, never the scan.
TEST_F(EwbCainiaoActionsTest, AScanAtTheSenderCorrectionTakesAnOfferedAddress)
{
    TCainiaoSubscription subscription;
    FillSubscription(subscription);
    ScopedSlot<TCainiaoSubscription> subscriptionSlot {CainiaoSubscriptionSlot(), &subscription};
    ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
    TSys sys;
    sys.Setting()->Cainiao->AccessToken = QStringLiteral("T");
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TDlgSelectEwbPrinter_UI::Runner() = [](int, TMutiplePackageMode&, int&) { return true; };
    TEwbSetup::InstallScreenHooks();
    server.on("POST", kGateway,
        FakeHttpResponse::json(
            200, R"({"success":false,"errorCode":"shipping address cannot match any service"})"));

    content.GoodsQty.clear(); // a count that is none is the check's own test
    TFrameEwb frame;
    frame.SetTemplateID(kTemplateID);
    frame.SetContentRecord(content);
    bool shown = false;
    modaldriver::WhenShown<TDlgCorrectCainiaoSenderAddress>([&shown](TDlgCorrectCainiaoSenderAddress*) {
        shown = true;
        typedkeys::AtCaret(QStringLiteral("6901234567890\r"));
    });
    EXPECT_FALSE(frame.Sub_PrintEwb(nullptr, false, mmMasterMaster));
    TDlgSelectEwbPrinter_UI::Runner() = nullptr;
    TEwbMasterAction_Cainiao::CorrectSenderAddressDialog() = nullptr;
    ASSERT_TRUE(shown);
    const QString offered = QStringLiteral("浙江省杭州市余杭区仓前街道1号");
    EXPECT_EQ(frame.frmSender->EditDetailedAddress->text(), offered);
    const QString stored = TEwbTemplateValues::LoadLastEwbContent_Sys();
    EXPECT_TRUE(stored.contains(offered)) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("6901234567890"))) << stored.toStdString();
}

TEST_F(EwbCainiaoActionsTest, AGivenBackNumberIsMarkedAndNeverPrintedAgain)
{
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000004"))));
    answers.realPrintStatus = QStringLiteral("failed");
    TEwbMasterAction_OutputRecord failed;
    EXPECT_FALSE(RunMaster(failed));

    // A refused give-back leaves the record as it was.
    server.on("POST", kGateway, FakeHttpResponse::json(200, R"({"success":false,"errorMsg":"单号不存在"})"));
    auto cancel = TEwbCancelActionFactory::CreateCancelAction(kTemplateID);
    ASSERT_TRUE(cancel);
    cancel->EwbNo = failed.EwbNo;
    cancel->TrackID = failed.TrackID;
    EXPECT_FALSE(cancel->Virtual_Execute());
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("回收电子面单失败"));
    TExpressTrack track;
    ASSERT_TRUE(track.LoadFromDB(failed.TrackID));
    EXPECT_EQ(track.CopiesCount, EwbState::Obtained);

    server.on("POST", kGateway, FakeHttpResponse::json(200, R"({"success":true,"discardResult":true})"));
    EXPECT_TRUE(cancel->Virtual_Execute());
    const QString sent = server.lastRequest().formValue(QStringLiteral("logistics_interface"));
    EXPECT_TRUE(sent.contains(QStringLiteral(R"("waybillCode":"YT9000000004")"))) << sent.toStdString();
    EXPECT_TRUE(
        ui.Messages.last().Text.startsWith(QStringLiteral("您已经主动回收了电子面单，单号YT9000000004。")));
    ASSERT_TRUE(track.LoadFromDB(failed.TrackID));
    EXPECT_EQ(track.CopiesCount, EwbState::Cancelled);

    // Printing again asks for a new number; the given-back one stays given back.
    answers.realPrintStatus.clear();
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000005"))));
    TEwbMasterAction_OutputRecord next;
    ASSERT_TRUE(RunMaster(next, failed));
    EXPECT_EQ(next.EwbNo, QStringLiteral("YT9000000005"));
    ASSERT_TRUE(track.LoadFromDB(failed.TrackID));
    EXPECT_EQ(track.CopiesCount, EwbState::Cancelled);
}

TEST_F(EwbCainiaoActionsTest, TheFrameChecksFirstAndPrintsAFailedLabelAgainWithItsNumber)
{
    TSys sys;
    sys.Setting()->Cainiao->AccessToken = QStringLiteral("T");
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    int dialogCopies = 0;
    TDlgSelectEwbPrinter_UI::Runner() = [&dialogCopies](int, TMutiplePackageMode&, int& ACopies) {
        dialogCopies = ACopies;
        ACopies = 1;
        return true;
    };
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000007"))));
    content.GoodsQty.clear(); // a count that is none is the check's own test

    TFrameEwb frame;
    frame.SetTemplateID(kTemplateID);
    // A Cainiao template shows goods name, quantity and remark only.
    EXPECT_TRUE(frame.cboGoodsName->isVisibleTo(&frame));
    EXPECT_FALSE(frame.cboPayment->isVisibleTo(&frame));
    EXPECT_FALSE(frame.EditCodMoney->isVisibleTo(&frame));

    TEwbContentRecord noSender = content;
    noSender.SenderAddress.SetName(QString());
    frame.SetContentRecord(noSender);
    EXPECT_FALSE(frame.Sub_PrintEwb(nullptr, false, mmMasterMaster));
    EXPECT_EQ(ui.Hints.last(), QStringLiteral("发件人姓名为空，请填写发件人姓名！"));
    EXPECT_EQ(GatewayPosts(), 0);

    // A Cainiao template the list no longer has (a last template stored by
    // a newer program) is named in the shop's words; nothing is asked.
    TFrameEwb gone;
    gone.SetTemplateID(88019999);
    gone.SetContentRecord(content);
    EXPECT_FALSE(gone.Sub_PrintEwb(nullptr, false, mmMasterMaster));
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("模板不存在"));
    EXPECT_EQ(ui.Messages.last().Text,
        QStringLiteral("找不到菜鸟电子面单模板（TemplateID=88019999），请重新选择模板，再打印。"));
    EXPECT_EQ(GatewayPosts(), 0);

    content.GoodsQty = QStringLiteral("3件");
    frame.SetContentRecord(content);
    answers.realPrintStatus = QStringLiteral("failed");
    EXPECT_FALSE(frame.Sub_PrintEwb(nullptr, false, mmMasterMaster));
    EXPECT_EQ(dialogCopies, 1);
    EXPECT_EQ(GatewayPosts(), 1);
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("电子面单没有打印"));
    EXPECT_TRUE(ui.Messages.last().Text.contains(QStringLiteral("YT9000000007")));

    // The next run (as after a crash: another frame, nothing kept in memory)
    // with the goods and remark mended: the unprinted number is named first,
    // then printed for the same receiver without asking the gateway again.
    answers.realPrintStatus.clear();
    TFrameEwb next;
    next.SetTemplateID(kTemplateID);
    content.GoodsName = QStringLiteral("裤子");
    content.Remark = QStringLiteral("轻放");
    next.SetContentRecord(content);
    QString pending, shown;
    modaldriver::WhenShown<TDlgPendingEwb>([&pending, &shown](TDlgPendingEwb* d) {
        pending = d->lblText->text() + QLatin1Char('|')
            + d->frmTrack->lvMain->topLevelItem(0)->text(TFrameExpressTrackListView::colExpressNo)
            + QLatin1Char('|')
            + d->frmTrack->lvMain->topLevelItem(0)->text(TFrameExpressTrackListView::colPrinted);
        modaldriver::WhenShown<TDlgEwbSuccess>([&shown](TDlgEwbSuccess* s) {
            shown = s->lblText->text() + QLatin1Char('|') + s->PageText();
            s->OpenLink(QUrl(QStringLiteral("about:blank#Action?Name=btnCopy001")));
        });
        d->btnOK->click();
    });
    EXPECT_TRUE(next.Sub_PrintEwb(nullptr, true, mmMasterMaster));
    EXPECT_TRUE(pending.startsWith(QStringLiteral("有1个已获取但未打印的电子面单号")))
        << pending.toStdString();
    EXPECT_TRUE(pending.contains(QStringLiteral("YT9000000007"))) << pending.toStdString();
    EXPECT_TRUE(pending.contains(QStringLiteral("【已取号，未打印】"))) << pending.toStdString();
    EXPECT_EQ(dialogCopies, 3); // the goods quantity proposed as copies
    EXPECT_EQ(GatewayPosts(), 1);
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("恭喜，已经将电子面单打印任务发送给打印机！ 快递单号：YT9000000007。")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("快递名称：圆通速递"))) << shown.toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("货已发出，请注意查收。\r\n快递名称：圆通速递\r\n快递单号：YT9000000007"));
    TDlgSelectEwbPrinter_UI::Runner() = nullptr;
    TExpressTrack track;
    ASSERT_TRUE(
        track.LoadFromDB(db.DoSelect_ScalarInt(QStringLiteral("select max(TrackID) from t_Express_Track"))));
    EXPECT_EQ(track.CopiesCount, EwbState::Printed);
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 1);
}

TEST_F(EwbCainiaoActionsTest, TheBatchStopsAtTheFirstFailureAndTheRecordScreenGivesNumbersBack)
{
    TSys sys;
    sys.Setting()->Cainiao->AccessToken = QStringLiteral("T");
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    QAtomicInt asked = 0;
    server.on("POST", kGateway, [&asked](const FakeHttpRequest&) {
        const int n = ++asked;
        return n == 3 ? FakeHttpResponse::json(200, R"({"success":false,"errorMsg":"电子面单账户余额不足"})")
                      : FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT800000000%1").arg(n)));
    });
    // A number an earlier run left unprinted, for a receiver not in the sheet:
    // named once before the batch, and no row takes it.
    TExpressTrack left;
    left.TemplateID = kTemplateID;
    left.EwbNo = QStringLiteral("YT7000000009");
    left.ReceiverName = QStringLiteral("戊五");
    left.CopiesCount = EwbState::Obtained;
    ASSERT_TRUE(TEwbUtils::InsertTrack(left)) << left.LastErrorText.toStdString();
    if (TBill* bill = names.Find_EwbBill_1002()) {
        bill->LastTemplateID = kTemplateID;
        bill->Batch_IngorePrinted = true;
        bill->Batch_PrintCountOnce = 0;
    }
    TEwbSetup::InstallHooks(); // the Cainiao template counts as the last one
    TEwbSetup::InstallScreenHooks();

    TBaseFrameExpressP2Grid grid;
    TDataSet& d = *grid.FDataSet;
    const QStringList receivers {
        QStringLiteral("甲一"), QStringLiteral("乙二"), QStringLiteral("丙三"), QStringLiteral("丁四")};
    for (const QString& name : receivers) {
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(name);
        d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
            .SetAsString(QStringLiteral("广东省深圳市南山区科技园1号"));
        d.FieldByName(QStringLiteral("ReceiverPhoneMobileNo")).SetAsString(QStringLiteral("13900001111"));
        d.Post();
    }
    d.First();
    // Hidden sender columns leave the frame's sender as it is.
    grid.HideExtendColumns_ByNames(QStringLiteral(
        "[SenderName],[SenderDetailedAddress],[SenderCompanyName],[SenderPhoneMobileNo],[SenderPostCode]"));

    QString pending;
    modaldriver::WhenShown<TFormPrintEwbForP2>([&pending](TFormPrintEwbForP2* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("批量打印电子面单 [1/4]"));
        EXPECT_EQ(w->frmEwb->frmReceiver->EditName->text(), QStringLiteral("甲一"));
        modaldriver::WhenShown<TDlgPendingEwb>([&pending](TDlgPendingEwb* p) {
            pending = p->lblText->text();
            p->btnOK->click();
        });
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
        EXPECT_EQ(w->frmEwb->TemplateID(), kTemplateID);
        EXPECT_EQ(w->frmEwb->frmSender->EditName->text(), QStringLiteral("张三"));
        w->btnPrintBatch->click();
        w->reject();
    });
    TExpressImportHooks::ShowPrintEwb(nullptr, &grid, nullptr);

    QStringList numbers;
    for (int r = 0; r < 4; ++r)
        numbers << d.ValueAt(r, d.FindField(QStringLiteral("ExpressNo"))).toString();
    EXPECT_EQ(numbers,
        QStringList({QStringLiteral("YT8000000001"), QStringLiteral("YT8000000002"), QString(), QString()}));
    EXPECT_EQ(asked, 3);
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("已经将 2 个打印任务下发给打印机！"));
    EXPECT_TRUE(pending.startsWith(QStringLiteral("有1个已获取但未打印的电子面单号")))
        << pending.toStdString();
    ASSERT_TRUE(left.LoadFromDB(left.TrackID));
    EXPECT_EQ(left.CopiesCount, EwbState::Obtained);

    // The express-record screen gives the second number back; its record is marked.
    ASSERT_TRUE(TExpressTrackHooks::HasCancelAction(kTemplateID));
    EXPECT_FALSE(TExpressTrackHooks::HasCancelAction(1518));
    server.on("POST", kGateway, FakeHttpResponse::json(200, R"({"success":true,"discardResult":true})"));
    EXPECT_TRUE(TExpressTrackHooks::CancelEwb(
        nullptr, nullptr, kTemplateID, QString(), QStringLiteral("YT8000000002")));
    EXPECT_EQ(db.DoSelect_ScalarInt(
                  QStringLiteral("select CopiesCount from t_Express_Track where EwbNo='YT8000000002'")),
        EwbState::Cancelled);
    EXPECT_EQ(db.DoSelect_ScalarInt(
                  QStringLiteral("select CopiesCount from t_Express_Track where EwbNo='YT8000000001'")),
        EwbState::Printed);
}

TEST_F(EwbCainiaoActionsTest, CourierAccountsAreEditedOnTheirPageAndWrittenOnlyOnOk)
{
    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    sys.Setting()->Ewb->YundaCustomerPassword = QStringLiteral("pw-7781");
    if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
        db.CommitTrans();
    }

    modaldriver::WhenShown<TFormEwbSetting>([](TFormEwbSetting* d) {
        EXPECT_EQ(d->lblSheetCaption->text(), QStringLiteral("跨越电子面单"));
        // The couriers in the list's order under their folder, the page's own selected.
        ASSERT_EQ(d->tvLeft->topLevelItemCount(), 1);
        const QTreeWidgetItem* folder = d->tvLeft->topLevelItem(0);
        EXPECT_EQ(folder->text(0), QStringLiteral("直连电子面单账号"));
        QStringList left;
        for (int i = 0; i < folder->childCount(); ++i)
            left << folder->child(i)->text(0);
        EXPECT_EQ(left,
            QStringList({QStringLiteral("韵达电子面单"), QStringLiteral("速尔电子面单"),
                QStringLiteral("全一电子面单"), QStringLiteral("跨越电子面单"),
                QStringLiteral("安能电子面单")}));
        EXPECT_EQ(d->tvLeft->currentItem()->text(0), QStringLiteral("跨越电子面单"));
        // A click on another courier turns to its page.
        const QPointF at = d->tvLeft->visualItemRect(folder->child(1)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, d->tvLeft->viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(d->tvLeft->viewport(), &click);
        }
        EXPECT_EQ(d->lblSheetCaption->text(), QStringLiteral("速尔电子面单"));
        EXPECT_TRUE(d->cbxKyCheckAreaStatus->isChecked());
        EXPECT_EQ(d->Edit(QStringLiteral("YundaCustomerPassword"))->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d->Edit(QStringLiteral("UnitopCustomerID"))->echoMode(), QLineEdit::Password);
        d->Edit(QStringLiteral("SureCustomerNo"))->setText(QStringLiteral("S-1"));
        d->btnCancel->click();
    });
    EXPECT_FALSE(TFormEwbSetting_UI::Show_ByThirdID(nullptr, 3));
    EXPECT_TRUE(sys.Setting()->Ewb->SureCustomerNo.isEmpty());

    modaldriver::WhenShown<TFormEwbSetting>([](TFormEwbSetting* d) {
        EXPECT_EQ(d->lblSheetCaption->text(), QStringLiteral("韵达电子面单"));
        d->Edit(QStringLiteral("SureCustomerNo"))->setText(QStringLiteral("S-1"));
        d->btnOK->click();
    });
    EXPECT_TRUE(TFormEwbSetting_UI::Show_ByThirdID(nullptr, 0));
    EXPECT_EQ(sys.Setting()->Ewb->SureCustomerNo, QStringLiteral("S-1"));
    EXPECT_EQ(sys.Setting()->Ewb->YundaCustomerPassword, QStringLiteral("pw-7781"));
    QString stored;
    connection.OpenSql(QStringLiteral("select SettingText from t_Sys where ID=1"), TAnyDBBindValues(),
        [&stored](fb::Statement& st) {
            if (st.fetch())
                stored = st.value(0).toString();
        });
    EXPECT_TRUE(stored.contains(QStringLiteral("SureCustomerNo=S-1"))) << stored.toStdString();
    EXPECT_FALSE(gateway->Log().contains(QStringLiteral("pw-7781")));

    // The sheet batch window reaches both account windows from "电子面单账号设置".
    TEwbSetup::InstallScreenHooks();
    TFormExpressP2 batch;
    auto* accounts = batch.findChild<QMenu*>(QStringLiteral("PopupMenuEwbAccount"));
    ASSERT_NE(accounts, nullptr);
    ASSERT_EQ(accounts->actions().size(), 2);
    EXPECT_EQ(accounts->actions()[0]->text(), QStringLiteral("菜鸟电子面单账号设置"));
    EXPECT_EQ(accounts->actions()[1]->text(), QStringLiteral("直连电子面单账号设置"));
    bool direct = false;
    modaldriver::WhenShown<TFormEwbSetting>([&direct](TFormEwbSetting* d) {
        direct = d->lblSheetCaption->text() == QStringLiteral("韵达电子面单");
        d->btnCancel->click();
    });
    accounts->actions()[1]->trigger();
    EXPECT_TRUE(direct);
    bool wizard = false;
    modaldriver::WhenShown<TDlgRegisterCainiaoSteps>([&wizard](TDlgRegisterCainiaoSteps* d) {
        wizard = true;
        d->close();
    });
    accounts->actions()[0]->trigger();
    EXPECT_TRUE(wizard);
}

TEST_F(EwbCainiaoActionsTest, ThePrinterDialogRefusesMoreThanFiveHundredAndKeepsThePrinter)
{
    TDlgSelectEwbPrinter dlg;
    dlg.Init_ForManual(kTemplateID, 501, mmMasterMaster);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("打印电子面单 - 圆通 一联单"));
    // The PDF printer has no settings sheet to open.
    dlg.cboPrinter->setCurrentIndex(dlg.cboPrinter->findText(TxPrinter::PdfPrinterName()));
    EXPECT_EQ(dlg.cboPrinter->currentText(), TxPrinter::PdfPrinterName());
    EXPECT_FALSE(dlg.btnProperty->isEnabled());
    EXPECT_TRUE(dlg.grpNeedLogo->isVisibleTo(&dlg));
    // A Cainiao template has no child waybills: N independent labels.
    EXPECT_EQ(dlg.lblCopiesNotice_MutipleEwbNos->text(),
        QStringLiteral("（501张独立电子面单，501个不同的快递单号）"));
    dlg.show();
    dlg.btnOK->click();
    ASSERT_FALSE(ui.Messages.isEmpty());
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("请分批打印"));
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("一次最多打印500张，超出500张，请分批打印！"));
    EXPECT_TRUE(dlg.isVisible());

    // Two labels are confirmed first; a "No" keeps the dialog open.
    dlg.EditBasicCopies->setValue(2);
    ui.MessageAnswers.enqueue(7);
    dlg.btnOK->click();
    EXPECT_EQ(ui.Messages.last().Text, QStringLiteral("真的要一次性打印 2 张电子面单吗？"));
    EXPECT_TRUE(dlg.isVisible());
    ui.MessageAnswers.enqueue(6);
    dlg.cbxNeedLogo->setChecked(true);
    dlg.btnOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(options.EwbPrinters.GetPrinterName_ByTemplateID(kTemplateID), dlg.cboPrinter->currentText());
    EXPECT_TRUE(options.Ewb.NeedLogoTemplates().IsNeedLogo(kTemplateID));
}

// The printer dialogs' numbers typed the way a user does, then 确定: the
// offsets and counts that read are what the template and the print take;
// letters (dropped by the spin boxes, read as 0 by the offsets) are named
// with what was typed and the dialog stays open, storing nothing.
TEST_F(EwbCainiaoActionsTest, ThePrinterDialogsTakeTheNumbersAsTypedOrSayWhatTheyCouldNotRead)
{
    enum TField { VerOffset, HorOffset, Copies, ChildCount };
    struct Case {
        TField Field;
        const char* Typed;
        const char* Message; // "" when taken
        const char* Taken; // offsets stored "hor|ver", or the count taken
    };
    const Case cases[] = {
        {VerOffset, "12abc", "上下偏移“12abc”不是数字，请重新输入。", "0|0"},
        {VerOffset, "-2.5", "", "0|-2.5"},
        {HorOffset, "1,5", "左右偏移“1,5”不是数字，请重新输入。", "0|0"},
        // Beyond the label (76 × 130 mm) an offset is refused naming the bound.
        {VerOffset, "6901234567890",
            "上下偏移不正确！\r\n\r\n输入的是“6901234567890”，请输入-130到130之间的毫米数（负数表示上移）。",
            "0|0"},
        {HorOffset, "-76.5",
            "左右偏移不正确！\r\n\r\n输入的是“-76.5”，请输入-76到76之间的毫米数（负数表示左移）。", "0|0"},
        {HorOffset, "-76", "", "-76|0"},
        {Copies, "2份", "打印数量“2份”不是数字，请重新输入。", "0"},
        {Copies, "1", "", "1"},
        {ChildCount, "3个", "子单数量“3个”不是数字，请重新输入。", "0"},
        {ChildCount, "1", "", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        ui.Messages.clear();
        QString error;
        ASSERT_TRUE(TEwbTemplateValues::SaveTemplateOffset(kTemplateID, 0, 0, error)) << error.toStdString();
        const QString typed = QString::fromUtf8(c.Typed);
        bool stayedOpen = false;
        QString taken;
        if (c.Field == ChildCount) {
            TDlgSelectEwbPrinterForRecord dlg;
            dlg.Init_ForChild(kTemplateID);
            dlg.show();
            typedkeys::Retype(dlg.EditChildCount, typed);
            dlg.btnOK->click();
            stayedOpen = dlg.isVisible();
            taken = stayedOpen ? QStringLiteral("0") : QString::number(dlg.EditChildCount->value());
        } else {
            TDlgSelectEwbPrinter dlg;
            dlg.Init_ForManual(kTemplateID, 1, mmMasterMaster);
            dlg.show();
            typedkeys::Retype(c.Field == VerOffset ? static_cast<QWidget*>(dlg.EditVerOffset)
                    : c.Field == HorOffset         ? static_cast<QWidget*>(dlg.EditHorOffset)
                                                   : static_cast<QWidget*>(dlg.EditBasicCopies),
                typed);
            dlg.btnOK->click();
            stayedOpen = dlg.isVisible();
            double hor = 0, ver = 0;
            TEwbTemplateValues::GetTemplateOffset_ByTempalteID(kTemplateID, hor, ver);
            taken = c.Field == Copies ? (stayedOpen ? QStringLiteral("0") : QString::number(dlg.Copies()))
                                      : QStringLiteral("%1|%2").arg(hor).arg(ver);
        }
        EXPECT_EQ(stayedOpen, *c.Message != 0);
        EXPECT_EQ(ui.LastMessage().toStdString(), c.Message);
        EXPECT_EQ(taken.toStdString(), c.Taken);
    }
}

// An offset typed with two decimals is stored as typed and shown whole at
// every later opening, so 确定 on the printer dialog, and on the child
// dialog that hides the offsets, keeps what the user typed.
TEST_F(EwbCainiaoActionsTest, AnOffsetTypedWithTwoDecimalsIsKeptByEveryLaterOk)
{
    QString error;
    ASSERT_TRUE(TEwbTemplateValues::SaveTemplateOffset(kTemplateID, 0, 0, error)) << error.toStdString();
    const auto stored = [] {
        double hor = 0, ver = 0;
        TEwbTemplateValues::GetTemplateOffset_ByTempalteID(kTemplateID, hor, ver);
        return QStringLiteral("%1|%2").arg(hor).arg(ver).toStdString();
    };
    {
        TDlgSelectEwbPrinter dlg;
        dlg.Init_ForManual(kTemplateID, 1, mmMasterMaster);
        dlg.show();
        typedkeys::Retype(dlg.EditHorOffset, QStringLiteral("1.25"));
        typedkeys::Retype(dlg.EditVerOffset, QStringLiteral("-2.35"));
        dlg.btnOK->click();
        ASSERT_FALSE(dlg.isVisible()) << ui.LastMessage().toStdString();
    }
    ASSERT_EQ(stored(), "1.25|-2.35");
    {
        TDlgSelectEwbPrinter dlg;
        dlg.Init_ForManual(kTemplateID, 1, mmMasterMaster);
        dlg.show();
        EXPECT_EQ(dlg.EditHorOffset->text().toStdString(), "1.25");
        EXPECT_EQ(dlg.EditVerOffset->text().toStdString(), "-2.35");
        dlg.btnOK->click();
        ASSERT_FALSE(dlg.isVisible()) << ui.LastMessage().toStdString();
    }
    EXPECT_EQ(stored(), "1.25|-2.35");
    {
        TDlgSelectEwbPrinterForRecord dlg;
        dlg.Init_ForChild(kTemplateID);
        dlg.show();
        dlg.btnOK->click();
        ASSERT_FALSE(dlg.isVisible()) << ui.LastMessage().toStdString();
    }
    EXPECT_EQ(stored(), "1.25|-2.35");
}

// A Cainiao label printed again: the stored print data goes to the component
// with the logos off; the gateway is not asked and no record is written.
TEST_F(EwbCainiaoActionsTest, AReprintSendsTheStoredLabelWithoutLogosAndAsksNoGateway)
{
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000011"))));
    TEwbMasterAction_OutputRecord out;
    ASSERT_TRUE(RunMaster(out));
    const int commands = component->Requests().size();
    TPrintOldEwbAction::PauseMs() = 0;
    int asked = 0;
    TPrintOldEwbAction::PrinterDialog() = [&asked](QWidget*, int ATemplateID) {
        asked += ATemplateID == kTemplateID;
        return true;
    };

    TExpressTrack track;
    ASSERT_TRUE(track.LoadFromDB(out.TrackID));
    EXPECT_TRUE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, &track)) << ui.LastMessage().toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(GatewayPosts(), 1);
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 1);
    const QStringList sent = component->Requests().mid(commands);
    QStringList cmds;
    for (const QString& text : sent) {
        const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
        const QString cmd = o.value(QStringLiteral("cmd")).toString();
        if (cmd == QLatin1String("setPrinterConfig")) {
            const QJsonObject printer = o.value(QStringLiteral("printer")).toObject();
            EXPECT_FALSE(printer.value(QStringLiteral("needTopLogo")).toBool(true)) << text.toStdString();
            EXPECT_FALSE(printer.value(QStringLiteral("needBottomLogo")).toBool(true));
        }
        if (cmd == QLatin1String("print")) {
            EXPECT_TRUE(text.contains(QStringLiteral("encryptedData"))) << text.toStdString();
        }
        if (cmd != QLatin1String("getAgentInfo"))
            cmds << cmd;
    }
    EXPECT_EQ(cmds, QStringList({QStringLiteral("setPrinterConfig"), QStringLiteral("print")}));

    // Printed before the answer was stored: nothing to send, and the box says why.
    ExecOrFail(db,
        QStringLiteral("update t_Express_Track set EwbResponseJson=null where TrackID=%1").arg(out.TrackID));
    db.CommitTrans();
    const int shown = ui.Messages.size();
    const int commandsBefore = component->Requests().size();
    EXPECT_FALSE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, &track));
    ASSERT_EQ(ui.Messages.size(), shown + 1);
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("电子面单YT9000000011没有保存菜鸟的打印数据，不能重打。"));
    for (const QString& text : component->Requests().mid(commandsBefore))
        EXPECT_FALSE(text.contains(QStringLiteral("\"cmd\":\"print\""))) << text.toStdString();
    TPrintOldEwbAction::PrinterDialog() = nullptr;
    TPrintOldEwbAction::PauseMs() = 1;
}

// A number given back on the record screen is never printed again from the
// same row, though the row was loaded before the give-back; the row shows it.
TEST_F(EwbCainiaoActionsTest, AGivenBackNumberIsRefusedByAReprintFromTheSameRow)
{
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000021"))));
    TEwbMasterAction_OutputRecord out;
    ASSERT_TRUE(RunMaster(out));
    TEwbSetup::InstallScreenHooks();
    TPrintOldEwbAction::PauseMs() = 0;
    TPrintOldEwbAction::PrinterDialog() = [](QWidget*, int) { return true; };

    TFrameExpressTrackListView list;
    ASSERT_TRUE(list.LoadAndDisplay_Ewb_Recent(10));
    list.lvMain->setCurrentItem(list.lvMain->topLevelItem(0));
    TExpressTrack* row = list.SelectedTrack();
    ASSERT_TRUE(row);
    // Given back elsewhere (another window, another workstation): the row still says printed.
    server.on("POST", kGateway, FakeHttpResponse::json(200, R"({"success":true,"discardResult":true})"));
    ASSERT_TRUE(TExpressTrackHooks::CancelEwb(nullptr, nullptr, kTemplateID, QString(), out.EwbNo));
    ASSERT_EQ(row->CopiesCount, EwbState::Printed);

    const int commands = component->Requests().size();
    EXPECT_FALSE(TPrintOldEwbAction_UI::Execute(nullptr, nullptr, row));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("电子面单YT9000000021已经回收，不能再打印！"));
    EXPECT_EQ(component->Requests().size(), commands);
    EXPECT_EQ(row->CopiesCount, EwbState::Cancelled);

    // A second give-back from the row is refused before the gateway is asked, and the row shows the state.
    const int posts = GatewayPosts();
    list.lvMain->setCurrentItem(list.lvMain->topLevelItem(0));
    list.ActionEwb_CancelEwb();
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("电子面单YT9000000021已经回收！"));
    EXPECT_EQ(GatewayPosts(), posts);
    EXPECT_TRUE(list.lvMain->topLevelItem(0)
                    ->text(TFrameExpressTrackListView::colPrinted)
                    .startsWith(QStringLiteral("【已回收】")));
    TPrintOldEwbAction::PrinterDialog() = nullptr;
    TPrintOldEwbAction::PauseMs() = 1;
}

// Every number the gateway hands out is recorded whole before its label is
// printed; one the record cannot hold is named and nothing is printed.
TEST_F(EwbCainiaoActionsTest, ALongNumberIsRecordedWholeAndOneThatCannotBeRecordedIsNotPrinted)
{
    const QString longNo = QStringLiteral("YT") + QString(38, QLatin1Char('7'));
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(longNo)));
    TEwbMasterAction_OutputRecord out;
    ASSERT_TRUE(RunMaster(out)) << ui.LastMessage().toStdString();
    TExpressTrack track;
    ASSERT_TRUE(track.LoadFromDB(out.TrackID));
    EXPECT_EQ(track.EwbNo, longNo);
    EXPECT_EQ(track.CopiesCount, EwbState::Printed);

    const QString tooLong = QStringLiteral("YT") + QString(58, QLatin1Char('8'));
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(tooLong)));
    const int commands = component->Requests().size();
    EXPECT_FALSE(RunMaster(out));
    EXPECT_EQ(ui.Messages.last().Caption, QStringLiteral("打印记录保存失败"));
    EXPECT_TRUE(ui.Messages.last().Text.contains(tooLong));
    for (const QString& sent : component->Requests().mid(commands))
        EXPECT_FALSE(sent.contains(QStringLiteral(R"("cmd":"print")"))) << sent.toStdString();
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Express_Track")), 1);
}

// A receiver's address or a remark longer than its record keeps: the
// platform is not asked, no request is written, the user is told which.
TEST_F(EwbCainiaoActionsTest, ATextTooLongForItsRecordAsksNoPlatform)
{
    const struct {
        std::function<void(TEwbContentRecord&)> Type;
        QString Said;
    } cases[] = {
        {[](TEwbContentRecord& C) {
             C.ReceiverAddress.SetDetailedAddress(
                 QStringLiteral("上海市浦东新区世纪大道") + QString(112, QChar(u'路')));
         },
            QStringLiteral("收件人详细地址太长：最多可保存100个字符，现有123个字符，请删减。")},
        {[](TEwbContentRecord& C) { C.Remark = QString(201, QChar(u'备')); },
            QStringLiteral("备注太长：最多可保存200个字符，现有201个字符，请删减。")},
    };
    const TEwbContentRecord fits = content;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Said.toStdString());
        content = fits;
        c.Type(content);
        TEwbMasterAction_OutputRecord out;
        EXPECT_FALSE(RunMaster(out));
        EXPECT_TRUE(ui.LastMessage().contains(c.Said)) << ui.LastMessage().toStdString();
        EXPECT_EQ(GatewayPosts(), 0);
        EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Ewb_Asked")), 0);
    }
}

// The platform's access token and the application secret set to markers: a
// Cainiao print keeps neither in the database, the log or any file it
// writes; the stored request is the request as sent.
TEST_F(EwbCainiaoActionsTest, TheGatewaySecretsAreKeptNowhere)
{
    gateway->Tokens[QString()] = QStringLiteral("MARK-CainiaoToken-21");
    TCainiaoSettings settings = TCainiaoSettings::Current();
    settings.AppSecret = QStringLiteral("MARK-CainiaoAppSecret-22");
    TCainiaoSettings::SetCurrent(settings);
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000002"))));
    TEwbMasterAction_OutputRecord out;
    ASSERT_TRUE(RunMaster(out)) << ui.LastMessage().toStdString();
    ASSERT_EQ(GatewayPosts(), 1);
    const FakeHttpRequest& sent = server.requests().first();
    EXPECT_EQ(sent.formValue(QStringLiteral("logistic_provider_id")), QStringLiteral("MARK-CainiaoToken-21"));
    TExpressTrack track;
    ASSERT_TRUE(track.LoadFromDB(out.TrackID));
    EXPECT_EQ(track.EwbRequestJson, sent.formValue(QStringLiteral("logistics_interface")));
    const QStringList kept = ewbtest::MarkersAtRest(db,
        {QStringLiteral("MARK-CainiaoToken-21"), QStringLiteral("MARK-CainiaoAppSecret-22")},
        {ewbtest::LogLines::Folder(), dir.path(), QFileInfo(out.JpgFilePath).absolutePath()});
    EXPECT_TRUE(kept.isEmpty()) << kept.join(QLatin1Char('\n')).toStdString();
}

// Started by the Cainiao kill test: a print whose number request is sent
// and whose answer never comes; it says so and waits to be killed. Skipped
// in an ordinary run.
class EwbCainiaoActionsKillChild : public EwbCainiaoActionsTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariable("PP_EWB_KILL_CAINIAO").isEmpty())
            GTEST_SKIP() << "started by the kill tests of EwbCainiaoActionsTest";
        EwbCainiaoActionsTest::SetUp();
    }
    void TearDown() override
    {
        if (!IsSkipped())
            EwbCainiaoActionsTest::TearDown();
    }
};

TEST_F(EwbCainiaoActionsKillChild, PrintsUntilKilled)
{
    std::printf("DB %s\nLOG %s\n", qPrintable(tempDb.path()), qPrintable(ewbtest::LogLines::Folder()));
    std::fflush(stdout);
    // "handed": the number arrives, the kill comes once the label's hand-out is noted.
    if (qEnvironmentVariable("PP_EWB_KILL_CAINIAO") == QLatin1String("handed")) {
        server.on(
            "POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000066"))));
        TEwbAsked::CutPointHook() = [](const QString& APoint) {
            if (APoint == QLatin1String("handed"))
                WaitToBeKilled("handed");
        };
    } else {
        server.on(
            "POST", kGateway, [](const FakeHttpRequest&) -> FakeHttpResponse { WaitToBeKilled("sent"); });
    }
    TEwbMasterAction_OutputRecord out;
    RunMaster(out);
    std::puts("DONE");
    std::fflush(stdout);
}

// Every write of a Cainiao road refused once (obtain and print, print the
// obtained number again from the frame or from the records, give it back):
// each refusal is told, and the record is as the road promises. A give-back
// the platform accepted never leaves the number to print again; a label
// printed never leaves its record "obtained, not printed".
TEST_F(EwbCainiaoActionsTest, EveryWriteOfThePaidNumberRoadRefusedOnceIsToldAndKeepsItsPromise)
{
    const QString number = QStringLiteral("YT9000000088");
    TPrintOldEwbAction::PauseMs() = 0;
    const auto printerDialog
        = std::exchange(TPrintOldEwbAction::PrinterDialog(), [](QWidget*, int) { return true; });
    const auto posts = [this](const char* AApi) {
        int n = 0;
        for (const FakeHttpRequest& rq : server.requests())
            n += rq.path == kGateway && rq.formValue(QStringLiteral("msg_type")) == QLatin1String(AApi);
        return n;
    };
    const auto prints = [this] { return int(ComponentCommands().count(QStringLiteral("print"))); };
    int getsBefore = 0, printsBefore = 0, discardsBefore = 0;
    TEwbMasterAction_OutputRecord obtained;
    TExpressTrack obtainedTrack;
    const auto start = [&](bool AObtained) {
        ExecOrFail(db, QStringLiteral("delete from t_Ewb_Asked where AskedID>0"));
        ExecOrFail(db, QStringLiteral("delete from t_Express_Track where TrackID>0"));
        db.CommitTrans();
        server.on("POST", kGateway, [number](const FakeHttpRequest& rq) {
            return FakeHttpResponse::json(200,
                rq.formValue(QStringLiteral("msg_type")) == QLatin1String("TMS_WAYBILL_DISCARD")
                    ? QByteArray(R"({"success":true,"discardResult":true})")
                    : WaybillAnswer(number));
        });
        obtained = {};
        if (AObtained) {
            // A number whose label did not print: its record waits.
            answers.realPrintStatus = QStringLiteral("failed");
            RunMaster(obtained);
            answers.realPrintStatus.clear();
            ASSERT_TRUE(obtainedTrack.LoadFromDB(obtained.TrackID));
        }
        ui.Messages.clear();
        getsBefore = posts("TMS_WAYBILL_GET");
        discardsBefore = posts("TMS_WAYBILL_DISCARD");
        printsBefore = prints();
    };
    const auto done = [&] {
        ewbrefused::TDone d;
        d.Issued = posts("TMS_WAYBILL_GET") > getsBefore;
        d.HandedOut = prints() > printsBefore;
        d.GivenBack = posts("TMS_WAYBILL_DISCARD") > discardsBefore;
        return d;
    };
    const ewbrefused::TRoad roads[] {
        {"取号打印", number, [&] { start(false); },
            [&] {
                TEwbMasterAction_OutputRecord out;
                RunMaster(out);
            },
            done},
        {"继续打印", number, [&] { start(true); },
            [&] {
                TEwbMasterAction_OutputRecord out;
                RunMaster(out, obtained);
            },
            done},
        {"重打旧电子面单", number, [&] { start(true); },
            [&] {
                TExpressTrack track = obtainedTrack;
                (void)TPrintOldEwbAction_UI::Execute(
                    nullptr, nullptr, &track); // the road reads what was sent
            },
            done},
        {"回收", number, [&] { start(true); },
            [&] {
                auto cancel = TEwbCancelActionFactory::CreateCancelAction(kTemplateID);
                ASSERT_TRUE(cancel);
                cancel->EwbNo = number;
                cancel->TrackID = obtained.TrackID;
                cancel->Virtual_Execute();
            },
            done},
    };
    for (const ewbrefused::TRoad& road : roads)
        ewbrefused::Drive(road, tempDb.path(), ui);
    TPrintOldEwbAction::PrinterDialog() = printerDialog;
    TPrintOldEwbAction::PauseMs() = 1;
}

// Started by the test of a kill at every step: one print whose every log
// entry and commit leaves the files a kill there would leave.
TEST_F(EwbCainiaoActionsKillChild, StopsAfterEachStep)
{
    if (qEnvironmentVariable("PP_EWB_KILL_CAINIAO") != QLatin1String("steps"))
        GTEST_SKIP() << "started by AKillAfterAnyStepOfAPaidNumberLosesNoNumber";
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT9000000077"))));
    {
        const ewbkillsteps::TStepCopies steps(
            tempDb.path(), qEnvironmentVariable("PP_EWB_STEPS_OUT"), [this] {
                return ewbkillsteps::TStepState {
                    GatewayPosts() > 0, ComponentCommands().contains(QStringLiteral("print"))};
            });
        TEwbMasterAction_OutputRecord out;
        RunMaster(out);
    }
    std::puts("DONE");
    std::fflush(stdout);
}

// A Cainiao print killed after any of its writes, the platform's answer
// reaching the log among them: the next start records the number the
// platform issued from the log, by its own request, once; a label handed
// out leaves it printed or possibly printed, any other is the one the next
// print of the receiver takes.
TEST_F(EwbCainiaoActionsTest, AKillAfterAnyStepOfAPaidNumberLosesNoNumber)
{
    QTemporaryDir copies;
    const ewbtest::TKilledChild child
        = ewbtest::RunChildUntilCut(QStringLiteral("EwbCainiaoActionsKillChild.StopsAfterEachStep"),
            {{QStringLiteral("PP_EWB_KILL_CAINIAO"), QStringLiteral("steps")},
                {QStringLiteral("PP_EWB_STEPS_OUT"), copies.path()}});
    ASSERT_TRUE(child.Said.contains(QStringLiteral("DONE"))) << child.Said.toStdString();
    const QStringList steps = ewbkillsteps::RestartAtEachStep(db, tempDb.path(), copies.path(), kTemplateID,
        QStringLiteral("YT9000000077"), content.ReceiverAddress);
    // The road was walked to its end: the label printed and its record stored so.
    EXPECT_GT(steps.size(), 10) << steps.join(u'\n').toStdString();
}

// A Cainiao print killed after its number request was sent and before the
// answer was logged; the next run asks the platform for the custom-area
// template list first, and that answer lands in the same day's log after
// the request. The restart leaves the request "已申请，结果未知" with its
// order number: the template list never closes it as "no number".
TEST_F(EwbCainiaoActionsTest, ARequestCutOffIsNotClosedByTheTemplateList)
{
    const ewbtest::TKilledChild child
        = ewbtest::RunChildUntilCut(QStringLiteral("EwbCainiaoActionsKillChild.*"),
            QStringLiteral("PP_EWB_KILL_CAINIAO"), QStringLiteral("sent"));
    const QString& said = child.Said;
    ASSERT_TRUE(said.contains(QStringLiteral("CUT sent"))) << said.toStdString();
    const auto valueOf = [&child](const QString& AKey) { return child.ValueOf(AKey); };
    const QString childLog = valueOf(QStringLiteral("LOG"));
    const QString childDb = valueOf(QStringLiteral("DB"));

    // The template list, answered and logged in the child's day's log.
    const QString ownLog = std::exchange(ewbtest::LogLines::Folder(), childLog);
    server.on("POST", kGateway,
        FakeHttpResponse::json(200,
            R"({"success":true,"isvTemplates":[{"templateName":"自定义区","templateUrl":"http://cloudprint.cainiao.com/template/customArea/1"}]})"));
    TCainiaoIsvCustomAreaTemplateList areas;
    QString error;
    EXPECT_TRUE(areas.ReadFromWeb_Cainiao(error)) << error.toStdString();
    ewbtest::LogLines::Folder() = ownLog;

    // The restart: the child's database and its day's log.
    const QString ownDb = tempDb.path();
    ASSERT_TRUE(db.CloseConnection());
    db.SetConnectionParams_Local_UTF8(childDb);
    ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
    QTemporaryDir logs;
    TEwbAsked::LogFolder() = logs.path();
    EXPECT_TRUE(
        QFile::copy(QDir(childLog).filePath(QStringLiteral("main.log")), TEwbAsked::LogFilePath(dtv::Now())));
    const int open = TEwbAsked::ResolveOpenRows();
    TEwbAsked::LogFolder().clear();

    EXPECT_EQ(open, 1);
    EXPECT_EQ(db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Ewb_Asked where AskedState=%1")
                                        .arg(EwbAskedState::NoNumber)),
        0);
    const QList<TEwbAskedRow> unknown = TEwbAsked::OpenRows(kTemplateID);
    TExpressTrackList obtained;
    obtained.LoadRecords_Ewb_Obtained(kTemplateID);
    const QString notice = TEwbPendingNotice::Text(obtained, unknown);
    EXPECT_EQ(unknown.size(), 1);
    EXPECT_TRUE(notice.contains(QStringLiteral("已申请，结果未知"))) << notice.toStdString();
    if (!unknown.isEmpty()) {
        EXPECT_TRUE(notice.contains(QStringLiteral("订单号") + unknown[0].VROrderNo)) << notice.toStdString();
    }

    ASSERT_TRUE(db.CloseConnection());
    QFile::remove(childDb);
    QDir(childLog).removeRecursively();
    db.SetConnectionParams_Local_UTF8(ownDb);
    ASSERT_TRUE(db.OpenConnection(false));
}

// A label handed to the print component when a kill came may be out: after
// the restart the pending window names its number as possibly printed, and
// "打印选中的单号" sends it to the component again only when the user says
// so, on the same number (the gateway is not asked).
TEST_F(EwbCainiaoActionsTest, ALabelHandedOutBeforeAKillIsOfferedAsPossiblyPrinted)
{
    const ewbtest::TKilledChild child
        = ewbtest::RunChildUntilCut(QStringLiteral("EwbCainiaoActionsKillChild.*"),
            QStringLiteral("PP_EWB_KILL_CAINIAO"), QStringLiteral("handed"));
    ASSERT_TRUE(child.Said.contains(QStringLiteral("CUT handed"))) << child.Said.toStdString();
    const QString childDb = child.ValueOf(QStringLiteral("DB"));

    // The restart on the child's database.
    const QString ownDb = tempDb.path();
    ASSERT_TRUE(db.CloseConnection());
    db.SetConnectionParams_Local_UTF8(childDb);
    ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
    const auto printerDialog = std::exchange(TPrintOldEwbAction::PrinterDialog(), nullptr);
    const auto prints = [this] { return int(ComponentCommands().count(QStringLiteral("print"))); };
    const ewbtest::TPendingReprint shown = ewbtest::ReprintFromPendingWindow(ui, kTemplateID, prints);
    TPrintOldEwbAction::PrinterDialog() = printerDialog;
    EXPECT_FALSE(shown.Continued);
    const QString& notice = shown.Notice;
    EXPECT_TRUE(notice.startsWith(QStringLiteral("有1个电子面单号可能已打印（打印时程序中断）")))
        << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("YT9000000066（李四）：可能已打印"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("已获取但未打印"))) << notice.toStdString();
    EXPECT_TRUE(shown.State.startsWith(QStringLiteral("【可能已打印】"))) << shown.State.toStdString();
    EXPECT_TRUE(shown.Asked.contains(QStringLiteral("电子面单YT9000000066可能已经打印")))
        << shown.Asked.toStdString();
    EXPECT_EQ(shown.PrintedAfterNo, 0);
    EXPECT_EQ(prints(), 1);
    EXPECT_EQ(shown.Left, 0);
    EXPECT_EQ(GatewayPosts(), 0);
    EXPECT_EQ(
        db.DoSelect_ScalarInt(QStringLiteral("select CopiesCount from t_Express_Track")), EwbState::Printed);

    ASSERT_TRUE(db.CloseConnection());
    QFile::remove(childDb);
    QDir(child.ValueOf(QStringLiteral("LOG"))).removeRecursively();
    db.SetConnectionParams_Local_UTF8(ownDb);
    ASSERT_TRUE(db.OpenConnection(false));
}

namespace ewbcainiaoactionstest {

// A number whose label was handed to the component when the program was cut
// off: obtained, its print failed, then the hand-out note such a kill leaves.
int PossiblyPrinted(EwbCainiaoActionsTest& ATest, const QString& ANo);

// The row of ANo clicked on its number, as the user clicks it.
void ClickRow(QTreeWidget* ALv, const QString& ANo)
{
    for (int i = 0; i < ALv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ALv->topLevelItem(i);
        if (!item->text(TFrameExpressTrackListView::colExpressNo).contains(ANo))
            continue;
        // Where the user sees it: after the window laid out what changed (a shorter notice).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QModelIndex cell = ALv->indexFromItem(item, TFrameExpressTrackListView::colExpressNo);
        ALv->scrollTo(cell);
        serverclick::Click(ALv->viewport(), ALv->visualRect(cell).center());
        EXPECT_TRUE(item->isSelected()) << ANo.toStdString();
        return;
    }
    ADD_FAILURE() << "no row " << ANo.toStdString();
}

} // namespace ewbcainiaoactionstest

class EwbPossiblyPrintedTest : public EwbCainiaoActionsTest {
protected:
    void SetUp() override
    {
        EwbCainiaoActionsTest::SetUp();
        if (HasFatalFailure())
            return;
        sys.Setting()->Cainiao->AccessToken = QStringLiteral("T");
        TEwbSetup::InstallHooks();
        TEwbSetup::InstallScreenHooks();
        // The old-waybill printer dialog goes straight on; the frame's takes one copy.
        printerDialog = std::exchange(TPrintOldEwbAction::PrinterDialog(), nullptr);
        TDlgSelectEwbPrinter_UI::Runner() = [](int, TMutiplePackageMode&, int& ACopies) {
            ACopies = 1;
            return true;
        };
        TPrintOldEwbAction::PauseMs() = 0;
        // Printed from the frame, whose checks refuse a count that is none.
        content.GoodsQty.clear();
    }
    void TearDown() override
    {
        TPrintOldEwbAction::PauseMs() = 1;
        TDlgSelectEwbPrinter_UI::Runner() = nullptr;
        TPrintOldEwbAction::PrinterDialog() = printerDialog;
        EwbCainiaoActionsTest::TearDown();
    }

public:
    int Obtain(const QString& ANo)
    {
        server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(ANo)));
        answers.realPrintStatus = QStringLiteral("failed");
        TEwbMasterAction_OutputRecord out;
        const int before = Prints();
        EXPECT_FALSE(RunMaster(out));
        failedPrints += Prints() - before;
        answers.realPrintStatus.clear();
        EXPECT_TRUE(TEwbUtils::SetHandedOut(out.TrackID, true));
        return out.TrackID;
    }

protected:
    TExpressTrack Stored(int ATrackID)
    {
        TExpressTrack t;
        EXPECT_TRUE(t.LoadFromDB(ATrackID));
        return t;
    }
    // Labels sent to the component, the failed ones of Obtain not counted.
    int Prints() const { return int(ComponentCommands().count(QStringLiteral("print"))) - failedPrints; }
    int failedPrints = 0;
    // A batch sheet of one row, the receiver of the content, that prints
    // rows not printed yet one copy each on the test's template.
    void SetUpBatchSheet(TBaseFrameExpressP2Grid& AGrid)
    {
        if (TBill* bill = names.Find_EwbBill_1002()) {
            bill->LastTemplateID = kTemplateID;
            bill->Batch_IngorePrinted = true;
            bill->Batch_PrintCountOnce = 0;
        }
        TDataSet& d = *AGrid.FDataSet;
        d.EmptyDataSet();
        d.Append();
        d.FieldByName(QStringLiteral("ReceiverName")).SetAsString(content.ReceiverAddress.Name());
        d.FieldByName(QStringLiteral("ReceiverDetailedAddress"))
            .SetAsString(content.ReceiverAddress.DetailedAddress());
        d.FieldByName(QStringLiteral("ReceiverPhoneMobileNo"))
            .SetAsString(content.ReceiverAddress.PhoneMobileNo());
        d.Post();
        d.First();
        AGrid.HideExtendColumns_ByNames(
            QStringLiteral("[SenderName],[SenderDetailedAddress],[SenderCompanyName],[SenderPhoneMobileNo],["
                           "SenderPostCode]"));
    }
    // The questions asked about a possibly printed number so far.
    QStringList Questions() const
    {
        QStringList asked;
        for (const ShownMessage& m : ui.Messages)
            if (m.Caption == QStringLiteral("电子面单可能已打印"))
                asked << m.Text;
        return asked;
    }

    TSys sys;
    ScopedSlot<TSys> sysSlot {SysSlot(), &sys};
    TPrintOldEwbAction::TPrinterDialog printerDialog;
};

int ewbcainiaoactionstest::PossiblyPrinted(EwbCainiaoActionsTest& ATest, const QString& ANo)
{
    return static_cast<EwbPossiblyPrintedTest&>(ATest).Obtain(ANo);
}

// "回收选中的单号" on a possibly printed number asks first: Cancel sends
// nothing, No records it as printed (nothing sent), only Yes gives it back
// at the courier.
TEST_F(EwbPossiblyPrintedTest, AGiveBackAsksFirstAndOnlyYesReachesTheCourier)
{
    struct Case {
        int answer;
        int state;
        bool sent;
    };
    const Case cases[] {{MsgFlags::ResultCancel, EwbState::Obtained, false},
        {MsgFlags::ResultNo, EwbState::Printed, false}, {MsgFlags::ResultYes, EwbState::Cancelled, true}};
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("YT600000000%1").arg(++n);
        SCOPED_TRACE(no.toStdString());
        const int id = PossiblyPrinted(*this, no);
        server.on("POST", kGateway, FakeHttpResponse::json(200, R"({"success":true,"discardResult":true})"));
        const int posts = GatewayPosts();
        const qsizetype asked = Questions().size();
        bool giveBackShown = false;
        modaldriver::WhenShown<TDlgPendingEwb>([&](TDlgPendingEwb* d) {
            giveBackShown = d->btnGiveBack->isVisible();
            ClickRow(d->frmTrack->lvMain, no);
            ui.MessageAnswers.enqueue(c.answer);
            d->btnGiveBack->click();
            d->btnCancel->click();
        });
        EXPECT_FALSE(TDlgPendingEwb_UI::Show(nullptr, kTemplateID));
        EXPECT_TRUE(giveBackShown);
        ASSERT_EQ(Questions().size(), asked + 1);
        const QString question = Questions().last();
        EXPECT_TRUE(question.startsWith(
            QStringLiteral("电子面单%1可能已经打印（上次打印时程序中断），收件人：李四。").arg(no)))
            << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("是(Y)：没有打出来，回收这个单号")));
        EXPECT_TRUE(question.contains(QStringLiteral("否(N)：已经打印（核对过），记为已打印，不回收")));
        EXPECT_EQ(GatewayPosts(), posts + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_TRUE(server.lastRequest()
                            .formValue(QStringLiteral("logistics_interface"))
                            .contains(QStringLiteral(R"("waybillCode":"%1")").arg(no)));
        }
        const TExpressTrack t = Stored(id);
        EXPECT_EQ(t.CopiesCount, c.state);
        EXPECT_EQ(t.IsHandedOut(), c.state == EwbState::Obtained);
    }
    EXPECT_EQ(Prints(), 0);
}

// "已经打印（核对过）" records the number as printed in one write that reads
// the row under its lock: a give-back another workstation committed
// meanwhile stays a give-back. Once recorded, the pending window no longer
// comes before the next print.
TEST_F(EwbPossiblyPrintedTest, AlreadyPrintedIsRecordedAndTheWindowStaysAway)
{
    const int given = PossiblyPrinted(*this, QStringLiteral("YT6100000001"));
    const int kept = PossiblyPrinted(*this, QStringLiteral("YT6100000002"));
    const int posts = GatewayPosts();

    TAnyDBConnection otherConnection;
    TAnyDB_Firedac_Firebird other;
    other.BindConnection(&otherConnection);
    other.SetConnectionParams_Local_UTF8(tempDb.path());
    ASSERT_TRUE(other.OpenConnection(false)) << other.LastExceptionMessage.toStdString();

    QString refused;
    int left = -1;
    bool buttonShown = false;
    modaldriver::WhenShown<TDlgPendingEwb>([&](TDlgPendingEwb* d) {
        buttonShown = d->btnCheckedPrinted->isVisible();
        // The other workstation gives the first number back while the window is open.
        ExecOrFail(other,
            QStringLiteral("update t_Express_Track set CopiesCount=%1 where TrackID=%2")
                .arg(EwbState::Cancelled)
                .arg(given));
        other.CommitTrans();
        ClickRow(d->frmTrack->lvMain, QStringLiteral("YT6100000001"));
        d->btnCheckedPrinted->click();
        refused = ui.LastMessage();
        ClickRow(d->frmTrack->lvMain, QStringLiteral("YT6100000002"));
        d->btnCheckedPrinted->click();
        left = d->frmTrack->lvMain->topLevelItemCount();
        d->btnCancel->click();
    });
    EXPECT_FALSE(TDlgPendingEwb_UI::Show(nullptr, kTemplateID));
    EXPECT_TRUE(buttonShown);
    EXPECT_EQ(refused, QStringLiteral("电子面单YT6100000001已经回收，不能记为已打印！"));
    EXPECT_EQ(Stored(given).CopiesCount, EwbState::Cancelled);
    const TExpressTrack t = Stored(kept);
    EXPECT_EQ(t.CopiesCount, EwbState::Printed);
    EXPECT_FALSE(t.IsHandedOut());
    EXPECT_EQ(left, 0) << ui.LastMessage().toStdString();
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_EQ(GatewayPosts(), posts);
    EXPECT_EQ(Prints(), 0);

    // The next print for the same receiver: no window, a new number.
    int pendingShown = 0;
    modaldriver::EveryShown pending([&pendingShown](QWidget* w) {
        if (auto* d = qobject_cast<TDlgPendingEwb*>(w)) {
            ++pendingShown;
            QTimer::singleShot(0, d, &QDialog::reject);
        }
    });
    server.on("POST", kGateway, FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT6100000003"))));
    modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->close(); });
    TFrameEwb frame;
    frame.SetTemplateID(kTemplateID);
    frame.SetContentRecord(content);
    frame.popPrint1->trigger();
    EXPECT_EQ(pendingShown, 0);
    EXPECT_EQ(GatewayPosts(), posts + 1);
    EXPECT_EQ(Prints(), 1);
}

// A request the gateway answered with HTTP 500 may still have been given a
// number: the window before the next print names it as of unknown result,
// and says so without claiming the program was cut off.
TEST_F(EwbPossiblyPrintedTest, AServerErrorIsNamedAsSuchInThePendingWindow)
{
    server.on("POST", kGateway, FakeHttpResponse::text(500, QStringLiteral("Internal Server Error")));
    TFrameEwb frame;
    frame.SetTemplateID(kTemplateID);
    frame.SetContentRecord(content);
    frame.popPrint1->trigger();
    EXPECT_EQ(GatewayPosts(), 1);
    EXPECT_EQ(Prints(), 0);

    QString notice;
    modaldriver::WhenShown<TDlgPendingEwb>([&notice](TDlgPendingEwb* d) {
        notice = d->lblText->text();
        d->btnCancel->click();
    });
    frame.popPrint1->trigger();
    EXPECT_TRUE(notice.startsWith(QStringLiteral(
        "已申请，结果未知（没有收到快递公司的有效回复，或者回复没有保存；快递公司可能已经分配了单号）：")))
        << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral("中断"))) << notice.toStdString();
    EXPECT_EQ(GatewayPosts(), 1);
}

// The pending window at its own size shows each number whole, inside the list.
TEST_F(EwbPossiblyPrintedTest, ThePendingWindowShowsTheWholeNumber)
{
    const QString no = QStringLiteral("YT6400000000000001");
    PossiblyPrinted(*this, no);
    bool whole = false;
    QString seen;
    modaldriver::WhenShown<TDlgPendingEwb>([&](TDlgPendingEwb* d) {
        QTreeWidget* lv = d->frmTrack->lvMain;
        const int right = lv->viewport()->width();
        for (const paintedtexts::TPaintedText& t : paintedtexts::TextsOf(lv->viewport())) {
            if (t.Text.contains(QStringLiteral("YT64")))
                seen += t.Text + QLatin1Char(' ');
            whole = whole || (t.Text == no && t.At.x() + lv->fontMetrics().horizontalAdvance(no) <= right);
        }
        d->btnCancel->click();
    });
    TDlgPendingEwb_UI::Show(nullptr, kTemplateID);
    EXPECT_TRUE(whole) << seen.toStdString();
}

// "已经打印（核对过）" on the receiver's own number in the pending window a
// print opened, then "继续打印": a second number for that parcel is bought
// only after a question whose default is No. No leaves the window open and
// buys nothing; Yes buys and prints one. The same before a batch whose rows
// hold that receiver, for a number obtained yesterday (the batch's own
// question names only rows done today).
TEST_F(EwbPossiblyPrintedTest, GoingOnAfterRecordingTheReceiversNumberAsks)
{
    TBaseFrameExpressP2Grid grid;
    const std::function<void()> routes[] {
        [&] {
            TFrameEwb frame;
            frame.SetTemplateID(kTemplateID);
            frame.SetContentRecord(content);
            frame.popPrint1->trigger();
        },
        [&] {
            SetUpBatchSheet(grid);
            modaldriver::WhenShown<TFormPrintEwbForP2>([](TFormPrintEwbForP2* w) {
                modaldriver::WhenShown<TDlgSelectBatchPrinter>(
                    [](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
                w->btnPrintBatch->click();
                w->reject();
            });
            TExpressImportHooks::ShowPrintEwb(nullptr, &grid, nullptr);
        },
    };
    struct Case {
        int route; // 0 a print of the receiver, 1 a batch over the receiver's row
        int answer;
        int bought;
    };
    // The batches first: after a print of the receiver today the batch asks
    // its own question about that row too.
    const Case cases[] {{1, MsgFlags::ResultNo, 0}, {1, MsgFlags::ResultYes, 1}, {0, MsgFlags::ResultNo, 0},
        {0, MsgFlags::ResultYes, 1}};
    int n = 0;
    for (const Case& c : cases) {
        const QString no = QStringLiteral("YT630000000%1").arg(++n);
        SCOPED_TRACE(no.toStdString());
        const int id = PossiblyPrinted(*this, no);
        ExecOrFail(db,
            QStringLiteral(
                "update t_Express_Track set PrintedDateTime = PrintedDateTime - 1 where TrackID=%1")
                .arg(id));
        db.CommitTrans();
        const int posts = GatewayPosts();
        const int prints = Prints();
        const qsizetype shown = ui.Messages.size();
        server.on("POST", kGateway,
            FakeHttpResponse::json(200, WaybillAnswer(QStringLiteral("YT639999999%1").arg(n))));
        bool openAfterAnswer = false;
        modaldriver::WhenShown<TDlgPendingEwb>([&](TDlgPendingEwb* p) {
            ClickRow(p->frmTrack->lvMain, no);
            p->btnCheckedPrinted->click();
            ui.MessageAnswers.enqueue(c.answer);
            p->btnOK->click();
            openAfterAnswer = p->isVisible();
            if (openAfterAnswer)
                p->btnCancel->click();
        });
        modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* w) { w->close(); });
        routes[c.route]();
        ui.MessageAnswers.clear();

        EXPECT_EQ(Stored(id).CopiesCount, EwbState::Printed);
        EXPECT_EQ(openAfterAnswer, c.answer == MsgFlags::ResultNo);
        EXPECT_EQ(GatewayPosts(), posts + c.bought);
        EXPECT_EQ(Prints(), prints + c.bought);
        const auto asked
            = std::find_if(ui.Messages.cbegin() + shown, ui.Messages.cend(), [](const ShownMessage& m) {
                  return m.Text.endsWith(
                      QStringLiteral("这个收件人的电子面单已经打印，还要再申请一个新单号吗？"));
              });
        ASSERT_NE(asked, ui.Messages.cend());
        EXPECT_TRUE(asked->Text.startsWith(
            QStringLiteral("电子面单%1已经记为已打印（核对过），收件人：李四。").arg(no)))
            << asked->Text.toStdString();
        // Yes and No, the second (No) the default.
        EXPECT_EQ(asked->Flags & 0xF0F, MsgFlags::YesNo | 0x100);
    }
    EXPECT_TRUE(Questions().isEmpty());
}

// The batch window: a sender typed there is stored as it is typed, so a
// crash before the window closes brings it back, not an older one (a
// second window opened meanwhile starts with it). A row whose receiver has
// a number obtained, not printed: "重复打印" says both answers print that
// row with its number, and Yes does so, buying nothing.
TEST_F(EwbPossiblyPrintedTest, TheBatchKeepsItsTypedSenderAndSaysWhatYesDoesToAnObtainedRow)
{
    if (db.DoSelect_ScalarInt(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
        ExecOrFail(db, QStringLiteral("insert into t_Sys (ID) values (1)"));
        db.CommitTrans();
    }
    const QString no = QStringLiteral("YT6300000001");
    const int id = Obtain(no);
    ASSERT_TRUE(TEwbUtils::SetHandedOut(id, false)); // its label did not go out
    const int posts = GatewayPosts();
    TBaseFrameExpressP2Grid grid;
    SetUpBatchSheet(grid);
    TDataSet& d = *grid.FDataSet;

    QString senderOfNextWindow;
    QString question;
    modaldriver::WhenShown<TFormPrintEwbForP2>([&](TFormPrintEwbForP2* w) {
        QLineEdit* name = w->frmEwb->frmSender->EditName;
        name->setFocus();
        typedkeys::Retype(name, QStringLiteral("王店主"));
        // What a restart now would show: the window is still open.
        TFrameEwb next;
        next.SetUp_ForHostForm();
        senderOfNextWindow = next.frmSender->EditName->text();

        modaldriver::WhenShown<TDlgPendingEwb>([](TDlgPendingEwb* p) { p->btnOK->click(); });
        modaldriver::WhenShown<TDlgSelectBatchPrinter>([](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
        ui.MessageAnswers.enqueue(MsgFlags::ResultYes); // "重复打印"
        w->btnPrintBatch->click();
        for (const ShownMessage& m : ui.Messages)
            if (m.Caption == QStringLiteral("重复打印"))
                question = m.Text;
        w->reject();
    });
    TExpressImportHooks::ShowPrintEwb(nullptr, &grid, nullptr);

    EXPECT_EQ(senderOfNextWindow, QStringLiteral("王店主"));
    EXPECT_TRUE(question.contains(QStringLiteral("第1行 李四：已取得单号，单号%1，还没有打印").arg(no)))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral(
        "【是】已取得单号还没有打印的行用这个单号打印（不能再用的才申请新单号）；其余的行照常打印")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("跳过"))) << question.toStdString();
    EXPECT_EQ(d.ValueAt(0, d.FindField(QStringLiteral("ExpressNo"))).toString(), no);
    EXPECT_EQ(Stored(id).CopiesCount, EwbState::Printed);
    EXPECT_EQ(Prints(), 1);
    EXPECT_EQ(GatewayPosts(), posts);
}

// Every way that prints a possibly printed number again asks first, and
// Cancel leaves it as it was with nothing sent to the component or the
// gateway: "继续打印" in the pending window before a print of the same
// receiver, a batch run over that receiver's row, the old-waybill window,
// the pending window's "打印选中的单号" and the waybill view. In the batch No
// ("已经打印（核对过）") gives the row that number, printed nothing; Yes prints
// the same number again.
TEST_F(EwbPossiblyPrintedTest, EveryReprintAsksFirst)
{
    const QString no = QStringLiteral("YT6200000001");
    const int id = PossiblyPrinted(*this, no);
    const int posts = GatewayPosts();
    TBaseFrameExpressP2Grid grid;
    SetUpBatchSheet(grid);
    TDataSet& d = *grid.FDataSet;
    TFrameEwb frame;
    frame.SetTemplateID(kTemplateID);
    frame.SetContentRecord(content);

    const auto inBatchWindow = [&grid](const std::function<void(TFormPrintEwbForP2*)>& AAct) {
        modaldriver::WhenShown<TFormPrintEwbForP2>([AAct](TFormPrintEwbForP2* w) {
            modaldriver::WhenShown<TDlgPendingEwb>([](TDlgPendingEwb* p) { p->btnOK->click(); });
            AAct(w);
            w->reject();
        });
        TExpressImportHooks::ShowPrintEwb(nullptr, &grid, nullptr);
    };
    const auto inPendingWindow = [](const std::function<void(TDlgPendingEwb*)>& AAct) {
        modaldriver::WhenShown<TDlgPendingEwb>([AAct](TDlgPendingEwb* p) {
            AAct(p);
            p->btnCancel->click();
        });
        TDlgPendingEwb_UI::Show(nullptr, kTemplateID);
    };
    struct Route {
        const char* name;
        QList<int> before; // answers to the boxes before the question
        std::function<void()> run;
    };
    const QList<Route> routes {
        {"继续打印", {}, [&] { inBatchWindow([](TFormPrintEwbForP2* w) { w->btnPrintCurrent->click(); }); }},
        {"按顺序批量打印", {MsgFlags::ResultYes}, // "重复打印": skip the printed rows
            [&] {
                inBatchWindow([](TFormPrintEwbForP2* w) {
                    modaldriver::WhenShown<TDlgSelectBatchPrinter>(
                        [](TDlgSelectBatchPrinter* p) { p->btnOK->click(); });
                    w->btnPrintBatch->click();
                });
            }},
        {"重打旧电子面单", {},
            [&] {
                modaldriver::WhenShown<TDlgPrintOldEwb>([no](TDlgPrintOldEwb* o) {
                    o->btnRecent10->click();
                    ClickRow(o->frmTrack->lvMain, no);
                    o->btnOK->click();
                    o->reject();
                });
                frame.PopupMenuToolsBox->findChild<QAction*>(QStringLiteral("popOldEwb"))->trigger();
            }},
        {"打印选中的单号", {},
            [&] {
                inPendingWindow([no](TDlgPendingEwb* p) {
                    ClickRow(p->frmTrack->lvMain, no);
                    p->btnPrintPending->click();
                });
            }},
        {"查看", {},
            [&] {
                TExpressTrack track = Stored(id);
                modaldriver::WhenShown<TDlgEwbTrackView>([](TDlgEwbTrackView* v) {
                    v->btnPrintOld->click();
                    v->close();
                });
                TExpressTrackHooks::ShowEwbTrackView(nullptr, &track);
            }},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.name);
        const qsizetype asked = Questions().size();
        for (int a : r.before)
            ui.MessageAnswers.enqueue(a);
        ui.MessageAnswers.enqueue(MsgFlags::ResultCancel);
        r.run();
        ui.MessageAnswers.clear();
        ASSERT_EQ(Questions().size(), asked + 1);
        EXPECT_TRUE(Questions().last().startsWith(QStringLiteral("电子面单%1可能已经打印").arg(no)))
            << Questions().last().toStdString();
        EXPECT_TRUE(
            Questions().last().contains(QStringLiteral("否(N)：已经打印（核对过），记为已打印，不再打印")));
        EXPECT_EQ(Prints(), 0);
        EXPECT_EQ(GatewayPosts(), posts);
        EXPECT_TRUE(Stored(id).IsPossiblyPrinted());
        if (HasFailure())
            return;
    }
    const auto rowNumber = [&d] { return d.ValueAt(0, d.FindField(QStringLiteral("ExpressNo"))).toString(); };
    EXPECT_TRUE(rowNumber().isEmpty());
    // The batch's own question about receivers done today names it so too.
    QString done;
    for (const ShownMessage& m : ui.Messages)
        if (m.Caption == QStringLiteral("重复打印"))
            done = m.Text;
    EXPECT_TRUE(
        done.contains(QStringLiteral("第1行 李四：已取得单号，单号%1，可能已打印（打印时程序中断）").arg(no)))
        << done.toStdString();
    // No keeps that number and asks first: no new number is promised.
    EXPECT_TRUE(done.contains(
        QStringLiteral("【否】全部打印：可能已打印的行打印前先询问，用原来的单号，不申请新单号\n")))
        << done.toStdString();

    // The batch answered No: the row takes the number, nothing is printed.
    ui.MessageAnswers << MsgFlags::ResultYes << MsgFlags::ResultNo;
    routes[1].run();
    EXPECT_EQ(rowNumber(), no);
    EXPECT_EQ(Stored(id).CopiesCount, EwbState::Printed);
    EXPECT_FALSE(Stored(id).IsHandedOut());
    EXPECT_EQ(ui.LastMessage(),
        QStringLiteral(
            "已经将 0 个打印任务下发给打印机！\n另有 1 个可能已打印的单号已核对为已打印，没有再打印。"));
    EXPECT_EQ(Prints(), 0);
    EXPECT_EQ(GatewayPosts(), posts);

    // Another one answered Yes on "继续打印": printed again on its own number.
    const int again = PossiblyPrinted(*this, QStringLiteral("YT6200000002"));
    const int postsAgain = GatewayPosts();
    ui.MessageAnswers << MsgFlags::ResultYes;
    modaldriver::WhenShown<TDlgEwbSuccess>([](TDlgEwbSuccess* s) { s->reject(); });
    routes[0].run();
    EXPECT_EQ(Questions().size(), routes.size() + 2);
    EXPECT_EQ(Prints(), 1);
    EXPECT_EQ(GatewayPosts(), postsAgain);
    EXPECT_EQ(Stored(again).CopiesCount, EwbState::Printed);
}
