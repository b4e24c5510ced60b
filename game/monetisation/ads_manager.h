// AdsManager: the one place that talks to the ad service: the interstitial pacing, rewarded ads with
// their answer, the free-gear cap, the revive rule and the home coin offer. InterstitialAdHandler and
// RewardedAdHandler are the facades the rest of the game asks through; their callback always runs once.
#pragma once

#include "engine/core/event.h"
#include "engine/services/ads.h"
#include "game/battle/catalogue_types.h"
#include "game/core/singleton.h"
#include "game/monetisation/ad_types.h"

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace game {

struct GearData;

class AdsManager : public Singleton<AdsManager> {
public:
    using RewardCallback = std::function<void(bool success)>;
    static constexpr std::string_view PREF_GRACE_CONSUMED = "ads.graceConsumed";

    // An offered gear that is always offered through a rewarded ad.
    struct ForcedRvGearDefinition {
        GearType gearType = GearType::None;
        WeaponType weaponType = WeaponType::Bullet;
        int numberLevel = 0;
        bool IsWeapon() const { return gearType == GearType::Weapon; }
        bool IsNumber() const { return gearType == GearType::Number; }
        bool Matches(const GearData* gear) const;
    };

    bool testMode = false;
    bool showInterstitials = true;
    bool showReturnHomeInterstitial = true;
    bool showMidWaveInterstitial = true;
    bool showBossWaveInterstitial = true;
    bool showRareGearInterstitial = true;
    float interstitialCooldownSeconds = 30.0f;  // real time
    float rewardedToInterstitialCooldown = 30.0f;
    int interstitialGraceLevel = 0;
    bool showGearRewardedOffers = true;
    int maxFreeGearRewardedPerBattle = 2;
    bool allowRvWhenTooExpensive = true;
    std::vector<ForcedRvGearDefinition> forcedRvGears;
    int reviveOnboardingLevel = 0;
    int GraceGearRVsLevel = 0;
    bool ShowRerollRewarded = false;

    float interstitialCooldownTimer = 0.0f;
    bool firstGraceActive = false;
    bool vendraInitialized = false;
    bool graceInitialized = false;
    bool preBossInterstitialShown = false;
    bool pendingRareGearInterstitial = false;
    int rareGearWaveIndex = -1;
    int battleTotalWaves = -1;
    int pendingHomeCoinOfferBase = 0;
    int freeGearRewardedThisBattle = 0;

    engine::Event<> GearRewardAvailabilityChanged;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Counts the cooldown down by seconds of real time; the frame loop feeds it the unscaled frame time,
    // so the battle speed-up never shortens it.
    void AdvanceCooldown(float realSeconds);

    // `onFinished` runs exactly once: after the ad, or at once when none is shown.
    void TryShowInterstitial(InterstitialReason reason, std::function<void()> onFinished);
    bool CanShowInterstitial(InterstitialReason reason);
    bool IsInterstitialReasonEnabled(InterstitialReason reason) const;
    bool AreInterstitialsEnabled() const { return showInterstitials; }
    bool IsInterstitialPending() const { return static_cast<bool>(onInterstitialClosed_); }

    // `callback(success)` runs exactly once: at once when no ad can be shown, else when the ad ends. A
    // later request replaces a pending one, whose callback then answers false.
    void TryShowRewarded(RewardedType type, RewardCallback callback);
    bool IsRewardedReady() const;
    bool IsRewardPending() const { return static_cast<bool>(pendingRewardCallback_); }

    void NotifyBattleStarted(int totalWaves);
    void NotifyBattleEnded();
    void NotifyRareGearPurchased(int waveIndex);
    bool ShouldShowRareGearInterstitial(int waveIndex) const;
    bool ShouldShowPreBossInterstitial(int currentWaveIndex) const;
    void ClearRareGearFlag();
    void MarkPreBossInterstitialShown() { preBossInterstitialShown = true; }

    bool CanOfferGearRewarded() const;
    bool HasFreeGearRewardsRemaining() const;
    bool AllowGearRewardedOffers() const { return showGearRewardedOffers; }
    bool CanOfferRerollRewarded() const;
    bool ShouldForceRvForGear(const GearData* gear) const;
    bool CanOfferReviveRewarded() const;
    bool EvaluateReviveAvailability() const { return CanOfferReviveRewarded(); }
    void ResetFreeGearRewardCounter();
    void RaiseGearRewardAvailabilityChanged() { GearRewardAvailabilityChanged.Raise(); }

    void SetHomeCoinOffer(int baseCoins);
    bool HasHomeCoinOffer() const { return pendingHomeCoinOfferBase > 0; }
    int ConsumeHomeCoinOffer();

    bool IsInGracePeriod();
    static int GetCurrentPlayerLevelIndex();

private:
    void OnAdEvent(const engine::AdEvent& event);
    void ResolveReward(bool success);
    void ResetBattleState(int totalWaves);
    bool EnsureSdkInitialized(std::string_view actionDescription, bool logWarning) const;
    void TryShowImmediateRareGearInterstitial();
    void CompleteInterstitialWithoutShowing(InterstitialReason reason,
                                            const std::function<void()>& onFinished);
    void ApplyPostInterstitialState(InterstitialReason reason);
    void FinishInterstitial();

    engine::IAdService* service_ = nullptr;
    engine::IAdService::ListenerId listener_ = 0;
    RewardCallback pendingRewardCallback_;
    std::optional<RewardedType> pendingRewardType_;
    std::function<void()> onInterstitialClosed_;
};

struct InterstitialAdHandler {
    static void ShowInterstitial(InterstitialReason reason, std::function<void()> onFinished);
    static bool CanShow(InterstitialReason reason);
};

struct RewardedAdHandler {
    static void ShowRewarded(RewardedType type, AdsManager::RewardCallback callback);
    static bool IsReady();
};

}  // namespace game
