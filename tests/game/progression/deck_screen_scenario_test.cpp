// The deck screens as a player uses them: taps on the real home screen, headless, and the profile
// they leave behind.
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "game/core/init.h"
#include "game/economy/coin_manager_global.h"
#include "game/progression/deck_displayer.h"
#include "game/progression/deck_manager.h"
#include "game/progression/skill_manager.h"
#include "game/progression/weapon_displayer_manager.h"
#include "game/progression/weapon_unlock_displayer.h"
#include "game/screens/deck_view.h"
#include "game/screens/screens.h"
#include "game/shell/audio_manager.h"
#include "game/shell/home_screen_manager.h"
#include "tests/game/game_test_support.h"
#include "tests/game/home_popups.h"

#include <vector>

namespace game {
namespace {

using testing::GameTest;
using W = WeaponType;
using Pk = PerkType;

// Plays the deck screens through injected pointer events and checks both what the widgets show and
// what the profile stores. A scenario starts the runtime, seeds the profile, goes home, opens a
// panel and taps controls found by name or slot. Prefs and the coin balance link these steps: the
// seed must be written before GoHome installs the game, and a later start reads back what the taps
// left. Some checks call a button's handler directly, to show that a disabled button is not the
// only guard.
class DeckScreenScenario : public GameTest {
protected:
    // A returning player's profile as a new player's seeding leaves it (four normal weapons and
    // Boomerang unlocked; Health, Coins and Armor unlocked; the first four weapons and the first two
    // perks in the deck), plus what the test adds.
    void SeedProfile() {
        Prefs().SetInt("NewPlayer", 1);
        for (const char* w : {"Bullet", "Arrow", "Knife", "Stone", "Boomerang"})
            Prefs().SetInt(std::string("WeaponUnlocked_") + w, 1);
        for (const char* p : {"Health", "Coins", "Armor"})
            Prefs().SetInt(std::string("PerkUnlocked_") + p, 1);
        for (const char* w : {"Bullet", "Arrow", "Knife", "Stone"})
            Prefs().SetInt(std::string("WeaponDeck_") + w, 1);
        for (const char* p : {"Health", "Coins"}) Prefs().SetInt(std::string("PerkDeck_") + p, 1);
    }

    // Needs a started runtime and a seeded profile. It returns once the home screen is up and the
    // packet popup is out of the way, so that the first tap reaches the screen itself.
    void GoHome() {
        ASSERT_TRUE(InstallGame(*runtime, GameOptions{testing::SourceData().string()}));
        ASSERT_TRUE(RunUntilScreen(screens::kHomeScreen));
        runtime->RunFrames(2);
        testing::SkipHomePacket(*runtime);
    }

    // Presses and releases at the centre of the component's rectangle, in two separate ticks so
    // that the game sees both phases. The event goes through the input system, not straight to the
    // component, so whatever lies on top at that point gets it.
    void Tap(engine::Component* c) {
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(c->GetEntity().ActiveInHierarchy()) << c->GetEntity().Name();
        const glm::vec2 at = c->GetEntity().GetComponent<engine::UiRect>()->ScreenCenter();
        auto& input = runtime->Get<engine::Input>();
        input.Inject({engine::PointerPhase::Down, at, 0});
        runtime->Tick();
        input.Inject({engine::PointerPhase::Up, at, 0});
        runtime->Tick();
    }

    // Returns a value, so it cannot use the ASSERT macros, which need a void function. It records
    // a failure and returns null instead, and the callers assert on the result.
    DeckDisplayer* OpenDeck() {
        auto* nav = runtime->FindComponent<ButtonSelectionManager>();
        EXPECT_NE(nav, nullptr);
        PanelButtons* button = nav ? nav->Find("DeckPanel") : nullptr;
        EXPECT_NE(button, nullptr);
        if (!button) return nullptr;
        Tap(button->Button.Get());
        runtime->RunFrames(20);  // the cards' settling animations
        return runtime->FindComponent<DeckDisplayer>();
    }

    // Empty slots are kept as "-", so a comparison checks each item's position and the free
    // places, not just which items are present.
    std::vector<std::string> SlotNames(DeckDisplayer* deck) {
        std::vector<std::string> names;
        for (auto& slot : deck->currentDeckEntryUIs)
            names.push_back(slot->IsOccupied() ? slot->nameText->Text() : "-");
        return names;
    }

