#pragma once
// TxStr: number strings, ID lists, joining, byte-width cutting (xStr.cpp)
// and a second copy of the natural-order comparers (xStrCompare.cpp).

#include <QString>

class TxStr {
public:
    TxStr() = delete;

    // --- ordering (implemented in xStrCompare.cpp) ---
    static int CompareS_WithNumber(const QString& AText1, const QString& AText2);
    static int CompareS_WithNumber2(const QString& AText1, const QString& AText2, const QString& ASub1,
                                    const QString& ASub2);
    static int CompareS_WithNumber3(const QString& AText1, const QString& AText2, const QString& ASub1,
                                    const QString& ASub2, const QString& AChild1, const QString& AChild2);
    static int CompareID_InIDs(int ID1, int ID2, const QString& AIDs);
    // --- end of ordering ---
};
