#pragma once
// The fields of an inventory list frame: the table's columns as the
// database describes them, then the list's calculated fields.

#include "data/DataSet.h"

#include <QString>

#include <utility>
#include <vector>

struct TJxcCalcFieldDef {
    const char* Name;
    TFieldType Type;
    int Size;
};

class TJxcListFrameFields {
public:
    TJxcListFrameFields() = delete;
    // False (fields untouched) without a connection or when the table
    // cannot be described; the list then defines them at its first load.
    static bool Define(TDataSet& ADataSet, const QString& ATable, const std::vector<TJxcCalcFieldDef>& ACalc);
};
