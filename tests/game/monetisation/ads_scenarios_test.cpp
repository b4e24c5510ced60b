// Ads and their reports on the real screens, headless: interstitials at wave start, the events of a
// won and a lost battle, the local service without fill, and a shown ad that outlives its screen.
#include "engine/platform/ad_overlay.h"
#include "engine/services/local_ad_service.h"
#include "engine/ui/ui_touch.h"
#include "game/monetisation/ads_manager.h"
#include "game/monetisation/progression_tracker.h"
#include "tests/game/battle_rig.h"

#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::BattleTest;
using State = GameManager::GameState;

// "name level" per ad-service event, e.g. "level_start 3", "ad_watched 3 Revive".
std::vector<std::string> AdServiceLines(const engine::ScriptedAdService& ads) {
    std::vector<std::string> lines;
    for (const auto& e : ads.LoggedEvents()) {
        std::string line = e.name + " " + std::to_string(std::get<std::int64_t>(e.params.at("level")));
        if (auto p = e.params.find("placement"); p != e.params.end())
            line += " " + std::get<std::string>(p->second);
        lines.push_back(line);
    }
    return lines;
}
// "status level" per analytics progression event, e.g. "start 2".
std::vector<std::string> ProgressionLines(const engine::RecordingAnalytics& analytics) {
    std::vector<std::string> lines;
    for (const auto& e : analytics.Events()) {
        if (e.name != engine::IAnalytics::ProgressionEventName) continue;
        lines.push_back(std::get<std::string>(e.params.at("status")) + " " +
                        std::get<std::string>(e.params.at("level")));
    }
    return lines;
}

// Level index 2 (the third level): the ad service counts it as 3, the analytics service as "2".
TEST_F(BattleTest, AWonBattleReportsStartAndWinForThePlayedLevel) {
    EnterBattle(2, 2);
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    RunGameSeconds(1.1f);  // the win panel, and its report, come a second after the end
    EXPECT_EQ(AdServiceLines(*ads), (std::vector<std::string>{"level_start 3", "win 3"}));
    EXPECT_EQ(ProgressionLines(*analytics), (std::vector<std::string>{"start 2", "complete 2"}));
}

TEST_F(BattleTest, ALostBattleAfterAReviveReportsTwoStartsTheWatchedAdAndTheLoss) {
    EnterBattle(2, 2);
    player->Die();
    RunGameSeconds(1.1f);
    ASSERT_TRUE(canvas->revivePanel->reviveBtn->Press());
    ASSERT_TRUE(RunUntil([&] { return gm->reviveUsed; }, 10));
    player->Die();
    RunGameSeconds(1.1f);
    EXPECT_EQ(AdServiceLines(*ads),
              (std::vector<std::string>{"level_start 3", "ad_watched 3 Revive", "level_start 3", "lose 3"}));
    EXPECT_EQ(ProgressionLines(*analytics), (std::vector<std::string>{"start 2", "start 2", "fail 2"}));
}

TEST_F(BattleTest, TheWaveBeforeTheLastOpensWithThePreBossInterstitialOnce) {
    EnterBattle(2, 2);
    ads->SetReady(engine::AdType::Interstitial, true);
    const int total = waves->GetTotalWaves();
    ASSERT_GT(total, 1);
    waves->currentWaveIndex = total - 2;
    BeginWave();
    EXPECT_NE(gm->state, State::Combat) << "the wave waits for the ad";
    ASSERT_EQ(ads->CountCalls("ShowInterstitial"), 1);
    EXPECT_EQ(ads->Calls().back().placement, "PreBoss");
    runtime->RunFrames(2);
    EXPECT_EQ(gm->state, State::Combat) << "the ad closed: the wave begins";
    EXPECT_TRUE(AdsManager::Instance()->preBossInterstitialShown);
}

TEST_F(BattleTest, ARareWeaponBoughtDuringTheCooldownWaitsForItsWaveStart) {
    EnterBattle(2, 2);
    AdsManager* manager = AdsManager::Instance();
    ads->SetReady(engine::AdType::Interstitial, true);
    manager->interstitialCooldownTimer = 5.0f;
    manager->NotifyRareGearPurchased(waves->currentWaveIndex);
    EXPECT_EQ(ads->CountCalls("ShowInterstitial"), 0);
    manager->AdvanceCooldown(5.0f);
    BeginWave();
    ASSERT_EQ(ads->CountCalls("ShowInterstitial"), 1);
    EXPECT_EQ(ads->Calls().back().placement, "AfterRareGear");
    runtime->RunFrames(2);
    EXPECT_EQ(gm->state, State::Combat);
    EXPECT_FALSE(manager->pendingRareGearInterstitial);
}

