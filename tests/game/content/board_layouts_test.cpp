// The board layouts: the shipped boards.json gives every level a board a new player can fight with and a
// later player can grow, and every fault a designer can make in the file is refused with its field.
#include "game/content/board_layouts_reader.h"
#include "game/content/game_content.h"
#include "game/screens/screens.h"
#include "tests/game/content/content_test_support.h"
#include "tests/game/game_test_support.h"

#include <fmt/format.h>

#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace game {
namespace {

using nlohmann::json;
using testing::GameTest;

// Checks board content at three levels. The ShippedBoardsTest cases load the real content through
// the runtime and measure each level's layout with the small helpers below. The BoardLayoutsFile
// cases need no runtime: they edit an in-memory document of two layouts, pass it through Read and
// compare the parsed cells or the exact refusal. The last test changes a copy of the shipped
// boards against the level catalogue and expects start-up to be refused. Throughout, a cell is
// known by its index in its layout's cell list; links and locks hold such indices, with -1 for no
// neighbour.
bool IsFixedGear(const BoardCellData& c) {
    return c.spawnGearOnStart && !c.spawnMotorGear;
}

// Drops the -1 links, so every number returned can index the layout's cells directly. A corner
// such as a1 of a 3x3 board (top -1, bottom 3, left -1, right 1) gives {3, 1}.
std::vector<int> NeighboursOf(const BoardCellData& c) {
    std::vector<int> out;
    for (int n : {c.top, c.bottom, c.left, c.right}) {
        if (n >= 0) out.push_back(n);
    }
    return out;
}

// Merges the cells of all the layout's locks into one set, so that a test can ask whether a cell
// is shut without caring which lock shuts it.
std::set<int> LockedCells(const BoardLayoutData& l) {
    std::set<int> out;
    for (const GridLockerData& lock : l.lockers) out.insert(lock.cells.begin(), lock.cells.end());
    return out;
}

int MotorCount(const BoardLayoutData& l) {
    int n = 0;
    for (const BoardCellData& c : l.cells) n += c.spawnMotorGear ? 1 : 0;
    return n;
}

// Holds the loaded content and the level map for the tests. Both are plain pointers into what the
// runtime holds, so they are usable only while the runtime lives.
class ShippedBoardsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        StartRuntime();
        content = &runtime->Get<GameContent>();
        // The map is looked up after the load, and both steps are ASSERTs: a fatal failure in
        // SetUp keeps the test body from running on a null map.
        ASSERT_TRUE(content->Load(testing::SourceData()));
        map = content->FindAsset(GameContent::kMapAssetPath);
        ASSERT_NE(map, nullptr);
    }
    // Goes from level to layout in two steps, since levelLayouts holds an index into layouts and
    // several levels may share one layout. Neither index is checked here; the first test below
    // asserts the range of the stored ones.
    const BoardLayoutData& LayoutOfLevel(std::size_t level) const {
        const BoardLayoutsData& b = content->Boards();
        return b.layouts[static_cast<std::size_t>(b.levelLayouts[level])];
    }
    GameContent* content = nullptr;
    const Map* map = nullptr;
};

TEST_F(ShippedBoardsTest, EveryLevelHasABoardAndEveryLockItsOwnKey) {
    const BoardLayoutsData& boards = content->Boards();
    ASSERT_EQ(boards.levelLayouts.size(), map->waveDatas.size());
    // Declared outside the layout loop, so a key used in two different layouts is caught just like
    // one used twice in the same layout.
    std::set<std::string> keys;
    for (std::size_t level = 0; level < boards.levelLayouts.size(); ++level) {
        // ASSERT rather than EXPECT: an index out of range ends the test here. LayoutOfLevel casts
        // the same value to an unsigned index, where a negative one would become huge.
        ASSERT_GE(boards.levelLayouts[level], 0) << level;
        ASSERT_LT(boards.levelLayouts[level], static_cast<int>(boards.layouts.size())) << level;
    }
    for (const BoardLayoutData& l : boards.layouts) {
        for (const GridLockerData& lock : l.lockers) {
            EXPECT_NE(lock.lockerIndex, "Locker1");
            // insert reports false in second when the key is already in the set, so the second
            // holder of a key is the one named in the failure.
            EXPECT_TRUE(keys.insert(lock.lockerIndex).second) << lock.lockerIndex << " is shared";
        }
    }
}

