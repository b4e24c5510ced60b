// The board's cells: building a layout, configured gears and motors, attaching and detaching,
// alignment against neighbours, the layout per level, paid locks and the grid helpers.
#include "game/board/grid_helpers.h"
#include "game/core/profile_keys.h"
#include "tests/game/board/board_rig.h"

namespace game {
namespace {

using testing::BoardTest;
using testing::CellSpec;
using testing::EmptyGrid;
using testing::GridLayout;

// EmptyGrid takes columns before rows, so (3, 2) gives six cells, and Cell takes the column first
// as well: Cell(0, 1) is under the top left cell and Cell(1, 0) is to its right. A corner has only
// two links, so its top and left neighbours must stay null rather than wrap round to the far side.
TEST_F(BoardTest, TheBuilderPlacesCellsByColumnAndRowAndLinksThem) {
    StartBoard(EmptyGrid(3, 2));
    ASSERT_EQ(built.cells.size(), 6u);
    GearHolder* topLeft = Cell(0, 0);
    GearHolder* below = Cell(0, 1);
    ASSERT_TRUE(topLeft && below);
    EXPECT_GT(topLeft->GetEntity().Position().y, below->GetEntity().Position().y) << "row 0 is the top row";
    EXPECT_LT(topLeft->GetEntity().Position().x, Cell(1, 0)->GetEntity().Position().x);
    EXPECT_EQ(topLeft->bottomNeighbor.Get(), below);
    EXPECT_EQ(topLeft->rightNeighbor.Get(), Cell(1, 0));
    EXPECT_EQ(topLeft->topNeighbor.Get(), nullptr);
    EXPECT_EQ(topLeft->leftNeighbor.Get(), nullptr);
    ASSERT_TRUE(topLeft->cellCollider);
    EXPECT_TRUE(topLeft->cellCollider->IsTrigger());
    EXPECT_EQ(holder->GetCurrentGrid(), built.grid);
}

TEST_F(BoardTest, AConfiguredNumberGearOfFourSpawnsTheThirdRecordFixedWithItsScrews) {
    StartBoard(GridLayout(2, 1, {{0, 0, false, GearType::Number, 4}, {1, 0}}));
    Gear* gear = Cell(0, 0)->attachedGear.Get();
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->gearType, GearType::Number);
    EXPECT_EQ(gear->gearLevel, 4) << "the record at index log2(4) = 2 holds the value 4";
    EXPECT_EQ(gear->gearPrice, 48);
    // The configured gear locks the cell itself, not only its own dragging. Both ways of emptying
    // the cell are tried below, because each has to refuse a fixed gear.
    EXPECT_TRUE(Cell(0, 0)->lockGear);
    EXPECT_TRUE(Cell(0, 0)->HoldsFixedGear());
    EXPECT_TRUE(gear->lockedScrews->ActiveSelf());
    EXPECT_TRUE(gear->draggableItem.iaPurchased);
    Cell(0, 0)->DetachGear();
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), gear) << "a fixed gear cannot be lifted";
    Cell(0, 0)->DestroyGear();
    EXPECT_EQ(Cell(0, 0)->attachedGear.Get(), gear) << "nor flushed";
}

// GetSpawnGearData reads the cell's spawn fields at each call, so one bare cell without a board
// can be set up anew for every row of the table. A type or value that has no record gives an empty
// optional, not a default gear.
TEST_F(BoardTest, ConfiguredRecordsByTypeAndTheirGaps) {
    struct Case {
        GearType type;
        int numberLevel;
        WeaponType weapon;
        bool found;
        // Compared for number gears alone; in the weapon and None rows this value is not looked
        // at.
        int level;
    };
    // A number's record index is log2 of its value, rounded down: 1 gives 0, 3 gives 1 (the record
    // of value 2) and 16 gives 4. 32 would need index 5, which has no record, and 0 has no
    // logarithm, so both find nothing.
    const Case cases[] = {
        {GearType::Number, 1, kBow, true, 1},
        {GearType::Number, 2, kBow, true, 2},
        {GearType::Number, 3, kBow, true, 2},  // between powers of two: rounds down
        {GearType::Number, 16, kBow, true, 16},
        {GearType::Number, 32, kBow, false, 0},
        {GearType::Number, 0, kBow, false, 0},
        {GearType::Weapon, 1, kRocket, true, 1},
        {GearType::Weapon, 1, WeaponType::Darts, true, 1},  // a slot without a record still has its entry
        {GearType::None, 1, kBow, false, 0},
    };
    GearHolder* cell = runtime->CreateEntity("Cell")->AddComponent<GearHolder>();
    for (const Case& c : cases) {
        // All three fields are written on every pass, because the same cell serves every case and
        // would otherwise keep a setting from the row before.
        cell->spawnGearType = c.type;
        cell->spawnNumberLevel = c.numberLevel;
        cell->spawnWeaponType = c.weapon;
        const std::optional<GearData> record = cell->GetSpawnGearData();
        EXPECT_EQ(record.has_value(), c.found) << static_cast<int>(c.type) << " " << c.numberLevel;
        // An empty optional must not be dereferenced, so the value is read only when a record came
        // back.
        if (record && c.type == GearType::Number) {
            EXPECT_EQ(record->Level, c.level);
        }
    }
    // Perks are checked apart from the table, since its rows have no perk column.
    cell->spawnGearType = GearType::Perk;
    cell->spawnPerkType = PerkType::Armor;
    ASSERT_TRUE(cell->GetSpawnGearData());
    EXPECT_EQ(cell->GetSpawnGearData()->PerkType, PerkType::Armor);
}

