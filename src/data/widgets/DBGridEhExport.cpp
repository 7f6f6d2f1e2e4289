/*
 * Reads what a grid shows into a plain table of texts and writes that table as tab-separated text,
 * csv, workbook, HTML or RTF. TableOf comes first; the writers then work from its result alone and
 * touch neither grid nor dataset. Csv and workbook share one maker routine, while the other three
 * build the whole document in memory and pass its bytes to one atomic save. Outside the
 * tab-separated text, the caption count fixes the number of columns, and the other lists are read
 * by the same index with a default where they are shorter.
 */
#include "data/widgets/DBGridEhExport.h"

#include "data/SimpleMaker.h"
#include "data/widgets/DBGridEh.h"
#include "utils/text/AtomicFile.h"

namespace dbgridehexport_detail {

[[nodiscard]] bool SaveBytes(const QString& AFileName, const QByteArray& ABytes, QString& AError)
{
    // AError is written only on failure, so callers must test the result and not the text, which
    // may still hold an older message.
    if (!TAtomicFile::WriteBytes(AFileName, ABytes)) {
        AError = QStringLiteral("无法写入文件：%1").arg(AFileName);
        return false;
    }
    return true;
}

// Goes in front of the tab-separated text so that programs such as Excel recognise UTF-8 instead
// of assuming the local code page. WriteHtml does without it because its meta tag names the
// charset.
QByteArray Utf8Bom()
{
    return QByteArray("\xEF\xBB\xBF");
}

QString HtmlEscape(const QString& s)
{
    return s.toHtmlEscaped();
}

// Backslash, braces and every non-ASCII UTF-16 unit escaped; \uN takes a
// signed 16-bit value with "?" as the fallback character.
QString RtfEscape(const QString& s)
{
    QString out;
    // A CR is dropped and an LF becomes \line, so a CR LF pair gives one line break and not two.
    // The space after \line ends the control word and is not printed.
    for (const QChar c : s) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
            out += QLatin1Char('\\') + QString(c);
        else if (u == '\n')
            out += QStringLiteral("\\line ");
        else if (u == '\r')
            continue;
        else if (u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(int(qint16(u)));
    }
    return out;
}

[[nodiscard]] bool WriteWithMaker(
    TSimpleMaker& AMaker, const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    const int n = ATable.Captions.size();
    // Pixels become a rough character count, at least 4: 140 px gives 20, 20 px gives 4 instead of
    // 2, and a missing width counts as 64 px, which gives 9.
    for (int c = 0; c < n; ++c)
        AMaker.AddColumn(ATable.Captions.at(c), qMax(4, ATable.Widths.value(c, 64) / 7));
    AMaker.AddLineBreak();
    for (const QStringList& row : ATable.Rows) {
        for (int c = 0; c < n; ++c) {
            // A column without a Numeric entry counts as text. Only numeric columns use the
            // AddCell overload that takes an alignment.
            if (ATable.Numeric.value(c))
                AMaker.AddCell(row.value(c), ATable.Alignments.value(c, Qt::AlignRight));
            else
                AMaker.AddCell(row.value(c));
        }
        AMaker.AddLineBreak();
    }
    if (!ATable.Footer.isEmpty()) {
        for (int c = 0; c < n; ++c) {
            if (ATable.Numeric.value(c))
                AMaker.AddCell(ATable.Footer.value(c), ATable.Alignments.value(c, Qt::AlignRight));
            else
                AMaker.AddCell(ATable.Footer.value(c));
        }
        AMaker.AddLineBreak();
    }
    if (!AMaker.SaveToFile(AFileName)) {
        AError = QStringLiteral("无法写入文件：%1").arg(AFileName);
        return false;
    }
    return true;
}

} // namespace dbgridehexport_detail

TGridExportTable TDBGridEhExport::TableOf(TDBGridEh* AGrid)
{
    // Without a grid, a dataset or an open dataset the table stays empty, which gives the caller
    // no other sign of failure.
    TGridExportTable t;
    TDataSet* ds = AGrid ? AGrid->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return t;
    // A picture column (a customer's or supplier's icon) has no text to
    // write: its picture number would land under an empty title.
    QList<TColumnEh*> cols = AGrid->ShownColumns();
    // Works on the local list, so the grid keeps its picture columns. It must happen before the
    // loops below, because captions, cells and footer all take their order from this list.
    cols.removeIf([](const TColumnEh* c) { return c->ImageList != nullptr; });
    // Runs parallel to cols, so the record loop need not look up each column's field again for
    // every row.
    QList<const TField*> fields;
    for (TColumnEh* c : cols) {
        const TField* f = c->Field();
        fields << f;
        // A column without a title of its own is exported under its field's label.
        t.Captions << (c->Title.Caption.isEmpty() ? f->DisplayLabel() : c->Title.Caption);
        t.Alignments << (f->Alignment() & Qt::AlignHorizontal_Mask);
        t.Widths << c->Width();
        t.Numeric << TField::IsNumericType(f->DataType());
    }
    const int n = ds->RecordCount();
    for (int i = 0; i < n; ++i) {
        QStringList row;
        for (const TField* f : fields)
            row << ds->DisplayTextAt(i, f);
        t.Rows << row;
    }
    // The footer gets one entry for each exported column, blank ones included, to stay in line
    // with the captions. If every entry is blank the list is cleared, since the writers take an
    // empty list to mean no footer row.
    if (AGrid->FooterRowCount() > 0) {
        bool any = false;
        for (TColumnEh* c : cols) {
            t.Footer << c->Footer.DisplayText();
            any = any || !t.Footer.constLast().isEmpty();
        }
        if (!any)
            t.Footer.clear();
    }
    return t;
}

