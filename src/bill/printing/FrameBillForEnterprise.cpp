#include "bill/printing/FrameBillForEnterprise.h"

bool TFrameBillForEnterprise::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}