TEST_F(ShippedBoardsTest, TheFirstLevelIsASmallWorkingMachine) {
    const BoardLayoutData& first = LayoutOfLevel(0);
    // Counts grid positions, columns times rows, so a spot without a cell counts too. A 3x3 board
    // gives 9 and a 4x3 board 12.
    EXPECT_LE(first.columns * first.rows, 12) << "3x3 or 4x3 at most";
    EXPECT_EQ(MotorCount(first), 1);
    // A new player fights at once: a fixed Bullet gear turns beside the motor.
    bool bulletBesideMotor = false;
    for (const BoardCellData& c : first.cells) {
        if (!c.spawnMotorGear) continue;
        for (int n : NeighboursOf(c)) {
            const BoardCellData& g = first.cells[static_cast<std::size_t>(n)];
            // The gear's type is looked at only once the cell is known to hold a fixed gear, and
            // the weapon type only once that gear is a weapon. The flag is kept with ||, so a
            // later neighbour cannot undo a match.
            bulletBesideMotor = bulletBesideMotor || (IsFixedGear(g) && g.spawnGearType == GearType::Weapon &&
                                                      g.spawnWeaponType == WeaponType::Bullet);
        }
    }
    EXPECT_TRUE(bulletBesideMotor);
}

// Walks the levels in order and compares each board with the one before it. The starting value 0
// lets the first level pass, and boards of equal size pass as well.
TEST_F(ShippedBoardsTest, BoardsGrowAndEveryMotorHasRoomToDrive) {
    const BoardLayoutsData& boards = content->Boards();
    int previousCells = 0;
    for (std::size_t level = 0; level < boards.levelLayouts.size(); ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const BoardLayoutData& l = LayoutOfLevel(level);
        EXPECT_GE(l.columns * l.rows, previousCells) << "a later board is never smaller";
        previousCells = l.columns * l.rows;
        // Built once per level, because the neighbour loop below looks into it for each neighbour
        // of each motor.
        const std::set<int> locked = LockedCells(l);
        for (const BoardCellData& c : l.cells) {
            if (!c.spawnMotorGear) continue;
            // Free for the player's own gears: no motor, no lock, no fixed gear.
            int free = 0;
            for (int n : NeighboursOf(c)) {
                const BoardCellData& o = l.cells[static_cast<std::size_t>(n)];
                // A cell counts when it passes all three tests. On the first board the motor b2
                // touches 1, 7, 3 and 5; cell 5 holds the fixed gear, so at most three are left. A
                // motor in a corner has two neighbours at most, so both of them must be free.
                free += (!o.spawnMotorGear && !IsFixedGear(o) && !locked.contains(n)) ? 1 : 0;
            }
            EXPECT_GE(free, 2) << "motor " << c.id;
        }
        for (const GridLockerData& lock : l.lockers) {
            EXPECT_GE(lock.cells.size(), 1u);
            EXPECT_LE(lock.cells.size(), 3u);
            for (int j : lock.cells) {
                const BoardCellData& c = l.cells[static_cast<std::size_t>(j)];
                // A cell is on the rim when it lies in the first or last column or row. On a 4x3
                // board that leaves two inner cells, columns 1 and 2 of row 1; on a 3x3 board just
                // the middle one.
                EXPECT_TRUE(c.column == 0 || c.row == 0 || c.column == l.columns - 1 || c.row == l.rows - 1)
                    << lock.lockerIndex << " shuts the inner cell " << c.id;
            }
        }
        EXPECT_GE(MotorCount(l), 1);
        EXPECT_LE(MotorCount(l), 4);
    }
    const BoardLayoutData& last = LayoutOfLevel(boards.levelLayouts.size() - 1);
    // 5x4 gives 20 and 5x5 gives 25, so both pass; again positions are counted, not listed cells.
    EXPECT_GE(last.columns * last.rows, 20) << "5x4 or 5x5 by the end";
    EXPECT_GE(MotorCount(last), 2);
}

