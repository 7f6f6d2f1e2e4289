#include "bill/model/BarcodeSymbol.h"
#include "bill/model/BillSheet.h"
#include "bill/model/BlockKinds.h"
#include "bill/screens/BillPanel.h"
#include "support/LongestShop.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <thread>

#include <gtest/gtest.h>
#include <zint.h>

namespace drawingtest_detail {

struct DrawingFixture : ::testing::Test {
    DrawingFixture() { TMyUtil::SetScreenPPIOverride(96); }
    ~DrawingFixture() override { TMyUtil::SetScreenPPIOverride(0); }
    QTemporaryDir dir;
};

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<timeout>");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// Columns of the image (within the rows) that hold dark pixels.
QVector<bool> InkColumns(const QImage& img, int top, int bottom)
{
    QVector<bool> ink(img.width(), false);
    for (int y = qMax(0, top); y < qMin(img.height(), bottom); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ink[x] = true;
    return ink;
}

// A 230 x 127 mm PDF page without margins.
void SetUpPdf(QPrinter& printer, const QString& path, int dpi)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(dpi);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    printer.setPageSize(QPageSize(QSizeF(230, 127), QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
}

void PrintToPdf(TBillSheet& sheet, const QString& path, int dpi)
{
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdf(printer, path, dpi);
    QPainter p(&printer);
    sheet.DrawAllBlocksToPrinter(printer, p);
}

} // namespace drawingtest_detail

using namespace drawingtest_detail;

TEST_F(DrawingFixture, MoneyInCellsTakesTheCellsFromTheRight)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(40);
    sheet.SetBlocksConfig_WhenStart(QStringLiteral(
        "[Kind=Money][Name=金额][Left=0][Top=0][Width=240][Height=30][FontName=宋体][FontSize=12][HorAlign=3]"
        "[CellCount=8][CurrencySign=￥][FormatID=250]"));
    auto* money = dynamic_cast<TTextBlock_Money*>(sheet.Blocks[0]);
    money->FField->FDataString = "4560.78";
    EXPECT_EQ(money->GetOutputText(), "￥456078");
    money->FField->FDataString = "456789.01";
    EXPECT_EQ(money->GetOutputText(), "45678901"); // all cells, no sign
    money->FField->FDataString = "4560.78";

    const QImage img = sheet.MakePreviewImage();
    const QVector<bool> ink = InkColumns(img, 0, 30);
    for (int cell = 0; cell < 8; ++cell) {
        bool any = false;
        for (int x = cell * 30 + 3; x < cell * 30 + 27; ++x)
            any = any || ink[x];
        EXPECT_EQ(any, cell >= 1) << "cell " << cell + 1;
    }
}

TEST_F(DrawingFixture, TextThatDoesNotFitIsMarkedOnScreenAndPrintedInFull)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(60);
    sheet.SetBlocksConfig_WhenStart(QStringLiteral(
        "[Kind=Text][Name=备注][Left=10][Top=10][Width=60][Height=20][FontName=宋体][FontSize=12]"));
    auto* text = dynamic_cast<TTextBlock*>(sheet.Blocks[0]);
    text->FField->FDataString = QStringLiteral("一二三四五六七八九十一二三四五六七八");
    QImage screen(sheet.Size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        sheet.PaintAll(p);
    }
    EXPECT_TRUE(text->IsLessArea());
    EXPECT_EQ(screen.pixelColor(10, 10), QColor(Qt::red)); // the red frame

    // On paper the rectangle grows downward: ink below the block's bottom.
    const QImage paper = sheet.MakePreviewImage();
    bool below = false;
    for (int y = 31; y < 80; ++y)
        for (int x = 10; x < 70; ++x)
            below = below || qGray(paper.pixel(x, y)) < 128;
    EXPECT_TRUE(below);
}

