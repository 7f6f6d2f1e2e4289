// One 230 x 127 mm waybill page (25 text blocks, a barcode, the paper
// picture) drawn onto a 300 dpi printer, and a batch of 1,000 pages to one
// PDF, each beside plain QPainter drawing the same content; goals as ratios
// in bench/README.md. As in a real batch, the recipient's 12 fields and the
// waybill number change from page to page and the sender's fields stay.
#include "BenchSmoke.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

namespace billenginebench_detail {

void EnsureGuiApp()
{
    static int argc = 1;
    static char name[] = "pp_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        // A widgets application, so the window benchmarks after this one can run.
        new QApplication(argc, argv);
    }
}

constexpr int RecipientFields = 12;

// Field AField's text on page APage.
QString FieldText(int AField, int APage)
{
    if (AField < RecipientFields)
        return QStringLiteral("上海市浦东新区世纪大道%1号%2室").arg(APage % 1000).arg(AField);
    return QStringLiteral("北京市朝阳区建国路%1号").arg(AField);
}

QString WaybillNumber(int APage)
{
    return QStringLiteral("SF%1").arg(1234567890 + APage % 1000);
}

struct Page {
    TBillSheet sheet;
    QImage paper;
    int number = 0;
    Page()
    {
        EnsureGuiApp();
        sheet.SetPaperWidthMM(230);
        sheet.SetPaperHeightMM(127);
        paper = QImage(sheet.Size(), QImage::Format_RGB32);
        paper.fill(QColor(250, 240, 230));
        QString config;
        for (int i = 0; i < 25; ++i)
            config += QStringLiteral("[Kind=Text][Name=字段%1][Left=%2][Top=%3][Width=180][Height=24]"
                                     "[FontName=宋体][FontSize=11]\r\n")
                          .arg(i)
                          .arg(20 + (i % 4) * 200)
                          .arg(20 + (i / 4) * 30);
        config += QStringLiteral("[Kind=Barcode][Name=单号][Left=500][Top=240][Width=300][Height=80]\r\n");
        sheet.SetBlocksConfig_WhenStart(config);
        for (int i = 0; i < 25; ++i)
            sheet.Fields.SetValues(QStringLiteral("字段%1").arg(i), FieldText(i, 0));
        sheet.Fields.SetValues(QStringLiteral("单号"), WaybillNumber(0));
    }
    // The next page's recipient and number.
    void Turn()
    {
        ++number;
        for (int i = 0; i < RecipientFields; ++i)
            sheet.Fields.SetValues(QStringLiteral("字段%1").arg(i), FieldText(i, number));
        sheet.Fields.SetValues(QStringLiteral("单号"), WaybillNumber(number));
    }
};

void SetUpPrinter(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QSizeF(230, 127), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
}

void DrawEnginePage(Page& page, QPrinter& printer, QPainter& p)
{
    page.Turn();
    p.drawImage(QRect(0, 0, printer.width(), printer.height()), page.paper);
    page.sheet.DrawAllBlocksToPrinter(printer, p);
}

// The floor: the same page with plain QPainter calls at the same places.
// What the page holds (rects, fonts, texts, each page's barcode modules) is
// gathered before timing; the drawing itself is Qt's alone: word-wrapped
// text by Qt's own font lookup, the bars filled by hand (a rectangle for
// each run of dark modules, as the engine fills them) and the number
// centred below them.
struct PlainItem {
    QRect Rect;
    QFont Font;
    QString Text;
    bool Barcode = false;
    int Field = -1; // the text's field
};

struct PlainPage {
    std::vector<PlainItem> Items;
    std::vector<QVector<bool>> Bars; // each page number's modules
};

PlainPage& Plain(Page& page, QPrinter& printer)
{
    static PlainPage plain;
    if (!plain.Items.empty())
        return plain;
    const double rate = printer.logicalDpiX() / 96.0;
    for (int i = 0; i < page.sheet.Blocks.Count(); ++i) {
        TBlock* b = page.sheet.Blocks[i];
        PlainItem item;
        item.Rect = TMyUtil::ScaleRect(b->Bounds(), rate, rate);
        item.Font = b->DrawFont();
        if (auto* code = dynamic_cast<TDataBlock_BarCode*>(b)) {
            item.Barcode = true;
            item.Font = code->MakeSymbol().TextFont;
            for (int n = 0; n < 1000; ++n)
                plain.Bars.push_back(TBarcodeSymbol(bcEan128, WaybillNumber(n)).Modules());
        } else {
            item.Text = dynamic_cast<TDataBlock*>(b)->FField->AsString();
            item.Field = i;
        }
        plain.Items.push_back(item);
    }
    return plain;
}