TEST_F(ShippedBoardsTest, CellsAreLinkedByTheGridAndMotorsSpawnAsMotors) {
    const BoardLayoutData& first = LayoutOfLevel(0);
    // Listed row by row: a1 b1 c1 / a2 b2 c2 / a3 b3 c3, so b2 (index 4) touches b1 1, b3 7, a2 3, c2 5.
    ASSERT_EQ(first.cells.size(), 9u);
    const BoardCellData& motor = first.cells[4];
    EXPECT_EQ(motor.id, "b2");
    // The four links are compared as one vector in the order top, bottom, left, right, so a
    // failure prints them together.
    EXPECT_EQ((std::vector<int>{motor.top, motor.bottom, motor.left, motor.right}),
              (std::vector<int>{1, 7, 3, 5}));
    const BoardCellData& corner = first.cells[0];
    EXPECT_EQ((std::vector<int>{corner.top, corner.bottom, corner.left, corner.right}),
              (std::vector<int>{-1, 3, -1, 1}));
    // The start-of-battle spawn makes the motor: the cell is marked as a motor cell that spawns a fixed
    // motor, never a gear.
    EXPECT_TRUE(motor.spawnMotorGear && motor.spawnGearOnStart && motor.lockGear);
    // The type comes from the load, not from the file: the reader refuses a gear type on a motor
    // cell, and refuses Trigger on a configured gear.
    EXPECT_EQ(motor.spawnGearType, GearType::Trigger);
    const BoardCellData& bullet = first.cells[5];
    EXPECT_TRUE(bullet.spawnGearOnStart && bullet.lockGear && !bullet.spawnMotorGear);
    ASSERT_EQ(first.lockers.size(), 1u);
    // Index 8 is c3, the bottom right corner (2 * 3 + 2), which does not touch the motor at 4.
    EXPECT_EQ(first.lockers[0].cells, std::vector<int>{8});
}

// A small file of two layouts, edited case by case.
json Fixture() {
    // Each call parses a new document, so one case's edits never reach another. The cases address
    // cells by index: in "Test" a1 is 0, b1 1, c1 2, a2 3, b2 4 and c2 5; in "Other" m is 0 and g
    // is 1. No cell has links, so all neighbours come from the grid, and the levels are listed
    // backwards on purpose of the order check below.
    return json::parse(R"({
      "layouts": [
        {"name": "Test", "columns": 3, "rows": 2,
         "cells": [
           {"id": "a1", "column": 0, "row": 0},
           {"id": "b1", "column": 1, "row": 0, "spawnMotorGear": true},
           {"id": "c1", "column": 2, "row": 0, "spawnGearOnStart": true, "spawnGearType": "Weapon",
            "spawnWeaponType": "Bullet"},
           {"id": "a2", "column": 0, "row": 1},
           {"id": "b2", "column": 1, "row": 1},
           {"id": "c2", "column": 2, "row": 1, "spawnGearOnStart": true, "spawnGearType": "Number",
            "spawnNumberLevel": 4}],
         "lockers": [{"lockerIndex": "Test.a2", "price": 40, "cells": ["a2"]}]},
        {"name": "Other", "columns": 2, "rows": 1,
         "cells": [
           {"id": "m", "column": 0, "row": 0, "spawnMotorGear": true},
           {"id": "g", "column": 1, "row": 0, "spawnGearOnStart": true, "spawnGearType": "Perk",
            "spawnPerkType": "Coins"}],
         "lockers": []}
      ],
      "levels": [{"level": 1, "layout": "Other"}, {"level": 0, "layout": "Test"}]
    })");
}

// Turns the document back into text, so a case passes through the same text reader as a file
// would. The result and the two strings come back through the parameters.
bool Read(const json& doc, BoardLayoutsData& out, std::string& field, std::string& why) {
    ContentRecords records;
    const bool ok = ReadContentText(ContentKind::Boards, doc.dump(), records, field, why);
    // Copied even when the read was refused, so callers look at out only after a true result.
    out = records.boards;
    return ok;
}

