// Whole battles on the real screens: a death with its revive, a saved run continued to the end, a run
// saved on another level, and the campaign's last level won again and again.
#include "engine/services/local_ad_service.h"
#include "game/battle/enemy_spawner_hut.h"
#include "game/core/game_save_popup.h"
#include "game/core/save_manager.h"
#include "game/monetisation/ads_manager.h"
#include "game/retention/mission_types.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/battle_rig.h"

#include <memory>

namespace game {
namespace {

using State = GameManager::GameState;

class RunScenarioTest : public testing::BattleTest {
protected:
    // The level's own wave list, as authored.
    const WaveData& LevelWaves(int level) const {
        return Init::instance()->map->waveDatas[static_cast<std::size_t>(level)];
    }
    int LastLevel() const { return static_cast<int>(Init::instance()->map->waveDatas.size()) - 1; }

    // The kills that clear waves `from` .. `to` - 1 of a level by the rules: every enemy of every
    // sub-wave, and a wave's hut once.
    int KillsToClear(int level, int from, int to) const {
        int kills = 0;
        const auto& list = LevelWaves(level).waves;
        for (int w = from; w < to; ++w) {
            const Wave& wave = list[static_cast<std::size_t>(w)];
            kills += wave.netEnemiesToSpawn() + (wave.SpawnHut ? 1 : 0);
        }
        return kills;
    }

    // After the current sub-wave has begun (its spawn routine has set its kill target): its hut falls
    // while it stands, then its enemies.
    void ClearSubWave() {
        if (EnemySpawnerHut* hut = waves->activeHut.Get(); hut && hut->isAlive()) hut->DestroyHut();
        Kill(waves->spawnedEnemy - waves->zombiesLeft);
    }

    // The start button shows once the battlefield has scrolled on and the HUD has seen it.
    void PressStartWave() {
        ASSERT_TRUE(RunUntil([&] { return waves->startWaveButton->Visible(); }))
            << "wave " << waves->currentWaveIndex + 1 << " can be started";
        BeginWave();
    }

    // Plays the current wave from the start button to its end: the battle is won, or the battlefield
    // has scrolled on and the next wave waits for its button.
    void FightCurrentWave() {
        const int wave = waves->currentWaveIndex;
        PressStartWave();
        const int subwaves = waves->GetCurrentWave()->NumberOfSubwaves();
        for (int s = 0; s < subwaves; ++s) {
            ASSERT_TRUE(RunUntil([&] { return waves->currentSubwaveIndex == s && waves->IsZombieLeft(); }))
                << "wave " << wave + 1 << " sub-wave " << s + 1 << " began";
            ClearSubWave();
        }
        ASSERT_TRUE(RunUntil([&] { return gm->gameOver || gm->state == State::GearArrange; }, 5000));
    }
    void FightToTheEnd() {
        while (!gm->gameOver && !HasFatalFailure()) FightCurrentWave();
    }