TEST_F(DrawingFixture, OurCode128TableMatchesZintAndGs1DecodesWithZbar)
{
    // Plain Code 128 from zint, our modules for the same values (set B, and set C).
    auto zintModules = [](const QByteArray& data) {
        QVector<bool> r;
        zint_symbol* s = ZBarcode_Create();
        s->symbology = BARCODE_CODE128;
        EXPECT_LT(
            ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.constData()), int(data.size())),
            ZINT_ERROR);
        for (int x = 0; x < s->width; ++x)
            r.append(((s->encoded_data[0][x >> 3] >> (x & 7)) & 1) != 0);
        ZBarcode_Delete(s);
        return r;
    };
    // Every set-B value (digits apart: zint takes runs of them in set C).
    QByteArray all;
    for (char c = ' '; c <= '~'; ++c)
        if (c < '0' || c > '9')
            all += c;
    for (int from = 0; from < all.size(); from += 30) {
        const QByteArray ascii = all.mid(from, 30);
        QVector<int> values {104};
        for (char c : ascii)
            values << c - 32;
        int sum = values[0];
        for (int i = 1; i < values.size(); ++i)
            sum += i * values[i];
        values << sum % 103 << 106;
        EXPECT_EQ(TBarcodeSymbol::Code128ModulesOf(values), zintModules(ascii)) << ascii.constData();
    }
    QVector<int> digits {105, 12, 34, 56};
    digits << (105 + 12 + 2 * 34 + 3 * 56) % 103 << 106;
    EXPECT_EQ(TBarcodeSymbol::Code128ModulesOf(digits), zintModules("123456"));

    // GS1-128: start, FNC1, pairs; a mixed code switches sets and back.
    EXPECT_EQ(TBarcodeSymbol::Ean128Values("1234567890").mid(0, 3), (QVector<int> {105, 102, 12}));
    EXPECT_TRUE(TBarcodeSymbol::Ean128Values("收件").isEmpty());
    for (const char* code : {"1234567890", "SF1234567890123", "AB12C", "YT12345"}) {
        TBarcodeSymbol s = TBarCodeFactory::CreateBarcode_EAN128(QString::fromLatin1(code));
        s.Module = 3;
        s.HeightModules = 40;
        s.ShowText = false;
        QImage img(s.ModuleCount() * 3 + 60, 160, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter p(&img);
            s.Draw(p, 30, 20);
        }
        const QString png = dir.filePath(QStringLiteral("code.png"));
        img.save(png);
        EXPECT_TRUE(RunTool("zbarimg", {"--quiet", "--raw", png}).endsWith(QString::fromLatin1(code)))
            << code;
    }
}

TEST_F(DrawingFixture, BarcodeBlockFitsItsModuleAndDecodesInPreviewAndPdf)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.SetBlocksConfig_WhenStart(QStringLiteral(
        "[Kind=Barcode][Name=单号][Left=100][Top=100][Width=300][Height=90][FontName=宋体][FontSize=9]"
        "[TextVisible=1]\r\n[Kind=Barcode][Name=窄][Left=100][Top=300][Width=40][Height=40]"));
    auto* code = dynamic_cast<TDataBlock_BarCode*>(sheet.Blocks[0]);
    code->FField->FDataString = "1234567890";
    // 101 modules: 2 px fit 300 px, 3 px do not.
    TBarcodeSymbol s = code->MakeSymbol();
    int width = 0, module = 0;
    QImage measure(1, 1, QImage::Format_RGB32);
    QPainter mp(&measure);
    EXPECT_TRUE(TBarCodeUtils::GetMaxModuleAndWidth(s, mp, width, module, code->ClientRect()));
    mp.end();
    EXPECT_EQ(module, 2);
    EXPECT_EQ(width, 202);
    EXPECT_EQ(code->CodeToDraw(), "1234567890");
    auto* narrow = dynamic_cast<TDataBlock_BarCode*>(sheet.Blocks[1]);
    EXPECT_EQ(narrow->CodeToDraw(), "00000000000");

    // The narrow block cannot hold even 1-pixel modules: its bars are red.
    narrow->FField->FDataString = "1234567890";
    const QImage preview = sheet.MakePreviewImage();
    int red = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 100; x < 140; ++x)
            red += preview.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(red, 100);

    const QString jpg = dir.filePath("preview.jpg");
    ASSERT_TRUE(sheet.SavePreviewJpgToFile(jpg));
    EXPECT_TRUE(RunTool("zbarimg", {"--quiet", "--raw", jpg}).split('\n').contains("1234567890"));

    const QString pdf = dir.filePath("page.pdf");
    PrintToPdf(sheet, pdf, 600);
    RunTool("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, dir.filePath("page")});
    EXPECT_TRUE(RunTool("zbarimg", {"--quiet", "--raw", dir.filePath("page.png")}).contains("1234567890"));

    // Left empty, it shows its zeros in the designer only: the picture kept
    // of a label, like the paper, has no bars there.
    narrow->FField->FDataString.clear();
    const QImage kept = sheet.MakePreviewImage();
    int dark = 0;
    for (int y = 300; y < 340; ++y)
        for (int x = 100; x < 240; ++x)
            dark += qGray(kept.pixel(x, y)) < 128;
    EXPECT_EQ(dark, 0);
}

