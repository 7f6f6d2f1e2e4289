#pragma once
// TVarMan: the registry that owns the process-wide objects. Each object is
// stored in its global (a slot: a pointer variable the accessor reads) and
// freed by the registry in reverse order of registration; after Clear every
// registered slot reads null. Nobody else frees a registered object.

#include <functional>
#include <vector>

class TVarMan {
public:
    TVarMan() = default;
    // Clear.
    ~TVarMan();
    TVarMan(const TVarMan&) = delete;
    TVarMan& operator=(const TVarMan&) = delete;

    // Empties the slot; a non-null object is then stored there and the slot
    // registered. Returns the object.
    template <class T> T* AddObject(T* AObject, T*& ASlot)
    {
        return AddObject(AObject, ASlot, [](T* AObj) { delete AObj; });
    }
    // The same with the registry's freeing done by AFree (which must free
    // the object; the slot is emptied before it runs).
    template <class T, class TFree> T* AddObject(T* AObject, T*& ASlot, TFree AFree)
    {
        ASlot = nullptr;
        if (!AObject)
            return nullptr;
        ASlot = AObject;
        T** slot = &ASlot;
        FList.push_back({static_cast<void*>(slot), [slot, AFree]() mutable {
                             T* obj = *slot;
                             *slot = nullptr;
                             if (obj)
                                 AFree(obj);
                         }});
        return AObject;
    }

    // From the last entry to the first: frees the object in the slot (when
    // not null) and empties the slot; then empties the list.
    void Clear();
    int Count() const { return int(FList.size()); }
    // The slot is registered here.
    bool Contains(const void* ASlot) const;
    // Nothing to create beyond the registered objects.
    static void CreateGlobalVariants() { }

private:
    struct Entry {
        void* Slot;
        std::function<void()> Free;
    };
    std::vector<Entry> FList;
};

// The process-wide registry (null outside the program's run).
TVarMan* VarMan();
TVarMan*& VarManSlot();
