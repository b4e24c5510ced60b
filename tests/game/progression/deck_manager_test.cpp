// The deck's rules: its size, item identity, the stored marks it mirrors and the new-item marker.
#include "game/progression/deck_manager.h"
#include "tests/game/progression/deck_fixture.h"

namespace game {
namespace {

using testing::DeckFixture;
using W = WeaponType;
using Pk = PerkType;

// Checks the deck's rules directly on the DeckManager that the fixture installs, without a screen.
// Three things are compared after each action: the item list, the stored deck marks and the number
// of change events counted in deckChanges. They do not always move together: Toggle announces even
// a refused addition, Add is silent, and Clear empties the list but leaves the marks. Tests
// therefore check them separately and rely on the fixture starting with no marks.
class DeckManagerTest : public DeckFixture {};

// Six distinct items: four weapons and two perks.
const DeckItem kSix[] = {DeckItem::Weapon(W::Bullet), DeckItem::Weapon(W::Arrow), DeckItem::Weapon(W::Knife),
                         DeckItem::Weapon(W::Stone),  DeckItem::Perk(Pk::Health), DeckItem::Perk(Pk::Coins)};

TEST_F(DeckManagerTest, ASeventhToggleChangesNothingButStillRaisesTheEvent) {
    // The items are all different, so each toggle is an addition and raises one event.
    for (const DeckItem& item : kSix) deck->Toggle(item);
    ASSERT_EQ(deck->Items().size(), 6u);
    EXPECT_TRUE(deck->isDeckFull());
    EXPECT_EQ(deckChanges, 6);
    EXPECT_TRUE(deck->IsNewItem(DeckItem::Perk(Pk::Coins))) << "the last one added";

    // Darts is not in the deck, so this toggle tries to add it. The refusal writes no mark and
    // leaves the new-item marker on Coins, yet the counter goes from 6 to 7.
    deck->ToggleWeapon(W::Darts);
    EXPECT_EQ(deck->Items().size(), 6u);
    EXPECT_FALSE(HasKey("WeaponDeck_Darts"));
    EXPECT_EQ(deckChanges, 7) << "a refused addition is still announced";
    EXPECT_TRUE(deck->IsNewItem(DeckItem::Perk(Pk::Coins)));
}

TEST_F(DeckManagerTest, ToggleAddsThenRemovesWithItsStoredMark) {
    deck->TogglePerk(Pk::Armor);
    EXPECT_EQ(Prefs().GetInt("PerkDeck_Armor", 0), 1);
    EXPECT_TRUE(deck->IsNewItem(DeckItem::Perk(Pk::Armor)));

    // The item is now present, so the same call takes the other path and removes it. Each of the
    // two toggles raises one event.
    deck->TogglePerk(Pk::Armor);
    EXPECT_TRUE(deck->Items().empty());
    EXPECT_FALSE(HasKey("PerkDeck_Armor")) << "removing deletes the key";
    EXPECT_FALSE(deck->hasNewItem);
    EXPECT_EQ(deckChanges, 2);
}

TEST_F(DeckManagerTest, AddStopsAtTheSlotCountAndAtDuplicatesWithoutAnEvent) {
    // Add is limited by the slot count: the first four of kSix fit, while Health and Coins are
    // refused.
    deck->deckGridCount = 4;
    for (const DeckItem& item : kSix) deck->Add(item);
    ASSERT_EQ(deck->Items().size(), 4u) << "four slots, though the deck may hold six";
    // Opens two free slots, so only the duplicate check can refuse kSix[0].
    deck->deckGridCount = 6;
    deck->Add(kSix[0]);
    EXPECT_EQ(deck->Items().size(), 4u) << "already present";
    EXPECT_FALSE(HasKey("PerkDeck_Health")) << "an item refused writes no mark";
    // Unlike Toggle, Add raises no event, not even for the four items it accepted.
    EXPECT_EQ(deckChanges, 0);
    // Add moves the new-item marker too. It rests on the fourth item, the last one accepted, not
    // on the refused ones after it.
    EXPECT_TRUE(deck->IsNewItem(kSix[3]));
}

TEST_F(DeckManagerTest, IdentityFollowsTheGearType) {
    struct Case {
        DeckItem a, b;
        bool same;
    };
    // A gear type that is neither weapon nor perk; the weapon and perk fields are filled only
    // because the aggregate has them.
    const DeckItem number{GearType::Number, W::Bullet, Pk::Health};
    const Case cases[] = {
        {DeckItem::Weapon(W::Darts), DeckItem::Weapon(W::Darts), true},
        {DeckItem::Weapon(W::Darts), DeckItem::Perk(Pk::Coins), false},  // both of value 3
        {DeckItem::Perk(Pk::Armor), DeckItem::Perk(Pk::Armor), true},
        {DeckItem::Perk(Pk::Armor), DeckItem::Perk(Pk::Chest), false},
        {number, number, false},  // a number gear is never the same, not even as itself
    };
    for (const Case& c : cases) EXPECT_EQ(DeckManager::IsSame(c.a, c.b), c.same);

    // Darts and Coins share the value 3, so both staying in the deck shows that the gear type is
    // part of the comparison. If values alone were compared, the second toggle would remove the
    // first item.
    deck->ToggleWeapon(W::Darts);
    deck->TogglePerk(Pk::Coins);
    EXPECT_EQ(deck->Items().size(), 2u);
    deck->Toggle(number);
    EXPECT_EQ(deck->Items().size(), 2u) << "only weapons and perks go into the deck";
}

TEST_F(DeckManagerTest, MarksBeyondTheSlotsStayRemovableAndTheDeckCountsAsFull) {
    // Writes six marks without touching the list. Filling the list afterwards with only four slots
    // gives the state under test: six items chosen, four of them visible.
    for (const DeckItem& item : kSix) DeckManager::SaveAddedDeckItem(item);
    deck->deckGridCount = 4;
    // Clearing drops the list entries only, so the six marks are still there for the steps below.
    deck->Clear();
    for (const DeckItem& item : kSix) deck->Add(item);
    ASSERT_EQ(deck->Items().size(), 4u);
    EXPECT_EQ(Prefs().GetInt("PerkDeck_Coins", 0), 1) << "the other two marks stay stored";
    EXPECT_TRUE(deck->isDeckFull()) << "every slot is taken";

    // A seventh item cannot squeeze past the slots into a list the screen cannot show.
    deck->ToggleWeapon(W::Darts);
    EXPECT_EQ(deck->Items().size(), 4u);
    EXPECT_FALSE(HasKey("WeaponDeck_Darts"));

    // A marked item without a slot is still chosen, so its toggle takes it out.
    EXPECT_TRUE(deck->IsInDeck(DeckItem::Perk(Pk::Coins)));
    // Coins came sixth and got no slot, so only its mark goes; the four listed items stay.
    deck->TogglePerk(Pk::Coins);
    EXPECT_FALSE(HasKey("PerkDeck_Coins"));
    EXPECT_EQ(deck->Items().size(), 4u);
}

TEST_F(DeckManagerTest, WithoutADeckNothingChangesAndNothingIsAnnounced) {
    // Drops the deck object after SetUp. Toggle, Add and Remove must then do nothing, and Items
    // must still give an empty list.
    deck->deck.reset();
    deck->ToggleWeapon(W::Bullet);
    deck->Add(DeckItem::Weapon(W::Arrow));
    deck->Remove(DeckItem::Weapon(W::Arrow));
    EXPECT_TRUE(deck->Items().empty());
    EXPECT_EQ(deckChanges, 0);
    EXPECT_FALSE(HasKey("WeaponDeck_Bullet"));
    EXPECT_FALSE(HasKey("WeaponDeck_Arrow"));
}

TEST_F(DeckManagerTest, RemoveAndClear) {
    deck->ToggleWeapon(W::Bullet);
    deck->ToggleWeapon(W::Arrow);
    // The two toggles above were already counted; starting again from 0 makes the checks below
    // count Remove alone.
    deckChanges = 0;
    deck->Remove(DeckItem::Weapon(W::Stone));
    EXPECT_EQ(deckChanges, 0) << "not in the deck: nothing to announce";
    deck->Remove(DeckItem::Weapon(W::Bullet));
    EXPECT_EQ(deckChanges, 1);
    EXPECT_FALSE(HasKey("WeaponDeck_Bullet"));
    // Arrow was the newest item, not Bullet, so removing another item also clears the marker.
    EXPECT_FALSE(deck->hasNewItem);

    deck->Clear();
    EXPECT_TRUE(deck->Items().empty());
    EXPECT_EQ(Prefs().GetInt("WeaponDeck_Arrow", 0), 1) << "clearing the list keeps the marks";
}

TEST_F(DeckManagerTest, NamesPicturesAndFrames) {
    // Arrow, TNT and Chest are left out on purpose: names and pictures do not depend on an unlock,
    // but frames do.
    UnlockWeapons({W::Bullet, W::Rocket});
    UnlockPerks({Pk::Armor});
    EXPECT_EQ(DeckManager::GetName(DeckItem::Weapon(W::NinjaStar)), "NinjaStar");
    EXPECT_EQ(DeckManager::GetName(DeckItem::Perk(Pk::AttackSpeed)), "AttackSpeed");
    EXPECT_EQ(DeckManager::GetName({GearType::Trigger, W::Bullet, Pk::Health}), "");
    EXPECT_EQ(DeckManager::GetSprite(DeckItem::Weapon(W::Arrow)), "gear.weapon.Arrow.1");
    EXPECT_EQ(DeckManager::GetSprite(DeckItem::Perk(Pk::Health)), "icon/heart");

    struct Case {
        DeckItem item;
        SpriteName frame;
    };
    // The lock is decided before the tier: TNT is rare but locked and gets the locked frame, while
    // the unlocked Rocket gets the rare one. A gear that is neither weapon nor perk falls back to
    // the plain weapon frame.
    const Case cases[] = {
        {DeckItem::Weapon(W::Rocket), deck->RareWeaponSprites},    // unlocked, rare tier
        {DeckItem::Weapon(W::TNT), deck->NotUnlockedGearSprite},   // locked, rare tier
        {DeckItem::Weapon(W::Bullet), deck->WeaponSprites},        // unlocked, normal tier
        {DeckItem::Perk(Pk::Armor), deck->PerkSprites},            // unlocked perk
        {DeckItem::Perk(Pk::Chest), deck->NotUnlockedGearSprite},  // locked perk
        {{GearType::Number, W::Bullet, Pk::Health}, deck->WeaponSprites},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deck->GetGearSprite(c.item), c.frame) << DeckManager::GetName(c.item);
}

}  // namespace
}  // namespace game
