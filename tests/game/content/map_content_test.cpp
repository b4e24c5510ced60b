// The maps, looks and fighter stats as shipped, and the faults in them that stop start-up.
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_painter.h"
#include "game/art/art.h"
#include "game/art/battle_art.h"
#include "game/art/fighter_art.h"
#include "game/battle/fighter_painter.h"
#include "game/content/game_content.h"
#include "tests/game/content/content_test_support.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using nlohmann::json;

// Compares names and figures in the content with the code that has to use them. The shipped data
// is loaded into GameContent, then the picture names of maps, looks and the player are tried on
// the painters, and those of projectiles on the sprite library. A second test holds the fighters'
// reach and target layers within limits. The last one sends faulty map and fighter files through
// EditedCopy to ExpectStartRefused, so that a bad name or figure is caught at start-up and not in
// battle.
class MapContentTest : public testing::ContentFixture {};

TEST_F(MapContentTest, EveryMapIsDressedAndEveryPictureItNamesIsPainted) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    ASSERT_TRUE(content.Load(testing::SourceData()));
    const Map* map = content.FindAsset(GameContent::kMapAssetPath);
    ASSERT_NE(map, nullptr);
    ASSERT_GE(map->mapArray.size(), 4u);
    // The loop below reads buffs by map number, so equal lengths keep both buffs[m] and buffs[m -
    // 1] in range.
    ASSERT_EQ(map->mapBuffData.buffs.size(), map->mapArray.size());
    EXPECT_EQ(map->waveDatas.size(), 30u) << "the levels stay as the campaign has them";
    // Finds out whether a name can be drawn by drawing it on a throwaway canvas. The prefix picks
    // the size and the painter together; a fighter name given to the battle painter, or the other
    // way round, would be tried against the wrong set of pictures.
    auto paints = [](const std::string& name) {
        const bool fighter = name.starts_with("fighter/");
        const engine::SpriteSpec spec = fighter ? art::FighterSpriteSpec(name) : art::BattleSpriteSpec(name);
        engine::SpritePainter p(spec.width, spec.height);
        return fighter ? art::PaintFighterSprite(name, p) : art::PaintBattleSprite(name, p);
    };
    // One set for all maps, so a look used twice, on one map or on two, leaves it short of the
    // total checked after the loop.
    std::set<std::string> looks;
    for (std::size_t m = 0; m < map->mapArray.size(); ++m) {
        SCOPED_TRACE(m);
        const MapArray& entry = map->mapArray[m];
        // Pointers, because a braced list of strings would copy all six.
        for (const std::string* s : {&entry.mapData.sky, &entry.mapData.Bg, &entry.mapData.bottomBackground,
                                     &entry.mapData.path, &entry.HutSprite, &entry.icon}) {
            EXPECT_TRUE(paints(*s)) << *s;
        }
        // The looks are optional in the type, so this has to stop the test before the loop
        // dereferences them.
        ASSERT_TRUE(entry.LevelSkinData.has_value());
        // Types 0 to 8 have looks. The hut is left out: the case "a look for the hut" below shows
        // that one is refused.
        for (int t = 0; t < 9; ++t) {
            const SkinData* skin = entry.LevelSkinData->Get(static_cast<CharacterType>(t));
            ASSERT_NE(skin, nullptr);
            EXPECT_TRUE(paints(skin->body)) << skin->body;
            EXPECT_TRUE(paints(skin->weaponFront)) << skin->weaponFront;
            // The look's name is worked out from the skin, and the sprite name is then built from
            // it and not read from the data. Painting one walking frame shows that both steps end
            // in a name the painter knows.
            const std::string look = FighterLook(*skin);
            EXPECT_TRUE(paints(art::sprites::Fighter(look, art::FighterPose::Walk, 3))) << look;
            looks.insert(look);
        }
        // The strength grows from one map to the next.
        if (m > 0) {
            // Equal strength fails as well as falling strength. The guard above skips the first
            // map, where m - 1 would wrap round, m being unsigned.
            EXPECT_GT(map->mapBuffData.buffs[m].Health, map->mapBuffData.buffs[m - 1].Health);
            EXPECT_GT(map->mapBuffData.buffs[m].Attack, map->mapBuffData.buffs[m - 1].Attack);
        }
    }
    // With four maps this asks for 36 different looks.
    EXPECT_EQ(looks.size(), map->mapArray.size() * 9) << "each map dresses its enemies in its own look";
    for (const SkinData& skin : content.Fighters().player.SkinDatas)
        EXPECT_TRUE(paints(skin.body)) << skin.body;

    // The catalogue carries the enemy records of the fighter file, the hut's among them.
    for (int t = 0; t < 10; ++t) {
        // The map's enemy records and the fighter catalogue are reached by separate routes. Type
        // and health are compared as a sample of the record.
        const auto type = static_cast<CharacterType>(t);
        ASSERT_NE(map->enemyItems.Get(type), nullptr);
        EXPECT_EQ(map->enemyItems.Get(type)->characterType, type);
        EXPECT_EQ(map->enemyItems.Get(type)->buffsAndParams.TotalHealth,
                  content.Fighters().Get(type)->buffsAndParams.TotalHealth);
    }

    // Every projectile picture a weapon names is painted, each weapon its own.
    art::RegisterSprites(runtime->Get<engine::SpriteLibrary>());
    for (const auto& w : content.Weapons().weapons) {
        // Entries are optional, and an empty one has to stop the test before its sprites are read.
        ASSERT_TRUE(w.has_value());
        for (const std::string& name : w->BulletSprites)
            EXPECT_TRUE(runtime->Get<engine::SpriteLibrary>().Has(name)) << name;
    }
}

