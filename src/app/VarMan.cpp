#include "app/VarMan.h"

#include <utility>

TVarMan::~TVarMan()
{
    Clear();
}

void TVarMan::Clear()
{
    // Freeing one object may look at the ones registered before it, so the
    // list shrinks from the end and every entry is gone before it runs.
    while (!FList.empty()) {
        std::function<void()> free = std::move(FList.back().Free);
        FList.pop_back();
        if (free)
            free();
    }
}

bool TVarMan::Contains(const void* ASlot) const
{
    for (const Entry& e : FList) {
        if (e.Slot == ASlot)
            return true;
    }
    return false;
}

TVarMan*& VarManSlot()
{
    static TVarMan* p = nullptr;
    return p;
}

TVarMan* VarMan()
{
    return VarManSlot();
}
