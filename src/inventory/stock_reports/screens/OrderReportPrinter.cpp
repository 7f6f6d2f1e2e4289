/*
 * Sends a prepared report to a printer or a PDF file, page by page. Print picks the target, the
 * installed one or else a PlatformTarget made for that call, and Run lets it set up a QPrinter,
 * paints the pages and closes the job. A target that writes a PDF leaves the final path in LastPdf
 * and gives the printer a part path made from it, which Run passes to FinishPart with the outcome.
 * LastPdf and the installed target are statics of the process, so they last from one call to the
 * next.
 */
#include "inventory/stock_reports/screens/OrderReportPrinter.h"

#include "bill/model/PdfPrinterOutput.h"
#include "inventory/stock_reports/model/FrxReport.h"
#include "utils/widgets/xPrinter.h"

#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace orderreportprinter {

QString& LastPdf()
{
    static QString path;
    return path;
}

// One PDF file at a path known beforehand.
class PdfFileTarget final : public IOrderReportPrintTarget {
public:
    explicit PdfFileTarget(const QString& APath)
        : FPath(APath)
    {
    }
    bool BeginJob(QPrinter& APrinter, const QString&, const QString& AJobName) override
    {
        // Run has already put the page size on the printer. Changing the output format or printer
        // can replace the layout, so it is saved first and set again afterwards.
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(TPdfPrinterOutput::PartPath(FPath));
        APrinter.setPageLayout(layout);
        APrinter.setDocName(AJobName);
        // The final path, not the part path the printer writes to: error messages and
        // LastPdfFilePath show this one.
        LastPdf() = FPath;
        return true;
    }

private:
    QString FPath;
};

class PlatformTarget final : public IOrderReportPrintTarget {
public:
    QString FileTitle;
    bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString& AJobName) override
    {
        if (TxPrinter::IsPdfPrinter(APrinterName)) {
            const QString folder = TPdfPrinterOutput::Folder();
            // A refusal here reaches the user as Run's message that no place for the PDF was
            // chosen.
            if (folder.isEmpty() || !QDir().mkpath(folder))
                return false;
            const QString title
                = TPdfPrinterOutput::SafeFileNamePart(FileTitle.isEmpty() ? AJobName : FileTitle);
            return PdfFileTarget(TPdfPrinterOutput::NewFilePath(folder, title, QDateTime::currentDateTime()))
                .BeginJob(APrinter, APrinterName, AJobName);
        }
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::NativeFormat);
        APrinter.setPrinterName(APrinterName.isEmpty() ? QPrinterInfo::defaultPrinterName() : APrinterName);
        APrinter.setPageLayout(layout);
        APrinter.setDocName(AJobName);
        // False for a printer name the system does not know, so Run stops before painting.
        return APrinter.isValid();
    }
};

IOrderReportPrintTarget*& Target()
{
    static IOrderReportPrintTarget* target = nullptr;
    return target;
}

QPageSize SizeOf(const TfrxPreparedPage& APage)
{
    // ExactMatch keeps an unusual size, say 241 by 140 mm, from being taken for a standard size
    // close to it.
    return QPageSize(
        QSizeF(APage.WidthMM, APage.HeightMM), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

} // namespace orderreportprinter

namespace orp2 = orderreportprinter;

IOrderReportPrintTarget* TOrderReportPrinter::SetPrintTarget(IOrderReportPrintTarget* ATarget)
{
    IOrderReportPrintTarget* previous = orp2::Target();
    orp2::Target() = ATarget;
    return previous;
}

namespace orderreportprinter {

bool Run(const TfrxPreparedReport& AReport, IOrderReportPrintTarget& ATarget, const QString& APrinterName,
    const QString& AJobName, QString& AError)
{
    AError.clear();
    // Cleared before anything can fail, so a refused or paper job does not leave the path of an
    // earlier PDF.
    LastPdf().clear();
    if (AReport.PageCount() == 0) {
        AError = QStringLiteral("没有可打印的内容。");
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    // BeginJob relies on this size being set. Portrait with zero margins takes width and height as
    // the page gives them.
    printer.setPageLayout(QPageLayout(SizeOf(AReport.Pages[0]), QPageLayout::Portrait, QMarginsF()));
    if (!ATarget.BeginJob(printer, APrinterName, AJobName)) {
        AError = TxPrinter::IsPdfPrinter(APrinterName)
            ? QStringLiteral("没有选择PDF文件的保存位置。")
            : QStringLiteral("打印机“%1”无法打印。").arg(APrinterName);
        return false;
    }
    // A PDF is written under a temporary name and renamed once complete.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    QPainter p;
    if (!p.begin(&printer)) {
        AError = toFile ? QStringLiteral("无法写入PDF文件：%1").arg(QDir::toNativeSeparators(LastPdf()))
                        : QStringLiteral("打印机“%1”无法开始打印。").arg(APrinterName);
        if (toFile)
            TPdfPrinterOutput::FinishPart(printer.outputFileName(), false);
        LastPdf().clear();
        return false;
    }
    for (int i = 0; i < AReport.PageCount(); ++i) {
        if (i > 0) {
            // The size must change before newPage, as it applies to the page started next; begin
            // has already opened the first one.
            printer.setPageSize(SizeOf(AReport.Pages[i]));
            printer.newPage();
        }
        // Dots per centimetre: at 1200 dpi this is 1200 / 2.54, about 472.4.
        AReport.DrawPage(p, i, printer.resolution() / 2.54);
    }
    // Ending the painter completes the output, so it has to come before FinishPart.
    const bool ended = p.end();
    if (toFile && TPdfPrinterOutput::FinishPart(printer.outputFileName(), ended).isEmpty()) {
        if (ended)
            AError = QStringLiteral("无法写入PDF文件：%1").arg(QDir::toNativeSeparators(LastPdf()));
        LastPdf().clear();
    }
    if (!ended) {
        AError = QStringLiteral("打印未完成。");
        return false;
    }
    // Painting can succeed and the file still fail to get its final name; AError is then set and
    // the result is false.
    return AError.isEmpty();
}

} // namespace orderreportprinter

bool TOrderReportPrinter::Print(const TfrxPreparedReport& AReport, const QString& APrinterName,
    const QString& AJobName, QString& AError, const QString& AFileTitle)
{
    orp2::PlatformTarget platform;
    platform.FileTitle = AFileTitle;
    IOrderReportPrintTarget* target = orp2::Target() ? orp2::Target() : &platform;
    return orp2::Run(AReport, *target, APrinterName, AJobName, AError);
}

QString TOrderReportPrinter::LastPdfFilePath()
{
    return orp2::LastPdf();
}
