#pragma once
// An exported list read back beside the grid it came from: the grid's shown
// titles and cell texts in the order the user sees them, and a file of any
// format the export writes read back into lines of cells (a workbook with
// the program's own reader), so a test compares each cell with the grid's
// cell under the same title.

#include "data/widgets/DBGridEh.h"
#include "data/xSheetFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace exportedtable {

// The titles line, then one line per row: the visible columns in their
// visual order, each cell as the grid draws its text. A picture column
// (a customer's icon) draws no text and is left out.
inline QList<QStringList> Shown(TDBGridEh* AGrid)
{
    QList<QStringList> out;
    QHeaderView* h = AGrid->horizontalHeader();
    QSet<int> pictures;
    for (int i = 0; i < AGrid->ColumnCount(); ++i)
        if (AGrid->Column(i)->ImageList)
            pictures << AGrid->SectionOfColumn(AGrid->Column(i));
    QList<int> sections;
    for (int v = 0; v < h->count(); ++v)
        if (const int s = h->logicalIndex(v); !AGrid->isColumnHidden(s) && !pictures.contains(s))
            sections << s;
    QStringList titles;
    for (int s : sections)
        titles << AGrid->model()->headerData(s, Qt::Horizontal).toString();
    out << titles;
    for (int r = 0; r < AGrid->model()->rowCount(); ++r) {
        QStringList row;
        for (int s : sections)
            row << AGrid->model()->index(r, s).data().toString();
        out << row;
    }
    return out;
}

// A csv file's lines (a leading byte-order mark dropped), quoted cells
// unquoted; an empty list when it cannot be read.
inline QList<QStringList> ReadCsv(const QString& APath)
{
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> lines;
    QStringList line;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            line << cell;
            cell.clear();
        } else if (c == u'\r') {
            continue;
        } else if (c == u'\n') {
            line << cell;
            cell.clear();
            lines << line;
            line.clear();
        } else {
            cell += c;
        }
    }
    if (!cell.isEmpty() || !line.isEmpty())
        lines << (line << cell);
    return lines;
}

// A workbook's first sheet, each row's cells as texts.
inline QList<QStringList> ReadXlsx(const QString& APath)
{
    QList<TxSheet> sheets;
    QString error;
    if (!TxSheetFile::ReadXlsx(APath, sheets, error) || sheets.isEmpty())
        return {};
    QList<QStringList> lines;
    for (int r = 0; r < sheets[0].rowCount; ++r) {
        QStringList line;
        for (int c = 0; c < sheets[0].columnCount; ++c)
            line << sheets[0].Cell(r, c).AsText();
        lines << line;
    }
    return lines;
}

// A file of the grid export read back by its ending: .xlsx, .csv, tab text
// (.txt), an HTML table (.htm) or an RTF table (.rtf).
inline QList<QStringList> Read(const QString& APath)
{
    const QString ext = QFileInfo(APath).suffix().toLower();
    if (ext == QStringLiteral("xlsx"))
        return ReadXlsx(APath);
    if (ext == QStringLiteral("csv"))
        return ReadCsv(APath);
    QFile f(APath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QList<QStringList> lines;
    if (ext == QStringLiteral("txt")) {
        QString text = QString::fromUtf8(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        for (const QString& l : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            lines << l.split(u'\t');
    } else if (ext == QStringLiteral("htm") || ext == QStringLiteral("html")) {
        const QString text = QString::fromUtf8(bytes);
        static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"));
        static const QRegularExpression cell(QStringLiteral("<t[dh][^>]*>(.*?)</t[dh]>"));
        for (auto r = row.globalMatch(text); r.hasNext();) {
            QStringList line;
            for (auto c = cell.globalMatch(r.next().captured(1)); c.hasNext();)
                line << c.next()
                            .captured(1)
                            .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
                            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            lines << line;
        }
    } else if (ext == QStringLiteral("rtf")) {
        // Each cell's text after "\intbl\q? " up to "\cell", its escapes undone.
        const QString text = QString::fromLatin1(bytes);
        static const QRegularExpression cell(
            QStringLiteral("\\\\intbl\\\\q[lrc](?:\\\\b)? (.*?)(?:\\\\b0)?\\\\cell"));
        static const QRegularExpression unicode(QStringLiteral("\\\\u(-?\\d+)\\?"));
        for (const QString& r : text.split(QStringLiteral("\\row"), Qt::SkipEmptyParts)) {
            QStringList line;
            for (auto c = cell.globalMatch(r); c.hasNext();) {
                QString t = c.next().captured(1);
                QString out;
                int at = 0;
                for (auto u = unicode.globalMatch(t); u.hasNext();) {
                    const auto m = u.next();
                    out += t.mid(at, m.capturedStart() - at) + QChar(ushort(m.captured(1).toShort()));
                    at = m.capturedEnd();
                }
                out += t.mid(at);
                out.replace(QStringLiteral("\\line "), QStringLiteral("\n"));
                out.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
                out.replace(QStringLiteral("\\{"), QStringLiteral("{"));
                out.replace(QStringLiteral("\\}"), QStringLiteral("}"));
                line << out;
            }
            if (!line.isEmpty())
                lines << line;
        }
    }
    return lines;
}

// Each value of a row in one column only: a title beside the wrong column
// then shows as a wrong cell.
inline void ExpectNoTwoColumnsAlike(const QList<QStringList>& AShown)
{
    for (int r = 1; r < AShown.size(); ++r) {
        QSet<QString> seen;
        for (const QString& v : AShown[r])
            EXPECT_TRUE(!seen.contains(v) && (seen.insert(v), true))
                << "row " << r << " holds " << v.toStdString() << " in two columns";
    }
}

// A cell of the file is the grid's text, or in a workbook the number the
// grid shows (a workbook keeps 12.50 as the number 12.5, its format shows
// the places).
inline bool SameCell(const QString& AWritten, const QString& AShown)
{
    if (AWritten == AShown)
        return true;
    bool written = false, shown = false;
    const double w = AWritten.toDouble(&written);
    const double s = QString(AShown).remove(u',').toDouble(&shown);
    return written && shown && w == s;
}

// The grid's titles in its order, each once, and each line's cell under a
// title is the grid's cell under the same title, row by row; lines after
// the grid's rows (a footer) are left to the caller.
inline void ExpectUnderTheirTitles(const QList<QStringList>& AWritten, const QList<QStringList>& AShown)
{
    ASSERT_FALSE(AShown.isEmpty());
    ASSERT_GE(AWritten.size(), AShown.size());
    const QStringList& titles = AWritten[0];
    EXPECT_EQ(titles, AShown[0]) << "the titles in the grid's order";
    for (int c = 0; c < AShown[0].size(); ++c) {
        const QString& title = AShown[0][c];
        SCOPED_TRACE(title.toStdString());
        EXPECT_EQ(titles.count(title), 1) << titles.join(u'|').toStdString();
        const int at = titles.indexOf(title);
        if (at < 0)
            continue;
        for (int r = 1; r < AShown.size(); ++r)
            EXPECT_TRUE(SameCell(AWritten[r].value(at), AShown[r][c]))
                << "row " << r << ": " << AWritten[r].value(at).toStdString()
                << " under the title, the grid shows " << AShown[r][c].toStdString();
    }
}

} // namespace exportedtable
