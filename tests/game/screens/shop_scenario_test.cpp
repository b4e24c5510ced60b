// The gear shop on the real battle screen: the cards and their prices, buying by dragging a card's
// gear onto the board with the finger, rerolls and their prices, the rewarded card, the shop closing
// for combat, the no-weapon warning, and a whole battle in which the built-in player shops.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/screenshot.h"
#include "engine/render/sdl_renderer.h"
#include "engine/ui/ui_rect.h"
#include "game/battle/wave_manager.h"
#include "game/board/active_grid.h"
#include "game/board/draggable_item.h"
#include "game/board/gear.h"
#include "game/board/gear_catalogue.h"
#include "game/board/gear_holder.h"
#include "game/content/game_content.h"
#include "game/economy/coins_manager.h"
#include "game/economy/gear_selector_manager.h"
#include "game/economy/no_weapon_popup.h"
#include "game/economy/ui_gear_purchase.h"
#include "game/screens/shop_view.h"
#include "game/shell/auto_player.h"
#include "game/shell/auto_shopper.h"
#include "tests/game/battle_rig.h"

#include <cstdlib>
#include <set>

namespace game {
namespace {

// The new player's weapons and perks.
void UnlockDefaults() {
    for (WeaponType t :
         {WeaponType::Bullet, WeaponType::Arrow, WeaponType::Knife, WeaponType::Stone, WeaponType::Boomerang})
        WeaponsDataAll::UnlockWeapon(t);
    for (PerkType t : {PerkType::Health, PerkType::Coins, PerkType::Armor}) PerksDataAll::UnlockPerk(t);
}

class ShopScenario : public testing::BattleTest {
protected:
    // Level 2 (index 1), opened by a player who has its defaults; the first shop's cards are filled.
    void SetUp() override {
        BattleTest::SetUp();
        EnterBattle(1, 1, UnlockDefaults);
        shop = gm->UIgearPurchase.Get();
        selector = GearSelectorManager::Instance();
        coins = CoinsManager::Instance();
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(selector, nullptr);
        ASSERT_TRUE(CardsFilled());
    }

    bool CardsFilled() {
        return RunUntil(
            [&] {
                return shop->shown && shop->spawnRoutine == 0 &&
                       !shop->IsCallPending(UIGearPurchase::kFillCall);
            },
            120);
    }
    // Closes the shop for combat and opens the next one, as a wave's end does.
    bool Reopen() {
        gm->SwitchGameState(GameManager::GameState::Combat);
        gm->SwitchGameState(GameManager::GameState::GearArrange);
        return CardsFilled();
    }
    void SetCoins(float value) {
        coins->coins = 0.0f;
        coins->AddCoins(value);
    }
    UIGearOption* Card(int i) { return shop->optionList[static_cast<std::size_t>(i)].Get(); }
    GearHolder* FreeCell() {
        for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
            if (r && r->IsUsable() && !r->HasGear() && !r->triggerIfApplicable) return r.Get();
        }
        return nullptr;
    }
    // The finger takes what lies at `from` and lets go over `to`, resting there until the gear caught up.
    void Drag(glm::vec3 from, glm::vec3 to) {
        const engine::Camera* camera = engine::Camera::Main();
        const glm::vec2 a = camera->WorldToScreen(from), b = camera->WorldToScreen(to);
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, a, 0});
        runtime->Tick();
        for (int i = 1; i <= 18; ++i) {
            input.Inject({engine::PointerPhase::Move, a + (b - a) * std::min(1.0f, i / 10.0f), 0});
            runtime->Tick();
        }
        input.Inject({engine::PointerPhase::Up, b, 0});
        runtime->RunFrames(30);
    }
    // Drags card i's gear onto a free cell of the board; the cell.
    GearHolder* BuyCard(int i) {
        GearHolder* cell = FreeCell();
        Gear* gear = Card(i)->OfferedGear();
        if (!cell || !gear) return nullptr;
        Drag(gear->GetEntity().Position(), cell->GetEntity().Position());
        return cell;
    }
    void Tap(const std::string& name) { TapElement(name); }
    // Offered gears still standing in the world (not bought).
    int StandingOffers() const {
        int n = 0;
        for (engine::Entity* e : gm->gearParent->Children()) {
            const Gear* g = e->GetComponent<Gear>();
            if (g && e->ActiveInHierarchy() && !g->draggableItem.iaPurchased) ++n;
        }
        return n;
    }
    void UseStepOffer(std::vector<TutorialGearDefinition> defs) {
        selector->SetTutorialGears(std::move(defs));
    }

    UIGearPurchase* shop = nullptr;
    GearSelectorManager* selector = nullptr;
    CoinsManager* coins = nullptr;
};

