// DailyStreakManager: the daily login streak: its UTC day windows, the marking of a start, the
// rollover and expiry, the claim of every done day's reward and the rolled last-day weapon.
#pragma once

#include "engine/core/event.h"
#include "engine/core/random.h"
#include "engine/services/clock.h"
#include "engine/services/date_time.h"
#include "game/core/singleton.h"
#include "game/retention/streak_data.h"

#include <string>
#include <vector>

namespace game {

// Holds a login streak as a zero-based day index, one completion flag per day, the start of the
// current day and the time of the last claim, plus two flags for a streak that waits on a reset.
// The day list, day length, clock, random source and weapons are public fields, so they can be
// replaced from outside. Callers change the streak through the login, claim and reset methods and
// read it back through the const queries. OnStreakUpdated carries no data, so a listener has to
// ask those queries for the new state.
class DailyStreakManager : public Singleton<DailyStreakManager> {
public:
    // These strings name saved values, so changing one leaves whatever was stored under the old
    // string unread.
    static constexpr const char* PREF_KEY_CURRENT_DAY_INDEX = "DailyStreak_CurrentDayIndex";
    static constexpr const char* PREF_KEY_DAY_COMPLETION_STATUS = "DailyStreak_DayCompletionStatus";
    static constexpr const char* PREF_KEY_CURRENT_DAY_START_UTC = "DailyStreak_CurrentDayStartUtc";
    static constexpr const char* PREF_KEY_LAST_CLAIM_TIME_UTC = "DailyStreak_LastClaimTimeUtc";
    static constexpr const char* PREF_KEY_EXPIRED = "DailyStreak_Expired";
    static constexpr const char* PREF_KEY_AWAITING_CLAIM_RESET = "DailyStreak_AwaitingClaimReset";
    static constexpr const char* PREF_KEY_LAST_DAY_REWARD_TYPE = "DailyStreak_LastDayRewardType";
    static constexpr const char* PREF_KEY_LAST_DAY_WEAPON = "DailyStreak_LastDayWeapon";
    static constexpr const char* PREF_KEY_LAST_DAY_COIN_AMOUNT = "DailyStreak_LastDayCoinAmount";

    // Taken from the content at creation when left empty.
    std::vector<StreakDayConfig> dayConfigs;
    // Fractions work: 0.5 stands for a day of thirty minutes.
    float dayLengthHours = 24.0f;
    std::string rewardDiamondIcon = "icon/diamond";
    std::string rewardCoinsIcon = "icon/coin";
    // Tests set their own; otherwise the game's clock, the runtime's "streak" stream and the content's
    // weapons.
    const engine::IClock* clock = nullptr;
    // A raw pointer, as are the clock and the weapons: the object set here has to outlive its use
    // by the manager.
    engine::Random* rng = nullptr;
    const WeaponsDataAll* weapons = nullptr;

    engine::Event<> OnStreakUpdated;

    void OnCreate() override;
    void OnUpdate() override;

    void Initialize();
    void MarkLogin();
    bool CanClaimRewards() const;
    void ClaimAllRewardsAndReset();
    void ConfirmAndResetStreak();
    engine::TimeSpan GetTimeRemainingForFullStreak() const;
    bool IsDayCompleted(int dayIndex) const;
    bool IsStreakFullyCompleted() const;
    int GetCompletedDaysCount() const;
    int GetRewardAmountForCurrentDay() const;
    int GetTotalRewardsForCompletedDays() const;
    void DebugForceReset();

    const std::vector<StreakDayConfig>& DayConfigs() const { return dayConfigs; }
    int CurrentDayIndex() const { return currentDayIndex_; }
    int CurrentDayNumber() const { return currentDayIndex_ + 1; }
    bool IsStreakExpiredAwaitingReset() const { return isStreakExpiredAwaitingReset_; }
    bool AwaitingClaimReset() const { return awaitingClaimReset_; }
    const std::string& RewardCurrencyIconDiamond() const { return rewardDiamondIcon; }
    const std::string& RewardCurrencyIconCoin() const { return rewardCoinsIcon; }
    engine::DateTime CurrentDayStartUtc() const { return currentDayStartUtc_; }
    engine::DateTime LastClaimTimeUtc() const { return lastClaimTimeUtc_; }

private:
    engine::DateTime NowUtc() const;
    const engine::IClock& Clock() const;
    engine::TimeSpan DayLength() const;
    void LoadState();
    void SaveState();
    void HandleDayRollover();
    void AdvanceToNextDay();
    void ResetStreakInternal();
    void SetupLastDayRandomWeaponReward();
    void ApplySavedLastDayReward();
    // Guards an index into dayConfigs: with 7 entries 0 to 6 pass, while -1 and 7 fail, and an
    // empty list rejects every index.
    bool InList(int dayIndex) const {
        return dayIndex >= 0 && dayIndex < static_cast<int>(dayConfigs.size());
    }

    int currentDayIndex_ = 0;
    // InList checks the size of dayConfigs and not of this vector, so an index that passes there
    // is valid here only while both have the same length.
    std::vector<bool> dayCompletionStatus_;
    engine::DateTime currentDayStartUtc_;
    engine::DateTime lastClaimTimeUtc_;  // ticks 0: never claimed
    bool isStreakExpiredAwaitingReset_ = false;
    bool awaitingClaimReset_ = false;
    bool loaded_ = false;
};

}  // namespace game
