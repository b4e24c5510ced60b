// The powerup offer and claims: which definitions a balance is offered, and what a claim changes.
#include "game/economy/powerups_manager.h"
#include "tests/game/game_test_support.h"

#include <algorithm>
#include <map>
#include <set>

namespace game {
namespace {

using PT = PowerupUpDefinations::PowerupType;

// Builds a definition that adds 5 points a claim. A maximum level of 0 means no limit, so tests
// that leave it out get a card that can be claimed again and again.
PowerupUpDefinations Def(const char* name, UpgradeType type, int price, int maxLevel = 0) {
    PowerupUpDefinations d;
    d.name = name;
    d.upgradeType = type;
    d.price = price;
    d.valueIncrease = 5;
    d.powertype = PT::ValueIncrement;
    d.maxLevel = maxLevel;
    return d;
}

class PowerupOfferTest : public testing::GameTest {
protected:
    // The definitions must be in place before the tick, because that first frame sorts their
    // indices into the free and the paid list. Definitions assigned after it would miss that
    // sorting.
    PowerupsManager* Manager(std::vector<PowerupUpDefinations> defs) {
        StartRuntime();
        manager = runtime->CreateEntity("Powerups")->AddComponent<PowerupsManager>();
        manager->powerupDataArray = std::move(defs);
        runtime->Tick();
        return manager;
    }
    // Offers hold indices into the definition array, not definitions, so this looks up the card
    // behind an offered index.
    const PowerupUpDefinations& D(int i) const {
        return manager->powerupDataArray[static_cast<std::size_t>(i)];
    }
    std::vector<int> Offer(float balance) {
        // Without this the cards of the previous offer would be avoided, and repeated rounds would
        // not all start from the same choice.
        manager->recentPowerupIndices.clear();  // a fresh opening
        return manager->GetAffordablePowerups(balance);
    }
    PowerupsManager* manager = nullptr;
};

TEST_F(PowerupOfferTest, DefinitionsAreSortedIntoFreeAndPaidInArrayOrder) {
    Manager({Def("a", UpgradeType::Armor, 0), Def("b", UpgradeType::CritChance, 30),
             Def("c", UpgradeType::MaxHealth, 0)});
    EXPECT_EQ(manager->freePowerups, (std::vector<int>{0, 2}));
    EXPECT_EQ(manager->nonFreePowerups, (std::vector<int>{1}));
}

// Two the balance covers, of two kinds, and a third of any price; cheapest first; Heal never.
TEST_F(PowerupOfferTest, TwoAffordableCardsOfTwoKindsAndOneOfAnyPrice) {
    // At a balance of 30 both health cards and the armour are affordable and the critical chance
    // is not. The two Heal cards cost 1 and 0, so only their type can keep them out.
    Manager({Def("health a", UpgradeType::MaxHealth, 10), Def("health b", UpgradeType::MaxHealth, 20),
             Def("armour", UpgradeType::Armor, 15), Def("crit", UpgradeType::CritChance, 500),
             Def("heal", UpgradeType::Heal, 1), Def("free heal", UpgradeType::Heal, 0)});
    // Either health card may turn up, so the rounds check the kinds and the order rather than
    // fixed indices.
    for (int round = 0; round < 30; ++round) {
        const std::vector<int> offer = Offer(30.0f);
        ASSERT_EQ(offer.size(), 3u);
        // The paid pass finds one health card (two would repeat a kind) and the armour; the third pass
        // takes the only other kind, the critical chance at 500.
        std::multiset<UpgradeType> kinds;
        for (int i : offer) kinds.insert(D(i).upgradeType);
        EXPECT_EQ(kinds, (std::multiset<UpgradeType>{UpgradeType::MaxHealth, UpgradeType::Armor,
                                                     UpgradeType::CritChance}));
        EXPECT_TRUE(std::is_sorted(offer.begin(), offer.end(),
                                   [&](int a, int b) { return D(a).price < D(b).price; }));
        // Index 3 is the critical chance: its 500 sorts behind the armour's 15 and a health card's
        // 10 or 20.
        EXPECT_EQ(offer.back(), 3);
    }
}

TEST_F(PowerupOfferTest, WithNothingAffordableTheThirdPassesFillTheOfferAtAnyPrice) {
    // Heal is the cheapest card here and still stays out, which leaves exactly the three others,
    // in price order 40, 50, 60.
    Manager({Def("a", UpgradeType::Armor, 40), Def("b", UpgradeType::Armor, 50),
             Def("c", UpgradeType::CritChance, 60), Def("heal", UpgradeType::Heal, 10)});
    const std::vector<int> offer = Offer(0.0f);
    // Three cards although only two kinds exist: the fallback passes may repeat a kind.
    EXPECT_EQ(offer, (std::vector<int>{0, 1, 2}));
}

TEST_F(PowerupOfferTest, FreeCardsTopUpWhenThePaidOnesAreTooDear) {
    // A balance of 10 cannot pay 100, so the two affordable places must go to free cards. The
    // third place may hold any price, which is why only the first two are checked.
    Manager({Def("dear", UpgradeType::Armor, 100), Def("free health", UpgradeType::MaxHealth, 0),
             Def("free crit", UpgradeType::CritChance, 0),
             Def("free dodge", UpgradeType::EnemyMissChance, 0)});
    for (int round = 0; round < 20; ++round) {
        const std::vector<int> offer = Offer(10.0f);
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(D(offer[0]).price, 0);
        EXPECT_EQ(D(offer[1]).price, 0);
    }
}

// Shuffles within one opening avoid what was shown until the list runs out; then it starts over.
TEST_F(PowerupOfferTest, ShufflesOfOneOpeningShowNewCardsUntilNoneAreLeft) {
    std::vector<PowerupUpDefinations> defs;
    const UpgradeType kinds[] = {UpgradeType::Armor,           UpgradeType::CritChance,
                                 UpgradeType::MaxHealth,       UpgradeType::EnemyMissChance,
                                 UpgradeType::DamageReduction, UpgradeType::AttackIncrease};
    // Six different kinds at one affordable price: neither price nor kind rules a card out, only
    // whether it was already shown.
    for (UpgradeType t : kinds) defs.push_back(Def("x", t, 10));
    Manager(defs);
    // Called directly and not through Offer, which would clear the shown cards between the calls.
    std::vector<int> first = manager->GetAffordablePowerups(100.0f);
    std::vector<int> second = manager->GetAffordablePowerups(100.0f);
    std::set<int> both(first.begin(), first.end());
    both.insert(second.begin(), second.end());
    // Two offers of three add up to six different indices only when they share none.
    EXPECT_EQ(both.size(), 6u) << "the second offer shows the three not yet shown";
    EXPECT_EQ(manager->GetAffordablePowerups(100.0f).size(), 3u) << "all were shown: the set starts over";
}

TEST_F(PowerupOfferTest, AClaimRaisesLevelAndPriceUpToTheMaximum) {
    // Claims take the price from 40 to 60, 80 and 100, and the third one reaches the maximum level
    // of 3.
    PowerupUpDefinations capped = Def("capped", UpgradeType::Armor, 40, 3);
    capped.priceIncrement = 20;
    Manager({capped, Def("open", UpgradeType::CritChance, 10, 0), Def("other", UpgradeType::MaxHealth, 10)});
    // The capture has to exist before the refused claim below, or its warning would not be
    // recorded.
    engine::LogCapture log;
    EXPECT_TRUE(manager->Claim(0));
    EXPECT_EQ(D(0).level, 1);
    EXPECT_EQ(D(0).price, 60);
    EXPECT_TRUE(manager->Claim(0));
    EXPECT_TRUE(manager->Claim(0));
    // 1000 covers the raised price of 100, so the card's absence comes from its level and not from
    // its cost.
    const std::vector<int> offer = Offer(1000.0f);
    EXPECT_EQ(std::count(offer.begin(), offer.end(), 0), 0) << "at its maximum it is offered no more";
    EXPECT_FALSE(manager->Claim(0));
    EXPECT_EQ(D(0).level, 3);
    // Still 100 and not 120: the refused claim changes neither the level nor the price.
    EXPECT_EQ(D(0).price, 100);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Powerup capped has reached its maximum level."));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(manager->Claim(1)) << "a maximum of 0 never ends";
}

}  // namespace
}  // namespace game
