// The printable frame of a bill kind, for screens that show a stored print
// again (the reprint dialogs).
#pragma once

class QWidget;
class TFrameBillForBusiness;

class TFrameBillFactory {
public:
    TFrameBillFactory() = delete;
    // A new frame owned by AOwner: the paper express leaf for 1001, the bank
    // leaf for 2001-2004, 2021 and 2022, the enterprise leaf for 3001 and
    // 3003; none for every other kind.
    static TFrameBillForBusiness* CreateFrame_ByBillID(QWidget* AOwner, int ABillID);
};
