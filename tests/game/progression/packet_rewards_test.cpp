// Reward packet cards: the weighted kind, what each kind rolls from its catalogue or range, and that
// each card pays exactly the balance or item it names (and says so only when it did).
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coins_manager.h"
#include "game/economy/diamond_manager.h"
#include "game/progression/packet_resource_manager.h"
#include "game/progression/xp_manager.h"
#include "tests/game/game_test_support.h"

#include <array>
#include <functional>
#include <map>
#include <set>

namespace game {
namespace {

using Packet = UpgradeResourceManager::UpgradePacket;
using Kind = PacketRewardType;

// Builds a catalogue record with only what a roll reads here: type, tier and gear pictures. The
// picture names come from the type's own name, so a test can work out the icon it expects from the
// name on the card.
WeaponData Weapon(WeaponType type, WeaponTier tier) {
    WeaponData w;
    w.weaponType = type;
    w.weaponTier = tier;
    const std::string name(kWeaponTypeNames.Name(type));
    // There are two pictures so that a card with the wrong one shows up: a Bullet gets
    // "gear.weapon.Bullet.1" and "gear.weapon.Bullet.2", and the card must carry the first.
    w.GearSprites = {"gear.weapon." + name + ".1", "gear.weapon." + name + ".2"};
    return w;
}
// The record holds no name of its own, so the "Health" or "Armor" a card shows has to come from
// the perk type.
PerkData Perk(PerkType type, std::string icon) {
    PerkData p;
    p.perkType = type;
    p.icon = std::move(icon);
    return p;
}

// The manager works through pointers to the catalogues and the generator held here, so a test that
// resets a record or reseeds `rng` changes what the next roll or payment sees without touching the
// manager.
class PacketRewardsTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        // Bullet and Knife are Normal, Arrow is Rare: only the first two may be rolled.
        weapons.weapons.resize(8);
        // Slots 0, 1 and 7 are filled and 2 to 6 stay empty, so a roll also has to pass over slots
        // without a record.
        weapons.weapons[0] = Weapon(WeaponType::Bullet, WeaponTier::Normal);
        weapons.weapons[1] = Weapon(WeaponType::Arrow, WeaponTier::Rare);
        weapons.weapons[7] = Weapon(WeaponType::Knife, WeaponTier::Normal);
        perks.perks = {Perk(PerkType::Health, "icon/heart"), Perk(PerkType::Armor, "icon/shield")};
        engine::Entity* e = runtime->CreateEntity("Profile");
        coins = e->AddComponent<CoinManagerGlobal>();
        gems = e->AddComponent<diamondManager>();
        xp = e->AddComponent<XPManager>();
        manager = e->AddComponent<UpgradeResourceManager>();
        // The catalogues are handed over directly because these tests start the runtime without
        // installing the game.
        manager->weaponsDataAll = &weapons;
        manager->perksDataAll = &perks;
        // With this generator in place of a free-running one, each run of a test sees the same
        // cards, so the checks on counts and sets below cannot pass one time and fail the next.
        manager->random = &rng;
    }
    // Gives one kind the whole weight. For diamonds the weights become 0, 0, 0, 1, 0, so the
    // running bounds are 0, 0, 0 and 1, and a draw from 0 up to just below 1 passes the first
    // three and stops at diamonds.
    void OnlyKind(Kind kind) {
        manager->chanceWeapon = kind == Kind::WeaponParts ? 1.0f : 0.0f;
        manager->chancePerk = kind == Kind::PerkParts ? 1.0f : 0.0f;
        manager->chanceCoin = kind == Kind::Coins ? 1.0f : 0.0f;
        manager->chanceDiamond = kind == Kind::Diamonds ? 1.0f : 0.0f;
        manager->chanceExp = kind == Kind::Experience ? 1.0f : 0.0f;
    }

    // The seed is repeated in the test that reseeds the generator; change both together, or its
    // two runs of cards will no longer match.
    engine::Random rng{20261224};
    WeaponsDataAll weapons;
    PerksDataAll perks;
    CoinManagerGlobal* coins = nullptr;
    diamondManager* gems = nullptr;
    XPManager* xp = nullptr;
    UpgradeResourceManager* manager = nullptr;
};

