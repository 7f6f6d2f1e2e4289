// The printable frame of a bill kind, for screens that show a stored print
// again (the reprint dialogs).
#pragma once

class QWidget;
class TFrameBillForBusiness;

class TFrameBillFactory {
public:
    TFrameBillFactory() = delete;
    // A new frame owned by AOwner: the paper express leaf for 1001; none for
    // every other kind. The bank (2001-2004, 2021, 2022) and enterprise
    // (3001, 3003) kinds join when their leaves are built.
    static TFrameBillForBusiness* CreateFrame_ByBillID(QWidget* AOwner, int ABillID);
};
