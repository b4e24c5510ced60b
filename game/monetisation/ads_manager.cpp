#include "game/monetisation/ads_manager.h"

#include "engine/core/entity.h"
#include "engine/core/log.h"
#include "game/core/game_services.h"
#include "game/core/init.h"
#include "game/monetisation/progression_tracker.h"

namespace game {

void AdsManager::OnStart() {
    auto& services = GameServices::Current();
    service_ = &services.Ads();
    if (testMode) service_->SetTestMode(true);
    // The banner is requested as the mediation expects it, though the game never shows one.
    engine::AdTypeSet types{engine::AdType::Rewarded, engine::AdType::Banner};
    if (showInterstitials) types.Add(engine::AdType::Interstitial);
    vendraInitialized = false;
    listener_ = service_->AddListener([this](const engine::AdEvent& e) { OnAdEvent(e); });
    // The key is a deployment setting; without one the service stays off and every ad answers at once.
    service_->Initialize(services.Settings().AdAppKey(), types);
}

void AdsManager::OnDestroy() {
    if (service_ && listener_) service_->RemoveListener(listener_);
    listener_ = 0;
    // Requesters may be gone by now (the runtime is closing): their callbacks are dropped, not run.
    pendingRewardCallback_ = nullptr;
    pendingRewardType_.reset();
}

void AdsManager::OnAdEvent(const engine::AdEvent& event) {
    using engine::AdEventKind;
    switch (event.kind) {
        case AdEventKind::Initialized:
            vendraInitialized = true;
            engine::Log::Info("Vendra initialized.");
            service_->Load(engine::AdType::Rewarded);
            if (showInterstitials) service_->Load(engine::AdType::Interstitial);
            break;
        case AdEventKind::RewardedFinished:
            engine::Log::Info("Vendra: Rewarded completed");
            ResolveReward(true);
            break;
        case AdEventKind::RewardedClosed:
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

void AdsManager::TryShowInterstitial(InterstitialReason /*reason*/, std::function<void()> onFinished) {
    if (onFinished) onFinished();
}

bool AdsManager::IsRewardedReady() const {
    return service_ && vendraInitialized && service_->IsReady(engine::AdType::Rewarded);
}

void AdsManager::TryShowRewarded(RewardedType type, RewardCallback callback) {
    if (!service_ || !vendraInitialized) {
        engine::Log::Warning(
            "AdsManager: Unable to show rewarded ad because Vendra SDK is not initialized yet.");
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
    RewardCallback callback = std::exchange(pendingRewardCallback_, nullptr);
    std::optional<RewardedType> type = std::exchange(pendingRewardType_, std::nullopt);
    if (success && type) {
        if (ProgressionTracker* tracker = ProgressionTracker::Instance()) {
            tracker->TrackAdWatched(std::string(kRewardedTypeNames.Name(*type)));
        }
    }
    if (callback) callback(success);
}

void AdsManager::NotifyBattleStarted(int totalWaves) {
    battleTotalWaves = totalWaves;
}
void AdsManager::NotifyBattleEnded() {
    battleTotalWaves = -1;
}

bool AdsManager::CanOfferReviveRewarded() const {
    if (reviveOnboardingLevel <= 0) return true;
    const Init* init = Init::instance();
    const int level = init ? init->CurrentLevelSelected() : 0;
    return reviveOnboardingLevel < level;
}

void AdsManager::SetHomeCoinOffer(int baseCoins) {
    if (baseCoins > pendingHomeCoinOfferBase) pendingHomeCoinOfferBase = baseCoins;
}

int AdsManager::ConsumeHomeCoinOffer() {
    return std::exchange(pendingHomeCoinOfferBase, 0);
}

void InterstitialAdHandler::ShowInterstitial(InterstitialReason reason, std::function<void()> onFinished) {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->TryShowInterstitial(reason, std::move(onFinished));
    } else if (onFinished) {
        onFinished();
    }
}

void RewardedAdHandler::ShowRewarded(RewardedType type, AdsManager::RewardCallback callback) {
    if (AdsManager* ads = AdsManager::Instance()) {
        ads->TryShowRewarded(type, std::move(callback));
    } else if (callback) {
        callback(false);
    }
}

bool RewardedAdHandler::IsReady() {
    const AdsManager* ads = AdsManager::Instance();
    return ads && ads->IsRewardedReady();
}

}  // namespace game
