#include "bill/printing/FrameBillForExpress.h"

#include "app/Options.h"
#include "bill/printing/ExpressTrack.h"
#include "bill/printing/FormRecentExpressTrack.h"

bool TFrameBillForExpress::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}

int TFrameBillForExpress::SaveTrackRecord()
{
    return TExpressTrack::SaveFromFrame(*this);
}

void TFrameBillForExpress::ShowRecentTrackRecords(int ATrackID)
{
    TFormRecentExpressTrack_UI::Show(this, ATrackID, 1);
}

bool TFrameBillForExpress::ConfirmBeforePrint()
{
    return Try_UpdateMark_BeforePrint();
}

void TFrameBillForExpress::AfterCopyPrinted()
{
    const int trackID = SaveTrackRecord();
    if (Options() && Options()->Express.AutoPopupRecentExpressTrack)
        ShowRecentTrackRecords(trackID);
}
