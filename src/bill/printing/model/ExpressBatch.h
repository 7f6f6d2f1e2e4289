#pragma once
// Batch printing from sheets, below its windows: the fixed-format address
// rows, the catalogue of fields a free-format row can carry, the batch
// address table kept in a file between runs, the binding of sheet columns to
// catalogue fields (remembered per sheet layout), the one-line shop address
// breaker, and the loop that prints a batch with pauses.

#include "address/AddressRecord.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class TBillFieldList;
class TBillSheet;
class TCustomIniFile;
class TDataSet;

// ---------------------------------------------------------------- fixed format

// One row of the fixed-format list ("姓名", "地址", "单位名称", "手机电话", "邮编").
struct TExpressP1_Address {
    QString Name, Address, CompanyName, PhoneMobileNo, PostCode;
    TAddressRecord GetAddressRecord() const;
    void SetAddressRecord(const TAddressRecord& ARecord);
    bool IsAllEmpty() const;
};

class TExpressP1Import {
public:
    TExpressP1Import() = delete;
    static QString TitlesText(); // "姓名 | 地址 | 单位名称 | 手机电话 | 邮编"
    // The rows of a sheet file whose first row holds the five titles (in any
    // order, among others); rows with all five cells empty are left out.
    // False with the message to show in AError (no rows, titles missing,
    // file unreadable).
    static bool ReadFile(const QString& AFilePath, QList<TExpressP1_Address>& ARows, QString& AError);
    // The same on rows already read (ARows[0] the titles).
    static bool FromSheetRows(
        const QList<QStringList>& ASheet, QList<TExpressP1_Address>& ARows, QString& AError);
};

// ---------------------------------------------------------------- catalogue

struct TExpressP2Field {
    QString GroupName;
    bool IsDataField = false;
    bool IsExtendField = false;
    bool IsBindMenu = false;
    QString FieldName;
    QString FieldTitle;
    QString InnerName;
    QStringList TitleWordsList;
    // "[FieldName]", the form the checked-field lists use.
    QString BracketName() const { return QLatin1Char('[') + FieldName + QLatin1Char(']'); }
};

class TExpressP2Fields {
public:
    int Count() const { return int(FItems.size()); }
    const TExpressP2Field& Items(int AIndex) const { return *FItems[size_t(AIndex)]; }
    // "FieldName/FieldTitle/InnerName/word-word-..." ("?" removed, parts trimmed).
    void AddField(const QString& AGroupName, bool AIsDataField, bool AIsExtendField, bool AIsBindMenu,
        const QString& AText);
    void InitFields();
    const TExpressP2Field* Find_ByFieldName(const QString& AFieldName) const;
    // A sheet column's title, blanks removed: a title word equal to it, else
    // one contained in it (catalogue order in both passes).
    const TExpressP2Field* Find_ByTitleWords(const QString& AKey) const;

private:
    std::vector<std::unique_ptr<TExpressP2Field>> FItems;
};

// The process-wide catalogue: built by InitExpressImportGlobals (or on first
// use), freed by FreeExpressImportGlobals.
TExpressP2Fields& ExpressP2Fields();
void InitExpressImportGlobals();
void FreeExpressImportGlobals();

// ---------------------------------------------------------------- files

class TExpressP2Files {
public:
    TExpressP2Files() = delete;
    // "data/ExpressP2_2.dat" and "data/ExpressP2.ini" beside the program,
    // unless a folder was set (tests).
    static QString& Folder();
    static QString DataFolder();
    static QString TablePath();
    static QString IniPath();
    // Makes the data folder (a folder standing at the ini's path is removed).
    static bool PrepareIni();

    static QString ReadCheckedFieldsName();
    // False when the file could not be written.
    static bool WriteCheckedFieldsName(const QString& AValue);
    // The remembered number step of a courier company (1 when none).
    static int ReadExpressNoInterval(const QString& ACompanyName);
    // False when the file could not be written.
    [[nodiscard]] static bool WriteExpressNoInterval(const QString& ACompanyName, int AInterval);
};

// ---------------------------------------------------------------- the table

class TExpressP2Table {
public:
    TExpressP2Table() = delete;
    // Defines the table's fields on a closed, field-less dataset.
    static void DefineFields(TDataSet& ADataSet);
    // Gives inserted rows their ID (from ANextID) and IsPrinted false; hides ID.
    static void Prepare(TDataSet& ADataSet, int& ANextID);
    static int NextIdOf(TDataSet& ADataSet);
    // The largest row ID: the ID field is a single-precision number, whole
    // numbers above this one no longer differ.
    static constexpr int MaxRowId = 1 << 24;

    // Opens ADataSet (fields defined) with the rows of the file. A file that
    // cannot be read, or lacks a field, is kept beside it as ".bak" and the
    // table starts empty; AWarning then says so (empty otherwise).
    static void LoadFromFile(TDataSet& ADataSet, const QString& AFilePath, QString& AWarning);
    // A table with rows is written whole; an empty one removes the file.
    [[nodiscard]] static bool SaveToFile(TDataSet& ADataSet, const QString& AFilePath);

    // Display labels from the catalogue, centred.
    static void TransFieldsTitle(TDataSet& ADataSet);
    // Fields named (as "[Name]") in ANames shown / hidden.
    static void ShowFields_ByNames(TDataSet& ADataSet, const QString& ANames, bool AVisible);

    static void SetGroupFilter(TDataSet& ADataSet, const QString& AGroup);
    static void ClearFilter(TDataSet& ADataSet);
    // "", then each distinct non-empty Group1 in table order.
    static QStringList Group1Strings(TDataSet& ADataSet);

