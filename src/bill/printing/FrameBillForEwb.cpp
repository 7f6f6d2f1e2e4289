#include "bill/printing/FrameBillForEwb.h"

bool TFrameBillForEwb::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}
