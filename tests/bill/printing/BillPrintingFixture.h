/*
 * Puts test doubles behind the static hooks of TxPrinter and TBillPrinter for the length of one
 * test and hands the former objects back afterwards. A test prints through the real print code,
 * the job lands as a PDF in the test's folder, and PdfText or PdfPageSize reads it back through
 * the command line tools pdftotext and pdfinfo, which must be installed.
 */
#pragma once
// What the waybill printing tests share: the bill side's database (BillDbTest),
// a fake printer list and a print target that turns every job into a PDF
// file, and readers of those files.

#include "bill/BillDbTest.h"
#include "bill/printing/BillPrinter.h"
#include "support/ExecOrFail.h"
#include "support/PdfPrintTarget.h"
#include "support/ScriptedUi.h"
#include "utils/widgets/xPrinter.h"

#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

#include <utility>

namespace billprintingfixture {

class FakePrinters final : public IPrinterProvider {
public:
    // Empty until a test fills it, so by default the code under test sees a machine without
    // printers.
    QStringList Names;
    QStringList PrinterNames() override { return Names; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

using PdfTarget = PdfPrintTarget<IBillPrintTarget>;

class BillPrintingFixture : public billdbtest::BillDbTest {
protected:
    void SetUp() override
    {
        BillDbTest::SetUp();
        // A failed ASSERT in the base class returns only from that function, so it has to be asked
        // for here.
        if (HasFatalFailure())
            return;
        // Both setters return the object they replace. The fakes are members and die with the
        // fixture, so TearDown has to put the former pointers back.
        previousPrinters = TxPrinter::SetPrinterProvider(&printers);
        previousTarget = TBillPrinter::SetPrintTarget(&pdf);
        ExecOrFail(db, QStringLiteral("delete from t_Hot_Data where HotID>0"));
        db.CommitTrans();
        ASSERT_TRUE(ui.Messages.isEmpty()) << ui.Messages[0].Text.toStdString();
    }
    void TearDown() override
    {
        TBillPrinter::SetPrintTarget(previousTarget);
        TxPrinter::SetPrinterProvider(previousPrinters);
        BillDbTest::TearDown();
    }

    // A stored template named "模板<ID>" unless a name is given; the list is reloaded.
    int AddTemplate(int AID, double AW, double AH, double AHor, double AVer, int ABillID = 1001,
        const QString& AName = QString())
    {
        TBillTemplate t;
        t.TemplateID = AID;
        t.BillID = ABillID;
        t.TemplateName = AName.isEmpty() ? QStringLiteral("模板%1").arg(AID) : AName;
        t.PaperWidthMM = AW;
        t.PaperHeightMM = AH;
        t.Offset_Hor = AHor;
        t.Offset_Ver = AVer;
        // An ASSERT would not compile in a function that returns a value.
        EXPECT_TRUE(t.DB_Insert()) << db.LastExceptionMessage.toStdString();
        db.CommitTrans();
        templates.LoadFromDB_All();
        return AID;
    }
    static QString Run(const QString& AProgram, const QStringList& AArguments)
    {
        QProcess p;
        p.start(AProgram, AArguments);
        // Waits at most 20 seconds. A program that cannot be started gives empty text, which then
        // fails the caller's comparison.
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString PdfText(const QString& AFile)
    {
        return Run(QStringLiteral("pdftotext"), {AFile, QStringLiteral("-")});
    }
    static QString PdfPageSize(const QString& AFile)
    {
        // The label "Page size:" is 10 characters long, hence mid(10). Without such a line the
        // result is a null string.
        for (const QString& line : Run(QStringLiteral("pdfinfo"), {AFile}).split('\n'))
            if (line.startsWith(QStringLiteral("Page size:")))
                return line.mid(10).trimmed();
        return QString();
    }

    ScriptedUi ui;
    FakePrinters printers;
    IPrinterProvider* previousPrinters = nullptr;
    // The folder comes from the base class, which is constructed before this member.
    PdfTarget pdf {dir.path()};
    IBillPrintTarget* previousTarget = nullptr;
};

} // namespace billprintingfixture
