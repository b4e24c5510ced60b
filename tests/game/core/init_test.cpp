// The start-up object: first run and returning player, new-player seeding, levels and maps.
#include "game/core/init.h"
#include "game/battle/catalogue.h"
#include "game/screens/screens.h"
#include "tests/game/game_test_support.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace game {
namespace {

using testing::GameTest;

// Tests Init in two settings: MakeInit puts one on a bare runtime with a catalogue of chosen size,
// and StartGame brings up the whole game. Init's positions are static properties kept in the
// profile and bounded by the catalogue, so many tests write the raw keys and read the properties,
// or the reverse. The catalogue belongs to the fixture and each MakeInit rebuilds it, so an Init
// from an earlier call should not be used after the next one.
class InitTest : public GameTest {
protected:
    // An Init on a bare runtime with a catalogue of `maps` maps and `levels` wave lists.
    Init* MakeInit(int maps, int levels, std::vector<int> overflow = {}) {
        StartRuntime();
        // Cleared first, because the loop below appends: a second call in the same test would
        // otherwise add its maps to the earlier ones.
        catalogue = Map{};
        for (int i = 0; i < maps; ++i) {
            MapArray entry;
            entry.mapName = "map" + std::to_string(i);
            entry.mapIndex = i;
            catalogue.mapArray.push_back(entry);
        }
        // The wave lists stay empty inside; the tests need their number and their addresses, not
        // their contents.
        catalogue.waveDatas.resize(static_cast<std::size_t>(levels));
        Init* init = runtime->CreateEntity("Init")->AddComponent<Init>(std::move(overflow));
        // Init points at the fixture's catalogue, which lets the tests compare returned addresses
        // with its elements.
        init->map = &catalogue;
        return init;
    }
    Map catalogue;
};

TEST_F(InitTest, FirstRunOpensTheBattleAndSeedsTheProfileOnce) {
    engine::LogCapture log;
    StartGame();
    std::vector<int> loaded;
    // Subscribed before the first frame so that no load is missed. The list then proves that a
    // first run goes straight to the battle without passing the home screen.
    runtime->OnScreenLoaded.Subscribe([&](int s) { loaded.push_back(s); });
    runtime->Tick();  // Init's first frame
    EXPECT_EQ(Prefs().GetInt("NewPlayer", 0), 1);
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    EXPECT_EQ(loaded, (std::vector<int>{screens::kBattleScreen}));

    // The default weapons of tier Normal in list order, then the default perks, up to six items.
    for (WeaponType t : {WeaponType::Bullet, WeaponType::Arrow, WeaponType::Knife, WeaponType::Stone}) {
        EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(t));
        EXPECT_TRUE(WeaponsDataAll::IsAddedToDeck(t)) << kWeaponTypeNames.Name(t);
    }
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Boomerang));
    EXPECT_FALSE(WeaponsDataAll::IsAddedToDeck(WeaponType::Boomerang))
        << "a Mid weapon is never a default deck item";
    // Four weapons and two perks make six, so Armor is unlocked like the others but finds no room.
    EXPECT_TRUE(PerksDataAll::IsAddedToDeck(PerkType::Health));
    EXPECT_TRUE(PerksDataAll::IsAddedToDeck(PerkType::Coins));
    EXPECT_TRUE(PerksDataAll::IsPerkUnlocked(PerkType::Armor));
    EXPECT_FALSE(PerksDataAll::IsAddedToDeck(PerkType::Armor)) << "the deck was full";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Added 6 default items to deck (max: 6)."));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Map data loaded successfully."));

    // The seeding does not run again: a deck change made since survives the next start.
    WeaponsDataAll::RemoveFromDeck(WeaponType::Bullet);
    // Ends the first run completely before the second begins. The profile is what carries the
    // NewPlayer mark and the changed deck across.
    runtime.reset();
    StartGame();
    loaded.clear();
    // The new runtime has its own event, so the earlier subscription does not reach it.
    runtime->OnScreenLoaded.Subscribe([&](int s) { loaded.push_back(s); });
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    EXPECT_EQ(loaded, (std::vector<int>{screens::kHomeScreen}));
    EXPECT_FALSE(WeaponsDataAll::IsAddedToDeck(WeaponType::Bullet));
}

