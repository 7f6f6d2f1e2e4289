#pragma once
// TxString: the system's toolbox of class-level text operations. It is one
// class to its callers; the operations are declared in a chain of bases,
// one per topic, each able to call the ones before it:
//   TxStringCut      cutting, matching, replacing, trimming, joining
//   TxStringConvert  tests, comparisons and conversions
//   TxStringLists    operations on string lists
//   TxStringBytes    byte, binary and encoded texts
//   TxStringFiles    path, URL, file and date texts
// A name declared again further down the chain hides the earlier overloads;
// bring them back with a using-declaration in the later class.

#include "utils/text/xStringFiles.h"

class TxString final : public TxStringFiles {
public:
    TxString() = delete;
};
