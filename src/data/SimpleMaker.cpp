/*
 * Exports tabular data to CSV or Excel files through one common maker interface.
 * TxSimpleMaker::CreateMaker picks the maker and checks the target, TExportLayout describes the
 * columns, and TxGridExport::ExportDataSet feeds captions, rows and footer to the maker in reading
 * order. Both makers only collect content in memory until SaveToFile: the CSV maker as finished
 * text lines, the Excel maker as positioned cells. Excel output goes through libxlsxwriter, loaded
 * on first use, into a temporary file that replaces the target only after everything has
 * succeeded.
 */
#include "data/SimpleMaker.h"

#include "data/DataSet.h"
#include "utils/system/UiServices.h"
#include "utils/text/AtomicFile.h"
#include "utils/text/TextPrimitives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <type_traits>

#include <xlsxwriter.h>

namespace simplemaker_detail {

enum class XlsKind { Text, Number };

// One collected cell with all its formatting, kept until SaveToFile replays it into the workbook.
// The default MergeToCol of -1 means no merge. Number counts only when Kind is Number.
struct XlsCell {
    int Row = 0; // 0-based
    int Col = 0;
    int MergeToCol = -1; // >= Col: merged over Col..MergeToCol
    XlsKind Kind = XlsKind::Text;
    QString Text;
    double Number = 0;
    QString NumFormat;
    bool Bold = false;
    int Size = 9;
    QColor Color = Qt::black;
    Qt::Alignment Align = Qt::AlignLeft;
};

// A new file of a unique name beside the target (the rename then stays on
// one file system), with the target's permissions or the usual ones;
// empty when none can be made.
QString ReserveTempBeside(const QString& APath)
{
    const QFileInfo fi(APath);
    QTemporaryFile file(fi.absolutePath() + QStringLiteral("/.~export-XXXXXX.tmp"));
    // The file must outlive this object, because only its name is handed on. The caller then has
    // to rename it or remove it.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    // QTemporaryFile creates files that only the owner can access, and the rename carries the
    // permissions along. Without this step an exported file would become unreadable for other
    // users.
    file.setPermissions(fi.exists()
            ? fi.permissions()
            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return file.fileName();
}

// Why libxlsxwriter did not write the workbook, in a shop's words; AErrno is
// the system's error number read right after the failing call.
QString XlsxReason(lxw_error AError, int AErrno, const char* ALibraryText)
{
    switch (AError) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("内存不足，文件没有写完。");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: {
        // For file and zip errors the system's reason says more than the library's code, so it is
        // used when there is a wording for it; otherwise a general sentence is given.
        const QString known = TAtomicFile::ErrnoText(AErrno);
        return known.isEmpty() ? QStringLiteral("文件没有写完（磁盘空间可能不足，或这个位置不能写入）。")
                               : known;
    }
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("有单元格的文字超过了Excel允许的长度（32767个字）。");
    default:
        return QStringLiteral("Excel文件没有生成（%1）。").arg(QString::fromUtf8(ALibraryText));
    }
}

// Replaces ATarget with ATemp in one rename: the target is never missing,
// and stays as it was when that fails.
bool ReplaceWith(const QString& ATemp, const QString& ATarget)
{
    return ::rename(QFile::encodeName(ATemp).constData(), QFile::encodeName(ATarget).constData()) == 0;
}

// libxlsxwriter is loaded at run time in a link-map namespace of its own:
// it zips through the system minizip, and QuaZip (linked into the program)
// exports the same zip* names with other arguments. Deep binding is not
// enough: when the browser has loaded minizip already, minizip's own calls
// (zipOpen -> zipOpen3) land in QuaZip and the export crashes.
struct XlsxApi {
    decltype(&::workbook_new) workbook_new = nullptr;
    decltype(&::workbook_add_worksheet) workbook_add_worksheet = nullptr;
    decltype(&::workbook_add_format) workbook_add_format = nullptr;
    decltype(&::workbook_close) workbook_close = nullptr;
    decltype(&::format_set_num_format) format_set_num_format = nullptr;
    decltype(&::format_set_num_format_index) format_set_num_format_index = nullptr;
    decltype(&::format_set_bold) format_set_bold = nullptr;
    decltype(&::format_set_font_size) format_set_font_size = nullptr;
    decltype(&::format_set_font_color) format_set_font_color = nullptr;
    decltype(&::format_set_align) format_set_align = nullptr;
    decltype(&::worksheet_set_column) worksheet_set_column = nullptr;
    decltype(&::worksheet_merge_range) worksheet_merge_range = nullptr;
    decltype(&::worksheet_write_number) worksheet_write_number = nullptr;
    decltype(&::worksheet_write_string) worksheet_write_string = nullptr;
    decltype(&::lxw_strerror) lxw_strerror = nullptr;
    bool Loaded = false;
    QString Error;
};

const XlsxApi& Xlsx()
{
    // The static is set up once, on the first call, and C++ makes that setup thread-safe. The
    // outcome is kept for the life of the process, so after a failed load a later call gives the
    // same error without trying again.
    static const XlsxApi api = [] {
        XlsxApi a;
        // RTLD_NOW resolves the library's symbols during loading, so an unresolved function shows
        // up here as a null handle and not later in the middle of an export.
        void* handle = dlmopen(LM_ID_NEWLM, "libxlsxwriter.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            a.Error = QString::fromLocal8Bit(dlerror());
            return a;
        }
        const auto resolve = [handle](const char* AName) { return dlsym(handle, AName); };
        bool all = true;
        // Looks up one function and stores it with its proper type. AFunc is deduced as a
        // reference to the pointer, hence the remove_reference before the cast. A missing name
        // does not stop the loop of lookups; Error then names the last one missing.
        auto get = [&](auto& AFunc, const char* AName) {
            AFunc = reinterpret_cast<std::remove_reference_t<decltype(AFunc)>>(resolve(AName));
            if (!AFunc) {
                all = false;
                a.Error = QStringLiteral("libxlsxwriter: %1 missing").arg(QLatin1String(AName));
            }
        };
        get(a.workbook_new, "workbook_new");
        get(a.workbook_add_worksheet, "workbook_add_worksheet");
        get(a.workbook_add_format, "workbook_add_format");
        get(a.workbook_close, "workbook_close");
        get(a.format_set_num_format, "format_set_num_format");
        get(a.format_set_num_format_index, "format_set_num_format_index");
        get(a.format_set_bold, "format_set_bold");
        get(a.format_set_font_size, "format_set_font_size");
        get(a.format_set_font_color, "format_set_font_color");
        get(a.format_set_align, "format_set_align");
        get(a.worksheet_set_column, "worksheet_set_column");
        get(a.worksheet_merge_range, "worksheet_merge_range");
        get(a.worksheet_write_number, "worksheet_write_number");
        get(a.worksheet_write_string, "worksheet_write_string");
        get(a.lxw_strerror, "lxw_strerror");
        a.Loaded = all;
        return a;
    }();
    return api;
}

// Reduces Qt's alignment flags to the three horizontal ones used here. Right is tested before
// centre, and whatever has neither flag, such as a purely vertical alignment, becomes left.
uint8_t XlsAlign(Qt::Alignment AAlign)
{
    if (AAlign & Qt::AlignRight)
        return LXW_ALIGN_RIGHT;
    if (AAlign & Qt::AlignHCenter)
        return LXW_ALIGN_CENTER;
    return LXW_ALIGN_LEFT;
}

} // namespace simplemaker_detail