    static TAddressRecord ReceiverAddressRecord(TDataSet& ADataSet);
    static void SetReceiverAddressRecord(TDataSet& ADataSet, const TAddressRecord& ARecord);

    // ExpressNo of the current row and those after it: ANumber, then each
    // the one before advanced by AStep. Where no next number is (past zero)
    // the fill stops: the rows after keep theirs, and their count is
    // returned (0 when every row was filled); ALast is the last number
    // written. The cursor comes back.
    static int FillExpressNo(TDataSet& ADataSet, const QString& ANumber, int AStep, QString* ALast = nullptr);
    // Appends every row of APreview (data fields present in both, as text).
    static void CopyRecordsFrom(TDataSet& ADataSet, TDataSet& APreview);
    // The current row printed with the template of ACompanyName.
    static bool MarkPrinted(TDataSet& ADataSet, const QString& ACompanyName);
    // What an import asks before it drops the rows held (every one, filtered
    // out or not: they are kept nowhere else); empty when there are none.
    static QString ImportReplaceQuestion(TDataSet& ADataSet);

    // The refusal when shown sender columns are empty in the current row;
    // empty when printing may go on.
    static QString SenderCheckMessage(TDataSet& ADataSet);
};

// ---------------------------------------------------------------- sheet bindings

class TExpressP2Sheet {
public:
    // ARows[0] is the title row.
    void SetRows(const QList<QStringList>& ARows);
    const QList<QStringList>& Rows() const { return FRows; }
    int ColumnCount() const { return FColumnCount; }
    bool IsOpen() const { return !FRows.isEmpty(); }

    static QString ColumnLetters(int AColumn); // 0 -> "A", 26 -> "AA"
    // The ini key of a column: the name the sheet reader gives without titles ("F1").
    static QString ColumnKey(int AColumn);
    // "<digest>|<titles up to 20 characters>" for the title row.
    QString ColumnsSection() const;

    const TExpressP2Field* Binding(int AColumn) const;
    void Bind(int AColumn, const TExpressP2Field* AField);
    void UnbindAll();
    void BindAuto();
    bool BindFromIni(const TCustomIniFile& AIni);
    void SaveBindings(TCustomIniFile& AIni) const; // not a write: fills the ini in memory
    // From the ini file, else automatically.
    void BindFromFileOrAuto();
    void SaveBindingsToFile() const; // unchecked: the columns' bindings, bound again on import
    // "C" or "C(收件人淘宝地址串)" for a bound column.
    QString ColumnCaption(int AColumn) const;

    // Fills APreview (open, table fields) with one row per sheet row that
    // received a value.
    void BuildPreview(TDataSet& APreview) const;
    // The cells bound to 件数 that hold no count, each named by its sheet
    // row and column ("第3行 C列：件数“0”").
    QStringList CountFaults() const;

private:
    QList<QStringList> FRows;
    int FColumnCount = 0;
    QVector<const TExpressP2Field*> FBindings;
};

// ---------------------------------------------------------------- a row on its waybill

// A row of the table on its waybill: only the shown data columns are
// written. A hidden column leaves the waybill's own value (the sender chosen
// in the window, a fixed remark of the template), never an earlier row's.
class TExpressP2RowFill {
public:
    TExpressP2RowFill() = delete;
    // The current row into the sheet's fields; the sender's and the
    // receiver's address and phone into every field their parts go to.
    // AReceiverAddressWritten runs once the receiver's address parts are in.
    static void Write(
        TDataSet& ADataSet, TBillSheet& ASheet, const std::function<void()>& AReceiverAddressWritten = {});
    // The fields of AFields that Write sets, whatever the row holds; none
    // for an empty table.
    static QStringList WrittenFieldNames(TDataSet& ADataSet, const TBillFieldList& AFields);
};

// Breaks a one-line shop address ("name, phone, phone, address..., post code").
class TExpressP2TaoBaoAddressProcedure {
public:
    TExpressP2TaoBaoAddressProcedure() = delete;
    static bool BreakTextToAddress(const QString& AText, TAddressRecord& R);
};

// ---------------------------------------------------------------- the batch loop

struct TExpressBatchSteps {
    std::function<int()> RowCount;
    std::function<bool(int ARow)> IsPrinted;
    // Rows the shop said to skip, whatever the skip box says (may be empty).
    std::function<bool(int ARow)> Skipped;
    // Brings the row into the waybill (0-based rows).
    std::function<void(int ARow)> ShowRow;
    // "正在打印第%d个快递..." for the n-th print.
    std::function<void(const QString& AText)> Progress;
    // One silent print of the waybill shown; false stops the batch.
    std::function<bool()> Print;
    std::function<void(int ARow)> MarkPrinted;
    // The pause after rows AStart..AEnd (counted in prints); false stops.
    std::function<bool(int AStart, int AEnd)> Pause;
};

class TExpressBatchPrint {
public:
    TExpressBatchPrint() = delete;
    // Prints from AStartRow to the last row; returns how many were printed.
    // No pause follows the last row that prints.
    static int Run(int AStartRow, int APauseEvery, bool ASkipPrinted, const TExpressBatchSteps& ASteps);
    // How many rows from AStartRow a run would print (all of them when nothing fails).
    static int CountToPrint(int AStartRow, bool ASkipPrinted, const TExpressBatchSteps& ASteps);
    static bool WillPrint(int ARow, bool ASkipPrinted, const TExpressBatchSteps& ASteps);
    static QString SummaryText(int APrinted); // "已经将 %d 个打印任务下发给打印机！"
    // Said instead of asking for a printer when every row left is skipped.
    static QString NothingToPrintText();
    static QString PauseText(int AStart, int AEnd);
};
