// The real screens headless on an empty data folder: a new player's first battle, its win, and the
// next start of the game on the same folder.
#include "game/battle/wave_manager.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/economy/powerups_manager.h"
#include "game/screens/screens.h"
#include "game/shell/auto_powerups.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/game_test_support.h"

#include <vector>

namespace game {
namespace {

using testing::GameTest;

class FirstRunScenario : public GameTest {
protected:
    std::vector<int> loaded;
    void Track() {
        loaded.clear();
        runtime->OnScreenLoaded.Subscribe([this](int screen) { loaded.push_back(screen); });
    }
};

TEST_F(FirstRunScenario, FirstBattleOpensDirectlyAWinPaysAndTheNextStartOpensHome) {
    StartGame();
    Track();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    EXPECT_EQ(loaded, (std::vector<int>{screens::kBattleScreen})) << "a new player skips the home screen";
    EXPECT_EQ(Prefs().GetInt("NewPlayer", 0), 1);

    runtime->Tick();  // the battle's first frame starts the session
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    WaveManager* waves = gm->waveManager.Get();
    ASSERT_NE(waves, nullptr);
    ASSERT_EQ(waves->GetTotalWaves(), 10);
    ASSERT_EQ(Init::CurrentLevelSelected(), 0);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 0);

    // Forced as the wave controller does it after the last wave: the index has moved past it.
    waves->currentWaveIndex = waves->GetTotalWaves();
    gm->OnWin();
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 88) << "credited at the moment of the win";

    WinPanel* panel = CanvasData::Instance()->winPanel.Get();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsShown(panel));
    ASSERT_TRUE(RunUntil([&] { return IsShown(panel); }, 120));
    EXPECT_EQ(panel->CoinsText->Text(), "+88");
    EXPECT_EQ(panel->xpText->Text(), "+165");
    EXPECT_EQ(Init::LevelUnlocked(), 1);
    EXPECT_EQ(Init::CurrentLevelSelected(), 1);

    // The game closes here, without pressing anything; the profile was committed at exit.
    runtime.reset();
    StartGame();
    Track();
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    EXPECT_EQ(loaded, (std::vector<int>{screens::kHomeScreen}));
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 88);
    runtime->Tick();
    auto* home = runtime->FindComponent<HomeScreenManager>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->coinsText->Text(), "88");
    EXPECT_EQ(home->levelText->Text(), "Level 2");
}

TEST_F(FirstRunScenario, PlayingTheFirstBattleThroughItsWavesPaysTheSame) {
    StartGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    GameManager* gm = GameManager::Instance();
    WaveManager* waves = gm->waveManager.Get();
    auto* start = waves->startWaveButton.Get();
    ASSERT_NE(start, nullptr);
    // Each wave starts from its button; the stand-in fighters fall by themselves.
    for (int wave = 0; wave < waves->GetTotalWaves(); ++wave) {
        ASSERT_TRUE(RunUntil([&] { return start->Visible(); }, 1200)) << "wave " << wave;
        ASSERT_TRUE(start->Press());
        // A kill threshold opens the powerup panel; the player picks as the built-in player does.
        ASSERT_TRUE(RunUntil(
            [&] {
                if (PowerupsManager* p = PowerupsManager::Instance(); p && p->powerUpContainer) {
                    if (ButtonView* choice = ChoosePowerupButton(*p->powerUpContainer)) choice->Press();
                }
                return waves->currentWaveIndex > wave || gm->gameOver;
            },
            6000))
            << "wave " << wave;
    }
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 88);
    ASSERT_TRUE(RunUntil([&] { return IsShown(CanvasData::Instance()->winPanel.Get()); }, 120));

    // Continue leads home, where the level has moved on.
    ASSERT_TRUE(CanvasData::Instance()->winPanel->Button->Press());
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
}

}  // namespace
}  // namespace game