TEST_F(InitTest, StartUpObjectSurvivesScreenChanges) {
    StartGame();
    Init* init = Init::instance();
    ASSERT_NE(init, nullptr);
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    // Addresses are compared because an Init newly made by the battle screen would also be
    // non-null.
    EXPECT_EQ(Init::instance(), init);
    EXPECT_TRUE(init->gameStarted);
    EXPECT_GE(init->maxLevel, 11) << "the catalogue's levels bound the selection";
}

TEST_F(InitTest, DetermineMapIdUsesMapsInOrderThenTheOverflowListThenRepeats) {
    struct Case {
        int maps;
        std::vector<int> overflow;
        int level, mapId;
    };
    // With five maps, levels 0 to 4 use their own. With no list, level 7 gives 7 mod 5 = 2 and
    // level 12 also 2. With {3, 9}, level 5 reads the first entry, map 3, and level 6 the second,
    // clamped from 9 to 4; level 7 is past the list and is back to 7 mod 5 = 2.
    const Case cases[] = {
        {5, {}, 0, 0},     {5, {}, 4, 4},     {5, {}, 7, 2},
        {5, {}, 12, 2},    {5, {3, 9}, 5, 3}, {5, {3, 9}, 6, 4},  // 9 clamped to the last map
        {5, {3, 9}, 7, 2}, {5, {-4}, 5, 0},  // past the list the maps repeat; negatives clamp
        {0, {}, 7, 0},     {5, {}, -3, 0},   // an index the game never passes: the first map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maps << " maps, level " << c.level);
        Init* init = MakeInit(c.maps, 10, c.overflow);
        EXPECT_EQ(init->DetermineMapId(c.level), c.mapId);
    }
    Init* init = MakeInit(3, 10);
    // Without a catalogue the look-ups still answer, with the first map and a buff of 100 for both
    // values.
    init->map = nullptr;
    EXPECT_EQ(init->DetermineMapId(2), 0) << "no catalogue";
    const Buff buff = init->GetCurrentMapBuff();
    EXPECT_EQ(buff.Health, 100.0f);
    EXPECT_EQ(buff.Attack, 100.0f);
}

TEST_F(InitTest, RandomOverflowMappingUsesEveryMapOncePerBlock) {
    engine::LogCapture log;
    Init* init = MakeInit(4, 10, {7, 7});
    init->GenerateRandomOverflowMapping();
    // Ten levels less four maps leaves six entries. The list {7, 7} passed in is replaced, not
    // extended.
    ASSERT_EQ(init->overflowLevelToMapId.size(), 6u);
    // The first four entries form one full block in random order, so they are sorted before the
    // comparison.
    std::vector<int> block(init->overflowLevelToMapId.begin(), init->overflowLevelToMapId.begin() + 4);
    std::sort(block.begin(), block.end());
    EXPECT_EQ(block, (std::vector<int>{0, 1, 2, 3}));
    // The last two entries begin a second block, which is cut short; all that is certain of them
    // is that they differ.
    EXPECT_NE(init->overflowLevelToMapId[4], init->overflowLevelToMapId[5]);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "Generated random overflow mapping of length 6. Base 4 levels stay sequential."));

    init = MakeInit(4, 3);
    // Three levels fit within four maps, so there is nothing to map and the list ends up empty.
    init->GenerateRandomOverflowMapping();
    EXPECT_TRUE(init->overflowLevelToMapId.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                             "No overflow needed: total planned levels do not exceed defined maps."));
    init->map = nullptr;
    init->GenerateRandomOverflowMapping();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Cannot generate random overflow mapping: Map or Map Array is missing."));
}

TEST_F(InitTest, LevelFinishedMovesOnOnlyFromTheFrontier) {
    struct Case {
        int selected, unlocked, selectedAfter, unlockedAfter;
    };
    // The last of the 12 levels is beaten but stays selected and unlocked: there is no level 13 to
    // fight. The profile remembers it was beaten (LevelsBeaten 12).
    const Case cases[] = {{3, 3, 4, 4}, {1, 3, 1, 3}, {0, 0, 1, 1}, {11, 11, 11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "selected " << c.selected << " unlocked " << c.unlocked);
        Init* init = MakeInit(3, 12);
        Init::SetCurrentLevelSelected(c.selected);
        Init::SetLevelUnlocked(c.unlocked);
        // Beating the highest unlocked level moves both positions, 3 and 3 to 4 and 4. Replaying
        // level 1 with 3 unlocked moves neither.
        init->LevelFinished();
        EXPECT_EQ(Init::CurrentLevelSelected(), c.selectedAfter);
        EXPECT_EQ(Init::LevelUnlocked(), c.unlockedAfter);
        // The count goes up only at the frontier: index 3 gives 4, index 11 gives 12, and the
        // replay stays at 3.
        EXPECT_EQ(Init::LevelsBeaten(), c.selected == c.unlocked ? c.unlocked + 1 : c.unlocked);
        // The map id is expected to follow only when the selection has moved.
        if (c.selectedAfter != c.selected) {
            EXPECT_EQ(Init::CurrentMapId(), init->DetermineMapId(c.selectedAfter));
        }
        // Set in every case, replays and the last level included.
        EXPECT_TRUE(init->PlayCoins);
    }
}

