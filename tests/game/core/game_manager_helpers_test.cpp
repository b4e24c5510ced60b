// The session's small services: gear pictures, percent rolls, the gear popup, the tuning's events.
#include "game/board/gear.h"
#include "game/core/game_manager.h"
#include "tests/game/game_test_support.h"

#include <type_traits>

namespace game {
namespace {

using testing::GameTest;

// Exercises GameManager's small services on a bare session, then GameData's run-time values,
// listeners and copies. SetUp fills a small weapon catalogue and picture lists whose names tell
// the list they belong to, so an expected string shows both which list was chosen and which
// position in it. The GameData tests work on plain objects and need no runtime.
class SessionHelpers : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must come before the first CreateEntity, which is called on the runtime.
        StartRuntime();
        // The slots start empty and only two are filled, for the two weapon types the gears below
        // use: Arrow keeps the default tier, Rocket is Rare.
        catalogue.weapons.assign(30, std::nullopt);
        WeaponData bow;
        bow.weaponType = WeaponType::Arrow;
        bow.GearSprites = {"a1"};
        catalogue.weapons[1] = bow;
        WeaponData rocket;
        rocket.weaponType = WeaponType::Rocket;
        rocket.weaponTier = WeaponTier::Rare;
        catalogue.weapons[11] = rocket;
        gm = runtime->CreateEntity("Session")->AddComponent<GameManager>();
        gm->AllWeaponData = &catalogue;
        gm->WeaponSprites = {"w1", "w2", "w3"};
        gm->RareWeaponSprites = {"r1", "r2"};
        gm->NumberSprites = {"n1", "n2", "n4", "n8"};
    }
    // Each call makes a new entity, so gears never share state. The weapon type is set on gears of
    // the other types too, where the tests expect it to have no effect on the picture.
    Gear* MakeGear(GearType type, int level, WeaponType weapon = WeaponType::Arrow) {
        auto* g = runtime->CreateEntity("Gear")->AddComponent<Gear>();
        g->gearType = type;
        g->gearLevel = level;
        g->weaponType = weapon;
        return g;
    }
    // The session is given this member's address, so it has to live as long as the session is
    // used.
    WeaponsDataAll catalogue;
    GameManager* gm = nullptr;
};

// The position in a list is the base-two logarithm of the level, clamped to the list. Level 2
// gives position 1, "w2"; level 16 gives 4, which is clamped to 2, "w3".
TEST_F(SessionHelpers, GearPicturesByTypeTierAndLevel) {
    EXPECT_EQ(gm->GetGearSprite(nullptr), "");
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Weapon, 2)), "w2");
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Weapon, 16)), "w3") << "index 4 clamped";
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Weapon, 3)), "w1") << "no power of two: index -1 clamped";
    // Same level as the first weapon case, but the Rare tier switches to the rare list.
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Weapon, 2, WeaponType::Rocket)), "r2");
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Number, 8)), "n8");
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Perk, 1)), "n1") << "no perk pictures: the number ones";
    gm->PerkSprites = {"p1"};
    // Level 4 gives position 2, clamped to 0 in a list of one.
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Perk, 4)), "p1");
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Trigger, 1)), "w1");
    gm->RareWeaponSprites.clear();
    // With the rare list empty, a Rare weapon falls back to the ordinary weapon pictures.
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Weapon, 1, WeaponType::Rocket)), "w1");
    gm->NumberSprites.clear();
    // No list is left to clamp into, so the result is the empty name, as for a null gear.
    EXPECT_EQ(gm->GetGearSprite(MakeGear(GearType::Number, 1)), "");
}

TEST_F(SessionHelpers, PercentRollsAndTheGearPopup) {
    // 0 and 100 are the ends where the answer is certain; many rolls are made because a single one
    // could come out right by chance.
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(gm->GetRandomBoolForPercent(100.0f));
        EXPECT_FALSE(gm->GetRandomBoolForPercent(0.0f));
    }
    engine::LogCapture log;
    // With no popup set the call has to end in a warning rather than use the null reference.
    gm->OpenGearPopup(MakeGear(GearType::Weapon, 1));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GearInfoPopup ref missing on GameManager!"));
    gm->gearInfoPopup = runtime->CreateEntity("Popup")->AddComponent<GearInfoPopup>();
    Gear* gear = MakeGear(GearType::Weapon, 1);
    gm->OpenGearPopup(gear);
    EXPECT_EQ(gm->gearInfoPopup->shownGear.Get(), gear);
}

