#include "bill/printing/BillPrinter.h"

#include "bill/model/BillPageSetup.h"
#include "bill/model/BillSheet.h"
#include "bill/model/PdfPrinterOutput.h"
#include "utils/widgets/xPrinter.h"

#include <QDateTime>
#include <QDir>

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace billprinter_detail {

struct JobState {
    QString fileTitle;
    QString error;
};

JobState& Job()
{
    static JobState job;
    return job;
}

class PlatformTarget final : public IBillPrintTarget {
public:
    bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString& AJobName) override
    {
        if (TxPrinter::IsCurrentPdfPrinter())
            return BeginPdfJob(APrinter, AJobName);
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::NativeFormat);
        APrinter.setPrinterName(APrinterName.isEmpty() ? QPrinterInfo::defaultPrinterName() : APrinterName);
        APrinter.setPageLayout(layout);
        APrinter.setDocName(AJobName);
        return APrinter.isValid();
    }

private:
    static bool BeginPdfJob(QPrinter& APrinter, const QString& AJobName)
    {
        const QString folder = TPdfPrinterOutput::Folder();
        if (folder.isEmpty() || !QDir().mkpath(folder)) {
            Job().error = QStringLiteral("没有选择PDF文件的保存位置。");
            return false;
        }
        const QString title = Job().fileTitle.isEmpty() ? AJobName : Job().fileTitle;
        const QString path = TPdfPrinterOutput::NewFilePath(folder, title, QDateTime::currentDateTime());
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::PdfFormat);
        APrinter.setOutputFileName(TPdfPrinterOutput::PartPath(path));
        APrinter.setPageLayout(layout);
        APrinter.setDocName(AJobName);
        // The file exists once the painter began; an unwritable one fails there.
        Job().error = QStringLiteral("无法写入PDF文件：%1").arg(QDir::toNativeSeparators(path));
        return true;
    }

public:
    bool EndPdfJob(QPrinter& APrinter, bool AOk)
    {
        if (APrinter.outputFormat() != QPrinter::PdfFormat || APrinter.outputFileName().isEmpty())
            return AOk;
        const bool done = !TPdfPrinterOutput::FinishPart(APrinter.outputFileName(), AOk).isEmpty();
        APrinter.setOutputFileName(QString());
        return done;
    }
};

struct State {
    QPrinter* printer = nullptr;
    IBillPrintTarget* target = nullptr;
    PlatformTarget platform;
};

State& S()
{
    static State s;
    return s;
}

} // namespace billprinter_detail

namespace bpd = billprinter_detail;

QPrinter& TBillPrinter::Printer()
{
    if (!bpd::S().printer) {
        bpd::S().printer = new QPrinter(QPrinter::HighResolution);
        bpd::S().printer->setFullPage(true);
    }
    return *bpd::S().printer;
}

QString TBillPrinter::PrinterName()
{
    return TxPrinter::GetCurrentPrintName();
}

void TBillPrinter::SetPrinterName(const QString& AName)
{
    TxPrinter::SetCurrentPrint(AName.trimmed());
}

IBillPrintTarget* TBillPrinter::SetPrintTarget(IBillPrintTarget* ATarget)
{
    IBillPrintTarget* previous = bpd::S().target;
    bpd::S().target = ATarget;
    return previous;
}

bool TBillPrinter::IsPdfPrinter()
{
    return TxPrinter::IsCurrentPdfPrinter();
}

QString TBillPrinter::LastError()
{
    return bpd::Job().error;
}

bool TBillPrinter::PrintSheet(TBillSheet& ASheet, const QString& AJobName, const QString& AFileTitle)
{
    bpd::Job().error.clear();
    bpd::Job().fileTitle = AFileTitle;
    QPrinter& printer = Printer();
    IBillPrintTarget* target = bpd::S().target ? bpd::S().target : &bpd::S().platform;
    if (!target->BeginJob(printer, PrinterName(), AJobName))
        return false;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (target == &bpd::S().platform)
            bpd::S().platform.EndPdfJob(printer, false);
        target->EndJob(printer, false);
        return false;
    }
    ASheet.DrawAllBlocksToPrinter(printer, painter);
    bool ok = painter.end();
    if (target == &bpd::S().platform)
        ok = bpd::S().platform.EndPdfJob(printer, ok);
    target->EndJob(printer, ok);
    if (ok)
        bpd::Job().error.clear();
    return ok;
}

bool TBillPrinter::PrintJobCopy(TBillSheet& ASheet, const TBillPageSetup& APage, const QString& AJobName,
    const QString& AFileTitle, QString& AError)
{
    APage.ApplyToPrinter(Printer());
    if (PrintSheet(ASheet, AJobName, AFileTitle))
        return true;
    AError = LastError();
    return false;
}
