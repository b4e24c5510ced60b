// The enumerations of the weapon and perk catalogue and of the gears that carry them.
#pragma once

#include "game/core/enum_names.h"

namespace game {

// The values double as indices: a weapon record sits at its type's index, and the table of default
// stats covers 0 (Bullet) to 18 (Torpedo). Inserting or reordering values shifts both, so a new
// type belongs at the end.
enum class WeaponType {
    Bullet = 0,
    Arrow,
    Boomerang,
    Darts,
    Harpoon,
    IceBall,
    Javeline,
    Knife,
    Kunai,
    Moltovo,
    NinjaStar,
    Rocket,
    SawBlade,
    Spear,
    SpikeBall,
    Stone,
    Melee,
    TNT,
    Torpedo,
    Shield,
    Sword,
    Thrower,
    Screw,
    Medkit,
    Uzi,
    WoodenHammer,
    Nuke,
    Potion,
    Gloves,
    Helmet,
};
// Entry i names value i, so the order and the count of 30 must follow the enumeration; swapping
// two entries would give two types each other's name.
inline constexpr EnumNames<WeaponType, 30> kWeaponTypeNames{{
    "Bullet", "Arrow",        "Boomerang", "Darts",  "Harpoon",  "IceBall", "Javeline",  "Knife",
    "Kunai",  "Moltovo",      "NinjaStar", "Rocket", "SawBlade", "Spear",   "SpikeBall", "Stone",
    "Melee",  "TNT",          "Torpedo",   "Shield", "Sword",    "Thrower", "Screw",     "Medkit",
    "Uzi",    "WoodenHammer", "Nuke",      "Potion", "Gloves",   "Helmet",
}};

enum class WeaponTier { Normal = 0, Mid = 1, Rare = 2 };
inline constexpr EnumNames<WeaponTier, 3> kWeaponTierNames{{"Normal", "Mid", "Rare"}};

// Boomerang here is an effect of a bullet, separate from the weapon type of the same name.
enum class BulletEffectType {
    None = 0,
    Burst,
    Freeze,
    Pierce,
    Boomerang,
    Ricochet,
    Poison,
    FreezeBurst,
    Lightning
};
inline constexpr EnumNames<BulletEffectType, 9> kBulletEffectTypeNames{
    {"None", "Burst", "Freeze", "Pierce", "Boomerang", "Ricochet", "Poison", "FreezeBurst", "Lightning"}};

enum class TargetType { CloseRange = 0, Random = 1, MostHP = 2 };
inline constexpr EnumNames<TargetType, 3> kTargetTypeNames{{"CloseRange", "Random", "MostHP"}};

enum class PerkType { Health = 0, Speedup, Armor, Coins, Chest, DamageBoost, AttackSpeed };
inline constexpr EnumNames<PerkType, 7> kPerkTypeNames{
    {"Health", "Speedup", "Armor", "Coins", "Chest", "DamageBoost", "AttackSpeed"}};

// None is 4, not 0, so a zero-initialised value reads as Weapon.
enum class GearType { Weapon = 0, Number = 1, Perk = 2, Trigger = 3, None = 4 };
inline constexpr EnumNames<GearType, 5> kGearTypeNames{{"Weapon", "Number", "Perk", "Trigger", "None"}};

}  // namespace game
