// Interstitial pacing, rewarded answers and the free-gear cap of the ad manager, against a scripted ad
// service whose notifications arrive on the next frame.
#include "game/board/gear_data.h"
#include "game/monetisation/ads_manager.h"
#include "tests/game/game_test_support.h"

#include <string>
#include <vector>

namespace game {
namespace {

using engine::AdOutcome;
using engine::AdType;
// Each test builds an ad manager on an otherwise empty runtime, scripts the ad service's answers,
// and then asks for ads through the static handlers or calls the manager directly. Frames are run
// by hand because a shown ad reports its end only on a later frame, while a refused request must
// answer before any frame runs. Checks therefore compare two records: the calls that reached the
// scripted service and the callbacks that reached the requester. Cooldown, grace and per-battle
// state live in the manager, so a fresh start or a battle notification separates one case from the
// next.
constexpr float kFrame = 1.0f / 60.0f;

// StartAds and StartRuntime may be called repeatedly within one test. Each call destroys the
// previous runtime, so the manager and service pointers from before it must not be used again.
class AdsPacingTest : public testing::GameTest {
protected:
    // A bare ad manager on an empty runtime; `configure` sets its fields before its first frame.
    void StartAds(int levelIndex = 0, const std::function<void(AdsManager&)>& configure = {}) {
        // The runtime comes first because the preferences belong to it. The level index is written
        // before the manager exists, so no frame can see a stale level.
        StartRuntime();
        Prefs().SetInt("currentLevelSelected", levelIndex);
        manager = runtime->CreateEntity("Ads")->AddComponent<AdsManager>();
        // Fields must be set before the frames below: the ad types asked for at start depend on
        // them, as the master switch test shows.
        if (configure) configure(*manager);
        runtime->RunFrames(3);  // start, initialised, first loads
        // Readiness is set after the start-up frames, so both types are available whatever the
        // first loads reported.
        ads->SetReady(AdType::Interstitial, true);
        ads->SetReady(AdType::Rewarded, true);
    }
    // The count starts from zero with every StartRuntime, since that installs a new scripted
    // service.
    int Shows(std::string_view what) const { return ads->CountCalls(what); }
    // Shows an interstitial and lets its closing notification arrive; true when one was shown.
    bool ShowAndClose(InterstitialReason reason, int* finished = nullptr) {
        // The count is compared before and after, so earlier shows in the same test do not matter.
        // A refused request returns false but still increments the caller's counter, because the
        // continuation runs either way.
        const int before = Shows("ShowInterstitial");
        // The pointer is captured by value because the continuation may run a frame later. The
        // integer it points to must outlive that frame.
        InterstitialAdHandler::ShowInterstitial(reason, [finished] {
            if (finished) ++*finished;
        });
        runtime->RunFrames(1);
        return Shows("ShowInterstitial") == before + 1;
    }