bool TDBGridEhExport::WriteText(const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    QString text = ATable.Captions.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (const QStringList& row : ATable.Rows)
        text += row.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    if (!ATable.Footer.isEmpty())
        text += ATable.Footer.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    return dbgridehexport_detail::SaveBytes(
        AFileName, dbgridehexport_detail::Utf8Bom() + text.toUtf8(), AError);
}

bool TDBGridEhExport::WriteCsv(const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    TSimpleMaker_csv maker;
    return dbgridehexport_detail::WriteWithMaker(maker, ATable, AFileName, AError);
}

bool TDBGridEhExport::WriteXlsx(const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    TSimpleMaker_xls maker;
    return dbgridehexport_detail::WriteWithMaker(maker, ATable, AFileName, AError);
}

bool TDBGridEhExport::WriteHtml(const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    using dbgridehexport_detail::HtmlEscape;
    auto align = [&](int c) {
        const Qt::Alignment a = ATable.Alignments.value(c, Qt::AlignLeft);
        return a & Qt::AlignRight  ? QStringLiteral(" align=\"right\"")
            : a & Qt::AlignHCenter ? QStringLiteral(" align=\"center\"")
                                   : QString();
    };
    QString h = QStringLiteral(
        "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n</head>\r\n<body>\r\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n<tr>");
    for (const QString& cap : ATable.Captions)
        h += QStringLiteral("<th>") + HtmlEscape(cap) + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\r\n");
    // Counts by captions and not by the row's own size, so a short row is filled up with empty
    // cells and the table stays rectangular.
    auto addRow = [&](const QStringList& row) {
        h += QStringLiteral("<tr>");
        for (int c = 0; c < ATable.Captions.size(); ++c)
            h += QStringLiteral("<td") + align(c) + QStringLiteral(">") + HtmlEscape(row.value(c))
                + QStringLiteral("</td>");
        h += QStringLiteral("</tr>\r\n");
    };
    for (const QStringList& row : ATable.Rows)
        addRow(row);
    if (!ATable.Footer.isEmpty())
        addRow(ATable.Footer);
    h += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    return dbgridehexport_detail::SaveBytes(AFileName, h.toUtf8(), AError);
}

bool TDBGridEhExport::WriteRtf(const TGridExportTable& ATable, const QString& AFileName, QString& AError)
{
    using dbgridehexport_detail::RtfEscape;
    QString r = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil SimSun;}}\\uc1\\f0\\fs18\r\n");
    QString rowDef = QStringLiteral("\\trowd\\trgaph60");
    // \cellx takes the right edge of a cell measured from the row's start, not its width, so the
    // widths are summed: 100 and 50 px give 1500 and 2250. The minimum of 1 px keeps the edges
    // rising.
    int right = 0;
    for (int c = 0; c < ATable.Captions.size(); ++c) {
        right += qMax(1, ATable.Widths.value(c, 64)) * 15; // pixels to twips at 96 dpi
        rowDef += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                      .arg(right);
    }
    auto addRow = [&](const QStringList& row, bool bold) {
        // The cell definitions are repeated in front of every row, because in RTF they belong to
        // the row that follows and not to a table.
        r += rowDef + QStringLiteral("\r\n");
        for (int c = 0; c < ATable.Captions.size(); ++c) {
            const Qt::Alignment a = ATable.Alignments.value(c, Qt::AlignLeft);
            // The caption row is centred whatever the column's alignment; data and footer rows
            // follow the column.
            const QString q = bold     ? QStringLiteral("\\qc")
                : a & Qt::AlignRight   ? QStringLiteral("\\qr")
                : a & Qt::AlignHCenter ? QStringLiteral("\\qc")
                                       : QStringLiteral("\\ql");
            // The space after the last control word ends it. Without it a cell text beginning with
            // a letter or digit would be read as part of that word.
            r += QStringLiteral("\\pard\\intbl") + q + (bold ? QStringLiteral("\\b ") : QStringLiteral(" "))
                + RtfEscape(row.value(c)) + (bold ? QStringLiteral("\\b0") : QString())
                + QStringLiteral("\\cell\r\n");
        }
        r += QStringLiteral("\\row\r\n");
    };
    addRow(ATable.Captions, true);
    for (const QStringList& row : ATable.Rows)
        addRow(row, false);
    if (!ATable.Footer.isEmpty())
        addRow(ATable.Footer, false);
    r += QStringLiteral("\\pard\r\n}\r\n");
    return dbgridehexport_detail::SaveBytes(AFileName, r.toLatin1(), AError);
}
