/*
 * Shows a prepared order report as a column of pages and prints it, saves it as a JPG or copies it
 * to the clipboard. TfrxPreview keeps its own prepared report and draws it at the current zoom
 * inside a scroll area. Sub_ShowReport builds the report and hands it to the preview; the output
 * methods then take their pages from the preview, not from a new build. A changed template
 * therefore has to go through Sub_ShowReport before it is printed or saved.
 */
#include "inventory/stock_reports/screens/FrameOrderReport.h"

#include "app/Options.h"
#include "app/Procedure.h"
#include "bill/model/PdfPrinterOutput.h"
#include "inventory/stock_reports/screens/DlgFrx.h"
#include "inventory/stock_reports/screens/OrderReportPrinter.h"
#include "utils/system/UiServices.h"
#include "utils/text/AtomicFile.h"
#include "utils/widgets/xPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace frameorderreport {
constexpr double ScreenDpi = 96;
constexpr int PageGap = 12;
} // namespace frameorderreport

namespace fof = frameorderreport;

TfrxPreview::TfrxPreview(QWidget* AParent)
    : QWidget(AParent)
{
    // paintEvent draws just the pages; the grey around them comes from this automatic fill with
    // the Window colour.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    setPalette(pal);
}

void TfrxPreview::SetReport(const TfrxPreparedReport& AReport)
{
    m_report = AReport;
    Resize();
    // Pages of the same size leave the geometry as it was, so the repaint is asked for explicitly.
    update();
}

void TfrxPreview::SetZoom(double AZoomPercent)
{
    // The zoom steps pass through here too, so m_zoom stays within 10 to 400 percent.
    m_zoom = std::clamp(AZoomPercent, 10.0, 400.0);
    Resize();
    update();
}

void TfrxPreview::ZoomIn()
{
    SetZoom(TfrxPreviewHelper::ZoomIn(m_zoom));
}

void TfrxPreview::ZoomOut()
{
    SetZoom(TfrxPreviewHelper::ZoomOut(m_zoom));
}

// Sets the minimum size, below which the scroll area shows bars instead of shrinking the widget.
// At 100 percent a 210 x 297 mm page takes 794 x 1123 pixels, so one page needs 818 x 1147 with
// its gaps. paintEvent must round and space pages the same way, or the last page would not fit.
void TfrxPreview::Resize()
{
    const double dpcm = fof::ScreenDpi / 2.54 * m_zoom / 100;
    int w = 0;
    int h = fof::PageGap;
    for (const TfrxPreparedPage& p : m_report.Pages) {
        w = std::max(w, int(std::lround(p.WidthMM / 10 * dpcm)));
        h += int(std::lround(p.HeightMM / 10 * dpcm)) + fof::PageGap;
    }
    setMinimumSize(w + 2 * fof::PageGap, h);
}

void TfrxPreview::paintEvent(QPaintEvent* AEvent)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double dpcm = fof::ScreenDpi / 2.54 * m_zoom / 100;
    // A scroll step exposes a strip: only the pages it touches are drawn,
    // not all pages of a long order.
    const QRect exposed = AEvent->rect();
    int top = fof::PageGap;
    for (int i = 0; i < m_report.PageCount() && top <= exposed.bottom(); ++i) {
        const TfrxPreparedPage& pg = m_report.Pages[i];
        const int w = int(std::lround(pg.WidthMM / 10 * dpcm));
        const int h = int(std::lround(pg.HeightMM / 10 * dpcm));
        // Centres the page but keeps the gap at the left: a 794 pixel page in a 1000 pixel widget
        // starts at 103.
        const int left = std::max(fof::PageGap, (width() - w) / 2);
        if (!exposed.intersects(QRect(left, top, w, h))) {
            // A skipped page still moves top on, or the pages after it would be drawn too high.
            top += h + fof::PageGap;
            continue;
        }
        p.fillRect(left, top, w, h, Qt::white);
        p.save();
        // DrawPage works from the page's own corner; restore takes the shift back before the next
        // page.
        p.translate(left, top);
        m_report.DrawPage(p, i, dpcm);
        p.restore();
        top += h + fof::PageGap;
    }
}