TEST_F(BoardTest, ACellWithoutARecordStaysEmptyWithAWarning) {
    engine::LogCapture log;
    // The records have to go before StartBoard, which looks them up while it fills the cells. The
    // log capture is opened earlier still, so that it hears the warning given during the build.
    catalogue->NumberGearData.clear();
    StartBoard(GridLayout(1, 1, {{0, 0, false, GearType::Number, 2}}));
    EXPECT_FALSE(Cell(0, 0)->HasGear());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "GearHolder: Unable to find GearData for spawn configuration."));
}

TEST_F(BoardTest, AMotorCellSpawnsAMotorThatStandsInForTheCell) {
    StartBoard(GridLayout(2, 1, {{0, 0, true}, {1, 0}}));
    GearTrigger* motor = Cell(0, 0)->triggerIfApplicable.Get();
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->GearHolder.Get(), Cell(0, 0));
    EXPECT_EQ(built.grid->triggerGearHolders.size(), 1u);
    // The motor is already linked to its cell when StartBoard returns, but the hidden cell is
    // checked only after a frame has run.
    Frames(1);
    EXPECT_FALSE(Cell(0, 0)->GetEntity().ActiveSelf()) << "the motor hides its cell";
    EXPECT_FALSE(Cell(0, 0)->IsUsable());
    EXPECT_EQ(motor->GetEntity().Position(), Cell(0, 0)->GetEntity().Position());
}

// Attaching and detaching each set or clear both ends of the link, the cell's gear and the gear's
// holder, and each costs exactly one rebind. Listeners get true for an attach and false for a
// detach, in that order.
TEST_F(BoardTest, AttachAndDetachTellTheCellsListenersAndRebind) {
    StartBoard(EmptyGrid(2, 1));
    std::vector<bool> heard;
    Cell(0, 0)->OnGearAttached.Subscribe([&](bool attached, GearHolder*) { heard.push_back(attached); });
    const int before = manager->rebindCount;
    Gear* gear = Place(0, 0, GearType::Weapon);
    EXPECT_EQ(gear->attachedHolder.Get(), Cell(0, 0));
    EXPECT_EQ(manager->rebindCount, before + 1);
    Cell(0, 0)->DetachGear();
    EXPECT_FALSE(Cell(0, 0)->HasGear());
    EXPECT_EQ(gear->attachedHolder.Get(), nullptr);
    EXPECT_EQ(manager->rebindCount, before + 2);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    // Flushing an unplaced gear neither rebinds nor tells the listeners, and the gear goes home.
    Cell(0, 0)->AttachGear(gear);
    // The attach just above was heard and counted too, so the record is emptied and the rebind
    // count read again; what follows then measures DestroyGear alone.
    heard.clear();
    const int attachedRebinds = manager->rebindCount;
    Cell(0, 0)->DestroyGear();
    EXPECT_FALSE(Cell(0, 0)->HasGear());
    EXPECT_EQ(manager->rebindCount, attachedRebinds);
    EXPECT_TRUE(heard.empty());
    // The cell lets go of the gear at once, but the pool takes it back only after the shrink has
    // played, so it is not yet home here and is home 30 frames later.
    EXPECT_FALSE(pools->GenericGearPool->Holds(gear));
    Frames(30);  // the 0.4 s shrink
    EXPECT_TRUE(pools->GenericGearPool->Holds(gear));
}

