// The level-up panel and the UPGRADES panel drawn by the software renderer: readable pictures, not
// blank ones. Set COGSTORM_SCREENSHOT_DIR to keep the PNGs.
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/economy/diamond_manager.h"
#include "game/screens/screens.h"
#include "game/shell/home_screen_manager.h"
#include "game/shell/home_screen_panels.h"
#include "tests/game/game_test_support.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using testing::GameTest;

class ProgressionPictures : public GameTest {
protected:
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
};

TEST_F(ProgressionPictures, TheLevelUpAndTheUpgradesPanelAreDrawn) {
    StartRuntime();
    // A player of displayed level 3 owed the award of level 3, with diamonds for one upgrade.
    Prefs().SetInt("NewPlayer", 1);
    Prefs().SetInt("CurrentXP", 400);
    Prefs().SetInt("PlayerLevel", 1);
    Prefs().SetInt("LevelUpPaidLevel", 1);
    Prefs().SetInt("Diamonds", 12);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 60, PicturePath("home_level_up")));
    ASSERT_EQ(runtime->CurrentScreen(), screens::kHomeScreen);
    HomeScreenManager* home = runtime->FindComponent<HomeScreenManager>();
    ASSERT_TRUE(IsShown(home->levelUpDisplayer.Get()));
    EXPECT_GT(Colours(), 20u);

    home->levelUpDisplayer->noThanksButton->Press();
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 10, PicturePath("home_after_level_up")));
    EXPECT_GT(Colours(), 20u);
    PanelButtons* upgrades = home->buttonSelectionManager->Find("StatsPanel");
    ASSERT_NE(upgrades, nullptr);
    upgrades->Activate();
    ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 10, PicturePath("home_upgrades")));
    EXPECT_TRUE(upgrades->Panel->GetEntity().ActiveInHierarchy());
    EXPECT_GT(Colours(), 20u);
}

}  // namespace
}  // namespace game
