// The deck screens in a real window (run by ctest under xvfb-run), worked with the mouse: clicks go
// through SDL's own event queue, the window's input and the UI, as a player's would.
#include "engine/platform/window.h"
#include "engine/ui/ui_rect.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/deck_displayer.h"
#include "game/screens/screens.h"
#include "tests/engine/platform/require_display.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>

namespace game {
namespace {

using testing::GameTest;

class WindowPicturesDeck : public GameTest {
protected:
    std::string PicturePath(const std::string& name) {
        const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
        return ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / ("window_" + name + ".png");
    }
    // Runs `frames` window frames; on the second one the mouse clicks the middle of what `target`
    // names then (the window is as large as its output under the virtual display).
    int ClickAndShow(const std::string& picture, int frames,
                     const std::function<engine::Component*()>& target) {
        int frame = 0;
        engine::WindowOptions options;
        options.frames = frames;
        options.screenshotPath = PicturePath(picture);
        options.beforeFrame = [&] {
            ++frame;
            if (frame != 2 && frame != 3) return;
            engine::Component* c = target ? target() : nullptr;
            if (!c) return;
            const glm::vec2 at = c->GetEntity().GetComponent<engine::UiRect>()->ScreenCenter();
            SDL_Event e{};
            e.type = frame == 2 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = frame == 2 ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<int>(at.x);
            e.button.y = static_cast<int>(at.y);
            SDL_PushEvent(&e);
        };
        return engine::RunWindowLoop(*runtime, options);
    }
};

TEST_F(WindowPicturesDeck, TheDeckIsWorkedWithTheMouse) {
    REQUIRE_DISPLAY();
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    for (const char* w : {"Bullet", "Arrow"}) {
        Prefs().SetInt(std::string("WeaponUnlocked_") + w, 1);
        Prefs().SetInt(std::string("WeaponDeck_") + w, 1);
    }
    Prefs().SetInt("WeaponParts_Bullet", 5);
    CoinManagerGlobal::SetCoins(100);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_EQ(ClickAndShow("home_before_deck", 40, {}), 0);
    ASSERT_EQ(runtime->CurrentScreen(), screens::kHomeScreen);
    testing::SkipHomePacket(*runtime);

    auto* nav = runtime->FindComponent<ButtonSelectionManager>();
    ASSERT_NE(nav, nullptr);
    ASSERT_EQ(ClickAndShow("deck", 30, [&] { return nav->Find("DeckPanel")->Button.Get(); }), 0);
    auto* deck = runtime->FindComponent<DeckDisplayer>();
    ASSERT_NE(deck, nullptr) << "the click opened the deck";

    ASSERT_EQ(ClickAndShow("deck_popup", 20, [&] { return deck->currentDeckEntryUIs[0].Get(); }), 0);
    ASSERT_TRUE(deck->weaponDropPopup->IsOpen());
    EXPECT_EQ(deck->weaponDropPopup->nameText->Text(), "Bullet");

    // Level 1: 100 coins and 5 parts buy the upgrade.
    ASSERT_EQ(ClickAndShow("deck_upgraded", 20, [&] { return deck->weaponDropPopup->upgradeButton.Get(); }),
              0);
    EXPECT_EQ(Init::instance()->weaponsDataAll->GetWeaponData(WeaponType::Bullet)->UpgradeLvl(), 2);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
}

}  // namespace
}  // namespace game
