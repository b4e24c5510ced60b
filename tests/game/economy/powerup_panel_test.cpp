// The powerup panel on the real battle screen: the chest and the kill thresholds open it, the battle's
// time stands still while the cards animate, a bought card reaches the fighter, shuffles cost more each
// time, and the panel always has a way back to the fight.
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/character_canvas.h"
#include "game/board/gear.h"
#include "game/board/gear_helper.h"
#include "game/economy/coins_manager.h"
#include "game/economy/number_format.h"
#include "game/economy/powerup_container.h"
#include "game/economy/powerups_manager.h"
#include "tests/game/battle_rig.h"

namespace game {
namespace {

using State = GameManager::GameState;

class PowerupPanelTest : public testing::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        EnterBattle();
        powerups = PowerupsManager::Instance();
        ASSERT_NE(powerups, nullptr);
        panel = powerups->powerUpContainer.Get();
        ASSERT_NE(panel, nullptr);
        coins = CoinsManager::Instance();
    }
    void Open(float balance) {
        BeginWave();
        coins->coins = balance;
        powerups->ShowPoweruppanel();
        ASSERT_TRUE(panel->IsOpen());
    }
    PowerupCard* Card(int k) const { return panel->powerupCards[static_cast<std::size_t>(k)].Get(); }
    const PowerupUpDefinations& Shown(int k) const {
        return powerups->powerupDataArray[static_cast<std::size_t>(Card(k)->upgradeData)];
    }
    PowerupCard* CardOf(UpgradeType type) const {
        for (int k = 0; k < 3; ++k) {
            if (Shown(k).upgradeType == type) return Card(k);
        }
        return nullptr;
    }
    bool WaitClosed() {
        return RunUntil([&] { return !panel->IsOpen(); }, 200);
    }

    PowerupsManager* powerups = nullptr;
    PowerUpContainer* panel = nullptr;
    CoinsManager* coins = nullptr;
};

TEST_F(PowerupPanelTest, TheChestStopsTheBattleAndABoughtCardReachesTheFighter) {
    BeginWave();
    coins->coins = 0.0f;
    const float base = player->buffsAndParams.TotalHealth;
    const float armour = player->buffsAndParams.Armour;
    auto* chest = runtime->CreateEntity("Chest")->AddComponent<Gear>();
    chest->gearType = GearType::Perk;
    chest->perkType = PerkType::Chest;
    gm->GetEntity().GetComponent<GearHelper>()->ApplyPerk(chest);

    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(gm->state, State::Powerups);
    EXPECT_EQ(runtime->TimeScale(), 0.0f);
    const double gameTime = runtime->GetTime().time;
    runtime->RunFrames(60);
    EXPECT_EQ(runtime->GetTime().time, gameTime) << "the battle stands still";
    // The cards came in on unscaled time: the last one starts after 0.4 s and takes 0.2 s.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(Card(k)->canvasdata->alpha, 1.0f);
        EXPECT_EQ(Card(k)->rect->anchoredPosition, Card(k)->restPosition);
    }

    // With no coins the two free cards come first (+10 armour and +10 % health, both free); the third
    // is one the balance cannot pay for.
    EXPECT_EQ(Card(0)->PriceText->Text(), "Free");
    EXPECT_EQ(Card(1)->PriceText->Text(), "Free");
    EXPECT_FALSE(Card(2)->buyButton->interactable);
    PowerupCard* health = CardOf(UpgradeType::MaxHealth);
    PowerupCard* plating = CardOf(UpgradeType::Armor);
    ASSERT_NE(health, nullptr);
    ASSERT_NE(plating, nullptr);
    ASSERT_TRUE(plating->buyButton->Press());

    EXPECT_EQ(gm->state, State::Combat);
    EXPECT_EQ(runtime->TimeScale(), 1.0f);
    EXPECT_FALSE(health->buyButton->Press()) << "the other cards only fade away now";
    EXPECT_FLOAT_EQ(player->buffsAndParams.TotalHealth, base) << "the health card was not bought";
    EXPECT_FLOAT_EQ(player->buffsAndParams.Armour, armour + 10.0f);
    EXPECT_EQ(player->characterCanvas->ArmourText, ToKMB(armour + 10.0f)) << "the fighter's armour label";
    // The refreshed card: level 1 of 3.
    EXPECT_EQ(plating->starLit, (std::vector<bool>{true, false, false, false, false}));
    EXPECT_TRUE(plating->inactiveStars[2]->ActiveSelf());
    EXPECT_FALSE(plating->inactiveStars[3]->ActiveSelf());
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(powerups->gainedExperience, 1) << "the kill counter moved to its next threshold";

    // The next chest offers the health card again; its claim raises the real maximum by 10 % of it.
    powerups->ShowPoweruppanel();
    health = CardOf(UpgradeType::MaxHealth);
    ASSERT_NE(health, nullptr);
    ASSERT_TRUE(health->buyButton->Press());
    EXPECT_FLOAT_EQ(player->buffsAndParams.TotalHealth, base * 1.1f);
    EXPECT_EQ(player->characterCanvas->HealthText, ToKMB(base * 1.1f));
}

