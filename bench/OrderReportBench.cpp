// A 3-page sales order report to PDF through the report engine (adapting
// the design, preparing the pages, drawing them, printed to the PDF
// printer), beside a floor: plain
// QPdfWriter/QPainter drawing the same texts and frame lines with Qt's own
// fonts and word wrap, no project code in the timed part.

#include "BenchApp.h"
#include "BenchSmoke.h"
#include "app/Options.h"
#include "inventory/stock_reports/model/OrderReport.h"
#include "inventory/stock_reports/screens/FrameOrderReport.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "utils/widgets/xPrinter.h"

#include <QElapsedTimer>

#include <QRegion>
#include <algorithm>
#include <utility>

#include <QDateTime>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace orderreportbench {

// 40 lines: three pages of the default paper (241 × 139.7 mm).
void FillOrder(TOrderReport& R, int ALines = 40)
{
    R.SetOrderKind(rkSales);
    R.TableOrder.Rows.clear();
    R.TableOrderDetail.Rows.clear();
    const int m = R.TableOrder.AppendRow();
    R.TableOrder.SetValue(m, QStringLiteral("OrderIDString"), QStringLiteral("XS-20261201-000005"));
    R.TableOrder.SetValue(m, QStringLiteral("FRIENDNAME"), QStringLiteral("张三商行"));
    R.TableOrder.SetValue(m, QStringLiteral("ADDRESS"), QStringLiteral("浙江省杭州市西湖区文三路100号"));
    R.TableOrder.SetValue(m, QStringLiteral("PHONENUMBERS"), QStringLiteral("13800000000"));
    R.TableOrder.SetValue(m, QStringLiteral("BusinessDateTime"), QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
    R.TableOrder.SetValue(m, QStringLiteral("GOODSQTY"), 200.0);
    R.TableOrder.SetValue(m, QStringLiteral("GOODSMONEY"), 1250.5);
    R.TableOrder.SetValue(m, QStringLiteral("REMARKFORPRINT"), QStringLiteral("请于周五前送达"));
    for (int i = 1; i <= ALines; ++i) {
        const int d = R.TableOrderDetail.AppendRow();
        R.TableOrderDetail.SetValue(d, QStringLiteral("ROWNO"), i);
        R.TableOrderDetail.SetValue(d, QStringLiteral("GOODSNAME"), QStringLiteral("商品名称%1号").arg(i));
        R.TableOrderDetail.SetValue(d, QStringLiteral("GOODSSPEC1"), QStringLiteral("500g/袋"));
        R.TableOrderDetail.SetValue(d, QStringLiteral("QTYSTR"), QStringLiteral("5"));
        R.TableOrderDetail.SetValue(d, QStringLiteral("GOODSUNIT"), QStringLiteral("袋"));
        R.TableOrderDetail.SetValue(d, QStringLiteral("PRICE"), 6.25);
        R.TableOrderDetail.SetValue(d, QStringLiteral("MONEY"), 31.25);
    }
}

} // namespace orderreportbench

static void BM_OrderReport3PagesToPdf(benchmark::State& state)
{
    benchapp::EnsureApp();
    QTemporaryDir dir;
    TOptions options;
    options.Express.PdfPrinterFolder = dir.path();
    TOptions* const previous = std::exchange(OptionsSlot(), &options);
    TOrderReport report;
    orderreportbench::FillOrder(report);
    int pages = 0;
    for (auto _ : state) {
        const TfrxPreparedReport prepared = report.BuildReport();
        pages = prepared.PageCount();
        QString error;
        if (!TOrderReportPrinter::Print(
                prepared, TxPrinter::PdfPrinterName(), QStringLiteral("order"), error))
            state.SkipWithError(error.toStdString().c_str());
    }
    OptionsSlot() = previous;
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OrderReport3PagesToPdf)->Unit(benchmark::kMillisecond);

// What the user waits for before the preview shows: the build and the first page drawn.
static void BM_OrderReportFirstPageReady(benchmark::State& state)
{
    benchapp::EnsureApp();
    TOrderReport report;
    orderreportbench::FillOrder(report);
    QImage img(911, 528, QImage::Format_RGB32);
    for (auto _ : state) {
        const TfrxPreparedReport prepared = report.BuildReport();
        img.fill(Qt::white);
        QPainter p(&img);
        prepared.DrawPage(p, 0, 96 / 2.54);
    }
}
BENCHMARK(BM_OrderReportFirstPageReady)->Unit(benchmark::kMillisecond);

