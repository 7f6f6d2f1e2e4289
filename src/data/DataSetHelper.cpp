/*
 * Wraps a TDataSet in free functions for editing, reading, walking, summing and reordering its
 * records. The namespaces at the end are mostly thin layers over a few shared routines in
 * datasethelper_detail: ForEachRecord drives the full walks, SetAllRecords builds on it to write
 * one field throughout, and MoveByRowNo and MoveByKeyList renumber rows. No state is held here;
 * what the functions share is the dataset itself, with its cursor, edit state and disabled
 * controls. Walks therefore move the caller's cursor unless they save a bookmark first or read a
 * clone, and each SaveBookmarkAndDisableControls needs its RestoreBookmarkAndEnableControls
 * afterwards.
 */
#include "data/DataSetHelper.h"

#include "data/RecordList_WithKeyIDRowNo.h"
#include "utils/system/UiServices.h"
#include "utils/text/StringList.h"
#include "utils/text/StringsHelper.h"
#include "utils/text/TextPrimitives.h"
#include "utils/text/xString.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace datasethelper_detail {

// The error box of a failed post: the lead line, then the reason.
void ShowErrorBox(const QString& AMessage)
{
    Ui().MessageBox(QStringLiteral("出现错误提示，内容如下：\r\n") + AMessage + QStringLiteral("\r\n"),
        QStringLiteral("错误提示"), MsgFlags::IconStop | MsgFlags::OK);
}

// Turns the other separators into commas and splits once. Items are neither trimmed nor dropped
// when empty: "a;b|,c" gives "a", "b", "" and "c", and an empty text gives one empty item, so
// callers must deal with both.
QStringList SplitFieldNameList(const QString& AText)
{
    QString s = AText;
    s.replace(QStringLiteral("，"), QStringLiteral(","));
    s.replace(QLatin1Char(';'), QLatin1Char(','));
    s.replace(QLatin1Char('|'), QLatin1Char(','));
    return s.split(QLatin1Char(','));
}

// Walks every record from the first, calling AStep on each; stops when the
// step says so or the cursor cannot move on.
template <typename Step> void ForEachRecord(TDataSet& ADataSet, Step AStep)
{
    // An empty dataset, or one that refuses First, ends the walk without a single step. Callers
    // get no signal of this, so their starting values (a sum of 0, ok = true) become the result.
    if (!ADataSet.First())
        return;
    while (!ADataSet.Eof()) {
        if (!AStep())
            return;
        // The walk itself moves on after each step, so a step must leave the cursor on its own
        // record. A step that deleted would make the walk pass over the record that slides into
        // place, which is why DeleteRecords_ByFloatValue has its own loop.
        if (!ADataSet.Next())
            return;
    }
}

// Every record: edit, set the field, post. False at the first refusal
// (that edit is cancelled).
template <typename Assign> bool SetAllRecords(TDataSet& ADataSet, bool AKeepPosition, Assign AAssign)
{
    TBookmark bookmark;
    if (AKeepPosition)
        TDataSetHelper::SaveBookmarkAndDisableControls(ADataSet, bookmark);
    // Stays true when there is no record to visit, so writing to an empty dataset counts as
    // success.
    bool ok = true;
    ForEachRecord(ADataSet, [&] {
        // Short-circuit order matters: the value is assigned only once Edit was accepted, and
        // posted only once the assignment was. AAssign must therefore return something that tests
        // false on refusal.
        ok = ADataSet.Edit() && AAssign() && ADataSet.Post();
        // Only the refused record is given up; records posted earlier in the walk keep their new
        // value, so a false result can mean a partly changed dataset.
        if (!ok)
            ADataSet.Cancel();
        return ok;
    });
    // Reached after a refusal too, because the walk just stops and returns here; the controls
    // disabled above are enabled again either way.
    if (AKeepPosition)
        TDataSetHelper::RestoreBookmarkAndEnableControls(ADataSet, bookmark);
    return ok;
}

