#pragma once
// Operations every screen and data module calls on datasets instead of the
// raw ones: state tests, edit/post/append/cancel that report failure in a
// fixed way, field values with defaults, field-name list tests, bookmarks
// paired with disabled controls, sums and maxima over all records, display
// widths, and reordering detail rows by a row-number field.
//
// The groups keep the names of the dataset kinds they were written for
// (query, memory table, client dataset ...); in this program all of them
// are TDataSet. A missing field never raises: each operation says what it
// does then.

#include "data/DataSet.h"

#include <QString>

#include <memory>

class TStrings;
class TStringList;

namespace TDataSetHelper {

// --- state tests (no side effects) ---
bool IsActiveAndNotEmpty(const TDataSet& ADataSet);
bool HasRecordOrInserting(const TDataSet& ADataSet);
bool IsEditingOrInserting(const TDataSet& ADataSet);
bool IsInserting(const TDataSet& ADataSet);
// RecordCount, plus 1 while inserting.
int GetRecordCountWithInserting(const TDataSet& ADataSet);
bool IsExistField(const TDataSet& ADataSet, const QString& AFieldName);

// --- safe editing ---
// True when the dataset is in edit or insert state afterwards.
bool TryEdit(TDataSet& ADataSet);
// Not editing: true at once. A failed post stays in its editing state,
// gives false and, with AShowError, shows the reason in an error box.
bool TryPost(TDataSet& ADataSet, bool AShowError);
// False while inserting already or when Append is refused.
bool TryAppend(TDataSet& ADataSet);
// False when not editing or when Cancel is refused.
bool TryCancel(TDataSet& ADataSet);
// Deletes records (a pending insert is discarded first) until none is left;
// false when a delete is refused (the rest stay).
bool DeleteAllRecords(TDataSet& ADataSet);

// --- values with defaults: the default when the dataset is closed, has no
// record and is not inserting, lacks the field, or the field is null ---
int GetFieldAsIntegerDef(const TDataSet& ADataSet, const QString& AFieldName, int ADefault);
double GetFieldAsFloatDef(const TDataSet& ADataSet, const QString& AFieldName, double ADefault);
TDateTime GetFieldAsDateTimeDef(const TDataSet& ADataSet, const QString& AFieldName, TDateTime ADefault);
QString GetFieldAsStringDef(const TDataSet& ADataSet, const QString& AFieldName, const QString& ADefault);

// Sets the field when it exists; the caller has the record in edit or insert state.
void SetFieldAsString(TDataSet& ADataSet, const QString& AFieldName, const QString& AValue);
// TryEdit, then every null field gets the zero value of its type (texts "",
// integers 0, booleans false, floats 0.0, BCD 0, date-times 0); fixed-width
// texts, auto-increments, long words, blobs, GUIDs and variants stay null.
// The record is left in edit state for the caller to post.
void SetNullFieldsToDefault(TDataSet& ADataSet);

// --- field-name lists ("a,b", with "，", ";" and "|" also separating) ---
// Every item, untrimmed, names a field; an empty text gives true.
bool IsExistFields(const TDataSet& ADataSet, const QString& AFieldNames);
// The trimmed, non-empty items naming no field, joined with "，".
QString GetMissingFieldNames(const TDataSet& ADataSet, const QString& AFieldNames);
// The names of the visible fields in field order.
std::unique_ptr<TStringList> GetVisibleFieldNameList(const TDataSet& ADataSet);

// --- bookmarks with disabled controls ---
void SaveBookmarkAndDisableControls(
    TDataSet& ADataSet, TBookmark& ABookmark); // not a write: keeps the cursor's place
// Back to the bookmark (when it is still there), controls enabled; true.
bool RestoreBookmarkAndEnableControls(TDataSet& ADataSet, const TBookmark& ABookmark);
// Filtered off and on again: the filter is evaluated anew (and is on afterwards).
void Refilter(TDataSet& ADataSet);

// --- walks over all records ---
// Largest AsInteger of the field (at least 0) plus 1; the cursor is kept.
// 0 when the field does not exist or the largest value is the integer maximum.
int GetMaxIntegerPlusOne(TDataSet& ADataSet, const QString& AFieldName);
// Product of two fields of the current record; a target field, when named
// and present, receives it: an integer field (of any width) the product
// truncated toward zero, any other field the product. 0.0 and nothing
// written when a factor field is missing.
double CalcProduct(TDataSet& ADataSet, const QString& ATargetFieldName, const QString& AFieldName1,
    const QString& AFieldName2);
void SetFieldAsProduct(TDataSet& ADataSet, const QString& ATargetFieldName, const QString& AFieldName1,
    const QString& AFieldName2);
// Every DisplayWidth grows to the ANSI width of its label and of its longest
// value, plus 2. The cursor is kept; true.
bool AutoFitDisplayWidths(TDataSet& ADataSet);
bool SetAllDisplayWidths(TDataSet& ADataSet, int AWidth);

} // namespace TDataSetHelper

