/*
 * Runs a streak of daily logins: each day has a reward, logins mark days as done, and the finished
 * or broken streak is claimed or reset. Initialize loads the stored state, after which OnUpdate
 * watches for the end of the current day and moves on or lets the streak expire. Two flags steer
 * it all: one says the streak has ended and waits for a claim or reset, the other that it was
 * claimed and waits out a day length. While either is set, logins and rollovers do nothing.
 * Changes made by play are saved before OnStreakUpdated is raised.
 */
#include "game/retention/daily_streak_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/content/game_content.h"
#include "game/core/game_services.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/diamond_manager.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace game {

namespace {

// Coins given on the last day when no weapon can be offered. The log text in
// SetupLastDayRandomWeaponReward spells out the same number, so change both together.
constexpr int kAllUnlockedCoins = 500;

// Gives nothing for empty or unreadable text, and each caller picks its own fallback: the present
// for a day's start, tick 0 for the last claim.
std::optional<engine::DateTime> ReadMoment(const engine::KeyValueStore& prefs, const char* key) {
    const std::string text = prefs.GetString(key);
    if (text.empty()) return std::nullopt;
    // A moment that does not parse reads as no moment at all, as an empty one does.
    std::optional<engine::DateTime> moment = engine::DateTime::FromBinaryText(text);
    if (!moment)
        engine::Log::Warning("[DailyStreakManager] Stored time '{}' of {} is unreadable.", text, key);
    return moment;
}

}  // namespace

void DailyStreakManager::OnCreate() {
    if (GameContent* content = GetRuntime().Find<GameContent>()) {
        // Days already set on the component win over the content, and then their day length is
        // kept as well.
        if (dayConfigs.empty()) {
            dayConfigs = content->Streak().days;
            dayLengthHours = content->Streak().dayLengthHours;
        }
        if (!weapons) weapons = &content->Weapons();
    }
}

// A clock set on the component replaces the game's own, and all time reads here go through it.
const engine::IClock& DailyStreakManager::Clock() const {
    return clock ? *clock : GameServices::Current().Clock();
}

engine::DateTime DailyStreakManager::NowUtc() const {
    return Clock().NowUtc();
}

engine::TimeSpan DailyStreakManager::DayLength() const {
    return engine::TimeSpan::FromHours(static_cast<double>(dayLengthHours));
}

// Must run before OnUpdate has any effect, since loaded_ is set here, after the state is in place.
void DailyStreakManager::Initialize() {
    if (dayConfigs.empty()) engine::Log::Warning("[DailyStreakManager] No day configs set!");
    LoadState();
    loaded_ = true;
    OnStreakUpdated.Raise();
}

