// The authored data: the shipped files load, and every kind of fault stops start-up with one line.
#include "game/content/game_content.h"
#include "game/content/content_dir.h"
#include "game/core/init.h"
#include "game/screens/screens.h"
#include "tests/game/content/content_test_support.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

namespace game {
namespace {

using nlohmann::json;
using testing::GameTest;

// Holds the content loader to account from both sides: the shipped data loads with the figures the
// tests expect, and a damaged copy makes InstallGame return false with an exact error line. Two
// tests are tables whose cases each give a file, a JSON edit and the expected end of the line;
// EditedCopy rebuilds the copy from the shipped data for each case, so no edit leaks into the
// next. Other tests damage files on disk and call InstallGame themselves. StartRuntime comes
// before each load, and a LogCapture has to exist before the refusal it reads.
class ContentTest : public testing::ContentFixture {
protected:
    // The unnamed stream closes at the end of its statement, so the text is on disk before the
    // caller goes on to InstallGame. Whatever the file held before is replaced.
    void WriteText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }
};

// Calls Load directly instead of InstallGame, so the parsed catalogues are looked at before any
// screen comes into play.
TEST_F(ContentTest, TheShippedDataLoadsWhole) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    ASSERT_TRUE(content.Load(testing::SourceData()));
    const Map* map = content.FindAsset("LevelData/Map");
    ASSERT_NE(map, nullptr);
    // Lower bounds let maps and levels be added without a change here. The exact figures further
    // down, such as 10 waves in the first level, have to change together with the data.
    EXPECT_GE(map->mapArray.size(), 3u);
    EXPECT_GE(map->waveDatas.size(), 10u);
    EXPECT_EQ(map->waveDatas[0].waves.size(), 10u);
    // Types 0 to 29 are the 30 weapon types the loader counts. A new type needs this bound raised,
    // or its entry goes unchecked here.
    for (int t = 0; t < 30; ++t)
        EXPECT_NE(content.Weapons().GetWeaponData(static_cast<WeaponType>(t)), nullptr) << t;
    EXPECT_EQ(content.Weapons().GetWeaponData(WeaponType::Rocket)->weaponTier, WeaponTier::Rare);
    EXPECT_EQ(content.Perks().perks.size(), 7u);
    EXPECT_EQ(content.Data().defaultTimeScale, 1.0f);
    // An unknown path gives null; it must not fall back to the map.
    EXPECT_EQ(content.FindAsset("LevelData/Other"), nullptr);
}

TEST_F(ContentTest, EveryShippedWeaponHasARoleOfItsOwnAndEveryFighterItsStats) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    ASSERT_TRUE(content.Load(testing::SourceData()));
    // Two weapons clash only when tier, aim, effect and flight all agree; a difference in one of
    // the four is enough. The insert below then returns false in its second member, which fails
    // the check for the later weapon of the pair.
    std::set<std::tuple<WeaponTier, TargetType, BulletEffectType, bool>> roles;
    for (int t = 0; t < 30; ++t) {
        const WeaponData* w = content.Weapons().GetWeaponData(static_cast<WeaponType>(t));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(
            roles.insert({w->weaponTier, w->targetType, w->bulletEffectType, w->isTrajectoryBullet}).second)
            << kWeaponTypeNames.Name(w->weaponType)
            << " repeats another weapon's tier, aim, effect and flight";
        EXPECT_EQ(w->GearSprites.size(), 4u) << "one picture per gear level";
    }
    // For a Burst weapon ExtraStat is the radius of the burning patch, so 0 would leave no patch.
    // The case "a fire weapon without a fire radius" below shows the loader refusing that.
    const WeaponData* fire = content.Weapons().GetWeaponData(WeaponType::Moltovo);
    EXPECT_EQ(fire->bulletEffectType, BulletEffectType::Burst);
    EXPECT_GT(fire->ExtraStat, 0.0f) << "the fire patch's radius";
    for (int t = 0; t < 7; ++t)
        EXPECT_EQ(content.Perks().perks[static_cast<std::size_t>(t)].perkType, PerkType(t));
    const FighterCatalogue& fighters = content.Fighters();
    EXPECT_EQ(fighters.player.CharacterTeam, CharacterTeam::PlayerTeam);
    EXPECT_TRUE(fighters.player.upgradableStatsParam.has_value());
    // Ten enemy types, the hut included. The look checks in the map tests stop at nine because the
    // hut has no look.
    for (int t = 0; t < 10; ++t) {
        const ItemData* enemy = fighters.Get(static_cast<CharacterType>(t));
        ASSERT_NE(enemy, nullptr) << t;
        EXPECT_TRUE(enemy->IsEnemy());
        EXPECT_GT(enemy->buffsAndParams.TotalHealth, 0.0f);
    }
    // A boss outlasts the common kind it leads.
    EXPECT_GT(fighters.Get(CharacterType::BossMelee)->buffsAndParams.TotalHealth,
              fighters.Get(CharacterType::MeleeMid)->buffsAndParams.TotalHealth);
}