TEST_F(DrawingFixture, PrintedTextSitsWhereMarginsAndRatesPutIt)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    sheet.MarginLeftMM = 5;
    sheet.MarginTopMM = 3;
    sheet.SetBlocksConfig_WhenStart(QStringLiteral(
        "[Kind=Text][Name=收件人][LeftMM=20][TopMM=30][WidthMM=60][HeightMM=8][FontName=宋体][FontSize=14]"
        "[HorAlign=1]"));
    dynamic_cast<TDataBlock*>(sheet.Blocks[0])->FField->FDataString = QStringLiteral("国国国");
    const QString pdf = dir.filePath("geometry.pdf");
    PrintToPdf(sheet, pdf, 600);
    RunTool("pdftoppm", {"-r", "600", "-gray", "-png", "-singlefile", pdf, dir.filePath("geometry")});
    const QImage img(dir.filePath("geometry.png"));
    ASSERT_FALSE(img.isNull());
    // 20 mm is 76 screen px, the margin 19 px; times 600/96 gives 594 dots
    // (25.15 mm); the top (30 mm -> 113 px, + 11 px) gives 775 dots.
    const QVector<bool> ink = InkColumns(img, 700, 1000);
    int first = -1;
    for (int x = 0; x < ink.size() && first < 0; ++x)
        if (ink[x])
            first = x;
    EXPECT_GE(first, 594);
    EXPECT_LE(first, 594 + 20); // within a glyph's side bearing
    int topInk = -1;
    for (int y = 600; y < 1100 && topInk < 0; ++y)
        for (int x = 594; x < 1500 && topInk < 0; ++x)
            if (qGray(img.pixel(x, y)) < 128)
                topInk = y;
    EXPECT_GE(topInk, 775);
    EXPECT_LT(topInk, 775 + 8 * 600 / 25.4);
}

// A block wider than the paper, beyond it in the design, is brought onto
// the paper from its left edge: the text prints whole, none of it past the
// page's edges, and the design keeps the block's place.
TEST_F(DrawingFixture, ABlockWiderThanThePaperIsBroughtOntoItFromItsLeftEdge)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    const QString design = QStringLiteral(
        "[Kind=Text][Name=收件详细地址][LeftMM=120][TopMM=30][WidthMM=240][HeightMM=8][FontName=宋体]"
        "[FontSize=14][HorAlign=1]");
    sheet.SetBlocksConfig_WhenStart(design);
    auto* text = dynamic_cast<TTextBlock*>(sheet.Blocks[0]);
    const QString address = QStringLiteral("广东省深圳市罗湖区深南中路9999号901室");
    text->FField->FDataString = address;
    EXPECT_EQ(text->Left(), 0);
    EXPECT_TRUE(sheet.BlocksConfig().startsWith(design.left(design.indexOf(QStringLiteral("[FontName")))))
        << sheet.BlocksConfig().toStdString();
    const QString pdf = dir.filePath("wide.pdf");
    PrintToPdf(sheet, pdf, 600);
    const QString html = RunTool("pdftotext", {"-bbox", pdf, "-"});
    const auto pages = longestshop::PageWords(html);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(longestshop::ReadsWhole(pages[0], address)) << html.toStdString();
    const QRectF page(0, 0, 230 / 25.4 * 72, 127 / 25.4 * 72);
    for (const longestshop::TPageWord& w : pages[0])
        EXPECT_TRUE(page.contains(w.Box)) << w.Text.toStdString();
}