// ---------------------------------------------------------------- base

void TSimpleMaker::AddColumn(const QString&, int) { }
// The base versions drop their input, and the two bool methods below report failure, so a maker
// that does not replace them produces no file.
void TSimpleMaker::AddCell(const QString&) { }
void TSimpleMaker::AddCell(const QString&, Qt::Alignment) { }
void TSimpleMaker::AddCell(const QString&, Qt::Alignment, const QString&) { }
void TSimpleMaker::AddCell(TDateTime) { }
void TSimpleMaker::AddCellDate(TDateTime) { }
void TSimpleMaker::AddFooterLine(const QString&, int) { }
void TSimpleMaker::AddLineBreak() { }
bool TSimpleMaker::CreateOutFileObjects()
{
    return false;
}
bool TSimpleMaker::SaveToFile(const QString&)
{
    return false;
}

void TSimpleMaker::ShowNotWritten(const QString& AFilePath, const QString& AReason)
{
    Ui().MessageBox(QStringLiteral("导出失败：无法写入文件！\r\n\r\n%1\r\n\r\n%2").arg(AFilePath, AReason),
        QStringLiteral("无法导出"), MsgFlags::IconStop);
}

// True means the export cannot go ahead. A target that does not exist yet gives false without a
// look at its folder; an unusable folder is then noticed only when saving. A directory of the same
// name counts as blocked.
bool TSimpleMaker::CheckFile_ExistedAndReadonly(const QString& AFilePath, bool AShowErrorBox)
{
    const QFileInfo fi(AFilePath);
    if (!fi.exists())
        return false;
    // Replacing needs a writable file and a writable folder (the rename).
    const QFileInfo dir(fi.absolutePath());
    if (!fi.isDir() && fi.isWritable() && dir.isWritable())
        return false;
    if (AShowErrorBox)
        Ui().MessageBox(
            QStringLiteral("要导出的目标文件已经存在，并且写保护或者被其它软件打开！\r\n\r\n") + AFilePath,
            QStringLiteral("无法导出"), MsgFlags::IconStop);
    return true;
}