// None leaves the order alone and only renumbers; ResetRowNos relies on it.
enum class Reorder { None, Up, Down, Top, Bottom };

// Renumbers the records 1..N after an optional move of the current one and
// writes the numbers that differ. Positions outside the list make it a no-op.
void MoveByRowNo(
    TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName, Reorder AHow)
{
    if (AKeyFieldName.isEmpty() || ARowNoFieldName.isEmpty() || !ADataSet.Active())
        return;
    TField* key = ADataSet.FindField(AKeyFieldName);
    TField* rowNo = ADataSet.FindField(ARowNoFieldName);
    if (!key || !rowNo)
        return;
    // Taken before the writing loop moves the cursor, since the last Locate needs it to return to
    // the moved record. Keys are handled as integers throughout, so the key field must hold unique
    // integer values.
    const int currentKey = key->AsInteger();
    TRecordList_WithKeyIDRowNo list;
    list.ReadFromDataSet_UsingClone(ADataSet, AKeyFieldName, ARowNoFieldName);
    // RecNo counts from 1 and the list from 0, so record r is item r - 1. This holds only while
    // the list has the records in the dataset's present order.
    const int r = ADataSet.RecNo();
    const int n = list.Count();
    switch (AHow) {
    case Reorder::None:
        break;
    case Reorder::Up:
        // Up needs a record above it. With r = 3, items 1 and 2 are exchanged; r = 1, or a
        // position beyond the list, leaves everything untouched.
        if (r < 2 || r > n)
            return;
        list.Exchange(r - 2, r - 1);
        break;
    case Reorder::Down:
        if (r < 1 || r >= n)
            return;
        list.Exchange(r - 1, r);
        break;
    case Reorder::Top:
        if (r < 2 || r > n)
            return;
        // With r = 4, item 3 goes to index 0 and the three items before it each move down one
        // place.
        list.Move(r - 1, 0);
        break;
    case Reorder::Bottom:
        if (r < 1 || r >= n)
            return;
        list.Move(r - 1, n - 1);
        break;
    }
    // The early returns all lie above this line; one added below it would leave the controls
    // disabled.
    ADataSet.DisableControls();
    list.ResetRowNos_Asc(1);
    for (int i = 0; i < list.Count(); ++i) {
        const TRecord_WithKeyIDRowNo* item = list.Items(i);
        // Locate must come first: it makes the item's record current, and rowNo then reads that
        // record's stored number. With stored numbers 1, 2, 3, 4 and the third record moved up,
        // just two records differ and are written; with 10, 20, 30 all three are. Going by key
        // rather than by Next also keeps the loop right if a write changes the sort order.
        if (!ADataSet.Locate(AKeyFieldName, item->KeyID) || rowNo->AsInteger() == item->RowNo)
            continue;
        TDataSetHelper::TryEdit(ADataSet);
        rowNo->SetAsInteger(item->RowNo);
        // A refused post was shown; drop it so the next records still go.
        if (!TDataSetHelper::TryPost(ADataSet, true))
            ADataSet.Cancel();
    }
    ADataSet.EnableControls();
    // Found again by key, because the record number from before the move no longer points to it.
    ADataSet.Locate(AKeyFieldName, currentKey);
}