    // Finds the card by the name it shows. An upgrade rebuilds the grid, so look the card up again
    // afterwards instead of keeping the pointer.
    DeckEntryUI* Entry(DeckDisplayer* deck, const std::string& name) {
        for (DeckEntryUI* e : deck->Entries())
            if (e->nameText->Text() == name) return e;
        ADD_FAILURE() << "no entry " << name;
        return nullptr;
    }

    // Asks Init on each call, so it also works for the second runtime after a restart.
    const WeaponData& Bullet() { return *Init::instance()->weaponsDataAll->GetWeaponData(W::Bullet); }
};

// Follows one profile through a removal, an addition, a refused and a paid upgrade, then a
// restart. Each part starts from the deck that the part before it left.
TEST_F(DeckScreenScenario, RemoveAddAndUpgradeWithTapsAndFindThemAfterARestart) {
    StartRuntime();
    SeedProfile();
    GoHome();
    DeckDisplayer* deck = OpenDeck();
    ASSERT_NE(deck, nullptr);
    ASSERT_TRUE(IsShown(deck));
    // Weapons in catalogue order (Bullet 0, Arrow 1, Knife 7, Stone 15), then the perks.
    EXPECT_EQ(SlotNames(deck),
              (std::vector<std::string>{"Bullet", "Arrow", "Knife", "Stone", "Health", "Coins"}));
    // The collection: 13 normal weapons and 7 perks; unlocked are 4 weapons (Boomerang is mid tier
    // and never shown) and 3 perks.
    EXPECT_EQ(deck->spawnedUnlockedEntries.size(), 7u);
    // Still locked are 13 - 4 = 9 weapons and 7 - 3 = 4 perks, 13 in all.
    EXPECT_EQ(deck->spawnedLockedEntries.size(), 13u);

    // Knife out, through its slot's popup.
    WeponDropPopup* popup = deck->weaponDropPopup.Get();
    Tap(deck->currentDeckEntryUIs[2].Get());
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->nameText->Text(), "Knife");
    EXPECT_EQ(popup->chooseButton->label, "Remove");
    Tap(popup->chooseButton.Get());
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(Prefs().HasKey("WeaponDeck_Knife"));
    // The items after Knife move up one place, so the free slot is at the end and not where Knife
    // was.
    EXPECT_EQ(SlotNames(deck),
              (std::vector<std::string>{"Bullet", "Arrow", "Stone", "Health", "Coins", "-"}));

    // Armor in, through its card in the collection: perks follow their catalogue order (Armor 2).
    Tap(Entry(deck, "Armor"));
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->chooseButton->label, "Choose");
    Tap(popup->chooseButton.Get());
    EXPECT_EQ(Prefs().GetInt("PerkDeck_Armor", 0), 1);
    // The order is that of the catalogue, not of the taps: Armor (2) is added last but goes in
    // before Coins (3).
    EXPECT_EQ(SlotNames(deck),
              (std::vector<std::string>{"Bullet", "Arrow", "Stone", "Health", "Armor", "Coins"}));

