// The battle session on the real battle screen: start, waves, death and revive, win and fail.
#include "game/core/save_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_tutorials.h"
#include "game/retention/mission_types.h"
#include "game/shell/audio_manager.h"
#include "tests/game/battle_rig.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

using testing::BattleTest;
using State = GameManager::GameState;

// Plays whole battles on the real screen: EnterBattle opens one, BeginWave and Kill move its waves
// on, and RunGameSeconds lets the delayed panels and states arrive. Results are read from the
// session's flags, the profile, the panels and the logged ad events, whose order this helper
// keeps. Ads answer some frames after a button press, so a test must run frames before it looks,
// and an outcome other than the default has to be queued before the press.
std::vector<std::string> AdEventNames(const engine::ScriptedAdService& ads) {
    std::vector<std::string> names;
    for (const auto& e : ads.LoggedEvents()) names.push_back(e.name);
    return names;
}

TEST_F(BattleTest, BattleStartSetsFlagsSpeedAndStartEvents) {
    EnterBattle();
    EXPECT_TRUE(gm->gameStarted);
    EXPECT_FALSE(gm->reviveUsed);
    EXPECT_FALSE(gm->gameOver);
    EXPECT_EQ(gm->state, State::GearArrange) << "the first arranging phase opens with the battle";
    EXPECT_EQ(runtime->GetTime().targetFrameRate, 60);
    EXPECT_EQ(runtime->GetTime().vSyncCount, 0);
    // The toggle is on by default, but this player is below the speed-up's unlock level.
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    EXPECT_EQ(gm->coinsmanager->coins, 30.0f) << "gamedata.defaultCoins";
    ASSERT_EQ(AdEventNames(*ads), (std::vector<std::string>{"level_start"}));
    // The two services number levels differently: the ad event carries a whole number counted from
    // 1, analytics the index from 0 as text. The first level is therefore 1 here and "0" below.
    EXPECT_EQ(std::get<std::int64_t>(ads->LoggedEvents()[0].params.at("level")), 1);
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(std::get<std::string>(analytics->Events()[0].params.at("level")), "0");
}

TEST_F(BattleTest, SpeedUpToggleOffRunsTheBattleAtNormalSpeed) {
    EnterBattle(0, 0, [&] { Prefs().SetInt("SpeedUpToggle", 0); });
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
}

TEST_F(BattleTest, FirstBattlesWaitForTheCameraLaterOnesStartAtOnce) {
    // The camera reports on its first frame, the same frame as the session's start.
    EnterBattle(0, 1);
    EXPECT_EQ(gm->missionTutorials->gameplayInitializations, 1);
    EXPECT_EQ(gm->UIgearPurchase->initializations, 1);
    // Entering GearArrange is what sets off the tutorials, so a repeat of the state must not count
    // twice.
    gm->SwitchGameState(State::GearArrange);  // the camera reports again: the tutorials run once
    EXPECT_EQ(gm->missionTutorials->gameplayInitializations, 1);

    EnterBattle(2, 2);
    // The counters are read from the second battle's own objects, so they do not carry over what
    // the first battle counted.
    EXPECT_EQ(gm->missionTutorials->gameplayInitializations, 0)
        << "past the first levels only the shop opens";
    EXPECT_EQ(gm->UIgearPurchase->initializations, 1);
}

TEST_F(BattleTest, WavesRunThroughSubWavesAndBackToArranging) {
    EnterBattle();
    std::vector<State> seen;
    gm->onGameStateChanged.Subscribe([&](State s) { seen.push_back(s); });
    BeginWave();
    EXPECT_TRUE(gm->isteamActivated);
    // Kill is given the size of sub-wave 0 only, which clears the whole wave just when that is its
    // one sub-wave.
    ASSERT_EQ(waves->GetCurrentWave()->NumberOfSubwaves(), 1);
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    // The flag and the wave index change with the last kill, before any game time runs; only the
    // return to arranging is delayed.
    EXPECT_FALSE(gm->isteamActivated);
    EXPECT_EQ(waves->currentWaveIndex, 1);
    RunGameSeconds(2.5f);
    EXPECT_EQ(seen, (std::vector<State>{State::Combat, State::Transitioning, State::GearArrange}));

    // The second wave has two sub-waves: the next begins half a second after the first is cleared.
    BeginWave();
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    // The first sub-wave's enemies are gone, so the sub-wave index moves at once while the flag
    // stays off through the pause.
    EXPECT_EQ(waves->currentSubwaveIndex, 1);
    EXPECT_FALSE(gm->isteamActivated);
    RunGameSeconds(0.6f);
    EXPECT_TRUE(gm->isteamActivated);
    // The count is 2 while the second wave still has a sub-wave running, so the mission does not
    // wait for a whole wave to end.
    EXPECT_EQ(MissionTypes::Instance()->Progress(MissionTypesEnum::ClearWaves), 2);
}

