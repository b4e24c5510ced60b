// The daily login streak on a settable clock: its 24-hour UTC windows from one start of the game to
// the next, the claim of every done day, the rolled last-day weapon, the local-midnight countdown and
// the stored state read back across restarts, damaged or not.
#include "engine/host/profile_store.h"
#include "engine/services/clock.h"
#include "game/battle/catalogue.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"
#include "game/retention/daily_streak_manager.h"
#include "tests/engine/services/time_zone.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using M = DailyStreakManager;

const DateTime kT0 = DateTime::FromParts(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc);

std::vector<StreakDayConfig> SevenDays() {
    return {
        {1, RewardType::Coins, 100, 0, WeaponType::Bullet},
        {2, RewardType::Diamonds, 0, 5, WeaponType::Bullet},
        {3, RewardType::Coins, 250, 0, WeaponType::Bullet},
        {4, RewardType::Diamonds, 0, 10, WeaponType::Bullet},
        {5, RewardType::Coins, 500, 0, WeaponType::Bullet},
        {6, RewardType::Diamonds, 0, 20, WeaponType::Bullet},
        {7, RewardType::UnlockWeapons, 0, 0, WeaponType::Bullet},
    };
}

// Two Normal weapons a new player has not unlocked, and a Rare one the last day never offers.
WeaponsDataAll SmallCatalogue() {
    WeaponsDataAll all;
    all.weapons.resize(3);
    for (int i = 0; i < 3; ++i) {
        WeaponData w;
        w.weaponType = static_cast<WeaponType>(i);
        w.weaponTier = i == 2 ? WeaponTier::Rare : WeaponTier::Normal;
        all.weapons[static_cast<std::size_t>(i)] = w;
    }
    return all;
}

class DailyStreakTest : public testing::GameTest {
protected:
    // One start of the game `hours` after T0 on the same profile: load, mark, then one frame.
    M& StartAt(double hours, std::vector<StreakDayConfig> days = SevenDays()) {
        clock.Set(kT0.AddHours(hours));
        StartRuntime();
        engine::Entity* root = runtime->CreateEntity("Game");
        root->AddComponent<CoinManagerGlobal>();
        root->AddComponent<diamondManager>();
        M* m = root->AddComponent<M>();
        m->dayConfigs = std::move(days);
        m->clock = &clock;
        m->rng = &rng;
        m->weapons = &catalogue;
        m->Initialize();
        m->MarkLogin();
        runtime->Tick();
        return *m;
    }
    // Days done, as "1101000".
    static std::string Done(const M& m) {
        std::string s;
        for (int i = 0; i < static_cast<int>(m.DayConfigs().size()); ++i)
            s += m.IsDayCompleted(i) ? '1' : '0';
        return s;
    }

    engine::SettableClock clock{kT0};
    engine::Random rng{11};
    WeaponsDataAll catalogue = SmallCatalogue();
};

TEST_F(DailyStreakTest, FirstStartMarksDayOneAndRollsALockedNormalWeaponForTheLastDay) {
    M& m = StartAt(0);
    EXPECT_EQ(m.CurrentDayIndex(), 0);
    EXPECT_EQ(Done(m), "1000000");
    EXPECT_FALSE(m.CanClaimRewards());
    EXPECT_FALSE(m.IsStreakExpiredAwaitingReset());
    const StreakDayConfig& last = m.DayConfigs().back();
    EXPECT_EQ(last.rewardType, RewardType::UnlockWeapons);
    EXPECT_TRUE(last.weaponType == WeaponType::Bullet || last.weaponType == WeaponType::Arrow)
        << "only the two locked Normal weapons";
    EXPECT_EQ(Prefs().GetString(M::PREF_KEY_LAST_DAY_WEAPON), kWeaponTypeNames.Name(last.weaponType));
    EXPECT_FALSE(Prefs().HasKey(M::PREF_KEY_LAST_DAY_COIN_AMOUNT));
    // The rolled weapon reads back from the profile at the next start, whatever the generator says then.
    const WeaponType rolled = last.weaponType;
    for (std::uint64_t seed = 1; seed < 6; ++seed) {
        rng.Seed(seed);
        EXPECT_EQ(StartAt(1).DayConfigs().back().weaponType, rolled);
    }
}

