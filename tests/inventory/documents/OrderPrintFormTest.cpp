// The order print form and its setting dialogs: what the user sees printed
// and what a confirmed setting leaves in t_Sys.

#include "DocumentsFixture.h"
#include "OrderPdfPrinter.h"
#include "app/Options.h"
#include "data/firebird/FbFaultSwitch.h"
#include "inventory/documents/screens/JxcDlgQuotationReturn.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/documents/screens/JxcOrderPrint.h"
#include "inventory/stock_reports/screens/DlgFrx.h"
#include "inventory/stock_reports/screens/FrameOrderReport.h"
#include "inventory/stock_reports/screens/JxcFormOrderFrx.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "support/FailingSave.h"
#include "support/FileSizeLimit.h"
#include "support/LongestShop.h"
#include "support/ModalDriver.h"
#include "support/PdfPrintTarget.h"
#include "support/ScopedSlot.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

namespace orderprintformtest_detail {

// Stands in for the system's printers, so the tests don't depend on what the machine has
// installed. Names is public and read at each call, so a test can change or empty the list;
// PrintLines prints nothing and reports success.
class FakePrinters final : public IPrinterProvider {
public:
    QStringList Names {QStringLiteral("票据打印机")};
    QStringList PrinterNames() override { return Names; }
    bool IsPortrait(const QString&) override { return true; }
    bool PrintLines(const QString&, const QStringList&, const QFont&, const QString&) override
    {
        return true;
    }
};

// Gives each test one sales order with one line and replaces the printers and the print target
// with its own. Both are global settings, so TearDown must put the earlier ones back while the
// fixture's members still exist.
class PrintFormDb : public DocumentsDb {
protected:
    void SetUp() override
    {
        DocumentsDb::SetUp();
        // The settings are kept in the row with ID 1, and StoredConfig reads that row. It is added
        // only when the count is 0, so a database that has it already gets no second one.
        if (Scalar(QStringLiteral("select count(*) from t_Sys where ID=1")) == 0) {
            ASSERT_TRUE(Exec(QStringLiteral("insert into t_Sys (ID) values (1)")));
        }
        AddGoods(1, QStringLiteral("苹果"), 20, 2.5);
        AddCustomer(3, QStringLiteral("张三商行"));
        AddSales(5, 3, QStringLiteral("张三商行"), 12.5);
        // The line's 5 pieces at 2.5 make 12.5, the same total the order above was given. The
        // print tests look for it as 12.50 and as 壹拾贰元伍角整.
        AddSalesLine(11, 5, 1, 1, QStringLiteral("苹果"), 5, 2.5);
        // Committed here, so that a rollback during a test, such as after a refused write, cannot
        // take the order away.
        db.CommitTrans();
        // Each setter returns what was installed before, and that is kept for TearDown.
        previousPrinters = TxPrinter::SetPrinterProvider(&printers);
        previousTarget = TOrderReportPrinter::SetPrintTarget(&pdf);
    }
    void TearDown() override
    {
        // Disarmed first, so that a fault a test armed but never used up cannot strike the work
        // that follows here.
        fb::FaultSwitch::Disarm();
        TOrderReportPrinter::SetPrintTarget(previousTarget);
        TxPrinter::SetPrinterProvider(previousPrinters);
        DocumentsDb::TearDown();
    }
    // Reads the settings text from the database and not from an open form, so a test sees what was
    // really stored. Text and parameters left in db by an earlier query are cleared first.
    QString StoredConfig()
    {
        db.ClearSqlTextAndParams();
        return db.DoSelect_ScalarStr(QStringLiteral("select FrxConfig from t_Sys where ID=1"));
    }
    // Runs the pdftotext program with "-" as its output, which sends the text to standard output,
    // and waits at most 20 seconds. When the program cannot be started the result is an empty
    // string, so a check for expected text fails.
    static QString PdfText(const QString& AFile)
    {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {AFile, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    ScriptedUi ui;
    FakePrinters printers;
    QTemporaryDir dir;
    // Takes its folder from dir, so dir must stay declared above it: members are built in the
    // order of their declaration and destroyed in reverse, which keeps the folder until the target
    // is gone.
    PdfPrintTarget<IOrderReportPrintTarget> pdf {dir.path()};
    IPrinterProvider* previousPrinters = nullptr;
    IOrderReportPrintTarget* previousTarget = nullptr;
};

} // namespace orderprintformtest_detail

using namespace orderprintformtest_detail;
using modaldriver::WhenShown;

// Follows one order from the opened form through the printer choice to the text of the PDF the
// target wrote, then checks the zoom buttons.
TEST_F(PrintFormDb, TheSalesOrderPrintsOnTheChosenPrinterAndZooms)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("打印销售单\\发货单\\送货单"));
    EXPECT_EQ(form.btnSelectTemplate->text(), QStringLiteral("选择销售单模板"));
    ASSERT_NE(form.FindNode(QStringLiteral("销售单001")), nullptr);
    // The default paper (3002) is marked among the papers of the general form.
    QTreeWidgetItem* paper = form.FindNode(QStringLiteral("二等分(241*139.7)"));
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->checkState(0), Qt::Checked);

    // The handler is set up before the call that opens the dialog, because that call doesn't
    // return until the dialog is closed. The same order holds for each WhenShown in these tests.
    WhenShown<TKestDlgSelectPrinter>([](TKestDlgSelectPrinter* d) {
        d->SetPrinterName(QStringLiteral("票据打印机"));
        d->btnOK->click();
    });
    ASSERT_TRUE(form.frmReport->Sub_SelectPrinterAndPrint()) << ui.LastMessage().toStdString();
    // The target notes the printer's name for each job, so this proves both that one job ran and
    // where it went. FilePath counts the jobs from 1.
    ASSERT_EQ(pdf.jobs, QStringList {QStringLiteral("票据打印机")});
    const QString text = PdfText(pdf.FilePath(1));
    for (const char* t : {"张三商行", "XS-20261201-000005", "苹果", "12.50", "合计金额：壹拾贰元伍角整"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << text.toStdString();

    // The reset between the two steps gives both the same start: 100% and one step of 25 up is
    // 125%, one step down is 75%. Without it the second step would begin at 125%.
    form.btnZoomIn->click();
    EXPECT_EQ(form.lblZoom->text(), QStringLiteral("缩放：125%"));
    form.btnZoomNo->click();
    form.btnZoomOut->click();
    EXPECT_EQ(form.lblZoom->text(), QStringLiteral("缩放：75%"));
}

// The print window's commands as the user sees them, left to right, and
// those "更多操作" drops down; a PDF comes from the PDF printer among the
// printers, not from a command of its own.
TEST_F(PrintFormDb, TheToolbarAndItsMoreMenuHoldThePrintCommands)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    form.show();
    // Visibility and x positions are read below, and they hold only after the window is shown and
    // laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QList<QToolButton*> buttons
        = form.findChild<QWidget*>(QStringLiteral("pnlToolbar"))->findChildren<QToolButton*>();
    // findChildren follows the order of the child objects, so the buttons are sorted by position
    // to get the order the user sees.
    std::sort(buttons.begin(), buttons.end(),
        [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
    QStringList shown;
    for (const QToolButton* b : buttons)
        if (b->isVisible())
            shown << b->text();
    EXPECT_EQ(shown,
        QStringList({"放大", "缩小", "复位", "保存图片", "复制图片", "立即打印", "更多操作", "关闭返回"}))
        << shown.join(u' ').toStdString();

    QTest::mouseClick(form.btnPrintMore, Qt::LeftButton);
    // The menu is taken as the popup that is open now, not looked up by name, so the test fails if
    // the click opened none.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    // The texts are copied before the menu is closed, with "-" for each separator, so the grouping
    // is compared as well as the commands.
    QStringList items;
    for (const QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    menu->close();
    EXPECT_EQ(items,
        QStringList(
            {"立即打印", "-", "立即打印 （价格、金额显示为空白）", "立即打印 （价格、金额显示为0.00）", "-",
                "保存图片 （价格、金额显示为空白）", "保存图片 （价格、金额显示为0.00）", "-",
                "复制图片 （价格、金额显示为空白）", "复制图片 （价格、金额显示为0.00）"}));
}

// "属性(&P)..." beside the printer choice: the chosen printer becomes the
// current one and its settings sheet opens over the dialog.
TEST_F(PrintFormDb, ThePrinterChoiceOpensTheChosenPrintersSettings)
{
    printers.Names = {QStringLiteral("票据打印机"), QStringLiteral("标签打印机")};
    // The provider returned here is the fixture's own and is ignored. previousPrinters therefore
    // still holds the one from before the test, which TearDown needs.
    TxPrinter::SetPrinterProvider(&printers);
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    // Filled in while the dialogs are open and compared after they have closed. The two widget
    // pointers are then only compared with each other and not followed.
    QString sheetTitle;
    QString currentPrinter;
    QWidget* sheetOwner = nullptr;
    QWidget* choice = nullptr;
    WhenShown<TKestDlgSelectPrinter>([&](TKestDlgSelectPrinter* d) {
        choice = d;
        EXPECT_EQ(d->btnProperty->text(), QStringLiteral("属性(&P)..."));
        // The PDF printer has no settings sheet.
        d->cboPrinter->setCurrentIndex(d->cboPrinter->findText(TxPrinter::PdfPrinterName()));
        EXPECT_FALSE(d->btnProperty->isEnabled());
        // Moving on to an ordinary printer must enable the button again, which shows that its
        // state follows the selection.
        d->cboPrinter->setCurrentIndex(d->cboPrinter->findText(QStringLiteral("标签打印机")));
        EXPECT_TRUE(d->btnProperty->isEnabled());
        // Nested, since the sheet opens from the click on the button below while the printer
        // choice is still open. This handler must therefore be in place before that click.
        WhenShown<QPrintDialog>([&](QPrintDialog* sheet) {
            sheetTitle = sheet->windowTitle();
            sheetOwner = sheet->parentWidget();
            currentPrinter = TxPrinter::GetCurrentPrintName();
            // Closing the sheet lets the click return; only then can the printer choice be
            // cancelled.
            sheet->reject();
        });
        d->btnProperty->click();
        d->btnCancel->click();
    });
    form.btnPrint->click();
    EXPECT_EQ(sheetTitle, QStringLiteral("打印机属性"));
    EXPECT_EQ(currentPrinter, QStringLiteral("标签打印机"));
    EXPECT_EQ(sheetOwner, choice);
    EXPECT_TRUE(pdf.jobs.isEmpty()); // cancelled: nothing printed
}

// A scroll step repaints only the strip it exposes: drawn alone, a strip
// across the second page's top looks exactly as in the whole preview.
TEST_F(PrintFormDb, APreviewStripDrawnAloneLooksAsInTheWholePreview)
{
    for (int i = 2; i <= 80; ++i)
        AddSalesLine(10 + i, 5, i, 1, QStringLiteral("苹果%1").arg(i), 1, 2.5);
    db.CommitTrans();
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    TfrxPreview* preview = form.frmReport->Preview1;
    ASSERT_GE(preview->Report().PageCount(), 3);
    preview->resize(preview->minimumSize());
    const QImage whole = preview->grab().toImage();
    // The height without 12 pixels is shared equally by the pages. With 3 pages and a height of
    // 3012 a page takes 1000 pixels, and the strip covers the rows 960 to 1079, so it spans the
    // end of the first page and the top of the second.
    const int pageHeight = (preview->height() - 12) / preview->Report().PageCount();
    const QRect strip(0, pageHeight - 40, preview->width(), 120);

    // Has the size and format of the full picture, so the comparison depends on the pixels alone.
    // The black filling makes a light area that is left unpainted show up as a difference.
    QImage alone(whole.size(), whole.format());
    alone.fill(Qt::black);
    // The offset puts the region's top left corner where it lies in the full picture, so both
    // images can be cut with the same rectangle.
    preview->render(&alone, strip.topLeft(), QRegion(strip));
    EXPECT_EQ(alone.copy(strip), whole.copy(strip));
    // The strip holds a page's edge and printed text, not only the background.
    const QImage piece = whole.copy(strip);
    // Each pixel with a grey value below 64 adds one. Two strips of plain background would also be
    // equal, so the comparison above proves something only when this count is above 0.
    int dark = 0;
    for (int y = 0; y < piece.height(); ++y)
        for (int x = 0; x < piece.width(); ++x)
            dark += qGray(piece.pixel(x, y)) < 64;
    EXPECT_GT(dark, 0);
}

// A shop without a printer: the sales order goes to the PDF printer, one
// file named by its number with the totals and capitals the preview shows,
// the folder asked for once.
TEST_F(PrintFormDb, TheSalesOrderPrintsToThePdfPrinter)
{
    // The test uses its own options instead of any set elsewhere. They are declared before the
    // slot that points to them, so they outlive it.
    TOptions options;
    ScopedSlot<TOptions> optionsSlot {OptionsSlot(), &options};
    printers.Names.clear();
    // Takes the fixture's target out, so that the job goes the way of the PDF printer. TearDown
    // still restores the target from before SetUp.
    TOrderReportPrinter::SetPrintTarget(nullptr);
    // Only the path is formed here and the folder is not created. Its name has a space and Chinese
    // characters, which the path must survive on its way to the written files.
    const QString folder = dir.filePath(QStringLiteral("PDF 输出"));
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    form.show();
    // Collected from the pages of the preview, so that the same expected texts are looked for on
    // the screen and later in each file.
    QStringList shown;
    for (const TfrxPreparedPage& page : form.frmReport->Preview1->Report().Pages)
        for (const auto& item : page.Items)
            shown << item.Text;
    const QStringList expected {QStringLiteral("张三商行"), QStringLiteral("XS-20261201-000005"),
        QStringLiteral("苹果"), QStringLiteral("12.50"), QStringLiteral("合计金额：壹拾贰元伍角整")};
    for (const QString& t : expected)
        EXPECT_TRUE(shown.join(u'|').contains(t)) << t.toStdString();

    // One answer is queued for two prints, so the second has to use the folder the first was
    // given.
    ui.PathAnswers.enqueue(folder);
    for (int copy = 0; copy < 2; ++copy)
        orderpdfprinter::PrintToPdfPrinter(form);
    // Two files for two prints of the same order show that the second didn't replace the first.
    // Both names begin with the order number, so they must differ after it.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << ui.LastMessage().toStdString();
    for (const QString& f : files) {
        EXPECT_TRUE(f.startsWith(QStringLiteral("XS-20261201-000005 - "))) << f.toStdString();
        const QString text = PdfText(QDir(folder).filePath(f));
        for (const QString& t : expected)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << text.toStdString();
    }
    // Each request for a folder adds one, and other kinds of dialogs add nothing.
    int asked = 0;
    for (const DialogRequest& r : ui.Dialogs)
        asked += r.Kind == QStringLiteral("folder");
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
}

// Takes a custom size through two refusals to an accepted value, then looks for it in the
// database, in the tree and in a form opened afterwards.
TEST_F(PrintFormDb, ACustomPaperIsCheckedSavedAndUsedByTheNextForm)
{
    {
        TJxcFormOrderFrx form;
        ASSERT_TRUE(form.Init_ByID(rkSales, 5));
        QTreeWidgetItem* custom = form.FindNode(QStringLiteral("自定义(241*279.4)"));
        ASSERT_NE(custom, nullptr);
        // Three tries in one dialog: "abc" is refused as a width, 200 with a height of 0 is
        // refused for the height, and 200 with 150 is accepted. The dialog has to stay open after
        // a refusal for the next try to be possible.
        WhenShown<TDlgFrxPaperCustomSize>([this](TDlgFrxPaperCustomSize* d) {
            d->edtWidth->setText(QStringLiteral("abc"));
            d->btnOK->click();
            EXPECT_EQ(ui.LastMessage(), QStringLiteral("自定义宽度“abc”不是数字，请重新输入。"));
            EXPECT_TRUE(d->isVisible());
            d->edtWidth->setText(QStringLiteral("200"));
            d->edtHeight->setText(QStringLiteral("0"));
            d->btnOK->click();
            EXPECT_EQ(ui.LastMessage(), QStringLiteral("高度必须大于0！"));
            d->edtHeight->setText(QStringLiteral("150"));
            d->btnOK->click();
        });
        // Runs the item's command and returns when the dialog has closed, so the checks below see
        // the finished result.
        form.RunNode(custom);
        EXPECT_TRUE(StoredConfig().contains(QStringLiteral("PaperCustomWidth=200")));
        EXPECT_NE(form.FindNode(QStringLiteral("自定义(200*150)")), nullptr);
    }
    // The first form is already destroyed, so what this one shows must come from the stored
    // settings.
    TJxcFormOrderFrx next;
    ASSERT_TRUE(next.Init_ByID(rkSales, 5));
    EXPECT_EQ(next.FindNode(QStringLiteral("自定义(200*150)"))->checkState(0), Qt::Checked);
    const TfrxPreparedReport& r = next.frmReport->Preview1->Report();
    ASSERT_GT(r.PageCount(), 0);
    // The checked item alone would not prove that the size is used; the width of the prepared page
    // does.
    EXPECT_EQ(r.Pages[0].WidthMM, 200);
    EXPECT_NEAR(TfrxReportHelper::GetMemoWidthCM(
                    next.frmReport->Report.frxReport001, QStringLiteral("Header_Remark")),
        2.2, 1e-9);
}

// The report settings' numbers typed the way a user does, then 确定: what
// reads is what the template keeps; letters were read as 0 (a margin, a row
// height, a column width) and are now named with what was typed while the
// dialog stays open and the template keeps its value.
TEST_F(PrintFormDb, ReportSettingNumbersAreTakenAsTypedOrNamed)
{
    enum TField { TopMargin, HeaderHeight, SpaceRows, ColumnWidth };
    struct Case {
        TField Field;
        const char* Typed;
        const char* Message; // "" when taken
        double Kept; // what the template holds afterwards
    };
    // Message is empty exactly for the values that are taken. For a refused value, Kept repeats
    // what the template held before, which is how the table tells a refusal from a silent change.
    const Case cases[] = {
        {TopMargin, "12abc", "上边距“12abc”不是数字，请重新输入。", 10},
        {TopMargin, "15.5", "", 15.5},
        {TopMargin, "-5", "上边距“-5”不能为负数，请重新输入。", 10},
        // A scan, or any margin beyond the paper (二等分, 139.7 mm high), names the bound.
        {TopMargin, "6901234567890", "上边距“6901234567890”超出范围，只能在0到139.7之间，请重新输入。", 10},
        {TopMargin, "139.7", "", 139.7},
        {HeaderHeight, "0,8", "标题行高度“0,8”不是数字，请重新输入。", 0.6},
        {HeaderHeight, "0.9", "", 0.9},
        // A scan, or a row taller than the paper holds between its margins
        // (139.7 mm less the top 10 mm), names the bound and is not kept.
        {HeaderHeight, "6901234567890", "标题行高度“6901234567890”超出范围，只能在0到12.97之间，请重新输入。",
            0.6},
        {HeaderHeight, "12.98", "标题行高度“12.98”超出范围，只能在0到12.97之间，请重新输入。", 0.6},
        {HeaderHeight, "12.97", "", 12.97},
        {SpaceRows, "3行", "空白行数量“3行”不是数字，请重新输入。", 0},
        {SpaceRows, "3", "", 3},
        {SpaceRows, "500", "空白行数量“500”超出范围，只能在0到200之间，请重新输入。", 0},
        {ColumnWidth, "2厘米", "宽度(厘米)“2厘米”不是数字，请重新输入。", 0.8},
        {ColumnWidth, "-1", "宽度(厘米)“-1”不能为负数，请重新输入。", 0.8},
        {ColumnWidth, "1.2", "", 1.2},
        // A scan, or a column wider than the paper between its margins
        // (241 mm less 10 mm each side), names the bound; the 1.2 stays.
        {ColumnWidth, "6901234567890", "宽度(厘米)“6901234567890”超出范围，只能在0到22.1之间，请重新输入。",
            1.2},
        {ColumnWidth, "22.2", "宽度(厘米)“22.2”超出范围，只能在0到22.1之间，请重新输入。", 1.2},
        {ColumnWidth, "22.1", "", 22.1},
    };
    // Each case opens a new form on the same database. Margins, heights and blank rows are set
    // again below, but the column list is not: the 1.2 stored by one case is the value the next
    // two refusals must leave alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Typed);
        TJxcFormOrderFrx form;
        ASSERT_TRUE(form.Init_ByID(rkSales, 5));
        TFrxConfig_Template* t = form.frmReport->GetActiveTemplateConfig();
        ASSERT_NE(t, nullptr);
        // Written straight into the active template, so that the limits are known: 139.7 - 10 - 0
        // = 129.7 mm leaves 12.97 cm for a row, and 241 - 10 - 10 = 221 mm leaves 22.1 cm for a
        // column.
        t->ReportMargin_TopMM = 10;
        t->ReportMargin_BottomMM = 0;
        t->ReportMargin_LeftMM = 10;
        t->ReportMargin_RightMM = 10;
        t->PaperID = 3002; // 二等分, 241 × 139.7
        t->GridHeaderHeightCM = 0.6;
        t->SpaceRowCount = 0;
        ui.Messages.clear();
        const QString typed = QString::fromUtf8(c.Typed);
        bool stayedOpen = false;
        // Presses OK and notes whether the dialog refused to close. An open dialog is then
        // cancelled, because RunNode would not return otherwise.
        const auto press = [&](TBaseDlgOKCancel* d) {
            d->btnOK->click();
            stayedOpen = d->isVisible();
            if (stayedOpen)
                d->btnCancel->click();
        };
        double kept = 0;
        switch (c.Field) {
        case TopMargin: {
            WhenShown<TDlgFrxPageMargins>([&](TDlgFrxPageMargins* d) {
                typedkeys::Retype(d->edtTop, typed);
                press(d);
            });
            QTreeWidgetItem* node = nullptr;
            // Found by the start of its text at any depth of the tree, so whatever follows the
            // "上：" doesn't matter.
            for (QTreeWidgetItem* i :
                form.tvMenu->findItems(QStringLiteral("上："), Qt::MatchStartsWith | Qt::MatchRecursive))
                node = i;
            ASSERT_NE(node, nullptr);
            form.RunNode(node);
            // The active template is asked for again after the dialog instead of relying on the
            // pointer taken before it.
            kept = form.frmReport->GetActiveTemplateConfig()->ReportMargin_TopMM;
            break;
        }
        case HeaderHeight:
        case SpaceRows:
            WhenShown<TDlgFrxGridHeight>([&](TDlgFrxGridHeight* d) {
                // The two input fields have different types, and the conditional expression needs
                // one common type, hence the casts.
                typedkeys::Retype(c.Field == HeaderHeight ? static_cast<QWidget*>(d->cboHeader)
                                                          : static_cast<QWidget*>(d->edtSpaceRowCount),
                    typed);
                press(d);
            });
            form.RunNode(form.FindNode(QStringLiteral("表格高度\\空行")));
            t = form.frmReport->GetActiveTemplateConfig();
            kept = c.Field == HeaderHeight ? t->GridHeaderHeightCM : t->SpaceRowCount;
            break;
        case ColumnWidth:
            WhenShown<TDlgFrxGridWidth>([&](TDlgFrxGridWidth* d) {
                QTableWidget* g = d->grid;
                // Column 2 of the table holds the widths. The cell has to be put into edit mode
                // first, as its line edit exists only while it is being edited.
                g->setCurrentCell(0, 2);
                g->editItem(g->item(0, 2));
                QWidget* editor = g->findChild<QLineEdit*>();
                ASSERT_NE(editor, nullptr);
                typedkeys::Retype(editor, typed);
                // Enter hands the typed text over to the cell, so that the OK button finds it
                // there.
                typedkeys::Enter(editor);
                press(d);
            });
            form.RunNode(form.FindNode(QStringLiteral("表格宽度\\标题")));
            t = form.frmReport->GetActiveTemplateConfig();
            // A template that has no stored columns yet has an empty list. The expected value is
            // then 0.8, the width the dialog shows for the first column when nothing was changed.
            kept = t->FColumns.empty() ? 0.8 : t->FColumns[0].Width;
            break;
        }
        // The first character of the message is zero only for an empty text, so the dialog must
        // stay open exactly when a message is expected.
        EXPECT_EQ(stayedOpen, *c.Message != 0);
        // The messages were cleared before the dialog, so an accepted value must give an empty
        // text here and not the one of an earlier case.
        EXPECT_EQ(ui.LastMessage().toStdString(), c.Message);
        EXPECT_DOUBLE_EQ(kept, c.Kept);
    }
}

// Changes a single title and confirms, so that anything else which differs afterwards was changed
// by the dialog itself.
TEST_F(PrintFormDb, ColumnSettingsKeepHiddenColumnsAndReadShortWidths)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    WhenShown<TDlgFrxGridWidth>([](TDlgFrxGridWidth* d) {
        ASSERT_GE(d->grid->rowCount(), 12);
        // The row headings carry their number, so row 1 reads "2.货号". In this table column 0 is
        // the box, column 1 the title and column 2 the width.
        EXPECT_EQ(d->grid->verticalHeaderItem(1)->text(), QStringLiteral("2.货号"));
        EXPECT_EQ(d->grid->item(1, 0)->checkState(), Qt::Unchecked);
        // The width 0.8 is shown without its leading zero, and confirming the dialog has to read
        // that form back.
        EXPECT_EQ(d->grid->item(0, 2)->text(), QStringLiteral(".8"));
        // Titles centred, widths at the left, both in the middle of the row.
        EXPECT_EQ(d->grid->item(3, 1)->textAlignment(), int(Qt::AlignCenter));
        EXPECT_EQ(d->grid->item(0, 2)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        // The comma is deliberate in its effect: the settings separate a column's values by
        // commas, so a title that has one must still come back whole in the preview.
        d->grid->item(3, 1)->setText(QStringLiteral("品名,规格"));
        d->btnOK->click();
    });
    form.RunNode(form.FindNode(QStringLiteral("表格宽度\\标题")));
    EXPECT_TRUE(form.frmReport->Preview1->Report().Texts().contains(QStringLiteral("品名,规格")));
    // The hidden goods number stays hidden; only the changed title is stored.
    EXPECT_FALSE(form.frmReport->Preview1->Report().Texts().contains(QStringLiteral("货号")));
    const QString config = StoredConfig();
    // The changed title stood in row 3 of the dialog but is stored as GridColumn_0, because the
    // stored list numbers only the columns it holds.
    EXPECT_TRUE(config.contains(QStringLiteral("GridColumn_0=GoodsName,1,"))) << config.toStdString();
    EXPECT_FALSE(config.contains(QStringLiteral("GridColumn_1="))) << config.toStdString();
}

// A width typed in 表格宽度 changes that column's width alone: the stored
// columns keep their list and order (the design shows the goods number
// where the list holds the barcode) and their other values.
TEST_F(PrintFormDb, AColumnWidthTypedKeepsTheStoredColumnList)
{
    // Each stored column lists its field, whether it shows, its title, its width and one more
    // value. Two columns are enough to see whether the list grows or changes its order.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Sys set FrxConfig='[Template_1_Sales]\r\n"
                                    "GridColumn_0=Barcode,1,条码,2.5,0\r\n"
                                    "GridColumn_1=GoodsName,1,品名,3.25,0\r\n' where ID=1")));
    db.CommitTrans();
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    WhenShown<TDlgFrxGridWidth>([](TDlgFrxGridWidth* d) {
        QTableWidget* g = d->grid;
        // The row is searched by its heading, not assumed from the stored index, since the dialog
        // follows the design's columns. endsWith skips the number in front of the name.
        int row = -1;
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->verticalHeaderItem(r)->text().endsWith(QStringLiteral("名 称")))
                row = r;
        ASSERT_GE(row, 0);
        // Checked before typing, to be sure that the dialog shows the stored 3.25 and that this is
        // the row of that column.
        EXPECT_EQ(g->item(row, 2)->text(), QStringLiteral("3.25"));
        g->setCurrentCell(row, 2);
        g->editItem(g->item(row, 2));
        QWidget* editor = g->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        typedkeys::Retype(editor, QStringLiteral("4.5"));
        typedkeys::Enter(editor);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    form.RunNode(form.FindNode(QStringLiteral("表格宽度\\标题")));
    const QString config = StoredConfig();
    // The untouched barcode keeps its place, title and width. 2.5 comes back as 2.50 because
    // widths are written with two decimals.
    EXPECT_TRUE(config.contains(QStringLiteral("GridColumn_0=Barcode,1,条码,2.50,0")))
        << config.toStdString();
    EXPECT_TRUE(config.contains(QStringLiteral("GridColumn_1=GoodsName,1,品名,4.50,0")))
        << config.toStdString();
    // A third entry would mean that the dialog had added the design's other columns to the stored
    // two.
    EXPECT_FALSE(config.contains(QStringLiteral("GridColumn_2="))) << config.toStdString();
}

