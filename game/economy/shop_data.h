// ShopData: the authored part of the gear offer: the candidates of a battle's first offer and the
// weapons that come as rare offers.
#pragma once

#include "game/economy/gear_selector_manager.h"

#include <vector>

namespace game {

struct ShopData {
    std::vector<GearIndexEntry> firstTimePool;
    std::vector<int> RareWeaponIndices;  // weapon type values
};

}  // namespace game