// ---------------------------------------------------------------- csv

QString TSimpleMaker_csv::QuoteCell(const QString& AText)
{
    // Every cell is quoted, so commas and line breaks inside the text stay part of it. Inner
    // quotes are doubled: 5" pipe becomes "5"" pipe".
    QString s = AText;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The comma goes before each cell but the first, so a line never ends in a separator. Cells a and
// b give "a","b". Column captions, data cells and footers all pass through here, which is why
// widths, alignments and formats have no effect in CSV.
void TSimpleMaker_csv::AppendCell(const QString& AText)
{
    if (m_lineHasCells)
        m_cellsLine += QLatin1Char(',');
    m_cellsLine += QuoteCell(AText);
    m_lineHasCells = true;
}

void TSimpleMaker_csv::AddColumn(const QString& AText, int)
{
    AppendCell(AText);
}
void TSimpleMaker_csv::AddCell(const QString& AText)
{
    AppendCell(AText);
}
void TSimpleMaker_csv::AddCell(const QString& AText, Qt::Alignment)
{
    AppendCell(AText);
}
void TSimpleMaker_csv::AddCell(const QString& AText, Qt::Alignment, const QString&)
{
    AppendCell(AText);
}

void TSimpleMaker_csv::AddCell(TDateTime ADateTime)
{
    // Minutes are written nn in this format, while the Excel format in the xls maker writes them
    // mm.
    AppendCell(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), ADateTime));
}

void TSimpleMaker_csv::AddCellDate(TDateTime ADate)
{
    AppendCell(dtv::FormatDateTime(QStringLiteral("yyyy-mm-dd"), ADate));
}

void TSimpleMaker_csv::AddFooterLine(const QString& AText, int)
{
    // Unlike the xls maker, this leaves the line open; a following AddLineBreak or SaveToFile
    // finishes it.
    AppendCell(AText);
}

void TSimpleMaker_csv::AddLineBreak()
{
    // Text and flag are reset together, since AppendCell relies on the flag to decide about the
    // comma. A break without cells adds an empty line.
    m_texts << m_cellsLine;
    m_cellsLine.clear();
    m_lineHasCells = false;
}

bool TSimpleMaker_csv::SaveToFile(const QString& AFilePath)
{
    // A last line without its own break, such as a footer, would otherwise be lost.
    if (m_lineHasCells)
        AddLineBreak();
    // The UTF-8 byte order mark lets Excel recognise the encoding; without it Chinese text can be
    // read in the system's code page and come out garbled.
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& line : std::as_const(m_texts)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    m_lastError.clear();
    return TAtomicFile::WriteBytes(AFilePath, bytes, false, &m_lastError);
}

