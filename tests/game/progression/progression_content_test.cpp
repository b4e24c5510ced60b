// data/progression.json: the shipped figures hold together, and a bad table or price stops start-up
// with one line naming the field.
#include "tests/game/content/content_test_support.h"

namespace game {
namespace {

using nlohmann::json;
using testing::ContentFixture;

// The size is asserted first because the checks after it index into the table, and an empty one
// would be read out of bounds. The rise must be strict: two equal neighbours fail.
TEST_F(ContentFixture, TheShippedProgressionRisesAndPricesEveryStat) {
    StartGame();
    const ProgressionData& data = runtime->Get<GameContent>().Progression();
    ASSERT_GE(data.xpToNextLevel.size(), 50u);
    for (std::size_t i = 1; i < data.xpToNextLevel.size(); ++i)
        EXPECT_GT(data.xpToNextLevel[i], data.xpToNextLevel[i - 1]) << i;
    // A first win of level 1 (10 waves: 5 x 3 x 1 x 11 = 165) is the first level-up.
    EXPECT_LE(data.xpToNextLevel[0], 165);
    // Only this stat's price is looked at; a stat left out of the file is refused at start-up, as
    // the Armor case below expects.
    EXPECT_GT(data.Price(ItemData::UpgradeType::AttackDamage).defaultPrice, 0);
}

// One way to spoil the file: `edit` changes the parsed JSON in place and `line` is the refusal it
// must cause.
struct BadProgression {
    const char* what;
    std::function<void(json&)> edit;
    std::string line;  // after "Content: <dir>/"
};

TEST_F(ContentFixture, ABadProgressionFileIsRefusedWithItsField) {
    // Some lines quote shipped figures: entry 7 is set equal to entry 6, whose value is 5190, so
    // changing that entry in the data means changing this text too. The misspelt stat is added
    // beside the correct one, which leaves the unknown name as the only fault.
    const std::vector<BadProgression> cases = {
        {"a short table",
         [](json& d) {
             d["xpToNextLevel"] = json::array({100, 200, 300});
         },
         "progression.json: field 'xpToNextLevel': has 3 levels, needs at least 50"},
        {"a level that costs nothing", [](json& d) { d["xpToNextLevel"][7] = d["xpToNextLevel"][6]; },
         "progression.json: field 'xpToNextLevel[7]': 5190 does not rise above the level before (5190)"},
        {"a negative requirement", [](json& d) { d["xpToNextLevel"][0] = -5; },
         "progression.json: field 'xpToNextLevel[0]': -5 is outside 1 .. 2147483647"},
        {"a stat without a price", [](json& d) { d["statPrices"].erase("Armor"); },
         "progression.json: field 'statPrices.Armor': missing (required)"},
        {"a misspelt stat", [](json& d) { d["statPrices"]["Armour"] = d["statPrices"]["Armor"]; },
         "progression.json: field 'statPrices.Armour': unknown field"},
        {"a negative price", [](json& d) { d["statPrices"]["Health"]["defaultPrice"] = -1; },
         "progression.json: field 'statPrices.Health.defaultPrice': -1 is below 0"},
        {"an ad that pays nothing more", [](json& d) { d["levelUp"]["rvMultiplier"] = 0; },
         "progression.json: field 'levelUp.rvMultiplier': 0 is below 1"},
    };
    for (const BadProgression& c : cases) {
        SCOPED_TRACE(c.what);
        // The edit goes into a copy, so the shipped file stays as it is for the other tests.
        const auto dir = EditedCopy("progression.json", c.edit);
        ExpectStartRefused(dir, c.line);
    }
}

}  // namespace
}  // namespace game
