#pragma once
// TDataSet: the one in-memory dataset of the program. Query results, memory
// tables and client datasets are all this class: typed fields, rows of
// QVariant values, a cursor with Browse/Edit/Insert states, bookmarks, a
// filter predicate, calculated and lookup fields, events, and clones that
// share the rows but keep their own cursor.
//
// Values are stored in one form per field type (see TField): texts as
// QString, integers as int or qint64, floats as double, BCD values as TBcd
// at the field's scale (exact), date-times as TDateTime doubles, booleans as
// bool, blobs as QByteArray. An invalid QVariant is null.
//
// Nothing here throws. An operation that cannot be done returns false (or
// leaves things as they are) and leaves its reason in LastError().
//
// Filling from SQL: define the fields while closed (AddField), Open, then
// LoadRecords / AppendRecordValues with the values of each row in data-field
// order. A data provider set with SetDataProvider runs on every Open, so a
// query refills itself on Reopen.

#include "data/Bcd.h"
#include "utils/text/DateTimeValue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDataSet;
class TObject;

// Field data types. The value each one stores is listed in TField.
enum TFieldType : int {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftVariant,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftSingle,
};

enum TFieldKind : int { fkData, fkCalculated, fkLookup, fkInternalCalc };

// dsCalcFields and dsFilter are reported while OnCalcFields or the filter
// predicate runs.
enum TDataSetState : int { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter };

enum TLocateOption : int { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

// What observers (grids) are told.
enum TDataSetEvent : int {
    deLayoutChange, // opened, closed, fields added or their look changed
    deDataSetChange, // rows added, removed or changed anywhere
    deRecordChange, // a value of the current (edited) record changed
    deDataSetScroll, // the cursor moved
    deUpdateState, // the state changed (an inserted row appears or goes)
};

class TDataSetObserver {
public:
    virtual ~TDataSetObserver() = default;
    virtual void DataSetEvent(TDataSet& ADataSet, TDataSetEvent AEvent) = 0;
    // The dataset is being destroyed; forget it.
    virtual void DataSetDestroyed(TDataSet& ADataSet) = 0;
};

// A remembered record. Stays valid while the record exists, whatever is
// inserted or deleted around it.
class TBookmark {
public:
    TBookmark() = default;
    bool IsEmpty() const { return m_rowId == 0; }
    bool operator==(const TBookmark&) const = default;

private:
    friend class TDataSet;
    explicit TBookmark(quint64 rowId)
        : m_rowId(rowId)
    {
    }
    quint64 m_rowId = 0;
};

// A field of a dataset. Owned by its dataset; reads and writes go to the
// dataset's active record (the edit buffer while editing or inserting).
//
// Stored values: string, wide string, memo, wide memo, formatted memo, fixed
// char, fixed wide char, GUID: QString. Smallint, integer, word, auto-inc,
// shortint, byte: int (range-checked for the small types). Largeint, long
// word: qint64. Float, currency, extended, single: double. BCD, FMT BCD:
// TBcd at scale Size() (0..18). Date, time, date-time, time stamp: TDateTime
// (a date field keeps the whole days, a time field the fraction). Boolean:
// bool. Blob, graphic, bytes, var bytes: QByteArray. Variant and the rest:
// the value as given.
//
// Reading converts: a null value reads as "", 0, 0.0, false; a text that is
// no number reads as 0; a number that does not fit the asked type reads as
// 0. Floats read as integers round half to even. Writing converts to the
// stored form and returns false (value unchanged, reason in the dataset's
// LastError) when it cannot: no edit state, a text that is no number, a
// value out of the type's range. An empty text written to a non-text field
// makes it null.
class TField {
public:
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet* DataSet() const { return m_dataSet; }
    QString FieldName() const { return m_fieldName; }
    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_kind; }
    bool Calculated() const { return m_kind == fkCalculated || m_kind == fkInternalCalc; }
    bool Lookup() const { return m_kind == fkLookup; }
    // String: the declared length; BCD: the scale (digits after the point).
    int Size() const { return m_size; }
    int Precision() const { return m_precision; }
    void SetPrecision(int APrecision) { m_precision = APrecision; }
    // 0-based position among the dataset's fields; FieldNo is 1-based.
    int Index() const { return m_index; }
    int FieldNo() const { return m_index + 1; }
    // A data field's place among the values ForEachRecord reads; -1 for others.
    int DataSlot() const { return m_kind == fkData ? m_slot : -1; }

