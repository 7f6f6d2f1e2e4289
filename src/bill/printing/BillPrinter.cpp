#include "bill/printing/BillPrinter.h"

#include "bill/engine/BillSheet.h"
#include "utils/widgets/xPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace billprinter_detail {

class PlatformTarget final : public IBillPrintTarget {
public:
    bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString& AJobName) override
    {
        const QPageLayout layout = APrinter.pageLayout();
        APrinter.setOutputFormat(QPrinter::NativeFormat);
        APrinter.setPrinterName(APrinterName.isEmpty() ? QPrinterInfo::defaultPrinterName() : APrinterName);
        APrinter.setPageLayout(layout);
        APrinter.setDocName(AJobName);
        return APrinter.isValid();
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

bool TBillPrinter::PrintSheet(TBillSheet& ASheet, const QString& AJobName)
{
    QPrinter& printer = Printer();
    IBillPrintTarget* target = bpd::S().target ? bpd::S().target : &bpd::S().platform;
    if (!target->BeginJob(printer, PrinterName(), AJobName))
        return false;
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        target->EndJob(printer, false);
        return false;
    }
    ASheet.DrawAllBlocksToPrinter(printer, painter);
    const bool ok = painter.end();
    target->EndJob(printer, ok);
    return ok;
}