    // Bullet's first upgrade costs 100 coins and 5 parts (level 1: the base price, 1.5^0 x 5 parts).
    Bullet().AddParts(5);
    CoinManagerGlobal::SetCoins(99);
    Tap(deck->currentDeckEntryUIs[0].Get());
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->requiredCoinsText->Text(), "100");
    EXPECT_EQ(popup->partsText->Text(), "5/5");
    EXPECT_FALSE(popup->upgradeButton->interactable) << "one coin short";
    // Called past the disabled button: the handler itself must refuse and leave level and coins as
    // they are.
    popup->OnUpgradeButtonClicked();
    EXPECT_EQ(Bullet().UpgradeLvl(), 1);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 99);
    // Closed so that the next tap opens the popup afresh and it works out its button for the new
    // balance.
    popup->ClosePanel();

    CoinManagerGlobal::SetCoins(100);
    Tap(deck->currentDeckEntryUIs[0].Get());
    ASSERT_TRUE(popup->upgradeButton->interactable);
    Tap(popup->upgradeButton.Get());
    EXPECT_EQ(Bullet().UpgradeLvl(), 2);
    EXPECT_EQ(Bullet().GetCurrentParts(), 0);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    // The popup stays on the slot with the next price: ceil(1.2 x 100) = 120 coins, ceil(1.5 x 5) = 8 parts.
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->lvlText->Text(), "Lvl. 2");
    EXPECT_EQ(popup->requiredCoinsText->Text(), "120");
    EXPECT_EQ(popup->partsText->Text(), "0/8");
    EXPECT_FALSE(popup->upgradeButton->interactable);
    // The slot behind the popup must show the new level as well, not only the popup.
    EXPECT_EQ(deck->currentDeckEntryUIs[0]->lvlText->Text(), "Lvl. 2");

    // The same profile after a restart.
    runtime.reset();
    StartRuntime();
    // SeedProfile is not called again here: it would store Knife's mark once more and hide what
    // the taps had saved.
    GoHome();
    deck = OpenDeck();
    ASSERT_NE(deck, nullptr);
    EXPECT_EQ(SlotNames(deck),
              (std::vector<std::string>{"Bullet", "Arrow", "Stone", "Health", "Armor", "Coins"}));
    EXPECT_EQ(deck->currentDeckEntryUIs[0]->lvlText->Text(), "Lvl. 2");
    EXPECT_EQ(Bullet().UpgradeLvl(), 2);
}

TEST_F(DeckScreenScenario, AFullDeckRefusesANewItemPartsFillAndTheFilterSplitsTheGrid) {
    StartRuntime();
    SeedProfile();
    // Unlocked but not chosen, while the six seeded items fill the deck. This gives a card that
    // could be added if there were room.
    Prefs().SetInt("WeaponUnlocked_Darts", 1);
    Prefs().SetInt("WeaponDeck_Boomerang", 1);  // a mid-tier weapon: never on this screen
    Prefs().SetInt("WeaponParts_Bullet", 3);
    Prefs().SetInt("WeaponParts_Arrow", 7);
    GoHome();
    DeckDisplayer* deck = OpenDeck();
    ASSERT_NE(deck, nullptr);
    WeponDropPopup* popup = deck->weaponDropPopup.Get();
    EXPECT_EQ(SlotNames(deck),
              (std::vector<std::string>{"Bullet", "Arrow", "Knife", "Stone", "Health", "Coins"}));
    for (DeckEntryUI* e : deck->Entries()) EXPECT_NE(e->nameText->Text(), "Boomerang");
    // Parts of the first upgrade (5): 3 fill three fifths of the bar, 7 fill it.
    EXPECT_EQ(Entry(deck, "Bullet")->partsTxt->Text(), "3/5");
    EXPECT_FLOAT_EQ(Entry(deck, "Bullet")->fillImg->fillAmount, 0.6f);
    EXPECT_EQ(Entry(deck, "Arrow")->partsTxt->Text(), "7/5");
    // 7 of 5 parts would be 1.4 of the bar, so the fill stops at 1 while the text still shows the
    // real count.
    EXPECT_FLOAT_EQ(Entry(deck, "Arrow")->fillImg->fillAmount, 1.0f);

    Tap(Entry(deck, "Darts"));
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->chooseButton->label, "Choose");
    EXPECT_FALSE(popup->chooseButton->interactable) << "six of six";
    Tap(popup->closeButton.Get());
    // A full deck blocks additions only: for an item already in it the same button reads "Remove"
    // and stays usable.
    Tap(Entry(deck, "Bullet"));
    EXPECT_EQ(popup->chooseButton->label, "Remove");
    EXPECT_TRUE(popup->chooseButton->interactable);
    Tap(popup->closeButton.Get());

    // The filter replaces the cards, so the counts below cover weapons alone: 5 unlocked and 8
    // locked make up the 13.
    Tap(deck->weaponsButton.Get());
    EXPECT_EQ(deck->currentFilter, DeckDisplayer::FilterType::Weapons);
    // 13 normal weapons: Bullet, Arrow, Darts, Knife and Stone unlocked.
    EXPECT_EQ(deck->spawnedUnlockedEntries.size(), 5u);
    EXPECT_EQ(deck->spawnedLockedEntries.size(), 8u);
    for (DeckEntryUI* e : deck->Entries()) {
        EXPECT_TRUE(e->item.IsWeapon());
        // The lock picture and the details button exclude each other: a card shows one or the
        // other, depending on its unlock.
        const bool locked = !DeckManager::IsItemUnlocked(e->item);
        EXPECT_EQ(e->lockObj->ActiveSelf(), locked) << e->nameText->Text();
        EXPECT_EQ(e->detailsButton->GetEntity().ActiveSelf(), !locked) << e->nameText->Text();
    }
    Tap(deck->perksButton.Get());
    EXPECT_EQ(deck->spawnedUnlockedEntries.size(), 3u);
    // With the 3 unlocked ones, these make up the 7 perks.
    EXPECT_EQ(deck->spawnedLockedEntries.size(), 4u);
}