TEST_F(SessionHelpers, StateChangesAreRaisedEvenWhenTheStateStaysTheSame) {
    std::vector<GameManager::GameState> seen;
    gm->onGameStateChanged.Subscribe([&](GameManager::GameState s) { seen.push_back(s); });
    gm->SwitchGameState(GameManager::GameState::Combat);
    // The menu and selection calls raise the same event as SwitchGameState. The second
    // GearSelectionMode must be heard although the state is already GearArrange.
    gm->OnPowerupsMenuOpened();
    gm->GearSelectionMode();
    gm->GearSelectionMode();
    EXPECT_EQ(seen, (std::vector<GameManager::GameState>{
                        GameManager::GameState::Combat, GameManager::GameState::Powerups,
                        GameManager::GameState::GearArrange, GameManager::GameState::GearArrange}));
}

TEST(GameDataTest, RunTimeValuesResetToTheirDefaultsAndTellTheListeners) {
    GameData data;
    data.defaultStorePriceDiscount = 10.0f;
    int changes = 0;
    data.OnGameDataChanged.Subscribe([&] { ++changes; });
    data.SetStoreDiscount(25.0f);
    data.SetGearSpeedBoost(40.0f);
    EXPECT_EQ(data.storePriceDiscount, 25.0f);
    data.ResetRuntimeValues();
    EXPECT_EQ(data.storePriceDiscount, 10.0f);
    EXPECT_EQ(data.gearSpeedPercentBoost, 0.0f);
    // Each setter raises one event and the reset raises one for both values together: 1 + 1 + 1 =
    // 3.
    EXPECT_EQ(changes, 3);
}

// The values are an aggregate: it can have no hand-written copy, so no field can be left out of one.
static_assert(std::is_aggregate_v<GameDataValues>);

TEST(GameDataTest, ACopyCarriesEveryValueButNoListener) {
    GameData data;
    // No two of these numbers are equal, so values swapped on the way into a copy would break the
    // comparison.
    data.defaultCoins = 31;
    data.coinsPerKill = 2;
    data.xpPerWave = 6;
    data.xpMultiplier = 4;
    data.defaultStorePriceDiscount = 5.0f;
    data.defaultGearSpeedPercentBoost = 7.0f;
    data.storePriceDiscount = 8.0f;
    data.gearSpeedPercentBoost = 9.0f;
    data.defaultTimeScale = 1.5f;
    data.coinsMultiplierRate = 2.5f;
    data.speedUpUnlockLevel = 3;
    data.InitialShopCatalogue = {WeaponType::Arrow, WeaponType::Rocket};
    data.firstRollPriceClamp = 25;
    int originalHeard = 0;
    data.OnGameDataChanged.Subscribe([&] { ++originalHeard; });

    GameData copy = data;
    EXPECT_EQ(copy.Values(), data.Values());
    EXPECT_EQ(copy.OnGameDataChanged.Count(), 0u) << "a copy starts without listeners";

    // Assignment is tested apart from construction because the target already has a listener: a
    // new copy starts with none, while an assigned record must keep the one it had.
    GameData assigned;
    int assignedHeard = 0;
    assigned.OnGameDataChanged.Subscribe([&] { ++assignedHeard; });
    assigned = data;
    EXPECT_EQ(assigned.Values(), data.Values());
    assigned.SetStoreDiscount(1.0f);
    copy.SetStoreDiscount(1.0f);
    EXPECT_EQ(assignedHeard, 1) << "an assigned record keeps its own listeners";
    EXPECT_EQ(originalHeard, 0) << "and neither copy reaches the original's";
}

}  // namespace
}  // namespace game
