/*
 * Passes the parent to QFrame, which makes the parent the frame's owner.
 */
#include "utils/widgets/Frame.h"

TFrame::TFrame(QWidget* AParent)
    : QFrame(AParent)
{
}
