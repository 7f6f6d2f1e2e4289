// The goods material label leaf (bill kind 5001): printed on the paper road without a
// destination mark or an express print record.
#pragma once

#include "bill/printing/FrameBillForBusiness.h"

class TFrameBillForGeneralLabel : public TFrameBillForBusiness {
    Q_OBJECT
public:
    using TFrameBillForBusiness::TFrameBillForBusiness;

    bool PrintDocument(int ACopiesCount) override;
};
