// The gear offer roll: its pools and weights per wave rule, the first-time roll with its price clamp,
// the pull towards what the balance pays for, the tutorial offers, purchase caps and the price an
// offer is sold at. Every draw comes from generators the tests seed themselves.
#include "engine/core/random.h"
#include "game/battle/wave_manager.h"
#include "game/board/drag_manager.h"
#include "game/board/gear_catalogue.h"
#include "game/core/game_manager.h"
#include "game/economy/gear_selector_manager.h"
#include "game/retention/mission_tutorials.h"
#include "tests/game/game_test_support.h"

#include <algorithm>
#include <functional>
#include <set>

namespace game {
namespace {

class GearRollTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        weapons.weapons.assign(30, std::nullopt);
        AddWeapon(WeaponType::Bullet, 10, WeaponTier::Normal);
        AddWeapon(WeaponType::Arrow, 10, WeaponTier::Normal);
        AddWeapon(WeaponType::Knife, 12, WeaponTier::Normal);
        AddWeapon(WeaponType::Stone, 10, WeaponTier::Normal);
        AddWeapon(WeaponType::Spear, 30, WeaponTier::Mid);
        AddWeapon(WeaponType::Rocket, 55, WeaponTier::Rare);
        AddWeapon(WeaponType::Nuke, 60, WeaponTier::Rare);
        const int perkPrices[] = {15, 20, 18, 12, 30, 25, 25};  // Health .. AttackSpeed
        for (int p = 0; p < 7; ++p) {
            PerkData perk;
            perk.perkType = static_cast<PerkType>(p);
            perk.Price = perkPrices[p];
            perks.perks.push_back(perk);
        }
        for (WeaponType t : {WeaponType::Bullet, WeaponType::Arrow, WeaponType::Knife, WeaponType::Stone})
            WeaponsDataAll::UnlockWeapon(t);
        for (PerkType t : {PerkType::Health, PerkType::Armor, PerkType::Coins}) PerksDataAll::UnlockPerk(t);

        session = runtime->CreateEntity("Session");
        catalogue = session->AddComponent<GearCatalogue>(&weapons, &perks);
        waves = runtime->CreateEntity("Waves")->AddComponent<WaveManager>();
        waves->waves.resize(1);
        // Rocket and Nuke; a negative index, one past the catalogue and one without a record are skipped.
        const std::vector<int> rares{11, -1, 26, 30, 4};
        const std::vector<GearIndexEntry> pool{
            {GearType::Weapon, 0},  {GearType::Weapon, 1},  {GearType::Weapon, 7},
            {GearType::Weapon, 15}, {GearType::Weapon, 11},  // Rocket, locked
            {GearType::Perk, 0},                             // Health, 15
            {GearType::Perk, 1},                             // Speedup, locked
            {GearType::Perk, 3},                             // Coins, 12
            {GearType::Perk, 7},                             // the motor: never a first offer
            {GearType::Number, 0},                           // 1, priced 12
            {GearType::Number, 1},                           // 2, priced 24: above the clamp of 20
        };
        selector = session->AddComponent<GearSelectorManager>(rares, pool);
        selector->waveManager = waves;
        selector->random = &rng;
        selector->firstTimeRandom = &firstRng;
    }

    void AddWeapon(WeaponType type, int price, WeaponTier tier) {
        WeaponData w;
        w.weaponType = type;
        w.Price = price;
        w.weaponTier = tier;
        weapons.weapons[static_cast<std::size_t>(type)] = w;
    }

    void SetRule(GearSelectionType rule, bool affordable) {
        waves->waves[0].GearTypeSelection = rule;
        waves->waves[0].AffordableCheck = affordable;
    }

    // `rolls` wave-rule rolls, each from its own seed.
    std::vector<std::vector<GearData>> Rolls(int rolls, float coins, bool reroll = false) {
        std::vector<std::vector<GearData>> out;
        for (int i = 0; i < rolls; ++i) {
            rng.Seed(1000 + static_cast<std::uint64_t>(i));
            out.push_back(selector->GetGearRollForCurrentWave(coins, false, reroll));
        }
        return out;
    }
    std::vector<std::vector<GearData>> FirstRolls(int rolls, float coins) {
        std::vector<std::vector<GearData>> out;
        selector->ForceFirstTimeRoll = true;
        for (int i = 0; i < rolls; ++i) {
            firstRng.Seed(5000 + static_cast<std::uint64_t>(i));
            out.push_back(selector->GetGearRollForCurrentWave(coins, true, false));
        }
        return out;
    }