// ---------------------------------------------------------------- xls

using simplemaker_detail::XlsCell;
using simplemaker_detail::XlsKind;

// Constructor and destructor are defined here because XlsCell is complete only in this file, and
// the members that hold such cells need the full type to be built and destroyed.
TSimpleMaker_xls::TSimpleMaker_xls() = default;

// Loads the library early, so that a missing one is reported before the caller has collected data
// for nothing.
bool TSimpleMaker_xls::CreateOutFileObjects()
{
    const simplemaker_detail::XlsxApi& api = simplemaker_detail::Xlsx();
    if (api.Loaded)
        return true;
    Ui().MessageBox(
        QStringLiteral("本计算机没有安装Microsoft Office的Excel组件，不能导出！\r\n\r\n") + api.Error,
        QStringLiteral("无法导出"), MsgFlags::IconStop);
    return false;
}
TSimpleMaker_xls::~TSimpleMaker_xls() = default;

// Places the cell at the current position and moves one column on. The counters start at 1 and the
// cells at 0, so row 2, column 3 is stored as Row 1, Col 2. Row and Col set by the caller are
// overwritten.
void TSimpleMaker_xls::Put(XlsCell ACell)
{
    ACell.Row = m_nextRow - 1;
    ACell.Col = m_nextCol - 1;
    m_cells.push_back(std::move(ACell));
    ++m_nextCol;
}

void TSimpleMaker_xls::AddColumn(const QString& AText, int AWidth)
{
    // The width must be noted before Put, which advances the column counter.
    m_widths.append({m_nextCol - 1, AWidth});
    XlsCell c;
    c.Text = AText;
    c.Bold = ColumnFont_Bold;
    c.Size = ColumnFont_Size;
    c.Color = ColumnFont_Color;
    c.Align = Qt::AlignHCenter;
    Put(c);
}

void TSimpleMaker_xls::AddCell(const QString& AText)
{
    XlsCell c;
    c.Text = AText;
    // The text format keeps Excel from reading the content as a number, so "00123" keeps its
    // zeros.
    c.NumFormat = QStringLiteral("@");
    c.Bold = CellFont_Bold;
    c.Size = CellFont_Size;
    c.Color = CellFont_Color;
    c.Align = Qt::AlignLeft;
    Put(c);
}

void TSimpleMaker_xls::AddCell(const QString& AText, Qt::Alignment AHorAlign)
{
    AddCell(AText, AHorAlign, QString());
}

void TSimpleMaker_xls::AddCell(const QString& AText, Qt::Alignment AHorAlign, const QString& AFormatString)
{
    XlsCell c;
    c.Text = AText;
    c.NumFormat = AFormatString;
    c.Bold = CellFont_Bold;
    c.Size = CellFont_Size;
    c.Color = CellFont_Color;
    c.Align = AHorAlign;
    // Excel turns a number text into a number unless the cell is formatted as text.
    double v = 0;
    // A text that parses as a number is stored as one, so that Excel can calculate with it and
    // apply the format: "12.5" with format "0.00" shows as 12.50. Anything else stays text, and
    // the format "@" rules out the conversion.
    if (AFormatString != QLatin1String("@") && prim::TryStrToFloat(AText.trimmed(), v)) {
        c.Kind = XlsKind::Number;
        c.Number = v;
    }
    Put(c);
}

void TSimpleMaker_xls::AddCell(TDateTime ADateTime)
{
    XlsCell c;
    c.Kind = XlsKind::Number;
    // Excel keeps dates as numbers too, so the value goes out as a number and the format below
    // makes it show as date and time.
    c.Number = ADateTime;
    c.NumFormat = QStringLiteral("yyyy-mm-dd hh:mm;@");
    c.Bold = CellFont_Bold;
    c.Size = CellFont_Size;
    c.Color = CellFont_Color;
    c.Align = Qt::AlignHCenter;
    Put(c);
}