// On the sticker receipt the margins meant for a wide paper give way, so
// the columns have the strip the page prints (6 cm on 80 mm): the dialog
// takes the widths it shows and one typed within that strip, and names
// that strip as the bound.
TEST_F(PrintFormDb, StickerColumnWidthsAreBoundByTheStripThePagePrints)
{
    // Chooses the second sales template and gives it the paper before the form is opened, so the
    // form loads both from the database.
    ASSERT_TRUE(Exec(QStringLiteral("update t_Sys set FrxConfig='[General]\r\nSalesTemplateID=2\r\n"
                                    "[Template_2_Sales]\r\nPaperID=780100\r\n' where ID=1")));
    db.CommitTrans();
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    // Makes sure that the sticker template was really loaded; on another one the limit of 6 would
    // not apply.
    ASSERT_NE(form.FindNode(QStringLiteral("销售单002(不干胶小票)")), nullptr);
    // Types one width into the name column, presses OK and returns true when the dialog stayed
    // open. The messages are cleared before each run, so those seen afterwards belong to that run.
    const auto typeNameWidth = [this, &form](const char* ATyped) {
        bool refused = false;
        // refused is captured by reference, which works because RunNode returns only after the
        // dialog has closed and the variable still exists until then.
        WhenShown<TDlgFrxGridWidth>([ATyped, &refused](TDlgFrxGridWidth* d) {
            QTableWidget* g = d->grid;
            int row = -1;
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->verticalHeaderItem(r)->text().endsWith(QStringLiteral("名 称")))
                    row = r;
            ASSERT_GE(row, 0);
            g->setCurrentCell(row, 2);
            g->editItem(g->item(row, 2));
            QWidget* editor = g->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            typedkeys::Retype(editor, QString::fromUtf8(ATyped));
            typedkeys::Enter(editor);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            refused = d->isVisible();
            if (refused)
                d->reject();
        });
        ui.Messages.clear();
        form.RunNode(form.FindNode(QStringLiteral("表格宽度\\标题")));
        return refused;
    };
    // 6.01 is just beyond the 6 cm strip. The refusal must name that limit and leave no column in
    // the stored settings.
    EXPECT_TRUE(typeNameWidth("6.01"));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("宽度(厘米)“6.01”超出范围，只能在0到6之间，请重新输入。"));
    EXPECT_FALSE(StoredConfig().contains(QStringLiteral("GridColumn_")));

    // The same dialog with 4.5 has to pass, including the widths of the other columns, which are
    // confirmed as they are shown.
    EXPECT_FALSE(typeNameWidth("4.5")) << ui.LastMessage().toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
    const QString config = StoredConfig();
    EXPECT_TRUE(config.contains(QStringLiteral("GridColumn_0=GoodsName,1,名 称,4.50,0")))
        << config.toStdString();
}