    static bool IsWeapon(const GearData& g, WeaponType t) {
        return g.type == GearType::Weapon && g.WeaponType == t;
    }
    static int Count(const std::vector<GearData>& roll, GearType type) {
        return static_cast<int>(
            std::count_if(roll.begin(), roll.end(), [type](const GearData& g) { return g.type == type; }));
    }
    // An entry's identity within a roll: its kind and which weapon, perk or number it is.
    static int Key(const GearData& g) {
        const int which = g.type == GearType::Weapon ? static_cast<int>(g.WeaponType)
                          : g.type == GearType::Perk ? static_cast<int>(g.PerkType)
                                                     : g.Level;
        return static_cast<int>(g.type) * 100 + which;
    }
    static bool HasRepeat(const std::vector<GearData>& roll) {
        std::set<int> seen;
        for (const GearData& g : roll) {
            if (!seen.insert(Key(g)).second) return true;
        }
        return false;
    }
    bool SortedByPrice(const std::vector<GearData>& roll) const {
        return std::is_sorted(roll.begin(), roll.end(), [this](const GearData& a, const GearData& b) {
            return selector->OfferPrice(a) < selector->OfferPrice(b);
        });
    }
    static double Share(const std::vector<std::vector<GearData>>& rolls,
                        const std::function<bool(const std::vector<GearData>&)>& test) {
        const auto n = std::count_if(rolls.begin(), rolls.end(), test);
        return static_cast<double>(n) / static_cast<double>(rolls.size());
    }

    WeaponsDataAll weapons;
    PerksDataAll perks;
    engine::Entity* session = nullptr;
    GearCatalogue* catalogue = nullptr;
    WaveManager* waves = nullptr;
    GearSelectorManager* selector = nullptr;
    engine::Random rng{1}, firstRng{2};
};

// ------------------------------------------------------------------------------------------ catalogue and
// prices

TEST_F(GearRollTest, RareEntriesComeFromTheValidIndicesOnly) {
    ASSERT_EQ(selector->RareWeaponsData.size(), 2u);
    EXPECT_TRUE(IsWeapon(selector->RareWeaponsData[0], WeaponType::Rocket));
    EXPECT_TRUE(IsWeapon(selector->RareWeaponsData[1], WeaponType::Nuke));
    // Half the price, rounded down: 55 / 2 = 27.
    EXPECT_EQ(selector->RareWeaponsData[0].PriceIncrementFactor, 27);
}

// What an offer costs is what its purchases are counted on: the weapon's entry (10 + 5 per purchase),
// the number's (12 + 6, at most three), and for a rare card its weapon's entry too, so a rare card
// never shows less than the drop charges.
TEST_F(GearRollTest, TheOfferPriceFollowsTheRecordThatCountsThePurchases) {
    GearData& bullet = *catalogue->WeaponRecord(WeaponType::Bullet);
    GearData& one = *catalogue->NumberRecord(0);
    const GearData& rareRocket = selector->RareWeaponsData[0];
    const int bulletPrices[] = {10, 15, 20, 25};
    for (int bought = 0; bought < 4; ++bought) {
        EXPECT_EQ(selector->OfferPrice(bullet), bulletPrices[bought]) << bought;
        bullet.Purchased();
    }
    const int numberPrices[] = {12, 18, 24};
    for (int bought = 0; bought < 3; ++bought) {
        EXPECT_TRUE(selector->OfferAvailable(one));
        EXPECT_EQ(selector->OfferPrice(one), numberPrices[bought]) << bought;
        one.Purchased();
    }
    EXPECT_FALSE(selector->OfferAvailable(one)) << "three purchases are the cap";
    EXPECT_EQ(selector->OfferPrice(rareRocket), 55);
    catalogue->WeaponRecord(WeaponType::Rocket)->Purchased();
    EXPECT_EQ(selector->OfferPrice(rareRocket), 55 + 27);
}

// ------------------------------------------------------------------------------------------ first-time roll

