/*
 * Edits one worksheet of an xlsx package in memory and writes the package back with its untouched
 * parts as they were read. Open unpacks the zip entries, finds the sheet through the workbook
 * relationships and parses shared texts, styles and cells. Row and column edits move the cells in
 * m_rows at once, but formulas, merges and other ranges stay in the coordinates of the file as
 * read; m_ops records the steps, and Replay applies them in order when such a text is written or
 * asked for. A new structural edit must therefore change both m_rows and m_ops.
 */
#include "inventory/documents/model/JxcOrderToExcelSheet.h"

#include "utils/text/AtomicFile.h"

#include <QBuffer>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

#include <algorithm>

namespace jxcordertoexcelsheet_detail {

// An entry may unpack to 64 MB (67,108,864 bytes) and the package to 256 MB, as much as four full
// entries. Open takes 10,000 distinct names and refuses the entry after them.
constexpr qint64 MaxEntryBytes = 64LL * 1024 * 1024;
constexpr qint64 MaxPackageBytes = 256LL * 1024 * 1024; // all parts unpacked
constexpr int MaxEntries = 10000;
// The grid of an Excel sheet, 1-based and inclusive. Column 16384 is XFD: 24*676 + 6*26 + 4.
constexpr int MaxRow = 1048576;
constexpr int MaxCol = 16384;

// Compares the name with its prefix, so "r:id" must be spelled as in the file. A missing attribute
// gives a null string, which isEmpty cannot tell from an attribute that is present but empty.
QString Attr(const QXmlStreamAttributes& A, const char* AName)
{
    for (const QXmlStreamAttribute& a : A)
        if (a.qualifiedName() == QLatin1String(AName))
            return a.value().toString();
    return QString();
}

// Replaces in place and so keeps the attribute order, which StyleWithHorizontal depends on when it
// compares attribute lists; a new name goes to the end.
void SetAttr(QXmlStreamAttributes& A, const QString& AName, const QString& AValue)
{
    for (QXmlStreamAttribute& a : A)
        if (a.qualifiedName() == AName) {
            a = QXmlStreamAttribute(AName, AValue);
            return;
        }
    A.append(AName, AValue);
}

void RemoveAttr(QXmlStreamAttributes& A, const char* AName)
{
    // Runs backwards so that a removal does not shift the indexes still to be looked at.
    for (qsizetype i = A.size() - 1; i >= 0; --i)
        if (A.at(i).qualifiedName() == QLatin1String(AName))
            A.remove(i);
}

// The element as read (names and attributes with their own prefixes).
void WriteStart(QXmlStreamWriter& W, const QXmlStreamReader& R)
{
    // Leaves the element open. Its end comes from the reader's own end token through CopyToken, or
    // from the caller when the caller skips the element in the reader.
    W.writeStartElement(R.qualifiedName().toString());
    for (const QXmlStreamAttribute& a : R.attributes())
        W.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

void WriteStart(QXmlStreamWriter& W, const QString& AName, const QXmlStreamAttributes& AAttrs)
{
    W.writeStartElement(AName);
    for (const QXmlStreamAttribute& a : AAttrs)
        W.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

// Copies one token the caller did not handle.
void CopyToken(QXmlStreamWriter& W, QXmlStreamReader& R)
{
    // After skipCurrentElement the reader stands on the end token of the skipped element. That
    // token must not be passed here, or the writer would close the parent instead, so such callers
    // go straight on to the next token.
    switch (R.tokenType()) {
    case QXmlStreamReader::StartDocument:
        // The declaration is written afresh as version 1.0, standalone, whatever the source
        // declared.
        W.writeStartDocument(QStringLiteral("1.0"), true);
        break;
    case QXmlStreamReader::StartElement:
        WriteStart(W, R);
        break;
    case QXmlStreamReader::EndElement:
        W.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (R.isCDATA())
            W.writeCDATA(R.text().toString());
        else
            W.writeCharacters(R.text().toString());
        break;
    case QXmlStreamReader::Comment:
        W.writeComment(R.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        W.writeProcessingInstruction(
            R.processingInstructionTarget().toString(), R.processingInstructionData().toString());
        break;
    // Document types, entity references and the end of the document are not copied.
    default:
        break;
    }
}

// "xl/worksheets/sheet1.xml" from a relationship target seen from "xl/".
QString ResolvePart(const QString& ATarget)
{
    // A leading slash counts from the package root: "/xl/styles.xml" gives "xl/styles.xml".
    if (ATarget.startsWith(QLatin1Char('/')))
        return ATarget.mid(1);
    // A relative target starts in "xl", and ".." takes one folder off: "../custom/a.xml" gives
    // "custom/a.xml".
    QStringList parts = QStringLiteral("xl").split(QLatin1Char('/'));
    for (const QString& p : ATarget.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            parts.append(p);
    }
    return parts.join(QLatin1Char('/'));
}

// Unpacks the zip's current entry in pieces of 1 MB. False means the entry could not be opened, is
// over the limit or failed in the zip library; AData may then hold a part of it.
bool ReadEntry(QuaZip& AZip, QByteArray& AData)
{
    QuaZipFile file(&AZip);
    if (!file.open(QIODevice::ReadOnly) || file.usize() > MaxEntryBytes)
        return false;
    AData.clear();
    while (!file.atEnd()) {
        const QByteArray piece = file.read(1 << 20);
        if (piece.isEmpty())
            break;
        // The size tested above is only what the zip header declares, so the bytes really unpacked
        // are counted too, before they are appended.
        if (AData.size() + piece.size() > MaxEntryBytes)
            return false;
        AData += piece;
    }
    // The error is asked for after closing because the zip library compares the checksum of a
    // fully read entry when it closes it.
    file.close();
    return file.getZipError() == 0;
}

bool IsDecimalText(const QString& AText)
{
    // Takes plain decimals such as "12", "-3" and "0.50". Forms like ".5", "1e3" and "1,000" do
    // not match, so SetNumber stores them as text.
    static const QRegularExpression re(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return re.match(AText).hasMatch();
}

int BuiltinNumFmt(int AId, QString& ACode)
{
    // Ids outside this table read as General. StyleInfo looks in the file's own formats first and
    // comes here only for ids not defined there.
    static const QHash<int, QString> builtin {{0, QStringLiteral("General")}, {1, QStringLiteral("0")},
        {2, QStringLiteral("0.00")}, {3, QStringLiteral("#,##0")}, {4, QStringLiteral("#,##0.00")},
        {9, QStringLiteral("0%")}, {10, QStringLiteral("0.00%")}, {14, QStringLiteral("yyyy/m/d")},
        {49, QStringLiteral("@")}};
    ACode = builtin.value(AId, QStringLiteral("General"));
    return AId;
}

using TOp = TJxcXlsxSheetEditor::TOp;

// One index moved by one step; false when it was deleted.
bool ShiftIndex(int& AValue, TOp AOp, int AIndex, int ACount, bool ARows)
{
    // The insert and DeleteRow steps act on rows, DeleteCol on columns. An index of the other kind
    // stays as it is and counts as alive, so callers can pass both through each step.
    const bool rowOp = AOp != TOp::DeleteCol;
    if (rowOp != ARows)
        return true;
    // Inserting 2 rows at 5 moves row 5 to 7 and leaves row 4 alone.
    if (AOp == TOp::InsertRow) {
        if (AValue >= AIndex)
            AValue += ACount;
        return true;
    }
    // A delete step takes out exactly one line, so ACount has no part from here on.
    if (AValue == AIndex)
        return false;
    if (AValue > AIndex)
        --AValue;
    return true;
}

// A range's first and last index moved; false when all of it was deleted.
bool ShiftSpan(int& AFirst, int& ALast, TOp AOp, int AIndex, int ACount, bool ARows)
{
    const bool rowOp = AOp != TOp::DeleteCol;
    if (rowOp != ARows)
        return true;
    // The ends move separately, so a range grows when rows go in inside it: 3..5 with 2 rows
    // inserted at 4 becomes 3..7, while an insert at 3 moves it whole to 5..7.
    if (AOp == TOp::InsertRow) {
        if (AFirst >= AIndex)
            AFirst += ACount;
        if (ALast >= AIndex)
            ALast += ACount;
        return true;
    }
    if (AFirst == AIndex && ALast == AIndex)
        return false;
    // The first index moves only when it lies after the deleted line, the last one also when it is
    // that line. Deleting 3 from 3..5 leaves 3..4, and so does deleting 5. Moving the first index
    // on equality would give 2..4 and pull in a line that was never part of the range.
    if (AFirst > AIndex)
        --AFirst;
    if (ALast >= AIndex)
        --ALast;
    return true;
}

// One end of a reference, with 1-based numbers. The two flags only bring the $ signs back in
// RefText; absolute and relative references shift alike, because the cell they name has moved.
struct TRefPart {
    bool AbsCol = false;
    int Col = 0;
    bool AbsRow = false;
    int Row = 0;
};

QString RefText(const TRefPart& P)
{
    return (P.AbsCol ? QStringLiteral("$") : QString()) + TJxcXlsxSheetEditor::ColumnLetters(P.Col)
        + (P.AbsRow ? QStringLiteral("$") : QString()) + QString::number(P.Row);
}

int ColumnNumber(QStringView ALetters)
{
    // Base 26 with digits 1 to 26 and no zero: "AB" is 1*26 + 2 = 28. Both callers pass at most
    // three letters, so the number cannot overflow.
    int col = 0;
    for (QChar ch : ALetters)
        col = col * 26 + (ch.toUpper().unicode() - u'A' + 1);
    return col;
}

// Expects the qualifier with its closing "!". A quoted name loses its outer quotes and its doubled
// inner ones: 'It''s'! becomes It's, the form in which m_sheetName is held.
QString UnquoteSheet(QString AQualifier)
{
    AQualifier.chop(1); // "!"
    if (AQualifier.startsWith(QLatin1Char('\'')) && AQualifier.endsWith(QLatin1Char('\''))
        && AQualifier.size() >= 2)
        AQualifier
            = AQualifier.mid(1, AQualifier.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return AQualifier;
}

// One code piece (outside string literals) of a formula.
QString ShiftCode(
    const QString& ACode, TOp AOp, int AIndex, int ACount, const QString& ASheetName, bool AOnlyQualified)
{
    // Finds A1 references with an optional sheet qualifier and an optional second end. The
    // lookbehind keeps a match from starting inside a longer name, and the lookahead rejects one
    // that runs on into a name or an opening bracket, so LOG10( is taken as a function and not as
    // cell LOG10.
    static const QRegularExpression re(
        QStringLiteral("(?<![A-Za-z0-9_.$'!\\x{80}-\\x{FFFF}])((?:'(?:[^']|'')+'|[A-Za-z_\\x{80}-\\x{FFFF}]["
                       "A-Za-z0-9_.\\x{80}-\\x{FFFF}]*)!)?"
                       "(\\$?)([A-Za-z]{1,3})(\\$?)(\\d{1,7})(?::(\\$?)([A-Za-z]{1,3})(\\$?)(\\d{1,7}))?(?!["
                       "A-Za-z0-9_(\\x{80}-\\x{FFFF}])"));
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = re.globalMatch(ACode);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString qualifier = m.captured(1);
        // A reference without a qualifier belongs to the edited sheet when the formula stands on
        // that sheet. In texts of the whole workbook AOnlyQualified is set and such a reference is
        // left alone. Sheet names compare without case.
        const bool ours = qualifier.isEmpty()
            ? !AOnlyQualified
            : UnquoteSheet(qualifier).compare(ASheetName, Qt::CaseInsensitive) == 0;
        TRefPart a {!m.captured(2).isEmpty(), ColumnNumber(m.capturedView(3)), !m.captured(4).isEmpty(),
            m.captured(5).toInt()};
        const bool range = m.capturedLength(7) > 0;
        // A single cell fills both ends with the same place, so the bounds test below works for
        // either form.
        TRefPart b {!m.captured(6).isEmpty(), range ? ColumnNumber(m.capturedView(7)) : a.Col,
            !m.captured(8).isEmpty(), range ? m.captured(9).toInt() : a.Row};
        // Something like ZZZ1 looks like a cell but lies past the last column, so it is taken as a
        // name. Skipping leaves "last" where it was, and the text is then copied unchanged with
        // the next piece.
        if (!ours || a.Col > MaxCol || b.Col > MaxCol || a.Row < 1 || a.Row > MaxRow || b.Row < 1
            || b.Row > MaxRow)
            continue;
        out += ACode.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        bool alive;
        if (range) {
            // The row and column calls each ignore steps of the other kind, so at most one of them
            // changes anything for a given step.
            alive = ShiftSpan(a.Row, b.Row, AOp, AIndex, ACount, true)
                && ShiftSpan(a.Col, b.Col, AOp, AIndex, ACount, false);
        } else {
            alive = ShiftIndex(a.Row, AOp, AIndex, ACount, true)
                && ShiftIndex(a.Col, AOp, AIndex, ACount, false);
            b = a;
        }
        // The qualifier goes back as it was written, also before an error: deleting row 4 turns
        // Sheet1!B4 into Sheet1!#REF!.
        out += qualifier;
        if (!alive)
            out += QStringLiteral("#REF!");
        else
            out += range ? RefText(a) + QLatin1Char(':') + RefText(b) : RefText(a);
    }
    out += ACode.mid(last);
    return out;
}

} // namespace jxcordertoexcelsheet_detail

using namespace jxcordertoexcelsheet_detail;

// ---- references ----

QString TJxcXlsxSheetEditor::ColumnLetters(int ACol)
{
    QString s;
    // Takes 1 off before each division because the letters have no zero: 28 gives B from 27 % 26 =
    // 1, then 27 / 26 = 1 gives A, so "AB". Zero and negative numbers give an empty string.
    for (int c = ACol; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

QString TJxcXlsxSheetEditor::CellRef(int ARow, int ACol)
{
    return ColumnLetters(ACol) + QString::number(ARow);
}

// Takes a plain reference without $ signs or range: "B12" gives row 12, column 2. On failure the
// outputs may already have been overwritten, so use them only after a true result.
bool TJxcXlsxSheetEditor::ParseCellRef(QStringView ARef, int& ARow, int& ACol)
{
    qsizetype i = 0;
    while (i < ARef.size() && ARef.at(i).isLetter() && ARef.at(i).unicode() < 128)
        ++i;
    // One to three letters must come first and something must follow them; the conversion below
    // then rejects a rest that is not a number.
    if (i == 0 || i > 3 || i == ARef.size())
        return false;
    bool ok = false;
    ARow = ARef.mid(i).toInt(&ok);
    ACol = ColumnNumber(ARef.left(i));
    return ok && ARow >= 1 && ARow <= MaxRow && ACol >= 1 && ACol <= MaxCol;
}

QString TJxcXlsxSheetEditor::ShiftFormula(
    const QString& AFormula, TOp AOp, int AIndex, const QString& ASheetName, bool AOnlyQualified, int ACount)
{
    // String literals ("...") are left alone: split at the quotes.
    const QStringList pieces = AFormula.split(QLatin1Char('"'));
    // After the split, pieces with an odd index lie inside quotes. A doubled quote keeps the count
    // right: "a""b" splits into an empty piece, a, an empty piece, b and an empty piece, so a and
    // b stay at odd places. Joining with the same quote restores the text around the shifted
    // pieces.
    QStringList out;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        out.append(
            i % 2 ? pieces.at(i) : ShiftCode(pieces.at(i), AOp, AIndex, ACount, ASheetName, AOnlyQualified));
    return out.join(QLatin1Char('"'));
}

QString TJxcXlsxSheetEditor::Replay(const QString& AText, bool AOnlyQualified) const
{
    // The steps must run in the order they were made, since each index refers to the sheet as it
    // stood after the steps before it. AText must be in the coordinates of the file as read; text
    // already shifted would move twice.
    QString s = AText;
    for (const TOpStep& step : m_ops)
        s = ShiftFormula(s, step.Op, step.Index, m_sheetName, AOnlyQualified, step.Count);
    return s;
}

QString TJxcXlsxSheetEditor::ReplayRange(const QString& ARange) const
{
    // An empty result means the range no longer exists, and callers drop it. Upper case makes the
    // results uniform.
    const QString s = Replay(ARange.toUpper(), false);
    return s.contains(QLatin1String("#REF!")) ? QString() : s;
}

// ---- reading ----

bool TJxcXlsxSheetEditor::Open(const QString& APath, QString& AError)
{
    // Starts from an empty editor, so a failed Open leaves nothing of the earlier workbook behind.
    Close();
    QuaZip zip(APath);
    if (!zip.open(QuaZip::mdUnzip)) {
        AError = QStringLiteral("文件不是xlsx格式的Excel文件，无法打开：%1").arg(APath);
        return false;
    }
    qint64 total = 0;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        QByteArray data;
        if (!ReadEntry(zip, data)) {
            AError = QStringLiteral("Excel文件已损坏或太大，无法读取其中的“%1”。").arg(name);
            Close();
            return false;
        }
        total += data.size();
        // Counted after unpacking, so memory can go over the package limit by no more than one
        // entry.
        if (total > MaxPackageBytes || m_entryOrder.size() >= MaxEntries) {
            AError = QStringLiteral("Excel文件太大，无法读取：%1").arg(APath);
            Close();
            return false;
        }
        // A name that occurs twice keeps its first place in the order, but the later data replaces
        // the earlier. Without this test Save would write the entry twice.
        if (!m_entries.contains(name))
            m_entryOrder.append(name);
        m_entries.insert(name, data);
    }
    m_path = APath;
    if (!ReadWorkbook(AError)) {
        Close();
        return false;
    }
    // Set last, because Save refuses to work until the whole package has been parsed.
    m_open = true;
    return true;
}

// Assigning a fresh object resets all members together, so a member added later is covered if its
// default value means empty.
void TJxcXlsxSheetEditor::Close()
{
    *this = TJxcXlsxSheetEditor();
}

bool TJxcXlsxSheetEditor::ReadWorkbook(QString& AError)
{
    const QString workbookPart = QStringLiteral("xl/workbook.xml");
    m_workbookRelsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
    if (!m_entries.contains(workbookPart) || !m_entries.contains(m_workbookRelsPart)) {
        AError = QStringLiteral("Excel文件中没有工作簿，无法导出。");
        return false;
    }
    // Maps relationship ids to part names. It has to be filled before the workbook is read,
    // because a sheet there names its part only by id.
    QHash<QString, QString> targets;
    {
        QXmlStreamReader r(m_entries.value(m_workbookRelsPart));
        r.setNamespaceProcessing(false);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("Relationship"))
                continue;
            const QString type = Attr(r.attributes(), "Type");
            const QString part = ResolvePart(Attr(r.attributes(), "Target"));
            targets.insert(Attr(r.attributes(), "Id"), part);
            if (type.endsWith(QLatin1String("/sharedStrings")))
                m_sharedPart = part;
            else if (type.endsWith(QLatin1String("/styles")))
                m_stylesPart = part;
            else if (type.endsWith(QLatin1String("/calcChain")))
                m_calcChainPart = part;
        }
    }
    {
        QXmlStreamReader r(m_entries.value(workbookPart));
        r.setNamespaceProcessing(false);
        // Stops at the first sheet whose id leads to a part; one with an unknown id is passed
        // over, and its name is overwritten by the next.
        while (!r.atEnd() && m_sheetPart.isEmpty()) {
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != QLatin1String("sheet"))
                continue;
            m_sheetName = Attr(r.attributes(), "name");
            m_sheetPart = targets.value(Attr(r.attributes(), "r:id"));
        }
    }
    if (m_sheetPart.isEmpty() || !m_entries.contains(m_sheetPart)) {
        AError = QStringLiteral("Excel文件中没有工作表，无法导出。");
        return false;
    }
    // An empty m_sharedPart makes WriteSheet put texts inline in the cells, so a relationship to
    // an entry that is not in the package must not stay set.
    if (!m_sharedPart.isEmpty() && !m_entries.contains(m_sharedPart))
        m_sharedPart.clear();
    if (!ReadSharedStrings(m_entries.value(m_sharedPart)) || !ReadStyles(m_entries.value(m_stylesPart))) {
        AError = QStringLiteral("Excel文件的共享文本或样式无法读取。");
        return false;
    }
    return ReadSheet(m_entries.value(m_sheetPart), AError);
}

bool TJxcXlsxSheetEditor::ReadSharedStrings(const QByteArray& AData)
{
    // A package may do without this part. It then counts as read, with no texts.
    if (AData.isEmpty())
        return true;
    QXmlStreamReader r(AData);
    r.setNamespaceProcessing(false);
    QString current;
    bool inSi = false;
    // Counts open rPh elements, whose t children hold pronunciation hints and must not get into
    // the cell text.
    int phonetic = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (r.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (r.name() == QLatin1String("t") && inSi && !phonetic) {
                // A rich text has one t for each run; the runs are joined into one plain string.
                current += r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (t == QXmlStreamReader::EndElement) {
            if (r.name() == QLatin1String("si")) {
                // Empty items are appended too, since cells refer to shared texts by position.
                m_shared.append(current);
                inSi = false;
            } else if (r.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    return !r.hasError();
}

bool TJxcXlsxSheetEditor::ReadStyles(const QByteArray& AData)
{
    if (AData.isEmpty())
        return true;
    QXmlStreamReader r(AData);
    r.setNamespaceProcessing(false);
    // Names the list being read. Elements called font, numFmt and xf also occur in other lists,
    // such as dxfs and cellStyleXfs, and counting those would shift the indexes by which cells
    // find their style.
    QString section;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::EndElement) {
            if (r.name() == section)
                section.clear();
            continue;
        }
        if (t != QXmlStreamReader::StartElement)
            continue;
        const QStringView n = r.name();
        if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") || n == QLatin1String("numFmts")
            || n == QLatin1String("dxfs") || n == QLatin1String("cellStyleXfs"))
            section = n.toString();
        else if (n == QLatin1String("numFmt") && section == QLatin1String("numFmts"))
            m_numFmts.insert(Attr(r.attributes(), "numFmtId").toInt(), Attr(r.attributes(), "formatCode"));
        else if (n == QLatin1String("font") && section == QLatin1String("fonts"))
            m_fonts.append(TFont());
        else if (section == QLatin1String("fonts") && !m_fonts.isEmpty()) {
            const QString val = Attr(r.attributes(), "val");
            if (n == QLatin1String("name"))
                m_fonts.last().Name = val;
            else if (n == QLatin1String("sz"))
                m_fonts.last().Size = qRound(val.toDouble());
            else if (n == QLatin1String("b"))
                m_fonts.last().Bold
                    = val.isEmpty() || (val != QLatin1String("0") && val != QLatin1String("false"));
        } else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
            TXf xf;
            xf.Attrs = r.attributes();
            // Reads through to the xf's own end tag. The atEnd test ends the loop when broken XML
            // never delivers that tag.
            while (!(r.readNext() == QXmlStreamReader::EndElement && r.name() == QLatin1String("xf"))
                && !r.atEnd()) {
                if (r.tokenType() != QXmlStreamReader::StartElement)
                    continue;
                if (r.name() == QLatin1String("alignment")) {
                    xf.Alignment = r.attributes();
                    xf.HasAlignment = true;
                } else if (r.name() == QLatin1String("protection")) {
                    xf.Protection = r.attributes();
                    xf.HasProtection = true;
                }
            }
            m_xfs.append(xf);
        }
    }
    // Divides the styles of the file from those added later. WriteStyles copies the former from
    // the original XML and writes out only the latter.
    m_xfsRead = int(m_xfs.size());
    return !r.hasError();
}

bool TJxcXlsxSheetEditor::ReadSheet(const QByteArray& AData, QString& AError)
{
    QXmlStreamReader r(AData);
    r.setNamespaceProcessing(false);
    int rowNo = 0;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (r.name() == QLatin1String("mergeCell")) {
            m_merges.append(Attr(r.attributes(), "ref"));
        } else if (r.name() == QLatin1String("row")) {
            const QString rr = Attr(r.attributes(), "r");
            // A row without a number follows the one before it, so after row 4 it becomes row 5.
            rowNo = rr.isEmpty() ? rowNo + 1 : rr.toInt();
            TRow& row = m_rows[rowNo];
            row.Attrs = r.attributes();
            // The number comes from the map key when writing, and spans would be out of date after
            // a column is deleted or filled.
            RemoveAttr(row.Attrs, "r");
            RemoveAttr(row.Attrs, "spans");
        } else if (r.name() == QLatin1String("c") && rowNo > 0) {
            const QXmlStreamAttributes a = r.attributes();
            int row = rowNo;
            int col = 0;
            const QString ref = Attr(a, "r");
            if (ref.isEmpty()) {
                // A cell without a reference stands right after the last cell of its row, or in
                // column 1 when the row is still empty.
                col = m_rows[rowNo].Cells.isEmpty() ? 1 : m_rows[rowNo].Cells.lastKey() + 1;
            } else if (!ParseCellRef(ref, row, col) || row != rowNo) {
                AError = QStringLiteral("Excel文件的工作表无法读取（单元格%1）。").arg(ref);
                return false;
            }
            TCell cell;
            cell.FromTemplate = true;
            cell.StyleAttr = Attr(a, "s");
            const QString type = Attr(a, "t");
            QString v;
            QString inlineText;
            bool hasValue = false;
            // Consumes the cell up to its end tag, so the outer loop never meets the elements
            // inside it.
            while (!(r.readNext() == QXmlStreamReader::EndElement && r.name() == QLatin1String("c"))
                && !r.atEnd()) {
                if (r.tokenType() != QXmlStreamReader::StartElement)
                    continue;
                if (r.name() == QLatin1String("v")) {
                    v = r.readElementText();
                    hasValue = true;
                } else if (r.name() == QLatin1String("f")) {
                    cell.FormulaAttrs = r.attributes();
                    cell.Formula = r.readElementText();
                    // An f element with neither text nor attributes would look like no formula at
                    // all. The marker "normal" keeps the cell a formula cell, and WriteSheet takes
                    // it off again.
                    if (cell.Formula.isEmpty() && cell.FormulaAttrs.isEmpty())
                        cell.FormulaAttrs.append(QStringLiteral("t"), QStringLiteral("normal"));
                } else if (r.name() == QLatin1String("t")) {
                    inlineText += r.readElementText(QXmlStreamReader::IncludeChildElements);
                    hasValue = true;
                }
            }
            if (type == QLatin1String("s")) {
                const int i = v.toInt();
                cell.Kind = TCellKind::Text;
                // The text is resolved now because WriteSheet numbers the shared texts anew. An
                // index outside the table gives an empty text.
                cell.Value = i >= 0 && i < m_shared.size() ? m_shared.at(i) : QString();
            } else if (type == QLatin1String("inlineStr")) {
                cell.Kind = TCellKind::Text;
                cell.Value = inlineText;
            } else if (type == QLatin1String("str")) {
                cell.Kind = TCellKind::Text;
                cell.Value = v;
            } else if (type == QLatin1String("b")) {
                cell.Kind = TCellKind::Bool;
                cell.Value = v;
            } else if (type == QLatin1String("e")) {
                cell.Kind = TCellKind::Error;
                cell.Value = v;
            } else if (hasValue) {
                // Numbers stay in the digits of the file and are never turned into a double, so an
                // untouched value goes back unchanged. Without a value the kind keeps its default,
                // though a formula may still be set.
                cell.Kind = TCellKind::Number;
                cell.Value = v;
            }
            m_rows[rowNo].Cells.insert(col, cell);
        }
    }
    if (r.hasError()) {
        AError = QStringLiteral("Excel文件的工作表无法读取：%1").arg(r.errorString());
        return false;
    }
    return true;
}

// ---- cells ----

TJxcXlsxSheetEditor::TCell* TJxcXlsxSheetEditor::CellAt(int ARow, int ACol, bool ACreate)
{
    // Places outside the grid give null even when creating, so the setters do nothing there.
    if (ARow < 1 || ACol < 1 || ARow > MaxRow || ACol > MaxCol)
        return nullptr;
    if (!ACreate) {
        auto row = m_rows.find(ARow);
        if (row == m_rows.end())
            return nullptr;
        auto cell = row->Cells.find(ACol);
        return cell == row->Cells.end() ? nullptr : &*cell;
    }
    // Adds the row and the cell when they do not exist. Such a cell is written out and counts for
    // LastRow and LastCol even if it stays empty. Do not keep the pointer over a row or column
    // edit, which replaces the maps.
    return &m_rows[ARow].Cells[ACol];
}

const TJxcXlsxSheetEditor::TCell* TJxcXlsxSheetEditor::CellAt(int ARow, int ACol) const
{
    // The cast is sound because a lookup without creating adds no row or cell.
    return const_cast<TJxcXlsxSheetEditor*>(this)->CellAt(ARow, ACol, false);
}

QString TJxcXlsxSheetEditor::Text(int ARow, int ACol) const
{
    const TCell* c = CellAt(ARow, ACol);
    if (!c)
        return QString();
    if (c->Kind == TCellKind::Bool)
        return c->Value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // For a formula cell this is the result stored in the file; edits to other cells do not work
    // it out again.
    return c->Value;
}

TJxcXlsxSheetEditor::TCellKind TJxcXlsxSheetEditor::Kind(int ARow, int ACol) const
{
    const TCell* c = CellAt(ARow, ACol);
    return c ? c->Kind : TCellKind::Empty;
}

void TJxcXlsxSheetEditor::SetText(int ARow, int ACol, const QString& AText)
{
    if (TCell* c = CellAt(ARow, ACol, true)) {
        // An empty text empties the cell but keeps it and its style, so borders and fill remain.
        c->Kind = AText.isEmpty() ? TCellKind::Empty : TCellKind::Text;
        c->Value = AText;
        c->Formula.clear();
        // Both have to go, because WriteSheet treats a cell with either of them as a formula.
        c->FormulaAttrs.clear();
    }
}

void TJxcXlsxSheetEditor::SetNumber(int ARow, int ACol, const QString& ADecimal)
{
    if (!IsDecimalText(ADecimal)) {
        SetText(ARow, ACol, ADecimal);
        return;
    }
    if (TCell* c = CellAt(ARow, ACol, true)) {
        c->Kind = TCellKind::Number;
        c->Value = ADecimal;
        c->Formula.clear();
        c->FormulaAttrs.clear();
    }
}

void TJxcXlsxSheetEditor::ReplaceAll(const QString& AOld, const QString& ANew, bool ANumber)
{
    // An empty search text is contained in every string, and replacing it would put ANew between
    // all the characters.
    if (AOld.isEmpty())
        return;
    for (TRow& row : m_rows) {
        for (TCell& c : row.Cells) {
            // Formula texts are passed over, because what they show comes from the formula and not
            // from the value.
            if (c.Kind != TCellKind::Text || !c.Formula.isEmpty()
                || !c.Value.contains(AOld, Qt::CaseInsensitive))
                continue;
            // A cell becomes a number only when the searched text is all it holds, apart from
            // blanks at the ends. With ANumber set and "12" for "qty", a cell " qty " becomes the
            // number 12, while "qty pcs" becomes the text "12 pcs".
            if (ANumber && c.Value.trimmed().compare(AOld, Qt::CaseInsensitive) == 0 && IsDecimalText(ANew)) {
                c.Kind = TCellKind::Number;
                c.Value = ANew;
            } else {
                c.Value.replace(AOld, ANew, Qt::CaseInsensitive);
                if (c.Value.isEmpty())
                    c.Kind = TCellKind::Empty;
            }
        }
    }
}

// ---- styles ----

int TJxcXlsxSheetEditor::Style(int ARow, int ACol) const
{
    const TCell* c = CellAt(ARow, ACol);
    // A cell without a style, or no cell at all, counts as style 0, the default format.
    return c ? c->StyleAttr.toInt() : 0;
}

void TJxcXlsxSheetEditor::SetStyle(int ARow, int ACol, int AStyle)
{
    // Style 0 is stored as no attribute, which means the same in the sheet.
    if (TCell* c = CellAt(ARow, ACol, true))
        c->StyleAttr = AStyle > 0 ? QString::number(AStyle) : QString();
}

TJxcXlsxSheetEditor::TStyleInfo TJxcXlsxSheetEditor::StyleInfo(int AStyle) const
{
    TStyleInfo info;
    // An unknown style is described by the first font and the General format.
    if (AStyle < 0 || AStyle >= m_xfs.size()) {
        if (!m_fonts.isEmpty()) {
            info.FontName = m_fonts.first().Name;
            info.FontSize = m_fonts.first().Size;
            info.FontBold = m_fonts.first().Bold;
        }
        info.NumberFormat = QStringLiteral("General");
        return info;
    }
    const TXf& xf = m_xfs.at(AStyle);
    const int font = Attr(xf.Attrs, "fontId").toInt();
    if (font >= 0 && font < m_fonts.size()) {
        info.FontName = m_fonts.at(font).Name;
        info.FontSize = m_fonts.at(font).Size;
        info.FontBold = m_fonts.at(font).Bold;
    }
    if (xf.HasAlignment)
        info.Horizontal = Attr(xf.Alignment, "horizontal");
    const int fmt = Attr(xf.Attrs, "numFmtId").toInt();
    if (m_numFmts.contains(fmt))
        info.NumberFormat = m_numFmts.value(fmt);
    else
        BuiltinNumFmt(fmt, info.NumberFormat);
    return info;
}

// Returns the index of a style that equals AStyle except for the horizontal alignment, adding one
// if needed. The style itself is never altered, since other cells may share it; the caller has to
// set the result with SetStyle.
int TJxcXlsxSheetEditor::StyleWithHorizontal(int AStyle, const QString& AHorizontal)
{
    if (m_xfs.isEmpty())
        return AStyle; // a package without styles keeps its look
    const int base = AStyle >= 0 && AStyle < m_xfs.size() ? AStyle : 0;
    if (StyleInfo(base).Horizontal == AHorizontal)
        return base;
    TXf xf = m_xfs.at(base);
    xf.HasAlignment = true;
    // Removed and then put back in front, so equal alignments come out in the same order and the
    // comparison below can find them.
    RemoveAttr(xf.Alignment, "horizontal");
    if (!AHorizontal.isEmpty())
        xf.Alignment.prepend(QXmlStreamAttribute(QStringLiteral("horizontal"), AHorizontal));
    SetAttr(xf.Attrs, QStringLiteral("applyAlignment"), QStringLiteral("1"));
    // Looks only among the added styles. With 12 styles read, the first new one gets index 12, and
    // the same request made again returns 12 instead of growing the table.
    for (int i = m_xfsRead; i < m_xfs.size(); ++i) {
        const TXf& other = m_xfs.at(i);
        if (other.Attrs == xf.Attrs && other.Alignment == xf.Alignment && other.Protection == xf.Protection)
            return i;
    }
    m_xfs.append(xf);
    return int(m_xfs.size()) - 1;
}

void TJxcXlsxSheetEditor::CopyRowFormat(int ASource, int ADest)
{
    if (ASource < 1 || ADest < 1 || ASource == ADest)
        return;
    // Taken as a copy, because the next line may add a row to the same map. A source row that does
    // not exist gives an empty one, which clears the attributes of the destination.
    const TRow source = m_rows.value(ASource);
    TRow& dest = m_rows[ADest];
    dest.Attrs = source.Attrs;
    // Only the style is copied. Contents of the destination stay, and its cells in columns the
    // source lacks keep their own style.
    for (auto it = source.Cells.cbegin(); it != source.Cells.cend(); ++it)
        dest.Cells[it.key()].StyleAttr = it->StyleAttr;
}

// ---- rows and columns ----

void TJxcXlsxSheetEditor::InsertRow(int ARow)
{
    InsertRows(ARow, 1);
}

void TJxcXlsxSheetEditor::InsertRows(int ARow, int ACount)
{
    if (ARow < 1 || ARow > MaxRow || ACount < 1)
        return;
    // Map keys cannot be changed in place, so the rows go into a new map under their new numbers.
    // The gap holds no rows at all; CopyRowFormat can give it a look.
    QMap<int, TRow> moved;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it) {
        // Added in 64 bits, as a large ACount would overflow an int. Inserting 2 rows at 5 moves
        // row 5 to 7 and leaves row 4 alone.
        const qint64 to = it.key() >= ARow ? qint64(it.key()) + ACount : it.key();
        if (to <= MaxRow) // rows pushed off the sheet's end are gone, as in the office program
            moved.insert(int(to), *it);
    }
    m_rows = moved;
    // The whole block is one step, so replaying a formula costs one pass for it however many rows
    // went in.
    m_ops.append({TOp::InsertRow, ARow, ACount});
}

