// Finding UI elements below an entity by name or by test, hidden (inactive) ones included.
#pragma once

#include "engine/core/entity.h"

#include <string>

namespace engine {

// Depth-first in hierarchy order; `root` itself is tested first when `includeRoot`.
template <class Pred>
Entity* FindChildWhere(const Entity& root, Pred pred, bool includeRoot = true) {
    if (includeRoot && !root.IsDestroying() && pred(root)) return const_cast<Entity*>(&root);
    for (Entity* child : root.Children()) {
        if (child->IsDestroying()) continue;
        if (Entity* found = FindChildWhere(*child, pred, true)) return found;
    }
    return nullptr;
}

// The component of the descendant called `name` (the nearest by Entity::FindChild).
template <class T>
T* FindChildComponent(const Entity& root, const std::string& name) {
    Entity* e = root.FindChild(name);
    return e ? e->GetComponent<T>() : nullptr;
}

}  // namespace engine