// The memory-table move: every record is renumbered and written.
void MoveByKeyList(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName, bool AUp)
{
    const int count = ADataSet.RecordCount();
    const int r = ADataSet.RecNo();
    TField* key = ADataSet.FindField(AKeyFieldName);
    TField* rowNo = ADataSet.FindField(ARowNoFieldName);
    if (!ADataSet.Active() || count <= 1 || !key || !rowNo)
        return;
    // The first record cannot go up nor the last one down; leaving here also avoids renumbering
    // when nothing would move.
    if (AUp ? r <= 1 : r >= count)
        return;
    const int currentKey = key->AsInteger();
    ADataSet.DisableControls();
    // The keys are collected in a first pass and the numbers written in a second, so writes cannot
    // disturb the order being read.
    QList<int> keys;
    ForEachRecord(ADataSet, [&] {
        keys << key->AsInteger();
        return true;
    });
    // Index of the upper one of the two neighbours that trade places. With r = 3, moving up gives
    // a = 1 and swaps items 1 and 2; moving down gives a = 2 and swaps items 2 and 3.
    const int a = AUp ? r - 2 : r - 1;
    // The walk can stop early and leave fewer keys than RecordCount promised, so the index is
    // checked against the keys really gathered.
    if (a >= 0 && a + 1 < keys.size())
        keys.swapItemsAt(a, a + 1);
    for (int i = 0; i < keys.size(); ++i) {
        // A key that is no longer found is passed over but still uses up its number, so the others
        // keep the number of their list position.
        if (!ADataSet.Locate(AKeyFieldName, keys.at(i)))
            continue;
        TDataSetHelper::TryEdit(ADataSet);
        rowNo->SetAsInteger(i + 1);
        if (!TDataSetHelper::TryPost(ADataSet, true))
            ADataSet.Cancel();
    }
    // The cursor goes back to the moved record and the data is refreshed while controls are still
    // disabled, so bound controls do not follow the steps in between.
    ADataSet.Locate(AKeyFieldName, currentKey);
    ADataSet.Refresh();
    ADataSet.EnableControls();
}

} // namespace datasethelper_detail

// ---------------------------------------------------------------- TDataSetHelper

