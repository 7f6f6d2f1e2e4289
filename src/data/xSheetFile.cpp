#include "data/xSheetFile.h"

#include "utils/text/TextPrimitives.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <algorithm>
#include <cmath>

namespace xsheetfile_detail {

// ---- xlsx ----

// False for a missing or broken entry; ATooLarge also when it unpacks to
// more than the cap (the size the entry declares is not trusted: reading
// stops at the cap whatever it says).
bool ReadEntry(QuaZip& AZip, const QString& AName, QByteArray& AData, bool& ATooLarge)
{
    ATooLarge = false;
    AData.clear();
    QString name = AName;
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (!AZip.setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFile file(&AZip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.usize() > TxSheetFile::MaxEntryBytes) {
        ATooLarge = true;
        return false;
    }
    constexpr qint64 Chunk = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(Chunk);
        if (piece.isEmpty())
            break;
        if (AData.size() + piece.size() > TxSheetFile::MaxEntryBytes) {
            ATooLarge = true;
            AData.clear();
            return false;
        }
        AData += piece;
    }
    file.close();
    return file.getZipError() == UNZ_OK;
}

// Stores the cell unless the table would then span more than MaxCells.
bool PutCell(TxSheet& ASheet, int ARow, int AColumn, const TxSheetCell& ACell, QString& AError)
{
    if (ACell.IsEmpty())
        return true;
    const qint64 rows = std::max(ASheet.rowCount, ARow + 1);
    const qint64 columns = std::max(ASheet.columnCount, AColumn + 1);
    if (rows * columns > TxSheetFile::MaxCells) {
        AError = TxSheetFile::TooLargeMessage(ASheet.name, rows, columns);
        return false;
    }
    ASheet.SetCell(ARow, AColumn, ACell);
    return true;
}

// "xl/worksheets/sheet1.xml" from a relationship target, relative to xl/ unless absolute.
QString ResolveTarget(const QString& ATarget)
{
    if (ATarget.startsWith(QLatin1Char('/')))
        return ATarget.mid(1);
    QString t = ATarget;
    while (t.startsWith(QLatin1String("./")))
        t.remove(0, 2);
    return QStringLiteral("xl/") + t;
}

// Built-in date formats, and custom codes with date or time letters
// outside quotes and brackets.
bool IsDateFormat(int AId, const QString& ACode)
{
    if ((AId >= 14 && AId <= 22) || (AId >= 27 && AId <= 36) || (AId >= 45 && AId <= 47)
        || (AId >= 50 && AId <= 58))
        return true;
    if (ACode.isEmpty())
        return false;
    bool inQuote = false;
    bool inBracket = false;
    for (int i = 0; i < ACode.size(); ++i) {
        const QChar c = ACode.at(i);
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (c == QLatin1Char('['))
            inBracket = true;
        else if (c == QLatin1Char(']'))
            inBracket = false;
        else if (!inBracket) {
            const QChar l = c.toLower();
            if (l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d')
                || l == QLatin1Char('h') || l == QLatin1Char('s'))
                return true;
        }
    }
    return false;
}

// The text of <si> or <is>: every <t> outside phonetic runs.
QString ReadRichText(QXmlStreamReader& AXml)
{
    const QString endName = AXml.name().toString();
    QString text;
    int phonetic = 0;
    while (!AXml.atEnd()) {
        const auto token = AXml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (AXml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (AXml.name() == QLatin1String("t") && phonetic == 0)
                text += AXml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (AXml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (AXml.name() == endName)
                break;
        }
    }
    return text;
}

// "BC12" -> column 54 (0-based); -1 without letters.
int ColumnOfRef(QStringView ARef)
{
    int col = 0;
    int letters = 0;
    for (const QChar c : ARef) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        col = col * 26 + (u - u'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : col - 1;
}

constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// The last cell of a "dimension" reference ("A1:E1000000", "B2") as rows
// and columns used; false when it cannot be read.
bool ReadDimension(QStringView ARef, qint64& ARows, qint64& AColumns)
{
    const QStringView last = ARef.mid(ARef.lastIndexOf(QLatin1Char(':')) + 1);
    const int col = ColumnOfRef(last);
    qsizetype digits = 0;
    while (digits < last.size() && !last.at(digits).isDigit())
        ++digits;
    bool ok = false;
    const qint64 row = last.mid(digits).toLongLong(&ok);
    if (col < 0 || !ok || row < 1)
        return false;
    ARows = row;
    AColumns = col + 1;
    return true;
}

// The sheet's own "dimension" from the first bytes of its part: a sheet too
// large is refused before it is unpacked and read.
bool DimensionTooLarge(QuaZip& AZip, const QString& APart, const QString& ASheetName, QString& AError)
{
    if (!AZip.setCurrentFile(APart, QuaZip::csInsensitive))
        return false;
    QuaZipFile file(&AZip);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(16 * 1024);
    file.close();
    static const QRegularExpression dimension(QStringLiteral("<(?:\\w+:)?dimension\\s+ref=\"([^\"]+)\""));
    const QRegularExpressionMatch m = dimension.match(QString::fromUtf8(head));
    qint64 rows = 0, columns = 0;
    if (!m.hasMatch() || !ReadDimension(m.capturedView(1), rows, columns)
        || rows * columns <= TxSheetFile::MaxCells)
        return false;
    AError = TxSheetFile::TooLargeMessage(ASheetName, rows, columns);
    return true;
}

bool ReadSheetXml(const QByteArray& AData, const QStringList& AShared, const QSet<int>& ADateStyles,
    bool A1904, TxSheet& ASheet, QString& AError)
{
    QXmlStreamReader xml(AData);
    int rowIndex = -1;
    bool inRow = false;
    int nextCol = 0;
    // Past the cell limit only the size is read on, so the message gives
    // the sheet's real size.
    bool counting = false;
    int usedColumns = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("dimension") && !counting) {
            qint64 rows = 0, columns = 0;
            if (ReadDimension(xml.attributes().value(QLatin1String("ref")), rows, columns)
                && rows * columns > TxSheetFile::MaxCells) {
                AError = TxSheetFile::TooLargeMessage(ASheet.name, rows, columns);
                return false;
            }
        } else if (counting) {
            if (xml.name() == QLatin1String("row")) {
                bool ok = false;
                const int n = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                rowIndex = (ok && n > rowIndex + 1 && n <= kMaxRows) ? n - 1 : rowIndex + 1;
                nextCol = 0;
            } else if (xml.name() == QLatin1String("c") && rowIndex < kMaxRows) {
                int col = ColumnOfRef(xml.attributes().value(QLatin1String("r")));
                if (col < 0)
                    col = nextCol;
                nextCol = col + 1;
                if (col < kMaxColumns)
                    usedColumns = std::max(usedColumns, col + 1);
                xml.skipCurrentElement();
            }
            continue;
        }
        if (xml.name() == QLatin1String("row")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const int n = r.toInt(&ok);
            rowIndex = (ok && n > rowIndex + 1 && n <= kMaxRows) ? n - 1 : rowIndex + 1;
            inRow = rowIndex < kMaxRows;
            nextCol = 0;
        } else if (xml.name() == QLatin1String("c") && inRow) {
            const QXmlStreamAttributes attrs = xml.attributes();
            int col = ColumnOfRef(attrs.value(QLatin1String("r")));
            if (col < 0)
                col = nextCol;
            if (col >= kMaxColumns) {
                xml.skipCurrentElement();
                continue;
            }
            nextCol = col + 1;
            const QString type = attrs.value(QLatin1String("t")).toString();
            const int style = attrs.value(QLatin1String("s")).toInt();
            QString value;
            bool hasValue = false;
            QString inlineText;
            bool hasInline = false;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = ReadRichText(xml);
                    hasInline = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
            TxSheetCell cell;
            if (type == QLatin1String("inlineStr")) {
                if (hasInline)
                    cell = TxSheetCell::OfText(inlineText);
            } else if (!hasValue) {
                // an empty styled cell
            } else if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = value.toInt(&ok);
                if (ok && index >= 0 && index < AShared.size())
                    cell = TxSheetCell::OfText(AShared.at(index));
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                cell = TxSheetCell::OfText(value);
            } else if (type == QLatin1String("b")) {
                cell
                    = TxSheetCell::OfNumber(value.trimmed() == QLatin1String("1") ? 1 : 0, TxSheetCell::Bool);
            } else {
                bool ok = false;
                double number = value.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(number))
                    cell = TxSheetCell::OfText(value);
                else if (ADateStyles.contains(style)
                    && TxSheetCell::IsDateInRange(A1904 ? number + 1462 : number))
                    cell = TxSheetCell::OfNumber(A1904 ? number + 1462 : number, TxSheetCell::Date);
                else
                    cell = TxSheetCell::OfNumber(number);
            }
            if (!cell.IsEmpty() && !PutCell(ASheet, rowIndex, col, cell, AError)) {
                counting = true;
                usedColumns = std::max(ASheet.columnCount, col + 1);
            }
        }
    }
    if (counting) {
        AError = TxSheetFile::TooLargeMessage(
            ASheet.name, qint64(std::min(rowIndex, kMaxRows - 1)) + 1, usedColumns);
        return false;
    }
    if (xml.hasError()) {
        AError = QStringLiteral("工作表“%1”的内容无法读取：%2").arg(ASheet.name, xml.errorString());
        return false;
    }
    return true;
}