// With the weights 40, 40, 10, 5, 5 the draw falls in [0, 40) weapon, [40, 80) perk, [80, 90) coins,
// [90, 95) diamonds and [95, 100] experience; a kind of weight 0 is never the one.
TEST(PacketKind, TheDrawWalksTheWeightsInOrder) {
    // The weights stand in the order the draw walks them: weapon, perk, coins, diamonds,
    // experience.
    struct Case {
        std::array<float, 5> weights;
        float r;
        Kind kind;
    };
    // A bound belongs to the kind after it: 39.9 is still a weapon, 40.0 is already a perk. A
    // weight of 0 adds no width, so with 0, 40, 0, 0, 0 a draw of 0 passes the weapon and gives a
    // perk. A draw equal to the total passes the first four bounds and ends at Experience, the
    // last kind: 3.0 with a total of 3 does so, and so does 0 when all the weights are 0.
    const Case cases[] = {
        {{40, 40, 10, 5, 5}, 0.0f, Kind::WeaponParts}, {{40, 40, 10, 5, 5}, 39.9f, Kind::WeaponParts},
        {{40, 40, 10, 5, 5}, 40.0f, Kind::PerkParts},  {{40, 40, 10, 5, 5}, 79.9f, Kind::PerkParts},
        {{40, 40, 10, 5, 5}, 80.0f, Kind::Coins},      {{40, 40, 10, 5, 5}, 90.0f, Kind::Diamonds},
        {{40, 40, 10, 5, 5}, 95.0f, Kind::Experience}, {{40, 40, 10, 5, 5}, 100.0f, Kind::Experience},
        {{0, 40, 0, 0, 0}, 0.0f, Kind::PerkParts},     {{0, 0, 0, 3, 0}, 3.0f, Kind::Experience},
        {{0, 0, 0, 0, 0}, 0.0f, Kind::Experience},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << " weapon weight " << c.weights[0]);
        // The weights are copied one by one because the function is given a plain array, which a
        // std::array does not turn into by itself.
        const float w[5] = {c.weights[0], c.weights[1], c.weights[2], c.weights[3], c.weights[4]};
        EXPECT_EQ(UpgradeResourceManager::RewardTypeForDraw(c.r, w), c.kind);
    }
}

// 10,000 cards of the default weights: 40 % weapon parts, 40 % perk parts, 10 % coins, 5 % diamonds,
// 5 % experience, each within about four standard deviations.
TEST_F(PacketRewardsTest, TheDefaultWeightsGiveEightCardsInTenAsParts) {
    std::map<Kind, int> count;
    constexpr int kCards = 10000;
    for (int i = 0; i < kCards; ++i) ++count[manager->ChooseRewardType()];
    // A kind that was never drawn is added to the map with 0 here, so its share is 0 and the check
    // fails with a readable figure.
    auto share = [&](Kind k) { return static_cast<double>(count[k]) / kCards; };
    // The margins follow from the standard deviation of a share, the root of p x (1 - p) / 10,000.
    // For coins that is the root of 0.09 / 10,000 = 0.003, and four of them make 0.012; for a 5 %
    // kind it is about 0.0022, which gives 0.009. Fewer cards would need wider margins.
    EXPECT_NEAR(share(Kind::WeaponParts) + share(Kind::PerkParts), 0.80, 0.02);
    EXPECT_NEAR(share(Kind::WeaponParts), 0.40, 0.02);
    EXPECT_NEAR(share(Kind::Coins), 0.10, 0.012);
    EXPECT_NEAR(share(Kind::Diamonds), 0.05, 0.009);
    EXPECT_NEAR(share(Kind::Experience), 0.05, 0.009);
}