void DailyStreakManager::LoadState() {
    engine::KeyValueStore& prefs = engine::Prefs();
    dayCompletionStatus_.assign(dayConfigs.size(), false);
    // The day index key stands for the whole saved state: without it a new streak starts now, gets
    // its last-day reward and is saved at once.
    if (!prefs.HasKey(PREF_KEY_CURRENT_DAY_INDEX)) {
        currentDayIndex_ = 0;
        currentDayStartUtc_ = NowUtc();
        isStreakExpiredAwaitingReset_ = false;
        awaitingClaimReset_ = false;
        // Tick 0 means that no claim has been made.
        lastClaimTimeUtc_ = engine::DateTime(0, engine::DateTimeKind::Utc);
        SetupLastDayRandomWeaponReward();
        SaveState();
        return;
    }
    currentDayIndex_ = prefs.GetInt(PREF_KEY_CURRENT_DAY_INDEX, 0);
    isStreakExpiredAwaitingReset_ = prefs.GetInt(PREF_KEY_EXPIRED, 0) == 1;
    awaitingClaimReset_ = prefs.GetInt(PREF_KEY_AWAITING_CLAIM_RESET, 0) == 1;
    // A missing start counts as now, so the day gets its full length rather than expiring at once.
    currentDayStartUtc_ = ReadMoment(prefs, PREF_KEY_CURRENT_DAY_START_UTC).value_or(NowUtc());
    lastClaimTimeUtc_ = ReadMoment(prefs, PREF_KEY_LAST_CLAIM_TIME_UTC)
                            .value_or(engine::DateTime(0, engine::DateTimeKind::Utc));
    // The day table comes from configuration, so the last day's reward drawn earlier has to be put
    // back over it.
    ApplySavedLastDayReward();
    // With exceptions turned off, bad JSON gives a discarded value, which fails the object test
    // below and leaves all days undone.
    const nlohmann::json doc =
        nlohmann::json::parse(prefs.GetString(PREF_KEY_DAY_COMPLETION_STATUS), nullptr, false);
    if (doc.is_object() && doc.contains("data") && doc["data"].is_array()) {
        const nlohmann::json& data = doc["data"];
        // The table may have changed length since saving: 5 saved days against 7 configured leave
        // the last two undone, and surplus saved days are dropped.
        const std::size_t n = std::min(data.size(), dayCompletionStatus_.size());
        for (std::size_t i = 0; i < n; ++i)
            dayCompletionStatus_[i] = data[i].is_boolean() && data[i].get<bool>();
    }

    const engine::DateTime now = NowUtc();
    if (!awaitingClaimReset_) {
        // Two full day lengths without a rollover mean that a whole day was missed. With 24-hour
        // days, returning after 30 hours leaves the decision to OnUpdate, while returning after 50
        // expires the streak.
        if (!isStreakExpiredAwaitingReset_ && now - currentDayStartUtc_ >= DayLength() + DayLength()) {
            isStreakExpiredAwaitingReset_ = true;
        }
        return;
    }
    // After a claim the next streak starts once a day length has passed, or at once when no claim
    // time is known.
    if (lastClaimTimeUtc_.Ticks() == 0 || now - lastClaimTimeUtc_ >= DayLength()) {
        ResetStreakInternal();
        awaitingClaimReset_ = false;
        SaveState();
    }
}

void DailyStreakManager::SaveState() {
    engine::KeyValueStore& prefs = engine::Prefs();
    prefs.SetInt(PREF_KEY_CURRENT_DAY_INDEX, currentDayIndex_);
    prefs.SetInt(PREF_KEY_EXPIRED, isStreakExpiredAwaitingReset_ ? 1 : 0);
    prefs.SetInt(PREF_KEY_AWAITING_CLAIM_RESET, awaitingClaimReset_ ? 1 : 0);
    prefs.SetString(PREF_KEY_CURRENT_DAY_START_UTC, currentDayStartUtc_.ToBinaryText());
    prefs.SetString(PREF_KEY_LAST_CLAIM_TIME_UTC, lastClaimTimeUtc_.ToBinaryText());
    nlohmann::json data = nlohmann::json::array();
    for (bool done : dayCompletionStatus_) data.push_back(done);
    // The list is wrapped in an object under "data", the form LoadState looks for.
    prefs.SetString(PREF_KEY_DAY_COMPLETION_STATUS, nlohmann::json{{"data", data}}.dump());
    prefs.Flush();
}

// Marks the current day once; a repeated login on the same day neither saves nor raises the event.
void DailyStreakManager::MarkLogin() {
    if (isStreakExpiredAwaitingReset_ || awaitingClaimReset_) return;
    if (!InList(currentDayIndex_) || dayCompletionStatus_[static_cast<std::size_t>(currentDayIndex_)]) return;
    dayCompletionStatus_[static_cast<std::size_t>(currentDayIndex_)] = true;
    // Completing every day ends the streak at once, which stops rollovers and leaves it waiting
    // for the claim.
    if (IsStreakFullyCompleted()) isStreakExpiredAwaitingReset_ = true;
    SaveState();
    OnStreakUpdated.Raise();
}

void DailyStreakManager::OnUpdate() {
    if (!loaded_ || isStreakExpiredAwaitingReset_ || awaitingClaimReset_) return;
    if (NowUtc() >= currentDayStartUtc_ + DayLength()) HandleDayRollover();
}