// ---- xls ----

// FreeXL gives dates and times as texts: "2024-03-05", "13:45:00",
// "2024-03-05 13:45:00".
bool ParseFreeXlDate(const QString& AText, double& ADays)
{
    const QString t = AText.trimmed();
    double days = 0;
    QString timePart = t;
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-')) {
        const QDate date = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            return false;
        days = double(QDate(1899, 12, 30).daysTo(date));
        timePart = t.mid(10).trimmed();
    }
    if (!timePart.isEmpty()) {
        const QStringList parts = timePart.split(QLatin1Char(':'));
        if (parts.size() < 2 || parts.size() > 3)
            return false;
        bool ok1 = false, ok2 = false, ok3 = true;
        const int h = parts[0].toInt(&ok1);
        const int m = parts[1].toInt(&ok2);
        const double s = parts.size() == 3 ? parts[2].toDouble(&ok3) : 0;
        if (!ok1 || !ok2 || !ok3)
            return false;
        const double fraction = (h * 3600.0 + m * 60.0 + s) / 86400.0;
        days = days < 0 ? days - fraction : days + fraction;
    }
    ADays = days;
    return true;
}

// ---- xls, read in a child process ----
//
// FreeXL is handed files from anywhere, and a crafted one has made it read
// beyond its buffers. It runs in a short-lived child process with limits on
// time (and, outside the address-sanitizer build, memory); the child sends
// the cells back through a pipe and a fault there is only a refused file.

