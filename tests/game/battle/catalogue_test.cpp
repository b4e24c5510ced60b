// The weapon, perk and fighter catalogue: stored progress under the exact type names, upgrade costs,
// paid upgrades that refuse cleanly, unlocks, deck marks and look-ups that fall outside their lists.
#include "game/battle/catalogue.h"
#include "game/battle/catalogue_fighters.h"
#include "game/economy/coin_manager_global.h"
#include "tests/game/game_test_support.h"

#include <limits>
#include <string>

namespace game {
namespace {

using testing::GameTest;
// The ceiling, 2^31 - 1 = 2147483647, at which part counts, part costs and prices stop instead of
// wrapping round to a negative number.
constexpr int kIntMax = std::numeric_limits<int>::max();

// Each test starts on a running runtime and works on stored progress from two sides: through the
// catalogue's own calls, and through raw Prefs() keys where the exact key or an awkward starting
// value matters.
class CatalogueTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
    }
    // The profile coins' single instance, as the home screen has it.
    CoinManagerGlobal* Coins(int balance) {
        // Made on the first call only and then reused, so a test may change the balance many times
        // and one that never calls this has no coin component at all.
        if (!coins) coins = runtime->CreateEntity("Coins")->AddComponent<CoinManagerGlobal>();
        CoinManagerGlobal::SetCoins(balance);
        return coins;
    }
    // Only the type is set; the defaults for price, parts and step stay, and the cost tests lean
    // on them (100 coins and 5 parts at level 1, step 0.2). Progress is stored by type rather than
    // in the record, so even a const record can gain parts and levels.
    static WeaponData Weapon(WeaponType type) {
        WeaponData w;
        w.weaponType = type;
        return w;
    }
    static PerkData Perk(PerkType type) {
        PerkData p;
        p.perkType = type;
        return p;
    }
    CoinManagerGlobal* coins = nullptr;
};

TEST_F(CatalogueTest, AFreshProfileReadsLevelOneAndNothingOwned) {
    // The weapon types run without gaps from 0 to 29 and the perk types from 0 to 6, so the casts
    // cover both enumerations. A new type needs these bounds raised, along with the tests that use
    // 30 and 7 as the first values outside.
    for (int t = 0; t < 30; ++t) {
        const WeaponData w = Weapon(static_cast<WeaponType>(t));
        EXPECT_EQ(w.UpgradeLvl(), 1);
        EXPECT_EQ(w.GetDamageMultiplier(), 1.0f);
        EXPECT_EQ(w.GetCurrentParts(), 0);
        EXPECT_FALSE(WeaponsDataAll::IsWeaponUnlocked(w.weaponType));
        EXPECT_FALSE(WeaponsDataAll::IsAddedToDeck(w.weaponType));
    }
    for (int t = 0; t < 7; ++t) {
        const PerkData p = Perk(static_cast<PerkType>(t));
        EXPECT_EQ(p.UpgradeLvl(), 1);
        EXPECT_EQ(p.GetAmountMultiplier(), 1.0f);
        EXPECT_EQ(p.GetCurrentParts(), 0);
        EXPECT_FALSE(PerksDataAll::IsPerkUnlocked(p.perkType));
        EXPECT_FALSE(PerksDataAll::IsAddedToDeck(p.perkType));
    }
}

