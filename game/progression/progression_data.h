// ProgressionData: the authored figures of the player level and the stat upgrades (the experience
// table, the level-up award and the diamond prices of the three stats), read from data/progression.json.
#pragma once

#include "game/battle/catalogue_fighters.h"

#include <array>
#include <vector>

namespace game {

// What a level-up pays, before the rewarded advertisement's factor.
struct LevelUpAward {
    float coinMultiplier = 50.0f;  // coins per displayed level reached
    int fixedDiamondReward = 5;    // diamonds per level gained
    int rvMultiplier = 2;          // factor after a rewarded advertisement
};

// The diamond price of one stat: defaultPrice + level x priceIncreaseFactor.
struct StatUpgradePrice {
    int defaultPrice = 10;
    int priceIncreaseFactor = 5;
};

struct ProgressionData {
    std::vector<int> xpToNextLevel;  // cumulative experience needed to leave level i
    int baseXPPerWave = 60;
    int wavesPerLevel = 3;
    LevelUpAward levelUp;
    // Indexed by ItemData::UpgradeType.
    std::array<StatUpgradePrice, 3> statPrices{};

    const StatUpgradePrice& Price(ItemData::UpgradeType type) const {
        return statPrices[static_cast<std::size_t>(type)];
    }
};

}  // namespace game
