/*
 * Decides when interstitial and rewarded ads may run and carries each requester's callback from
 * the request to the ad service's answer. A request passes the switches, readiness and pacing
 * rules first; if it is refused, the callback runs at once, otherwise it is parked until OnAdEvent
 * reports how the ad ended. Interstitials and rewarded ads share one cooldown timer, so a watched
 * rewarded ad also delays the next interstitial. Nothing can be shown until OnStart has found the
 * service and its Initialized event has arrived. The handlers at the end let callers ask without
 * checking that a manager exists.
 */
#include "game/monetisation/ads_manager.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/host/profile_store.h"
#include "game/board/gear_data.h"
#include "game/core/game_services.h"
#include "game/core/init.h"
#include "game/monetisation/progression_tracker.h"

#include <algorithm>

namespace game {

// A number gear matches on its exact level and a weapon on its weapon type alone, whatever its
// level. Null and other gear types match nothing, so ShouldForceRvForGear can pass its pointer on
// unchecked.
bool AdsManager::ForcedRvGearDefinition::Matches(const GearData* gear) const {
    if (!gear) return false;
    if (IsNumber()) return gear->type == GearType::Number && gear->Level == numberLevel;
    if (IsWeapon()) return gear->type == GearType::Weapon && gear->WeaponType == weaponType;
    return false;
}

void AdsManager::OnCreate() {
    // Lives on the start-up screen's root, which is kept across screens.
    graceInitialized = true;
    // This is only a starting value: nothing is saved here, while CanShowInterstitial recomputes
    // the flag through IsInGracePeriod, which also records the end of the grace. A grace level of
    // 0 or less means no grace at all.
    const bool consumed = engine::Prefs().GetInt(std::string(PREF_GRACE_CONSUMED), 0) == 1;
    firstGraceActive = consumed || interstitialGraceLevel <= 0
                           ? false
                           : GetCurrentPlayerLevelIndex() < interstitialGraceLevel;
}

void AdsManager::OnStart() {
    auto& services = GameServices::Current();
    service_ = &services.Ads();
    if (testMode) service_->SetTestMode(true);
    // The banner is requested as the mediation expects it, though the game never shows one.
    engine::AdTypeSet types{engine::AdType::Rewarded, engine::AdType::Banner};
    if (showInterstitials) types.Add(engine::AdType::Interstitial);
    vendraInitialized = false;
    // Listening starts before Initialize, since an Initialized event sent during that call would
    // otherwise be missed and vendraInitialized would stay false. The check on the handle keeps a
    // second start from registering twice and handling each event two times.
    if (!listener_) listener_ = service_->AddListener([this](const engine::AdEvent& e) { OnAdEvent(e); });
    // The key is a deployment setting; without one the service stays off and every ad answers at once.
    service_->Initialize(services.Settings().AdAppKey(), types);
}

void AdsManager::OnUpdate() {
    // Unscaled time keeps the cooldown in real seconds, even while the game's time is slowed or
    // paused.
    AdvanceCooldown(GetRuntime().UnscaledDeltaTime());
}

void AdsManager::AdvanceCooldown(float realSeconds) {
    // The last step may leave the timer slightly below zero, so readers compare it with zero by
    // order, not by equality.
    if (interstitialCooldownTimer > 0.0f) interstitialCooldownTimer -= realSeconds;
}

void AdsManager::OnDestroy() {
    // The listener captures this object, so it must be removed before the object goes away. The
    // service pointer is still null when OnStart never ran.
    if (service_ && listener_) service_->RemoveListener(listener_);
    listener_ = 0;
    // Requesters may be gone by now (the runtime is closing): their callbacks are dropped, not run.
    pendingRewardCallback_ = nullptr;
    pendingRewardType_.reset();
    onInterstitialClosed_ = nullptr;
}

void AdsManager::OnAdEvent(const engine::AdEvent& event) {
    using engine::AdEventKind;
    switch (event.kind) {
        case AdEventKind::Initialized:
            vendraInitialized = true;
            engine::Log::Info("Vendra initialized.");
            // Loading waits for this event; later loads follow a closed ad or a request that found
            // none ready.
            service_->Load(engine::AdType::Rewarded);
            service_->Load(engine::AdType::Banner);
            if (showInterstitials) service_->Load(engine::AdType::Interstitial);
            break;
        case AdEventKind::InterstitialClosed:
            engine::Log::Info("Vendra: Interstitial closed");
            // The continuation runs before the next load is requested. A failed show takes the
            // same path below, so the caller's flow goes on either way.
            FinishInterstitial();
            if (showInterstitials) service_->Load(engine::AdType::Interstitial);
            break;
        case AdEventKind::InterstitialShowFailed:
            engine::Log::Warning("Vendra: Interstitial show failed");
            FinishInterstitial();
            break;
        case AdEventKind::RewardedFinished:
            engine::Log::Info("Vendra: Rewarded completed");
            ResolveReward(true);
            break;
        case AdEventKind::RewardedClosed:
            // A finished ad is paid by RewardedFinished, so closing answers only for one that was
            // broken off. If the request was already answered, ResolveReward finds nothing pending
            // and does nothing.
            if (!event.finished) ResolveReward(false);
            service_->Load(engine::AdType::Rewarded);
            break;
        case AdEventKind::RewardedShowFailed:
            engine::Log::Warning("Vendra: Rewarded show failed");
            ResolveReward(false);
            break;
        default:
            break;
    }
}

// ------------------------------------------------------------------------------------- interstitials

bool AdsManager::EnsureSdkInitialized(std::string_view actionDescription, bool logWarning) const {
    // Callers may use service_ without a null check once this returns true. Availability queries
    // pass false for logWarning, so frequent polling doesn't fill the log.
    const bool ready = service_ && vendraInitialized;
    if (!ready && logWarning) {
        engine::Log::Warning("AdsManager: Unable to {} because Vendra SDK is not initialized yet.",
                             actionDescription);
    }
    return ready;
}

int AdsManager::GetCurrentPlayerLevelIndex() {
    return Init::CurrentLevelSelected();
}

// Asking can write to the preferences: the first call at or past the grace level stores the end of
// the grace. With a grace level of 3, indices 0 to 2 are covered; once a call has been made at
// index 3, going back to index 1 returns false.
bool AdsManager::IsInGracePeriod() {
    if (!graceInitialized || interstitialGraceLevel <= 0) return false;
    auto& prefs = engine::Prefs();
    const std::string key(PREF_GRACE_CONSUMED);
    if (prefs.GetInt(key, 0) == 1) return false;
    if (GetCurrentPlayerLevelIndex() < interstitialGraceLevel) return true;
    // Over for good: replaying an early level brings the grace back no more.
    prefs.SetInt(key, 1);
    prefs.Flush();
    return false;
}

bool AdsManager::IsInterstitialReasonEnabled(InterstitialReason reason) const {
    switch (reason) {
        case InterstitialReason::AfterRareGear:
            return showRareGearInterstitial;
        case InterstitialReason::PreBoss:
            return showMidWaveInterstitial;
        case InterstitialReason::ReturnHome:
            return showReturnHomeInterstitial;
        case InterstitialReason::BossWave:
            return showBossWaveInterstitial;
    }
    // Reached only by a value outside the four named reasons; such a reason has no switch of its
    // own and counts as enabled.
    return true;
}

bool AdsManager::CanShowInterstitial(InterstitialReason reason) {
    if (!AreInterstitialsEnabled()) return false;
    if (!IsInterstitialReasonEnabled(reason)) return false;
    // Checked before the cooldown, so the end of the grace is recorded even while the timer still
    // blocks ads. TryShowInterstitial reads the refreshed flag afterwards to tell why it was
    // refused.
    firstGraceActive = IsInGracePeriod();
    if (firstGraceActive) return false;
    if (interstitialCooldownTimer > 0.0f) return false;
    if (!EnsureSdkInitialized("check interstitial availability", false)) return false;
    return service_->IsReady(engine::AdType::Interstitial);
}

// An attempt that shows nothing still uses up its occasion: the pre-boss mark is set or the rare
// gear flag cleared, so the same reason isn't raised again, and the caller continues at once.
void AdsManager::CompleteInterstitialWithoutShowing(InterstitialReason reason,
                                                    const std::function<void()>& onFinished) {
    if (reason == InterstitialReason::PreBoss) preBossInterstitialShown = true;
    if (reason == InterstitialReason::AfterRareGear) ClearRareGearFlag();
    if (onFinished) onFinished();
}

void AdsManager::ApplyPostInterstitialState(InterstitialReason reason) {
    interstitialCooldownTimer = interstitialCooldownSeconds;
    // Passes no continuation, because the closure stored by TryShowInterstitial calls onFinished
    // itself after this state is updated.
    CompleteInterstitialWithoutShowing(reason, nullptr);
}

// Each refusal runs onFinished before returning, so callers can put their next step there without
// knowing whether an ad was shown. An accepted request runs it when the ad closes or fails to
// show.
void AdsManager::TryShowInterstitial(InterstitialReason reason, std::function<void()> onFinished) {
    if (!IsInterstitialReasonEnabled(reason)) {
        CompleteInterstitialWithoutShowing(reason, onFinished);
        return;
    }
    if (!AreInterstitialsEnabled()) {
        CompleteInterstitialWithoutShowing(reason, onFinished);
        return;
    }
    if (!EnsureSdkInitialized("show interstitial", true)) {
        CompleteInterstitialWithoutShowing(reason, onFinished);
        return;
    }
    // One ad at a time: a second show would either fail or leave the first continuation waiting.
    if (onInterstitialClosed_) {
        engine::Log::Info("AdsManager: an interstitial is still showing; {} goes on without one.",
                          kInterstitialReasonNames.Name(reason));
        CompleteInterstitialWithoutShowing(reason, onFinished);
        return;
    }
    if (!CanShowInterstitial(reason)) {
        // A new load helps only when the missing ad is the obstacle, so refusals due to the grace
        // or the cooldown don't ask for one.
        if (!firstGraceActive && interstitialCooldownTimer <= 0.0f && showInterstitials &&
            !service_->IsReady(engine::AdType::Interstitial)) {
            engine::Log::Info("AdsManager: Interstitial not ready.");
            service_->Load(engine::AdType::Interstitial);
        }
        CompleteInterstitialWithoutShowing(reason, onFinished);
        return;
    }
    engine::Log::Info("AdsManager: Showing interstitial for {}.", kInterstitialReasonNames.Name(reason));
    // The timer starts at the show and is set to its full length again when the ad ends, so time
    // spent watching doesn't shorten the pause.
    interstitialCooldownTimer = interstitialCooldownSeconds;
    // Stored before the show call so that an answer arriving during it finds its continuation.
    // While set, it also marks an interstitial as running.
    onInterstitialClosed_ = [this, reason, onFinished = std::move(onFinished)] {
        ApplyPostInterstitialState(reason);
        if (onFinished) onFinished();
    };
    service_->ShowInterstitial(kInterstitialReasonNames.Name(reason));
}

void AdsManager::FinishInterstitial() {
    // Taken first: the continuation may ask for the next interstitial.
    if (std::function<void()> next = std::exchange(onInterstitialClosed_, nullptr)) next();
}

// ----------------------------------------------------------------------------------------- rare gear

void AdsManager::ClearRareGearFlag() {
    pendingRareGearInterstitial = false;
    rareGearWaveIndex = -1;
}

void AdsManager::NotifyRareGearPurchased(int waveIndex) {
    if (!AreInterstitialsEnabled() || !showRareGearInterstitial) {
        ClearRareGearFlag();
        return;
    }
    // The flag is set before the attempt. If an ad can't be shown now, it stays set with its wave,
    // and ShouldShowRareGearInterstitial can still report it for that wave.
    pendingRareGearInterstitial = true;
    rareGearWaveIndex = waveIndex;
    TryShowImmediateRareGearInterstitial();
}

void AdsManager::TryShowImmediateRareGearInterstitial() {
    if (!pendingRareGearInterstitial || onInterstitialClosed_) return;
    // Asked first because TryShowInterstitial would clear the flag on a refusal, and the purchase
    // would lose its later chance.
    if (!CanShowInterstitial(InterstitialReason::AfterRareGear)) return;
    // The usual path, so that the cooldown starts and the flag is spent like any other attempt.
    TryShowInterstitial(InterstitialReason::AfterRareGear, nullptr);
}

bool AdsManager::ShouldShowRareGearInterstitial(int waveIndex) const {
    return pendingRareGearInterstitial && waveIndex == rareGearWaveIndex && showRareGearInterstitial;
}

bool AdsManager::ShouldShowPreBossInterstitial(int currentWaveIndex) const {
    // With 10 waves this holds at index 8 only, and only until the pre-boss occasion is used up.
    // The total of -1 set after a battle fails the check for more than one wave.
    return !preBossInterstitialShown && battleTotalWaves > 1 && showMidWaveInterstitial &&
           currentWaveIndex == battleTotalWaves - 2;
}

// ------------------------------------------------------------------------------------------ rewarded

bool AdsManager::IsRewardedReady() const {
    return service_ && vendraInitialized && service_->IsReady(engine::AdType::Rewarded);
}

void AdsManager::TryShowRewarded(RewardedType type, RewardCallback callback) {
    // Only free gear has a switch and a battle limit checked here. The availability event follows
    // the refusal so that listeners can update offers that no longer hold.
    if (type == RewardedType::FreeGear && (!showGearRewardedOffers || !HasFreeGearRewardsRemaining())) {
        if (callback) callback(false);
        RaiseGearRewardAvailabilityChanged();
        return;
    }
    if (!EnsureSdkInitialized("show rewarded ad", true)) {
        if (callback) callback(false);
        return;
    }
    if (!service_->IsReady(engine::AdType::Rewarded)) {
        engine::Log::Info("AdsManager: Rewarded not ready.");
        if (callback) callback(false);
        service_->Load(engine::AdType::Rewarded);
        return;
    }
    // The earlier requester still gets its one answer.
    if (RewardCallback replaced = std::exchange(pendingRewardCallback_, nullptr)) replaced(false);
    pendingRewardCallback_ = std::move(callback);
    pendingRewardType_ = type;
    engine::Log::Info("AdsManager: Showing rewarded ad for {}", kRewardedTypeNames.Name(type));
    service_->ShowRewarded(kRewardedTypeNames.Name(type));
}

void AdsManager::ResolveReward(bool success) {
    // Both are taken out before anything runs, so the callback can request another rewarded ad
    // without its new entry being erased, and a second event for the same ad finds nothing to pay.
    RewardCallback callback = std::exchange(pendingRewardCallback_, nullptr);
    std::optional<RewardedType> type = std::exchange(pendingRewardType_, std::nullopt);
    if (success && type) {
        if (ProgressionTracker* tracker = ProgressionTracker::Instance()) {
            tracker->TrackAdWatched(std::string(kRewardedTypeNames.Name(*type)));
        }
        // The larger value wins, so a reward never shortens a running cooldown: with a rewarded
        // cooldown of 30, a timer at 10 rises to 30 and one at 50 stays.
        interstitialCooldownTimer = std::max(interstitialCooldownTimer, rewardedToInterstitialCooldown);
        if (*type == RewardedType::FreeGear) {
            ++freeGearRewardedThisBattle;
            RaiseGearRewardAvailabilityChanged();
        }
    }
    if (callback) callback(success);
}

// ------------------------------------------------------------------------------------ battle and offers

void AdsManager::ResetBattleState(int totalWaves) {
    // The interstitial cooldown isn't touched here, so it carries over from one battle to the
    // next.
    preBossInterstitialShown = false;
    ClearRareGearFlag();
    battleTotalWaves = totalWaves;
    freeGearRewardedThisBattle = 0;
    RaiseGearRewardAvailabilityChanged();
}

void AdsManager::NotifyBattleStarted(int totalWaves) {
    ResetBattleState(totalWaves);
}
void AdsManager::NotifyBattleEnded() {
    ResetBattleState(-1);
}

void AdsManager::ResetFreeGearRewardCounter() {
    freeGearRewardedThisBattle = 0;
    RaiseGearRewardAvailabilityChanged();
}

bool AdsManager::HasFreeGearRewardsRemaining() const {
    // A limit of 0 or less means no limit. With a limit of 2, offers remain at counts 0 and 1 and
    // end at 2; only completed ads are counted.
    return maxFreeGearRewardedPerBattle <= 0 || freeGearRewardedThisBattle < maxFreeGearRewardedPerBattle;
}

// Unlike the reroll offer, this doesn't ask whether an ad is loaded; TryShowRewarded checks that
// when the offer is taken.
bool AdsManager::CanOfferGearRewarded() const {
    return showGearRewardedOffers && HasFreeGearRewardsRemaining() &&
           GetCurrentPlayerLevelIndex() >= GraceGearRVsLevel;
}

bool AdsManager::CanOfferRerollRewarded() const {
    return IsRewardedReady() && ShowRerollRewarded;
}

bool AdsManager::ShouldForceRvForGear(const GearData* gear) const {
    return std::any_of(forcedRvGears.begin(), forcedRvGears.end(),
                       [gear](const ForcedRvGearDefinition& d) { return d.Matches(gear); });
}

bool AdsManager::CanOfferReviveRewarded() const {
    if (reviveOnboardingLevel <= 0) return true;
    // The onboarding level itself is still excluded: with 3, revives are offered from index 4 on.
    return reviveOnboardingLevel < GetCurrentPlayerLevelIndex();
}

void AdsManager::SetHomeCoinOffer(int baseCoins) {
    // The highest offer is kept until it is consumed: 50 followed by 30 leaves 50. Consuming
    // returns it and resets it to 0, so it can't be taken twice.
    if (baseCoins > pendingHomeCoinOfferBase) pendingHomeCoinOfferBase = baseCoins;
}

int AdsManager::ConsumeHomeCoinOffer() {
    return std::exchange(pendingHomeCoinOfferBase, 0);
}

// ------------------------------------------------------------------------------------------- facades

void InterstitialAdHandler::ShowInterstitial(InterstitialReason reason, std::function<void()> onFinished) {
    // Without a manager the continuation runs at once, so the caller's flow never waits for an ad.
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->TryShowInterstitial(reason, std::move(onFinished));
    } else if (onFinished) {
        onFinished();
    }
}

bool InterstitialAdHandler::CanShow(InterstitialReason reason) {
    AdsManager* ads = AdsManager::Instance();
    return ads && ads->CanShowInterstitial(reason);
}

void RewardedAdHandler::ShowRewarded(RewardedType type, AdsManager::RewardCallback callback) {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->TryShowRewarded(type, std::move(callback));
    } else if (callback) {
        // Without a manager the answer is a refusal, so no reward is granted.
        callback(false);
    }
}

bool RewardedAdHandler::IsReady() {
    const AdsManager* ads = AdsManager::Instance();
    return ads && ads->IsRewardedReady();
}

}  // namespace game
