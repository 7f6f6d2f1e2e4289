/*
 * Works out a sales order's states and their dates and hands them to the TJxcSalesDB update
 * functions. Collection and invoice share CheckMoneyTrack, which gets the fields to compare, the
 * date query and the update function as pointers; stock-out has its own path because it needs the
 * order's lines. The dates all come from PickMaxDateTime, which reports a failed query separately
 * from an empty result. Queries for them run on the shared AnyDB() object, replacing the SQL text
 * and parameters it held.
 */
#include "inventory/documents/model/JxcSalesStates.h"

#include "data/AnyDB.h"
#include "data/AnyDB_Firedac_Firebird.h"
#include "inventory/model/JxcKeys.h"
#include "inventory/model/JxcSales.h"
#include "inventory/model/NumberState.h"
#include "utils/system/zRtti.h"

namespace jxcsalesstates_detail {

// Accepts a typed date or a plain number. A null, as max() returns over no rows, becomes 0, which
// the callers treat as no date.
TDateTime DateOf(const QVariant& AValue)
{
    if (AValue.metaType() == QMetaType::fromType<TVarDateTime>())
        return AValue.value<TVarDateTime>().Value;
    return AValue.isValid() && !AValue.isNull() ? AValue.toDouble() : 0;
}

// "Max1" (business dates) when above 0, else "Max2" (creation dates); AOk
// false when the query failed.
TDateTime PickMaxDateTime(const QString& ATable, const QString& AWhere, int ASalesID, int AAction, bool& AOk)
{
    // A key of 0 or less counts as no date rather than a failure, so AOk is set before that test.
    AOk = true;
    if (ASalesID <= 0)
        return 0;
    TAnyDB& db = AnyDB();
    db.ClearSqlTextAndParams();
    db.AddSqlText(
        QStringLiteral("select max(BusinessDateTime) Max1,max(CreationDateTime) Max2 from %1").arg(ATable));
    db.AddSqlText(AWhere);
    // An action above 0 requires AWhere to contain :AccountChangeAction; with 0 the text must not
    // mention it.
    if (AAction > 0)
        db.AddWhereParam(QStringLiteral("AccountChangeAction"), AAction);
    db.AddWhereParam(QStringLiteral("SalesID"), ASalesID);
    QVariant business, creation;
    db.DoSelect_ScalarVariant(business, creation);
    // Read straight after the select, because a result of 0 alone cannot tell an empty table from
    // a failed query.
    AOk = !db.LastExecutionFailed();
    // One record with a business date is enough to decide: with a latest business date of 45000
    // and a latest creation date of 45010 the answer is 45000.
    const TDateTime b = DateOf(business);
    return b > 0 ? b : DateOf(creation);
}

// Counts only account changes whose action is 1; other changes of the same order do not move the
// date.
TDateTime AccountChangeDate(int ASalesID, bool& AOk)
{
    return PickMaxDateTime(QStringLiteral("t_Jxc_Account_Change"),
        QStringLiteral("where AccountChangeAction=:AccountChangeAction and SalesID=:SalesID"), ASalesID, 1,
        AOk);
}

TDateTime StockOutDate(int ASalesID, bool& AOk)
{
    return PickMaxDateTime(
        QStringLiteral("t_Jxc_Stock_Out"), QStringLiteral("where SalesID=:SalesID"), ASalesID, 0, AOk);
}

TDateTime InvoiceDate(int ASalesID, bool& AOk)
{
    return PickMaxDateTime(
        QStringLiteral("t_Jxc_Sales_Invoice"), QStringLiteral("where SalesID=:SalesID"), ASalesID, 0, AOk);
}

// A money track (collection, invoice) against the goods money: written
// only when its state or date changed.
bool CheckMoneyTrack(int ASalesID, double TEntity_Jxc_Sales::*ADone, int TEntity_Jxc_Sales::*AState,
    TDateTime TEntity_Jxc_Sales::*ADate, TDateTime (*AMaxDate)(int, bool&),
    bool (*AUpdate)(int, TNumberState, TDateTime))
{
    if (ASalesID <= 0)
        return false;
    // The order is read afresh, so the state follows the amounts stored at this moment and not
    // those of an object the caller holds.
    TJxcSales order;
    if (!order.LoadFromDB_BySalesID(ASalesID))
        return false;
    const TNumberState state = TNumberStateUtils::GetNumberState_Money(order.*ADone, order.GoodsMoney);
    bool ok = true;
    const TDateTime date = AMaxDate(ASalesID, ok);
    // Going on here would store a wrong date on the order just because a read failed.
    if (!ok)
        return false;
    // Both must match to skip the write. A new payment that leaves the state as it was can still
    // move the date, and then the update runs.
    if (state == order.*AState && date == order.*ADate)
        return true;
    return AUpdate(ASalesID, state, date);
}

} // namespace jxcsalesstates_detail

namespace d_states = jxcsalesstates_detail;

// The three getters drop the success flag; the checks below call the detail functions directly
// because they need it.
TDateTime TJxcSalesThreeStatesCheck::GetMaxDateTime_ByAccountChange(int ASalesID)
{
    bool ok = true;
    return d_states::AccountChangeDate(ASalesID, ok);
}

TDateTime TJxcSalesThreeStatesCheck::GetMaxDateTime_ByStockOut(int ASalesID)
{
    bool ok = true;
    return d_states::StockOutDate(ASalesID, ok);
}

TDateTime TJxcSalesThreeStatesCheck::GetMaxDateTime_BySalesInvoice(int ASalesID)
{
    bool ok = true;
    return d_states::InvoiceDate(ASalesID, ok);
}

bool TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_CollectionState(int ASalesID)
{
    // The pointers name the collection track's amount, state and date. All three must belong to
    // the same track as the date query and update function beside them.
    return d_states::CheckMoneyTrack(ASalesID, &TJxcSales::CollectedMoney, &TJxcSales::CollectionState,
        &TJxcSales::CollectionDateTime, &d_states::AccountChangeDate, &TJxcSalesDB::Update_CollectionState);
}

bool TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_InvoiceState(int ASalesID)
{
    return d_states::CheckMoneyTrack(ASalesID, &TJxcSales::InvoicedMoney, &TJxcSales::InvoiceState,
        &TJxcSales::InvoiceDateTime, &d_states::InvoiceDate, &TJxcSalesDB::Update_InvoiceState);
}

// Same steps as CheckMoneyTrack, except that the state comes from the lines and not from an amount
// on the order.
bool TJxcSalesThreeStatesCheck::Sub_CheckAndUpdate_StockOutState(int ASalesID)
{
    if (ASalesID <= 0)
        return false;
    TJxcSales order;
    // The lines must be loaded before GetStockOutState below, which judges the detail list.
    if (!order.LoadFromDB_BySalesID(ASalesID) || !order.DB_LoadDetails())
        return false;
    const TNumberState state = order.DetailList().GetStockOutState();
    bool ok = true;
    const TDateTime date = d_states::StockOutDate(ASalesID, ok);
    if (!ok)
        return false;
    if (state == order.StockOutState && date == order.StockOutDateTime)
        return true;
    return TJxcSalesDB::Update_StockOutState(ASalesID, state, date);
}
