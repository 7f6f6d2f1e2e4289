#pragma once
#include "utils/text/xStringCut.h"

class TxStringConvert : public TxStringCut {
public:
};