TEST_F(DailyStreakTest, EveryNormalWeaponUnlockedMakesTheLastDayFiveHundredCoins) {
    StartRuntime();
    WeaponsDataAll::UnlockWeapon(WeaponType::Bullet);
    WeaponsDataAll::UnlockWeapon(WeaponType::Arrow);
    M& m = StartAt(0);
    const StreakDayConfig& last = m.DayConfigs().back();
    EXPECT_EQ(last.rewardType, RewardType::Coins);
    EXPECT_EQ(last.coinAmount, 500);
    EXPECT_EQ(Prefs().GetInt(M::PREF_KEY_LAST_DAY_COIN_AMOUNT, 0), 500);
    EXPECT_FALSE(Prefs().HasKey(M::PREF_KEY_LAST_DAY_WEAPON));
}

// A second start at `later` hours after the first one at T0.
TEST_F(DailyStreakTest, ASecondStartKeepsAdvancesOrEndsTheStreakByTheHoursSinceTheWindowBegan) {
    struct Case {
        double later;
        int index;
        std::string done;
        bool ended;
        bool claimable;
    };
    const Case cases[] = {
        // Same window: nothing changes.
        {5, 0, "1000000", false, false},
        // The window ran out with day 1 done: day 2 starts now and is marked at the next start.
        {30, 1, "1000000", false, false},
        // Two windows gone: ended at load, day 1 still claimable.
        {49, 0, "1000000", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        StartRuntime();  // a new profile for each case
        Prefs().DeleteAll();
        Prefs().Flush();
        StartAt(0);
        M& m = StartAt(c.later);
        EXPECT_EQ(m.CurrentDayIndex(), c.index);
        EXPECT_EQ(Done(m), c.done);
        EXPECT_EQ(m.IsStreakExpiredAwaitingReset(), c.ended);
        EXPECT_EQ(m.CanClaimRewards(), c.claimable);
    }
}

TEST_F(DailyStreakTest, TheNextStartMarksTheNewDayAndItsWindowBeganAtTheRollover) {
    StartAt(0);
    EXPECT_EQ(StartAt(30).CurrentDayStartUtc(), kT0.AddHours(30));
    M& m = StartAt(31);
    EXPECT_EQ(m.CurrentDayIndex(), 1);
    EXPECT_EQ(Done(m), "1100000");
    // 47 hours into day 2's window (30 + 47 = 77) it has not run out twice: the start marks nothing new
    // but the frame moves on to day 3.
    M& later = StartAt(77);
    EXPECT_EQ(later.CurrentDayIndex(), 2);
    EXPECT_FALSE(later.IsStreakExpiredAwaitingReset());
}

TEST_F(DailyStreakTest, AGameKeptRunningPastAnUnmarkedWindowEndsTheStreak) {
    M& m = StartAt(0);
    clock.Set(kT0.AddHours(24));
    runtime->Tick();
    EXPECT_EQ(m.CurrentDayIndex(), 1) << "day 1 was done, so its window running out moves on";
    clock.Set(kT0.AddHours(48));
    runtime->Tick();
    EXPECT_TRUE(m.IsStreakExpiredAwaitingReset()) << "day 2 was never marked by a start";
    EXPECT_TRUE(m.CanClaimRewards());
    EXPECT_EQ(m.GetTimeRemainingForFullStreak(), TimeSpan());
    // Closing the panel instead of claiming: day 1 again, nothing paid.
    const int coins = CoinManagerGlobal::Coins();
    m.ConfirmAndResetStreak();
    EXPECT_EQ(m.CurrentDayIndex(), 0);
    EXPECT_EQ(Done(m), "0000000");
    EXPECT_FALSE(m.CanClaimRewards());
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins);
    EXPECT_EQ(StartAt(49).CurrentDayIndex(), 0);
    EXPECT_EQ(Done(StartAt(49.5)), "1000000");
}

TEST_F(DailyStreakTest, SevenDoneDaysPayTogetherAndTheStreakRestsADayAfterTheClaim) {
    // Day d's window begins at the start 25 d hours in; a start a few minutes later marks it.
    StartAt(0);
    for (int d = 1; d < 7; ++d) {
        StartAt(25.0 * d);
        StartAt(25.0 * d + 0.1);
    }
    M& m = StartAt(150.2);
    EXPECT_EQ(Done(m), "1111111");
    EXPECT_TRUE(m.IsStreakExpiredAwaitingReset());
    ASSERT_TRUE(m.CanClaimRewards());
    const WeaponType weapon = m.DayConfigs().back().weaponType;
    const int coins = CoinManagerGlobal::Coins();
    const int diamonds = diamondManager::Diamond();
    m.ClaimAllRewardsAndReset();
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 100 + 250 + 500);
    EXPECT_EQ(diamondManager::Diamond(), diamonds + 5 + 10 + 20);
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(weapon));
    EXPECT_TRUE(m.AwaitingClaimReset());
    EXPECT_FALSE(m.CanClaimRewards());
    EXPECT_FALSE(Prefs().HasKey(M::PREF_KEY_LAST_DAY_REWARD_TYPE));
    m.ClaimAllRewardsAndReset();  // a second press pays nothing
    EXPECT_EQ(CoinManagerGlobal::Coins(), coins + 850);

    // 23.9 hours after the claim the streak still rests; from 24 hours on it starts again at day 1, and
    // the last day now offers the one Normal weapon still locked.
    M& resting = StartAt(150.2 + 23.9);
    EXPECT_TRUE(resting.AwaitingClaimReset());
    EXPECT_EQ(Done(resting), "1111111");
    M& again = StartAt(150.2 + 24.0);
    EXPECT_FALSE(again.AwaitingClaimReset());
    EXPECT_EQ(again.CurrentDayIndex(), 0);
    EXPECT_EQ(Done(again), "1000000");
    const WeaponType other = weapon == WeaponType::Bullet ? WeaponType::Arrow : WeaponType::Bullet;
    EXPECT_EQ(again.DayConfigs().back().weaponType, other);
}