TEST_F(DrawingFixture, PrinterGeometryAndRates)
{
    TDrawParams dp;
    dp.DrawDestination = ddPrinter;
    dp.XRate = 5;
    dp.HDPI = 600;
    dp.Clear();
    EXPECT_EQ(dp.DrawDestination, ddPrinter);
    EXPECT_EQ(dp.XRate, 1.0);
    EXPECT_EQ(dp.HDPI, 0);
    EXPECT_EQ(TPrinterHelper::TenthsOfMM(99.99), 999);
    EXPECT_EQ(TMyUtil::ScaleRect(QRect(10, 10, 100, 20), 5.0, 5.0), QRect(50, 50, 500, 100));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(TPrinterHelper::GetPrinterName(printer), "");
    TPrinterHelper::SetIsPortrait(printer, false);
    EXPECT_FALSE(TPrinterHelper::IsPortrait(printer));
}

TEST_F(DrawingFixture, AutoAlignmentCentresShortTextInNarrowBlocksOnly)
{
    // A block under 130 px centres a one-line text; at 130 px it goes left.
    for (int width : {120, 130}) {
        TBillSheet sheet;
        sheet.SetPaperWidthMM(100);
        sheet.SetPaperHeightMM(30);
        sheet.SetBlocksConfig_WhenStart(QStringLiteral(
            "[Kind=Text][Name=t][Left=0][Top=0][Width=%1][Height=30][FontName=宋体][FontSize=12]")
                                            .arg(width));
        dynamic_cast<TDataBlock*>(sheet.Blocks[0])->FField->FDataString = QStringLiteral("国国");
        const QVector<bool> ink = InkColumns(sheet.MakePreviewImage(), 0, 30);
        const int first = int(std::find(ink.begin(), ink.end(), true) - ink.begin());
        if (width == 120)
            EXPECT_GT(first, 30);
        else
            EXPECT_LT(first, 5);
    }
}

TEST_F(DrawingFixture, LandscapePaperMovesPrintedTextDownByTheExtraHeight)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(60);
    sheet.ExpandPaperHeightMM = 10;
    sheet.SetBlocksConfig_WhenStart(QStringLiteral("[Kind=Text][Name=t][LeftMM=10][TopMM=10][WidthMM=40]["
                                                   "HeightMM=8][FontName=宋体][FontSize=12][HorAlign=1]"));
    dynamic_cast<TDataBlock*>(sheet.Blocks[0])->FField->FDataString = QStringLiteral("国");
    auto topInk = [&](bool portrait) {
        QImage page(1200, 1200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter ip(&page);
        TDrawParams dp;
        dp.DrawDestination = ddPrinter;
        dp.Canvas = &ip;
        dp.PaperEnterIsIsHorizontal = portrait; // the paper enters horizontally in portrait
        dp.HDPI = dp.VDPI = 96;
        dp.FExpandPaperHeightMM = sheet.ExpandPaperHeightMM;
        sheet.Blocks[0]->DrawToCanvas(dp);
        ip.end();
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    return y;
        return -1;
    };
    const int portrait = topInk(true);
    const int landscape = topInk(false);
    EXPECT_EQ(landscape - portrait, TMyUtil::mmToPx(10));
}