TEST_F(PowerupPanelTest, ShufflesCostFiftyMoreEachTimeAndABuyBringsThePriceBack) {
    Open(200.0f);
    EXPECT_EQ(panel->ShufflePriceText->Text(), "50");
    ASSERT_TRUE(panel->ShuffleButton->Press());
    EXPECT_FLOAT_EQ(coins->coins, 150.0f);
    EXPECT_EQ(panel->ShufflePriceText->Text(), "100");
    ASSERT_TRUE(panel->ShuffleButton->Press());
    EXPECT_FLOAT_EQ(coins->coins, 50.0f);
    EXPECT_EQ(panel->ShufflePriceText->Text(), "150");
    EXPECT_FALSE(panel->ShuffleButton->interactable) << "50 coins do not pay 150";

    PowerupCard* cheapest = Card(0);
    const float price = static_cast<float>(cheapest->price);
    ASSERT_LE(price, 50.0f);
    ASSERT_TRUE(cheapest->buyButton->Press());
    EXPECT_FLOAT_EQ(coins->coins, 50.0f - price);
    ASSERT_TRUE(WaitClosed());
    powerups->ShowPoweruppanel();
    EXPECT_EQ(panel->ShufflePriceText->Text(), "50");
}

TEST_F(PowerupPanelTest, WithNothingToPayForThePanelLeadsBackToTheFight) {
    // Every card has a price here.
    for (auto& d : powerups->powerupDataArray) d.price = std::max(d.price, 40);
    powerups->nonFreePowerups.insert(powerups->nonFreePowerups.end(), powerups->freePowerups.begin(),
                                     powerups->freePowerups.end());
    powerups->freePowerups.clear();
    Open(10.0f);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Card(k)->buyButton->interactable);
    EXPECT_FALSE(panel->ShuffleButton->interactable);
    ASSERT_TRUE(panel->closeButton->Visible());
    ASSERT_TRUE(panel->closeButton->Press());
    EXPECT_EQ(gm->state, State::Combat);
    ASSERT_TRUE(WaitClosed());
    EXPECT_FLOAT_EQ(coins->coins, 10.0f);
    for (const auto& d : powerups->powerupDataArray) EXPECT_EQ(d.level, 0);

    // With a card to buy, the close control stays away.
    powerups->ShowPoweruppanel();
    coins->coins = 100.0f;
    powerups->powerUpContainer->Shuffle();
    EXPECT_FALSE(panel->closeButton->Visible());
}

// A wave's last kill can open the panel in the frame before the scroll to the next wave begins; the
// scroll then takes the state on under the panel. The choice must leave it to the scroll: going back
// to Combat would leave the battle in a fight with no wave, waiting for ever.
TEST_F(PowerupPanelTest, AChoiceMadeOverTheScrollLeavesTheStateToTheScroll) {
    Open(100.0f);
    EXPECT_EQ(gm->state, State::Powerups);
    gm->SwitchGameState(State::Transitioning);
    PowerupCard* card = nullptr;
    for (int k = 0; k < 3 && !card; ++k) {
        if (Card(k)->buyButton->interactable) card = Card(k);
    }
    ASSERT_NE(card, nullptr) << "100 coins pay for some card";
    ASSERT_TRUE(card->buyButton->Press());
    EXPECT_EQ(gm->state, State::Transitioning);
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(gm->state, State::Transitioning);
}

TEST_F(PowerupPanelTest, APaymentTheBalanceRefusesBuysNothing) {
    Open(100.0f);
    PowerupCard* card = Card(2);
    ASSERT_GT(card->price, 0);
    ASSERT_TRUE(card->buyButton->interactable);
    const PowerupUpDefinations before = Shown(2);
    coins->coins = static_cast<float>(card->price) - 1.0f;  // spent elsewhere since the card was filled
    card->Buy();
    EXPECT_EQ(Shown(2).level, before.level);
    EXPECT_EQ(Shown(2).price, before.price);
    EXPECT_FLOAT_EQ(coins->coins, static_cast<float>(card->price) - 1.0f);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_EQ(gm->state, State::Powerups);
    EXPECT_FALSE(card->buyButton->interactable) << "the card shows it cannot be paid for";
}

