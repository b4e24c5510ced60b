// The authored data: the shipped files load, and every kind of fault stops start-up with one line.
#include "game/content/game_content.h"
#include "game/content/content_dir.h"
#include "game/core/init.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;
using testing::GameTest;

class ContentTest : public GameTest {
protected:
    // A copy of the shipped data whose one file `file` is edited by `edit`.
    std::filesystem::path EditedCopy(const std::string& file, const std::function<void(json&)>& edit) {
        const auto dir = dataDir.Path() / "content";
        std::filesystem::remove_all(dir);
        std::filesystem::copy(testing::SourceData(), dir, std::filesystem::copy_options::recursive);
        if (!file.empty()) {
            json doc = json::parse(std::ifstream(dir / file));
            edit(doc);
            std::ofstream(dir / file) << doc.dump(1);
        }
        return dir;
    }
    void WriteText(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }
};

TEST_F(ContentTest, TheShippedDataLoadsWhole) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    ASSERT_TRUE(content.Load(testing::SourceData()));
    const Map* map = content.FindAsset("LevelData/Map");
    ASSERT_NE(map, nullptr);
    EXPECT_GE(map->mapArray.size(), 3u);
    EXPECT_GE(map->waveDatas.size(), 10u);
    EXPECT_EQ(map->waveDatas[0].waves.size(), 10u);
    for (int t = 0; t < 30; ++t)
        EXPECT_NE(content.Weapons().GetWeaponData(static_cast<WeaponType>(t)), nullptr) << t;
    EXPECT_EQ(content.Weapons().GetWeaponData(WeaponType::Rocket)->weaponTier, WeaponTier::Rare);
    EXPECT_EQ(content.Perks().perks.size(), 7u);
    EXPECT_EQ(content.Data().defaultTimeScale, 1.0f);
    EXPECT_EQ(content.FindAsset("LevelData/Other"), nullptr);
}

TEST_F(ContentTest, AFaultStopsStartUpWithOneLineNamingFileFieldAndWhy) {
    struct Case {
        const char* what;
        std::string file;
        std::function<void(json&)> edit;
        std::string line;  // after "Content: <dir>/"
    };
    const Case cases[] = {
        {"wrong type", "gamedata.json", [](json& d) { d["xpPerWave"] = "five"; },
         "gamedata.json: field 'xpPerWave': expected an integer, found the text \"five\""},
        {"out of range", "gamedata.json", [](json& d) { d["defaultTimeScale"] = -1; },
         "gamedata.json: field 'defaultTimeScale': -1 is below 0.1"},
        {"misspelt field", "gamedata.json", [](json& d) { d["xpPerWav"] = 5; },
         "gamedata.json: field 'xpPerWav': unknown field"},
        {"unknown enemy", "levels/map.json",
         [](json& d) {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto dir = EditedCopy(c.file, c.edit);
        StartRuntime();
        engine::LogCapture log;
        EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
        EXPECT_EQ(log.Lines().back().text, "Content: " + (dir / c.line).string());
        EXPECT_EQ(runtime->ScreenCount(), 0) << "nothing starts";
    }
}

TEST_F(ContentTest, MissingAndMalformedFilesAreNamed) {
    auto dir = EditedCopy("", {});
    std::filesystem::remove(dir / "perks.json");
    StartRuntime();
    engine::LogCapture log;
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Content: " + (dir / "perks.json").string() + ": missing file"));

    dir = EditedCopy("", {});
    WriteText(dir / "weapons.json", "{\"weapons\": [ {\"weaponType\": \"Bullet\" ");
    StartRuntime();
    log.Clear();
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines().back().text.rfind(
                  "Content: " + (dir / "weapons.json").string() + ": malformed JSON (at byte ", 0),
              0u);

    StartRuntime();
    log.Clear();
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{(dataDir.Path() / "nowhere").string()}));
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Error,
        "Content: " + (dataDir.Path() / "nowhere" / "gamedata.json").string() + ": missing file"));
}

TEST_F(ContentTest, WithoutTheLevelCatalogueNothingStarts) {
    // Without levels the game would win an empty battle after another and pay nothing.
    const auto dir = EditedCopy("", {});
    std::filesystem::remove(dir / "levels" / "map.json");
    StartRuntime();
    engine::LogCapture log;
    EXPECT_FALSE(InstallGame(*runtime, GameOptions{dir.string()}));
    EXPECT_EQ(log.Lines().back().text,
              "Content: " + (dir / "levels" / "map.json").string() + ": missing file");
    EXPECT_EQ(runtime->ScreenCount(), 0);
}

TEST_F(ContentTest, TheContentFolderIsFoundInOrder) {
    EXPECT_EQ(ResolveContentDir("/explicit/dir"), std::filesystem::path("/explicit/dir"));
    ::setenv("COGSTORM_CONTENT_DIR", "/from/env", 1);
    EXPECT_EQ(ResolveContentDir(), std::filesystem::path("/from/env"));
    EXPECT_EQ(ResolveContentDir("/explicit/dir"), std::filesystem::path("/explicit/dir"));
    ::unsetenv("COGSTORM_CONTENT_DIR");
    // The test executable has no data/ beside it: the source tree's is used.
    EXPECT_TRUE(std::filesystem::exists(ResolveContentDir() / "gamedata.json"));
}

}  // namespace
}  // namespace game
