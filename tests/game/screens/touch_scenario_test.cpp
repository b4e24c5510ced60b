// The screens as a player uses them: touches on the drawn buttons, through the input and the UI.
#include "engine/input/input.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/wave_manager.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/core/save_manager.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameTest;

class TouchScenario : public GameTest {
protected:
    // A tap in the middle of the named element, as the mouse or a finger makes it.
    void Tap(const std::string& name) { TapElement(name); }
    // Every entry to the home screen deals a reward packet over it: its free card, then on.
    void TakeThePacket() {
        Tap("PacketOpen");
        Tap("PacketCard0");
        Tap("PacketClose");
    }
};

TEST_F(TouchScenario, PlayFromHomeWinAndContinueBackHome) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    TakeThePacket();
    const int coinsBefore = Prefs().GetInt("Coins", 0);  // the free card may have paid some
    Tap("PlayButton");
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();

    GameManager* gm = GameManager::Instance();
    Tap("StartWave");
    EXPECT_TRUE(gm->isteamActivated) << "the wave began from the touch";

    gm->waveManager->currentWaveIndex = gm->waveManager->GetTotalWaves();
    gm->OnWin();
    ASSERT_TRUE(RunUntil([&] { return IsShown(CanvasData::Instance()->winPanel.Get()); }, 120));
    Tap("Continue");
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    EXPECT_EQ(Prefs().GetInt("Coins", 0), coinsBefore + 88);
}

TEST_F(TouchScenario, TheHomeButtonKeepsTheRunAndTheQuestionContinuesIt) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    EXPECT_FALSE(runtime->FindEntity("SavePopup")->ActiveSelf());
    TakeThePacket();
    Tap("PlayButton");
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    GameManager::Instance()->waveManager->currentWaveIndex = 3;
    Tap("Home");
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->Tick();
    ASSERT_TRUE(runtime->FindEntity("SavePopup")->ActiveInHierarchy());
    Tap("Continue");
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->Tick();
    EXPECT_EQ(GameManager::Instance()->waveManager->currentWaveIndex, 3);
}

}  // namespace
}  // namespace game
