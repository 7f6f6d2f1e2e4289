// The leaf of bank bills (2001-2004, 2021, 2022): printed on the paper road; the
// accounts of the bill are learnt before the first copy and each copy leaves
// a bill print record.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

class TFrameBillForBank : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;

protected:
    void SetUpPrintJob(TBillPrintJob& AJob) override { SetUpAccountBillJob(AJob); }
};