void TJxcXlsxSheetEditor::DeleteRow(int ARow)
{
    if (ARow < 1 || ARow > MaxRow)
        return;
    // The deleted row's cells are lost here, while references to it become #REF! later, when the
    // step recorded below is replayed.
    QMap<int, TRow> moved;
    for (auto it = m_rows.begin(); it != m_rows.end(); ++it)
        if (it.key() != ARow)
            moved.insert(it.key() > ARow ? it.key() - 1 : it.key(), *it);
    m_rows = moved;
    m_ops.append({TOp::DeleteRow, ARow, 1});
}

void TJxcXlsxSheetEditor::DeleteCol(int ACol)
{
    if (ACol < 1 || ACol > MaxCol)
        return;
    // Only cells move here. Column widths are not held in the maps; WriteSheet shifts them from
    // m_ops.
    for (TRow& row : m_rows) {
        QMap<int, TCell> moved;
        for (auto it = row.Cells.begin(); it != row.Cells.end(); ++it)
            if (it.key() != ACol)
                moved.insert(it.key() > ACol ? it.key() - 1 : it.key(), *it);
        row.Cells = moved;
    }
    m_ops.append({TOp::DeleteCol, ACol, 1});
}

int TJxcXlsxSheetEditor::LastRow() const
{
    // Rows that carry only attributes, such as a height, are passed over. A cell with nothing but
    // a style still counts.
    for (auto it = m_rows.cend(); it != m_rows.cbegin();) {
        --it;
        if (!it->Cells.isEmpty())
            return it.key();
    }
    return 0;
}

