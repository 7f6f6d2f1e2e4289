// The electronic-waybill leaf (bill kind 1002), printed on the template
// engine from a courier's answer: the paper road without a destination
// mark. The label's print record is written when its number arrives
// (EwbTrackID, 0 copies); each printed copy marks that record printed.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

#include <functional>

class TFrameBillForEwb : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;

    // The print record of the label shown; 0: none.
    int EwbTrackID = 0;
    // Notes in that record that its copy is handed out, right before it is
    // (true; the result false: the note could not be kept, nothing is
    // printed), and takes the note out when the printer refused the copy
    // (false).
    std::function<bool(bool AHandedOut)> NoteHandOut;

protected:
    // not a write: sets the job's steps, whose results the job reads
    void SetUpPrintJob(TBillPrintJob& AJob) override;
};
