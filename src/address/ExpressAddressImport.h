#pragma once
// Address import from sheets: the known column titles of the resource
// "ExpressAddressImportFields_ini", the title matching of a sheet's first
// row, the preview rows and the import into the address book.

#include "data/xSheetFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

class TStrings;

class TExpressAddressImportFieldsConfig {
public:
    // The six destinations, in matching order; -1 no destination.
    enum TDest { dName, dAddress, dCompany, dPhone, dPostCode, dRemark, dCount };

    QStringList FNameFields;
    QStringList FAddressFields;
    QStringList FCompanyNameFields;
    QStringList FMobilePhoneNumberFields;
    QStringList FPostCodeFields;
    QStringList FRemarkFields;

    // From the resource; false when it cannot be read.
    bool LoadFromRes();
    // From an ini text (sections ReceiverName ... ReceiverRemark).
    void LoadFromText(const QString& AIniText);
    static void AddNames_ByLine(const QString& ALine, QStringList& AList);
    const QStringList& List(TDest ADest) const;
    // The destination of one title cell (blanks of both widths removed,
    // trimmed, compared ignoring case); -1 when no list holds it.
    int Match(const QString& ATitle) const;
    // The preview columns' captions: "姓名", "地址", "单位名称", "手机电话", "邮编", "备注".
    static QString DestCaption(int ADest);
};

struct TExpressAddressPreviewRow {
    QString Values[TExpressAddressImportFieldsConfig::dCount];
    int OriginalRecNo = 0; // the sheet row (1-based, the title row is 1)
};

// The preview of a sheet without a copy of its texts: which sheet rows give
// a preview row; a row's values are made from the sheet when asked, so a
// sheet of a million rows is held once.
class TExpressAddressPreview {
public:
    // ASheet (the title row first) stays the caller's and must outlive this
    // preview or be replaced first; null empties it.
    void Build(const QVector<int>& ADest, const TxSheet* ASheet);
    int size() const { return int(m_sheetRows.size()); }
    bool isEmpty() const { return m_sheetRows.empty(); }
    TExpressAddressPreviewRow at(int AIndex) const;
    // Its OriginalRecNo, without making the row.
    int RecNoAt(int AIndex) const { return m_sheetRows.at(size_t(AIndex)) + 1; }
    // The preview row of a sheet row (OriginalRecNo), -1 when none.
    int IndexOfRecNo(int ARecNo) const;

private:
    QVector<int> m_dest;
    const TxSheet* m_sheet = nullptr;
    std::vector<int> m_sheetRows; // index into *m_rows, ascending
};

struct TExpressAddressImportCounts {
    int Imported = 0;
    int Repeated = 0;
    int Incomplete = 0;
    int Failed = 0;
    // Rows the book has no room for whole, and why the first one is not
    // ("第3行：收件人详细地址太长：…").
    int TooLong = 0;
    QString FirstTooLong;
};

// Where an import's time went, measured as it runs (the benchmark asks for
// it): every stretch of ImportAll is counted in one of the four, so they add
// up to the whole call. Nanoseconds.
struct TExpressAddressImportPhases {
    // Each row's texts: its preview row made from the sheet, its record
    // set, its lengths checked, its hash made.
    qint64 Texts = 0;
    // The book's look-up: the matcher made from the book, each record
    // looked up, its entry made and joined to the book.
    qint64 Lookup = 0;
    // The engine through our layer: the inserts, the keys read, each
    // batch's transaction started and committed.
    qint64 Engine = 0;
    // The progress told and the stored rows let go of.
    qint64 Other = 0;
};