static void BM_OrderReport3PagesToPdf_Floor(benchmark::State& state)
{
    benchapp::EnsureApp();
    QTemporaryDir dir;
    TOrderReport report;
    orderreportbench::FillOrder(report);
    // The same texts and rectangles, taken once outside the timing.
    struct TItem {
        QRectF rectMM;
        QString text;
        double pt;
        bool frame;
        bool bold;
    };
    QList<QList<TItem>> pages;
    for (const TfrxPreparedPage& pg : report.BuildReport().Pages) {
        QList<TItem> items;
        for (const TfrxPreparedItem& it : pg.Items)
            items.append({QRectF(it.RectCM.x() * 10, it.RectCM.y() * 10, it.RectCM.width() * 10,
                              it.RectCM.height() * 10),
                it.Text, it.FontSizePt, it.Frame, it.Bold});
        pages << items;
    }
    for (auto _ : state) {
        QPdfWriter w(dir.filePath(QStringLiteral("floor.pdf")));
        w.setResolution(300);
        w.setPageSize(QPageSize(QSizeF(241, 139.7), QPageSize::Millimeter));
        w.setPageMargins(QMarginsF());
        QPainter p(&w);
        const double s = 300 / 25.4;
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0)
                w.newPage();
            for (const TItem& it : pages[i]) {
                const QRectF r(
                    it.rectMM.x() * s, it.rectMM.y() * s, it.rectMM.width() * s, it.rectMM.height() * s);
                if (it.frame)
                    p.drawRect(r);
                if (it.text.isEmpty())
                    continue;
                QFont f(QStringLiteral("宋体"));
                f.setPointSizeF(it.pt);
                f.setBold(it.bold);
                p.setFont(f);
                p.drawText(r, Qt::AlignVCenter | Qt::TextWordWrap, it.text);
            }
        }
    }
}
BENCHMARK(BM_OrderReport3PagesToPdf_Floor)->Unit(benchmark::kMillisecond);

// The preview of a 2,000-line order (some hundred pages) scrolled a step: the
// strip it exposes (three lines of a wheel step, 60 pixels) repainted, at a
// new place each time, beside its floor in the same iteration: the first
// page drawn on its own, as the preview first shows it. The time is the
// repaint's, the floor's the counter "floor_ms", the ratio "x_floor".
// Goal (README): at most 2x.
static void BM_OrderPreview_ScrollStep2000(benchmark::State& state)
{
    benchapp::EnsureApp();
    TOrderReport report;
    orderreportbench::FillOrder(report, benchsmoke::Rows(2000));
    const TfrxPreparedReport prepared = report.BuildReport();
    TfrxPreview preview;
    preview.SetReport(prepared);
    preview.resize(preview.minimumSize());
    const double dpcm = 96 / 2.54;
    QImage page(911, 528, QImage::Format_RGB32);
    QImage strip(preview.width(), 60, QImage::Format_RGB32);
    double floorSeconds = 0;
    double ourSeconds = 0;
    int y = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        page.fill(Qt::white);
        {
            QPainter p(&page);
            prepared.DrawPage(p, 0, dpcm);
        }
        floorSeconds += double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        preview.render(&strip, QPoint(), QRegion(0, y, preview.width(), strip.height()));
        const double ours = double(timer.nsecsElapsed()) / 1e9;
        ourSeconds += ours;
        state.SetIterationTime(ours);
        y = (y + 997) % std::max(1, preview.height() - strip.height());
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["pages"] = prepared.PageCount();
    state.counters["floor_ms"] = floorSeconds / n * 1000;
    state.counters["x_floor"] = floorSeconds > 0 ? ourSeconds / floorSeconds : 0;
}
// Fixed counts: the report of some hundred pages is built once per repetition.
BENCHMARK(BM_OrderPreview_ScrollStep2000)
    ->Iterations(benchsmoke::Count(200))
    ->Repetitions(benchsmoke::Count(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