int TJxcXlsxSheetEditor::LastCol() const
{
    int col = 0;
    for (const TRow& row : m_rows)
        if (!row.Cells.isEmpty())
            col = std::max(col, row.Cells.lastKey());
    return col;
}

QStringList TJxcXlsxSheetEditor::MergedRanges() const
{
    QStringList out;
    // m_merges is never changed by the edits, so the ranges are worked out anew on each call.
    for (const QString& m : m_merges) {
        const QString s = ReplayRange(m);
        if (!s.isEmpty() && s.contains(QLatin1Char(':'))) {
            const QStringList ends = s.split(QLatin1Char(':'));
            // A merge shrunk to one cell is dropped: A3:A4 without row 4 becomes A3:A3.
            if (ends.size() == 2 && ends.at(0) != ends.at(1))
                out.append(s);
        }
    }
    return out;
}

// ---- writing ----

QByteArray TJxcXlsxSheetEditor::WriteSharedStrings(const QStringList& AStrings) const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument(QStringLiteral("1.0"), true);
    w.writeStartElement(QStringLiteral("sst"));
    w.writeAttribute(
        QStringLiteral("xmlns"), QStringLiteral("http://schemas.openxmlformats.org/spreadsheetml/2006/main"));
    w.writeAttribute(QStringLiteral("count"), QString::number(AStrings.size()));
    w.writeAttribute(QStringLiteral("uniqueCount"), QString::number(AStrings.size()));
    for (const QString& s : AStrings) {
        w.writeStartElement(QStringLiteral("si"));
        w.writeStartElement(QStringLiteral("t"));
        // Without this attribute a reader may drop blanks at the ends of the text.
        w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        w.writeCharacters(s);
        w.writeEndElement();
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray TJxcXlsxSheetEditor::WriteSheet(QStringList& AShared) const
{
    // Filled in the order in which the cells first use the texts. The cells written below hold
    // indexes into this list, so Save must store it as the shared texts of the same package.
    AShared.clear();
    QHash<QString, int> sharedIndex;
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader r(m_entries.value(m_sheetPart));
    // With namespace processing off, xmlns declarations arrive as ordinary attributes and prefixes
    // stay on the names, so the copy keeps both.
    r.setNamespaceProcessing(false);
    int formulaDepth = 0;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QStringView n = r.name();
            // The cells come wholly from m_rows; the original sheetData is skipped. The map's key
            // order gives the rising row and column order the format requires.
            if (n == QLatin1String("sheetData")) {
                w.writeStartElement(QStringLiteral("sheetData"));
                for (auto row = m_rows.cbegin(); row != m_rows.cend(); ++row) {
                    w.writeStartElement(QStringLiteral("row"));
                    w.writeAttribute(QStringLiteral("r"), QString::number(row.key()));
                    for (const QXmlStreamAttribute& a : row->Attrs)
                        w.writeAttribute(a.qualifiedName().toString(), a.value().toString());
                    for (auto c = row->Cells.cbegin(); c != row->Cells.cend(); ++c) {
                        w.writeStartElement(QStringLiteral("c"));
                        w.writeAttribute(QStringLiteral("r"), CellRef(row.key(), c.key()));
                        if (!c->StyleAttr.isEmpty())
                            w.writeAttribute(QStringLiteral("s"), c->StyleAttr);
                        // A cell that shares another cell's formula may carry attributes without
                        // any text, so either one marks a formula.
                        const bool formula = !c->Formula.isEmpty() || !c->FormulaAttrs.isEmpty();
                        // A formula's text result is stored directly as "str". Other texts go to
                        // the shared table, or inline when the package has none.
                        if (c->Kind == TCellKind::Text && (formula || m_sharedPart.isEmpty()))
                            w.writeAttribute(QStringLiteral("t"),
                                formula ? QStringLiteral("str") : QStringLiteral("inlineStr"));
                        else if (c->Kind == TCellKind::Text)
                            w.writeAttribute(QStringLiteral("t"), QStringLiteral("s"));
                        else if (c->Kind == TCellKind::Bool)
                            w.writeAttribute(QStringLiteral("t"), QStringLiteral("b"));
                        else if (c->Kind == TCellKind::Error)
                            w.writeAttribute(QStringLiteral("t"), QStringLiteral("e"));
                        if (formula) {
                            QXmlStreamAttributes fa = c->FormulaAttrs;
                            // The type is taken off and put back only if it is a real one, which
                            // drops the marker "normal" set by ReadSheet.
                            RemoveAttr(fa, "t");
                            const QString ft = Attr(c->FormulaAttrs, "t");
                            if (!ft.isEmpty() && ft != QLatin1String("normal"))
                                fa.prepend(QXmlStreamAttribute(QStringLiteral("t"), ft));
                            const QString ref = Attr(fa, "ref");
                            // The area covered by a shared or array formula moves along with the
                            // formula's own text.
                            if (!ref.isEmpty())
                                SetAttr(fa, QStringLiteral("ref"), Replay(ref, false));
                            WriteStart(w, QStringLiteral("f"), fa);
                            w.writeCharacters(Replay(c->Formula, false));
                            w.writeEndElement();
                        }
                        if (c->Kind == TCellKind::Text && !formula && m_sharedPart.isEmpty()) {
                            w.writeStartElement(QStringLiteral("is"));
                            w.writeStartElement(QStringLiteral("t"));
                            w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
                            w.writeCharacters(c->Value);
                            w.writeEndElement();
                            w.writeEndElement();
                        } else if (c->Kind == TCellKind::Text && !formula) {
                            // Equal texts share one entry, found through the hash instead of a
                            // search of the list.
                            auto found = sharedIndex.constFind(c->Value);
                            int index;
                            if (found == sharedIndex.cend()) {
                                index = int(AShared.size());
                                AShared.append(c->Value);
                                sharedIndex.insert(c->Value, index);
                            } else {
                                index = *found;
                            }
                            w.writeTextElement(QStringLiteral("v"), QString::number(index));
                        } else if (c->Kind != TCellKind::Empty) {
                            w.writeTextElement(QStringLiteral("v"), c->Value);
                        }
                        w.writeEndElement();
                    }
                    w.writeEndElement();
                }
                w.writeEndElement();
                r.skipCurrentElement();
                continue;
            }
            if (n == QLatin1String("mergeCells")) {
                const QStringList merges = MergedRanges();
                // When no merge is left the element is omitted, since it may not stand empty.
                if (!merges.isEmpty()) {
                    w.writeStartElement(QStringLiteral("mergeCells"));
                    w.writeAttribute(QStringLiteral("count"), QString::number(merges.size()));
                    for (const QString& m : merges) {
                        w.writeEmptyElement(QStringLiteral("mergeCell"));
                        w.writeAttribute(QStringLiteral("ref"), m);
                    }
                    w.writeEndElement();
                }
                r.skipCurrentElement();
                continue;
            }
            if (n == QLatin1String("dimension")) {
                // An empty sheet still needs a valid range and gets A1:A1.
                const int lastRow = std::max(1, LastRow());
                const int lastCol = std::max(1, LastCol());
                w.writeEmptyElement(QStringLiteral("dimension"));
                w.writeAttribute(QStringLiteral("ref"), QStringLiteral("A1:") + CellRef(lastRow, lastCol));
                r.skipCurrentElement();
                continue;
            }
            if (n == QLatin1String("col")) {
                // One col element covers a span of columns: 2..4 becomes 2..3 when column 3 is
                // deleted, and a span that loses its last column is dropped. Row steps pass
                // through ShiftSpan without effect.
                int first = Attr(r.attributes(), "min").toInt();
                int last = Attr(r.attributes(), "max").toInt();
                bool alive = first > 0 && last >= first;
                for (const TOpStep& step : m_ops)
                    alive = alive && ShiftSpan(first, last, step.Op, step.Index, step.Count, false);
                if (alive) {
                    QXmlStreamAttributes a = r.attributes();
                    SetAttr(a, QStringLiteral("min"), QString::number(first));
                    SetAttr(a, QStringLiteral("max"), QString::number(last));
                    WriteStart(w, QStringLiteral("col"), a);
                    w.writeEndElement();
                }
                r.skipCurrentElement();
                continue;
            }
            QXmlStreamAttributes a = r.attributes();
            // Other elements, such as filters, links and conditional formats, name their cells in
            // ref or sqref. The latter can list several ranges: "B2:B5 D7" becomes "B2:B5" when
            // row 7 is deleted.
            for (QXmlStreamAttribute& attr : a) {
                const QString name = attr.qualifiedName().toString();
                if (name != QLatin1String("ref") && name != QLatin1String("sqref"))
                    continue;
                QStringList kept;
                for (const QString& part :
                    attr.value().toString().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                    const QString s = ReplayRange(part);
                    if (!s.isEmpty())
                        kept.append(s);
                }
                // The element is kept even when its cells are gone, and as the attribute needs a
                // range it then points to A1.
                attr = QXmlStreamAttribute(
                    name, kept.isEmpty() ? QStringLiteral("A1") : kept.join(QLatin1Char(' ')));
            }
            WriteStart(w, r.qualifiedName().toString(), a);
            // Text within these elements is a formula and is replayed below. Cell formulas never
            // get here, as sheetData was handled as a whole.
            if (n == QLatin1String("formula") || n == QLatin1String("formula1")
                || n == QLatin1String("formula2"))
                ++formulaDepth;
            continue;
        }
        if (t == QXmlStreamReader::EndElement) {
            const QStringView n = r.name();
            if (n == QLatin1String("formula") || n == QLatin1String("formula1")
                || n == QLatin1String("formula2"))
                --formulaDepth;
            w.writeEndElement();
            continue;
        }
        if (t == QXmlStreamReader::Characters && formulaDepth > 0 && !r.isWhitespace()) {
            w.writeCharacters(Replay(r.text().toString(), false));
            continue;
        }
        CopyToken(w, r);
    }
    return out;
}

