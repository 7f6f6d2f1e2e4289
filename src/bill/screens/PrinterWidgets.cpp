// The members of model classes that take the printer object itself: they
// need the print system, which the model does not link.
#include "bill/model/BillPageSetup.h"
#include "bill/model/DrawParams.h"
#include "utils/text/StringList.h"
#include "utils/widgets/xPrinter.h"

#include <QPrinter>

// The printer list is the platform layer's (TxPrinter), so a test's
// printer provider decides which names exist.
QString TPrinterHelper::GetPrinterName(const QPrinter& APrinter)
{
    if (APrinter.outputFormat() != QPrinter::NativeFormat)
        return QString();
    TStringList names;
    TxPrinter::GetPrinterNames(names);
    const QString name = APrinter.printerName();
    return names.ToStringList().contains(name) ? name : QString();
}

QString TPrinterHelper::ListedPrinterName(const QString& AName)
{
    return TxPrinter::ListedPrinterName(AName);
}

void TPrinterHelper::SetPrinterName(QPrinter& APrinter, const QString& AName)
{
    TxPrinter::SetPrinterName(APrinter, AName);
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
