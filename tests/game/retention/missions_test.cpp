// The daily missions against a settable clock and a pinned local zone: generation, counting, claims,
// the stored set across restarts, and new missions after local midnight.
#include "engine/services/clock.h"
#include "game/battle/catalogue_types.h"
#include "game/core/game_services.h"
#include "game/economy/coin_manager_global.h"
#include "game/retention/mission_types.h"
#include "tests/engine/services/time_zone.h"
#include "tests/game/game_test_support.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using K = MissionTypesEnum;

// Every kind "<Name> x" of weight 5, and five fixed templates so that each slot is known.
MissionsData FixtureContent() {
    MissionsData data;
    for (std::size_t i = 0; i < kMissionKindCount; ++i) {
        data.missionTypes.push_back(
            {std::string(kMissionTypesEnumNames.names[i]) + " x", static_cast<int>(i), 5});
    }
    data.missionTypes[static_cast<std::size_t>(K::KillZombies)].name = "Kill x zombies, x!";
    data.missionTypes[static_cast<std::size_t>(K::KillEnemiesWithWeapon)].name = "Kill x with Weapon";
    auto fixed = [](K kind, int target, float reward, int weapon = -1) {
        CustomMissionsType t;
        t.missionIdToActivate = kind;
        t.MissionTarget = target;
        t.rewardsCount = reward;
        t.requiredWeapon = weapon;
        return t;
    };
    data.templates = {
        fixed(K::KillZombies, 12, 37.9f),
        fixed(K::KillEnemiesWithWeapon, 2, 10.0f, static_cast<int>(WeaponType::Arrow)),
        fixed(K::UpgradeGearLevel, 4, 5.0f),
        fixed(K::MergeGears, 3, 6.0f),
        fixed(K::BuyGears, 3, 7.0f),
    };
    return data;
}

class MissionsTest : public testing::GameTest {
protected:
    // A run of the game at `nowUtc`: a runtime on the same profile, a wallet, and the missions started.
    MissionTypes& Start(DateTime nowUtc, MissionsData content = FixtureContent()) {
        StartRuntime();
        auto clock = std::make_unique<engine::SettableClock>(nowUtc);
        this->clock = clock.get();
        runtime->Get<GameServices>().SetClock(std::move(clock));
        engine::Entity* root = runtime->CreateEntity("Game");
        root->AddComponent<CoinManagerGlobal>();
        missions = root->AddComponent<MissionTypes>();
        missions->SetContent(std::move(content));
        missions->Rng().Seed(11);
        missions->InitMissions();
        return *missions;
    }
    const ActivatedMission& Slot(int i) {
        const ActivatedMission* m = missions->MissionAt(i);
        EXPECT_NE(m, nullptr) << "slot " << i;
        static const ActivatedMission none;
        return m ? *m : none;
    }
    static DateTime Utc(int y, int mo, int d, int h, int mi = 0, int s = 0) {
        return DateTime::FromParts(y, mo, d, h, mi, s, DateTimeKind::Utc);
    }
    DateTime StoredReset() {
        auto moment = DateTime::FromBinaryText(Prefs().GetString("DailyMissionResetTime"));
        EXPECT_TRUE(moment.has_value());
        return moment ? moment->ToUniversal() : DateTime();
    }

    engine::testing::ScopedTimeZone zone{engine::testing::kBerlinLike};
    engine::SettableClock* clock = nullptr;
    MissionTypes* missions = nullptr;
};

TEST_F(MissionsTest, FirstStartMakesFiveMissionsUntilTheComingLocalMidnight) {
    // 16:30 in Berlin (UTC+1 in March): the coming midnight is 23:00 UTC, 7.5 hours on.
    Start(Utc(2026, 3, 10, 15, 30));
    for (int i = 0; i < MissionTypes::MaxSlots; ++i) {
        EXPECT_EQ(Slot(i).index, i);
        EXPECT_EQ(Prefs().GetInt("ActivatedMissions_Soft_" + std::to_string(i), -1),
                  static_cast<int>(Slot(i).kind));
    }
    EXPECT_EQ(Slot(0).name, "Kill 12 zombies, 12!") << "every lowercase x is the target";
    EXPECT_EQ(Slot(1).name, "Kill 2 with Arrow");
    EXPECT_EQ(Prefs().GetInt("Mission_WeaponType1", -1), static_cast<int>(WeaponType::Arrow));
    EXPECT_FALSE(Prefs().HasKey("Mission_WeaponType0"));
    EXPECT_EQ(StoredReset(), Utc(2026, 3, 10, 23));
    EXPECT_DOUBLE_EQ(missions->hourDifference(), 7.5);
}