TEST_F(DrawingFixture, RectanglesTakePressesOnTheirBorderOnly)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(100);
    auto* r
        = dynamic_cast<TGraphicBlock_Rectangle*>(TBlockFactory::CreateBlock_ByKindType(sheet, bkRectangle));
    r->SetBounds(QRect(10, 10, 200, 100));
    r->BorderWidth = 2;
    EXPECT_TRUE(r->AcceptsPress(QPoint(5, 50)));
    EXPECT_FALSE(r->AcceptsPress(QPoint(100, 50)));
    sheet.SetActiveBlock(r);
    EXPECT_TRUE(r->AcceptsPress(QPoint(100, 50)));
    r->BorderWidth = 5;
    sheet.SetActiveBlock(nullptr);
    EXPECT_TRUE(r->AcceptsPress(QPoint(14, 50)));
}

TEST_F(DrawingFixture, PrinterRatesFollowTheScreenResolution)
{
    TMyUtil::SetScreenPPIOverride(120);
    TBillSheet sheet;
    TBlock* b = TBlockFactory::CreateBlock_ByKindType(sheet, bkLine);
    b->SetBounds(QRect(10, 20, 100, 4));
    // 600 dpi over 120 PPI: rates of 5, margins moved only with the paper entering horizontally.
    EXPECT_EQ(b->GetDestRectForPrinterCanvas(6, 0, true, 600 / 120.0, 600 / 120.0), QRect(80, 100, 500, 20));
    EXPECT_EQ(b->GetDestRectForPrinterCanvas(6, 0, false, 5.0, 5.0), QRect(50, 100, 500, 20));
    EXPECT_EQ(TMyUtil::mmToPx(25.4), 120);
}

TEST_F(DrawingFixture, EmptyBlocksAreMarkedOnScreenAndPrintNothing)
{
    TBillSheet sheet;
    sheet.SetPaperWidthMM(100);
    sheet.SetPaperHeightMM(40);
    sheet.SetBlocksConfig_WhenStart(
        QStringLiteral("[Kind=Text][Name=a][Left=10][Top=10][Width=100][Height=20]\r\n"
                       "[Kind=Text][Name=b][Left=150][Top=10][Width=100][Height=20][CellCount=5]\r\n"
                       "[Kind=Image][Left=10][Top=60][Width=50][Height=50][Data=0102]\r\n"));
    QImage screen(sheet.Size(), QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter p(&screen);
        sheet.PaintAll(p);
    }
    const QColor sky = TBorderDrawUtils::SkyBlue;
    auto count = [&](QRect r, QColor c) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += screen.pixelColor(x, y) == c;
        return n;
    };
    EXPECT_GT(count(QRect(12, 12, 96, 16), sky), 100); // the hatched cross
    EXPECT_EQ(screen.pixelColor(150 + 40, 20), sky); // a cell line of 5 cells
    EXPECT_EQ(count(QRect(152, 12, 15, 16), sky), 0); // no hatching inside the cells
    EXPECT_EQ(screen.pixelColor(10 + 25, 60 + 25), QColor(Qt::black)); // the picture's cross

    // Inside the paper's outline, away from its size text.
    const QImage paper = sheet.MakePreviewImage();
    int ink = 0;
    for (int y = 2; y < 120; ++y)
        for (int x = 2; x < paper.width() - 2; ++x)
            ink += paper.pixelColor(x, y) != QColor(Qt::white);
    EXPECT_EQ(ink, 0);
}

TEST_F(DrawingFixture, StoredFontNamesDrawWithInstalledChineseFamilies)
{
    const QStringList installed = QFontDatabase::families();
    TBillSheet sheet;
    TBlock* b = TBlockFactory::CreateBlock_ByKindType(sheet, bkText);
    for (const char* name : {"宋体", "黑体", "楷体_GB2312", "微软雅黑", "NoSuchFont"}) {
        b->Styles().SetFontName(QString::fromUtf8(name));
        EXPECT_EQ(b->Styles().FontName(), QString::fromUtf8(name)); // stored as written
        EXPECT_TRUE(installed.contains(b->DrawFont().family(), Qt::CaseInsensitive)) << name;
    }
}

