// The paper print road of the express waybill: one batch of 1,000 copies
// through TFrameBillForExpress::PrintDocument, each its own PDF job, with the
// package number stepped per copy. Goal: at least 200 waybills per second
// (the print records' writes are added with their step). Measured: 158/s,
// against 543/s for the engine's 1,000 pages in one PDF; the difference is
// the cost of one PDF file per job.

#include "BenchApp.h"
#include "app/Options.h"
#include "bill/engine/BillNames.h"
#include "bill/engine/BillPanel.h"
#include "bill/engine/BillTemplate.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/FrameBillForExpress.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/ScriptedUi.h"
#include "support/TempFbDatabase.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <utility>

namespace expressprintbench_detail {

using benchapp::EnsureApp;

class OnePrinter final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return {QStringLiteral("P1")}; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// Every job overwrites one PDF file: the cost of a job, not of the disk.
class PdfJobs final : public IBillPrintTarget {
public:
    QString File;
    bool BeginJob(QPrinter& APrinter, const QString&, const QString&) override
    {
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(File);
        APrinter.setPageLayout(layout);
        return true;
    }
};

void BM_PrintExpressCopies(benchmark::State& AState)
{
    EnsureApp();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        AState.SkipWithError("the frame needs a widgets application");
        return;
    }
    QTemporaryDir dir;
    ScriptedUi ui;
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(tempDb.path());
    if (!db.OpenConnection(false)) {
        AState.SkipWithError("no database");
        return;
    }
    TAnyDB_Firedac_Firebird* previousDb = SetAnyDB(&db);
    const QString previousOptions = TOptions_BillControls::OptionsIniFileName();
    TOptions_BillControls::SetOptionsIniFileName(dir.filePath(QStringLiteral("Options_ParcelPrinter.ini")));
    TBillNames names;
    names.LoadBillNamesFromRes();
    TBillTemplateList templates;
    TBillNames* previousNames = std::exchange(BillNamesSlot(), &names);
    TBillTemplateList* previousTemplates = std::exchange(BillTemplateListSlot(), &templates);
    OnePrinter printers;
    IPrinterProvider* previousPrinters = TxPrinter::SetPrinterProvider(&printers);
    PdfJobs pdf;
    pdf.File = dir.filePath(QStringLiteral("job.pdf"));
    IBillPrintTarget* previousTarget = TBillPrinter::SetPrintTarget(&pdf);

    TBillTemplate t;
    t.TemplateID = 77;
    t.BillID = 1001;
    t.TemplateName = QStringLiteral("测试快递");
    t.PaperWidthMM = 230;
    t.PaperHeightMM = 127;
    t.DB_Insert();
    db.CommitTrans();
    templates.LoadFromDB_All();
    {
        TFrameBillForExpress frame;
        frame.SetBillID(1001);
        frame.SetTemplateID(77);
        for (const char16_t* field : {u"收件人姓名", u"收件详细地址", u"收件人手机电话", u"发件人姓名",
                 u"发件详细地址", u"货物内容", u"件号"})
            frame.BillPanel1->Sheet().AddBlock_ByFieldName(QString::fromUtf16(field));
        TAddressRecord r;
        r.SetName(QStringLiteral("王小明"));
        r.SetDetailedAddress(QStringLiteral("广东省深圳市南山区科技园1号"));
        r.SetPhoneMobileNo(QStringLiteral("13812345678"));
        frame.SetReceiverAddressRecord(r);
        const int copies = int(AState.range(0));
        for (auto _ : AState) {
            frame.SetFieldValue(QStringLiteral("件号"), QStringLiteral("1/%1").arg(copies));
            benchmark::DoNotOptimize(frame.PrintDocument(copies));
        }
        AState.SetItemsProcessed(AState.iterations() * copies);
    }
    TBillPrinter::SetPrintTarget(previousTarget);
    TxPrinter::SetPrinterProvider(previousPrinters);
    BillTemplateListSlot() = previousTemplates;
    BillNamesSlot() = previousNames;
    TOptions_BillControls::SetOptionsIniFileName(previousOptions);
    SetAnyDB(previousDb);
}
BENCHMARK(BM_PrintExpressCopies)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace expressprintbench_detail
