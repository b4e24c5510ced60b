// The battle's powerup screen parts: the powerup manager and parameters, the powerup panel with its
// three cards, the kill-progress bar that fills towards the next panel, and the speed-up toggle.
#pragma once

#include "engine/core/entity.h"

namespace game::screens {

// Builds them all on the battle canvas; call after the session and the player's fighter exist.
void BuildPowerups(engine::Runtime& runtime, engine::Entity* canvas);

}  // namespace game::screens
