// The powerup panel and the speed-up button drawn by the software renderer. Set COGSTORM_SCREENSHOT_DIR
// to keep the PNG.
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/economy/coins_manager.h"
#include "game/economy/powerup_container.h"
#include "game/economy/powerups_manager.h"
#include "tests/game/battle_rig.h"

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

}  // namespace
}  // namespace game