void DailyStreakManager::HandleDayRollover() {
    // The streak goes on only if the ending day and the one before it are both done; day 0 has
    // none before it.
    const bool goesOn =
        IsDayCompleted(currentDayIndex_) && (currentDayIndex_ == 0 || IsDayCompleted(currentDayIndex_ - 1));
    if (goesOn) {
        AdvanceToNextDay();
    } else {
        isStreakExpiredAwaitingReset_ = true;
    }
    SaveState();
    OnStreakUpdated.Raise();
}

void DailyStreakManager::AdvanceToNextDay() {
    const int last = static_cast<int>(dayConfigs.size()) - 1;
    // After the last day the index stays there and the streak ends: with 7 days, index 6 stays 6.
    // The max keeps the index at 0 for an empty table.
    if (currentDayIndex_ + 1 > last) {
        currentDayIndex_ = std::max(last, 0);
        isStreakExpiredAwaitingReset_ = true;
        return;
    }
    ++currentDayIndex_;
    // The new day starts at the moment of the rollover, not at the old day's end, so a late
    // rollover still gives a full day.
    currentDayStartUtc_ = NowUtc();
}

// An index outside the list counts as not done, so callers need no range check.
bool DailyStreakManager::IsDayCompleted(int dayIndex) const {
    return dayIndex >= 0 && dayIndex < static_cast<int>(dayCompletionStatus_.size()) &&
           dayCompletionStatus_[static_cast<std::size_t>(dayIndex)];
}

bool DailyStreakManager::IsStreakFullyCompleted() const {
    // An empty streak has nothing to complete; counting it as done would offer a claim of nothing.
    if (dayCompletionStatus_.empty()) return false;
    return std::all_of(dayCompletionStatus_.begin(), dayCompletionStatus_.end(), [](bool b) { return b; });
}

int DailyStreakManager::GetCompletedDaysCount() const {
    return static_cast<int>(std::count(dayCompletionStatus_.begin(), dayCompletionStatus_.end(), true));
}

bool DailyStreakManager::CanClaimRewards() const {
    if (awaitingClaimReset_) return false;
    // A broken streak still pays for its done days: 3 of 7 can be claimed once it has expired, but
    // not while it is running.
    return IsStreakFullyCompleted() || (isStreakExpiredAwaitingReset_ && GetCompletedDaysCount() > 0);
}

// Pays the reward of each completed day, then moves from ended to claimed. The next streak is not
// started here; LoadState does that after the waiting time.
void DailyStreakManager::ClaimAllRewardsAndReset() {
    if (!CanClaimRewards()) return;
    bool granted = false;
    const std::size_t n = std::min(dayCompletionStatus_.size(), dayConfigs.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!dayCompletionStatus_[i]) continue;
        const StreakDayConfig& day = dayConfigs[i];
        switch (day.rewardType) {
            case RewardType::UnlockWeapons:
                WeaponsDataAll::UnlockWeapon(day.weaponType);
                engine::Log::Info("[DailyStreakManager] Unlocked weapon: {}",
                                  kWeaponTypeNames.Name(day.weaponType));
                granted = true;
                break;
            case RewardType::Diamonds:
                // Leaves the switch only; the loop goes on with the next day.
                if (day.diamondAmount <= 0) break;
                if (diamondManager* gems = diamondManager::Instance()) {
                    gems->AddDiamonds(day.diamondAmount);
                    engine::Log::Info("[DailyStreakManager] Granted {} diamonds.", day.diamondAmount);
                    granted = true;
                } else {
                    engine::Log::Warning(
                        "[DailyStreakManager] diamondManager.Instance is null. Cannot grant diamonds.");
                }
                break;
            case RewardType::Coins:
                if (day.coinAmount <= 0) break;
                if (CoinManagerGlobal* coins = CoinManagerGlobal::Instance()) {
                    coins->AddCoins(day.coinAmount);
                    engine::Log::Info("[DailyStreakManager] Granted {} coins.", day.coinAmount);
                    granted = true;
                } else {
                    engine::Log::Warning(
                        "[DailyStreakManager] CoinManagerGlobal.Instance is null. Cannot grant coins.");
                }
                break;
        }
    }
    if (!granted)
        engine::Log::Info("[DailyStreakManager] ClaimAllRewardsAndReset called, but no rewards to grant.");
    lastClaimTimeUtc_ = NowUtc();
    // The two flags change over together, so CanClaimRewards refuses a second claim and
    // ConfirmAndResetStreak has nothing to reset.
    isStreakExpiredAwaitingReset_ = false;
    awaitingClaimReset_ = true;
    engine::KeyValueStore& prefs = engine::Prefs();
    // The drawn last-day reward belongs to the claimed streak; the reset draws a new one.
    prefs.DeleteKey(PREF_KEY_LAST_DAY_REWARD_TYPE);
    prefs.DeleteKey(PREF_KEY_LAST_DAY_WEAPON);
    prefs.DeleteKey(PREF_KEY_LAST_DAY_COIN_AMOUNT);
    SaveState();
    OnStreakUpdated.Raise();
}