// The first thirty cards start from the fixture's seed, so nothing may draw from `rng` before this
// loop. Reseeding must then bring the generator back to the same start, and a roll that took
// numbers from anywhere else would most likely break the match.
TEST_F(PacketRewardsTest, TheSameSeedRollsTheSameCards) {
    std::vector<std::pair<std::string, int>> first, again;
    for (int i = 0; i < 30; ++i) {
        const Packet p = manager->GenerateRandomPacket();
        first.emplace_back(p.displayName, p.partsAmount);
    }
    rng.Seed(20261224);
    for (int i = 0; i < 30; ++i) {
        const Packet p = manager->GenerateRandomPacket();
        again.emplace_back(p.displayName, p.partsAmount);
    }
    EXPECT_EQ(first, again);
}

// Weapon parts name a Normal weapon, locked or not (none of these is unlocked), 1 to 5 parts, with the
// weapon's first gear picture.
TEST_F(PacketRewardsTest, WeaponPartsNameANormalWeaponWithOneToFiveParts) {
    // Names and amounts are gathered over all the rolls, because a single card can only show that
    // it is allowed, not that each allowed value does turn up.
    std::map<std::string, int> named;
    std::set<int> amounts;
    for (int i = 0; i < 400; ++i) {
        const Packet p = manager->GenerateWeaponPacket();
        ASSERT_EQ(p.rewardType, Kind::WeaponParts);
        ASSERT_EQ(p.gearType, GearType::Weapon);
        // A weapon card leaves the perk field at its starting value, Health, so `rewardType` has
        // to be read before the perk type means anything.
        EXPECT_EQ(p.perkType, PerkType::Health);
        EXPECT_EQ(p.icon, "gear.weapon." + p.displayName + ".1");
        ++named[p.displayName];
        amounts.insert(p.partsAmount);
    }
    // The size is checked before the names are looked up, since looking up a missing name in the
    // map would add it and raise the count.
    EXPECT_EQ(named.size(), 2u);
    EXPECT_GT(named["Bullet"], 0);
    EXPECT_GT(named["Knife"], 0);
    // Comparing the whole set checks both ends at once: a 0 or a 6 would be one too many, and a
    // range that stopped at 4 would lack the 5.
    EXPECT_EQ(amounts, (std::set<int>{1, 2, 3, 4, 5}));
}

// With Bullet and Knife gone only the Rare Arrow is left, which may not be rolled, so the weapon
// roll falls back to a perk card. Callers must therefore go by the card's `rewardType`, not by the
// kind they asked for.
TEST_F(PacketRewardsTest, WithoutANormalWeaponAWeaponRollGivesPerkParts) {
    weapons.weapons[0].reset();
    weapons.weapons[7].reset();
    const Packet p = manager->GenerateWeaponPacket();
    EXPECT_EQ(p.rewardType, Kind::PerkParts);
    EXPECT_EQ(p.gearType, GearType::Perk);
    // Bullet is only the weapon field's starting value here; the card names no weapon.
    EXPECT_EQ(p.weaponType, WeaponType::Bullet);
    EXPECT_TRUE(p.displayName == "Health" || p.displayName == "Armor") << p.displayName;
    EXPECT_EQ(p.icon, p.displayName == "Health" ? "icon/heart" : "icon/shield");
}

// A catalogue with no usable perk gives the "Invalid" card at once, however many empty entries it
// holds: the roll never waits for a perk that is not there.
TEST_F(PacketRewardsTest, APerkRollWithNoPerkToNameEnds) {
    for (std::size_t entries : {0u, 1u, 5u}) {
        SCOPED_TRACE(entries);
        // The entries exist but carry a type number the roll accepts as no perk, so a catalogue
        // that is not empty can still offer nothing.
        perks.perks.assign(entries, Perk(static_cast<PerkType>(40), "icon/heart"));
        const Packet p = manager->GeneratePacketFromPerk();
        EXPECT_EQ(p.rewardType, Kind::PerkParts);
        // The fallback card still reads as one part of Health, so only its name and its empty icon
        // tell it from a real one.
        EXPECT_EQ(p.perkType, PerkType::Health);
        EXPECT_EQ(p.partsAmount, 1);
        EXPECT_EQ(p.icon, "");
        EXPECT_EQ(p.displayName, "Invalid");
    }
    manager->perksDataAll = nullptr;  // and no catalogue at all (no Init either)
    EXPECT_EQ(manager->GeneratePacketFromPerk().displayName, "Invalid");
}

