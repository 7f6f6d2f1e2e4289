#include "data/xSheetFile.h"

#include "utils/system/UiServices.h"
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
#include <sys/mman.h>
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
bool ReadEntry(QuaZip& AZip, const QString& AName, QByteArray& AData, bool& ATooLarge,
    qint64 AMaxBytes = TxSheetFile::MaxEntryBytes)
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
    if (file.usize() > AMaxBytes) {
        ATooLarge = true;
        return false;
    }
    constexpr qint64 Chunk = 1 << 20;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(Chunk);
        if (piece.isEmpty())
            break;
        if (AData.size() + piece.size() > AMaxBytes) {
            ATooLarge = true;
            AData.clear();
            return false;
        }
        AData += piece;
    }
    file.close();
    return file.getZipError() == UNZ_OK;
}

// An entry read in place as it unpacks, for the parts that can be large.
// False for a missing or broken entry; ATooLarge when it says it unpacks to
// more than the cap (reading it stops at the cap whatever it says).
bool OpenEntry(QuaZip& AZip, const QString& AName, QuaZipFile& AFile, bool& ATooLarge, qint64 AMaxBytes)
{
    ATooLarge = false;
    QString name = AName;
    if (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    if (!AZip.setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    AFile.setZip(&AZip);
    if (!AFile.open(QIODevice::ReadOnly))
        return false;
    if (AFile.usize() > AMaxBytes) {
        ATooLarge = true;
        AFile.close();
        return false;
    }
    return true;
}

// A part's bytes on their way to the XML parser, counted as they come: the
// parser holds a run of text between two marks ("<", ">") whole before it
// hands it on, so a part of a few blanks repeated (it packs to almost
// nothing) would be held whole, twice its size, before any check sees it.
// The input ends where the part passes the cap, or a run passes the
// longest text a cell can have by far; Stop() then says which.
class TCappedPartInput : public QIODevice {
public:
    enum class TStop { None, Part, Run };
    // Far above a cell's 32,767 characters, even written as character references.
    static constexpr qint64 MaxRunBytes = 16LL * 1024 * 1024;

    TCappedPartInput(QIODevice& ASource, qint64 AMaxBytes)
        : m_source(ASource)
        , m_maxBytes(AMaxBytes)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return m_stop != TStop::None || m_source.atEnd(); }
    TStop Stop() const { return m_stop; }

protected:
    qint64 readData(char* AData, qint64 AMaxLength) override
    {
        if (m_stop != TStop::None)
            return -1;
        const qint64 n = m_source.read(AData, AMaxLength);
        if (n <= 0)
            return n;
        m_read += n;
        qint64 i = n;
        while (i > 0 && AData[i - 1] != '<' && AData[i - 1] != '>')
            --i;
        m_run = i > 0 ? n - i : m_run + n;
        if (m_read > m_maxBytes)
            m_stop = TStop::Part;
        else if (m_run > MaxRunBytes)
            m_stop = TStop::Run;
        return m_stop == TStop::None ? n : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& m_source;
    qint64 m_maxBytes;
    qint64 m_read = 0;
    qint64 m_run = 0;
    TStop m_stop = TStop::None;
};

// The shop names a part of its workbook by what Excel shows: a worksheet by
// its tab, the file's own parts by what they hold, never by their inner file
// names ("sharedStrings.xml").
QString SheetPart(const QString& ASheetName)
{
    return QStringLiteral("工作表“%1”").arg(ASheetName);
}
const QString SharedTextsPart = QStringLiteral("单元格文字");
const QString WorkbookPart = QStringLiteral("工作簿目录");
const QString StylesPart = QStringLiteral("单元格格式");

QString LongRunMessage(const QString& APart)
{
    return QStringLiteral("表格文件中的%1里有一段超过%2MB的连续文字（或空白），"
                          "这不是Excel等软件保存的正常表格，软件无法读取。")
        .arg(APart)
        .arg(TCappedPartInput::MaxRunBytes / (1024 * 1024));
}

// What the parser was stopped with when a part declares a document type.
const QString& DtdStop()
{
    static const QString stop = QStringLiteral("DTD");
    return stop;
}

// The next token of a part. Our parts never declare a document type; one
// that does could define entities that expand a few bytes into gigabytes
// (or into nothing, so that the sheet seems empty): it stops the read.
QXmlStreamReader::TokenType NextToken(QXmlStreamReader& AXml)
{
    const QXmlStreamReader::TokenType token = AXml.readNext();
    if (token != QXmlStreamReader::DTD)
        return token;
    AXml.raiseError(DtdStop());
    return QXmlStreamReader::Invalid;
}

bool StoppedAtDtd(const QXmlStreamReader& AXml)
{
    return AXml.hasError() && AXml.errorString() == DtdStop();
}

QString DtdMessage(const QString& APart)
{
    return QStringLiteral("表格文件中的%1带有文档类型定义（DTD），这不是Excel等软件保存的正常表格，"
                          "可能是被人恶意改造过的文件，为安全起见不予读取。")
        .arg(APart);
}

// Why a part could not be read, for the user.
QString PartError(const QXmlStreamReader& AXml, const QString& APart)
{
    if (StoppedAtDtd(AXml))
        return DtdMessage(APart);
    return QStringLiteral("外部表不是预期的格式（表格文件中的%1无法读取：%2）。")
        .arg(APart, AXml.errorString());
}

QString EntryTooLargeMessage(const QString& AEntry, qint64 AMaxBytes = TxSheetFile::MaxEntryBytes)
{
    return QStringLiteral("表格太大：表格文件中的%1解压后超过%2MB，软件无法读取。")
        .arg(AEntry)
        .arg(AMaxBytes / (1024 * 1024));
}

QString SharedTextsTooMuchMessage(qint64 AMaxBytes)
{
    return QStringLiteral("表格太大：表格文件中的单元格文字超过软件能容纳的%1MB，软件无法读取。")
        .arg(AMaxBytes / (1024 * 1024));
}

// Why a capped part stopped, for the user; empty when it did not.
QString StopMessage(const TCappedPartInput& AInput, const QString& APart, qint64 AMaxBytes)
{
    switch (AInput.Stop()) {
    case TCappedPartInput::TStop::Part:
        return EntryTooLargeMessage(APart, AMaxBytes);
    case TCappedPartInput::TStop::Run:
        return LongRunMessage(APart);
    case TCappedPartInput::TStop::None:
        break;
    }
    return QString();
}

// Whether a cell may be stored: within the columns read, and the table
// would not then span more than the cap (AError says so when not).
bool RoomFor(const TxSheet& ASheet, int ARow, int AColumn, const TxSheetLimits& ALimits, QString& AError)
{
    const qint64 rows = std::max(ASheet.rowCount, ARow + 1);
    const qint64 columns = std::max(ASheet.columnCount, AColumn + 1);
    if (rows * columns > ALimits.MaxCells) {
        AError = TxSheetFile::TooLargeSoFarMessage(ASheet.name, rows, columns, ALimits.MaxCells);
        return false;
    }
    if (ALimits.MaxRows > 0 && rows > ALimits.MaxRows) {
        AError = TxSheetFile::TooManyRowsMessage(ASheet.name, ALimits.MaxRows) + ALimits.RowsReason;
        return false;
    }
    if (ALimits.MaxHeldBytes > 0 && ASheet.HeldBytes() > ALimits.MaxHeldBytes) {
        AError = TxSheetFile::TooMuchHeldMessage(ASheet.name, rows, ALimits.MaxHeldBytes);
        return false;
    }
    return true;
}

// A read stopped at the cap: what it held so far is given back at once.
bool Refused(TxSheet& ASheet)
{
    const QString name = ASheet.name;
    ASheet = TxSheet();
    ASheet.name = name;
    return false;
}

// Stores the cell unless the table would then span more than the cap;
// a cell right of the columns read is passed over.
bool PutCell(TxSheet& ASheet, int ARow, int AColumn, const TxSheetCell& ACell, QString& AError,
    const TxSheetLimits& ALimits = TxSheetLimits())
{
    if (ACell.IsEmpty() || AColumn >= ALimits.MaxColumns)
        return true;
    if (!RoomFor(ASheet, ARow, AColumn, ALimits, AError))
        return false;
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
bool DimensionTooLarge(QuaZip& AZip, const QString& APart, const QString& ASheetName,
    const TxSheetLimits& ALimits, QString& AError)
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
        || rows * std::min<qint64>(columns, ALimits.MaxColumns) <= ALimits.MaxCells)
        return false;
    AError = TxSheetFile::TooLargeMessage(ASheetName, rows, columns, ALimits.MaxCells);
    return true;
}

// Reads the sheet part as it unpacks from AEntry; AProgress after every
// few rows.
bool ReadSheetXml(QuaZipFile& AEntry, const std::vector<TxSheet::TTextRef>& AShared,
    const QSet<int>& ADateStyles, bool A1904, const TxSheetLimits& ALimits, TxSheet& ASheet, QString& AError,
    const std::function<void()>& AProgress)
{
    TCappedPartInput input(AEntry, ALimits.MaxEntryBytes);
    QXmlStreamReader xml(&input);
    int rowsSeen = 0;
    int rowIndex = -1;
    bool inRow = false;
    int nextCol = 0;
    while (!xml.atEnd()) {
        if (NextToken(xml) != QXmlStreamReader::StartElement)
            continue;
        if (AProgress && xml.name() == QLatin1String("row") && ++rowsSeen % 4096 == 0)
            AProgress();
        if (xml.name() == QLatin1String("dimension")) {
            qint64 rows = 0, columns = 0;
            if (ReadDimension(xml.attributes().value(QLatin1String("ref")), rows, columns)
                && rows * std::min<qint64>(columns, ALimits.MaxColumns) > ALimits.MaxCells) {
                AError = TxSheetFile::TooLargeMessage(ASheet.name, rows, columns, ALimits.MaxCells);
                return false;
            }
        } else if (xml.name() == QLatin1String("row")) {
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
            if (col >= kMaxColumns || col >= ALimits.MaxColumns) {
                if (col < kMaxColumns)
                    nextCol = col + 1;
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
                // A shared text is stored where it is kept, not copied.
                bool ok = false;
                const int index = value.toInt(&ok);
                if (ok && index >= 0 && size_t(index) < AShared.size() && AShared[size_t(index)].Length > 0) {
                    if (!RoomFor(ASheet, rowIndex, col, ALimits, AError))
                        return Refused(ASheet);
                    ASheet.SetTextCell(rowIndex, col, AShared[size_t(index)]);
                }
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
            if (!PutCell(ASheet, rowIndex, col, cell, AError, ALimits))
                return Refused(ASheet);
        }
    }
    if (input.Stop() != TCappedPartInput::TStop::None) {
        AError = StopMessage(input, SheetPart(ASheet.name), ALimits.MaxEntryBytes);
        return Refused(ASheet);
    }
    if (StoppedAtDtd(xml)) {
        AError = DtdMessage(SheetPart(ASheet.name));
        return false;
    }
    if (xml.hasError() || AEntry.getZipError() != UNZ_OK) {
        AError = QStringLiteral("工作表“%1”的内容无法读取：%2")
                     .arg(ASheet.name, xml.hasError() ? xml.errorString() : QStringLiteral("压缩数据损坏"));
        return false;
    }
    return true;
}

// ---- csv ----

// Fields and rows of csv text fed piece by piece: a row is handed on as
// soon as it ends, so a long file is never held as rows of texts. A field
// in double quotes may hold commas, line breaks and doubled quotes; a quote
// or a line break split between two pieces reads as if it were not.
class CsvParser {
public:
    using TRowSink = std::function<bool(QList<QString>& ARow)>;
    explicit CsvParser(TRowSink ASink)
        : m_sink(std::move(ASink))
    {
    }

    // False once the sink refused a row.
    bool Feed(QStringView AText)
    {
        for (const QChar c : AText) {
            if (m_afterCr) {
                m_afterCr = false;
                if (c == QLatin1Char('\n'))
                    continue;
            }
            if (m_quoteInQuotes) {
                m_quoteInQuotes = false;
                if (c == QLatin1Char('"')) {
                    m_field += c;
                    continue;
                }
                m_quoted = false;
            }
            if (m_quoted) {
                if (c == QLatin1Char('"'))
                    m_quoteInQuotes = true;
                else
                    m_field += c;
            } else if (c == QLatin1Char('"') && !m_fieldStarted) {
                m_quoted = true;
                m_fieldStarted = true;
            } else if (c == QLatin1Char(',')) {
                EndField();
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                EndField();
                if (!EndRow())
                    return false;
                m_afterCr = c == QLatin1Char('\r');
            } else {
                m_field += c;
                m_fieldStarted = true;
            }
        }
        return true;
    }

    // The last row when the text does not end with a line break.
    bool Finish()
    {
        m_quoteInQuotes = false;
        m_quoted = false;
        if (m_fieldStarted || !m_field.isEmpty() || !m_row.isEmpty()) {
            EndField();
            return EndRow();
        }
        return true;
    }

private:
    void EndField()
    {
        // A copy of the text's own size; the field keeps its buffer for the next.
        m_row.append(QString(m_field.constData(), m_field.size()));
        m_field.resize(0);
        m_fieldStarted = false;
    }
    bool EndRow()
    {
        const bool go = m_sink(m_row);
        m_row.clear();
        return go;
    }

    TRowSink m_sink;
    QList<QString> m_row;
    QString m_field;
    bool m_quoted = false;
    bool m_quoteInQuotes = false; // a quote inside quotes: doubled, or the end
    bool m_fieldStarted = false;
    bool m_afterCr = false;
};

// How the bytes of a csv file are decoded (see DecodeCsvBytes).
enum class CsvEncoding { Utf8Bom, Utf16LE, Utf16BE, Utf8, Gbk };

// The length of the front of ABytes that ends on a whole character of the
// encoding; the rest waits for the next piece.
qsizetype WholeCharacters(const QByteArray& ABytes, CsvEncoding AEncoding)
{
    const qsizetype n = ABytes.size();
    if (AEncoding == CsvEncoding::Gbk) {
        // GBK lead bytes are 0x81..0xFE, each with one more byte.
        qsizetype i = 0;
        while (i < n) {
            const auto b = static_cast<unsigned char>(ABytes.at(i));
            if (b >= 0x81 && b <= 0xFE) {
                if (i + 1 >= n)
                    return i;
                i += 2;
            } else {
                ++i;
            }
        }
        return n;
    }
    if (AEncoding == CsvEncoding::Utf16LE || AEncoding == CsvEncoding::Utf16BE)
        return n; // the decoder keeps half a character itself
    // UTF-8: a sequence begun in the last three bytes may go on.
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, n); ++back) {
        const auto b = static_cast<unsigned char>(ABytes.at(n - back));
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte
        const int length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? n - back : n;
    }
    return n;
}

