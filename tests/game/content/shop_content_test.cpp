// The shop's authored data: the shipped first-offer pool and rare list reach the battle's roll, and an
// entry that names no gear stops start-up with one line.
#include "game/content/game_content.h"
#include "tests/game/content/content_test_support.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace game {
namespace {

using nlohmann::json;

// Checks the shop's authored data from both sides. One test loads the source data into a running
// GameContent and holds the pool and the rare list against the weapon catalogue; the other damages
// one part of shop.json at a time and expects start-up to be refused with an exact line. The
// damaged cases build on the shipped file, so they rely on its pool having at least two entries,
// the second of them a weapon.
class ShopContentTest : public testing::ContentFixture {};

// The first offer's weapons must be ones a new player has: a pool of locked weapons would leave the
// first shop to its fallbacks.
TEST_F(ShopContentTest, TheShippedPoolOffersTheNewPlayersGearsAndTheRaresAreRare) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    ASSERT_TRUE(content.Load(testing::SourceData()));
    const ShopData& shop = content.Shop();
    const auto& unlocked = content.Weapons().defaultUnlocked;
    int weapons = 0;
    for (const GearIndexEntry& e : shop.firstTimePool) {
        // An index counts within its own gear type, so only a weapon entry's index may be cast to
        // WeaponType.
        if (e.gearType != GearType::Weapon) continue;
        ++weapons;
        EXPECT_NE(std::find(unlocked.begin(), unlocked.end(), static_cast<WeaponType>(e.index)),
                  unlocked.end())
            << e.index;
    }
    EXPECT_GE(weapons, 2) << "the first two cards are weapons";
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(shop.RareWeaponIndices.empty());
    for (int index : shop.RareWeaponIndices)
        EXPECT_EQ(content.Weapons().GetWeaponData(static_cast<WeaponType>(index))->weaponTier,
                  WeaponTier::Rare);
}

TEST_F(ShopContentTest, AnEntryThatNamesNoGearStopsStartUp) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        // The full expected message: file, field path with its array position, and reason.
        std::string line;
    };
    const Case cases[] = {
        {"a motor in the pool", [](json& d) { d["firstTimePool"][0]["gearType"] = "Trigger"; },
         "shop.json: field 'firstTimePool[0].gearType': unknown name \"Trigger\""},
        {"a number past 16",
         [](json& d) {
             // The whole entry is replaced so that type and index change together; 4 is the last
             // number gear, so 5 is the first index refused.
             d["firstTimePool"][0] = {{"gearType", "Number"}, {"index", 5}};
         },
         "shop.json: field 'firstTimePool[0].index': 5 is past the last number gear 4"},
        {"a perk past the list",
         [](json& d) {
             // With seven perks the valid indices are 0 to 6, so 7 is the first past the end.
             d["firstTimePool"][0] = {{"gearType", "Perk"}, {"index", 7}};
         },
         "shop.json: field 'firstTimePool[0].index': 7 names no perk of perks.json (it has 7)"},
        {"a weapon past the list", [](json& d) { d["firstTimePool"][1]["index"] = 30; },
         "shop.json: field 'firstTimePool[1].index': 30 names no weapon of weapons.json"},
        {"a negative index", [](json& d) { d["firstTimePool"][1]["index"] = -1; },
         "shop.json: field 'firstTimePool[1].index': -1 is below 0"},
        {"a rare weapon past the list", [](json& d) { d["RareWeaponIndices"][0] = 40; },
         "shop.json: field 'RareWeaponIndices[0]': 40 names no weapon of weapons.json"},
        {"an empty pool", [](json& d) { d["firstTimePool"] = json::array(); },
         "shop.json: field 'firstTimePool': has 0 entries, needs at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectStartRefused(EditedCopy("shop.json", c.edit), c.line);
    }
}

}  // namespace
}  // namespace game
