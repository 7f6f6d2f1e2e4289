#include "utils/system/StringWithCountList.h"

#include "utils/text/TextPrimitives.h"
#include "utils/text/xCompare.h"

#include <algorithm>

TStringWithCount* TStringWithCountList::AddOne(const QString& AKey)
{
    if (TStringWithCount* found = Find_ByKey(AKey)) {
        ++found->FCount;
        return found;
    }
    m_items.push_back(std::make_unique<TStringWithCount>(TStringWithCount {AKey, 1}));
    return m_items.back().get();
}

TStringWithCount* TStringWithCountList::Find_ByKey(const QString& AKey) const
{
    for (const auto& item : m_items)
        if (prim::SameTextAscii(item->FKey, AKey))
            return item.get();
    return nullptr;
}

void TStringWithCountList::Sort_ByKey()
{
    // Keys are distinct, so any correct sort gives the order an exchange sort
    // would; a stable one keeps the rare collation ties as they came.
    std::stable_sort(m_items.begin(), m_items.end(),
        [](const auto& a, const auto& b) { return TxCompareASC::CompareStr(a->FKey, b->FKey) < 0; });
}

TStringWithCount* TStringWithCountList::Items(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? m_items[AIndex].get() : nullptr;
}
