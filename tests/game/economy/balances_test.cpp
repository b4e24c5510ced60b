// The three balances and the small counters: refusals at and around the price, saturation at the
// ends of the 32-bit profile range, labels, events and the battle coins' mission reports.
#include "game/economy/balance_math.h"
#include "game/economy/coin_currency.h"
#include "game/economy/coin_manager_global.h"
#include "game/economy/coin_manager_global_displayer.h"
#include "game/economy/coins_manager.h"
#include "game/economy/currency_container.h"
#include "game/economy/diamond_manager.h"
#include "game/retention/mission_types.h"
#include "tests/game/game_test_support.h"

#include <climits>
#include <functional>
#include <limits>

namespace game {
namespace {

using testing::GameTest;

// Exercises the coin and diamond balances kept in the profile, the battle's own coins and the
// smaller counters. The fixture puts both profile owners and the missions on one entity; a change
// made through an owner goes to the stored value, then to its event, and from there to the labels.
// Refused payments and silent credits raise no event, so many cases compare the stored amount with
// a label or a count of raises that should have stayed behind.
class Balances : public GameTest {
protected:
    // The label is attached before the first Tick, so the owners find it there on their first
    // frame and each test begins with that frame already done.
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        root = runtime->CreateEntity("Game");
        coins = root->AddComponent<CoinManagerGlobal>();
        diamonds = root->AddComponent<diamondManager>();
        missions = root->AddComponent<MissionTypes>();
        coins->coinsText = root->AddComponent<TextView>();
        runtime->Tick();
    }
    // Counts an event's raises from now on.
    int* Count(engine::Event<>& event) {
        // Each count has its own heap allocation because the subscribed lambda keeps a plain
        // pointer to it. Counts held directly in the vector would move when it grows, and the
        // pointer would dangle.
        counters.push_back(std::make_unique<int>(0));
        int* n = counters.back().get();
        event.Subscribe([n] { ++*n; });
        return n;
    }

    // These point to objects the runtime owns. A test that destroys the root must not use any of
    // them afterwards.
    engine::Entity* root = nullptr;
    CoinManagerGlobal* coins = nullptr;
    diamondManager* diamonds = nullptr;
    MissionTypes* missions = nullptr;
    std::vector<std::unique_ptr<int>> counters;
};

// Both profile balances follow the same rules; each case runs on both.
struct ProfileBalance {
    const char* name;
    std::function<int()> get;
    std::function<void(int)> set;
    // The second argument makes the credit silent: the amount changes but no event is raised.
    std::function<void(int, bool)> add;
    std::function<bool(int)> remove;
    std::function<engine::Event<>&()> changed;
};

// The lambdas keep plain pointers, so the list is good only while both components exist. The event
// getters spell out their reference return type, since a lambda would otherwise try to return a
// copy and the subscription would miss the owner's real event.
std::vector<ProfileBalance> BothBalances(CoinManagerGlobal* c, diamondManager* d) {
    return {
        {"coins", &CoinManagerGlobal::Coins, &CoinManagerGlobal::SetCoins,
         [c](int v, bool n) { c->AddCoins(v, n); }, [c](int v) { return c->RemoveCoins(v); },
         [c]() -> engine::Event<>& { return c->OnCoinValueChanged; }},
        {"diamonds", &diamondManager::Diamond, &diamondManager::SetDiamond,
         [d](int v, bool n) { d->AddDiamonds(v, n); }, [d](int v) { return d->RemoveDiamonds(v); },
         [d]() -> engine::Event<>& { return d->OnDiamondValueChanged; }},
    };
}

TEST_F(Balances, AFreshProfileHasNothingAndBalancesLiveUnderTheirStoredNames) {
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    EXPECT_EQ(diamondManager::Diamond(), 0);
    coins->AddCoins(12);
    diamonds->AddDiamonds(7);
    // The stored profile's own names: a rename would lose every player's balance.
    EXPECT_EQ(Prefs().GetInt("Coins", -1), 12);
    // The fallback of -1 tells a missing entry from a stored balance of zero.
    EXPECT_EQ(Prefs().GetInt("Diamonds", -1), 7);
}

TEST_F(Balances, APaymentOneShortIsRefusedAndTheExactPriceEmptiesTheBalance) {
    for (const ProfileBalance& b : BothBalances(coins, diamonds)) {
        SCOPED_TRACE(b.name);
        int* raised = Count(b.changed());
        // The plain setter raises no event, which is why the count is still 0 after it and reaches
        // exactly 1 with the accepted payment further down.
        b.set(4);
        EXPECT_FALSE(b.remove(5));
        EXPECT_EQ(b.get(), 4);
        EXPECT_EQ(*raised, 0) << "a refusal tells nobody the balance changed";

        b.set(5);
        EXPECT_TRUE(b.remove(5));
        EXPECT_EQ(b.get(), 0);
        EXPECT_EQ(*raised, 1);
    }
}

TEST_F(Balances, CreditsStopAtTheEndsOfThe32BitRange) {
    for (const ProfileBalance& b : BothBalances(coins, diamonds)) {
        SCOPED_TRACE(b.name);
        b.set(INT_MAX - 1);
        // The sum would be four past INT_MAX. The second credit then starts at the limit itself,
        // and the lines after it do the same at the lower end with negative credits.
        b.add(5, false);
        EXPECT_EQ(b.get(), INT_MAX) << "no wrap to a negative balance";
        b.add(INT_MAX, false);
        EXPECT_EQ(b.get(), INT_MAX);

        b.set(INT_MIN + 1);
        b.add(-5, false);
        EXPECT_EQ(b.get(), INT_MIN);
        b.add(INT_MIN, false);
        EXPECT_EQ(b.get(), INT_MIN);

        // A removal of a negative amount is a credit and saturates the same way.
        b.set(INT_MAX - 1);
        EXPECT_TRUE(b.remove(-5));
        EXPECT_EQ(b.get(), INT_MAX);
    }
}

TEST_F(Balances, LabelsFollowEveryChangeUnlessTheCreditIsSilent) {
    diamonds->coinsText = root->AddComponent<TextView>();
    coins->AddCoins(1500);
    EXPECT_EQ(coins->coinsText->Text(), "1.5K");
    coins->AddCoins(500, true);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 2000);
    EXPECT_EQ(coins->coinsText->Text(), "1.5K") << "silent until the next event";
    // The payment raises the event, and the label catches up with the silent credit too: 2,000 -
    // 750 = 1,250.
    ASSERT_TRUE(coins->RemoveCoins(750));
    EXPECT_EQ(coins->coinsText->Text(), "1.3K");  // 1,250 -> 1.25 -> 1.3

