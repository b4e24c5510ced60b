// Stat upgrades bought with diamonds and the coin-priced upgrade rows: prices, what a purchase adds,
// refused payments and the upgrade sound.
#include "game/content/game_content.h"
#include "game/economy/coins_manager.h"
#include "game/economy/diamond_manager.h"
#include "game/progression/upgradable_stats_param.h"
#include "game/progression/upgrade_button_data.h"
#include "game/progression/upgrades_button.h"
#include "game/shell/audio_manager.h"
#include "tests/game/progression/progression_rig.h"

namespace game {
namespace {

using testing::ProgressionTest;
using Stat = ItemData::UpgradeType;

class StatUpgradeTest : public ProgressionTest {
protected:
    // A stat button on the real player record, priced 10 + level x 5 as in the rules' example.
    UpgradesButton* MakeButton(Stat type) {
        engine::Entity* e = runtime->CreateEntity("StatButton");
        auto* buy = e->AddComponent<ButtonView>("BUY");
        auto* cost = e->AddComponent<TextView>();
        auto* button = e->AddComponent<UpgradesButton>();
        button->upgradeButton = buy;
        button->upgradeCostText = cost;
        button->upgradableStatsParam = &Player();
        button->upgradetype = type;
        button->defaultPrice = 10;
        button->priceIncreaseFactor = 5;
        runtime->Tick();  // its first frame: wired and refreshed
        return button;
    }
    const ItemData& Player() { return runtime->Get<GameContent>().Fighters().player; }
    AudioManager& Audio() { return *AudioManager::Instance(); }
};

// Levels start at 1, so the first upgrade costs 10 + 1 x 5 = 15 and the second 20. The player's base
// health is 300: each health upgrade adds 20 % of it, 60; armour and attack add 20 % of 25, 5.
TEST_F(StatUpgradeTest, EachPurchasePaysTheLevelsPriceAndAddsItsBonus) {
    diamondManager::Instance()->AddDiamonds(15 + 20 + 15);
    UpgradesButton* health = MakeButton(Stat::Health);
    UpgradesButton* armor = MakeButton(Stat::Armor);
    EXPECT_EQ(health->currentPrice, 15);
    EXPECT_EQ(health->upgradeCostText->Text(), "15");
    ASSERT_TRUE(health->upgradeButton->Press());
    EXPECT_EQ(diamondManager::Diamond(), 35);
    EXPECT_EQ(health->currentLevel, 2);
    EXPECT_EQ(health->currentPrice, 20);
    ASSERT_TRUE(health->upgradeButton->Press());
    EXPECT_FLOAT_EQ(Player().GetNetHealth(), 300.0f + 60.0f + 60.0f);
    EXPECT_EQ(Prefs().GetInt("HealthLevel_0", 0), 3);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("HealthUpgrade_0", 0.0f), 120.0f);

    ASSERT_TRUE(armor->upgradeButton->Press());
    EXPECT_FLOAT_EQ(Prefs().GetFloat("ArmorUpgrade_0", 0.0f), 5.0f);
    EXPECT_EQ(diamondManager::Diamond(), 0);
    EXPECT_FALSE(armor->upgradeButton->interactable) << "20 diamonds for the next, none left";
    EXPECT_FALSE(health->upgradeButton->interactable);