TxSheetFile::XlsChildFault& ChildFault()
{
    static TxSheetFile::XlsChildFault fault = TxSheetFile::XlsChildFault::None;
    return fault;
}

constexpr int XlsChildCpuSeconds = 30;

int& XlsChildWallSeconds()
{
    static int seconds = 60;
    return seconds;
}

constexpr rlim_t XlsChildMemoryBytes = rlim_t(2) * 1024 * 1024 * 1024;

// Record tags of the pipe.
enum : char {
    tagOpenFailed = 'O',
    tagSheetFailed = 'F',
    tagSheet = 'S', // name, rows, columns
    tagNumber = 'N', // row, column, kind, double
    tagText = 'T', // row, column, kind, text (UTF-8)
    tagEnd = 'Z',
};

// The child's side: only FreeXL, plain memory and write(); it ends with _exit.
class XlsChildWriter {
public:
    explicit XlsChildWriter(int AFd)
        : m_fd(AFd)
    {
    }
    void Tag(char ATag) { m_buf.push_back(ATag); }
    void U32(quint32 AValue) { m_buf.append(reinterpret_cast<const char*>(&AValue), sizeof AValue); }
    void F64(double AValue) { m_buf.append(reinterpret_cast<const char*>(&AValue), sizeof AValue); }
    void Bytes(const char* AText)
    {
        const size_t n = AText ? std::strlen(AText) : 0;
        U32(quint32(n));
        m_buf.append(AText ? AText : "", n);
        if (m_buf.size() > 64 * 1024)
            Flush();
    }
    void Flush()
    {
        const char* p = m_buf.data();
        size_t n = m_buf.size();
        while (n > 0) {
            const ssize_t w = ::write(m_fd, p, n);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                ::_exit(3);
            p += w;
            n -= size_t(w);
        }
        m_buf.clear();
    }

private:
    int m_fd;
    std::string m_buf;
};

