#pragma once
// The rows a grid shows, as texts, and the small file writers of the grid's
// export (tab-separated text, csv, HTML, RTF). Each writer writes the whole
// file or nothing: the old file stays when writing fails.

#include <QList>
#include <QString>
#include <QStringList>

class TDBGridEh;

struct TGridExportTable {
    QStringList Captions;
    QList<Qt::Alignment> Alignments;
    QList<int> Widths; // pixels
    QList<bool> Numeric; // numbers go to workbooks as numbers, the rest as texts
    QList<QStringList> Rows;
    QStringList Footer; // empty: no footer row
};

class TDBGridEhExport {
public:
    TDBGridEhExport() = delete;

    // Every record of the grid's dataset through the shown columns, with the
    // footer row when the grid shows one. The cursor is not moved.
    static TGridExportTable TableOf(TDBGridEh* AGrid);

    // UTF-8 with BOM, cells joined by tabs, CR LF line ends.
    [[nodiscard]] static bool WriteText(
        const TGridExportTable& ATable, const QString& AFileName, QString& AError);
    // The list export's csv writer: UTF-8 with BOM, doubled quotes, CR LF.
    [[nodiscard]] static bool WriteCsv(
        const TGridExportTable& ATable, const QString& AFileName, QString& AError);
    // An HTML table, UTF-8, texts escaped.
    [[nodiscard]] static bool WriteHtml(
        const TGridExportTable& ATable, const QString& AFileName, QString& AError);
    // An RTF table; characters beyond ASCII as \uN escapes.
    [[nodiscard]] static bool WriteRtf(
        const TGridExportTable& ATable, const QString& AFileName, QString& AError);
    // The list export's workbook writer (.xlsx): texts stay texts.
    [[nodiscard]] static bool WriteXlsx(
        const TGridExportTable& ATable, const QString& AFileName, QString& AError);
};
