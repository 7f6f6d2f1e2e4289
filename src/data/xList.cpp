/*
 * Bounds tests for zero-based indexes; a count of 0 admits none.
 */
#include "data/xList.h"

bool TxList::IsInCount(int AIndex, int ACount)
{
    return AIndex >= 0 && AIndex < ACount;
}

bool TxList::IsOutOfCount(int AIndex, int ACount)
{
    return !IsInCount(AIndex, ACount);
}
