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
    if (NoteHandOut) {
        AJob.BeforeCopy = [note = NoteHandOut](QString& AError) {
            if (note(true))
                return true;
            AError = QStringLiteral("打印记录无法保存到数据库，面单没有打印。");
            return false;
        };
        // A copy the printer refused is not out.
        AJob.PrintCopy
            = [note = NoteHandOut, print = AJob.PrintCopy](TBillSheet& ASheet, const TBillPageSetup& APage,
                  const QString& AJobTitle, const QString& AFileTitle, QString& AError) {
                  const bool printed = print && print(ASheet, APage, AJobTitle, AFileTitle, AError);
                  if (!printed)
                      note(false);
                  return printed;
              };
    }
    // Runs inside the copy's transaction, after the copy printed.
    const int trackID = EwbTrackID;
    // Printed: the hand-out note has done its work and comes out in the
    // same transaction, so a refusal leaves the record "possibly printed".
    AJob.SaveRecord = [trackID](const TExpressTrackBillValues&) {
        TExpressTrack track;
        if (!track.LoadFromDB(trackID))
            return 0;
        track.CopiesCount = 1;
        track.SetHandedOut(false);
        return track.DB_Update_CopiesCount() && track.DB_Update_EwbContent() ? trackID : 0;
    };
}