    // --- look (grids and exports) ---
    // The field name when no label was set.
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString& ALabel);
    // In characters; the default depends on the type (a string: its size).
    int DisplayWidth() const { return m_displayWidth; }
    void SetDisplayWidth(int AWidth);
    bool Visible() const { return m_visible; }
    void SetVisible(bool AVisible);
    // Numbers are right-aligned by default, the rest left-aligned.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment AAlignment);
    // Numbers: "0.00", "#,##0.00", "0.##;-0.##;" ... (rounds half away from
    // zero); date-times: the FormatDateTime patterns; booleans: "yes;no"
    // texts. Used by DisplayText.
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& AFormat);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool AReadOnly) { m_readOnly = AReadOnly; }
    // Post refuses a record whose required field is null.
    bool Required() const { return m_required; }
    void SetRequired(bool ARequired) { m_required = ARequired; }
    // A free integer the caller may use (wide enough for a pointer).
    qintptr Tag() const { return m_tag; }
    void SetTag(qintptr ATag) { m_tag = ATag; }

    // --- lookup fields: KeyFields of this dataset matched against
    // LookupKeyFields of LookupDataSet give its LookupResultField ---
    TDataSet* LookupDataSet() const { return m_lookupDataSet; }
    QString KeyFields() const { return m_keyFields; }
    QString LookupKeyFields() const { return m_lookupKeyFields; }
    QString LookupResultField() const { return m_lookupResultField; }

    // --- values of the active record ---
    bool IsNull() const;
    QVariant AsVariant() const; // the stored value; invalid when null
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    double AsCurrency() const { return AsFloat(); }
    TBcd AsBcd() const;
    bool AsBoolean() const;
    TDateTime AsDateTime() const;
    QByteArray AsBytes() const;
    // The text a grid shows: AsString, or the value through DisplayFormat.
    QString DisplayText() const;

    bool SetAsVariant(const QVariant& AValue); // an invalid QVariant clears
    bool SetAsString(const QString& AValue);
    bool SetAsInteger(int AValue);
    bool SetAsLargeInt(qint64 AValue);
    bool SetAsFloat(double AValue);
    bool SetAsCurrency(double AValue) { return SetAsFloat(AValue); }
    bool SetAsBcd(const TBcd& AValue);
    bool SetAsBoolean(bool AValue);
    bool SetAsDateTime(TDateTime AValue);
    bool SetAsBytes(const QByteArray& AValue);
    bool Clear(); // sets null

    // --- type groups ---
    static bool IsStringType(TFieldType AType);
    static bool IsIntegerType(TFieldType AType); // the 32-bit integer family (int storage)
    static bool IsLargeIntType(TFieldType AType); // largeint, long word
    static bool IsFloatType(TFieldType AType); // float, currency, extended, single
    static bool IsBcdType(TFieldType AType);
    static bool IsDateTimeType(TFieldType AType);
    static bool IsBlobType(TFieldType AType);
    static bool IsNumericType(TFieldType AType); // integers, largeints, floats, BCDs

    // Two values as copies compare them: numbers by value whatever their
    // type (a text holding a number counts as that number), texts exactly,
    // and null equal only to null.
    static bool SameValue(const QVariant& A, const QVariant& B);

    // The stored form of AValue for this field; false when it does not convert.
    bool ConvertToStored(const QVariant& AValue, QVariant& AStored, QString& AError) const;

private:
    friend class TDataSet;
    TField(TDataSet* ADataSet, const QString& AName, TFieldType AType, int ASize, TFieldKind AKind);
    [[nodiscard]] bool Store(const QVariant& AStored);
    void Changed(); // look changed: tell the grids

    TDataSet* m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    TFieldKind m_kind;
    int m_size;
    int m_precision = 0;
    int m_index = 0;
    int m_slot = 0; // data fields: column in a row; others: slot in the calculated buffer
    QString m_displayLabel;
    int m_displayWidth = 10;
    bool m_visible = true;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    QString m_displayFormat;
    bool m_readOnly = false;
    bool m_required = false;
    qintptr m_tag = 0;
    TDataSet* m_lookupDataSet = nullptr;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
};