namespace TFDDataSetHelper {

// Asks "真的要删除记录<name>吗？" (or about the selected record when the field
// is empty or missing); false without asking when there is no record.
bool ConfirmDelete(TDataSet& ADataSet, const QString& AFieldName);
// Deletes the current record after ConfirmDelete; true when it was deleted.
bool DeleteWithConfirm(TDataSet& ADataSet, const QString& AFieldName);
// "First...Last": the names of the fields from First to Last (with or
// without the two ends) are added to AList in field order.
void AddFieldNames_ByRange(
    const TDataSet& ADataSet, const QString& AText, bool AIncludeEnds, TStrings& AList);
bool Reopen(TDataSet& ADataSet);
// The current record trades row numbers with the one above / below; only
// the numbers that change are written (failed posts are shown and
// cancelled; the rest go on). Nothing happens on the first (up) or last
// (down) record, with an empty or missing field name, or on a closed dataset.
// The moved record stays current.
void MoveRecordUp_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);
void MoveRecordDown_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);

} // namespace TFDDataSetHelper

namespace TFDQueryHelper {

// The first of the names ("," "/" or "\" separated) that is a field; nullptr when none.
TField* FindFirstExistingField(const TDataSet& ADataSet, const QString& ANames);
void Refilter(TDataSet& ADataSet);
// When open: Close, let pending events run, wait 100 ms.
void CloseAndWait(TDataSet& ADataSet);
bool ReopenAndWait(TDataSet& ADataSet);
// The sum of the field over all records, read through a clone: the
// dataset's cursor and controls are untouched. 0.0 without records or field.
double SumField_ByClone(const TDataSet& ADataSet, const QString& AFieldName);
// Every record: edit, the destination takes the source's value, post. Stops
// at the first refused edit, value or post (that edit is cancelled) and
// gives false. With AKeepPosition the cursor comes back and controls are
// disabled meanwhile. False when a field is missing.
bool CopyFieldToField_AllRecords(
    TDataSet& ADataSet, const QString& ASourceFieldName, const QString& ADestFieldName, bool AKeepPosition);
// As MoveRecordUp_ByRowNo, to the first / last place: the records between
// shift by one.
void MoveRecordToTop_ByRowNo(
    TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);
void MoveRecordToBottom_ByRowNo(
    TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);

} // namespace TFDQueryHelper

namespace TFDMemTableHelper {

// The sum of the field over all records; the cursor is kept. 0.0 when the
// field does not exist.
double SumField(TDataSet& ADataSet, const QString& AFieldName);
// Deletes every record whose field equals AValue exactly; the count deleted.
int DeleteRecords_ByFloatValue(TDataSet& ADataSet, const QString& AFieldName, double AValue);
// As CopyFieldToField_AllRecords with a fixed text.
bool SetFieldAsString_AllRecords(
    TDataSet& ADataSet, const QString& AFieldName, const QString& AValue, bool AKeepPosition);
// Renumbers the records 1..N in their present order; only changed numbers
// are written.
void ResetRowNos(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);
// As the TFDDataSetHelper moves, but every record is renumbered and written.
void MoveRecordUp_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);
void MoveRecordDown_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName);

} // namespace TFDMemTableHelper

namespace TFDAdaptedDataSetHelper {

// As CopyFieldToField_AllRecords with a fixed number.
bool SetFieldAsFloat_AllRecords(
    TDataSet& ADataSet, const QString& AFieldName, bool AKeepPosition, double AValue);

} // namespace TFDAdaptedDataSetHelper

namespace TClientDataSetHelper {

// Deletes the current record (or discards a pending insert); false when
// there is nothing to delete or the delete is refused.
bool TryDelete(TDataSet& ADataSet);

} // namespace TClientDataSetHelper
