// The authored days of the daily login streak: what each day pays, and how long a streak day lasts.
#pragma once

#include "game/battle/catalogue.h"
#include "game/core/enum_names.h"

#include <vector>

namespace game {

enum class RewardType { Coins = 0, Diamonds = 1, UnlockWeapons = 2 };
inline constexpr EnumNames<RewardType, 3> kRewardTypeNames{{"Coins", "Diamonds", "UnlockWeapons"}};

struct StreakDayConfig {
    int dayNumber = 1;  // 0 or less shows the day's position + 1
    RewardType rewardType = RewardType::Coins;
    int coinAmount = 100;
    int diamondAmount = 10;
    WeaponType weaponType = WeaponType::Bullet;
};

struct StreakData {
    std::vector<StreakDayConfig> days;
    float dayLengthHours = 24.0f;
};

}  // namespace game
