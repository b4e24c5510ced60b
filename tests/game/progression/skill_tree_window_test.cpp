// The skill tree panel in a real window (ctest runs the WindowPictures tests under xvfb-run): the
// tree drawn by the window's own renderer, part bought and part locked. Set COGSTORM_SCREENSHOT_DIR to
// keep the PNG.
#include "engine/platform/window.h"
#include "game/progression/ui_skill_panel_manager.h"
#include "game/screens/screens.h"
#include "game/shell/home_screen_panels.h"
#include "tests/engine/platform/require_display.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"

#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <set>

namespace game {
namespace {

using WindowPicturesSkillTree = testing::GameTest;

TEST_F(WindowPicturesSkillTree, TheTreeIsDrawnInAWindow) {
    REQUIRE_DISPLAY();
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    Prefs().SetInt("Coins", 900);
    // The stored level is one below the displayed one, so 5 shows as level 6. The prefs are
    // written before InstallGame so that the game starts from them.
    Prefs().SetInt("PlayerLevel", 5);
    // The root, the first node of the attack and health columns and the first two of the unlock
    // column: every bought node has its parent bought, and the rest stays unbought.
    Prefs().SetString("PurchasedSkillIndices", "0,1,11,12,22");
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->RunFrames(2);
    testing::SkipHomePacket(*runtime);
    auto* navigation = runtime->FindComponent<ButtonSelectionManager>();
    ASSERT_NE(navigation, nullptr);
    PanelButtons* skills = navigation->Find("SkillTreePanel");
    ASSERT_NE(skills, nullptr);
    skills->Activate();
    ASSERT_TRUE(IsShown(runtime->FindComponent<UISkillPanelManager>()));

    const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset; the picture then goes to the test's own
    // data directory.
    const auto path =
        ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / "window_skill_tree.png";
    engine::WindowOptions options;
    options.frames = 30;
    options.screenshotPath = path.string();
    ASSERT_EQ(engine::RunWindowLoop(*runtime, options), 0);
    SDL_Surface* picture = IMG_Load(path.string().c_str());
    ASSERT_NE(picture, nullptr);
    // Converted to four bytes per pixel, whatever layout the PNG was loaded in, because the loop
    // below reads 4 bytes at 4 * x.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(picture);
    ASSERT_NE(rgba, nullptr);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, in bytes, which can be larger than 4 * w because of padding.
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            std::uint32_t c = 0;
            std::memcpy(&c, row + 4 * x, 4);
            colours.insert(c);
        }
    }
    SDL_FreeSurface(rgba);
    EXPECT_GT(colours.size(), 50u) << "icons, plates, connectors and text, not a blank frame";
}

}  // namespace
}  // namespace game
