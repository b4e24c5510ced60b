// The gear shop's objects on the battle screen: the offer roll, the three offer cards under the board
// with their cells, the reroll button, and the no-weapon warning.
#pragma once

#include "engine/core/entity.h"
#include "engine/core/runtime.h"

namespace game {
class GameManager;
}

namespace game::screens {

// Call once the session, the board and the battle canvas exist.
void BuildShopView(engine::Runtime& runtime, engine::Entity* canvas, GameManager* gm);

}  // namespace game::screens
