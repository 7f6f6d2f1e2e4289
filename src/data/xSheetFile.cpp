#include "data/xSheetFile.h"

#include "utils/text/TextPrimitives.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <freexl.h>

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

bool ReadSheetXml(const QByteArray& AData, const QStringList& AShared, const QSet<int>& ADateStyles,
    bool A1904, TxSheet& ASheet, QString& AError)
{
    QXmlStreamReader xml(AData);
    int rowIndex = -1;
    bool inRow = false;
    int nextCol = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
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
            if (!PutCell(ASheet, rowIndex, col, cell, AError))
                return false;
        }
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
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(AFilePath).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        AError = QStringLiteral("外部表不是预期的格式（无法读取xls文件）。");
        return false;
    }
    unsigned int sheetCount = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount);
    bool ok = true;
    QString tooLargeError;
    for (unsigned int s = 0; s < sheetCount && ok; ++s) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) != FREEXL_OK
            || freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) != FREEXL_OK
            || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            ok = false;
            break;
        }
        TxSheet sheet;
        sheet.name = QString::fromUtf8(name);
        for (unsigned int r = 0; r < rows && ok; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value;
                TxSheetCell cell;
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK) {
                    switch (value.type) {
                    case FREEXL_CELL_INT:
                        cell = TxSheetCell::OfNumber(value.value.int_value);
                        break;
                    case FREEXL_CELL_DOUBLE:
                        cell = TxSheetCell::OfNumber(value.value.double_value);
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        cell = TxSheetCell::OfText(QString::fromUtf8(value.value.text_value));
                        break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME: {
                        const QString text = QString::fromUtf8(value.value.text_value);
                        double days = 0;
                        cell = ParseFreeXlDate(text, days) ? TxSheetCell::OfNumber(days, TxSheetCell::Date)
                                                           : TxSheetCell::OfText(text);
                        break;
                    }
                    default:
                        break;
                    }
                }
                if (!PutCell(sheet, int(r), int(c), cell, tooLargeError)) {
                    ok = false;
                    break;
                }
            }
        }
        if (ok)
            ASheets.append(sheet);
    }
    freexl_close(handle);
    if (!ok) {
        AError = tooLargeError.isEmpty() ? QStringLiteral("外部表不是预期的格式（xls文件的工作表无法读取）。")
                                         : tooLargeError;
        ASheets.clear();
    }
    return ok;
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