namespace TDataSetHelper {

bool IsActiveAndNotEmpty(const TDataSet& ADataSet)
{
    return ADataSet.Active() && ADataSet.RecordCount() > 0;
}

// An insert into an empty dataset has field values to read although RecordCount is still 0; the
// default-value getters below depend on this test to reach them.
bool HasRecordOrInserting(const TDataSet& ADataSet)
{
    return ADataSet.RecordCount() > 0 || ADataSet.State() == dsInsert;
}

bool IsEditingOrInserting(const TDataSet& ADataSet)
{
    return ADataSet.State() == dsEdit || ADataSet.State() == dsInsert;
}

bool IsInserting(const TDataSet& ADataSet)
{
    return ADataSet.State() == dsInsert;
}

int GetRecordCountWithInserting(const TDataSet& ADataSet)
{
    return ADataSet.RecordCount() + (IsInserting(ADataSet) ? 1 : 0);
}

bool IsExistField(const TDataSet& ADataSet, const QString& AFieldName)
{
    return ADataSet.FindField(AFieldName) != nullptr;
}

// The state afterwards decides, not what Edit returned, so a record already being inserted or
// edited counts as success.
bool TryEdit(TDataSet& ADataSet)
{
    ADataSet.Edit();
    return IsEditingOrInserting(ADataSet);
}

bool TryPost(TDataSet& ADataSet, bool AShowError)
{
    if (!IsEditingOrInserting(ADataSet))
        return true;
    if (ADataSet.Post())
        return true;
    // No Cancel follows the message: the pending values survive for the user to correct, and a
    // caller that wants to carry on, like the move routines, has to cancel itself.
    if (AShowError)
        datasethelper_detail::ShowErrorBox(ADataSet.LastError());
    return false;
}

bool TryAppend(TDataSet& ADataSet)
{
    // Only a pending insert is turned away here; with a pending edit, Append itself decides.
    if (IsInserting(ADataSet))
        return false;
    return ADataSet.Append();
}

bool TryCancel(TDataSet& ADataSet)
{
    if (!IsEditingOrInserting(ADataSet))
        return false;
    return ADataSet.Cancel();
}

bool DeleteAllRecords(TDataSet& ADataSet)
{
    // The count is read anew on each pass and includes a pending insert, so two records plus an
    // insert take three deletes, and a lone insert into an empty dataset is discarded too. Leaving
    // on a refused delete is what keeps the loop from running forever.
    while (GetRecordCountWithInserting(ADataSet) > 0) {
        if (!ADataSet.Delete())
            return false;
    }
    return true;
}

int GetFieldAsIntegerDef(const TDataSet& ADataSet, const QString& AFieldName, int ADefault)
{
    if (!ADataSet.Active() || !HasRecordOrInserting(ADataSet))
        return ADefault;
    const TField* f = ADataSet.FindField(AFieldName);
    // Null and zero are kept apart: a stored 0 is returned as 0, and only a null gives way to
    // ADefault. The three getters below follow the same steps.
    return f && !f->IsNull() ? f->AsInteger() : ADefault;
}

double GetFieldAsFloatDef(const TDataSet& ADataSet, const QString& AFieldName, double ADefault)
{
    if (!ADataSet.Active() || !HasRecordOrInserting(ADataSet))
        return ADefault;
    const TField* f = ADataSet.FindField(AFieldName);
    return f && !f->IsNull() ? f->AsFloat() : ADefault;
}

TDateTime GetFieldAsDateTimeDef(const TDataSet& ADataSet, const QString& AFieldName, TDateTime ADefault)
{
    if (!ADataSet.Active() || !HasRecordOrInserting(ADataSet))
        return ADefault;
    const TField* f = ADataSet.FindField(AFieldName);
    return f && !f->IsNull() ? f->AsDateTime() : ADefault;
}

QString GetFieldAsStringDef(const TDataSet& ADataSet, const QString& AFieldName, const QString& ADefault)
{
    if (!ADataSet.Active() || !HasRecordOrInserting(ADataSet))
        return ADefault;
    const TField* f = ADataSet.FindField(AFieldName);
    return f && !f->IsNull() ? f->AsString() : ADefault;
}

void SetFieldAsString(TDataSet& ADataSet, const QString& AFieldName, const QString& AValue)
{
    if (TField* f = ADataSet.FindField(AFieldName))
        f->SetAsString(AValue);
}

// A number field filled here is no longer null, so GetFieldAsIntegerDef and GetFieldAsFloatDef
// then return its 0 instead of their default.
void SetNullFieldsToDefault(TDataSet& ADataSet)
{
    TryEdit(ADataSet);
    for (int i = 0; i < ADataSet.FieldCount(); ++i) {
        TField* f = ADataSet.Fields(i);
        // Only fields stored with the record are filled; calculated and lookup fields get their
        // values elsewhere. A field that already has a value is left as it is.
        if (f->FieldKind() != fkData || !f->IsNull())
            continue;
        switch (f->DataType()) {
        case ftString:
        case ftMemo:
        case ftFmtMemo:
        case ftWideString:
        case ftWideMemo:
            f->SetAsString(QString());
            break;
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftShortint:
        case ftByte:
        case ftSingle:
            f->SetAsInteger(0);
            break;
        case ftBoolean:
            f->SetAsBoolean(false);
            break;
        case ftFloat:
        case ftCurrency:
        case ftExtended:
            f->SetAsFloat(0.0);
            break;
        case ftBCD:
        case ftFMTBcd:
            // The zero is built with the field's own Size, so it matches the scale the field is
            // declared with.
            f->SetAsBcd(TBcd(0, f->Size()));
            break;
        case ftDate:
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
            f->SetAsDateTime(0.0);
            break;
        default:
            break;
        }
    }
}

bool IsExistFields(const TDataSet& ADataSet, const QString& AFieldNames)
{
    // Needed because splitting an empty text yields one empty item, which would then be looked up
    // as a field name.
    if (AFieldNames.isEmpty())
        return true;
    const QStringList items = datasethelper_detail::SplitFieldNameList(AFieldNames);
    return std::all_of(
        items.begin(), items.end(), [&](const QString& name) { return ADataSet.FindField(name) != nullptr; });
}

QString GetMissingFieldNames(const TDataSet& ADataSet, const QString& AFieldNames)
{
    QString missing;
    for (const QString& item : datasethelper_detail::SplitFieldNameList(AFieldNames)) {
        // Unlike IsExistFields, items are trimmed and empty ones passed over: with fields a and b,
        // "a, b,,c" reports only c.
        const QString name = prim::Trim(item);
        if (!name.isEmpty() && !ADataSet.FindField(name))
            missing = TxString::CatNoEmptyStr(missing, name, QStringLiteral("，"));
    }
    return missing;
}

std::unique_ptr<TStringList> GetVisibleFieldNameList(const TDataSet& ADataSet)
{
    auto list = std::make_unique<TStringList>();
    for (int i = 0; i < ADataSet.FieldCount(); ++i)
        if (ADataSet.Fields(i)->Visible())
            list->Add(ADataSet.Fields(i)->FieldName());
    return list;
}

void SaveBookmarkAndDisableControls(
    TDataSet& ADataSet, TBookmark& ABookmark) // not a write: keeps the cursor's place
{
    ABookmark = ADataSet.GetBookmark();
    ADataSet.DisableControls();
}

bool RestoreBookmarkAndEnableControls(TDataSet& ADataSet, const TBookmark& ABookmark)
{
    // An empty bookmark skips the jump but not EnableControls, which must balance the earlier
    // DisableControls in every case.
    if (!ABookmark.IsEmpty())
        ADataSet.GotoBookmark(ABookmark);
    ADataSet.EnableControls();
    // A constant: it does not tell whether the bookmarked record was reached.
    return true;
}

void Refilter(TDataSet& ADataSet)
{
    ADataSet.SetFiltered(false);
    ADataSet.SetFiltered(true);
}

int GetMaxIntegerPlusOne(TDataSet& ADataSet, const QString& AFieldName)
{
    TField* f = ADataSet.FindField(AFieldName);
    if (!f)
        return 0;
    TBookmark bookmark;
    SaveBookmarkAndDisableControls(ADataSet, bookmark);
    // Starting at 0 makes the result at least 1 for an existing field, short of the overflow case:
    // values 3, 7, 5 give 8, while -4 alone or no records at all give 1.
    int max = 0;
    datasethelper_detail::ForEachRecord(ADataSet, [&] {
        max = std::max(max, f->AsInteger());
        return true;
    });
    RestoreBookmarkAndEnableControls(ADataSet, bookmark);
    // No next number past the largest integer.
    return max == std::numeric_limits<int>::max() ? 0 : max + 1;
}

double CalcProduct(TDataSet& ADataSet, const QString& ATargetFieldName, const QString& AFieldName1,
    const QString& AFieldName2)
{
    const TField* a = ADataSet.FindField(AFieldName1);
    const TField* b = ADataSet.FindField(AFieldName2);
    if (!a || !b)
        return 0.0;
    const double product = a->AsFloat() * b->AsFloat();
    // Neither Edit nor Post is called here; the record's state is left to the caller.
    TField* target = ATargetFieldName.isEmpty() ? nullptr : ADataSet.FindField(ATargetFieldName);
    if (target) {
        if (TField::IsIntegerType(target->DataType()) || TField::IsLargeIntType(target->DataType())) {
            // Truncated toward zero, never rounded; too large a product is not written.
            const double t = std::trunc(product);
            // The limits are -2^63 and 2^63. The upper one is excluded because 2^63 is one more
            // than qint64 can hold, and converting a double outside the range is undefined in C++.
            // isfinite keeps out NaN and infinities.
            if (std::isfinite(t) && t >= -9223372036854775808.0 && t < 9223372036854775808.0)
                target->SetAsLargeInt(qint64(t));
        } else {
            target->SetAsFloat(product);
        }
    }
    // The full product is returned even when the target took a truncated value or none: 2.5 times
    // 3 returns 7.5 while an integer target receives 7.
    return product;
}

void SetFieldAsProduct(TDataSet& ADataSet, const QString& ATargetFieldName, const QString& AFieldName1,
    const QString& AFieldName2)
{
    CalcProduct(ADataSet, ATargetFieldName, AFieldName1, AFieldName2);
}

bool AutoFitDisplayWidths(TDataSet& ADataSet)
{
    const int n = ADataSet.FieldCount();
    std::vector<int> widths(static_cast<size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const TField* f = ADataSet.Fields(i);
        // Starting from the present DisplayWidth means columns grow but never shrink. With a width
        // of 10, a label of 4 and a longest value of 12, this gives max(10, 6) = 10 and the walk
        // raises it to 14.
        widths[size_t(i)] = std::max(f->DisplayWidth(), int(prim::AnsiLength(f->DisplayLabel())) + 2);
    }
    TBookmark bookmark;
    SaveBookmarkAndDisableControls(ADataSet, bookmark);
    // Formats each field of each record as text, so the time taken grows with records times
    // fields; hidden fields are measured as well.
    datasethelper_detail::ForEachRecord(ADataSet, [&] {
        for (int i = 0; i < n; ++i)
            widths[size_t(i)]
                = std::max(widths[size_t(i)], int(prim::AnsiLength(ADataSet.Fields(i)->AsString())) + 2);
        return true;
    });
    // Widths are applied once after the walk and before the controls are enabled, so a bound grid
    // is not resized record by record.
    for (int i = 0; i < n; ++i)
        ADataSet.Fields(i)->SetDisplayWidth(widths[size_t(i)]);
    RestoreBookmarkAndEnableControls(ADataSet, bookmark);
    return true;
}

bool SetAllDisplayWidths(TDataSet& ADataSet, int AWidth)
{
    TBookmark bookmark;
    // The loop does not move the cursor; the pair is used here to keep controls disabled while the
    // widths change.
    SaveBookmarkAndDisableControls(ADataSet, bookmark);
    for (int i = 0; i < ADataSet.FieldCount(); ++i)
        ADataSet.Fields(i)->SetDisplayWidth(AWidth);
    RestoreBookmarkAndEnableControls(ADataSet, bookmark);
    return true;
}

} // namespace TDataSetHelper

