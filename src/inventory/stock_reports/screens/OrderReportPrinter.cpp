#include "inventory/stock_reports/screens/OrderReportPrinter.h"

#include "inventory/stock_reports/model/FrxReport.h"
#include "utils/widgets/xPrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace orderreportprinter {

class PlatformTarget final : public IOrderReportPrintTarget {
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

IOrderReportPrintTarget*& Target()
{
    static IOrderReportPrintTarget* target = nullptr;
    return target;
}

QPageSize SizeOf(const TfrxPreparedPage& APage)
{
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

bool TOrderReportPrinter::Print(
    const TfrxPreparedReport& AReport, const QString& APrinterName, const QString& AJobName, QString& AError)
{
    AError.clear();
    if (AReport.PageCount() == 0) {
        AError = QStringLiteral("没有可打印的内容。");
        return false;
    }
    orp2::PlatformTarget platform;
    IOrderReportPrintTarget* target = orp2::Target() ? orp2::Target() : &platform;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(orp2::SizeOf(AReport.Pages[0]), QPageLayout::Portrait, QMarginsF()));
    if (!target->BeginJob(printer, APrinterName, AJobName)) {
        AError = QStringLiteral("打印机“%1”无法打印。").arg(APrinterName);
        return false;
    }
    QPainter p;
    if (!p.begin(&printer)) {
        AError = QStringLiteral("打印机“%1”无法开始打印。").arg(APrinterName);
        return false;
    }
    for (int i = 0; i < AReport.PageCount(); ++i) {
        if (i > 0) {
            printer.setPageSize(orp2::SizeOf(AReport.Pages[i]));
            printer.newPage();
        }
        AReport.DrawPage(p, i, printer.resolution() / 2.54);
    }
    if (!p.end()) {
        AError = QStringLiteral("打印未完成。");
        return false;
    }
    return true;
}
