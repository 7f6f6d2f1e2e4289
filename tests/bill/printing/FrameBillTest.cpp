#include "bill/printing/FrameBill.h"
#include "bill/printing/BillDesignDialogs.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/HotData.h"

#include "app/Options.h"
#include "bill/engine/BillNames.h"
#include "bill/engine/BillPanel.h"
#include "bill/engine/BillTemplate.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ModalDriver.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/system/xPrinter.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace framebilltest_detail {

class FakePrinters final : public IPrinterProvider {
public:
    QStringList Names;
    QStringList PrinterNames() override { return Names; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// Every job becomes a PDF file in the folder; the printer's name is recorded.
class PdfTarget final : public IBillPrintTarget {
public:
    explicit PdfTarget(const QString& ADir)
        : dir(ADir)
    {
    }
    bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString&) override
    {
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(QStringLiteral("%1/job%2.pdf").arg(dir).arg(jobs.size() + 1));
        APrinter.setPageLayout(layout);
        jobs << APrinterName;
        return true;
    }
    QString dir;
    QStringList jobs;
};

// A printable leaf as the print layer makes one: save, remember, set up, print.
class TFrameBillLeaf : public TFrameBill {
    Q_OBJECT
public:
    using TFrameBill::TFrameBill;
    Q_INVOKABLE void PrintDocument_Silent()
    {
        if (!Sub_SaveTemplate_BeforePrint())
            return;
        SaveHotData();
        if (Sub_SetPrinterParams())
            TBillPrinter::PrintSheet(BillPanel1->Sheet(), QStringLiteral("快递单"));
    }
};

class FrameBillTest : public ::testing::Test {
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
        db.DoExecNonQuery(QStringLiteral("delete from t_Hot_Data where HotID>0"));
        db.CommitTrans();
        ASSERT_TRUE(ui.Messages.isEmpty()) << ui.Messages[0].Text.toStdString();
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

    int AddTemplate(int AID, double AW, double AH, double AHor, double AVer, int ABillID = 1001)
    {
        TBillTemplate t;
        t.TemplateID = AID;
        t.BillID = ABillID;
        t.TemplateName = QStringLiteral("模板%1").arg(AID);
        t.PaperWidthMM = AW;
        t.PaperHeightMM = AH;
        t.Offset_Hor = AHor;
        t.Offset_Ver = AVer;
        EXPECT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        templates.LoadFromDB_All();
        return AID;
    }
    QString PdfPageSize(const QString& AFile)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {AFile});
        p.waitForFinished(20000);
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
            if (line.startsWith(QStringLiteral("Page size:")))
                return line.mid(10).trimmed();
        return QString();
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

QStringList Captions(QMenu* AMenu)
{
    QStringList out;
    for (QAction* a : AMenu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace framebilltest_detail

using namespace framebilltest_detail;

TEST_F(FrameBillTest, QuickPrintOfATemplateWithOffsetsPrintsOneWidenedPage)
{
    AddTemplate(77, 100, 180, 5, -3);
    printers.Names = {QStringLiteral("B"), QStringLiteral("A")};
    TFrameBillLeaf frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(77);
    ASSERT_EQ(frame.TemplateID(), 77);

    frame.BuildQuickPrintMenu(pkQuickPrintThenHold);
    EXPECT_EQ(Captions(frame.PopupMenuQuickPrint),
        QStringList({QStringLiteral("快速打印 - A"), QStringLiteral("快速打印 - B"),
            QStringLiteral("控制面板\\打印机")}));
    frame.QuickPrintClicked(frame.PopupMenuQuickPrint->actions().at(1));
    EXPECT_EQ(names.Find_ByBillID(1001)->LastPrinterName, QStringLiteral("B"));
    ASSERT_EQ(pdf.jobs, QStringList({QStringLiteral("B")}));
    EXPECT_EQ(frame.BillPanel1->Sheet().ExpandPaperWidthMM, 5);
    EXPECT_EQ(frame.BillPanel1->Sheet().ExpandPaperHeightMM, 0);
    // 105 x 180 mm in whole points (100 mm would be 283).
    EXPECT_EQ(PdfPageSize(dir.filePath(QStringLiteral("job1.pdf"))), QStringLiteral("298 x 510 pts"));

    // The last printer is the checked item when the menu is built again.
    frame.BuildQuickPrintMenu(pkQuickPrintAndClose);
    EXPECT_EQ(frame.PopupMenuQuickPrint->actions().at(0)->text(), QStringLiteral("快速打印并关闭 - A"));
    EXPECT_TRUE(frame.PopupMenuQuickPrint->actions().at(1)->isChecked());
    EXPECT_FALSE(frame.PopupMenuQuickPrint->actions().at(0)->isChecked());
}

TEST_F(FrameBillTest, SavingBeforePrintCountsEveryPrintAndSwitchingToTheSameTemplateWritesNothing)
{
    AddTemplate(5, 100, 180, 0, 0);
    TFrameBill frame;
    frame.SetTemplateID(5); // no bill kind yet
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("BillID=0，请先设置BillID，再设置TemplateID"));
    EXPECT_EQ(frame.TemplateID(), 0);

    frame.SetBillID(1001);
    frame.SetTemplateID(5);
    frame.Sub_AddText();
    const QString before
        = db.DoSelect_Scalar(QStringLiteral("select BlocksConfig from t_Bill_Template")).toString();
    frame.SetTemplateID(5);
    EXPECT_EQ(
        db.DoSelect_Scalar(QStringLiteral("select BlocksConfig from t_Bill_Template")).toString(), before);

    const TDateTime start = dtv::Now();
    ASSERT_TRUE(frame.Sub_SaveTemplate_BeforePrint());
    ASSERT_TRUE(frame.Sub_SaveTemplate_BeforePrint());
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select TotalPrintedCount from t_Bill_Template")).toInt(), 2);
    TBillTemplate t;
    ASSERT_TRUE(t.Load_ByTemplateID_IncludeBlobFields(5));
    EXPECT_GE(t.LastPrintedDateTime, start - 1.0 / 86400);
    EXPECT_FALSE(t.BlocksConfig.trimmed().isEmpty()); // the added text block was stored
}

TEST_F(FrameBillTest, DropDownValuesAreRememberedOncePerTrimmedValue)
{
    AddTemplate(6, 100, 180, 0, 0);
    TFrameBill frame;
    frame.SetBillID(1001);
    frame.SetTemplateID(6);
    TBillFieldList& fields = frame.BillPanel1->Sheet().Fields;
    auto* goods = dynamic_cast<TBillField_String*>(fields.Find_ByFieldName(QStringLiteral("货物内容")));
    ASSERT_TRUE(goods);
    ASSERT_TRUE(goods->IsCombo);
    goods->SetAsString(QStringLiteral(" 书本 "));
    frame.SaveHotData();
    goods->SetAsString(QStringLiteral("书本"));
    frame.SaveHotData();
    goods->SetAsString(QStringLiteral("   "));
    frame.SaveHotData();
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select count(*) from t_Hot_Data")).toInt(), 1);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select PrintedCount from t_Hot_Data")).toInt(), 2);
    EXPECT_EQ(db.DoSelect_Scalar(QStringLiteral("select InnerValue from t_Hot_Data")).toString(),
        QStringLiteral("书本"));

    // A value longer than its column is cut, never refused.
    TBillHotDataList list;
    EXPECT_TRUE(list.Try_AddNewData_SaveToDB(1001, QStringLiteral("备注"), QString(400, QChar(u'长'))));
    EXPECT_EQ(list.Try_AddNewData_SaveToDB(1001, QStringLiteral("备注"), QString()), nullptr);
    list.LoadFromDB_ByBillID(1001);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(1)->InnerValue.size(), 350);
}