[[noreturn]] void RunXlsChild(const char* APath, int AFd)
{
    rlimit cpu {XlsChildCpuSeconds, XlsChildCpuSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef PP_ADDRESS_SANITIZER
    // The sanitizer keeps its shadow memory in the address space.
    rlimit memory {XlsChildMemoryBytes, XlsChildMemoryBytes};
    setrlimit(RLIMIT_AS, &memory);
#endif
    switch (ChildFault()) {
    case TxSheetFile::XlsChildFault::Crash:
        std::abort();
        break;
    case TxSheetFile::XlsChildFault::Hang:
        for (;;)
            ::pause();
    default:
        break;
    }
    XlsChildWriter out(AFd);
    const void* handle = nullptr;
    if (freexl_open(APath, &handle) != FREEXL_OK) {
        out.Tag(tagOpenFailed);
        out.Flush();
        ::_exit(0);
    }
    unsigned int sheetCount = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    for (unsigned int s = 0; s < sheetCount; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) != FREEXL_OK
            || freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK
            || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            out.Tag(tagSheetFailed);
            out.Flush();
            ::_exit(0);
        }
        out.Tag(tagSheet);
        out.Bytes(name);
        out.U32(rows);
        out.U32(cols);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                    continue;
                switch (value.type) {
                case FREEXL_CELL_INT:
                case FREEXL_CELL_DOUBLE:
                    out.Tag(tagNumber);
                    out.U32(r);
                    out.U32(c);
                    out.F64(value.type == FREEXL_CELL_INT ? double(value.value.int_value)
                                                          : value.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    out.Tag(tagText);
                    out.U32(r);
                    out.U32(c);
                    out.U32(value.type == FREEXL_CELL_TEXT || value.type == FREEXL_CELL_SST_TEXT ? 0 : 1);
                    out.Bytes(value.value.text_value);
                    break;
                default:
                    break;
                }
            }
        }
    }
    out.Tag(tagEnd);
    out.Flush();
    ::_exit(0);
}

// The parent's side: starts the child, reads its records as they come and
// builds the sheets; the child is killed when the table grows too large,
// the time is up or the records make no sense.
class XlsReader {
public:
    ~XlsReader() { Finish(true); }

    bool Run(const QByteArray& APath, QList<TxSheet>& ASheets, QString& AError)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            AError = QStringLiteral("无法读取xls文件（无法启动读取进程）。");
            return false;
        }
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            RunXlsChild(APath.constData(), fds[1]);
        }
        ::close(fds[1]);
        m_fd = fds[0];
        if (m_pid < 0) {
            AError = QStringLiteral("无法读取xls文件（无法启动读取进程）。");
            return false;
        }
        const bool ok = ReadRecords(ASheets, AError);
        const int status = Finish(!ok);
        if (ok || !AError.isEmpty())
            return ok;
        if (m_timedOut || (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU))
            AError = QStringLiteral("读取xls文件超时，文件可能已损坏，已停止读取。");
        else
            AError = QStringLiteral("外部表不是预期的格式（xls文件已损坏，无法读取）。");
        return false;
    }

