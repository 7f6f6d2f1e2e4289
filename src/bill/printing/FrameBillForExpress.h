// The paper express leaf (bill kind 1001): the waybill printed on the
// courier's pre-printed form, with a print record per copy.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

class TFrameBillForExpress : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;

    // The express print record of the copy just printed: its TrackID, 0
    // when none was written. Nothing is written here yet; the print records
    // take this place.
    virtual int SaveTrackRecord();
    // Today's print records window with that record, when the option
    // "AutoPopupRecentExpressTrack" is on; nothing here yet, the window
    // takes this place.
    virtual void ShowRecentTrackRecords(int ATrackID);

protected:
    // The destination mark is checked here before anything is saved; a
    // refused mark cancels the print.
    bool ConfirmBeforePrint() override;
    void AfterCopyPrinted() override;
};