class TExpressAddressImport {
public:
    TExpressAddressImport() = delete;
    // Destination per column of the title row.
    static QVector<int> MatchTitles(
        const TExpressAddressImportFieldsConfig& AConfig, const QStringList& ATitles);
    // Preview rows of the data rows (ARows[0] is the title row): cells of one
    // destination joined by one blank in column order; rows with no value left out.
    static QList<TExpressAddressPreviewRow> BuildPreview(
        const QVector<int>& ADest, const QList<QStringList>& ARows);
    // The preview row of one data row (ARecNo its sheet row, 1-based); false
    // when no destination column holds a value.
    static bool MakePreviewRow(
        const QVector<int>& ADest, const QStringList& ACells, int ARecNo, TExpressAddressPreviewRow& ARow);
    // The refusal of the first preview row ("姓名为空，不是完整地址，不能导入！"
    // ...), empty when it may be imported.
    static QString CheckFirstRow(const QList<TExpressAddressPreviewRow>& APreview);
    static QString CheckFirstRow(const TExpressAddressPreview& APreview);
    // Imports every row into the global book, calling AProgress(row, count)
    // before each: a row without name or address is incomplete, one the
    // book (or the sheet before it) holds loosely the same is repeated.
    // Written in batches, each one transaction; a batch that cannot be
    // stored counts its rows as failed. After each batch ARead(ARecNo)
    // tells that the sheet rows up to ARecNo (OriginalRecNo) are not read
    // again: the caller may let go of them (TxSheet::ReleaseRowsBefore), so
    // the sheet and the entries made of it are not held whole at once.
    // APhases, when given, gets the time of each phase added to it.
    [[nodiscard]] static TExpressAddressImportCounts ImportAll(const TExpressAddressPreview& APreview,
        bool AIsSender, const std::function<void(int, int)>& AProgress = {},
        const std::function<void(int)>& ARead = {}, TExpressAddressImportPhases* APhases = nullptr);
    static QString ResultText(const TExpressAddressImportCounts& ACounts);
    // The columns of a sheet the import reads.
    static constexpr int SheetColumns = 40;
    // What a sheet may hold to be read for the import into a book of
    // ABookEntries entries. A stored cell costs 24 bytes and its text, a
    // text shared by many cells is kept once, and the rows are not copied
    // again for the preview or the import. The sheet's part is read as it
    // unpacks (never held), so its size bounds only the time. What the
    // sheet holds is bounded (a csv cell keeps a text of its own, a
    // workbook's often a shared one): a full-height sheet (1,048,576 rows)
    // of a template's columns holds about 220 MiB, under MaxHeldBytes. Its
    // rows are bounded too: each may become an entry of the book, which
    // holds at most MaxBookEntries (about 750 MiB with the program), so a
    // sheet read into a full book, or one longer than a sheet can be, is
    // refused before it takes the program past 1 GB.
    static TxSheetLimits SheetLimits(int ABookEntries = 0);
    static constexpr int MaxBookEntries = 1048575;
    // A sheet file (xlsx, xls, csv through the sheet reader): the default
    // sheet ("Sheet1" or the first), its first 40 columns, within
    // SheetLimits: what the address import holds. False with the reason
    // in AError.
    static bool ReadSheet(const QString& AFilePath, TxSheet& ASheet, QString& AError);
    // The same sheet as rows of texts, within the reader's own caps (the
    // other sheet imports).
    static bool ReadSheetFile(const QString& AFilePath, QList<QStringList>& ARows, QString& AError);
};

// The two sample sheets offered by the import dialog ("导入表格001",
// "导入表格002"): the title row and three sample addresses. They are written
// as .xlsx workbooks (no .xls writer here), which the import reads as well.
class TExpressAddressImportTemplates {
public:
    TExpressAddressImportTemplates() = delete;
    // 1 or 2.
    static QString FileName(int ANo);
    static QStringList Titles(int ANo);
    static QList<QStringList> SampleRows(int ANo);
    // The link text of the dialog: file name and its column layout.
    static QString LinkText(int ANo);
    // Writes the sheet. False when it could not: AError says why, or is
    // empty when the workbook writer is missing (its own box was shown).
    [[nodiscard]] static bool WriteToFile(int ANo, const QString& AFilePath, QString& AError);
};