private:
    // Waits for the child (killing it first when asked); its wait status.
    int Finish(bool AKill)
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        int status = 0;
        if (m_pid > 0) {
            if (AKill)
                ::kill(m_pid, SIGKILL);
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) { }
            m_pid = -1;
        }
        return status;
    }

    // Fills the buffer to at least ACount unread bytes; false at the end of
    // the pipe or when the time is up.
    bool Need(qsizetype ACount)
    {
        while (m_buffer.size() - m_pos < ACount) {
            if (m_pos > 0) {
                m_buffer.remove(0, m_pos);
                m_pos = 0;
            }
            const qint64 left = m_deadline.remainingTime();
            if (left == 0) {
                m_timedOut = true;
                return false;
            }
            pollfd p {m_fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, int(std::min<qint64>(left < 0 ? 1000 : left, 1000)));
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                continue;
            char chunk[64 * 1024];
            const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_buffer.append(chunk, n);
        }
        return true;
    }
    bool Tag(char& ATag)
    {
        if (!Need(1))
            return false;
        ATag = m_buffer.at(m_pos++);
        return true;
    }
    bool U32(quint32& AValue)
    {
        if (!Need(4))
            return false;
        std::memcpy(&AValue, m_buffer.constData() + m_pos, 4);
        m_pos += 4;
        return true;
    }
    bool F64(double& AValue)
    {
        if (!Need(8))
            return false;
        std::memcpy(&AValue, m_buffer.constData() + m_pos, 8);
        m_pos += 8;
        return true;
    }
    bool Text(QString& AText)
    {
        quint32 n = 0;
        if (!U32(n) || n > quint32(TxSheetFile::MaxEntryBytes) || !Need(qsizetype(n)))
            return false;
        AText = QString::fromUtf8(m_buffer.constData() + m_pos, qsizetype(n));
        m_pos += n;
        return true;
    }

    bool ReadRecords(QList<TxSheet>& ASheets, QString& AError)
    {
        m_deadline.setRemainingTime(qint64(XlsChildWallSeconds()) * 1000);
        TxSheet* sheet = nullptr;
        for (;;) {
            char tag = 0;
            if (!Tag(tag))
                return false;
            switch (tag) {
            case tagEnd:
                return true;
            case tagOpenFailed:
                AError = QStringLiteral("外部表不是预期的格式（无法读取xls文件）。");
                return false;
            case tagSheetFailed:
                AError = QStringLiteral("外部表不是预期的格式（xls文件的工作表无法读取）。");
                return false;
            case tagSheet: {
                QString name;
                quint32 rows = 0, cols = 0;
                if (!Text(name) || !U32(rows) || !U32(cols))
                    return false;
                // The sheet's own size: refused at once, before its cells come.
                if (qint64(rows) * qint64(cols) > TxSheetFile::MaxCells) {
                    AError = TxSheetFile::TooLargeMessage(name, rows, cols);
                    return false;
                }
                ASheets.append(TxSheet());
                sheet = &ASheets.last();
                sheet->name = name;
                break;
            }
            case tagNumber:
            case tagText: {
                quint32 r = 0, c = 0;
                TxSheetCell cell;
                if (!sheet || !U32(r) || !U32(c) || r > quint32(INT_MAX) || c > quint32(INT_MAX))
                    return false;
                if (tag == tagNumber) {
                    double v = 0;
                    if (!F64(v))
                        return false;
                    cell = TxSheetCell::OfNumber(v);
                } else {
                    quint32 isDate = 0;
                    QString text;
                    if (!U32(isDate) || !Text(text))
                        return false;
                    double days = 0;
                    cell = isDate && ParseFreeXlDate(text, days)
                        ? TxSheetCell::OfNumber(days, TxSheetCell::Date)
                        : TxSheetCell::OfText(text);
                }
                if (!PutCell(*sheet, int(r), int(c), cell, AError))
                    return false;
                break;
            }
            default:
                return false;
            }
        }
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    QDeadlineTimer m_deadline;
    bool m_timedOut = false;
};

} // namespace xsheetfile_detail

// ---------------------------------------------------------------- TxSheetCell

bool TxSheetCell::IsDateInRange(double ADays)
{
    // 0001-01-01 and 9999-12-31 23:59:59 as day counts since 1899-12-30.
    return std::isfinite(ADays) && ADays >= -693593.0 && ADays < 2958466.0;
}

TxSheetCell TxSheetCell::OfText(const QString& AText)
{
    TxSheetCell cell;
    cell.kind = Text;
    cell.text = AText;
    return cell;
}

TxSheetCell TxSheetCell::OfNumber(double AValue, Kind AKind)
{
    TxSheetCell cell;
    cell.kind = AKind;
    cell.number = AValue;
    return cell;
}

