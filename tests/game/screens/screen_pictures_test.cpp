// The home screen and the battle screen's win panel drawn by the software renderer: readable pictures,
// not blank ones. Set COGSTORM_SCREENSHOT_DIR to keep the PNGs.
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/battle/wave_manager.h"
#include "game/board/gear.h"
#include "game/core/canvas_data.h"
#include "game/core/end_panels.h"
#include "game/core/game_manager.h"
#include "game/core/init.h"
#include "game/monetisation/revive_panel.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using testing::GameTest;

// Brings the game to a chosen state, draws it and checks the picture in two ways: the expected
// screen or panel is up where the test can ask for it, and the frame holds more than 20 distinct
// colours, so exactly 20 fails. Profile values are written after the runtime starts and before the
// game is installed on it. Battles are reached through the home screen and LoadGame, then pushed
// straight to the wanted moment by calls on the game objects, not played out.
class ScreenPictures : public GameTest {
protected:
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
};

TEST_F(ScreenPictures, HomeAndTheWinPanelAreDrawn) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    // These 40 frames also carry the start-up to the home screen, which is why the screen is
    // checked only after the picture is saved.
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 40, PicturePath("home")));
    ASSERT_EQ(runtime->CurrentScreen(), screens::kHomeScreen);
    EXPECT_GT(Colours(), 20u);

    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 20, PicturePath("battle")));
    EXPECT_GT(Colours(), 20u);
    GameManager* gm = GameManager::Instance();
    // A battle that was played and won ends with the wave index equal to the total, so the index
    // is moved there before OnWin is called directly.
    gm->waveManager->currentWaveIndex = gm->waveManager->GetTotalWaves();
    gm->OnWin();
    // The win panel is not up at once after OnWin; the 60 frames give it time to appear before
    // IsShown is asked.
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 60, PicturePath("battle_win")));
    ASSERT_TRUE(IsShown(CanvasData::Instance()->winPanel.Get()));
    EXPECT_GT(Colours(), 20u);
}

TEST_F(ScreenPictures, TheReviveOfferAndTheFailPanelAreDrawn) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    // The revive offer is pictured with a rewarded ad ready, set before the game is installed.
    ads->SetReady(engine::AdType::Rewarded, true);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->RunFrames(5);
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm->playerCH);
    // Death leads first to the revive offer; the fail panel follows only when that offer is
    // refused below, so one battle supplies both pictures.
    gm->playerCH->Die();
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 90, PicturePath("battle_revive")));
    RevivePanel* revive = CanvasData::Instance()->revivePanel.Get();
    ASSERT_TRUE(IsShown(revive));
    EXPECT_GT(Colours(), 20u);

    ASSERT_TRUE(revive->noThanksButton);
    revive->noThanksButton->Press();
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 90, PicturePath("battle_fail")));
    ASSERT_TRUE(IsShown(CanvasData::Instance()->failPanel.Get()));
    EXPECT_GT(Colours(), 20u);
}

TEST_F(ScreenPictures, TheGearPopupIsDrawn) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    runtime->RunFrames(5);
    // This gear is made on its own entity and never placed on the board; the popup is opened on it
    // directly, with the type, weapon and level set beforehand.
    auto* gear = runtime->CreateEntity("IceBallGear")->AddComponent<Gear>();
    gear->gearType = GearType::Weapon;
    gear->weaponType = WeaponType::IceBall;
    gear->gearLevel = 1;
    GameManager::Instance()->OpenGearPopup(gear);
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 20, PicturePath("battle_gear_popup")));
    EXPECT_GT(Colours(), 20u);
}

// A later level's five-by-five board with its three motors: every row between the battlefield and the
// START WAVE button.
TEST_F(ScreenPictures, ALargeBoardIsDrawn) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    // The selected level and the unlocked level are both set to 6, so the selection does not lie
    // beyond what the profile has unlocked.
    Prefs().SetInt("currentLevelSelected", 6);
    Prefs().SetInt("LevelUnlocked", 6);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    Init::instance()->LoadGame();
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    // Guards the picture's subject: a smaller board of another level could also pass the colour
    // count.
    ASSERT_EQ(Init::CurrentLevelSelected(), 6);
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 30, PicturePath("battle_large_board")));
    EXPECT_GT(Colours(), 20u);
}

}  // namespace
}  // namespace game