void DrawPlainBlocks(Page& page, QPrinter& printer, QPainter& p)
{
    const double module = 2 * printer.logicalDpiX() / 96.0;
    ++page.number;
    PlainPage& plain = Plain(page, printer);
    for (PlainItem& item : plain.Items) {
        if (item.Barcode) {
            const QVector<bool>& bars = plain.Bars[size_t(page.number % 1000)];
            const double height = 30 * module;
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (int m = 0; m < bars.size();) {
                int end = m;
                while (end < bars.size() && bars.at(end))
                    ++end;
                if (end > m)
                    p.drawRect(
                        QRectF(item.Rect.left() + m * module, item.Rect.top(), (end - m) * module, height));
                m = qMax(end, m + 1);
            }
            p.setFont(item.Font);
            p.setPen(Qt::black);
            p.drawText(
                QRectF(item.Rect.left(), item.Rect.top() + height, bars.size() * module, item.Rect.height()),
                Qt::AlignHCenter | Qt::AlignTop, WaybillNumber(page.number));
            continue;
        }
        if (item.Field < RecipientFields)
            item.Text = FieldText(item.Field, page.number);
        p.setFont(item.Font);
        p.setPen(Qt::black);
        p.drawText(item.Rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, item.Text);
    }
}

void DrawPlainPage(Page& page, QPrinter& printer, QPainter& p)
{
    p.drawImage(QRect(0, 0, printer.width(), printer.height()), page.paper);
    DrawPlainBlocks(page, printer, p);
}

template <void (*Draw)(Page&, QPrinter&, QPainter&)> void BM_Page(benchmark::State& state)
{
    Page page;
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    SetUpPrinter(printer, dir.filePath("page.pdf"));
    Plain(page, printer);
    QPainter p(&printer);
    for (auto _ : state) {
        Draw(page, printer, p);
        printer.newPage();
    }
}

} // namespace billenginebench_detail

using namespace billenginebench_detail;

static void BM_BillPage_Engine300dpi(benchmark::State& state)
{
    BM_Page<DrawEnginePage>(state);
}
BENCHMARK(BM_BillPage_Engine300dpi)->Unit(benchmark::kMillisecond);

static void BM_BillPage_PlainQPainter300dpi(benchmark::State& state)
{
    BM_Page<DrawPlainPage>(state);
}
BENCHMARK(BM_BillPage_PlainQPainter300dpi)->Unit(benchmark::kMillisecond);

void DrawEngineBlocks(Page& page, QPrinter& printer, QPainter& p)
{
    page.Turn();
    page.sheet.DrawAllBlocksToPrinter(printer, p);
}

template <void (*Draw)(Page&, QPrinter&, QPainter&)> void BM_Batch(benchmark::State& state)
{
    Page page;
    QTemporaryDir dir;
    {
        // The floor's items, gathered before timing.
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer, dir.filePath("setup.pdf"));
        Plain(page, printer);
    }
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        SetUpPrinter(printer, dir.filePath("batch.pdf"));
        QPainter p(&printer);
        for (int i = 0; i < benchsmoke::Rows(1000); ++i) {
            if (i > 0)
                printer.newPage();
            Draw(page, printer, p);
        }
    }
    state.SetItemsProcessed(state.iterations() * benchsmoke::Rows(1000));
}

static void BM_BillBatch1000PagesToPdf(benchmark::State& state)
{
    BM_Batch<DrawEngineBlocks>(state);
}
BENCHMARK(BM_BillBatch1000PagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

// Its floor: the same 1,000 pages drawn by plain QPainter into one PDF.
static void BM_BillBatch1000PagesToPdf_Floor(benchmark::State& state)
{
    BM_Batch<DrawPlainBlocks>(state);
}
BENCHMARK(BM_BillBatch1000PagesToPdf_Floor)->Unit(benchmark::kMillisecond)->Iterations(1);