    // Millions keep two decimals where thousands keep one, so this is not shortened to 2.3M.
    diamonds->AddDiamonds(2'250'000);
    EXPECT_EQ(diamonds->coinsText->Text(), "2.25M");
    ASSERT_FALSE(diamonds->RemoveDiamonds(2'250'001));
    EXPECT_EQ(diamonds->coinsText->Text(), "2.25M");
}

TEST_F(Balances, ADisplayerListensOnlyWhileEnabledAndOnlyWhenTheOwnerExisted) {
    engine::Entity* label = runtime->CreateEntity("Label");
    auto* text = label->AddComponent<TextView>();
    label->AddComponent<CoinManagerGlobalDisplayer>();  // takes the label beside it
    coins->AddCoins(12);
    EXPECT_EQ(text->Text(), "12");
    label->SetActive(false);
    coins->AddCoins(3);
    EXPECT_EQ(text->Text(), "12") << "disabled";
    label->SetActive(true);
    EXPECT_EQ(text->Text(), "15") << "refreshed when enabled again";

    // One enabled before any owner exists shows nothing, and stays so until enabled again.
    runtime->Destroy(root);
    // The root takes the only coin owner with it, so the fixture's pointers are dead from here on.
    // The stored 15 coins stay in the profile.
    runtime->Tick();
    ASSERT_EQ(CoinManagerGlobal::Instance(), nullptr);
    engine::Entity* early = runtime->CreateEntity("EarlyLabel");
    auto* earlyText = early->AddComponent<TextView>();
    early->AddComponent<CoinManagerGlobalDisplayer>();
    auto* owner = runtime->CreateEntity("Owner")->AddComponent<CoinManagerGlobal>();
    // The new owner continues from the stored 15 and reaches 20, but the label was enabled before
    // this owner existed and never subscribed to it.
    owner->AddCoins(5);
    EXPECT_EQ(earlyText->Text(), "");
    // Enabling again is what looks up the owner, subscribes and refreshes.
    early->SetActive(false);
    early->SetActive(true);
    EXPECT_EQ(earlyText->Text(), "20");
}

