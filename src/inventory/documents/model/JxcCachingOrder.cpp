/*
 * Answers "when was this order created" from a sorted list in memory, and turns the answer into an
 * order number text. The sales and the purchase class each own one lazily made list, reached
 * through Ensure, and differ only in the table read and the number format. Look-ups may grow a
 * list at its end; date updates change an entry in place. The lists are plain shared state without
 * locking, so the one-thread rule of the header matters.
 */
#include "inventory/documents/model/JxcCachingOrder.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "data/DataSet.h"
#include "data/DataSetHelper.h"
#include "inventory/model/JxcIDStrings.h"

#include <memory>

namespace jxccachingorder_detail {

// The owner is returned by reference so that Ensure can fill it and Reset can empty it.
std::unique_ptr<TCachingOrderList>& SalesList()
{
    static std::unique_ptr<TCachingOrderList> list;
    return list;
}

std::unique_ptr<TCachingOrderList>& PurchaseList()
{
    static std::unique_ptr<TCachingOrderList> list;
    return list;
}

// The scene must be set before the load, because Load picks its table by it. If the load fails the
// list stays empty, and the next look-up tries again: the largest ID is then 0, so any valid ID
// lies above it.
TCachingOrderList& Ensure(std::unique_ptr<TCachingOrderList>& AList, bool ASales)
{
    if (!AList) {
        AList = std::make_unique<TCachingOrderList>();
        if (ASales)
            AList->Init_As_Sales();
        else
            AList->Init_As_Purchase();
        AList->LoadRecords_All();
    }
    return *AList;
}

// A dataset without the calculated field is left alone.
void SetCalc(TDataSet& ADataSet, const QString& AField, const QString& AText)
{
    if (TField* f = ADataSet.FindField(AField))
        f->SetAsString(AText);
}

} // namespace jxccachingorder_detail

namespace d_cache = jxccachingorder_detail;

// Reads the orders above AAboveID, or the whole table when it is 0. A failed query returns false
// before FItems is touched, so the entries already held stay usable.
bool TCachingOrderList::Load(int AAboveID)
{
    const bool sales = FWorkScene == TOrderCache_WorkScene::wsSales;
    const QString key = sales ? QStringLiteral("SalesID") : QStringLiteral("PurchaseID");
    const QString table = sales ? QStringLiteral("t_Jxc_Sales") : QStringLiteral("t_Jxc_Purchase");
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(QStringLiteral("select %1,CreationDateTime").arg(key));
    db.AddSqlText(QStringLiteral("from %1").arg(table));
    if (AAboveID > 0) {
        db.AddSqlText(QStringLiteral("where %1>:%1").arg(key));
        db.AddWhereParam(key, AAboveID);
    }
    // The ascending order is what lets the loop append and the binary search work.
    db.AddSqlText(QStringLiteral("order by %1").arg(key));
    // Counted before the query runs, so a failed one counts too.
    ++FQueryCount;
    std::unique_ptr<TDataSet> rows = db.DoSelect_DataSet();
    if (!rows || db.LastExecutionFailed())
        return false;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TCachingOrder o;
        o.OrderID = rows->Fields(0)->AsInteger();
        // An order without a creation date is kept with date 0, the same value a look-up gives for
        // an absent order.
        o.CreationDateTime = rows->Fields(1)->IsNull() ? 0 : rows->Fields(1)->AsDateTime();
        // Only ever appended above the largest held: the list stays sorted.
        if (o.OrderID > GetMaxOrderID())
            FItems.append(o);
    }
    return true;
}

bool TCachingOrderList::LoadRecords_All()
{
    FItems.clear();
    return Load(0);
}

bool TCachingOrderList::LoadRecords_Recent()
{
    return Load(GetMaxOrderID());
}

// The pointer leads into FItems, so use it before the list is loaded again. With IDs 1, 2, 5 a
// search for 3 tests 2, then 5, then the range is empty and the result is null.
const TCachingOrder* TCachingOrderList::Find_BinarySearch(int AOrderID) const
{
    if (AOrderID < 1 || AOrderID > GetMaxOrderID())
        return nullptr;
    int low = 0, high = int(FItems.size()) - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int id = FItems.at(mid).OrderID;
        if (id == AOrderID)
            return &FItems.at(mid);
        if (AOrderID < id)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return nullptr;
}