QString TxSheetCell::AsText() const
{
    switch (kind) {
    case Empty:
        return QString();
    case Text:
        return text;
    case Bool:
        return number != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Date: {
        if (!IsDateInRange(number))
            break; // not a date after all: shown as the number
        const qint64 whole = qint64(std::floor(number));
        const QDate date = QDate(1899, 12, 30).addDays(whole);
        const qint64 secs = qint64(std::llround((number - double(whole)) * 86400.0));
        if (secs == 0)
            return date.toString(QStringLiteral("yyyy-MM-dd"));
        const QTime time = QTime(0, 0).addSecs(int(secs % 86400));
        if (whole == 0)
            return time.toString(QStringLiteral("HH:mm:ss"));
        return date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
            + time.toString(QStringLiteral("HH:mm:ss"));
    }
    case Number:
        break;
    }
    // Whole numbers without a fraction or exponent (phone numbers, codes).
    if (std::isfinite(number) && std::fabs(number) < 1e15 && number == std::floor(number))
        return QString::number(qint64(number));
    return QString::number(number, 'g', 15);
}

// ---------------------------------------------------------------- TxSheet

TxSheetCell TxSheet::Cell(int ARow, int AColumn) const
{
    const auto row = cells.constFind(ARow);
    if (row == cells.constEnd())
        return TxSheetCell();
    return row->value(AColumn);
}

void TxSheet::SetCell(int ARow, int AColumn, const TxSheetCell& ACell)
{
    if (ACell.IsEmpty() || ARow < 0 || AColumn < 0)
        return;
    cells[ARow].insert(AColumn, ACell);
    rowCount = std::max(rowCount, ARow + 1);
    columnCount = std::max(columnCount, AColumn + 1);
}

// ---------------------------------------------------------------- TxSheetFile

QString TxSheetFile::TooLargeMessage(const QString& ASheetName, qint64 ARows, qint64 AColumns)
{
    return QStringLiteral("表格太大：工作表“%1”用到了%2行、%3列，超过了软件一次能读取的%4个单元格。"
                          "请删除表格中多余的行和列，或者分成几个文件后再导入。")
        .arg(ASheetName)
        .arg(ARows)
        .arg(AColumns)
        .arg(MaxCells);
}

TxSheetFile::Format TxSheetFile::DetectFormat(const QString& AFilePath)
{
    QFile file(AFilePath);
    if (!file.open(QIODevice::ReadOnly))
        return fmtUnknown;
    const QByteArray head = file.read(8);
    if (head.startsWith("PK\x03\x04"))
        return fmtXlsx;
    if (head == QByteArray::fromHex("D0CF11E0A1B11AE1"))
        return fmtXls;
    const QString suffix = QFileInfo(AFilePath).suffix().toLower();
    if (suffix == QLatin1String("csv") || suffix == QLatin1String("txt"))
        return fmtCsv;
    return fmtUnknown;
}