// ---------------------------------------------------------------- TFDDataSetHelper

namespace TFDDataSetHelper {

bool ConfirmDelete(TDataSet& ADataSet, const QString& AFieldName)
{
    // A pending insert is not counted, so inserting into an empty dataset gives false without a
    // question.
    if (ADataSet.RecordCount() <= 0)
        return false;
    const TField* f = ADataSet.FindField(AFieldName);
    // A missing field and an empty value both end up as empty text and lead to the general
    // question.
    const QString text = f ? f->AsString() : QString();
    const QString question = text.isEmpty() ? QStringLiteral("真的要删除选中的记录吗？")
                                            : QStringLiteral("真的要删除记录<%1>吗？").arg(text);
    // No is the preselected button, and any answer other than Yes, such as closing the box, keeps
    // the record.
    return Ui().MessageBox(question, QStringLiteral("删除确认"),
               MsgFlags::IconQuestion | MsgFlags::YesNo | MsgFlags::DefaultNo)
        == MsgFlags::ResultYes;
}

bool DeleteWithConfirm(TDataSet& ADataSet, const QString& AFieldName)
{
    if (ADataSet.RecordCount() <= 0 || !ConfirmDelete(ADataSet, AFieldName))
        return false;
    return ADataSet.Delete();
}

// Names are appended to whatever AList already holds. A text without "...", an empty or unknown
// end, or ends in reverse field order adds nothing.
void AddFieldNames_ByRange(const TDataSet& ADataSet, const QString& AText, bool AIncludeEnds, TStrings& AList)
{
    const qsizetype dots = AText.indexOf(QStringLiteral("..."));
    if (dots < 0)
        return;
    const QString firstName = prim::Trim(AText.left(dots));
    const QString lastName = prim::Trim(AText.mid(dots + 3));
    if (firstName.isEmpty() || lastName.isEmpty())
        return;
    const TField* first = ADataSet.FindField(firstName);
    const TField* last = ADataSet.FindField(lastName);
    if (!first || !last)
        return;
    const int i = first->Index();
    const int j = last->Index();
    if (j < i)
        return;
    // With fields A, B, C, D the text "A...C" adds A, B, C with the ends and only B without them.
    // For neighbours such as "A...B" without ends, from exceeds to and the loop does not run.
    const int from = AIncludeEnds ? i : i + 1;
    const int to = AIncludeEnds ? j : j - 1;
    for (int k = from; k <= to; ++k)
        AList.Add(ADataSet.Fields(k)->FieldName());
}

bool Reopen(TDataSet& ADataSet)
{
    // The outcome of Close is not looked at; the result is that of Open alone.
    ADataSet.Close();
    return ADataSet.Open();
}

void MoveRecordUp_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    datasethelper_detail::MoveByRowNo(
        ADataSet, AKeyFieldName, ARowNoFieldName, datasethelper_detail::Reorder::Up);
}

