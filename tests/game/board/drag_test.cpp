// Dragging by hand-made touches on a built board: the drop test, buying an offered gear, the
// rewarded free gear, taps against drags, fixed gears, the tutorial's allowed items and selling.
#include "game/board/drag_manager.h"
#include "game/board/draggable_item.h"
#include "game/retention/mission_types.h"
#include "tests/game/board/board_rig.h"

namespace game {
namespace {

using testing::BoardTest;
using testing::CellSpec;
using testing::EmptyGrid;
using testing::GridLayout;

// Adds a sell zone below the board and a drag manager to the battle. Tests call StartDrag, Drag
// and EndDrag themselves in place of real touches, and run frames in between so that the gear can
// follow.
class DragTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        zone = runtime->CreateEntity("Zone")->AddComponent<GearSellZone>();
        zone->GetEntity().SetPosition({0.0f, -6.0f, 0.0f});
        zone->priceLabel = zone->GetEntity().AddComponent<TextView>();
        zone->triggerColl = zone->GetEntity().AddComponent<engine::Collider>(
            engine::ColliderDef::Box({4.0f, 1.0f}).Trigger());
        drag = runtime->CreateEntity("Drag")->AddComponent<DragManager>();
        drag->gearSellZone = zone;
        // BoardTest::SetUp leaves the battle in Combat, so this has to come after it.
        gm->state = GameManager::GameState::GearArrange;
    }
    void Board(const BoardLayoutData& layout) {
        StartBoard(layout);
        Frames(2);  // cells in the physics world, locks loaded
    }
    static DraggableItem* Item(Gear* g) { return g->GetEntity().GetComponent<DraggableItem>(); }
    // Touches are two-dimensional, so the depth is dropped.
    glm::vec2 At(GearHolder* c) const {
        const glm::vec3 p = c->GetEntity().Position();
        return {p.x, p.y};
    }
    glm::vec2 At(Gear* g) const {
        const glm::vec3 p = g->GetEntity().Position();
        return {p.x, p.y};
    }
    // Down on the gear, moves to `to` over a few frames, release.
    void DragTo(Gear* g, glm::vec2 to) {
        // Taken before the drag starts, as the gear moves during it. Touching the gear's own
        // centre means the finger has no offset from it.
        const glm::vec2 from = At(g);
        drag->StartDrag(Item(g), from);
        for (int i = 1; i <= 6; ++i) {
            // Six equal steps, the last landing exactly on `to`: a drag of 3 units moves 0.5 a
            // frame.
            drag->Drag(from + (to - from) * (static_cast<float>(i) / 6.0f));
            Frames(1);
        }
        for (int i = 0; i < 10; ++i) {
            drag->Drag(to);  // the spring settles under the finger
            Frames(1);
        }
        drag->EndDrag();
        // Half a second for the gear to come to rest, since tests compare its position for
        // equality straight after this.
        Frames(30);
    }
    // An offered gear waiting in a shop slot, not yet bought.
    Gear* Offer(GearHolder* slot, GearType type, WeaponType weapon = WeaponType::Arrow) {
        Gear* g = NewGear(type, 1, weapon);
        // NewGear hands out bought gears, so the mark has to be taken back before the offer can be
        // paid for.
        g->draggableItem.iaPurchased = false;
        // The flag stays on the slot after its gear has left. A test that wants to drop something
        // there later must clear it, because shop slots refuse drops.
        slot->isOptionGearHolder = true;
        slot->AttachGear(g);
        g->GetEntity().SetPosition(slot->GetEntity().Position());
        return g;
    }
    GearSellZone* zone = nullptr;
    DragManager* drag = nullptr;
};