TFrameOrderReport::TFrameOrderReport(QWidget* AParent)
    : QWidget(AParent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    scroll = new QScrollArea(this);
    Preview1 = new TfrxPreview(scroll);
    scroll->setWidget(Preview1);
    scroll->setWidgetResizable(true);
    v->addWidget(scroll);
}

TFrameOrderReport::~TFrameOrderReport() = default;

void TFrameOrderReport::Sub_ShowReport()
{
    // Without an active report the preview keeps the pages it had.
    if (!GetActiveReport())
        return;
    Preview1->SetReport(Report.BuildReport());
}

bool TFrameOrderReport::Sub_SelectPrinterAndPrint()
{
    TFrxConfig_Template* t = GetActiveTemplateConfig();
    if (!t || !t->FReport)
        return false;
    // Empty parts are skipped so that an empty text gives an empty list, not one nameless printer.
    QStringList printers = TxPrinter::GetPrinterNamesText().split('\n', Qt::SkipEmptyParts);
    if (printers.isEmpty()) {
        Ui().MessageBoxFor(this, QStringLiteral("没有找到打印机，请先安装打印机！"), QStringLiteral("提示"),
            MsgFlags::IconStop);
        return false;
    }
    QString name = Options() ? Options()->JxcGeneral.Get_LastFrxPrinterNames(t->TemplateID) : QString();
    if (!TKestDlgSelectPrinter_UI::Show(this, name))
        return false;
    // The choice is stored per template before printing, so it is remembered even if the folder is
    // refused or the print fails. Without Options the dialog starts with no name and nothing is
    // kept.
    if (Options()) {
        Options()->JxcGeneral.Set_LastFrxPrinterNames(t->TemplateID, name);
        Options()->SaveToIniOrReport();
    }
    // No printer: the PDF printer's folder is asked for once and kept.
    if (TxPrinter::IsPdfPrinter(name) && !TPdfPrinterOutput::EnsureFolder(window()))
        return false;
    QString error;
    if (!TOrderReportPrinter::Print(
            Preview1->Report(), name, t->TemplateName, error, Report.DocumentNoText())) {
        Ui().MessageBoxFor(this, error, QStringLiteral("打印失败"), MsgFlags::IconStop);
        return false;
    }
    return true;
}

bool TFrameOrderReport::Sub_SaveJpgToFile()
{
    if (!GetActiveReport())
        return false;
    const QString f
        = Ui().SaveFileDialog(QStringLiteral("保存图片"), QStringLiteral("JPEG Image File (*.jpg)|*.jpg"),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), Report.MakeJpgFileName());
    // A cancelled dialog returns false without a message.
    if (f.isEmpty())
        return false;
    if (QString reason; !Preview1->Report().SaveAsJpg(f, &reason)) {
        Ui().MessageBoxFor(this, TAtomicFile::NotSavedText(QStringLiteral("图片"), f, reason),
            QStringLiteral("提示"), MsgFlags::IconStop);
        return false;
    }
    TProcedure::ShowHintText(Preview1, QStringLiteral("图片保存成功。"), MsgFlags::IconInformation, 1500);
    return true;
}

bool TFrameOrderReport::Sub_CopyJpgToClipboard()
{
    if (!GetActiveReport())
        return false;
    // Encodes the pages as for a JPG and decodes them again, since the clipboard takes an image,
    // not file bytes.
    QApplication::clipboard()->setImage(QImage::fromData(Preview1->Report().ToJpg(), "JPG"));
    TProcedure::ShowHintText(Preview1, QStringLiteral("图片复制成功，右击QQ、微信，即可粘贴发送。"),
        MsgFlags::IconInformation, 1500);
    return true;
}
