/*
 * Copies field values between the current records of two data sets, and builds whole-table copy,
 * replace and refresh runs on that. CopyNewRecords and ReplaceOldRecords share one walk over the
 * source, which looks each key up in the destination; ReplaceExistRecords walks the destination
 * and looks up the source. All three write through ReplaceFields, which opens the record for
 * editing, changes only what differs, and posts or cancels. The data sets' cursors carry the
 * state: Locate and Next decide which records the field pointers read and write.
 */
#include "data/xDataSet.h"

#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "utils/text/StringList.h"
#include "utils/text/xString.h"

#include "utils/system/UiServices.h"

#include <QCoreApplication>

namespace xdataset_detail {

// Unchanged is kept apart from Posted because the edit was cancelled and nothing was written,
// which the copy and replace runs count differently.
enum class Outcome { Failed, Posted, Unchanged };

// The brackets keep a short name from matching inside a longer one: "Price" is searched as
// "[Price]" and is not found in "[PriceOld]". An empty list accepts every field.
bool Wanted(const TField& AField, const QString& ADataFields)
{
    return ADataFields.isEmpty()
        || TxString::FindString(QLatin1Char('[') + AField.FieldName() + QLatin1Char(']'), ADataFields, false);
}

// Works on the records both cursors stand on. When setting a value or posting fails, ADest is left
// with its edit open, so the caller has to cancel it before moving on.
Outcome ReplaceFields(TDataSet& ASource, TDataSet& ADest, const QString& ADataFields, QString& AError)
{
    if (!ADest.Edit()) {
        AError = ADest.LastError();
        return Outcome::Failed;
    }
    bool changed = false;
    for (int i = 0; i < ADest.FieldCount(); ++i) {
        TField* dest = ADest.Fields(i);
        // Only stored fields are written; calculated and similar kinds are passed over. A field
        // the source does not have keeps its value in the destination.
        if (dest->FieldKind() != fkData || !Wanted(*dest, ADataFields))
            continue;
        const TField* source = ASource.FindField(dest->FieldName());
        if (!source)
            continue;
        const QVariant value = source->AsVariant();
        // Skipping equal values is what lets a record without differences end as Unchanged.
        if (TField::SameValue(dest->AsVariant(), value))
            continue;
        if (!dest->SetAsVariant(value)) {
            AError = ADest.LastError();
            return Outcome::Failed;
        }
        changed = true;
    }
    // Cancelling spares a post that would change nothing. On a freshly appended record it also
    // takes that record back, as when all source values equal the new record's own.
    if (!changed) {
        ADest.Cancel();
        return Outcome::Unchanged;
    }
    if (!ADest.Post()) {
        AError = ADest.LastError();
        return Outcome::Failed;
    }
    return Outcome::Posted;
}

// The progress text goes into the control's caption, and the screen is
// given a chance to show it.
void ShowProgress(QWidget* AControl, const QString& AText)
{
    if (!AControl)
        return;
    UiShowCaption(AControl, AText);
    QCoreApplication::processEvents();
}

// An empty action text falls back to "恢复". With action "导入", table "T", record 3 of 10 the text is
// "正在导入T...  (3/10)".
QString ProgressText(const QString& AActionText, const QString& ATableName, int ARecNo, int ACount)
{
    if (AActionText.isEmpty())
        return QStringLiteral("正在恢复%1...  (%2/%3)")
            .arg(ATableName, QString::number(ARecNo), QString::number(ACount));
    return QStringLiteral("正在%1%2...  (%3/%4)")
        .arg(AActionText, ATableName, QString::number(ARecNo), QString::number(ACount));
}

QString FailureText(const QString& AActionText, const QString& ATableName, const QString& AError)
{
    if (AActionText.isEmpty())
        return QStringLiteral("恢复时 %1 出现异常，%2").arg(ATableName, AError);
    return QStringLiteral("%1时 %2 出现异常，%3").arg(AActionText, ATableName, AError);
}

// The common walk of CopyNewRecords and ReplaceOldRecords.
int CopyOrReplace(TDataSet& ASource, TDataSet& ADest, const QString& ATableName, const QString& AKeyFieldName,
    const QString& ADataFields, QWidget* AControl, TStrings* AErrorList, const QString& AActionText,
    bool AReplace)
{
    if (!ASource.Active() || !ADest.Active())
        return 0;
    // sourceKey is fetched once and read again on every pass, when it gives the key of the record
    // the source has moved to.
    const TField* sourceKey = nullptr;
    if (!AKeyFieldName.isEmpty()) {
        sourceKey = ASource.FindField(AKeyFieldName);
        if (!sourceKey || !ADest.FindField(AKeyFieldName))
            return 0;
    }
    int count = 0;
    // Only the records there at the start: a destination sharing the
    // source's rows must not feed the walk with what it appends.
    const int total = ASource.RecordCount();
    ASource.First();
    for (int done = 0; done < total && !ASource.Eof(); ++done) {
        TDataSetHelper::TryCancel(ADest);
        const bool found = sourceKey && ADest.Locate(AKeyFieldName, sourceKey->AsVariant());
        // One test serves both modes: copying (AReplace false) acts on keys that are missing,
        // replacing (true) on keys that were found. Without a key name found is always false, so
        // copying takes every record.
        if (found == AReplace) {
            ShowProgress(
                AControl, ProgressText(AActionText, ATableName, ASource.RecNo(), ASource.RecordCount()));
            QString error;
            Outcome outcome = Outcome::Failed;
            // When replacing, Locate has already put ADest on the record to change. When copying,
            // Append has to make one first, or the fields would go into whatever record is
            // current.
            if (AReplace || ADest.Append())
                outcome = ReplaceFields(ASource, ADest, ADataFields, error);
            else
                error = ADest.LastError();
            // A replaced record that already had the right values counts as done. An Unchanged
            // append was cancelled, so it is neither counted nor reported as an error.
            if (outcome == Outcome::Posted || (AReplace && outcome == Outcome::Unchanged))
                ++count;
            else if (outcome == Outcome::Failed && AErrorList)
                AErrorList->Add(FailureText(AActionText, ATableName, error));
        }
        TDataSetHelper::TryCancel(ADest);
        if (!ASource.Next())
            break;
    }
    return count;
}

} // namespace xdataset_detail