void MoveRecordDown_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    datasethelper_detail::MoveByRowNo(
        ADataSet, AKeyFieldName, ARowNoFieldName, datasethelper_detail::Reorder::Down);
}

} // namespace TFDDataSetHelper

// ---------------------------------------------------------------- TFDQueryHelper

namespace TFDQueryHelper {

TField* FindFirstExistingField(const TDataSet& ADataSet, const QString& ANames)
{
    TStringList names;
    TStringListHelper::SetTextStr_BySlashOrComma(names, ANames);
    // The order in ANames decides, not the field order of the dataset, so callers list their
    // preferred name first.
    for (int i = 0; i < names.Count(); ++i)
        if (TField* f = ADataSet.FindField(names.Strings(i)))
            return f;
    return nullptr;
}

void Refilter(TDataSet& ADataSet)
{
    TDataSetHelper::Refilter(ADataSet);
}

void CloseAndWait(TDataSet& ADataSet)
{
    if (!ADataSet.Active())
        return;
    ADataSet.Close();
    // Handlers of pending events run inside this call and may touch the same dataset, so callers
    // should not rely on state read before it. The sleep then blocks the calling thread.
    QCoreApplication::processEvents();
    QThread::msleep(100);
}

bool ReopenAndWait(TDataSet& ADataSet)
{
    // Returns at once for a closed dataset, so the wait applies only when something was really
    // closed.
    CloseAndWait(ADataSet);
    return ADataSet.Open();
}

double SumField_ByClone(const TDataSet& ADataSet, const QString& AFieldName)
{
    if (ADataSet.RecordCount() <= 0 || !ADataSet.FindField(AFieldName))
        return 0.0;
    // The walk moves only the clone's cursor, which is why a const dataset is enough here. The
    // clone is destroyed on return.
    const std::unique_ptr<TDataSet> clone = ADataSet.Clone();
    // Must be looked up in the clone: a field of ADataSet would keep reading that dataset's
    // current record, adding the same value again and again.
    const TField* f = clone->FindField(AFieldName);
    if (!clone->Active() || !f)
        return 0.0;
    double sum = 0.0;
    datasethelper_detail::ForEachRecord(*clone, [&] {
        sum += f->AsFloat();
        return true;
    });
    return sum;
}

bool CopyFieldToField_AllRecords(
    TDataSet& ADataSet, const QString& ASourceFieldName, const QString& ADestFieldName, bool AKeepPosition)
{
    const TField* source = ADataSet.FindField(ASourceFieldName);
    TField* dest = ADataSet.FindField(ADestFieldName);
    if (!source || !dest)
        return false;
    // Both fields are looked up once and read whatever record the cursor is on, so each step
    // copies within its own record. The assignment's result goes to SetAllRecords, which stops on
    // a refusal.
    return datasethelper_detail::SetAllRecords(
        ADataSet, AKeepPosition, [&] { return dest->SetAsVariant(source->AsVariant()); });
}

void MoveRecordToTop_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    datasethelper_detail::MoveByRowNo(
        ADataSet, AKeyFieldName, ARowNoFieldName, datasethelper_detail::Reorder::Top);
}