TEST_F(Balances, BattleCoinsReportWholeCoinsToMissionsEvenWhenSilent) {
    auto* battle = runtime->CreateEntity("CoinsManager")->AddComponent<CoinsManager>();
    battle->coinsText = battle->GetEntity().AddComponent<TextView>();
    battle->initialize();  // no session: starts at 0
    int* raised = Count(battle->OnmoneyValueChanged);

    battle->AddCoins(2.7f);
    EXPECT_FLOAT_EQ(battle->coins, 2.7f);
    EXPECT_EQ(missions->Progress(MissionTypesEnum::CollectCoins), 2) << "2.7 truncated";
    // The label rounds where the mission count truncates: 2.7 coins show as 3 but count as 2.
    EXPECT_EQ(battle->coinsText->Text(), "3");

    battle->AddCoins(10.5f, true);
    // Each credit is truncated by itself: 2 + 10 = 12, although the coins together are 13.2.
    EXPECT_EQ(missions->Progress(MissionTypesEnum::CollectCoins), 12) << "reported also when silent";
    EXPECT_EQ(battle->coinsText->Text(), "3") << "the label waits for the next event";
    EXPECT_EQ(*raised, 1);

    battle->AddCoins(-1.7f);  // towards zero: -1, not -2
    EXPECT_EQ(missions->Progress(MissionTypesEnum::CollectCoins), 11);

    // Balance now 2.7 + 10.5 - 1.7 = 11.5.
    EXPECT_FALSE(battle->RemoveCoins(11.6f));
    EXPECT_EQ(missions->Progress(MissionTypesEnum::SpendCoins), 0);
    // Two raises so far, from the two credits that were not silent. The refused payment adds
    // neither a raise nor spent coins to the missions.
    EXPECT_EQ(*raised, 2);
    // 5.9 is reported as 5 spent coins and leaves 5.6, shown as 6. The balance is compared with a
    // tolerance because the float sums are not exact.
    EXPECT_TRUE(battle->RemoveCoins(5.9f));
    EXPECT_NEAR(battle->coins, 5.6f, 1e-5f);
    EXPECT_EQ(missions->Progress(MissionTypesEnum::SpendCoins), 5);
    EXPECT_EQ(battle->coinsText->Text(), "6");
    // Pays with the stored value itself, since a written 5.6 could differ from it in the last bits
    // and be refused.
    EXPECT_TRUE(battle->RemoveCoins(battle->coins)) << "exactly the balance is affordable";
    EXPECT_EQ(battle->coinsText->Text(), "0");
}

TEST(MissionCount, TruncatesTowardsZeroAndStaysInsideTheIntRange) {
    EXPECT_EQ(TruncatedCount(2.7f), 2);
    EXPECT_EQ(TruncatedCount(-1.7f), -1);
    // Converting a float outside the int range, or one that is not a number, is undefined in C++,
    // so these inputs have to be handled before the conversion.
    EXPECT_EQ(TruncatedCount(1e12f), INT_MAX);
    EXPECT_EQ(TruncatedCount(-1e12f), INT_MIN);
    EXPECT_EQ(TruncatedCount(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(Balances, TheGenericContainerRaisesItsValueAndRefusesMoreThanItHolds) {
    engine::Entity* e = runtime->CreateEntity("Balls");
    auto* balls = e->AddComponent<BallsContainer>();
    balls->valueText = e->AddComponent<TextView>();
    balls->currentValue = 1500;
    std::vector<float> seen;
    balls->OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    runtime->Tick();  // first frame: shows the value it starts with
    EXPECT_EQ(balls->valueText->Text(), "1.5K");
    ASSERT_EQ(seen.size(), 1u);

    // A negative amount is accepted and lowers the value: 1500 - 1498.5 = 1.5.
    balls->AddValue(-1498.5f);
    EXPECT_EQ(balls->valueText->Text(), "2");  // 1.5 -> away from zero
    EXPECT_FALSE(balls->RemoveValue(1.6f));
    EXPECT_FLOAT_EQ(balls->GetValue(), 1.5f);
    EXPECT_TRUE(balls->RemoveValue(1.5f));
    EXPECT_EQ(balls->valueText->Text(), "0");
    // Despite its name, the call leaves the given amount in the container, not zero.
    balls->NullifyValue(12340);
    EXPECT_EQ(balls->valueText->Text(), "12.3K");
    // Four events: the starting value, the credit, the accepted payment and the last call. The
    // refused 1.6 is missing from the list.
    EXPECT_EQ(seen, (std::vector<float>{1500, 1.5f, 0, 12340}));
}

TEST_F(Balances, AScreenCoinCounterStartsFromItsSceneValue) {
    engine::Entity* e = runtime->CreateEntity("Counter");
    auto* counter = e->AddComponent<CoinCurrency>();
    counter->coinsText = e->AddComponent<TextView>();
    // Set before the first Tick, because that frame copies it into currentCoins.
    counter->startCoins = 5;
    runtime->Tick();
    EXPECT_EQ(counter->currentCoins, 5);
    EXPECT_EQ(counter->coinsText->Text(), "5");
    EXPECT_FALSE(counter->RemoveCoins(6));
    EXPECT_TRUE(counter->RemoveCoins(5));
    EXPECT_EQ(counter->coinsText->Text(), "0");
    counter->AddCoins(INT_MAX);
    // The counter is at INT_MAX already, so one more coin must leave it there and not wrap to a
    // negative amount.
    counter->AddCoins(1);
    EXPECT_EQ(counter->currentCoins, INT_MAX);
    // Billions keep three decimals: 2,147,483,647 becomes 2.147B.
    EXPECT_EQ(counter->coinsText->Text(), "2.147B");
}

}  // namespace
}  // namespace game
