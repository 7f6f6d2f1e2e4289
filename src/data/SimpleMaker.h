#pragma once
// Tabular file writers of the list export: a csv writer and an Excel writer
// (.xlsx through libxlsxwriter). Callers follow one order: AddColumn per
// column, AddLineBreak, per record AddCell per column then AddLineBreak,
// AddFooterLine, SaveToFile. Cells are kept in memory; SaveToFile writes a
// temporary file beside the target and renames it over the target only when
// it is complete, so a failed export leaves an existing file untouched.

#include "utils/text/DateTimeValue.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;

// Stored as ordinals in the ini section "Export".
enum TExportFileFormat : int { ffcsv = 0, ffxls = 1, ffet = 2 };

class TSimpleMaker {
public:
    TSimpleMaker() = default;
    virtual ~TSimpleMaker() = default;
    TSimpleMaker(const TSimpleMaker&) = delete;
    TSimpleMaker& operator=(const TSimpleMaker&) = delete;

    int ColumnFont_Size = 9;
    bool ColumnFont_Bold = true;
    QColor ColumnFont_Color = Qt::black;
    int CellFont_Size = 9;
    bool CellFont_Bold = false;
    QColor CellFont_Color = Qt::black;
    int SumFont_Size = 9;
    bool SumFont_Bold = true;
    QColor SumFont_Color = Qt::black;
    int FooterFont_Size = 9;
    bool FooterFont_Bold = true;
    QColor FooterFont_Color = Qt::black;

    // AWidth in characters (Excel column-width units).
    virtual void AddColumn(const QString& AText, int AWidth);
    virtual void AddCell(const QString& AText);
    // Only Qt::AlignLeft / AlignRight / AlignHCenter matter.
    virtual void AddCell(const QString& AText, Qt::Alignment AHorAlign);
    virtual void AddCell(const QString& AText, Qt::Alignment AHorAlign, const QString& AFormatString);
    virtual void AddCell(TDateTime ADateTime);
    // A date without time (TDateTime and a date share one C++ type).
    virtual void AddCellDate(TDateTime ADate);
    virtual void AddFooterLine(const QString& AText, int AColCount);
    virtual void AddLineBreak();
    virtual bool CreateOutFileObjects();
    // False when the file could not be written; LastError then says why.
    // The target is never left half written.
    [[nodiscard]] virtual bool SaveToFile(const QString& AFilePath);
    QString LastError() const { return m_lastError; }
    // The "无法导出" box of a file that could not be written, and why.
    static void ShowNotWritten(const QString& AFilePath, const QString& AReason);

    // False when the target can be written (missing, or replaceable). True
    // when it exists and cannot be replaced (write-protected, or its folder
    // is); with AShowErrorBox the "无法导出" box says so. The file is not
    // deleted here: SaveToFile replaces it only after a complete write.
    static bool CheckFile_ExistedAndReadonly(const QString& AFilePath, bool AShowErrorBox);

protected:
    QString m_lastError;
};

class TSimpleMaker_csv final : public TSimpleMaker {
public:
    void AddColumn(const QString& AText, int AWidth) override;
    void AddCell(const QString& AText) override;
    void AddCell(const QString& AText, Qt::Alignment AHorAlign) override;
    void AddCell(const QString& AText, Qt::Alignment AHorAlign, const QString& AFormatString) override;
    void AddCell(TDateTime ADateTime) override;
    void AddCellDate(TDateTime ADate) override;
    // One more cell of the current line; does not end it.
    void AddFooterLine(const QString& AText, int AColCount) override;
    void AddLineBreak() override;
    bool CreateOutFileObjects() override { return true; }
    // UTF-8 with BOM, every line (the last too) followed by CR LF.
    [[nodiscard]] bool SaveToFile(const QString& AFilePath) override;

    // Quoted as RFC 4180 asks: a double quote inside doubles.
    static QString QuoteCell(const QString& AText);
    QStringList Lines() const { return m_texts; }

private:
    void AppendCell(const QString& AText);
    QStringList m_texts;
    QString m_cellsLine;
    bool m_lineHasCells = false;
};

namespace simplemaker_detail {
struct XlsCell;
}

class TSimpleMaker_xls final : public TSimpleMaker {
public:
    TSimpleMaker_xls();
    ~TSimpleMaker_xls() override;

    void AddColumn(const QString& AText, int AWidth) override;
    // Text format ("@"): leading zeros stay.
    void AddCell(const QString& AText) override;
    // General format: a text that reads as a number is stored as a number.
    void AddCell(const QString& AText, Qt::Alignment AHorAlign) override;
    void AddCell(const QString& AText, Qt::Alignment AHorAlign, const QString& AFormatString) override;
    void AddCell(TDateTime ADateTime) override; // "yyyy-mm-dd hh:mm;@", centred
    void AddCellDate(TDateTime ADate) override; // "yyyy-mm-dd;@", centred
    // Left-aligned text merged over columns 1..AColCount of the current row; ends the row.
    void AddFooterLine(const QString& AText, int AColCount) override;
    void AddLineBreak() override;
    // False (after the "无法导出" box) when the workbook library cannot be loaded.
    bool CreateOutFileObjects() override;
    [[nodiscard]] bool SaveToFile(const QString& AFilePath) override;
    // The same; on failure AError says why ("无法写入文件<path>" when the
    // library gave no reason).
    [[nodiscard]] bool SaveToFile(const QString& AFilePath, QString& AError);

    // 1-based position of the next cell.
    int NextRow() const { return m_nextRow; }
    int NextCol() const { return m_nextCol; }

private:
    void Put(simplemaker_detail::XlsCell ACell);
    std::vector<simplemaker_detail::XlsCell> m_cells;
    QList<QPair<int, int>> m_widths; // 0-based column, width
    int m_nextRow = 1;
    int m_nextCol = 1;
};

class TxSimpleMaker {
public:
    TxSimpleMaker() = delete;
    // The writer for the format, or null: ffet has none, and a target that
    // cannot be replaced gives none (after the "无法导出" box).
    static std::unique_ptr<TSimpleMaker> CreateMaker(
        TExportFileFormat AFileFormat, const QString& AOutputFilePath);
};

// What a grid column shows, filled by the grid (or from the dataset's
// visible fields) for the export.
struct TExportColumn {
    QString FieldName;
    QString Caption;
    int Width = 10;
    bool Visible = true;
    Qt::Alignment Alignment = Qt::AlignLeft;
    QString DisplayFormat;
};

struct TExportLayout {
    QList<TExportColumn> Columns;
    QString Footer; // one merged line under the records; none when empty
    // The dataset's visible fields in field order with their display settings.
    static TExportLayout FromDataSet(const TDataSet& ADataSet);
    // The same in AFieldOrder (a translator's FieldOrder); fields it misses follow.
    static TExportLayout FromDataSet(const TDataSet& ADataSet, const QStringList& AFieldOrder);
};

class TxGridExport {
public:
    TxGridExport() = delete;
    // Writes the visible columns and every record of the dataset (the
    // cursor is kept) through AMaker in the writers' calling order, then the
    // footer, then SaveToFile. AProgress (may be empty) hears (current, count).
    [[nodiscard]] static bool ExportDataSet(TSimpleMaker& AMaker, TDataSet& ADataSet,
        const TExportLayout& ALayout, const QString& AFilePath,
        const std::function<void(int, int)>& AProgress = {});
};
