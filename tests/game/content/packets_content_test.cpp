// The reward packet's authored composition: the shipped one reaches the roll, and a composition that
// could roll nothing, or a range or picture that cannot be, stops start-up with one line.
#include "game/content/game_content.h"
#include "game/progression/packet_resource_manager.h"
#include "game/screens/screens.h"
#include "tests/game/content/content_test_support.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace game {
namespace {

using nlohmann::json;

// Follows the reward packet's settings from packets.json to the manager that holds them for the
// roll. One test edits a valid copy, starts the game as far as the home screen and reads the
// values back from UpgradeResourceManager; the other expects impossible compositions to be refused
// at start-up.
class PacketsContentTest : public testing::ContentFixture {};

TEST_F(PacketsContentTest, TheShippedCompositionReachesTheRoll) {
    // The edited values differ from the shipped ones in the file, so finding them later shows they
    // came from it and not from defaults in the code.
    const auto dir = EditedCopy("packets.json", [](json& d) {
        d["coinRewardMin"] = 120;
        d["coinRewardMax"] = 130;
        d["chancePerk"] = 0;
    });
    StartRuntime();
    Prefs().SetInt("NewPlayer", 1);
    ASSERT_TRUE(InstallGame(*runtime, GameOptions{dir.string()}));
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    // Read only after the home screen is reached, as the manager has to exist by then.
    const UpgradeResourceManager* manager = UpgradeResourceManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->coinRewardMin, 120);
    EXPECT_EQ(manager->coinRewardMax, 130);
    // Not touched by the edit, so this comes from the shipped file. A single chance of 0, as for
    // perks, is allowed.
    EXPECT_EQ(manager->chanceWeapon, 40.0f);
    EXPECT_EQ(manager->chancePerk, 0.0f);
    EXPECT_EQ(manager->diamondIcon, "icon/diamond");
}

TEST_F(PacketsContentTest, ACompositionThatCannotBeStopsStartUp) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string line;
    };
    const Case cases[] = {
        {"a range the wrong way round", [](json& d) { d["diamondRewardMax"] = 4; },
         "packets.json: field 'diamondRewardMax': 4 is below diamondRewardMin 5"},
        {"a card of nothing", [](json& d) { d["expRewardMin"] = 0; },
         "packets.json: field 'expRewardMin': 0 is below 1"},
        {"no chance at all",
         [](json& d) {
             // All five have to be 0, since one chance above 0 still leaves a kind to roll. The
             // line names the first of them.
             for (const char* k : {"chanceWeapon", "chancePerk", "chanceCoin", "chanceDiamond", "chanceExp"})
                 d[k] = 0;
         },
         "packets.json: field 'chanceWeapon': every chance is 0: a card could roll no kind"},
        {"more cards than fit", [](json& d) { d["cardCount"] = 7; },
         "packets.json: field 'cardCount': 7 is above 6"},
        {"a picture no glyph paints", [](json& d) { d["coinIcon"] = "icon/wallet"; },
         "packets.json: field 'coinIcon': names no icon (\"icon/<glyph>\"): \"icon/wallet\""},
        {"a picture outside the icons", [](json& d) { d["expIcon"] = "gear.weapon.Bullet.1"; },
         "packets.json: field 'expIcon': names no icon (\"icon/<glyph>\"): \"gear.weapon.Bullet.1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectStartRefused(EditedCopy("packets.json", c.edit), c.line);
    }
}

}  // namespace
}  // namespace game
