// data/powerups.json: the shipped definitions, and the refusals of definitions that could not work.
#include "game/content/game_content.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <sstream>

namespace game {
namespace {

using nlohmann::json;

// Parses the file anew on each call, so a caller may damage its document without touching the next
// one. A file that cannot be opened leaves the text empty, and the parse then throws instead of
// handing back an empty document.
json Shipped() {
    std::ifstream in(testing::SourceData() / "powerups.json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// Turns the document back into text because the reader takes text, so a damaged document goes
// through the same parsing as a file. The last two arguments carry the path of the refused field
// and the reason back to the caller.
bool Read(const json& doc, ContentRecords& records, std::string& field, std::string& why) {
    return ReadContentText(ContentKind::Powerups, doc.dump(), records, field, why);
}

TEST(PowerupContent, TheShippedDefinitionsLoadWithFreeOnesAndEveryTypeAParameter) {
    ContentRecords records;
    std::string field, why;
    ASSERT_TRUE(Read(Shipped(), records, field, why)) << field << ": " << why;
    const auto& defs = records.powerups.powerupDataArray;
    // The refusal cases below edit entries 0 to 2 of this same array, so they rely on it holding
    // at least three.
    EXPECT_GE(defs.size(), 8u);
    EXPECT_LE(defs.size(), 10u);
    int free = 0;
    for (const PowerupUpDefinations& d : defs) {
        free += d.price == 0 ? 1 : 0;
        EXPECT_NE(d.upgradeType, UpgradeType::DamageMultiplierIncrease) << d.name;
        EXPECT_EQ(d.level, 0) << "every battle starts from level 0";
    }
    // Two free definitions let an offer hold two cards that can be had with no coins at all.
    EXPECT_GE(free, 2);
}

TEST(PowerupContent, DefinitionsThatCouldNotWorkAreRefusedByFieldAndReason) {
    // One way to break the shipped document: the edit, then the field path and the exact reason
    // expected. A null reason leaves the wording unchecked, as for the negative price.
    struct Case {
        const char* what;
        std::function<void(json&)> damage;
        const char* field;
        const char* why;
    };
    const Case cases[] = {
        {"no parameter",
         [](json& d) { d["powerupDataArray"][0]["upgradeType"] = "DamageMultiplierIncrease"; },
         "powerupDataArray[0].upgradeType", "'DamageMultiplierIncrease' has no parameter to raise"},
        {"never offered", [](json& d) { d["powerupDataArray"][1]["upgradeType"] = "Heal"; },
         "powerupDataArray[1].upgradeType", "a 'Heal' powerup is never offered"},
        {"no effect", [](json& d) { d["powerupDataArray"][2]["upgradeType"] = "StorePriceDiscount"; },
         "powerupDataArray[2].upgradeType", "'StorePriceDiscount' changes nothing in a battle"},
        {"no effect", [](json& d) { d["powerupDataArray"][2]["upgradeType"] = "TemporaryAttackBoost"; },
         "powerupDataArray[2].upgradeType", "'TemporaryAttackBoost' changes nothing in a battle"},
        {"raises nothing",
         [](json& d) {
             // Both edits are needed: the kind makes the percentage the value that counts, and
             // erasing it leaves nothing to raise.
             d["powerupDataArray"][0]["powertype"] = "PercentIncrement";
             d["powerupDataArray"][0].erase("percentIncrease");
         },
         "powerupDataArray[0].percentIncrease", "a PercentIncrement powerup that raises nothing"},
        {"unknown kind", [](json& d) { d["powerupDataArray"][0]["powertype"] = "Forever"; },
         "powerupDataArray[0].powertype", "unknown name \"Forever\""},
        {"negative price", [](json& d) { d["powerupDataArray"][0]["price"] = -5; },
         "powerupDataArray[0].price", nullptr},
        {"too few for an offer",
         [](json& d) {
             // Keeps entries 0 and 1, one short of the three an offer shows.
             auto& a = d["powerupDataArray"];
             a.erase(a.begin() + 2, a.end());
         },
         "powerupDataArray", "has 2 entries, needs at least 3"},
    };
    for (const Case& c : cases) {
        // A fresh document and fresh records for each case, so one damage cannot cause the refusal
        // expected of the next.
        json doc = Shipped();
        c.damage(doc);
        ContentRecords records;
        std::string field, why;
        EXPECT_FALSE(Read(doc, records, field, why)) << c.what;
        EXPECT_EQ(field, c.field) << c.what;
        if (c.why) {
            EXPECT_EQ(why, c.why) << c.what;
        }
    }
}

}  // namespace
}  // namespace game