// The sticker receipt's narrow price and money cells print an amount whole
// on one line, the normal print and the one with zero prices alike: "2.50"
// and "0.00" never come out as "2." above "50".
TEST_F(PrintFormDb, StickerAmountsPrintWholeOnOneLine)
{
    ASSERT_TRUE(Exec(QStringLiteral("update t_Sys set FrxConfig='[General]\r\nSalesTemplateID=2\r\n"
                                    "[Template_2_Sales]\r\nPaperID=780100\r\n' where ID=1")));
    db.CommitTrans();
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Answers one printer dialog, so it must be called again before each print.
    const auto choosePrinter = [] {
        WhenShown<TKestDlgSelectPrinter>([](TKestDlgSelectPrinter* d) {
            d->SetPrinterName(QStringLiteral("票据打印机"));
            d->btnOK->click();
        });
    };
    choosePrinter();
    QTest::mouseClick(form.btnPrint, Qt::LeftButton);
    // Set up before the menu is opened. The handler waits for the printer dialog, so the menu that
    // appears in between doesn't use it up.
    choosePrinter();
    QTest::mouseClick(form.btnPrintMore, Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* zero = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("立即打印 （价格、金额显示为0.00）"))
            zero = a;
    ASSERT_NE(zero, nullptr);
    // Clicks in the middle of the item's area as a user does, so the menu closes and the command
    // runs in their usual order.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(zero).center());
    ASSERT_EQ(pdf.jobs.size(), 2) << ui.LastMessage().toStdString();
    // Job 1 is the normal print with the price 2.50 and the total 12.50; job 2 is the one with
    // zero prices, where 0.00 is expected.
    const struct {
        int Job;
        QStringList Amounts;
    } prints[] = {{1, {QStringLiteral("2.50"), QStringLiteral("12.50")}}, {2, {QStringLiteral("0.00")}}};
    for (const auto& p : prints) {
        const QString text = PdfText(pdf.FilePath(p.Job));
        // Line breaks split words just as blanks do. An amount broken after the point gives "2."
        // and "50" instead of "2.50", so it fails the search for the whole amount and the check
        // for a final point.
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString& amount : p.Amounts)
            EXPECT_TRUE(words.contains(amount)) << amount.toStdString() << text.toStdString();
        for (const QString& word : words)
            EXPECT_FALSE(word.endsWith(u'.')) << word.toStdString() << text.toStdString();
    }
}

