#pragma once
// Where printed order reports go: the platform's printer of the chosen
// name, the PDF printer's folder (one file per job, named by the document
// number, as the waybill side's PDF printer does), or, when a test installs
// a target, wherever that target sends the job.

#include <QString>

class QPrinter;
class TfrxPreparedReport;

class IOrderReportPrintTarget {
public:
    virtual ~IOrderReportPrintTarget() = default;
    // Makes the printer ready for one job; the page size is on it. False refuses.
    virtual bool BeginJob(QPrinter& APrinter, const QString& APrinterName, const QString& AJobName) = 0;
};

class TOrderReportPrinter {
public:
    TOrderReportPrinter() = delete;
    // Installs a target (not owned); null returns to the platform's. Gives the previous.
    static IOrderReportPrintTarget* SetPrintTarget(IOrderReportPrintTarget* ATarget);
    // Every page on its own paper size; false with the reason. The PDF
    // printer's file is named by AFileTitle (the job name when empty); its
    // folder must have been chosen (TPdfPrinterOutput::EnsureFolder).
    static bool Print(const TfrxPreparedReport& AReport, const QString& APrinterName, const QString& AJobName,
        QString& AError, const QString& AFileTitle = QString());
    // The file of the last job that went to a PDF file ("" otherwise).
    static QString LastPdfFilePath();
};
