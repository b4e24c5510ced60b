// The powerup records: the upgrade types a powerup can raise, how it raises them, and one authored
// powerup definition (data/powerups.json) with its run-time level and price.
#pragma once

#include "game/core/enum_names.h"

#include <string>
#include <vector>

namespace game {

// Not ItemData::UpgradeType: that one names the fighter's stored stat upgrades.
enum class UpgradeType {
    MaxHealth = 0,
    Heal,
    Lifesteal,
    AttackIncrease,
    TemporaryAttackBoost,
    DoubleDamageOnLowHealth,
    CritChance,
    CritDamage,
    DamageReduction,
    EnemyMissChance,
    Armor,
    MinGearSpeed,
    StorePriceDiscount,
    DamageMultiplierIncrease,
};
inline constexpr EnumNames<UpgradeType, 14> kUpgradeTypeNames{
    {"MaxHealth", "Heal", "Lifesteal", "AttackIncrease", "TemporaryAttackBoost", "DoubleDamageOnLowHealth",
     "CritChance", "CritDamage", "DamageReduction", "EnemyMissChance", "Armor", "MinGearSpeed",
     "StorePriceDiscount", "DamageMultiplierIncrease"}};
inline constexpr int kUpgradeTypeCount = static_cast<int>(kUpgradeTypeNames.Count());

enum class CardRarity { Normal = 0, Rare };

struct PowerupUpDefinations {
    enum class PowerupType { Temproary = 0, ValueIncrement, PercentIncrement };

    std::string name;
    UpgradeType upgradeType = UpgradeType::MaxHealth;
    int price = 0;  // battle coins; 0 is free
    int priceIncrement = 0;
    int valueIncrease = 0;
    int percentIncrease = 0;
    PowerupType powertype = PowerupType::ValueIncrement;
    int level = 0;
    int maxLevel = 0;  // 0 or less: unlimited

    bool AtMaxLevel() const { return maxLevel > 0 && level >= maxLevel; }
};
inline constexpr EnumNames<PowerupUpDefinations::PowerupType, 3> kPowerupTypeNames{
    {"Temproary", "ValueIncrement", "PercentIncrement"}};

// The authored powerups, in the order the offer indexes them.
struct PowerupCatalogue {
    std::vector<PowerupUpDefinations> powerupDataArray;
};

}  // namespace game
