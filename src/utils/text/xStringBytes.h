#pragma once
#include "utils/text/xStringLists.h"

class TxStringBytes : public TxStringLists {
public:
};
