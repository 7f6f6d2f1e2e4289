#include "bill/printing/FrameBillForExpress.h"
#include "bill/printing/FormPrintExpress.h"

#include "app/Options.h"
#include "bill/engine/BillNames.h"
#include "bill/engine/BillPanel.h"
#include "bill/engine/BillTemplate.h"
#include "bill/engine/Block.h"
#include "bill/engine/DrawParams.h"
#include "bill/printing/BillPrinter.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "ui/ModuleTable.h"
#include "utils/widgets/xPrinter.h"

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace framebillforexpresstest_detail {

class FakePrinters final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return {QStringLiteral("P1")}; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// Every job becomes a PDF file; its title is recorded.
class PdfTarget final : public IBillPrintTarget {
public:
    explicit PdfTarget(const QString& ADir)
        : dir(ADir)
    {
    }
    bool BeginJob(QPrinter& APrinter, const QString&, const QString& AJobName) override
    {
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(QStringLiteral("%1/job%2.pdf").arg(dir).arg(titles.size() + 1));
        APrinter.setPageLayout(layout);
        titles << AJobName;
        return true;
    }
    QString dir;
    QStringList titles;
};

class FrameBillForExpressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tempDb.isValid()) << tempDb.error().toStdString();
        db.BindConnection(&connection);
        db.SetConnectionParams_Local_UTF8(tempDb.path());
        ASSERT_TRUE(db.OpenConnection(false)) << db.LastExceptionMessage.toStdString();
        previousDb = SetAnyDB(&db);
        previousOptions = TOptions_BillControls::OptionsIniFileName();
        TOptions_BillControls::SetOptionsIniFileName(
            dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
        names.LoadBillNamesFromRes();
        previousNames = std::exchange(BillNamesSlot(), &names);
        previousTemplates = std::exchange(BillTemplateListSlot(), &templates);
        previousPrinters = TxPrinter::SetPrinterProvider(&printers);
        previousTarget = TBillPrinter::SetPrintTarget(&pdf);
        db.DoExecNonQuery(QStringLiteral("delete from t_Bill_Template where TemplateID>0"));
        db.CommitTrans();
        TBillTemplate t;
        t.TemplateID = 77;
        t.BillID = 1001;
        t.TemplateName = QStringLiteral("测试快递");
        t.PaperWidthMM = 230;
        t.PaperHeightMM = 127;
        ASSERT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        templates.LoadFromDB_All();
    }
    void TearDown() override
    {
        TBillPrinter::SetPrintTarget(previousTarget);
        TxPrinter::SetPrinterProvider(previousPrinters);
        BillTemplateListSlot() = previousTemplates;
        BillNamesSlot() = previousNames;
        TOptions_BillControls::SetOptionsIniFileName(previousOptions);
        SetAnyDB(previousDb);
    }
    QString PdfText(const QString& AFile)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {AFile, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir dir;
    ScriptedUi ui;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    TAnyDB_Firedac_Firebird* previousDb = nullptr;
    QString previousOptions;
    TBillNames names;
    TBillNames* previousNames = nullptr;
    TBillTemplateList templates;
    TBillTemplateList* previousTemplates = nullptr;
    FakePrinters printers;
    IPrinterProvider* previousPrinters = nullptr;
    PdfTarget pdf {dir.path()};
    IBillPrintTarget* previousTarget = nullptr;
};

} // namespace framebillforexpresstest_detail

using namespace framebillforexpresstest_detail;

TEST_F(FrameBillForExpressTest, ReceiverPhoneTextIsSplitIntoMobileFixedLineAndJoinedFields)
{
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    struct Case {
        QString Text, Phone, Mobile;
    };
    for (const Case& c : {Case {QStringLiteral("13812345678"), QString(), QStringLiteral("13812345678")},
             Case {QStringLiteral("0755-88889999"), QStringLiteral("0755-88889999"), QString()}}) {
        TAddressRecord r;
        r.SetName(QStringLiteral("李四"));
        r.SetPhoneMobileNo(c.Text);
        frame.SetReceiverAddressRecord(r);
        EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人电话")), c.Phone) << c.Text.toStdString();
        EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人手机")), c.Mobile) << c.Text.toStdString();
        EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人手机电话")), c.Text);
        EXPECT_EQ(frame.ReceiverAddressRecord().PhoneMobileNo(), c.Text);
    }
    // Swapping puts the receiver in the sender's fields and back.
    frame.Sub_SwapSenderReceiverAddress();
    EXPECT_EQ(frame.FieldValue(QStringLiteral("发件人姓名")), QStringLiteral("李四"));
    EXPECT_EQ(frame.FieldValue(QStringLiteral("收件人姓名")), QString());
}

TEST_F(FrameBillForExpressTest, PrintingTwoCopiesGivesTwoJobsWithTheReceiverOnThePage)
{
    TFrameBillForExpress frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    ASSERT_TRUE(frame.BillPanel1->Sheet().AddBlock_ByFieldName(QStringLiteral("收件人姓名")));
    TAddressRecord r;
    r.SetName(QStringLiteral("王小明"));
    r.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
    frame.SetReceiverAddressRecord(r);

    ASSERT_TRUE(frame.PrintDocument(2));
    EXPECT_EQ(pdf.titles, QStringList(2, QStringLiteral("测试快递 - 王小明")));
    EXPECT_TRUE(PdfText(dir.filePath(QStringLiteral("job2.pdf"))).contains(QStringLiteral("王小明")));
    EXPECT_TRUE(ui.Messages.isEmpty());

    // Without a template nothing is printed.
    TFrameBillForExpress empty;
    EXPECT_FALSE(empty.PrintDocument(1));
    EXPECT_EQ(pdf.titles.size(), 2);
}

TEST_F(FrameBillForExpressTest, ExpressModuleTabShowsTheWaybillToolbarAndFrame)
{
    TFormPrintExpress::RegisterModule();
    EXPECT_TRUE(TModuleFormRegistry::IsRegistered(TTabModuleID::tmExpress));
    TFormPrintExpress form;
    QStringList captions;
    for (QToolButton* b : form.pnlToolbar->findChildren<QToolButton*>())
        captions << b->text();
    EXPECT_EQ(captions,
        QStringList(
            {QStringLiteral("常用快递模板"), QStringLiteral("选择发件人"), QStringLiteral("选择收件人"),
                QStringLiteral("粘贴识别地址"), QStringLiteral("打印快递单"), QStringLiteral("模板设计")}));
    EXPECT_EQ(form.frmExpress->BillID(), 1001);
}
