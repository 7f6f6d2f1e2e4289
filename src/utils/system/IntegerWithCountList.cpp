/*
 * Counts occurrences by linear search: AddOne raises the entry Find_ByKey returns or appends a new
 * one. Entries are allocated singly, so returned pointers survive growth of the vector, but not
 * Clear.
 */
#include "utils/system/IntegerWithCountList.h"

TIntegerWithCount* TIntegerWithCountList::AddOne(int AKey)
{
    if (TIntegerWithCount* found = Find_ByKey(AKey)) {
        ++found->FCount;
        return found;
    }
    m_items.push_back(std::make_unique<TIntegerWithCount>(TIntegerWithCount {AKey, 1}));
    return m_items.back().get();
}

TIntegerWithCount* TIntegerWithCountList::Find_ByKey(int AKey) const
{
    for (const auto& item : m_items)
        if (item->FKey == AKey)
            return item.get();
    return nullptr;
}

TIntegerWithCount* TIntegerWithCountList::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[AIndex].get() : nullptr;
}
