// MissionTypes: the one entry point through which everything in the game reports mission progress.
#pragma once

#include "engine/core/event.h"
#include "game/core/enum_names.h"
#include "game/core/singleton.h"

#include <array>
#include <optional>

namespace game {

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
inline constexpr std::size_t kMissionKindCount = 39;

// The daily missions themselves (tables, slots, rewards) come later; today every report is counted per
// kind for this run and raised as OnMissionProgress.
class MissionTypes : public Singleton<MissionTypes> {
public:
    engine::Event<MissionTypesEnum, int> OnMissionProgress;
    bool missionsInitialized = false;

    void InitMissions() { missionsInitialized = true; }

    // `context` carries a weapon type for the per-weapon kinds; unused today.
    void InvokeMission(MissionTypesEnum missiontype, int count, std::optional<int> context = std::nullopt) {
        (void)context;
        const auto i = static_cast<std::size_t>(missiontype);
        if (i >= kMissionKindCount) return;
        progress_[i] += count;
        OnMissionProgress.Raise(missiontype, count);
    }
    int Progress(MissionTypesEnum kind) const {
        const auto i = static_cast<std::size_t>(kind);
        return i < kMissionKindCount ? progress_[i] : 0;
    }

    // Reports through the instance when there is one; progress without a mission owner is dropped.
    static void Invoke(MissionTypesEnum kind, int count) {
        if (MissionTypes* m = Instance()) m->InvokeMission(kind, count);
    }

private:
    std::array<int, kMissionKindCount> progress_{};
};

}  // namespace game