void MoveRecordToBottom_ByRowNo(
    TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    datasethelper_detail::MoveByRowNo(
        ADataSet, AKeyFieldName, ARowNoFieldName, datasethelper_detail::Reorder::Bottom);
}

} // namespace TFDQueryHelper

// ---------------------------------------------------------------- TFDMemTableHelper

namespace TFDMemTableHelper {

double SumField(TDataSet& ADataSet, const QString& AFieldName)
{
    const TField* f = ADataSet.FindField(AFieldName);
    if (!f)
        return 0.0;
    TBookmark bookmark;
    // Unlike SumField_ByClone this walks the dataset's own cursor, so the bookmark pair is needed
    // to bring it back.
    TDataSetHelper::SaveBookmarkAndDisableControls(ADataSet, bookmark);
    double sum = 0.0;
    datasethelper_detail::ForEachRecord(ADataSet, [&] {
        sum += f->AsFloat();
        return true;
    });
    TDataSetHelper::RestoreBookmarkAndEnableControls(ADataSet, bookmark);
    return sum;
}

int DeleteRecords_ByFloatValue(TDataSet& ADataSet, const QString& AFieldName, double AValue)
{
    const TField* f = ADataSet.FindField(AFieldName);
    if (!f || !ADataSet.First())
        return 0;
    int deleted = 0;
    // Moves on only when nothing was deleted. With values 5, 5, 7 and AValue 5 it deletes twice,
    // steps past the 7 and returns 2. The cursor is not brought back afterwards.
    while (!ADataSet.Eof()) {
        // Compares doubles bit-close, with no tolerance: a stored sum of 0.1 and 0.2 does not
        // match 0.3.
        if (f->AsFloat() == AValue) {
            // The cursor then stands on the next record.
            if (!ADataSet.Delete())
                break;
            ++deleted;
        } else if (!ADataSet.Next()) {
            // Like the refused delete above, this ends the loop with the count so far, since a
            // cursor that cannot move would never reach Eof.
            break;
        }
    }
    return deleted;
}

bool SetFieldAsString_AllRecords(
    TDataSet& ADataSet, const QString& AFieldName, const QString& AValue, bool AKeepPosition)
{
    TField* f = ADataSet.FindField(AFieldName);
    if (!f)
        return false;
    return datasethelper_detail::SetAllRecords(
        ADataSet, AKeepPosition, [&] { return f->SetAsString(AValue); });
}

void ResetRowNos(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    // Goes through the list version, so records that already have the right number are not edited.
    datasethelper_detail::MoveByRowNo(
        ADataSet, AKeyFieldName, ARowNoFieldName, datasethelper_detail::Reorder::None);
}

void MoveRecordUp_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    datasethelper_detail::MoveByKeyList(ADataSet, AKeyFieldName, ARowNoFieldName, true);
}

