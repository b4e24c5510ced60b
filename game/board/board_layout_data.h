// BoardLayoutData: one authored board layout (its cells, their neighbour links, the configured gears
// and motors, and the paid locks) and the table that gives every level its layout. Loaded from
// data/boards.json; the battle builds its GearHolder cells, motors and GridLockers from it.
#pragma once

#include "game/battle/catalogue_types.h"

#include <string>
#include <vector>

namespace game {

struct BoardCellData {
    std::string id;  // unique within its layout; locks and links name cells by it in the file
    // Grid position, column 0 at the left and row 0 at the top; the board places cells from it.
    int column = 0;
    int row = 0;
    // Indices into the layout's `cells`, -1 for no neighbour on that side. The file may leave them
    // out: the loader then links the cells that stand next to each other on the grid.
    int top = -1;
    int bottom = -1;
    int left = -1;
    int right = -1;
    bool lockGear = false;
    bool spawnGearOnStart = false;
    bool spawnMotorGear = false;
    GearType spawnGearType = GearType::Number;
    WeaponType spawnWeaponType = WeaponType::Bullet;
    PerkType spawnPerkType = PerkType::Health;
    int spawnNumberLevel = 1;  // value of a configured number gear: 1, 2, 4, 8 ...
};

struct GridLockerData {
    std::string lockerIndex;  // the lock's identity, part of its stored key: unique across all layouts
    int price = 100;          // battle coins
    std::vector<int> cells;   // indices into the layout's `cells` kept shut by this lock
};

struct BoardLayoutData {
    std::string name;
    int columns = 0;  // grid size: every cell's column and row lie inside it
    int rows = 0;
    std::vector<BoardCellData> cells;
    std::vector<GridLockerData> lockers;
};

struct BoardLayoutsData {
    std::vector<BoardLayoutData> layouts;
    // Layout index of each level index; as long as the level catalogue.
    std::vector<int> levelLayouts;
};

}  // namespace game
