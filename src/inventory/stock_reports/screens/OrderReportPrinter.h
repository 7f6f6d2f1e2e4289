#pragma once
// Where printed order reports go: the platform's printer of the chosen
// name, or, when a test installs a target, wherever that target sends the
// job (as the waybill printer's targets do).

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
    // Every page on its own paper size; false with the reason.
    static bool Print(const TfrxPreparedReport& AReport, const QString& APrinterName, const QString& AJobName,
        QString& AError);
};