constexpr qint64 CsvPiece = 1 << 20;

// Reads AFile from its start in pieces that end on whole characters,
// decoded; AUse gets each piece (false from it stops).
bool ReadCsvPieces(
    QFile& AFile, CsvEncoding AEncoding, const std::function<bool(const QString&, qint64)>& AUse)
{
    AFile.seek(0);
    if (AEncoding == CsvEncoding::Utf8Bom || AEncoding == CsvEncoding::Utf16LE
        || AEncoding == CsvEncoding::Utf16BE)
        AFile.read(AEncoding == CsvEncoding::Utf8Bom ? 3 : 2);
    QStringDecoder utf16(
        AEncoding == CsvEncoding::Utf16BE ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE);
    QByteArray pending;
    for (;;) {
        const QByteArray piece = AFile.read(CsvPiece);
        const bool last = piece.isEmpty();
        pending += piece;
        const qsizetype whole = last ? pending.size() : WholeCharacters(pending, AEncoding);
        const QByteArray bytes = pending.left(whole);
        pending.remove(0, whole);
        QString text;
        switch (AEncoding) {
        case CsvEncoding::Utf16LE:
        case CsvEncoding::Utf16BE:
            text = utf16.decode(bytes);
            break;
        case CsvEncoding::Gbk:
            text = prim::FromAnsi(bytes);
            break;
        default:
            text = QString::fromUtf8(bytes);
        }
        if (!AUse(text, AFile.pos()))
            return false;
        if (last)
            return true;
    }
}