// Writes through the catalogue, restarts, then reads back twice: by raw key and by the catalogue's
// getters. Renaming a type or a key prefix would orphan progress already saved by players, and
// this test would fail.
TEST_F(CatalogueTest, ProgressIsStoredUnderTheExactTypeNamesAndSurvivesARestart) {
    // The names are written out here, not taken from the code's name table, so a slip in either shows.
    const WeaponData hammer = Weapon(WeaponType::WoodenHammer);
    WeaponsDataAll::UnlockWeapon(WeaponType::WoodenHammer);
    WeaponsDataAll::AddToDeck(WeaponType::WoodenHammer);
    hammer.AddParts(7);
    hammer.SetUpgradeLvl(4);
    const PerkData speed = Perk(PerkType::AttackSpeed);
    PerksDataAll::UnlockPerk(PerkType::AttackSpeed);
    PerksDataAll::AddToDeck(PerkType::AttackSpeed);
    speed.AddParts(2);
    speed.SetUpgradeLvl(3);
    // The multipliers are written straight to their keys, at the values the levels above would
    // give: 1 + 0.2 x (4 - 1) = 1.6 and 1 + 0.2 x (3 - 1) = 1.4.
    Prefs().SetFloat("WeaponDamageMul_WoodenHammer", 1.6f);
    Prefs().SetFloat("PerkAmountMul_AttackSpeed", 1.4f);

    StartRuntime();  // the same data folder: a new run of the game
    // The fallback of 0 differs from each expected value, so a key that was never written fails
    // here instead of passing by its default.
    EXPECT_EQ(Prefs().GetInt("WeaponUnlocked_WoodenHammer", 0), 1);
    EXPECT_EQ(Prefs().GetInt("WeaponDeck_WoodenHammer", 0), 1);
    EXPECT_EQ(Prefs().GetInt("WeaponParts_WoodenHammer", 0), 7);
    EXPECT_EQ(Prefs().GetInt("WeaponUpgradeLvl_WoodenHammer", 0), 4);
    EXPECT_EQ(Prefs().GetInt("PerkUnlocked_AttackSpeed", 0), 1);
    EXPECT_EQ(Prefs().GetInt("PerkDeck_AttackSpeed", 0), 1);
    EXPECT_EQ(Prefs().GetInt("PerkParts_AttackSpeed", 0), 2);
    EXPECT_EQ(Prefs().GetInt("PerkUpgradeLvl_AttackSpeed", 0), 3);
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::WoodenHammer));
    EXPECT_TRUE(WeaponsDataAll::IsAddedToDeck(WeaponType::WoodenHammer));
    EXPECT_EQ(hammer.GetCurrentParts(), 7);
    EXPECT_EQ(hammer.UpgradeLvl(), 4);
    EXPECT_FLOAT_EQ(hammer.GetDamageMultiplier(), 1.6f);
    EXPECT_TRUE(PerksDataAll::IsPerkUnlocked(PerkType::AttackSpeed));
    EXPECT_TRUE(PerksDataAll::IsAddedToDeck(PerkType::AttackSpeed));
    EXPECT_EQ(speed.GetCurrentParts(), 2);
    EXPECT_EQ(speed.UpgradeLvl(), 3);
    EXPECT_FLOAT_EQ(speed.GetAmountMultiplier(), 1.4f);

    // Leaving the deck deletes the mark, and only an exact 1 counts as a mark.
    WeaponsDataAll::ToggleDeckState(WeaponType::WoodenHammer);
    EXPECT_FALSE(Prefs().HasKey("WeaponDeck_WoodenHammer"));
    // The same call puts the mark back, so a toggle acts on what is stored at that moment: one
    // call removes, the next adds.
    WeaponsDataAll::ToggleDeckState(WeaponType::WoodenHammer);
    EXPECT_TRUE(WeaponsDataAll::IsSameDeckState(WeaponType::WoodenHammer, true));
    PerksDataAll::RemoveFromDeck(PerkType::AttackSpeed);
    EXPECT_FALSE(Prefs().HasKey("PerkDeck_AttackSpeed"));
    Prefs().SetInt("WeaponUnlocked_Rocket", 2);
    EXPECT_FALSE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Rocket));
}

