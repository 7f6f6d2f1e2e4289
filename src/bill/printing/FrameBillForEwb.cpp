#include "bill/printing/FrameBillForEwb.h"

#include "bill/printing/model/BillPrintJob.h"
#include "bill/printing/model/ExpressTrack.h"

bool TFrameBillForEwb::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}

void TFrameBillForEwb::SetUpPrintJob(TBillPrintJob& AJob)
{
    if (EwbTrackID <= 0)
        return;
    // Runs inside the copy's transaction, after the copy printed.
    const int trackID = EwbTrackID;
    AJob.SaveRecord = [trackID](const TExpressTrackBillValues&) {
        TExpressTrack track;
        track.TrackID = trackID;
        track.CopiesCount = 1;
        return track.DB_Update_CopiesCount() ? trackID : 0;
    };
}
