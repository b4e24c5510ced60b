// StayListeners: whether a component's class overrides the stay callbacks, so that the contact tracker
// calls them only on components that listen (most do not, and a stay is owed every step of a contact).
#pragma once

namespace engine {

class Component;

class StayListeners {
public:
    static bool ListensToTriggerStay(const Component& component);
    static bool ListensToCollisionStay(const Component& component);
};

}  // namespace engine