void MoveRecordDown_ByRowNo(TDataSet& ADataSet, const QString& AKeyFieldName, const QString& ARowNoFieldName)
{
    datasethelper_detail::MoveByKeyList(ADataSet, AKeyFieldName, ARowNoFieldName, false);
}

} // namespace TFDMemTableHelper

// ---------------------------------------------------------------- the rest

namespace TFDAdaptedDataSetHelper {

// The flag comes before the value here, the reverse of SetFieldAsString_AllRecords. bool and
// double convert to each other silently, so swapped arguments still compile: 2.5 would become true
// and true 1.0.
bool SetFieldAsFloat_AllRecords(
    TDataSet& ADataSet, const QString& AFieldName, bool AKeepPosition, double AValue)
{
    TField* f = ADataSet.FindField(AFieldName);
    if (!f)
        return false;
    return datasethelper_detail::SetAllRecords(
        ADataSet, AKeepPosition, [&] { return f->SetAsFloat(AValue); });
}

} // namespace TFDAdaptedDataSetHelper

namespace TClientDataSetHelper {

bool TryDelete(TDataSet& ADataSet)
{
    // Counting the pending insert lets Delete discard it even when the dataset has no stored
    // records. No question is asked here, unlike DeleteWithConfirm.
    if (!ADataSet.Active() || TDataSetHelper::GetRecordCountWithInserting(ADataSet) <= 0)
        return false;
    return ADataSet.Delete();
}

} // namespace TClientDataSetHelper