// The encoding DecodeCsvBytes would take for the whole file, found piece by piece.
CsvEncoding DetectCsvEncoding(QFile& AFile)
{
    AFile.seek(0);
    const QByteArray head = AFile.peek(3);
    if (head.startsWith("\xEF\xBB\xBF"))
        return CsvEncoding::Utf8Bom;
    if (head.startsWith("\xFF\xFE"))
        return CsvEncoding::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return CsvEncoding::Utf16BE;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray pending;
    for (;;) {
        const QByteArray piece = AFile.read(CsvPiece);
        const bool last = piece.isEmpty();
        pending += piece;
        const qsizetype whole = last ? pending.size() : WholeCharacters(pending, CsvEncoding::Utf8);
        // Decoded for the check alone (the decoder works when its result is taken).
        const QString checked = utf8.decode(QByteArrayView(pending).first(whole));
        if (utf8.hasError())
            return CsvEncoding::Gbk;
        pending.remove(0, whole);
        if (last)
            return CsvEncoding::Utf8;
    }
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

// What the child may map on top of the address space it inherits.
constexpr rlim_t XlsChildMemoryBytes = rlim_t(2) * 1024 * 1024 * 1024;

// The address space the child starts with: the parent's, which under a
// desktop session already holds gigabytes of reserved mappings (Qt, the
// graphics drivers, the database client). Plain open/read only: the child
// of a threaded program. 0 when it cannot be read.
rlim_t InheritedAddressSpaceBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64];
    ssize_t n = -1;
    do
        n = ::read(fd, text, sizeof text);
    while (n < 0 && errno == EINTR);
    ::close(fd);
    rlim_t pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
        pages = pages * 10 + rlim_t(text[i] - '0');
    return pages * rlim_t(::sysconf(_SC_PAGESIZE));
}