// With coins for everything: two weapons always, the third card a weapon 30 %, a perk 30 %, a number
// 40 % of the time. Locked entries, perks and numbers above 20 and the motor never come.
TEST_F(GearRollTest, FirstRollOffersTwoWeaponsAndAThirdByItsDraw) {
    const std::set<int> allowed{Key(*catalogue->WeaponRecord(WeaponType::Bullet)),
                                Key(*catalogue->WeaponRecord(WeaponType::Arrow)),
                                Key(*catalogue->WeaponRecord(WeaponType::Knife)),
                                Key(*catalogue->WeaponRecord(WeaponType::Stone)),
                                Key(*catalogue->PerkRecord(PerkType::Health)),
                                Key(*catalogue->PerkRecord(PerkType::Coins)),
                                Key(*catalogue->NumberRecord(0))};
    const auto rolls = FirstRolls(3000, 100.0f);
    for (const auto& roll : rolls) {
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_GE(Count(roll, GearType::Weapon), 2);
        EXPECT_FALSE(HasRepeat(roll));
        EXPECT_TRUE(SortedByPrice(roll));
        for (const GearData& g : roll) EXPECT_TRUE(allowed.count(Key(g))) << Key(g);
    }
    EXPECT_NEAR(Share(rolls, [](const auto& r) { return Count(r, GearType::Weapon) == 3; }), 0.3, 0.03);
    EXPECT_NEAR(Share(rolls, [](const auto& r) { return Count(r, GearType::Perk) == 1; }), 0.3, 0.03);
    EXPECT_NEAR(Share(rolls, [](const auto& r) { return Count(r, GearType::Number) == 1; }), 0.4, 0.03);
}

TEST_F(GearRollTest, FirstRollWithEveryWeaponLockedOffersTheCheapPerksAndNumbers) {
    Prefs().DeleteAll();
    PerksDataAll::UnlockPerk(PerkType::Health);
    PerksDataAll::UnlockPerk(PerkType::Coins);
    // W is empty even after its fallback, so the two weapon slots draw from ALL = Health, Coins, 1.
    for (const auto& roll : FirstRolls(50, 100.0f)) {
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_EQ(Count(roll, GearType::Weapon), 0);
        EXPECT_EQ(Count(roll, GearType::Perk), 2);
        EXPECT_EQ(Count(roll, GearType::Number), 1);
        EXPECT_EQ(roll.back().PerkType, PerkType::Health) << "15 is dearer than the two 12s";
    }
}

// The battle's clamp bounds the perks and numbers of the first offer, never its weapons.
TEST_F(GearRollTest, FirstRollClampHoldsForPerksAndNumbersOnly) {
    GameData data;
    data.firstRollPriceClamp = 12;
    runtime->CreateEntity("GameManager")->AddComponent<GameManager>(&data);
    WeaponsDataAll::UnlockWeapon(WeaponType::Rocket);
    bool rocketSeen = false;
    for (const auto& roll : FirstRolls(400, 100.0f)) {
        for (const GearData& g : roll) {
            if (g.type != GearType::Weapon) {
                EXPECT_LE(selector->OfferPrice(g), 12) << Key(g);
            }
            rocketSeen = rocketSeen || IsWeapon(g, WeaponType::Rocket);
        }
    }
    EXPECT_TRUE(rocketSeen) << "a weapon of 55 still comes";
}

TEST_F(GearRollTest, TheFirstRollComesOnceUnlessTheShopForcesIt) {
    SetRule(GearSelectionType::RandomNoWeapon, true);
    EXPECT_GE(Count(selector->GetGearRollForCurrentWave(100.0f, true, false), GearType::Weapon), 2);
    EXPECT_TRUE(selector->firstTimeDone);
    EXPECT_EQ(Count(selector->GetGearRollForCurrentWave(100.0f, true, false), GearType::Weapon), 0)
        << "the wave's no-weapon rule from now on";
    selector->ForceFirstTimeRoll = true;
    EXPECT_GE(Count(selector->GetGearRollForCurrentWave(100.0f, false, true), GearType::Weapon), 2);
    selector->MarkFirstTimeDone();
    EXPECT_FALSE(selector->ForceFirstTimeRoll);
    EXPECT_EQ(Count(selector->GetGearRollForCurrentWave(100.0f, true, false), GearType::Weapon), 0);
}

// ------------------------------------------------------------------------------------------ wave rules

TEST_F(GearRollTest, NoWeaponRollOffersNumbersAndPerksWithoutRepeats) {
    SetRule(GearSelectionType::RandomNoWeapon, true);
    bool bigNumberSeen = false;
    for (const auto& roll : Rolls(300, 1000.0f)) {
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_EQ(Count(roll, GearType::Weapon), 0);
        EXPECT_FALSE(HasRepeat(roll));
        EXPECT_TRUE(SortedByPrice(roll));
        for (const GearData& g : roll)
            bigNumberSeen = bigNumberSeen || (g.type == GearType::Number && g.Level >= 8);
    }
    EXPECT_TRUE(bigNumberSeen) << "all five numbers are in the no-weapon pool";
}

