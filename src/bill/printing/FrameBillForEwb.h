// The electronic-waybill leaf (bill kind 1002), printed on the template
// engine from a courier's answer: the paper road without a
// destination mark or an express print record.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

class TFrameBillForEwb : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;
};