// The field is about 10.8 units wide: a shooter that stood off further would fire from off the
// screen, and a melee fighter must come close enough to be seen striking.
TEST_F(MapContentTest, ShootersStandOffInsideTheFieldAndMeleeFightersComeClose) {
    StartRuntime();
    auto& content = runtime->Get<GameContent>();
    ASSERT_TRUE(content.Load(testing::SourceData()));
    // The hut, the tenth type, is left out of the checks on walking and reach.
    for (int t = 0; t < 9; ++t) {
        const ItemData* e = content.Fighters().Get(static_cast<CharacterType>(t));
        ASSERT_NE(e, nullptr);
        SCOPED_TRACE(kCharacterTypeNames.Name(e->characterType));
        // The mask has one bit per layer: bit 8, or 256, for the player here, and bit 9, or 512,
        // for the enemies at the end. Swapped, each side would look for its own.
        EXPECT_EQ(e->OpponentLayerMask, 1u << 8) << "the player's layer";
        EXPECT_GT(e->buffsAndParams.WalkSpeed, 0.0f);
        // The two bands do not touch, so a radius between 1.3 and 4 fails for either kind. The
        // upper limit of 6 is a little over half of the 10.8 units.
        if (e->combatType == CombatType::Shooter) {
            EXPECT_GE(e->buffsAndParams.DetectionRadius, 4.0f);
            EXPECT_LE(e->buffsAndParams.DetectionRadius, 6.0f);
            EXPECT_NE(e->ShootableType, WeaponType::Melee);
        } else {
            EXPECT_GE(e->buffsAndParams.DetectionRadius, 1.0f);
            EXPECT_LE(e->buffsAndParams.DetectionRadius, 1.3f);
        }
    }
    EXPECT_EQ(content.Fighters().player.OpponentLayerMask, 1u << 9) << "the enemies' layer";
}

