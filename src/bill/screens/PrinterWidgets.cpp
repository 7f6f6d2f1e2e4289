// The members of model classes that take the printer object itself: they
// need the print system, which the model does not link.
#include "bill/model/BillPageSetup.h"
#include "bill/model/DrawParams.h"

#include <QPrinter>
#include <QPrinterInfo>

QString TPrinterHelper::GetPrinterName(const QPrinter& APrinter)
{
    if (APrinter.outputFormat() != QPrinter::NativeFormat)
        return QString();
    const QString name = APrinter.printerName();
    return QPrinterInfo::availablePrinterNames().contains(name) ? name : QString();
}

void TPrinterHelper::SetPrinterName(QPrinter& APrinter, const QString& AName)
{
    for (const QString& n : QPrinterInfo::availablePrinterNames())
        if (n.compare(AName, Qt::CaseInsensitive) == 0) {
            APrinter.setPrinterName(n);
            return;
        }
    APrinter.setPrinterName(QPrinterInfo::defaultPrinterName());
}

namespace printerwidgets_detail {
void SetPaperSide(QPrinter& APrinter, double AValue, bool AWidth)
{
    // The page size in portrait terms (width across the feed).
    const QSizeF cur = APrinter.pageLayout().pageSize().size(QPageSize::Millimeter);
    const double mm = TPrinterHelper::TenthsOfMM(AValue) / 10.0;
    const QSizeF size = AWidth ? QSizeF(mm, cur.height()) : QSizeF(cur.width(), mm);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    APrinter.setPageSize(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    APrinter.setPaperSource(QPrinter::Manual);
}
} // namespace printerwidgets_detail

void TPrinterHelper::SetPaperWidthMM(QPrinter& APrinter, double AValue)
{
    printerwidgets_detail::SetPaperSide(APrinter, AValue, true);
}

void TPrinterHelper::SetPaperHeightMM(QPrinter& APrinter, double AValue)
{
    printerwidgets_detail::SetPaperSide(APrinter, AValue, false);
}

void TBillPageSetup::ApplyToPrinter(QPrinter& APrinter) const
{
    TPrinterHelper::SetIsPortrait(APrinter, Portrait);
    APrinter.setCopyCount(1);
    if (TPrinterHelper::IsPortrait(APrinter)) {
        TPrinterHelper::SetPaperWidthMM(APrinter, PaperWidthMM);
        TPrinterHelper::SetPaperHeightMM(APrinter, PaperHeightMM);
    } else {
        TPrinterHelper::SetPaperWidthMM(APrinter, PaperHeightMM);
        TPrinterHelper::SetPaperHeightMM(APrinter, PaperWidthMM);
    }
}