// Starts again at day 0 and draws a new last-day reward, but leaves both flags and the saving of
// the state to the caller.
void DailyStreakManager::ResetStreakInternal() {
    currentDayIndex_ = 0;
    currentDayStartUtc_ = NowUtc();
    lastClaimTimeUtc_ = engine::DateTime(0, engine::DateTimeKind::Utc);
    dayCompletionStatus_.assign(dayConfigs.size(), false);
    SetupLastDayRandomWeaponReward();
}

// Gives up an ended streak together with any rewards not claimed; a running or already claimed
// streak is left alone.
void DailyStreakManager::ConfirmAndResetStreak() {
    if (!isStreakExpiredAwaitingReset_) return;
    ResetStreakInternal();
    isStreakExpiredAwaitingReset_ = false;
    SaveState();
    OnStreakUpdated.Raise();
}

void DailyStreakManager::DebugForceReset() {
    ResetStreakInternal();
    isStreakExpiredAwaitingReset_ = false;
    awaitingClaimReset_ = false;
    SaveState();
    OnStreakUpdated.Raise();
}

// Draws a Normal-tier weapon the player does not yet have as the last day's reward, or falls back
// to coins. The choice is written into dayConfigs and the profile, so it stays the same after a
// restart.
void DailyStreakManager::SetupLastDayRandomWeaponReward() {
    if (dayConfigs.empty()) return;
    StreakDayConfig& last = dayConfigs.back();
    std::vector<WeaponType> candidates;
    if (weapons) {
        for (const auto& w : weapons->weapons) {
            if (w && w->weaponTier == WeaponTier::Normal &&
                !WeaponsDataAll::IsWeaponUnlocked(w->weaponType)) {
                candidates.push_back(w->weaponType);
            }
        }
    }
    engine::KeyValueStore& prefs = engine::Prefs();
    if (!candidates.empty()) {
        // A generator set on the component takes the place of the runtime's "streak" one.
        engine::Random& random = rng ? *rng : GetRuntime().Rng("streak");
        last.rewardType = RewardType::UnlockWeapons;
        last.weaponType =
            candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        engine::Log::Info("[DailyStreakManager] Last day reward set to unlock weapon: {}",
                          kWeaponTypeNames.Name(last.weaponType));
        // The number of the enumerator is stored, so reordering RewardType would change what saved
        // profiles mean.
        prefs.SetInt(PREF_KEY_LAST_DAY_REWARD_TYPE, static_cast<int>(last.rewardType));
        prefs.SetString(PREF_KEY_LAST_DAY_WEAPON, kWeaponTypeNames.Name(last.weaponType));
        // Each branch deletes the other's key, so no amount or weapon from an earlier draw stays
        // behind.
        prefs.DeleteKey(PREF_KEY_LAST_DAY_COIN_AMOUNT);
        return;
    }
    last.rewardType = RewardType::Coins;
    last.coinAmount = kAllUnlockedCoins;
    engine::Log::Info(
        "[DailyStreakManager] All Normal weapons unlocked or no weapon data. Last day reward set to 500 "
        "coins.");
    prefs.SetInt(PREF_KEY_LAST_DAY_REWARD_TYPE, static_cast<int>(last.rewardType));
    prefs.SetInt(PREF_KEY_LAST_DAY_COIN_AMOUNT, last.coinAmount);
    prefs.DeleteKey(PREF_KEY_LAST_DAY_WEAPON);
}