// The whole line is compared, so rewording a loader message means changing the table too. The path
// in each edit and the path in its expected line have to name the same place.
TEST_F(ContentTest, AFaultStopsStartUpWithOneLineNamingFileFieldAndWhy) {
    struct Case {
        // Shown by SCOPED_TRACE when a check fails, so the report tells which row of the table it
        // was.
        const char* what;
        std::string file;
        std::function<void(json&)> edit;
        std::string line;  // after "Content: <dir>/"
    };
    // Some cases pin the order of checks. "xpPerWav" is added beside the intact "xpPerWave", so
    // only the unknown name can be refused. Weapon 3 renamed to Bullet is both a duplicate and out
    // of place, and the duplicate is what gets reported. The last price is 2 to the power 32,
    // which cut to 32 bits would be 0; the message quotes it whole, so the range is checked before
    // the value is narrowed.
    const Case cases[] = {
        {"wrong type", "gamedata.json", [](json& d) { d["xpPerWave"] = "five"; },
         "gamedata.json: field 'xpPerWave': expected an integer, found the text \"five\""},
        {"out of range", "gamedata.json", [](json& d) { d["defaultTimeScale"] = -1; },
         "gamedata.json: field 'defaultTimeScale': -1 is below 0.1"},
        {"misspelt field", "gamedata.json", [](json& d) { d["xpPerWav"] = 5; },
         "gamedata.json: field 'xpPerWav': unknown field"},
        {"unknown enemy", "levels/map.json",
         [](json& d) {
             // Level 2 and wave 1 are used on purpose: with equal indexes, a path that mixed up
             // level and wave would still match.
             d["waveDatas"][2]["waves"][1]["WavesData"][0]["EnemyCounts"][0]["enemyType"] = "Goblin";
         },
         "levels/map.json: field 'waveDatas[2].waves[1].WavesData[0].EnemyCounts[0].enemyType': unknown name "
         "\"Goblin\""},
        {"negative count", "levels/map.json",
         [](json& d) { d["waveDatas"][0]["waves"][0]["WavesData"][0]["EnemyCounts"][0]["count"] = -2; },
         "levels/map.json: field 'waveDatas[0].waves[0].WavesData[0].EnemyCounts[0].count': -2 is below 0"},
        {"empty level", "levels/map.json", [](json& d) { d["waveDatas"][4]["waves"] = json::array(); },
         "levels/map.json: field 'waveDatas[4].waves': a level needs at least one wave"},
        {"map out of place", "levels/map.json", [](json& d) { d["mapArray"][1]["mapIndex"] = 5; },
         "levels/map.json: field 'mapArray[1].mapIndex': is 5, expected its position 1"},
        {"duplicate weapon", "weapons.json", [](json& d) { d["weapons"][3]["weaponType"] = "Bullet"; },
         "weapons.json: field 'weapons[3].weaponType': 'Bullet' appears twice (also entry 0)"},
        {"huge integer", "perks.json", [](json& d) { d["perks"][0]["Price"] = 4294967296LL; },
         "perks.json: field 'perks[0].Price': 4294967296 is above 1000000"},
    };
    // The ASSERT inside ExpectStartRefused leaves only that helper, so one failed case does not
    // keep the later ones from running.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectStartRefused(EditedCopy(c.file, c.edit), c.line);
    }
}

