// The physics layers of the board: touches find gears and locks on theirs, dragged gears find cells.
#pragma once

namespace game::board_layers {

inline constexpr int kCell = 16;
inline constexpr int kGear = 17;
inline constexpr int kLock = 18;

}  // namespace game::board_layers