// Bounds what the child adds to its address space, never below a limit the
// user has set already.
void LimitChildMemory()
{
    const rlim_t inherited = InheritedAddressSpaceBytes();
    if (inherited == 0)
        return;
    rlimit memory {};
    if (::getrlimit(RLIMIT_AS, &memory) != 0)
        return;
    const rlim_t bound = inherited + XlsChildMemoryBytes;
    if (memory.rlim_max == RLIM_INFINITY || bound < memory.rlim_max)
        memory.rlim_max = bound;
    memory.rlim_cur = std::min(memory.rlim_cur, memory.rlim_max);
    ::setrlimit(RLIMIT_AS, &memory);
}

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
    LimitChildMemory();
#endif
    switch (ChildFault()) {
    case TxSheetFile::XlsChildFault::Crash:
        std::abort();
        break;
    case TxSheetFile::XlsChildFault::Hang:
        for (;;)
            ::pause();
    case TxSheetFile::XlsChildFault::Greedy: {
        // A library that asks for more than the bound gets nothing and gives up.
        void* more = ::mmap(nullptr, size_t(XlsChildMemoryBytes) + (size_t(64) << 20), PROT_READ | PROT_WRITE,
            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (more == MAP_FAILED)
            std::abort();
        break;
    }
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
        // Progress by the cells of the sheet being read, of its own size.
        TUiWorkProgress progress(TxSheetFile::ReadingText());
        qint64 sheetCells = 0;
        qint64 cellsRead = 0;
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
                sheetCells = qint64(rows) * qint64(cols);
                cellsRead = 0;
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
                if (++cellsRead % 4096 == 0)
                    progress.Set(cellsRead, sheetCells);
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

namespace xsheetfile_detail {

// Characters a block of texts holds; a longer text gets a block of its own.
constexpr qsizetype TextBlock = 1 << 20;

} // namespace xsheetfile_detail

void TxSheet::SortCells() const
{
    if (m_sorted)
        return;
    // Stable: of two cells at one place the later stored stays, as SetCell promises.
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const TEntry& A, const TEntry& B) {
        return A.Row != B.Row ? A.Row < B.Row : A.Column < B.Column;
    });
    std::deque<TEntry> unique;
    for (const TEntry& e : m_cells) {
        if (!unique.empty() && unique.back().Row == e.Row && unique.back().Column == e.Column)
            unique.back() = e;
        else
            unique.push_back(e);
    }
    m_cells = std::move(unique);
    m_sorted = true;
}

