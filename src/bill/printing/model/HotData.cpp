#include "bill/printing/model/HotData.h"

#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "utils/text/DateTimeValue.h"

namespace hotdata_detail {

const QString kHotData = QStringLiteral("t_Hot_Data");
const QString kHotContext = QStringLiteral("t_Hot_Context");
const QString kKey = QStringLiteral("HotID");

template <class E> [[nodiscard]] bool InsertRow(E& ARow, const QString& ATable)
{
    TAnyDB& db = AnyDB();
    const int id = db.GetNextKeyID(ATable, kKey);
    if (id <= 0)
        return false;
    ARow.HotID = id;
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(ARow, QStringLiteral("all"));
    if (!db.DoInsert(ATable)) {
        ARow.HotID = 0;
        return false;
    }
    return ARow.HotID > 0;
}

template <class E> [[nodiscard]] bool UpdateColumns(E& ARow, const QString& ATable, const QString& AColumns)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddInParams_FromEntify(ARow, AColumns);
    return db.DoUpdate(ATable, kKey, ARow.HotID);
}

[[nodiscard]] bool DeleteRow(const QString& ATable, int AHotID)
{
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    return db.DoDelete(ATable, kKey, AHotID);
}

} // namespace hotdata_detail

namespace hdd = hotdata_detail;

bool TBillHotData::DB_Insert()
{
    return hdd::InsertRow<TEntity_BillHotData>(*this, hdd::kHotData);
}

bool TBillHotData::DB_Update_PrintedCount_PrintedDateTime()
{
    return hdd::UpdateColumns<TEntity_BillHotData>(
        *this, hdd::kHotData, QStringLiteral("PrintedCount,PrintedDateTime"));
}

bool TBillHotData::DB_Delete()
{
    return hdd::DeleteRow(hdd::kHotData, HotID);
}

bool TBillHotContext::DB_Insert()
{
    return hdd::InsertRow<TEntity_BillHotContext>(*this, hdd::kHotContext);
}

bool TBillHotContext::DB_Update_PrintedCount_PrintedDateTime()
{
    return hdd::UpdateColumns<TEntity_BillHotContext>(
        *this, hdd::kHotContext, QStringLiteral("PrintedCount,PrintedDateTime"));
}

bool TBillHotContext::DB_Update_ValuesText()
{
    return hdd::UpdateColumns<TEntity_BillHotContext>(*this, hdd::kHotContext, QStringLiteral("ValuesText"));
}

bool TBillHotContext::DB_Delete()
{
    return hdd::DeleteRow(hdd::kHotContext, HotID);
}

// ---------------------------------------------------------------- TBillHotDataList

void TBillHotDataList::LoadFromDB_ByBillID(int ABillID)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return;
    db.ClearSqlTextAndParams();
    const auto ds
        = db.DoSelect_DataSet(QStringLiteral("Select * from t_Hot_Data where BillID=:BillID order by HotID"),
            QStringLiteral("BillID"), ABillID);
    if (!ds->Active())
        return;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto row = std::make_unique<TBillHotData>();
        row->ReadFromDataSet(*ds);
        FItems.push_back(std::move(row));
    }
}

TBillHotData* TBillHotDataList::Find_By(
    int ABillID, const QString& AHotFieldName, const QString& AHotInnerValue) const
{
    const QString value = AHotInnerValue.trimmed();
    for (const auto& row : FItems)
        if (row->BillID == ABillID && row->InnerName.compare(AHotFieldName, Qt::CaseInsensitive) == 0
            && row->InnerValue.trimmed().compare(value, Qt::CaseInsensitive) == 0)
            return row.get();
    return nullptr;
}

bool TBillHotDataList::Try_AddNewData_SaveToDB(
    int ABillID, const QString& AInnerName, const QString& AInnerValue)
{
    if (AInnerName.isEmpty() || AInnerValue.isEmpty())
        return true;
    // Cut to the columns' widths: a long value must never make a print fail.
    const QString name = AInnerName.left(InnerNameLength);
    const QString value = AInnerValue.left(InnerValueLength);
    if (TBillHotData* found = Find_By(ABillID, name, value)) {
        TBillHotData counted = *found;
        counted.PrintedCount += 1;
        counted.PrintedDateTime = dtv::Now();
        if (!counted.DB_Update_PrintedCount_PrintedDateTime())
            return false;
        *found = counted;
        return true;
    }
    auto row = std::make_unique<TBillHotData>();
    row->BillID = ABillID;
    row->InnerName = name;
    row->InnerValue = value;
    row->PrintedCount = 1;
    row->PrintedDateTime = dtv::Now();
    if (!row->DB_Insert())
        return false;
    FItems.push_back(std::move(row));
    return true;
}

// ---------------------------------------------------------------- THotContextList

void THotContextList::Load(const QString& ASql, int ABillID, int AContextID)
{
    Clear();
    TAnyDB& db = AnyDB();
    if (!db.IsConnected())
        return;
    db.ClearSqlTextAndParams();
    db.AddSqlText(ASql);
    db.AddWhereParam(QStringLiteral("BillID"), ABillID);
    if (AContextID >= 0)
        db.AddWhereParam(QStringLiteral("ContextID"), AContextID);
    const auto ds = db.DoSelect_DataSet();
    if (!ds->Active())
        return;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        auto row = std::make_unique<TBillHotContext>();
        row->ReadFromDataSet(*ds);
        FItems.push_back(std::move(row));
    }
}

void THotContextList::LoadFromDB_ByBillID(int ABillID)
{
    Load(QStringLiteral("Select * from t_Hot_Context where BillID=:BillID order by ContextID"), ABillID, -1);
}

void THotContextList::LoadFromDB_ByBillIDDefinitionID(int ABillID, int AContextID)
{
    Load(QStringLiteral("Select * from t_Hot_Context where BillID=:BillID and ContextID=:ContextID "
                        "order by PrintedDateTime DESC,HotID"),
        ABillID, AContextID);
}

TBillHotContext* THotContextList::Find_By(int ABillID, int AContextID, const QString& AHotContextValues) const
{
    for (const auto& row : FItems)
        if (row->BillID == ABillID && row->ContextID == AContextID && row->ValuesText == AHotContextValues)
            return row.get();
    return nullptr;
}

// ---------------------------------------------------------------- TReturnNoCacheList

TReturnNoCache* TReturnNoCacheList::AddOne(const QString& AReturnNo, const TAddressRecord& AReceiver)
{
    const QString no = AReturnNo.trimmed();
    if (no.isEmpty() || Find_ByReturnNo(no))
        return nullptr;
    auto item = std::make_unique<TReturnNoCache>();
    item->ReturnNo = no;
    item->ReceiverRecord = AReceiver;
    FItems.push_back(std::move(item));
    return FItems.back().get();
}

TReturnNoCache* TReturnNoCacheList::Find_ByReturnNo(const QString& AReturnNo) const
{
    for (const auto& item : FItems)
        if (item->ReturnNo.compare(AReturnNo, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

TReturnNoCache* TReturnNoCacheList::Find_ByReturnNo_ByReceiverRecord(
    const QString& AReturnNo, const TAddressRecord& AReceiver) const
{
    TReturnNoCache* item = Find_ByReturnNo(AReturnNo);
    if (!item || item->ReceiverRecord.IsSameWith(AReceiver))
        return nullptr;
    return item;
}

TReturnNoCacheList& ReturnNoCacheList()
{
    static TReturnNoCacheList list;
    return list;
}