QByteArray TJxcXlsxSheetEditor::WriteStyles() const
{
    const QByteArray original = m_entries.value(m_stylesPart);
    // Without added styles the part goes back byte for byte.
    if (m_xfs.size() == m_xfsRead)
        return original;
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader r(original);
    r.setNamespaceProcessing(false);
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement && r.name() == QLatin1String("cellXfs")) {
            QXmlStreamAttributes a = r.attributes();
            SetAttr(a, QStringLiteral("count"), QString::number(m_xfs.size()));
            WriteStart(w, QStringLiteral("cellXfs"), a);
            continue;
        }
        // The added styles go in just before the list closes, so the numbers used by existing
        // cells stay valid. The end tag itself is then written by CopyToken.
        if (t == QXmlStreamReader::EndElement && r.name() == QLatin1String("cellXfs")) {
            for (qsizetype i = m_xfsRead; i < m_xfs.size(); ++i) {
                const TXf& xf = m_xfs.at(i);
                WriteStart(w, QStringLiteral("xf"), xf.Attrs);
                if (xf.HasAlignment) {
                    WriteStart(w, QStringLiteral("alignment"), xf.Alignment);
                    w.writeEndElement();
                }
                if (xf.HasProtection) {
                    WriteStart(w, QStringLiteral("protection"), xf.Protection);
                    w.writeEndElement();
                }
                w.writeEndElement();
            }
        }
        CopyToken(w, r);
    }
    return out;
}