TEST_F(BoardTest, ANewGearTakesItsDirectionAndAngleFromItsNeighbours) {
    StartBoard(EmptyGrid(3, 1));
    GearHolder* middle = Cell(1, 0);
    Gear* gear = NewGear(GearType::Weapon);
    GearController* mine = gear->gearController.Get();
    // Every angle expected below rests on twelve teeth: a pitch of 30 degrees and half a pitch of
    // 15. Another tooth count would make the table wrong, so the test stops here.
    ASSERT_EQ(mine->teeth, 12);
    EXPECT_FALSE(middle->AlignGearWithNeighbors(gear)) << "no neighbour decides anything";

    // Beside a motor: Left when the motor turns positively, Right otherwise.
    GearTrigger* motor = pools->GetGearTrigger(Cell(0, 0)->GetEntity().Position());
    // The motor is put into the cell by hand, which lets the test turn it both ways through
    // RotationSpeed and see the same neighbour decide for Left and then Right.
    Cell(0, 0)->triggerIfApplicable = motor;
    motor->RotationSpeed = 100.0f;
    ASSERT_TRUE(middle->AlignGearWithNeighbors(gear));
    EXPECT_EQ(mine->rotationDirection, ERotationDirection::Left);
    motor->RotationSpeed = -100.0f;
    middle->AlignGearWithNeighbors(gear);
    EXPECT_EQ(mine->rotationDirection, ERotationDirection::Right);
    // With the motor gone, the gear placed on the other side is the only neighbour left to decide
    // the direction and the angle.
    Cell(0, 0)->triggerIfApplicable.Reset();

    // Beside a gear: the opposite direction, and half a tooth (pitch 360 / 12 = 30) off its phase.
    Gear* neighbour = Place(2, 0, GearType::Number);
    GearController* theirs = neighbour->gearController.Get();
    struct Case {
        float theirAngle;
        ERotationDirection theirDirection;
        float myAngle;
        ERotationDirection myDirection;
    };
    // The neighbour's angle is reduced to its place within one pitch. Below 15 the new gear starts
    // at 15, otherwise at 0, so a neighbour at 40 leaves 10 and gives 15, while one at 20 gives 0.
    // The direction is the opposite of the neighbour's in each row.
    const Case cases[] = {
        {40.0f, ERotationDirection::Right, 15.0f, ERotationDirection::Left},  // 40 mod 30 = 10 < 15
        {20.0f, ERotationDirection::Left, 0.0f, ERotationDirection::Right},   // 20 >= 15
        {0.0f, ERotationDirection::Right, 15.0f, ERotationDirection::Left},
        {15.0f, ERotationDirection::Right, 0.0f, ERotationDirection::Left},  // exactly half: not below
    };
    for (const Case& c : cases) {
        theirs->currentAngle = c.theirAngle;
        theirs->rotationDirection = c.theirDirection;
        ASSERT_TRUE(middle->AlignGearWithNeighbors(gear));
        EXPECT_FLOAT_EQ(mine->currentAngle, c.myAngle) << c.theirAngle;
        EXPECT_EQ(mine->rotationDirection, c.myDirection) << c.theirAngle;
    }
    middle->AttachGear(gear);
    EXPECT_FLOAT_EQ(mine->rotatingTransform->LocalRotation(), mine->currentAngle)
        << "the turning part starts at the aligned angle";
}

TEST_F(BoardTest, TheLayoutShownIsTheCurrentLevelsAndNoneBeyondTheLast) {
    std::vector<engine::Ref<ActiveGrid>> grids;
    for (int i = 0; i < 7; ++i) {
        grids.emplace_back(runtime->CreateEntity("Grid")->AddComponent<ActiveGrid>());
    }
    // The level is stored before the holder is created, so the holder finds level 3 from the start
    // and shows grid 3 alone.
    Init::SetCurrentLevelSelected(3);
    auto* boards = runtime->CreateEntity("Boards")->AddComponent<ActiveGridHolder>(grids);
    EXPECT_EQ(boards->GetCurrentGrid(), grids[3].Get());
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(grids[static_cast<std::size_t>(i)]->GetEntity().ActiveSelf(), i == 3) << i;
    }
    // Seven grids have the indices 0 to 6, so 7 is the first level without one. GetCurrentGrid
    // looks the level up on each call, which is why the same holder can answer differently from
    // here on.
    Init::SetCurrentLevelSelected(7);
    EXPECT_EQ(boards->GetCurrentGrid(), nullptr);
    // A stored level is never negative: -1 reads as the first level.
    Init::SetCurrentLevelSelected(-1);
    EXPECT_EQ(boards->GetCurrentGrid(), grids[0].Get());
    Init::SetCurrentLevelSelected(0);
}

