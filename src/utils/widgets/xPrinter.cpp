/*
 * Keeps one program-wide printer state (cached names, current index, font, job name) and sends
 * questions and text jobs to the installed provider or, without one, to Qt's print system. Names
 * are read lazily and cached with the PDF entry last; the current printer is a position in that
 * unsorted cache, so a refresh has to find it again by name. Choice lists get sorted copies. Text
 * jobs all pass through RunJob, which drops them when the PDF printer is current.
 */
#include "utils/widgets/xPrinter.h"

#include "utils/system/CjkFontFamily.h"
#include "utils/text/StringList.h"
#include "utils/text/TextPrimitives.h"

#include <QComboBox>

#include <algorithm>

#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace xprinter_detail {

class PlatformPrinters final : public IPrinterProvider {
public:
    QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }

    bool IsPortrait(const QString& APrinterName) override
    {
        QPrinter printer(InfoOf(APrinterName));
        return printer.pageLayout().orientation() == QPageLayout::Portrait;
    }

    bool PrintLines(const QString& APrinterName, const QStringList& ALines, const QFont& AFont,
        const QString& AJobName) override
    {
        QPrinter printer(InfoOf(APrinterName));
        printer.setDocName(AJobName);
        QPainter painter;
        if (!painter.begin(&printer))
            return false;
        painter.setFont(AFont);
        // Measured against the printer, not the screen, so that line heights are in the same units
        // as the painter's coordinates and the page height.
        const QFontMetrics metrics(AFont, &printer);
        const int lineHeight = metrics.lineSpacing();
        const int pageHeight = printer.pageLayout().paintRectPixels(printer.resolution()).height();
        bool ok = true;
        int y = 0;
        for (const QString& line : ALines) {
            if (y > 0 && y + lineHeight > pageHeight) {
                if (!printer.newPage()) {
                    ok = false;
                    break;
                }
                y = 0;
            }
            // drawText expects the baseline, hence the ascent; without it the first line would be
            // cut off at the top.
            painter.drawText(0, y + metrics.ascent(), line);
            y += lineHeight;
        }
        // end() stands first so that it runs even after a failed page break; the other way round,
        // && would skip it.
        return painter.end() && ok;
    }

    int Resolution(const QString& APrinterName) override
    {
        QPrinter printer(InfoOf(APrinterName), QPrinter::HighResolution);
        return printer.resolution();
    }

private:
    static QPrinterInfo InfoOf(const QString& name)
    {
        return name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    }
};

QFont DefaultPrinterFont()
{
    QFont font(CjkFontFamily(QStringLiteral("宋体")));
    // A size in points keeps the print equally large at any printer resolution.
    font.setPointSize(10);
    return font;
}

struct PrinterState {
    IPrinterProvider* installed = nullptr;
    QStringList names;
    bool loaded = false;
    // Position in names as cached, not in the sorted lists handed out.
    int index = -1; // -1: the default printer
    bool fontSet = false;
    QFont font;
    // Filled only while PrintStrings_WithFont runs.
    QString jobName;
};

PrinterState& State()
{
    // Created on first use, so it doesn't depend on the initialisation order of other statics.
    static PrinterState state;
    return state;
}

IPrinterProvider& Provider()
{
    static PlatformPrinters platform;
    PrinterState& state = State();
    return state.installed ? *state.installed : platform;
}

qsizetype IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The installed printers, then the PDF printer (once, even when a driver
// happens to carry its name).
QStringList ReadNames()
{
    QStringList names = Provider().PrinterNames();
    names.removeIf([](const QString& n) { return TxPrinter::IsPdfPrinter(n); });
    // The list therefore is never empty, and a size of 1 means that no printer is installed;
    // IsCurrentPdfPrinter and Resolution rely on that.
    names << TxPrinter::PdfPrinterName();
    return names;
}

// The reference points into the shared state: a refresh or a change of provider replaces its
// contents, so copy it to keep it longer.
const QStringList& Names()
{
    PrinterState& state = State();
    if (!state.loaded) {
        state.names = ReadNames();
        state.loaded = true;
    }
    return state.names;
}

QString CurrentName()
{
    const PrinterState& state = State();
    const QStringList& names = Names();
    // An empty result stands for the default printer, also when the index is out of range.
    return state.index >= 0 && state.index < names.size() ? names.at(state.index) : QString();
}

// Reads the list again; the current printer stays the same printer (or the
// default one when it is gone), not the same position.
void Refresh()
{
    PrinterState& state = State();
    // Must be taken before the names are replaced. If B is current in A, B and A disappears, B's
    // index goes from 1 to 0; had B disappeared, the search would give -1, the default printer.
    const QString current = CurrentName();
    state.names = ReadNames();
    state.loaded = true;
    state.index = current.isEmpty() ? -1 : int(IndexOfName(state.names, current));
}

QStringList SortedNames()
{
    Refresh();
    // Sorts a copy, since reordering the cached names would make the index point at another
    // printer.
    QStringList names = State().names;
    // Relies on ReadNames putting the PDF printer last; otherwise this would drop an installed
    // one.
    names.removeLast(); // the PDF printer stays last
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return TStrings::LocaleCompare(a, b, Qt::CaseInsensitive) < 0;
    });
    names << TxPrinter::PdfPrinterName();
    return names;
}

void FillStrings(TStrings& target, const QStringList& names)
{
    target.Clear();
    target.AddStrings(names);
}