TEST_F(DeckScreenScenario, AnUpgradeFromTheGridKeepsItsPopupThroughTheRebuild) {
    StartRuntime();
    SeedProfile();
    // Parts and coins match the first upgrade exactly, so the tap below can buy it once and leaves
    // 0 coins.
    Prefs().SetInt("WeaponParts_Arrow", 5);
    CoinManagerGlobal::SetCoins(100);
    GoHome();
    DeckDisplayer* deck = OpenDeck();
    ASSERT_NE(deck, nullptr);
    WeponDropPopup* popup = deck->weaponDropPopup.Get();
    Tap(Entry(deck, "Arrow"));
    ASSERT_TRUE(popup->upgradeButton->interactable);
    Tap(popup->upgradeButton.Get());
    // The upgrade rebuilt the grid under the popup: it stays open on the same item.
    ASSERT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->nameText->Text(), "Arrow");
    EXPECT_EQ(popup->lvlText->Text(), "Lvl. 2");
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    runtime->RunFrames(2);
    // The card is looked up again because the one tapped earlier belonged to the grid before the
    // rebuild.
    EXPECT_EQ(Entry(deck, "Arrow")->lvlText->Text(), "Lvl. 2");
    // Shows that the popup still acts on Arrow and not on a card that is gone: the button removes
    // Arrow's mark.
    Tap(popup->chooseButton.Get());
    EXPECT_FALSE(Prefs().HasKey("WeaponDeck_Arrow"));
}

TEST_F(DeckScreenScenario, TheItemPopupStaysInsideTheCanvas) {
    StartRuntime();
    SeedProfile();
    GoHome();
    DeckDisplayer* deck = OpenDeck();
    ASSERT_NE(deck, nullptr);
    WeponDropPopup* popup = deck->weaponDropPopup.Get();
    engine::UiRect* card = popup->popupRect.Get();
    const glm::vec2 canvas = card->RootCanvas()->Size();
    // The top-left slot is nearer the edges than half the popup: the popup moves in until it fits.
    for (int slot : {0, 2, 5}) {
        Tap(deck->currentDeckEntryUIs[static_cast<std::size_t>(slot)].Get());
        ASSERT_TRUE(popup->IsOpen());
        // The rectangle is in the same units as the canvas size, so the two compare directly. The
        // 0.01 absorbs rounding when the popup lies exactly on an edge.
        const engine::RectF r = card->CanvasRect();
        EXPECT_GE(r.x, -0.01f) << slot;
        EXPECT_LE(r.x + r.w, canvas.x + 0.01f) << slot;
        EXPECT_GE(r.y, -0.01f) << slot;
        EXPECT_LE(r.y + r.h, canvas.y + 0.01f) << slot;
        // An open popup could cover the next slot and take its tap, so it is closed in each round.
        Tap(popup->closeButton.Get());
    }
}

