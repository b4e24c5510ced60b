// The board's sizes in world units: one cell, and the gears and motors drawn in it.
#pragma once

namespace game::board_geometry {

// 160 canvas pixels at 100 pixels a unit: a cell is well over a thumb's width on a phone.
inline constexpr float kCellSize = 1.6f;
inline constexpr float kCellFill = 0.92f;  // share of a cell a grown gear spans

}  // namespace game::board_geometry