void DailyStreakManager::ApplySavedLastDayReward() {
    engine::KeyValueStore& prefs = engine::Prefs();
    if (dayConfigs.empty() || !prefs.HasKey(PREF_KEY_LAST_DAY_REWARD_TYPE)) return;
    const int kind = prefs.GetInt(PREF_KEY_LAST_DAY_REWARD_TYPE, 0);
    // UnlockWeapons serves as the upper bound here; a kind numbered above it would be ignored and
    // the configured reward kept.
    if (kind < 0 || kind > static_cast<int>(RewardType::UnlockWeapons)) return;
    StreakDayConfig& last = dayConfigs.back();
    last.rewardType = static_cast<RewardType>(kind);
    const bool hasAmount = prefs.HasKey(PREF_KEY_LAST_DAY_COIN_AMOUNT);
    if (last.rewardType == RewardType::Coins && hasAmount) {
        last.coinAmount = prefs.GetInt(PREF_KEY_LAST_DAY_COIN_AMOUNT, last.coinAmount);
    } else if (last.rewardType == RewardType::Diamonds && hasAmount) {
        // Diamonds read their amount from the same key as coins; the stored kind tells which is
        // meant.
        last.diamondAmount = prefs.GetInt(PREF_KEY_LAST_DAY_COIN_AMOUNT, last.diamondAmount);
    } else if (last.rewardType == RewardType::UnlockWeapons && prefs.HasKey(PREF_KEY_LAST_DAY_WEAPON)) {
        // A name that does not parse leaves the configured weapon in place.
        if (auto type = kWeaponTypeNames.Parse(prefs.GetString(PREF_KEY_LAST_DAY_WEAPON)))
            last.weaponType = *type;
    }
}

// Counts local calendar days, today included, up to the midnight that ends the last one. With 7
// days, index 2 and a local time of 18:00, it gives 5 days less 18 hours, or 4 days and 6 hours.
// An ended streak or an empty table gives zero.
engine::TimeSpan DailyStreakManager::GetTimeRemainingForFullStreak() const {
    if (isStreakExpiredAwaitingReset_ || dayConfigs.empty()) return engine::TimeSpan();
    const int days = static_cast<int>(dayConfigs.size());
    const int index = std::clamp(currentDayIndex_, 0, days - 1);
    const engine::IClock& c = Clock();
    const engine::TimeSpan left = c.TodayLocal().AddDays(static_cast<double>(days - index)) - c.NowLocal();
    return std::max(left, engine::TimeSpan());
}

// The index is clamped into the table; a weapon day has no amount and gives 0.
int DailyStreakManager::GetRewardAmountForCurrentDay() const {
    if (dayConfigs.empty()) return 0;
    const StreakDayConfig& day = dayConfigs[static_cast<std::size_t>(
        std::clamp(currentDayIndex_, 0, static_cast<int>(dayConfigs.size()) - 1))];
    switch (day.rewardType) {
        case RewardType::Diamonds:
            return day.diamondAmount;
        case RewardType::Coins:
            return day.coinAmount;
        case RewardType::UnlockWeapons:
            return 0;
    }
    return 0;
}

// Adds coins and diamonds into one number: done days of 100 coins and 5 diamonds give 105, and a
// weapon day adds nothing.
int DailyStreakManager::GetTotalRewardsForCompletedDays() const {
    int total = 0;
    const std::size_t n = std::min(dayCompletionStatus_.size(), dayConfigs.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!dayCompletionStatus_[i]) continue;
        if (dayConfigs[i].rewardType == RewardType::Coins) total += dayConfigs[i].coinAmount;
        if (dayConfigs[i].rewardType == RewardType::Diamonds) total += dayConfigs[i].diamondAmount;
    }
    return total;
}

}  // namespace game
