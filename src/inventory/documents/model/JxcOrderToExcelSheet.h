#pragma once
// The first worksheet of an .xlsx package, held in memory for editing:
// cell texts and numbers, rows inserted and deleted, columns deleted, cell
// styles copied. Saving writes a new package: the sheet and its shared
// strings are written again, the references that point below an inserted or
// deleted row (or right of a deleted column) are moved in formulas, merged
// ranges, defined names and the other parts of the sheet, and every other
// part of the package is carried over as it was.
//
// Rows and columns are counted from 1.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamAttributes>

class TJxcXlsxSheetEditor {
public:
    struct TStyleInfo {
        QString FontName;
        int FontSize = 11;
        bool FontBold = false;
        QString Horizontal; // "" (general), "left", "center", "right", ...
        QString NumberFormat; // "General", "0.00", ...
    };
    enum class TCellKind { Empty, Text, Number, Bool, Error };

    // False with a Chinese reason when the file is no workbook we can edit.
    bool Open(const QString& APath, QString& AError);
    // The whole package, or nothing and the reason.
    [[nodiscard]] bool Save(const QString& APath, QString& AError) const;
    bool IsOpen() const { return m_open; }
    void Close();

    QString Text(int ARow, int ACol) const; // what the cell shows as text
    TCellKind Kind(int ARow, int ACol) const;
    void SetText(int ARow, int ACol, const QString& AText);
    // ADecimal is a plain decimal text ("12.50"): kept exactly as written.
    void SetNumber(int ARow, int ACol, const QString& ADecimal);
    // Every cell's text; ANumber: a cell that is exactly AOld becomes a
    // number holding ANew. Matches ignore case.
    void ReplaceAll(const QString& AOld, const QString& ANew, bool ANumber);

    int Style(int ARow, int ACol) const;
    void SetStyle(int ARow, int ACol, int AStyle);
    TStyleInfo StyleInfo(int AStyle) const;
    // The style AStyle with another horizontal alignment (added when new).
    int StyleWithHorizontal(int AStyle, const QString& AHorizontal);
    // Height and look of the row ASource given to ADest, and every cell's style.
    void CopyRowFormat(int ASource, int ADest);

    void InsertRow(int ARow);
    // ACount rows at once before ARow (as many single inserts at ARow).
    void InsertRows(int ARow, int ACount);
    void DeleteRow(int ARow);
    void DeleteCol(int ACol);

    int LastRow() const;
    int LastCol() const;
    QStringList MergedRanges() const; // as they will be saved ("B2:O2")

    // A reference text moved by a row insert (+ACount), row delete (-1) or
    // column delete: "#REF!" for a cell that was deleted. Sheet-qualified
    // references are moved only when qualified by ASheetName.
    enum class TOp { InsertRow, DeleteRow, DeleteCol };
    static QString ShiftFormula(const QString& AFormula, TOp AOp, int AIndex, const QString& ASheetName,
        bool AOnlyQualified, int ACount = 1);
    // "A1" <-> (1, 1); false / "" for what is no cell.
    static bool ParseCellRef(QStringView ARef, int& ARow, int& ACol);
    static QString CellRef(int ARow, int ACol);
    static QString ColumnLetters(int ACol);

private:
    struct TCell {
        TCellKind Kind = TCellKind::Empty;
        QString Value; // the text, or the number / bool / error as written
        QString Formula; // without "="
        QXmlStreamAttributes FormulaAttrs;
        bool FromTemplate = false;
        QString StyleAttr; // "s"; empty for none
    };
    struct TRow {
        QXmlStreamAttributes Attrs; // without r and spans
        QMap<int, TCell> Cells;
    };
    struct TXf {
        QXmlStreamAttributes Attrs;
        QXmlStreamAttributes Alignment;
        bool HasAlignment = false;
        QXmlStreamAttributes Protection;
        bool HasProtection = false;
    };
    struct TFont {
        QString Name;
        int Size = 11;
        bool Bold = false;
    };
    struct TOpStep {
        TOp Op;
        int Index;
        int Count; // rows inserted at once
    };

    bool ReadWorkbook(QString& AError);
    bool ReadSharedStrings(const QByteArray& AData);
    bool ReadStyles(const QByteArray& AData);
    bool ReadSheet(const QByteArray& AData, QString& AError);
    QByteArray WriteSheet(QStringList& AShared) const; // gathers the shared strings
    QByteArray WriteSharedStrings(const QStringList& AStrings) const;
    QByteArray WriteStyles() const;
    QByteArray WriteWorkbook() const;
    QByteArray DropPart(const QByteArray& AXml, const QString& APart, bool AContentTypes) const;
    QString Replay(const QString& AText, bool AOnlyQualified) const;
    QString ReplayRange(const QString& ARange) const; // "" when it vanished
    TCell* CellAt(int ARow, int ACol, bool ACreate);
    const TCell* CellAt(int ARow, int ACol) const;

    bool m_open = false;
    QString m_path;
    QStringList m_entryOrder;
    QMap<QString, QByteArray> m_entries;
    QString m_sheetPart; // "xl/worksheets/sheet1.xml"
    QString m_sheetName;
    QString m_sharedPart; // "" when the package has none
    QString m_stylesPart;
    QString m_calcChainPart;
    QString m_workbookRelsPart;
    QStringList m_shared;
    QMap<int, TRow> m_rows;
    QStringList m_merges; // as read; replayed on saving
    QList<TOpStep> m_ops;
    QList<TXf> m_xfs;
    int m_xfsRead = 0; // the styles that were in the package
    QList<TFont> m_fonts;
    QMap<int, QString> m_numFmts;
};
