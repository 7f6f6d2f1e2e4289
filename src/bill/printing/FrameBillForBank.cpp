#include "bill/printing/FrameBillForBank.h"

bool TFrameBillForBank::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}