namespace drawingtest_detail {

// Pixels along the four edges of the image that are not white.
int InkOnEdges(const QImage& img, int AThreshold = 235)
{
    int ink = 0;
    for (int x = 0; x < img.width(); ++x)
        ink += (qGray(img.pixel(x, 0)) < AThreshold) + (qGray(img.pixel(x, img.height() - 1)) < AThreshold);
    for (int y = 1; y < img.height() - 1; ++y)
        ink += (qGray(img.pixel(0, y)) < AThreshold) + (qGray(img.pixel(img.width() - 1, y)) < AThreshold);
    return ink;
}

int InkIn(const QImage& img, const QRect& ARect)
{
    int ink = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            ink += qGray(img.pixel(x, y)) < 200;
    return ink;
}

} // namespace drawingtest_detail

TEST_F(DrawingFixture, PaperWithoutPictureShowsItsOutlineAndSizeOnScreenAndInPreviewButNotOnPaper)
{
    const struct {
        double W, H;
        const char* Text;
    } sizes[] = {{230, 127, "230 × 127 mm"}, {100, 150, "100 × 150 mm"}, {60.5, 40, "60.5 × 40 mm"}};
    for (const auto& s : sizes) {
        TBillSheet sheet;
        sheet.SetPaperWidthMM(s.W);
        sheet.SetPaperHeightMM(s.H);
        EXPECT_EQ(sheet.PaperSizeText(), QString::fromUtf8(s.Text));
    }

    TBillPanel panel;
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, Qt::white);
    panel.setPalette(pal);
    panel.SetPaperWidthMM(230);
    panel.SetPaperHeightMM(127);
    TBillSheet& sheet = panel.Sheet();
    sheet.SetBlocksConfig_WhenStart(QStringLiteral(
        "[Kind=Text][Name=收件人][LeftMM=20][TopMM=30][WidthMM=60][HeightMM=8][FontName=宋体][FontSize=14]"));
    dynamic_cast<TDataBlock*>(sheet.Blocks[0])->FField->FDataString = QStringLiteral("国国国");
    const int perimeter = 2 * (sheet.Width() + sheet.Height()) - 4;
    const QRect sizeCorner(sheet.Width() - 110, sheet.Height() - 24, 106, 20);

    // The designer and the preview: the paper's edge all round, its size in the corner.
    const QImage screen = panel.grab().toImage();
    ASSERT_EQ(screen.size(), sheet.Size());
    EXPECT_EQ(InkOnEdges(screen), perimeter);
    EXPECT_GT(InkIn(screen, sizeCorner), 20);
    const QImage preview = sheet.MakePreviewImage();
    EXPECT_EQ(InkOnEdges(preview), perimeter);
    EXPECT_GT(InkIn(preview, sizeCorner), 20);
    ASSERT_TRUE(sheet.SavePreviewJpgToFile(dir.filePath("preview.jpg")));
    EXPECT_GT(InkOnEdges(QImage(dir.filePath("preview.jpg"))), perimeter * 9 / 10);

    // The printed page: the block, no edge and no size.
    const QString pdf = dir.filePath("outline.pdf");
    PrintToPdf(sheet, pdf, 600);
    EXPECT_TRUE(RunTool("pdftotext", {pdf, "-"}).contains(QStringLiteral("国国国")));
    EXPECT_FALSE(RunTool("pdftotext", {pdf, "-"}).contains(QStringLiteral("mm")));
    RunTool("pdftoppm", {"-r", "150", "-gray", "-png", "-singlefile", pdf, dir.filePath("outline")});
    const QImage page(dir.filePath("outline.png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(InkOnEdges(page), 0);

    // A paper picture takes the outline's place.
    QImage white(sheet.Size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(dir.filePath("paper.jpg")));
    ASSERT_TRUE(sheet.LoadJpgFromFile(dir.filePath("paper.jpg")));
    EXPECT_EQ(InkOnEdges(panel.grab().toImage()), 0);
    EXPECT_EQ(InkIn(sheet.MakePreviewImage(), sizeCorner), 0);
}

namespace drawingtest_detail {

// Text blocks of every alignment, wrapped, broken by line ends, too narrow
// for a word, too low for their lines, in several fonts and sizes.
void FillTextPage(TBillSheet& sheet)
{
    sheet.SetPaperWidthMM(230);
    sheet.SetPaperHeightMM(127);
    const QStringList texts = {QStringLiteral("北京市朝阳区建国路88号现代城5号楼1单元"),
        QStringLiteral("张三"), QStringLiteral("Tel 13800138000 转 8001, please call before 18:00"),
        QStringLiteral("第一行\r\n第二行 second line\r\n三"),
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), QStringLiteral("易碎品 轻放 Fragile!"),
        QStringLiteral("国")};
    QString config;
    int n = 0;
    for (int align = 0; align <= 3; ++align)
        for (int t = 0; t < texts.size(); ++t, ++n) {
            const int width = t % 3 == 0 ? 100 : t % 3 == 1 ? 125 : 190;
            const int height = t == 3 ? 20 : 18 + 9 * (t % 2);
            config
                += QStringLiteral("[Kind=Text][Name=f%1][Left=%2][Top=%3][Width=%4][Height=%5][FontName=%6]"
                                  "[FontSize=%7][FontBold=%8][FontItalic=%9][HorAlign=%10]\r\n")
                       .arg(n)
                       .arg(4 + align * 210)
                       .arg(4 + t * 66)
                       .arg(width)
                       .arg(height)
                       .arg(t % 2 ? QStringLiteral("黑体") : QStringLiteral("宋体"))
                       .arg(QStringList({"9", "11", "14", "20"}).at((t + align) % 4))
                       .arg(t == 5 ? 1 : 0)
                       .arg(t == 2 ? 1 : 0)
                       .arg(align);
        }
    sheet.SetBlocksConfig_WhenStart(config);
    for (int i = 0; i < sheet.Blocks.Count(); ++i)
        dynamic_cast<TDataBlock*>(sheet.Blocks[i])->FField->FDataString = texts.at(i % texts.size());
}

// The page as QPainter::drawText lays text out: the rectangle grown to the
// text measured at screen resolution and scaled to the device, the
// wrapped text's height centred, short text centred in narrow auto blocks.
void DrawWithQtText(TBillSheet& sheet, QPaintDevice& device, QPainter& p)
{
    const double rate = device.logicalDpiX() / double(TMyUtil::ScreenPPI());
    for (int i = 0; i < sheet.Blocks.Count(); ++i) {
        auto* b = dynamic_cast<TTextBlock*>(sheet.Blocks[i]);
        const QString text = b->TextToDraw();
        const QFont font = b->DrawFont();
        const int wrap = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        QRect r = b->Bounds();
        const QRect m = QFontMetrics(font, &TMyUtil::ScreenDevice())
                            .boundingRect(QRect(0, 0, r.width(), 1 << 20), wrap, text);
        r.setBottom(r.bottom() + qMax(0, m.height() - r.height()));
        r.setRight(r.right() + qMax(0, m.width() - r.width()));
        r = TMyUtil::ScaleRect(r, rate, rate);
        const QFontMetrics fm(font, &device);
        const QRect w = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), wrap, text);
        int h = Qt::AlignLeft;
        if (b->Styles().HorAlign() == haCenter)
            h = Qt::AlignHCenter;
        else if (b->Styles().HorAlign() == haRight)
            h = Qt::AlignRight;
        else if (b->Styles().HorAlign() == haAuto && b->Width() < 130 && w.width() < r.width()
            && fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop, text).height()
                >= w.height())
            h = Qt::AlignHCenter;
        QRect d = r;
        if (w.height() < r.height())
            d.translate(0, (r.height() - w.height()) / 2);
        d.setHeight(qMax(d.height(), w.height()));
        p.save();
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(d, h | Qt::AlignTop | Qt::TextWordWrap, text);
        p.restore();
    }
}

