// The stat-kind operations of a fighter's stored upgrades (UpgradableStatsParam, kept with the fighter
// records): its level by kind and the flat additions.
#pragma once

#include "game/battle/catalogue_fighters.h"

namespace game {

// The stored level of one stat; 0 for a kind outside the three.
int GetLevel(const UpgradableStatsParam& stats, ItemData::UpgradeType type);

// Flat additions: the bonus grows by max(0, amount) and the level by 1.
void AddHealth(const UpgradableStatsParam& stats, float amount);
void AddDamage(const UpgradableStatsParam& stats, float amount);
void AddArmor(const UpgradableStatsParam& stats, float amount);

}  // namespace game