// Calls EvaluatePlacement directly with the gear held over each cell in turn. Nothing is released,
// so no case changes the board for the next.
TEST_F(DragTest, TheDropTestOverEveryKindOfCell) {
    BoardLayoutData layout = GridLayout(5, 2,
                                        {{0, 0},
                                         {1, 0},
                                         {2, 0, false, GearType::Number, 2},
                                         {3, 0},
                                         {4, 0, true},
                                         {0, 1},
                                         {1, 1},
                                         {2, 1},
                                         {3, 1}});
    GridLockerData lock;
    lock.lockerIndex = "DropTestLock";
    lock.cells = {8};  // (3, 1)
    layout.lockers.push_back(lock);
    Board(layout);
    Gear* two = Place(1, 1, GearType::Number, 2);
    Gear* bow = Place(2, 1, GearType::Weapon);
    Cell(0, 1)->isOptionGearHolder = true;
    // `accepted` is the returned answer and `merge` the `upgradable` flag left on the item. Both
    // are needed, since a free cell and an equal gear are both accepted.
    struct Case {
        int column, row;
        bool accepted;
        bool merge;
        const char* what;
    };
    const Case cases[] = {
        {1, 0, true, false, "a free cell"},
        {1, 1, true, true, "an equal gear"},
        {2, 1, false, false, "an unequal gear"},
        {2, 0, true, true, "an equal fixed gear takes a merge"},
        {4, 0, false, false, "a motor's hidden cell"},
        {3, 1, false, false, "a locked cell"},
        {0, 1, false, false, "a shop slot"},
    };
    // Level 2, to equal both the placed gear at (1, 1) and the one the layout spawns at (2, 0).
    Gear* moving = Place(0, 0, GearType::Number, 2);
    DraggableItem* item = Item(moving);
    for (const Case& c : cases) {
        const glm::vec2 p = CellPosition(lastLayout(), c.column, c.row, {0.0f, 0.0f});
        // Only the entity moves; the gear stays attached to (0, 0), and the test judges it by
        // where it is.
        moving->GetEntity().SetPosition({p.x, p.y, 0.0f});
        EXPECT_EQ(item->EvaluatePlacement(), c.accepted) << c.what;
        // Checked for refused cells too: the equal gear sets the flag, and the unequal one right
        // after it must clear it again.
        EXPECT_EQ(item->upgradable, c.merge) << c.what;
    }
    (void)two;
    (void)bow;
}

// One board carries all three outcomes, so each step starts from what the one before left in the
// cells.
TEST_F(DragTest, MovingToAFreeCellMergingAndSnappingBack) {
    Board(EmptyGrid(3, 1));
    Gear* a = Place(0, 0, GearType::Weapon, 2);
    DragTo(a, At(Cell(1, 0)));
    EXPECT_EQ(Cell(1, 0)->attachedGear.Get(), a);
    EXPECT_FALSE(Cell(0, 0)->HasGear());
    EXPECT_EQ(a->GetEntity().Position(), Cell(1, 0)->GetEntity().Position());

    Gear* b = Place(2, 0, GearType::Weapon, 2);
    // In a merge the gear already in the cell survives and gains the level, while the dropped one
    // leaves its cell and returns to the pool.
    DragTo(b, At(Cell(1, 0)));
    EXPECT_EQ(Cell(1, 0)->attachedGear.Get(), a);
    EXPECT_EQ(a->gearLevel, 3) << "level 2 and 2 make 3";
    EXPECT_FALSE(Cell(2, 0)->HasGear());
    EXPECT_TRUE(pools->GenericGearPool->Holds(b));

    // Two level-4 gears do not merge: the dropped one goes back where it came from.
    a->gearLevel = 4;
    // Cell (0, 0) is free again because the first drag moved its gear to (1, 0).
    Gear* c = Place(0, 0, GearType::Weapon, 4);
    DragTo(c, At(Cell(1, 0)));
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), c);
    EXPECT_EQ(c->GetEntity().Position(), Cell(0, 0)->GetEntity().Position());
}

// Arms the gear first, then touches and releases it almost in place: the release has to launch a
// token and leave the gear where it was.
TEST_F(DragTest, AReleaseWithoutMovingIsATapThatFiresAnArmedGear) {
    Board(EmptyGrid(2, 1));
    Gear* g = Place(0, 0, GearType::Weapon);
    g->interactable = true;
    // Gears charge only in Combat but are dragged while arranging, so the state is switched for
    // the charge and then back.
    gm->state = GameManager::GameState::Combat;
    // The bow's ReloadCount is 3, so this single call charges it in full.
    g->OnRotationDone(3.0f);
    ASSERT_TRUE(g->readyToClick);
    gm->state = GameManager::GameState::GearArrange;
    int shots = 0;
    g->OnTokenLaunched.Subscribe([&](GearToken*) { ++shots; });
    drag->StartDrag(Item(g), At(g));
    drag->Drag(At(g) + glm::vec2(0.03f, 0.0f));  // under the 0.05 of a tap
    drag->EndDrag();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), g);
}