TEST_F(GearRollTest, MixedRollRepeatsSmallNumbersAndNeverOffersEightOrSixteen) {
    SetRule(GearSelectionType::Mix, true);
    bool repeatSeen = false;
    for (const auto& roll : Rolls(300, 1000.0f)) {
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_TRUE(SortedByPrice(roll));
        for (const GearData& g : roll) {
            if (g.type == GearType::Number) {
                EXPECT_LT(g.Level, 8);
            }
        }
        repeatSeen = repeatSeen || HasRepeat(roll);
    }
    EXPECT_TRUE(repeatSeen);
}

// Every offer priced 12, so the price sort keeps the pick order and the first card is the first pick:
// numbers 70 %, perks 15 %, weapons 10 %, rares 5 %.
TEST_F(GearRollTest, MixedRollWeighsItsKinds) {
    SetRule(GearSelectionType::Mix, true);
    for (auto& g : catalogue->allGearData) g.price = 12;
    for (auto& g : catalogue->PerkGearData) g.price = 12;
    for (int i = 1; i < GearCatalogue::kNumberRecords; ++i) catalogue->NumberGearData[i].StoreLevel = 3;
    const auto rolls = Rolls(4000, 100.0f);
    auto firstIs = [](GearType type, bool rare) {
        return [type, rare](const std::vector<GearData>& r) {
            const bool isRare = IsWeapon(r[0], WeaponType::Rocket) || IsWeapon(r[0], WeaponType::Nuke);
            return r[0].type == type && isRare == rare;
        };
    };
    EXPECT_NEAR(Share(rolls, firstIs(GearType::Number, false)), 0.70, 0.025);
    EXPECT_NEAR(Share(rolls, firstIs(GearType::Perk, false)), 0.15, 0.025);
    EXPECT_NEAR(Share(rolls, firstIs(GearType::Weapon, false)), 0.10, 0.025);
    EXPECT_NEAR(Share(rolls, firstIs(GearType::Weapon, true)), 0.05, 0.025);
}

TEST_F(GearRollTest, WeaponMixWithTheAffordableFlagOffersThreeWeaponsThePlayerCanPay) {
    SetRule(GearSelectionType::WeaponMix, true);
    for (const auto& roll : Rolls(200, 12.0f)) {
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_FALSE(HasRepeat(roll));
        for (const GearData& g : roll) {
            EXPECT_EQ(g.type, GearType::Weapon);
            EXPECT_LE(selector->OfferPrice(g), 12);
        }
    }
}

// Two rares: they fill the first two cards in pick order, a number or perk tops the offer up.
TEST_F(GearRollTest, RareRollKeepsPickOrderAndTopsUpWithNumbersAndPerks) {
    SetRule(GearSelectionType::WeaponRare, true);
    for (const auto& roll : Rolls(100, 1000.0f)) {
        ASSERT_EQ(roll.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(IsWeapon(roll[i], WeaponType::Rocket) || IsWeapon(roll[i], WeaponType::Nuke));
        }
        EXPECT_NE(roll[2].type, GearType::Weapon);
    }
}

// With the affordable flag and no rare the player can pay, a reroll turns into the weapon mix; the
// wave's first roll stays rare, and without the flag rerolls stay rare too.
TEST_F(GearRollTest, RerollingARareWaveNobodyCanPayGivesTheWeaponMix) {
    SetRule(GearSelectionType::WeaponRare, true);
    for (const auto& roll : Rolls(50, 20.0f, true)) {
        for (const GearData& g : roll) {
            EXPECT_EQ(g.type, GearType::Weapon);
            EXPECT_LE(selector->OfferPrice(g), 20) << "Bullet, Arrow, Knife or Stone";
        }
    }
    for (const auto& roll : Rolls(50, 20.0f, false))
        EXPECT_TRUE(IsWeapon(roll[0], WeaponType::Rocket) || IsWeapon(roll[0], WeaponType::Nuke));
    SetRule(GearSelectionType::WeaponRare, false);
    for (const auto& roll : Rolls(50, 20.0f, true))
        EXPECT_TRUE(IsWeapon(roll[0], WeaponType::Rocket) || IsWeapon(roll[0], WeaponType::Nuke));
}

