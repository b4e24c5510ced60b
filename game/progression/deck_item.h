// DeckItem and Deck: the identity of one weapon or perk, and the working list the deck screen fills.
#pragma once

#include "game/battle/catalogue_types.h"

#include <vector>

namespace game {

// Always built in canonical form (a weapon item carries perk 0, a perk item weapon 0), so that
// comparing all three fields and comparing by DeckManager::IsSame agree.
struct DeckItem {
    GearType gearType = GearType::None;
    WeaponType weaponType = WeaponType::Bullet;
    PerkType perkType = PerkType::Health;

    static DeckItem Weapon(WeaponType type) { return {GearType::Weapon, type, PerkType::Health}; }
    static DeckItem Perk(PerkType type) { return {GearType::Perk, WeaponType::Bullet, type}; }
    bool IsWeapon() const { return gearType == GearType::Weapon; }
    bool IsPerk() const { return gearType == GearType::Perk; }
    bool operator==(const DeckItem&) const = default;
};

struct Deck {
    std::vector<DeckItem> items;
};

}  // namespace game
