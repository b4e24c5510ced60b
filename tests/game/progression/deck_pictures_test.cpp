// The deck screens drawn by the software renderer: readable pictures, not blank ones. Set
// COGSTORM_SCREENSHOT_DIR to keep the PNGs.
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/deck_displayer.h"
#include "game/screens/deck_view.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"
#include "tests/game/picture_support.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

using testing::GameTest;

// Walks one running game through the deck panel, its popup and details, the weapons panel and the
// unlock popup, saving a picture at each stop. Every picture must hold more than 20 colours, which
// rules out a blank frame but does not compare the image with a reference. The stops share one
// runtime and build on each other, so their order matters.
class DeckPictures : public GameTest {
protected:
    std::string PicturePath(const std::string& name) { return testing::PicturePath(dataDir.Path(), name); }
    std::size_t Colours() { return testing::DistinctColours(*runtime); }
    // A failed assertion here leaves only this helper; the test goes on to its next picture.
    void Picture(const std::string& name, int frames = 30) {
        ASSERT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, frames, PicturePath(name)));
        EXPECT_GT(Colours(), 20u) << name;
    }
};

TEST_F(DeckPictures, TheDeckPanelItsOverlaysAndTheWeaponsPanelAreDrawn) {
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    Prefs().SetInt("PlayerLevel", 4);
    // The profile is written before InstallGame, so the game starts with these items already
    // chosen.
    for (const char* w : {"Bullet", "Arrow", "Knife", "Stone"}) {
        Prefs().SetInt(std::string("WeaponUnlocked_") + w, 1);
        Prefs().SetInt(std::string("WeaponDeck_") + w, 1);
    }
    for (const char* p : {"Health", "Coins", "Armor"}) Prefs().SetInt(std::string("PerkUnlocked_") + p, 1);
    Prefs().SetInt("PerkDeck_Health", 1);
    Prefs().SetInt("WeaponParts_Arrow", 7);
    CoinManagerGlobal::SetCoins(450);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    runtime->RunFrames(2);  // the navigation's first frame shows the battle panel
    auto* nav = runtime->FindComponent<ButtonSelectionManager>();
    ASSERT_NE(nav, nullptr);
    nav->Find("DeckPanel")->Activate();
    Picture("deck");
    auto* deck = runtime->FindComponent<DeckDisplayer>();
    ASSERT_NE(deck, nullptr);
    // Slot 1 holds Arrow, since weapons fill the slots in catalogue order. Its 7 parts give the
    // popup a parts count to draw.
    deck->currentDeckEntryUIs[1]->OnClick();
    Picture("deck_item_popup", 5);
    deck->weaponDropPopup->OnDetailsButtonClicked();
    Picture("deck_details", 5);
    // Closes the details before the next panel opens, so that they do not cover its picture.
    deck->weaponDetailsPanel->ClosePanel();
    nav->Find("WeaponsPanel")->Activate();
    Picture("weapons");
    SkillNode node;
    node.skillType = ESkillType::Perk;
    node.perkType = PerkType::DamageBoost;
    ASSERT_TRUE(screens::ShowSkillUnlockPopup(*runtime, node));
    Picture("unlock_popup", 5);
}

}  // namespace
}  // namespace game
