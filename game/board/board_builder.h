// Board building: the gear and motor object templates, and the cells, links and locks of one
// authored layout as screen objects.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/board/board_layout_data.h"

#include <glm/vec2.hpp>

#include <vector>

namespace game {

class ActiveGrid;
class ActiveGridHolder;
class GearHolder;
class GridEnvironment;
class GridLocker;
class Gear;
class GearTrigger;

// A fresh gear or motor with every part its code changes, inactive-ready for a pool.
Gear* MakeGearObject(engine::Runtime& runtime);
GearTrigger* MakeMotorObject(engine::Runtime& runtime);

struct BuiltBoard {
    ActiveGrid* grid = nullptr;
    GridEnvironment* environment = nullptr;
    std::vector<GearHolder*> cells;  // in the layout's order
    std::vector<GridLocker*> lockers;
};

// The cells of `layout` around `centre` (row 0 at the top), linked as the layout says, with their
// locks. The root object is named after the layout.
BuiltBoard BuildBoardLayout(engine::Runtime& runtime, const BoardLayoutData& layout, glm::vec2 centre,
                            engine::Entity* parent = nullptr);

// The world position of a cell of a layout centred on `centre`.
glm::vec2 CellPosition(const BoardLayoutData& layout, int column, int row, glm::vec2 centre);

}  // namespace game