    // Owned by its entity in the runtime; valid until the next StartRuntime or the end of the
    // test.
    AdsManager* manager = nullptr;
};

TEST_F(AdsPacingTest, GraceLevelHoldsInterstitialsBackUntilFirstReachedThenForGood) {
    StartAds(2, [](AdsManager& m) { m.interstitialGraceLevel = 3; });
    EXPECT_FALSE(manager->CanShowInterstitial(InterstitialReason::BossWave)) << "index 2 < grace level 3";
    EXPECT_EQ(Prefs().GetInt("ads.graceConsumed", 0), 0);

    Prefs().SetInt("currentLevelSelected", 3);
    // The query itself has a side effect: the first one made at or above the grace level stores
    // the consumed flag. The refused query at index 2 left it at 0.
    EXPECT_TRUE(manager->CanShowInterstitial(InterstitialReason::BossWave));
    EXPECT_EQ(Prefs().GetInt("ads.graceConsumed", 0), 1);

    Prefs().SetInt("currentLevelSelected", 0);  // replaying the first level
    EXPECT_TRUE(manager->CanShowInterstitial(InterstitialReason::BossWave)) << "the grace never returns";
}

TEST_F(AdsPacingTest, CooldownOfThirtyRealSecondsCountsFromTheClose) {
    StartAds();
    int finished = 0;
    ASSERT_TRUE(ShowAndClose(InterstitialReason::BossWave, &finished));
    EXPECT_EQ(finished, 1) << "the continuation runs when the ad closes";

    // Skips the wait without running some 1,800 frames. About 0.1 s remains, and the single frame
    // inside ShowAndClose takes only 1/60 s, so the next request is still refused.
    manager->AdvanceCooldown(29.9f);
    EXPECT_FALSE(ShowAndClose(InterstitialReason::ReturnHome, &finished));
    EXPECT_EQ(finished, 2) << "a refused interstitial continues at once";
    manager->AdvanceCooldown(0.2f);  // 30.1 s since the close
    EXPECT_TRUE(ShowAndClose(InterstitialReason::ReturnHome, &finished));
    EXPECT_EQ(finished, 3);
}

TEST_F(AdsPacingTest, CooldownRunsOnRealTimeWhateverTheBattleSpeed) {
    StartAds();
    // Sixty frames at 1/60 s take the timer from 2 to 1. Counting game time at double speed would
    // take it to 0, so the two clocks give clearly different results.
    manager->interstitialCooldownTimer = 2.0f;
    runtime->SetTimeScale(2.0f);
    runtime->RunFrames(60);  // one real second at 1/60 s a frame, two seconds of game time
    EXPECT_NEAR(manager->interstitialCooldownTimer, 1.0f, 1e-3f);
}

TEST_F(AdsPacingTest, ASuccessfulRewardedAdLeavesThirtySecondsBeforeTheNextInterstitial) {
    StartAds();
    EXPECT_EQ(manager->interstitialCooldownTimer, 0.0f);
    RewardedAdHandler::ShowRewarded(RewardedType::WinCoins, nullptr);
    runtime->RunFrames(1);
    // Set as the answer arrives; the frame it arrived on may already have counted down 1/60 s.
    EXPECT_NEAR(manager->interstitialCooldownTimer, 30.0f, kFrame);
    EXPECT_FALSE(manager->CanShowInterstitial(InterstitialReason::ReturnHome));

    // The reward raises the timer to at least 30 and never lowers it: 45 becomes about 44.98 after
    // one frame, where overwriting would give about 30. The running cooldown does not hold back
    // the rewarded ad itself.
    manager->interstitialCooldownTimer = 45.0f;  // a longer cooldown is not shortened
    RewardedAdHandler::ShowRewarded(RewardedType::WinCoins, nullptr);
    runtime->RunFrames(1);
    EXPECT_NEAR(manager->interstitialCooldownTimer, 45.0f - kFrame, 1e-3f);
}

TEST_F(AdsPacingTest, PreBossSlotIsTheWaveBeforeTheLastAndComesOnce) {
    struct Case {
        int totalWaves;
        std::vector<int> eligible;  // wave indices where the slot is considered
    };
    // The eligible index is the total minus 2: 5 waves give 3, 2 waves give 0, and a single wave
    // gives -1, which no wave has, so nothing is eligible.
    const Case cases[] = {{5, {3}}, {2, {0}}, {1, {}}};
    StartAds();
    for (const Case& c : cases) {
        // Resets the slot and sets the wave count for this case. The loop below only asks and
        // never shows, so it collects every index the manager would accept.
        manager->NotifyBattleStarted(c.totalWaves);
        std::vector<int> got;
        for (int wave = 0; wave < c.totalWaves; ++wave) {
            if (manager->ShouldShowPreBossInterstitial(wave)) got.push_back(wave);
        }
        EXPECT_EQ(got, c.eligible) << c.totalWaves << " waves";
    }
    manager->NotifyBattleStarted(5);
    ads->SetReady(AdType::Interstitial, false);  // an attempt without an ad still spends the slot
    int finished = 0;
    EXPECT_FALSE(ShowAndClose(InterstitialReason::PreBoss, &finished));
    // The battle must go on even without an ad, so the continuation runs although nothing was
    // shown.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(manager->ShouldShowPreBossInterstitial(3));
    manager->NotifyBattleStarted(5);
    EXPECT_TRUE(manager->ShouldShowPreBossInterstitial(3)) << "a new battle, a new slot";
}

TEST_F(AdsPacingTest, SwitchesStopInterstitialsAndContinueAtOnce) {
    struct Case {
        const char* name;
        std::function<void(AdsManager&)> off;
        InterstitialReason reason;
    };
    const Case cases[] = {
        {"master", [](AdsManager& m) { m.showInterstitials = false; }, InterstitialReason::BossWave},
        {"return home", [](AdsManager& m) { m.showReturnHomeInterstitial = false; },
         InterstitialReason::ReturnHome},
        {"pre-boss", [](AdsManager& m) { m.showMidWaveInterstitial = false; }, InterstitialReason::PreBoss},
        {"boss", [](AdsManager& m) { m.showBossWaveInterstitial = false; }, InterstitialReason::BossWave},
        {"rare gear", [](AdsManager& m) { m.showRareGearInterstitial = false; },
         InterstitialReason::AfterRareGear},
    };
    // A new manager per case starts with an ad ready and no cooldown, so the switch under test is
    // the only thing that can refuse. It also makes the zero show count below valid for each case.
    for (const Case& c : cases) {
        StartAds(0, c.off);
        int finished = 0;
        EXPECT_FALSE(ShowAndClose(c.reason, &finished)) << c.name;
        EXPECT_EQ(finished, 1) << c.name;
        EXPECT_EQ(Shows("ShowInterstitial"), 0) << c.name;
    }
    // With the master switch off the interstitial type is not even asked for at start.
    StartAds(0, [](AdsManager& m) { m.showInterstitials = false; });
    // Types are requested during start-up, so this needs its own start with the switch already
    // off.
    EXPECT_FALSE(ads->RequestedTypes().Has(AdType::Interstitial));
    EXPECT_TRUE(ads->RequestedTypes().Has(AdType::Rewarded));
    StartAds();
    EXPECT_TRUE(ads->RequestedTypes().Has(AdType::Interstitial));
}

TEST_F(AdsPacingTest, RareGearShowsAtOnceThroughTheUsualPathOrWaitsForItsWave) {
    StartAds();
    // Shown at once: the cooldown starts and the flag is spent, as for any other interstitial.
    manager->NotifyRareGearPurchased(1);
    EXPECT_EQ(Shows("ShowInterstitial"), 1);
    // Exactly 30 can be expected because no frame has run since the show.
    EXPECT_FLOAT_EQ(manager->interstitialCooldownTimer, 30.0f);
    runtime->RunFrames(1);
    EXPECT_FALSE(manager->pendingRareGearInterstitial);
    EXPECT_FALSE(manager->ShouldShowRareGearInterstitial(1));

    // Bought during the cooldown: pending for the start of the same wave only.
    manager->NotifyRareGearPurchased(2);
    EXPECT_EQ(Shows("ShowInterstitial"), 1);
    EXPECT_TRUE(manager->ShouldShowRareGearInterstitial(2));
    EXPECT_FALSE(manager->ShouldShowRareGearInterstitial(3));
    // Clears the whole remaining cooldown, so the ad for wave 2 can be shown. That show starts a
    // new cooldown, which is what blocks the purchase for wave 4 further down.
    manager->AdvanceCooldown(30.0f);
    EXPECT_TRUE(ShowAndClose(InterstitialReason::AfterRareGear));
    EXPECT_FALSE(manager->ShouldShowRareGearInterstitial(2));

    // Started while the ad still cannot be shown: the flag is dropped after that one attempt.
    manager->NotifyRareGearPurchased(4);
    // Refused by the cooldown, yet the attempt spends the flag. Otherwise a later start of wave 4
    // would try again.
    EXPECT_FALSE(ShowAndClose(InterstitialReason::AfterRareGear));
    EXPECT_FALSE(manager->ShouldShowRareGearInterstitial(4));
}

TEST_F(AdsPacingTest, NoSecondInterstitialWhileOnesContinuationIsPending) {
    StartAds();
    int first = 0, second = 0;
    InterstitialAdHandler::ShowInterstitial(InterstitialReason::BossWave, [&] { ++first; });
    // With the timer at zero, only the first ad's unanswered continuation can block the second
    // request.
    manager->interstitialCooldownTimer = 0.0f;  // even with the cooldown out of the way
    InterstitialAdHandler::ShowInterstitial(InterstitialReason::ReturnHome, [&] { ++second; });
    EXPECT_EQ(second, 1) << "continues at once";
    // A purchase takes its own route to an interstitial, so it is checked against the same block;
    // the show count stays at 1.
    manager->NotifyRareGearPurchased(0);
    EXPECT_EQ(Shows("ShowInterstitial"), 1);
    runtime->RunFrames(2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsPacingTest, FreeGearCapAnswersFalseAtOnceAndResetsWithTheBattle) {
    StartAds();
    int raised = 0;
    // Listens for changes in the free-gear offer, expected at the battle start, after each grant
    // and on a refusal at the cap: 1, then 3 after two grants, then 4.
    manager->GearRewardAvailabilityChanged.Subscribe([&] { ++raised; });
    manager->NotifyBattleStarted(4);
    EXPECT_EQ(raised, 1);
    std::vector<bool> answers;
    for (int i = 0; i < 2; ++i) {
        RewardedAdHandler::ShowRewarded(RewardedType::FreeGear, [&](bool ok) { answers.push_back(ok); });
        runtime->RunFrames(1);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(raised, 3) << "each granted free gear";
    EXPECT_FALSE(manager->CanOfferGearRewarded());

    // The third request exceeds the cap of two per battle. It is answered inside the call and
    // never reaches the service, so the rewarded show count stays at 2.
    RewardedAdHandler::ShowRewarded(RewardedType::FreeGear, [&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers.size(), 3u) << "answered without a frame";
    EXPECT_FALSE(answers.back());
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(Shows("ShowRewarded"), 2);

    RewardedAdHandler::ShowRewarded(RewardedType::FreeReroll, [&](bool ok) { answers.push_back(ok); });
    runtime->RunFrames(1);
    EXPECT_TRUE(answers.back()) << "the cap is for free gears only";

    // A new battle sets the count back to 0, which makes the offer available again.
    manager->NotifyBattleStarted(4);
    EXPECT_TRUE(manager->CanOfferGearRewarded());
    EXPECT_EQ(manager->freeGearRewardedThisBattle, 0);
}

TEST_F(AdsPacingTest, GearRewardOffersFollowTheirGraceLevelAndForcedList) {
    StartAds(1, [](AdsManager& m) {
        // The level index is read at each query, so changing the preference below takes effect
        // without a restart. Index 2 equals the grace level and is already enough.
        m.GraceGearRVsLevel = 2;
        m.forcedRvGears = {{GearType::Number, WeaponType::Bullet, 3},
                           {GearType::Weapon, WeaponType::Helmet, 0},
                           {GearType::Perk, WeaponType::Bullet, 0}};
    });
    EXPECT_FALSE(manager->CanOfferGearRewarded()) << "index 1 < 2";
    Prefs().SetInt("currentLevelSelected", 2);
    EXPECT_TRUE(manager->CanOfferGearRewarded());

    GearData number3;
    number3.type = GearType::Number;
    number3.Level = 3;
    // Copied so that only the level differs: the entry for level 3 must not match level 2.
    GearData number2 = number3;
    number2.Level = 2;
    // The type stays at its default here and for the bullet. The helmet can match only if that
    // default is the weapon type its entry names.
    GearData helmet;
    helmet.WeaponType = WeaponType::Helmet;
    GearData bullet;
    GearData perk;
    perk.type = GearType::Perk;
    EXPECT_TRUE(manager->ShouldForceRvForGear(&number3));
    EXPECT_FALSE(manager->ShouldForceRvForGear(&number2));
    EXPECT_TRUE(manager->ShouldForceRvForGear(&helmet));
    EXPECT_FALSE(manager->ShouldForceRvForGear(&bullet));
    EXPECT_FALSE(manager->ShouldForceRvForGear(&perk)) << "a perk entry never matches";
    EXPECT_FALSE(manager->ShouldForceRvForGear(nullptr));
}

// Whatever happens to the ad, the requester hears once.
TEST_F(AdsPacingTest, RewardedCallbacksRunExactlyOnce) {
    // Each script runs after StartAds has made ads ready and before the request, so it decides how
    // that one show ends.
    struct Case {
        const char* name;
        std::function<void(engine::ScriptedAdService&)> script;
        bool expected;
    };
    const Case cases[] = {
        {"finished", [](auto&) {}, true},
        {"closed early", [](auto& a) { a.QueueOutcome(AdOutcome::Skipped); }, false},
        {"show failed", [](auto& a) { a.QueueOutcome(AdOutcome::Failed); }, false},
        {"no fill", [](auto& a) { a.SetReady(AdType::Rewarded, false); }, false},
    };
    for (const Case& c : cases) {
        StartAds();
        c.script(*ads);
        std::vector<bool> answers;
        RewardedAdHandler::ShowRewarded(RewardedType::Revive, [&](bool ok) { answers.push_back(ok); });
        // Several frames are run so that a repeated answer would also be recorded. Comparing the
        // whole list catches a missing, wrong or duplicate answer at once.
        runtime->RunFrames(5);
        EXPECT_EQ(answers, std::vector<bool>{c.expected}) << c.name;
        EXPECT_FALSE(manager->IsRewardPending()) << c.name;
    }

    // Not initialised: no key, so the service never comes up.
    StartRuntime();
    // StartRuntime has just set a test key, so it must be cleared afterwards and before the
    // manager's first frame.
    runtime->Get<GameServices>().Settings().Set(engine::Settings::AdAppKeyName, "");
    runtime->CreateEntity("Ads")->AddComponent<AdsManager>();
    runtime->RunFrames(3);
    std::vector<bool> answers;
    RewardedAdHandler::ShowRewarded(RewardedType::Revive, [&](bool ok) { answers.push_back(ok); });
    int finished = 0;
    InterstitialAdHandler::ShowInterstitial(InterstitialReason::BossWave, [&] { ++finished; });
    // No frame has run since the requests, so both were answered within the call.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(finished, 1);
}

TEST_F(AdsPacingTest, AReplacedRewardedRequestAnswersFalseAndTheNewOneOnce) {
    StartAds();
    std::vector<std::string> answers;
    RewardedAdHandler::ShowRewarded(RewardedType::FreeReroll,
                                    [&](bool ok) { answers.push_back(ok ? "first yes" : "first no"); });
    // Made before any frame, while the first request is still open. The manager holds one request,
    // so the first is answered false on replacement, and the leftover notification must not
    // produce a third entry.
    RewardedAdHandler::ShowRewarded(RewardedType::WinCoins,
                                    [&](bool ok) { answers.push_back(ok ? "second yes" : "second no"); });
    runtime->RunFrames(5);  // both shows' notifications arrive; only one request is left to answer
    EXPECT_EQ(answers, (std::vector<std::string>{"first no", "second yes"}));
}

TEST_F(AdsPacingTest, NoAdsManagerMeansTheFacadesAnswerAtOnce) {
    StartRuntime();
    // Starts as true so that the false checked below proves the callback ran.
    bool answer = true;
    int finished = 0;
    RewardedAdHandler::ShowRewarded(RewardedType::Revive, [&](bool ok) { answer = ok; });
    InterstitialAdHandler::ShowInterstitial(InterstitialReason::ReturnHome, [&] { ++finished; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(RewardedAdHandler::IsReady());
    EXPECT_FALSE(InterstitialAdHandler::CanShow(InterstitialReason::ReturnHome));
}

}  // namespace
}  // namespace game