// The print form shows the heading 公司信息 gave while its own first company
// is empty, and stores it for none of its settings: a paper chosen there
// stores the paper alone, and the heading changed later prints at once.
TEST_F(PrintFormDb, TheProgramsHeadingIsShownNotStoredByThePurchasePrintForm)
{
    ASSERT_NE(Sys(), nullptr);
    // The company name is shared by the whole program. The guard holds the old value and puts it
    // back when the test ends, also when a failed assertion leaves it early.
    const auto restore = qScopeGuard([previous = Sys()->CompanyName] { Sys()->CompanyName = previous; });
    Sys()->CompanyName = QStringLiteral("公司信息商行");
    {
        TJxcFormOrderFrx form;
        ASSERT_TRUE(form.Init_ByID(rkPurchase, 5));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("打印采购单"));
        EXPECT_TRUE(form.frmReport->Preview1->Report().Texts().join(QString()).contains(
            QStringLiteral("公司信息商行")));
        QTreeWidgetItem* paper = nullptr;
        // Takes a paper that is neither custom, which would open a dialog, nor already checked,
        // which would change nothing. Should several fit, the last one in the tree is used.
        for (QTreeWidgetItemIterator it(form.tvMenu); *it; ++it)
            if ((*it)->parent() && (*it)->parent()->text(0) == QStringLiteral("纸张大小")
                && !(*it)->text(0).startsWith(QStringLiteral("自定义"))
                && (*it)->checkState(0) != Qt::Checked)
                paper = *it;
        ASSERT_NE(paper, nullptr);
        form.RunNode(paper);
        // The paper must be in the settings, which proves that something was stored at all; only
        // then does the missing heading mean anything.
        const QString config = StoredConfig();
        EXPECT_TRUE(config.contains(QStringLiteral("PaperID="))) << config.toStdString();
        EXPECT_FALSE(config.contains(QStringLiteral("公司信息商行"))) << config.toStdString();
    }
    // Changed only in memory after the first form has closed. A copy of the old heading in the
    // stored settings would now be shown in place of the new one.
    Sys()->CompanyName = QStringLiteral("新名商行");
    TJxcFormOrderFrx next;
    ASSERT_TRUE(next.Init_ByID(rkPurchase, 5));
    EXPECT_TRUE(
        next.frmReport->Preview1->Report().Texts().join(QString()).contains(QStringLiteral("新名商行")));
}