TEST_F(DailyStreakTest, WithNoDaysConfiguredNothingIsEverClaimable) {
    M& m = StartAt(0, {});
    EXPECT_FALSE(m.CanClaimRewards());
    EXPECT_FALSE(m.IsDayCompleted(-1));
    EXPECT_FALSE(m.IsDayCompleted(0));
    EXPECT_EQ(m.GetRewardAmountForCurrentDay(), 0);
    EXPECT_EQ(m.GetTimeRemainingForFullStreak(), TimeSpan());
    for (double h : {30.0, 60.0, 200.0}) {
        M& later = StartAt(h, {});
        EXPECT_FALSE(later.CanClaimRewards()) << h;
        later.ClaimAllRewardsAndReset();
        EXPECT_FALSE(later.AwaitingClaimReset()) << h;
    }
}

TEST_F(DailyStreakTest, StoredStateThatDoesNotParseReadsAsEmpty) {
    StartRuntime();
    Prefs().SetInt(M::PREF_KEY_CURRENT_DAY_INDEX, 3);
    Prefs().SetString(M::PREF_KEY_CURRENT_DAY_START_UTC, "yesterday");
    Prefs().SetString(M::PREF_KEY_LAST_CLAIM_TIME_UTC, "12x");
    Prefs().SetString(M::PREF_KEY_DAY_COMPLETION_STATUS, "{\"data\": [true, tru");
    // A stored weapon that is no weapon keeps the configured one.
    Prefs().SetInt(M::PREF_KEY_LAST_DAY_REWARD_TYPE, 2);
    Prefs().SetString(M::PREF_KEY_LAST_DAY_WEAPON, "Catapult");
    Prefs().Flush();
    M& m = StartAt(1000);
    // The start reads as now, so the window has not run out; the completion as none done.
    EXPECT_EQ(m.CurrentDayStartUtc(), kT0.AddHours(1000));
    EXPECT_EQ(m.CurrentDayIndex(), 3);
    EXPECT_EQ(Done(m), "0001000") << "only this start's mark";
    EXPECT_FALSE(m.IsStreakExpiredAwaitingReset());
    EXPECT_EQ(m.DayConfigs().back().weaponType, WeaponType::Bullet);

    // Awaiting the restart with no readable claim time: a new day has come, so it restarts at once.
    Prefs().SetInt(M::PREF_KEY_AWAITING_CLAIM_RESET, 1);
    Prefs().SetString(M::PREF_KEY_LAST_CLAIM_TIME_UTC, "");
    Prefs().Flush();
    M& restarted = StartAt(1001);
    EXPECT_FALSE(restarted.AwaitingClaimReset());
    EXPECT_EQ(restarted.CurrentDayIndex(), 0);
    EXPECT_EQ(Done(restarted), "1000000");
}

TEST_F(DailyStreakTest, TheCountdownRunsToLocalMidnightAfterTheLastDay) {
    engine::testing::ScopedTimeZone zone(engine::testing::kBerlinLike);
    // 12:00 UTC is 13:00 local: 7 days from today's local midnight is 6 d 11 h away.
    M& m = StartAt(0);
    EXPECT_EQ(m.GetTimeRemainingForFullStreak(), TimeSpan::FromHours(6 * 24 + 11));
    // On day 2, 30 h later (19:00 local the next day): 6 days from that midnight, 5 d 5 h away.
    EXPECT_EQ(StartAt(30).GetTimeRemainingForFullStreak(), TimeSpan::FromHours(5 * 24 + 5));
}

}  // namespace
}  // namespace game