TEST(BoardLayoutsFile, ExplicitLinksCutWhatTheGridWouldJoin) {
    BoardLayoutsData boards;
    std::string field, why;
    ASSERT_TRUE(Read(Fixture(), boards, field, why)) << field << ": " << why;
    // The position is the level and the value the layout's index: level 0 is on "Test" (0) and
    // level 1 on "Other" (1), although the file lists level 1 first.
    EXPECT_EQ(boards.levelLayouts, (std::vector<int>{0, 1})) << "levels listed in any order";
    const BoardCellData& c2 = boards.layouts[0].cells[5];
    EXPECT_EQ(c2.spawnNumberLevel, 4);
    // The fixture never sets lockGear on this cell; the reader sets it because the cell configures
    // a gear.
    EXPECT_TRUE(c2.lockGear) << "a configured gear is fixed";
    EXPECT_EQ(boards.layouts[1].cells[1].spawnPerkType, PerkType::Coins);
    EXPECT_EQ(boards.layouts[0].lockers[0].cells, std::vector<int>{3});

    // a2 and b2 stand side by side, but a wall runs between them: both sides leave the link out.
    json doc = Fixture();
    // A cell with a links object gets just the links it lists. The links to a1, b1 and c2 must
    // therefore be repeated here, because those cells still take theirs from the grid and a link
    // missing on one side is refused.
    doc["layouts"][0]["cells"][3]["links"] = {{"top", "a1"}};
    doc["layouts"][0]["cells"][4]["links"] = {{"top", "b1"}, {"right", "c2"}};
    // This read replaces the contents of boards, so c2 above, a reference into the earlier cells,
    // must not be used from here on.
    ASSERT_TRUE(Read(doc, boards, field, why)) << field << ": " << why;
    const auto& cells = boards.layouts[0].cells;
    // a2 keeps a1 above it (0), and its right link is -1 although b2 stands there.
    EXPECT_EQ((std::vector<int>{cells[3].top, cells[3].bottom, cells[3].left, cells[3].right}),
              (std::vector<int>{0, -1, -1, -1}));
    EXPECT_EQ((std::vector<int>{cells[4].top, cells[4].bottom, cells[4].left, cells[4].right}),
              (std::vector<int>{1, -1, -1, 5}));
    EXPECT_EQ(cells[0].bottom, 3) << "a1 still reaches a2 from the grid";
}

