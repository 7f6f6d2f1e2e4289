#pragma once
// The printer that bills print on: one printer object for the program (its
// page set-up is prepared before every print) and the place its jobs go.
// The printer is chosen by name among the printers TxPrinter lists; a job
// goes to the platform's print system, on the PDF printer to a new PDF file
// in the chosen folder, or, when a test installs a target, wherever that
// target sends it.

#include <QString>

class QPrinter;
class TBillSheet;
struct TBillPageSetup;

class IBillPrintTarget {
public:
    virtual ~IBillPrintTarget() = default;
    // Makes the printer ready for one job on the printer of that name ("" the
    // default one); the page set-up is already on it. False refuses the job.
    virtual bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString& AJobName) = 0;
    virtual void EndJob(QPrinter& APrinter, bool AOk) { }
};

class TBillPrinter {
public:
    TBillPrinter() = delete;
    // The printer object with the page set-up of the next job.
    static QPrinter& Printer();
    // The name of the chosen printer ("" for the system's default).
    static QString PrinterName();
    // An installed name (ignoring case) chooses that printer; an empty or
    // unknown one the system's default printer.
    static void SetPrinterName(const QString& AName);
    // Installs a target (not owned); null returns to the platform's. Gives the previous.
    static IBillPrintTarget* SetPrintTarget(IBillPrintTarget* ATarget);
    // The current printer writes PDF files (TxPrinter::IsCurrentPdfPrinter).
    static bool IsPdfPrinter();
    // One job of one page: the sheet's blocks on the printer as set up. On
    // the PDF printer the file is named by AFileTitle ("" the job name) and
    // the time.
    static bool PrintSheet(
        TBillSheet& ASheet, const QString& AJobName, const QString& AFileTitle = QString());
    // Why the last job failed ("" when it did not say).
    static QString LastError();
    // One copy of a print job (TBillPrintJob::PrintCopy): the page set-up on
    // the printer, then PrintSheet; false with the reason.
    static bool PrintJobCopy(TBillSheet& ASheet, const TBillPageSetup& APage, const QString& AJobName,
        const QString& AFileTitle, QString& AError);
};
