#include "bill/printing/FrameBillForExpress.h"

#include "app/Options.h"
#include "bill/printing/FormRecentExpressTrack.h"
#include "bill/printing/model/BillPrintJob.h"

bool TFrameBillForExpress::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}

int TFrameBillForExpress::SaveTrackRecord(const TExpressTrackBillValues& AValues)
{
    return TBillPrintJob::SaveRecordToDB(AValues);
}

void TFrameBillForExpress::SetUpPrintJob(TBillPrintJob& AJob)
{
    AJob.SaveRecord = [this](const TExpressTrackBillValues& AValues) { return SaveTrackRecord(AValues); };
}

void TFrameBillForExpress::ShowRecentTrackRecords(int ATrackID)
{
    TFormRecentExpressTrack_UI::Show(this, ATrackID, 1);
}

bool TFrameBillForExpress::ConfirmBeforePrint()
{
    return Try_UpdateMark_BeforePrint();
}

void TFrameBillForExpress::AfterCopyPrinted(int ATrackID)
{
    if (Options() && Options()->Express.AutoPopupRecentExpressTrack)
        ShowRecentTrackRecords(ATrackID);
}
