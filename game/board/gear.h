// Gear and GearTrigger: a board piece and a motor, as far as the pools and the gear pictures need them.
#pragma once

#include "engine/core/component.h"
#include "game/battle/catalogue_types.h"

namespace game {

// The pool hooks do nothing yet: what they reset arrives with the board. They are virtual so that a
// pool can be given stand-ins of its own through its object templates.
class Gear : public engine::Component {
public:
    int gearLevel = 1;
    GearType gearType = GearType::Weapon;
    WeaponType weaponType = WeaponType::Bullet;
    PerkType perkType = PerkType::Health;

    // log2 of gearLevel when it is a power of two, else -1.
    int GetIndex() const {
        if (gearLevel <= 0 || (gearLevel & (gearLevel - 1)) != 0) return -1;
        int index = 0;
        for (int v = gearLevel; v > 1; v >>= 1) ++index;
        return index;
    }
    virtual void OnPooled() {}
};

class GearTrigger : public engine::Component {
public:
    virtual void InitializeScale() {}
    virtual void OnPooled() {}
};

}  // namespace game
