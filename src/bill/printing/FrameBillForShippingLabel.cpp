#include "bill/printing/FrameBillForShippingLabel.h"

bool TFrameBillForShippingLabel::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}
