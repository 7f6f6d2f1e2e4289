#pragma once
// The printer's own settings sheet, shared by every print dialog that offers
// "属性(&P)...": the bill printer dialogs, the electronic-waybill ones and the
// order reports' printer choice.

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Opens the printer's own settings for APrinter (its name, copies and
// orientation as set by the caller) and leaves what the user chose in it.
// Runs Qt's print dialog, whose printer page leads to the driver's options.
// Tests install another runner; null returns to the print dialog.
class TPrinterPropertyDialogMan {
public:
    TPrinterPropertyDialogMan() = delete;
    using TRunner = std::function<void(QPrinter&, QWidget*)>;
    static TRunner SetRunner(TRunner ARunner);
    static void Run(QPrinter& APrinter, QWidget* AOwner);
    // The named printer becomes the program's current printer and its
    // settings open (a name not installed: the default printer's).
    static void ShowFor(const QString& APrinterName, QWidget* AOwner);
};
bool ShowPrinterPropertyDialog(QPrinter& APrinter, QWidget* AOwner = nullptr);
