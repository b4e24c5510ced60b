// The collection views around the deck: the weapon list's stored counter, the category panel's
// visibility and its paid unlocks and upgrades, and the unlock popup.
#include "game/progression/weapon_displayer_manager.h"
#include "game/progression/weapon_holder_manager.h"
#include "game/progression/weapon_unlock_displayer.h"
#include "tests/game/progression/deck_fixture.h"

namespace game {
namespace {

using testing::DeckFixture;
using W = WeaponType;

// Drives the collection widgets on entities built by hand, on top of the real content that
// DeckFixture installs. The helpers wire the texts, buttons and groups that the assertions read,
// so no screen layout is needed. Stored keys, the coin balance and the catalogue held by Init are
// the state that widgets and tests share: a test sets them, builds or initialises a widget, acts
// on it, then reads back both the widget and the store. The order matters, because a widget shows
// the balance and marks it found when it was initialised.
class CollectionViewsTest : public DeckFixture {
protected:
    // Hands back a manager with no rows yet: the caller runs BuildHolders, which needs
    // holderParent and holderTemplate already set.
    WeaponHolderManager* MakeHolderManager() {
        engine::Entity* root = runtime->CreateEntity("WeaponList");
        auto* manager = root->AddComponent<WeaponHolderManager>();
        manager->holderParent = runtime->CreateEntity("Rows", root);
        // Stands in for a row prefab. Each call makes a fresh row with its own locked and unlocked
        // objects, so the state of one row can be read without touching its neighbours. The lambda
        // uses the fixture's runtime, so it must not be called after the fixture is gone.
        manager->holderTemplate = [this](engine::Entity* parent) {
            engine::Entity* row = runtime->CreateEntity("Row", parent);
            auto* holder = row->AddComponent<WeaponHolder>();
            holder->lockedObject = runtime->CreateEntity("Locked", row);
            holder->unlockedObject = runtime->CreateEntity("Unlocked", row);
            holder->priceText = row->AddComponent<TextView>();
            holder->upgradeButton = runtime->CreateEntity("Upgrade", row)->AddComponent<ButtonView>();
            return holder;
        };
        return manager;
    }

    // The children are wired before Initialise because that call fills them: the price, the
    // visible group and the button state are read by the tests straight after MakeCard. Set the
    // coins first, as the button's state depends on the balance at that moment.
    WeaponDisplayer* MakeCard(W type) {
        engine::Entity* e = runtime->CreateEntity("Card");
        auto* card = e->AddComponent<WeaponDisplayer>();
        card->lockedGroup = runtime->CreateEntity("Locked", e);
        card->unlockedGroup = runtime->CreateEntity("Unlocked", e);
        card->priceText = runtime->CreateEntity("Price", e)->AddComponent<TextView>();
        card->buyButton = runtime->CreateEntity("Buy", e)->AddComponent<ButtonView>();
        card->Initialise(type);
        return card;
    }

