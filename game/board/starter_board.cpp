/*
 * Builds a fixed board in code: cells are laid row by row with links to the cells beside them,
 * then the middle row gets its motor and two gears, and the right column its lock. Links and lock
 * entries are indexes of the form row * kColumns + column, so the cells must be pushed in that
 * order.
 */
#include "game/board/starter_board.h"

#include <string>

namespace game {

namespace {
constexpr int kColumns = 5;
constexpr int kRows = 3;
constexpr int kLockPrice = 40;  // battle coins
}  // namespace

BoardLayoutData StarterBoardLayout(WeaponType firstWeapon) {
    BoardLayoutData layout;
    layout.name = "StarterBoard";
    layout.columns = kColumns;
    layout.rows = kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            BoardCellData c;
            c.id = std::to_string(column) + "_" + std::to_string(row);
            c.column = column;
            c.row = row;
            // A side past the edge is -1. Column 2, row 1 is index 7, with top 2, bottom 12, left
            // 6 and right 8.
            c.top = row > 0 ? (row - 1) * kColumns + column : -1;
            c.bottom = row + 1 < kRows ? (row + 1) * kColumns + column : -1;
            c.left = column > 0 ? row * kColumns + column - 1 : -1;
            c.right = column + 1 < kColumns ? row * kColumns + column + 1 : -1;
            layout.cells.push_back(c);
        }
    }
    auto at = [&](int column, int row) -> BoardCellData& {
        return layout.cells[static_cast<std::size_t>(row * kColumns + column)];
    };
    at(2, 1).spawnMotorGear = true;
    at(2, 1).spawnGearOnStart = true;
    at(2, 1).spawnGearType = GearType::Trigger;
    at(1, 1).spawnGearOnStart = true;
    at(1, 1).spawnGearType = GearType::Weapon;
    at(1, 1).spawnWeaponType = firstWeapon;
    at(3, 1).spawnGearOnStart = true;
    at(3, 1).spawnGearType = GearType::Number;
    at(3, 1).spawnNumberLevel = 1;
    GridLockerData lock;
    lock.lockerIndex = "StarterBoard_RightColumn";
    lock.price = kLockPrice;
    // Indexes 4, 9 and 14, the last column of each row; they assume 5 columns and 3 rows and must
    // change with either.
    lock.cells = {4, kColumns + 4, 2 * kColumns + 4};
    layout.lockers.push_back(lock);
    return layout;
}

}  // namespace game
