/*
 * Adds to the shared order grid what only purchases have: named access to the payment and stock-in
 * commands, and further loads built by TJxcPurchaseListLoads and run by the shared LoadRecords.
 */
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"

#include "ui/SmallDialogs.h"
#include "utils/system/xClass.h"

PP_REGISTER_CLASS(TJxcFramePurchaseGrid);

// Created at the first call and returned by reference, so a hook installed by one screen is seen
// by all callers.
TJxcPurchaseGridHooks& JxcPurchaseGridHooks()
{
    static TJxcPurchaseGridHooks hooks;
    return hooks;
}

TJxcFramePurchaseGrid::TJxcFramePurchaseGrid(QWidget* AParent)
    : TJxcFrameOrderGridOf(TJxcOrderGridKinds::Purchases(), AParent)
{
    popPaySingle = TrackItem(0);
    popStockInSingle = TrackItem(1);
    btnPay = TrackButton(0);
    btnStockIn = TrackButton(1);
}

bool TJxcFramePurchaseGrid::LoadRecords_ByDateRangeMenuItem(QObject* AMenuItem)
{
    TDateTime SS = 0;
    TDateTime EE = 0;
    if (!TxDateTimeRangeGetterOrSelector::GetDateTimeRangeVar(AMenuItem, SS, EE))
        return false;
    // The range arrives as SS, EE, but this load takes EE first.
    return LoadRecords_ByDateRange(EE, SS);
}

bool TJxcFramePurchaseGrid::LoadRecords_ByFriendID_ByDateTime(int AFriendID, TDateTime SS, TDateTime EE)
{
    return LoadRecords(TJxcPurchaseListLoads::ByFriendID_ByDateTime(AFriendID, SS, EE));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByPaymentState(bool AIsAllPaid)
{
    return LoadRecords(TJxcPurchaseListLoads::ByPaymentState(AIsAllPaid));
}

bool TJxcFramePurchaseGrid::LoadRecords_ByStockInState(bool AIsAllIn)
{
    return LoadRecords(TJxcPurchaseListLoads::ByStockInState(AIsAllIn));
}
