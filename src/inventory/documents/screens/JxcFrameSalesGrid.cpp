/*
 * Connects the sales order list to the order-grid base it shares with other lists. The constructor
 * gives the base the sales kind and then takes its own menu items and buttons from it by position.
 * Each loader turns its arguments into a load through TJxcSalesListLoads and returns what the
 * inherited LoadRecords reports.
 */
#include "inventory/documents/screens/JxcFrameSalesGrid.h"

#include "utils/system/xClass.h"

PP_REGISTER_CLASS(TJxcFrameSalesGrid);

// One object for the whole program, built on the first call. It is returned by reference, so a
// hook installed here is seen by every later caller.
TJxcSalesGridHooks& JxcSalesGridHooks()
{
    static TJxcSalesGridHooks hooks;
    return hooks;
}

TJxcFrameSalesGrid::TJxcFrameSalesGrid(QWidget* AParent)
    : TJxcFrameOrderGridOf(TJxcOrderGridKinds::Sales(), AParent)
{
    // Position 0 is collection and 1 is stock-out, for items and buttons alike.
    popCollectSingle = TrackItem(0);
    popStockOutSingle = TrackItem(1);
    btnCollect = TrackButton(0);
    btnStockOut = TrackButton(1);
}

// The dates go in the order EE, SS, the reverse of the sales-line grid's loaders. Both are
// TDateTime, so the compiler won't catch a swap.
bool TJxcFrameSalesGrid::LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID_ByDateTime(AFriendID, EE, SS));
}

bool TJxcFrameSalesGrid::LoadRecords_ByFriendID_CollectionState(int AFriendID, bool AIsAllCollected)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID_CollectionState(AFriendID, AIsAllCollected));
}

bool TJxcFrameSalesGrid::LoadRecords_ByFriendID_StockOutState(int AFriendID, bool AIsAllOut)
{
    return LoadRecords(TJxcSalesListLoads::ByFriendID_StockOutState(AFriendID, AIsAllOut));
}

bool TJxcFrameSalesGrid::LoadRecords_ByCollectionState(bool AIsAllCollected)
{
    return LoadRecords(TJxcSalesListLoads::ByCollectionState(AIsAllCollected));
}

bool TJxcFrameSalesGrid::LoadRecords_ByStockOutState(bool AIsAllOut)
{
    return LoadRecords(TJxcSalesListLoads::ByStockOutState(AIsAllOut));
}

bool TJxcFrameSalesGrid::LoadRecords_BySalesKind(const QString& ASalesKind)
{
    return LoadRecords(TJxcSalesListLoads::BySalesKind(ASalesKind));
}

bool TJxcFrameSalesGrid::LoadRecords_BySalesMan(const QString& ASalesMan)
{
    return LoadRecords(TJxcSalesListLoads::BySalesMan(ASalesMan));
}

bool TJxcFrameSalesGrid::LoadRecords_BySalesMan_ByDateTime(
    const QString& ASalesMan, TDateTime EE, TDateTime SS)
{
    return LoadRecords(TJxcSalesListLoads::BySalesMan_ByDateTime(ASalesMan, EE, SS));
}

bool TJxcFrameSalesGrid::LoadRecords_ByComboArgs(const TSalesComboSelectArgs& AArgs)
{
    return LoadRecords(TJxcSalesListLoads::ByComboArgs(AArgs));
}
