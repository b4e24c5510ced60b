// How the built-in player chooses on the powerup panel: the dearest card it can pay for, or back to
// the fight when it can pay for none. It presses the panel's buttons as a player would.
#pragma once

namespace game {

class PowerUpContainer;

// Presses one button of the open panel; false when the panel is not waiting for a choice.
bool PickPowerup(PowerUpContainer& panel);

}  // namespace game
