/*
 * Keeps ID and position pairs and finds them by binary search. Rows are appended in any order, so
 * SortByID must run after the last AddOne and before Find_ByID, GetPositionByID or CompareTwoID.
 * The list owns the rows; sorting moves only the owning pointers, so row addresses stay valid.
 */
#include "utils/system/IDWithPositionBinnaryList.h"

#include <algorithm>

TIDWithPosition* TIDWithPositionBinnaryList::AddOne(int AID, int APosition)
{
    m_items.push_back(std::make_unique<TIDWithPosition>(TIDWithPosition {AID, APosition}));
    return m_items.back().get();
}

void TIDWithPositionBinnaryList::SortByID()
{
    // These lists hold a row per record, so a quadratic sort would stall big grids.
    std::stable_sort(
        m_items.begin(), m_items.end(), [](const auto& a, const auto& b) { return a->FID < b->FID; });
}

// Among rows with equal IDs, returns whichever the search meets first.
TIDWithPosition* TIDWithPositionBinnaryList::Find_ByID(int AID) const
{
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int id = m_items[middle]->FID;
        if (id == AID)
            return m_items[middle].get();
        if (AID < id)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return nullptr;
}

int TIDWithPositionBinnaryList::GetPositionByID(int AID, int ADef) const
{
    const TIDWithPosition* p = Find_ByID(AID);
    return p ? p->FPosition : ADef;
}

// Orders by position, with unknown IDs after known ones and ID 0 last. With ID 5 at position 2 and
// ID 7 at 0, comparing 5 to 7 gives 1.
int TIDWithPositionBinnaryList::CompareTwoID(int ID1, int ID2) const
{
    if (ID1 == ID2)
        return 0;
    if (ID1 == 0)
        return 1;
    if (ID2 == 0)
        return -1;
    const int p1 = GetPositionByID(ID1, -1);
    const int p2 = GetPositionByID(ID2, -1);
    if (p1 == p2)
        return 0;
    if (p1 == -1)
        return 1;
    if (p2 == -1)
        return -1;
    return p1 < p2 ? -1 : 1;
}

TIDWithPosition* TIDWithPositionBinnaryList::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[AIndex].get() : nullptr;
}