// ClampToCanvas is static and gets all it needs as arguments, so this test runs without a fixture
// or a game.
TEST(ItemPopupClamp, TheWholePopupLiesInsideTheCanvas) {
    // A 640 x 640 popup pivoted at its centre on a 1080 x 1920 canvas: its centre stays within
    // 320..760 across and 320..1600 up.
    struct Case {
        glm::vec2 desired, expected;
    };
    const Case cases[] = {
        {{540, 960}, {540, 960}},     // room all round: unchanged
        {{100, 960}, {320, 960}},     // off the left edge
        {{1000, 1800}, {760, 1600}},  // off the top-right corner
        {{-50, -50}, {320, 320}},     // off the canvas altogether
    };
    // Exact comparison is fine here: these whole numbers and halves have exact float values.
    for (const Case& c : cases) {
        const glm::vec2 at =
            WeponDropPopup::ClampToCanvas(c.desired, {640, 640}, {0.5f, 0.5f}, {0, 0, 1080, 1920});
        EXPECT_EQ(at, c.expected) << c.desired.x << "," << c.desired.y;
    }
    // A pivot at the bottom-left corner: the corner itself may reach 0 and at most 1080 - 640 across.
    EXPECT_EQ(WeponDropPopup::ClampToCanvas({900, 10}, {640, 640}, {0, 0}, {0, 0, 1080, 1920}),
              glm::vec2(440, 10));
}

TEST_F(DeckScreenScenario, TheDetailsPanelShowsStatsAndBuysAnUpgradeOnlyWhenPaid) {
    StartRuntime();
    SeedProfile();
    GoHome();
    DeckDisplayer* deck = OpenDeck();
    ASSERT_NE(deck, nullptr);
    // Taps the small button that lies on the card, so the card behind it must not open its own
    // popup too.
    Tap(Entry(deck, "Health")->detailsButton.Get());
    WeponDetailsPanel* details = deck->weaponDetailsPanel.Get();
    ASSERT_TRUE(details->IsOpen());
    EXPECT_FALSE(deck->weaponDropPopup->IsOpen()) << "the details button takes the tap from its card";
    EXPECT_EQ(details->titleText->Text(), "Perk");
    EXPECT_FALSE(details->weaponStatsGroup->ActiveSelf());
    EXPECT_EQ(details->toggleButton->label, "Remove");
    const PerkData* health = Init::instance()->perksDataAll->GetPerkData(Pk::Health);
    // 4 parts of 5 with far more coins than the price: only the parts can refuse this upgrade.
    health->AddParts(4);
    CoinManagerGlobal::SetCoins(1000);
    // Parts and coins were changed behind the open panel, so it has to be told to read them again.
    details->RefreshPanelUI();
    EXPECT_EQ(details->requiredPartsText->Text(), "4/5");
    EXPECT_FALSE(details->upgradeButton->interactable) << "a part short";
    AudioManager* audio = AudioManager::Instance();
    // Earlier taps may have played sounds; clearing the record makes the check below speak for
    // this one call.
    audio->lastPlayed.reset();
    details->OnUpgradeButtonClicked();
    EXPECT_EQ(health->UpgradeLvl(), 1);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 1000);
    EXPECT_FALSE(audio->lastPlayed.has_value()) << "only a purchase sounds";

    health->AddParts(1);
    details->RefreshPanelUI();
    // The fifth part makes the upgrade affordable: 1000 - 100 leaves 900 coins, and this time the
    // sound is recorded.
    Tap(details->upgradeButton.Get());
    EXPECT_EQ(health->UpgradeLvl(), 2);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 900);
    EXPECT_EQ(audio->lastPlayed, SoundType::Upgrade);
    EXPECT_EQ(details->lvlText->Text(), "Lvl. 2");

    // Health is in the seeded deck, so the toggle removes it, and the panel closes with the
    // choice.
    Tap(details->toggleButton.Get());
    EXPECT_FALSE(details->IsOpen());
    EXPECT_FALSE(Prefs().HasKey("PerkDeck_Health"));
}

TEST_F(DeckScreenScenario, ASkillNodeShowsTheUnlockPopupOverTheHomeScreen) {
    StartRuntime();
    SeedProfile();
    GoHome();
    SkillNode node;
    node.skillType = ESkillType::Weapon;
    node.weaponType = W::Harpoon;
    ASSERT_TRUE(screens::ShowSkillUnlockPopup(*runtime, node));
    auto* popup = runtime->FindComponent<WeaponUnlockDisplayer>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->weaponNameText->Text(), "Harpoon");
    runtime->RunFrames(1);
    Tap(popup->continueButton.Get());
    EXPECT_FALSE(popup->IsShown());

    // The same node with a kind that unlocks no item: the call reports false, so a caller can tell
    // that no popup was shown.
    node.skillType = ESkillType::Attack;
    EXPECT_FALSE(screens::ShowSkillUnlockPopup(*runtime, node));
}