    // Dereferences without a check, so call it only once SetUp has installed the game.
    const WeaponsDataAll& Weapons() { return *Init::instance()->weaponsDataAll; }
};

TEST_F(CollectionViewsTest, TheUnlockedCountReadsTheStoredCounterAtLeastOne) {
    struct Case {
        std::optional<int> stored;
        int count;
    };
    // An absent key and a bad value differ: a missing counter counts as 2, while a stored 0 or -4
    // is raised to the floor of 1. From 1 upwards the stored number is returned as it is.
    const Case cases[] = {{std::nullopt, 2}, {0, 1}, {-4, 1}, {1, 1}, {7, 7}};
    for (const Case& c : cases) {
        if (c.stored) {
            Prefs().SetInt("UnlockedWeaponCount", *c.stored);
        } else {
            // Each round works on the same store, so the missing case has to delete the key rather
            // than trust that nothing wrote it.
            Prefs().DeleteKey("UnlockedWeaponCount");
        }
        // The -999 only labels the missing-key case in a failure message.
        EXPECT_EQ(WeaponHolderManager::UnlockedCount(), c.count) << (c.stored ? *c.stored : -999);
    }
}

TEST_F(CollectionViewsTest, TheWeaponListUnlocksItsRowsInOrderUpToTheCatalogue) {
    WeaponHolderManager* list = MakeHolderManager();
    list->BuildHolders();
    const int length = static_cast<int>(Weapons().weapons.size());  // 30, one per type
    ASSERT_EQ(static_cast<int>(list->activeHolders.size()), length);
    // Counts from the rows' active objects, not from the stored counter, so it catches a counter
    // that moved without the rows being refreshed.
    auto unlockedRows = [&] {
        int n = 0;
        for (auto& h : list->activeHolders) n += h->unlockedObject->ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(unlockedRows(), 2) << "no counter yet: the first two";
    EXPECT_TRUE(list->activeHolders[1]->unlockedObject->ActiveSelf());
    EXPECT_TRUE(list->activeHolders[2]->lockedObject->ActiveSelf());
    EXPECT_EQ(list->activeHolders[0]->priceText->Text(), "10") << "Bullet's price";

    // No counter is stored yet, so the step starts from the default of 2 and writes 3, and the
    // open rows follow without another BuildHolders.
    list->UnlockNextWeapon();
    EXPECT_EQ(Prefs().GetInt("UnlockedWeaponCount", 0), 3);
    EXPECT_EQ(unlockedRows(), 3);
    // Jumps straight to the last valid value, so the next unlock is the one that would overshoot:
    // with 30 weapons the counter must stay at 30, not reach 31.
    Prefs().SetInt("UnlockedWeaponCount", length);
    list->UnlockNextWeapon();
    EXPECT_EQ(Prefs().GetInt("UnlockedWeaponCount", 0), length) << "never past the catalogue";
}

TEST_F(CollectionViewsTest, AWeaponListRowUpgradesOnlyWhenPaid) {
    WeaponsDataAll::UnlockWeapon(W::Bullet);
    WeaponHolderManager* list = MakeHolderManager();
    list->BuildHolders();
    ButtonView* upgrade = list->activeHolders[0]->upgradeButton.Get();
    CoinManagerGlobal::SetCoins(500);
    // Press succeeding means the button took the press; it does not mean an upgrade was bought.
    // 500 coins are plenty for a price of 100, so the missing parts alone cause the refusal.
    ASSERT_TRUE(upgrade->Press());
    // The default of 1 makes an absent level key pass as well, since an item that was never
    // upgraded is at level 1.
    EXPECT_EQ(Prefs().GetInt("WeaponUpgradeLvl_Bullet", 1), 1) << "no parts: no upgrade";
    EXPECT_EQ(CoinManagerGlobal::Coins(), 500);
    EXPECT_FALSE(list->activeHolders[5]->upgradeButton->interactable)
        << "a locked row has nothing to upgrade";
}

TEST_F(CollectionViewsTest, ACategoryCardUnlocksForItsPriceAndNeverForFree) {
    // Darts costs 16 coins (weapons.json) and is locked on a fresh profile.
    CoinManagerGlobal::SetCoins(15);
    WeaponDisplayer* card = MakeCard(W::Darts);
    EXPECT_EQ(card->priceText->Text(), "16");
    EXPECT_TRUE(card->lockedGroup->ActiveSelf());
    EXPECT_FALSE(card->buyButton->interactable);
    // Calls the method directly, past the disabled button, to show that the purchase checks the
    // balance itself.
    EXPECT_FALSE(card->UnlockWeapon()) << "one coin short";
    EXPECT_FALSE(WeaponsDataAll::IsWeaponUnlocked(W::Darts));
    EXPECT_EQ(CoinManagerGlobal::Coins(), 15);

    CoinManagerGlobal::SetCoins(16);
    // Initialises the same card again so that its button is worked out anew for 16 coins, exactly
    // the price, which leaves 0 after the press.
    card->Initialise(W::Darts);
    ASSERT_TRUE(card->buyButton->Press());
    EXPECT_TRUE(WeaponsDataAll::IsWeaponUnlocked(W::Darts));
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    EXPECT_TRUE(card->unlockedGroup->ActiveSelf());
    // Once owned the card offers the first upgrade: 100 coins and 5 parts at level 1.
    EXPECT_EQ(card->buyButton->label, "UPGRADE");
    EXPECT_EQ(card->priceText->Text(), "100");
}

TEST_F(CollectionViewsTest, ACategoryCardUpgradeTakesCoinsAndParts) {
    WeaponsDataAll::UnlockWeapon(W::Knife);
    const WeaponData* knife = Weapons().GetWeaponData(W::Knife);
    // Exactly the parts needed, so at 99 coins the balance is the only thing that can refuse the
    // upgrade. The refusal must leave the 5 parts untouched as well.
    knife->AddParts(5);
    CoinManagerGlobal::SetCoins(99);
    WeaponDisplayer* card = MakeCard(W::Knife);
    EXPECT_FALSE(card->UpgradeWeapon()) << "99 of 100 coins";
    EXPECT_EQ(knife->UpgradeLvl(), 1);
    EXPECT_EQ(knife->GetCurrentParts(), 5);

    // The card is not initialised again here: UpgradeWeapon reads the balance when it is called,
    // so the coin added since MakeCard counts.
    CoinManagerGlobal::SetCoins(100);
    EXPECT_TRUE(card->UpgradeWeapon());
    EXPECT_EQ(knife->UpgradeLvl(), 2);
    EXPECT_EQ(knife->GetCurrentParts(), 0);
    EXPECT_EQ(CoinManagerGlobal::Coins(), 0);
    // One step above the base for one level gained: level 2 gives 1 + UpgradeStep.
    EXPECT_FLOAT_EQ(knife->GetDamageMultiplier(), 1.0f + knife->UpgradeStep);
}

TEST_F(CollectionViewsTest, ACategoryIsShownByDefaultOrByItsStoredKey) {
    engine::Entity* root = runtime->CreateEntity("Weapons");
    auto* panel = root->AddComponent<WeaponDisplayerManager>();
    // Each category gets two slots but a single weapon, which leaves one slot spare to check that
    // it is hidden. The stored key is the name with a prefix, so "Gated" is opened by
    // "Category_Gated".
    auto make = [&](const std::string& name, bool byDefault) {
        auto* displayer = runtime->CreateEntity(name, root)->AddComponent<WeaponCategoryDisplayer>();
        displayer->weaponDisplayers.emplace_back(
            runtime->CreateEntity(name + "Slot0", &displayer->GetEntity())->AddComponent<WeaponDisplayer>());
        displayer->weaponDisplayers.emplace_back(
            runtime->CreateEntity(name + "Slot1", &displayer->GetEntity())->AddComponent<WeaponDisplayer>());
        panel->categories.push_back({name, displayer, {W::Rocket}, "Category_" + name, byDefault});
        return displayer;
    };
    WeaponCategoryDisplayer* open = make("Open", true);
    WeaponCategoryDisplayer* gated = make("Gated", false);
    // Runs after both categories are in the list, since it decides the visibility of each from its
    // default flag or its stored key.
    panel->BuildDisplayers();
    EXPECT_TRUE(open->GetEntity().ActiveSelf());
    EXPECT_FALSE(gated->GetEntity().ActiveSelf());
    EXPECT_FALSE(open->Displayers()[1]->GetEntity().ActiveSelf()) << "one weapon: the second slot hides";

    panel->UnlockCategory("");
    EXPECT_FALSE(gated->GetEntity().ActiveSelf());
    // Unlocking both stores the mark and shows the category at once, with no second
    // BuildDisplayers.
    panel->UnlockCategory("Category_Gated");
    EXPECT_EQ(Prefs().GetInt("Category_Gated", 0), 1);
    EXPECT_TRUE(gated->GetEntity().ActiveSelf());
}

// Adds the unlock popup to the same installed game. The popup is tested alone, without the home
// screen that normally hosts it.
class UnlockPopupTest : public CollectionViewsTest {
protected:
    // The button has to be assigned before WireContinue, which connects it to the popup. The popup
    // starts inactive, so a test that finds it shown knows that Initialize did it.
    WeaponUnlockDisplayer* MakePopup() {
        engine::Entity* e = runtime->CreateEntity("Popup");
        auto* popup = e->AddComponent<WeaponUnlockDisplayer>();
        popup->weaponNameText = runtime->CreateEntity("Name", e)->AddComponent<TextView>();
        popup->headerText = runtime->CreateEntity("Header", e)->AddComponent<TextView>();
        popup->continueButton = runtime->CreateEntity("Continue", e)->AddComponent<ButtonView>();
        popup->weaponsDataAll = Init::instance()->weaponsDataAll;
        popup->perksDataAll = Init::instance()->perksDataAll;
        popup->WireContinue();
        e->SetActive(false);
        return popup;
    }
};

TEST_F(UnlockPopupTest, OnlyWeaponAndPerkNodesAreAnnounced) {
    WeaponUnlockDisplayer* popup = MakePopup();
    SkillNode health;
    health.skillType = ESkillType::Health;
    // A node of another kind must leave the popup hidden rather than open it with empty texts.
    popup->Initialize(health);
    EXPECT_FALSE(popup->IsShown());

    SkillNode perk;
    perk.skillType = ESkillType::Perk;
    perk.perkType = PerkType::Chest;
    popup->Initialize(perk);
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->headerText->Text(), "PERK UNLOCKED");
    EXPECT_EQ(popup->weaponNameText->Text(), "Chest");

    int continued = 0;
    // Subscribed before the press, so the count covers it: one press hides the popup and raises
    // the event once. The handler refers to a local counter and is valid only within this test.
    popup->OnContinue.Subscribe([&] { ++continued; });
    ASSERT_TRUE(popup->continueButton->Press());
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(continued, 1);

    SkillNode weapon;
    weapon.skillType = ESkillType::Weapon;
    weapon.weaponType = W::SawBlade;
    // Reuses the popup that has just been closed, so the perk's header and name must both be
    // replaced.
    popup->Initialize(weapon);
    EXPECT_EQ(popup->headerText->Text(), "WEAPON UNLOCKED");
    EXPECT_EQ(popup->weaponNameText->Text(), "SawBlade");
}

TEST_F(UnlockPopupTest, AWeaponIndexOutsideTheCatalogueShowsNothing) {
    WeaponUnlockDisplayer* popup = MakePopup();
    // Valid indices run from 0 to 29 for the 30 types, so 30 is the first one past the end and -1
    // the last one before the start. These cases come before the valid index because the popup
    // must still be hidden when they are checked.
    for (int index : {-1, 30, 1000}) {
        popup->Initialize(index, nullptr);
        EXPECT_FALSE(popup->IsShown()) << index;
    }
    popup->Initialize(29, nullptr);  // the last type, Helmet
    EXPECT_TRUE(popup->IsShown());
    EXPECT_EQ(popup->weaponNameText->Text(), "Helmet");
    EXPECT_EQ(popup->headerText->Text(), "WEAPON UNLOCKED");
}

}  // namespace
}  // namespace game