// Events. A "before" event returns false to refuse the operation, with its
// reason in AError (it becomes LastError).
using TDataSetNotifyEvent = std::function<void(TDataSet& ADataSet)>;
using TDataSetBeforeEvent = std::function<bool(TDataSet& ADataSet, QString& AError)>;
// The filter: true keeps the record. It reads the record through the fields
// of the dataset it is given (a clone passes itself).
using TDataSetFilterPredicate = std::function<bool(TDataSet& ADataSet)>;
// Fills a freshly opened dataset (runs on every Open).
using TDataSetProvider = std::function<bool(TDataSet& ADataSet, QString& AError)>;

namespace dataset_detail {
struct Row;
struct Store;
} // namespace dataset_detail

class TDataSet {
public:
    TDataSet();
    explicit TDataSet(const QString& AName);
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString Name() const { return m_name; }
    void SetName(const QString& AName) { m_name = AName; }

    // --- fields (defined while closed) ---
    // nullptr when open or when the name is empty or taken (case-insensitive).
    TField* AddField(const QString& AFieldName, TFieldType ADataType, int ASize = 0);
    // Computed by OnCalcFields for each record; not stored.
    TField* AddCalcField(const QString& AFieldName, TFieldType ADataType, int ASize = 0);
    // Kept with each record but never loaded (a tick mark, say): null in new
    // rows, written in edit or insert state and posted; it survives scrolling,
    // Refresh and clones, and goes with the rows on Close.
    TField* AddInternalCalcField(const QString& AFieldName, TFieldType ADataType, int ASize = 0);
    // AKeyFields (";"-separated) of this dataset located in ALookupKeyFields of
    // ALookupDataSet (not owned; it must outlive this one) give AResultField.
    TField* AddLookupField(const QString& AFieldName, TFieldType ADataType, int ASize,
        TDataSet* ALookupDataSet, const QString& AKeyFields, const QString& ALookupKeyFields,
        const QString& AResultField);
    // Removes every field; only while closed.
    bool ClearFields();
    int FieldCount() const { return int(m_fields.size()); }
    TField* Fields(int AIndex) const;
    // Case-insensitive; nullptr when there is none.
    TField* FindField(const QString& AFieldName) const;
    // Unique among all datasets of the process for the fields as they are
    // now; changes whenever a field is added or all are removed. Lets a
    // reader resolve names once and reuse the columns row after row.
    quint64 LayoutId() const { return m_layoutId; }
    // The field, or a detached stand-in that reads null and refuses writes
    // (the miss is left in LastError). Use FindField to test.
    TField& FieldByName(const QString& AFieldName) const;
    QStringList FieldNames() const;
    // Data fields only, in the order rows store them.
    int DataFieldCount() const { return m_dataFieldCount; }
    TField* DataField(int ASlot) const;

    // --- open and close ---
    bool Active() const { return m_state != dsInactive; }
    // An empty dataset with the defined fields, then the data provider (a
    // failing provider closes it again and gives false).
    bool Open();
    // Edits are discarded; the rows go unless a clone still shares them.
    void Close();
    bool SetActive(bool AActive);
    void SetDataProvider(TDataSetProvider AProvider) { m_provider = std::move(AProvider); }
    // Re-reads the rows the way grids see them and tells the observers.
    void Refresh();

    // --- bulk loading (open datasets; no dataset events; the cursor stays,
    // or goes to the first record when it had none) ---
    void ReserveRecords(int ACount);
    // Values in data-field order, converted to the stored forms. False (and
    // nothing appended) when the count differs or a value does not convert.
    // The observers are told after each call.
    bool AppendRecordValues(const QList<QVariant>& AValues);
    // Many rows at the end; the observers are told once. False at the first
    // bad row (the rows before it stay).
    bool LoadRecords(const QList<QList<QVariant>>& ARows);
    // Many rows at the end, built in place: ANext writes the values of the
    // next row (one per data field, in slot order, all invalid on entry)
    // and returns false after the last. Values not in their field's stored
    // form are converted once. The observers are told once; an exception
    // from ANext leaves the rows before it loaded and is passed on.
    bool LoadRecordsFrom(const std::function<bool(QVariant* AValues)>& ANext);
    // The same, where ANext may give a text as its UTF-8 bytes in ATexts
    // (one per data field, empty on entry, read before the next call)
    // instead of a value: a text field keeps them as they are until the
    // row is first read.
    bool LoadRecordsFrom(const std::function<bool(QVariant* AValues, QByteArrayView* ATexts)>& ANext);
    // Rows built as LoadRecordsFrom builds them, each shown as the only
    // record (emptied first) and handed to AEach before the next replaces
    // it: a reader that fills objects from many rows keeps none. For an
    // unfiltered dataset without observers (they hear of the first row
    // only). False (emptied) at a value that does not convert.
    bool StreamRecordsFrom(
        const std::function<bool(QVariant* AValues)>& ANext, const std::function<void()>& AEach);
    // Removes all rows (edits are discarded).
    bool EmptyDataSet();

