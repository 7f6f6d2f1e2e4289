/*
 * Opens a printer's settings through one replaceable runner, falling back to Qt's print dialog
 * when none is installed. Both entry points, by printer object and by name, end in Run, so an
 * installed runner covers them alike.
 */
#include "utils/widgets/PrinterPropertyDialog.h"

#include "utils/widgets/xPrinter.h"

#include <QPrintDialog>
#include <QPrinter>

#include <utility>

namespace printerpropertydialog_detail {

TPrinterPropertyDialogMan::TRunner& Runner()
{
    static TPrinterPropertyDialogMan::TRunner runner;
    return runner;
}

} // namespace printerpropertydialog_detail

TPrinterPropertyDialogMan::TRunner TPrinterPropertyDialogMan::SetRunner(TRunner ARunner)
{
    // The previous runner is handed back, so a caller can restore it afterwards; an empty one
    // makes Run use the dialog again.
    return std::exchange(printerpropertydialog_detail::Runner(), std::move(ARunner));
}

void TPrinterPropertyDialogMan::Run(QPrinter& APrinter, QWidget* AOwner)
{
    if (const TRunner& runner = printerpropertydialog_detail::Runner()) {
        runner(APrinter, AOwner);
        return;
    }
    // The print dialog's own "属性" leads to the driver's options; what the
    // user sets there stays in the printer, as with the system's sheet.
    QPrintDialog dlg(&APrinter, AOwner);
    dlg.setWindowTitle(QStringLiteral("打印机属性"));
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dlg.exec();
}

void TPrinterPropertyDialogMan::ShowFor(const QString& APrinterName, QWidget* AOwner)
{
    TxPrinter::SetCurrentPrint(APrinterName);
    QPrinter printer;
    TxPrinter::SetPrinterName(printer, APrinterName);
    Run(printer, AOwner);
}

bool ShowPrinterPropertyDialog(QPrinter& APrinter, QWidget* AOwner)
{
    TPrinterPropertyDialogMan::Run(APrinter, AOwner);
    // Run reports no outcome, so true does not tell an accepted dialog from a cancelled one.
    return true;
}
