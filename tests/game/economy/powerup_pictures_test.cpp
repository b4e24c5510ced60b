// The powerup panel and the speed-up button drawn by the software renderer. Set COGSTORM_SCREENSHOT_DIR
// to keep the PNG.
#include "engine/platform/window.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/economy/coins_manager.h"
#include "game/economy/powerup_container.h"
#include "game/economy/powerups_manager.h"
#include "tests/engine/platform/require_display.h"
#include "tests/game/battle_rig.h"

#include <SDL_image.h>

#include <cstdlib>
#include <set>

namespace game {
namespace {

using PowerupPictures = testing::BattleTest;

TEST_F(PowerupPictures, ThePowerupPanelIsDrawnOverTheStoppedBattle) {
    EnterBattle(1, 1, [this] { Prefs().SetInt("PlayerLevel", 2); });
    BeginWave();
    CoinsManager::Instance()->coins = 40.0f;
    PowerupsManager* powerups = PowerupsManager::Instance();
    // One level of each, so the cards show a lit star and the prices have risen.
    for (int i = 0; i < static_cast<int>(powerups->powerupDataArray.size()); ++i) powerups->Claim(i);
    powerups->ShowPoweruppanel();
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    const auto path =
        ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / "battle_powerups.png";
    // The cards are in after 0.6 s of real time.
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 60, path.string()));
    std::vector<std::uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
    EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 20u);
    EXPECT_TRUE(PowerupsManager::Instance()->powerUpContainer->IsOpen());
}

// In a real window (ctest runs the WindowPictures tests under xvfb-run): the panel drawn by the
// window's own renderer over the stopped battle.
using WindowPicturesPowerups = testing::BattleTest;

TEST_F(WindowPicturesPowerups, ThePanelIsDrawnInAWindow) {
    REQUIRE_DISPLAY();
    EnterBattle(1, 1, [this] { Prefs().SetInt("PlayerLevel", 2); });
    BeginWave();
    CoinsManager::Instance()->coins = 60.0f;
    PowerupsManager::Instance()->ShowPoweruppanel();
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    const auto path =
        ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / "window_battle_powerups.png";
    engine::WindowOptions options;
    options.frames = 60;
    options.screenshotPath = path.string();
    ASSERT_EQ(engine::RunWindowLoop(*runtime, options), 0);
    EXPECT_TRUE(PowerupsManager::Instance()->powerUpContainer->IsOpen());
    SDL_Surface* picture = IMG_Load(path.string().c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->w, 0);
    SDL_FreeSurface(picture);
}

}  // namespace
}  // namespace game