class LocalAdsTest : public testing::GameTest {
protected:
    // The shipped local ad service, with the settings file in the data folder.
    void StartWithLocalAds(const std::string& settingsJson, bool overlay = false,
                           const std::function<void()>& profile = {}) {
        std::ofstream(dataDir.Path() / "settings.json") << settingsJson;
        runtime = std::make_unique<engine::Runtime>(engine::RuntimeConfig{true, dataDir.Path().string(), 7});
        local = dynamic_cast<engine::LocalAdService*>(&runtime->Get<GameServices>().Ads());
        ASSERT_NE(local, nullptr);
        if (overlay) local->SetPresenter(engine::AdOverlay::Presenter(*runtime));
        if (profile) profile();
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        runtime->RunFrames(5);
    }
    engine::LocalAdService* local = nullptr;
};

TEST_F(LocalAdsTest, WithoutFillEveryRequestStillAnswersAtOnce) {
    StartWithLocalAds(R"({"adAppKey": "k1", "adNoFill": "1"})");
    ASSERT_TRUE(local->IsInitialized());
    EXPECT_TRUE(local->LoadsFail());
    EXPECT_FALSE(RewardedAdHandler::IsReady());
    std::vector<bool> answers;
    int finished = 0;
    RewardedAdHandler::ShowRewarded(RewardedType::X3HomeCoins, [&](bool ok) { answers.push_back(ok); });
    InterstitialAdHandler::ShowInterstitial(InterstitialReason::ReturnHome, [&] { ++finished; });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(finished, 1);
    runtime->RunFrames(5);  // the loads asked for on the way fail as well, and answer nobody twice
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(RewardedAdHandler::IsReady());
}

TEST_F(LocalAdsTest, AShownAdOutlivesTheScreenAndAnswersOnceWhenClosed) {
    StartWithLocalAds(R"({"adAppKey": "k1"})", true);
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen) || RunUntilScreen(screens::kHomeScreen));
    ASSERT_TRUE(RewardedAdHandler::IsReady());
    std::vector<bool> answers;
    RewardedAdHandler::ShowRewarded(RewardedType::FailCoins, [&](bool ok) { answers.push_back(ok); });
    runtime->Tick();
    ASSERT_NE(runtime->FindEntity("AdOverlay"), nullptr);
    const int other =
        runtime->CurrentScreen() == screens::kHomeScreen ? screens::kBattleScreen : screens::kHomeScreen;
    runtime->LoadScreen(other);
    ASSERT_TRUE(RunUntilScreen(other));
    EXPECT_TRUE(answers.empty()) << "the ad is still up";
    engine::Entity* close = runtime->FindEntity("AdClose");
    ASSERT_NE(close, nullptr);
    runtime->RunFrames(static_cast<int>(engine::AdOverlay::kRewardedSeconds * 60) + 2);
    ASSERT_TRUE(engine::TapUi(*runtime, *close));
    runtime->RunFrames(4);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(runtime->FindEntity("AdOverlay"), nullptr);
}

TEST_F(LocalAdsTest, TheLocalServicesEventsLandInTheAnalyticsFile) {
    StartWithLocalAds(R"({"adAppKey": "k1"})");
    ASSERT_NE(ProgressionTracker::Instance(), nullptr);
    ProgressionTracker::Instance()->TrackAdWatched("WinCoins");
    std::ifstream in(dataDir.Path() / "analytics.jsonl");
    std::string line, last;
    while (std::getline(in, line)) last = line;
    EXPECT_NE(last.find(R"("name":"ad_watched")"), std::string::npos) << last;
    EXPECT_NE(last.find(R"("placement":"WinCoins")"), std::string::npos) << last;
    EXPECT_NE(last.find(R"("level":1)"), std::string::npos) << last;
}

// The revive ad is still up when the countdown runs out: its late reward must not bring the fighter
// back into a battle that was already lost.
TEST_F(LocalAdsTest, AReviveAdWatchedPastTheCountdownRevivesNobody) {
    StartWithLocalAds(R"({"adAppKey": "k1"})", true, [&] {
        Prefs().SetInt("NewPlayer", 1);  // a returning player on the third level, past the tutorials
        Prefs().SetInt("currentLevelSelected", 2);
        Prefs().SetInt("LevelUnlocked", 2);
    });
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->RunFrames(2);
    ASSERT_TRUE(RunUntil([] { return RewardedAdHandler::IsReady(); }, 20));
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    UnifiedCharacterHandler* player = gm->playerCH.Get();
    player->Die();
    runtime->RunFrames(70);  // the panel comes after one second
    RevivePanel* revive = CanvasData::Instance()->revivePanel.Get();
    ASSERT_TRUE(revive->IsOfferOpen());
    ASSERT_TRUE(revive->reviveBtn->Press());
    ASSERT_NE(runtime->FindEntity("AdOverlay"), nullptr);
    runtime->RunFrames(10 * 60 + 5);  // ten seconds of countdown run out behind the ad
    EXPECT_TRUE(gm->gameOver);
    engine::Entity* close = runtime->FindEntity("AdClose");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(engine::TapUi(*runtime, *close));  // watched to the end: a reward, but too late
    runtime->RunFrames(4);
    EXPECT_FALSE(gm->reviveUsed);
    EXPECT_FALSE(player->isAlive());
}

}  // namespace
}  // namespace game