TDateTime TCachingOrderList::GetCreationDateTime_ByOrderID(int AOrderID)
{
    if (AOrderID < 1)
        return 0;
    // With 120 as the largest ID held, 121 runs a query, while a gap below 120 costs none. An ID
    // above 120 that does not exist queries again on each look-up.
    if (AOrderID > GetMaxOrderID())
        LoadRecords_Recent();
    const TCachingOrder* o = Find_BinarySearch(AOrderID);
    return o ? o->CreationDateTime : 0;
}

// An ID that is not held is ignored; if it lies above the largest held, the load that brings it in
// reads the date from the database.
void TCachingOrderList::UpdateCreationDateTime_ByOrderID(int AOrderID, TDateTime ACreationDateTime)
{
    if (const TCachingOrder* o = Find_BinarySearch(AOrderID))
        const_cast<TCachingOrder*>(o)->CreationDateTime = ACreationDateTime;
}

// --- sales ---

TCachingOrderList* TJxcCachingSalesID::List()
{
    return d_cache::SalesList().get();
}

// The next look-up makes a new list and reads all orders again.
void TJxcCachingSalesID::Reset()
{
    d_cache::SalesList().reset();
}

QString TJxcCachingSalesID::MakeSalesIDString(int ASalesID)
{
    const TDateTime date
        = d_cache::Ensure(d_cache::SalesList(), true).GetCreationDateTime_ByOrderID(ASalesID);
    return TJxcSalesUtils::MakeSalesIDString(ASalesID, date);
}

void TJxcCachingSalesID::Calc_SalesIDString(TDataSet& ADataSet)
{
    // A row without a SalesID counts as 0, for which the date look-up gives 0 and runs no query
    // for newer orders.
    const int id = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("SalesID"), 0);
    d_cache::SetCalc(ADataSet, QStringLiteral("Calc_SalesIDString"), MakeSalesIDString(id));
}

void TJxcCachingSalesID::UpdateCreationDateTime_BySalesDataSet(const TDataSet& ASalesDataSet)
{
    UpdateCreationDateTime(TDataSetHelper::GetFieldAsIntegerDef(ASalesDataSet, QStringLiteral("SalesID"), 0),
        TDataSetHelper::GetFieldAsDateTimeDef(ASalesDataSet, QStringLiteral("CreationDateTime"), 0));
}

void TJxcCachingSalesID::UpdateCreationDateTime(int ASalesID, TDateTime ACreationDateTime)
{
    // List() is used rather than Ensure, so writing one date does not load the whole table.
    if (TCachingOrderList* l = List())
        l->UpdateCreationDateTime_ByOrderID(ASalesID, ACreationDateTime);
}

// --- purchases ---

TCachingOrderList* TJxcCachingPurchaseID::List()
{
    return d_cache::PurchaseList().get();
}

void TJxcCachingPurchaseID::Reset()
{
    d_cache::PurchaseList().reset();
}

QString TJxcCachingPurchaseID::MakePurchaseIDString(int APurchaseID)
{
    // The false picks the purchase table when this look-up is the one that makes the list.
    const TDateTime date
        = d_cache::Ensure(d_cache::PurchaseList(), false).GetCreationDateTime_ByOrderID(APurchaseID);
    return TJxcPurchaseUtils::MakePurchaseIDString(APurchaseID, date);
}

void TJxcCachingPurchaseID::Calc_PurchaseIDString(TDataSet& ADataSet)
{
    const int id = TDataSetHelper::GetFieldAsIntegerDef(ADataSet, QStringLiteral("PurchaseID"), 0);
    d_cache::SetCalc(ADataSet, QStringLiteral("Calc_PurchaseIDString"), MakePurchaseIDString(id));
}

void TJxcCachingPurchaseID::UpdateCreationDateTime(int APurchaseID, TDateTime ACreationDateTime)
{
    if (TCachingOrderList* l = List())
        l->UpdateCreationDateTime_ByOrderID(APurchaseID, ACreationDateTime);
}
