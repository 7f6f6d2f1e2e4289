#pragma once
// Reading spreadsheet and comma-separated files into plain cell tables:
// .xlsx (the zip package and its sheet XML), .xls (FreeXL, in a child
// process) and .csv (GBK,
// or UTF-8 when it starts with the byte-order mark). Nothing is written.
//
// Files are read as they are unpacked and decoded, never whole: what a read
// holds is the cells kept, within MaxCells. A read that takes a while shows
// its progress (TUiWorkProgress).
//
// Dates come back as day counts since 1899-12-30, the way the program keeps
// date-times. A table that cannot be read gives false and a Chinese reason.

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

struct TxSheetCell {
    enum Kind { Empty, Text, Number, Date, Bool };
    Kind kind = Empty;
    QString text; // Text
    double number = 0; // Number, Date (days since 1899-12-30), Bool (0 or 1)

    static TxSheetCell OfText(const QString& AText);
    static TxSheetCell OfNumber(double AValue, Kind AKind = Number);
    bool IsEmpty() const { return kind == Empty || (kind == Text && text.isEmpty()); }
    // What a text column shows for this cell.
    QString AsText() const;
    // Day counts that are dates of the years 1 to 9999; anything else read
    // from a date-formatted cell stays a plain number.
    static bool IsDateInRange(double ADays);
};

// What one read may hold: the span of a table (its last used row times its
// last used column, among the columns read), the unpacked size of a part of
// a workbook, and the columns read (cells further right are passed over).
struct TxSheetLimits {
    static constexpr qint64 DefaultMaxCells = 5000000;
    static constexpr qint64 DefaultMaxEntryBytes = 256LL * 1024 * 1024;
    qint64 MaxCells = DefaultMaxCells;
    qint64 MaxEntryBytes = DefaultMaxEntryBytes;
    int MaxColumns = 16384;
    // The rows a table may reach, the title row included (0: the cells
    // alone bound them), and what the read table may hold in memory
    // (TxSheet::HeldBytes; 0: no bound): a cell of a csv file keeps a text
    // of its own, one of a workbook often a shared one.
    int MaxRows = 0;
    qint64 MaxHeldBytes = 0;
    // Said after a refusal for rows: why the room is what it is.
    QString RowsReason;
};

// The non-empty cells of one sheet, kept sparse and flat: a lone cell far
// out at row 1,048,576 or column XFD costs one entry, not a padded grid;
// a cell is 24 bytes and its text lies in a few large blocks, not in a
// string of its own, so a long sheet costs little more than its texts.
struct TxSheet {
    QString name; // the sheet's own name (a csv file: its file name)
    int rowCount = 0; // the last row holding a non-empty cell, plus one
    int columnCount = 0; // the last column holding a non-empty cell, plus one

    // An empty cell for any position nothing was stored at.
    TxSheetCell Cell(int ARow, int AColumn) const;
    // Stores a non-empty cell (a later one at the same place replaces it);
    // empty cells are not kept.
    void SetCell(int ARow, int AColumn, const TxSheetCell& ACell);
    // The non-empty cells stored in the row.
    int CellCountOfRow(int ARow) const;
    // Every row from the first to the last as texts, each of the first
    // AColumns columns (at most columnCount): one walk over the cells.
    QList<QStringList> TextRows(int AColumns) const;
    // Every stored cell in row and column order, in one walk.
    void ForEachCell(const std::function<void(int ARow, int AColumn, const TxSheetCell& ACell)>& AUse) const;
    // Where the stored cells are, in row and column order, without their values.
    void ForEachPlace(const std::function<void(int ARow, int AColumn)>& AUse) const;
    // One row as texts, each of the first AColumns columns.
    QStringList RowTexts(int ARow, int AColumns) const;

    // Lets go of the rows above ARow: their cells, and the blocks of texts
    // no later row shows (blocks another sheet shares are kept). A long
    // sheet worked through from the top is given back as it goes; the rows
    // let go read as empty.
    void ReleaseRowsBefore(int ARow);

