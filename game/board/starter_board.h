// StarterBoardLayout: the board a battle plays on while its level has no authored layout: a motor,
// a fixed number gear and a fixed weapon gear beside it, free cells, and a paid lock.
#pragma once

#include "game/board/board_layout_data.h"

namespace game {

BoardLayoutData StarterBoardLayout(WeaponType firstWeapon);

}  // namespace game
