#include "bill/printing/FrameBillFactory.h"

#include "bill/printing/FrameBillForExpress.h"

TFrameBillForBusiness* TFrameBillFactory::CreateFrame_ByBillID(QWidget* AOwner, int ABillID)
{
    switch (ABillID) {
    case 1001:
        return new TFrameBillForExpress(AOwner);
    default:
        return nullptr;
    }
}