std::deque<TxSheet::TEntry>::const_iterator TxSheet::Find(int ARow, int AColumn) const
{
    SortCells();
    return std::lower_bound(m_cells.cbegin(), m_cells.cend(), std::pair(ARow, AColumn),
        [](const TEntry& E, const std::pair<int, int>& P) {
            return E.Row != P.first ? E.Row < P.first : E.Column < P.second;
        });
}

TxSheetCell TxSheet::Cell(int ARow, int AColumn) const
{
    const auto at = Find(ARow, AColumn);
    if (at == m_cells.cend() || at->Row != ARow || at->Column != AColumn)
        return TxSheetCell();
    if (at->Kind == TxSheetCell::Text) {
        const QString& block = (*m_texts)[size_t(at->Text >> 32)];
        return TxSheetCell::OfText(QString(block.constData() + (at->Text & 0xFFFFFFFFu), at->Length));
    }
    return TxSheetCell::OfNumber(at->Number, TxSheetCell::Kind(at->Kind));
}

void TxSheet::ForEachCell(const std::function<void(int, int, const TxSheetCell&)>& AUse) const
{
    SortCells();
    for (const TEntry& e : m_cells) {
        if (e.Kind == TxSheetCell::Text) {
            const QString& block = (*m_texts)[size_t(e.Text >> 32)];
            AUse(e.Row, e.Column,
                TxSheetCell::OfText(QString(block.constData() + (e.Text & 0xFFFFFFFFu), e.Length)));
        } else {
            AUse(e.Row, e.Column, TxSheetCell::OfNumber(e.Number, TxSheetCell::Kind(e.Kind)));
        }
    }
}

void TxSheet::ForEachPlace(const std::function<void(int, int)>& AUse) const
{
    SortCells();
    for (const TEntry& e : m_cells)
        AUse(e.Row, e.Column);
}

QStringList TxSheet::RowTexts(int ARow, int AColumns) const
{
    const int columns = std::max(0, AColumns);
    QStringList row(columns);
    for (auto it = Find(ARow, 0); it != m_cells.cend() && it->Row == ARow && it->Column < columns; ++it) {
        if (it->Kind == TxSheetCell::Text) {
            const QString& block = (*m_texts)[size_t(it->Text >> 32)];
            row[it->Column] = QString(block.constData() + (it->Text & 0xFFFFFFFFu), it->Length);
        } else {
            row[it->Column] = TxSheetCell::OfNumber(it->Number, TxSheetCell::Kind(it->Kind)).AsText();
        }
    }
    return row;
}

QList<QStringList> TxSheet::TextRows(int AColumns) const
{
    SortCells();
    const int columns = std::max(0, std::min(columnCount, AColumns));
    QList<QStringList> rows;
    rows.reserve(rowCount);
    auto it = m_cells.cbegin();
    for (int r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            while (it != m_cells.cend() && (it->Row < r || (it->Row == r && it->Column < c)))
                ++it;
            if (it == m_cells.cend() || it->Row != r || it->Column != c) {
                row << QString();
            } else if (it->Kind == TxSheetCell::Text) {
                const QString& block = (*m_texts)[size_t(it->Text >> 32)];
                row << QString(block.constData() + (it->Text & 0xFFFFFFFFu), it->Length);
            } else {
                row << TxSheetCell::OfNumber(it->Number, TxSheetCell::Kind(it->Kind)).AsText();
            }
        }
        rows << row;
    }
    return rows;
}

int TxSheet::CellCountOfRow(int ARow) const
{
    int count = 0;
    for (auto it = Find(ARow, 0); it != m_cells.cend() && it->Row == ARow; ++it)
        ++count;
    return count;
}