// The "显示" boxes stand in the middle of their cells; a click there
// toggles the box, and the choice is what the template keeps.
TEST_F(PrintFormDb, ColumnSettingsShowTheirBoxesCentredAndAClickToggles)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    WhenShown<TDlgFrxGridWidth>([](TDlgFrxGridWidth* d) {
        QTableWidget* g = d->grid;
        ASSERT_GE(g->rowCount(), 2);
        // A selected cell is painted in another colour, which would disturb the search for the box
        // by its pixels.
        g->setCurrentCell(0, 2); // the box's own cell unselected
        const QRect cell = g->visualRect(g->model()->index(1, 0));
        // The painted box: the columns of the cell that differ from its edges.
        const QImage shot = g->viewport()->grab(cell).toImage();
        // Taken one pixel from the left edge at half height, where a centred box doesn't reach.
        const QRgb background = shot.pixel(1, shot.height() / 2);
        // Becomes the first and the last column with a pixel unlike the background. The top and
        // bottom rows are left out, so lines along the cell's edge don't count.
        int first = -1, last = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 1; y < shot.height() - 1; ++y)
                if (shot.pixel(x, y) != background) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One differing pixel is enough to count this column, so the scan goes on with
                    // the next.
                    break;
                }
        ASSERT_GE(first, 0) << "no box painted";
        // Compares the middle of the box with the middle of the cell and allows 2 pixels for
        // rounding. In a cell 60 wide, a box from 23 to 36 has its middle at 29 against 30 and
        // passes.
        EXPECT_LE(std::abs((first + last) / 2 - shot.width() / 2), 2) << first << ".." << last;

        EXPECT_EQ(g->item(1, 0)->checkState(), Qt::Unchecked);
        // Three clicks in all: on, off and on again. The odd number leaves the box checked, so
        // confirming the dialog has a change to store.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(g->item(1, 0)->checkState(), Qt::Checked);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        EXPECT_EQ(g->item(1, 0)->checkState(), Qt::Unchecked);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        d->btnOK->click();
    });
    form.RunNode(form.FindNode(QStringLiteral("表格宽度\\标题")));
    TFrxConfig_Template* t = form.frmReport->GetActiveTemplateConfig();
    // The pointer is asserted before it is used, since the column is missing from the list if the
    // change wasn't taken over.
    ASSERT_NE(t->FColumns.Find_ByFieldName(QStringLiteral("GoodsNo")), nullptr);
    EXPECT_TRUE(t->FColumns.Find_ByFieldName(QStringLiteral("GoodsNo"))->Visible);
    // A second form loads its template anew, which shows that the choice was stored and not merely
    // kept by the first form.
    TJxcFormOrderFrx next;
    ASSERT_TRUE(next.Init_ByID(rkSales, 5));
    TFrxGridColumn* kept
        = next.frmReport->GetActiveTemplateConfig()->FColumns.Find_ByFieldName(QStringLiteral("GoodsNo"));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Visible) << "kept";
}