QByteArray TJxcXlsxSheetEditor::WriteWorkbook() const
{
    // Formulas moved with the rows: the office program works them out anew
    // on opening, and defined names (print area) follow the rows too.
    static const QStringList afterCalcPr {QStringLiteral("oleSize"), QStringLiteral("customWorkbookViews"),
        QStringLiteral("pivotCaches"), QStringLiteral("smartTagPr"), QStringLiteral("smartTagTypes"),
        QStringLiteral("webPublishing"), QStringLiteral("fileRecoveryPr"),
        QStringLiteral("webPublishObjects"), QStringLiteral("extLst")};
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader r(m_entries.value(QStringLiteral("xl/workbook.xml")));
    r.setNamespaceProcessing(false);
    bool calcWritten = false;
    bool inName = false;
    int depth = 0;
    // Asks for a full recalculation on loading, because the results stored in formula cells may be
    // out of date after the edits.
    auto writeCalc = [&] {
        w.writeEmptyElement(QStringLiteral("calcPr"));
        w.writeAttribute(QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
        calcWritten = true;
    };
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            ++depth;
            // An existing element keeps its other settings. Its end tag arrives as a separate
            // token, which lowers the depth and closes it.
            if (r.name() == QLatin1String("calcPr")) {
                QXmlStreamAttributes a = r.attributes();
                SetAttr(a, QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                WriteStart(w, QStringLiteral("calcPr"), a);
                calcWritten = true;
                continue;
            }
            // The format fixes the order of the workbook's children, so calcPr has to come before
            // the first of these. Depth 2 means a direct child of the root; the same name deeper
            // down does not count.
            if (depth == 2 && !calcWritten && afterCalcPr.contains(r.name().toString()))
                writeCalc();
            inName = r.name() == QLatin1String("definedName");
        } else if (t == QXmlStreamReader::EndElement) {
            // None of the later elements occurred, so calcPr becomes the last child before the
            // root closes.
            if (depth == 1 && !calcWritten)
                writeCalc();
            --depth;
            inName = false;
        } else if (t == QXmlStreamReader::Characters && inName) {
            // Only references that name the sheet are shifted, since a workbook-wide name may mean
            // another one. Sheet1!$A$1:$D$20 becomes Sheet1!$A$1:$D$22 when 2 rows go in at row 10
            // of Sheet1.
            w.writeCharacters(Replay(r.text().toString(), true));
            continue;
        }
        CopyToken(w, r);
    }
    return out;
}