// The home screen listens to the skill tree: buying the first node that unlocks a weapon (after the
// nodes above it) announces that weapon.
TEST_F(DeckScreenScenario, ABoughtWeaponNodeAnnouncesItsWeaponOnTheHomeScreen) {
    StartRuntime();
    SeedProfile();
    // High level and balance keep requirements and prices from stopping the claims on the way to
    // the weapon.
    Prefs().SetInt("PlayerLevel", 40);
    CoinManagerGlobal::SetCoins(1000000);
    GoHome();
    SkillManager* skills = SkillManager::Instance();
    ASSERT_NE(skills, nullptr);
    // Stays -1 when no weapon node is found, which the assertion below turns into a clear failure
    // before the value is used as an index.
    int weaponNode = -1;
    for (int i = 0; i < static_cast<int>(skills->flatList.size()); ++i)
        if (skills->flatList[static_cast<std::size_t>(i)]->skillType == ESkillType::Weapon) {
            weaponNode = i;
            break;
        }
    ASSERT_GE(weaponNode, 0) << "the shipped tree unlocks weapons";
    // Collects the node and its ancestors by following the parent indices until one is negative.
    // If node 5 had parent 2 and 2 had parent 0, the path would be 5, 2, 0.
    std::vector<int> path;
    for (int i = weaponNode; i >= 0; i = skills->parentIndices[static_cast<std::size_t>(i)])
        path.push_back(i);
    // Fetched before the first claim, while the popup is still hidden, so that it can be watched
    // all along the path.
    auto* popup = runtime->FindComponent<WeaponUnlockDisplayer>(true);
    ASSERT_NE(popup, nullptr);
    // Runs the path backwards, from the topmost node down, because a node is bought after the
    // nodes above it: 0, 2, 5 in the example.
    for (auto it = path.rbegin(); it != path.rend(); ++it) {
        // Checked just before the last claim, so a popup raised by one of the earlier nodes would
        // be caught here.
        if (*it == weaponNode) {
            EXPECT_FALSE(popup->IsShown()) << "nothing announced before the weapon";
        }
        skills->ClaimSkill(*it);
    }
    // Read from the tree rather than written down, so the test still holds if the content changes
    // which weapon comes first.
    const WeaponType weapon = skills->flatList[static_cast<std::size_t>(weaponNode)]->weaponType;
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(weapon));
    ASSERT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->weaponNameText->Text(), std::string(kWeaponTypeNames.Name(weapon)));
}

TEST_F(DeckScreenScenario, TheWeaponsPanelUnlocksAWeaponForItsPrice) {
    StartRuntime();
    SeedProfile();
    Prefs().SetInt("PlayerLevel", 2);  // displayed level 3 opens the panel
    // 4 coins more than Darts costs, so the balance left shows that exactly 16 were taken.
    CoinManagerGlobal::SetCoins(20);
    GoHome();
    auto* nav = runtime->FindComponent<ButtonSelectionManager>();
    PanelButtons* button = nav->Find("WeaponsPanel");
    ASSERT_NE(button, nullptr);
    Tap(button->Button.Get());
    auto* panel = runtime->FindComponent<WeaponDisplayerManager>();
    ASSERT_NE(panel, nullptr);
    WeaponDisplayer* darts = nullptr;
    std::vector<WeaponDisplayer*> cards;
    // Collects the cards across the whole runtime and picks by weapon type, so the test does not
    // depend on Darts' category or slot.
    runtime->FindComponents(cards);
    for (WeaponDisplayer* c : cards)
        if (c->weaponType == W::Darts) darts = c;
    ASSERT_NE(darts, nullptr);
    EXPECT_EQ(darts->priceText->Text(), "16");
    Tap(darts->buyButton.Get());
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(W::Darts));
    EXPECT_EQ(CoinManagerGlobal::Coins(), 4);
}

}  // namespace
}  // namespace game