TEST_F(ContentTest, MissingAndMalformedFilesAreNamed) {
    // With an empty file name the copy is left unedited. The empty function is then not called,
    // which matters because calling it would throw.
    auto dir = EditedCopy("", {});
    std::filesystem::remove(dir / "perks.json");
    StartRuntime();
    engine::LogCapture log;
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Content: " + (dir / "perks.json").string() + ": missing file"));

    // A fresh copy brings perks.json back, so the cut-off weapons.json is the only fault left.
    dir = EditedCopy("", {});
    WriteText(dir / "weapons.json", "{\"weapons\": [ {\"weaponType\": \"Bullet\" ");
    StartRuntime();
    // The one capture serves all three refusals. Without clearing it, the missing perks.json would
    // still be in the log and the count below would be 2.
    log.Clear();
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The byte offset and what follows it are left open, since they depend on the JSON parser.
    EXPECT_EQ(log.Lines().back().text.rfind(
                  "Content: " + (dir / "weapons.json").string() + ": malformed JSON (at byte ", 0),
              0u);

    StartRuntime();
    log.Clear();
    // When the whole folder is absent, the line still names a file in it, gamedata.json.
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{(dataDir.Path() / "nowhere").string()}));
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "Content: " + (dataDir.Path() / "nowhere" / "gamedata.json").string() + ": missing file"));
}

TEST_F(ContentTest, WithoutTheLevelCatalogueNothingStarts) {
    // Without levels the game would win an empty battle after another and pay nothing.
    const auto dir = EditedCopy("", {});
    // The other files stay valid, so the refusal can rest only on the missing levels.
    std::filesystem::remove(dir / "levels" / "map.json");
    StartRuntime();
    engine::LogCapture log;
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
    EXPECT_EQ(log.Lines().back().text,
              "Content: " + (dir / "levels" / "map.json").string() + ": missing file");
    EXPECT_EQ(runtime->ScreenCount(), 0);
}