    // --- state and cursor ---
    TDataSetState State() const;
    bool Modified() const { return m_modified; }
    bool IsEmpty() const { return RecordCount() == 0; }
    // Records seen through the filter; an inserted record counts after Post.
    int RecordCount() const;
    // 1-based; 0 without a current record. While inserting: the place of the
    // new record.
    int RecNo() const;
    bool SetRecNo(int ARecNo);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    // Moving first ends an edit: a modified record is posted, an unmodified
    // one cancelled; when that post fails the cursor stays (false).
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    int MoveBy(int ADistance); // the distance moved
    // AKeyFields ";"-separated; several fields take a QVariantList of values.
    bool Locate(const QString& AKeyFields, const QVariant& AKeyValues, TLocateOptions AOptions = 0);
    // The result field(s) of the first matching record, without moving.
    // Several result fields give a QVariantList. Invalid when none matches.
    QVariant Lookup(const QString& AKeyFields, const QVariant& AKeyValues, const QString& AResultFields);

    // --- editing ---
    // Edit on a dataset without records inserts, as the classic datasets do.
    bool Edit();
    bool Insert(); // before the current record
    bool Append(); // after the last record
    bool Post();
    bool Cancel();
    // The current record; a pending insert is only cancelled.
    bool Delete();
    // Posts a modified record, cancels an unmodified one.
    bool CheckBrowseMode();
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool AReadOnly) { m_readOnly = AReadOnly; }
    QString LastError() const { return m_lastError; }

    // --- bookmarks ---
    TBookmark GetBookmark() const;
    bool BookmarkValid(const TBookmark& ABookmark) const;
    // False (cursor unchanged) when the record is gone or filtered out.
    bool GotoBookmark(const TBookmark& ABookmark);

    // --- attached controls ---
    void DisableControls();
    // At the last matching call the observers hear what they missed.
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    void AddObserver(TDataSetObserver* AObserver);
    void RemoveObserver(TDataSetObserver* AObserver);

    // --- filter ---
    bool Filtered() const { return m_filtered; }
    // Re-evaluates the filter and goes to the first record.
    void SetFiltered(bool AFiltered);
    TDataSetFilterPredicate FilterPredicate() const { return m_filter; }
    // Re-evaluated at once when Filtered.
    void SetFilterPredicate(TDataSetFilterPredicate APredicate);

    // --- order ---
    // The order every cursor of the rows sees: field names separated by ";",
    // each may end in ":D" (descending) or ":A". Nulls come first, texts
    // compare ignoring case, equal values keep their order. "" gives back
    // the order the rows were loaded in (rows inserted later go last). The
    // names are kept and applied again on every Open. Data fields only;
    // false (order unchanged) for a name that is no data field.
    QString IndexFieldNames() const { return m_indexFieldNames; }
    bool SetIndexFieldNames(const QString& ANames);

    // --- clones ---
    // A second cursor over the same rows, on its first record, with the same
    // fields and their look, filter, read-only flag and OnCalcFields. The
    // other events are not copied. Changes made through either are seen by
    // both. A closed dataset gives a closed clone.
    std::unique_ptr<TDataSet> Clone() const;

    // --- reading records without moving (grids) ---
    // AIndex is 0-based in RecordCount order. Invalid / "" out of range.
    QVariant ValueAt(int AIndex, const TField* AField);
    QString DisplayTextAt(int AIndex, const TField* AField);
    // The data values in ASlots (by TField::DataSlot) of every record in
    // RecordCount order, as ValueAt gives them: *AValues[i] is the value in
    // ASlots[i], and the record being edited shows its edit buffer. For sums
    // over many rows: values are read where they are kept, a row still
    // packed without unpacking it. AEach must not change the dataset.
    void ForEachRecord(
        const std::vector<int>& ASlots, const std::function<void(const QVariant* const* AValues)>& AEach);
    // Where a pending insert shows (0-based), -1 when not inserting.
    int InsertingIndex() const;

    // --- events ---
    TDataSetNotifyEvent AfterOpen, BeforeClose, AfterClose;
    TDataSetBeforeEvent BeforeInsert, BeforeEdit, BeforePost, BeforeCancel, BeforeDelete, BeforeScroll;
    TDataSetNotifyEvent AfterInsert, AfterEdit, AfterPost, AfterCancel, AfterDelete, AfterScroll;
    TDataSetNotifyEvent OnNewRecord; // fresh insert buffer: set default values here
    TDataSetNotifyEvent OnCalcFields; // set the calculated fields of the active record