TEST_F(DragTest, AFixedGearBuzzesAndTheTutorialLimitsWhatMoves) {
    Board(GridLayout(3, 1, {{0, 0, false, GearType::Number, 1}, {1, 0}, {2, 0}}));
    // Spawned by the layout instead of by Place, which is what makes this gear fixed: a touch
    // plays its buzz and starts no drag.
    Gear* fixed = Cell(0, 0)->attachedGear.Get();
    drag->StartDrag(Item(fixed), At(fixed));
    EXPECT_FALSE(drag->isDragging);
    EXPECT_EQ(fixed->lastAnimTrigger, "Buzz");

    Gear* free = Place(1, 0, GearType::Number, 2);
    // While this is on, only items listed in `fixedDragItems` can be picked up. The list is still
    // empty, so even a movable gear stays put until it is added below.
    drag->EnableFixedDragging(true);
    drag->StartDrag(Item(free), At(free));
    EXPECT_FALSE(drag->isDragging) << "not among the allowed items";
    drag->fixedDragItems.emplace_back(Item(free));
    drag->StartDrag(Item(free), At(free));
    EXPECT_TRUE(drag->isDragging);
    drag->EndDrag();
}

TEST_F(DragTest, ATutorialStepTakesADropOnlyOnItsSlotAndOnlyAsItShows) {
    // A 1 to move from (0, 0); (1, 0) free; an equal 1 at (2, 0); an unequal 2 at (3, 0).
    Board(EmptyGrid(4, 1));
    Gear* moving = Place(0, 0, GearType::Number, 1);
    Gear* equal = Place(2, 0, GearType::Number, 1);
    Place(3, 0, GearType::Number, 2);
    DraggableItem* item = Item(moving);
    // `slot` and `target` are columns of the single row: where the tutorial wants the drop, and
    // where the gear is held.
    struct Case {
        bool playing;
        bool mergeStep;
        int slot;
        int target;
        bool accepted;
        bool merge;
        const char* what;
    };
    const Case cases[] = {
        {true, false, 1, 1, true, false, "a move step onto its free slot"},
        {true, false, 1, 2, false, false, "a move step refuses a merge elsewhere"},
        {true, false, 2, 2, false, false, "a move step refuses its slot when taken"},
        {true, true, 2, 2, true, true, "a merge step onto the equal gear in its slot"},
        {true, true, 2, 1, false, false, "a merge step refuses a free cell"},
        {true, true, 3, 3, false, false, "a merge step refuses an unequal gear in its slot"},
        {true, true, 1, 1, false, false, "a merge step refuses its slot when empty"},
        {false, false, 1, 2, true, true, "no tutorial playing: no restriction"},
    };
    // Every case writes all three tutorial fields, so nothing carries over. The last keeps slot 1
    // but holds the gear over column 2, which shows that the slot counts only while a tutorial
    // plays.
    for (const Case& c : cases) {
        drag->tutorialDrop.TutorialPlaying = c.playing;
        drag->tutorialDrop.CurrentSwipeIsMerge = c.mergeStep;
        drag->tutorialDrop.RestrictedDropSlot = Cell(c.slot, 0);
        moving->GetEntity().SetPosition(Cell(c.target, 0)->GetEntity().Position());
        EXPECT_EQ(item->EvaluatePlacement(), c.accepted) << c.what;
        EXPECT_EQ(item->upgradable, c.merge) << c.what;
    }
    // The loop moved only the entity and left it over column 2. DragTo starts from the gear's
    // position, so it has to be back over its own cell first.
    moving->GetEntity().SetPosition(Cell(0, 0)->GetEntity().Position());

    // By touch: the equal gear beside the slot takes no merge, and the gear goes back home.
    drag->tutorialDrop = {true, Cell(1, 0), false};
    // Without a tutorial this drop would merge, as the last case shows. Here the move step wants
    // (1, 0), so both gears keep level 1.
    DragTo(moving, At(Cell(2, 0)));
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), moving);
    EXPECT_EQ(equal->gearLevel, 1);
    DragTo(moving, At(Cell(1, 0)));
    EXPECT_EQ(Cell(1, 0)->attachedGear.Get(), moving);
    EXPECT_FALSE(Cell(0, 0)->HasGear());
}

