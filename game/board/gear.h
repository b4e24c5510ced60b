// Gear and GearTrigger: a board piece and a motor, as far as the pools and the gear pictures need them.
#pragma once

#include "engine/core/component.h"
#include "game/battle/catalogue_types.h"

namespace game {

class Gear : public engine::Component {
public:
    int gearLevel = 1;
    GearType gearType = GearType::Weapon;
    WeaponType weaponType = WeaponType::Bullet;
    PerkType perkType = PerkType::Health;
    int pooledCount = 0;

    // log2 of gearLevel when it is a power of two, else -1.
    int GetIndex() const {
        if (gearLevel <= 0 || (gearLevel & (gearLevel - 1)) != 0) return -1;
        int index = 0;
        for (int v = gearLevel; v > 1; v >>= 1) ++index;
        return index;
    }
    void OnPooled() { ++pooledCount; }
};

class GearTrigger : public engine::Component {
public:
    int scaleInitializations = 0;
    int pooledCount = 0;
    void InitializeScale() { ++scaleInitializations; }
    void OnPooled() { ++pooledCount; }
};

}  // namespace game