TEST_F(MissionsTest, ReportsCountOnlyForTheirKindAndWeaponUntilComplete) {
    Start(Utc(2026, 3, 10, 12));
    // Arrow slot: other weapons and weaponless kills do not count.
    missions->InvokeMission(K::KillEnemiesWithWeapon, 1, static_cast<int>(WeaponType::Bullet));
    missions->InvokeMission(K::KillEnemiesWithWeapon, 1);
    EXPECT_EQ(Slot(1).currentTarget, 0);
    missions->InvokeMission(K::KillEnemiesWithWeapon, 1, static_cast<int>(WeaponType::Arrow));
    EXPECT_EQ(Slot(1).currentTarget, 1);
    EXPECT_EQ(Prefs().GetInt("Mission_CurrentTarget1"), 1);

    // Two merges to level 3: 3 + 3 = 6 of 4, past the target; the bar is full and shows 4/4.
    std::vector<int> completed;
    missions->OnmissionCompleted.Subscribe([&](int slot) { completed.push_back(slot); });
    MissionTypes::Invoke(K::UpgradeGearLevel, 3);
    EXPECT_FALSE(Slot(2).iscompleted);
    MissionTypes::Invoke(K::UpgradeGearLevel, 3);
    EXPECT_EQ(Slot(2).currentTarget, 6);
    EXPECT_TRUE(Slot(2).iscompleted);
    EXPECT_EQ(Slot(2).ProgressText(), "4/4");
    EXPECT_FLOAT_EQ(Slot(2).Fill(), 1.0f);
    EXPECT_EQ(completed, std::vector<int>{2});
    // A completed mission ignores further reports.
    MissionTypes::Invoke(K::UpgradeGearLevel, 3);
    EXPECT_EQ(Slot(2).currentTarget, 6);
    EXPECT_EQ(completed, std::vector<int>{2});

    // A kind no mission holds changes no slot, but still counts for the run.
    MissionTypes::Invoke(K::FreezeEnemies, 5);
    EXPECT_EQ(missions->Progress(K::FreezeEnemies), 5);
    EXPECT_EQ(Slot(0).currentTarget, 0);
}

TEST_F(MissionsTest, AClaimPaysTheWholePartOnceAndOnlyWhenComplete) {
    Start(Utc(2026, 3, 10, 12));
    CoinManagerGlobal::SetCoins(100);
    EXPECT_EQ(missions->ClaimReward(0), 0) << "not complete yet";
    MissionTypes::Invoke(K::KillZombies, 12);
    ASSERT_TRUE(missions->AnyRewardWaiting());
    EXPECT_EQ(missions->ClaimReward(0), 37) << "37.9 pays 37";
    EXPECT_EQ(CoinManagerGlobal::Coins(), 137);
    EXPECT_EQ(missions->ClaimReward(0), 0) << "a second press";
    EXPECT_EQ(CoinManagerGlobal::Coins(), 137);
    EXPECT_EQ(Prefs().GetInt("CrateRewardClaimed0"), 1);
    EXPECT_FALSE(missions->AnyRewardWaiting());
    EXPECT_EQ(missions->ClaimReward(-1) + missions->ClaimReward(5), 0) << "no such slot";
}

TEST_F(MissionsTest, AStartBeforeMidnightRestoresTheSetAndOneAfterItMakesANewOne) {
    // 22:00 Berlin on 10 March; midnight is 23:00 UTC.
    Start(Utc(2026, 3, 10, 21));
    MissionTypes::Invoke(K::KillZombies, 12);
    ASSERT_EQ(missions->ClaimReward(0), 37);
    MissionTypes::Invoke(K::MergeGears, 2);
    const std::string arrowName = Slot(1).name;

    // 23:30 local: half an hour is left; a whole-hours count would have reset already.
    Start(Utc(2026, 3, 10, 22, 30));
    EXPECT_DOUBLE_EQ(missions->hourDifference(), 0.5);
    EXPECT_TRUE(Slot(0).iscompleted);
    EXPECT_TRUE(Slot(0).claimedThisReward);
    EXPECT_EQ(missions->ClaimReward(0), 0) << "claimed before the restart";
    EXPECT_EQ(Slot(1).name, arrowName);
    EXPECT_EQ(Slot(1).requiredWeapon, static_cast<int>(WeaponType::Arrow));
    EXPECT_EQ(Slot(3).currentTarget, 2);
    EXPECT_FLOAT_EQ(Slot(3).RewardAmount, 6.0f);

    // A second past midnight: a fresh set with nothing done, until the next midnight.
    Start(Utc(2026, 3, 10, 23, 0, 1));
    for (int i = 0; i < MissionTypes::MaxSlots; ++i) {
        EXPECT_EQ(Slot(i).currentTarget, 0);
        EXPECT_FALSE(Slot(i).claimedThisReward);
    }
    EXPECT_EQ(StoredReset(), Utc(2026, 3, 11, 23));
}