TEST_F(DragTest, PurchasesMergesAndPerksCountTowardsMissions) {
    // Made before the first purchase, so that its counts include everything the test does.
    auto* missions = runtime->CreateEntity("Missions")->AddComponent<MissionTypes>();
    auto count = [missions](MissionTypesEnum kind) { return missions->Progress(kind); };
    Board(EmptyGrid(4, 1));
    // Far more than both offers cost, so no purchase here fails for lack of coins.
    coins->coins = 1000.0f;
    Gear* bow = Offer(Cell(0, 0), GearType::Weapon);
    DragTo(bow, At(Cell(2, 0)));
    ASSERT_TRUE(bow->draggableItem.iaPurchased);
    // Turns the emptied shop slot into an ordinary cell, which takes another gear further down.
    Cell(0, 0)->isOptionGearHolder = false;
    Gear* one = Offer(Cell(3, 0), GearType::Number);
    DragTo(one, At(Cell(1, 0)));
    ASSERT_TRUE(one->draggableItem.iaPurchased);
    // A purchase dropped on the board counts several times over: as a gear attached, as a gear
    // bought and under its own kind. Two offers therefore give 2, 2, 1 and 1.
    EXPECT_EQ(count(MissionTypesEnum::AttachGearsToGrid), 2);
    EXPECT_EQ(count(MissionTypesEnum::BuyGears), 2);
    EXPECT_EQ(count(MissionTypesEnum::PlaceWeaponGears), 1);
    EXPECT_EQ(count(MissionTypesEnum::PlaceNumberGears), 1);
    EXPECT_EQ(count(MissionTypesEnum::MergeGears), 0);

    // A bought gear moved to another cell is no purchase; a 1 dropped on the 1 makes a 2.
    Cell(3, 0)->isOptionGearHolder = false;
    Gear* other = Place(0, 0, GearType::Number, 1);
    // The bow is already paid for, so this move must leave BuyGears at 2.
    DragTo(bow, At(Cell(3, 0)));
    ASSERT_EQ(Cell(3, 0)->attachedGear.Get(), bow);
    // Level 1 onto level 1: the gear in the cell becomes level 2. That adds one merge, while
    // UpgradeGearLevel rises by the level reached and not by one.
    DragTo(other, At(Cell(1, 0)));
    ASSERT_EQ(one->gearLevel, 2);
    EXPECT_EQ(count(MissionTypesEnum::BuyGears), 2);
    EXPECT_EQ(count(MissionTypesEnum::MergeGears), 1);
    EXPECT_EQ(count(MissionTypesEnum::UpgradeGearLevel), 2) << "the merged gear's new level";

    // Every perk applied counts, also one whose effect lies elsewhere.
    helper->ApplyPerk(NewGear(GearType::Perk, 1, WeaponType::Arrow, PerkType::DamageBoost));
    EXPECT_EQ(count(MissionTypesEnum::UsePerks), 1);
}

// Sets the flag by hand, switches the state and checks what the drag manager made of it.
TEST_F(DragTest, TouchesFollowTheGameState) {
    struct Case {
        GameManager::GameState state;
        // For the states that force a value, `before` is its opposite, so the change shows.
        // Transitioning leaves the flag alone and is therefore tried from both values.
        bool before;
        bool after;
    };
    const Case cases[] = {{GameManager::GameState::Combat, true, false},
                          {GameManager::GameState::GearArrange, false, true},
                          {GameManager::GameState::Powerups, true, false},
                          {GameManager::GameState::Transitioning, true, true},
                          {GameManager::GameState::Transitioning, false, false}};
    Frames(1);  // the manager listens from its first frame
    for (const Case& c : cases) {
        drag->shouldDrag = c.before;
        // The drag manager reacts to the switch itself, so writing to gm->state would not do here.
        gm->SwitchGameState(c.state);
        EXPECT_EQ(drag->shouldDrag, c.after) << static_cast<int>(c.state);
    }
}

