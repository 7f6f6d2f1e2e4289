// The leaf of enterprise bills (3001, 3003): printed on the paper road; the
// accounts of the bill are learnt before the first copy and each copy leaves
// a bill print record.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

class TFrameBillForEnterprise : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;

protected:
    void SetUpPrintJob(TBillPrintJob& AJob) override { SetUpAccountBillJob(AJob); }
};