// Four rares, one of which (Bullet at 10) the balance of 10 pays: the first pick is it with
// 0.6 + 0.4 x 1/4 = 0.7 without the affordable flag, always with it.
TEST_F(GearRollTest, PicksLeanTowardsWhatTheBalancePays) {
    selector->RareWeaponIndices = {0, 7, 11, 26};  // Bullet 10, Knife 12, Rocket 55, Nuke 60
    selector->DefineAllGears();
    auto bulletFirst = [](const std::vector<GearData>& r) { return IsWeapon(r[0], WeaponType::Bullet); };
    SetRule(GearSelectionType::WeaponRare, false);
    EXPECT_NEAR(Share(Rolls(3000, 10.0f), bulletFirst), 0.7, 0.03);
    SetRule(GearSelectionType::WeaponRare, true);
    EXPECT_EQ(Share(Rolls(200, 10.0f), bulletFirst), 1.0);
}

TEST_F(GearRollTest, ANumberAtItsCapIsNeverOfferedAgain) {
    SetRule(GearSelectionType::RandomNoWeapon, false);
    catalogue->NumberGearData[0].StoreLevel = 3;  // bought at 12, 18 and 24
    for (const auto& roll : Rolls(300, 1000.0f)) {
        for (const GearData& g : roll) EXPECT_FALSE(g.type == GearType::Number && g.Level == 1);
    }
}

// ------------------------------------------------------------------------------------------ tutorials

TEST_F(GearRollTest, QueuedTutorialRollsAreServedInOrderBetweenSteps) {
    SetRule(GearSelectionType::RandomNoWeapon, true);
    selector->QueueTutorialRoll({{GearType::Weapon, 0}, {GearType::Number, 2}, {GearType::Perk, 7}});
    selector->QueueTutorialRoll({{GearType::Number, 0}});
    selector->QueueTutorialRoll({});
    EXPECT_EQ(selector->queuedTutorialRolls.size(), 2u) << "an empty roll is not queued";
    // Without the tutorials' controller nothing queued is served.
    EXPECT_EQ(selector->GetGearRollForCurrentWave(100.0f, false, false).size(), 3u);
    EXPECT_EQ(selector->nextQueuedRollIndex, 0);

    runtime->CreateEntity("Tutorials")->AddComponent<MissionTutorials>();
    auto* drags = runtime->CreateEntity("Drags")->AddComponent<DragManager>();
    drags->tutorialDrop.TutorialPlaying = true;
    EXPECT_EQ(selector->GetGearRollForCurrentWave(100.0f, false, false).size(), 3u);
    EXPECT_EQ(selector->nextQueuedRollIndex, 0) << "never while a step plays";
    drags->tutorialDrop.TutorialPlaying = false;

    const auto first = selector->GetGearRollForCurrentWave(100.0f, false, false);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_TRUE(IsWeapon(first[0], WeaponType::Bullet));
    EXPECT_EQ(first[1].Level, 4);
    EXPECT_EQ(first[2].type, GearType::Trigger) << "the motor comes only from a tutorial";
    EXPECT_EQ(selector->OfferPrice(first[2]), 0);
    const auto second = selector->GetGearRollForCurrentWave(100.0f, false, false);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Level, 1);
    selector->ClearQueuedTutorialRolls();
    EXPECT_EQ(selector->nextQueuedRollIndex, 0);
    EXPECT_TRUE(selector->queuedTutorialRolls.empty());
}

TEST_F(GearRollTest, AStepOfferRepeatsUntilClearedWithEmptySlotsForUnknownEntries) {
    selector->SetTutorialGears(
        {{GearType::Number, 1}, {GearType::Weapon, 99}, {GearType::Perk, 3}, {GearType::Number, 0}});
    EXPECT_TRUE(selector->TutorialInitialized());
    for (int i = 0; i < 2; ++i) {
        const auto roll = selector->GetGearRollForCurrentWave(100.0f, false, false);
        ASSERT_EQ(roll.size(), 3u) << "only the first three definitions";
        EXPECT_EQ(roll[0].Level, 2);
        EXPECT_EQ(roll[1].type, GearType::None);
        EXPECT_EQ(roll[2].PerkType, PerkType::Coins);
    }
    selector->ClearTutorialGears();
    EXPECT_FALSE(selector->TutorialInitialized());
}

}  // namespace
}  // namespace game
