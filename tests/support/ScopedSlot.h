#pragma once
// Puts a test's own object into a process-wide singleton slot (AppSlot(),
// OptionsSlot(), ...) for the helper's lifetime and puts back what was there.
// As a fixture member, declare it after the object it installs, so the slot
// is restored before the object goes.
//
//     TApp app;
//     ScopedSlot appSlot {AppSlot(), &app};

#include <utility>

template <class T> class ScopedSlot {
public:
    ScopedSlot(T*& slot, T* value)
        : m_slot(slot)
        , m_previous(std::exchange(slot, value))
    {
    }
    ~ScopedSlot() { m_slot = m_previous; }
    ScopedSlot(const ScopedSlot&) = delete;
    ScopedSlot& operator=(const ScopedSlot&) = delete;

    T* previous() const { return m_previous; }

private:
    T*& m_slot;
    T* m_previous;
};