TEST_F(DragTest, AnOfferIsBoughtOnlyWithEnoughCoinsAndARewardedOneForNothing) {
    Board(EmptyGrid(4, 1));
    Gear* offer = Offer(Cell(0, 0), GearType::Weapon);  // the bow: 25 coins
    // One coin short of the price, so the drop on a free cell is refused and the balance stays as
    // it was.
    coins->coins = 24.0f;
    DragTo(offer, At(Cell(2, 0)));
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), offer) << "back in its shop slot";
    EXPECT_FALSE(offer->draggableItem.iaPurchased);
    EXPECT_FLOAT_EQ(coins->coins, 24.0f);

    // Exactly the price is enough, and leaves nothing.
    coins->coins = 25.0f;
    DragTo(offer, At(Cell(2, 0)));
    EXPECT_EQ(Cell(2, 0)->attachedGear.Get(), offer);
    EXPECT_TRUE(offer->draggableItem.iaPurchased);
    EXPECT_FLOAT_EQ(coins->coins, 0.0f);
    EXPECT_EQ(catalogue->WeaponRecord(kBow)->StoreLevel, 1) << "the next bow costs 25 + 12";

    // A rewarded offer with no ad to show: it goes back, and nothing is paid either way.
    Gear* free = Offer(Cell(1, 0), GearType::Weapon);
    free->SetRvOfferState(true);
    // Enough to pay 25, so the unchanged balance shows that the refused offer did not turn into an
    // ordinary purchase.
    coins->coins = 100.0f;
    DragTo(free, At(Cell(3, 0)));
    EXPECT_FALSE(free->draggableItem.iaPurchased);
    EXPECT_EQ(Cell(1, 0)->attachedGear.Get(), free);
    EXPECT_FLOAT_EQ(coins->coins, 100.0f);
}

TEST_F(DragTest, SellPricesAndTheZoneForgetsWhatWasOverIt) {
    struct Case {
        int price;
        int sells;
    };
    // 0.8 x price to the nearest, halves to even.
    const Case cases[] = {{15, 12}, {5, 4}, {25, 20}, {50, 40}, {0, 0}, {3, 2}};
    // Never placed on a board: only its gearPrice matters to SellPrice.
    Gear* g = NewGear(GearType::Weapon);
    // Only the price of 3 gives a fraction, 2.4, which goes down to 2. The others come out whole,
    // as 0.8 x 15 = 12.
    for (const Case& c : cases) {
        g->gearPrice = c.price;
        EXPECT_EQ(zone->SellPrice(*g), c.sells) << c.price;
    }

    Init::SetLevelUnlocked(1);
    Board(EmptyGrid(2, 1));
    Gear* sold = Place(0, 0, GearType::Weapon);  // price 25
    coins->coins = 0.0f;
    // The centre of the zone, where SetUp put it. The bow's 25 sells for 20, and the gear goes
    // back to the pool.
    DragTo(sold, {0.0f, -6.0f});
    EXPECT_FLOAT_EQ(coins->coins, 20.0f);
    EXPECT_TRUE(zone->inside.empty());
    EXPECT_TRUE(pools->GenericGearPool->Holds(sold));

    // A gear dragged over the zone and back leaves nothing behind that a later release could sell.
    Gear* kept = Place(1, 0, GearType::Weapon);
    drag->StartDrag(Item(kept), At(kept));
    drag->Drag({0.0f, -5.8f});
    // The zone notices the gear only as frames run, so the finger rests there for ten of them
    // before the list and the label are read.
    for (int i = 0; i < 10; ++i) {
        drag->Drag({0.0f, -6.0f});
        Frames(1);
    }
    EXPECT_EQ(zone->inside.size(), 1u);
    EXPECT_EQ(zone->priceLabel->Text(), "20");
    // Back over (0, 0), which the sold gear left free. The frames let the zone drop the gear from
    // its list before the release.
    for (int i = 0; i < 10; ++i) {
        drag->Drag(At(Cell(0, 0)));
        Frames(1);
    }
    drag->EndDrag();
    EXPECT_TRUE(zone->inside.empty());
    EXPECT_EQ(zone->priceLabel->Text(), "");
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), kept);
    // Still the 20 from the first sale: the second gear was moved, not sold.
    EXPECT_FLOAT_EQ(coins->coins, 20.0f);
}

}  // namespace
}  // namespace game
