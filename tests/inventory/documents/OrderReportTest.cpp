// The report engine, the report settings and the order report: what ends
// up on the printed page (PDF text, page pictures) and in t_Sys.

#include "inventory/stock_reports/model/OrderReport.h"
#include "DocumentsFixture.h"
#include "app/Options.h"
#include "inventory/documents/model/JxcSalesStockOutTrans.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/JxcStockMove.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "support/ScopedSlot.h"
#include "utils/widgets/xPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace orderreporttest_detail {

// Runs the external pdftotext tool and returns its standard output, which the "-" argument selects
// instead of a file. "-layout" keeps cells of one printed line side by side in the text, and the
// caption and row-number patterns below lean on that. If the tool can't be started, the result is
// an empty string, so a test looking for a text fails there without crashing.
QString PdfText(const QString& AFile)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), AFile, QStringLiteral("-")});
    // Blocks for at most 20 seconds; after that, whatever output has arrived is taken as the text.
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report printed to the PDF printer, its file then named AFile.
bool SavedAsPdf(const TfrxPreparedReport& AReport, const QString& AFile)
{
    // Declared before the slot that holds its address: locals are destroyed in reverse order, so
    // the options outlive the slot.
    TOptions options;
    options.Express.PdfPrinterFolder = QFileInfo(AFile).absolutePath();
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    QString error;
    const bool ok
        = TOrderReportPrinter::Print(AReport, TxPrinter::PdfPrinterName(), QStringLiteral("单据"), error);
    // EXPECT and not ASSERT, because a fatal gtest assertion can't be used in a function that
    // returns a value. Callers wrap the call in ASSERT_TRUE to stop the test.
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The rename is tried only after a successful print. QFile::rename doesn't overwrite, so AFile
    // must not exist yet; the tests pass a new name in their own temporary directory.
    return ok && QFile::rename(TOrderReportPrinter::LastPdfFilePath(), AFile);
}

// Adds a framed, left-stacked cell to the band. Callers that need a fixed position set Align back
// to None and give LeftCM themselves, as the amount test does.
TfrxMemoView* AddMemo(TfrxBand* ABand, const QString& AName, double AWidth, const QString& AText)
{
    TfrxMemoView* m = ABand->Add<TfrxMemoView>(AName);
    m->WidthCM = AWidth;
    // Copied once, here, so the band's height has to be set before its cells are added.
    m->HeightCM = ABand->HeightCM;
    m->Text = AText;
    m->Frame = true;
    m->Align = TfrxAlign::ToLeft;
    // The seventy percent test measures its amount with this same font name; change both together
    // or its widths no longer match.
    m->FontName = QStringLiteral("WenQuanYi Micro Hei");
    return m;
}

// Separate 8-connected blobs of dark pixels inside the rectangle.
int InkBlobs(const QImage& AImage, const QRect& ARect)
{
    // Clipping keeps every pixel read inside the image. A rectangle wholly outside it becomes
    // empty, the loops don't run and the result is 0.
    const QRect r = ARect.intersected(AImage.rect());
    // One mark per pixel, row by row: pixel (x, y) is at y * width + x, with x and y counted from
    // the corner of r and not of the image.
    std::vector<char> seen(size_t(r.width()) * r.height(), 0);
    // Grey runs from 0 (black) to 255 (white), so the pale pixels at a smoothed glyph's edge count
    // as paper and don't join neighbouring characters.
    const auto dark = [&](int x, int y) { return qGray(AImage.pixel(r.x() + x, r.y() + y)) < 140; };
    int blobs = 0;
    for (int y0 = 0; y0 < r.height(); ++y0)
        for (int x0 = 0; x0 < r.width(); ++x0) {
            // A pixel passing this test is dark and belongs to no blob found so far, so it starts
            // a new one, and the fill below marks the rest of that blob.
            if (seen[size_t(y0) * r.width() + x0] || !dark(x0, y0))
                continue;
            ++blobs;
            // The fill keeps its own stack of points instead of recursing, so a large blob can't
            // exhaust the call stack.
            std::vector<QPoint> todo {QPoint(x0, y0)};
            // Pixels are marked when pushed, not when popped; otherwise one pixel could be pushed
            // by several of its neighbours.
            seen[size_t(y0) * r.width() + x0] = 1;
            while (!todo.empty()) {
                const QPoint q = todo.back();
                todo.pop_back();
                // The nine offsets include the pixel itself, which is already marked and so drops
                // out. The diagonals make strokes that touch only at a corner one blob.
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = q.x() + dx, y = q.y() + dy;
                        if (x < 0 || y < 0 || x >= r.width() || y >= r.height())
                            continue;
                        // A reference, so that setting s below marks the pixel in seen.
                        char& s = seen[size_t(y) * r.width() + x];
                        if (!s && dark(x, y)) {
                            s = 1;
                            todo.push_back(QPoint(x, y));
                        }
                    }
            }
        }
    return blobs;
}