private:
    static quint64 NextLayoutId();
    friend class TField;
    using Row = dataset_detail::Row;
    using Store = dataset_detail::Store;

    TField* NewField(const QString& AName, TFieldType AType, int ASize, TFieldKind AKind);
    // Bulk loading: the value type each data slot keeps without conversion
    // (-1: check by kind), the slot's field, a value brought to its stored
    // form, and the bookkeeping after rows were added.
    std::vector<int> LoadPlan(std::vector<TField*>& AFields) const;
    bool ToStoredInPlace(QVariant& AValue, int AWanted, TField* AField);
    void FinishLoad(int AAdded);
    bool StartInsert(bool AAppend);
    void Fail(const QString& AError) const { m_lastError = AError; }
    bool CheckActive() const;

    // View of the rows through the filter, kept in step with the store.
    void Sync() const;
    void RebuildView() const;
    bool Accepts(Row* ARow) const;
    Row* RowAt(int AIndex) const;
    int ViewCount() const;
    int ViewIndexOfId(quint64 AId) const;
    [[nodiscard]] int StoreIndexOf(const Row* ARow) const;
    void SetCurrent(int AIndex) const;
    bool MoveTo(int AIndex, bool ABof, bool AEof);

    // The values reads see: the row being filtered or drawn, the edit
    // buffer, or the current row.
    const QVariant* ActiveData() const;
    QVariant ActiveValue(const TField* AField) const;
    void EnsureCalc() const;
    void InvalidateCalc() const { m_calcValid = false; }
    // Shows another row to the fields for its lifetime, then restores the
    // one shown before and its calculated values.
    class RowOverride;
    bool SetValue(TField* AField, const QVariant& AStored);
    bool MatchRow(
        Row* ARow, const QList<TField*>& AFields, const QVariantList& AValues, TLocateOptions AOptions) const;
    bool ParseKeys(const QString& AKeyFields, const QVariant& AKeyValues, QList<TField*>& AFields,
        QVariantList& AValues) const;

    void Notify(TDataSetEvent AEvent);
    void StoreChanged(bool AStructural); // not a write: tells the cursors the rows changed
    void OtherCursorChanged(); // another cursor of the store changed them
    void Detach();

    QString m_name;
    std::vector<std::unique_ptr<TField>> m_fields;
    QHash<QString, int> m_fieldIndex; // folded name -> index
    quint64 m_layoutId = NextLayoutId();
    int m_dataFieldCount = 0;
    int m_calcFieldCount = 0;
    int m_internalFieldCount = 0; // stored after the data slots of a row
    mutable std::unique_ptr<TField> m_missingField;

    std::shared_ptr<Store> m_store;
    TDataSetState m_state = dsInactive;
    mutable TDataSetState m_tempState = dsInactive; // dsCalcFields / dsFilter while callbacks run
    bool m_readOnly = false;
    bool m_modified = false;
    mutable QString m_lastError;
    TDataSetProvider m_provider;

    // Cursor: index into the view, the row id it stands on.
    mutable std::vector<Row*> m_view; // used only while filtered
    mutable quint64 m_viewStructVersion = 0;
    mutable quint64 m_viewDataVersion = 0;
    mutable int m_cur = -1;
    mutable quint64 m_curId = 0;
    mutable bool m_bof = true;
    mutable bool m_eof = true;

    // Edit / insert buffer.
    QList<QVariant> m_buffer;
    bool m_insertAppend = false; // Append: at the end; Insert: before m_insertBeforeId
    quint64 m_insertBeforeId = 0;

    // Calculated fields of the active record.
    mutable QList<QVariant> m_calcBuffer;
    mutable bool m_calcValid = false;
    mutable bool m_inCalc = false;
    mutable Row* m_overrideRow = nullptr;

    bool m_filtered = false;
    TDataSetFilterPredicate m_filter;
    QString m_indexFieldNames;
    bool SortStore(const QString& ANames, bool ANotify);

    int m_disableCount = 0;
    bool m_pendingChange = false;
    bool m_pendingScroll = false;
    std::vector<TDataSetObserver*> m_observers;
};