// A profile written by a build with more levels and maps, or a damaged one, reads as the nearest
// authored level and map; the level selection and the look-ups stay inside the catalogue.
TEST_F(InitTest, StoredPositionsPastTheCatalogueReadClamped) {
    struct Case {
        int storedSelected, storedUnlocked, storedMap;
        int selected, unlocked, beaten, mapId;
    };
    // 3 maps and 12 levels (indices 0 .. 11).
    const Case cases[] = {
        {40, 50, 9, 11, 11, 12, 2},  // an older build's 50 levels
        {11, 12, 2, 11, 11, 12, 2},  // the last level beaten
        {5, 7, 1, 5, 7, 7, 1},       // inside the catalogue: as stored
        {-2, -5, -1, 0, 0, 0, 0},    // damaged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.storedSelected << "/" << c.storedUnlocked);
        Init* init = MakeInit(3, 12);
        // The raw keys are written because the setters bound what they store, so a value such as
        // 50 could not get in through them.
        Prefs().SetInt("currentLevelSelected", c.storedSelected);
        Prefs().SetInt("LevelUnlocked", c.storedUnlocked);
        Prefs().SetInt("currentMapId", c.storedMap);
        EXPECT_EQ(Init::CurrentLevelSelected(), c.selected);
        EXPECT_EQ(Init::LevelUnlocked(), c.unlocked);
        // Levels beaten is a count and may reach 12, while the unlocked level is an index and
        // stops at 11. A stored 12 therefore reads as 12 here and as 11 above.
        EXPECT_EQ(Init::LevelsBeaten(), c.beaten);
        EXPECT_EQ(Init::CurrentMapId(), c.mapId);
        // The look-ups must use the clamped position; the raw 40 would index past the twelve wave
        // lists.
        EXPECT_EQ(init->GetCurrentWaveData(), &catalogue.waveDatas[static_cast<std::size_t>(c.selected)]);
        EXPECT_EQ(init->GetCurrentMapData(), &catalogue.mapArray[static_cast<std::size_t>(c.mapId)].mapData);
        EXPECT_EQ(&catalogue.GetCurrentMapArray(), &catalogue.mapArray[static_cast<std::size_t>(c.mapId)]);
    }
    Init* init = MakeInit(3, 12);
    // The two setters have different upper bounds: the unlocked value may be 12, which records
    // that the last level was beaten, but the selection stops at 11.
    Init::SetLevelUnlocked(30);
    EXPECT_EQ(Prefs().GetInt("LevelUnlocked", 0), 12) << "at most one past the last level is written";
    Init::SetCurrentLevelSelected(30);
    EXPECT_EQ(Prefs().GetInt("currentLevelSelected", 0), 11);
    // The pair is beaten, then playable. With 12 stored, index 11 is both.
    EXPECT_EQ(Init::IsLevelUnlocked(11), std::make_pair(true, true));
    EXPECT_EQ(Init::IsLevelUnlocked(12), std::make_pair(false, false)) << "no level 13 to play";
    // Raised well above the catalogue so that this bound cannot be what refuses index 12.
    init->maxLevel = 40;
    engine::LogCapture log;
    for (int index : {12, -1}) {
        init->SelectLevel(index);
        EXPECT_EQ(Init::CurrentLevelSelected(), 11) << index;
    }
    // The capture began just before the loop, so the two lines are one refusal for each index.
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 2u) << "both refused as locked";
    EXPECT_FALSE(runtime->ScreenChangePending());
}