TxSheet::TTextRef TxSheet::AddText(QStringView AText)
{
    if (!m_texts)
        m_texts = std::make_shared<std::vector<QString>>();
    std::vector<QString>& texts = *m_texts;
    const qsizetype length = AText.size();
    if (texts.empty() || texts.back().size() + length > texts.back().capacity()) {
        texts.emplace_back();
        texts.back().reserve(std::max(xsheetfile_detail::TextBlock, length));
        m_textBytes += qint64(texts.back().capacity()) * qint64(sizeof(QChar));
    }
    QString& block = texts.back();
    const TTextRef ref {(quint64(texts.size() - 1) << 32) | quint64(block.size()), quint32(length)};
    block.append(AText); // within the block's room: never moved
    return ref;
}

void TxSheet::SetTextCell(int ARow, int AColumn, TTextRef AText)
{
    if (AText.Length == 0 || ARow < 0 || AColumn < 0)
        return;
    Store(ARow, AColumn, TxSheetCell::Text, AText.Length, AText.At);
}

void TxSheet::Store(int ARow, int AColumn, int AKind, quint32 ALength, quint64 AValue)
{
    if (!m_cells.empty()) {
        const TEntry& last = m_cells.back();
        if (last.Row > ARow || (last.Row == ARow && last.Column >= AColumn))
            m_sorted = false;
    }
    if (AKind == TxSheetCell::Text) {
        const size_t block = size_t(AValue >> 32);
        if (block >= m_blockLastRow.size())
            m_blockLastRow.resize(block + 1, -1);
        m_blockLastRow[block] = std::max(m_blockLastRow[block], ARow);
    }
    TEntry e;
    e.Row = ARow;
    e.Column = AColumn;
    e.Kind = AKind;
    e.Length = ALength;
    e.Text = AValue;
    m_cells.push_back(e);
    rowCount = std::max(rowCount, ARow + 1);
    columnCount = std::max(columnCount, AColumn + 1);
}

void TxSheet::ReleaseRowsBefore(int ARow)
{
    SortCells();
    while (!m_cells.empty() && m_cells.front().Row < ARow)
        m_cells.pop_front(); // a chunk left empty is freed
    if (!m_texts || m_texts.use_count() != 1)
        return;
    std::vector<QString>& texts = *m_texts;
    for (size_t b = 0; b < texts.size(); ++b) {
        const int last = b < m_blockLastRow.size() ? m_blockLastRow[b] : -1;
        if (last < ARow && !texts[b].isNull()) {
            m_textBytes -= qint64(texts[b].capacity()) * qint64(sizeof(QChar));
            texts[b] = QString();
        }
    }
}

void TxSheet::SetCell(int ARow, int AColumn, const TxSheetCell& ACell)
{
    if (ACell.IsEmpty() || ARow < 0 || AColumn < 0)
        return;
    if (ACell.kind == TxSheetCell::Text) {
        const TTextRef ref = AddText(ACell.text);
        Store(ARow, AColumn, TxSheetCell::Text, ref.Length, ref.At);
    } else {
        quint64 bits = 0;
        static_assert(sizeof(bits) == sizeof(ACell.number));
        std::memcpy(&bits, &ACell.number, sizeof(bits));
        Store(ARow, AColumn, int(ACell.kind), 0, bits);
    }
}

// ---------------------------------------------------------------- TxSheetFile

QString TxSheetFile::TooManyRowsMessage(const QString& ASheetName, qint64 AMaxRows)
{
    return QStringLiteral("表格太大：工作表“%1”多于%2行，软件无法读取。").arg(ASheetName).arg(AMaxRows);
}

QString TxSheetFile::TooMuchHeldMessage(const QString& ASheetName, qint64 ARows, qint64 AMaxBytes)
{
    return QStringLiteral(
        "表格太大：工作表“%1”的文字太多，读到第%2行时已超过软件能容纳的%3MB，软件无法读取。")
        .arg(ASheetName)
        .arg(ARows)
        .arg(AMaxBytes / (1024 * 1024));
}

QString TxSheetFile::TooLargeSoFarMessage(
    const QString& ASheetName, qint64 ARows, qint64 AColumns, qint64 AMaxCells)
{
    return QStringLiteral("表格太大：工作表“%1”读到第%2行、第%3列时已超过软件一次能读取的%4个单元格，"
                          "没有再读下去。请删除表格中多余的行和列，或者分成几个文件后再导入。")
        .arg(ASheetName)
        .arg(ARows)
        .arg(AColumns)
        .arg(AMaxCells);
}