TEST_F(PowerupPanelTest, KillThresholdsOpenThePanelDuringAFight) {
    const std::vector<int>& thresholds = Init::instance()->map->GetCurrentMapArray().killsForPowerUps;
    ASSERT_GE(thresholds.size(), 2u);
    UnifiedCharacterHandler* enemy = gm->characterHandlerPool->GetOrInstantiateEnemy(CharacterType::Melee);
    ASSERT_NE(enemy, nullptr);
    // An enemy's death reaches the counter; a spawner hut's fall is reported without one and is no kill.
    gm->OnZombiesDied.Raise(enemy);
    gm->OnZombiesDied.Raise(nullptr);
    EXPECT_EQ(powerups->currentExperience, 1);
    // Kills while the board is arranged count, but the panel waits for the fight.
    for (int i = 1; i < thresholds[0]; ++i) powerups->OnZombieDies(enemy);
    EXPECT_EQ(powerups->currentExperience, thresholds[0]);
    runtime->RunFrames(2);
    EXPECT_FALSE(panel->IsOpen());
    BeginWave();
    runtime->Tick();
    ASSERT_TRUE(panel->IsOpen()) << "the fight began with the threshold reached";
    ASSERT_TRUE(Card(0)->buyButton->Press());
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(powerups->hitCountToTriggerPowerup, thresholds[1]);

    for (int i = thresholds[0]; i < thresholds[1] - 1; ++i) powerups->OnZombieDies(enemy);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FLOAT_EQ(powerups->TargetFill(), static_cast<float>(thresholds[1] - 1 - thresholds[0]) /
                                                static_cast<float>(thresholds[1] - thresholds[0]));
    powerups->OnZombieDies(enemy);
    EXPECT_TRUE(panel->IsOpen());
}

// A chest token may reach the fighter after the wave's last kill: a choice then would lead into a fight
// without a wave, so the panel waits for the next one. One arriving while a choice fades waits too.
TEST_F(PowerupPanelTest, AChestOutsideTheFightOpensThePanelWhenTheNextFightBegins) {
    ASSERT_EQ(gm->state, State::GearArrange);
    powerups->ShowPoweruppanel();
    runtime->RunFrames(3);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_EQ(gm->state, State::GearArrange);
    BeginWave();
    runtime->Tick();
    ASSERT_TRUE(panel->IsOpen());

    coins->coins = 0.0f;
    panel->Shuffle();
    ASSERT_TRUE(Card(0)->buyButton->Press());
    powerups->ShowPoweruppanel();  // during the closing sequence
    ASSERT_TRUE(RunUntil([&] { return !panel->IsClosing(); }, 200));
    runtime->Tick();
    EXPECT_TRUE(panel->IsOpen()) << "the second chest's panel follows";
    EXPECT_FALSE(panel->IsClosing());
}

// The mouse or a finger on the drawn panel while the battle's time stands still.
TEST_F(PowerupPanelTest, TapsOnThePausedPanelShuffleAndBuy) {
    Open(120.0f);
    runtime->RunFrames(40);  // the cards are in place after 0.6 s of real time
    auto tap = [&](const std::string& name) {
        engine::Entity* e = runtime->FindEntity(name);
        ASSERT_NE(e, nullptr) << name;
        const glm::vec2 at = e->GetComponent<engine::UiRect>()->ScreenCenter();
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, at, 0});
        runtime->Tick();
        input.Inject({engine::PointerPhase::Up, at, 0});
        runtime->Tick();
    };
    tap("PowerupShuffle");
    EXPECT_FLOAT_EQ(coins->coins, 70.0f);
    EXPECT_EQ(panel->ShufflePriceText->Text(), "100");
    runtime->RunFrames(40);
    const int price = Card(0)->price;
    const int index = Card(0)->upgradeData;
    tap("PowerupCard0Buy");
    EXPECT_FLOAT_EQ(coins->coins, 70.0f - static_cast<float>(price));
    EXPECT_EQ(powerups->powerupDataArray[static_cast<std::size_t>(index)].level, 1);
    EXPECT_EQ(gm->state, State::Combat);
}

TEST(PowerupCardLook, ThePlateFollowsThePrice) {
    struct Case {
        int price;
        PowerupCard::Background background;
    };
    for (const Case c :
         {Case{0, PowerupCard::Background::Grey}, Case{100, PowerupCard::Background::Grey},
          Case{101, PowerupCard::Background::Silver}, Case{299, PowerupCard::Background::Silver},
          Case{300, PowerupCard::Background::Golden}}) {
        EXPECT_EQ(PowerupCard::BackgroundForPrice(c.price), c.background) << c.price;
    }
}

}  // namespace
}  // namespace game
