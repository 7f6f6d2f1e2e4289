#pragma once
// How often each value occurs, in order of first occurrence: the data grids
// fill these from a column to offer a field's distinct values with their
// frequency. The lists own their entries.

#include <memory>
#include <vector>

struct TIntegerWithCount {
    int FKey = 0;
    int FCount = 0;
};

class TIntegerWithCountList {
public:
    // The key's entry with its count raised by 1, or a new entry counted 1.
    TIntegerWithCount* AddOne(int AKey);
    // The first entry with the key; nullptr when none.
    TIntegerWithCount* Find_ByKey(int AKey) const;

    int Count() const { return static_cast<int>(m_items.size()); }
    TIntegerWithCount* Items(int AIndex) const; // nullptr outside the list
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TIntegerWithCount>> m_items;
};