void RunJob(const TStrings& lines)
{
    PrinterState& state = State();
    if (!state.fontSet) {
        state.font = DefaultPrinterFont();
        state.fontSet = true;
    }
    // The font is settled before this check, so even a dropped job leaves the default font in
    // place.
    if (TxPrinter::IsCurrentPdfPrinter())
        return; // no folder to write to here
    Provider().PrintLines(CurrentName(), lines.ToStringList(), state.font, state.jobName);
}

} // namespace xprinter_detail

void TxPrinter::GetSortedPrinterList(TStrings& ASS, bool AddDefaultPrinter)
{
    xprinter_detail::FillStrings(ASS, xprinter_detail::SortedNames());
    if (AddDefaultPrinter)
        ASS.Insert(0, DefaultPrinterText());
}

void TxPrinter::FillCbo(QComboBox* cbo)
{
    if (!cbo)
        return;
    cbo->clear();
    cbo->addItems(xprinter_detail::SortedNames());
}

bool TxPrinter::GetSortedPrinterNames(TStrings& AStrings)
{
    GetSortedPrinterList(AStrings, false);
    return true;
}

bool TxPrinter::GetPrinterNames(TStrings& AStrings)
{
    xprinter_detail::FillStrings(AStrings, xprinter_detail::Names());
    return true;
}

QString TxPrinter::GetPrinterNamesText()
{
    TStringList list;
    GetPrinterNames(list);
    return list.Text();
}

QString TxPrinter::GetCurrentPrintName()
{
    return xprinter_detail::CurrentName();
}

void TxPrinter::SetCurrentPrint(const QString& APrintName)
{
    // Refreshing first lets a printer installed since the last read be found.
    xprinter_detail::Refresh();
    auto& state = xprinter_detail::State();
    state.index = APrintName == DefaultPrinterText()
        ? -1
        : int(xprinter_detail::IndexOfName(state.names, APrintName));
}

bool TxPrinter::IsExistsPrinter(const QString& APrinterName)
{
    const QString name = prim::Trim(APrinterName);
    // A blank name doesn't exist, while the PDF printer does, being part of the list.
    return !name.isEmpty() && xprinter_detail::IndexOfName(xprinter_detail::Names(), name) >= 0;
}

// The printer list is the provider's (a test's list decides which names
// exist), read as GetPrinterNames gives it.
QString TxPrinter::ListedPrinterName(const QString& AName)
{
    TStringList names;
    GetPrinterNames(names);
    for (const QString& n : names.ToStringList())
        if (n.compare(AName, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

void TxPrinter::SetPrinterName(QPrinter& APrinter, const QString& AName)
{
    const QString name = ListedPrinterName(AName);
    // ListedPrinterName returns the list's own spelling, so a name differing only in case still
    // reaches its printer.
    APrinter.setPrinterName(name.isEmpty() ? QPrinterInfo::defaultPrinterName() : name);
}

bool TxPrinter::IsPdfPrinter(const QString& APrinterName)
{
    return prim::Trim(APrinterName).compare(PdfPrinterName(), Qt::CaseInsensitive) == 0;
}

bool TxPrinter::IsCurrentPdfPrinter()
{
    const QString current = xprinter_detail::CurrentName();
    // An empty name means the default printer, which is the PDF printer only when the list holds
    // nothing else.
    return current.isEmpty() ? xprinter_detail::Names().size() == 1 : IsPdfPrinter(current);
}

int TxPrinter::Resolution(const QString& APrinterName)
{
    // The provider never hears of the PDF printer, so its resolution comes from a QPrinter set to
    // PDF output.
    if (IsPdfPrinter(APrinterName) || (APrinterName.isEmpty() && xprinter_detail::Names().size() == 1)) {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        return pdf.resolution();
    }
    return xprinter_detail::Provider().Resolution(APrinterName);
}

bool TxPrinter::PaperEnterIsIsHorizontal()
{
    // The PDF printer counts as portrait without asking the provider, which doesn't know its name.
    if (IsCurrentPdfPrinter())
        return true;
    return xprinter_detail::Provider().IsPortrait(xprinter_detail::CurrentName());
}

void TxPrinter::PrintStrings(const TStrings& AStrings)
{
    xprinter_detail::RunJob(AStrings);
}

void TxPrinter::PrintStrings_WithFont(
    const TStrings& AStrings, const QFont* AFont, const QString& APrintJobName)
{
    auto& state = xprinter_detail::State();
    // Without a font the one from the last job stays in use.
    if (AFont) {
        state.font = *AFont;
        state.fontSet = true;
    }
    state.jobName = APrintJobName;
    xprinter_detail::RunJob(AStrings);
    // Cleared so that a later PrintStrings doesn't inherit this job's name.
    state.jobName.clear();
}

void TxPrinter::PrintText(const QString& AText, const QFont* AFont)
{
    TStringList lines;
    lines.AddStrings(prim::SplitLines(AText));
    PrintStrings_WithFont(lines, AFont, QString());
}

IPrinterProvider* TxPrinter::SetPrinterProvider(IPrinterProvider* AProvider)
{
    auto& state = xprinter_detail::State();
    // Saved before the whole state is reset. Putting this provider back later doesn't bring back
    // the printer or font chosen under it. An installed provider has to live until it is replaced.
    IPrinterProvider* previous = state.installed;
    state = xprinter_detail::PrinterState();
    state.installed = AProvider;
    return previous;
}