    // A battle's fighter is set up from the record: the bought bonuses are its own (no skills bought).
    const BuffsAndParams fighter(&Player(), 0);
    EXPECT_FLOAT_EQ(fighter.TotalHealth, 420.0f);
    EXPECT_FLOAT_EQ(fighter.Armour, Player().buffsAndParams.Armour + 5.0f);
}

// The button is only the first guard: a click that gets through on a short balance buys nothing.
TEST_F(StatUpgradeTest, ARefusedPaymentBuysNothing) {
    diamondManager::Instance()->AddDiamonds(14);
    UpgradesButton* attack = MakeButton(Stat::AttackDamage);
    EXPECT_FALSE(attack->upgradeButton->interactable);
    const int sounds = Audio().playedCount;
    attack->OnClick();
    EXPECT_EQ(diamondManager::Diamond(), 14);
    EXPECT_EQ(Prefs().GetInt("DamageLevel_0", 1), 1);
    EXPECT_FLOAT_EQ(Player().GetNetAttack(), Player().buffsAndParams.AttacksDamage);
    EXPECT_EQ(attack->pressedTriggers, 0);
    EXPECT_EQ(Audio().playedCount, sounds);
}

TEST_F(StatUpgradeTest, OnlyAPurchasePlaysTheUpgradeSound) {
    UpgradesButton* attack = MakeButton(Stat::AttackDamage);
    MakeButton(Stat::Armor);
    const int sounds = Audio().playedCount;
    // Every balance change runs each button's affordability check.
    diamondManager::Instance()->AddDiamonds(100);
    attack->Refresh();
    EXPECT_EQ(Audio().playedCount, sounds);
    ASSERT_TRUE(attack->upgradeButton->Press());
    EXPECT_EQ(Audio().playedCount, sounds + 1);
    EXPECT_EQ(Audio().lastPlayed, SoundType::Upgrade);
    EXPECT_EQ(attack->pressedTriggers, 1);
}

TEST_F(StatUpgradeTest, TheStoredStatsByKindAndTheFlatAdditions) {
    const UpgradableStatsParam& stats = *Player().upgradableStatsParam;
    AddHealth(stats, 30.0f);
    AddArmor(stats, -4.0f);  // nothing taken away, the level still counts
    AddDamage(stats, 2.5f);
    EXPECT_EQ(GetLevel(stats, Stat::Health), 2);
    EXPECT_EQ(GetLevel(stats, Stat::Armor), 2);
    EXPECT_EQ(GetLevel(stats, Stat::AttackDamage), 2);
    EXPECT_EQ(GetLevel(stats, static_cast<Stat>(7)), 0);
    EXPECT_FLOAT_EQ(stats.HealthUpgrade(), 30.0f);
    EXPECT_FLOAT_EQ(stats.ArmorUpgrade(), 0.0f);
    EXPECT_FLOAT_EQ(stats.AttackDamage(), 2.5f);
}

// A row with DefaultPrice 100, priceBase 40 and growth 10 at level 1: the first click pays 100 and the
// price becomes 100 + |40 + 10 x 0| = 140; the next pays 140 and it becomes 140 + |40 + 10 x 1| = 190.
TEST_F(StatUpgradeTest, AnUpgradeRowPaysBattleCoinsAndItsPriceGrows) {
    engine::Entity* e = runtime->CreateEntity("Row");
    auto* battleCoins = e->AddComponent<CoinsManager>();
    auto* row = e->AddComponent<UpgradeButtonData>();
    row->index = 3;
    row->DefaultPrice = 100;
    row->priceBase = 40;
    row->pricegrowthFactor = 10;
    EXPECT_EQ(row->PriceKey(), "priceCurrent31");
    // The preview adds |40 + 10 x (1 + i - 1)| for entry i: 100, +50, +60, +70, +80.
    EXPECT_EQ(row->CalculateNextPrices(), (std::vector<float>{100, 150, 210, 280, 360}));

    battleCoins->coins = 239;
    EXPECT_TRUE(row->OnClick());
    EXPECT_FLOAT_EQ(battleCoins->coins, 139);
    EXPECT_FLOAT_EQ(row->PriceCurrent(), 140);
    EXPECT_EQ(row->LevelCurrent(), 2);
    EXPECT_FALSE(row->OnClick()) << "139 coins do not pay 140";
    EXPECT_FLOAT_EQ(battleCoins->coins, 139);
    EXPECT_FLOAT_EQ(row->PriceCurrent(), 140);
    EXPECT_EQ(row->LevelCurrent(), 2);
    battleCoins->coins = 140;
    EXPECT_TRUE(row->OnClick());
    EXPECT_FLOAT_EQ(row->PriceCurrent(), 190);
    EXPECT_FLOAT_EQ(battleCoins->coins, 0);

    Prefs().SetInt("currentLevelSelected", 4);
    row->ResetLevel();
    EXPECT_FLOAT_EQ(row->PriceCurrent(), 100);
    EXPECT_EQ(row->LevelCurrent(), 4);
}

}  // namespace
}  // namespace game
