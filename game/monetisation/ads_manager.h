// AdsManager: the one place that talks to the ad service: rewarded ads with their answer, the revive
// rule, the battle bookkeeping and the home coin offer. InterstitialAdHandler and RewardedAdHandler are
// the facades the rest of the game asks through; their callback always runs exactly once.
#pragma once

#include "engine/services/ads.h"
#include "game/core/singleton.h"
#include "game/monetisation/ad_types.h"

#include <functional>
#include <optional>

namespace game {

class AdsManager : public Singleton<AdsManager> {
public:
    using RewardCallback = std::function<void(bool success)>;

    bool testMode = false;
    bool showInterstitials = true;
    int reviveOnboardingLevel = 0;

    bool vendraInitialized = false;
    int battleTotalWaves = -1;
    int pendingHomeCoinOfferBase = 0;

    void OnStart() override;
    void OnDestroy() override;

    // Interstitial pacing comes with the ad pacing rules; until then every request continues at once.
    void TryShowInterstitial(InterstitialReason reason, std::function<void()> onFinished);
    // `callback(success)` runs exactly once: at once when no ad can be shown, else when the ad ends. A
    // later request replaces a pending one, whose callback then answers false.
    void TryShowRewarded(RewardedType type, RewardCallback callback);
    bool IsRewardedReady() const;

    void NotifyBattleStarted(int totalWaves);
    void NotifyBattleEnded();
    bool CanOfferReviveRewarded() const;

    void SetHomeCoinOffer(int baseCoins);
    bool HasHomeCoinOffer() const { return pendingHomeCoinOfferBase > 0; }
    int ConsumeHomeCoinOffer();

private:
    void OnAdEvent(const engine::AdEvent& event);
    void ResolveReward(bool success);

    engine::IAdService* service_ = nullptr;
    engine::IAdService::ListenerId listener_ = 0;
    RewardCallback pendingRewardCallback_;
    std::optional<RewardedType> pendingRewardType_;
};

struct InterstitialAdHandler {
    static void ShowInterstitial(InterstitialReason reason, std::function<void()> onFinished);
};

struct RewardedAdHandler {
    static void ShowRewarded(RewardedType type, AdsManager::RewardCallback callback);
    static bool IsReady();
};

}  // namespace game