    // The battle of the profile's selected level, opened from the home screen's play button.
    void PlayFromHome() {
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->Tick();
        ASSERT_TRUE(runtime->FindComponent<HomeScreenManager>()->playButton->Press());
        EnterOpenedBattle();
    }
    void EnterOpenedBattle() {
        ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
        runtime->Tick();
        gm = GameManager::Instance();
        waves = gm->waveManager.Get();
        player = gm->playerCH.Get();
        canvas = CanvasData::Instance();
        runtime->RunFrames(2);
    }
};

// Level 1 with default tuning: a win pays 8 coins a wave for T + 1 waves and 5 x 3 experience a wave
// for T + 1 waves ((L + 1)^1.1 = 1).
TEST_F(RunScenarioTest, DeathRevivesThroughARewardedAdAndTheBattleIsWon) {
    StartRuntime();
    // The ad service the game ships with, instead of the scripted one.
    auto local = std::make_unique<engine::LocalAdService>(runtime->Queue());
    engine::LocalAdService* adService = local.get();
    runtime->Get<GameServices>().SetAds(std::move(local));
    ads = nullptr;
    Prefs().SetInt("NewPlayer", 1);
    const int coinsBefore = 500;
    Prefs().SetInt("Coins", coinsBefore);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    PlayFromHome();
    const int total = waves->GetTotalWaves();
    ASSERT_EQ(total, static_cast<int>(LevelWaves(0).waves.size()));
    ASSERT_GE(total, 2);
    ASSERT_TRUE(adService->IsReady(engine::AdType::Rewarded)) << "loaded since start-up";

    FightCurrentWave();
    ASSERT_EQ(waves->currentWaveIndex, 1);
    // The second wave: one enemy falls, then the fighter dies.
    PressStartWave();
    ASSERT_TRUE(RunUntil([&] { return waves->IsZombieLeft(); }));
    Kill(1);
    player->Die();
    RunGameSeconds(1.1f);
    RevivePanel* revive = canvas->revivePanel.Get();
    ASSERT_TRUE(Shown(revive));
    ASSERT_TRUE(revive->reviveBtn->Press());
    ASSERT_TRUE(RunUntil([&] { return gm->reviveUsed; }, 10)) << "the ad ends on the next frame";
    EXPECT_TRUE(player->isAlive());
    EXPECT_FALSE(gm->gameOver);
    EXPECT_EQ(gm->state, State::Combat);
    EXPECT_EQ(waves->currentWaveIndex, 1) << "the same wave";
    EXPECT_EQ(waves->currentSubwaveIndex, 0) << "from its first sub-wave";
    EXPECT_EQ(waves->zombiesLeft, 0);
    EXPECT_EQ(MissionTypes::Instance()->Progress(MissionTypesEnum::WatchRewardedVideos), 1);

    // The restarted wave is fought from its start, then every wave after it.
    const int subwaves = waves->GetCurrentWave()->NumberOfSubwaves();
    for (int s = 0; s < subwaves; ++s) {
        ASSERT_TRUE(RunUntil([&] { return waves->currentSubwaveIndex == s && waves->IsZombieLeft(); }));
        ClearSubWave();
    }
    ASSERT_TRUE(RunUntil([&] { return gm->gameOver || gm->state == State::GearArrange; }, 5000));
    FightToTheEnd();

    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(waves->currentWaveIndex, total) << "past the last wave: won";
    EXPECT_EQ(waves->netZombiesKilled, KillsToClear(0, 0, total) + 1) << "the kill before the death counts";
    EXPECT_EQ(Prefs().GetInt("Coins", 0), coinsBefore + 8 * (total + 1));
    RunGameSeconds(1.1f);
    ASSERT_TRUE(Shown(canvas->winPanel.Get()));
    EXPECT_EQ(canvas->winPanel->CoinsText->Text(), "+" + std::to_string(8 * (total + 1)));
    EXPECT_EQ(canvas->winPanel->xpText->Text(),
              "+" + std::to_string(gm->gamedata->xpPerWave * gm->gamedata->xpMultiplier * (total + 1)));
    EXPECT_EQ(Init::LevelUnlocked(), 1);
    EXPECT_FALSE(Shown(revive));
}

// Wave 3 of level 1 continued from the home screen's question and fought to the win.
TEST_F(RunScenarioTest, ASavedRunContinuesAtItsWaveAndIsWon) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    Prefs().SetInt("Coins", 40);
    SaveManager::SaveGame({2, 40, {}, {}});
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    auto* popup = runtime->FindComponent<GameSavePopup>();
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(popup->infoText->Text(), "Continue from wave 3?");
    ASSERT_TRUE(popup->continueButton->Press());
    EnterOpenedBattle();
    const int total = waves->GetTotalWaves();
    ASSERT_GT(total, 3);
    EXPECT_EQ(waves->currentWaveIndex, 2);
    EXPECT_EQ(waves->GetWaveProgess(), "WAVE 3/" + std::to_string(total));