// The ranges are kept narrow so that 200 rolls reach each amount, and the set comparison then
// proves that both ends can come up and nothing outside them does. Equal ends, as with diamonds at
// 7, must give that one amount.
TEST_F(PacketRewardsTest, ResourceCardsRollInsideTheirRangeBothEndsIncluded) {
    manager->coinRewardMin = 100;
    manager->coinRewardMax = 102;
    manager->diamondRewardMin = manager->diamondRewardMax = 7;
    manager->expRewardMin = 50;
    manager->expRewardMax = 51;
    struct Case {
        Kind kind;
        std::string name, icon;
        std::set<int> amounts;
    };
    const Case cases[] = {{Kind::Coins, "Coins", "icon/coin", {100, 101, 102}},
                          {Kind::Diamonds, "Diamonds", "icon/diamond", {7}},
                          {Kind::Experience, "Experience", "icon/star", {50, 51}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnlyKind(c.kind);
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            const Packet p = manager->GenerateRandomPacket();
            ASSERT_EQ(p.rewardType, c.kind);
            EXPECT_EQ(p.gearType, GearType::None);
            EXPECT_EQ(p.displayName, c.name);
            EXPECT_EQ(p.icon, c.icon);
            seen.insert(p.partsAmount);
        }
        EXPECT_EQ(seen, c.amounts);
    }
}

// Each card pays its own balance and nothing else; coins go to the profile, never to a battle's
// counter (here one exists, as it would during a battle, and keeps its 12 coins).
TEST_F(PacketRewardsTest, EachCardPaysItsOwnBalance) {
    // This counter lives beside the profile balance, so coins paid to the wrong one of the two
    // would show in either check.
    auto* battle = runtime->CreateEntity("Battle")->AddComponent<CoinsManager>();
    battle->coins = 12.0f;
    // The balances start above zero so that a payment which replaced the balance would be caught:
    // 40 + 250 must give 290, not 250.
    Prefs().SetInt("Coins", 40);
    Prefs().SetInt("Diamonds", 3);
    int coinEvents = 0, gemEvents = 0;
    coins->OnCoinValueChanged.Subscribe(coins, [&] { ++coinEvents; });
    gems->OnDiamondValueChanged.Subscribe(gems, [&] { ++gemEvents; });

    EXPECT_TRUE(manager->RewardPacket(Packet::Resource(Kind::Coins, 250, "icon/coin", "Coins")));
    EXPECT_TRUE(manager->RewardPacket(Packet::Resource(Kind::Diamonds, 7, "icon/diamond", "Diamonds")));
    EXPECT_TRUE(manager->RewardPacket(Packet::Resource(Kind::Experience, 120, "icon/star", "Experience")));
    // Two cards for the same weapon show that parts add up, 3 + 2 = 5, and that the second does
    // not overwrite the first.
    EXPECT_TRUE(manager->RewardPacket(Packet::Weapon(WeaponType::Knife, 3, "", "Knife")));
    EXPECT_TRUE(manager->RewardPacket(Packet::Weapon(WeaponType::Knife, 2, "", "Knife")));
    EXPECT_TRUE(manager->RewardPacket(Packet::Perk(PerkType::Armor, 4, "", "Armor")));

    EXPECT_EQ(CoinManagerGlobal::Coins(), 40 + 250);
    // One payment is told once; a second event would make listeners react twice to the same coins.
    EXPECT_EQ(coinEvents, 1);
    EXPECT_FLOAT_EQ(battle->coins, 12.0f);
    EXPECT_EQ(diamondManager::Diamond(), 3 + 7);
    EXPECT_EQ(gemEvents, 1);
    EXPECT_EQ(XPManager::CurrentXP(), 120);
    EXPECT_EQ(weapons.weapons[7]->GetCurrentParts(), 3 + 2);
    EXPECT_EQ(weapons.weapons[0]->GetCurrentParts(), 0);
    EXPECT_EQ(perks.perks[1].GetCurrentParts(), 4);
    EXPECT_EQ(perks.perks[0].GetCurrentParts(), 0);
}

