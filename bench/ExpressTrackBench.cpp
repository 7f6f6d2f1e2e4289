// Goal: a batch of 1,000 paper waybills (230 x 127 mm, 25 text blocks and a
// barcode), each copy its own print job to a PDF file followed by its print
// record in t_Express_Track (embedded database), at 200 waybills/s or better.
// Measured (Release, shared 8-core machine): 290/s with records at load 6,
// 140-180/s at load 16; the PDF jobs alone 260-400/s, the records alone
// 800-1,450/s. Before print jobs kept their buffers: 120/s.
#include "bill/engine/BillSheet.h"
#include "bill/printing/BillPrinter.h"
#include "bill/printing/ExpressTrack.h"
#include "data/AnyDBConnection.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "support/TempFbDatabase.h"

#include <QApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace expresstrackbench_detail {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "pp_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

// Every job becomes its own PDF file, as a PDF printer would write it.
class PdfJobs final : public IBillPrintTarget {
public:
    explicit PdfJobs(const QString& ADir)
        : dir(ADir)
    {
    }
    bool BeginJob(QPrinter& APrinter, const QString&, const QString&) override
    {
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(QStringLiteral("%1/job%2.pdf").arg(dir).arg(++jobs));
        APrinter.setPageLayout(layout);
        return true;
    }
    QString dir;
    int jobs = 0;
};

void FillSheet(TBillSheet& ASheet)
{
    ASheet.SetPaperWidthMM(230);
    ASheet.SetPaperHeightMM(127);
    QString config;
    for (int i = 0; i < 25; ++i)
        config += QStringLiteral("[Kind=Text][Name=字段%1][Left=%2][Top=%3][Width=180][Height=24]"
                                 "[FontName=宋体][FontSize=11]\r\n")
                      .arg(i)
                      .arg(20 + (i % 4) * 200)
                      .arg(20 + (i / 4) * 30);
    config += QStringLiteral("[Kind=Barcode][Name=单号][Left=500][Top=240][Width=300][Height=80]\r\n");
    ASheet.SetBlocksConfig_WhenStart(config);
    for (int i = 0; i < 25; ++i)
        ASheet.Fields.SetValues(
            QStringLiteral("字段%1").arg(i), QStringLiteral("北京市朝阳区建国路%1号").arg(i));
    ASheet.Fields.SetValues(QStringLiteral("单号"), QStringLiteral("SF1234567890"));
}

} // namespace expresstrackbench_detail

namespace etb = expresstrackbench_detail;

// APrint / ARecord: which half of each copy runs (both for the goal).
static void RunExpressTrackBatch(benchmark::State& state, bool APrint, bool ARecord)
{
    etb::EnsureApp();
    TempFbDatabase tempDb {TempFbDatabase::Kind::Schema};
    if (!tempDb.isValid()) {
        state.SkipWithError(tempDb.error().toStdString().c_str());
        return;
    }
    TAnyDBConnection connection;
    TAnyDB_Firedac_Firebird db;
    db.BindConnection(&connection);
    db.SetConnectionParams_Local_UTF8(tempDb.path());
    if (!db.OpenConnection(false)) {
        state.SkipWithError("no database");
        return;
    }
    TAnyDB_Firedac_Firebird* previousDb = SetAnyDB(&db);
    TBillSheet sheet;
    etb::FillSheet(sheet);
    QTemporaryDir dir;
    etb::PdfJobs pdf(dir.path());
    IBillPrintTarget* previousTarget = TBillPrinter::SetPrintTarget(&pdf);
    QPrinter& printer = TBillPrinter::Printer();
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QSizeF(230, 127), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    int saved = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            TExpressTrackBillValues v;
            v.TemplateID = 1;
            v.Sender.SetName(QStringLiteral("张三"));
            v.Receiver.SetName(QStringLiteral("收件人%1").arg(i));
            v.Receiver.SetDetailedAddress(QStringLiteral("北京市朝阳区建国路%1号").arg(i));
            sheet.Fields.SetValues(QStringLiteral("字段0"), v.Receiver.Name());
            if (APrint
                && !TBillPrinter::PrintSheet(sheet, QStringLiteral("模板 - %1").arg(v.Receiver.Name())))
                state.SkipWithError("print refused");
            v.InnerValuesText = sheet.BlocksValues();
            if (ARecord)
                saved += TExpressTrack::SaveFromBill(v, false) > 0 ? 1 : 0;
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    state.counters["records"] = saved;
    TBillPrinter::SetPrintTarget(previousTarget);
    SetAnyDB(previousDb);
}
static void BM_ExpressBatch1000ToPdfWithRecords(benchmark::State& state)
{
    RunExpressTrackBatch(state, true, true);
}
BENCHMARK(BM_ExpressBatch1000ToPdfWithRecords)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two halves alone, to see where the time goes.
static void BM_ExpressBatch1000ToPdfOnly(benchmark::State& state)
{
    RunExpressTrackBatch(state, true, false);
}
BENCHMARK(BM_ExpressBatch1000ToPdfOnly)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_ExpressBatch1000RecordsOnly(benchmark::State& state)
{
    RunExpressTrackBatch(state, false, true);
}
BENCHMARK(BM_ExpressBatch1000RecordsOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