QString TxSheetFile::TooLargeMessage(
    const QString& ASheetName, qint64 ARows, qint64 AColumns, qint64 AMaxCells)
{
    return QStringLiteral("表格太大：工作表“%1”用到了%2行、%3列，超过了软件一次能读取的%4个单元格。"
                          "请删除表格中多余的行和列，或者分成几个文件后再导入。")
        .arg(ASheetName)
        .arg(ARows)
        .arg(AColumns)
        .arg(AMaxCells);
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

namespace xsheetfile_detail {

// The workbook's sheets, or (ADefaultOnly) only "Sheet1" or else the first.
bool ReadWorkbook(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError,
    const TxSheetLimits& ALimits, bool ADefaultOnly)
{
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
        AError = EntryTooLargeMessage(AEntry, ALimits.MaxEntryBytes);
        return false;
    };
    if (!ReadEntry(zip, QStringLiteral("xl/workbook.xml"), workbook, tooLarge)
        || !ReadEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, tooLarge)) {
        if (tooLarge)
            return entryTooLarge(WorkbookPart);
        AError = QStringLiteral("外部表不是预期的格式（xlsx文件缺少工作簿）。");
        return false;
    }

    QHash<QString, QString> targets; // relationship id -> part
    {
        QXmlStreamReader xml(rels);
        while (!xml.atEnd()) {
            if (NextToken(xml) == QXmlStreamReader::StartElement
                && xml.name() == QLatin1String("Relationship"))
                targets.insert(xml.attributes().value(QLatin1String("Id")).toString(),
                    ResolveTarget(xml.attributes().value(QLatin1String("Target")).toString()));
        }
        if (xml.hasError()) {
            AError = PartError(xml, WorkbookPart);
            return false;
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
            if (NextToken(xml) != QXmlStreamReader::StartElement)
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
        if (StoppedAtDtd(xml)) {
            AError = DtdMessage(WorkbookPart);
            return false;
        }
        if (xml.hasError()) {
            AError = QStringLiteral("外部表不是预期的格式（工作簿无法读取）。");
            return false;
        }
    }

    if (ADefaultOnly && !refs.isEmpty()) {
        qsizetype chosen = 0;
        for (qsizetype i = 0; i < refs.size(); ++i)
            if (refs.at(i).name.compare(QLatin1String("Sheet1"), Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
        refs = {refs.at(chosen)};
    }
    // A sheet that says it is too large is refused before anything is
    // unpacked, the shared texts included.
    for (const SheetRef& ref : refs)
        if (!ref.part.isEmpty() && DimensionTooLarge(zip, ref.part, ref.name, ALimits, AError))
            return false;

    // Progress by the unpacked bytes of the large parts: the texts and the sheets.
    TUiWorkProgress progress(TxSheetFile::ReadingText());
    qint64 total = 0;
    qint64 done = 0;
    const auto declaredSize = [&zip, &ALimits](const QString& APart) -> qint64 {
        QString name = APart;
        if (name.startsWith(QLatin1Char('/')))
            name.remove(0, 1);
        QuaZipFileInfo64 info;
        if (!zip.setCurrentFile(name, QuaZip::csInsensitive) || !zip.getCurrentFileInfo(&info))
            return 0;
        return qint64(std::min<quint64>(info.uncompressedSize, quint64(ALimits.MaxEntryBytes)));
    };
    total += declaredSize(QStringLiteral("xl/sharedStrings.xml"));
    for (const SheetRef& ref : refs)
        if (!ref.part.isEmpty())
            total += declaredSize(ref.part);

    // The shared texts are kept once, with the sheets' own texts; a cell
    // refers to its text where it is kept.
    TxSheet texts;
    std::vector<TxSheet::TTextRef> shared;
    {
        QuaZipFile entry;
        if (OpenEntry(zip, QStringLiteral("xl/sharedStrings.xml"), entry, tooLarge, ALimits.MaxEntryBytes)) {
            TCappedPartInput input(entry, ALimits.MaxEntryBytes);
            QXmlStreamReader xml(&input);
            while (!xml.atEnd()) {
                if (NextToken(xml) == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
                    // More texts than a readable table can hold cells is no table
                    // to read, however small they are: the user is told so.
                    if (qint64(shared.size()) >= ALimits.MaxCells) {
                        AError
                            = QStringLiteral("表格太大：表格文件中不同的单元格文字超过%1条，软件无法读取。")
                                  .arg(ALimits.MaxCells);
                        return false;
                    }
                    shared.push_back(texts.AddText(ReadRichText(xml)));
                    // Counted as they are kept, not only once a cell uses them.
                    if (ALimits.MaxHeldBytes > 0 && texts.HeldBytes() > ALimits.MaxHeldBytes) {
                        AError = SharedTextsTooMuchMessage(ALimits.MaxHeldBytes);
                        return false;
                    }
                    if (shared.size() % 4096 == 0)
                        progress.Set(entry.pos(), total);
                }
            }
            if (input.Stop() != TCappedPartInput::TStop::None) {
                AError = StopMessage(input, SharedTextsPart, ALimits.MaxEntryBytes);
                return false;
            }
            if (xml.hasError() || entry.getZipError() != UNZ_OK) {
                AError = xml.hasError()
                    ? PartError(xml, SharedTextsPart)
                    : QStringLiteral(
                        "外部表不是预期的格式（表格文件中的单元格文字无法读取：压缩数据损坏）。");
                return false;
            }
            done += entry.pos();
        } else if (tooLarge) {
            return entryTooLarge(SharedTextsPart);
        }
    }

    QSet<int> dateStyles;
    QByteArray data;
    if (ReadEntry(zip, QStringLiteral("xl/styles.xml"), data, tooLarge)) {
        QHash<int, QString> codes;
        QXmlStreamReader xml(data);
        bool inCellXfs = false;
        int xfIndex = 0;
        while (!xml.atEnd()) {
            const auto token = NextToken(xml);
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
        if (xml.hasError()) {
            AError = PartError(xml, StylesPart);
            return false;
        }
    }

    for (const SheetRef& ref : refs) {
        TxSheet sheet;
        sheet.name = ref.name;
        sheet.ShareTextsWith(texts);
        if (!ref.part.isEmpty()) {
            QuaZipFile entry;
            if (OpenEntry(zip, ref.part, entry, tooLarge, ALimits.MaxEntryBytes)) {
                const auto tick = [&] { progress.Set(done + entry.pos(), total); };
                if (!ReadSheetXml(entry, shared, dateStyles, date1904, ALimits, sheet, AError, tick))
                    return false;
                done += entry.pos();
            } else if (tooLarge) {
                return entryTooLarge(SheetPart(ref.name));
            }
        }
        ASheets.append(std::move(sheet));
    }
    return true;
}

} // namespace xsheetfile_detail

bool TxSheetFile::ReadXlsx(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError)
{
    return xsheetfile_detail::ReadWorkbook(AFilePath, ASheets, AError, TxSheetLimits(), false);
}

bool TxSheetFile::ReadDefaultSheet(
    const QString& AFilePath, TxSheet& ASheet, QString& AError, const TxSheetLimits& ALimits)
{
    ASheet = TxSheet();
    switch (DetectFormat(AFilePath)) {
    case fmtCsv:
        return ReadCsv(AFilePath, ASheet, AError, ALimits);
    case fmtXlsx:
    case fmtXls: {
        // An .xls sheet holds at most 65,536 rows: its reader's own caps hold.
        QList<TxSheet> sheets;
        const bool ok = DetectFormat(AFilePath) == fmtXlsx
            ? xsheetfile_detail::ReadWorkbook(AFilePath, sheets, AError, ALimits, true)
            : ReadXls(AFilePath, sheets, AError);
        if (!ok)
            return false;
        if (sheets.isEmpty())
            return true;
        qsizetype chosen = 0;
        for (qsizetype i = 0; i < sheets.size(); ++i)
            if (sheets.at(i).name.compare(QLatin1String("Sheet1"), Qt::CaseInsensitive) == 0) {
                chosen = i;
                break;
            }
        // Taken over, not copied.
        ASheet = std::move(sheets[chosen]);
        return true;
    }
    default:
        AError = QStringLiteral("不是Excel或csv文件：%1").arg(QFileInfo(AFilePath).fileName());
        return false;
    }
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
    xsheetfile_detail::CsvParser parser([&rows](QList<QString>& ARow) {
        rows.append(ARow);
        return true;
    });
    parser.Feed(AText);
    parser.Finish();
    return rows;
}

bool TxSheetFile::ReadCsv(
    const QString& AFilePath, TxSheet& ASheet, QString& AError, const TxSheetLimits& ALimits)
{
    using namespace xsheetfile_detail;
    QFile file(AFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        AError = QStringLiteral("无法读取文件“%1”：%2").arg(AFilePath, file.errorString());
        return false;
    }
    ASheet = TxSheet();
    ASheet.name = QFileInfo(AFilePath).fileName();
    TUiWorkProgress progress(ReadingText());
    // The encoding is decided on the whole file first (a read of its bytes
    // only), then the file is read again into cells.
    const qint64 size = file.size();
    const CsvEncoding encoding = DetectCsvEncoding(file);
    progress.Set(1, 10);
    int r = 0;
    bool refused = false;
    CsvParser parser([&](QList<QString>& ARow) {
        for (int c = 0; c < ARow.size(); ++c) {
            if (!PutCell(ASheet, r, c, TxSheetCell::OfText(ARow.at(c)), AError, ALimits)) {
                refused = true;
                return false;
            }
        }
        ++r;
        return true;
    });
    const bool read = ReadCsvPieces(file, encoding, [&](const QString& AText, qint64 APos) {
        progress.Set(size + 9 * APos, 10 * std::max<qint64>(size, 1));
        return parser.Feed(AText);
    });
    if (refused || !read || !parser.Finish()) {
        ASheet = TxSheet();
        if (!refused)
            AError = QStringLiteral("无法读取文件“%1”：%2").arg(AFilePath, file.errorString());
        return false;
    }
    return true;
}

QString TxSheetFile::ReadingText()
{
    return QStringLiteral("正在读取表格，请稍候...");
}