// The content types or relationships without the entry of APart.
QByteArray TJxcXlsxSheetEditor::DropPart(
    const QByteArray& AXml, const QString& APart, bool AContentTypes) const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    QXmlStreamReader r(AXml);
    r.setNamespaceProcessing(false);
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            // Content types name a part from the package root with a leading slash, while
            // relationships hold a target that must be resolved first.
            const bool drop = AContentTypes ? r.name() == QLatin1String("Override")
                    && Attr(r.attributes(), "PartName") == QLatin1Char('/') + APart
                                            : r.name() == QLatin1String("Relationship")
                    && ResolvePart(Attr(r.attributes(), "Target")) == APart;
            if (drop) {
                r.skipCurrentElement();
                continue;
            }
        }
        CopyToken(w, r);
    }
    return out;
}

bool TJxcXlsxSheetEditor::Save(const QString& APath, QString& AError) const
{
    if (!m_open) {
        AError = QStringLiteral("没有打开的Excel文件。");
        return false;
    }
    // Works on copies, so the editor stays as it is and can be edited and saved again. The
    // separate order keeps the entries in their original sequence, which the map, sorted by name,
    // would lose.
    QMap<QString, QByteArray> parts = m_entries;
    QStringList order = m_entryOrder;
    QStringList shared;
    // Has to come before the shared texts, because it fills the list they are written from.
    parts[m_sheetPart] = WriteSheet(shared);
    if (!m_sharedPart.isEmpty())
        parts[m_sharedPart] = WriteSharedStrings(shared);
    if (!m_stylesPart.isEmpty())
        parts[m_stylesPart] = WriteStyles();
    parts[QStringLiteral("xl/workbook.xml")] = WriteWorkbook();
    // The calculation chain names cells by place; it is rebuilt on opening.
    if (!m_calcChainPart.isEmpty()) {
        // The part, its content type and its relationship go together; an entry left in either
        // list would point to a part that is not there.
        parts.remove(m_calcChainPart);
        order.removeAll(m_calcChainPart);
        const QString types = QStringLiteral("[Content_Types].xml");
        if (parts.contains(types))
            parts[types] = DropPart(parts.value(types), m_calcChainPart, true);
        parts[m_workbookRelsPart] = DropPart(parts.value(m_workbookRelsPart), m_calcChainPart, false);
    }

    // The package is built in memory first, so a failure while zipping returns before APath is
    // touched.
    QBuffer buffer;
    {
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate)) {
            AError = QStringLiteral("无法生成Excel文件。");
            return false;
        }
        for (const QString& name : order) {
            QuaZipFile file(&zip);
            // A short write counts as a failure too, as it would leave the entry cut off.
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name))
                || file.write(parts.value(name)) != parts.value(name).size()) {
                AError = QStringLiteral("无法生成Excel文件（%1）。").arg(name);
                return false;
            }
            file.close();
            // Closing finishes the entry, so errors from that step can be seen only now.
            if (file.getZipError() != 0) {
                AError = QStringLiteral("无法生成Excel文件（%1）。").arg(name);
                return false;
            }
        }
        // Closing writes the zip's directory. Until then the buffer is not a complete package, so
        // it is used only after this block.
        zip.close();
        if (zip.getZipError() != 0) {
            AError = QStringLiteral("无法生成Excel文件。");
            return false;
        }
    }
    if (!TAtomicFile::WriteBytes(APath, buffer.data())) {
        AError = QStringLiteral("无法写入文件，该文件可能已经打开，请先关闭：%1").arg(APath);
        return false;
    }
    return true;
}
