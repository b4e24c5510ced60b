// Long balances drawn by the software renderer, to see that the widest compact figures still fit
// their plates. Set COGSTORM_SCREENSHOT_DIR to keep the PNGs.
#include "engine/render/screenshot.h"
#include "engine/ui/ui_text.h"
#include "game/economy/coins_manager.h"
#include "game/screens/screens.h"
#include "tests/game/battle_rig.h"

#include <cstdlib>

namespace game {
namespace {

using testing::BattleTest;

std::filesystem::path PictureDir(const std::filesystem::path& fallback) {
    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    return (keep && *keep) ? std::filesystem::path(keep) : fallback;
}

TEST_F(BattleTest, TheWidestBalancesAreDrawnOnBothBars) {
    EnterBattle(0, 0, [this] {
        Prefs().SetInt("Coins", 999'990'000);  // the float is 999,990,016: "999.99M"
        Prefs().SetInt("Diamonds", 1'234'567);
    });
    CoinsManager::Instance()->AddCoins(999'990'000.0f);
    const auto dir = PictureDir(dataDir.Path());
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 30, (dir / "battle_balances.png").string()));
    EXPECT_EQ(runtime->FindEntity("BattleCoins")->GetComponent<engine::UiText>()->text, "999.99M");

    gm->HomeScreen();
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 30, (dir / "home_balances.png").string()));
    EXPECT_EQ(runtime->FindEntity("Coins")->GetComponent<engine::UiText>()->text, "999.99M");
    EXPECT_EQ(runtime->FindEntity("Diamonds")->GetComponent<engine::UiText>()->text, "1.23M");
}

}  // namespace
}  // namespace game