// Tests the limit from both sides: exactly 512000 bytes must be taken and one byte more refused.
TEST_F(PrintFormDb, ALogoOfAtMost512000BytesIsTakenAndALargerOneRefused)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int size : {512000, 512001}) {
        const QString f = dir.filePath(QStringLiteral("logo%1.png").arg(size));
        ASSERT_TRUE(img.save(f, "PNG"));
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Fills the file up with zero bytes to exactly the wanted size. They follow the end of the
        // PNG data, so the picture itself can still be read and the size is the only thing that
        // differs.
        file.write(QByteArray(int(size - file.size()), '\0'));
        file.close();
        TFrameFrxCompany frame;
        ui.Messages.clear();
        EXPECT_EQ(frame.LoadLogoFile(f), size == 512000) << size;
        // A refused file must leave the logo empty, while an accepted one is kept with all its
        // bytes, the filling included.
        EXPECT_EQ(frame.Logo.size(), size == 512000 ? 512000 : 0);
        if (size > 512000) {
            // value(0) gives an empty entry when no message came, so the check then fails in the
            // normal way instead of reading past the list.
            EXPECT_EQ(ui.Messages.value(0).Caption, QStringLiteral("图片文件过大"));
        }
    }
}

// The form's "保存图片" and the logo's "保存图片" on a full disk: the older
// file of that name stays whole and the user is told why; with room the
// picture is saved.
TEST_F(PrintFormDb, PicturesSavedOnAFullDiskKeepTheOlderFile)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    ASSERT_TRUE(img.save(logo, "PNG"));
    const QString older = dir.filePath(QStringLiteral("旧图片.jpg"));
    // The path is queued before the click, because the question for the file is answered from this
    // queue while the click is being handled.
    const auto saveReport = [this, &form](const QString& ATarget) {
        ui.PathAnswers.enqueue(ATarget);
        QTest::mouseClick(form.btnSaveAsJpg, Qt::LeftButton);
    };
    // The logo has to be chosen in the dialog before there is one to save. Each answer is queued
    // just before the click that uses it, so the two paths cannot be swapped.
    const auto saveLogo = [this, &form, &logo](const QString& ATarget) {
        WhenShown<TDlgFrxCompany>([this, &logo, ATarget](TDlgFrxCompany* d) {
            // Finds a button of the first company's page by its text. The cast on the last return
            // gives both returns the same type, which the lambda needs to deduce its own.
            const auto button = [d](const QString& AText) {
                for (QPushButton* b : d->frames[0]->findChildren<QPushButton*>())
                    if (b->text() == AText)
                        return b;
                return static_cast<QPushButton*>(nullptr);
            };
            ui.PathAnswers.enqueue(logo);
            QTest::mouseClick(button(QStringLiteral("选择图片")), Qt::LeftButton);
            ui.PathAnswers.enqueue(ATarget);
            QTest::mouseClick(button(QStringLiteral("保存图片")), Qt::LeftButton);
            // The dialog is cancelled, so the chosen logo doesn't become part of the stored
            // settings.
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        form.RunNode(form.FindNode(QStringLiteral("公司信息及条款")));
    };
    const struct {
        const char* What;
        std::function<void(const QString&)> Save;
    } saves[] = {{"the form's picture", saveReport}, {"the logo", saveLogo}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.What);
        ASSERT_TRUE(filesizelimit::WriteOlderFile(older, "an older picture"));
        // Hidden files are listed too, so that a temporary file left over from the failed save
        // would be noticed.
        const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        ui.Messages.clear();
        {
            // The limit holds only inside this block. The older file was written before it, and
            // the checks and the second save come after it.
            filesizelimit::FileSizeLimit full(64);
            save.Save(older);
        }
        EXPECT_EQ(filesizelimit::FileBytes(older), QByteArray("an older picture"));
        // Exactly one message is expected. It has to say that nothing was saved, name the full
        // disk as the reason and end by saying that the older file is unchanged.
        ASSERT_EQ(ui.Messages.size(), 1);
        const QString told = ui.Messages[0].Text;
        EXPECT_TRUE(told.startsWith(QStringLiteral("图片没有保存："))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("磁盘空间不足"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("原来的文件保持不变。"))) << told.toStdString();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files);

        // The same save with room again. The older content was plain text and no picture, so an
        // image that loads proves that the file was replaced.
        save.Save(older);
        EXPECT_FALSE(QImage(older).isNull());
    }
}