TEST_F(CatalogueTest, UpgradeCostsGrowByTheirRulesAndSaturate) {
    // parts = ceil(1.5^(L-1) x 5): 5, 7.5, 11.25, 16.875, 25.3125 -> 5, 8, 12, 17, 26.
    // price = ceil(1.2^(L-1) x 100): 100, 120, 144, 172.8, 207.36 -> 100, 120, 144, 173, 208.
    const int parts[] = {5, 8, 12, 17, 26};
    const int prices[] = {100, 120, 144, 173, 208};
    // Levels count from 1 and the tables from 0, hence level - 1.
    for (int level = 1; level <= 5; ++level) {
        EXPECT_EQ(PartsRequiredToUpgrade(level, 5), parts[level - 1]) << level;
        EXPECT_EQ(RequiredUpgradePrice(level, 100), prices[level - 1]) << level;
    }
    // The exponent does not go below 0: 1.5^-1 x 5 would be 3.33 and cost 4 parts.
    EXPECT_EQ(PartsRequiredToUpgrade(0, 5), 5) << "level 0 costs what level 1 does";
    // For parts it is the result that is raised to 1: 1.5^2 x 0 = 0 becomes 1. Raising the base
    // first would give ceil(2.25) = 3.
    EXPECT_EQ(PartsRequiredToUpgrade(3, 0), 1);
    EXPECT_EQ(PartsRequiredToUpgrade(3, -4), 1);
    EXPECT_EQ(RequiredUpgradePrice(0, 0), 1);
    EXPECT_EQ(RequiredUpgradePrice(1, 0), 1);
    // For prices it is the base that is raised to 1, before it grows with the level, so a base of
    // 0 still gets dearer. The two cost rules differ here and can't share one clamp.
    EXPECT_EQ(RequiredUpgradePrice(2, 0), 2) << "ceil(1.2)";
    EXPECT_EQ(RequiredUpgradePrice(5, 0), 3) << "ceil(2.0736)";
    // Saturation: far beyond the range, and just below 2^31 where the float step rounds up to 2^31.
    EXPECT_EQ(PartsRequiredToUpgrade(60, 5), kIntMax);
    // Level 1 leaves the base as it is, but 2^31 - 1 has no exact float and rounds to 2^31, which
    // no int can hold. The limit therefore has to be tested before the conversion to int.
    EXPECT_EQ(PartsRequiredToUpgrade(1, kIntMax), kIntMax);
    EXPECT_EQ(RequiredUpgradePrice(200, 100), kIntMax);
    // 1.2 to this power is beyond even a double's range, and the price must still come out as the
    // ceiling.
    EXPECT_EQ(RequiredUpgradePrice(kIntMax, 100), kIntMax);
    // 1.2 x 1789569690 = 2147483628 (a double below 2^31 - 1), whose nearest float is 2^31.
    EXPECT_EQ(RequiredUpgradePrice(2, 1789569690), kIntMax);
    // 1.2 x 1789569600 = 2147483520 = 2^31 - 128, a float exactly: no saturation.
    EXPECT_EQ(RequiredUpgradePrice(2, 1789569600), 2147483520);

    WeaponData w = Weapon(WeaponType::Spear);
    w.SetUpgradeLvl(4);
    // The parts cost reads the stored level itself, while the price takes the level as an
    // argument, so its caller has to pass the current one. Both match the fourth entries of the
    // tables above.
    EXPECT_EQ(w.partsRequiredToUpgrade(), 17);
    EXPECT_EQ(w.CalculateRequiredUpgradePrice(w.UpgradeLvl()), 173);
}

TEST_F(CatalogueTest, PartsNeverLeaveTheirRange) {
    const WeaponData w = Weapon(WeaponType::Kunai);
    // Two short of the ceiling, so adding 5 would overflow an int by 3.
    Prefs().SetInt("WeaponParts_Kunai", kIntMax - 2);
    w.AddParts(5);
    EXPECT_EQ(w.GetCurrentParts(), kIntMax);
    Prefs().SetInt("WeaponParts_Kunai", 4);
    w.RemoveParts(10);
    EXPECT_EQ(w.GetCurrentParts(), 0);
    w.AddParts(3);
    w.AddParts(0);
    // Amounts of zero or less are ignored both ways. Otherwise adding -9 would wipe out the 3
    // parts, and removing -9 would raise them to 12.
    w.AddParts(-9);
    w.RemoveParts(0);
    w.RemoveParts(-9);
    EXPECT_EQ(w.GetCurrentParts(), 3);
    const PerkData p = Perk(PerkType::Coins);
    p.AddParts(kIntMax);
    p.AddParts(kIntMax);
    EXPECT_EQ(p.GetCurrentParts(), kIntMax);
}

