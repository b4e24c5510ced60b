// GearData: the record a gear is made from (kind, weapon or perk, price and purchase counters), and
// the turning direction shared by gears and motors.
#pragma once

#include "game/battle/catalogue.h"

namespace game {

enum class ERotationDirection { Right = 0, Left = 1 };

struct GearData {
    GearType type = GearType::Weapon;
    game::WeaponType WeaponType = game::WeaponType::Bullet;
    game::PerkType PerkType = game::PerkType::Health;
    int price = 0;
    int PriceIncrementFactor = 0;
    int StoreLevel = 0;  // purchases of this record in this battle
    int Level = 1;
    int rarity = 0;
    int MaxLevel = -1;  // purchase cap; negative: none

    bool IsAvl() const { return MaxLevel < 0 || StoreLevel < MaxLevel; }
    int CurrentPrice() const { return price + PriceIncrementFactor * StoreLevel; }
    void Purchased() { ++StoreLevel; }
    // The catalogue records behind a weapon or perk record; none for any other kind or without them.
    const game::WeaponData* WeaponData() const;
    const game::PerkData* PerkData() const;
};

}  // namespace game
