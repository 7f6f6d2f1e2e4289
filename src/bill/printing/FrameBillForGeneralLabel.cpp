#include "bill/printing/FrameBillForGeneralLabel.h"

bool TFrameBillForGeneralLabel::PrintDocument(int ACopiesCount)
{
    return PrintPaperCopies(ACopiesCount);
}
