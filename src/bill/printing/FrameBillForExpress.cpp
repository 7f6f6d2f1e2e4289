#include "bill/printing/FrameBillForExpress.h"

#include "app/Options.h"

bool TFrameBillForExpress::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}

int TFrameBillForExpress::SaveTrackRecord()
{
    return 0;
}

void TFrameBillForExpress::ShowRecentTrackRecords(int) { }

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
