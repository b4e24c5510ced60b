// The authored mission content: the table of mission kinds (text template and target scale) and the
// daily group's templates, read from data/missions.json.
#pragma once

#include "game/core/enum_names.h"

#include <string>
#include <vector>

namespace game {

// A kind's value is also its position in the mission table.
enum class MissionTypesEnum {
    ReachGearLevel = 0,
    MergeGears,
    AttachGearsToGrid,
    PlaceWeaponGears,
    PlaceNumberGears,
    UpgradeGearLevel,
    UnlockGridSlots,
    PlaceGearsByWeaponType,
    PlaceGearsByRarity,
    FillRowsWithGears,
    FillColumnsWithGears,
    PlaceCornerGears,
    KillEnemiesWithWeapon,
    DealDamageWithWeapon,
    FireWeapon,
    HitEnemiesWithRockets,
    FreezeEnemies,
    BounceBoomerang,
    KillBossesWithWeapon,
    DealDamageWithShurikens,
    KillZombies,
    KillShieldZombies,
    KillHealerZombies,
    KillIceZombies,
    DefeatBosses,
    ClearWaves,
    WinBattlesInARow,
    KillEnemiesInTime,
    FinishWavesNoDamage,
    CollectCoins,
    SpendCoins,
    BuyGears,
    OpenGearChests,
    WatchRewardedVideos,
    UnlockWeapons,
    UsePerks,
    CompleteDailyMissions,
    ReachStage,
    PlayMatches,
};
inline constexpr EnumNames<MissionTypesEnum, 39> kMissionTypesEnumNames{{
    "ReachGearLevel",        "MergeGears",           "AttachGearsToGrid",    "PlaceWeaponGears",
    "PlaceNumberGears",      "UpgradeGearLevel",     "UnlockGridSlots",      "PlaceGearsByWeaponType",
    "PlaceGearsByRarity",    "FillRowsWithGears",    "FillColumnsWithGears", "PlaceCornerGears",
    "KillEnemiesWithWeapon", "DealDamageWithWeapon", "FireWeapon",           "HitEnemiesWithRockets",
    "FreezeEnemies",         "BounceBoomerang",      "KillBossesWithWeapon", "DealDamageWithShurikens",
    "KillZombies",           "KillShieldZombies",    "KillHealerZombies",    "KillIceZombies",
    "DefeatBosses",          "ClearWaves",           "WinBattlesInARow",     "KillEnemiesInTime",
    "FinishWavesNoDamage",   "CollectCoins",         "SpendCoins",           "BuyGears",
    "OpenGearChests",        "WatchRewardedVideos",  "UnlockWeapons",        "UsePerks",
    "CompleteDailyMissions", "ReachStage",           "PlayMatches",
}};
inline constexpr std::size_t kMissionKindCount = kMissionTypesEnumNames.Count();

// One kind of the mission table. In `name` every lowercase "x" stands for the target and the word
// "Weapon" for the required weapon's name.
struct Mission {
    std::string name;
    int index = 0;
    float Weight = 1.0f;  // the target scale
};

// A template the daily group takes for a slot; a random one has kind, target and reward rolled.
struct CustomMissionsType {
    std::string name;
    MissionTypesEnum missionIdToActivate = MissionTypesEnum::KillZombies;
    float rewardsCount = 0.0f;
    int MissionTarget = 1;
    int requiredWeapon = -1;  // a WeaponType, or -1 for none
    bool RandomTemplate = false;
};

struct MissionsData {
    std::vector<Mission> missionTypes;  // one per kind, in the kinds' order
    std::vector<CustomMissionsType> templates;
};

}  // namespace game