TEST_F(BattleTest, AWinPaysOnceShowsItsPanelAfterASecondAndUnlocksTheNextLevel) {
    EnterBattle();
    // An index equal to the total means the last wave has been passed, which is how a won battle
    // is counted in the payout.
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    // The first outcome decides: the repeated win and the late fail must add no payment, no second
    // haptic and no fail panel.
    gm->OnWin();
    gm->OnFail();
    gm->OnWaveOver(true);  // a late wave-over cannot cancel the panel
    // The coins are in the profile before any game time runs; only the panel waits.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 88);
    EXPECT_EQ(haptics->Played(), (std::vector<engine::HapticKind>{engine::HapticKind::Success}));
    EXPECT_EQ(AudioManager::Instance()->lastPlayed, SoundType::WinSound);
    // The two steps, 0.9 and then 1.1 seconds in all, lie on either side of the one-second delay.
    RunGameSeconds(0.9f);
    EXPECT_FALSE(Shown(canvas->winPanel.Get()));
    RunGameSeconds(0.2f);
    ASSERT_TRUE(Shown(canvas->winPanel.Get()));
    EXPECT_FALSE(Shown(canvas->failPanel.Get()));
    EXPECT_EQ(Prefs().GetInt("CurrentXP", 0), 165);
    // This 1 is an index, the second level; the 1 in the win event below is the first level
    // counted from 1.
    EXPECT_EQ(Init::LevelUnlocked(), 1);
    EXPECT_TRUE(Init::instance()->PlayCoins);
    EXPECT_TRUE(Init::instance()->PlayExp);
    EXPECT_EQ(AdEventNames(*ads), (std::vector<std::string>{"level_start", "win"}));
    EXPECT_EQ(std::get<std::int64_t>(ads->LoggedEvents()[1].params.at("level")), 1)
        << "the level that was played";
}

TEST_F(BattleTest, AFailPaysForTheWavesReachedAndShowsItsPanel) {
    EnterBattle(1, 1);
    waves->currentWaveIndex = 2;
    gm->OnFail();
    gm->OnFail();
    gm->OnWin();
    // Worked out after the payment from a wave index that has not moved. A second payment would
    // leave twice this amount in the profile.
    const int paid = gm->CalcExpectedCoins(GameManager::kCoinsPerWave);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), paid);
    RunGameSeconds(1.1f);
    FailPanel* panel = canvas->failPanel.Get();
    ASSERT_TRUE(Shown(panel));
    EXPECT_FALSE(Shown(canvas->winPanel.Get()));
    // The text counts waves from 1, so index 2 reads as 3.
    EXPECT_EQ(panel->WaveText->Text(), "Wave:3 / " + std::to_string(waves->GetTotalWaves()));
    EXPECT_EQ(panel->coinsWon->Text(), std::to_string(paid));
    EXPECT_EQ(Init::FailedOnce(), 1);
    EXPECT_EQ(Prefs().GetInt("LevelFailedPref", 0), 1);
    EXPECT_EQ(Init::LevelUnlocked(), 1) << "a fail unlocks nothing";
    // The amount paid is also left with the ads manager as the base of a later offer on the home
    // screen.
    EXPECT_EQ(AdsManager::Instance()->pendingHomeCoinOfferBase, paid);
    EXPECT_EQ(AdEventNames(*ads), (std::vector<std::string>{"level_start", "lose"}));

    ASSERT_TRUE(panel->noThanksButton->Press());
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
}

