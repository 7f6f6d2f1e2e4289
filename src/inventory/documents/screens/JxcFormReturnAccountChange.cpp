/*
 * Passes the start-up call on to the related-records window's Install.
 */
#include "inventory/documents/screens/JxcFormReturnAccountChange.h"

#include "inventory/documents/screens/JxcDlgBusinessRecords.h"

void TJxcReturnMoneyScreensSetup::Register()
{
    TJxcDlgBusinessRecords_UI::Install();
}
