// The physics layers of the board: touches find gears and locks on theirs, dragged gears find cells.
#pragma once

namespace game::board_layers {

inline constexpr int kCell = 8;
inline constexpr int kGear = 9;
inline constexpr int kLock = 10;

}  // namespace game::board_layers
