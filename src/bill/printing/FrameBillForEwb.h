// The electronic-waybill leaf (bill kind 1002), printed on the template
// engine from a courier's answer: the paper road without a destination
// mark. The label's print record is written when its number arrives
// (EwbTrackID, 0 copies); each printed copy marks that record printed.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

class TFrameBillForEwb : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;

    // The print record of the label shown; 0: none.
    int EwbTrackID = 0;

protected:
    void SetUpPrintJob(TBillPrintJob& AJob) override;
};
