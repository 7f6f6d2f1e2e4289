// The ordering operations of TxStr: the same natural order as TxCompareASC,
// kept under the names its callers use.

#include "utils/text/xStr.h"

#include "utils/text/xCompare.h"

int TxStr::CompareS_WithNumber(const QString& AText1, const QString& AText2)
{
    return TxCompareASC::CompareS_WithNumber1(AText1, AText2);
}

int TxStr::CompareS_WithNumber2(
    const QString& AText1, const QString& AText2, const QString& ASub1, const QString& ASub2)
{
    const int c = CompareS_WithNumber(AText1, AText2);
    return c != 0 ? c : CompareS_WithNumber(ASub1, ASub2);
}

int TxStr::CompareS_WithNumber3(const QString& AText1, const QString& AText2, const QString& ASub1,
    const QString& ASub2, const QString& AChild1, const QString& AChild2)
{
    const int c = CompareS_WithNumber2(AText1, AText2, ASub1, ASub2);
    return c != 0 ? c : CompareS_WithNumber(AChild1, AChild2);
}

int TxStr::CompareID_InIDs(int ID1, int ID2, const QString& AIDs)
{
    if (ID1 == ID2)
        return 0;
    // An ID text holds no letters, so finding it with or without case is the same search.
    return TxCompareASC::CompareIDs_UsingPos(ID1, ID2, AIDs, true);
}
