#pragma once
// Record IDs with their display positions: where an ID stands, found by
// binary search, and an ID comparison by position so other lists can be
// sorted into that order. IDs are positive; 0 means none. Call SortByID
// after the last AddOne and before any search.

#include <memory>
#include <vector>

struct TIDWithPosition {
    int FID = 0;
    int FPosition = 0;
};

class TIDWithPositionBinnaryList {
public:
    // Appends the pair as given: no duplicate check, no sorting.
    TIDWithPosition* AddOne(int AID, int APosition);
    // Ascending by ID.
    void SortByID();
    // nullptr when the ID is not in the (sorted) list.
    TIDWithPosition* Find_ByID(int AID) const;
    int GetPositionByID(int AID, int ADef) const;
    // -1, 0 or 1: by stored position; 0 and unknown IDs come last.
    int CompareTwoID(int ID1, int ID2) const;

    int Count() const { return static_cast<int>(m_items.size()); }
    TIDWithPosition* Items(int AIndex) const; // nullptr outside the list
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TIDWithPosition>> m_items;
};
