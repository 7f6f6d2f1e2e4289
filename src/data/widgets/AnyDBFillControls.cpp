/*
 * Runs a query on the given database object and copies its rows into a combo box, or opens an
 * empty table and appends a record for entry. The fills share one path: Select() delivers a usable
 * dataset or null, the rows are walked from first to last, and the dataset is closed. Their result
 * is the box's whole item count, items from before included.
 */
#include "data/widgets/AnyDBFillControls.h"

#include "data/AnyDB.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "utils/widgets/ComboBoxHelper.h"

#include <QComboBox>
#include <QStringList>

#include <memory>

namespace anydbfillcontrols_detail {

// The rows of an open query with at least AColumns columns; null otherwise.
std::unique_ptr<TDataSet> Select(TAnyDB& ADB, const QString& ASql, int AColumns)
{
    std::unique_ptr<TDataSet> ds = ADB.DoSelect_DataSet(ASql);
    if (!ds || !ds->Active() || ds->FieldCount() < AColumns)
        return nullptr;
    return ds;
}

// Items are the text alone, or "text (" + prefix + ID + ")" with an ID prefix.
int FillIDItems(TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, bool AClear, const QString* AIDPrefix)
{
    // Clearing comes before the query, so with AClear a failed query leaves the box empty.
    if (AClear)
        AComboBox.clear();
    std::unique_ptr<TDataSet> ds = Select(ADB, ASql, 2);
    if (!ds)
        return AComboBox.count();
    const TField* id = ds->Fields(0);
    const TField* text = ds->Fields(1);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int n = id->AsInteger();
        QString caption = text->AsString();
        // With the prefix "No." and ID 7, the text "Bolt" becomes "Bolt (No.7)".
        if (AIDPrefix)
            caption += QStringLiteral(" (") + *AIDPrefix + QString::number(n) + QLatin1Char(')');
        TComboBoxHelper::AddIDItem(AComboBox, n, caption);
    }
    ds->Close();
    // Reached after any query that opened, even one without rows, so items kept from before also
    // get their first one selected.
    if (AComboBox.count() > 0)
        AComboBox.setCurrentIndex(0);
    return AComboBox.count();
}

} // namespace anydbfillcontrols_detail

int TAnyDBFillControls::DoSelect_FillComboBox(
    TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, bool AClear)
{
    if (AClear)
        AComboBox.clear();
    if (std::unique_ptr<TDataSet> ds = anydbfillcontrols_detail::Select(ADB, ASql, 1)) {
        QStringList items;
        const TField* field = ds->Fields(0);
        for (ds->First(); !ds->Eof(); ds->Next())
            items << field->AsString();
        ds->Close();
        AComboBox.addItems(items); // one insertion, one repaint
    }
    return AComboBox.count();
}

int TAnyDBFillControls::DoSelect_FillComboBox_NoRepeat(TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox)
{
    if (std::unique_ptr<TDataSet> ds = anydbfillcontrols_detail::Select(ADB, ASql, 1)) {
        const TField* field = ds->Fields(0);
        // Added one by one, since each value must also be compared with those this loop has just
        // added.
        for (ds->First(); !ds->Eof(); ds->Next())
            TCustomComboBoxHelper::AddItemNoRepeat(AComboBox, field->AsString());
        ds->Close();
    }
    return AComboBox.count();
}

int TAnyDBFillControls::DoSelect_FillComboBox_ID_Text(
    TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, bool AClear)
{
    return anydbfillcontrols_detail::FillIDItems(ADB, ASql, AComboBox, AClear, nullptr);
}

int TAnyDBFillControls::DoSelect_FillComboBox_ID_TextID(
    TAnyDB& ADB, const QString& ASql, QComboBox& AComboBox, const QString& ADefaultID, bool AClear)
{
    // ADefaultID is only the caption's prefix and selects nothing. An empty one still gives "text
    // (7)", because FillIDItems tests the pointer, not the string.
    return anydbfillcontrols_detail::FillIDItems(ADB, ASql, AComboBox, AClear, &ADefaultID);
}

bool TAnyDBFillControls::OpenDataSet_NoRecord_ThenAppend(
    TAnyDB& ADB, TDataSet* ADataSet, const QString& ATableName)
{
    if (!ADataSet || !ADB.OpenDataSet_NoRecord(ADataSet, ATableName))
        return false;
    ADataSet->Append();
    // Needs the appended record in place, as its fields are the ones filled; posting or cancelling
    // it is left to the caller.
    TDataSetHelper::SetNullFieldsToDefault(*ADataSet);
    return true;
}