void TSimpleMaker_xls::AddCellDate(TDateTime ADate)
{
    XlsCell c;
    c.Kind = XlsKind::Number;
    // The time part is cut off, so that cells of the same day hold equal values and not only look
    // alike.
    c.Number = dtv::DateOf(ADate);
    c.NumFormat = QStringLiteral("yyyy-mm-dd;@");
    c.Bold = CellFont_Bold;
    c.Size = CellFont_Size;
    c.Color = CellFont_Color;
    c.Align = Qt::AlignHCenter;
    Put(c);
}

void TSimpleMaker_xls::AddFooterLine(const QString& AText, int AColCount)
{
    // Fills in the position itself and bypasses Put, which would place the cell at the current
    // column. With AColCount 5 the merge covers columns 0 to 4; with 1 or less the cell stays
    // single. The row is closed at the end, so the caller needs no AddLineBreak.
    XlsCell c;
    c.Text = AText;
    c.Bold = CellFont_Bold;
    c.Size = CellFont_Size;
    c.Color = CellFont_Color;
    c.Align = Qt::AlignLeft;
    c.Row = m_nextRow - 1;
    c.Col = 0;
    // The merge always starts at column 1, whatever was written on the row.
    if (AColCount > 1)
        c.MergeToCol = AColCount - 1;
    m_cells.push_back(c);
    AddLineBreak();
}

void TSimpleMaker_xls::AddLineBreak()
{
    ++m_nextRow;
    m_nextCol = 1;
}

// Adds a reason to the plain save; AError is changed only on failure.
bool TSimpleMaker_xls::SaveToFile(const QString& AFilePath, QString& AError)
{
    if (SaveToFile(AFilePath))
        return true;
    AError = m_lastError.isEmpty() ? QStringLiteral("无法写入文件%1").arg(AFilePath) : m_lastError;
    return false;
}