TEST_F(ShopScenario, TheFirstShopShowsItsPricesAndRerollsRiseFromFree) {
    int weapons = 0;
    for (int i = 0; i < 3; ++i) {
        UIGearOption* card = Card(i);
        ASSERT_TRUE(card->HasGearAttached()) << i;
        EXPECT_EQ(card->gearPrice->Text(), std::to_string(selector->OfferPrice(*card->entry)));
        weapons += card->OfferedGear()->gearType == GearType::Weapon;
    }
    EXPECT_GE(weapons, 2) << "the first offer of a battle";
    EXPECT_EQ(shop->RerollPriceText->Text(), "Free");
    // Level 2 starts with 30 coins: the first reroll is free, the next costs 3, then 6.
    EXPECT_EQ(coins->coins, 30.0f);
    Tap("Reroll");
    ASSERT_TRUE(CardsFilled());
    EXPECT_EQ(coins->coins, 30.0f);
    EXPECT_EQ(shop->RerollPriceText->Text(), "3");
    Tap("Reroll");
    ASSERT_TRUE(CardsFilled());
    EXPECT_EQ(coins->coins, 27.0f);
    EXPECT_EQ(shop->RerollPriceText->Text(), "6");
    // A later shop starts at 2, then 3.
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(shop->RerollPriceText->Text(), "2");
    Tap("Reroll");
    ASSERT_TRUE(CardsFilled());
    EXPECT_EQ(coins->coins, 25.0f);
    EXPECT_EQ(shop->RerollPriceText->Text(), "3");
}

// The first shop opens before the session enters arranging; that entry must not roll it again, or
// the cards the player sees come from a second draw and the first is thrown away.
TEST_F(ShopScenario, EveryOpeningAndRerollRollsOneOffer) {
    EXPECT_EQ(shop->offersRolled, 1) << "battle start";
    Tap("Reroll");
    ASSERT_TRUE(CardsFilled());
    EXPECT_EQ(shop->offersRolled, 2);
    ASSERT_TRUE(Reopen());
    EXPECT_EQ(shop->offersRolled, 3) << "the next arranging phase";
    // Arranging entered again while the shop stands open keeps its cards.
    const GearData shown = *Card(0)->entry;
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    runtime->RunFrames(30);
    EXPECT_EQ(shop->offersRolled, 3);
    EXPECT_EQ(Card(0)->entry->type, shown.type);
}

TEST_F(ShopScenario, ARerollThatCannotBePaidDoesNothing) {
    ads->SetReady(engine::AdType::Rewarded, false);
    ASSERT_TRUE(Reopen());
    SetCoins(1.0f);
    const GearData before = *Card(0)->entry;
    EXPECT_FALSE(shop->RerollButton->interactable);
    shop->ReRoll();
    runtime->RunFrames(30);
    EXPECT_EQ(shop->RerollLevel, 0);
    EXPECT_EQ(coins->coins, 1.0f);
    EXPECT_EQ(Card(0)->entry->type, before.type);
}

