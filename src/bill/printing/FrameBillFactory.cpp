#include "bill/printing/FrameBillFactory.h"

#include "bill/printing/FrameBillForBank.h"
#include "bill/printing/FrameBillForEnterprise.h"
#include "bill/printing/FrameBillForExpress.h"

TFrameBillForBusiness* TFrameBillFactory::CreateFrame_ByBillID(QWidget* AOwner, int ABillID)
{
    switch (ABillID) {
    case 1001:
        return new TFrameBillForExpress(AOwner);
    case 2001:
    case 2002:
    case 2003:
    case 2004:
    case 2021:
    case 2022:
        return new TFrameBillForBank(AOwner);
    case 3001:
    case 3003:
        return new TFrameBillForEnterprise(AOwner);
    default:
        return nullptr;
    }
}