// Each case makes one edit to a fresh fixture and names the field path and message expected. Both
// are compared in full, so rewording a refusal in the reader means changing its case here. Where
// an edit breaks more than one rule, the case also fixes which fault is reported first.
TEST(BoardLayoutsFile, EveryFaultIsRefusedWithItsFieldAndWhy) {
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string field;
        std::string why;
    };
    // Returns a reference into the document, so an assignment through it changes the document
    // itself. The explicit json& return type is needed for that; a deduced one would give a copy.
    auto cell = [](json& d, int layout, int index) -> json& { return d["layouts"][layout]["cells"][index]; };
    const Case cases[] = {
        {"a link to an unknown cell",
         [&](json& d) {
             // This also drops a1's grid link down to a2, which would be a fault of its own; the
             // unknown name is expected to be reported before it.
             cell(d, 0, 0)["links"] = {{"right", "zz"}};
         },
         "layouts[0].cells[0].links.right", "names no cell of this layout: \"zz\""},
        {"a lock over an unknown cell", [](json& d) { d["layouts"][0]["lockers"][0]["cells"][0] = "zz"; },
         "layouts[0].lockers[0].cells[0]", "names no cell of this layout: \"zz\""},
        {"a duplicate cell id", [&](json& d) { cell(d, 0, 4)["id"] = "a1"; }, "layouts[0].cells[4].id",
         "\"a1\" appears twice (also cells[0])"},
        {"one lock in two layouts",
         [](json& d) {
             // "m" is a motor cell, which no lock may cover, so the case also holds the reader to
             // reporting the shared key first.
             d["layouts"][1]["lockers"] =
                 json::parse(R"([{"lockerIndex": "Test.a2", "price": 5, "cells": ["m"]}])");
         },
         "layouts[1].lockers[0].lockerIndex",
         "\"Test.a2\" is the lock of layouts[0].lockers[0] too: each lock keeps its own key"},
        {"an empty lock name", [](json& d) { d["layouts"][0]["lockers"][0]["lockerIndex"] = ""; },
         "layouts[0].lockers[0].lockerIndex", "is empty"},
        {"the default lock name", [](json& d) { d["layouts"][0]["lockers"][0]["lockerIndex"] = "Locker1"; },
         "layouts[0].lockers[0].lockerIndex",
         "'Locker1' is the identity every unnamed lock shares; give the lock its own"},
        {"a cell right of the grid", [&](json& d) { cell(d, 0, 2)["column"] = 3; },
         "layouts[0].cells[2].column", "3 is outside the layout's 3 columns (0 .. 2)"},
        {"a cell below the grid", [&](json& d) { cell(d, 0, 5)["row"] = 2; }, "layouts[0].cells[5].row",
         "2 is outside the layout's 2 rows (0 .. 1)"},
        {"two cells on one spot", [&](json& d) { cell(d, 0, 5)["column"] = 1; }, "layouts[0].cells[5]",
         "stands on column 1, row 1, where cells[4] \"b2\" stands"},
        {"a link one way only",
         [&](json& d) {
             // The bottom links are kept on both cells because a2 and b2 still take theirs from
             // the grid. That leaves one fault: b1 has no left link back to a1. The linking side,
             // a1, is the one blamed.
             cell(d, 0, 0)["links"] = {{"right", "b1"}, {"bottom", "a2"}};
             cell(d, 0, 1)["links"] = {{"right", "c1"}, {"bottom", "b2"}};
         },
         "layouts[0].cells[0].links.right", "links to \"b1\", but \"b1\" has no left link back"},
        {"a grid link left out on one side",
         [&](json& d) {
             // Here a1 lists no links at all, so there is no link field of a1 to blame; the
             // refusal names b1's links object, which leaves out the left one.
             cell(d, 0, 1)["links"] = {{"right", "c1"}, {"bottom", "b2"}};
         },
         "layouts[0].cells[1].links",
         "has no left link to \"a1\", which stands there and takes its links from the grid"},
        {"a link across the board",
         [&](json& d) {
             cell(d, 0, 0)["links"] = {{"right", "c1"}};
         },
         "layouts[0].cells[0].links.right", "\"c1\" stands on column 2, row 0, not right of this cell"},
        {"a link to itself",
         [&](json& d) {
             cell(d, 0, 0)["links"] = {{"right", "a1"}};
         },
         "layouts[0].cells[0].links.right", "links the cell to itself"},
        {"a motor that spawns a gear too", [&](json& d) { cell(d, 0, 1)["spawnGearOnStart"] = true; },
         "layouts[0].cells[1].spawnGearOnStart", "a motor cell makes its motor and no gear"},
        {"a motor with a gear type", [&](json& d) { cell(d, 0, 1)["spawnGearType"] = "Weapon"; },
         "layouts[0].cells[1].spawnGearType", "a motor cell has no gear to configure"},
        {"a motor with no neighbour",
         [&](json& d) {
             // Widening the layout keeps column 2 inside the grid, so moving g there leaves a gap
             // at column 1. The grid joins cells that stand next to each other, not cells listed
             // one after the other, so m is left alone.
             d["layouts"][1]["columns"] = 3;
             cell(d, 1, 1)["column"] = 2;
         },
         "layouts[1].cells[0]", "the motor \"m\" has no neighbour cell for a gear to stand on"},
        {"a lock over a motor", [](json& d) { d["layouts"][0]["lockers"][0]["cells"][0] = "b1"; },
         "layouts[0].lockers[0].cells[0]",
         "\"b1\" is a motor cell: a lock would shut a motor that turns all the same"},
        {"a lock over a fixed gear", [](json& d) { d["layouts"][0]["lockers"][0]["cells"][0] = "c1"; },
         "layouts[0].lockers[0].cells[0]", "\"c1\" holds a fixed gear, which would fight behind the lock"},
        {"a cell behind two locks",
         [](json& d) {
             // The new lock has its own key and a valid price, so the cell it shares with the
             // first lock is its one fault.
             d["layouts"][0]["lockers"].push_back(
                 json::parse(R"({"lockerIndex": "Test.b", "price": 9, "cells": ["a2"]})"));
         },
         "layouts[0].lockers[1].cells[0]", "\"a2\" is behind lockers[0] already"},
        {"a free lock", [](json& d) { d["layouts"][0]["lockers"][0]["price"] = 0; },
         "layouts[0].lockers[0].price", "0 is below 1"},
        {"a number between powers of two", [&](json& d) { cell(d, 0, 5)["spawnNumberLevel"] = 3; },
         "layouts[0].cells[5].spawnNumberLevel", "3 is not a power of two (1, 2, 4, 8 or 16)"},
        {"a number no record is worth", [&](json& d) { cell(d, 0, 5)["spawnNumberLevel"] = 32; },
         "layouts[0].cells[5].spawnNumberLevel", "no number gear is worth 32 (the largest is 16)"},
        {"a number of nothing", [&](json& d) { cell(d, 0, 5)["spawnNumberLevel"] = 0; },
         "layouts[0].cells[5].spawnNumberLevel", "0 is below 1"},
        {"a weapon that is no type", [&](json& d) { cell(d, 0, 2)["spawnWeaponType"] = "Laser"; },
         "layouts[0].cells[2].spawnWeaponType", "unknown name \"Laser\""},
        {"a weapon gear without its weapon", [&](json& d) { cell(d, 0, 2).erase("spawnWeaponType"); },
         "layouts[0].cells[2].spawnWeaponType", "missing (required)"},
        {"a number gear with a weapon type", [&](json& d) { cell(d, 0, 5)["spawnWeaponType"] = "Arrow"; },
         "layouts[0].cells[5].spawnWeaponType", "a Number gear has only a spawnNumberLevel"},
        {"a gear type without a gear", [&](json& d) { cell(d, 0, 0)["spawnGearType"] = "Perk"; },
         "layouts[0].cells[0].spawnGearType", "configures no gear without spawnGearOnStart"},
        {"a fixed cell without a gear", [&](json& d) { cell(d, 0, 0)["lockGear"] = true; },
         "layouts[0].cells[0].lockGear", "fixes no gear: the cell configures none (spawnGearOnStart)"},
        {"a movable configured gear", [&](json& d) { cell(d, 0, 2)["lockGear"] = false; },
         "layouts[0].cells[2].lockGear", "a configured gear (spawnGearOnStart) is always fixed"},
        {"a motor as a configured gear",
         [&](json& d) {
             cell(d, 0, 5)["spawnGearType"] = "Trigger";
             // The number level belongs to the old gear type and is removed, so that the Trigger
             // type is the only thing left to refuse.
             cell(d, 0, 5).erase("spawnNumberLevel");
         },
         "layouts[0].cells[5].spawnGearType",
         "a motor is made with spawnMotorGear, not as a configured gear"},
        {"a layout without a motor", [&](json& d) { cell(d, 0, 1).erase("spawnMotorGear"); },
         "layouts[0].cells", "has no motor cell (spawnMotorGear): no gear would ever turn"},
        {"a level without a layout", [](json& d) { d["levels"][0]["level"] = 2; }, "levels",
         "level 1 has no layout"},
        {"a level twice", [](json& d) { d["levels"][1]["level"] = 1; }, "levels[1].level",
         "level 1 has its layout in levels[0] already"},
        {"a level on no layout", [](json& d) { d["levels"][1]["layout"] = "Nowhere"; }, "levels[1].layout",
         "names no layout: \"Nowhere\""},
        {"two layouts of one name", [](json& d) { d["layouts"][1]["name"] = "Test"; }, "layouts[1].name",
         "\"Test\" appears twice (also layouts[0])"},
        {"a board too wide for the screen", [](json& d) { d["layouts"][0]["columns"] = 9; },
         "layouts[0].columns", "9 is above 8"},
        {"a misspelt field", [&](json& d) { cell(d, 0, 1)["spawnMotor"] = true; },
         "layouts[0].cells[1].spawnMotor", "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json doc = Fixture();
        c.edit(doc);
        BoardLayoutsData boards;
        // New strings for every case, so text from an earlier refusal cannot make a later case
        // pass.
        std::string field, why;
        // EXPECT keeps the loop going after a failure, and the trace above tells which case it
        // was.
        EXPECT_FALSE(Read(doc, boards, field, why));
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(why, c.why);
    }
}