TEST_F(ShopScenario, DroppingACardsGearOnTheBoardBuysIt) {
    Gear* gear = Card(0)->OfferedGear();
    const int price = Card(0)->price;
    GearHolder* cell = BuyCard(0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(coins->coins, 30.0f - static_cast<float>(price));
    EXPECT_EQ(cell->attachedGear.Get(), gear);
    EXPECT_TRUE(gear->draggableItem.iaPurchased);
    EXPECT_FALSE(Card(0)->HasGearAttached());
    EXPECT_EQ(StandingOffers(), 2);
    // Combat takes the two offers away; the bought gear stays on the board.
    gm->SwitchGameState(GameManager::GameState::Combat);
    EXPECT_EQ(StandingOffers(), 0);
    EXPECT_TRUE(gear->GetEntity().ActiveInHierarchy());
    EXPECT_EQ(cell->attachedGear.Get(), gear);
}

TEST_F(ShopScenario, AGearThePlayerCannotPayForStaysOnItsCard) {
    ads->SetReady(engine::AdType::Rewarded, false);
    SetCoins(0.0f);
    Gear* gear = Card(0)->OfferedGear();
    EXPECT_FALSE(Card(0)->interactive);
    EXPECT_FALSE(gear->GetEntity().GetComponent<DraggableItem>()->Enabled());
    BuyCard(0);
    EXPECT_EQ(coins->coins, 0.0f);
    EXPECT_EQ(Card(0)->OfferedGear(), gear);
    EXPECT_FALSE(gear->draggableItem.iaPurchased);
}

// Three cards of the number 1, already bought once (18): the first drop charges 18, the other cards
// then show 24; the second drop charges 24 and reaches the cap of three, so the last card is closed.
TEST_F(ShopScenario, ANumberOfferedTwiceChargesWhatItShowsAndStopsAtItsCap) {
    SetCoins(100.0f);
    GearData& one = *GearCatalogue::Instance()->NumberRecord(0);
    one.StoreLevel = 1;
    UseStepOffer({{GearType::Number, 0}, {GearType::Number, 0}, {GearType::Number, 0}});
    ASSERT_TRUE(Reopen());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Card(i)->gearPrice->Text(), "18") << i;
    ASSERT_NE(BuyCard(0), nullptr);
    EXPECT_EQ(coins->coins, 82.0f);
    EXPECT_EQ(Card(1)->gearPrice->Text(), "24");
    ASSERT_NE(BuyCard(1), nullptr);
    EXPECT_EQ(coins->coins, 58.0f);
    EXPECT_EQ(one.StoreLevel, 3);
    EXPECT_FALSE(Card(2)->interactive);
    BuyCard(2);
    EXPECT_EQ(coins->coins, 58.0f);
    EXPECT_EQ(one.StoreLevel, 3);
    EXPECT_TRUE(Card(2)->HasGearAttached());
}

// The Rocket (55, raised by 27 a purchase) was bought once: its rare card shows 82 and the drop
// charges 82.
TEST_F(ShopScenario, ARareCardShowsThePriceItsDropCharges) {
    SetCoins(200.0f);
    selector->RareWeaponIndices = {static_cast<int>(WeaponType::Rocket)};
    selector->DefineAllGears();
    GearCatalogue::Instance()->WeaponRecord(WeaponType::Rocket)->Purchased();
    Wave& wave = waves->waves[static_cast<std::size_t>(waves->currentWaveIndex)];
    wave.GearTypeSelection = GearSelectionType::WeaponRare;
    wave.AffordableCheck = true;
    ASSERT_TRUE(Reopen());
    ASSERT_EQ(Card(0)->OfferedGear()->weaponType, WeaponType::Rocket);
    EXPECT_EQ(Card(0)->gearPrice->Text(), "82");
    ASSERT_NE(BuyCard(0), nullptr);
    EXPECT_EQ(coins->coins, 118.0f);
}

