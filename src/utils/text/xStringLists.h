#pragma once
#include "utils/text/xStringConvert.h"

class TxStringLists : public TxStringConvert {
public:
};
