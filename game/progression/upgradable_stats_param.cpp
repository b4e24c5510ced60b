#include "game/progression/upgradable_stats_param.h"

#include <algorithm>

namespace game {

int GetLevel(const UpgradableStatsParam& stats, ItemData::UpgradeType type) {
    switch (type) {
        case ItemData::UpgradeType::Health:
            return stats.CurrentHealthLevel();
        case ItemData::UpgradeType::Armor:
            return stats.CurrentArmorLevel();
        case ItemData::UpgradeType::AttackDamage:
            return stats.CurrentDamageLevel();
    }
    return 0;
}

// A percentage of 100 of the amount is the amount itself, so the stored rule (level + 1, bonus floored
// at 0, flushed) is the one of the percentage upgrades.
void AddHealth(const UpgradableStatsParam& stats, float amount) {
    stats.ApplyHealthUpgrade(100.0f, std::max(0.0f, amount));
}
void AddDamage(const UpgradableStatsParam& stats, float amount) {
    stats.ApplyDamageUpgrade(100.0f, std::max(0.0f, amount));
}
void AddArmor(const UpgradableStatsParam& stats, float amount) {
    stats.ApplyArmorUpgrade(100.0f, std::max(0.0f, amount));
}

}  // namespace game
