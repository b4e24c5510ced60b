// Hand-written because standard C++ cannot ask whether an object's class overrides a virtual function,
// and the hook sits in Component, which must not know about physics. The Itanium C++ ABI, which GCC and
// Clang follow on every target of the game (desktop Linux, Android, iOS), can: a pointer to a virtual
// member function holds the function's slot in the virtual table, and an object's virtual table holds
// its class's final overrider in each slot (its virtual table pointer opens every Component, whose
// chain of primary bases starts with Object). A class that does not override the hook shares
// Component's entry. Where the layout is not the one known here, every component counts as listening,
// which is always correct, only slower.
#include "engine/physics/stay_listeners.h"

#include "engine/core/component.h"

#include <cstdint>

namespace engine {

namespace {

constexpr std::size_t kUnknownSlot = static_cast<std::size_t>(-1);

#if (defined(__GNUC__) || defined(__clang__)) && !defined(_MSC_VER)
struct MemberFunctionPointer {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
};

template <class F>
std::size_t SlotOf(F member) {
    if constexpr (sizeof(F) != sizeof(MemberFunctionPointer)) {
        return kUnknownSlot;
    } else {
        MemberFunctionPointer rep;
        std::memcpy(&rep, &member, sizeof rep);
#if defined(__arm__) || defined(__aarch64__)
        // The ARM variant keeps the virtual flag in the adjustment, since code addresses may be odd there.
        if ((rep.adj & 1) == 0) return kUnknownSlot;
        return rep.ptr / sizeof(void*);
#else
        if ((rep.ptr & 1) == 0) return kUnknownSlot;
        return (rep.ptr - 1) / sizeof(void*);
#endif
    }
}
#else
template <class F>
std::size_t SlotOf(F) {
    return kUnknownSlot;
}
#endif

// Component's own entries, read from an object of a class that overrides nothing.
struct Plain final : Component {};

const void* PlainEntry(std::size_t slot) {
    if (slot == kUnknownSlot) return nullptr;
    static const Plain plain;
    const void* const* table = nullptr;
    std::memcpy(&table, static_cast<const void*>(&plain), sizeof table);
    return table[slot];
}

}  // namespace

const StayListeners::Hook& StayListeners::Trigger() {
    static const Hook hook = [] {
        const std::size_t slot = SlotOf(&Component::OnTriggerStay);
        return Hook{slot, PlainEntry(slot)};
    }();
    return hook;
}

const StayListeners::Hook& StayListeners::Collision() {
    static const Hook hook = [] {
        const std::size_t slot = SlotOf(&Component::OnCollisionStay);
        return Hook{slot, PlainEntry(slot)};
    }();
    return hook;
}

}  // namespace engine
