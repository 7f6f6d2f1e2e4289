// The paper express leaf (bill kind 1001): the waybill printed on the
// courier's pre-printed form, with a print record per copy.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"
#include "bill/printing/model/ExpressTrack.h"

class TFrameBillForExpress : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;
    bool KeepsExpressTrack() const override { return true; }

    // The express print record of the copy just printed (t_Express_Track),
    // in the copy's transaction: its TrackID, 0 when none was written.
    [[nodiscard]] virtual int SaveTrackRecord(const TExpressTrackBillValues& AValues);
    // Today's print records window on that record; called after each copy
    // when the option "AutoPopupRecentExpressTrack" is on.
    virtual void ShowRecentTrackRecords(int ATrackID);

protected:
    // The destination mark is checked here before anything is saved; a
    // refused mark cancels the print.
    bool ConfirmBeforePrint() override;
    void SetUpPrintJob(TBillPrintJob& AJob) override;
    void AfterCopyPrinted(int ATrackID) override;
};
