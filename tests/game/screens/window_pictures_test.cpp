// The real screens in a real window (run by ctest under xvfb-run): each one drawn by the window's own
// renderer to a PNG that is read back and must not be blank.
#include "engine/platform/window.h"
#include "game/core/init.h"
#include "game/screens/screens.h"
#include "tests/engine/platform/require_display.h"
#include "tests/game/game_test_support.h"

#include <SDL_image.h>

#include <cstdlib>
#include <set>

namespace game {
namespace {

using testing::GameTest;

class WindowPictures : public GameTest {
protected:
    std::string PicturePath(const std::string& name) {
        const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
        return ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / ("window_" + name + ".png");
    }
    // Distinct colours of a PNG; a blank or flat picture has one or two.
    static std::size_t Colours(const std::string& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return 0;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch);
            colours.insert(row, row + rgba->w);
        }
        SDL_FreeSurface(rgba);
        return colours.size();
    }
    int Show(const std::string& name, int frames) {
        engine::WindowOptions options;
        options.frames = frames;
        options.screenshotPath = PicturePath(name);
        return engine::RunWindowLoop(*runtime, options);
    }
};

TEST_F(WindowPictures, HomeAndBattleAreDrawnInAWindow) {
    REQUIRE_DISPLAY();
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_EQ(Show("home", 40), 0);
    ASSERT_EQ(runtime->CurrentScreen(), screens::kHomeScreen);
    EXPECT_GT(Colours(PicturePath("home")), 20u);

    Init::instance()->LoadGame();
    ASSERT_EQ(Show("battle", 60), 0);
    ASSERT_EQ(runtime->CurrentScreen(), screens::kBattleScreen);
    EXPECT_GT(Colours(PicturePath("battle")), 20u);
}

}  // namespace
}  // namespace game