TEST_F(InitTest, SelectingALockedLevelKeepsTheSelection) {
    engine::LogCapture log;
    StartGame();
    // Written before any frame runs, so Init takes the player for a returning one and opens the
    // home screen.
    Prefs().SetInt("NewPlayer", 1);
    Init::SetLevelUnlocked(5);
    ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
    Init* init = Init::instance();
    init->SelectLevel(6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Level is locked and cannot be selected."));
    EXPECT_EQ(Init::CurrentLevelSelected(), 0);
    EXPECT_FALSE(runtime->ScreenChangePending());

    init->SelectLevel(5);  // beyond the three screens, but unlocked and in the catalogue
    EXPECT_EQ(Init::CurrentLevelSelected(), 5);
    EXPECT_EQ(Init::CurrentMapId(), init->DetermineMapId(5));
    // The selection only requests the battle screen; the change itself has not happened yet.
    EXPECT_EQ(runtime->PendingScreen(), screens::kBattleScreen);

    // Index 5 is the frontier: open to play, but counted as beaten only once the unlocked value
    // passes it.
    const auto [beaten, playable] = Init::IsLevelUnlocked(5);
    EXPECT_FALSE(beaten);
    EXPECT_TRUE(playable);
}

TEST_F(InitTest, LookupsOutsideTheCatalogueGiveNothing) {
    // Two maps and three wave lists, so the first indices outside are 2 for maps and 3 for waves.
    Init* init = MakeInit(2, 3);
    EXPECT_NE(init->GetCurrentWaveData(2), nullptr);
    // An index passed in is not clamped as the stored positions are; outside the catalogue the
    // answer is null.
    EXPECT_EQ(init->GetCurrentWaveData(3), nullptr);
    EXPECT_EQ(init->GetCurrentWaveData(-1), nullptr);
    EXPECT_EQ(init->GetCurrentMapData(2), nullptr);
    EXPECT_EQ(init->GetSavedWaveData(), nullptr) << "no saved run: GameSaved is -1";
    // Attack differs between the two entries, so the value read shows which one was picked.
    catalogue.mapBuffData.buffs = {{100, 100}, {120, 130}};
    Init::SetCurrentMapId(7);
    EXPECT_EQ(init->GetCurrentMapBuff().Attack, 130.0f) << "clamped to the last buff";
}

// The names are the stored profile: a player's values must be found under the names they were saved
// with, so they are written out here rather than taken from the game's list of names.
TEST_F(InitTest, ProfilePropertiesUseTheirStoredNames) {
    MakeInit(200, 200);  // room for every value below
    struct Case {
        const char* key;
        std::function<void(int)> set;
        std::function<int()> get;
    };
    const std::vector<Case> cases = {
        {"currentLevelSelected", Init::SetCurrentLevelSelected, Init::CurrentLevelSelected},
        {"currentMapId", Init::SetCurrentMapId, Init::CurrentMapId},
        {"LevelUnlocked", Init::SetLevelUnlocked, Init::LevelUnlocked},
        {"FailedOnce", Init::SetFailedOnce, Init::FailedOnce},
        {"GameSaved", Init::SetGameSaved, Init::GameSaved},
    };
    int value = 40;
    for (const Case& c : cases) {
        // Raised before each case, so the keys get 41 to 45 in turn and a setter writing under
        // another key would be noticed. With the 100 added below, the highest is 145, still inside
        // the catalogue of 200.
        ++value;
        c.set(value);
        EXPECT_EQ(Prefs().GetInt(c.key, 0), value) << c.key;
        // The other direction: the raw key is written and the property has to read it.
        Prefs().SetInt(c.key, value + 100);
        EXPECT_EQ(c.get(), value + 100) << c.key;
    }
    // Kept out of the table because it takes a bool, stored as the number 1.
    Init::SetWasGameSaved(true);
    EXPECT_EQ(Prefs().GetInt("WasGameSaved", 0), 1);
}

TEST_F(InitTest, LevelsAndHomeOpenTheGameScreens) {
    Init* init = MakeInit(1, 1);
    // Without this the first screen change would remove the entity, and init is used again after
    // it.
    init->GetEntity().KeepAcrossScreens();
    // Empty screens are enough, since only their positions matter; three give the start-up, home
    // and battle indices something to open.
    for (int i = 0; i < 3; ++i) runtime->AddScreen("screen" + std::to_string(i), {});
    runtime->StartScreen(screens::kStartupScreen);
    init->LoadGame();
    EXPECT_EQ(runtime->PendingScreen(), screens::kBattleScreen);
    ASSERT_TRUE(RunUntilScreen(screens::kBattleScreen));
    init->LoadHomeScreen();
    EXPECT_EQ(runtime->PendingScreen(), screens::kHomeScreen);
}

}  // namespace
}  // namespace game
