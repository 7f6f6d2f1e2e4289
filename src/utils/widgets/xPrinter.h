#pragma once
// TxPrinter: the installed printers and the program's current printer, for
// printer choice lists, selecting a printer by name and plain-text jobs.
//
// The printers come from a provider: the platform's print system, or what a
// test installs. The list is read on first use and again by the operations
// that say they refresh it. The current printer is an index into that list;
// -1 is the system's default printer, which choice lists and settings show
// as the pseudo-entry "默认打印机". Nothing here throws or shows a message.
//
// Every list ends with the PDF printer, after the installed printers, so
// that a computer without a printer can still print: its jobs become PDF
// files (the bill printer writes them). When nothing is installed the
// default printer is the PDF printer. It takes no plain-text jobs.

#include <QFont>
#include <QString>
#include <QStringList>

class QComboBox;
class QPrinter;
class TStrings;

class IPrinterProvider {
public:
    virtual ~IPrinterProvider() = default;
    // The installed printers in the platform's order.
    virtual QStringList PrinterNames() = 0;
    // Whether the printer ("" for the default one) prints portrait by default.
    virtual bool IsPortrait(const QString& APrinterName) = 0;
    // One plain-text job on the printer ("" for the default one): the lines
    // one below the other in AFont, a new page when one is full. False when
    // the job could not be started or was cut short.
    virtual bool PrintLines(
        const QString& APrinterName, const QStringList& ALines, const QFont& AFont, const QString& AJobName)
        = 0;
    // Dots per inch of the printer's high-resolution jobs.
    virtual int Resolution(const QString& APrinterName)
    {
        (void)APrinterName;
        return 600;
    }
};

class TxPrinter {
public:
    TxPrinter() = delete;

    // The pseudo-entry for the system's default printer.
    static QString DefaultPrinterText() { return QStringLiteral("默认打印机"); }

    // The PDF printer's name, the last entry of every list.
    static QString PdfPrinterName() { return QStringLiteral("PDF 文件（虚拟打印机）"); }
    // The trimmed name is the PDF printer's (ignoring case).
    static bool IsPdfPrinter(const QString& APrinterName);
    // Jobs on the current printer become PDF files: the PDF printer is chosen,
    // or the default one while no printer is installed.
    static bool IsCurrentPdfPrinter();
    // Dots per inch of a printer's high-resolution jobs ("" the default one).
    static int Resolution(const QString& APrinterName);

    // Refreshes the list; ASS gets the installed names sorted ignoring case
    // (its lines replaced), then the PDF printer; "默认打印机" first when
    // AddDefaultPrinter.
    static void GetSortedPrinterList(TStrings& ASS, bool AddDefaultPrinter);
    // The sorted names as the combo box's items, without the pseudo-entry.
    static void FillCbo(QComboBox* cbo);
    static bool GetSortedPrinterNames(TStrings& AStrings);
    // The names in the platform's order, then the PDF printer, without
    // refreshing; true.
    static bool GetPrinterNames(TStrings& AStrings);
    // The same as one text, every name followed by a line break.
    static QString GetPrinterNamesText();
    // "" for the default printer.
    static QString GetCurrentPrintName();
    // Refreshes the list; "默认打印机" and names not installed select the
    // default printer; other names are found ignoring case.
    static void SetCurrentPrint(const QString& APrintName);
    // The trimmed name is installed (ignoring case).
    static bool IsExistsPrinter(const QString& APrinterName);
    // The name as the printer list spells it (found ignoring case), without
    // refreshing; empty for a name not in the list.
    static QString ListedPrinterName(const QString& AName);
    // Points a printer object at the listed printer of that name, or at the
    // system's default printer for a name not in the list.
    static void SetPrinterName(QPrinter& APrinter, const QString& AName);
    // The current printer prints portrait.
    static bool PaperEnterIsIsHorizontal();

    // Plain-text jobs on the current printer, in the printer font (set by the
    // last job given a font). Failures end the job silently.
    static void PrintStrings(const TStrings& AStrings);
    // With a font the printer font becomes a copy of it; the job is named
    // APrintJobName.
    static void PrintStrings_WithFont(
        const TStrings& AStrings, const QFont* AFont, const QString& APrintJobName);
    // The text's lines as an unnamed job; an empty text is an empty job.
    static void PrintText(const QString& AText, const QFont* AFont);

    // Installs a provider (not owned) and starts afresh: list read again,
    // default printer, default printer font. Null returns to the platform's.
    // Returns the previous one (null for the platform's).
    static IPrinterProvider* SetPrinterProvider(IPrinterProvider* AProvider);
};