// ---------------------------------------------------------------- TxDataSetRecord

bool TxDataSetRecord::ReplaceFieldsData(
    TDataSet& ASource, TDataSet& ADest, const QString& ADataFields, QString& AErrorMessage)
{
    // A record with nothing to change is a success here too; AErrorMessage is written only on
    // failure.
    return xdataset_detail::ReplaceFields(ASource, ADest, ADataFields, AErrorMessage)
        != xdataset_detail::Outcome::Failed;
}

bool TxDataSetRecord::ReplaceFieldsData(TDataSet& ASource, TDataSet& ADest, const QString& ADataFields)
{
    QString error;
    return ReplaceFieldsData(ASource, ADest, ADataFields, error);
}

// The caller opens the edit and also ends it, as nothing is posted or cancelled here. After false,
// fields set before the failing one keep their new values until the caller cancels.
bool TxDataSetRecord::CopyOneRecord_Editing(TDataSet& ASource, TDataSet& ADest)
{
    if (!TDataSetHelper::IsEditingOrInserting(ADest))
        return false;
    for (int i = 0; i < ADest.FieldCount(); ++i) {
        TField* dest = ADest.Fields(i);
        if (dest->FieldKind() != fkData)
            continue;
        const TField* source = ASource.FindField(dest->FieldName());
        if (!source)
            continue;
        const QVariant value = source->AsVariant();
        if (!TField::SameValue(dest->AsVariant(), value) && !dest->SetAsVariant(value))
            return false;
    }
    return true;
}

bool TxDataSetRecord::CopyOneRecord_AppendNewRecord(TDataSet& ASource, TDataSet& ADest)
{
    if (!ADest.Append())
        return false;
    // Unlike ReplaceFields, this posts even when no field differed, so a blank source record is
    // appended as well.
    if (CopyOneRecord_Editing(ASource, ADest) && ADest.Post())
        return true;
    ADest.Cancel();
    return false;
}

// ---------------------------------------------------------------- TxDataSet

int TxDataSet::CopyNewRecords(TDataSet& ASource, TDataSet& ADest, const QString& ATableName,
    const QString& AKeyFieldName, const QString& ADataFields, QWidget* AControl, TStrings* AErrorList,
    const QString& AActionText)
{
    return xdataset_detail::CopyOrReplace(
        ASource, ADest, ATableName, AKeyFieldName, ADataFields, AControl, AErrorList, AActionText, false);
}

int TxDataSet::ReplaceOldRecords(TDataSet& ASource, TDataSet& ADest, const QString& ATableName,
    const QString& AKeyFieldName, const QString& ADataFields, QWidget* AControl, TStrings* AErrorList,
    const QString& AActionText)
{
    // Without a key no record can be matched, so the shared walk would run through the source and
    // change nothing.
    if (AKeyFieldName.isEmpty())
        return 0;
    return xdataset_detail::CopyOrReplace(
        ASource, ADest, ATableName, AKeyFieldName, ADataFields, AControl, AErrorList, AActionText, true);
}

// The destination comes first in the parameters and drives the walk, so several destination
// records with the same key are all refreshed. ReplaceOldRecords only reaches the one that Locate
// finds.
bool TxDataSet::ReplaceExistRecords(TDataSet& ADest, TDataSet& ASource, const QString& ATableName,
    const QString& AKeyFieldName, const QString& AFieldNames, TStrings* AErrorList)
{
    if (!ADest.Active() || !ASource.Active())
        return false;
    const TField* destKey = ADest.FindField(AKeyFieldName);
    if (!destKey || !ASource.FindField(AKeyFieldName))
        return false;
    const int total = ADest.RecordCount();
    ADest.First();
    for (int done = 0; done < total && !ADest.Eof(); ++done) {
        TDataSetHelper::TryCancel(ADest);
        // Keys of 0 or below are left alone without a search. Locate must succeed before the copy,
        // since it puts ASource on the record whose values are taken.
        if (destKey->AsLargeInt() > 0 && ASource.Locate(AKeyFieldName, destKey->AsVariant())) {
            QString error;
            // The list is tested after the copy, so records are replaced even when the caller
            // passes no error list.
            if (xdataset_detail::ReplaceFields(ASource, ADest, AFieldNames, error)
                    == xdataset_detail::Outcome::Failed
                && AErrorList)
                AErrorList->Add(QStringLiteral("恢复 %1 时出现异常，%2").arg(ATableName, error));
        }
        TDataSetHelper::TryCancel(ADest);
        if (!ADest.Next())
            break;
    }
    return true;
}