QString PdfWordBoxes(const QString& APdf)
{
    const QString html = RunTool("pdftotext", {"-bbox", APdf, "-"});
    static const QRegularExpression word(QStringLiteral("<word [^>]*>[^<]*</word>"));
    QStringList words;
    for (auto it = word.globalMatch(html); it.hasNext();)
        words << it.next().captured(0);
    return words.join(u'\n');
}

} // namespace drawingtest_detail

// The lines of every block break at the same words whatever the printer's
// resolution (and as the designer shows them): a 300 and a 1200 dpi print
// hold the same words, split at the same places.
TEST_F(DrawingFixture, TextBlocksBreakAlikeAtEveryPrinterResolution)
{
    TBillSheet sheet;
    FillTextPage(sheet);
    const QString low = dir.filePath("low.pdf");
    const QString high = dir.filePath("high.pdf");
    PrintToPdf(sheet, low, 300);
    PrintToPdf(sheet, high, 1200);
    // The words without their boxes: a line break splits a run of Chinese
    // into two words, so the words show where every line broke.
    const auto lines = [](const QString& APdf) {
        static const QRegularExpression word(QStringLiteral("<word [^>]*>([^<]*)</word>"));
        QStringList out;
        for (auto it = word.globalMatch(PdfWordBoxes(APdf)); it.hasNext();)
            out << it.next().captured(1);
        out.sort();
        return out;
    };
    const QStringList a = lines(low);
    EXPECT_GT(a.size(), 60);
    EXPECT_EQ(a, lines(high));
}