TEST_F(PacketRewardsTest, ACardWithNowhereToGoGrantsNothingAndSaysSo) {
    struct Case {
        std::string what;
        Packet packet;
        // Takes away what the card needs, just before it is paid. Removals are not undone, so
        // later cases run on what earlier ones left: the weapon without a record has to come
        // before the case that drops the whole weapon catalogue.
        std::function<void()> remove;
        // The last line the payment must log; left empty, the case only asks that some error was
        // logged.
        std::string error;
    };
    const Case cases[] = {
        {"weapon without record", Packet::Weapon(WeaponType::Arrow, 2, "", "Arrow"), [] {},
         "RewardPacket: WeaponData for Arrow not found."},
        {"weapon without catalogue", Packet::Weapon(WeaponType::Bullet, 2, "", "Bullet"),
         [this] { manager->weaponsDataAll = nullptr; }, "RewardPacket: weaponsDataAll is null."},
        {"perk without record", Packet::Perk(PerkType::Chest, 2, "", "Chest"), [] {},
         "RewardPacket: PerkData for Chest not found."},
        {"perk without catalogue", Packet::Perk(PerkType::Health, 2, "", "Health"),
         [this] { manager->perksDataAll = nullptr; }, "RewardPacket: perksDataAll is null."},
        {"coins without a profile balance", Packet::Resource(Kind::Coins, 250, "", "Coins"),
         [this] { runtime->Destroy(coins); }, ""},
        {"negative coins", Packet::Resource(Kind::Coins, -5, "", "Coins"), [] {}, ""},
    };
    // The Arrow of the fixture is a record; take it out so the weapon case has none.
    weapons.weapons[1].reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.remove();
        // Runs a frame between the removal and the payment, so that a destroyed component is gone
        // by the time the card is paid.
        runtime->Tick();
        // Opened after the removal and anew for each case, so the count and the last line belong
        // to this payment alone.
        engine::LogCapture log;
        EXPECT_FALSE(manager->RewardPacket(c.packet));
        EXPECT_GE(log.Count(engine::LogLevel::Error), 1u);
        if (!c.error.empty()) {
            EXPECT_EQ(log.Lines().back().text, c.error);
        }
    }
    // Read straight from the profile, because the component that keeps the balance has been
    // destroyed by now.
    EXPECT_EQ(Prefs().GetInt("Coins", 0), 0);
    EXPECT_EQ(weapons.weapons[0]->GetCurrentParts(), 0);
    EXPECT_EQ(perks.perks[0].GetCurrentParts(), 0);
}

// With diamonds as the only kind and 6 as the only amount, each card of the list is known
// beforehand, and one payment must bring exactly 6.
TEST_F(PacketRewardsTest, TheDevelopersListGrantsByIndex) {
    OnlyKind(Kind::Diamonds);
    manager->diamondRewardMin = manager->diamondRewardMax = 6;
    // A negative count makes an empty list and is not an error for the caller to handle.
    EXPECT_TRUE(manager->GeneratePackets(-2).empty());
    manager->inspectorGenerateCount = 3;
    manager->InspectorGeneratePackets();
    ASSERT_EQ(manager->GetPacketList().size(), 3u);
    // Three cards have the indices 0 to 2, so this is the last valid one and the 3 used below is
    // the first past the end.
    manager->inspectorRewardIndex = 2;
    manager->InspectorRequestReward();
    EXPECT_EQ(diamondManager::Diamond(), 6);
    engine::LogCapture log;
    EXPECT_FALSE(manager->RewardPacket(3));
    EXPECT_EQ(log.Lines().back().text, "RewardPacket: index 3 out of range");
    // Reading past the end returns a blank card with 0 parts. Its kind still reads WeaponParts, so
    // the amount is what tells it apart.
    EXPECT_EQ(manager->GetPacket(3).partsAmount, 0);
    EXPECT_EQ(manager->GetPacket(3).rewardType, Kind::WeaponParts);
}

}  // namespace
}  // namespace game
