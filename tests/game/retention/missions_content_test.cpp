// data/missions.json: the shipped table has a kind for every mission kind in order, and a bad table or
// template stops start-up with one line naming the field.
#include "tests/game/content/content_test_support.h"

namespace game {
namespace {

using nlohmann::json;
using testing::ContentFixture;

// A kind's number doubles as its position in the table, so the count and each entry's index are
// checked together. A name needs an x somewhere in it.
TEST_F(ContentFixture, TheShippedMissionTableHasEveryKindInOrder) {
    StartGame();
    const MissionsData& data = runtime->Get<GameContent>().Missions();
    ASSERT_EQ(data.missionTypes.size(), kMissionKindCount);
    for (std::size_t i = 0; i < data.missionTypes.size(); ++i) {
        EXPECT_EQ(data.missionTypes[i].index, static_cast<int>(i));
        EXPECT_GT(data.missionTypes[i].Weight, 0.0f);
        EXPECT_NE(data.missionTypes[i].name.find('x'), std::string::npos) << "the target is shown";
    }
    ASSERT_FALSE(data.templates.empty());
}

// One case: `edit` changes the parsed JSON in place, breaking one thing in a file that otherwise
// loads, so the refusal can only be about that field.
struct BadMissions {
    const char* what;
    std::function<void(json&)> edit;
    std::string line;  // after "Content: <dir>/"
};

// The lines spell out the shipped sizes, so a new mission kind changes them as well. With 39
// kinds, erasing the last leaves 38 and is refused as too few; pushing a copy of entry 38 makes 40
// and is refused as too many. The swap keeps the count at 39, so only the check of each position
// can catch it.
TEST_F(ContentFixture, ABadMissionsFileIsRefusedWithItsField) {
    const std::vector<BadMissions> cases = {
        {"a kind left out", [](json& d) { d["kinds"].erase(d["kinds"].size() - 1); },
         "missions.json: field 'kinds': has 38 entries, needs at least 39"},
        {"a kind twice", [](json& d) { d["kinds"].push_back(d["kinds"][38]); },
         "missions.json: field 'kinds': has 40 entries, needs exactly 39"},
        {"two kinds swapped", [](json& d) { std::swap(d["kinds"][0], d["kinds"][1]); },
         "missions.json: field 'kinds[0].kind': is MergeGears, expected ReachGearLevel at this position"},
        {"a weight of nothing", [](json& d) { d["kinds"][20]["weight"] = 0.0; },
         "missions.json: field 'kinds[20].weight': 0.0 is below 0.01"},
        {"an unknown kind", [](json& d) { d["templates"][0]["kind"] = "KillDragons"; },
         "missions.json: field 'templates[0].kind': unknown name \"KillDragons\""},
        {"a target of nothing", [](json& d) { d["templates"][0]["target"] = 0; },
         "missions.json: field 'templates[0].target': 0 is below 1"},
        {"an unknown weapon", [](json& d) { d["templates"][0]["weapon"] = "Laser"; },
         "missions.json: field 'templates[0].weapon': unknown name \"Laser\""},
        {"a misspelt field", [](json& d) { d["templates"][1]["rewrad"] = 5; },
         "missions.json: field 'templates[1].rewrad': unknown field"},
        {"a template that does not say whether it is rolled",
         [](json& d) { d["templates"][2].erase("random"); },
         "missions.json: field 'templates[2].random': missing (required)"},
    };
    // Edits do not add up from case to case: the first leaves 38 kinds, yet the second expects 40,
    // which is the shipped 39 plus one.
    for (const BadMissions& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = EditedCopy("missions.json", c.edit);
        ExpectStartRefused(dir, c.line);
    }
}

}  // namespace
}  // namespace game
