// SkillNode: one node of the skill tree (what buying it does, its price and level gate, its children).
#pragma once

#include "game/battle/catalogue_types.h"

#include <vector>

namespace game {

enum class ESkillType { Attack = 0, Defence = 1, Health = 2, GearSpeed = 3, Weapon = 4, Perk = 5 };

struct SkillNode {
    ESkillType skillType = ESkillType::Attack;
    int minimumPlayerLevel = 1;  // displayed player level (stored level + 1) needed to buy it
    int priceToPurchase = 0;     // profile coins
    int incrementValue = 0;      // added to the attack, defence or health skill value
    WeaponType weaponType{};     // unlocked by a Weapon node
    PerkType perkType{};         // unlocked by a Perk node
    bool isPurchased = false;    // loaded from the profile, never authored
    std::vector<SkillNode> branches;
};

}  // namespace game
