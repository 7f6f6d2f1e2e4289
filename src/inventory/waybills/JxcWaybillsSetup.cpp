/*
 * Fills the print hooks of the sales, purchase and friend grids with functions that open the
 * waybill menu or dialogs. Nothing is opened during registration; a window is created only when a
 * hook is called.
 */
#include "inventory/waybills/JxcWaybillsSetup.h"

#include "inventory/documents/screens/JxcFrameFriendGrid.h"
#include "inventory/documents/screens/JxcFramePurchaseGrid.h"
#include "inventory/documents/screens/JxcFrameSalesGrid.h"
#include "inventory/waybills/DmJxcPrintExpressPopupMenu.h"
#include "inventory/waybills/JxcDlgPrintEwb.h"
#include "inventory/waybills/JxcDlgPrintExpress.h"

void TJxcWaybillsSetup::Register()
{
    // Captures nothing, so the hooks can keep it after Register returns. Sales and purchase share
    // it.
    auto menu = [](QWidget* AButton, TDataSet* AMaster, TDataSet* ADetail) {
        TDmJxcPrintExpressPopupMenu_UI::PopupBelowSender(AButton, AMaster, ADetail);
    };
    JxcSalesGridHooks().PrintExpress = menu;
    JxcPurchaseGridHooks().PrintExpress = menu;
    JxcFriendGridHooks().PrintExpress = [](QWidget* AOwner, const TAddressRecord& AAddress) {
        TJxcDlgPrintExpress_UI::Show_ByAddressRecord(AOwner, AAddress);
    };
    JxcFriendGridHooks().PrintEwb = [](QWidget* AOwner, const TAddressRecord& AAddress) {
        TJxcDlgPrintEwb_UI::Show_ByAddressRecord(AOwner, AAddress);
    };
}
