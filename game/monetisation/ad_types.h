// Why an interstitial is asked for and what a rewarded ad pays for.
#pragma once

#include "game/core/enum_names.h"

namespace game {

enum class InterstitialReason { AfterRareGear = 0, PreBoss = 1, ReturnHome = 2, BossWave = 3 };
inline constexpr EnumNames<InterstitialReason, 4> kInterstitialReasonNames{
    {"AfterRareGear", "PreBoss", "ReturnHome", "BossWave"}};

enum class RewardedType {
    FreeGear = 0,
    FreeReroll,
    LevelUpReward,
    WinCoins,
    FailCoins,
    Revive,
    X3HomeCoins,
    PacketExtras,
};
inline constexpr EnumNames<RewardedType, 8> kRewardedTypeNames{{"FreeGear", "FreeReroll", "LevelUpReward",
                                                                "WinCoins", "FailCoins", "Revive",
                                                                "X3HomeCoins", "PacketExtras"}};

}  // namespace game