// Registers the print form with the screens' hooks, opens it through each way the screens use, and
// removes the entries again at the end.
TEST_F(PrintFormDb, TheSalesScreensReachTheFormThroughTheirHooks)
{
    // The hooks are global, so the sales ones are copied before Register changes them and are put
    // back below.
    const TJxcSalesGridHooks saved = JxcSalesGridHooks();
    TJxcOrderFrxSetup::Register();
    EXPECT_TRUE(bool(JxcSalesGridHooks().PrintOrder));
    // A stock-out that cannot be loaded shows nothing.
    TJxcFormOrderFrx form;
    // Order 999 does not exist, and the false result tells the caller that there is nothing to
    // show.
    EXPECT_FALSE(form.Init_ByID(rkSalesStockOut, 999));
    // Show and PrintReturn don't return until the window closes, so a handler is set before each
    // of them that checks the title and closes it.
    WhenShown<TJxcFormOrderFrx>([](TJxcFormOrderFrx* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("打印退货单"));
        f->btnClose->click();
    });
    EXPECT_TRUE(TJxcOrderPrint::Show(nullptr, rkReturn, 77));
    // The quotation and return screens print through the same form.
    ASSERT_TRUE(bool(JxcQuotationReturnHooks().PrintReturn));
    WhenShown<TJxcFormOrderFrx>([](TJxcFormOrderFrx* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("打印退货单"));
        f->btnClose->click();
    });
    JxcQuotationReturnHooks().PrintReturn(nullptr, 77);
    EXPECT_TRUE(bool(JxcQuotationReturnHooks().PrintQuotation));
    EXPECT_TRUE(bool(JxcPurchaseGridHooks().PrintOrder));
    JxcPurchaseGridHooks().PrintOrder = nullptr;
    // The registration reached several hook sets. Those of purchase, quotation and return are
    // emptied and the sales ones get their copy back, so later tests don't find the form
    // installed.
    JxcQuotationReturnHooks() = {};
    JxcSalesGridHooks() = saved;
    // Without an opener, Show has to return false and tell the user instead of opening anything.
    TJxcOrderPrint::SetOpener(nullptr);
    EXPECT_FALSE(TJxcOrderPrint::Show(nullptr, rkReturn, 77));
    EXPECT_EQ(ui.LastMessage(), QStringLiteral("本功能尚未安装。"));
}