TEST_F(MissionsTest, TheResetFollowsTheLocalCalendarAcrossADaylightSavingChange) {
    // Saturday 28 March, 22:00 CET: midnight is 23:00 UTC. The clocks go forward that night, so Sunday
    // has 23 hours and its midnight (CEST, UTC+2) is Sunday 22:00 UTC, not 23:00.
    Start(Utc(2026, 3, 28, 21));
    EXPECT_EQ(StoredReset(), Utc(2026, 3, 28, 23));
    Start(Utc(2026, 3, 29, 8));  // 10:00 CEST on Sunday
    EXPECT_EQ(StoredReset(), Utc(2026, 3, 29, 22));
    MissionTypes::Invoke(K::MergeGears, 1);
    Start(Utc(2026, 3, 29, 21, 30));  // 23:30 CEST
    EXPECT_DOUBLE_EQ(missions->hourDifference(), 0.5);
    EXPECT_EQ(Slot(3).currentTarget, 1) << "still Sunday's set";
    Start(Utc(2026, 3, 29, 22, 30));  // 00:30 CEST on Monday
    EXPECT_EQ(Slot(3).currentTarget, 0) << "Monday's set";
    EXPECT_EQ(StoredReset(), Utc(2026, 3, 30, 22));

    // And back in October: Sunday 25th has 25 hours, its midnight is 23:00 UTC.
    Start(Utc(2026, 10, 25, 8));  // 09:00 CET, after the change
    EXPECT_EQ(StoredReset(), Utc(2026, 10, 25, 23));
}

TEST_F(MissionsTest, AStoredMomentThatDoesNotParseMeansNewMissions) {
    Start(Utc(2026, 3, 10, 12));
    MissionTypes::Invoke(K::MergeGears, 2);
    Prefs().SetString("DailyMissionResetTime", "not a moment");
    Start(Utc(2026, 3, 10, 12, 5));
    EXPECT_EQ(Slot(3).currentTarget, 0);
    EXPECT_EQ(StoredReset(), Utc(2026, 3, 10, 23));
}

TEST_F(MissionsTest, AStoredTargetOfZeroShowsAFullBarWithoutDividing) {
    Start(Utc(2026, 3, 10, 12));
    Prefs().SetInt("Mission_AssignedTarget4", 0);
    Start(Utc(2026, 3, 10, 12, 5));
    EXPECT_EQ(Slot(4).AssignedTarget, 0);
    EXPECT_FLOAT_EQ(Slot(4).Fill(), 1.0f);
    EXPECT_FALSE(std::isnan(Slot(4).Fill()));
    EXPECT_EQ(Slot(4).ProgressText(), "0/0");
    MissionTypes::Invoke(K::BuyGears, 1);
    EXPECT_TRUE(Slot(4).iscompleted);
    EXPECT_EQ(missions->ClaimReward(4), 7);
}

TEST_F(MissionsTest, RolledMissionsStayInsideTheirRanges) {
    // No defined templates: every slot is rolled. With IncomeMultiplier 2 and weight 5 a target lies in
    // [ceil(5 x 2 x 0.4), ceil(5 x 2 x 2)] = [4, 20], a reward in [0, 3 x 16] = [0, 48].
    MissionsData content = FixtureContent();
    content.templates.clear();
    Start(Utc(2026, 3, 10, 12), content);
    const std::set<K> favourable(MissionTypes::FavourableMissionIndices.begin(),
                                 MissionTypes::FavourableMissionIndices.end());
    const std::set<int> weaponsOfKills{
        static_cast<int>(WeaponType::Bullet), static_cast<int>(WeaponType::Arrow),
        static_cast<int>(WeaponType::Rocket), static_cast<int>(WeaponType::IceBall)};
    std::set<K> seen;
    for (int round = 0; round < 60; ++round) {
        missions->ActivateMissionsRV();
        for (int i = 0; i < MissionTypes::MaxSlots; ++i) {
            const ActivatedMission& m = Slot(i);
            seen.insert(m.kind);
            EXPECT_TRUE(favourable.count(m.kind)) << kMissionTypesEnumNames.Name(m.kind);
            EXPECT_GE(m.AssignedTarget, 4);
            EXPECT_LE(m.AssignedTarget, 20);
            EXPECT_GE(m.RewardAmount, 0.0f);
            EXPECT_LE(m.RewardAmount, 48.0f);
            if (m.kind == K::KillEnemiesWithWeapon) {
                EXPECT_TRUE(weaponsOfKills.count(m.requiredWeapon));
            } else {
                EXPECT_EQ(m.requiredWeapon, -1);
            }
        }
    }
    EXPECT_GT(seen.size(), 12u) << "300 draws reach most of the 17 kinds";
}

TEST_F(MissionsTest, TheDefinedTemplatesAreTakenOncePerRun) {
    Start(Utc(2026, 3, 10, 12));
    ASSERT_EQ(Slot(0).kind, K::KillZombies);
    // A second set in the same run rolls every slot: its first slot is no longer the fixed 12 kills.
    missions->ActivateMissionsRV();
    const std::set<K> favourable(MissionTypes::FavourableMissionIndices.begin(),
                                 MissionTypes::FavourableMissionIndices.end());
    for (int i = 0; i < MissionTypes::MaxSlots; ++i) EXPECT_TRUE(favourable.count(Slot(i).kind));
    EXPECT_FALSE(Slot(0).kind == K::KillZombies && Slot(0).AssignedTarget == 12 &&
                 Slot(0).RewardAmount == 37.9f);
}

}  // namespace
}  // namespace game