// Replays the collected widths and cells into a new workbook under a temporary name, then renames
// it over the target. The first failure sets ok to false, which skips the remaining cells and the
// rename and removes the temporary file. The cells are not used up, so saving can be repeated.
bool TSimpleMaker_xls::SaveToFile(const QString& AFilePath)
{
    m_lastError.clear();
    const simplemaker_detail::XlsxApi& api = simplemaker_detail::Xlsx();
    if (!api.Loaded) {
        m_lastError = api.Error;
        return false;
    }
    const QString temp = simplemaker_detail::ReserveTempBeside(AFilePath);
    if (temp.isEmpty()) {
        m_lastError = QStringLiteral("无法在保存的文件夹中创建文件（文件夹不存在、只读或磁盘已满）。");
        return false;
    }
    const QByteArray tempName = QFile::encodeName(temp);
    lxw_workbook* wb = api.workbook_new(tempName.constData());
    if (!wb) {
        m_lastError = QStringLiteral("无法创建Excel文件（内存或磁盘空间不足）。");
        QFile::remove(temp);
        return false;
    }
    lxw_worksheet* ws = api.workbook_add_worksheet(wb, nullptr);
    QHash<QString, lxw_format*> formats;
    // Gives cells of equal look one shared format object, where a new one for each cell would
    // swell the workbook. The key joins number format, bold, size, colour and reduced alignment,
    // so two Qt alignments that end up as left share an entry.
    auto formatOf = [&](const XlsCell& c) {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(c.NumFormat)
                                .arg(int(c.Bold))
                                .arg(c.Size)
                                .arg(c.Color.rgb(), 0, 16)
                                .arg(int(simplemaker_detail::XlsAlign(c.Align)));
        // A reference into the hash: a new key starts as null, and the assignment below fills the
        // stored entry directly.
        lxw_format*& f = formats[key];
        if (!f) {
            f = api.workbook_add_format(wb);
            // "@" as Excel's own built-in text format (49), as Excel itself stores it.
            if (c.NumFormat == QLatin1String("@"))
                api.format_set_num_format_index(f, 49);
            else if (!c.NumFormat.isEmpty())
                api.format_set_num_format(f, c.NumFormat.toUtf8().constData());
            if (c.Bold)
                api.format_set_bold(f);
            api.format_set_font_size(f, c.Size > 0 ? c.Size : 9);
            // QColor::rgb() carries alpha in its top byte, and the mask leaves only red, green and
            // blue: 0xFFFF0000 becomes 0xFF0000.
            api.format_set_font_color(f, lxw_color_t(c.Color.rgb() & 0xFFFFFF));
            // Horizontal and vertical alignment are separate settings in the library, so the
            // second call does not undo the first.
            api.format_set_align(f, simplemaker_detail::XlsAlign(c.Align));
            api.format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        }
        return f;
    };
    bool ok = ws != nullptr;
    for (const auto& [col, width] : std::as_const(m_widths)) {
        if (ok && col <= LXW_COL_MAX)
            ok = api.worksheet_set_column(
                     ws, lxw_col_t(col), lxw_col_t(col), width > 0 ? width : LXW_DEF_COL_WIDTH, nullptr)
                == LXW_NO_ERROR;
    }
    for (const XlsCell& c : m_cells) {
        if (!ok)
            break;
        // Rows and columns count from 0, so an index equal to the maximum is already one too far.
        // The export fails here rather than leaving out data.
        if (c.Row >= LXW_ROW_MAX || c.Col >= LXW_COL_MAX) {
            m_lastError = QStringLiteral("行数或列数超过了Excel工作表的上限。");
            ok = false;
            break;
        }
        lxw_format* f = formatOf(c);
        const QByteArray text = c.Text.toUtf8();
        lxw_error e = LXW_NO_ERROR;
        // Only a real span is merged, because libxlsxwriter refuses to merge a single cell. The
        // right edge is limited to the last column of the sheet.
        if (c.MergeToCol > c.Col)
            e = api.worksheet_merge_range(ws, lxw_row_t(c.Row), lxw_col_t(c.Col), lxw_row_t(c.Row),
                lxw_col_t(std::min<int>(c.MergeToCol, LXW_COL_MAX - 1)), text.constData(), f);
        else if (c.Kind == XlsKind::Number)
            e = api.worksheet_write_number(ws, lxw_row_t(c.Row), lxw_col_t(c.Col), c.Number, f);
        else
            e = api.worksheet_write_string(ws, lxw_row_t(c.Row), lxw_col_t(c.Col), text.constData(), f);
        if (e != LXW_NO_ERROR) {
            m_lastError = simplemaker_detail::XlsxReason(e, errno, api.lxw_strerror(e));
            ok = false;
        }
    }
    errno = 0;
    // Closing also runs after a failed cell, since it is what releases the workbook. Its own error
    // is reported only when nothing failed before, so the first reason is kept. It must come
    // before the rename, because the file is written here.
    const lxw_error closed = api.workbook_close(wb); // frees wb and its formats
    const int closeErrno = errno;
    if (ok && closed != LXW_NO_ERROR) {
        m_lastError = simplemaker_detail::XlsxReason(closed, closeErrno, api.lxw_strerror(closed));
        ok = false;
    }
    if (ok && !simplemaker_detail::ReplaceWith(temp, AFilePath)) {
        m_lastError = TAtomicFile::ReasonText(qt_error_string(errno));
        ok = false;
    }
    if (!ok)
        QFile::remove(temp);
    return ok;
}

// ---------------------------------------------------------------- factory

std::unique_ptr<TSimpleMaker> TxSimpleMaker::CreateMaker(
    TExportFileFormat AFileFormat, const QString& AOutputFilePath)
{
    // Null means that no export is possible. For a blocked target or a missing Excel library the
    // user has already seen a message box; an unsupported format gives null without one.
    std::unique_ptr<TSimpleMaker> maker;
    if (AFileFormat == ffcsv)
        maker = std::make_unique<TSimpleMaker_csv>();
    else if (AFileFormat == ffxls)
        maker = std::make_unique<TSimpleMaker_xls>();
    else
        return nullptr;
    if (TSimpleMaker::CheckFile_ExistedAndReadonly(AOutputFilePath, true))
        return nullptr;
    if (!maker->CreateOutFileObjects())
        return nullptr;
    return maker;
}

// ---------------------------------------------------------------- dataset export

TExportLayout TExportLayout::FromDataSet(const TDataSet& ADataSet)
{
    return FromDataSet(ADataSet, QStringList());
}

