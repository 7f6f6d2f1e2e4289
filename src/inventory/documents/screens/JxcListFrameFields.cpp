/*
 * Rebuilds a dataset's fields from an opened, record-free description of its table and appends the
 * calculated fields in the caller's order.
 */
#include "inventory/documents/screens/JxcListFrameFields.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"

bool TJxcListFrameFields::Define(
    TDataSet& ADataSet, const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc)
{
    TAnyDB* db = &AnyDB();
    if (!db->IsConnected())
        return false;
    TDataSet columns;
    db->ClearSqlTextAndParams();
    if (!db->OpenDataSet_NoRecord(&columns, ATable) || columns.FieldCount() == 0)
        return false;
    // The old fields go only after the table was described, so each failure above leaves ADataSet
    // open and unchanged.
    ADataSet.Close();
    ADataSet.ClearFields();
    for (int i = 0; i < columns.FieldCount(); ++i) {
        const TField* f = columns.Fields(i);
        TField* field = ADataSet.AddField(f->FieldName(), f->DataType(), f->Size());
        if (field && f->DataType() == ftBCD)
            field->SetPrecision(f->Precision());
    }
    for (const TJxcCalcFieldDef& c : ACalc)
        ADataSet.AddCalcField(QString::fromLatin1(c.Name), c.Type, c.Size);
    return true;
}