// An upgrade is all or nothing: coins and parts must both suffice before either is taken. The
// first two cases each fall short by one in just one of them, so taking the other too early would
// show up in the checks.
TEST_F(CatalogueTest, AnUpgradeThatCannotBePaidChangesNothing) {
    const WeaponData w = Weapon(WeaponType::Harpoon);
    // Level 1 needs 5 parts and 100 coins.
    struct Case {
        int coins, parts;
    };
    for (const Case c : {Case{99, 5}, Case{100, 4}, Case{0, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.coins << " coins, " << c.parts << " parts");
        Coins(c.coins);
        Prefs().SetInt("WeaponParts_Harpoon", c.parts);
        EXPECT_FALSE(w.UpgradeDamage(w.UpgradeStep));
        EXPECT_EQ(CoinManagerGlobal::Coins(), c.coins);
        EXPECT_EQ(w.GetCurrentParts(), c.parts);
        EXPECT_EQ(w.UpgradeLvl(), 1);
        EXPECT_EQ(w.GetDamageMultiplier(), 1.0f);
    }
    // Exactly the price and the parts: paid, level 2, multiplier 1 + 0.2.
    Coins(100);
    Prefs().SetInt("WeaponParts_Harpoon", 5);
    // Having exactly the cost is enough, and both balances end at 0.
    EXPECT_TRUE(w.UpgradeDamage(w.UpgradeStep));
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    EXPECT_EQ(w.GetCurrentParts(), 0);
    EXPECT_EQ(w.UpgradeLvl(), 2);
    EXPECT_FLOAT_EQ(w.GetDamageMultiplier(), 1.2f);
    // Level 2 needs 8 parts and 120 coins; one coin short is refused, then it goes through.
    Prefs().SetInt("WeaponParts_Harpoon", 9);
    Coins(119);
    EXPECT_FALSE(w.UpgradeDamage(w.UpgradeStep));
    EXPECT_EQ(w.UpgradeLvl(), 2);
    Coins(125);
    EXPECT_TRUE(w.UpgradeDamage(w.UpgradeStep));
    EXPECT_EQ(CoinManagerGlobal::Coins(), 5);
    EXPECT_EQ(w.GetCurrentParts(), 1);
    EXPECT_EQ(w.UpgradeLvl(), 3);
    // The step is added per level, not compounded: 1.2 x 1.2 would be 1.44.
    EXPECT_FLOAT_EQ(w.GetDamageMultiplier(), 1.4f) << "1 + 0.2 x (3 - 1)";
}

TEST_F(CatalogueTest, APerkUpgradeRefusesAndPaysTheSameWay) {
    const PerkData p = Perk(PerkType::Armor);
    Prefs().SetInt("PerkParts_Armor", 5);
    Coins(99);
    EXPECT_FALSE(p.UpgradeAmount(p.UpgradeStep));
    EXPECT_EQ(p.UpgradeLvl(), 1);
    EXPECT_EQ(p.GetCurrentParts(), 5);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 99);
    Coins(100);
    EXPECT_TRUE(p.UpgradeAmount(p.UpgradeStep));
    EXPECT_EQ(p.UpgradeLvl(), 2);
    EXPECT_EQ(p.GetCurrentParts(), 0);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    EXPECT_FLOAT_EQ(p.GetAmountMultiplier(), 1.2f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("PerkAmountMul_Armor", 0.0f), 1.2f);
}