// Entry i of the weapons, perks and enemy fighters has to describe type i. The cases break that by
// a gap, a swap, a repeat and a short list; the rest are faults in single fields and rules that
// span two files or lists.
TEST_F(ContentTest, TheCatalogueIsDenseInTypeOrder) {
    struct Case {
        const char* what;
        std::string file;
        std::function<void(json&)> edit;
        std::string line;
    };
    // Erasing weapon 3 moves Harpoon from 4 down to 3, where Darts belongs. Erasing weapon 29
    // leaves entries 0 to 28 in place, so only the count, 29 against 30, can reveal it. A swap
    // puts two entries wrong, yet only the first is reported. Armor at perk 4 is also out of
    // place, but the repeat is named first. The coins case sits on the edge: 19 is refused because
    // the dearest gear costs 20.
    const Case cases[] = {
        {"a gap", "weapons.json", [](json& d) { d["weapons"].erase(3); },
         "weapons.json: field 'weapons[3].weaponType': is 'Harpoon', expected 'Darts': entry 3 describes "
         "weapon "
         "type 3"},
        {"wrong order", "weapons.json", [](json& d) { std::swap(d["weapons"][7], d["weapons"][8]); },
         "weapons.json: field 'weapons[7].weaponType': is 'Kunai', expected 'Knife': entry 7 describes "
         "weapon "
         "type 7"},
        {"the last one missing", "weapons.json", [](json& d) { d["weapons"].erase(29); },
         "weapons.json: field 'weapons': has 29 entries, expected one per weapon type (30); 'Helmet' has "
         "none"},
        {"a bad field", "weapons.json", [](json& d) { d["weapons"][11]["damageAmount"] = "lots"; },
         "weapons.json: field 'weapons[11].damageAmount': expected a number, found the text \"lots\""},
        {"no weapons at all", "weapons.json", [](json& d) { d = json::object(); },
         "weapons.json: field 'weapons': missing (required)"},
        {"the list deleted", "weapons.json", [](json& d) { d.erase("weapons"); },
         "weapons.json: field 'weapons': missing (required)"},
        {"a fire weapon without a fire radius", "weapons.json",
         [](json& d) { d["weapons"][9]["ExtraStat"] = 0; },
         "weapons.json: field 'weapons[9].ExtraStat': a fire weapon needs a fire radius above 0"},
        {"a perk twice", "perks.json", [](json& d) { d["perks"][4]["perkType"] = "Armor"; },
         "perks.json: field 'perks[4].perkType': 'Armor' appears twice (also entry 2)"},
        {"perks out of order", "perks.json", [](json& d) { std::swap(d["perks"][0], d["perks"][6]); },
         "perks.json: field 'perks[0].perkType': is 'AttackSpeed', expected 'Health': entry 0 describes perk "
         "type "
         "0"},
        {"an icon no glyph draws", "perks.json", [](json& d) { d["perks"][0]["icon"] = "icon/banana"; },
         "perks.json: field 'perks[0].icon': no icon glyph is named \"banana\""},
        {"a negative rarity", "perks.json", [](json& d) { d["perks"][2]["rarity"] = -1; },
         "perks.json: field 'perks[2].rarity': -1 is below 0"},
        {"a negative amount", "perks.json", [](json& d) { d["perks"][0]["Amount"] = -20; },
         "perks.json: field 'perks[0].Amount': -20 is below 1"},
        {"a default perk twice", "perks.json", [](json& d) { d["defaultUnlocked"].push_back("Health"); },
         "perks.json: field 'defaultUnlocked[3]': 'Health' appears twice"},
        {"fighters out of order", "fighters.json",
         [](json& d) { std::swap(d["enemyItems"][0], d["enemyItems"][1]); },
         "fighters.json: field 'enemyItems[0].characterType': is 'Shooter', expected 'Melee': entry 0 "
         "describes "
         "fighter type 0"},
        {"an enemy on the player's team", "fighters.json",
         [](json& d) { d["enemyItems"][4]["CharacterTeam"] = "PlayerTeam"; },
         "fighters.json: field 'enemyItems[4].CharacterTeam': an enemy is on EnemyTeam"},
        {"the player's stats deleted", "fighters.json", [](json& d) { d["player"].erase("buffsAndParams"); },
         "fighters.json: field 'player.buffsAndParams': missing (required)"},
        {"too few starting coins", "gamedata.json", [](json& d) { d["defaultCoins"] = 19; },
         "gamedata.json: field 'defaultCoins': 19 does not pay for every gear of the first shop offer (the "
         "dearest "
         "costs 20)"},
        {"a shop weapon that is no type", "gamedata.json",
         [](json& d) { d["InitialShopCatalogue"][1] = "Laser"; },
         "gamedata.json: field 'InitialShopCatalogue[1]': unknown name \"Laser\""},
        {"no Normal weapon for the deck", "weapons.json",
         [](json& d) {
             // Both names are real weapons, so the names pass and only their tiers can be refused.
             // Rocket, for one, is Rare.
             d["defaultUnlocked"] = json::array({"Boomerang", "Rocket"});
         },
         "weapons.json: field 'defaultUnlocked': no Normal-tier weapon among them for a new player's deck"},
        {"a buff table that misses a map", "levels/map.json",
         [](json& d) {
             // The nested braces make a list with one object in it, so one buff entry stands
             // against four maps.
             d["mapBuffData"]["buffs"] = json::array({{{"Health", 100}, {"Attack", 100}}});
         },
         "levels/map.json: field 'mapBuffData.buffs': has 1 entries for 4 maps"},
        {"a setting given as a number", "settings.json", [](json& d) { d["adAppKey"] = 12345; },
         "settings.json: field 'adAppKey': expected a text, found a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectStartRefused(EditedCopy(c.file, c.edit), c.line);
    }
}

// One copy is changed step by step: wrong kind of file, too large, empty, and at last a file that
// loads. The refusals come from looking at the file, not from the JSON parser.
TEST_F(ContentTest, FilesAreCheckedBeforeTheyAreParsed) {
    auto dir = EditedCopy("", {});
    // Each call has its own runtime and its own capture, so it sees only the lines of that start.
    // With nothing logged it returns an empty text, which fails the comparison cleanly where
    // back() on an empty list would be undefined.
    auto refusal = [&] {
        StartRuntime();
        engine::LogCapture log;
        EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
        return log.Lines().empty() ? std::string() : log.Lines().back().text;
    };
    const std::string weapons = "Content: " + (dir / "weapons.json").string() + ": ";

    // The file has to go first, as a folder cannot be created under a name that is taken.
    std::filesystem::remove(dir / "weapons.json");
    std::filesystem::create_directory(dir / "weapons.json");
    EXPECT_EQ(refusal(), weapons + "is a folder, not a regular file");
    std::filesystem::remove(dir / "weapons.json");
    // The link leads to a device that reads as empty. Getting "not a regular file" and not "empty
    // file" shows that the kind is checked before the content is read.
    std::filesystem::create_symlink("/dev/null", dir / "weapons.json");
    EXPECT_EQ(refusal(), weapons + "is not a regular file");
    // Without this the next write would follow the link into the device, and weapons.json would
    // never become a real file.
    std::filesystem::remove(dir / "weapons.json");

    // A valid file padded past 4 MB is refused by its size alone.
    std::string text = json::parse(std::ifstream(testing::SourceData() / "weapons.json")).dump();
    // Has to equal the loader's own limit, since the message below quotes it.
    const std::size_t limit = 4u * 1024u * 1024u;
    const std::size_t padded = limit + 1;
    // Trailing spaces are legal JSON, so size is the only fault: 4194305 bytes against 4194304.
    // The subtraction is unsigned and needs the shipped text to be shorter than that.
    text.append(padded - text.size(), ' ');
    WriteText(dir / "weapons.json", text);
    EXPECT_EQ(refusal(), weapons + "is " + std::to_string(padded) + " bytes, more than the limit of " +
                             std::to_string(limit));

    // Empty, blank and cut-off files.
    WriteText(dir / "weapons.json", "");
    EXPECT_EQ(refusal(), weapons + "empty file");
    // Blanks and line breaks alone count as empty too, and are not reported as malformed.
    WriteText(dir / "weapons.json", "  \n ");
    EXPECT_EQ(refusal(), weapons + "empty file");

    // A leading byte-order mark is read like any editor writes it.
    WriteText(dir / "weapons.json", "\xEF\xBB\xBF" + text.substr(0, text.find_last_not_of(' ') + 1));
    // The padding was cut off again above; with it, the size check would refuse the file whatever
    // its first bytes were.
    StartRuntime();
    EXPECT_TRUE(InstallGame(*runtime, GameOptions{dir.string()}));
}

// This settings.json lies in the player's data folder while the content folder stays as shipped.
// Its line starts with "Settings: ", so ExpectStartRefused, which expects "Content: ", does not
// fit.
TEST_F(ContentTest, ThePlayersSettingsOverrideIsHeldToTheSameRules) {
    std::ofstream(dataDir / "settings.json") << R"({"privacyPolicyUrl": 7})";
    StartRuntime();
    engine::LogCapture log;
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
    EXPECT_EQ(log.Lines().back().text, "Settings: " + (dataDir / "settings.json").string() +
                                           ": field 'privacyPolicyUrl': expected a text, found a number");
    // The same field with a text in it is accepted, so the refusal above was about the type and
    // not the name.
    std::ofstream(dataDir / "settings.json") << R"({"privacyPolicyUrl": "https://cogstorm.example/p"})";
    StartRuntime();
    EXPECT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
}

// An explicit argument wins even while the variable is set, the variable wins when no argument is
// given, and the search comes last.
TEST_F(ContentTest, TheContentFolderIsFoundInOrder) {
    EXPECT_EQ(ResolveContentDir("/explicit/dir"), std::filesystem::path("/explicit/dir"));
    ::setenv("COGSTORM_CONTENT_DIR", "/from/env", 1);
    // The variable belongs to the whole process. It is unset below because it would otherwise
    // answer the last check in place of the search.
    EXPECT_EQ(ResolveContentDir(), std::filesystem::path("/from/env"));
    EXPECT_EQ(ResolveContentDir("/explicit/dir"), std::filesystem::path("/explicit/dir"));
    ::unsetenv("COGSTORM_CONTENT_DIR");
    // The test executable has no data/ beside it: the source tree's is used.
    EXPECT_TRUE(std::filesystem::exists(ResolveContentDir() / "gamedata.json"));
}

}  // namespace
}  // namespace game
