#pragma once
#include <QString>

class TxStringCut {
public:
};