TEST_F(MapContentTest, AFaultInTheMapsOrLooksStopsStartUp) {
    struct Case {
        const char* what;
        std::string file;
        std::function<void(json&)> edit;
        std::string line;
    };
    // The names are wrong in different ways. "fighter/valley.Goblin/head" has the right form, so
    // only looking up the look can refuse it. "bg.valley" is refused because a sky field takes sky
    // pictures alone. In the last case the radius of 8 is measured against another field of the
    // same fighter, its SightRadius of 5.5.
    const Case cases[] = {
        {"a map without looks", "levels/map.json", [](json& d) { d["mapArray"][1].erase("LevelSkinData"); },
         "levels/map.json: field 'mapArray[1].LevelSkinData': missing (required)"},
        {"a look missing for one kind", "levels/map.json",
         [](json& d) { d["mapArray"][3]["LevelSkinData"].erase("FlyingTroop"); },
         "levels/map.json: field 'mapArray[3].LevelSkinData.FlyingTroop': missing (required)"},
        {"a look for the hut", "levels/map.json",
         [](json& d) {
             // A copy of the valid Melee look, so nothing but the key itself can be at fault.
             d["mapArray"][0]["LevelSkinData"]["SpawnerHut"] = d["mapArray"][0]["LevelSkinData"]["Melee"];
         },
         "levels/map.json: field 'mapArray[0].LevelSkinData.SpawnerHut': unknown field"},
        {"a part no fighter art draws", "levels/map.json",
         [](json& d) { d["mapArray"][2]["LevelSkinData"]["Shooter"]["head"] = "fighter/valley.Goblin/head"; },
         "levels/map.json: field 'mapArray[2].LevelSkinData.Shooter.head': names no fighter picture "
         "(\"fighter/<look>/<part>\"): \"fighter/valley.Goblin/head\""},
        {"a look without its body", "levels/map.json",
         [](json& d) { d["mapArray"][0]["LevelSkinData"]["BossArcher"].erase("body"); },
         "levels/map.json: field 'mapArray[0].LevelSkinData.BossArcher.body': missing (required)"},
        {"a giant look", "levels/map.json",
         [](json& d) { d["mapArray"][0]["LevelSkinData"]["MegaBoss"]["scale"] = 40; },
         "levels/map.json: field 'mapArray[0].LevelSkinData.MegaBoss.scale': 40 is above 10"},
        {"a sky from another layer", "levels/map.json",
         [](json& d) { d["mapArray"][0]["mapData"]["sky"] = "bg.valley"; },
         "levels/map.json: field 'mapArray[0].mapData.sky': names no sky picture: \"bg.valley\""},
        {"a path left out", "levels/map.json", [](json& d) { d["mapArray"][2]["mapData"].erase("path"); },
         "levels/map.json: field 'mapArray[2].mapData.path': missing (required)"},
        {"a hut nothing paints", "levels/map.json",
         [](json& d) { d["mapArray"][1]["HutSprite"] = "hut.castle"; },
         "levels/map.json: field 'mapArray[1].HutSprite': names no hut picture: \"hut.castle\""},
        {"an icon of no map", "levels/map.json", [](json& d) { d["mapArray"][1]["icon"] = "map.moon"; },
         "levels/map.json: field 'mapArray[1].icon': names no map picture: \"map.moon\""},
        {"kill thresholds that do not rise", "levels/map.json",
         [](json& d) {
             // 20 rises above 8 and passes, but the second 20 only equals the one before it. The
             // rule is a strict rise, and the report names index 2, the later of the pair.
             d["mapArray"][0]["killsForPowerUps"] = json::array({8, 20, 20});
         },
         "levels/map.json: field 'mapArray[0].killsForPowerUps[2]': 20 does not rise above the threshold "
         "before it (20)"},
        {"a kill threshold of none", "levels/map.json",
         [](json& d) { d["mapArray"][0]["killsForPowerUps"][0] = 0; },
         "levels/map.json: field 'mapArray[0].killsForPowerUps[0]': 0 is outside 1 .. 2147483647"},
        {"the player's look in an old scheme", "fighters.json",
         [](json& d) { d["player"]["SkinDatas"][1]["body"] = "fighter.player.1.body"; },
         "fighters.json: field 'player.SkinDatas[1].body': names no fighter picture "
         "(\"fighter/<look>/<part>\"): "
         "\"fighter.player.1.body\""},
        {"a shooter that fires beyond its sight", "fighters.json",
         [](json& d) { d["enemyItems"][1]["buffsAndParams"]["DetectionRadius"] = 8; },
         "fighters.json: field 'enemyItems[1].buffsAndParams.DetectionRadius': 8 reaches beyond the "
         "SightRadius 5.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectStartRefused(EditedCopy(c.file, c.edit), c.line);
    }
}

}  // namespace
}  // namespace game