// A title, a header, a master band over dsDetail with an empty-row footer
// and a summary; RowCount empty rows in all.
struct SmallReport {
    // R keeps the address of the detail member, so a copied SmallReport would still read the rows
    // of the original. Build it in place and don't copy it.
    TfrxReport R;
    TfrxDataSet detail;
    // ARows is the number of data rows and ARowCount the number the grid is filled up to. A low
    // APageHeightMM forces the report onto several pages.
    SmallReport(int ARows, int ARowCount, double APageHeightMM = 100)
    {
        detail.Name = QStringLiteral("dsDetail");
        detail.Fields = {QStringLiteral("NAME")};
        // The names count from 1 (货品1, 货品2, ...), so each row can be found by its own text and the
        // order of the rows can be checked.
        for (int i = 0; i < ARows; ++i)
            detail.SetValue(detail.AppendRow(), QStringLiteral("NAME"), QStringLiteral("货品%1").arg(i + 1));
        R.DataSets = {&detail};
        R.SetVariable(QStringLiteral("RowCount"), QString::number(ARowCount));
        TfrxReportPage* p = R.AddPage(QStringLiteral("Page1"));
        p->PaperWidthMM = 100;
        p->PaperHeightMM = APageHeightMM;
        // Sets the band's height before returning it, because AddMemo reads that height for the
        // cell.
        auto band = [p](const QString& AName, TfrxBandKind AKind, double AH, bool AVisible = true) {
            TfrxBand* b = p->Add<TfrxBand>(AName);
            b->Kind = AKind;
            b->HeightCM = AH;
            b->Visible = AVisible;
            return b;
        };
        AddMemo(band(QStringLiteral("Title"), TfrxBandKind::ReportTitle, 1), QStringLiteral("t"), 8,
            QStringLiteral("标题甲"));
        AddMemo(band(QStringLiteral("Head"), TfrxBandKind::Header, 0.6), QStringLiteral("h"), 8,
            QStringLiteral("表头乙"));
        TfrxBand* m = band(QStringLiteral("Master"), TfrxBandKind::MasterData, 0.6);
        m->DataSetName = QStringLiteral("dsDetail");
        AddMemo(m, QStringLiteral("m"), 8, QStringLiteral("[dsDetail.\"NAME\"]"));
        // The footer and its child are hidden and serve only the filling: the footer names the
        // variable with the wanted row count, and the child is the pattern of one empty row. With
        // 3 data rows and RowCount 5 the child is printed twice.
        TfrxBand* f = band(QStringLiteral("Footer"), TfrxBandKind::Footer, 0.2, false);
        f->FillRowsVariable = QStringLiteral("RowCount");
        // As high as the master band, so an empty row takes the same space as a filled one.
        f->Child = band(QStringLiteral("Space"), TfrxBandKind::Child, 0.6, false);
        // Framed but without text, and the only such cell in this report; the grid test counts
        // empty rows by exactly that.
        AddMemo(f->Child, QStringLiteral("s"), 8, QString());
        AddMemo(band(QStringLiteral("Sum"), TfrxBandKind::ReportSummary, 0.6), QStringLiteral("z"), 8,
            QStringLiteral("合计丙"));
    }
};

} // namespace orderreporttest_detail

using namespace orderreporttest_detail;