// Takes a document that reads without fault and checks it against hand-made catalogues: first
// without the weapon's record, then with both records, then without the perk's.
TEST(BoardLayoutsFile, AConfiguredGearNeedsItsRecord) {
    BoardLayoutsData boards;
    std::string field, why;
    ASSERT_TRUE(Read(Fixture(), boards, field, why));
    WeaponsDataAll weapons;
    // One slot per weapon type, none of them filled. An unfilled slot counts as no record, which
    // is why the first check below fails although the list has its full length.
    weapons.weapons.resize(kWeaponTypeNames.Count());
    PerksDataAll perks;
    perks.perks.push_back(PerkData{});
    // The perk that "Other" needs is present from the start, so the weapon is the one record
    // missing in the first check.
    perks.perks.back().perkType = PerkType::Coins;
    EXPECT_FALSE(CheckBoardReferences(boards, nullptr, weapons, perks, field, why));
    EXPECT_EQ(field, "layouts[0].cells[2].spawnWeaponType");
    EXPECT_EQ(why, "weapons.json has no 'Bullet' record");

    // Slot 0 is the Bullet's: filling it is enough to make the check pass.
    weapons.weapons[0] = WeaponData{};
    EXPECT_TRUE(CheckBoardReferences(boards, nullptr, weapons, perks, field, why));
    // The list still holds one perk, but of another type. Perks are found by their perkType, so
    // the Coins gear on the second layout is now without a record.
    perks.perks.back().perkType = PerkType::Health;
    EXPECT_FALSE(CheckBoardReferences(boards, nullptr, weapons, perks, field, why));
    EXPECT_EQ(field, "layouts[1].cells[1].spawnPerkType");
    EXPECT_EQ(why, "perks.json has no 'Coins' record");
}

