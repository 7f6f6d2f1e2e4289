#pragma once
#include "utils/text/xStringBytes.h"

class TxStringFiles : public TxStringBytes {
public:
};