TEST_F(BattleTest, DeathOffersOneReviveAndTheSecondDeathFails) {
    EnterBattle();
    BeginWave();
    player->Die();
    // A first death only leaves the revive pending; the battle is not over until the offer is
    // declined, runs out or a second death follows.
    EXPECT_TRUE(gm->IsRevivePending());
    EXPECT_FALSE(gm->gameOver);
    RevivePanel* revive = canvas->revivePanel.Get();
    RunGameSeconds(0.9f);
    EXPECT_FALSE(Shown(revive));
    RunGameSeconds(0.2f);
    ASSERT_TRUE(Shown(revive));
    // The wait before the panel is not taken from the countdown: 1.1 seconds after the death it
    // still shows the full ten.
    EXPECT_EQ(revive->timerTxt->Text(), "10");

    ASSERT_TRUE(revive->reviveBtn->Press());
    EXPECT_FALSE(revive->reviveBtn->interactable) << "one request at a time";
    // The ad's answer comes frames later. The wait is bounded and the flag is asserted after it,
    // so an answer that never comes fails the test instead of hanging it.
    RunUntil([&] { return gm->reviveUsed; }, 10);
    ASSERT_TRUE(gm->reviveUsed);
    EXPECT_TRUE(player->isAlive());
    EXPECT_FALSE(Shown(revive));
    EXPECT_EQ(gm->state, State::Combat);
    EXPECT_TRUE(gm->isteamActivated) << "the wave restarts";
    EXPECT_EQ(MissionTypes::Instance()->Progress(MissionTypesEnum::WatchRewardedVideos), 1);
    // The revive logs a level start of its own, after the watched ad.
    EXPECT_EQ(AdEventNames(*ads), (std::vector<std::string>{"level_start", "ad_watched", "level_start"}));

    // The revive has been used, so this death skips the pending state and ends the battle within
    // the call.
    player->Die();
    EXPECT_TRUE(gm->gameOver) << "no second revive: straight to the fail";
    EXPECT_FALSE(gm->IsRevivePending());
    RunGameSeconds(1.1f);
    EXPECT_TRUE(Shown(canvas->failPanel.Get()));
    EXPECT_FALSE(Shown(revive));
}

TEST_F(BattleTest, ReviveRefusedByThePacingFailsAtOnce) {
    EnterBattle();
    // Raising this limit puts the first level below it, so no offer is made and the death is a
    // fail straight away.
    AdsManager::Instance()->reviveOnboardingLevel = 2;
    player->Die();
    EXPECT_TRUE(gm->gameOver);
    EXPECT_FALSE(gm->IsRevivePending());
}

TEST_F(BattleTest, ReviveOfferEndsInAFailWhenDeclinedOrTimedOut) {
    EnterBattle();
    player->Die();
    RunGameSeconds(1.1f);
    RevivePanel* revive = canvas->revivePanel.Get();
    ASSERT_TRUE(Shown(revive));
    ASSERT_TRUE(revive->noThanksButton->Press());
    EXPECT_TRUE(gm->gameOver);
    EXPECT_FALSE(Shown(revive));

    EnterBattle();
    player->Die();
    RunGameSeconds(1.1f);
    // The pointer from the first battle belongs to a screen that has been left, so the panel is
    // fetched again.
    revive = canvas->revivePanel.Get();
    // The panel opened one second after the death, so about 0.1 of its ten seconds has gone.
    // Another 9.5 leaves about 0.4, shown rounded up as 1; the 0.6 after that passes the end.
    RunGameSeconds(9.5f);
    EXPECT_FALSE(gm->gameOver);
    EXPECT_EQ(revive->timerTxt->Text(), "1");
    RunGameSeconds(0.6f);
    EXPECT_TRUE(gm->gameOver) << "ten seconds of game time";
    EXPECT_EQ(revive->timerTxt->Text(), "0");
}

TEST_F(BattleTest, AFailedReviveAdKeepsTheCountdownGoing) {
    EnterBattle();
    player->Die();
    RunGameSeconds(1.1f);
    RevivePanel* revive = canvas->revivePanel.Get();
    // Queued before the press, because the request made by the press is the one that takes it.
    ads->QueueOutcome(engine::AdOutcome::Skipped);
    ASSERT_TRUE(revive->reviveBtn->Press());
    runtime->RunFrames(3);
    EXPECT_FALSE(gm->reviveUsed);
    // A press turns the button off, so finding it on again shows that the skipped ad was answered
    // and the player may retry.
    EXPECT_TRUE(revive->reviveBtn->interactable);
    EXPECT_TRUE(Shown(revive));
    EXPECT_TRUE(revive->IsOfferOpen());
}

TEST_F(BattleTest, AReviveAnswerAfterTheBattleWasLostChangesNothing) {
    EnterBattle();
    player->Die();
    RunGameSeconds(1.1f);
    RevivePanel* revive = canvas->revivePanel.Get();
    ASSERT_TRUE(revive->reviveBtn->Press());
    ASSERT_TRUE(revive->noThanksButton->Press());  // refused while the ad was still on its way
    ASSERT_TRUE(gm->gameOver);
    // Lets the ad's answer arrive after the loss. No outcome was queued, and an unqueued ad grants
    // the revive in the earlier test, so it is the ended battle that must hold it back.
    runtime->RunFrames(3);
    EXPECT_TRUE(gm->gameOver);
    EXPECT_FALSE(gm->reviveUsed);
    EXPECT_FALSE(player->isAlive());
    // Called directly as well, so the rule is shown to hold in the session itself and not just in
    // the panel.
    gm->OnRevive();
    EXPECT_TRUE(gm->gameOver) << "a battle ends once";
    EXPECT_FALSE(player->isAlive());
}

