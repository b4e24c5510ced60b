// StayListeners: whether a component's class overrides the stay callbacks, so that the contact tracker
// calls them only on components that listen (most do not, and a stay is owed every step of a contact).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

class Component;

class StayListeners {
public:
    static bool ListensToTriggerStay(const Component& component) { return Listens(component, Trigger()); }
    static bool ListensToCollisionStay(const Component& component) { return Listens(component, Collision()); }

private:
    // A hook's slot in the virtual table and Component's own entry there (none where the layout is not
    // known: then every component listens). How they are found is told in the source file.
    struct Hook {
        std::size_t slot;
        const void* plain;
    };
    static const Hook& Trigger();
    static const Hook& Collision();
    static bool Listens(const Component& component, const Hook& hook) {
        if (hook.plain == nullptr) return true;
        const void* const* table = nullptr;
        std::memcpy(&table, static_cast<const void*>(&component), sizeof table);
        return table[hook.slot] != hook.plain;
    }
};

}  // namespace engine