// A batch keeps the layouts of the pages before: each of its pages, the
// texts moved to other blocks of other widths and fonts, is the page
// printed alone.
TEST_F(DrawingFixture, EachPageOfABatchIsThePagePrintedAlone)
{
    // Page APage: the texts of the text page, each moved APage × 5 blocks on.
    const auto turn = [](TBillSheet& ASheet, const QStringList& ATexts, int APage) {
        for (int i = 0; i < ASheet.Blocks.Count(); ++i)
            dynamic_cast<TDataBlock*>(ASheet.Blocks[i])->FField->FDataString
                = ATexts.at((i + APage * 5) % ATexts.size());
    };
    const auto textsOf = [](TBillSheet& ASheet) {
        QStringList texts;
        for (int i = 0; i < ASheet.Blocks.Count(); ++i)
            texts << dynamic_cast<TDataBlock*>(ASheet.Blocks[i])->FField->FDataString;
        return texts;
    };
    constexpr int pages = 3;
    const QString batchPdf = dir.filePath("batch.pdf");
    {
        TBillSheet sheet;
        FillTextPage(sheet);
        const QStringList texts = textsOf(sheet);
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdf(printer, batchPdf, 300);
        QPainter p(&printer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                printer.newPage();
            turn(sheet, texts, page);
            sheet.DrawAllBlocksToPrinter(printer, p);
        }
    }
    RunTool("pdftoppm", {"-r", "100", "-gray", "-png", batchPdf, dir.filePath("batch")});
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        const QString pdf = dir.filePath(QStringLiteral("alone%1.pdf").arg(page));
        // On a thread of its own, so nothing laid out before is at hand.
        std::thread([&] {
            TBillSheet alone;
            FillTextPage(alone);
            turn(alone, textsOf(alone), page);
            PrintToPdf(alone, pdf, 300);
        }).join();
        RunTool("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", pdf, dir.filePath("alone")});
        const QImage inBatch(dir.filePath(QStringLiteral("batch-%1.png").arg(page + 1)));
        const QImage printedAlone(dir.filePath("alone.png"));
        ASSERT_FALSE(inBatch.isNull());
        ASSERT_FALSE(printedAlone.isNull());
        EXPECT_TRUE(inBatch == printedAlone);
    }
}