bool TxSheetFile::ReadXlsx(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError)
{
    using namespace xsheetfile_detail;
    ASheets.clear();
    QuaZip zip(AFilePath);
    if (!zip.open(QuaZip::mdUnzip)) {
        AError = QStringLiteral("外部表不是预期的格式（无法打开xlsx文件）。");
        return false;
    }
    QByteArray workbook;
    QByteArray rels;
    bool tooLarge = false;
    auto entryTooLarge = [&](const QString& AEntry) {
        AError = QStringLiteral("表格太大：xlsx文件中的“%1”解压后超过%2MB，软件无法读取。")
                     .arg(AEntry)
                     .arg(MaxEntryBytes / (1024 * 1024));
        return false;
    };
    if (!ReadEntry(zip, QStringLiteral("xl/workbook.xml"), workbook, tooLarge)
        || !ReadEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, tooLarge)) {
        if (tooLarge)
            return entryTooLarge(QStringLiteral("workbook"));
        AError = QStringLiteral("外部表不是预期的格式（xlsx文件缺少工作簿）。");
        return false;
    }

    QHash<QString, QString> targets; // relationship id -> part
    {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement
                && xml.name() == QLatin1String("Relationship"))
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                    ResolveTarget(xml.attributes().value(QLatin1String("Target")).toString()));
        }
    }

    struct SheetRef {
        QString name;
        QString part;
    };
    QList<SheetRef> refs;
    bool date1904 = false;
    {
        QXmlStreamReader xml(workbook);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QStringView v = xml.attributes().value(QLatin1String("date1904"));
                date1904
                    = v == QLatin1String("1") || v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
            } else if (xml.name() == QLatin1String("sheet")) {
                QString rid;
                for (const QXmlStreamAttribute& a : xml.attributes())
                    if (a.name() == QLatin1String("id"))
                        rid = a.value().toString();
                refs.append({xml.attributes().value(QLatin1String("name")).toString(), targets.value(rid)});
            }
        }
        if (xml.hasError()) {
            AError = QStringLiteral("外部表不是预期的格式（工作簿无法读取）。");
            return false;
        }
    }

    QStringList shared;
    QByteArray data;
    if (ReadEntry(zip, QStringLiteral("xl/sharedStrings.xml"), data, tooLarge)) {
        QXmlStreamReader xml(data);
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
                // More texts than a readable table can hold cells is no table to read.
                if (shared.size() >= MaxCells)
                    return entryTooLarge(QStringLiteral("sharedStrings"));
                shared.append(ReadRichText(xml));
            }
        }
    } else if (tooLarge) {
        return entryTooLarge(QStringLiteral("sharedStrings"));
    }

    QSet<int> dateStyles;
    if (ReadEntry(zip, QStringLiteral("xl/styles.xml"), data, tooLarge)) {
        QHash<int, QString> codes;
        QXmlStreamReader xml(data);
        bool inCellXfs = false;
        int xfIndex = 0;
        while (!xml.atEnd()) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == QLatin1String("numFmt"))
                    codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                        xml.attributes().value(QLatin1String("formatCode")).toString());
                else if (xml.name() == QLatin1String("cellXfs"))
                    inCellXfs = true;
                else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    if (IsDateFormat(id, codes.value(id)))
                        dateStyles.insert(xfIndex);
                    ++xfIndex;
                }
            } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = false;
            }
        }
    }

    for (const SheetRef& ref : refs) {
        TxSheet sheet;
        sheet.name = ref.name;
        if (!ref.part.isEmpty()) {
            if (DimensionTooLarge(zip, ref.part, ref.name, AError))
                return false;
            if (ReadEntry(zip, ref.part, data, tooLarge)) {
                if (!ReadSheetXml(data, shared, dateStyles, date1904, sheet, AError))
                    return false;
            } else if (tooLarge) {
                return entryTooLarge(ref.name);
            }
        }
        ASheets.append(sheet);
    }
    return true;
}

bool TxSheetFile::ReadXls(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError)
{
    using namespace xsheetfile_detail;
    ASheets.clear();
    AError.clear();
    XlsReader reader;
    const bool ok = reader.Run(QFile::encodeName(AFilePath), ASheets, AError);
    if (!ok)
        ASheets.clear();
    return ok;
}

void TxSheetFile::SetXlsChildFaultForTests(XlsChildFault AFault, int AWallSeconds)
{
    xsheetfile_detail::ChildFault() = AFault;
    xsheetfile_detail::XlsChildWallSeconds() = AWallSeconds;
}

QString TxSheetFile::DecodeCsvBytes(const QByteArray& ABytes)
{
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(ABytes.mid(3));
    if (ABytes.startsWith("\xFF\xFE") || ABytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(
            ABytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(ABytes.mid(2));
    }
    // Windows programs write GBK; UTF-8 without a mark is taken only when
    // every byte sequence is valid UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(ABytes);
    if (!utf8.hasError())
        return asUtf8;
    return prim::FromAnsi(ABytes);
}

QList<QList<QString>> TxSheetFile::ParseCsv(const QString& AText)
{
    QList<QList<QString>> rows;
    QList<QString> row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    const int n = int(AText.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = AText.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && AText.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && AText.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

bool TxSheetFile::ReadCsv(const QString& AFilePath, TxSheet& ASheet, QString& AError)
{
    QFile file(AFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = QStringLiteral("无法读取文件“%1”：%2").arg(AFilePath, file.errorString());
        return false;
    }
    ASheet = TxSheet();
    ASheet.name = QFileInfo(AFilePath).fileName();
    const QList<QList<QString>> rows = ParseCsv(DecodeCsvBytes(file.readAll()));
    for (int r = 0; r < rows.size(); ++r) {
        const QList<QString>& texts = rows.at(r);
        for (int c = 0; c < texts.size(); ++c) {
            if (!xsheetfile_detail::PutCell(ASheet, r, c, TxSheetCell::OfText(texts.at(c)), AError)) {
                ASheet = TxSheet();
                return false;
            }
        }
    }
    return true;
}