TEST_F(CatalogueTest, WithoutTheCoinBalanceNoUpgradeIsGivenAway) {
    const WeaponData w = Weapon(WeaponType::Bullet);
    // Called directly and not through Coins(), so no coin component exists. With 50 parts in store
    // against the 5 needed, only the coin side can cause the refusal.
    CoinManagerGlobal::SetCoins(1000);
    Prefs().SetInt("WeaponParts_Bullet", 50);
    engine::LogCapture log;
    EXPECT_FALSE(w.UpgradeDamage(0.2f));
    EXPECT_EQ(w.UpgradeLvl(), 1);
    EXPECT_EQ(w.GetCurrentParts(), 50);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

TEST_F(CatalogueTest, OnlyExactNamesAndValidIndicesUnlock) {
    WeaponsDataAll all;
    all.weapons.assign(30, std::nullopt);
    all.weapons[11] = Weapon(WeaponType::Rocket);
    all.weapons[2] = Weapon(WeaponType::Boomerang);
    // Wrong case, a slot number, stray spaces, a prefix and a trailing newline are all refused,
    // since the name becomes part of the stored key. "11" fails even though slot 11 holds the
    // Rocket.
    for (const char* name : {"rocket", "ROCKET", "11", " Rocket", "Rocket ", "", "Rock", "Rocket\n"}) {
        EXPECT_FALSE(WeaponsDataAll::UnlockWeapon(std::string_view(name))) << name;
        EXPECT_FALSE(Prefs().HasKey(std::string("WeaponUnlocked_") + name)) << name;
    }
    EXPECT_EQ(all.CountUnlocked(), 0);
    EXPECT_FALSE(all.UnlockWeapon(-1));
    EXPECT_FALSE(all.UnlockWeapon(30));
    EXPECT_FALSE(all.UnlockWeapon(3)) << "an empty slot";
    EXPECT_EQ(all.CountUnlocked(), 0);
    // A value outside the enumeration has no name, so no key could be written for it.
    WeaponsDataAll::UnlockWeapon(static_cast<WeaponType>(30));
    WeaponsDataAll::AddToDeck(static_cast<WeaponType>(-1));
    PerksDataAll::UnlockPerk(static_cast<PerkType>(7));
    EXPECT_FALSE(Prefs().HasKey("WeaponUnlocked_"));
    EXPECT_FALSE(Prefs().HasKey("WeaponDeck_"));
    EXPECT_FALSE(Prefs().HasKey("PerkUnlocked_"));
    EXPECT_FALSE(WeaponsDataAll::IsWeaponUnlocked(static_cast<WeaponType>(30)));

    EXPECT_TRUE(WeaponsDataAll::UnlockWeapon(std::string_view("Rocket")));
    EXPECT_TRUE(all.UnlockWeapon(2));
    EXPECT_EQ(all.CountUnlocked(), 2);
    // The count goes through the catalogue's own records, so an empty catalogue reports 0 although
    // two unlocks are stored.
    EXPECT_EQ(WeaponsDataAll{}.CountUnlocked(), 0);

    PerksDataAll perks;
    perks.perks = {Perk(PerkType::Chest)};
    EXPECT_FALSE(PerksDataAll::UnlockPerk(std::string_view("chest")));
    EXPECT_FALSE(perks.UnlockPerk(1));
    EXPECT_TRUE(perks.UnlockPerk(0));
    EXPECT_EQ(perks.CountUnlocked(), 1);
    // Unlocking by name checks the type names, not a list of records: Health succeeds though the
    // only perk listed here is Chest.
    EXPECT_TRUE(PerksDataAll::UnlockPerk(std::string_view("Health")));
}

TEST_F(CatalogueTest, TheFirstUnlocksOfANewPlayer) {
    WeaponsDataAll weapons;
    weapons.defaultUnlocked = {WeaponType::Bullet, WeaponType::Stone};
    PerksDataAll perks;
    perks.defaultUnlocked = {PerkType::Coins};
    // Neither catalogue holds any records here; the default unlocks go by type alone.
    weapons.InitializeFirst();
    perks.InitializeFirst();
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Bullet));
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Stone));
    EXPECT_FALSE(WeaponsDataAll::IsWeaponUnlocked(WeaponType::Arrow));
    EXPECT_TRUE(PerksDataAll::IsPerkUnlocked(PerkType::Coins));
    EXPECT_FALSE(PerksDataAll::IsPerkUnlocked(PerkType::Health));
}

