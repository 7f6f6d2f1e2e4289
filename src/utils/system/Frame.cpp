/*
 * Hands the parent widget to QFrame and adds nothing else.
 */
#include "utils/system/Frame.h"

TFrame::TFrame(QWidget* AParent)
    : QFrame(AParent)
{
}
