// The printable frame of a bill kind, for screens that show a stored print
// again (the reprint dialogs).
#pragma once

class QString;
class QWidget;
class TFrameBillForBusiness;

class TFrameBillFactory {
public:
    TFrameBillFactory() = delete;
    // A new frame owned by AOwner: the paper express leaf for 1001, the bank
    // leaf for 2001-2004, 2021 and 2022, the enterprise leaf for 3001 and
    // 3003; none for every other kind.
    static TFrameBillForBusiness* CreateFrame_ByBillID(QWidget* AOwner, int ABillID);
    // The frame of a stored print, filling AOwner: the kind and the template
    // of ATemplateID with the stored values in the blocks. Null when the
    // template is not cached or its kind has no frame.
    static TFrameBillForBusiness* CreateFrame_ForStoredPrint(
        QWidget* AOwner, int ATemplateID, const QString& AValuesText);
};