// Covers two helpers that need no prepared report: linking bands by a list of names, and the steps
// of the preview's zoom.
TEST(ReportEngine, ChildBandsLinkOnlyVisibleBandsAndZoomStepsAsThePreview)
{
    TfrxReport R;
    TfrxReportPage* p = R.AddPage(QStringLiteral("Page1"));
    for (const char* n : {"A", "B", "C"}) {
        TfrxBand* b = p->Add<TfrxBand>(QLatin1String(n));
        b->HeightCM = 1;
    }
    TfrxReportHelper::FindBand(R, QStringLiteral("B"))->Visible = false;
    // The hidden B and the empty name between the two commas are both passed over, so A is linked
    // straight to C and B gets no child. The lookup with "a" also shows that band names are found
    // regardless of case.
    TfrxReportHelper::LinkChildBands(R, QStringLiteral("A,B,,C"));
    EXPECT_EQ(TfrxReportHelper::FindBand(R, QStringLiteral("a"))->Child,
        TfrxReportHelper::FindBand(R, QStringLiteral("C")));
    EXPECT_EQ(TfrxReportHelper::FindBand(R, QStringLiteral("B"))->Child, nullptr);
    // A first name that finds nothing starts the chain at the next band.
    TfrxReportHelper::FindBand(R, QStringLiteral("B"))->Visible = true;
    // Besides the comma, "|" and "?" separate names too, and the empty pieces between them are
    // ignored.
    TfrxReportHelper::LinkChildBands(R, QStringLiteral("Nope|?B?,C"));
    EXPECT_EQ(TfrxReportHelper::FindBand(R, QStringLiteral("B"))->Child,
        TfrxReportHelper::FindBand(R, QStringLiteral("C")));

    // Zooming moves to the next step above or below, also from a value between two steps: 90 goes
    // to 100 or 75. At the ends it stays put: 400 can't grow, 25 can't shrink, and 20, already
    // under the lowest step, stays 20 when zooming out instead of jumping up to 25.
    struct {
        double zoom;
        int in, out;
    } cases[] = {{90, 100, 75}, {100, 125, 75}, {400, 400, 300}, {20, 25, 20}, {25, 50, 25}};
    for (const auto& c : cases) {
        EXPECT_EQ(TfrxPreviewHelper::ZoomIn(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(TfrxPreviewHelper::ZoomOut(c.zoom), c.out) << c.zoom;
    }
}

TEST(ReportEngine, GridFillsUpWithEmptyFramedRowsAndPrintsInBandOrder)
{
    QTemporaryDir dir;
    // Data rows, RowCount and the empty rows expected: 3 of 5 leaves 2 to fill, while 7 rows
    // already exceed 5 and add none.
    for (const auto& [rows, rowCount, framedEmpty] : {std::tuple {3, 5, 2}, std::tuple {7, 5, 0}}) {
        SmallReport s(rows, rowCount);
        const TfrxPreparedReport prepared = s.R.Prepare();
        int empty = 0;
        for (const TfrxPreparedPage& pg : prepared.Pages)
            for (const TfrxPreparedItem& it : pg.Items)
                empty += it.Frame && it.Text.isEmpty();
        EXPECT_EQ(empty, framedEmpty) << rows;
    }
    // Three rows on a page that holds two: the text comes in band order over the pages.
    SmallReport s(3, 5, 40);
    const TfrxPreparedReport prepared = s.R.Prepare();
    // Fatal, because the order check below only says something about page breaks if there is one.
    ASSERT_GE(prepared.PageCount(), 2);
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(SavedAsPdf(prepared, pdf));
    const QString text = PdfText(pdf);
    // Positions of the texts in the order the bands should print them. A missing text gives -1 and
    // fails the first check; a text printed too early fails the comparison with the one before it.
    QList<qsizetype> at;
    for (const char* t : {"标题甲", "表头乙", "货品1", "货品2", "货品3", "合计丙"})
        at << text.indexOf(QString::fromUtf8(t));
    for (int i = 0; i < at.size(); ++i) {
        EXPECT_GE(at[i], 0) << i << text.toStdString();
        if (i > 0) {
            EXPECT_GT(at[i], at[i - 1]) << i;
        }
    }
    // The picture is all pages one below the other.
    const QImage jpg = QImage::fromData(prepared.ToJpg(), "JPG");
    ASSERT_FALSE(jpg.isNull());
    // At 96 dpi a 40 mm page is 40 / 25.4 * 96, about 151.2 pixels high. The tolerance grows with
    // the page count because each page may be rounded to whole pixels.
    EXPECT_NEAR(jpg.height(), prepared.PageCount() * 40 / 25.4 * 96, prepared.PageCount() + 1);
    EXPECT_NEAR(jpg.width(), 100 / 25.4 * 96, 1);
    // The title's ink is at the top of the first page.
    const QImage img = prepared.ToImage();
    // Both loop conditions test ink, so the search ends at the first dark pixel.
    bool ink = false;
    for (int y = 0; y < 40 && !ink; ++y)
        for (int x = 0; x < img.width() && !ink; ++x)
            ink = qGray(img.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST(ReportEngine, AnAmountWiderThanItsColumnKeepsEveryDigitInsideTheCell)
{
    // Two right-aligned 1.5 cm cells, 3 cm from the paper's edge, as the
    // default price and money columns of an order.
    TfrxDataSet detail;
    detail.Name = QStringLiteral("dsDetail");
    detail.Fields = {QStringLiteral("PRICE"), QStringLiteral("MONEY")};
    const int row = detail.AppendRow();
    // Both values are nine characters long, the point included, and are set as text, so the cells
    // have to show exactly these characters.
    detail.SetValue(row, QStringLiteral("PRICE"), QStringLiteral("24691.357"));
    detail.SetValue(row, QStringLiteral("MONEY"), QStringLiteral("123456.79"));
    TfrxReport R;
    R.DataSets = {&detail};
    TfrxReportPage* p = R.AddPage(QStringLiteral("Page1"));
    p->PaperWidthMM = 100;
    p->PaperHeightMM = 40;
    TfrxBand* b = p->Add<TfrxBand>(QStringLiteral("Master"));
    b->Kind = TfrxBandKind::MasterData;
    b->HeightCM = 0.6;
    b->DataSetName = QStringLiteral("dsDetail");
    TfrxMemoView* price = AddMemo(b, QStringLiteral("Price"), 1.5, QStringLiteral("[dsDetail.\"PRICE\"]"));
    price->LeftCM = 3;
    // AddMemo stacks cells to the left; without this the LeftCM given above would not be a free
    // position. The money cell starts at 4.5 cm, just where this one ends (3 + 1.5).
    price->Align = TfrxAlign::None;
    price->HAlign = TfrxHAlign::Right;
    TfrxMemoView* money = AddMemo(b, QStringLiteral("Money"), 1.5, QStringLiteral("[dsDetail.\"MONEY\"]"));
    money->LeftCM = 4.5;
    money->Align = TfrxAlign::None;
    money->HAlign = TfrxHAlign::Right;
    const TfrxPreparedReport prepared = R.Prepare();
    ASSERT_EQ(prepared.PageCount(), 1);
    // Every character a separate blob of ink inside its frame: a cut or a
    // wrapped amount shows fewer.
    constexpr double dpi = 300;
    // A fine resolution keeps the narrow gaps between small digits visible; at 300 dpi a 1.5 cm
    // cell is 177 pixels wide.
    const QImage img = prepared.ToImage(dpi);
    for (const TfrxPreparedItem& it : prepared.Pages[0].Items) {
        if (it.Text.isEmpty())
            continue;
        const auto px = [](double ACM) { return int(std::lround(ACM / 2.54 * dpi)); };
        // Four pixels are taken off on each side so that the frame lines aren't counted as ink:
        // 177 pixels of width become 169.
        const QRect cell(px(it.RectCM.x()) + 4, px(it.RectCM.y()) + 4, px(it.RectCM.width()) - 8,
            px(it.RectCM.height()) - 8);
        // Text length and blob count agree because digits and the decimal point are each drawn in
        // one piece. A character made of separate parts would break this count, so keep such
        // characters out of the test data.
        EXPECT_EQ(InkBlobs(img, cell), it.Text.size()) << it.Text.toStdString();
    }
}

// A band taller than a whole page goes on onto the next page: its text
// keeps its size, breaks between two of its lines at the page's bottom and
// prints whole, in order; the cell beside it prints once and is framed on
// every page; what follows the band comes after it; nothing is drawn past
// a page's bottom margin.
TEST(ReportEngine, ABandTallerThanThePageGoesOnOntoTheNextPageWhole)
{
    // Each piece carries the length of the text before it (甲乙丙丁0， then 甲乙丙丁6， then 甲乙丙丁12，), so no
    // two pieces are alike and a lost, doubled or swapped line shows up in the comparison.
    QString text;
    while (text.size() < 400)
        text += QStringLiteral("甲乙丙丁%1，").arg(text.size());
    TfrxReport R;
    TfrxReportPage* p = R.AddPage(QStringLiteral("Page1"));
    p->PaperWidthMM = 100;
    p->PaperHeightMM = 50;
    TfrxBand* b = p->Add<TfrxBand>(QStringLiteral("Title"));
    b->Kind = TfrxBandKind::ReportTitle;
    // Far lower than the text needs; the band has to grow with its content, here past the 50 mm
    // page.
    b->HeightCM = 0.5;
    AddMemo(b, QStringLiteral("no"), 1, QStringLiteral("No"));
    AddMemo(b, QStringLiteral("t"), 7, text);
    TfrxBand* sum = p->Add<TfrxBand>(QStringLiteral("Sum"));
    sum->Kind = TfrxBandKind::ReportSummary;
    sum->HeightCM = 0.6;
    AddMemo(sum, QStringLiteral("z"), 8, QStringLiteral("合计丙"));
    const TfrxPreparedReport prepared = R.Prepare();
    ASSERT_GT(prepared.PageCount(), 1);
    // Collects the long text piece by piece over the pages, to be compared with the original as
    // one string.
    QString printed;
    QStringList beside;
    int framedBeside = 0;
    for (int page = 0; page < prepared.PageCount(); ++page)
        for (const TfrxPreparedItem& it : prepared.Pages[page].Items) {
            // The paper and margin are in millimetres and the item in centimetres, hence the
            // division by 10; 1e-6 absorbs rounding in the doubles.
            EXPECT_LE(it.RectCM.bottom(), (p->PaperHeightMM - p->BottomMarginMM) / 10 + 1e-6) << page;
            // Tested before the position, because the summary's cell starts at the left like the
            // "No" cell and would otherwise be collected with it.
            if (it.Text == QStringLiteral("合计丙")) {
                EXPECT_EQ(page, prepared.PageCount() - 1);
            } else if (it.RectCM.left() > 1.5) {
                // 10 pt is the size the memo has when nothing sets it, so a smaller value would
                // mean the text was shrunk to fit the page.
                EXPECT_EQ(it.FontSizePt, 10) << page;
                printed += it.Text;
            } else {
                // Counts frames and texts apart: the cell must have one framed piece per page, but
                // its text on just one of them.
                framedBeside += it.Frame;
                if (!it.Text.isEmpty())
                    beside << it.Text;
            }
        }
    EXPECT_EQ(printed.toStdString(), text.toStdString());
    EXPECT_EQ(beside, QStringList {QStringLiteral("No")});
    EXPECT_EQ(framedBeside, prepared.PageCount());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(SavedAsPdf(prepared, pdf));
    // The page's text, the cell beside aside.
    const QString all = PdfText(pdf).remove(QRegularExpression(QStringLiteral("\\s|No")));
    EXPECT_TRUE(all.contains(text + QStringLiteral("合计丙"))) << PdfText(pdf).toStdString();
}

// An amount a little too wide for its cell is narrowed, never under 70 %
// of its own width, however close its cell comes to that: past it the
// amount wraps and its row grows.
TEST(ReportEngine, AnAmountIsNeverNarrowedUnderSeventyPercent)
{
    // Sweeps the cell's width across the limit in small steps, so that both outcomes, narrowed and
    // wrapped, are met close to the point where they change.
    const QString amount = QStringLiteral("123456789.12");
    TfrxMemoView sized;
    sized.FontName = QStringLiteral("WenQuanYi Micro Hei");
    sized.FontSizePt = 6;
    // The 0.1 cm taken off here is added again to the cell's width below, so k is the share of the
    // amount's own width that the cell leaves for it. If the measured width were 2.1 cm, need
    // would be 2.0, and k = 0.7 would give a 1.5 cm cell with 1.4 cm for the text.
    const double need = TfrxReport::TextSizeCM(sized, amount).width() - 0.1;
    // Repeated adding of 0.001 in doubles need not hit 0.7 exactly, which suits a test of the
    // values right beside it.
    for (double k = 0.690; k < 0.712; k += 0.001) {
        SCOPED_TRACE(k);
        TfrxReport R;
        TfrxReportPage* p = R.AddPage(QStringLiteral("Page1"));
        p->PaperWidthMM = 100;
        p->PaperHeightMM = 40;
        TfrxBand* b = p->Add<TfrxBand>(QStringLiteral("Title"));
        b->Kind = TfrxBandKind::ReportTitle;
        b->HeightCM = 0.6;
        TfrxMemoView* m = AddMemo(b, QStringLiteral("a"), need * k + 0.1, amount);
        // Must equal the size used for measuring above, or k no longer describes the cell.
        m->FontSizePt = 6;
        m->HAlign = TfrxHAlign::Right;
        const TfrxPreparedReport prepared = R.Prepare();
        ASSERT_EQ(prepared.PageCount(), 1);
        // A wrapped amount is still a single item with its whole text, so the checks below hold on
        // both sides of the limit.
        ASSERT_EQ(prepared.Pages[0].Items.size(), 1);
        const TfrxPreparedItem& it = prepared.Pages[0].Items[0];
        EXPECT_GE(it.Squeeze, 0.7) << it.Text.toStdString();
        EXPECT_EQ(it.Text, amount);
    }
}

// Gives each test the t_Sys row with ID 1, where the report settings are stored. The settings test
// deletes that row to show that saving then fails.
class OrderReportDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        if (Scalar(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
            // A fatal failure in SetUp makes gtest skip the test's body, so no test runs without
            // the row.
            ASSERT_TRUE(Exec(QStringLiteral("insert into t_Sys (ID) values (1)")));
        }
        db.CommitTrans();
    }
    // Order 5 of customer 3: A 5 × 2.50 and B 3 × 3.
    void Order()
    {
        AddGoods(1, QStringLiteral("苹果"), 20, 2.5);
        AddGoods(2, QStringLiteral("香蕉"), 10, 3);
        AddCustomer(3, QStringLiteral("张三商行"));
        // The total given here must match the lines added below: 5 × 2.50 + 3 × 3 = 12.50 + 9 =
        // 21.50.
        AddSales(5, 3, QStringLiteral("张三商行"), 21.5);
        // The first argument is the DetailID. Tests reach the lines by it: 11 is the apples, 12
        // the bananas.
        AddSalesLine(11, 5, 1, 1, QStringLiteral("苹果"), 5, 2.5);
        AddSalesLine(12, 5, 2, 2, QStringLiteral("香蕉"), 3, 3);
        db.CommitTrans();
    }
};

TEST_F(OrderReportDb, SettingsComeBackAsTypedAndReturnAndStockOutKeepTheirOwn)
{
    TOrderReport a;
    // The three templates share TemplateID 1 and differ only in their kind, so a lookup needs
    // both.
    TFrxConfig_Template* sales = a.FConfig.FTemplateList.Find_ByTemplateID(1, rkSales);
    TFrxConfig_Template* ret = a.FConfig.FTemplateList.Find_ByTemplateID(1, rkReturn);
    TFrxConfig_Template* out = a.FConfig.FTemplateList.Find_ByTemplateID(1, rkSalesStockOut);
    ASSERT_TRUE(sales && ret && out);
    sales->CompanyID = 2;
    // Comma, "|" and "?" are put into the name on purpose: they are characters a text format may
    // use as separators, and must come back unchanged.
    sales->CompanyRecords[2].CompanyName = QStringLiteral("甲,乙|丙?公司");
    sales->PaperID = 0;
    sales->PaperCustomWidth = 200.5;
    sales->IsVisible_SumQty = true;
    // Name, visibility, title, width in centimetres and horizontal alignment, in the order they
    // are also written to the stored line. The second column has an empty title, which must return
    // as empty.
    sales->FColumns.push_back({QStringLiteral("GoodsName"), true, QStringLiteral("名称,规格?"), 4, 0});
    sales->FColumns.push_back({QStringLiteral("Price"), false, QString(), 1.5, 1});
    sales->FColumns.push_back({QStringLiteral("Money"), true, QStringLiteral("金 额"), 1.5, 2});
    // Different values for return and stock-out, so that one overwriting the other would be
    // noticed.
    ret->SpaceRowCount = 2;
    out->SpaceRowCount = 9;
    a.FConfig.FGeneral.SalesTemplateID = 2;
    QString error;
    ASSERT_TRUE(a.FConfig.SaveToDB(&error)) << error.toStdString();
    db.ClearSqlTextAndParams();
    // Reads the stored text itself, past the loading code. Columns are numbered from 0, so Money,
    // the third, is GridColumn_2, with its width written to two decimals.
    const QString text = db.DoSelect_ScalarStr(QStringLiteral("select FrxConfig from t_Sys where ID=1"));
    EXPECT_TRUE(text.contains(QStringLiteral("GridColumn_2=Money,1,金 额,1.50,2"))) << text.toStdString();
    // This setting was left as it was in the object, and the text has no entry for it.
    EXPECT_FALSE(text.contains(QStringLiteral("IsVisible_GridHeader")));

    // A new object, so the values checked below can only have come from the database.
    TOrderReport b;
    b.FConfig.LoadFromDB();
    const TFrxConfig_Template* s2 = b.FConfig.FTemplateList.Find_ByTemplateID(1, rkSales);
    EXPECT_EQ(b.FConfig.FGeneral.SalesTemplateID, 2);
    EXPECT_EQ(s2->CompanyID, 2);
    EXPECT_EQ(s2->CompanyRecords[2].CompanyName, QStringLiteral("甲,乙|丙?公司"));
    EXPECT_EQ(s2->PaperID, 0);
    EXPECT_EQ(s2->PaperCustomWidth, 200.5);
    EXPECT_TRUE(s2->IsVisible_SumQty);
    ASSERT_EQ(s2->FColumns.size(), 3u);
    EXPECT_EQ(s2->FColumns[0].Title, QStringLiteral("名称,规格?"));
    EXPECT_EQ(s2->FColumns[1].Title, QString());
    EXPECT_FALSE(s2->FColumns[1].Visible);
    EXPECT_EQ(s2->FColumns[2].HAlign, 2);
    EXPECT_EQ(b.FConfig.FTemplateList.Find_ByTemplateID(1, rkReturn)->SpaceRowCount, 2);
    EXPECT_EQ(b.FConfig.FTemplateList.Find_ByTemplateID(1, rkSalesStockOut)->SpaceRowCount, 9);

    // Older texts kept return and stock-out in one unnamed section.
    TOrderReport c;
    // The unnamed section feeds the return template here. Its CompanyID 9 lies outside 0 to 4 and
    // is read as 0 through the limiting getter.
    c.FConfig.FromText(
        QStringLiteral("[General]\r\nSalesTemplateID=1\r\n[]\r\nSpaceRowCount=7\r\nCompanyID=9\r\n"));
    const TFrxConfig_Template* r3 = c.FConfig.FTemplateList.Find_ByTemplateID(1, rkReturn);
    EXPECT_EQ(r3->SpaceRowCount, 7);
    EXPECT_EQ(r3->CompanyID_LimitedIn01234(), 0);
    // The field name is built from the index plus one, so 4 gives FrxLogo5, while 9, out of range,
    // falls back to the plain FrxLogo.
    EXPECT_EQ(TFrxLogoProcedure::MakeLogoFieldName(9), QStringLiteral("FrxLogo"));
    EXPECT_EQ(TFrxLogoProcedure::MakeLogoFieldName(4), QStringLiteral("FrxLogo5"));
    // Without the settings row nothing is stored, and the caller hears why.
    ASSERT_TRUE(Exec(QStringLiteral("delete from t_Sys where ID=1")));
    db.CommitTrans();
    // Emptied first, so that a message found afterwards must come from this failed save.
    error.clear();
    EXPECT_FALSE(a.FConfig.SaveToDB(&error));
    EXPECT_FALSE(error.isEmpty());
    TStandardPaperList papers;
    papers.Init_List();
    EXPECT_EQ(papers.GetPaperNameWithSize_ByPaperID(780100), QStringLiteral("不干胶(80*100)"));
    EXPECT_EQ(papers.GetPaperNameWithSize_ByPaperID(3002), QStringLiteral("二等分(241*139.7)"));
}

TEST_F(OrderReportDb, ASalesOrderPrintsItsHeadingLinesEmptyRowsAndCapitalTotal)
{
    Order();
    TOrderReport r;
    r.FConfig.LoadFromDB();
    // The order is opened before the active template is asked for: with a sales order open the
    // template is 销售单001, with a quotation 报价单001 in the test further down.
    ASSERT_TRUE(r.OpenDataSet_BySalesID(5));
    TFrxConfig_Template* t = r.GetActiveTemplateConfig();
    ASSERT_EQ(t->TemplateName, QStringLiteral("销售单001"));
    // Set on the template before building; the company's name is printed directly in front of the
    // document's title.
    t->CompanyRecords[0].CompanyName = QStringLiteral("好运");
    TfrxPreparedReport prepared = r.BuildReport();
    // The remark column takes what is left: 18.1 − 11.8 cm on the default paper.
    EXPECT_NEAR(TfrxReportHelper::GetMemoWidthCM(r.frxReport001, QStringLiteral("Header_Remark")), 6.3, 1e-9);
    // Looking up a string in this list compares whole cells, so "2.50" is not satisfied by the
    // "12.50" that is printed too.
    const QStringList texts = prepared.Texts();
    EXPECT_EQ(texts.value(0), QStringLiteral("好运销售单"));
    EXPECT_TRUE(texts.contains(QStringLiteral("客户名称：")));
    EXPECT_TRUE(texts.contains(QStringLiteral("XS-20261201-000005")));
    EXPECT_TRUE(texts.contains(QStringLiteral("12.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("2.50")));
    EXPECT_TRUE(texts.contains(QStringLiteral("合计金额：贰拾壹元伍角整"))) << texts.join('|').toStdString();
    int emptyRows = 0;
    // An empty row has several framed empty cells, and a filled line may have one as well, such as
    // its remark. Taking only cells 0.8 cm wide, the ID column, counts each empty row once.
    for (const TfrxPreparedItem& it : prepared.Pages[0].Items)
        emptyRows += it.Frame && it.Text.isEmpty() && it.RectCM.width() > 0.79 && it.RectCM.width() < 0.81;
    EXPECT_EQ(emptyRows, 3); // the ID column of 5 − 2 empty rows
    // A 200 mm paper leaves 2.2 cm for the remark.
    t->PaperID = 0;
    // The other columns keep their 11.8 cm, and the grid on this paper is 14.0 cm wide, which
    // leaves the 2.2.
    t->PaperCustomWidth = 200;
    // Called for its effect on frxReport001, whose header width is read next; the prepared pages
    // aren't needed.
    r.BuildReport();
    EXPECT_NEAR(TfrxReportHelper::GetMemoWidthCM(r.frxReport001, QStringLiteral("Header_Remark")), 2.2, 1e-9);
    // Columns wider than label paper: the remark goes, the name shrinks, never below a minimum.
    r.FConfig.FGeneral.SalesTemplateID = 2;
    TFrxConfig_Template* label = r.GetActiveTemplateConfig();
    ASSERT_TRUE(label->IsSmallLabel);
    label->PaperID = 780100;
    // Still too wide with the name at its minimum, the columns share the label's width: the
    // price and amount print on the paper, not past its edge. Margins of 30 mm give way to
    // 10 mm each, leaving a 60 mm strip.
    for (const double margin : {2.0, 30.0}) {
        label->ReportMargin_LeftMM = label->ReportMargin_RightMM = margin;
        const TfrxPreparedReport onLabel = r.BuildReport();
        EXPECT_FALSE(TfrxReportHelper::GetMemoVisible(r.frxReport002, QStringLiteral("Master_Remark")));
        QStringList printed;
        for (const TfrxPreparedPage& page : onLabel.Pages)
            for (const TfrxPreparedItem& it : page.Items) {
                printed << it.Text;
                // The right limit in centimetres on the 80 mm label: with 2 mm margins (80 - 2) /
                // 10 = 7.8, with 30 mm margins, cut to 10, it is 7.0.
                EXPECT_LE(it.RectCM.right(), (80 - std::min(margin, 10.0)) / 10 + 1e-6)
                    << margin << " mm margins: " << it.Text.toStdString();
            }
        for (const QString& shown : {QStringLiteral("12.50"), QStringLiteral("2.50"), QStringLiteral("苹果")})
            EXPECT_TRUE(printed.contains(shown)) << margin << " mm margins: " << shown.toStdString();
    }
}

// The total in capitals says the figure printed beside it, to the cent as
// on paper, at every half cent: 0.125 is 0.13 and 壹角叁分 both.
TEST_F(OrderReportDb, TheCapitalTotalSaysTheFigureBesideItAtEveryHalfCent)
{
    Order();
    // With one line left, the order's total and the line's amount can be set to the same value, so
    // there is a single figure to compare.
    ASSERT_TRUE(Exec(QStringLiteral("delete from t_Jxc_Sales_Detail where DetailID=12")));
    // Several of these values have no exact double: 1.005 and 2.675 are stored slightly below the
    // half cent, so rounding the bare double would give 1.00 and 2.67. The table also covers
    // amounts under one yuan and the 零 that stands in for a missing 角.
    const struct {
        const char* Money;
        const char* Figure;
        const char* Capitals;
    } cases[] = {
        {"0.125", "0.13", "壹角叁分"},
        {"0.045", "0.05", "伍分"},
        {"0.005", "0.01", "壹分"},
        {"1.005", "1.01", "壹元零壹分"},
        {"2.675", "2.68", "贰元陆角捌分"},
        {"10.015", "10.02", "壹拾元零贰分"},
        {"1234.565", "1234.57", "壹仟贰佰叁拾肆元伍角柒分"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Money);
        ASSERT_TRUE(
            Exec(QStringLiteral("update t_Jxc_Sales set GoodsMoney=%1 where SalesID=5").arg(c.Money)));
        // Quantity 1 makes price and amount equal, and arg replaces both %1 at once. The amount
        // goes into the statement as the decimal text from the table, without passing through a
        // double here.
        ASSERT_TRUE(Exec(QStringLiteral(
            "update t_Jxc_Sales_Detail set Qty=1, QtyStr='1', Price=%1, Money=%1 where DetailID=11")
                             .arg(c.Money)));
        db.CommitTrans();
        TOrderReport r;
        r.FConfig.LoadFromDB();
        ASSERT_TRUE(r.OpenDataSet_BySalesID(5));
        const TfrxPreparedReport prepared = r.BuildReport();
        ASSERT_FALSE(prepared.Pages.isEmpty());
        // Points into prepared, so it is valid only while prepared lives and stays unchanged.
        const TfrxPreparedItem* capitals = nullptr;
        for (const TfrxPreparedItem& it : prepared.Pages[0].Items)
            if (it.Text.startsWith(QStringLiteral("合计金额：")))
                capitals = &it;
        // Fatal, since the pointer is dereferenced just below.
        ASSERT_NE(capitals, nullptr);
        // The figure on the same line, right of the capitals.
        QStringList beside;
        // Same line means equal tops, and to the right means starting at or after the right edge
        // of the capitals, both within 1e-6 cm. The list must then hold exactly the one figure.
        for (const TfrxPreparedItem& it : prepared.Pages[0].Items)
            if (&it != capitals && !it.Text.isEmpty()
                && std::abs(it.RectCM.top() - capitals->RectCM.top()) < 1e-6
                && it.RectCM.left() >= capitals->RectCM.right() - 1e-6)
                beside << it.Text;
        EXPECT_EQ(beside, QStringList({QLatin1String(c.Figure)}));
        EXPECT_EQ(capitals->Text, QStringLiteral("合计金额：") + QString::fromUtf8(c.Capitals));
    }
}

TEST_F(OrderReportDb, AStockOutPrintsOnlyTheMovedLinesAndTheZeroPriceMode)
{
    Order();
    TJxcSalesStockOutTrans_ForSingle trans;
    // The order of calls matters: the sales order's number, then its lines, then the quantities to
    // move, then saving, after which FOutID names the new stock-out.
    trans.FSalesID = 5;
    ASSERT_TRUE(trans.FDetailList->LoadFromDB_BySalesID(5));
    // Moves 2 of the 3 bananas and none of the apples, so the printed amount is 2 × 3 = 6.00 and
    // not the order's 9.00.
    trans.FThisQtyList->AddOne(12, 2);
    ASSERT_TRUE(trans.SaveData()) << trans.FError.toStdString();

    TOrderReport r;
    ASSERT_TRUE(r.OpenDataSet_ByStockOutID(trans.FOutID));
    // An unknown number must be refused. The stock-out is then opened once more, so that the
    // report built below doesn't depend on what the failed attempt left behind.
    EXPECT_FALSE(r.OpenDataSet_ByStockOutID(trans.FOutID + 100));
    ASSERT_TRUE(r.OpenDataSet_ByStockOutID(trans.FOutID));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(SavedAsPdf(r.BuildReport(), pdf));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("出库单"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("CK-"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("香蕉")));
    EXPECT_FALSE(text.contains(QStringLiteral("苹果")));
    EXPECT_TRUE(text.contains(QStringLiteral("6.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("合计金额：陆元整"))) << text.toStdString();
    // The bananas were the second line of the order but are numbered 1 here: the printed number
    // counts the lines of the stock-out.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\b1\\s+香蕉")).match(text).hasMatch())
        << text.toStdString();

    // The price mode takes effect with the next build; the data set needn't be opened again.
    r.FPriceMode = pmZeroPrice;
    const QStringList zero = r.BuildReport().Texts();
    EXPECT_TRUE(zero.contains(QStringLiteral("合计金额：零元整")));
    EXPECT_FALSE(zero.contains(QStringLiteral("6.00")));
    EXPECT_GE(zero.count(QStringLiteral("0.00")), 3);
    EXPECT_TRUE(zero.contains(QStringLiteral("2"))); // the quantity stays
    r.FPriceMode = pmBlankPrice;
    const QStringList blank = r.BuildReport().Texts();
    // The caption stays as a cell of its own text, with no amount behind it, neither in capitals
    // nor as zero.
    EXPECT_TRUE(blank.contains(QStringLiteral("合计金额：")));
    EXPECT_FALSE(blank.contains(QStringLiteral("0.00")));
}

// The supplier's captions are a character longer than the customer's; each
// still prints on one line beside its value.
// A quotation on A4 (and any page narrower than the heading was drawn for):
// every heading field ends within the grid, none runs past it or the paper.
TEST_F(OrderReportDb, AQuotationOnA4KeepsItsHeadingWithinTheGrid)
{
    AddGoods(1, QStringLiteral("苹果"), 20, 2.5);
    // Written with plain SQL, heading and line apart, so the totals must be kept in step by hand:
    // 5 × 2.5 = 12.5 in both.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Quotation (QuotationID, FriendID, FriendName, ContactName, Address, PhoneNumbers, "
        "LogisticsName, GoodsMoney, GoodsQty, CreationDateTime) values (9, 3, '张三商行', '张三', "
        "'广东省深圳市南山区科技园南路88号', '13800138000', '顺丰速运', 12.5, 5, '2026-12-01 10:00:00')")));
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Quotation_Detail (DetailID, QuotationID, RowNo, GoodsID, GoodsName, QtyKind, "
        "QtyStr, Qty, Price, Money, Remark) values (31, 9, 1, 1, '苹果', 0, '5', 5, 2.5, 12.5, '')")));
    db.CommitTrans();
    TOrderReport r;
    r.FConfig.LoadFromDB();
    ASSERT_TRUE(r.OpenDataSet_ByQuotationID(9));
    TFrxConfig_Template* t = r.GetActiveTemplateConfig();
    ASSERT_EQ(t->TemplateName, QStringLiteral("报价单001"));
    for (const int paper : {1001, 3001}) {
        SCOPED_TRACE(paper);
        t->PaperID = paper;
        const TfrxPreparedReport prepared = r.BuildReport();
        ASSERT_FALSE(prepared.Pages.isEmpty());
        const TfrxPreparedPage& page = prepared.Pages[0];
        // The grid's right edge is found from the framed cells on the page and first checked
        // against the paper width less the right margin; then it serves as the limit for every
        // other item.
        double gridRight = 0;
        for (const TfrxPreparedItem& it : page.Items)
            if (it.Frame)
                gridRight = std::max(gridRight, it.RectCM.right());
        EXPECT_NEAR(gridRight, (page.WidthMM - t->ReportMargin_RightMM) / 10, 1e-6);
        QStringList texts;
        for (const TfrxPreparedItem& it : page.Items) {
            EXPECT_LE(it.RectCM.right(), gridRight + 1e-6) << it.Text.toStdString();
            texts << it.Text;
        }
        // Whole cells are compared, so a long address that was cut or split into several items
        // would be missed in the list.
        for (const char* shown :
            {"报价单号：", "广东省深圳市南山区科技园南路88号", "13800138000", "顺丰速运"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    }
}

// Prints to a PDF and searches its text, since what matters is where lines break on the page. A
// caption wrapped after one of its characters would no longer appear as an unbroken run there.
TEST_F(OrderReportDb, APurchaseOrderPrintsEachSupplierCaptionOnOneLine)
{
    AddGoods(1, QStringLiteral("苹果"), 20, 2.5);
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Friend (FriendID, FriendKind, GroupID, FriendName, Address, PhoneNumbers) values "
        "(4, 1, 0, '宏达供应', '东门路1号', '0755-1234567')")));
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Purchase (PurchaseID, FriendID, FriendName, Address, PhoneNumbers, GoodsMoney, "
        "GoodsQty, CreationDateTime) values (7, 4, '宏达供应', '东门路1号', '0755-1234567', 12.5, 5, "
        "'2026-12-01 10:00:00')")));
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Purchase_Detail (DetailID, PurchaseID, RowNo, GoodsID, GoodsName, QtyKind, "
        "QtyStr, "
        "Qty, Price, Money, StockInQty, Remark) values (21, 7, 1, 1, '苹果', 0, '5', 5, 2.5, 12.5, 0, '')")));
    db.CommitTrans();
    TOrderReport r;
    r.FConfig.LoadFromDB();
    ASSERT_TRUE(r.OpenDataSet_ByPurchaseID(7));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("purchase.pdf"));
    ASSERT_TRUE(SavedAsPdf(r.BuildReport(), pdf));
    const QString text = PdfText(pdf);
    // The patterns allow white space only between caption and value, as the column gap in the PDF
    // text varies.
    for (const char* line :
        {"供应商名称：\\s*宏达供应", "供应商地址：\\s*东门路1号", "供应商电话：\\s*0755-1234567"})
        EXPECT_TRUE(QRegularExpression(QString::fromUtf8(line)).match(text).hasMatch()) << line << "\n"
                                                                                        << text.toStdString();
}
