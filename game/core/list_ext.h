// ListExt: list helpers shared by the game's components.
#pragma once

#include <vector>

namespace game::ListExt {

// Empties `list` and appends every element of `src` in order; capacity is kept, so refilling a
// working list each frame does not allocate.
template <class T>
void Set(std::vector<T>& list, const std::vector<T>& src) {
    if (&list == &src) return;
    list.clear();
    list.insert(list.end(), src.begin(), src.end());
}

}  // namespace game::ListExt