TEST(ReturnNoCacheTest, KeepsTheFirstReceiverOfANumber)
{
    TReturnNoCacheList cache;
    TAddressRecord first;
    first.SetName(QStringLiteral("张三"));
    TAddressRecord other;
    other.SetName(QStringLiteral("李四"));
    EXPECT_TRUE(cache.AddOne(QStringLiteral(" R001 "), first));
    EXPECT_EQ(cache.AddOne(QStringLiteral("r001"), other), nullptr);
    EXPECT_EQ(cache.AddOne(QStringLiteral("  "), other), nullptr);
    EXPECT_TRUE(cache.Find_ByReturnNo_ByReceiverRecord(QStringLiteral("R001"), other));
    EXPECT_EQ(cache.Find_ByReturnNo_ByReceiverRecord(QStringLiteral("R001"), first), nullptr);
}

TEST_F(FrameBillTest, NewTemplateRefusesNarrowPaperAndNumbersUserTemplatesFrom55550001)
{
    AddTemplate(120, 100, 180, 0, 0);
    modaldriver::WhenShown<TDlgNewTemplate>([](TDlgNewTemplate* d) {
        d->EditTemplateName->setText(QStringLiteral("我的模板"));
        d->EditPaperWidth->setText(QStringLiteral("19.9"));
        d->btnOK->click();
        d->EditPaperWidth->setText(QStringLiteral("100"));
        d->btnOK->click();
    });
    EXPECT_EQ(TDlgNewTemplate_UI::Show(nullptr, 1001), 55550001);
    ASSERT_GE(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("纸张宽度不正确！"));
    EXPECT_EQ(TDlgNewTemplate::NextUserTemplateID(), 55550002);
    EXPECT_TRUE(templates.Find_ByTemplateID(55550001));
}

TEST(BillDesignDialogsTest, MarginsShowTheShortestExactText)
{
    EXPECT_EQ(TDlgBillMargins::MarginText(1.5), QStringLiteral("1.5"));
    EXPECT_EQ(TDlgBillMargins::MarginText(2), QStringLiteral("2"));
    EXPECT_EQ(TDlgBillMargins::MarginText(0.25), QStringLiteral("0.25"));
    EXPECT_EQ(TDlgBillMargins::MarginText(-3), QStringLiteral("-3"));
}

#include "FrameBillTest.moc"