// A death whose revive panel is still to appear when the wave ends (the kills that cleared it were
// already in flight) must still end in a revive or a fail.
TEST_F(BattleTest, AWaveEndingWhileAReviveIsPendingKeepsTheOffer) {
    EnterBattle();
    BeginWave();
    player->Die();
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    // The wave is over while the revive is still pending, so two delayed steps now overlap: the
    // return to arranging and the panel.
    EXPECT_FALSE(gm->isteamActivated);
    RunGameSeconds(1.1f);
    RevivePanel* revive = canvas->revivePanel.Get();
    ASSERT_TRUE(Shown(revive)) << "the wave-over must not cancel the revive panel";
    ASSERT_TRUE(revive->noThanksButton->Press());
    EXPECT_TRUE(gm->gameOver);
}

TEST_F(BattleTest, TheRewardedOfferPaysTheCoinsOnceMore) {
    EnterBattle();
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    RunGameSeconds(1.1f);
    WinPanel* panel = canvas->winPanel.Get();
    ASSERT_TRUE(Shown(panel->tripleCoinsButton.Get()));

    ads->QueueOutcome(engine::AdOutcome::Skipped);
    ASSERT_TRUE(panel->tripleCoinsButton->Press());
    runtime->RunFrames(3);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 88) << "a failed ad grants nothing and leaves the panel";
    EXPECT_TRUE(Shown(panel));
    EXPECT_TRUE(panel->tripleCoinsButton->interactable);

    ASSERT_TRUE(panel->tripleCoinsButton->Press());
    runtime->RunFrames(2);
    // The offer adds the base amount once, 88 + 88 = 176, whatever the button's name suggests.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 176);
    EXPECT_EQ(panel->CoinsText->Text(), "+176");
    EXPECT_EQ(MissionTypes::Instance()->Progress(MissionTypesEnum::WatchRewardedVideos), 1);
    EXPECT_FALSE(panel->tripleCoinsButton->Press()) << "spent: no second payment during the fade";
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    // Read again on the home screen, so that a payment made during the fade would show.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 176);
    EXPECT_EQ(AdEventNames(*ads).back(), "ad_watched");
    EXPECT_EQ(std::get<std::string>(ads->LoggedEvents().back().params.at("placement")), "WinCoins");
}

TEST_F(BattleTest, TheFailPanelsOfferPaysOnceMoreAndIsHiddenWithoutCoins) {
    EnterBattle();
    waves->currentWaveIndex = 4;
    gm->OnFail();
    RunGameSeconds(1.1f);
    FailPanel* panel = canvas->failPanel.Get();
    ASSERT_TRUE(panel->tripleCoinsButton->Press());
    runtime->RunFrames(2);
    // The fail itself paid 40, and the offer adds the same 40 again.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 80);
    EXPECT_EQ(panel->coinsWon->Text(), "80");
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));

    EnterBattle();
    // Set before OnFail so that the panel's base comes out as 0; an offer to repeat nothing is
    // hidden.
    gm->gamedata->coinsMultiplierRate = 0.0f;
    gm->OnFail();
    RunGameSeconds(1.1f);
    EXPECT_EQ(canvas->failPanel->baseCoins, 0);
    EXPECT_FALSE(Shown(canvas->failPanel->tripleCoinsButton.Get()));
    // The rate was changed in a record reached through a pointer, so it is put back and not left
    // at 0 for a later user.
    gm->gamedata->coinsMultiplierRate = 1.0f;
}

TEST_F(BattleTest, LeavingABattleKeepsARunToContinue) {
    EnterBattle();
    BeginWave();
    Kill(waves->GetCurrentWave()->NumberOfEnemies(0));
    // Long enough to get through the transition and back to arranging, so the battle is left
    // between two waves.
    RunGameSeconds(2.5f);
    ASSERT_EQ(waves->currentWaveIndex, 1);
    auto* home = runtime->FindEntity("Home")->GetComponent<ButtonView>();
    ASSERT_TRUE(home->Press());
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    // 0 is a saved run here, not the lack of one: without a saved run the value is -1.
    EXPECT_EQ(Init::GameSaved(), 0);
    auto record = SaveManager::LoadGame();
    ASSERT_TRUE(record);
    // The stored index is that of the next wave to fight, not the one just cleared.
    EXPECT_EQ(record->waveIndex, 1);
}

}  // namespace
}  // namespace game