TEST_F(CatalogueTest, LookUpsOutsideTheirListsGiveNoRecord) {
    WeaponsDataAll weapons;
    // Weapons are found by index, the type's own value, so slot 29 is the last one and 30 the
    // first value outside.
    weapons.weapons.assign(30, std::nullopt);
    weapons.weapons[29] = Weapon(WeaponType::Helmet);
    EXPECT_NE(weapons.GetWeaponData(WeaponType::Helmet), nullptr);
    EXPECT_EQ(weapons.GetWeaponData(WeaponType::Uzi), nullptr) << "an empty slot";
    EXPECT_EQ(weapons.GetWeaponData(static_cast<WeaponType>(30)), nullptr);
    EXPECT_EQ(weapons.GetWeaponData(static_cast<WeaponType>(-1)), nullptr);
    EXPECT_EQ(WeaponsDataAll{}.GetWeaponData(WeaponType::Bullet), nullptr);

    PerksDataAll perks;
    perks.perks = {Perk(PerkType::Health), Perk(PerkType::Coins)};
    perks.perks[1].Price = 7;
    // Perks are searched by type instead, so their order is free and a second Coins record stays
    // hidden behind the first.
    perks.perks.push_back(Perk(PerkType::Coins));
    EXPECT_EQ(perks.GetPerkData(PerkType::Coins)->Price, 7) << "the first in array order";
    engine::LogCapture log;
    EXPECT_EQ(perks.GetPerkData(PerkType::Chest), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PerkData of type Chest not found."));
    // 9 has no type name, so the message falls back to the number.
    EXPECT_EQ(perks.GetPerkData(static_cast<PerkType>(9)), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PerkData of type 9 not found."));

    ItemData item;
    item.SkinDatas.resize(2);
    EXPECT_NE(item.GetSkinData(1), nullptr);
    EXPECT_EQ(item.GetSkinData(2), nullptr);
    EXPECT_EQ(item.GetSkinData(-1), nullptr);
    FighterCatalogue fighters;
    fighters.enemyItems.resize(10);
    EXPECT_NE(fighters.Get(CharacterType::SpawnerHut), nullptr);
    EXPECT_EQ(fighters.Get(static_cast<CharacterType>(10)), nullptr);
    EXPECT_EQ(fighters.Get(static_cast<CharacterType>(-1)), nullptr);
}

TEST_F(CatalogueTest, SpritesAreTakenByLevelWithinTheirArray) {
    WeaponData w;
    EXPECT_EQ(w.GearSprite(1), "") << "no sprites";
    w.GearSprites = {"g1", "g2", "g3"};
    w.BulletSprites = {"b1"};
    // The index is level - 1, held within the array: level 0 gives the first sprite and level 99
    // the last of three.
    EXPECT_EQ(w.GearSprite(0), "g1");
    EXPECT_EQ(w.GearSprite(1), "g1");
    EXPECT_EQ(w.GearSprite(2), "g2");
    EXPECT_EQ(w.GearSprite(99), "g3");
    // Subtracting 1 from the smallest int would overflow, so the level has to be limited before
    // the subtraction.
    EXPECT_EQ(w.GearSprite(std::numeric_limits<int>::min()), "g1");
    EXPECT_EQ(w.BulletSprite(4), "b1");
}

TEST_F(CatalogueTest, AutoFillUsesTheTableOfTheType) {
    WeaponData shield = Weapon(WeaponType::Shield);
    shield.bulletEffectType = BulletEffectType::Boomerang;
    // A value the table must overwrite, next to an effect it must leave alone, since Shield has no
    // effect of its own in the table.
    shield.damageAmount = 999;
    shield.AutoFillValues();
    EXPECT_EQ(shield.weaponTier, WeaponTier::Normal);
    EXPECT_EQ(shield.damageAmount, 10.0f);
    EXPECT_EQ(shield.ReloadCount, 2.0f);
    EXPECT_FLOAT_EQ(shield.cooldownTime, 0.3f);
    EXPECT_EQ(shield.bulletSpeed, 10);
    EXPECT_EQ(shield.Price, 10);
    EXPECT_EQ(shield.bulletEffectType, BulletEffectType::Boomerang) << "kept";

    WeaponsDataAll all;
    // The empty slot at the end has to be skipped, not filled.
    all.weapons = {Weapon(WeaponType::TNT), Weapon(WeaponType::Rocket), std::nullopt};
    all.AutoFillAllWeaponData();
    const WeaponData& tnt = *all.weapons[0];
    EXPECT_EQ(tnt.bulletEffectType, BulletEffectType::Burst);
    EXPECT_EQ(tnt.weaponTier, WeaponTier::Rare);
    EXPECT_EQ(tnt.damageAmount, 160.0f);
    EXPECT_EQ(tnt.ExtraStat, 12.0f);
    const WeaponData& rocket = *all.weapons[1];
    EXPECT_EQ(rocket.bulletEffectType, BulletEffectType::None) << "only TNT and Torpedo become Burst";
    EXPECT_EQ(rocket.Price, 55);
    EXPECT_EQ(rocket.ReloadCount, 9.0f);
}

TEST_F(CatalogueTest, SortingPlacesEachRecordAtItsType) {
    WeaponsDataAll all;
    all.SortWeaponsByEnum();
    EXPECT_TRUE(all.weapons.empty()) << "nothing to sort: unchanged";
    WeaponData first = Weapon(WeaponType::Arrow);
    first.Price = 1;
    WeaponData second = Weapon(WeaponType::Arrow);
    second.Price = 2;
    // Out of order, with a gap and a duplicate. Sorting gives a list of 30 slots with each record
    // at the index of its type, the layout that look-ups by type rely on.
    all.weapons = {Weapon(WeaponType::Helmet), std::nullopt, first, Weapon(WeaponType::Bullet), second};
    all.SortWeaponsByEnum();
    ASSERT_EQ(all.weapons.size(), 30u);
    EXPECT_EQ(all.GetWeaponData(WeaponType::Bullet)->weaponType, WeaponType::Bullet);
    EXPECT_EQ(all.GetWeaponData(WeaponType::Helmet)->weaponType, WeaponType::Helmet);
    EXPECT_EQ(all.GetWeaponData(WeaponType::Arrow)->Price, 2) << "a later duplicate replaces an earlier one";
    EXPECT_EQ(all.GetWeaponData(WeaponType::Darts), nullptr);
}

TEST_F(CatalogueTest, FighterStatUpgradesAddToTheBaseStats) {
    ItemData player;
    player.CharacterTeam = CharacterTeam::PlayerTeam;
    player.buffsAndParams.Health = 200;
    player.buffsAndParams.AttacksDamage = 10;
    player.buffsAndParams.Armour = 3;
    EXPECT_FALSE(player.IsEnemy());
    player.UPgradeCharacter(ItemData::UpgradeType::Health);
    EXPECT_EQ(player.GetNetHealth(), 200.0f) << "no stored upgrades: nothing changes";
    // The 2 becomes the suffix of this fighter's stored keys, such as HealthUpgrade_2.
    player.upgradableStatsParam = UpgradableStatsParam{2};
    // Health: +20 % of the base 200 = 40 a step; armour and attack: +20 % of 25 = 5 a step.
    player.UPgradeCharacter(ItemData::UpgradeType::Health);
    player.UPgradeCharacter(ItemData::UpgradeType::Health);
    player.UPgradeCharacter(ItemData::UpgradeType::Armor);
    player.UPgradeCharacter(ItemData::UpgradeType::AttackDamage);
    // Steps are taken from the base and not from the running total: 200 + 2 x 40 = 280, where
    // compounding would give 288.
    EXPECT_FLOAT_EQ(player.GetNetHealth(), 280.0f);
    EXPECT_FLOAT_EQ(player.GetNetArmor(), 8.0f);
    EXPECT_FLOAT_EQ(player.GetNetAttack(), 15.0f);
    EXPECT_EQ(player.upgradableStatsParam->CurrentHealthLevel(), 3);
    EXPECT_EQ(player.upgradableStatsParam->CurrentArmorLevel(), 2);
    EXPECT_EQ(player.upgradableStatsParam->CurrentDamageLevel(), 2);
    // The key holds only the amount added, 2 x 40 = 80; the net value is the base plus this.
    EXPECT_FLOAT_EQ(Prefs().GetFloat("HealthUpgrade_2", 0.0f), 80.0f);
    EXPECT_EQ(Prefs().GetInt("ArmorLevel_2", 0), 2);
    // A record whose team was never set counts as an enemy.
    ItemData enemy;
    EXPECT_TRUE(enemy.IsEnemy());
}

}  // namespace
}  // namespace game
