#include "game/battle/map.h"

#include "game/core/init.h"

#include <algorithm>

namespace game {

Buff MapBuffData::GetBuff(int index) const {
    if (buffs.empty()) return Buff{};
    const int last = static_cast<int>(buffs.size()) - 1;
    return buffs[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

MapArray Map::GetCurrentMapArray() const {
    if (mapArray.empty()) return MapArray{};
    const int last = static_cast<int>(mapArray.size()) - 1;
    const int current = Init::instance() ? Init::instance()->CurrentMapId() : 0;
    return mapArray[static_cast<std::size_t>(std::clamp(current, 0, last))];
}

}  // namespace game
