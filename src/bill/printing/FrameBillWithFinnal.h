// The last shared layer before the business frame; it adds nothing of its
// own and keeps the chain's place for the frames that derive from it.
#pragma once

#include "bill/printing/FrameBillWithPrint.h"

class TFrameBillWithFinnal : public TFrameBillWithPrint {
    Q_OBJECT
public:
    using TFrameBillWithPrint::TFrameBillWithPrint;
};