TEST_F(BoardTest, TheMotorCellsAreTheCellsThatSpawnMotors) {
    StartBoard(GridLayout(3, 1, {{0, 0, true}, {1, 0}, {2, 0, true}}));
    // StartBoard has already filled this list, so it is emptied first; the two entries found
    // afterwards can only come from FindTriggerHolders. They keep the order of the cells.
    built.grid->triggerGearHolders.clear();
    built.grid->FindTriggerHolders();
    ASSERT_EQ(built.grid->triggerGearHolders.size(), 2u);
    EXPECT_EQ(built.grid->triggerGearHolders[0].Get(), built.cells[0]);
    EXPECT_EQ(built.grid->triggerGearHolders[1].Get(), built.cells[2]);
}

// ------------------------------------------------------------------------------------------ locks

class LockTest : public BoardTest {
protected:
    // Two cells side by side, with a lock of price 30 over cell index 1, which is Cell(1, 0). The
    // locker index becomes the end of the stored key, GridLocker_Level1Right.
    BoardLayoutData LockedLayout() {
        BoardLayoutData layout = EmptyGrid(2, 1);
        GridLockerData lock;
        lock.lockerIndex = "Level1Right";
        lock.price = 30;
        lock.cells = {1};
        layout.lockers.push_back(lock);
        return layout;
    }
};

TEST_F(LockTest, TooFewCoinsOpenNothingAndExactlyThePriceOpensTheCells) {
    StartBoard(LockedLayout());
    Frames(1);  // the locks load on their first frame
    GridLocker* lock = built.lockers.at(0);
    EXPECT_EQ(lock->PlayerPrefKey(), "GridLocker_Level1Right");
    EXPECT_FALSE(lock->IsUnlocked());
    EXPECT_FALSE(Cell(1, 0)->cellCollider->Enabled()) << "a locked cell takes no drop";
    EXPECT_FALSE(Cell(1, 0)->IsUsable());
    EXPECT_TRUE(lock->GetEntity().ActiveSelf());

    engine::LogCapture log;
    coins->coins = 29.0f;
    lock->OnClick();
    EXPECT_FALSE(lock->IsUnlocked());
    EXPECT_FLOAT_EQ(coins->coins, 29.0f);
    EXPECT_TRUE(log.ContainsText("Not enough coins to unlock this grid locker!"));
    // Asks for the key itself and not its value: a refused click must store nothing, not even a 0.
    EXPECT_FALSE(Prefs().HasKey("GridLocker_Level1Right"));

    coins->coins = 30.0f;
    lock->OnClick();
    EXPECT_TRUE(lock->IsUnlocked());
    EXPECT_FLOAT_EQ(coins->coins, 0.0f);
    EXPECT_TRUE(Cell(1, 0)->cellCollider->Enabled());
    EXPECT_FALSE(lock->GetEntity().ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("GridLocker_Level1Right", 0), 1);
    // The purse is filled to the full price again, so a second payment would be possible and would
    // show as a drop to 0.
    coins->coins = 30.0f;
    lock->OnClick();
    EXPECT_FLOAT_EQ(coins->coins, 30.0f) << "an open lock is not paid again";
}

TEST_F(LockTest, AnOpenedLockIsStillOpenAfterARestart) {
    StartBoard(LockedLayout());
    Frames(1);
    coins->coins = 100.0f;
    built.lockers.at(0)->OnClick();
    ASSERT_TRUE(built.lockers.at(0)->IsUnlocked());

    // A new program on the same profile: the next battle's lock of the same index is open at once.
    TearDown();
    // The profile outlives this restart but the board does not. The lock and the cell are
    // therefore fetched again from the new board, as pointers taken before it would refer to
    // destroyed objects.
    SetUp();
    StartBoard(LockedLayout());
    Frames(1);
    EXPECT_TRUE(built.lockers.at(0)->IsUnlocked());
    EXPECT_TRUE(Cell(1, 0)->cellCollider->Enabled());
    EXPECT_FALSE(built.lockers.at(0)->GetEntity().ActiveSelf());
}