    // A text kept once and stored in many cells (a workbook's shared
    // texts): AddText keeps it with the sheet's texts, SetTextCell stores a
    // cell that shows it, without a copy. Sheets read from one workbook
    // share their texts (ShareTextsWith).
    struct TTextRef {
        quint64 At = 0; // block << 32 | start
        quint32 Length = 0;
    };
    TTextRef AddText(QStringView AText);
    void SetTextCell(int ARow, int AColumn, TTextRef AText);
    void ShareTextsWith(const TxSheet& AOther)
    {
        m_texts = AOther.m_texts;
        m_textBytes = AOther.m_textBytes;
    }
    // The memory the cells and the blocks of texts take.
    qint64 HeldBytes() const { return qint64(m_cells.size() * sizeof(TEntry)) + m_textBytes; }

private:
    struct TEntry {
        int Row;
        int Column;
        int Kind; // TxSheetCell::Kind
        quint32 Length; // of a text
        union {
            double Number;
            quint64 Text; // block << 32 | start
        };
    };
    // In the order stored; put in row and column order at the first look-up
    // after a cell came out of order (readers store in order).
    mutable std::deque<TEntry> m_cells;
    mutable bool m_sorted = true;
    // The blocks the texts are kept in, shared by the sheets of one workbook.
    std::shared_ptr<std::vector<QString>> m_texts = std::make_shared<std::vector<QString>>();
    // Per block, the last row with a cell showing one of its texts (-1 none).
    std::vector<int> m_blockLastRow;
    qint64 m_textBytes = 0; // the room of the blocks kept
    void SortCells() const;
    void Store(int ARow, int AColumn, int AKind, quint32 ALength,
        quint64 AValue); // not a write: a cell read, kept in memory
    std::deque<TEntry>::const_iterator Find(int ARow, int AColumn) const;
};

class TxSheetFile final {
public:
    TxSheetFile() = delete;

    enum Format { fmtUnknown, fmtXlsx, fmtXls, fmtCsv };

    // The most cells a table may span (its last used row times its last
    // used column): the caller builds a full grid of that size. A larger
    // sheet, or a package entry unpacking to more than MaxEntryBytes, is
    // refused with TooLargeMessage.
    static constexpr qint64 MaxCells = TxSheetLimits::DefaultMaxCells;
    static constexpr qint64 MaxEntryBytes = TxSheetLimits::DefaultMaxEntryBytes;
    static QString TooLargeMessage(
        const QString& ASheetName, qint64 ARows, qint64 AColumns, qint64 AMaxCells = MaxCells);
    // A sheet without a stated size, stopped where it passed the cap.
    static QString TooLargeSoFarMessage(
        const QString& ASheetName, qint64 ARows, qint64 AColumns, qint64 AMaxCells = MaxCells);
    // A table stopped where it passed MaxRows or MaxHeldBytes.
    static QString TooManyRowsMessage(const QString& ASheetName, qint64 AMaxRows);
    static QString TooMuchHeldMessage(const QString& ASheetName, qint64 ARows, qint64 AMaxBytes);
    // By the file's first bytes (zip package, compound document), then by a
    // ".csv"/".txt" ending for plain text.
    static Format DetectFormat(const QString& AFilePath);

    // Every sheet in workbook order. A part that declares a document type
    // (its entities could expand a few bytes into gigabytes) is refused.
    static bool ReadXlsx(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError);
    // The sheet an import reads: "Sheet1" when the workbook has one (any
    // case), else its first sheet; a csv file's one table. Only that sheet
    // is read, within ALimits; a sheet whose stated size is beyond them is
    // refused before it is read. False with the reason in AError.
    static bool ReadDefaultSheet(
        const QString& AFilePath, TxSheet& ASheet, QString& AError, const TxSheetLimits& ALimits);
    // .xls through FreeXL in a short-lived child process with time and
    // memory limits: a fault of the library is a refused file, not a fault
    // of the program.
    static bool ReadXls(const QString& AFilePath, QList<TxSheet>& ASheets, QString& AError);
    // Tests: makes the next children crash or hang before reading, or ask
    // for more memory than a child is given (2 GiB over the address space
    // it inherits), and sets the time a child is given (60 seconds).
    enum class XlsChildFault { None, Crash, Hang, Greedy };
    static void SetXlsChildFaultForTests(XlsChildFault AFault, int AWallSeconds = 60);
    // One table named after the file. Fields are separated by ",", a field
    // in double quotes may hold commas, line breaks and doubled quotes.
    static bool ReadCsv(const QString& AFilePath, TxSheet& ASheet, QString& AError,
        const TxSheetLimits& ALimits = TxSheetLimits());
    // The text of a csv file: UTF-8 after a byte-order mark (also UTF-16
    // with its mark), else UTF-8 when the bytes are valid UTF-8, else GBK.
    static QString DecodeCsvBytes(const QByteArray& ABytes);
    static QList<QList<QString>> ParseCsv(const QString& AText);

    // The progress text of a read: "正在读取表格，请稍候...".
    static QString ReadingText();
};
