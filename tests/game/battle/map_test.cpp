// The level catalogue's look-ups, the skins put on fighters and the level carousel's data.
#include "game/battle/map.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_selectable.h"
#include "engine/ui/ui_text.h"
#include "game/art/art.h"
#include "game/battle/fighter_painter.h"
#include "game/battle/level_selection.h"
#include "game/battle/skin_manager.h"
#include "game/core/init.h"
#include "tests/game/game_test_support.h"

namespace game {
namespace {

using testing::GameTest;

// A skin whose every part is drawn by the fighter art.
SkinData Skin(const std::string& look, float scale = 1.0f) {
    // Every part name has three pieces, with the look in the middle: Skin("ridge.Shooter") names
    // its hand "fighter/ridge.Shooter/hand". The scale is separate and appears in none of the
    // names.
    SkinData s;
    s.head = "fighter/" + look + "/head";
    s.hand = "fighter/" + look + "/hand";
    s.body = "fighter/" + look + "/body";
    s.behindHand = "fighter/" + look + "/behindHand";
    s.headArmor = "fighter/" + look + "/headArmor";
    s.bodyArmor = "fighter/" + look + "/bodyArmor";
    s.weaponBehind = "fighter/" + look + "/weaponBehind";
    s.weaponFront = "fighter/" + look + "/weaponFront";
    s.scale = scale;
    return s;
}

// Init holds a pointer to this fixture's catalogue, so a test may edit or clear the entries after
// MakeInit and the next look-up works on the changed data. That is how the clamping test swaps
// CoinBuff and then empties the list.
class MapTest : public GameTest {
protected:
    // An Init on a bare runtime with `maps` map entries named "map0".., each with its own hut and, when
    // `skins`, its own looks ("valley.<Type>" on map 0, "canyon.<Type>" on map 1, ...).
    Init* MakeInit(int maps, bool skins = true) {
        StartRuntime();
        art::RegisterSprites(runtime->Get<engine::SpriteLibrary>());
        // Emptied first because a test may call MakeInit twice; the entries are appended below and
        // would otherwise pile up on those of the first call, leaving the old maps at the front.
        catalogue = Map{};
        for (int i = 0; i < maps; ++i) {
            MapArray entry;
            entry.mapName = "map" + std::to_string(i);
            entry.mapIndex = i;
            entry.HutSprite = "hut" + std::to_string(i);
            if (skins) {
                LevelSkinData looks;
                // The themes repeat after four maps, so map 4 wears the theme of map 0 again.
                const std::string theme(art::kFighterThemes[static_cast<std::size_t>(i % 4)]);
                // Types 0 to 8 have a look. Type 9 is the hut, for which Get returns null, so
                // letting this loop run to 10 would write through a null pointer.
                for (int t = 0; t < 9; ++t) {
                    // The scale grows with the type so that a test can tell which look was
                    // applied: type 0 gets 1.0, type 4 gets 1.4 and type 8 gets 1.8.
                    const auto type = static_cast<CharacterType>(t);
                    *looks.Get(type) = Skin(art::sprites::FighterLook(theme, type), 1.0f + 0.1f * t);
                }
                // When skins is false the optional stays empty. That is a different case from a
                // present set that lacks one type, and the skin tests tell the two apart by their
                // warnings.
                entry.LevelSkinData = looks;
            }
            catalogue.mapArray.push_back(entry);
        }
        // Twelve waves make the levels 0 to 11, which agrees with the maxLevel of 11 below. Tests
        // use fewer maps than that, so the later levels have no map of their own index.
        catalogue.waveDatas.resize(12);
        Init* init = runtime->CreateEntity("Init")->AddComponent<Init>();
        init->map = &catalogue;
        init->maxLevel = 11;
        return init;
    }
    Map catalogue;
};

TEST_F(MapTest, TheCurrentMapIsClampedToTheList) {
    MakeInit(5);
    struct Case {
        int currentMapId;
        const char* hut;
    };
    // 7 past five entries uses the fifth; -1 the first.
    for (const Case c : {Case{7, "hut4"}, Case{-1, "hut0"}, Case{2, "hut2"}, Case{4, "hut4"}}) {
        // Each case is read through both look-ups, which must agree on the clamped entry. With
        // five maps the valid ids are 0 to 4, so 4 is the upper edge that must pass unchanged.
        Init::SetCurrentMapId(c.currentMapId);
        EXPECT_EQ(catalogue.GetCurrentMapArray().HutSprite, c.hut) << c.currentMapId;
        EXPECT_EQ(catalogue.GetCurrentHutSprite(), c.hut) << c.currentMapId;
    }
    // A change of map is seen at the next look-up.
    Init::SetCurrentMapId(1);
    EXPECT_EQ(catalogue.GetCurrentMapArray().mapName, "map1");
    // The scenery comes from the same clamped entry as the looks and the hut.
    catalogue.mapArray[4].mapData.CoinBuff = 140;
    // 7 is clamped to index 4, the entry whose CoinBuff was just set to 140; any other entry would
    // still give the default of 100.
    Init::SetCurrentMapId(7);
    ASSERT_NE(Init::instance()->GetCurrentMapData(), nullptr);
    EXPECT_EQ(Init::instance()->GetCurrentMapData()->CoinBuff, 140);

    // With no entries there is nothing to clamp to, and the two look-ups answer differently:
    // GetCurrentMapData returns null, which callers must check, while GetCurrentMapArray still
    // returns a reference to an entry with default values.
    catalogue.mapArray.clear();
    EXPECT_EQ(Init::instance()->GetCurrentMapData(), nullptr);
    const MapArray& empty = catalogue.GetCurrentMapArray();
    EXPECT_TRUE(empty.mapName.empty());
    EXPECT_TRUE(empty.HutSprite.empty());
    EXPECT_FALSE(empty.LevelSkinData.has_value());
    EXPECT_TRUE(empty.killsForPowerUps.empty());
    EXPECT_EQ(empty.mapData.CoinBuff, 100);
}

TEST_F(MapTest, TheBuffOfAMapIsClampedAndNeutralWithoutATable) {
    // An empty table answers 100 for both values whatever the index, so a map without buffs needs
    // no special case in the caller.
    MapBuffData table;
    EXPECT_EQ(table.GetBuff(0).Health, 100.0f);
    EXPECT_EQ(table.GetBuff(3).Attack, 100.0f);
    // Each pair is Health, then Attack. With two entries the valid indices are 0 and 1, so 3 reads
    // {130, 140} and -2 reads {110, 120}.
    table.buffs = {{110, 120}, {130, 140}};
    EXPECT_EQ(table.GetBuff(3).Health, 130.0f) << "past the end: the last entry";
    EXPECT_EQ(table.GetBuff(3).Attack, 140.0f);
    EXPECT_EQ(table.GetBuff(-2).Attack, 120.0f) << "before the start: the first entry";
    EXPECT_EQ(table.GetBuff(0).Health, 110.0f);
}

TEST_F(MapTest, LooksAndRecordsAreFoundByTypeAndTheHutHasNoLook) {
    LevelSkinData looks;
    // Only two looks are named, each with its own text, so a type that led to the wrong field
    // would give an empty or foreign head name.
    looks.BossArcher.head = "archer head";
    looks.FlyingTroop.head = "flyer head";
    ASSERT_NE(looks.Get(CharacterType::BossArcher), nullptr);
    EXPECT_EQ(looks.Get(CharacterType::BossArcher)->head, "archer head");
    EXPECT_EQ(looks.Get(CharacterType::FlyingTroop)->head, "flyer head");
    EXPECT_EQ(looks.Get(CharacterType::SpawnerHut), nullptr);
    // 10 is one past the hut's 9 and -1 lies before the first type. Both give null like the hut,
    // so a caller has to test the pointer before using it.
    EXPECT_EQ(looks.Get(static_cast<CharacterType>(10)), nullptr);
    EXPECT_EQ(looks.Get(static_cast<CharacterType>(-1)), nullptr);

    FighterCatalogue fighters;
    for (int t = 0; t < 10; ++t) {
        ItemData item;
        item.characterType = static_cast<CharacterType>(t);
        // The health carries the type's number, so a record filed under the wrong type shows at
        // once: the hut, type 9, must have 109 and MegaBoss, type 6, must have 106.
        item.buffsAndParams.TotalHealth = 100.0f + t;
        fighters.enemyItems.push_back(item);
    }
    const EnemyItemSet set = EnemyItemSet::From(fighters);
    // Unlike the looks, the records do include the hut; only numbers outside 0 to 9 find nothing.
    ASSERT_NE(set.Get(CharacterType::SpawnerHut), nullptr);
    EXPECT_EQ(set.Get(CharacterType::SpawnerHut)->characterType, CharacterType::SpawnerHut);
    EXPECT_EQ(set.Get(CharacterType::SpawnerHut)->buffsAndParams.TotalHealth, 109.0f);
    EXPECT_EQ(set.Get(CharacterType::MegaBoss)->buffsAndParams.TotalHealth, 106.0f);
    EXPECT_EQ(set.Get(static_cast<CharacterType>(10)), nullptr);
}

TEST_F(MapTest, TheAuthoringCopySetsThePlainFightersReach) {
    Map map;
    // The starting values differ from the results on purpose: Melee must rise from 1 to 5 and
    // Shooter from 4 to 10. ShooterMid starts at the same 4 as Shooter, which shows that the copy
    // leaves it out.
    map.enemyItems.Melee.buffsAndParams.DetectionRadius = 1.0f;
    map.enemyItems.Shooter.buffsAndParams.DetectionRadius = 4.0f;
    map.enemyItems.ShooterMid.buffsAndParams.DetectionRadius = 4.0f;
    map.AutoDataCopy();
    EXPECT_EQ(map.enemyItems.Melee.buffsAndParams.DetectionRadius, 5.0f);
    EXPECT_EQ(map.enemyItems.MeleeMid.buffsAndParams.DetectionRadius, 5.0f);
    EXPECT_EQ(map.enemyItems.BossMelee.buffsAndParams.DetectionRadius, 5.0f);
    EXPECT_EQ(map.enemyItems.Shooter.buffsAndParams.DetectionRadius, 10.0f);
    EXPECT_EQ(map.enemyItems.ShooterMid.buffsAndParams.DetectionRadius, 4.0f) << "left as it was";
}

// ---------------------------------------------------------------------------------------------- skins

class SkinTest : public MapTest {
protected:
    // A fighter with all eight part renderers (or only the five always there) and a figure painter.
    SkinManager* MakeFighter(bool optionalParts = true) {
        engine::Entity* e = runtime->CreateEntity("fighter");
        auto* skins = e->AddComponent<SkinManager>();
        // Each part is a child entity of the fighter with a sprite renderer of its own, so parts
        // can be dressed or cleared separately.
        auto part = [&](const char* name) {
            return runtime->CreateEntity(name, e)->AddComponent<engine::SpriteRenderer>();
        };
        skins->head = part("head");
        skins->hand = part("hand");
        skins->body = part("body");
        skins->behindHand = part("behindHand");
        skins->headArmor = part("headArmor");
        // Without the optional parts these three references stay null, and InitializeSkin has to
        // pass over them.
        if (optionalParts) {
            skins->bodyArmor = part("bodyArmor");
            skins->weaponBehind = part("weaponBehind");
            skins->weaponFront = part("weaponFront");
        }
        skins->painter = e->AddComponent<FighterPainter>();
        return skins;
    }
    static bool Shows(const engine::Ref<engine::SpriteRenderer>& r, const std::string& name) {
        // The checks run from the renderer to its sprite to the name, so a missing part or a
        // cleared sprite gives false instead of a null access. A false result therefore does not
        // say which of the three failed.
        return r && r->sprite && r->sprite->name == name;
    }
};

TEST_F(SkinTest, TheCurrentMapsLookIsPutOnEveryPartAndTheFigure) {
    MakeInit(3);
    // Map 1 has the canyon theme while map 0 has valley, so a look taken from the wrong map would
    // show in the names below.
    Init::SetCurrentMapId(1);
    SkinManager* skins = MakeFighter();
    skins->ApplySkinForCurrentLevel(CharacterType::BossMelee);
    EXPECT_TRUE(Shows(skins->head, "fighter/canyon.BossMelee/head"));
    EXPECT_TRUE(Shows(skins->body, "fighter/canyon.BossMelee/body"));
    EXPECT_TRUE(Shows(skins->headArmor, "fighter/canyon.BossMelee/headArmor"));
    EXPECT_TRUE(Shows(skins->weaponFront, "fighter/canyon.BossMelee/weaponFront"));
    // The painter gets the bare look, the middle piece of the part names, and not a full sprite
    // name.
    EXPECT_EQ(skins->painter->look, "canyon.BossMelee");
    EXPECT_FLOAT_EQ(skins->painter->scale, 1.4f) << "the skin's scale: 1 + 0.1 x type 4";

    // Without the optional renderers the five others are dressed all the same.
    SkinManager* bare = MakeFighter(false);
    // InitializeSkin puts on the skin it is handed without asking the current map, hence a ridge
    // look while map 1 is current.
    bare->InitializeSkin(Skin("ridge.Shooter"));
    EXPECT_TRUE(Shows(bare->hand, "fighter/ridge.Shooter/hand"));
    EXPECT_TRUE(Shows(bare->behindHand, "fighter/ridge.Shooter/behindHand"));
    EXPECT_FALSE(bare->weaponFront);
}

TEST_F(SkinTest, AMissingLookWarnsAndClearsTheFighter) {
    MakeInit(2, false);
    SkinManager* skins = MakeFighter();
    // The fighter is dressed first so that the empty sprites further down prove a clearing; a
    // fresh fighter might have had none to begin with.
    skins->InitializeSkin(Skin("valley.Melee"));
    ASSERT_TRUE(Shows(skins->head, "fighter/valley.Melee/head"));

    engine::LogCapture log;
    EXPECT_EQ(skins->GetSkinForCurrentLevel(CharacterType::Melee), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LevelSkinData not found for current map."));
    // Forgets the look-up's warning, so the next check rests on what ApplySkinForCurrentLevel logs
    // itself.
    log.Clear();
    skins->ApplySkinForCurrentLevel(CharacterType::Melee);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Selected SkinData is null for the given CharacterType."));
    // The clearing must reach all eight parts, optional ones included, or pieces of the old
    // valley.Melee skin would stay on screen.
    for (const auto* r : {&skins->head, &skins->hand, &skins->body, &skins->behindHand, &skins->headArmor,
                          &skins->bodyArmor, &skins->weaponBehind, &skins->weaponFront}) {
        EXPECT_FALSE((*r)->sprite);
    }
    EXPECT_TRUE(skins->painter->look.empty());

    // With looks, the hut still has none.
    MakeInit(2, true);
    skins = MakeFighter();
    log.Clear();
    skins->ApplySkinForCurrentLevel(CharacterType::SpawnerHut);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Selected SkinData is null for the given CharacterType."));
    // The map does have looks here, so only the second warning is right; the first would wrongly
    // blame the whole map for one type without a look.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "LevelSkinData not found for current map."));
}

TEST_F(SkinTest, SwitchingToASkinOutsideTheListWarnsAndKeepsTheLook) {
    MakeInit(1);
    SkinManager* skins = MakeFighter();
    skins->skins = {Skin("hero.0"), Skin("hero.1")};
    skins->SwitchSkin(1);
    EXPECT_TRUE(Shows(skins->body, "fighter/hero.1/body"));
    // With two skins the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
    // first one before the start.
    for (int bad : {2, -1}) {
        // A new capture for each index keeps the warning for 2 from also satisfying the check for
        // -1.
        engine::LogCapture log;
        skins->SwitchSkin(bad);
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning, "Invalid skin index or missing SkinData in array."));
        EXPECT_TRUE(Shows(skins->body, "fighter/hero.1/body"));
    }
}

// ---------------------------------------------------------------------------------------------- carousel

TEST_F(MapTest, AMapIsShownWithItsLevelNumber) {
    MakeInit(4);
    engine::Entity* e = runtime->CreateEntity("container");
    auto* c = e->AddComponent<LevelSelectionContainer>();
    c->levelNameText = runtime->CreateEntity("name", e)->AddComponent<engine::UiText>();
    c->mapIdText = runtime->CreateEntity("id", e)->AddComponent<engine::UiText>();
    c->levelIcon = runtime->CreateEntity("icon", e)->AddComponent<engine::UiImage>();
    c->MapUI = runtime->CreateEntity("ui", e)->AddComponent<engine::UiImage>();
    // A dim, half transparent start makes the final white a visible result of Initialize.
    c->MapUI->color = engine::Color{0.2f, 0.2f, 0.2f, 0.5f};
    c->lockIcon = runtime->CreateEntity("lock", e);
    // This is a copy, so the icon and CoinBuff set here do not reach the catalogue; the container
    // must take them from the entry it is passed.
    MapArray entry = catalogue.mapArray[2];
    entry.icon = "map.ridge";
    entry.mapData.CoinBuff = 120;
    // The map index and the level index are separate: 2 is kept as mapIndex, while 4 is used for
    // the label, which counts from one and reads 5.
    c->Initialize(entry, 2, 4);
    EXPECT_EQ(c->mapIdText->text, " Map 5") << "level index 4 is level 5";
    EXPECT_EQ(c->levelNameText->text, "map2");
    EXPECT_EQ(c->mapIndex, 2);
    EXPECT_EQ(c->mapData.CoinBuff, 120);
    ASSERT_TRUE(c->levelIcon->sprite);
    EXPECT_EQ(c->levelIcon->sprite->name, "map.ridge");
    EXPECT_FALSE(c->lockIcon->ActiveSelf());
    EXPECT_EQ(c->MapUI->color, engine::Color::White());
}

TEST_F(MapTest, TheSelectButtonOpensEveryLevelUpToTheUnlockedOne) {
    Init* init = MakeInit(4);
    Init::SetLevelUnlocked(3);
    engine::Entity* e = runtime->CreateEntity("levels");
    auto* manager = e->AddComponent<LevelSelectionManager>();
    manager->SelectButton = runtime->CreateEntity("select", e)->AddComponent<engine::UiButton>();
    manager->containerParent = runtime->CreateEntity("list", e);
    // The manager calls this once for each map and puts the new entity under containerParent
    // itself, so the template returns it without a parent.
    manager->levelContainerTemplate = [this] { return runtime->CreateEntity("level"); };
    runtime->Tick();  // its first frame builds the list
    ASSERT_EQ(manager->containers.size(), 4u) << "one container per map";
    EXPECT_EQ(manager->containers[3]->GetEntity().Parent(), manager->containerParent.Get());
    for (int index = 0; index <= 6; ++index) {
        manager->UpdateSelectButton(index);
        EXPECT_EQ(manager->SelectButton->interactable, index <= 3) << index;
        // The target is recorded even when the level is locked. The button's interactable flag is
        // what holds the player back, not the stored index.
        EXPECT_EQ(manager->targetIndexSelected, index);
    }
    // A locked level's button takes no press.
    manager->UpdateSelectButton(6);
    manager->SelectButton->Click();
    EXPECT_EQ(Init::CurrentLevelSelected(), 0);
    // Level 6 lies past the four maps: its map comes from the overflow order.
    Init::SetLevelUnlocked(6);
    // The button is worked out again after the unlock; it was last set while level 3 was the limit
    // and would otherwise still be disabled for 6.
    manager->UpdateSelectButton(6);
    manager->SelectButton->Click();
    EXPECT_EQ(Init::CurrentLevelSelected(), 6);
    EXPECT_EQ(Init::CurrentMapId(), init->DetermineMapId(6));
    manager->UpdateSelectButton(2);
    manager->SelectAndHeadBack();
    EXPECT_EQ(Init::CurrentLevelSelected(), 2);
    // Level 2 lies within the four maps, so it uses the map of its own index.
    EXPECT_EQ(Init::CurrentMapId(), 2);

    // Every level beaten: the last of the 12 is the furthest the carousel opens, however far it turns.
    Init::SetLevelUnlocked(12);
    // The unlocked level is 12, one past the last index, so comparing with it alone would open 12
    // as well. The limit is the smaller of 12 and 11: 11 opens, 12 and 20 do not.
    for (int index : {11, 12, 20}) {
        manager->UpdateSelectButton(index);
        EXPECT_EQ(manager->SelectButton->interactable, index == 11) << index;
    }
    manager->SelectAndHeadBack();  // pressed from code at 20 all the same
    // SelectAndHeadBack does not depend on the button being enabled, so it has to limit the index
    // itself: the stored 20 comes down to 11 before the level and its map are set.
    EXPECT_EQ(Init::CurrentLevelSelected(), 11);
    EXPECT_EQ(Init::CurrentMapId(), init->DetermineMapId(11));
}

}  // namespace
}  // namespace game