// SetUnlocked is the direct way in, without a click. Each call has to bring the stored flag and
// the cell's collider into line, and locking again must also bring the lock back into view.
TEST_F(LockTest, SetUnlockedBothWaysIsStored) {
    StartBoard(LockedLayout());
    Frames(1);
    GridLocker* lock = built.lockers.at(0);
    lock->SetUnlocked(true);
    EXPECT_EQ(Prefs().GetInt(lock->PlayerPrefKey(), 0), 1);
    EXPECT_TRUE(Cell(1, 0)->cellCollider->Enabled());
    lock->SetUnlocked(false);
    // The default of 7 tells a stored 0 from a missing key, which a default of 0 would hide.
    EXPECT_EQ(Prefs().GetInt(lock->PlayerPrefKey(), 7), 0);
    EXPECT_FALSE(Cell(1, 0)->cellCollider->Enabled());
    EXPECT_TRUE(lock->GetEntity().ActiveSelf());
}

// ------------------------------------------------------------------------------------------ helpers

TEST_F(BoardTest, GridContainerRowsColumnsAndNeighbours) {
    StartBoard(EmptyGrid(3, 2));
    auto* grid = runtime->CreateEntity("Container")->AddComponent<GearGridContainer>();
    grid->rows = 2;
    grid->columns = 3;
    for (GearHolder* c : built.cells) grid->activeGearHolders.emplace_back(c);
    // With three columns index 4 is row 4 / 3 = 1 and column 4 % 3 = 1. Positions are given row
    // first, so index 5 is (1, 2), and (-1, -1) stands for a holder that is not found.
    EXPECT_EQ(grid->GetRow(4), 1);
    EXPECT_EQ(grid->GetColumn(4), 1);
    EXPECT_EQ(grid->GetGearHolderPosition(built.cells[5]), std::make_pair(1, 2));
    EXPECT_EQ(grid->GetGearHolderPosition(nullptr), std::make_pair(-1, -1));
    EXPECT_EQ(grid->GetNeighbor(0, 1), built.cells[1]);
    EXPECT_EQ(grid->GetNeighbor(2, 0), nullptr);
    // Only the counting of rows turns over, the list stays as it is: row 0, column 1 is now index
    // (2 - 1 - 0) x 3 + 1 = 4.
    grid->isRow0AtBottom = true;
    EXPECT_EQ(grid->GetNeighbor(0, 1), built.cells[4]) << "row 0 counted from the bottom";
    EXPECT_EQ(grid->GetNeighbors(built.cells[0]).size(), 2u);
    grid->isRow0AtBottom = false;
    // A width of zero must not be divided by; the row is then 0 and the column is the index
    // itself.
    grid->columns = 0;
    EXPECT_EQ(grid->GetRow(4), 0);
    EXPECT_EQ(grid->GetColumn(4), 4);
    // The real width is needed again, since the search below steps between neighbours by row and
    // column.
    grid->columns = 3;

    // The search to (0, 0) passes through cells that hold gears only.
    Gear* far = Place(2, 1, GearType::Number);
    EXPECT_FALSE(grid->IsIndirectlyConnectedToZeroZero(far));
    Place(1, 1, GearType::Number);
    EXPECT_FALSE(grid->IsIndirectlyConnectedToZeroZero(far)) << "(0, 1) and (0, 0) are still empty";
    Place(0, 1, GearType::Number);
    EXPECT_FALSE(grid->IsIndirectlyConnectedToZeroZero(far)) << "an empty (0, 0) is no step";
    Place(0, 0, GearType::Number);
    EXPECT_TRUE(grid->IsIndirectlyConnectedToZeroZero(far));
    EXPECT_FALSE(grid->IsIndirectlyConnectedToZeroZero(nullptr));
}

TEST_F(BoardTest, SelectionGridFindsTheFirstFreeCell) {
    StartBoard(EmptyGrid(2, 1));
    auto* selection = runtime->CreateEntity("Selection")->AddComponent<SelectionGrid>();
    // The panel gets its gears from this callback, so each spawn places a new one.
    selection->gearTemplate = [this] { return NewGear(GearType::Number); };
    EXPECT_EQ(selection->GetAvailableHolder(), built.cells[0]);
    selection->SpwanGear();
    Gear* first = built.cells[0]->attachedGear.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(selection->IfGearOnSelectionPanel(first, 1));
    EXPECT_FALSE(selection->IfGearOnSelectionPanel(first, 2));
    // The second gear takes the last of the two cells, after which null is the answer for a full
    // panel.
    selection->SpwanGear();
    EXPECT_EQ(selection->GetAvailableHolder(), nullptr);
    selection->SpwanGear();  // no room: nothing happens
}

}  // namespace
}  // namespace game