// With 5 coins the Bullet (10) and Health (15) cards are too dear; the dearest of them carries the
// ad, and its drop plays the ad and takes no coins.
TEST_F(ShopScenario, TheRewardedCardCostsTheAdAlone) {
    SetCoins(5.0f);
    UseStepOffer({{GearType::Weapon, 0}, {GearType::Number, 0}, {GearType::Perk, 0}});
    ASSERT_TRUE(Reopen());
    EXPECT_FALSE(Card(0)->rvOfferVisible);
    EXPECT_FALSE(Card(0)->interactive);
    EXPECT_FALSE(Card(1)->rvOfferVisible) << "a number never carries the ad";
    ASSERT_TRUE(Card(2)->rvOfferVisible);
    Gear* health = Card(2)->OfferedGear();
    GearHolder* cell = BuyCard(2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(coins->coins, 5.0f);
    EXPECT_EQ(cell->attachedGear.Get(), health);
    EXPECT_TRUE(health->draggableItem.iaPurchased);
    EXPECT_EQ(GearCatalogue::Instance()->PerkRecord(PerkType::Health)->StoreLevel, 1);
}

// Offers priced 10, 20 and 20: the ad goes to the first 20, whether the balance pays for both 20s or
// for neither.
TEST_F(ShopScenario, TheAdGoesToTheFirstOfTheDearestCards) {
    GearCatalogue* catalogue = GearCatalogue::Instance();
    catalogue->WeaponRecord(WeaponType::Arrow)->price = 20;
    catalogue->WeaponRecord(WeaponType::Stone)->price = 20;
    UseStepOffer({{GearType::Weapon, 0}, {GearType::Weapon, 1}, {GearType::Weapon, 15}});
    for (float balance : {25.0f, 15.0f}) {
        SCOPED_TRACE(balance);
        SetCoins(balance);
        ASSERT_TRUE(Reopen());
        EXPECT_FALSE(Card(0)->rvOfferEligible);
        EXPECT_TRUE(Card(1)->rvOfferEligible);
        EXPECT_FALSE(Card(2)->rvOfferEligible);
        EXPECT_EQ(Card(1)->weaponTypeText->Text(), "Arrow");
    }
}

TEST(ShopCardLabels, PerksAndWeaponEffectsAreNamedAsThePlayerReadsThem) {
    const std::pair<PerkType, const char*> perks[] = {{PerkType::Speedup, "Speed Boost"},
                                                      {PerkType::DamageBoost, "Damage Boost"},
                                                      {PerkType::AttackSpeed, "Attack Speed"},
                                                      {PerkType::Health, "Health"},
                                                      {PerkType::Chest, "Chest"}};
    for (const auto& [type, label] : perks) EXPECT_EQ(UIGearOption::PerkLabel(type), label);
    auto weapon = [](WeaponType type, BulletEffectType effect, float knockback, float extra) {
        WeaponData w;
        w.weaponType = type;
        w.bulletEffectType = effect;
        w.Knockback = knockback;
        w.ExtraStat = extra;
        return w;
    };
    EXPECT_EQ(UIGearOption::EffectLine(weapon(WeaponType::Spear, BulletEffectType::Pierce, 1, 0)), "Pierce");
    EXPECT_EQ(UIGearOption::EffectLine(weapon(WeaponType::IceBall, BulletEffectType::FreezeBurst, 0, 0)),
              "FreezeBurst");
    EXPECT_EQ(UIGearOption::EffectLine(weapon(WeaponType::Stone, BulletEffectType::None, 0.5f, 2)),
              "Knockback");
    EXPECT_EQ(UIGearOption::EffectLine(weapon(WeaponType::Rocket, BulletEffectType::None, 0, 1.5f)), "AOE");
    EXPECT_EQ(UIGearOption::EffectLine(weapon(WeaponType::TNT, BulletEffectType::None, 0, 1.5f)), "");
}

// Every name and effect line the shipped catalogue can put on a card reads at the full label size
// inside the card's label column, in at most the three lines the card is tall for (160 px at 44 px
// a line); measured with the real font.
TEST_F(ShopScenario, EveryCardLabelReadsAtFullSizeInsideItsCard) {
    auto renderer = engine::SdlRenderer::Software(1080, 1920);
    ASSERT_NE(renderer, nullptr);
    const GameContent& content = runtime->Get<GameContent>();
    std::vector<std::pair<std::string, std::string>> cards;
    for (const auto& w : content.Weapons().weapons) {
        if (w) cards.emplace_back(kWeaponTypeNames.Name(w->weaponType), UIGearOption::EffectLine(*w));
    }
    for (int p = 0; p <= static_cast<int>(PerkType::AttackSpeed); ++p)
        cards.emplace_back(UIGearOption::PerkLabel(static_cast<PerkType>(p)), "");
    ASSERT_GE(cards.size(), 30u);
    for (const auto& [name, effect] : cards) {
        const auto lines = screens::CardLabelLines(*renderer, name, effect);
        EXPECT_LE(lines.size(), 3u) << name;
        for (const auto& line : lines) {
            engine::TextStyle style;
            style.pixelSize = line.px;
            EXPECT_GE(line.px, screens::kCardLabelPx) << name << ": " << line.text;
            EXPECT_LE(renderer->MeasureText(line.text, style).x, screens::kCardLabelColumnWidth)
                << name << ": " << line.text;
        }
    }
    // The long ones break where a reader expects: at the capitals of a joined name ("WoodenHammer"
    // is some 300 px at 36 px), name first.
    const auto texts = [&](const std::string& name, const std::string& effect) {
        std::vector<std::string> out;
        for (const auto& line : screens::CardLabelLines(*renderer, name, effect))
            out.push_back((line.effect ? "effect " : "name ") + line.text);
        return out;
    };
    EXPECT_EQ(texts("WoodenHammer", "Freeze"),
              (std::vector<std::string>{"name Wooden", "name Hammer", "effect Freeze"}));
    // "Damage Boost" is some 265 px at 36 px: two lines.
    EXPECT_EQ(texts("Damage Boost", ""), (std::vector<std::string>{"name Damage", "name Boost"}));
    EXPECT_EQ(texts("Knife", ""), (std::vector<std::string>{"name Knife"}));
}

// Combat begins before the cards of an opening were filled: none is filled afterwards and the shop
// never reports itself active.
TEST_F(ShopScenario, ClosingTheShopCancelsItsPendingCards) {
    int activeSignals = 0;
    shop->OShopActive.Subscribe([&] { ++activeSignals; });
    gm->SwitchGameState(GameManager::GameState::Combat);
    gm->SwitchGameState(GameManager::GameState::GearArrange);
    runtime->Tick();
    gm->SwitchGameState(GameManager::GameState::Combat);
    runtime->RunFrames(120);
    EXPECT_EQ(activeSignals, 0);
    EXPECT_EQ(StandingOffers(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Card(i)->HasGearAttached()) << i;
    EXPECT_FALSE(runtime->FindEntity("GearShop")->ActiveSelf());
}

// With no weapon gear on the board the wave button opens the warning: its close button only hides it,
// its continue button starts the wave anyway.
TEST_F(ShopScenario, TheNoWeaponWarningClosesOrStartsTheWaveAnyway) {
    for (const auto& r : ActiveGridHolder::Instance()->GetCurrentGrid()->gearHolders) {
        GearHolder* cell = r.Get();
        if (cell && cell->HasGear() && cell->attachedGear->gearType == GearType::Weapon) {
            cell->lockGear = false;
            cell->DestroyGear();
        }
    }
    runtime->RunFrames(30);
    auto* popup = runtime->FindEntity("NoWeaponPopup")->GetComponent<NoWeaponPopup>();
    waves->spawnEnemies = false;
    Tap("StartWave");
    EXPECT_TRUE(popup->IsShowing());
    EXPECT_FALSE(waves->IsWaveRunning());
    Tap("NoWeaponClose");
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(gm->state, GameManager::GameState::GearArrange);
    EXPECT_FALSE(waves->IsWaveRunning());
    Tap("StartWave");
    ASSERT_TRUE(popup->IsShowing());
    Tap("NoWeaponContinue");
    EXPECT_FALSE(popup->IsShowing());
    EXPECT_EQ(gm->state, GameManager::GameState::Combat);
    EXPECT_TRUE(waves->IsWaveRunning());
}

// The shop, a bought gear carried to the sell zone (the cards step aside for it, and come back when
// it is sold) and the warning, drawn by the software renderer. Set COGSTORM_SCREENSHOT_DIR to keep them.
TEST_F(ShopScenario, TheShopStepsAsideForTheSellZoneAndIsDrawn) {
    auto picture = [&](const std::string& name) {
        const char* keep = std::getenv("COGSTORM_SCREENSHOT_DIR");
        const auto path = ((keep && *keep) ? std::filesystem::path(keep) : dataDir.Path()) / (name + ".png");
        EXPECT_TRUE(engine::RunFramesAndSaveScreenshot(*runtime, 2, path.string()));
        std::vector<std::uint32_t> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(runtime->Get<engine::RenderSystem>().GetRenderer().ReadPixels(pixels, w, h));
        EXPECT_GT(std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(), 20u) << name;
    };
    picture("shop");
    GearHolder* cell = BuyCard(0);
    ASSERT_NE(cell, nullptr);
    Gear* bought = cell->attachedGear.Get();
    const engine::Camera* camera = engine::Camera::Main();
    const glm::vec2 a = camera->WorldToScreen(bought->GetEntity().Position());
    const glm::vec2 b = camera->WorldToScreen({0.0f, -6.3f, 0.0f});  // the sell zone, under the cards
    auto& input = runtime->Get<engine::Input>();
    input.Inject({engine::PointerPhase::Down, a, 0});
    runtime->Tick();
    for (int i = 1; i <= 18; ++i) {
        input.Inject({engine::PointerPhase::Move, a + (b - a) * std::min(1.0f, i / 10.0f), 0});
        runtime->Tick();
    }
    EXPECT_TRUE(shop->OffersHidden());
    EXPECT_FALSE(Card(1)->OfferedGear()->GetEntity().ActiveSelf());
    picture("shop_selling");
    input.Inject({engine::PointerPhase::Up, b, 0});
    runtime->RunFrames(30);
    EXPECT_FALSE(shop->OffersHidden());
    EXPECT_TRUE(Card(1)->OfferedGear()->GetEntity().ActiveSelf());
    // Sold back while the first shop is open: at the full price it was bought for.
    EXPECT_EQ(coins->coins, 30.0f);
    EXPECT_FALSE(cell->HasGear());
    runtime->FindEntity("NoWeaponPopup")->GetComponent<NoWeaponPopup>()->Show();
    picture("shop_no_weapon");
}

// ------------------------------------------------------------------------------------------ built-in player

class ShopAutoplayScenario : public testing::BattleTest {};

// A whole battle of level 2: the built-in player buys gears from the shop between waves, with coins
// it earned in the waves before.
TEST_F(ShopAutoplayScenario, TheBuiltInPlayerShopsBetweenWavesOfLevelTwo) {
    EnterBattle(1, 1, UnlockDefaults);
    AutoPlayer& autoPlayer = InstallAutoPlayer(*runtime);
    AutoShopper& shopper = AutoShopper::On(autoPlayer.GetEntity());
    std::vector<int> purchasesAtWaveStart;
    gm->onGameStateChanged.Subscribe([&](GameManager::GameState s) {
        if (s == GameManager::GameState::Combat) purchasesAtWaveStart.push_back(shopper.purchases);
    });
    ASSERT_TRUE(RunUntil([&] { return gm->gameOver; }, 60 * 60 * 6));
    ASSERT_GE(purchasesAtWaveStart.size(), 2u);
    EXPECT_GE(purchasesAtWaveStart.front(), 1) << "from the first offer";
    EXPECT_GT(purchasesAtWaveStart.back(), purchasesAtWaveStart.front()) << "and again after a wave";
    EXPECT_EQ(waves->GetCurrentWaveIndex(), waves->GetTotalWaves()) << "the built-in player wins level 2";
}

}  // namespace
}  // namespace game
