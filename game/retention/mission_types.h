// MissionTypes: the five daily missions (generation, reset after local midnight, progress, claims) and
// the one entry point through which everything in the game reports mission progress.
#pragma once

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/services/date_time.h"
#include "game/core/singleton.h"
#include "game/retention/mission_data.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A mission in one of the five slots.
struct ActivatedMission {
    std::string name;  // the kind's text with the target and weapon filled in
    MissionTypesEnum kind = MissionTypesEnum::KillZombies;
    int index = 0;  // the slot
    int requiredWeapon = -1;
    int currentTarget = 0;  // may run past the target
    int AssignedTarget = 0;
    bool iscompleted = false;
    float RewardAmount = 0.0f;
    bool claimedThisReward = false;

    // Progress over target for the bar, full once completed; a target of 0 reads as full.
    float Fill() const;
    // "progress/target"; a completed mission shows its target twice.
    std::string ProgressText() const;
};

class MissionTypes : public Singleton<MissionTypes> {
public:
    enum class MissionType { Soft = 0, Insta = 1, Hard = 2 };
    static constexpr int MaxSlots = 5;
    // The kinds a rolled template may take.
    static constexpr std::array<MissionTypesEnum, 17> FavourableMissionIndices{
        MissionTypesEnum::ReachGearLevel,
        MissionTypesEnum::PlaceCornerGears,
        MissionTypesEnum::KillEnemiesWithWeapon,
        MissionTypesEnum::DealDamageWithWeapon,
        MissionTypesEnum::FireWeapon,
        MissionTypesEnum::HitEnemiesWithRockets,
        MissionTypesEnum::FreezeEnemies,
        MissionTypesEnum::BounceBoomerang,
        MissionTypesEnum::KillBossesWithWeapon,
        MissionTypesEnum::DealDamageWithShurikens,
        MissionTypesEnum::KillZombies,
        MissionTypesEnum::KillShieldZombies,
        MissionTypesEnum::KillHealerZombies,
        MissionTypesEnum::KillIceZombies,
        MissionTypesEnum::DefeatBosses,
        MissionTypesEnum::ClearWaves,
        MissionTypesEnum::WinBattlesInARow,
    };

    // Every counted report, by kind and amount, whether a mission listens or not.
    engine::Event<MissionTypesEnum, int> OnMissionProgress;
    // A slot's mission counted a step, completed, or was claimed.
    engine::Event<int> MissionUpdated;
    engine::Event<int> OnmissionCompleted;
    bool missionsInitialized = false;
    engine::DateTime nextMissionDate;  // the stored reset moment (local)

    // The table and templates; taken from the game content at start unless a test set them first.
    void SetContent(MissionsData data) {
        content_ = std::move(data);
        hasContent_ = true;
    }
    // The generator every roll draws from; seeded from the clock unless a test seeds it.
    engine::Random& Rng() {
        rngSeeded_ = true;
        return rng_;
    }

    // Start: new missions when the stored reset moment has passed (or none is stored), else the saved ones.
    void InitMissions();
    void ActivateMissions();
    // New missions now, and the daily counters back to 0.
    void ActivateMissionsRV();
    void loadMissions();
    void saveActivatedMissions();

    // `context` is the weapon for the per-weapon kinds.
    void InvokeMission(MissionTypesEnum missiontype, int count, std::optional<int> context = std::nullopt,
                       bool bypassactive = false);
    // Reports through the instance when there is one; progress without a mission owner is dropped.
    static void Invoke(MissionTypesEnum kind, int count) {
        if (MissionTypes* m = Instance()) m->InvokeMission(kind, count);
    }
    // What was reported of a kind in this run.
    int Progress(MissionTypesEnum kind) const {
        const auto i = static_cast<std::size_t>(kind);
        return i < kMissionKindCount ? progress_[i] : 0;
    }

    // Pays a completed, unclaimed mission's reward (its whole part) once; the coins paid, 0 otherwise.
    int ClaimReward(int slot);
    const ActivatedMission* MissionAt(int slot) const;
    const std::vector<std::optional<ActivatedMission>>& Missions() const { return slots_; }
    // True when a completed mission waits for its claim.
    bool AnyRewardWaiting() const;

    // Hours (with their fraction) from now to the stored reset moment; 0 when none is stored.
    double hourDifference();
    engine::TimeSpan HoursLeftForNewMission() const;

    void AddMissionProgress(int k = 1);
    void resetDailyCount();
    void resetWeeklyCount();
    double daysDifference();
    int DailyMissionFinishedCount() const;
    int WeeklyMissionFinishedCount() const;
    bool isActive() const;

private:
    const MissionsData& Content();
    void EnsureSeeded();
    std::string FillName(MissionTypesEnum kind, int target, int weapon) const;
    int GetTarget(MissionTypesEnum kind, int levelfactor);
    CustomMissionsType RollTemplate();
    CustomMissionsType GenerateNormalMission();
    void ActivateInSlot(int slot, const CustomMissionsType& t);
    void SaveTime();
    void WriteSlot(int slot);
    void AddProgress(ActivatedMission& m, int amount, std::optional<int> context);
    int IncomeMultiplier() const;

    MissionsData content_;
    bool hasContent_ = false;
    engine::Random rng_;
    bool rngSeeded_ = false;
    int missionsCount_ = -1;  // the last defined template taken in this run
    std::vector<std::optional<ActivatedMission>> slots_ =
        std::vector<std::optional<ActivatedMission>>(MaxSlots);
    std::array<int, kMissionKindCount> progress_{};
};

}  // namespace game