class BoardsAgainstLevelsTest : public testing::ContentFixture {};

TEST_F(BoardsAgainstLevelsTest, TheLevelTableCoversTheLevelCatalogueExactly) {
    // The count is read from the shipped catalogue, so the expected messages follow when levels
    // are added or removed.
    const std::size_t levels =
        json::parse(std::ifstream(testing::SourceData() / "levels" / "map.json"))["waveDatas"].size();
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string line;  // after "Content: <dir>/"
    };
    // Levels count from 0. With 30 levels, erasing the last entry leaves level 29 without a
    // layout, while the added entry is level 30, the first past the end. The first case relies on
    // the shipped table listing its highest level last.
    const Case cases[] = {
        {"the last level left out", [](json& d) { d["levels"].erase(d["levels"].size() - 1); },
         fmt::format("boards.json: field 'levels': level {} has no layout (levels/map.json has {} levels)",
                     levels - 1, levels)},
        {"a level past the catalogue",
         [&](json& d) {
             // Borrows the name of an existing layout, so that the level number is the entry's
             // only fault.
             d["levels"].push_back(json{{"level", levels}, {"layout", d["layouts"][0]["name"]}});
         },
         fmt::format("boards.json: field 'levels': lists level {}, but levels/map.json has only {} levels",
                     levels, levels)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits its own copy of the shipped file, so the source data stays as it is and
        // the cases do not add up.
        ExpectStartRefused(EditedCopy("boards.json", c.edit), c.line);
    }
}

}  // namespace
}  // namespace game