// Puts the named fields first, in the order given, then the remaining ones in dataset order. With
// fields A, B, C and the order C, X the result is C, A, B: unknown and repeated names are skipped.
// Invisible fields are dropped only afterwards, so naming one does not bring it back.
TExportLayout TExportLayout::FromDataSet(const TDataSet& ADataSet, const QStringList& AFieldOrder)
{
    QList<const TField*> ordered;
    for (const QString& name : AFieldOrder) {
        const TField* f = ADataSet.FindField(name);
        if (f && !ordered.contains(f))
            ordered << f;
    }
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        if (!ordered.contains(ADataSet.Fields(i)))
            ordered << ADataSet.Fields(i);
    }
    TExportLayout layout;
    for (const TField* f : std::as_const(ordered)) {
        if (!f->Visible())
            continue;
        TExportColumn c;
        c.FieldName = f->FieldName();
        c.Caption = f->DisplayLabel();
        c.Width = f->DisplayWidth();
        c.Alignment = f->Alignment();
        c.DisplayFormat = f->DisplayFormat();
        layout.Columns << c;
    }
    return layout;
}

bool TxGridExport::ExportDataSet(TSimpleMaker& AMaker, TDataSet& ADataSet, const TExportLayout& ALayout,
    const QString& AFilePath, const std::function<void(int, int)>& AProgress)
{
    // Two lists in step: cols[i] describes the column that fields[i] supplies. A name the dataset
    // lacks stays in as a null field and yields empty cells, so later columns do not shift to the
    // left. The pointers in cols refer into ALayout.
    QList<const TExportColumn*> cols;
    QList<TField*> fields;
    for (const TExportColumn& c : ALayout.Columns) {
        if (!c.Visible)
            continue;
        cols << &c;
        fields << ADataSet.FindField(c.FieldName);
    }
    for (const TExportColumn* c : std::as_const(cols))
        AMaker.AddColumn(c->Caption, c->Width);
    AMaker.AddLineBreak();
    // A closed dataset counts as 0 rows, so the file then holds just the captions and the footer.
    const int count = ADataSet.Active() ? ADataSet.RecordCount() : 0;
    for (int r = 0; r < count; ++r) {
        for (int i = 0; i < cols.size(); ++i) {
            const TField* f = fields[i];
            if (!f) {
                AMaker.AddCell(QString());
                continue;
            }
            const QVariant v = ADataSet.ValueAt(r, f);
            const TFieldType t = f->DataType();
            // The order of the tests matters: an invalid value must be caught before the
            // conversions, which would turn it into 0 and so into a false date or amount.
            if (!v.isValid()) {
                AMaker.AddCell(QString(), cols[i]->Alignment, QString());
            } else if (t == ftDate) {
                // Date and time values go out as real dates only while the column has no display
                // format of its own; with one, a date-time column skips the next branch. Pure
                // dates come here whatever their format.
                AMaker.AddCellDate(v.toDouble());
            } else if (TField::IsDateTimeType(t) && t != ftTime && cols[i]->DisplayFormat.isEmpty()) {
                AMaker.AddCell(v.toDouble());
            } else if (TField::IsNumericType(t)) {
                // The plain value goes out; the column's format shapes it in Excel.
                const QString plain = TField::IsBcdType(t) ? v.value<TBcd>().ToString() : v.toString();
                AMaker.AddCell(plain, cols[i]->Alignment, cols[i]->DisplayFormat);
            } else {
                // Texts keep their exact characters (leading zeros included).
                AMaker.AddCell(ADataSet.DisplayTextAt(r, f));
            }
        }
        AMaker.AddLineBreak();
        // Called after each finished row, so 3 rows report 1, 2 and 3 of 3, and an empty dataset
        // reports nothing.
        if (AProgress)
            AProgress(r + 1, count);
    }
    // The footer spans the exported columns; hidden ones are not counted.
    if (!ALayout.Footer.isEmpty())
        AMaker.AddFooterLine(ALayout.Footer, int(cols.size()));
    return AMaker.SaveToFile(AFilePath);
}