    FightCurrentWave();
    EXPECT_EQ(waves->currentWaveIndex, 3) << "on to the fourth wave";
    EXPECT_EQ(waves->GetWaveProgess(), "WAVE 4/" + std::to_string(total));
    FightToTheEnd();
    EXPECT_EQ(waves->netZombiesKilled, KillsToClear(0, 2, total)) << "the first two waves were not fought";
    // A win pays for every wave of the level, whichever wave the battle was continued at.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 40 + 8 * (total + 1));
    RunGameSeconds(1.1f);
    EXPECT_TRUE(Shown(canvas->winPanel.Get()));
    EXPECT_FALSE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::LevelUnlocked(), 1);
}

// A run saved on level 9 neither continues on level 2 nor survives a battle of level 2; a run of
// level 2 itself is still offered there.
TEST_F(RunScenarioTest, ARunSavedOnAnotherLevelIsNotContinued) {
    engine::LogCapture log;
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    Prefs().SetInt("LevelUnlocked", 9);
    Prefs().SetInt("currentLevelSelected", 8);
    SaveManager::SaveGame({3, 0, {4.0f, 0.0f, 0.0f}, {}});
    ASSERT_EQ(Init::GameSaved(), 8);
    Prefs().SetInt("currentLevelSelected", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    EXPECT_FALSE(Shown(runtime->FindComponent<GameSavePopup>(true))) << "level 2 has no run to continue";
    EXPECT_TRUE(SaveManager::HasSavedGame()) << "kept until another level is played";

    Init::instance()->loadingSavedGame = true;  // as if continued anyway
    ASSERT_TRUE(runtime->FindComponent<HomeScreenManager>()->playButton->Press());
    EnterOpenedBattle();
    EXPECT_EQ(Init::CurrentLevelSelected(), 1);
    EXPECT_EQ(waves->currentWaveIndex, 0) << "level 2 from its first wave";
    EXPECT_EQ(waves->GetTotalWaves(), static_cast<int>(LevelWaves(1).waves.size()));
    EXPECT_NE(player->GetEntity().Position().x, 4.0f);
    EXPECT_FALSE(SaveManager::HasSavedGame());
    EXPECT_EQ(Init::GameSaved(), -1);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "SaveManager: saved run of level index 8 discarded: level index 1 was started."));

    // The same run saved on level 2 is offered there.
    SaveManager::SaveGame({3, 0, {}, {}});
    Init::instance()->LoadHomeScreen();
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    auto* popup = runtime->FindComponent<GameSavePopup>();
    ASSERT_TRUE(Shown(popup));
    EXPECT_EQ(popup->infoText->Text(), "Continue from wave 4?");
}

// Beating the last authored level keeps it selected; played again it has its own waves, not none.
TEST_F(RunScenarioTest, TheLastLevelWonTwiceStaysTheLastLevelWithRealWaves) {
    StartGame();
    const int last = LastLevel();
    runtime.reset();
    EnterBattle(last, last);
    const int total = static_cast<int>(LevelWaves(last).waves.size());
    ASSERT_GT(total, 0);
    for (int win = 1; win <= 2; ++win) {
        SCOPED_TRACE(win);
        ASSERT_EQ(Init::CurrentLevelSelected(), last);
        ASSERT_EQ(waves->GetTotalWaves(), total);
        // Straight to the last wave, as a continued run would start it.
        waves->currentWaveIndex = total - 1;
        FightCurrentWave();
        ASSERT_TRUE(gm->gameOver);
        RunGameSeconds(1.1f);
        ASSERT_TRUE(Shown(canvas->winPanel.Get()));
        EXPECT_EQ(Init::CurrentLevelSelected(), last) << "no level past the last";
        EXPECT_EQ(Init::LevelUnlocked(), last);
        EXPECT_EQ(Init::IsLevelUnlocked(last), std::make_pair(true, true)) << "beaten and playable";
        EXPECT_EQ(Init::CurrentMapId(), Init::instance()->DetermineMapId(last));
        ASSERT_TRUE(canvas->winPanel->Button->Press());
        PlayFromHome();
    }
    EXPECT_EQ(waves->GetTotalWaves(), total);
    EXPECT_EQ(waves->currentWaveIndex, 0);
    BeginWave();
    EXPECT_TRUE(waves->IsWaveRunning()) << "a real wave, not an instant win";
    EXPECT_FALSE(gm->gameOver);
}

}  // namespace
}  // namespace game