// The form's settings against a database that refuses one write, then one
// commit, at a time: each refusal is told and the form shows the settings
// stored, not the refused ones; saved again they are stored once. The
// company's heading and logo go into the database with the form's settings
// or not at all.
TEST_F(PrintFormDb, ASettingTheDatabaseRefusesIsToldAndTheStoredOneShown)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    // Two different pictures, red and blue, one for each round of saving. Round r uses the entry r
    // - 1, so the second round has a new logo to store.
    QStringList logos;
    for (const QColor& c : {QColor(Qt::red), QColor(Qt::blue)}) {
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(c);
        logos << dir.filePath(QStringLiteral("logo%1.png").arg(logos.size() + 1));
        ASSERT_TRUE(img.save(logos.last(), "PNG"));
    }
    // Searches the tree anew at each call, because the item's text carries the size and changes
    // with it. The opening bracket in the search text picks the item that shows a size.
    const auto custom = [&form] {
        for (QTreeWidgetItemIterator it(form.tvMenu); *it; ++it)
            if ((*it)->text(0).startsWith(QStringLiteral("自定义(")))
                return *it;
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    // Each entry has a name, a function that makes the window for round r and a query in which %1
    // stands for that round. Round 1 types the width 201, and its query looks for
    // PaperCustomWidth=201.
    const failingsave::TSave saves[] = {
        {"自定义纸张",
            [&](int r) {
                return failingsave::TWindow {
                    nullptr, [&form, &custom, r] {
                        WhenShown<TDlgFrxPaperCustomSize>([r](TDlgFrxPaperCustomSize* d) {
                            typedkeys::Retype(d->edtWidth, QString::number(200 + r));
                            typedkeys::Retype(d->edtHeight, QStringLiteral("150"));
                            QTest::mouseClick(d->btnOK, Qt::LeftButton);
                        });
                        form.RunNode(custom());
                    }};
            },
            "select count(*) from t_Sys where ID=1 and FrxConfig containing 'PaperCustomWidth=20%1'"},
        // The dialog stays open after a refusal; the user then cancels it.
        {"公司信息",
            [&](int r) {
                // The flag is shared by the two functions of the window, and both are still used
                // after this function has returned. A local variable would be gone by then.
                auto leftOpen = std::make_shared<bool>(false);
                return failingsave::TWindow {leftOpen,
                    [this, &form, &logos, r, leftOpen] {
                        WhenShown<TDlgFrxCompany>([this, &logos, r, leftOpen](TDlgFrxCompany* d) {
                            // Name and logo both depend on the round, so a value left from the
                            // earlier round cannot pass for the new one.
                            typedkeys::Retype(
                                d->frames[0]->edtCompanyName, QStringLiteral("张三商行%1").arg(r));
                            ui.PathAnswers.enqueue(logos[r - 1]);
                            for (QPushButton* b : d->frames[0]->findChildren<QPushButton*>())
                                if (b->text() == QStringLiteral("选择图片"))
                                    QTest::mouseClick(b, Qt::LeftButton);
                            QTest::mouseClick(d->btnOK, Qt::LeftButton);
                            *leftOpen = d->isVisible();
                            if (*leftOpen)
                                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
                        });
                        form.RunNode(form.FindNode(QStringLiteral("公司信息及条款")));
                    },
                    [leftOpen] { return *leftOpen; }};
            },
            "select count(*) from t_Sys where ID=1 and CompanyName='张三商行%1' and "
            "FrxConfig containing '张三商行%1' and octet_length(FrxLogo)>0"},
    };
    // The company's query counts the row only if its name column, its settings and its logo are
    // all there, so a save that stored just some of them counts as none.
    for (const failingsave::TSave& save : saves)
        failingsave::Drive(save, {tempDb.path(), ui, connection});

    // Refused once more: the tree names the stored size, the program the
    // stored company.
    fb::FaultSwitch::FailWrite(1);
    WhenShown<TDlgFrxPaperCustomSize>([](TDlgFrxPaperCustomSize* d) {
        typedkeys::Retype(d->edtWidth, QStringLiteral("333"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    form.RunNode(custom());
    // Proves that the fault was really met. Without it the checks would also pass if the dialog
    // had written nothing.
    ASSERT_TRUE(fb::FaultSwitch::Fired());
    // The item is looked up again after the refusal. It must show the stored 202, not the 333
    // typed into the dialog.
    ASSERT_NE(custom(), nullptr);
    EXPECT_EQ(custom()->text(0), QStringLiteral("自定义(202*150)"));
    fb::FaultSwitch::FailWrite(1);
    bool leftOpen = false;
    WhenShown<TDlgFrxCompany>([&leftOpen](TDlgFrxCompany* d) {
        typedkeys::Retype(d->frames[0]->edtCompanyName, QStringLiteral("李四商行"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        // Staying open is not enough: the typed name must still be in its field, so that the user
        // can try again without typing it a second time.
        leftOpen = d->isVisible() && d->frames[0]->edtCompanyName->text() == QStringLiteral("李四商行");
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    form.RunNode(form.FindNode(QStringLiteral("公司信息及条款")));
    ASSERT_TRUE(fb::FaultSwitch::Fired());
    EXPECT_TRUE(leftOpen) << "the dialog closed and lost what was typed";
    ASSERT_NE(Sys(), nullptr);
    // The program's own copy of the company must not run ahead of the database after the refused
    // write.
    EXPECT_EQ(Sys()->CompanyName, QStringLiteral("张三商行2"));
    // Opened again, the dialog shows the stored heading.
    QString shown;
    WhenShown<TDlgFrxCompany>([&shown](TDlgFrxCompany* d) {
        shown = d->frames[0]->edtCompanyName->text();
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    form.RunNode(form.FindNode(QStringLiteral("公司信息及条款")));
    EXPECT_EQ(shown, QStringLiteral("张三商行2"));
}

// 公司信息及条款 on the sales and the quotation form: a heading typed key by
// key as long as t_Sys keeps it (名称 50, 地址 100, 电话 50) is stored whole,
// in the heading's columns and the form's settings; a key past a field's
// limit changes nothing there.
TEST_F(PrintFormDb, TheLongestCompanyHeadingIsTypedAndStoredWholeOnEveryForm)
{
    // The quotation form needs a document to open, so one is added for the fixture's customer 3
    // and committed.
    ASSERT_TRUE(Exec(QStringLiteral(
        "insert into t_Jxc_Quotation (QuotationID, FriendID, FriendName, GoodsMoney, CreationDateTime) "
        "values (7, 3, '张三商行', 0, '2026-12-01 10:00:00')")));
    db.CommitTrans();
    const struct {
        TJxcReportOrderKind Kind;
        int ID;
        const char16_t* Mark;
    } forms[] = {{rkSales, 5, u"销"}, {rkQuotation, 7, u"报"}};
    for (const auto& f : forms) {
        // The mark differs between the two forms, so the texts expected from the quotation form
        // cannot be those the sales form stored just before.
        const QString mark = QString::fromUtf16(f.Mark);
        SCOPED_TRACE(mark.toStdString());
        // The three texts are made exactly as long as the record's own limits, so the test follows
        // these constants if they change.
        const QString name = longestshop::Text(mark + u"名"_qs, TFrxCompanyRecord::NameLength);
        const QString addr = longestshop::Text(mark + u"址"_qs, TFrxCompanyRecord::AddrLength);
        const QString tel = longestshop::Text(mark + u"电"_qs, TFrxCompanyRecord::TelLength);
        TJxcFormOrderFrx form;
        ASSERT_TRUE(form.Init_ByID(f.Kind, f.ID));
        QStringList shown;
        bool closed = false;
        WhenShown<TDlgFrxCompany>([&](TDlgFrxCompany* d) {
            // Uses the page the dialog opened on, since the form decides which company's tab is in
            // front.
            TFrameFrxCompany* c = d->frames[d->tabs->currentIndex()];
            // One character more than each column keeps.
            longestshop::TypeOver(c->edtCompanyName, name + u"多"_qs);
            longestshop::TypeOver(c->edtCompanyAddr, addr + u"多"_qs);
            longestshop::TypeOver(c->edtCompanyTel, tel + u"多"_qs);
            // Read before OK is pressed. The fields must already have stopped the one extra
            // character, so a text that was cut only while saving would fail here.
            shown = QStringList {
                c->edtCompanyName->text(), c->edtCompanyAddr->text(), c->edtCompanyTel->text()};
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            closed = !d->isVisible();
            if (!closed)
                QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        form.RunNode(form.FindNode(QStringLiteral("公司信息及条款")));
        EXPECT_EQ(shown.join(u'|').toStdString(), QStringList({name, addr, tel}).join(u'|').toStdString());
        EXPECT_TRUE(closed) << ui.LastMessage().toStdString();
        EXPECT_TRUE(ui.Messages.isEmpty()) << ui.LastMessage().toStdString();
        ui.Messages.clear();
        // The columns are read from the database one by one and compared whole, so a text cut by
        // the column would be seen.
        EXPECT_EQ(Text(QStringLiteral("select CompanyName from t_Sys where ID=1")).toStdString(),
            name.toStdString());
        EXPECT_EQ(Text(QStringLiteral("select CompanyAddr from t_Sys where ID=1")).toStdString(),
            addr.toStdString());
        EXPECT_EQ(
            Text(QStringLiteral("select CompanyTel from t_Sys where ID=1")).toStdString(), tel.toStdString());
        const QString config = StoredConfig();
        // The heading is kept in a second place, the form's settings, and all three parts must be
        // whole there as well.
        for (const QString& v : {name, addr, tel})
            EXPECT_TRUE(config.contains(v)) << v.toStdString();
    }
}

// 底部备注条款 opens the company dialog with the caret in the first footer
// clause: "2" and Enter there make that clause, never the shop's name.
TEST_F(PrintFormDb, TheFooterItemPutsTheCaretInTheFirstClause)
{
    TJxcFormOrderFrx form;
    ASSERT_TRUE(form.Init_ByID(rkSales, 5));
    form.show();
    // Kept as a copy before the dialog opens, because the checks below compare the name after it
    // with this one.
    const QString name = form.frmReport->GetActiveTemplateConfig()->ActiveCompanyRecord().CompanyName;
    WhenShown<TDlgFrxCompany>([](TDlgFrxCompany* d) {
        d->activateWindow();
        // Goes to whatever field has the caret, which is the point of the test: no field is named
        // here. The "\r" is the Enter key.
        typedkeys::AtCaret(QStringLiteral("2\r"));
        // Enter may already have closed the dialog. It is cancelled only if it is still open, so
        // that RunNode can return.
        if (d->isVisible())
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    form.RunNode(form.FindNode(QStringLiteral("底部备注条款")));
    const TFrxCompanyRecord& r = form.frmReport->GetActiveTemplateConfig()->ActiveCompanyRecord();
    EXPECT_EQ(r.FooterRemark1, QStringLiteral("2"));
    EXPECT_EQ(r.CompanyName, name);
    db.ClearSqlTextAndParams();
    // The name is compared in the database too, as a wrong caret would have put the "2" there.
    EXPECT_EQ(db.DoSelect_ScalarStr(QStringLiteral("select CompanyName from t_Sys where ID=1")), name);
}

// A margin item opens the margins dialog with the caret in that margin: what
// is typed at once (the text selected) replaces it and no other.
TEST_F(PrintFormDb, AMarginItemPutsTheCaretInItsOwnMargin)
{
    // Each margin gets a form of its own, so a dialog opened for one item cannot influence where
    // the caret stands for the next.
    for (const char* item : {"上：", "下：", "左：", "右："}) {
        SCOPED_TRACE(item);
        TJxcFormOrderFrx form;
        ASSERT_TRUE(form.Init_ByID(rkSales, 5));
        form.show();
        TFrxConfig_Template* t = form.frmReport->GetActiveTemplateConfig();
        ASSERT_NE(t, nullptr);
        // The typed 7 is none of these values, so the margin that received it can be told from the
        // three that kept theirs.
        t->ReportMargin_TopMM = 10;
        t->ReportMargin_BottomMM = 0;
        t->ReportMargin_LeftMM = 30;
        t->ReportMargin_RightMM = 30;
        // The old text is selected when the dialog opens, so 7 replaces it; otherwise the 30 would
        // become something like 307. Enter then confirms the dialog.
        WhenShown<TDlgFrxPageMargins>([](TDlgFrxPageMargins*) { typedkeys::AtCaret(QStringLiteral("7\r")); });
        QTreeWidgetItem* node = nullptr;
        for (QTreeWidgetItem* i :
            form.tvMenu->findItems(QString::fromUtf8(item), Qt::MatchStartsWith | Qt::MatchRecursive))
            node = i;
        ASSERT_NE(node, nullptr);
        form.RunNode(node);
        t = form.frmReport->GetActiveTemplateConfig();
        const QString margin = QString::fromUtf8(item);
        // For "下：" the bottom changes from 0 to 7 while top, left and right stay at 10, 30 and 30.
        // All four are checked each time, so a value that lands in the wrong field is found.
        EXPECT_EQ(t->ReportMargin_TopMM, margin == u"上：" ? 7 : 10);
        EXPECT_EQ(t->ReportMargin_BottomMM, margin == u"下：" ? 7 : 0);
        EXPECT_EQ(t->ReportMargin_LeftMM, margin == u"左：" ? 7 : 30);
        EXPECT_EQ(t->ReportMargin_RightMM, margin == u"右：" ? 7 : 30);
    }
}
